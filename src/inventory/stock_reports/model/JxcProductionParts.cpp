/*
 * Adds up the material lines of several production orders into one part per goods, sets each total
 * against the cached stock balance and lays the result out as rows for a grid. Build fills the
 * list, and FillDataSet copies whatever the list holds at that moment, so it belongs after Build.
 * DefineFields has to give the dataset its columns before FillDataSet opens it and writes to them
 * by name.
 */
#include "inventory/stock_reports/model/JxcProductionParts.h"

#include "data/DataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcProduction.h"

#include <QStringList>

// A linear search; the part returned still belongs to the list, so the pointer is good only until
// Clear or the next Build.
TPart* TPartList::Find_ByGoodsID(int AGoodsID) const
{
    for (const auto& p : FItems)
        if (p->GoodsID == AGoodsID)
            return p.get();
    return nullptr;
}

bool TPartList::Build(const QList<int>& AProductionIDs)
{
    Clear();
    bool ok = true;
    for (int id : AProductionIDs) {
        TJxcProductionDetailList lines;
        // An order that cannot be loaded is skipped and the rest still count, so a false result
        // goes with a list that holds only part of the need.
        if (!lines.LoadFromDB_ByProductionID(id)) {
            ok = false;
            continue;
        }
        for (int i = 0; i < lines.Count(); ++i) {
            const TJxcProductionDetail& line = *lines.Items(i);
            TPart* part = Find_ByGoodsID(line.GoodsID);
            if (!part) {
                auto p = std::make_unique<TPart>();
                // Count() is read before the part is added, so the numbers run 1, 2, 3 without
                // gaps.
                p->ID = p->RowNo = Count() + 1;
                TJxcGoodsSnapshot::Copy(*p, line);
                // The raw pointer is taken before the move; the part itself stays where it is when
                // the vector grows.
                part = p.get();
                FItems.push_back(std::move(p));
            }
            part->NeedQty = TJxcDecimal::Add(part->NeedQty, line.MaterialQty);
        }
    }
    // The balances wait for a second pass because they need the full totals: orders needing 3 and
    // 4 of a goods with 5 in stock give NeedQty 7, RemainQty -2 and LessQty 2.
    for (const auto& p : FItems) {
        // Without a goods list the balance counts as 0, so the whole need shows as short.
        p->Balance = JxcGoodsList() ? JxcGoodsList()->GetGoodsBalance_ByGoodsID(p->GoodsID) : 0;
        p->RemainQty = TJxcDecimal::Sub(p->Balance, p->NeedQty);
        p->LessQty = p->RemainQty < 0 ? -p->RemainQty : 0;
    }
    return ok;
}

void TPartList::DefineFields(TDataSet& ADataSet)
{
    TDataSet& d = ADataSet;
    d.Close();
    d.ClearFields();
    for (const char* f : {"ID", "RowNo", "GoodsID"})
        d.AddField(QLatin1String(f), ftInteger)->SetVisible(false);
    for (const char* f : {"GoodsNo", "Barcode", "GoodsName", "GoodsSpec1", "GoodsSpec2", "GoodsSpec3",
             "GoodsSpec4", "GoodsSpec5", "GoodsUnit"})
        d.AddField(QLatin1String(f), ftString, 200);
    for (const char* f : {"Balance", "NeedQty", "RemainQty", "LessQty"})
        d.AddField(QLatin1String(f), ftFloat);
    d.SetIndexFieldNames(QStringLiteral("RowNo"));
}

void TPartList::FillDataSet(TDataSet& ADataSet) const
{
    TDataSet& d = ADataSet;
    if (!d.Active())
        d.Open();
    // Drops the rows of an earlier fill, so that filling again replaces them.
    d.EmptyDataSet();
    for (const auto& p : FItems) {
        d.Append();
        d.FieldByName(QStringLiteral("ID")).SetAsInteger(p->ID);
        d.FieldByName(QStringLiteral("RowNo")).SetAsInteger(p->RowNo);
        d.FieldByName(QStringLiteral("GoodsID")).SetAsInteger(p->GoodsID);
        d.FieldByName(QStringLiteral("GoodsNo")).SetAsString(p->GoodsNo);
        d.FieldByName(QStringLiteral("Barcode")).SetAsString(p->BarCode);
        d.FieldByName(QStringLiteral("GoodsName")).SetAsString(p->GoodsName);
        d.FieldByName(QStringLiteral("GoodsSpec1")).SetAsString(p->GoodsSpec1);
        d.FieldByName(QStringLiteral("GoodsSpec2")).SetAsString(p->GoodsSpec2);
        d.FieldByName(QStringLiteral("GoodsSpec3")).SetAsString(p->GoodsSpec3);
        d.FieldByName(QStringLiteral("GoodsSpec4")).SetAsString(p->GoodsSpec4);
        d.FieldByName(QStringLiteral("GoodsSpec5")).SetAsString(p->GoodsSpec5);
        d.FieldByName(QStringLiteral("GoodsUnit")).SetAsString(p->GoodsUnit);
        d.FieldByName(QStringLiteral("Balance")).SetAsFloat(p->Balance);
        d.FieldByName(QStringLiteral("NeedQty")).SetAsFloat(p->NeedQty);
        d.FieldByName(QStringLiteral("RemainQty")).SetAsFloat(p->RemainQty);
        // Left empty when the stock covers the need, so the footer sums the shortage only.
        if (p->RemainQty < 0)
            d.FieldByName(QStringLiteral("LessQty")).SetAsFloat(p->LessQty);
        d.Post();
    }
    d.First();
}

// Each rule holds field, caption, width and alignment, and for quantities a format with up to six
// decimals; the field names must match those in DefineFields.
QStringList TPartList::DisplayRules()
{
    return {
        QStringLiteral("GoodsNo,货号,15,left"),
        QStringLiteral("Barcode,条码,15,left"),
        QStringLiteral("GoodsName,物料名称,25,left"),
        QStringLiteral("GoodsSpec1,规格,15,center"),
        QStringLiteral("GoodsSpec2,型号,15,center"),
        QStringLiteral("GoodsSpec3,品牌,15,center"),
        QStringLiteral("GoodsSpec4,尺码,15,center"),
        QStringLiteral("GoodsSpec5,颜色,15,center"),
        QStringLiteral("GoodsUnit,单位,5,center"),
        QStringLiteral("Balance,当前库存,10,center,0.######"),
        QStringLiteral("NeedQty,所需数量,10,center,0.######"),
        QStringLiteral("RemainQty,结存数量,10,center,0.######"),
        QStringLiteral("LessQty,缺货数量,10,center,0.######"),
    };
}
