/*
 * Picks new integer keys and stores rows under them. A key taken from the tables is only a
 * proposal, since another workstation may store the same one first, so the storing methods loop:
 * take a key, write, and on a duplicate-key error try again, up to MaxAttempts. The key query and
 * the write share a transaction, which KeyTransaction opens when the caller has none. Methods that
 * return a new key report failure as 0, GetMaxKeyID as a negative number.
 */
#include "data/AnyDBKeys.h"

#include "data/AnyDB_Firedac.h"
#include "data/DataSet.h"
#include "data/FDConnectionHelper.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/text/TextPrimitives.h"

#include <QRandomGenerator>
#include <QThread>

#include <limits>

namespace anydbkeys_detail {

struct KeyEntry {
    QString Table;
    QString Field; // empty: the caller's key field
};

// Entries of an other-table list: each separator becomes one split point;
// "Table.Field" is cut at its first "." (both parts trimmed with ATrimParts).
QList<KeyEntry> SplitEntries(const QString& AText, const QString& ASeparators, bool ATrimParts)
{
    // "A;B.ID, C" with separators "; ," becomes "A|B.ID||C" and gives A, B.ID and C; the empty
    // piece is skipped. A "|" in the text always separates, listed or not.
    QString text = AText;
    for (QChar& c : text) {
        if (ASeparators.contains(c))
            c = u'|';
    }
    QList<KeyEntry> entries;
    for (const QString& raw : text.split(u'|')) {
        const QString entry = prim::Trim(raw);
        if (entry.isEmpty())
            continue;
        KeyEntry e;
        const qsizetype dot = entry.indexOf(u'.');
        if (dot < 0) {
            e.Table = entry;
        } else {
            e.Table = entry.left(dot);
            e.Field = entry.mid(dot + 1);
            if (ATrimParts) {
                e.Table = prim::Trim(e.Table);
                e.Field = prim::Trim(e.Field);
            }
        }
        entries << e;
    }
    return entries;
}

// Null for another kind of TAnyDB. KeyTransaction then opens nothing, while GetMaxKeyID and
// GetGenerateID return their failure value.
TAnyDBConnection* ConnectionOf(TAnyDB& ADB)
{
    auto* fd = dynamic_cast<TAnyDB_Firedac*>(&ADB);
    return fd ? fd->Connection() : nullptr;
}

// Starts a transaction for the key and its write when the caller runs none,
// and ends it with the outcome. A caller's own transaction is left to it.
class KeyTransaction {
public:
    explicit KeyTransaction(TAnyDB& ADB)
        : m_db(ADB)
    {
        TAnyDBConnection* c = ConnectionOf(ADB);
        m_own = c && !c->InTransaction();
        if (m_own)
            m_db.BeginTrans();
    }
    // True when the work is stored (committed, or left in the caller's transaction).
    bool Finish(bool AStored)
    {
        if (!m_own)
            return AStored;
        // Cleared before EndTrans so that the destructor does not end the transaction a second
        // time.
        m_own = false;
        const QString message = m_db.LastExceptionMessage;
        m_db.EndTrans(AStored);
        if (AStored && m_db.LastExecutionFailed())
            return false; // the commit failed and was rolled back
        if (!AStored)
            m_db.LastExceptionMessage = message; // the failure, not the rollback
        return AStored;
    }
    ~KeyTransaction()
    {
        // Reached when the scope is left without Finish, by an exception for instance: the
        // unfinished work is rolled back.
        if (m_own)
            m_db.EndTrans(false);
    }

private:
    TAnyDB& m_db;
    bool m_own = false;
};

// A short random pause before another attempt, so two workstations that
// collided do not collide again in step.
void PauseBeforeRetry()
{
    // Waits 0 to 3 milliseconds, as bounded(4) excludes 4.
    QThread::msleep(QRandomGenerator::global()->bounded(4));
}

} // namespace anydbkeys_detail

int TAnyDBKeys::GetMaxKeyID(TAnyDB& ADB, const QString& ATableNames, const QString& AKeyFieldName)
{
    TAnyDBConnection* c = anydbkeys_detail::ConnectionOf(ADB);
    if (!c) {
        ADB.LastExceptionMessage = QStringLiteral("数据库未连接");
        return -1;
    }
    QString error;
    const int max = TFDConnectionHelper::GetMaxKeyID(*c, ATableNames, AKeyFieldName, error);
    // Only a negative number means failure; 0 is passed on as an ordinary result.
    if (max < 0) {
        ADB.LastExceptionMessage = error;
        ADB.TryExecuteExceptionCallBack(QStringLiteral(" TAnyDB.GetMaxKeyID"), error);
    }
    return max;
}

int TAnyDBKeys::GetNextKeyID_WithOtherTables(
    TAnyDB& ADB, const QString& ATableName, const QString& AKeyFieldName, const QString& AOtherTableNames)
{
    int result = ADB.GetNextKeyID(ATableName, AKeyFieldName);
    // One failed query fails the whole call: leaving a table out could yield a key already used
    // there.
    if (result <= 0)
        return 0;
    const auto entries = anydbkeys_detail::SplitEntries(AOtherTableNames, QStringLiteral("; ,"), true);
    for (const anydbkeys_detail::KeyEntry& e : entries) {
        const int next = ADB.GetNextKeyID(e.Table, e.Field.isEmpty() ? AKeyFieldName : e.Field);
        if (next <= 0)
            return 0;
        // If the main table offers 12 and another 15, the result is 15, which is free in both.
        result = qMax(result, next);
    }
    return result;
}

int TAnyDBKeys::DoInsert_ReturnNewNextID(TAnyDB& ADB, const QString& ATableName, const QString& AKeyFieldName,
    const QString& AOtherTableNames, int AMinNextID)
{
    // This list is cut at "|", blank and comma but not at ";", unlike the one in
    // GetNextKeyID_WithOtherTables.
    const auto entries = anydbkeys_detail::SplitEntries(AOtherTableNames, QStringLiteral("| ,"), false);
    anydbkeys_detail::KeyTransaction transaction(ADB);
    int result = 0;
    // All attempts run in one transaction. It reads committed data, so a repeated key query can
    // see the row another workstation has just committed.
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        int key = ADB.GetNextKeyID(ATableName, AKeyFieldName);
        for (const anydbkeys_detail::KeyEntry& e : entries) {
            if (key <= 0)
                break;
            const int next = ADB.GetNextKeyID(e.Table, e.Field.isEmpty() ? AKeyFieldName : e.Field);
            key = next <= 0 ? 0 : qMax(key, next);
        }
        if (key <= 0)
            break; // the key query failed: its reason is in LastExceptionMessage
        // A floor set by the caller: with 8 proposed and AMinNextID 100, the row gets 100.
        key = qMax(key, AMinNextID);
        // Removes the key of the previous attempt, or one the caller had set, so the name occurs
        // once.
        ADB.DataParameters().DeleteParam(AKeyFieldName);
        ADB.DataParameters().AddParam_Int32(AKeyFieldName, key);
        if (ADB.DoInsertHoldSQL(ATableName)) {
            result = key;
            break;
        }
        // Only a duplicate key can be cured by a new number; other failures would just repeat.
        if (!IsDuplicateKeyMessage(ADB.LastExceptionMessage) || attempt == MaxAttempts)
            break;
        anydbkeys_detail::PauseBeforeRetry();
    }
    // Cleared only after the loop, because a further attempt needs the caller's other values
    // again.
    ADB.ClearSqlTextAndParams();
    // A failed commit turns success into 0, so with a transaction of its own the key is returned
    // only for a stored row.
    return transaction.Finish(result > 0) ? result : 0;
}

int TAnyDBKeys::DoPost_ReturnNextID(TAnyDB& ADB, TDataSet& ADataSet, const QString& ATableName,
    const QString& AKeyFieldName, const QString& AOtherTableNames)
{
    // Checked before KeyTransaction is built, so a missing field leaves no transaction to undo.
    TField* field = ADataSet.FindField(AKeyFieldName);
    if (!field) {
        ADB.LastExceptionMessage = QStringLiteral("数据集没有字段%1").arg(AKeyFieldName);
        ADB.TryExecuteExceptionCallBack(
            QStringLiteral(" TAnyDB.DoPost_ReturnNextID"), ADB.LastExceptionMessage);
        return 0;
    }
    anydbkeys_detail::KeyTransaction transaction(ADB);
    int result = 0;
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const int key = GetNextKeyID_WithOtherTables(ADB, ATableName, AKeyFieldName, AOtherTableNames);
        if (key <= 0)
            break;
        QString failure;
        if (!field->SetAsInteger(key)) {
            failure = ADataSet.LastError();
        } else if (ADataSet.Post()) {
            result = key;
            break;
        } else {
            failure = ADataSet.LastError();
            // With attempts left, a duplicate goes round again unreported; the callback hears only
            // of the failure that ends the loop.
            if (IsDuplicateKeyMessage(failure) && attempt < MaxAttempts) {
                anydbkeys_detail::PauseBeforeRetry();
                continue;
            }
        }
        ADB.LastExceptionMessage = failure;
        ADB.TryExecuteExceptionCallBack(QStringLiteral(" TAnyDB.DoPost_ReturnNextID"), failure);
        break;
    }
    return transaction.Finish(result > 0) ? result : 0;
}

QString TAnyDBKeys::GetNextNo(
    TAnyDB& ADB, const QString& ATableName, const QString& ANoFieldName, TDateTime ADateTime)
{
    // Trimmed so that the suffixes join the name directly: " OrderNo " gives OrderNo_Date and
    // OrderNo_ID.
    const QString field = prim::Trim(ANoFieldName);
    return ADB.GetNextNo(
        ATableName, field + QStringLiteral("_Date"), field + QStringLiteral("_ID"), ADateTime);
}

int TAnyDBKeys::GetGenerateID(TAnyDB& ADB, const QString& AGenerateName)
{
    TAnyDBConnection* c = anydbkeys_detail::ConnectionOf(ADB);
    const QString name = prim::Trim(AGenerateName);
    // A generator's name cannot be a bound parameter and has to go into the text itself, so a name
    // that is no plain identifier is refused.
    if (!c || !TAnyFieldParamList::IsSqlIdentifier(name))
        return 0;
    qint64 value = 0;
    try {
        // RDB$DATABASE holds exactly one row, so the generator steps once. Generators stand
        // outside transactions: the number stays used even after a rollback.
        c->OpenSql(QStringLiteral("select GEN_ID(%1,1) from RDB$DATABASE").arg(name), TAnyDBBindValues(),
            [&value](fb::Statement& st) {
                if (st.fetch())
                    value = st.value(0).toLongLong();
            });
    } catch (const fb::Error& e) {
        ADB.LastExceptionMessage = e.message();
        return 0;
    }
    // 2147483647 is the last value passed on; 2147483648 gives 0 instead of wrapping to a negative
    // key.
    return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

bool TAnyDBKeys::IsDuplicateKeyMessage(const QString& AMessage)
{
    // Rests on the server's wording, for a key constraint and for a unique index. A message worded
    // otherwise counts as a different failure and ends the retries.
    return prim::PosNoCase(QStringLiteral("PRIMARY or UNIQUE KEY constraint"), AMessage) > 0
        || prim::PosNoCase(QStringLiteral("attempt to store duplicate value"), AMessage) > 0;
}
