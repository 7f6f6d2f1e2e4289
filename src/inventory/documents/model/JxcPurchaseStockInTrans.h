#pragma once
// Receiving goods of one purchase order ("入库") as one transaction on the
// stock runner (TJxcOrderStock::PurchaseStockIn): the stock-in row (InTimes
// the next receipt number of the order), a ledger row and the new balance
// for every line that moves, the lines' received quantities, and the
// order's received quantity and three states recomputed from what is
// stored. Either all of it is committed or nothing; a run that lost
// against another workstation runs again.
//
// The single form takes the quantities the user reviewed; the batch form
// receives every line's open quantity (Qty − StockInQty, negative for a
// line received beyond its quantity). FError holds the reason of a failure.

#include "utils/text/DateTimeValue.h"

#include <QString>

#include <memory>

class TJxcPurchase;
class TJxcPurchaseDetailList;
class TJxcThisQtyList;

class TJxcPurchaseStockInTrans {
public:
    TJxcPurchaseStockInTrans();
    virtual ~TJxcPurchaseStockInTrans();
    TJxcPurchaseStockInTrans(const TJxcPurchaseStockInTrans&) = delete;
    TJxcPurchaseStockInTrans& operator=(const TJxcPurchaseStockInTrans&) = delete;

    int FPurchaseID = 0;
    std::unique_ptr<TJxcPurchase> FPurchase;
    std::unique_ptr<TJxcPurchaseDetailList> FDetailList;
    std::unique_ptr<TJxcThisQtyList> FThisQtyList;
    QString FError;
    int FInID = 0; // the stored receipt after a commit

    double GetStockInQty() const;
    QString MakeStockInGoodsText_500() const;
    virtual bool SaveData() = 0;

protected:
    bool LoadOrder();
    bool Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf);
};

// The caller sets FPurchaseID and fills FDetailList and FThisQtyList.
class TJxcPurchaseStockInTrans_ForSingle : public TJxcPurchaseStockInTrans {
public:
    TDateTime BusinessDateTime = 0; // 0: now
    QString RemarkForSelf;
    bool SaveData() override;
};

// The caller sets FPurchaseID only.
class TJxcPurchaseStockInTrans_ForBatch : public TJxcPurchaseStockInTrans {
public:
    bool SaveData() override;
};

class TJxcPurchaseStockInTrans_UI {
public:
    TJxcPurchaseStockInTrans_UI() = delete;
    // Everything still open of one order; AError the reason on failure.
    static bool DoTrans(int APurchaseID, QString* AError = nullptr);
};

// A stored receipt reviewed again: its date and remark only (stock, lines
// and order stay).
class TJxcPurchaseStockInReview {
public:
    TJxcPurchaseStockInReview() = delete;
    static bool Save(int AInID, TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString& AError);
};
