#pragma once
// The purchase order dialog: the supplier snapshot and order header above,
// the goods-line editor below, the money, the three states and the
// remarks in pages at the bottom. Saving stores the order, its lines, its
// recomputed states and a changed supplier on its payment, stock-in and
// invoice rows in one transaction (TJxcPurchaseEdit), then reloads the
// order so it can be saved again.

#include "inventory/model/JxcPurchase.h"
#include "ui/BaseDlgOKCancel.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDataSet;
class TJxcDataSetChangeWatcher;
class TJxcFrameDetailEditorForPurchase;

class TJxcDlgPurchase : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgPurchase(QWidget* AOwner = nullptr);
    explicit TJxcDlgPurchase(TBySender ASender);
    ~TJxcDlgPurchase() override;

    QLineEdit* EditFriendName = nullptr; // "供应商"
    QToolButton* btnSelectFriendSmall = nullptr;
    QLineEdit* EditAddress = nullptr; // "详细地址"
    QLineEdit* EditPhoneNumbers = nullptr; // "联系电话"
    QLineEdit* EditContactName = nullptr; // "联 系 人"
    QLineEdit* EditPurchaseIDString = nullptr; // "采购单号"
    QComboBox* cboTransactionMode = nullptr; // "交易方式"
    QComboBox* cboLogisticsName = nullptr; // "物流公司"
    QDateEdit* dtpCreationDateTime = nullptr; // "采购时间"
    QToolButton* btnSelectFriend = nullptr; // "选择供应商"
    QToolButton* btnNewFriend = nullptr; // "新建供应商"
    QToolButton* btnPasteFriend = nullptr; // "粘贴"
    QMenu* PopupMenuFriendAdd = nullptr; // below "新建供应商"
    QAction* ActionFriendAdd1 = nullptr; // "新建供应商"
    QAction* ActionFriendAdd2Paste = nullptr; // "新建供应商(粘贴方式)"
    QToolButton* btnModifyFriend = nullptr; // "修改"
    QToolButton* btnSave = nullptr; // "保存采购单"
    QToolButton* btnPrintOrder = nullptr; // "打印采购单"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"
    QToolButton* btnSort = nullptr; // "排序"
    QToolButton* btnMore = nullptr; // "更多功能..."
    TJxcFrameDetailEditorForPurchase* frmDetail = nullptr;
    QTabWidget* PageControlSummary = nullptr;
    QLineEdit* EditGoodsMoney = nullptr; // " 常规 " "商品金额"
    QComboBox* cboRemarkForPrint = nullptr; // "打印备注"
    // " 状态 ": per track a group with its state and date, and its total,
    // done and open amount (read-only).
    QLabel* lblPaymentState = nullptr; // "付款状态"
    QLineEdit* EditPaymentMoney1 = nullptr; // "应付金额"
    QLineEdit* EditPaymentMoney2 = nullptr; // "已付款"
    QLineEdit* EditPaymentMoney3 = nullptr; // "未付款"
    QLabel* lblStockInState = nullptr; // "入库状态"
    QLineEdit* EditStockInQty1 = nullptr; // "商品数量"
    QLineEdit* EditStockInQty2 = nullptr; // "已入库"
    QLineEdit* EditStockInQty3 = nullptr; // "未入库"
    QLabel* lblInvoiceState = nullptr; // "发票状态"
    QLineEdit* EditInvoiceMoney1 = nullptr; // "采购金额"
    QLineEdit* EditInvoiceMoney2 = nullptr; // "已收发票"
    QLineEdit* EditInvoiceMoney3 = nullptr; // "未收发票"
    QCheckBox* chkNoInvoice = nullptr; // "不需要供应商开具发票"
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注"

    bool Init_ForAdd(int AFriendID);
    bool Init_ForAdd_CopyFromPurchase(int APurchaseID);
    bool Init_ForModify(int APurchaseID, int ADetailID);
    bool Sub_Save();
    bool DisplayFriendInfo_ByFriendID(int AFriendID);

    const TJxcPurchase& Order() const { return FOrder; }
    int ModifyingPurchaseID() const { return FModifyingPurchaseID; }
    bool Result_IsSaved() const { return FResult_IsSaved; }

protected:
    bool CheckAndSave() override;
    void FormActivate() override;

private:
    void Build();
    void ShowOrder();
    void ReadControls();
    void SumsChanged();
    bool AllowChangeFriend();
    void ChangeFriend(int AFriendID);

    TJxcPurchase FOrder;
    int FModifyingPurchaseID = 0;
    bool FResult_IsSaved = false;
    std::unique_ptr<TDataSet> m_master;
    std::unique_ptr<TJxcDataSetChangeWatcher> m_observer;
    bool m_showing = false;
};

class TJxcDlgPurchase_UI {
public:
    TJxcDlgPurchase_UI() = delete;
    // The order's key when saved at least once (also after Cancel), else 0.
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    static int Show_ForAdd_CopyFromPurchase(QWidget* AOwner, int APurchaseID);
    static bool Show_ForModify(QObject* ASender, int APurchaseID, int ADetailID);
};
