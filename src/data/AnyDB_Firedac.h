#pragma once
// The database object on a real connection (TAnyDBConnection: one
// connection and its one transaction). It runs the statements TAnyDB
// builds, binds parameters by name and kind, opens callers' datasets, and
// starts and ends the one shared transaction.
//
// Binding: data parameters first, then where parameters, so a where
// parameter wins over a data parameter of the same name. A double whose
// field name ends with "DateTime" goes as a date-time; memos and texts go as
// UTF-8 (text blobs included); streams as binary blobs.
//
// Transactions: outside BeginTrans ... EndTrans every statement commits by
// itself. BeginTrans while a transaction runs commits it first, and
// CloseConnection commits a running one; both write a line to the text log
// when they do. When BeginTrans cannot start the transaction, every
// statement fails until the sequence ends with EndTrans (or Commit/Rollback),
// so a batch never runs half outside its transaction. A row another
// connection holds makes a statement wait the connection's lock timeout
// and then fail like any other.

#include "data/AnyDB.h"
#include "data/AnyDBConnection.h"
#include "data/FbQuery.h"

#include <memory>
#include <vector>

class TAnyDB_Firedac : public TAnyDB {
public:
    TAnyDB_Firedac();
    // Commits a running transaction and disconnects, as CloseConnection.
    ~TAnyDB_Firedac() override;

    // Memo parameters as UTF-16 bytes instead of UTF-8 text. Off; the
    // program never turns it on.
    bool BolbTextIsWideString = false;

    // Uses AConnection (not owned; nullptr unbinds). Nothing is opened.
    void BindConnection(TAnyDBConnection* AConnection);
    // A connection of its own, freed by DestroyConnectionAndTransaction or
    // with the object.
    void CreateFdConnectionAndTransaction();
    void DestroyConnectionAndTransaction();
    TAnyDBConnection* Connection() const { return FConnection; }

    // CloseConnection, then connect; false (no message) when connecting fails.
    bool ReOpenDatabase();

    // New queries (caller frees) on the connection. Blob values are read
    // with the rows in all three.
    std::unique_ptr<TFbQuery> CreateFdQuery_Default();
    std::unique_ptr<TFbQuery> CreateFdQuery_IngoreBlobFields();
    std::unique_ptr<TFbQuery> CreateFdQuery_TotalRecordCount();

    using TAnyDB::GetNextKeyID;
    using TAnyDB::OpenDataSet;

    // Any dataset: a TFbQuery takes the statement as its own query; another
    // dataset is filled as a memory table (both re-run it when reopened).
    // False for nullptr or a failure; always clears the building state.
    bool OpenDataSet(TDataSet* ADataSet) override;
    // With AShowError a failure shows "数据库连接失败" and the reason (never
    // the password). The reason also goes to LastExceptionMessage.
    bool OpenConnection(bool AShowError) override;
    // False only when the running transaction could not be committed (it
    // is rolled back; the reason in LastExceptionMessage).
    bool CloseConnection() override;
    void BeginTrans() override;
    // A commit that fails rolls back; the reason in LastExceptionMessage
    // and LastExecutionFailed() is true.
    void CommitTrans() override;
    void RollbackTrans() override;

    // Largest key + 1 over the tables (TFDConnectionHelper::GetNextKeyID);
    // at least 1. 0 when a table's query fails, the reason in
    // LastExceptionMessage and LastExecutionFailed() true. Runs in the
    // running transaction, if any, and leaves the statement under
    // construction alone.
    int GetNextKeyID(const QString& ATableName, const QString& AKeyFieldName) override;
    // The same, the first table restricted to AWhereName = AWhereValue.
    int GetNextKeyID(const QString& ATableName, const QString& AKeyFieldName, const QString& AWhereName,
        int AWhereValue) override;
    // APre + "yyyymmdd" + the day's counter + 1, at least 4 digits.
    QString GetNextKeyNo(const QString& ATableName, const QString& AKeyFieldName, TDateTime ADateTime,
        const QString& APre) override;
    // "yyyymmdd" + the day's largest counter + 1, at least 4 digits.
    QString GetNextNo(const QString& ATableName, const QString& ADateFieldName, const QString& AIDFieldName,
        TDateTime ADateTime) override;

    // Binds by position to one kept statement per table and column list,
    // the names checked once; with the statement log on or a name refused,
    // DoInsert's own road.
    [[nodiscard]] bool DoInsertValues(
        const QString& ATableName, const QStringList& AColumns, const QVariantList& AValues) override;

protected:
    int Virtual_ExecuteNonQuery(bool AClear) override;
    QVariant Virtual_ExecuteScalar(bool AClear) override;
    std::unique_ptr<TDataSet> Virtual_DoSelect_DataSet(bool AClear) override;
    bool Virtual_SelectEachRow(const std::function<void(const TDataSet&)>& ARow, bool AClear) override;
    bool Virtual_SelectEachRecord(
        const std::function<void(const TAnyDBRecord&)>& ARecord, bool AClear, bool ABeside) override;
    bool GetIsConnected() const override;
    // Also asks the schema: the table (and its field) must exist.
    bool CheckTableName(const QString& ATableName, QString& AError) override;
    bool CheckFieldName(const QString& ATableName, const QString& AFieldName, QString& AError) override;

private:
    // Why the statement about to run must not: a refused name, no
    // connection, a transaction that did not start. Empty when it may run.
    QString BlockingReason() const;
    TAnyDBBindValues BindValues();
    TAnyDBConnection* FConnection = nullptr;
    std::unique_ptr<TAnyDBConnection> FOwnedConnection;
    QString FBeginFailure;
    // DoInsertValues' text for one table and column list, checked once
    // while the schema the connection knows stays the same.
    struct TValuesInsert {
        QString Table;
        QStringList Columns;
        QString NamedSql; // as DoInsert writes it, for the after-execute hook
        QString Sql; // "?" placeholders
        quint64 Epoch = 0;
    } FValuesInsert;
};
