#include "address/AddressFuzzyBreaker.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"
#include "utils/text/xString.h"

namespace addressfuzzybreaker_detail {

const QString kFullComma = QStringLiteral("，");

bool MayHoldNumber(const QString& s)
{
    for (QChar c : s) {
        if (prim::IsAsciiDigit(c) || c == QLatin1Char('x') || c == QLatin1Char('X'))
            return true;
    }
    return false;
}

// Only texts of these lengths can pass the person-name test.
bool HasNameLength(const QString& s)
{
    return (s.size() >= 2 && s.size() <= 4) || (s.size() >= 7 && s.size() <= 10);
}

} // namespace addressfuzzybreaker_detail

bool TAddressFuzzyBreakerBase::BreakText(const QString& AText)
{
    FLines.clear();

    QString text = AText;
    text.replace(QStringLiteral("\r\n"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char('\r'), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char('\n'), addressfuzzybreaker_detail::kFullComma)
        .replace(QStringLiteral("。"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char(','), addressfuzzybreaker_detail::kFullComma)
        .replace(QStringLiteral("："), QStringLiteral(":"))
        .replace(QStringLiteral("；"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char(';'), addressfuzzybreaker_detail::kFullComma);
    text.remove(QStringLiteral("邮编"));
    if (FDeleteReceiveAddressWord)
        text.remove(QStringLiteral("收货地址"));
    text.remove(QStringLiteral("地址")).remove(QStringLiteral("电话")).remove(QStringLiteral("传真"));

    SplitIntoLines(text);
    if (DoBreakLines())
        return true;

    // Fields run together with blanks only: try again with blanks as separators.
    text.replace(QLatin1Char(' '), addressfuzzybreaker_detail::kFullComma);
    SplitIntoLines(text);
    return DoBreakLines();
}

bool TAddressFuzzyBreakerBase::GetIsWholeInfo() const
{
    return !AddressRecord.DetailedAddress().isEmpty()
        && (!AddressRecord.PhoneMobileNo().isEmpty() || !AddressRecord.Name().isEmpty());
}

void TAddressFuzzyBreakerBase::SplitIntoLines(const QString& AText)
{
    FLines.clear();
    for (const QString& raw : AText.split(addressfuzzybreaker_detail::kFullComma)) {
        QString piece = prim::Trim(raw);
        if (piece.isEmpty())
            continue;
        // A head such as "姓名:" goes with its colon.
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            piece = prim::Trim(piece.mid(colon + 1));
            if (piece.isEmpty())
                continue;
        }
        FLines.append(piece);
    }
}

template <typename Test> QString TAddressFuzzyBreakerBase::TakeFirst(Test test)
{
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        // Pieces are stored trimmed and never changed.
        const QString& piece = FLines.at(i);
        if (test(piece))
            return FLines.takeAt(i);
    }
    return QString();
}

bool TAddressFuzzyBreakerBase::DoBreakLines()
{
    AddressRecord.Clear();
    Pick_PostCode();
    Pick_PhoneMobileNos();
    Pick_Name();
    if (FLines.size() == 1) {
        AddressRecord.SetDetailedAddress(FLines.first());
        AddressRecord.SetCompanyName(QString());
    } else {
        Pick_CompanyName();
        Pick_DetailedAddress();
    }

    // Clean-up of doubtful results.
    if (AddressRecord.DetailedAddress().size() < 9)
        AddressRecord.SetDetailedAddress(QString());
    if (AddressRecord.CompanyName().size() < 4)
        AddressRecord.SetCompanyName(QString());
    if (TxString::IsNumString(AddressRecord.DetailedAddress()))
        AddressRecord.SetDetailedAddress(QString());
    if (TxString::IsNumString(AddressRecord.CompanyName()))
        AddressRecord.SetCompanyName(QString());
    return GetIsWholeInfo();
}

void TAddressFuzzyBreakerBase::Pick_PostCode()
{
    const QString code = TakeFirst([](const QString& piece) { return TxAddress::IsLikePostCode(piece); });
    if (!code.isEmpty())
        AddressRecord.SetPostCode(code);
}

void TAddressFuzzyBreakerBase::Pick_PhoneMobileNos()
{
    for (qsizetype i = 0; i < FLines.size();) {
        // A number needs a digit, or the "x" of a masked one.
        if (!addressfuzzybreaker_detail::MayHoldNumber(FLines.at(i))) {
            ++i;
            continue;
        }
        QString copy = FLines.at(i);
        copy.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
        QStringList parts;
        for (const QString& raw : copy.split(QLatin1Char(' '))) {
            const QString part = prim::Trim(raw);
            if (!part.isEmpty())
                parts.append(part);
        }
        bool added = false;
        for (const QString& part : std::as_const(parts)) {
            if (TxAddress::IsLikeMobileNo(part)) {
                AddPhoneMobileNo(part);
                added = true;
            }
        }
        for (const QString& part : std::as_const(parts)) {
            if (TxAddress::IsLikePhoneNo(part)) {
                AddPhoneMobileNo(part);
                added = true;
            }
        }
        // Other words of a piece that held a number go with it.
        if (added)
            FLines.removeAt(i);
        else
            ++i;
    }
}

void TAddressFuzzyBreakerBase::Pick_Name()
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const QString& piece = FLines.at(i);
        if (addressfuzzybreaker_detail::HasNameLength(piece) && TxAddress::IsLikePersonName(piece)
            && (best < 0 || piece.size() < FLines.at(best).size()))
            best = i;
    }
    if (best < 0) {
        for (qsizetype i = 0; i < FLines.size(); ++i) {
            const qsizetype n = FLines.at(i).size();
            if (n == 2 || n == 3) {
                best = i;
                break;
            }
        }
    }
    if (best < 0)
        return;
    AddressRecord.SetName(FLines.takeAt(best));
}

void TAddressFuzzyBreakerBase::Pick_CompanyName()
{
    QString company
        = TakeFirst([](const QString& piece) { return TxAddress::IsLikeCompanyName_ByEnd(piece); });
    if (company.isEmpty())
        company
            = TakeFirst([](const QString& piece) { return TxAddress::IsLikeCompanyName_ByMiddle(piece); });
    if (!company.isEmpty())
        AddressRecord.SetCompanyName(company);
}

void TAddressFuzzyBreakerBase::Pick_DetailedAddress()
{
    QString address
        = TakeFirst([](const QString& piece) { return TxAddress::IsLikeAddress_ByProvince(piece, true); });
    if (address.isEmpty())
        address
            = TakeFirst([](const QString& piece) { return TxAddress::IsLikeAddress_BySpecialChar(piece); });
    if (!address.isEmpty())
        AddressRecord.SetDetailedAddress(address);
}

void TAddressFuzzyBreakerBase::AddPhoneMobileNo(const QString& t)
{
    QString numbers = AddressRecord.PhoneMobileNo();
    if (!t.isEmpty())
        numbers = numbers.isEmpty() ? t : numbers + QLatin1Char(',') + t;
    numbers.replace(addressfuzzybreaker_detail::kFullComma, QStringLiteral(","));
    AddressRecord.SetPhoneMobileNo(TxString::DeleteRepeatStringByDelimit(numbers, QStringLiteral(",")));
}
