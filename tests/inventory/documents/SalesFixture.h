/*
 * Gives a test one-call helpers that put rows in place, and one that reads a single value back.
 * Friends and collection rows go through their model classes, while an order is written with a
 * plain insert, so the test picks its key and state columns itself. The helpers that write rows
 * share the connection db and report a failure through gtest with the connection's last message.
 * Order lines are different: they are only added to an order in memory.
 */
#pragma once
// Short ways to add customers, orders and money rows for the list tests.

#include "DocumentsFixture.h"

#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcSales.h"

// The documents fixture with customers and suppliers of either kind,
// orders in given states and money rows.
class SalesDb : public DocumentsDb {
protected:
    int AddFriend(
        int AKind, const QString& AName, const QString& AAddress = QString(), TDateTime ACreated = 0)
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        f.Address = AAddress;
        f.CreationDateTime = ACreated;
        // EXPECT and not ASSERT: gtest's fatal macros return without a value, which a function
        // returning int does not allow.
        EXPECT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        // Runs after the commit, so the friends list in memory is read again with the new row in
        // it.
        friends.LoadFromDB_All();
        return f.FriendID;
    }
    // A plain order row (no lines), committed.
    void AddOrder(int AID, int AFriendID, const QString& AGoodsText = QString(), int AStockOutState = 0,
        int AIsNoInvoiceRequired = 0, bool ACommit = true)
    {
        db.ClearSqlTextAndParams();
        db.AddSqlText(
            QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, GoodsText, StockOutState, "
                           "IsNoInvoiceRequired, CreationDateTime) values (:ID, :F, :G, :S, :N, :C)"));
        db.AddWhereParam(QStringLiteral("ID"), AID);
        db.AddWhereParam(QStringLiteral("F"), AFriendID);
        db.AddWhereParam(QStringLiteral("G"), AGoodsText);
        db.AddWhereParam(QStringLiteral("S"), AStockOutState);
        db.AddWhereParam(QStringLiteral("N"), AIsNoInvoiceRequired);
        // Each order gets the same date, 1 December 2026, which the date range tests rely on.
        db.AddWhereParam(
            QStringLiteral("C"), QVariant::fromValue(TVarDateTime(dtv::EncodeDate(2026, 12, 1))));
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(db.DoExecNonQuery(QString())) << db.LastExceptionMessage.toStdString();
        // With ACommit false the row stays in the open transaction, so a loop over many orders can
        // commit once at its end.
        if (ACommit)
            db.CommitTrans();
    }
    void AddCollection(int ASalesID, int AFriendID, double AMoney)
    {
        TJxcAccountChange c;
        c.SetAccountChangeAction(acSalesCollection);
        c.SalesID = ASalesID;
        c.FriendID = AFriendID;
        c.FriendRef = QStringLiteral("old");
        c.InMoney = AMoney;
        c.CreationDateTime = dtv::EncodeDate(2026, 12, 1);
        ASSERT_TRUE(c.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
    }
    // Writes nothing to the database: the line is stored when the test saves S. The returned
    // pointer lets the test change the line further.
    static TJxcSalesDetail* AddLine(
        TJxcSales& S, const QString& AName, double AQty, double APrice, double ACost = 0)
    {
        TJxcSalesDetail* d = S.DetailList().Add();
        d->GoodsName = AName;
        d->Qty = AQty;
        d->Price = APrice;
        d->CostPrice = ACost;
        return d;
    }
    QString Text(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarStr(ASql);
    }
};
