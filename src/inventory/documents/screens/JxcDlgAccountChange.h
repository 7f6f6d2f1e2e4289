#pragma once
// Money records: the dialog of other income and other expense, and the
// money-record lists (all kinds, or one kind each). Collections and
// payments are changed in their orders' dialogs, reached through
// TJxcAccountChangeHooks; unset, the command says it is not installed.
// No list deletes a money record.

#include "inventory/model/JxcAccountChange.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/text/DateTimeValue.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcListLoad;

struct TJxcAccountChangeHooks {
    // The batch collection and payment runs: confirmed.
    std::function<bool(QWidget* AOwner)> CollectBatch;
    std::function<bool(QWidget* AOwner)> PayBatch;
    // The single collection and payment dialogs on a stored row: saved.
    std::function<bool(QWidget* AOwner, int AChangeID)> ModifyCollection;
    std::function<bool(QWidget* AOwner, int AChangeID)> ModifyPayment;
    // The purchase order dialog: saved.
    std::function<bool(QWidget* AOwner, int APurchaseID)> ShowPurchase;
};
TJxcAccountChangeHooks& JxcAccountChangeHooks();

class TJxcDlgAccountChange : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgAccountChange(QWidget* AOwner = nullptr);

    QLabel* lblFriend = nullptr; // "客户名称" / "供应商名称"
    QComboBox* cboFriend = nullptr;
    QToolButton* btnSelectFriend = nullptr; // "选择客户" / "选择供应商"
    QLabel* lblReason = nullptr; // "收入事项" / "支出事项"
    QComboBox* cboReason = nullptr;
    QLabel* lblMoney = nullptr; // "收入金额" / "支出金额"
    QLineEdit* EditMoney = nullptr;
    QLabel* lblAccountName = nullptr; // "收入账户" / "支出账户"
    QComboBox* cboAccountName = nullptr;
    QLabel* lblBusinessDateTime = nullptr; // "收款日期" / "支出日期"
    QDateEdit* DBDateTimePicker1 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr; // "备注", at most 200 characters
    QLineEdit* DBEdit1 = nullptr; // the creation moment, shown only

    bool Init_ForAdd(int AAccountChangeAction, int AFriendID);
    bool Init_ForModify(int AChangeID);
    const TJxcAccountChange& Row() const { return FRow; }
    void FillFriendComboBox();

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void SetupKind(int AAction);
    void SelectFriend(int AFriendID);
    int SelectedFriendID() const;
    void PickFriend();
    void ShowRow();

    int FModifyingChangeID = 0;
    int FAccountChangeAction = 0;
    TJxcAccountChange FRow;
};

class TJxcDlgAccountChange_UI {
public:
    TJxcDlgAccountChange_UI() = delete;
    // The new ChangeID after OK, else 0.
    static int Show_AddIn(QWidget* AOwner);
    static int Show_AddOut(QWidget* AOwner);
    // 0 without showing for a friend of the other kind.
    static int Show_AddIn_ByFriend(QWidget* AOwner, int AFriendID);
    static int Show_AddOut_ByFriend(QWidget* AOwner, int AFriendID);
    // False without showing when no other income or expense has the key.
    static bool Show_Modify(QWidget* AOwner, int AChangeID);
};

// All kinds (FMode -99); the subclasses list one kind each.
class TJxcFrameAccountChangeGrid0 : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeGrid0(QWidget* AParent = nullptr);
    ~TJxcFrameAccountChangeGrid0() override;

    TFbQuery* QueryAccountChange() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QToolButton* btnAddSalesIn = nullptr; // "销售收款"
    QToolButton* btnAddPurchaseOut = nullptr; // "采购付款"
    QToolButton* btnAddOtherIn = nullptr; // "其它收入"
    QToolButton* btnAddOtherOut = nullptr; // "其它支出"
    QToolButton* btnModify = nullptr; // "修改"
    QMenu* PopupMenuRight = nullptr;

    int Mode() const { return FMode; }
    bool LoadRecords_All();
    bool LoadRecords_ByAccountName(const QString& AAccountName);
    bool LoadRecords_ByDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByReason(const QString& AReason);
    bool LoadRecords_BySalesID(int ASalesID);
    bool LoadRecords_ByPurchaseID(int APurchaseID);
    // No key search on money records: the list stays as it is.
    bool LoadRecords_ByKey(const QString&) { return true; }
    bool LoadRecords(const TJxcListLoad& ALoad);

    bool Sub_AddRecord_SalesIn();
    bool Sub_AddRecord_PurchaseOut();
    int Sub_AddRecord_OtherIn();
    int Sub_AddRecord_OtherOut();
    bool Sub_ModifyRecord();
    // Money records are never deleted from a list.
    bool Sub_DeleteRecord() { return false; }
    int CurrentChangeID() const;

protected:
    TJxcFrameAccountChangeGrid0(QWidget* AParent, int AMode);
    // The kind's right menu; none for the all-kinds list.
    virtual void BuildRightMenu() { }
    // An item that runs only when there are rows.
    QAction* MenuItem(const char* AName, const QString& ACaption, const std::function<void()>& AAction);
    bool IsEmpty() const;
    // A view item: its caption names the current row's value in place of "%1".
    struct TView {
        const char* Name;
        QString Pattern;
        std::function<QString()> Value;
        std::function<void()> Open;
    };
    // The row's order, opened in its dialog (no Name: none).
    struct TOrderItem {
        const char* Name = nullptr;
        std::function<QString()> Caption;
        std::function<void()> Open;
    };
    // Modify, the order, the view items, "all" and refresh.
    void BuildKindMenu(const QString& AModify, const TOrderItem& AOrder, const QList<TView>& AViews,
        const QString& AAll, const std::function<void()>& AShowAll);
    // The menu of the other-income or other-expense list.
    void BuildOtherMoneyMenu();

    int FMode = -99;
    std::unique_ptr<TFbQuery> FQuery;

private:
    void Build();
    void CalcFields(TDataSet& ADataSet);
    // A new row listed and made current.
    int ShowNew(int AChangeID);
    struct TViewItem {
        QAction* Action;
        QString Pattern;
        std::function<QString()> Value;
    };
    QList<TViewItem> FViews;
};

class TJxcFrameAccountChangeGrid1_SalesCollection : public TJxcFrameAccountChangeGrid0 {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeGrid1_SalesCollection(QWidget* AParent = nullptr);

protected:
    void BuildRightMenu() override;
};

class TJxcFrameAccountChangeGrid2_PurchasePayment : public TJxcFrameAccountChangeGrid0 {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeGrid2_PurchasePayment(QWidget* AParent = nullptr);

protected:
    void BuildRightMenu() override;
};

class TJxcFrameAccountChangeGrid3_OtherMoneyIn : public TJxcFrameAccountChangeGrid0 {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeGrid3_OtherMoneyIn(QWidget* AParent = nullptr);

protected:
    void BuildRightMenu() override;
};

class TJxcFrameAccountChangeGrid4_OtherMoneyOut : public TJxcFrameAccountChangeGrid0 {
    Q_OBJECT
public:
    explicit TJxcFrameAccountChangeGrid4_OtherMoneyOut(QWidget* AParent = nullptr);

protected:
    void BuildRightMenu() override;
};
