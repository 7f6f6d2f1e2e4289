#pragma once
// Where a window is on the screen, as its user sees it. The same tests run
// headless and, through tests/support/run_under_window_manager.py, on a
// private X display with a window manager that frames every window: there a
// window's place is known only once the manager has framed it.
//
//     ASSERT_TRUE(windowplace::WaitPlaced(dialog));
//     const QPoint seen = dialog->pos(); // the frame's corner

#include <QPoint>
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

} // namespace windowplace
