#pragma once
// Sales statements and goods summaries over a date range [SS, EE).
//
// A statement lists every sales line of one customer or one salesman; the
// order's own values (date, totals, the three tracks) stand on its first
// line only, so footer sums over them count each order once. The goods
// summary groups sales or purchase lines by goods; its money columns are
// worked out exactly (5 places) rather than from formatted texts.
//
// Each fill empties the table first, so a refresh shows the rows once.

#include "utils/text/DateTimeValue.h"

#include <QString>

class TAnyDB;
class TDataSet;

enum class TJxcSummarySide { Sales, Purchase };

class TJxcSalesStatement {
public:
    TJxcSalesStatement() = delete;
    // The customer's sales lines, the order's columns copied onto the first
    // line of each order (an order column wins over a line column of the same
    // name) and its CreationDateTime onto every line. Fields are defined on a
    // table that has none. False when a query failed (the table left empty).
    static bool Fill_ByFriendID(TAnyDB& ADB, TDataSet& ATable, int AFriendID, TDateTime SS, TDateTime EE);
    // The salesman's lines with the order's date, customer, total and
    // stock-out state; the customer and total on first lines only.
    static bool Fill_BySalesMan(
        TAnyDB& ADB, TDataSet& ATable, const QString& ASalesMan, TDateTime SS, TDateTime EE);
};

class TJxcGoodsSummary {
public:
    TJxcGoodsSummary() = delete;
    // One row per goods of the lines of orders created in [SS, EE) (every
    // order when AHasRange is false), for one customer or supplier when
    // AFriendID > 0, in GoodsID order. Columns: GoodsID, count_records,
    // sum_Qty, sum_Money, min_Price, max_Price, Calc_AvgPrice (0 for a summed
    // quantity of 0), and from the goods cache Calc_GoodsName, Calc_GoodsUnit,
    // Calc_QtyStr, Calc_CostPrice, Calc_CostMoney, Calc_Profit, Calc_GoodsQty
    // (empty for a goods no longer in it), Calc_FriendNameAndContactName.
    static bool Fill(TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, int AFriendID, bool AHasRange,
        TDateTime SS, TDateTime EE);
};
