#pragma once
// The production order dialog ("生产单"): the product and quantity above,
// the material lines in the middle, the cost estimate and the remark
// below. OK stores order and lines in one transaction (TJxcProductionEdit);
// a producing order with material added since it began then issues that
// material at once. A finished order is shown but not changed.

#include "inventory/model/JxcProduction.h"
#include "ui/BaseDlgOKCancel.h"
#include "utils/widgets/Frame.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSetModel;
class TDataSetTranslator;
class TFrameEditGrid_ForJxcGoods;
class TJxcDlgSelectGoodsSingle;
class TJxcProductionLines;

class TJxcFrameProductionDetailEditor : public TFrame {
    Q_OBJECT
public:
    explicit TJxcFrameProductionDetailEditor(QWidget* AParent = nullptr);
    ~TJxcFrameProductionDetailEditor() override;

    TDataSet* FDataSetDetail = nullptr; // owned
    TDataSetModel* DataSourceDetail = nullptr;
    TDataSetTranslator* TranslatorDetail = nullptr;
    TFrameEditGrid_ForJxcGoods* frmEditGrid = nullptr;
    TDBGridEh* Grid1 = nullptr;
    QLabel* lblTitle = nullptr; // "物料清单"
    QToolButton* btnSelectGoods = nullptr; // "+ 选择"
    QToolButton* btnNewGoods = nullptr; // "+ 新建"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnMoveUp = nullptr;
    QToolButton* btnMoveDown = nullptr;
    QToolButton* btnMore = nullptr;
    QMenu* PopupMenu_EditGrid_Right = nullptr;

    TJxcProductionLines& Lines() { return *m_lines; }
    const TJxcProductionLines& Lines() const { return *m_lines; }

    // The dialog says what the lines may do and how many products they make.
    std::function<bool()> IsFinished;
    // The product count typed; none while it does not read.
    std::function<std::optional<int>()> ProductionQty;
    std::function<int()> ProductionID;
    std::function<void()> OnSumsChanged;
    // Finished orders: the lines are shown, not edited.
    void SetReadOnly(bool AReadOnly);

    void Sub_SelectGoods();
    void Sub_NewGoods();
    void Sub_ModifyGoods();
    void Sub_DeleteRecord();
    bool AddGoods(int AGoodsID);

private:
    bool RefuseWhenFinished();
    std::unique_ptr<TJxcProductionLines> m_lines;
    QPointer<TJxcDlgSelectGoodsSingle> FPicker;
};

class TJxcDlgProduction : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgProduction(QWidget* AOwner = nullptr);
    ~TJxcDlgProduction() override;

    QLineEdit* edtIDString = nullptr; // "生产单号"
    QLineEdit* edtGoodsName = nullptr; // "产品名称"
    QToolButton* btnSelectProduct = nullptr; // "选择产品"
    QComboBox* cboGoodsUnit = nullptr; // "单位"
    QLineEdit* edtProductionQty = nullptr; // "生产数量"
    QToolButton* btnQtyHelp = nullptr; // "?"
    QComboBox* cboForeignOrderNo = nullptr; // "外来订单编号"
    QLabel* lblState = nullptr;
    QLineEdit* edtState = nullptr; // "生产状态"
    TJxcFrameProductionDetailEditor* frmDetail = nullptr;
    QTabWidget* PageControlSummary = nullptr;
    QLineEdit* edtTotalMaterialMoney = nullptr; // "物料成本"
    QLineEdit* edtOtherCost = nullptr; // "其它成本"
    QLineEdit* edtTotalCost = nullptr; // "合计成本"
    QLineEdit* edtRequiredMaterialMoney = nullptr; // "物料平均成本"
    QLineEdit* edtAvgOtherCost = nullptr; // "其它平均成本"
    QLineEdit* edtAvgCost = nullptr; // "产品平均成本"
    QLineEdit* edtRequiredMaterialQty = nullptr; // "物料平均数量"
    QLineEdit* edtTotalMaterialQty = nullptr; // "物料总数量"
    QPlainTextEdit* MemoRemark = nullptr;

    bool Init_ForAdd();
    bool Init_ForDuplicate(int AOldProductionID);
    bool Init_ForModify(int AProductionID, int ADetailID);

    int ModifyingID() const { return FModifyingID; }
    bool Result_IsSaved() const { return FSaved; }
    const TJxcProduction& Production() const { return FOrder; }
    // Saves as OK does, without closing; false after the message.
    [[nodiscard]] bool Sub_Save();

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void Build();
    void ShowOrder();
    void ReadOrder();
    void ShowSums();
    void SelectProduct();
    void QtyEdited();
    bool IsFinished() const { return FOrder.ProductionStateT() == psFinish; }

    TJxcProduction FOrder;
    int FModifyingID = 0;
    bool FSaved = false;
    bool FShowing = false;
};

class TJxcDlgProduction_UI {
public:
    TJxcDlgProduction_UI() = delete;
    // The new order's key when saved, else 0.
    static int Show_ForAdd(QWidget* AOwner);
    // The copy's key when saved; 0 without a dialog when the order is gone.
    static int Show_ForDuplicate(QWidget* AOwner, int AOldProductionID);
    // True when saved; ADetailID above 0 starts on that line.
    static bool Show_ForModify(QWidget* AOwner, int AProductionID, int ADetailID);
};
