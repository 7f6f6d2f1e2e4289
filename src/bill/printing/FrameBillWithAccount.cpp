#include "bill/printing/FrameBillWithAccount.h"

#include "bill/model/BillNames.h"

#include <QToolButton>

void TFrameBillWithAccount::UpdateButtons_ByBillAccountConfig(
    QToolButton* btn1, QToolButton* btn2, QToolButton* btn3)
{
    const TBill* bill = CurrentBill();
    QToolButton* buttons[3] = {btn1, btn2, btn3};
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = buttons[i];
        if (!b)
            continue;
        if (!bill) {
            b->setVisible(false);
            continue;
        }
        const TBillAccountButtonConfig& config = bill->BillAccountButtonConfigs[size_t(i)];
        // A party of its own ("Me" or "Friend") is what makes a button valid.
        const bool valid = !config.BmpResName().isEmpty();
        if (valid)
            b->setText(QStringLiteral("选择") + config.NickName);
        b->setVisible(valid);
    }
}
