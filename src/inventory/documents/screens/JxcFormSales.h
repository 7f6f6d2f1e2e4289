#pragma once
// The "销售单" module window: a tree of filter commands on the left (built
// from PopupMenu_LeftTree) and the sales order list on the right. The
// window only decides what the list loads and opens the statistics; every
// order command lives in the list. It opens on today's orders.

#include "inventory/documents/screens/JxcFormSalesParts.h"

class QAction;
class TJxcChoiceMenu;
class TJxcFrameSalesGrid;

class TJxcFormSales : public TJxcFormOrderTree {
    Q_OBJECT
public:
    explicit TJxcFormSales(QWidget* AOwner = nullptr);
    ~TJxcFormSales() override;

    TJxcFrameSalesGrid* frmMaster = nullptr;

    QAction* menuAllDays = nullptr; // "全部销售单"
    QAction* menuSalesDateTime_Today = nullptr;
    QAction* menuSalesDateTime_Yesterday = nullptr;
    QAction* menuSalesDateTime_10Days = nullptr;
    QAction* menuSalesDateTime_30Days = nullptr;
    QAction* menuSalesDateTime_ThisMonth = nullptr; // hidden
    QAction* menuSalesDateTime_PreMonth = nullptr; // hidden
    QAction* menuSalesDateTime_OtherDays = nullptr;
    QAction* menuSalesDateTime_AllDays = nullptr;
    QAction* menuCollectionState0 = nullptr;
    QAction* menuStockOutState0 = nullptr;
    QAction* menuInvoiceState0 = nullptr;
    QAction* menuCollectionState1 = nullptr;
    QAction* menuStockOutState1 = nullptr;
    QAction* menuInvoiceState1 = nullptr;
    QAction* menuInvoiceStateNoRequire = nullptr;
    QAction* menuSelectTransactionMode = nullptr; // "交易方式"
    QAction* menuSelectLogisticsName = nullptr; // "物流公司"
    QAction* menuSelectFriend = nullptr; // "客户"
    QAction* mniSelectBySalesKind = nullptr; // "销售类型"
    QAction* mniSelectBySalesMan = nullptr; // "业务员"
    QAction* mniSelectByCombo = nullptr; // "组合查询"
    QAction* menuStat_SalesSummaryByYear = nullptr;
    QAction* menuStat_SalesSummaryByMonth = nullptr;
    QAction* menuStat_SalesSummaryByDay = nullptr;
    QAction* menuStat_SalesSummaryByFriend = nullptr;
    QAction* menuStat_SalesSummaryBySalesman = nullptr;

    TJxcChoiceMenu* PopupMenuTransaction = nullptr;
    TJxcChoiceMenu* PopupMenuLogisticsName = nullptr;
    TJxcChoiceMenu* PopupMenuSalesKind = nullptr;
    TJxcChoiceMenu* PopupMenuSalesman = nullptr;
    TJxcChoiceMenu* PopupMenuFriend = nullptr;

    // The combined search, then the list loaded by its arguments.
    bool Sub_ComboSearch();

protected:
    void LoadDateRange(TDateTime EE, TDateTime SS) override;
    QAction* NodeItemOf(TJxcChoiceKind AKind) const override;
    QList<TJxcChoiceKind> ChoiceKinds() const override;
    bool LoadList_All() override;
    bool LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue) override;
    bool LoadList_ByFriendID(int AFriendID) override;
    int CurrentRowFriendID() const override;

private:
    void BuildMenus();
    TJxcChoiceMenu* MenuOf(TJxcChoiceKind AKind) const;
};

// What the sales screens add to the program's start: the module window of
// the "销售单" tab and the list's dialogs. main() calls Register.
class TJxcSalesScreensSetup {
public:
    TJxcSalesScreensSetup() = delete;
    static void Register();
};
