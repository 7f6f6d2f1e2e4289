// The account layer of the waybill frame: the three account buttons that
// bank and enterprise bills put on their forms.
#pragma once

#include "bill/printing/FrameBillWithAddress.h"

class QToolButton;

class TFrameBillWithAccount : public TFrameBillWithAddress {
    Q_OBJECT
public:
    using TFrameBillWithAddress::TFrameBillWithAddress;

    // Prepares up to three buttons of the hosting form from the bill kind's
    // account-button configurations, in order: a button with a valid party
    // reads "选择" + its nick name and is shown; the others are hidden. All
    // given buttons are hidden when the bill kind is unknown.
    void UpdateButtons_ByBillAccountConfig(QToolButton* btn1, QToolButton* btn2, QToolButton* btn3);
};
