#include "utils/text/xExpressNo.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"
#include "utils/text/xString.h"

#include <algorithm>

namespace xexpressno_detail {

constexpr qsizetype NumberWidth = 8;

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The number of a successful BreakExpressNo2, or 0 when there is none.
qint64 LastEightNumber(const QString& AExpressNo)
{
    QString head, number, foot;
    TxExpressNo::BreakExpressNo2(AExpressNo, head, number, foot);
    return number.isEmpty() ? 0 : number.toLongLong();
}

// The middle of the trimmed text: between its leading and its trailing
// run of non-digits, [AFirst, AEnd).
void FindMiddle(const QString& ATrimmed, qsizetype& AFirst, qsizetype& AEnd)
{
    AFirst = 0;
    while (AFirst < ATrimmed.size() && !IsDigit(ATrimmed.at(AFirst)))
        ++AFirst;
    AEnd = ATrimmed.size();
    while (AEnd > AFirst && !IsDigit(ATrimmed.at(AEnd - 1)))
        --AEnd;
}

} // namespace xexpressno_detail

void TxExpressNo::BreakExpressNo2(
    const QString& AExpressNo, QString& AHead, QString& ANumber8, QString& AFoot)
{
    using xexpressno_detail::IsDigit;
    AHead.clear();
    ANumber8.clear();
    AFoot.clear();
    const QString s = prim::Trim(AExpressNo);
    qsizetype first = 0, end = 0;
    xexpressno_detail::FindMiddle(s, first, end);
    const qsizetype numberStart = std::max(first, end - xexpressno_detail::NumberWidth);
    // Only plain digits make a number: a sign, blank or hex marker at the
    // start of the last eight ("AB1-2345678") would step the wrong way.
    const QString number = s.mid(numberStart, end - numberStart);
    bool allDigits = !number.isEmpty();
    bool nonZero = false;
    for (const QChar c : number) {
        allDigits = allDigits && IsDigit(c);
        nonZero = nonZero || c != u'0';
    }
    if (!allDigits || !nonZero)
        return;
    AHead = s.left(numberStart);
    ANumber8 = number;
    AFoot = s.mid(end);
}

QString TxExpressNo::IncExpressNo(const QString& AExpressNo, int AInterval)
{
    using xexpressno_detail::IsDigit;
    const QString s = prim::Trim(AExpressNo);
    qsizetype first = 0, end = 0;
    xexpressno_detail::FindMiddle(s, first, end);
    // The number of BreakExpressNo2 must be there (its last eight, or the
    // whole middle, all digits); the digits before it step with it, so a
    // borrow or carry crosses the eight instead of leaving "-" or a gap.
    qsizetype start = end;
    while (start > first && IsDigit(s.at(start - 1)))
        --start;
    if (end - start < std::min(end - first, xexpressno_detail::NumberWidth))
        return QString();
    const QString digits = s.mid(start, end - start);
    if (digits.count(u'0') == digits.size())
        return QString();
    const QString stepped = TxStr::StepDigits_KeepWidth(digits, AInterval);
    return stepped.isEmpty() ? QString() : s.left(start) + stepped + s.mid(end);
}

QString TxExpressNo::RunOutText(const QString& ALast, int ARowsLeft)
{
    return QStringLiteral(
        "快递单号“%1”之后没有下一个单号（单号中没有可递增递减的数字，或者再递减就小于0了）。"
        "\r\n\r\n后面的%2行没有填写，保留原来的快递单号。")
        .arg(ALast.trimmed())
        .arg(ARowsLeft);
}

int TxExpressNo::DecTwoExpressNo(const QString& AExpressNo1, const QString& AExpressNo2)
{
    const qint64 n1 = xexpressno_detail::LastEightNumber(AExpressNo1);
    const qint64 n2 = xexpressno_detail::LastEightNumber(AExpressNo2);
    if (n1 == 0 || n2 == 0)
        return 0;
    // Both lie in 1..99999999, so the difference fits an int.
    return int(n1 - n2);
}

QString TxExpressNo::FormatExpressNo(const QString& AExpressNo, int AGroupLength)
{
    QString head, number, foot;
    TxStr::PickMiddleNumber_Int(AExpressNo, head, number, foot);
    const QString blank = QStringLiteral(" ");
    const QString grouped = TxStr::GroupStr_ByLen(number, AGroupLength, blank);
    return TxString::CatNoEmptyStr(TxString::CatNoEmptyStr(head, grouped, blank), foot, blank);
}
