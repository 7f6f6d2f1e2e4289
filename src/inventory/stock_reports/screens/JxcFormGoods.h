#pragma once
// The goods list with its group tree as a modal window, in two kinds:
// "商品信息" for maintaining goods, and "商品库存" with the current goods'
// description, purchases, sales, production and stock moves below the
// list. Closing it reads the goods cache again so every other screen sees
// the goods as stored now.

#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class TFrameGroupTreeMenu;
class TJxcFrameGoodsGrid;
class TJxcFrameGoodsMemo;
class TJxcFramePurchaseDetailGrid;
class TJxcFrameSalesDetailGrid;
class TJxcFrameStockChangeGrid;

class TJxcFormGoods : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    enum T_Kind { kdGoods, kdStock };
    explicit TJxcFormGoods(QWidget* AOwner = nullptr);
    ~TJxcFormGoods() override;

    TFrameGroupTreeMenu* frmLeftGroup = nullptr;
    TJxcFrameGoodsGrid* frmMaster = nullptr;
    QTabWidget* PageControlDetails = nullptr;
    TJxcFrameGoodsMemo* frmGoodsMemo = nullptr;
    TJxcFramePurchaseDetailGrid* frmPurchaseDetail = nullptr;
    TJxcFrameSalesDetailGrid* frmSalesDetail = nullptr;
    // The production list is made per goods by its own library; null while
    // that library is not installed.
    QWidget* frmProduction = nullptr;
    TJxcFrameStockChangeGrid* frmStockChange = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;
    QAction* menuGroupMod2 = nullptr;

    void Init(T_Kind AKind);
    T_Kind Kind() const { return FKind; }
    // The details follow the current goods (run a moment after it changes).
    void AfterMainScroll();
    // A detail changed a goods: the list reopens on the same goods.
    void AfterDetailModify();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void LoadProduction(int AGoodsID);
    T_Kind FKind = kdGoods;
    QSplitter* FRightSplitter = nullptr;
    int FProductionTab = -1;
    QAction* FAfterMainScroll = nullptr;
    QAction* FAfterDetailModify = nullptr;
};

class TJxcFormGoods_UI {
public:
    TJxcFormGoods_UI() = delete;
    static void ShowForGoods(QWidget* AOwner);
    static void ShowForStock(QWidget* AOwner);
};
