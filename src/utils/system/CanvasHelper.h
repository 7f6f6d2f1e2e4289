#pragma once
// Operations added to the drawing surface (a QPainter), called with the
// painter first. Rectangles are QRects whose outer right/bottom edges are
// x() + width() and y() + height(), as TxMath has them.

#include <QRect>
#include <QString>

class QImage;
class QPainter;

namespace TCanvasHelper {

// Text-measuring flags, with the values stored settings and callers use.
constexpr int DT_LEFT = 0x0000;
constexpr int DT_CENTER = 0x0001;
constexpr int DT_RIGHT = 0x0002;
constexpr int DT_VCENTER = 0x0004;
constexpr int DT_BOTTOM = 0x0008;
constexpr int DT_WORDBREAK = 0x0010;
constexpr int DT_SINGLELINE = 0x0020;
constexpr int DT_EXPANDTABS = 0x0040;
constexpr int DT_CALCRECT = 0x0400;
constexpr int DT_NOPREFIX = 0x0800;

// The rectangle the text needs with the painter's font on its device: the
// same top-left corner, the width of the widest line and the height of all
// lines. ARect's width is the width available for word wrapping; a single
// line (DT_SINGLELINE) is as wide as its text. "&" is an ordinary character.
QRect CalcTextRect(QPainter& ACanvas, const QString& AText, const QRect& ARect, int AFlags);
QRect CalcTextRect_WordWrap(QPainter& ACanvas, const QString& AText, const QRect& ARect, bool AWordWrap);

// A circle of diameter ADiameter around (ACenterX, ACenterY) with a cross in
// it, drawn with the current pen and brush; the pen is 2 wide when the
// painter's font is bold, else 1, and is restored afterwards.
void DrawCircledX(QPainter& ACanvas, double ACenterX, double ACenterY, double ADiameter);
// The graphic scaled with its proportions kept to fit the rectangle, drawn at
// the rectangle's top-left corner (not centred). Nothing for a rectangle
// under 1 x 1 or an empty graphic.
void StretchDraw_KeepRatio(QPainter& ACanvas, const QRect& ARect, const QImage& AGraphic);
// From (0, 0): both diagonals to the rectangle's outer right/bottom edges,
// then the outline up to one pixel inside them; pen width 1, restored after.
void DrawBoxWithDiagonals(QPainter& ACanvas, const QRect& ARect);

} // namespace TCanvasHelper
