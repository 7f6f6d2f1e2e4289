#pragma once
// Bill kinds: the fixed list of the sorts of bills the program designs and
// prints (resource "Bill_Names"), each with the per-workstation choices kept
// in the section "Bill_<id>" of the options file.

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// One account button of a bank or enterprise bill: the caption and the names
// of the bill fields the button fills with an account's values.
struct TBillAccountButtonConfig {
    int BillID = 0;
    int ButtonID = 0;
    QString NickName;
    QString AccountName;
    QString AccountNumber;
    QString BankName;
    QString Province;
    QString City;
    QString PhoneNumber;
    QString IDType;
    QString IDNumber;
    QString Nationality;
    QString Profession;
    QString PartyName; // "Me" or "Friend"

    bool IsActive() const { return !NickName.isEmpty() && !PartyName.isEmpty(); }
    // "BillAccount_Me_BMP" / "BillAccount_Friend_BMP" by the party; "" for neither.
    QString BmpResName() const;
    QString IconResName() const;
};

class TBill {
public:
    TBill(int ABillID, const QString& ABillName);

    int BillID = 0;
    QString BillName;
    QString EnabledModules;
    std::array<TBillAccountButtonConfig, 3> BillAccountButtonConfigs;
    bool IsNeedJpg = true;
    bool AllowSelectOrientation = false;

    // Options of this workstation.
    QString BestTemplateIDs;
    int LastTemplateID = 0;
    QString LastTemplateKey;
    QString LastPrinterName;
    QString Batch_LastImportExcelFilePath;
    int Batch_PrintCountOnce = 0;
    bool Batch_IngorePrinted = true;
    bool Batch_AsOneTask = false;

    // This kind's section of the options file alone.
    void LoadFromIni();
    void SaveToIni() const; // unchecked: a bill's last print choices, chosen again
    // This kind's section as SaveToIni writes it, into AIni.
    void WriteSectionTo(class TCustomIniFile& AIni) const;
    // The template the user chose for this kind, written at once: the next
    // start (after a crash too) prints with it, not with the one before.
    void ChooseTemplate(int ATemplateID);

    bool IsEnabledModule(const QString& AModule) const;
    bool IsEnabledModule_Address() const { return IsEnabledModule(QStringLiteral("Address")); }
    bool IsEnabledModule_Goods() const { return IsEnabledModule(QStringLiteral("Goods")); }
    bool IsEnabledModule_Account() const { return IsEnabledModule(QStringLiteral("Account")); }
    bool IsBestTemplateID(int ATemplateID) const;
    // ATemplateID among the favourites, each of them once (a list an older
    // program stored with one twice is folded); the rest keep their order.
    void AddBestTemplateID(int ATemplateID);
    // The first three cached templates of this kind, joined by ",".
    QString GetDefaultBestTemplateIDs_WhenFirstStartup() const;

    bool IsEwb1002() const { return BillID == 1002; }
    int FirstTemplateID() const;
    // The template this kind opens with (clears a retired LastTemplateID).
    int LastTemplateID_OrFirst();
    int ActiveAccountButtonCount() const;

    // The kind's review definition ("Bill_Review_nnnn"), read once.
    QString A__Definition_All() const;
    QString A__Definition_HotContext() const;
    QString A__Definition_TrackView() const;

    // The electronic-waybill side answers for kind 1002: whether an ID is one
    // of its cloud-print templates, and the first of them (0 when none).
    static std::function<bool(int)>& IsCloudTemplateID();
    static std::function<int()>& FirstCloudTemplateID();

private:
    friend class TBillNames;
    void AccessIni(class TCustomIniFile& AIni, bool AWrite);

    mutable QString FReviewDefinition;
    mutable bool FReviewRead = false;
};

class TBillNames {
public:
    TBillNames() = default;
    TBillNames(const TBillNames&) = delete;
    TBillNames& operator=(const TBillNames&) = delete;

    int Count() const { return int(FItems.size()); }
    TBill* Items(int AIndex) const;
    void Clear() { FItems.clear(); }

    // Fills the list from the resource "Bill_Names"; a faulty section is
    // reported with an error box and skipped.
    void LoadBillNamesFromRes();
    // The same from an ini text (the resource's content).
    void LoadBillNamesFromText(const QString& AIniText);
    void LoadOptionsFromIni_AllBills();
    void SaveOptionsToIni_AllBills() const; // unchecked: a bill's last print choices, chosen again

    TBill* Find_ByBillID(int ABillID) const;
    TBill* Find_EwbBill_1002() const { return Find_ByBillID(1002); }
    QString GetBillName_ByID(int ABillID) const;
    QString GetBestTemplateIDs(int ABillID) const;
    QString GetLastPrinterName(int ABillID) const;
    int GetLastTemplateID_ByBillID(int ABillID) const;
    int GetLastTemplateIDOrFirst_ByBillID(int ABillID) const;

private:
    std::vector<std::unique_ptr<TBill>> FItems;
};

class TBillUtils {
public:
    TBillUtils() = delete;
    // The field that holds the amount of a bank or enterprise bill; "" for others.
    static QString GetAmountFieldName(int ABillID);
};

class TBillNameUtils {
public:
    TBillNameUtils() = delete;
    // The comma list without retired template IDs.
    static QString RemoveDeadTemplates(const QString& AIDs);
};

// The process-wide list (registry place "BillNames").
TBillNames* BillNames();
TBillNames*& BillNamesSlot();
