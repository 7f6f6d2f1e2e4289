#pragma once
// The application's forms: the main form, single-instance non-modal forms,
// closing child windows or the main form, and starting a command line.
// (The program paths of TApplicationHelper are in ApplicationHelper.h.)

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace TApplicationHelper {

// The program's main form, set by the application core once it exists; null
// before that and after it is destroyed.
QWidget* MainForm();
void SetMainForm(QWidget* AForm);

// Starts the command line (cut into program and arguments as
// TxWin::SplitCommandLine does); the outcome is not reported.
void WinExec(const QString& ACommandLine);

// Shows the one form of exactly AFormClass (a descendant class with its own
// Q_OBJECT does not count), looked for from the last to the first among the
// main form's children, or among the top-level windows when there is no
// main form. None: ACreate makes one, or the class registry (TxClass) when
// ACreate is empty; it becomes a window of the main form. The form is shown
// non-modal, not on top, restored when minimised and brought to the front.
// Null when no form could be made.
QWidget* ShowForm(const QMetaObject& AFormClass, const std::function<QWidget*()>& ACreate = {});
template <class TForm> TForm* ShowForm()
{
    return static_cast<TForm*>(
        ShowForm(TForm::staticMetaObject, [] { return static_cast<QWidget*>(new TForm()); }));
}

// Painting of the main form on or off (when there is one).
void SetMainFormRedraw(bool AOn);
// Closes and frees every sub-window of the main form's multiple-document
// area, last first, with painting off meanwhile. A window that refuses to
// close (its close event ignored) stays; false then, else true.
bool CloseAllMDIChildren();
// Asks the main form to close; false when there is none.
bool CloseMainForm();

} // namespace TApplicationHelper
