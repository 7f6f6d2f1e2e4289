/*
 * Cuts, searches, rewrites and joins texts with functions that keep no state, so calls need no
 * particular order. Copies by position end in prim::Copy, mainly through wrappers that widen the
 * arithmetic to 64 bits. Cutters at a marker take a 1-based position p from prim or PosReverse,
 * treat 0 as not found, and use p - 1 as the 0-based offset that QString expects. List lookups
 * narrow down to FindPart1 and from there to FindString. Replacements run through ReplaceAll,
 * while ReplaceString_ByBeginEnd scans with MatchAt instead.
 */
#include "utils/text/xStringCut.h"

#include "utils/text/TextPrimitives.h"

#include <QStringView>

#include <algorithm>
#include <limits>

namespace xstringcut_detail {

// Positions and counts arrive as int; sums like AStart + ACount are done in
// 64 bits so extreme arguments cannot overflow.
QString CopyAt(const QString& s, qint64 index, qint64 count)
{
    return prim::Copy(s, index, count);
}

// The count covers start through the last unit: for 6 units and start 3 it is 6 - 3 + 1 = 4. A
// start past the end brings it to zero or less.
QString CopyToEnd(const QString& s, qint64 start)
{
    return prim::Copy(s, start, qint64(s.size()) - start + 1);
}

// Copy that does not end on the first half of a surrogate pair.
QString CopyNoHalf(const QString& s, qint64 index, qint64 count)
{
    QString r = prim::Copy(s, index, count);
    // Only a cut made by count can split a pair. When count exceeds what was left, r is shorter
    // than count and ends where s ends, so its last unit is kept whatever it is.
    if (count >= 1 && count == r.size() && r.back().isHighSurrogate())
        r.chop(1);
    return r;
}

// sub equals s[offset, offset + sub.size()) after ASCII folding; the caller
// makes sure that range lies inside s.
bool EqualAsciiAt(const QString& s, qsizetype offset, const QString& sub)
{
    for (qsizetype i = 0; i < sub.size(); ++i) {
        if (prim::LowerAscii(s.at(offset + i)) != prim::LowerAscii(sub.at(i)))
            return false;
    }
    return true;
}

// Proves the range that EqualAsciiAt relies on. A negative offset, which MatchRight produces when
// sub is longer than s, is refused first; an empty sub matches at any offset from 0 to s.size().
bool MatchAt(const QString& s, qsizetype offset, const QString& sub)
{
    return offset >= 0 && sub.size() <= s.size() - offset && EqualAsciiAt(s, offset, sub);
}

// Folds the same way as ReplaceAll, so the answer agrees with what a replacing pass would find.
// ReplaceString_Repeat depends on that agreement.
bool ContainsForReplace(const QString& s, const QString& sub, bool ignoreCase)
{
    if (sub.isEmpty())
        return false;
    if (ignoreCase)
        return prim::UpperKeepLength(s).contains(prim::UpperKeepLength(sub), Qt::CaseSensitive);
    return s.contains(sub, Qt::CaseSensitive);
}

// Replaces every occurrence left to right without overlaps; the inserted
// text is never searched again.
QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText, bool ignoreCase,
    qsizetype* replaced = nullptr)
{
    qsizetype n = 0;
    QString r;
    if (!oldText.isEmpty()) {
        // The search runs in upper-cased copies, but the pieces are taken from s, so untouched
        // text keeps its case. This works only because UpperKeepLength leaves every index where it
        // was; a mapping that turned one character into two would shift the cuts.
        const QString hay = ignoreCase ? prim::UpperKeepLength(s) : s;
        const QString needle = ignoreCase ? prim::UpperKeepLength(oldText) : oldText;
        qsizetype from = 0;
        qsizetype i;
        while ((i = hay.indexOf(needle, from, Qt::CaseSensitive)) >= 0) {
            r += QStringView(s).mid(from, i - from);
            r += newText;
            // Continuing behind the match rules out overlaps. For "aXbxc" with "x" replaced by
            // "--" ignoring case, hits at 1 and 3 give "a--b--c" and n = 2.
            from = i + oldText.size();
            ++n;
        }
        if (n > 0)
            r += QStringView(s).mid(from);
    }
    if (replaced)
        *replaced = n;
    // Without a hit r was never filled, so s itself is returned. An empty oldText ends here too,
    // with n = 0.
    return n > 0 ? r : s;
}

// U+3000 is the ideographic space. The ordinary space is not in this set, so the two trimmers
// below stop at it, and TrimChs has to combine them with prim::Trim.
bool IsBlankLike(QChar c)
{
    return c.unicode() == 0x3000 || c.unicode() == 0xE636;
}

QString TrimBlankLikeLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsBlankLike(s.at(i)))
        ++i;
    return s.mid(i);
}

QString TrimBlankLikeRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && IsBlankLike(s.at(n - 1)))
        --n;
    return s.left(n);
}

// Leading blanks, an optional sign and decimal digits, nothing after them,
// within the 32-bit range.
bool ReadDecimalInt(const QString& s, int& value)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= s.size())
        return false;
    // The negative side reaches one further: "-2147483648" is accepted while "2147483648" is not.
    // The minimum is widened before it is negated because its positive counterpart does not fit an
    // int.
    const qint64 limit
        = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (u < u'0' || u > u'9')
            return false;
        // v is at most limit before this step and so at most limit * 10 + 9 after it, far inside
        // 64 bits. Checking after each digit keeps that true however long the text is.
        v = v * 10 + (u - u'0');
        if (v > limit)
            return false;
    }
    // value is written only here, so a failed read leaves the caller's variable as it was.
    value = int(negative ? -v : v);
    return true;
}

bool IsLetterCodePoint(char32_t cp)
{
    return QChar::isLetter(cp);
}

// s must not be empty, since front() needs a character; CatWords checks this before calling. An
// unpaired surrogate is returned as its own code.
char32_t FirstCodePoint(const QString& s)
{
    const QChar c = s.front();
    if (c.isHighSurrogate() && s.size() > 1 && s.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(1));
    return c.unicode();
}

char32_t LastCodePoint(const QString& s)
{
    const qsizetype n = s.size();
    const QChar c = s.back();
    if (c.isLowSurrogate() && n > 1 && s.at(n - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(s.at(n - 2), c);
    return c.unicode();
}

} // namespace xstringcut_detail

// ---------------------------------------------------------------- char set

TxStringCut::TSysCharSet::TSysCharSet(std::initializer_list<char16_t> AChars)
{
    for (const char16_t c : AChars) {
        // Higher codes are skipped without notice because bitset::set throws for an index outside
        // its 256 bits.
        if (c <= 0xFF)
            FCodes.set(c);
    }
}

// Both ends belong to the range, the part above 0xFF is ignored, and an AFirst greater than ALast
// adds nothing. Returning the set lets several ranges be chained.
TxStringCut::TSysCharSet& TxStringCut::TSysCharSet::AddRange(char16_t AFirst, char16_t ALast)
{
    for (unsigned c = AFirst; c <= ALast && c <= 0xFF; ++c)
        FCodes.set(c);
    return *this;
}

bool TxStringCut::TSysCharSet::Contains(QChar ch) const
{
    // The range test has to come first, as test() throws for an index past the last bit.
    return ch.unicode() <= 0xFF && FCodes.test(ch.unicode());
}

// ---------------------------------------------------------------- copying by position

QString TxStringCut::CopyLeft(const QString& S, int ACount)
{
    return prim::Copy(S, 1, ACount);
}

// Trimming first keeps outer blanks from using up ACount; trimming again removes a blank that the
// cut left at the new end. "ab cd" with 3 gives "ab " and then "ab".
QString TxStringCut::CopyLeftAndTrim(const QString& S, int ACount)
{
    return prim::Trim(CopyLeft(prim::Trim(S), ACount));
}

QString TxStringCut::AnsiCopyLeft(const QString& S, int ACount)
{
    if (ACount <= 0)
        return QString();
    return prim::FromAnsi(prim::ToAnsi(S).left(ACount));
}

QString TxStringCut::CopyLeftAndDelete(QString& S, int ACount)
{
    // The part has to be taken before S is overwritten with the remainder.
    const QString left = CopyLeft(S, ACount);
    S = DeleteLeft(S, ACount);
    return left;
}

QString TxStringCut::CopyLeft_NoRight(const QString& S, int ARightLen)
{
    return DeleteRight(S, ARightLen);
}

QString TxStringCut::CopyRight(const QString& S, int ACount)
{
    if (ACount <= 0)
        return QString();
    // For 6 units and ACount 2 the copy starts at 6 - 2 + 1 = 5. When ACount exceeds the length,
    // the index falls to 0 or below and the result rests on how prim::Copy treats that.
    return xstringcut_detail::CopyAt(S, qint64(S.size()) - ACount + 1, ACount);
}

QString TxStringCut::CopyRightAndDelete(QString& S, int ACount)
{
    const QString right = CopyRight(S, ACount);
    S = DeleteRight(S, ACount);
    return right;
}

// Both ends are included: 2 to 4 is a count of 4 - 2 + 1 = 3. An AEnd below AStart makes the count
// zero or negative.
QString TxStringCut::CopyTo(const QString& S, int AStart, int AEnd)
{
    return xstringcut_detail::CopyAt(S, AStart, qint64(AEnd) - AStart + 1);
}

QString TxStringCut::CopyToEnd(const QString& S, int AStart)
{
    return xstringcut_detail::CopyToEnd(S, AStart);
}

QString TxStringCut::AnsiCopyToEnd(const QString& S, int AStart)
{
    const QByteArray bytes = prim::ToAnsi(S);
    if (AStart <= 1)
        return prim::FromAnsi(bytes);
    const qsizetype offset = AStart - 1;
    if (offset >= bytes.size())
        return QString();
    // Walk character boundaries (GBK lead bytes 0x81..0xFE take two bytes):
    // a start inside a character must not pair its trail byte with the next one.
    qsizetype i = 0;
    while (i < offset) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        i += (b >= 0x81 && b <= 0xFE) ? 2 : 1;
    }
    if (i == offset)
        return prim::FromAnsi(bytes.mid(offset));
    // The walk stepped over offset, so AStart pointed at a trail byte. With a single-byte
    // character, a double-byte one and "b", AStart 3 is offset 2; i goes 0, 1, 3, and the result
    // is a blank followed by "b".
    return QChar(u' ') + prim::FromAnsi(bytes.mid(i));
}

QString TxStringCut::Copy_NoHalfChs(const QString& S, int Index, int Count)
{
    return xstringcut_detail::CopyNoHalf(S, Index, Count);
}

QString TxStringCut::DeleteLeft(const QString& S, int ACount)
{
    return xstringcut_detail::CopyToEnd(S, qint64(ACount) + 1);
}

// Keeps the first size - ACount units. An ACount at or above the length brings that count to zero
// or less.
QString TxStringCut::DeleteRight(const QString& S, int ACount)
{
    return xstringcut_detail::CopyAt(S, 1, qint64(S.size()) - ACount);
}

QString TxStringCut::DeleteMiddle(const QString& S, int AStart, int ACount)
{
    if (AStart <= 0 || ACount <= 0)
        return S;
    // "abcdef" with AStart 2 and ACount 3 keeps "a" and everything from position 5, which gives
    // "aef".
    return xstringcut_detail::CopyAt(S, 1, qint64(AStart) - 1)
        + xstringcut_detail::CopyToEnd(S, qint64(AStart) + ACount);
}

bool TxStringCut::BreakToTwoString(const QString& S, int APos, QString& AHeader, QString& AFooter)
{
    // Both parts first: S may be one of the outputs.
    const QString header = CopyLeft(S, APos);
    const QString footer = xstringcut_detail::CopyToEnd(S, qint64(APos) + 1);
    AHeader = header;
    AFooter = footer;
    return true;
}

// ---------------------------------------------------------------- cutting at a marker

QString TxStringCut::AfterString(const QString& S, const QString& ASubString)
{
    const qsizetype p = prim::PosNoCase(ASubString, S);
    if (p == 0)
        return QString();
    // With "key=val" and "=" p is 4, and 4 - 1 + 1 = 4 is the 0-based offset of "val".
    return S.mid(p - 1 + ASubString.size());
}

QString TxStringCut::AfterStringReturnS(const QString& S, const QString& ASubString)
{
    const QString r = AfterString(S, ASubString);
    // An empty result has two causes, a missing marker or one that ends S, and S comes back for
    // both: "key=" cut at "=" returns "key=".
    return r.isEmpty() ? S : r;
}

QString TxStringCut::AfterStringSingleLine(const QString& S, const QString& ASubString)
{
    QString r = AfterString(S, ASubString);
    // Only the CR LF pair ends the line; a lone CR or LF stays in the result. A pair directly
    // behind the marker gives an empty text.
    const qsizetype crlf = r.indexOf(QStringView(u"\r\n"));
    if (crlf >= 0)
        r.truncate(crlf);
    return r;
}

QString TxStringCut::AfterStringLast(const QString& S, const QString& ASubString)
{
    const int p = PosReverse(ASubString, S, false);
    if (p == 0)
        return QString();
    return S.mid(p - 1 + ASubString.size());
}

QString TxStringCut::BeforeString(const QString& S, const QString& ASubString)
{
    const qsizetype p = prim::PosNoCase(ASubString, S);
    if (p == 0)
        return QString();
    // A marker at the very start gives p = 1 and an empty text, which a caller cannot tell from
    // not found.
    return S.left(p - 1);
}

QString TxStringCut::BeforeStringReturnS(const QString& S, const QString& ASubString)
{
    const QString r = BeforeString(S, ASubString);
    return r.isEmpty() ? S : r;
}

QString TxStringCut::BeforeStringLast(const QString& S, const QString& ASubString)
{
    const int p = PosReverse(ASubString, S, false);
    if (p == 0)
        return QString();
    return S.left(p - 1);
}

QString TxStringCut::BeforeStringLastReturnS(const QString& S, const QString& ASubString)
{
    const QString r = BeforeStringLast(S, ASubString);
    return r.isEmpty() ? S : r;
}

QString TxStringCut::BeforeStringInclude(const QString& S, const QString& ASubString)
{
    const qsizetype p = prim::PosNoCase(ASubString, S);
    if (p == 0)
        return QString();
    // The marker is appended as the caller wrote it, not as S has it: "My Name: x" with "NAME:"
    // gives "My NAME:".
    return S.left(p - 1) + ASubString;
}

QString TxStringCut::BeforeComment(const QString& S, const QString& AComment)
{
    // This test is exact, so a comment mark that occurs only in another letter case leaves S
    // whole.
    if (prim::Pos(AComment, S) == 0)
        return S;
    return BeforeString(S, AComment);
}

QString TxStringCut::DeleteComment(const QString& S, const QString& AComment)
{
    return BeforeComment(S, AComment);
}

bool TxStringCut::BreakToTwoString(const QString& S, const QString& ADelimiter, QString& S1, QString& S2)
{
    const qsizetype p = prim::PosNoCase(ADelimiter, S);
    if (p == 0)
        return false;
    // Both parts are finished before either output is written, because S may be the same object as
    // S1 or S2.
    const QString before = S.left(p - 1);
    const QString after = S.mid(p - 1 + ADelimiter.size());
    S1 = before;
    S2 = after;
    return true;
}

QString TxStringCut::BetweenString(
    const QString& S, const QString& AHeader, const QString& AFooter, bool AReturnHeader, bool AReturnFooter)
{
    qsizetype restStart = 0;
    if (!AHeader.isEmpty()) {
        const qsizetype p = prim::PosNoCase(AHeader, S);
        if (p == 0)
            return QString();
        restStart = p - 1 + AHeader.size();
    }
    // The footer is looked for only behind the header, so an earlier footer is ignored.
    // "<b>hi</b>" gives restStart 3, then q = 3 in "hi</b>", and left(2) is "hi".
    const QString rest = S.mid(restStart);
    QString result = rest;
    if (!AFooter.isEmpty()) {
        const qsizetype q = prim::PosNoCase(AFooter, rest);
        if (q == 0)
            return QString();
        result = rest.left(q - 1);
    }
    // Nothing between the markers counts as no result, even when header and footer were asked for,
    // so they never come back alone.
    if (result.isEmpty())
        return QString();
    if (AReturnHeader)
        result.prepend(AHeader);
    if (AReturnFooter)
        result.append(AFooter);
    return result;
}

int TxStringCut::BetweenString_AsInteger(const QString& S, const QString& AHeader, const QString& AFooter,
    bool AReturnHeader, bool AReturnFooter, int ADefault)
{
    int value = 0;
    // A requested header or footer becomes part of the text to be read. With header "=" returned,
    // the text is "=42", which is no number, and ADefault comes back.
    if (!xstringcut_detail::ReadDecimalInt(
            BetweenString(S, AHeader, AFooter, AReturnHeader, AReturnFooter), value))
        return ADefault;
    return value;
}

QString TxStringCut::BetweenStringAfter(
    const QString& S, const QString& AAfterString, const QString& AHeader, const QString& AFooter)
{
    if (prim::PosNoCase(AAfterString, S) == 0)
        return QString();
    // Moving past AAfterString first selects a later pair of the same markers: "a=1;b=2;" with
    // "b", "=" and ";" gives "2".
    return BetweenString(AfterString(S, AAfterString), AHeader, AFooter, false, false);
}

QString TxStringCut::DeleteAfter(const QString& S, const QString& APart, bool ADeletePartSelf)
{
    const qsizetype p = prim::PosNoCase(APart, S);
    if (p == 0)
        return S;
    return ADeletePartSelf ? S.left(p - 1) : S.left(p - 1) + APart;
}

QString TxStringCut::DeleteLeftChars(const QString& S, const QString& ALeft)
{
    // Removes at most one ALeft, taken as a whole text and not as a set of characters: "aab"
    // without "a" is "ab".
    return MatchLeft(S, ALeft) ? S.mid(ALeft.size()) : S;
}

QString TxStringCut::DeleteRightChars(const QString& S, const QString& AChars)
{
    return MatchRight(S, AChars) ? S.chopped(AChars.size()) : S;
}

QString TxStringCut::DeleteCommentString(const QString& AMain, const QString& ABegin, const QString& AEnd)
{
    const qsizetype b = prim::PosNoCase(ABegin, AMain);
    const qsizetype e = prim::PosNoCase(AEnd, AMain);
    if (b == 0 || e == 0)
        return AMain;
    return AMain.left(b - 1) + AMain.mid(e - 1 + AEnd.size());
}

QString TxStringCut::GetTabString(const QString& S, int Index, const QString& sTab)
{
    // A negative field number names no field.
    if (Index < 0)
        return QString();
    qsizetype from = 0;
    // Each round moves from to just behind one separator. For "a,b,c" and Index 1, from becomes 2,
    // and the next separator at offset 3 ends the field "b".
    for (int k = 0; k < Index; ++k) {
        // An empty separator never matches, which makes the whole text field 0 and leaves higher
        // fields absent.
        const qsizetype p = sTab.isEmpty() ? -1 : S.indexOf(sTab, from, Qt::CaseSensitive);
        if (p < 0)
            return QString();
        from = p + sTab.size();
    }
    const qsizetype q = sTab.isEmpty() ? -1 : S.indexOf(sTab, from, Qt::CaseSensitive);
    return q < 0 ? S.mid(from) : S.mid(from, q - from);
}

QString TxStringCut::GetTabStringReverse(const QString& S, int Index, const QString& sTab)
{
    // Counting from the end is done by turning everything round, separator included: "a->b->c"
    // becomes "c>-b>-a", where ">-" ends field 0. The last reversal restores the field's own
    // order.
    return ReverseString(GetTabString(ReverseString(S), Index, ReverseString(sTab)));
}

// ---------------------------------------------------------------- matching and searching

bool TxStringCut::MatchLeft(const QString& S, const QString& ASubString)
{
    return xstringcut_detail::MatchAt(S, 0, ASubString);
}

// A start past the end is held at S.size(), where only an empty ASubString matches.
bool TxStringCut::MatchLeftAt(const QString& S, int ALeftIndex, const QString& ASubString)
{
    // Same as MatchLeft(CopyToEnd(S, ALeftIndex), ...): an index below 1 means the whole text.
    const qsizetype offset = ALeftIndex < 1 ? 0 : std::min<qsizetype>(ALeftIndex - 1, S.size());
    return xstringcut_detail::MatchAt(S, offset, ASubString);
}

bool TxStringCut::MatchLeftFrom(const QString& S, int ALeftIndex, const QString& ASubString)
{
    return MatchLeftAt(S, ALeftIndex, ASubString);
}

bool TxStringCut::MatchRight(const QString& S, const QString& ASubString)
{
    return xstringcut_detail::MatchAt(S, S.size() - ASubString.size(), ASubString);
}

bool TxStringCut::FindString(const QString& ASub, const QString& S, bool ACaseSensitive)
{
    return (ACaseSensitive ? prim::Pos(ASub, S) : prim::PosNoCase(ASub, S)) > 0;
}

// The flag says the opposite of ACaseSensitive, so No becomes true in the call to the other
// overload. As a scoped enum it does not convert to bool, which keeps the two overloads apart.
bool TxStringCut::FindString(const QString& ASub, const QString& S, IgnoreCase AIgnoreCase)
{
    return FindString(ASub, S, AIgnoreCase == IgnoreCase::No);
}

bool TxStringCut::FindSub(const QString& S, const QString& ASub, bool ACaseSensitive)
{
    return FindString(ASub, S, ACaseSensitive);
}

bool TxStringCut::InString(const QString& ASubString, const QString& S)
{
    return FindString(ASubString, S, false);
}

bool TxStringCut::IsExistString(const QString& S, const QString& ASub, bool AIgnoreCase)
{
    return FindString(ASub, S, !AIgnoreCase);
}

int TxStringCut::PosNoCase(const QString& ASubStr, const QString& S)
{
    return int(prim::PosNoCase(ASubStr, S));
}

int TxStringCut::PosFrom(const QString& ASubString, const QString& S, int AFrom)
{
    // A start below 1 would otherwise report a match there as 0, "not found".
    const int from = std::max(AFrom, 1);
    // from may equal S.size(), the last character. Anything further is not found, even for an
    // empty ASubString.
    if (S.size() < from)
        return 0;
    if (ASubString.isEmpty())
        return from;
    // indexOf counts from 0 and returns -1 on failure, so from - 1 goes in and i + 1 comes out:
    // "b" in "abab" from 3 starts at index 2, hits index 3 and returns 4.
    const qsizetype i
        = prim::LowerAscii(S).indexOf(prim::LowerAscii(ASubString), from - 1, Qt::CaseSensitive);
    return int(i + 1);
}

int TxStringCut::PosReverse(const QString& ASubString, const QString& S, bool ACaseSensitive)
{
    if (ASubString.isEmpty() || S.isEmpty())
        return 0;
    // Gives where the last occurrence begins, not where it ends: "ab" in "abXAB" ignoring case is
    // at index 3 and returns 4.
    const qsizetype i = ACaseSensitive
        ? S.lastIndexOf(ASubString, -1, Qt::CaseSensitive)
        : prim::LowerAscii(S).lastIndexOf(prim::LowerAscii(ASubString), -1, Qt::CaseSensitive);
    return int(i + 1);
}

int TxStringCut::PosByCharSet(const QString& S, const TSysCharSet& ASysCharSet)
{
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (ASysCharSet.Contains(S.at(i)))
            return int(i + 1);
    }
    return 0;
}

int TxStringCut::PosByFirstUpperChar(const QString& S)
{
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t u = S.at(i).unicode();
        if (u >= u'A' && u <= u'Z')
            return int(i + 1);
    }
    return 0;
}

int TxStringCut::xPos(const QString& ASubStr, const QString& S)
{
    if (ASubStr.isEmpty() || S.isEmpty())
        return 0;
    // A double-byte character in front counts as two. The result therefore suits AnsiCopyToEnd,
    // not CopyToEnd.
    return int(prim::ToAnsi(S).indexOf(prim::ToAnsi(ASubStr)) + 1);
}

bool TxStringCut::FindPart1(const QString& ASubString, const QString& S, const QString& ADelimitStr)
{
    if (ASubString.isEmpty() || S.isEmpty())
        return false;
    // Delimiters on both sides let the first and last entries match like the inner ones and keep
    // parts of entries out: "1" is sought as ",1," in ",11,2," and not found, while ",2," is.
    return FindString(ADelimitStr + ASubString + ADelimitStr, ADelimitStr + S + ADelimitStr, false);
}

bool TxStringCut::FindPart1(int N, const QString& S, const QString& ADelimitStr)
{
    return FindPart1(QString::number(N), S, ADelimitStr);
}

bool TxStringCut::FindPartID(int AID, const QString& S, const QString& ADelimitStr)
{
    return FindPart1(QString::number(AID), S, ADelimitStr);
}

bool TxStringCut::FindPartByComma(const QString& ASubString, const QString& S)
{
    const QString sub = prim::Trim(ASubString);
    if (sub.isEmpty())
        return false;
    // Only the ends of the list are trimmed; blanks next to inner commas belong to their entries,
    // so "b" is not found in "a, b".
    QString list = prim::Trim(S);
    list.replace(QChar(u'，'), QLatin1Char(','));
    return FindPart1(sub, list, QStringLiteral(","));
}

bool TxStringCut::FindPartBySemicolon(const QString& ASubString, const QString& S)
{
    QString list = S;
    list.replace(QChar(u'；'), QLatin1Char(';'));
    return FindPart1(ASubString, list, QStringLiteral(";"));
}

bool TxStringCut::FindPartByCommaSemicolon(const QString& ASubString, const QString& S)
{
    QString list = S;
    list.replace(QChar(u'，'), QLatin1Char(','));
    list.replace(QChar(u'；'), QLatin1Char(','));
    return FindPart1(ASubString, list, QStringLiteral(","));
}

bool TxStringCut::FindPart2(
    const QString& ASubString, const QString& S, const QString& ABracket1, const QString& ABracket2)
{
    return FindString(ABracket1 + ASubString + ABracket2, S, false);
}

int TxStringCut::GetCountOfChar(const QString& S, QChar C)
{
    return int(S.count(C));
}

int TxStringCut::GetCountOfChars(const QString& S, const QString& ASubString)
{
    // An empty search text is answered with the length and never reaches the loop, where it would
    // match at each position, including the one behind the last character.
    if (ASubString.isEmpty())
        return int(S.size());
    const QString hay = prim::LowerAscii(S);
    const QString needle = prim::LowerAscii(ASubString);
    int n = 0;
    // Overlapping occurrences count: step one position past each hit.
    for (qsizetype i = hay.indexOf(needle, 0, Qt::CaseSensitive); i >= 0;
         i = hay.indexOf(needle, i + 1, Qt::CaseSensitive))
        ++n;
    return n;
}

// ---------------------------------------------------------------- deleting

QString TxStringCut::DeleteChars(const QString& S, const QString& DelChars, bool SingleChar)
{
    if (DelChars.isEmpty())
        return S;
    // Removing the first occurrence again and again is the same as dropping
    // each occurrence the moment the kept text ends with it, which also
    // catches occurrences formed by a removal, in one pass.
    QString kept;
    kept.reserve(S.size());
    // With "ab" deleted from "aabb", kept grows to "aab" and shrinks to "a", then grows to "ab"
    // and shrinks to nothing.
    for (const QChar c : S) {
        kept.append(c);
        if (kept.endsWith(DelChars, Qt::CaseSensitive))
            kept.chop(DelChars.size());
    }
    return kept;
}

QString TxStringCut::DeleteMiddleSpace(const QString& S)
{
    // Blanks at both ends go as well as those in the middle; tabs stay.
    QString r = S;
    r.removeIf([](QChar c) { return c.unicode() == u' ' || c.unicode() == 0x3000; });
    return r;
}

QString TxStringCut::DeleteMidSpace(const QString& S)
{
    return DeleteMiddleSpace(S);
}

QString TxStringCut::DeleteCRLF(const QString& S)
{
    QString r = S;
    r.removeIf([](QChar c) { return c.unicode() == u'\r' || c.unicode() == u'\n'; });
    return r;
}

QString TxStringCut::DeleteLastChar_IfIsNumber(const QString& S)
{
    // Takes off one digit at most: "ab12" becomes "ab1".
    if (!S.isEmpty() && S.back().unicode() >= u'0' && S.back().unicode() <= u'9')
        return S.chopped(1);
    return S;
}

// ---------------------------------------------------------------- replacing

bool TxStringCut::ReplaceString(
    QString& S, const QString& Token, const QString& NewToken, bool bCaseSensitive)
{
    // This comparison is exact, so a change of letter case alone, such as "abc" to "ABC" while
    // ignoring case, still goes through.
    if (Token == NewToken)
        return false;
    qsizetype replaced = 0;
    QString r = xstringcut_detail::ReplaceAll(S, Token, NewToken, !bCaseSensitive, &replaced);
    if (replaced == 0)
        return false;
    S = r;
    return true;
}

QString TxStringCut::ReplaceStringReturnString(
    const QString& S, const QString& Token, const QString& NewToken, bool bCaseSensitive)
{
    QString r = S;
    // The non-const r and the bool select the overload that edits in place. Its return value is
    // not needed, since an unchanged r is already the right answer.
    ReplaceString(r, Token, NewToken, bCaseSensitive);
    return r;
}

QString TxStringCut::xReplaceString(const QString& S, const QString& AOld, const QString& ANew)
{
    if (AOld.isEmpty() || AOld == ANew)
        return S;
    return xstringcut_detail::ReplaceAll(S, AOld, ANew, true);
}

QString TxStringCut::ReplaceString(
    const QString& S, const QString& AOld, const QString& ANew, IgnoreCase AIgnoreCase)
{
    return xstringcut_detail::ReplaceAll(S, AOld, ANew, AIgnoreCase == IgnoreCase::Yes);
}

QString TxStringCut::ReplaceString_Repeat(
    const QString& S, const QString& AOld, const QString& ANew, bool AIgnoreCase)
{
    // A replacement that contains the searched text would bring a new occurrence on every pass, so
    // S is returned unchanged.
    if (AOld.isEmpty() || xstringcut_detail::ContainsForReplace(ANew, AOld, AIgnoreCase))
        return S;
    // A shorter replacement shrinks the text on every pass, so it ends by
    // itself. One at least as long can rewrite forever (for example "ab" by
    // "bba"), so it gets as many passes as the text had characters, plus one.
    const bool shrinks = ANew.size() < AOld.size();
    qsizetype passesLeft = S.size() + 1;
    QString r = S;
    for (;;) {
        qsizetype replaced = 0;
        QString next = xstringcut_detail::ReplaceAll(r, AOld, ANew, AIgnoreCase, &replaced);
        // With two blanks replaced by one, a run of four becomes two, then one; the third pass
        // finds nothing and ends the loop.
        if (replaced == 0)
            break;
        r = next;
        if (!shrinks && --passesLeft == 0)
            break;
    }
    return r;
}

QString TxStringCut::ReplaceString_ByBeginEnd(const QString& S, const QString& ABegin, const QString& AEnd,
    const QString& NewToken, bool bCaseSensitive)
{
    // An empty marker would match at every position without moving the scan on.
    if (ABegin.isEmpty() || AEnd.isEmpty())
        return S;
    QString r;
    bool inside = false;
    qsizetype i = 0;
    // Outside a pair characters are copied; inside they are dropped until AEnd, where NewToken
    // takes the place of the whole stretch: "a[x]b" with "-" becomes "a-b". ABegin is not looked
    // for while inside, so pairs do not nest. Without a closing AEnd the rest is dropped and no
    // token is written.
    while (i < S.size()) {
        if (!inside) {
            if (xstringcut_detail::MatchAt(S, i, ABegin)) {
                inside = true;
                i += ABegin.size();
            } else {
                r += S.at(i);
                ++i;
            }
        } else if (xstringcut_detail::MatchAt(S, i, AEnd)) {
            inside = false;
            i += AEnd.size();
            r += NewToken;
        } else {
            ++i;
        }
    }
    return r;
}

// ---------------------------------------------------------------- trimming

QString TxStringCut::TrimChs(const QString& S)
{
    const QString t = prim::Trim(S);
    // Taking off blank-like characters can bring ordinary blanks to the edge, as with U+3000
    // followed by a space, so a second Trim is needed.
    return prim::Trim(xstringcut_detail::TrimBlankLikeRight(xstringcut_detail::TrimBlankLikeLeft(t)));
}

QString TxStringCut::TrimChs_002(const QString& S)
{
    return TrimChs(S);
}

QString TxStringCut::TrimChs_001(const QString& S)
{
    // Only the left side loses blank-like characters, and no second Trim follows, so an ordinary
    // blank behind them stays.
    return xstringcut_detail::TrimBlankLikeLeft(prim::Trim(S));
}

QString TxStringCut::TrimCRLF_Left(const QString& S)
{
    qsizetype i = 0;
    // Steps by whole pairs, so a lone CR or LF at the front ends the loop. The view spares a copy
    // of the text on each test.
    while (QStringView(S).mid(i).startsWith(u"\r\n"))
        i += 2;
    return S.mid(i);
}

QString TxStringCut::TrimCRLF_Right(const QString& S)
{
    qsizetype n = S.size();
    while (QStringView(S).left(n).endsWith(u"\r\n"))
        n -= 2;
    return S.left(n);
}

QString TxStringCut::TrimCRLF(const QString& S)
{
    return TrimCRLF_Right(TrimCRLF_Left(S));
}

// ---------------------------------------------------------------- joining and building

QString TxStringCut::CatStr(const QString& AMain, const QString& ASub, const QString& AWith)
{
    // Only an empty AMain drops the separator. An empty ASub still gets one, so "a" joined by ","
    // gives "a,"; CatNoEmptyStr differs just there.
    if (AMain.isEmpty())
        return ASub;
    return AMain + AWith + ASub;
}

QString TxStringCut::CatNoEmptyStr(const QString& AMain, const QString& ASub, const QString& AWith)
{
    if (AMain.isEmpty())
        return ASub;
    if (ASub.isEmpty())
        return AMain;
    return AMain + AWith + ASub;
}

QString TxStringCut::CatLine(const QString& AMain, const QString& ALine)
{
    if (AMain.isEmpty())
        return ALine;
    if (ALine.isEmpty())
        return AMain;
    return AMain + QStringLiteral("\r\n") + ALine;
}

QString TxStringCut::CatWords(const QString& AWords1, const QString& AWords2)
{
    if (AWords1.isEmpty())
        return AWords2;
    if (AWords2.isEmpty())
        return AWords1;
    // The blank goes in only between two letters: "abc" and "1" become "abc1". Whole code points
    // are tested so that a letter stored as a surrogate pair counts. Ideographs are letters to Qt
    // as well.
    if (xstringcut_detail::IsLetterCodePoint(xstringcut_detail::LastCodePoint(AWords1))
        && xstringcut_detail::IsLetterCodePoint(xstringcut_detail::FirstCodePoint(AWords2)))
        return AWords1 + QLatin1Char(' ') + AWords2;
    return AWords1 + AWords2;
}

QString TxStringCut::GetAbstract_MoreAtFoot(const QString& S, int ACount, const QString& AMoreString)
{
    if (S.size() <= ACount)
        return S;
    // The 3 leaves room for a three-character AMoreString: 10 characters with ACount 8 and "..."
    // give 5 + 3 = 8. A longer AMoreString makes the result exceed ACount.
    return xstringcut_detail::CopyNoHalf(S, 1, qint64(ACount) - 3) + AMoreString;
}

QString TxStringCut::GetAbstract_MoreAtCenter(
    const QString& S, int ALeftCount, int ARightCount, const QString& AMoreString)
{
    if (S.size() < qint64(ALeftCount) + ARightCount)
        return S;
    // AMoreString is paid for out of the left share: 10 characters with 5 left and 3 right give 2
    // + 3 + 3 = 8 when it is "...". Text of exactly the summed length is shortened too, since the
    // test above is strict.
    return xstringcut_detail::CopyNoHalf(S, 1, qint64(ALeftCount) - 3) + AMoreString
        + CopyRight(S, ARightCount);
}

QString TxStringCut::LeftString___(const QString& S, int LeftIndex, bool AddDot, bool FillSapce)
{
    // Fits S to a width: at 6, "abcdefgh" becomes "abc..." and "ab" gets four blanks behind it.
    if (S.size() > LeftIndex)
        return xstringcut_detail::CopyAt(S, 1, qint64(LeftIndex) - 3) + QStringLiteral("...");
    return S.leftJustified(LeftIndex, QLatin1Char(' '));
}

QString TxStringCut::StringOfString(const QString& ASubString, int ACount)
{
    if (ACount <= 0)
        return QString();
    return ASubString.repeated(ACount);
}

QString TxStringCut::GetNullString(int ALength)
{
    if (ALength <= 0)
        return QString();
    // QString stores its length apart from its content, so a text of NUL characters has size
    // ALength and is not empty.
    return QString(ALength, QChar(u'\0'));
}

QString TxStringCut::GetSpaceString(int ALength)
{
    if (ALength <= 0)
        return QString();
    return QString(ALength, QLatin1Char(' '));
}

QString TxStringCut::SpaceString(int ALength)
{
    return GetSpaceString(ALength);
}

QString TxStringCut::StringToReadable(const QString& S, int AUnitLength, QChar ADelimiterChar)
{
    // A unit of zero or less would keep i from advancing in the loop below.
    if (AUnitLength <= 0)
        return S;
    QString r;
    r.reserve(S.size() + S.size() / AUnitLength);
    for (qsizetype i = 0; i < S.size(); i += AUnitLength) {
        if (i > 0)
            r += ADelimiterChar;
        // mid() stops at the end of the text, so the last group may be shorter: "1234567" by 3
        // with '-' gives "123-456-7".
        r += QStringView(S).mid(i, AUnitLength);
    }
    return r;
}

QString TxStringCut::BreakWordByUnderline(const QString& S)
{
    QString r;
    r.reserve(S.size() + S.size() / 4);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t u = S.at(i).unicode();
        if (i > 0 && u >= u'A' && u <= u'Z') {
            const char16_t before = S.at(i - 1).unicode();
            // Only the step from a lower to an upper case letter counts: "userName" becomes
            // "user_Name", and "userID" becomes "user_ID" because D follows another capital.
            if (before >= u'a' && before <= u'z')
                r += QLatin1Char('_');
        }
        r += S.at(i);
    }
    return r;
}

QString TxStringCut::ReverseString(const QString& AText)
{
    // A surrogate pair keeps its order so the result stays valid text.
    QString r = AText;
    std::reverse(r.begin(), r.end());
    // std::reverse leaves each pair with its low half first. Such neighbours are swapped back, and
    // the extra ++i steps over the restored pair so that its second half is not paired again.
    for (qsizetype i = 0; i + 1 < r.size(); ++i) {
        if (r.at(i).isLowSurrogate() && r.at(i + 1).isHighSurrogate()) {
            std::swap(r[i], r[i + 1]);
            ++i;
        }
    }
    return r;
}

QString TxStringCut::SwapChar(const QString& S, int I, int J)
{
    // Both positions below the length: the last character stays in place.
    if (I < 1 || J < 1 || I >= S.size() || J >= S.size())
        return S;
    QString r = S;
    std::swap(r[I - 1], r[J - 1]);
    return r;
}

QString TxStringCut::UpperFirstChar(const QString& S)
{
    if (S.isEmpty())
        return S;
    // Writing through r[0] detaches the copy, so the caller's text is not touched. The index needs
    // a character to exist, hence the check above.
    QString r = S;
    r[0] = prim::UpperAscii(r.at(0));
    return r;
}

QString TxStringCut::LowerFirstChar(const QString& S)
{
    if (S.isEmpty())
        return S;
    QString r = S;
    r[0] = prim::LowerAscii(r.at(0));
    return r;
}

QString TxStringCut::UpperFirstChar_LowerOthers(const QString& S)
{
    // Lowering has to come first, or it would undo the capital.
    return UpperFirstChar(prim::LowerAscii(S));
}

QChar TxStringCut::ToUpperChar(QChar ch)
{
    return prim::UpperAscii(ch);
}

QChar TxStringCut::ToLowerChar(QChar ch)
{
    return prim::LowerAscii(ch);
}
