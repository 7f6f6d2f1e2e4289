/*
 * Reads typed stock quantities, stores a stock correction and loads or re-remarks a single ledger
 * row. ReadNewQty and ReadIncQty both start with ReadQty and then test the balance that would
 * result, not the typed number alone. Save compares the balance the user saw with the one read
 * under the lock, inserts the ledger row and updates the goods in one transaction, and reloads the
 * goods cache afterwards. Save and SaveRemark use the caller's connection, while LoadView takes
 * the global one.
 */
#include "inventory/stock_reports/model/JxcStockCorrect.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"

namespace jxcstockcorrect_detail {

const QString StaleText = QStringLiteral("操作失败，商品库存已经发生了变动，请重新操作。");

// The goods snapshot as stored now, read on the transaction's connection.
bool ReadGoods(TJxcTransContext& ACtx, int AGoodsID, TJxcGoods& AGoods)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds
        = db.DoSelect_DataSet(QStringLiteral("select * from t_Jxc_Goods where GoodsID=:GoodsID"),
            QStringLiteral("GoodsID"), AGoodsID);
    // Two different failures: a missing or inactive data set means the select did not run, while
    // an empty one means the goods row no longer exists and gets a message with its number.
    if (!ds || !ds->Active())
        return ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
    if (ds->IsEmpty())
        return ACtx.Fail(
            QStringLiteral("TJxcGoods.DB_Reload"), QStringLiteral("商品不存在（编号%1）").arg(AGoodsID));
    AGoods.ReadFromDataSet(*ds);
    return true;
}

// t_Jxc_Goods.StockQty is NUMERIC(15,5): at 5 places, 15 digits.
constexpr qint64 MaxStockScaled = 999'999'999'999'999;

// The bounds arrive as integers at 5 places, so the message shows exact limits: 999999999999999
// stands for 9999999999.99999.
QString RangeText(const QString& AFieldName, const QString& ATyped, qint64 AMinScaled, qint64 AMaxScaled)
{
    return QStringLiteral("%1“%2”超出范围，只能在%3到%4之间，请重新输入。")
        .arg(AFieldName, ATyped.trimmed(), TJxcDecimal::TextQty(TJxcDecimal::FromScaled(AMinScaled)),
            TJxcDecimal::TextQty(TJxcDecimal::FromScaled(AMaxScaled)));
}

} // namespace jxcstockcorrect_detail

namespace d_correct = jxcstockcorrect_detail;

bool TJxcStockCorrect::ReadQty(const QString& AText, const QString& AFieldName, double& AQty, QString& AError)
{
    TTypedQty read;
    const bool ok = TPackageQtyUtils::ReadTypedQty(AText, read, AError, AFieldName);
    // A refused text always leaves 0 in AQty, with the reason in AError from ReadTypedQty.
    AQty = ok ? TJxcStockBalance::RoundQty(read.Qty) : 0;
    return ok;
}

bool TJxcStockCorrect::FitsStockQty(double AQty)
{
    // The one bound of a balance, typed here or moved by a document.
    return TJxcStockBalance::Fits(AQty);
}

bool TJxcStockCorrect::ReadNewQty(
    const QString& AText, const QString& AFieldName, double& AQty, QString& AError)
{
    if (!ReadQty(AText, AFieldName, AQty, AError))
        return false;
    if (FitsStockQty(AQty))
        return true;
    // The number was readable but cannot be stored, so it is reset to 0 to match the other
    // refusals.
    AQty = 0;
    AError = d_correct::RangeText(AFieldName, AText, -d_correct::MaxStockScaled, d_correct::MaxStockScaled);
    return false;
}

bool TJxcStockCorrect::ReadIncQty(
    const QString& AText, const QString& AFieldName, double AOld, double& AQty, QString& AError)
{
    if (!ReadQty(AText, AFieldName, AQty, AError))
        return false;
    if (FitsStockQty(NewFromInc(AOld, AQty)))
        return true;
    AQty = 0;
    // The limits for an increase are the balance limits moved by the old balance. With AOld 10
    // they are -10000000009.99999 and 9999999989.99999, since adding 10 to either lands exactly on
    // a bound.
    const qint64 old = TJxcDecimal::ToScaled(AOld);
    AError = d_correct::RangeText(
        AFieldName, AText, -d_correct::MaxStockScaled - old, d_correct::MaxStockScaled - old);
    return false;
}

double TJxcStockCorrect::IncFromNew(double AOld, double ANew)
{
    return TJxcStockBalance::RoundQty(ANew - AOld);
}

double TJxcStockCorrect::NewFromInc(double AOld, double AInc)
{
    return TJxcStockBalance::RoundQty(AOld + AInc);
}

bool TJxcStockCorrect::Save(
    TAnyDB& ADB, const TJxcStockCorrectRequest& ARequest, QString* AError, int* AChangeID)
{
    if (AError)
        AError->clear();
    const double oldQty = TJxcStockBalance::RoundQty(ARequest.OldQty);
    const double newQty = TJxcStockBalance::RoundQty(ARequest.NewQty);
    // Both sides went through RoundQty, so comparing the doubles exactly is meaningful and a
    // difference below the rounding step counts as no change.
    if (newQty == oldQty) {
        if (AError)
            *AError = QStringLiteral("旧库存，新库存一样，无需修正。");
        return false;
    }
    if (ARequest.GoodsID <= 0)
        return false;
    if (!FitsStockQty(newQty)) {
        if (AError)
            *AError = QStringLiteral("实际库存数量超出范围，只能在-%1到%1之间。")
                          .arg(TJxcStockBalance::MaxText());
        return false;
    }
    bool stale = false;
    int changeID = 0;
    QString error;
    const bool ok = TJxcTransaction::Run(
        ADB,
        [&](TJxcTransContext& ACtx) {
            // Set afresh each time the body runs, so the message chosen after the transaction
            // belongs to its last run.
            stale = false;
            double balance = 0;
            // The locked read comes before everything else: the comparison with oldQty and the
            // balance written below both rest on it.
            if (!TJxcStockBalance::LockAndRead(ACtx.DB, ARequest.GoodsID, balance))
                return ACtx.Fail(QStringLiteral("TJxcGoods.DB_Reload"));
            if (TJxcStockBalance::RoundQty(balance) != oldQty) {
                stale = true;
                return ACtx.Fail(QStringLiteral("TJxcStockCorrect.Save"), d_correct::StaleText);
            }
            TJxcGoods goods;
            if (!d_correct::ReadGoods(ACtx, ARequest.GoodsID, goods))
                return false;
            TJxcStockChange row;
            row.SetStockChangeActionT(saCorrectStockQty);
            const TApp* app = App();
            row.CreationDateTime = ARequest.CreationDateTime > 0
                ? ARequest.CreationDateTime
                : (app ? app->CurrentDateTime() : dtv::Now());
            TJxcGoodsSnapshot::Copy(row, goods);
            row.Qty0 = oldQty;
            row.InQty = 0;
            row.OutQty = 0;
            // TakeQty is the signed difference: an old balance of 10 counted as 7 gives -3. InQty
            // and OutQty stay 0, so Qty0 + TakeQty = Qty1 holds for the row.
            row.TakeQty = IncFromNew(oldQty, newQty);
            row.Qty1 = newQty;
            row.Remark = ARequest.Remark.left(RemarkSize);
            if (!row.DB_Insert(ACtx.DB))
                return ACtx.Fail(QStringLiteral("TJxcStockChange.DB_Insert"));
            // The parameters are cleared after the insert so that the update of the goods row sets
            // StockQty alone.
            ACtx.DB.ClearSqlTextAndParams();
            ACtx.DB.AddInParam(QStringLiteral("StockQty"), newQty);
            if (!ACtx.DB.DoUpdate(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"), ARequest.GoodsID))
                return ACtx.Fail(QStringLiteral("TJxcGoodsDB.Update_StockQty"));
            // Kept in a local until the transaction reports success; the caller's AChangeID is
            // left alone on failure.
            changeID = row.ChangeID;
            return true;
        },
        &error);
    // The cache shows what is stored, whether or not this run wrote.
    if (JxcGoodsList())
        JxcGoodsList()->ReloadOne(ARequest.GoodsID);
    // A stale balance gets its own text without the prefix, because the user can simply open the
    // dialog again; other failures carry the transaction's error.
    if (AError)
        *AError = ok ? QString()
            : stale  ? d_correct::StaleText
                     : QStringLiteral("保存库存修正失败！\r\n\r\n%1").arg(error);
    if (ok && AChangeID)
        *AChangeID = changeID;
    return ok;
}

bool TJxcStockCorrect::SaveRemark(TAnyDB& ADB, int AChangeID, const QString& ARemark, QString* AError)
{
    // A key below 1 returns before AError is touched, and a successful save does not write it
    // either.
    if (AChangeID <= 0)
        return false;
    QString error;
    const bool ok = TJxcTransaction::Run(
        ADB,
        [&](TJxcTransContext& ACtx) {
            ACtx.DB.ClearSqlTextAndParams();
            ACtx.DB.AddInParam(QStringLiteral("Remark"), ARemark.left(RemarkSize));
            if (!ACtx.DB.DoUpdate(
                    QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("ChangeID"), AChangeID))
                return ACtx.Fail(QStringLiteral("TJxcStockChange.DB_Update"));
            return true;
        },
        &error);
    if (!ok && AError)
        *AError = QStringLiteral("保存备注失败！\r\n\r\n%1").arg(error);
    return ok;
}

bool TJxcStockCorrect::LoadView(int AChangeID, TJxcStockChangeView& AView)
{
    if (AChangeID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds
        = db.DoSelect_DataSet(QStringLiteral("select * from t_Jxc_Stock_Change where ChangeID=:ChangeID"),
            QStringLiteral("ChangeID"), AChangeID);
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    // AView is replaced only once the row has been found, so a false result leaves the caller's
    // view as it was.
    AView = TJxcStockChangeView();
    AView.Row.ReadFromDataSet(*ds);
    const TJxcStockChange& row = AView.Row;
    if (row.StockChangeActionT() == saCorrectStockQty) {
        AView.GoodsText = TJxcDataSet::GetGoodsNameAndSpecs_ComparedGlobalGoodsList(*ds);
    } else if (JxcGoodsList()) {
        if (const TJxcGoods* goods = JxcGoodsList()->Find_ByGoodsID(row.GoodsID))
            AView.GoodsText = goods->GoodsNameAndSpecs();
    }
    // The document is looked up only for a purchase or sales row with a key above 0; on other rows
    // DocText and FriendName stay empty.
    if (row.StockChangeActionT() == saPurchaseIn && row.PurchaseID > 0) {
        AView.DocText = TJxcPurchaseDB::GetPurchaseIDString(row.PurchaseID);
        AView.FriendName = TJxcPurchaseDB::GetFriendName_ByPurchaseID(row.PurchaseID);
    } else if (row.StockChangeActionT() == saSalesOut && row.SalesID > 0) {
        AView.DocText = TJxcSalesDB::GetSalesIDString(row.SalesID);
        AView.FriendName = TJxcSalesDB::GetFriendName_BySalesID(row.SalesID);
    }
    return true;
}
