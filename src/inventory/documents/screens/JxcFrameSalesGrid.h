#pragma once
// The sales order list: one row per order with its customer, goods
// summary, totals, profit, logistics, the three states and remarks. It
// loads by many filters (the loads are built by TJxcSalesListLoads), and
// adds, copies, changes and deletes orders; the delete is one transaction.
//
// The state dialogs, printing and the waybill menu belong to other
// screens: they are reached through TJxcSalesGridHooks, installed by
// whoever builds them; unset, the command does nothing.

#include "inventory/documents/model/JxcSalesList.h"
#include "inventory/documents/screens/JxcFrameOrderGrid.h"

class TJxcFrameSalesGrid : public TJxcFrameOrderGridOf<TJxcSalesListKind> {
    Q_OBJECT
public:
    explicit TJxcFrameSalesGrid(QWidget* AParent = nullptr);

    TFbQuery* QuerySales() const { return FQuery.get(); }
    QAction* popCollectSingle = nullptr; // "/单笔收款"
    QAction* popStockOutSingle = nullptr; // "/单笔出库"
    QToolButton* btnStockOut = nullptr; // "出库"
    QToolButton* btnCollect = nullptr; // "收款"

    // The shared loads come from TJxcFrameOrderGridOf; these are the
    // sales list's own.
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS);
    bool LoadRecords_ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected);
    bool LoadRecords_ByFriendID_StockOutState(int AFriendID, bool AIsAllOut);
    bool LoadRecords_ByCollectionState(bool AIsAllCollected);
    bool LoadRecords_ByStockOutState(bool AIsAllOut);
    bool LoadRecords_BySalesKind(const QString& ASalesKind);
    bool LoadRecords_BySalesMan(const QString& ASalesMan);
    bool LoadRecords_BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime EE, TDateTime SS);
    bool LoadRecords_ByComboArgs(const TSalesComboSelectArgs& AArgs);
};
