#pragma once
// Drives a modal dialog from a test: the action runs once the dialog of type
// T has been shown (inside its exec()), and a dialog still open long after is
// rejected, so a broken test fails instead of hanging.
//
//     WhenShown<TDlgLogin>([](TDlgLogin* d) { d->edtPassword->setText("958"); d->btnOK->click(); });
//     EXPECT_TRUE(TDlgLogin_UI::Show(nullptr));
//
// The wait is for the dialog's own show event, not for a clock: however slow
// the machine, the action runs when the dialog is there. The bounds only end
// a test that is broken, so they are generous: an action may run a whole
// print job inside the dialog's loop on a loaded machine.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace modaldriver {

// How long a broken test waits for a dialog to show, and to close after its
// action ran.
constexpr int kBoundMs = 180000;

template <class T> T* FindShown()
{
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

namespace detail {

// Watchers still waiting. One armed by a test whose dialog never showed
// fails that test and ends with it: left running, its bound would fail
// whichever test of the process runs three minutes later, and its action
// would take a dialog of that later test.
inline QList<QPointer<QObject>>& Waiting()
{
    static QList<QPointer<QObject>> waiting;
    return waiting;
}

class EndWithTheTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& ATest) override
    {
        const QList<QPointer<QObject>> left = std::exchange(Waiting(), {});
        for (const QPointer<QObject>& w : left) {
            if (!w)
                continue;
            ADD_FAILURE() << "the dialog was not shown (" << ATest.name() << " waited for it)";
            delete w.data();
        }
    }
};

// Watches the application for the show event of a window that AMatch
// accepts, once; gives up (a failure) after the bound.
class ShowWatcher : public QObject {
public:
    ShowWatcher(std::function<bool(QWidget*)> AMatch, std::function<void(QWidget*)> AFound)
        : m_match(std::move(AMatch))
        , m_found(std::move(AFound))
    {
        static const bool listening = [] {
            // Appended last, it hears a test's end first: before the
            // printer, which then shows the test that waited as failed.
            ::testing::UnitTest::GetInstance()->listeners().Append(new EndWithTheTest);
            return true;
        }();
        (void)listening; // registered once per process
        Waiting().append(QPointer<QObject>(this));
        qApp->installEventFilter(this);
        QTimer::singleShot(kBoundMs, this, [this] {
            ADD_FAILURE() << "the dialog was not shown";
            m_done = true;
            Waiting().removeAll(QPointer<QObject>(this));
            deleteLater();
        });
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    void TakeShown(QWidget* AWidget) { Found(AWidget); }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show && AObject->isWidgetType()) {
            auto* w = static_cast<QWidget*>(AObject);
            if (w->isWindow() && m_match(w))
                Found(w);
        }
        return false;
    }

private:
    void Found(QWidget* AWidget)
    {
        if (m_done)
            return;
        m_done = true;
        Waiting().removeAll(QPointer<QObject>(this));
        qApp->removeEventFilter(this);
        m_found(AWidget);
        deleteLater();
    }
    std::function<bool(QWidget*)> m_match;
    std::function<void(QWidget*)> m_found;
    bool m_done = false;
};

// Runs AAct on the dialog from its own event loop, after the window events
// its showing queued (its activation) were delivered; a dialog left open
// long after is rejected.
template <class T> void RunInLoop(QPointer<T> ADialog, std::function<void(T*)> AAct)
{
    QTimer::singleShot(0, [ADialog, AAct] {
        if (!ADialog)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!ADialog)
            return;
        QPointer<QWidget> open(ADialog.data());
        QTimer::singleShot(kBoundMs, [open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                if (auto* d = qobject_cast<QDialog*>(open.data()))
                    d->reject();
                else
                    open->close();
            }
        });
        AAct(ADialog.data());
    });
}

} // namespace detail

// Runs AOnShow for every window that shows while it lives: for counting
// windows that must not show, or answering one that shows several times.
class EveryShown : public QObject {
public:
    explicit EveryShown(std::function<void(QWidget*)> AOnShow)
        : m_onShow(std::move(AOnShow))
    {
        qApp->installEventFilter(this);
    }
    ~EveryShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show && AObject->isWidgetType()
            && static_cast<QWidget*>(AObject)->isWindow())
            m_onShow(static_cast<QWidget*>(AObject));
        return false;
    }

private:
    std::function<void(QWidget*)> m_onShow;
};

// Runs `act` once a dialog of type T shows (or on the one already showing).
template <class T> void WhenShown(std::function<void(T*)> act)
{
    auto* watcher = new detail::ShowWatcher([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
        [act](QWidget* w) { detail::RunInLoop<T>(QPointer<T>(qobject_cast<T*>(w)), act); });
    // As soon as the caller's code runs on, a dialog already showing counts.
    QTimer::singleShot(0, watcher, [watcher] {
        if (T* shown = FindShown<T>())
            watcher->TakeShown(shown);
    });
}

} // namespace modaldriver
