#include "app/DatabaseUpdate.h"

#include "app/ResSQL.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/FDConnectionHelper.h"
#include "data/TableEntities.h"
#include "utils/system/TextFileLog.h"

#include <QRegularExpression>
#include <QVariant>

#include <memory>

namespace databaseupdate_detail {

int g_failedStatements = 0;
QStringList g_stepsRun;

// Tests: steps after this script are left out, as by an older program.
bool LeftOutByOlderProgram(const QString& AResName)
{
    const QString& last = TDatabaseUpdate::OlderProgramLastStep();
    static const QRegularExpression numbered(QStringLiteral("^SQL_\\d"));
    return !last.isEmpty() && numbered.match(AResName).hasMatch() && AResName > last;
}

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

bool RunStatements(const QString& AResName, const QString& ASQLTexts, const QString& ASpliter)
{
    if (LeftOutByOlderProgram(AResName))
        return false;
    TResSQL_FireDAC runner(Connection(), ASQLTexts, ASpliter);
    runner.LogName = AResName;
    const bool ran = runner.DoAlterStruct();
    g_failedStatements += runner.FailedCount();
    if (ran)
        g_stepsRun << AResName;
    return ran;
}

// The mark of step 791: the bill kind column of the courier companies,
// added only once the bill side's starter rows are in.
bool BillCompanyKindMissing()
{
    return FieldMissing(QStringLiteral("t_Bill_Company"), QStringLiteral("BillID"));
}

// The mark of step 793: the template index, added only once the direct
// couriers' starter templates are in.
bool EwbStarterTemplatesMissing()
{
    return IndexMissing(QStringLiteral("t_Bill_Template"), QStringLiteral("T_BILL_TEMPLATE_001"));
}

bool RunScript(const QString& AResName, const QString& ASpliter)
{
    return RunStatements(AResName, TResSQL_FireDAC::ReadScript(AResName), ASpliter);
}

// The index statements of step 790 whose index is missing.
QStringList MissingIndexStatements_790()
{
    static const QRegularExpression indexStatement(
        QStringLiteral("^CREATE\\s+(?:DESCENDING\\s+|ASCENDING\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    for (const QString& statement : TResSQL_FireDAC::SplitSQLTexts(
             TResSQL_FireDAC::ReadScript(QStringLiteral("SQL_790_Struct")), QStringLiteral("---"))) {
        const QRegularExpressionMatch m = indexStatement.match(statement.trimmed());
        if (m.hasMatch() && IndexMissing(m.captured(2), m.captured(1)))
            missing << statement.trimmed();
    }
    return missing;
}

// The newest step. Its mark alone tells a current database, so it runs only
// after every earlier statement of the run succeeded: otherwise the next
// start would skip the failed ones. A step added later takes its place here,
// and this one joins the list in AlterDatabaseStructure_All before it.
struct TLastStep {
    bool (*Applied)();
    bool (*Run)();
};
// The key indexes of step 790 are checked too: an index dropped or an
// earlier run cut short makes the database not current.
bool NewestApplied()
{
    return TDatabaseUpdate::IsApplied_793() && TDatabaseUpdate::IsApplied_791()
        && TDatabaseUpdate::IsApplied_790();
}
constexpr TLastStep LastStep {&NewestApplied, &TDatabaseUpdate::AlterDatabaseStructure_793};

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

QStringList TDatabaseUpdate::StepsRun()
{
    return databaseupdate_detail::g_stepsRun;
}

QString& TDatabaseUpdate::OlderProgramLastStep()
{
    static QString last;
    return last;
}

bool TDatabaseUpdate::IsCurrent()
{
    return databaseupdate_detail::LastStep.Applied();
}

bool TDatabaseUpdate::RunStructScript(const QString& AResName)
{
    return databaseupdate_detail::RunScript(AResName, QStringLiteral("---"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_All()
{
    namespace d = databaseupdate_detail;
    if (!d::Connection())
        return false;
    d::g_failedStatements = 0;
    d::g_stepsRun.clear();
    if (IsCurrent())
        return false;
    const bool hadJxcSales = !d::TableMissing(QStringLiteral("t_Jxc_Sales"));
    const bool hadSimpleArticle = !d::TableMissing(QStringLiteral("t_Simple_Article"));
    const bool hadBillAccount = !d::TableMissing(QStringLiteral("t_Bill_Account"));

    bool ran = false;
    ran |= AlterDatabaseStructure_001();
    ran |= AlterDatabaseStructure_002();
    ran |= AlterDatabaseStructure_004();
    ran |= AlterDatabaseStructure_580();
    ran |= AlterDatabaseStructure_587_0001();
    ran |= AlterDatabaseStructure_587_0008();
    ran |= AlterDatabaseStructure_590_0001();
    if (!hadJxcSales) {
        CopyStarterData_Jxc();
        ran = true;
    }
    ran |= AlterDatabaseStructure_603();
    if (!hadSimpleArticle) {
        CopyStarterData_Tools();
        ran = true;
    }
    ran |= AlterDatabaseStructure_605();
    ran |= AlterDatabaseStructure_606();
    ran |= AlterDatabaseStructure_609();
    if (!hadBillAccount) {
        MoveHotContextsToAccounts();
        ran = true;
    }
    ran |= AlterDatabaseStructure_615();
    ran |= AlterDatabaseStructure_626();
    ran |= AlterDatabaseStructure_634();
    ran |= AlterDatabaseStructure_635();
    ran |= AlterDatabaseStructure_650();
    ran |= AlterDatabaseStructure_653();
    ran |= AlterDatabaseStructure_657();
    ran |= AlterDatabaseStructure_701();
    ran |= AlterDatabaseStructure_702();
    ran |= AlterDatabaseStructure_733();
    ran |= AlterDatabaseStructure_740();
    ran |= AlterDatabaseStructure_742();
    ran |= AlterDatabaseStructure_752();
    ran |= AlterDatabaseStructure_757();
    ran |= AlterDatabaseStructure_758();
    ran |= AlterDatabaseStructure_761();
    ran |= AlterDatabaseStructure_764();
    ran |= AlterDatabaseStructure_765();
    ran |= AlterDatabaseStructure_770();
    ran |= AlterDatabaseStructure_775();
    ran |= AlterDatabaseStructure_777();
    ran |= AlterDatabaseStructure_787();
    ran |= AlterDatabaseStructure_790();
    ran |= AlterDatabaseStructure_791();
    if (d::g_failedStatements == 0) {
        ran |= d::LastStep.Run();
    } else {
        TBasicTextFileLogUtils::WriteToFile_Head(
            QStringLiteral("数据库结构升级未完成：%1条语句出错，下次启动时再试").arg(d::g_failedStatements),
            0);
    }
    if (!d::g_stepsRun.isEmpty())
        TBasicTextFileLogUtils::WriteToFile_Head(
            QStringLiteral("数据库结构升级：%1").arg(d::g_stepsRun.join(QStringLiteral(", "))), 0);
    return ran;
}

bool TDatabaseUpdate::AlterDatabaseStructure_001()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("t_Call")))
        return false;
    const bool ran = RunStructScript(QStringLiteral("SQL_001_Struct"));
    if (ran) {
        databaseupdate_detail::RunScript(QStringLiteral("SQL_001_Data"), QString());
        AnyDB().CommitTrans();
    }
    return ran;
}

bool TDatabaseUpdate::AlterDatabaseStructure_002()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Express_Track"), QStringLiteral("EBuyerID")))
        return false;
    return RunStructScript(QStringLiteral("SQL_002_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_004()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Sys"), QStringLiteral("SettingText")))
        return false;
    return RunStructScript(QStringLiteral("SQL_004_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_580()
{
    // The script ends with the first employee and the initial password.
    if (!databaseupdate_detail::TableMissing(QStringLiteral("t_Jxc_Sales")))
        return false;
    return RunStructScript(QStringLiteral("SQL_580_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_587_0001()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Sys"), QStringLiteral("FrxLogo2")))
        return false;
    return RunStructScript(QStringLiteral("SQL_587_0001_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_587_0008()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Bill_Template"), QStringLiteral("ACCURATEFEEDPAPER")))
        return false;
    return RunStructScript(QStringLiteral("SQL_587_0008_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_590_0001()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Bill_Template"), QStringLiteral("BlocksCrcCode")))
        return false;
    return RunStructScript(QStringLiteral("SQL_590_0001_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_603()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("T_SIMPLE_ARTICLE")))
        return false;
    return RunStructScript(QStringLiteral("SQL_603_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_605()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("T_SYS"), QStringLiteral("ForbiddenKeywords")))
        return false;
    return RunStructScript(QStringLiteral("SQL_605_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_606()
{
    if (databaseupdate_detail::FieldLength(QStringLiteral("T_JXC_STOCK_IN"), QStringLiteral("INGOODSTEXT"))
        == 500)
        return false;
    return RunStructScript(QStringLiteral("SQL_606_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_609()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("t_Bill_Account")))
        return false;
    return RunStructScript(QStringLiteral("SQL_609_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_615()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Express_Track"), QStringLiteral("EwbNo")))
        return false;
    return RunStructScript(QStringLiteral("SQL_615_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_626()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Employee"), QStringLiteral("PermissionText")))
        return false;
    return RunStructScript(QStringLiteral("SQL_626_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_634()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Jxc_Goods"), QStringLiteral("Weight")))
        return false;
    return RunStructScript(QStringLiteral("SQL_634_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_635()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("T_JXC_PRODUCTION")))
        return false;
    return RunStructScript(QStringLiteral("SQL_635_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_650()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("T_Cainiao_Template")))
        return false;
    return RunStructScript(QStringLiteral("SQL_650_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_653()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Express_Track"), QStringLiteral("ChildEwbNo")))
        return false;
    return RunStructScript(QStringLiteral("SQL_653_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_657()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Express_Track"), QStringLiteral("VROrderNo")))
        return false;
    return RunStructScript(QStringLiteral("SQL_657_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_701()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Bill_Account"), QStringLiteral("Province")))
        return false;
    return RunStructScript(QStringLiteral("SQL_701_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_702()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Bill_Template"), QStringLiteral("ORIENTATION")))
        return false;
    return RunStructScript(QStringLiteral("SQL_702_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_733()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("BusinessDateTime")))
        return false;
    return RunStructScript(QStringLiteral("SQL_733_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_740()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Jxc_Production"), QStringLiteral("GoodsCost")))
        return false;
    // Step 742 renames GoodsCost: a database past it has TotalMaterialMoney.
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Jxc_Production"), QStringLiteral("TotalMaterialMoney")))
        return false;
    return RunStructScript(QStringLiteral("SQL_740_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_742()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Jxc_Production"), QStringLiteral("RequiredMaterialKindCount")))
        return false;
    return RunStructScript(QStringLiteral("SQL_742_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_752()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("T_JXC_PURCHASE_INVOICE")))
        return false;
    return RunStructScript(QStringLiteral("SQL_752_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_757()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("T_JXC_RETURN")))
        return false;
    return RunStructScript(QStringLiteral("SQL_757_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_758()
{
    if (!databaseupdate_detail::FieldMissing(
            QStringLiteral("t_Jxc_Return"), QStringLiteral("BusinessEmpName")))
        return false;
    return RunStructScript(QStringLiteral("SQL_758_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_761()
{
    if (!databaseupdate_detail::IndexMissing(
            QStringLiteral("t_Jxc_Sales"), QStringLiteral("T_JXC_SALES_001")))
        return false;
    return RunStructScript(QStringLiteral("SQL_761_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_764()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Bill_Track"), QStringLiteral("MyRemark")))
        return false;
    return RunStructScript(QStringLiteral("SQL_764_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_765()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Express_Track"), QStringLiteral("REMARK")))
        return false;
    return RunStructScript(QStringLiteral("SQL_765_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_770()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("t_Log")))
        return false;
    return RunStructScript(QStringLiteral("SQL_770_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_775()
{
    if (!databaseupdate_detail::TableMissing(QStringLiteral("t_Large_Text")))
        return false;
    return RunStructScript(QStringLiteral("SQL_775_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_777()
{
    if (!databaseupdate_detail::FieldMissing(QStringLiteral("t_Jxc_Sales"), QStringLiteral("SalesKind")))
        return false;
    return RunStructScript(QStringLiteral("SQL_777_Struct"));
}

bool TDatabaseUpdate::AlterDatabaseStructure_787()
{
    if (databaseupdate_detail::FieldLength(QStringLiteral("T_Bill_Template"), QStringLiteral("TemplateName"))
        == 50)
        return false;
    return RunStructScript(QStringLiteral("SQL_787_Struct"));
}

bool TDatabaseUpdate::IsApplied_790()
{
    return databaseupdate_detail::Connection()
        && databaseupdate_detail::MissingIndexStatements_790().isEmpty();
}

bool TDatabaseUpdate::AlterDatabaseStructure_790()
{
    namespace d = databaseupdate_detail;
    const QStringList missing = d::MissingIndexStatements_790();
    if (missing.isEmpty())
        return false;
    return d::RunStatements(
        QStringLiteral("SQL_790_Struct"), missing.join(QStringLiteral("\n---\n")), QStringLiteral("---"));
}

bool TDatabaseUpdate::IsApplied_791()
{
    return databaseupdate_detail::Connection() && !databaseupdate_detail::BillCompanyKindMissing();
}

bool TDatabaseUpdate::AlterDatabaseStructure_791()
{
    namespace d = databaseupdate_detail;
    if (!d::BillCompanyKindMissing())
        return false;
    // The starter rows first, the column that marks the step done only when
    // every one of them went in: a copy cut short is tried again at the next
    // start, and once done it never runs again, so a starter template the
    // user deleted stays deleted.
    const int failedBefore = d::g_failedStatements;
    CopyStarterData_Bill();
    if (d::g_failedStatements == failedBefore)
        RunStructScript(QStringLiteral("SQL_791_Struct"));
    return true;
}

bool TDatabaseUpdate::IsApplied_793()
{
    return databaseupdate_detail::Connection() && !databaseupdate_detail::EwbStarterTemplatesMissing();
}

bool TDatabaseUpdate::AlterDatabaseStructure_793()
{
    namespace d = databaseupdate_detail;
    // Its courier row carries the bill kind column of step 791.
    if (!d::EwbStarterTemplatesMissing() || d::BillCompanyKindMissing())
        return false;
    // As step 791: the mark only when every starter row went in, so a
    // template the user deleted later stays deleted.
    const int failedBefore = d::g_failedStatements;
    CopyStarterData_Ewb();
    if (d::g_failedStatements == failedBefore)
        RunStructScript(QStringLiteral("SQL_793_Struct"));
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
