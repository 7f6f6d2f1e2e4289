// SIGTERM and SIGINT close the window as the user's close does, cancelling
// a modal dialog open at that moment first; before the window exists they
// cancel the start-up's dialogs.

#include "shell/TerminationSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace terminationsignalstest_detail {

class TClosingWindow : public QWidget {
public:
    int Closes = 0;

protected:
    void closeEvent(QCloseEvent* AEvent) override
    {
        ++Closes;
        AEvent->accept();
    }
};

bool WaitHidden(const QWidget& AWidget)
{
    QDeadlineTimer deadline(5000);
    while (AWidget.isVisible() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !AWidget.isVisible();
}

} // namespace terminationsignalstest_detail

TEST(TerminationSignals, ModalDialogIsCancelledThenTheWindowCloses)
{
    namespace d = terminationsignalstest_detail;
    for (int signal : {SIGTERM, SIGINT}) {
        d::TClosingWindow window;
        window.show();
        TTerminationSignals handlers(&window);
        ASSERT_TRUE(handlers.IsInstalled());

        QDialog dialog(&window);
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(d::WaitHidden(window));
        EXPECT_EQ(window.Closes, 1);
        EXPECT_EQ(handlers.LastSignal(), signal);
    }
}

TEST(TerminationSignals, WithoutADialogTheWindowClosesAndOldHandlersComeBack)
{
    namespace d = terminationsignalstest_detail;
    struct sigaction before { };
    ::sigaction(SIGTERM, nullptr, &before);
    {
        d::TClosingWindow window;
        window.show();
        TTerminationSignals handlers(&window);
        std::raise(SIGTERM);
        EXPECT_TRUE(d::WaitHidden(window));
        EXPECT_EQ(window.Closes, 1);
    }
    struct sigaction after { };
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(TerminationSignals, DuringTheStartEveryDialogIsCancelled)
{
    for (int signal : {SIGTERM, SIGINT}) {
        TTerminationSignals handlers(nullptr);
        ASSERT_TRUE(handlers.IsInstalled());
        EXPECT_FALSE(handlers.IsTerminating());

        QDialog login;
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        EXPECT_EQ(login.exec(), QDialog::Rejected);
        EXPECT_TRUE(handlers.IsTerminating());
        EXPECT_EQ(handlers.LastSignal(), signal);

        // A dialog the start-up opens after that goes the same way (the
        // guard accepts it if nothing cancels it).
        QDialog next;
        QTimer::singleShot(5000, &next, &QDialog::accept);
        EXPECT_EQ(next.exec(), QDialog::Rejected);
    }
}

TEST(TerminationSignals, ASignalDuringBusyStartUpWorkIsSeenAfterwards)
{
    // No event loop runs while the start-up works: the signal waits.
    TTerminationSignals handlers(nullptr);
    std::raise(SIGTERM);
    EXPECT_TRUE(handlers.IsTerminating());
    EXPECT_EQ(handlers.LastSignal(), SIGTERM);
}
