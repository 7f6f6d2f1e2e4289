/*
 * Drives a grid bound to an in-memory dataset and checks column layout texts, titles, footers,
 * filtering, export, cell editors and what is painted. Most tests go through the helper's static
 * functions, which find columns by field name, and then read the result back from the column, the
 * view or the dataset, so that the three are seen to agree. ScriptedUi stands in for dialogs and
 * messages: answers are queued before the call and what was asked is read after it. The fixtures
 * load the rows first, then bind the grid and build its columns from the fields; the expected sums
 * and texts rest on those rows.
 */
#include "data/widgets/DBGridEh.h"
#include "data/DataSetModel.h"
#include "data/FilterExpression.h"
#include "data/widgets/DBGridEhExport.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"

#include "support/ExportedTable.h"
#include "support/PaintedTexts.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct GridFixture : ::testing::Test {
    // The grid keeps a pointer to ds, so ds is declared first: members are destroyed in reverse
    // order and the grid goes before its dataset.
    TDataSet ds;
    std::unique_ptr<TDBGridEh> grid;

    void SetUp() override
    {
        ds.AddField(QStringLiteral("Name"), ftString, 30);
        ds.AddField(QStringLiteral("Qty"), ftInteger);
        ds.AddField(QStringLiteral("Amount"), ftBCD, 2);
        ASSERT_TRUE(ds.Open());
        // Qty sums to 11 and Amount to 6.60, the figures the footer tests start from; the null
        // Amount adds nothing. Three names contain "ab" in different cases, for the filter test.
        // Changing a row here changes expected values in many tests below.
        const QList<QList<QVariant>> rows = {
            {QStringLiteral("xaby"), 2, QStringLiteral("1.10")},
            {QStringLiteral("AB"), 1, QStringLiteral("2.20")},
            {QStringLiteral("cd"), 5, QStringLiteral("3.30")},
            {QStringLiteral("zAbz"), 3, QVariant()},
        };
        ASSERT_TRUE(ds.LoadRecords(rows));
        grid = std::make_unique<TDBGridEh>();
        grid->SetDataSet(&ds);
        // Columns are made from the fields of the bound dataset, so this comes after SetDataSet.
        grid->RebuildColumnsFromFields();
    }
    QStringList VisibleNames()
    {
        // RecordCount and ValueAt follow the filter, so the list holds just the rows that pass it,
        // in their order.
        QStringList out;
        for (int i = 0; i < ds.RecordCount(); ++i)
            out << ds.ValueAt(i, ds.FindField(QStringLiteral("Name"))).toString();
        return out;
    }
};

TEST_F(GridFixture, FindColumnByFieldNameTrimsAndIgnoresCase)
{
    TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral(" name "));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FieldName(), QStringLiteral("Name"));
    EXPECT_EQ(TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Nope")), nullptr);
}

TEST_F(GridFixture, ColumnWidthsTextScalesAndIgnoresTinyWidths)
{
    TColumnEh* name = TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Name"));
    TColumnEh* qty = TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Qty"));
    name->SetWidth(77);
    // Widths in the text are unscaled and get multiplied on the way in: Qty=80 at 1.5 becomes 120.
    // Name=2 is too small to be a real width, so Name stays at 77.
    TDBGridEhHelper::SetColumnWidthsText(grid.get(), QStringLiteral("Name=2,Qty=80"), 1.5);
    EXPECT_EQ(name->Width(), 77);
    EXPECT_EQ(qty->Width(), 120);
    // The view follows the column.
    EXPECT_EQ(grid->columnWidth(grid->SectionOfColumn(qty)), 120);

    // Reading divides by the scale and rounds: 77 / 1.5 is 51.33 and gives 51, 120 / 1.5 gives 80
    // again. Name was never scaled up, so its text differs from its width.
    EXPECT_EQ(TDBGridEhHelper::GetColumnWidthsText(grid.get(), 1.5),
        QStringLiteral("Name=51,Qty=80,Amount=%1")
            .arg(qRound(TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Amount"))->Width()
                / 1.5)));
    // Unchanged widths drop out of the changed text; a zero scale does not divide by zero.
    const QString now = TDBGridEhHelper::GetColumnWidthsText(grid.get(), 1);
    // The reference was taken at scale 1 and nothing counts as changed, so a scale of 0 works like
    // 1.
    EXPECT_EQ(TDBGridEhHelper::GetChangedColumnWidthsText(grid.get(), now, 0), QString());
    // Name equals its reference and is left out, Qty is 120 against 100, and Amount is listed
    // because the reference does not mention it at all.
    EXPECT_EQ(TDBGridEhHelper::GetChangedColumnWidthsText(grid.get(), QStringLiteral("Name=77,Qty=100"), 1),
        QStringLiteral("Qty=120,Amount=%1")
            .arg(TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Amount"))->Width()));
}

TEST_F(GridFixture, CheckedWidthsSkipImplausibleValues)
{
    // An expected 50 means the new width was refused. Against a reference of 10, 80 is refused and
    // 79 still taken, so the limit lies between them. A ref of 0 passes an empty reference text;
    // then 500 is taken and 600 refused.
    struct Case {
        int width, ref, expected;
    } cases[] = {{900, 100, 50}, {80, 10, 50}, {79, 10, 79}, {600, 0, 50}, {500, 0, 500}};
    TColumnEh* qty = TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Qty"));
    for (const Case& c : cases) {
        // Each case starts from 50 again, or a refused width would leave the value of the case
        // before and be misread.
        qty->SetWidth(50);
        TDBGridEhHelper::SetColumnWidthsText_Checked(grid.get(), QStringLiteral("Qty=%1").arg(c.width),
            c.ref ? QStringLiteral("Qty=%1").arg(c.ref) : QString(), 1);
        EXPECT_EQ(qty->Width(), c.expected) << c.width << " vs " << c.ref;
    }
}

TEST_F(GridFixture, VisibleFieldNamesAndOrder)
{
    EXPECT_EQ(TDBGridEhHelper::GetVisibleFieldNames(grid.get()), QStringLiteral("Name,Qty,Amount"));
    EXPECT_EQ(TDBGridEhHelper::GetChangedVisibleFieldNames(grid.get(), QStringLiteral("Name,Qty,Amount")),
        QString());
    // Names are trimmed and matched without regard to case, and the unknown one is passed over.
    // Name is not in the list and ends up behind the listed columns, which gives Amount,Qty,Name.
    TDBGridEhHelper::SetColumnOrder(grid.get(), QStringLiteral("Amount, qty ,Missing"));
    EXPECT_EQ(TDBGridEhHelper::GetChangedVisibleFieldNames(grid.get(), QStringLiteral("Name,Qty,Amount")),
        QStringLiteral("Amount,Qty,Name"));
    // The view shows the columns in that order.
    QHeaderView* h = grid->horizontalHeader();
    EXPECT_EQ(grid->ColumnOfSection(h->logicalIndex(0))->FieldName(), QStringLiteral("Amount"));
    TDBGridEhHelper::ShowColumnAtEnd(grid.get(), QStringLiteral("amount"));
    EXPECT_EQ(grid->Column(2)->FieldName(), QStringLiteral("Amount"));
    // The names may be parted by other characters than commas, and the stray ones after Amount do
    // no harm.
    TDBGridEhHelper::SetColumnsVisible(grid.get(), QStringLiteral("Qty|Amount/ ?"), false);
    EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(grid.get(), QStringLiteral("Qty")));
    EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(grid.get(), QStringLiteral("Amount")));
    EXPECT_TRUE(grid->isColumnHidden(grid->Model()->ColumnOfField(ds.FindField(QStringLiteral("Qty")))));
    // A field hidden in the dataset does not count in layout texts.
    ds.FindField(QStringLiteral("Name"))->SetVisible(false);
    // Qty and Amount are listed although their columns were hidden just above, while Name drops
    // out through its field. A column hidden in the grid thus keeps its place in a saved layout.
    EXPECT_EQ(TDBGridEhHelper::GetVisibleFieldNames(grid.get()), QStringLiteral("Qty,Amount"));
}

TEST_F(GridFixture, ApplyFieldsDisplayCentresNarrowAndNumericTitles)
{
    TField* name = ds.FindField(QStringLiteral("Name"));
    struct Case {
        int displayWidth;
        Qt::Alignment expected;
    } cases[] = {{20, Qt::AlignHCenter}, {30, Qt::AlignLeft}};
    // The same column goes through both widths in turn, so the second case also shows that a
    // centred title goes back to the left when its field becomes wide enough.
    for (const Case& c : cases) {
        name->SetDisplayWidth(c.displayWidth);
        TDBGridEhHelper::ApplyFieldsDisplay(grid.get());
        EXPECT_EQ(TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Name"))->Title.Alignment,
            c.expected);
    }
    EXPECT_EQ(TDBGridEhHelper::FindColumnByFieldName(grid.get(), QStringLiteral("Qty"))->Title.Alignment,
        Qt::AlignHCenter);
}

TEST_F(GridFixture, FilterTextFiltersAndRecomputesFooters)
{
    ScriptedUi ui;
    TColumnFooterEh* qtySum
        = TDBGridEhHelper::SetFooterSum_Number(grid.get(), QStringLiteral("Qty"), QString());
    TColumnFooterEh* money = TDBGridEhHelper::SetFooterSum_Money(grid.get(), QStringLiteral("Amount"));
    ASSERT_NE(qtySum, nullptr);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(grid->FooterRowCount(), 1);
    EXPECT_EQ(qtySum->DisplayText(), QStringLiteral("11"));
    EXPECT_EQ(money->DisplayText(), QStringLiteral("6.60"));

    // Upper makes the match ignore case, so xaby, AB and zAbz contain AB; Qty>1 then drops AB with
    // its 1. What is left sums to 2 + 3 = 5, and to 1.10 because the Amount of zAbz is null.
    EXPECT_TRUE(
        TDBGridEhHelper::SetFilterText(grid.get(), QStringLiteral("Upper(Name) like '%AB%' and Qty>1")));
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(VisibleNames(), (QStringList {QStringLiteral("xaby"), QStringLiteral("zAbz")}));
    EXPECT_EQ(qtySum->DisplayText(), QStringLiteral("5"));
    EXPECT_EQ(money->DisplayText(), QStringLiteral("1.10"));
    EXPECT_EQ(
        TDBGridEhHelper::GetFilterText(grid.get()), QStringLiteral("Upper(Name) like '%AB%' and Qty>1"));

    // A bad text is reported and leaves the filter as it was.
    EXPECT_FALSE(TDBGridEhHelper::SetFilterText(grid.get(), QStringLiteral("Colour = 'red'")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages.at(0).Text.contains(QStringLiteral("Colour")));
    EXPECT_EQ(ds.RecordCount(), 2);

    EXPECT_TRUE(TDBGridEhHelper::SetFilterText(grid.get(), QString()));
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(qtySum->DisplayText(), QStringLiteral("11"));
    EXPECT_EQ(TDBGridEhHelper::GetFilterText(grid.get()), QString());

    // A value typed into the current row counts before it is posted, and
    // a cancel takes it back out.
    ASSERT_TRUE(ds.Locate(QStringLiteral("Name"), QStringLiteral("cd")));
    ASSERT_TRUE(ds.Edit());
    ASSERT_TRUE(ds.FieldByName(QStringLiteral("Qty")).SetAsInteger(15));
    ASSERT_TRUE(ds.FieldByName(QStringLiteral("Amount")).SetAsString(QStringLiteral("0.05")));
    // The row cd had 5 and 3.30: 11 - 5 + 15 is 21, and 6.60 - 3.30 + 0.05 is 3.35. Neither value
    // has been posted at this point.
    EXPECT_EQ(qtySum->DisplayText(), QStringLiteral("21"));
    EXPECT_EQ(money->DisplayText(), QStringLiteral("3.35"));
    ASSERT_TRUE(ds.Cancel());
    EXPECT_EQ(qtySum->DisplayText(), QStringLiteral("11"));
    EXPECT_EQ(money->DisplayText(), QStringLiteral("6.60"));
}

TEST_F(GridFixture, FooterOfAnotherFieldAndMissingColumn)
{
    // The footer stands under Name but adds up Qty, hence 11 under a text column.
    TColumnFooterEh* f = TDBGridEhHelper::SetFooterSumOfField_Number(
        grid.get(), QStringLiteral("Name"), QStringLiteral("Qty"), QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DisplayText(), QStringLiteral("11"));
    EXPECT_EQ(TDBGridEhHelper::SetFooterSum(grid.get(), QStringLiteral("Missing"), QString()), nullptr);
    // The call for the missing column returned null and must not have added a footer row either.
    EXPECT_EQ(grid->FooterRowCount(), 1);
    // Rows appended later are summed too.
    ASSERT_TRUE(ds.AppendRecordValues({QStringLiteral("n"), 4, QStringLiteral("1")}));
    EXPECT_EQ(f->DisplayText(), QStringLiteral("15"));
}

TEST_F(GridFixture, StateTestsHintOverTheGrid)
{
    ScriptedUi ui;
    EXPECT_FALSE(TDBGridEhHelper::IsDataSetNotReady(grid.get()));
    EXPECT_FALSE(TDBGridEhHelper::IsEmptyWithHint(grid.get()));
    ds.Close();
    EXPECT_TRUE(TDBGridEhHelper::IsDataSetNotReady(grid.get()));
    EXPECT_TRUE(TDBGridEhHelper::IsEmptyWithHint(grid.get()));
    TDBGridEh bare;
    EXPECT_TRUE(TDBGridEhHelper::IsDataSetNotReady(&bare));
    // The whole list is compared, so it also proves that the two calls on the open, filled grid
    // gave no hint. A closed dataset counts as empty as well as not ready, which is why it yields
    // two different texts.
    EXPECT_EQ(ui.Hints,
        (QStringList {QStringLiteral("未打开数据集DataSet！"), QStringLiteral("一条记录也没有！"),
            QStringLiteral("未指定Grid.DataSource或者Grid.DataSource.DataSet！")}));
    EXPECT_EQ(ui.HintControls.at(0), grid.get());
}

TEST_F(GridFixture, ColumnsEditableAndButtonCopy)
{
    TDBGridEhHelper::SetColumnsEditable(grid.get(), QStringLiteral("Name|Qty"), false);
    EXPECT_FALSE(grid->Column(0)->TextEditing);
    // Making a column read-only also tints its background, and making it editable turns it white
    // again, so a colour set by hand would not outlast these calls.
    EXPECT_EQ(grid->Column(1)->Color, QColor(0xFF, 0xFF, 0xE1));
    TDBGridEhHelper::SetAllColumnsEditable(grid.get(), true);
    EXPECT_TRUE(grid->Column(1)->TextEditing);
    EXPECT_EQ(grid->Column(1)->Color, QColor(Qt::white));

    int clicks = 0;
    grid->Column(0)->ButtonStyle = cbsEllipsis;
    grid->Column(0)->EditButtonVisible = true;
    grid->Column(0)->PickList = QStringList {QStringLiteral("a"), QStringLiteral("b")};
    grid->Column(0)->OnEditButtonClick = [&clicks] { ++clicks; };
    TColumnEhHelper::CopyButtonSettings(grid->Column(1), grid->Column(0));
    EXPECT_EQ(grid->Column(1)->ButtonStyle, cbsEllipsis);
    EXPECT_TRUE(grid->Column(1)->EditButtonVisible);
    EXPECT_EQ(grid->Column(1)->PickList, grid->Column(0)->PickList);
    // The handler is copied along with the looks: clicking the button of column 1 runs what was
    // set on column 0.
    grid->Column(1)->OnEditButtonClick();
    EXPECT_EQ(clicks, 1);

    grid->Column(2)->Title.SortMarker = smUpEh;
    EXPECT_EQ(TDBGridEhHelper::GetSortMarkedColumn(grid.get()), grid->Column(2));
    TColumnEhHelper::ClearSortMarker(grid->Column(2));
    EXPECT_EQ(TDBGridEhHelper::GetSortMarkedColumn(grid.get()), nullptr);
    // The grid's dataset is a plain TDataSet, so there is no query to hand out.
    EXPECT_EQ(TColumnEhHelper::GetFDQuery(grid->Column(0)), nullptr);
}

TEST_F(GridFixture, ExportPicksTheFormatAndAppendsItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The entry chosen in the dialog decides, its extension appended to a
    // name ending otherwise (an older Excel name as Excel gives the
    // workbook's); when the dialog cannot tell, a typed extension of ours.
    struct Case {
        // The field chosen is the position of the entry picked in the dialog, counted from 0:
        // xlsx, txt, csv, htm. That is one less than the numbers ExportFormatOfFileName returns.
        // With -1 the dialog does not say, and the typed extension decides, or xlsx if there is
        // none, as for exp4. The marker is a piece of content found in that format alone among
        // those offered here; PK opens the zip package an xlsx file is.
        QString typed, expected, marker;
        int chosen;
    } cases[] = {
        {QStringLiteral("list.csv"), QStringLiteral("list.csv"), QStringLiteral("\"xaby\""), -1},
        {QStringLiteral("list.TXT"), QStringLiteral("list.TXT"), QStringLiteral("xaby\t2\t1.1\r\n"), 1},
        {QStringLiteral("a.csv"), QStringLiteral("a.csv.xlsx"), QStringLiteral("PK"), 0},
        {QStringLiteral("b.TXT"), QStringLiteral("b.TXT.csv"), QStringLiteral("\"xaby\""), 2},
        {QStringLiteral("c.xlsx"), QStringLiteral("c.xlsx.htm"), QStringLiteral("<td>zAbz</td>"), 3},
        {QStringLiteral("page.htm"), QStringLiteral("page.htm"), QStringLiteral("<td>zAbz</td>"), -1},
        {QStringLiteral("doc.rtf"), QStringLiteral("doc.rtf"), QStringLiteral("\\cell"), -1},
        {QStringLiteral("table.htm.csv"), QStringLiteral("table.htm.csv"), QStringLiteral("\"zAbz\""), -1},
        {QStringLiteral("exp2"), QStringLiteral("exp2.csv"), QStringLiteral("\"zAbz\""), 2},
        {QStringLiteral("exp3.v1"), QStringLiteral("exp3.v1.txt"), QStringLiteral("xaby\t2"), 1},
        {QStringLiteral("exp4"), QStringLiteral("exp4.xlsx"), QStringLiteral("PK"), -1},
        {QStringLiteral("old.xls"), QStringLiteral("old.xlsx"), QStringLiteral("PK"), 0},
        {QStringLiteral("old1.xls"), QStringLiteral("old1.xls.csv"), QStringLiteral("\"zAbz\""), 2},
        {QStringLiteral("OLD2.XLS"), QStringLiteral("OLD2.xlsx"), QStringLiteral("PK"), -1},
    };
    for (const Case& c : cases) {
        // A new ScriptedUi for each case keeps the counts of dialogs and messages below at exactly
        // one.
        ScriptedUi ui;
        ui.PathAnswers.enqueue(dir.filePath(c.typed));
        ui.FilterAnswers.enqueue(c.chosen);
        // The success message asks whether to open the file; No is answered so that nothing is
        // started, which the empty ShellOpened confirms.
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        QString path;
        TDBGridEhHelper::ExportToFile(grid.get(), dir.filePath(QStringLiteral("x.xlsx")), path);
        // The path comes back through the third argument and names the file really written, which
        // differs from the typed one wherever an extension was added or replaced.
        EXPECT_EQ(path, dir.filePath(c.expected));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        // An xlsx file is binary and does not survive this conversion, but its leading PK is plain
        // ASCII and can still be found.
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(c.marker)) << qPrintable(c.typed) << "\n" << qPrintable(text);
        ASSERT_EQ(ui.Dialogs.size(), 1);
        EXPECT_EQ(ui.Dialogs.at(0).InitialDir, dir.path());
        EXPECT_EQ(ui.Dialogs.at(0).FileName, QStringLiteral("x.xlsx"));
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages.at(0).Caption, QStringLiteral("导出成功！"));
        EXPECT_TRUE(ui.ShellOpened.isEmpty());
    }
}

// Every format the export offers, read back in its own kind: each cell sits
// under the title of the grid column it came from, on rows where no two
// columns hold the same value, so a title beside its neighbour's column
// fails even with every column there. The titles are the grid's own, not
// the field names, and the grid's columns are not in the fields' order.
TEST(DBGridEhExport, EveryFormatPutsEachCellUnderItsOwnTitle)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Name"), ftString, 30);
    ds.AddField(QStringLiteral("Qty"), ftInteger);
    ds.AddField(QStringLiteral("Amount"), ftBCD, 2);
    ds.AddField(QStringLiteral("Remark"), ftString, 30);
    ASSERT_TRUE(ds.Open());
    // The texts carry the characters that are special in one format or another: comma and quotes
    // for csv, angle brackets and ampersand for htm, braces and backslash for rtf. A writer that
    // fails to escape them shifts or damages the cells read back.
    ASSERT_TRUE(ds.LoadRecords({
        {QStringLiteral("螺丝, \"M3\""), 12, QStringLiteral("1.10"), QStringLiteral("不锈钢 <A&B>")},
        {QStringLiteral("垫片"), 7, QStringLiteral("23.45"), QStringLiteral("{散装}\\箱")},
    }));
    TDBGridEh grid;
    grid.SetDataSet(&ds);
    grid.RebuildColumnsFromFields();
    const QStringList titles = {
        QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("备注")};
    for (int c = 0; c < titles.size(); ++c)
        grid.Column(c)->Title.Caption = titles[c];
    grid.horizontalHeader()->moveSection(3, 0); // 备注 dragged to the front
    // What the grid shows is taken as the expected table: one line of titles and two rows, in the
    // order on screen, so Remark comes first although it is the last field.
    const QList<QStringList> shown = exportedtable::Shown(&grid);
    ASSERT_EQ(shown.size(), 3);
    ASSERT_EQ(shown[0].first(), QStringLiteral("备注"));
    // Guards the test itself: were two columns alike, swapped titles could go unnoticed.
    exportedtable::ExpectNoTwoColumnsAlike(shown);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* ext : {"xlsx", "csv", "txt", "htm", "rtf"}) {
        SCOPED_TRACE(ext);
        ScriptedUi ui;
        const QString path = dir.filePath(QStringLiteral("list.") + QLatin1String(ext));
        ui.PathAnswers.enqueue(path);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // not opened afterwards
        QString written;
        TDBGridEhHelper::ExportToFile(&grid, dir.filePath(QStringLiteral("x.xlsx")), written);
        // The extension has to survive unchanged for each format, since Read is given the same
        // path.
        ASSERT_EQ(written, path) << ui.LastMessage().toStdString();
        const QList<QStringList> lines = exportedtable::Read(path);
        EXPECT_EQ(lines.size(), shown.size());
        exportedtable::ExpectUnderTheirTitles(lines, shown);
    }
}

TEST(DBGridEhExport, FormatFollowsTheExtension)
{
    // 0 stands for a name without a known format. Case and surrounding blanks are ignored, and the
    // last extension alone counts, so a.csv.bak gives 0. The old a.xls gives 0 too, which leaves
    // it to ExportToFile to turn such a name into an xlsx one.
    struct Case {
        const char* name;
        int format;
    } cases[] = {{"a.xlsx", 1}, {"a.TXT", 2}, {"a.csv", 3}, {"a.htm", 4}, {" a.rtf ", 5}, {"a", 0},
        {"a.xls", 0}, {"a.csv.bak", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TDBGridEhHelper::ExportFormatOfFileName(QString::fromUtf8(c.name)), c.format) << c.name;
}

TEST_F(GridFixture, ExportOfNothingFails)
{
    ScriptedUi ui;
    ASSERT_TRUE(ds.EmptyDataSet());
    // Starts with a text so that the empty path afterwards proves the failure cleared it. A caller
    // can then take an empty path as "nothing written".
    QString path = QStringLiteral("old");
    TDBGridEhHelper::ExportToFile(grid.get(), QStringLiteral("a.xlsx"), path);
    EXPECT_TRUE(path.isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("一条记录也没有，导出失败！"));
    // The check for rows comes before the file dialog, so the user is not asked for a name in
    // vain.
    EXPECT_TRUE(ui.Dialogs.isEmpty());
}

TEST(DBGridEhExport, RtfAndHtmlEscapeTheirSpecialCharacters)
{
    QTemporaryDir dir;
    TGridExportTable t;
    t.Captions = QStringList {QStringLiteral("名称")};
    // One cell holds the special characters of both formats, so each file also shows that the
    // other format's characters are left alone.
    t.Rows = {{QStringLiteral("a{b}\\<&>")}};
    QString error;
    ASSERT_TRUE(TDBGridEhExport::WriteRtf(t, dir.filePath(QStringLiteral("a.rtf")), error));
    ASSERT_TRUE(TDBGridEhExport::WriteHtml(t, dir.filePath(QStringLiteral("a.htm")), error));
    QFile rtf(dir.filePath(QStringLiteral("a.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray r = rtf.readAll();
    // Braces and the backslash get a backslash in front, while <, & and > stay as they are.
    EXPECT_TRUE(r.contains("a\\{b\\}\\\\<&>"));
    // RTF writes a character outside ASCII as its decimal code: 名 is U+540D, which is 21517. The
    // question mark is what a reader without Unicode shows instead.
    EXPECT_TRUE(r.contains("\\u21517?")); // 名
    QFile htm(dir.filePath(QStringLiteral("a.htm")));
    ASSERT_TRUE(htm.open(QIODevice::ReadOnly));
    // Each special character is escaped once. Replacing & after < would turn &lt; into &amp;lt;
    // and fail here.
    EXPECT_TRUE(htm.readAll().contains("a{b}\\&lt;&amp;&gt;"));
}

// What the header view draws: its model's header data, section by section.
TEST_F(GridFixture, HeaderShowsColumnTitlesAndTranslatedLabels)
{
    const QAbstractItemModel* header = grid->horizontalHeader()->model();
    ASSERT_NE(header, nullptr);
    // The section is looked up by field at each call, so the tests below do not depend on the
    // order of the columns.
    auto sectionOf = [&](const QString& AField) {
        return grid->SectionOfColumn(TDBGridEhHelper::FindColumnByFieldName(grid.get(), AField));
    };
    auto textOf = [&](const QString& AField) {
        return header->headerData(sectionOf(AField), Qt::Horizontal, Qt::DisplayRole).toString();
    };

    // The translator's display names reach columns without their own caption.
    TDataSetTranslator tr;
    tr.SetDataSet(&ds);
    // Each line gives the field name, its display name, its width and its alignment. The first of
    // these to matter here is the display name, which the header takes as the title.
    tr.LangStrings1().SetText(
        QStringLiteral("Name,商品名称,20,left\nQty,数量,8,right\nAmount,金额,10,right"));
    tr.TranslateDataSet();
    EXPECT_EQ(textOf(QStringLiteral("Name")), QStringLiteral("商品名称"));
    EXPECT_EQ(textOf(QStringLiteral("Amount")), QStringLiteral("金额"));

    // A caption set on the column wins, and the header is told to repaint.
    int changed = 0;
    QObject::connect(header, &QAbstractItemModel::headerDataChanged, [&changed] { ++changed; });
    TDBGridEhHelper::SetColumnTitleCaption(grid.get(), QStringLiteral("qty"), QStringLiteral("库存数量"));
    EXPECT_EQ(textOf(QStringLiteral("Qty")), QStringLiteral("库存数量"));
    EXPECT_GT(changed, 0);

    // Title alignment and font colour, not the field's.
    TDBGridEhHelper::CenterAllTitles(grid.get());
    const int qty = sectionOf(QStringLiteral("Qty"));
    // The alignment may carry vertical flags as well, so they are masked off before the
    // comparison.
    EXPECT_EQ(header->headerData(qty, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
            & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    TDBGridEhHelper::SetColumnTitleFontColor(grid.get(), QStringLiteral("Qty"), Qt::red);
    EXPECT_EQ(
        header->headerData(qty, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // A title without a colour of its own must answer with an invalid value, for then the header
    // paints it in its default colour.
    EXPECT_FALSE(
        header->headerData(sectionOf(QStringLiteral("Name")), Qt::Horizontal, Qt::ForegroundRole).isValid());
}

// A column's edit button sits in its cell editor and runs the column's click.
TEST_F(GridFixture, EditButtonsRunTheColumnsClick)
{
    int clicks = 0;
    TColumnEh* name = grid->FieldColumn(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    name->EditButtonVisible = true;
    name->EditButtonStyle = cbsDropDown;
    name->OnEditButtonClick = [&clicks] { ++clicks; };
    auto editorOf = [this](TColumnEh* AColumn) {
        // The delegate is called directly, without opening an editor in the view, so the view does
        // not manage this widget and the unique_ptr has to delete it. Its parent, the viewport,
        // outlives it.
        const QModelIndex index = grid->model()->index(0, grid->SectionOfColumn(AColumn));
        return std::unique_ptr<QWidget>(
            grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
    };
    std::unique_ptr<QWidget> editor = editorOf(name);
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    auto* button = line->findChild<QAction*>(QStringLiteral("EditButton"));
    ASSERT_NE(button, nullptr);
    button->trigger();
    EXPECT_EQ(clicks, 1);

    name->EditButtonVisible = false;
    // The setting is read when an editor is created, so a new one is needed to see the change. The
    // assignment deletes the first editor, after which line and button must not be used.
    editor = editorOf(name);
    EXPECT_EQ(editor->findChild<QAction*>(QStringLiteral("EditButton")), nullptr);
}

// A column with a pick list drops down its texts, the cell's own first when
// it is none of them; picking one writes it into the row at once.
TEST_F(GridFixture, APickListColumnWritesThePickedText)
{
    // The view opens an editor only on a cell whose flags allow editing, so the model is made
    // editable before edit is called.
    grid->Model()->SetEditable(true);
    TColumnEh* name = grid->FieldColumn(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    QStringList offered {QStringLiteral("AB"), QStringLiteral("cd")};
    // The list is asked for through a function when the editor opens, so it can differ from one
    // opening to the next.
    name->OnGetPickList = [&offered] { return offered; };
    name->DropDownRows = 30;
    grid->show();
    const QModelIndex first = grid->model()->index(0, grid->SectionOfColumn(name));
    grid->setCurrentIndex(first);
    grid->edit(first);
    auto* list = grid->viewport()->findChild<QComboBox*>(QStringLiteral("PickList"));
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The cell holds xaby, which is not offered, so it is put in front of the two offered texts.
    // Without it the list could not show the current value, and opening it would seem to change
    // the row.
    EXPECT_EQ(items, QStringList({"xaby", "AB", "cd"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("xaby"));
    EXPECT_EQ(list->maxVisibleItems(), 30);

    list->setCurrentIndex(2);
    // Setting the index in code does not emit activated, which Qt sends when a user picks an item,
    // so the test emits it. This signal is what writes the text.
    emit list->activated(2);
    EXPECT_EQ(first.data().toString(), QStringLiteral("cd"));
    // Qty is still 2, so the current record is still the first one and the pick changed just its
    // Name.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsInteger(), 2);

    // Without a pick list the cell is a plain text editor again.
    name->OnGetPickList = nullptr;
    const QModelIndex second = grid->model()->index(1, grid->SectionOfColumn(name));
    grid->setCurrentIndex(second);
    grid->edit(second);
    EXPECT_NE(grid->viewport()->findChild<QLineEdit*>(), nullptr);
}

// A list loaded before its window is shown opens with its first columns in
// sight, on the current row, whichever column the cursor's cell is in.
TEST_F(GridFixture, ShowingALoadedListKeepsItsFirstColumnsInSight)
{
    TDBGridEhHelper::SetColumnOrder(grid.get(), QStringLiteral("Qty,Name,Amount"));
    // Three columns of 300 make 900 in a grid 200 wide, so any scrolling to the cell of the cursor
    // would show in the scroll bar.
    for (const char* name : {"Qty", "Name", "Amount"})
        TDBGridEhHelper::FindColumnByFieldName(grid.get(), QLatin1String(name))->SetWidth(300);
    grid->resize(200, 150);
    // The cursor moves while the grid is still hidden, which is the case under test: the row must
    // be kept for the first showing.
    ds.First();
    ds.Last();
    grid->show();
    // Lets work queued by the showing run first; a scroll done late would otherwise come after the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->currentIndex().row(), ds.RecordCount() - 1);
}

} // namespace

// What a hide-duplicates column draws: a value equal to the row above's is
// left out; the other columns and a changed row show every value.
TEST(DBGridEhDuplicates, AValueRepeatedFromTheRowAboveIsNotDrawn)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("OrderNo"), ftString, 20);
    ds.AddField(QStringLiteral("Goods"), ftString, 20);
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.LoadRecords({{QStringLiteral("XS-1"), QStringLiteral("螺丝")},
        {QStringLiteral("XS-1"), QStringLiteral("垫片")}, {QStringLiteral("XS-2"), QStringLiteral("垫片")},
        {QStringLiteral("XS-2"), QStringLiteral("垫片")}}));
    TDBGridEh grid;
    grid.SetDataSet(&ds);
    grid.RebuildColumnsFromFields();
    // Two columns of 150 fit into the 400 of the grid, so both are painted in full and no text is
    // cut short.
    for (int i = 0; i < grid.ColumnCount(); ++i)
        grid.Column(i)->SetWidth(150);
    grid.resize(400, 300);
    grid.show();
    TDBGridEhHelper::SetColumnHideDuplicates(&grid, QStringLiteral("orderno"), true);
    // Paints the viewport anew at each call and picks out the text lying in each cell's rectangle.
    // A cell where nothing was drawn gives an empty string, so this tests the painting and not the
    // model's data.
    auto shown = [&grid](const char* AField) {
        const std::vector<paintedtexts::TPaintedText> texts = paintedtexts::TextsOf(grid.viewport());
        const int section = grid.SectionOfColumn(grid.FieldColumn(QLatin1String(AField)));
        QStringList out;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            out << paintedtexts::TextIn(texts, grid.visualRect(grid.model()->index(row, section)));
        return out;
    };
    EXPECT_EQ(shown("OrderNo"), (QStringList {"XS-1", "", "XS-2", ""}));
    // Goods repeats 垫片 three times and still shows each one, because hiding is set per column.
    EXPECT_EQ(shown("Goods"), (QStringList {"螺丝", "垫片", "垫片", "垫片"}));

    // Record numbers count from 1, so this is the second row, blank until now. Once it holds XS-9
    // it differs from the row above and is drawn; the third row still differs from its new
    // neighbour, and the fourth still repeats XS-2.
    ds.SetRecNo(2);
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName(QStringLiteral("OrderNo")).SetAsString(QStringLiteral("XS-9"));
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(shown("OrderNo"), (QStringList {"XS-1", "XS-9", "XS-2", ""}));

    TDBGridEhHelper::SetColumnHideDuplicates(&grid, QStringLiteral("OrderNo"), false);
    EXPECT_EQ(shown("OrderNo"), (QStringList {"XS-1", "XS-9", "XS-2", "XS-2"}));
}

namespace {

// A price column of NUMERIC(15,4) and a double column, one row.
struct NumberCellFixture : ::testing::Test {
    // Declared before the dataset and the grid and so destroyed last, which keeps it there for
    // messages raised while the grid goes away.
    ScriptedUi ui;
    TDataSet ds;
    TDBGridEh grid;

    void SetUp() override
    {
        // With 15 digits in all and 4 of them decimals, 11 are left for the whole part. This gives
        // the bound 99999999999.9999 named in the message below.
        ds.AddField(QStringLiteral("Price"), ftBCD, 4)->SetPrecision(15);
        ds.AddField(QStringLiteral("Weight"), ftFloat);
        ds.FieldByName(QStringLiteral("Price")).SetDisplayLabel(QStringLiteral("单价"));
        ASSERT_TRUE(ds.Open());
        ASSERT_TRUE(ds.LoadRecords({{QStringLiteral("2.5"), 0.0}}));
        grid.SetDataSet(&ds);
        grid.RebuildColumnsFromFields();
        grid.Model()->SetEditable(true);
        grid.show();
    }
    // The cell's editor opened as a click opens it.
    QLineEdit* Edit(const char* AField)
    {
        const QModelIndex cell = Cell(AField);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // Gives null when no editor opened or when it is not a line edit, so callers check the
        // result before typing.
        return qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    }
    QModelIndex Cell(const char* AField)
    {
        return grid.model()->index(0, grid.SectionOfColumn(grid.FieldColumn(QLatin1String(AField))));
    }
    // Reads the field's exact decimal with all 4 places, so an unchanged price is "2.5000" and a
    // rounded one would be seen.
    QString Stored() { return ds.FieldByName(QStringLiteral("Price")).AsBcd().ToString(); }
};

// A number typed into a decimal cell that its column cannot keep as typed
// is refused on Enter or Tab, naming the column and its bounds; the editor
// stays with the text and nothing is written. A mended text is stored as
// typed.
TEST_F(NumberCellFixture, ATypedNumberTheColumnCannotKeepStaysInTheEditor)
{
    struct Case {
        const char* Typed;
        const char* Told;
    };
    // Each text breaks a different rule: an exponent, two with six decimals where four fit, a
    // whole part of 12 digits where 11 fit, and letters. For 1e5 the message even writes out the
    // number, 100000, to type instead.
    const Case cases[] = {
        {"1e5", "单价“1e5”不能写成指数形式，请直接输入数字，如 100000。"},
        {"1.000006", "单价“1.000006”最多只能有4位小数，请重新输入。"},
        {"0.000001", "单价“0.000001”最多只能有4位小数，请重新输入。"},
        {"123456789012",
            "单价“123456789012”超出范围，只能在-99999999999.9999到99999999999.9999之间，请重新输入。"},
        {"12abc", "单价“12abc”不是数字，请重新输入。"},
    };
    for (const Case& c : cases)
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
            ui.Messages.clear();
            // A QPointer turns null when its widget is deleted, so the check after the key can
            // tell a closed editor from one that stayed, without touching freed memory.
            QPointer<QLineEdit> editor = Edit("Price");
            ASSERT_FALSE(editor.isNull()) << c.Typed;
            typedkeys::Retype(editor, QString::fromUtf8(c.Typed));
            typedkeys::Key(editor, key, key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
            // Closing and committing may be queued, so the events are run before the checks;
            // otherwise an editor about to close would pass as still open.
            QCoreApplication::processEvents();
            ASSERT_EQ(ui.Messages.size(), 1) << c.Typed << " " << key;
            EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.Told));
            ASSERT_FALSE(editor.isNull()) << c.Typed << " " << key;
            // The editor must also still belong to its cell, not merely exist.
            ASSERT_EQ(grid.indexWidget(Cell("Price")), editor.data()) << c.Typed << " " << key;
            EXPECT_EQ(editor->text(), QString::fromUtf8(c.Typed));
            EXPECT_EQ(Stored(), QStringLiteral("2.5000")) << c.Typed;
            // Leaves the refused text behind, so that the next pass opens a new editor on the
            // stored 2.5.
            typedkeys::Esc(editor);
        }
    ui.Messages.clear();
    // The second number uses all 15 digits the column can hold, 11 before the point and 4 after,
    // so it must be kept to the last digit.
    for (const char* typed : {"1000000", "99999999999.1235"}) {
        QLineEdit* editor = Edit("Price");
        ASSERT_NE(editor, nullptr);
        typedkeys::Retype(editor, QString::fromUtf8(typed));
        typedkeys::Enter(editor);
        QCoreApplication::processEvents(); // Enter commits the editor once it has finished
        TBcd typedExact;
        ASSERT_TRUE(TBcd::FromString(QString::fromUtf8(typed), 4, typedExact));
        EXPECT_EQ(Stored(), typedExact.ToString());
        // The cell shows the number as typed, without the zeros that fill up the stored text:
        // 1000000, not 1000000.0000.
        EXPECT_EQ(Cell("Price").data(Qt::DisplayRole).toString(), QString::fromUtf8(typed));
    }
    EXPECT_EQ(ui.Messages.size(), 0) << ui.LastMessage().toStdString();
}

// A double opens in its editor written out in digits, as it is read back:
// no exponent, no binary remainder.
TEST_F(NumberCellFixture, ADoubleEditsAsItsDecimal)
{
    // Each value would look different in a plain conversion: 0.1 + 0.2 is stored as
    // 0.30000000000000004, and 1e6 or 0.00001 may come out with an exponent. The last has 13
    // digits, all of which have to stay.
    const std::pair<double, const char*> cases[]
        = {{1e6, "1000000"}, {0.1 + 0.2, "0.3"}, {0.00001, "0.00001"}, {123456789012.5, "123456789012.5"}};
    for (const auto& [value, shown] : cases) {
        ASSERT_TRUE(ds.Edit());
        ASSERT_TRUE(ds.FieldByName(QStringLiteral("Weight")).SetAsFloat(value));
        // Posted before the editor opens, so that the editor reads a stored value and not one
        // still being edited.
        ASSERT_TRUE(ds.Post());
        QLineEdit* editor = Edit("Weight");
        ASSERT_NE(editor, nullptr) << shown;
        EXPECT_EQ(editor->text(), QString::fromUtf8(shown));
        typedkeys::Esc(editor);
    }
}

} // namespace
