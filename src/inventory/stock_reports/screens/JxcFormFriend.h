#pragma once
// The "客户" and "供应商" module windows: the group tree, the customer or
// supplier list and, below it, a page for everything recorded for the
// current one. The pages follow the list's current row; without one they
// are all empty. The customer window has a return page only when a return
// existed when it was made.

#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class TBaseFrameDataGrid;
class TFrameGroupTreeMenu;
class TJxcFrameAccountChangeGrid1_SalesCollection;
class TJxcFrameAccountChangeGrid2_PurchasePayment;
class TJxcFrameFriendGrid;
class TJxcFrameFriendMemo;
class TJxcFrameFriendTalkGrid;
class TJxcFramePurchaseDetailGrid;
class TJxcFramePurchaseGrid;
class TJxcFramePurchaseInvoiceGrid;
class TJxcFramePurchaseStockInGrid;
class TJxcFrameQuotationGrid;
class TJxcFrameReturnGrid;
class TJxcFrameSalesDetailGrid;
class TJxcFrameSalesGrid;
class TJxcFrameSalesInvoiceGrid;
class TJxcFrameSalesStockOutGrid;

class TJxcFormFriend : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    ~TJxcFormFriend() override;

    int FFriendKind = 0;
    TFrameGroupTreeMenu* frmLeftGroup = nullptr;
    QPushButton* btnRefreshGroup = nullptr; // "刷新分组"
    TJxcFrameFriendGrid* frmMaster = nullptr;
    QTabWidget* PageControlDetails = nullptr;
    TJxcFrameFriendMemo* frmMemo = nullptr;
    // Customer window.
    TJxcFrameFriendTalkGrid* frmTalk = nullptr;
    TJxcFrameQuotationGrid* frmQuotation = nullptr;
    TJxcFrameSalesGrid* frmSales = nullptr;
    TJxcFrameSalesGrid* frmSales_UnCollect = nullptr;
    TJxcFrameSalesGrid* frmSales_UnStockOut = nullptr;
    TJxcFrameSalesDetailGrid* frmSalesDetail = nullptr;
    TJxcFrameAccountChangeGrid1_SalesCollection* frmSalesCollection = nullptr;
    TJxcFrameSalesStockOutGrid* frmSalesStockOut = nullptr;
    TJxcFrameSalesInvoiceGrid* frmSalesInvoice = nullptr;
    TJxcFrameReturnGrid* frmReturn = nullptr; // null without returns
    // Supplier window.
    TJxcFramePurchaseGrid* frmPurchase = nullptr;
    TJxcFramePurchaseDetailGrid* frmPurchaseDetail = nullptr;
    TJxcFrameAccountChangeGrid2_PurchasePayment* frmPurchasePayment = nullptr;
    TJxcFramePurchaseStockInGrid* frmPurchaseStockIn = nullptr;
    TJxcFramePurchaseInvoiceGrid* frmPurchaseInvoice = nullptr;

    QMenu* PopupMenuLeft = nullptr;
    QAction* menuRecent = nullptr; // "全部Friend"
    QAction* menuSortByCreationDateTime = nullptr; // "最近加入"
    QAction* menuSortByUpdateDateTime = nullptr; // "最近更新"
    QAction* menuGroupAll = nullptr; // "全部Friend" over the groups
    QAction* menuGroupMod1 = nullptr; // a group node
    QAction* ActionEvent_AfterMainScroll = nullptr;
    QAction* ActionEvent_AfterDetailModify = nullptr;

    void ActionEvent_AfterMainScrollExecute();
    void ActionEvent_AfterDetailModifyExecute();
    void btnRefreshGroupClick();
    void menuGroupAllClick();
    void menuGroupMod1Click();
    void menuSortByCreationDateTimeClick();
    void menuSortByUpdateDateTimeClick();

protected:
    TJxcFormFriend(QWidget* AOwner, int AFriendKind);
    void FormShow() override;
    void FormActivate() override;

private:
    void ReloadMaster(bool (TJxcFrameFriendGrid::*ALoad)());
    void BuildTree();
    void BuildFrames_LeftGroup();
    void BuildFrames_Master();
    void BuildFrames_Details();
    // The lists below the friend list, memo excluded.
    QList<TBaseFrameDataGrid*> DetailLists() const;
};

class TJxcFormFriendForCustomer : public TJxcFormFriend {
    Q_OBJECT
public:
    explicit TJxcFormFriendForCustomer(QWidget* AOwner = nullptr);
};

class TJxcFormFriendForSupplier : public TJxcFormFriend {
    Q_OBJECT
public:
    explicit TJxcFormFriendForSupplier(QWidget* AOwner = nullptr);
};

// The "客户", "供应商", "退货单" and "收入支出" tabs and the income command,
// added to the program's start. main() calls Register.
class TJxcFriendReturnIncomeSetup {
public:
    TJxcFriendReturnIncomeSetup() = delete;
    static void Register();
};
