/*
 * Converts pictures between forms and reports success as a bool, leaving the JPEG encoding and the
 * window capture to TBitmapHelper. File paths pass through TxPath first, and an empty result ends
 * the conversion.
 */
#include "utils/widgets/xGraphic.h"

#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/widgets/PictureHelper.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

bool TxGraphic::BmpFileToJpegFile(const QString& ABmpFile, const QString& AJpegFile, int ACompressionQuality)
{
    const QString bmpPath = TxPath::ToLocalPath(ABmpFile);
    const QString jpegPath = TxPath::ToLocalPath(AJpegFile);
    if (bmpPath.isEmpty() || jpegPath.isEmpty() || !QFileInfo(bmpPath).isFile())
        return false;
    QImageReader reader(bmpPath, "bmp");
    const QImage bitmap = reader.read();
    QByteArray jpeg;
    // The JPEG is built completely in memory, so a picture that cannot be read or encoded never
    // touches the target file.
    if (bitmap.isNull() || !TBitmapHelper::SaveToJpeg(bitmap, jpeg, ACompressionQuality))
        return false;
    return TAtomicFile::WriteBytes(jpegPath, jpeg);
}

bool TxGraphic::BmpToIco(const QImage& mBitmap, QIcon& mIcon, bool mSize32)
{
    if (mBitmap.isNull())
        return false;
    const int size = mSize32 ? 32 : 16;
    // ARGB32 has an alpha channel, without which the transparent pixels set below could not be
    // stored.
    const QImage source = mBitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = source.pixel(0, source.height() - 1);
    // A plain stretch, pixel for pixel, so the background colour survives
    // scaling exactly and can be matched below.
    QImage colour = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            // Matching pixels are cleared wherever they lie, also inside the drawing, not just
            // around its edge.
            if (colour.pixel(x, y) == background)
                colour.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    mIcon = QIcon(QPixmap::fromImage(colour));
    return true;
}

bool TxGraphic::GetWindowBitmap(HWND AWnd, QImage& ABmp)
{
    return TBitmapHelper::CaptureWindow(ABmp, AWnd);
}
