#include "inventory/model/NumberState.h"

#include "inventory/model/JxcDecimal.h"
#include "utils/text/xMath.h"

namespace numberstate_detail {

// AScale: 1000 compares to the thousandth of a piece (both scaled values
// rounded half to even).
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

qint64 Cents(double AValue)
{
    return TJxcDecimal::CentsOfScaled(TJxcDecimal::ToScaled(AValue));
}

// Money is compared in the cents shown (halves away from zero), the rule
// the open amount is proposed by, so accepting it always gives nsAll.
TNumberState ClassifyMoney(double AHappen, double ATotal)
{
    if (ATotal == 0 && AHappen == 0)
        return nsZero;
    const qint64 happen = Cents(AHappen);
    const qint64 total = Cents(ATotal);
    if (happen == total)
        return nsAll;
    if (AHappen == 0)
        return nsNone;
    if (ATotal >= 0)
        return happen > total ? nsMore : nsSome;
    return happen < total ? nsMore : nsSome;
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
    return numberstate_detail::ClassifyMoney(AHappen, ATotal);
}

double TNumberStateUtils::GetOpenMoney(double AHappen, double ATotal)
{
    using numberstate_detail::Cents;
    return double(Cents(ATotal) - Cents(AHappen)) / 100.0;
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
