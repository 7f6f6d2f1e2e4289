#pragma once
// Payments ("付款") and invoices ("收票") of purchase orders, singly and in
// batches, and the automatic payment of the quick purchase. Every write is
// one transaction: the record, then the order's paid (invoiced) money
// recomputed from its stored records and its states, so a batch is all or
// nothing.

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

class TJxcTransContext;

struct TJxcPurchaseMoneyEntry {
    int PurchaseID = 0;
    double Money = 0;
    QString AccountName; // payments only
    QString Remark;
    TDateTime BusinessDateTime = 0; // 0: none, dated by its creation
};

class TJxcPurchasePaymentUtils {
public:
    TJxcPurchasePaymentUtils() = delete;
    // The whole open amount (GoodsMoney − paid) as one kind-2 row on the
    // supplier's last account; nothing for an open amount of exactly 0.
    // True when a payment was committed.
    static bool Sub_AutoPay(int APurchaseID);
    // The same inside the caller's transaction; true also when nothing was
    // open.
    static bool AutoPaySteps(TJxcTransContext& ACtx, int APurchaseID);

    // "付款金额不能为0元" for an amount of 0; empty otherwise.
    static QString CheckPayment(double AMoney);
    // One payment; its key in AChangeID.
    static bool Pay(const TJxcPurchaseMoneyEntry& AEntry, int& AChangeID, QString& AError);
    // The account, remark and date of a stored payment (its amount stays).
    static bool ModifyPayment(int AChangeID, const QString& AAccountName, const QString& ARemark,
        TDateTime ABusinessDateTime, QString& AError);
    // The open amount of every order, with one account and remark, all or
    // nothing.
    static bool PayBatch(
        const QList<int>& APurchaseIDs, const QString& AAccountName, const QString& ARemark, QString& AError);
};

class TJxcPurchaseInvoiceSave {
public:
    TJxcPurchaseInvoiceSave() = delete;
    // "发票金额不能为0元" for an amount of 0; empty otherwise.
    static QString CheckInvoice(double AMoney);
    static bool AddInvoice(const TJxcPurchaseMoneyEntry& AEntry, int& AInvoiceID, QString& AError);
    // Remark and date of a stored invoice; the order's invoice date follows.
    static bool ModifyInvoice(
        int AInvoiceID, const QString& ARemark, TDateTime ABusinessDateTime, QString& AError);
    // The open invoice amount of every order, all or nothing.
    static bool InvoiceBatch(const QList<int>& APurchaseIDs, const QString& ARemark, QString& AError);
};

// The batch dialogs' sums.
class TJxcPurchaseBatchText {
public:
    TJxcPurchaseBatchText() = delete;
    // Goods money minus done money over the rows; "%.2f" when it has at
    // most two decimals, else "%.5f" (payments), always "%.2f" (invoices).
    static QString SumText(double ASum, bool ATwoDecimalsOnly);
    static QString CountText(int ACount); // "(共%d笔)"
};
