// The readers of TAddressRecord for the one-line layouts of the shops' order
// pages: items separated by commas, in each shop's own order.

#include "address/AddressLines.h"
#include "address/AddressRecord.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"

namespace addressshoptext_detail {

const QString kFullComma = QStringLiteral("，");

bool IsOneLine(const QString& s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'));
}

} // namespace addressshoptext_detail

bool TAddressRecord::FromAddressString_1688(const QString& AAddressString)
{
    // Name and post code are overwritten, address and numbers extended: the
    // callers hand an empty record.
    QString rest = prim::Trim(AAddressString);

    // The post code stands in brackets in the last 8 characters. Only such a
    // tail is cut off; an address without one keeps all its characters.
    QString tail = rest.right(8);
    tail.replace(QChar(0xFF08), QLatin1Char('(')).replace(QChar(0xFF09), QLatin1Char(')'));
    const qsizetype open = tail.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : tail.indexOf(QLatin1Char(')'), open + 1);
    if (close >= 0) {
        SetPostCode(tail.mid(open + 1, close - open - 1));
        rest.chop(tail.size() - open);
    } else {
        SetPostCode(QString());
    }

    rest.replace(addressshoptext_detail::kFullComma, QStringLiteral(","));
    QStringList items = rest.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!items.isEmpty())
        SetName(items.takeFirst());
    else
        SetName(QString());
    for (const QString& raw : std::as_const(items)) {
        const QString item = prim::Trim(raw);
        if (TxAddress::IsLikeMobilePhoneNo(item))
            CatPhoneMobileNo(item);
        else
            SetDetailedAddress(FDetailedAddress + item);
    }
    return IsValidAddress_Normal();
}

bool TAddressRecord::FromAddressString_Paipai(const QString& AAddressString)
{
    Clear();
    const QString text = prim::Trim(AAddressString);
    if (text.contains(QLatin1Char('\r')))
        return false;
    const QStringList items = text.split(addressshoptext_detail::kFullComma);
    const auto addNumber = [this](const QString& number) {
        SetPhoneMobileNo(TxAddress::CatPhoneMobileNo(FPhoneMobileNo, number, QStringLiteral(",")));
    };
    if (items.size() == 4) {
        SetName(items[0]);
        addNumber(items[1]);
        SetDetailedAddress(items[2]);
        SetPostCode(items[3]);
        return true;
    }
    if (items.size() == 5) {
        SetName(items[0]);
        addNumber(items[1]);
        addNumber(items[2]);
        SetDetailedAddress(items[3]);
        SetPostCode(items[4]);
        return true;
    }
    return false;
}

bool TAddressRecord::FromAddressString_Taobao_Detail(const QString& AText)
{
    Clear();
    QString text = AText;
    text.replace(QLatin1Char(','), addressshoptext_detail::kFullComma);
    text.remove(QChar(0x00A0));
    text = prim::Trim(text);
    if (!addressshoptext_detail::IsOneLine(text))
        return false;

    TAddressStringList lines;
    lines.SplitText(text, addressshoptext_detail::kFullComma);
    lines.TrimLinesAndDeleteQuestionMarks();
    if (lines.Count() < 4)
        return false;
    SetName(lines.PickLine_Name(0));
    AppendPhoneMobileNo(lines.PickLine_PhoneMobileNo(1));
    AppendPhoneMobileNo(lines.PickLine_PhoneMobileNo(2));
    SetPostCode(lines.PickLine_PostCode(-1));

    lines.DeleteEmptyLines();
    SetDetailedAddress(lines.JoinLines(addressshoptext_detail::kFullComma));
    TrimAll();
    return true;
}

bool TAddressRecord::FromAddressString_Taobao_Send(const QString& AText)
{
    Clear();
    const QString text = prim::Trim(AText);
    if (!addressshoptext_detail::IsOneLine(text))
        return false;

    TAddressStringList lines;
    lines.SplitText(text, addressshoptext_detail::kFullComma);
    lines.TrimLinesAndDeleteQuestionMarks();
    if (lines.Count() < 4)
        return false;
    if (lines.Count() == 4) {
        SetDetailedAddress(lines.GetLine(0));
        SetPostCode(lines.GetLine(1));
        SetName(lines.GetLine(2));
        SetPhoneMobileNo(lines.GetLine(3));
    } else {
        // The last item is a number whatever it looks like, and comes
        // first; the one before it follows only when it looks like one.
        AppendPhoneMobileNo(lines.PickLine(-1));
        AppendPhoneMobileNo(lines.PickLine_PhoneMobileNo(-2));
        lines.DeleteEmptyLines();
        SetName(lines.PickLine_Name(-1));
        SetPostCode(lines.PickLine_PostCode(-2));
        lines.DeleteEmptyLines();
        SetDetailedAddress(lines.JoinLines(addressshoptext_detail::kFullComma));
    }
    TrimAll();
    return IsValid_Name_Address_PhoneNumber_PostCode();
}

bool TAddressRecord::FromAddressString_TMall_Detail(const QString& AAddressString)
{
    return FromAddressString_Taobao_Detail(AAddressString);
}
