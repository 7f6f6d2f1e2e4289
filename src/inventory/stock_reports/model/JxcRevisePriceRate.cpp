#include "inventory/stock_reports/model/JxcRevisePriceRate.h"

#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "utils/text/TypedNumber.h"

QString TJxcRevisePriceRate::Accept(const QString& ARateText, double& ARate)
{
    double rate = 0;
    QString error;
    // An empty or unreadable text counts as 0, so it is told as 0 is.
    if (!TTypedNumber::ReadDecimal(ARateText, QStringLiteral("调价系数"), rate, error))
        rate = 0;
    if (rate < 0)
        return QStringLiteral("调价系数不能为负数");
    // A rate the question would show as 0 is 0.
    if (rate == 0 || TJxcGoodsUtils::PriceRateShownAsZero(rate))
        return QStringLiteral("调价系数不能为0");
    if (rate == 1)
        return QStringLiteral("调价系数为1.00，表示不调价");
    if (rate > 2)
        return QStringLiteral("调价系数不能大于2.00");
    ARate = rate;
    TJxcGoodsDialogMemory::LastRevisePriceRate = ARateText.trimmed();
    return QString();
}

QString TJxcRevisePriceRate::LastText()
{
    return TJxcGoodsDialogMemory::LastRevisePriceRate;
}
