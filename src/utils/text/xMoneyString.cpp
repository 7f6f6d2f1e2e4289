#include "utils/text/xMoneyString.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace xmoneystring_detail {

// Characters 0-9: the capital digits; 11-25: the place of each digit counted
// from the right end (分, 角, 元, 拾 ... up to the fifteenth place, 万 of 万亿).
constexpr char16_t DigitsAndPlaces[] = u"零壹贰叁肆伍陆柒捌玖-万仟佰拾亿仟佰拾万仟佰拾元角分";
static_assert(std::size(DigitsAndPlaces) == 27); // 26 characters and the terminator
constexpr qsizetype LastPlace = 25;
constexpr qsizetype MaxFenDigits = 15;

// Applied in this order, each once over the whole text.
const char16_t* const CleanUps[][2] = {{u"零仟", u"零"}, {u"零佰", u"零"}, {u"零拾", u"零"},
    {u"零零零", u"零"}, {u"零零", u"零"}, {u"零亿", u"亿"}, {u"零万", u"万"}, {u"零元", u"元"},
    {u"亿万", u"亿"}, {u"零角", u"零"}, {u"零分", u"整"}, {u"零整", u"整"}};

// The amount in fen as written in decimal (the shortest text that reads back
// as the same double), an exact half to even: 2.675 is 268 fen, though the
// double lies just below 2.675. |v| must be well inside 64 bits.
qint64 DecimalFen(double v)
{
    const QString text = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString decimals = dot < 0 ? QString() : text.mid(dot + 1);
    qint64 fen = whole.toLongLong() * 100;
    if (decimals.size() > 0)
        fen += (decimals.at(0).unicode() - u'0') * 10;
    if (decimals.size() > 1)
        fen += decimals.at(1).unicode() - u'0';
    if (decimals.size() > 2) {
        const QStringView rest = QStringView(decimals).mid(2);
        const bool overHalf = rest.at(0) > u'5' || (rest.at(0) == u'5' && rest.size() > 1);
        const bool half = rest.at(0) == u'5' && rest.size() == 1;
        if (overHalf || (half && fen % 2 != 0))
            ++fen;
    }
    return v < 0 ? -fen : fen;
}

// Adds one to a text of decimal digits.
QString IncrementDigits(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

// The fen count of a non-negative, finite amount as a digit string. The
// amount times 100 is taken in extended precision, cut to 18 significant
// digits (ties to even, as printf rounds) and rounded to a whole number with
// a half going up: 0.125 gives "13", while 1.005, stored just below, gives
// "100". Working on the digits keeps that second rounding exact.
QString FenDigits(double AAbsMoney)
{
    const long double fen = static_cast<long double>(AAbsMoney) * 100.0L;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", fen);
    // buf is "d.ddddddddddddddddde±xx".
    QString mantissa;
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa += QLatin1Char(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // The first exponent + 1 digits are the whole part.
    const qsizetype wholeLen = exponent + 1;
    QString whole;
    QChar next = u'0';
    if (wholeLen <= 0) {
        whole = QStringLiteral("0");
        if (wholeLen == 0)
            next = mantissa.at(0);
    } else if (wholeLen >= mantissa.size()) {
        whole = mantissa + QString(wholeLen - mantissa.size(), u'0');
    } else {
        whole = mantissa.left(wholeLen);
        next = mantissa.at(wholeLen);
    }
    if (next >= u'5')
        whole = IncrementDigits(whole);
    while (whole.size() > 1 && whole.at(0) == u'0')
        whole.remove(0, 1);
    return whole;
}

} // namespace xmoneystring_detail

QString TxMoneyString::MoneyToBigChs(double AMoney)
{
    // The place table ends at the fifteenth digit; a larger count (or one
    // that is no number) would print a wrong amount, so it prints nothing.
    if (!std::isfinite(AMoney) || std::fabs(AMoney) >= 1e14)
        return QString();
    const bool negative = AMoney < 0;
    const QString digits = xmoneystring_detail::FenDigits(std::fabs(AMoney));
    const qsizetype len = digits.size();
    if (len > xmoneystring_detail::MaxFenDigits)
        return QString();
    QString r;
    for (qsizetype p = 1; p <= len; ++p) {
        r += QChar(xmoneystring_detail::DigitsAndPlaces[digits.at(p - 1).unicode() - u'0']);
        r += QChar(xmoneystring_detail::DigitsAndPlaces[xmoneystring_detail::LastPlace - len + p]);
    }
    for (const auto& step : xmoneystring_detail::CleanUps)
        r.replace(QString::fromUtf16(step[0]), QString::fromUtf16(step[1]));
    if (r == QStringLiteral("整"))
        r = QStringLiteral("零元整");
    // An amount that rounds to no fen at all is not negative on paper.
    if (negative && digits != QLatin1String("0"))
        r.prepend(u'负');
    return r;
}

QString TxMoneyString::SimpleReplace_ToBigChs(double AMoney)
{
    if (!std::isfinite(AMoney) || std::fabs(AMoney) >= 1e8)
        return QString();
    const qint64 fen = xmoneystring_detail::DecimalFen(AMoney);
    if (fen < std::numeric_limits<qint32>::min() || fen > std::numeric_limits<qint32>::max())
        return QString();
    QString r = QString::number(fen);
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            r[i] = QChar(xmoneystring_detail::DigitsAndPlaces[c - u'0']);
    }
    return r;
}

double TxMoneyString::ChineseMoneyToFloat(const QString& S)
{
    QString s = prim::Trim(S);
    const qsizetype yuan = s.indexOf(u'元');
    if (yuan >= 0)
        s.truncate(yuan);
    const qsizetype yen = s.indexOf(QChar(0xFFE5));
    if (yen >= 0)
        s.remove(0, yen + 1);
    return TxString::StrToFloatDef(s, 0);
}
