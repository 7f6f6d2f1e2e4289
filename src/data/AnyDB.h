#pragma once
// TAnyDB: the one door through which the program reads and writes its
// database. A caller builds one statement at a time inside the object (SQL
// lines, data parameters for insert and update values, where parameters for
// conditions, all by name), then calls one operation that completes the
// statement where needed, runs it, answers in a fixed convention and clears
// the building state.
//
// This class is the abstract layer: its virtual operations report failure.
// TAnyDB_Firedac gives them their behaviour on a database connection.
//
// Values only ever reach the SQL text as ":Name" placeholders. Table and
// field names that callers pass as text (tables, key fields, Like field
// lists) must be plain identifiers ([A-Za-z_][A-Za-z0-9_]*; Like fields may
// be "Alias.Field"); a database object with a connection also checks that a
// named table (and field) exists. A refused name makes the next execution
// fail with the reason in LastExceptionMessage; nothing runs.
//
// Results: inserts and DoExecNonQuery are true when rows were affected;
// updates and deletes when they ran (0 rows included); failures never
// raise: -1 rows, scalar 0, a closed dataset, false, with the reason in
// LastExceptionMessage. The scalar operations also come with a bool& AOk
// form that tells a failure from a real 0.
//
// Not re-entrant: one statement is built and run before the next begins.

#include "data/AnyDBRecord.h"
#include "data/AnyFieldParam.h"
#include "data/VarcharFieldList.h"
#include "utils/system/zRtti.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>

class TAnyDB;
class TDataSet;
class TDataSetModel;
class TIntegerList;

enum TAnyDBKind : int { dbAccess2000, dbFireBird, dbSQLite, dbDBX };

// Called with the action name and the failure's message when an operation
// catches a failure. Must not use the object it reports on.
using TAnyDBExceptionEvent
    = std::function<void(TAnyDB& ASender, const QString& AActionName, const QString& AMessage)>;
// Called after each successful statement that returns no rows, with its SQL text.
using TAfterExecuteNonQueryEvent = std::function<void(TAnyDB& ASender, const QString& ASql)>;

class TAnyDB {
public:
    TAnyDB();
    virtual ~TAnyDB();
    TAnyDB(const TAnyDB&) = delete;
    TAnyDB& operator=(const TAnyDB&) = delete;

    // --- state readable by callers ---
    int LastInsertRowCount = -1;
    int LastUpdateRowCount = -1;
    int LastDeleteRowCount = -1;
    QString LastExceptionMessage;
    // True after an execution that failed (also when it reported 0 / empty).
    bool LastExecutionFailed() const { return FLastFailed; }

    TAnyDBKind DatabaseType() const { return FDatabaseKind; }
    void SetDatabaseType(TAnyDBKind AKind) { FDatabaseKind = AKind; }
    bool IsConnected() const { return GetIsConnected(); }

    TDataParameters& DataParameters() { return FDataParameters; }
    TWhereParameters& WhereParameters() { return FWhereParameters; }
    TVarcharFieldList& VarcharFieldList() { return FVarcharFieldList; }
    TStringList& MemberList() { return FMemberList; }

    void SetExceptionEvent(TAnyDBExceptionEvent AEvent) { FExceptionEvent = std::move(AEvent); }
    void SetAfterExecuteNonQuery(TAfterExecuteNonQueryEvent AEvent)
    {
        FAfterExecuteNonQuery = std::move(AEvent);
    }

    // --- the statement under construction ---
    // Every line followed by CR LF.
    QString SqlText() const;
    // Replaces all lines by those of the text; an empty text empties the statement.
    void SetSqlText(const QString& AValue);
    // Appends one line in which every "#39" becomes a single quote.
    void SetSqlNewLine(const QString& AValue);
    void SetNewSqlLine(const QString& AValue) { SetSqlNewLine(AValue); }
    // "(" + value + ")" as SetSqlNewLine; an empty value is ignored.
    void SetNewSqlLineWithBracket(const QString& AValue);
    // Writing adds a data parameter as AddInParam; reading gives 0.
    QVariant InParamsValues(const QString& AName) const;
    void SetInParamsValues(const QString& AName, const QVariant& AValue);

    // One line, unchanged.
    void AddSqlText(const QString& ASql);
    // One line made from a format text ("%s", "%d" ...) and its arguments.
    void AddSqlText(const QString& ASql, const QVariantList& AArgs);
    // Empties the text and both parameter lists; row counts and the last
    // message stay.
    void ClearSqlTextAndParams();
    // Also the member list, the row counts (-1) and the last message.
    void ClearAll();

    // Data parameter named after the field; replaces one of that name.
    TAnyFieldParam* AddInParam(const QString& AFieldName, const QVariant& AValue);
    TAnyFieldParam* AddInParam(const QString& AFieldName, const QString& AParamName, const QVariant& AValue);
    // One data parameter per column member of the entity chosen by the
    // member expression; the names taken, comma-separated.
    QString AddInParams_FromEntify(const TRttiInstance& AEntity, const QString& AMemberExpression);
    QString AddInParams_FromObject(const TRttiInstance& AObject, const QString& AMemberExpression);
    // Where parameter: condition field and placeholder AFieldName. Always
    // appended; for one name the value added last is the one bound.
    TAnyFieldParam* AddWhereParam(const QString& AFieldName, const QVariant& AValue);
    TAnyFieldParam* AddWhereParam(
        const QString& AFieldName, const QString& AParamName, const QVariant& AValue);

    // Appends "[ APre ](<LikeCondition(F0, Key0)> or ...)" with "%KEY%" for
    // every field (the key as LikeKey makes it, cut so the pattern fits a
    // varchar of known length). Fields are split at "," and "|"; repeats and
    // empty names are dropped; an empty list adds nothing.
    void AddSQLText_Likes(const QString& APre, const QString& AFieldNames, const QString& AKey);
    void AddSQLText_And_Likes(const QString& AFieldNames, const QString& AKey);
    void AddSQLText_Or_Likes(const QString& AFieldNames, const QString& AKey);
    void AddSQLText_Where_Likes(const QString& AFieldNames, const QString& AKey);
    // "(Upper(AFieldName) Like cast(:AParamName as varchar(N)) escape '\')".
    // The placeholder is as wide as the longest pattern, not as the column:
    // a key as long as the column, or longer, is looked for instead of
    // failing the whole search ("string right truncation").
    static QString LikeCondition(const QString& AFieldName, const QString& AParamName);
    // N: the widest varchar of UTF8 characters.
    static constexpr int LikePatternMaxLength = 8191;
    // A typed search key as it is looked for: trimmed, one "%" at its start
    // and one at its end taken off ("%abc%" finds what "abc" finds), trimmed
    // again, its letters upper-cased as Upper() does the field's, full-width
    // and accented ones too. The "%" and "_" left inside are wildcards.
    static QString LikeKey(const QString& AKey);
    // "%" + AKey with "\" escaped by "\" + "%", cut so it fits a column of
    // AMaxLength characters (0: no limit but the placeholder's width); for
    // LikeCondition. The key's "%" and "_" stay wildcards: it is a bound
    // value, never part of the statement.
    static QString LikePattern(const QString& AKey, int AMaxLength = 0);

    // --- statements ---
    [[nodiscard]] bool DoExecNonQuery(const QString& ASql);
    [[nodiscard]] bool DoInsert();
    [[nodiscard]] bool DoInsert(const QString& ATableName);
    // As DoInsert(ATableName), but the text and parameters stay for another attempt.
    [[nodiscard]] bool DoInsertHoldSQL(const QString& ATableName);
    // One row of AValues under the column names AColumns (in that order),
    // stored and reported as AddInParam(column, value) for each and
    // DoInsert(ATableName) would; the statement under construction is
    // emptied. This class runs exactly that.
    [[nodiscard]] virtual bool DoInsertValues(
        const QString& ATableName, const QStringList& AColumns, const QVariantList& AValues);
    [[nodiscard]] bool DoUpdate();
    [[nodiscard]] bool DoUpdate(const QString& ATableName);
    [[nodiscard]] bool DoUpdate(
        const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    [[nodiscard]] int DoUpdate_ReturnAffectedRows();
    [[nodiscard]] int DoUpdate_ReturnAffectedRows(const QString& ATableName);
    [[nodiscard]] int DoUpdate_ReturnAffectedRows(
        const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    [[nodiscard]] bool DoDelete();
    [[nodiscard]] bool DoDelete(const QString& ATableName);
    [[nodiscard]] bool DoDelete(
        const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    [[nodiscard]] bool DoDeleteAllRecords(const QString& ATableName);
    // An Update or Delete without a where is refused (with an error box when
    // AShowErrorBox); false when refused.
    bool CheckSQL_UpdateDeleteExistWhere(bool AShowErrorBox);

    // --- queries (an empty ASql runs the statement built) ---
    // Never null: open on success, closed when the query failed.
    std::unique_ptr<TDataSet> DoSelect_DataSet(const QString& ASql = QString());
    std::unique_ptr<TDataSet> DoSelect_DataSet(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    // The select's rows handed to ARow one at a time, none kept: ARow sees
    // a dataset on that row (for a cache filling its objects). False when
    // the query failed, reported as DoSelect_DataSet reports it; rows
    // handed on before a failure stay handed on.
    bool DoSelect_EachRow(const QString& ASql, const std::function<void(const TDataSet&)>& ARow);
    // The same without a dataset: ARecord reads each row's columns by index
    // in the kind it wants (AnyDBRecord.h). For a cache of many rows that
    // builds its own objects. A column asked for a kind it is not ends the
    // select as a failure.
    bool DoSelect_EachRecord(const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord);
    // The same with ARecord on a thread of its own, row after row in the
    // order fetched, while this thread fetches: a large read costs little
    // more than the fetch. ARecord must touch nothing but its own objects;
    // they are the caller's again when this returns.
    bool DoSelect_EachRecordBeside(
        const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord);
    // First column of the first row; 0 without a row or on failure; an
    // invalid QVariant for NULL. Date-times come as TVarDateTime, NUMERIC as TBcd.
    QVariant DoSelect_Scalar(const QString& ASql = QString());
    QVariant DoSelect_Scalar(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    QVariant DoSelect_Scalar(const QString& ASql, bool& AOk);
    QVariant DoSelect_Scalar(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk);
    // Converted; 0 / 0.0 / date 0 / "" for NULL, no row, a failed query or
    // a value that does not convert. AOk is false only for the last two.
    int DoSelect_ScalarInt(const QString& ASql = QString());
    int DoSelect_ScalarInt(const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    int DoSelect_ScalarInt(const QString& ASql, bool& AOk);
    int DoSelect_ScalarInt(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk);
    double DoSelect_ScalarFloat(const QString& ASql = QString());
    double DoSelect_ScalarFloat(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    double DoSelect_ScalarFloat(const QString& ASql, bool& AOk);
    double DoSelect_ScalarFloat(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk);
    TDateTime DoSelect_ScalarDateTime(const QString& ASql = QString());
    TDateTime DoSelect_ScalarDateTime(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    TDateTime DoSelect_ScalarDateTime(const QString& ASql, bool& AOk);
    TDateTime DoSelect_ScalarDateTime(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk);
    QString DoSelect_ScalarStr(const QString& ASql = QString());
    QString DoSelect_ScalarStr(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    QString DoSelect_ScalarStr(const QString& ASql, bool& AOk);
    QString DoSelect_ScalarStr(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk);
    // The statement built; with a row the first columns go into V1..Vn
    // (true), otherwise the variables stay as they are.
    bool DoSelect_ScalarVariant(QVariant& V1);
    bool DoSelect_ScalarVariant(QVariant& V1, QVariant& V2);
    bool DoSelect_ScalarVariant(QVariant& V1, QVariant& V2, QVariant& V3);
    bool DoSelect_ScalarVariant(QVariant& V1, QVariant& V2, QVariant& V3, QVariant& V4);
    // "select * from T" where AFieldName = AValue: true when a row exists.
    bool DoSelect_ExistRecord(const QString& ATableName, const QString& AFieldName, const QVariant& AValue);
    // "select count(*) from T" where AFieldName = AValue, appended to what
    // was built: true when the count is above 0.
    bool IsExistRecord_ByFieldNameValue(
        const QString& ATableName, const QString& AFieldName, const QVariant& AValue);
    bool IsExistFieldValue(const QString& ATableName, const QString& AFieldName, const QVariant& AValue);
    // Rows of T whose AForeignFieldName is AForeignID; 0 when the query fails.
    int GetRecordCount_ByForeignID(
        const QString& ATableName, const QString& AForeignFieldName, int AForeignID);
    // Rows of T (under the pending where parameters); ADefaultWhenError on failure.
    int GetRecordCount_ByTableName(const QString& ATableName, int ADefaultWhenError);
    int GetRecordCount_ByTableName(
        const QString& ATableName, const QString& AFieldName, int N, int ADefWhenError);
    // Empties ss and adds the first column of every row as text; the count of ss.
    int DoSelect_Strings(const QString& ASql, TStrings& ss);
    int DoSelect_Strings(
        const QString& ASql, TStrings& ss, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    std::unique_ptr<TStringList> DoSelect_StringList(const QString& ASql);
    // name=value lines from the first two columns (a later name overwrites,
    // an empty value removes); empty for fewer than two columns.
    std::unique_ptr<TStringList> DoSelect_ValueList(const QString& ASql);
    std::unique_ptr<TIntegerList> DoSelect_IntegerList(const QString& ASql);
    std::unique_ptr<TIntegerList> DoSelect_IntegerList(
        const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue);
    // Empties AList and appends the first column of every row; the count of AList.
    int DoSelect_IntegerList(const QString& ASql, TIntegerList& AList);
    int DoSelect_IntegerList(const QString& ASql, TIntegerList& AList, const QString& AKeyParamName,
        const QVariant& AKeyParamValue);
    // The AResultCount (at least 1) most frequent values of the field, sorted
    // by text; always true.
    bool DoSelect_Strings_FrequentlyUsed(
        TStrings& AStrings, const QString& AFieldName, const QString& ATableName, int AResultCount);

    // --- caller's datasets ---
    // Slot 14: opens ADataSet on the statement built (where clause added);
    // always clears the building state. False on failure, silently.
    virtual bool OpenDataSet(TDataSet* ADataSet);
    bool OpenDataSet(TDataSet* ADataSet, const QString& ASql);
    bool OpenDataSet(TDataSet* ADataSet, const QString& ASql, const QString& AKeyParamName,
        const QVariant& AKeyParamValue);
    // The same on the dataset a grid model shows.
    bool OpenDataSet_ByDataSource(TDataSetModel* ADataSource);
    bool OpenDataSet_ByDataSource(TDataSetModel* ADataSource, const QString& ASql);
    bool OpenDataSet_ByDataSource(TDataSetModel* ADataSource, const QString& ASql,
        const QString& AKeyParamName, const QVariant& AKeyParamValue);
    // "select * from T where K=:K" with K = AKeyParamValue.
    bool OpenDataSet_ByID(TDataSet* ADataSet, const QString& ATableName, const QString& AKeyParamName,
        const QVariant& AKeyParamValue);
    // The table's columns and no rows.
    bool OpenDataSet_NoRecord(TDataSet* ADataSet, const QString& ATableName);
    bool OpenDataSet_NoRecord(TDataSet* ADataSet, const QString& ATableName1, const QString& ATableName2);
    bool OpenDataSet_0Record(TDataSet* ADataSet, const QString& ATableName);
    // Closes ADataSet and gives it the table's columns as its data fields
    // (a list adds its calculated fields after them). False without a
    // connection or when the table cannot be read; ADataSet is then untouched.
    bool DefineFields_ByTable(TDataSet* ADataSet, const QString& ATableName);
    // Reads the dataset's current row into the entity; the names filled.
    QString ReadSingleRecord_EntityInfo(TDataSet* ADataSet, const TRttiInstance& AInfo);

    // --- connection and transaction ---
    virtual bool OpenConnection(bool AShowError);
    // Commits a running transaction, then disconnects.
    virtual bool CloseConnection();
    bool ReopenConnection();
    // Starts the one shared transaction, committing first one that is running.
    virtual void BeginTrans();
    virtual void CommitTrans();
    virtual void RollbackTrans();
    void EndTrans(bool AIsCommit);
    void CommitAndRollbackTrans() { CommitTrans(); }

    // --- keys: largest + 1 over the named tables, text keys with a day counter ---
    virtual int GetNextKeyID(const QString& ATableName, const QString& AKeyFieldName);
    virtual int GetNextKeyID(
        const QString& ATableName, const QString& AKeyFieldName, const QString& AWhereName, int AWhereValue);
    virtual QString GetNextKeyNo(
        const QString& ATableName, const QString& AKeyFieldName, TDateTime ADateTime, const QString& APre);
    virtual QString GetNextNo(const QString& ATableName, const QString& ADateFieldName,
        const QString& AIDFieldName, TDateTime ADateTime);

    // Calls the failure hook when one is set.
    void TryExecuteExceptionCallBack(const QString& AActionName, const QString& AMessage);

    // True when the text holds " where " or a line starting "where " (any case).
    static bool SqlHasWhere(const QString& ASqlText);

protected:
    // The executions: bind data then where parameters by name, run, report
    // failures through the hook and LastExceptionMessage, clear when AClear.
    virtual int Virtual_ExecuteNonQuery(bool AClear);
    virtual QVariant Virtual_ExecuteScalar(bool AClear);
    // Null only in this abstract class; callers get DoSelect_DataSet's dataset.
    virtual std::unique_ptr<TDataSet> Virtual_DoSelect_DataSet(bool AClear);
    // This class walks Virtual_DoSelect_DataSet's rows.
    virtual bool Virtual_SelectEachRow(const std::function<void(const TDataSet&)>& ARow, bool AClear);
    // Fails in this class.
    virtual bool Virtual_SelectEachRecord(
        const std::function<void(const TAnyDBRecord&)>& ARecord, bool AClear, bool ABeside);
    virtual bool GetIsConnected() const;

    // Names a table (and a field of it) that statements may use; false with
    // the reason in AError. This class checks the identifier form only.
    virtual bool CheckTableName(const QString& ATableName, QString& AError);
    virtual bool CheckFieldName(const QString& ATableName, const QString& AFieldName, QString& AError);

    // Row counts -1, empty message, not failed.
    void ResetExecution();
    // Hook, message, failed flag.
    void ReportFailure(const QString& AActionName, const QString& AMessage);
    // Message and failed flag, no hook (a statement refused before it ran).
    void MarkFailed(const QString& AMessage)
    {
        FLastFailed = true;
        LastExceptionMessage = AMessage;
    }
    // A name a builder step refused: the next execution fails with it.
    void RefuseStatement(const QString& AMessage);
    const QString& BuildError() const { return FBuildError; }
    // Appends the where clause of the where parameters as a new line when
    // the text holds no where; false (statement refused) when a name is bad.
    bool AddWhereClauseIfNeeded();

private:
    bool CheckTable(const QString& ATableName);
    bool CheckTableAndField(const QString& ATableName, const QString& AFieldName);
    QVariant ScalarOf(const QString& ASql, const QString* AKeyName, const QVariant* AKeyValue, bool& AOk);
    std::unique_ptr<TDataSet> SelectOf(const QString& ASql);
    bool SelectEachRecord(
        const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord, bool ABeside);
    // MakeInsertSql for the data parameters, remembered for a batch of
    // inserts with the same columns.
    QString InsertText(const QString& ATableName);
    bool ScalarVariants(std::initializer_list<QVariant*> AVars);

    TStringList FSqlLines;
    TAnyDBKind FDatabaseKind = dbFireBird;
    TStringList FMemberList;
    TDataParameters FDataParameters;
    TWhereParameters FWhereParameters;
    TVarcharFieldList FVarcharFieldList;
    TAnyDBExceptionEvent FExceptionEvent;
    bool FLastFailed = false;
    QString FBuildError;
    struct TInsertTextMemo {
        QString Table;
        QStringList Names; // field, placeholder (or expression), per parameter
        QString Sql;
    } FInsertMemo;

protected:
    TAfterExecuteNonQueryEvent FAfterExecuteNonQuery;
};
