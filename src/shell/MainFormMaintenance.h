#pragma once
// The main window's maintenance and LAN master work: the update folder's
// clean-up timer, the LAN master's server, adapter choice and IP report
// timer, the backups at close and on the hour, and the menu items of the
// update, the master's status and the backup settings.

#include "app/LanMasterReport.h"
#include "utils/text/DateTimeValue.h"

#include <QObject>

class QTimer;
class QWidget;

class TMainFormMaintenance : public QObject {
    Q_OBJECT
public:
    // AMainForm owns it; the clean-up timer starts at once (500 ms).
    explicit TMainFormMaintenance(QWidget* AMainForm);
    ~TMainFormMaintenance() override;

    QTimer* tmrDeleteUpdateWaste = nullptr;
    QTimer* TimerReportLanMasterIp = nullptr;
    TLanMasterReportTimerRule ReportRule;

    // The menu functions of "软件升级", "主机状态" and "数据库备份设置".
    static void RegisterMenuFunctions();

    // LAN master start: the HTTP server, the adapter when the configured one
    // is missing, the address, and the report timer (first tick after 1 s).
    void StartLanMaster();
    // Shows the adapter dialog; a chosen adapter is stored and saved.
    static bool Sub_TrySelectNetworkCard(QWidget* AOwner);
    void TimerReportLanMasterIpTimer();

    // Close step 2: thins the day folders of the five backup locations.
    static void DeleteExpiredBakFiles();
    // Nothing to remove on this system.
    static void DeleteTempFiles() { }
    // Close step 8 (single and LAN-master roles): the forced and the exit backups.
    static void RunExitBackups();
    // The hourly timer at 8, 12, 16 and 20 o'clock (same roles).
    static void RunTimedBackup(TDateTime ARightDateTime);
    // Destroy: timers and the HTTP server stop.
    void Stop();

private:
    QWidget* FMainForm = nullptr;
};
