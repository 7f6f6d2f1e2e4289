#pragma once
// A quantity typed where a scanner's Enter would store it at once (a quick
// purchase, an order's lines, a stock-in or stock-out, a production order,
// a stock correction) is asked about first when it looks like a slip: a
// barcode's digits (8 or more: EAN-8 is the shortest goods barcode) or a
// number far beyond anything the shop holds or has moved of that goods.
// The rule reads the value, not the typing's pace: a scanner that types
// slowly, or a shop's own short goods number scanned, is caught the same.

#include <QList>
#include <QString>

struct TJxcTypedQtyEntry {
    int Row = 0; // the line shown (from 1); 0 for a window of one goods
    QString Field; // "数量", "本次入库"
    QString Typed; // as typed ("69012346", "3包*500")
    int GoodsID = 0;
    double Qty = 0; // the pieces the text reads as
};

class TJxcScanLikeQty {
public:
    TJxcScanLikeQty() = delete;
    // The smallest quantity with a barcode's 8 whole digits.
    static constexpr double BarcodeQty = 10'000'000;
    // Far beyond: more than this many times the largest of the stock held,
    // one purchase line and one movement of the ledger (at least Floor).
    static constexpr double FarFactor = 100;
    static constexpr double Floor = 10;

    // The largest quantity the shop holds, has bought on one line or moved
    // at once of the goods (0 for a goods never held nor moved).
    static double Reference(int AGoodsID);
    static bool IsSlip(double AQty, double AReference);
    // The question asked before the entries are stored, naming each slip
    // with what the shop holds and has moved at most; empty when none is.
    static QString Question(const QList<TJxcTypedQtyEntry>& AEntries);
};
