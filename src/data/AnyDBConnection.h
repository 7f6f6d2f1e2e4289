#pragma once
// One database connection and its one transaction, as the application's
// database module holds them. Database objects bind to it and queries run
// on it; it runs each statement written with ":Name" placeholders, binding
// values by name and by kind.
//
// Outside an explicit transaction every statement runs in a transaction of
// its own that commits when it succeeds and rolls back when it fails.
// Inside one (StartTransaction ... Commit / Rollback) all statements share
// it. Statements that read or change rows are kept for reuse by the
// following statements of the same text, in either kind of transaction (a
// statement runs in the transaction running when it executes), so a batch
// of inserts, the next document or the next order's stock-out prepares each
// text once per connection; a schema change on this connection, a new
// transaction object or closing drops them. Transactions read committed data and
// wait LockTimeoutSeconds for a row another connection holds, then fail.
//
// Failures throw fb::Error; no text of this class or its errors shows the
// password.

#include "data/AnyFieldParam.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbTransaction.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fb {
class Statement;
}

// The value one placeholder name receives.
struct TAnyDBBindValue {
    enum TKind { bkVariant, bkText, bkBytes };
    TKind Kind = bkVariant;
    QString FieldName; // decides how a double is sent (a name ending in "DateTime": a date-time)
    QVariant Value; // bkVariant
    QString Text; // bkText: a memo (a text blob or text column)
    QByteArray Bytes; // bkBytes: a stream (a binary blob)
};

// Placeholder names compare ignoring ASCII case.
class TAnyDBBindValues {
public:
    // Takes the lists in order; a later parameter of the same name replaces
    // an earlier one, so a where parameter wins over a data parameter.
    // Expression parameters carry no value and are skipped. An empty memo
    // stays unbound (NULL) unless memo texts go as UTF-16 bytes.
    void AddList(const TAnyFieldParamList& AList, bool ABlobTextIsWideString = false);
    void Set(const QString& AName, const TAnyDBBindValue& AValue);
    const TAnyDBBindValue* Find(const QString& AName) const;
    bool IsEmpty() const { return m_values.empty(); }
    int Count() const { return int(m_values.size()); }

    // Binds every placeholder (names in order, repeats included) whose name
    // has a value; the others go as NULL. A double goes as a date-time when
    // its field name ends with "DateTime"; a Boolean goes as 1 or 0 unless
    // the column is BOOLEAN; texts go as UTF-8 (text blobs included).
    void BindTo(fb::Statement& AStatement, const QStringList& ANames) const;
    // One variant value at placeholder AIndex, by the rules above.
    static void BindVariant(
        fb::Statement& AStatement, int AIndex, const QVariant& AValue, const QString& AFieldName);

private:
    // A statement has a handful of placeholders: a plain list beats a hash.
    std::vector<std::pair<QString, TAnyDBBindValue>> m_values;
};

class TAnyDBConnection {
public:
    TAnyDBConnection();
    // Rolls back what is still open and detaches.
    ~TAnyDBConnection();
    TAnyDBConnection(const TAnyDBConnection&) = delete;
    TAnyDBConnection& operator=(const TAnyDBConnection&) = delete;

    // Closes an open connection first; the next Open uses the new values.
    void SetConnectionParams(const TFirebirdConnectionParams& AParams);
    const TFirebirdConnectionParams& ConnectionParams() const { return m_params; }
    // "server@database" or the database path; never the password.
    QString GetConnectionText() const { return m_params.ConnectionText(); }

    // Seconds a statement waits for a row another connection holds before
    // it fails. From the next transaction on.
    static constexpr int DefaultLockTimeoutSeconds = 5;
    int LockTimeoutSeconds() const { return m_lockTimeout; }
    void SetLockTimeoutSeconds(int ASeconds); // 1..3600

    // Attaches when not attached. Throws fb::Error.
    void Open();
    // Rolls back a running transaction and detaches; never throws.
    void Close();
    bool Connected() const;

    bool InTransaction() const;
    // Throws when one is running already or the connection cannot be
    // opened (a configured, closed connection is opened first).
    void StartTransaction();
    // Throw fb::Error. A commit that fails leaves the transaction running.
    void Commit();
    void Rollback();

    // Runs a statement that returns no rows; the rows it changed. A closed
    // connection with parameters set is opened first.
    qint64 ExecSql(const QString& ASql, const TAnyDBBindValues& AValues);
    // ExecSql for an insert of one row of values written with "?"
    // placeholders, whose values ABind sets by position (a row of a batch,
    // no names to match): 1 when it did not throw, the server not asked for
    // the count (a round of its own for every row).
    qint64 ExecPositional(const QString& ASql, const std::function<void(fb::Statement&)>& ABind);
    // Opens the statement's cursor and hands it to ARead, then closes it.
    void OpenSql(const QString& ASql, const TAnyDBBindValues& AValues,
        const std::function<void(fb::Statement&)>& ARead);

    // Schema questions from the system tables (ASCII case ignored). Names
    // that are no plain identifier are never looked up. Throw fb::Error
    // when the question cannot be asked.
    bool TableExists(const QString& ATableName);
    bool FieldExists(const QString& ATableName, const QString& AFieldName);

    // A statement ("?" placeholders) prepared in the running transaction,
    // owned by the caller, for a loop that runs it many times there. Throws
    // fb::Error when no transaction runs. Valid while PreparedEpoch() stays
    // the same (a schema change or a reconnect drops prepared statements).
    std::unique_ptr<fb::Statement> PrepareInTransaction(const QString& ASql);
    quint64 PreparedEpoch() const { return m_preparedEpoch; }

    // Expires with this object: datasets that re-run their select later
    // hold it to know whether the connection is still there.
    std::weak_ptr<const bool> Alive() const { return m_alive; }

    // The layer underneath, for what the database object does not offer.
    fb::Connection& FbConnection() { return m_connection; }

private:
    // Runs AWork on the prepared statement, in the running transaction or
    // in one of its own.
    void Run(const QString& ASql, const TAnyDBBindValues& AValues,
        const std::function<void(fb::Statement&)>& AWork);
    // The same for a text in "?" form, its values set by ABind.
    void RunText(const QString& ATranslated, const std::function<void(fb::Statement&)>& ABind,
        const std::function<void(fb::Statement&)>& AWork);
    // The "?" form of a text and its placeholder names, remembered per text.
    const std::pair<QString, QStringList>& Translate(const QString& ASql);
    std::shared_ptr<fb::Statement> Prepare(const QString& ATranslated, bool AReuse);
    void DropPrepared();
    void SchemaMayChange();
    fb::Transaction& Transaction();

    TFirebirdConnectionParams m_params;
    fb::Connection m_connection;
    std::unique_ptr<fb::Transaction> m_transaction;
    int m_lockTimeout = DefaultLockTimeoutSeconds;
    // Prepared statements by their "?" text, kept across transactions.
    QHash<QString, std::shared_ptr<fb::Statement>> m_prepared;
    // The last of them asked for, and its text (one of m_prepared's).
    std::pair<QString, std::shared_ptr<fb::Statement>> m_lastPrepared;
    quint64 m_preparedEpoch = 0;
    QHash<QString, std::pair<QString, QStringList>> m_translations;
    QSet<QString> m_knownTables; // upper-case, and as last asked
    QSet<QString> m_knownFields; // "TABLE.FIELD"
    std::shared_ptr<const bool> m_alive;
};
