#pragma once
// Where a window is on the screen, as its user sees it. The same tests run
// headless and, through tests/support/run_under_window_manager.py, on a
// private X display with a window manager that frames every window: there a
// window's place is known only once the manager has framed it.
//
//     ASSERT_TRUE(windowplace::WaitPlaced(dialog));
//     const QPoint seen = dialog->pos(); // the frame's corner

#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace windowplace {

// Generous: the waits end on the window system's events, the bound only ends
// a broken test.
constexpr int kBoundMs = 60000;

// Run by the launcher with a window manager.
inline bool UnderWindowManager()
{
    return !qEnvironmentVariableIsEmpty("PP_TEST_WINDOW_MANAGER");
}

// The window is on the screen and, under a window manager, in its frame (a
// title bar above the client area).
inline bool WaitPlaced(QWidget* AWindow)
{
    if (!QTest::qWaitForWindowExposed(AWindow, kBoundMs))
        return false;
    if (!UnderWindowManager())
        return true;
    return QTest::qWaitFor(
        [AWindow] { return AWindow->frameGeometry().top() < AWindow->geometry().top(); }, kBoundMs);
}

// Moves the window as a user drags it and waits until it is there: under a
// window manager the manager moves the frame and tells the window later.
inline bool MoveAndWait(QWidget* AWindow, QPoint AFrameCorner)
{
    AWindow->move(AFrameCorner);
    return QTest::qWaitFor([AWindow, AFrameCorner] { return AWindow->pos() == AFrameCorner; }, kBoundMs);
}

// The window spans its screen's work area: the window system maximised it,
// not only the window's own state says so. A window manager may tell the
// frame of a maximised window late: then its client area spans the width.
inline bool MaximisedOnScreen(const QWidget* AWindow)
{
    if (!AWindow->isMaximized() || !AWindow->screen())
        return false;
    const QRect area = AWindow->screen()->availableGeometry();
    return AWindow->frameGeometry() == area
        || (area.contains(AWindow->geometry()) && AWindow->width() == area.width());
}

inline bool WaitMaximised(QWidget* AWindow)
{
    return QTest::qWaitFor([AWindow] { return MaximisedOnScreen(AWindow); }, kBoundMs);
}

// Maximises the window as its title bar's button does and waits until it
// fills the work area.
inline bool MaximiseAndWait(QWidget* AWindow)
{
    AWindow->setWindowState(AWindow->windowState() | Qt::WindowMaximized);
    return WaitMaximised(AWindow);
}

// Back from maximised as the title bar's button does; waits until the frame
// is at ANormalFrame, where the window system keeps the normal rectangle.
inline bool RestoreAndWait(QWidget* AWindow, const QRect& ANormalFrame)
{
    AWindow->setWindowState(AWindow->windowState() & ~Qt::WindowMaximized);
    return QTest::qWaitFor(
        [AWindow, ANormalFrame] {
            return !AWindow->isMaximized() && AWindow->frameGeometry() == ANormalFrame;
        },
        kBoundMs);
}

} // namespace windowplace
