/*
 * Modal dialog that lets the user choose xls or csv and a target file, then has a callback write
 * it. Show_DlgExport builds the dialog, Init hands over the callback and the settings file, and
 * btnOKClick runs the export from asking for the path to closing. The export runs on the UI
 * thread, and DisplayProgress_Text keeps the window alive meanwhile. The progress panel doubles as
 * the "export running" state: as long as it is up, the dialog refuses to close.
 */
#include "data/widgets/DlgExcelExport.h"

#include "data/DataSet.h"
#include "utils/system/IniFile.h"
#include "utils/system/OpenDialogHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ControlHelper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

namespace dlgexcelexport_detail {
const QString kSection = QStringLiteral("Export");
constexpr int kSwShowNormal = 1;
} // namespace dlgexcelexport_detail

TDlgExcelExport::TDlgExcelExport(QWidget* AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("DlgExcelExport"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(554, 296);

    auto* top = new QFrame(this);
    Label1 = new QLabel(QStringLiteral("导出格式："), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    rbXLS = new QRadioButton(QStringLiteral("Microsoft Excel 格式 (*.xls)"), top);
    rbXLS->setObjectName(QStringLiteral("rbXLS"));
    rbCSV = new QRadioButton(QStringLiteral("csv纯文本格式 (*.csv)"), top);
    rbCSV->setObjectName(QStringLiteral("rbCSV"));
    rbXLS->setChecked(true);
    auto* topLay = new QHBoxLayout(top);
    topLay->addWidget(Label1);
    topLay->addWidget(rbXLS);
    topLay->addWidget(rbCSV);
    topLay->addStretch();

    auto* middle = new QFrame(this);
    middle->setObjectName(QStringLiteral("pnlMiddle"));
    middle->setAutoFillBackground(true);
    QPalette pal = middle->palette();
    pal.setColor(QPalette::Window, Qt::white);
    middle->setPalette(pal);
    Label2 = new QLabel(
        QStringLiteral("使用说明： \r\n\r\n1、EXCEL格式：要求您的电脑必须装有Microsoft Office "
                       "\r\n\r\n2、CSV格式：不需要安装其它组件 "
                       "\r\n\r\n3、部分电脑即使装了Microsoft Office仍旧无法导出Excel，建议选择csv格式 "
                       "\r\n\r\n4、xls和csv格式文件均可被Microsoft Excel和金山WPS打开 \r\n"),
        middle);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* midLay = new QVBoxLayout(middle);
    midLay->addWidget(Label2);
    midLay->addStretch();
    // The progress panel floats over the notes, centred.
    pnlExporting = new QLabel(QStringLiteral("正在导出，请稍候... (1/100)"), middle);
    pnlExporting->setObjectName(QStringLiteral("pnlExporting"));
    pnlExporting->setFrameShape(QFrame::Panel);
    pnlExporting->setFrameShadow(QFrame::Raised);
    pnlExporting->setAlignment(Qt::AlignCenter);
    pnlExporting->setAutoFillBackground(true);
    pnlExporting->resize(341, 61);
    // The explicit hide keeps the panel from appearing along with its siblings; Exporting() would
    // take a shown panel for a running export.
    pnlExporting->hide();

    auto* bottom = new QFrame(this);
    btnOK = new QPushButton(QStringLiteral("立即导出"), bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* botLay = new QHBoxLayout(bottom);
    botLay->addStretch();
    botLay->addWidget(btnOK);
    botLay->addWidget(btnCancel);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(top);
    lay->addWidget(middle, 1);
    lay->addWidget(bottom);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TControlHelper::MoveToUpperCenter(this);
}

TDlgExcelExport::~TDlgExcelExport() = default;

// Has to run before exec(). The path is stored ahead of LoadFromIni, which reads it; with an empty
// path nothing is loaded or saved.
void TDlgExcelExport::Init(const QString& ATitle, const QString& AModuleName,
    TExportCallBackEvent AExportProc, const QString& AIniFilePath)
{
    FModuleName = AModuleName;
    FEvent_Export = std::move(AExportProc);
    FIniFilePath = AIniFilePath;
    setWindowTitle(ATitle.isEmpty() ? QStringLiteral("导出%1").arg(AModuleName) : ATitle);
    LoadFromIni();
}

TExportFileFormat TDlgExcelExport::GetExportFileFormat() const
{
    return rbCSV->isChecked() ? ffcsv : ffxls;
}

// Every value other than ffcsv selects xls, which also covers an unexpected number read from the
// settings file.
void TDlgExcelExport::SetExportFileFormat(TExportFileFormat AValue)
{
    if (AValue == ffcsv)
        rbCSV->setChecked(true);
    else
        rbXLS->setChecked(true);
}

void TDlgExcelExport::LoadFromIni()
{
    if (FIniFilePath.isEmpty() || !QFileInfo::exists(FIniFilePath))
        return;
    const TMemIniFile ini(FIniFilePath);
    SetExportFileFormat(
        TExportFileFormat(ini.ReadInteger(dlgexcelexport_detail::kSection, QStringLiteral("LastFormat"), 0)));
    // None stored: the save dialog starts on the desktop, or at home.
    LastDir = ini.ReadString(dlgexcelexport_detail::kSection, QStringLiteral("LastDir"), QString());
}

void TDlgExcelExport::SaveToIni()
{
    if (FIniFilePath.isEmpty())
        return;
    TMemIniFile ini(FIniFilePath);
    if (ini.LoadFailed())
        return; // never overwrite a file we could not read
    ini.WriteInteger(
        dlgexcelexport_detail::kSection, QStringLiteral("LastFormat"), int(GetExportFileFormat()));
    ini.WriteString(dlgexcelexport_detail::kSection, QStringLiteral("LastDir"), LastDir);
    (void)ini.UpdateFile(); // the last choices: lost, nothing typed is
}

QString TDlgExcelExport::ProposedFileName(const QString& AHead) const
{
    // The xls choice writes an .xlsx workbook; the name says so, or Excel
    // would warn that content and extension differ.
    const QString ext = GetExportFileFormat() == ffcsv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    // NN is the minutes, as MM already means the month. Windows allows no colons in file names, so
    // 14:05:09 is written as "140509".
    return AHead + dtv::FormatDateTime(QStringLiteral("YYYY-MM-DD-HHNNSS"), dtv::Now()) + ext;
}

// Returns "" when the user cancels or the final path is not confirmed. The start folder is LastDir
// if it still exists, else the desktop, else the home folder.
QString TDlgExcelExport::SelectOutputFile(const QString& AHead)
{
    QString initialDir = TxWin::GetDesktopDir();
    if (!LastDir.isEmpty() && QDir(LastDir).exists())
        initialDir = LastDir;
    else if (initialDir.isEmpty() || !QDir(initialDir).exists())
        initialDir = QDir::homePath() + QLatin1Char('/');
    QString filter;
    TOpenDialogHelper::ClearFilter(filter);
    QString defaultExt;
    if (GetExportFileFormat() == ffcsv) {
        defaultExt = QStringLiteral("csv");
        TOpenDialogHelper::AddFilter_Csv(filter);
    } else {
        defaultExt = QStringLiteral("xlsx");
        TOpenDialogHelper::AddFilter(filter, QStringLiteral("Excel文件(*.xlsx)"), QStringLiteral("*.xlsx"));
    }
    TOpenDialogHelper::AddFilter_AllFiles(filter);
    const QString chosen = Ui().SaveFileDialog(QString(), filter, initialDir, ProposedFileName(AHead));
    if (chosen.isEmpty())
        return QString();
    QString path = chosen;
    // For csv only a name without an extension is completed: "list" becomes "list.csv", while
    // "list.txt" stays.
    if (defaultExt == QLatin1String("xlsx"))
        path = TOpenDialogHelper::WorkbookPath(path);
    else if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultExt;
    path = TOpenDialogHelper::ConfirmedSavePath(chosen, path);
    if (path.isEmpty())
        return QString();
    // Kept in memory for the next try; SaveToIni writes it after a success. absolutePath() ends
    // without a slash except at a root such as "C:/", hence the test.
    LastDir = QFileInfo(path).absolutePath();
    if (!LastDir.endsWith(QLatin1Char('/')))
        LastDir += QLatin1Char('/');
    return path;
}

void TDlgExcelExport::MsgBox_ExportOKandOpen(const QString& AFilePath)
{
    QWidget* owner = QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr;
    const int r = Ui().MessageBoxFor(owner,
        QStringLiteral("导出成功！目标文件：%1\r\n\r\n立即打开查看吗？").arg(AFilePath),
        QStringLiteral("导出成功！"), MsgFlags::IconInformation | MsgFlags::YesNo);
    if (r == MsgFlags::ResultYes)
        TxWin::Shell_OpenFile(AFilePath, dlgexcelexport_detail::kSwShowNormal);
}

void TDlgExcelExport::DisplayProgress_Begin()
{
    DisplayProgress_Text(QStringLiteral("正在导出，请稍候... "), 0);
}

// 3 of 10 gives "(3/10)". The closing text appears when the count is 0 or the current number has
// passed it, as in 11 of 10.
QString TDlgExcelExport::ProgressText(int ACurrent, int ACount)
{
    if (ACurrent > ACount || ACount == 0)
        return QStringLiteral("导出结束！ ");
    return QStringLiteral("正在导出，请稍候... (%1/%2)").arg(ACurrent).arg(ACount);
}

// Milliseconds to sleep per progress call, shorter for larger counts: 100 calls at a count of 100
// add 2 seconds, 500 calls at a count of 500 add 5. A negative count turns into a huge unsigned
// value and gets 5.
unsigned TDlgExcelExport::ProgressDelay(int ACount)
{
    const unsigned count = unsigned(ACount);
    if (count <= 100)
        return 20;
    if (count <= 500)
        return 10;
    return 5;
}

void TDlgExcelExport::DisplayProgress_CurrentAndCount(int ACurrent, int ACount)
{
    DisplayProgress_Text(ProgressText(ACurrent, ACount), ProgressDelay(ACount));
}

// Changes the text only. The panel stays up, and the dialog locked, until btnOKClick hides it.
void TDlgExcelExport::DisplayProgress_End()
{
    DisplayProgress_Text(QStringLiteral("导出结束！ "), 0);
}

void TDlgExcelExport::DisplayProgress_Finished()
{
    DisplayProgress_End();
}

void TDlgExcelExport::DisplayProgress_Percent(double) { }

void TDlgExcelExport::DisplayProgress_Text(const QString& S, unsigned ADelayTickCount)
{
    pnlExporting->setText(S);
    TControlHelper::MoveToCenter(pnlExporting);
    pnlExporting->show();
    pnlExporting->raise();
    // repaint() draws at once, as the export holds the UI thread. processEvents() also delivers
    // clicks in the middle of an export, which is why btnOK is disabled then and done() and
    // closeEvent() test Exporting().
    pnlExporting->repaint();
    QCoreApplication::processEvents();
    if (ADelayTickCount > 0)
        QThread::msleep(ADelayTickCount);
}

void TDlgExcelExport::HideProgressPanel()
{
    pnlExporting->hide();
}

// isHidden() looks at the panel's own state; isVisible() would also be false while the dialog
// itself is not shown.
bool TDlgExcelExport::Exporting() const
{
    return !pnlExporting->isHidden();
}

// accept() and reject() both end here, so Cancel and Esc are held back too, and even a success
// cannot close the dialog before HideProgressPanel has run.
void TDlgExcelExport::done(int r)
{
    if (Exporting())
        return;
    QDialog::done(r);
}

void TDlgExcelExport::closeEvent(QCloseEvent* AEvent)
{
    if (Exporting()) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TDlgExcelExport::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    TControlHelper::MoveToCenter(pnlExporting);
}

void TDlgExcelExport::btnOKClick()
{
    if (!btnOK->isEnabled())
        return;
    // The module name becomes the start of a file name, so path separators are taken out: "A\B/C"
    // gives "ABC".
    QString head = FModuleName;
    head.remove(QLatin1Char('\\'));
    head.remove(QLatin1Char('/'));
    const QString path = SelectOutputFile(head);
    if (path.isEmpty())
        return; // stays open
    // Blocks a second start while processEvents() runs inside the callback.
    btnOK->setEnabled(false);
    bool ok = false;
    if (FEvent_Export)
        FEvent_Export(path, this, ok);
    // Must precede accept(), which does nothing while the panel is up.
    HideProgressPanel();
    if (ok) {
        SaveToIni();
        MsgBox_ExportOKandOpen(path);
        btnOK->setEnabled(true);
        accept();
    } else {
        // After a failure the dialog stays open for another try, and the choices are not stored.
        btnOK->setEnabled(true);
    }
}

// True only after a completed export, because accept() is called nowhere else.
bool TExcelExport_UI::Show_DlgExport(const QString& ATitle, const QString& AModuleName,
    TExportCallBackEvent AEventProc_Export, const QString& AOptionIniFilePath)
{
    TDlgExcelExport dlg;
    dlg.Init(ATitle, AModuleName, std::move(AEventProc_Export), AOptionIniFilePath);
    return dlg.exec() == QDialog::Accepted;
}

// The callback keeps a pointer to the dataset but its own copy of the layout, so the dataset must
// live as long as the callback can run. Without a dialog it writes csv and reports no progress.
TExportCallBackEvent TExcelExport_UI::DataSetExportProc(TDataSet& ADataSet, const TExportLayout& ALayout)
{
    TDataSet* ds = &ADataSet;
    return [ds, ALayout](const QString& APath, TDlgExcelExport* ADlg, bool& AIsOK) {
        AIsOK = false;
        const TExportFileFormat format = ADlg ? ADlg->GetExportFileFormat() : ffcsv;
        std::unique_ptr<TSimpleMaker> maker = TxSimpleMaker::CreateMaker(format, APath);
        if (!maker)
            return;
        if (ADlg)
            ADlg->DisplayProgress_Begin();
        std::function<void(int, int)> progress;
        if (ADlg)
            progress = [ADlg](int ACur, int ACount) { ADlg->DisplayProgress_CurrentAndCount(ACur, ACount); };
        AIsOK = TxGridExport::ExportDataSet(*maker, *ds, ALayout, APath, progress);
        if (ADlg)
            ADlg->DisplayProgress_End();
        if (!AIsOK)
            TSimpleMaker::ShowNotWritten(APath, maker->LastError());
    };
}
