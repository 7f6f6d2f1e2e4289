#pragma once
// The loads the sales and the purchase order lists have in common, written
// once over the order's kind. Each list adds the loads of its own tracks;
// where the two lists really differ, the kind below says so.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>

class TAnyDB;

// What a load remembers as the list's filter, and the column it paints red.
enum class TSalesLoadFilter { None, All, Friend, SalesKind, SalesMan };

struct TJxcSalesLoad : TJxcListLoad {
    TSalesLoadFilter Filter = TSalesLoadFilter::None;
    int FilterFriendID = 0;
    QString FilterText;
    QString RedColumn;
};

struct TJxcSalesListKind {
    static constexpr const char* Table = "T_JXC_SALES";
    static constexpr const char* KeyField = "SalesID";
    // What a typed key is looked for in (the empty names are dropped).
    static constexpr const char* SearchFields
        = "FriendName,Address,ContactName,PhoneNumbers,GoodsText,TransactionMode,LogisticsName,"
          "RemarkForPrint,RemarkForSelf,,,,,,,,";
    // The sales list paints the filtered column red also for a customer's
    // period and for a transaction mode or logistics company.
    static constexpr bool RedOnEveryFilter = true;
    // The key of a display number ("XS-..."), a plain number, or 0.
    static int PickID(const QString& AKey);
};

struct TJxcPurchaseListKind {
    static constexpr const char* Table = "T_JXC_PURCHASE";
    static constexpr const char* KeyField = "PurchaseID";
    static constexpr const char* SearchFields
        = "FriendName,Address,ContactName,PhoneNumbers,GoodsText,TransactionMode,LogisticsName,"
          "RemarkForPrint,RemarkForSelf";
    static constexpr bool RedOnEveryFilter = false;
    static int PickID(const QString& AKey);
};

template <class TKind> class TJxcOrderListLoads {
public:
    TJxcOrderListLoads() = delete;
    static TJxcSalesLoad All();
    // The newest ARecentCount orders, in key order (all when there are not
    // more). ARecordCount: the number of orders.
    static TJxcSalesLoad RecentCount(int ARecentCount, int ARecordCount);
    static TJxcSalesLoad ByDateRange(TDateTime EE, TDateTime SS);
    static TJxcSalesLoad ByFriendID(int AFriendID);
    // Open ones leave out the orders that need no invoice.
    static TJxcSalesLoad ByInvoiceState(bool AIsAllInvoiced);
    static TJxcSalesLoad ByInvoiceState_IsNoInvoiceRequired();
    static TJxcSalesLoad ByTransactionMode(const QString& ATransactionMode);
    static TJxcSalesLoad ByLogisticsName(const QString& ALogisticsName);
    // A display number, a plain order number or any part of the searched
    // texts; an empty key loads all. ADB: for the column widths.
    static TJxcSalesLoad ByKey(const QString& AKey, TAnyDB* ADB = nullptr);

protected:
    static QString OrderBy();
    static QVariant DateParam(TDateTime AValue);
    static TJxcSalesLoad Base();
    // The condition, then the key order unless it ends with it.
    static TJxcSalesLoad Make(const QStringList& AWhere);
    // Done (all or more) or open (none, some or null) of one track, as
    // separate lines: the state, AExtra when given, the order.
    static TJxcSalesLoad ByState(const QString& AColumn, bool AAll, const QString& AExtra = QString());
    static TJxcSalesLoad ByFriendRange(int AFriendID, TDateTime SS, TDateTime EE);
    static TJxcSalesLoad ByColumn(const QString& AColumn, const QString& AValue);
};

extern template class TJxcOrderListLoads<TJxcSalesListKind>;
extern template class TJxcOrderListLoads<TJxcPurchaseListKind>;
