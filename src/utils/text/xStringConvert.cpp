/*
 * Tests, compares and rewrites short texts such as numbers, dates, file sizes, card and bar codes
 * and phone numbers. Helpers in xstringconvert_detail do much of the work, and the class methods
 * choose between them and fix the widths, prefixes and limits. A double is split by
 * SignificantDigits and then laid out by FormatFixed or FormatGeneral, so rounding looks at
 * decimal digits, not at the binary value. A date comes in through ReadDateTime, which moves one
 * index through ScanDate and ScanTime; each advances it only on success. FindRun locates numbers
 * inside texts, and the phone tests work on what Del86 leaves. Nothing is kept between calls, but
 * a date written without a full year depends on the current day.
 */
#include "utils/text/xStringConvert.h"

#include "utils/text/TextPrimitives.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace xstringconvert_detail {

QString NonFiniteText(double v)
{
    // NaN has to be tested first: NaN < 0 is false, so it would otherwise come out as "INF".
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The 15 significant digits of |v| (v finite, non-zero) and the decimal
// exponent e with |v| = 0.DIGITS x 10^e.
void SignificantDigits(double v, QString& digits, int& exponent)
{
    // The 'e' format with 14 decimals gives one digit, a point and 14 digits: 123.45 becomes
    // "1.23450000000000e+02". Dropping the point leaves 15 digits, and 2 + 1 gives exponent 3,
    // that is 0.12345 x 10^3.
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    digits = e.left(1) + e.mid(2, at - 2);
    exponent = e.mid(at + 1).toInt() + 1;
}

// "%.Nf": fixed notation with `decimals` decimals, rounded half away from
// zero on the 15 significant digits (so 2.675 gives "2.68", as people expect).
QString FormatFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);
    if (decimals < 0)
        decimals = 0;
    QString digits;
    int point = 0;
    if (v != 0)
        SignificantDigits(v, digits, point);
    // Number of leading digits that survive. 2.675 with two decimals has point 1 and keep 3, so
    // the fourth digit, 5, decides the rounding and "267" becomes "268". A negative keep means
    // that even the first digit lies beyond the rounding position, as for 0.0004 with two decimals
    // (point -3, keep -1), so the result is zero.
    const int keep = point + decimals;
    if (v == 0 || keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        // keep may be 0 here: 0.005 with two decimals has point -2. Its first digit rounds up into
        // an empty text, the carry below makes that "1" with point -1, and the result is "0.01".
        const bool up = digits.at(keep).unicode() >= u'5';
        digits.truncate(keep);
        if (up) {
            qsizetype k = digits.size() - 1;
            // Carries through trailing nines. 9.996 to two decimals keeps "999", which turns into
            // "000"; the prepended 1 and the moved point then give "10.00".
            while (k >= 0 && digits.at(k) == QLatin1Char('9'))
                digits[k--] = QLatin1Char('0');
            if (k >= 0) {
                digits[k] = QChar(char16_t(digits.at(k).unicode() + 1));
            } else {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
    } else {
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    }

    bool nonZero = false;
    for (QChar c : digits)
        nonZero = nonZero || c != QLatin1Char('0');
    // A value that rounds to nothing is rebuilt as plain zeros with one digit before the point. It
    // also loses its sign further down, so -0.001 with two decimals is "0.00", not "-0.00".
    if (!nonZero) {
        point = 1;
        digits = QString(1 + decimals, QLatin1Char('0'));
    }
    QString intPart;
    QString fracPart;
    if (point > 0) {
        intPart = digits.left(point);
        fracPart = digits.mid(point);
    } else {
        intPart = QStringLiteral("0");
        // For a value below 1, point is zero or negative and counts the zeros between the decimal
        // point and the first digit.
        fracPart = QString(-point, QLatin1Char('0')) + digits;
    }
    QString r = (nonZero && v < 0) ? QStringLiteral("-") : QString();
    r += intPart;
    if (decimals > 0)
        r += QLatin1Char('.') + fracPart;
    return r;
}

// The general float text: at most 15 significant digits, no trailing zeros,
// scientific ("1E20", "5E-5") for very large or very small values.
QString FormatGeneral(double v)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);
    if (v == 0)
        return QStringLiteral("0");
    QString digits;
    int exponent = 0;
    SignificantDigits(v, digits, exponent);
    // One digit must stay, because both the scientific and the fixed layouts need a leading digit.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString r = v < 0 ? QStringLiteral("-") : QString();
    // Fixed notation covers 0.0001 (exponent -3) up to 15 digits before the point. 0.00005 has
    // exponent -4 and becomes "5E-5"; 1e15 has exponent 16 and becomes "1E15". The written power
    // is one less than exponent because the point moves behind the first digit.
    if (exponent > 15 || exponent < -3) {
        r += digits.left(1);
        if (digits.size() > 1)
            r += QLatin1Char('.') + digits.mid(1);
        r += QLatin1Char('E') + QString::number(exponent - 1);
    } else if (exponent <= 0) {
        r += QStringLiteral("0.") + QString(-exponent, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent) {
        // Puts back the zeros stripped above where they belong to the whole part: 1200 is held as
        // "12" with exponent 4.
        r += digits + QString(exponent - digits.size(), QLatin1Char('0'));
    } else {
        r += digits.left(exponent) + QLatin1Char('.') + digits.mid(exponent);
    }
    return r;
}

// Infinity counts as whole and NaN does not, so callers can meet non-finite values on either
// branch; the formatters they go on to handle both.
bool HasNoFraction(double v)
{
    return std::trunc(v) == v;
}

// Decimal text of a whole-numbered value, also beyond the 64-bit range.
QString IntegralText(double v)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);
    // The limit stays just below the qint64 maximum of about 9.22e18, since converting a double
    // outside the range is undefined. Larger values go through FormatFixed, which keeps 15
    // significant digits and fills up with zeros.
    if (std::fabs(v) < 9.2e18)
        return QString::number(qint64(v));
    return FormatFixed(v, 0);
}

// Rounds on the scaled binary value, unlike FormatFixed. nearbyint follows the current rounding
// mode, which by default sends ties to the even neighbour: 0.125 to two places gives 12.5, then
// 12, then 0.12. If the scaling overflows, v comes back unchanged.
double RoundHalfEven(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::nearbyint(v * scale) / scale;
    return std::isfinite(r) ? r : v;
}

// len is a minimum width that includes the sign; a longer number is never cut, so 12345 to three
// places stays "12345". The magnitude is taken in unsigned arithmetic because the smallest qint64
// has no positive counterpart.
QString PadInt(qint64 value, int len)
{
    // The sign stays in front of the zeros: -5 to three places is "-05".
    const bool neg = value < 0;
    QString digits = QString::number(neg ? 0ull - quint64(value) : quint64(value));
    const int width = len - (neg ? 1 : 0);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return neg ? QLatin1Char('-') + digits : digits;
}

QString GroupThousands(qint64 n)
{
    const bool neg = n < 0;
    const QString digits = QString::number(neg ? 0ull - quint64(n) : quint64(n));
    QString r;
    const qsizetype len = digits.size();
    for (qsizetype i = 0; i < len; ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three. In 1234567 that is at index 1 (six left) and index 4 (three left),
        // giving "1,234,567"; i > 0 prevents a leading comma in "123".
        if (i > 0 && (len - i) % 3 == 0)
            r += QLatin1Char(',');
        r += digits.at(i);
    }
    return neg ? QLatin1Char('-') + r : r;
}

// A difference of two 32-bit values, kept in range so the sign never flips.
int ClampedDifference(qint64 a, qint64 b)
{
    const qint64 d = a - b;
    if (d > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(d);
}

// Compares UTF-16 code units, without locale or case folding. When one text is the beginning of
// the other, the shorter one comes first.
int CompareOrdinal(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = a.at(i).unicode();
        const int cb = b.at(i).unicode();
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Removes the ASCII space and the ideographic space U+3000 anywhere in the text; tabs and other
// white space stay.
QString WithoutBlanks(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        if (c != QLatin1Char(' ') && c.unicode() != 0x3000)
            r += c;
    }
    return r;
}

// 0-based [start, end) of the first (or last) run of characters passing `test`.
template <typename Test>
bool FindRun(const QString& s, bool last, Test test, qsizetype& start, qsizetype& end)
{
    // With digits as the test, "AB12CD34" gives [2, 4) for the first run and [6, 8) for the last.
    // When nothing passes, start and end keep the caller's values, so the return value must be
    // checked first.
    const qsizetype n = s.size();
    if (!last) {
        qsizetype i = 0;
        while (i < n && !test(s.at(i)))
            ++i;
        if (i == n)
            return false;
        start = i;
        while (i < n && test(s.at(i)))
            ++i;
        end = i;
        return true;
    }
    qsizetype i = n;
    while (i > 0 && !test(s.at(i - 1)))
        --i;
    if (i == 0)
        return false;
    end = i;
    while (i > 0 && test(s.at(i - 1)))
        --i;
    start = i;
    return true;
}

// Full-width digits sit 0xFEE0 above the ASCII ones: U+FF11 minus 0xFEE0 is 0x31, "1". Other
// characters pass through unchanged.
QString FullWidthDigitsToAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(char16_t(c.unicode() - 0xFEE0));
    }
    return r;
}

QString RemoveChars(const QString& s, const QString& chars)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        if (!chars.contains(c))
            r += c;
    }
    return r;
}

// Tries the prefixes in the given order and drops one only if the remaining length lies within
// minRest and maxRest. Otherwise the next prefix is tried, and in the end the number is returned
// as it came, so a number that merely begins with the same digits is not shortened.
QString StripCountryCode(
    const QString& phone, std::initializer_list<const char16_t*> prefixes, int minRest, int maxRest)
{
    for (const char16_t* p : prefixes) {
        const QString prefix = QString::fromUtf16(p);
        if (!prim::SameTextAscii(prim::Copy(phone, 1, prefix.size()), prefix))
            continue;
        const QString rest = phone.mid(prefix.size());
        if (rest.size() >= minRest && rest.size() <= maxRest)
            return rest;
    }
    return phone;
}

// Reads up to nine digits at s[i]; false when there are none.
bool ScanNumber(const QString& s, qsizetype& i, int& value, int& length)
{
    value = 0;
    length = 0;
    while (i < s.size() && prim::IsAsciiDigit(s.at(i))) {
        // Nine digits always fit an int, so a tenth makes the read fail instead of overflowing. i
        // has already moved by then, which is why the callers scan with a copy of their index.
        if (length == 9)
            return false;
        value = value * 10 + (s.at(i).unicode() - u'0');
        ++length;
        ++i;
    }
    return length > 0;
}

bool IsDateSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/');
}

// Year, month, day in the order of the Chinese locale, separated by "-" or
// "/" (one kind per date); month and day alone mean the current year; a one-
// or two-digit year is taken in the hundred years from 50 before the current one.
bool ScanDate(const QString& s, qsizetype& i, int& y, int& m, int& d)
{
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    int count = 0;
    qsizetype j = i;
    if (!ScanNumber(s, j, n[0], len[0]))
        return false;
    count = 1;
    const QChar sep = j < s.size() ? s.at(j) : QChar();
    // A separator is taken only if it equals the first one and a digit follows. In "2024-5/6" the
    // scan stops at "/", and ReadDateTime then rejects the text because of the unread rest.
    while (count < 3 && j + 1 < s.size() && IsDateSeparator(s.at(j)) && s.at(j) == sep
        && prim::IsAsciiDigit(s.at(j + 1))) {
        ++j;
        // The result can be ignored: a digit is known to follow, and from a number of ten or more
        // digits the surplus stays unread, so ReadDateTime refuses the text.
        ScanNumber(s, j, n[count], len[count]);
        ++count;
    }
    if (count < 2)
        return false;
    int curYear = 0, curMonth = 0, curDay = 0;
    dtv::DecodeDate(dtv::Today(), curYear, curMonth, curDay);
    if (count == 2) {
        y = curYear;
        m = n[0];
        d = n[1];
    } else {
        y = n[0];
        m = n[1];
        d = n[2];
        // The digits written decide, not the value, so "0024" stays the year 24. With a current
        // year of 2024 the window runs from 1974 to 2073: "73" becomes 2073, while "74" becomes
        // 2074 and is moved back to 1974.
        if (len[0] <= 2) {
            y += curYear / 100 * 100;
            if (y < curYear - 50)
                y += 100;
            else if (y >= curYear + 50)
                y -= 100;
        }
    }
    i = j;
    return true;
}

// h:n[:s[.zzz]], the fraction of a second as written ("5" after the point is 500 ms).
bool ScanTime(const QString& s, qsizetype& i, int& h, int& n, int& sec, int& ms)
{
    qsizetype j = i;
    int len = 0;
    // The outputs are cleared before anything is read, so after a failure they may hold zeros or a
    // partly read time. Ranges are not checked here: "25:00" scans, and the encoding step in
    // ReadDateTime receives it.
    h = n = sec = ms = 0;
    if (!ScanNumber(s, j, h, len) || j >= s.size() || s.at(j) != QLatin1Char(':'))
        return false;
    ++j;
    if (!ScanNumber(s, j, n, len))
        return false;
    if (j < s.size() && s.at(j) == QLatin1Char(':')) {
        ++j;
        if (!ScanNumber(s, j, sec, len))
            return false;
        if (j < s.size() && s.at(j) == QLatin1Char('.')) {
            ++j;
            if (!ScanNumber(s, j, ms, len) || len > 3)
                return false;
            // Scales the fraction by the digits written, leading zeros included: "5" has length 1
            // and is multiplied twice to 500, while "05" has length 2 and becomes 50.
            while (len++ < 3)
                ms *= 10;
        }
    }
    i = j;
    return true;
}

// Accepts a date, a date and a time with at least one space between them, or a time alone. The
// date is tried first; "8:30" fails there for want of a date separator and is then read as a time.
// out is meaningful only when the result is true.
bool ReadDateTime(const QString& text, TDateTime& out)
{
    const QString s = prim::Trim(text);
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
    const bool hasDate = ScanDate(s, i, y, m, d);
    bool hasTime = false;
    if (hasDate) {
        if (i < s.size()) {
            qsizetype j = i;
            while (j < s.size() && s.at(j) == QLatin1Char(' '))
                ++j;
            if (j == i)
                return false;
            i = j;
            hasTime = ScanTime(s, i, h, n, sec, ms);
            if (!hasTime)
                return false;
        }
    } else {
        i = 0;
        hasTime = ScanTime(s, i, h, n, sec, ms);
        if (!hasTime)
            return false;
    }
    // The whole text must be used up, so anything after a valid date or time makes it invalid.
    if (i != s.size())
        return false;
    if (hasDate)
        return dtv::TryEncodeDateTime(y, m, d, h, n, sec, ms, out);
    return dtv::TryEncodeTime(h, n, sec, ms, out);
}

} // namespace xstringconvert_detail

// --- character classes ---

bool TxStringConvert::IsNumber0_9(QChar ch)
{
    return prim::IsAsciiDigit(ch);
}

bool TxStringConvert::IsNumbericChar(QChar ch)
{
    return IsNumber0_9(ch);
}

bool TxStringConvert::IsFloatChar(QChar ch)
{
    return IsNumber0_9(ch) || ch == QLatin1Char('.') || ch == QLatin1Char('-');
}

bool TxStringConvert::IsHexChar(QChar ch)
{
    return prim::HexDigitValue(ch) >= 0;
}

bool TxStringConvert::IsUpperChar(QChar ch)
{
    return ch.unicode() >= u'A' && ch.unicode() <= u'Z';
}

bool TxStringConvert::IsLowerChar(QChar ch)
{
    return ch.unicode() >= u'a' && ch.unicode() <= u'z';
}

// --- text tests ---

bool TxStringConvert::IsIncludeDigitCharOnly(const QString& S)
{
    for (QChar c : S) {
        if (!IsNumber0_9(c))
            return false;
    }
    return true;
}

bool TxStringConvert::IsNumString(const QString& S)
{
    return IsIncludeDigitCharOnly(S);
}

bool TxStringConvert::IsIncludeFloatCharOnly(const QString& S)
{
    for (QChar c : S) {
        if (!IsFloatChar(c))
            return false;
    }
    return true;
}

bool TxStringConvert::IsIncludeHexCharOnly(const QString& S)
{
    for (QChar c : S) {
        if (!IsHexChar(c))
            return false;
    }
    return true;
}

bool TxStringConvert::IsEnglishString(const QString& S)
{
    for (QChar c : S) {
        // The test is only an upper bound: control characters such as tab and line feed pass,
        // while DEL (0x7F) and everything above it fail.
        if (c.unicode() > 0x7E)
            return false;
    }
    return true;
}

bool TxStringConvert::IsStringInChars(const QString& S, const TSysCharSet& AChars)
{
    for (QChar c : S) {
        if (!AChars.Contains(c))
            return false;
    }
    return true;
}

bool TxStringConvert::IsValidFloatNumber(const QString& S)
{
    double v = 0;
    return prim::TryStrToFloat(S, v);
}

bool TxStringConvert::IsFloatNumber(const QString& S)
{
    return IsValidFloatNumber(S);
}

// The character test comes on top of the parse, so "1E5" is refused here whatever the parser makes
// of an exponent.
bool TxStringConvert::IsValidFloatStr(const QString& S)
{
    return IsIncludeFloatCharOnly(S) && IsValidFloatNumber(S);
}

// --- comparisons ---

bool TxStringConvert::SameTextTrim(const QString& S1, const QString& S2)
{
    return prim::SameTextAscii(prim::Trim(S1), prim::Trim(S2));
}

bool TxStringConvert::SameTextIgnoreMidSpace(const QString& S1, const QString& S2)
{
    return SameTextTrim(xstringconvert_detail::WithoutBlanks(S1), xstringconvert_detail::WithoutBlanks(S2));
}

bool TxStringConvert::SameString(const QString& S1, const QString& S2, bool AIgnoreCase)
{
    return AIgnoreCase ? prim::SameTextAscii(S1, S2) : S1 == S2;
}

// Orders by the first run of digits, then by the text itself: "A2" comes before "A10" because 2 -
// 10 is -8. A text without digits counts as 0 and so ties with one whose first number is 0.
int TxStringConvert::CompareByFirstInt(const QString& S1, const QString& S2)
{
    const int n1 = GetFirstInt(S1);
    const int n2 = GetFirstInt(S2);
    if (n1 != n2)
        return xstringconvert_detail::ClampedDifference(n1, n2);
    return prim::CompareTextAscii(S1, S2);
}

// Two numbers compare by value and two other texts by code unit. For a mixed pair AStrIsSmall
// decides: true puts the text before the number, false after it. An empty text is treated as text,
// not as 0.
int TxStringConvert::CompareAsInteger(const QString& AStr1, const QString& AStr2, bool AStrIsSmall)
{
    // A value equal to the marker counts as no number.
    constexpr int kNoNumber = -1238973753;
    const auto asNumber = [](const QString& s, int& v) {
        if (s.isEmpty())
            return false;
        v = prim::StrToIntDef(s, kNoNumber);
        return v != kNoNumber;
    };
    int n1 = 0;
    int n2 = 0;
    const bool isNum1 = asNumber(AStr1, n1);
    const bool isNum2 = asNumber(AStr2, n2);
    if (isNum1 && isNum2)
        return xstringconvert_detail::ClampedDifference(n1, n2);
    if (isNum1)
        return AStrIsSmall ? 1 : -1;
    if (isNum2)
        return AStrIsSmall ? -1 : 1;
    return xstringconvert_detail::CompareOrdinal(AStr1, AStr2);
}

// --- Boolean texts ---

QString TxStringConvert::BooleanToStr(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

QString TxStringConvert::BooleanToStr_10(bool AValue)
{
    return BooleanToStr(AValue);
}

QString TxStringConvert::BooleanToStr_TF(bool AValue)
{
    return AValue ? QStringLiteral("T") : QStringLiteral("F");
}

QString TxStringConvert::BooleanToStr_TrueFalse(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

// The whole text has to match one of the listed forms; nothing is trimmed here, and any other
// text, the empty one included, gives ADefault.
bool TxStringConvert::StrToBoolean(const QString& AStr, bool ADefault)
{
    for (const char16_t* f : {u"0", u"F", u"False"}) {
        if (prim::SameTextAscii(AStr, QString::fromUtf16(f)))
            return false;
    }
    for (const char16_t* t : {u"-1", u"1", u"T", u"True"}) {
        if (prim::SameTextAscii(AStr, QString::fromUtf16(t)))
            return true;
    }
    return ADefault;
}

// --- reading and writing numbers ---

double TxStringConvert::StrToFloatDef(const QString& S, double ADef)
{
    double v = 0;
    return prim::TryStrToFloat(S, v) ? v : ADef;
}

TDateTime TxStringConvert::StrToDateTimeDef(const QString& S, TDateTime ADef)
{
    TDateTime v = 0;
    return xstringconvert_detail::ReadDateTime(S, v) ? v : ADef;
}

QString TxStringConvert::IntTo0000N(int Value, int ALen)
{
    return xstringconvert_detail::PadInt(Value, ALen);
}

// Two digits are the minimum, not a limit: 10 gives "0A", 1000 gives "3E8" and -1 gives
// "FFFFFFFF".
QString TxStringConvert::IntToHex00(int N)
{
    // Negative values show their 32-bit pattern.
    return QString::number(quint32(N), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QByteArray TxStringConvert::IntToAnsiStr(int N)
{
    return QByteArray::number(N);
}

QString TxStringConvert::IntToStrComma(int N)
{
    return xstringconvert_detail::GroupThousands(N);
}

QString TxStringConvert::IntToStrComma(qint64 N)
{
    return xstringconvert_detail::GroupThousands(N);
}

// Returns only the new tail; the caller has to put the part of S before it back. "AB0099" with
// interval 1 and count 4 gives "0100". ARightNumberCount is a minimum width for the result, so
// "9999" plus 1 grows to "10000". A tail that is not a number counts as 0.
QString TxStringConvert::IncBigNumberString(const QString& S, int AInterval, int ARightNumberCount)
{
    // The tail is read in 64 bits so long serial numbers keep counting
    // instead of starting again from the interval.
    const QString tail = ARightNumberCount > 0 ? S.right(ARightNumberCount) : QString();
    qint64 n = 0;
    if (!prim::TryStrToInt64(tail, n))
        n = 0;
    // The limit is moved by the interval instead of adding first, since the signed addition could
    // itself overflow. When the sum would not fit, the number stays as it is.
    const bool overflows = AInterval > 0 ? n > std::numeric_limits<qint64>::max() - AInterval
                                         : n < std::numeric_limits<qint64>::min() - AInterval;
    const qint64 sum = overflows ? n : n + AInterval;
    return xstringconvert_detail::PadInt(sum, ARightNumberCount);
}

QString TxStringConvert::FieldNoToExcelTitle(int AFieldNo)
{
    QString r;
    int n = AFieldNo;
    while (n > 0) {
        // Column letters have no zero digit, so each step shifts to a 0-based value first. 28
        // becomes 27, which gives "B" and leaves 1; that becomes 0 and gives "A", so the title is
        // "AB". Zero and negative numbers give an empty text.
        --n;
        r.prepend(QChar(char16_t(u'A' + n % 26)));
        n /= 26;
    }
    return r;
}

// Whole quantities drop the decimals, others always show two: 3 gives "3" and 3.5 gives "3.50".
// The test precedes the rounding, so 2.999 comes out as "3.00". Whole values from 1e15 on turn
// scientific through FormatGeneral.
QString TxStringConvert::QtyToStr2(double d)
{
    if (xstringconvert_detail::HasNoFraction(d))
        return xstringconvert_detail::FormatGeneral(d);
    return xstringconvert_detail::FormatFixed(d, 2);
}

QString TxStringConvert::QtyToStr3(double d)
{
    if (xstringconvert_detail::HasNoFraction(d))
        return xstringconvert_detail::FormatGeneral(d);
    return xstringconvert_detail::FormatFixed(d, 3);
}

// Differs from QtyToStr2 for large whole values, which IntegralText writes out in full instead of
// in scientific form.
QString TxStringConvert::FloatToStr_Int_F2(double Value)
{
    if (xstringconvert_detail::HasNoFraction(Value))
        return xstringconvert_detail::IntegralText(Value);
    return xstringconvert_detail::FormatFixed(Value, 2);
}

// Two decimals are the least shown, and further ones are kept: 1.5 times 100 is whole and gives
// "1.50", while 1.234 goes to FormatGeneral and stays "1.234".
QString TxStringConvert::FloatToStr2AndMore(double Value)
{
    if (xstringconvert_detail::HasNoFraction(Value * 100))
        return xstringconvert_detail::FormatFixed(Value, 2);
    return xstringconvert_detail::FormatGeneral(Value);
}

QString TxStringConvert::FloatToStr_012f(double Value)
{
    if (!std::isfinite(Value))
        return xstringconvert_detail::FormatGeneral(Value);
    // Rounding to five places first absorbs small calculation residues: 2.999999 becomes 3 and is
    // written "3". After that, a value equal to its own one-place rounding gets one decimal (2.5),
    // and the rest get two (2.25).
    const double r5 = xstringconvert_detail::RoundHalfEven(Value, 5);
    if (xstringconvert_detail::HasNoFraction(r5))
        return xstringconvert_detail::IntegralText(std::trunc(r5));
    if (Value == xstringconvert_detail::RoundHalfEven(Value, 1))
        return xstringconvert_detail::FormatFixed(Value, 1);
    return xstringconvert_detail::FormatFixed(Value, 2);
}

QString TxStringConvert::FloatToSpace_2(double Value, int ALen)
{
    return xstringconvert_detail::FormatFixed(Value, 2).rightJustified(ALen, QLatin1Char(' '));
}

// Both limits are inclusive, so 1024 is still "1024 B" and 1048576 is "1024 KB". KB is cut to a
// whole number (2047 gives "1 KB"), while MB is rounded to two decimals: 1572864 gives "1.50 MB".
QString TxStringConvert::FileSizeToStr(qint64 AFileSize)
{
    if (AFileSize <= 1024)
        return QStringLiteral("%1 B").arg(AFileSize);
    if (AFileSize <= 1048576)
        return QStringLiteral("%1 KB").arg(AFileSize / 1024);
    return QStringLiteral("%1 MB").arg(xstringconvert_detail::FormatFixed(double(AFileSize) / 1048576.0, 2));
}

QString TxStringConvert::IntToFileSizeMK(int ASize)
{
    return FileSizeToStr(ASize);
}

// Uses the same limits as FileSizeToStr, but cuts MB to a whole number as well: 1572864 gives
// "1MB".
QString TxStringConvert::IntToFileSizeMK(qint64 ASize)
{
    if (ASize <= 1024)
        return QStringLiteral("%1B").arg(ASize);
    if (ASize <= 1048576)
        return QStringLiteral("%1KB").arg(ASize / 1024);
    return QStringLiteral("%1MB").arg(ASize / 1048576);
}

// --- widths and fill ---

int TxStringConvert::AnsiLength(const QString& S)
{
    return int(prim::AnsiLength(S));
}

int TxStringConvert::Length_AsAnsi(const QString& S)
{
    return AnsiLength(S);
}

// The missing width is counted in ANSI units but filled with that many AChar, so the result is
// exact only when AChar itself has width 1. Text that is already wide enough is returned whole,
// never cut.
QString TxStringConvert::StrFillBySpace_Left(const QString& AStr, int AWidth, QChar AChar)
{
    const int n = AnsiLength(AStr);
    return n < AWidth ? QString(AWidth - n, AChar) + AStr : AStr;
}

QString TxStringConvert::StrFillBySpace_Right(const QString& AStr, int AWidth, QChar AChar)
{
    const int n = AnsiLength(AStr);
    return n < AWidth ? AStr + QString(AWidth - n, AChar) : AStr;
}

QString TxStringConvert::StrFillBySpace_Side(const QString& AStr, int AWidth, QChar AChar)
{
    const int n = AnsiLength(AStr);
    if (n >= AWidth)
        return AStr;
    const QString side((AWidth - n) / 2, AChar);
    QString r = side + AStr + side;
    // When the space to fill is odd, the halves leave one place over and it goes to the left:
    // "abc" to width 6 gets one space on each side and then a second in front.
    if (AnsiLength(r) < AWidth)
        r.prepend(AChar);
    return r;
}

// Works in QChar units, not ANSI widths like the fill methods above, so a Chinese character counts
// 1 here. The result has exactly ALen characters for any ALen from 0 up: longer text is cut at the
// end, shorter text is filled on the right.
QString TxStringConvert::StrByLength(const QString& AStr, int ALen)
{
    if (AStr.size() > ALen)
        return prim::Copy(AStr, 1, ALen);
    return AStr.leftJustified(ALen, QLatin1Char(' '));
}

// --- numbers inside texts ---

QString TxStringConvert::GetLeftAlphabets(const QString& S)
{
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(S, false, prim::IsAsciiDigit, start, end))
        return S;
    return S.left(start);
}

// Returns what follows the last run of digits: "12CD34EF" gives "EF", and a text that ends in a
// digit gives an empty one.
QString TxStringConvert::GetRightAlphabets(const QString& S)
{
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(S, true, prim::IsAsciiDigit, start, end))
        return S;
    return S.mid(end);
}

int TxStringConvert::GetFirstInt(const QString& S)
{
    return GetLeftInt(S, 0);
}

// The run holds digits only, so a minus sign in front is ignored and "A-5" gives 5. ADefInt covers
// both a text without digits and a run that StrToIntDef cannot read.
int TxStringConvert::GetLeftInt(const QString& S, int ADefInt)
{
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(S, false, prim::IsAsciiDigit, start, end))
        return ADefInt;
    return prim::StrToIntDef(S.mid(start, end - start), ADefInt);
}

int TxStringConvert::GetRightInt(const QString& S, int ADefInt)
{
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(S, true, prim::IsAsciiDigit, start, end))
        return ADefInt;
    return prim::StrToIntDef(S.mid(start, end - start), ADefInt);
}

// The run may start anywhere and is read as one piece: "A-12.5kg" passes on "-12.5", and "1-2kg"
// passes on "1-2" rather than just the 1.
double TxStringConvert::GetLeftFloat(const QString& S, double ADef)
{
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(S, false, IsFloatChar, start, end))
        return ADef;
    return StrToFloatDef(S.mid(start, end - start), ADef);
}

// The number must open the trimmed text: "-12.5kg" gives "-12.5" and "kg5" gives an empty text.
// Only characters are checked, so "-" or "1.2.3" can come back and the caller cannot assume a
// readable number.
QString TxStringConvert::GetLeftFloatStr(const QString& S)
{
    const QString t = prim::Trim(S);
    if (t.isEmpty() || !(IsNumber0_9(t.at(0)) || t.at(0) == QLatin1Char('-')))
        return QString();
    qsizetype i = 1;
    while (i < t.size() && (IsNumber0_9(t.at(i)) || t.at(i) == QLatin1Char('.')))
        ++i;
    return t.left(i);
}

// Unlike GetLeftFloatStr, this finds the number anywhere in the text, but without its sign:
// "kg-12.5x" gives "12.5".
QString TxStringConvert::GetMiddleFloatStr(const QString& S)
{
    const QString t = prim::Trim(S);
    const auto test = [](QChar c) { return prim::IsAsciiDigit(c) || c == QLatin1Char('.'); };
    qsizetype start = 0, end = 0;
    if (!xstringconvert_detail::FindRun(t, false, test, start, end))
        return QString();
    return t.mid(start, end - start);
}

// --- full-width and half-width characters, card and bar codes ---

QString TxStringConvert::BanJiao2QuanJiao(const QString& S)
{
    QString r = S;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        // The space needs its own case: adding 0xFEE0 to 0x20 would give U+FF00, whereas the
        // full-width space is U+3000. The other printable ASCII characters map by the offset, "A"
        // (0x41) to U+FF21.
        if (u == u' ')
            c = QChar(char16_t(0x3000));
        else if (u >= 0x21 && u <= 0x7E)
            c = QChar(char16_t(u + 0xFEE0));
    }
    return r;
}

QString TxStringConvert::QuanJiao2BanJiao(const QString& S)
{
    QString r = S;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
    }
    return r;
}

QString TxStringConvert::QuanJiao2BanJiao_1234567890(const QString& S)
{
    return xstringconvert_detail::FullWidthDigitsToAscii(S);
}

QString TxStringConvert::QuanJiao2BanJiao_CardCode(const QString& S)
{
    QString r = S;
    // Only these two marks and the digits are mapped; full-width letters and other signs in the
    // code keep their form.
    r.replace(QChar(0xFF1F), QLatin1Char('?')).replace(QChar(0xFF1B), QLatin1Char(';'));
    return xstringconvert_detail::FullWidthDigitsToAscii(r);
}

QString TxStringConvert::ReplaceQuanJiao(const QString& S)
{
    // The Chinese full stop U+3002 lies outside the block that QuanJiao2BanJiao shifts, so it
    // needs a replacement of its own.
    return QuanJiao2BanJiao(S).replace(QChar(0x3002), QLatin1Char('.'));
}

QString TxStringConvert::FormatCardCode(const QString& S)
{
    QString r = S;
    r.replace(QChar(0xFF1F), QLatin1Char('?')).replace(QChar(0xFF1B), QLatin1Char(';'));
    return prim::Trim(r);
}

// Removes the two marks in both widths, where FormatCardCode keeps them in ASCII form, and turns
// full-width digits into ASCII ones.
QString TxStringConvert::TrimCardCode(const QString& ACardCode)
{
    const QString r = xstringconvert_detail::RemoveChars(prim::Trim(ACardCode), QStringLiteral("；？;?"));
    return xstringconvert_detail::FullWidthDigitsToAscii(r);
}

QString TxStringConvert::TrimBarCode(const QString& ABarCode)
{
    // The mapping has to come before the removal: the list below names only the ASCII ";" and "?",
    // so their full-width forms are caught only once converted.
    const QString r = QuanJiao2BanJiao(prim::Trim(ABarCode));
    return prim::UpperAscii(xstringconvert_detail::RemoveChars(r, QStringLiteral(";?")));
}

// --- mobile and telephone numbers ---

QString TxStringConvert::Del86(const QString& APhoneNo)
{
    // "+86-" must stand before "+86". With "+86" first, a dash and 11 digits would be left, which
    // is 12 characters and within the range, so the dash would stay in the result.
    return xstringconvert_detail::StripCountryCode(APhoneNo, {u"+86-", u"+86", u"86-", u"86"}, 11, 12);
}

QString TxStringConvert::Del86_ForMobileNo(const QString& APhoneNo)
{
    return Del86(APhoneNo);
}

QString TxStringConvert::Del86_ForPhoneNo(const QString& APhoneNo)
{
    // The bare "86" is not in this list, so a number that starts with 86 without plus or dash
    // stays whole. Up to 13 characters may remain, one more than in Del86.
    return xstringconvert_detail::StripCountryCode(APhoneNo, {u"+86-", u"+86", u"86-"}, 11, 13);
}

QString TxStringConvert::Add86(const QString& APhoneNo, const QString& APreCode)
{
    // An existing country code is removed first, so that APreCode does not end up in front of a
    // second one.
    return APreCode + Del86(APhoneNo);
}

bool TxStringConvert::IsMobileNo(const QString& APhoneNo)
{
    const QString s = Del86(APhoneNo);
    if (s.size() != 11)
        return false;
    // Decides by length and the first two digits, 13 to 19; the other nine characters are not
    // looked at. A start that is not a number reads as 0 and fails.
    const int head = prim::StrToIntDef(s.left(2), 0);
    return head >= 13 && head <= 19;
}

bool TxStringConvert::IsPhsNo(const QString& APhoneNo)
{
    const QString s = Del86(APhoneNo);
    return s.startsWith(QStringLiteral("106")) && (s.size() == 14 || s.size() == 15);
}

TMobileNoType TxStringConvert::GetMobileNoType(const QString& ANo)
{
    // Del86 compares from the first character and does not trim, so leading blanks would hide the
    // country code. The two tests below cannot both hold, because one needs 11 characters and the
    // other 14 or 15.
    const QString s = Del86(prim::Trim(ANo));
    if (IsMobileNo(s))
        return mntMobileNo;
    if (IsPhsNo(s))
        return mntPhsNo;
    return mntUnknow;
}

bool TxStringConvert::SameMobileNo(const QString& MobileNo1, const QString& MobileNo2)
{
    return prim::SameTextAscii(Del86(MobileNo1), Del86(MobileNo2));
}

QString TxStringConvert::PickFirstMobileNo(const QString& S)
{
    QString rest = S;
    for (;;) {
        // Positions count from 1, and 0 means not found. "15" is looked for only when no "13" is
        // left in the rest.
        qsizetype p = prim::Pos(QStringLiteral("13"), rest);
        if (p == 0)
            p = prim::Pos(QStringLiteral("15"), rest);
        if (p == 0)
            return QString();
        const QString candidate = prim::Copy(rest, p, 11);
        // Continues right behind the two digits just found, not behind the whole candidate, so a
        // number that begins inside a rejected candidate can still be found. The rest gets shorter
        // on each pass, which ends the loop.
        rest = prim::Copy(rest, p + 2, rest.size());
        if (candidate.size() == 11 && IsIncludeDigitCharOnly(candidate))
            return candidate;
    }
}
