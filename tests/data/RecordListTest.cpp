/*
 * Checks the index helpers of TxList and a list of key and row number pairs. The list tests
 * separate two kinds of order, the place of an item in the list and the row number it carries,
 * since some methods change one and some the other. The last test fills the list from a filtered
 * data set and checks that the source's cursor stays put.
 */
#include "data/RecordList_WithKeyIDRowNo.h"
#include "data/xList.h"

#include "DataSetFixture.h"

#include <gtest/gtest.h>

#include <limits>

using dataset_fixture::MakeDetails;

namespace recordlisttest_detail {

QList<int> RowNos(const TRecordList_WithKeyIDRowNo& AList)
{
    QList<int> r;
    for (int i = 0; i < AList.Count(); ++i)
        r << AList.Items(i)->RowNo;
    return r;
}

QList<int> Keys(const TRecordList_WithKeyIDRowNo& AList)
{
    QList<int> r;
    for (int i = 0; i < AList.Count(); ++i)
        r << AList.Items(i)->KeyID;
    return r;
}

} // namespace recordlisttest_detail

TEST(TxList, IndexRange)
{
    // An index equal to the count is already outside. The last case puts both at the largest int,
    // where a check that computed index + 1 would overflow.
    const struct {
        int Index, Count;
        bool In;
    } cases[] = {{0, 1, true}, {0, 0, false}, {-1, 5, false}, {4, 5, true}, {5, 5, false},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Index << "/" << c.Count);
        EXPECT_EQ(TxList::IsInCount(c.Index, c.Count), c.In);
        EXPECT_EQ(TxList::IsOutOfCount(c.Index, c.Count), !c.In);
    }
}

TEST(RecordListWithKeyIDRowNo, RowNumbersTradeAndRenumber)
{
    TRecordList_WithKeyIDRowNo list;
    const TRecord_WithKeyIDRowNo* first = list.AddOne(7, 1);
    list.AddOne(8, 2);
    list.AddOne(9, 3);
    EXPECT_EQ(first->KeyID, 7);

    // Only the numbers trade places: rows 1, 2, 3 become 3, 2, 1 while the keys stay 7, 8, 9.
    list.ExchangeRowNo_ByIndex(0, 2);
    EXPECT_EQ(recordlisttest_detail::RowNos(list), QList<int>({3, 2, 1}));
    EXPECT_EQ(recordlisttest_detail::Keys(list), QList<int>({7, 8, 9})) << "the items keep their places";
    list.ExchangeRowNo_ByIndex(0, 3);
    list.ExchangeRowNo_ByIndex(-1, 0);
    EXPECT_EQ(recordlisttest_detail::RowNos(list), QList<int>({3, 2, 1}))
        << "an index out of range does nothing";
    // These positions count from 1, so the call swaps the numbers of the first two items: 3, 2, 1
    // becomes 2, 3, 1.
    list.ExchangeRowNo_ByRecNo(1, 2);
    EXPECT_EQ(recordlisttest_detail::RowNos(list), QList<int>({2, 3, 1}));

    // Move takes the first item out and puts it back at index 2, so the others shift forward,
    // while Exchange swaps just two items. Afterwards the row numbers are given out anew in list
    // order, starting at 5.
    list.Move(0, 2);
    EXPECT_EQ(recordlisttest_detail::Keys(list), QList<int>({8, 9, 7}));
    list.Exchange(0, 1);
    EXPECT_EQ(recordlisttest_detail::Keys(list), QList<int>({9, 8, 7}));
    list.ResetRowNos_Asc(5);
    EXPECT_EQ(recordlisttest_detail::RowNos(list), QList<int>({5, 6, 7}));
    EXPECT_EQ(list.Items(3), nullptr);
}

TEST(RecordListWithKeyIDRowNo, ReadsThroughACloneWithoutMovingTheSource)
{
    auto ds = MakeDetails(3);
    ds->SetRecNo(2);
    ds->SetFilterPredicate([](TDataSet& d) { return d.FieldByName(QStringLiteral("ID")).AsInteger() != 20; });
    ds->SetFiltered(true);
    // With ID 20 filtered out, the last record is number 2 of the two visible ones. Reading visits
    // both, and the cursor must still be on 2 afterwards.
    ds->Last();
    TRecordList_WithKeyIDRowNo list;
    // This item must vanish, because reading replaces the content of the list instead of adding to
    // it.
    list.AddOne(1, 1);
    list.ReadFromDataSet_UsingClone(*ds, QStringLiteral("id"), QStringLiteral("rowno"));
    EXPECT_EQ(recordlisttest_detail::Keys(list), QList<int>({10, 30})) << "in the source's filtered order";
    EXPECT_EQ(recordlisttest_detail::RowNos(list), QList<int>({1, 3}));
    EXPECT_EQ(ds->RecNo(), 2);

    // An unknown field name empties the list, so the two items from the reading before don't
    // survive as if they were current.
    list.ReadFromDataSet_UsingClone(*ds, QStringLiteral("ID"), QStringLiteral("Nope"));
    EXPECT_EQ(list.Count(), 0);
}
