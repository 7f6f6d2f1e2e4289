/*
 * Checks that TGraphicFactory tells bitmap, JPEG and PNG apart by the first bytes of a stream and
 * builds a graphic only when the data also decodes. Samples come from Qt's own encoders or are
 * hand-written heads followed by nothing useful. Both factory functions run on the same stream,
 * one after the other.
 */
#include "utils/system/GraphicFactory.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace graphicfactorytest {

QByteArray Encoded(const char* format)
{
    // Unequal sides let the size check notice swapped width and height.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(GraphicFactoryTest, KindByHeadBytes)
{
    // The flag made says that a kind is recognised, loads that the picture decodes. A head
    // followed by rubbish has the first without the second. Where made is false, kind is not
    // compared.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool made;
        TGraphic::TKind kind;
        bool loads;
    } cases[] = {
        {"bitmap", Encoded("BMP"), true, TGraphic::gkBitmap, true},
        {"jpeg", Encoded("JPG"), true, TGraphic::gkJpeg, true},
        {"png", Encoded("PNG"), true, TGraphic::gkPng, true},
        {"BM then rubbish", QByteArray("BMxxxxxxxxxx"), true, TGraphic::gkBitmap, false},
        {"FF D8 FF E0 then rubbish", QByteArray::fromHex("FFD8FFE000000000"), true, TGraphic::gkJpeg, false},
        {"png signature only", QByteArray::fromHex("89504E470D0A1A0A"), true, TGraphic::gkPng, false},
        {"gif", QByteArray("GIF89a\x01\x00\x01\x00"), false, TGraphic::gkBitmap, false},
        {"shorter than a signature", QByteArray("B"), false, TGraphic::gkBitmap, false},
        {"empty", QByteArray(), false, TGraphic::gkBitmap, false},
    };
    for (Case& c : cases) {
        QBuffer stream(&c.bytes);
        stream.open(QIODevice::ReadOnly);
        stream.seek(stream.size() / 2); // the tests read from the start wherever the stream stands
        const auto kind = TGraphicFactory::GraphicKindByStream(&stream);
        EXPECT_EQ(kind.has_value(), c.made) << c.what;
        if (kind) {
            EXPECT_EQ(*kind, c.kind) << c.what;
        }

        // The stream is not rewound after the first call, so this one has to find the start by
        // itself.
        const auto graphic = TGraphicFactory::CreateGraphicByStream(&stream);
        EXPECT_EQ(graphic.has_value(), c.loads) << c.what;
        if (graphic) {
            EXPECT_EQ(graphic->Kind, c.kind) << c.what;
            EXPECT_EQ(graphic->Image.size(), QSize(7, 5)) << c.what;
        }
    }
}

TEST(GraphicFactoryTest, ClassNames)
{
    TGraphic g;
    g.Kind = TGraphic::gkJpeg;
    EXPECT_EQ(g.ClassName(), QStringLiteral("TJPEGImage"));
    g.Kind = TGraphic::gkPng;
    EXPECT_EQ(g.ClassName(), QStringLiteral("TPngImage"));
    g.Kind = TGraphic::gkBitmap;
    EXPECT_EQ(g.ClassName(), QStringLiteral("TBitmap"));
}

TEST(GraphicFactoryTest, NoStream)
{
    EXPECT_FALSE(TGraphicFactory::CreateGraphicByStream(nullptr).has_value());
    // A buffer that was never opened cannot be read and must give no graphic, just like a null
    // stream.
    QBuffer closed;
    EXPECT_FALSE(TGraphicFactory::CreateGraphicByStream(&closed).has_value());
}

} // namespace graphicfactorytest
