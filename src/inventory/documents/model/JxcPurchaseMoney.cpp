#include "inventory/documents/model/JxcPurchaseMoney.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"

namespace jxcpurchasemoney_detail {

const QString RecomputeStep = QStringLiteral("TJxcPurchaseThreeStates.DB_Recompute");

// The order's paid and invoiced money and its states from what is stored.
bool Recompute(TJxcTransContext& ACtx, int APurchaseID)
{
    QString error;
    if (TJxcPurchaseThreeStates::DB_Recompute(APurchaseID, error))
        return true;
    return ACtx.Fail(RecomputeStep, error);
}

// The order row locked first, so the paid and invoiced money read after
// it is what the last workstation committed and nobody adds to it meanwhile.
bool LoadOrder(TJxcTransContext& ACtx, int APurchaseID, TJxcPurchase& AOrder)
{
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

QString FriendRef(const TJxcPurchase& AOrder)
{
    const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AOrder.FriendID) : nullptr;
    return TJxcFriendUtils::MakeFriendReferenceString(AOrder.FriendID, f ? f->FriendName : AOrder.FriendName);
}

// One payment row of an order, then the order recomputed.
bool PaySteps(TJxcTransContext& ACtx, const TJxcPurchaseMoneyEntry& AEntry, int* AChangeID)
{
    TJxcPurchase order;
    if (!LoadOrder(ACtx, AEntry.PurchaseID, order))
        return false;
    TJxcAccountChange c;
    c.SetAccountChangeAction(acPurchasePayment);
    c.PurchaseID = order.PurchaseID;
    c.FriendID = order.FriendID;
    c.FriendRef = FriendRef(order);
    c.AccountName = AEntry.AccountName;
    c.OutMoney = TJxcDecimal::Round(AEntry.Money);
    c.Remark = AEntry.Remark;
    c.BusinessDateTime = AEntry.BusinessDateTime;
    TJxcTable::Stamp(c);
    if (!c.DB_Insert())
        return ACtx.Fail(QStringLiteral("TJxcAccountChange.DB_Insert"));
    if (AChangeID)
        *AChangeID = c.ChangeID;
    return Recompute(ACtx, order.PurchaseID);
}

bool InvoiceSteps(TJxcTransContext& ACtx, const TJxcPurchaseMoneyEntry& AEntry, int* AInvoiceID)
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
    inv.BusinessDateTime = AEntry.BusinessDateTime > 0 ? AEntry.BusinessDateTime : inv.CreationDateTime;
    if (!inv.DB_Insert())
        return ACtx.Fail(QStringLiteral("TJxcPurchaseInvoice.DB_Insert"));
    if (AInvoiceID)
        *AInvoiceID = inv.InvoiceID;
    return Recompute(ACtx, order.PurchaseID);
}

// GoodsMoney minus the money of the stored rows; AOk false on a failed read.
double OpenPayment(int APurchaseID, const TJxcPurchase& AOrder, bool& AOk)
{
    const double paid = TJxcAccountChangeDB::GetPaidMoney_ByPurchaseID(APurchaseID, AOk);
    return TJxcDecimal::Sub(AOrder.GoodsMoney, paid);
}

double OpenInvoice(int APurchaseID, const TJxcPurchase& AOrder, bool& AOk)
{
    const double done = TJxcPurchaseInvoiceDB::GetInvoiceMoney_ByPurchaseID(APurchaseID, AOk);
    return TJxcDecimal::Sub(AOrder.GoodsMoney, done);
}

// Every order of a batch with its open amount, all in one transaction.
bool Batch(const QList<int>& AIDs, QString& AError,
    const std::function<bool(TJxcTransContext&, int, const TJxcPurchase&)>& AOne)
{
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            for (int id : AIDs) {
                TJxcPurchase order;
                if (!LoadOrder(C, id, order) || !AOne(C, id, order))
                    return false;
            }
            return true;
        },
        &AError);
}

} // namespace jxcpurchasemoney_detail

namespace d_money = jxcpurchasemoney_detail;

bool TJxcPurchasePaymentUtils::AutoPaySteps(TJxcTransContext& ACtx, int APurchaseID)
{
    TJxcPurchase order;
    if (!d_money::LoadOrder(ACtx, APurchaseID, order))
        return false;
    bool ok = true;
    const double open = d_money::OpenPayment(APurchaseID, order, ok);
    if (!ok)
        return ACtx.Fail(QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"));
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
    return ok && paid;
}

QString TJxcPurchasePaymentUtils::CheckPayment(double AMoney)
{
    return TJxcDecimal::Round(AMoney) == 0 ? QStringLiteral("付款金额不能为0元") : QString();
}

bool TJxcPurchasePaymentUtils::Pay(const TJxcPurchaseMoneyEntry& AEntry, int& AChangeID, QString& AError)
{
    AChangeID = 0;
    AError = CheckPayment(AEntry.Money);
    if (!AError.isEmpty())
        return false;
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
            if (!TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("AccountName"), AAccountName)
                || !TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("Remark"), ARemark)
                || !TJxcTable::UpdateColumn(table, key, AChangeID, QStringLiteral("BusinessDateTime"),
                    QVariant::fromValue(TVarDateTime(ABusinessDateTime))))
                return C.Fail(step);
            return d_money::Recompute(C, c.PurchaseID);
        },
        &AError);
}

bool TJxcPurchasePaymentUtils::PayBatch(
    const QList<int>& APurchaseIDs, const QString& AAccountName, const QString& ARemark, QString& AError)
{
    return d_money::Batch(
        APurchaseIDs, AError, [&](TJxcTransContext& C, int AID, const TJxcPurchase& AOrder) {
            bool ok = true;
            TJxcPurchaseMoneyEntry e;
            e.PurchaseID = AID;
            e.Money = d_money::OpenPayment(AID, AOrder, ok);
            e.AccountName = AAccountName;
            e.Remark = ARemark;
            if (!ok)
                return C.Fail(QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"));
            return e.Money == 0 || d_money::PaySteps(C, e, nullptr);
        });
}

QString TJxcPurchaseInvoiceSave::CheckInvoice(double AMoney)
{
    return TJxcDecimal::Round(AMoney) == 0 ? QStringLiteral("发票金额不能为0元") : QString();
}

bool TJxcPurchaseInvoiceSave::AddInvoice(
    const TJxcPurchaseMoneyEntry& AEntry, int& AInvoiceID, QString& AError)
{
    AInvoiceID = 0;
    AError = CheckInvoice(AEntry.Money);
    if (!AError.isEmpty())
        return false;
    int id = 0;
    const bool ok = TJxcTransaction::Run(
        AnyDB(), [&](TJxcTransContext& C) { return d_money::InvoiceSteps(C, AEntry, &id); }, &AError);
    AInvoiceID = ok ? id : 0;
    return ok;
}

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
            return d_money::Recompute(C, inv.PurchaseID);
        },
        &AError);
}

bool TJxcPurchaseInvoiceSave::InvoiceBatch(
    const QList<int>& APurchaseIDs, const QString& ARemark, QString& AError)
{
    return d_money::Batch(
        APurchaseIDs, AError, [&](TJxcTransContext& C, int AID, const TJxcPurchase& AOrder) {
            bool ok = true;
            TJxcPurchaseMoneyEntry e;
            e.PurchaseID = AID;
            e.Money = d_money::OpenInvoice(AID, AOrder, ok);
            e.Remark = ARemark;
            if (!ok)
                return C.Fail(QStringLiteral("TJxcPurchaseInvoiceDB.GetInvoiceMoney_ByPurchaseID"));
            return e.Money == 0 || d_money::InvoiceSteps(C, e, nullptr);
        });
}

QString TJxcPurchaseBatchText::SumText(double ASum, bool ATwoDecimalsOnly)
{
    const qint64 scaled = TJxcDecimal::ToScaled(ASum);
    if (ATwoDecimalsOnly || scaled % 1000 == 0)
        return TJxcDecimal::Text2(ASum);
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
