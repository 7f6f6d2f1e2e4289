/*
 * Receives goods of a purchase order into stock, raising the stock and the received quantities in
 * one transaction. SaveData loads the order and calls Run, which locks the order row, reads it
 * again and asks the subclass's ReadUnderLock what is to be received. The single form checks that
 * the lines shown to the user still match the stored ones, while the batch form takes whatever is
 * still open. Run then builds a move request, carries out the steps and finally updates the goods
 * cache with the result. A separate method edits the date and remark of a stored receipt.
 */
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcOrderStock.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"

namespace jxcpurchasestockintrans_detail {

const QString LinesStep = QStringLiteral("TPrivateUtils.ExecPurchaseDetailStockIn");
const QString OrderStep = QStringLiteral("TJxcPurchase.LoadFromDB_ByPurchaseID");
const QString DetailStep = QStringLiteral("TJxcPurchaseDetailList.LoadFromDB_ByPurchaseID");
// Run also searches for this text in the final error, so both uses must share the one constant.
const QString StaleText = QStringLiteral("操作失败，采购单的入库数量已经发生了变动，请重新操作。");

// Reduces the lines to key, ordered and received quantity, the form in which shown and stored
// lines are compared.
QList<TJxcStockMoveGoods::TLineQty> LineQtys(const TJxcPurchaseDetailList& ALines)
{
    QList<TJxcStockMoveGoods::TLineQty> qtys;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TJxcPurchaseDetail& d = *ALines.Items(i);
        qtys.append({d.DetailID, d.Qty, d.StockInQty});
    }
    return qtys;
}

// Every line of the order enters the request, with the quantity looked up by DetailID, so the
// order of entries in AThisQty does not matter.
TJxcStockMoveRequest MakeRequest(const TJxcPurchase& AOrder, const TJxcPurchaseDetailList& ALines,
    const TJxcThisQtyList& AThisQty, TDateTime ABusinessDateTime, const QString& ARemarkForSelf)
{
    TJxcStockMoveRequest r;
    r.DocID = AOrder.PurchaseID;
    r.FriendID = AOrder.FriendID;
    const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AOrder.FriendID) : nullptr;
    r.FriendRef
        = TJxcFriendUtils::MakeFriendReferenceString(AOrder.FriendID, f ? f->FriendName : AOrder.FriendName);
    r.BusinessDateTime = ABusinessDateTime;
    r.RemarkForSelf = ARemarkForSelf;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TJxcPurchaseDetail& d = *ALines.Items(i);
        r.Lines.append(TJxcOrderStock::MoveLine(d, AThisQty.GetThisQty_ByDetailID(d.DetailID)));
        r.Lines.last().Line.DocID = AOrder.PurchaseID;
    }
    return r;
}

// The failing steps of the lines as the stock-in dialogs name them.
QString MapStep(const QString& AStep)
{
    // These four steps belong to the handling of single lines and are reported under one common
    // name; other step names pass through unchanged.
    static const QStringList lineSteps = {QStringLiteral("TJxcGoods.DB_Reload"),
        QStringLiteral("TJxcStockChangeDB.InsertRecord_ForPurchaseDetailStockIn"),
        QStringLiteral("TJxcGoodsDB.Update_StockQty"),
        QStringLiteral("TJxcPurchaseDetailDB.Update_StockInQty")};
    return lineSteps.contains(AStep) ? LinesStep : AStep;
}

} // namespace jxcpurchasestockintrans_detail

namespace d_in = jxcpurchasestockintrans_detail;

TJxcPurchaseStockInTrans::TJxcPurchaseStockInTrans()
    : FPurchase(std::make_unique<TJxcPurchase>())
    , FDetailList(std::make_unique<TJxcPurchaseDetailList>())
    , FThisQtyList(std::make_unique<TJxcThisQtyList>())
{
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TJxcPurchaseStockInTrans::~TJxcPurchaseStockInTrans() = default;

double TJxcPurchaseStockInTrans::GetStockInQty() const
{
    return FThisQtyList->GetTotal_ThisQty();
}

QString TJxcPurchaseStockInTrans::MakeStockInGoodsText_500() const
{
    // Uses the same request builder as the save, so the text describes the lines that would be
    // moved. Date and remark are left blank.
    return TJxcStockMove::MakeGoodsText(
        d_in::MakeRequest(*FPurchase, *FDetailList, *FThisQtyList, 0, QString()));
}

// A first check before a transaction is opened. A key of 0 or less returns false with FError
// empty.
bool TJxcPurchaseStockInTrans::LoadOrder()
{
    FError.clear();
    if (FPurchaseID <= 0)
        return false;
    if (!FPurchase->LoadFromDB_ByPurchaseID(FPurchaseID)) {
        // Tells a failed query from an order that is really gone, since the load returns false for
        // both.
        FError = AnyDB().LastExecutionFailed() ? AnyDB().LastExceptionMessage
                                               : QStringLiteral("该采购单已不存在");
        return false;
    }
    return true;
}

bool TJxcPurchaseStockInTrans::Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf)
{
    TJxcStockMoveRequest request;
    TJxcStockIn in;
    QHash<int, double> balances;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& ctx) {
            // Set again on each run of the body, so an earlier save on the same object cannot make
            // this one stop early.
            FNothingOpen = false;
            // Another workstation receiving this order waits here, or this
            // run waits for it and then reads what it left.
            if (!TJxcStockMove::LockRow(ctx, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"),
                    FPurchaseID, d_in::OrderStep))
                return false;
            // The order from LoadOrder was read before the lock and may be outdated by now, so it
            // is read once more.
            if (!FPurchase->LoadFromDB_ByPurchaseID(FPurchaseID))
                return ctx.Fail(d_in::OrderStep);
            if (!ReadUnderLock(ctx))
                return false;
            // Ends the transaction successfully without a receipt; the caller tells this case by
            // FNothingOpen.
            if (FNothingOpen)
                return true;
            request = d_in::MakeRequest(
                *FPurchase, *FDetailList, *FThisQtyList, ABusinessDateTime, ARemarkForSelf);
            // The sequence matters: the goods are checked before anything moves, and the order
            // step works on the receipt that the stock step filled in. The first failure stops the
            // chain.
            const bool done = TJxcStockMoveGoods::CheckGoods(ctx, request, d_in::LinesStep)
                && TJxcStockMove::PurchaseStockInSteps(ctx, request, in)
                && TJxcOrderStock::PurchaseOrderInStep(ctx, in);
            if (!done)
                ctx.FailedStep = d_in::MapStep(ctx.FailedStep);
            // The context exists only within the body, so the new balances are copied out for the
            // cache update below.
            balances = ctx.Balances;
            return done;
        },
        &FError);
    // Stays 0 unless a receipt was really committed, so a caller never holds the key of an undone
    // one.
    FInID = ok && !FNothingOpen ? in.InID : 0;
    // The error may carry more than the plain sentence, such as the failing step; for outdated
    // lines the user sees the sentence alone.
    if (!ok && FError.contains(d_in::StaleText))
        FError = d_in::StaleText;
    // Called after the transaction, on failure too, with the outcome passed along. If the body
    // stopped before building the request, the request is still empty.
    TJxcStockMoveGoods::UpdateCache(request, ok, balances);
    return ok;
}

bool TJxcPurchaseStockInTrans_ForSingle::SaveData()
{
    return LoadOrder() && Run(BusinessDateTime, RemarkForSelf);
}

// FDetailList and FThisQtyList must already hold what the user saw and entered. If a line showed
// 10 ordered and 4 received and another workstation has since received 2, the stored line has 6
// and the save is refused, so the entry cannot be added on top.
bool TJxcPurchaseStockInTrans_ForSingle::ReadUnderLock(TJxcTransContext& ACtx)
{
    TJxcPurchaseDetailList stored;
    if (!stored.LoadFromDB_ByPurchaseID(FPurchaseID))
        return ACtx.Fail(d_in::DetailStep);
    if (!TJxcStockMoveGoods::SameMovedLines(
            d_in::LineQtys(*FDetailList), d_in::LineQtys(stored), *FThisQtyList))
        return ACtx.Fail(d_in::DetailStep, d_in::StaleText);
    return true;
}

bool TJxcPurchaseStockInTrans_ForBatch::SaveData()
{
    return LoadOrder() && Run(0, QString());
}

// Builds its quantities from the lines read under the lock, replacing any set before. A line with
// 10 ordered and 4 received gets 6; a completed line gets 0.
bool TJxcPurchaseStockInTrans_ForBatch::ReadUnderLock(TJxcTransContext& ACtx)
{
    if (!FDetailList->LoadFromDB_ByPurchaseID(FPurchaseID))
        return ACtx.Fail(d_in::DetailStep);
    FThisQtyList->Clear();
    for (int i = 0; i < FDetailList->Count(); ++i) {
        const TJxcPurchaseDetail& d = *FDetailList->Items(i);
        FThisQtyList->AddOne(d.DetailID, TJxcDecimal::Sub(d.Qty, d.StockInQty));
    }
    // Only when no line has anything left is the order skipped; one open line is enough to go on.
    FNothingOpen = FThisQtyList->IsAllZero();
    return true;
}

// Either output pointer may be null. ANothingOpen is true only together with a true result, so a
// failure is never mistaken for a finished order.
bool TJxcPurchaseStockInTrans_UI::DoTrans(int APurchaseID, QString* AError, bool* ANothingOpen)
{
    TJxcPurchaseStockInTrans_ForBatch trans;
    trans.FPurchaseID = APurchaseID;
    const bool ok = trans.SaveData();
    if (AError)
        *AError = trans.FError;
    if (ANothingOpen)
        *ANothingOpen = ok && trans.FNothingOpen;
    return ok;
}

// Touches only the receipt's own row, not quantities or stock. Both columns change in one
// transaction, so a failed remark also takes back the new date.
bool TJxcPurchaseStockInReview::Save(
    int AInID, TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString& AError)
{
    const QString table = QStringLiteral("t_Jxc_Stock_In");
    const QString key = QStringLiteral("InID");
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (!TJxcTable::UpdateColumn(table, key, AInID, QStringLiteral("BusinessDateTime"),
                    QVariant::fromValue(TVarDateTime(ABusinessDateTime))))
                return C.Fail(QStringLiteral("TJxcStockIn.DB_Update"));
            if (!TJxcTable::UpdateColumn(table, key, AInID, QStringLiteral("RemarkForSelf"), ARemarkForSelf))
                return C.Fail(QStringLiteral("TJxcStockIn.DB_Update"));
            return true;
        },
        &AError);
}
