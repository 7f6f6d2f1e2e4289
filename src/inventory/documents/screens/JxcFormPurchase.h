#pragma once
// The "采购单" module window: for now a plain host of the purchase order
// list, which opens on the newest orders.

#include "ui/BaseChildForm.h"

class TJxcFramePurchaseGrid;

class TJxcFormPurchase : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormPurchase(QWidget* AOwner = nullptr);
    ~TJxcFormPurchase() override;

    TJxcFramePurchaseGrid* frmPurchase = nullptr;
    static constexpr int RecentCount = 2000;

protected:
    void FormShow() override;
    void FormActivate() override;
};

// What the purchase screens add to the program's start: the "采购单" tab,
// the list's dialogs, the batch commands of the menus and the goods and
// supplier lists' purchase commands. main() calls Register.
class TJxcPurchaseScreensSetup {
public:
    TJxcPurchaseScreensSetup() = delete;
    static void Register();
};
