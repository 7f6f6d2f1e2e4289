/*
 * Runs both windows of an update: one downloads the package, the other swaps the program's files
 * and starts the new version. Both wait for a timer tick after they become visible, do their work
 * inside that tick and then close themselves with done(). The work keeps the event loop running,
 * so each handler stops its timer first. The replacing itself is done by TReplaceMasterSteps,
 * while this code shows progress and reports failures. InstallUpdateWindows must run before an
 * update, as it connects the download window and the program's end to TxFlashUpdateForMaster.
 */
#include "shell/DlgUpdate.h"

#include "app/Procedure.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xUrl.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <thread>

namespace dlgupdate_detail {

// A local static exists from the first use on, whatever the order of initialisation. While it is
// empty, the updated program is really started.
std::function<bool(const QString&)>& Starter()
{
    static std::function<bool(const QString&)> starter;
    return starter;
}

// Centred across the work area, top at 2/5 of the free height.
void PlaceAt40Percent(QWidget* AWindow)
{
    const QScreen* screen = AWindow->screen() ? AWindow->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // With 1040 pixels of free height and a window 150 high, the top lies (1040 - 150) * 2 / 5 =
    // 356 pixels below the top of the work area.
    AWindow->move(area.left() + (area.width() - AWindow->width()) / 2,
        area.top() + qRound((area.height() - AWindow->height()) * 2.0 / 5.0));
}

// Events are handled during the wait, so timers and clicks can call back into the window. A caller
// has to stop its own timer first; 0 returns at once.
void Wait(int AMilliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < AMilliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace dlgupdate_detail

// --- TDlgDownloadUpdateZipFile ---

TDlgDownloadUpdateZipFile::TDlgDownloadUpdateZipFile(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgDownloadUpdateZipFile"));
    setWindowTitle(QStringLiteral("下载升级包"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 142);
    Label1 = new QLabel(QStringLiteral("正在下载更新，请稍侯..."), this);
    Label1->setGeometry(24, 28, 300, 20);
    lblPercent = new QLabel(QStringLiteral("0%"), this);
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPercent->setGeometry(330, 28, 76, 20);
    lblPercent->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(24, 60, 382, 22);
    ProgressBar1->setRange(0, 0); // busy until the download ends
    ProgressBar1->setTextVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TDlgDownloadUpdateZipFile::Timer1Timer);
    dlgupdate_detail::PlaceAt40Percent(this);
}

bool TDlgDownloadUpdateZipFile::Init(const QString& ARemoteZipUrl, const QString& ALocalZipPath)
{
    FRemoteURL = ARemoteZipUrl.trimmed();
    FLocalFilePath = ALocalZipPath.trimmed();
    if (FRemoteURL.isEmpty() || FLocalFilePath.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(FLocalFilePath).absolutePath());
    // The result of remove() is not needed, because the check below shows whether the old file is
    // still there, for example when another program holds it. An old package can thus never pass
    // for the new one.
    QFile::remove(FLocalFilePath);
    if (QFileInfo::exists(FLocalFilePath))
        return false;
    Timer1->start();
    return true;
}

void TDlgDownloadUpdateZipFile::Timer1Timer()
{
    // Ticks before exec() has shown the window are skipped while the timer runs on, so the
    // download starts with the window on screen.
    if (!isVisible())
        return;
    // The nested event loop below would deliver further ticks, and each of them would start
    // another download.
    Timer1->stop();
    // The package may take minutes: it comes on a thread of its own while
    // this window goes on answering (painted, its busy bar moving), so the
    // program never looks hung. Closing waits for the end (see reject).
    bool ok = false;
    {
        QEventLoop waiting;
        FDownloading = true;
        // The thread gets its own copies of URL and path and touches no member. ok and waiting are
        // used by reference, so both must outlive it; the join below ensures that.
        std::thread download([&ok, &waiting, url = TxUrl::AddRand(FRemoteURL), path = FLocalFilePath] {
            ok = TxFile::DownloadFile(url, path, true);
            // The queued call runs quit() in the window's thread. If the download ends before
            // exec() has begun, the call waits in the queue, whereas a direct quit() would be lost
            // and the loop would never end.
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
        waiting.exec();
        // Makes the value of ok readable here. Destroying a std::thread that was not joined would
        // also end the program.
        download.join();
        FDownloading = false;
    }
    if (ok) {
        // A real range ends the busy display, and the short wait below lets the user see the full
        // bar.
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(100);
        lblPercent->setText(QStringLiteral("100%"));
        lblPercent->show();
        repaint();
        dlgupdate_detail::Wait(500);
        done(TFormHelper::mrOk);
        return;
    }
    // Whatever part was written is removed before the message, so a failed download leaves no
    // broken package behind.
    QFile::remove(FLocalFilePath);
    TProcedure::MsgBox(this, QStringLiteral("下载失败，请检查网络是否连接！或者服务器繁忙，请稍后再试！"),
        MsgFlags::UntitledCaption(), 16);
    done(TFormHelper::mrCancel);
}

// Only closing by the user is held back; Timer1Timer ends the window through done(), which does
// not pass here.
void TDlgDownloadUpdateZipFile::reject()
{
    // The close button and Esc during the download: the file is being
    // written, the window ends with the download.
    if (!FDownloading)
        QDialog::reject();
}

bool TDlgDownloadUpdateZipFile_UI::Show(const QString& ARemoteZipUrl, const QString& ALocalZipPath)
{
    TDlgDownloadUpdateZipFile dlg;
    // A failed Init gives the same false as a failed or cancelled download, but without a message.
    if (!dlg.Init(ARemoteZipUrl, ALocalZipPath))
        return false;
    return dlg.exec() == TFormHelper::mrOk;
}

// --- TDlgReplaceMaster ---

TDlgReplaceMaster::TDlgReplaceMaster(
    const QString& AUpdateDir, const QString& AMasterExeName, QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgReplaceMaster"));
    setWindowTitle(QStringLiteral("软件升级，请稍候..."));
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(423, 150);
    lblNow = new QLabel(QStringLiteral("正在升级，请不要关闭软件..."), this);
    lblNow->setObjectName(QStringLiteral("lblNow"));
    lblNow->setGeometry(30, 50, 370, 24);
    btnCancel = new QPushButton(QStringLiteral("取消升级"), this);
    btnCancel->setGeometry(300, 105, 100, 28);
    btnCancel->hide();
    FSteps = std::make_unique<TReplaceMasterSteps>(AUpdateDir, AMasterExeName);
    FTimerTickCount = 0;
    TimerReplace = new QTimer(this);
    TimerReplace->setObjectName(QStringLiteral("TimerReplace"));
    TimerReplace->setInterval(100);
    connect(TimerReplace, &QTimer::timeout, this, &TDlgReplaceMaster::TimerReplaceTimer);
    TimerReplace->start();
    dlgupdate_detail::PlaceAt40Percent(this);
}

TDlgReplaceMaster::~TDlgReplaceMaster() = default;

void TDlgReplaceMaster::SetProgramStarter(std::function<bool(const QString&)> AStarter)
{
    dlgupdate_detail::Starter() = std::move(AStarter);
}

// The text is painted at once, since the step that follows may keep the event loop from doing it.
// The wait is in milliseconds.
void TDlgReplaceMaster::DisplayHint(const QString& AHint, int AWaitTickCount)
{
    lblNow->setText(AHint);
    lblNow->repaint();
    QApplication::processEvents();
    dlgupdate_detail::Wait(AWaitTickCount);
}

// Runs before any file is replaced, so an incomplete package leaves the installed program as it
// was.
bool TDlgReplaceMaster::DoUpdate_01_CheckFiles()
{
    const QString missing = FSteps->MissingFile();
    if (missing.isEmpty())
        return true;
    TProcedure::MsgBox(this, QStringLiteral("升级失败！升级包不完整。缺少文件%1").arg(missing),
        MsgFlags::UntitledCaption(), 16);
    return false;
}

bool TDlgReplaceMaster::DoUpdate_04_ReplaceFiles()
{
    QString failed;
    if (FSteps->ReplaceFiles(failed))
        return true;
    TProcedure::MsgBox(this, QStringLiteral("升级失败！旧文件%1正在使用中，无法升级替换。").arg(failed),
        QStringLiteral("升级失败"), 16);
    return false;
}

void TDlgReplaceMaster::TimerReplaceTimer()
{
    if (!isVisible())
        return;
    // Adds up intervals instead of reading a clock, and only while the window is visible. 40 ticks
    // of 100 give 4000, which still returns; the work starts at the 41st.
    FTimerTickCount += TimerReplace->interval();
    // The old program gets at least 4 seconds to end.
    if (FTimerTickCount <= 4000)
        return;
    // DisplayHint handles events while it waits, so a timer still running would start the
    // replacement a second time.
    TimerReplace->stop();
    DisplayHint(QStringLiteral("正在检测升级包是否完整..."), 200);
    if (DoUpdate_01_CheckFiles()) {
        DisplayHint(QStringLiteral("正在替换文件..."), 200);
        if (DoUpdate_04_ReplaceFiles()) {
            setWindowTitle(QStringLiteral("升级成功！"));
            DisplayHint(QStringLiteral("恭喜，升级成功！"), 200);
            TProcedure::MsgBox(this, QStringLiteral("恭喜，升级成功！按确定后打开新软件。"),
                MsgFlags::UntitledCaption(), 64);
            // The two parts are joined without a separator, so FMasterDir has to end with one.
            const QString program = FSteps->FMasterDir + FSteps->FMasterExeName;
            const auto& starter = dlgupdate_detail::Starter();
            if (starter)
                starter(program);
            else
                TApplicationHelper::StartDetached(program, {}, FSteps->FMasterDir);
        }
    }
    // Failures come here too, after their message. The dialog's result therefore says nothing
    // about success, and the new program is started only in the branch above.
    done(TFormHelper::mrOk);
}

int Show_DlgReplaceMaste(const QString& AMasterExeName)
{
    TDlgReplaceMaster dlg(TApplicationHelper::GetExePath(), AMasterExeName);
    dlg.exec();
    return 0;
}

void InstallUpdateWindows()
{
    TxFlashUpdateForMaster::Hooks hooks;
    hooks.DownloadPackage = [](const QString& AUrl, const QString& ALocalPath) {
        return TDlgDownloadUpdateZipFile_UI::Show(AUrl, ALocalPath);
    };
    hooks.StartReplacerAndQuit = [](const QString& AProgram, const QStringList& AArguments) {
        // The replacer is started first: if that fails, false is returned with all windows still
        // open and the program goes on running.
        if (!TApplicationHelper::StartDetached(AProgram, AArguments, QFileInfo(AProgram).absolutePath()))
            return false;
        // Closing the main window runs its close steps; then the program ends.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QMainWindow"))
                w->close();
        // quit() only asks the event loop to end, so the lambda still returns true to its caller
        // before the program stops.
        QApplication::quit();
        return true;
    };
    TxFlashUpdateForMaster::SetHooks(hooks);
}
