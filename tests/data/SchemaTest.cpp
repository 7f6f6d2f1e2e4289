// The structure a new database gets from the carried script, read back from
// the engine's system tables; the script's own parsing; and the row classes
// against the tables they map.

#include "data/DbSchema.h"
#include "data/TableEntities.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/TempSchemaDatabase.h"
#include "utils/text/TextPrimitives.h"

#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace schematest_detail {

using Rows = QList<QVariantList>;

// Runs one statement in a transaction of its own and hands back all rows as plain variants, so the
// result stays usable after the statement and the transaction are gone. The args fill the ? marks
// by position, the first one at 0, and must be bound before the statement is opened.
Rows Query(fb::Connection& c, const QString& sql, const QVariantList& args = {})
{
    fb::Transaction t(c);
    t.start();
    fb::Statement s(t, sql);
    for (int i = 0; i < args.size(); ++i)
        s.setVariant(i, args[i]);
    s.open();
    Rows rows;
    while (s.fetch()) {
        QVariantList row;
        for (int i = 0; i < s.columnCount(); ++i) {
            QVariant v = s.value(i);
            // Only strings are trimmed. Untrimmed, a name from a system table would carry trailing
            // blanks and never equal the literals the tests compare with; numbers keep their type
            // for toInt().
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed(); // system names are padded CHAR
            row << v;
        }
        rows << row;
    }
    // The commit comes after the last fetch, since the loop above still reads from a cursor that
    // belongs to this transaction.
    t.commit();
    return rows;
}

// gtest builds a new fixture object for each test, so each one gets its own db and conn and no
// test sees rows or changes of another. conn is declared after db and is therefore destroyed
// before it.
class Schema : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no query runs
        // against a connection that was never attached.
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        conn.attach(db.params());
    }

    TempSchemaDatabase db;
    fb::Connection conn;
};

TEST_F(Schema, HasEveryTableAndNothingElse)
{
    // User tables only: the system flag is 0 or null for them, hence the coalesce, and a relation
    // with view BLR is a view, not a table.
    const Rows tables = Query(conn,
        u"select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"_qs);
    // The number is checked twice, once in the engine and once in the parsed script. A table added
    // to the script has to raise both; if only one side moves, the script's parsing and the real
    // structure disagree.
    EXPECT_EQ(tables[0][0].toInt(), 39);
    EXPECT_EQ(TDbSchema::Tables().size(), 39);

    // rdb$database has exactly one row, so the four scalar subselects come back as a single row of
    // four counts: generators, triggers, procedures and foreign keys.
    const Rows extras = Query(conn,
        u"select (select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0),"
        " (select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0),"
        " (select count(*) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0),"
        " (select count(*) from rdb$relation_constraints where rdb$constraint_type = 'FOREIGN KEY')"
        " from rdb$database"_qs);
    // The structure is tables, domains, keys and indexes only. No trigger or generator fills in a
    // key and no foreign key guards a reference, so code that inserts rows has to bring its own
    // key values.
    EXPECT_EQ(extras[0], (QVariantList {0, 0, 0, 0}));
}

// Every table of the script is in the database with the same columns in
// the same order, the key first and the only NOT NULL column.
TEST_F(Schema, ColumnsMatchTheScriptInStoredOrder)
{
    for (const TDbSchemaTable& table : TDbSchema::Tables()) {
        SCOPED_TRACE(table.Name.toStdString());
        // The parsed table name keeps the script's spelling, such as t_X, while the engine stores
        // unquoted names in upper case; without UpperAscii the query would find no rows. Ordering
        // by field position makes row i the i-th column.
        const Rows cols = Query(conn,
            u"select rdb$field_name, coalesce(rdb$null_flag, 0) from rdb$relation_fields "
            "where rdb$relation_name = ? order by rdb$field_position"_qs,
            {prim::UpperAscii(table.Name)});
        // Must be fatal: the loop below indexes both lists with the same i and would run past the
        // shorter one.
        ASSERT_EQ(cols.size(), table.Columns.size());
        for (int i = 0; i < cols.size(); ++i) {
            EXPECT_EQ(cols[i][0].toString(), table.Columns[i].Name);
            // The engine stores 1 for NOT NULL and null otherwise, which coalesce turns into 0.
            // Comparing the two booleans checks both directions at once: column 0 must be NOT
            // NULL, and every later column must not be.
            EXPECT_EQ(cols[i][1].toInt() == 1, i == 0) << cols[i][0].toString().toStdString();
            EXPECT_EQ(table.Columns[i].NotNull, i == 0);
        }
        // The way from a table to its key columns goes through the constraint's index and the
        // segments of that index. One row per segment means that the size check below also proves
        // the key is a single column.
        const Rows key = Query(conn,
            u"select s.rdb$field_name from rdb$relation_constraints c "
            "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
            "where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY'"_qs,
            {prim::UpperAscii(table.Name)});
        ASSERT_EQ(key.size(), 1);
        EXPECT_EQ(key[0][0].toString(), table.Columns[0].Name);
    }
}

TEST_F(Schema, ColumnTypesAndDomains)
{
    // One expected column per row. A zero in precision or charLength means that the value is not
    // compared, and subType and scale count only for the types picked out further down, so zeros
    // elsewhere in the table are fillers.
    struct Case {
        const char* table;
        const char* column;
        const char* source; // domain, or "" for a plain type
        int type; // rdb$field_type
        int subType;
        // The engine keeps the scale as a negative count of decimals: _NUM_18_5 is stored with
        // precision 18 and scale -5, _NUM_15_2 with 15 and -2.
        int scale;
        int precision;
        // Length in characters, not bytes. In UTF8 a character can take up to four bytes, so the
        // byte length of a _VARCHAR_200 column would be larger than 200.
        int charLength;
    } cases[] = {
        {"T_JXC_SALES", "GOODSMONEY", "_NUM_18_5", 16, 1, -5, 18, 0},
        {"T_BILL_TRACK", "AMOUNT", "_NUM_15_2", 16, 1, -2, 15, 0},
        {"T_SYS", "SALESREPORT_MARGINMM_LEFT", "", 16, 1, -2, 10, 0},
        {"T_EXPRESS_TRACK", "CODMONEY", "", 16, 1, -5, 18, 0},
        {"T_BILL_TEMPLATE", "PAPERWIDTHMM", "", 10, 0, 0, 0, 0},
        {"T_CAINIAO_TEMPLATE", "HOROFFSET", "_FLOAT", 10, 0, 0, 0, 0},
        {"T_BILL_TEMPLATE", "PAPERENTERISHORIZONTAL", "BOOL", 7, 0, 0, 0, 0},
        {"T_JXC_SALES", "ISNOINVOICEREQUIRED", "_BOOL", 7, 0, 0, 0, 0},
        {"T_HOT_DATA", "INNERNAME", "", 37, 0, 0, 0, 30},
        {"T_JXC_GOODS", "GOODSNAME", "_VARCHAR_200", 37, 0, 0, 0, 200},
        {"T_BILL_TEMPLATE", "BLOCKSCONFIG", "", 261, 1, 0, 0, 0},
        {"T_EMPLOYEE", "PERMISSIONTEXT", "_TEXT_1024", 261, 1, 0, 0, 0},
        {"T_SYS", "SAELSFRXBODY", "_BIN_1024", 261, 0, 0, 0, 0},
        {"T_LOG", "CREATIONDATETIME", "_TIMESTAMP", 35, 0, 0, 0, 0},
        {"T_CALL", "CALLID", "", 8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Every column has a row in rdb$fields, also one declared with a plain type, so the inner
        // join loses nothing. Character sets need the left join, because a numeric or timestamp
        // column has none and would otherwise drop out of the result.
        const Rows r = Query(conn,
            u"select rf.rdb$field_source, f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
            "coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$field_precision, 0), "
            "coalesce(f.rdb$character_length, 0), coalesce(cs.rdb$character_set_name, '') "
            "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
            "where rf.rdb$relation_name = ? and rf.rdb$field_name = ?"_qs,
            {QString::fromLatin1(c.table), QString::fromLatin1(c.column)});
        // A misspelled table or column name in the list gives zero rows; stopping here keeps r[0]
        // from being read out of range.
        ASSERT_EQ(r.size(), 1);
        const QString source = r[0][0].toString();
        // Tests the first character: it is the terminating zero for "", which marks a column
        // declared without a named domain.
        if (*c.source) {
            EXPECT_EQ(source, QString::fromLatin1(c.source));
        } else {
            // For a plain type the engine makes a domain itself and names it RDB$ plus a number.
            // The number depends on the order of creation, so only the prefix can be checked.
            EXPECT_TRUE(source.startsWith(u"RDB$"_qs)) << source.toStdString();
        }
        EXPECT_EQ(r[0][1].toInt(), c.type);
        if (c.type == 16 || c.type == 8 || c.type == 261) {
            EXPECT_EQ(r[0][2].toInt(), c.subType);
            EXPECT_EQ(r[0][3].toInt(), c.scale);
            // T_CALL.CALLID has its sub type and scale checked but leaves its precision open with
            // 0.
            if (c.precision) {
                EXPECT_EQ(r[0][4].toInt(), c.precision);
            }
        }
        if (c.charLength) {
            EXPECT_EQ(r[0][5].toInt(), c.charLength);
        }
        // Only character columns and blobs of sub type 1 carry a character set to check.
        // T_SYS.SAELSFRXBODY, a blob of sub type 0, is left out.
        if (c.type == 37 || (c.type == 261 && c.subType == 1)) {
            EXPECT_EQ(r[0][6].toString(), u"UTF8"_qs);
        }
    }
}

TEST_F(Schema, PasswordColumnAndKeyConstraintNames)
{
    // PASSWORD is looked up by its upper case name, the form in which the engine must hold it for
    // the lookups elsewhere to match.
    const Rows pw = Query(conn,
        u"select rdb$field_position from rdb$relation_fields "
        "where rdb$relation_name = 'T_EMPLOYEE' and rdb$field_name = 'PASSWORD'"_qs);
    ASSERT_EQ(pw.size(), 1);
    // Field positions count from 0, so 2 is the third column of the table.
    EXPECT_EQ(pw[0][0].toInt(), 2);

    const Rows names = Query(conn,
        u"select rdb$relation_name, rdb$constraint_name from rdb$relation_constraints "
        "where rdb$constraint_type = 'PRIMARY KEY' and rdb$relation_name in "
        "('T_JXC_GOODS', 'T_JXC_SALES', 'T_JXC_SALES_DETAIL', 'T_EMPLOYEE', 'T_JXC_RETURN_DETAIL') "
        "order by rdb$relation_name"_qs);
    // The rows stand in the order of the table names, as the query sorts them. Both naming forms
    // occur: plain PK_ plus the table name, and the same with _1 behind it.
    const Rows expected {
        {u"T_EMPLOYEE"_qs, u"PK_T_EMPLOYEE"_qs},
        {u"T_JXC_GOODS"_qs, u"PK_T_JXC_GOODS_1"_qs},
        {u"T_JXC_RETURN_DETAIL"_qs, u"PK_T_JXC_RETURN_DETAIL"_qs},
        {u"T_JXC_SALES"_qs, u"PK_T_JXC_SALES_1"_qs},
        {u"T_JXC_SALES_DETAIL"_qs, u"PK_T_JXC_SALES_DETAIL_1"_qs},
    };
    EXPECT_EQ(names, expected);

    // Extends the five samples to all tables by counting the keys that fit neither form. The inner
    // trim matters: rdb$relation_name is padded, and without it the blanks would end up between
    // the name and '_1', so that PK_T_JXC_GOODS_1 would count as wrong.
    const Rows wrong = Query(conn,
        u"select count(*) from rdb$relation_constraints where rdb$constraint_type = 'PRIMARY KEY' "
        "and trim(rdb$constraint_name) <> 'PK_' || trim(rdb$relation_name) "
        "and trim(rdb$constraint_name) <> 'PK_' || trim(rdb$relation_name) || '_1'"_qs);
    EXPECT_EQ(wrong[0][0].toInt(), 0);
}

// The secondary indexes: the customer and order keys the lists filter by,
// and descending ones on every column a new key is taken over (max() reads
// a descending index only).
TEST_F(Schema, SecondaryIndexesAndTheirDirection)
{
    // The indexes behind constraints are excluded, which leaves those the script creates by name.
    // The type is 1 for a descending index and 0 or null for an ascending one. An index over
    // several columns gives one row per column, in segment order.
    const Rows idx = Query(conn,
        u"select i.rdb$index_name, i.rdb$relation_name, s.rdb$field_name, coalesce(i.rdb$index_type, 0) "
        "from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where coalesce(i.rdb$system_flag, 0) = 0 and not exists (select 1 from rdb$relation_constraints c "
        "where c.rdb$index_name = i.rdb$index_name) order by i.rdb$index_name, s.rdb$field_position"_qs);
    // Compared as a whole, so a missing, additional or turned-round index fails the test, and a
    // new one must be entered at its place in the name order. T_BILL_TEMPLATE_001 takes two rows
    // because it covers BILLID and then COMPANYID.
    const Rows expected {
        {u"T_BILL_ACCOUNT_D01"_qs, u"T_BILL_ACCOUNT"_qs, u"ACCOUNTID"_qs, 1},
        {u"T_BILL_TEMPLATE_001"_qs, u"T_BILL_TEMPLATE"_qs, u"BILLID"_qs, 0},
        {u"T_BILL_TEMPLATE_001"_qs, u"T_BILL_TEMPLATE"_qs, u"COMPANYID"_qs, 0},
        {u"T_BILL_TEMPLATE_D01"_qs, u"T_BILL_TEMPLATE"_qs, u"TEMPLATEID"_qs, 1},
        {u"T_BILL_TRACK_D01"_qs, u"T_BILL_TRACK"_qs, u"TRACKID"_qs, 1},
        {u"T_EMPLOYEE_D01"_qs, u"T_EMPLOYEE"_qs, u"EMPLOYEEID"_qs, 1},
        {u"T_EWB_ASKED_D01"_qs, u"T_EWB_ASKED"_qs, u"ASKEDID"_qs, 1},
        {u"T_EXPRESS_ADDRESS_D01"_qs, u"T_EXPRESS_ADDRESS"_qs, u"ADDRESSID"_qs, 1},
        {u"T_EXPRESS_TRACK_D01"_qs, u"T_EXPRESS_TRACK"_qs, u"TRACKID"_qs, 1},
        {u"T_GROUP_D01"_qs, u"T_GROUP"_qs, u"GROUPID"_qs, 1},
        {u"T_HOT_CONTEXT_D01"_qs, u"T_HOT_CONTEXT"_qs, u"HOTID"_qs, 1},
        {u"T_HOT_DATA_D01"_qs, u"T_HOT_DATA"_qs, u"HOTID"_qs, 1},
        {u"T_JXC_ACCOUNT_CHANGE_002"_qs, u"T_JXC_ACCOUNT_CHANGE"_qs, u"SALESID"_qs, 0},
        {u"T_JXC_ACCOUNT_CHANGE_D01"_qs, u"T_JXC_ACCOUNT_CHANGE"_qs, u"CHANGEID"_qs, 1},
        {u"T_JXC_ACCOUNT_CHANGE_D02"_qs, u"T_JXC_ACCOUNT_CHANGE"_qs, u"PURCHASEID"_qs, 1},
        {u"T_JXC_ACCOUNT_CHANGE_D03"_qs, u"T_JXC_ACCOUNT_CHANGE"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_FRIEND_D01"_qs, u"T_JXC_FRIEND"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_FRIEND_D02"_qs, u"T_JXC_FRIEND"_qs, u"GROUPID"_qs, 1},
        {u"T_JXC_FRIEND_TALK_D01"_qs, u"T_JXC_FRIEND_TALK"_qs, u"TALKID"_qs, 1},
        {u"T_JXC_FRIEND_TALK_D02"_qs, u"T_JXC_FRIEND_TALK"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_GOODS_D01"_qs, u"T_JXC_GOODS"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_GOODS_D02"_qs, u"T_JXC_GOODS"_qs, u"GROUPID"_qs, 1},
        {u"T_JXC_PRODUCTION_D01"_qs, u"T_JXC_PRODUCTION"_qs, u"PRODUCTIONID"_qs, 1},
        {u"T_JXC_PRODUCTION_DETAIL_D01"_qs, u"T_JXC_PRODUCTION_DETAIL"_qs, u"DETAILID"_qs, 1},
        {u"T_JXC_PRODUCTION_DETAIL_D02"_qs, u"T_JXC_PRODUCTION_DETAIL"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_PURCHASE_001"_qs, u"T_JXC_PURCHASE"_qs, u"FRIENDID"_qs, 0},
        {u"T_JXC_PURCHASE_D01"_qs, u"T_JXC_PURCHASE"_qs, u"PURCHASEID"_qs, 1},
        {u"T_JXC_PURCHASE_D02"_qs, u"T_JXC_PURCHASE"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_PURCHASE_DETAIL_001"_qs, u"T_JXC_PURCHASE_DETAIL"_qs, u"PURCHASEID"_qs, 0},
        {u"T_JXC_PURCHASE_DETAIL_D01"_qs, u"T_JXC_PURCHASE_DETAIL"_qs, u"DETAILID"_qs, 1},
        {u"T_JXC_PURCHASE_DETAIL_D02"_qs, u"T_JXC_PURCHASE_DETAIL"_qs, u"PURCHASEID"_qs, 1},
        {u"T_JXC_PURCHASE_DETAIL_D03"_qs, u"T_JXC_PURCHASE_DETAIL"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_PURCHASE_INVOICE_D01"_qs, u"T_JXC_PURCHASE_INVOICE"_qs, u"INVOICEID"_qs, 1},
        {u"T_JXC_PURCHASE_INVOICE_D02"_qs, u"T_JXC_PURCHASE_INVOICE"_qs, u"PURCHASEID"_qs, 1},
        {u"T_JXC_QUOTATION_D01"_qs, u"T_JXC_QUOTATION"_qs, u"QUOTATIONID"_qs, 1},
        {u"T_JXC_QUOTATION_D02"_qs, u"T_JXC_QUOTATION"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_QUOTATION_DETAIL_D01"_qs, u"T_JXC_QUOTATION_DETAIL"_qs, u"DETAILID"_qs, 1},
        {u"T_JXC_QUOTATION_DETAIL_D02"_qs, u"T_JXC_QUOTATION_DETAIL"_qs, u"QUOTATIONID"_qs, 1},
        {u"T_JXC_QUOTATION_DETAIL_D03"_qs, u"T_JXC_QUOTATION_DETAIL"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_RETURN_D01"_qs, u"T_JXC_RETURN"_qs, u"RETURNID"_qs, 1},
        {u"T_JXC_RETURN_DETAIL_D01"_qs, u"T_JXC_RETURN_DETAIL"_qs, u"DETAILID"_qs, 1},
        {u"T_JXC_RETURN_DETAIL_D02"_qs, u"T_JXC_RETURN_DETAIL"_qs, u"RETURNID"_qs, 1},
        {u"T_JXC_SALES_001"_qs, u"T_JXC_SALES"_qs, u"FRIENDID"_qs, 0},
        {u"T_JXC_SALES_D01"_qs, u"T_JXC_SALES"_qs, u"SALESID"_qs, 1},
        {u"T_JXC_SALES_D02"_qs, u"T_JXC_SALES"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_SALES_DETAIL_001"_qs, u"T_JXC_SALES_DETAIL"_qs, u"SALESID"_qs, 0},
        {u"T_JXC_SALES_DETAIL_D01"_qs, u"T_JXC_SALES_DETAIL"_qs, u"DETAILID"_qs, 1},
        {u"T_JXC_SALES_DETAIL_D02"_qs, u"T_JXC_SALES_DETAIL"_qs, u"SALESID"_qs, 1},
        {u"T_JXC_SALES_DETAIL_D03"_qs, u"T_JXC_SALES_DETAIL"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_SALES_INVOICE_D01"_qs, u"T_JXC_SALES_INVOICE"_qs, u"INVOICEID"_qs, 1},
        {u"T_JXC_SALES_INVOICE_D02"_qs, u"T_JXC_SALES_INVOICE"_qs, u"SALESID"_qs, 1},
        {u"T_JXC_SALES_INVOICE_D03"_qs, u"T_JXC_SALES_INVOICE"_qs, u"FRIENDID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D01"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"CHANGEID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D02"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"OUTID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D03"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"INID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D04"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"SALESID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D05"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"SALESDETAILID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D06"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"PURCHASEDETAILID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D07"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"PRODUCTIONDETAILID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D08"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"GOODSID"_qs, 1},
        {u"T_JXC_STOCK_CHANGE_D09"_qs, u"T_JXC_STOCK_CHANGE"_qs, u"PRODUCTIONID"_qs, 1},
        {u"T_JXC_STOCK_IN_D01"_qs, u"T_JXC_STOCK_IN"_qs, u"INID"_qs, 1},
        {u"T_JXC_STOCK_IN_D02"_qs, u"T_JXC_STOCK_IN"_qs, u"PURCHASEID"_qs, 1},
        {u"T_JXC_STOCK_OUT_D01"_qs, u"T_JXC_STOCK_OUT"_qs, u"OUTID"_qs, 1},
        {u"T_JXC_STOCK_OUT_D02"_qs, u"T_JXC_STOCK_OUT"_qs, u"SALESID"_qs, 1},
        {u"T_JXC_STOCK_OUT_D03"_qs, u"T_JXC_STOCK_OUT"_qs, u"FRIENDID"_qs, 1},
        {u"T_LOG_D01"_qs, u"T_LOG"_qs, u"LOGID"_qs, 1},
        {u"T_REDPACKET_FRIEND_D01"_qs, u"T_REDPACKET_FRIEND"_qs, u"FRIENDID"_qs, 1},
        {u"T_REDPACKET_INOUT_D01"_qs, u"T_REDPACKET_INOUT"_qs, u"INOUTID"_qs, 1},
        {u"T_REDPACKET_INOUT_D02"_qs, u"T_REDPACKET_INOUT"_qs, u"FRIENDID"_qs, 1},
        {u"T_SIMPLE_ARTICLE_D01"_qs, u"T_SIMPLE_ARTICLE"_qs, u"ARTICLEID"_qs, 1},
    };
    EXPECT_EQ(idx, expected);
}

TEST_F(Schema, BooleanDomainsTakeOnlyOneAndZero)
{
    // The inserts share one explicit transaction rather than going through Query, which commits;
    // here everything is rolled back at the end.
    fb::Transaction t(conn);
    t.start();
    // The key and the flag are enough for a row, since the key is the only NOT NULL column of each
    // table.
    fb::Statement(t, u"insert into t_Jxc_Sales (SalesID, IsNoInvoiceRequired) values (1, 1)"_qs).execute();
    fb::Statement(t, u"insert into t_Bill_Template (TemplateID, BlocksIsChanged) values (1, 0)"_qs).execute();
    // Uses the new key 2 on purpose. With key 1 the insert would already fail as a duplicate, and
    // the test would pass without the domain's check ever refusing the value.
    EXPECT_THROW(fb::Statement(t, u"insert into t_Jxc_Sales (SalesID, IsNoInvoiceRequired) values (2, 2)"_qs)
                     .execute(),
        fb::Error);
    // -1 is the other number often used for true, and the domain must refuse it as well.
    EXPECT_THROW(
        fb::Statement(t, u"insert into t_Bill_Template (TemplateID, BlocksIsChanged) values (2, -1)"_qs)
            .execute(),
        fb::Error);
    t.rollback();
}

TEST(SchemaScript, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    // Semicolons that must not split stand in a line comment, a block comment, a single-quoted
    // string and a double-quoted name. The script also has an empty statement, a doubled quote
    // that does not end its string, and a last statement without a semicolon.
    const QString script = u"-- head; comment\n"
                           "create table a (x integer);\n"
                           "/* block; comment */ insert into a values ('x;y' || \"q;\")  ;\n"
                           "  ;\n"
                           "select 'it''s;' from a"_qs;
    const QStringList got = TDbSchema::SplitStatements(script);
    // Six semicolons lie inside quotes or comments or end an empty statement or a real one, yet
    // only three statements come out: the lone semicolon yields no entry, and the unterminated
    // select is still returned.
    ASSERT_EQ(got.size(), 3);
    // Comments in front of a statement, its closing semicolon and the blanks around it are gone
    // from the result, while the text inside quotes comes back unchanged.
    EXPECT_EQ(got[0], u"create table a (x integer)"_qs);
    EXPECT_EQ(got[1], u"insert into a values ('x;y' || \"q;\")"_qs);
    EXPECT_EQ(got[2], u"select 'it''s;' from a"_qs);
}

TEST(SchemaScript, ParsesColumnsWithTypesThatHoldCommas)
{
    // The comma in NUMERIC(18,5) must not end a column. The CONSTRAINT line sits in the same list
    // but is no column, and CREATE INDEX is no table, so one table with three columns is expected.
    const QList<TDbSchemaTable> t = TDbSchema::ParseTables(
        u"CREATE TABLE t_X (\n  ID INTEGER NOT NULL,\n  \"PASSWORD\" \"_VARCHAR_20\",\n"
        "  Money NUMERIC(18,5),\n  CONSTRAINT PK_T_X PRIMARY KEY (ID)\n);\nCREATE INDEX I ON t_X (Money);"_qs);
    ASSERT_EQ(t.size(), 1);
    // The table name keeps its spelling while column names are turned to upper case, Money to
    // MONEY. Callers that compare a table name with the engine's must therefore convert it
    // themselves.
    EXPECT_EQ(t[0].Name, u"t_X"_qs);
    ASSERT_EQ(t[0].Columns.size(), 3);
    EXPECT_EQ(t[0].Columns[0].Name, u"ID"_qs);
    EXPECT_TRUE(t[0].Columns[0].NotNull);
    EXPECT_EQ(t[0].Columns[1].Name, u"PASSWORD"_qs);
    // The quotes are dropped from a column's name but stay in its type, so whoever compares types
    // has to strip them.
    EXPECT_EQ(t[0].Columns[1].Type, u"\"_VARCHAR_20\""_qs);
    EXPECT_EQ(t[0].Columns[2].Name, u"MONEY"_qs);
    EXPECT_EQ(t[0].Columns[2].Type, u"NUMERIC(18,5)"_qs);
    EXPECT_FALSE(t[0].Columns[2].NotNull);
}

TEST(SchemaScript, NameLookupsIgnoreCase)
{
    EXPECT_TRUE(TDbSchema::IsSchemaTable(u"T_JXC_GOODS"_qs));
    // Blanks around the name are ignored as well as its case.
    EXPECT_TRUE(TDbSchema::IsSchemaTable(u" t_Jxc_Goods "_qs));
    // One letter short of a real table: the whole name has to match, not just its beginning.
    EXPECT_FALSE(TDbSchema::IsSchemaTable(u"t_Jxc_Good"_qs));
    EXPECT_TRUE(TDbSchema::IsSchemaField(u"t_Employee"_qs, u"Password"_qs));
    // The column really is spelled SaelsFrxBody in the table, and lookups need that spelling; the
    // next line makes sure that the regular one is not accepted in its place.
    EXPECT_TRUE(TDbSchema::IsSchemaField(u"t_sys"_qs, u"SaelsFrxBody"_qs));
    EXPECT_FALSE(TDbSchema::IsSchemaField(u"t_Sys"_qs, u"SalesFrxBody"_qs));
    // An unknown table gives a plain false for any of its fields, so callers need not check the
    // table first.
    EXPECT_FALSE(TDbSchema::IsSchemaField(u"t_Nothing"_qs, u"ID"_qs));
}

TEST(SchemaCreate, RefusesAnExistingFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.fdb"_qs);
    {
        // The inner block closes the file and writes it out before CreateDatabase meets it, so the
        // refusal comes from the file's existence and not from an open handle.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    fb::ConnectParams p;
    p.Database = path;
    QString error;
    EXPECT_FALSE(TDbSchema::CreateDatabase(p, error));
    // Only a fragment of the message is compared, which leaves the rest of its wording free to
    // change.
    EXPECT_TRUE(error.contains(u"时出错"_qs)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the bytes shows that the file was neither overwritten nor deleted and made again.
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));
}

TEST(SchemaCreate, ReportsAFolderThatDoesNotExist)
{
    QTemporaryDir dir;
    fb::ConnectParams p;
    // The folder "missing" is never created, so this path cannot hold a file.
    p.Database = dir.filePath(u"missing/shop.fdb"_qs);
    QString error;
    EXPECT_FALSE(TDbSchema::CreateDatabase(p, error));
    EXPECT_FALSE(error.isEmpty());
    // A failed attempt must leave nothing behind under the target name.
    EXPECT_FALSE(QFile::exists(p.Database));
}

// The row classes list their tables' columns in stored order, with member
// types that hold the column's values.
TEST(TableEntities, PropertiesAreTheColumnsInOrder)
{
    // There are 34 entries for the 39 tables of the schema, so some tables have no row class;
    // t_Call, checked at the end, is one of them.
    EXPECT_EQ(TableEntityClasses().size(), 34);
    for (const TTableEntityClass& entry : TableEntityClasses()) {
        SCOPED_TRACE(entry.TableName.toStdString());
        const TDbSchemaTable* table = TDbSchema::FindTable(entry.TableName);
        // The pointer is used right below, so an entry naming an unknown table ends the whole
        // test, not just this round of the loop.
        ASSERT_NE(table, nullptr);
        const QMetaObject* cls = entry.EntityClass;
        EXPECT_TRUE(QString::fromLatin1(cls->className()).contains(u"TEntity_"_qs));
        // propertyCount() includes inherited properties and propertyOffset() is the index of the
        // first one the class declares itself. The difference counts the class's own properties,
        // and adding the offset below skips those of its bases.
        ASSERT_EQ(cls->propertyCount() - cls->propertyOffset(), table->Columns.size());
        for (int i = 0; i < table->Columns.size(); ++i) {
            const QMetaProperty p = cls->property(cls->propertyOffset() + i);
            const TDbSchemaColumn& col = table->Columns[i];
            EXPECT_EQ(prim::UpperAscii(QString::fromLatin1(p.name())), col.Name);
            // A domain type comes from the script with its quotes, so "_VARCHAR_20" would fail the
            // startsWith test and the comparisons by name below.
            const QString type = prim::UpperAscii(col.Type).remove(u'"');
            // Maps a column type to the member type by its name: _NUM_18_5 contains NUM and asks
            // for double, _BIN_1024 for QByteArray. Whatever matches no branch is expected to be a
            // QString, text blobs included, so a new kind of type needs a branch of its own here.
            QMetaType want;
            if (type == u"INTEGER" || type == u"_INTEGER")
                want = QMetaType::fromType<int>();
            else if (type == u"BOOL" || type == u"_BOOL")
                want = QMetaType::fromType<bool>();
            else if (type.contains(u"TIMESTAMP"))
                want = QMetaType::fromType<TVarDateTime>();
            else if (type.contains(u"FLOAT") || type.contains(u"NUM"))
                want = QMetaType::fromType<double>();
            else if (type.startsWith(u"_BIN") || type.contains(u"SUB_TYPE 0"))
                want = QMetaType::fromType<QByteArray>();
            else
                want = QMetaType::fromType<QString>();
            EXPECT_EQ(p.metaType(), want) << p.name() << " " << col.Type.toStdString();
        }
    }
    // The lookup returns the very meta object of the class, so comparing addresses is enough.
    EXPECT_EQ(TableEntityClass(u"T_GROUP"_qs), &TEntity_Group::staticMetaObject);
    // T_CALL is a real table of the schema; without a row class the lookup answers with a null
    // pointer, which callers must expect.
    EXPECT_EQ(TableEntityClass(u"t_Call"_qs), nullptr);
}

} // namespace schematest_detail
