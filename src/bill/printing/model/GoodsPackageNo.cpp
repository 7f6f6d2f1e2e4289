#include "bill/printing/model/GoodsPackageNo.h"

#include "utils/text/xStr.h"

namespace goodspackageno_detail {

// Decimal digits plus one, leading zeros dropped; done on the text so that a
// long run of digits cannot overflow.
QString IncreaseDigits(const QString& ADigits)
{
    QString d = ADigits;
    while (d.size() > 1 && d.at(0) == QLatin1Char('0'))
        d.remove(0, 1);
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        if (d.at(i) != QLatin1Char('9')) {
            d[i] = QChar(d.at(i).unicode() + 1);
            return d;
        }
        d[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + d;
}

QString IncreasePart(const QString& APart)
{
    QString head, number, foot;
    TxStr::PickMiddleNumber_Int(APart, head, number, foot);
    if (number.isEmpty())
        return APart;
    return head + IncreaseDigits(number) + foot;
}

} // namespace goodspackageno_detail

QString TGoodsPackageNo::GetNextText(const QString& ACurrentText)
{
    using namespace goodspackageno_detail;
    if (ACurrentText.isEmpty())
        return QString();
    qsizetype p = ACurrentText.indexOf(QLatin1Char('/'));
    if (p >= 0)
        return IncreasePart(ACurrentText.left(p)) + ACurrentText.mid(p);
    p = ACurrentText.indexOf(QLatin1Char('-'));
    if (p >= 0)
        return ACurrentText.left(p + 1) + IncreasePart(ACurrentText.mid(p + 1));
    p = ACurrentText.indexOf(QChar(0xFF0D)); // full-width "－"
    if (p >= 0)
        return ACurrentText.left(p) + QLatin1Char('-') + IncreasePart(ACurrentText.mid(p + 1));
    return IncreasePart(ACurrentText);
}
