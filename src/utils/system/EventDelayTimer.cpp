/*
 * Delays an action with a QTimer that each reset restarts; the timer stays idle until the first
 * ResetTickCount.
 */
#include "utils/system/EventDelayTimer.h"

#include <QAction>
#include <QTimer>

TEventDelayTimer::TEventDelayTimer(QObject* AOwner)
    : QObject(AOwner)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, &TEventDelayTimer::TimerEvent);
}

TEventDelayTimer::~TEventDelayTimer()
{
    // No timeout may reach a half-destroyed object.
    FTimer->stop();
    delete FTimer;
    FTimer = nullptr;
}

void TEventDelayTimer::ResetTickCount()
{
    FTimer->stop();
    FTimer->start();
}

void TEventDelayTimer::ExecuteImmediately()
{
    Execute();
}

void TEventDelayTimer::SetInterval(int AValue)
{
    FTimer->setInterval(AValue);
}

void TEventDelayTimer::TimerEvent()
{
    // QTimer repeats by default, so it is stopped to fire once. Stopping before Execute lets a
    // handler start a new countdown that stays running.
    FTimer->stop();
    Execute();
}

void TEventDelayTimer::Execute()
{
    if (FAction)
        emit FAction->triggered(false);
}
