/*
 * Two unrelated clocks live here. The alarm's Qt timer calls Tick, which turns the current time
 * into a whole-minute value and fires only if that minute qualifies and differs from the last one
 * fired. The soft clock adds elapsed ticks to a set date, and each read also moves the state that
 * detects a counter wrap.
 */
#include "app/RightTimer.h"

#include "utils/system/xWin.h"

#include <QTimer>

// --- TRightTimer ---

TRightTimer::TRightTimer(QObject* AOwner)
    : QObject(AOwner)
{
    FTimer = new QTimer(this);
    FTimer->setInterval(PollMilliseconds);
    connect(FTimer, &QTimer::timeout, this, &TRightTimer::Tick);
}

TRightTimer::~TRightTimer() = default;

bool TRightTimer::Enabled() const
{
    return FTimer->isActive();
}

void TRightTimer::SetEnabled(bool AValue)
{
    if (AValue)
        FTimer->start();
    else
        FTimer->stop();
}

void TRightTimer::Tick()
{
    if (FIntervalMinutes == 0)
        return;
    const TDateTime t = dtv::Now();
    int hour = 0, minute = 0, sec = 0, msec = 0;
    dtv::DecodeTime(t, hour, minute, sec, msec);
    const int m = hour * 60 + minute;
    // Minutes count from midnight, so an interval of 45 fires at 23:15 (1395 = 31 * 45) and then
    // at 00:00.
    if (m % FIntervalMinutes != 0)
        return;
    const TDateTime r = dtv::DateOf(t) + double(m) / (60.0 * 24.0);
    if (r == FPreRightDateTime)
        return;
    // Stored before the callbacks, so a poll that runs inside one of them cannot fire this minute
    // again.
    FPreRightDateTime = r;
    if (OnRightTimer)
        OnRightTimer(this, r);
    emit rightTimer(r);
}

// --- TSoftClock ---

TDateTime TSoftClock::CurrentDateTime()
{
    // A flag rather than "tick count and wraps both 0": a clock set at tick 0 is set.
    if (!FAssigned)
        return 0;
    const quint32 c = TxWin::GetTickCount();
    if (FLastReadTickCount > quint32(0xFFFFFFFFu - WrapWindowMilliseconds) && c < WrapWindowMilliseconds)
        ++FOverflowCount;
    FLastReadTickCount = c;
    // Signed 64-bit, as c can be below the assigned count after a wrap.
    const qint64 ms = qint64(FOverflowCount) * WrapMilliseconds + qint64(c) - qint64(FAssignedTickCount);
    return FAssignedDateTime + double(ms) / 86400000.0;
}

void TSoftClock::SetCurrentDateTime(TDateTime AValue)
{
    FAssignedDateTime = AValue;
    FAssignedTickCount = TxWin::GetTickCount();
    FLastReadTickCount = FAssignedTickCount;
    FOverflowCount = 0;
    FAssigned = true;
}
