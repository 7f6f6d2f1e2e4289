#pragma once
// Statistics of the sales and purchase tables: one grouping query each
// (by day, month or year of creation, by customer or supplier, by
// salesman), its sums read exactly at 5 places and written into a memory
// table that the statistics windows show. Every fill empties the table
// first.

#include "inventory/documents/model/JxcSalesStatement.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TAnyDB;
class TDataSet;

enum class TJxcStatPeriod { Day, Month, Year };

class TJxcStat {
public:
    TJxcStat() = delete;

    // "2024年 3月 5日", "2024年 3月", "2024年": month and day padded to two
    // places with a blank.
    static QString DateString(TJxcStatPeriod APeriod, int AYear, int AMonth, int ADay);
    // The range behind a row: midnight to midnight, the first of the month
    // to the first of the next, 1 January to 1 January.
    static void RangeOf(
        TJxcStatPeriod APeriod, int AYear, int AMonth, int ADay, TDateTime& SS, TDateTime& EE);

    // Every order ever entered, grouped by its creation period. Fields:
    // FYear, FMonth (not by year), FDay (by day only), FDateString,
    // Sum_RecordCount, Sum_GoodsQty, Sum_GoodsMoney and for sales
    // Sum_GoodsCostMoney, Sum_OtherCostMoney, Sum_Profit (money less both
    // costs). False when the query failed.
    static bool Fill_ByPeriod(TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, TJxcStatPeriod APeriod);
    // The select that fill runs (the benchmark runs it without our layers).
    static QString PeriodSql(TJxcSummarySide ASide, TJxcStatPeriod APeriod);

    // Orders grouped by customer (sales) or supplier (purchase), in
    // [SS, EE) when AHasRange. Fields: FriendID, Calc_FriendNameContactName,
    // sum_RecordCount, sum_GoodsQty, sum_GoodsMoney and for sales
    // sum_GoodsCostMoney, sum_OtherCostMoney, sum_Profit (the stored profit summed).
    static bool Fill_ByFriend(
        TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, bool AHasRange, TDateTime SS, TDateTime EE);
    // Sales grouped by salesman: "Salesman" and the six sums as by customer.
    static bool Fill_BySalesMan(TAnyDB& ADB, TDataSet& ATable, bool AHasRange, TDateTime SS, TDateTime EE);

    // The search of the summary windows: an empty key keeps every row, else
    // the text holds the trimmed key, letter case ignored.
    static bool MatchesKey(const QString& AText, const QString& AKey);
};
