#include "bill/screens/BillScreensStartup.h"

#include "bill/model/TemplateDownload.h"
#include "bill/screens/DlgDownloadSingleFile.h"
#include "bill/screens/DlgImportingBillTemplates.h"

void TBillScreensStartup::Install()
{
    // A downloaded template archive is imported into our tables, with progress.
    TBillTemplateDownload::SetImporter(&TDlgImportingBillTemplates_UI::Show_);
    // Catalogue and picture downloads show their progress.
    TBillTemplateDownload::SetDownloader([](QWidget* AOwner, const QString& AUrl, const QString& ATitle,
                                             const QString& ALocal, qint64 AMaxBytes) {
        return TDlgDownloadSingleFile_UI::Show(
            AOwner, TDownloadMode::dmIdHttp, AUrl, ATitle, ALocal, AMaxBytes);
    });
}
