#pragma once
// A buffer for refreshing one list item without flicker: the screen gives
// every column's text (and image) in order, caption first, and the buffer
// then writes only the cells that changed. It writes on UpdateToListItem or,
// failing that, when it is destroyed; it lives for one refresh of one item,
// which must outlive it.

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidgetItem;

struct TTextAndImageIndexRecord {
    QString Text;
    int ImageIndex = -1;
};

class TNoFlashListItem {
public:
    explicit TNoFlashListItem(QTreeWidgetItem* AListItem);
    ~TNoFlashListItem();
    TNoFlashListItem(const TNoFlashListItem&) = delete;
    TNoFlashListItem& operator=(const TNoFlashListItem&) = delete;

    // One text and one image per column (column 0 = caption); empty and -1 until given.
    QStringList Texts;
    QList<int> ImageIndexs;
    // The item's sub-item count + 1 when the buffer was made.
    int ColumnCount = 1;
    // How many columns have been given.
    int SettedCount = 0;

    // Each gives the next column its value; once every column has one,
    // further values are dropped.
    void AddText(const QString& AText);
    void AppendText(const QString& AText);
    void SetNextText(const QString& AText);
    void SetNewText(const QString& AText);
    void SetNewInt(int AValue);
    void SetNewTextAndImageIndex(const TTextAndImageIndexRecord& AValue);
    // Replaces the text of the column given last; nothing before the first.
    void SetLastText(const QString& AText);
    // The image of column 0.
    int ImageIndex() const;
    void SetImageIndex(int AImageIndex);

    // Writes what differs: the caption, the item's image (and state image)
    // from column 0, then each sub-item's text and image. Columns never given
    // are written as empty text and no image.
    void UpdateToListItem();

private:
    void Put(const QString& AText, const int* AImageIndex);

    QTreeWidgetItem* FListItem;
    bool FIsUpdated = false;
};
