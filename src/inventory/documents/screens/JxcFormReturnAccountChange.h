#pragma once
// The "退货单" and "收入支出" module windows: for now plain hosts of the
// return list and of the money-record list (all kinds), each opening on
// all its records.

#include "ui/BaseChildForm.h"

class TJxcFrameReturnGrid;
class TJxcFrameAccountChangeGrid0;

class TJxcFormReturn : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormReturn(QWidget* AOwner = nullptr);
    TJxcFrameReturnGrid* frmReturn = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
};

class TJxcFormAccountChange : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormAccountChange(QWidget* AOwner = nullptr);
    TJxcFrameAccountChangeGrid0* frmAccountChange = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
};

// The two tabs, the quotation, return and money dialogs' hooks and the
// related-records window, added to the program's start.
class TJxcReturnMoneyScreensSetup {
public:
    TJxcReturnMoneyScreensSetup() = delete;
    static void Register();
};
