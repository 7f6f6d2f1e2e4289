/*
 * Checks how rule text becomes the labels, widths, alignment, visibility and order of a data set's
 * fields. The data set tests build the same five fields, hand them to a translator, load the rules
 * as text, run a pass and read the outcome back from the fields and the translator. A rule text is
 * a general part followed by bracketed sections. The passes differ in what they apply: the general
 * part, a named section, a section chosen by the containers around the translator, or ini-like
 * keys.
 */
#include "data/widgets/DataSetTranslator.h"
#include "data/DataSet.h"
#include "utils/widgets/Frame.h"

#include <QDialog>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace datasettranslatortest_detail {

// The order of the AddField calls is the starting order that the ordering tests build on: ID,
// GoodsName, Price, Made, Memo. Memo is a plain string field despite its name. The caller owns the
// result.
std::unique_ptr<TDataSet> MakeGoods()
{
    auto ds = std::make_unique<TDataSet>();
    ds->AddField(QStringLiteral("ID"), ftInteger);
    ds->AddField(QStringLiteral("GoodsName"), ftString, 40);
    ds->AddField(QStringLiteral("Price"), ftFloat);
    ds->AddField(QStringLiteral("Made"), ftDateTime);
    ds->AddField(QStringLiteral("Memo"), ftString, 50);
    ds->Open();
    return ds;
}

// Replaces the whole rule text, so a translator used for several cases keeps nothing from the one
// before.
void SetRules(TDataSetTranslator& ATr, const QString& AText)
{
    ATr.LangStrings1().SetText(AText);
}

// Container classes whose names the section choice reads.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

// Q_OBJECT gives the class its own name in Qt's meta-object; without it className() would report
// the base class and [Frame2] could not match. Since the class is declared in a .cpp file, the
// .moc include at the end is needed too.
class TFrame2 : public TFrame {
    Q_OBJECT
public:
    using TFrame::TFrame;
};

} // namespace datasettranslatortest_detail

using namespace datasettranslatortest_detail;

TEST(DataSetTranslatorTest, BreakLineReadsItemsInEitherOrder)
{
    // Width and alignment may come in either order, and a third item of digits alone is the width.
    // So "A,a,2,10" gives width 2, while "10" is no known alignment and falls back to left. In
    // "A,a,10,1" the 1 comes fourth and means centred. With five items the last is the format;
    // with six the format stays empty.
    struct Case {
        const char* Line;
        bool Result;
        int Count;
        bool Visible;
        const char* Field;
        const char* Label;
        int Width;
        Qt::Alignment Align;
        const char* Format;
    } cases[] = {
        {"Ver,软件版本,left,12", true, 4, true, "Ver", "软件版本", 12, Qt::AlignLeft, ""},
        {"InnerValue,内容,70,left", true, 4, true, "InnerValue", "内容", 70, Qt::AlignLeft, ""},
        {"A,a,10,1", true, 4, true, "A", "a", 10, Qt::AlignHCenter, ""},
        {"A,a,2,10", true, 4, true, "A", "a", 2, Qt::AlignLeft, ""}, // "2" third: a width
        {"A,a,RIGHT, 7", true, 4, true, "A", "a", 7, Qt::AlignRight, ""},
        {"A,a,x,2", true, 4, true, "A", "a", 2, Qt::AlignLeft, ""},
        {"A,a, 10,center", true, 4, true, "A", "a", 0, Qt::AlignLeft, ""}, // the blank makes it an alignment
        {"Calc_Image, ,5,center", true, 4, true, "Calc_Image", " ", 5, Qt::AlignHCenter, ""},
        {"T,时间,20,left,yyyy-mm-dd hh:nn", true, 5, true, "T", "时间", 20, Qt::AlignLeft,
            "yyyy-mm-dd hh:nn"},
        {"T,时间,20,left,0.00,x", true, 6, true, "T", "时间", 20, Qt::AlignLeft, ""},
        {"/H,隐藏,8,right", true, 4, false, "H", "隐藏", 8, Qt::AlignRight, ""},
        {" B ,b,10", false, 3, true, "B", "b", 0, Qt::AlignLeft, ""},
        {"B,", false, 2, true, "B", "", 0, Qt::AlignLeft, ""},
    };
    for (const Case& c : cases) {
        // A fresh object per line, so no value from an earlier line can pass for a parsed one.
        // BreakLine returns false for fewer than four items but still fills what it has: " B
        // ,b,10" gives "B", "b" and a Count of 3, with the width left at 0.
        TLineParts p;
        EXPECT_EQ(p.BreakLine(QString::fromUtf8(c.Line)), c.Result) << c.Line;
        EXPECT_EQ(p.Count, c.Count) << c.Line;
        EXPECT_EQ(p.IsVisible, c.Visible) << c.Line;
        EXPECT_EQ(p.FieldName, QString::fromUtf8(c.Field)) << c.Line;
        EXPECT_EQ(p.DisplayLabel, QString::fromUtf8(c.Label)) << c.Line;
        EXPECT_EQ(p.Width, c.Width) << c.Line;
        EXPECT_EQ(p.Alignment, c.Align) << c.Line;
        EXPECT_EQ(p.DisplayFormat, QString::fromUtf8(c.Format)) << c.Line;
    }
}

TEST(DataSetTranslatorTest, CommentStrings)
{
    // The text is cut at the first splitter, so the second "//" stays inside the comment, and the
    // blank before the cut is kept. Case is ignored: "rem" finds "REM".
    struct Case {
        const char* S;
        const char* Splitter;
        const char* Deleted;
        const char* Comment;
    } cases[] = {
        {"abc", "//", "abc", ""},
        {"a,b // note // more", "//", "a,b ", " note // more"},
        {"x REM y", "rem", "x ", " y"},
        {"", ";", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxCommentString::DeleteComment(QString::fromUtf8(c.S), QString::fromUtf8(c.Splitter)),
            QString::fromUtf8(c.Deleted));
        EXPECT_EQ(TxCommentString::GetComment(QString::fromUtf8(c.S), QString::fromUtf8(c.Splitter)),
            QString::fromUtf8(c.Comment));
    }
}

TEST(DataSetTranslatorTest, GeneralPartShowsRuleLinesInOrder)
{
    auto ds = MakeGoods();
    // Gives the rule "/ID,编号,0,center" a width to preserve.
    ds->FindField(QStringLiteral("ID"))->SetDisplayWidth(6);
    TDataSetTranslator tr;
    tr.SetDataSet(ds.get());
    // The general part ends at [Other], so the four-item Memo line below it is not applied.
    // Missing names no field and is passed over. Cutting the comment leaves "0.00 " for Price, and
    // the blank must be gone from the format checked below.
    SetRules(tr,
        QStringLiteral("Price,单价,12,2,0.00 ; unit price\n"
                       "// GoodsName,品名,30,left\n"
                       "Memo,备注,20\n" // three items: not shown
                       "/ID,编号,0,center\n"
                       "Made,生产时间,center,16,yyyy-mm-dd\n"
                       "GoodsName,品名,30,left,0.00\n"
                       "Missing,无,5,left\n"
                       "[Other]\n"
                       "Memo,备注,20,left\n"));
    tr.TranslateDataSet();
    EXPECT_EQ(tr.VisibleFieldNames(),
        QStringList({QStringLiteral("Price"), QStringLiteral("Made"), QStringLiteral("GoodsName")}));
    const TField* price = ds->FindField(QStringLiteral("Price"));
    EXPECT_EQ(price->DisplayLabel(), QStringLiteral("单价"));
    EXPECT_EQ(price->Alignment(), Qt::AlignRight);
    EXPECT_EQ(price->DisplayFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(ds->FindField(QStringLiteral("Made"))->DisplayFormat(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(ds->FindField(QStringLiteral("Made"))->DisplayWidth(), 16);
    const TField* goods = ds->FindField(QStringLiteral("GoodsName"));
    EXPECT_TRUE(goods->DisplayFormat().isEmpty()); // a text field takes no format
    const TField* id = ds->FindField(QStringLiteral("ID"));
    EXPECT_FALSE(id->Visible());
    EXPECT_EQ(id->DisplayLabel(), QStringLiteral("编号"));
    EXPECT_EQ(id->DisplayWidth(), 6); // 0 keeps the field's own width
    EXPECT_EQ(id->Alignment(), Qt::AlignHCenter);
    EXPECT_FALSE(ds->FindField(QStringLiteral("Memo"))->Visible());
    EXPECT_EQ(ds->FindField(QStringLiteral("Memo"))->DisplayLabel(), QStringLiteral("Memo"));

    // Hidden fields come first. ID and Memo are hidden, so the shown ones start at index 2; the
    // order of those two is left open.
    const QStringList order = tr.FieldOrder();
    EXPECT_EQ(order.mid(2),
        QStringList({QStringLiteral("Price"), QStringLiteral("Made"), QStringLiteral("GoodsName")}));
}

TEST(DataSetTranslatorTest, SectionKeepsNamedFieldsThatWereVisible)
{
    auto ds = MakeGoods();
    ds->FindField(QStringLiteral("Memo"))->SetVisible(false);
    TDataSetTranslator tr;
    tr.SetDataSet(ds.get());
    SetRules(tr,
        QStringLiteral("ID,编号,5,left\n"
                       "[Sale]\n"
                       ",GoodsName,品名,120,right,*\n"
                       "Memo\n"
                       "Price\n"
                       "[Next]\n"
                       "ID,x,1,left\n"));
    // "sale" finds [Sale] whatever the case. The general part is not applied, so ID keeps its
    // label, and since [Sale] does not name ID, it drops out of the visible fields. In a section a
    // bare name such as "Price" is enough to keep a field.
    tr.TranslateDataSetOnce(QStringLiteral("sale"));
    const TField* goods = ds->FindField(QStringLiteral("GoodsName"));
    EXPECT_TRUE(goods->Visible());
    EXPECT_EQ(goods->DisplayLabel(), QStringLiteral("品名"));
    EXPECT_EQ(goods->DisplayWidth(), 120);
    EXPECT_EQ(goods->Alignment(), Qt::AlignRight);
    // Memo was hidden before the pass, so naming it does not show it.
    EXPECT_EQ(tr.VisibleFieldNames(), QStringList({QStringLiteral("GoodsName"), QStringLiteral("Price")}));
    EXPECT_EQ(ds->FindField(QStringLiteral("ID"))->DisplayLabel(), QStringLiteral("ID"));

    // A section that does not exist changes nothing.
    tr.TranslateDataSetOnce(QStringLiteral("Nope"));
    EXPECT_EQ(tr.VisibleFieldNames(), QStringList({QStringLiteral("GoodsName"), QStringLiteral("Price")}));

    // The "sale" pass hid ID, yet this call shows it, so what an earlier pass hid does not bind
    // this one.
    tr.TranslateDataSet_Custom(QStringLiteral("Next"));
    EXPECT_EQ(tr.VisibleFieldNames(), QStringList({QStringLiteral("ID")}));
    EXPECT_EQ(ds->FindField(QStringLiteral("ID"))->DisplayLabel(), QStringLiteral("x"));
}

TEST(DataSetTranslatorTest, FrameGridPicksTheMostSpecificSection)
{
    TForm1 form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* panel = new QWidget(&form);
    panel->setObjectName(QStringLiteral("pnlList"));
    auto* frame = new TFrame2(panel);
    auto* tr = new TDataSetTranslator(frame);
    // The frame is given no object name here: "Frame2" is its class name without namespace and
    // leading T, while the panel is known by its object name.
    const TContainerRecord rec = tr->GetContainerRecord();
    EXPECT_EQ(rec.FormClassName, QStringLiteral("Form1"));
    EXPECT_EQ(rec.ParentControlName, QStringLiteral("pnlList"));
    EXPECT_EQ(rec.FrameGridClassName, QStringLiteral("Frame2"));

    // The most specific match wins, not the first: in the first two cases the winner stands
    // second. Matching forgives the doubled backslash and the blanks in the third case, but the
    // name comes back as written in the rules. [Form9\Frame2] belongs to another form, so the
    // panel's section is taken instead.
    struct Case {
        const char* Sections;
        const char* Chosen;
    } cases[] = {
        {"[Frame2]\n[Form1\\Frame2]\n", "Form1\\Frame2"},
        {"[Form1\\Frame2]\n[Form1\\*\\Frame2]\n", "Form1\\*\\Frame2"},
        {"[Form1\\\\pnlList\\ Frame2 ]\n", "Form1\\\\pnlList\\ Frame2 "},
        {"[Form9\\Frame2]\n[pnlList]\n", "pnlList"},
        {"[Other]\n[]\n", ""},
    };
    for (const Case& c : cases) {
        SetRules(*tr, QString::fromUtf8(c.Sections));
        EXPECT_EQ(tr->ChooseFrameGridSection(), QString::fromUtf8(c.Chosen)) << c.Sections;
    }

    TDataSetTranslator loose; // owned by no frame
    SetRules(loose, QStringLiteral("[Form1]\n"));
    EXPECT_TRUE(loose.ChooseFrameGridSection().isEmpty());
}

TEST(DataSetTranslatorTest, FrameGridAppliesGeneralThenChosenSection)
{
    TForm1 form;
    auto* frame = new TFrame2(&form);
    auto* tr = new TDataSetTranslator(frame);
    auto ds = MakeGoods();
    tr->SetDataSet(ds.get());
    // The section has the last word: ID is shown by the general part but not named in [Frame2], so
    // it goes, and the order follows the section. Memo and Made are both absent from the general
    // part, yet only Made is shown, because its line brings a label and a width while Memo's is a
    // bare name. [Default] plays no part once [Frame2] matches.
    SetRules(*tr,
        QStringLiteral("ID,编号,5,left\n"
                       "GoodsName,品名,30,left\n"
                       "Price,单价,10,right\n"
                       "[Default]\n"
                       "Memo,备注,9,left\n"
                       "[Frame2]\n"
                       "Price,价格\n"
                       "Memo\n"
                       "Made,时间,12\n"
                       "GoodsName\n"));
    tr->TranslateDataSet_ForFrameGrid();
    EXPECT_EQ(tr->VisibleFieldNames(),
        QStringList({QStringLiteral("Price"), QStringLiteral("Made"), QStringLiteral("GoodsName")}));
    EXPECT_EQ(ds->FindField(QStringLiteral("Price"))->DisplayLabel(), QStringLiteral("价格"));
    EXPECT_EQ(ds->FindField(QStringLiteral("Made"))->DisplayLabel(), QStringLiteral("时间"));
    EXPECT_EQ(ds->FindField(QStringLiteral("Made"))->Alignment(), Qt::AlignLeft);
}

TEST(DataSetTranslatorTest, IniSectionsHideShowAndOrder)
{
    auto ds = MakeGoods();
    TDataSetTranslator tr;
    tr.SetDataSet(ds.get());
    SetRules(tr,
        QStringLiteral("[Basic]\n"
                       "Hidden = Memo, ID\n"
                       "[ColumnSort]\n"
                       "Price=ID desc\n"
                       "[GoodsList]\n"
                       "Shown=ID\n"
                       "Orders=/Made,Price,-GoodsName,ID\n"
                       "[TGoodsList]\n"
                       "Orders=GoodsName,Nope,ID\n"));
    // One name reads both [GoodsList] and [TGoodsList]. Shown there outweighs Hidden in [Basic],
    // so ID comes back. The first list moves Made to the front and puts Price and ID behind it,
    // passing over "-GoodsName". In the second, GoodsName has no slash and stays in place; without
    // the stop at "Nope", ID would move behind it.
    tr.SetFieldsVisible_And_AdjustOrders(QStringLiteral("GoodsList"));
    EXPECT_FALSE(ds->FindField(QStringLiteral("Memo"))->Visible());
    EXPECT_TRUE(ds->FindField(QStringLiteral("ID"))->Visible());
    // "/Made" first, then Price and ID after it; the second list stops at "Nope".
    EXPECT_EQ(tr.FieldOrder(),
        QStringList({QStringLiteral("Made"), QStringLiteral("Price"), QStringLiteral("ID"),
            QStringLiteral("GoodsName"), QStringLiteral("Memo")}));
    EXPECT_EQ(tr.GetColumnSortValue(QStringLiteral("price")), QStringLiteral("ID desc"));
    EXPECT_TRUE(tr.GetColumnSortValue(QStringLiteral("Memo")).isEmpty());
}

#include "DataSetTranslatorTest.moc"
