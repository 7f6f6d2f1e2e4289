/*
 * Does decimal arithmetic on 128-bit integers that hold a number times 1,000,000, and builds the
 * calculators' results on it. Text goes through Parse into a scaled value, sums, products and
 * quotients work on these integers, and AtPlaces or a method built on it turns the outcome back
 * into text. Wherever digits are dropped, halves round away from zero. No state is kept between
 * calls. Bad text and overflow come back as a false return or an error text, except that CellValue
 * reads bad text as 0.
 */
#include "tools/model/ToolsCalc.h"

#include "utils/text/AtomicFile.h"
#include "utils/text/xMoneyString.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace toolscalc_detail {

using TValue = TCalcNumber::TValue;

constexpr qint64 Factor = 1000000; // 10^TCalcNumber::Scale
static_assert(TCalcNumber::Scale == 6);

TValue Abs(TValue A)
{
    return A < 0 ? -A : A;
}

bool IsDigit(QChar AChar)
{
    // ASCII digits only, unlike QChar::isDigit(), which takes the digits of other scripts too.
    return AChar >= u'0' && AChar <= u'9';
}

// Digits after the point that are not trailing zeros (0..Scale).
int Decimals(TValue AScaled)
{
    // The sign is dropped first, so the loop works on a plain magnitude: 3.5 is 3500000, frac is
    // 500000, five zeros are stripped and n ends at 1.
    TValue frac = Abs(AScaled % Factor);
    if (frac == 0)
        return 0;
    int n = TCalcNumber::Scale;
    while (frac % 10 == 0) {
        frac /= 10;
        --n;
    }
    return n;
}

QString Digits(TValue AMagnitude)
{
    QString text;
    // Runs at least once, so 0 gives "0" and not an empty text.
    do {
        text.prepend(QChar(u'0' + int(AMagnitude % 10)));
        AMagnitude /= 10;
    } while (AMagnitude > 0);
    return text;
}

} // namespace toolscalc_detail

namespace calc_d = toolscalc_detail;

bool TCalcNumber::Parse(const QString& AText, TValue& AScaled)
{
    const QString s = AText.trimmed();
    qsizetype i = 0;
    const bool negative = i < s.size() && s.at(i) == u'-';
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        ++i;
    TValue whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && calc_d::IsDigit(s.at(i)); ++i) {
        // Leading zeros count too. The limit keeps whole * Factor below 10^30, far inside 128
        // bits.
        if (++wholeDigits > MaxWholeDigits)
            return false;
        whole = whole * 10 + s.at(i).digitValue();
    }
    TValue frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < s.size() && s.at(i) == u'.') {
        for (++i; i < s.size() && calc_d::IsDigit(s.at(i)); ++i) {
            // Six places are kept and the seventh digit alone decides the rounding. "0.9999995"
            // gives frac 999999 plus 1, which carries into the whole part as 1000000.
            if (fracDigits < Scale)
                frac = frac * 10 + s.at(i).digitValue();
            else if (fracDigits == Scale)
                roundUp = s.at(i).digitValue() >= 5;
            ++fracDigits;
        }
    }
    // A lone sign or point is no number, nor is anything after the digits.
    if (i != s.size() || wholeDigits + fracDigits == 0)
        return false;
    // Pads a short fraction to six places: ".5" becomes 500000.
    for (int d = std::min(fracDigits, Scale); d < Scale; ++d)
        frac *= 10;
    TValue value = whole * calc_d::Factor + frac + (roundUp ? 1 : 0);
    AScaled = negative ? -value : value;
    return true;
}

QString TCalcNumber::AtPlaces(TValue AScaled, int APlaces)
{
    TValue step = 1;
    for (int d = APlaces; d < Scale; ++d)
        step *= 10;
    TValue magnitude = calc_d::Abs(AScaled);
    const TValue rest = magnitude % step;
    magnitude -= rest;
    // "2.675" at 2 places: step is 10000 and rest is 5000, so 2670000 moves up to 2680000.
    if (rest * 2 >= step)
        magnitude += step;
    QString text = calc_d::Digits(magnitude / calc_d::Factor);
    // Adding Factor puts a 1 in front, so zeros right after the point survive: 50000 becomes
    // "1050000", and mid(1, 2) gives "05".
    if (APlaces > 0)
        text += u'.' + calc_d::Digits(calc_d::Factor + magnitude % calc_d::Factor).mid(1, APlaces);
    // A value that rounds to zero loses its sign: -0.001 at 2 places is "0.00".
    return (AScaled < 0 && magnitude != 0 ? QStringLiteral("-") : QString()) + text;
}

QString TCalcNumber::Shortest(TValue AScaled)
{
    return AtPlaces(AScaled, calc_d::Decimals(AScaled));
}

QString TCalcNumber::Display(TValue AScaled)
{
    const int decimals = calc_d::Decimals(AScaled);
    if (decimals == 0)
        return AtPlaces(AScaled, 0);
    // 1.5 shows as "1.50" and 1.234 as "1.23400".
    return AtPlaces(AScaled, decimals <= 2 ? 2 : 5);
}

TCalcNumber::TValue TCalcNumber::Divide(TValue AScaled, qint64 ACount)
{
    if (ACount == 0)
        return 0;
    // Division truncates toward zero, so the remainder decides on one more step away from it: 20 /
    // 3 is 20000000 / 3 = 6666666, remainder 2, and 2 * 2 >= 3 makes it 6666667.
    TValue q = AScaled / ACount;
    const TValue ar = calc_d::Abs(AScaled % ACount);
    const TValue ac = calc_d::Abs(ACount);
    if (ar * 2 >= ac)
        q += (AScaled < 0) != (ACount < 0) ? -1 : 1;
    return q;
}

bool TCalcNumber::Multiply(TValue A, TValue B, TValue& AResult)
{
    TValue p = 0;
    // The check covers the raw product at twelve places, before it is scaled back: 10^14 times
    // 10^14 is 10^40 raw, above the 128-bit limit of about 1.7 * 10^38, and is refused.
    if (__builtin_mul_overflow(A, B, &p))
        return false;
    TValue q = p / calc_d::Factor;
    if (calc_d::Abs(p % calc_d::Factor) * 2 >= calc_d::Factor)
        q += p < 0 ? -1 : 1;
    AResult = q;
    return true;
}

QString CalcInputErrorText()
{
    return QStringLiteral("输入错误！\r\n\r\n请不要输入英语字母、中文汉字！");
}

TCalc001Result TCalc001::Compute(const QStringList& ALines)
{
    TCalc001Result result;
    TCalcNumber::TValue sum = 0;
    int count = 0;
    for (const QString& raw : ALines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        TCalcNumber::TValue value = 0;
        if (!TCalcNumber::Parse(line, value) || __builtin_add_overflow(sum, value, &sum)) {
            // Count stays 0 and Label empty; the partial sum is not handed out.
            result.Sum = result.Avg = QStringLiteral("错误");
            return result;
        }
        ++count;
    }
    result.Ok = true;
    result.Count = count;
    result.Label = QStringLiteral("共%1个数据，平均值").arg(count);
    result.Sum = TCalcNumber::Display(sum);
    result.Avg = count > 0 ? TCalcNumber::Display(TCalcNumber::Divide(sum, count)) : QStringLiteral("0");
    return result;
}

bool TCalc001::LoadLines(const QString& AFolder, QStringList& ALines)
{
    QFile file(QDir(AFolder).filePath(FileName()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops just the newline that SaveLines puts after the last line; blank lines before it are
    // kept.
    if (text.endsWith(u'\n'))
        text.chop(1);
    ALines = text.isEmpty() ? QStringList() : text.split(u'\n');
    return true;
}

bool TCalc001::SaveLines(const QString& AFolder, const QStringList& ALines)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    return TAtomicFile::WriteBytes(QDir(AFolder).filePath(FileName()), text.toUtf8());
}

TCalc002Result TCalc002::Compute(const QList<QPair<QString, QString>>& ARows)
{
    TCalc002Result result;
    TCalcNumber::TValue totalQty = 0;
    TCalcNumber::TValue totalMoney = 0;
    for (int row = 0; row < ARows.size(); ++row) {
        const QString qtyText = ARows.at(row).first.trimmed();
        const QString priceText = ARows.at(row).second.trimmed();
        if (qtyText.isEmpty() && priceText.isEmpty()) {
            result.Amounts.append(QString());
            continue;
        }
        TCalcNumber::TValue qty = 0;
        TCalcNumber::TValue price = 0;
        TCalcNumber::TValue money = 0;
        // Each step needs the ones before it, so the order matters. A blank text leaves its 0, so
        // a quantity without a price has the amount "0".
        const bool ok = (qtyText.isEmpty() || TCalcNumber::Parse(qtyText, qty))
            && (priceText.isEmpty() || TCalcNumber::Parse(priceText, price))
            && TCalcNumber::Multiply(qty, price, money) && !__builtin_add_overflow(totalQty, qty, &totalQty)
            && !__builtin_add_overflow(totalMoney, money, &totalMoney);
        if (!ok) {
            result.Ok = false;
            result.BadRow = row;
            // The bad row gets an entry of its own, so the caller empties its old amount.
            result.Amounts.append(QString());
            result.TotalQty = QStringLiteral("0");
            result.TotalMoney = QStringLiteral("￥0.00");
            return result;
        }
        result.Amounts.append(TCalcNumber::Shortest(money));
    }
    result.TotalQty = TCalcNumber::Shortest(totalQty);
    result.TotalMoney = QStringLiteral("￥") + TCalcNumber::AtPlaces(totalMoney, 2);
    return result;
}

QString TCalcBigMoney::Convert(const QString& AText)
{
    TCalcNumber::TValue scaled = 0;
    if (!TCalcNumber::Parse(AText, scaled))
        return QStringLiteral("错误的数字！");
    // Rounded to the fen here, exactly: "2.675" is 2.68 as the user typed
    // it, not the double just below it.
    const QString fen = TCalcNumber::AtPlaces(scaled, 2);
    if (fen.isEmpty())
        return QStringLiteral("错误的数字！");
    const QString capitals = TxMoneyString::MoneyToBigChs(fen.toDouble());
    return capitals.isEmpty() ? QStringLiteral("错误的数字！") : capitals;
}

QString TKestColumnList::ErrorText()
{
    return QStringLiteral("属性值设置错误, 请用数字和,分隔的方式设置属性");
}

bool TKestColumnList::Parse(const QString& AText, TColumns& AColumns)
{
    if (AText.isEmpty()) {
        AColumns.reset();
        return true;
    }
    // Refuses a leading comma, which the loop below would let through.
    if (!AText.at(0).isDigit())
        return false;
    for (const QChar c : AText)
        if (!(c >= u'0' && c <= u'9') && c != u',')
            return false;
    TColumns columns;
    for (const QString& item : AText.split(u',', Qt::SkipEmptyParts)) {
        // Long digit runs are above 255 too.
        bool ok = false;
        // "0012" is read as 12, while "12345" becomes 256 and is dropped below without an error.
        const int n = item.size() > 4 ? 256 : item.toInt(&ok);
        if (item.size() <= 4 && !ok)
            return false;
        if (n <= 255)
            columns.set(n);
    }
    AColumns = columns;
    return true;
}

TCalcNumber::TValue TKestColumnList::CellValue(const QString& AText)
{
    TCalcNumber::TValue value = 0;
    return TCalcNumber::Parse(AText, value) ? value : 0;
}
