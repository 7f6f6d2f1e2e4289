#include "bill/printing/ExpressTrackFace.h"

#include "utils/widgets/ListViewHelper.h"

#include <QTreeWidget>

TExpressTrack_BaseFace_ForListItem::TExpressTrack_BaseFace_ForListItem(
    TExpressTrack* AData, QTreeWidget* AListView)
    : FData(AData)
{
    FListItem = TListViewHelper::AddItem(AListView);
    if (FListItem)
        TListItemHelper::SetData(FListItem, this);
}
