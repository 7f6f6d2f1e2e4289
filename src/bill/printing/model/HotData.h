#pragma once
// Remembered values of a bill: the values users printed into drop-down
// fields (t_Hot_Data, per bill kind and field, with a print count), the old
// remembered value sets (t_Hot_Context, read only) and the process-wide
// memory of return numbers printed in this run.

#include "address/AddressRecord.h"
#include "data/TableEntities.h"

#include <QString>

#include <memory>
#include <vector>

class TBillHotData : public TEntity_BillHotData {
public:
    // Inserts every column; the new HotID is kept. True when it is above 0.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update_PrintedCount_PrintedDateTime();
    [[nodiscard]] bool DB_Delete();
};

class TBillHotContext : public TEntity_BillHotContext {
public:
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update_PrintedCount_PrintedDateTime();
    [[nodiscard]] bool DB_Update_ValuesText();
    [[nodiscard]] bool DB_Delete();
};

class TBillHotDataList {
public:
    // Column widths of t_Hot_Data: longer texts are cut before they are stored.
    static constexpr int InnerNameLength = 30;
    static constexpr int InnerValueLength = 500;

    int Count() const { return int(FItems.size()); }
    TBillHotData* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TBillHotData> AItem) { FItems.push_back(std::move(AItem)); }

    // Empty without a database connection.
    void LoadFromDB_ByBillID(int ABillID);
    // Same kind, name equal ignoring case, values equal after trimming, ignoring case.
    TBillHotData* Find_By(int ABillID, const QString& AHotFieldName, const QString& AHotInnerValue) const;
    // Counts a known value up or inserts a new row; an empty name or value
    // stores nothing. False when the database refused (the list then holds
    // what it held). A caller whose transaction is rolled back afterwards
    // reads the list again.
    [[nodiscard]] bool Try_AddNewData_SaveToDB(
        int ABillID, const QString& AInnerName, const QString& AInnerValue);

private:
    std::vector<std::unique_ptr<TBillHotData>> FItems;
};

class THotContextList {
public:
    int Count() const { return int(FItems.size()); }
    TBillHotContext* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }

    void LoadFromDB_ByBillID(int ABillID);
    // The most recently used first; equal times by HotID.
    void LoadFromDB_ByBillIDDefinitionID(int ABillID, int AContextID);
    TBillHotContext* Find_By(int ABillID, int AContextID, const QString& AHotContextValues) const;

private:
    void Load(const QString& ASql, int ABillID, int AContextID);
    std::vector<std::unique_ptr<TBillHotContext>> FItems;
};

struct TReturnNoCache {
    QString ReturnNo;
    TAddressRecord ReceiverRecord;
};

class TReturnNoCacheList {
public:
    int Count() const { return int(FItems.size()); }
    TReturnNoCache* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }

    // None for a blank number or one already cached.
    TReturnNoCache* AddOne(const QString& AReturnNo, const TAddressRecord& AReceiver);
    TReturnNoCache* Find_ByReturnNo(const QString& AReturnNo) const;
    // The cached entry of the number when it was printed for another receiver.
    TReturnNoCache* Find_ByReturnNo_ByReceiverRecord(
        const QString& AReturnNo, const TAddressRecord& AReceiver) const;

private:
    std::vector<std::unique_ptr<TReturnNoCache>> FItems;
};

// The process-wide cache (lives from start to end of the program).
TReturnNoCacheList& ReturnNoCacheList();
