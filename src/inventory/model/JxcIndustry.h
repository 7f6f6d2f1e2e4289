#pragma once
// Industry presets and the shop's choice of goods fields, and the named
// user lists kept in t_Large_Text (sales transaction modes, logistics
// companies, sales kinds, salesmen) that the sales screens offer.
//
// Of the seven goods fields (GoodsSpec1..5, GoodsNo, BarCode) a shop uses
// those in the JxcIndustry part of the per-database settings; every goods
// grid hides the others.

#include "data/TableEntities.h"

#include <QList>
#include <QString>

#include <memory>

class TDBGridEh;

struct TJxcIndustry {
    int IndustryID = 0;
    QString IndustryName;
    QString SpecFields; // comma-separated goods field names
};

class TJxcIndustryList {
public:
    // Filled with the presets.
    TJxcIndustryList();
    TJxcIndustry* Find_ByIndustryID(int AIndustryID) const;
    TJxcIndustry* AddOne(int AIndustryID, const QString& AIndustryName, const QString& ASpecFields);
    // Empties the list and adds the presets, in their fixed order.
    void Init_List();
    int Count() const { return int(FItems.size()); }
    TJxcIndustry* Items(int AIndex) const
    {
        return AIndex >= 0 && AIndex < Count() ? FItems[AIndex].get() : nullptr;
    }

private:
    QList<std::shared_ptr<TJxcIndustry>> FItems;
};

// The process-wide presets (created on first use).
TJxcIndustryList& JxcIndustryList();

class TJxcIndustryProcedure {
public:
    TJxcIndustryProcedure() = delete;
    // The seven goods fields in their fixed order.
    static QStringList GoodsFieldNames();
    // Whether the shop uses a goods field (whole comma-separated names,
    // letter case ignored); the defaults when no settings are loaded.
    static bool IsGoodsFieldSelected(const QString& AFieldName);
    // When the grid's dataset has all seven fields: each field's column is
    // shown exactly when the shop uses it. Otherwise the grid is left alone.
    static void SetIndustryFieldsVisible(TDBGridEh* AGrid);
};

class TLargeText : public TEntity_LargeText {
    Q_GADGET
    PP_GADGET_META
public:
    bool Load_ByName(const QString& ALargeName);
    // All fields with a new key (the largest + 1, at least 1); the object
    // keeps LargeID 0 as before.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update();
    // Update when LargeID is set, else insert.
    [[nodiscard]] bool SaveToDB();
};

class TLargeTextDB {
public:
    TLargeTextDB() = delete;
    static const QString Name_TransactionMode; // "JxcSales_TransactionMode"
    static const QString Name_LogisticsName; // "JxcSales_LogisticsName"
    static const QString Name_SalesKind; // "JxcSales_SalesKind"
    static const QString Name_SalesMan; // "JxcSales_SalesMan"

    // Empty when there is no row.
    static QString GetLargeText_ByName(const QString& ALargeName);
    static QString GetLargeText_JxcSales_TransactionMode();
    static QString GetLargeText_JxcSales_LogisticsName();
    static QString GetLargeText_JxcSales_SalesKind();
    static QString GetLargeText_JxcSales_SalesMan();
    // Updates the named row or inserts one.
    [[nodiscard]] static bool SaveToDB(const QString& ALargeName, const QString& ALargeText);
};
