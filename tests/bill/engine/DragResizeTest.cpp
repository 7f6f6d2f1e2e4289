#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DragResizeMan.h"

#include "app/Options.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace dragresizetest_detail {

struct HandleFixture : ::testing::Test {
    HandleFixture()
    {
        TMyUtil::SetScreenPPIOverride(96);
        TOptions_BillControls::SetGlobalIsLocked(false);
        panel.SetPaperWidthMM(230);
        panel.SetPaperHeightMM(127);
        panel.Sheet().SetBlocksConfig_WhenStart(
            QStringLiteral("[Kind=Text][Name=收件人][Left=60][Top=40][Width=40][Height=20]\r\n"));
        block = panel.Sheet().Blocks[0];
        panel.Sheet().SetActiveBlock(block);
    }
    ~HandleFixture() override
    {
        TMyUtil::SetScreenPPIOverride(0);
        TOptions_BillControls::SetGlobalIsLocked(false);
    }

    TDragBlock* Handle(TBlockDirection D) { return panel.DragMan().Handle(D); }

    // Presses a handle at its centre, moves the pointer by (dx, dy) and releases.
    void Drag(TBlockDirection D, int dx, int dy, Qt::KeyboardModifiers AMods = Qt::NoModifier)
    {
        TDragBlock* h = Handle(D);
        const QPoint start(2, 2);
        QMouseEvent press(
            QEvent::MouseButtonPress, start, h->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, AMods);
        QApplication::sendEvent(h, &press);
        // The handle does not move under a held pointer in this event path:
        // the move is relative to where it was pressed.
        const QPoint to = start + QPoint(dx, dy);
        QMouseEvent move(QEvent::MouseMove, to, h->mapToGlobal(start) + QPoint(dx, dy), Qt::NoButton,
            Qt::LeftButton, AMods);
        QApplication::sendEvent(h, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, h->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, AMods);
        QApplication::sendEvent(h, &release);
    }

    TBillPanel panel;
    TBlock* block = nullptr;
};

} // namespace dragresizetest_detail

using namespace dragresizetest_detail;

TEST_F(HandleFixture, HandlesFrameTheActiveBlockAndHideWithoutOne)
{
    TDragResizeMan& man = panel.DragMan();
    ASSERT_EQ(man.TargetControl(), block);
    EXPECT_FALSE(Handle(dbRightBottom)->isHidden());
    // Block 60,40 40x20: right 100, bottom 60.
    EXPECT_EQ(man.Line(ddLeftLine)->geometry(), QRect(58, 40, 2, 20));
    EXPECT_EQ(man.Line(ddBottomLine)->geometry(), QRect(60, 60, 40, 2));
    EXPECT_EQ(Handle(dbLeftCenter)->geometry(), QRect(55, 48, 5, 5));
    EXPECT_EQ(Handle(dbRightCenter)->geometry(), QRect(100, 48, 5, 5));
    EXPECT_EQ(Handle(dbTopCenter)->geometry(), QRect(78, 35, 5, 5));
    EXPECT_EQ(Handle(dbRightBottom)->geometry(), QRect(100, 60, 5, 5));
    EXPECT_EQ(man.BlocksOutRect(), QRect(55, 35, 50, 30));
    EXPECT_EQ(Handle(dbTopRight)->cursor().shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(Handle(dbLeftTop)->toolTip(), TDragResizeMan::HandleHint());
    EXPECT_EQ(Handle(dbLeftTop)->palette().color(QPalette::Window), QColor(Qt::red));

    panel.Sheet().SetActiveBlock(nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Handle(TBlockDirection(i))->isHidden());
    EXPECT_TRUE(man.Line(ddTopLine)->isHidden());
}

TEST_F(HandleFixture, RightHandleSnapsToFiveUnlessCtrl)
{
    int resized = 0;
    QObject::connect(&panel, &TBillPanel::ActiveBlockResized, [&resized] { ++resized; });
    Drag(dbRightCenter, 7, 0);
    EXPECT_EQ(block->Left() + block->Width(), 105);
    EXPECT_EQ(block->Left(), 60);
    EXPECT_EQ(Handle(dbRightCenter)->x(), 105); // the frame follows
    EXPECT_EQ(resized, 1);
    block->SetBounds(QRect(60, 40, 40, 20));
    Drag(dbRightCenter, 7, 0, Qt::ControlModifier);
    EXPECT_EQ(block->Left() + block->Width(), 107);
}

TEST_F(HandleFixture, SizeNeverBelowFifteenByTenAndStaysOnThePanel)
{
    block->SetBounds(QRect(60, 40, 15, 10));
    panel.DragMan().StickLinesToControlSide();
    Drag(dbRightCenter, -5, 0);
    EXPECT_EQ(block->Width(), 15);
    Drag(dbBottomCenter, 0, -5);
    EXPECT_EQ(block->Height(), 10);
    // A corner: the width is refused, the height still grows.
    Drag(dbRightBottom, -5, 10);
    EXPECT_EQ(block->Bounds(), QRect(60, 40, 15, 20));

    block->SetBounds(QRect(5, 40, 40, 20));
    panel.DragMan().StickLinesToControlSide();
    Drag(dbLeftCenter, -10, 0);
    EXPECT_EQ(block->Left(), 5);
    const int w = panel.width();
    block->SetBounds(QRect(w - 50, 40, 40, 20));
    panel.DragMan().StickLinesToControlSide();
    Drag(dbRightCenter, 9, 0, Qt::ControlModifier); // right + 2 would pass the panel
    EXPECT_EQ(block->Left() + block->Width(), w - 10);
    Drag(dbRightCenter, 8, 0, Qt::ControlModifier); // exactly 2 pixels left
    EXPECT_EQ(block->Left() + block->Width(), w - 2);
}

TEST_F(HandleFixture, LockedHandlesAreSilverAndAskOnlyAfterThirtyPixels)
{
    int asked = 0;
    bool consent = false;
    panel.Sheet().OnAllowUnlock = [&](TBlock*, bool& allow) {
        ++asked;
        allow = consent;
    };
    panel.SetIsLockBlocks(true);
    EXPECT_EQ(Handle(dbRightCenter)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    Drag(dbRightCenter, 25, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(block->Width(), 40);
    Drag(dbRightCenter, 31, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(block->Width(), 40);
    EXPECT_TRUE(panel.IsLockBlocks());
    consent = true;
    Drag(dbRightCenter, 0, 31);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(block->Width(), 40); // the consenting step resizes nothing
    EXPECT_FALSE(panel.IsLockBlocks());
    EXPECT_EQ(panel.LockButton()->text(), QStringLiteral("未锁定"));
    EXPECT_EQ(Handle(dbRightCenter)->palette().color(QPalette::Window), QColor(Qt::red));
    Drag(dbRightCenter, 10, 0);
    EXPECT_EQ(block->Width(), 50);
}

TEST_F(HandleFixture, ArrowKeysResizeByOnePixelAndNudgeThePressedBlock)
{
    TDragBlock* h = Handle(dbRightCenter);
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(2, 2), h->mapToGlobal(QPoint(2, 2)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &press);
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(h, &k);
    }
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(h, &up);
    // No snapping while an arrow is down; the side handle ignores the Down key.
    EXPECT_EQ(block->Bounds(), QRect(60, 40, 42, 20));

    TDragSesame* sink = panel.DragMan().Sesame();
    EXPECT_EQ(sink->geometry(), QRect(55, 35, 1, 1));
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space, Qt::Key_A}) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(sink, &k);
    }
    EXPECT_EQ(block->Bounds(), QRect(58, 38, 42, 20));
    EXPECT_EQ(Handle(dbLeftTop)->pos(), QPoint(53, 33));
}

TEST(DragResizeMan, SettingTheSameLockChangesNoColour)
{
    QWidget parent;
    TDragResizeMan man;
    man.BindParentControl(&parent);
    QPalette marked = man.Handle(dbLeftTop)->palette();
    marked.setColor(QPalette::Window, Qt::blue);
    man.Handle(dbLeftTop)->setPalette(marked);
    man.SetIsLocked(false);
    EXPECT_EQ(man.Handle(dbLeftTop)->palette().color(QPalette::Window), QColor(Qt::blue));
    man.SetIsLocked(true);
    EXPECT_EQ(man.Handle(dbLeftTop)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}
