/*
 * Describes each way the customer or supplier list can be filled, and stores a friend's move to
 * another group. A builder takes a base load with the FriendKind parameter already in it, then
 * adds its own condition lines, parameters and display hints. The result is only a description of
 * the query, which TJxcListLoad::Open runs later. The group move does write: it updates the row in
 * a transaction and then refreshes the shared friend cache.
 */
#include "inventory/documents/model/JxcFriendLists.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcStockMove.h"
#include "utils/system/zRtti.h"

namespace jxcfriendlists_detail {

// Only the FriendKind parameter is added here, not its condition. A new load must write
// "FriendKind=:FriendKind" in its own where line, or customers and suppliers are no longer kept
// apart.
TJxcFriendLoad Base(int AFriendKind, const QString& ASelect = QStringLiteral("select * from t_Jxc_Friend"))
{
    TJxcFriendLoad load;
    load.Select = ASelect;
    load.AddParam(QStringLiteral("FriendKind"), AFriendKind);
    return load;
}

// All of the kind as the date column orders them, that column red.
TJxcFriendLoad Ordered(int AFriendKind, const QString& AColumn)
{
    TJxcFriendLoad load = Base(AFriendKind);
    // A column name cannot be bound as a parameter, so it is joined in as text; pass fixed column
    // names only.
    load.Where
        = QStringList {QStringLiteral("where FriendKind=:FriendKind"), QStringLiteral("order by ") + AColumn};
    load.RedColumn = QStringLiteral("Calc_") + AColumn;
    return load;
}

} // namespace jxcfriendlists_detail

namespace friendlists_d = jxcfriendlists_detail;

TJxcFriendLoad TJxcFriendListLoads::All(int AFriendKind)
{
    TJxcFriendLoad load = friendlists_d::Base(AFriendKind);
    load.Where
        = QStringList {QStringLiteral("where FriendKind=:FriendKind"), QStringLiteral("order by FriendID")};
    // The query orders by FriendID, and the list then sorts the loaded rows by name in memory.
    load.IndexFieldNames = QStringLiteral("FriendName");
    return load;
}

TJxcFriendLoad TJxcFriendListLoads::All_OrderByCreationDateTime(int AFriendKind)
{
    return friendlists_d::Ordered(AFriendKind, QStringLiteral("CreationDateTime"));
}

TJxcFriendLoad TJxcFriendListLoads::All_OrderByUpdateDateTime(int AFriendKind)
{
    return friendlists_d::Ordered(AFriendKind, QStringLiteral("UpdateDateTime"));
}

TJxcFriendLoad TJxcFriendListLoads::ByCreationDateTime(int AFriendKind, TDateTime SS, TDateTime EE)
{
    TJxcFriendLoad load = friendlists_d::Base(AFriendKind);
    load.Where = QStringList {
        QStringLiteral("where FriendKind=:FriendKind and CreationDateTime>:SS and CreationDateTime<:EE"),
        QStringLiteral("order by FriendID")};
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    // An empty IndexFieldNames alone would mean "as loaded"; this flag keeps the list's present
    // sorting instead.
    load.KeepIndex = true;
    return load;
}

TJxcFriendLoad TJxcFriendListLoads::ByGroupID(int AFriendKind, int AGroupID)
{
    TJxcFriendLoad load = friendlists_d::Base(AFriendKind);
    load.Where = QStringList {
        QStringLiteral("where FriendKind=:FriendKind and ") + TGroupProcedure::SQL_Group(AGroupID),
        QStringLiteral("order by FriendID")};
    load.IndexFieldNames = QStringLiteral("FriendName");
    load.FilterGroupID = AGroupID;
    return load;
}

TJxcFriendLoad TJxcFriendListLoads::ByKey(int AFriendKind, const QString& AKey, TAnyDB* ADB)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return All(AFriendKind);
    // AddGroup numbers its parameters by position in this list, from Key0 for FriendName to Key10
    // for Remark.
    const QString fields = QStringLiteral("FriendName,ContactName,Address,PhoneNumbers,PostCode,QQNumber,"
                                          "WechatNumber,Aliwangwang,Email,Website,Remark");
    const int id = TJxcFriendUtils::PickFriendID_ByFriendIDString(key);
    TJxcFriendLoad load = friendlists_d::Base(AFriendKind, QStringLiteral("Select * from t_Jxc_Friend"));
    if (id <= 0) {
        load.Where.append(QStringLiteral("where (FriendKind=:FriendKind)"));
        TJxcLikeSql::AddGroup(load, QStringLiteral(" and"), fields, key, ADB);
    } else {
        // The bracket opened here is closed after the text group. Without it "and" would bind
        // tighter than "or", and text matches of the other kind would get into the list.
        load.Where.append(QStringLiteral("where (FriendKind=:FriendKind) and ( FriendID=:FriendID"));
        load.AddParam(QStringLiteral("FriendID"), id);
        TJxcLikeSql::AddGroup(load, QStringLiteral(" or"), fields, key, ADB);
        load.Where.append(QStringLiteral(")"));
    }
    load.Where.append(QStringLiteral("order by FriendID"));
    load.IndexFieldNames = QStringLiteral("FriendName");
    return load;
}

bool TJxcFriendGroupMove::Store(int AFriendID, int ANewGroupID, QString& AError)
{
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (!TJxcFriendUtils::DB_Update_NewGroupID(AFriendID, ANewGroupID) || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("TJxcFriendUtils.DB_Update_NewGroupID"));
            return true;
        },
        &AError);
    // Reread only after the transaction succeeded, so the cache does not take over a group that
    // was not stored.
    if (ok && JxcFriendList())
        JxcFriendList()->ReloadOne(AFriendID);
    return ok;
}
