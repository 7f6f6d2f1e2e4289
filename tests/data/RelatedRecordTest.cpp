// Counting the rows of other tables that still refer to a record before it
// is deleted.

#include "data/RelatedRecord.h"
#include "SchemaDbFixture.h"

namespace relatedrecordtest_detail {

using schemadb_fixture::SchemaDbTest;

// The base fixture supplies the database and Exec. Tests add only the rows they need, and the
// entries name the tables to search.
class RelatedRecords : public SchemaDbTest {
protected:
    // The references to a customer, as the customer list checks them.
    void AddCustomerEntries(TRelatedRecordMan& AMan)
    {
        // An entry names the table, the column compared with the ID, and the line to show, with %d
        // standing for the count.
        AMan.AddNew(u"t_Jxc_Friend_Talk"_qs, u"FriendID"_qs, u"沟通记录：%d条"_qs);
        AMan.AddNew(u"t_Jxc_Quotation"_qs, u"FriendID"_qs, u"报价记录：%d条"_qs);
        AMan.AddNew(u"t_Jxc_Sales"_qs, u"FriendID"_qs, u"销售记录：%d条"_qs);
        AMan.AddNew(u"t_Jxc_Sales_Invoice"_qs, u"FriendID"_qs, u"开票记录：%d条"_qs);
        AMan.AddNew(u"t_Jxc_Account_Change"_qs, u"FriendID"_qs, u"收付款记录：%d条"_qs);
    }
};

TEST_F(RelatedRecords, NoReferencesAllowTheDeletion)
{
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendID) values (1, 8)"_qs); // another customer
    TRelatedRecordMan man;
    AddCustomerEntries(man);
    // The text starts filled to prove that the call clears it even when there is nothing to
    // report.
    QString text = u"left over"_qs;
    EXPECT_EQ(man.GetRecords_ByIntID(db, 7, text), 0);
    EXPECT_TRUE(text.isEmpty());
    for (int i = 0; i < man.Count(); ++i)
        EXPECT_EQ(man.Items(i)->RecordCount, 0) << man.Items(i)->TableName.toStdString();
}

TEST_F(RelatedRecords, CountsAndLinesInEntryOrder)
{
    for (int id : {1, 2, 3})
        Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (%1, 7)").arg(id));
    Exec(u"insert into t_Jxc_Friend_Talk (TalkID, FriendID) values (1, 7)"_qs);
    TRelatedRecordMan man;
    AddCustomerEntries(man);
    QString text;
    // The result is the sum over all tables, 1 talk and 3 sales. Tables without a match add no
    // line, and the lines follow the entries, not the order in which the rows were inserted.
    EXPECT_EQ(man.GetRecords_ByIntID(db, 7, text), 4);
    EXPECT_EQ(text, u"沟通记录：1条\r\n销售记录：3条\r\n"_qs);
    EXPECT_EQ(man.Items(0)->RecordCount, 1);
    EXPECT_EQ(man.Items(1)->RecordCount, 0);
    EXPECT_EQ(man.Items(2)->RecordCount, 3);
}

// A table that cannot be counted proves nothing: the deletion is refused.
TEST_F(RelatedRecords, ATableThatCannotBeCountedRefusesTheDeletion)
{
    TRelatedRecordMan man;
    man.AddNew(u"t_Jxc_Sales"_qs, u"FriendID"_qs, u"销售记录：%d条"_qs);
    man.AddNew(u"t_Jxc_Old_Orders"_qs, u"FriendID"_qs, u"旧订单：%d条"_qs);
    man.AddNew(u"t_Jxc_Sales"_qs, u"FriendID or 1=1"_qs, u"x%d"_qs);
    QString text;
    // No sales row matches, yet the result is 2, because each of the two failed counts adds one to
    // the total. The -1 in RecordCount only marks the failure; added up as it stands, it would
    // give -2. The third entry fails because its column name is not an identifier.
    EXPECT_EQ(man.GetRecords_ByIntID(db, 7, text), 2);
    EXPECT_EQ(man.Items(0)->RecordCount, 0);
    EXPECT_EQ(man.Items(1)->RecordCount, -1);
    EXPECT_EQ(man.Items(2)->RecordCount, -1);
    const QStringList lines = text.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(u"t_Jxc_Old_Orders"_qs)) << lines[0].toStdString();
}

TEST(RelatedRecordText, FillsTheFirstCountPlaceholder)
{
    // Only the first %d is filled in and a doubled percent sign becomes a single one, so "%d%%"
    // with 12 gives "12%". A later %d stays as it is, and a text without a placeholder comes back
    // unchanged.
    EXPECT_EQ(TRelatedRecordMan::FormatCount(u"销售记录：%d条"_qs, 3), u"销售记录：3条"_qs);
    EXPECT_EQ(TRelatedRecordMan::FormatCount(u"%d%%，共%d"_qs, 12), u"12%，共%d"_qs);
    EXPECT_EQ(TRelatedRecordMan::FormatCount(u"没有占位"_qs, 5), u"没有占位"_qs);
}

} // namespace relatedrecordtest_detail
