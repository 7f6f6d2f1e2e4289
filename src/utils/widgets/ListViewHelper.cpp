/*
 * Treats a QTreeWidget as a flat table whose rows are its top-level items, and keeps all state in
 * the widget itself: the selection in its selection model, ticks in the check state of column 0,
 * image numbers, state numbers and the object pointer in item data roles. A new row is built
 * first, then put into the view, then filled with empty texts, because the cell setters refuse a
 * column the item does not have yet. Selecting goes through SelectAlone or SelectAlso, with
 * MakeVisible after it where scrolling is wanted. Deleting rows leaves their objects alive, so
 * FreeData has to run before an owning item goes. A null view counts as an empty list.
 */
#include "utils/widgets/ListViewHelper.h"

#include "utils/system/ImageList.h"
#include "utils/system/ItemDataRoles.h"
#include "utils/system/zVclHelper.h"
#include "utils/text/KestObject.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"
#include "utils/widgets/ControlHelper.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <limits>

namespace listviewhelper_detail {

// Name of a dynamic property on the view. A view that never had it set gives an invalid QVariant,
// which reads as false, so check boxes are off by default.
const char* const kCheckboxesProperty = "Checkboxes";

// The flag is handed on unchanged; the guards below pass 16 with the stop notice and 48 with the
// warnings.
void ShowNotice(QTreeWidget* lv, const QString& text, int iconFlag)
{
    TClassHelperProcedure::ShowHintText(lv, text, iconFlag);
}

QString NoRecordText()
{
    return QStringLiteral("一条记录也没有！");
}

QString NoneCheckedText()
{
    return QStringLiteral("一个打勾记录也没有，请先打勾！");
}

QString NoneSelectedText()
{
    return QStringLiteral("请先选中一条记录！");
}

// A cell that was never written has an invalid QVariant, which toInt() would turn into 0. The
// absent value keeps such a cell apart from one that really holds 0.
int ReadInt(const QTreeWidgetItem* item, int column, int role, int absent)
{
    const QVariant v = item->data(column, role);
    return v.isValid() ? v.toInt() : absent;
}

// A cell without a value compares as absent, so writing -1 with absent -1 to an untouched cell
// returns at once and stores nothing. An unchanged value causes no data change in the view either.
void WriteIntIfChanged(QTreeWidgetItem* item, int column, int role, int value, int absent)
{
    if (ReadInt(item, column, role, absent) == value)
        return;
    item->setData(column, role, value);
    // The cell shows the picture from its view's image list, if the view has one.
    const TImageList* images = item->treeWidget() ? TImageList::GetImages(item->treeWidget()) : nullptr;
    // Only the image index has a picture to set; a state index is stored as a number and leaves
    // the icon alone. An item outside a view, or in a view without an image list, keeps just the
    // number.
    if (role == ItemDataRole::ImageIndex && images)
        item->setIcon(column, images->IconOf(value));
}

// A new row: image and state index -1, no data, a check box when the view shows them.
QTreeWidgetItem* NewItem(QTreeWidget* lv)
{
    // Created without a parent, so it belongs to the caller until it is put into a view.
    auto* item = new QTreeWidgetItem();
    item->setData(0, ItemDataRole::ImageIndex, -1);
    item->setData(0, ItemDataRole::StateIndex, -1);
    // Qt draws a check box only for an item that has a check state value, so an explicit Unchecked
    // is needed to show an empty box.
    if (TListViewHelper::HasCheckboxes(lv))
        item->setCheckState(0, Qt::Unchecked);
    return item;
}

// The view's scrolling goes only as far as needed; a row that already shows
// in part stays where it is when APartialOK.
void MakeVisible(QTreeWidgetItem* item, bool partialOK)
{
    QTreeWidget* lv = item ? item->treeWidget() : nullptr;
    if (!lv)
        return;
    if (partialOK) {
        // visualItemRect is in viewport coordinates, hence the comparison with the viewport's
        // rectangle. A row reaching from y = -10 to 9 still intersects it and is not scrolled; a
        // row without a valid rectangle goes on to scrollToItem.
        const QRect r = lv->visualItemRect(item);
        if (r.isValid() && r.intersects(lv->viewport()->rect()))
            return;
    }
    lv->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

// NoUpdate moves the current row without touching the selection, so the outcome rests on the
// explicit clear before it and the setSelected after it, whatever the view's selection mode. The
// item must not be null and must belong to lv.
void SelectAlone(QTreeWidget* lv, QTreeWidgetItem* item)
{
    lv->clearSelection();
    lv->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
}

// Selecting one more item; a single-selection view drops the other one, as
// the platform's list view does.
void SelectAlso(QTreeWidget* lv, QTreeWidgetItem* item)
{
    const auto mode = lv->selectionMode();
    // setSelected writes to the selection model, which does not enforce the view's
    // single-selection mode by itself. Without this clear, two rows could be selected at once in
    // such a view.
    if (mode == QAbstractItemView::SingleSelection || mode == QAbstractItemView::NoSelection)
        lv->clearSelection();
    lv->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
}

// The index is 0-based and the number shown is 1-based: index 0 with length 4 gives 0001. The text
// goes through SetText_ByCol, so a column the item lacks is left alone.
void SetRowNoAt(QTreeWidgetItem* item, int index, int column, int length)
{
    TListItemHelper::SetText_ByCol(item, column, TxString::IntTo0000N(index + 1, length));
}

} // namespace listviewhelper_detail

namespace TListViewHelper {

QTreeWidgetItem* AddItem(QTreeWidget* lv)
{
    if (!lv)
        return nullptr;
    QTreeWidgetItem* item = listviewhelper_detail::NewItem(lv);
    // From here on the view owns the item and deletes it.
    lv->addTopLevelItem(item);
    FillSubItems(lv, item);
    return item;
}

QTreeWidgetItem* InsertItem(QTreeWidget* lv, int AIndex)
{
    if (!lv)
        return nullptr;
    QTreeWidgetItem* item = listviewhelper_detail::NewItem(lv);
    // With 3 rows, -5 becomes 0 (before the first row) and 9 becomes 3 (after the last).
    lv->insertTopLevelItem(qBound(0, AIndex, lv->topLevelItemCount()), item);
    FillSubItems(lv, item);
    return item;
}

void FillSubItems(QTreeWidget* lv, QTreeWidgetItem* AItem)
{
    if (!lv || !AItem)
        return;
    const int columns = lv->columnCount();
    // Starts at the item's own column count, so texts already there are kept. A fresh item has
    // only column 0 from its image and state index; in a view of 4 columns the loop then adds
    // columns 1 to 3.
    for (int c = AItem->columnCount(); c < columns; ++c)
        AItem->setText(c, QString());
}

int GetItemCount(const QTreeWidget* lv)
{
    return lv ? lv->topLevelItemCount() : 0;
}

int GetColumnCount(const QTreeWidget* lv)
{
    return lv ? lv->columnCount() : 0;
}

QTreeWidgetItem* GetFirstItem(const QTreeWidget* lv)
{
    return GetItemCount(lv) > 0 ? lv->topLevelItem(0) : nullptr;
}

QTreeWidgetItem* GetLastItem(const QTreeWidget* lv)
{
    const int n = GetItemCount(lv);
    return n > 0 ? lv->topLevelItem(n - 1) : nullptr;
}

// The selection model lists one index per selected cell and promises no row order, so the smallest
// top-level row is searched for. With row 5 selected first and row 2 after it, the result is 2.
int GetItemIndex(const QTreeWidget* lv)
{
    if (!lv || !lv->selectionModel())
        return -1;
    int best = -1;
    const QModelIndexList rows = lv->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : rows) {
        if (index.parent().isValid())
            continue;
        if (best < 0 || index.row() < best)
            best = index.row();
    }
    return best;
}

QTreeWidgetItem* GetSelected(const QTreeWidget* lv)
{
    const int index = GetItemIndex(lv);
    return index >= 0 ? lv->topLevelItem(index) : nullptr;
}

// An index out of range leaves the selection as it is; -1 does not clear it.
void SetItemIndex_Safe(QTreeWidget* lv, int AIndex)
{
    if (AIndex >= 0 && AIndex < GetItemCount(lv))
        listviewhelper_detail::SelectAlone(lv, lv->topLevelItem(AIndex));
}

// Null means either that no row is selected or that the selected row carries no object; the caller
// cannot tell which from the result.
TObject* GetSelectedData(const QTreeWidget* lv)
{
    const QTreeWidgetItem* item = GetSelected(lv);
    return item ? TListItemHelper::GetData(item) : nullptr;
}

TObject* GetSelectedObject(const QTreeWidget* lv)
{
    return GetSelectedData(lv);
}

void SetCheckboxes(QTreeWidget* lv, bool AOn)
{
    if (!lv)
        return;
    lv->setProperty(listviewhelper_detail::kCheckboxesProperty, AOn);
    for (int i = 0, n = lv->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        // Writing back the state just read looks idle but makes the box appear: checkState() gives
        // Unchecked for an item without a value, and existing ticks survive. Switching off stores
        // an empty value, which removes the box and its tick, so off and on again leaves all rows
        // unticked.
        if (AOn)
            item->setCheckState(0, item->checkState(0));
        else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

bool HasCheckboxes(const QTreeWidget* lv)
{
    return lv && lv->property(listviewhelper_detail::kCheckboxesProperty).toBool();
}

int GetCheckedCount(const QTreeWidget* lv)
{
    int count = 0;
    for (int i = 0, n = GetItemCount(lv); i < n; ++i) {
        if (TListItemHelper::GetChecked(lv->topLevelItem(i)))
            ++count;
    }
    return count;
}

void SetAllChecked(QTreeWidget* lv, bool AChecked)
{
    for (int i = 0, n = GetItemCount(lv); i < n; ++i)
        TListItemHelper::SetChecked(lv->topLevelItem(i), AChecked);
}

void UncheckAll(QTreeWidget* lv)
{
    SetAllChecked(lv, false);
}

void ReverseChecked(QTreeWidget* lv)
{
    for (int i = 0, n = GetItemCount(lv); i < n; ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        TListItemHelper::SetChecked(item, !TListItemHelper::GetChecked(item));
    }
}

QTreeWidgetItem* SelectFirst(QTreeWidget* lv, bool AScroll)
{
    QTreeWidgetItem* item = GetFirstItem(lv);
    if (!item)
        return nullptr;
    listviewhelper_detail::SelectAlone(lv, item);
    if (AScroll)
        listviewhelper_detail::MakeVisible(item, true);
    return item;
}

QTreeWidgetItem* SelectLast(QTreeWidget* lv, bool AScroll)
{
    QTreeWidgetItem* item = GetLastItem(lv);
    if (!item)
        return nullptr;
    listviewhelper_detail::SelectAlone(lv, item);
    if (AScroll)
        listviewhelper_detail::MakeVisible(item, true);
    return item;
}

// With several rows selected the step starts from the first of them: rows 2 and 5 selected moves
// to row 3, and both lose their selection.
QTreeWidgetItem* SelectNext(QTreeWidget* lv)
{
    const int index = GetItemIndex(lv);
    if (index < 0)
        return SelectFirst(lv, true);
    if (index >= lv->topLevelItemCount() - 1)
        return nullptr;
    QTreeWidgetItem* item = lv->topLevelItem(index + 1);
    TListItemHelper::SelectAndMakeVisible(item);
    return item;
}

// With nothing selected this also goes to the first row, not to the last.
QTreeWidgetItem* SelectPrior(QTreeWidget* lv)
{
    const int index = GetItemIndex(lv);
    if (index < 0)
        return SelectFirst(lv, true);
    if (index == 0)
        return nullptr;
    QTreeWidgetItem* item = lv->topLevelItem(index - 1);
    TListItemHelper::SelectAndMakeVisible(item);
    return item;
}

QTreeWidgetItem* SelectFirstChecked(QTreeWidget* lv)
{
    for (int i = 0, n = GetItemCount(lv); i < n; ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        if (TListItemHelper::GetChecked(item)) {
            listviewhelper_detail::SelectAlso(lv, item);
            listviewhelper_detail::MakeVisible(item, false);
            return item;
        }
    }
    return nullptr;
}

// Only the searched text is trimmed here; each caption is passed to the comparison as it stands.
QTreeWidgetItem* SelectByCaption(QTreeWidget* lv, const QString& AText)
{
    const QString text = prim::Trim(AText);
    for (int i = 0, n = GetItemCount(lv); i < n; ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        if (prim::SameTextAscii(item->text(0), text)) {
            listviewhelper_detail::SelectAlso(lv, item);
            return item;
        }
    }
    return nullptr;
}

QTreeWidgetItem* MakeSelectedVisible(QTreeWidget* lv)
{
    QTreeWidgetItem* item = GetSelected(lv);
    if (item)
        listviewhelper_detail::MakeVisible(item, true);
    return item;
}

QTreeWidgetItem* DeleteItemAndSelectNext(QTreeWidget* lv, QTreeWidgetItem* AItem)
{
    // An item of another view or a child item is refused and stays undeleted, since its index
    // would mean nothing among this view's rows.
    if (!lv || !AItem || AItem->treeWidget() != lv || AItem->parent())
        return nullptr;
    // The index must be read before the delete, which takes the item out of the view and moves the
    // later rows up by one.
    int index = lv->indexOfTopLevelItem(AItem);
    delete AItem;
    const int count = lv->topLevelItemCount();
    // Of 5 rows, deleting row 2 leaves index 2 on the former row 3. Deleting row 4 leaves 4 rows,
    // so index 4 is too large and becomes 3, the new last row.
    if (index >= count) {
        if (count == 0)
            return nullptr;
        index = count - 1;
    }
    QTreeWidgetItem* item = lv->topLevelItem(index);
    // In a multi-selection view the other selected rows stay selected.
    listviewhelper_detail::SelectAlso(lv, item);
    listviewhelper_detail::MakeVisible(item, true);
    return item;
}

// With several rows selected, one call deletes only the first of them; with none, nothing happens
// and null comes back.
QTreeWidgetItem* DeleteSelected(QTreeWidget* lv)
{
    return DeleteItemAndSelectNext(lv, GetSelected(lv));
}

bool DeleteCheckedItems(QTreeWidget* lv)
{
    // Runs backwards because each delete moves the later rows up; going forward would skip the row
    // after a deleted one. The rows' objects are not freed.
    for (int i = GetItemCount(lv) - 1; i >= 0; --i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        if (TListItemHelper::GetChecked(item))
            delete item;
    }
    return true;
}

// The rows' objects are not freed here either; the item holds their address only as a number.
bool ClearItems(QTreeWidget* lv)
{
    if (lv)
        lv->clear();
    return true;
}

// Row numbers are plain text in the cells and do not follow the rows, so they have to be written
// again after an insertion or deletion.
void RefreshRowNos(QTreeWidget* lv, int AColumn, int ALength)
{
    for (int i = 0, n = GetItemCount(lv); i < n; ++i)
        listviewhelper_detail::SetRowNoAt(lv->topLevelItem(i), i, AColumn, ALength);
}

int GetColumnByCaption(const QTreeWidget* lv, const QString& ACaption)
{
    const QTreeWidgetItem* header = lv ? lv->headerItem() : nullptr;
    if (!header)
        return -1;
    for (int c = 0, n = lv->columnCount(); c < n; ++c) {
        if (TxString::SameTextTrim(header->text(c), ACaption))
            return c;
    }
    return -1;
}

bool SetColumnWidthByCaption(QTreeWidget* lv, const QString& ACaption, int AWidth)
{
    const int column = GetColumnByCaption(lv, ACaption);
    if (column < 0)
        return false;
    // The header keeps a minimum width, so a column of width 0 would still
    // show a sliver of its caption: hide it instead.
    lv->setColumnHidden(column, AWidth <= 0);
    // A positive width also brings back a column hidden by an earlier call, since the line above
    // has just made it visible.
    if (AWidth > 0)
        lv->setColumnWidth(column, AWidth);
    return true;
}

int GetColumnAt(const QTreeWidget* lv, int x)
{
    if (!lv || x <= 0)
        return -1;
    // With widths 100 and 50, x = 99 gives column 0, x = 100 gives column 1 and x = 150 gives -1.
    // A hidden column has width 0, does not move the right edge and so is never returned. The sum
    // is 64-bit so that it cannot overflow.
    qint64 right = 0;
    for (int c = 0, n = lv->columnCount(); c < n; ++c) {
        right += lv->columnWidth(c);
        if (right > x)
            return c;
    }
    return -1;
}

int GetColumnIndexAt(const QTreeWidget* lv, int x)
{
    return GetColumnAt(lv, x);
}

int GetColumnAtCursor(const QTreeWidget* lv)
{
    if (!lv)
        return -1;
    // Only the horizontal position counts; the cursor may be above or below the rows.
    return GetColumnAt(lv, TControlHelper::GetCursorPosInClient(lv->viewport()).x());
}

bool IsMouseOnColumn(const QTreeWidget* lv, int AIndex)
{
    const int column = GetColumnAtCursor(lv);
    // The first test keeps an AIndex of -1 from matching the -1 that stands for no column.
    return column >= 0 && column == AIndex;
}

int GetHorzScrollPos(const QTreeWidget* lv)
{
    return lv ? lv->horizontalScrollBar()->value() : 0;
}

bool IsEmpty_ShowHint(QTreeWidget* lv)
{
    if (GetItemCount(lv) > 0)
        return false;
    listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoRecordText(), 16);
    return true;
}

bool IsEmptyOrNoneChecked_ShowHint(QTreeWidget* lv)
{
    bool result = false;
    if (GetItemCount(lv) == 0) {
        listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoRecordText(), 16);
        result = true;
    }
    // Not skipped after the first notice: an empty list has 0 ticked rows and therefore passes
    // here too.
    if (GetCheckedCount(lv) == 0) {
        listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoneCheckedText(), 48);
        result = true;
    }
    return result;
}

bool IsEmptyOrNoneSelected_ShowHint(QTreeWidget* lv)
{
    bool result = false;
    if (GetItemCount(lv) == 0) {
        listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoRecordText(), 16);
        result = true;
    }
    if (!GetSelected(lv)) {
        listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoneSelectedText(), 48);
        result = true;
    }
    return result;
}

bool CheckSelectedData_ShowHint(QTreeWidget* lv)
{
    bool result = true;
    if (GetItemCount(lv) == 0) {
        listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoRecordText(), 16);
        result = false;
    }
    // A selected row without an object is treated like no selection. On an empty list this is null
    // as well, so the false set above ends in the second notice.
    if (GetSelectedData(lv))
        return result;
    listviewhelper_detail::ShowNotice(lv, listviewhelper_detail::NoneSelectedText(), 48);
    return false;
}

} // namespace TListViewHelper

namespace TListItemHelper {

TObject* GetData(const QTreeWidgetItem* AItem)
{
    if (!AItem)
        return nullptr;
    // The pointer is kept as an integer in the QVariant; a missing value reads as 0 and so as
    // null. SetData stores a TObject pointer, and the cast back must name the same type.
    return reinterpret_cast<TObject*>(AItem->data(0, ItemDataRole::Data).value<quintptr>());
}

// The object held before is not freed, only its address is overwritten; call FreeData first when
// the item owns it.
void SetData(QTreeWidgetItem* AItem, TObject* AData)
{
    if (!AItem)
        return;
    if (AData)
        AItem->setData(0, ItemDataRole::Data, QVariant::fromValue(reinterpret_cast<quintptr>(AData)));
    else
        AItem->setData(0, ItemDataRole::Data, QVariant());
}

TObject* GetDataObject(const QTreeWidgetItem* AItem)
{
    return GetData(AItem);
}

void FreeData(QTreeWidgetItem* AItem)
{
    TObject* data = GetData(AItem);
    if (!data)
        return;
    // Cleared first: a face's destructor may look at its item.
    SetData(AItem, nullptr);
    delete data;
}

bool GetChecked(const QTreeWidgetItem* AItem)
{
    // A partially checked item and one without a check box both count as not checked.
    return AItem && AItem->checkState(0) == Qt::Checked;
}

void SetChecked(QTreeWidgetItem* AItem, bool AChecked)
{
    if (!AItem)
        return;
    const Qt::CheckState state = AChecked ? Qt::Checked : Qt::Unchecked;
    // A missing value also reads as Unchecked, so without the second test SetChecked(false) would
    // leave an item without its box. When state and box are already right, nothing is written and
    // no change is signalled.
    if (AItem->checkState(0) != state || !AItem->data(0, Qt::CheckStateRole).isValid())
        AItem->setCheckState(0, state);
}

int GetSubItemCount(const QTreeWidgetItem* AItem)
{
    // An item that has no column yet would give 0 - 1 = -1; qMax turns that into 0.
    return AItem ? qMax(0, AItem->columnCount() - 1) : 0;
}

void SetText_ByCol(QTreeWidgetItem* AItem, int AColumn, const QString& AText)
{
    if (!AItem || AColumn < 0)
        return;
    // An item with 3 columns has 2 sub-items: column 2 is written, column 3 refused. Without the
    // test, setText would add the missing cell. Column 0 is exempt, so an item without any column
    // can still get its caption.
    if (AColumn > 0 && AColumn > GetSubItemCount(AItem))
        return;
    if (AItem->text(AColumn) != AText)
        AItem->setText(AColumn, AText);
}

QString GetText_ByCol(const QTreeWidgetItem* AItem, int AColumn)
{
    if (!AItem || AColumn < 0 || (AColumn > 0 && AColumn > GetSubItemCount(AItem)))
        return QString();
    return AItem->text(AColumn);
}

void SetImageIndex_ByCol(QTreeWidgetItem* AItem, int AColumn, int AImageIndex)
{
    if (!AItem || AColumn < 0)
        return;
    if (AColumn > 0 && AColumn > GetSubItemCount(AItem))
        return;
    listviewhelper_detail::WriteIntIfChanged(AItem, AColumn, ItemDataRole::ImageIndex, AImageIndex, -1);
}

int GetImageIndex_ByCol(const QTreeWidgetItem* AItem, int AColumn)
{
    if (!AItem || AColumn < 0)
        return -1;
    // No upper check is needed: a column the item lacks has no value and gives -1.
    return listviewhelper_detail::ReadInt(AItem, AColumn, ItemDataRole::ImageIndex, -1);
}

int GetImageIndex(const QTreeWidgetItem* AItem)
{
    return GetImageIndex_ByCol(AItem, 0);
}

void SetImageIndex(QTreeWidgetItem* AItem, int AImageIndex)
{
    SetImageIndex_ByCol(AItem, 0, AImageIndex);
}

int GetStateIndex(const QTreeWidgetItem* AItem)
{
    return AItem ? listviewhelper_detail::ReadInt(AItem, 0, ItemDataRole::StateIndex, -1) : -1;
}

void SetStateIndex(QTreeWidgetItem* AItem, int AStateIndex)
{
    if (AItem)
        listviewhelper_detail::WriteIntIfChanged(AItem, 0, ItemDataRole::StateIndex, AStateIndex, -1);
}

int GetIndex(const QTreeWidgetItem* AItem)
{
    QTreeWidget* lv = AItem ? AItem->treeWidget() : nullptr;
    if (!lv || AItem->parent())
        return -1;
    // Qt's function takes a non-const pointer but only looks the item up, so the cast changes
    // nothing in it.
    return lv->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(AItem));
}

void SetRowNo(QTreeWidgetItem* AItem, int AColumn, int ALength)
{
    const int index = GetIndex(AItem);
    // An item in no view, or below another item, has index -1 and gets no number.
    if (index >= 0)
        listviewhelper_detail::SetRowNoAt(AItem, index, AColumn, ALength);
}

void FillSubItems(QTreeWidgetItem* AItem)
{
    if (AItem && AItem->treeWidget())
        TListViewHelper::FillSubItems(AItem->treeWidget(), AItem);
}

void SelectAndMakeVisible(QTreeWidgetItem* AItem)
{
    QTreeWidget* lv = AItem ? AItem->treeWidget() : nullptr;
    if (!lv)
        return;
    listviewhelper_detail::SelectAlone(lv, AItem);
    listviewhelper_detail::MakeVisible(AItem, true);
}

} // namespace TListItemHelper

namespace TListColumnsHelper {

int GetTotalWidth(const QTreeWidget* lv)
{
    if (!lv)
        return 0;
    qint64 total = 0;
    for (int c = 0, n = lv->columnCount(); c < n; ++c)
        total += lv->columnWidth(c);
    // The sum is built in 64 bits and capped, so a very large total gives the largest int instead
    // of wrapping to a negative width.
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

} // namespace TListColumnsHelper
