/*
 * Carries out the position, folding, trimming, GBK and number rules as free functions that keep no
 * state between calls. Both integer widths go through one ReadInteger, told by a flag which limits
 * apply, and the Def forms wrap the Try forms. Equality, prefix and suffix tests without case end
 * in CompareTextAscii, while PosNoCase folds for itself. AnsiLength measures what ToAnsi encodes,
 * so it costs a full encoding.
 */
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <cmath>
#include <limits>

namespace prim {
bool IsAsciiDigit(QChar c);
int HexDigitValue(QChar c);
} // namespace prim

namespace textprimitives_detail {

// The integer reading every "Def" conversion shares: leading blanks, a sign,
// then decimal digits or hexadecimal ones after "$", "x" or "0x". Decimal
// values must fit the signed range; hexadecimal ones are bit patterns of the
// full width ("$FFFFFFFF" is -1). Nothing may follow the digits.
bool ReadInteger(const QString& s, bool wide, qint64& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        neg = s.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n
        && (s.at(i) == QLatin1Char('$') || s.at(i) == QLatin1Char('x') || s.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0')
        && (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Refuses a text with no digits at all, such as "", "-" or "$", which the loop below would
    // otherwise let through as 0.
    if (i >= n)
        return false;

    const quint64 hexLimit = wide ? std::numeric_limits<quint64>::max() : 0xFFFFFFFFull;
    // The negative side reaches one further: "-2147483648" fits 32 bits, "2147483648" does not.
    const quint64 decLimit = wide ? (neg ? 9223372036854775808ull : 9223372036854775807ull)
                                  : (neg ? 2147483648ull : 2147483647ull);
    quint64 v = 0;
    for (; i < n; ++i) {
        if (hex) {
            const int d = prim::HexDigitValue(s.at(i));
            // Checked before the shift by one digit: at 32 bits a value above 0x0FFFFFFF would
            // lose its top digit. Leading zeros leave v at 0, so they may be of any number.
            if (d < 0 || v > (hexLimit >> 4))
                return false;
            v = v * 16 + quint64(d);
        } else {
            if (!prim::IsAsciiDigit(s.at(i)))
                return false;
            const quint64 d = s.at(i).unicode() - u'0';
            // Tested before multiplying, so v cannot overflow. With the limit 2147483647 and v =
            // 214748364, a 7 passes since 2147483640 / 10 = 214748364, and an 8 fails since
            // 2147483639 / 10 = 214748363.
            if (v > (decLimit - d) / 10)
                return false;
            v = v * 10 + d;
        }
    }
    // Unsigned negation wraps, so the smallest value needs no special case. In the narrow case the
    // low 32 bits are then read as signed: "-$FFFFFFFF" gives 1.
    if (neg)
        v = 0ull - v;
    out = wide ? qint64(v) : qint64(qint32(quint32(v)));
    return true;
}

} // namespace textprimitives_detail

namespace prim {

QString Copy(const QString& s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

qsizetype Pos(const QString& sub, const QString& s)
{
    if (sub.isEmpty() || s.isEmpty())
        return 0;
    // indexOf answers -1 when nothing is found, so adding 1 gives both the 1-based position and
    // the 0 for absent.
    return s.indexOf(sub, 0, Qt::CaseSensitive) + 1;
}

qsizetype PosNoCase(const QString& sub, const QString& s)
{
    if (sub.isEmpty() || s.isEmpty())
        return 0;
    // Compared in place: every statement's text is searched this way, and
    // lowering copies of both cost two allocations a search.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const char16_t* text = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* pattern = reinterpret_cast<const char16_t*>(sub.constData());
    const qsizetype n = sub.size();
    // A pattern longer than the text fails the condition at once, so text[i + k] stays within the
    // text.
    for (qsizetype i = 0; i + n <= s.size(); ++i) {
        qsizetype k = 0;
        while (k < n && lower(text[i + k]) == lower(pattern[k]))
            ++k;
        if (k == n)
            return i + 1;
    }
    return 0;
}

qsizetype PosEx(const QString& sub, const QString& s, qsizetype from)
{
    if (sub.isEmpty() || s.isEmpty() || from < 1 || from > s.size())
        return 0;
    return s.indexOf(sub, from - 1, Qt::CaseSensitive) + 1;
}

QChar LowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

QChar UpperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

QString LowerAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = LowerAscii(c);
    return r;
}

QString UpperAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = UpperAscii(c);
    return r;
}

QString UpperKeepLength(const QString& s)
{
    QString r = s;
    const qsizetype n = r.size();
    QChar* d = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = d[i].unicode();
        // A valid surrogate pair is mapped as one character. A lone surrogate falls to the other
        // branch as a single unit.
        if (QChar::isHighSurrogate(u) && i + 1 < n && d[i + 1].isLowSurrogate()) {
            const char32_t up = QChar::toUpper(QChar::surrogateToUcs4(u, d[i + 1].unicode()));
            // A result that needs a different number of units than its source is dropped and the
            // character stays as it was; writing it would shift the positions after it.
            if (QChar::requiresSurrogates(up)) {
                d[i] = QChar(QChar::highSurrogate(up));
                d[i + 1] = QChar(QChar::lowSurrogate(up));
            }
            // Steps over the low surrogate, which was handled with its pair.
            ++i;
        } else {
            const char32_t up = QChar::toUpper(char32_t(u));
            if (!QChar::requiresSurrogates(up))
                d[i] = QChar(char16_t(up));
        }
    }
    return r;
}

bool SameTextAscii(const QString& a, const QString& b)
{
    // Different lengths settle the answer before any character is read.
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

bool StartsWithNoCase(const QString& s, const QString& head)
{
    return s.size() >= head.size() && SameTextAscii(s.left(head.size()), head);
}

bool EndsWithNoCase(const QString& s, const QString& tail)
{
    return s.size() >= tail.size() && SameTextAscii(s.right(tail.size()), tail);
}

// The first differing unit decides; when one text is the start of the other, the shorter comes
// first. Folding goes to lower case, which matters for characters between "Z" and "a": "_" (95)
// sorts before "B", compared as "b" (98).
int CompareTextAscii(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = LowerAscii(a.at(i)).unicode();
        const int cb = LowerAscii(b.at(i)).unicode();
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

QString TrimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).unicode() <= 0x20)
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 0x20)
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return TrimRight(TrimLeft(s));
}

QByteArray ToAnsi(const QString& s)
{
    QStringEncoder enc("GBK");
    return enc.encode(s);
}

QString FromAnsi(const QByteArray& bytes)
{
    // GBK lead bytes are 0x81..0xFE; a lone lead byte at the end is half a character.
    qsizetype n = bytes.size();
    bool halfAtEnd = false;
    qsizetype i = 0;
    // Walks from the start because a second byte can also lie in the lead range, so the last byte
    // alone does not tell. D6 D0 is one whole character although D0 looks like a lead byte; 41 D6
    // ends in half a character and gives "A" and a blank.
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= n) {
                halfAtEnd = true;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    QStringDecoder dec("GBK");
    QString r = dec.decode(halfAtEnd ? bytes.left(n - 1) : bytes);
    if (halfAtEnd)
        r += QLatin1Char(' ');
    return r;
}

qsizetype AnsiLength(const QString& s)
{
    return ToAnsi(s).size();
}

bool TryStrToInt(const QString& s, int& out)
{
    qint64 v = 0;
    if (!textprimitives_detail::ReadInteger(s, false, v))
        return false;
    // The narrow reading has already kept v within int, so nothing is cut here. On failure out is
    // left untouched.
    out = int(v);
    return true;
}

int StrToIntDef(const QString& s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(const QString& s, qint64& out)
{
    return textprimitives_detail::ReadInteger(s, true, out);
}

qint64 StrToInt64Def(const QString& s, qint64 def)
{
    qint64 v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

// Blanks, a sign, digits with an optional "." part (at least one digit), an
// optional exponent, blanks. Infinite and NaN values are no numbers here:
// quantities and amounts read this way must stay finite.
bool TryStrToFloat(const QString& s, double& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    QString clean;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        clean += s.at(i++);
    int digits = 0;
    while (i < n && prim::IsAsciiDigit(s.at(i))) {
        clean += s.at(i++);
        ++digits;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        clean += s.at(i++);
        while (i < n && prim::IsAsciiDigit(s.at(i))) {
            clean += s.at(i++);
            ++digits;
        }
    }
    // The digits on both sides of the point are counted together: "5." and ".5" pass, "." and "-"
    // do not.
    if (digits == 0)
        return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        clean += QLatin1Char('e');
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            clean += s.at(i++);
        int expDigits = 0;
        while (i < n && prim::IsAsciiDigit(s.at(i))) {
            clean += s.at(i++);
            ++expDigits;
        }
        // An exponent mark needs digits of its own, so "1e" and "1e+" are refused.
        if (expDigits == 0)
            return false;
    }
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;
    bool ok = false;
    const double v = clean.toDouble(&ok);
    // Catches texts of the right form whose value is too large for a double, such as "1e999".
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloatDef(const QString& s, double def)
{
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // Takes CR LF as one break; otherwise the LF would end a second, empty line. "a", CR
            // LF, CR LF, "b" gives a, "", b.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Text after the last break is a line too. When the text ends in a break, start equals n and
    // nothing is added; an empty text gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString ResourcePath(const QString& name, const QString& type)
{
    if (name.isEmpty() || type.isEmpty())
        return QString();
    const QString folder = QStringLiteral(":/") + type.toLower();
    const QString exact = folder + QLatin1Char('/') + name;
    // The exact spelling is tried first, which spares listing the folder in the usual case.
    if (QFileInfo(exact).isFile())
        return exact;
    // Resource names are not case-sensitive where they come from.
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries) {
        // Returns the entry's own spelling, since Qt looks resource paths up by exact case. With
        // several entries differing in case alone, the first listed wins.
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    }
    return QString();
}

} // namespace prim
