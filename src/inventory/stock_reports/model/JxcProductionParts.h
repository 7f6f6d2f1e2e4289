#pragma once
// The material a set of production orders needs, summed per goods against
// the goods' current balance: what remains after them and what is short.

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;

class TPart {
public:
    int ID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    double Balance = 0;
    double NeedQty = 0;
    double RemainQty = 0;
    double LessQty = 0; // 0 when the stock covers the need
};

class TPartList {
public:
    int Count() const { return int(FItems.size()); }
    TPart* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    TPart* Find_ByGoodsID(int AGoodsID) const;

    // The lines of the orders in the order given, one part per goods in the
    // order the goods first appear; the balances from the goods cache. The
    // need counts material already issued by begun orders.
    bool Build(const QList<int>& AProductionIDs);
    // One row per part (ID, RowNo, GoodsID, the snapshot, Balance, NeedQty,
    // RemainQty, LessQty empty when nothing is short), ordered by RowNo.
    static void DefineFields(TDataSet& ADataSet);
    void FillDataSet(TDataSet& ADataSet) const;
    static QStringList DisplayRules();

private:
    std::vector<std::unique_ptr<TPart>> FItems;
};
