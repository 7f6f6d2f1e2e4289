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
class TJxcTransContext;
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
    // The batch form found nothing open under the order's lock (another
    // workstation received it meanwhile): nothing stored, SaveData true.
    bool FNothingOpen = false;

    double GetStockInQty() const;
    QString MakeStockInGoodsText_500() const;
    [[nodiscard]] virtual bool SaveData() = 0;

protected:
    bool LoadOrder();
    // Locks the order row, reads the order again and runs ReadUnderLock
    // before anything moves, all in the one transaction.
    [[nodiscard]] bool Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf);
    virtual bool ReadUnderLock(TJxcTransContext& ACtx) = 0;
};

// The caller sets FPurchaseID and fills FDetailList and FThisQtyList.
class TJxcPurchaseStockInTrans_ForSingle : public TJxcPurchaseStockInTrans {
public:
    TDateTime BusinessDateTime = 0; // 0: now
    QString RemarkForSelf;
    [[nodiscard]] bool SaveData() override;

protected:
    // Refuses ("操作失败，采购单的入库数量已经发生了变动，请重新操作。")
    // when a line that moves no longer holds what the user reviewed.
    bool ReadUnderLock(TJxcTransContext& ACtx) override;
};

// The caller sets FPurchaseID only.
class TJxcPurchaseStockInTrans_ForBatch : public TJxcPurchaseStockInTrans {
public:
    [[nodiscard]] bool SaveData() override;

protected:
    // Every line's open quantity as stored under the lock.
    bool ReadUnderLock(TJxcTransContext& ACtx) override;
};

class TJxcPurchaseStockInTrans_UI {
public:
    TJxcPurchaseStockInTrans_UI() = delete;
    // Everything still open of one order; AError the reason on failure.
    // ANothingOpen: another workstation had received all of it meanwhile.
    [[nodiscard]] static bool DoTrans(
        int APurchaseID, QString* AError = nullptr, bool* ANothingOpen = nullptr);
};

// A stored receipt reviewed again: its date and remark only (stock, lines
// and order stay).
class TJxcPurchaseStockInReview {
public:
    TJxcPurchaseStockInReview() = delete;
    [[nodiscard]] static bool Save(
        int AInID, TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString& AError);
};
