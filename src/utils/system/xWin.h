#pragma once
// TxWin: the operating-system services of the program: starting programs,
// services, the single-instance lock, machine facts, key and mouse state,
// waits and the stopwatch, and the logon-shell entries.
//
// On this desktop:
// - Programs start with an argument list, never through a shell. A command
//   line text is cut into program and arguments by SplitCommandLine.
// - Services are systemd units asked through systemctl (an argument list);
//   Windows service names map to unit names (the database server's default).
// - The named lock is a file lock in the user's runtime folder, so a second
//   holder in this or any other process is refused, and it goes away with
//   the process that held it.
// - Keys and clicks typed by the program reach the program's own focused
//   control only; key state is what the program's own windows have seen.
// - Shutting the machine down, replacing the logon shell, changing the clock
//   or the display mode are not done by the program: those operations report
//   failure and change nothing.
// Nothing here throws.

#include "utils/system/WindowHandle.h"
#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QIcon;
class QObject;

// What a finished helper program gave back.
struct TProcessRunResult {
    bool Started = false;
    bool Finished = false;
    int ExitCode = -1;
    QByteArray StdOut;
};
using TProcessRunner = std::function<TProcessRunResult(const QString& AProgram, const QStringList& AArgs)>;

class TxWin {
public:
    TxWin() = delete;

    // --- command lines ---
    // Blanks and tabs separate items outside double quotes; a double quote
    // starts or ends a quoted run, "" inside quotes is one literal quote.
    // Nothing else is special ("\" stays, no variables, no globbing). False
    // when no program is named.
    static bool SplitCommandLine(const QString& ACommandLine, QString& AProgram, QStringList& AArgs);
    // The reverse: items with blanks, quotes or nothing at all are quoted.
    static QString JoinCommandLine(const QStringList& AItems);

    // --- starting programs ---
    // Results follow the classic convention: greater than 31 on success, 2
    // when the program cannot be started. The show command is not used.
    static constexpr quint32 ExecOK = 33;
    static constexpr quint32 ExecFileNotFound = 2;
    static quint32 WinExec(const QString& lpCmdLine, quint32 uCmdShow);
    // AExeName with AParams as its one argument (none when AParams is empty).
    static quint32 WinExec(const QString& AExeName, const QString& AParams, quint32 uCmdShow);
    // Opens the file with the desktop's text handler.
    static quint32 WinExec_ByNotepad(const QString& AFilePath);
    // No component registration here: always ExecFileNotFound.
    static quint32 WinExec_Regsvr(const QString& AOcxFilePath, quint32 uCmdShow);
    // The program's own arguments, joined as JoinCommandLine does; "" without any.
    static QString GetRunArgString();

    // --- services ---
    // States: 1 stopped, 2 start pending, 3 stop pending, 4 running; 0 when the
    // service is unknown or cannot be asked.
    static int WinSvc_GetServiceState(const QString& AServiceName);
    static bool WinSvc_ServiceIsRunning(const QString& AServiceName);
    // Asks for the start and returns without waiting; true also when it runs already.
    static bool WinSvc_StartService(const QString& AServiceName);
    static bool WinSvc_StopService(const QString& AServiceName);
    // The program and arguments the service starts; "" when unknown.
    static QString WinSvc_GetServiceCommandLine(const QString& AServiceName);
    // The program of that command line: between the first pair of double
    // quotes, else up to the first blank, else all of it.
    static QString WinSvc_GetServiceExeName(const QString& AServiceName);
    // The service is known to the service manager.
    static bool WinSvc_IsExistService(const QString& AServiceName);
    // The unit names tried for a service name, first loaded one wins; an empty
    // list removes the mapping (the name itself is then the unit).
    // "FirebirdServerDefaultInstance" maps to the database server's units.
    static void SetServiceUnitNames(const QString& AServiceName, const QStringList& AUnitNames);
    // Runs systemctl; tests install their own. An empty function restores it.
    static void SetServiceCommandRunner(TProcessRunner ARunner);
    // Runs a program found on the PATH with no input and its errors dropped,
    // waits up to ATimeoutMs (then kills it) and gives what it printed.
    static TProcessRunResult RunProgramQuietly(
        const QString& AProgram, const QStringList& AArgs, int ATimeoutMs);

    // --- single instance ---
    // A handle, or 0 when another holder (this process included) has the name
    // or the lock cannot be made. The caller keeps the handle for the life of
    // the program; the lock ends with the process at the latest.
    static quintptr CreateMutex(const QString& sMutexName);
    // Someone holds the name.
    static bool ExistsMutex(const QString& sMutexName);
    // False for 0 and for handles not given by CreateMutex.
    static bool DestroyMutex(quintptr hMutex);
    // Where the lock files live; tests point it at a temporary folder. ""
    // returns to the user's runtime folder. Processes sharing a name must
    // share the folder.
    static void SetMutexFolder(const QString& AFolder);
    // The lock folder when the user has no runtime folder:
    // "<ABase>/pp-locks-<uid>", made with mode 0700 and used only when it is
    // a real folder of this user that nobody else may enter; "" otherwise
    // (no lock then, which does not stop the program).
    static QString PrivateLockFolder(const QString& ABase);

    // --- privileges, power, display and clock: not changed by the program ---
    static bool ApplyShutdownTaken(quintptr hProc);
    static bool ApplyShutdownTaken();
    static bool ApplyKillPrivilege(quintptr hProc);
    // Nothing to enable here: true, as callers expect.
    static bool ApplyKillPrivilege();
    static bool ApplyDebugPrivilege(quintptr AProcessHandle);
    static void ForceShutdownWindows();
    static void ForceRebootWindows();
    // The primary screen's size in device pixels and refresh rate; false
    // (outputs unchanged) without a screen.
    static bool GetDisplayPels(int& AWidth, int& AHeight, int& AFrequency);
    static bool SetDisplayPels(int AWidth, int AHeight, int AFrequency);
    static void SetSystemDateTime(TDateTime ADateTime);
    static void SetSystemDateOnly(TDateTime ADate);
    static void SetSystemTimeOnly(TDateTime ATime);

    // --- platform and machine ---
    // The machine's processor is a 64-bit one.
    static bool IsWin64();
    static bool IsWin32();
    // A 32-bit build running on a 64-bit machine.
    static bool IsWOW64();
    static QString GetComputerName();

    // --- logon shell and desktop ---
    // Read from the registry store; "" when not set.
    static QString Boot_GetShellName();
    // The logon shell is never replaced: always false.
    static bool Boot_SetShellName(const QString& AExePath);
    static bool Boot_ShellNameIsExplorer();
    static bool Boot_IsDefaultShellName();
    // There is no such desktop program here: false.
    static bool ExplorerIsRunning();

    // --- other programs' windows: not reachable here ---
    static bool DragOneFileToWnd(const QString& AAnsiFilePath, HWND AWnd);
    static bool DragOneFileToWnd2(const QString& AAnsiFilePath, HWND AWnd);
    static bool OpenDeviceMgr_LocateDeviceGroup(const QString& ADeviceGroupName);

    // --- typing and clicking into the program's own controls ---
    // Key codes are the classic virtual-key codes (13 Enter, 17 Ctrl, 65 A ...).
    // The key goes to the focused control of the program, wrapped in the
    // modifier unless vCtrl is 0; true.
    static bool SendKey(quint32 vCtrl, quint32 AKey);
    static bool SendKey_Alt_S();
    static bool SendKey_Ctrl_A();
    static bool SendKey_Ctrl_V();
    static bool SendKey_Ctrl_Enter();
    static bool SendKey_Ctrl_Home();
    static bool SendKey_Ctrl_End();
    static bool SendKey_Enter();
    static bool SendKey_Home();
    static bool SendKey_End();
    static bool SendKey_Shift_Enter();
    // A left click at the screen point on the program's control there; the
    // cursor does not move. True.
    static bool SendMouse_LeftDownUp(int X, int Y);

    // --- key and button state ---
    static bool IsKeyDown(int Key);
    static bool KeyIsDown(quint32 vk);
    static bool IsLButtonDown();
    static bool IsRButtonDown();
    static bool IsMButtonDown();
    static bool IsShiftDown();
    static bool IsAltDown();
    // Either Ctrl key (17, 162 or 163).
    static bool IsControlDown();
    static bool Is4DirectiionKeyDown();
    static bool IsKeyDown_ESC();
    static bool IsKeyDown_F12();
    // Starts following the keys the program's windows see (done on first use
    // of the key state as well); call it at start-up.
    static void InstallKeyStateTracker();
    // Where key state comes from; tests install their own. Empty restores it.
    using TKeyStateSource = std::function<bool(int AVirtualKey)>;
    static void SetKeyStateSource(TKeyStateSource ASource);

    // --- cursor ---
    static QPoint GetCursorPos();
    static void MoveCursorPos(int dX, int dY);

    // --- waits and the stopwatch ---
    // Milliseconds of a 32-bit tick counter; differences are taken modulo 2^32.
    static quint32 GetTickCount();
    // Tests drive the tick counter and the sleeps; empty functions restore them.
    static void SetTickCountSource(std::function<quint32()> ASource);
    static void SetSleepFunction(std::function<void(quint32 AMilliseconds)> ASleep);

    // Processes pending events, then sleeps 10 ms, until the time has passed.
    static void Delayms(quint32 ADelayTicks);
    // The same with 5 ms sleeps.
    static void Delayms_WithProcessMessages(quint32 ADelayTicks);
    // One blocking sleep.
    static void Delayms_NoProcessMessages(quint32 ADelayTicks);
    // What is left of ATotalMillSeconds since AOldTickCount, with events
    // processed; returns at once when nothing or more than the total is left.
    static void Delayms_WithProcessMessages(quint32 ATotalMillSeconds, quint32 AOldTickCount);
    // A blocking sleep for what is left of AMilliseconds since AOldTickCount.
    static void Sleep_ByOldTickCount(int AMilliseconds, quint32 AOldTickCount);
    // The stopwatch start is one value for the whole process.
    static void TickCount_Begin();
    static void TickCount_Delay(quint32 ADelayTicks);
    // Shows the caption (completed by "：" unless it ends with " " or "=")
    // followed by the milliseconds since the stopwatch start.
    static void TickCount_ShowBox(const QString& ACaption, bool AReBegin);
    // Adds that line to the memo (when there is one).
    static void TickCount_MemoNewLine(QObject* AMemo, const QString& AHeader, bool AReBegin);

    // ===== message boxes, the desktop shell, file dialogs, special folders =====
    // (xWinMsgBox.cpp, xWinShell.cpp, xWinDialogs.cpp) All through Ui(), so
    // tests answer and see them. Flags and results are the classic ones
    // (MsgFlags in UiServices.h); 0 when no box could be shown.

    // --- message boxes ---
    // Over the window holding the keyboard focus; an empty caption shows the
    // application's title. The text is shown as it is.
    static int MsgBox(const QString& AText, const QString& ACaption, int Flags);
    // Over window H; the caption exactly as given, and every "#13#10" in the
    // text becomes a line break.
    static int MsgBox(HWND H, const QString& AText, const QString& ACaption, int Flags);
    static int MsgBox2(HWND AHandle, const QString& AText, const QString& ACaption, int AIconFlag);
    // Nothing shown and 0 unless AIsShow.
    static int MsgBoxIf2(
        bool AIsShow, HWND AHandle, const QString& AText, const QString& ACaption, int AIconFlag);
    static int MsgBoxWarning(const QString& AText, const QString& ACaption);
    static int MsgBoxStop(const QString& AText, const QString& ACaption);
    static int MsgBoxInt(int AInt, int Flags);
    // "Only one copy may run" with what the user can try, as a warning.
    static int MsgBox_IsRunning(HWND AHandle);
    // The text, then the exception text and the advice, each under its
    // heading after two empty lines when given. The caption as given.
    static int MsgExceptBox(const QString& AText, const QString& ACaption, const QString& AExceptString,
        const QString& AAdviceString, int Flags);
    static int MsgExceptBox(
        const QString& AText, const QString& ACaption, const QString& AExceptString, int Flags);

    // --- the desktop shell ---
    // Verbs "open" (also "", "edit", "explore") and "print"; other verbs fail.
    // The show command is not used. True when the desktop took the request.
    static bool Shell_Verb(const QString& AFilePath, const QString& AVerb, int AShowCommand);
    static bool Shell_OpenFile(const QString& AFilePath, int AShowCommand);
    static bool Shell_RunFile(const QString& AFilePath, int AShowCommand);
    static bool Shell_PrintFile(const QString& AFilePath, int AShowCommand);
    // True when the folder exists (whatever the desktop answers); a missing
    // folder is not handed to the desktop.
    static bool Shell_OpenFolder(const QString& sDir, int AShowCmd);
    // The folder or the nearest existing one above it; false when none exists.
    static bool Shell_OpenFolder_OrParent(const QString& sDir);
    static bool Shell_OpenHomePage(const QString& StrPageName);
    static bool Shell_OpenUrl_WithDefaultBrowser(const QString& url);
    static bool Shell_OpenMail(const QString& StrMailName);
    // There is no such browser here: the default browser opens it.
    static bool Shell_OpenUrl_WithIE(const QString& url);
    // The search engine's result page for the key (every UTF-8 byte %-encoded).
    static bool Shell_OpenUrl_Baidu(const QString& AKey);
    // The item shown selected in the file manager.
    static bool Shell_SelectFile(const QString& AFilePath);
    static bool Shell_SelectDir(const QString& ADirPath);
    // A missing item opens the folder part of its path, when that exists.
    static bool Shell_SelectFile_OrOpenParentDir(const QString& AFilePath);
    static bool Shell_SelectDir_OrOpenParentDir(const QString& ADirPath);
    // A missing file opens the nearest existing folder above it.
    static bool Shell_LocateFileForDirectory(const QString& AFilePath);
    // The desktop's printer settings; the security page does not exist here.
    static void OpenControlPanel_Printers();
    static void OpenControlPanel_SecurityAndMaintenance();

    // --- file and folder dialogs: the chosen path, "" when cancelled ---
    static QString ShowDialog_OpenFile(const QString& AFilePath);
    // One filter entry (a name without "(" gets the mask added), then "all
    // files" when IsAddAllFiles; starts in AFilePath's folder with its name.
    static QString ShowDialog_OpenFile(const QString& AFilePath, const QString& ATitle,
        const QString& AFilterText, const QString& AFilterExpress, bool IsAddAllFiles);
    static QString ShowDialog_OpenFile_csv(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_OpenFile_jpg(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_OpenFile_jpg_png(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_OpenFile_txt(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_OpenFile_xls(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_OpenFile_xls_csv(const QString& AFilePath, const QString& ATitle);
    // "All files"; an existing folder is the starting folder, otherwise the
    // path's folder with its last name proposed.
    static QString ShowDialog_SaveFile(const QString& AFilePath, const QString& ATitle);
    static QString ShowDialog_SelectDir(const QString& AOldDir);
    static QString ShowDialog_SelectDir_1(const QString& AOldDir); // titled "选择文件夹"
    static QString ShowDialog_SelectDir_2(const QString& AOldDir);
    static QString ShowDialog_SelectDir_3(const QString& AOldDir);

    // --- special folders: each ends with "/", "" when the desktop has none ---
    // Classic shell folder ids: 16 desktop, 6 favourites, 2 programs, 11
    // start menu, 7 start-up, 42 32-bit program files, 36 system root, 37
    // system folder ...
    static QString GetSpecialFolderDir(int folderid);
    static QString GetDesktopDir();
    static QString GetFavoritesDir();
    static QString GetProgramsDir();
    static QString GetStartmenuDir();
    static QString GetStartupDir();
    static QString GetSpecialDir_ProgramFiles_X86();
    static QString GetTempDir();
    static QString GetWindowsDir();
    static QString GetSystemDir();
    // The desktop's small icon for the file; null without one.
    static QIcon GetFileIcon_16x16(const QString& AFilePath);
    // ===== end of message boxes, shell, file dialogs, special folders =====
};
