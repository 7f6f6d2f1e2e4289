#pragma once
// Sales orders: t_Jxc_Sales with its lines t_Jxc_Sales_Detail and its
// invoice records t_Jxc_Sales_Invoice. An order keeps three tracks
// (collection, stock-out, invoice): a state, a date and an amount each,
// beside the totals of its lines. The stock-out state is classified line
// by line; the money tracks against GoodsMoney.
//
// Nothing here starts or ends a transaction; the save sequence does
// (JxcDocumentSave.h).

#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TAddressRecord;
class TDataSet;
class TJxcThisQtyList;
class TStrings;

class TJxcSalesDetail : public TEntity_Jxc_SalesDetail {
    Q_GADGET
    PP_GADGET_META
public:
    double StockOutQty1() const { return Qty; }
    double StockOutQty2() const { return StockOutQty; }
    double StockOutQty3() const;
    double StockOutBalance() const { return StockOutQty3(); }
    // StockOutQty plus the line's entry of the list (StockOutQty alone
    // without a list).
    double StockOutQty2_WithThisQty(const TJxcThisQtyList* AThisQtyList) const;

    // With the DetailID the caller set.
    [[nodiscard]] bool DB_Insert() const;
    bool Load_ByDetailID(int ADetailID);
    [[nodiscard]] bool DB_Update_StockOutQty() const;
};

class TJxcSalesDetailList {
public:
    int Count() const { return int(FItems.size()); }
    TJxcSalesDetail* Items(int AIndex) const
    {
        return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
    }
    TJxcSalesDetail* Add(std::unique_ptr<TJxcSalesDetail> ADetail);
    TJxcSalesDetail* Add();
    void Clear() { FItems.clear(); }

    // By RowNo; false when not connected or the query failed (no rows is success).
    bool LoadFromDB_BySalesID(int ASalesID);
    // The lines of a customer's orders; false when there is none.
    bool LoadFromDB_ByCustomerID_OrderBySalesIDASC(int AFriendID);
    bool LoadFromDB_ByCustomerID_OrderBySalesIDDESC(int AFriendID);
    bool LoadFromDB_ByGoodsID_OrderBySalesIDESC(int AGoodsID);
    // Every record from the first; false for an empty data set.
    bool ReadAllRecords_FromDataSet(TDataSet& ADataSet);

    TJxcSalesDetail* Find_ByDetailID(int ADetailID) const;
    // Exact sums at the columns' 5 decimals.
    double GetTotal_Qty() const;
    double GetTotal_StockOutQty() const;
    double GetGoodsMoney() const; // Price × Qty
    double GetNeedOutGoodsQty() const;
    double GetNeedOutGoodsMoney() const;
    double GetCostMoney() const; // CostPrice × Qty

    // nsZero for no lines or all Qty 0 with nothing done; nsNone when
    // nothing done; nsAll when every line is done exactly; nsMore when
    // every line reached its quantity in its sign's direction; else nsSome.
    TNumberState GetStockOutState() const;
    // The same with this-time quantities added (nsNone for no lines).
    TNumberState GetStockOutState_WithThisQtyList(const TJxcThisQtyList* AThisQtyList) const;

    // "name*qty unit" per line, joined by line breaks / by ",".
    QString MakeGoodsText_ForPrintExpress_001() const;
    QString MakeGoodsText_ForPrintEwb_001() const;
    // The order's goods summary (GoodsText): as the data-set form of the
    // shared utilities, from these lines.
    QString MakeGoodsText_500() const;

private:
    bool LoadBySql(const QString& ASql, const QString& AParam, int AValue);
    std::vector<std::unique_ptr<TJxcSalesDetail>> FItems;
};

class TJxcSales : public TEntity_Jxc_Sales {
    Q_GADGET
    PP_GADGET_META
public:
    TJxcSales();
    ~TJxcSales();

    TJxcSalesDetailList& DetailList() { return *FDetailList; }
    const TJxcSalesDetailList& DetailList() const { return *FDetailList; }

    QString SalesIDString() const;
    // ContactName, Address, FriendName, PhoneNumbers and the post code of
    // the customer in the friend cache.
    void GetAddressRecord(TAddressRecord& AAddressRecord) const;
    QString LogisticsNameAndWaybillNo() const;
    double CollectionMoney1() const { return GoodsMoney; }
    double CollectionMoney2() const { return CollectedMoney; }
    // Open in the cents shown: what the dialogs propose.
    double CollectionMoney3() const;
    double StockOutQty1() const { return GoodsQty; }
    double StockOutQty2() const { return StockOutQty; }
    double StockOutQty3() const;
    double InvoiceMoney1() const { return GoodsMoney; }
    double InvoiceMoney2() const { return InvoicedMoney; }
    // Open in the cents shown: what the dialogs propose.
    double InvoiceMoney3() const;
    bool StockState_IsLeaved() const { return StockOutState == nsAll; }
    TNumberState CollectionStateT() const { return TNumberState(CollectionState); }
    void SetCollectionStateT(TNumberState AState) { CollectionState = int(AState); }
    TNumberState StockOutStateT() const { return TNumberState(StockOutState); }
    void SetStockOutStateT(TNumberState AState) { StockOutState = int(AState); }
    TNumberState InvoiceStateT() const { return TNumberState(InvoiceState); }
    void SetInvoiceStateT(TNumberState AState) { InvoiceState = int(AState); }

    // False for a key < 1, a closed connection or no row (values kept).
    bool LoadFromDB_BySalesID(int ASalesID);
    // The same inside the caller's transaction, the row locked as it is read.
    bool LoadFromDB_BySalesID_WithLock(int ASalesID);
    bool DB_Reload() { return LoadFromDB_BySalesID(SalesID); }
    bool DB_LoadDetails() { return FDetailList->LoadFromDB_BySalesID(SalesID); }
    // All fields with a new key computed inside the insert, written back.
    [[nodiscard]] bool DB_Insert();
    // The order row only (the lines: TJxcSalesDetailProcedure).
    [[nodiscard]] bool DB_Delete();
    [[nodiscard]] bool DB_Update_CollectedMoney() const;
    [[nodiscard]] bool DB_Update_TotalOutQty() const;
    [[nodiscard]] bool DB_Update_StockState() const;

private:
    std::unique_ptr<TJxcSalesDetailList> FDetailList;
};

class TJxcSalesInvoice : public TEntity_Jxc_SalesInvoice {
    Q_GADGET
    PP_GADGET_META
public:
    QString InvoiceIDString() const;
    // With a new InvoiceID computed inside the insert, written back.
    [[nodiscard]] bool DB_Insert();
};

class TJxcSalesDetailDB {
public:
    TJxcSalesDetailDB() = delete;
    static int GetNextDetailID();
    [[nodiscard]] static bool Update_StockOutQty(int ADetailID, double ANewStockOutQty);
};

class TJxcSalesDetailProcedure {
public:
    TJxcSalesDetailProcedure() = delete;
    // The name directly followed by spec 1 when the shop shows spec 1.
    static QString GetGoodsNameAndSpec1(const QString& AGoodsName, const QString& AGoodsSpec1);
    static QString GetGoodsNameAndSpec1(const TDataSet& ADataSet);
    // Reloads the line, adds AQty to its StockOutQty and writes it.
    [[nodiscard]] static bool DB_UpdateOutQty_ForOut(int ASalesDetailID, double AQty);
    [[nodiscard]] static bool DB_DeleteRecords_BySalesID(int ASalesID);
    // The stock-out state of the stored lines (nsZero when they cannot be read).
    static TNumberState DB_GetSalesStockState(int ASalesID);
};

class TJxcSalesDetailDataSet {
public:
    TJxcSalesDetailDataSet() = delete;
    static void Calc_StockOutQty3(TDataSet& ADataSet);
    // CostPrice of the cached goods (unchanged when not cached).
    static void Calc_CostPrice(TDataSet& ADataSet);
    // Also "Calc_Profit" = Money − Qty × cost price.
    static void Calc_CostPrice_Profit(TDataSet& ADataSet);
    // Also "Calc_CostMoney" = Qty × cost price.
    static void Calc_CostPrice_CostMoney_Profit(TDataSet& ADataSet);
};

class TJxcSalesInvoiceDataSet {
public:
    TJxcSalesInvoiceDataSet() = delete;
    static void Calc_InvoiceIDString(TDataSet& ADataSet);
};

// The order's text for the business log.
class TJxcSalesLogText {
public:
    TJxcSalesLogText() = delete;
    static QString GetSalesLogText_BySales(const TJxcSales& ASales);
    static QString GetSalesLogText_FromDataSet(const TDataSet& ADataSet);
    static QString GetSalesLogText_FromDB(int ASalesID);
};
