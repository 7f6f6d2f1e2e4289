#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace textblocks_detail {

QImage& ScreenDevice()
{
    return TMyUtil::ScreenDevice();
}

// One text layout for the designer and the paper. The screen draws a font
// at whole pixels (11 pt at 96 ppi is 15 px, 2 % more than 14.67), a printer
// at its own whole pixels: laid out on each device, a long line breaks a word
// earlier or later on paper than the designer shows. So the lines break where
// the screen's glyphs, measured unhinted at 16 times their size, fill the
// block's width on the screen's pixel grid; and every device draws the glyphs
// at the screen's size scaled to its resolution (rounded down, so a line
// that fits on the screen fits on paper).
constexpr int kBreakScale = 16;

// The font's size in screen pixels, as the screen draws it.
int ScreenPixelSize(const QFont& AFont)
{
    if (AFont.pixelSize() > 0)
        return AFont.pixelSize();
    return qMax(1, qRound(AFont.pointSizeF() * TMyUtil::ScreenPPI() / 72.0));
}

// AFont for a device of ADpi dots per inch, at the screen's size.
QFont DeviceFont(const QFont& AFont, int ADpi)
{
    QFont font(AFont);
    const int ppi = TMyUtil::ScreenPPI();
    font.setPixelSize(qMax(1, int(std::floor(qreal(ScreenPixelSize(AFont)) * ADpi / ppi + 1e-6))));
    return font;
}

// A text as the layouts take it; false for texts only Qt's own drawing
// handles (length variants).
bool LayoutText(const QString& AText, QString& AResult)
{
    AResult = AText;
    for (QChar& c : AResult) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == QChar(0x9c))
            return false;
    }
    return true;
}

// The lines of a text broken at the break size, with the size they take
// there. The screen's measure, the designer and the printer each lay the
// same text out: it is broken once, and its lines kept for the next.
struct TBreaks {
    std::vector<int> Lengths; // characters on each line
    qreal Width = 0; // the widest line
    qreal Height = 0; // every line's ascent and descent, and the leading between them
    // The font draws every character itself and its own ascent and descent
    // set every line: laid out in these lines, the text's height on any
    // device follows from the font's metrics.
    bool OwnMetrics = false;
};

QTextOption LayoutOption(Qt::LayoutDirection ADirection)
{
    QTextOption option;
    option.setTextDirection(ADirection);
    // Unhinted widths scale with the size: what fits at the break size fits here.
    option.setUseDesignMetrics(true);
    return option;
}

// What a layout was made for: compared member by member, never built into
// a string (a batch looks a layout up several times for each of its texts).
struct TLayoutKey {
    QFont Font;
    int Direction = 0;
    qreal Width = 0;
    int Dpi = 0; // the device's; 0 for the break size
    int ScreenPPI = 0; // sets the breaks and a device's font size
    QString Text;
    bool operator==(const TLayoutKey& o) const
    {
        return Width == o.Width && Dpi == o.Dpi && ScreenPPI == o.ScreenPPI && Direction == o.Direction
            && Text == o.Text && Font == o.Font;
    }
};

struct TLayoutKeyHash {
    size_t operator()(const TLayoutKey& k) const noexcept
    {
        // The text tells most keys apart; equal texts differ in their width.
        return qHash(k.Text, size_t(k.Dpi) * 31 + size_t(k.Width * 8));
    }
};

TLayoutKey MakeLayoutKey(
    const QFont& AFont, Qt::LayoutDirection ADirection, qreal AWidth, int ADpi, const QString& AText)
{
    return TLayoutKey {AFont, int(ADirection), AWidth, ADpi, TMyUtil::ScreenPPI(), AText};
}

// A few hundred texts: a batch's sender texts repeat on every page, its
// receiver texts are laid out for the measure and the print of one page.
template <typename T> class TLastLayouts {
public:
    T* Find(const TLayoutKey& AKey)
    {
        const auto it = FItems.find(AKey);
        return it == FItems.end() ? nullptr : it->second.get();
    }
    T& Add(TLayoutKey&& AKey, std::unique_ptr<T> AItem)
    {
        if (FItems.size() >= 256)
            FItems.clear();
        return *(FItems[std::move(AKey)] = std::move(AItem));
    }

private:
    std::unordered_map<TLayoutKey, std::unique_ptr<T>, TLayoutKeyHash> FItems;
};

// True when AFont has a glyph of its own for every character of AText.
bool DrawnByItself(const QFont& AFont, const QString& AText)
{
    thread_local QFont lastFont;
    thread_local QRawFont raw;
    if (!raw.isValid() || !(lastFont == AFont)) {
        raw = QRawFont::fromFont(AFont);
        lastFont = AFont;
    }
    if (!raw.isValid())
        return false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        uint c = AText.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), AText.at(++i).unicode());
        // Forced breaks take no glyph of any font.
        if (c != QChar::LineSeparator && !raw.supportsCharacter(c))
            return false;
    }
    return true;
}

// See TBreaks::OwnMetrics.
bool HasOwnMetrics(const QTextLayout& ALayout, const QFont& AFont)
{
    if (!DrawnByItself(AFont, ALayout.text()))
        return false;
    const QFontMetricsF fm(AFont);
    for (int i = 0; i < ALayout.lineCount(); ++i) {
        const QTextLine line = ALayout.lineAt(i);
        if (line.ascent() != fm.ascent() || line.descent() != fm.descent())
            return false;
    }
    return true;
}

// A painter's automatic direction is the text's own: the screen's measure
// (left to right) and a page's drawing share the breaks of a left-to-right
// text.
Qt::LayoutDirection OwnDirection(Qt::LayoutDirection ADirection, const QString& AText)
{
    if (ADirection != Qt::LayoutDirectionAuto)
        return ADirection;
    return AText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// AText (as LayoutText gives it) broken AScreenWidth screen pixels wide.
const TBreaks& Breaks(
    const QFont& AFont, const QString& AText, Qt::LayoutDirection ADirection, qreal AScreenWidth)
{
    thread_local TLastLayouts<TBreaks> last;
    const Qt::LayoutDirection direction = OwnDirection(ADirection, AText);
    TLayoutKey key = MakeLayoutKey(AFont, direction, AScreenWidth, 0, AText);
    if (const TBreaks* found = last.Find(key))
        return *found;
    QFont font(AFont);
    font.setPixelSize(ScreenPixelSize(AFont) * kBreakScale);
    auto breaks = std::make_unique<TBreaks>();
    QTextLayout layout(AText, font);
    layout.setTextOption(LayoutOption(direction));
    const qreal leading = QFontMetricsF(font).leading();
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(0, AScreenWidth * kBreakScale));
        breaks->Lengths.push_back(line.textLength());
        breaks->Width = qMax(breaks->Width, line.naturalTextWidth() / kBreakScale);
        breaks->Height
            += (line.ascent() + line.descent() + (breaks->Lengths.size() > 1 ? leading : 0)) / kBreakScale;
    }
    layout.endLayout();
    breaks->OwnMetrics = HasOwnMetrics(layout, font);
    return last.Add(std::move(key), std::move(breaks));
}

// The number of characters on each line of AText laid out AWidth device
// pixels wide on a device of ADpi.
const std::vector<int>& LineLengths(
    const QFont& AFont, const QString& AText, Qt::LayoutDirection ADirection, int AWidth, int ADpi)
{
    const int ppi = TMyUtil::ScreenPPI();
    // A printer's rectangle is the screen's scaled: back to the screen pixels.
    const qreal screenWidth = ADpi == ppi ? qreal(AWidth) : std::round(qreal(AWidth) * ppi / ADpi);
    return Breaks(AFont, AText, ADirection, screenWidth).Lengths;
}

// AText's size broken on the screen AWidth pixels wide, as far as its lines
// at the break size tell it without laying it out at the screen's size.
struct TScreenSize {
    // It surely takes no more than AWidth × AHeight there: its lines scaled
    // down, with room for the screen's rounding (a glyph's advance at most
    // 1/1024 pixel more, each line's ascent and descent whole pixels rounded
    // up, its leading too).
    bool Fits = false;
    static TScreenSize SurelyFits()
    {
        TScreenSize s;
        s.Fits = true;
        return s;
    }
    // Otherwise, when it surely takes no more than AWidth and its font's own
    // metrics set its lines: its lines, and the height the screen's layout
    // gives them when it lays them out the same.
    bool Known = false;
    std::vector<int> Lines;
    int Height = 0;
};

TScreenSize ScreenSizeFromBreaks(const QFont& AFont, const QString& AText, int AWidth, int AHeight)
{
    QString text;
    if (!LayoutText(AText, text))
        return {};
    const TBreaks& b = Breaks(AFont, text, Qt::LeftToRight, qMax(1, AWidth));
    if (b.Width + text.size() / 1024.0 + 1 > AWidth)
        return {};
    const qreal lines = qreal(b.Lengths.size());
    if (b.Height + 4 * lines + 2 <= AHeight)
        return TScreenSize::SurelyFits();
    if (!b.OwnMetrics)
        return {};
    // As TWrappedText::LayOut places the lines.
    const QFontMetricsF fm(DeviceFont(AFont, TMyUtil::ScreenPPI()));
    qreal height = -fm.leading();
    for (size_t i = 0; i < b.Lengths.size(); ++i) {
        height = std::ceil(height + fm.leading());
        height += fm.ascent() + fm.descent();
    }
    TScreenSize s;
    s.Known = true;
    s.Lines = b.Lengths;
    s.Height = int(std::ceil(height));
    return s;
}

// Word-wrapped text laid out once, the way QPainter::drawText and
// QFontMetrics::boundingRect lay it out (left to right, lines on whole
// pixels one leading apart), so the measure and the drawing share it.
class TWrappedText {
public:
    // False for texts only Qt's own drawing handles (length variants).
    bool LayOut(const QFont& AFont, QPaintDevice* ADevice, const QString& AText, int AWidth,
        Qt::LayoutDirection ADirection = Qt::LeftToRight)
    {
        QString text;
        if (!LayoutText(AText, text))
            return false;
        // The font at the device's resolution, shared by the layout and the
        // leading, so the font engine is looked up once.
        const int dpi = ADevice ? ADevice->logicalDpiX() : TMyUtil::ScreenPPI();
        const QFont font = DeviceFont(AFont, dpi);
        const QTextOption option = LayoutOption(ADirection);
        const std::vector<int>& lengths = LineLengths(AFont, text, ADirection, AWidth, dpi);
        FLayout.setText(text);
        FLayout.setFont(font);
        FLayout.setTextOption(option);
        FLayout.setCacheEnabled(true);
        const qreal leading = QFontMetricsF(font).leading();
        FWidth = 0;
        FHeight = -leading;
        FLayout.beginLayout();
        for (size_t i = 0;; ++i) {
            QTextLine line = FLayout.createLine();
            if (!line.isValid())
                break;
            if (i < lengths.size())
                line.setNumColumns(lengths[i]);
            else
                line.setLineWidth(qMax<qreal>(0, AWidth));
            FHeight = std::ceil(FHeight + leading);
            line.setPosition(QPointF(0, FHeight));
            FHeight += line.ascent() + line.descent();
            FWidth = qMax(FWidth, line.naturalTextWidth());
        }
        FLayout.endLayout();
        FSegments = int(text.count(QChar::LineSeparator)) + 1;
        return true;
    }
    QStringList LineTexts() const
    {
        QStringList lines;
        for (int i = 0; i < FLayout.lineCount(); ++i) {
            const QTextLine line = FLayout.lineAt(i);
            lines << FLayout.text().mid(line.textStart(), line.textLength());
        }
        return lines;
    }
    // What QFontMetrics::boundingRect gives for the text at the left top.
    QRect Bounds() const
    {
        // A line that just fits is a few thousandths over after scaling.
        return QRect(0, 0, int(std::ceil(FWidth - 0.01)), int(std::ceil(FHeight)));
    }
    // Its lines hold these numbers of characters.
    bool HasLines(const std::vector<int>& ALengths) const
    {
        if (FLayout.lineCount() != int(ALengths.size()))
            return false;
        for (int i = 0; i < FLayout.lineCount(); ++i)
            if (FLayout.lineAt(i).textLength() != ALengths[size_t(i)])
                return false;
        return true;
    }
    // No line was broken for the width: the unwrapped text has these lines.
    bool Unwrapped() const { return FLayout.lineCount() == FSegments; }
    // As QPainter::drawText(ARect, AHorAlign | Qt::AlignTop | Qt::TextWordWrap)
    // with a rectangle at least as high as the text.
    void Draw(
        QPainter& c, const QRect& ARect, int AHorAlign, bool AClip, QList<QRectF>* ALines = nullptr) const
    {
        const QRectF r(ARect);
        qreal x = 0;
        if (AHorAlign & Qt::AlignRight)
            x = r.width() - FWidth;
        else if (AHorAlign & Qt::AlignHCenter)
            x = (r.width() - FWidth) / 2;
        // Paper takes the whole text (its rectangle grew to it); the screen
        // keeps a text inside its block.
        const bool clip = AClip && !r.contains(QRectF(r.x() + x, r.y(), FWidth, FHeight));
        if (clip) {
            c.save();
            c.setClipRect(r, Qt::IntersectClip);
        }
        for (int i = 0; i < FLayout.lineCount(); ++i) {
            const QTextLine line = FLayout.lineAt(i);
            const qreal advance = line.horizontalAdvance();
            qreal xoff = 0;
            if (AHorAlign & Qt::AlignRight)
                xoff = r.width() - advance;
            else if (AHorAlign & Qt::AlignHCenter)
                xoff = (r.width() - advance) / 2;
            line.draw(&c, QPointF(r.x() + xoff, r.y()));
            if (ALines && line.textLength() > 0)
                *ALines << QRectF(r.x() + xoff, r.y() + line.y(), advance, line.height());
        }
        if (clip)
            c.restore();
    }

private:
    QTextLayout FLayout;
    qreal FWidth = 0;
    qreal FHeight = 0;
    int FSegments = 1;
};

// A text block's last layout on a device, and what it was laid out for.
struct TDeviceLayout {
    TLayoutKey Key;
    bool LaidOut = false;
    TWrappedText Text;
};

// AText of ABlock laid out for ADevice AWidth pixels wide: the block's last
// layout when it was for the same; nullptr for texts only Qt's own drawing
// handles.
const TWrappedText* DeviceLayout(TBlock* ABlock, const QFont& AFont, QPaintDevice* ADevice,
    const QString& AText, int AWidth, Qt::LayoutDirection ADirection)
{
    auto* block = dynamic_cast<TTextBlock*>(ABlock);
    const int dpi = ADevice ? ADevice->logicalDpiX() : TMyUtil::ScreenPPI();
    // The screen's resolution sets the breaks and the device's font size.
    TLayoutKey key = MakeLayoutKey(AFont, ADirection, AWidth, dpi, AText);
    std::shared_ptr<TDeviceLayout> layout = block ? block->LastDeviceLayout : nullptr;
    if (!layout || !(layout->Key == key)) {
        layout = std::make_shared<TDeviceLayout>();
        layout->Key = std::move(key);
        layout->LaidOut = layout->Text.LayOut(AFont, ADevice, AText, AWidth, ADirection);
        if (block)
            block->LastDeviceLayout = layout;
    }
    return layout->LaidOut ? &layout->Text : nullptr;
}

QRect Measure(const QFontMetrics& fm, const QString& text, int width, bool wrap)
{
    if (!wrap)
        return fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text);
    return fm.boundingRect(
        QRect(0, 0, qMax(1, width), 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

QRect Measure(const QFont& f, QPaintDevice* dev, const QString& text, int width, bool wrap)
{
    return Measure(QFontMetrics(f, dev), text, width, wrap);
}

QColor TextColor(TDrawDestination d)
{
    return d == ddControl ? QColor(Qt::blue) : QColor(Qt::black);
}

void FillCross(QPainter& c, const QRect& r)
{
    c.save();
    c.setPen(Qt::NoPen);
    c.setBrush(QBrush(TBorderDrawUtils::SkyBlue, Qt::DiagCrossPattern));
    c.drawRect(r);
    c.restore();
}

// Normal drawing: word-wrapped by the block's alignment, vertically centred.
// The text is laid out once for the measure and the drawing.
void DrawNormal(
    TBlock* b, QPainter& c, TDrawDestination dest, const QFont& font, const QString& text, const QRect& r)
{
    b->SetIsLessArea(false);
    if (text.isEmpty())
        return;
    c.setFont(font);
    QColor color = TextColor(dest);
    const TWrappedText* wrapped
        = DeviceLayout(b, font, c.device(), text, qMax(1, r.width()), c.layoutDirection());
    const bool laidOut = wrapped != nullptr;
    const QRect W = laidOut ? wrapped->Bounds() : Measure(font, c.device(), text, r.width(), true);
    if (dest == ddControl && (W.width() > r.width() || W.height() > r.height())) {
        FillCross(c, r);
        color = Qt::red;
        b->SetIsLessArea(true);
    }
    int h = Qt::AlignLeft;
    switch (b->Styles().HorAlign()) {
    case haLeft:
        h = Qt::AlignLeft;
        break;
    case haCenter:
        h = Qt::AlignHCenter;
        break;
    case haRight:
        h = Qt::AlignRight;
        break;
    case haAuto:
        // Centred when the text takes one line's height unwrapped; a text
        // the width did not break has the same lines unwrapped.
        h = (b->Width() < 130 && W.width() < r.width()
                && ((laidOut && wrapped->Unwrapped())
                    || Measure(font, c.device(), text, r.width(), false).height() >= W.height()))
            ? Qt::AlignHCenter
            : Qt::AlignLeft;
        break;
    }
    QRect d = r;
    if (W.height() < r.height())
        d.translate(0, (r.height() - W.height()) / 2);
    d.setHeight(qMax(d.height(), W.height()));
    c.setPen(color);
    auto* block = dest == ddControl ? nullptr : dynamic_cast<TTextBlock*>(b);
    const int flags = h | Qt::AlignTop | Qt::TextWordWrap | (dest == ddControl ? 0 : int(Qt::TextDontClip));
    if (laidOut)
        wrapped->Draw(c, d, h, dest == ddControl, block ? &block->DrawnOnPaper : nullptr);
    else
        c.drawText(d, flags, text);
    if (block && !laidOut)
        block->DrawnOnPaper << QRectF(QFontMetrics(font, c.device()).boundingRect(d, flags, text));
}

// AFont, or a smaller size of it, at which AText fits AWidth × AHeight
// screen pixels: the largest that does (1 pixel at least).
QFont FontFitting(const QFont& AFont, const QString& AText, int AWidth, int AHeight)
{
    QFont font(AFont);
    for (int px = ScreenPixelSize(AFont); px > 1; --px) {
        font.setPixelSize(px);
        TWrappedText wrapped;
        const QRect m = wrapped.LayOut(font, &ScreenDevice(), AText, qMax(1, AWidth))
            ? wrapped.Bounds()
            : Measure(font, &ScreenDevice(), AText, AWidth, true);
        if (m.width() <= AWidth && m.height() <= AHeight)
            return font;
    }
    font.setPixelSize(1);
    return font;
}

// The font whose every character fits a cell ACellWidth screen pixels wide,
// in points: the cells draw it on each device at that device's resolution.
QFont CellFitting(const QFont& AFont, const QString& AText, double ACellWidth)
{
    QFont font(AFont);
    int px = ScreenPixelSize(AFont);
    for (; px > 1; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font, &ScreenDevice());
        if (std::all_of(
                AText.begin(), AText.end(), [&](QChar ch) { return fm.horizontalAdvance(ch) <= ACellWidth; }))
            break;
    }
    font.setPointSizeF(px * 72.0 / TMyUtil::ScreenPPI());
    return font;
}

// One character per cell.
void DrawTiled(TBlock* b, QPainter& c, TDrawDestination dest, const QFont& font, const QString& text,
    const QRect& r, int hdpi)
{
    b->SetIsLessArea(false);
    const int n = b->Styles().CellCount();
    const int k = text.size();
    const double D = dest == ddPrinter ? hdpi : TMyUtil::ScreenPPI();
    const int g = TMyUtil::RoundHalfEven(b->Styles().CellSpaceMM() * D / 25.4);
    const double w = double(r.width() - g * (n - 1)) / n;
    const double yc = r.top() + double(r.height()) / 2;
    c.setFont(font);
    QColor color = TextColor(dest);
    const QFontMetrics fm(font, c.device());
    const QRect whole = Measure(font, c.device(), text, r.width(), false);
    if (dest == ddControl && (r.width() < whole.width() || r.height() < whole.height())) {
        b->SetIsLessArea(true);
        color = Qt::red;
    }
    c.setPen(color);
    int s = 0;
    if (b->Styles().HorAlign() == haCenter)
        s = (n - k) / 2;
    else if (b->Styles().HorAlign() == haRight)
        s = n - k;
    const int top = TMyUtil::RoundHalfEven(yc - whole.height() / 2.0);
    for (int i = 0; i < k; ++i) {
        const int cell = s + i;
        const double cx = cell * w + w / 2 + g * cell;
        const QString ch = text.mid(i, 1);
        const int x = r.left() + int(std::trunc(cx - fm.horizontalAdvance(ch) / 2.0));
        const QRect cellText(x, top, fm.horizontalAdvance(ch) + 1, whole.height());
        c.drawText(cellText, Qt::AlignLeft | Qt::AlignTop, ch);
        if (auto* block = dest == ddControl ? nullptr : dynamic_cast<TTextBlock*>(b))
            block->DrawnOnPaper << QRectF(x, top, fm.horizontalAdvance(ch), whole.height());
    }
    // Receipt cells: circled crosses fill the empty leading cells.
    auto* money = dynamic_cast<TTextBlock_Money*>(b);
    if (money && money->FormatID() == 251 && b->Styles().HorAlign() == haRight && k > 0 && k < n) {
        const int hh = fm.boundingRect(QStringLiteral("中国")).height();
        const double a = 4 * std::ceil(hh / 4.0);
        QPen pen(color);
        pen.setWidth(font.bold() ? 2 : 1);
        c.save();
        c.setPen(pen);
        c.setBrush(Qt::NoBrush);
        for (int p = 0; p < n - k; ++p) {
            const double cx = r.left() + p * w + w / 2 + g * p;
            const double cy = yc;
            const QRectF circle(QPointF(std::trunc(cx - a / 2), std::trunc(cy - a / 2)),
                QPointF(std::ceil(cx + a / 2), std::ceil(cy + a / 2)));
            c.drawEllipse(circle);
            const double e = 0.6 * a / 2;
            c.drawLine(QPointF(std::trunc(cx - e), std::trunc(cy - e)),
                QPointF(std::ceil(cx + e), std::ceil(cy + e)));
            c.drawLine(QPointF(std::trunc(cx - e), std::ceil(cy + e)),
                QPointF(std::ceil(cx + e), std::trunc(cy - e)));
        }
        c.restore();
    }
}

const char* const kPartNames[] = {"DateTime", "Date", "Time", "Year", "Month", "Day", "Hour", "Minute"};
const char* const kPartSuffixes[] = {"", "(日期)", "(时间)", "(年)", "(月)", "(日)", "(时)", "(分)"};
const char* const kPartPatterns[]
    = {"yyyy-mm-dd hh:nn", "yyyy-mm-dd", "HH:NN", "yyyy", "mm", "dd", "HH", "NN"};

} // namespace textblocks_detail

using namespace textblocks_detail;

const QColor TBorderDrawUtils::SkyBlue(166, 202, 240);

QString TTextBlock::TextToDraw() const
{
    return Styles().Prefix() + GetOutputText() + Styles().Suffix();
}

void TTextBlock::WriteStyleItems(TConfigLine& C) const
{
    C.WriteString(QStringLiteral("FontName"), Styles().FontName());
    C.WriteInteger(QStringLiteral("FontSize"), Styles().FontSize());
    C.WriteBool_NoStore(QStringLiteral("FontBold"), Styles().FontIsBold(), false);
    C.WriteBool_NoStore(QStringLiteral("FontItalic"), Styles().FontIsItalic(), false);
    C.WriteInteger_NoStore(QStringLiteral("HorAlign"), int(Styles().HorAlign()), 0);
    C.WriteInteger_NoStore(QStringLiteral("CellCount"), Styles().CellCount(), 0);
    C.WriteFloat_NoStore(QStringLiteral("CellSpaceMM"), Styles().CellSpaceMM(), 0);
    C.WriteString_NoStore(QStringLiteral("Prefix"), Styles().Prefix(), QString());
    C.WriteString_NoStore(QStringLiteral("Suffix"), Styles().Suffix(), QString());
}

void TTextBlock::ReadStyleItems(const TConfigLine& C)
{
    Styles().SetFontName(C.ReadString(QStringLiteral("FontName"), QStringLiteral("宋体")));
    Styles().SetFontSize(C.ReadInteger(QStringLiteral("FontSize"), 12));
    Styles().SetFontIsBold(C.ReadBool(QStringLiteral("FontBold"), false));
    Styles().SetFontIsItalic(C.ReadBool(QStringLiteral("FontItalic"), false));
    const int align = C.ReadInteger(QStringLiteral("HorAlign"), 0);
    Styles().SetHorAlign(align >= 0 && align <= 3 ? THorAlign(align) : haAuto);
    Styles().SetCellCount(C.ReadInteger(QStringLiteral("CellCount"), 0));
    Styles().SetCellSpaceMM(C.ReadFloat(QStringLiteral("CellSpaceMM"), 0));
    Styles().SetPrefix(C.ReadString(QStringLiteral("Prefix"), QString()));
    Styles().SetSuffix(C.ReadString(QStringLiteral("Suffix"), QString()));
}

QRect TTextBlock::ScreenMeasure(const QString& AText, int AWidth)
{
    // A batch prints the sender's fields with the same text on every page.
    TScreenMeasure& last = FScreenMeasure;
    const int ppi = TMyUtil::ScreenPPI();
    if (last.Width == AWidth && last.PPI == ppi && last.Text == AText && last.Font == Font)
        return last.Rect;
    TWrappedText wrapped;
    const QFont font = DrawFont();
    last.Rect = wrapped.LayOut(font, &ScreenDevice(), AText, qMax(1, AWidth))
        ? wrapped.Bounds()
        : Measure(font, &ScreenDevice(), AText, AWidth, true);
    last.Text = AText;
    last.Font = Font;
    last.Width = AWidth;
    last.PPI = ppi;
    return last.Rect;
}

void TTextBlock::DrawToCanvas(TDrawParams& DP)
{
    QPainter& c = *DP.Canvas;
    const QString text = TextToDraw();
    if (DP.DrawDestination == ddControl) {
        FLastOutputText = text;
        TTextDrawUtils::DrawText(this, c, ddControl, text, ClientRect());
        if (Styles().CellCount() > 0) {
            if (text.isEmpty() || (Owner() && Owner()->ActiveBlock() == this)) {
                TBorderDrawUtils::DrawTiledCellLine(this, c);
                TBorderDrawUtils::DrawBorder_Blue(this, c);
            }
        } else if (text.isEmpty()) {
            TBorderDrawUtils::FillEmptyCross(this, c);
        }
        if (IsLessArea() || IsOverlaped())
            TBorderDrawUtils::DrawBorder_Red(this, c);
        return;
    }
    // On paper the rectangle grows so that the text is never cut off.
    FUnreadableOnPaper = false;
    FSmallFontOnPaper = false;
    DrawnOnPaper.clear();
    QRect r = Bounds();
    const auto onPaper = [&DP](QRect R) {
        if (DP.DrawDestination == ddPrinter) {
            R.translate(DP.MarginLeftPx(), DP.MarginTopPx());
            if (!DP.PaperEnterIsIsHorizontal)
                R.translate(0, DP.ExpandPaperHeightPx());
            R = TMyUtil::ScaleRect(R, DP.XRate, DP.YRate);
        }
        return R;
    };
    // Growing the height leaves the width, so one measure serves both steps.
    // A text that surely fits needs none. A text of the same width on the
    // screen and on the device, laid out there in the screen's lines, has
    // the height its lines give; the device's layout is then the drawing's.
    const QFont font = DrawFont();
    const int sixPoints = (6 * TMyUtil::ScreenPPI() + 71) / 72;
    FSmallFontOnPaper = !text.isEmpty() && ScreenPixelSize(font) < sixPoints;
    const int cells = Styles().CellCount();
    const TScreenSize known = text.isEmpty() ? TScreenSize::SurelyFits()
                                             : ScreenSizeFromBreaks(font, text, r.width(), r.height());
    QRect m;
    if (!known.Fits) {
        const TWrappedText* device = known.Known && !(cells > 0 && cells >= text.size())
            ? DeviceLayout(this, font, c.device(), text, qMax(1, onPaper(r).width()), c.layoutDirection())
            : nullptr;
        m = device && device->HasLines(known.Lines) ? QRect(0, 0, 0, known.Height)
                                                    : ScreenMeasure(text, r.width());
    }
    if (m.height() > r.height())
        r.setBottom(r.bottom() + m.height() - r.height());
    if (m.width() > r.width())
        r.setRight(r.right() + m.width() - r.width());
    // Cells narrower than a character would print the characters over each
    // other: they take the size that fits one cell.
    std::optional<QFont> inCells;
    if (cells > 0 && cells >= text.size() && !text.isEmpty()) {
        const int g = TMyUtil::RoundHalfEven(Styles().CellSpaceMM() * TMyUtil::ScreenPPI() / 25.4);
        const QFont fitting = CellFitting(font, text, double(r.width() - g * (cells - 1)) / cells);
        if (ScreenPixelSize(fitting) < ScreenPixelSize(font)) {
            FUnreadableOnPaper = ScreenPixelSize(fitting) < qMin(ScreenPixelSize(font), sixPoints);
            inCells = fitting;
        }
    }
    r = onPaper(r);
    // The page's edge stops the growth: there the text takes a smaller size
    // until it fits on the page, whole (a page cuts what passes its edge).
    const QRect page(0, 0, c.device()->width(), c.device()->height());
    // A negative offset may carry a text past the page's left or top edge:
    // it starts at that edge instead of losing its first characters.
    r.moveTo(qMax(r.left(), page.left()), qMax(r.top(), page.top()));
    const QRect room(r.topLeft(), QPoint(qMin(r.right(), page.right()), qMin(r.bottom(), page.bottom())));
    if (room != r && !room.isEmpty() && !text.isEmpty() && !(cells > 0 && cells >= text.size())) {
        // Back to screen pixels, rounded down, a pixel kept for the rounding.
        const int width = qMax(1, int(room.width() / DP.XRate) - 1);
        const int height = qMax(1, int(room.height() / DP.YRate) - 1);
        const QFont smaller = FontFitting(font, text, width, height);
        // Smaller than 6 pt no one reads it; the print says so before it
        // goes out (TBillPageSetup::UnreadableTexts).
        const int readable = qMin(ScreenPixelSize(font), sixPoints);
        FUnreadableOnPaper = ScreenPixelSize(smaller) < readable;
        TTextDrawUtils::DrawText(this, c, DP.DrawDestination, text, room, &smaller);
        return;
    }
    TTextDrawUtils::DrawText(this, c, DP.DrawDestination, text, r, inCells ? &*inCells : nullptr);
}

void TTextDrawUtils::DrawText(TBlock* ABlock, QPainter& ACanvas, TDrawDestination ADrawDestination,
    const QString& AText, const QRect& ARect, const QFont* AFont)
{
    if (!ABlock || !ABlock->IsTextBlock())
        return;
    ACanvas.save();
    const QFont font = AFont ? *AFont : ABlock->DrawFont();
    const int n = ABlock->Styles().CellCount();
    if (n > 0 && n >= AText.size() && !AText.isEmpty())
        DrawTiled(ABlock, ACanvas, ADrawDestination, font, AText, ARect, ACanvas.device()->logicalDpiX());
    else
        DrawNormal(ABlock, ACanvas, ADrawDestination, font, AText, ARect);
    ACanvas.restore();
}

QStringList TTextDrawUtils::ScreenLines(const TBlock& ABlock, const QString& AText, int AWidth)
{
    TWrappedText wrapped;
    if (!wrapped.LayOut(ABlock.DrawFont(), &ScreenDevice(), AText, qMax(1, AWidth)))
        return {AText};
    return wrapped.LineTexts();
}

void TBorderDrawUtils::DrawTiledCellLine(TBlock* ABlock, QPainter& c)
{
    const int n = ABlock->Styles().CellCount();
    if (n <= 0)
        return;
    const int width = ABlock->Width(), height = ABlock->Height();
    c.save();
    c.setPen(SkyBlue);
    if (ABlock->Styles().CellSpaceMM() <= 0) {
        for (int j = 1; j < n; ++j) {
            const int x = int(double(width) / n * j);
            c.drawLine(x, 0, x, height);
        }
    } else {
        const int g = ABlock->Styles().CellSpace_ScreenPx();
        const double w = double(width - (n - 1) * g) / n;
        for (int j = 1; j < n; ++j) {
            const int e = int((w + g) * j);
            const int f = int(e - g);
            c.save();
            c.setPen(Qt::NoPen);
            c.setBrush(QBrush(SkyBlue, Qt::BDiagPattern));
            c.drawRect(QRect(QPoint(f, 0), QPoint(e, height - 1)));
            c.restore();
            c.drawLine(e, 0, e, height);
            c.drawLine(f, 0, f, height);
        }
    }
    c.restore();
}

void TBorderDrawUtils::DrawBorder_Blue(TBlock* ABlock, QPainter& c)
{
    c.save();
    c.setPen(SkyBlue);
    c.setBrush(Qt::NoBrush);
    c.drawRect(ABlock->ClientRect().adjusted(0, 0, -1, -1));
    c.restore();
}

void TBorderDrawUtils::DrawBorder_Red(TBlock* ABlock, QPainter& c)
{
    c.save();
    c.setPen(Qt::red);
    c.setBrush(Qt::NoBrush);
    c.drawRect(ABlock->ClientRect().adjusted(0, 0, -1, -1));
    c.restore();
}

void TBorderDrawUtils::FillEmptyCross(TBlock* ABlock, QPainter& c)
{
    c.save();
    c.setPen(SkyBlue);
    c.setBrush(QBrush(SkyBlue, Qt::DiagCrossPattern));
    c.drawRect(ABlock->ClientRect().adjusted(0, 0, -1, -1));
    c.restore();
}

QString TTextBlock_Check::GetOutputText() const
{
    return FField && FField->AsBoolean() ? QStringLiteral("√") : QString();
}

QString TTextBlock_Money::GetOutputText() const
{
    if (!FField)
        return QString();
    const QString amount = TBlockTextFormat::GetMoneyText(FField->AsString(), FFormatID, false);
    if (amount.isEmpty())
        return QString();
    if (Styles().CellCount() > 0 && amount.size() == Styles().CellCount())
        return amount;
    return FCurrencySign + amount;
}

void TTextBlock_Money::SetCurrencySign(const QString& V)
{
    if (V != FCurrencySign) {
        FCurrencySign = V;
        Repaint();
    }
}

void TTextBlock_Money::SetFormatID(int V)
{
    if (V != FFormatID) {
        FFormatID = V;
        Repaint();
    }
}

void TTextBlock_Money::WriteKindItems(TConfigLine& C) const
{
    C.WriteString_NoStore(QStringLiteral("CurrencySign"), FCurrencySign, QString());
    C.WriteInteger_NoStore(QStringLiteral("FormatID"), FFormatID, 0);
}

void TTextBlock_Money::ReadKindItems(const TConfigLine& C)
{
    SetCurrencySign(C.ReadString(QStringLiteral("CurrencySign"), QString()));
    SetFormatID(C.ReadInteger(QStringLiteral("FormatID"), 0));
}

QString TTextBlock_DateTime::GetOutputText() const
{
    if (!FField)
        return QString();
    return TDateTimeFormatProcedure::GetFormattedText(FPart, FFormatID, false, FField->AsDateTime());
}

void TTextBlock_DateTime::SetPart(TDateTimePart V)
{
    if (V != FPart) {
        FPart = V;
        Repaint();
    }
}

void TTextBlock_DateTime::SetFormatID(int V)
{
    if (V != FFormatID) {
        FFormatID = V;
        Repaint();
    }
}

QString TTextBlock_DateTime::Part_AsEnglishName() const
{
    return TDateTimePartProcedure::EnglishName(FPart);
}

void TTextBlock_DateTime::SetPart_AsEnglishName(const QString& V)
{
    for (int p = 0; p <= int(dtMinute); ++p)
        if (V.compare(QLatin1String(kPartNames[p]), Qt::CaseInsensitive) == 0) {
            SetPart(TDateTimePart(p));
            return;
        }
}

QString TTextBlock_DateTime::GetFieldNameWithChsSuffix() const
{
    if (!FField || !FField->IsResField())
        return QString();
    return FField->FieldName + TDateTimePartProcedure::GetChsSuffix_Sys(FPart);
}

QString TTextBlock_DateTime::ConfigName() const
{
    if (!FField)
        return BlockName;
    return GetFieldNameWithChsSuffix();
}

void TTextBlock_DateTime::WriteKindItems(TConfigLine& C) const
{
    C.WriteString(QStringLiteral("Part"), Part_AsEnglishName());
    C.WriteInteger_NoStore(QStringLiteral("FormatID"), FFormatID, 0);
}

void TTextBlock_DateTime::ReadKindItems(const TConfigLine& C)
{
    const QString part = C.ReadString(QStringLiteral("Part"), QString());
    if (!part.isEmpty())
        SetPart_AsEnglishName(part);
    else
        SetPart(TDateTimePartProcedure::GetPart_ByFieldNameSuffix(
            C.ReadString(QStringLiteral("Name"), QString())));
    SetFormatID(C.ReadInteger(QStringLiteral("FormatID"), 0));
}

QString TDateTimePartProcedure::GetChsSuffix_Sys(TDateTimePart APart)
{
    return QString::fromUtf8(kPartSuffixes[int(APart)]);
}

QString TDateTimePartProcedure::EnglishName(TDateTimePart APart)
{
    return QString::fromLatin1(kPartNames[int(APart)]);
}

namespace textblocks_detail {
// Tested in this order; "(日期时间)" is read as the whole date-time.
const char* const kReadSuffixes[]
    = {"(日期时间)", "(日期)", "(时间)", "(年)", "(月)", "(日)", "(时)", "(分)"};
} // namespace textblocks_detail

TDateTimePart TDateTimePartProcedure::GetPart_ByFieldNameSuffix(const QString& AName)
{
    for (int i = 0; i < 8; ++i)
        if (AName.endsWith(QString::fromUtf8(kReadSuffixes[i]), Qt::CaseInsensitive))
            return TDateTimePart(i); // the list order matches the part ordinals
    return dtDateTime;
}

QString TDateTimePartProcedure::TryDeleteChsSuffix(const QString& S)
{
    QString r = S;
    for (const char* suffix : kReadSuffixes) {
        const QString s = QString::fromUtf8(suffix);
        if (r.endsWith(s, Qt::CaseInsensitive))
            r.chop(s.size());
    }
    return r;
}

QString TDateTimePartProcedure::GetDateTimePartString(TDateTimePart APart, TDateTime ADateTime)
{
    QString f = QString::fromLatin1(kPartPatterns[int(APart)]);
    f.replace(QLatin1String("NN"), QLatin1String("nn"));
    return dtv::FormatDateTime(f, ADateTime);
}
