/*
 * Checks the list of text column lengths that the program loads from its resource: first that each
 * entry arrives, then what a search by field name gives. LoadFromRES must run before a search and
 * adds to what is there, so a second load repeats the entries without changing the answers.
 */
#include "data/VarcharFieldList.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(VarcharFieldList, LoadsEveryLengthOfTheResource)
{
    TVarcharFieldList list;
    ASSERT_TRUE(list.LoadFromRES());
    EXPECT_EQ(list.Count(), 206);
    QSet<QString> tables;
    for (int i = 0; i < list.Count(); ++i) {
        tables.insert(list.Items(i)->TableName);
        EXPECT_GT(list.Items(i)->Length, 0) << list.Items(i)->FieldName.toStdString();
    }
    EXPECT_EQ(tables.size(), 29); // 31 sections, two of them empty
    EXPECT_EQ(list.Items(0)->TableName, u"t_Bill_Account"_qs);
    EXPECT_EQ(list.Items(0)->FieldName, u"AccountName"_qs);
    EXPECT_EQ(list.Items(list.Count() - 1)->TableName, u"t_Simple_Article"_qs);
    // An index one past the end gives null and does not fail.
    EXPECT_EQ(list.Items(list.Count()), nullptr);
}

TEST(VarcharFieldList, LengthsByFieldNameIgnoreTheTable)
{
    TVarcharFieldList list;
    ASSERT_TRUE(list.LoadFromRES());
    const struct {
        const char16_t* field;
        int length;
    } cases[] = {
        {u"Remark", 50},
        {u" remark ", 50},
        {u"REMARK", 50},
        {u"GoodsName", 200},
        {u"TemplateName", 30},
        {u"AccountName", 100},
        {u"InnerValue", 350},
        {u"VROrderNo", 32},
        {u"PhoneNumberS", 50},
        {u"NoSuchField", 0},
        {u"", 0},
    };
    // The second pass asks again with each entry present twice. With the load after each pass that
    // makes three loads in all.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            EXPECT_EQ(list.GetFieldLength(QString::fromUtf16(c.field)), c.length)
                << QString::fromUtf16(c.field).toStdString() << " pass " << pass;
            EXPECT_EQ(list.IsExistField(QString::fromUtf16(c.field)), c.length > 0);
        }
        // Loading again doubles the entries; the answers stay.
        ASSERT_TRUE(list.LoadFromRES());
    }
    EXPECT_EQ(list.Count(), 3 * 206);

    // The first entry found for Remark is 500 long, yet GetFieldLength gives 50 above: the length
    // by name is not simply that of the first match.
    const TVarcharField* first = list.Find_ByFieldName(u" remark"_qs);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TableName, u"t_Bill_Account"_qs);
    EXPECT_EQ(first->Length, 500);
    EXPECT_EQ(list.Find_ByFieldName(u"NoSuchField"_qs), nullptr);
}
