/*
 * Runs the data imports in modal windows. Each form opens on an introduction with one button; the
 * click hides the introduction, puts an import frame in its place and lets that frame do the work
 * on the GUI thread while its label shows the progress. A successful run closes the window, and a
 * failed one brings the introduction back for another try. The three imports from a data file
 * share this path through TFormImportFromFdbFile and differ in RunFrame, while RunAndReport gives
 * them the same messages. Register ties the windows to their menu items.
 */
#include "inventory/stock_reports/screens/JxcFormImportData.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "inventory/stock_reports/model/JxcImportData.h"
#include "ui/ShellRegistry.h"
#include "utils/system/xWin.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace jxcformimportdata_detail {

// An import writes the shop's data: it runs when the user presses its
// button, never at a first Enter or a scan's Enter. The window opens on
// the text that says what it imports; Tab goes on to the button.
void OpenOn(QLabel* AText, QPushButton* AButton)
{
    // Qt makes a push button in a dialog auto-default, so Enter pressed in another field would
    // click it.
    AButton->setAutoDefault(false);
    // A QLabel takes no focus by default; without this policy it could not be the opening field,
    // and the focus could land on the button instead.
    AText->setFocusPolicy(Qt::StrongFocus);
    TKeyboardHelper::SetOpeningField(AText);
}

} // namespace jxcformimportdata_detail

TBaseFrameImportFromFdb::TBaseFrameImportFromFdb(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("FrameImport"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("准备导入..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    // The equal stretches above and below hold the status line at mid-height when the frame fills
    // the window.
    layout->addStretch(1);
    layout->addWidget(lblStatus);
    layout->addStretch(1);
}

void TBaseFrameImportFromFdb::DisplayStatus(const QString& ATitle)
{
    lblStatus->setText(ATitle);
    // setText only schedules a paint, and the running import keeps control from the event loop, so
    // the label is painted here at once. The other pending events are then handled, but mouse and
    // key input stays queued until the import is over, so a second click cannot start another run
    // in the middle of this one.
    lblStatus->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFrameMovingReceiverToCustomer::Sub_Import()
{
    DisplayStatus(QStringLiteral("准备转换..."));
    TImportResult result;
    QString error;
    // Run calls the lambda for each status text while it works, so the label follows the
    // conversion. On false the text in error is shown and the result is not read.
    if (!TJxcMoveReceiverToCustomer::Run(
            result, [this](const QString& AStatus) { DisplayStatus(AStatus); }, &error)) {
        DisplayStatus(QStringLiteral("转换失败"));
        TProcedure::MsgBox(
            this, QStringLiteral("转换失败，没有导入任何客户。#13#10#13#10") + error, QString(), 16);
        return false;
    }
    DisplayStatus(QStringLiteral("转换结束"));
    // Line breaks are written as the text #13#10 in the messages handed to MsgBox here, not as
    // real newline characters.
    TProcedure::MsgBox(this,
        QStringLiteral("转换结束。#13#10") + TJxcMoveReceiverToCustomer::SummaryLine(result)
            + QStringLiteral("#13#10#13#10请关闭岚杉软件，重新打开！"),
        QString(), 64);
    return true;
}

TFormMoveReceiverToCustomer::TFormMoveReceiverToCustomer(QWidget* AOwner)
    : TBaseFormSingle(AOwner)
{
    setObjectName(QStringLiteral("FormMoveReceiverToCustomer"));
    setWindowTitle(QStringLiteral("将收件人资料 转换为 客户资料"));
    resize(520, 320);
    auto* root = new QVBoxLayout(this);
    FIntro = new QWidget(this);
    auto* layout = new QVBoxLayout(FIntro);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(
        new QLabel(QStringLiteral("功能说明：\n\n1、将快递打印保存下来的收件人资料批量转换为客户资料"
                                  "\n\n2、重复的地址会忽略"),
            FIntro));
    layout->addSpacing(12);
    lblCount = new QLabel(TJxcMoveReceiverToCustomer::CountText(), FIntro);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(lblCount);
    layout->addStretch(1);
    btnStart = new QPushButton(QStringLiteral("开始转换"), FIntro);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setMinimumSize(120, 32);
    // The blue count is the opening field here, so the window starts on how much there is to
    // convert.
    jxcformimportdata_detail::OpenOn(lblCount, btnStart);
    layout->addWidget(btnStart, 0, Qt::AlignHCenter);
    root->addWidget(FIntro);
    connect(btnStart, &QPushButton::clicked, this, &TFormMoveReceiverToCustomer::btnStartClick);
}

void TFormMoveReceiverToCustomer::btnStartClick()
{
    // A hidden widget takes no room in a box layout, so the frame added to the same layout fills
    // the window.
    FIntro->hide();
    auto* frame = new TFrameMovingReceiverToCustomer(this);
    layout()->addWidget(frame);
    const bool ok = frame->Sub_Import();
    if (ok) {
        // The frame is not deleted on this path; as a child of the form it goes when the form is
        // destroyed.
        TFormHelper::CloseAsOK(this);
        return;
    }
    frame->deleteLater();
    // The count was read when the window was built, so it is read again before the introduction
    // returns for another try.
    lblCount->setText(TJxcMoveReceiverToCustomer::CountText());
    FIntro->show();
}

bool TFormMoveReceiverToCustomer_UI::Show(QWidget* AOwner)
{
    // The result is true however the window was closed; the Show functions of the file imports
    // return whether the dialog was accepted.
    TFormMoveReceiverToCustomer form(AOwner);
    form.exec();
    return true;
}

namespace jxcformimportdata_detail {

using TRun = std::function<bool(TFdbImportResults&, const TImportStatus&, QString*)>;

// Runs one file import in AFrame and shows its summary or the error.
bool RunAndReport(TBaseFrameImportFromFdb* AFrame, const TRun& ARun, bool AWithSuppliers = true)
{
    AFrame->DisplayStatus(QStringLiteral("准备导入..."));
    TFdbImportResults results;
    QString error;
    // ARun must return false with a text in error when it fails; results is turned into a summary
    // only after true. The status lambda keeps the plain frame pointer, so the frame has to live
    // until ARun returns.
    if (!ARun(
            results, [AFrame](const QString& AStatus) { AFrame->DisplayStatus(AStatus); }, &error)) {
        TProcedure::MsgBox(AFrame, error, QString(), 16);
        return false;
    }
    // The summary comes with newline characters, which are turned into the #13#10 form the rest of
    // the message uses: "a\nb" becomes "a#13#10b".
    TProcedure::MsgBox(AFrame,
        TJxcImportFromFdb::SummaryText(results, AWithSuppliers)
                .replace(QLatin1Char('\n'), QStringLiteral("#13#10"))
            + QStringLiteral("#13#10#13#10请关闭岚杉软件，重新打开！"),
        QString(), 64);
    return true;
}

} // namespace jxcformimportdata_detail

bool TFrameImportingFromSingleVersion::Sub_Import(const QString& ASourcePath, const QString& ACurrentPath)
{
    // Capturing the paths by reference works because RunAndReport calls the lambda before it
    // returns and does not keep it.
    return jxcformimportdata_detail::RunAndReport(
        this, [&](TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError) {
            return TJxcImportFromFdb::Run(ASourcePath, ACurrentPath, AResults, AStatus, AError);
        });
}

bool TFrameImportingQc::Sub_Import(const QString& ASourcePath)
{
    return jxcformimportdata_detail::RunAndReport(
        this, [&](TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError) {
            return TJxcImportFromFdb::RunQc(ASourcePath, AResults, AStatus, AError);
        });
}

bool TFrameImportingSales::Sub_Import(const QString& ASourcePath, const QString& ACurrentPath)
{
    // The last argument false asks for a summary without suppliers, in line with the introduction
    // of this import, which names addresses, customers and goods only.
    return jxcformimportdata_detail::RunAndReport(
        this,
        [&](TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError) {
            return TJxcImportFromFdb::RunSales(ASourcePath, ACurrentPath, AResults, AStatus, AError);
        },
        false);
}

TFormImportFromFdbFile::TFormImportFromFdbFile(QWidget* AOwner, const QString& ACaption,
    const QString& AIntro, const QString& ADialogPath, const QString& ADialogTitle)
    : TBaseFormSingle(AOwner)
    , FDialogPath(ADialogPath)
    , FDialogTitle(ADialogTitle)
{
    setWindowTitle(ACaption);
    resize(520, 360);
    auto* root = new QVBoxLayout(this);
    FIntro = new QWidget(this);
    auto* layout = new QVBoxLayout(FIntro);
    layout->setContentsMargins(24, 16, 24, 16);
    auto* intro = new QLabel(AIntro, FIntro);
    layout->addWidget(intro);
    layout->addStretch(1);
    btnOpen = new QPushButton(QStringLiteral("选择数据库文件，并立即导入"), FIntro);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setMinimumSize(200, 32);
    // The introduction label gets the first focus, so a stray Enter does not open the file dialog.
    jxcformimportdata_detail::OpenOn(intro, btnOpen);
    layout->addWidget(btnOpen, 0, Qt::AlignHCenter);
    root->addWidget(FIntro);
    connect(btnOpen, &QPushButton::clicked, this, &TFormImportFromFdbFile::btnOpenClick);
}

void TFormImportFromFdbFile::btnOpenClick()
{
    const QString path = TxWin::ShowDialog_OpenFile(
        FDialogPath, FDialogTitle, QStringLiteral("fdb数据文件"), QStringLiteral("*.fdb"), true);
    // An empty path means no file was chosen; the window then stays as it is and the button can be
    // pressed again.
    if (!path.isEmpty())
        ImportFile(path);
}

void TFormImportFromFdbFile::ImportFile(const QString& APath)
{
    FIntro->hide();
    // RunFrame builds a new frame for every attempt, so a retry starts with a fresh status line.
    if (RunFrame(APath)) {
        TFormHelper::CloseAsOK(this);
        return;
    }
    FIntro->show();
}

TFormImportSingleVersion::TFormImportSingleVersion(QWidget* AOwner)
    : TFormImportFromFdbFile(AOwner, QStringLiteral("导入、合并单机版数据"),
        QStringLiteral("多个单机版软件升级为局域网版时，合并数据：\n\n1、合并收件人地址\n2、合并客户资料"
                       "\n3、合并供应商资料\n4、合并商品资料\n\n销售单、采购单不会导入，不会合并！"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/data.dat"),
        QStringLiteral("请选择数据文件data.fdb"))
{
    setObjectName(QStringLiteral("FormImportSingleVersion"));
}

bool TFormImportSingleVersion::RunFrame(const QString& APath)
{
    auto* frame = new TFrameImportingFromSingleVersion(this);
    layout()->addWidget(frame);
    // Without an application object the merge gets an empty current path.
    const bool ok = frame->Sub_Import(APath, App() ? App()->fdbFilePath : QString());
    // The frame is removed after success and failure alike, because ImportFile may show the
    // introduction again. deleteLater leaves the deletion to the event loop, after this call has
    // unwound.
    frame->deleteLater();
    return ok;
}

TFormImportFromQc::TFormImportFromQc(QWidget* AOwner)
    : TFormImportFromFdbFile(AOwner, QStringLiteral("导入Qc进销存数据"),
        QStringLiteral("导入说明：\n\n1、可以导入Qc的快递地址、客户、供应商、商品资料\n\n"
                       "2、不可以导入销售记录、采购记录"),
        QStringLiteral("D:\\岚杉软件\\岚杉Qc标准版\\data.dat"), QStringLiteral("请选择Qc数据文件data.fdb"))
{
    setObjectName(QStringLiteral("FormImportFromQc"));
}

bool TFormImportFromQc::RunFrame(const QString& APath)
{
    auto* frame = new TFrameImportingQc(this);
    layout()->addWidget(frame);
    // This import needs the source path only; the other two also pass the current data file.
    const bool ok = frame->Sub_Import(APath);
    frame->deleteLater();
    return ok;
}

TFormImportSales::TFormImportSales(QWidget* AOwner)
    : TFormImportFromFdbFile(AOwner, QStringLiteral("导入销售模块数据"),
        QStringLiteral(
            "导入说明：\n\n1、可以导入销售模块的快递地址、客户、商品资料。\n\n2、不可以导入销售记录"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/data.dat"),
        QStringLiteral("请选择数据文件data.fdb"))
{
    setObjectName(QStringLiteral("FormImportSales"));
}

bool TFormImportSales::RunFrame(const QString& APath)
{
    auto* frame = new TFrameImportingSales(this);
    layout()->addWidget(frame);
    const bool ok = frame->Sub_Import(APath, App() ? App()->fdbFilePath : QString());
    frame->deleteLater();
    return ok;
}

bool TFormImportFromSales_UI::Show(QWidget* AOwner)
{
    // The form lives on the stack, so it and its child widgets are gone by the time the caller
    // gets the result.
    TFormImportSales form(AOwner);
    return form.exec() == QDialog::Accepted;
}

bool TFormImportFormSingleVersion_UI::Show(QWidget* AOwner)
{
    TFormImportSingleVersion form(AOwner);
    return form.exec() == QDialog::Accepted;
}

bool TFormImportFromQc_UI::Show(QWidget* AOwner)
{
    TFormImportFromQc form(AOwner);
    return form.exec() == QDialog::Accepted;
}

void TJxcImportDataSetup::Register()
{
    // Only function pointers are stored under the menu item names; a window is built when its
    // function is called.
    TShellRegistry::RegisterItemFunction(
        QStringLiteral("menuImport_Qd"), &TFormImportFormSingleVersion_UI::Show);
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuImport_Qc"), &TFormImportFromQc_UI::Show);
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuImport_Sales"), &TFormImportFromSales_UI::Show);
    TShellRegistry::RegisterItemFunction(
        QStringLiteral("menuJxcMoveReceiverToCustomer"), &TFormMoveReceiverToCustomer_UI::Show);
}
