/*
 * Checks window helpers that address the program's widgets by numeric handle: lookup, captions,
 * class paths, rectangles, keys, clicks, stacking and dialogs. WndFixture builds and shows one
 * small window before each test, and H turns its widgets into handles. Most tests also pass a
 * handle that belongs to no window, to pin down what a failed lookup returns. DialogFixture adds
 * dialogs, with or without the main window as parent, for the tests that find and close them. The
 * tests read global state such as the cursor position, so they need a display platform that
 * supports it.
 */
#include "utils/system/xWin.h"
#include "utils/text/IntegerList.h"
#include "utils/widgets/xWnd.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace wndtest_detail {

// Far beyond any window id the test's windows get.
constexpr HWND kNoWindow = 0x7FFFFFF0u;

// A main window with two frames: the first holds a button, the second a
// label. Every one of them has a native handle.
class WndFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        top.setWindowTitle(QStringLiteral("Main"));
        top.setGeometry(40, 50, 400, 300);
        // frame1 has to be created before frame2: the class path search and the child list below
        // expect creation order.
        frame1 = new QFrame(&top);
        frame1->setGeometry(5, 6, 100, 80);
        button = new QPushButton(QStringLiteral("Go"), frame1);
        button->setGeometry(0, 0, 60, 30);
        frame2 = new QFrame(&top);
        frame2->setGeometry(120, 6, 200, 80);
        label = new QLabel(QStringLiteral("  hello  "), frame2);
        edit = new QLineEdit(&top);
        edit->setGeometry(5, 100, 200, 24);
        // winId makes Qt create a native window for a child widget, which by default it does not
        // have. Its ancestors become native as well, and so the two frames get handles without a
        // call of their own.
        button->winId();
        label->winId();
        edit->winId();
        top.show();
        QApplication::processEvents();
    }

    static HWND H(QWidget* w) { return TxWnd::HandleOf(w); }

    // The widgets below are children of top and are deleted with it; the pointers own nothing.
    // googletest builds a new fixture for each test, so changes do not carry over.
    QWidget top;
    QFrame* frame1 = nullptr;
    QPushButton* button = nullptr;
    QFrame* frame2 = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
};

class DialogFixture : public WndFixture {
protected:
    // The text goes into a child label, and that is where the searches for a dialog by its text
    // find it. The caller still has to call winId if it needs a handle.
    QDialog* AddDialog(QWidget* parent, const QString& title, const QString& text)
    {
        auto* dialog = new QDialog(parent);
        // A dialog without a parent has no owner to delete it, so closing does. One with a parent
        // stays alive after closing, and the test can still ask whether it is visible.
        dialog->setAttribute(Qt::WA_DeleteOnClose, parent == nullptr);
        dialog->setWindowTitle(title);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel(text, dialog));
        dialog->show();
        return dialog;
    }
};

TEST_F(WndFixture, HandlesAreTheProgramsOwnWidgets)
{
    EXPECT_EQ(TxWnd::FindWidget(H(label)), label);
    EXPECT_TRUE(TxWnd::IsWindow(H(&top)));
    EXPECT_FALSE(TxWnd::IsWindow(0));
    EXPECT_FALSE(TxWnd::IsWindow(kNoWindow));

    // The label holds "  hello  "; the caption comes back without the surrounding spaces.
    EXPECT_EQ(TxWnd::GetWindowCaption(H(label)), QStringLiteral("hello"));
    EXPECT_EQ(TxWnd::GetWindowCaption(H(&top)), QStringLiteral("Main"));
    EXPECT_EQ(TxWnd::GetWindowCaption(0), QString());
    EXPECT_EQ(TxWnd::GetWindowClassName(H(label)), QStringLiteral("QLabel"));
    EXPECT_EQ(TxWnd::GetWindowClassName(0), QString());
    // For a label the caption is its text, for a top-level window its title.
    TxWnd::SetWindowCaption(H(label), QStringLiteral("changed"));
    EXPECT_EQ(label->text(), QStringLiteral("changed"));
    TxWnd::SetWindowCaption(H(&top), QStringLiteral("Main 2"));
    EXPECT_EQ(top.windowTitle(), QStringLiteral("Main 2"));

    EXPECT_TRUE(TxWnd::IsChildWindow(H(&top), H(label)));
    // A window counts as its own child. The first argument is the upper window, so swapping the
    // two below gives false.
    EXPECT_TRUE(TxWnd::IsChildWindow(H(label), H(label)));
    EXPECT_FALSE(TxWnd::IsChildWindow(H(label), H(&top)));
    EXPECT_FALSE(TxWnd::IsParentWindow(H(frame1), H(label)));
    EXPECT_FALSE(TxWnd::IsParentOfAWindow(kNoWindow, H(label)));
    EXPECT_EQ(TxWnd::GetRootWindow(H(label)), H(&top));
    // For an unknown handle the root is that same handle, not 0 as in the failed searches by class
    // path.
    EXPECT_EQ(TxWnd::GetRootWindow(kNoWindow), kNoWindow);
}

TEST_F(WndFixture, ClassPathsSearchDepthFirstInCreationOrder)
{
    // The first frame holds no label, so the search goes on to the second.
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath(H(&top), QStringLiteral("QFrame\\QLabel")), H(label));
    // Class names in a path match without regard to case.
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath(H(&top), QStringLiteral("qframe\\qpushbutton")), H(button));
    // Both frames match, and the first one created is returned.
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath(H(&top), QStringLiteral("QFrame")), H(frame1));
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath(H(&top), QStringLiteral("QLabel")), 0u); // not a direct child
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath(kNoWindow, QStringLiteral("QFrame")), 0u);
    EXPECT_TRUE(TxWnd::IsExistWindow_ByClassNamePath(H(&top), QStringLiteral("QFrame\\QLabel")));
    // This form finds the starting window by class name and title, then follows the path from
    // there. With the title "Other" there is no starting window and the result is 0.
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath2(
                  QStringLiteral("QWidget"), QStringLiteral("Main"), QStringLiteral("QFrame\\QLabel")),
        H(label));
    EXPECT_EQ(TxWnd::FindChildWindowByClassPath2(
                  QStringLiteral("QWidget"), QStringLiteral("Other"), QStringLiteral("QFrame")),
        0u);

    EXPECT_TRUE(TxWnd::IsExistChildWindow(H(frame2), QStringLiteral("QLabel"), QStringLiteral("hello")));
    EXPECT_FALSE(TxWnd::IsExistChildWindow(H(frame2), QStringLiteral("QLabel"), QStringLiteral("bye")));

    // The list starts with an entry to show that the handles found are appended and the old
    // content is kept.
    TIntegerList list {7};
    TxWnd::GetChildWindowList_ByClassName(H(&top), QStringLiteral("QFrame"), list);
    EXPECT_EQ(list, (TIntegerList {7, int(H(frame1)), int(H(frame2))}));
}

TEST_F(WndFixture, RectanglesAndCentres)
{
    // The centre is half the sum of the outer edges, truncated toward zero: (-3 + 0) / 2 gives -1,
    // where left plus half the width would give -3 + 1 = -2. In the next case (10 + 111) / 2 gives
    // 60 and (20 + 71) / 2 gives 45.
    EXPECT_EQ(TxWnd::CenterPointOf(QRect(QPoint(-3, 0), QSize(3, 0))), QPoint(-1, 0));
    EXPECT_EQ(TxWnd::CenterPointOf(QRect(10, 20, 101, 51)), QPoint(60, 45));

    EXPECT_EQ(TxWnd::GetNormalWindowRect(H(&top)), QRect(40, 50, 400, 300));
    // Rectangles are in screen coordinates for child widgets too, hence the mapping of the frame's
    // position through top.
    EXPECT_EQ(TxWnd::GetNormalWindowRect(H(frame2)), QRect(top.mapToGlobal(QPoint(120, 6)), QSize(200, 80)));
    EXPECT_EQ(TxWnd::GetWindowRect_InScreen(H(label)).topLeft(), label->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(TxWnd::GetNormalWindowRect(kNoWindow), QRect());
    EXPECT_EQ(TxWnd::GetNormalWindowCenterPoint(kNoWindow), QPoint(0, 0));
}

TEST_F(WndFixture, KeysAndClicksReachTheControl)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The point is relative to the button, which is 60 by 30, so (5, 5) is inside it.
    EXPECT_TRUE(TxWnd::SendMessage_LeftMouseDownUp(H(button), 5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(TxWnd::SendMessage_LeftMouseDownUp(kNoWindow, 5, 5));

    // The second argument is a modifier key and the third the key: 65 alone types "a", 66 together
    // with 16 types a capital "B", and 49 types "1".
    EXPECT_TRUE(TxWnd::SendKey(H(edit), 0, 65));
    EXPECT_TRUE(TxWnd::SendKey(H(edit), 16, 66));
    EXPECT_TRUE(TxWnd::SendKey(H(edit), 0, 49));
    EXPECT_EQ(edit->text(), QStringLiteral("aB1"));
    EXPECT_TRUE(TxWnd::SendKey_CTRL_A(H(edit)));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("aB1"));
    // Select-all left the cursor at the end of the text, so position 0 shows that the key had an
    // effect.
    EXPECT_TRUE(TxWnd::SendKey(H(edit), 0, 36)); // Home
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(TxWnd::SendKey_ENTER(kNoWindow));

    EXPECT_TRUE(TxWnd::SetFocus_IncludeOtherThread(H(edit)));
    EXPECT_FALSE(TxWnd::SetFocus_IncludeOtherThread(kNoWindow));
}

TEST_F(WndFixture, StayingOnTopAndTheOperationsThatAreNotDone)
{
    EXPECT_FALSE(TxWnd::IsTopMost(H(&top)));
    // The label's handle is passed, but the flag ends up on the window that contains it.
    TxWnd::SetWindowTopMost(H(label), true);
    EXPECT_TRUE(TxWnd::IsTopMost(H(&top)));
    // Qt hides a window when its flags are changed, so it has to be shown again after each switch.
    EXPECT_TRUE(top.isVisible());
    TxWnd::SetWindowTopZ(H(&top), false);
    EXPECT_FALSE(TxWnd::IsTopMost(H(&top)));
    EXPECT_TRUE(top.isVisible());

    top.showMinimized();
    EXPECT_TRUE(TxWnd::OpenIcon(H(&top), false));
    EXPECT_FALSE(top.isMinimized());
    EXPECT_FALSE(TxWnd::OpenIcon(kNoWindow, true));

    // These operations do nothing here and report it with false or 0, also for a valid window.
    EXPECT_FALSE(TxWnd::KillProcess_ByWnd(H(&top)));
    EXPECT_FALSE(TxWnd::AttachThreadInput_ByWnd(H(&top), true));
    EXPECT_EQ(TxWnd::FindWindow_TaskBar(), 0u);
    EXPECT_EQ(TxWnd::GetWindowLong_Style(H(&top)), 0u);
}

TEST_F(WndFixture, TheCursorAndClicksAtScreenPoints)
{
    const QPoint overLabel = label->mapToGlobal(QPoint(3, 3));
    QCursor::setPos(overLabel);
    EXPECT_EQ(TxWin::GetCursorPos(), overLabel);
    EXPECT_EQ(TxWnd::GetCurrentPointWindow(), H(label));
    // The arguments are an offset from the current position, not a new position.
    TxWin::MoveCursorPos(2, -1);
    EXPECT_EQ(TxWin::GetCursorPos(), overLabel + QPoint(2, -1));

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPoint overButton = button->mapToGlobal(QPoint(10, 10));
    // Clicks at a screen point over the button while the cursor is over the label.
    EXPECT_TRUE(TxWin::SendMouse_LeftDownUp(overButton.x(), overButton.y()));
    EXPECT_EQ(clicks, 1);
    // The cursor stays where it was.
    EXPECT_EQ(TxWin::GetCursorPos(), overLabel + QPoint(2, -1));
}

TEST_F(DialogFixture, DialogsBelowAWindowAreFoundAndClosed)
{
    // Case, leading spaces and the trailing ": denied" differ from the plain phrase, so the match
    // has to ignore them.
    QDialog* clip
        = AddDialog(&top, QStringLiteral("Error"), QStringLiteral("  cannot open CLIPBOARD: denied"));
    QDialog* other = AddDialog(&top, QStringLiteral("Other"), QStringLiteral("Fine"));
    // Has the same kind of text as clip but no parent, so it must survive the closing of
    // everything below top.
    QDialog* stray = AddDialog(nullptr, QStringLiteral("Stray"), QStringLiteral("Cannot open clipboard"));
    clip->winId();
    other->winId();
    stray->winId();
    QApplication::processEvents();

    EXPECT_EQ(TxWnd::FindWindow_32770(QStringLiteral("Other")), H(other));
    EXPECT_EQ(TxWnd::FindWindow_32770(QStringLiteral("Other"), QStringLiteral("Fine")), H(other));
    // The text must match as a whole: "Fin" is only part of "Fine". Without a text argument the
    // title alone decides.
    EXPECT_EQ(TxWnd::FindWindow_32770(QStringLiteral("Other"), QStringLiteral("Fin")), 0u);
    EXPECT_EQ(TxWnd::FindWindow_32770(QStringLiteral("None")), 0u);
    EXPECT_TRUE(TxWnd::IsExist32770(H(&top)));
    // A dialog's own handle is returned for itself, whereas the label has no dialog at or below
    // it.
    EXPECT_EQ(TxWnd::Get32770Handle(H(stray)), H(stray));
    EXPECT_FALSE(TxWnd::IsExist32770(H(label)));

    // The result is the number of dialogs closed. Only clip is both below top and has the matching
    // text.
    EXPECT_EQ(TxWnd::Close32270Window_CannotOpenClipboard(H(&top)), 1);
    EXPECT_FALSE(clip->isVisible());
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(stray->isVisible());

    // Only other is left to close, as clip is already closed and not counted again. A second call
    // therefore returns 0.
    EXPECT_EQ(TxWnd::CloseAllChildWnd_32270(H(&top)), 1);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(stray->isVisible());
    EXPECT_EQ(TxWnd::CloseAllChildWnd_32270(H(&top)), 0);
    EXPECT_EQ(TxWnd::CloseAllChildWnd_32270(kNoWindow), 0);
    // Closing deletes this dialog because it has no parent, so stray must not be used after this
    // line.
    stray->close();
}

} // namespace wndtest_detail
