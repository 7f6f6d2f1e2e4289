#pragma once
// Payments ("付款") and invoices ("收票") of purchase orders, singly and in
// batches, and the automatic payment of the quick purchase. Every write is
// one transaction: the record, then the order's paid (invoiced) money
// recomputed from its stored records and its states, so a batch is all or
// nothing.

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <functional>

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
    // The whole open amount (GoodsMoney − paid, in the cents shown) as one
    // kind-2 row on the supplier's last account; nothing when none is open.
    // True when a payment was committed.
    [[nodiscard]] static bool Sub_AutoPay(int APurchaseID);
    // The same inside the caller's transaction; true also when nothing was
    // open.
    [[nodiscard]] static bool AutoPaySteps(TJxcTransContext& ACtx, int APurchaseID);

    // "付款金额不能为0元" for an amount of 0; empty otherwise.
    static QString CheckPayment(double AMoney);
    // Asked before a payment above what the order has open now
    // (TNumberStateUtils::AboveOpenQuestion); empty when not above.
    static QString AboveOpenQuestion(int APurchaseID, double AMoney);
    // One payment; its key in AChangeID.
    [[nodiscard]] static bool Pay(const TJxcPurchaseMoneyEntry& AEntry, int& AChangeID, QString& AError);
    // The account, remark and date of a stored payment (its amount stays).
    [[nodiscard]] static bool ModifyPayment(int AChangeID, const QString& AAccountName,
        const QString& ARemark, TDateTime ABusinessDateTime, QString& AError);
};

class TJxcPurchaseInvoiceSave {
public:
    TJxcPurchaseInvoiceSave() = delete;
    // "发票金额不能为0元" for an amount of 0; empty otherwise.
    static QString CheckInvoice(double AMoney);
    // Asked before an invoice above what the order has open now.
    static QString AboveOpenQuestion(int APurchaseID, double AMoney);
    [[nodiscard]] static bool AddInvoice(
        const TJxcPurchaseMoneyEntry& AEntry, int& AInvoiceID, QString& AError);
    // Remark and date of a stored invoice; the order's invoice date follows.
    [[nodiscard]] static bool ModifyInvoice(
        int AInvoiceID, const QString& ARemark, TDateTime ABusinessDateTime, QString& AError);
};

enum class TJxcPurchaseBatchKind { Payment, StockIn, Invoice };

struct TJxcPurchaseBatchArgs {
    TJxcPurchaseBatchKind Kind = TJxcPurchaseBatchKind::Payment;
    QList<int> PurchaseIDs; // in list order
    QString AccountName; // payments
    QString Remark; // payments and invoices
    // Before each order (the display); may be empty.
    std::function<void(int AIndex, int APurchaseID)> BeforeOrder;
};

// What a batch run did, read from what it stored, not from the sums the
// list showed before it.
struct TJxcPurchaseBatchOutcome {
    bool Ok = false;
    QList<int> Done; // paid, received or invoiced (kept only when stored)
    // Nothing was open any more under the order's lock (another workstation
    // finished it meanwhile).
    QList<int> Finished;
    int FailedPurchaseID = 0;
    QList<int> NotRun; // stock-in: after the failure
    QString Error;
    double Total = 0; // money or quantity stored by this run

    // "批处理结束，一共付款%s元！" ... or "批处理失败！", naming the orders
    // skipped (finished elsewhere), failed and not processed and, last,
    // the reason.
    QString MessageText(TJxcPurchaseBatchKind AKind) const;
};

// Payments and invoices are all or nothing (one transaction over every
// order, each paying its open amount in the cents shown); stock-in commits
// order by order and stops at the first failure.
class TJxcPurchaseBatchRun {
public:
    TJxcPurchaseBatchRun() = delete;
    static TJxcPurchaseBatchOutcome Run(const TJxcPurchaseBatchArgs& AArgs);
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
