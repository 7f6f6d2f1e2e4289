/*
 * Loads and saves gift records and the persons they name, and builds the selects that list both.
 * Saves and deletes run inside TJxcTransaction::Run, where a callback reports trouble through
 * C.Fail and the caller gets a 0 or false with AError. The loads run no query themselves; they
 * only collect SQL pieces and parameters, with the "order by" added last. Calc_InOut takes names
 * from the shared person list, which the saves and deletes here don't touch, so it must be
 * reloaded before a changed name shows.
 */
#include "tools/model/RedPacket.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/zRtti.h"

#include <algorithm>
#include <cmath>

namespace redpacket_detail {

// Null until a list is assigned through RedPacketFriendListSlot(). Nothing here deletes it:
// whoever fills the slot owns the list and must reset the slot when freeing it, or Calc_InOut
// would follow a dead pointer.
TRedPacketFriendList* g_friendList = nullptr;

const QString FriendTable = QStringLiteral("t_RedPacket_Friend");
const QString InOutTable = QStringLiteral("t_RedPacket_InOut");
// Records are saved without a time of day, so many can share one value; InOutID then gives them a
// fixed order.
const QString InOutOrder = QStringLiteral("order by OccurrenceDateTime, InOutID");

// The variant holds a TVarDateTime instead of the bare numeric value. Saving and the date range
// both use it, so stored and compared values have the same form.
QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// Holds the select alone. Callers append their conditions first and InOutOrder after them, because
// SQL wants "order by" at the end.
TJxcListLoad InOutSelect()
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_RedPacket_InOut");
    return load;
}

} // namespace redpacket_detail

namespace rp_d = redpacket_detail;

int TRedPacketMemory::LastFriendGroupID = 0;
QString TRedPacketMemory::LastReason;
TDateTime TRedPacketMemory::LastDate = 0;

TRedPacketFriendList* RedPacketFriendList()
{
    return rp_d::g_friendList;
}

// Returns the pointer by reference so that a caller can replace it; RedPacketFriendList() reads
// the same variable and sees the change at once.
TRedPacketFriendList*& RedPacketFriendListSlot()
{
    return rp_d::g_friendList;
}

bool TRedPacketFriend::Load_ByID(int AFriendID)
{
    // The key test comes first and short-circuits, so a key below 1 causes no query.
    return AFriendID >= 1
        && TJxcTable::LoadRow(*this, rp_d::FriendTable, QStringLiteral("FriendID"), AFriendID);
}

bool TRedPacketFriendList::LoadRecords_All()
{
    // The old persons go before the query runs, so a failed select doesn't leave the previous list
    // in place. Pointers obtained earlier from Items() or Find_ByFriendID() are dead from here on.
    m_items.clear();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_EachRow(
        QStringLiteral("select * from t_RedPacket_Friend"), [this](const TDataSet& ARow) {
            // Each person is a separate heap object, so its address stays valid while the vector
            // grows.
            auto item = std::make_unique<TRedPacketFriend>();
            item->ReadFromDataSet(ARow);
            m_items.push_back(std::move(item));
        });
}

// A linear search; the result belongs to the list and lives only until the next Clear() or
// LoadRecords_All().
const TRedPacketFriend* TRedPacketFriendList::Find_ByFriendID(int AFriendID) const
{
    for (const auto& item : m_items)
        if (item->FriendID == AFriendID)
            return item.get();
    return nullptr;
}

// An unknown person gives an empty name, as happens for records whose person was deleted before
// the list was loaded.
QString TRedPacketFriendList::GetFriendName_ByFriendID(int AFriendID) const
{
    const TRedPacketFriend* f = Find_ByFriendID(AFriendID);
    return f ? f->FriendName : QString();
}

bool TRedPacketInOut::Load_ByID(int AInOutID)
{
    if (AInOutID < 1)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_RedPacket_InOut where InOutID=:InOutID"));
    db.AddWhereParam(QStringLiteral("InOutID"), AInOutID);
    std::unique_ptr<TDataSet> data = db.DoSelect_DataSet();
    // Members are assigned only after these checks, so a failed load leaves the record's earlier
    // values untouched.
    if (!data || !data->Active() || data->IsEmpty())
        return false;
    InOutID = data->FieldByName(QStringLiteral("InOutID")).AsInteger();
    FriendID = data->FieldByName(QStringLiteral("FriendID")).AsInteger();
    // Only 1 means received; any other stored value reads as given. Calc_InOut applies the same
    // test, so dialog and list agree.
    IsIn = data->FieldByName(QStringLiteral("IsIn")).AsInteger() == 1;
    Reason = data->FieldByName(QStringLiteral("Reason")).AsString();
    Money = data->FieldByName(QStringLiteral("Money")).AsInteger();
    OccurrenceDateTime = data->FieldByName(QStringLiteral("OccurrenceDateTime")).AsFloat();
    Remark = data->FieldByName(QStringLiteral("Remark")).AsString();
    return true;
}

int TRedPacketStore::SaveFriend(TRedPacketFriend& AFriend, QString& AError)
{
    // A person is found by name in every list and picker: a nameless one
    // could be found by nothing.
    if (AFriend.FriendName.trimmed().isEmpty()) {
        AError = QStringLiteral("亲友姓名不能为空，请输入！");
        return 0;
    }
    // Decides between update and insert, and is kept because the callback overwrites FriendID
    // before the outcome is known.
    const int oldKey = AFriend.FriendID;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            C.DB.ClearSqlTextAndParams();
            if (oldKey > 0) {
                C.DB.AddInParams_FromEntify(
                    TRttiInstance(static_cast<TEntity_RedPacketFriend&>(AFriend)), QStringLiteral("all"));
                // An update that matches no row raises no database error by itself, so the row
                // count is checked too. Otherwise saving a person deleted in the meantime would
                // look like a success.
                if (!C.DB.DoUpdate(rp_d::FriendTable, QStringLiteral("FriendID"), oldKey)
                    || C.DB.LastExecutionFailed() || C.DB.LastUpdateRowCount == 0)
                    return C.Fail(QStringLiteral("TRedPacketFriend.DB_Update"),
                        C.DB.LastUpdateRowCount == 0 ? QStringLiteral("该亲友已不存在") : QString());
                return true;
            }
            // Must precede the collecting of parameters, so that a negative key such as -1 isn't
            // taken along. The key itself is worked out at the insert: with persons up to 7 and a
            // record still naming person 9, the new one is 10.
            AFriend.FriendID = 0;
            C.DB.AddInParams_FromEntify(
                TRttiInstance(static_cast<TEntity_RedPacketFriend&>(AFriend)), QStringLiteral("all"));
            // Records may still name a deleted person: never give that key again.
            const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(
                C.DB, rp_d::FriendTable, QStringLiteral("FriendID"), QStringLiteral("t_RedPacket_InOut"), 1);
            if (key <= 0)
                return C.Fail(QStringLiteral("TRedPacketFriend.DB_Insert"));
            AFriend.FriendID = key;
            return true;
        },
        &AError);
    if (!ok) {
        // Without this a failed insert would leave 0 or an unsaved key in the caller's object, and
        // a later save could try to update a row that doesn't exist.
        AFriend.FriendID = oldKey;
        return 0;
    }
    return AFriend.FriendID;
}

int TRedPacketStore::SaveInOut(TRedPacketInOut& ARecord, QString& AError)
{
    // A gift is its amount: a record without one tells nothing.
    if (ARecord.Money == 0) {
        AError = QStringLiteral("红包金额不能为0，请输入！");
        return 0;
    }
    const int oldKey = ARecord.InOutID;
    // Cuts off the time of day: 45000.75 becomes 45000. This keeps the records of one day equal
    // for sorting and for the limits of InOut_ByDateRange. The caller's record is changed even if
    // the save then fails.
    ARecord.OccurrenceDateTime = std::trunc(ARecord.OccurrenceDateTime);
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            C.DB.ClearSqlTextAndParams();
            // Insert and update write the same columns, so they are filled before the branch.
            // InOutID isn't among them: the update receives it as its key, the insert works it
            // out.
            C.DB.AddInParam(QStringLiteral("FriendID"), ARecord.FriendID);
            C.DB.AddInParam(QStringLiteral("IsIn"), ARecord.IsIn ? 1 : 0);
            C.DB.AddInParam(QStringLiteral("Reason"), ARecord.Reason);
            C.DB.AddInParam(QStringLiteral("Money"), ARecord.Money);
            C.DB.AddInParam(
                QStringLiteral("OccurrenceDateTime"), rp_d::DateParam(ARecord.OccurrenceDateTime));
            C.DB.AddInParam(QStringLiteral("Remark"), ARecord.Remark);
            if (oldKey > 0) {
                // No matching row counts as a failure, as in SaveFriend, with a message saying
                // that the record is gone.
                if (!C.DB.DoUpdate(rp_d::InOutTable, QStringLiteral("InOutID"), oldKey)
                    || C.DB.LastExecutionFailed() || C.DB.LastUpdateRowCount == 0)
                    return C.Fail(QStringLiteral("TRedPacketInOut.DB_Update"),
                        C.DB.LastUpdateRowCount == 0 ? QStringLiteral("该红包记录已不存在") : QString());
                return true;
            }
            // The empty name means that no second table is consulted for the key, unlike for
            // persons: with 12 as the largest InOutID the new record gets 13.
            const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(
                C.DB, rp_d::InOutTable, QStringLiteral("InOutID"), QString(), 1);
            if (key <= 0)
                return C.Fail(QStringLiteral("TRedPacketInOut.DB_Insert"));
            ARecord.InOutID = key;
            return true;
        },
        &AError);
    if (!ok) {
        // Puts back the key the record came with, in case the callback had already assigned a new
        // one.
        ARecord.InOutID = oldKey;
        return 0;
    }
    return ARecord.InOutID;
}

bool TRedPacketStore::DeleteFriend(int AFriendID, QString& AError)
{
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // DeleteByKey is given no database while the error state is read from C.DB, so the
            // check works only as long as both use the same connection. The person's records keep
            // their FriendID, which is why SaveFriend must not reuse it.
            if (!TJxcTable::DeleteByKey(rp_d::FriendTable, QStringLiteral("FriendID"), AFriendID)
                || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("TRedPacketFriend.DB_Delete"));
            return true;
        },
        &AError);
}

bool TRedPacketStore::DeleteInOut(int AInOutID, QString& AError)
{
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // Removes the one record; the person it names isn't affected.
            if (!TJxcTable::DeleteByKey(rp_d::InOutTable, QStringLiteral("InOutID"), AInOutID)
                || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("TRedPacketInOut.DB_Delete"));
            return true;
        },
        &AError);
}

int TRedPacketStore::InOutCount_ByFriendID(int AFriendID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    bool ok = false;
    const int n = db.DoSelect_ScalarInt(
        QStringLiteral("select count(*) from t_RedPacket_InOut where FriendID=:FriendID"),
        QStringLiteral("FriendID"), AFriendID, ok);
    // -1 keeps a failed count apart from a true 0. DeleteFriendQuestion treats both alike and then
    // asks without naming a number.
    return ok ? n : -1;
}

QString TRedPacketStore::DeleteFriendQuestion(const QString& AName, int ARecordCount)
{
    const QString question = QStringLiteral("真的要删除记录<%1>吗？").arg(AName);
    if (ARecordCount <= 0)
        return question;
    // With 3 records the text first names the 3 that will lose their name, then a blank line, then
    // the plain question, inserted whole as %3.
    return QStringLiteral("<%1>有%2条红包记录，删除后这些记录将不再显示亲友姓名。\r\n\r\n%3")
        .arg(AName)
        .arg(ARecordCount)
        .arg(question);
}

QStringList TRedPacketStore::Reasons(bool AIsIn)
{
    QStringList reasons;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // The result of the select isn't passed on, so after a failure the caller just gets the
    // reasons read so far, possibly none.
    db.DoSelect_EachRow(AIsIn ? QStringLiteral("select distinct Reason from t_RedPacket_InOut where IsIn=1")
                              : QStringLiteral("select distinct Reason from t_RedPacket_InOut where IsIn=0"),
        [&](const TDataSet& ARow) { reasons.append(ARow.Fields(0)->AsString()); });
    // QString's own comparison goes by character code, so capitals come before small letters and
    // Chinese text isn't in pinyin order.
    std::sort(reasons.begin(), reasons.end());
    return reasons;
}

TJxcListLoad TRedPacketLoads::Friends_All()
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_RedPacket_Friend");
    load.Where << QStringLiteral("order by FriendID");
    return load;
}

TJxcListLoad TRedPacketLoads::Friends_ByGroupID(int AGroupID)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_RedPacket_Friend");
    load.Where << QStringLiteral("where GroupID=:GroupID") << QStringLiteral("order by FriendID");
    load.AddParam(QStringLiteral("GroupID"), AGroupID);
    return load;
}

TJxcListLoad TRedPacketLoads::Friends_ByKey(const QString& AKey)
{
    // A key of blanks counts as empty. Otherwise the key goes on as typed, without trimming.
    if (AKey.trimmed().isEmpty())
        return Friends_All();
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_RedPacket_Friend");
    // AddGroup opens the "where" clause and binds its own parameters, so it has to come before the
    // "order by" line.
    TJxcLikeSql::AddGroup(load, QStringLiteral("where"),
        QStringLiteral("FriendName,FriendAddress,FriendPhoneNumbers,Remark"), AKey, &AnyDB());
    load.Where << QStringLiteral("order by FriendID");
    return load;
}

TJxcListLoad TRedPacketLoads::InOut_All()
{
    TJxcListLoad load = rp_d::InOutSelect();
    load.Where << rp_d::InOutOrder;
    return load;
}

// SS is included and EE is not, so adjoining ranges share no record. To get days 45000 to 45030,
// pass 45000 and 45031.
TJxcListLoad TRedPacketLoads::InOut_ByDateRange(TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = rp_d::InOutSelect();
    load.Where << QStringLiteral("where OCCURRENCEDATETIME>=:SS and OCCURRENCEDATETIME<:EE")
               << rp_d::InOutOrder;
    load.AddParam(QStringLiteral("SS"), rp_d::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), rp_d::DateParam(EE));
    return load;
}

TJxcListLoad TRedPacketLoads::InOut_ByFriendID(int AFriendID)
{
    TJxcListLoad load = rp_d::InOutSelect();
    load.Where << QStringLiteral("where FriendID=:FriendID") << rp_d::InOutOrder;
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}

TJxcListLoad TRedPacketLoads::InOut_ByKey(const QString& AKey)
{
    if (AKey.trimmed().isEmpty())
        return InOut_All();
    TJxcListLoad load = rp_d::InOutSelect();
    TJxcLikeSql::AddGroup(load, QStringLiteral("where"), QStringLiteral("Reason,Remark"), AKey, &AnyDB());
    // Joined by "or" to the group that AddGroup has just opened, so the order of these two steps
    // matters. The names are searched in the table and not in the cached list, so this works while
    // no list is loaded; records of a deleted person can't be found by name.
    load.Where << QStringLiteral("or (FriendID in (select FriendID from t_RedPacket_Friend where %1))")
                      .arg(TAnyDB::LikeCondition(QStringLiteral("FriendName"), QStringLiteral("KeyName")))
               << rp_d::InOutOrder;
    load.AddParam(QStringLiteral("KeyName"), TJxcLikeSql::Pattern(AKey, 50));
    return load;
}

// Compares the whole reason, not a part of it, which suits the values that Reasons() returns for
// the same direction.
TJxcListLoad TRedPacketLoads::InOut_ByReason(const QString& AReason, bool AIsIn)
{
    TJxcListLoad load = rp_d::InOutSelect();
    load.Where << QStringLiteral("where Reason=:Reason and IsIn=:IsIn") << rp_d::InOutOrder;
    load.AddParam(QStringLiteral("Reason"), AReason);
    load.AddParam(QStringLiteral("IsIn"), AIsIn ? 1 : 0);
    return load;
}

// Fills only the columns of the record's own direction and leaves the other pair as it is. The
// Calc_ fields may be absent from the data set, since FindField is tested; the table's own columns
// are expected to be there.
void TRedPacketDataSet::Calc_InOut(TDataSet& ADataSet)
{
    const int friendID = ADataSet.FieldByName(QStringLiteral("FriendID")).AsInteger();
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_FriendName")); f && friendID > 0) {
        const TRedPacketFriendList* list = RedPacketFriendList();
        // Without a loaded list the name is set to empty and the row still displays.
        f->SetAsString(list ? list->GetFriendName_ByFriendID(friendID) : QString());
    }
    const bool isIn = ADataSet.FieldByName(QStringLiteral("IsIn")).AsInteger() == 1;
    const QString reason = ADataSet.FieldByName(QStringLiteral("Reason")).AsString();
    const int money = ADataSet.FieldByName(QStringLiteral("Money")).AsInteger();
    if (TField* f
        = ADataSet.FindField(isIn ? QStringLiteral("Calc_InReason") : QStringLiteral("Calc_OutReason")))
        f->SetAsString(reason);
    if (TField* f
        = ADataSet.FindField(isIn ? QStringLiteral("Calc_InMoney") : QStringLiteral("Calc_OutMoney")))
        f->SetAsInteger(money);
}

void TRedPacketDataSet::Calc_Friend(TDataSet& ADataSet)
{
    TGroupDataSet::Calc_GroupName(ADataSet, QStringLiteral("GroupID"), QStringLiteral("Calc_GroupName"));
}

// Picks one half of a design text. "*亲友 | *资料" gives "增加亲友" when adding and "修改资料" when modifying.
QString TAddModifyCaption::Caption(const QString& ADesign, bool AModifying)
{
    QString caption = ADesign;
    // Both separators are accepted by turning "/" into "|" first, so a "/" inside either half
    // comes out as "|" too.
    caption.replace(u'/', u'|');
    const qsizetype bar = caption.indexOf(u'|');
    // A text without a separator is returned whole: no "*" is replaced and nothing is trimmed.
    if (bar < 0)
        return caption;
    QString adding = caption.left(bar);
    // Only the first bar splits; later ones stay in the modifying half.
    QString modifying = caption.mid(bar + 1);
    adding.replace(u'*', QStringLiteral("增加"));
    modifying.replace(u'*', QStringLiteral("修改"));
    return AModifying ? modifying.trimmed() : adding.trimmed();
}
