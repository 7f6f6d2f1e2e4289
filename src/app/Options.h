#pragma once
// The workstation options: "Options_ParcelPrinter.ini" beside the program,
// one object per section. The main window loads them once at start and saves
// them once at exit; in between the program reads and changes the fields in
// memory. Keys that no section object handles (single-key writers, older
// versions) are left as they are in the file.

#include "app/BaseIniSection.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/IntegerList.h"
#include "utils/text/StringList.h"

#include <QString>

class TCustomIniFile;

// Stored by ordinal; keep the order.
enum TMutiplePackageMode : int { mmMasterMaster = 0, mmMasteChild = 1 };

// [BillControls]: no keys of its own through AccessIni. The template lock is
// one process-wide flag kept under "IsLocked"; the bill panels and the main
// window use the static operations, the section object only mirrors it.
class TOptions_BillControls : public TBaseIniSection {
public:
    static inline const QString SectionName = QStringLiteral("BillControls");

    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    bool IsLocked() const;
    void SetIsLocked(bool Value);

    // --- process-wide state and single-key access ---
    static bool GlobalIsLocked();
    static void SetGlobalIsLocked(bool Value);
    // The options file these operations use; while it is empty they read
    // nothing (empty text, flag unchanged) and write nothing.
    static QString OptionsIniFileName();
    static void SetOptionsIniFileName(const QString& AFileName);
    // "IsLocked" into the flag (the flag as default) / the flag into the key.
    static void LoadIsLockedFromIni();
    static void SaveIsLockedToIni(); // unchecked: a lock the user sets again with a click
    // rwRead: the key's text into AFontText (empty when absent); rwWrite: stores it.
    // A write that could not be stored gives false and, in ANotSaved, what to tell the user.
    static bool AccessIni_DefaultFont(
        TReadOrWrite AOperation, QString& AFontText, QString* ANotSaved = nullptr);
    static void AccessIni_BatchFont(TReadOrWrite AOperation, QString& AFontText);
};

// [Express]
class TOptions_Express : public TBaseIniSection {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    bool AutoPopupRecentExpressTrack = false;
    // Where the PDF printer writes its files; empty until the user picks one.
    QString PdfPrinterFolder;
};

// [Main]
class TOptions_Main : public TBaseIniSection {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    TDateTime InstallDateTime = 0; // first start here; now when the file has none
    TDateTime TerminatedDateTime = 0; // the last exit
    int LaunchCount = 0;
    int UsedMinutes = 0;
    int LastModuleID = 0;
    int LastLoginEmployeeID = 0;
    QString LastVersion; // the version that last wrote the file

    // The running program's version, written as LastVersion.
    static QString CurrentVersion();
};

// [JxcGeneral]
class TOptions_JxcGeneral : public TBaseIniSection {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString LastFrxPrinterName1;
    QString LastFrxPrinterName2;

    // Template 2 has its own printer; every other ID reads the first one.
    QString Get_LastFrxPrinterNames(int ATemplateID) const;
    // IDs above 2 are not remembered.
    void Set_LastFrxPrinterNames(int ATemplateID, const QString& Value);
};

// [LanMaster]. Also holds the LAN identities the rendezvous needs (keys
// "MasterID" and "WorkstationID", absent while 0).
class TOptions_LanMaster : public TBaseIniSection {
public:
    static constexpr int DefaultBusinessPort = 3060;

    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString NetworkAdapterName;
    int BusinessPort = 0;
    int MasterID = 0;
    int WorkstationID = 0;
    // The master's pairing code (made on its first server start, shown in
    // its status window); on a client the code the user entered for it.
    QString PairingCode;
    // The master's pairing key, handed to a workstation that showed the
    // code; on a client the key the master handed it.
    QString PairingKey;

    // BusinessPort when above 0, else 3060.
    int GetRealBusinessPort() const;
    // Why the BusinessPort of the file is no port (above 65535, below 0),
    // naming it; empty when it is one or unset.
    QString BusinessPortError() const;
    // "_<master ID>" (or "_<port>" without one) on a LAN master with a port of
    // its own; empty otherwise.
    QString GetBackupDescSuffix() const;
};

// Electronic-waybill template IDs that print a logo; no repeats, stored as
// an ascending comma list.
class TNeedLogoTemplates {
public:
    void Add(int ATemplateID);
    void Delete(int ATemplateID);
    bool IsNeedLogo(int ATemplateID) const;
    void Clear() { FList.Clear(); }
    int Count() const { return FList.Count(); }
    const TIntegerList& List() const { return FList; }

    // "12,5,x,,-3" keeps 12 and 5: pieces that are no positive integer are dropped.
    void SetText(const QString& AText);
    // Sorts the list ascending, then "5,12".
    QString GetText();

private:
    TIntegerList FList;
};

// [Ewb]
class TOptions_Ewb : public TBaseIniSection {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    int MutiplePackagePrintMode = 0;
    bool CopyEwbNoAfterPrint = true;

    TMutiplePackageMode MutiplePackagePrintModeT() const;
    void SetMutiplePackagePrintModeT(TMutiplePackageMode Value);

    TNeedLogoTemplates& NeedLogoTemplates() { return FNeedLogoTemplates; }
    const TNeedLogoTemplates& NeedLogoTemplates() const { return FNeedLogoTemplates; }

private:
    TNeedLogoTemplates FNeedLogoTemplates;
};

// [EwbPrinters]: "<template ID>=<printer name>" lines. Writing rewrites the
// whole section and drops lines without a printer.
class TOptions_EwbPrinters : public TBaseIniSection {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    void AddPrinterName(int ATemplateID, const QString& APrinterName);
    QString GetPrinterName_ByTemplateID(int ATemplateID) const;

    TStringList& List() { return FList; }

private:
    TStringList FList;
};

class TOptions : public TBaseIniOptions {
public:
    TOptions();
    ~TOptions() override;

    // The options object has no keys of its own.
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    // "<program folder>/Options_ParcelPrinter.ini".
    static QString GetIniFileFullPath();

    // A missing file reads as empty: every field takes its default.
    void LoadFromIni();
    void LoadFromIni(const QString& AFileName);
    // Creates the file when missing; false when it could not be written.
    [[nodiscard]] bool SaveToIni();
    [[nodiscard]] bool SaveToIni(const QString& AFileName);
    // SaveToIni whose failure is not silent: the reason goes to the daily
    // log every time, and the user is told the first time for this object (one run).
    bool SaveToIniOrReport(); // unchecked: tells the user itself, once
    // Why the last save failed; empty after a successful one.
    QString LastSaveError() const { return FLastSaveError; }

    // In this order (the order of every read and write pass).
    TOptions_BillControls& BillControls;
    TOptions_Express& Express;
    TOptions_Main& Main;
    TOptions_JxcGeneral& JxcGeneral;
    TOptions_LanMaster& LanMaster;
    TOptions_Ewb& Ewb;
    TOptions_EwbPrinters& EwbPrinters;

private:
    QString FLastSaveError;
    bool FSaveFailureTold = false;
};

// The process-wide options (null outside the program's run); OptionsSlot()
// is the global itself, for the object registry and for tests.
TOptions* Options();
TOptions*& OptionsSlot();
