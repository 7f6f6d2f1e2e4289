#pragma once
// The sales list's two dialogs: the combined search ("销售单组合查询"), which
// remembers its arguments for the whole run of the program, and the sales
// order picker over the newest 2000 orders.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/BLL_Type.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TJxcFrameSalesGrid;

class TJxcDlgSalesComboSearchArgs : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSalesComboSearchArgs(QWidget* AOwner = nullptr);

    QComboBox* cboDate = nullptr;
    QComboBox* cboFriend = nullptr; // "客户名称"
    QComboBox* cboTransactionMode = nullptr;
    QComboBox* cboLogisticsName = nullptr;
    QComboBox* cboSalesKind = nullptr;
    QComboBox* cboSalesMan = nullptr;
    QCheckBox* chkCollection0 = nullptr; // "未收款"
    QCheckBox* chkCollection1 = nullptr; // "已收款"
    QCheckBox* chkStockOut0 = nullptr; // "未出库"
    QCheckBox* chkStockOut1 = nullptr; // "已出库"
    QCheckBox* chkInvoice0 = nullptr; // "未开票"
    QCheckBox* chkInvoice1 = nullptr; // "已开票"
    QCheckBox* chkInvoice3 = nullptr; // "金额为0无需开票"
    QCheckBox* chkInvoice4 = nullptr; // "客户不要发票"
    QPushButton* btnReset = nullptr; // "参数复位"

    void SetArgs(const TSalesComboSelectArgs& AArgs);
    TSalesComboSelectArgs Args() const;
    void Reset();
};

class TJxcDlgSalesComboSearchArgs_UI {
public:
    TJxcDlgSalesComboSearchArgs_UI() = delete;
    // Preset with the arguments last confirmed; on OK they are kept and
    // copied into AComboArgs.
    static bool Show(QWidget* AOwner, TSalesComboSelectArgs& AComboArgs);
};

class TJxcDlgSelectSales : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectSales(QWidget* AOwner = nullptr);
    TJxcFrameSalesGrid* frmSales = nullptr;
    static constexpr int RecentCount = 2000;
    void Init(int AOldSalesID);
};

class TJxcDlgSelectSales_UI {
public:
    TJxcDlgSelectSales_UI() = delete;
    // The chosen order's key, 0 on Cancel.
    static int Show(QWidget* AOwner, int AOldSalesID);
};
