#pragma once
// A list of small pictures that menus, tree views and list views share, as
// the platform's image list: items and nodes name their picture by index.
// The pictures are a plain QList<QPixmap>, so the image-list helpers of
// PictureHelper.h work on it. A holder (menu, tree, list view) keeps a
// guarded reference: freeing the list leaves the holder without one.

#include <QList>
#include <QObject>
#include <QPixmap>

class QIcon;

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* AOwner = nullptr);

    QList<QPixmap> Images;

    int Count() const { return int(Images.size()); }
    // The new picture's index.
    int Add(const QPixmap& APicture);
    // Appends every picture of ASource (itself included once).
    void AddImages(const TImageList* ASource);
    // A null pixmap outside 0 .. Count - 1.
    QPixmap Get(int AIndex) const;
    // The icon of picture ANormal, showing ASelected while its row is
    // selected (ASelected < 0: the same picture); a null icon for ANormal < 0
    // or outside the list.
    QIcon IconOf(int ANormal, int ASelected = -1) const;

    // The list a menu, tree or list view shows; null when none.
    static TImageList* GetImages(const QObject* AHolder);
    static void SetImages(QObject* AHolder, TImageList* AImages);
};
