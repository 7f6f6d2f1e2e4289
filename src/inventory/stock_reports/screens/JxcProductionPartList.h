#pragma once
// The material list of one or several production orders against stock
// ("物料清单"), with its export; and the picker that ticks several
// preparing orders for a combined list.

#include "inventory/stock_reports/model/JxcProductionParts.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSetTranslator;
class TJxcFrameProductionGrid;

class TJxcFormPartList : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TJxcFormPartList(QWidget* AOwner = nullptr);
    ~TJxcFormPartList() override;

    QToolButton* btnExport = nullptr; // "导出Excel"
    QToolButton* btnMoveUp = nullptr;
    QToolButton* btnMoveDown = nullptr;
    TDBGridEh* Grid1 = nullptr;
    TDataSet* MemTable() const { return FTable.get(); }
    const TPartList& Parts() const { return FParts; }

    // The caption and the rows of the orders, in the order given.
    void Init(const QList<int>& AProductionIDs);
    void Sub_Export();
    // Exchanges RowNo of the current row with its neighbour's.
    void Sub_Move(bool AUp);

private:
    std::unique_ptr<TDataSet> FTable;
    TDataSetTranslator* FTranslator = nullptr;
    TPartList FParts;
};

class TJxcFormPartList_UI {
public:
    TJxcFormPartList_UI() = delete;
    // False without a window for no orders.
    static bool Show(QWidget* AOwner, const QList<int>& AProductionIDs);
    static bool Show_ByProductionID(QWidget* AOwner, int AProductionID);
};

class TJxcDlgSelectProductions : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectProductions(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectProductions() override;

    TJxcFrameProductionGrid* frmGrid = nullptr;
    QToolButton* btnCheckAll = nullptr; // "全部打勾"
    QToolButton* btnCheckClear = nullptr; // "全部取消"
    QLineEdit* edtQty = nullptr; // "生产数量"
    QLabel* lblCount = nullptr; // "(共%d个生产任务)"

    bool Init_ByState(int AState);
    void TicksChanged();

protected:
    bool CheckAndSave() override;
};

class TJxcDlgSelectProductions_UI {
public:
    TJxcDlgSelectProductions_UI() = delete;
    // Appends the ticked orders in list order; false without a list.
    static bool Show_ByState(QWidget* AOwner, int AState, QList<int>* AIntList);
    static bool Show_ByState_Preparing(QWidget* AOwner, QList<int>* AIntList)
    {
        return Show_ByState(AOwner, 0, AIntList);
    }
    static bool Show_ByState_Producing(QWidget* AOwner, QList<int>* AIntList)
    {
        return Show_ByState(AOwner, 1, AIntList);
    }
    static bool Show_ByState_Finish(QWidget* AOwner, QList<int>* AIntList)
    {
        return Show_ByState(AOwner, 2, AIntList);
    }
};
