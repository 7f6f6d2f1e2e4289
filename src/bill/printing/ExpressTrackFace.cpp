/*
 * Links print records to list rows: the constructor adds an item and stores the face in it. It
 * does not call Display(), so the creator does that after setting its fields.
 */
#include "bill/printing/ExpressTrackFace.h"

#include "utils/system/ImageList.h"
#include "utils/widgets/ListViewHelper.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <QTreeWidget>

TExpressTrack_BaseFace_ForListItem::TExpressTrack_BaseFace_ForListItem(
    TExpressTrack* AData, QTreeWidget* AListView)
    : FData(AData)
{
    FListItem = TListViewHelper::AddItem(AListView);
    if (FListItem)
        TListItemHelper::SetData(FListItem, this);
}

TImageList* TExpressTrackImages::Create(QObject* AOwner)
{
    auto* images = new TImageList(AOwner);
    // Pictures are addressed by position, so these calls must keep their order.
    images->Add(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    images->Add(QPixmap(QStringLiteral(":/res/BillAccount_Me_BMP")));
    images->Add(QPixmap(QStringLiteral(":/res/BillAccount_Friend_BMP")));
    return images;
}
