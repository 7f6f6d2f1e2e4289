/*
 * Classifies how much of a total has happened, proposes the open remainder and turns states into
 * display texts. Money and quantities share Classify and differ only in the equality test passed
 * to it. The open amount and the question about an excess use the same cents as the money state,
 * so the three agree.
 */
#include "inventory/model/NumberState.h"

#include "inventory/model/JxcDecimal.h"
#include "utils/text/xMath.h"

namespace numberstate_detail {

// ASameShown: the two are equal as shown (money to the cent, quantities to
// the thousandth). Shown values that differ order as the exact ones do.
TNumberState Classify(double AHappen, double ATotal, bool ASameShown)
{
    // Must come first: the equality test below would report 0 of 0 as nsAll.
    if (ATotal == 0 && AHappen == 0)
        return nsZero;
    // Tested before nsNone, so money of 0 against a total of 0.004 is nsAll, both showing as 0.00.
    if (AHappen == ATotal || ASameShown)
        return nsAll;
    if (AHappen == 0)
        return nsNone;
    // A negative total mirrors the comparison: of -100, -120 is nsMore and -40 is nsSome.
    if (ATotal >= 0)
        return AHappen > ATotal ? nsMore : nsSome;
    return AHappen < ATotal ? nsMore : nsSome;
}

// Money is compared in the cents shown (halves away from zero), the rule
// the open amount is proposed by, so accepting it always gives nsAll.
qint64 Cents(double AValue)
{
    return TJxcDecimal::CentsOfScaled(TJxcDecimal::ToScaled(AValue));
}

QString TextOf(const TNumberStateTexts& ATexts, int AState)
{
    // A number without a text is shown as digits, so -1 reads "-1" and never indexes the array.
    if (AState < 0 || AState >= int(ATexts.size()))
        return QString::number(AState);
    return ATexts[size_t(AState)].toString();
}

} // namespace numberstate_detail

using numberstate_detail::Classify;
using numberstate_detail::TextOf;

TNumberState TNumberStateUtils::GetNumberState_Money(double AHappen, double ATotal)
{
    using numberstate_detail::Cents;
    return Classify(AHappen, ATotal, Cents(AHappen) == Cents(ATotal));
}

double TNumberStateUtils::GetOpenMoney(double AHappen, double ATotal)
{
    using numberstate_detail::Cents;
    // Each side is rounded before subtracting. With 33.335 of 100 this gives 10000 - 3334 = 6666
    // cents, 66.66; rounding the raw difference would propose 66.67 and overshoot the total by a
    // cent.
    return double(Cents(ATotal) - Cents(AHappen)) / 100.0;
}

qint64 TNumberStateUtils::GetOpenMoneyScaled(qint64 AHappen, qint64 ATotal)
{
    const __int128 cents
        = __int128(TJxcDecimal::CentsOfScaled(ATotal)) - __int128(TJxcDecimal::CentsOfScaled(AHappen));
    // One cent is 1000 scaled units. The product stays in 128 bits until the range checks pass,
    // and an overflow returns OutOfRange with the sign of its direction.
    const __int128 scaled = cents * 1000;
    if (scaled > TJxcDecimal::MaxScaled)
        return TJxcDecimal::OutOfRange;
    if (scaled < -TJxcDecimal::MaxScaled)
        return -TJxcDecimal::OutOfRange;
    return qint64(scaled);
}

QString TNumberStateUtils::AboveOpenQuestion(TMoneyTrack ATrack, double AMoney, double AHappen, double ATotal)
{
    using numberstate_detail::Cents;
    const double open = GetOpenMoney(AHappen, ATotal);
    // An empty text means there is nothing to ask. 66.664 against 66.66 open passes, being equal
    // in cents.
    if (TJxcDecimal::IsZeroShown(AMoney) || Cents(AMoney) <= Cents(open))
        return QString();
    static const char* const texts[] = {
        "收款金额%1元大于未收金额%2元，确定吗？",
        "开票金额%1元大于未开票金额%2元，确定吗？",
        "付款金额%1元大于未付金额%2元，确定吗？",
        "发票金额%1元大于未收发票金额%2元，确定吗？",
    };
    // The track's value is the index, so the texts must stay in the order of TMoneyTrack.
    return QString::fromUtf8(texts[int(ATrack)]).arg(TJxcDecimal::Text2(AMoney), TJxcDecimal::Text2(open));
}

TNumberState TNumberStateUtils::GetNumberState_Qty(double AHappen, double ATotal)
{
    return Classify(AHappen, ATotal, TxMath::IsSameFloat(AHappen, ATotal, 3));
}

// Each use defines three overloads: from a state, from a plain number, and from two amounts that
// Rule classifies first.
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

// The rule matters: 5.004 of 5 is nsAll as money but nsMore as a quantity.
PP_STATE_TEXTS(GetCollectionStateString, CollectionStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetSalesInvoiceStateString, InvoiceIssuedStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetPaymentStateString, PaymentStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetPurchaseInvoiceStateString, InvoiceReceivedStateTexts, GetNumberState_Money)
PP_STATE_TEXTS(GetStockOutStateString, StockOutStateTexts, GetNumberState_Qty)
PP_STATE_TEXTS(GetStockInStateString, StockInStateTexts, GetNumberState_Qty)

#undef PP_STATE_TEXTS
