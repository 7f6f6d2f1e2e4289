#pragma once
// Connecting the program to its database by deployment role:
//
//   single       the database file beside the program, opened by the
//                embedded engine (no server, no password);
//   maker        the Firebird server on 127.0.0.1, password from
//                "ManualConfig_Maker.ini";
//   LAN master   the same with "ManualConfig_LanMaster.ini";
//   LAN client   the master's database after the connection dialog found the
//                master through the maker's service (see LanRendezvous.h).
//
// Both ManualConfig files hold [Firebird] Password=...; an empty or missing
// key gives the server's stock administrator password, which is itself a
// setting (TFirebirdConnectionParams::DefaultAdminPassword). Passwords are
// never logged or shown.
//
// The server port is 3050 unless "ManualConfig.ini" beside the program says
// otherwise ([Firebird] Port=...) or SetServerPort overrides it.
//
// The windows this needs (the ID input and the connection dialog) live
// above this library: the main window passes them in as hooks.

#include "utils/system/xWin.h"

#include <QString>

#include <functional>

class TApp_LanClient;

// Starts the local database server's service when it is installed but not
// running. Nothing is reported: a server that cannot be started shows up
// as a failed connection later.
class TFbService {
public:
    TFbService() = delete;

    // The Windows name of the server's service; the service units tried for
    // it are "firebird3.0", then "firebird".
    static QString ServiceName() { return QStringLiteral("FirebirdServerDefaultInstance"); }

    // State 0 (no such service, or it cannot be asked), 2 (starting) and 4
    // (running) leave it alone; otherwise the start is asked for without
    // waiting and without prompting for administrator rights, and when
    // ADelayTickCount is not 0 events are processed while that many
    // milliseconds pass.
    static void TryStartFirebirdService(quint32 ADelayTickCount);

    // Runs the start command ("systemctl start --no-block --no-ask-password
    // <unit>", or "service <unit> start" on a machine without systemd).
    // Tests install their own; an empty function restores it.
    static void SetStartCommandRunner(TProcessRunner ARunner);
};

class TMakerFbPasswordProcedure {
public:
    TMakerFbPasswordProcedure() = delete;

    // [Firebird] Password of "ManualConfig_Maker.ini" in the program folder;
    // the default administrator password when empty or missing.
    static QString TryReadFbPassport();
    static QString GetIniFileFullPath();
};

class TLanMasterPassword {
public:
    TLanMasterPassword() = delete;

    // [Firebird] Password of "ManualConfig_LanMaster.ini" in the program
    // folder, trimmed; the default administrator password when empty.
    static QString TryReadMasterFbPassword();
    static QString GetIniFileFullPath();

    // The master's password is the default one (case-sensitive).
    static bool IsDefaultPassword();
    static bool IsCustomPassword() { return !IsDefaultPassword(); }
};

// The two numbers a LAN client needs for the rendezvous; 0 = not entered.
struct TLanClientIDs {
    int MasterID = 0;
    int WorkstationID = 0;
};

struct TConnectByRoleHooks {
    // Asks for the master ID and the workstation ID, showing AIDs; false
    // when the user cancels.
    std::function<bool(TLanClientIDs& AIDs)> AskLanClientIDs;
    // Runs the connection dialog for these IDs; true when the master's
    // database is open.
    std::function<bool(const TLanClientIDs& AIDs)> ShowConnectDialog;
};

class TConnectByRole {
public:
    TConnectByRole() = delete;

    // Connects AnyDB() as the role of App() asks. Maker and master: the main
    // window has started the server service already. LAN client: without a
    // stored master ID the IDs are asked first (cancel: false); then the
    // connection dialog runs until it succeeds or the user cancels the IDs
    // asked again after each failure. False also without an application
    // object, or for a LAN client without hooks.
    static bool TryConnect(const TConnectByRoleHooks& AHooks);

    // The roles without a dialog: parameters of the role, then
    // AnyDB().OpenConnection(true) (which shows its own failure message).
    static bool TryConnect_Single();
    static bool TryConnect_Maker();
    static bool TryConnect_LanMaster();
    static bool TryConnect_LanClient(const TConnectByRoleHooks& AHooks);

    // The LAN client's parameters from what it learnt of its master: user
    // SYSDBA and the default password where the master named none.
    static void SetConnectionParams_LanClient(const TApp_LanClient& AClient);

    // The IDs kept in the options (zeros without options).
    static TLanClientIDs ReadLanClientIDs();
    // Stores them in the options and saves the options file.
    static void SaveLanClientIDs(const TLanClientIDs& AIDs); // unchecked: told inside

    // The database server's port for the remote roles.
    static int ServerPort();
    // 0 returns to the configured port.
    static void SetServerPort(int APort);
    static constexpr int DefaultServerPort = 3050;
};
