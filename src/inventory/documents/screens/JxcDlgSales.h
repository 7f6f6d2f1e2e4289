#pragma once
// The sales order dialog: the customer snapshot and order header above,
// the goods-line editor below, totals, profit, logistics, the three states
// and the remarks in pages at the bottom. Saving stores the order, its
// lines, its recomputed states, a changed customer on its money, stock-out
// and invoice rows and the log row in one transaction (TJxcSalesEdit), then
// reloads the order so it can be saved again.

#include "inventory/model/JxcSales.h"
#include "ui/BaseDlgOKCancel.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDataSet;
class TJxcDataSetChangeWatcher;
class TDataSetModel;
class TJxcFrameDetailEditorForSales;

class TJxcDlgSales : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSales(QWidget* AOwner = nullptr);
    explicit TJxcDlgSales(TBySender ASender);
    ~TJxcDlgSales() override;

    // Header
    QLineEdit* EditFriendName = nullptr; // "销售客户"
    QToolButton* btnSelectFriendSmall = nullptr;
    QLineEdit* EditAddress = nullptr; // "详细地址"
    QLineEdit* EditPhoneNumbers = nullptr; // "联系电话"
    QLineEdit* EditContactName = nullptr; // "联 系 人"
    QLineEdit* EditSalesIDString = nullptr; // "销售单号"
    QComboBox* cboTransactionMode = nullptr; // "交易方式"
    QComboBox* cboLogisticsName = nullptr; // "物流公司"
    QDateEdit* dtpCreationDateTime = nullptr; // "销售时间"
    // Master toolbar
    QToolButton* btnSelectFriend = nullptr; // "选择客户"
    QToolButton* btnNewFriend = nullptr; // "新建客户"
    QToolButton* btnModifyFriend = nullptr; // "修改"
    QToolButton* btnSave = nullptr; // "保存销售单"
    QToolButton* btnPrintOrder = nullptr; // "打印销售单"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"
    QToolButton* btnMore = nullptr; // "更多功能..."
    // Lines
    TJxcFrameDetailEditorForSales* frmDetail = nullptr;
    // Pages
    QTabWidget* PageControlSummary = nullptr;
    QLineEdit* EditGoodsMoney = nullptr; // " 常规 " "商品金额"
    QComboBox* cboRemarkForPrint = nullptr; // "打印备注"
    QComboBox* cboSalesMan = nullptr; // "业务员"
    QLineEdit* EditGoodsCostMoney = nullptr; // " 利润 " "商品成本"
    QLineEdit* EditOtherCostMoney = nullptr; // "其它成本"
    QLineEdit* EditGoodsMoney2 = nullptr; // "商品金额"
    QLineEdit* EditProfit = nullptr; // "利润"
    QToolButton* btnManualProfit = nullptr; // "手动修改利润"
    QToolButton* btnRecalcCost = nullptr; // "按当前成本价重新计算成本"
    QLineEdit* EditLogisticsWayBillNo = nullptr; // " 物流 " "物流单号"
    QLineEdit* EditLogisticsRemark = nullptr; // "发货备注"
    QComboBox* cboLogisticsName2 = nullptr; // "物流公司"
    QComboBox* cboPackageCount = nullptr; // "发货件数"
    QLabel* lblCollectionState = nullptr; // " 状态 "
    QLabel* lblStockOutState = nullptr;
    QLabel* lblInvoiceState = nullptr;
    QCheckBox* chkNoInvoice = nullptr; // "客户不需要发票"
    QComboBox* cboSalesKind = nullptr; // " 其它 " "销售类型"
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注"

    bool Init_ForAdd(int AFriendID);
    bool Init_ForAdd_CopyFromQuotation(int AQuotationID);
    bool Init_ForAdd_CopyFromSales(int ASalesID);
    bool Init_ForModify(int ASalesID, int ADetailID);
    bool Sub_Save();
    bool DisplayFriendInfo_ByFriendID(int AFriendID);
    void UpdateControl_Profit();
    // "手动修改利润" with the profit the user typed.
    void SetProfit_Manual(double AProfit);

    TDataSet* FDataSetDetail() const;
    const TJxcSales& Order() const { return FOrder; }
    int ModifyingSalesID() const { return FModifyingSalesID; }
    bool Result_IsSaved() const { return FResult_IsSaved; }

protected:
    bool CheckAndSave() override;
    void FormActivate() override;
    bool FormKeyPress(QKeyEvent* AEvent) override;

private:
    void Build();
    void FillChoices();
    void ShowOrder();
    void ReadControls();
    void SumsChanged();
    bool AllowChangeFriend();
    void PickFriend(const QString& ATypedKey = QString());
    void NewFriend();
    void ModifyFriend();
    void ManualProfit();

    TJxcSales FOrder;
    int FModifyingSalesID = 0;
    bool FResult_IsSaved = false;
    std::unique_ptr<TDataSet> m_master;
    TDataSetModel* DataSourceMaster = nullptr;
    std::unique_ptr<TJxcDataSetChangeWatcher> m_observer;
    bool m_showing = false;
};

class TJxcDlgSales_UI {
public:
    TJxcDlgSales_UI() = delete;
    // The order's key when it was saved at least once (also after Cancel), else 0.
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    // 0 without showing when the quotation or order cannot be copied.
    static int Show_ForAdd_CopyFromQuotation(QWidget* AOwner, int AQuotationID);
    static int Show_ForAdd_CopyFromSales(QWidget* AOwner, int ASalesID);
    // True when saved at least once.
    static bool Show_ForModify(QObject* ASender, int ASalesID, int ADetailID);
    // The sales list's add, copy and change open this dialog.
    static void InstallListHooks();
};
