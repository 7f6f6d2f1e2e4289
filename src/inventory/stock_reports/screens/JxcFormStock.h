#pragma once
// The "商品" module tab: the goods list with its group tree and, below it,
// the current goods' purchase lines, sales lines and stock ledger.

#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QTabWidget;
class TFrameGroupTreeMenu;
class TJxcFrameGoodsGrid;
class TJxcFramePurchaseDetailGrid;
class TJxcFrameSalesDetailGrid;
class TJxcFrameStockChangeGrid;

class TJxcFormStock : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormStock(QWidget* AOwner = nullptr);
    ~TJxcFormStock() override;

    TFrameGroupTreeMenu* frmGroupTree = nullptr;
    TJxcFrameGoodsGrid* frmMain = nullptr;
    QTabWidget* PageControlDetails = nullptr;
    TJxcFramePurchaseDetailGrid* frmPurchaseDetail = nullptr;
    TJxcFrameSalesDetailGrid* frmSalesDetail = nullptr;
    TJxcFrameStockChangeGrid* frmStockChange = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;
    QAction* menuGroupMod2 = nullptr;

    // The details follow the current goods (run a moment after it changes).
    void AfterMainScroll();

protected:
    void FormActivate() override;
    void FormShow() override;

private:
    QAction* FAfterMainScroll = nullptr;
};
