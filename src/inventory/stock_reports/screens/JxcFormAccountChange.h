#pragma once
// The "收入支出" module window: a period chosen in the left tree, the
// income and expense summary of that period and the money records of it,
// one list per kind. Also shown as a sizable dialog by the income command.

#include "ui/BaseChildForm.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/Frame.h"

class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TFrameGeneralMenuTree;
class TJxcFrameAccountChangeGrid0;
class TJxcFrameAccountChangeGrid1_SalesCollection;
class TJxcFrameAccountChangeGrid2_PurchasePayment;
class TJxcFrameAccountChangeGrid3_OtherMoneyIn;
class TJxcFrameAccountChangeGrid4_OtherMoneyOut;

// The summary text of the last period chosen.
class TJxcFrameAccountChangeSummaryMemo : public TFrame {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeSummaryMemo(QWidget* AParent = nullptr);

    QFrame* pnlMainToolBar = nullptr; // hidden
    QTextEdit* RichEdit1 = nullptr;

    TDateTime PeriodStart() const { return FSS; }
    TDateTime PeriodEnd() const { return FEE; }
    void DoSummary_ByDateTime(TDateTime SS, TDateTime EE);
    // Again for the stored period.
    void RefreshSummary();

private:
    TDateTime FSS = 0;
    TDateTime FEE = 0;
};

class TJxcFormAccountChange : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormAccountChange(QWidget* AOwner = nullptr);
    ~TJxcFormAccountChange() override;

    TFrameGeneralMenuTree* frmTree = nullptr;
    TJxcFrameAccountChangeSummaryMemo* frmListView = nullptr;
    TJxcFrameAccountChangeGrid1_SalesCollection* frmGrid1 = nullptr;
    TJxcFrameAccountChangeGrid2_PurchasePayment* frmGrid2 = nullptr;
    TJxcFrameAccountChangeGrid3_OtherMoneyIn* frmGrid3 = nullptr;
    TJxcFrameAccountChangeGrid4_OtherMoneyOut* frmGrid4 = nullptr;

    QPushButton* btnRefreshGroup = nullptr; // "刷新分组"
    QFrame* pnlMainToolbar = nullptr;
    QToolButton* btnBaseRefresh1 = nullptr; // "刷新"
    QToolButton* btnAddSalesCollection = nullptr; // "销售收款"
    QToolButton* btnAddPurchasePayment = nullptr; // "采购付款"
    QToolButton* btnAddOtherIn = nullptr; // "其它收入"
    QToolButton* btnAddOtherOut = nullptr; // "其它支出"
    QToolButton* btnClose1 = nullptr; // "关闭返回"
    QFrame* pnlSummary = nullptr;
    QTabWidget* PageControlDetails2 = nullptr;
    QWidget* Sheet1 = nullptr;
    QWidget* Sheet2 = nullptr;
    QWidget* Sheet3 = nullptr;
    QWidget* Sheet4 = nullptr;

    QMenu* PopupMenu_LeftTree = nullptr;
    QAction* menuAll = nullptr; // "收入支出"
    QAction* menuDateTime_Today = nullptr;
    QAction* menuDateTime_Yesterday = nullptr;
    QAction* menuDateTime_10Days = nullptr;
    QAction* menuDateTime_30Days = nullptr; // hidden
    QAction* menuDateTime_ThisMonth = nullptr;
    QAction* menuDateTime_PreMonth = nullptr;
    QAction* menuDateTime_ThisYear = nullptr;
    QAction* menuDateTime_PreYear = nullptr;
    QAction* menuDateTime_OtherDays = nullptr;
    QAction* menuDateTime_AllDays = nullptr;
    QAction* ActionEvent_AfterDetailModify = nullptr;

    // The period of the item: summary and the four lists; nothing without one.
    void menuDateTime_TodayClick(QAction* AItem);
    void btnBaseRefresh1Click();
    void btnRefreshGroupClick();
    void btnAddSalesCollectionClick();
    void btnAddPurchasePaymentClick();
    void btnAddOtherInClick();
    void btnAddOtherOutClick();
    void btnClose1Click();

protected:
    // Embedded as a tab the window is never activated on its own: its first
    // showing counts as the first activation.
    void FormShow() override;
    void FormActivate() override;

private:
    QList<TJxcFrameAccountChangeGrid0*> Lists() const;
};

class TJxcFormAccountChange_UI {
public:
    TJxcFormAccountChange_UI() = delete;
    // A sizable dialog of 1300 x 700, shown modally.
    static void ShowAsResizable(QWidget* AOwner);
};
