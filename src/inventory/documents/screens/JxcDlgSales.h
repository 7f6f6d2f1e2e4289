#pragma once
// The sales order dialog: the customer snapshot and order header above,
// the goods-line editor below, totals, profit, logistics, the three states
// and the remarks in pages at the bottom. Saving stores the order, its
// lines, its recomputed states, a changed customer on its money, stock-out
// and invoice rows and the log row in one transaction (TJxcSalesEdit), then
// reloads the order so it can be saved again.

#include "inventory/documents/screens/JxcDlgOrder.h"
#include "inventory/model/JxcSales.h"

class TDataSetModel;
class TJxcFrameDetailEditorForSales;

class TJxcDlgSales : public TJxcDlgOrder {
    Q_OBJECT
public:
    explicit TJxcDlgSales(QWidget* AOwner = nullptr);
    explicit TJxcDlgSales(TBySender ASender);
    ~TJxcDlgSales() override;

    // The header and tool bar ("销售客户", "选择客户", "保存销售单", ...)
    // come from TJxcDlgOrder.
    QLineEdit* EditSalesIDString = nullptr; // "销售单号"
    TJxcFrameDetailEditorForSales* frmDetail = nullptr;
    // Pages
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
    QComboBox* cboSalesKind = nullptr; // " 其它 " "销售类型"

    bool Init_ForAdd(int AFriendID);
    bool Init_ForAdd_CopyFromQuotation(int AQuotationID);
    bool Init_ForAdd_CopyFromSales(int ASalesID);
    bool Init_ForModify(int ASalesID, int ADetailID) override;
    bool DisplayFriendInfo_ByFriendID(int AFriendID);
    void UpdateControl_Profit();
    // "手动修改利润" with the profit the user typed.
    void SetProfit_Manual(double AProfit);

    TDataSet* FDataSetDetail() const;
    const TJxcSales& Order() const { return FOrder; }
    int ModifyingSalesID() const { return FModifyingSalesID; }
    int ModifyingOrderID() const override { return FModifyingSalesID; }

protected:
    void ShowOrder() override;
    bool FormKeyPress(QKeyEvent* AEvent) override;
    void ReadControls() override;
    void SumsChanged() override;
    [[nodiscard]] bool SaveOrder(QString& AError) override;
    const TKestBaseEntityInfo& Document() const override;

private:
    void Build();
    void FillChoices();
    bool AllowChangeFriend();
    void PickFriend(const QString& ATypedKey = QString());
    void NewFriend();
    void ModifyFriend();
    void ManualProfit();

    TJxcSales FOrder;
    int FModifyingSalesID = 0;
    // The employee may see costs and profit (read once at creation).
    bool FShowCost = true;
    TDataSetModel* DataSourceMaster = nullptr;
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
