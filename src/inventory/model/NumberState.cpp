#include "inventory/model/NumberState.h"

#include "utils/text/xMath.h"

namespace numberstate_detail {

// AScale: 100 compares to the cent, 1000 to the thousandth of a piece
// (both scaled values rounded half to even).
TNumberState Classify(double AHappen, double ATotal, int AScale)
{
    if (ATotal == 0 && AHappen == 0)
        return nsZero;
    if (AHappen == ATotal || TxMath::IsSameFloat(AHappen, ATotal, AScale == 100 ? 2 : 3))
        return nsAll;
    if (AHappen == 0)
        return nsNone;
    if (ATotal >= 0)
        return AHappen > ATotal ? nsMore : nsSome;
    return AHappen < ATotal ? nsMore : nsSome;
}

QString TextOf(const TNumberStateTexts& ATexts, int AState)
{
    if (AState < 0 || AState >= int(ATexts.size()))
        return QString::number(AState);
    return ATexts[size_t(AState)].toString();
}

} // namespace numberstate_detail

using numberstate_detail::Classify;
using numberstate_detail::TextOf;

TNumberState TNumberStateUtils::GetNumberState_Money(double AHappen, double ATotal)
{
    return Classify(AHappen, ATotal, 100);
}

TNumberState TNumberStateUtils::GetNumberState_Qty(double AHappen, double ATotal)
{
    return Classify(AHappen, ATotal, 1000);
}

#define PP_STATE_TEXTS(Name, Texts, Rule)                                                                    \
    QString TNumberStateUtils::Name(TNumberState AState)                                                     \
    {                                                                                                        \
        return TextOf(Texts, int(AState));                                                                   \
    }                                                                                                        \
    QString TNumberStateUtils::Name(int AState)                                                              \
    {                                                                                                        \
        return TextOf(Texts, AState);                                                                        \
    }                                                                                                        \
    QString TNumberStateUtils::Name(double AHappen, double ATotal)                                           \
    {                                                                                                        \
        return TextOf(Texts, int(Rule(AHappen, ATotal)));                                                    \
    }

PP_STATE_TEXTS(GetCollectionStateString, CollectionStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetSalesInvoiceStateString, InvoiceIssuedStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetPaymentStateString, PaymentStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetPurchaseInvoiceStateString, InvoiceReceivedStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetStockOutStateString, StockOutStateTexts, GetNumberState_Qty)
PP_STATE_TEXTS(GetStockInStateString, StockInStateTexts, GetNumberState_Qty)

#undef PP_STATE_TEXTS
