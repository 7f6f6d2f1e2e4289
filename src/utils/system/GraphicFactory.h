#pragma once
// A picture of the right kind for a stream, chosen by its first bytes:
// "BM" a bitmap, FF D8 a JPEG image, 89 "PNG" a PNG image (tested in that
// order, each from offset 0). Other kinds, GIF included, are not chosen here.

#include <QIODevice>
#include <QImage>
#include <QString>

#include <optional>

struct TGraphic {
    enum TKind { gkBitmap, gkJpeg, gkPng };
    TKind Kind = gkBitmap;
    QImage Image;

    // "TBitmap", "TJPEGImage" or "TPngImage".
    QString ClassName() const;
};

class TGraphicFactory {
public:
    TGraphicFactory() = delete;

    // The kind the stream's head names, or none for an empty, unreadable or
    // unknown stream (whose position is then left where the tests put it).
    static std::optional<TGraphic::TKind> GraphicKindByStream(QIODevice* AStream);
    // A picture of that kind loaded from the whole stream (from offset 0);
    // none when the kind is unknown or the data do not load as that kind.
    static std::optional<TGraphic> CreateGraphicByStream(QIODevice* AStream);
};
