#include "inventory/model/JxcStockMove.h"

#include "data/AnyDBTransaction.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/TextPrimitives.h"

#include <algorithm>

namespace jxcstockmove_detail {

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
    return QString::asprintf("%g", TJxcStockBalance::RoundQty(AValue));
}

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
bool AddLineQty(TJxcTransContext& ACtx, const QString& ATable, const QString& AColumn, int ADetailID,
    double AQty, const QString& AStep)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("update %1 set %2=coalesce(%2, 0)+:MovedQty where DetailID=:DetailID")
                      .arg(ATable, AColumn));
    db.AddWhereParam(QStringLiteral("MovedQty"), AQty);
    db.AddWhereParam(QStringLiteral("DetailID"), ADetailID);
    if (!db.DoExecNonQuery(QString()))
        return ACtx.Fail(AStep,
            db.LastExecutionFailed() ? QString() : QStringLiteral("单据明细不存在（编号%1）").arg(ADetailID));
    return true;
}

bool WriteBalance(TJxcTransContext& ACtx, int AGoodsID, double ANewQty)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("StockQty"), TJxcStockBalance::RoundQty(ANewQty));
    if (!db.DoUpdate(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"), AGoodsID))
        return ACtx.Fail(QStringLiteral("TJxcGoodsDB.Update_StockQty"));
    return true;
}

bool ReadBalance(TJxcTransContext& ACtx, int AGoodsID, double& ABalance, bool* AExists = nullptr)
{
    if (!TJxcStockBalance::LockAndRead(ACtx.DB, AGoodsID, ABalance, AExists))
        return ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
    return true;
}

bool LockRow(
    TJxcTransContext& ACtx, const QString& ATable, const QString& AKey, int AValue, const QString& AStep)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select %2 from %1 where %2=:%2 with lock").arg(ATable, AKey));
    db.AddWhereParam(AKey, AValue);
    QVariant found;
    if (!db.DoSelect_ScalarVariant(found))
        return ACtx.Fail(
            AStep, db.LastExecutionFailed() ? QString() : QStringLiteral("找不到记录（编号%1）").arg(AValue));
    return true;
}

template <class TEvent> void FillEvent(TEvent& AEvent, const TJxcStockMoveRequest& ARequest)
{
    TJxcTable::Stamp(AEvent);
    AEvent.FriendID = ARequest.FriendID;
    AEvent.FriendRef = ARequest.FriendRef.left(50);
    AEvent.BusinessDateTime
        = ARequest.BusinessDateTime > 0 ? ARequest.BusinessDateTime : AEvent.CreationDateTime;
    AEvent.RemarkForSelf = ARequest.RemarkForSelf.left(500);
}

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
    FailedStep = AStep;
    Reason = AReason.isEmpty() ? DB.LastExceptionMessage : AReason;
    return false;
}

QString TJxcTransContext::ErrorText() const
{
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
            TJxcTransContext ctx(ADB);
            if (ASteps(ctx))
                return true;
            if (ctx.FailedStep.isEmpty())
                ctx.Fail(QStringLiteral("TJxcTransaction.Run"));
            AFailure = {ctx.FailedStep, ctx.Reason};
            return false;
        },
        &failure);
    if (!ok && AError) {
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
    std::sort(AGoodsIDs.begin(), AGoodsIDs.end());
    AGoodsIDs.erase(std::unique(AGoodsIDs.begin(), AGoodsIDs.end()), AGoodsIDs.end());
    for (int id : AGoodsIDs) {
        double balance = 0;
        if (!d_move::ReadBalance(ACtx, id, balance))
            return false;
    }
    return true;
}

bool TJxcStockMove::SalesDetailOut(TJxcTransContext& ACtx, int AOutID, const TJxcStockMoveLine& ALine)
{
    if (ALine.ThisQty == 0)
        return true;
    double old = 0;
    if (!d_move::ReadBalance(ACtx, ALine.Line.GoodsID, old))
        return false;
    if (!TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(
            ACtx.DB, AOutID, &ALine.Line, ALine.ThisQty, old, &ACtx.LastChangeID))
        return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.InsertRecord_ForSalesDetailStockOut"));
    if (!d_move::WriteBalance(ACtx, ALine.Line.GoodsID, old - ALine.ThisQty))
        return false;
    return d_move::AddLineQty(ACtx, QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("StockOutQty"),
        ALine.Line.DetailID, ALine.ThisQty, QStringLiteral("TJxcSalesDetailDB.Update_StockOutQty"));
}

bool TJxcStockMove::PurchaseDetailIn(TJxcTransContext& ACtx, int AInID, const TJxcStockMoveLine& ALine)
{
    if (ALine.ThisQty == 0)
        return true;
    double old = 0;
    if (!d_move::ReadBalance(ACtx, ALine.Line.GoodsID, old))
        return false;
    if (!TJxcStockChangeDB::InsertRecord_ForPurchaseDetailStockIn(
            ACtx.DB, AInID, &ALine.Line, ALine.ThisQty, old, &ACtx.LastChangeID))
        return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.InsertRecord_ForPurchaseDetailStockIn"));
    if (!d_move::WriteBalance(ACtx, ALine.Line.GoodsID, old + ALine.ThisQty))
        return false;
    return d_move::AddLineQty(ACtx, QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("StockInQty"),
        ALine.Line.DetailID, ALine.ThisQty, QStringLiteral("TJxcPurchaseDetailDB.Update_StockInQty"));
}

bool TJxcStockMove::SalesStockOutSteps(
    TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockOut& AOut)
{
    if (ARequest.DocID <= 0)
        return ACtx.Fail(QStringLiteral("TJxcStockOut.DB_Insert"), QStringLiteral("销售单编号无效"));
    if (!LockGoods(ACtx, d_move::MovedGoods(ARequest)))
        return false;
    AOut = TJxcStockOut();
    d_move::FillEvent(AOut, ARequest);
    AOut.SalesID = ARequest.DocID;
    AOut.OutTimes = TJxcStockOutDB::GetNextOutTimes_BySalesID(ACtx.DB, ARequest.DocID);
    AOut.OutGoodsText = MakeGoodsText(ARequest);
    AOut.OutGoodsQty = d_move::MovedQty(ARequest);
    if (AOut.OutTimes <= 0 || !AOut.DB_Insert(ACtx.DB))
        return ACtx.Fail(QStringLiteral("TJxcStockOut.DB_Insert"));
    for (const TJxcStockMoveLine& line : ARequest.Lines) {
        if (!SalesDetailOut(ACtx, AOut.OutID, line))
            return false;
    }
    return true;
}

bool TJxcStockMove::PurchaseStockInSteps(
    TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockIn& AIn)
{
    if (ARequest.DocID <= 0)
        return ACtx.Fail(QStringLiteral("TJxcStockIn.DB_Insert"), QStringLiteral("采购单编号无效"));
    if (!LockGoods(ACtx, d_move::MovedGoods(ARequest)))
        return false;
    AIn = TJxcStockIn();
    d_move::FillEvent(AIn, ARequest);
    AIn.PurchaseID = ARequest.DocID;
    AIn.InTimes = TJxcStockInDB::GetNextInTimes_ByPurchaseID(ACtx.DB, ARequest.DocID);
    AIn.InGoodsText = MakeGoodsText(ARequest);
    AIn.InGoodsQty = d_move::MovedQty(ARequest);
    if (AIn.InTimes <= 0 || !AIn.DB_Insert(ACtx.DB))
        return ACtx.Fail(QStringLiteral("TJxcStockIn.DB_Insert"));
    for (const TJxcStockMoveLine& line : ARequest.Lines) {
        if (!PurchaseDetailIn(ACtx, AIn.InID, line))
            return false;
    }
    return true;
}

bool TJxcStockMove::SalesStockOut(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
    const TOrderOutStep& AOrderStep, QString* AError, int* AOutID)
{
    TJxcStockOut out;
    const bool ok = TJxcTransaction::Run(
        ADB,
        [&](TJxcTransContext& ctx) {
            return SalesStockOutSteps(ctx, ARequest, out) && (!AOrderStep || AOrderStep(ctx, out));
        },
        AError);
    if (AOutID)
        *AOutID = ok ? out.OutID : 0;
    return ok;
}

bool TJxcStockMove::PurchaseStockIn(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
    const TOrderInStep& AOrderStep, QString* AError, int* AInID)
{
    TJxcStockIn in;
    const bool ok = TJxcTransaction::Run(
        ADB,
        [&](TJxcTransContext& ctx) {
            return PurchaseStockInSteps(ctx, ARequest, in) && (!AOrderStep || AOrderStep(ctx, in));
        },
        AError);
    if (AInID)
        *AInID = ok ? in.InID : 0;
    return ok;
}

QString TJxcStockMove::MakeGoodsText(const TJxcStockMoveRequest& ARequest)
{
    QStringList entries;
    for (const TJxcStockMoveLine& l : ARequest.Lines) {
        if (l.ThisQty == 0 || d_move::IsFreightName(l.Line.GoodsName))
            continue;
        const QString entry = QStringLiteral("%1*%2")
                                  .arg(TJxcUtils::MakeGoodsNameSpec1(l.Line.GoodsName, l.Line.GoodsSpec1),
                                      d_move::FormatQty(l.ThisQty))
                                  .trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    QString text = entries.join(QStringLiteral("，"));
    if (text.size() > 500)
        text = text.left(497) + QStringLiteral("...");
    return text;
}

// --- production ---

bool TJxcProductionStock::BeginSteps(TJxcTransContext& ACtx, int AProductionID)
{
    // The order's row lock keeps two workstations from beginning it at once.
    if (!d_move::LockRow(ACtx, QStringLiteral("t_Jxc_Production"), QStringLiteral("ProductionID"),
            AProductionID, QStringLiteral("TJxcProduction.Load_ByProductionID")))
        return false;
    TJxcProduction order;
    if (!order.Load_ByProductionID(ACtx.DB, AProductionID))
        return ACtx.Fail(QStringLiteral("TJxcProduction.Load_ByProductionID"));
    TJxcProductionDetailList lines;
    if (!lines.LoadFromDB_ByProductionID(ACtx.DB, AProductionID))
        return ACtx.Fail(QStringLiteral("TJxcProductionDetailList.LoadFromDB_ByProductionID"));
    order.SetProductionStateT(psProducing);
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
    std::sort(materials.begin(), materials.end());
    for (int id : materials) {
        double balance = 0;
        bool exists = true;
        if (!TJxcStockBalance::LockAndRead(ACtx.DB, id, balance, &exists) && exists)
            return ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const TJxcProductionDetail& line = *lines.Items(i);
        const double out = line.GetUnStockOutQty();
        if (out == 0)
            continue;
        double old = 0;
        bool exists = true;
        if (!TJxcStockBalance::LockAndRead(ACtx.DB, line.GoodsID, old, &exists)) {
            if (!exists)
                continue; // the material was deleted: nothing to take out
            return ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
        }
        if (!TJxcStockChangeDB::DB_Insert_ForProduction_PartOut(ACtx.DB, line, old))
            return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.DB_Insert_ForProduction_PartOut"));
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
    if (!d_move::ReadBalance(ACtx, order.GoodsID, old))
        return false;
    if (!TJxcStockChangeDB::DB_Insert_ForProduction_ProductIn(ACtx.DB, order, old))
        return ACtx.Fail(QStringLiteral("TJxcStockChangeDB.DB_Insert_ForProduction_ProductIn"));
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
