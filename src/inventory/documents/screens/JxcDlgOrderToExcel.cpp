/*
 * Takes the user from a document on screen to a filled .xlsx file. One of the Show_By... functions
 * picks the work scene, and Show_ByDataSet builds the dialog, hands the caller's data sets to Init
 * and runs it modally. Confirming leads through CheckAndSave to Sub_Export, which checks the
 * template, asks for a target path and lets TJxcOrderToExcelRun write the file. FWorkScene and the
 * two data set pointers steer these later steps, so Init has to succeed before exec.
 * TJxcOrderToExcelSetup::Register ties the openers to the hooks of the order, quotation and return
 * screens.
 */
#include "inventory/documents/screens/JxcDlgOrderToExcel.h"
#include "utils/system/OpenDialogHelper.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ControlHelper.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxcdlgordertoexcel_detail {

// The hourglass for as long as the export runs, whatever way it ends.
class TWaitCursorScope {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // does it on an early return or an exception too.
    TWaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursorScope() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time for a single set and pop a cursor that belongs to someone
    // else.
    TWaitCursorScope(const TWaitCursorScope&) = delete;
    TWaitCursorScope& operator=(const TWaitCursorScope&) = delete;
};

} // namespace jxcdlgordertoexcel_detail

TJxcDlgOrderToExcel::TJxcDlgOrderToExcel(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgOrderToExcel"));
    resize(560, 250);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(16, 12, 16, 8);
    lblNote = new QLabel(body);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setText(
        QStringLiteral("注：导出的文件是Excel文件（.xlsx），可用Excel或WPS打开，本机无需安装Office。"));
    v->addWidget(lblNote);
    // Builds one row of note and button and returns the button. This lambda may capture locals by
    // reference because it runs only inside the constructor; the click handler outlives it and
    // therefore captures just this.
    auto templateLine = [&](const QString& AText, const char* AButtonName) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(AText, body);
        label->setWordWrap(true);
        auto* button = new QPushButton(QStringLiteral("打开Excel模板目录"), body);
        button->setObjectName(QLatin1String(AButtonName));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this] { OpenTemplateFolder(); });
        // Stretch 1 gives the spare width to the text, while the button keeps its own width.
        line->addWidget(label, 1);
        line->addWidget(button);
        v->addLayout(line);
        return button;
    };
    btnOpenTemplateDir = templateLine(
        QStringLiteral("1、定制修改模板：打开[Excel模板]目录，自由编辑修改Excel模板"), "btnOpenTemplateDir");
    btnOpenTemplateDir2 = templateLine(
        QStringLiteral("2、恢复原始模板：请删除对应的模板文件，软件会自动重新生成原始的模板文件。"),
        "btnOpenTemplateDir2");
    v->addStretch(1);
    TControlHelper::SetAlign(body, alClient);
    btnOK->setText(QStringLiteral("确定，继续导出"));
}

TJxcDlgOrderToExcel::~TJxcDlgOrderToExcel() = default;

// Keeps the pointers without copying the data, so both data sets must live until the dialog is
// done. On false the user has already seen the reason, and the caller need only give up.
bool TJxcDlgOrderToExcel::Init(
    TJxcOrderToExcel_WorkScene AWorkScene, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    FWorkScene = AWorkScene;
    FDataSetMaster = AMasterDataSet;
    FDataSetDetail = ADetailDataSet;
    setWindowTitle(TJxcOrderToExcelScene::Of(AWorkScene).Caption);
    if (!Check_TemplateFile()) {
        TProcedure::MsgBox(this, QStringLiteral("找不到Excel模板文件，无法导出"), QString(), 16);
        return false;
    }
    return true;
}

// Only the yes or no matters here; the path filled in by the run class is dropped.
bool TJxcDlgOrderToExcel::Check_TemplateFile()
{
    QString path;
    return TJxcOrderToExcelRun::Check_TemplateFile(FWorkScene, path);
}

void TJxcDlgOrderToExcel::OpenTemplateFolder()
{
    // The folder is made with its templates first, so there is something to open.
    Check_TemplateFile();
    const QString folder = TJxcOrderToExcelRun::TemplateFolder();
    if (!TxWin::Shell_OpenFolder(folder, 1))
        TProcedure::MsgBox(this,
            QStringLiteral("Excel模板目录不存在，也无法创建：%1")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
            QStringLiteral("打开目录"), MsgFlags::IconStop);
}

// False leaves the dialog open for another try, be it after a cancelled file choice or a failed
// export.
bool TJxcDlgOrderToExcel::Sub_Export()
{
    // Checked again although Init did so, because the user can delete templates from the opened
    // folder while the dialog is up.
    if (!Check_TemplateFile()) {
        TProcedure::MsgBox(this, QStringLiteral("找不到Excel模板文件，无法导出"), QString(), 16);
        return false;
    }
    // ProposedFileName below dereferences the master, so a null one ends here.
    if (!FDataSetMaster)
        return false;
    const TJxcOrderToExcelScene scene = TJxcOrderToExcelScene::Of(FWorkScene);
    const QString proposed
        = TJxcOrderToExcelRun::ProposedFileName(FWorkScene, *FDataSetMaster, QDateTime::currentDateTime());
    QString path = Ui().SaveFileDialog(
        scene.Caption, QStringLiteral("Excel文件(*.xlsx)|*.xlsx|全部文件(*.*)|*"), QString(), proposed);
    if (path.isEmpty())
        return false;
    // The path can come back empty from this step too, which ends the try just like an empty
    // choice above.
    path = TOpenDialogHelper::ConfirmedWorkbookPath(path, scene.Caption);
    if (path.isEmpty())
        return false;
    QString error;
    QString caption;
    TJxcOrderToExcelRun::TResult result;
    {
        // The inner block takes the hourglass away before a message box below asks for a click.
        jxcdlgordertoexcel_detail::TWaitCursorScope wait;
        result
            = TJxcOrderToExcelRun::Export(FWorkScene, FDataSetMaster, FDataSetDetail, path, error, caption);
    }
    if (result != TJxcOrderToExcelRun::erOK) {
        TProcedure::MsgBox(this, error, caption, 16);
        return false;
    }
    // Set only after success, so a failed try leaves the path of an earlier export, or an empty
    // string, in ExportedFilePath.
    m_exported = path;
    // Native separators are for the reader only: on Windows D:/out/a.xlsx is shown as
    // D:\out\a.xlsx, while the stored and opened path keeps its form.
    const QString text = QStringLiteral("导出成功！\n\n目标文件：%1\n\n立即打开查看吗？")
                             .arg(QDir::toNativeSeparators(path));
    // The export counts as done whichever answer is given; only 6 opens the file.
    if (TProcedure::MsgBox(this, text, QStringLiteral("导出成功！"), 64 + 4) == 6)
        TxWin::Shell_OpenFile(path, 1);
    return true;
}

bool TJxcDlgOrderToExcel::CheckAndSave()
{
    return Sub_Export();
}

// ---------------------------------------------------------------------------

bool TJxcDlgOrderToExcel_UI::Show_ByDataSet(
    QWidget* AOwner, TJxcOrderToExcel_WorkScene AScene, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    // The dialog lives on the stack and exec blocks, so it uses the caller's data sets only during
    // this call.
    TJxcDlgOrderToExcel dlg(AOwner);
    if (!dlg.Init(AScene, AMasterDataSet, ADetailDataSet))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

bool TJxcDlgOrderToExcel_UI::Show_BySalesDataSet(
    QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return Show_ByDataSet(AOwner, TJxcOrderToExcel_WorkScene::wsSales, AMasterDataSet, ADetailDataSet);
}

bool TJxcDlgOrderToExcel_UI::Show_ByPurchaseDataSet(
    QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return Show_ByDataSet(AOwner, TJxcOrderToExcel_WorkScene::wsPurchase, AMasterDataSet, ADetailDataSet);
}

bool TJxcDlgOrderToExcel_UI::Show_ByQuotationDataSet(
    QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return Show_ByDataSet(AOwner, TJxcOrderToExcel_WorkScene::wsQuotation, AMasterDataSet, ADetailDataSet);
}

bool TJxcDlgOrderToExcel_UI::Show_ByReturnDataSet(
    QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return Show_ByDataSet(AOwner, TJxcOrderToExcel_WorkScene::wsReturn, AMasterDataSet, ADetailDataSet);
}

// Each assignment replaces the function set before, so a second call changes nothing. The lambdas
// drop the bool result, as the dialog has already told the user how the export ended.
void TJxcOrderToExcelSetup::Register()
{
    JxcSalesGridHooks().ExportOrder = [](QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail) {
        TJxcDlgOrderToExcel_UI::Show_BySalesDataSet(AOwner, AMaster, ADetail);
    };
    JxcPurchaseGridHooks().ExportOrder = [](QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail) {
        TJxcDlgOrderToExcel_UI::Show_ByPurchaseDataSet(AOwner, AMaster, ADetail);
    };
    JxcQuotationReturnHooks().ExportQuotation = [](QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail) {
        TJxcDlgOrderToExcel_UI::Show_ByQuotationDataSet(AOwner, AMaster, ADetail);
    };
    JxcQuotationReturnHooks().ExportReturn = [](QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail) {
        TJxcDlgOrderToExcel_UI::Show_ByReturnDataSet(AOwner, AMaster, ADetail);
    };
}
