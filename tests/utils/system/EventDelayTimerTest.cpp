/*
 * Checks that a TEventDelayTimer triggers its action once after the last reset, by counting
 * QAction::triggered while the tests drive the event loop by hand. Countdowns can only end while
 * that loop runs, whereas ExecuteImmediately triggers within the call.
 */
#include "utils/system/EventDelayTimer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace eventdelaytimertest_detail {

// Runs the event loop until `done` or the (generous) deadline.
bool ProcessUntil(const std::function<bool()>& done, int msecs = 5000)
{
    QDeadlineTimer deadline(msecs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met during the final round still counts as success after the
    // deadline.
    return done();
}

void ProcessFor(int msecs)
{
    // The condition is never met, so only the deadline ends the wait.
    ProcessUntil([] { return false; }, msecs);
}

} // namespace eventdelaytimertest_detail

class EventDelayTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timer holds a plain pointer to the action. m_action is declared before m_timer and
        // therefore outlives it.
        m_timer.FAction = &m_action;
        QObject::connect(&m_action, &QAction::triggered, [this] { ++m_runs; });
    }

    QAction m_action;
    TEventDelayTimer m_timer;
    int m_runs = 0;
};

TEST_F(EventDelayTimerTest, ResetsBeforeTheIntervalEndsRunTheActionOnce)
{
    using namespace eventdelaytimertest_detail;
    m_timer.SetInterval(100);
    // No event loop runs between the resets, so only a reset that fails to
    // restart the countdown can lead to more than one run.
    m_timer.ResetTickCount();
    QThread::msleep(50);
    m_timer.ResetTickCount();
    QThread::msleep(50);
    m_timer.ResetTickCount();
    EXPECT_EQ(m_runs, 0);
    ASSERT_TRUE(ProcessUntil([this] { return m_runs > 0; }));
    // More than two further intervals of 100 ms, enough for a repeating timer to show a second
    // run.
    ProcessFor(250); // idle again afterwards
    EXPECT_EQ(m_runs, 1);
    EXPECT_FALSE(m_timer.FTimer->isActive());
}

TEST_F(EventDelayTimerTest, ExecuteImmediatelyDoesNotStopACountdown)
{
    using namespace eventdelaytimertest_detail;
    m_timer.ResetTickCount();
    m_timer.ExecuteImmediately();
    // No events were processed yet, so this run came from the direct call; the second one below
    // comes from the countdown.
    EXPECT_EQ(m_runs, 1);
    ASSERT_TRUE(ProcessUntil([this] { return m_runs > 1; }));
    ProcessFor(250);
    EXPECT_EQ(m_runs, 2);
}

TEST_F(EventDelayTimerTest, NothingRunsWithoutAnActionOrAfterDestruction)
{
    using namespace eventdelaytimertest_detail;
    m_timer.FAction = nullptr;
    m_timer.ExecuteImmediately();
    m_timer.ResetTickCount();
    // The countdown still ends and stops the timer, although there is no action to trigger.
    ASSERT_TRUE(ProcessUntil([this] { return !m_timer.FTimer->isActive(); }));
    EXPECT_EQ(m_runs, 0);

    auto* owned = new TEventDelayTimer;
    owned->FAction = &m_action;
    owned->ResetTickCount();
    // Deleted with its countdown pending. The action stays alive and connected, so a late trigger
    // would be counted in m_runs.
    delete owned;
    ProcessFor(250);
    EXPECT_EQ(m_runs, 0);
}
