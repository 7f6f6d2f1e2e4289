/*
 * Keeps pictures in a plain list addressed by index, and attaches a list to any QObject through a
 * dynamic property, so holders need no common base class.
 */
#include "utils/system/ImageList.h"

#include <QIcon>
#include <QPointer>
#include <QVariant>

namespace imagelist_detail {

const char* const kImagesProperty = "Images";

} // namespace imagelist_detail

TImageList::TImageList(QObject* AOwner)
    : QObject(AOwner)
{
}

int TImageList::Add(const QPixmap& APicture)
{
    Images.append(APicture);
    return Count() - 1;
}

void TImageList::AddImages(const TImageList* ASource)
{
    if (!ASource)
        return;
    const QList<QPixmap> pictures = ASource->Images; // a copy: ASource may be this list
    Images.append(pictures);
}

QPixmap TImageList::Get(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? Images.at(AIndex) : QPixmap();
}

QIcon TImageList::IconOf(int ANormal, int ASelected) const
{
    const QPixmap normal = Get(ANormal);
    if (normal.isNull())
        return {};
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // A selected index past the end yields a null pixmap, which is not added; QIcon then derives
    // the selected look from the normal picture.
    const QPixmap selected = ASelected >= 0 ? Get(ASelected) : normal;
    if (!selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    return icon;
}

TImageList* TImageList::GetImages(const QObject* AHolder)
{
    if (!AHolder)
        return nullptr;
    // A holder without the property yields a default QPointer, hence null, the same result as for
    // a list that was freed.
    return AHolder->property(imagelist_detail::kImagesProperty).value<QPointer<TImageList>>().data();
}

void TImageList::SetImages(QObject* AHolder, TImageList* AImages)
{
    if (!AHolder)
        return;
    AHolder->setProperty(
        imagelist_detail::kImagesProperty, QVariant::fromValue(QPointer<TImageList>(AImages)));
}
