#include "address/AddressNumbers.h"

namespace addressnumbers_detail {

// Full-width digits and hyphens count as ASCII ones; one character for one.
QChar Plain(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    if (u == 0xFF0D || u == 0x2014 || u == 0x2013)
        return QLatin1Char('-');
    return c;
}

bool IsDigit(const QString& s, qsizetype i)
{
    if (i < 0 || i >= s.size())
        return false;
    const QChar c = Plain(s.at(i));
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsMask(const QString& s, qsizetype i)
{
    if (i < 0 || i >= s.size())
        return false;
    const QChar c = s.at(i);
    return c == QLatin1Char('*') || c == QLatin1Char('x') || c == QLatin1Char('X') || c == QChar(0xFF0A);
}

bool IsAsciiLetter(const QString& s, qsizetype i)
{
    if (i < 0 || i >= s.size())
        return false;
    const char16_t u = s.at(i).unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsGroupSeparator(const QString& s, qsizetype i)
{
    return i < s.size() && (Plain(s.at(i)) == QLatin1Char('-') || s.at(i) == QLatin1Char(' '));
}

// Digits from i on, at most AMax; the count read.
qsizetype Digits(const QString& s, qsizetype i, qsizetype AMax, QString& AOut)
{
    qsizetype n = 0;
    while (n < AMax && IsDigit(s, i + n)) {
        AOut += Plain(s.at(i + n));
        ++n;
    }
    return n;
}

// A mobile from i: 1, 3..9, nine more digits, in 3-4-4 groups or run
// together, the middle four possibly masked; the end of it or -1.
qsizetype MatchMobile(const QString& s, qsizetype i, QString& ANumber)
{
    ANumber.clear();
    qsizetype p = i;
    QString head;
    if (Digits(s, p, 3, head) != 3 || head.at(0) != QLatin1Char('1') || head.at(1) < QLatin1Char('3'))
        return -1;
    p += 3;
    const bool grouped = IsGroupSeparator(s, p) && (IsDigit(s, p + 1) || IsMask(s, p + 1));
    if (grouped)
        ++p;
    QString middle;
    if (Digits(s, p, 4, middle) != 4) {
        middle.clear();
        qsizetype m = 0;
        while (m < 4 && IsMask(s, p + m))
            ++m;
        if (m != 4)
            return -1;
        middle = QStringLiteral("****");
    }
    p += 4;
    if (grouped) {
        if (!IsGroupSeparator(s, p))
            return -1;
        ++p;
    }
    QString tail;
    if (Digits(s, p, 4, tail) != 4)
        return -1;
    p += 4;
    if (IsDigit(s, p))
        return -1;
    ANumber = head + middle + tail;
    return p;
}

// A fixed number from i: trunk 0 and area code (3 or 4 digits in all),
// an optional "-", blank or ")", 7 or 8 digits, and an optional extension
// after "-", "转", "分机" or "ext". The end of it or -1.
qsizetype MatchFixed(const QString& s, qsizetype i)
{
    if (!IsDigit(s, i) || Plain(s.at(i)) != QLatin1Char('0'))
        return -1;
    QString digits;
    qsizetype p = i;
    const qsizetype run = Digits(s, p, 12, digits);
    if (IsDigit(s, p + run))
        return -1;
    qsizetype end = -1;
    // Run together: 10 to 12 digits after the trunk 0.
    if (run >= 10 && run <= 12 && digits.at(1) != QLatin1Char('0'))
        end = p + run;
    else if (run == 3 || run == 4) {
        qsizetype q = p + run;
        if (q < s.size()
            && (IsGroupSeparator(s, q) || s.at(q) == QLatin1Char(')') || s.at(q) == QChar(0xFF09)))
            ++q;
        QString local;
        const qsizetype n = Digits(s, q, 9, local);
        if ((n == 7 || n == 8) && local.at(0) != QLatin1Char('0') && local.at(0) != QLatin1Char('1'))
            end = q + n;
    }
    if (end < 0)
        return -1;
    // The extension.
    qsizetype q = -1;
    if (end < s.size() && Plain(s.at(end)) == QLatin1Char('-'))
        q = end + 1;
    for (const QLatin1String w : {QLatin1String("ext"), QLatin1String("EXT"), QLatin1String("#")}) {
        if (q < 0 && QStringView(s).mid(end).startsWith(w))
            q = end + w.size();
    }
    for (const char16_t* w : {u"转", u"分机"}) {
        const QStringView word(w);
        if (q < 0 && QStringView(s).mid(end).startsWith(word))
            q = end + word.size();
    }
    if (q > 0) {
        QString ext;
        const qsizetype n = Digits(s, q, 6, ext);
        if (n >= 1 && !IsDigit(s, q + n))
            return q + n;
    }
    return end;
}

} // namespace addressnumbers_detail

std::vector<TFoundPhoneNumber> TAddressNumbers::Find(const QString& S)
{
    using namespace addressnumbers_detail;
    std::vector<TFoundPhoneNumber> found;
    qsizetype i = 0;
    while (i < S.size()) {
        if (!IsDigit(S, i) || IsDigit(S, i - 1)) {
            ++i;
            continue;
        }
        // After a letter only a whole mobile counts ("陆xg15822222222");
        // "B1202" and "SKU0571..." are no numbers.
        const bool afterLetter = IsAsciiLetter(S, i - 1);
        // A country code in front of a mobile: "+86", "0086", "86", then a blank or "-".
        qsizetype start = i;
        qsizetype from = i;
        for (const QLatin1String cc : {QLatin1String("0086"), QLatin1String("86")}) {
            if (QStringView(S).mid(i).startsWith(cc)) {
                qsizetype q = i + cc.size();
                if (IsGroupSeparator(S, q))
                    ++q;
                QString probe;
                if (MatchMobile(S, q, probe) > 0) {
                    from = q;
                    if (i > 0 && S.at(i - 1) == QLatin1Char('+'))
                        start = i - 1;
                }
                break;
            }
        }
        QString mobile;
        const qsizetype mobileEnd = MatchMobile(S, from, mobile);
        if (mobileEnd > 0) {
            found.push_back({start, mobileEnd - start, mobile, true});
            i = mobileEnd;
            continue;
        }
        const qsizetype fixedEnd = afterLetter ? -1 : MatchFixed(S, i);
        if (fixedEnd > 0) {
            qsizetype begin = i;
            // "(0512)65221234": the bracket goes with the number.
            if (begin > 0 && (S.at(begin - 1) == QLatin1Char('(') || S.at(begin - 1) == QChar(0xFF08)))
                --begin;
            QString number;
            for (qsizetype k = begin; k < fixedEnd; ++k)
                number += Plain(S.at(k));
            found.push_back({begin, fixedEnd - begin, number.trimmed(), false});
            i = fixedEnd;
            continue;
        }
        while (i < S.size() && IsDigit(S, i))
            ++i;
    }
    return found;
}

QString TAddressNumbers::NumbersOf(const QString& S)
{
    QStringList mobiles;
    QStringList fixed;
    for (const TFoundPhoneNumber& n : Find(S))
        (n.IsMobile ? mobiles : fixed).append(n.Number);
    mobiles.append(fixed);
    mobiles.removeDuplicates();
    return mobiles.join(QLatin1Char(','));
}
