#pragma once
// The creation dates of all sales (purchase) orders, kept per process so
// that a list of stock-out, stock-in or invoice rows shows each row's
// order number without one query per row: one query loads every order on
// the first look-up, later look-ups above the largest ID held append the
// newer orders with one query, and a binary search finds the entry. The
// sales dialog writes a changed creation date in after its save.
//
// User-interface thread only.

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

class TDataSet;

enum class TOrderCache_WorkScene { wsSales, wsPurchase };

struct TCachingOrder {
    int OrderID = 0;
    TDateTime CreationDateTime = 0;
};

class TCachingOrderList {
public:
    void Init_As_Sales() { FWorkScene = TOrderCache_WorkScene::wsSales; }
    void Init_As_Purchase() { FWorkScene = TOrderCache_WorkScene::wsPurchase; }

    // Empties the list and loads every order of the kind, by ID.
    bool LoadRecords_All();
    // Appends the orders above the largest ID held.
    bool LoadRecords_Recent();
    int GetMaxOrderID() const { return FItems.isEmpty() ? 0 : FItems.last().OrderID; }
    // Null for an ID < 1, above the largest held, or absent.
    const TCachingOrder* Find_BinarySearch(int AOrderID) const;
    // An ID above the largest held loads the newer orders first; 0 when absent.
    TDateTime GetCreationDateTime_ByOrderID(int AOrderID);
    void UpdateCreationDateTime_ByOrderID(int AOrderID, TDateTime ACreationDateTime);

    int Count() const { return int(FItems.size()); }
    // The queries this list has run (a list showing many rows runs few).
    int QueryCount() const { return FQueryCount; }

private:
    bool Load(int AAboveID);
    TOrderCache_WorkScene FWorkScene = TOrderCache_WorkScene::wsSales;
    QList<TCachingOrder> FItems;
    int FQueryCount = 0;
};

class TJxcCachingSalesID {
public:
    TJxcCachingSalesID() = delete;
    // "Calc_SalesIDString" of the current row from its SalesID.
    static void Calc_SalesIDString(TDataSet& ADataSet);
    static QString MakeSalesIDString(int ASalesID);
    static void UpdateCreationDateTime_BySalesDataSet(const TDataSet& ASalesDataSet);
    // Nothing when no look-up made the list yet.
    static void UpdateCreationDateTime(int ASalesID, TDateTime ACreationDateTime);
    // The process's list (null before the first look-up); a test empties it.
    static TCachingOrderList* List();
    static void Reset();
};

class TJxcCachingPurchaseID {
public:
    TJxcCachingPurchaseID() = delete;
    static void Calc_PurchaseIDString(TDataSet& ADataSet);
    static QString MakePurchaseIDString(int APurchaseID);
    static void UpdateCreationDateTime(int APurchaseID, TDateTime ACreationDateTime);
    static TCachingOrderList* List();
    static void Reset();
};
