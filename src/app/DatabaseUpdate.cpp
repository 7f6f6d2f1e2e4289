#include "app/DatabaseUpdate.h"

#include "app/CourierRequestMask.h"
#include "app/ResSQL.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/FDConnectionHelper.h"
#include "data/TableEntities.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/TextCheckCode.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>

namespace databaseupdate_detail {

int g_failedStatements = 0;
int g_retriedStatements = 0;
QStringList g_stepsRun;

const QString StepTable = QStringLiteral("T_UPGRADE_STEP");
// The row that says the steps of a database from before the step table
// were recognised.
const QString BaselineRow = QStringLiteral("Baseline");
const QString StepTableSql
    = QStringLiteral("CREATE TABLE T_UPGRADE_STEP (STEPNAME VARCHAR(50) NOT NULL, "
                     "DONEDATETIME TIMESTAMP, CONSTRAINT PK_T_UPGRADE_STEP PRIMARY KEY (STEPNAME))");

TAnyDBConnection* Connection()
{
    return AnyDB().Connection();
}

bool TableMissing(const QString& ATableName)
{
    TAnyDBConnection* connection = Connection();
    return connection && !TFDConnectionHelper::IsExistTable(*connection, ATableName);
}

bool FieldMissing(const QString& ATableName, const QString& AFieldName)
{
    TAnyDBConnection* connection = Connection();
    return connection && !TFDConnectionHelper::IsExistField(*connection, ATableName, AFieldName);
}

bool IndexMissing(const QString& ATableName, const QString& AIndexName)
{
    TAnyDBConnection* connection = Connection();
    return connection && !TFDConnectionHelper::IsExistIndex(*connection, ATableName, AIndexName);
}

// The declared length of the column; -1 when it cannot be read.
int FieldLength(const QString& ATableName, const QString& AFieldName)
{
    TAnyDBConnection* connection = Connection();
    return connection ? TFDConnectionHelper::GetFieldSize(*connection, ATableName, AFieldName) : -1;
}

bool Has(const char* ATable)
{
    return !TableMissing(QString::fromLatin1(ATable));
}

bool Has(const char* ATable, const char* AField)
{
    return !FieldMissing(QString::fromLatin1(ATable), QString::fromLatin1(AField));
}

void CutPoint(const QString& AStep)
{
    if (const auto& hook = TDatabaseUpdate::CutPointHook())
        hook(AStep);
}

void LogFailure(const QString& AStep, const QString& AStatement, const QString& AMessage)
{
    ++g_failedStatements;
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
        QStringLiteral("TResSQL_FireDAC.DoAlterStruct时出错 %1").arg(AStep),
        AStatement + QStringLiteral("\r\n") + AMessage, 0);
}

// One step. Its row in the step table is written last; an older
// program's mark tells, once, whether a database from before the table has
// it. Steps newer than the step table need no such mark.
struct TStep {
    const char* Name;
    // Its scripts in order (the first names the step).
    const char* Scripts[2];
    bool (*OlderMark)();
    // Rows the step writes in code, after its data statements and in their
    // transaction; false undoes the step (it runs again at the next start).
    bool (*Data)() = nullptr;
    // Whether those rows are there, for a database from before the step
    // table.
    bool (*DataThere)() = nullptr;
};

bool HasKeyIndexes()
{
    return TDatabaseUpdate::IsApplied_790();
}

bool MoveBankAccounts()
{
    const int failedBefore = g_failedStatements;
    (void)TDatabaseUpdate::MoveHotContextsToAccounts(); // the rows added; a refusal is counted below
    return g_failedStatements == failedBefore;
}

// True when the query gives a row; false also when it cannot be read.
bool AnyRow(const QString& ASql)
{
    bool found = false;
    try {
        Connection()->OpenSql(ASql, TAnyDBBindValues(), [&found](fb::Statement& st) { found = st.fetch(); });
    } catch (const fb::Error&) {
        return false;
    }
    return found;
}

// The bank bill's remembered contexts have become accounts, or there were
// none to move.
bool BankAccountsMoved()
{
    return AnyRow(QStringLiteral("select 1 from T_BILL_ACCOUNT rows 1"))
        || TableMissing(QStringLiteral("T_HOT_CONTEXT"))
        || AnyRow(QStringLiteral("select 1 from RDB$DATABASE where not exists (select 1 from T_HOT_CONTEXT "
                                 "where BILLID = 2002 and CONTEXTID in (1, 2))"));
}

bool MendStarterLabels()
{
    TDatabaseUpdate::MendStarterLabels();
    return true;
}

bool MendStarterBoxes()
{
    TDatabaseUpdate::MendStarterBoxes();
    return true;
}

bool MendStarterBoxesForThreePhones()
{
    TDatabaseUpdate::MendStarterBoxesForThreePhones();
    return true;
}

bool MendStarterBoxesForCourierAnswers()
{
    TDatabaseUpdate::MendStarterBoxesForCourierAnswers();
    return true;
}

bool MaskStoredCourierRequests()
{
    TDatabaseUpdate::MaskStoredCourierRequests();
    return true;
}

const TStep Steps[] = {
    {"SQL_001_Struct", {"SQL_001_Struct", "SQL_001_Data"}, [] { return Has("t_Call"); }},
    {"SQL_002_Struct", {"SQL_002_Struct"}, [] { return Has("t_Express_Track", "EBuyerID"); }},
    {"SQL_004_Struct", {"SQL_004_Struct"}, [] { return Has("t_Sys", "SettingText"); }},
    {"SQL_580_Struct", {"SQL_580_Struct"}, [] { return Has("t_Jxc_Sales"); }},
    {"SQL_587_0001_Struct", {"SQL_587_0001_Struct"}, [] { return Has("t_Sys", "FrxLogo2"); }},
    {"SQL_587_0008_Struct", {"SQL_587_0008_Struct"},
        [] { return Has("t_Bill_Template", "ACCURATEFEEDPAPER"); }},
    {"SQL_590_0001_Struct", {"SQL_590_0001_Struct"}, [] { return Has("t_Bill_Template", "BlocksCrcCode"); }},
    // The starter rows of a new inventory: a database that had the sales
    // table before has its own.
    {"SQL_Starter_Jxc", {"SQL_Starter_Jxc"}, [] { return Has("t_Jxc_Sales"); }},
    {"SQL_603_Struct", {"SQL_603_Struct"}, [] { return Has("T_SIMPLE_ARTICLE"); }},
    {"SQL_Starter_Tools", {"SQL_Starter_Tools"}, [] { return Has("t_Simple_Article"); }},
    {"SQL_605_Struct", {"SQL_605_Struct"}, [] { return Has("T_SYS", "ForbiddenKeywords"); }},
    {"SQL_606_Struct", {"SQL_606_Struct"},
        [] { return FieldLength(QStringLiteral("T_JXC_STOCK_IN"), QStringLiteral("INGOODSTEXT")) == 500; }},
    {"SQL_609_Struct", {"SQL_609_Struct"}, [] { return Has("t_Bill_Account"); }},
    // The bank bill's remembered contexts become accounts once, when the
    // account table is new.
    {"BillAccounts", {}, [] { return Has("t_Bill_Account"); }, &MoveBankAccounts, &BankAccountsMoved},
    {"SQL_615_Struct", {"SQL_615_Struct"}, [] { return Has("t_Express_Track", "EwbNo"); }},
    {"SQL_626_Struct", {"SQL_626_Struct"}, [] { return Has("t_Employee", "PermissionText"); }},
    {"SQL_634_Struct", {"SQL_634_Struct"}, [] { return Has("t_Jxc_Goods", "Weight"); }},
    {"SQL_635_Struct", {"SQL_635_Struct"}, [] { return Has("T_JXC_PRODUCTION"); }},
    {"SQL_650_Struct", {"SQL_650_Struct"}, [] { return Has("T_Cainiao_Template"); }},
    {"SQL_653_Struct", {"SQL_653_Struct"}, [] { return Has("t_Express_Track", "ChildEwbNo"); }},
    {"SQL_657_Struct", {"SQL_657_Struct"}, [] { return Has("t_Express_Track", "VROrderNo"); }},
    {"SQL_701_Struct", {"SQL_701_Struct"}, [] { return Has("t_Bill_Account", "Province"); }},
    {"SQL_702_Struct", {"SQL_702_Struct"}, [] { return Has("t_Bill_Template", "ORIENTATION"); }},
    {"SQL_733_Struct", {"SQL_733_Struct"}, [] { return Has("t_Jxc_Sales_Invoice", "BusinessDateTime"); }},
    // Step 742 renames GoodsCost: a database past it has TotalMaterialMoney.
    {"SQL_740_Struct", {"SQL_740_Struct"},
        [] { return Has("t_Jxc_Production", "GoodsCost") || Has("t_Jxc_Production", "TotalMaterialMoney"); }},
    {"SQL_742_Struct", {"SQL_742_Struct"},
        [] { return Has("t_Jxc_Production", "RequiredMaterialKindCount"); }},
    {"SQL_752_Struct", {"SQL_752_Struct"}, [] { return Has("T_JXC_PURCHASE_INVOICE"); }},
    {"SQL_757_Struct", {"SQL_757_Struct"}, [] { return Has("T_JXC_RETURN"); }},
    {"SQL_758_Struct", {"SQL_758_Struct"}, [] { return Has("t_Jxc_Return", "BusinessEmpName"); }},
    {"SQL_761_Struct", {"SQL_761_Struct"},
        [] { return !IndexMissing(QStringLiteral("t_Jxc_Sales"), QStringLiteral("T_JXC_SALES_001")); }},
    {"SQL_764_Struct", {"SQL_764_Struct"}, [] { return Has("t_Bill_Track", "MyRemark"); }},
    {"SQL_765_Struct", {"SQL_765_Struct"}, [] { return Has("t_Express_Track", "REMARK"); }},
    {"SQL_770_Struct", {"SQL_770_Struct"}, [] { return Has("t_Log"); }},
    {"SQL_775_Struct", {"SQL_775_Struct"}, [] { return Has("t_Large_Text"); }},
    {"SQL_777_Struct", {"SQL_777_Struct"}, [] { return Has("t_Jxc_Sales", "SalesKind"); }},
    {"SQL_787_Struct", {"SQL_787_Struct"},
        [] { return FieldLength(QStringLiteral("T_Bill_Template"), QStringLiteral("TemplateName")) == 50; }},
    {"SQL_790_Struct", {"SQL_790_Struct"}, &HasKeyIndexes},
    // The bill side's starter rows (companies and one template per paper
    // bill kind), then the companies' bill kind column. Done once, so a
    // starter template the user deleted stays deleted.
    {"SQL_791_Struct", {"SQL_Starter_Bill", "SQL_791_Struct"},
        [] { return Has("t_Bill_Company", "BillID"); }},
    // Newer steps: no mark of an older program, only their row.
    // Electronic-waybill numbers of up to 50 characters.
    {"SQL_792_Struct", {"SQL_792_Struct"}, nullptr},
    // The direct couriers' starter labels (and the Unitop courier row, which
    // needs step 791's column), then the template index of kind and courier.
    {"SQL_793_Struct", {"SQL_Starter_Ewb", "SQL_793_Struct"}, nullptr},
    // The rest of the key columns the next-key rule reads.
    {"SQL_794_Struct", {"SQL_794_Struct"}, nullptr},
    // The electronic-waybill requests, each written before it is sent.
    {"SQL_796_Struct", {"SQL_796_Struct"}, nullptr},
    // The starter labels step 793 stored: captions that read wrong are mended.
    {"SQL_797_Struct", {"SQL_797_Struct"}, nullptr, &MendStarterLabels},
    // Texts copied into another record's column fit it whole.
    {"SQL_798_Struct", {"SQL_798_Struct"}, nullptr},
    // One index of two on the purchase invoices' PurchaseID goes.
    {"SQL_799_Struct", {"SQL_799_Struct"}, nullptr},
    // Courier secrets in the requests older print records kept as sent, in
    // every form the clients wrote them. Named anew: the first masking
    // ("EwbRequestsMasked") missed the percent-encoded Unitop key and Yunda's
    // digest, so a database that had it runs this one too.
    {"EwbRequestFormsMasked", {}, nullptr, &MaskStoredCourierRequests},
    // The starter templates' boxes of names, phones and addresses hold a
    // shop's ordinary values: the copies the shop never changed get them.
    {"StarterBoxesHoldOrdinaryValues", {}, nullptr, &MendStarterBoxes},
    // Once more for three phone numbers and a company of 16 characters:
    // the boxes the step above left (or a new database stored) grow again.
    {"StarterBoxesHoldThreePhones", {}, nullptr, &MendStarterBoxesForThreePhones},
    // The starter labels hold a courier's ordinary answer: a destination's
    // name with its code (Yunda's) on one line, apart from the code below.
    {"StarterLabelsHoldCourierAnswers", {}, nullptr, &MendStarterBoxesForCourierAnswers},
};

const TStep* FindStep(const QString& AName)
{
    for (const TStep& step : Steps) {
        if (AName == QLatin1String(step.Name))
            return &step;
    }
    return nullptr;
}

// Tests: steps after this script are left out, as by an older program.
bool LeftOutByOlderProgram(const TStep& AStep)
{
    const QString& last = TDatabaseUpdate::OlderProgramLastStep();
    static const QRegularExpression numbered(QStringLiteral("^SQL_\\d"));
    const QString name = QLatin1String(AStep.Name);
    return !last.isEmpty() && numbered.match(name).hasMatch() && name > last;
}

// The names of the steps done; empty when the step table is missing.
QSet<QString> DoneSteps()
{
    QSet<QString> done;
    TAnyDBConnection* connection = Connection();
    if (!connection || TableMissing(StepTable))
        return done;
    try {
        connection->OpenSql(QStringLiteral("select STEPNAME from T_UPGRADE_STEP"), TAnyDBBindValues(),
            [&done](fb::Statement& st) {
                while (st.fetch())
                    done.insert(st.value(0).toString().trimmed());
            });
    } catch (const fb::Error&) {
    }
    return done;
}

bool IsDone(const TStep& AStep, const QSet<QString>& ADone)
{
    if (!ADone.contains(QLatin1String(AStep.Name)))
        return false;
    // An index dropped by hand makes the key-index step run again.
    return AStep.OlderMark != &HasKeyIndexes || HasKeyIndexes();
}

void ExecWithRow(TAnyDBConnection& AConnection, const QString& AStep)
{
    TAnyDBBindValues values;
    TAnyDBBindValue name;
    name.Value = AStep;
    values.Set(QStringLiteral("N"), name);
    AConnection.ExecSql(QStringLiteral("update or insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                                       "values (:N, current_timestamp) matching (STEPNAME)"),
        values);
}

QStringList StatementsOf(const TStep& AStep)
{
    QStringList statements;
    for (const char* script : AStep.Scripts) {
        if (script)
            statements << TResSQL_FireDAC::SplitSQLTexts(
                TResSQL_FireDAC::ReadScript(QLatin1String(script)), QStringLiteral("---"));
    }
    return statements;
}

// Where the step's data statements that commit with its row begin: after
// its last structure statement.
qsizetype TailOf(const QStringList& AStatements)
{
    qsizetype tail = AStatements.size();
    while (tail > 0 && TResSQL_FireDAC::IsDataStatement(AStatements[tail - 1]))
        --tail;
    return tail;
}

// Columns that a later step renames, as "TABLE.OLD" -> "NEW".
QHash<QString, QString> RenamedColumns()
{
    static const QRegularExpression rename(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(?:COLUMN\\s+)?(\\w+)\\s+TO\\s+(\\w+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> renamed;
    for (const TStep& step : Steps)
        for (const QString& statement : StatementsOf(step)) {
            const QRegularExpressionMatch m = rename.match(statement.trimmed());
            if (m.hasMatch())
                renamed.insert(
                    m.captured(1).toUpper() + u'.' + m.captured(2).toUpper(), m.captured(3).toUpper());
        }
    return renamed;
}

// An older program's mark says only that a step began: a kill could have
// cut it short. The step counts as done when everything its statements
// make is there by the system tables (a column a later step renamed, under
// its new name).
bool StructureComplete(const TStep& AStep, const QHash<QString, QString>& ARenamed)
{
    static const QRegularExpression addColumn(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    TAnyDBConnection& c = *Connection();
    for (const QString& statement : StatementsOf(AStep)) {
        if (TResSQL_FireDAC::IsDataStatement(statement) || !TResSQL_FireDAC::CanTellDone(statement)
            || TResSQL_FireDAC::IsDone(c, statement))
            continue;
        const QRegularExpressionMatch m = addColumn.match(statement.trimmed());
        const QString table = m.captured(1).toUpper();
        const QString newName
            = m.hasMatch() ? ARenamed.value(table + u'.' + m.captured(2).toUpper()) : QString();
        if (newName.isEmpty() || FieldMissing(table, newName))
            return false;
    }
    return true;
}

// A step's structure says nothing of the data changes that commit with its
// row: a kill, or a start that could not write the row, rolls them back
// and leaves the structure. They count as there only when the database
// shows them: no NULL left where a statement fills NULLs, a row in a table
// a statement inserts into, or the step's own test of the rows it writes in
// code. A step whose data changes nothing can show is not recognised.
bool TailDataThere(const TStep& AStep, const QHash<QString, QString>& ARenamed)
{
    static const QRegularExpression fillNull(
        QStringLiteral("^UPDATE\\s+(\\w+)\\s+SET\\s+(\\w+)\\s*=.*\\bWHERE\\s+(\\w+)\\s+IS\\s+NULL\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression insert(
        QStringLiteral("^INSERT\\s+INTO\\s+(\\w+)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = StatementsOf(AStep);
    bool changes = AStep.Data != nullptr;
    bool shown = false;
    for (qsizetype i = TailOf(statements); i < statements.size(); ++i) {
        changes = true;
        const QString statement = statements[i].trimmed();
        QRegularExpressionMatch m = fillNull.match(statement);
        if (m.hasMatch() && m.captured(2).compare(m.captured(3), Qt::CaseInsensitive) == 0) {
            const QString table = m.captured(1).toUpper();
            const QString column = m.captured(2).toUpper();
            const QString now = ARenamed.value(table + u'.' + column, column);
            if (AnyRow(QStringLiteral("select 1 from %1 where %2 is null rows 1").arg(table, now)))
                return false;
            shown = true;
        } else if ((m = insert.match(statement)).hasMatch()) {
            if (!AnyRow(QStringLiteral("select 1 from %1 rows 1").arg(m.captured(1).toUpper())))
                return false;
            shown = true;
        }
    }
    if (AStep.DataThere) {
        if (!AStep.DataThere())
            return false;
        shown = true;
    }
    return !changes || shown;
}

bool MakesTableWithKey(const QString& AStatement)
{
    static const QRegularExpression tableWithKey(QStringLiteral("^CREATE\\s+TABLE\\b.*\\bPRIMARY\\s+KEY\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return tableWithKey.match(AStatement.trimmed()).hasMatch();
}

// One structure statement in a transaction of its own. A kill inside a
// CREATE TABLE with a key (before its commit) leaves the dead transaction's
// key index in the way: the engine then refuses the statement once ("cannot
// create index PK_...") and clears it. So a failing statement is tried once
// more, unless the system tables show it done after all.
void ExecStructure(TAnyDBConnection& AConnection, const QString& AStep, const QString& AStatement)
{
    for (int attempt = 1;; ++attempt) {
        try {
            AConnection.StartTransaction();
            AConnection.ExecSql(AStatement, TAnyDBBindValues());
            if (MakesTableWithKey(AStatement)) {
                CutPoint(AStep);
                if (const auto& hook = TDatabaseUpdate::TableCommitHook())
                    hook(AStep);
            }
            AConnection.Commit();
            return;
        } catch (const fb::Error& e) {
            if (AConnection.InTransaction()) {
                try {
                    AConnection.Rollback();
                } catch (const fb::Error&) {
                }
            }
            if (attempt > 1)
                throw;
            ++g_retriedStatements;
            if (TResSQL_FireDAC::IsDone(AConnection, AStatement))
                return;
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("数据库结构升级：语句出错，再试一次 %1").arg(AStep),
                AStatement + QStringLiteral("\r\n") + e.message(), 0);
        }
    }
}

// Makes the step table when missing, and on a database from before it
// writes, in one transaction, the rows of the steps an older program
// applied in full and the baseline row. False when either could not be
// written: then no step may run this start, as a step run without its row
// would later be taken for one an older program applied. ARan tells
// whether anything was written.
bool EnsureStepTable(bool& ARan)
{
    TAnyDBConnection& c = *Connection();
    if (!TResSQL_FireDAC::IsDone(c, StepTableSql)) {
        CutPoint(BaselineRow);
        try {
            // Like every table with a key: a kill inside its commit leaves
            // the engine refusing it once, and it is tried again.
            ExecStructure(c, BaselineRow, StepTableSql);
        } catch (const fb::Error& e) {
            LogFailure(BaselineRow, StepTableSql, e.message());
            return false;
        }
        ARan = true;
    }
    if (DoneSteps().contains(BaselineRow))
        return true;
    try {
        const QHash<QString, QString> renamed = RenamedColumns();
        c.StartTransaction();
        for (const TStep& step : Steps) {
            if (step.OlderMark && step.OlderMark() && StructureComplete(step, renamed)
                && TailDataThere(step, renamed))
                ExecWithRow(c, QLatin1String(step.Name));
        }
        ExecWithRow(c, BaselineRow);
        CutPoint(BaselineRow);
        c.Commit();
    } catch (const fb::Error& e) {
        if (c.InTransaction()) {
            try {
                c.Rollback();
            } catch (const fb::Error&) {
            }
        }
        LogFailure(BaselineRow, StepTable, e.message());
        return false;
    }
    ARan = true;
    return true;
}

// Runs the step's statements and writes its row. Structure statements
// already done are skipped; the data statements after the last structure
// statement share one transaction with the row. The first failure ends
// the step.
void RunStatements(const TStep& AStep)
{
    TAnyDBConnection& c = *Connection();
    const QString name = QLatin1String(AStep.Name);
    const QStringList statements = StatementsOf(AStep);
    const qsizetype tail = TailOf(statements);
    QString current;
    try {
        if (c.InTransaction())
            c.Commit();
        for (qsizetype i = 0; i < tail; ++i) {
            current = statements[i];
            if (TResSQL_FireDAC::IsDone(c, current))
                continue;
            CutPoint(name);
            ExecStructure(c, name, current);
        }
        CutPoint(name);
        c.StartTransaction();
        for (qsizetype i = tail; i < statements.size(); ++i) {
            current = statements[i];
            c.ExecSql(current, TAnyDBBindValues());
        }
        if (AStep.Data && !AStep.Data()) {
            c.Rollback();
            return;
        }
        current = StepTable;
        ExecWithRow(c, name);
        CutPoint(name);
        c.Commit();
    } catch (const fb::Error& e) {
        if (c.InTransaction()) {
            try {
                c.Rollback();
            } catch (const fb::Error&) {
            }
        }
        LogFailure(name, current, e.message());
    }
}

// "name=value" items, each followed by the separator; the value of one name.
QString ValueOf(const QString& AValuesText, const QString& AName)
{
    const QStringList items = AValuesText.split(QStringLiteral("\r\n###@###\r\n"));
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq > 0 && item.left(eq) == AName)
            return item.mid(eq + 1);
    }
    return QString();
}

struct TContextAccount {
    int ContextID;
    int PartyID; // 1 the user's own party, 2 the other party
    const char16_t* NameKey;
    const char16_t* NumberKey;
    const char16_t* BankKey;
};

constexpr TContextAccount ContextAccounts[] = {
    {1, 2, u"出票人全称", u"出票人账号", u"出票人开户银行"},
    {2, 1, u"收款人全称", u"收款人账号", u"收款人开户银行"},
};

constexpr int BankBillID = 2002;

} // namespace databaseupdate_detail

int TDatabaseUpdate::FailedStatementCount()
{
    return databaseupdate_detail::g_failedStatements;
}

int TDatabaseUpdate::RetriedStatementCount()
{
    return databaseupdate_detail::g_retriedStatements;
}

QStringList TDatabaseUpdate::StepsRun()
{
    return databaseupdate_detail::g_stepsRun;
}

QString& TDatabaseUpdate::OlderProgramLastStep()
{
    static QString last;
    return last;
}

std::function<void(const QString&)>& TDatabaseUpdate::CutPointHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& TDatabaseUpdate::TableCommitHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QStringList TDatabaseUpdate::StepNames()
{
    QStringList names;
    for (const databaseupdate_detail::TStep& step : databaseupdate_detail::Steps)
        names << QLatin1String(step.Name);
    return names;
}

QString TDatabaseUpdate::StepTableSql()
{
    return databaseupdate_detail::StepTableSql;
}

bool TDatabaseUpdate::IsCurrent()
{
    namespace d = databaseupdate_detail;
    if (!d::Connection())
        return false;
    const QSet<QString> done = d::DoneSteps();
    for (const d::TStep& step : d::Steps) {
        if (!d::IsDone(step, done))
            return false;
    }
    return true;
}

bool TDatabaseUpdate::RunStructScript(const QString& AResName)
{
    TResSQL_FireDAC runner(
        databaseupdate_detail::Connection(), TResSQL_FireDAC::ReadScript(AResName), QStringLiteral("---"));
    runner.LogName = AResName;
    const bool ran = runner.DoAlterStruct();
    databaseupdate_detail::g_failedStatements += runner.FailedCount();
    return ran;
}

bool TDatabaseUpdate::RunStep(const QString& AStepName)
{
    namespace d = databaseupdate_detail;
    const d::TStep* step = d::FindStep(AStepName);
    if (!step || !d::Connection() || d::LeftOutByOlderProgram(*step) || d::IsDone(*step, d::DoneSteps()))
        return false;
    d::RunStatements(*step);
    d::g_stepsRun << AStepName;
    return true;
}

bool TDatabaseUpdate::AlterDatabaseStructure_All()
{
    namespace d = databaseupdate_detail;
    if (!d::Connection())
        return false;
    d::g_failedStatements = 0;
    d::g_retriedStatements = 0;
    d::g_stepsRun.clear();
    if (IsCurrent())
        return false;
    bool ran = false;
    if (d::EnsureStepTable(ran)) {
        for (const d::TStep& step : d::Steps)
            ran |= RunStep(QLatin1String(step.Name));
    }
    if (d::g_failedStatements > 0)
        TBasicTextFileLogUtils::WriteToFile_Head(
            QStringLiteral("数据库结构升级未完成：%1条语句出错，下次启动时再试").arg(d::g_failedStatements),
            0);
    if (!d::g_stepsRun.isEmpty())
        TBasicTextFileLogUtils::WriteToFile_Head(
            QStringLiteral("数据库结构升级：%1").arg(d::g_stepsRun.join(QStringLiteral(", "))), 0);
    return ran;
}

bool TDatabaseUpdate::IsApplied_790()
{
    namespace d = databaseupdate_detail;
    if (!d::Connection())
        return false;
    static const QRegularExpression indexStatement(
        QStringLiteral("^CREATE\\s+(?:DESCENDING\\s+|ASCENDING\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : TResSQL_FireDAC::SplitSQLTexts(
             TResSQL_FireDAC::ReadScript(QStringLiteral("SQL_790_Struct")), QStringLiteral("---"))) {
        const QRegularExpressionMatch m = indexStatement.match(statement.trimmed());
        if (m.hasMatch() && d::IndexMissing(m.captured(2), m.captured(1)))
            return false;
    }
    return true;
}

void TDatabaseUpdate::CopyStarterData_Jxc()
{
    RunStructScript(QStringLiteral("SQL_Starter_Jxc"));
}

void TDatabaseUpdate::CopyStarterData_Tools()
{
    RunStructScript(QStringLiteral("SQL_Starter_Tools"));
}

void TDatabaseUpdate::CopyStarterData_Bill()
{
    RunStructScript(QStringLiteral("SQL_Starter_Bill"));
}

void TDatabaseUpdate::CopyStarterData_Ewb()
{
    RunStructScript(QStringLiteral("SQL_Starter_Ewb"));
}

namespace databaseupdate_detail {

// One item of a starter label whose caption changes: the block named Name
// on the template, while its caption is still Old ("" when it had none),
// gets New ("" removes it).
struct TLabelCaption {
    int TemplateID;
    const char16_t* Name;
    const char16_t* Old;
    const char16_t* New;
};

const TLabelCaption LabelCaptions[] = {
    // A Ky child's value reads "母单号…" already: the item keeps no caption.
    {990103, u"主单号", u"主单号：", u""},
    // The Unitop freight was a bare amount.
    {990105, u"运费", u"", u"运费："},
};

// The blocks text with the item's caption changed on the lines that still
// have the old one; every other line as it was.
QString MendCaption(const QString& ABlocks, const TLabelCaption& AMend)
{
    static const QRegularExpression prefix(QStringLiteral("\\[Prefix=([^\\]]*)\\]"));
    const QString name = QStringLiteral("[Name=%1]").arg(QString::fromUtf16(AMend.Name));
    const QString newCaption = QString::fromUtf16(AMend.New);
    QStringList lines = ABlocks.split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        if (!line.contains(name))
            continue;
        const QRegularExpressionMatch m = prefix.match(line);
        if ((m.hasMatch() ? m.captured(1) : QString()) != QString::fromUtf16(AMend.Old))
            continue;
        qsizetype at = m.hasMatch() ? m.capturedStart() : -1;
        if (m.hasMatch())
            line.remove(at, m.capturedLength());
        if (newCaption.isEmpty())
            continue;
        // Where the designer writes it: before the suffix and the format.
        if (at < 0) {
            for (const QString& next : {QStringLiteral("[Suffix="), QStringLiteral("[FormatID=")})
                if (const qsizetype i = line.indexOf(next); i >= 0 && (at < 0 || i < at))
                    at = i;
        }
        line.insert(at < 0 ? line.size() : at, QStringLiteral("[Prefix=%1]").arg(newCaption));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// A starter template's box that held too little of a shop's ordinary
// values (a name of 10 characters, two phone numbers, an address of 60
// characters): the line as the starter stored it, and as it is now.
struct TStarterBox {
    int FirstTemplateID;
    int LastTemplateID;
    const char16_t* Old;
    const char16_t* New;
};

const TStarterBox StarterBoxes[] = {
    {990001, 990001,
        u"[Kind=Text][Name=发件人姓名][LeftMM=22][TopMM=24][WidthMM=40][HeightMM=7][FontName=宋体][FontSize="
        u"12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=22][TopMM=24][WidthMM=46][HeightMM=7][FontName=宋体][FontSize="
        u"12][FontBold=1][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=66][TopMM=24][WidthMM=46][HeightMM=7][FontName=宋体]["
        u"FontSize=11][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=70][TopMM=21][WidthMM=42][HeightMM=10][FontName=宋体]["
        u"FontSize=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=发件详细地址][LeftMM=22][TopMM=40][WidthMM=90][HeightMM=14][FontName=宋体]["
        u"FontSize=11][HorAlign=1]",
        u"[Kind=Text][Name=发件详细地址][LeftMM=22][TopMM=40][WidthMM=90][HeightMM=15][FontName=宋体]["
        u"FontSize=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件人姓名][LeftMM=132][TopMM=24][WidthMM=40][HeightMM=7][FontName=宋体][FontSize="
        u"14][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人姓名][LeftMM=132][TopMM=24][WidthMM=54][HeightMM=7][FontName=宋体][FontSize="
        u"14][FontBold=1][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=176][TopMM=24][WidthMM=46][HeightMM=7][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=188][TopMM=21][WidthMM=34][HeightMM=11][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件人单位名称][LeftMM=132][TopMM=32][WidthMM=90][HeightMM=7][FontName=宋体]["
        u"FontSize=11][HorAlign=1]",
        u"[Kind=Text][Name=收件人单位名称][LeftMM=132][TopMM=33][WidthMM=90][HeightMM=7][FontName=宋体]["
        u"FontSize=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件详细地址][LeftMM=132][TopMM=40][WidthMM=90][HeightMM=16][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=132][TopMM=41][WidthMM=90][HeightMM=16][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]"},
    {990002, 990002,
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=25][WidthMM=44][HeightMM=9][FontName=宋体][FontSize="
        u"15][FontBold=1][HorAlign=1][Prefix=收：]",
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=24][WidthMM=92][HeightMM=8][FontName=宋体][FontSize="
        u"15][FontBold=1][HorAlign=1][Prefix=收：]"},
    {990002, 990002,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=48][TopMM=25][WidthMM=48][HeightMM=9][FontName=宋体]["
        u"FontSize=13][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=4][TopMM=33][WidthMM=92][HeightMM=7][FontName=宋体]["
        u"FontSize=13][FontBold=1][HorAlign=1]"},
    {990002, 990002,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=35][WidthMM=92][HeightMM=22][FontName=宋体]["
        u"FontSize=13][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=40][WidthMM=92][HeightMM=19][FontName=宋体]["
        u"FontSize=13][FontBold=1][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=39][WidthMM=40][HeightMM=7][FontName=宋体][FontSize="
        u"13][FontBold=1][HorAlign=1][Prefix=收：]",
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=39][WidthMM=53][HeightMM=7][FontName=宋体][FontSize="
        u"12][FontBold=1][HorAlign=1][Prefix=收：]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=46][TopMM=39][WidthMM=50][HeightMM=7][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=59][TopMM=38][WidthMM=37][HeightMM=9.5][FontName=宋体]["
        u"FontSize=11][FontBold=1][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=47][WidthMM=92][HeightMM=14][FontName=宋体]["
        u"FontSize=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=48][WidthMM=92][HeightMM=14][FontName=宋体]["
        u"FontSize=11][FontBold=1][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=64][WidthMM=40][HeightMM=6][FontName=宋体][FontSize="
        u"10][HorAlign=1][Prefix=寄：]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=64][WidthMM=44][HeightMM=6][FontName=宋体][FontSize="
        u"10][HorAlign=1][Prefix=寄：]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=64][WidthMM=50][HeightMM=6][FontName=宋体]["
        u"FontSize=10][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=49][TopMM=64][WidthMM=47][HeightMM=6][FontName=宋体]["
        u"FontSize=9][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=133][WidthMM=40][HeightMM=7][FontName=宋体][FontSize="
        u"11][FontBold=1][HorAlign=1][Prefix=收：]",
        u"[Kind=Text][Name=收件人姓名][LeftMM=4][TopMM=133][WidthMM=50][HeightMM=7][FontName=宋体][FontSize="
        u"11][FontBold=1][HorAlign=1][Prefix=收：]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=46][TopMM=133][WidthMM=50][HeightMM=7][FontName=宋体]["
        u"FontSize=11][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=56][TopMM=132][WidthMM=40][HeightMM=9][FontName=宋体]["
        u"FontSize=10][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=141][WidthMM=92][HeightMM=12][FontName=宋体]["
        u"FontSize=10][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=142][WidthMM=92][HeightMM=12][FontName=宋体]["
        u"FontSize=10][HorAlign=1]"},
    // The Ky label's service texts (four lines of them) get a row of the
    // label's width.
    {990103, 990103,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=142][WidthMM=92][HeightMM=12][FontName=宋体]["
        u"FontSize=10][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=142][WidthMM=92][HeightMM=9][FontName=宋体]["
        u"FontSize=10][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=155][WidthMM=40][HeightMM=6][FontName=宋体][FontSize="
        u"9][HorAlign=1][Prefix=寄：]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=152][WidthMM=40][HeightMM=5][FontName=宋体][FontSize="
        u"9][HorAlign=1][Prefix=寄：]"},
    {990103, 990103,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=155][WidthMM=50][HeightMM=6][FontName=宋体]["
        u"FontSize=9][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=152][WidthMM=50][HeightMM=5][FontName=宋体]["
        u"FontSize=9][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=163][WidthMM=92][HeightMM=6][FontName=宋体][FontSize=9]["
        u"HorAlign=1][Prefix=物品：]",
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=158][WidthMM=44][HeightMM=5][FontName=宋体][FontSize=8]["
        u"HorAlign=1][Prefix=物品：]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单服务摘要1][LeftMM=4][TopMM=171][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontSize=9][HorAlign=1]",
        u"[Kind=Text][Name=电子面单服务摘要1][LeftMM=50][TopMM=158][WidthMM=46][HeightMM=5][FontName=宋体]["
        u"FontSize=8][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单服务摘要2][LeftMM=50][TopMM=171][WidthMM=46][HeightMM=6][FontName=宋体]["
        u"FontSize=9][HorAlign=1]",
        u"[Kind=Text][Name=电子面单服务摘要2][LeftMM=4][TopMM=164][WidthMM=92][HeightMM=15][FontName=宋体]["
        u"FontSize=7][HorAlign=1]"},
};

// The boxes of the phone numbers, the companies and what is below them
// once more: three numbers of a phone text wrap onto three lines beside a
// name, and a company of 16 characters runs under the numbers' box, so
// each of those boxes holds three lines and the rows below it move down.
const TStarterBox StarterBoxesThreePhones[] = {
    {990001, 990001,
        u"[Kind=Text][Name=发件人单位名称][LeftMM=22][TopMM=32][WidthMM=90][HeightMM=7][FontName=宋体][FontSi"
        u"ze=11][HorAlign=1]",
        u"[Kind=Text][Name=发件人单位名称][LeftMM=22][TopMM=36][WidthMM=90][HeightMM=7][FontName=宋体][FontSi"
        u"ze=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=70][TopMM=21][WidthMM=42][HeightMM=10][FontName=宋体][FontS"
        u"ize=11][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=70][TopMM=20][WidthMM=42][HeightMM=15][FontName=宋体][FontS"
        u"ize=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=发件详细地址][LeftMM=22][TopMM=40][WidthMM=90][HeightMM=15][FontName=宋体][FontSi"
        u"ze=11][HorAlign=1]",
        u"[Kind=Text][Name=发件详细地址][LeftMM=22][TopMM=44][WidthMM=90][HeightMM=15][FontName=宋体][FontSi"
        u"ze=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件人单位名称][LeftMM=132][TopMM=33][WidthMM=90][HeightMM=7][FontName=宋体][FontS"
        u"ize=11][HorAlign=1]",
        u"[Kind=Text][Name=收件人单位名称][LeftMM=132][TopMM=37][WidthMM=90][HeightMM=7][FontName=宋体][FontS"
        u"ize=11][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=188][TopMM=21][WidthMM=34][HeightMM=11][FontName=宋体][Font"
        u"Size=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=188][TopMM=20][WidthMM=34][HeightMM=16][FontName=宋体][Font"
        u"Size=12][FontBold=1][HorAlign=1]"},
    {990001, 990001,
        u"[Kind=Text][Name=收件详细地址][LeftMM=132][TopMM=41][WidthMM=90][HeightMM=16][FontName=宋体][FontS"
        u"ize=12][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=132][TopMM=45][WidthMM=90][HeightMM=16][FontName=宋体][FontS"
        u"ize=12][FontBold=1][HorAlign=1]"},
    {990002, 990002,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=48][TopMM=63][WidthMM=48][HeightMM=7][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=48][TopMM=63][WidthMM=48][HeightMM=8.5][FontName=宋体][Font"
        u"Size=10][HorAlign=1]"},
    {990002, 990002,
        u"[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=71][WidthMM=92][HeightMM=12][FontName=宋体][FontSiz"
        u"e=10][HorAlign=1]",
        u"[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=72][WidthMM=92][HeightMM=13][FontName=宋体][FontSiz"
        u"e=10][HorAlign=1]"},
    {990101, 990105, u"[Kind=Line][LeftMM=4][TopMM=62.5][WidthMM=92][HeightMM=0.4]",
        u"[Kind=Line][LeftMM=4][TopMM=65.5][WidthMM=92][HeightMM=0.4]"},
    {990101, 990105, u"[Kind=Line][LeftMM=4][TopMM=83][WidthMM=92][HeightMM=0.4]",
        u"[Kind=Line][LeftMM=4][TopMM=86.5][WidthMM=92][HeightMM=0.4]"},
    {990101, 990105,
        u"[Kind=Text][Name=付款方式名称][LeftMM=36][TopMM=106][WidthMM=30][HeightMM=6][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]",
        u"[Kind=Text][Name=付款方式名称][LeftMM=36][TopMM=107][WidthMM=30][HeightMM=6][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=件号][LeftMM=4][TopMM=106][WidthMM=30][HeightMM=6][FontName=宋体][FontSize=10"
        u"][HorAlign=1][Prefix=件号：]",
        u"[Kind=Text][Name=件号][LeftMM=4][TopMM=107][WidthMM=30][HeightMM=6][FontName=宋体][FontSize=10"
        u"][HorAlign=1][Prefix=件号：]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=155][WidthMM=40][HeightMM=6][FontName=宋体][FontSize"
        u"=9][HorAlign=1][Prefix=寄：]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=155.5][WidthMM=40][HeightMM=7.5][FontName=宋体][Font"
        u"Size=9][HorAlign=1][Prefix=寄：]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=64][WidthMM=44][HeightMM=6][FontName=宋体][FontSize="
        u"10][HorAlign=1][Prefix=寄：]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=66.5][WidthMM=44][HeightMM=7.5][FontName=宋体][FontS"
        u"ize=10][HorAlign=1][Prefix=寄：]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=155][WidthMM=50][HeightMM=6][FontName=宋体][FontS"
        u"ize=9][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=155.5][WidthMM=50][HeightMM=7.5][FontName=宋体][F"
        u"ontSize=9][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=49][TopMM=64][WidthMM=47][HeightMM=6][FontName=宋体][FontSi"
        u"ze=9][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=49][TopMM=66.5][WidthMM=47][HeightMM=7.5][FontName=宋体][Fo"
        u"ntSize=9][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=71][WidthMM=92][HeightMM=11][FontName=宋体][FontSiz"
        u"e=9][HorAlign=1]",
        u"[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=74.5][WidthMM=92][HeightMM=11.5][FontName=宋体][Fon"
        u"tSize=9][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=56][TopMM=132][WidthMM=40][HeightMM=9][FontName=宋体][FontS"
        u"ize=10][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=56][TopMM=131][WidthMM=40][HeightMM=11.5][FontName=宋体][Fo"
        u"ntSize=9][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件人手机电话][LeftMM=59][TopMM=38][WidthMM=37][HeightMM=9.5][FontName=宋体][Font"
        u"Size=11][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件人手机电话][LeftMM=59][TopMM=38][WidthMM=37][HeightMM=12.5][FontName=宋体][Fon"
        u"tSize=10][FontBold=1][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=142][WidthMM=92][HeightMM=12][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=143][WidthMM=92][HeightMM=12][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=48][WidthMM=92][HeightMM=14][FontName=宋体][FontSiz"
        u"e=11][FontBold=1][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=51][WidthMM=92][HeightMM=14][FontName=宋体][FontSiz"
        u"e=11][FontBold=1][HorAlign=1]"},
    {990101, 990104,
        u"[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=85][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontS"
        u"ize=10][HorAlign=1][Prefix=分拨：]",
        u"[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Fon"
        u"tSize=10][HorAlign=1][Prefix=分拨：]"},
    {990101, 990102,
        u"[Kind=Text][Name=电子面单目的网点代码][LeftMM=4][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Font"
        u"Size=10][HorAlign=1][Prefix=网点代码：]",
        u"[Kind=Text][Name=电子面单目的网点代码][LeftMM=4][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Font"
        u"Size=10][HorAlign=1][Prefix=网点代码：]"},
    {990101, 990104,
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=85][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Font"
        u"Size=10][HorAlign=1][Prefix=目的网点：]",
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]"
        u"[Fo"
        u"ntSize=10][HorAlign=1][Prefix=目的网点：]"},
    {990101, 990105,
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=163][WidthMM=92][HeightMM=6][FontName=宋体][FontSize="
        u"9][HorAlign=1][Prefix=物品：]",
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=163.5][WidthMM=92][HeightMM=6][FontName=宋体][FontSiz"
        u"e=9][HorAlign=1][Prefix=物品：]"},
    {990101, 990105,
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=99][WidthMM=60][HeightMM=6][FontName=宋体][FontSize=1"
        u"0][HorAlign=1][Prefix=物品：]",
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=100.5][WidthMM=60][HeightMM=6][FontName=宋体][FontSiz"
        u"e=10][HorAlign=1][Prefix=物品：]"},
    {990101, 990105,
        u"[Kind=Text][Name=运输时效名称][LeftMM=68][TopMM=106][WidthMM=28][HeightMM=6][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]",
        u"[Kind=Text][Name=运输时效名称][LeftMM=68][TopMM=107][WidthMM=28][HeightMM=6][FontName=宋体][FontSi"
        u"ze=10][HorAlign=1]"},
    {990101, 990105,
        u"[Kind=Text][Name=重量][LeftMM=66][TopMM=99][WidthMM=30][HeightMM=6][FontName=宋体][FontSize=10"
        u"][HorAlign=1][Prefix=重量：]",
        u"[Kind=Text][Name=重量][LeftMM=66][TopMM=100.5][WidthMM=30][HeightMM=6][FontName=宋体][FontSize"
        u"=10][HorAlign=1][Prefix=重量：]"},
    {990103, 990103,
        u"[Kind=Text][Name=主单号][LeftMM=50][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=1"
        u"0][HorAlign=1]",
        u"[Kind=Text][Name=主单号][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=1"
        u"0][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=152][WidthMM=40][HeightMM=5][FontName=宋体][FontSize"
        u"=9][HorAlign=1][Prefix=寄：]",
        u"[Kind=Text][Name=发件人姓名][LeftMM=4][TopMM=152.5][WidthMM=40][HeightMM=7.5][FontName=宋体][Font"
        u"Size=9][HorAlign=1][Prefix=寄：]"},
    {990103, 990103,
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=152][WidthMM=50][HeightMM=5][FontName=宋体][FontS"
        u"ize=9][HorAlign=1]",
        u"[Kind=Text][Name=发件人手机电话][LeftMM=46][TopMM=152.5][WidthMM=50][HeightMM=7.5][FontName=宋体][F"
        u"ontSize=9][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=142][WidthMM=92][HeightMM=9][FontName=宋体][FontSiz"
        u"e=10][HorAlign=1]",
        u"[Kind=Text][Name=收件详细地址][LeftMM=4][TopMM=143][WidthMM=92][HeightMM=9][FontName=宋体][FontSiz"
        u"e=10][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单服务摘要1][LeftMM=50][TopMM=158][WidthMM=46][HeightMM=5][FontName=宋体]["
        u"Fon"
        u"tSize=8][HorAlign=1]",
        u"[Kind=Text][Name=电子面单服务摘要1][LeftMM=50][TopMM=160][WidthMM=46][HeightMM=4.5][FontName=宋体]["
        u"F"
        u"ontSize=8][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单服务摘要2][LeftMM=4][TopMM=164][WidthMM=92][HeightMM=15][FontName=宋体]["
        u"Fon"
        u"tSize=7][HorAlign=1]",
        u"[Kind=Text][Name=电子面单服务摘要2][LeftMM=4][TopMM=165][WidthMM=92][HeightMM=15][FontName=宋体]["
        u"Fon"
        u"tSize=7][HorAlign=1]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单目的网点区号][LeftMM=50][TopMM=85][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Fon"
        u"tSize=10][HorAlign=1][Prefix=区号：]",
        u"[Kind=Text][Name=电子面单目的网点区号][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6][FontName="
        u"宋体][F"
        u"ontSize=10][HorAlign=1][Prefix=区号：]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单航班信息][LeftMM=4][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontSi"
        u"ze=10][HorAlign=1][Prefix=航班：]",
        u"[Kind=Text][Name=电子面单航班信息][LeftMM=4][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontSi"
        u"ze=10][HorAlign=1][Prefix=航班：]"},
    {990103, 990103,
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=158][WidthMM=44][HeightMM=5][FontName=宋体][FontSize="
        u"8][HorAlign=1][Prefix=物品：]",
        u"[Kind=Text][Name=货物内容][LeftMM=4][TopMM=160][WidthMM=44][HeightMM=4.5][FontName=宋体][FontSiz"
        u"e=8][HorAlign=1][Prefix=物品：]"},
    {990104, 990104,
        u"[Kind=Text][Name=主单号][LeftMM=4][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=10"
        u"][HorAlign=1][Prefix=主单号：]",
        u"[Kind=Text][Name=主单号][LeftMM=4][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=10"
        u"][HorAlign=1][Prefix=主单号：]"},
    {990105, 990105,
        u"[Kind=Money][Name=运费][LeftMM=50][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=1"
        u"0][HorAlign=1][Prefix=运费：][FormatID=1]",
        u"[Kind=Money][Name=运费][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体][FontSize=1"
        u"0][HorAlign=1][Prefix=运费：][FormatID=1]"},
    {990105, 990105,
        u"[Kind=Text][Name=发件人编码][LeftMM=4][TopMM=92][WidthMM=44][HeightMM=6][FontName=宋体][FontSize="
        u"10][HorAlign=1][Prefix=客户编码：]",
        u"[Kind=Text][Name=发件人编码][LeftMM=4][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体][FontSize="
        u"10][HorAlign=1][Prefix=客户编码：]"},
    {990105, 990105,
        u"[Kind=Text][Name=电子面单始发网点名称][LeftMM=4][TopMM=85][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Font"
        u"Size=10][HorAlign=1][Prefix=始发：]",
        u"[Kind=Text][Name=电子面单始发网点名称][LeftMM=4][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]"
        u"[Fo"
        u"ntSize=10][HorAlign=1][Prefix=始发：]"},
    {990105, 990105,
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=50][TopMM=85][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"Fon"
        u"tSize=10][HorAlign=1][Prefix=目的：]",
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6][FontName="
        u"宋体][F"
        u"ontSize=10][HorAlign=1][Prefix=目的：]"},
};

// The destination's name on the labels: Yunda's answer gives it with its
// code ("浙江杭州 571-A01"), which wrapped over the code's box below. The
// name takes the row (the sorting centre goes beside the code), on Ky's
// label the area code's room it does not need (its line first: the same
// old line of the other labels is mended next, and a line is mended once).
const TStarterBox StarterBoxesCourierAnswers[] = {
    {990103, 990103,
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]"
        u"[FontSize=10][HorAlign=1][Prefix=目的网点：]",
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=60][HeightMM=6][FontName=宋体]"
        u"[FontSize=10][HorAlign=1][Prefix=目的网点：]"},
    {990101, 990104,
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]"
        u"[FontSize=10][HorAlign=1][Prefix=目的网点：]",
        u"[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=92][HeightMM=6][FontName=宋体]"
        u"[FontSize=10][HorAlign=1][Prefix=目的网点：]"},
    {990101, 990104,
        u"[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontSize=10][HorAlign=1][Prefix=分拨：]",
        u"[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6][FontName=宋体]["
        u"FontSize=10][HorAlign=1][Prefix=分拨：]"},
    {990103, 990103,
        u"[Kind=Text][Name=电子面单目的网点区号][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6][FontName="
        u"宋体][FontSize=10][HorAlign=1][Prefix=区号：]",
        u"[Kind=Text][Name=电子面单目的网点区号][LeftMM=66][TopMM=87.5][WidthMM=28][HeightMM=6][FontName="
        u"宋体][FontSize=10][HorAlign=1][Prefix=区号：]"},
};

// The blocks text with each line still as the starter stored it replaced.
QString MendBoxes(const QString& ABlocks, int ATemplateID, std::span<const TStarterBox> ABoxes)
{
    QStringList lines = ABlocks.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        for (const TStarterBox& box : ABoxes)
            if (ATemplateID >= box.FirstTemplateID && ATemplateID <= box.LastTemplateID
                && line == QString::fromUtf16(box.Old))
                line = QString::fromUtf16(box.New);
    return lines.join(QStringLiteral("\r\n"));
}

// The template's design and default design passed through AMend and
// stored with their check codes when either changed; whether one did.
bool MendTemplateBlocks(TAnyDBConnection& AConnection, int ATemplateID,
    const std::function<std::pair<QString, QString>(const QString&, const QString&)>& AMend)
{
    TAnyDBBindValues key;
    TAnyDBBindValue id;
    id.Value = ATemplateID;
    key.Set(QStringLiteral("TemplateID"), id);
    bool found = false;
    QString blocks, blocksDef;
    AConnection.OpenSql(QStringLiteral("select BlocksConfig, BlocksConfigDef from t_Bill_Template "
                                       "where TemplateID = :TemplateID"),
        key, [&](fb::Statement& st) {
            if (!st.fetch())
                return;
            found = true;
            blocks = st.value(0).toString();
            blocksDef = st.value(1).toString();
        });
    if (!found)
        return false;
    const auto [mended, mendedDef] = AMend(blocks, blocksDef);
    if (mended == blocks && mendedDef == blocksDef)
        return false;
    // The check codes follow their texts, so a design the shop never
    // changed still reads as unchanged.
    TAnyDBBindValues values = key;
    const auto set = [&values](const QString& AName, const QString& AValue) {
        TAnyDBBindValue v;
        v.Value = AValue;
        values.Set(AName, v);
    };
    set(QStringLiteral("Blocks"), mended);
    set(QStringLiteral("BlocksCode"), TextCheckCode(mended));
    set(QStringLiteral("BlocksDef"), mendedDef);
    set(QStringLiteral("BlocksDefCode"), TextCheckCode(mendedDef));
    AConnection.ExecSql(QStringLiteral("update t_Bill_Template set BlocksConfig = :Blocks, "
                                       "BlocksCrcCode = :BlocksCode, BlocksConfigDef = :BlocksDef, "
                                       "BlocksCrcCodeDef = :BlocksDefCode where TemplateID = :TemplateID"),
        values);
    return true;
}

} // namespace databaseupdate_detail

int TDatabaseUpdate::MendStarterLabels()
{
    namespace d = databaseupdate_detail;
    TAnyDBConnection* connection = d::Connection();
    if (!connection)
        return 0;
    int changed = 0;
    for (const d::TLabelCaption& mend : d::LabelCaptions)
        changed += d::MendTemplateBlocks(
            *connection, mend.TemplateID, [&mend](const QString& ABlocks, const QString& ABlocksDef) {
                return std::pair {d::MendCaption(ABlocks, mend), d::MendCaption(ABlocksDef, mend)};
            });
    return changed;
}

namespace databaseupdate_detail {

// The starter templates' lines of ABoxes mended: in the default design, and
// in the design where the shop never changed it. The templates changed.
int MendStarterBoxesOf(std::span<const TStarterBox> ABoxes)
{
    TAnyDBConnection* connection = Connection();
    if (!connection)
        return 0;
    QList<int> ids;
    for (const TStarterBox& box : ABoxes)
        for (int id = box.FirstTemplateID; id <= box.LastTemplateID; ++id)
            if (!ids.contains(id))
                ids << id;
    int changed = 0;
    for (const int id : ids)
        changed += MendTemplateBlocks(
            *connection, id, [id, ABoxes](const QString& ABlocks, const QString& ABlocksDef) {
                // The default design takes the new boxes; the design only
                // where the shop never changed it.
                const QString def = MendBoxes(ABlocksDef, id, ABoxes);
                return std::pair {ABlocks == ABlocksDef ? def : ABlocks, def};
            });
    return changed;
}

} // namespace databaseupdate_detail

int TDatabaseUpdate::MendStarterBoxes()
{
    return databaseupdate_detail::MendStarterBoxesOf(databaseupdate_detail::StarterBoxes);
}

int TDatabaseUpdate::MendStarterBoxesForThreePhones()
{
    return databaseupdate_detail::MendStarterBoxesOf(databaseupdate_detail::StarterBoxesThreePhones);
}

int TDatabaseUpdate::MendStarterBoxesForCourierAnswers()
{
    return databaseupdate_detail::MendStarterBoxesOf(databaseupdate_detail::StarterBoxesCourierAnswers);
}

int TDatabaseUpdate::MaskStoredCourierRequests()
{
    TAnyDBConnection* connection = databaseupdate_detail::Connection();
    if (!connection)
        return 0;
    QList<std::pair<qint64, QString>> masked;
    const TMaskingProgress& progress = MaskingProgress();
    // Only the direct couriers' requests carry keys (platforms "vr\yunda" ...).
    connection->OpenSql(
        QStringLiteral("select TrackID, EwbRequestJson from t_Express_Track "
                       "where OpenPlatform starting with 'vr\\' and EwbRequestJson is not null"),
        TAnyDBBindValues(), [&masked, &progress](fb::Statement& st) {
            qint64 read = 0;
            while (st.fetch()) {
                const QString text = st.value(1).toString();
                const QString kept = TCourierRequestMask::Masked(text);
                if (kept != text)
                    masked.append({st.value(0).toLongLong(), kept});
                if (progress)
                    progress(++read, -1);
            }
        });
    qint64 written = 0;
    if (progress)
        progress(written, masked.size());
    for (const auto& [trackID, text] : masked) {
        TAnyDBBindValues values;
        TAnyDBBindValue v;
        v.Value = text;
        values.Set(QStringLiteral("Request"), v);
        TAnyDBBindValue id;
        id.Value = trackID;
        values.Set(QStringLiteral("TrackID"), id);
        connection->ExecSql(
            QStringLiteral("update t_Express_Track set EwbRequestJson = :Request where TrackID = :TrackID"),
            values);
        if (progress)
            progress(++written, masked.size());
    }
    return int(masked.size());
}

TDatabaseUpdate::TMaskingProgress& TDatabaseUpdate::MaskingProgress()
{
    static TMaskingProgress progress;
    return progress;
}

int TDatabaseUpdate::MoveHotContextsToAccounts()
{
    namespace d = databaseupdate_detail;
    TAnyDB_Firedac_Firebird& db = AnyDB();
    int added = 0;
    for (const d::TContextAccount& context : d::ContextAccounts) {
        db.ClearSqlTextAndParams();
        db.AddSqlText(
            QStringLiteral("select * from t_Hot_Context where BillID=:BillID and ContextID=:ContextID"));
        db.AddWhereParam(QStringLiteral("BillID"), d::BankBillID);
        db.AddWhereParam(QStringLiteral("ContextID"), context.ContextID);
        const std::unique_ptr<TDataSet> rows = db.DoSelect_DataSet();
        if (!rows || !rows->Active())
            continue;
        for (bool more = rows->First(); more && !rows->Eof(); more = rows->Next()) {
            TEntity_BillHotContext hot;
            hot.ReadFromDataSet(*rows);
            const int accountID
                = db.GetNextKeyID(QStringLiteral("t_Bill_Account"), QStringLiteral("AccountID"));
            if (accountID <= 0)
                break;
            TEntity_BillAccount account;
            account.AccountID = accountID;
            account.PartyID = context.PartyID;
            account.AccountName = d::ValueOf(hot.ValuesText, QString::fromUtf16(context.NameKey));
            account.AccountNumber = d::ValueOf(hot.ValuesText, QString::fromUtf16(context.NumberKey));
            account.BankName = d::ValueOf(hot.ValuesText, QString::fromUtf16(context.BankKey));
            account.PrintedCount = hot.PrintedCount;
            account.LastPrintedDateTime = hot.PrintedDateTime;
            // The columns t_Bill_Account has at this step; later steps add the rest.
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("AccountID"), account.AccountID);
            db.AddInParam(QStringLiteral("PartyID"), account.PartyID);
            db.AddInParam(QStringLiteral("AccountName"), account.AccountName);
            db.AddInParam(QStringLiteral("AccountNumber"), account.AccountNumber);
            db.AddInParam(QStringLiteral("BankName"), account.BankName);
            db.AddInParam(QStringLiteral("PrintedCount"), account.PrintedCount);
            db.AddInParam(QStringLiteral("LastPrintedDateTime"),
                account.LastPrintedDateTime == 0 ? QVariant() : QVariant(account.LastPrintedDateTime));
            if (db.DoInsert(QStringLiteral("t_Bill_Account")))
                ++added;
            else
                ++d::g_failedStatements;
        }
    }
    db.ClearSqlTextAndParams();
    return added;
}
