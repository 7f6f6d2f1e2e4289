#pragma once
// The "销售单" module window: for now a plain host of the sales order list,
// which opens on the newest orders.

#include "ui/BaseChildForm.h"

class QToolButton;
class TJxcFrameSalesGrid;

class TJxcFormSales : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormSales(QWidget* AOwner = nullptr);
    ~TJxcFormSales() override;

    TJxcFrameSalesGrid* frmSales = nullptr;
    QToolButton* btnComboSearch = nullptr; // "组合查询"
    // The combined search, then the list loaded by its arguments.
    bool Sub_ComboSearch();

    static constexpr int RecentCount = 2000;

protected:
    // Embedded as a tab the window is never activated on its own: its first
    // showing counts as the first activation.
    void FormShow() override;
    void FormActivate() override;
};

// What the sales screens add to the program's start: the module window of
// the "销售单" tab and the list's dialogs. main() calls Register.
class TJxcSalesScreensSetup {
public:
    TJxcSalesScreensSetup() = delete;
    static void Register();
};
