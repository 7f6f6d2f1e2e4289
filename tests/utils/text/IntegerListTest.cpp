#include "utils/text/IntegerList.h"

#include <gtest/gtest.h>

#include <functional>

#include <climits>

TEST(IntegerList, BreakIDsCommaReadsEveryItemWithoutRepeats)
{
    struct Case {
        QString text;
        QList<int> expected;
    };
    const Case cases[] = {
        {u"3,5,3"_qs, {3, 5}},
        {u"3, 5"_qs, {3, 5}}, // leading blank is read over
        {u"3,a,b"_qs, {3, 0}}, // no integer counts as 0, and 0 once
        {u""_qs, {}},
        {u"3,5,"_qs, {3, 5, 0}}, // the empty last item is kept and reads 0
        {u"7 ,8"_qs, {0, 8}}, // a trailing blank makes the item no integer
        {u"3，5"_qs, {0}}, // full-width comma is no separator
        {u"$10,0x1F,-4"_qs, {16, 31, -4}},
        {u"2147483647,2147483648,-2147483648"_qs, {INT_MAX, 0, INT_MIN}},
    };
    for (const Case& c : cases) {
        TIntegerList l;
        l.BreakIDs_Comma(c.text);
        EXPECT_EQ(l.ToList(), c.expected) << c.text.toStdString();
    }
}

TEST(IntegerList, BreakIDsCommaAppendsToWhatTheListHolds)
{
    TIntegerList l {5, 0};
    l.BreakIDs_Comma(u"5,6,x"_qs);
    EXPECT_EQ(l.ToList(), (QList<int> {5, 0, 6}));
}

TEST(IntegerList, CommaTextRoundTrips)
{
    EXPECT_EQ(TIntegerList({3, 5}).ToString_WithComma(), u"3,5"_qs);
    EXPECT_EQ(TIntegerList().ToString_WithComma(), QString());
    const TIntegerList src {-1, 0, INT_MAX, INT_MIN};
    TIntegerList back;
    back.BreakIDs_Comma(src.ToString_WithComma());
    EXPECT_EQ(back, src);
}

TEST(IntegerList, AddNoRepeatGivesIndexOrMinusOne)
{
    TIntegerList l;
    EXPECT_EQ(l.AddNoRepeat(7), 0);
    EXPECT_EQ(l.AddNoRepeat(7), -1);
    EXPECT_EQ(l.AddNoRepeat(0), 1);
    EXPECT_EQ(l.AddNoRepeatNoZero(0), -1);
    EXPECT_EQ(l.AddNoRepeatNoZero(9), 2);
    EXPECT_EQ(l.AddNoRepeatNoZero(9), -1);
    EXPECT_EQ(l.ToList(), (QList<int> {7, 0, 9}));

    TIntegerList z;
    EXPECT_EQ(z.AddNoRepeatNoZero(0), -1);
    EXPECT_EQ(z.Count(), 0);
}

TEST(IntegerList, LookupsFindTheFirstEqualItem)
{
    const TIntegerList l {4, 8, 4};
    EXPECT_EQ(l.MyIndexOf(4), 0);
    EXPECT_EQ(l.MyIndexOf(8), 1);
    EXPECT_EQ(l.MyIndexOf(5), -1);
    EXPECT_EQ(l.IndexOf(8), 1);
    EXPECT_TRUE(l.IsExistInteger(8));
    EXPECT_FALSE(l.IsExistInteger(0));
}

TEST(IntegerList, DeleteRepeatItemsKeepsTheLastOfEqualItems)
{
    struct Case {
        QList<int> before;
        QList<int> after;
    };
    const Case cases[] = {
        {{5, 7, 5}, {7, 5}},
        {{5, 5, 5}, {5}},
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 1, 3, 2}, {1, 3, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TIntegerList l;
        for (int v : c.before)
            l.Add(v);
        l.DeleteRepeatItems();
        EXPECT_EQ(l.ToList(), c.after);
    }
}

TEST(IntegerList, DeleteZeroItemsRemovesEveryZero)
{
    TIntegerList l {0, 1, 0, 0, 2, 0};
    l.DeleteZeroItems();
    EXPECT_EQ(l.ToList(), (QList<int> {1, 2}));
}

TEST(IntegerList, PlainListOperations)
{
    TIntegerList l;
    EXPECT_EQ(l.Add(30), 0);
    EXPECT_EQ(l.Add(10), 1);
    l.Insert(2, 20); // at Count: appends
    l.Insert(0, 10);
    EXPECT_EQ(l.ToList(), (QList<int> {10, 30, 10, 20}));
    EXPECT_EQ(l.Remove(10), 0); // the first occurrence only
    EXPECT_EQ(l.Remove(99), -1);
    EXPECT_EQ(l.ToList(), (QList<int> {30, 10, 20}));
    l.SetItem(1, 15);
    EXPECT_EQ(l[1], 15);
    l.Sort();
    EXPECT_EQ(l.ToList(), (QList<int> {15, 20, 30}));
    EXPECT_EQ(l.First(), 15);
    EXPECT_EQ(l.Last(), 30);
    l.Delete(1);
    EXPECT_EQ(l.ToList(), (QList<int> {15, 30}));
    l.Clear();
    EXPECT_TRUE(l.IsEmpty());
}

// An index outside the list is the caller's error, named with the index;
// the list stays as it was.
TEST(IntegerList, ABadIndexIsTheCallersError)
{
    TIntegerList l {1, 2};
    const TIntegerList empty;
    const std::pair<const char*, std::function<void()>> bad[] = {
        {"Items(-1)", [&] { (void)l.Items(-1); }},
        {"Items(2)", [&] { (void)l.Items(2); }},
        {"[2]", [&] { (void)l[2]; }},
        {"SetItem(5)", [&] { l.SetItem(5, 9); }},
        {"Delete(2)", [&] { l.Delete(2); }},
        {"Delete(-1)", [&] { l.Delete(-1); }},
        {"Insert(3)", [&] { l.Insert(3, 9); }},
        {"Insert(-1)", [&] { l.Insert(-1, 9); }},
        {"First() of none", [&] { (void)empty.First(); }},
        {"Last() of none", [&] { (void)empty.Last(); }},
    };
    for (const auto& [what, call] : bad) {
        try {
            call();
            ADD_FAILURE() << what << " was taken";
        } catch (const EIntegerListError& e) {
            EXPECT_TRUE(e.Message.startsWith(u"整数列表的索引"_qs)) << what << ": " << e.what();
        }
    }
    EXPECT_EQ(l.ToList(), (QList<int> {1, 2}));
    // The ends stay open: Insert at Count() appends.
    l.Insert(2, 3);
    EXPECT_EQ(l.ToList(), (QList<int> {1, 2, 3}));
}
