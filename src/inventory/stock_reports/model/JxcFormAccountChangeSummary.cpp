/*
 * Sums the money records of a period by kind and turns the sums into aligned text lines. Load runs
 * one select and hands each row to Add, which sums integers scaled to 5 places. Lines rounds the
 * four sums to the cent first and only then forms totals, balance and column widths, so what is
 * printed agrees with itself.
 */
#include "inventory/stock_reports/model/JxcFormAccountChangeSummary.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/model/JxcDecimal.h"
#include "utils/system/zRtti.h"

namespace jxcformaccountchangesummary_detail {

// The digits of the whole part as the text shows it (sign left out).
int WholeDigits(qint64 AScaled)
{
    // "-1234.50" has its point at index 5; less one for the sign, that makes 4 digits.
    const QString text = TJxcAccountChangeSummary::Text2(AScaled);
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
}

// The widest of the column's values gives the width of all three: its
// digits, the point and two decimals.
int ColumnWidth(std::initializer_list<qint64> AValues)
{
    // For 12.00, 1234.50 and 1246.50 the most digits are 4, so the column is 4 + 3 = 7 characters
    // wide.
    int digits = 0;
    for (qint64 v : AValues)
        digits = qMax(digits, WholeDigits(v));
    return digits + 3;
}

} // namespace jxcformaccountchangesummary_detail

namespace acsum_d = jxcformaccountchangesummary_detail;

void TJxcAccountChangeSums::Add(int AAccountChangeAction, const QVariant& AInMoney, const QVariant& AOutMoney)
{
    // The kind decides which money column counts: a record of kind 1 adds its InMoney, and
    // whatever its OutMoney holds is ignored.
    switch (AAccountChangeAction) {
    case 1:
        Collections += TJxcDecimal::ScaledOf(AInMoney);
        break;
    case 2:
        Payments += TJxcDecimal::ScaledOf(AOutMoney);
        break;
    case 3:
        OtherIncome += TJxcDecimal::ScaledOf(AInMoney);
        break;
    case 4:
        OtherExpense += TJxcDecimal::ScaledOf(AOutMoney);
        break;
    default:
        break;
    }
}

bool TJxcAccountChangeSummary::Load(TDateTime SS, TDateTime EE, TJxcAccountChangeSums& ASums)
{
    // Cleared before the query, so a failed load cannot leave the sums of an earlier period
    // standing.
    ASums = {};
    // With the end left out, a record stamped exactly on the border of two adjoining periods
    // counts in the later one only.
    TJxcListLoad load {QStringLiteral("select AccountChangeAction,InMoney,OutMoney"),
        QStringLiteral("from t_Jxc_Account_Change"),
        {QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE"),
            QStringLiteral("order by ChangeID")},
        {}};
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    TDataSet rows;
    if (!load.Open(AnyDB(), rows))
        return false;
    for (rows.First(); !rows.Eof(); rows.Next())
        ASums.Add(rows.FieldByName(QStringLiteral("AccountChangeAction")).AsInteger(),
            rows.FieldByName(QStringLiteral("InMoney")).AsVariant(),
            rows.FieldByName(QStringLiteral("OutMoney")).AsVariant());
    return true;
}

QString TJxcAccountChangeSummary::Text2(qint64 AScaled)
{
    return TJxcDecimal::Text2(TJxcDecimal::FromScaled(AScaled));
}

QStringList TJxcAccountChangeSummary::Lines(const TJxcAccountChangeSums& ASums)
{
    // Every figure as shown, to the cent; totals and balance add up the
    // shown figures, so the lines check on paper.
    const auto cents = [](qint64 AScaled) { return TJxcDecimal::CentsOfScaled(AScaled) * 1000; };
    // One cent is 1000 units at 5 places. Sums of 0.004 and 0.004 are 400 units each and both show
    // 0.00, so their total shows 0.00 too; adding before rounding would give 800 units and print
    // 0.01.
    const qint64 collections = cents(ASums.Collections);
    const qint64 otherIncome = cents(ASums.OtherIncome);
    const qint64 payments = cents(ASums.Payments);
    const qint64 otherExpense = cents(ASums.OtherExpense);
    const qint64 totalIncome = collections + otherIncome;
    const qint64 totalExpense = payments + otherExpense;
    const int inWidth = acsum_d::ColumnWidth({collections, otherIncome, totalIncome});
    const int outWidth = acsum_d::ColumnWidth({payments, otherExpense, totalExpense});
    const auto in = [inWidth](qint64 v) { return Text2(v).rightJustified(inWidth, QLatin1Char(' ')); };
    const auto out = [outWidth](qint64 v) { return Text2(v).rightJustified(outWidth, QLatin1Char(' ')); };
    return {QString(),
        QStringLiteral("      销售收款：") + in(collections) + QStringLiteral("          采购付款：")
            + out(payments),
        QStringLiteral("      其它收入：") + in(otherIncome) + QStringLiteral("          其它支出：")
            + out(otherExpense),
        QString(),
        QStringLiteral("      合计收入：") + in(totalIncome) + QStringLiteral("          合计支出：")
            + out(totalExpense),
        QString(),
        QStringLiteral("      收支结余= %1 - %2 = %3")
            .arg(Text2(totalIncome), Text2(totalExpense), Text2(totalIncome - totalExpense))};
}
