#pragma once
// SIGTERM and SIGINT (a desktop logout or shutdown, Ctrl+C in a terminal)
// end the program as the user's close does: a modal dialog open at that
// moment is cancelled, then the main window closes through its ordinary
// close, so the close steps (exit time, minutes, launch count, settings,
// options, database close) all run. Created before the main window, it
// also covers the start-up and the login dialog: there every modal dialog
// is cancelled from the signal on, and the start asks IsTerminating().
//
// The embedded database engine installs its own handlers for both signals
// at its first attach, and they keep the program running; so this object
// takes the signals back right after that attach (and replaces the
// engine's when created later). The handler only writes the signal number
// to a socket pair; the event loop reads it.
// One instance at a time; destroying it puts the previous handlers back.

#include <QObject>
#include <QPointer>

#include <csignal>

class QSocketNotifier;
class QWidget;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    // AWindow may be null during the start-up; SetWindow gives it later.
    explicit TTerminationSignals(QWidget* AWindow, QObject* AParent = nullptr);
    ~TTerminationSignals() override;

    // Both handlers are in place.
    bool IsInstalled() const { return FInstalled; }
    // The last signal received, 0 for none.
    int LastSignal() const { return FLastSignal; }
    // A signal has arrived (one still waiting in the socket included).
    bool IsTerminating();
    void SetWindow(QWidget* AWindow) { FWindow = AWindow; }

private:
    void TakeSignals();
    void ReadSignals();
    // Cancels modal dialogs until none is left, then closes the window;
    // without a window it goes on cancelling the dialogs of the start-up.
    void CloseWindow();

    QPointer<QWidget> FWindow;
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FOldTerm { };
    struct sigaction FOldInt { };
    bool FInstalled = false;
    bool FTerminating = false;
    int FLastSignal = 0;
    int FCloseTries = 0;
    bool FMarkedUnattended = false;
};
