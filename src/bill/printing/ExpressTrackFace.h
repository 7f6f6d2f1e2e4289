#pragma once

#include "bill/printing/model/ExpressTrack.h"

class QObject;
class QTreeWidget;
class TImageList;
class QTreeWidgetItem;

// The base of the list-view faces of print records: the item it adds is
// owned by the view and holds the face as its data.
class TExpressTrack_BaseFace_ForListItem : public TObject {
public:
    TExpressTrack_BaseFace_ForListItem(TExpressTrack* AData, QTreeWidget* AListView);
    virtual void Display() { }
    TExpressTrack* Data() const { return FData; }
    QTreeWidgetItem* ListItem() const { return FListItem; }

protected:
    TExpressTrack* FData = nullptr;
    QTreeWidgetItem* FListItem = nullptr;
};

// The small pictures of the print-record lists: 0 a record, 1 the sender
// (the shop), 2 the receiver (the customer). Owned by AOwner.
class TExpressTrackImages {
public:
    TExpressTrackImages() = delete;
    static TImageList* Create(QObject* AOwner);
};
