#pragma once
// The money ledger t_Jxc_Account_Change: one row per movement of the shop's
// money (a collection against a sales order, a payment against a purchase
// order, other income, other expense), naming the account as free text.
// No balance is stored; sums come from the rows. The collection and payment
// states of the orders are computed from these rows.

#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class QComboBox;
class TDataSet;

// The kind codes stored in AccountChangeAction (there is no code 0).
enum TJxcAccountChangeAction : int {
    acSalesCollection = 1, // "销售收款": InMoney, SalesID, customer
    acPurchasePayment = 2, // "采购付款": OutMoney, PurchaseID, supplier
    acOtherIncome = 3, // "其它收入": InMoney, Reason
    acOtherExpense = 4, // "其它支出": OutMoney, Reason
};

class TJxcAccountChange : public TEntity_Jxc_AccountChange {
    Q_GADGET
    PP_GADGET_META
public:
    void SetAccountChangeAction(TJxcAccountChangeAction AAction) { AccountChangeAction = int(AAction); }
    // "SZ-yyyymmdd-NNNNNN" of the row's creation.
    QString ChangeIDString() const;
    // All fields with a new key computed inside the insert (retried when
    // another workstation took it), written back; true when above 0.
    [[nodiscard]] bool DB_Insert();
    bool LoadFromDB_ByChangeID(int AChangeID);
};

class TJxcAccountChangeDB {
public:
    TJxcAccountChangeDB() = delete;
    // 1 + the largest ChangeID, at least 1; 0 when the query failed.
    static int GetNextChangeID();
    // The account of the friend's newest row; empty for key <= 0 or none.
    static QString GetLastAccountName_ByFriendID(int AFriendID);
    // Of the payments (kind 2) of a purchase order: the latest
    // BusinessDateTime when above 0, else the latest CreationDateTime; 0
    // for key 0 or no payment.
    static TDateTime GetMaxBusinessDateTime_ByPurchaseID(int APurchaseID);
    // The same over the collections (kind 1) of a sales order.
    static TDateTime GetMaxBusinessDateTime_BySalesID(int ASalesID);
    // The collected (InMoney of kind 1) or paid (OutMoney of kind 2) money
    // of one order, summed exactly by the database; AOk false when the
    // query failed.
    static double GetCollectedMoney_BySalesID(int ASalesID, bool& AOk);
    static double GetPaidMoney_ByPurchaseID(int APurchaseID, bool& AOk);
    // Rows of an order (any kind); 0 on error.
    static int GetRecordCount_BySalesID(int ASalesID);
    static int GetRecordCount_ByPurchaseID(int APurchaseID);
};

class TJxcAccountChangeComboBox {
public:
    TJxcAccountChangeComboBox() = delete;
    // Empty item, the names used so far, empty item, the five default
    // accounts (a fresh database: empty item and the defaults).
    static void FillAccountName(QComboBox* ACombo);
    // Appends: empty item, the reasons used for that kind sorted (letter
    // case ignored), empty item. The combo is not emptied first.
    static void FillReason(QComboBox* ACombo, int AAction);
    static QString DefaultAccountNames() { return QStringLiteral("现金,微信,支付宝,工商银行,农业银行"); }
};

class TJxcAccountChangeDataSet {
public:
    TJxcAccountChangeDataSet() = delete;
    // The kind text, "<%d>" for any other stored number.
    static QString GetActionText(int AAction);
    static void Calc_AccountChangeAction(TDataSet& ADataSet);
    static void Calc_ChangeIDString(TDataSet& ADataSet);
    // Into "Calc_FriendAndReason", else "Calc_FriendNameAndReason": the
    // cached friend's name and "Reason" joined by "，".
    static void Calc_FriendNameAndReason(TDataSet& ADataSet);
    // InMoney for kinds 1 and 3, OutMoney for 2 and 4; unset otherwise.
    static void Calc_Money(TDataSet& ADataSet);
};
