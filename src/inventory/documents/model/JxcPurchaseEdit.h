#pragma once
// What the purchase dialogs do with an order, without windows: a new
// order, a copy of an earlier one, the supplier snapshot, the save (order,
// lines, the three states and the supplier carried into the order's
// records in one transaction), the guarded delete, and the quick purchase
// of one goods (order, line, payment and receipt in one transaction).

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

class TJxcPurchase;
class TJxcPurchaseDetailList;

class TJxcPurchaseEdit {
public:
    TJxcPurchaseEdit() = delete;
    // An empty order shown with the next free key, dated now, stamped with
    // the employee logged in, with the supplier's snapshot when cached.
    static void NewOrder(TJxcPurchase& AOrder, int AFriendID);
    // The supplier, quantity, money, carrier and both remarks of an earlier
    // order; not its mode, no-invoice flag nor any state. False when it
    // does not exist.
    static bool CopyFromPurchase(TJxcPurchase& AOrder, int APurchaseID);
    // FriendID, FriendName, Address, ContactName and PhoneNumbers of the
    // cached supplier; false (nothing changed) when not cached.
    static bool ApplyFriend(TJxcPurchase& AOrder, int AFriendID);
    // AModifyingPurchaseID: 0 for an order never saved (its key is taken
    // inside the insert), else its key; set to the stored key on success.
    [[nodiscard]] static bool Save(
        TJxcPurchase& AOrder, TJxcPurchaseDetailList& ALines, int& AModifyingPurchaseID, QString& AError);
    // What the dialog's drop-downs offer: the values used so far, then an
    // empty item and the designed ones not yet present.
    static QStringList TransactionModes();
    static QStringList LogisticsNames();
    static QStringList RemarksForPrint();
};

class TJxcPurchaseDelete {
public:
    TJxcPurchaseDelete() = delete;
    // "采购入库记录：%d条", "采购付款记录：%d条", "采购发票记录：%d条" of the
    // order's records; empty when it has none. Invoices count too, so an
    // invoice never stays behind for a later order with the same key.
    static QString RelatedRecordsText(int APurchaseID);
    static QString RefusalText(const QString& APurchaseIDString, const QString& ARelatedRecords);
    // Its lines, the order and the log row in one transaction; refused
    // (false, AError) when related records exist or the order is gone.
    [[nodiscard]] static bool Delete(int APurchaseID, QString& AError);
};

// One goods bought in one step ("单品采购入库").
struct TJxcQuickPurchase {
    int GoodsID = 0;
    int FriendID = 0; // 0: "无"
    double Qty = 0;
    QString QtyStr;
    int QtyKind = 0; // 1: QtyStr is a package text
    double Price = 0;
    QString Remark;
    TDateTime CreationDateTime = 0; // 0: now
};

class TJxcPurchaseQuick {
public:
    TJxcPurchaseQuick() = delete;
    // "数量必须大于0", "单价必须大于等于0"; empty when the entry may be saved.
    static QString Check(const TJxcQuickPurchase& AEntry);
    // Quantity × price, exact to 5 places.
    static double Money(double AQty, double APrice);
    // The order with its one line, the payment of its whole money on the
    // supplier's last account (none for money 0), the receipt of the whole
    // quantity and the three states, in one transaction: all of it or
    // nothing, AError naming the failing step. The new key in APurchaseID.
    [[nodiscard]] static bool Save(const TJxcQuickPurchase& AEntry, int& APurchaseID, QString& AError);
    // The entry proposed for a goods: the supplier, price and print remark
    // of its newest purchase line, else no supplier and price 1. False when
    // the goods is not cached.
    static bool Propose(int AGoodsID, TJxcQuickPurchase& AEntry);
    static bool Propose_ByPurchaseDetailID(int ADetailID, TJxcQuickPurchase& AEntry);
    // The suppliers that have sold this goods before.
    static QList<int> UsedFriendIDs(int AGoodsID);
};
