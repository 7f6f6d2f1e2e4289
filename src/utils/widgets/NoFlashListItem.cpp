/*
 * Collects a row's new content in two parallel lists and copies it to the list item in one pass.
 * The constructor sizes the lists, the setters fill them through Put, and UpdateToListItem hands
 * them to TListItemHelper. SettedCount is both the number of columns given and the index of the
 * next one, so values must arrive in column order.
 */
#include "utils/widgets/NoFlashListItem.h"

#include "utils/widgets/ListViewHelper.h"

#include <QTreeWidgetItem>

TNoFlashListItem::TNoFlashListItem(QTreeWidgetItem* AListItem)
    : FListItem(AListItem)
{
    ColumnCount = TListItemHelper::GetSubItemCount(AListItem) + 1;
    // At least one slot must exist, because the image accessors and the update read column 0
    // without checking.
    const int size = qMax(1, ColumnCount);
    for (int i = 0; i < size; ++i) {
        Texts.append(QString());
        ImageIndexs.append(-1);
    }
}

TNoFlashListItem::~TNoFlashListItem()
{
    // An explicit update turns this write off for good, so values given after it need another
    // UpdateToListItem call.
    if (!FIsUpdated)
        UpdateToListItem();
}

// A null AImageIndex leaves the column's image at its present value, -1 unless set otherwise.
void TNoFlashListItem::Put(const QString& AText, const int* AImageIndex)
{
    if (SettedCount >= Texts.size())
        return;
    Texts[SettedCount] = AText;
    if (AImageIndex)
        ImageIndexs[SettedCount] = *AImageIndex;
    ++SettedCount;
}

void TNoFlashListItem::AddText(const QString& AText)
{
    Put(AText, nullptr);
}

void TNoFlashListItem::AppendText(const QString& AText)
{
    Put(AText, nullptr);
}

void TNoFlashListItem::SetNextText(const QString& AText)
{
    Put(AText, nullptr);
}

void TNoFlashListItem::SetNewText(const QString& AText)
{
    Put(AText, nullptr);
}

void TNoFlashListItem::SetNewInt(int AValue)
{
    Put(QString::number(AValue), nullptr);
}

void TNoFlashListItem::SetNewTextAndImageIndex(const TTextAndImageIndexRecord& AValue)
{
    Put(AValue.Text, &AValue.ImageIndex);
}

void TNoFlashListItem::SetLastText(const QString& AText)
{
    if (SettedCount > 0)
        Texts[SettedCount - 1] = AText;
}

int TNoFlashListItem::ImageIndex() const
{
    return ImageIndexs.first();
}

void TNoFlashListItem::SetImageIndex(int AImageIndex)
{
    ImageIndexs[0] = AImageIndex;
}

void TNoFlashListItem::UpdateToListItem()
{
    FIsUpdated = true;
    if (!FListItem)
        return;
    TListItemHelper::SetText_ByCol(FListItem, 0, Texts.first());
    // The state image follows the item's image and is rewritten only when that image differs.
    const int image = ImageIndexs.first();
    if (TListItemHelper::GetImageIndex(FListItem) != image) {
        TListItemHelper::SetImageIndex(FListItem, image);
        TListItemHelper::SetStateIndex(FListItem, image);
    }
    // The item may have gained sub-items since the buffer was made: those
    // count as never given.
    for (int k = 0, n = TListItemHelper::GetSubItemCount(FListItem); k < n; ++k) {
        // Sub-item k is column k + 1. A buffer made for 2 sub-items holds columns 0 to 2; if the
        // item now has 4, columns 3 and 4 are blanked.
        const int column = k + 1;
        const bool given = column < Texts.size();
        TListItemHelper::SetText_ByCol(FListItem, column, given ? Texts.at(column) : QString());
        TListItemHelper::SetImageIndex_ByCol(FListItem, column, given ? ImageIndexs.at(column) : -1);
    }
}
