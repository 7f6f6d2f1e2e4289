#pragma once
// TxGraphic: pictures into other picture forms: a BMP file into a JPEG file,
// a bitmap into a small icon with a transparent background, a window into a
// bitmap. Bitmaps are QImages, icons QIcons.

#include "utils/widgets/xWnd.h"

#include <QString>

class QIcon;
class QImage;

class TxGraphic {
public:
    TxGraphic() = delete;

    // False when the BMP file is missing or unreadable or the JPEG cannot be
    // written; nothing is saved then. Quality is held within 1..100.
    [[nodiscard]] static bool BmpFileToJpegFile(
        const QString& ABmpFile, const QString& AJpegFile, int ACompressionQuality);
    // A 32 x 32 (mSize32) or 16 x 16 icon of the bitmap stretched to that
    // size. The bitmap's bottom-left pixel, taken before scaling, is the
    // background colour: every pixel of that colour in the scaled picture
    // becomes transparent. False for an empty bitmap (mIcon unchanged).
    static bool BmpToIco(const QImage& mBitmap, QIcon& mIcon, bool mSize32);
    // TBitmapHelper::CaptureWindow: a screen-sized bitmap; false for a
    // window that is not the program's own.
    static bool GetWindowBitmap(HWND AWnd, QImage& ABmp);
};
