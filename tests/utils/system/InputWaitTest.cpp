#include "support/ScriptedUi.h"

#include "utils/system/xWin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

namespace inputwaittest_detail {

// A tick counter that only the waits' sleeps move.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxWin::SetTickCountSource([this] { return now; });
        TxWin::SetSleepFunction([this](quint32 ms) {
            sleeps << ms;
            now += ms;
        });
    }
    void TearDown() override
    {
        TxWin::SetTickCountSource({});
        TxWin::SetSleepFunction({});
    }
    quint32 Slept() const
    {
        quint32 total = 0;
        for (quint32 ms : sleeps)
            total += ms;
        return total;
    }

    quint32 now = 1000;
    QList<quint32> sleeps;
};

class KeyStateTest : public ::testing::Test {
protected:
    void TearDown() override { TxWin::SetKeyStateSource({}); }
};

TEST_F(FakeClock, WaitsThatProcessEventsStepUntilTheTimeHasPassed)
{
    TxWin::Delayms(0);
    EXPECT_TRUE(sleeps.isEmpty());

    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    TxWin::Delayms(25);
    EXPECT_TRUE(ran);
    EXPECT_EQ(sleeps, (QList<quint32> {10, 10, 10}));

    sleeps.clear();
    TxWin::Delayms_WithProcessMessages(12);
    EXPECT_EQ(sleeps, (QList<quint32> {5, 5, 5}));

    // A blocking wait leaves events alone.
    sleeps.clear();
    bool blocked = true;
    QTimer::singleShot(0, [&blocked] { blocked = false; });
    TxWin::Delayms_NoProcessMessages(300);
    EXPECT_EQ(sleeps, QList<quint32> {300});
    EXPECT_TRUE(blocked);
    QApplication::processEvents();
}

TEST_F(FakeClock, WaitsMeasuredFromAnEarlierTick)
{
    struct Case {
        quint32 elapsed; // since the old tick
        quint32 expected; // total sleep
    };
    // Sleep_ByOldTickCount(1000, t): what is left of the second, if anything.
    for (const Case& c : {Case {300, 700}, Case {1000, 0}, Case {1200, 0}, Case {0, 0}}) {
        sleeps.clear();
        const quint32 old = now;
        now += c.elapsed;
        TxWin::Sleep_ByOldTickCount(1000, old);
        EXPECT_EQ(Slept(), c.expected) << c.elapsed;
    }
    // Delayms_WithProcessMessages(1000, t): 5 ms steps covering what is left.
    for (const Case& c : {Case {300, 700}, Case {998, 5}, Case {1200, 0}, Case {1000, 0}}) {
        sleeps.clear();
        const quint32 old = now;
        now += c.elapsed;
        TxWin::Delayms_WithProcessMessages(1000, old);
        EXPECT_EQ(Slept(), c.expected) << c.elapsed;
    }
    // The counter wraps during a wait: the difference still counts right.
    sleeps.clear();
    now = std::numeric_limits<quint32>::max() - 4;
    TxWin::Delayms(20);
    EXPECT_EQ(Slept(), 20u);
    // An old tick "after" now (the counter wrapped since): no sleep.
    sleeps.clear();
    now = 100;
    TxWin::Sleep_ByOldTickCount(1000, std::numeric_limits<quint32>::max() - 50);
    EXPECT_EQ(Slept(), 0u);
}

TEST_F(FakeClock, StopwatchShowsTheElapsedMillisecondsWithACompletedCaption)
{
    ScriptedUi ui;
    TxWin::TickCount_Begin();
    now += 42;
    TxWin::TickCount_ShowBox(QStringLiteral("Load"), true);
    now += 8;
    TxWin::TickCount_ShowBox(QStringLiteral("Load="), false);
    now += 1;
    TxWin::TickCount_ShowBox(QStringLiteral("Load "), false);
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Load：42"));
    EXPECT_EQ(ui.Messages[0].Caption, QString());
    EXPECT_EQ(ui.Messages[0].Flags, 64);
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("Load=8"));
    EXPECT_EQ(ui.Messages[2].Text, QStringLiteral("Load 9"));

    QPlainTextEdit memo;
    TxWin::TickCount_MemoNewLine(&memo, QStringLiteral("Step"), true);
    now += 3;
    TxWin::TickCount_MemoNewLine(&memo, QStringLiteral("Step"), false);
    TxWin::TickCount_MemoNewLine(nullptr, QStringLiteral("none"), false);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Step：9\nStep：3"));
}

TEST_F(KeyStateTest, TheNamedTestsAskTheirKeys)
{
    QSet<int> down;
    TxWin::SetKeyStateSource([&down](int vk) { return down.contains(vk); });
    struct Case {
        QSet<int> keys;
        bool control, shift, alt, arrows, esc, f12, left;
    };
    const Case cases[] = {
        {{}, false, false, false, false, false, false, false},
        {{163}, true, false, false, false, false, false, false}, // right Ctrl alone
        {{162}, true, false, false, false, false, false, false},
        {{16, 18}, false, true, true, false, false, false, false},
        {{40}, false, false, false, true, false, false, false},
        {{27, 123, 1}, false, false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        down = c.keys;
        EXPECT_EQ(TxWin::IsControlDown(), c.control);
        EXPECT_EQ(TxWin::IsShiftDown(), c.shift);
        EXPECT_EQ(TxWin::IsAltDown(), c.alt);
        EXPECT_EQ(TxWin::Is4DirectiionKeyDown(), c.arrows);
        EXPECT_EQ(TxWin::IsKeyDown_ESC(), c.esc);
        EXPECT_EQ(TxWin::IsKeyDown_F12(), c.f12);
        EXPECT_EQ(TxWin::IsLButtonDown(), c.left);
    }
    down = {65};
    EXPECT_TRUE(TxWin::KeyIsDown(65));
    EXPECT_FALSE(TxWin::KeyIsDown(65 + 0x10000)); // no such key code
}

TEST_F(KeyStateTest, KeysPressedInTheProgramsWindowsAreTracked)
{
    TxWin::InstallKeyStateTracker();
    QLineEdit edit;
    EXPECT_FALSE(TxWin::IsKeyDown_ESC());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
    EXPECT_TRUE(TxWin::IsKeyDown_ESC());
    EXPECT_TRUE(TxWin::IsKeyDown(27));
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(&edit, &f12);
    EXPECT_TRUE(TxWin::IsKeyDown_F12());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&edit, &release);
    EXPECT_FALSE(TxWin::IsKeyDown_ESC());
    EXPECT_TRUE(TxWin::IsKeyDown_F12());

    // Leaving the program forgets what was held.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(TxWin::IsKeyDown_F12());
}

TEST(TxWinSendKey, KeysGoToTheFocusedControl)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    for (int i = 0; i < 50 && QGuiApplication::focusObject() != edit; ++i)
        QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusObject(), edit);

    EXPECT_TRUE(TxWin::SendKey(0, 72));
    EXPECT_TRUE(TxWin::SendKey(16, 73));
    EXPECT_EQ(edit->text(), QStringLiteral("hI"));
    EXPECT_TRUE(TxWin::SendKey_Ctrl_A());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("hI"));
    EXPECT_TRUE(TxWin::SendKey_Home());
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_TRUE(TxWin::SendKey_End());
    EXPECT_EQ(edit->cursorPosition(), 2);

    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    EXPECT_TRUE(TxWin::SendKey_Enter());
    EXPECT_EQ(returns, 1);
}

} // namespace inputwaittest_detail
