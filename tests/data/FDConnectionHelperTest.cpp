// Schema questions on a connection, statements that must not throw, a
// table dataset whose changes reach the database, and copying a table's
// rows between two database files.

#include "data/FDConnectionHelper.h"
#include "SchemaDbFixture.h"
#include "data/FDDataSetHelper.h"
#include "data/FbTable.h"
#include "data/xFiredac.h"
#include "utils/text/StringList.h"

namespace fdconnectionhelpertest_detail {

using schemadb_fixture::SchemaDbTest;

// Adds nothing of its own: it gives these tests their own suite name, while connection, Exec,
// Scalar and Ints come from the base fixture.
class ConnectionHelper : public SchemaDbTest { };

TEST_F(ConnectionHelper, TablesAndColumns)
{
    TStringList list;
    // This line is planted so that the later IndexOf check can show that the call replaces the
    // list's contents instead of appending to them.
    list.Add(u"old line"_qs);
    EXPECT_TRUE(TFDConnectionHelper::GetTableNames_All(connection, list));
    // An exact count, so a schema change that adds or removes a listed table has to change this
    // number too.
    EXPECT_EQ(list.Count(), 39);
    EXPECT_GE(list.IndexOf(u"T_JXC_SALES"_qs), 0);
    EXPECT_LT(list.IndexOf(u"old line"_qs), 0);

    // The table name is given in mixed case and the columns come back in upper case. Comparing
    // whole lists also pins the column order.
    EXPECT_TRUE(TFDConnectionHelper::GetFieldNames_ByTableName(connection, u"t_Group"_qs, list));
    EXPECT_EQ(list.ToStringList(),
        (QStringList {u"GROUPID"_qs, u"GROUPNAME"_qs, u"GROUPKIND"_qs, u"PARENTGROUPID"_qs}));
    // The list still holds four names from the call before, so a count of 0 shows that a failed
    // lookup empties it.
    EXPECT_FALSE(TFDConnectionHelper::GetFieldNames_ByTableName(connection, u"t_Nothing"_qs, list));
    EXPECT_EQ(list.Count(), 0);

    EXPECT_TRUE(TFDConnectionHelper::IsExistTable(connection, u"t_jxc_goods"_qs));
    // One letter short of a table that exists, so a match on the beginning of the name would
    // wrongly pass.
    EXPECT_FALSE(TFDConnectionHelper::IsExistTable(connection, u"t_Jxc_Good"_qs));
    EXPECT_TRUE(TFDConnectionHelper::IsExistTables(connection, u"t_Jxc_Sales|t_Jxc_Goods"_qs));
    // The same two tables must be found with a comma as separator, blanks around a name, a leading
    // question mark and a trailing pipe that leaves an empty entry.
    EXPECT_TRUE(TFDConnectionHelper::IsExistTables(connection, u" t_Jxc_Sales , ?t_Jxc_Goods|"_qs));
    EXPECT_FALSE(TFDConnectionHelper::IsExistTables(connection, u"t_Jxc_Sales|t_Nothing"_qs));
    // Only blank entries remain here, so no table can be missing and the answer is true.
    EXPECT_TRUE(TFDConnectionHelper::IsExistTables(connection, u" | "_qs));

    EXPECT_TRUE(TFDConnectionHelper::IsExistField(connection, u"t_Employee"_qs, u"Password"_qs));
    EXPECT_FALSE(TFDConnectionHelper::IsExistField(connection, u"t_Employee"_qs, u"Passwort"_qs));
    EXPECT_FALSE(TFDConnectionHelper::IsExistField(connection, u"t_Nothing"_qs, u"ID"_qs));

    EXPECT_TRUE(TFDConnectionHelper::IsExistIndex(connection, u"t_Jxc_Sales"_qs, u"t_jxc_sales_001"_qs));
    EXPECT_TRUE(TFDConnectionHelper::IsExistIndex(connection, u"t_Jxc_Sales"_qs, u"PK_T_JXC_SALES_1"_qs));
    // This index does exist, but on t_Jxc_Sales as checked above. The lookup must therefore honour
    // the table and not just the index name.
    EXPECT_FALSE(TFDConnectionHelper::IsExistIndex(connection, u"t_Jxc_Goods"_qs, u"T_JXC_SALES_001"_qs));
}

TEST_F(ConnectionHelper, FieldSizes)
{
    // The expected sizes keep two cases apart: 0 means the column was found but reports no size,
    // as for GoodsID, while -1 means the column or its table does not exist.
    const struct {
        const char* table;
        const char* field;
        int size;
    } cases[] = {
        {"t_Jxc_Goods", "GoodsName", 200},
        {"t_Hot_Data", "InnerValue", 500},
        {"t_Jxc_Goods", "CostPrice", 5},
        {"t_Sys", "SALESREPORT_MARGINMM_LEFT", 2},
        {"t_Jxc_Goods", "GoodsID", 0},
        {"t_Jxc_Goods", "Remark", 500},
        {"t_Sys", "SettingText", 0},
        {"t_Jxc_Goods", "NoSuchColumn", -1},
        {"t_Nothing", "GoodsName", -1},
    };
    for (const auto& c : cases) {
        // All rows share one expectation, so the trace is what names the failing table and column.
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        EXPECT_EQ(TFDConnectionHelper::GetFieldSize(
                      connection, QString::fromLatin1(c.table), QString::fromLatin1(c.field)),
            c.size);
    }
}

TEST_F(ConnectionHelper, TryExecSqlHidesFailures)
{
    QString error;
    EXPECT_TRUE(TFDConnectionHelper::TryExecSQL(
        connection, u"insert into t_Group (GroupID, GroupName) values (1, '甲')"_qs, &error));
    EXPECT_TRUE(error.isEmpty());
    // GroupID 1 is already taken, so the database refuses the row. The error text was empty just
    // before, so it must come from this call.
    EXPECT_FALSE(TFDConnectionHelper::TryExecSQL(
        connection, u"insert into t_Group (GroupID, GroupName) values (1, '乙')"_qs, &error));
    EXPECT_FALSE(error.isEmpty());
    // The error argument may be left out; the failure then shows only in the return value.
    EXPECT_FALSE(TFDConnectionHelper::TryExecSQL(connection, u"this is no statement"_qs));
    // The first row is still readable with its old name, so the two failures neither undid nor
    // overwrote it.
    EXPECT_EQ(Scalar(u"select GroupName from t_Group"_qs).toString(), u"甲"_qs);

    TAnyDBConnection closed; // never configured
    EXPECT_FALSE(TFDConnectionHelper::TryExecSQL(closed, u"select 1 from rdb$database"_qs));
    EXPECT_FALSE(TFDConnectionHelper::IsExistTable(closed, u"t_Group"_qs));
    EXPECT_EQ(TFDConnectionHelper::GetFieldSize(closed, u"t_Group"_qs, u"GroupName"_qs), -1);
}

TEST_F(ConnectionHelper, QueriesOnTheConnection)
{
    Exec(u"insert into t_Group (GroupID, GroupName) values (1, '甲')"_qs);
    // The query is handed over unopened, which leaves room to set the parameter before Open runs
    // the statement.
    auto query
        = TFDConnectionHelper::CreateFdQuery(connection, u"select * from t_Group where GroupID = :Id"_qs);
    EXPECT_FALSE(query->Active());
    // The statement spells it :Id, so parameter names match regardless of case. GroupID is a
    // column in the same statement and must not count as a parameter.
    EXPECT_TRUE(TFDDataSetHelper::IsExistParam(*query, u"id"_qs));
    EXPECT_FALSE(TFDDataSetHelper::IsExistParam(*query, u"GroupID"_qs));
    query->Params().AddParam(u"Id"_qs, QString(), 1);
    ASSERT_TRUE(query->Open()) << query->ErrorText().toStdString();
    EXPECT_EQ(query->FieldByName(u"GroupName"_qs).AsString(), u"甲"_qs);

    TDataSet plain;
    EXPECT_FALSE(TFDDataSetHelper::IsExistParam(plain, u"id"_qs));
}

TEST_F(ConnectionHelper, CloneKeepsTheFilter)
{
    // id % 2 gives the kinds 1, 0, 1, 0, so the filter below keeps groups 1 and 3.
    for (int id = 1; id <= 4; ++id)
        Exec(QStringLiteral("insert into t_Group (GroupID, GroupKind) values (%1, %2)").arg(id).arg(id % 2));
    auto query = TFDConnectionHelper::CreateFdQuery(connection, u"select * from t_Group order by GroupID"_qs);
    ASSERT_TRUE(query->Open());
    query->SetFilterPredicate([](TDataSet& ds) { return ds.FieldByName(u"GroupKind"_qs).AsInteger() == 1; });
    query->SetFiltered(true);
    // Moves to group 3, the last visible row. The clone is expected on group 1, so the two cursors
    // can be told apart.
    query->Last();
    const std::unique_ptr<TDataSet> clone = TFDDataSetHelper::CloneWithFilter(*query);
    EXPECT_TRUE(clone->Filtered());
    EXPECT_EQ(clone->RecordCount(), 2);
    EXPECT_EQ(clone->FieldByName(u"GroupID"_qs).AsInteger(), 1);
    EXPECT_EQ(query->FieldByName(u"GroupID"_qs).AsInteger(), 3); // its own cursor stays
}

// Inserts, edits and deletes made through the table dataset reach the
// database; a write the database refuses refuses the post.
TEST_F(ConnectionHelper, TableDatasetWritesThrough)
{
    Exec(u"insert into t_Jxc_Goods (GoodsID, GoodsName, CostPrice) values (1, '螺丝', 0.12345)"_qs);
    auto table = TFDConnectionHelper::CreateFdTable(connection, u"t_Jxc_Goods"_qs);
    ASSERT_TRUE(table->Open()) << table->ErrorText().toStdString();
    // The test never names a key; the dataset has to find it out from the database.
    EXPECT_EQ(table->KeyFieldNames(), QStringList {u"GOODSID"_qs});

    ASSERT_TRUE(table->Append());
    table->FieldByName(u"GoodsID"_qs).SetAsInteger(2);
    table->FieldByName(u"GoodsName"_qs).SetAsString(u"螺母"_qs);
    // Eighteen digits are more than a double can hold exactly, so the value goes in as text and is
    // cast to varchar for the comparison.
    table->FieldByName(u"CostPrice"_qs).SetAsString(u"1234567890123.12345"_qs);
    ASSERT_TRUE(table->Post()) << table->LastError().toStdString();
    EXPECT_EQ(
        Scalar(u"select cast(CostPrice as varchar(30)) from t_Jxc_Goods where GoodsID = 2"_qs).toString(),
        u"1234567890123.12345"_qs);

    ASSERT_TRUE(table->Locate(u"GoodsID"_qs, 1));
    ASSERT_TRUE(table->Edit());
    table->FieldByName(u"GoodsID"_qs).SetAsInteger(10); // the key itself may change
    table->FieldByName(u"GoodsName"_qs).SetAsString(u"长螺丝"_qs);
    // The update has to find the stored row by its old key 1, since no row has key 10 yet. Reading
    // back 2 and 10 shows the row was changed, not duplicated.
    ASSERT_TRUE(table->Post()) << table->LastError().toStdString();
    EXPECT_EQ(Ints(u"select GoodsID from t_Jxc_Goods order by GoodsID"_qs), (QList<int> {2, 10}));
    EXPECT_EQ(Scalar(u"select GoodsName from t_Jxc_Goods where GoodsID = 10"_qs).toString(), u"长螺丝"_qs);

    ASSERT_TRUE(table->Append());
    table->FieldByName(u"GoodsID"_qs).SetAsInteger(2); // taken
    EXPECT_FALSE(table->Post());
    EXPECT_FALSE(table->LastError().isEmpty());
    // A refused post leaves the dataset in insert state with the row pending, so Cancel is needed
    // before the test goes on.
    EXPECT_EQ(table->State(), dsInsert);
    table->Cancel();

    ASSERT_TRUE(table->Locate(u"GoodsID"_qs, 2));
    ASSERT_TRUE(table->Delete());
    EXPECT_EQ(Ints(u"select GoodsID from t_Jxc_Goods"_qs), QList<int> {10});

    // The table name carries a second statement, and opening must fail with an error text.
    TFbTable bad(&connection, u"t_Jxc_Goods; delete from t_Group"_qs);
    EXPECT_FALSE(bad.Open());
    EXPECT_FALSE(bad.ErrorText().isEmpty());
    TFbTable missing(&connection, u"t_Nothing"_qs);
    EXPECT_FALSE(missing.Open());
}

// Adds a second database, other, as the copy source; the inherited connection is the target.
// otherDb is declared first, so the connection object is destroyed before the database it points
// to.
class CopyBetweenDatabases : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        ASSERT_TRUE(otherDb.isValid()) << otherDb.error().toStdString();
        other = TxFiredac::CreateConnectionWithTrans_Localfdb(otherDb.path());
        other->Open();
    }

    // GoogleTest calls this even when an assertion ended SetUp early; other is then still null.
    void TearDown() override { TxFiredac::FreeConnectionWithTrans(other); }

    TempSchemaDatabase otherDb;
    std::unique_ptr<TAnyDBConnection> other;
};

TEST_F(CopyBetweenDatabases, NewRowsAreAppendedAndStored)
{
    // A single arg call fills each %1, so id 3 yields the row (3, '源3', 3).
    for (int id : {1, 2, 3})
        other->ExecSql(
            QStringLiteral("insert into t_Group (GroupID, GroupName, GroupKind) values (%1, '源%1', %1)")
                .arg(id),
            TAnyDBBindValues());
    Exec(u"insert into t_Group (GroupID, GroupName, GroupKind) values (2, '目标', 9)"_qs);
    TStringList errors;
    // Key 2 already exists in the target, so only rows 1 and 3 are copied, and row 2 keeps its own
    // name.
    EXPECT_EQ(
        TxFiredac::CopyNewRecords(*other, connection, u"t_Group"_qs, u"GroupID"_qs, nullptr, &errors), 2);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(Ints(u"select GroupID from t_Group order by GroupID"_qs), (QList<int> {1, 2, 3}));
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 3"_qs).toString(), u"源3"_qs);
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 2"_qs).toString(), u"目标"_qs);

    // All three keys now exist on both sides, so three rows are updated, but only in the bracketed
    // field. Row 2 takes the name from the source and keeps its kind 9.
    EXPECT_EQ(TxFiredac::ReplaceOldRecords(
                  *other, connection, u"t_Group"_qs, u"GroupID"_qs, u"[GroupName]"_qs, &errors),
        3);
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 2"_qs).toString(), u"源2"_qs);
    EXPECT_EQ(
        Scalar(u"select GroupKind from t_Group where GroupID = 2"_qs).toInt(), 9); // not in the field list
}

TEST_F(CopyBetweenDatabases, AClosedConnectionCopiesNothing)
{
    // The source needs a row, otherwise a result of 0 would say nothing about the closed target.
    other->ExecSql(u"insert into t_Group (GroupID, GroupName) values (1, 'x')"_qs, TAnyDBBindValues());
    TAnyDBConnection closed;
    EXPECT_EQ(TxFiredac::CopyNewRecords(*other, closed, u"t_Group"_qs, u"GroupID"_qs, nullptr, nullptr), 0);
    // Unlike closed, this connection was configured and open before, so both kinds of unusable
    // target are covered.
    connection.Close();
    EXPECT_EQ(
        TxFiredac::CopyNewRecords(*other, connection, u"t_Group"_qs, u"GroupID"_qs, nullptr, nullptr), 0);
    EXPECT_EQ(
        TxFiredac::ReplaceOldRecords(*other, connection, u"t_Group"_qs, u"GroupID"_qs, QString(), nullptr),
        0);
    // Reopened so the table can be counted, which shows that the calls above stored nothing. It
    // also means the last call fails on the unknown table and not on a closed connection.
    connection.Open();
    EXPECT_EQ(Scalar(u"select count(*) from t_Group"_qs).toInt(), 0);
    EXPECT_EQ(
        TxFiredac::CopyNewRecords(*other, connection, u"t_Nothing"_qs, u"GroupID"_qs, nullptr, nullptr), 0);
}

} // namespace fdconnectionhelpertest_detail
