#include "address/AddressNumbers.h"

#include <QStringList>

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

// The word before a room's number: "3栋501", "2单元502", "B座1201".
bool IsRoomWord(const QString& s, qsizetype i)
{
    return i >= 0 && i < s.size() && QStringView(u"栋幢座楼层元室房户").contains(s.at(i));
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

// A privacy number's extension after a mobile: "-" and 3 or 4 digits
// ("13812345678-4321"), or "转" or "分机" and 3 or 4 digits, blanks around
// the word allowed ("13812345678 转 4321"); the buyer is reached only with
// it, so it is part of the number. The end of the number with it, or AEnd
// when none follows.
qsizetype MobileExtensionEnd(const QString& s, qsizetype AEnd, QString& ANumber)
{
    qsizetype q = -1;
    QString word;
    if (AEnd < s.size() && Plain(s.at(AEnd)) == QLatin1Char('-')) {
        q = AEnd + 1;
        word = QStringLiteral("-");
    } else {
        qsizetype at = AEnd;
        while (at < s.size() && s.at(at) == QLatin1Char(' '))
            ++at;
        for (const char16_t* w : {u"转", u"分机"}) {
            const QStringView w16(w);
            if (q < 0 && QStringView(s).mid(at).startsWith(w16)) {
                q = at + w16.size();
                word = w16.toString();
            }
        }
        while (q > 0 && q < s.size() && s.at(q) == QLatin1Char(' '))
            ++q;
    }
    if (q < 0)
        return AEnd;
    QString ext;
    const qsizetype n = Digits(s, q, 5, ext);
    if (n < 3 || n > 4)
        return AEnd;
    ANumber += word + ext;
    return q + n;
}

// A mobile from i: 1, 3..9, nine more digits, run together or split by
// single blanks or dashes anywhere (3-4-4 groups, or what a copied page
// left of an invisible character), the middle four possibly masked; the
// end of it or -1.
qsizetype MatchMobile(const QString& s, qsizetype i, QString& ANumber)
{
    ANumber.clear();
    qsizetype p = i;
    QString head;
    if (Digits(s, p, 3, head) != 3 || head.at(0) != QLatin1Char('1') || head.at(1) < QLatin1Char('3'))
        return -1;
    p += 3;
    // A masked middle stands in 3-4-4 groups or run together.
    {
        qsizetype q = p;
        const bool grouped = IsGroupSeparator(s, q) && IsMask(s, q + 1);
        if (grouped)
            ++q;
        qsizetype m = 0;
        while (m < 4 && IsMask(s, q + m))
            ++m;
        if (m == 4) {
            q += 4;
            if (grouped) {
                if (!IsGroupSeparator(s, q))
                    return -1;
                ++q;
            }
            QString tail;
            if (Digits(s, q, 4, tail) != 4 || IsDigit(s, q + 4))
                return -1;
            ANumber = head + QStringLiteral("****") + tail;
            return q + 4;
        }
    }
    QString rest;
    int separators = 0;
    while (rest.size() < 8) {
        if (IsGroupSeparator(s, p) && IsDigit(s, p + 1) && separators < 3) {
            ++separators;
            ++p;
        }
        const qsizetype n = Digits(s, p, 8 - rest.size(), rest);
        if (n == 0)
            return -1;
        p += n;
    }
    if (IsDigit(s, p))
        return -1;
    ANumber = head + rest;
    return MobileExtensionEnd(s, p, ANumber);
}

// A fixed number from i: trunk 0 and area code (3 or 4 digits in all; after
// a country code the area code without its 0), an optional "-", blank or
// ")", 7 or 8 digits (in two groups apart too: "5080 1234"), and an
// optional extension after "-", "转", "分机" or "ext", blanks around the
// word allowed. The end of it or -1; ANumber the number as a shop types
// it: blanks out, the trunk 0 in front.
qsizetype MatchFixed(const QString& s, qsizetype i, bool AAfterCountryCode, QString& ANumber)
{
    ANumber.clear();
    if (!IsDigit(s, i) || (Plain(s.at(i)) == QLatin1Char('0')) == AAfterCountryCode)
        return -1;
    QString digits;
    qsizetype p = i;
    const qsizetype run = Digits(s, p, 12, digits);
    if (IsDigit(s, p + run))
        return -1;
    const QString trunk = AAfterCountryCode ? QStringLiteral("0") : QString();
    qsizetype end = -1;
    // Run together: 10 to 12 digits after the trunk 0.
    if (!AAfterCountryCode && run >= 10 && run <= 12 && digits.at(1) != QLatin1Char('0')) {
        end = p + run;
        ANumber = digits;
    } else if (run + trunk.size() == 3 || run + trunk.size() == 4) {
        qsizetype q = p + run;
        QString area = trunk + digits;
        if (q < s.size()
            && (IsGroupSeparator(s, q) || s.at(q) == QLatin1Char(')') || s.at(q) == QChar(0xFF09))) {
            area += s.at(q) == QLatin1Char(' ') ? QChar(u'-') : Plain(s.at(q));
            ++q;
        }
        QString local;
        qsizetype n = Digits(s, q, 9, local);
        // "5080 1234", "8661-2345": the local number in two groups.
        if ((n == 3 || n == 4) && IsGroupSeparator(s, q + n)) {
            QString second;
            const qsizetype m = Digits(s, q + n + 1, 5, second);
            if (m == 4 && !IsDigit(s, q + n + 1 + m)) {
                local += second;
                n += 1 + m;
            }
        }
        if (local.size() >= 7 && local.size() <= 8 && !IsDigit(s, q + n) && local.at(0) != QLatin1Char('0')
            && local.at(0) != QLatin1Char('1')) {
            end = q + n;
            ANumber = area + local;
        }
    }
    if (end < 0)
        return -1;
    // The extension, maybe after a blank ("转 803").
    qsizetype at = end;
    while (at < s.size() && s.at(at) == QLatin1Char(' '))
        ++at;
    qsizetype q = -1;
    QString word;
    if (at == end && end < s.size() && Plain(s.at(end)) == QLatin1Char('-')) {
        q = end + 1;
        word = QStringLiteral("-");
    }
    for (const QLatin1String w : {QLatin1String("ext"), QLatin1String("EXT"), QLatin1String("#")}) {
        if (q < 0 && QStringView(s).mid(at).startsWith(w)) {
            q = at + w.size();
            word = w;
        }
    }
    for (const char16_t* w : {u"转", u"分机"}) {
        const QStringView w16(w);
        if (q < 0 && QStringView(s).mid(at).startsWith(w16)) {
            q = at + w16.size();
            word = w16.toString();
        }
    }
    if (q > 0) {
        if (word != QLatin1String("-")) {
            while (q < s.size() && s.at(q) == QLatin1Char(' '))
                ++q;
        }
        QString ext;
        const qsizetype n = Digits(s, q, 6, ext);
        if (n >= 1 && !IsDigit(s, q + n)) {
            ANumber += word + ext;
            return q + n;
        }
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
        QString number;
        qsizetype fixedEnd = -1;
        // A country code before a landline: "+86-755-26981234", "0086 21 5080 1234".
        for (const QLatin1String cc : {QLatin1String("0086"), QLatin1String("86")}) {
            if (afterLetter || !QStringView(S).mid(i).startsWith(cc))
                continue;
            if (cc.size() == 2 && !(i > 0 && S.at(i - 1) == QLatin1Char('+')))
                break;
            qsizetype q = i + cc.size();
            if (IsGroupSeparator(S, q))
                ++q;
            fixedEnd = MatchFixed(S, q, true, number);
            if (fixedEnd > 0)
                start = cc.size() == 2 ? i - 1 : i;
            break;
        }
        if (fixedEnd < 0 && !afterLetter)
            fixedEnd = MatchFixed(S, i, false, number);
        if (fixedEnd > 0) {
            qsizetype begin = start;
            // "(0512)65221234": the bracket goes with the number.
            if (begin > 0 && (S.at(begin - 1) == QLatin1Char('(') || S.at(begin - 1) == QChar(0xFF08))) {
                --begin;
                number.prepend(S.at(begin));
            }
            found.push_back({begin, fixedEnd - begin, number, false});
            i = fixedEnd;
            continue;
        }
        qsizetype end = i;
        while (end < S.size() && IsDigit(S, end))
            ++end;
        // A mobile run into a room number ("3栋50113800138000"): the room
        // keeps its digits, the last eleven are the mobile.
        if (end - i >= 12 && end - i <= 15 && IsRoomWord(S, i - 1)
            && MatchMobile(S, end - 11, mobile) == end) {
            found.push_back({end - 11, 11, mobile, true});
        }
        i = end;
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
