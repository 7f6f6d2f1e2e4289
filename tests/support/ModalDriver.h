#pragma once
// Drives a modal dialog from a test: the action runs once the dialog of type
// T is shown (inside its exec()), and a dialog still open after a while is
// rejected, so a broken test fails instead of hanging.
//
//     WhenShown<TDlgLogin>([](TDlgLogin* d) { d->edtPassword->setText("958"); d->btnOK->click(); });
//     EXPECT_TRUE(TDlgLogin_UI::Show(nullptr));

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace modaldriver {

template <class T> T* FindShown()
{
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Polls every 10 ms until the dialog shows (up to `waitMs`), then runs `act`.
// The wait starts when this is called, often several dialogs and a print run
// before this one shows, so it is sized for a slow, loaded machine.
template <class T> void WhenShown(std::function<void(T*)> act, int waitMs = 20000, int giveUpMs = 15000)
{
    auto* poll = new QTimer;
    auto started = std::make_shared<int>(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act, started, waitMs, giveUpMs] {
        if (T* dlg = FindShown<T>()) {
            poll->stop();
            poll->deleteLater();
            QPointer<QWidget> guard(dlg);
            QTimer::singleShot(giveUpMs, [guard] {
                if (guard && guard->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    if (auto* d = qobject_cast<QDialog*>(guard.data()))
                        d->reject();
                    else
                        guard->close();
                }
            });
            act(dlg);
            return;
        }
        *started += 10;
        if (*started >= waitMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the dialog was not shown";
        }
    });
    poll->start();
}

} // namespace modaldriver
