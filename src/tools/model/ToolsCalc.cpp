#include "tools/model/ToolsCalc.h"

#include "data/Bcd.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/xMoneyString.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace toolscalc_detail {

constexpr qint64 Factor = 1000000; // 10^TCalcNumber::Scale
static_assert(TCalcNumber::Scale == 6);

// Digits after the point that are not trailing zeros (0..Scale).
int Decimals(qint64 AScaled)
{
    qint64 frac = AScaled % Factor;
    if (frac < 0)
        frac = -frac;
    if (frac == 0)
        return 0;
    int n = TCalcNumber::Scale;
    while (frac % 10 == 0) {
        frac /= 10;
        --n;
    }
    return n;
}

QString AtPlaces(qint64 AScaled, int APlaces)
{
    TBcd rounded;
    if (!TBcd(AScaled, TCalcNumber::Scale).Round(APlaces, rounded))
        return QString();
    return rounded.ToString();
}

} // namespace toolscalc_detail

namespace calc_d = toolscalc_detail;

bool TCalcNumber::Parse(const QString& AText, qint64& AScaled)
{
    const QString s = AText.trimmed();
    if (s.isEmpty())
        return false;
    // A lone sign or point is no number.
    bool hasDigit = false;
    for (const QChar c : s)
        hasDigit = hasDigit || c.isDigit();
    TBcd value;
    if (!hasDigit || !TBcd::FromStringRounded(s, Scale, value))
        return false;
    AScaled = value.Value;
    return true;
}

QString TCalcNumber::Shortest(qint64 AScaled)
{
    return calc_d::AtPlaces(AScaled, calc_d::Decimals(AScaled));
}

QString TCalcNumber::Display(qint64 AScaled)
{
    const int decimals = calc_d::Decimals(AScaled);
    if (decimals == 0)
        return calc_d::AtPlaces(AScaled, 0);
    return calc_d::AtPlaces(AScaled, decimals <= 2 ? 2 : 5);
}

qint64 TCalcNumber::Divide(qint64 AScaled, qint64 ACount)
{
    if (ACount == 0)
        return 0;
    qint64 q = AScaled / ACount;
    const qint64 r = AScaled % ACount;
    const qint64 ar = r < 0 ? -r : r;
    const qint64 ac = ACount < 0 ? -ACount : ACount;
    if (ar * 2 >= ac)
        q += (AScaled < 0) != (ACount < 0) ? -1 : 1;
    return q;
}

bool TCalcNumber::Multiply(qint64 A, qint64 B, qint64& AResult)
{
    const __int128 p = static_cast<__int128>(A) * B;
    __int128 q = p / calc_d::Factor;
    const __int128 r = p % calc_d::Factor;
    if ((r < 0 ? -r : r) * 2 >= calc_d::Factor)
        q += p < 0 ? -1 : 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        return false;
    AResult = static_cast<qint64>(q);
    return true;
}

QString CalcInputErrorText()
{
    return QStringLiteral("输入错误！\r\n\r\n请不要输入英语字母、中文汉字！");
}

TCalc001Result TCalc001::Compute(const QStringList& ALines)
{
    TCalc001Result result;
    qint64 sum = 0;
    int count = 0;
    for (const QString& raw : ALines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        qint64 value = 0;
        if (!TCalcNumber::Parse(line, value) || __builtin_add_overflow(sum, value, &sum)) {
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
    qint64 totalQty = 0;
    qint64 totalMoney = 0;
    for (int row = 0; row < ARows.size(); ++row) {
        const QString qtyText = ARows.at(row).first.trimmed();
        const QString priceText = ARows.at(row).second.trimmed();
        if (qtyText.isEmpty() && priceText.isEmpty()) {
            result.Amounts.append(QString());
            continue;
        }
        qint64 qty = 0;
        qint64 price = 0;
        qint64 money = 0;
        const bool ok = (qtyText.isEmpty() || TCalcNumber::Parse(qtyText, qty))
            && (priceText.isEmpty() || TCalcNumber::Parse(priceText, price))
            && TCalcNumber::Multiply(qty, price, money) && !__builtin_add_overflow(totalQty, qty, &totalQty)
            && !__builtin_add_overflow(totalMoney, money, &totalMoney);
        if (!ok) {
            result.Ok = false;
            result.BadRow = row;
            result.Amounts.append(QString());
            result.TotalQty = QStringLiteral("0");
            result.TotalMoney = QStringLiteral("￥0.00");
            return result;
        }
        result.Amounts.append(TCalcNumber::Shortest(money));
    }
    result.TotalQty = TCalcNumber::Shortest(totalQty);
    result.TotalMoney = QStringLiteral("￥") + calc_d::AtPlaces(totalMoney, 2);
    return result;
}

QString TCalcBigMoney::Convert(const QString& AText)
{
    qint64 scaled = 0;
    if (!TCalcNumber::Parse(AText, scaled))
        return QStringLiteral("错误的数字！");
    // Rounded to the fen here, exactly: "2.675" is 2.68 as the user typed
    // it, not the double just below it.
    const QString fen = calc_d::AtPlaces(scaled, 2);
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
    if (!AText.at(0).isDigit())
        return false;
    for (const QChar c : AText)
        if (!(c >= u'0' && c <= u'9') && c != u',')
            return false;
    TColumns columns;
    for (const QString& item : AText.split(u',', Qt::SkipEmptyParts)) {
        // Long digit runs are above 255 too.
        bool ok = false;
        const int n = item.size() > 4 ? 256 : item.toInt(&ok);
        if (item.size() <= 4 && !ok)
            return false;
        if (n <= 255)
            columns.set(n);
    }
    AColumns = columns;
    return true;
}

qint64 TKestColumnList::CellValue(const QString& AText)
{
    qint64 value = 0;
    return TCalcNumber::Parse(AText, value) ? value : 0;
}
