#pragma once
// Purchase orders: t_Jxc_Purchase with its lines t_Jxc_Purchase_Detail and
// its invoice records t_Jxc_Purchase_Invoice; the twin of the sales layer
// with the tracks payment, stock-in and invoice. Unlike the sales order the
// purchase order owns no detail list, and a negative line counts as
// received only at or above its quantity.
//
// Nothing here starts or ends a transaction; the save sequence does
// (JxcDocumentSave.h).

#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TJxcThisQtyList;

class TJxcPurchaseDetail : public TEntity_Jxc_PurchaseDetail {
    Q_GADGET
    PP_GADGET_META
public:
    double StockInQty1() const { return Qty; }
    double StockInQty2() const { return StockInQty; }
    double StockInQty3() const;
    double StockInBalance() const { return StockInQty3(); }
    double StockInQty2_WithThisQty(const TJxcThisQtyList* AThisInQtyList) const;

    // With the DetailID the caller set.
    [[nodiscard]] bool DB_Insert() const;
    bool Load_ByDetailID(int ADetailID);
    [[nodiscard]] bool DB_Update_StockInQty() const;
};

class TJxcPurchaseDetailList {
public:
    int Count() const { return int(FItems.size()); }
    TJxcPurchaseDetail* Items(int AIndex) const
    {
        return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
    }
    TJxcPurchaseDetail* Add(std::unique_ptr<TJxcPurchaseDetail> ADetail);
    TJxcPurchaseDetail* Add();
    void Clear() { FItems.clear(); }

    // By RowNo; false when not connected or the query failed.
    bool LoadFromDB_ByPurchaseID(int APurchaseID);
    bool ReadAllRecords_FromDataSet(TDataSet& ADataSet);
    TJxcPurchaseDetail* Find_ByDetailID(int ADetailID) const;

    // Exact sums at the columns' 5 decimals.
    double GetTotal_Qty() const;
    double GetTotal_StockInQty() const;
    double GetGoodsMoney() const; // Price × Qty
    double GetNeedInGoodsQty() const;

    // nsZero, nsNone, nsAll, then nsMore when every line received at least
    // its quantity (whatever its sign), else nsSome.
    TNumberState GetStockInState() const;
    TNumberState GetStockInState_WithThisQtyList(const TJxcThisQtyList* AThisInQtyList) const;

    // Names of the lines not fully received, joined with ",", cut to 500
    // characters and without a trailing "，".
    QString GetNeedInGoodsText_500() const;
    // The order's goods summary (GoodsText).
    QString MakeGoodsText_500() const;

private:
    std::vector<std::unique_ptr<TJxcPurchaseDetail>> FItems;
};

class TJxcPurchase : public TEntity_Jxc_Purchase {
    Q_GADGET
    PP_GADGET_META
public:
    QString PurchaseIDString() const;
    double PaymentMoney1() const { return GoodsMoney; }
    double PaymentMoney2() const { return PaidMoney; }
    // Open in the cents shown: what the dialogs propose.
    double PaymentMoney3() const;
    double StockInQty1() const { return GoodsQty; }
    double StockInQty2() const { return StockInQty; }
    double StockInQty3() const;
    double InvoiceMoney1() const { return GoodsMoney; }
    double InvoiceMoney2() const { return InvoicedMoney; }
    // Open in the cents shown: what the dialogs propose.
    double InvoiceMoney3() const;
    TNumberState PaymentStateT() const { return TNumberState(PaymentState); }
    void SetPaymentStateT(TNumberState AState) { PaymentState = int(AState); }
    TNumberState StockInStateT() const { return TNumberState(StockInState); }
    void SetStockInStateT(TNumberState AState) { StockInState = int(AState); }
    TNumberState InvoiceStateT() const { return TNumberState(InvoiceState); }
    void SetInvoiceStateT(TNumberState AState) { InvoiceState = int(AState); }

    // False when not connected or no row (no check of the key's sign).
    bool LoadFromDB_ByPurchaseID(int APurchaseID);
    // With the PurchaseID the caller set.
    [[nodiscard]] bool DB_Insert() const;
    // StockInQty and StockInState together.
    [[nodiscard]] bool DB_Update_StockInQtyAndState() const;
};

class TJxcPurchaseInvoice : public TEntity_Jxc_PurchaseInvoice {
    Q_GADGET
    PP_GADGET_META
public:
    QString InvoiceIDString() const;
    // With a new InvoiceID computed inside the insert, written back.
    [[nodiscard]] bool DB_Insert();
};

class TJxcPurchaseDetailDB {
public:
    TJxcPurchaseDetailDB() = delete;
    static int GetNextDetailID();
    [[nodiscard]] static bool Update_StockInQty(int ADetailID, double ANewQty);
    // The newest purchase line of a goods; 0 when none.
    static int GetLastDetailID_ByGoodsID(int AGoodsID);
};

class TJxcPurchaseDetailProcedure {
public:
    TJxcPurchaseDetailProcedure() = delete;
    [[nodiscard]] static bool DB_DeleteRecords_ByPurchaseID(int APurchaseID);
};

class TJxcPurchaseDetailDataSet {
public:
    TJxcPurchaseDetailDataSet() = delete;
    static void Calc_StockInQty3(TDataSet& ADataSet);
};

class TJxcPurchaseInvoiceDataSet {
public:
    TJxcPurchaseInvoiceDataSet() = delete;
    static void Calc_InvoiceIDString(TDataSet& ADataSet);
};

class TJxcPurchaseLogText {
public:
    TJxcPurchaseLogText() = delete;
    static QString GetPurchaseLogText_ByPurchase(const TJxcPurchase& APurchase);
    static QString GetPurchaseLogText_FromDataSet(const TDataSet& ADataSet);
    static QString GetPurchaseLogText_FromDB(int APurchaseID);
};
