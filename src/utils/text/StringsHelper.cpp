/*
 * Free functions that fill, search, edit, convert and join string lists; the first namespace takes
 * any TStrings, the second works on TStringList and leans on the first. They hold no state of
 * their own: a result depends on the list passed in, including its LineBreak, separator, sorting
 * and case settings. Text usually enters by being split in a temporary list, so the target keeps
 * its own LineBreak, and then goes through trimming and removal of empty lines. Lookups rely on
 * the list's tolerance of bad indexes, where -1 or a missing line reads as empty text.
 */
#include "utils/text/StringsHelper.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include "utils/text/xStr.h"

#include <QDir>
#include <QFileInfo>

namespace stringshelper_detail {

const QString CrLf = QStringLiteral("\r\n");

// Fills the list from S split at ",", after the given characters became commas.
void SetTextByCommaLike(TStringList& list, QString S, const QString& commaLike)
{
    // S was taken by value, so replacing characters here leaves the caller's text alone. With "/\"
    // as commaLike, "a/b, ,c" becomes "a,b, ,c" and ends as the lines a, b and c.
    for (QChar& c : S) {
        if (commaLike.contains(c))
            c = QLatin1Char(',');
    }
    TStringsHelper::SetTextStr_ByLineBreak(list, S, QStringLiteral(","));
    // Trimming has to come before the deletion: a piece made only of blanks becomes empty here and
    // is then dropped with the other empty ones.
    TStringListHelper::TrimLines(list);
    TStringsHelper::DeleteEmptyLines(list);
}

} // namespace stringshelper_detail

// --------------------------------------------------------- TStringsHelper

namespace TStringsHelper {

void AddString(TStrings& list, const QString& S)
{
    list.Add(S);
}

bool AddNoRepeat(TStrings& list, const QString& S)
{
    return TxString::AddStringNoRepeat(list, S);
}

bool AddStringsNoRepeat(TStrings& list, const TStrings& AStrings)
{
    // The lines are copied first, so the loop does not read AStrings while list grows, even when
    // both are the same list.
    const QStringList lines = AStrings.ToStringList();
    for (const QString& s : lines)
        AddNoRepeat(list, s);
    return true;
}

void AddText(TStrings& list, const QString& S)
{
    AddTextLines(list, S, QString());
}

void AddTextLines(TStrings& list, const QString& S, const QString& ALineBreak)
{
    // Splitting in a temporary list keeps the LineBreak of the target unchanged. Without an
    // ALineBreak, CR LF is set, which also splits at a lone CR or LF. The lines arrive without
    // objects.
    TStringList tmp;
    tmp.SetLineBreak(ALineBreak.isEmpty() ? stringshelper_detail::CrLf : ALineBreak);
    tmp.SetText(S);
    list.AddStrings(tmp.ToStringList());
}

void AddTextLinesNoRepeat(TStrings& list, const QString& S, const QString& ALineBreak)
{
    TStringList tmp;
    AddTextLines(tmp, S, ALineBreak);
    AddStringsNoRepeat(list, tmp);
}

// Replaces the lines by the pieces of S and, unlike SetText alone, keeps the empty piece after a
// final break: "a,b," split at "," gives a, b and an empty line. Callers that don't want such
// pieces delete them afterwards.
void SetTextStr_ByLineBreak(TStrings& list, const QString& S, const QString& ALineBreak)
{
    list.Clear();
    TStringList tmp;
    tmp.SetLineBreak(ALineBreak);
    tmp.SetText(S);
    list.AddStrings(tmp.ToStringList());
    // The first test is needed because every text ends with an empty string; without it an empty
    // ALineBreak would add a line here.
    if (!ALineBreak.isEmpty() && S.endsWith(ALineBreak))
        list.Add(QString());
}

void DeleteEmptyLines(TStrings& list)
{
    TxString::DeleteNullStrings(list);
}

void DeleteLastEmptyLines(TStrings& list)
{
    // Stops at the first line from the end that holds text; a line of blanks counts as text, and
    // empty lines further up stay.
    while (list.Count() > 0 && list.Strings(list.Count() - 1).isEmpty())
        list.Delete(list.Count() - 1);
}

void DeleteRepeatLines(TStrings& list)
{
    // Deleting in place rather than through the text: that would split lines
    // holding line breaks, misread a list with another LineBreak and drop
    // the objects of the lines that stay.
    TxString::DeleteRepeatStrings(list);
}

QString GetLine_Safely(const TStrings& list, int N)
{
    return list.Strings(N);
}

// Counts from the end, N = 0 being the last line: with 5 lines, N = 1 gives index 3. An N outside
// the list gives an empty text.
QString GetLine_FromLast(const TStrings& list, int N)
{
    // Computed in 64 bits because a very negative N would overflow an int before the range check.
    const qint64 index = qint64(list.Count()) - N - 1;
    return (index >= 0 && index < list.Count()) ? list.Strings(static_cast<int>(index)) : QString();
}

QString GetLastLine(const TStrings& list)
{
    return GetLine_FromLast(list, 0);
}

// Does nothing on an empty list. In a sorted list the new text goes to its sorted place, so it may
// no longer be the last line.
void SetLastLine(TStrings& list, const QString& S)
{
    if (list.Count() > 0)
        list.SetStrings(list.Count() - 1, S);
}

void AppendToLastLine_FillBySpace(TStrings& list, int AWidth, const QString& S)
{
    if (list.Count() == 0)
        return;
    SetLastLine(list, TxString::StrFillBySpace_Right(GetLastLine(list), AWidth) + S);
}

TObject* GetObjectByIndex(const TStrings& list, int Index)
{
    return list.Objects(Index);
}

int IndexOf_ByFindString(const TStrings& list, const QString& S)
{
    if (S.isEmpty())
        return -1;
    for (int i = 0; i < list.Count(); ++i) {
        // Here the line is the first argument and S the second, the reverse of
        // DeleteLines_ByFindString: the line is looked for inside S. Empty lines are passed over
        // so that they can't count as a match.
        const QString line = list.Strings(i);
        if (!line.isEmpty() && TxString::FindString(line, S, false))
            return i;
    }
    return -1;
}

bool IsExist(const TStrings& list, const QString& S)
{
    return list.IndexOf(S) >= 0;
}

// Swaps pairs from both ends towards the middle; with 5 lines, index 2 stays put. A sorted
// TStringList ignores Exchange and so keeps its order.
void Reverse(TStrings& list)
{
    const int n = list.Count();
    for (int i = 0; i < n / 2; ++i)
        list.Exchange(i, n - 1 - i);
}

void SortByAnsiCompareStr(TStrings& list)
{
    // Case counts here whatever the list's own CaseSensitive says. Only identical texts compare as
    // 0, and those keep their relative order. A sorted TStringList ignores the call.
    list.SortLines(
        [](const QString& a, const QString& b) { return TStrings::LocaleCompare(a, b, Qt::CaseSensitive); });
}

QString ToString_WithSeparator(const TStrings& list, const QString& ASeparator)
{
    QString r;
    for (int i = 0; i < list.Count(); ++i) {
        // The test is on the text so far, not on the index, so empty lines at the start leave no
        // separator: an empty line, a and b give "a,b", while a, an empty line and b give "a,,b".
        if (r.isEmpty())
            r = list.Strings(i);
        else
            r += ASeparator + list.Strings(i);
    }
    return r;
}

QString ToString_WithBr(const TStrings& list)
{
    return ToString_WithSeparator(list, QStringLiteral("<br />"));
}

bool TryLoadFromFile(TStrings& list, const QString& AFileName)
{
    // The separators are converted before the check because QFileInfo treats "\" as an ordinary
    // character on systems other than Windows.
    const QString path = QString(AFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // No encoding is named, so a byte-order mark decides and a file without one is read as GBK.
    // When false is returned, here or above, the list still has its old lines.
    return list.LoadFromFile(path);
}

} // namespace TStringsHelper

// ------------------------------------------------------ TStringListHelper

namespace TStringListHelper {

bool AddNoRepeat(TStringList& list, const QString& S)
{
    return TStringsHelper::AddNoRepeat(list, S);
}

void AddInteger(TStringList& list, int N)
{
    list.Add(QString::number(N));
}

void TrimLines(TStringList& list)
{
    // In a sorted list SetStrings moves the line it changes, so a walk by index could skip lines
    // or meet one twice. The scope suspends sorting until the loop is done and then sorts again.
    TStringsUnsortedScope unsorted(list);
    for (int i = 0; i < list.Count(); ++i) {
        QString line = list.Strings(i);
        line.remove(QLatin1Char('?'));
        list.SetStrings(i, prim::Trim(line));
    }
}

// Splits at commas only, without the quoting or blank separation of SetCommaText, and neither
// trims nor drops pieces: "a,,b," gives a, an empty line, b and an empty line in an unsorted list.
void SetCommaTextStr(TStringList& list, const QString& S, bool AReplaceFullWidthComma)
{
    list.Clear();
    QString text = S;
    if (AReplaceFullWidthComma)
        text.replace(QChar(0xFF0C), QLatin1Char(','));
    TStringsHelper::SetTextStr_ByLineBreak(list, text, QStringLiteral(","));
}

void SetTextStr_BySlashOrComma(TStringList& list, const QString& S)
{
    stringshelper_detail::SetTextByCommaLike(list, S, QStringLiteral("/\\"));
}

void SetTextStr_ByBarSlashOrComma(TStringList& list, const QString& S)
{
    stringshelper_detail::SetTextByCommaLike(list, S, QStringLiteral("|/\\"));
}

void SetTextStr_ByBarOrComma(TStringList& list, const QString& S)
{
    stringshelper_detail::SetTextByCommaLike(list, S, QStringLiteral("|"));
}

void SetTextStr_BetweenStrings(
    TStringList& list, const QString& S, const QString& AHeader, const QString& AFooter)
{
    list.Clear();
    TxString::BetweenStringList(S, list, AHeader, AFooter, false, false, false);
}

void SetTextStr_BetweenBrackets(TStringList& list, const QString& S)
{
    SetTextStr_BetweenStrings(list, S, QStringLiteral("["), QStringLiteral("]"));
}

QString GetTextBetweenLines(const TStringList& list, const QString& A, const QString& B)
{
    if (A.isEmpty() || B.isEmpty())
        return QString();
    int first = -1;
    for (int i = 0; i < list.Count() && first < 0; ++i) {
        if (TxString::FindString(A, list.Strings(i), false))
            first = i;
    }
    if (first < 0)
        return QString();
    int last = -1;
    // The search for B begins below the line that matched A, so one line holding both texts can't
    // serve as both ends.
    for (int i = first + 1; i < list.Count() && last < 0; ++i) {
        if (TxString::FindString(B, list.Strings(i), false))
            last = i;
    }
    if (last < 0)
        return QString();
    QString r;
    for (int i = first + 1; i <= last - 2; ++i)
        r += list.Strings(i) + stringshelper_detail::CrLf;
    return r;
}

// Gathers the lines starting with APrefix at the top in their original order; the others may
// change order. With prefix "a", the lines b1, a1, b2, a2 become a1, b1, b2, a2 and then a1, a2,
// b2, b1. A sorted list ignores Exchange and stays as it is.
void MoveToTop_ByMatchLeft(TStringList& list, const QString& APrefix)
{
    // Each line without the prefix changes place with the next later line
    // that has it; nothing before that later line has the prefix, so the
    // search goes on from there.
    const int n = list.Count();
    int next = 0;
    for (int i = 0; i < n; ++i) {
        if (TxString::MatchLeft(list.Strings(i), APrefix))
            continue;
        // Keeps next behind i: once the top lines already match, next would otherwise lag and
        // could pick a line above i.
        next = qMax(next, i + 1);
        while (next < n && !TxString::MatchLeft(list.Strings(next), APrefix))
            ++next;
        if (next >= n)
            break;
        list.Exchange(i, next);
    }
}

void DeleteEmptyValues(TStringList& list)
{
    // Runs from the end so that a deletion shifts only lines already visited. A line without
    // separator also reads as an empty value and is deleted: a=1, b= and c leave just a=1.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.ValueFromIndex(i).isEmpty())
            list.Delete(i);
    }
}

void DeleteRepeatLines(TStringList& list)
{
    TxString::DeleteRepeatStrings(list);
}

void DeleteAfter_EveryLine(TStringList& list, const QString& AText, bool ADeletePartSelf)
{
    if (AText.isEmpty())
        return;
    TStringsUnsortedScope unsorted(list);
    for (int i = 0; i < list.Count(); ++i) {
        list.SetStrings(i, TxString::DeleteAfter(list.Strings(i), AText, ADeletePartSelf));
    }
}

void DeleteLines_ByFindString(TStringList& list, const QString& AText)
{
    if (AText.isEmpty())
        return;
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (TxString::FindString(AText, list.Strings(i), false))
            list.Delete(i);
    }
}

void DeleteLines_ByFindStrings3(TStringList& list, const QString& A, const QString& B, const QString& C)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        const QString line = list.Strings(i);
        if (TxString::FindString(A, line, false) && TxString::FindString(B, line, false)
            && TxString::FindString(C, line, false))
            list.Delete(i);
    }
}

void DeleteAllOf(TStringList& list, const QString& S)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        // Equality is the list's own, so CaseSensitive decides whether "A" also removes "a".
        if (list.EqualStrings(list.Strings(i), S))
            list.Delete(i);
    }
}

int IndexOf_ByMatchLeft(const TStringList& list, const QString& APrefix)
{
    if (APrefix.isEmpty())
        return -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (TxString::MatchLeft(list.Strings(i), APrefix))
            return i;
    }
    return -1;
}

QString GetLine_ByMatchLeft(const TStringList& list, const QString& APrefix)
{
    // When nothing matches, the index is -1 and Strings turns it into an empty text.
    return list.Strings(IndexOf_ByMatchLeft(list, APrefix));
}

QString GetAfterString_ByMatchLeft(const TStringList& list, const QString& APrefix)
{
    if (APrefix.isEmpty())
        return QString();
    for (int i = 0; i < list.Count(); ++i) {
        // The line is trimmed before the test, so an indented line matches here although
        // IndexOf_ByMatchLeft would pass it over. The first match ends the search, even if nothing
        // follows the prefix.
        const QString line = prim::Trim(list.Strings(i));
        if (TxString::MatchLeft(line, APrefix))
            return TxString::AfterString(line, APrefix);
    }
    return QString();
}

QString GetTrimAfterString_ByMatchLeft(const TStringList& list, const QString& APrefix)
{
    return prim::Trim(GetAfterString_ByMatchLeft(list, APrefix));
}

bool IsExistName(const TStringList& list, const QString& AName)
{
    return list.IndexOfName(AName) >= 0;
}

QString GetValue(const TStringList& list, const QString& AName)
{
    return list.Values(AName);
}

QString GetValueDef(const TStringList& list, const QString& AName, const QString& ADefault)
{
    const int i = list.IndexOfName(AName);
    // ADefault stands in only for an absent name; a line "name=" gives its empty value.
    return i < 0 ? ADefault : list.ValueFromIndex(i);
}

int GetValueAsInteger(const TStringList& list, const QString& AName)
{
    return prim::StrToIntDef(prim::Trim(list.Values(AName)), 0);
}

int GetValueAsIntegerDef(const TStringList& list, const QString& AName, int ADefault)
{
    const int i = list.IndexOfName(AName);
    // ADefault covers both an absent name and a value that can't be read as an integer.
    return i < 0 ? ADefault : prim::StrToIntDef(list.ValueFromIndex(i), ADefault);
}

double GetValueAsFloat(const TStringList& list, const QString& AName)
{
    return TxString::StrToFloatDef(prim::Trim(list.Values(AName)), 0);
}

double GetValueAsFloatDef(const TStringList& list, const QString& AName, double ADefault)
{
    const int i = list.IndexOfName(AName);
    return i < 0 ? ADefault : TxString::StrToFloatDef(list.ValueFromIndex(i), ADefault);
}

bool GetValueAsBoolean(const TStringList& list, const QString& AName)
{
    return TxString::StrToBoolean(prim::Trim(list.Values(AName)), false);
}

// Accepts exactly "1" and "0", untrimmed; other values, "true" among them, give ADefault just as
// an absent name does.
bool GetValueAsBooleanDef(const TStringList& list, const QString& AName, bool ADefault)
{
    const int i = list.IndexOfName(AName);
    if (i < 0)
        return ADefault;
    const QString value = list.ValueFromIndex(i);
    if (value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("0"))
        return false;
    return ADefault;
}

int GetLineAsInteger(const TStringList& list, int N)
{
    return prim::StrToIntDef(prim::Trim(list.Strings(N)), 0);
}

double GetLineAsFloat(const TStringList& list, int N)
{
    return TxString::StrToFloatDef(prim::Trim(list.Strings(N)), 0);
}

bool GetLineAsBoolean(const TStringList& list, int N)
{
    const QString line = prim::Trim(list.Strings(N));
    for (const char* t : {"T", "True", "1"}) {
        if (prim::SameTextAscii(line, QLatin1String(t)))
            return true;
    }
    for (const char* t : {"F", "False", "0"}) {
        if (prim::SameTextAscii(line, QLatin1String(t)))
            return false;
    }
    // Otherwise the run-time library's reading: a number is true unless zero.
    return TxString::IsValidFloatNumber(line) && TxString::StrToFloatDef(line, 0) != 0;
}

void SetValueAsInteger(TStringList& list, const QString& AName, int AValue)
{
    list.SetValues(AName, QString::number(AValue));
}

void SetValueAsBoolean(TStringList& list, const QString& AName, bool AValue)
{
    list.SetValues(AName, TxString::BooleanToStr(AValue));
}

void SetNamePropValue(TStringList& list, const QString& AName, const QString& AProp, const QString& AValue)
{
    // Name and property form one key, so "box", "w" and "5" are stored as box@w=5 with the default
    // separator. An empty AValue deletes that line.
    list.SetValues(AName + QLatin1Char('@') + AProp, AValue);
}

void SetNamePropValueAsInteger(TStringList& list, const QString& AName, const QString& AProp, int AValue)
{
    SetNamePropValue(list, AName, AProp, QString::number(AValue));
}

void SetNamePropValueAsBoolean(TStringList& list, const QString& AName, const QString& AProp, bool AValue)
{
    SetNamePropValue(list, AName, AProp, TxString::BooleanToStr(AValue));
}

void ReplaceValues(TStringList& list, const QString& AOldValue, const QString& ANewValue)
{
    if (AOldValue == ANewValue)
        return;
    // From the last line, so an empty new value (which deletes) skips nothing.
    TStringsUnsortedScope unsorted(list);
    for (int i = list.Count() - 1; i >= 0; --i) {
        // The old value matches without regard to ASCII case. A line without separator has an
        // empty value, so an empty AOldValue matches both "a" and "a=", and with the new value x
        // each becomes "a=x".
        if (prim::SameTextAscii(list.ValueFromIndex(i), AOldValue))
            list.SetValueFromIndex(i, ANewValue);
    }
}

void SetLine_Safely(TStringList& list, int N, const QString& S)
{
    list.SetStrings(N, S);
}

void SetLineBreak_4Sharps(TStringList& list)
{
    // Changes only how later Text and SetText calls join and split; the present lines stay as they
    // are. The lines a and b then read as a, ####, b, #### on separate rows.
    list.SetLineBreak(QStringLiteral("\r\n####\r\n"));
}

QString GetTextStr_NoLastLineBreak(const TStringList& list)
{
    QString text = list.Text();
    // Removes one CR LF at most, and nothing when the list's LineBreak ends differently. After
    // SetLineBreak_4Sharps the closing #### therefore remains.
    if (text.endsWith(stringshelper_detail::CrLf))
        text.chop(2);
    return text;
}

QString ToString_WithBrBr(const TStringList& list)
{
    return TStringsHelper::ToString_WithSeparator(list, QStringLiteral("<br /><br />"));
}

// Joins the lines into at most 500 characters, ending in "..." when something was left out. The
// caller's list itself is trimmed and loses its empty lines.
QString ToString_WithSeparator_Max500(TStringList& list, const QString& ASeparator)
{
    constexpr qsizetype MaxLength = 500;
    TrimLines(list);
    TStringsHelper::DeleteEmptyLines(list);
    QString r;
    for (int i = 0; i < list.Count(); ++i) {
        const QString line = list.Strings(i);
        // Checked before joining, so lines are taken whole or not at all: 490 characters, a
        // separator of 2 and a line of 10 make 502, and the result is the 490 plus dots. A first
        // line that is too long leaves only the dots.
        if (r.size() + ASeparator.size() + line.size() > MaxLength) {
            r += QStringLiteral("...");
            break;
        }
        r = TxString::CatNoEmptyStr(r, line, ASeparator);
    }
    // The dots themselves can pass the limit: 499 characters plus 3 make 502, so the text is cut
    // to 497 and the dots are added again, giving 500.
    if (r.size() > MaxLength) {
        // Never half a character (a surrogate pair) before the dots.
        qsizetype keep = MaxLength - 3;
        if (r.at(keep - 1).isHighSurrogate())
            --keep;
        r = r.left(keep) + QStringLiteral("...");
    }
    return r;
}

bool LoadFromRes(TStringList& list, const QString& AResName, const QString& AResType)
{
    if (AResName.isEmpty() || AResType.isEmpty())
        return false;
    const QString path = prim::ResourcePath(AResName, AResType);
    return !path.isEmpty() && list.LoadFromFile(path);
}

[[nodiscard]] bool SaveToFile_UTF8(TStringList& list, const QString& AFileName)
{
    const bool writeBom = list.WriteBOM();
    // The mark is forced on because loading without a named encoding would read an unmarked file
    // as GBK. The caller's setting is put back after the save, whether it succeeded or not.
    list.SetWriteBOM(true);
    const bool ok = list.SaveToFile(AFileName, TTextEncoding::Utf8);
    list.SetWriteBOM(writeBom);
    return ok;
}

} // namespace TStringListHelper
