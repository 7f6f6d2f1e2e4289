#include "utils/widgets/PictureHelper.h"
#include "utils/widgets/xGraphic.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

QT_BEGIN_NAMESPACE
Q_CORE_EXPORT bool qRegisterResourceData(
    int, const unsigned char*, const unsigned char*, const unsigned char*);
Q_CORE_EXPORT bool qUnregisterResourceData(
    int, const unsigned char*, const unsigned char*, const unsigned char*);
QT_END_NAMESPACE

namespace picturehelpertest_detail {

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// White with a red square in the middle; the bottom-left pixel is white.
QImage WhiteWithRedSquare(int size)
{
    QImage image = Filled(size, size, Qt::white);
    QPainter p(&image);
    p.fillRect(size / 4, size / 4, size / 2, size / 2, Qt::red);
    return image;
}

// Pixels out of noise, so JPEG quality shows in the size.
QImage Noise(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    }
    return image;
}

// The classic 1 x 1 GIF (Qt cannot write GIFs).
const QByteArray Gif1x1(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    43);

QImage IconImage(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A few program resources of the type "PICTEST" for the tests, registered
// the way compiled-in resources are (tree, names and data blocks).
class TestResources {
public:
    struct File {
        QString name;
        QByteArray bytes;
    };

    explicit TestResources(const QList<File>& files)
    {
        QList<File> sorted = files;
        std::sort(sorted.begin(), sorted.end(),
            [](const File& a, const File& b) { return Hash(a.name) < Hash(b.name); });
        const quint32 dirName = AddName(u"pictest"_qs);
        // Node 0: the root with one folder; node 1: the folder; then its files.
        AddDirNode(0, 1, 1);
        AddDirNode(dirName, quint32(sorted.size()), 2);
        for (const File& f : sorted) {
            const quint32 name = AddName(f.name);
            const quint32 offset = quint32(m_data.size());
            Put32(m_data, quint32(f.bytes.size()));
            m_data.append(f.bytes);
            Put32(m_tree, name);
            Put16(m_tree, 0);
            Put16(m_tree, 0); // any country
            Put16(m_tree, 1); // the C language
            Put32(m_tree, offset);
        }
        m_registered = qRegisterResourceData(1, Bytes(m_tree), Bytes(m_names), Bytes(m_data));
    }
    ~TestResources()
    {
        if (m_registered)
            qUnregisterResourceData(1, Bytes(m_tree), Bytes(m_names), Bytes(m_data));
    }
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;
    bool Registered() const { return m_registered; }

private:
    static quint32 Hash(const QString& s)
    {
        quint32 h = 0;
        for (QChar c : s) {
            h = (h << 4) + c.unicode();
            h ^= (h & 0xF0000000u) >> 23;
            h &= 0x0FFFFFFFu;
        }
        return h;
    }
    static void Put16(QByteArray& b, quint16 v)
    {
        b.append(char(v >> 8));
        b.append(char(v));
    }
    static void Put32(QByteArray& b, quint32 v)
    {
        Put16(b, quint16(v >> 16));
        Put16(b, quint16(v));
    }
    static const unsigned char* Bytes(const QByteArray& b)
    {
        return reinterpret_cast<const unsigned char*>(b.constData());
    }
    quint32 AddName(const QString& name)
    {
        const quint32 offset = quint32(m_names.size());
        Put16(m_names, quint16(name.size()));
        Put32(m_names, Hash(name));
        for (QChar c : name)
            Put16(m_names, c.unicode());
        return offset;
    }
    void AddDirNode(quint32 name, quint32 childCount, quint32 firstChild)
    {
        Put32(m_tree, name);
        Put16(m_tree, 2); // a folder
        Put32(m_tree, childCount);
        Put32(m_tree, firstChild);
    }

    QByteArray m_tree;
    QByteArray m_names;
    QByteArray m_data;
    bool m_registered = false;
};

const QString ResType = u"PICTEST"_qs;

TEST(PictureHelper, LoadsAStreamTryingEveryKindInTurn)
{
    struct Case {
        const char* kind;
        QByteArray bytes;
        QSize size;
    };
    const Case cases[] = {
        {"jpeg", Encode(Filled(7, 5, Qt::blue), "JPG"), {7, 5}},
        {"png", Encode(Filled(6, 4, Qt::green), "PNG"), {6, 4}},
        {"gif", Gif1x1, {1, 1}},
        {"bmp", Encode(Filled(3, 2, Qt::red), "BMP"), {3, 2}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        stream.seek(4);
        QImage picture;
        EXPECT_TRUE(TPictureHelper::TryLoadFromStream(picture, stream)) << c.kind;
        EXPECT_EQ(picture.size(), c.size) << c.kind;
        EXPECT_EQ(stream.pos(), 0) << c.kind;
    }
}

TEST(PictureHelper, AShortOrUnknownStreamGivesNoPicture)
{
    QImage picture = Filled(2, 2, Qt::red);

    // Nine bytes of a real PNG are refused at once, the position untouched.
    QByteArray nine = Encode(Filled(4, 4, Qt::green), "PNG").left(9);
    QBuffer shortStream(&nine);
    shortStream.open(QIODevice::ReadOnly);
    shortStream.seek(5);
    EXPECT_FALSE(TPictureHelper::TryLoadFromStream(picture, shortStream));
    EXPECT_EQ(shortStream.pos(), 5);

    QByteArray text("this is not any picture at all");
    QBuffer textStream(&text);
    textStream.open(QIODevice::ReadOnly);
    textStream.seek(7);
    EXPECT_FALSE(TPictureHelper::TryLoadFromStream(picture, textStream));
    EXPECT_EQ(textStream.pos(), 0);
    EXPECT_EQ(picture.size(), QSize(2, 2));
}

TEST(PictureHelper, LoadsAFileOnlyWhenItIsAPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(u"goods.png"_qs);
    const QString text = dir.filePath(u"notes.png"_qs);
    ASSERT_TRUE(WriteFile(png, Encode(Filled(9, 3, Qt::red), "PNG")));
    ASSERT_TRUE(WriteFile(text, "plain words"));

    QImage picture;
    EXPECT_TRUE(TPictureHelper::TryLoadFromFile(picture, png));
    EXPECT_EQ(picture.size(), QSize(9, 3));
    EXPECT_FALSE(TPictureHelper::TryLoadFromFile(picture, text));
    EXPECT_FALSE(TPictureHelper::TryLoadFromFile(picture, dir.filePath(u"missing.png"_qs)));
    EXPECT_FALSE(TPictureHelper::TryLoadFromFile(picture, dir.path()));
    EXPECT_EQ(picture.size(), QSize(9, 3));
}

TEST(PictureHelper, SavesABitmapAsJpegWithTheQualityHeldInRange)
{
    const QImage bitmap = Noise(48);
    QByteArray low;
    QByteArray high;
    ASSERT_TRUE(TBitmapHelper::SaveToJpeg(bitmap, low, 1));
    ASSERT_TRUE(TBitmapHelper::SaveToJpeg(bitmap, high, 100));
    EXPECT_TRUE(low.startsWith("\xFF\xD8"));
    EXPECT_LT(low.size(), high.size());
    EXPECT_EQ(QImage::fromData(high).size(), QSize(48, 48));

    QByteArray below;
    QByteArray above;
    ASSERT_TRUE(TBitmapHelper::SaveToJpeg(bitmap, below, -5));
    ASSERT_TRUE(TBitmapHelper::SaveToJpeg(bitmap, above, 500));
    EXPECT_EQ(below, low);
    EXPECT_EQ(above, high);

    QByteArray untouched("keep");
    EXPECT_FALSE(TBitmapHelper::SaveToJpeg(QImage(), untouched, 80));
    EXPECT_EQ(untouched, QByteArray("keep"));
}

TEST(PictureHelper, TurnsABmpFileIntoAJpegFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath(u"bill.bmp"_qs);
    const QString jpeg = dir.filePath(u"bill.jpg"_qs);
    ASSERT_TRUE(WriteFile(bmp, Encode(Noise(20), "BMP")));

    ASSERT_TRUE(TxGraphic::BmpFileToJpegFile(bmp, jpeg, 75));
    const QImage written = QImage::fromData(ReadFile(jpeg), "JPG");
    EXPECT_EQ(written.size(), QSize(20, 20));

    const QString none = dir.filePath(u"none.jpg"_qs);
    EXPECT_FALSE(TxGraphic::BmpFileToJpegFile(dir.filePath(u"missing.bmp"_qs), none, 75));
    EXPECT_FALSE(QFile::exists(none));

    // Only BMP files are read, and an unwritable target saves nothing.
    const QString png = dir.filePath(u"photo.bmp"_qs);
    ASSERT_TRUE(WriteFile(png, Encode(Noise(8), "PNG")));
    EXPECT_FALSE(TxGraphic::BmpFileToJpegFile(png, none, 75));
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_FALSE(TxGraphic::BmpFileToJpegFile(bmp, dir.filePath(u"no/such/folder.jpg"_qs), 75));
}

TEST(PictureHelper, MakesSmallIconsWithTheBottomLeftColourTransparent)
{
    for (const bool size32 : {false, true}) {
        const int size = size32 ? 32 : 16;
        QIcon icon;
        // 64 x 64 scales by a whole factor, so the square's edges stay sharp.
        ASSERT_TRUE(TxGraphic::BmpToIco(WhiteWithRedSquare(64), icon, size32));
        const QImage image = IconImage(icon, size);
        ASSERT_EQ(image.size(), QSize(size, size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inSquare = x >= size / 4 && x < 3 * size / 4 && y >= size / 4 && y < 3 * size / 4;
                const QRgb pixel = image.pixel(x, y);
                if (inSquare)
                    ASSERT_EQ(pixel, qRgb(255, 0, 0)) << x << "," << y;
                else
                    ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
            }
        }
    }

    // A background colour that vanishes in scaling leaves every pixel opaque.
    QImage speck = Filled(64, 64, Qt::green);
    speck.setPixel(0, 63, qRgb(0, 0, 255));
    QIcon icon;
    ASSERT_TRUE(TxGraphic::BmpToIco(speck, icon, false));
    const QImage image = IconImage(icon, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;

    QIcon kept = icon;
    EXPECT_FALSE(TxGraphic::BmpToIco(QImage(), kept, false));
    EXPECT_EQ(kept.cacheKey(), icon.cacheKey());
}

TEST(PictureHelper, TakesImagesFromAnImageList)
{
    QPixmap marked(8, 8);
    marked.fill(Qt::transparent);
    {
        QPainter p(&marked);
        p.fillRect(0, 0, 4, 4, Qt::blue);
    }
    QPixmap plain(8, 8);
    plain.fill(Qt::green);
    const QList<QPixmap> list = {plain, marked};

    QImage bitmap = Filled(1, 1, Qt::red);
    for (const int bad : {-1, 2}) {
        EXPECT_FALSE(TCustomImageListHelper::GetBitmap_ClearBrush(list, bad, bitmap));
        EXPECT_EQ(bitmap.size(), QSize(1, 1));
        QIcon icon;
        EXPECT_FALSE(TIconHelper::LoadFromImageList(icon, list, bad));
        EXPECT_FALSE(TCustomImageListHelper::GetIcon_ByBitmap(list, bad, icon));
        EXPECT_TRUE(icon.isNull());
    }

    ASSERT_TRUE(TCustomImageListHelper::GetBitmap_ClearBrush(list, 1, bitmap));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(bitmap.pixel(6, 1)), 0);

    QIcon icon;
    ASSERT_TRUE(TIconHelper::LoadFromImageList(icon, list, 1));
    EXPECT_EQ(IconImage(icon, 8).pixel(1, 1), qRgb(0, 0, 255));

    // Through a 16 x 16 bitmap icon: the transparent background stays so.
    ASSERT_TRUE(TCustomImageListHelper::GetIcon_ByBitmap(list, 1, icon));
    const QImage small = IconImage(icon, 16);
    EXPECT_EQ(small.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(small.pixel(12, 2)), 0);
    EXPECT_EQ(qAlpha(small.pixel(2, 12)), 0);
}

TEST(PictureHelper, LoadsPicturesAndIconsFromResources)
{
    const TestResources resources({
        {u"Bill_BMP"_qs, Encode(WhiteWithRedSquare(32), "BMP")},
        {u"Logo_ICO"_qs, Encode(Filled(16, 16, Qt::blue), "ICO")},
        {u"Notes"_qs, "no picture here"},
    });
    ASSERT_TRUE(resources.Registered());

    QImage bitmap;
    EXPECT_TRUE(TBitmapHelper::LoadFromRes(bitmap, u"Bill_BMP"_qs, ResType));
    EXPECT_EQ(bitmap.size(), QSize(32, 32));
    for (const QString& name : {QString(), u"Missing"_qs, u"Notes"_qs}) {
        QImage untouched;
        EXPECT_FALSE(TBitmapHelper::LoadFromRes(untouched, name, ResType)) << name.toStdString();
        EXPECT_TRUE(untouched.isNull());
    }

    QIcon icon;
    EXPECT_TRUE(TIconHelper::LoadFromRes(icon, u"Logo_ICO"_qs, ResType));
    EXPECT_EQ(IconImage(icon, 16).pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_FALSE(TIconHelper::LoadFromRes(icon, u"Missing"_qs, ResType));

    QIcon fromBmp;
    ASSERT_TRUE(TIconHelper::LoadFromBmpRes(fromBmp, u"Bill_BMP"_qs, ResType));
    const QImage small = IconImage(fromBmp, 16);
    EXPECT_EQ(small.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);
    QIcon none;
    EXPECT_FALSE(TIconHelper::LoadFromBmpRes(none, QString(), ResType));
    EXPECT_FALSE(TIconHelper::LoadFromBmpRes(none, u"Missing"_qs, ResType));
    EXPECT_TRUE(none.isNull());

    // The image control takes the type first.
    QLabel image;
    EXPECT_FALSE(TImageHelper::LoadBmpFromRes(image, u"Bill_BMP"_qs, ResType));
    EXPECT_TRUE(image.pixmap().isNull());
    EXPECT_TRUE(TImageHelper::LoadBmpFromRes(image, ResType, u"Bill_BMP"_qs));
    EXPECT_EQ(image.pixmap().size(), QSize(32, 32));
}

TEST(PictureHelper, CapturesOwnWindowsIntoAScreenSizedBitmap)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    window.setPalette(palette);
    window.resize(120, 80);
    window.show();

    QImage bitmap;
    const HWND handle = TxWnd::HandleOf(&window);
    ASSERT_TRUE(TBitmapHelper::CaptureWindow(bitmap, handle));
    const QScreen* screen = window.screen();
    EXPECT_EQ(bitmap.size(), (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize());
    EXPECT_EQ(bitmap.pixel(5, 5), qRgb(10, 200, 30));
    EXPECT_EQ(bitmap.pixel(119, 79), qRgb(10, 200, 30));

    QImage same;
    ASSERT_TRUE(TxGraphic::GetWindowBitmap(handle, same));
    EXPECT_EQ(same, bitmap);

    // The whole screen.
    QImage screenShot;
    EXPECT_TRUE(TBitmapHelper::CaptureWindow(screenShot, 0));
    EXPECT_FALSE(screenShot.isNull());

    // Another program's window cannot be read here.
    QImage untouched = Filled(1, 1, Qt::red);
    EXPECT_FALSE(TBitmapHelper::CaptureWindow(untouched, HWND(0x7FFFFFF0)));
    EXPECT_EQ(untouched.size(), QSize(1, 1));
}

} // namespace picturehelpertest_detail
