#pragma once
// The steps of the main window's start-up and close that are plain logic:
// the refusals (free disk space, the database client library), the role and
// the database file, the connection, the database preparation, the window
// title, the employees, the login, the start module and the close-time
// records. The main window (MainForm.h) runs them in order; tests call them
// one by one.
//
// Checks that depend on the machine or on a user go through THooks, which
// tests replace (ResetHooks restores the real ones).

#include "app/DatabaseConnect.h"
#include "ui/ModuleTable.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class TMainFormStartup {
public:
    TMainFormStartup() = delete;

    struct THooks {
        // The folders whose volumes must have room, in the order they are
        // tested: the program folder's volume, then the volume of the
        // temporary folder (where the database engine sorts and where the
        // system keeps its own temporary files) when that is another volume.
        // Each entry is a mount point; the message names it.
        std::function<QStringList()> DiskSpaceVolumes;
        // Free megabytes of a volume (a mount point); TxFile::GetDiskFreeSpaceMB.
        std::function<double(const QString& AVolume)> FreeSpaceMB;
        // The database client library can be loaded.
        std::function<bool()> IsDbClientAvailable;
        // The windows the LAN client's connection needs.
        std::function<TConnectByRoleHooks(QWidget* AOwner)> ConnectHooks;
        // The start-up login: true to go on (TDlgLogin_UI::TryLogin).
        std::function<bool(QWidget* AOwner)> TryLogin;
    };
    static THooks& Hooks();
    static void ResetHooks();

    // --- refusals (true = refuse) ---
    static constexpr double MinFreeSpaceMB = 200.0;
    // "【<volume>盘】可用空间小于200MB，软件无法运行。", an empty line, the advice line.
    static QString DiskSpaceMessage(const QString& AVolume);
    static QString DiskSpaceCaption() { return QStringLiteral("磁盘空间不足"); }
    // The default volume list (see THooks).
    static QStringList DefaultDiskSpaceVolumes();
    // Less than 200 MB (or an unknown amount) free on one of the volumes:
    // one error box naming the first such volume, true.
    static bool Check_DiskSpaceIsLess500MB(QWidget* AOwner);

    // The file name of the database client library the program needs.
    static QString DbClientLibraryName();
    // Loads the client library the way the data layer does.
    static bool ProbeDbClientLibrary();
    // "岚杉所需文件丢失，请重新下载安装岚杉软件！岚杉官网：" + the web site,
    // then the missing library on a line of its own.
    static QString MissingFilesMessage();
    // The client library cannot be loaded: the error box, the maker's web
    // site opened in the browser, true.
    static bool Check_IsMissingDllFiles(QWidget* AOwner);

    // --- role and database ---
    // The role from the marker files beside the program into App().
    static bool Check_AppDeployment();
    // Single and LAN master: a missing "data.fdb" beside the program is
    // created as a new empty shop database. False (after an error box with
    // the reason) when that fails: the start cannot go on without it.
    static bool Check_IsExistFdbOrRelease(QWidget* AOwner);
    // Connects by role (the failure messages are the connection's own).
    static bool Sub_TryConnectFirebird(QWidget* AOwner);
    // The settings row, then the schema upgrade; after an upgrade that
    // changed anything the connection is opened afresh. False (after the
    // connection's failure message) when it cannot be reopened.
    [[nodiscard]] static bool Sub_PrepareDatabase();

    // "<program><role> V<version>  岚杉网址：<site> " for a single
    // workstation, "<program>V<version> <<role>> 岚杉网址：<site> " otherwise.
    static QString MakeTitle();

    // Loads the employees; employee 1 is the current user until the login.
    static void LoadEmployees(); // unchecked: a clear password left is converted at its login
    static bool Sub_TryLogin(QWidget* AOwner);

    // Five lines of the start of a run in the text log: two empty lines,
    // a line of 82 "-", "软件启动", the program file, the line of "-", an
    // empty line.
    static void WriteStartLines();
    static QString StartLogText() { return QStringLiteral("软件启动"); }

    // --- first activation ---
    // 2 when the last exit is before 2014-01-01 (never ran), 1 when it was
    // on another day than ANow, else the last module, where 9 to 14 give 8.
    static TTabModuleID ChooseStartModule(TDateTime ALastExit, TDateTime ANow, int ALastModuleID);

    // Warnings of remote integrations set up for a test environment (the
    // subsystems register them in TShellRegistry): any lines, one error box
    // "条件编译" with them; true when shown.
    static bool Check_ConditionCompile(QWidget* AOwner);

    // The window's bounds before the saved position applies, by the width
    // of the screen and its work area.
    static QRect InitialBounds(const QRect& AWorkArea, int AScreenWidth);

    // --- close ---
    // The exit time (now), the minutes of this run and one more launch
    // into the options (in memory).
    static void RecordExit();
    // The roles that keep the database beside the program back it up.
    static bool HasLocalDatabase(TAppDeployment ARole);
    // The whole hours of the timed backup: 8, 12, 16 and 20.
    static bool IsTimedBackupHour(TDateTime AWhen);
};
