/*
 * Writes purchase orders and lines straight into the tables and reads single columns back by order
 * key. A new order starts with nothing paid, received or invoiced, and a test that needs another
 * state updates the row afterwards. Each insert is committed at once. OrderOfTwoLines builds on
 * the others and creates the supplier and goods before the rows that refer to them.
 */
#pragma once
// Purchase orders, their lines and helpers to read them back.

#include "SalesFixture.h"

#include "data/FbQuery.h"

class PurchaseDb : public SalesDb {
protected:
    // The order stores the name 'S', not the supplier's own. The fixed day gives numbers like
    // CG-20240315-000001.
    void AddPurchase(int AID, int AFriendID, double AGoodsMoney, double AGoodsQty = 0)
    {
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, GoodsMoney, "
                                "GoodsQty, PaidMoney, InvoicedMoney, StockInQty, PaymentState, StockInState, "
                                "InvoiceState, CreationDateTime) values (%1, %2, 'S', %3, %4, 0, 0, 0, 0, 0, "
                                "0, '2024-03-15 10:00:00')")
                     .arg(AID)
                     .arg(AFriendID)
                     .arg(AGoodsMoney)
                     .arg(AGoodsQty)))
            << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
    }
    // The line's goods name is 'G' and the goods key, so it differs from the goods' current name.
    // The price is 1, so money equals quantity.
    void AddPurchaseLine(
        int ADetailID, int APurchaseID, int ARowNo, int AGoodsID, double AQty, double AStockInQty)
    {
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, GoodsID, "
                                "GoodsName, QtyKind, QtyStr, Qty, Price, Money, StockInQty, Remark) values "
                                "(%1, %2, %3, %4, 'G%4', 0, '%5', %5, 1, %5, %6, '')")
                     .arg(ADetailID)
                     .arg(APurchaseID)
                     .arg(ARowNo)
                     .arg(AGoodsID)
                     .arg(AQty)
                     .arg(AStockInQty)))
            << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
    }
    // Order 1 of supplier 华强五金: goods A (10 in stock) × 5 and B (none)
    // × 4, nothing received. Gives the supplier.
    int OrderOfTwoLines()
    {
        const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
        AddGoods(1, QStringLiteral("A"), 10);
        AddGoods(2, QStringLiteral("B"), 0);
        // Money and quantity are both 5 + 4 = 9, matching the lines added next.
        AddPurchase(1, s, 9, 9);
        AddPurchaseLine(11, 1, 1, 1, 5, 0);
        AddPurchaseLine(12, 1, 2, 2, 4, 0);
        return s;
    }
    // For whole-number columns such as states; PurchaseMoney reads those with decimals.
    int Purchase(const QString& AColumn, int AID)
    {
        return Scalar(
            QStringLiteral("select %1 from t_Jxc_Purchase where PurchaseID=%2").arg(AColumn).arg(AID));
    }
    double PurchaseMoney(const QString& AColumn, int AID)
    {
        return Float(
            QStringLiteral("select %1 from t_Jxc_Purchase where PurchaseID=%2").arg(AColumn).arg(AID));
    }
    int Count(const QString& ATable) { return Scalar(QStringLiteral("select count(*) from %1").arg(ATable)); }
    // Moves the query's own cursor and leaves it at the end.
    static QList<int> Keys(TFbQuery& Q)
    {
        QList<int> keys;
        for (Q.First(); !Q.Eof(); Q.Next())
            keys << Q.FieldByName(QStringLiteral("PurchaseID")).AsInteger();
        return keys;
    }
};
