/*
 * Does the main window's upkeep: update leftovers, the LAN master's server and address report, and
 * the database backups. Constructing the object starts the clean-up timer and registers the menu
 * functions; StartLanMaster, called only on a LAN master, starts the server and the report timer.
 * The backup functions are static and work from the global App, Sys and Options objects. At exit
 * the main window has expired backups deleted while the database is still open, and makes the exit
 * backups after closing it.
 */
#include "shell/MainFormMaintenance.h"

#include "app/App.h"
#include "app/AppDeployment.h"
#include "app/DatabaseBackup.h"
#include "app/FlashUpdate.h"
#include "app/LanMasterServer.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "shell/DlgLanMaster.h"
#include "shell/DlgUpdate.h"
#include "shell/DmMainMenu.h"
#include "shell/FormSettings.h"
#include "shell/FrameStatusBar.h"
#include "shell/MainFormStartup.h"
#include "ui/ShellRegistry.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"

#include <QCoreApplication>
#include <QTimer>

TMainFormMaintenance::TMainFormMaintenance(QWidget* AMainForm)
    : QObject(AMainForm)
    , FMainForm(AMainForm)
{
    setObjectName(QStringLiteral("MainFormMaintenance"));
    tmrDeleteUpdateWaste = new QTimer(this);
    tmrDeleteUpdateWaste->setObjectName(QStringLiteral("tmrDeleteUpdateWaste"));
    tmrDeleteUpdateWaste->setInterval(500);
    // Hands over the timer itself, so the clean-up can control its own ticking.
    connect(tmrDeleteUpdateWaste, &QTimer::timeout, this,
        [this] { TxFlashUpdateForMaster::DeleteUpdateDir_WithTimer(tmrDeleteUpdateWaste); });
    tmrDeleteUpdateWaste->start();

    // Only set up here: StartLanMaster gives it an interval and starts it, so on other deployments
    // it never ticks.
    TimerReportLanMasterIp = new QTimer(this);
    TimerReportLanMasterIp->setObjectName(QStringLiteral("TimerReportLanMasterIp"));
    connect(
        TimerReportLanMasterIp, &QTimer::timeout, this, &TMainFormMaintenance::TimerReportLanMasterIpTimer);

    RegisterMenuFunctions();
    InstallUpdateWindows();
}

// As a child of the main window this object is destroyed after FormDestroy has freed the global
// objects, so nothing here may need App, Sys or Options.
TMainFormMaintenance::~TMainFormMaintenance()
{
    Stop();
    // The items belong to this window's menu: they go with it.
    for (const char* name : {"menuUpdate1", "menuLanMaster", "menuBackupSetting"})
        TShellRegistry::RegisterItemFunction(QLatin1String(name), {});
    TxFlashUpdateForMaster::SetHooks({});
}

void TMainFormMaintenance::RegisterMenuFunctions()
{
    // The functions capture nothing and get the window as an argument, so they hold no pointer to
    // this object.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuUpdate1"), [](QWidget*) {
        TUpdate_UI::Update_ByManualClick();
        return true;
    });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuLanMaster"), [](QWidget* AMainWindow) {
        TDlgLanMasterStatus_UI::Show(AMainWindow);
        return true;
    });
    // The same name is passed twice: as the tabs to show and as the tab to open.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuBackupSetting"), [](QWidget* AMainWindow) {
        return TFormSettings_UI::Show(
            AMainWindow, QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
    });
}

void TMainFormMaintenance::StartLanMaster()
{
    // A port in the options that is no port is named, not cut to another.
    if (!TWebModuleProcedure::Sub_StartWebServer() && !TWebModuleProcedure::StartError().isEmpty())
        TProcedure::MsgBox(FMainForm, TWebModuleProcedure::StartError(), QStringLiteral("业务端口"), 48);
    const TOptions* options = Options();
    // Asks for a network card when the one in the options is not on this machine. A cancelled
    // choice keeps the old name and the start goes on.
    if (options && !TLanMasterUtils::IsExistNetworkAdapter(options->LanMaster.NetworkAdapterName))
        Sub_TrySelectNetworkCard(FMainForm);
    // Comes after the choice, so that a newly selected card is already in the options.
    if (TApp* app = App())
        app->LanMaster->RefreshMasterIpAddress();
    ReportRule.Reset();
    // Applies to the first tick only; the handler then switches to the regular interval.
    TimerReportLanMasterIp->setInterval(TLanMasterReportTimerRule::FirstIntervalMs);
    TimerReportLanMasterIp->start();
}

bool TMainFormMaintenance::Sub_TrySelectNetworkCard(QWidget* AOwner)
{
    TOptions* options = Options();
    if (!options)
        return false;
    const QString name
        = TDlgSelectNetworkCard_UI::Show_ForLanMaster(AOwner, options->LanMaster.NetworkAdapterName);
    // An empty name means nothing was chosen: the options stay as they are and are not saved.
    if (name.isEmpty())
        return false;
    options->LanMaster.NetworkAdapterName = name;
    options->SaveToIniOrReport();
    return true;
}

void TMainFormMaintenance::TimerReportLanMasterIpTimer()
{
    TimerReportLanMasterIp->setInterval(TLanMasterReportTimerRule::IntervalMs);
    TApp* app = App();
    if (!app)
        return;
    // Without an address there is nothing to report: one refresh is tried, and if it brings none,
    // the next tick tries again.
    if (app->LanMaster->IsEmptyIp()) {
        app->LanMaster->RefreshMasterIpAddress();
        if (app->LanMaster->IsEmptyIp())
            return;
    }
    // Taken once, so both questions to the rule are judged at the same moment.
    const quint32 now = TxWin::GetTickCount();
    const bool forced = ReportRule.IsReportDue(now);
    // A due report refreshes the address first, so that a changed one is what gets compared and
    // reported.
    if (forced)
        app->LanMaster->RefreshMasterIpAddress();
    if (ReportRule.ShouldReport(app->LanMaster->MasterIpAddress, now, forced)) {
        TReportMasterIpAddressProcedure::DoReport_Auto();
        // The role panel contains the master's address, so it is redrawn along with a report.
        if (TFrameStatusBar* bar = FrameStatusBar())
            bar->Display_AppDeployment();
    }
}

void TMainFormMaintenance::DeleteExpiredBakFiles()
{
    // The forced backup's disk is in the list even when the settings are not available; the four
    // chosen disks join it only when they are.
    QStringList disks {TDatabaseBackupProcedure::ForcedBackupDisk()};
    if (const TSys* sys = Sys(); sys && sys->Setting() && sys->Setting()->Backup) {
        const TSettingField_Backup& b = *sys->Setting()->Backup;
        disks << b.ExitingBackupDisk1 << b.ExitingBackupDisk2 << b.TimerBackupDisk1 << b.TimerBackupDisk2;
    }
    for (const QString& disk : std::as_const(disks)) {
        // A disk setting that yields no folder is skipped.
        const QString folder = TDatabaseBackupProcedure::BackupFolderOfDisk(disk);
        if (!folder.isEmpty())
            TxDataBackup::DeleteExpiredBakFiles(folder, 10);
    }
}

void TMainFormMaintenance::RunExitBackups()
{
    // Only a deployment with its own database has something to back up.
    const TApp* app = App();
    if (!app || !TMainFormStartup::HasLocalDatabase(app->FAppDeployment))
        return;
    const QString suffix = Options() ? Options()->LanMaster.GetBackupDescSuffix() : QString();
    // Both exit backups are given the same time.
    const TDateTime now = dtv::Now();
    // Every copy is kept: when a drive has no room left the shop is told,
    // rather than older backups disappearing behind its back.
    QStringList shortOfSpace;
    TDatabaseBackupProcedure::TryBackup_D_Force(QStringLiteral("退出时强制备份") + suffix, now);
    // Asked for after each of the two backups, so that the one message names the shortages of
    // both.
    shortOfSpace << TDatabaseBackupProcedure::SpaceFailures();
    TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份") + suffix, now);
    shortOfSpace << TDatabaseBackupProcedure::SpaceFailures();
    if (shortOfSpace.isEmpty())
        return;
    const QString text
        = QStringLiteral("退出时的数据库备份没有完成，备份所在的磁盘空间不足：\r\n\r\n%1\r\n\r\n"
                         "以前的备份都没有删除。请删除一些不再需要的旧备份，或在【系统设置】-"
                         "【数据库备份】中选择空间充足的盘符。")
              .arg(shortOfSpace.join(QStringLiteral("\r\n")));
    // A logout or shutdown waits for nobody: a box would hold the program
    // open until the system kills it.
    if (qApp && qApp->property("pp.closingUnattended").toBool()) {
        // The same text goes to the log instead of a box.
        TBasicTextFileLogUtils::WriteToFile_HeadAndBody(QStringLiteral("备份空间不足"), text, 0);
        return;
    }
    TProcedure::MsgBox(nullptr, text, QStringLiteral("备份空间不足"), MsgFlags::IconWarning);
}

// Called by the main window's hourly timer; the backup runs only if this hour is a backup hour and
// the timed backup is ticked in the settings.
void TMainFormMaintenance::RunTimedBackup(TDateTime ARightDateTime)
{
    const TApp* app = App();
    if (!app || !TMainFormStartup::HasLocalDatabase(app->FAppDeployment)
        || !TMainFormStartup::IsTimedBackupHour(ARightDateTime))
        return;
    const TSys* sys = Sys();
    if (!sys || !sys->Setting() || !sys->Setting()->Backup || !sys->Setting()->Backup->TimerBackupUsed)
        return;
    const QString suffix = Options() ? Options()->LanMaster.GetBackupDescSuffix() : QString();
    const bool ok
        = TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份") + suffix, ARightDateTime);
    // A shop must not believe it has backups it has not: the bar says each
    // failure, and every third in a row asks for attention.
    const QString failure = TDatabaseBackupProcedure::LastFailure();
    // The text stays in panel 0 until another message replaces it.
    if (TFrameStatusBar* bar = FrameStatusBar())
        bar->Display_Main(ok ? QStringLiteral("定时备份完成") : QStringLiteral("定时") + failure);
    // Failures 3, 6, 9 and so on open the box, while 1, 2, 4 and 5 show only in the bar. The test
    // above zero is needed because 0 % 3 is 0 as well.
    const int inARow = TDatabaseBackupProcedure::TimedFailuresInARow();
    if (!ok && inARow > 0 && inARow % 3 == 0)
        TProcedure::MsgBox(nullptr,
            QStringLiteral("定时备份已经连续%1次失败，数据库没有备份！\r\n\r\n%2\r\n\r\n请在【系统设置】-"
                           "【数据库备份】中选择一个可以写入的文件夹。")
                .arg(inARow)
                .arg(failure),
            QStringLiteral("定时备份失败"), MsgFlags::IconStop);
}

// Runs twice in an ordinary end, from FormDestroy and again from the destructor. The web server is
// told to stop even where StartLanMaster never ran.
void TMainFormMaintenance::Stop()
{
    if (tmrDeleteUpdateWaste)
        tmrDeleteUpdateWaste->stop();
    if (TimerReportLanMasterIp)
        TimerReportLanMasterIp->stop();
    TWebModuleProcedure::Sub_StopWebServer();
}
