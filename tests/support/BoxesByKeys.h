#pragma once
// The program's own message boxes instead of the test's script, while an
// object of this class lives: each box is answered by Enter (its default
// button, as the program sets it) and its text kept, in order. A box holding
// one of AYesTo is answered by a click on its 是 instead, for a question
// whose Enter is 否.

#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "utils/system/UiServices.h"

#include <algorithm>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class TBoxesByKeys {
public:
    explicit TBoxesByKeys(QStringList& ATold, const QStringList& AYesTo = {})
        : FScripted(SetUiServices(nullptr))
        , FEvery([&ATold, AYesTo](QWidget* AWindow) {
            auto* box = qobject_cast<QMessageBox*>(AWindow);
            if (!box)
                return;
            ATold << box->text();
            QPointer<QMessageBox> open(box);
            const bool yes = std::any_of(AYesTo.begin(), AYesTo.end(),
                [&box](const QString& AText) { return box->text().contains(AText); });
            QTimer::singleShot(0, box, [open, yes] {
                if (!open)
                    return;
                if (QAbstractButton* button = yes ? open->button(QMessageBox::Yes) : nullptr)
                    button->click();
                else
                    typedkeys::Enter(open->focusWidget() ? open->focusWidget() : open.data());
            });
        })
    {
    }
    ~TBoxesByKeys() { SetUiServices(FScripted); }
    TBoxesByKeys(const TBoxesByKeys&) = delete;
    TBoxesByKeys& operator=(const TBoxesByKeys&) = delete;

private:
    IUiServices* FScripted;
    modaldriver::EveryShown FEvery;
};
