#pragma once
// TRightTimer: fires once at the start of every minute whose minute of the
// day is a multiple of IntervalMinutes (on the hour with the default 60; 0
// switches it off). It polls every 300 ms on the user-interface thread and
// fires on the first poll inside a qualifying minute; a minute that passes
// without any poll is skipped, and a minute never fires twice (stopping and
// starting the timer inside it included). "Now" is dtv::Now(), so tests set
// the clock with dtv::SetNowOverride and call Tick().
//
// TSoftClock: the current date-time from a value set once plus the
// milliseconds of TxWin::GetTickCount since then, so it keeps running from
// its start value whatever happens to the computer's clock later. The 32-bit
// counter's wrap is counted when one read falls in the last 10 minutes
// before it and the next in the first 10 minutes after it.

#include "utils/text/DateTimeValue.h"

#include <QObject>
#include <QtGlobal>

#include <functional>

class QTimer;
class TRightTimer;

using TRightTimerEvent = std::function<void(TRightTimer* ASender, TDateTime ARightDateTime)>;

class TRightTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMilliseconds = 300;

    // Disabled, IntervalMinutes 60.
    explicit TRightTimer(QObject* AOwner = nullptr);
    ~TRightTimer() override;

    bool Enabled() const;
    void SetEnabled(bool AValue);
    int IntervalMinutes() const { return FIntervalMinutes; }
    void SetIntervalMinutes(int AValue) { FIntervalMinutes = AValue; }
    TRightTimerEvent OnRightTimer;

    // The date-time of the minute that fired last; 0 before the first.
    TDateTime PreRightDateTime() const { return FPreRightDateTime; }
    // One poll (the inner timer calls it every 300 ms).
    void Tick();

signals:
    // Emitted with OnRightTimer.
    void rightTimer(double ARightDateTime);

private:
    QTimer* FTimer = nullptr;
    int FIntervalMinutes = 60;
    TDateTime FPreRightDateTime = 0;
};

class TSoftClock {
public:
    // 0 until set.
    TDateTime CurrentDateTime();
    void SetCurrentDateTime(TDateTime AValue);

    // Each counted wrap of the 32-bit counter adds this many milliseconds.
    static constexpr qint64 WrapMilliseconds = 4294967295LL;
    static constexpr quint32 WrapWindowMilliseconds = 600000;

private:
    quint32 FLastReadTickCount = 0;
    int FOverflowCount = 0;
    TDateTime FAssignedDateTime = 0;
    quint32 FAssignedTickCount = 0;
    bool FAssigned = false;
};
