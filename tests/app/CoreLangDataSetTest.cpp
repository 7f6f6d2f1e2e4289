// The field-title dictionary: line parsing, sections, lookup and applying
// an entry to a data set.

#include "app/LangDataSet.h"
#include "data/DataSet.h"

#include <gtest/gtest.h>

namespace corelangdatasettest {

// Exercises the path from dictionary text to the fields of a data set. A line is split into a
// field entry, bracketed headers group entries under a data set name, and lookup ignores letter
// case. Owner names yield candidate section names, and the section found through them sets label,
// width, alignment, format, visibility and order. The last test loads a resource instead of
// literal text.
TEST(CoreLangDataSetTest, FieldLines)
{
    struct Case {
        const char* line;
        bool added;
        const char* name;
        const char* label;
        int width;
        Qt::Alignment align;
        const char* format;
    };
    // Three items are refused, four are enough. Items three and four may swap: "left, 10" still
    // gives width 10. With two numbers the width comes first and the other is an alignment code,
    // so "8,2" is width 8, right, and "8,1" is centred. The unknown word "middle" falls back to
    // left, and the width "x" becomes 0.
    const Case cases[] = {
        {"Balance", false, "", "", 0, Qt::AlignLeft, ""},
        {"Balance,未收余额,12", false, "", "", 0, Qt::AlignLeft, ""},
        {"Balance, 未收余额, 12, right, 0.00", true, "Balance", "未收余额", 12, Qt::AlignRight, "0.00"},
        {"Name, 姓名, left, 10", true, "Name", "姓名", 10, Qt::AlignLeft, ""},
        {"  Qty,数量,center,x  ", true, "Qty", "数量", 0, Qt::AlignHCenter, ""},
        {"A,甲,8,2", true, "A", "甲", 8, Qt::AlignRight, ""},
        {"B,乙,8,1", true, "B", "乙", 8, Qt::AlignHCenter, ""},
        {"C,丙,8,RIGHT", true, "C", "丙", 8, Qt::AlignRight, ""},
        {"D,丁,8,middle", true, "D", "丁", 8, Qt::AlignLeft, ""},
        {"Money,金额,10,right,￥0.00 // shown in grids", true, "Money", "金额", 10, Qt::AlignRight, "￥0.00"},
        {"// Money,金额,10,right", false, "", "", 0, Qt::AlignLeft, ""},
        {"Total,合计,10,right,#,##0.00", true, "Total", "合计", 10, Qt::AlignRight,
            ""}, // six items: no format
        {"Day,日期,12,left,YYYY-MM-DD", true, "Day", "日期", 12, Qt::AlignLeft, "YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        // A fresh object per row keeps Count at 0 or 1, whatever earlier rows added.
        TLangDataSet ds(QStringLiteral("X"));
        const TLangField* f = ds.AddLine(QString::fromUtf8(c.line));
        ASSERT_EQ(f != nullptr, c.added) << c.line;
        EXPECT_EQ(ds.Count(), c.added ? 1 : 0);
        if (!f)
            continue;
        EXPECT_EQ(f->FieldName, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(f->DisplayLabel, QString::fromUtf8(c.label)) << c.line;
        EXPECT_EQ(f->Width, c.width) << c.line;
        EXPECT_EQ(f->Alignment, c.align) << c.line;
        EXPECT_EQ(f->DisplayFormat, QString::fromUtf8(c.format)) << c.line;
    }
}

TEST(CoreLangDataSetTest, SectionsAndLookup)
{
    TLangDataSetMan man;
    // The escapes leave two backslashes in the text, and that pair separates the parts of a name.
    // Orphan stands before the first header and is dropped. The repeated section comes after
    // FrameB and in other letter case, so it has to be looked up again, not just continued.
    man.LoadFromText(QStringLiteral("Orphan,孤行,10,left\r\n"
                                    "$ header\r\n"
                                    "[ FormA\\\\cdsMain ]\r\n"
                                    "ID,编号,6,right\r\n"
                                    "$Skipped,跳过,6,right\r\n"
                                    "[FrameB\\\\cds]\r\n"
                                    "Name,名称,20,left\r\n"
                                    "[forma\\\\cdsmain]\r\n"
                                    "Memo,备注,30,left\n"));
    ASSERT_EQ(man.Count(), 2);
    const TLangDataSet* a = man.FindDataSet(QStringLiteral("FORMA\\\\CDSMAIN"));
    ASSERT_NE(a, nullptr);
    // The first header's spelling is kept, without the blanks inside its brackets.
    EXPECT_EQ(a->DataSetName, QStringLiteral("FormA\\\\cdsMain"));
    ASSERT_EQ(a->Count(), 2); // the repeated section continued the entry
    EXPECT_EQ(a->Items(1)->FieldName, QStringLiteral("Memo"));
    EXPECT_EQ(a->FindField(QStringLiteral("memo")), a->Items(1));
    EXPECT_EQ(a->FindField(QStringLiteral("Skipped")), nullptr);
    EXPECT_EQ(man.FindDataSet(QStringLiteral("TFormA\\\\cdsMain")), a);
    EXPECT_EQ(man.FindDataSet(QStringLiteral("Orphan")), nullptr);
    EXPECT_EQ(man.FindDataSet(QStringLiteral("FormA")), nullptr);

    // Loading replaces the contents, so empty text drops both entries; a is not used after this.
    man.LoadFromText(QString());
    EXPECT_EQ(man.Count(), 0);
}

TEST(CoreLangDataSetTest, CandidateNamesFromOwners)
{
    // The names are form class, frame name, frame class and data set; without a frame one
    // candidate remains.
    TLangOwnerNames onForm {QStringLiteral("TFormGoods"), QString(), QString(), QStringLiteral("cdsMain")};
    EXPECT_EQ(TLangDataSetMan::CandidateNames(onForm), QStringList {QStringLiteral("FormGoods\\\\cdsMain")});

    TLangOwnerNames onFrame {QStringLiteral("TFormGoods"), QStringLiteral("FrameList1"),
        QStringLiteral("TFrameGoodsList"), QStringLiteral("cds")};
    // The most specific name comes first. Class names lose their leading T, while the frame name
    // FrameList1 stays whole. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(TLangDataSetMan::CandidateNames(onFrame),
        (QStringList {QStringLiteral("FormGoods\\\\FrameList1\\\\cds"),
            QStringLiteral("FormGoods\\\\FrameGoodsList\\\\cds"), QStringLiteral("FrameGoodsList\\\\cds")}));
}

TEST(CoreLangDataSetTest, TranslateShowsDictionaryFieldsInItsOrder)
{
    TDataSet ds(QStringLiteral("cds"));
    ds.AddField(QStringLiteral("ID"), ftInteger);
    ds.AddField(QStringLiteral("Name"), ftString, 40);
    ds.AddField(QStringLiteral("Balance"), ftFloat);
    ds.AddField(QStringLiteral("Secret"), ftString, 10);

    TLangDataSetMan man;
    // This section bears the last of the three candidate names for the owners below. Missing has
    // no field in the data set, and Secret has no line here.
    man.LoadFromText(QStringLiteral("[FrameGoodsList\\\\cds]\n"
                                    "Balance,未收余额,12,right,0.00\n"
                                    "Name,,16,center,0.00\n"
                                    "Missing,不存在,5,left\n"
                                    "ID,编号,0,left\n"));
    TLangOwnerNames owners {QStringLiteral("TFormGoods"), QStringLiteral("FrameList1"),
        QStringLiteral("TFrameGoodsList"), QStringLiteral("cds")};
    // Read before translating: the ID line gives width 0, which must leave the current width
    // alone.
    const int idWidth = ds.FindField(QStringLiteral("ID"))->DisplayWidth();
    QStringList order;
    ASSERT_TRUE(man.TranslateDataSet(&ds, owners, &order));
    EXPECT_EQ(order, (QStringList {QStringLiteral("Balance"), QStringLiteral("Name"), QStringLiteral("ID")}));

    const TField* balance = ds.FindField(QStringLiteral("Balance"));
    EXPECT_TRUE(balance->Visible());
    EXPECT_EQ(balance->DisplayLabel(), QStringLiteral("未收余额"));
    EXPECT_EQ(balance->DisplayWidth(), 12);
    EXPECT_EQ(balance->Alignment(), Qt::AlignRight);
    EXPECT_EQ(balance->DisplayFormat(), QStringLiteral("0.00"));

    const TField* name = ds.FindField(QStringLiteral("Name"));
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Name")); // empty label leaves it
    EXPECT_EQ(name->DisplayFormat(), QString()); // no format on text
    EXPECT_EQ(name->Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(ds.FindField(QStringLiteral("ID"))->DisplayWidth(), idWidth);
    EXPECT_FALSE(ds.FindField(QStringLiteral("Secret"))->Visible());

    TDataSet other;
    other.AddField(QStringLiteral("ID"), ftInteger);
    // Without a matching entry the fields stay as they were, instead of being hidden as Secret
    // was.
    EXPECT_FALSE(man.TranslateDataSet(&other, QStringLiteral("Nothing\\\\cds")));
    EXPECT_TRUE(other.FindField(QStringLiteral("ID"))->Visible());
    EXPECT_FALSE(man.TranslateDataSet(nullptr, QStringLiteral("FrameGoodsList\\\\cds")));
}

TEST(CoreLangDataSetTest, CarriedResource)
{
    TLangDataSetMan_ForRes man;
    ASSERT_TRUE(man.LoadFromRes(QStringLiteral("Lang_DataSet"), QStringLiteral("RES")));
    const TLangDataSet* sales = man.FindDataSet(QStringLiteral("BaseFrameSalesGrid\\\\cdsMain"));
    ASSERT_NE(sales, nullptr);
    const TLangField* balance = sales->FindField(QStringLiteral("Balance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->DisplayLabel, QStringLiteral("未收余额"));

    // A failed load also empties the manager, so nothing from the earlier load can be found
    // afterwards.
    EXPECT_FALSE(man.LoadFromRes(QStringLiteral("No_Such_Lang_Resource"), QStringLiteral("RES")));
    EXPECT_EQ(man.Count(), 0);
}

} // namespace corelangdatasettest
