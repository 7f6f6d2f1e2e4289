#include "inventory/model/JxcDocumentSave.h"

#include "app/BusinessLog.h"
#include "app/ManualConfig.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"

#include <QHash>

namespace jxcdocumentsave_detail {

QString StepError(const QString& AStep, const QString& AReason)
{
    return QStringLiteral("%1时出错：%2").arg(AStep, AReason);
}

// The database's reason for the last failure, or a plain word when it gave none.
QString Reason()
{
    const QString m = AnyDB().LastExceptionMessage;
    return m.isEmpty() ? QStringLiteral("数据库没有执行该操作") : m;
}

TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() && !AValue.isNull() ? AValue.toDouble() : 0;
}

// The latest business date of an order's stock records, else their latest
// creation date; AOk false when the query failed.
TDateTime StockDate(const QString& ATable, const QString& AKeyField, int AKey, bool& AOk)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(
        QStringLiteral("select max(BusinessDateTime) Max1,max(CreationDateTime) Max2 from %1").arg(ATable));
    db.AddWhereParam(AKeyField, AKey);
    QVariant business, creation;
    db.DoSelect_ScalarVariant(business, creation);
    AOk = !db.LastExecutionFailed();
    const TDateTime b = DateOf(business);
    return b > 0 ? b : DateOf(creation);
}

// The day's text log of the inventory, when switched on: only after the commit.
void SaveLogFile(const TBusinessLogRecord_Saving& ALog)
{
    const TManualConfig* config = ManualConfig();
    if (ALog.IsChanged() && config && config->EnableJxcFileLog)
        ALog.SaveToFile();
}

bool Differs(double A, double B)
{
    return TJxcDecimal::ToScaled(A) != TJxcDecimal::ToScaled(B);
}

// The order's stock-out (stock-in) rows are rewritten by the stock classes.
bool DefaultStockOutFriendUpdater(int ASalesID, int AFriendID, const QString& AFriendRef)
{
    return TJxcStockOutDB::UpdateFriendID_BySalesID(AFriendID, AFriendRef, ASalesID)
        && !AnyDB().LastExecutionFailed();
}

bool DefaultStockInFriendUpdater(int APurchaseID, int AFriendID, const QString& AFriendRef)
{
    return TJxcStockInDB::UpdateFriendID_ByPurchaseID(AFriendID, AFriendRef, APurchaseID)
        && !AnyDB().LastExecutionFailed();
}

QString FriendRef(int AFriendID, const QString& ASnapshotName)
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends ? friends->Find_ByFriendID(AFriendID) : nullptr;
    return TJxcFriendUtils::MakeFriendReferenceString(AFriendID, f ? f->FriendName : ASnapshotName);
}

// The lines of one order, after the stored ones were deleted. A line of
// the stored order keeps its key and the quantity the stock movements
// wrote (they own it, and another workstation may have shipped meanwhile);
// these go first, so no new line can take their key. Every other line is
// new with nothing moved: the first new key is computed inside its insert,
// the next lines take the following keys, and a key another workstation
// took meanwhile is computed again. False with the failing line's reason.
template <class TRow, class TList>
bool InsertLines(TList& ALines, int TRow::*AMasterKey, int AMaster, const QHash<int, double>& AStoredDone,
    double TRow::*ADone, const TJxcKeySource& ASource)
{
    QList<TRow*> fresh;
    for (int i = 0; i < ALines.Count(); ++i) {
        TRow& line = *ALines.Items(i);
        line.*AMasterKey = AMaster;
        const auto stored = AStoredDone.constFind(line.DetailID);
        if (line.DetailID <= 0 || stored == AStoredDone.constEnd()) {
            fresh.append(&line);
            continue;
        }
        line.*ADone = stored.value();
        if (!ALines.Items(i)->DB_Insert())
            return false;
    }
    int next = 0;
    for (TRow* line : fresh) {
        line->*ADone = 0;
        if (next > 0) {
            line->DetailID = next;
            if (TJxcTable::InsertRow(*line, QLatin1String(ASource.Table)) && !AnyDB().LastExecutionFailed()) {
                ++next;
                continue;
            }
            if (!TAnyDBKeys::IsDuplicateKeyMessage(AnyDB().LastExceptionMessage))
                return false;
        }
        line->DetailID = 0;
        const int key = TJxcTable::InsertRow_NewKey<TRow>(*line, &TRow::DetailID, ASource);
        if (key <= 0)
            return false;
        next = key + 1;
    }
    return true;
}

// One step sequence inside one transaction: the first failure is kept
// and rolls back; later steps are skipped.
class Sequence {
public:
    Sequence() { AnyDB().BeginTrans(); }
    ~Sequence()
    {
        if (!m_done)
            AnyDB().RollbackTrans();
    }
    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    void Fail(const QString& AStep, const QString& AReason)
    {
        if (m_error.isEmpty())
            m_error = StepError(AStep, AReason);
    }
    void FailText(const QString& AText)
    {
        if (m_error.isEmpty())
            m_error = AText;
    }
    // Commit when every step succeeded, else roll back; true when stored.
    bool Finish()
    {
        m_done = true;
        TAnyDB& db = AnyDB();
        if (!Ok()) {
            db.RollbackTrans();
            return false;
        }
        db.CommitTrans();
        if (db.LastExecutionFailed()) {
            m_error = StepError(QStringLiteral("TAnyDB.CommitTrans"), Reason());
            return false;
        }
        return true;
    }

private:
    QString m_error;
    bool m_done = false;
};

} // namespace jxcdocumentsave_detail

// Short name of this file's helpers.
namespace docsave_d = jxcdocumentsave_detail;

TJxcSalesSave::TStockOutFriendUpdater TJxcSalesSave::StockOutFriendUpdater
    = docsave_d::DefaultStockOutFriendUpdater;
TJxcPurchaseSave::TStockInFriendUpdater TJxcPurchaseSave::StockInFriendUpdater
    = docsave_d::DefaultStockInFriendUpdater;

// --- three states ---

bool TJxcSalesThreeStates::DB_Recompute(int ASalesID, QString& AError)
{
    AError.clear();
    TJxcSales order;
    if (!order.LoadFromDB_BySalesID(ASalesID)) {
        AError = docsave_d::StepError(QStringLiteral("TJxcSales.LoadFromDB_BySalesID"),
            AnyDB().LastExecutionFailed() ? docsave_d::Reason()
                                          : QStringLiteral("销售单%1不存在").arg(ASalesID));
        return false;
    }
    TJxcSalesDetailList& lines = order.DetailList();
    if (!order.DB_LoadDetails()) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcSalesDetailList.LoadFromDB_BySalesID"), docsave_d::Reason());
        return false;
    }
    bool ok = true;
    const double collected = TJxcAccountChangeDB::GetCollectedMoney_BySalesID(ASalesID, ok);
    if (!ok) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcAccountChangeDB.GetCollectedMoney_BySalesID"), docsave_d::Reason());
        return false;
    }
    const double invoiced = TJxcSalesInvoiceDB::GetInvoiceMoney_BySalesID(ASalesID, ok);
    if (!ok) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcSalesInvoiceDB.GetInvoiceMoney_BySalesID"), docsave_d::Reason());
        return false;
    }
    const double stockOutQty = lines.GetTotal_StockOutQty();
    if (docsave_d::Differs(collected, order.CollectedMoney)
        && !TJxcSalesDB::Update_CollectionMoney(ASalesID, collected)) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_CollectionMoney"), docsave_d::Reason());
        return false;
    }
    if (docsave_d::Differs(invoiced, order.InvoicedMoney)
        && !TJxcSalesDB::Update_InvoiceMoney(ASalesID, invoiced)) {
        AError = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_InvoiceMoney"), docsave_d::Reason());
        return false;
    }
    if (docsave_d::Differs(stockOutQty, order.StockOutQty)
        && !TJxcSalesDB::Update_StockOutQty(ASalesID, stockOutQty)) {
        AError = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_StockOutQty"), docsave_d::Reason());
        return false;
    }

    const TNumberState collection = TNumberStateUtils::GetNumberState_Money(collected, order.GoodsMoney);
    const TDateTime collectionDate = TJxcAccountChangeDB::GetMaxBusinessDateTime_BySalesID(ASalesID);
    ok = !AnyDB().LastExecutionFailed();
    if (ok && (collection != order.CollectionState || collectionDate != order.CollectionDateTime))
        ok = TJxcSalesDB::Update_CollectionState(ASalesID, collection, collectionDate);
    if (!ok) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_CollectionState"), docsave_d::Reason());
        return false;
    }
    const TNumberState stockOut = lines.GetStockOutState();
    const TDateTime stockOutDate
        = docsave_d::StockDate(QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("SalesID"), ASalesID, ok);
    if (ok && (stockOut != order.StockOutState || stockOutDate != order.StockOutDateTime))
        ok = TJxcSalesDB::Update_StockOutState(ASalesID, stockOut, stockOutDate);
    if (!ok) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_StockOutState"), docsave_d::Reason());
        return false;
    }
    const TNumberState invoice = TNumberStateUtils::GetNumberState_Money(invoiced, order.GoodsMoney);
    const TDateTime invoiceDate = TJxcSalesInvoiceDB::GetMaxBusinessDateTime_BySalesID(ASalesID);
    ok = !AnyDB().LastExecutionFailed();
    if (ok && (invoice != order.InvoiceState || invoiceDate != order.InvoiceDateTime))
        ok = TJxcSalesDB::Update_InvoiceState(ASalesID, invoice, invoiceDate);
    if (!ok) {
        AError = docsave_d::StepError(QStringLiteral("TJxcSalesDB.Update_InvoiceState"), docsave_d::Reason());
        return false;
    }
    return true;
}

bool TJxcPurchaseThreeStates::DB_Recompute(int APurchaseID, QString& AError)
{
    AError.clear();
    TJxcPurchase order;
    if (APurchaseID <= 0 || !order.LoadFromDB_ByPurchaseID(APurchaseID)) {
        AError = docsave_d::StepError(QStringLiteral("TJxcPurchase.LoadFromDB_ByPurchaseID"),
            AnyDB().LastExecutionFailed() ? docsave_d::Reason()
                                          : QStringLiteral("采购单%1不存在").arg(APurchaseID));
        return false;
    }
    TJxcPurchaseDetailList lines;
    if (!lines.LoadFromDB_ByPurchaseID(APurchaseID)) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcPurchaseDetailList.LoadFromDB_ByPurchaseID"), docsave_d::Reason());
        return false;
    }
    bool ok = true;
    const double paid = TJxcAccountChangeDB::GetPaidMoney_ByPurchaseID(APurchaseID, ok);
    if (!ok) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"), docsave_d::Reason());
        return false;
    }
    const double invoiced = TJxcPurchaseInvoiceDB::GetInvoiceMoney_ByPurchaseID(APurchaseID, ok);
    if (!ok) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcPurchaseInvoiceDB.GetInvoiceMoney_ByPurchaseID"), docsave_d::Reason());
        return false;
    }
    const double stockInQty = lines.GetTotal_StockInQty();
    if (docsave_d::Differs(paid, order.PaidMoney)
        && !TJxcPurchaseUtils::DB_UpdatePaidMoney_Total(APurchaseID, paid)) {
        AError = docsave_d::StepError(
            QStringLiteral("TJxcPurchaseUtils.DB_UpdatePaidMoney_Total"), docsave_d::Reason());
        return false;
    }
    if (docsave_d::Differs(invoiced, order.InvoicedMoney)
        && !TJxcPurchaseDB::Update_InvoiceMoney(APurchaseID, invoiced)) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcPurchaseDB.Update_InvoiceMoney"), docsave_d::Reason());
        return false;
    }
    if (docsave_d::Differs(stockInQty, order.StockInQty)
        && !TJxcPurchaseDB::Update_StockInQty(APurchaseID, stockInQty)) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcPurchaseDB.Update_StockInQty"), docsave_d::Reason());
        return false;
    }

    const TNumberState payment = TNumberStateUtils::GetNumberState_Money(paid, order.GoodsMoney);
    const TDateTime paymentDate = TJxcAccountChangeDB::GetMaxBusinessDateTime_ByPurchaseID(APurchaseID);
    ok = !AnyDB().LastExecutionFailed();
    if (ok && (payment != order.PaymentState || paymentDate != order.PaymentDateTime))
        ok = TJxcPurchaseDB::Update_PaymentState(APurchaseID, payment, paymentDate);
    if (!ok) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcPurchaseDB.Update_PaymentState"), docsave_d::Reason());
        return false;
    }
    const TNumberState stockIn = lines.GetStockInState();
    const TDateTime stockInDate = docsave_d::StockDate(
        QStringLiteral("t_Jxc_Stock_In"), QStringLiteral("PurchaseID"), APurchaseID, ok);
    if (ok && (stockIn != order.StockInState || stockInDate != order.StockInDateTime))
        ok = TJxcPurchaseDB::Update_StockInState(APurchaseID, stockIn, stockInDate);
    if (!ok) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcPurchaseDB.Update_StockInState"), docsave_d::Reason());
        return false;
    }
    const TNumberState invoice = TNumberStateUtils::GetNumberState_Money(invoiced, order.GoodsMoney);
    const TDateTime invoiceDate = TJxcPurchaseInvoiceDB::GetMaxBusinessDateTime_ByPurchaseID(APurchaseID);
    ok = !AnyDB().LastExecutionFailed();
    if (ok && (invoice != order.InvoiceState || invoiceDate != order.InvoiceDateTime))
        ok = TJxcPurchaseDB::Update_InvoiceState(APurchaseID, invoice, invoiceDate);
    if (!ok) {
        AError
            = docsave_d::StepError(QStringLiteral("TJxcPurchaseDB.Update_InvoiceState"), docsave_d::Reason());
        return false;
    }
    return true;
}

// --- saves ---

namespace jxcdocumentsave_detail {

// Row numbers, line money and the order's totals from its lines.
// Row numbers and line money of a sales or purchase document; returns the
// goods weight of its lines.
template <class TList> double PrepareLines(TList& ALines)
{
    qint64 weight = 0;
    for (int i = 0; i < ALines.Count(); ++i) {
        auto* d = ALines.Items(i);
        d->RowNo = i + 1;
        d->Money = TJxcDecimal::Mul(d->Price, d->Qty);
        weight += TJxcDecimal::ToScaled(TJxcGoodsUtils::GetWeight_ByQty(d->GoodsID, d->Qty));
    }
    return TJxcDecimal::FromScaled(weight);
}

// The keys a document's lines came with, given back when a save failed.
template <class TList, class TKey> QList<QPair<int, int>> LineKeys(const TList& ALines, TKey AMasterKey)
{
    QList<QPair<int, int>> keys;
    for (int i = 0; i < ALines.Count(); ++i)
        keys.append({ALines.Items(i)->DetailID, ALines.Items(i)->*AMasterKey});
    return keys;
}

template <class TList, class TKey>
void RestoreLineKeys(TList& ALines, TKey AMasterKey, const QList<QPair<int, int>>& AKeys)
{
    for (int i = 0; i < ALines.Count() && i < AKeys.size(); ++i) {
        ALines.Items(i)->DetailID = AKeys[i].first;
        ALines.Items(i)->*AMasterKey = AKeys[i].second;
    }
}

void PrepareSales(TJxcSales& S)
{
    TJxcSalesDetailList& lines = S.DetailList();
    S.GoodsWeight = PrepareLines(lines);
    S.GoodsQty = lines.GetTotal_Qty();
    S.GoodsMoney = lines.GetGoodsMoney();
    S.GoodsCostMoney = lines.GetCostMoney();
    S.Profit = TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(S.GoodsMoney)
        - TJxcDecimal::ToScaled(S.GoodsCostMoney) - TJxcDecimal::ToScaled(S.OtherCostMoney));
    S.GoodsText = lines.MakeGoodsText_500();
}

void PreparePurchase(TJxcPurchase& P, TJxcPurchaseDetailList& ALines)
{
    P.GoodsWeight = PrepareLines(ALines);
    P.GoodsQty = ALines.GetTotal_Qty();
    P.GoodsMoney = ALines.GetGoodsMoney();
    P.GoodsText = ALines.MakeGoodsText_500();
}

bool UpdateAll(const TKestBaseEntityInfo& ARow, const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(ARow), QStringLiteral("all"));
    return db.DoUpdate(ATable, AKeyField, AKey) && !db.LastExecutionFailed() && db.LastUpdateRowCount != 0;
}

// The stored tracks and stamp stay what they are: the tracks are
// recomputed, the stamp belongs to the first save.
template <class T> void KeepStored(T& AOrder, const T& AStored)
{
    AOrder.CreationDateTime = AStored.CreationDateTime;
    AOrder.CreatorEmployeeID = AStored.CreatorEmployeeID;
    AOrder.CreatorEmployeeName = AStored.CreatorEmployeeName;
    AOrder.InvoiceState = AStored.InvoiceState;
    AOrder.InvoicedMoney = AStored.InvoicedMoney;
    AOrder.InvoiceDateTime = AStored.InvoiceDateTime;
}

} // namespace jxcdocumentsave_detail

bool TJxcSalesSave::Save(TJxcSales& S, QString& AError)
{
    AError.clear();
    TJxcSalesDetailList& lines = S.DetailList();
    const int oldKey = S.SalesID;
    const bool isNew = S.SalesID <= 0;
    const QList<QPair<int, int>> oldLineKeys = docsave_d::LineKeys(lines, &TJxcSalesDetail::SalesID);
    docsave_d::PrepareSales(S);

    TBusinessLogRecord_Saving log;
    log.ModuleChsName = QStringLiteral("销售单");
    QHash<int, double> storedLines;
    docsave_d::Sequence seq;
    if (isNew) {
        TJxcTable::Stamp(S);
        S.CollectionState = S.StockOutState = S.InvoiceState = 0;
        S.CollectedMoney = S.StockOutQty = S.InvoicedMoney = 0;
        S.CollectionDateTime = S.StockOutDateTime = S.InvoiceDateTime = 0;
        if (!S.DB_Insert())
            seq.Fail(QStringLiteral("TJxcSales.DB_Insert"), docsave_d::Reason());
    } else {
        TJxcSales stored;
        if (!stored.LoadFromDB_BySalesID(S.SalesID)) {
            seq.Fail(QStringLiteral("TJxcSales.LoadFromDB_BySalesID"),
                AnyDB().LastExecutionFailed() ? docsave_d::Reason() : QStringLiteral("该销售单已不存在"));
        } else {
            log.ModifyingID = S.SalesID;
            log.OldObjectIDString = stored.SalesIDString();
            log.OldObjectName = stored.FriendName;
            log.OldText = TJxcSalesLogText::GetSalesLogText_BySales(stored);
            docsave_d::KeepStored(S, stored);
            S.CollectionState = stored.CollectionState;
            S.CollectedMoney = stored.CollectedMoney;
            S.CollectionDateTime = stored.CollectionDateTime;
            S.StockOutState = stored.StockOutState;
            S.StockOutQty = stored.StockOutQty;
            S.StockOutDateTime = stored.StockOutDateTime;
            if (stored.DB_LoadDetails())
                for (int i = 0; i < stored.DetailList().Count(); ++i)
                    storedLines.insert(
                        stored.DetailList().Items(i)->DetailID, stored.DetailList().Items(i)->StockOutQty);
            else
                seq.Fail(QStringLiteral("TJxcSalesDetailList.LoadFromDB_BySalesID"), docsave_d::Reason());
            if (seq.Ok()
                && !docsave_d::UpdateAll(
                    S, QStringLiteral("t_Jxc_Sales"), QStringLiteral("SalesID"), S.SalesID))
                seq.Fail(QStringLiteral("TJxcSales.DB_Update"), docsave_d::Reason());
            if (seq.Ok() && !TJxcSalesDetailProcedure::DB_DeleteRecords_BySalesID(S.SalesID))
                seq.Fail(QStringLiteral("TJxcSalesDetailProcedure.DB_DeleteRecords_BySalesID"),
                    docsave_d::Reason());
        }
    }
    if (seq.Ok()
        && !docsave_d::InsertLines<TEntity_Jxc_SalesDetail>(lines, &TEntity_Jxc_SalesDetail::SalesID,
            S.SalesID, storedLines, &TEntity_Jxc_SalesDetail::StockOutQty, TJxcKeySources::SalesDetailID))
        seq.Fail(QStringLiteral("TJxcSalesDetail.DB_Insert"), docsave_d::Reason());
    QString error;
    if (seq.Ok() && !TJxcSalesThreeStates::DB_Recompute(S.SalesID, error))
        seq.FailText(error);
    if (seq.Ok() && !isNew) {
        const QString ref = docsave_d::FriendRef(S.FriendID, S.FriendName);
        if (!TJxcAccountChangeProcedure::DB_UpdateFriendID_BySalesID(S.FriendID, ref, S.SalesID))
            seq.Fail(QStringLiteral("TJxcAccountChangeProcedure.DB_UpdateFriendID_BySalesID"),
                docsave_d::Reason());
        else if (!StockOutFriendUpdater || !StockOutFriendUpdater(S.SalesID, S.FriendID, ref))
            seq.Fail(
                QStringLiteral("TJxcStockOutProcedure.DB_UpdateFriendID_BySalesID"), docsave_d::Reason());
        else if (!TJxcSalesInvoiceDB::DB_UpdateFriendID_BySalesID(S.FriendID, ref, S.SalesID))
            seq.Fail(QStringLiteral("TJxcSalesInvoiceDB.DB_UpdateFriendID_BySalesID"), docsave_d::Reason());
    }
    // The log row goes with the order (one commit, and no row for an order
    // that was not stored); a log that cannot be written never stops a save.
    if (seq.Ok() && S.DB_Reload()) {
        log.NewObjectIDString = S.SalesIDString();
        log.NewObjectName = S.FriendName;
        log.NewText = TJxcSalesLogText::GetSalesLogText_BySales(S);
        if (log.IsChanged())
            log.SaveToDB(QStringLiteral("Jxc"));
    }
    if (!seq.Finish()) {
        AError = seq.Error();
        // Nothing was stored: the object keeps the keys it came with.
        S.SalesID = oldKey;
        docsave_d::RestoreLineKeys(lines, &TJxcSalesDetail::SalesID, oldLineKeys);
        return false;
    }
    docsave_d::SaveLogFile(log);
    return true;
}

bool TJxcPurchaseSave::Save(TJxcPurchase& P, TJxcPurchaseDetailList& ALines, QString& AError)
{
    AError.clear();
    const int oldKey = P.PurchaseID;
    const bool isNew = P.PurchaseID <= 0;
    const QList<QPair<int, int>> oldLineKeys = docsave_d::LineKeys(ALines, &TJxcPurchaseDetail::PurchaseID);
    docsave_d::PreparePurchase(P, ALines);

    TBusinessLogRecord_Saving log;
    log.ModuleChsName = QStringLiteral("采购单");
    QHash<int, double> storedLines;
    docsave_d::Sequence seq;
    if (isNew) {
        TJxcTable::Stamp(P);
        P.PaymentState = P.StockInState = P.InvoiceState = 0;
        P.PaidMoney = P.StockInQty = P.InvoicedMoney = 0;
        P.PaymentDateTime = P.StockInDateTime = P.InvoiceDateTime = 0;
        // The key is taken inside the insert (another workstation may have
        // taken the one shown).
        if (TJxcTable::InsertRow_NewKey<TEntity_Jxc_Purchase>(
                P, &TEntity_Jxc_Purchase::PurchaseID, TJxcKeySources::PurchaseID)
            <= 0)
            seq.Fail(QStringLiteral("TJxcPurchase.DB_Insert"), docsave_d::Reason());
    } else {
        TJxcPurchase stored;
        if (!stored.LoadFromDB_ByPurchaseID(P.PurchaseID)) {
            seq.Fail(QStringLiteral("TJxcPurchase.LoadFromDB_ByPurchaseID"),
                AnyDB().LastExecutionFailed() ? docsave_d::Reason() : QStringLiteral("该采购单已不存在"));
        } else {
            log.ModifyingID = P.PurchaseID;
            log.OldObjectIDString = stored.PurchaseIDString();
            log.OldObjectName = stored.FriendName;
            log.OldText = TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase(stored);
            docsave_d::KeepStored(P, stored);
            P.PaymentState = stored.PaymentState;
            P.PaidMoney = stored.PaidMoney;
            P.PaymentDateTime = stored.PaymentDateTime;
            P.StockInState = stored.StockInState;
            P.StockInQty = stored.StockInQty;
            P.StockInDateTime = stored.StockInDateTime;
            TJxcPurchaseDetailList storedRows;
            if (storedRows.LoadFromDB_ByPurchaseID(P.PurchaseID))
                for (int i = 0; i < storedRows.Count(); ++i)
                    storedLines.insert(storedRows.Items(i)->DetailID, storedRows.Items(i)->StockInQty);
            else
                seq.Fail(
                    QStringLiteral("TJxcPurchaseDetailList.LoadFromDB_ByPurchaseID"), docsave_d::Reason());
            if (seq.Ok()
                && !docsave_d::UpdateAll(
                    P, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"), P.PurchaseID))
                seq.Fail(QStringLiteral("TJxcPurchase.DB_Update"), docsave_d::Reason());
            if (seq.Ok() && !TJxcPurchaseDetailProcedure::DB_DeleteRecords_ByPurchaseID(P.PurchaseID))
                seq.Fail(QStringLiteral("TJxcPurchaseDetailProcedure.DB_DeleteRecords_ByPurchaseID"),
                    docsave_d::Reason());
        }
    }
    if (seq.Ok()
        && !docsave_d::InsertLines<TEntity_Jxc_PurchaseDetail>(ALines,
            &TEntity_Jxc_PurchaseDetail::PurchaseID, P.PurchaseID, storedLines,
            &TEntity_Jxc_PurchaseDetail::StockInQty, TJxcKeySources::PurchaseDetailID))
        seq.Fail(QStringLiteral("TJxcPurchaseDetail.DB_Insert"), docsave_d::Reason());
    QString error;
    if (seq.Ok() && !TJxcPurchaseThreeStates::DB_Recompute(P.PurchaseID, error))
        seq.FailText(error);
    if (seq.Ok() && !isNew) {
        const QString ref = docsave_d::FriendRef(P.FriendID, P.FriendName);
        if (!TJxcAccountChangeProcedure::DB_UpdateFriendID_ByPurchaseID(P.FriendID, ref, P.PurchaseID))
            seq.Fail(QStringLiteral("TJxcAccountChangeProcedure.DB_UpdateFriendID_ByPurchaseID"),
                docsave_d::Reason());
        else if (!StockInFriendUpdater || !StockInFriendUpdater(P.PurchaseID, P.FriendID, ref))
            seq.Fail(
                QStringLiteral("TJxcStockInProcedure.DB_UpdateFriendID_ByPurchaseID"), docsave_d::Reason());
        else if (!TJxcPurchaseInvoiceUtils::DB_UpdateFriendID_ByPurchaseID(P.FriendID, ref, P.PurchaseID))
            seq.Fail(QStringLiteral("TJxcPurchaseInvoiceUtils.DB_UpdateFriendID_ByPurchaseID"),
                docsave_d::Reason());
    }
    if (seq.Ok() && P.LoadFromDB_ByPurchaseID(P.PurchaseID)) {
        log.NewObjectIDString = P.PurchaseIDString();
        log.NewObjectName = P.FriendName;
        log.NewText = TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase(P);
        if (log.IsChanged())
            log.SaveToDB(QStringLiteral("Jxc"));
    }
    if (!seq.Finish()) {
        AError = seq.Error();
        P.PurchaseID = oldKey;
        docsave_d::RestoreLineKeys(ALines, &TJxcPurchaseDetail::PurchaseID, oldLineKeys);
        return false;
    }
    docsave_d::SaveLogFile(log);
    return true;
}
