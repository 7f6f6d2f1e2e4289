/*
 * Checks lists that count equal integers or texts, and a list that finds the position stored for
 * an ID. Adding an existing key raises its count instead of creating a second item. In the ID
 * tests SortByID runs after the last AddOne and before any added ID is looked up.
 */
#include "utils/system/IDWithPositionBinnaryList.h"
#include "utils/system/IntegerWithCountList.h"
#include "utils/system/StringWithCountList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

TEST(CountedLists, IntegersAreCountedInOrderOfFirstOccurrence)
{
    TIntegerWithCountList list;
    for (int k : {5, 3, 5})
        list.AddOne(k);
    // Stops before the items are dereferenced, since Items returns null for an index past the end.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->FKey, 5);
    EXPECT_EQ(list.Items(0)->FCount, 2);
    EXPECT_EQ(list.Items(1)->FKey, 3);
    EXPECT_EQ(list.Items(1)->FCount, 1);
    EXPECT_EQ(list.Find_ByKey(3), list.Items(1));
    EXPECT_EQ(list.Find_ByKey(7), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);
}

TEST(CountedLists, TextsFoldOnlyAsciiCaseAndKeepTheFirstSpelling)
{
    TStringWithCountList list;
    for (const char* k : {"Abc", "ABC", "abc", "Ä", "ä"})
        list.AddOne(QString::fromUtf8(k));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->FKey, QStringLiteral("Abc"));
    EXPECT_EQ(list.Items(0)->FCount, 3);
    EXPECT_EQ(list.Items(1)->FCount, 1); // Ä and ä stay apart
    EXPECT_EQ(list.Find_ByKey(QStringLiteral("aBC")), list.Items(0));
    EXPECT_EQ(list.Find_ByKey(QStringLiteral("ab")), nullptr);
}

TEST(CountedLists, TextsSortByKeyWithTheirCounts)
{
    TStringWithCountList list;
    // "Pear" folds into "pear", so five additions leave three items; the counts must move with
    // their keys during sorting.
    for (const char* k : {"pear", "apple", "mango", "apple", "Pear"})
        list.AddOne(QString::fromUtf8(k));
    list.Sort_ByKey();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->FKey, QStringLiteral("apple"));
    EXPECT_EQ(list.Items(0)->FCount, 2);
    EXPECT_EQ(list.Items(1)->FKey, QStringLiteral("mango"));
    EXPECT_EQ(list.Items(2)->FKey, QStringLiteral("pear"));
    EXPECT_EQ(list.Items(2)->FCount, 2);
}

TEST(CountedLists, EveryIdIsFoundAfterSortingWhateverTheOrderOfAdding)
{
    std::vector<int> ids(200);
    std::iota(ids.begin(), ids.end(), 1);
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    TIDWithPositionBinnaryList list;
    EXPECT_EQ(list.Find_ByID(1), nullptr); // empty
    // Multiplying by 3 leaves gaps between the IDs, which run from 3 to 600. The stored position
    // is the order of adding, not the place after sorting.
    for (int i = 0; i < int(ids.size()); ++i)
        list.AddOne(ids[i] * 3, i);
    list.SortByID();
    for (int i = 0; i < int(ids.size()); ++i)
        EXPECT_EQ(list.GetPositionByID(ids[i] * 3, -1), i) << ids[i];
    // Missing IDs lie below, between and above the stored ones, and each returns the caller's
    // default.
    for (int missing : {0, 1, 2, 4, 601, -3})
        EXPECT_EQ(list.GetPositionByID(missing, -9), -9) << missing;
}

TEST(CountedLists, TwoIdsCompareByTheirPositions)
{
    TIDWithPositionBinnaryList list;
    list.AddOne(30, 2);
    list.AddOne(10, 2);
    list.AddOne(20, 1);
    list.SortByID();
    // An ID of 0 means none and sorts after any other, even one not in the list. For 10 and 20 the
    // positions 2 and 1 decide, so the result is 1 although 10 is the smaller ID.
    struct Case {
        int id1, id2, expected;
    } cases[] = {
        {7, 0, -1}, {0, 7, 1}, {0, 0, 0}, {7, 7, 0}, // none and equal IDs
        {10, 20, 1}, {20, 10, -1}, {10, 30, 0}, // by position, equal positions
        {10, 99, -1}, {99, 10, 1}, {98, 99, 0}, // IDs not in the list come last
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.CompareTwoID(c.id1, c.id2), c.expected) << c.id1 << " vs " << c.id2;
}
