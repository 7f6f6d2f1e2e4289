#pragma once
// The keyboard does what the mouse does, no less and no more:
//
// - A window opens with the caret in its first field, or in the control it
//   declares (the margin named by the clicked item, the copies of a print,
//   the list a batch ticks in, the scanner's box of an order); a window
//   without a field opens in its first list or choice, never on a button
//   it did not declare. Tab goes through its inputs in reading order
//   before any button or list. Reading order:
//   rows top to bottom, then left to right; two controls whose tops differ
//   by less than half the lower one's height (at least 8 pixels) are on one
//   row. A box the user cannot type into takes no Tab stop: typing there
//   would be lost. Tab in a text box moves on, as in a one-line box.
// - Space on a row of a list with ticks runs the same handler as a click
//   on its tick.
// - Enter in a search box runs the search and goes no further: it never
//   reaches the window's default button.
// - Enter on a button that has the focus presses that button, as Space
//   does (a focused 取消 cancels; the window's default button is for Enter
//   in its fields).

#include <QList>
#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace TKeyboardHelper {

// An editable line edit, text edit, spin box or editable combo box (a part
// of a spin or combo box answers for its owner).
bool TakesTyping(const QWidget* AControl);
// The typing fields of the window that Tab can reach, in reading order.
QList<QWidget*> FieldsInReadingOrder(QWidget* AWindow);
// When a window opens: read-only boxes lose their Tab stop, Tab leaves a
// text box as it leaves a one-line box, Tab goes through the inputs in
// reading order and then through the rest in their old order, and the caret
// goes into the declared opening (one that is enabled and not read-only;
// the page it lies on is shown) or else the first field, its proposed text
// or number selected; without a field, into the first list or choice
// unless the window put it on a control that is no button.
// Run at the show and again once the window's own work at its first
// activation is done (which may build its fields).
void OrderFieldsAndFocus(QWidget* AWindow);
// The rules above for every window of the program, whatever it is built
// on: OrderFieldsAndFocus once the window's own show work is done, and
// again after the work of its first activation; Enter on a focused button. One filter on the
// application, installed at start-up; later calls do nothing. Qt's own
// dialogs and the main window are left as they are.
void InstallForEveryWindow();
// The control the caret starts in when AField's window opens, in place of
// the first field: a field, a list, a grid, a box, or the button a window's
// own design opens on (the date-range dialog's 确定); the caret is put there
// at once too. OpeningField gives it back (null when none was chosen or
// it is gone).
void SetOpeningField(QWidget* AField);
// The same for a box that opens holding what the user typed before the
// window opened (a search begun elsewhere): the caret goes to its end and
// the text is not selected, so the next keys go on with it.
void SetOpeningFieldTypedInto(QWidget* AField);
// Tab takes the fields of AContainer together, as one block placed where the
// container stands: two panels side by side (a sender beside a receiver)
// are filled one after the other, not row by row across both.
void SetFieldGroup(QWidget* AContainer);
// The outermost such container that holds AControl below AWindow, or null.
const QWidget* FieldGroupOf(const QWidget* AControl, const QWidget* AWindow);
QWidget* OpeningField(QWidget* AWindow);
// A control the window's own code put the caret in before it opened (a
// field, a list, a grid, a box), which OrderFieldsAndFocus then moved away
// from (null when none): a choice of the window that should have been
// declared with SetOpeningField.
QWidget* CaretMovedFrom(QWidget* AWindow);

// Keys typed while a modal window is being built (a scan right after the
// click that opens it) wait for the window below, which the new window
// then blocks, and are lost. Called just before the window is shown: the
// input waiting now is taken (keys kept, clicks on other windows dropped,
// as the window's modality would drop them) and the kept keys are typed at
// the window's caret once its first activation has placed it.
void KeepTypeAhead(QWidget* AWindow);
// The text of the plain letters KeepTypeAhead kept first for the window,
// taken from what it will type: for a box the window fills before it shows
// (a search that goes on with the letters typed meanwhile).
QString TakeTypedAheadText(QWidget* AWindow);

// Space on the view's current row (outside a cell editor) runs AClick with
// that index, and the view does nothing else with the key.
void SpaceClicksTick(QAbstractItemView* AView, std::function<void(const QModelIndex&)> AClick);

// Enter in the box (a line edit or an editable combo box) runs ASearch and
// is used up there.
void MakeSearchBox(QWidget* ABox, std::function<void()> ASearch);

} // namespace TKeyboardHelper
