#pragma once
// Number texts of inventory records. The integer key is the only number
// stored; the text people see and print is made from the key and a date of
// the record ("XS-20261214-000042"), and parsed back when it is typed or
// pasted. Each record kind has its own class; the table in the header of
// each class is the whole vocabulary.

#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TDataSet;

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
};

// "SZ-yyyymmdd-NNNNNN", dated as the caller says.
class TJxcAccountChangeProcedure {
public:
    TJxcAccountChangeProcedure() = delete;
    static QString MakeChangeIDString(int AChangeID, TDateTime ADateTime);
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
};

// "CG-yyyymmdd-NNNNNN" (its own format), dated by the order's creation.
class TJxcPurchaseUtils {
public:
    TJxcPurchaseUtils() = delete;
    static QString MakePurchaseIDString(int APurchaseID, TDateTime ACreationDateTime);
    // A plain number above 0 is the key; else after "CG-" the characters
    // from the 13th on; else 0.
    static int PickPurchaseID_ByIDString(const QString& APurchaseIDString);
};

// "SC-yyyymmdd-NNNNNN" (its own format).
class TJxcProductionProcedure {
public:
    TJxcProductionProcedure() = delete;
    static QString MakeProductionIDString(int AProductionID, TDateTime ACreationDateTime);
};

// "BJ-yyyymmdd-NNNNNN" (its own format).
class TJxcQuotationProcedure {
public:
    TJxcQuotationProcedure() = delete;
    static QString MakeQuotationIDString(int AQuotationID, TDateTime ADateTime);
};

// "SP-NNNN": goods keys are padded to 4 digits; empty for key 0.
class TJxcGoodsUtils {
public:
    TJxcGoodsUtils() = delete;
    static QString MakeGoodsIDString(int AGoodsID);
};

// The number of the current record of a grid's dataset: the key field,
// dated by the first of "SalesDateTime", "SalesCreationDateTime",
// "CreationDateTime" that exists (date 0 when none). Empty without a key
// field, or without a record when none is being inserted.
class TJxcSalesDataSet {
public:
    TJxcSalesDataSet() = delete;
    static QString MakeSalesIDString(const TDataSet& ADataSet);
};

// The same with "PurchaseID" and "PurchaseDateTime",
// "PurchaseCreationDateTime", "CreationDateTime".
class TJxcPurchaseDataSet {
public:
    TJxcPurchaseDataSet() = delete;
    static QString MakePurchaseIDString(const TDataSet& ADataSet);
};

// A stock-out row is dated by BusinessDateTime when that is above 3 (days
// after the date origin), else by CreationDateTime.
class TJxcStockOutDataSet {
public:
    TJxcStockOutDataSet() = delete;
    static QString MakeStockOutIDString(const TDataSet& ADataSet);
};
