#pragma once
// New keys of the inventory tables. A new key is 1 + the largest value of
// the key in every table that can hold it (child tables too, so a key whose
// master row was deleted while child rows survived is never given out
// again), at least 1. No generator exists.
//
// Several workstations may share one database: callers that insert should
// let TAnyDBKeys::DoInsert_ReturnNewNextID compute the key inside the
// write's transaction (it retries when another workstation took the key)
// with the table and the "other tables" of the key below. A key query that
// fails is an error (key 0, the reason in AnyDB().LastExceptionMessage),
// never key 1.

#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

class QWidget;
class TAnyDB;
class TStrings;
struct TJxcStockDetailLine;
class TJxcProduction;
class TJxcProductionDetail;

// Where each key is looked for: the table that owns it and the other
// tables ("Table" or "Table.Field", blanks between), ready for
// TAnyDBKeys::GetNextKeyID_WithOtherTables and DoInsert_ReturnNewNextID.
struct TJxcKeySource {
    const char* Table;
    const char* KeyField;
    const char* OtherTables;
};

class TJxcKeySources {
public:
    TJxcKeySources() = delete;
    static const TJxcKeySource SalesID;
    static const TJxcKeySource PurchaseID;
    static const TJxcKeySource SalesDetailID;
    static const TJxcKeySource PurchaseDetailID;
    static const TJxcKeySource OutID;
    static const TJxcKeySource GoodsID;
    static const TJxcKeySource SalesInvoiceID;
    static const TJxcKeySource PurchaseInvoiceID;
    static const TJxcKeySource StockChangeID;

    // The next key of a source on the program's database (or ADB): 0 when
    // a query failed.
    static int GetNextID(const TJxcKeySource& ASource);
    static int GetNextID(TAnyDB& ADB, const TJxcKeySource& ASource);
};

class TJxcSalesDB {
public:
    TJxcSalesDB() = delete;
    static int GetNextSalesID() { return TJxcKeySources::GetNextID(TJxcKeySources::SalesID); }
    static int GetNextDetailID() { return TJxcKeySources::GetNextID(TJxcKeySources::SalesDetailID); }
    // The order's number, dated by its CreationDateTime read from the
    // database (date 0 when the order is gone).
    static QString GetSalesIDString(int ASalesID);

    // The rest works on the order table (JxcSales.cpp). Column updates
    // write absolute values and give the database's result.
    static TDateTime GetCreationDateTime(int ASalesID);
    static int GetFriendID_BySalesID(int ASalesID);
    // The name of the order's customer in the friend cache (not the snapshot).
    static QString GetFriendName_BySalesID(int ASalesID);
    [[nodiscard]] static bool Update_CollectionMoney(int ASalesID, double ATotalMoney);
    [[nodiscard]] static bool Update_StockOutQty(int ASalesID, double ANewStockOutQty);
    [[nodiscard]] static bool Update_InvoiceMoney(int ASalesID, double ATotalMoney);
    [[nodiscard]] static bool Update_CollectionState(
        int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    [[nodiscard]] static bool Update_StockOutState(
        int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    [[nodiscard]] static bool Update_InvoiceState(
        int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    static int GetRecordCount();
    // Distinct values, empty lines removed; salesmen and kinds sorted.
    static void GetTransactionModes(TStrings& AStrings);
    static void GetSalesMans(TStrings& AStrings);
    static void GetSalesKinds(TStrings& AStrings);
    static void GetLogisticsNames_All(TStrings& AStrings);
    static void GetTransactionModes_FrequentlyUsed(TStrings& AStrings, int AResultCount);
    static void GetLogisticsNames_FrequentlyUsed(TStrings& AStrings, int AResultCount);
    static void GetRemarkForPrint_FrequentlyUsed(TStrings& AStrings, int AResultCount);
    // More than 50 carrier names: those that look like typed waybill
    // numbers (empty, one character, a number, over 8 characters) go.
    static void GetLogisticsNames_ExcludeExpressNo(TStrings& AStrings);
    // Customers of the orders of the last 30 days, newest first, no
    // repeats, no 0, at most ARecentCount.
    static QList<int> GetRecentSalesFriendIDs(int ARecentCount);
    // Asks ("更换客户") before the customer of an order with collections or
    // invoices is replaced; true for Yes or when there is nothing to ask.
    static bool CheckAllowChangeFriend(int ASalesID, QWidget* AHandle);
};

class TJxcPurchaseDB {
public:
    TJxcPurchaseDB() = delete;
    static int GetNextPurchaseID() { return TJxcKeySources::GetNextID(TJxcKeySources::PurchaseID); }
    static int GetNextDetailID() { return TJxcKeySources::GetNextID(TJxcKeySources::PurchaseDetailID); }
    static QString GetPurchaseIDString(int APurchaseID);

    // The rest works on the order table (JxcPurchase.cpp).
    static TDateTime GetCreationDateTime(int APurchaseID);
    static QString GetFriendName_ByPurchaseID(int APurchaseID);
    [[nodiscard]] static bool Update_StockInQty(int APurchaseID, double AStockInQty);
    [[nodiscard]] static bool Update_InvoiceMoney(int APurchaseID, double ANewInvoicedMoney);
    // State and date together; nothing written and false for a key <= 0.
    [[nodiscard]] static bool Update_PaymentState(
        int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    [[nodiscard]] static bool Update_StockInState(
        int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    [[nodiscard]] static bool Update_InvoiceState(
        int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime);
    static int GetRecordCount();
    // Distinct values, empty lines removed, not sorted.
    static void GetTransactionModes(TStrings& AStrings);
    static void GetLogisticsNames(TStrings& AStrings);
    static QList<int> GetRecentPurchaseFriendIDs(int ARecentCount);
    // Asks ("更换供应商") before the supplier of an order with payments is
    // replaced; true for Yes or when there is nothing to ask.
    static bool CheckAllowChangeFriend(int APurchaseID, QWidget* AHandle);
};

class TJxcStockOutDB {
public:
    TJxcStockOutDB() = delete;
    static int GetNextOutID() { return TJxcKeySources::GetNextID(TJxcKeySources::OutID); }
    // Dated by BusinessDateTime when above 0, else CreationDateTime.
    static QString GetStockOutIDString_ByOutID(int AOutID);
    // JxcStock.cpp: the shipments of one order.
    static int GetNextOutTimes_BySalesID(int ASalesID);
    static int GetNextOutTimes_BySalesID(TAnyDB& ADB, int ASalesID);
    static TDateTime GetBusinessDateTime_ByOutID(int AOutID);
    static int GetSalesID_ByStockOutID(int AOutID);
    [[nodiscard]] static bool UpdateFriendID_BySalesID(
        int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID);
};

class TJxcGoodsDB {
public:
    TJxcGoodsDB() = delete;
    static int GetNextGoodsID() { return TJxcKeySources::GetNextID(TJxcKeySources::GoodsID); }
    // The absolute stock balance of one goods (the caller reloaded the
    // goods and computed it; never an increment).
    [[nodiscard]] static bool Update_StockQty(int AGoodsID, double ANewQty);
    [[nodiscard]] static bool DB_Update_Balance(int AGoodsID, double ANewQty)
    {
        return Update_StockQty(AGoodsID, ANewQty);
    }
};

class TJxcSalesInvoiceDB {
public:
    TJxcSalesInvoiceDB() = delete;
    static int GetNextInvoiceID() { return TJxcKeySources::GetNextID(TJxcKeySources::SalesInvoiceID); }
    // (JxcSales.cpp) FriendID and FriendRef of every invoice of the order;
    // false for a key <= 0.
    [[nodiscard]] static bool DB_UpdateFriendID_BySalesID(
        int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID);
    // The invoiced money of an order summed exactly; AOk false on failure.
    static double GetInvoiceMoney_BySalesID(int ASalesID, bool& AOk);
    // Latest BusinessDateTime of its invoices, else latest CreationDateTime.
    static TDateTime GetMaxBusinessDateTime_BySalesID(int ASalesID);
    static int GetRecordCount_BySalesID(int ASalesID);
};

class TJxcPurchaseInvoiceDB {
public:
    TJxcPurchaseInvoiceDB() = delete;
    static int GetNextInvoiceID() { return TJxcKeySources::GetNextID(TJxcKeySources::PurchaseInvoiceID); }
    // (JxcPurchase.cpp) As for sales invoices.
    static double GetInvoiceMoney_ByPurchaseID(int APurchaseID, bool& AOk);
    static TDateTime GetMaxBusinessDateTime_ByPurchaseID(int APurchaseID);
};

class TJxcStockChangeDB {
public:
    TJxcStockChangeDB() = delete;
    static int GetNextChangeID() { return TJxcKeySources::GetNextID(TJxcKeySources::StockChangeID); }
    // JxcStock.cpp: ledger counts of one line and the row builders, which
    // stamp and insert one ledger row (a line or the goods snapshot from the
    // document line; the old balance read by the caller under its lock).
    static int GetRecordCount_BySalesDetailID(int ASalesDetailID);
    static int GetRecordCount_ByPurchaseDetailID(int APurchaseDetailID);
    static int GetRecordCount_ByProductionDetailID(int AProductionDetailID);
    // ALastChangeID (optional): the ledger key this transaction stored last;
    // the row tries the key after it first, so a document asks for one key.
    [[nodiscard]] static bool InsertRecord_ForSalesDetailStockOut(TAnyDB& ADB, int AStockOutID,
        const TJxcStockDetailLine* ASalesDetail, double AOutQty, double AOldGoodsQty,
        int* ALastChangeID = nullptr);
    [[nodiscard]] static bool InsertRecord_ForSalesDetailStockOut(
        int AStockOutID, const TJxcStockDetailLine* ASalesDetail, double AOutQty, double AOldGoodsQty);
    [[nodiscard]] static bool InsertRecord_ForPurchaseDetailStockIn(TAnyDB& ADB, int AStockInID,
        const TJxcStockDetailLine* APurchaseDetail, double AInQty, double AOldGoodsQty,
        int* ALastChangeID = nullptr);
    [[nodiscard]] static bool InsertRecord_ForPurchaseDetailStockIn(
        int AStockInID, const TJxcStockDetailLine* APurchaseDetail, double AInQty, double AOldGoodsQty);
    [[nodiscard]] static bool DB_Insert_ForProduction_PartOut(
        TAnyDB& ADB, const TJxcProductionDetail& ADetail, double AOldGoodsBalance);
    [[nodiscard]] static bool DB_Insert_ForProduction_ProductIn(
        TAnyDB& ADB, const TJxcProduction& AProduction, double AOldGoodsBalance);
};
