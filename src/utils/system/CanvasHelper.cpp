/*
 * Measures text and draws a few fixed shapes on a QPainter the caller owns. Text measuring turns
 * DT_ flags into Qt flags and asks the font metrics, without drawing. The shapes are computed in
 * floating point where needed and brought to whole pixels by clamping converters, and those that
 * need a set pen width borrow the painter's pen through a scope object that puts it back.
 */
#include "utils/system/CanvasHelper.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace canvashelper_detail {

// Where flags conflict, the first test wins: centre over right, vertical centre over bottom,
// single line over word break. DT_CALCRECT has no Qt counterpart here and is ignored.
int QtTextFlags(int flags)
{
    using namespace TCanvasHelper;
    int qt = 0;
    if (flags & DT_CENTER)
        qt |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        qt |= Qt::AlignRight;
    else
        qt |= Qt::AlignLeft;
    if (flags & DT_VCENTER)
        qt |= Qt::AlignVCenter;
    else if (flags & DT_BOTTOM)
        qt |= Qt::AlignBottom;
    else
        qt |= Qt::AlignTop;
    if (flags & DT_SINGLELINE)
        qt |= Qt::TextSingleLine;
    else if (flags & DT_WORDBREAK)
        qt |= Qt::TextWordWrap;
    if (flags & DT_EXPANDTABS)
        qt |= Qt::TextExpandTabs;
    if (!(flags & DT_NOPREFIX))
        qt |= Qt::TextShowMnemonic;
    return qt;
}

// Keeps the pen apart from its width, and puts the whole pen back at the end.
class PenWidthScope {
public:
    // Only the width changes; colour, style and the rest of the pen carry over. The scope keeps a
    // reference, so the painter must outlive it.
    PenWidthScope(QPainter& painter, int width)
        : m_painter(painter)
        , m_saved(painter.pen())
    {
        QPen pen = m_saved;
        pen.setWidth(width);
        m_painter.setPen(pen);
    }
    ~PenWidthScope() { m_painter.setPen(m_saved); }
    // A copy would restore the pen a second time, perhaps over a later change.
    PenWidthScope(const PenWidthScope&) = delete;
    PenWidthScope& operator=(const PenWidthScope&) = delete;

private:
    QPainter& m_painter;
    QPen m_saved;
};

int TruncToInt(double v)
{
    // Clamped before the cast, because converting an out-of-range double to int is undefined. The
    // fraction is cut toward zero: 2.5 gives 2 and -2.5 gives -2.
    return int(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

int CeilToInt(double v)
{
    return int(std::clamp(std::ceil(v), double(INT_MIN), double(INT_MAX)));
}

int RoundEvenToInt(double v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int(std::clamp(std::nearbyint(v), double(INT_MIN), double(INT_MAX)));
}

} // namespace canvashelper_detail

namespace TCanvasHelper {

QRect CalcTextRect(QPainter& ACanvas, const QString& AText, const QRect& ARect, int AFlags)
{
    const int flags = canvashelper_detail::QtTextFlags(AFlags | DT_NOPREFIX | DT_CALCRECT);
    const QFontMetrics metrics
        = ACanvas.device() ? QFontMetrics(ACanvas.font(), ACanvas.device()) : QFontMetrics(ACanvas.font());
    // Measured from the left and top: alignment must not shift the answer.
    const int measureFlags
        = (flags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::AlignTop;
    // The height is practically unlimited, so long text is measured whole; half of INT_MAX leaves
    // room to add the top without overflow. A negative width counts as 0.
    const QRect space(ARect.left(), ARect.top(), std::max(ARect.width(), 0), INT_MAX / 2);
    QString text = AText;
    if (AFlags & DT_SINGLELINE) {
        // Line breaks do not break a single line.
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    const QRect used = metrics.boundingRect(space, measureFlags, text);
    return QRect(ARect.left(), ARect.top(), used.width(), used.height());
}

QRect CalcTextRect_WordWrap(QPainter& ACanvas, const QString& AText, const QRect& ARect, bool AWordWrap)
{
    // Both values hold DT_NOPREFIX, DT_CALCRECT and DT_WORDBREAK. 0x0C30 adds DT_SINGLELINE, which
    // wins over word break in QtTextFlags and so turns wrapping off.
    return CalcTextRect(ACanvas, AText, ARect, AWordWrap ? 0x0C10 : 0x0C30);
}

void DrawCircledX(QPainter& ACanvas, double ACenterX, double ACenterY, double ADiameter)
{
    using canvashelper_detail::CeilToInt;
    using canvashelper_detail::TruncToInt;
    const canvashelper_detail::PenWidthScope pen(ACanvas, ACanvas.font().bold() ? 2 : 1);
    // For centre (10, 10) and diameter 15, r is 7.5 and the box runs from 2 to 18, so the QRect is
    // 15 wide and its outline ends at 17.
    const double r = ADiameter / 2;
    const int left = TruncToInt(ACenterX - r);
    const int top = TruncToInt(ACenterY - r);
    const int right = CeilToInt(ACenterX + r);
    const int bottom = CeilToInt(ACenterY + r);
    // The bounding box excludes its right and bottom edges, as the outline
    // of a QRect includes them.
    ACanvas.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    // The arms reach 0.6 r along each axis, about 0.85 r from the centre, so the cross stays
    // inside the circle. With r = 7.5, s is 4.5 and the arms run from 5 to 15.
    const double s = 0.6 * r;
    ACanvas.drawLine(
        TruncToInt(ACenterX - s), TruncToInt(ACenterY - s), CeilToInt(ACenterX + s), CeilToInt(ACenterY + s));
    ACanvas.drawLine(
        CeilToInt(ACenterX + s), TruncToInt(ACenterY - s), TruncToInt(ACenterX - s), CeilToInt(ACenterY + s));
}

void StretchDraw_KeepRatio(QPainter& ACanvas, const QRect& ARect, const QImage& AGraphic)
{
    const int w = ARect.width();
    const int h = ARect.height();
    const int gw = AGraphic.width();
    const int gh = AGraphic.height();
    if (w < 1 || h < 1 || AGraphic.isNull() || gw <= 0 || gh < 1)
        return;
    // Both ratios are long side over short side, hence at least 1, whatever the orientation.
    const double rectRatio = double(std::max(w, h)) / std::min(w, h);
    const double graphicRatio = double(std::max(gw, gh)) / std::min(gw, gh);
    bool byWidth;
    // A graphic at least as elongated as the rectangle is limited by its own longer side: 400 x
    // 100 in 200 x 100 becomes 200 x 50. Otherwise the rectangle's shorter side limits it: 200 x
    // 100 in 300 x 100 keeps height 100 and becomes 200 x 100.
    if (rectRatio <= graphicRatio)
        byWidth = !(gw < gh);
    else
        byWidth = w < h;
    QSize target;
    if (byWidth)
        target = QSize(w, canvashelper_detail::RoundEvenToInt(double(gh) * w / gw));
    else
        target = QSize(canvashelper_detail::RoundEvenToInt(double(gw) * h / gh), h);
    ACanvas.drawImage(QRect(ARect.topLeft(), target), AGraphic);
}

void DrawBoxWithDiagonals(QPainter& ACanvas, const QRect& ARect)
{
    // x() + width() is one past QRect::right(). A rectangle at (5, 5) of 20 x 10 gives r = 25 and
    // b = 15, so the outline ends at (24, 14).
    const int r = ARect.x() + ARect.width();
    const int b = ARect.y() + ARect.height();
    const canvashelper_detail::PenWidthScope pen(ACanvas, 1);
    ACanvas.drawLine(0, 0, r, b);
    ACanvas.drawLine(r, 0, 0, b);
    const QPoint outline[] = {{0, 0}, {r - 1, 0}, {r - 1, b - 1}, {0, b - 1}, {0, 0}};
    ACanvas.drawPolyline(outline, 5);
}

} // namespace TCanvasHelper
