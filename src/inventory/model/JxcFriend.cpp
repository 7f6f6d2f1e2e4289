/*
 * Holds customers and suppliers as TJxcFriend rows of one table, told apart by FriendKind, and
 * keeps them in a cached list reached through JxcFriendList(). That call may read the table on
 * first use; lookups, picks and sorts then work on memory, with FIndex mapping a FriendID to its
 * position. Writes go to the database by key and leave the cache alone, so a caller follows them
 * with AttachNewFriend, ReloadOne or Remove_ByFriendID; MsgBox_DeleteFriend does both sides
 * itself. Picked lists only borrow the friends of the list they came from, so they must not be
 * used after that list has freed them.
 */
#include "inventory/model/JxcFriend.h"

#include "app/App.h"
#include "app/AppSingletons.h"
#include "app/BusinessLog.h"
#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/RelatedRecord.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/UiServices.h"
#include "utils/text/IntegerList.h"
#include "utils/text/xAddress.h"
#include "utils/text/xCompare.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace jxcfriend_detail {

const QString FriendTable = QStringLiteral("t_Jxc_Friend");
const QString FriendKey = QStringLiteral("FriendID");
// Every table that holds a FriendID: a new key stays above all of them.
const QString FriendKeyTables = QStringLiteral("t_Jxc_Friend_Talk t_Jxc_Quotation t_Jxc_Sales "
                                               "t_Jxc_Sales_Invoice t_Jxc_Purchase t_Jxc_Stock_Out "
                                               "t_Jxc_Account_Change");

// Two blank strings count as equal, so a search by several fields also matches friends that have
// the same fields empty.
bool SameTrimmed(const QString& A, const QString& B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// Empty parts are left out together with their separator: "A", "" and "B" give "A，B". A part made
// of blanks is not empty and stays.
QString JoinNonEmpty(const QStringList& AParts, const QString& ASep)
{
    QStringList out;
    for (const QString& p : AParts)
        if (!p.isEmpty())
            out << p;
    return out.join(ASep);
}

// An empty part is contained in every text, so callers must rule out an empty search word first.
bool ContainsCI(const QString& AText, const QString& APart)
{
    return AText.contains(APart, Qt::CaseInsensitive);
}

} // namespace jxcfriend_detail

using namespace jxcfriend_detail;

// Cuts a free-text phone field into single numbers. Every separator is first turned into a comma,
// so "138，139 140?" becomes "138,139,140?" and gives 138, 139 and 140. A space also separates: a
// number typed in groups comes out as several short parts. Repeated numbers are kept.
QStringList JxcFriendPhoneParts(const QString& APhoneNumbers)
{
    QString s = APhoneNumbers.trimmed();
    for (const QString& sep :
        {QStringLiteral("，"), QStringLiteral("、"), QStringLiteral(" "), QStringLiteral("　")})
        s.replace(sep, QStringLiteral(","));
    QStringList parts;
    for (QString p : s.split(QLatin1Char(','))) {
        // Question marks go before the empty check, so a part made only of them is dropped.
        p.remove(QLatin1Char('?'));
        p = p.trimmed();
        if (!p.isEmpty())
            parts << p;
    }
    return parts;
}

// --- TJxcFriend ---

QString TJxcFriend::FriendIDString() const
{
    return TJxcFriendUtils::MakeFriendIDString(FriendID, FriendKind);
}

QString TJxcFriend::FriendIDAndName() const
{
    // Key 0 means no friend is chosen, which gives an empty text and not a number with an empty
    // name.
    if (FriendID == 0)
        return QString();
    // The two-argument form of arg fills both places in one pass, so a name that itself contains
    // "%1" is left as typed.
    return QStringLiteral("%1,%2").arg(FriendIDString(), FriendName);
}

QString TJxcFriend::FriendNameAndContactName() const
{
    return JoinNonEmpty({FriendName, ContactName}, QStringLiteral("，"));
}

QString TJxcFriend::ToFriendText_Default() const
{
    return JoinNonEmpty({FriendName, Address, ContactName, PhoneNumbers}, QStringLiteral("，"));
}

QString TJxcFriend::ToFriendReferenceString_50() const
{
    return TJxcFriendUtils::MakeFriendReferenceString(FriendID, FriendName);
}

bool TJxcFriend::IsMatchByKey(const QString& AKey) const
{
    // An empty key matches every friend, so a search with nothing typed shows the whole kind.
    if (AKey.isEmpty())
        return true;
    return ContainsCI(FriendName, AKey) || ContainsCI(Address, AKey) || ContainsCI(ContactName, AKey)
        || ContainsCI(PhoneNumbers, AKey) || ContainsCI(Remark, AKey);
}

bool TJxcFriend::DB_Insert()
{
    // The key is made during the insert: FriendID is set to 0 first and filled through the member
    // pointer. Any key the object had before is lost, also when the insert fails; Store sets it
    // back to 0 in that case.
    static const TJxcKeySource own {"t_Jxc_Friend", "FriendID", ""};
    FriendID = 0;
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_Friend>(*this, &TEntity_Jxc_Friend::FriendID, own) > 0;
}

bool TJxcFriend::DB_Delete()
{
    // The row counts as deleted only if the call succeeded and the connection reports no failed
    // execution. There is no commit here; MsgBox_DeleteFriend commits or rolls back afterwards.
    return TJxcTable::DeleteByKey(FriendTable, FriendKey, FriendID) && !AnyDB().LastExecutionFailed();
}

bool TJxcFriend::DB_Reload()
{
    return LoadFromDB_ByFriendID(FriendID);
}

bool TJxcFriend::LoadFromDB_ByFriendID(int AFriendID)
{
    return TJxcTable::LoadRow(*this, FriendTable, FriendKey, AFriendID);
}

bool TJxcFriend::DB_Update_UpdateDateTime()
{
    // TVarDateTime marks the value as a date and time inside the QVariant, so it is not passed on
    // as a plain number.
    return TJxcTable::UpdateColumn(FriendTable, FriendKey, FriendID, QStringLiteral("UpdateDateTime"),
        QVariant::fromValue(TVarDateTime(UpdateDateTime)));
}

bool TJxcFriend::DB_UpdateGroupID()
{
    return TJxcTable::UpdateColumn(FriendTable, FriendKey, FriendID, QStringLiteral("GroupID"), GroupID);
}

bool TJxcFriend::DB_UpdatePhoneNumbers()
{
    TAnyDB& db = AnyDB();
    // The connection object is shared and collects parameters, so what an earlier statement left
    // must go before the two columns are added. Both are written by one update, which keeps
    // PhoneCodes in step with PhoneNumbers.
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("PhoneNumbers"), PhoneNumbers);
    db.AddInParam(QStringLiteral("PhoneCodes"), PhoneCodes);
    return db.DoUpdate(FriendTable, FriendKey, FriendID);
}

// --- TJxcFriendList ---

TJxcFriendList::TJxcFriendList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects)
{
}

TJxcFriendList::~TJxcFriendList()
{
    Clear();
}

// Rebuilds the map from key to position, and is needed after anything that moves items. Going
// backwards lets the first of several equal keys win, because a later insert replaces the earlier
// one: keys 5, 7, 5 end with 5 at position 0.
void TJxcFriendList::Reindex()
{
    FIndex.clear();
    FIndex.reserve(FItems.size());
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        FIndex.insert(FItems[i]->FriendID, i);
}

// Appends without a full Reindex. For a repeated key the index goes on pointing to the first
// friend, the same rule as in Reindex. In an owning list the friend belongs to the list from here
// on.
void TJxcFriendList::Add(TJxcFriend* AFriend)
{
    if (!AFriend)
        return;
    FItems.append(AFriend);
    if (!FIndex.contains(AFriend->FriendID))
        FIndex.insert(AFriend->FriendID, int(FItems.size()) - 1);
}

void TJxcFriendList::Remove(TJxcFriend* AFriend)
{
    // Looks for the object itself, not for its key, so a friend that is not in this list is
    // neither removed nor deleted.
    const qsizetype i = FItems.indexOf(AFriend);
    if (i < 0)
        return;
    FItems.removeAt(i);
    if (FOwnsObjects)
        delete AFriend;
    // Every friend behind the removed one has moved up a place, so the stored positions are out of
    // date until this runs.
    Reindex();
}

void TJxcFriendList::Clear()
{
    // A borrowing list forgets its friends without deleting them; an owning list frees them, and
    // pointers handed out earlier end here.
    if (FOwnsObjects)
        qDeleteAll(FItems);
    FItems.clear();
    FIndex.clear();
}

void TJxcFriendList::EnsureLoaded()
{
    if (!FLoadOnFirstUse)
        return;
    TAppSingletons::NoticeLoad(QStringLiteral("正在读取客户和供应商资料，请稍候……"));
    LoadFromDB_All();
    TAppSingletons::NoticeLoad(QString());
}

bool TJxcFriendList::LoadFromDB_All()
{
    // Cleared before any work, so a JxcFriendList() call made while reading does not start a
    // second load. It also stays cleared after a failed load: another attempt needs a direct call
    // of LoadFromDB_All.
    FLoadOnFirstUse = false;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    // Rows straight into the friends; the list changes only after the
    // whole select was read.
    std::vector<std::unique_ptr<TJxcFriend>> read;
    const bool ok = db.DoSelect_EachRow(
        QStringLiteral("select * from t_Jxc_Friend order by FriendID"), [&read](const TDataSet& ARow) {
            read.push_back(std::make_unique<TJxcFriend>());
            read.back()->ReadFromDataSet(ARow);
        });
    // After a failed select the old list is still complete, and the friends read so far are freed
    // with the vector.
    if (!ok)
        return false;
    Clear();
    FItems.reserve(qsizetype(read.size()));
    // Ownership passes from the unique_ptr to the list one by one; the reserve above has already
    // made the room.
    for (std::unique_ptr<TJxcFriend>& f : read)
        FItems.append(f.release());
    Reindex();
    return true;
}

void TJxcFriendList::AttachNewFriend(int AFriendID)
{
    if (AFriendID <= 0)
        return;
    // A friend already in the list is read again into the same object, so pointers to it stay
    // valid and no second entry appears.
    if (TJxcFriend* f = Find_ByFriendID(AFriendID)) {
        f->DB_Reload();
        return;
    }
    auto f = std::make_unique<TJxcFriend>();
    // DB_Reload reads by the object's own key, so the key is set first. The friend joins the list
    // only if its row was found; otherwise the unique_ptr frees it.
    f->FriendID = AFriendID;
    if (f->DB_Reload())
        Add(f.release());
}

// Refreshes the cached object in place, so the list order and existing pointers stay. False means
// the key is not in the list or the row could not be read.
bool TJxcFriendList::ReloadOne(int AFriendID)
{
    TJxcFriend* f = Find_ByFriendID(AFriendID);
    return f && f->DB_Reload();
}

bool TJxcFriendList::Remove_ByFriendID(int AFriendID)
{
    TJxcFriend* f = Find_ByFriendID(AFriendID);
    if (!f)
        return false;
    Remove(f);
    return true;
}

TJxcFriend* TJxcFriendList::Find_ByFriendID(int AFriendID) const
{
    if (AFriendID <= 0)
        return nullptr;
    const auto it = FIndex.constFind(AFriendID);
    // The index entry is checked against the friend at that position. If a FriendID was changed
    // after indexing, the result is nullptr rather than a different friend.
    if (it != FIndex.constEnd() && it.value() < Count() && FItems[it.value()]->FriendID == AFriendID)
        return FItems[it.value()];
    return nullptr;
}

TJxcFriend* TJxcFriendList::Find_ByFriendName(const QString& AFriendName, int AFriendKind) const
{
    // Names need not be unique: the first match in the present order of the list is returned, so
    // sorting can change the answer.
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind && SameTrimmed(f->FriendName, AFriendName))
            return f;
    return nullptr;
}

TJxcFriend* TJxcFriendList::Find_ByFriendName_Address_ConatctName_Phones(const QString& AFriendName,
    const QString& AAddress, int AFriendKind, const QString& APhoneNumbers, const QString& AContactName) const
{
    // All four texts and the kind must agree. An empty argument does not mean "any"; it matches
    // only a friend whose field is blank too.
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind && SameTrimmed(f->FriendName, AFriendName)
            && SameTrimmed(f->Address, AAddress) && SameTrimmed(f->PhoneNumbers, APhoneNumbers)
            && SameTrimmed(f->ContactName, AContactName))
            return f;
    return nullptr;
}

TJxcFriend* TJxcFriendList::Find_ByAddress(const QString& AAddress, const QString& AContactName,
    const QString& APhoneMobileNo, int AFriendKind) const
{
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind && SameTrimmed(f->Address, AAddress)
            && SameTrimmed(f->ContactName, AContactName) && SameTrimmed(f->PhoneNumbers, APhoneMobileNo))
            return f;
    return nullptr;
}

TJxcFriend* TJxcFriendList::Find_ByPhoneNumber(const QString& APhoneNumber, int AFriendKind) const
{
    // Numbers are tried in the order typed, and the first one that any friend of the kind contains
    // decides, wherever that friend stands in the list.
    for (const QString& part : JxcFriendPhoneParts(APhoneNumber)) {
        // Parts under 7 characters are too short to tell friends apart in a contains search:
        // "010-12" has 6 and is skipped, "13800000000" is searched.
        if (part.size() < 7)
            continue;
        for (TJxcFriend* f : FItems)
            if (f->FriendKind == AFriendKind && ContainsCI(f->PhoneNumbers, part))
                return f;
    }
    return nullptr;
}

TJxcFriend* TJxcFriendList::Find_ByPickedCode(const QString& APickedCode) const
{
    const QString code = TxPhoneCode::PickedCodeToCode(APickedCode);
    if (code.isEmpty())
        return nullptr;
    // Two full passes, with no filter by kind: a friend holding the code itself is preferred, even
    // when another one earlier in the list holds only the number made from it.
    for (TJxcFriend* f : FItems)
        if (ContainsCI(f->PhoneNumbers, code))
            return f;
    // Without this check an empty number would match the first friend in the list.
    const QString number = TxPhoneCode::PhoneCodeToNumber(code);
    if (number.isEmpty())
        return nullptr;
    for (TJxcFriend* f : FItems)
        if (ContainsCI(f->PhoneNumbers, number))
            return f;
    return nullptr;
}

QString TJxcFriendList::GetFriendName_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    return f ? f->FriendName : QString();
}

QString TJxcFriendList::GetFriendNameAndContactNamec_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    return f ? f->FriendNameAndContactName() : QString();
}

QString TJxcFriendList::GetFriendText_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    return f ? f->ToFriendText_Default() : QString();
}

QString TJxcFriendList::GetFriendReference50_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    return f ? f->ToFriendReferenceString_50() : QString();
}

int TJxcFriendList::GetGroupID_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    // 0 stands for an unknown friend.
    return f ? f->GroupID : 0;
}

QString TJxcFriendList::GetFriendIDString_ByFriendID(int AFriendID) const
{
    const TJxcFriend* f = Find_ByFriendID(AFriendID);
    // A key missing from the list still shows as its plain number, so the user sees which one is
    // meant.
    return f ? f->FriendIDString() : QString::number(AFriendID);
}

QString TJxcFriendList::GetFriendName_ByPickedCode(const QString& APickedCode) const
{
    const TJxcFriend* f = Find_ByPickedCode(APickedCode);
    return f ? f->FriendName : QString();
}

std::unique_ptr<TJxcFriendList> TJxcFriendList::PickList_ByFriendKind(int AFriendKind) const
{
    // Created as a borrowing list: freeing it leaves the friends alone, but it becomes invalid
    // once the source list frees them by Clear, Remove or a new load.
    auto list = std::make_unique<TJxcFriendList>(false);
    PickList_Var_ByFriendKind(*list, AFriendKind);
    return list;
}

std::unique_ptr<TJxcFriendList> TJxcFriendList::PickList_ByFriendIDList(TIntegerList& AIDs) const
{
    // The first of repeated keys stays.
    TIntegerList unique;
    // The caller's own list is rewritten without repeats, but keys with no friend remain in it.
    // With 3, 5, 3 and no friend 5, AIDs becomes 3, 5 while the result holds only friend 3, so
    // positions in the two need not match.
    for (int id : AIDs)
        if (!unique.Contains(id))
            unique.Add(id);
    AIDs = unique;
    auto list = std::make_unique<TJxcFriendList>(false);
    for (int i = 0; i < AIDs.Count(); ++i)
        if (TJxcFriend* f = Find_ByFriendID(AIDs.Items(i)))
            list->Add(f);
    return list;
}

void TJxcFriendList::PickList_Var_ByFriendKind(TJxcFriendList& AList, int AFriendKind) const
{
    // AList must be a different list, since it is emptied before this one is read, and a borrowing
    // one, or both lists would delete the same friends.
    AList.Clear();
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind)
            AList.Add(f);
}

void TJxcFriendList::PickList_Var_ByGroupID(TJxcFriendList& AList, int AFriendKind, int AGroupID) const
{
    AList.Clear();
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind && f->GroupID == AGroupID)
            AList.Add(f);
}

void TJxcFriendList::PickList_Var_ByKey(TJxcFriendList& AList, int AFriendKind, const QString& AKey) const
{
    // Trimmed first, so a key of blanks acts as an empty key and picks every friend of the kind.
    const QString key = AKey.trimmed();
    AList.Clear();
    for (TJxcFriend* f : FItems)
        if (f->FriendKind == AFriendKind && f->IsMatchByKey(key))
            AList.Add(f);
}

// The exchange sort of the old lists gives the same order for distinct
// keys; a stable sort keeps it usable with 100,000 friends.
void TJxcFriendList::Sort_ByFriendID()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const TJxcFriend* a, const TJxcFriend* b) { return a->FriendID < b->FriendID; });
    // Sorting moves the friends but not the index, so each sort ends by rebuilding it.
    Reindex();
}

void TJxcFriendList::Sort_ByFriendName()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const TJxcFriend* a, const TJxcFriend* b) {
        return TxCompareASC::CompareStr(a->FriendName, b->FriendName) < 0;
    });
    Reindex();
}

void TJxcFriendList::Sort_ByCreationDatetime()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const TJxcFriend* a, const TJxcFriend* b) { return a->CreationDateTime < b->CreationDateTime; });
    Reindex();
}

void TJxcFriendList::Sort_ByUpdateDateTime()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const TJxcFriend* a, const TJxcFriend* b) { return a->UpdateDateTime < b->UpdateDateTime; });
    Reindex();
}

void TJxcFriendList::Sort_ByCreationDatetime_DESC()
{
    Sort_ByCreationDatetime();
    // Reversing the ascending order also reverses friends with equal times, so these do not keep
    // the order they had before. The index built by the inner sort is wrong after this and is
    // built again.
    std::reverse(FItems.begin(), FItems.end());
    Reindex();
}

void TJxcFriendList::Sort_ByUpdateDateTime_DESC()
{
    Sort_ByUpdateDateTime();
    std::reverse(FItems.begin(), FItems.end());
    Reindex();
}

// --- TJxcFriendUtils (cache-side operations) ---

QString TJxcFriendUtils::GetFriendChs_ByFriendKind(int AFriendKind)
{
    if (AFriendKind == fkJxcCustomer)
        return QStringLiteral("客户");
    if (AFriendKind == fkJxcSupplier)
        return QStringLiteral("供应商");
    return QString();
}

TGroupKind TJxcFriendUtils::FriendKind_To_GroupKind(int AFriendKind)
{
    // Every kind other than supplier falls to the customer groups, unknown ones included.
    return AFriendKind == fkJxcSupplier ? gkJxcSupplier : gkJxcCustomer;
}

QString TJxcFriendUtils::MakeFriendIDString_NoFriendKind(int AFriendID)
{
    if (AFriendID <= 0)
        return QString();
    // Filled with zeros to at least four digits, never cut: 7 gives "0007" and 12345 gives
    // "12345".
    return QStringLiteral("%1").arg(AFriendID, 4, 10, QLatin1Char('0'));
}

QString TJxcFriendUtils::MakeFriendReferenceString(int AFriendID, const QString& AFriendName)
{
    // Number, slash and name, cut to 50 characters: 12 and "ABC" give "12/ABC". The number comes
    // first so that a long name loses its end and the key stays whole.
    QString s = QString::number(AFriendID);
    if (!AFriendName.isEmpty())
        s += QLatin1Char('/') + AFriendName;
    return s.left(50);
}

QString TJxcFriendUtils::MakeFriendReferenceString(const TDataSet& ADataSet)
{
    const TField* name = ADataSet.FindField(QStringLiteral("FriendName"));
    const TField* id = ADataSet.FindField(QStringLiteral("FriendID"));
    // A data set without these fields is accepted: a missing key counts as 0 and a missing name
    // leaves the number alone.
    return MakeFriendReferenceString(id ? id->AsInteger() : 0, name ? name->AsString() : QString());
}

bool TJxcFriendUtils::DB_Update_NewGroupID(int AFriendID, int ANewGroupID)
{
    // Works from the key and touches no object, so a cached friend shows the old group until it is
    // reloaded.
    return TJxcTable::UpdateColumn(FriendTable, FriendKey, AFriendID, QStringLiteral("GroupID"), ANewGroupID);
}

bool TJxcFriendUtils::DB_UpdateChangedDateTime2(int AFriendID)
{
    // Uses the application's clock while there is an application object, and the local one
    // otherwise.
    const TDateTime now = App() ? App()->CurrentDateTime() : dtv::Now();
    return TJxcTable::UpdateColumn(FriendTable, FriendKey, AFriendID, QStringLiteral("UpdateDateTime"),
        QVariant::fromValue(TVarDateTime(now)));
}

// Deletes one cached friend in a fixed order: refuse if business records exist, ask the user,
// delete and commit, write the log, and drop it from the cache last. False covers every way in
// which the friend stays, including the user's refusal.
bool TJxcFriendUtils::MsgBox_DeleteFriend(QWidget* AHandle, int AFriendID)
{
    TJxcFriendList* list = JxcFriendList();
    TJxcFriend* f = list ? list->Find_ByFriendID(AFriendID) : nullptr;
    if (!f || (!f->IsCustomer() && !f->IsSupplier()))
        return false;
    const QString word = GetFriendChs_ByFriendKind(f->FriendKind);
    TRelatedRecordMan man;
    const QString id = FriendKey;
    if (f->IsCustomer()) {
        man.AddNew(QStringLiteral("t_Jxc_Friend_Talk"), id, QStringLiteral("交流记录：%d条"));
        man.AddNew(QStringLiteral("t_Jxc_Quotation"), id, QStringLiteral("报价记录：%d条"));
        man.AddNew(QStringLiteral("t_Jxc_Sales"), id, QStringLiteral("销售记录：%d条"));
        man.AddNew(QStringLiteral("t_Jxc_Sales_Invoice"), id, QStringLiteral("开票记录：%d条"));
        // Money records of customers and suppliers share one table; only the wording shown
        // differs, received here and paid in the other branch.
        man.AddNew(QStringLiteral("t_Jxc_Account_Change"), id, QStringLiteral("收款记录：%d条"));
    } else {
        man.AddNew(QStringLiteral("t_Jxc_Purchase"), id, QStringLiteral("采购记录：%d条"));
        man.AddNew(QStringLiteral("t_Jxc_Account_Change"), id, QStringLiteral("付款记录：%d条"));
    }
    QString lines;
    if (man.GetRecords_ByIntID(AnyDB(), AFriendID, lines) > 0) {
        const QString text = QStringLiteral(
            "不能删除%1 %2 \r\n\r\n因为该%1已经发生过业务，系统中存在多个与他相关的记录。\r\n\r\n%3")
                                 .arg(word, f->FriendName, lines);
        TProcedure::MsgBox(AHandle, text, QStringLiteral("不能删除"), 16);
        return false;
    }
    const QString question = QStringLiteral("真的要删除吗？\r\n名称：%1 \r\n地址：%2 \r\n联系人：%3 ")
                                 .arg(f->FriendName, f->Address, f->ContactName);
    // No is the preselected button, and any answer but 6 leaves without deleting.
    if (TProcedure::MsgBox(AHandle, question, QStringLiteral("删除确认"),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    // The log is filled while the friend still exists, because the row and then the object are
    // gone by the time it could be needed.
    TBusinessLogRecord_Deleting log;
    log.ModuleChsName = word;
    log.OldObjectIDString = f->FriendIDString();
    log.OldObjectName = f->FriendName;
    log.OldText = TJxcFriendLogText::GetFriendLogText_FromEntity(*f);
    if (!f->DB_Delete()) {
        // The row is still there: say so instead of showing it as gone.
        AnyDB().RollbackTrans();
        TProcedure::MsgBox(AHandle,
            QStringLiteral("删除%1失败，请重试！\r\n\r\n%2").arg(word, AnyDB().LastExceptionMessage),
            QStringLiteral("删除确认"), 16);
        return false;
    }
    AnyDB().CommitTrans();
    (void)log.Save(QStringLiteral("Jxc")); // a log never stops a save
    // Comes after the commit, so the cache loses a friend only when the database has. An owning
    // list frees the object here, so f must not be used below this line.
    list->Remove(f);
    return true;
}

QString TJxcFriendUtils::ReplaceFriendToChs(const QString& AText, const QString& AChsName)
{
    QString s = AText;
    // Replaces in place, hence the copy. The match is case-sensitive and hits every occurrence:
    // "FriendID" with 客户 becomes "客户ID".
    return s.replace(QStringLiteral("Friend"), AChsName);
}

QString TJxcFriendUtils::ReplaceFriendToChs(const QString& AText, int AFriendKind)
{
    // An unknown kind has an empty word, which would simply cut "Friend" out of the text, so the
    // text is returned unchanged.
    if (AFriendKind != fkJxcCustomer && AFriendKind != fkJxcSupplier)
        return AText;
    return ReplaceFriendToChs(AText, GetFriendChs_ByFriendKind(AFriendKind));
}

QString TJxcFriendUtils::ReplaceFriendToCustomer(const QString& AText)
{
    return ReplaceFriendToChs(AText, QStringLiteral("客户"));
}

QString TJxcFriendUtils::ReplaceFriendToSuppler(const QString& AText)
{
    return ReplaceFriendToChs(AText, QStringLiteral("供应商"));
}

// --- TJxcFriendDB ---

int TJxcFriendDB::GetNextFriendID()
{
    TAnyDB& db = AnyDB();
    // 0 reports that there is no connection.
    if (!db.IsConnected())
        return 0;
    return TAnyDBKeys::GetNextKeyID_WithOtherTables(db, FriendTable, FriendKey, FriendKeyTables);
}

bool TJxcFriendDB::DB_Delete_ByFriendID(int AFriendID)
{
    if (AFriendID < 1)
        return false;
    // Only the database row is concerned; a caller must also take the friend out of the cached
    // list.
    return TJxcTable::DeleteByKey(FriendTable, FriendKey, AFriendID);
}

// Inserts or updates one friend as a single transaction. The function given to Run reports success
// by its return value and leaves the database's reason in AFailure, which reaches the caller
// through AError. The cached list is not changed.
bool TJxcFriendDB::Store(TJxcFriend& ARecord, bool AAdding, QString* AError)
{
    TAnyDB& db = AnyDB();
    const int storedID = ARecord.FriendID;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            bool done = false;
            if (AAdding) {
                done = ARecord.DB_Insert();
            } else {
                db.ClearSqlTextAndParams();
                db.AddInParams_FromEntify(TRttiInstance(ARecord), QStringLiteral("all"));
                done = db.DoUpdate(FriendTable, FriendKey, storedID) && !db.LastExecutionFailed();
            }
            if (!done)
                AFailure.Reason = db.LastExceptionMessage;
            return done;
        },
        &failure);
    // A failed insert may already have put a key into the object although no row was kept. Setting
    // it to 0 keeps the record looking new for another attempt.
    if (!ok && AAdding)
        ARecord.FriendID = 0;
    // Written on success as well, so the return value and not this text tells the outcome.
    if (AError)
        *AError = failure.Reason;
    return ok;
}

// --- TJxcFriendDataSet ---

QString TJxcFriendDataSet::MakeFriendIDString(const TDataSet& ADataSet)
{
    const TField* id = ADataSet.FindField(FriendKey);
    if (!id)
        return QString();
    // The full number text needs the kind. A select without that column still gets the plain
    // padded digits.
    if (const TField* kind = ADataSet.FindField(QStringLiteral("FriendKind")))
        return TJxcFriendUtils::MakeFriendIDString(id->AsInteger(), kind->AsInteger());
    return TJxcFriendUtils::MakeFriendIDString_NoFriendKind(id->AsInteger());
}

void TJxcFriendDataSet::Calc_FriendIDString(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_FriendIDString"));
    if (!calc)
        return;
    QString s = MakeFriendIDString(ADataSet);
    // A star marks a record still being added: without a kind column, key 7 shows as "0007*" and
    // key 0 as "*".
    if (ADataSet.State() == dsInsert)
        s += QLatin1Char('*');
    calc->SetAsString(s);
}

void TJxcFriendDataSet::Calc_FriendNameContactName(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_FriendNameContactName"));
    const TField* id = ADataSet.FindField(FriendKey);
    // In all these cases the calculated field is left as it is, not emptied. JxcFriendList() may
    // also load the whole cache at this point.
    if (!calc || !id || id->AsInteger() == 0 || !JxcFriendList())
        return;
    if (const TJxcFriend* f = JxcFriendList()->Find_ByFriendID(id->AsInteger()))
        calc->SetAsString(f->FriendNameAndContactName());
}

QString TJxcFriendDataSet::GetFriendName(const TDataSet& ADataSet)
{
    const TField* f = ADataSet.FindField(QStringLiteral("FriendName"));
    return f ? f->AsString() : QString();
}

// --- TJxcFriendLogText ---

QString TJxcFriendLogText::GetFriendLogText_FromEntity(const TJxcFriend& AFriend)
{
    // Empty fields are kept here, unlike in JoinNonEmpty, so each value keeps its place and two
    // log texts can be compared field by field.
    return QStringList {AFriend.FriendIDString(), AFriend.FriendName, AFriend.ContactName,
        AFriend.PhoneNumbers, AFriend.Address, AFriend.PostCode}
        .join(QStringLiteral("，"));
}

QString TJxcFriendLogText::GetFriendLogText_FromDataSet(const TDataSet& ADataSet)
{
    // A data set in insert state may count as empty while its new record already holds values, so
    // only an empty one outside that state gives no text.
    if (ADataSet.IsEmpty() && ADataSet.State() != dsInsert)
        return QString();
    TJxcFriend f;
    f.ReadFromDataSet(ADataSet);
    return GetFriendLogText_FromEntity(f);
}

QString TJxcFriendLogText::GetFriendLogText_FromDB(int AFriendID)
{
    if (AFriendID <= 0)
        return QString();
    // Read from the table and not from the cache, so the text shows what is stored even if the
    // cached friend differs.
    TJxcFriend f;
    if (!f.LoadFromDB_ByFriendID(AFriendID))
        return QString();
    return GetFriendLogText_FromEntity(f);
}

// --- TRepeatedPhoneNumberList ---

void TRepeatedPhoneNumberList::GetRepeatedPhoneNumberList(
    const QString& ACurrentPhoneNumbers, int AFriendKind, int ACurrentFriendID)
{
    // Emptied first, so without a cached list the result is empty and not the previous one. The
    // entries found below point to cached friends and are valid only while the cache keeps them.
    FItems.clear();
    FCurrentFriendKind = AFriendKind;
    FCurrentFriendID = ACurrentFriendID;
    const TJxcFriendList* list = JxcFriendList();
    if (!list)
        return;
    for (const QString& part : JxcFriendPhoneParts(ACurrentPhoneNumbers)) {
        // The same limit as in Find_ByPhoneNumber: only parts of 7 characters or more are
        // compared.
        if (part.size() <= 6)
            continue;
        const TJxcFriend* found = nullptr;
        // The search for a number stops at the first other friend of the same kind that contains
        // it, so further holders of that number are not listed.
        for (int i = 0; i < list->Count() && !found; ++i) {
            const TJxcFriend* f = list->Items(i);
            if (f->FriendKind == AFriendKind && f->FriendID != ACurrentFriendID
                && ContainsCI(f->PhoneNumbers, part))
                found = f;
        }
        if (!found)
            continue;
        auto it = std::find_if(FItems.begin(), FItems.end(), [&part](const TRepeatedPhoneNumber& e) {
            return e.PhoneNumber.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == FItems.end()) {
            FItems.append(TRepeatedPhoneNumber {part, {}});
            it = FItems.end() - 1;
        }
        it->FriendList.append(found);
    }
}

QString TRepeatedPhoneNumberList::ToText() const
{
    QStringList lines;
    for (const TRepeatedPhoneNumber& e : FItems) {
        // The lines keep the word Friend; ReplaceFriendToChs can turn it into the word for
        // customer or supplier.
        lines << QStringLiteral("【本Friend的电话号码：%1】").arg(e.PhoneNumber);
        for (const TJxcFriend* f : e.FriendList) {
            lines << QString();
            lines << QStringLiteral("其它Friend：%1").arg(f->FriendNameAndContactName());
            lines << QStringLiteral("详细地址：%1").arg(f->Address);
            lines << QStringLiteral("手机电话：%1").arg(f->PhoneNumbers);
        }
        lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Returns a reference to the pointer, so the same function serves to set, clear and read it.
// Unlike JxcFriendList(), it never starts a load.
TJxcFriendList*& JxcFriendListSlot()
{
    static TJxcFriendList* p = nullptr;
    return p;
}

// Null until a list has been put into the slot, so callers check the result. The first call may
// take long, because it can read the whole table.
TJxcFriendList* JxcFriendList()
{
    TJxcFriendList* list = JxcFriendListSlot();
    if (list)
        list->EnsureLoaded();
    return list;
}

// --- TJxcFriendMemoText ---

QStringList TJxcFriendMemoText::Lines_ByFriendID(int AFriendID)
{
    const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    if (!f)
        return {};
    // Without a group list the group line still appears, with nothing after the colon.
    const QString group = GroupList() ? GroupList()->GetGroupName_ByGroupID(f->GroupID) : QString();
    QStringList lines {QStringLiteral("名称：%1").arg(f->FriendName),
        QStringLiteral("地址：%1").arg(f->Address), QStringLiteral("电话：%1").arg(f->PhoneNumbers),
        QStringLiteral("联系人：%1").arg(f->ContactName), QStringLiteral("分组：%1").arg(group)};
    const std::pair<const char*, QString> optional[]
        = {{"腾讯QQ：%1", f->QQNumber}, {"微信号：%1", f->WeChatNumber}, {"阿里旺旺：%1", f->Aliwangwang},
            {"邮箱：%1", f->Email}, {"网站：%1", f->Website}};
    bool any = false;
    for (const auto& [format, value] : optional)
        if (!value.isEmpty()) {
            // The formats are plain char literals holding UTF-8 bytes, so they must be converted
            // this way to keep the Chinese labels readable.
            lines << QString::fromUtf8(format).arg(value);
            any = true;
        }
    // The blank line closes the block of optional contacts and is left out when that block has no
    // lines.
    if (any)
        lines << QString();
    lines << QStringLiteral("备注信息：") << f->Remark << QString();
    return lines;
}
