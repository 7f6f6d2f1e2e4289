#pragma once
// The production order list and the material lines of one order. The
// order list adds, copies, changes and deletes orders, begins and finishes
// production, makes material lists and opens the related records; the
// line list only reorders its lines and opens their goods.

#include "inventory/documents/model/JxcListLoad.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/text/DateTimeValue.h"

#include <QSet>

#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

class TJxcFrameProductionGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameProductionGrid(QWidget* AParent = nullptr);
    ~TJxcFrameProductionGrid() override;

    TFbQuery* QueryMain() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QMenu* PopupMenuPartList = nullptr;
    QMenu* PopupMenuBegin = nullptr;
    QMenu* PopupMenuFinish = nullptr;
    QAction* popAdd = nullptr;
    QAction* popDuplicate = nullptr;
    QAction* popModify = nullptr;
    QAction* popDelete = nullptr;
    QAction* popGoodsInfo = nullptr;
    QAction* popMaterialOut = nullptr;
    QAction* popProductIn = nullptr;
    QAction* popOrderRecords = nullptr;
    QAction* popGoodsProduction = nullptr;
    QAction* popGoodsRecords = nullptr;
    QAction* popRefresh = nullptr;
    QAction* popPartList = nullptr;
    QAction* popPartListMerged = nullptr;
    QAction* popBegin = nullptr;
    QAction* popFinish = nullptr;
    QToolButton* btnAdd = nullptr; // "添加生产单"
    QToolButton* btnDuplicate = nullptr; // "重复生产"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnPartList = nullptr; // "生成物料清单"
    QToolButton* btnBegin = nullptr; // "开始生产"
    QToolButton* btnFinish = nullptr; // "完成生产"

    // Each load replaces the list, the newest order current.
    bool LoadRecords_All();
    bool LoadRecords_ByDateRange(TDateTime SS, TDateTime EE);
    // The range the menu item stands for; nothing when none was given.
    bool LoadRecords_ByDateRange(QObject* AMenuItemSender);
    bool LoadRecords_ByGoodsID(int AGoodsID);
    bool LoadRecords_ByProductState(int AState);
    bool LoadRecords_ByKey(const QString& AKey);
    int CurrentID() const;

    // --- commands ---
    int Sub_AddRecord();
    int Sub_DuplicateRecord();
    bool Sub_ModifyRecord();
    [[nodiscard]] bool Sub_DeleteRecord();
    bool Sub_BeginProduction();
    bool Sub_FinishProduction();
    void Sub_PartList();
    void Sub_PartListMerged();
    void Sub_GoodsInfo();

    // The batch picker's look: no tools, menu or double-click, the tick
    // column shown; the list keeps each tick with its row.
    void Init_AsPicker();
    // The ticked orders in list order.
    QList<int> CheckedIDs() const;

private:
    bool LoadRecords(const TJxcListLoad& ALoad);
    // The checks, the question and the begin (finish) transaction.
    bool RunProductionStep(bool ABegin);
    bool IsEmptyWithHint();
    void Reopen(int AID);
    std::unique_ptr<TFbQuery> FQuery;
};

class TJxcFrameProductionDetailGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameProductionDetailGrid(QWidget* AParent = nullptr);
    ~TJxcFrameProductionDetailGrid() override;

    TFbQuery* QueryMain() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QToolButton* btnMoveUp = nullptr;
    QToolButton* btnMoveDown = nullptr;

    // "order by RowNo,DetailID", the last line current.
    bool LoadRecords_ByProductionID(int AProductionID);
    // Exchanges the current line with its neighbour and stores RowNo 1..n.
    [[nodiscard]] bool Sub_MoveRecord(bool AUp);
    void Sub_OpenOrder();

private:
    std::unique_ptr<TFbQuery> FQuery;
    int FProductionID = 0;
};
