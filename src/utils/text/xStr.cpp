/*
 * String work on UTF-16 text, with GBK bytes used for widths, byte arguments and byte results. The
 * public functions hold no state and lean on the helpers in xstr_detail: SplitLines and SplitItems
 * cut texts into lists, ReplaceAll does the replacing, CharLen and AnsiWidth steer the cutting by
 * byte width. Formatting goes from the AnsiFormat overloads through AnsiFormat_ToWideString into a
 * one-shot Formatter, which parses a specifier, takes its argument, converts it and pads it.
 * Floating values are split into DecimalDigits, rounded there and then laid out. Positions from
 * prim::PosNoCase count from 1, with 0 for no match, while QString indexes count from 0, hence the
 * p - 1.
 */
#include "utils/text/xStr.h"

#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QMetaType>

#include <cmath>
#include <cstdio>
#include <limits>

namespace xstr_detail {

const QChar IdeographicSpace(0x3000);
const QString CrLf = QStringLiteral("\r\n");

// ASCII digits only, because callers compute the value as unicode() - '0'; QChar::isDigit would
// also accept digits of other scripts and break that arithmetic.
bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Lines as a string list's Text splits them: CR LF, a lone CR and a lone LF
// each end a line; a final break adds no empty line.
QStringList SplitLines(const QString& s)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(s.mid(start, i - start));
            // Steps over the LF of a CR LF pair so that it ends one line; otherwise "a\r\nb" would
            // give an empty line between "a" and "b".
            if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // After a final break start equals n and nothing is added. An empty text gives no lines, so
    // GetLineCount returns 0 for it.
    if (start < n)
        lines.append(s.mid(start));
    return lines;
}

// Comma items: none for an empty text, empty items kept.
QStringList SplitItems(const QString& s)
{
    // Splitting an empty text would return one empty item, and AddID would then build ",5" instead
    // of "5".
    if (s.isEmpty())
        return {};
    return s.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

// A string list's line equality (case-insensitive, not only ASCII).
bool SameListText(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Items are compared as texts, not as numbers: "05" and " 5" both differ from "5".
bool ContainsListText(const QStringList& items, const QString& s)
{
    for (const QString& item : items) {
        if (SameListText(item, s))
            return true;
    }
    return false;
}

bool MatchLeftAscii(const QString& s, const QString& head)
{
    return s.size() >= head.size() && prim::SameTextAscii(s.left(head.size()), head);
}

bool MatchRightAscii(const QString& s, const QString& tail)
{
    return s.size() >= tail.size() && prim::SameTextAscii(s.right(tail.size()), tail);
}

// Replace-all from left to right without overlaps; the inserted text is not
// searched again. Without case, ASCII letters are folded.
QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText, bool caseSensitive)
{
    if (oldText.isEmpty() || s.isEmpty())
        return s;
    // The folded copies are used for searching, while the pieces are cut from s at the same
    // indexes. This needs LowerAscii to keep the length of the text.
    const QString hay = caseSensitive ? s : prim::LowerAscii(s);
    const QString needle = caseSensitive ? oldText : prim::LowerAscii(oldText);
    QString r;
    qsizetype from = 0;
    qsizetype at;
    while ((at = hay.indexOf(needle, from, Qt::CaseSensitive)) >= 0) {
        r += QStringView(s).mid(from, at - from);
        r += newText;
        from = at + needle.size();
    }
    // A match moves from past a non-empty needle, so 0 here means that nothing was found.
    if (from == 0)
        return s;
    r += QStringView(s).mid(from);
    return r;
}

// Length of the character starting at i: 2 for a whole surrogate pair.
qsizetype CharLen(const QString& s, qsizetype i)
{
    // A lone surrogate counts as one character, so the result is at least 1 and loops that add it
    // to their index move on.
    if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

// Takes one character or a whole text. A single ASCII character is answered without a conversion,
// which keeps the per-character loop in AnsiCopyLeft cheap.
qsizetype AnsiWidth(QStringView ch)
{
    if (ch.size() == 1 && ch.at(0).unicode() < 0x80)
        return 1;
    return prim::AnsiLength(ch.toString());
}

// The last four characters of a growing text look like "d.dd" (the number
// text test of the string tools applied to exactly this shape).
bool EndsWithTwoDecimalNumber(const QString& r)
{
    if (r.size() < 4)
        return false;
    const QChar c0 = r.at(r.size() - 4);
    const QChar c1 = r.at(r.size() - 3);
    const QChar c2 = r.at(r.size() - 2);
    const QChar c3 = r.at(r.size() - 1);
    // A minus sign may stand in place of the digit before the point, so "-.50" passes as well as
    // "2.50".
    return c1 == u'.' && (IsDigit(c0) || c0 == u'-') && IsDigit(c2) && IsDigit(c3);
}

bool IsPathDelimiter(QChar c)
{
    return c == u'\\' || c == u'/';
}

// 0-based index of the last path or drive delimiter, -1 when none.
qsizetype LastPathDelimiter(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (IsPathDelimiter(c))
            return i;
        // A colon counts only as the second character after a letter, so "C:file.txt" has the
        // directory part "C:" while a colon further on is ordinary text.
        if (c == u':' && i == 1 && path.at(0).isLetter())
            return i;
    }
    return -1;
}

// ---- formatting with byte widths ----

// |v| as decimal digits d (no leading or trailing zeros; empty for zero)
// with v = 0.d x 10^e, from 18 significant digits as the platform uses.
struct DecimalDigits {
    QByteArray d;
    int e = 0;
    // Read from the sign bit, so it is also set for -0.0; SignOf ignores it while d is empty.
    bool negative = false;
};

DecimalDigits ToDecimalDigits(double v)
{
    DecimalDigits x;
    x.negative = std::signbit(v);
    if (v == 0)
        return x;
    char buf[64];
    // One digit before the point and 17 after it make the 18 significant digits. 2.5 prints as
    // "2.50000000000000000e+00" and ends up as d = "25", e = 1.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    const QByteArray text(buf);
    const qsizetype ePos = text.indexOf('e');
    QByteArray mantissa = text.left(ePos);
    mantissa.remove(1, 1); // the point
    // The printed exponent belongs to d.ddd; moving the point in front of the first digit adds
    // one.
    x.e = text.mid(ePos + 1).toInt() + 1;
    while (mantissa.endsWith('0'))
        mantissa.chop(1);
    x.d = mantissa;
    return x;
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundDigits(DecimalDigits& x, int keep)
{
    if (x.d.isEmpty() || keep >= x.d.size())
        return;
    // The value lies below half of the last wanted place. 0.0004 with two decimals has e = -3, so
    // keep is -1 and the value becomes zero.
    if (keep < 0) {
        x.d.clear();
        return;
    }
    // With keep = 0 the first digit alone decides. 0.006 with two decimals has e = -2: the 6
    // rounds up, the digits become "1" and e becomes -1, which is 0.01.
    const bool up = x.d.at(keep) >= '5';
    x.d.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        // Carries through trailing nines. 99.996 kept to four digits turns "9999" into "0000"; the
        // carry runs out at the front, so a 1 is prepended and e grows from 2 to 3, giving 100.
        while (i >= 0 && x.d.at(i) == '9') {
            x.d[i] = '0';
            --i;
        }
        if (i < 0) {
            x.d.prepend('1');
            ++x.e;
        } else {
            x.d[i] = char(x.d.at(i) + 1);
        }
    }
    // Restores the rule that d has no trailing zeros; GeneralText prints d as it stands and relies
    // on it.
    while (x.d.endsWith('0'))
        x.d.chop(1);
}

// Indexes outside the stored digits read as zero on both sides, so the layout code needs no
// padding of its own. Negative indexes are the zeros between the point and the first digit of a
// small value.
char DigitAt(const DecimalDigits& x, qsizetype i)
{
    return (i >= 0 && i < x.d.size()) ? x.d.at(i) : '0';
}

// The sign goes when the digits have been rounded away: -0.001 with two decimals gives "0.00".
// Call it after RoundDigits.
QString SignOf(const DecimalDigits& x)
{
    return (x.negative && !x.d.isEmpty()) ? QStringLiteral("-") : QString();
}

QString FixedText(double v, int decimals, bool thousands)
{
    DecimalDigits x = ToDecimalDigits(v);
    // The x.e digits before the point plus the decimals are kept. For values below 0.1 x.e is
    // negative, which makes the count smaller than decimals or even negative.
    RoundDigits(x, x.e + decimals);
    QString intPart;
    if (x.e <= 0 || x.d.isEmpty()) {
        intPart = QStringLiteral("0");
    } else {
        for (qsizetype i = 0; i < x.e; ++i)
            intPart += QLatin1Char(DigitAt(x, i));
    }
    if (thousands) {
        // Works from the right so that the positions still to come are not shifted: "1234567"
        // becomes "1234,567", then "1,234,567". The test i > 0 prevents a leading comma for "123".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString r = SignOf(x) + intPart;
    if (decimals > 0) {
        r += QLatin1Char('.');
        // The first decimal is digit number x.e. For 0.01 that is -1, so the decimals read digits
        // -1 and 0, which are "0" and "1".
        const int base = x.d.isEmpty() ? 0 : x.e;
        for (int k = 0; k < decimals; ++k)
            r += QLatin1Char(DigitAt(x, base + k));
    }
    return r;
}

// minDigits is a lower limit: 5 becomes "005", and longer exponents are not cut.
QString ExponentDigits(int exponent, int minDigits)
{
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return digits;
}

// d.ddd...E+ddd with `precision` significant digits.
QString ExponentText(double v, int precision)
{
    DecimalDigits x = ToDecimalDigits(v);
    RoundDigits(x, precision);
    // One digit stands before the point, so the exponent is one less than e. 1234.5 with three
    // digits has e = 4 and gives "1.23E+003". Zero has no digits and gets exponent 0.
    const int exponent = x.d.isEmpty() ? 0 : x.e - 1;
    QString r = SignOf(x) + QLatin1Char(DigitAt(x, 0));
    if (precision > 1) {
        r += QLatin1Char('.');
        for (int k = 1; k < precision; ++k)
            r += QLatin1Char(DigitAt(x, k));
    }
    r += QLatin1Char('E');
    r += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    return r + ExponentDigits(exponent, 3);
}

// The shortest text with at most `precision` significant digits: fixed
// notation while the integer digits fit and the value is at least 0.00001.
QString GeneralText(double v, int precision)
{
    DecimalDigits x = ToDecimalDigits(v);
    RoundDigits(x, precision);
    if (x.d.isEmpty())
        return QStringLiteral("0");
    QString r = SignOf(x);
    // Tested after rounding, since rounding can raise e: 999.6 with precision 3 becomes 1000 with
    // e = 4 and is written "1E003". The lower limit -4 corresponds to 0.00001.
    if (x.e <= precision && x.e >= -4) {
        if (x.e <= 0) {
            r += QStringLiteral("0.") + QString(-x.e, QLatin1Char('0')) + QString::fromLatin1(x.d);
        } else {
            // Runs to the larger of the two lengths, so integers get their zeros back: d = "12"
            // with e = 3 gives "120". The point is written only when digits remain after the
            // integer part, as in "2.5".
            for (qsizetype i = 0; i < qMax<qsizetype>(x.e, x.d.size()); ++i) {
                if (i == x.e)
                    r += QLatin1Char('.');
                r += QLatin1Char(DigitAt(x, i));
            }
        }
        return r;
    }
    r += QLatin1Char(x.d.at(0));
    if (x.d.size() > 1)
        r += QLatin1Char('.') + QString::fromLatin1(x.d.mid(1));
    const int exponent = x.e - 1;
    r += QLatin1Char('E');
    // Unlike ExponentText, no plus sign is written: 1E015 here, 1E+015 there.
    if (exponent < 0)
        r += QLatin1Char('-');
    return r + ExponentDigits(exponent, 3);
}

QString NonFiniteText(double v)
{
    // NaN has to be tested first; v < 0 is false for it and the last line would call it "INF".
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Bool and Char are not in the list, so %d and "*" refuse them; Char is taken as text by ToText.
bool IsIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsUnsignedType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool Is64BitType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Long:
    case QMetaType::ULong:
        // The width of long depends on the platform: 4 bytes on Windows, 8 on 64-bit Linux.
        return sizeof(long) == 8;
    default:
        return false;
    }
}

// Integers are accepted as well, so %f and its relatives can print them without a cast by the
// caller.
bool IsFloatType(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || IsIntegerType(v);
}

// Numbers are refused rather than turned into text, so %s with an integer fails and the specifier
// is copied to the result. Byte arrays are decoded with FromAnsi. On false, out is left as it was.
bool ToText(const QVariant& v, QString& out)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        out = v.toString();
        return true;
    case QMetaType::QByteArray:
        out = prim::FromAnsi(v.toByteArray());
        return true;
    case QMetaType::QChar:
        out = QString(v.toChar());
        return true;
    case QMetaType::Char:
        out = QString(QLatin1Char(v.value<char>()));
        return true;
    default:
        return false;
    }
}

// The unsigned magnitude of an integer argument as the platform reads it
// for %u and %x: 32-bit arguments wrap as 32-bit values.
quint64 UnsignedBits(const QVariant& v)
{
    if (IsUnsignedType(v))
        return v.toULongLong();
    const qint64 s = v.toLongLong();
    // An Int of -1 gives 4294967295 (FFFFFFFF with %x), a LongLong of -1 gives
    // 18446744073709551615. Shorter signed types widen to 32 bits first.
    return Is64BitType(v) ? quint64(s) : quint64(quint32(qint32(s)));
}

// Upper limit for widths, precisions and indexes, so that a format text cannot ask for huge
// padding or overflow the int.
constexpr int MaxFormatNumber = 1 << 16;

class Formatter {
public:
    Formatter(const QString& f, const QVariantList& args)
        : F(f)
        , Args(args)
    {
    }

    QString Run()
    {
        QString out;
        const qsizetype n = F.size();
        while (I < n) {
            const QChar c = F.at(I);
            if (c != u'%') {
                out += c;
                ++I;
                continue;
            }
            const qsizetype start = I;
            ++I;
            if (I < n && F.at(I) == u'%') {
                out += QLatin1Char('%');
                ++I;
                continue;
            }
            QString piece;
            if (Spec(piece))
                out += piece;
            else
                out += F.mid(start, I - start);
        }
        return out;
    }

private:
    // Reads digits or "*" (an integer argument); `have` false when neither.
    bool Number(int& value, bool& have)
    {
        have = false;
        value = 0;
        if (I < F.size() && F.at(I) == u'*') {
            ++I;
            // Args.value returns an invalid QVariant when the list is exhausted, and the type test
            // below then rejects it.
            const QVariant a = Args.value(ArgIndex++);
            if (!IsIntegerType(a))
                return false;
            // A "*" argument may be negative. As a width it pads nothing, as a precision it counts
            // as not given.
            value = int(qBound(qint64(-MaxFormatNumber), a.toLongLong(), qint64(MaxFormatNumber)));
            have = true;
            return true;
        }
        while (I < F.size() && IsDigit(F.at(I))) {
            // Capping at each digit keeps value * 10 + 9 far inside an int however long the run of
            // digits is.
            value = qMin(value * 10 + (F.at(I).unicode() - u'0'), MaxFormatNumber);
            have = true;
            ++I;
        }
        return true;
    }

    bool Spec(QString& piece)
    {
        // Optional "index:" (looked ahead, so a width is not mistaken for it).
        qsizetype j = I;
        while (j < F.size() && IsDigit(F.at(j)))
            ++j;
        if (j > I && j < F.size() && F.at(j) == u':') {
            int index = 0;
            bool have = false;
            Number(index, have);
            // Indexes count from 0, and later specifiers go on from here: "%1:d %d" prints the
            // second and then the third argument.
            ArgIndex = index;
            ++I;
        }
        bool left = false;
        if (I < F.size() && F.at(I) == u'-') {
            left = true;
            ++I;
        }
        int width = 0;
        bool haveWidth = false;
        if (!Number(width, haveWidth))
            return false;
        int prec = 0;
        bool havePrec = false;
        if (I < F.size() && F.at(I) == u'.') {
            ++I;
            if (!Number(prec, havePrec))
                return false;
            if (prec < 0)
                havePrec = false;
        }
        if (I >= F.size())
            return false;
        const QChar type = prim::LowerAscii(F.at(I));
        ++I;
        // An explicit index can point past the list, so the range is checked before the argument
        // is taken.
        if (ArgIndex < 0 || ArgIndex >= Args.size())
            return false;
        const QVariant arg = Args.at(ArgIndex++);
        QString text;
        if (!Convert(type, arg, havePrec, prec, text))
            return false;
        // Padding is measured in bytes, not characters: "中文" is 4 bytes wide, so %6s adds two
        // blanks. A text wider than the width is not cut.
        const qsizetype w = xstr_detail::AnsiWidth(text);
        if (width > w) {
            const QString fill(width - w, QLatin1Char(' '));
            text = left ? text + fill : fill + text;
        }
        piece = text;
        return true;
    }

    // The precision is a minimum count of digits. The caller puts the sign in front afterwards, so
    // -42 with %.5d gives "-00042".
    static QString ZeroPadded(const QString& digits, bool havePrec, int prec)
    {
        if (havePrec && digits.size() < prec)
            return QString(prec - digits.size(), QLatin1Char('0')) + digits;
        return digits;
    }

    static bool Convert(QChar type, const QVariant& arg, bool havePrec, int prec, QString& text)
    {
        switch (type.unicode()) {
        case u'd': {
            if (!IsIntegerType(arg))
                return false;
            if (IsUnsignedType(arg)) {
                text = ZeroPadded(QString::number(arg.toULongLong()), havePrec, prec);
                return true;
            }
            const qint64 v = arg.toLongLong();
            // Negating the smallest qint64 would overflow, so the subtraction is done unsigned,
            // where it wraps to the right magnitude.
            const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
            text = (v < 0 ? QStringLiteral("-") : QString())
                + ZeroPadded(QString::number(magnitude), havePrec, prec);
            return true;
        }
        case u'u':
            if (!IsIntegerType(arg))
                return false;
            text = ZeroPadded(QString::number(UnsignedBits(arg)), havePrec, prec);
            return true;
        case u'x':
            if (!IsIntegerType(arg))
                return false;
            text = ZeroPadded(QString::number(UnsignedBits(arg), 16).toUpper(), havePrec, prec);
            return true;
        case u'e':
        case u'f':
        case u'g':
        case u'n': {
            if (!IsFloatType(arg))
                return false;
            const double v = arg.toDouble();
            // Infinities and NaN have no digits to split, so they have to leave before the layout
            // functions. Spec still pads their text to the width.
            if (!std::isfinite(v)) {
                text = NonFiniteText(v);
                return true;
            }
            if (type == u'e')
                text = ExponentText(v, havePrec ? qBound(1, prec, 18) : 15);
            else if (type == u'g')
                text = GeneralText(v, havePrec ? qBound(1, prec, 18) : 15);
            else
                text = FixedText(v, havePrec ? qMin(prec, 18) : 2, type == u'n');
            return true;
        }
        case u's':
            if (!ToText(arg, text))
                return false;
            // For text the precision is a maximum width in bytes, cut between characters by
            // AnsiCopyLeft.
            if (havePrec)
                text = TxStr::AnsiCopyLeft(text, prec);
            return true;
        default:
            return false;
        }
    }

    const QString& F;
    const QVariantList& Args;
    qsizetype I = 0;
    int ArgIndex = 0;
};

} // namespace xstr_detail

// ---------------------------------------------------------------- numbers

QString TxStr::StepDigits_KeepWidth(const QString& ADigits, qint64 AValue)
{
    // Expects digits 0-9 only; other characters are not checked and would enter the arithmetic.
    // The whole step starts as the carry into the last digit, and the loop ends as soon as no
    // carry is left.
    QString r = ADigits;
    qint64 carry = AValue;
    for (qsizetype i = r.size() - 1; i >= 0 && carry != 0; --i) {
        qint64 d = r.at(i).unicode() - u'0' + carry;
        // Division rounding down, so that the digit stays within 0 to 9 when stepping back. "100"
        // with -1: 0 - 1 is -1, the carry is -1 and the digit 9; the same again; then 1 - 1 is 0,
        // giving "099".
        carry = d >= 0 ? d / 10 : -((9 - d) / 10);
        d -= carry * 10;
        r[i] = QChar(u'0' + int(d));
    }
    // A borrow left over beyond the first digit means that the result is below zero.
    if (carry < 0)
        return QString();
    // A carry left at the front widens the text: "99" with 1 gives "00" and carry 1, hence "100".
    return carry > 0 ? QString::number(carry) + r : r;
}

void TxStr::PickMiddleNumber_Int(const QString& S, QString& AHead, QString& ANumber, QString& AFoot)
{
    // The results are cleared before S is read, so none of them may be the object passed as S.
    // Without a digit the whole text lands in AHead and the other two stay empty.
    AHead.clear();
    ANumber.clear();
    AFoot.clear();
    qsizetype first = 0;
    while (first < S.size() && !xstr_detail::IsDigit(S.at(first)))
        ++first;
    AHead = S.left(first);
    qsizetype end = first;
    while (end < S.size() && xstr_detail::IsDigit(S.at(end)))
        ++end;
    ANumber = S.mid(first, end - first);
    AFoot = S.mid(end);
}

QString TxStr::GroupStr_ByLen(const QString& S, int AGroupLength, const QString& ASpliteStr)
{
    if (AGroupLength <= 0)
        return S;
    QString r;
    // The last group may be shorter: "12345" in groups of 2 with "-" gives "12-34-5".
    for (qsizetype i = 0; i < S.size(); i += AGroupLength) {
        if (i > 0)
            r += ASpliteStr;
        r += QStringView(S).mid(i, AGroupLength);
    }
    return r;
}

QString TxStr::InsertSpaceAfterFloatNumber(const QString& S)
{
    QString r;
    r.reserve(S.size() + 4);
    for (const QChar c : S) {
        r += c;
        // Tests the result built so far, so "1.234" becomes "1.23 4"; the blank just added keeps
        // the next characters from matching at once.
        if (xstr_detail::EndsWithTwoDecimalNumber(r))
            r += QLatin1Char(' ');
    }
    return r;
}

bool TxStr::IsMobile_13_14_15_16_17_18_19(const QString& S)
{
    if (S.size() != 11)
        return false;
    for (const QChar c : S) {
        if (!xstr_detail::IsDigit(c))
            return false;
    }
    // The digits were checked above, so the two leading ones form a number from 0 to 99.
    const int head = prim::StrToIntDef(S.left(2), 0);
    return head >= 13 && head <= 19;
}

// ---------------------------------------------------------------- joining and paths

QString TxStr::CatString(const QString& AMain, const QString& ASub, const QString& AWith)
{
    // No AWith is added in front of the first part, so a list can be built in a loop from an empty
    // text. An empty ASub still gets its separator.
    if (AMain.isEmpty())
        return ASub;
    return AMain + AWith + ASub;
}

QString TxStr::CatStringN(const QString& AMain, int N, const QString& AWith)
{
    return CatString(AMain, QString::number(N), AWith);
}

QString TxStr::CatStr_AsDir(const QString& ADir, const QString& AFileName)
{
    QString dir = ADir;
    // An empty ADir counts as lacking a separator, so "a.txt" becomes "/a.txt".
    if (dir.isEmpty() || !xstr_detail::IsPathDelimiter(dir.back())) {
        // Keep the style of the folder text: a Windows-made path stays "\".
        QChar sep = u'/';
        // Searches from the end, so in a mixed path the separator nearest to the file name
        // decides.
        for (qsizetype i = dir.size() - 1; i >= 0; --i) {
            if (xstr_detail::IsPathDelimiter(dir.at(i))) {
                sep = dir.at(i);
                break;
            }
        }
        dir += sep;
    }
    if (!AFileName.isEmpty() && xstr_detail::IsPathDelimiter(AFileName.front()))
        return dir + AFileName.mid(1);
    return dir + AFileName;
}

QString TxStr::CatDir(const QString& ADir, const QString& AFileName)
{
    return CatStr_AsDir(ADir, AFileName);
}

QString TxStr::ExtractDir_WithSlant(const QString& AFilePath)
{
    // With no delimiter the index is -1 and left(0) gives an empty text.
    return AFilePath.left(xstr_detail::LastPathDelimiter(AFilePath) + 1);
}

QString TxStr::ExtractDir_NoSlant(const QString& AFilePath)
{
    const qsizetype last = xstr_detail::LastPathDelimiter(AFilePath);
    if (last < 0)
        return QString();
    // A root ("/", "C:\", "\\") keeps its separator, else it would turn into "" or "C:".
    if (last > 0 && xstr_detail::IsPathDelimiter(AFilePath.at(last))) {
        const QChar before = AFilePath.at(last - 1);
        // "C:\dir\f" gives "C:\dir", while "C:\f" keeps "C:\" because a drive colon stands at
        // index 1 before the separator. After "C:" alone the delimiter is the colon, which is kept
        // too.
        if (!xstr_detail::IsPathDelimiter(before) && !(before == u':' && last - 1 == 1))
            return AFilePath.left(last);
    }
    return AFilePath.left(last + 1);
}

// ---------------------------------------------------------------- searching and picking

bool TxStr::BreakStringByMiddle(const QString& S, const QString& AMiddleSpliter, QString& S1, QString& S2)
{
    const qsizetype p = prim::PosNoCase(AMiddleSpliter, S);
    // Without a match S1 and S2 keep their old values.
    if (p == 0)
        return false;
    // S1 is written before S is read again, so S1 must not be the object passed as S.
    S1 = S.left(p - 1);
    S2 = S.mid(p - 1 + AMiddleSpliter.size());
    return true;
}

QString TxStr::BeforeString(const QString& S, const QString& ASub)
{
    const qsizetype p = prim::PosNoCase(ASub, S);
    // An empty result can mean that ASub is missing or that it stands at the very start;
    // IsExistSubString tells the two apart.
    return p == 0 ? QString() : S.left(p - 1);
}

int TxStr::BeforeString_ToInt(const QString& S, const QString& ASub, int ADef)
{
    return prim::StrToIntDef(BeforeString(S, ASub), ADef);
}

bool TxStr::IsExistSubString(const QString& S, const QString& ASub)
{
    return prim::PosNoCase(ASub, S) > 0;
}

bool TxStr::IsExistSubStrings(const QString& S, const QStringList& ASubs)
{
    if (ASubs.isEmpty())
        return false;
    for (const QString& sub : ASubs) {
        if (!IsExistSubString(S, sub))
            return false;
    }
    return true;
}

bool TxStr::IsMatchOne_All(const QString& AMain, const QString& AStringsText)
{
    // Items are not trimmed: in "a, b" the second item is " b" with its blank.
    const QStringList items = AStringsText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (prim::SameTextAscii(item, AMain))
            return true;
    }
    return false;
}

bool TxStr::IsMatchOne_Left(const QString& AMain, const QString& APartsText)
{
    const QStringList items = APartsText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (xstr_detail::MatchLeftAscii(AMain, item))
            return true;
    }
    return false;
}

bool TxStr::IsMatchOne_Right(const QString& AMain, const QString& APartsText)
{
    const QStringList items = APartsText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (xstr_detail::MatchRightAscii(AMain, item))
            return true;
    }
    return false;
}

QString TxStr::ValueByName(const QString& S, const QString& AName)
{
    const QStringList lines = xstr_detail::SplitLines(S);
    for (const QString& line : lines) {
        // The first "=" splits the line, so "a=b=c" has the name "a" and the value "b=c". The
        // first line with a matching name wins, and names are compared without trimming.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && xstr_detail::SameListText(line.left(eq), AName))
            return line.mid(eq + 1);
    }
    return QString();
}

QString TxStr::ValueByHead(const QString& S, const QString& AHead)
{
    if (AHead.isEmpty())
        return QString();
    const QStringList lines = xstr_detail::SplitLines(S);
    for (const QString& line : lines) {
        // The line is trimmed before the head is tested, so indented lines match. Blanks between
        // the head and its value stay: " Name: x " with "Name:" gives " x".
        const QString t = prim::Trim(line);
        if (xstr_detail::MatchLeftAscii(t, AHead))
            return t.mid(AHead.size());
    }
    return QString();
}

// ---------------------------------------------------------------- replacing and editing

QString TxStr::ReplaceStringReturnS(
    const QString& S, const QString& AOld, const QString& ANew, bool ACaseSensitive)
{
    return xstr_detail::ReplaceAll(S, AOld, ANew, ACaseSensitive);
}

QString TxStr::ReplaceStringFrom(const QString& S, int AFrom, const QString& ANewToken)
{
    const qsizetype from = AFrom;
    // Positions count from 1: "abcdef" from 3 with "XY" keeps "ab", puts "XY" and goes on at
    // position 5 with "ef". The remaining count becomes zero or negative once the token reaches
    // the end of S.
    const qsizetype rest = from + ANewToken.size();
    return prim::Copy(S, 1, from - 1) + ANewToken + prim::Copy(S, rest, S.size() - rest + 1);
}

QString TxStr::ReplaceString_ByNameValues(const QString& ASource, const TStrings& ANameValues)
{
    QString r = ASource;
    // Each pair works on the result of the pairs before it, so order matters: "a=b" followed by
    // "b=c" turns "a" into "c".
    for (int i = 0; i < ANameValues.Count(); ++i) {
        // A line without "=" has no name and replaces nothing.
        r = xstr_detail::ReplaceAll(r, ANameValues.Names(i), ANameValues.ValueFromIndex(i), false);
    }
    return r;
}

bool TxStr::InsertStrBeforeSub(QString& S, const QString& ASub, const QString& AInsertStr)
{
    // An empty ASub has to leave here as well: the loop below advances by the size of the needle
    // and would not end with an empty one.
    if (prim::PosNoCase(ASub, S) == 0)
        return false;
    // Every occurrence is kept as found in S; only AInsertStr is added.
    const QString hay = prim::LowerAscii(S);
    const QString needle = prim::LowerAscii(ASub);
    QString r;
    qsizetype from = 0;
    qsizetype at;
    while ((at = hay.indexOf(needle, from, Qt::CaseSensitive)) >= 0) {
        r += QStringView(S).mid(from, at - from);
        r += AInsertStr;
        r += QStringView(S).mid(at, needle.size());
        from = at + needle.size();
    }
    r += QStringView(S).mid(from);
    // S is replaced after the loop, because the loop still cuts its pieces from the old text by
    // index.
    S = r;
    return true;
}

QString TxStr::InsertStrBeforeSub_ReturnS(const QString& S, const QString& ASub, const QString& AInsertStr)
{
    QString r = S;
    InsertStrBeforeSub(r, ASub, AInsertStr);
    return r;
}

QString TxStr::InsertCharsBetweenTwoChars(const QString& S, const QString& AChar)
{
    QString r;
    qsizetype i = 0;
    while (i < S.size()) {
        const qsizetype len = xstr_detail::CharLen(S, i);
        // The separator goes in front of each character but the first, so none is left at the end.
        if (i > 0)
            r += AChar;
        r += QStringView(S).mid(i, len);
        i += len;
    }
    return r;
}

// Removes the ordinary blank and the full-width one (U+3000); tabs and line breaks stay.
QString TxStr::DeleteChars_Space(const QString& S)
{
    QString r = S;
    r.remove(QLatin1Char(' '));
    r.remove(xstr_detail::IdeographicSpace);
    return r;
}

QString TxStr::DeleteChars_MidCross(const QString& S)
{
    QString r = S;
    r.remove(QLatin1Char('-'));
    return r;
}

QString TxStr::Replace1310_ToSingleLine(const QString& S)
{
    // Only whole CR LF pairs are replaced here and in the next functions; a lone CR or LF stays.
    return QString(S).replace(xstr_detail::CrLf, QStringLiteral("#13#10"));
}

QString TxStr::Replace1310_ToRealText(const QString& S)
{
    // Undoes Replace1310_ToSingleLine. A "#13#10" that already stood in the text as plain
    // characters becomes a line break too.
    return QString(S).replace(QStringLiteral("#13#10"), xstr_detail::CrLf);
}

QString TxStr::Replace1310_ToSpace(const QString& S)
{
    return QString(S).replace(xstr_detail::CrLf, QStringLiteral(" "));
}

QString TxStr::Replace1310_ToNone(const QString& S)
{
    return QString(S).remove(xstr_detail::CrLf);
}

QString TxStr::DeleteEveryLinesComment(const QString& AText, const QString& AComment)
{
    const QStringList lines = xstr_detail::SplitLines(AText);
    QString r;
    for (const QString& line : lines) {
        // The start is tested without trimming. An indented comment line is not dropped but cut at
        // the comment, leaving its blanks as a line.
        if (line.isEmpty() || xstr_detail::MatchLeftAscii(line, AComment))
            continue;
        const qsizetype p = prim::PosNoCase(AComment, line);
        r += (p > 0 ? line.left(p - 1) : line) + xstr_detail::CrLf;
    }
    return r;
}

// ---------------------------------------------------------------- lines and blanks

int TxStr::GetLineCount(const QString& S)
{
    return int(xstr_detail::SplitLines(S).size());
}

bool TxStr::IsSingleLine(const QString& S)
{
    // False for an empty text, which has no lines, and true for "a\r\n", where the final break
    // adds none.
    return GetLineCount(S) == 1;
}

QString TxStr::TrimWhiteChars(const QString& S)
{
    return prim::Trim(S);
}

QString TxStr::TrimPChar(const QString& S)
{
    // Treats the text like a C string: what follows the first NUL is dropped before trimming,
    // since it may be leftover buffer content.
    const qsizetype nul = S.indexOf(QChar(0));
    return prim::Trim(nul >= 0 ? S.left(nul) : S);
}

QString TxStr::GetStrByBoolean(bool ABoolean, const QString& ATrueStr, const QString& AFalseStr)
{
    return ABoolean ? ATrueStr : AFalseStr;
}

QString TxStr::GetStrByBoolean_Gou(bool ABoolean, const QString& ATrueStr, const QString& AFalseStr)
{
    // In GBK "√" takes two bytes, so mark and blank are as wide as the three blanks, and checked
    // and unchecked texts line up.
    return ABoolean ? QStringLiteral("√ ") + ATrueStr : QStringLiteral("   ") + AFalseStr;
}

// ---------------------------------------------------------------- byte widths

int TxStr::AnsiLength(const QString& S)
{
    return int(prim::AnsiLength(S));
}

QString TxStr::AnsiCopyLeft(const QString& S, int ACount)
{
    if (AnsiLength(S) <= ACount)
        return S;
    QString r;
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < S.size()) {
        const qsizetype len = xstr_detail::CharLen(S, i);
        const QStringView ch = QStringView(S).mid(i, len);
        const qsizetype w = xstr_detail::AnsiWidth(ch);
        // "中文" cut to 3 bytes: the first character uses 2, the second would reach 4, so a blank
        // fills the third byte. When used already equals ACount nothing is added, and a count of 0
        // or less gives an empty text.
        if (used + w > ACount) {
            // Only the lead byte would fit: a blank keeps the width.
            if (used < ACount)
                r += QLatin1Char(' ');
            break;
        }
        r += ch;
        used += w;
        i += len;
    }
    return r;
}

QString TxStr::AnsiCopyLeft_AddMore(const QString& S, int ACount, const QString& AMore)
{
    if (AnsiLength(S) <= ACount)
        return S;
    // AMore takes its width out of ACount: "abcdef" cut to 5 with "..." leaves room for 2 and
    // gives "ab...". If AMore is wider than ACount, the result is AMore alone and exceeds the
    // limit.
    const qint64 room = qint64(ACount) - qint64(AnsiLength(AMore));
    return AnsiCopyLeft(S, int(qMax<qint64>(room, 0))) + AMore;
}

QString TxStr::TryDeleteLastHalfChs(const QString& S)
{
    // A high surrogate at the very end has lost its partner, as happens when a text is cut by
    // UTF-16 units.
    if (!S.isEmpty() && S.back().isHighSurrogate())
        return S.chopped(1);
    return S;
}

QString TxStr::TryDeleteLastHalfChsAndAdd1Space(const QString& S)
{
    // Scan from the start: a GBK trail byte can look like a lead byte.
    const QByteArray bytes = prim::ToAnsi(S);
    bool loneLead = false;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // A lead byte takes the next byte with it, whatever that is. A lead byte in last place has
        // no partner.
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= bytes.size()) {
                loneLead = true;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    // The lone lead byte is taken to come from the last UTF-16 unit of S, which a blank replaces.
    // This result is not trimmed, as that would remove the blank again; in the other case the text
    // is trimmed.
    if (loneLead && !S.isEmpty())
        return S.chopped(1) + QLatin1Char(' ');
    return prim::Trim(S);
}

QByteArray TxStr::AnsiFormat(const QByteArray& F, const QVariantList& Args)
{
    return prim::ToAnsi(AnsiFormat_ToWideString(F, Args));
}

QByteArray TxStr::AnsiFormat(const QString& F, const QVariantList& Args)
{
    return prim::ToAnsi(AnsiFormat_ToWideString(F, Args));
}

QByteArray TxStr::AnsiFormat(const char* F, const QVariantList& Args)
{
    // A plain C string is read as UTF-8, whereas a QByteArray format is decoded with FromAnsi, so
    // the same bytes can give different texts depending on the overload.
    return AnsiFormat(QString::fromUtf8(F), Args);
}

QString TxStr::AnsiFormat_ToWideString(const QByteArray& F, const QVariantList& Args)
{
    return AnsiFormat_ToWideString(prim::FromAnsi(F), Args);
}

QString TxStr::AnsiFormat_ToWideString(const QString& F, const QVariantList& Args)
{
    // The Formatter refers to F and Args and is gone at the end of this expression, while both are
    // still alive.
    return xstr_detail::Formatter(F, Args).Run();
}

QString TxStr::AnsiFormat_ToWideString(const char* F, const QVariantList& Args)
{
    return AnsiFormat_ToWideString(QString::fromUtf8(F), Args);
}

// ---------------------------------------------------------------- ID lists

QString TxIDs::AddID(const QString& S, int ANewID)
{
    QStringList items = xstr_detail::SplitItems(S);
    const QString id = QString::number(ANewID);
    if (!xstr_detail::ContainsListText(items, id))
        items.append(id);
    return items.join(QLatin1Char(','));
}

QString TxIDs::DeleteID(const QString& S, int AID)
{
    const QString id = QString::number(AID);
    QStringList kept;
    const QStringList items = xstr_detail::SplitItems(S);
    for (const QString& item : items) {
        // Every equal item goes, and empty items stay: removing 1 from "1,,2" gives ",2".
        if (!xstr_detail::SameListText(item, id))
            kept.append(item);
    }
    return kept.join(QLatin1Char(','));
}

bool TxIDs::FindID(int AID, const QString& S)
{
    if (S.isEmpty())
        return false;
    const QString comma(QLatin1Char(','));
    // The added commas make whole items match, also at both ends: ",5," is not found in
    // ",3,15,8,", though "15" contains a 5.
    return prim::PosNoCase(comma + QString::number(AID) + comma, comma + S + comma) > 0;
}

QString TxIDs::MergeIDs(const QString& S1, const QString& S2)
{
    QStringList items = xstr_detail::SplitItems(S1);
    const QStringList more = xstr_detail::SplitItems(S2);
    for (const QString& item : more) {
        // Checked against the growing list, so an item repeated within S2 is added once. Repeated
        // or empty items already in S1 are left alone.
        if (!item.isEmpty() && !xstr_detail::ContainsListText(items, item))
            items.append(item);
    }
    return items.join(QLatin1Char(','));
}
