/*
 * Fills, checks and reads this time's quantities in a dataset of one order's lines, for stock-out
 * and stock-in alike. The scene is turned into field names and words once, in the constructor, and
 * the methods then work through FInfo. DefineFields has to come first, since loading writes to the
 * two quantity fields it adds; LoadRecords_ByOrderID then works out the open quantities, and the
 * SetThisQty methods overwrite this time's. Writing goes through ForEachLine on the bound dataset,
 * while the checks, the total and the list readers walk a clone, so the user's row stays current.
 */
#include "inventory/documents/model/JxcStockInOutLines.h"

#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/documents/model/JxcDetailLines.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcScanLikeQty.h"

#include <functional>
#include <memory>

namespace jxcstockinoutlines_detail {

using Scene = TJxcStockInOutDetailEditor_WorkScene;

TJxcFrameDetailEditor_WorkScene LinesScene(Scene AScene)
{
    return AScene == Scene::wsSalesOut ? TJxcFrameDetailEditor_WorkScene::wsSales
                                       : TJxcFrameDetailEditor_WorkScene::wsPurchase;
}

// Sets AField of every line to AValue(line); the cursor stays.
void ForEachLine(TDataSet& D, const QString& AField, const std::function<double(const TDataSet&)>& AValue)
{
    if (!D.Active())
        return;
    // The bookmark is restored before the controls come back, so the grid shows neither the
    // running cursor nor a changed row. A line that refuses Edit is passed over, and one whose
    // Post fails is cancelled so that the walk goes on outside edit mode.
    const TBookmark mark = D.GetBookmark();
    D.DisableControls();
    for (D.First(); !D.Eof(); D.Next()) {
        const double v = AValue(D);
        if (!D.Edit())
            continue;
        D.FieldByName(AField).SetAsFloat(v);
        if (!D.Post())
            D.Cancel();
    }
    D.GotoBookmark(mark);
    D.EnableControls();
}

} // namespace jxcstockinoutlines_detail

namespace d_inout = jxcstockinoutlines_detail;

// Both branches fill the struct by position, so the strings must follow its member order; two
// swapped ones would still compile. ReviewTitles is read by index: 0 this time, 1 done, 2 open.
TJxcStockInOutSceneInfo TJxcStockInOutSceneInfo::Of(TJxcStockInOutDetailEditor_WorkScene AScene)
{
    TJxcStockInOutSceneInfo i;
    if (AScene == d_inout::Scene::wsSalesOut) {
        i = {QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID"), QStringLiteral("销售出库明细"),
            QStringLiteral("全部出库"), QStringLiteral("反出库"), QStringLiteral("StockOutQty"),
            QStringLiteral("Calc_StockOutQty3"), QStringLiteral("OutGoodsQty"), QStringLiteral("出库"),
            {QStringLiteral("本次出库"), QStringLiteral("累计出库"), QStringLiteral("尚未出库")}};
    } else {
        i = {QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("PurchaseID"),
            QStringLiteral("采购入库明细"), QStringLiteral("全部入库"), QStringLiteral("反入库"),
            QStringLiteral("StockInQty"), QStringLiteral("Calc_StockInQty3"), QStringLiteral("InGoodsQty"),
            QStringLiteral("入库"),
            {QStringLiteral("本次入库"), QStringLiteral("累计入库"), QStringLiteral("尚未入库")}};
    }
    return i;
}

TJxcStockInOutLines::TJxcStockInOutLines(TJxcStockInOutDetailEditor_WorkScene AScene, TDataSet& ADataSet)
    : FWorkScene(AScene)
    , FInfo(TJxcStockInOutSceneInfo::Of(AScene))
    , FDataSet(ADataSet)
{
}

void TJxcStockInOutLines::DefineFields()
{
    TJxcDetailLines lines(d_inout::LinesScene(FWorkScene), FDataSet);
    // Runs before the lines below, which look up DoneField and add to the columns defined here.
    lines.DefineFields();
    // The ordered lines are not edited here: no quantity recalculation.
    FDataSet.BeforePost = nullptr;
    FDataSet.FieldByName(FInfo.DoneField).SetVisible(true);
    FDataSet.AddField(FInfo.OpenField, ftFloat);
    FDataSet.AddField(QString::fromLatin1(ThisQtyField), ftFloat);
}

QStringList TJxcStockInOutLines::DisplayRules() const
{
    // The quantities of this movement right after the ordered one.
    QStringList rules;
    // Price and Money are dropped where the shared rules have them and written again after
    // GoodsUnit, behind the three quantities. The new columns hang on the GoodsUnit rule: without
    // it neither they nor Price and Money would be shown.
    for (const QString& rule : TJxcDetailLines(d_inout::LinesScene(FWorkScene), FDataSet).DisplayRules()) {
        if (rule.startsWith(QLatin1String("QtyStr,")))
            rules << QStringLiteral("QtyStr,数量,12,center");
        else if (!rule.startsWith(QLatin1String("Price,")) && !rule.startsWith(QLatin1String("Money,")))
            rules << rule;
        if (!rule.startsWith(QLatin1String("GoodsUnit,")))
            continue;
        rules << QStringLiteral("%1,%2,10,right,0.######").arg(FInfo.DoneField, FInfo.ReviewTitles.value(1))
              << QStringLiteral("%1,%2,10,right,0.######").arg(FInfo.OpenField, FInfo.ReviewTitles.value(2))
              << QStringLiteral("%1,%2,10,right,0.######")
                     .arg(QString::fromLatin1(ThisQtyField), FInfo.ReviewTitles.value(0))
              << QStringLiteral("Price,价格,15,right,0.00###")
              << QStringLiteral("Money,金额,15,right,0.00###");
    }
    return rules;
}

bool TJxcStockInOutLines::LoadRecords_ByOrderID(int AOrderID)
{
    TJxcDetailLines lines(d_inout::LinesScene(FWorkScene), FDataSet);
    if (!lines.LoadRecords_ByMasterID(AOrderID))
        return false;
    const QString done = FInfo.DoneField;
    // Open is ordered minus done: 10 ordered and 4 done give 6. A line with 12 done of 10 gives
    // -2, which SetThisQty_Open would then enter as a movement back.
    d_inout::ForEachLine(FDataSet, FInfo.OpenField, [done](const TDataSet& D) {
        return TJxcDecimal::Sub(
            D.FieldByName(QStringLiteral("Qty")).AsFloat(), D.FieldByName(done).AsFloat());
    });
    SetThisQty_Clear();
    FDataSet.First();
    return true;
}

void TJxcStockInOutLines::SetThisQty_Clear()
{
    d_inout::ForEachLine(FDataSet, QString::fromLatin1(ThisQtyField), [](const TDataSet&) { return 0.0; });
}

void TJxcStockInOutLines::SetThisQty_Open()
{
    const QString open = FInfo.OpenField;
    d_inout::ForEachLine(FDataSet, QString::fromLatin1(ThisQtyField),
        [open](const TDataSet& D) { return D.FieldByName(open).AsFloat(); });
}

void TJxcStockInOutLines::SetThisQty_Reverse()
{
    const QString done = FInfo.DoneField;
    // The negated done quantity brings a line back to nothing done: with 4 done it enters -4, and
    // 4 + -4 is 0.
    d_inout::ForEachLine(FDataSet, QString::fromLatin1(ThisQtyField),
        [done](const TDataSet& D) { return TJxcDecimal::Sub(0, D.FieldByName(done).AsFloat()); });
}

void TJxcStockInOutLines::SetThisQty_ByDetailID(const QHash<int, double>& AQty)
{
    // A lambda may hold AQty by reference here because ForEachLine has finished with it before
    // this method returns.
    d_inout::ForEachLine(FDataSet, QString::fromLatin1(ThisQtyField), [&AQty](const TDataSet& D) {
        return AQty.value(D.FieldByName(QStringLiteral("DetailID")).AsInteger(), 0);
    });
}

QString TJxcStockInOutLines::ReplaceInOutToChs(const QString& AText) const
{
    // The replacement works on a copy, as QString::replace changes the string it is called on. In
    // the sales scene "不能InOut" becomes "不能出库".
    return QString(AText).replace(QStringLiteral("InOut"), FInfo.Word, Qt::CaseInsensitive);
}

TJxcStockInOutLines::TCheckResult TJxcStockInOutLines::Check_ThisQty_IsAllZero() const
{
    TCheckResult r;
    if (FDataSet.Active()) {
        std::unique_ptr<TDataSet> c = FDataSet.Clone();
        for (c->First(); !c->Eof(); c->Next())
            if (c->FieldByName(QString::fromLatin1(ThisQtyField)).AsFloat() != 0)
                return r;
    }
    // Reached when no line has a quantity, but also for a closed dataset or an order without
    // lines, so those are reported as nothing to move.
    r.Check = ckAllZero;
    r.Text = ReplaceInOutToChs(QStringLiteral("本次InOut数量为0，不能InOut！"));
    r.Caption = ReplaceInOutToChs(QStringLiteral("不能InOut"));
    return r;
}

TJxcStockInOutLines::TCheckResult TJxcStockInOutLines::RowCheck(bool AMore) const
{
    TCheckResult r;
    if (!FDataSet.Active())
        return r;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    for (c->First(); !c->Eof(); c->Next()) {
        // Scaled integers keep the comparison exact: sums of binary fractions such as 0.1 + 0.2
        // could otherwise pass or miss the limit by a rounding trace.
        const qint64 qty = TJxcDecimal::ToScaled(c->FieldByName(QStringLiteral("Qty")).AsFloat());
        const qint64 after = TJxcDecimal::ToScaled(c->FieldByName(FInfo.DoneField).AsFloat())
            + TJxcDecimal::ToScaled(c->FieldByName(QString::fromLatin1(ThisQtyField)).AsFloat());
        // For 10 ordered and 8 done, 3 more gives 11 and is too much; for 10 ordered and 2 done,
        // -3 gives -1 and is below zero. A negative line is mirrored: -5 ordered, -3 done and -3
        // now gives -6, beyond -5. A line of quantity 0 allows only a total of 0. Lines with
        // nothing entered are checked too.
        const bool wrong
            = AMore ? (qty >= 0 ? after > qty : after < qty) : (qty >= 0 ? after < 0 : after > 0);
        if (!wrong)
            continue;
        const QString name = c->FieldByName(QStringLiteral("GoodsName")).AsString();
        r.Check = AMore ? ckMore : ckLess;
        r.DetailID = c->FieldByName(QStringLiteral("DetailID")).AsInteger();
        r.Text = ReplaceInOutToChs(AMore ? QStringLiteral("【%1】已经超额InOut，不能InOut").arg(name)
                                         : QStringLiteral("【%1】已经负额InOut，不能InOut").arg(name));
        r.Caption
            = ReplaceInOutToChs(AMore ? QStringLiteral("不能超额InOut") : QStringLiteral("不能负额InOut"));
        return r;
    }
    return r;
}

TJxcStockInOutLines::TCheckResult TJxcStockInOutLines::Check_ThisQty_IsMoreQty() const
{
    return RowCheck(true);
}

TJxcStockInOutLines::TCheckResult TJxcStockInOutLines::Check_ThisQty_IsLessZero() const
{
    return RowCheck(false);
}

QList<TJxcTypedQtyEntry> TJxcStockInOutLines::ThisQtyEntries() const
{
    QList<TJxcTypedQtyEntry> out;
    if (!FDataSet.Active())
        return out;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    int row = 0;
    for (c->First(); !c->Eof(); c->Next()) {
        // Counts the lines that do not move as well, so the number matches the line's place in the
        // list.
        ++row;
        const double qty = c->FieldByName(QString::fromLatin1(ThisQtyField)).AsFloat();
        if (qty != 0)
            out.append({row, FInfo.ReviewTitles.value(0), TJxcDecimal::TextQty(qty),
                c->FieldByName(QStringLiteral("GoodsID")).AsInteger(), qty});
    }
    return out;
}

TJxcStockInOutLines::TCheckResult TJxcStockInOutLines::Check_ThisQty() const
{
    // The order decides which message the user sees: each later check runs only when the one
    // before found nothing.
    TCheckResult r = Check_ThisQty_IsAllZero();
    if (r.Check == ckNone)
        r = Check_ThisQty_IsMoreQty();
    if (r.Check == ckNone)
        r = Check_ThisQty_IsLessZero();
    return r;
}

double TJxcStockInOutLines::GetTotal_ThisQty() const
{
    // Added up as scaled integers, so no rounding error builds up. A total of 0 does not mean that
    // nothing moves: 5 on one line and -5 on another also give 0, which is why
    // Check_ThisQty_IsAllZero looks at the lines themselves.
    qint64 sum = 0;
    if (FDataSet.Active()) {
        std::unique_ptr<TDataSet> c = FDataSet.Clone();
        for (c->First(); !c->Eof(); c->Next())
            sum += TJxcDecimal::ToScaled(c->FieldByName(QString::fromLatin1(ThisQtyField)).AsFloat());
    }
    return TJxcDecimal::FromScaled(sum);
}

QString TJxcStockInOutLines::MakeGoodsText_500() const
{
    return FDataSet.Active()
        ? TJxcDataSet::MakeDetailGoodsText_500(FDataSet, QString::fromLatin1(ThisQtyField))
        : QString();
}

void TJxcStockInOutLines::ReadThisQty(TJxcThisQtyList& AList) const
{
    // Emptied before the Active test, so a closed dataset leaves an empty list and not the
    // previous entries. Lines with quantity 0 are added as well.
    AList.Clear();
    if (!FDataSet.Active())
        return;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    for (c->First(); !c->Eof(); c->Next())
        AList.AddOne(c->FieldByName(QStringLiteral("DetailID")).AsInteger(),
            c->FieldByName(QString::fromLatin1(ThisQtyField)).AsFloat());
}

bool TJxcStockInOutLines::ReadLines(TJxcSalesDetailList& ALines) const
{
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    return ALines.ReadAllRecords_FromDataSet(*c);
}

bool TJxcStockInOutLines::ReadLines(TJxcPurchaseDetailList& ALines) const
{
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    return ALines.ReadAllRecords_FromDataSet(*c);
}
