#pragma once
// The goods list every goods screen embeds: a list frame over t_Jxc_Goods
// with loading by group, key or stock limit, its own two-level order (the
// group tree's order, then the name order inside a group), and the row
// commands (add, copy, modify, delete, move to another group, stock
// operations, batch price revision, copying names). The history-price
// variant adds the last price of each goods for one customer or supplier.
//
// The windows these commands open (goods dialog, stock dialogs, goods
// import) belong to other screens: they are reached through
// TJxcGoodsGridHooks, installed by whoever builds them; unset, the command
// does nothing.

#include "ui/BaseFrameDataGrid.h"
#include "utils/text/BLL_Type.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
class TRecentGoodsPriceList;

enum TPrivate_SalesPriceOrCostPrice { pvSalesPrice, pvCostPrice };

// The windows of other screens the grid opens. Each gets the grid as owner.
struct TJxcGoodsGridHooks {
    // The goods dialog: the new key (0 on Cancel) for add and copy, true
    // after OK for modify.
    std::function<int(QWidget* AOwner, int AGroupID)> ShowForAdd;
    std::function<int(QWidget* AOwner, int AGoodsID)> ShowForCopy;
    std::function<bool(QWidget* AOwner, int AGoodsID)> ShowForModify;
    // Stock dialogs: true when something changed.
    std::function<bool(QWidget* AOwner, int AGoodsID)> CorrectStockQty;
    std::function<bool(QWidget* AOwner)> BatchStockIn;
    std::function<bool(QWidget* AOwner)> BatchStockOut;
    std::function<bool(QWidget* AOwner, int AGoodsID)> SinglePurchase;
    // The goods import from Excel: true after OK.
    std::function<bool(QWidget* AOwner)> ImportGoods;
    // The batch price-revision rate; unset, an input box asks and the rate
    // is checked as the goods dialog checks it.
    std::function<bool(QWidget* AOwner, double& ARate)> AskRevisePriceRate;
};
TJxcGoodsGridHooks& JxcGoodsGridHooks();

class TJxcFrameGoodsGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameGoodsGrid(QWidget* AParent = nullptr);
    ~TJxcFrameGoodsGrid() override;

    TFbQuery* QueryGoods() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    // Row menu, tool bars and tools menu.
    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr; // "增加商品"
    QAction* popCopy = nullptr; // "/复制商品"
    QAction* popModify = nullptr; // "/修改"
    QAction* popDelete = nullptr; // "/删除"
    QMenu* mnuCopyToClipboard = nullptr; // "/复制到剪贴板"
    QAction* popCopyGoodsName = nullptr; // "/商品名称"
    QAction* popCopyGoodsNameAndPrice = nullptr; // "/商品名称及价格"
    QAction* popMoveTo = nullptr; // "移动到"
    QAction* popSinglePurchase = nullptr; // "/单品采购入库"
    QAction* popCorrectStockQty = nullptr; // "/库存修正"
    QAction* popBatchStockIn = nullptr; // "批量入库"
    QAction* popBatchStockOut = nullptr; // "批量出库"
    QAction* popRefresh = nullptr; // "刷新"
    QToolButton* btnAdd = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnCorrectStockQty = nullptr;
    QToolButton* btnStockOut = nullptr;
    QToolButton* btnStockIn = nullptr;
    QFrame* pnlToolBar2 = nullptr; // hidden unless a host shows it
    QMenu* PopupMenuTools = nullptr;
    QAction* popRevisePrice_Sales = nullptr; // "批量调价(销售价)"
    QAction* popRevisePrice_Cost = nullptr; // "批量调价(成本价)"
    QAction* popImportGoods = nullptr; // "导入商品资料"

    // --- loading ---
    bool LoadRecords_All();
    bool LoadRecords_All_OrderByGoodsID();
    bool LoadRecords_ByGroupID(int AGroupID);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords_ForLowerLimit_All();
    bool LoadRecords_ForLowerLimit_IngoreZero();

    // --- order ---
    // Up to 500 rows by the group tree and name order, more by group key,
    // name and specs.
    void SortRecords();
    void SortRecords_ASC();
    void SortRecords_Smart(bool ACompareAll);

    int CurrentGoodsID() const;
    int CurrentGroupID() const;
    void HideColumns_Weight();
    // The remembered price of the friend, "记忆价" (hidden until a picker
    // serves a customer or a supplier).
    void ShowColumns_HistoryPrice();

    // --- commands ---
    int Sub_AddRecord_Auto();
    int Sub_AddRecord_Dup();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    [[nodiscard]] bool Sub_ChangeGroupID(int ANewGroupID);
    bool Sub_CorrectStockQty();
    [[nodiscard]] bool Sub_Batch_RevisePrice(TPrivate_SalesPriceOrCostPrice ASalesPriceOrCostPrice);
    void Sub_Reopen_SortRecord_LocateOld();
    void Sub_CopyGoodsName();
    void Sub_CopyGoodsNameAndPrice();
    [[nodiscard]] bool DB_ChangeGroupID_AfterDrag(int ANewGroupID) override;
    // The search bar's OK.
    void btnSearchOKClick();

    // Calculated fields run only while this is on (loading and sorting
    // switch it off).
    bool CalcEnabled() const { return m_calcOn; }

    // After a dialog added a goods: refresh, sort, go to it. A list not
    // loaded yet is left alone (it reads the new goods when it loads).
    void ShowNewGoods(int AGoodsID);

protected:
    // The base's calculated fields; the history-price grid adds its own.
    virtual void CalcFields(TDataSet& ADataSet);
    bool OpenSql(const QStringList& ALines, const QString& AParamName = QString(), int AParamValue = 0);
    // OpenSql, AAfterOpen, the list's order and its first row; the grid
    // hears of the new rows once, when they are in order.
    bool OpenSorted(const QStringList& ALines, const std::function<void()>& AAfterOpen = {});
    void SetCalc(bool AOn) { m_calcOn = AOn; }

private:
    void DefineFields();
    void BuildMenusAndToolBars();
    void RebuildMoveToMenu();
    void RefreshInPlace();
    bool AskRate(double& ARate);
    // The refusal of the first loaded goods ARate revises wrongly; empty when none.
    QString ProposedPriceRefusal(const QString& AFieldName, const QString& APriceName, double ARate) const;

    std::unique_ptr<TFbQuery> FQuery;
    bool m_calcOn = true;
};

// The goods grid with "记忆价": the last price of each goods for one
// customer (sales) or supplier (purchases).
class TJxcFrameGoodsGrid_WithHistoryPrice : public TJxcFrameGoodsGrid {
    Q_OBJECT
public:
    explicit TJxcFrameGoodsGrid_WithHistoryPrice(QWidget* AParent = nullptr);
    ~TJxcFrameGoodsGrid_WithHistoryPrice() override;

    int FriendID() const { return FFriendID; }
    void SetFriendID(int AFriendID);
    bool LoadRecords_ByFriendID_Customer(int AFriendID);
    bool LoadRecords_ByFriendID_Supplier(int AFriendID);

protected:
    void CalcFields(TDataSet& ADataSet) override;

private:
    std::unique_ptr<TRecentGoodsPriceList> FRecentPriceList;
    int FFriendID = 0;
};
