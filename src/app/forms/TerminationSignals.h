#pragma once
// SIGTERM and SIGINT (a desktop logout or shutdown, Ctrl+C in a terminal)
// end the program as the user's close does: a modal dialog open at that
// moment is cancelled, then the main window closes through its ordinary
// close, so the close steps (exit time, minutes, launch count, settings,
// options, database close) all run.
//
// The embedded database engine installs its own handlers for both signals
// when it is first used, and they keep the program running; so this object
// is created after the engine is loaded and replaces them. The handler only
// writes the signal number to a socket pair; the event loop reads it.
// One instance at a time; destroying it puts the previous handlers back.

#include <QObject>
#include <QPointer>

#include <csignal>

class QSocketNotifier;
class QWidget;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QWidget* AWindow, QObject* AParent = nullptr);
    ~TTerminationSignals() override;

    // Both handlers are in place.
    bool IsInstalled() const { return FInstalled; }
    // The last signal received, 0 for none.
    int LastSignal() const { return FLastSignal; }

private:
    void ReadSignals();
    // Cancels modal dialogs until none is left, then closes the window.
    void CloseWindow();

    QPointer<QWidget> FWindow;
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FOldTerm { };
    struct sigaction FOldInt { };
    bool FInstalled = false;
    int FLastSignal = 0;
    int FCloseTries = 0;
};
