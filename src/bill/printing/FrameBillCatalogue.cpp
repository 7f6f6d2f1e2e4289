#include "bill/printing/FrameBillCatalogue.h"

#include "bill/model/BillPictureFetcher.h"
#include "bill/model/TemplateDownload.h"
#include "bill/printing/FrameBill.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "bill/screens/DlgSelectSlipPrinter.h"

void TFrameBillCatalogue::Install()
{
    TFrameBillServices& services = FrameBillServices();
    services.FetchPicture
        = [](const TBillTemplate& ATemplate) { TBillPictureFetcher::Instance()->Request(ATemplate); };
    services.DownloadZipAndImport
        = [](QWidget* AOwner) { return TBillTemplateDownload::DownloadZipAndImport(AOwner); };
    services.SelectBillTemplate = [](QWidget* AOwner, int ABillID, int AOldTemplateID) {
        return TDlgSelectBillTemplate_UI::Show(ABillID, AOldTemplateID, AOwner);
    };
    services.PaperSize_NeedJpg = [](QWidget* AOwner, TBillTemplate* ATemplate) {
        return TDlgBillPaperSize_NeedJpg_UI::Show(AOwner, ATemplate);
    };
}
