#include "inventory/model/JxcScanLikeQty.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

double TJxcScanLikeQty::Reference(int AGoodsID)
{
    // Without a goods key the reference is 0, so IsSlip measures against Floor.
    if (AGoodsID <= 0)
        return 0;
    double held = 0;
    if (const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr)
        held = std::fabs(g->StockQty);
    TAnyDB& db = AnyDB();
    const double bought = std::fabs(db.DoSelect_ScalarFloat(
        QStringLiteral("select max(abs(Qty)) from t_Jxc_Purchase_Detail where GoodsID=:GoodsID"),
        QStringLiteral("GoodsID"), AGoodsID));
    // Firebird's maxvalue is null once one argument is null; without coalesce, a row with one
    // unfilled quantity would drop out of the max.
    const double moved = std::fabs(db.DoSelect_ScalarFloat(
        QStringLiteral("select max(maxvalue(abs(coalesce(InQty,0)),abs(coalesce(OutQty,0)),"
                       "abs(coalesce(TakeQty,0)))) from t_Jxc_Stock_Change where GoodsID=:GoodsID"),
        QStringLiteral("GoodsID"), AGoodsID));
    return std::max({held, bought, moved});
}

bool TJxcScanLikeQty::IsSlip(double AQty, double AReference)
{
    const double q = std::fabs(AQty);
    // From BarcodeQty up, no reference can excuse the quantity.
    return q >= BarcodeQty || q > FarFactor * std::max(AReference, Floor);
}

QString TJxcScanLikeQty::Question(const QList<TJxcTypedQtyEntry>& AEntries)
{
    QStringList lines;
    for (const TJxcTypedQtyEntry& e : AEntries) {
        // Reference is never negative and can only raise the limit, so passing against 0 means
        // passing against the real one.
        if (!IsSlip(e.Qty, 0))
            continue; // no slip even against nothing held: no query
        const double reference = Reference(e.GoodsID);
        if (!IsSlip(e.Qty, reference))
            continue;
        const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(e.GoodsID) : nullptr;
        const QString typed = e.Typed.trimmed();
        const QString qty = TJxcDecimal::TextQty(e.Qty);
        // One arg call fills all places in a single pass, so "%1" inside a goods name stays plain
        // text.
        lines << QStringLiteral("%1【%2】%3“%4”%5（现有库存%6，以往单笔最多%7）")
                     .arg(e.Row > 0 ? QStringLiteral("第%1行").arg(e.Row) : QString(),
                         g ? g->GoodsName : QString(), e.Field, typed,
                         // A package text already ends in its pieces.
                         typed == qty || typed.contains(QLatin1Char('=')) ? QString()
                                                                          : QStringLiteral(" = %1").arg(qty),
                         TJxcDecimal::TextQty(g ? g->StockQty : 0), TJxcDecimal::TextQty(reference));
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral(
        "下面的数量可能是扫描枪误扫的条码，或多打了几位：\r\n\r\n%1\r\n\r\n确定按%2保存吗？")
        .arg(lines.join(QStringLiteral("\r\n")),
            lines.size() == 1 ? QStringLiteral("这个数量") : QStringLiteral("这些数量"));
}
