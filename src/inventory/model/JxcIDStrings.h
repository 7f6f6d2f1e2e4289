#pragma once
// Number texts of inventory records. The integer key is the only number
// stored; the text people see and print is made from the key and a date of
// the record ("XS-20261214-000042"), and parsed back when it is typed or
// pasted. Each record kind has its own class; the table in the header of
// each class is the whole vocabulary.

#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <utility>

class TAddressRecord;
class TDataSet;
class TStrings;
class TAddressRecord;
class QWidget;
class QComboBox;
class TJxcGoods;
class TAddressRecord;

class TOrderIDStringUtils {
public:
    TOrderIDStringUtils() = delete;
    static constexpr int IDLength = 6;

    // APre without one trailing "-", "-", the date as yyyymmdd, "-", the key
    // padded with zeros to 6 digits (a longer key is written whole).
    static QString MakeIDString(const QString& APre, int AID, TDateTime ADateTime);
    // The same without the date part.
    static QString MakeIDString(const QString& APre, int AID);
    // The key of a number text: with the prefix (any letter case) it is
    // removed, then one leading "-", then everything up to a further "-";
    // without the prefix the whole text is read. 0 when not an integer.
    static int PickID(const QString& AIDString, const QString& APrefix);
    // "<format with %s for the date and %s for the key>" with the date as
    // yyyymmdd and the key padded to 6 digits: the kinds with formats of
    // their own.
    static QString MakeIDString_ByFormat(const QString& AFormat, int AID, TDateTime ADateTime);
};

// "XS-yyyymmdd-NNNNNN", dated by the order's creation.
class TJxcSalesUtils {
public:
    TJxcSalesUtils() = delete;
    static QString MakeSalesIDString(int ASalesID, TDateTime ACreationDateTime);
    static int PickSalesID_BySaleNo(const QString& ASalesIDString);
    // (JxcSales.cpp) Loads the lines and gives their stock-out state;
    // false for a key <= 0 or when they cannot be loaded.
    static bool Sub_CalcStockOutState(int ASalesID, TNumberState& AState);
};

// "CK-yyyymmdd-NNNNNN", dated by the stock-out's business date.
class TJxcStockOutUtils {
public:
    TJxcStockOutUtils() = delete;
    static QString MakeStockOutIDString(int AOutID, TDateTime ABusinessDateTime);
};

// "RK-yyyymmdd-NNNNNN", dated by the stock-in's business date.
class TJxcStockInUtils {
public:
    TJxcStockInUtils() = delete;
    static QString MakeStockInIDString(int AInID, TDateTime ABusinessDateTime);
};

// "KP-yyyymmdd-NNNNNN", dated by the invoice record's creation.
class TJxcSalesInvoiceUtils {
public:
    TJxcSalesInvoiceUtils() = delete;
    static QString MakeInvoiceIDString(int AInvoiceID, TDateTime ADateTime);
};

// "CGFP-yyyymmdd-NNNNNN", dated by the invoice record's creation.
class TJxcPurchaseInvoiceUtils {
public:
    TJxcPurchaseInvoiceUtils() = delete;
    static QString MakeInvoiceIDString(int AInvoiceID, TDateTime ADateTime);
    // (JxcPurchase.cpp) "Calc_InvoiceIDString" of the current record,
    // also returned.
    static QString Calc_InvoiceIDString(TDataSet& ADataSet);
    // FriendID and FriendRef of every invoice of the order; false for a key <= 0.
    [[nodiscard]] static bool DB_UpdateFriendID_ByPurchaseID(
        int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID);
};

// "SZ-yyyymmdd-NNNNNN", dated as the caller says.
class TJxcAccountChangeProcedure {
public:
    TJxcAccountChangeProcedure() = delete;
    static QString MakeChangeIDString(int AChangeID, TDateTime ADateTime);
    // The rest works on the ledger table (JxcAccountChange.cpp).
    // "ChangeID" and "CreationDateTime" of the current record.
    static QString MakeChangeIDString(const TDataSet& ADataSet);
    // One payment row (kind 2, BusinessDateTime 0) inside the caller's
    // transaction; the supplier's reference text from the friend cache.
    [[nodiscard]] static bool DB_InsertRecord_ForPurchasePayment(int APurchaseID, int AFriendID,
        const QString& ARemark, double AOutMoney, const QString& AAccountName);
    // FriendID and FriendRef of every row of the order; false without
    // writing for a key <= 0.
    [[nodiscard]] static bool DB_UpdateFriendID_BySalesID(
        int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID);
    [[nodiscard]] static bool DB_UpdateFriendID_ByPurchaseID(
        int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID);
};

// "TH-yyyymmdd-NNNNNN", dated by the return's creation.
class TJxcReturnUtils {
public:
    TJxcReturnUtils() = delete;
    static QString MakeReturnIDString(int AReturnID, TDateTime ACreationDateTime);
    static int PickReturnID_ByReturnIDString(const QString& AReturnIDString);
};

// "KH-NNNNNN" for customers, "GYS-NNNNNN" for suppliers; empty for a key
// of 0 or less and for any other kind.
class TJxcFriendUtils {
public:
    TJxcFriendUtils() = delete;
    static QString MakeFriendIDString(int AFriendID, int AFriendKind);
    // "KH-" or "GYS-" (any letter case) removed and the rest read; a text
    // without them is read whole when it has 6 characters or more, else 0.
    static int PickFriendID_ByFriendIDString(const QString& AFriendIDString);

    // The rest is built with the friend cache (JxcFriend.cpp).
    // "客户", "供应商", empty for other kinds.
    static QString GetFriendChs_ByFriendKind(int AFriendKind);
    static TGroupKind FriendKind_To_GroupKind(int AFriendKind);
    // "0007"; empty for 0 or less.
    static QString MakeFriendIDString_NoFriendKind(int AFriendID);
    static QString MakeFriendReferenceString(int AFriendID, const QString& AFriendName);
    static QString MakeFriendReferenceString(const TDataSet& ADataSet);
    [[nodiscard]] static bool DB_Update_NewGroupID(int AFriendID, int ANewGroupID);
    [[nodiscard]] static bool DB_UpdateChangedDateTime2(int AFriendID);
    // Inserts a friend of the kind from an address (company as name, name as
    // contact; no stamps): the new key, 0 on failure (JxcFriendAddress.cpp).
    [[nodiscard]] static int DB_InsertFriend_AddressRecord(
        int AFriendKind, const TAddressRecord& AAddressRecord);
    // Whether that insert stores the address whole; otherwise false with the
    // field named in AErrorText.
    static bool FriendAddressFits(const TAddressRecord& AAddressRecord, QString& AErrorText);
    // The guarded delete: refused with the per-table counts while other
    // records need the friend; asked otherwise; on Yes logged, deleted
    // and removed from the cache.
    [[nodiscard]] static bool MsgBox_DeleteFriend(QWidget* AHandle, int AFriendID);
    // Every "Friend" replaced by the word.
    static QString ReplaceFriendToChs(const QString& AText, const QString& AChsName);
    // By the kind word; unchanged for other kinds.
    static QString ReplaceFriendToChs(const QString& AText, int AFriendKind);
    static QString ReplaceFriendToCustomer(const QString& AText);
    static QString ReplaceFriendToSuppler(const QString& AText);
    // The same applied to a widget's texts (labels, buttons, check boxes,
    // group boxes, tab captions, table and tree headers, actions), in place.
    static void ReplaceFriendToChs(QWidget* AControl, int AFriendKind);
};

// "CG-yyyymmdd-NNNNNN" (its own format), dated by the order's creation.
class TJxcPurchaseUtils {
public:
    TJxcPurchaseUtils() = delete;
    static QString MakePurchaseIDString(int APurchaseID, TDateTime ACreationDateTime);
    // A plain number above 0 is the key; else after "CG-" the characters
    // from the 13th on; else 0.
    static int PickPurchaseID_ByIDString(const QString& APurchaseIDString);
    // (JxcPurchase.cpp) PaidMoney as given / reloaded plus ASingleMoney
    // (false for key 0 or no row); the state alone, no date (false for a
    // key <= 0).
    [[nodiscard]] static bool DB_UpdatePaidMoney_Total(int APurchaseID, double ATotalPaidMoney);
    [[nodiscard]] static bool DB_UpdatePaidMoney_AddMoney(int APurchaseID, double ASingleMoney);
    [[nodiscard]] static bool DB_UpdatePaymentState(int APurchaseID, TNumberState ANumberState);
    [[nodiscard]] static bool DB_UpdateStockInState(int APurchaseID, TNumberState ANumberState);
};

// "SC-yyyymmdd-NNNNNN" (its own format).
class TJxcProductionProcedure {
public:
    TJxcProductionProcedure() = delete;
    static QString MakeProductionIDString(int AProductionID, TDateTime ACreationDateTime);
    // JxcProduction.cpp: foreign order numbers and state texts.
    static void GetForeignOrderNoList_All(TStrings& AStrings);
    static void GetForeignOrderNoList_Recent(TStrings& AStrings, int ACount);
    static QString GetProductionStateString(int AState, bool ATrim);
};

// "BJ-yyyymmdd-NNNNNN" (its own format).
class TJxcQuotationProcedure {
public:
    TJxcQuotationProcedure() = delete;
    static QString MakeQuotationIDString(int AQuotationID, TDateTime ADateTime);
    // JxcQuotation.cpp: the customer of a quotation row of a data set.
    static void GetQuotationAddressRecord(const TDataSet& ADataSet, TAddressRecord& ARecord);
    static QString GetQuotationCustomerInfo(const TDataSet& ADataSet);
};

// "SP-NNNN": goods keys are padded to 4 digits; empty for key 0.
// One line of a detail table, as the goods sort reads it.
struct TDetail {
    int DetailID = 0;
    int GoodsID = 0;
    QString GoodsName;
    QString GoodsSpec[5];
};

class TDetailList {
public:
    QList<TDetail> Items;
    // Every record of ADataSet, from the first.
    void ReadAllFromDataSet(TDataSet& ADataSet);
    // Stable: lines whose goods are both not cached keep their order.
    void SortByGoods();
    // "RowNo" of each record (found by "DetailID") := its position, from 0.
    void SaveToDataSet(TDataSet& ADataSet) const; // not a write: numbers the rows in memory
};

class TJxcGoodsUtils {
public:
    TJxcGoodsUtils() = delete;
    static QString MakeGoodsIDString(int AGoodsID);
    // The rest is built with the goods cache (JxcGoods.cpp).
    static QString MakeGoodsNameAndSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
        const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
        const QString& AGoodsSpec5);
    // "12个/箱"; empty for a count of 0 or less or an empty package unit.
    static QString MakePackageInfo(
        int APackageIncluded, const QString& AGoodsUnit, const QString& APackageUnit);
    // Group, then name and spec fields 1 to 5 (leading numbers first).
    static int CompareGoods(const TJxcGoods& AGoods1, const TJxcGoods& AGoods2);
    // Renumbers the lines of an in-memory detail table ("RowNo" from 0) in
    // goods order: cached goods by CompareGoods, goods not in the cache
    // after them in their old order.
    static void Sort_GoodsDetail(TDataSet& ADataSet);
    [[nodiscard]] static bool DB_Delete(int AGoodsID);
    [[nodiscard]] static bool DB_Update_NewGroupID(int AGoodsID, int ANewGroupID);
    // The same, each as one transaction: committed, or rolled back with the
    // reason in AError. A delete that finds no stored row fails.
    [[nodiscard]] static bool Store_Delete(int AGoodsID, QString* AError = nullptr);
    [[nodiscard]] static bool Store_NewGroupID(int AGoodsID, int ANewGroupID, QString* AError = nullptr);
    // A batch price revision's rate as its question shows it: 6 decimals,
    // rounded on paper. A rate shown as 0 is refused as 0 is.
    static QString PriceRateText(double ARate);
    static bool PriceRateShownAsZero(double ARate);
    // One goods' price (stored scale, see TJxcDecimal::ScaledOf) times
    // ARate, exact and rounded to 5 decimals, into ANewScaled; else the
    // refusal naming the goods: a rate shown as 0, a price not 0 made 0, a
    // price beyond the bound of a typed one. The list's proposal and the
    // store under the lock ask it alike. APriceName: "销售价" / "成本价".
    static QString RevisedPrice(const QString& AGoodsName, const QString& APriceName, qint64 AOldScaled,
        double ARate, qint64& ANewScaled);
    // Multiplies the stored price AFieldName ("SalesPrice", "CostPrice") of
    // every goods in AGoodsIDs by ARate (RevisedPrice), in one transaction:
    // every price changes or none. ANewPrices: (GoodsID, price) as stored.
    [[nodiscard]] static bool Store_PriceRate(const QString& AFieldName, const QList<int>& AGoodsIDs,
        double ARate, QList<std::pair<int, double>>& ANewPrices, QString* AError = nullptr);
    // Asks before a delete; refuses (with the counts) one that sales or
    // purchase lines need.
    static bool MsgBox_DeleteGoods(QWidget* AHandle, int AGoodsID);
    static double GetAgencyPrice_ByGroupID(int AGoodsID, int AGroupID);
    static double GetAgencyPrice_ByFriendID(int AGoodsID, int AFriendID);
    static double DB_GetRecentPrice_ByCustomerID(int AGoodsID, int AFriendID);
    static double GetWeight(int AGoodsID);
    static double GetWeight_ByGoodsID(int AGoodsID) { return GetWeight(AGoodsID); }
    static double GetWeight_ByQty(int AGoodsID, double AQty);
    static QString RealQtyToString(int AGoodsID, double ARealQty);
    // From "OutQty_Big", "OutQty_Small", "PackageQty", "PackageUnit".
    static QString MakeOutQtyStr(const TDataSet& ADataSet);
    // The units in use, then repeated and empty lines removed.
    static void FillCbo_GoodsUnits(QComboBox* ACombo);
    static void Calc_GoodsIDString(TDataSet& ADataSet);
};

// The number of the current record of a grid's dataset: the key field,
// dated by the first of "SalesDateTime", "SalesCreationDateTime",
// "CreationDateTime" that exists (date 0 when none). Empty without a key
// field, or without a record when none is being inserted.
class TJxcSalesDataSet {
public:
    TJxcSalesDataSet() = delete;
    static QString MakeSalesIDString(const TDataSet& ADataSet);
    // (JxcSales.cpp) The grids' calculated fields.
    static void Calc_SalesIDString(TDataSet& ADataSet);
    // The three state texts (ATrim: without leading blanks) with their
    // dates, and the nine amounts; with AShowNoInvoiceRequired an order
    // that wants no invoice and has none shows "√客户不要发票" and 0 amounts.
    static void Calc_3StatesAndValues(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired);
    // The three texts only, no dates.
    static void Calc_3StateString(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired);
    static bool GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord);
    // The five fields written back (the record in edit state).
    static void SetAddressRecord(TDataSet& ADataSet, const TAddressRecord& AAddressRecord);
};

// The same with "PurchaseID" and "PurchaseDateTime",
// "PurchaseCreationDateTime", "CreationDateTime".
class TJxcPurchaseDataSet {
public:
    TJxcPurchaseDataSet() = delete;
    static QString MakePurchaseIDString(const TDataSet& ADataSet);
    // (JxcPurchase.cpp) As for sales, with payment and stock-in and the
    // no-invoice text "√不需要发票".
    static void Calc_PurchaseIDString(TDataSet& ADataSet);
    static void Calc_3States(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired);
    // One track each: the state text without date, and its three amounts.
    static void Calc_PaymentState(TDataSet& ADataSet, bool ATrim);
    static void Calc_StockInState(TDataSet& ADataSet, bool ATrim);
    static bool GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord);
    static void SetAddressRecord(TDataSet& ADataSet, const TAddressRecord& AAddressRecord);
};

// A stock-out row is dated by BusinessDateTime when that is above 3 (days
// after the date origin), else by CreationDateTime.
class TJxcStockOutDataSet {
public:
    TJxcStockOutDataSet() = delete;
    static QString MakeStockOutIDString(const TDataSet& ADataSet);
    // JxcStock.cpp: "Calc_StockOutIDString" (else "Calc_OutIDString"), "Calc_OutTimes".
    static void Calc_StockOutIDString(TDataSet& ADataSet);
    static void Calc_OutTimes(TDataSet& ADataSet);
};
