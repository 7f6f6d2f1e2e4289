#pragma once
// Other income and other expense ("其它收入", "其它支出") without the
// window, and the loads of the money-record lists. Collections and
// payments are written by the order dialogs; here they are only listed.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TJxcAccountChange;

class TJxcAccountChangeEdit {
public:
    TJxcAccountChangeEdit() = delete;
    // A new row of kind 3 or 4, money 0, dated now, stamped. False for any
    // other kind and for a cached friend of the other kind (a supplier for
    // income, a customer for expense).
    static bool NewOther(TJxcAccountChange& ARow, int AKind, int AFriendID);
    // One transaction. A new row (AModifyingChangeID 0) gets its key inside
    // the insert and the saving moment as its creation; a stored row keeps
    // key, kind, creation and creator. FriendID and FriendRef from
    // AFriendID (0: none); only the kind's money column is kept, exact to
    // 5 places, also an amount of 0. False with AError, nothing written.
    // Asked before a new income or expense of 0 is stored ("收入金额为0，
    // 确定保存吗？"), so a stray Enter or scan at opening adds no row
    // unasked; empty otherwise (also for a stored row under review).
    static QString ZeroQuestion(int AKind, double AMoney, int AModifyingChangeID);
    [[nodiscard]] static bool SaveOther(
        TJxcAccountChange& ARow, int AModifyingChangeID, int AFriendID, QString& AError);
};

// The lists' loads. AMode: the kind listed (1 to 4), or AllKinds.
class TJxcAccountChangeListLoads {
public:
    TJxcAccountChangeListLoads() = delete;
    static constexpr int AllKinds = -99;
    static TJxcListLoad All(int AMode);
    static TJxcListLoad ByAccountName(int AMode, const QString& AAccountName);
    // Creation time, SS included, EE excluded.
    static TJxcListLoad ByDateTime(int AMode, TDateTime SS, TDateTime EE);
    static TJxcListLoad ByFriendID(int AMode, int AFriendID);
    static TJxcListLoad ByReason(int AMode, const QString& AReason);
    // Collections of one sales order, payments of one purchase order,
    // whatever kind the list shows.
    static TJxcListLoad BySalesID(int ASalesID);
    static TJxcListLoad ByPurchaseID(int APurchaseID);
};
