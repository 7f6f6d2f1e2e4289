#pragma once
// Quotations ("报价单": a customer snapshot and goods lines, no stock,
// money or invoice tracks) and the goods lines of return orders ("退货单",
// whose master rows belong to the return screens).

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TAddressRecord;

class TJxcQuotation : public TEntity_Jxc_Quotation {
    Q_GADGET
    PP_GADGET_META
public:
    QString QuotationIDString() const;
    bool LoadFromDB_ByQuotationID(int AQuotationID);
    bool DB_Reload() { return LoadFromDB_ByQuotationID(QuotationID); }
    // A new key (TJxcQuotationDB::GetNextQuotationID's rule) taken inside
    // the insert and written back.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Delete();
    // Name, address, company and phones from the row; the post code of the
    // customer in the cache (left as it was when not cached).
    void GetAddressRecord(TAddressRecord& ARecord) const;
};

class TJxcQuotationDB {
public:
    TJxcQuotationDB() = delete;
    // Also above every QuotationID of the lines, so lines that survived
    // their quotation never join a new one.
    static int GetNextQuotationID();
    // 2000-01-01 00:00:00.008 when the quotation does not exist.
    static TDateTime GetCreationDateTime(int AQuotationID);
    static QString GetQuotationIDString(int AQuotationID);
};

class TJxcQuotationDataSet {
public:
    TJxcQuotationDataSet() = delete;
    static QString MakeQuotationIDString(const TDataSet& ADataSet);
    static void Calc_QuotationIDString(TDataSet& ADataSet);
};

class TJxcQuotationDetail : public TEntity_Jxc_QuotationDetail {
    Q_GADGET
    PP_GADGET_META
public:
    // With the DetailID the caller set.
    [[nodiscard]] bool DB_Insert();
    bool Load_ByDetailID(int ADetailID);
};

class TJxcReturnDetail : public TEntity_Jxc_ReturnDetail {
    Q_GADGET
    PP_GADGET_META
public:
    [[nodiscard]] bool DB_Insert();
    bool Load_ByDetailID(int ADetailID);
};

// The line lists of both kinds: loaders empty the list first.
template <class TLine> class TJxcDocLineList {
public:
    int Count() const { return int(FItems.size()); }
    TLine* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TLine> AItem) { FItems.push_back(std::move(AItem)); }
    TLine* Add()
    {
        FItems.push_back(std::make_unique<TLine>());
        return FItems.back().get();
    }
    TLine* Find_ByDetailID(int ADetailID) const
    {
        for (const auto& line : FItems) {
            if (line->DetailID == ADetailID)
                return line.get();
        }
        return nullptr;
    }
    // Sum of Price × Qty, to the cent.
    double GoodsMoney() const;
    // Every record from the current one to the end; false for an empty data set.
    bool ReadAllRecords_FromDataSet(TDataSet& ADataSet);

protected:
    // Runs the query; AFalseWhenEmpty: false when no row came.
    bool Load(const QString& ASql, const QString& AParam, int AValue, bool AFalseWhenEmpty);
    std::vector<std::unique_ptr<TLine>> FItems;
};

class TJxcQuotationDetailList : public TJxcDocLineList<TJxcQuotationDetail> {
public:
    bool LoadFromDB_ByQuotationID(int AQuotationID);
    bool LoadFromDB_ByCustomerID_OrderByQuotationIDASC(int AFriendID);
    bool LoadFromDB_ByCustomerID_OrderByQuotationIDDESC(int AFriendID);
    bool LoadFromDB_ByGoodsID_OrderByQuotationIDESC(int AGoodsID);
};

class TJxcReturnDetailList : public TJxcDocLineList<TJxcReturnDetail> {
public:
    bool LoadFromDB_ByReturnID(int AReturnID);
    bool LoadFromDB_ByCustomerID_OrderByReturnIDASC(int AFriendID);
    bool LoadFromDB_ByCustomerID_OrderByReturnIDDESC(int AFriendID);
    bool LoadFromDB_ByGoodsID_OrderByReturnIDESC(int AGoodsID);
};

class TJxcQuotationDetailDB {
public:
    TJxcQuotationDetailDB() = delete;
    static int GetNextDetailID();
};

class TJxcReturnDetailDB {
public:
    TJxcReturnDetailDB() = delete;
    static int GetNextDetailID();
};
