/*
 * Turns the lines of a sales or purchase order into a stock movement request and runs it through
 * TJxcStockMove on the program's database. The request carries the order's key, its partner and
 * one quantity per line, and an order step goes along as a function pointer. That step calls
 * DB_Recompute for the moved order and reports a failure to the movement's context. Because
 * DB_Recompute is given no connection, the steps first check that the context uses the program's
 * database object.
 */
#include "inventory/model/JxcOrderStock.h"

#include "data/AnyDB.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"

namespace jxcorderstock_detail {

// Serves both detail types because they share the field names used here. The document key is a
// parameter, since one type calls it SalesID and the other PurchaseID.
template <class TDetail> TJxcStockDetailLine StockLine(const TDetail& D, int ADocID)
{
    TJxcStockDetailLine l;
    l.DetailID = D.DetailID;
    l.DocID = ADocID;
    l.RowNo = D.RowNo;
    TJxcGoodsSnapshot::Copy(l, D);
    l.Remark = D.Remark;
    return l;
}

// The name in the friend list wins; the name stored in the order is used only when there is no
// list or the friend is not in it.
QString FriendRef(int AFriendID, const QString& ASnapshotName)
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends ? friends->Find_ByFriendID(AFriendID) : nullptr;
    return TJxcFriendUtils::MakeFriendReferenceString(AFriendID, f ? f->FriendName : ASnapshotName);
}

// The recomputation reports "<step>时出错：<reason>"; the context keeps the
// step and the database's reason apart (a conflict in the reason makes the
// whole movement run again).
bool Recomputed(TJxcTransContext& ACtx, bool AOk, const QString& AError, const QString& AStep)
{
    if (AOk)
        return true;
    const QString mark = QStringLiteral("时出错：");
    // The first mark splits the text: 写状态时出错：锁冲突 has it at position 3, so the step is 写状态 and the
    // reason, from 3 + 4 on, is 锁冲突.
    const qsizetype at = AError.indexOf(mark);
    // Without the mark the whole text is the reason, and the caller's step name is used.
    if (at < 0)
        return ACtx.Fail(AStep, AError);
    return ACtx.Fail(AError.left(at), AError.mid(at + mark.size()));
}

// The recomputation reads and writes through the program's database
// object, so the movement must run on it to share its transaction.
bool OnProgramDB(TJxcTransContext& ACtx, const QString& AStep)
{
    // Compares the objects' addresses, so a second connection object to the same database is
    // refused as well.
    if (&ACtx.DB == &AnyDB())
        return true;
    return ACtx.Fail(AStep, QStringLiteral("出入库与单据状态必须使用同一数据库连接"));
}

// The movement of an order's lines: each moves its entry of AThisQty
// (lines without one move nothing).
template <class TOrder, class TLines>
TJxcStockMoveRequest Request(const TOrder& AOrder, int ADocID, const TLines& ALines,
    const TJxcThisQtyList& AThisQty, TDateTime ABusinessDateTime, const QString& ARemarkForSelf)
{
    TJxcStockMoveRequest request;
    request.DocID = ADocID;
    request.FriendID = AOrder.FriendID;
    request.FriendRef = FriendRef(AOrder.FriendID, AOrder.FriendName);
    request.BusinessDateTime = ABusinessDateTime;
    request.RemarkForSelf = ARemarkForSelf;
    for (int i = 0; i < ALines.Count(); ++i) {
        const auto& d = *ALines.Items(i);
        // A line without a key can't be looked up by DetailID and gets quantity 0, but it still
        // enters the request.
        request.Lines.append(
            TJxcOrderStock::MoveLine(d, d.DetailID > 0 ? AThisQty.GetThisQty_ByDetailID(d.DetailID) : 0));
        // Replaces the order key that MoveLine took from the line itself, so the whole request
        // names the document being moved even where a line's own key differs.
        request.Lines.last().Line.DocID = ADocID;
    }
    return request;
}

// The order's three tracks recomputed after its movement, in its transaction.
bool OrderStep(TJxcTransContext& ACtx, const QString& AStep, bool (*ARecompute)(int, QString&), int AKey)
{
    if (!OnProgramDB(ACtx, AStep))
        return false;
    QString error;
    const bool ok = ARecompute(AKey, error);
    return Recomputed(ACtx, ok, error, AStep);
}

} // namespace jxcorderstock_detail

namespace d_orderstock = jxcorderstock_detail;

TJxcStockDetailLine TJxcOrderStock::StockLine(const TJxcSalesDetail& ADetail)
{
    return d_orderstock::StockLine(ADetail, ADetail.SalesID);
}

TJxcStockDetailLine TJxcOrderStock::StockLine(const TJxcPurchaseDetail& ADetail)
{
    return d_orderstock::StockLine(ADetail, ADetail.PurchaseID);
}

TJxcStockMoveLine TJxcOrderStock::MoveLine(const TJxcSalesDetail& ADetail, double AThisQty)
{
    return {StockLine(ADetail), AThisQty};
}

TJxcStockMoveLine TJxcOrderStock::MoveLine(const TJxcPurchaseDetail& ADetail, double AThisQty)
{
    return {StockLine(ADetail), AThisQty};
}

bool TJxcOrderStock::SalesOrderOutStep(TJxcTransContext& ACtx, const TJxcStockOut& AOut)
{
    return d_orderstock::OrderStep(ACtx, QStringLiteral("TJxcSalesThreeStates.DB_Recompute"),
        &TJxcSalesThreeStates::DB_Recompute, AOut.SalesID);
}

// Works from a row and lines already in memory, so it can't use OrderStep, whose function pointer
// takes only a key. The connection check and the error handling are the same, and must stay in
// this order.
bool TJxcOrderStock::SalesOrderOutStepOf(
    TJxcTransContext& ACtx, const TJxcSales& AStored, const TJxcSalesDetailList& ALines)
{
    const QString step = QStringLiteral("TJxcSalesThreeStates.DB_Recompute");
    if (!d_orderstock::OnProgramDB(ACtx, step))
        return false;
    QString error;
    const bool ok = TJxcSalesThreeStates::DB_Recompute(AStored, ALines, error);
    return d_orderstock::Recomputed(ACtx, ok, error, step);
}

bool TJxcOrderStock::PurchaseOrderInStep(TJxcTransContext& ACtx, const TJxcStockIn& AIn)
{
    return d_orderstock::OrderStep(ACtx, QStringLiteral("TJxcPurchaseThreeStates.DB_Recompute"),
        &TJxcPurchaseThreeStates::DB_Recompute, AIn.PurchaseID);
}

bool TJxcOrderStock::SalesStockOut(TJxcSales& ASales, const TJxcThisQtyList& AThisQty,
    TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString* AError, int* AOutID)
{
    return TJxcStockMove::SalesStockOut(AnyDB(),
        d_orderstock::Request(
            ASales, ASales.SalesID, ASales.DetailList(), AThisQty, ABusinessDateTime, ARemarkForSelf),
        &TJxcOrderStock::SalesOrderOutStep, AError, AOutID);
}

bool TJxcOrderStock::PurchaseStockIn(const TJxcPurchase& APurchase, const TJxcPurchaseDetailList& ALines,
    const TJxcThisQtyList& AThisQty, TDateTime ABusinessDateTime, const QString& ARemarkForSelf,
    QString* AError, int* AInID)
{
    return TJxcStockMove::PurchaseStockIn(AnyDB(),
        d_orderstock::Request(
            APurchase, APurchase.PurchaseID, ALines, AThisQty, ABusinessDateTime, ARemarkForSelf),
        &TJxcOrderStock::PurchaseOrderInStep, AError, AInID);
}
