#include "shell/TerminationSignals.h"

#include "data/firebird/FbConnection.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace terminationsignals_detail {

// [0] read by the event loop, [1] written by the handler; -1 when closed.
int pipeFds[2] = {-1, -1};

// Async-signal-safe: one write, errno kept for the interrupted code.
extern "C" void OnSignal(int ASignal)
{
    const int savedErrno = errno;
    const unsigned char b = static_cast<unsigned char>(ASignal);
    if (pipeFds[1] >= 0) {
        const ssize_t written = ::write(pipeFds[1], &b, 1);
        static_cast<void>(written); // a full socket already holds a signal
    }
    errno = savedErrno;
}

// A window that refuses to close its modal dialog is waited for this long
// (in tries 10 ms apart) before the main window closes regardless.
constexpr int kMaxCloseTries = 300;

// The instance holding the signals, for the database engine's hook.
TTerminationSignals* current = nullptr;

} // namespace terminationsignals_detail

TTerminationSignals::TTerminationSignals(QWidget* AWindow, QObject* AParent)
    : QObject(AParent)
    , FWindow(AWindow)
{
    namespace d = terminationsignals_detail;
    if (d::pipeFds[0] >= 0)
        return; // another instance holds the signals
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    // Neither end may block: not the handler, not the reader.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    d::pipeFds[0] = fds[0];
    d::pipeFds[1] = fds[1];
    FNotifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTerminationSignals::ReadSignals);

    TakeSignals();
    d::current = this;
    fb::SetAfterFirstOpenHook([] {
        if (d::current)
            d::current->TakeSignals();
    });
}

void TTerminationSignals::TakeSignals()
{
    struct sigaction action { };
    action.sa_handler = terminationsignals_detail::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The handlers replaced are the ones put back at the end: the first
    // time the system's, after the engine's first attach the engine's.
    struct sigaction oldTerm { };
    struct sigaction oldInt { };
    const bool term = ::sigaction(SIGTERM, &action, &oldTerm) == 0;
    const bool intr = ::sigaction(SIGINT, &action, &oldInt) == 0;
    if (term && oldTerm.sa_handler != terminationsignals_detail::OnSignal)
        FOldTerm = oldTerm;
    if (intr && oldInt.sa_handler != terminationsignals_detail::OnSignal)
        FOldInt = oldInt;
    FInstalled = term && intr;
}

TTerminationSignals::~TTerminationSignals()
{
    namespace d = terminationsignals_detail;
    // The mark belongs to this close; a later window (a test's) is attended.
    if (FMarkedUnattended && qApp)
        qApp->setProperty("pp.closingUnattended", QVariant());
    if (!FNotifier)
        return;
    d::current = nullptr;
    fb::SetAfterFirstOpenHook({});
    ::sigaction(SIGTERM, &FOldTerm, nullptr);
    ::sigaction(SIGINT, &FOldInt, nullptr);
    delete FNotifier;
    ::close(d::pipeFds[1]);
    ::close(d::pipeFds[0]);
    d::pipeFds[0] = d::pipeFds[1] = -1;
}

void TTerminationSignals::ReadSignals()
{
    namespace d = terminationsignals_detail;
    unsigned char b = 0;
    bool any = false;
    while (::read(d::pipeFds[0], &b, 1) == 1) {
        FLastSignal = b;
        any = true;
    }
    if (!any)
        return;
    FTerminating = true;
    FCloseTries = 0;
    CloseWindow();
}

bool TTerminationSignals::IsTerminating()
{
    if (FNotifier)
        ReadSignals();
    return FTerminating;
}

void TTerminationSignals::CloseWindow()
{
    namespace d = terminationsignals_detail;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // A modal dialog runs its own event loop, which must unwind before the
    // window under it closes; its caller may open another, cancelled in turn.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != FWindow.data()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    // Before the window exists, the start-up may open more dialogs; the
    // timer only runs inside their event loops.
    if (!FWindow || (modal && modal != FWindow.data() && ++FCloseTries < d::kMaxCloseTries)) {
        QTimer::singleShot(10, this, &TTerminationSignals::CloseWindow);
        return;
    }
    // Nobody is there to answer a question now: windows keep unsaved work.
    qApp->setProperty("pp.closingUnattended", true);
    FMarkedUnattended = true;
    FWindow->close();
}
