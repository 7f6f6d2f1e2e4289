#pragma once
// The one runner of a write sequence for every feature: one transaction of
// the shared connection, committed when the steps succeed and rolled back
// when they fail or throw. Windows never commit; they call a model function
// that runs here.

#include <QString>
#include <QVariant>

#include <functional>

class TAnyDB;

class TAnyDBTransaction {
public:
    TAnyDBTransaction() = delete;
    static constexpr int MaxAttempts = 5;

    // The step that failed ("TJxcStockOut.DB_Insert") and why.
    struct TFailure {
        QString Step;
        QString Reason;
    };
    // One run of the steps: true to commit; false after filling AFailure.
    using TSteps = std::function<bool(TFailure& AFailure)>;

    // A run that lost against another workstation is rolled back and
    // repeated (at most MaxAttempts runs). A failed commit is a failure of
    // the step "TAnyDB.CommitTrans". AFailure: empty on success.
    [[nodiscard]] static bool Run(TAnyDB& ADB, const TSteps& ASteps, TFailure* AFailure = nullptr);
    // The same for steps that report no reason of their own.
    [[nodiscard]] static bool Run(TAnyDB& ADB, const std::function<bool()>& ASteps);
    // An update conflict, deadlock, lock conflict or lock time-out.
    static bool IsConflictMessage(const QString& AMessage);

    // One field of the row AKey of ATable, in a run of its own (a record
    // dropped into another group). A key no row has is a failure with
    // nothing written ("记录已不存在"). Table and field names are the
    // caller's own, never outside input.
    [[nodiscard]] static bool StoreField(TAnyDB& ADB, const QString& ATable, const QString& AKeyField,
        int AKey, const QString& AField, const QVariant& AValue, TFailure* AFailure = nullptr);
};
