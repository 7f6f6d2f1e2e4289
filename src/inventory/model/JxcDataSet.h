#pragma once
// Calculated fields and texts that every document grid and dialog of the
// inventory side shares: dates with their day word, money in Chinese
// capitals, goods names with the spec fields the shop shows, and the
// goods summary stored in a document's GoodsText. All work on the current
// record of the dataset given.
//
// The money and date operations write only when both the source and the
// target field exist; the goods-name operation needs its fields.

#include <QString>

class TAddressRecord;
class TDataSet;

class TJxcDataSet {
public:
    TJxcDataSet() = delete;

    // "Calc_BigMoney" := "GoodsMoney" in Chinese capital numerals.
    static void Calc_BigMoney(TDataSet& ADataSet);
    // "Calc_CreationDateTime" := "CreationDateTime" as "yyyy-mm-dd" with the day word.
    static void Calc_CreationDateTime(TDataSet& ADataSet);
    static void Calc_CreationDateTime_YYYYMMDD_DayWord(TDataSet& ADataSet)
    {
        Calc_CreationDateTime(ADataSet);
    }
    // ... as "yyyy-mm-dd", no day word.
    static void Calc_CreationDateTime_YYYYMMDD(TDataSet& ADataSet);
    // ... as "yyyy-mm-dd hh:nn", no day word / with it.
    static void Calc_CreationDateTime_YYYYMMDD_HHNN(TDataSet& ADataSet);
    static void Calc_CreationDateTime_YYYYMMDD_HHNN_DayWord(TDataSet& ADataSet);
    // "Calc_BusinessDateTime" := "BusinessDateTime" as "yyyy-mm-dd" with the day word.
    static void Calc_BusinessDateTime(TDataSet& ADataSet);
    // "Calc_GoodsNameAndSpecs" := GetGoodsNameAndSpecs.
    static void Calc_GoodsNameAndSpecs(TDataSet& ADataSet);
    // "Calc_FriendName" := the cached name of the friend in "FriendID";
    // untouched for a key <= 0 (and for a friend not cached).
    static void Calc_FriendName(TDataSet& ADataSet);

    // Writes ASourceField formatted with AFormat into ATargetField, followed
    // by " (今天)", " (昨天)" or " (前天)" when asked and the date is today,
    // yesterday or the day before (by the system clock).
    static void Sub_CalcDateTimeField(TDataSet& ADataSet, const QString& ASourceField,
        const QString& ATargetField, const QString& AFormat, bool AWithDayWord);
    // The day word of a date against ANow ("" for other days).
    static QString DayWord(double ADateTime, double ANow);

    // "GoodsName"; empty when closed, empty, missing or null.
    static QString GetGoodsName(const TDataSet& ADataSet);
    // "GoodsName" with the shown spec fields 1 to 5; empty without a
    // record (unless one is being inserted).
    static QString GetGoodsNameAndSpecs(const TDataSet& ADataSet);
    // "GoodsName", "，", "GoodsSpec1" when spec field 1 is shown (the
    // separator only when both are there); empty without a record.
    static QString GetGoodsNameAndSpec1(const TDataSet& ADataSet);
    // The line's own name with spec fields; when the goods catalogue now
    // names "GoodsID" otherwise (letter case ignored), the catalogue name is
    // added as "     （商品库名称：...）" so a renamed goods is recognised.
    static QString GetGoodsNameAndSpecs_ComparedGlobalGoodsList(const TDataSet& ADataSet);
    // The record as an address: "ContactName", "Address", "PhoneNumbers",
    // "FriendName", "PostCode" through the record's setters. The record is
    // emptied first; false (and empty) without a record.
    static bool GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord);

    // The goods summary of a document's detail lines: "<name><spec 1>*<qty>"
    // per line, freight, courier-fee and return lines left out, joined with
    // "，", cut to 497 characters and "..." past 500. The quantity field is
    // AQtyFieldName ("Qty" when empty). The detail's cursor does not move.
    static QString MakeDetailGoodsText_500(
        const TDataSet& ADataSetDetail, const QString& AQtyFieldName = QString());
};

class TJxcUtils {
public:
    TJxcUtils() = delete;
    // The name directly followed by spec field 1 when the shop shows
    // spec field 1, else the name.
    static QString MakeGoodsNameSpec1(const QString& AGoodsName, const QString& AGoodsSpec1);
    // The trimmed name followed by each shown spec field, one blank
    // between, empty parts skipped.
    static QString MakeGoodsNameAndSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
        const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
        const QString& AGoodsSpec5);
    // Whether the per-database industry settings show spec field N (1..5);
    // the defaults when no settings are loaded.
    static bool IsShowGoodsSpec(int N);
};
