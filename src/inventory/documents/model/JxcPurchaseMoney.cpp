/*
 * Records payments and invoices against purchase orders and keeps the order's money and states in
 * step with them. A write runs in a transaction: the order row is locked and read, the record
 * inserted or changed, and the order then recomputed from its stored records. PaySteps and
 * InvoiceSteps hold the insert sequence, shared by single entries and batches, and expect a
 * transaction already opened by their caller. The batch run pays or invoices all its orders in one
 * transaction, but hands stock-in to a separate transaction object per order. The text helpers at
 * the end only format results.
 */
#include "inventory/documents/model/JxcPurchaseMoney.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/documents/model/JxcBatchMessage.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"

namespace jxcpurchasemoney_detail {

// Named as the failing step whenever the recompute fails, whichever payment or invoice path led to
// it.
const QString RecomputeStep = QStringLiteral("TJxcPurchaseThreeStates.DB_Recompute");

// The order's paid and invoiced money and its states from what is stored.
[[nodiscard]] bool Recompute(TJxcTransContext& ACtx, int APurchaseID)
{
    // A false result travels up through the transaction body, so the record written just before is
    // not kept without matching order totals.
    QString error;
    if (TJxcPurchaseThreeStates::DB_Recompute(APurchaseID, error))
        return true;
    return ACtx.Fail(RecomputeStep, error);
}

// The order row locked first, so the paid and invoiced money read after
// it is what the last workstation committed and nobody adds to it meanwhile.
bool LoadOrder(TJxcTransContext& ACtx, int APurchaseID, TJxcPurchase& AOrder)
{
    // LockRow may return false for two reasons. A database error ends the method here; otherwise
    // the load below decides and reports that the order no longer exists. A key below 1 is refused
    // without touching the database.
    if (APurchaseID >= 1
        && !TJxcStockMove::LockRow(ACtx, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"),
            APurchaseID, QStringLiteral("TJxcPurchase.LoadFromDB_ByPurchaseID"))
        && ACtx.DB.LastExecutionFailed())
        return false;
    if (APurchaseID < 1 || !AOrder.LoadFromDB_ByPurchaseID(APurchaseID))
        return ACtx.Fail(
            QStringLiteral("TJxcPurchase.LoadFromDB_ByPurchaseID"), QStringLiteral("该采购单已不存在"));
    return true;
}

// Prefers the supplier name in the cache and falls back to the name stored on the order when the
// cache is absent or lacks the supplier.
QString FriendRef(const TJxcPurchase& AOrder)
{
    const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AOrder.FriendID) : nullptr;
    return TJxcFriendUtils::MakeFriendReferenceString(AOrder.FriendID, f ? f->FriendName : AOrder.FriendName);
}

// One payment row of an order, then the order recomputed.
[[nodiscard]] bool PaySteps(TJxcTransContext& ACtx, const TJxcPurchaseMoneyEntry& AEntry, int* AChangeID)
{
    // The order is loaded here even if the caller has just done so. Within the same transaction
    // the row is already locked, so the second read sees the same order, and a direct call from
    // Pay gets the lock as well.
    TJxcPurchase order;
    if (!LoadOrder(ACtx, AEntry.PurchaseID, order))
        return false;
    TJxcAccountChange c;
    c.SetAccountChangeAction(acPurchasePayment);
    c.PurchaseID = order.PurchaseID;
    c.FriendID = order.FriendID;
    c.FriendRef = FriendRef(order);
    c.AccountName = AEntry.AccountName;
    // A payment to a supplier is booked as outgoing money, rounded before it is stored so that
    // later sums work with the rounded figure.
    c.OutMoney = TJxcDecimal::Round(AEntry.Money);
    c.Remark = AEntry.Remark;
    c.BusinessDateTime = AEntry.BusinessDateTime;
    TJxcTable::Stamp(c);
    if (!c.DB_Insert())
        return ACtx.Fail(QStringLiteral("TJxcAccountChange.DB_Insert"));
    // Batch and automatic payments pass null because they have no use for the new key.
    if (AChangeID)
        *AChangeID = c.ChangeID;
    // Must follow the insert, since the recompute sums the stored rows and would otherwise miss
    // this one.
    return Recompute(ACtx, order.PurchaseID);
}

// Follows the same sequence as PaySteps, but writes to the invoice records and ignores the entry's
// account name, as no account is moved by an invoice.
[[nodiscard]] bool InvoiceSteps(TJxcTransContext& ACtx, const TJxcPurchaseMoneyEntry& AEntry, int* AInvoiceID)
{
    TJxcPurchase order;
    if (!LoadOrder(ACtx, AEntry.PurchaseID, order))
        return false;
    TJxcPurchaseInvoice inv;
    inv.PurchaseID = order.PurchaseID;
    inv.FriendID = order.FriendID;
    inv.FriendRef = FriendRef(order);
    inv.InvoiceMoney = TJxcDecimal::Round(AEntry.Money);
    inv.Remark = AEntry.Remark;
    TJxcTable::Stamp(inv);
    // Needs the stamp above: an entry dated 0 takes the creation time that Stamp has just set.
    inv.BusinessDateTime = AEntry.BusinessDateTime > 0 ? AEntry.BusinessDateTime : inv.CreationDateTime;
    if (!inv.DB_Insert())
        return ACtx.Fail(QStringLiteral("TJxcPurchaseInvoice.DB_Insert"));
    if (AInvoiceID)
        *AInvoiceID = inv.InvoiceID;
    return Recompute(ACtx, order.PurchaseID);
}

// GoodsMoney minus the money of the stored rows, in the cents shown (the
// rule the state is judged by); AOk false on a failed read.
double OpenPayment(int APurchaseID, const TJxcPurchase& AOrder, bool& AOk)
{
    // With GoodsMoney 100 and stored payments of 30 the result is 70. When AOk comes back false
    // the returned figure means nothing, so callers test AOk before using it.
    const double paid = TJxcAccountChangeDB::GetPaidMoney_ByPurchaseID(APurchaseID, AOk);
    return TJxcOrderStateBatchHelper::OpenMoney(AOrder.GoodsMoney, paid);
}

double OpenInvoice(int APurchaseID, const TJxcPurchase& AOrder, bool& AOk)
{
    // Measures against the stored invoices instead of the payments; an order may be fully paid and
    // still have its whole invoice open.
    const double done = TJxcPurchaseInvoiceDB::GetInvoiceMoney_ByPurchaseID(APurchaseID, AOk);
    return TJxcOrderStateBatchHelper::OpenMoney(AOrder.GoodsMoney, done);
}

// One order of a payment or invoice batch inside the batch's transaction:
// its open amount read under the order's lock.
enum class OrderResult { Failed, Done, Finished };
// The amount is worked out here and not taken from the list, so an order completed on another
// workstation ends as Finished instead of being paid twice. AMoney differs from 0 only when the
// result is Done.
OrderResult MoneyOrder(TJxcTransContext& C, const TJxcPurchaseBatchArgs& AArgs, int AID, double& AMoney)
{
    AMoney = 0;
    const bool pay = AArgs.Kind == TJxcPurchaseBatchKind::Payment;
    TJxcPurchase order;
    if (!LoadOrder(C, AID, order))
        return OrderResult::Failed;
    bool ok = true;
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = AID;
    e.Money = pay ? OpenPayment(AID, order, ok) : OpenInvoice(AID, order, ok);
    // A failed read must not be taken for "nothing paid yet", which would pay the whole order
    // again.
    if (!ok) {
        C.Fail(pay ? QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID")
                   : QStringLiteral("TJxcPurchaseInvoiceDB.GetInvoiceMoney_ByPurchaseID"));
        return OrderResult::Failed;
    }
    // An exact comparison is enough because the open amount is already expressed in whole cents.
    if (e.Money == 0)
        return OrderResult::Finished;
    e.AccountName = AArgs.AccountName;
    e.Remark = AArgs.Remark;
    if (!(pay ? PaySteps(C, e, nullptr) : InvoiceSteps(C, e, nullptr)))
        return OrderResult::Failed;
    AMoney = e.Money;
    return OrderResult::Done;
}

} // namespace jxcpurchasemoney_detail

namespace d_money = jxcpurchasemoney_detail;

// Runs inside the caller's transaction, so a false result has to make the caller's body fail too.
// The account is the one last used for this supplier.
bool TJxcPurchasePaymentUtils::AutoPaySteps(TJxcTransContext& ACtx, int APurchaseID)
{
    TJxcPurchase order;
    if (!d_money::LoadOrder(ACtx, APurchaseID, order))
        return false;
    bool ok = true;
    const double open = d_money::OpenPayment(APurchaseID, order, ok);
    if (!ok)
        return ACtx.Fail(QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"));
    // Nothing open counts as success, so a caller's larger transaction goes on without a payment
    // row.
    if (open == 0)
        return true;
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = APurchaseID;
    e.Money = open;
    e.AccountName = TJxcAccountChangeDB::GetLastAccountName_ByFriendID(order.FriendID);
    return d_money::PaySteps(ACtx, e, nullptr);
}

bool TJxcPurchasePaymentUtils::Sub_AutoPay(int APurchaseID)
{
    if (APurchaseID < 1)
        return false;
    bool paid = false;
    // AutoPaySteps returns true whether or not it paid, so the open amount is read first to tell
    // the two apart. The lock taken by this first load is held until the end, which keeps both
    // reads in agreement.
    const bool ok = TJxcTransaction::Run(AnyDB(), [&](TJxcTransContext& C) {
        TJxcPurchase order;
        if (!d_money::LoadOrder(C, APurchaseID, order))
            return false;
        bool read = true;
        paid = d_money::OpenPayment(APurchaseID, order, read) != 0;
        if (!read)
            return C.Fail(QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"));
        return AutoPaySteps(C, APurchaseID);
    });
    // Both are needed: an open amount was found, and the transaction that paid it was committed.
    return ok && paid;
}

// An empty text means the amount is accepted. Pay calls this before opening a transaction, so a
// refused amount costs no lock.
QString TJxcPurchasePaymentUtils::CheckPayment(double AMoney)
{
    return TJxcDecimal::IsZeroShown(AMoney) ? QStringLiteral("付款金额不能为0元") : QString();
}

// Compares with the PaidMoney stored on the order, read without a lock, so the answer is only a
// hint for the user and may be out of date by the time Pay runs. A missing order gives no
// question; Pay then reports it.
QString TJxcPurchasePaymentUtils::AboveOpenQuestion(int APurchaseID, double AMoney)
{
    TJxcPurchase purchase;
    if (APurchaseID <= 0 || !purchase.LoadFromDB_ByPurchaseID(APurchaseID))
        return QString();
    return TNumberStateUtils::AboveOpenQuestion(
        TNumberStateUtils::TMoneyTrack::PurchasePayment, AMoney, purchase.PaidMoney, purchase.GoodsMoney);
}

bool TJxcPurchasePaymentUtils::Pay(const TJxcPurchaseMoneyEntry& AEntry, int& AChangeID, QString& AError)
{
    AChangeID = 0;
    AError = CheckPayment(AEntry.Money);
    if (!AError.isEmpty())
        return false;
    // The key goes to a local first, because the insert can succeed and the recompute or commit
    // still fail. The caller then gets 0 and not the key of a row that was undone.
    int id = 0;
    const bool ok = TJxcTransaction::Run(
        AnyDB(), [&](TJxcTransContext& C) { return d_money::PaySteps(C, AEntry, &id); }, &AError);
    AChangeID = ok ? id : 0;
    return ok;
}

bool TJxcPurchasePaymentUtils::ModifyPayment(int AChangeID, const QString& AAccountName,
    const QString& ARemark, TDateTime ABusinessDateTime, QString& AError)
{
    TJxcAccountChange c;
    // The table also holds account changes of other kinds; checking the action keeps them from
    // being edited as purchase payments.
    if (AChangeID < 1 || !c.LoadFromDB_ByChangeID(AChangeID) || c.AccountChangeAction != acPurchasePayment) {
        AError = QStringLiteral("该付款记录已不存在");
        return false;
    }
    const QString table = QStringLiteral("t_Jxc_Account_Change");
    const QString key = QStringLiteral("ChangeID");
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            const QString step = QStringLiteral("TJxcAccountChange.DB_Update");
            // The three updates stop at the first failure, and the transaction drops those already
            // made, so a payment is never left half changed.
            if (!TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("AccountName"), AAccountName)
                || !TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("Remark"), ARemark)
                || !TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("BusinessDateTime"),
                    QVariant::fromValue(TVarDateTime(ABusinessDateTime))))
                return C.Fail(step);
            // The order is taken from the payment row itself, so the caller cannot name a wrong
            // one.
            return d_money::Recompute(C, c.PurchaseID);
        },
        &AError);
}

QString TJxcPurchaseInvoiceSave::CheckInvoice(double AMoney)
{
    return TJxcDecimal::IsZeroShown(AMoney) ? QStringLiteral("发票金额不能为0元") : QString();
}

// Works like the payment question, but against InvoicedMoney, again from an unlocked read.
QString TJxcPurchaseInvoiceSave::AboveOpenQuestion(int APurchaseID, double AMoney)
{
    TJxcPurchase purchase;
    if (APurchaseID <= 0 || !purchase.LoadFromDB_ByPurchaseID(APurchaseID))
        return QString();
    return TNumberStateUtils::AboveOpenQuestion(
        TNumberStateUtils::TMoneyTrack::PurchaseInvoice, AMoney, purchase.InvoicedMoney, purchase.GoodsMoney);
}

bool TJxcPurchaseInvoiceSave::AddInvoice(
    const TJxcPurchaseMoneyEntry& AEntry, int& AInvoiceID, QString& AError)
{
    AInvoiceID = 0;
    AError = CheckInvoice(AEntry.Money);
    if (!AError.isEmpty())
        return false;
    // As in Pay, the key is handed out only after the commit.
    int id = 0;
    const bool ok = TJxcTransaction::Run(
        AnyDB(), [&](TJxcTransContext& C) { return d_money::InvoiceSteps(C, AEntry, &id); }, &AError);
    AInvoiceID = ok ? id : 0;
    return ok;
}

// The amount cannot be changed here; only the remark and business date are written.
bool TJxcPurchaseInvoiceSave::ModifyInvoice(
    int AInvoiceID, const QString& ARemark, TDateTime ABusinessDateTime, QString& AError)
{
    TJxcPurchaseInvoice inv;
    if (AInvoiceID < 1
        || !TJxcTable::LoadRow(
            inv, QStringLiteral("t_Jxc_Purchase_Invoice"), QStringLiteral("InvoiceID"), AInvoiceID)) {
        AError = QStringLiteral("该发票记录已不存在");
        return false;
    }
    const QString table = QStringLiteral("t_Jxc_Purchase_Invoice");
    const QString key = QStringLiteral("InvoiceID");
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (!TJxcTable::UpdateColumn(table, key, AInvoiceID, QStringLiteral("Remark"), ARemark)
                || !TJxcTable::UpdateColumn(table, key, AInvoiceID, QStringLiteral("BusinessDateTime"),
                    QVariant::fromValue(TVarDateTime(ABusinessDateTime))))
                return C.Fail(QStringLiteral("TJxcPurchaseInvoice.DB_Update"));
            // The order carries data derived from its invoices, so a changed date has to be
            // brought over in the same transaction.
            return d_money::Recompute(C, inv.PurchaseID);
        },
        &AError);
}

// Stock-in sets no AllUndone text, because orders received before a failure stay committed. A new
// batch kind needs its own case here, or its message has no headline.
QString TJxcPurchaseBatchOutcome::MessageText(TJxcPurchaseBatchKind AKind) const
{
    TJxcBatchMessage m;
    m.Ok = Ok;
    switch (AKind) {
    case TJxcPurchaseBatchKind::Payment:
        m.Headline = QStringLiteral("批处理结束，一共付款%1元！").arg(TJxcDecimal::Text2(Total));
        m.AllUndone = QStringLiteral("本次付款全部撤销，没有保存任何付款记录。");
        break;
    case TJxcPurchaseBatchKind::StockIn:
        m.Headline = QStringLiteral("批处理结束，一共入库数量%1！").arg(TJxcDecimal::TextQty(Total));
        break;
    case TJxcPurchaseBatchKind::Invoice:
        m.Headline = QStringLiteral("批处理结束，一共收票%1元！").arg(TJxcDecimal::Text2(Total));
        m.AllUndone = QStringLiteral("本次收票全部撤销，没有保存任何收票记录。");
        break;
    }
    m.Done = Done;
    m.Failed = FailedPurchaseID;
    m.Skipped = {{QStringLiteral("已跳过（其它电脑已经处理完毕）"), Finished}};
    m.NotRun = NotRun;
    m.Error = Error;
    // The formatter turns the plain integer keys into the order numbers users know.
    return m.Text(&TJxcCachingPurchaseID::MakePurchaseIDString);
}

// Stock-in fills the outcome as it goes, since each order is final once saved. Payments and
// invoices collect in local variables and reach the outcome only after the common commit.
TJxcPurchaseBatchOutcome TJxcPurchaseBatchRun::Run(const TJxcPurchaseBatchArgs& AArgs)
{
    TJxcPurchaseBatchOutcome out;
    const QList<int>& ids = AArgs.PurchaseIDs;
    // For payments and invoices this callback runs inside the open transaction, so a slow one
    // keeps the order rows locked for other workstations.
    auto before = [&](int i) {
        if (AArgs.BeforeOrder)
            AArgs.BeforeOrder(i, ids[i]);
    };
    if (AArgs.Kind == TJxcPurchaseBatchKind::StockIn) {
        for (int i = 0; i < ids.size(); ++i) {
            before(i);
            TJxcPurchaseStockInTrans_ForBatch trans;
            trans.FPurchaseID = ids[i];
            // With keys 11, 12, 13 and a failure at 12, Done holds 11, FailedPurchaseID is 12 and
            // NotRun holds 13. Total keeps the quantity of 11, which remains received.
            if (!trans.SaveData()) {
                out.FailedPurchaseID = ids[i];
                out.NotRun = ids.mid(i + 1);
                out.Error = trans.FError;
                return out;
            }
            // The save succeeded but found nothing left to receive, so the order counts as
            // Finished and adds nothing to Total.
            if (trans.FNothingOpen) {
                out.Finished << ids[i];
                continue;
            }
            out.Done << ids[i];
            out.Total = TJxcDecimal::Add(out.Total, trans.GetStockInQty());
        }
        out.Ok = true;
        return out;
    }

    // Payments and invoices: one transaction over every order.
    QList<int> done, finished;
    double total = 0;
    int failedAt = -1;
    QString error;
    out.Ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // Reset inside the body, so that running it again would start from nothing and not
            // count orders twice.
            done.clear();
            finished.clear();
            total = 0;
            failedAt = -1;
            for (int i = 0; i < ids.size(); ++i) {
                before(i);
                double money = 0;
                switch (d_money::MoneyOrder(C, AArgs, ids[i], money)) {
                case d_money::OrderResult::Failed:
                    // Remembered by index; returning false undoes the orders handled before this
                    // one as well.
                    failedAt = i;
                    return false;
                case d_money::OrderResult::Finished:
                    finished << ids[i];
                    break;
                case d_money::OrderResult::Done:
                    done << ids[i];
                    total = TJxcDecimal::Add(total, money);
                    break;
                }
            }
            return true;
        },
        &error);
    if (out.Ok) {
        out.Done = done;
        out.Finished = finished;
        out.Total = total;
        return out;
    }
    // The index stays -1 when the failure came from outside an order's steps, for example from the
    // commit; FailedPurchaseID then stays 0. Done, Finished and Total keep their empty defaults,
    // as nothing was stored.
    if (failedAt >= 0)
        out.FailedPurchaseID = ids[failedAt];
    out.Error = error;
    return out;
}

QString TJxcPurchaseBatchText::SumText(double ASum, bool ATwoDecimalsOnly)
{
    // The scaled value counts units of 0.00001, so a remainder by 1000 tells whether there is
    // anything beyond two decimals. 12.34 becomes 1234000, remainder 0, and takes the short form;
    // 12.345 becomes 1234500, remainder 500, and is shown as 12.34500.
    const qint64 scaled = TJxcDecimal::ToScaled(ASum);
    if (ATwoDecimalsOnly || scaled % 1000 == 0)
        return TJxcDecimal::Text2(ASum);
    // The sign is handled apart because the whole part can be 0: -0.005 is -500 scaled, and -500 /
    // 100000 alone would lose the minus. The remainder is padded to five digits, giving -0.00500.
    const qint64 whole = scaled < 0 ? -scaled : scaled;
    return QStringLiteral("%1%2.%3")
        .arg(scaled < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100000)
        .arg(whole % 100000, 5, 10, QLatin1Char('0'));
}

QString TJxcPurchaseBatchText::CountText(int ACount)
{
    return QStringLiteral("(共%1笔)").arg(ACount);
}
