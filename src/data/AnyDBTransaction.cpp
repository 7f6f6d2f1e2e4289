/*
 * Runs a caller's steps between BeginTrans and CommitTrans, and decides from the failure text
 * whether to start over. The steps may therefore run several times and must rebuild their
 * statements on each run, as StoreField does.
 */
#include "data/AnyDBTransaction.h"

#include "data/AnyDB.h"

#include <QRandomGenerator>
#include <QThread>

bool TAnyDBTransaction::IsConflictMessage(const QString& AMessage)
{
    // The match is on message text, so steps must pass the database's own words on in Reason; an
    // empty Reason is never repeated.
    for (const char* text : {"deadlock", "update conflict", "lock conflict", "lock time-out"}) {
        if (AMessage.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TAnyDBTransaction::Run(TAnyDB& ADB, const TSteps& ASteps, TFailure* AFailure)
{
    if (AFailure)
        *AFailure = TFailure();
    for (int attempt = 1;; ++attempt) {
        TFailure failure;
        ADB.BeginTrans();
        bool done = false;
        try {
            done = ASteps(failure);
        } catch (...) {
            ADB.RollbackTrans();
            throw;
        }
        if (done) {
            ADB.CommitTrans();
            if (!ADB.LastExecutionFailed())
                return true;
            // Rolled back by the failed commit.
            failure = {QStringLiteral("TAnyDB.CommitTrans"), ADB.LastExceptionMessage};
        } else {
            ADB.RollbackTrans();
        }
        if (attempt >= MaxAttempts || !IsConflictMessage(failure.Reason)) {
            if (AFailure)
                *AFailure = failure;
            return false;
        }
        // The other workstation's work has ended; a short random pause
        // keeps two retries from meeting again in step.
        QThread::msleep(1 + QRandomGenerator::global()->bounded(10 * attempt));
    }
}

bool TAnyDBTransaction::Run(TAnyDB& ADB, const std::function<bool()>& ASteps)
{
    // This lambda takes a TFailure, which selects the other overload instead of calling this one
    // again.
    return Run(ADB, [&](TFailure& AFailure) {
        if (ASteps())
            return true;
        AFailure.Reason = ADB.LastExceptionMessage;
        return false;
    });
}

bool TAnyDBTransaction::StoreField(TAnyDB& ADB, const QString& ATable, const QString& AKeyField, int AKey,
    const QString& AField, const QVariant& AValue, TFailure* AFailure)
{
    const QString step = QStringLiteral("%1.%2").arg(ATable, AField);
    return Run(
        ADB,
        [&](TFailure& AFail) {
            ADB.ClearSqlTextAndParams();
            ADB.AddInParam(AField, AValue);
            if (!ADB.DoUpdate(ATable, AKeyField, AKey) || ADB.LastExecutionFailed()) {
                AFail = {step, ADB.LastExceptionMessage};
                return false;
            }
            // An update that matches no row succeeds in SQL, so the count has to be tested. This
            // reason is no conflict text, so the run ends without a retry.
            if (ADB.LastUpdateRowCount == 0) {
                AFail = {step, QStringLiteral("记录已不存在")};
                return false;
            }
            return true;
        },
        AFailure);
}
