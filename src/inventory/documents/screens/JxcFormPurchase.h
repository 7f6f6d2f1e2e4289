#pragma once
// The "采购单" module window: a tree of filter commands on the left (built
// from PopupMenu_LeftTree) and the purchase order list on the right. The
// window only decides what the list loads and opens the statistics. It
// opens on today's orders.

#include "inventory/documents/screens/JxcFormOrderTreeOf.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"

class TJxcFormPurchase : public TJxcFormOrderTreeOf<TJxcFramePurchaseGrid> {
    Q_OBJECT
public:
    explicit TJxcFormPurchase(QWidget* AOwner = nullptr);

    // The date group (this and last month hidden).
    QAction *menuCreationDateTime_Today = nullptr, *menuCreationDateTime_Yesterday = nullptr,
            *menuCreationDateTime_10Days = nullptr, *menuCreationDateTime_30Days = nullptr,
            *menuCreationDateTime_ThisMonth = nullptr, *menuCreationDateTime_PreMonth = nullptr,
            *menuCreationDateTime_OtherDays = nullptr, *menuCreationDateTime_AllDays = nullptr;
    // The group "状态": open, then done, of each track.
    QAction *menuPaymentState0 = nullptr, *menuStockInState0 = nullptr, *menuInvoiceState0 = nullptr,
            *menuPaymentState1 = nullptr, *menuStockInState1 = nullptr, *menuInvoiceState1 = nullptr;
    QAction* menuStat_PurchaseSummaryByYear = nullptr;
    QAction* menuStat_PurchaseSummaryByMonth = nullptr;
    QAction* menuStat_PurchaseSummaryByDay = nullptr;
    QAction* menuStat_PurchaseSummaryByFriend = nullptr;

    TJxcChoiceMenu* PopupMenuTransactionMode = nullptr;

protected:
    bool LoadDateItem(QAction* AItem) override;
    QList<TJxcChoiceKind> ChoiceKinds() const override;

private:
    void BuildMenus();
};

// What the purchase screens add to the program's start: the "采购单" tab,
// the list's dialogs, the batch commands of the menus and the goods and
// supplier lists' purchase commands. main() calls Register.
class TJxcPurchaseScreensSetup {
public:
    TJxcPurchaseScreensSetup() = delete;
    static void Register();
};
