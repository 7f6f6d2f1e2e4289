#pragma once
// The goods snapshot a line, document or ledger row keeps of its goods
// (GoodsID, GoodsNo, BarCode, GoodsName, GoodsSpec1..5, GoodsUnit), copied
// between any two records that have those members.

class TJxcGoodsSnapshot {
public:
    TJxcGoodsSnapshot() = delete;
    template <class TTo, class TFrom> static void Copy(TTo& ATo, const TFrom& AFrom)
    {
        ATo.GoodsID = AFrom.GoodsID;
        ATo.GoodsNo = AFrom.GoodsNo;
        ATo.BarCode = AFrom.BarCode;
        ATo.GoodsName = AFrom.GoodsName;
        ATo.GoodsSpec1 = AFrom.GoodsSpec1;
        ATo.GoodsSpec2 = AFrom.GoodsSpec2;
        ATo.GoodsSpec3 = AFrom.GoodsSpec3;
        ATo.GoodsSpec4 = AFrom.GoodsSpec4;
        ATo.GoodsSpec5 = AFrom.GoodsSpec5;
        ATo.GoodsUnit = AFrom.GoodsUnit;
    }
};
