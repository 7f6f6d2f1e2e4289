#include "bill/model/BlockTextFormat.h"

#include "data/Bcd.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xMoneyString.h"

namespace blocktextformat_detail {

const QString kCapitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QChar Capital(int d)
{
    return kCapitals.at(d);
}

QString Cells(double M)
{
    TBcd fen;
    return TBcd::FromDouble(M, 2, fen) ? fen.ToString().remove(QLatin1Char('.')) : QString();
}

// The patterns of the date table: YYYY/yyyy, YY, MM, mmm, DD/dd, HH, NN; the
// rest stands for itself. The month name is the locale's short name.
QString FormatPattern(const QString& APattern, TDateTime dt)
{
    // Every pattern here maps onto the platform formatter's letters.
    QString f = APattern;
    f.replace(QLatin1String("NN"), QLatin1String("nn"));
    return dtv::FormatDateTime(f, dt);
}

} // namespace blocktextformat_detail

using namespace blocktextformat_detail;

QString TxChineseString::NumberStrToBigChinese(const QString& ANumberStr)
{
    QString r = ANumberStr;
    for (QChar& c : r)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = Capital(c.unicode() - '0');
    return r;
}

QString TxChineseString::IntToBigChinese(qint64 N)
{
    return NumberStrToBigChinese(QString::number(N));
}

QString TxChineseString::IntToBigChinese_FillLeftZero(qint64 N, int ACharCount)
{
    QString s = QString::number(N);
    if (ACharCount > 0 && s.size() < ACharCount)
        s = QString(ACharCount - s.size(), QLatin1Char('0')) + s;
    return NumberStrToBigChinese(s);
}

QString TxChineseString::MoneyToCellsStr(double M)
{
    return Cells(M);
}

QString TxChineseString::MoneyToCellsStr_Chs(double M)
{
    return NumberStrToBigChinese(Cells(M));
}

QString TxChineseString::MoneyToCellsStr_Chs_NoJiaoFeng(double M)
{
    QString s = MoneyToCellsStr_Chs(M);
    s.chop(2);
    return s;
}

QString TxBillChinese::CapitalDayOrMonth(int N, bool AWithZero)
{
    const int t = N / 10 % 10, u = N % 10;
    if (t == 0)
        return AWithZero ? QStringLiteral("零") + Capital(u) : QString(Capital(u));
    if (u == 0)
        return (AWithZero ? QStringLiteral("零") : QString()) + Capital(t) + QStringLiteral("拾");
    return QString(Capital(t)) + QStringLiteral("拾") + Capital(u);
}

QString TxBillChinese::GetChineseDay(TDateTime ADateTime)
{
    return CapitalDayOrMonth(dtv::ToQDate(ADateTime).day(), true);
}

QString TxBillChinese::GetChineseDay_NoZero(TDateTime ADateTime)
{
    return CapitalDayOrMonth(dtv::ToQDate(ADateTime).day(), false);
}

QString TxBillChinese::GetChineseMonth(TDateTime ADateTime)
{
    return CapitalDayOrMonth(dtv::ToQDate(ADateTime).month(), true);
}

QString TxBillChinese::GetChineseMonth_NoZero(TDateTime ADateTime)
{
    return CapitalDayOrMonth(dtv::ToQDate(ADateTime).month(), false);
}

QString TxBillChinese::GetChineseYear_YY(TDateTime ADateTime)
{
    return TxChineseString::NumberStrToBigChinese(FormatPattern(QStringLiteral("YY"), ADateTime));
}

QString TxBillChinese::GetChineseYear_YYYY(TDateTime ADateTime)
{
    return TxChineseString::NumberStrToBigChinese(FormatPattern(QStringLiteral("YYYY"), ADateTime));
}

QString TBlockTextFormat::GetMoneyText(const QString& AText, int AFormatID, bool AIsGetTitle)
{
    const char* title = nullptr;
    switch (AFormatID) {
    case 0:
        title = "原样输出";
        break;
    case 1:
        title = "二位小数";
        break;
    case 201:
        title = "金额大写";
        break;
    case 250:
        title = "支票栅栏";
        break;
    case 251:
    case 252:
        title = "收据金额";
        break;
    default:
        return QStringLiteral("ERROR_ID");
    }
    if (AIsGetTitle)
        return QString::fromUtf8(title);
    if (AText.trimmed().isEmpty())
        return QString();
    double m = 0;
    if (!prim::TryStrToFloat(AText, m))
        return AText;
    // A typed amount rounds to the fen on its digits, as on paper (2.675 is
    // 2.68), not on the nearest double, which may lie below the half; text
    // that is no plain decimal rounds from its number.
    TBcd fen;
    if (TBcd::FromStringRounded(AText.trimmed(), 2, fen) || TBcd::FromDouble(m, 2, fen))
        m = fen.ToDouble();
    switch (AFormatID) {
    case 0:
        return AText;
    case 1:
        return fen.Scale == 2 ? fen.ToString() : AText;
    case 201:
        return TxMoneyString::MoneyToBigChs(m);
    case 250:
        return TxChineseString::MoneyToCellsStr(m);
    case 251:
        return TxChineseString::MoneyToCellsStr_Chs(m);
    default:
        return TxChineseString::MoneyToCellsStr_Chs_NoJiaoFeng(m);
    }
}

QString TDateTimeFormatProcedure::GetFormattedText(
    TDateTimePart APart, int AFormatID, bool AIsGetTitle, TDateTime ADateTime)
{
    QString title;
    QString value;
    auto pattern = [&](const char* t, const char* p) {
        title = QString::fromUtf8(t);
        value = AIsGetTitle ? QString() : FormatPattern(QString::fromUtf8(p), ADateTime);
    };
    auto direct = [&](const char* t, QString v) {
        title = QString::fromUtf8(t);
        value = v;
    };
    const bool g = AIsGetTitle;
    switch (APart) {
    case dtDateTime:
        pattern("日期时间", "YYYY-MM-DD HH:NN");
        break;
    case dtDate:
        switch (AFormatID) {
        case 0:
            pattern("常用格式YYYY-MM-DD", "YYYY-MM-DD");
            break;
        case 1:
            pattern("常用格式YYYY-MM-DD", "YYYY\"/\"MM\"/\"DD");
            break;
        case 2:
            pattern("英语日期mmm,dd,yyyy", "mmm,dd,yyyy");
            break;
        case 3:
            pattern("中文日期YYYY年MM月DD日", "YYYY\"年\"MM\"月\"DD\"日\"");
            break;
        case 100:
            pattern("英语日期MM/DD/YYYY", "MM\"/\"DD\"/\"YYYY");
            break;
        case 101:
            pattern("英语日期DD/MM/YYYY", "DD\"/\"MM\"/\"YYYY");
            break;
        default:
            break;
        }
        break;
    case dtTime:
        pattern("时间", "HH:NN");
        break;
    case dtYear:
        switch (AFormatID) {
        case 0:
            pattern("年", "YYYY");
            break;
        case 1:
            pattern("年", "YY");
            break;
        case 201:
            direct("年", g ? QString() : TxBillChinese::GetChineseYear_YYYY(ADateTime));
            break;
        case 202:
            direct("年", g ? QString() : TxBillChinese::GetChineseYear_YY(ADateTime));
            break;
        default:
            break;
        }
        break;
    case dtMonth:
        switch (AFormatID) {
        case 0:
            pattern("月", "MM");
            break;
        case 1:
            pattern("月", "mmm");
            break;
        case 201:
            direct("月", g ? QString() : TxBillChinese::GetChineseMonth(ADateTime));
            break;
        case 202:
            direct("月", g ? QString() : TxBillChinese::GetChineseMonth_NoZero(ADateTime));
            break;
        default:
            break;
        }
        break;
    case dtDay:
        switch (AFormatID) {
        case 0:
            pattern("日", "DD");
            break;
        case 201:
            direct("日", g ? QString() : TxBillChinese::GetChineseDay(ADateTime));
            break;
        case 202:
            direct("日", g ? QString() : TxBillChinese::GetChineseDay_NoZero(ADateTime));
            break;
        default:
            break;
        }
        break;
    case dtHour:
        pattern("时", "HH");
        break;
    case dtMinute:
        pattern("分", "NN");
        break;
    }
    if (title.isEmpty())
        return QStringLiteral("ERROR");
    return AIsGetTitle ? title : value;
}

QString TDateTimeFormatProcedure::GetTitle(TDateTimePart APart, int AFormatID, TDateTime ADateTime)
{
    return GetFormattedText(APart, AFormatID, true, ADateTime);
}

QString TDateTimeFormatProcedure::GetValue(TDateTimePart APart, int AFormatID, TDateTime ADateTime)
{
    return GetFormattedText(APart, AFormatID, false, ADateTime);
}

QString TDateTimeFormatProcedure::GetTitleAndValue(TDateTimePart APart, int AFormatID, TDateTime ADateTime)
{
    return GetTitle(APart, AFormatID, ADateTime) + QStringLiteral(" ------- ")
        + GetValue(APart, AFormatID, ADateTime);
}
