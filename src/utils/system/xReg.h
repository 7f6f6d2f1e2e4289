#pragma once
// TxReg: the registry entries the program reads and writes about the machine
// and the user, in the registry store (TRegistry), plus their meaning on this
// desktop:
// - Run entries also write an autostart entry, "<name>.desktop": per user in
//   the user's configuration folder ($XDG_CONFIG_HOME/autostart), per machine
//   in the first system configuration folder ($XDG_CONFIG_DIRS, /etc/xdg by
//   default), which needs administrator rights like the machine's registry.
// - A file association also declares the file type ("application/x-<ext>",
//   a shared-mime-info package in the user's data folder), a desktop entry
//   "<ext>File.desktop" that opens it with the program, and makes that entry
//   the type's default ($XDG_CONFIG_HOME/mimeapps.list).
// - Everything else (time format, account control, services, class ids) is
//   stored only. The account-control switch is never turned off here.
// Every file is written to a temporary file and renamed over the target.
// Nothing throws.

#include "utils/system/Registry.h"

#include <QString>

class TxReg {
public:
    TxReg() = delete;

    // --- file association ---
    // Names are letters, digits, "_", "+" and "-"; others are refused (false).
    static bool AssoFile_CreateExtName(const QString& AExtNameNoDot);
    static bool AssoFile_CreateShellOpen(const QString& AExtNameNoDot, const QString& AExeFilePath);
    // One leading "." is removed first; false for an empty name.
    static bool AssoFile(const QString& AExtName, const QString& AExeFilePath);
    // The command line of the verb for a file type ("" when missing).
    static QString GetFileAssoPath(const QString& AExtFileName, const QString& AVerb);
    static QString GetClsidServerDllPath(const QString& sGuid);

    // --- time format (stored only) ---
    // "sTimeFormat" is exactly "H:mm:ss" or "HH:mm:ss".
    static bool WindowsTimeIs24Format();
    static void SetWindowsTimeFormat(bool AIs24Format);
    // "s1159" is "AM" or "上午" and "s2359" is "FM" or "下午" (A to Z in either case).
    static bool WindowsTimeIsAmFmOrChsAmFm();
    static void SetWindowsTimeAMFM(const QString& sAm, const QString& sFm);

    // --- user account control ---
    // True when the stored switch could be read; AEnable = (value is 1).
    static bool GetEnableUAC(bool& AEnable);
    // Never changed by the program: false.
    static bool SetEnableUAC(bool AEnable);

    // --- autorun entries ---
    // False when no program is named or an entry cannot be written.
    static bool HKCU_AutoRun_Add(const QString& ARunName, const QString& ACommandLine);
    static bool HKLM_AutoRun_Add(const QString& ARunName, const QString& ACommandLine);
    // The stored command line equals ACommandLine once every double quote is
    // removed from both, ignoring the case of A to Z, and the autostart entry exists.
    static bool HKCU_AutoRun_IsExist(const QString& ARunName, const QString& ACommandLine);
    static bool HKLM_AutoRun_IsExist(const QString& ARunName, const QString& ACommandLine);
    // True when neither the value nor the autostart entry is left.
    static bool HKCU_AutoRun_Delete(const QString& ARunName);
    static bool HKLM_AutoRun_Delete(const QString& ARunName);
    // The machine's Run entry; failures are reported as false.
    static bool AddAutoRun(const QString& KeyName, const QString& FileName);
    static bool DeleteAutoRun(const QString& KeyName);
    // The machine's RunServices value (stored only).
    static bool AddAutoRunServices(const QString& KeyName, const QString& FileName);
    static bool DeleteAutoRunServices(const QString& KeyName);

    // --- key names and general writes ---
    // Exact names only; any other text gives HKEY_CURRENT_USER.
    static HKEY StrToHKey(const QString& StrRootKey);
    // "" for anything but the five roots.
    static QString HKeyToStr(HKEY AHKey);
    // The root's name and "\" for HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and
    // HKEY_CLASSES_ROOT, nothing for others, then ARegPath.
    static QString GetRegDisplayPath(HKEY ARegKey, const QString& ARegPath);
    // Opens (creating) APath and writes the integer; false when it cannot.
    static bool WriteInteger(HKEY ARootKey, const QString& APath, const QString& AName, int AValue);
    // There is no registry editor to drive: false.
    static bool LocateRegeditPath(const QString& ARegPath, const QString& AValueName);
    static bool OpenDeviceMgr_LocateDeviceGroup(const QString& ADeviceGroupName);

    // --- where the desktop files go ---
    static QString UserAutostartFile(const QString& ARunName);
    static QString MachineAutostartFile(const QString& ARunName);
    static QString MimeTypeOfExt(const QString& AExtNameNoDot);
};
