#pragma once
// TxCompareASC: the ascending comparisons that list sorts delegate to.
// A result is negative (first sorts before second), 0 or positive; the
// -1/0/1 operations give exactly those values, the ones that pass on the
// locale's collation may give any negative or positive value.
//
// Locale comparisons use NameCollator: Simplified Chinese collation, so
// Chinese text sorts in pinyin order whatever locale the system runs in;
// "ignoring case" in ordinal comparisons folds only the ASCII letters.

#include "utils/text/DateTimeValue.h"

#include <QCollator>
#include <QString>
#include <QtGlobal>

class TIntegerList;
class TObject;
class TStrings;

class TxCompareASC {
public:
    TxCompareASC() = delete;

    // -1/0/1. A float that is not a number sorts before every number and
    // equal to another one, so sorts by these stay well-ordered.
    static int CompareNumber(int V1, int V2);
    static int CompareNumber(unsigned V1, unsigned V2);
    static int CompareNumber(qint64 V1, qint64 V2);
    static int CompareNumber(double V1, double V2);
    static int CompareDateTime(TDateTime dt1, TDateTime dt2);
    // false sorts first.
    static int CompareBoolean(bool B1, bool B2);

    // Only nil against assigned is ordered; two assigned objects compare 0.
    static int CompareObject_IsNil_NilToTop(const TObject* AObject1, const TObject* AObject2);
    static int CompareObject_IsNil(const TObject* AObject1, const TObject* AObject2);
    static int CompareObject_IsNil_NilToBottom(const TObject* AObject1, const TObject* AObject2);
    static int ComparePointer_NilToTop(const void* A, const void* B);
    static int ComparePointer_NilToBottom(const void* A, const void* B);

    // The collation of every locale comparison and name sort: Simplified
    // Chinese (pinyin order). One per thread and case rule.
    static const QCollator& NameCollator(Qt::CaseSensitivity ACase);

    // Locale collation, case-sensitive (any sign value).
    static int CompareStr(const QString& S1, const QString& S2);
    // Ordinal by UTF-16 unit with a-z folded to upper case; -1/0/1.
    static int CompareText(const QString& S1, const QString& S2);
    static int CompareStringIngoreCase(const QString& S1, const QString& S2);

    static int LimitTo_101(int N);

    // Entries that start with one of the comma-separated prefixes (ASCII
    // case ignored, empty items skipped; callers pass "其它,其他") sort after
    // all others; otherwise locale order ignoring case.
    static int CompareStr_QitaToBottom(const QString& S1, const QString& S2, const QString& AQiTaTests);

    // Order by position in a list, found with the list's own IndexOf
    // (case-insensitive). Two absent texts compare 0; one absent text goes
    // to the bottom when ANullToBottom, else to the top.
    static int CompareStr_ByStrings(
        const QString& S1, const QString& S2, const TStrings& AStrings, bool ANullToBottom);
    // The same with the list cut from AStringsText at every "," (items not
    // trimmed, empty items kept; an empty text is an empty list).
    static int CompareStr_ByStringsText(
        const QString& S1, const QString& S2, const QString& AStringsText, bool ANullToBottom);
    static int CompareStr_ByPartTextOrder(const QString& S1, const QString& S2, const QString& AStringsText);
    // The two above on the decimal texts of the IDs.
    static int CompareIDs_ByStrings(int ID1, int ID2, const TStrings& AStrings, bool ANullToBottom);
    static int CompareIDs_ByStringsText(int ID1, int ID2, const QString& AStringsText, bool ANullToBottom);

    // Order by position in the comma-separated list of IDs (each ID matched
    // whole, between commas). An absent ID goes to the bottom or the top.
    static int CompareIDs_UsingPos(int ID1, int ID2, const QString& AIDs, bool ANullToBottom);
    // Order by index in the list; an ID of 0 sorts after every other ID.
    static int CompareIDs_ByIntegerList(
        int ID1, int ID2, const TIntegerList& AIntegerList, bool ANullToBottom);

    // Natural order: leading numbers by value, else the first embedded
    // numbers by value when the texts before them are the same, else the
    // locale order ignoring case. "2 boxes" < "10 boxes", "Box 2" < "Box 10".
    static int CompareS_WithNumber1(const QString& S1, const QString& S2);
    // The next pair decides only when the earlier ones give 0.
    static int CompareS_WithNumber2(
        const QString& S1, const QString& S2, const QString& B1, const QString& B2);
    static int CompareS_WithNumber3(const QString& S1, const QString& S2, const QString& B1,
        const QString& B2, const QString& C1, const QString& C2);
    // Natural order by the digits and points where the two texts differ:
    // "A9" < "A10", "A1B2" < "A1B10"; texts without digits in locale order.
    static int CompareS_WithNumberQuickly(const QString& S1, const QString& S2);
};
