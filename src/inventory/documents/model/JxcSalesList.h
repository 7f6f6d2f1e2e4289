#pragma once
// The sales order list: every load it offers (each a TJxcListLoad over
// t_Jxc_Sales ordered by SalesID), the arguments of the combined search,
// and the guarded delete of one order.

#include "inventory/documents/model/JxcOrderListLoads.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>

class TAnyDB;

// The arguments last confirmed in the search dialog, for the whole process.
TSalesComboSelectArgs& LastSalesComboArgs();

// The loads both order lists have (All, RecentCount with
// TJxcSalesDB::GetRecordCount, ByDateRange, ByFriendID, the invoice track,
// ByTransactionMode, ByLogisticsName, ByKey) come from TJxcOrderListLoads.
class TJxcSalesListLoads : public TJxcOrderListLoads<TJxcSalesListKind> {
public:
    TJxcSalesListLoads() = delete;
    static TJxcSalesLoad ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS);
    static TJxcSalesLoad ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected);
    static TJxcSalesLoad ByFriendID_StockOutState(int AFriendID, bool AIsAllOut);
    static TJxcSalesLoad ByCollectionState(bool AIsAllCollected);
    static TJxcSalesLoad ByStockOutState(bool AIsAllOut);
    static TJxcSalesLoad BySalesKind(const QString& ASalesKind);
    static TJxcSalesLoad BySalesMan(const QString& ASalesMan);
    static TJxcSalesLoad BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime EE, TDateTime SS);
    // ANow: the day the named periods are counted from (0: today).
    static TJxcSalesLoad ByComboArgs(const TSalesComboSelectArgs& AArgs, TDateTime ANow = 0);

private:
    static TJxcSalesLoad ByFilterText(
        const QString& AColumn, const QString& AValue, TSalesLoadFilter AFilter);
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
    [[nodiscard]] static bool Delete(int ASalesID, QString& AError);
};
