/*
 * Carries out the statements built in the TAnyDB base object on a TAnyDBConnection that is either
 * owned or borrowed. The Virtual_ methods reset the failure state, ask BlockingReason whether they
 * may run, send the SQL with its bound values and turn an fb::Error into ReportFailure.
 * FBeginFailure ties the transaction methods to the executions: after a failed BeginTrans,
 * statements are refused until the next begin, commit, rollback or close clears it. GetNextKeyNo
 * and GetNextNo derive document numbers from a maximum query, and DoInsertValues keeps one
 * positional insert ready for repeated rows.
 */
#include "data/AnyDB_Firedac.h"

#include "data/AnyDBLog.h"
#include "data/FDConnectionHelper.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/text/TextPrimitives.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace anydb_firedac_detail {

const QString& Dashes()
{
    static const QString line(49, u'-');
    return line;
}

void LogImplicitCommit(const QString& AWhere, const QString& AConnectionText)
{
    zBasicTextFileLog::WriteLog_Auto(
        QStringLiteral("%1：提交了仍在进行的事务（%2）").arg(AWhere, AConnectionText));
}

// The first column of the current row as a scalar: date-times as
// TVarDateTime, fixed-length text without its trailing blanks.
QVariant ScalarValue(const fb::Statement& AStatement, int AColumn)
{
    // An invalid variant stands for NULL, which keeps it apart from the 0 that
    // Virtual_ExecuteScalar returns when there is no row.
    if (AStatement.isNull(AColumn))
        return QVariant();
    switch (fb::SqlType(AStatement.column(AColumn).Type)) {
    case fb::SqlType::Timestamp:
    case fb::SqlType::Date:
    case fb::SqlType::Time:
        return QVariant::fromValue(TVarDateTime(AStatement.dateTimeValue(AColumn)));
    case fb::SqlType::Text: {
        const QVariant v = AStatement.value(AColumn);
        // Only a value that arrives as a QString is trimmed; a fixed-length column delivered in
        // another type keeps its content, trailing bytes included.
        return v.typeId() == QMetaType::QString ? QVariant(prim::TrimRight(v.toString())) : v;
    }
    default:
        return AStatement.value(AColumn);
    }
}

qint64 WholeNumberOf(const QVariant& AValue)
{
    // A TBcd is a custom type, so it is unpacked by hand. The cast drops the fraction: 12.9
    // becomes 12.
    if (AValue.typeId() == qMetaTypeId<TBcd>())
        return qint64(AValue.value<TBcd>().ToDouble());
    return AValue.toLongLong();
}

QString Counter4(qint64 ACounter)
{
    // Four is a minimum width: 7 becomes "0007", while 12345 keeps its five digits.
    return QStringLiteral("%1").arg(ACounter, 4, 10, QLatin1Char('0'));
}

} // namespace anydb_firedac_detail

TAnyDB_Firedac::TAnyDB_Firedac()
{
    SetDatabaseType(dbFireBird);
}

TAnyDB_Firedac::~TAnyDB_Firedac()
{
    // Closing commits a transaction that is still open, and it also closes a borrowed connection
    // that this object does not own.
    CloseConnection();
}

void TAnyDB_Firedac::BindConnection(TAnyDBConnection* AConnection)
{
    // The bound connection stays the caller's property and must outlive its use here. An owned
    // connection is closed and freed first, unless it is the very one being bound.
    if (FOwnedConnection && FOwnedConnection.get() != AConnection)
        DestroyConnectionAndTransaction();
    FConnection = AConnection;
}

void TAnyDB_Firedac::CreateFdConnectionAndTransaction()
{
    if (FOwnedConnection)
        DestroyConnectionAndTransaction();
    FOwnedConnection = std::make_unique<TAnyDBConnection>();
    FConnection = FOwnedConnection.get();
}

void TAnyDB_Firedac::DestroyConnectionAndTransaction()
{
    // CloseConnection works through FConnection, so it has to run before the pointer is cleared
    // and the owned object is freed. A borrowed connection is closed too, but FConnection goes on
    // pointing to it.
    CloseConnection();
    if (FConnection == FOwnedConnection.get())
        FConnection = nullptr;
    FOwnedConnection.reset();
}

bool TAnyDB_Firedac::GetIsConnected() const
{
    return FConnection && FConnection->Connected();
}

bool TAnyDB_Firedac::ReOpenDatabase()
{
    // Work still open is committed by this close before the link is opened again. A failed open
    // shows no message box; its reason is left in LastExceptionMessage.
    CloseConnection();
    if (!FConnection)
        return false;
    try {
        FConnection->Open();
    } catch (const fb::Error& e) {
        LastExceptionMessage = e.message();
    }
    return FConnection->Connected();
}

std::unique_ptr<TFbQuery> TAnyDB_Firedac::CreateFdQuery_Default()
{
    // The query receives the connection that is current now, so a later BindConnection does not
    // reach queries already made. The two variants below build the same kind of query.
    return std::make_unique<TFbQuery>(FConnection);
}

std::unique_ptr<TFbQuery> TAnyDB_Firedac::CreateFdQuery_IngoreBlobFields()
{
    return std::make_unique<TFbQuery>(FConnection);
}

std::unique_ptr<TFbQuery> TAnyDB_Firedac::CreateFdQuery_TotalRecordCount()
{
    return std::make_unique<TFbQuery>(FConnection);
}

// --- connection and transaction ---

bool TAnyDB_Firedac::OpenConnection(bool AShowError)
{
    namespace d = anydb_firedac_detail;
    if (FConnection && FConnection->Connected())
        return true;
    // An empty list means success; the log entry and the message box below are both made from
    // these lines.
    QStringList lines;
    if (!FConnection) {
        lines << QStringLiteral("数据库连接失败！") << d::Dashes() << QStringLiteral("没有数据库连接对象");
        LastExceptionMessage = lines.last();
    } else {
        try {
            FConnection->Open();
        } catch (const fb::Error& e) {
            lines << QStringLiteral("数据库连接失败！") << d::Dashes() << FConnection->GetConnectionText()
                  << d::Dashes() << e.message();
            LastExceptionMessage = e.message();
            // This error gets instructions of its own, because the cure lies in the install path
            // or the Windows system locale and not in the connection settings.
            if (e.message().contains(QStringLiteral("Cannot transliterate character between character sets"),
                    Qt::CaseInsensitive)) {
                lines << d::Dashes() << QStringLiteral("解决方法：") << QString()
                      << QStringLiteral("方法一、")
                      << QStringLiteral("重装软件，将软件安装到全英文的目录中，目录路径中不能有中文汉字")
                      << QString() << QString() << QStringLiteral("方法二：")
                      << QStringLiteral(
                             "第1步、打开【控制面板\\区域和语言\\管理\\非Unicode程序的语言】，点击【更改系统"
                             "区域设置】，"
                             "将【当前系统区域设置】改为 英文(美国) ，点击确定，然后重新启动计算机")
                      << QString()
                      << QStringLiteral(
                             "第2步、重新打开【控制面板\\区域和语言\\管理\\非Unicode程序的语言】，点击【更改"
                             "系统区域设置】，"
                             "将【当前系统区域设置】改为 中文(简体,中国)，点击确定，然后重新启动计算机")
                      << QString() << QStringLiteral("如果还不能解决，请联系软件客服人员");
            }
        }
    }
    const bool connected = FConnection && FConnection->Connected();
    // Pending events are delivered on success as well as on failure, so slots and timers may run
    // before this method returns. Programs without an application object skip this.
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The reason goes to the daily log too: a message box is gone once
    // clicked, and a silent retry shows none.
    if (!connected && !lines.isEmpty())
        TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
            QStringLiteral("TAnyDB_Firedac.OpenConnection：数据库连接失败"),
            lines.join(QStringLiteral("\r\n")), 0);
    if (!connected && AShowError) {
        QString text;
        for (const QString& line : lines)
            text += line + QStringLiteral("\r\n");
        Ui().MessageBox(text, QStringLiteral("数据库连接失败"), MsgFlags::IconStop);
    }
    return connected;
}

bool TAnyDB_Firedac::CloseConnection()
{
    // The result is about the commit only: false means that open work was lost. The connection is
    // closed in either case.
    bool committed = true;
    FBeginFailure.clear();
    if (!FConnection)
        return true;
    if (FConnection->InTransaction()) {
        // Batch code relies on this commit; the log shows where it happened.
        anydb_firedac_detail::LogImplicitCommit(
            QStringLiteral("TAnyDB_Firedac.CloseConnection"), FConnection->GetConnectionText());
        try {
            FConnection->Commit();
        } catch (const fb::Error& e) {
            committed = false;
            LastExceptionMessage = e.message();
            zBasicTextFileLog::WriteLog_Auto(
                QStringLiteral("TAnyDB_Firedac.CloseConnection：提交失败，已回滚：%1").arg(e.message()));
        }
    }
    if (FConnection->Connected())
        FConnection->Close();
    return committed;
}

void TAnyDB_Firedac::BeginTrans()
{
    // Transactions do not nest. One that is still active is committed and logged before the new
    // one starts, so calling this in the middle of a write sequence makes the first half
    // permanent.
    FBeginFailure.clear();
    if (!FConnection) {
        FBeginFailure = QStringLiteral("没有数据库连接对象");
        LastExceptionMessage = FBeginFailure;
        return;
    }
    if (FConnection->InTransaction()) {
        anydb_firedac_detail::LogImplicitCommit(
            QStringLiteral("TAnyDB_Firedac.BeginTrans"), FConnection->GetConnectionText());
        try {
            FConnection->Commit();
        } catch (const fb::Error& e) {
            LastExceptionMessage = e.message();
            zBasicTextFileLog::WriteLog_Auto(
                QStringLiteral("TAnyDB_Firedac.BeginTrans：提交失败，已回滚：%1").arg(e.message()));
            // The old transaction must be gone before StartTransaction. An error here is swallowed
            // because the start that follows reports its own.
            try {
                FConnection->Rollback();
            } catch (const fb::Error&) {
            }
        }
    }
    try {
        FConnection->StartTransaction();
    } catch (const fb::Error& e) {
        // The text is kept so that BlockingReason refuses the statements that follow; otherwise
        // they would run outside the transaction their caller asked for.
        FBeginFailure = e.message();
        LastExceptionMessage = e.message();
        TryExecuteExceptionCallBack(QStringLiteral("TAnyDB_Firedac.BeginTrans"), e.message());
    }
}

void TAnyDB_Firedac::CommitTrans()
{
    FBeginFailure.clear();
    // With no active transaction only FBeginFailure is cleared, and the outcome of the last
    // execution stays readable.
    if (!FConnection || !FConnection->InTransaction())
        return;
    // What follows a commit is its own answer: a statement the steps let
    // fail (a refused log row) was undone alone, and the work it belonged
    // to is stored once this commit succeeds.
    ResetExecution();
    try {
        FConnection->Commit();
    } catch (const fb::Error& e) {
        ReportFailure(QStringLiteral("TAnyDB_Firedac.CommitTrans"), e.message());
        // TAnyDBTransaction::Run counts on this rollback: after a failed commit it goes straight
        // to its next attempt without calling RollbackTrans.
        try {
            FConnection->Rollback();
        } catch (const fb::Error&) {
        }
    }
}

void TAnyDB_Firedac::RollbackTrans()
{
    // This also lifts the block left by a failed BeginTrans, in which case there is no transaction
    // to undo and the method returns below.
    FBeginFailure.clear();
    if (!FConnection || !FConnection->InTransaction())
        return;
    try {
        FConnection->Rollback();
    } catch (const fb::Error& e) {
        // The transaction is gone with its link; nothing was stored.
        LastExceptionMessage = e.message();
    }
}

// --- executions ---

QString TAnyDB_Firedac::BlockingReason() const
{
    // An empty result means the statement may run. An error made while building the statement
    // comes first, since it would hold on any connection. Callers also rely on the second test:
    // once this returns empty, FConnection can be dereferenced.
    if (!BuildError().isEmpty())
        return BuildError();
    if (!FConnection)
        return QStringLiteral("没有数据库连接对象");
    if (!FBeginFailure.isEmpty())
        return QStringLiteral("事务未能开始：%1").arg(FBeginFailure);
    return QString();
}

TAnyDBBindValues TAnyDB_Firedac::BindValues()
{
    TAnyDBBindValues values;
    values.AddList(DataParameters(), BolbTextIsWideString);
    values.AddList(WhereParameters(), BolbTextIsWideString);
    return values;
}

int TAnyDB_Firedac::Virtual_ExecuteNonQuery(bool AClear)
{
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteNonQuery");
    ResetExecution();
    // The value -1 stands for a statement that was blocked, refused or failed; 0 is a statement
    // that ran and touched no row.
    int result = -1;
    const QString blocked = BlockingReason();
    if (!blocked.isEmpty()) {
        ReportFailure(action, blocked);
        if (AClear)
            ClearSqlTextAndParams();
        return -1;
    }
    // A refused statement stays as it is, for the caller to look at.
    if (!CheckSQL_UpdateDeleteExistWhere(true)) {
        MarkFailed(prim::TrimLeft(SqlText()).startsWith(QStringLiteral("update"), Qt::CaseInsensitive)
                ? QStringLiteral("Update语句中Where条件不能为空")
                : QStringLiteral("Delete语句中Where条件不能为空"));
        return -1;
    }
    // The text is copied because the callback below receives this object together with the SQL
    // that was run.
    const QString sql = SqlText();
    try {
        const qint64 rows = FConnection->ExecSql(sql, BindValues());
        // A negative count becomes 0, so it cannot be mistaken for the failure value -1, and a
        // count beyond the range of int stops at its maximum.
        result = int(std::clamp<qint64>(rows, 0, std::numeric_limits<int>::max()));
        if (FAfterExecuteNonQuery)
            FAfterExecuteNonQuery(*this, sql);
    } catch (const fb::Error& e) {
        ReportFailure(action, e.message());
    }
    if (AClear)
        ClearSqlTextAndParams();
    return result;
}

QVariant TAnyDB_Firedac::Virtual_ExecuteScalar(bool AClear)
{
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteScalar");
    ResetExecution();
    // A select without rows and a failed one both give 0; LastExecutionFailed tells them apart. A
    // NULL in the first row gives an invalid variant instead.
    QVariant result(0);
    const QString blocked = BlockingReason();
    if (!blocked.isEmpty()) {
        ReportFailure(action, blocked);
    } else {
        try {
            FConnection->OpenSql(SqlText(), BindValues(), [&result](fb::Statement& st) {
                if (st.fetch() && st.columnCount() > 0)
                    result = anydb_firedac_detail::ScalarValue(st, 0);
            });
        } catch (const fb::Error& e) {
            // The callback may already have stored a value when the error is thrown, so the result
            // is set back.
            result = QVariant(0);
            ReportFailure(action, e.message());
        }
    }
    if (AClear)
        ClearSqlTextAndParams();
    return result;
}

std::unique_ptr<TDataSet> TAnyDB_Firedac::Virtual_DoSelect_DataSet(bool AClear)
{
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_DoSelect_DataSet");
    ResetExecution();
    // The caller gets a dataset object even when the statement is blocked or fails, so a non-null
    // pointer proves nothing; LastExecutionFailed has to be asked.
    auto query = std::make_unique<TFbQuery>(FConnection);
    const QString blocked = BlockingReason();
    if (!blocked.isEmpty()) {
        ReportFailure(action, blocked);
    } else {
        query->SetSQL(SqlText());
        query->SetBindValues(BindValues());
        if (!query->Open())
            ReportFailure(action, query->ErrorText());
    }
    if (AClear)
        ClearSqlTextAndParams();
    return query;
}

bool TAnyDB_Firedac::Virtual_SelectEachRow(const std::function<void(const TDataSet&)>& ARow, bool AClear)
{
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_SelectEachRow");
    ResetExecution();
    // One string carries both the blocking reason and the read error, and success is simply that
    // it is still empty at the end. Rows handed to ARow before a failure are not taken back.
    QString error = BlockingReason();
    if (error.isEmpty()) {
        // The dataset lives only for this call, so ARow must copy what it wants to keep.
        TDataSet window;
        TFbQuery::ReadEachRow(window, *FConnection, SqlText(), BindValues(), ARow, error);
    }
    if (!error.isEmpty())
        ReportFailure(action, error);
    if (AClear)
        ClearSqlTextAndParams();
    return error.isEmpty();
}

bool TAnyDB_Firedac::Virtual_SelectEachRecord(
    const std::function<void(const TAnyDBRecord&)>& ARecord, bool AClear, bool ABeside)
{
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_SelectEachRecord");
    ResetExecution();
    // The outcome is decided as in Virtual_SelectEachRow, but the rows come as TAnyDBRecord,
    // without a dataset between.
    QString error = BlockingReason();
    if (error.isEmpty())
        TFbQuery::ReadEachRecord(*FConnection, SqlText(), BindValues(), ARecord, error, ABeside);
    if (!error.isEmpty())
        ReportFailure(action, error);
    if (AClear)
        ClearSqlTextAndParams();
    return error.isEmpty();
}

bool TAnyDB_Firedac::OpenDataSet(TDataSet* ADataSet)
{
    bool ok = false;
    if (ADataSet) {
        ADataSet->Close();
        // The where clause has to be complete before SqlText and BindValues are read below.
        AddWhereClauseIfNeeded();
        if (BlockingReason().isEmpty()) {
            const QString sql = SqlText();
            const TAnyDBBindValues values = BindValues();
            // A TFbQuery is given the connection, text and values and opens itself. Another
            // dataset is only filled with the rows, and knows nothing of the SQL behind them.
            if (auto* query = dynamic_cast<TFbQuery*>(ADataSet)) {
                query->SetConnection(FConnection);
                query->SetSQL(sql);
                query->SetBindValues(values);
                ok = query->Open();
            } else {
                QString error;
                ok = TFbQuery::OpenSelect(*ADataSet, *FConnection, sql, values, error);
            }
        }
    }
    // The statement under construction is dropped on each path, including a null dataset or a
    // blocked statement, so the next one starts empty.
    ClearSqlTextAndParams();
    return ok;
}

// --- names checked against the schema ---

bool TAnyDB_Firedac::CheckTableName(const QString& ATableName, QString& AError)
{
    // The base check comes first, so a name it refuses never reaches the schema lookup.
    if (!TAnyDB::CheckTableName(ATableName, AError))
        return false;
    if (!FConnection) {
        AError = QStringLiteral("没有数据库连接对象");
        return false;
    }
    try {
        // A lookup that throws counts as a refusal too, with the database's message in AError
        // instead of the "not found" text.
        if (FConnection->TableExists(ATableName))
            return true;
        AError = QStringLiteral("表不存在：%1").arg(ATableName);
    } catch (const fb::Error& e) {
        AError = e.message();
    }
    return false;
}

bool TAnyDB_Firedac::CheckFieldName(const QString& ATableName, const QString& AFieldName, QString& AError)
{
    // Same order as in CheckTableName: the base check, then the connection, then the schema.
    if (!TAnyDB::CheckFieldName(ATableName, AFieldName, AError))
        return false;
    if (!FConnection) {
        AError = QStringLiteral("没有数据库连接对象");
        return false;
    }
    try {
        if (FConnection->FieldExists(ATableName, AFieldName))
            return true;
        AError = QStringLiteral("字段不存在：%1.%2").arg(ATableName, AFieldName);
    } catch (const fb::Error& e) {
        AError = e.message();
    }
    return false;
}

// --- keys ---

int TAnyDB_Firedac::GetNextKeyID(const QString& ATableName, const QString& AKeyFieldName)
{
    // The text is preset because without a connection the helper is not called, and the report
    // below would have no reason to give.
    QString error = QStringLiteral("没有数据库连接对象");
    const int next
        = FConnection ? TFDConnectionHelper::GetNextKeyID(*FConnection, ATableName, AKeyFieldName, error) : 0;
    // A key computed without a table that failed could repeat one it holds.
    if (next <= 0)
        ReportFailure(QStringLiteral("TAnyDB_Firedac.GetNextKeyID"), error);
    // Negative results are folded into 0, so callers have a single value to test for "no key".
    return std::max(next, 0);
}

int TAnyDB_Firedac::GetNextKeyID(
    const QString& ATableName, const QString& AKeyFieldName, const QString& AWhereName, int AWhereValue)
{
    QString error = QStringLiteral("没有数据库连接对象");
    const int next = FConnection ? TFDConnectionHelper::GetNextKeyID_Where(
                         *FConnection, ATableName, AKeyFieldName, AWhereValue, AWhereName, error)
                                 : 0;
    if (next <= 0)
        ReportFailure(QStringLiteral("TAnyDB_Firedac.GetNextKeyID"), error);
    // Failure is reported and returned as in the overload without a condition.
    return std::max(next, 0);
}

QString TAnyDB_Firedac::GetNextKeyNo(
    const QString& ATableName, const QString& AKeyFieldName, TDateTime ADateTime, const QString& APre)
{
    // The prefix selects the day's numbers and is cut off again below. With APre "A" it is 9
    // characters long: the letter and eight digits of date. If the largest stored number ends in
    // "0012" after them, the counter is 12 and the result ends in "0013".
    const QString prefix = APre + dtv::FormatDateTime(QStringLiteral("yyyymmdd"), ADateTime);
    const QString table = prim::Trim(ATableName);
    const QString key = prim::Trim(AKeyFieldName);
    qint64 counter = 0;
    QString error;
    // Table and column names cannot be bound as parameters and go into the text itself, so both
    // are checked against the schema first. The prefix is a value and is bound.
    if (FConnection && CheckTableName(table, error) && CheckFieldName(table, key, error)) {
        TAnyDBBindValues values;
        TAnyDBBindValue v;
        v.Value = prefix;
        values.Set(QStringLiteral("ALeft"), v);
        const QString sql = QStringLiteral("select max(%1) from %2\r\nwhere Left(%1,%3)=:ALeft")
                                .arg(key, table)
                                .arg(prefix.size());
        try {
            FConnection->OpenSql(sql, values, [&](fb::Statement& st) {
                // The max of no rows is one row holding NULL, so the null test is what recognises
                // the first number of a day; the counter stays 0 and the result ends in "0001".
                if (st.fetch() && !st.isNull(0)) {
                    const QString last = st.value(0).toString();
                    if (!last.isEmpty())
                        counter = prim::StrToInt64Def(last.mid(prefix.size()), 0);
                }
            });
        } catch (const fb::Error&) {
            counter = 0;
        }
    }
    return prefix + anydb_firedac_detail::Counter4(counter + 1);
}

QString TAnyDB_Firedac::GetNextNo(const QString& ATableName, const QString& ADateFieldName,
    const QString& AIDFieldName, TDateTime ADateTime)
{
    const QString date = dtv::FormatDateTime(QStringLiteral("yyyymmdd"), ADateTime);
    const QString table = prim::Trim(ATableName);
    const QString dateField = prim::Trim(ADateFieldName);
    const QString idField = prim::Trim(AIDFieldName);
    // Here the date and the counter have columns of their own, so the maximum is taken over the
    // counter column and nothing is cut from a text. A largest counter of 41 gives the date
    // followed by "0042".
    qint64 counter = 0;
    QString error;
    if (FConnection && CheckTableName(table, error) && CheckFieldName(table, dateField, error)
        && CheckFieldName(table, idField, error)) {
        TAnyDBBindValues values;
        TAnyDBBindValue v;
        v.Value = date;
        values.Set(QStringLiteral("ADate"), v);
        const QString sql
            = QStringLiteral("select max(%1) from %2\r\nwhere %3=:ADate").arg(idField, table, dateField);
        try {
            FConnection->OpenSql(sql, values, [&](fb::Statement& st) {
                if (st.fetch() && !st.isNull(0))
                    counter = anydb_firedac_detail::WholeNumberOf(st.value(0));
            });
        } catch (const fb::Error&) {
            counter = 0;
        }
    }
    return date + anydb_firedac_detail::Counter4(counter + 1);
}

// --- inserts of rows by position ---

bool TAnyDB_Firedac::DoInsertValues(
    const QString& ATableName, const QStringList& AColumns, const QVariantList& AValues)
{
    // The fast path makes the named insert text only when its cache is rebuilt, so with the
    // statement log on each row goes the ordinary way. Lists of unequal length are left to the
    // base class as well.
    if (!FConnection || AColumns.size() != AValues.size() || TAnyDBLog::Enabled())
        return TAnyDB::DoInsertValues(ATableName, AColumns, AValues);
    const QString table = prim::Trim(ATableName);
    TValuesInsert& m = FValuesInsert;
    // The cached insert is reused only while the table, the column list in the same order and
    // spelling, and the connection's PreparedEpoch are unchanged. Alternating between two tables
    // therefore rebuilds it on each call.
    if (m.Sql.isEmpty() || m.Epoch != FConnection->PreparedEpoch() || m.Table != table
        || m.Columns != AColumns) {
        // Emptying the cache first means that a failed check below leaves nothing half valid; the
        // next call checks again.
        m = {};
        // The same text and name checks DoInsert makes, once.
        TDataParameters params;
        for (const QString& column : AColumns)
            params.AddParam(column, QString(), QVariant());
        QString error;
        // A differing count means that some column did not get a parameter of its own. The
        // positional text would then no longer match the named one, so the base class takes the
        // row.
        const QString named = params.Count() == AColumns.size() ? params.MakeInsertSql(table) : QString();
        if (named.isEmpty() || !CheckTableName(table, error))
            return TAnyDB::DoInsertValues(ATableName, AColumns, AValues);
        QStringList marks;
        for (qsizetype i = 0; i < AColumns.size(); ++i)
            marks.append(QStringLiteral("?"));
        // Columns A and B of table T give "Insert Into T(A,B) Values(?,?)". The order of the marks
        // is the order of AColumns, which the binding below depends on.
        m = {table, AColumns, named,
            QStringLiteral("Insert Into %1(%2) Values(%3)").arg(table, AColumns.join(u','), marks.join(u',')),
            FConnection->PreparedEpoch()};
    }
    // Failures carry the name of the ordinary execution, so a report reads the same whichever path
    // stored the row.
    const QString action = QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteNonQuery");
    ClearSqlTextAndParams();
    ResetExecution();
    const QString blocked = BlockingReason();
    if (!blocked.isEmpty()) {
        ReportFailure(action, blocked);
        return false;
    }
    int rows = -1;
    try {
        const qint64 n = FConnection->ExecPositional(m.Sql, [&](fb::Statement& AStatement) {
            // Binding stops at the shorter of the two counts, so no index goes past the
            // statement's parameters or the value list.
            const int count = std::min<int>(int(AValues.size()), AStatement.paramCount());
            for (int i = 0; i < count; ++i)
                TAnyDBBindValues::BindVariant(AStatement, i, AValues.at(i), AColumns.at(i));
        });
        rows = int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
        // The callback is given the text with named parameters, not the question marks that were
        // actually sent.
        if (FAfterExecuteNonQuery)
            FAfterExecuteNonQuery(*this, m.NamedSql + QStringLiteral("\r\n"));
    } catch (const fb::Error& e) {
        ReportFailure(action, e.message());
    }
    // A failed insert leaves -1 here, and the method returns true only when at least one row was
    // stored.
    LastInsertRowCount = rows;
    return rows > 0;
}
