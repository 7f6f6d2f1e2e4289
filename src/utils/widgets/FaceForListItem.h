#pragma once
// A face stands for one row of a list view: bound to its item both ways (the
// face's FListItem is the item, the item's Data is the face), it adds or
// inserts that item and writes its values into it in Display, which each
// screen's face class overrides.
//
// The list view owns its items, the screen owns its faces. Before a face is
// freed, delete its item or clear the item's Data: the view still points at
// the face. TListItemHelper::FreeData frees a face through its item.

#include "utils/text/KestObject.h"

class QTreeWidget;
class QTreeWidgetItem;

class TFaceForListItem : public TObject {
public:
    QTreeWidgetItem* FListItem = nullptr;

    // Appends a new item (no images, no data, one empty text per column), binds it.
    QTreeWidgetItem* AddToListView(QTreeWidget* AListView);
    // Inserts at the index (the item count or beyond, or below 0: appends), binds it.
    QTreeWidgetItem* InsertToBefore(QTreeWidget* AListView, int ABeforeIndex);
    // Inserts at the row of ABeforeListItem (null or an item of no row: appends).
    QTreeWidgetItem* InsertToBefore(QTreeWidget* AListView, QTreeWidgetItem* ABeforeListItem);
    // Below 0: appends; else InsertToBefore with the index.
    QTreeWidgetItem* InsertBeforeOrAdd(QTreeWidget* AListView, int ABeforeIndex);
    // When bound: the item is selected alone and scrolled into view.
    void SelectItemAndMakeVisible();
    // Writes the face's values into its item; nothing here.
    virtual void Display() { }

private:
    QTreeWidgetItem* Bind(QTreeWidgetItem* AItem);
};
