/*
 * Checks the static helpers that make a QTreeWidget behave as a flat list view: creating and
 * placing rows, moving the selection, check marks, column lookup, row objects, guard notices and
 * cell images. Most tests build a small list with MakeList, call the helpers and read the result
 * back from the widget, often as captions or selected row numbers. Because captions are the
 * original row numbers, they show which rows survived or moved. Where silence matters, a
 * dataChanged counter or the hints collected by ScriptedUi shows that nothing happened.
 */
#include "utils/widgets/ListViewHelper.h"

#include "support/ScriptedUi.h"
#include "utils/system/ImageList.h"
#include "utils/text/KestObject.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace listviewhelpertest_detail {

// A list view with the given column count and rows captioned "0", "1", ...
std::unique_ptr<QTreeWidget> MakeList(int columns, int rows)
{
    auto lv = std::make_unique<QTreeWidget>();
    lv->setColumnCount(columns);
    lv->setRootIsDecorated(false);
    for (int i = 0; i < rows; ++i)
        TListViewHelper::AddItem(lv.get())->setText(0, QString::number(i));
    return lv;
}

QStringList Captions(const QTreeWidget* lv)
{
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        out << lv->topLevelItem(i)->text(0);
    return out;
}

// Walks the rows from the top, so the result is ascending whatever order the rows were selected
// in; expected lists must be written that way.
QList<int> SelectedRows(const QTreeWidget* lv)
{
    QList<int> out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        if (lv->topLevelItem(i)->isSelected())
            out << i;
    }
    return out;
}

// Reports its own destruction through the flag, which must outlive the object. Without a flag the
// destructor does nothing, which suits rows that live on the stack.
class Row : public TObject {
public:
    explicit Row(bool* freed = nullptr)
        : m_freed(freed)
    {
    }
    ~Row() override
    {
        if (m_freed)
            *m_freed = true;
    }

private:
    bool* m_freed;
};

TEST(ListViewHelper, NewItemsHaveOneEmptyTextPerColumnAndOnlyThoseCellsCanBeWritten)
{
    auto lv = MakeList(4, 0);
    QTreeWidgetItem* item = TListViewHelper::AddItem(lv.get());
    ASSERT_NE(item, nullptr);
    // Four columns are the caption plus three sub-items, so the writable columns run from 0 to 3.
    EXPECT_EQ(TListItemHelper::GetSubItemCount(item), 3);
    EXPECT_EQ(TListItemHelper::GetImageIndex(item), -1);
    EXPECT_EQ(TListItemHelper::GetStateIndex(item), -1);
    EXPECT_EQ(TListItemHelper::GetData(item), nullptr);

    TListItemHelper::SetText_ByCol(item, 3, QStringLiteral("c3"));
    TListItemHelper::SetText_ByCol(item, 4, QStringLiteral("c4"));
    TListItemHelper::SetText_ByCol(item, -1, QStringLiteral("bad"));
    EXPECT_EQ(item->text(3), QStringLiteral("c3"));
    // QTreeWidgetItem::setText alone would have widened the item to five columns, so a count of 4
    // shows that the helper held the write back.
    EXPECT_EQ(item->columnCount(), 4) << "column 4 is beyond the sub-items and is ignored";
    TListItemHelper::SetImageIndex_ByCol(item, 4, 2);
    // Reading outside the sub-items gives -1, the same answer as a cell without an image.
    EXPECT_EQ(TListItemHelper::GetImageIndex_ByCol(item, 4), -1);
    TListItemHelper::SetImageIndex_ByCol(item, 2, 7);
    EXPECT_EQ(TListItemHelper::GetImageIndex_ByCol(item, 2), 7);

    // An item made elsewhere gets its missing sub-items on request.
    auto* bare = new QTreeWidgetItem(lv.get());
    bare->setText(0, QStringLiteral("bare"));
    // The constructor used above creates only what is written to it, so the item has a caption and
    // no sub-items until they are filled in from the view's columns.
    TListItemHelper::FillSubItems(bare);
    EXPECT_EQ(TListItemHelper::GetSubItemCount(bare), 3);
}

TEST(ListViewHelper, InsertItemPlacesTheRowAndClampsTheIndex)
{
    auto lv = MakeList(2, 2);
    // From "0", "1" the list becomes "0", "a", "1"; 99 is past the end and appends "z"; -3 is
    // clamped to the front. This differs from the faces' InsertToBefore, where a negative index
    // appends.
    TListViewHelper::InsertItem(lv.get(), 1)->setText(0, QStringLiteral("a"));
    TListViewHelper::InsertItem(lv.get(), 99)->setText(0, QStringLiteral("z"));
    TListViewHelper::InsertItem(lv.get(), -3)->setText(0, QStringLiteral("first"));
    EXPECT_EQ(Captions(lv.get()), (QStringList {"first", "0", "a", "1", "z"}));
    EXPECT_EQ(TListItemHelper::GetSubItemCount(lv->topLevelItem(2)), 1);
}

TEST(ListViewHelper, WritingTheSameTextOrImageChangesNothing)
{
    auto lv = MakeList(3, 1);
    QTreeWidgetItem* item = lv->topLevelItem(0);
    TListItemHelper::SetText_ByCol(item, 1, QStringLiteral("x"));
    TListItemHelper::SetImageIndex_ByCol(item, 1, 4);
    // Counting starts after the first text and image are in place, so the four repeated writes
    // below must not raise it.
    int changes = 0;
    QObject::connect(lv->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    TListItemHelper::SetText_ByCol(item, 1, QStringLiteral("x"));
    TListItemHelper::SetText_ByCol(item, 0, QStringLiteral("0"));
    TListItemHelper::SetImageIndex_ByCol(item, 1, 4);
    // Column 2 has no image yet, so -1 is already its value and counts as no change.
    TListItemHelper::SetImageIndex_ByCol(item, 2, -1);
    EXPECT_EQ(changes, 0);
    TListItemHelper::SetText_ByCol(item, 1, QStringLiteral("y"));
    // Asks only for at least one signal, so the number of signals per write is left open.
    EXPECT_GT(changes, 0);
}

TEST(ListViewHelper, DeleteItemAndSelectNextSelectsTheRowThatTookItsPlace)
{
    struct Case {
        int rows;
        int deleted;
        int selectedAfter; // -1: nothing returned
    };
    const Case cases[] = {
        {5, 4, 3}, // the last: the new last row
        {5, 1, 1}, // a middle one: the row that moved up
        {5, 0, 0}, {1, 0, -1}, // the only one: nothing left
    };
    for (const Case& c : cases) {
        auto lv = MakeList(2, c.rows);
        // Captions are the original rows.
        const int original = c.selectedAfter < c.deleted ? c.selectedAfter : c.selectedAfter + 1;
        // Rows below the deleted one move up, so their captions run one ahead of their positions.
        // For {5, 1, 1} the selected row 1 carries caption "2"; for {5, 4, 3} row 3 lies above the
        // deleted one and keeps caption "3".
        QTreeWidgetItem* got
            = TListViewHelper::DeleteItemAndSelectNext(lv.get(), lv->topLevelItem(c.deleted));
        EXPECT_EQ(lv->topLevelItemCount(), c.rows - 1);
        // After the only row is deleted there is nothing to select, so the result is null and the
        // checks on it are skipped.
        if (c.selectedAfter < 0) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        ASSERT_NE(got, nullptr) << c.rows << " " << c.deleted;
        EXPECT_EQ(got->text(0), QString::number(original));
        EXPECT_EQ(TListViewHelper::GetItemIndex(lv.get()), c.selectedAfter);
    }
    auto lv = MakeList(2, 2);
    // A null item and an empty selection both delete nothing, hence the unchanged count of 2
    // below.
    EXPECT_EQ(TListViewHelper::DeleteItemAndSelectNext(lv.get(), nullptr), nullptr);
    EXPECT_EQ(TListViewHelper::DeleteSelected(lv.get()), nullptr) << "nothing selected";
    EXPECT_EQ(lv->topLevelItemCount(), 2);
}

TEST(ListViewHelper, SelectNextAndPriorStopAtTheEnds)
{
    auto lv = MakeList(1, 3);
    EXPECT_EQ(TListViewHelper::SelectNext(lv.get()), lv->topLevelItem(0)) << "nothing selected: the first";
    EXPECT_EQ(TListViewHelper::SelectNext(lv.get()), lv->topLevelItem(1));
    EXPECT_EQ(SelectedRows(lv.get()), QList<int> {1});
    EXPECT_EQ(TListViewHelper::SelectNext(lv.get()), lv->topLevelItem(2));
    // At the last row the call returns null instead of wrapping round, and it does not clear the
    // selection.
    EXPECT_EQ(TListViewHelper::SelectNext(lv.get()), nullptr);
    EXPECT_EQ(SelectedRows(lv.get()), QList<int> {2}) << "the selection stays on the last row";

    EXPECT_EQ(TListViewHelper::SelectPrior(lv.get()), lv->topLevelItem(1));
    EXPECT_EQ(TListViewHelper::SelectFirst(lv.get(), true), lv->topLevelItem(0));
    // Row 0 is selected by the line above, so there is no earlier row; null here mirrors
    // SelectNext at the other end.
    EXPECT_EQ(TListViewHelper::SelectPrior(lv.get()), nullptr);
    EXPECT_EQ(TListViewHelper::SelectLast(lv.get(), false), lv->topLevelItem(2));
    EXPECT_EQ(SelectedRows(lv.get()), QList<int> {2});

    auto empty = MakeList(1, 0);
    EXPECT_EQ(TListViewHelper::SelectFirst(empty.get(), true), nullptr);
    EXPECT_EQ(TListViewHelper::SelectNext(empty.get()), nullptr);
    EXPECT_EQ(TListViewHelper::GetItemIndex(empty.get()), -1);
}

TEST(ListViewHelper, ItemIndexIsTheFirstSelectedRowAndSetItemIndexChecksTheRange)
{
    auto lv = MakeList(1, 4);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row 3 is selected before row 1 to show that the index follows row order, not the order of
    // selection.
    lv->topLevelItem(3)->setSelected(true);
    lv->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(TListViewHelper::GetItemIndex(lv.get()), 1);
    // With four rows, 4 is the first index past the end. Both bad values leave the selection of
    // rows 1 and 3 as it was.
    TListViewHelper::SetItemIndex_Safe(lv.get(), 4);
    TListViewHelper::SetItemIndex_Safe(lv.get(), -1);
    EXPECT_EQ(SelectedRows(lv.get()), (QList<int> {1, 3}));
    // A valid index replaces the whole selection, even in a list that allows several selected
    // rows.
    TListViewHelper::SetItemIndex_Safe(lv.get(), 2);
    EXPECT_EQ(SelectedRows(lv.get()), QList<int> {2});
}

TEST(ListViewHelper, SelectByCaptionAndFirstCheckedKeepOtherSelectionsInAMultiSelectList)
{
    auto lv = MakeList(1, 0);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Switched on before the rows are added, so that each new row gets its check box.
    TListViewHelper::SetCheckboxes(lv.get(), true);
    for (const char* caption : {"Alpha", "Beta", "gamma"})
        TListViewHelper::AddItem(lv.get())->setText(0, QString::fromLatin1(caption));
    lv->topLevelItem(0)->setSelected(true);

    // The caption is compared without its outer blanks and without regard to case, so this finds
    // "gamma". Row 0 stays selected because the match is added to the selection.
    EXPECT_EQ(TListViewHelper::SelectByCaption(lv.get(), QStringLiteral("  GAMMA ")), lv->topLevelItem(2));
    EXPECT_EQ(SelectedRows(lv.get()), (QList<int> {0, 2}));
    EXPECT_EQ(TListViewHelper::SelectByCaption(lv.get(), QStringLiteral("delta")), nullptr);

    EXPECT_EQ(TListViewHelper::SelectFirstChecked(lv.get()), nullptr);
    TListItemHelper::SetChecked(lv->topLevelItem(1), true);
    EXPECT_EQ(TListViewHelper::SelectFirstChecked(lv.get()), lv->topLevelItem(1));
    EXPECT_EQ(SelectedRows(lv.get()), (QList<int> {0, 1, 2}));

    // A single-selection list keeps one selected row, as the platform's does.
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows 0, 1 and 2 are all selected when the mode changes, so the call must drop the other two
    // even though its own target is already selected.
    EXPECT_EQ(TListViewHelper::SelectByCaption(lv.get(), QStringLiteral("alpha")), lv->topLevelItem(0));
    EXPECT_EQ(SelectedRows(lv.get()), QList<int> {0});
}

TEST(ListViewHelper, CheckMarksAreCountedSetReversedAndDeleted)
{
    auto lv = MakeList(1, 0);
    TListViewHelper::SetCheckboxes(lv.get(), true);
    for (int i = 0; i < 4; ++i)
        TListViewHelper::AddItem(lv.get())->setText(0, QString::number(i));
    EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Unchecked) << "new rows show a check box";
    EXPECT_EQ(TListViewHelper::GetCheckedCount(lv.get()), 0);
    // All four are checked, then 0 and 2 are cleared, leaving 1 and 3. Reversing swaps that to 0
    // and 2, which are deleted, so the captions "1" and "3" remain.
    TListViewHelper::SetAllChecked(lv.get(), true);
    EXPECT_EQ(TListViewHelper::GetCheckedCount(lv.get()), 4);
    TListItemHelper::SetChecked(lv->topLevelItem(0), false);
    TListItemHelper::SetChecked(lv->topLevelItem(2), false);
    TListViewHelper::ReverseChecked(lv.get());
    EXPECT_EQ(TListViewHelper::GetCheckedCount(lv.get()), 2);
    EXPECT_TRUE(TListViewHelper::DeleteCheckedItems(lv.get()));
    EXPECT_EQ(Captions(lv.get()), (QStringList {"1", "3"}));
    TListViewHelper::UncheckAll(lv.get());
    EXPECT_EQ(TListViewHelper::GetCheckedCount(lv.get()), 0);
    EXPECT_TRUE(TListViewHelper::ClearItems(lv.get()));
    EXPECT_EQ(TListViewHelper::GetItemCount(lv.get()), 0);
}

TEST(ListViewHelper, GetColumnAtAddsUpTheWidthsInIndexOrder)
{
    auto lv = MakeList(2, 0);
    // Otherwise the last column would stretch to fill the view and the widths of 100 and 50 would
    // not hold.
    lv->header()->setStretchLastSection(false);
    lv->setColumnWidth(0, 100);
    lv->setColumnWidth(1, 50);
    struct Case {
        int x;
        int column;
    };
    // Column 0 answers for x from 1 to 99 and column 1 from 100 to 149. A boundary belongs to the
    // column on its right, 150 is already past the total, and 0 counts as outside.
    const Case cases[] = {{-5, -1}, {0, -1}, {1, 0}, {99, 0}, {100, 1}, {149, 1}, {150, -1}, {1000, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TListViewHelper::GetColumnAt(lv.get(), c.x), c.column) << "x = " << c.x;
        EXPECT_EQ(TListViewHelper::GetColumnIndexAt(lv.get(), c.x), c.column);
    }
    EXPECT_EQ(TListColumnsHelper::GetTotalWidth(lv.get()), 150);
    // A null view is accepted and treated as having no columns.
    EXPECT_EQ(TListViewHelper::GetColumnAt(nullptr, 10), -1);
    EXPECT_EQ(TListViewHelper::GetColumnCount(nullptr), 0);
}

TEST(ListViewHelper, ColumnsAreFoundByTrimmedCaptionIgnoringAsciiCase)
{
    auto lv = MakeList(3, 0);
    lv->setHeaderLabels({QStringLiteral("单号"), QStringLiteral(" Name "), QStringLiteral("name")});
    lv->header()->setStretchLastSection(false);
    // Both " Name " and "name" match once trimmed and compared without case; the lower index wins.
    EXPECT_EQ(TListViewHelper::GetColumnByCaption(lv.get(), QStringLiteral("NAME")), 1);
    EXPECT_EQ(TListViewHelper::GetColumnByCaption(lv.get(), QStringLiteral("单号 ")), 0);
    EXPECT_EQ(TListViewHelper::GetColumnByCaption(lv.get(), QStringLiteral("金额")), -1);
    // Uses the same lookup, so the width goes to column 1 and not to the exact match in column 2.
    // An unknown caption gives false.
    EXPECT_TRUE(TListViewHelper::SetColumnWidthByCaption(lv.get(), QStringLiteral("name"), 77));
    EXPECT_EQ(lv->columnWidth(1), 77);
    EXPECT_FALSE(TListViewHelper::SetColumnWidthByCaption(lv.get(), QStringLiteral("金额"), 77));
}

TEST(ListViewHelper, RowNumbersHaveLeadingZeros)
{
    auto lv = MakeList(2, 3);
    // Writes each row's position, counted from 1, into column 1 and pads it to three digits, so
    // row 2 shows "003".
    TListViewHelper::RefreshRowNos(lv.get(), 1, 3);
    EXPECT_EQ(lv->topLevelItem(0)->text(1), QStringLiteral("001"));
    EXPECT_EQ(lv->topLevelItem(2)->text(1), QStringLiteral("003"));
    // Column 0 with a width of one digit: row 1 becomes "2" without padding.
    TListItemHelper::SetRowNo(lv->topLevelItem(1), 0, 1);
    EXPECT_EQ(lv->topLevelItem(1)->text(0), QStringLiteral("2"));
}

TEST(ListViewHelper, DataIsTheRowsObjectAndFreeDataDeletesIt)
{
    auto lv = MakeList(1, 2);
    bool freed = false;
    // Owned by the row from SetData on and deleted by FreeData, so it comes from new and is not
    // deleted here.
    auto* row = new Row(&freed);
    TListItemHelper::SetData(lv->topLevelItem(1), row);
    // Data on row 1 is not enough: without a selected row the result is null.
    EXPECT_EQ(TListViewHelper::GetSelectedData(lv.get()), nullptr);
    TListViewHelper::SetItemIndex_Safe(lv.get(), 1);
    EXPECT_EQ(TListViewHelper::GetSelectedObject(lv.get()), row);
    TListItemHelper::FreeData(lv->topLevelItem(1));
    EXPECT_TRUE(freed);
    // The item outlives its object and its pointer is cleared, which is what makes the second
    // FreeData below harmless.
    EXPECT_EQ(TListItemHelper::GetDataObject(lv->topLevelItem(1)), nullptr);
    TListItemHelper::FreeData(lv->topLevelItem(1)); // nothing left to free
}

TEST(ListViewHelper, GuardsShowTheirNoticesOverTheList)
{
    const QString none = QStringLiteral("一条记录也没有！");
    const QString unchecked = QStringLiteral("一个打勾记录也没有，请先打勾！");
    const QString unselected = QStringLiteral("请先选中一条记录！");
    // Each state other than Empty has three rows, and the guards see only what the state adds: a
    // mark, a selection, or a selection with data.
    enum State { Empty, Unchecked, Checked, SelectedNoData, SelectedWithData };
    using Guard = bool (*)(QTreeWidget*);
    struct Case {
        const char* name;
        Guard guard;
        State state;
        bool result;
        QStringList hints;
    };
    // The result has two senses: for the IsEmpty guards true means stop, while for
    // CheckSelectedData_ShowHint true means the data is there. On an empty list the combined
    // guards give two hints in this order, first that there are no records, then that none is
    // checked or selected.
    const Case cases[] = {
        {"IsEmpty empty", TListViewHelper::IsEmpty_ShowHint, Empty, true, {none}},
        {"IsEmpty rows", TListViewHelper::IsEmpty_ShowHint, Unchecked, false, {}},
        {"NoneChecked empty", TListViewHelper::IsEmptyOrNoneChecked_ShowHint, Empty, true, {none, unchecked}},
        {"NoneChecked rows", TListViewHelper::IsEmptyOrNoneChecked_ShowHint, Unchecked, true, {unchecked}},
        {"NoneChecked one", TListViewHelper::IsEmptyOrNoneChecked_ShowHint, Checked, false, {}},
        {"NoneSelected empty", TListViewHelper::IsEmptyOrNoneSelected_ShowHint, Empty, true,
            {none, unselected}},
        {"NoneSelected rows", TListViewHelper::IsEmptyOrNoneSelected_ShowHint, Unchecked, true, {unselected}},
        {"NoneSelected one", TListViewHelper::IsEmptyOrNoneSelected_ShowHint, SelectedNoData, false, {}},
        {"SelectedData empty", TListViewHelper::CheckSelectedData_ShowHint, Empty, false, {none, unselected}},
        {"SelectedData none", TListViewHelper::CheckSelectedData_ShowHint, Unchecked, false, {unselected}},
        {"SelectedData no data", TListViewHelper::CheckSelectedData_ShowHint, SelectedNoData, false,
            {unselected}},
        {"SelectedData data", TListViewHelper::CheckSelectedData_ShowHint, SelectedWithData, true, {}},
    };
    for (const Case& c : cases) {
        auto lv = MakeList(1, c.state == Empty ? 0 : 3);
        // Lives on the stack, so it may be set as data but must not be passed to FreeData.
        Row row;
        if (c.state == Checked)
            TListItemHelper::SetChecked(lv->topLevelItem(1), true);
        if (c.state == SelectedNoData || c.state == SelectedWithData)
            TListViewHelper::SetItemIndex_Safe(lv.get(), 1);
        if (c.state == SelectedWithData)
            TListItemHelper::SetData(lv->topLevelItem(1), &row);
        // Created before the guard is called so that its hints are collected; a new one per case
        // keeps the lists apart.
        ScriptedUi ui;
        EXPECT_EQ(c.guard(lv.get()), c.result) << c.name;
        EXPECT_EQ(ui.Hints, c.hints) << c.name;
        // Each hint must be attached to the list itself. The const view lets the loop read the
        // container without detaching it.
        for (QWidget* control : std::as_const(ui.HintControls))
            EXPECT_EQ(control, lv.get()) << c.name;
    }
}

TEST(ListViewHelper, CellImagesShowThePicturesOfTheViewsImageList)
{
    auto lv = MakeList(2, 1);
    TImageList images;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    images.Add(red);
    // The view must know its image list before an index can be turned into a picture. The list
    // holds one picture, so 0 is the only valid index.
    TImageList::SetImages(lv.get(), &images);
    QTreeWidgetItem* item = lv->topLevelItem(0);
    TListItemHelper::SetImageIndex_ByCol(item, 1, 0);
    EXPECT_FALSE(item->icon(1).isNull());
    // The cell already shows the red picture, so the out-of-range index has to remove it rather
    // than leave the old one standing.
    TListItemHelper::SetImageIndex_ByCol(item, 1, 5);
    EXPECT_TRUE(item->icon(1).isNull()) << "an index outside the list shows nothing";
}

} // namespace listviewhelpertest_detail
