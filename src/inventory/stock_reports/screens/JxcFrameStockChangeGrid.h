#pragma once
// The stock ledger rows of one goods or one production order; "查看" (or a
// double-click) opens a row in its stock dialog.

#include "ui/BaseFrameDataGrid.h"

#include <memory>

class QAction;
class QMenu;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcListLoad;

class TJxcFrameStockChangeGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameStockChangeGrid(QWidget* AParent = nullptr);
    ~TJxcFrameStockChangeGrid() override;

    TFbQuery* QueryMain() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QAction* menuOpen = nullptr;
    QAction* menuRefresh = nullptr;

    // The newest row becomes current.
    bool LoadRecords_ByGoodsID(int AGoodsID);
    bool LoadRecords_MaterialStockOut_ByProductionID(int AProductionID);
    bool LoadRecords_ProductStockIn_ByProductionID(int AProductionID);
    // The current row in its dialog; the list reopens on it after a change.
    void Sub_OpenRecord();

private:
    bool LoadRecords(const TJxcListLoad& ALoad);
    bool EnsureFields();
    std::unique_ptr<TFbQuery> FQuery;
};
