#pragma once
// One step of a sales order on its money tracks ("收款", "开票"), one
// order at a time or many at once, and the batch stock-out. Each save is
// one transaction: the record, the order's collected (invoiced) money
// re-read under a lock on the order row and raised exactly, and the state
// recomputed from what is stored (TJxcSalesThreeStatesCheck).
//
// Batches run under a fixed policy: collection and stock-out commit order
// by order and stop at the first failure (the orders before it stay done);
// invoicing is all or nothing. The outcome names every order that failed
// or was not processed.

#include "utils/text/DateTimeValue.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TJxcSales;

// What the single dialogs propose for a new record.
struct TJxcSalesMoneyProposal {
    double Money = 0; // the open amount (may be negative when over-collected)
    QString AccountName; // the customer's last account (collection only)
};

// A record as the user confirmed it.
struct TJxcSalesMoneyInput {
    double Money = 0;
    QString AccountName; // collection only
    TDateTime BusinessDateTime = 0; // 0: now
    QString Remark;
};

enum class TJxcSalesMoneyTrack { Collection, Invoice };

class TJxcSalesMoneyRecords {
public:
    TJxcSalesMoneyRecords() = delete;

    // False when the order cannot be read.
    static bool Propose(TJxcSalesMoneyTrack ATrack, int ASalesID, TJxcSalesMoneyProposal& AProposal);

    // Asked before a new record whose amount is above what the order has
    // open now (TNumberStateUtils::AboveOpenQuestion); empty when not above.
    static QString AboveOpenQuestion(TJxcSalesMoneyTrack ATrack, int ASalesID, double AMoney);

    // A new record. AError: a refusal ("收款金额不能为0元") with ARefused set,
    // or the failing step. The new ChangeID / InvoiceID, 0 when nothing was stored.
    [[nodiscard]] static int SaveNew(TJxcSalesMoneyTrack ATrack, int ASalesID,
        const TJxcSalesMoneyInput& AInput, QString* AError = nullptr, bool* ARefused = nullptr);

    // A stored record under review: its date, remark and account may change;
    // a higher amount only within the order's open amount.
    [[nodiscard]] static bool SaveReviewed(TJxcSalesMoneyTrack ATrack, int ARecordID,
        const TJxcSalesMoneyInput& AInput, QString* AError = nullptr, bool* ARefused = nullptr);

    // The stored record of a review: its order, amount, date, remark, account.
    struct TStored {
        int SalesID = 0;
        TJxcSalesMoneyInput Input;
        TDateTime CreationDateTime = 0;
        QString IDString; // "SZ-..." / "KP-..."
    };
    static bool LoadStored(TJxcSalesMoneyTrack ATrack, int ARecordID, TStored& AStored);

    static QString ZeroText(TJxcSalesMoneyTrack ATrack);
    static QString OverText(TJxcSalesMoneyTrack ATrack);
};

// A stored stock-out under review: only its date and remark change (no
// stock, line or order quantity); the order's stock-out date follows.
class TJxcSalesStockOutReview {
public:
    TJxcSalesStockOutReview() = delete;
    struct TStored {
        int OutID = 0;
        int SalesID = 0;
        TDateTime BusinessDateTime = 0; // the creation time when none was stored
        TDateTime CreationDateTime = 0;
        QString RemarkForSelf;
        double OutGoodsQty = 0;
        QString IDString; // "CK-..."
        QHash<int, double> MovedQty; // by sales DetailID
    };
    static bool Load(int AOutID, TStored& AStored);
    [[nodiscard]] static bool Save(
        int AOutID, TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString* AError = nullptr);

    // One line of a sales stock-out (a ledger row): false unless it is a
    // sales stock-out whose order and line still exist.
    struct TStoredLine {
        int ChangeID = 0;
        QString SalesIDString;
        QString FriendName;
        QString GoodsText; // name and shown specs
        double SalesQty = 0; // the line's Qty
        double OutQty = 0;
        TDateTime CreationDateTime = 0;
        QString Remark;
    };
    static bool LoadLine(int AChangeID, TStoredLine& ALine);
    // The ledger row's remark column holds this many characters.
    static constexpr int LineRemarkSize = 50;
    // Only the remark changes.
    [[nodiscard]] static bool SaveLineRemark(
        int AChangeID, const QString& ARemark, QString* AError = nullptr);
};

class TJxcOrderStateBatchHelper {
public:
    TJxcOrderStateBatchHelper() = delete;
    // The pause between orders: 300 ms up to 10 orders, else 4000 / count.
    static int GetDelayms(int ACheckedCount);
    // What a money batch (collection, invoice, payment) records for one
    // order: its open money in the cents shown, the rule its state is
    // judged by (TNumberStateUtils::GetOpenMoney).
    static double OpenMoney(double ATotal, double ADone);
    // The sum the batch proposes for orders given as (total, done): each
    // order's open money as recorded, added exactly, so the amount the
    // user confirms is the amount stored.
    static double SumOpenMoney(const QList<QPair<double, double>>& ATotalDone);
    // A filter menu's item: "%s (%d笔)", the name padded with blanks to
    // APadWidth bytes of GBK width so the counts line up.
    static QString MenuCaption(const QString& AName, int ACount, int APadWidth);
};

enum class TJxcSalesBatchKind { Collection, Invoice, StockOut };

struct TJxcSalesBatchArgs {
    TJxcSalesBatchKind Kind = TJxcSalesBatchKind::Collection;
    QList<int> SalesIDs; // in list order
    QString AccountName; // collection
    QString Remark; // collection and invoice
    // Before each order (the display and the pause); may be empty.
    std::function<void(int AIndex, int ASalesID)> BeforeOrder;
};

struct TJxcSalesBatchOutcome {
    bool Ok = false;
    QList<int> Done; // stored (for invoicing: only when the run committed)
    QList<int> Skipped; // left out without failing the run
    // Nothing was open any more when the order was locked (another
    // workstation finished it meanwhile): left out, named in the message.
    QList<int> Finished;
    int FailedSalesID = 0;
    QList<int> NotRun; // after the failure
    QString Error; // the failure's reason
    double Total = 0; // money or quantity of what stays stored

    // "批处理结束，一共收款%.2f元！" ... or "批处理失败！" with the orders
    // that failed or were not processed and, last, the reason.
    QString MessageText(TJxcSalesBatchKind AKind) const;
};

class TJxcSalesBatchRun {
public:
    TJxcSalesBatchRun() = delete;
    static TJxcSalesBatchOutcome Run(const TJxcSalesBatchArgs& AArgs);
    static QString ConfirmText(TJxcSalesBatchKind AKind, int ACount);
    static QString CaptionText(TJxcSalesBatchKind AKind); // "批量收款" ...
};
