/*
 * Picks a picture format from a stream's leading bytes, then has QImage decode the whole stream as
 * exactly that format. CreateGraphicByStream asks GraphicKindByStream first, and the kind it gets
 * also selects the decoder name. The stream must be seekable, because the tests and the final load
 * rewind it.
 */
#include "utils/system/GraphicFactory.h"

#include <QByteArray>

namespace graphicfactory_detail {

// Each test reads from offset 0, wherever the stream stood.
bool HeadIs(QIODevice* AStream, const QByteArray& ASignature)
{
    if (!AStream->seek(0))
        return false;
    // A stream shorter than the signature yields fewer bytes and so compares unequal.
    return AStream->read(ASignature.size()) == ASignature;
}

const char* FormatOf(TGraphic::TKind AKind)
{
    switch (AKind) {
    case TGraphic::gkBitmap:
        return "BMP";
    case TGraphic::gkJpeg:
        return "JPG";
    case TGraphic::gkPng:
        return "PNG";
    }
    return nullptr;
}

} // namespace graphicfactory_detail

QString TGraphic::ClassName() const
{
    switch (Kind) {
    case gkBitmap:
        return QStringLiteral("TBitmap");
    case gkJpeg:
        return QStringLiteral("TJPEGImage");
    case gkPng:
        return QStringLiteral("TPngImage");
    }
    return QString();
}

std::optional<TGraphic::TKind> TGraphicFactory::GraphicKindByStream(QIODevice* AStream)
{
    using graphicfactory_detail::HeadIs;
    // A null stream stops here; a sequential one cannot be rewound between the tests.
    if (!AStream || !AStream->isReadable() || AStream->isSequential() || AStream->size() <= 0)
        return std::nullopt;
    if (HeadIs(AStream, QByteArrayLiteral("BM")))
        return TGraphic::gkBitmap;
    if (HeadIs(AStream, QByteArrayLiteral("\xFF\xD8")))
        return TGraphic::gkJpeg;
    if (HeadIs(AStream, QByteArrayLiteral("\x89PNG")))
        return TGraphic::gkPng;
    return std::nullopt;
}

std::optional<TGraphic> TGraphicFactory::CreateGraphicByStream(QIODevice* AStream)
{
    const std::optional<TGraphic::TKind> kind = GraphicKindByStream(AStream);
    // An unknown kind ends the test before a null stream could be used.
    if (!kind || !AStream->seek(0))
        return std::nullopt;
    TGraphic graphic;
    graphic.Kind = *kind;
    if (!graphic.Image.loadFromData(AStream->readAll(), graphicfactory_detail::FormatOf(*kind)))
        return std::nullopt;
    return graphic;
}
