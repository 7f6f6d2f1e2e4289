#pragma once
// Runs an action once events have stopped arriving for a while: each event
// calls ResetTickCount, and when the interval (100 ms unless set) passes
// without another reset, the action's triggered() handlers run once.

#include <QObject>
#include <QPointer>

class QAction;
class QTimer;

class TEventDelayTimer : public QObject {
    Q_OBJECT
public:
    explicit TEventDelayTimer(QObject* AOwner = nullptr);
    ~TEventDelayTimer() override;

    // Starts the countdown again from the full interval.
    void ResetTickCount();
    // Runs the action now; a running countdown goes on and runs it again.
    void ExecuteImmediately();
    void SetInterval(int AValue); // milliseconds

    // The action to run (not owned); none = nothing to run. Its handlers run
    // whether or not it is enabled, as a direct call of the handler would.
    QPointer<QAction> FAction;
    QTimer* FTimer = nullptr; // owned

private:
    void TimerEvent();
    void Execute();
};
