/*
 * Totals the sales or purchase table by period, by friend or by salesman, and copies the grouped
 * rows into a dataset in memory. Each fill defines the columns when the table has none, empties
 * it, puts a fresh select into the database object and then lets FillRows run it and append row by
 * row. Quantities and amounts travel as scaled integers between reading and writing, so arithmetic
 * on them is exact, and they are stored as BCD. The date range and caption helpers work without a
 * database.
 */
#include "inventory/stock_reports/model/JxcStat.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "utils/system/zRtti.h"

namespace jxcstat_detail {

// Turns a scaled integer back into a decimal with the same scale that Scaled used; the two must
// stay a pair, or values shift by powers of ten.
QVariant Bcd(qint64 AScaled)
{
    return QVariant::fromValue(TBcd(AScaled, TJxcDecimal::Scale));
}

// The column as an integer count of the smallest decimal unit, which can be added and subtracted
// without the rounding of a double.
qint64 Scaled(const TDataSet& ARow, const QString& AName)
{
    return TJxcDecimal::ScaledOf(ARow.FieldByName(AName).AsVariant());
}

// Leaves the table open and without rows, so each fill replaces the one before; the columns must
// be defined by then. False means the fill has to stop before any row is appended.
bool OpenEmpty(TDataSet& ATable)
{
    if (!ATable.Active() && !ATable.Open())
        return false;
    return ATable.EmptyDataSet();
}

void AddMoneyFields(TDataSet& ATable, const QStringList& ANames)
{
    for (const QString& name : ANames)
        ATable.AddField(name, ftBCD, TJxcDecimal::Scale);
}

// The select's rows, each appended to ATable by ARow.
bool FillRows(TAnyDB& ADB, TDataSet& ATable, const std::function<void(const TDataSet&)>& ARow)
{
    // Bound controls are held off while rows are appended. The result is kept in a variable
    // instead of being returned at once, so the controls come back on after a failed select too.
    ATable.DisableControls();
    const bool ok = ADB.DoSelect_EachRow(QString(), [&](const TDataSet& ARowSet) {
        ATable.Append();
        ARow(ARowSet);
        ATable.Post();
    });
    ATable.First();
    ATable.EnableControls();
    return ok;
}

void AddRange(TAnyDB& ADB, bool AHasRange, TDateTime SS, TDateTime EE)
{
    if (!AHasRange)
        return;
    // The end is excluded, which fits what RangeOf delivers: from 5 March 00:00 to 6 March 00:00
    // takes in all of the 5th and nothing stamped at midnight of the 6th.
    ADB.AddSqlText(QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE"));
    ADB.AddWhereParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    ADB.AddWhereParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
}

// The six sums of the customer and salesman windows, or three for suppliers.
bool FillGroupSums(TAnyDB& ADB, TDataSet& ATable, const QString& AGroupField, bool ASales, bool AHasRange,
    TDateTime SS, TDateTime EE, const std::function<void(const TDataSet&)>& AGroupColumns)
{
    if (!OpenEmpty(ATable))
        return false;
    // The text is built up by appending, so whatever an earlier query left, parameters included,
    // has to go first.
    ADB.ClearSqlTextAndParams();
    // A column name cannot be a bound parameter, so it goes into the text itself; the callers pass
    // fixed names.
    ADB.AddSqlText(QStringLiteral("select %1,").arg(AGroupField));
    ADB.AddSqlText(QStringLiteral("  count(*) as sum_recordcount,"));
    ADB.AddSqlText(QStringLiteral("  sum(goodsqty) as sum_goodsqty,"));
    if (ASales) {
        ADB.AddSqlText(QStringLiteral("  sum(goodsmoney) as sum_goodsmoney ,"));
        ADB.AddSqlText(QStringLiteral("  sum(goodscostmoney) as sum_goodscostmoney,"));
        ADB.AddSqlText(QStringLiteral("  sum(othercostmoney) as sum_othercostmoney,"));
        ADB.AddSqlText(QStringLiteral("  sum(profit) as sum_profit"));
        ADB.AddSqlText(QStringLiteral("from t_jxc_sales"));
    } else {
        ADB.AddSqlText(QStringLiteral("  sum(goodsmoney) as sum_GoodsMoney "));
        ADB.AddSqlText(QStringLiteral("From t_Jxc_Purchase"));
    }
    // The pieces are joined in the order added, so the where clause has to come after the table
    // name and before the grouping.
    AddRange(ADB, AHasRange, SS, EE);
    ADB.AddSqlText(QStringLiteral("Group By %1").arg(AGroupField));
    ADB.AddSqlText(QStringLiteral("Order By %1").arg(AGroupField));
    // One list serves for reading the select and writing the table, so these names must exist on
    // both sides. They differ from the aliases in the select only in letter case. Profit here is
    // the sum of the stored column, while Fill_ByPeriod works it out from the other sums.
    QStringList sums = {QStringLiteral("sum_GoodsQty"), QStringLiteral("sum_GoodsMoney")};
    if (ASales)
        sums << QStringLiteral("sum_GoodsCostMoney") << QStringLiteral("sum_OtherCostMoney")
             << QStringLiteral("sum_Profit");
    return FillRows(ADB, ATable, [&](const TDataSet& ARow) {
        // The caller writes its group column here, between the Append and the Post of FillRows, so
        // both parts land in the same row.
        AGroupColumns(ARow);
        ATable.FieldByName(QStringLiteral("sum_RecordCount"))
            .SetAsInteger(ARow.FieldByName(QStringLiteral("sum_RecordCount")).AsInteger());
        for (const QString& name : sums)
            ATable.FieldByName(name).SetAsVariant(Bcd(Scaled(ARow, name)));
    });
}

// Must define every column that FillGroupSums writes for the same ASales; the caller adds its
// group column first.
void DefineGroupFields(TDataSet& ATable, bool ASales)
{
    ATable.AddField(QStringLiteral("sum_RecordCount"), ftInteger);
    AddMoneyFields(ATable, {QStringLiteral("sum_GoodsQty"), QStringLiteral("sum_GoodsMoney")});
    if (ASales)
        AddMoneyFields(ATable,
            {QStringLiteral("sum_GoodsCostMoney"), QStringLiteral("sum_OtherCostMoney"),
                QStringLiteral("sum_Profit")});
}

} // namespace jxcstat_detail

namespace d_stat = jxcstat_detail;

// Month and day are padded with a blank to two places, so 5 March 2024 gives "2024年 3月 5日". A
// period ignores the finer parts it does not show.
QString TJxcStat::DateString(TJxcStatPeriod APeriod, int AYear, int AMonth, int ADay)
{
    switch (APeriod) {
    case TJxcStatPeriod::Day:
        return QStringLiteral("%1年%2月%3日").arg(AYear).arg(AMonth, 2).arg(ADay, 2);
    case TJxcStatPeriod::Month:
        return QStringLiteral("%1年%2月").arg(AYear).arg(AMonth, 2);
    case TJxcStatPeriod::Year:
        break;
    }
    return QStringLiteral("%1年").arg(AYear);
}

// Gives a half-open range: SS is the first moment of the period and EE the first moment of the
// next one. A day adds 1 because TDateTime counts in days. Month 12 of 2024 runs from 1 December
// 2024 to 1 January 2025, the step over the year being left to IncMonth. Parts finer than the
// period are ignored.
void TJxcStat::RangeOf(TJxcStatPeriod APeriod, int AYear, int AMonth, int ADay, TDateTime& SS, TDateTime& EE)
{
    switch (APeriod) {
    case TJxcStatPeriod::Day:
        SS = dtv::EncodeDate(AYear, AMonth, ADay);
        EE = SS + 1;
        return;
    case TJxcStatPeriod::Month:
        SS = dtv::EncodeDate(AYear, AMonth, 1);
        EE = dtv::IncMonth(SS, 1);
        return;
    case TJxcStatPeriod::Year:
        SS = dtv::EncodeDate(AYear, 1, 1);
        EE = dtv::IncMonth(SS, 12);
        return;
    }
}

// Builds the select for all dates, with no where clause. The aliases made here are the names
// Fill_ByPeriod reads, so the two have to change together.
QString TJxcStat::PeriodSql(TJxcSummarySide ASide, TJxcStatPeriod APeriod)
{
    const bool sales = ASide == TJxcSummarySide::Sales;
    QStringList lines;
    QString group;
    switch (APeriod) {
    case TJxcStatPeriod::Day:
        lines << QStringLiteral("select Extract(Year from CreationDateTime) FYear,Extract(Month from "
                                "CreationDateTime) FMonth, Extract(Day from CreationDateTime) FDay, ");
        group = QStringLiteral("FYear,FMonth,FDay");
        break;
    case TJxcStatPeriod::Month:
        lines << QStringLiteral(
            "select Extract(Year from CreationDateTime) FYear,Extract(Month from CreationDateTime) FMonth, ");
        group = QStringLiteral("FYear,FMonth");
        break;
    case TJxcStatPeriod::Year:
        lines << QStringLiteral("select Extract(Year from CreationDateTime) FYear, ");
        group = QStringLiteral("FYear");
        break;
    }
    lines << QStringLiteral(" Count(*) Sum_RecordCount,") << QStringLiteral(" Sum(GoodsQty)   Sum_GoodsQty,");
    if (sales)
        lines << QStringLiteral(" Sum(GoodsMoney) Sum_GoodsMoney,")
              << QStringLiteral(" Sum(GoodsCostMoney)  Sum_GoodsCostMoney,  ")
              << QStringLiteral(" Sum(OtherCostMoney)  Sum_OtherCostMoney ")
              << QStringLiteral("from t_Jxc_Sales");
    else
        lines << QStringLiteral(" Sum(GoodsMoney) Sum_GoodsMoney ") << QStringLiteral("from t_Jxc_Purchase");
    // Grouping and ordering share one list running from year down to day, which brings the rows
    // out in date order.
    lines << QStringLiteral("Group by ") + group << QStringLiteral("Order by ") + group;
    return lines.join(QStringLiteral("\r\n"));
}

bool TJxcStat::Fill_ByPeriod(TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, TJxcStatPeriod APeriod)
{
    namespace d = d_stat;
    const bool sales = ASide == TJxcSummarySide::Sales;
    // Columns are defined only once, so a table must stay with the side and period it was first
    // filled for: one made for years has no FMonth, and one made for purchases has no cost or
    // profit columns.
    if (ATable.DataFieldCount() == 0) {
        ATable.Close();
        ATable.AddField(QStringLiteral("FYear"), ftInteger);
        if (APeriod != TJxcStatPeriod::Year)
            ATable.AddField(QStringLiteral("FMonth"), ftInteger);
        if (APeriod == TJxcStatPeriod::Day)
            ATable.AddField(QStringLiteral("FDay"), ftInteger);
        ATable.AddField(QStringLiteral("FDateString"), ftString, 30);
        ATable.AddField(QStringLiteral("Sum_RecordCount"), ftInteger);
        d::AddMoneyFields(ATable, {QStringLiteral("Sum_GoodsQty"), QStringLiteral("Sum_GoodsMoney")});
        if (sales)
            d::AddMoneyFields(ATable,
                {QStringLiteral("Sum_GoodsCostMoney"), QStringLiteral("Sum_OtherCostMoney"),
                    QStringLiteral("Sum_Profit")});
    }
    if (!d::OpenEmpty(ATable))
        return false;
    ADB.ClearSqlTextAndParams();
    ADB.AddSqlText(PeriodSql(ASide, APeriod));
    return d::FillRows(ADB, ATable, [&](const TDataSet& ARow) {
        const int year = ARow.FieldByName(QStringLiteral("FYear")).AsInteger();
        // The select has no month for years and no day for months or years, so 1 stands in;
        // DateString does not use it in those cases.
        const int month
            = APeriod == TJxcStatPeriod::Year ? 1 : ARow.FieldByName(QStringLiteral("FMonth")).AsInteger();
        const int day
            = APeriod == TJxcStatPeriod::Day ? ARow.FieldByName(QStringLiteral("FDay")).AsInteger() : 1;
        ATable.FieldByName(QStringLiteral("FYear")).SetAsInteger(year);
        if (APeriod != TJxcStatPeriod::Year)
            ATable.FieldByName(QStringLiteral("FMonth")).SetAsInteger(month);
        if (APeriod == TJxcStatPeriod::Day)
            ATable.FieldByName(QStringLiteral("FDay")).SetAsInteger(day);
        ATable.FieldByName(QStringLiteral("FDateString")).SetAsString(DateString(APeriod, year, month, day));
        ATable.FieldByName(QStringLiteral("Sum_RecordCount"))
            .SetAsInteger(ARow.FieldByName(QStringLiteral("Sum_RecordCount")).AsInteger());
        const qint64 money = d::Scaled(ARow, QStringLiteral("Sum_GoodsMoney"));
        ATable.FieldByName(QStringLiteral("Sum_GoodsQty"))
            .SetAsVariant(d::Bcd(d::Scaled(ARow, QStringLiteral("Sum_GoodsQty"))));
        ATable.FieldByName(QStringLiteral("Sum_GoodsMoney")).SetAsVariant(d::Bcd(money));
        if (sales) {
            const qint64 cost = d::Scaled(ARow, QStringLiteral("Sum_GoodsCostMoney"));
            const qint64 other = d::Scaled(ARow, QStringLiteral("Sum_OtherCostMoney"));
            ATable.FieldByName(QStringLiteral("Sum_GoodsCostMoney")).SetAsVariant(d::Bcd(cost));
            ATable.FieldByName(QStringLiteral("Sum_OtherCostMoney")).SetAsVariant(d::Bcd(other));
            // Subtracted as scaled integers, so the profit agrees exactly with the three amounts
            // in the row: 100.00 less 60.00 cost and 5.00 other cost gives 35.00.
            ATable.FieldByName(QStringLiteral("Sum_Profit")).SetAsVariant(d::Bcd(money - cost - other));
        }
    });
}

// The side picks the table and the set of sums; as in Fill_ByPeriod, a table keeps the columns of
// its first side. SS and EE count only when AHasRange is true.
bool TJxcStat::Fill_ByFriend(
    TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, bool AHasRange, TDateTime SS, TDateTime EE)
{
    namespace d = d_stat;
    const bool sales = ASide == TJxcSummarySide::Sales;
    if (ATable.DataFieldCount() == 0) {
        ATable.Close();
        ATable.AddField(QStringLiteral("FriendID"), ftInteger);
        ATable.AddField(QStringLiteral("Calc_FriendNameContactName"), ftString, 200);
        d::DefineGroupFields(ATable, sales);
    }
    return d::FillGroupSums(
        ADB, ATable, QStringLiteral("FriendID"), sales, AHasRange, SS, EE, [&](const TDataSet& ARow) {
            const int id = ARow.FieldByName(QStringLiteral("FriendID")).AsInteger();
            ATable.FieldByName(QStringLiteral("FriendID")).SetAsInteger(id);
            // The name is looked up in the friend list, not joined in the select; without that
            // list the row keeps its key and sums and the name stays unset.
            if (JxcFriendList())
                ATable.FieldByName(QStringLiteral("Calc_FriendNameContactName"))
                    .SetAsString(JxcFriendList()->GetFriendNameAndContactNamec_ByFriendID(id));
        });
}

// Reads sales only, so the full set of sums is always defined and filled. The group is the name
// text stored with each sale, not a key.
bool TJxcStat::Fill_BySalesMan(TAnyDB& ADB, TDataSet& ATable, bool AHasRange, TDateTime SS, TDateTime EE)
{
    namespace d = d_stat;
    if (ATable.DataFieldCount() == 0) {
        ATable.Close();
        ATable.AddField(QStringLiteral("Salesman"), ftString, 50);
        d::DefineGroupFields(ATable, true);
    }
    return d::FillGroupSums(
        ADB, ATable, QStringLiteral("Salesman"), true, AHasRange, SS, EE, [&](const TDataSet& ARow) {
            ATable.FieldByName(QStringLiteral("Salesman"))
                .SetAsString(ARow.FieldByName(QStringLiteral("Salesman")).AsString());
        });
}

// A key that is empty or only blanks matches every text, so clearing the search shows all rows;
// otherwise the trimmed key may stand anywhere in the text, in either case.
bool TJxcStat::MatchesKey(const QString& AText, const QString& AKey)
{
    const QString key = AKey.trimmed();
    return key.isEmpty() || AText.contains(key, Qt::CaseInsensitive);
}
