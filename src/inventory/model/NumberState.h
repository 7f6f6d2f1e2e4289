#pragma once
// How far one track of a document (collection, payment, stock-out,
// stock-in, invoice) has come against its total, and the texts the grids
// and dialogs show for it. Screens never classify progress themselves.

#include "utils/text/BLL_Type.h"

#include <QString>

class TNumberStateUtils {
public:
    TNumberStateUtils() = delete;

    // In this order: total and done both 0 -> nsZero; equal, or equal to
    // the cent (money) / to 1/1000 (quantity) -> nsAll; nothing done ->
    // nsNone; beyond the total (below it for a negative total) -> nsMore;
    // else nsSome.
    // Money compares the cents shown (halves away from zero).
    static TNumberState GetNumberState_Money(double AHappen, double ATotal);
    // What is still open in those cents: the amount to propose, after which
    // GetNumberState_Money gives nsAll (negative when beyond the total).
    static double GetOpenMoney(double AHappen, double ATotal);
    // The same of two amounts at 5 places, at 5 places: what the lists show
    // as 未收款, 未付款 and the like, so a list never shows open what the
    // state calls settled.
    static qint64 GetOpenMoneyScaled(qint64 AHappen, qint64 ATotal);
    static TNumberState GetNumberState_Qty(double AHappen, double ATotal);

    // The money track an amount is typed for against one order.
    enum class TMoneyTrack { SalesCollection, SalesInvoice, PurchasePayment, PurchaseInvoice };
    // Asked before an amount typed for one order is stored when it is above
    // what is open (GetOpenMoney, in the cents shown), so a slip of the
    // scanner never reaches the ledger unseen: "收款金额%s元大于未收金额%s元，
    // 确定吗？" and the like. Empty when it is not above; an amount of 0 is
    // refused before and never asked about.
    static QString AboveOpenQuestion(TMoneyTrack ATrack, double AMoney, double AHappen, double ATotal);

    // The text of a state for one track; an ordinal outside 0..4 (a damaged
    // column) shows as its number. The amount forms classify first.
    static QString GetCollectionStateString(TNumberState AState);
    static QString GetCollectionStateString(int AState);
    static QString GetCollectionStateString(double ACollected, double ATotal);
    static QString GetSalesInvoiceStateString(TNumberState AState);
    static QString GetSalesInvoiceStateString(int AState);
    static QString GetSalesInvoiceStateString(double AInvoiced, double ATotal);
    static QString GetPaymentStateString(TNumberState AState);
    static QString GetPaymentStateString(int AState);
    static QString GetPaymentStateString(double APaid, double ATotal);
    static QString GetPurchaseInvoiceStateString(TNumberState AState);
    static QString GetPurchaseInvoiceStateString(int AState);
    static QString GetPurchaseInvoiceStateString(double AInvoiced, double ATotal);
    static QString GetStockOutStateString(TNumberState AState);
    static QString GetStockOutStateString(int AState);
    static QString GetStockOutStateString(double AStockOutQty, double ATotal);
    static QString GetStockInStateString(TNumberState AState);
    static QString GetStockInStateString(int AState);
    static QString GetStockInStateString(double AStockInQty, double ATotal);
};
