#include "inventory/model/JxcOrderStock.h"

#include "data/AnyDB.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"

namespace jxcorderstock_detail {

template <class TDetail> TJxcStockDetailLine StockLine(const TDetail& D, int ADocID)
{
    TJxcStockDetailLine l;
    l.DetailID = D.DetailID;
    l.DocID = ADocID;
    l.RowNo = D.RowNo;
    l.GoodsID = D.GoodsID;
    l.GoodsNo = D.GoodsNo;
    l.BarCode = D.BarCode;
    l.GoodsName = D.GoodsName;
    l.GoodsSpec1 = D.GoodsSpec1;
    l.GoodsSpec2 = D.GoodsSpec2;
    l.GoodsSpec3 = D.GoodsSpec3;
    l.GoodsSpec4 = D.GoodsSpec4;
    l.GoodsSpec5 = D.GoodsSpec5;
    l.GoodsUnit = D.GoodsUnit;
    l.Remark = D.Remark;
    return l;
}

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
    const qsizetype at = AError.indexOf(mark);
    if (at < 0)
        return ACtx.Fail(AStep, AError);
    return ACtx.Fail(AError.left(at), AError.mid(at + mark.size()));
}

// The recomputation reads and writes through the program's database
// object, so the movement must run on it to share its transaction.
bool OnProgramDB(TJxcTransContext& ACtx, const QString& AStep)
{
    if (&ACtx.DB == &AnyDB())
        return true;
    return ACtx.Fail(AStep, QStringLiteral("出入库与单据状态必须使用同一数据库连接"));
}

template <class TDetail> double ThisQty(const TDetail& D, const TJxcThisQtyList& AThisQty)
{
    return D.DetailID > 0 ? AThisQty.GetThisQty_ByDetailID(D.DetailID) : 0;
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
    const QString step = QStringLiteral("TJxcSalesThreeStates.DB_Recompute");
    if (!d_orderstock::OnProgramDB(ACtx, step))
        return false;
    QString error;
    const bool ok = TJxcSalesThreeStates::DB_Recompute(AOut.SalesID, error);
    return d_orderstock::Recomputed(ACtx, ok, error, step);
}

bool TJxcOrderStock::PurchaseOrderInStep(TJxcTransContext& ACtx, const TJxcStockIn& AIn)
{
    const QString step = QStringLiteral("TJxcPurchaseThreeStates.DB_Recompute");
    if (!d_orderstock::OnProgramDB(ACtx, step))
        return false;
    QString error;
    const bool ok = TJxcPurchaseThreeStates::DB_Recompute(AIn.PurchaseID, error);
    return d_orderstock::Recomputed(ACtx, ok, error, step);
}

bool TJxcOrderStock::SalesStockOut(TJxcSales& ASales, const TJxcThisQtyList& AThisQty,
    TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString* AError, int* AOutID)
{
    TJxcStockMoveRequest request;
    request.DocID = ASales.SalesID;
    request.FriendID = ASales.FriendID;
    request.FriendRef = d_orderstock::FriendRef(ASales.FriendID, ASales.FriendName);
    request.BusinessDateTime = ABusinessDateTime;
    request.RemarkForSelf = ARemarkForSelf;
    const TJxcSalesDetailList& lines = ASales.DetailList();
    for (int i = 0; i < lines.Count(); ++i) {
        const TJxcSalesDetail& d = *lines.Items(i);
        request.Lines.append(MoveLine(d, d_orderstock::ThisQty(d, AThisQty)));
        request.Lines.last().Line.DocID = ASales.SalesID;
    }
    return TJxcStockMove::SalesStockOut(AnyDB(), request, &TJxcOrderStock::SalesOrderOutStep, AError, AOutID);
}

bool TJxcOrderStock::PurchaseStockIn(const TJxcPurchase& APurchase, const TJxcPurchaseDetailList& ALines,
    const TJxcThisQtyList& AThisQty, TDateTime ABusinessDateTime, const QString& ARemarkForSelf,
    QString* AError, int* AInID)
{
    TJxcStockMoveRequest request;
    request.DocID = APurchase.PurchaseID;
    request.FriendID = APurchase.FriendID;
    request.FriendRef = d_orderstock::FriendRef(APurchase.FriendID, APurchase.FriendName);
    request.BusinessDateTime = ABusinessDateTime;
    request.RemarkForSelf = ARemarkForSelf;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TJxcPurchaseDetail& d = *ALines.Items(i);
        request.Lines.append(MoveLine(d, d_orderstock::ThisQty(d, AThisQty)));
        request.Lines.last().Line.DocID = APurchase.PurchaseID;
    }
    return TJxcStockMove::PurchaseStockIn(
        AnyDB(), request, &TJxcOrderStock::PurchaseOrderInStep, AError, AInID);
}
