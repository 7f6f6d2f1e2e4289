#pragma once
// Operations added to the report-style list view (a QTreeWidget with
// columns and top-level items only), its items and its columns, called with
// the object first: TListViewHelper::AddItem(lv).
//
// An item holds one text per column: column 0 is its caption, column n >= 1
// its sub-item n - 1. An item's sub-items are the columns it has texts for
// (QTreeWidgetItem::columnCount() - 1), so AddItem gives every new row one
// empty text per column of the view and the cell setters then only touch
// cells that exist. Columns are given by index; -1 stands for "no column".
//
// The row's object (Data) is a TObject the item owns once the screen says so
// (TListItemHelper::FreeData frees it). Check marks are the check state of
// column 0; a view shows check boxes on new items after SetCheckboxes(true).
// The guards show their notice over the list view and tell the caller to
// leave the command (all but CheckSelectedData_ShowHint: true = leave).

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TObject;

namespace TListViewHelper {

// Appends an item with image and state index -1, no data, one empty text per column.
QTreeWidgetItem* AddItem(QTreeWidget* lv);
// The same inserted at AIndex (clamped to 0 .. count: past the end appends).
QTreeWidgetItem* InsertItem(QTreeWidget* lv, int AIndex);
// Adds empty sub-items until the item has one text per column.
void FillSubItems(QTreeWidget* lv, QTreeWidgetItem* AItem);

int GetItemCount(const QTreeWidget* lv);
// 0 for a missing list view.
int GetColumnCount(const QTreeWidget* lv);
QTreeWidgetItem* GetFirstItem(const QTreeWidget* lv);
QTreeWidgetItem* GetLastItem(const QTreeWidget* lv);
// The selected item: the first selected one in list order; null / -1 when none.
QTreeWidgetItem* GetSelected(const QTreeWidget* lv);
int GetItemIndex(const QTreeWidget* lv);
// Selects the item at AIndex (alone) only when 0 <= AIndex < count.
void SetItemIndex_Safe(QTreeWidget* lv, int AIndex);
TObject* GetSelectedData(const QTreeWidget* lv);
TObject* GetSelectedObject(const QTreeWidget* lv);

// Whether new items get a check box; existing items follow the switch.
void SetCheckboxes(QTreeWidget* lv, bool AOn);
bool HasCheckboxes(const QTreeWidget* lv);
int GetCheckedCount(const QTreeWidget* lv);
void SetAllChecked(QTreeWidget* lv, bool AChecked);
void UncheckAll(QTreeWidget* lv);
void ReverseChecked(QTreeWidget* lv);

// Clear the selection, select the first / last item, scroll it into view when
// asked (partly visible is enough); null for an empty list.
QTreeWidgetItem* SelectFirst(QTreeWidget* lv, bool AScroll);
QTreeWidgetItem* SelectLast(QTreeWidget* lv, bool AScroll);
// Nothing selected: SelectFirst with scrolling; at the end of the list: null
// and the selection stays; else the neighbour, selected alone and scrolled to.
QTreeWidgetItem* SelectNext(QTreeWidget* lv);
QTreeWidgetItem* SelectPrior(QTreeWidget* lv);
// Selects the first checked item (others stay selected) and scrolls it fully
// into view; null when none is checked.
QTreeWidgetItem* SelectFirstChecked(QTreeWidget* lv);
// Selects the first item whose caption equals the trimmed text ignoring ASCII
// case (others stay selected, no scrolling); null when none.
QTreeWidgetItem* SelectByCaption(QTreeWidget* lv, const QString& AText);
// Scrolls the selected item into view (partly is enough) and returns it.
QTreeWidgetItem* MakeSelectedVisible(QTreeWidget* lv);

// Deletes the item and selects the row that took its place, or the new last
// row; returns that row, null when the list is now empty or AItem is null.
// The item's Data is not freed (FreeData first when the item owns it).
QTreeWidgetItem* DeleteItemAndSelectNext(QTreeWidget* lv, QTreeWidgetItem* AItem);
QTreeWidgetItem* DeleteSelected(QTreeWidget* lv);
// Deletes every checked item, the last first; true.
bool DeleteCheckedItems(QTreeWidget* lv);
// Deletes all items; true.
bool ClearItems(QTreeWidget* lv);
// Writes every item's row number (1-based, leading zeros to ALength) into AColumn.
void RefreshRowNos(QTreeWidget* lv, int AColumn, int ALength);

// The first column whose caption equals the text, both trimmed, ASCII case ignored; -1 when none.
int GetColumnByCaption(const QTreeWidget* lv, const QString& ACaption);
// False when no column has the caption.
bool SetColumnWidthByCaption(QTreeWidget* lv, const QString& ACaption, int AWidth);
// The column whose span (adding up the widths in index order from 0) holds x:
// x <= 0 or beyond all columns gives -1. Scrolling and columns moved by the
// user are not taken into account.
int GetColumnAt(const QTreeWidget* lv, int x);
int GetColumnIndexAt(const QTreeWidget* lv, int x);
// GetColumnAt with the mouse cursor's x in the list's client coordinates.
int GetColumnAtCursor(const QTreeWidget* lv);
// True when the mouse cursor lies over the column with that index.
bool IsMouseOnColumn(const QTreeWidget* lv, int AIndex);
int GetHorzScrollPos(const QTreeWidget* lv);

// No items: the stop notice "一条记录也没有！", true; else false.
bool IsEmpty_ShowHint(QTreeWidget* lv);
// No items: the stop notice, true; then none checked: the warning
// "一个打勾记录也没有，请先打勾！", true. An empty list asks for both notices.
bool IsEmptyOrNoneChecked_ShowHint(QTreeWidget* lv);
// The same with the selection and the warning "请先选中一条记录！".
bool IsEmptyOrNoneSelected_ShowHint(QTreeWidget* lv);
// The opposite sense, true = go ahead: no items gives the stop notice and
// false; a selected item with data gives the result so far; otherwise the
// warning "请先选中一条记录！" and false.
bool CheckSelectedData_ShowHint(QTreeWidget* lv);

} // namespace TListViewHelper

namespace TListItemHelper {

// The item's object (Data); null when none.
TObject* GetData(const QTreeWidgetItem* AItem);
void SetData(QTreeWidgetItem* AItem, TObject* AData);
TObject* GetDataObject(const QTreeWidgetItem* AItem);
// Frees the object in Data and clears Data; nothing when there is none.
void FreeData(QTreeWidgetItem* AItem);

bool GetChecked(const QTreeWidgetItem* AItem);
void SetChecked(QTreeWidgetItem* AItem, bool AChecked);

// Column 0 sets the caption, column n >= 1 sub-item n - 1 when it exists;
// only a different text is written (no repaint otherwise).
void SetText_ByCol(QTreeWidgetItem* AItem, int AColumn, const QString& AText);
// The text of that column; empty when the item has no such cell.
QString GetText_ByCol(const QTreeWidgetItem* AItem, int AColumn);
// The same for images: column 0 is the item's image, n >= 1 the image of
// sub-item n - 1 when it exists; only a different index is written.
void SetImageIndex_ByCol(QTreeWidgetItem* AItem, int AColumn, int AImageIndex);
// -1 when the cell has no image.
int GetImageIndex_ByCol(const QTreeWidgetItem* AItem, int AColumn);
int GetImageIndex(const QTreeWidgetItem* AItem);
void SetImageIndex(QTreeWidgetItem* AItem, int AImageIndex);
int GetStateIndex(const QTreeWidgetItem* AItem);
void SetStateIndex(QTreeWidgetItem* AItem, int AStateIndex);
// The number of sub-items: texts beyond the caption.
int GetSubItemCount(const QTreeWidgetItem* AItem);
// The item's row in its list view; -1 when it is in none.
int GetIndex(const QTreeWidgetItem* AItem);

// SetText_ByCol with the row number (index + 1) in ALength digits with leading zeros.
void SetRowNo(QTreeWidgetItem* AItem, int AColumn, int ALength);
// For an item in a list view: empty sub-items until it has one text per column.
void FillSubItems(QTreeWidgetItem* AItem);
// Clears the view's selection, selects the item, scrolls it into view (partly is enough).
void SelectAndMakeVisible(QTreeWidgetItem* AItem);

} // namespace TListItemHelper

namespace TListColumnsHelper {

// The sum of all column widths.
int GetTotalWidth(const QTreeWidget* lv);

} // namespace TListColumnsHelper
