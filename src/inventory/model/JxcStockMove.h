#pragma once
// The write sequences that move stock: a shipment of a sales order, a
// receipt of a purchase order, and the begin and finish of a production
// order. Each is one database transaction on the connection given.
//
// Several workstations may move the same goods at once. Every movement
// locks the goods rows it changes (in ascending key order, so two
// documents never wait on each other crosswise), reads the balance the
// last committed movement left, writes the ledger row with that balance
// before and after, and writes the new absolute balance; the lock holds
// until the document commits or rolls back. A sequence that still loses
// against another workstation (update conflict, deadlock, lock time-out)
// is rolled back and run again from its start.

#include "inventory/model/JxcStock.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TAnyDB;

// One save sequence on one connection: the failing step and its reason.
class TJxcTransContext {
public:
    explicit TJxcTransContext(TAnyDB& ADB)
        : DB(ADB)
    {
    }
    TAnyDB& DB;
    QString FailedStep;
    QString Reason;
    int LastChangeID = 0; // the ledger key this run stored last
    // Rows this run holds locked ("table/key") and the goods balances it read
    // under those locks or wrote since: nobody else can change them before
    // the run ends, so a second lock or read asks the server nothing.
    QSet<QString> Locked;
    QHash<int, double> Balances;

    // Records the step ("TJxcStockOut.DB_Insert") with AReason, or the
    // database object's last failure; always false.
    bool Fail(const QString& AStep, const QString& AReason = QString());
    // "<step>时出错", a line break and the reason.
    QString ErrorText() const;
};

class TJxcTransaction {
public:
    TJxcTransaction() = delete;
    static constexpr int MaxAttempts = 5; // as TAnyDBTransaction::MaxAttempts
    using TSteps = std::function<bool(TJxcTransContext&)>;

    // Runs ASteps through the shared runner (TAnyDBTransaction::Run): one
    // transaction of ADB, committed when they succeed, rolled back otherwise;
    // a run that lost against another workstation is repeated. AError: the
    // failure text, empty on success.
    [[nodiscard]] static bool Run(TAnyDB& ADB, const TSteps& ASteps, QString* AError = nullptr);
    // An update conflict, deadlock, lock conflict or lock time-out.
    static bool IsConflictMessage(const QString& AMessage);
};

// A document line and the quantity this movement moves of it.
struct TJxcStockMoveLine {
    TJxcStockDetailLine Line;
    double ThisQty = 0;
};

// One shipment or receipt of a document.
struct TJxcStockMoveRequest {
    int DocID = 0; // SalesID or PurchaseID
    int FriendID = 0;
    QString FriendRef;
    TDateTime BusinessDateTime = 0; // 0: now
    QString RemarkForSelf;
    QList<TJxcStockMoveLine> Lines;
};

class TJxcStockMove {
public:
    TJxcStockMove() = delete;

    // Locks the goods rows in ascending key order (each once).
    static bool LockGoods(TJxcTransContext& ACtx, QList<int> AGoodsIDs);
    // A goods' balance under its lock (TJxcStockBalance::LockAndRead), once
    // per run: later reads give what the run read or wrote last.
    static bool ReadBalance(TJxcTransContext& ACtx, int AGoodsID, double& ABalance, bool* AExists = nullptr);
    // Locks one row (an order before its lines are read); a row that is
    // not there fails AStep with AMissing, or "找不到记录（编号%1）".
    static bool LockRow(TJxcTransContext& ACtx, const QString& ATable, const QString& AKey, int AValue,
        const QString& AStep, const QString& AMissing = QString());
    // A row the caller locked itself (select … with lock): LockRow of it
    // in this run asks the server nothing.
    static void NoteLocked(TJxcTransContext& ACtx, const QString& ATable, int AValue);

    // One line inside the caller's transaction: the goods' balance read
    // under its lock, the new balance, the quantity added to the line's
    // delivered (received) quantity in the database, then the ledger row.
    // A this-time quantity of 0 writes nothing and succeeds.
    [[nodiscard]] static bool SalesDetailOut(
        TJxcTransContext& ACtx, int AOutID, const TJxcStockMoveLine& ALine);
    [[nodiscard]] static bool PurchaseDetailIn(
        TJxcTransContext& ACtx, int AInID, const TJxcStockMoveLine& ALine);

    // The stock-out (stock-in) row and every moved line, inside the
    // caller's transaction; AOut (AIn) holds the stored row afterwards.
    [[nodiscard]] static bool SalesStockOutSteps(
        TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockOut& AOut);
    [[nodiscard]] static bool PurchaseStockInSteps(
        TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, TJxcStockIn& AIn);

    // The order's own step after the lines (its delivered or received
    // quantity and its state, recomputed from the stored lines), run in
    // the same transaction; none when empty.
    using TOrderOutStep = std::function<bool(TJxcTransContext&, const TJxcStockOut&)>;
    using TOrderInStep = std::function<bool(TJxcTransContext&, const TJxcStockIn&)>;

    // A whole shipment (receipt) as one transaction. The new key in
    // AOutID (AInID) on success.
    [[nodiscard]] static bool SalesStockOut(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
        const TOrderOutStep& AOrderStep, QString* AError = nullptr, int* AOutID = nullptr);
    [[nodiscard]] static bool PurchaseStockIn(TAnyDB& ADB, const TJxcStockMoveRequest& ARequest,
        const TOrderInStep& AOrderStep, QString* AError = nullptr, int* AInID = nullptr);

    // The goods summary of the moved lines ("名称*数量", "，" between,
    // freight, courier-fee and return lines left out, at most 500 characters).
    static QString MakeGoodsText(const TJxcStockMoveRequest& ARequest);
};

class TJxcProductionStock {
public:
    TJxcProductionStock() = delete;

    // Inside the caller's transaction. Begin: state producing, the begin
    // stamp once, every material not yet taken out leaves stock with its
    // ledger row. Finish: state finished, the finish stamp once, the
    // products enter stock with their ledger row; an order already
    // finished is refused ("该生产单已经完成，不能再次完成"), so its
    // products never enter stock twice.
    [[nodiscard]] static bool BeginSteps(TJxcTransContext& ACtx, int AProductionID);
    [[nodiscard]] static bool FinishSteps(TJxcTransContext& ACtx, int AProductionID);

    // The same as whole transactions.
    [[nodiscard]] static bool BeginProduction(TAnyDB& ADB, int AProductionID, QString* AError = nullptr);
    [[nodiscard]] static bool FinishProduction(TAnyDB& ADB, int AProductionID, QString* AError = nullptr);
};
