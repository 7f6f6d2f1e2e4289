#include "utils/text/xCompare.h"

#include "utils/text/IntegerList.h"
#include "utils/text/KestObject.h"
#include "utils/text/StringList.h"
#include "utils/text/xCase.h"

#include <QCollator>
#include <QLocale>
#include <QStringTokenizer>
#include <QStringView>
#include <QVarLengthArray>

#include <cmath>

namespace xcompare_detail {

int LocaleCompare(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    return TxCompareASC::NameCollator(cs).compare(a, b);
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsNumberChar(QChar c)
{
    return IsDigit(c) || c == u'.';
}

char16_t FoldUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

bool StartsWithNoCase(QStringView s, QStringView prefix)
{
    if (prefix.size() > s.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (FoldUpper(s[i]) != FoldUpper(prefix[i]))
            return false;
    }
    return true;
}

bool StartsWithAnyPrefix(QStringView s, QStringView commaPrefixes)
{
    for (QStringView prefix : qTokenize(commaPrefixes, u',', Qt::SkipEmptyParts)) {
        if (StartsWithNoCase(s, prefix))
            return true;
    }
    return false;
}

QStringView TrimView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.sliced(b, e - b);
}

// Of the trimmed text: a digit or "-", then digits and points.
QStringView LeftFloatText(QStringView s)
{
    const QStringView t = TrimView(s);
    if (t.isEmpty() || !(IsDigit(t[0]) || t[0] == u'-'))
        return {};
    qsizetype n = 1;
    while (n < t.size() && IsNumberChar(t[n]))
        ++n;
    return t.first(n);
}

// The first run of digits and points; `start` receives its index in s.
QStringView MiddleFloatText(QStringView s, qsizetype& start)
{
    qsizetype b = 0;
    while (b < s.size() && !IsNumberChar(s[b]))
        ++b;
    qsizetype e = b;
    while (e < s.size() && IsNumberChar(s[e]))
        ++e;
    start = b;
    return s.sliced(b, e - b);
}

// A number text read exactly: [-]digits[.digits]. Anything else (two
// points, no digit, a lone "-") reads as 0, like a float reading with
// default 0. Compared digit by digit, so long numbers such as waybill
// numbers keep their order where a double would round them together.
struct Decimal {
    bool negative = false;
    QStringView whole; // no leading zeros
    QStringView fraction; // no trailing zeros
};

Decimal ReadDecimal(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && s[i] == u'-') {
        negative = true;
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < n && IsDigit(s[i]))
        ++i;
    const qsizetype wholeEnd = i;
    qsizetype fracStart = i;
    qsizetype fracEnd = i;
    if (i < n && s[i] == u'.') {
        fracStart = ++i;
        while (i < n && IsDigit(s[i]))
            ++i;
        fracEnd = i;
    }
    if (i != n || (wholeStart == wholeEnd && fracStart == fracEnd))
        return {};

    qsizetype wb = wholeStart;
    while (wb < wholeEnd && s[wb] == u'0')
        ++wb;
    qsizetype fe = fracEnd;
    while (fe > fracStart && s[fe - 1] == u'0')
        --fe;
    Decimal d;
    d.whole = s.sliced(wb, wholeEnd - wb);
    d.fraction = s.sliced(fracStart, fe - fracStart);
    d.negative = negative && !(d.whole.isEmpty() && d.fraction.isEmpty());
    return d;
}

int CompareMagnitude(const Decimal& a, const Decimal& b)
{
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.whole.size(); ++i) {
        if (a.whole[i] != b.whole[i])
            return a.whole[i] < b.whole[i] ? -1 : 1;
    }
    const qsizetype n = qMin(a.fraction.size(), b.fraction.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a.fraction[i] != b.fraction[i])
            return a.fraction[i] < b.fraction[i] ? -1 : 1;
    }
    // Trailing zeros are gone, so the longer fraction is the larger one.
    if (a.fraction.size() != b.fraction.size())
        return a.fraction.size() < b.fraction.size() ? -1 : 1;
    return 0;
}

int CompareNumberTexts(QStringView a, QStringView b)
{
    const Decimal da = ReadDecimal(a);
    const Decimal db = ReadDecimal(b);
    if (da.negative != db.negative)
        return da.negative ? -1 : 1;
    const int m = CompareMagnitude(da, db);
    return da.negative ? -m : m;
}

// Unit-by-unit compare of a 32-bit integer's decimal text, without building
// a QString for it on every comparison.
struct IntText {
    char16_t buf[12];
    qsizetype len = 0;
    explicit IntText(int v)
    {
        char16_t tmp[12];
        qsizetype n = 0;
        long long x = v;
        const bool negative = x < 0;
        if (negative)
            x = -x;
        do {
            tmp[n++] = char16_t(u'0' + x % 10);
            x /= 10;
        } while (x > 0);
        if (negative)
            buf[len++] = u'-';
        while (n > 0)
            buf[len++] = tmp[--n];
    }
    QStringView view() const { return QStringView(buf, len); }
};

// 0-based index of the first comma-separated item of `ids` equal to `id`; -1 when none.
qsizetype ItemPos(QStringView ids, QStringView id)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = ids.indexOf(id, from);
        if (p < 0)
            return -1;
        const qsizetype end = p + id.size();
        if ((p == 0 || ids[p - 1] == u',') && (end == ids.size() || ids[end] == u','))
            return p;
        from = p + 1;
    }
}

// Index of the first comma-separated item equal to s ignoring case, the way
// a string list's IndexOf finds a line; -1 when none. An empty text holds
// no item; otherwise empty items count, a trailing one too.
qsizetype ItemIndexNoCase(QStringView text, QStringView s)
{
    if (text.isEmpty())
        return -1;
    qsizetype i = 0;
    for (QStringView item : qTokenize(text, u',')) {
        if (item.compare(s, Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return -1;
}

// Shared tail of the "by position" comparers: positions with -1 for absent.
int CompareByPositions(qsizetype p1, qsizetype p2, bool nullToBottom)
{
    if (p1 == p2)
        return 0;
    if (p1 < 0)
        return nullToBottom ? 1 : -1;
    if (p2 < 0)
        return nullToBottom ? -1 : 1;
    return p1 < p2 ? -1 : 1;
}

} // namespace xcompare_detail

// One collator pair per thread: QCollator initialises lazily and is not
// safe to share, and the comparers run millions of times inside sorts.
const QCollator& TxCompareASC::NameCollator(Qt::CaseSensitivity ACase)
{
    struct Collators {
        QCollator sensitive {QLocale(QLocale::Chinese, QLocale::China)};
        QCollator insensitive {QLocale(QLocale::Chinese, QLocale::China)};
        Collators()
        {
            sensitive.setCaseSensitivity(Qt::CaseSensitive);
            insensitive.setCaseSensitivity(Qt::CaseInsensitive);
        }
    };
    thread_local const Collators collators;
    return ACase == Qt::CaseSensitive ? collators.sensitive : collators.insensitive;
}

int TxCompareASC::CompareNumber(int V1, int V2)
{
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

int TxCompareASC::CompareNumber(unsigned V1, unsigned V2)
{
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

int TxCompareASC::CompareNumber(qint64 V1, qint64 V2)
{
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

int TxCompareASC::CompareNumber(double V1, double V2)
{
    const bool nan1 = std::isnan(V1);
    const bool nan2 = std::isnan(V2);
    if (nan1 || nan2)
        return nan1 == nan2 ? 0 : (nan1 ? -1 : 1);
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

int TxCompareASC::CompareDateTime(TDateTime dt1, TDateTime dt2)
{
    return CompareNumber(static_cast<double>(dt1), static_cast<double>(dt2));
}

int TxCompareASC::CompareBoolean(bool B1, bool B2)
{
    if (B1 == B2)
        return 0;
    return B1 ? 1 : -1;
}

int TxCompareASC::CompareObject_IsNil_NilToTop(const TObject* AObject1, const TObject* AObject2)
{
    return ComparePointer_NilToTop(AObject1, AObject2);
}

int TxCompareASC::CompareObject_IsNil(const TObject* AObject1, const TObject* AObject2)
{
    return ComparePointer_NilToTop(AObject1, AObject2);
}

int TxCompareASC::CompareObject_IsNil_NilToBottom(const TObject* AObject1, const TObject* AObject2)
{
    return ComparePointer_NilToBottom(AObject1, AObject2);
}

int TxCompareASC::ComparePointer_NilToTop(const void* A, const void* B)
{
    switch (TxCase::Get4Cases_TwoPointer(A, B)) {
    case 1:
        return -1;
    case 10:
        return 1;
    default:
        return 0;
    }
}

int TxCompareASC::ComparePointer_NilToBottom(const void* A, const void* B)
{
    return -ComparePointer_NilToTop(A, B);
}

int TxCompareASC::CompareStr(const QString& S1, const QString& S2)
{
    return xcompare_detail::LocaleCompare(S1, S2, Qt::CaseSensitive);
}

int TxCompareASC::CompareText(const QString& S1, const QString& S2)
{
    const qsizetype n = qMin(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c1 = xcompare_detail::FoldUpper(S1.at(i));
        const char16_t c2 = xcompare_detail::FoldUpper(S2.at(i));
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
    }
    return S1.size() < S2.size() ? -1 : (S1.size() > S2.size() ? 1 : 0);
}

int TxCompareASC::CompareStringIngoreCase(const QString& S1, const QString& S2)
{
    return CompareText(S1, S2);
}

int TxCompareASC::LimitTo_101(int N)
{
    return N > 0 ? 1 : (N < 0 ? -1 : 0);
}

int TxCompareASC::CompareStr_QitaToBottom(const QString& S1, const QString& S2, const QString& AQiTaTests)
{
    const bool other1 = xcompare_detail::StartsWithAnyPrefix(S1, AQiTaTests);
    const bool other2 = xcompare_detail::StartsWithAnyPrefix(S2, AQiTaTests);
    if (other1 != other2)
        return other1 ? 1 : -1;
    return xcompare_detail::LocaleCompare(S1, S2, Qt::CaseInsensitive);
}

int TxCompareASC::CompareStr_ByStrings(
    const QString& S1, const QString& S2, const TStrings& AStrings, bool ANullToBottom)
{
    return xcompare_detail::CompareByPositions(AStrings.IndexOf(S1), AStrings.IndexOf(S2), ANullToBottom);
}

int TxCompareASC::CompareStr_ByStringsText(
    const QString& S1, const QString& S2, const QString& AStringsText, bool ANullToBottom)
{
    return xcompare_detail::CompareByPositions(xcompare_detail::ItemIndexNoCase(AStringsText, S1),
        xcompare_detail::ItemIndexNoCase(AStringsText, S2), ANullToBottom);
}

int TxCompareASC::CompareStr_ByPartTextOrder(
    const QString& S1, const QString& S2, const QString& AStringsText)
{
    return CompareStr_ByStringsText(S1, S2, AStringsText, true);
}

int TxCompareASC::CompareIDs_ByStrings(int ID1, int ID2, const TStrings& AStrings, bool ANullToBottom)
{
    return CompareStr_ByStrings(QString::number(ID1), QString::number(ID2), AStrings, ANullToBottom);
}

int TxCompareASC::CompareIDs_ByStringsText(int ID1, int ID2, const QString& AStringsText, bool ANullToBottom)
{
    const xcompare_detail::IntText t1(ID1);
    const xcompare_detail::IntText t2(ID2);
    return xcompare_detail::CompareByPositions(xcompare_detail::ItemIndexNoCase(AStringsText, t1.view()),
        xcompare_detail::ItemIndexNoCase(AStringsText, t2.view()), ANullToBottom);
}

int TxCompareASC::CompareIDs_UsingPos(int ID1, int ID2, const QString& AIDs, bool ANullToBottom)
{
    const xcompare_detail::IntText t1(ID1);
    const xcompare_detail::IntText t2(ID2);
    return xcompare_detail::CompareByPositions(
        xcompare_detail::ItemPos(AIDs, t1.view()), xcompare_detail::ItemPos(AIDs, t2.view()), ANullToBottom);
}

int TxCompareASC::CompareIDs_ByIntegerList(
    int ID1, int ID2, const TIntegerList& AIntegerList, bool ANullToBottom)
{
    if (ID1 == ID2)
        return 0;
    if (ID1 == 0)
        return 1;
    if (ID2 == 0)
        return -1;
    return xcompare_detail::CompareByPositions(
        AIntegerList.MyIndexOf(ID1), AIntegerList.MyIndexOf(ID2), ANullToBottom);
}

int TxCompareASC::CompareS_WithNumber1(const QString& S1, const QString& S2)
{
    using namespace xcompare_detail;
    const QStringView l1 = LeftFloatText(S1);
    const QStringView l2 = LeftFloatText(S2);
    if (!l1.isEmpty() && !l2.isEmpty())
        return CompareNumberTexts(l1, l2);
    if (l1.isEmpty() && l2.isEmpty()) {
        qsizetype p1 = 0;
        qsizetype p2 = 0;
        const QStringView m1 = MiddleFloatText(S1, p1);
        const QStringView m2 = MiddleFloatText(S2, p2);
        if (!m1.isEmpty() && !m2.isEmpty() && QStringView(S1).first(p1) == QStringView(S2).first(p2))
            return CompareNumberTexts(m1, m2);
    }
    return LocaleCompare(S1, S2, Qt::CaseInsensitive);
}

int TxCompareASC::CompareS_WithNumber2(
    const QString& S1, const QString& S2, const QString& B1, const QString& B2)
{
    const int c = CompareS_WithNumber1(S1, S2);
    return c != 0 ? c : CompareS_WithNumber1(B1, B2);
}

int TxCompareASC::CompareS_WithNumber3(const QString& S1, const QString& S2, const QString& B1,
    const QString& B2, const QString& C1, const QString& C2)
{
    const int c = CompareS_WithNumber2(S1, S2, B1, B2);
    return c != 0 ? c : CompareS_WithNumber1(C1, C2);
}

int TxCompareASC::CompareS_WithNumberQuickly(const QString& S1, const QString& S2)
{
    using namespace xcompare_detail;
    QVarLengthArray<char16_t, 64> n1;
    QVarLengthArray<char16_t, 64> n2;
    bool open1 = true;
    bool open2 = true;
    const qsizetype n = qMin(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c1 = S1.at(i);
        const QChar c2 = S2.at(i);
        if (c1 == c2) {
            if (IsNumberChar(c1)) {
                n1.append(c1.unicode());
                n2.append(c2.unicode());
            }
            continue;
        }
        if (open1 && IsNumberChar(c1))
            n1.append(c1.unicode());
        else
            open1 = false;
        if (open2 && IsNumberChar(c2))
            n2.append(c2.unicode());
        else
            open2 = false;
        if (!open1 && !open2)
            break;
    }
    if (open1 && !n1.isEmpty()) {
        for (qsizetype i = n; i < S1.size() && IsNumberChar(S1.at(i)); ++i)
            n1.append(S1.at(i).unicode());
    }
    if (open2 && !n2.isEmpty()) {
        for (qsizetype i = n; i < S2.size() && IsNumberChar(S2.at(i)); ++i)
            n2.append(S2.at(i).unicode());
    }
    if (!n1.isEmpty() && !n2.isEmpty()) {
        const int c
            = CompareNumberTexts(QStringView(n1.data(), n1.size()), QStringView(n2.data(), n2.size()));
        if (c != 0)
            return c;
    }
    return LocaleCompare(S1, S2, Qt::CaseInsensitive);
}
