#include "app/DatabaseConnect.h"

#include "app/App.h"
#include "app/Options.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FirebirdConnectionParams.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/TextPrimitives.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace databaseconnect_detail {

// The mutex guards the runner, which SetStartCommandRunner may replace while another thread is
// about to use it.
struct StartRunner {
    std::mutex m;
    TProcessRunner runner;
};

StartRunner& Runner()
{
    static StartRunner r;
    return r;
}

// 0 means that no override is set; SetServerPort stores nothing outside 0 to 65535.
std::atomic<int>& PortOverride()
{
    static std::atomic<int> port {0};
    return port;
}

TProcessRunResult RunQuietly(const QString& AProgram, const QStringList& AArgs)
{
    return TxWin::RunProgramQuietly(AProgram, AArgs, 15000);
}

TProcessRunResult Run(const QString& AProgram, const QStringList& AArgs)
{
    // The runner is copied under the lock and called after its release, so a slow command does not
    // hold up SetStartCommandRunner, and a runner may call that setter without a deadlock.
    TProcessRunner runner;
    {
        std::lock_guard<std::mutex> guard(Runner().m);
        runner = Runner().runner;
    }
    return runner ? runner(AProgram, AArgs) : RunQuietly(AProgram, AArgs);
}

// The order matters: TryStartFirebirdService takes the first name that the system knows and
// ignores the other.
const QStringList& ServiceUnits()
{
    static const QStringList units {QStringLiteral("firebird3.0"), QStringLiteral("firebird")};
    return units;
}

// [Firebird] Password of an ini file beside the program; the default
// administrator password when empty or missing.
QString ReadFirebirdPassword(const QString& AIniFilePath)
{
    QString password;
    if (QFileInfo::exists(AIniFilePath)) {
        TMemIniFile ini(AIniFilePath);
        // Trimmed, so a password of blanks alone counts as missing and gives way to the default.
        password
            = prim::Trim(ini.ReadString(QStringLiteral("Firebird"), QStringLiteral("Password"), QString()));
    }
    return password.isEmpty() ? TFirebirdConnectionParams::DefaultAdminPassword() : password;
}

// Goes through the server on this machine instead of opening the file directly; the database path
// is therefore one that the server resolves.
bool OpenRemote127(const QString& APassword)
{
    TApp* app = App();
    if (!app)
        return false;
    AnyDB().SetConnectionParams_Remote(QStringLiteral("127.0.0.1"), TConnectByRole::ServerPort(),
        app->fdbFilePath, QStringLiteral("SYSDBA"), APassword, QStringLiteral("UTF8"));
    return AnyDB().OpenConnection(true);
}

} // namespace databaseconnect_detail

// --- TFbService ---

void TFbService::TryStartFirebirdService(quint32 ADelayTickCount)
{
    namespace d = databaseconnect_detail;
    QString unit;
    int state = 0;
    // State 0 is taken as "no such unit", so the search goes on; another value settles the unit
    // and is the state judged below.
    for (const QString& candidate : d::ServiceUnits()) {
        state = TxWin::WinSvc_GetServiceState(candidate);
        if (state != 0) {
            unit = candidate;
            break;
        }
    }
    bool asked = false;
    if (!unit.isEmpty()) {
        // In these two states nothing is started, and the caller is not made to wait either.
        if (state == 2 || state == 4)
            return;
        // With --no-block systemctl returns once the job is queued, which is why the delay at the
        // end exists; --no-ask-password keeps it from waiting for someone to type one.
        d::Run(QStringLiteral("systemctl"),
            {QStringLiteral("start"), QStringLiteral("--no-block"), QStringLiteral("--no-ask-password"),
                unit});
        // Set whatever the command's outcome, so the delay also follows a start that was refused.
        asked = true;
    } else if (QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty()) {
        // A machine without systemd: the init script answers 3 when the
        // service is installed and stopped (anything else: running, or no
        // such service, or no right to ask).
        for (const QString& candidate : d::ServiceUnits()) {
            // The first init script that exists decides: the loop ends after it, whether or not it
            // led to a start.
            if (!QFileInfo::exists(QStringLiteral("/etc/init.d/") + candidate))
                continue;
            const TProcessRunResult status
                = d::Run(QStringLiteral("service"), {candidate, QStringLiteral("status")});
            if (status.Started && status.Finished && status.ExitCode == 3) {
                d::Run(QStringLiteral("service"), {candidate, QStringLiteral("start")});
                asked = true;
            }
            break;
        }
    }
    // Waits only when a start was asked for; a delay of 0 returns at once and leaves the waiting
    // to the caller.
    if (asked && ADelayTickCount != 0)
        TxWin::Delayms(ADelayTickCount);
}

// An empty function brings back RunQuietly, since Run tests the copy it took.
void TFbService::SetStartCommandRunner(TProcessRunner ARunner)
{
    auto& r = databaseconnect_detail::Runner();
    std::lock_guard<std::mutex> guard(r.m);
    r.runner = std::move(ARunner);
}

// --- passwords ---

QString TMakerFbPasswordProcedure::GetIniFileFullPath()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig_Maker.ini");
}

QString TMakerFbPasswordProcedure::TryReadFbPassport()
{
    return databaseconnect_detail::ReadFirebirdPassword(GetIniFileFullPath());
}

QString TLanMasterPassword::GetIniFileFullPath()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig_LanMaster.ini");
}

QString TLanMasterPassword::TryReadMasterFbPassword()
{
    return databaseconnect_detail::ReadFirebirdPassword(GetIniFileFullPath());
}

// Also true when the ini file is missing or its password is blank, as the reading then falls back
// to the same default.
bool TLanMasterPassword::IsDefaultPassword()
{
    return TryReadMasterFbPassword() == TFirebirdConnectionParams::DefaultAdminPassword();
}

// --- TConnectByRole ---

bool TConnectByRole::TryConnect(const TConnectByRoleHooks& AHooks)
{
    TApp* app = App();
    if (!app)
        return false;
    switch (app->FAppDeployment) {
    case TAppDeployment::adSingle:
        return TryConnect_Single();
    case TAppDeployment::adMaker:
        return TryConnect_Maker();
    case TAppDeployment::adLanMaster:
        return TryConnect_LanMaster();
    case TAppDeployment::adLanClient:
        return TryConnect_LanClient(AHooks);
    }
    return false;
}

bool TConnectByRole::TryConnect_Single()
{
    TApp* app = App();
    if (!app)
        return false;
    // No server address, port or password is involved here, so the ini files and the port override
    // have no effect on this role.
    AnyDB().SetConnectionParams_Local_UTF8(app->fdbFilePath);
    return AnyDB().OpenConnection(true);
}

bool TConnectByRole::TryConnect_Maker()
{
    return databaseconnect_detail::OpenRemote127(TMakerFbPasswordProcedure::TryReadFbPassport());
}

bool TConnectByRole::TryConnect_LanMaster()
{
    return databaseconnect_detail::OpenRemote127(TLanMasterPassword::TryReadMasterFbPassword());
}

bool TConnectByRole::TryConnect_LanClient(const TConnectByRoleHooks& AHooks)
{
    // Both hooks are needed, as the loop below could neither connect nor ask for other IDs without
    // them.
    if (!AHooks.AskLanClientIDs || !AHooks.ShowConnectDialog)
        return false;
    TLanClientIDs ids = ReadLanClientIDs();
    // A master ID of 0 or less counts as not set up yet, so the IDs are asked for before the first
    // attempt.
    if (ids.MasterID <= 0) {
        if (!AHooks.AskLanClientIDs(ids))
            return false;
        SaveLanClientIDs(ids);
    }
    // Ends only when a connection succeeds or the user declines to give IDs. New IDs are saved
    // before they are tried, so the next start begins with the last ones entered, even if they did
    // not connect.
    for (;;) {
        if (AHooks.ShowConnectDialog(ids))
            return true;
        if (!AHooks.AskLanClientIDs(ids))
            return false;
        SaveLanClientIDs(ids);
    }
}

void TConnectByRole::SetConnectionParams_LanClient(const TApp_LanClient& AClient)
{
    // User and password fall back separately, so a client may set one and leave the other at its
    // default. Only the parameters are set here; the connection is not opened.
    const QString user = AClient.LanMaster_FirebirdUserID.isEmpty() ? QStringLiteral("SYSDBA")
                                                                    : AClient.LanMaster_FirebirdUserID;
    const QString password = AClient.LanMaster_FirebirdPassword.isEmpty()
        ? TFirebirdConnectionParams::DefaultAdminPassword()
        : AClient.LanMaster_FirebirdPassword;
    AnyDB().SetConnectionParams_Remote(AClient.LanMaster_IpAddress, ServerPort(),
        AClient.LanMaster_fdbFilePath, user, password, QStringLiteral("UTF8"));
}

TLanClientIDs TConnectByRole::ReadLanClientIDs()
{
    // Without an options object the struct keeps its initial values.
    TLanClientIDs ids;
    if (TOptions* options = Options()) {
        ids.MasterID = options->LanMaster.MasterID;
        ids.WorkstationID = options->LanMaster.WorkstationID;
    }
    return ids;
}

void TConnectByRole::SaveLanClientIDs(const TLanClientIDs& AIDs)
{
    TOptions* options = Options();
    if (!options)
        return;
    options->LanMaster.MasterID = AIDs.MasterID;
    options->LanMaster.WorkstationID = AIDs.WorkstationID;
    options->SaveToIniOrReport();
}

int TConnectByRole::ServerPort()
{
    const int overridden = databaseconnect_detail::PortOverride().load();
    // The override wins over the ini file, and that over the default.
    if (overridden > 0)
        return overridden;
    const QString iniPath = TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini");
    if (QFileInfo::exists(iniPath)) {
        TMemIniFile ini(iniPath);
        // Text that is no number becomes 0 and fails the range test, so "abc", "0" and "70000" all
        // lead to the default port.
        const int port = prim::StrToIntDef(
            ini.ReadString(QStringLiteral("Firebird"), QStringLiteral("Port"), QString()), 0);
        if (port > 0 && port <= 65535)
            return port;
    }
    return DefaultServerPort;
}

void TConnectByRole::SetServerPort(int APort)
{
    // A value outside 1 to 65535 removes the override instead of being refused, so
    // SetServerPort(0) returns to the ini file or the default.
    databaseconnect_detail::PortOverride().store(APort > 0 && APort <= 65535 ? APort : 0);
}
