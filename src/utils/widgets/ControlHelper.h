#pragma once
// Operations every control, windowed control and panel is asked for,
// called as TControlHelper::MoveToCenter(edt). Geometry is the widget's:
// Left/Top are x()/y() (a window's frame position), Width/Height its
// width()/height() (a window's client size). A control's "Visible" is its
// own flag (!isHidden()), its "Enabled" Qt's isEnabled().
//
// Captions: a label's or button's text, a group box's title, a window's
// title, or a property named "caption" (any case) that a class declares.
// Edit-like controls (line edits, combo boxes, spin boxes, text edits) have
// a text but no caption.

#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ChildrenControlList.h"

#include <QFrame>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace TControlHelper {

int GetRight(const QWidget* AControl); // Left + Width
int GetBottom(const QWidget* AControl); // Top + Height
qint64 GetArea(const QWidget* AControl); // Width x Height in 64 bits
void SetRight(QWidget* AControl, int x); // Left := x - Width
// The mouse cursor in the control's own coordinates.
QPoint GetCursorPosInClient(const QWidget* AControl);

// Left := round(ALeftRate x (W - Width)), then Top likewise with H, ties to
// even; W x H is the parent's client size, or the screen's work area for a
// control without parent (a form; the work area's own offset is not added).
void MoveToPosition_ByRate(QWidget* AControl, double ALeftRate, double ATopRate);
void MoveToCenter(QWidget* AControl);
void MoveToCenter_ByTopRate(QWidget* AControl, double ATopRate);
void MoveToUpperCenter(QWidget* AControl); // 40 % down the free height
// As above for one axis, but against the parent's full size (a window's
// frame size) or the whole screen.
void MoveToLeftRate(QWidget* AControl, double ALeftRate);
void MoveToTopRate(QWidget* AControl, double ATopRate);

// Writes the caption; controls without one are left alone.
void SetCaption(QWidget* AControl, const QString& AText);
// Writes the caption only when it differs (exact comparison).
void SetCaptionIfChanged(QWidget* AControl, const QString& AText);
// The control's text trimmed of blanks and control characters as an
// integer; 0 when it is none.
int GetInt(const QWidget* AControl);

// Every parent up to the window has its own Visible set (true without a
// parent); a window not yet shown counts as not visible.
bool IsAllParentsVisible(const QWidget* AControl);
bool IsAllParentsEnabled(const QWidget* AControl);
// Repaints the control now, then every control inside it.
void RefreshAll(QWidget* AControl);

// --- docking (AlignLayout.h) ---
// Docks the control to an edge of its parent (alNone undocks and leaves it
// where it is). A parent whose layout is of another kind keeps it: the
// alignment is then only recorded.
void SetAlign(QWidget* AControl, TAlign AAlign);
TAlign GetAlign(const QWidget* AControl);
// Margins kept free around a docked control when AlignWithMargins is set;
// 3 on every side until set.
void SetAlignWithMargins(QWidget* AControl, bool AOn);
bool GetAlignWithMargins(const QWidget* AControl);
void SetMargins(QWidget* AControl, const QMargins& AMargins);
QMargins GetMargins(const QWidget* AControl);

} // namespace TControlHelper

namespace TWinControlHelper {

// Focuses the control when it and every parent are visible and enabled;
// otherwise does nothing. Never raises.
void TrySetFocus(QWidget* AControl);
// Off stops painting; on resumes it and repaints the control and all inside.
void SetRedraw(QWidget* AControl, bool AOn);
// Enables or disables the control and every control inside it. Enabled
// edits, combo boxes, memos, date pickers, value-list editors and list
// views get a white background; disabled ones give up their own background
// when AColorWhenDisabled, else keep it.
void SetEnabledAll(QWidget* AControl, bool AEnabled, bool AColorWhenDisabled);
// Visible of every direct child control; nothing for a null control.
void SetChildrenVisible(QWidget* AControl, bool AVisible);
// Appends every control inside (any depth) of the class (all when null).
void GetAllChildControls(const QWidget* AControl, TChildrenControlList& AList, const QMetaObject* AClass);
// The first control inside of the class in that order; null when none.
QWidget* FindFirstChildControl(const QWidget* AControl, const QMetaObject* AClass);
// The box from (0, 0) over every visible control inside at any depth, each
// taken at its own x/y (relative to its own parent): x, y, width, height of
// the box whose edges are min Left, min Top, max right, max bottom.
QRect GetChildrenBoundsRect(const QWidget* AControl);
// Emits clicked() of every check box inside, check state unchanged.
void ClickAllCheckBoxes(QWidget* AControl);
// Caret to the start (or end) of an edit, memo, spin box or combo box, no
// selection: true; false for any other control.
bool MoveCaretToStart(QWidget* AControl);
bool MoveCaretToEnd(QWidget* AControl);

} // namespace TWinControlHelper

// Panels are QFrames; speed buttons are QToolButtons.
namespace TCustomPanelHelper {

void SetNoBevel(QFrame* APanel);
// Top and Height of every speed button inside at any depth.
void SetSpeedButtonsTopHeight(QWidget* APanel, int ATop, int AHeight);
// For each speed button directly on the panel with AlignWithMargins: top
// and bottom margins, the edge margin on its docked side (left or right),
// a hand cursor, and a width of glyph + glyph gap (+ caption text width in
// the form's font + caption gap when it has a caption). Nothing when the
// panel is on no form.
void AutoSizeSpeedButtons(
    QWidget* APanel, int ATopMargin, int ABottomMargin, int AEdgeMargin, int AGlyphGap, int ACaptionGap);

} // namespace TCustomPanelHelper
