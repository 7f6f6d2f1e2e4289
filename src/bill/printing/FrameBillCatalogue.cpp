#include "bill/printing/FrameBillCatalogue.h"

#include "bill/engine/DlgSelectBillTemplate.h"
#include "bill/engine/DlgSelectSlipPrinter.h"
#include "bill/engine/TemplateDownload.h"
#include "bill/printing/FrameBill.h"

void TFrameBillCatalogue::Install()
{
    TFrameBillServices& services = FrameBillServices();
    services.DownloadJpg_CopyToJpgDir = [](QWidget* AOwner, TBillTemplate* ATemplate) {
        return TBillTemplateDownload::DownloadJpg_CopyToJpgDir(AOwner, ATemplate);
    };
    services.DownloadZipAndImport
        = [](QWidget* AOwner) { return TBillTemplateDownload::DownloadZipAndImport(AOwner); };
    services.SelectBillTemplate = [](QWidget* AOwner, int ABillID, int AOldTemplateID) {
        return TDlgSelectBillTemplate_UI::Show(ABillID, AOldTemplateID, AOwner);
    };
    services.PaperSize_NeedJpg = [](QWidget* AOwner, TBillTemplate* ATemplate) {
        return TDlgBillPaperSize_NeedJpg_UI::Show(AOwner, ATemplate);
    };
}
