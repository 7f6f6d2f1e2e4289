/*
 * Loads, encodes, captures and converts pictures between QImage, QPixmap and QIcon. Each operation
 * reports success as a bool and delivers its result through a reference parameter. Where the
 * picture is decoded or drawn here, it is built in a local first, so a failure leaves the caller's
 * picture as it was. Resources are read through TxRes, and bitmaps become icons through
 * TxGraphic::BmpToIco.
 */
#include "utils/widgets/PictureHelper.h"

#include "utils/system/xPath.h"
#include "utils/system/xRes.h"
#include "utils/widgets/xGraphic.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace picturehelper_detail {

// The screen a window is on (the primary one for the whole screen), in
// device pixels as a screen copy has them.
QSize ScreenPixels(QScreen* screen)
{
    if (!screen)
        return QSize();
    // QScreen::size() is in logical units: 1920 x 1080 at a ratio of 1.5 gives 2880 x 1620 pixels.
    // A null screen gives an empty size, which CaptureWindow treats as failure.
    return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

} // namespace picturehelper_detail

namespace TPictureHelper {

bool TryLoadFromFile(QImage& APicture, const QString& AFilePath)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    // Also turns away directories, not just missing files.
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return false;
    QImageReader reader(local);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    APicture = image;
    return true;
}

// Tries the formats in a fixed order until one decodes. The stream must be able to seek, since
// each attempt starts again from the first byte.
bool TryLoadFromStream(QImage& APicture, QIODevice& AStream)
{
    // Only a closed QBuffer can be opened here, and it stays open afterwards; any other closed
    // device is refused.
    if (!AStream.isOpen()) {
        auto* buffer = qobject_cast<QBuffer*>(&AStream);
        if (!buffer || !buffer->open(QIODevice::ReadWrite))
            return false;
    }
    if (AStream.size() < 10)
        return false;
    bool loaded = false;
    for (const char* format : {"jpeg", "png", "gif", "bmp"}) {
        // A failed attempt may have consumed bytes, so the next reader has to start from the
        // beginning again.
        if (!AStream.seek(0))
            break;
        QImageReader reader(&AStream, format);
        QImage image = reader.read();
        if (!image.isNull()) {
            APicture = image;
            loaded = true;
            break;
        }
    }
    // Leaves the stream at its start, whether or not a picture was found, so the caller can read
    // it again.
    AStream.seek(0);
    return loaded;
}

} // namespace TPictureHelper

namespace TBitmapHelper {

bool LoadFromRes(QImage& ABitmap, const QString& AResName, const QString& AResType)
{
    return !AResName.isEmpty() && TxRes::SaveToBmp(AResName, AResType, ABitmap);
}

[[nodiscard]] bool SaveToJpeg(const QImage& ABitmap, QByteArray& AJpeg, int AQuality)
{
    if (ABitmap.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpeg");
    // The JPEG coder itself holds the quality within this range.
    writer.setQuality(qBound(1, AQuality, 100));
    // JPEG has no alpha channel, so the image is brought to an opaque format before encoding.
    if (!writer.write(ABitmap.convertToFormat(QImage::Format_RGB32)))
        return false;
    AJpeg = bytes;
    return true;
}

// Handle 0 copies the primary screen. Any other handle must lead to a widget of this program,
// which is rendered through grab(), so windows lying over it do not appear.
bool CaptureWindow(QImage& ABitmap, HWND AWnd)
{
    if (AWnd == 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull())
            return false;
        ABitmap = shot.toImage();
        return true;
    }
    QWidget* window = TxWnd::FindWidget(AWnd);
    if (!window)
        return false;
    const QSize size = picturehelper_detail::ScreenPixels(window->screen());
    if (size.isEmpty())
        return false;
    // Screen-sized whatever the window's size: callers cut what they need.
    QImage image(size, QImage::Format_RGB32);
    // Whatever the window does not cover stays black. At a ratio of 1, an 800 x 600 window on a
    // 1920 x 1080 screen fills only the top left corner, wherever it stands on the screen.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, window->grab());
    // Ended before the image is handed over, so no painter is still active on it.
    painter.end();
    ABitmap = image;
    return true;
}

} // namespace TBitmapHelper

namespace TIconHelper {

bool LoadFromImageList(QIcon& AIcon, const QList<QPixmap>& AImageList, int AIndex)
{
    // An index of -1, meaning no image, fails here and leaves AIcon unchanged.
    if (AIndex < 0 || AIndex >= AImageList.size())
        return false;
    AIcon = QIcon(AImageList.at(AIndex));
    return true;
}

bool LoadFromRes(QIcon& AIcon, const QString& AResName, const QString& AResType)
{
    return !AResName.isEmpty() && TxRes::SaveToIcon(AResName, AResType, AIcon);
}

bool LoadFromBmpRes(QIcon& AIcon, const QString& AResName, const QString& AResType)
{
    QImage bitmap;
    if (!TBitmapHelper::LoadFromRes(bitmap, AResName, AResType))
        return false;
    return TxGraphic::BmpToIco(bitmap, AIcon, false);
}

} // namespace TIconHelper

namespace TImageHelper {

// Takes the type before the name, the reverse of the other resource loaders. Both are strings, so
// a swapped call still compiles. On failure the label keeps its picture.
bool LoadBmpFromRes(QLabel& AImage, const QString& AResType, const QString& AResName)
{
    QImage bitmap;
    if (!TBitmapHelper::LoadFromRes(bitmap, AResName, AResType))
        return false;
    AImage.setPixmap(QPixmap::fromImage(bitmap));
    return true;
}

} // namespace TImageHelper

namespace TCustomImageListHelper {

bool GetBitmap_ClearBrush(const QList<QPixmap>& AImageList, int AIndex, QImage& ABitmap)
{
    if (AIndex < 0 || AIndex >= AImageList.size())
        return false;
    const QPixmap& source = AImageList.at(AIndex);
    if (source.isNull())
        return false;
    QImage image(source.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill they would show through the transparent
    // parts of the source.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, source);
    painter.end();
    ABitmap = image;
    return true;
}

bool GetIcon_ByBitmap(const QList<QPixmap>& AImageList, int AIndex, QIcon& AIcon)
{
    QImage bitmap;
    // The conversion runs only when the bitmap was obtained, so a bad index or a null pixmap never
    // reaches BmpToIco.
    return GetBitmap_ClearBrush(AImageList, AIndex, bitmap) && TxGraphic::BmpToIco(bitmap, AIcon, false);
}

} // namespace TCustomImageListHelper
