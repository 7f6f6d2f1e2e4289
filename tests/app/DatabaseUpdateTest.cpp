// Creating a new database, the schema upgrade and its script runner, on
// embedded database files in a temporary folder. One database is created
// and upgraded per suite; each test works on a copy.

#include "app/DatabaseUpdate.h"
#include "app/DatabaseCreation.h"
#include "app/ResSQL.h"
#include "app/StartupUtils.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/FDConnectionHelper.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/firebird/FbStatement.h"
#include "shell/MainFormStartup.h"
#include "support/CutWritesPreload.h"
#include "support/ScopedAnyDB.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/UpgradeProbe.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/TextCheckCode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace databaseupdatetest_detail {

QVariantList Row(TAnyDBConnection& AConnection, const QString& ASql)
{
    QVariantList values;
    AConnection.OpenSql(ASql, TAnyDBBindValues(), [&values](fb::Statement& st) {
        if (!st.fetch())
            return;
        for (int i = 0; i < st.columnCount(); ++i)
            values << st.value(i);
    });
    return values;
}

QVariant Scalar(TAnyDBConnection& AConnection, const QString& ASql)
{
    const QVariantList row = Row(AConnection, ASql);
    return row.isEmpty() ? QVariant() : row.first();
}

using upgradeprobe::DataChangesOf;
using upgradeprobe::RowCountsOf;
using upgradeprobe::RowsLine;
using upgradeprobe::StructureLine;
using upgradeprobe::StructureOf;

using ::ScopedAnyDB;

} // namespace databaseupdatetest_detail

class DatabaseUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_createdPath = s_dir->filePath(QStringLiteral("created.fdb"));
        s_upgradedPath = s_dir->filePath(QStringLiteral("upgraded.fdb"));
        QString error;
        s_created = TDatabaseCreation::CreateEmptyDatabase(s_createdPath, error);
        s_createError = error;
        if (!s_created || !QFile::copy(s_createdPath, s_upgradedPath))
            return;
        databaseupdatetest_detail::ScopedAnyDB scope(s_upgradedPath);
        s_firstRun = scope.opened() && TDatabaseUpdate::AlterDatabaseStructure_All();
        s_firstRunFailures = TDatabaseUpdate::FailedStatementCount();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { ASSERT_TRUE(s_created) << s_createError.toStdString(); }

    // A copy of the created (not yet upgraded) or upgraded database.
    QString CopyOf(const QString& ASource)
    {
        const QString path = m_dir.filePath(QStringLiteral("copy.fdb"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(ASource, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_createdPath;
    static inline QString s_upgradedPath;
    static inline bool s_created = false;
    static inline QString s_createError;
    static inline bool s_firstRun = false;
    static inline int s_firstRunFailures = -1;

    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

TEST(ResSQLSplitTest, SplitsAtSemicolonsAndTheSeparatorLineAndDropsComments)
{
    const QString createAlter
        = QStringLiteral("create table a (x integer)\n---\nalter table a add y integer");
    struct Case {
        QString Script;
        QString Spliter;
        QStringList Expected;
    } cases[] = {
        {createAlter, QStringLiteral("---"),
            {QStringLiteral("create table a (x integer)"), QStringLiteral("alter table a add y integer")}},
        {createAlter, QString(), {createAlter.split(u'\n').join(QStringLiteral("\r\n"))}},
        {QStringLiteral(
             "// heading\r\ncreate table b (x integer); // why\r\n\r\n;  ;insert into b values (1);"),
            QString(),
            {QStringLiteral("create table b (x integer)"), QStringLiteral("insert into b values (1)")}},
        {QStringLiteral("  // only a comment\r\n"), QStringLiteral("---"), {}},
        {QStringLiteral("insert into t values ('why?')"), QString(),
            {QStringLiteral("insert into t values ('why?')")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TResSQL_FireDAC::SplitSQLTexts(c.Script, c.Spliter), c.Expected) << c.Script.toStdString();
    }
}

TEST_F(DatabaseUpdateTest, ANewDatabaseUpgradedEqualsTheCurrentStructure)
{
    EXPECT_TRUE(s_firstRun);
    EXPECT_EQ(s_firstRunFailures, 0);
    TempFbDatabase schema(TempFbDatabase::Kind::Schema);
    ASSERT_TRUE(schema.isValid()) << schema.error().toStdString();
    const QStringList expected = databaseupdatetest_detail::StructureOf(schema.path());
    const QStringList actual = databaseupdatetest_detail::StructureOf(CopyOf(s_upgradedPath));
    ASSERT_GT(expected.size(), 400);
    for (const QString& line : expected)
        EXPECT_TRUE(actual.contains(line)) << "missing: " << line.toStdString();
    for (const QString& line : actual)
        EXPECT_TRUE(expected.contains(line)) << "unexpected: " << line.toStdString();
}

TEST_F(DatabaseUpdateTest, ANewDatabaseHoldsTheSettingsRowTheFirstEmployeeAndStarterRows)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    const QVariantList sys = databaseupdatetest_detail::Row(c,
        QStringLiteral(
            "select SALESREPORT_REPORTNAME, SALESREPORT_MARGINMM_LEFT, SALESREPORT_MARGINMM_RIGHT, "
            "SALESREPORT_MARGINMM_TOP, SALESREPORT_MARGINMM_BOTTOM, SALESREPORT_REMARK2, SALESREPORT_REMARK3 "
            "from t_Sys where ID=1"));
    ASSERT_EQ(sys.size(), 7);
    EXPECT_EQ(sys[0].toString(), QStringLiteral("销售单"));
    EXPECT_EQ(sys[1].value<TBcd>().ToString(), QStringLiteral("30.00"));
    EXPECT_EQ(sys[2].value<TBcd>().ToString(), QStringLiteral("30.00"));
    EXPECT_EQ(sys[3].value<TBcd>().ToString(), QStringLiteral("10.00"));
    EXPECT_EQ(sys[4].value<TBcd>().ToString(), QStringLiteral("10.00"));
    EXPECT_EQ(
        sys[5].toString(), QStringLiteral("本店销售产品，如有质量问题，请在24小时内提出，逾期自行负责！"));
    EXPECT_FALSE(sys[6].isValid());
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Sys")).toInt(), 1);

    const QVariantList employee = databaseupdatetest_detail::Row(
        c, QStringLiteral("select EmployeeName, \"PASSWORD\" from t_Employee where EmployeeID=1"));
    ASSERT_EQ(employee.size(), 2);
    EXPECT_EQ(employee[0].toString(), QStringLiteral("操作员001"));
    EXPECT_EQ(employee[1].toString(), QStringLiteral("958"));

    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select PHONECODE from t_Call where CALLID=1"))
            .toString(),
        QStringLiteral("01088881111"));
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Group")).toInt(), 7);
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Jxc_Friend")).toInt(), 2);
    // The sample customer and supplier were last changed when they were
    // made: the lists' 更新时间 shows that day.
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c,
                  QStringLiteral("select count(*) from t_Jxc_Friend where UpdateDateTime=CreationDateTime"))
                  .toInt(),
        2);
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Jxc_Goods")).toInt(), 1);
    // The sample goods has no stock and a lower limit of 0: the low-stock
    // list (the goods whose stock is at or below the limit) shows it.
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c,
                  QStringLiteral("select count(*) from t_Jxc_Goods where StockQty<=LowerLimit and Weight=0"))
                  .toInt(),
        1);
    // The sample gift is dated like every gift: the day at 00:00.
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c,
                  QStringLiteral("select count(*) from t_RedPacket_InOut where OccurrenceDateTime="
                                 "cast(cast(OccurrenceDateTime as date) as timestamp)"))
                  .toInt(),
        1);
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Simple_Article")).toInt(),
        1);
    EXPECT_EQ(TFDConnectionHelper::GetFieldSize(
                  c, QStringLiteral("t_Bill_Template"), QStringLiteral("TemplateName")),
        50);
    EXPECT_EQ(TFDConnectionHelper::GetFieldSize(
                  c, QStringLiteral("t_Cainiao_Template"), QStringLiteral("TemplateName")),
        50);
}

TEST_F(DatabaseUpdateTest, ACurrentDatabaseIsLeftAloneEvenWithAnotherMarkMissing)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    scope.connection().ExecSql(QStringLiteral("drop table t_Large_Text"), TAnyDBBindValues());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_FALSE(TFDConnectionHelper::IsExistTable(scope.connection(), QStringLiteral("t_Large_Text")));
}

// A current database that lacks some of the key indexes (an upgrade cut
// short) gets exactly those at the next start, and then is current again.
TEST_F(DatabaseUpdateTest, MissingKeyIndexesAreAddedOnceAtTheNextStart)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    c.ExecSql(QStringLiteral("drop index T_LOG_D01"), TAnyDBBindValues());
    c.ExecSql(QStringLiteral("drop index T_JXC_STOCK_CHANGE_D05"), TAnyDBBindValues());
    ASSERT_FALSE(TFDConnectionHelper::IsExistIndex(c, QStringLiteral("t_Log"), QStringLiteral("T_LOG_D01")));

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c,
                  QStringLiteral("select rdb$index_type from rdb$indices where rdb$index_name='T_LOG_D01'"))
                  .toInt(),
        1);
    EXPECT_TRUE(TFDConnectionHelper::IsExistIndex(
        c, QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("T_JXC_STOCK_CHANGE_D05")));
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_FALSE(TDatabaseUpdate::RunStep(QStringLiteral("SQL_790_Struct")));
}

// A database left by an older program that knew the steps up to 787 gets
// every later step once; the next start runs none. Every step of a full
// upgrade runs at most once.
TEST_F(DatabaseUpdateTest, AnOlderDatabaseGetsEveryLaterStepOnceAndTheNextStartNone)
{
    QStringList numberedSteps;
    for (const QString& name : QDir(QStringLiteral(":/res")).entryList(QDir::Files)) {
        if (QRegularExpression(QStringLiteral("^SQL_\\d+(_\\d+)?_Struct$")).match(name).hasMatch())
            numberedSteps << name;
    }
    numberedSteps.sort();
    ASSERT_TRUE(numberedSteps.contains(QStringLiteral("SQL_787_Struct")));
    const QStringList later = numberedSteps.mid(numberedSteps.indexOf(QStringLiteral("SQL_787_Struct")) + 1);
    ASSERT_FALSE(later.isEmpty());

    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TDatabaseUpdate::OlderProgramLastStep() = QStringLiteral("SQL_787_Struct");
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    TDatabaseUpdate::OlderProgramLastStep().clear();
    QStringList olderRun = TDatabaseUpdate::StepsRun();
    EXPECT_EQ(olderRun.removeDuplicates(), 0) << olderRun.join(u' ').toStdString();
    EXPECT_TRUE(olderRun.contains(QStringLiteral("SQL_787_Struct")));
    scope.db().ReOpenDatabase();
    EXPECT_FALSE(TDatabaseUpdate::IsCurrent());

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    QStringList laterRun = TDatabaseUpdate::StepsRun().filter(QRegularExpression(QStringLiteral("^SQL_\\d")));
    EXPECT_EQ(laterRun, later);
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_TRUE(TDatabaseUpdate::StepsRun().isEmpty());
}

// A database an older program (without the step table) left half-upgraded:
// a kill cut steps 580, 650, 701 and 757 after the statement that makes
// their mark, and later starts ran the steps after them. One start
// completes it (the marks alone are not trusted), and a step done in full
// is not run again (step 740's column, renamed by step 742, among them).
// Only the order of the columns added again differs.
TEST_F(DatabaseUpdateTest, AHalfUpgradedOlderDatabaseIsCompletedByOneStart)
{
    namespace d = databaseupdatetest_detail;
    const QString path = m_dir.filePath(QStringLiteral("half.fdb"));
    ASSERT_TRUE(QFile::copy(s_createdPath, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        d::ScopedAnyDB scope(path);
        ASSERT_TRUE(scope.opened());
        TDatabaseUpdate::OlderProgramLastStep() = QStringLiteral("SQL_787_Struct");
        TDatabaseUpdate::AlterDatabaseStructure_All();
        TDatabaseUpdate::OlderProgramLastStep().clear();
        scope.db().ReOpenDatabase();
        for (const char* sql : {"drop table T_UPGRADE_STEP", "alter table T_SYS drop FRXGRIDCONFIG",
                 "delete from T_EMPLOYEE", "alter table T_EXPRESS_TRACK drop MYREMARK",
                 "alter table T_BILL_ACCOUNT drop PROFESSION", "drop table T_JXC_RETURN_DETAIL"})
            scope.connection().ExecSql(QString::fromLatin1(sql), TAnyDBBindValues());
    }
    {
        d::ScopedAnyDB scope(path);
        ASSERT_TRUE(scope.opened());
        EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
        EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
        const QStringList run = TDatabaseUpdate::StepsRun();
        for (const char* step : {"SQL_580_Struct", "SQL_650_Struct", "SQL_701_Struct", "SQL_757_Struct"})
            EXPECT_TRUE(run.contains(QLatin1String(step))) << step;
        for (const char* step : {"SQL_740_Struct", "SQL_742_Struct", "SQL_752_Struct", "SQL_787_Struct"})
            EXPECT_FALSE(run.contains(QLatin1String(step))) << step;
        scope.db().ReOpenDatabase();
        EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
        EXPECT_EQ(
            d::Scalar(scope.connection(), QStringLiteral("select EmployeeName from T_EMPLOYEE")).toString(),
            QStringLiteral("操作员001"));
    }
    // A column added again comes after those later steps added: the same
    // structure but for the columns' order.
    const auto unordered = [](QStringList ALines) {
        static const QRegularExpression ordinal(QStringLiteral(" #\\d+ "));
        for (QString& line : ALines)
            line.replace(ordinal, QStringLiteral(" "));
        ALines.sort();
        return ALines.join(u'\n').toStdString();
    };
    const QString reference = m_dir.filePath(QStringLiteral("reference.fdb"));
    ASSERT_TRUE(QFile::copy(s_upgradedPath, reference));
    EXPECT_EQ(unordered(d::StructureOf(path)), unordered(d::StructureOf(reference)));
}

// After a kill inside a CREATE TABLE with a key the engine refuses the
// statement once ("cannot create index PK_..."). Such a refusal, made here
// at the cut point before its commit, is tried again in the same start:
// one start makes the table.
TEST_F(DatabaseUpdateTest, ATableTheEngineRefusesOnceIsMadeInTheSameStart)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    // Step 770 is one CREATE TABLE: its cut points are before the statement,
    // inside it, before the row's transaction and before its commit.
    int reached = 0;
    TDatabaseUpdate::CutPointHook() = [&reached](const QString& AStep) {
        if (AStep == QLatin1String("SQL_770_Struct") && ++reached == 2)
            throw fb::Error(QStringLiteral("cannot create index PK_T_LOG"));
    };
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    TDatabaseUpdate::CutPointHook() = nullptr;
    EXPECT_EQ(TDatabaseUpdate::RetriedStatementCount(), 1);
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    EXPECT_NO_THROW(scope.connection().ExecSql(
        QStringLiteral("insert into T_LOG (LOGID, ACTIONNAME) values (1, 'x')"), TAnyDBBindValues()));
}

// A new key is one above the largest over every table that holds it. On a
// database from before the key indexes each of those max() queries scans its
// table; after the upgrade every one is answered from an index.
TEST_F(DatabaseUpdateTest, AnOlderDatabaseGetsAnIndexForEveryNextKeyItReads)
{
    struct TKeyColumn {
        const char* Table;
        const char* Key;
    };
    static const TKeyColumn keys[] = {{"t_Jxc_Goods", "GoodsID"}, {"t_Jxc_Sales_Detail", "GoodsID"},
        {"t_Jxc_Purchase_Detail", "GoodsID"}, {"t_Jxc_Quotation_Detail", "GoodsID"},
        {"t_Jxc_Production_Detail", "GoodsID"}, {"t_Jxc_Stock_Change", "GoodsID"},
        {"t_Jxc_Friend", "FriendID"}, {"t_Jxc_Friend_Talk", "FriendID"}, {"t_Jxc_Quotation", "FriendID"},
        {"t_Jxc_Sales", "FriendID"}, {"t_Jxc_Sales_Invoice", "FriendID"}, {"t_Jxc_Purchase", "FriendID"},
        {"t_Jxc_Stock_Out", "FriendID"}, {"t_Jxc_Account_Change", "FriendID"}, {"t_Group", "GroupID"},
        {"t_Jxc_Friend", "GroupID"}, {"t_Jxc_Goods", "GroupID"}, {"t_Jxc_Purchase_Invoice", "PurchaseID"},
        {"t_Jxc_Quotation", "QuotationID"}, {"t_Jxc_Quotation_Detail", "DetailID"},
        {"t_Jxc_Return", "ReturnID"}, {"t_Jxc_Return_Detail", "DetailID"},
        {"t_Jxc_Production", "ProductionID"}, {"t_Jxc_Stock_Change", "ProductionID"},
        {"t_Jxc_Friend_Talk", "TalkID"}, {"t_Bill_Template", "TemplateID"}, {"t_Bill_Track", "TrackID"},
        {"t_Bill_Account", "AccountID"}, {"t_Hot_Data", "HotID"}, {"t_Employee", "EmployeeID"},
        {"t_Simple_Article", "ArticleID"}, {"t_Jxc_Sales", "SalesID"}, {"t_Express_Track", "TrackID"},
        {"t_Express_Address", "AddressID"}};
    auto plans = [](TAnyDBConnection& AConnection) {
        QStringList natural;
        for (const TKeyColumn& k : keys) {
            AConnection.OpenSql(QStringLiteral("select max(%1) from %2").arg(k.Key, k.Table),
                TAnyDBBindValues(), [&](fb::Statement& st) {
                    if (st.plan().contains(QLatin1String("NATURAL")))
                        natural << QStringLiteral("%1.%2: %3").arg(k.Table, k.Key, st.plan());
                });
        }
        return natural;
    };

    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TDatabaseUpdate::OlderProgramLastStep() = QStringLiteral("SQL_791_Struct");
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    TDatabaseUpdate::OlderProgramLastStep().clear();
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(plans(scope.connection()).join(u' ').contains(QLatin1String("t_Jxc_Goods.GoodsID")));
    EXPECT_FALSE(TDatabaseUpdate::IsCurrent());

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::StepsRun(),
        (QStringList {QStringLiteral("SQL_792_Struct"), QStringLiteral("SQL_793_Struct"),
            QStringLiteral("SQL_794_Struct"), QStringLiteral("SQL_796_Struct"),
            QStringLiteral("SQL_797_Struct"), QStringLiteral("SQL_798_Struct"),
            QStringLiteral("SQL_799_Struct")}));
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    const QStringList natural = plans(scope.connection());
    EXPECT_TRUE(natural.isEmpty()) << natural.join(u'\n').toStdString();
}

// An older database has two indexes on the purchase invoices' PurchaseID,
// an ascending one beside the descending one: the ascending one goes, the
// descending one still answers a purchase's invoices and the next key, and
// the key-index step is not run again for the index it no longer makes.
TEST_F(DatabaseUpdateTest, AnOlderDatabasesSecondPurchaseInvoiceIndexGoes)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    const auto indexes = [&c] {
        QStringList names;
        c.OpenSql(QStringLiteral("select trim(rdb$index_name) from rdb$indices "
                                 "where rdb$relation_name = 'T_JXC_PURCHASE_INVOICE' "
                                 "and coalesce(rdb$system_flag, 0) = 0 order by 1"),
            TAnyDBBindValues(), [&names](fb::Statement& st) {
                while (st.fetch())
                    names << st.value(0).toString();
            });
        return names;
    };
    const QStringList now = indexes();
    EXPECT_FALSE(now.contains(QStringLiteral("T_JXC_PURCHASE_INVOICE_002")));
    ASSERT_TRUE(now.contains(QStringLiteral("T_JXC_PURCHASE_INVOICE_D02")));
    // As step 790 of an older program made it.
    c.ExecSql(
        QStringLiteral("create index T_JXC_PURCHASE_INVOICE_002 on T_JXC_PURCHASE_INVOICE (PURCHASEID)"),
        TAnyDBBindValues());
    c.ExecSql(
        QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME='SQL_799_Struct'"), TAnyDBBindValues());
    scope.db().ReOpenDatabase();
    ASSERT_TRUE(indexes().contains(QStringLiteral("T_JXC_PURCHASE_INVOICE_002")));

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::StepsRun(), QStringList({QStringLiteral("SQL_799_Struct")}));
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_EQ(indexes(), now);
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

TEST_F(DatabaseUpdateTest, TemplateNameGrowsFrom30To50AndKeepsItsValues)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    ASSERT_EQ(TFDConnectionHelper::GetFieldSize(
                  c, QStringLiteral("t_Bill_Template"), QStringLiteral("TemplateName")),
        30);
    c.ExecSql(QStringLiteral("insert into t_Bill_Template (TemplateID, TemplateName) values (7, '申通快递')"),
        TAnyDBBindValues());
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    scope.db().ReOpenDatabase();
    EXPECT_EQ(TFDConnectionHelper::GetFieldSize(
                  c, QStringLiteral("t_Bill_Template"), QStringLiteral("TemplateName")),
        50);
    EXPECT_EQ(databaseupdatetest_detail::Scalar(
                  c, QStringLiteral("select TemplateName from t_Bill_Template where TemplateID=7"))
                  .toString(),
        QStringLiteral("申通快递"));
    c.ExecSql(QStringLiteral("update t_Bill_Template set TemplateName = '%1' where TemplateID=7")
                  .arg(QString(50, QChar(u'长'))),
        TAnyDBBindValues());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

// A waybill number longer than 30 characters fits after the upgrade; the
// numbers already recorded stay.
TEST_F(DatabaseUpdateTest, WaybillNumbersGrowFrom30To50AndKeepTheirValues)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    for (const char* column : {"EwbNo", "ChildEwbNo"})
        ASSERT_EQ(
            TFDConnectionHelper::GetFieldSize(c, QStringLiteral("t_Express_Track"), QLatin1String(column)),
            30);
    c.ExecSql(
        QStringLiteral("insert into t_Express_Track (TrackID, EwbNo, ChildEwbNo) values (9, 'YT1', 'YT1-2')"),
        TAnyDBBindValues());
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    scope.db().ReOpenDatabase();
    for (const char* column : {"EwbNo", "ChildEwbNo"})
        EXPECT_EQ(
            TFDConnectionHelper::GetFieldSize(c, QStringLiteral("t_Express_Track"), QLatin1String(column)),
            50);
    EXPECT_EQ(databaseupdatetest_detail::Scalar(
                  c, QStringLiteral("select EwbNo || '|' || ChildEwbNo from t_Express_Track where TrackID=9"))
                  .toString(),
        QStringLiteral("YT1|YT1-2"));
    c.ExecSql(
        QStringLiteral("update t_Express_Track set EwbNo = '%1' where TrackID=9").arg(QString(50, u'7')),
        TAnyDBBindValues());
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

// Columns a text is copied into grow to the width of what is copied there
// (a 50-character customer name into the business log, a customer's 100
// characters of phone numbers into an order and a print record); the values
// an older database holds stay, and the longest text fits afterwards.
TEST_F(DatabaseUpdateTest, ColumnsTextsAreCopiedIntoGrowAndKeepTheirValues)
{
    const struct {
        const char* Table;
        const char* Key;
        const char* Column;
        int Before;
        int After;
    } columns[] = {
        {"t_Log", "LogID", "PcName", 20, 100},
        {"t_Log", "LogID", "ObjectName", 30, 200},
        {"t_Log", "LogID", "OldText", 500, 2000},
        {"t_Log", "LogID", "NewText", 500, 2000},
        {"t_Jxc_Friend", "FriendID", "PhoneCodes", 100, 500},
        {"t_Jxc_Sales", "SalesID", "PhoneNumbers", 50, 100},
        {"t_Jxc_Purchase", "PurchaseID", "PhoneNumbers", 50, 100},
        {"t_Jxc_Quotation", "QuotationID", "PhoneNumbers", 50, 100},
        {"t_Jxc_Return", "ReturnID", "PhoneNumbers", 50, 100},
        {"t_Express_Track", "TrackID", "SenderPhoneMobileNo", 50, 100},
        {"t_Express_Track", "TrackID", "ReceiverPhoneMobileNo", 50, 100},
        {"t_Express_Track", "TrackID", "SenderPostCode", 10, 20},
        {"t_Express_Track", "TrackID", "ReceiverPostCode", 10, 20},
        {"t_Express_Track", "TrackID", "GoodsContent", 50, 500},
        {"t_Express_Address", "AddressID", "PhoneMobileNo", 50, 100},
        {"t_Express_Address", "AddressID", "PostCode", 10, 20},
        {"t_Ewb_Asked", "AskedID", "ReceiverPhoneMobileNo", 50, 100},
        {"t_Hot_Data", "HotID", "InnerValue", 350, 500},
    };
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    // The older program's steps first: then the tables are as it left them.
    TDatabaseUpdate::OlderProgramLastStep() = QStringLiteral("SQL_797_Struct");
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    TDatabaseUpdate::OlderProgramLastStep().clear();
    EXPECT_FALSE(TDatabaseUpdate::StepsRun().contains(QStringLiteral("SQL_798_Struct")));
    scope.db().ReOpenDatabase();
    for (const auto& k : columns) {
        const QString table = QLatin1String(k.Table);
        const QString column = QLatin1String(k.Column);
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(table, column).toStdString());
        ASSERT_EQ(TFDConnectionHelper::GetFieldSize(c, table, column), k.Before);
        c.ExecSql(
            QStringLiteral("update or insert into %1 (%2, %3) values (77, '幸福路5#101室') matching (%2)")
                .arg(table, QLatin1String(k.Key), column),
            TAnyDBBindValues());
    }
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::StepsRun(),
        QStringList({QStringLiteral("SQL_798_Struct"), QStringLiteral("SQL_799_Struct")}));
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    for (const auto& k : columns) {
        const QString table = QLatin1String(k.Table);
        const QString column = QLatin1String(k.Column);
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(table, column).toStdString());
        EXPECT_EQ(TFDConnectionHelper::GetFieldSize(c, table, column), k.After);
        const QString where = QStringLiteral(" from %1 where %2 = 77").arg(table, QLatin1String(k.Key));
        EXPECT_EQ(databaseupdatetest_detail::Scalar(c, QStringLiteral("select %1").arg(column) + where)
                      .toString()
                      .toStdString(),
            QStringLiteral("幸福路5#101室").toStdString());
        c.ExecSql(QStringLiteral("update %1 set %2 = '%3' where %4 = 77")
                      .arg(table, column, QString(k.After, QChar(u'长')), QLatin1String(k.Key)),
            TAnyDBBindValues());
        EXPECT_EQ(
            databaseupdatetest_detail::Scalar(c, QStringLiteral("select char_length(%1)").arg(column) + where)
                .toInt(),
            k.After);
    }
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
}

TEST_F(DatabaseUpdateTest, AFailingStatementIsLoggedAndItsStepRunsAgainNextStart)
{
    QTemporaryDir exeDir;
    TApplicationHelper::SetExeName(exeDir.filePath(QStringLiteral("ParcelPrinter")));
    zBasicTextFileLog::RegisterLogLinesClass<TBasicTextFileLogLines>();
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    // An index of that name on another table: the index step's statement fails.
    c.ExecSql(QStringLiteral("create index T_LOG_D01 on t_Jxc_Purchase (FriendID)"), TAnyDBBindValues());

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 1);
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TFDConnectionHelper::IsExistIndex(
        c, QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("T_JXC_STOCK_CHANGE_D07")));
    // The steps after it ran; the failed one is not done.
    EXPECT_TRUE(
        TFDConnectionHelper::IsExistField(c, QStringLiteral("t_Bill_Company"), QStringLiteral("BillID")));
    EXPECT_FALSE(TDatabaseUpdate::IsCurrent());

    QString logText;
    const QDir logDir(exeDir.filePath(QStringLiteral("Log")));
    for (const QString& name : logDir.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(logDir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            logText += QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(logText.contains(QStringLiteral("CREATE DESCENDING INDEX T_LOG_D01 ON T_LOG (LOGID)")))
        << logText.toStdString();
    EXPECT_TRUE(logText.contains(QStringLiteral("SQL_790_Struct")));

    // Once the cause is gone, the next start runs the rest of that step only.
    c.ExecSql(QStringLiteral("drop index T_LOG_D01"), TAnyDBBindValues());
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    EXPECT_EQ(TDatabaseUpdate::StepsRun(), QStringList({QStringLiteral("SQL_790_Struct")}));
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TFDConnectionHelper::IsExistIndex(c, QStringLiteral("t_Log"), QStringLiteral("T_LOG_D01")));
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());

    zBasicTextFileLog::SetLogLinesClass({});
    TApplicationHelper::SetExeName(QString());
}

namespace databaseupdatetest_detail {

// An older database with 300 purchases, stock-ins, stock-outs and sales.
void AddOrders(TAnyDBConnection& AConnection)
{
    for (const char* sql : {
             "insert into T_JXC_PURCHASE (PURCHASEID) values (:N)",
             "insert into T_JXC_SALES (SALESID) values (:N)",
             "insert into T_JXC_STOCK_IN (INID, PURCHASEID, INTIMES, CREATIONDATETIME) "
             "values (:N, :N, 0, current_timestamp)",
             "insert into T_JXC_STOCK_OUT (OUTID, SALESID, OUTTIMES) values (:N, :N, 0)",
         }) {
        AConnection.StartTransaction();
        for (int n = 1; n <= 300; ++n) {
            TAnyDBBindValues values;
            TAnyDBBindValue v;
            v.Value = n;
            values.Set(QStringLiteral("N"), v);
            AConnection.ExecSql(QString::fromLatin1(sql), values);
        }
        AConnection.Commit();
    }
}

const QStringList UpgradedOrders {
    QStringLiteral("select sum(InTimes) from t_Jxc_Stock_In: 300"),
    QStringLiteral("select sum(OutTimes) from t_Jxc_Stock_Out: 300"),
    QStringLiteral("select count(*) from t_Jxc_Purchase where IsNoInvoiceRequired is null: 0"),
    QStringLiteral("select count(*) from t_Jxc_Sales where IsNoInvoiceRequired is null: 0"),
    QStringLiteral("select count(*) from t_Jxc_Stock_In where BusinessDateTime is null: 0"),
    QStringLiteral("select count(*) from t_Jxc_Production where OtherCost is null: 0"),
    QStringLiteral("select count(*) from t_Bill_Company where BillID is null: 0"),
};

} // namespace databaseupdatetest_detail

// A database without the step table whose steps' structure is there but
// whose data changes are not (a start that could not write the steps' rows
// rolled them back) gets those changes at the next start, once; one whose
// data changes are there gets none again. The structure alone never marks
// a step with data changes done.
TEST_F(DatabaseUpdateTest, AStepIsRecognisedByItsDataChangesNotByItsStructureAlone)
{
    namespace d = databaseupdatetest_detail;
    const struct {
        const char* Why;
        std::vector<const char*> Undo; // after a full upgrade, before the step table goes
        QStringList Rerun;
    } cases[] = {
        {"every change there", {}, {}},
        {"step 752's data rolled back",
            {"update T_JXC_PURCHASE set ISNOINVOICEREQUIRED = null",
                "update T_JXC_SALES set ISNOINVOICEREQUIRED = null",
                "update T_JXC_STOCK_IN set INTIMES = INTIMES - 1",
                "update T_JXC_STOCK_OUT set OUTTIMES = OUTTIMES - 1"},
            {QStringLiteral("SQL_752_Struct")}},
        {"step 791's data rolled back", {"update T_BILL_COMPANY set BILLID = null where BILLID = 1001"},
            {QStringLiteral("SQL_791_Struct")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        d::ScopedAnyDB scope(CopyOf(s_createdPath));
        ASSERT_TRUE(scope.opened());
        TAnyDBConnection& db = scope.connection();
        d::AddOrders(db);
        ASSERT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
        scope.db().ReOpenDatabase();
        ASSERT_EQ(d::DataChangesOf(db), d::UpgradedOrders);
        for (const char* sql : c.Undo)
            db.ExecSql(QString::fromLatin1(sql), TAnyDBBindValues());
        db.ExecSql(QStringLiteral("drop table T_UPGRADE_STEP"), TAnyDBBindValues());
        scope.db().ReOpenDatabase();

        EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
        EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
        // The steps newer than the step table have no older mark: they run
        // again, each written to be run twice.
        EXPECT_EQ(
            TDatabaseUpdate::StepsRun().filter(QRegularExpression(QStringLiteral("^SQL_(?!79[2-9])\\d"))),
            c.Rerun);
        scope.db().ReOpenDatabase();
        EXPECT_EQ(d::DataChangesOf(db), d::UpgradedOrders);
        EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
    }
}

// A start that cannot make the step table (the engine refusing it again
// after the retry) runs no step: none could write its row. The next start
// makes the table and runs every step with its data changes.
TEST_F(DatabaseUpdateTest, NoStepRunsWithoutTheStepTable)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& db = scope.connection();
    d::AddOrders(db);
    // A new database now comes with the table: as one made before it.
    db.ExecSql(QStringLiteral("drop table T_UPGRADE_STEP"), TAnyDBBindValues());
    // Inside the CREATE TABLE, before its commit, both times (the first cut
    // point comes before the statement).
    int reached = 0;
    TDatabaseUpdate::CutPointHook() = [&reached](const QString& AStep) {
        if (AStep == QStringLiteral("Baseline") && ++reached >= 2)
            throw fb::Error(QStringLiteral("cannot create index PK_T_UPGRADE_STEP"));
    };
    TDatabaseUpdate::AlterDatabaseStructure_All();
    TDatabaseUpdate::CutPointHook() = nullptr;
    EXPECT_TRUE(TDatabaseUpdate::StepsRun().isEmpty())
        << TDatabaseUpdate::StepsRun().join(u' ').toStdString();
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 1);
    EXPECT_FALSE(TFDConnectionHelper::IsExistField(
        db, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("IsNoInvoiceRequired")));
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    EXPECT_TRUE(TDatabaseUpdate::StepsRun().contains(QStringLiteral("SQL_752_Struct")));
    scope.db().ReOpenDatabase();
    EXPECT_EQ(d::DataChangesOf(db), d::UpgradedOrders);
    EXPECT_TRUE(TDatabaseUpdate::IsCurrent());
}

TEST_F(DatabaseUpdateTest, OlderDatabaseGetsNewTablesStarterRowsOnlyForNewKeysAndItsBankAccounts)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_createdPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    for (const char* sql :
        {
            "drop table t_Simple_Article",
            "drop table t_RedPacket_InOut",
            "drop table t_RedPacket_Friend",
            "alter table t_Jxc_Goods drop AgencyPrices",
            "drop table t_Bill_Account",
            "delete from t_Group where GroupID >= 4",
            "insert into t_Group (GroupID, GroupName, GroupKind) values (5, '我的分组', 4)",
            "insert into t_Hot_Context (HotID, BillID, ContextID, ValuesText, PrintedCount, PrintedDateTime) "
            "values (1, 2002, 1, '出票人全称=甲公司' || ascii_char(13) || ascii_char(10) || '###@###' || "
            "ascii_char(13) "
            "|| ascii_char(10) || '出票人账号=6222 0001' || ascii_char(13) || ascii_char(10) || '###@###' || "
            "ascii_char(13) || ascii_char(10) || '出票人开户银行=工商银行' || ascii_char(13) || "
            "ascii_char(10) || "
            "'###@###' || ascii_char(13) || ascii_char(10), 3, '2020-05-06 07:08:09')",
            "insert into t_Hot_Context (HotID, BillID, ContextID, ValuesText, PrintedCount) "
            "values (2, 2002, 2, '收款人全称=乙商店', 1)",
            "insert into t_Hot_Context (HotID, BillID, ContextID, ValuesText) values (3, 1001, 1, "
            "'出票人全称=别的单据')",
        }) {
        c.ExecSql(QString::fromUtf8(sql), TAnyDBBindValues());
    }

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(
        TFDConnectionHelper::IsExistField(c, QStringLiteral("t_Jxc_Goods"), QStringLiteral("AgencyPrices")));
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select GroupName from t_Group where GroupID=5"))
            .toString(),
        QStringLiteral("我的分组"));
    EXPECT_EQ(databaseupdatetest_detail::Scalar(
                  c, QStringLiteral("select count(*) from t_Group where GroupID in (4, 6, 7)"))
                  .toInt(),
        3);
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Simple_Article")).toInt(),
        1);
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_RedPacket_Friend"))
                  .toInt(),
        1);

    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Bill_Account")).toInt(),
        2);
    const QVariantList payer = databaseupdatetest_detail::Row(c,
        QStringLiteral(
            "select PartyID, AccountName, AccountNumber, BankName, PrintedCount, LastPrintedDateTime "
            "from t_Bill_Account where AccountName = '甲公司'"));
    ASSERT_EQ(payer.size(), 6);
    EXPECT_EQ(payer[0].toInt(), 2);
    EXPECT_EQ(payer[2].toString(), QStringLiteral("6222 0001"));
    EXPECT_EQ(payer[3].toString(), QStringLiteral("工商银行"));
    EXPECT_EQ(payer[4].toInt(), 3);
    EXPECT_EQ(payer[5].toDateTime(), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    const QVariantList payee = databaseupdatetest_detail::Row(
        c, QStringLiteral("select PartyID, BankName from t_Bill_Account where AccountName = '乙商店'"));
    ASSERT_EQ(payee.size(), 2);
    EXPECT_EQ(payee[0].toInt(), 1);
    EXPECT_EQ(payee[1].toString(), QString());
}

TEST_F(DatabaseUpdateTest, AnEmptyDatabaseGetsTheSettingsTablesRowAndFirstEmployee)
{
    TempFbDatabase empty(TempFbDatabase::Kind::Empty);
    ASSERT_TRUE(empty.isValid()) << empty.error().toStdString();
    databaseupdatetest_detail::ScopedAnyDB scope(empty.path());
    ASSERT_TRUE(scope.opened());
    // Before the upgrade the start-up's own insert finds no table and does nothing.
    EXPECT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    scope.db().ReOpenDatabase();
    TAnyDBConnection& c = scope.connection();
    EXPECT_TRUE(TFDConnectionHelper::IsExistTable(c, QStringLiteral("T_CALL")));
    EXPECT_EQ(databaseupdatetest_detail::Scalar(
                  c, QStringLiteral("select SALESREPORT_REPORTNAME from t_Sys where ID=1"))
                  .toString(),
        QStringLiteral("销售单"));
    EXPECT_EQ(databaseupdatetest_detail::Scalar(
                  c, QStringLiteral("select EmployeeName from t_Employee where EmployeeID=1"))
                  .toString(),
        QStringLiteral("操作员001"));
    EXPECT_TRUE(TFDConnectionHelper::IsExistTable(c, QStringLiteral("t_Jxc_Return")));
    EXPECT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Sys")).toInt(), 1);
}

TEST_F(DatabaseUpdateTest, StartupAddsSettingsRowOneOnlyWhenItIsMissing)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    c.ExecSql(QStringLiteral("update t_Sys set ID=2"), TAnyDBBindValues());
    EXPECT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
    EXPECT_EQ(
        databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Sys where ID=1")).toInt(),
        1);
    EXPECT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
    EXPECT_EQ(databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Sys")).toInt(), 2);
}

// A settings row the database refuses to add stops the start and says why:
// every setting saved after it would find no row, yet look stored. The
// next start adds it.
TEST_F(DatabaseUpdateTest, AStartWhoseSettingsRowIsRefusedStopsAndSaysWhy)
{
    databaseupdatetest_detail::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    c.ExecSql(QStringLiteral("update t_Sys set ID=2"), TAnyDBBindValues());
    const auto rowOne = [&c] {
        return databaseupdatetest_detail::Scalar(c, QStringLiteral("select count(*) from t_Sys where ID=1"))
            .toInt();
    };
    ScriptedUi ui;
    fb::FaultSwitch::FailWrite(1);
    EXPECT_FALSE(TMainFormStartup::Sub_PrepareDatabase());
    EXPECT_TRUE(fb::FaultSwitch::Fired());
    fb::FaultSwitch::Disarm();
    EXPECT_EQ(rowOne(), 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("数据库拒绝添加系统设置记录")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(ui.Messages[0].Text.contains(fb::FaultSwitch::Message()));

    EXPECT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
    EXPECT_EQ(rowOne(), 1);
    EXPECT_EQ(ui.Messages.size(), 1);
}

// Another process puts a file at the target while the database is being
// made: that file is left as it is, and nothing of this call stays behind.
TEST_F(DatabaseUpdateTest, CreationNeverRemovesAFileItDidNotMake)
{
    const QString path = m_dir.filePath(QStringLiteral("data.fdb"));
    TDatabaseCreation::BeforeRenameHook() = [](const QString& ATarget) {
        QFile other(ATarget);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("made by another process");
    };
    QString error;
    const bool created = TDatabaseCreation::CreateEmptyDatabase(path, error);
    TDatabaseCreation::BeforeRenameHook() = nullptr;
    EXPECT_FALSE(created);
    EXPECT_TRUE(error.contains(QStringLiteral("已存在"))) << error.toStdString();
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("made by another process"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("data.fdb")}));
}

TEST_F(DatabaseUpdateTest, CreationRefusesAnExistingFile)
{
    const QString path = m_dir.filePath(QStringLiteral("data.fdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    QString error;
    EXPECT_FALSE(TDatabaseCreation::CreateEmptyDatabase(path, error));
    EXPECT_TRUE(error.contains(QStringLiteral("已存在"))) << error.toStdString();
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a database"));
}

namespace databaseupdatetest_detail {

// The courier companies of the partner-code list, one row per company ID.
const std::pair<int, const char16_t*> StarterCompanies[] = {
    {10001, u"顺丰快递"},
    {10002, u"申通快递"},
    {10003, u"圆通快递"},
    {10004, u"中通快递"},
    {10005, u"极兔速递"},
    {10006, u"韵达快递"},
    {10007, u"天天快递"},
    {10008, u"宅急送"},
    {10010, u"EMS标准快递"},
    {10011, u"邮政快递包裹"},
    {10020, u"全峰快递"},
    {10021, u"国通快递"},
    {10022, u"优速快递"},
    {10023, u"速尔快递"},
    {10024, u"快捷快递"},
    {10028, u"信丰物流"},
    {10031, u"全一快递"},
    {10035, u"京广速递"},
    {10042, u"加运美速递"},
    {10053, u"联邦快递"},
    {10057, u"跨越速运"},
    {10065, u"中铁快运"},
    {10068, u"D速物流"},
    {10113, u"德邦快递"},
    {10134, u"安能快递"},
    {10232, u"卡行快运"},
    {10303, u"天地华宇"},
    {10442, u"百世物流"},
    {10443, u"苏宁物流"},
    {10567, u"广东顺心快运有限公司"},
    {10568, u"壹米滴答"},
    {10569, u"新配盟丹鸟"},
    {10570, u"圆通承诺达"},
};

// "BillID:count" of the stored templates, by bill kind.
QStringList TemplatesPerKind(TAnyDBConnection& AConnection)
{
    QStringList kinds;
    AConnection.OpenSql(
        QStringLiteral("select BillID, count(*) from t_Bill_Template group by BillID order by BillID"),
        TAnyDBBindValues(), [&kinds](fb::Statement& st) {
            while (st.fetch())
                kinds << QStringLiteral("%1:%2").arg(st.value(0).toInt()).arg(st.value(1).toInt());
        });
    return kinds;
}

const QStringList StarterKinds = {QStringLiteral("1001:1"), QStringLiteral("1002:5"),
    QStringLiteral("1006:1"), QStringLiteral("2001:1"), QStringLiteral("2002:1"), QStringLiteral("2003:1"),
    QStringLiteral("2004:1"), QStringLiteral("2021:1"), QStringLiteral("2022:1"), QStringLiteral("3001:1"),
    QStringLiteral("3003:1"), QStringLiteral("5001:1")};

} // namespace databaseupdatetest_detail

TEST_F(DatabaseUpdateTest, ANewDatabaseHoldsTheCourierCompaniesAndAStarterTemplatePerPaperBillKind)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    QStringList companies;
    c.OpenSql(QStringLiteral("select CompanyID, BillID, CompanyName from t_Bill_Company order by CompanyID"),
        TAnyDBBindValues(), [&companies](fb::Statement& st) {
            while (st.fetch())
                companies << QStringLiteral("%1 %2 %3")
                                 .arg(st.value(0).toInt())
                                 .arg(st.value(1).toInt())
                                 .arg(st.value(2).toString());
        });
    QStringList expected;
    // Paper waybills' couriers, and the one direct courier of electronic waybills only.
    for (const auto& [id, name] : d::StarterCompanies)
        expected << QStringLiteral("%1 %2 %3")
                        .arg(id)
                        .arg(id == 10031 ? 1002 : 1001)
                        .arg(QString::fromUtf16(name));
    EXPECT_EQ(companies, expected);

    // Every kind printed on paper, and a label per direct courier (1002).
    EXPECT_EQ(d::TemplatesPerKind(c), d::StarterKinds);
    EXPECT_EQ(d::Scalar(c,
                  QStringLiteral(
                      "select TemplateName from t_Bill_Template where BillID=1001 and TemplateID=990001"))
                  .toString(),
        QStringLiteral("通用快递单 230×127"));
    // No paper picture, nothing printed yet, the published blocks are the blocks.
    EXPECT_EQ(
        d::Scalar(c,
            QStringLiteral("select count(*) from t_Bill_Template where coalesce(JpgCrcCode, '') = '' "
                           "and TotalPrintedCount = 0 and BlocksCrcCode = BlocksCrcCodeDef "
                           "and BlocksConfig = BlocksConfigDef and TemplateID between 990001 and 990099"))
            .toInt(),
        11);
}

// The copy itself runs again without effect: no key is new, and the rows
// the shop changed keep the changes. The upgrade runs it only once, so a
// starter template the user deleted stays deleted.
TEST_F(DatabaseUpdateTest, StarterBillRowsAreCopiedOnceAndNeverOverwriteTheShopsRows)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    c.ExecSql(QStringLiteral("update t_Bill_Template set TemplateName='我的快递单', PaperWidthMM=220, "
                             "BlocksConfig='[Kind=Text][Name=收件人姓名]' where TemplateID=990001"),
        TAnyDBBindValues());
    c.ExecSql(QStringLiteral("update t_Bill_Company set CompanyName='顺丰速运' where CompanyID=10001"),
        TAnyDBBindValues());

    TDatabaseUpdate::CopyStarterData_Bill();
    EXPECT_EQ(d::TemplatesPerKind(c), d::StarterKinds);
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select count(*) from t_Bill_Company")).toInt(),
        int(std::size(d::StarterCompanies)));
    const QVariantList mine = d::Row(c,
        QStringLiteral(
            "select TemplateName, PaperWidthMM, BlocksConfig from t_Bill_Template where TemplateID=990001"));
    ASSERT_EQ(mine.size(), 3);
    EXPECT_EQ(mine[0].toString(), QStringLiteral("我的快递单"));
    EXPECT_EQ(mine[1].toDouble(), 220.0);
    EXPECT_EQ(mine[2].toString(), QStringLiteral("[Kind=Text][Name=收件人姓名]"));
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select CompanyName from t_Bill_Company where CompanyID=10001"))
                  .toString(),
        QStringLiteral("顺丰速运"));

    c.ExecSql(QStringLiteral("delete from t_Bill_Template where TemplateID=990002"), TAnyDBBindValues());
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(
        d::Scalar(c, QStringLiteral("select count(*) from t_Bill_Template where TemplateID=990002")).toInt(),
        0);
}

// A database of the previous version (no bill kind column, no starter rows,
// its own companies and templates) gets the starter rows once; a key it
// already has keeps its row.
TEST_F(DatabaseUpdateTest, AnOlderDatabaseGetsTheStarterBillRowsOnceAndKeepsItsOwn)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    for (const char* sql : {
             "drop table T_UPGRADE_STEP",
             "delete from t_Bill_Template",
             "delete from t_Bill_Company",
             "alter table t_Bill_Company drop BillID",
             "drop index T_BILL_TEMPLATE_001",
             "insert into t_Bill_Company (CompanyID, CompanyName) values (10002, '申通快递本地网点')",
             "insert into t_Bill_Company (CompanyID, CompanyName) values (20001, '同城跑腿')",
             "insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName, BlocksConfig) "
             "values (990001, 1001, 10002, '申通五联单', '[Kind=Text][Name=收件人姓名]')",
             "insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName) "
             "values (12, 1001, 20001, '跑腿单')",
         })
        c.ExecSql(QString::fromUtf8(sql), TAnyDBBindValues());
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_EQ(
        d::Row(c, QStringLiteral("select BillID, CompanyName from t_Bill_Company where CompanyID=10002")),
        QVariantList({1001, QStringLiteral("申通快递本地网点")}));
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select BillID from t_Bill_Company where CompanyID=20001")).toInt(),
        1001);
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select count(*) from t_Bill_Company")).toInt(),
        int(std::size(d::StarterCompanies)) + 1);
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select TemplateName from t_Bill_Template where TemplateID=990001"))
                  .toString(),
        QStringLiteral("申通五联单"));
    EXPECT_EQ(d::TemplatesPerKind(c),
        QStringList(d::StarterKinds).replaceInStrings(QStringLiteral("1001:1"), QStringLiteral("1001:2")));
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

// The starter labels an older program stored: the Ky master number loses
// its caption and the Unitop freight gets one, in the design and in the
// default design with their check codes, only where the item still has
// its old caption; the shop's other edits, its own caption and its own
// copy of a label stay as they are.
TEST_F(DatabaseUpdateTest, AnOlderDatabasesStarterLabelsGetTheirCaptionsAndKeepTheShopsEdits)
{
    namespace d = databaseupdatetest_detail;
    const QString kyNew
        = QStringLiteral("[Kind=Text][Name=主单号][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6]"
                         "[FontName=宋体][FontSize=10][HorAlign=1]");
    const QString kyOld = kyNew + QStringLiteral("[Prefix=主单号：]");
    const QString unitopOld
        = QStringLiteral("[Kind=Money][Name=运费][LeftMM=50][TopMM=94][WidthMM=44]"
                         "[HeightMM=6][FontName=宋体][FontSize=10][HorAlign=1][FormatID=1]");
    const QString unitopNew = QString(unitopOld).replace(
        QStringLiteral("[FormatID=1]"), QStringLiteral("[Prefix=运费：][FormatID=1]"));
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    const auto blocks = [&c](int ATemplateID) {
        return d::Row(c,
            QStringLiteral("select BlocksConfig, BlocksCrcCode, BlocksConfigDef, BlocksCrcCodeDef "
                           "from t_Bill_Template where TemplateID=%1")
                .arg(ATemplateID));
    };
    const auto store = [&c](int ATemplateID, const QString& ABlocks, const QString& ABlocksDef) {
        TAnyDBBindValues values;
        for (const auto& [name, value] : {std::pair {QStringLiteral("B"), ABlocks},
                 std::pair {QStringLiteral("BC"), TextCheckCode(ABlocks)},
                 std::pair {QStringLiteral("D"), ABlocksDef},
                 std::pair {QStringLiteral("DC"), TextCheckCode(ABlocksDef)}}) {
            TAnyDBBindValue v;
            v.Value = value;
            values.Set(name, v);
        }
        c.ExecSql(QStringLiteral("update t_Bill_Template set BlocksConfig = :B, BlocksCrcCode = :BC, "
                                 "BlocksConfigDef = :D, BlocksCrcCodeDef = :DC where TemplateID = %1")
                      .arg(ATemplateID),
            values);
    };

    // As an older program stored them: the Ky label's item moved by the
    // shop but still captioned "主单号：", the Unitop freight captioned by
    // the shop in its design, and a copy of the Ky label of the shop's own.
    const QVariantList kyNow = blocks(990103);
    const QVariantList unitopNow = blocks(990105);
    ASSERT_EQ(kyNow.size(), 4);
    ASSERT_TRUE(kyNow[0].toString().contains(kyNew + QStringLiteral("\r\n")));
    ASSERT_TRUE(unitopNow[0].toString().contains(unitopNew));
    const QString kyMoved
        = QString(kyOld).replace(QStringLiteral("[LeftMM=50]"), QStringLiteral("[LeftMM=52]"));
    const QString kyDefOld = kyNow[2].toString().replace(kyNew, kyOld);
    const QString kyShops = kyNow[0].toString().replace(kyNew, kyMoved);
    const QString ownCaption = QString(unitopNew).replace(QStringLiteral("运费："), QStringLiteral("邮费："));
    const QString unitopShops = unitopNow[0].toString().replace(unitopNew, ownCaption);
    const QString unitopDefOld = unitopNow[2].toString().replace(unitopNew, unitopOld);
    store(990103, kyShops, kyDefOld);
    store(990105, unitopShops, unitopDefOld);
    c.ExecSql(QStringLiteral("insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName) "
                             "values (55550001, 1002, 10057, '跨越 我的标签')"),
        TAnyDBBindValues());
    store(55550001, kyDefOld, kyDefOld);
    c.ExecSql(
        QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME='SQL_797_Struct'"), TAnyDBBindValues());
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::StepsRun(), QStringList({QStringLiteral("SQL_797_Struct")}));
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    const QString kyMended
        = QString(kyShops).replace(kyMoved, QString(kyMoved).remove(QStringLiteral("[Prefix=主单号：]")));
    EXPECT_NE(kyMended, kyShops);
    EXPECT_EQ(blocks(990103),
        QVariantList(
            {kyMended, TextCheckCode(kyMended), kyNow[2].toString(), TextCheckCode(kyNow[2].toString())}));
    EXPECT_EQ(blocks(990105),
        QVariantList({unitopShops, TextCheckCode(unitopShops), unitopNow[2].toString(),
            TextCheckCode(unitopNow[2].toString())}));
    EXPECT_EQ(blocks(55550001).value(0).toString(), kyDefOld);
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

// The starter templates older programs stored, with boxes too small for
// a shop's ordinary values (first for two phone numbers, then for three
// and a company of 16 characters, then for a courier's ordinary answer on
// the labels): the copy the shop never changed gets the new boxes in its
// design and default design, through every step or the later ones alone; a
// copy the shop changed keeps its design and gets them in its default
// design only; the shop's own template stays as it is.
TEST_F(DatabaseUpdateTest, AnOlderDatabasesStarterBoxesGrowWhereTheShopNeverChangedThem)
{
    namespace d = databaseupdatetest_detail;
    // Each line now, and as an older program stored it.
    const std::pair<QString, QString> waybillName {
        QStringLiteral("[Kind=Text][Name=收件人姓名][LeftMM=132][TopMM=24][WidthMM=54]"
                       "[HeightMM=7][FontName=宋体][FontSize=14][FontBold=1][HorAlign=1]"),
        QStringLiteral("[Kind=Text][Name=收件人姓名][LeftMM=132][TopMM=24][WidthMM=40]"
                       "[HeightMM=7][FontName=宋体][FontSize=14][FontBold=1][HorAlign=1]")};
    const std::pair<QString, QString> waybillPhone {
        QStringLiteral("[Kind=Text][Name=收件人手机电话][LeftMM=188][TopMM=20][WidthMM=34][HeightMM=16]"
                       "[FontName=宋体][FontSize=12][FontBold=1][HorAlign=1]"),
        QStringLiteral("[Kind=Text][Name=收件人手机电话][LeftMM=176][TopMM=24][WidthMM=46][HeightMM=7]"
                       "[FontName=宋体][FontSize=12][FontBold=1][HorAlign=1]")};
    const std::pair<QString, QString> labelPhone {
        QStringLiteral("[Kind=Text][Name=收件人手机电话][LeftMM=59][TopMM=38][WidthMM=37][HeightMM=12.5]"
                       "[FontName=宋体][FontSize=10][FontBold=1][HorAlign=1]"),
        QStringLiteral("[Kind=Text][Name=收件人手机电话][LeftMM=46][TopMM=39][WidthMM=50][HeightMM=7]"
                       "[FontName=宋体][FontSize=12][FontBold=1][HorAlign=1]")};
    // As the first step left them: only the second changes these.
    const std::pair<QString, QString> shippingPhone {
        QStringLiteral("[Kind=Text][Name=发件人手机电话][LeftMM=48][TopMM=63][WidthMM=48][HeightMM=8.5]"
                       "[FontName=宋体][FontSize=10][HorAlign=1]"),
        QStringLiteral("[Kind=Text][Name=发件人手机电话][LeftMM=48][TopMM=63][WidthMM=48][HeightMM=7]"
                       "[FontName=宋体][FontSize=10][HorAlign=1]")};
    const std::pair<QString, QString> shippingAddress {
        QStringLiteral("[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=72][WidthMM=92][HeightMM=13]"
                       "[FontName=宋体][FontSize=10][HorAlign=1]"),
        QStringLiteral("[Kind=Text][Name=发件详细地址][LeftMM=4][TopMM=71][WidthMM=92][HeightMM=12]"
                       "[FontName=宋体][FontSize=10][HorAlign=1]")};
    const std::pair<QString, QString> labelStation {
        QStringLiteral("[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=92][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=目的网点：]"),
        QStringLiteral("[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=85][WidthMM=44][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=目的网点：]")};
    // As the first two steps left them: only the third changes these.
    const std::pair<QString, QString> labelSorting {
        QStringLiteral("[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=分拨：]"),
        QStringLiteral("[Kind=Text][Name=电子面单分拨名称][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=分拨：]")};
    const std::pair<QString, QString> kyStation {
        QStringLiteral("[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=60][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=目的网点：]"),
        QStringLiteral("[Kind=Text][Name=电子面单目的网点名称][LeftMM=4][TopMM=87.5][WidthMM=44][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=目的网点：]")};
    const std::pair<QString, QString> kyArea {
        QStringLiteral("[Kind=Text][Name=电子面单目的网点区号][LeftMM=66][TopMM=87.5][WidthMM=28][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=区号：]"),
        QStringLiteral("[Kind=Text][Name=电子面单目的网点区号][LeftMM=50][TopMM=87.5][WidthMM=44][HeightMM=6]"
                       "[FontName=宋体][FontSize=10][HorAlign=1][Prefix=区号：]")};
    const auto older = [](QString ABlocks, const QList<std::pair<QString, QString>>& ALines) {
        for (const auto& [now, old] : ALines) {
            EXPECT_TRUE(ABlocks.contains(now + QStringLiteral("\r\n"))) << now.toStdString();
            ABlocks.replace(now, old);
        }
        return ABlocks;
    };
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    const auto blocks = [&c](int ATemplateID) {
        return d::Row(c,
            QStringLiteral("select BlocksConfig, BlocksCrcCode, BlocksConfigDef, BlocksCrcCodeDef "
                           "from t_Bill_Template where TemplateID=%1")
                .arg(ATemplateID));
    };
    const auto store = [&c](int ATemplateID, const QString& ABlocks, const QString& ABlocksDef) {
        TAnyDBBindValues values;
        for (const auto& [name, value] : {std::pair {QStringLiteral("B"), ABlocks},
                 std::pair {QStringLiteral("BC"), TextCheckCode(ABlocks)},
                 std::pair {QStringLiteral("D"), ABlocksDef},
                 std::pair {QStringLiteral("DC"), TextCheckCode(ABlocksDef)}}) {
            TAnyDBBindValue v;
            v.Value = value;
            values.Set(name, v);
        }
        c.ExecSql(QStringLiteral("update t_Bill_Template set BlocksConfig = :B, BlocksCrcCode = :BC, "
                                 "BlocksConfigDef = :D, BlocksCrcCodeDef = :DC where TemplateID = %1")
                      .arg(ATemplateID),
            values);
    };

    // As older programs stored them: the common waybill and the shipping
    // label untouched, the first electronic label with its receiver's
    // phone moved by the shop, and a copy of the old common waybill of the
    // shop's own.
    const QVariantList waybillNow = blocks(990001);
    const QVariantList shippingNow = blocks(990002);
    const QVariantList labelNow = blocks(990101);
    const QVariantList kyNow = blocks(990103);
    ASSERT_EQ(waybillNow.size(), 4);
    const QString waybillOld = older(waybillNow[0].toString(), {waybillName, waybillPhone});
    const QString shippingOld = older(shippingNow[0].toString(), {shippingPhone, shippingAddress});
    const QString labelDefOld = older(labelNow[2].toString(), {labelPhone, labelStation, labelSorting});
    const QString kyOld = older(kyNow[0].toString(), {kyStation, kyArea});
    const QString labelShops
        = QString(labelDefOld)
              .replace(labelPhone.second,
                  QString(labelPhone.second)
                      .replace(QStringLiteral("[TopMM=39]"), QStringLiteral("[TopMM=40]")));
    store(990001, waybillOld, waybillOld);
    store(990002, shippingOld, shippingOld);
    store(990101, labelShops, labelDefOld);
    store(990103, kyOld, kyOld);
    c.ExecSql(QStringLiteral("insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName) "
                             "values (55550002, 1001, 0, '我的快递单')"),
        TAnyDBBindValues());
    store(55550002, waybillOld, waybillOld);
    c.ExecSql(
        QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME in ('StarterBoxesHoldOrdinaryValues', "
                       "'StarterBoxesHoldThreePhones', 'StarterLabelsHoldCourierAnswers')"),
        TAnyDBBindValues());
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::StepsRun(),
        QStringList(
            {QStringLiteral("StarterBoxesHoldOrdinaryValues"), QStringLiteral("StarterBoxesHoldThreePhones"),
                QStringLiteral("StarterLabelsHoldCourierAnswers")}));
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_EQ(blocks(990001), waybillNow);
    EXPECT_EQ(blocks(990002), shippingNow);
    EXPECT_EQ(blocks(990101),
        QVariantList({labelShops, TextCheckCode(labelShops), labelNow[2].toString(),
            TextCheckCode(labelNow[2].toString())}));
    EXPECT_EQ(blocks(990103), kyNow);
    EXPECT_EQ(blocks(55550002).value(0).toString(), waybillOld);
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

// Print records older programs wrote kept the courier requests as sent,
// in every form the clients ever stored: Sure's appkey, token and secretKey,
// Ky's platformFlag, Anneng's digest, Unitop's customer ID in its order XML
// (alone, or in the order form as it is or percent-encoded) and Yunda's
// validation digest in its form. One start masks them all, also where the
// first masking ran already and left the forms it missed; what was asked
// and every other record stay as they were.
TEST_F(DatabaseUpdateTest, AnOlderDatabasesCourierRequestsLoseTheirSecrets)
{
    namespace d = databaseupdatetest_detail;
    struct Record {
        QString platform;
        QString sent; // as an older program stored it
        QString kept; // after the upgrade
    };
    const QString unitopXml = QStringLiteral("<RequestOrder>\r\n  <ecCompanyId>UT-CO</ecCompanyId>\r\n"
                                             "  <customerId>UT-KEY-5</customerId>\r\n"
                                             "  <txLogisticID>VR1</txLogisticID>\r\n</RequestOrder>");
    const QString unitopXmlKept
        = QString(unitopXml).replace(QStringLiteral("UT-KEY-5"), QStringLiteral("全一客户密钥"));
    const auto unitopForm = [](const QString& AXml) {
        return QStringLiteral("Logistics_interface=%1&type=online")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(AXml)));
    };
    const QString yundaXmlData = QString::fromLatin1(QUrl::toPercentEncoding(
        QStringLiteral("PG9yZGVycz4NCiAgPG9yZGVyPg0KICAgIDxvcmRlcl9zZXJpYWxfbm8+VlI=\r\n")));
    const auto yundaForm = [&yundaXmlData](const QString& AValidation) {
        return QStringLiteral("partnerid=YD-10086&version=1.0&request=data&xmldata=%1&validation=%2")
            .arg(yundaXmlData, AValidation);
    };
    const QList<Record> records {
        {QStringLiteral("vr\\sure"),
            QStringLiteral(R"({"appkey":"SURE-KEY-1","token":"SURE-TOKEN-2","params":{"clineNum":"C77",)"
                           R"("secretKey":"SURE-SECRET-3","receiver":"张三"}})"),
            QStringLiteral(R"({"appkey":"***","token":"***","params":{"clineNum":"C77",)"
                           R"("secretKey":"***","receiver":"张三"}})")},
        {QStringLiteral("vr\\ky"),
            QStringLiteral(R"({"customerCode":"0755123456","platformFlag":"KY-FLAG-4","orderInfos":[]})"),
            QStringLiteral(R"({"customerCode":"0755123456","platformFlag":"***","orderInfos":[]})")},
        {QStringLiteral("vr\\Anneng"),
            QStringLiteral(R"({"params":"{\"orderNo\":\"VR-1\"}","timestamp":1700000000000,)"
                           R"("digest":"ANNENG-DIGEST-6==","code":"AN01"})"),
            QStringLiteral(R"({"params":"{\"orderNo\":\"VR-1\"}","timestamp":1700000000000,)"
                           R"("digest":"***","code":"AN01"})")},
        {QStringLiteral("vr\\Unitop"), unitopXml, unitopXmlKept},
        {QStringLiteral("vr\\Unitop"), unitopForm(unitopXml), unitopForm(unitopXmlKept)},
        {QStringLiteral("vr\\Unitop"), QStringLiteral("Logistics_interface=%1&type=online").arg(unitopXml),
            QStringLiteral("Logistics_interface=%1&type=online").arg(unitopXmlKept)},
        {QStringLiteral("vr\\yunda"), yundaForm(QStringLiteral("0123456789abcdef0123456789abcdef")),
            yundaForm(QStringLiteral("Validation"))},
        // As the clients keep them now: nothing to change.
        {QStringLiteral("vr\\yunda"), yundaForm(QStringLiteral("Validation")),
            yundaForm(QStringLiteral("Validation"))},
        {QStringLiteral("cainiao"), QStringLiteral(R"({"cpCode":"YTO","sender":{"name":"李四"}})"),
            QStringLiteral(R"({"cpCode":"YTO","sender":{"name":"李四"}})")},
    };
    const QStringList secrets {QStringLiteral("SURE-KEY-1"), QStringLiteral("SURE-TOKEN-2"),
        QStringLiteral("SURE-SECRET-3"), QStringLiteral("KY-FLAG-4"), QStringLiteral("UT-KEY-5"),
        QStringLiteral("ANNENG-DIGEST-6"), QStringLiteral("0123456789abcdef0123456789abcdef")};

    // Never masked, and masked once by the first masking already.
    for (const bool firstMaskingRan : {false, true}) {
        SCOPED_TRACE(firstMaskingRan ? "the first masking ran" : "never masked");
        d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
        ASSERT_TRUE(scope.opened());
        TAnyDBConnection& c = scope.connection();
        const auto insert = [&c](int ATrackID, const QString& APlatform, const QVariant& ARequest) {
            TAnyDBBindValues values;
            TAnyDBBindValue v;
            v.Value = APlatform;
            values.Set(QStringLiteral("Platform"), v);
            v.Value = ARequest;
            values.Set(QStringLiteral("Request"), v);
            c.ExecSql(QStringLiteral("insert into t_Express_Track (TrackID, OpenPlatform, EwbRequestJson) "
                                     "values (%1, :Platform, :Request)")
                          .arg(ATrackID),
                values);
        };
        for (qsizetype i = 0; i < records.size(); ++i)
            insert(int(i) + 1, records[i].platform, records[i].sent);
        insert(int(records.size()) + 1, QStringLiteral("vr\\yunda"), QVariant());
        c.ExecSql(QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME='EwbRequestFormsMasked'"),
            TAnyDBBindValues());
        if (firstMaskingRan)
            c.ExecSql(QStringLiteral("insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                                     "values ('EwbRequestsMasked', current_timestamp)"),
                TAnyDBBindValues());
        scope.db().ReOpenDatabase();

        EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
        EXPECT_EQ(TDatabaseUpdate::StepsRun(), QStringList({QStringLiteral("EwbRequestFormsMasked")}));
        EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
        scope.db().ReOpenDatabase();
        for (qsizetype i = 0; i < records.size(); ++i)
            EXPECT_EQ(
                d::Row(c,
                    QStringLiteral("select EwbRequestJson from t_Express_Track where TrackID=%1").arg(i + 1))
                    .value(0)
                    .toString(),
                records[i].kept)
                << i + 1;
        EXPECT_TRUE(d::Row(c,
            QStringLiteral("select EwbRequestJson from t_Express_Track where TrackID=%1")
                .arg(records.size() + 1))
                        .value(0)
                        .isNull());
        QStringList left;
        c.OpenSql(
            QStringLiteral("select EwbRequestJson from t_Express_Track where EwbRequestJson is not null"),
            TAnyDBBindValues(), [&left, &secrets](fb::Statement& st) {
                while (st.fetch())
                    for (const QString& secret : secrets)
                        if (st.value(0).toString().contains(secret, Qt::CaseInsensitive))
                            left << secret;
            });
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
    }
}

// A starter row that cannot be added holds the step back: the next start
// copies again, and only then marks the step done.
TEST_F(DatabaseUpdateTest, AStarterCopyCutShortIsCompletedAtTheNextStart)
{
    namespace d = databaseupdatetest_detail;
    d::ScopedAnyDB scope(CopyOf(s_upgradedPath));
    ASSERT_TRUE(scope.opened());
    TAnyDBConnection& c = scope.connection();
    for (const char* sql : {
             "drop table T_UPGRADE_STEP",
             "delete from t_Bill_Template",
             "alter table t_Bill_Company drop BillID",
             "drop index T_BILL_TEMPLATE_001",
             "alter table t_Bill_Template add constraint T_BILL_TEMPLATE_FEW check (TemplateID < 990005)",
         })
        c.ExecSql(QString::fromUtf8(sql), TAnyDBBindValues());
    scope.db().ReOpenDatabase();

    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    // The first failure ends the step, before its column; the labels' step
    // ends at its courier row, which needs that column.
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 2);
    scope.db().ReOpenDatabase();
    EXPECT_FALSE(
        TFDConnectionHelper::IsExistField(c, QStringLiteral("t_Bill_Company"), QStringLiteral("BillID")));
    EXPECT_FALSE(TDatabaseUpdate::IsCurrent());
    EXPECT_EQ(d::Scalar(c, QStringLiteral("select count(*) from t_Bill_Template")).toInt(), 4);

    c.ExecSql(QStringLiteral("alter table t_Bill_Template drop constraint T_BILL_TEMPLATE_FEW"),
        TAnyDBBindValues());
    scope.db().ReOpenDatabase();
    EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
    EXPECT_EQ(TDatabaseUpdate::FailedStatementCount(), 0);
    scope.db().ReOpenDatabase();
    EXPECT_EQ(d::TemplatesPerKind(c), d::StarterKinds);
    EXPECT_FALSE(TDatabaseUpdate::AlterDatabaseStructure_All());
}

namespace databaseupdatetest_detail {

QStringList RowCountsOf(const QString& APath)
{
    ScopedAnyDB scope(APath);
    return RowCountsOf(scope.connection());
}

// Thrown by the cut point hook to stop an upgrade where a step begins.
struct TStopAtStep {
    QString Step;
};

// A step as the kill test sees it: a copy of the database as it was when
// the step began, and how many cut points the step has from there.
struct TStepStart {
    QString Step;
    QString Path;
    int Cuts = 0;
    int TableCommits = 0; // CREATE TABLEs with a key among them
};

// Upgrades APath without a kill, stopping where each step begins to keep a
// copy of the database (in AFolder), and counting each step's cut points.
QList<TStepStart> UpgradeKeepingStepStarts(const QString& APath, const QDir& AFolder)
{
    QList<TStepStart> starts;
    TDatabaseUpdate::CutPointHook() = [&starts](const QString& AStep) {
        if (starts.isEmpty() || starts.last().Step != AStep)
            throw TStopAtStep {AStep};
        ++starts.last().Cuts;
    };
    TDatabaseUpdate::TableCommitHook() = [&starts](const QString& AStep) {
        if (!starts.isEmpty() && starts.last().Step == AStep)
            ++starts.last().TableCommits;
    };
    for (bool done = false; !done;) {
        QString next;
        {
            ScopedAnyDB scope(APath);
            if (!scope.opened())
                break;
            try {
                TDatabaseUpdate::AlterDatabaseStructure_All();
                done = true;
            } catch (const TStopAtStep& AStop) {
                next = AStop.Step;
            }
        }
        if (!done) {
            const QString copy = AFolder.filePath(QStringLiteral("start%1.fdb").arg(starts.size()));
            if (!QFile::copy(APath, copy))
                break;
            starts << TStepStart {next, copy, 0};
        }
    }
    TDatabaseUpdate::CutPointHook() = nullptr;
    TDatabaseUpdate::TableCommitHook() = nullptr;
    return starts;
}

// One cut of the kill test: a copy of the database where the cut's step
// began, upgraded in a child killed (SIGKILL) at the cut point, then in a
// second child that starts again and reports how the restart went.
struct TCutRun {
    QString Step;
    int Cut = 0;
    int Cuts = 0;
    // Or, inside the commit of the step's TableCommit-th CREATE TABLE with
    // a key, after Writes of the engine's writes.
    int TableCommit = 0;
    int Writes = 0;
    QString StartPath; // where the step began
    QString Path; // the copy cut and restarted
    bool Killed = false; // the first child reached the cut
    QString Restart; // the second child's "RESTART ..." line
    QString Structure; // its "STRUCTURE ..." line: a digest of StructureOf
    QString Rows; // its "ROWS ..." line: RowCountsOf, joined
    QString Output; // both children's output, for a failure
    QStringList EngineChecks; // the output of a run whose restart met the engine's consistency check
};

// The line of the output that begins with AMark, "" when none does.
QString LineOf(const QByteArray& AOutput, const char* AMark)
{
    const qsizetype at = AOutput.indexOf(AMark);
    return at < 0 ? QString() : QString::fromUtf8(AOutput.mid(at, AOutput.indexOf('\n', at) - at)).trimmed();
}

// Where the cut copies live: a folder in memory when the machine has one
// with room (a kill leaves the same file there as on a disk, and no disk
// write-back holds the cuts up on a busy machine), else AFallback.
QString ScratchFolder(const QString& AFallback)
{
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    constexpr qint64 Room = 1024LL * 1024 * 1024;
    if (shm.isValid() && shm.isReady() && !shm.isReadOnly() && shm.bytesAvailable() > Room
        && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return QStringLiteral("/dev/shm");
    return AFallback;
}

// Starts the child program (pp_upgrade_child) on APath: killed at ACut, or
// (0) a restart to the end.
std::unique_ptr<QProcess> StartChild(
    const QString& APath, int ACut, const QString& ALocks, int ATableCommit = 0, int AWrites = 0)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PP_UPGRADE_CHILD_DB"), APath);
    env.insert(QStringLiteral("PP_UPGRADE_CHILD_CUT"), QString::number(ACut));
    if (ATableCommit > 0) {
        env.insert(QStringLiteral("PP_UPGRADE_CHILD_TABLE_COMMIT"), QString::number(ATableCommit));
        env.insert(QStringLiteral("PP_UPGRADE_CHILD_WRITES"), QString::number(AWrites));
        env.insert(QStringLiteral("LD_PRELOAD"), CutWritesPreload());
    }
    // Locks a killed child held stay in its own folder.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), ALocks);
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationDirPath() + QStringLiteral("/pp_upgrade_child"), QStringList());
    return child;
}

// Reads the child's output until it holds AMark or the child ends. No time
// limit: a restart from an early step on a busy machine may say nothing for
// minutes; a hung child is left to the test's own timeout.
QByteArray ReadUntil(QProcess& AChild, const char* AMark)
{
    QByteArray out;
    while (!out.contains(AMark) && !out.contains("DONE") && AChild.waitForReadyRead(-1))
        out += AChild.readAllStandardOutput();
    return out + AChild.readAllStandardOutput();
}

// Runs each cut in a child killed at its cut point, then its restart in a
// second child, on as many slots side by side as the machine has cores;
// a slot takes the next cut as soon as its last one is done, so one slow
// cut holds up no other. After a cut that AVerify finds wrong no new cut
// begins. AVerify runs on the slot's thread: it only compares the lines
// the children printed.
void RunCutsInChildren(
    QList<TCutRun>& ARuns, const QString& AScratch, const std::function<bool(const TCutRun&)>& AVerify)
{
    // Each slot writes its own runs: the list is detached here, once, so no
    // slot's write detaches a list shared with a copy.
    ARuns.detach();
    const int width = std::max(1, std::min<int>(QThread::idealThreadCount(), int(ARuns.size())));
    std::atomic<qsizetype> next {0};
    std::atomic<bool> stop {false};
    std::vector<std::thread> workers;
    for (int slot = 0; slot < width; ++slot)
        workers.emplace_back([&, slot] {
            const QString path = AScratch + QStringLiteral("/cut%1.fdb").arg(slot);
            for (qsizetype i = next++; i < ARuns.size() && !stop; i = next++) {
                // A cut whose restart met the engine's own consistency check is
                // run once more from its start: seen once, on a loaded machine,
                // and not again in many runs; a second time fails the test.
                for (int attempt = 1;; ++attempt) {
                    TCutRun& run = ARuns[i];
                    run.Path = path;
                    QFile::remove(path);
                    if (!QFile::copy(run.StartPath, path)) {
                        run.Output = QStringLiteral("no copy of ") + run.StartPath;
                        stop = true;
                        return;
                    }
                    // Locks a killed child held stay in its own folder.
                    QTemporaryDir locks(AScratch + QStringLiteral("/fb-lock-XXXXXX"));
                    {
                        const std::unique_ptr<QProcess> child
                            = StartChild(path, run.Cut, locks.path(), run.TableCommit, run.Writes);
                        const QByteArray out = ReadUntil(*child, "CUT ");
                        run.Killed = out.contains("CUT ");
                        child->kill();
                        // Reaped however long a busy machine takes (not the
                        // 30 s default) before the restart begins.
                        child->waitForFinished(-1);
                        run.Output = QString::fromUtf8(out + child->readAllStandardError());
                    }
                    {
                        const std::unique_ptr<QProcess> child = StartChild(path, 0, locks.path());
                        const QByteArray out = ReadUntil(*child, "DONE");
                        child->waitForFinished(-1);
                        run.Restart = LineOf(out, "RESTART ");
                        run.Structure = LineOf(out, "STRUCTURE ");
                        run.Rows = LineOf(out, "ROWS ");
                        run.Output += QString::fromUtf8(out + child->readAllStandardError());
                    }
                    if (!AVerify(run)) {
                        if (attempt == 1
                            && run.Output.contains(QStringLiteral("internal Firebird consistency check"))) {
                            run.EngineChecks << run.Output;
                            continue;
                        }
                        // Kept for the failure's report.
                        run.Path = AScratch + QStringLiteral("/failed%1.fdb").arg(i);
                        QFile::rename(path, run.Path);
                        stop = true;
                    }
                    break;
                }
            }
            QFile::remove(path);
        });
    for (std::thread& t : workers)
        t.join();
}

} // namespace databaseupdatetest_detail

// A kill at any point of an upgrade (before any statement that runs, before
// any commit) is completed by one restart: the structure and the rows the
// steps write then equal those of the same database upgraded without a
// kill, the database is current, and a sales order with the later columns
// saves. The database is a new one at its first start (the structure it is
// made with predates the later steps, and its step table is dropped as in
// one made before the table was kept) holding 300 orders, so every step's
// data changes are counted. Every cut
// point of every step is tried, inside each CREATE TABLE with a key (before
// its commit, and between the engine's writes of that commit) too; the
// child starts from a copy kept where the cut's step began, so it runs only
// that step up to the cut, and the cuts run side by side up to the
// machine's cores. The cuts are shared among parts, each a test of its own
// (and a CTest entry of its own), so that no part needs most of a run's
// time on a busy machine; every cut is in one part. Each part repeats the
// reference upgrade (about 20 s): four parts, not more.
constexpr int CutParts = 4; // test_app/upgrade-cuts-1 to -4 in tests/CMakeLists.txt

class DatabaseUpdateCuts : public DatabaseUpdateTest, public ::testing::WithParamInterface<int> { };

TEST_P(DatabaseUpdateCuts, AKillAtAnyCutPointIsCompletedByOneRestart)
{
    namespace d = databaseupdatetest_detail;
    QTemporaryDir scratch(d::ScratchFolder(m_dir.path()) + QStringLiteral("/pp-upgrade-cuts-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    const QString older = scratch.filePath(QStringLiteral("older.fdb"));
    ASSERT_TRUE(QFile::copy(s_createdPath, older));
    QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner);
    {
        d::ScopedAnyDB scope(older);
        ASSERT_TRUE(scope.opened());
        d::AddOrders(scope.connection());
        // A new database now comes with the step table: as one made before
        // it, so that the table's own creation is cut too.
        scope.connection().ExecSql(QStringLiteral("drop table T_UPGRADE_STEP"), TAnyDBBindValues());
    }
    // Without forced writes a commit still writes its pages to the file, only
    // without waiting for the disk: a kill (not a power cut) leaves the same
    // file, and each cut costs a fraction of the time.
    {
        fb::ConnectParams params;
        params.Database = older;
        params.ForcedWritesOff = true;
        fb::Connection c;
        c.attach(params);
    }

    // The reference: the same database upgraded without a kill, a copy
    // kept where each step began. Its structure is the suite's upgrade's.
    const QString reference = scratch.filePath(QStringLiteral("reference.fdb"));
    ASSERT_TRUE(QFile::copy(older, reference));
    const QList<d::TStepStart> starts = d::UpgradeKeepingStepStarts(reference, QDir(scratch.path()));
    const QStringList expected = d::StructureOf(reference);
    ASSERT_EQ(expected, d::StructureOf(CopyOf(s_upgradedPath)));
    const QStringList expectedRows = d::RowCountsOf(reference);
    for (const QString& row : d::UpgradedOrders)
        EXPECT_TRUE(expectedRows.contains(row)) << row.toStdString();
    QStringList stepNames;
    for (const d::TStepStart& start : starts)
        stepNames << start.Step;
    // The step table's own creation is cut too, inside its commit as well.
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.first().Step, QStringLiteral("Baseline"));
    EXPECT_EQ(starts.first().TableCommits, 1);
    for (const char* step : {"SQL_733_Struct", "SQL_742_Struct", "SQL_752_Struct", "SQL_787_Struct",
             "SQL_790_Struct", "SQL_791_Struct"})
        ASSERT_TRUE(stepNames.contains(QLatin1String(step))) << step;

    // Every cut of every step, each on its own copy of where its step began.
    QList<d::TCutRun> runs;
    for (const d::TStepStart& start : starts)
        for (int cut = 1; cut <= start.Cuts; ++cut) {
            d::TCutRun run;
            run.Step = start.Step;
            run.Cut = cut;
            run.Cuts = start.Cuts;
            run.StartPath = start.Path;
            runs << run;
        }
    // And inside the engine's commit of every CREATE TABLE with a key,
    // where the table and its key index are written: after the first write
    // and further on, the engine's own order of writes unknown to us.
    int tableCuts = 0;
    for (const d::TStepStart& start : starts)
        for (int table = 1; table <= start.TableCommits; ++table)
            for (const int writes : {1, 3, 9, 27}) {
                d::TCutRun run;
                run.Step = start.Step;
                run.TableCommit = table;
                run.Writes = writes;
                run.StartPath = start.Path;
                runs << run;
                ++tableCuts;
            }
    EXPECT_GT(tableCuts, 0);
    QList<d::TCutRun> part;
    tableCuts = 0;
    for (qsizetype i = GetParam(); i < runs.size(); i += CutParts) {
        part << runs[i];
        tableCuts += runs[i].TableCommit > 0 ? 1 : 0;
    }
    runs = std::move(part);
    const QString expectedStructure = d::StructureLine(expected);
    const QString expectedRowsLine = d::RowsLine(expectedRows);
    const QString restarted = QStringLiteral("RESTART failed=0 current=1 saved=1");
    d::RunCutsInChildren(runs, scratch.path(), [&](const d::TCutRun& run) {
        return run.Killed && run.Restart == restarted && run.Structure == expectedStructure
            && run.Rows == expectedRowsLine;
    });
    int retried = 0;
    int notBegun = 0;
    int engineChecks = 0;
    for (const d::TCutRun& run : runs) {
        for (const QString& output : run.EngineChecks) {
            ++engineChecks;
            std::fprintf(stderr, "The engine's consistency check at %s of %d in %s, run again:\n%s\n",
                qPrintable(run.TableCommit > 0 ? QStringLiteral("table commit %1").arg(run.TableCommit)
                                               : QStringLiteral("cut %1").arg(run.Cut)),
                run.Cuts, qPrintable(run.Step), qPrintable(output.left(4000)));
        }
        if (run.Output.isEmpty()) {
            ++notBegun; // after a failure
            continue;
        }
        if (run.Output.contains(QStringLiteral("RETRIED ")))
            retried += run.Output.section(QStringLiteral("RETRIED "), 1, 1).section(u'\n', 0, 0).toInt();
        SCOPED_TRACE((run.TableCommit > 0
                ? QStringLiteral("write %1 of table commit %2 in %3")
                      .arg(run.Writes + 1)
                      .arg(run.TableCommit)
                      .arg(run.Step)
                : QStringLiteral("cut point %1 of %2 in %3").arg(run.Cut).arg(run.Cuts).arg(run.Step))
                         .toStdString());
        EXPECT_TRUE(run.Killed) << run.Output.toStdString();
        EXPECT_EQ(run.Restart, restarted) << run.Output.toStdString();
        EXPECT_EQ(run.Rows, expectedRowsLine) << run.Output.toStdString();
        if (run.Structure != expectedStructure && QFile::exists(run.Path)) {
            EXPECT_EQ(d::StructureOf(run.Path), expected) << run.Output.toStdString();
        }
        EXPECT_EQ(run.Structure, expectedStructure) << run.Output.toStdString();
    }
    EXPECT_TRUE(HasFailure() || notBegun == 0) << notBegun << " cuts not run";
    RecordProperty("cuts", int(runs.size()));
    RecordProperty("cuts_inside_table_commits", tableCuts);
    RecordProperty("statements_tried_again", retried);
    RecordProperty("cuts_run_again_after_an_engine_check", engineChecks);
}

INSTANTIATE_TEST_SUITE_P(Part, DatabaseUpdateCuts, ::testing::Range(0, CutParts));
