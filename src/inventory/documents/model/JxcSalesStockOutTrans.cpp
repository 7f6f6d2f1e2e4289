/*
 * Takes goods out of stock for a sales order in one transaction, either with quantities chosen for
 * one order or with everything still open in a batch. Run holds the common course: lock the order,
 * let ReadUnderLock check or load the lines, build a request, carry out the stock steps, recompute
 * the order, then bring the goods cache in line. The single and batch classes differ in
 * ReadUnderLock and in how the order is recomputed. The detail list and the this-quantity list are
 * shared state, linked by DetailID, and both must be ready when the request is built.
 */
#include "inventory/documents/model/JxcSalesStockOutTrans.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcOrderStock.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"

#include <QSet>

#include <algorithm>

namespace jxcsalesstockouttrans_detail {

// Labels handed to Fail to say where a run stopped. They are plain text and call nothing.
const QString LinesStep = QStringLiteral("TPrivateUtils.ExecSalesDetailStockOut");
const QString OrderStep = QStringLiteral("TJxcSales.LoadFromDB_BySalesID");
const QString DetailStep = QStringLiteral("TJxcSalesDetailList.LoadFromDB_BySalesID");
// Run also searches the final error for this text and the next, so both places must go on using
// the same constants.
const QString StaleText = QStringLiteral("操作失败，销售单的出库数量已经发生了变动，请重新操作。");
const QString GoneText = QStringLiteral("该销售单已不存在");

// Reduces the lines to the values SameMovedLines compares: line key, ordered quantity and quantity
// already out.
QList<TJxcStockMoveGoods::TLineQty> LineQtys(const TJxcSalesDetailList& ALines)
{
    QList<TJxcStockMoveGoods::TLineQty> qtys;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TJxcSalesDetail& d = *ALines.Items(i);
        qtys.append({d.DetailID, d.Qty, d.StockOutQty});
    }
    return qtys;
}

// Builds one request line for each order line, including those with a quantity of 0 for this run.
// Code reading the request has to skip these itself, as MovedGoods and CheckGoods do.
TJxcStockMoveRequest MakeRequest(
    int ASalesID, const TJxcSalesDetailList& ALines, const TJxcThisQtyList& AThisQty)
{
    TJxcStockMoveRequest r;
    r.DocID = ASalesID;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TJxcSalesDetail& d = *ALines.Items(i);
        r.Lines.append(TJxcOrderStock::MoveLine(d, AThisQty.GetThisQty_ByDetailID(d.DetailID)));
        // Set on the copied line after MoveLine, so that line and request name the same document.
        r.Lines.last().Line.DocID = ASalesID;
    }
    return r;
}

} // namespace jxcsalesstockouttrans_detail

namespace d_out = jxcsalesstockouttrans_detail;

// --- the moved goods ---

QList<int> TJxcStockMoveGoods::MovedGoods(const TJxcStockMoveRequest& ARequest)
{
    // Each goods once, in ascending order whatever the order of the lines: goods 9, 4, 9 with
    // quantities 2, 1, 1 and goods 6 with 0 give 4, 9.
    QList<int> ids;
    for (const TJxcStockMoveLine& l : ARequest.Lines)
        if (l.ThisQty != 0 && !ids.contains(l.Line.GoodsID))
            ids << l.Line.GoodsID;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Makes sure each moved goods exists before any stock is changed, and names the line at fault if
// one does not.
bool TJxcStockMoveGoods::CheckGoods(
    TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, const QString& ALinesStep)
{
    QSet<int> missing;
    for (int id : MovedGoods(ARequest)) {
        double balance = 0;
        bool exists = true;
        if (TJxcStockMove::ReadBalance(ACtx, id, balance, &exists))
            continue;
        // No balance although the goods was not reported missing means that the read itself
        // failed. That ends the check at once, without the message about a missing goods.
        if (exists)
            return false;
        missing.insert(id);
    }
    // The message follows the order of the lines, not of the ids: if goods 9 on row 1 and goods 4
    // on row 3 are both missing, row 1 is named.
    for (const TJxcStockMoveLine& l : ARequest.Lines) {
        if (l.ThisQty != 0 && missing.contains(l.Line.GoodsID))
            return ACtx.Fail(ALinesStep,
                QStringLiteral("找不到商品，[行号：%1，商品名称：%2]")
                    .arg(l.Line.RowNo)
                    .arg(l.Line.GoodsName));
    }
    return true;
}

// Tells whether the lines about to move are still stored as the user saw them. Lines with no
// quantity in this run may have changed, and stored lines that were not shown are ignored.
bool TJxcStockMoveGoods::SameMovedLines(
    const QList<TLineQty>& AShown, const QList<TLineQty>& AStored, const TJxcThisQtyList& AThisQty)
{
    for (const TLineQty& shown : AShown) {
        if (AThisQty.GetThisQty_ByDetailID(shown.DetailID) == 0)
            continue;
        // A moved line must still exist with equal ordered and delivered quantities. They are
        // compared as scaled integers, so that 0.1 + 0.2 and 0.3 count as equal.
        const auto stored = std::find_if(AStored.begin(), AStored.end(),
            [&](const TLineQty& AStoredLine) { return AStoredLine.DetailID == shown.DetailID; });
        if (stored == AStored.end() || TJxcDecimal::ToScaled(stored->Qty) != TJxcDecimal::ToScaled(shown.Qty)
            || TJxcDecimal::ToScaled(stored->Done) != TJxcDecimal::ToScaled(shown.Done))
            return false;
    }
    return true;
}

// Brings the goods cache in line with the outcome. After a commit the balances from the run are
// set directly; otherwise the moved goods are reloaded, so that no figure from the abandoned run
// stays.
void TJxcStockMoveGoods::UpdateCache(
    const TJxcStockMoveRequest& ARequest, bool ACommitted, const QHash<int, double>& ABalances)
{
    TJxcGoodsList* goods = JxcGoodsList();
    if (!goods)
        return;
    if (!ACommitted) {
        goods->ReloadSome(MovedGoods(ARequest));
        return;
    }
    for (auto it = ABalances.cbegin(); it != ABalances.cend(); ++it)
        if (TJxcGoods* g = goods->Find_ByGoodsID(it.key()))
            g->SetBalance(it.value());
}

// --- TJxcSalesStockOutTrans ---

TJxcSalesStockOutTrans::TJxcSalesStockOutTrans()
    : FSales(std::make_unique<TJxcSales>())
    , FDetailList(std::make_unique<TJxcSalesDetailList>())
    , FThisQtyList(std::make_unique<TJxcThisQtyList>())
{
}

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TJxcSalesStockOutTrans::~TJxcSalesStockOutTrans() = default;

double TJxcSalesStockOutTrans::GetStockOutQty() const
{
    return FThisQtyList->GetTotal_ThisQty();
}

QString TJxcSalesStockOutTrans::MakeStockOutGoodsText_500() const
{
    return TJxcSalesPurchaseDetailStockInOutUtils::MakeInOutGoodsText_500(*FDetailList, *FThisQtyList);
}

// Translates the name of a failed inner step into the one reported to the caller. Names are
// matched exactly, so renaming a step elsewhere without changing it here lets the inner name
// through.
QString TJxcSalesStockOutTrans::MapStep(const QString& AStep, bool ASingle)
{
    if (AStep == QLatin1String("TJxcStockOut.DB_Insert"))
        return ASingle ? QStringLiteral("DataSetMaster.ApplyUpdates") : AStep;
    // These four steps work on single lines and are reported as one step for all lines.
    static const QStringList lineSteps = {QStringLiteral("TJxcGoods.DB_Reload"),
        QStringLiteral("TJxcStockChangeDB.InsertRecord_ForSalesDetailStockOut"),
        QStringLiteral("TJxcGoodsDB.Update_StockQty"),
        QStringLiteral("TJxcSalesDetailDB.Update_StockOutQty")};
    if (lineSteps.contains(AStep))
        return d_out::LinesStep;
    return AStep;
}

bool TJxcSalesStockOutTrans::LoadOrder()
{
    FError.clear();
    if (FSalesID <= 0)
        return false;
    if (!FSales->LoadFromDB_BySalesID(FSalesID)) {
        // A failed query and a missing order both return false from the load; the execution flag
        // separates them, so the user is not told that an order is gone when only the read failed.
        FError = AnyDB().LastExecutionFailed() ? AnyDB().LastExceptionMessage
                                               : QStringLiteral("该销售单已不存在");
        return false;
    }
    return true;
}

bool TJxcSalesStockOutTrans::Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf, bool ASingle)
{
    // Kept outside the lambda because the number, the cache update and the balances are needed
    // after the transaction has ended.
    TJxcStockMoveRequest request;
    TJxcStockOut out;
    QHash<int, double> balances;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& ctx) {
            // Cleared on each run, since the object may have been used before; only the batch's
            // ReadUnderLock sets it.
            FNothingOpen = false;
            // Another workstation moving this order waits here, or this run
            // waits for it and then reads what it left.
            if (!FSales->LoadFromDB_BySalesID_WithLock(FSalesID))
                return ctx.Fail(d_out::OrderStep, ctx.DB.LastExecutionFailed() ? QString() : d_out::GoneText);
            TJxcStockMove::NoteLocked(ctx, QStringLiteral("t_Jxc_Sales"), FSalesID);
            if (!ReadUnderLock(ctx))
                return false;
            // An order with nothing left to deliver counts as success without a stock-out: the
            // request stays empty and FOutID becomes 0.
            if (FNothingOpen)
                return true;
            request = d_out::MakeRequest(FSalesID, *FDetailList, *FThisQtyList);
            request.FriendID = FSales->FriendID;
            // The name in the cache is preferred; the one stored on the order serves when the
            // customer is not found there.
            const TJxcFriend* f
                = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(FSales->FriendID) : nullptr;
            request.FriendRef = TJxcFriendUtils::MakeFriendReferenceString(
                FSales->FriendID, f ? f->FriendName : FSales->FriendName);
            request.BusinessDateTime = ABusinessDateTime;
            request.RemarkForSelf = ARemarkForSelf;
            // The order matters: goods are checked before anything moves, the stock steps fill
            // "out", and only then can the order be recomputed from it. The first failure skips
            // the rest.
            const bool done = TJxcStockMoveGoods::CheckGoods(ctx, request, d_out::LinesStep)
                && TJxcStockMove::SalesStockOutSteps(ctx, request, out) && RecomputeOrder(ctx, out);
            if (!done)
                ctx.FailedStep = MapStep(ctx.FailedStep, ASingle);
            // Copied out because the context is only at hand inside the callback, while the cache
            // is updated after it.
            balances = ctx.Balances;
            return done;
        },
        &FError);
    FOutID = ok && !FNothingOpen ? out.OutID : 0;
    // The error may carry more around these two messages. They are meant for the user, so the bare
    // text replaces the whole.
    for (const QString& text : {d_out::StaleText, d_out::GoneText})
        if (!ok && FError.contains(text))
            FError = text;
    TJxcStockMoveGoods::UpdateCache(request, ok, balances);
    return ok;
}

// The common version, used by the single stock-out, works from the stock-out record; the batch
// replaces it with one based on its loaded lines.
bool TJxcSalesStockOutTrans::RecomputeOrder(TJxcTransContext& ACtx, const TJxcStockOut& AOut)
{
    return TJxcOrderStock::SalesOrderOutStep(ACtx, AOut);
}

bool TJxcSalesStockOutTrans_ForSingle::SaveData()
{
    if (!LoadOrder())
        return false;
    // Values in the master dataset win over the object's own, which serve as defaults for the date
    // and remark.
    TDateTime date = BusinessDateTime;
    QString remark = RemarkForSelf;
    if (FDataSetMaster) {
        date = TDataSetHelper::GetFieldAsDateTimeDef(
            *FDataSetMaster, QStringLiteral("BusinessDateTime"), date);
        remark
            = TDataSetHelper::GetFieldAsStringDef(*FDataSetMaster, QStringLiteral("RemarkForSelf"), remark);
    }
    return Run(date, remark, true);
}

// The user chose quantities from lines read earlier, so they are compared again once the order is
// locked. If 4 of 10 were shown as delivered and 6 are by now, the run stops instead of delivering
// against old figures. The fresh list serves only for the comparison; the request uses
// FDetailList.
bool TJxcSalesStockOutTrans_ForSingle::ReadUnderLock(TJxcTransContext& ACtx)
{
    TJxcSalesDetailList stored;
    if (!stored.LoadFromDB_BySalesID(FSalesID))
        return ACtx.Fail(d_out::DetailStep);
    if (!TJxcStockMoveGoods::SameMovedLines(
            d_out::LineQtys(*FDetailList), d_out::LineQtys(stored), *FThisQtyList))
        return ACtx.Fail(d_out::DetailStep, d_out::StaleText);
    return true;
}

bool TJxcSalesStockOutTrans_ForBatch::SaveData()
{
    // The order is read under its lock in the run's transaction: a read
    // before it would cost the batch a transaction per order.
    FError.clear();
    return FSalesID > 0 && Run(0, QString(), false);
}

bool TJxcSalesStockOutTrans_ForBatch::RecomputeOrder(TJxcTransContext& ACtx, const TJxcStockOut&)
{
    // The lines were read under the order's lock and every open quantity
    // moved: they are now delivered in full, as stored.
    for (int i = 0; i < FDetailList->Count(); ++i) {
        // Brings the loaded line up to date in memory: 4 out of 10 delivered plus 6 in this run
        // makes 10. The next run loads the list again, so the change does not carry over.
        TJxcSalesDetail& d = *FDetailList->Items(i);
        d.StockOutQty
            = TJxcStockBalance::RoundQty(d.StockOutQty + FThisQtyList->GetThisQty_ByDetailID(d.DetailID));
    }
    return TJxcOrderStock::SalesOrderOutStepOf(ACtx, *FSales, *FDetailList);
}

// Loads the lines under the lock and sets each one to move all that is open, which is why no
// comparison with shown values is needed here.
bool TJxcSalesStockOutTrans_ForBatch::ReadUnderLock(TJxcTransContext& ACtx)
{
    if (!FDetailList->LoadFromDB_BySalesID(FSalesID))
        return ACtx.Fail(d_out::DetailStep);
    // Quantities of an order handled before must go, as the list is filled only by adding.
    FThisQtyList->Clear();
    for (int i = 0; i < FDetailList->Count(); ++i) {
        const TJxcSalesDetail& d = *FDetailList->Items(i);
        // The open rest of the line: ordered 10 less delivered 4 gives 6, and a line delivered in
        // full gives 0.
        FThisQtyList->AddOne(d.DetailID, TJxcDecimal::Sub(d.Qty, d.StockOutQty));
    }
    FNothingOpen = FThisQtyList->IsAllZero();
    return true;
}

// --- goods text ---

QString TJxcSalesPurchaseDetailStockInOutUtils::MakeInOutGoodsText_500(
    const TJxcSalesDetailList& ALines, const TJxcThisQtyList& AThisQtyList)
{
    // The text is made from a request that is never run, so 0 serves as its order key.
    return TJxcStockMove::MakeGoodsText(d_out::MakeRequest(0, ALines, AThisQtyList));
}
