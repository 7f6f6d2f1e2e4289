#pragma once
// The program's own message boxes instead of the test's script, while an
// object of this class lives: each box is answered by Enter (its first
// button, 是 or 确定, as the program sets it) and its text kept, in order.

#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "utils/system/UiServices.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class TBoxesByKeys {
public:
    explicit TBoxesByKeys(QStringList& ATold)
        : FScripted(SetUiServices(nullptr))
        , FEvery([&ATold](QWidget* AWindow) {
            auto* box = qobject_cast<QMessageBox*>(AWindow);
            if (!box)
                return;
            ATold << box->text();
            QPointer<QMessageBox> open(box);
            QTimer::singleShot(0, box, [open] {
                if (open)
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
