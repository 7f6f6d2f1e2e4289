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

#include <cmath>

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
void SaveLogFile(const TBusinessLogRecord_Saving& ALog) // unchecked: a log never stops a save
{
    const TManualConfig* config = ManualConfig();
    if (ALog.IsChanged() && config && config->EnableJxcFileLog)
        (void)ALog.SaveToFile(); // a log never stops a save
}

bool Differs(double A, double B)
{
    return TJxcDecimal::ToScaled(A) != TJxcDecimal::ToScaled(B);
}

// The order's stock-out (stock-in) rows are rewritten by the stock classes.
[[nodiscard]] bool DefaultStockOutFriendUpdater(int ASalesID, int AFriendID, const QString& AFriendRef)
{
    return TJxcStockOutDB::UpdateFriendID_BySalesID(AFriendID, AFriendRef, ASalesID)
        && !AnyDB().LastExecutionFailed();
}

[[nodiscard]] bool DefaultStockInFriendUpdater(int APurchaseID, int AFriendID, const QString& AFriendRef)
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
[[nodiscard]] bool InsertLines(TList& ALines, int TRow::*AMasterKey, int AMaster,
    const QHash<int, double>& AStoredDone, double TRow::*ADone, const TJxcKeySource& ASource)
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

namespace jxcdocumentsave_detail {

// A money track (collection or payment; invoice) recomputed from its records.
struct MoneyTrack {
    QString SumStep;
    double (*Sum)(int, bool&);
    QString AmountStep;
    bool (*UpdateAmount)(int, double);
    TDateTime (*Date)(int);
    QString StateStep;
    bool (*UpdateState)(int, TNumberState, TDateTime);
};

// What the recomputation of a sales and of a purchase order's tracks reads
// and writes; the recomputation is the same.
template <class TOrder, class TEntity, class TLines> struct StatesKind {
    QString ClassName; // "TJxcSales"
    QString Missing; // "销售单%1不存在"
    bool (TOrder::*Load)(int);
    bool (TLines::*LoadLines)(int);
    const TJxcKeySource* OrderKeys;
    const char* StockTable;
    // collection or payment, stock, invoice: the order's stored values
    int TEntity::*State[3];
    double TEntity::*Amount[3];
    TDateTime TEntity::*Date[3];
    MoneyTrack Money;
    MoneyTrack Invoice;
    double (TLines::*StockQty)() const;
    TNumberState (TLines::*StockState)() const;
    QString StockQtyStep;
    QString StockStateStep;
    // The stock track's quantity, state and date columns, written by one
    // update when they change together.
    const char* StockColumns[3];
};

// From the order and its lines as stored now.
template <class TOrder, class TEntity, class TLines>
[[nodiscard]] bool RecomputeLoaded(const StatesKind<TOrder, TEntity, TLines>& K, int AKey,
    const TOrder& order, const TLines& lines, QString& AError)
{
    AError.clear();
    const QString keyField = QLatin1String(K.OrderKeys->KeyField);
    auto fail = [&AError](const QString& AStep) {
        AError = StepError(AStep, Reason());
        return false;
    };
    bool ok = true;
    const double money = K.Money.Sum(AKey, ok);
    if (!ok)
        return fail(K.Money.SumStep);
    const double invoiced = K.Invoice.Sum(AKey, ok);
    if (!ok)
        return fail(K.Invoice.SumStep);
    const double stockQty = (lines.*K.StockQty)();
    if (Differs(money, order.*K.Amount[0]) && !K.Money.UpdateAmount(AKey, money))
        return fail(K.Money.AmountStep);
    if (Differs(invoiced, order.*K.Amount[2]) && !K.Invoice.UpdateAmount(AKey, invoiced))
        return fail(K.Invoice.AmountStep);

    // A state and date already stored are not written again.
    auto store = [&](int ATrack, TNumberState AState, TDateTime ADate, bool ARead,
                     bool (*AUpdate)(int, TNumberState, TDateTime), const QString& AStep) {
        bool done = ARead;
        if (done && (AState != order.*K.State[ATrack] || ADate != order.*K.Date[ATrack]))
            done = AUpdate(AKey, AState, ADate);
        return done || fail(AStep);
    };
    const TDateTime moneyDate = K.Money.Date(AKey);
    if (!store(0, TNumberStateUtils::GetNumberState_Money(money, order.GoodsMoney), moneyDate,
            !AnyDB().LastExecutionFailed(), K.Money.UpdateState, K.Money.StateStep))
        return false;
    const TDateTime stockDate = StockDate(QLatin1String(K.StockTable), keyField, AKey, ok);
    if (!ok)
        return fail(K.StockStateStep);
    const TNumberState stockState = (lines.*K.StockState)();
    const bool qtyChanged = Differs(stockQty, order.*K.Amount[1]);
    const bool stateChanged = stockState != order.*K.State[1] || stockDate != order.*K.Date[1];
    if (qtyChanged || stateChanged) {
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        if (qtyChanged)
            db.AddInParam(QLatin1String(K.StockColumns[0]), TJxcDecimal::ToVariant(stockQty));
        if (stateChanged) {
            db.AddInParam(QLatin1String(K.StockColumns[1]), int(stockState));
            db.AddInParam(QLatin1String(K.StockColumns[2]), QVariant::fromValue(TVarDateTime(stockDate)));
        }
        if (!db.DoUpdate(QLatin1String(K.OrderKeys->Table), keyField, AKey) || db.LastExecutionFailed())
            return fail(qtyChanged ? K.StockQtyStep : K.StockStateStep);
    }
    const TDateTime invoiceDate = K.Invoice.Date(AKey);
    return store(2, TNumberStateUtils::GetNumberState_Money(invoiced, order.GoodsMoney), invoiceDate,
        !AnyDB().LastExecutionFailed(), K.Invoice.UpdateState, K.Invoice.StateStep);
}

template <class TOrder, class TEntity, class TLines>
[[nodiscard]] bool RecomputeStates(const StatesKind<TOrder, TEntity, TLines>& K, int AKey, QString& AError)
{
    AError.clear();
    const QString keyField = QLatin1String(K.OrderKeys->KeyField);
    TOrder order;
    if (AKey <= 0 || !(order.*K.Load)(AKey)) {
        AError = StepError(K.ClassName + QStringLiteral(".LoadFromDB_By") + keyField,
            AnyDB().LastExecutionFailed() ? Reason() : K.Missing.arg(AKey));
        return false;
    }
    TLines lines;
    if (!(lines.*K.LoadLines)(AKey)) {
        AError = StepError(K.ClassName + QStringLiteral("DetailList.LoadFromDB_By") + keyField, Reason());
        return false;
    }
    return RecomputeLoaded(K, AKey, order, lines, AError);
}

const StatesKind<TJxcSales, TEntity_Jxc_Sales, TJxcSalesDetailList>& SalesStates()
{
    using E = TEntity_Jxc_Sales;
    static const StatesKind<TJxcSales, E, TJxcSalesDetailList> kind {
        QStringLiteral("TJxcSales"),
        QStringLiteral("销售单%1不存在"),
        &TJxcSales::LoadFromDB_BySalesID,
        &TJxcSalesDetailList::LoadFromDB_BySalesID,
        &TJxcKeySources::SalesID,
        "t_Jxc_Stock_Out",
        {&E::CollectionState, &E::StockOutState, &E::InvoiceState},
        {&E::CollectedMoney, &E::StockOutQty, &E::InvoicedMoney},
        {&E::CollectionDateTime, &E::StockOutDateTime, &E::InvoiceDateTime},
        {QStringLiteral("TJxcAccountChangeDB.GetCollectedMoney_BySalesID"),
            &TJxcAccountChangeDB::GetCollectedMoney_BySalesID,
            QStringLiteral("TJxcSalesDB.Update_CollectionMoney"), &TJxcSalesDB::Update_CollectionMoney,
            &TJxcAccountChangeDB::GetMaxBusinessDateTime_BySalesID,
            QStringLiteral("TJxcSalesDB.Update_CollectionState"), &TJxcSalesDB::Update_CollectionState},
        {QStringLiteral("TJxcSalesInvoiceDB.GetInvoiceMoney_BySalesID"),
            &TJxcSalesInvoiceDB::GetInvoiceMoney_BySalesID, QStringLiteral("TJxcSalesDB.Update_InvoiceMoney"),
            &TJxcSalesDB::Update_InvoiceMoney, &TJxcSalesInvoiceDB::GetMaxBusinessDateTime_BySalesID,
            QStringLiteral("TJxcSalesDB.Update_InvoiceState"), &TJxcSalesDB::Update_InvoiceState},
        &TJxcSalesDetailList::GetTotal_StockOutQty,
        &TJxcSalesDetailList::GetStockOutState,
        QStringLiteral("TJxcSalesDB.Update_StockOutQty"),
        QStringLiteral("TJxcSalesDB.Update_StockOutState"),
        {"StockOutQty", "StockOutState", "StockOutDateTime"},
    };
    return kind;
}

const StatesKind<TJxcPurchase, TEntity_Jxc_Purchase, TJxcPurchaseDetailList>& PurchaseStates()
{
    using E = TEntity_Jxc_Purchase;
    static const StatesKind<TJxcPurchase, E, TJxcPurchaseDetailList> kind {
        QStringLiteral("TJxcPurchase"),
        QStringLiteral("采购单%1不存在"),
        &TJxcPurchase::LoadFromDB_ByPurchaseID,
        &TJxcPurchaseDetailList::LoadFromDB_ByPurchaseID,
        &TJxcKeySources::PurchaseID,
        "t_Jxc_Stock_In",
        {&E::PaymentState, &E::StockInState, &E::InvoiceState},
        {&E::PaidMoney, &E::StockInQty, &E::InvoicedMoney},
        {&E::PaymentDateTime, &E::StockInDateTime, &E::InvoiceDateTime},
        {QStringLiteral("TJxcAccountChangeDB.GetPaidMoney_ByPurchaseID"),
            &TJxcAccountChangeDB::GetPaidMoney_ByPurchaseID,
            QStringLiteral("TJxcPurchaseUtils.DB_UpdatePaidMoney_Total"),
            &TJxcPurchaseUtils::DB_UpdatePaidMoney_Total,
            &TJxcAccountChangeDB::GetMaxBusinessDateTime_ByPurchaseID,
            QStringLiteral("TJxcPurchaseDB.Update_PaymentState"), &TJxcPurchaseDB::Update_PaymentState},
        {QStringLiteral("TJxcPurchaseInvoiceDB.GetInvoiceMoney_ByPurchaseID"),
            &TJxcPurchaseInvoiceDB::GetInvoiceMoney_ByPurchaseID,
            QStringLiteral("TJxcPurchaseDB.Update_InvoiceMoney"), &TJxcPurchaseDB::Update_InvoiceMoney,
            &TJxcPurchaseInvoiceDB::GetMaxBusinessDateTime_ByPurchaseID,
            QStringLiteral("TJxcPurchaseDB.Update_InvoiceState"), &TJxcPurchaseDB::Update_InvoiceState},
        &TJxcPurchaseDetailList::GetTotal_StockInQty,
        &TJxcPurchaseDetailList::GetStockInState,
        QStringLiteral("TJxcPurchaseDB.Update_StockInQty"),
        QStringLiteral("TJxcPurchaseDB.Update_StockInState"),
        {"StockInQty", "StockInState", "StockInDateTime"},
    };
    return kind;
}

} // namespace jxcdocumentsave_detail

bool TJxcSalesThreeStates::DB_Recompute(int ASalesID, QString& AError)
{
    return docsave_d::RecomputeStates(docsave_d::SalesStates(), ASalesID, AError);
}

bool TJxcSalesThreeStates::DB_Recompute(
    const TJxcSales& AStored, const TJxcSalesDetailList& ALines, QString& AError)
{
    return docsave_d::RecomputeLoaded(docsave_d::SalesStates(), AStored.SalesID, AStored, ALines, AError);
}

bool TJxcPurchaseThreeStates::DB_Recompute(int APurchaseID, QString& AError)
{
    return docsave_d::RecomputeStates(docsave_d::PurchaseStates(), APurchaseID, AError);
}

// --- saves ---

namespace jxcdocumentsave_detail {

// Row numbers and line money of a sales or purchase document; returns the
// goods weight of its lines.
template <class TList> double PrepareLines(TList& ALines)
{
    qint64 weight = 0;
    for (int i = 0; i < ALines.Count(); ++i) {
        auto* d = ALines.Items(i);
        d->RowNo = i + 1;
        d->Money = TJxcDecimal::Mul(d->Price, d->Qty);
        weight = TJxcDecimal::AddScaled(
            weight, TJxcDecimal::ToScaled(TJxcGoodsUtils::GetWeight_ByQty(d->GoodsID, d->Qty)));
    }
    return TJxcDecimal::FromScaled(weight);
}

// Every amount the save writes fits its NUMERIC(18,5) column: empty, or
// what does not, named.
template <class TOrder, class TList> QString AmountsBeyondBounds(const TOrder& AOrder, const TList& ALines)
{
    for (int i = 0; i < ALines.Count(); ++i) {
        const auto* d = ALines.Items(i);
        const std::pair<double, const char*> values[]
            = {{d->Price, "单价"}, {d->Qty, "数量"}, {d->Money, "金额"}};
        for (const auto& [v, name] : values)
            if (!TJxcDecimal::IsStorable(v))
                return TJxcDecimal::OutOfRangeText(QStringLiteral("第%1行商品“%2”的%3")
                                                       .arg(i + 1)
                                                       .arg(d->GoodsName, QString::fromUtf8(name)));
    }
    const std::pair<double, const char*> totals[] = {{AOrder.GoodsMoney, "商品金额合计"},
        {AOrder.GoodsQty, "商品数量合计"}, {AOrder.GoodsWeight, "商品重量合计"}};
    for (const auto& [v, name] : totals)
        if (!TJxcDecimal::IsStorable(v))
            return TJxcDecimal::OutOfRangeText(QString::fromUtf8(name));
    return QString();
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

[[nodiscard]] bool UpdateAll(
    const TKestBaseEntityInfo& ARow, const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(ARow), QStringLiteral("all"));
    return db.DoUpdate(ATable, AKeyField, AKey) && !db.LastExecutionFailed() && db.LastUpdateRowCount != 0;
}

// One track of an order (collection, payment, stock-out, stock-in, invoice):
// its state, amount and date.
template <class TEntity> struct Track {
    int TEntity::*State;
    double TEntity::*Amount;
    TDateTime TEntity::*Date;
};

// What a sales and a purchase order do differently when saved; the save
// itself (SaveOrder) is the same for both.
template <class TOrder, class TEntity, class TLines, class TRow> struct DocumentKind {
    QString ClassName; // "TJxcSales": names the steps in failure texts
    QString ModuleName; // "销售单": the business log's module and the missing-order text
    const TJxcKeySource* OrderKeys;
    const TJxcKeySource* LineKeys;
    int TEntity::*Key;
    int TRow::*LineMaster;
    // The quantity the stock movements own on a line: a stored line keeps it.
    double TRow::*LineDone;
    // New orders start with all three empty; a stored order keeps the stored ones
    // (they are recomputed from their records within the save).
    Track<TEntity> Tracks[3];
    // Totals beyond quantity, money, weight and summary (the sales cost and profit).
    void (*MoreTotals)(TOrder&, const TLines&);
    // Loads the stored order; also the reload after the save.
    bool (TOrder::*Load)(int);
    // Loads the stored lines into a list of their own.
    bool (TLines::*LoadLines)(int);
    bool (*DeleteLines)(int);
    bool (*Recompute)(int, QString&);
    // The records that name the order's customer or supplier, rewritten in
    // this order after a stored order was saved.
    struct Reference {
        QString Step;
        bool (*Update)(int AFriendID, const QString& AFriendRef, int AKey);
    };
    QList<Reference> References;
    QString (TOrder::*IDString)() const;
    QString (*LogText)(const TOrder&);
    // What the three tracks move, as the refusal of a stale edit names it.
    const char* TrackWords[3];
};

// The order row locked for this save and read after the lock: a stock
// movement or money record of another workstation waits for the save, or
// the save reads what it left.
bool LockOrderRow(const TJxcKeySource& AKeys, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select %2 from %1 where %2=:%2 with lock")
                      .arg(QLatin1String(AKeys.Table), QLatin1String(AKeys.KeyField)));
    db.AddWhereParam(QLatin1String(AKeys.KeyField), AKey);
    QVariant found;
    db.DoSelect_ScalarVariant(found);
    return !db.LastExecutionFailed();
}

// The edit began from the delivered quantities and the money of the order
// as they were then; another workstation may have moved them since. Saving
// over that would judge the lines against quantities nobody reviewed, so
// the save is refused as the stock forms refuse a stale line. Empty when
// nothing moved.
template <class TOrder, class TEntity, class TLines, class TRow>
QString StaleText(const DocumentKind<TOrder, TEntity, TLines, TRow>& K, const TOrder& AEdited,
    const TOrder& AStored, const TLines& ALines, const QHash<int, double>& AStoredDone)
{
    int track = -1;
    for (int t = 0; t < 3 && track < 0; ++t)
        if (Differs(AEdited.*K.Tracks[t].Amount, AStored.*K.Tracks[t].Amount))
            track = t;
    for (int i = 0; i < ALines.Count() && track < 0; ++i) {
        const TRow& line = *ALines.Items(i);
        const auto stored = AStoredDone.constFind(line.DetailID);
        if (line.DetailID > 0 && stored != AStoredDone.constEnd()
            && Differs(line.*K.LineDone, stored.value()))
            track = 1;
    }
    if (track < 0)
        return QString();
    return QStringLiteral("操作失败，%1的%2已经发生了变动，请重新操作。")
        .arg(K.ModuleName, QString::fromUtf8(K.TrackWords[track]));
}

// The stored tracks and creator stay what they are: the tracks are
// recomputed, the creator belongs to the first save. The order's date is
// the one the user picked (kept when none was given).
template <class TOrder, class TEntity, class TLines, class TRow>
void KeepStored(
    const DocumentKind<TOrder, TEntity, TLines, TRow>& AKind, TOrder& AOrder, const TOrder& AStored)
{
    if (AOrder.CreationDateTime <= 0)
        AOrder.CreationDateTime = AStored.CreationDateTime;
    AOrder.CreatorEmployeeID = AStored.CreatorEmployeeID;
    AOrder.CreatorEmployeeName = AStored.CreatorEmployeeName;
    for (const Track<TEntity>& t : AKind.Tracks) {
        AOrder.*t.State = AStored.*t.State;
        AOrder.*t.Amount = AStored.*t.Amount;
        AOrder.*t.Date = AStored.*t.Date;
    }
}

template <class TOrder, class TEntity, class TLines, class TRow>
void ClearTracks(const DocumentKind<TOrder, TEntity, TLines, TRow>& AKind, TOrder& AOrder)
{
    for (const Track<TEntity>& t : AKind.Tracks) {
        AOrder.*t.State = 0;
        AOrder.*t.Amount = 0;
        AOrder.*t.Date = 0;
    }
}

// One order with its lines in one transaction: the order row (a new key
// taken inside the insert, or the stored row rewritten with its stamp and
// tracks kept), the lines, the three tracks recomputed, for a stored order
// the party rewritten in its records, and the business-log row.
template <class TOrder, class TEntity, class TLines, class TRow>
[[nodiscard]] bool SaveOrder(
    const DocumentKind<TOrder, TEntity, TLines, TRow>& K, TOrder& AOrder, TLines& ALines, QString& AError)
{
    AError.clear();
    int& key = AOrder.*K.Key;
    const int oldKey = key;
    const bool isNew = key <= 0;
    const QString keyField = QLatin1String(K.OrderKeys->KeyField);
    const QList<QPair<int, int>> oldLineKeys = LineKeys(ALines, K.LineMaster);
    AOrder.GoodsWeight = PrepareLines(ALines);
    AOrder.GoodsQty = ALines.GetTotal_Qty();
    AOrder.GoodsMoney = ALines.GetGoodsMoney();
    if (K.MoreTotals)
        K.MoreTotals(AOrder, ALines);
    AOrder.GoodsText = ALines.MakeGoodsText_500();
    if (const QString beyond = AmountsBeyondBounds(AOrder, ALines); !beyond.isEmpty()) {
        AError = beyond;
        return false;
    }

    TBusinessLogRecord_Saving log;
    log.ModuleChsName = K.ModuleName;
    QHash<int, double> storedLines;
    Sequence seq;
    if (isNew) {
        // The date the user picked stays; the creator is who saves.
        const TDateTime picked = AOrder.CreationDateTime;
        TJxcTable::Stamp(AOrder);
        if (picked > 0)
            AOrder.CreationDateTime = picked;
        ClearTracks(K, AOrder);
        if (TJxcTable::InsertRow_NewKey<TEntity>(AOrder, K.Key, *K.OrderKeys) <= 0)
            seq.Fail(K.ClassName + QStringLiteral(".DB_Insert"), Reason());
    } else {
        TOrder stored;
        if (!LockOrderRow(*K.OrderKeys, key)) {
            seq.Fail(K.ClassName + QStringLiteral(".LoadFromDB_By") + keyField, Reason());
        } else if (!(stored.*K.Load)(key)) {
            seq.Fail(K.ClassName + QStringLiteral(".LoadFromDB_By") + keyField,
                AnyDB().LastExecutionFailed() ? Reason() : QStringLiteral("该%1已不存在").arg(K.ModuleName));
        } else {
            log.ModifyingID = key;
            log.OldObjectIDString = (stored.*K.IDString)();
            log.OldObjectName = stored.FriendName;
            log.OldText = K.LogText(stored);
            TLines storedRows;
            if ((storedRows.*K.LoadLines)(key))
                for (int i = 0; i < storedRows.Count(); ++i)
                    storedLines.insert(storedRows.Items(i)->DetailID, storedRows.Items(i)->*K.LineDone);
            else
                seq.Fail(K.ClassName + QStringLiteral("DetailList.LoadFromDB_By") + keyField, Reason());
            if (seq.Ok())
                seq.FailText(StaleText(K, AOrder, stored, ALines, storedLines));
            KeepStored(K, AOrder, stored);
            if (seq.Ok() && !UpdateAll(AOrder, QLatin1String(K.OrderKeys->Table), keyField, key))
                seq.Fail(K.ClassName + QStringLiteral(".DB_Update"), Reason());
            if (seq.Ok() && !K.DeleteLines(key))
                seq.Fail(
                    K.ClassName + QStringLiteral("DetailProcedure.DB_DeleteRecords_By") + keyField, Reason());
        }
    }
    if (seq.Ok() && !InsertLines<TRow>(ALines, K.LineMaster, key, storedLines, K.LineDone, *K.LineKeys))
        seq.Fail(K.ClassName + QStringLiteral("Detail.DB_Insert"), Reason());
    QString error;
    if (seq.Ok() && !K.Recompute(key, error))
        seq.FailText(error);
    if (seq.Ok() && !isNew) {
        const QString ref = FriendRef(AOrder.FriendID, AOrder.FriendName);
        for (const auto& r : K.References) {
            if (!r.Update(AOrder.FriendID, ref, key)) {
                seq.Fail(r.Step, Reason());
                break;
            }
        }
    }
    // The log row goes with the order (one commit, and no row for an order
    // that was not stored); a log that cannot be written never stops a save.
    if (seq.Ok() && (AOrder.*K.Load)(key)) {
        log.NewObjectIDString = (AOrder.*K.IDString)();
        log.NewObjectName = AOrder.FriendName;
        log.NewText = K.LogText(AOrder);
        if (log.IsChanged())
            (void)log.SaveToDB(QStringLiteral("Jxc")); // a log never stops a save
    }
    if (!seq.Finish()) {
        AError = seq.Error();
        // Nothing was stored: the object keeps the keys it came with.
        key = oldKey;
        RestoreLineKeys(ALines, K.LineMaster, oldLineKeys);
        return false;
    }
    SaveLogFile(log);
    return true;
}

using SalesKind = DocumentKind<TJxcSales, TEntity_Jxc_Sales, TJxcSalesDetailList, TEntity_Jxc_SalesDetail>;
using PurchaseKind
    = DocumentKind<TJxcPurchase, TEntity_Jxc_Purchase, TJxcPurchaseDetailList, TEntity_Jxc_PurchaseDetail>;

const SalesKind& Sales()
{
    using E = TEntity_Jxc_Sales;
    static const SalesKind kind {
        QStringLiteral("TJxcSales"),
        QStringLiteral("销售单"),
        &TJxcKeySources::SalesID,
        &TJxcKeySources::SalesDetailID,
        &E::SalesID,
        &TEntity_Jxc_SalesDetail::SalesID,
        &TEntity_Jxc_SalesDetail::StockOutQty,
        {{&E::CollectionState, &E::CollectedMoney, &E::CollectionDateTime},
            {&E::StockOutState, &E::StockOutQty, &E::StockOutDateTime},
            {&E::InvoiceState, &E::InvoicedMoney, &E::InvoiceDateTime}},
        [](TJxcSales& S, const TJxcSalesDetailList& ALines) {
            S.GoodsCostMoney = ALines.GetCostMoney();
            S.Profit = TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(S.GoodsMoney)
                - TJxcDecimal::ToScaled(S.GoodsCostMoney) - TJxcDecimal::ToScaled(S.OtherCostMoney));
        },
        &TJxcSales::LoadFromDB_BySalesID,
        &TJxcSalesDetailList::LoadFromDB_BySalesID,
        &TJxcSalesDetailProcedure::DB_DeleteRecords_BySalesID,
        &TJxcSalesThreeStates::DB_Recompute,
        {{QStringLiteral("TJxcAccountChangeProcedure.DB_UpdateFriendID_BySalesID"),
             &TJxcAccountChangeProcedure::DB_UpdateFriendID_BySalesID},
            {QStringLiteral("TJxcStockOutProcedure.DB_UpdateFriendID_BySalesID"),
                [](int AFriendID, const QString& ARef, int AKey) {
                    return TJxcSalesSave::StockOutFriendUpdater
                        && TJxcSalesSave::StockOutFriendUpdater(AKey, AFriendID, ARef);
                }},
            {QStringLiteral("TJxcSalesInvoiceDB.DB_UpdateFriendID_BySalesID"),
                &TJxcSalesInvoiceDB::DB_UpdateFriendID_BySalesID}},
        &TJxcSales::SalesIDString,
        &TJxcSalesLogText::GetSalesLogText_BySales,
        {"收款金额", "出库数量", "开票金额"},
    };
    return kind;
}

const PurchaseKind& Purchase()
{
    using E = TEntity_Jxc_Purchase;
    static const PurchaseKind kind {
        QStringLiteral("TJxcPurchase"),
        QStringLiteral("采购单"),
        &TJxcKeySources::PurchaseID,
        &TJxcKeySources::PurchaseDetailID,
        &E::PurchaseID,
        &TEntity_Jxc_PurchaseDetail::PurchaseID,
        &TEntity_Jxc_PurchaseDetail::StockInQty,
        {{&E::PaymentState, &E::PaidMoney, &E::PaymentDateTime},
            {&E::StockInState, &E::StockInQty, &E::StockInDateTime},
            {&E::InvoiceState, &E::InvoicedMoney, &E::InvoiceDateTime}},
        nullptr,
        &TJxcPurchase::LoadFromDB_ByPurchaseID,
        &TJxcPurchaseDetailList::LoadFromDB_ByPurchaseID,
        &TJxcPurchaseDetailProcedure::DB_DeleteRecords_ByPurchaseID,
        &TJxcPurchaseThreeStates::DB_Recompute,
        {{QStringLiteral("TJxcAccountChangeProcedure.DB_UpdateFriendID_ByPurchaseID"),
             &TJxcAccountChangeProcedure::DB_UpdateFriendID_ByPurchaseID},
            {QStringLiteral("TJxcStockInProcedure.DB_UpdateFriendID_ByPurchaseID"),
                [](int AFriendID, const QString& ARef, int AKey) {
                    return TJxcPurchaseSave::StockInFriendUpdater
                        && TJxcPurchaseSave::StockInFriendUpdater(AKey, AFriendID, ARef);
                }},
            {QStringLiteral("TJxcPurchaseInvoiceUtils.DB_UpdateFriendID_ByPurchaseID"),
                &TJxcPurchaseInvoiceUtils::DB_UpdateFriendID_ByPurchaseID}},
        &TJxcPurchase::PurchaseIDString,
        &TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase,
        {"付款金额", "入库数量", "收票金额"},
    };
    return kind;
}

} // namespace jxcdocumentsave_detail

TDateTime TJxcDocumentDate::WithPickedDay(TDateTime AStamp, TDateTime ADay)
{
    if (ADay == dtv::DateOf(AStamp))
        return AStamp;
    return ADay + (AStamp - std::floor(AStamp));
}

bool TJxcSalesSave::Save(TJxcSales& S, QString& AError)
{
    return docsave_d::SaveOrder(docsave_d::Sales(), S, S.DetailList(), AError);
}

bool TJxcPurchaseSave::Save(TJxcPurchase& P, TJxcPurchaseDetailList& ALines, QString& AError)
{
    return docsave_d::SaveOrder(docsave_d::Purchase(), P, ALines, AError);
}
