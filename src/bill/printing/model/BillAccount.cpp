/*
 * Keeps bank account records in memory and in the table t_Bill_Account, and finds, merges, sorts
 * and deletes them. TAccountRecord is the plain ten-field value that callers pass in; TBillAccount
 * wraps those fields with party, remark and print data and writes its own row; TBillAccountList
 * holds the loaded accounts. Changes go to the database first and reach the list only when that
 * succeeded, so a failed write leaves memory as it was. Searches look only at loaded accounts, so
 * LoadFromDB or TryLoadFromDB has to come before them.
 */
#include "bill/printing/model/BillAccount.h"

#include "app/App.h"
#include "bill/model/BillNames.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/system/zRtti.h"

#include <QVariant>

#include <algorithm>
#include <exception>

namespace billaccount_detail {

const QString kTable = QStringLiteral("t_Bill_Account");
const QString kKey = QStringLiteral("AccountID");

bool SameTrim(const QString& A, const QString& B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// The application's clock is preferred, so print times follow it; dtv::Now serves only while no
// TApp exists.
TDateTime Now()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

// Null until a caller assigns a list through BillAccountListSlot, so users of BillAccountList must
// expect null.
TBillAccountList* g_list = nullptr;

} // namespace billaccount_detail

namespace bad = billaccount_detail;

// --- TAccountRecord ---

QString& TAccountRecord::Field(int AIndex)
{
    // The cast is sound because this overload runs only on a non-const record; it keeps the index
    // table in one place.
    return const_cast<QString&>(static_cast<const TAccountRecord*>(this)->Field(AIndex));
}

// The index order 0 to 9 is shared with FieldLength, FieldNamesOf, the captions and the braced
// initialisers; change one and all must follow. Any index outside 0 to 8 lands on Profession, so
// loops must stop at FieldCount.
const QString& TAccountRecord::Field(int AIndex) const
{
    switch (AIndex) {
    case 0:
        return AccountName;
    case 1:
        return AccountNumber;
    case 2:
        return BankName;
    case 3:
        return Province;
    case 4:
        return City;
    case 5:
        return PhoneNumber;
    case 6:
        return IDType;
    case 7:
        return IDNumber;
    case 8:
        return Nationality;
    default:
        return Profession;
    }
}

// Tests the text as it stands: a field holding only spaces counts as filled unless TrimAll has
// run.
bool TAccountRecord::IsAllEmpty() const
{
    for (int i = 0; i < FieldCount; ++i)
        if (!Field(i).isEmpty())
            return false;
    return true;
}

// Compares name, number and bank only; two records that differ in City or PhoneNumber are still
// the same here. IsSameRecord_All is the strict test.
bool TAccountRecord::IsSameWith(const TAccountRecord& AOther) const
{
    return TAccountRecordUtils::IsSameRecord_AccountInfo(*this, AOther);
}

void TAccountRecord::TrimAll()
{
    for (int i = 0; i < FieldCount; ++i)
        Field(i) = Field(i).trimmed();
}

// Longest text allowed per field, by the index order of Field: index 1, the account number, gives
// 50. An index out of range gives 0.
int TAccountRecord::FieldLength(int AIndex)
{
    static constexpr int lengths[FieldCount] = {200, 50, 200, 30, 30, 30, 30, 30, 30, 30};
    return AIndex >= 0 && AIndex < FieldCount ? lengths[AIndex] : 0;
}

std::array<QString, TAccountRecord::FieldCount> TAccountRecord::FieldNamesOf(
    const TBillAccountButtonConfig& C)
{
    return {C.AccountName, C.AccountNumber, C.BankName, C.Province, C.City, C.PhoneNumber, C.IDType,
        C.IDNumber, C.Nationality, C.Profession};
}

QString TAccountRecord::ToString_WithHeader() const
{
    static const char* const captions[FieldCount] = {"账户名称：", "账号卡号：", "银行名称：", "省份：",
        "城市：", "电话号码：", "身份证件类型：", "身份证件号码：", "国籍：", "职业："};
    QString r;
    for (int i = 0; i < FieldCount; ++i)
        r += QString::fromUtf8(captions[i]) + Field(i) + QStringLiteral("\r\n");
    return r;
}

// Empty fields still get their line break, so a field's line position is fixed: the bank name,
// index 2, is the third line.
QString TAccountRecord::ToString_NoHeader() const
{
    QString r;
    for (int i = 0; i < FieldCount; ++i)
        r += Field(i) + QStringLiteral("\r\n");
    return r;
}

void TAccountRecord::SetDemo_Me()
{
    *this = {QStringLiteral("杭州ABC软件有限公司"), QStringLiteral("623xxxxxxxxxxxxxxx8888"),
        QStringLiteral("杭州银行"), QStringLiteral("浙江"), QStringLiteral("杭州"),
        QStringLiteral("0571-8888xxxx"), QStringLiteral("居民身份证"), QStringLiteral("330xxxxxxxxxx8888"),
        QStringLiteral("中国"), QStringLiteral("无")};
}

void TAccountRecord::SetDemo_Friend()
{
    *this = {QStringLiteral("深圳XYZ电子有限公司"), QStringLiteral("623xxxxxxxxxxxxxxx9999"),
        QStringLiteral("深圳银行"), QStringLiteral("广东"), QStringLiteral("深圳"),
        QStringLiteral("0755-9999xxxx"), QStringLiteral("居民身份证"), QStringLiteral("440xxxxxxxxxx9999"),
        QStringLiteral("中国"), QStringLiteral("无")};
}

// --- TAccountRecordUtils ---

bool TAccountRecordUtils::IsSameRecord_AccountInfo(const TAccountRecord& A, const TAccountRecord& B)
{
    return bad::SameTrim(A.AccountName, B.AccountName) && bad::SameTrim(A.AccountNumber, B.AccountNumber)
        && bad::SameTrim(A.BankName, B.BankName);
}

bool TAccountRecordUtils::IsSameRecord_All(const TAccountRecord& A, const TAccountRecord& B)
{
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        if (!bad::SameTrim(A.Field(i), B.Field(i)))
            return false;
    return true;
}

// The old value wins and the new record only fills gaps: old City "杭州" with an empty phone, merged
// with City "深圳" and phone "123", gives "杭州" and "123".
TAccountRecord TAccountRecordUtils::MergeRecords(
    const TAccountRecord& ROld, const TAccountRecord& RJustPrinted)
{
    TAccountRecord r;
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        r.Field(i) = ROld.Field(i).isEmpty() ? RJustPrinted.Field(i) : ROld.Field(i);
    return r;
}

// --- TBillAccountUtils ---

bool TBillAccountUtils::IsValidParty(TAccountPartyType APartyT)
{
    return APartyT == TAccountPartyType::ptMe || APartyT == TAccountPartyType::ptFriend
        || APartyT == TAccountPartyType::ptThird;
}

// Spaces around the name and letter case are ignored, so " friend " gives ptFriend. Unknown or
// empty text gives ptZero, which IsValidParty doesn't list.
TAccountPartyType TBillAccountUtils::PartyNameToT(const QString& APartyName)
{
    const QString name = APartyName.trimmed();
    if (name.compare(QLatin1String("Third"), Qt::CaseInsensitive) == 0)
        return TAccountPartyType::ptThird;
    if (name.compare(QLatin1String("Friend"), Qt::CaseInsensitive) == 0)
        return TAccountPartyType::ptFriend;
    if (name.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0)
        return TAccountPartyType::ptMe;
    return TAccountPartyType::ptZero;
}

QString TBillAccountUtils::GetBmpResName_ByT(TAccountPartyType APartyT)
{
    switch (APartyT) {
    case TAccountPartyType::ptMe:
        return QStringLiteral("BillAccount_Me_BMP");
    case TAccountPartyType::ptFriend:
        return QStringLiteral("BillAccount_Friend_BMP");
    // A third party has no picture, so callers get an empty name for it.
    default:
        return QString();
    }
}

// --- TBillAccount ---

TAccountRecord TBillAccount::AccountRecord() const
{
    // The braces fill the members by position, so this order must match their declaration in
    // TAccountRecord.
    TAccountRecord r {AccountName, AccountNumber, BankName, Province, City, PhoneNumber, IDType, IDNumber,
        Nationality, Profession};
    r.TrimAll();
    return r;
}

// Works on a trimmed copy, leaving the caller's record alone. Remark, party and print data are not
// touched.
void TBillAccount::SetAccountRecord(const TAccountRecord& ARecord)
{
    TAccountRecord r = ARecord;
    r.TrimAll();
    AccountName = r.AccountName;
    AccountNumber = r.AccountNumber;
    BankName = r.BankName;
    Province = r.Province;
    City = r.City;
    PhoneNumber = r.PhoneNumber;
    IDType = r.IDType;
    IDNumber = r.IDNumber;
    Nationality = r.Nationality;
    Profession = r.Profession;
}

bool TBillAccount::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // The key is left out of the parameters because the insert itself yields the new id, which is
    // stored in AccountID only when it is positive.
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_BillAccount&>(*this)), QStringLiteral("all,-AccountID"));
    const int id = TAnyDBKeys::DoInsert_ReturnNewNextID(db, bad::kTable, bad::kKey, QString(), 1);
    if (id > 0)
        AccountID = id;
    return id > 0;
}

bool TBillAccount::DB_Update()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_BillAccount&>(*this)), QStringLiteral("all,-AccountID"));
    return db.DoUpdate(bad::kTable, bad::kKey, AccountID);
}

bool TBillAccount::DB_Delete()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(bad::kTable, bad::kKey, AccountID);
}

// Finds the key anywhere inside a field, ignoring case; the remark is searched too. An empty key
// matches, so a cleared search box shows the full list.
bool TBillAccount::IsMatchByKey(const QString& AKey) const
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return true;
    for (const QString* s : {&AccountName, &AccountNumber, &BankName, &Province, &City, &IDType, &IDNumber,
             &PhoneNumber, &Nationality, &Profession, &Remark})
        if (s->contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

// --- TBillAccountList ---

TBillAccountList::~TBillAccountList()
{
    Clear();
}

void TBillAccountList::Clear()
{
    if (FOwnsObjects)
        for (TBillAccount* a : FItems)
            delete a;
    FItems.clear();
}

// In an owning list the account is deleted as well, so the caller's pointer is dead afterwards. An
// account that isn't in the list is left alone.
void TBillAccountList::Remove(TBillAccount* AAccount)
{
    const auto it = std::find(FItems.begin(), FItems.end(), AAccount);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    if (FOwnsObjects)
        delete AAccount;
}

bool TBillAccountList::LoadFromDB()
{
    // Reloading an owning list deletes its accounts, so pointers and pick lists taken earlier must
    // not be used after this.
    Clear();
    IsLoaded = true;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    const auto ds
        = db.DoSelect_DataSet(QStringLiteral("Select * From t_Bill_Account Order By AccountID ASC"));
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto* a = new TBillAccount;
        try {
            a->ReadFromDataSet(*ds);
        } catch (const std::exception&) {
            // A row that reads badly still counts with what was read.
        }
        Add(a);
    }
    return true;
}

bool TBillAccountList::TryLoadFromDB()
{
    return IsLoaded || LoadFromDB();
}

TBillAccount* TBillAccountList::Find_ByAccountID(int AAccountID) const
{
    if (AAccountID <= 0)
        return nullptr;
    for (TBillAccount* a : FItems)
        if (a->AccountID == AAccountID)
            return a;
    return nullptr;
}

TBillAccount* TBillAccountList::Find_ByAccountRecord_Exact(
    const TAccountRecord& ARecord, TAccountPartyType APartyT) const
{
    for (TBillAccount* a : FItems)
        if (a->PartyT() == APartyT && TAccountRecordUtils::IsSameRecord_All(a->AccountRecord(), ARecord))
            return a;
    return nullptr;
}

// Picks accounts that don't contradict the record: a field blank on either side fits, two filled
// ones must be equal apart from case. A stored account without a number thus fits a record with
// number "123". The result doesn't own its accounts and is good only as long as this list keeps
// them.
std::unique_ptr<TBillAccountList> TBillAccountList::PickList_ByAccountRecord(
    const TAccountRecord& ARecord, TAccountPartyType APartyT) const
{
    auto r = std::make_unique<TBillAccountList>(false);
    for (TBillAccount* a : FItems) {
        if (a->PartyT() != APartyT)
            continue;
        const TAccountRecord mine = a->AccountRecord();
        bool compatible = true;
        for (int i = 0; i < TAccountRecord::FieldCount && compatible; ++i) {
            const QString x = mine.Field(i);
            const QString y = ARecord.Field(i).trimmed();
            compatible = x.isEmpty() || y.isEmpty() || x.compare(y, Qt::CaseInsensitive) == 0;
        }
        if (compatible)
            r->Add(a);
    }
    return r;
}

TBillAccount* TBillAccountList::Find_ByAccountRecord_Fuzzy(
    const TAccountRecord& ARecord, TAccountPartyType APartyT) const
{
    // Without name, number and bank there is too little to identify an account: a record with just
    // a City would fit any account that has that City or none.
    if (ARecord.AccountName.trimmed().isEmpty() && ARecord.AccountNumber.trimmed().isEmpty()
        && ARecord.BankName.trimmed().isEmpty())
        return nullptr;
    // A full match goes first; otherwise a more recently printed account that merely fits could be
    // chosen over it.
    if (TBillAccount* exact = Find_ByAccountRecord_Exact(ARecord, APartyT))
        return exact;
    auto picks = PickList_ByAccountRecord(ARecord, APartyT);
    picks->Sort_ByPrintDateTime_Desc();
    return picks->Count() > 0 ? picks->Items(0) : nullptr;
}

bool TBillAccountList::IsExistAccount(const TAccountRecord& ARecord, TAccountPartyType APartyT) const
{
    return Find_ByAccountRecord_Fuzzy(ARecord, APartyT) != nullptr;
}

std::unique_ptr<TBillAccountList> TBillAccountList::PickList_ByAccountNumber(
    const QString& AAccountNumber, TAccountPartyType APartyT) const
{
    auto r = std::make_unique<TBillAccountList>(false);
    const QString number = AAccountNumber.trimmed();
    // A blank number gives an empty list, not the accounts that lack a number.
    if (number.isEmpty())
        return r;
    for (TBillAccount* a : FItems)
        if (a->PartyT() == APartyT && a->AccountNumber.trimmed().compare(number, Qt::CaseInsensitive) == 0)
            r->Add(a);
    return r;
}

bool TBillAccountList::SaveRecord(const TAccountRecord& ANewRecord, TAccountPartyType APartyT)
{
    if (ANewRecord.IsAllEmpty())
        return false;
    if (TBillAccount* found = Find_ByAccountRecord_Fuzzy(ANewRecord, APartyT)) {
        // The changes are made on a copy and written first; the assignment after a good update
        // keeps the object's address, so pointers to it stay valid.
        TBillAccount changed = *found;
        changed.SetAccountRecord(TAccountRecordUtils::MergeRecords(found->AccountRecord(), ANewRecord));
        changed.PrintedCount += 1;
        changed.LastPrintedDateTime = bad::Now();
        if (!changed.DB_Update())
            return false;
        *found = changed;
        return true;
    }
    auto a = std::make_unique<TBillAccount>();
    a->SetAccountRecord(ANewRecord);
    a->SetPartyT(APartyT);
    a->PrintedCount = 0;
    a->LastPrintedDateTime = bad::Now();
    if (!a->DB_Insert())
        return false;
    // A list that doesn't own its objects won't take the new one: the row stays in the table and
    // the object is freed on return.
    if (FOwnsObjects)
        Add(a.release());
    return true;
}

int TBillAccountList::AddAccount(
    const TAccountRecord& ARecord, const QString& ARemark, TAccountPartyType APartyT)
{
    auto a = std::make_unique<TBillAccount>();
    a->SetAccountRecord(ARecord);
    a->Remark = ARemark;
    a->SetPartyT(APartyT);
    if (!TAnyDBTransaction::Run(AnyDB(), [&] { return a->DB_Insert(); }))
        return 0;
    // The id is read before release(), which leaves the pointer null.
    const int id = a->AccountID;
    if (FOwnsObjects)
        Add(a.release());
    return id;
}

bool TBillAccountList::ModifyAccount(int AAccountID, const TAccountRecord& ARecord, const QString& ARemark)
{
    TBillAccount* found = Find_ByAccountID(AAccountID);
    if (!found)
        return false;
    TBillAccount changed = *found;
    // Unlike SaveRecord, this replaces the fields outright, so a blank in the new record clears
    // the stored text.
    changed.SetAccountRecord(ARecord);
    changed.Remark = ARemark;
    if (!TAnyDBTransaction::Run(AnyDB(), [&] { return changed.DB_Update(); }))
        return false;
    *found = changed;
    return true;
}

// Ids not in the list are skipped: {3, 99} with only 3 loaded returns 1. The rows go in one
// transaction, and the accounts leave memory only after it succeeded; otherwise the list stays
// whole and the result is 0.
int TBillAccountList::DeleteAccounts(const std::vector<int>& AAccountIDs)
{
    std::vector<TBillAccount*> gone;
    for (int id : AAccountIDs)
        if (TBillAccount* a = Find_ByAccountID(id))
            gone.push_back(a);
    if (!TAnyDBTransaction::Run(AnyDB(), [&] {
            for (TBillAccount* a : gone)
                if (!a->DB_Delete())
                    return false;
            return true;
        }))
        return 0;
    for (TBillAccount* a : gone)
        Remove(a);
    return int(gone.size());
}

void TBillAccountList::Sort_ByPrintDateTime_Asc()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const TBillAccount* A, const TBillAccount* B) {
        return A->LastPrintedDateTime < B->LastPrintedDateTime;
    });
}

void TBillAccountList::Sort_ByPrintDateTime_Desc()
{
    // Reversing a stable ascending sort also reverses ties: of two accounts with the same print
    // time, the one later in the list comes first.
    Sort_ByPrintDateTime_Asc();
    std::reverse(FItems.begin(), FItems.end());
}

TBillAccountList* BillAccountList()
{
    return bad::g_list;
}

// Hands out the pointer itself so that a caller can install or reset the shared list. Assigning
// doesn't delete the list that was there; its lifetime is the caller's matter.
TBillAccountList*& BillAccountListSlot()
{
    return bad::g_list;
}
