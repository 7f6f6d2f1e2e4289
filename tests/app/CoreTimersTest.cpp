// Minute timer and soft clock: firing rules on a fixed clock, the tick
// counter's wrap.

#include "app/RightTimer.h"
#include "utils/system/xWin.h"
#include "utils/text/DateTimeValue.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace coretimerstest {

// Tests the minute timer and the soft clock on time sources that the tests control, so results
// don't depend on when they run. Timer tests override the current time and mostly call Tick by
// hand; one lets the enabled timer poll in an event loop. Clock tests replace the tick counter
// with a fixture member. Both overrides outlive a single test unless removed, which each TearDown
// does. Moments are built in March 2026 as day numbers whose fraction is the time of day.
TDateTime At(int day, int hour, int minute, int sec, int msec = 0)
{
    return dtv::EncodeDate(2026, 3, day) + dtv::EncodeTime(hour, minute, sec, msec);
}

// The handler keeps a pointer to this log, so the log must stay in place while the timer can still
// fire.
struct FiredLog {
    std::vector<TDateTime> times;
    void Attach(TRightTimer& timer)
    {
        timer.OnRightTimer = [this](TRightTimer*, TDateTime r) { times.push_back(r); };
    }
};

class CoreRightTimerTest : public ::testing::Test {
protected:
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
    // Sets the time before polling and calls Tick directly, so neither an enabled timer nor an
    // event loop is needed.
    void TickAt(TRightTimer& timer, TDateTime now)
    {
        dtv::SetNowOverride(now);
        timer.Tick();
    }
};

TEST_F(CoreRightTimerTest, HourlyFiresOncePerHourExactlyOnTheHour)
{
    TRightTimer timer;
    EXPECT_EQ(timer.IntervalMinutes(), 60);
    EXPECT_FALSE(timer.Enabled());
    FiredLog log;
    log.Attach(timer);

    TickAt(timer, At(2, 7, 59, 59, 900));
    TickAt(timer, At(2, 8, 0, 0, 200));
    TickAt(timer, At(2, 8, 0, 40));
    // Still the minute that fired at 08:00:00.200, so this poll and the one before it add nothing.
    TickAt(timer, At(2, 8, 0, 59, 999));
    TickAt(timer, At(2, 8, 1, 0));
    TickAt(timer, At(2, 9, 0, 30)); // late poll inside the minute still fires
    ASSERT_EQ(log.times.size(), 2u);
    // The reported time is the start of the minute, not the moment of the poll: 08:00:00.200 is
    // logged as 8/24 of a day.
    EXPECT_EQ(log.times[0], dtv::EncodeDate(2026, 3, 2) + 8.0 / 24.0);
    EXPECT_EQ(log.times[1], dtv::EncodeDate(2026, 3, 2) + 9.0 / 24.0);
    EXPECT_EQ(timer.PreRightDateTime(), log.times[1]);
}

TEST_F(CoreRightTimerTest, SevenMinutesFiresAtMultiplesAndRestartsAtMidnight)
{
    TRightTimer timer;
    timer.SetIntervalMinutes(7);
    FiredLog log;
    log.Attach(timer);

    // Every minute from 23:50 to 00:08, two polls each.
    for (int m = 23 * 60 + 50; m < 24 * 60 + 9; ++m) {
        // m counts on past midnight: 1441 becomes day 3, minute 1, that is 00:01.
        const int day = m >= 24 * 60 ? 3 : 2;
        const int mod = m % (24 * 60);
        TickAt(timer, At(day, mod / 60, mod % 60, 1));
        TickAt(timer, At(day, mod / 60, mod % 60, 31));
    }
    // 1435 is 7 * 205. Midnight follows five minutes later, yet fires because counting restarts at
    // minute 0; the next is 00:07.
    ASSERT_EQ(log.times.size(), 3u);
    EXPECT_EQ(log.times[0], dtv::EncodeDate(2026, 3, 2) + 1435.0 / 1440.0); // 23:55
    EXPECT_EQ(log.times[1], dtv::EncodeDate(2026, 3, 3)); // midnight: minute 0
    EXPECT_EQ(log.times[2], dtv::EncodeDate(2026, 3, 3) + 7.0 / 1440.0);
}

TEST_F(CoreRightTimerTest, ZeroIntervalNeverFires)
{
    TRightTimer timer;
    timer.SetIntervalMinutes(0);
    FiredLog log;
    log.Attach(timer);
    for (int h = 0; h < 24; ++h)
        TickAt(timer, At(4, h, 0, 1));
    EXPECT_TRUE(log.times.empty());
}

TEST_F(CoreRightTimerTest, StopAndStartInsideTheMinuteDoesNotFireAgain)
{
    TRightTimer timer;
    timer.SetIntervalMinutes(7);
    FiredLog log;
    log.Attach(timer);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    TickAt(timer, At(5, 10, 3, 2)); // minute 603 = 7 * 86 + 1: no
    TickAt(timer, At(5, 10, 4, 2)); // minute 604 = 7 * 86 + 2: no
    // The clock steps back from 10:04 here, and the timer still fires.
    TickAt(timer, At(5, 10, 2, 2)); // minute 602 = 7 * 86: yes
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    // Same minute as the firing, so the memory of it has to survive switching off and on.
    TickAt(timer, At(5, 10, 2, 50));
    ASSERT_EQ(log.times.size(), 1u);
    EXPECT_EQ(log.times[0], dtv::EncodeDate(2026, 3, 5) + 602.0 / 1440.0);
}

TEST_F(CoreRightTimerTest, EnabledTimerPollsByItself)
{
    // The time stays fixed, so repeated polls all see minute 602 and may log it just once.
    dtv::SetNowOverride(At(8, 10, 2, 5)); // minute 602, a multiple of 7
    TRightTimer timer;
    timer.SetIntervalMinutes(7);
    FiredLog log;
    log.Attach(timer);
    QEventLoop loop;
    QObject::connect(&timer, &TRightTimer::rightTimer, &loop, &QEventLoop::quit);
    // If nothing fires, the loop still ends and the size check fails instead of the test hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a guard, not a measurement
    timer.SetEnabled(true);
    loop.exec();
    ASSERT_EQ(log.times.size(), 1u);
    EXPECT_EQ(log.times[0], dtv::EncodeDate(2026, 3, 8) + 602.0 / 1440.0);
}

class CoreSoftClockTest : public ::testing::Test {
protected:
    quint32 tick = 0;
    void SetUp() override
    {
        TxWin::SetTickCountSource([this] { return tick; });
    }
    void TearDown() override { TxWin::SetTickCountSource({}); }
    // Converts days to milliseconds; a day has 86400000.
    static double Ms(TDateTime d) { return d * 86400000.0; }
};

TEST_F(CoreSoftClockTest, NeverSetReadsZero)
{
    TSoftClock clock;
    tick = 123456;
    EXPECT_EQ(clock.CurrentDateTime(), 0.0);
}

TEST_F(CoreSoftClockTest, RunsFromTheSetValueByTheTickCounter)
{
    TSoftClock clock;
    const TDateTime start = At(6, 12, 0, 0);
    tick = 5000;
    clock.SetCurrentDateTime(start);
    tick = 5000 + 90000;
    // The tolerance absorbs rounding in the day fraction.
    EXPECT_NEAR(Ms(clock.CurrentDateTime() - start), 90000.0, 0.01);
}

TEST_F(CoreSoftClockTest, SetAtTickZeroStillRuns)
{
    TSoftClock clock;
    const TDateTime start = At(6, 12, 0, 0);
    // Zero is a valid starting tick and must not be taken for a clock that was never set.
    tick = 0;
    clock.SetCurrentDateTime(start);
    EXPECT_EQ(clock.CurrentDateTime(), start);
    tick = 60000;
    EXPECT_NEAR(Ms(clock.CurrentDateTime() - start), 60000.0, 0.01);
}

TEST_F(CoreSoftClockTest, WrapSeenByReadsAroundItCountsForward)
{
    TSoftClock clock;
    const TDateTime start = At(7, 0, 0, 0);
    tick = 0xFFFFFFFFu - 100000; // 100 s before the wrap
    clock.SetCurrentDateTime(start);
    tick = 0xFFFFFFFFu - 50000; // a read in the last 10 minutes
    EXPECT_NEAR(Ms(clock.CurrentDateTime() - start), 50000.0, 0.01);
    // The counter went from 100000 ms before its maximum to 200000, so 300000 ms have passed since
    // the start.
    tick = 200000; // a read in the first 10 minutes after it
    // Each counted wrap adds 4294967295 ms.
    EXPECT_NEAR(Ms(clock.CurrentDateTime() - start), 300000.0, 0.01);
    // Later reads must not count the same wrap again: 100000 + 800000 gives 900000.
    tick = 800000;
    EXPECT_NEAR(Ms(clock.CurrentDateTime() - start), 900000.0, 0.01);
}

TEST_F(CoreSoftClockTest, WrapBetweenFarApartReadsIsNotNoticed)
{
    TSoftClock clock;
    const TDateTime start = At(7, 0, 0, 0);
    // No read falls in the last ten minutes before the wrap, so the smaller tick counts as time
    // going backwards and the result lies before start.
    tick = 0xFFFFFFFFu - 700000; // more than 10 minutes before the wrap
    clock.SetCurrentDateTime(start);
    tick = 200000;
    EXPECT_LT(clock.CurrentDateTime(), start);
}

} // namespace coretimerstest
