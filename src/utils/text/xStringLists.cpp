/*
 * Splits texts into string lists and filters, extends or compares such lists in place. The two
 * splitters clear their target list before filling it. Searches that ignore case run on a folded
 * copy and cut from the original text, which relies on folding leaving every position unchanged.
 * Removals by index work from the end, since a deletion shifts the lines after it.
 * DeleteRepeatStringByDelimit joins both halves: it splits, drops repeats and puts the text
 * together again.
 */
#include "utils/text/xStringLists.h"

#include "utils/text/TextPrimitives.h"

#include <QSet>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace xstringlists_detail {

bool StartsAt(const QString& s, qsizetype pos, const QString& sub)
{
    return pos + sub.size() <= s.size() && QStringView(s).mid(pos, sub.size()) == sub;
}

// Deletes the marked lines, last first so the indexes stay valid.
void DeleteMarked(TStrings& list, const std::vector<bool>& marked)
{
    for (int i = static_cast<int>(marked.size()) - 1; i >= 0; --i) {
        if (marked[static_cast<size_t>(i)])
            list.Delete(i);
    }
}

} // namespace xstringlists_detail

// Pieces between two delimiters are kept even when empty, while the first and last need their flag
// and some text. With both flags and ",", the text ",a,,b," gives "a", "" and "b".
int TxStringLists::DelimitToStringList(const QString& S, TStrings& ssList, const QString& ADelimiter,
    bool IsAddBeforeFirstDelimiter, bool IsAddAfterLastDelimiter)
{
    ssList.Clear();
    if (ADelimiter.isEmpty())
        return 0;
    const QString folded = prim::LowerAscii(S);
    const QString delimiter = prim::LowerAscii(ADelimiter);
    qsizetype p = folded.indexOf(delimiter);
    // The result is 0 here even when S was added as the single item, so a caller that needs the
    // number of items must ask the list.
    if (p < 0) {
        if (IsAddBeforeFirstDelimiter && IsAddAfterLastDelimiter)
            ssList.Add(S);
        return 0;
    }
    qsizetype start = 0;
    while (p >= 0) {
        const QString item = S.mid(start, p - start);
        // start is 0 for the first piece alone, because the delimiter is not empty and moves it
        // forward.
        if (start != 0 || (IsAddBeforeFirstDelimiter && !item.isEmpty()))
            ssList.Add(item);
        start = p + delimiter.size();
        p = folded.indexOf(delimiter, start);
    }
    const QString rest = S.mid(start);
    if (IsAddAfterLastDelimiter && !rest.isEmpty())
        ssList.Add(rest);
    return ssList.Count();
}

void TxStringLists::BetweenStringList(const QString& S, TStrings& ss, const QString& AHeader,
    const QString& AFooter, bool ACaseSensitive, bool AReturnHeader, bool AReturnFooter)
{
    using xstringlists_detail::StartsAt;
    ss.Clear();
    const QString text = ACaseSensitive ? S : prim::LowerAscii(S);
    const QString header = ACaseSensitive ? AHeader : prim::LowerAscii(AHeader);
    const QString footer = ACaseSensitive ? AFooter : prim::LowerAscii(AFooter);
    qsizetype start = -1; // no open item
    for (qsizetype p = 0; p < text.size(); ++p) {
        // A new header while an item is open restarts it, so the text begins after the nearest
        // one: with "<" and ">", "<<a>" gives "a".
        if (StartsAt(text, p, header))
            start = p + header.size();
        if (start >= 0 && StartsAt(text, p, footer)) {
            // A footer can match before the header has ended; mid with a length of -1 would then
            // return the whole rest of S, hence the test.
            QString item = p > start ? S.mid(start, p - start) : QString();
            if (AReturnHeader)
                item.prepend(AHeader);
            if (AReturnFooter)
                item.append(AFooter);
            ss.Add(item);
            start = -1;
        }
    }
}

void TxStringLists::TrimStrings(TStrings& AStrings)
{
    // Lines are replaced by index below, so this scope object has to live until the loop has
    // finished.
    TStringsUnsortedScope unsorted(AStrings);
    for (int i = 0; i < AStrings.Count(); ++i)
        AStrings.SetStrings(i, prim::Trim(AStrings.Strings(i)));
}

bool TxStringLists::AddStringNoRepeat(TStrings& AStrings, const QString& S)
{
    if (S.isEmpty() || AStrings.IndexOf(S) >= 0)
        return false;
    AStrings.Add(S);
    return true;
}

// Unlike AddStringNoRepeat, accepts an empty string once and tells the caller the index, or -1
// when nothing was added.
int TxStringLists::AddStringNoDuplicate(TStrings& ssList, const QString& S)
{
    if (ssList.IndexOf(S) >= 0)
        return -1;
    return ssList.Add(S);
}

int TxStringLists::AddStringNoDuplicate_IgnoreMidSpace(TStrings& ssList, const QString& S)
{
    if (IndexOfStrings_IgnoreMidSpace(ssList, S) >= 0)
        return -1;
    return ssList.Add(S);
}

int TxStringLists::IndexOfStrings_IgnoreMidSpace(const TStrings& ss, const QString& S)
{
    for (int i = 0; i < ss.Count(); ++i) {
        if (SameTextIgnoreMidSpace(ss.Strings(i), S))
            return i;
    }
    return -1;
}

// Lines of spaces count as text here and stay; run TrimStrings first to remove them too.
void TxStringLists::DeleteNullStrings(TStrings& AStrings)
{
    for (int i = AStrings.Count() - 1; i >= 0; --i) {
        if (AStrings.Strings(i).isEmpty())
            AStrings.Delete(i);
    }
}

void TxStringLists::DeleteStrings(TStrings& AStrings, const QString& sBad)
{
    for (int i = AStrings.Count() - 1; i >= 0; --i) {
        if (SameTextTrim(AStrings.Strings(i), sBad))
            AStrings.Delete(i);
    }
}

// Keeps the first of several equal lines with its own spelling, ignoring ASCII case: "A", "b", "a"
// leaves "A", "b". Lines are marked first and deleted afterwards, so the indexes hold during the
// scan.
void TxStringLists::DeleteRepeatStrings(TStrings& AStrings)
{
    const int n = AStrings.Count();
    std::vector<bool> repeated(static_cast<size_t>(n), false);
    QSet<QString> seen;
    seen.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString key = prim::LowerAscii(AStrings.Strings(i));
        if (seen.contains(key))
            repeated[static_cast<size_t>(i)] = true;
        else
            seen.insert(key);
    }
    xstringlists_detail::DeleteMarked(AStrings, repeated);
}

void TxStringLists::DeleteRepeatStringsInOther(TStrings& AMainStrings, const TStrings& AOtherStrings)
{
    // A snapshot: the two may be the same list.
    const QStringList others = AOtherStrings.ToStringList();
    // Each line of the other list removes at most one match: "a", "a", "b" without "a" leaves "a",
    // "b".
    for (const QString& s : others) {
        const int i = AMainStrings.IndexOf(s);
        if (i >= 0)
            AMainStrings.Delete(i);
    }
}

// Compares without regard to order, but counts repeats, by using up ssList2: each match is deleted
// from it. Equal lists leave it empty and a mismatch may leave it partly emptied, so pass a copy
// if its lines are still needed.
bool TxStringLists::IsSameStrings(const TStrings& ssList1, TStrings& ssList2)
{
    if (ssList1.Count() != ssList2.Count())
        return false;
    const QStringList lines = ssList1.ToStringList(); // the two may be the same list
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        const int i = ssList2.IndexOf(lines.at(k));
        if (i < 0)
            return false;
        ssList2.Delete(i);
    }
    return ssList2.Count() == 0;
}

std::unique_ptr<TStringList> TxStringLists::BreakStringByWidth(const QString& S, int AWidth)
{
    auto list = std::make_unique<TStringList>();
    // Below 2 a piece could end up empty before a surrogate pair and the cut would never advance.
    const qsizetype width = qMax(AWidth, 2);
    qsizetype pos = 0;
    while (S.size() - pos > width) {
        qsizetype len = width;
        // Moves a surrogate pair that would be split into the next piece, making this one a unit
        // shorter. Width counts UTF-16 units.
        if (S.at(pos + len - 1).isHighSurrogate())
            --len;
        list->Add(S.mid(pos, len));
        pos += len;
    }
    if (pos < S.size())
        list->Add(S.mid(pos));
    return list;
}

QString TxStringLists::DeleteRepeatStringByDelimit(const QString& S, const QString& ADelimitStr)
{
    TStringList items;
    // Both flags are set so that the outer pieces, or a text without any delimiter, are kept. The
    // return value is no use for the loop, being 0 in that last case.
    DelimitToStringList(S, items, ADelimitStr, true, true);
    QStringList kept;
    QSet<QString> seen;
    for (int i = 0; i < items.Count(); ++i) {
        const QString item = prim::Trim(items.Strings(i));
        if (item.isEmpty())
            continue;
        // Compared after trimming and folding, but stored as first written: "a; B;b;;a" with ";"
        // gives "a;B".
        const QString key = prim::LowerAscii(item);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(item);
    }
    return kept.join(ADelimitStr);
}
