#pragma once
// The "销售单" module window: a tree of filter commands on the left (built
// from PopupMenu_LeftTree) and the sales order list on the right. The
// window only decides what the list loads and opens the statistics; every
// order command lives in the list. It opens on today's orders.

#include "inventory/documents/screens/JxcFormOrderTreeOf.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"

class TJxcFormSales : public TJxcFormOrderTreeOf<TJxcFrameSalesGrid> {
    Q_OBJECT
public:
    explicit TJxcFormSales(QWidget* AOwner = nullptr);

    // The date group (this and last month hidden).
    QAction *menuSalesDateTime_Today = nullptr, *menuSalesDateTime_Yesterday = nullptr,
            *menuSalesDateTime_10Days = nullptr, *menuSalesDateTime_30Days = nullptr,
            *menuSalesDateTime_ThisMonth = nullptr, *menuSalesDateTime_PreMonth = nullptr,
            *menuSalesDateTime_OtherDays = nullptr, *menuSalesDateTime_AllDays = nullptr;
    // The group "状态": open, then done, of each track.
    QAction *menuCollectionState0 = nullptr, *menuStockOutState0 = nullptr, *menuInvoiceState0 = nullptr,
            *menuCollectionState1 = nullptr, *menuStockOutState1 = nullptr, *menuInvoiceState1 = nullptr;
    QAction* menuInvoiceStateNoRequire = nullptr;
    QAction* mniSelectBySalesKind = nullptr; // "销售类型"
    QAction* mniSelectBySalesMan = nullptr; // "业务员"
    QAction* mniSelectByCombo = nullptr; // "组合查询"
    QAction* menuStat_SalesSummaryByYear = nullptr;
    QAction* menuStat_SalesSummaryByMonth = nullptr;
    QAction* menuStat_SalesSummaryByDay = nullptr;
    QAction* menuStat_SalesSummaryByFriend = nullptr;
    QAction* menuStat_SalesSummaryBySalesman = nullptr;

    TJxcChoiceMenu* PopupMenuTransaction = nullptr;
    TJxcChoiceMenu* PopupMenuSalesKind = nullptr;
    TJxcChoiceMenu* PopupMenuSalesman = nullptr;

    // The combined search, then the list loaded by its arguments.
    bool Sub_ComboSearch();

protected:
    QAction* NodeItemOf(TJxcChoiceKind AKind) const override;
    QList<TJxcChoiceKind> ChoiceKinds() const override;
    bool LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue) override;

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
