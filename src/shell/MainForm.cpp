#include "shell/MainForm.h"

#include "app/App.h"
#include "app/AppSingletons.h"
#include "app/DatabaseConnect.h"
#include "app/Options.h"
#include "app/OptionsUpdate.h"
#include "app/Procedure.h"
#include "app/RightTimer.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "bill/model/BillEngineStartup.h"
#include "bill/screens/BillScreensStartup.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "shell/DmMainMenu.h"
#include "shell/FrameStatusBar.h"
#include "shell/MainFormMaintenance.h"
#include "shell/MainFormStartup.h"
#include "shell/TerminationSignals.h"
#include "ui/BaseChildForm.h"
#include "ui/FrameTabs.h"
#include "ui/HomeWebForms.h"
#include "ui/OptionsUtils.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xWebBrowserVersion.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/FrameFactory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

TMainForm::TMainForm(QWidget* AParent)
    : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    resize(DesignClientWidth, DesignClientHeight);
    setMinimumSize(MinWidth, MinHeight);
    FRefused = !FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

bool TMainForm::FormCreate()
{
    // The object registry first: everything below reads the globals.
    TBillEngineStartup::RegisterSingletons();
    TBillScreensStartup::Install();
    TAppSingletons::CreateGlobalSingletons();
    if (TOptions* options = Options())
        options->LoadFromIni();
    TMainFormStartup::WriteStartLines();
    CreateParts();

    TOptions_BillControls::SetOptionsIniFileName(TSoftware::GetOptionsIniFileFullPath());
    TOptions_BillControls::LoadIsLockedFromIni();
    TBillEngineStartup::LoadBillNames();

    if (TMainFormStartup::Check_DiskSpaceIsLess500MB(this))
        return false;
    if (TMainFormStartup::Check_IsMissingDllFiles(this))
        return false;
    // The print component's Windows libraries are not unpacked: they have
    // no use on this system.

    TMainFormStartup::Check_AppDeployment();
    if (!TMainFormStartup::Check_IsExistFdbOrRelease(this))
        return false;
    if (App() && App()->IsLanMasterDeployment())
        TFbService::TryStartFirebirdService(500);
    if (!TMainFormStartup::Sub_TryConnectFirebird(this))
        return false;
    if (!TMainFormStartup::Sub_PrepareDatabase())
        return false;

    setWindowTitle(TMainFormStartup::MakeTitle());
    if (TSys* sys = Sys())
        sys->LoadFromDB();
    TOptionsUpdate_All::Update_All();
    TMainFormStartup::LoadEmployees();
    if (!TMainFormStartup::Sub_TryLogin(this))
        return false;

    // Caches, in this order, each registered by its subsystem: groups, bill
    // companies, bill templates, the express address book, the Cainiao
    // templates. The employees are loaded above; customers, suppliers and
    // goods on first use, the screen waiting with this line in the status bar.
    TAppSingletons::LoadCaches();
    TAppSingletons::SetLoadNotice([this](const QString& AText) {
        frmStatusBar->Display_Main(AText);
        if (!AText.isEmpty())
            frmStatusBar->repaint();
    });

    TxWebBrowserVersion::SetWebBrowserVersion_11(TApplicationHelper::GetExeFileName());
    frmStatusBar->Display_AppDeployment();
    frmStatusBar->Display_CurrentUser();

    if (App() && App()->IsLanMasterDeployment()) {
        dmMainMenu->ShowLanMasterMenu();
        Maintenance->StartLanMaster();
        frmStatusBar->Display_AppDeployment();
    }

    TimerBackup->SetEnabled(true);
    FIsFirstActive = true;
    return true;
}

void TMainForm::CreateParts()
{
    dmMainMenu = new TDmMainMenu(this);
    DmMainMenuSlot() = dmMainMenu;
    setMenuBar(dmMainMenu->MainMenu1);

    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(pnlClient);

    // The home windows of modules 1, 4, 5, 7 and 8, and the banner.
    THomePages::RegisterModuleForms();
    auto* topWeb = new TFrameTopWeb(pnlClient);
    topWeb->setFixedHeight(TopWebHeight);
    TControlHelper::SetAlign(topWeb, alTop);
    frmTopWeb = topWeb;

    frmTabs = TFrameFactory::CreateAndShow<TFrameTabs>(pnlClient, alTop);
    FrameTabsSlot() = frmTabs;

    frmStatusBar = TFrameFactory::CreateAndShow<TFrameStatusBar>(pnlClient, alBottom);
    FrameStatusBarSlot() = frmStatusBar;

    stkModules = new QStackedWidget(pnlClient);
    stkModules->setObjectName(QStringLiteral("stkModules"));
    TControlHelper::SetAlign(stkModules, alClient);
    FModuleHost = std::make_unique<TModuleStackHost>(stkModules);
    TProcedure::SetMdiChildHost(FModuleHost.get());

    Maintenance = new TMainFormMaintenance(this);

    TimerBackup = new TRightTimer(this);
    TimerBackup->setObjectName(QStringLiteral("TimerBackup"));
    TimerBackup->SetIntervalMinutes(60);
    TimerBackup->OnRightTimer
        = [this](TRightTimer*, TDateTime ARightDateTime) { TimerBackupRightTimer(ARightDateTime); };
}

void TMainForm::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FShown || FRefused)
        return;
    FShown = true;
    FormShow();
    // Without a window manager the window may never be activated: the start
    // module then opens on the first pass of the event loop.
    QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::FormShow()
{
    if (const QScreen* screen = this->screen()) {
        const QRect bounds
            = TMainFormStartup::InitialBounds(screen->availableGeometry(), screen->geometry().width());
        resize(bounds.size());
        TFormHelper::MoveFrameTo(this, bounds.topLeft());
    }
    TOptionsUtils_MainFormPosition::RestorePosition(this);
    // Started maximised: the normal size just restored is the one the window
    // manager gives back when the window is first made normal. Read later,
    // Qt may already report the maximised size as the normal one.
    if (windowState() & Qt::WindowMaximized)
        FAwaitedNormalSize = size();
}

void TMainForm::changeEvent(QEvent* AEvent)
{
    QMainWindow::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && FShown)
        FormActivate();
    if (AEvent->type() == QEvent::WindowStateChange) {
        // Maximised before it was ever fitted (a start with IsMaximized=1):
        // its normal place is the one kept, which the window manager gives
        // back when the window is made normal.
        if (isMaximized() && !FFittedInFrame && !FAwaitedNormalSize.isValid())
            FAwaitedNormalSize = normalGeometry().size();
        FitNormalFrameOnce();
    }
}

void TMainForm::FormActivate()
{
    if (!FIsFirstActive)
        return;
    FIsFirstActive = false;
    TMainFormStartup::Check_ConditionCompile(this);
    const TOptions* options = Options();
    const TTabModuleID wanted = TMainFormStartup::ChooseStartModule(
        options ? options->Main.TerminatedDateTime : 0, dtv::Now(), options ? options->Main.LastModuleID : 0);
    if (frmTabs)
        frmTabs->SetAcitveTabModuleID(frmTabs->IsExistModuleID(wanted) ? wanted : TTabModuleID::tmHome);
}

void TMainForm::moveEvent(QMoveEvent* AEvent)
{
    QMainWindow::moveEvent(AEvent);
    FitNormalFrameOnce();
}

void TMainForm::FitNormalFrameOnce()
{
    // Once a window manager has framed the window shown normally, its title
    // bar must not push the bottom (the status bar) off the work area. A
    // window started maximised is fitted when it is first made normal, once
    // the window manager has given back its normal size: the state change,
    // the new frame and the new size arrive in no fixed order.
    if (!FShown || FFittedInFrame || !isVisible()
        || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        || (FAwaitedNormalSize.isValid() && size() != FAwaitedNormalSize)
        || TFormHelper::FrameMargins(this).isNull())
        return;
    FFittedInFrame = true;
    if (const QScreen* screen = this->screen())
        TFormHelper::FitFrameInside(this, screen->availableGeometry());
}

void TMainForm::resizeEvent(QResizeEvent* AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    FitNormalFrameOnce();
    if (isVisible() && FShown && !FIsFirstActive && !FClosed)
        TOptionsUtils_MainFormPosition::SavePositon(this);
}

void TMainForm::closeEvent(QCloseEvent* AEvent)
{
    if (!FClosed && !FRefused) {
        // A module window may hold unsaved work and ask first, while the
        // database is still open; its Cancel keeps the program running.
        if (FModuleHost)
            for (QWidget* child : FModuleHost->MdiChildren())
                if (auto* form = qobject_cast<TBaseChildForm*>(child); form && !form->CloseQuery()) {
                    AEvent->ignore();
                    return;
                }
        FClosed = true;
        FormClose();
    }
    AEvent->accept();
}

void TMainForm::FormClose()
{
    TOptions_BillControls::SaveIsLockedToIni();
    TMainFormMaintenance::DeleteExpiredBakFiles();
    // The window states are a convenience: a refusal at exit is written to
    // the log and never keeps the program from ending.
    if (TSys* sys = Sys(); sys && !sys->SaveToDB_SettingsStates())
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("退出时保存界面状态失败：%1").arg(AnyDB().LastExceptionMessage), 0);
    TMainFormStartup::RecordExit();
    AnyDB().CloseConnection();
    TBillEngineStartup::SaveBillOptions();
    if (isVisible())
        TOptionsUtils_MainFormPosition::SavePositon(this);
    TMainFormMaintenance::RunExitBackups();
}

void TMainForm::TimerBackupRightTimer(TDateTime ARightDateTime)
{
    TMainFormMaintenance::RunTimedBackup(ARightDateTime);
}

void TMainForm::FormDestroy()
{
    if (TimerBackup)
        TimerBackup->SetEnabled(false);
    // The module windows go first, while the objects they use still exist.
    if (FModuleHost) {
        FModuleHost->SetRedraw(false);
        const QList<QWidget*> children = FModuleHost->MdiChildren();
        for (QWidget* child : children) {
            QPointer<QWidget> guard(child);
            child->close();
            delete guard.data();
        }
        FModuleHost->SetRedraw(true);
        if (TProcedure::MdiChildHost() == FModuleHost.get())
            TProcedure::SetMdiChildHost(nullptr);
    }
    if (Maintenance)
        Maintenance->Stop();
    for (const std::function<void()>& step : TShellRegistry::DestroySteps())
        step();
    if (TOptions* options = Options())
        options->SaveToIniOrReport();
    if (FrameTabsSlot() == frmTabs)
        FrameTabsSlot() = nullptr;
    if (FrameStatusBarSlot() == frmStatusBar)
        FrameStatusBarSlot() = nullptr;
    if (DmMainMenuSlot() == dmMainMenu)
        DmMainMenuSlot() = nullptr;
    TAppSingletons::SetLoadNotice({});
    TAppSingletons::FreeGlobalSingletons();
}

namespace mainform_run_detail {

// Writes the process id to a file once the first window (the login dialog
// or the main window) is on the screen: exposed, so a window manager has
// framed and placed it.
class TShownMark : public QObject {
public:
    explicit TShownMark(const QString& APath)
        : FPath(APath)
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Expose && !FWritten && AObject->isWindowType()
            && static_cast<QWindow*>(AObject)->isExposed()) {
            FWritten = true;
            QTimer::singleShot(0, this, [this] {
                QFile mark(FPath);
                if (mark.open(QIODevice::WriteOnly))
                    mark.write(QByteArray::number(QCoreApplication::applicationPid()));
            });
        }
        return false;
    }

private:
    QString FPath;
    bool FWritten = false;
};

} // namespace mainform_run_detail

int RunMainForm()
{
    // From the very start, so a signal during the start-up or the login
    // dialog cancels it and the program ends as after a refused start.
    TTerminationSignals terminationSignals(nullptr);
    std::unique_ptr<mainform_run_detail::TShownMark> shownMark;
    if (const QString path = qEnvironmentVariable("PP_SHOWN_MARK_FILE"); !path.isEmpty()) {
        shownMark = std::make_unique<mainform_run_detail::TShownMark>(path);
        qApp->installEventFilter(shownMark.get());
    }
    TMainForm form;
    if (terminationSignals.IsTerminating()) {
        // A start that got through all the same ends through the ordinary close.
        if (!form.IsRefused())
            form.close();
        return 0;
    }
    if (form.IsRefused())
        return 1;
    terminationSignals.SetWindow(&form);
    form.show();
    bool ok = false;
    const int exitAfterMs = qEnvironmentVariableIntValue("PP_EXIT_AFTER_SHOWN_MS", &ok);
    if (ok && exitAfterMs >= 0)
        QTimer::singleShot(exitAfterMs, &form, &QWidget::close);
    return QApplication::exec();
}
