/*
 * Runs stock movements as transactions: shipments, receipts, and the beginning and finishing of
 * production orders. TJxcTransaction::Run gives the steps a TJxcTransContext, which carries the
 * database, the balances read so far, the rows locked and the reason of a failure. Steps lock the
 * document's row first and then the goods in ascending order, and read a balance before they write
 * it, so that the ledger gets the value before the movement. Shipments and receipts share
 * MoveSteps and differ by tables of member pointers. A step that returns false makes the run fail,
 * and its reason becomes the error text.
 */
#include "inventory/model/JxcStockMove.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"

#include <algorithm>

namespace jxcstockmove_detail {

// Takes the program's clock and falls back to dtv::Now() when there is no application object; the
// employee's number and name below fall back to 0 and an empty text.
TDateTime Now()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

int EmployeeID()
{
    const TApp* app = App();
    return app ? app->CurrentEmployeeID : 0;
}

QString EmployeeName()
{
    const TApp* app = App();
    return app ? app->CurrentEmployeeName : QString();
}

QString FormatQty(double AValue)
{
    return TJxcDecimal::TextQty(TJxcStockBalance::RoundQty(AValue));
}

// Matches the words for freight, courier fee and returned goods anywhere in the name. This affects
// the text of MakeGoodsText alone: such lines still move stock and count in MovedQty.
bool IsFreightName(const QString& AName)
{
    for (const QString& word : {QStringLiteral("运费"), QStringLiteral("快递费"), QStringLiteral("退货")}) {
        if (AName.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The delivered (received) quantity of a line grows by the moved quantity
// in the database itself, so another workstation's movement of the same
// line is never overwritten.
[[nodiscard]] bool AddLineQty(TJxcTransContext& ACtx, const QString& ATable, const QString& AColumn,
    int ADetailID, double AQty, const QString& AStep)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("update %1 set %2=coalesce(%2, 0)+:MovedQty where DetailID=:DetailID")
                      .arg(ATable, AColumn));
    // A line with nothing moved yet may hold null, which counts as 0. 4 delivered and a MovedQty
    // of 3 give 7; a negative quantity takes the amount back.
    db.AddWhereParam(QStringLiteral("MovedQty"), AQty);
    db.AddWhereParam(QStringLiteral("DetailID"), ADetailID);
    // A false result without a database error means that no row was changed, so the missing detail
    // line is named as the reason.
    if (!db.DoExecNonQuery(QString()))
        return ACtx.Fail(AStep,
            db.LastExecutionFailed() ? QString() : QStringLiteral("单据明细不存在（编号%1）").arg(ADetailID));
    return true;
}

// Serves the refusal in WriteBalance, so a name that cannot be read is replaced by the goods'
// number instead of becoming an error of its own.
QString GoodsName(TAnyDB& ADB, int AGoodsID)
{
    ADB.ClearSqlTextAndParams();
    ADB.AddSqlText(QStringLiteral("select GoodsName from t_Jxc_Goods where GoodsID=:GoodsID"));
    ADB.AddWhereParam(QStringLiteral("GoodsID"), AGoodsID);
    QVariant name;
    return ADB.DoSelect_ScalarVariant(name) ? name.toString() : QStringLiteral("编号%1").arg(AGoodsID);
}

// The caller has to hold the goods' lock and have computed ANewQty from ReadBalance, because the
// new value replaces the stored one outright. An out-of-range balance fails with an empty step, so
// the user sees the sentence alone, without a technical name in front.
[[nodiscard]] bool WriteBalance(TJxcTransContext& ACtx, int AGoodsID, double ANewQty)
{
    TAnyDB& db = ACtx.DB;
    // A balance a movement computes is held to the bound of a typed one.
    if (!TJxcStockBalance::Fits(ANewQty))
        return ACtx.Fail(QString(),
            QStringLiteral("商品“%1”的库存数量将是%2，超出范围（只能在-%3到%3之间），不能保存。")
                .arg(GoodsName(db, AGoodsID), FormatQty(ANewQty), TJxcStockBalance::MaxText()));
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("StockQty"), TJxcStockBalance::RoundQty(ANewQty));
    if (!db.DoUpdate(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"), AGoodsID))
        return ACtx.Fail(QStringLiteral("TJxcGoodsDB.Update_StockQty"));
    // The next line of the same goods has to start from this value. With 10 in stock and two lines
    // of 3 and 2, the first goes from 10 to 7 and the second from 7 to 5.
    ACtx.Balances.insert(AGoodsID, TJxcStockBalance::RoundQty(ANewQty));
    return true;
}

// The first read of a goods locks its row; later ones come from the context, which stays right
// because the row is locked and WriteBalance updates the entry. A missing goods is not remembered
// and is queried again. Without AExists it is reported as a failure, with AExists the caller
// decides.
bool ReadBalance(TJxcTransContext& ACtx, int AGoodsID, double& ABalance, bool* AExists = nullptr)
{
    if (AExists)
        *AExists = true;
    const auto known = ACtx.Balances.constFind(AGoodsID);
    if (known != ACtx.Balances.constEnd()) {
        ABalance = *known;
        return true;
    }
    if (!TJxcStockBalance::LockAndRead(ACtx.DB, AGoodsID, ABalance, AExists)) {
        // A goods that is not there is the caller's to judge.
        if (!AExists || *AExists)
            ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
        return false;
    }
    ACtx.Balances.insert(AGoodsID, ABalance);
    return true;
}

// The table's name is raised to upper case so that two spellings of it share one entry:
// t_Jxc_Sales and 15 give "T_JXC_SALES/15".
QString LockedKey(const QString& ATable, int AValue)
{
    return ATable.toUpper() + u'/' + QString::number(AValue);
}

// A row already noted in this context is not queried again. When the select finds nothing, a
// database error goes first as the reason, then the caller's AMissing, then a general text with
// the number.
bool LockRow(TJxcTransContext& ACtx, const QString& ATable, const QString& AKey, int AValue,
    const QString& AStep, const QString& AMissing = QString())
{
    const QString locked = LockedKey(ATable, AValue);
    if (ACtx.Locked.contains(locked))
        return true;
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select %2 from %1 where %2=:%2 with lock").arg(ATable, AKey));
    db.AddWhereParam(AKey, AValue);
    QVariant found;
    if (!db.DoSelect_ScalarVariant(found))
        return ACtx.Fail(AStep,
            db.LastExecutionFailed()  ? QString()
                : !AMissing.isEmpty() ? AMissing
                                      : QStringLiteral("找不到记录（编号%1）").arg(AValue));
    ACtx.Locked.insert(locked);
    return true;
}

template <class TEvent> void FillEvent(TEvent& AEvent, const TJxcStockMoveRequest& ARequest)
{
    // The stamp has to come first, because CreationDateTime stands in below when the request has
    // no business date.
    TJxcTable::Stamp(AEvent);
    AEvent.FriendID = ARequest.FriendID;
    AEvent.FriendRef = ARequest.FriendRef.left(50);
    AEvent.BusinessDateTime
        = ARequest.BusinessDateTime > 0 ? ARequest.BusinessDateTime : AEvent.CreationDateTime;
    AEvent.RemarkForSelf = ARequest.RemarkForSelf.left(500);
}

// May name a goods more than once; LockGoods sorts the list and drops the repeats. Lines with a
// quantity of 0 are left out, so their goods are not locked.
QList<int> MovedGoods(const TJxcStockMoveRequest& ARequest)
{
    QList<int> ids;
    for (const TJxcStockMoveLine& l : ARequest.Lines) {
        if (l.ThisQty != 0)
            ids << l.Line.GoodsID;
    }
    return ids;
}

double MovedQty(const TJxcStockMoveRequest& ARequest)
{
    double sum = 0;
    for (const TJxcStockMoveLine& l : ARequest.Lines)
        sum += l.ThisQty;
    return TJxcStockBalance::RoundQty(sum);
}

} // namespace jxcstockmove_detail

namespace d_move = jxcstockmove_detail;

// --- transactions ---

bool TJxcTransContext::Fail(const QString& AStep, const QString& AReason)
{
    // With no reason given, the database's last message is taken, so call this before another
    // statement replaces that message. The result is false throughout, which lets a step end with
    // "return ACtx.Fail(...)".
    FailedStep = AStep;
    Reason = AReason.isEmpty() ? DB.LastExceptionMessage : AReason;
    return false;
}

QString TJxcTransContext::ErrorText() const
{
    // A refusal of the rules names no step.
    if (FailedStep.isEmpty())
        return Reason;
    return Reason.isEmpty() ? QStringLiteral("%1时出错").arg(FailedStep)
                            : QStringLiteral("%1时出错\n%2").arg(FailedStep, Reason);
}

bool TJxcTransaction::IsConflictMessage(const QString& AMessage)
{
    return TAnyDBTransaction::IsConflictMessage(AMessage);
}

bool TJxcTransaction::Run(TAnyDB& ADB, const TSteps& ASteps, QString* AError)
{
    if (AError)
        AError->clear();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        ADB,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            // The context is made inside the callback, so balances and lock notes do not outlive
            // the transaction they were read in.
            TJxcTransContext ctx(ADB);
            if (ASteps(ctx))
                return true;
            // Steps that fail without a word would leave the user an empty message, so the run
            // itself is named as the failed step.
            if (ctx.FailedStep.isEmpty() && ctx.Reason.isEmpty())
                ctx.Fail(QStringLiteral("TJxcTransaction.Run"));
            AFailure = {ctx.FailedStep, ctx.Reason};
            return false;
        },
        &failure);
    if (!ok && AError) {
        // This context does no database work; it serves to put the step and reason together by the
        // same ErrorText.
        TJxcTransContext ctx(ADB);
        ctx.FailedStep = failure.Step;
        ctx.Reason = failure.Reason;
        *AError = ctx.ErrorText();
    }
    return ok;
}

// --- stock movements of documents ---

bool TJxcStockMove::LockGoods(TJxcTransContext& ACtx, QList<int> AGoodsIDs)
{
    // Ascending order gives all callers the same sequence of locks. If one movement took goods 3
    // then 8 and another 8 then 3, each could hold what the other waits for. The list is passed by
    // value, so the caller's order is unchanged.
    std::sort(AGoodsIDs.begin(), AGoodsIDs.end());
    AGoodsIDs.erase(std::unique(AGoodsIDs.begin(), AGoodsIDs.end()), AGoodsIDs.end());
    for (int id : AGoodsIDs) {
        double balance = 0;
        if (!d_move::ReadBalance(ACtx, id, balance))
            return false;
    }
    return true;
}

// Records a lock that the caller already holds in this transaction and locks nothing itself.
// Noting a row that is not locked makes LockRow skip it, and the protection is lost.
void TJxcStockMove::NoteLocked(TJxcTransContext& ACtx, const QString& ATable, int AValue)
{
    ACtx.Locked.insert(d_move::LockedKey(ATable, AValue));
}

bool TJxcStockMove::ReadBalance(TJxcTransContext& ACtx, int AGoodsID, double& ABalance, bool* AExists)
{
    return d_move::ReadBalance(ACtx, AGoodsID, ABalance, AExists);
}

bool TJxcStockMove::LockRow(TJxcTransContext& ACtx, const QString& ATable, const QString& AKey, int AValue,
    const QString& AStep, const QString& AMissing)
{
    return d_move::LockRow(ACtx, ATable, AKey, AValue, AStep, AMissing);
}

namespace jxcstockmove_detail {

// What a shipment's line and a receipt's line do differently: the ledger
// row, the direction of the balance and the line's moved column.
struct LineKind {
    // The type of this pointer also picks the overload: the one that takes the database object and
    // the running ledger key.
    bool (*Ledger)(TAnyDB&, int, const TJxcStockDetailLine*, double, double, int*);
    QString LedgerStep;
    int Sign; // -1: the goods leave stock; +1: they enter it
    QString DetailTable;
    QString DetailColumn;
    QString DetailStep;
};

const LineKind SalesOut {&TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut,
    QStringLiteral("TJxcStockChangeDB.InsertRecord_ForSalesDetailStockOut"), -1,
    QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("StockOutQty"),
    QStringLiteral("TJxcSalesDetailDB.Update_StockOutQty")};

const LineKind PurchaseIn {&TJxcStockChangeDB::InsertRecord_ForPurchaseDetailStockIn,
    QStringLiteral("TJxcStockChangeDB.InsertRecord_ForPurchaseDetailStockIn"), +1,
    QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("StockInQty"),
    QStringLiteral("TJxcPurchaseDetailDB.Update_StockInQty")};

// The balance and the line's moved quantity of one line; AOld gets the
// balance before it, for its ledger row.
[[nodiscard]] bool MoveLineStock(
    TJxcTransContext& ACtx, const LineKind& AKind, const TJxcStockMoveLine& ALine, double& AOld)
{
    if (!ReadBalance(ACtx, ALine.Line.GoodsID, AOld))
        return false;
    // With 10 in stock and a ThisQty of 4, a shipment writes 10 + (-1 * 4) = 6 and a receipt 14. A
    // negative ThisQty turns the direction round.
    if (!WriteBalance(ACtx, ALine.Line.GoodsID, AOld + AKind.Sign * ALine.ThisQty))
        return false;
    return AddLineQty(
        ACtx, AKind.DetailTable, AKind.DetailColumn, ALine.Line.DetailID, ALine.ThisQty, AKind.DetailStep);
}

// One line: its balance and moved quantity, then its ledger row.
[[nodiscard]] bool MoveLine(
    TJxcTransContext& ACtx, const LineKind& AKind, int AEventID, const TJxcStockMoveLine& ALine)
{
    // The ledger functions refuse a quantity of 0, so a line that does not move has to count as
    // done before it gets there.
    if (ALine.ThisQty == 0)
        return true;
    double old = 0;
    if (!MoveLineStock(ACtx, AKind, ALine, old))
        return false;
    // AOld holds the balance from before the write; reading it again here would give the new one.
    // LastChangeID lets the rows of a movement take consecutive keys without a lookup for each.
    if (!AKind.Ledger(ACtx.DB, AEventID, &ALine.Line, ALine.ThisQty, old, &ACtx.LastChangeID))
        return ACtx.Fail(AKind.LedgerStep);
    return true;
}

// What the stock-out row of a shipment and the stock-in row of a receipt
// hold differently; the movement is the same.
template <class TEvent> struct EventKind {
    // The member pointers let MoveSteps fill OutID or InID, OutTimes or InTimes and the rest
    // through one body. A new kind of event needs all of these fields set, as none has a default.
    QString InsertStep;
    QString NoDocText;
    int TEvent::*DocKey;
    int TEvent::*EventKey;
    int TEvent::*Times;
    QString TEvent::*GoodsText;
    double TEvent::*GoodsQty;
    int (*NextTimes)(TAnyDB&, int);
    const LineKind* Lines;
    QString DocTable; // the order row locked before its next times is read
    QString DocKeyField;
};

const EventKind<TJxcStockOut>& StockOut()
{
    static const EventKind<TJxcStockOut> kind {QStringLiteral("TJxcStockOut.DB_Insert"),
        QStringLiteral("销售单编号无效"), &TJxcStockOut::SalesID, &TJxcStockOut::OutID,
        &TJxcStockOut::OutTimes, &TJxcStockOut::OutGoodsText, &TJxcStockOut::OutGoodsQty,
        &TJxcStockOutDB::GetNextOutTimes_BySalesID, &SalesOut, QStringLiteral("t_Jxc_Sales"),
        QStringLiteral("SalesID")};
    return kind;
}

const EventKind<TJxcStockIn>& StockIn()
{
    static const EventKind<TJxcStockIn> kind {QStringLiteral("TJxcStockIn.DB_Insert"),
        QStringLiteral("采购单编号无效"), &TJxcStockIn::PurchaseID, &TJxcStockIn::InID, &TJxcStockIn::InTimes,
        &TJxcStockIn::InGoodsText, &TJxcStockIn::InGoodsQty, &TJxcStockInDB::GetNextInTimes_ByPurchaseID,
        &PurchaseIn, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID")};
    return kind;
}

// The event row, then every moved line, with the goods locked first.
template <class TEvent>
[[nodiscard]] bool MoveSteps(TJxcTransContext& ACtx, const EventKind<TEvent>& AKind,
    const TJxcStockMoveRequest& ARequest, TEvent& AEvent)
{
    if (ARequest.DocID <= 0)
        return ACtx.Fail(AKind.InsertStep, AKind.NoDocText);
    // Two workstations moving one order wait here for each other, so the
    // second reads the first's times and never stores the same number. An
    // order row that is not there has nothing to lock.
    if (!LockRow(ACtx, AKind.DocTable, AKind.DocKeyField, ARequest.DocID, AKind.InsertStep)
        && ACtx.DB.LastExecutionFailed())
        return false;
    // All goods are locked before the first balance is written, so a wait for another workstation
    // comes before this movement has changed any stock.
    if (!TJxcStockMove::LockGoods(ACtx, MovedGoods(ARequest)))
        return false;
    // The rows that exist are changed first, the new rows after them: while
    // a movement runs, the engine's collector writes out the pages earlier
    // movements left old versions on, and a page changed after that is
    // written a second time at the commit.
    QList<double> olds;
    for (const TJxcStockMoveLine& line : ARequest.Lines) {
        double old = 0;
        if (line.ThisQty != 0 && !MoveLineStock(ACtx, *AKind.Lines, line, old))
            return false;
        // A line that does not move adds a 0 as well, which keeps olds and ARequest.Lines at the
        // same index for the ledger loop below.
        olds << old;
    }
    // Starts from an empty event, so nothing the caller's object held before reaches the new row.
    AEvent = TEvent();
    FillEvent(AEvent, ARequest);
    AEvent.*AKind.DocKey = ARequest.DocID;
    AEvent.*AKind.Times = AKind.NextTimes(ACtx.DB, ARequest.DocID);
    AEvent.*AKind.GoodsText = TJxcStockMove::MakeGoodsText(ARequest);
    AEvent.*AKind.GoodsQty = MovedQty(ARequest);
    // The event has to be stored before the ledger rows, because they carry the key this insert
    // gives it. Times of 0 means that the next number could not be read.
    if (AEvent.*AKind.Times <= 0 || !AEvent.DB_Insert(ACtx.DB))
        return ACtx.Fail(AKind.InsertStep);
    const LineKind& lines = *AKind.Lines;
    // The ledger gets the balances noted while the stock was changed. For two lines of one goods
    // with 3 and 2 out of 10, olds holds 10 and 7, and the rows read 10 to 7 and 7 to 5.
    for (qsizetype i = 0; i < ARequest.Lines.size(); ++i) {
        const TJxcStockMoveLine& line = ARequest.Lines.at(i);
        if (line.ThisQty != 0
            && !lines.Ledger(
                ACtx.DB, AEvent.*AKind.EventKey, &line.Line, line.ThisQty, olds.at(i), &ACtx.LastChangeID))
            return ACtx.Fail(lines.LedgerStep);
    }
    return true;
}

template <class TEvent, class TOrderStep>
[[nodiscard]] bool Move(TAnyDB& ADB, const EventKind<TEvent>& AKind, const TJxcStockMoveRequest& ARequest,
    const TOrderStep& AOrderStep, QString* AError, int* AEventID)
{
    TEvent event;
    const bool ok = TJxcTransaction::Run(
        ADB,
        [&](TJxcTransContext& ctx) {
            // The order's own step runs after the movement and in the same transaction, so when it
            // returns false the run fails as a whole. An empty step is skipped.
            return MoveSteps(ctx, AKind, ARequest, event) && (!AOrderStep || AOrderStep(ctx, event));
        },
        AError);
    // The event can already hold a key when a later step fails, so the caller gets 0 unless the
    // run succeeded.
    if (AEventID)
        *AEventID = ok ? event.*AKind.EventKey : 0;
    return ok;
}

} // namespace jxcstockmove_detail

// Moves a single line for a caller that has its transaction open and the stock-out row stored. A
// caller with several lines should call LockGoods first, because this locks goods in the order the
// lines come.
bool TJxcStockMove::SalesDetailOut(TJxcTransContext& ACtx, int AOutID, const TJxcStockMoveLine& ALine)
{
    return d_move::MoveLine(ACtx, d_move::SalesOut, AOutID, ALine);
}

bool TJxcStockMove::PurchaseDetailIn(TJxcTransContext& ACtx, int AInID, const TJxcStockMoveLine& ALine)
{
    return d_move::MoveLine(ACtx, d_move::PurchaseIn, AInID, ALine);
}

// For callers that make the shipment part of a larger transaction; SalesStockOut below opens its
// own and runs the same steps.
bool TJxcStockMove::SalesStockOutSteps(
    TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockOut& AOut)
{
    return d_move::MoveSteps(ACtx, d_move::StockOut(), ARequest, AOut);
}

bool TJxcStockMove::PurchaseStockInSteps(
    TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockIn& AIn)
{
    return d_move::MoveSteps(ACtx, d_move::StockIn(), ARequest, AIn);
}

bool TJxcStockMove::SalesStockOut(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
    const TOrderOutStep& AOrderStep, QString* AError, int* AOutID)
{
    return d_move::Move(ADB, d_move::StockOut(), ARequest, AOrderStep, AError, AOutID);
}

bool TJxcStockMove::PurchaseStockIn(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
    const TOrderInStep& AOrderStep, QString* AError, int* AInID)
{
    return d_move::Move(ADB, d_move::StockIn(), ARequest, AOrderStep, AError, AInID);
}

// Builds entries of name, first spec and quantity, such as a name followed by "*3", in the order
// of the lines. Lines without a quantity and freight lines are left out, so the text may be empty
// although stock moved.
QString TJxcStockMove::MakeGoodsText(const TJxcStockMoveRequest& ARequest)
{
    TStringList entries;
    for (const TJxcStockMoveLine& l : ARequest.Lines) {
        if (l.ThisQty == 0 || d_move::IsFreightName(l.Line.GoodsName))
            continue;
        entries.Add(
            QStringLiteral("%1*%2").arg(TJxcUtils::MakeGoodsNameSpec1(l.Line.GoodsName, l.Line.GoodsSpec1),
                d_move::FormatQty(l.ThisQty)));
    }
    // Whole entries only: a long text stops before the one that no longer fits.
    return TStringListHelper::ToString_WithSeparator_Max500(entries, QStringLiteral("，"));
}

// --- production ---

bool TJxcProductionStock::BeginSteps(TJxcTransContext& ACtx, int AProductionID)
{
    // The order's row lock keeps two workstations from beginning it at once.
    if (!d_move::LockRow(ACtx, QStringLiteral("t_Jxc_Production"), QStringLiteral("ProductionID"),
            AProductionID, QStringLiteral("TJxcProduction.Load_ByProductionID")))
        return false;
    // Loaded after the lock, so the order is read as the last workstation to hold it left it.
    TJxcProduction order;
    if (!order.Load_ByProductionID(ACtx.DB, AProductionID))
        return ACtx.Fail(QStringLiteral("TJxcProduction.Load_ByProductionID"));
    TJxcProductionDetailList lines;
    if (!lines.LoadFromDB_ByProductionID(ACtx.DB, AProductionID))
        return ACtx.Fail(QStringLiteral("TJxcProductionDetailList.LoadFromDB_ByProductionID"));
    order.SetProductionStateT(psProducing);
    // The first begin is what gets recorded: an order that already names an employee keeps its
    // date and person.
    if (order.BeginProductionEmployeeID == 0) {
        order.BeginProductionDatetime = d_move::Now();
        order.BeginProductionEmployeeID = d_move::EmployeeID();
        order.BeginProductionEmployeeName = d_move::EmployeeName();
    }
    if (!order.DB_Update_All(ACtx.DB))
        return ACtx.Fail(QStringLiteral("TJxcProduction.DB_Update_All"));
    QList<int> materials;
    for (int i = 0; i < lines.Count(); ++i)
        materials << lines.Items(i)->GoodsID;
    // Locks the materials in ascending order, as LockGoods does, but lets a deleted one pass,
    // where LockGoods would fail the whole order.
    std::sort(materials.begin(), materials.end());
    for (int id : materials) {
        double balance = 0;
        bool exists = true;
        if (!d_move::ReadBalance(ACtx, id, balance, &exists) && exists)
            return false;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const TJxcProductionDetail& line = *lines.Items(i);
        const double out = line.GetUnStockOutQty();
        if (out == 0)
            continue;
        double old = 0;
        bool exists = true;
        if (!d_move::ReadBalance(ACtx, line.GoodsID, old, &exists)) {
            if (!exists)
                continue; // the material was deleted: nothing to take out
            return false;
        }
        // The ledger row gets the balance from before this line, so it has to use old and not the
        // value written below. Two lines of one material with 30 and 20 out of 100 give 100 to 70,
        // then 70 to 50.
        if (!TJxcStockChangeDB::DB_Insert_ForProduction_PartOut(ACtx.DB, line, old))
            return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.DB_Insert_ForProduction_PartOut"));
        // Stores the line's full MaterialQty as taken out instead of adding to the column, as
        // AddLineQty does; the lock on the order's row keeps another begin of it from writing in
        // between.
        if (!TJxcProductionDetailDB::DB_Update_StockOutQty(ACtx.DB, line.DetailID, line.MaterialQty))
            return ACtx.Fail(QStringLiteral("TJxcProductionDetailDB.DB_Update_StockOutQty"));
        if (!d_move::WriteBalance(ACtx, line.GoodsID, old - out))
            return false;
    }
    return true;
}

bool TJxcProductionStock::FinishSteps(TJxcTransContext& ACtx, int AProductionID)
{
    if (!d_move::LockRow(ACtx, QStringLiteral("t_Jxc_Production"), QStringLiteral("ProductionID"),
            AProductionID, QStringLiteral("TJxcProduction.Load_ByProductionID")))
        return false;
    TJxcProduction order;
    if (!order.Load_ByProductionID(ACtx.DB, AProductionID))
        return ACtx.Fail(QStringLiteral("TJxcProduction.Load_ByProductionID"));
    // Checked under the order's lock: of two workstations finishing one order, the second waits,
    // then finds psFinish and is refused, so the product enters stock once.
    if (order.ProductionStateT() == psFinish)
        return ACtx.Fail(
            QStringLiteral("TJxcProduction.DB_Update_All"), QStringLiteral("该生产单已经完成，不能再次完成"));
    order.SetProductionStateT(psFinish);
    if (order.FinishProductionEmployeeID <= 0) {
        order.FinishProductionDatetime = d_move::Now();
        order.FinishProductionEmployeeID = d_move::EmployeeID();
        order.FinishProductionEmployeeName = d_move::EmployeeName();
    }
    if (!order.DB_Update_All(ACtx.DB))
        return ACtx.Fail(QStringLiteral("TJxcProduction.DB_Update_All"));
    double old = 0;
    // No AExists is passed, so a product that was deleted fails the finish, unlike a deleted
    // material in BeginSteps.
    if (!d_move::ReadBalance(ACtx, order.GoodsID, old))
        return false;
    if (!TJxcStockChangeDB::DB_Insert_ForProduction_ProductIn(ACtx.DB, order, old))
        return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.DB_Insert_ForProduction_ProductIn"));
    // With 20 in stock and a ProductionQty of 50 the goods end at 70, the same value the ledger
    // row holds as Qty1. A result out of range returns false here and fails the run, including the
    // state set above.
    return d_move::WriteBalance(ACtx, order.GoodsID, old + order.ProductionQty);
}

bool TJxcProductionStock::BeginProduction(TAnyDB& ADB, int AProductionID, QString* AError)
{
    return TJxcTransaction::Run(
        ADB, [AProductionID](TJxcTransContext& ctx) { return BeginSteps(ctx, AProductionID); }, AError);
}

bool TJxcProductionStock::FinishProduction(TAnyDB& ADB, int AProductionID, QString* AError)
{
    return TJxcTransaction::Run(
        ADB, [AProductionID](TJxcTransContext& ctx) { return FinishSteps(ctx, AProductionID); }, AError);
}
