/*
 * Binds a face to a row of a list view and places that row. All the adding methods end in Bind,
 * which links a freshly made item and the face both ways; a null view gives null and leaves the
 * face's binding as it was.
 */
#include "utils/widgets/FaceForListItem.h"

#include "utils/widgets/ListViewHelper.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

QTreeWidgetItem* TFaceForListItem::Bind(QTreeWidgetItem* AItem)
{
    FListItem = AItem;
    TListItemHelper::SetData(AItem, this);
    return AItem;
}

QTreeWidgetItem* TFaceForListItem::AddToListView(QTreeWidget* AListView)
{
    if (!AListView)
        return nullptr;
    return Bind(TListViewHelper::AddItem(AListView));
}

QTreeWidgetItem* TFaceForListItem::InsertToBefore(QTreeWidget* AListView, int ABeforeIndex)
{
    if (!AListView)
        return nullptr;
    // The item count itself passes this test: with 3 rows, index 3 still goes to InsertItem, while
    // 4 and -1 append.
    if (ABeforeIndex < 0 || ABeforeIndex > AListView->topLevelItemCount())
        return AddToListView(AListView);
    return Bind(TListViewHelper::InsertItem(AListView, ABeforeIndex));
}

QTreeWidgetItem* TFaceForListItem::InsertToBefore(QTreeWidget* AListView, QTreeWidgetItem* ABeforeListItem)
{
    // A null item becomes -1, which the index overload turns into an append.
    return InsertToBefore(AListView, ABeforeListItem ? TListItemHelper::GetIndex(ABeforeListItem) : -1);
}

QTreeWidgetItem* TFaceForListItem::InsertBeforeOrAdd(QTreeWidget* AListView, int ABeforeIndex)
{
    if (ABeforeIndex < 0)
        return AddToListView(AListView);
    return InsertToBefore(AListView, ABeforeIndex);
}

void TFaceForListItem::SelectItemAndMakeVisible()
{
    if (FListItem)
        TListItemHelper::SelectAndMakeVisible(FListItem);
}
