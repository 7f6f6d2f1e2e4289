#pragma once
// Operations of forms, page controls (QTabWidget), status bars and the
// screen, called as TFormHelper::CloseAsOK(this).
//
// Modal results keep their classic values: 1 OK, 2 Cancel. A QDialog ends
// with done(result), so exec() answers them; any other form records the
// result in its "ModalResult" property and is hidden.

#include "utils/text/KestTypes.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>

namespace TFormHelper {

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Ends the form with OK and hides it; true.
bool CloseAsOK(QWidget* AForm);
// Ends the form with Cancel; true. Only a form running modally is hidden.
bool CloseAsCancel(QWidget* AForm);
// The result a form was ended with (mrNone while it runs).
int GetModalResult(const QWidget* AForm);

TWect GetWect(const QWidget* AForm);
// Left, Top, Width, Height in that order.
void SetWect(QWidget* AForm, const TWect& AWect);
// Puts a window's outer corner, its frame included, at APos: where x() and
// y() then report it and where it is remembered, also when the window
// manager frames it only later. A window not yet framed would otherwise take
// the point for its client area and open a title bar higher and a border
// further left every time. A widget inside a window just moves.
void MoveFrameTo(QWidget* AForm, const QPoint& APos);
// The window manager's frame around a window: its own once framed; before
// that the frame of another framed window of the program (a manager frames
// them alike); none without a window manager.
QMargins FrameMargins(const QWidget* AForm);
// Centres a window, its frame included, over its owner's window (over the
// work area without one), moved as little as needed to lie wholly inside
// AWorkArea.
void PlaceOverOwner(QWidget* AForm, const QWidget* AOwner, const QRect& AWorkArea);
// A shown window in the normal state whose frame reaches out of AWorkArea
// (its size was meant for the frame, the title bar came on top) is made
// smaller, not below its minimum, and moved in.
void FitFrameInside(QWidget* AForm, const QRect& AWorkArea);
// Top := ATop; Left := work-area width - Width - ARightMargin.
void SetPosition_TopRight(QWidget* AForm, int ATop, int ARightMargin);
void SetRedraw(QWidget* AForm, bool AOn);
// Grows the form about its centre by APixelsPerInch / 96 (never past the
// screen's left or top edge; nothing for 96 or less than 1), then lets the
// form scale its own pixel-based contents: a form that declares
// Q_INVOKABLE void ScaleControlsForDpi(int) is called with the value in
// every case. Widgets themselves follow the screen's scale through Qt.
void ScaleForDpi(QWidget* AForm, int APixelsPerInch);
// Every memo on the form bound to a field gets that field's size as its
// maximum length (TDBMemoHelper::SetMaxLength_ByField). Bindings live in the
// data layer: AFieldSizeOf answers a memo's field size, 0 or less for a
// memo bound to no sized field.
void SetDBMemoMaxLengths(QWidget* AForm, const std::function<int(const QPlainTextEdit&)>& AFieldSizeOf);

} // namespace TFormHelper

namespace TPageControlHelper {

// Every page's tab and page hidden.
void HideAllPages(QTabWidget* APageControl);
// The first page whose tab is visible becomes current; nothing when none.
void ActivateFirstVisiblePage(QTabWidget* APageControl);
// Every page that holds exactly one control hands it over to APanel
// (hidden there); a page with any other number of controls stays as it is
// and makes the result false. When true (also without pages) the page
// control is hidden.
bool MovePagesToPanel(QTabWidget* APageControl, QWidget* APanel);

} // namespace TPageControlHelper

// The panels of a status bar are the widgets placed on it, in order.
namespace TStatusBarHelper {

// The panel at AIndex takes the bar's width less the widths of the other
// panels (never less than 0); nothing for an index outside the panels.
void FitPanelWidth(QStatusBar* AStatusBar, int AIndex);

} // namespace TStatusBarHelper

namespace TScreenHelper {

// Logical pixels per inch / 96 of the screen (the primary one when null).
double GetDpiRate(const QScreen* AScreen = nullptr);

} // namespace TScreenHelper
