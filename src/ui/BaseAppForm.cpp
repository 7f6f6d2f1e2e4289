/*
 * Runs a parentless window that stands in for the main window while it is open. The first show
 * places it over its owner, and an accepted close brings the main window back through FormClose.
 * MainWindow serves both as the window to return to and as the last choice of owner for placement.
 */
#include "ui/BaseAppForm.h"

#include "ui/BaseBasicForm.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QShowEvent>

#include <utility>

namespace baseappform_detail {

// Held in a QPointer, so an override whose widget has been deleted reads as null and MainWindow
// goes back to searching the top-level windows.
QPointer<QWidget>& MainWindowOverride()
{
    static QPointer<QWidget> value;
    return value;
}

} // namespace baseappform_detail

// Using this as the connection's context drops the connection when the form goes first, so it is
// not deleted a second time with its owner.
TBaseAppForm::TBaseAppForm(QWidget* AOwner)
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , FOwner(AOwner)
{
    // No parent window, so the window gets its own task-bar entry; the owner
    // still takes it down.
    if (AOwner)
        connect(AOwner, &QObject::destroyed, this, [this] { delete this; });
}

TBaseAppForm::~TBaseAppForm() = default;

QWidget* TBaseAppForm::MainWindow()
{
    if (QWidget* w = baseappform_detail::MainWindowOverride().data())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

void TBaseAppForm::SetMainWindowOverride(QWidget* AMainWindow)
{
    baseappform_detail::MainWindowOverride() = AMainWindow;
}

void TBaseAppForm::FormClose()
{
    if (QWidget* main = MainWindow())
        main->show();
}

// Clearing the maximised flag raises another state change; the test fails in that one, so the
// handler does not loop.
void TBaseAppForm::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    // Maximising is refused whichever way it is asked for (caption double
    // click, window menu, keyboard); minimising stays allowed.
    if (AEvent->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TBaseAppForm::closeEvent(QCloseEvent* AEvent)
{
    QWidget::closeEvent(AEvent);
    // Checked after the base handler, so a close that was not accepted leaves the main window as
    // it is.
    if (AEvent->isAccepted())
        FormClose();
}

void TBaseAppForm::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TBaseAppForm::showEvent(QShowEvent* AEvent)
{
    // A spontaneous show, such as a restore from the task bar, is ruled out before FPlaced is
    // touched and so does not use up the one placement.
    if (!AEvent->spontaneous() && !std::exchange(FPlaced, true)) {
        QWidget* owner = FOwner ? FOwner.data() : parentWidget() ? parentWidget() : MainWindow();
        TFormHelper::PlaceOverOwner(this, owner, TScreenWorkArea::Get(this));
    }
    QWidget::showEvent(AEvent);
}
