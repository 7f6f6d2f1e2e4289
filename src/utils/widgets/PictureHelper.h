#pragma once
// Operations added to pictures, bitmaps, icons, image controls and image
// lists, called with the extended object first. Loaders turn every failure
// into false and never throw.
//
// A picture or bitmap is a QImage, an icon a QIcon, an image control a QLabel
// showing a pixmap, an image list a list of equally sized pixmaps. Program
// resources are addressed by name and type as TxRes has them
// (":/<type in lower case>/<name>").

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QString>

#include "utils/widgets/xWnd.h"

class QIcon;
class QImage;
class QIODevice;
class QLabel;

namespace TPictureHelper {

// False when the file does not exist or cannot be read as a picture (its
// kind is taken from the extension, then from the content).
bool TryLoadFromFile(QImage& APicture, const QString& AFilePath);
// Tries JPEG, PNG, GIF and BMP in this order from position 0; false at once
// for a stream under 10 bytes (its position untouched), otherwise the
// stream is left at position 0.
bool TryLoadFromStream(QImage& APicture, QIODevice& AStream);

} // namespace TPictureHelper

namespace TBitmapHelper {

// False for an empty name, a missing resource or one that is no picture.
bool LoadFromRes(QImage& ABitmap, const QString& AResName, const QString& AResType);
// The bitmap as JPEG bytes with quality AQuality (held within 1..100);
// false for an empty bitmap or when encoding fails (AJpeg is then unchanged).
[[nodiscard]] bool SaveToJpeg(const QImage& ABitmap, QByteArray& AJpeg, int AQuality);
// A screen-sized bitmap with the window's content from (0, 0); 0 is the
// whole screen. Only the program's own windows can be read on this
// desktop: another program's handle gives false and leaves ABitmap alone.
bool CaptureWindow(QImage& ABitmap, HWND AWnd);

} // namespace TBitmapHelper

namespace TIconHelper {

// False for an index outside the list; else the icon of that image.
bool LoadFromImageList(QIcon& AIcon, const QList<QPixmap>& AImageList, int AIndex);
// An icon (or any picture) resource; false when missing or unreadable.
bool LoadFromRes(QIcon& AIcon, const QString& AResName, const QString& AResType);
// A bitmap resource made into a 16 x 16 icon whose background colour (the
// bitmap's bottom-left pixel) is transparent; false for an empty name or a
// bitmap that cannot be loaded (the icon is then unchanged).
bool LoadFromBmpRes(QIcon& AIcon, const QString& AResName, const QString& AResType);

} // namespace TIconHelper

namespace TImageHelper {

// Note the order: type first. The picture resource shown by the label;
// false when it cannot be loaded (the label is then unchanged).
bool LoadBmpFromRes(QLabel& AImage, const QString& AResType, const QString& AResName);

} // namespace TImageHelper

namespace TCustomImageListHelper {

// The image on a transparent background; false for an index outside the
// list (ABitmap is then unchanged).
bool GetBitmap_ClearBrush(const QList<QPixmap>& AImageList, int AIndex, QImage& ABitmap);
// That bitmap as a 16 x 16 icon with its background colour transparent;
// false for an index outside the list.
bool GetIcon_ByBitmap(const QList<QPixmap>& AImageList, int AIndex, QIcon& AIcon);

} // namespace TCustomImageListHelper
