/*
 * Checks painting helpers by drawing on small in-memory images and looking at the pixels, and font
 * helpers by comparing their one-line texts. In the drawing tests a white canvas is painted on,
 * the painter is ended, and then the black or red pixels are located or counted. Pen widths are
 * set to unusual values beforehand to show that the helpers put the caller's pen back. Text sizes
 * are compared with each other instead of with fixed numbers, since font metrics differ between
 * machines.
 */
#include "utils/system/CanvasHelper.h"
#include "utils/system/FontHelper.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

namespace canvashelpertest_detail {

// A new QImage has undefined content, so it must be filled before any pixel is compared. The RGB32
// format is opaque, which lets pixel() be compared directly with qRgb values.
QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel of that colour; empty when none.
QRect Bounds(const QImage& image, QRgb colour)
{
    // Starts as a null rectangle; united() with it returns the other operand, so the first hit
    // needs no special case.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Counts exact matches, so a pixel blended by smoothing does not contribute.
int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A size in pixels does not depend on the resolution of the image. Qt substitutes another family
// when this one is not installed, one more reason to compare only relative sizes.
QFont TestFont()
{
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(14);
    return font;
}

TEST(CanvasHelper, FitsAPictureKeepingItsProportions)
{
    struct Case {
        QRect rect;
        QSize graphic;
        QRect drawn;
    };
    // The picture is scaled to the side that limits it and placed at the top left corner, not
    // centred. In the first row 300x100 goes into a width of 100, so the height is 100 * 100 / 300
    // = 33. In the third row the rectangle has ratio 2 and the picture 1.5, so the height of 100
    // limits it and the width becomes 150.
    const Case cases[] = {
        {{5, 7, 100, 200}, {300, 100}, {5, 7, 100, 33}}, {{0, 0, 200, 100}, {100, 300}, {0, 0, 33, 100}},
        {{0, 0, 200, 100}, {150, 100}, {0, 0, 150, 100}}, // rectangle longer than the picture: by height
        {{0, 0, 50, 80}, {100, 100}, {0, 0, 50, 50}},
        {{0, 0, 10, 20}, {4, 1}, {0, 0, 10, 2}}, // 2.5 rounds to even
        {{0, 0, 14, 20}, {4, 1}, {0, 0, 14, 4}}, // 3.5 rounds to even
    };
    for (const Case& c : cases) {
        // The canvas is larger than every rectangle in the table, so paint outside the expected
        // area would widen the measured bounds.
        QImage canvas = White(220, 220);
        QImage graphic(c.graphic, QImage::Format_RGB32);
        // One solid colour stays the same when scaled, which makes the drawn area measurable.
        graphic.fill(Qt::red);
        QPainter painter(&canvas);
        TCanvasHelper::StretchDraw_KeepRatio(painter, c.rect, graphic);
        painter.end();
        EXPECT_EQ(Bounds(canvas, qRgb(255, 0, 0)), c.drawn) << c.graphic.width() << "x" << c.graphic.height();
    }

    // Nothing for an empty rectangle or picture.
    QImage canvas = White(20, 20);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QPainter painter(&canvas);
    // Zero width, zero height and a null picture are the cases in which a proportion would divide
    // by zero.
    TCanvasHelper::StretchDraw_KeepRatio(painter, QRect(0, 0, 0, 10), red);
    TCanvasHelper::StretchDraw_KeepRatio(painter, QRect(0, 0, 10, 0), red);
    TCanvasHelper::StretchDraw_KeepRatio(painter, QRect(0, 0, 10, 10), QImage());
    painter.end();
    EXPECT_EQ(Count(canvas, qRgb(255, 0, 0)), 0);
}

TEST(CanvasHelper, DrawsACircledCrossAndRestoresThePen)
{
    // The normal weight has to run before the bold one, because its pixel count is what the bold
    // pass is compared with.
    int plainPixels = 0;
    for (const bool bold : {false, true}) {
        QImage canvas = White(40, 40);
        QPainter painter(&canvas);
        // The wide pen serves as a marker: it must be back afterwards, yet must not be used for
        // the circle, whose exact bounds below would then be exceeded.
        painter.setPen(QPen(Qt::black, 5));
        QFont font = TestFont();
        font.setBold(bold);
        painter.setFont(font);
        TCanvasHelper::DrawCircledX(painter, 20, 20, 20);
        EXPECT_EQ(painter.pen().width(), 5);
        painter.end();

        const QRgb black = qRgb(0, 0, 0);
        EXPECT_EQ(canvas.pixel(20, 20), black); // where the cross meets
        // Six pixels left of and above the centre is about 8.5 away, still within the radius of
        // 10.
        EXPECT_EQ(canvas.pixel(14, 14), black); // on a diagonal
        const QRect circle = Bounds(canvas, black);
        if (!bold) {
            // The box (10, 10)-(30, 30) without its right and bottom edges.
            EXPECT_EQ(circle, QRect(10, 10, 20, 20));
            plainPixels = Count(canvas, black);
        } else {
            // Bold text makes the strokes heavier, so only the larger number of black pixels is
            // checked, not the exact bounds.
            EXPECT_GT(Count(canvas, black), plainPixels);
        }
    }
}

TEST(CanvasHelper, DrawsABoxWithDiagonalsFromTheOrigin)
{
    QImage canvas = White(30, 20);
    QPainter painter(&canvas);
    painter.setPen(QPen(Qt::black, 4));
    // Only the right and bottom edges of the rectangle matter: 3 + 17 = 20 and 3 + 7 = 10. The box
    // itself starts at (0, 0), so its last pixels are at x = 19 and y = 9.
    TCanvasHelper::DrawBoxWithDiagonals(painter, QRect(3, 3, 17, 7)); // right 20, bottom 10
    EXPECT_EQ(painter.pen().width(), 4);
    painter.end();

    const QRgb black = qRgb(0, 0, 0);
    // Covers the four corners, the centre where both diagonals cross, and a point on the top edge.
    for (const QPoint p :
        {QPoint(0, 0), QPoint(19, 0), QPoint(19, 9), QPoint(0, 9), QPoint(10, 5), QPoint(10, 0)})
        EXPECT_EQ(canvas.pixel(p), black) << p.x() << "," << p.y();
    // One point lies inside the box but off the lines, the other to the right of the box.
    EXPECT_EQ(canvas.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(25, 5), qRgb(255, 255, 255));
}

TEST(CanvasHelper, MeasuresTextOnOneLineOrWrapped)
{
    QImage canvas = White(10, 10);
    QPainter painter(&canvas);
    painter.setFont(TestFont());
    const QString text = u"one two three four five six seven eight"_qs;
    // The width of 60 forces wrapping, while the height of 10 is no limit: the wrapped result
    // below is several lines high.
    const QRect space(4, 6, 60, 10);

    const QRect line = TCanvasHelper::CalcTextRect_WordWrap(painter, text, space, false);
    const QRect wrapped = TCanvasHelper::CalcTextRect_WordWrap(painter, text, space, true);
    // A single word supplies the height of one line, the yardstick for the comparisons below.
    const QRect oneWord = TCanvasHelper::CalcTextRect_WordWrap(painter, u"one"_qs, space, true);
    EXPECT_EQ(line.topLeft(), space.topLeft());
    EXPECT_EQ(wrapped.topLeft(), space.topLeft());
    // One line however long: wider than the space, one word's height.
    EXPECT_GT(line.width(), space.width());
    EXPECT_EQ(line.height(), oneWord.height());
    // Wrapped: within the space's width, several lines high.
    EXPECT_LE(wrapped.width(), space.width());
    EXPECT_GE(wrapped.height(), 3 * oneWord.height());
    // A line break does not break a single line; "&" is a character.
    const QRect broken
        = TCanvasHelper::CalcTextRect(painter, u"ab\ncd"_qs, space, TCanvasHelper::DT_SINGLELINE);
    EXPECT_EQ(broken.height(), oneWord.height());
    // If "&" were taken as a shortcut marker it would vanish, and both texts would measure the
    // same.
    EXPECT_GT(TCanvasHelper::CalcTextRect(painter, u"a&b"_qs, space, TCanvasHelper::DT_SINGLELINE).width(),
        TCanvasHelper::CalcTextRect(painter, u"ab"_qs, space, TCanvasHelper::DT_SINGLELINE).width());
    painter.end();
}

TEST(FontHelper, WritesAndReadsTheOneLineFontText)
{
    // The text consists of family, point size and styles joined by "|", with NoStyle when there
    // are none. Styles come out in a fixed order: underline is set before italic here but written
    // after it.
    QFont font(u"宋体"_qs);
    font.setPointSize(9);
    EXPECT_EQ(TFontHelper::ToText(font), u"宋体,9,NoStyle"_qs);
    font.setBold(true);
    font.setUnderline(true);
    EXPECT_EQ(TFontHelper::ToText(font), u"宋体,9,Bold|Underline"_qs);
    font.setItalic(true);
    font.setStrikeOut(true);
    EXPECT_EQ(TFontHelper::ToText(font), u"宋体,9,Bold|Italic|Underline|Strikeout"_qs);

    struct Case {
        QString text;
        QString expected;
    };
    // A size that is zero, negative or unreadable becomes 12. Style names are found in any case
    // and even when run together, so STRIKEOUTbold sets both, and a fourth part is ignored.
    const Case cases[] = {
        {u"Arial,0,italic"_qs, u"Arial,12,Italic"_qs},
        {u"Arial,x,STRIKEOUTbold"_qs, u"Arial,12,Bold|Strikeout"_qs},
        {u"Arial,-3,NoStyle"_qs, u"Arial,12,NoStyle"_qs},
        {u"黑体,11,Underline,extra"_qs, u"黑体,11,Underline"_qs},
        // Fewer than three parts change nothing.
        {u"Arial,10"_qs, u"宋体,9,Bold|Italic|Underline|Strikeout"_qs},
        {QString(), u"宋体,9,Bold|Italic|Underline|Strikeout"_qs},
    };
    for (const Case& c : cases) {
        // Every row starts from a font with all four styles set, so a row naming fewer styles also
        // proves that the others are cleared.
        QFont read = font;
        TFontHelper::FromText(read, c.text);
        EXPECT_EQ(TFontHelper::ToText(read), c.expected) << c.text.toStdString();
    }

    QFont bold;
    TFontHelper::SetBold(bold, true);
    EXPECT_TRUE(bold.bold());
    TFontHelper::SetBold(bold, false);
    EXPECT_FALSE(bold.bold());
}

} // namespace canvashelpertest_detail
