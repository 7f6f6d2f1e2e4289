#pragma once
// What the sales and the purchase order lists have in common: one row per
// order with footer sums and three state columns in blue, the right menu
// and tool bar (add, copy, change, delete, each track's single command and
// batch run, printing), the loads both offer and the delete in one
// transaction. Each list passes a TJxcOrderGridKind: what differs between
// the two stands there, in one place.

#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/documents/model/JxcOrderListLoads.h"
#include "ui/BaseFrameDataGrid.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcCalcFieldDef;

// A track's single state dialog (the new record's key) and batch run (run;
// its list starts on the order selected where it was asked for, when open).
using TJxcTrackSingle = std::function<int(QWidget* AOwner, int AOrderID)>;
using TJxcTrackBatch = std::function<bool(QWidget* AOwner, int ASelectedOrderID)>;

// The commands other screens install for an order list; unset, the
// command does nothing.
struct TJxcOrderGridHooks {
    // The order dialog: the saved key (0 when never saved) / saved.
    std::function<int(QWidget* AOwner, int AFriendID)> ShowForAdd;
    std::function<int(QWidget* AOwner, int AOrderID)> ShowForCopy;
    std::function<bool(QWidget* AOwner, int AOrderID)> ShowForModify;
    // The same positioned on one of its lines.
    std::function<bool(QWidget* AOwner, int AOrderID, int ADetailID)> ShowForModifyAtLine;
    // The order's print form.
    std::function<void(QWidget* AOwner, int AOrderID)> PrintOrder;
    // The waybill menu below a button: the order rows and, from a dialog, its lines.
    std::function<void(QWidget* AButton, TDataSet* AMaster, TDataSet* ADetail)> PrintExpress;
    // The order export of the order dialog (the order and lines as they are).
    std::function<void(QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail)> ExportOrder;
    // The invoice track, alike in both lists.
    TJxcTrackSingle InvoiceSingle;
    TJxcTrackBatch InvoiceBatch;
};

// The two lists' own hooks: their money and goods tracks' commands.
struct TJxcSalesGridHooks : TJxcOrderGridHooks {
    TJxcTrackSingle StockOutSingle;
    TJxcTrackSingle CollectSingle;
    TJxcTrackBatch StockOutBatch;
    TJxcTrackBatch CollectBatch;
};
TJxcSalesGridHooks& JxcSalesGridHooks();

struct TJxcPurchaseGridHooks : TJxcOrderGridHooks {
    // The quick purchase of one line's goods and supplier: the new order's key.
    std::function<int(QWidget* AOwner, int APurchaseDetailID)> ShowOneForLine;
    TJxcTrackSingle PaySingle;
    TJxcTrackSingle StockInSingle;
    TJxcTrackBatch PayBatch;
    TJxcTrackBatch StockInBatch;
};
TJxcPurchaseGridHooks& JxcPurchaseGridHooks();

// One of an order's three tracks on its list: in Tracks, the money track
// first, then the goods track, then the invoice track.
struct TJxcOrderGridTrack {
    const char* SingleName; // "popCollectSingle"
    const char* SingleCaption; // "单笔收款" (the menu item: "/单笔收款")
    const char* ButtonName; // "btnCollect"
    const char* ButtonCaption; // "收款"
    const char* PopupName; // "PopupMenuCollect"
    const char* BatchCaption; // "批量收款"
    TJxcTrackSingle& (*Single)();
    TJxcTrackBatch& (*Batch)();
    // Whether the owner window hears of a batch run.
    bool BatchTellsOwner;
    // The goods track asks before running again on an order already done:
    // its state field, the question ("%1": the order's number) and title.
    const char* DoneStateField;
    const char* DoneQuestion;
    const char* DoneTitle;
};

struct TJxcOrderGridKind {
    const char* ObjectName; // "JxcFrameSalesGrid"
    const char* QueryName; // "QuerySales"
    const char* Table; // "t_Jxc_Sales"
    const char* KeyField; // "SalesID"
    const char* OrderName; // "销售单": export, delete and copy texts
    const char* Verb; // "销售": "添加销售", "重复销售"
    const char* ColumnRules;
    const std::vector<TJxcCalcFieldDef>* CalcFields;
    // Purchases keep the check mark as a data field per row (not a
    // calculated one), so their batch dialogs can tick orders.
    bool CheckedAsData;
    const char* QtySums;
    const char* MoneySums;
    const char* StateColumns;
    // Money, goods, invoice (the right menu's order); ButtonOrder: the
    // tool bar's, into Tracks.
    std::array<TJxcOrderGridTrack, 3> Tracks;
    std::array<int, 3> ButtonOrder;
    void (*CalcRow)(TDataSet& ADataSet);
    // Columns the employee may not see (nullptr: none).
    void (*HideColumns)(TDBGridEh* AGrid);
    TJxcOrderGridHooks& (*Hooks)();
    int (*RecordCount)();
    QString (TBaseFrameDataGrid::*CurrentIDString)() const;
    QString (*RelatedRecordsText)(int AOrderID);
    QString (*RefusalText)(const QString& ANumber, const QString& ARelatedRecords);
    bool (*Delete)(int AOrderID, QString& AError);
};

// The two lists' kinds, side by side in one file.
class TJxcOrderGridKinds {
public:
    TJxcOrderGridKinds() = delete;
    static const TJxcOrderGridKind& Sales();
    static const TJxcOrderGridKind& Purchases();
};

class TJxcFrameOrderGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    ~TJxcFrameOrderGrid() override;

    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr; // "添加<order>"
    QAction* popCopy = nullptr; // "/复制<order>"
    QAction* popModify = nullptr; // "/修改"
    QAction* popDelete = nullptr; // "/删除"
    QAction* popInvoiceSingle = nullptr; // the invoice track's single command
    QAction* popRefresh = nullptr; // "刷新"
    QToolButton* btnAdd = nullptr; // "添加<verb>"
    QToolButton* btnCopy = nullptr; // "重复<verb>"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnInvoice = nullptr; // the invoice track's button
    QToolButton* btnPrintOrder = nullptr; // "打印<order>"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"

    // --- loading (each forgets the last filter; the last row is current) ---
    bool LoadRecords(const TJxcSalesLoad& ALoad);

    // --- commands ---
    int Sub_AddRecord_Auto();
    int Sub_AddRecord_Repeat();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    bool Sub_PrintOrder();
    void Set3StatesBlue();
    void btnSearchOKClick();
    virtual bool LoadRecords_All() = 0;
    virtual bool LoadRecords_ByKey(const QString& AKey) = 0;

protected:
    TJxcFrameOrderGrid(const TJxcOrderGridKind& AKind, QWidget* AParent);
    // A track's single command and tool button, by its place in Tracks
    // (0: money, 1: goods; the invoice track's are popInvoiceSingle and
    // btnInvoice).
    QAction* TrackItem(int ATrack) const { return FTrackItems[ATrack]; }
    QToolButton* TrackButton(int ATrack) const { return FTrackButtons[ATrack]; }

    const TJxcOrderGridKind& FKind;
    std::unique_ptr<TFbQuery> FQuery;

private:
    void BuildMenusAndToolBars();
    void BuildTrack(int ATrack);
    bool DefineFields();
    bool EnsureFields();
    bool IsEmptyWithHint();
    int CurrentID() const;
    QString CurrentNumber() const;
    void RunState(const TJxcTrackSingle& ASingle);

    std::array<QAction*, 3> FTrackItems {};
    std::array<QToolButton*, 3> FTrackButtons {};
};

// The loads both order lists offer, over the list's kind of loads.
template <class TListKind> class TJxcFrameOrderGridOf : public TJxcFrameOrderGrid {
    using TLoads = TJxcOrderListLoads<TListKind>;

public:
    bool LoadRecords_All() override { return LoadRecords(TLoads::All()); }
    bool LoadRecords_RecentCount(int ARecentCount)
    {
        return LoadRecords(TLoads::RecentCount(ARecentCount, FKind.RecordCount()));
    }
    bool LoadRecords_ByDateRange(TDateTime EE, TDateTime SS)
    {
        return LoadRecords(TLoads::ByDateRange(EE, SS));
    }
    bool LoadRecords_ByFriendID(int AFriendID) { return LoadRecords(TLoads::ByFriendID(AFriendID)); }
    bool LoadRecords_ByInvoiceState(bool AIsAllInvoiced)
    {
        return LoadRecords(TLoads::ByInvoiceState(AIsAllInvoiced));
    }
    bool LoadRecords_ByInvoiceState_IsNoInvoiceRequired()
    {
        return LoadRecords(TLoads::ByInvoiceState_IsNoInvoiceRequired());
    }
    bool LoadRecords_ByTransactionMode(const QString& AMode)
    {
        return LoadRecords(TLoads::ByTransactionMode(AMode));
    }
    bool LoadRecords_ByLogisticsName(const QString& AName)
    {
        return LoadRecords(TLoads::ByLogisticsName(AName));
    }
    bool LoadRecords_ByKey(const QString& AKey) override
    {
        return LoadSearchHits([this, &AKey] { return LoadRecords(TLoads::ByKey(AKey, &AnyDB())); });
    }

protected:
    using TJxcFrameOrderGrid::TJxcFrameOrderGrid;
};
