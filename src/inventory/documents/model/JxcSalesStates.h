#pragma once
// The three states of a sales order checked against what is stored: the
// collection and invoice states from the order's collected and invoiced
// money against its goods money, the stock-out state from its lines. Each
// state is dated by the latest business date of its records (their latest
// creation date when none has one) and written only when the state or the
// date changed.
//
// None of them opens or ends a transaction: the caller runs them inside
// its own, after the records they count were written, so a failure rolls
// back with the caller's change.

#include "utils/text/DateTimeValue.h"

#include <QString>

class TJxcSalesThreeStatesCheck {
public:
    TJxcSalesThreeStatesCheck() = delete;
    // True when the stored state is right afterwards; false for a key <= 0,
    // a missing order or a failed read or write.
    static bool Sub_CheckAndUpdate_CollectionState(int ASalesID);
    [[nodiscard]] static bool Sub_CheckAndUpdate_StockOutState(int ASalesID);
    static bool Sub_CheckAndUpdate_InvoiceState(int ASalesID);

    // The state dates: 0 for a key <= 0 or no records.
    static TDateTime GetMaxDateTime_ByAccountChange(int ASalesID);
    static TDateTime GetMaxDateTime_ByStockOut(int ASalesID);
    static TDateTime GetMaxDateTime_BySalesInvoice(int ASalesID);
};
