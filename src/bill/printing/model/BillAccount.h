#pragma once
// Bank accounts of bank and enterprise bills (t_Bill_Account): the ten values
// of an account, the stored row, the remembered list and the parties.
//
// After each print the accounts of the bill are learnt: an account that
// matches a remembered one of the same party fills that one's empty fields
// and counts the print; a new one is added. A remembered value is never
// overwritten by a print.

#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

#include <array>

struct TBillAccountButtonConfig;
#include <memory>
#include <vector>

struct TAccountRecord {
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

    static constexpr int FieldCount = 10;
    // Width of each field's column in t_Bill_Account, and of the remark.
    static int FieldLength(int AIndex);
    static constexpr int RemarkLength = 500;
    // The bill's field names of a button's values, in the order above
    // (empty where the bill has none).
    static std::array<QString, FieldCount> FieldNamesOf(const TBillAccountButtonConfig& AConfig);
    // The fields in the order above.
    QString& Field(int AIndex);
    const QString& Field(int AIndex) const;

    void Clear() { *this = TAccountRecord(); }
    bool IsAllEmpty() const;
    bool IsSameWith(const TAccountRecord& AOther) const;
    void TrimAll();
    // Ten lines "账户名称：..." ... "职业：...", each ended by CR LF.
    QString ToString_WithHeader() const;
    QString ToString_NoHeader() const;
    void SetDemo_Me();
    void SetDemo_Friend();
};

using TAccountRecords = std::array<TAccountRecord, 3>;

enum class TAccountPartyType : int { ptZero = 0, ptMe = 1, ptFriend = 2, ptThird = 3 };

class TAccountRecordUtils {
public:
    TAccountRecordUtils() = delete;
    // Name, number and bank equal, ignoring case and surrounding blanks.
    static bool IsSameRecord_AccountInfo(const TAccountRecord& A, const TAccountRecord& B);
    static bool IsSameRecord_All(const TAccountRecord& A, const TAccountRecord& B);
    // Each field the old value when not empty, else the just-printed one.
    static TAccountRecord MergeRecords(const TAccountRecord& ROld, const TAccountRecord& RJustPrinted);
};

class TBillAccountUtils {
public:
    TBillAccountUtils() = delete;
    static bool IsValidParty(TAccountPartyType APartyT);
    // "Me", "Friend", "Third" (trimmed, any case); anything else ptZero.
    static TAccountPartyType PartyNameToT(const QString& APartyName);
    static QString GetBmpResName_ByT(TAccountPartyType APartyT);
};

class TBillAccount : public TEntity_BillAccount {
public:
    TAccountRecord AccountRecord() const;
    void SetAccountRecord(const TAccountRecord& ARecord);
    TAccountPartyType PartyT() const { return TAccountPartyType(PartyID); }
    void SetPartyT(TAccountPartyType APartyT) { PartyID = int(APartyT); }

    // Inside the caller's transaction.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update();
    [[nodiscard]] bool DB_Delete();
    // Empty key, or the key in one of the text fields (case ignored).
    bool IsMatchByKey(const QString& AKey) const;
};

class TBillAccountList {
public:
    explicit TBillAccountList(bool AOwnsObjects = true)
        : FOwnsObjects(AOwnsObjects)
    {
    }
    ~TBillAccountList();
    TBillAccountList(const TBillAccountList&) = delete;
    TBillAccountList& operator=(const TBillAccountList&) = delete;

    int Count() const { return int(FItems.size()); }
    TBillAccount* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
    void Add(TBillAccount* AAccount) { FItems.push_back(AAccount); }
    // Takes the account out of the list (freed when the list owns it).
    void Remove(TBillAccount* AAccount);
    void Clear();
    bool IsLoaded = false;

    bool LoadFromDB();
    bool TryLoadFromDB();

    TBillAccount* Find_ByAccountID(int AAccountID) const;
    // Matching looks only at accounts of the given party.
    TBillAccount* Find_ByAccountRecord_Exact(const TAccountRecord& ARecord, TAccountPartyType APartyT) const;
    // Every account of the party whose fields are equal or empty on either side.
    std::unique_ptr<TBillAccountList> PickList_ByAccountRecord(
        const TAccountRecord& ARecord, TAccountPartyType APartyT) const;
    // None without name, number and bank; the exact match; else the most
    // recently printed compatible account.
    TBillAccount* Find_ByAccountRecord_Fuzzy(const TAccountRecord& ARecord, TAccountPartyType APartyT) const;
    bool IsExistAccount(const TAccountRecord& ARecord, TAccountPartyType APartyT) const;
    std::unique_ptr<TBillAccountList> PickList_ByAccountNumber(
        const QString& AAccountNumber, TAccountPartyType APartyT) const;

    // Learns a printed account (inside the caller's transaction): an empty
    // record is not saved; a match is merged and counted; otherwise a new
    // account is added. The result is what the database answered.
    [[nodiscard]] bool SaveRecord(const TAccountRecord& ANewRecord, TAccountPartyType APartyT);

    // The editor's writes, each one transaction. AddAccount gives the new
    // key (0 when not stored; the list is unchanged then).
    [[nodiscard]] int AddAccount(
        const TAccountRecord& ARecord, const QString& ARemark, TAccountPartyType APartyT);
    [[nodiscard]] bool ModifyAccount(int AAccountID, const TAccountRecord& ARecord, const QString& ARemark);
    // Deletes the accounts and takes them out of the list; the number deleted.
    [[nodiscard]] int DeleteAccounts(const std::vector<int>& AAccountIDs);

    void Sort_ByPrintDateTime_Asc();
    void Sort_ByPrintDateTime_Desc();

private:
    bool FOwnsObjects = true;
    std::vector<TBillAccount*> FItems;
};

// The process-wide list (registry place "BillAccountList").
TBillAccountList* BillAccountList();
TBillAccountList*& BillAccountListSlot();
