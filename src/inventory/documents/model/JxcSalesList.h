#pragma once
// The sales order list: every load it offers (each a TJxcListLoad over
// t_Jxc_Sales ordered by SalesID), the arguments of the combined search,
// and the guarded delete of one order.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>

class TAnyDB;

// The arguments last confirmed in the search dialog, for the whole process.
TSalesComboSelectArgs& LastSalesComboArgs();

// What a load remembers as the list's filter, and the column it paints red.
enum class TSalesLoadFilter { None, All, Friend, SalesKind, SalesMan };

struct TJxcSalesLoad : TJxcListLoad {
    TSalesLoadFilter Filter = TSalesLoadFilter::None;
    int FilterFriendID = 0;
    QString FilterText;
    QString RedColumn;
};

class TJxcSalesListLoads {
public:
    TJxcSalesListLoads() = delete;
    static TJxcSalesLoad All();
    // The newest ARecentCount orders, in key order (all when there are not
    // more). ARecordCount: the number of orders (TJxcSalesDB::GetRecordCount).
    static TJxcSalesLoad RecentCount(int ARecentCount, int ARecordCount);
    static TJxcSalesLoad ByDateRange(TDateTime EE, TDateTime SS);
    static TJxcSalesLoad ByFriendID(int AFriendID);
    static TJxcSalesLoad ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS);
    static TJxcSalesLoad ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected);
    static TJxcSalesLoad ByFriendID_StockOutState(int AFriendID, bool AIsAllOut);
    static TJxcSalesLoad ByCollectionState(bool AIsAllCollected);
    static TJxcSalesLoad ByStockOutState(bool AIsAllOut);
    static TJxcSalesLoad ByInvoiceState(bool AIsAllInvoiced);
    static TJxcSalesLoad ByInvoiceState_IsNoInvoiceRequired();
    static TJxcSalesLoad BySalesKind(const QString& ASalesKind);
    static TJxcSalesLoad BySalesMan(const QString& ASalesMan);
    static TJxcSalesLoad BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime EE, TDateTime SS);
    static TJxcSalesLoad ByTransactionMode(const QString& ATransactionMode);
    static TJxcSalesLoad ByLogisticsName(const QString& ALogisticsName);
    // A display number, a plain order number or any part of the searched
    // texts; an empty key loads all. ADB: for the column widths.
    static TJxcSalesLoad ByKey(const QString& AKey, TAnyDB* ADB = nullptr);
    // ANow: the day the named periods are counted from (0: today).
    static TJxcSalesLoad ByComboArgs(const TSalesComboSelectArgs& AArgs, TDateTime ANow = 0);
};

// Deleting one sales order.
class TJxcSalesDelete {
public:
    TJxcSalesDelete() = delete;
    // The lines "销售出库记录：%d条" ... of the order's stock-out, invoice and
    // money records; empty when it has none.
    static QString RelatedRecordsText(int ASalesID);
    // The refusal shown when RelatedRecordsText is not empty.
    static QString RefusalText(const QString& ASalesIDString, const QString& ARelatedRecords);
    // Its lines, the order and the log row "删除销售单" in one transaction;
    // refused (false, AError) when related records exist or the order is
    // gone. The text log after the commit when switched on.
    static bool Delete(int ASalesID, QString& AError);
};
