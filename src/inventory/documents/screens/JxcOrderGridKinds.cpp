/*
 * Describes the sales list and the purchase list as two constant records that the shared order
 * grid reads. Each record names its table and key, its column rules, calculated fields and sum
 * lists, three state tracks, a row calculation, and the functions for permissions, counting and
 * deleting. The texts, field lists and calculation must agree on field names, because nothing here
 * checks one against the other. The hooks are reached through small functions, so a dialog
 * installed after a record is built is still found.
 */
#include "inventory/documents/screens/JxcFrameOrderGrid.h"

#include "app/Employee.h"
#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcSales.h"

// The two order lists side by side: their columns, sums, tracks and
// commands. Everything else they do alike in TJxcFrameOrderGrid.

namespace jxcordergridkinds_detail {

// One row per column: field name, caption, a number, alignment and, for figures, a display format.
// Adjacent literals are joined with nothing between them, so each needs its own closing \n, or two
// columns run together. The format 0.###### shows 2.5 as 2.5 and 3 as 3, while 0.00 shows 2.50 and
// 3.00. In each track the suffixes 1, 2 and 3 stand, by their captions, for due, done and still
// open.
const char* const SalesColumnRules = "Calc_SalesIDString,销售单号,20,left\n"
                                     "FriendName,客户名称,25,left\n"
                                     "GoodsText,商品摘要,20,left\n"
                                     "GoodsQty,总数量,8,center,0.######\n"
                                     "GoodsMoney,总金额,13,right,￥0.00\n"
                                     "GoodsCostMoney,商品成本,11,right,0.00\n"
                                     "OtherCostMoney,其它成本,11,right,0.00\n"
                                     "Profit,利润,12,right,￥0.00\n"
                                     "SalesMan,业务员,10,center\n"
                                     "TransactionMode,交易方式,12,center\n"
                                     "LogisticsName,物流公司,10,center\n"
                                     "LogisticsWayBillNo,运单号码,16,center\n"
                                     "Calc_CollectionStateString,收款状态,22,left\n"
                                     "Calc_CollectionMoney1,应收款,10,right,0.00\n"
                                     "Calc_CollectionMoney2,已收款,10,right,0.00\n"
                                     "Calc_CollectionMoney3,未收款,10,right,0.00\n"
                                     "Calc_StockOutStateString,出库状态,22,left\n"
                                     "Calc_StockOutQty1,应出库,8,center,0.######\n"
                                     "Calc_StockOutQty2,已出库,8,center,0.######\n"
                                     "Calc_StockOutQty3,未出库,8,center,0.######\n"
                                     "Calc_InvoiceStateString,开票状态,22,left\n"
                                     "Calc_InvoiceMoney1,应开票,10,right,0.00\n"
                                     "Calc_InvoiceMoney2,已开票,10,right,0.00\n"
                                     "Calc_InvoiceMoney3,未开票,10,right,0.00\n"
                                     "Calc_CreationDateTime,销售时间,18,left\n"
                                     "CreatorEmployeeName,操作员,10,center\n"
                                     "Calc_Remark,备注,25,left\n"
                                     "SalesKind,销售类型,10,center\n"
                                     "Address,客户地址,15,left\n"
                                     "ContactName,客户姓名,10,left\n"
                                     "PhoneNumbers,客户电话,15,left\n";

// Fields added to those of the table and filled by SalesCalcRow or by the user's ticks. Size is
// the length of a string field and the scale of a ftBCD amount; boolean and float fields pass 0.
// Calc_Checked and Calc_LogisticsPackageCount have no row in SalesColumnRules. The batch toolbar
// looks up Calc_Checked by this exact name, so renaming it here alone would break the ticks there.
const std::vector<TJxcCalcFieldDef> SalesCalcFields = {
    {"Calc_Checked", ftBoolean, 0},
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_LogisticsPackageCount", ftString, 20},
    {"Calc_CollectionStateString", ftString, 50},
    {"Calc_CollectionMoney1", ftBCD, TJxcDecimal::Scale},
    {"Calc_CollectionMoney2", ftBCD, TJxcDecimal::Scale},
    {"Calc_CollectionMoney3", ftBCD, TJxcDecimal::Scale},
    {"Calc_StockOutStateString", ftString, 50},
    {"Calc_StockOutQty1", ftFloat, 0},
    {"Calc_StockOutQty2", ftFloat, 0},
    {"Calc_StockOutQty3", ftFloat, 0},
    {"Calc_InvoiceStateString", ftString, 50},
    {"Calc_InvoiceMoney1", ftBCD, TJxcDecimal::Scale},
    {"Calc_InvoiceMoney2", ftBCD, TJxcDecimal::Scale},
    {"Calc_InvoiceMoney3", ftBCD, TJxcDecimal::Scale},
    {"Calc_Remark", ftString, 700},
};

// The quantity columns to sum, kept apart from the money columns because they use the 0.######
// format. The names are separated by bare commas and must match SalesColumnRules.
const char* const SalesQtySums = "GoodsQty,Calc_StockOutQty1,Calc_StockOutQty2,Calc_StockOutQty3";
// The literals join into one list, so the comma at the end of a piece is what separates its last
// name from the first name of the next.
const char* const SalesMoneySums = "GoodsMoney,GoodsCostMoney,OtherCostMoney,Profit,Calc_CollectionMoney1,"
                                   "Calc_CollectionMoney2,Calc_CollectionMoney3,Calc_InvoiceMoney1,"
                                   "Calc_InvoiceMoney2,Calc_InvoiceMoney3";
// The state text columns, one for each track of the sales record.
const char* const SalesStateColumns
    = "Calc_CollectionStateString,Calc_StockOutStateString,Calc_InvoiceStateString";

// Fills the calculated fields of the row ADataSet stands on; it does not move the cursor. It is
// handed to the record as a function pointer, so its signature must stay the one that
// PurchaseCalcRow has too.
void SalesCalcRow(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcSalesDataSet::Calc_SalesIDString(ADataSet);
    // Only the target field may be absent: FindField gives null then and the step is skipped. The
    // source LogisticsPackageCount is read only after that test. A count of 3 becomes "3件".
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_LogisticsPackageCount")))
        f->SetAsString(QStringLiteral("%1件").arg(
            ADataSet.FieldByName(QStringLiteral("LogisticsPackageCount")).AsInteger()));
    TJxcSalesDataSet::Calc_3StatesAndValues(ADataSet, false, true);
    TJxcRemark::Calc_Remark(ADataSet);
}

// Builds the sales record at the first call and returns the same object from then on, so callers
// may keep the reference. The record takes the address of SalesCalcFields, which therefore has to
// stay at namespace scope.
const TJxcOrderGridKind& SalesKind()
{
    // The values are positional: one left out or swapped shifts the meaning of those after it, and
    // neighbouring texts of the same type would still compile. Of the three tracks, only stock-out
    // names a state field, with a question for an order already shipped in full; collecting and
    // invoicing pass nullptr for these. The %1 in the question is the place for the order's
    // number. Each track returns its hooks by reference, so the current content is seen at every
    // call.
    static const TJxcOrderGridKind kind {"JxcFrameSalesGrid", "QuerySales", "t_Jxc_Sales", "SalesID",
        "销售单", "销售", SalesColumnRules, &SalesCalcFields, false, SalesQtySums, SalesMoneySums,
        SalesStateColumns,
        {{
            {"popCollectSingle", "单笔收款", "btnCollect", "收款", "PopupMenuCollect", "批量收款",
                []() -> TJxcTrackSingle& { return JxcSalesGridHooks().CollectSingle; },
                []() -> TJxcTrackBatch& { return JxcSalesGridHooks().CollectBatch; }, true, nullptr, nullptr,
                nullptr},
            {"popStockOutSingle", "单笔出库", "btnStockOut", "出库", "PopupMenuStockOut", "批量出库",
                []() -> TJxcTrackSingle& { return JxcSalesGridHooks().StockOutSingle; },
                []() -> TJxcTrackBatch& { return JxcSalesGridHooks().StockOutBatch; }, false, "StockOutState",
                "该销售单<%1>已经全部出库，要继续吗?", "已出库"},
            {"popInvoiceSingle", "单笔开票", "btnInvoice", "开票", "PopupMenuInvoice", "批量开票",
                []() -> TJxcTrackSingle& { return JxcSalesGridHooks().InvoiceSingle; },
                []() -> TJxcTrackBatch& { return JxcSalesGridHooks().InvoiceBatch; }, false, nullptr, nullptr,
                nullptr},
        }},
        {1, 0, 2}, &SalesCalcRow, &TEmployeePermissionUI::TryHideColumn_ForSales,
        []() -> TJxcOrderGridHooks& { return JxcSalesGridHooks(); }, &TJxcSalesDB::GetRecordCount,
        &TBaseFrameDataGrid::CurrentSalesIDString, &TJxcSalesDelete::RelatedRecordsText,
        &TJxcSalesDelete::RefusalText, &TJxcSalesDelete::Delete};
    return kind;
}

// Same row layout as SalesColumnRules. Costs, profit, salesman, waybill number and customer
// contact have no column here, and the tracks are payment, stock-in and invoices received.
const char* const PurchaseColumnRules = "Calc_PurchaseIDString,采购单号,20,left\n"
                                        "FriendName,供应商,25,left\n"
                                        "GoodsText,商品摘要,20,left\n"
                                        "GoodsQty,总数量,8,center,0.######\n"
                                        "GoodsMoney,总金额,13,right,￥0.00\n"
                                        "TransactionMode,交易方式,12,center\n"
                                        "LogisticsName,物流公司,10,center\n"
                                        "Calc_PaymentStateString,付款状态,22,left\n"
                                        "Calc_PaymentMoney1,应付款,10,right,0.00\n"
                                        "Calc_PaymentMoney2,已付款,10,right,0.00\n"
                                        "Calc_PaymentMoney3,未付款,10,right,0.00\n"
                                        "Calc_StockInStateString,入库状态,22,left\n"
                                        "Calc_StockInQty1,应入库,8,center,0.######\n"
                                        "Calc_StockInQty2,已入库,8,center,0.######\n"
                                        "Calc_StockInQty3,未入库,8,center,0.######\n"
                                        "Calc_InvoiceStateString,发票状态,22,left\n"
                                        "Calc_InvoiceMoney1,应收票,10,right,0.00\n"
                                        "Calc_InvoiceMoney2,已收票,10,right,0.00\n"
                                        "Calc_InvoiceMoney3,未收票,10,right,0.00\n"
                                        "Calc_CreationDateTime,采购时间,18,left\n"
                                        "CreatorEmployeeName,操作员,10,center\n"
                                        "Calc_Remark,备注,25,left\n";

// Each of these fields has a row in PurchaseColumnRules. Unlike the sales list there is no tick
// field and no package count, so code shared by both lists cannot rely on those two.
const std::vector<TJxcCalcFieldDef> PurchaseCalcFields = {
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_PurchaseIDString", ftString, 30},
    {"Calc_PaymentStateString", ftString, 50},
    {"Calc_PaymentMoney1", ftBCD, TJxcDecimal::Scale},
    {"Calc_PaymentMoney2", ftBCD, TJxcDecimal::Scale},
    {"Calc_PaymentMoney3", ftBCD, TJxcDecimal::Scale},
    {"Calc_StockInStateString", ftString, 50},
    {"Calc_StockInQty1", ftFloat, 0},
    {"Calc_StockInQty2", ftFloat, 0},
    {"Calc_StockInQty3", ftFloat, 0},
    {"Calc_InvoiceStateString", ftString, 50},
    {"Calc_InvoiceMoney1", ftBCD, TJxcDecimal::Scale},
    {"Calc_InvoiceMoney2", ftBCD, TJxcDecimal::Scale},
    {"Calc_InvoiceMoney3", ftBCD, TJxcDecimal::Scale},
    {"Calc_Remark", ftString, 700},
};

// Must match the names in PurchaseColumnRules, as must the two lists below.
const char* const PurchaseQtySums = "GoodsQty,Calc_StockInQty1,Calc_StockInQty2,Calc_StockInQty3";
const char* const PurchaseMoneySums = "GoodsMoney,Calc_PaymentMoney1,Calc_PaymentMoney2,Calc_PaymentMoney3";
const char* const PurchaseStateColumns
    = "Calc_PaymentStateString,Calc_StockInStateString,Calc_InvoiceStateString";

// The purchase counterpart of SalesCalcRow, without the package count. It works on the current row
// only.
void PurchaseCalcRow(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcPurchaseDataSet::Calc_PurchaseIDString(ADataSet);
    TJxcPurchaseDataSet::Calc_3States(ADataSet, false, true);
    TJxcRemark::Calc_Remark(ADataSet);
}

// Built once at the first call, like the sales record, and holding the address of
// PurchaseCalcFields in the same way.
const TJxcOrderGridKind& PurchaseKind()
{
    // Follows the same positions as the sales record, so a field added to TJxcOrderGridKind has to
    // be considered in both. Stock-in is the track with a state field and a question for orders
    // already received in full. Purchases pass nullptr where sales give TryHideColumn_ForSales, so
    // code that uses this entry has to allow for null.
    static const TJxcOrderGridKind kind {"JxcFramePurchaseGrid", "QueryPurchase", "t_Jxc_Purchase",
        "PurchaseID", "采购单", "采购", PurchaseColumnRules, &PurchaseCalcFields, true, PurchaseQtySums,
        PurchaseMoneySums, PurchaseStateColumns,
        {{
            {"popPaySingle", "单笔付款", "btnPay", "付款", "PopupMenuPay", "批量付款",
                []() -> TJxcTrackSingle& { return JxcPurchaseGridHooks().PaySingle; },
                []() -> TJxcTrackBatch& { return JxcPurchaseGridHooks().PayBatch; }, false, nullptr, nullptr,
                nullptr},
            {"popStockInSingle", "单笔入库", "btnStockIn", "入库", "PopupMenuStockIn", "批量入库",
                []() -> TJxcTrackSingle& { return JxcPurchaseGridHooks().StockInSingle; },
                []() -> TJxcTrackBatch& { return JxcPurchaseGridHooks().StockInBatch; }, false,
                "StockInState", "该采购单<%1>已经全部入库，要继续吗?", "已入库"},
            {"popInvoiceSingle", "单笔收票", "btnInvoice", "发票", "PopupMenuInvoice", "批量收票",
                []() -> TJxcTrackSingle& { return JxcPurchaseGridHooks().InvoiceSingle; },
                []() -> TJxcTrackBatch& { return JxcPurchaseGridHooks().InvoiceBatch; }, false, nullptr,
                nullptr, nullptr},
        }},
        {0, 1, 2}, &PurchaseCalcRow, nullptr, []() -> TJxcOrderGridHooks& { return JxcPurchaseGridHooks(); },
        &TJxcPurchaseListLoads::RecordCount, &TBaseFrameDataGrid::CurrentPurchaseIDString,
        &TJxcPurchaseDelete::RelatedRecordsText, &TJxcPurchaseDelete::RefusalText,
        &TJxcPurchaseDelete::Delete};
    return kind;
}

} // namespace jxcordergridkinds_detail

// The way in for other files; the detail namespace stays private to this one.
const TJxcOrderGridKind& TJxcOrderGridKinds::Sales()
{
    return jxcordergridkinds_detail::SalesKind();
}

const TJxcOrderGridKind& TJxcOrderGridKinds::Purchases()
{
    return jxcordergridkinds_detail::PurchaseKind();
}
