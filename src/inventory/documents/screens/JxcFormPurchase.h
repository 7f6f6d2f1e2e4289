#pragma once
// The "采购单" module window: a tree of filter commands on the left (built
// from PopupMenu_LeftTree) and the purchase order list on the right. The
// window only decides what the list loads and opens the statistics. It
// opens on today's orders.

#include "inventory/documents/screens/JxcFormSalesParts.h"

class QAction;
class TJxcChoiceMenu;
class TJxcFramePurchaseGrid;

class TJxcFormPurchase : public TJxcFormOrderTree {
    Q_OBJECT
public:
    explicit TJxcFormPurchase(QWidget* AOwner = nullptr);
    ~TJxcFormPurchase() override;

    TJxcFramePurchaseGrid* frmMaster = nullptr;

    QAction* menuAllDays = nullptr; // "全部采购单"
    QAction* menuCreationDateTime_Today = nullptr;
    QAction* menuCreationDateTime_Yesterday = nullptr;
    QAction* menuCreationDateTime_10Days = nullptr;
    QAction* menuCreationDateTime_30Days = nullptr;
    QAction* menuCreationDateTime_ThisMonth = nullptr; // hidden
    QAction* menuCreationDateTime_PreMonth = nullptr; // hidden
    QAction* menuCreationDateTime_OtherDays = nullptr;
    QAction* menuCreationDateTime_AllDays = nullptr;
    QAction* menuPaymentState0 = nullptr;
    QAction* menuStockInState0 = nullptr;
    QAction* menuInvoiceState0 = nullptr;
    QAction* menuPaymentState1 = nullptr;
    QAction* menuStockInState1 = nullptr;
    QAction* menuInvoiceState1 = nullptr;
    QAction* menuSelectTransactionMode = nullptr; // "收款方式"
    QAction* menuSelectLogisticsName = nullptr; // "物流公司"
    QAction* menuSelectFriend = nullptr; // "供应商"
    QAction* menuStat_PurchaseSummaryByYear = nullptr;
    QAction* menuStat_PurchaseSummaryByMonth = nullptr;
    QAction* menuStat_PurchaseSummaryByDay = nullptr;
    QAction* menuStat_PurchaseSummaryByFriend = nullptr;

    TJxcChoiceMenu* PopupMenuTransactionMode = nullptr;
    TJxcChoiceMenu* PopupMenuLogisticsName = nullptr;
    TJxcChoiceMenu* PopupMenuFriend = nullptr;

protected:
    void LoadDateRange(TDateTime EE, TDateTime SS) override;
    bool LoadDateItem(QAction* AItem) override;
    QAction* NodeItemOf(TJxcChoiceKind AKind) const override;
    QList<TJxcChoiceKind> ChoiceKinds() const override;
    bool LoadList_All() override;
    bool LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue) override;
    bool LoadList_ByFriendID(int AFriendID) override;
    int CurrentRowFriendID() const override;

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
