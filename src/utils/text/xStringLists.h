#pragma once
// The TxString operations on string lists: splitting a text into a list,
// collecting marked texts, trimming, and keeping lists free of empty and
// repeated lines. "Ignoring case" folds ASCII letters only, except where a
// lookup goes through the list's own IndexOf (locale-aware).

#include "utils/text/StringList.h"
#include "utils/text/xStringConvert.h"

#include <QString>

#include <memory>

class TxStringLists : public TxStringConvert {
public:
    // Clears ssList and fills it with the items of S between the delimiters
    // (found ignoring case). The item before the first delimiter is kept
    // only when IsAddBeforeFirstDelimiter and non-empty; items between two
    // delimiters always, empty ones too; the rest after the last one only
    // when IsAddAfterLastDelimiter and non-empty. Returns the count, and 0
    // when the delimiter does not occur (S is then the only line when both
    // flags are set) or is empty.
    static int DelimitToStringList(const QString& S, TStrings& ssList, const QString& ADelimiter,
        bool IsAddBeforeFirstDelimiter, bool IsAddAfterLastDelimiter);
    // Clears ss and adds every text between AHeader and the next AFooter; a
    // later header restarts the open item; a header without a footer adds
    // nothing. The markers are added back as passed when asked for.
    static void BetweenStringList(const QString& S, TStrings& ss, const QString& AHeader,
        const QString& AFooter, bool ACaseSensitive, bool AReturnHeader, bool AReturnFooter);
    static void TrimStrings(TStrings& AStrings);
    // False for an empty S or one the list already holds (IndexOf).
    static bool AddStringNoRepeat(TStrings& AStrings, const QString& S);
    // The new index, or -1 when IndexOf finds S already (an empty S is added).
    static int AddStringNoDuplicate(TStrings& ssList, const QString& S);
    static int AddStringNoDuplicate_IgnoreMidSpace(TStrings& ssList, const QString& S);
    // The first line equal to S when blanks and U+3000 are removed from
    // both, trimmed and compared ignoring case; -1 when none.
    static int IndexOfStrings_IgnoreMidSpace(const TStrings& ss, const QString& S);
    // Deletes every empty line (a line of blanks stays).
    static void DeleteNullStrings(TStrings& AStrings);
    // Deletes every line equal to sBad when both are trimmed, ignoring case.
    static void DeleteStrings(TStrings& AStrings, const QString& sBad);
    // Deletes every line equal to an earlier one ignoring case.
    static void DeleteRepeatStrings(TStrings& AStrings);
    // For each line of AOtherStrings, deletes the line AMainStrings.IndexOf finds.
    static void DeleteRepeatStringsInOther(TStrings& AMainStrings, const TStrings& AOtherStrings);
    // Whether both hold the same lines in any order (by ssList2.IndexOf).
    // Consumes ssList2: each line matched is deleted from it.
    static bool IsSameStrings(const TStrings& ssList1, TStrings& ssList2);
    // S cut into pieces of AWidth characters (widths below 2 count as 2), a
    // piece one shorter where it would end inside a surrogate pair; the
    // remainder is the last line. An empty S gives an empty list.
    static std::unique_ptr<TStringList> BreakStringByWidth(const QString& S, int AWidth);
    // The items of S, trimmed, without empty and repeated ones (ignoring
    // case, the first kept), joined again with ADelimitStr.
    static QString DeleteRepeatStringByDelimit(const QString& S, const QString& ADelimitStr);
};
