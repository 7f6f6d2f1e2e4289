// Spreadsheet and csv files opened as tables, and table-level copies.

#include "data/ADOConnection.h"
#include "data/ADOConnectionHelper.h"
#include "data/DataSet.h"
#include "data/xAccess.h"
#include "data/xExcelDB.h"
#include "data/xSheetFile.h"
#include "support/ScriptedUi.h"
#include "support/TestFixtures.h"
#include "support/ZipPackage.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sys/mman.h>

namespace excelfilestest_detail {

// Replaces a file that is already there, which the table tests use to change a source table. The
// function returns void because ASSERT_TRUE needs that; a failed open ends this helper, not the
// test that called it.
void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ABytes);
}

// A workbook package written part by part (libxlsxwriter cannot run in a
// process that also holds QuaZip: both export zip functions of the same
// names). Sheet1: a header row of 12 columns (shared strings, one with a
// phonetic run) and two data rows (an inline string, numbers, no r= on one
// row); "My List": a date cell in a custom date style.
QString MakeWorkbook(const QString& ADir, const QString& AFirstSheet = QStringLiteral("Sheet1"))
{
    const QString path = ADir + QStringLiteral("/book.xlsx");
    QString header;
    // Writes cells A1 to L1, each pointing into the shared texts. Index 2 is 张三, a data text used
    // by cell A3, so the headings step over it: columns 0 and 1 take texts 0 and 1, column 2 takes
    // text 3, and column 11 takes text 12.
    for (int c = 0; c < 12; ++c)
        header += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>")
                      .arg(QString(QChar(u'A' + c)) + QLatin1Char('1'))
                      .arg(c < 2 ? c : c + 1);
    // The first text is split into two runs that must read as one, 姓名, and the phonetic text
    // xingming beside them must not become part of it.
    QString shared = QStringLiteral(
        "<si><r><t>姓</t></r><r><t>名</t></r><rPh><t>xingming</t></rPh></si><si><t>电话</t></si>"
        "<si><t>张三</t></si>");
    // Adds texts 3 to 12, named 列3 to 列12, which makes 13 shared texts in the book. The test of
    // the limit on shared texts counts on that number.
    for (int c = 2; c < 12; ++c)
        shared += QStringLiteral("<si><t>列%1</t></si>").arg(c + 1);
    // The parts vary on purpose. One sheet's target is relative to the xl folder and the other is
    // absolute. The second row of the first sheet has no row number and its cells no references,
    // so their places follow from their order. Cell A2 of the second sheet becomes a date only
    // through style 1, which leads to the custom format 164.
    const QList<QPair<QString, QString>> parts = {
        {QStringLiteral("[Content_Types].xml"), QStringLiteral("<?xml version=\"1.0\"?><Types/>")},
        {QStringLiteral("xl/workbook.xml"),
            QStringLiteral(
                "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/>"
                "<sheet name=\"My List\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>")
                .arg(AFirstSheet)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
            QStringLiteral(
                "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>")},
        {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst>%1</sst>").arg(shared)},
        {QStringLiteral("xl/styles.xml"),
            QStringLiteral(
                "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\"/></numFmts>"
                "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>")},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
            QStringLiteral("<worksheet><sheetData><row r=\"1\">%1</row>"
                           "<row><c t=\"inlineStr\"><is><t>张 三</t></is></c><c><v>13800138000</v></c></row>"
                           "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\"><v>2.5</v></c></row>"
                           "</sheetData></worksheet>")
                .arg(header)},
        {QStringLiteral("xl/worksheets/sheet2.xml"),
            QStringLiteral(
                "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                "t=\"inlineStr\"><is><t>日期</t></is></c></row>"
                "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45356.5</v></c></row></sheetData></worksheet>")},
    };
    QuaZip zip(path);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& part : parts) {
        QuaZipFile file(&zip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first)));
        file.write(part.second.toUtf8());
        // QuaZip allows one open entry at a time, so each is closed before the next is opened.
        // Closing the archive afterwards writes the directory that a reader needs.
        file.close();
    }
    zip.close();
    return path;
}

// A one-sheet package around the given sheet XML; style 1 is a date format.
QString MakeOneSheetBook(const QString& ADir, const QByteArray& ASheetXml)
{
    // The name is fixed, so a folder holds one such book at a time.
    const QString path = ADir + QStringLiteral("/one.xlsx");
    // The sheet XML goes in untouched, which lets a test pass broken or endless-looking sheets.
    // Format 14 is a built-in one and needs no entry in a numFmts list. There is no shared text
    // part; a test that wants one adds it.
    const QList<QPair<QString, QByteArray>> parts = {
        {QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Wide\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/styles.xml"),
            "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), ASheetXml},
    };
    EXPECT_TRUE(WriteZipPackage(path, parts));
    return path;
}

} // namespace excelfilestest_detail

using namespace excelfilestest_detail;

TEST(ExcelFiles, MissingFileIsReportedWithItsPath)
{
    TADOConnection conn;
    QString error;
    const QString path = QStringLiteral("/nonexistent/a.xlsx");
    // This call hands the reason back through the string and shows nothing. Test_ConnectExcelFile
    // below shows the same text in a message box, which ScriptedUi records.
    EXPECT_FALSE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, error));
    EXPECT_EQ(error, QStringLiteral("不存在Excel文件！\r\n\r\n") + path);

    ScriptedUi ui;
    EXPECT_FALSE(TxExcelDB::Test_ConnectExcelFile(path, 1));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("不存在Excel文件！\r\n\r\n") + path);
}

TEST(ExcelFiles, XlsxSheetsFieldsAndSelectText)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path());
    TADOConnection conn;
    QString error;
    ASSERT_TRUE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, error)) << error.toStdString();
    // Sheet names come back as table names with a $ at the end, and a name with a blank is put in
    // quotes.
    EXPECT_EQ(conn.GetTableNames(), QStringList({QStringLiteral("Sheet1$"), QStringLiteral("'My List$'")}));
    EXPECT_EQ(TADOConnectionHelper::GetDefaultSheetName(conn), QStringLiteral("Sheet1$"));
    // The name is found without the $ and in another case.
    EXPECT_TRUE(TADOConnectionHelper::IsExistSheet(conn, QStringLiteral("sheet1")));
    // The last argument limits the columns. The sheet has 12, so 40 allows the asterisk, while 2
    // makes the text name the first two columns.
    EXPECT_EQ(TADOConnectionHelper::GetSelectSQL(conn, QStringLiteral("Sheet1"), 40),
        QStringLiteral("Select * from [Sheet1$]"));
    EXPECT_EQ(TADOConnectionHelper::GetSelectSQL(conn, QStringLiteral("Sheet1"), 2),
        QStringLiteral("Select \"姓名\",\"电话\" from [Sheet1$]"));

    TADOQuery query(&conn);
    ASSERT_TRUE(TADOQueryHelper::OpenSheet(query, QStringLiteral("Sheet1"), 2))
        << query.LastError().toStdString();
    EXPECT_EQ(query.FieldNames(), QStringList({QStringLiteral("姓名"), QStringLiteral("电话")}));
    EXPECT_EQ(query.RecordCount(), 2);
    // A number cell with eleven digits must come out as plain digits, without an exponent or
    // decimals.
    EXPECT_EQ(query.FieldByName(QStringLiteral("电话")).AsString(), QStringLiteral("13800138000"));
    // The names may be parted by a bar or a comma with blanks around them, and each of them has to
    // be there: 地址 is not, so the second call fails.
    EXPECT_TRUE(TADOQueryHelper::IsExistFields(query, QStringLiteral(" 姓名 | 电话")));
    EXPECT_FALSE(TADOQueryHelper::IsExistFields(query, QStringLiteral("姓名,地址")));
    // The cell holds 张 三 with a blank inside, which the record text leaves out.
    EXPECT_EQ(TADOQueryHelper::GetRecordText(query), QStringLiteral("张三|13800138000"));
    TADOQueryHelper::GotoSecondRecord(query);
    EXPECT_EQ(query.FieldByName(QStringLiteral("电话")).AsFloat(), 2.5);

    // The quoted form given by GetTableNames is accepted as it stands.
    ASSERT_TRUE(TADOQueryHelper::OpenSheet(query, QStringLiteral("'My List$'"), 40));
    // Fatal, since the value is only a point in time if the style was followed; the cell itself
    // holds a bare number.
    ASSERT_EQ(query.Fields(0)->DataType(), ftDateTime);
    EXPECT_DOUBLE_EQ(query.Fields(0)->AsDateTime(), 45356.5); // 2024-03-05 12:00
}

TEST(ExcelFiles, WithoutHeaderRowAndWithoutSheet1)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path(), QStringLiteral("Orders"));
    TADOConnection conn;
    QString error;
    ASSERT_TRUE(TADOConnectionHelper::TryOpenExcelFile(conn, path, false, error));
    // No sheet is called Sheet1 here, so the default falls to Orders, given in lower case.
    EXPECT_EQ(TADOConnectionHelper::GetDefaultSheetName(conn), QStringLiteral("orders$"));
    TADOQuery query(&conn);
    ASSERT_TRUE(TADOQueryHelper::OpenSheet(query, QStringLiteral("Orders"), 40));
    // Without a header row the fields get names of the form F1, and the heading line becomes data,
    // which makes three records instead of two.
    EXPECT_EQ(query.Fields(0)->FieldName(), QStringLiteral("F1"));
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.Fields(0)->AsString(), QStringLiteral("姓名"));
    // Tested with the Jet engine only, which cannot read xlsx packages.
    EXPECT_FALSE(TxExcelDB::ExistsSheet(path, QStringLiteral("Orders"), QString()));
}

TEST(ExcelFiles, QueryWithoutRecordsHasNoFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("only.csv"));
    // A heading line and nothing below it: the table has columns but no record.
    WriteFile(path, "name,qty\r\n");
    TADOConnection conn;
    QString error;
    ASSERT_TRUE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, error));
    TADOQuery query(&conn);
    ASSERT_TRUE(TADOQueryHelper::OpenSheet(query, QStringLiteral("only.csv"), 40));
    ASSERT_NE(query.FindField(QStringLiteral("name")), nullptr);
    // The field can be found, as the line above shows, yet the helper answers no because the query
    // holds no record.
    EXPECT_FALSE(TADOQueryHelper::IsExistField(query, QStringLiteral("name")));
}

TEST(ExcelFiles, CsvInGbkAndUtf8ReadTheSame)
{
    QTemporaryDir dir;
    // The text holds a comma inside quotes, a doubled quote and an empty last cell, three places
    // where splitting at commas would go wrong.
    const QString text
        = QStringLiteral("姓名,地址,数量\r\n张三,\"杭州市,西湖区\",3\r\n李四,\"说\"\"好\"\"\",\r\n");
    const QString gbk = dir.filePath(QStringLiteral("gbk.csv"));
    const QString utf8 = dir.filePath(QStringLiteral("utf8.csv"));
    WriteFile(gbk, prim::ToAnsi(text));
    // The UTF-8 file carries its byte order mark, which must not end up in front of the first
    // heading.
    WriteFile(utf8, QByteArray("\xEF\xBB\xBF") + text.toUtf8());

    QList<QStringList> seen;
    for (const QString& path : {gbk, utf8}) {
        TADOConnection conn;
        QString error;
        ASSERT_TRUE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, error)) << error.toStdString();
        TADOQuery query(&conn);
        // The table name of a csv is its file name with the extension.
        ASSERT_TRUE(TADOQueryHelper::OpenSheet(query, QFileInfo(path).fileName(), 40));
        // Field names go in front of the cells, so one comparison covers headings and data.
        QStringList cells = query.FieldNames();
        for (query.First(); !query.Eof(); query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                cells.append(query.Fields(i)->AsString());
        seen.append(cells);
    }
    // Comparing the two with each other is not enough, as both could be wrong in the same way; the
    // literal list after it settles that.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0],
        QStringList({QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("数量"),
            QStringLiteral("张三"), QStringLiteral("杭州市,西湖区"), QStringLiteral("3"),
            QStringLiteral("李四"), QStringLiteral("说\"好\""), QString()}));
}

TEST(ExcelFiles, EngineErrorsAreCollected)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.xls"));
    WriteFile(bad, "not a workbook");
    TADOConnection conn;
    QString error;
    EXPECT_FALSE(TADOConnectionHelper::TryOpenExcelFile(conn, bad, true, error));
    const QStringList lines = error.split(QStringLiteral("\r\n"));
    // An .xls file is tried with both engines, and both reasons are kept. The last break leaves an
    // empty fourth piece after the split.
    ASSERT_EQ(lines.size(), 4) << error.toStdString(); // Jet, empty line, Ace, and the final break
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Jet引擎：")));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Ace引擎：")));

    const QString badX = dir.filePath(QStringLiteral("bad.xlsx"));
    WriteFile(badX, "not a workbook");
    // The string still holds the message of the .xls file. Starting with Ace and having one line
    // break shows that it is replaced, not added to, and that Jet is not tried for an .xlsx file.
    EXPECT_FALSE(TADOConnectionHelper::TryOpenExcelFile(conn, badX, true, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ace引擎：")));
    EXPECT_EQ(error.count(QStringLiteral("\r\n")), 1);

    ScriptedUi ui;
    EXPECT_FALSE(TxExcelDB::Test_ConnectExcelFile(badX, 1));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages.first().Text.startsWith(QStringLiteral("打开Excel文件时发生错误")));
}

TEST(ExcelFiles, AccessFilesAreRefused)
{
    QTemporaryDir dir;
    const QString mdb = dir.filePath(QStringLiteral("old.mdb"));
    // The length is given because the bytes begin with a zero, which would otherwise end the text
    // at once: 4 bytes and 15 letters and blanks make 19.
    WriteFile(mdb, QByteArray("\0\1\0\0Standard Jet DB", 19));
    TADOConnection conn;
    conn.SetConnectionString(TxAccess::GetConnectionString_Access2000(mdb, QString()));
    EXPECT_FALSE(conn.Open());
    EXPECT_TRUE(conn.LastError().contains(QStringLiteral("Access")));

    // The sevens are marks; a refused compaction must not write a size into oldSize.
    qint64 oldSize = 7, newSize = 7;
    EXPECT_FALSE(TxAccess::CompactMdbDatabase(mdb, {}, {}, av2000, QStringLiteral("T"), oldSize, newSize));
    EXPECT_EQ(oldSize, 7);
    EXPECT_TRUE(
        TxAccess::CompactMdbDatabase_FromNet(mdb, dir.filePath(QStringLiteral("x.mdb")), {}, {}, av97));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.mdb"))));
}

TEST(ConnectionStrings, Texts)
{
    // The $ is added once: a name that ends in it, or in it and a closing quote, stays as it is.
    EXPECT_EQ(TxExcelDB::AddSheetNameLastChar(QStringLiteral("Sheet1")), QStringLiteral("Sheet1$"));
    EXPECT_EQ(TxExcelDB::AddSheetNameLastChar(QStringLiteral("A$")), QStringLiteral("A$"));
    EXPECT_EQ(TxExcelDB::AddSheetNameLastChar(QStringLiteral("'My List$'")), QStringLiteral("'My List$'"));
    EXPECT_EQ(TxAdoConnectionStringBuilder::GetConnectionString_Jet_xls(QStringLiteral("C:\\a.xls"), false),
        QStringLiteral(
            "Provider=Microsoft.Jet.OLEDB.4.0;\r\nData Source=\"C:\\a.xls\";\r\nPassword=\"\";\r\n"
            "Persist Security Info=False;\r\nExtended Properties=\"Excel 8.0;HDR=No;IMEX=1\"\r\n"));
    // The provider follows from the extension, in either case.
    EXPECT_TRUE(TxAccess::GetConnectionString_xlsx_xls_csv(QStringLiteral("a.XLSX"), {}, true)
                    .startsWith(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;")));
    // An extension outside the known ones gives an empty string and no guess at a provider.
    EXPECT_TRUE(TxAccess::GetConnectionString_xlsx_xls_csv(QStringLiteral("a.txt"), {}, true).isEmpty());
    // The text driver takes the folder as the database and the files in it as tables, so the file
    // name drops out of the data source.
    EXPECT_EQ(TxAccess::GetConnectionString_csv(QStringLiteral("D:\\data\\a.csv"), false),
        QStringLiteral(
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"D:\\data\";Persist Security Info=False;"
            "Extended Properties=\"TEXT;HDR=No;FMT=Delimited\""));
    // Without a path there is no connection string, even if a password is given.
    EXPECT_TRUE(TxAccess::GetConnectionString_Access2000(QString(), QStringLiteral("p")).isEmpty());
    // A single leading backslash is dropped, whereas the double one of a network path below must
    // stay, or the path would no longer name a server.
    EXPECT_TRUE(TxAccess::GetConnectionString_Access2000(QStringLiteral("\\a.mdb"), QStringLiteral("p"))
                    .contains(QStringLiteral("Data Source=\"a.mdb\"")));
    EXPECT_TRUE(TxAccess::GetConnectionString_Access2000(QStringLiteral("\\\\srv\\a.mdb"), QString())
                    .contains(QStringLiteral("Data Source=\"\\\\srv\\a.mdb\"")));
    // The value holds semicolons of its own inside its quotes. Cutting at the first one would give
    // "Excel 12.0" and lose the header setting.
    EXPECT_EQ(TADOConnection::ConnectionStringValue(
                  TxAccess::GetConnectionString_xlsx(QStringLiteral("/x.xlsx"), QStringLiteral("pw"), false),
                  QStringLiteral("Extended Properties")),
        QStringLiteral("Excel 12.0;IMEX=1;HDR=No"));
}

// Table-level copies over two folders of csv tables (kept in memory).
class TableCopy : public ::testing::Test {
protected:
    // The old table has keys 1, 2 and -3, the new one 2, -3 and 4. So 1 is new, 4 has no source, 2
    // can be replaced, and -3 is in both but below one. The tests get their expected rows from
    // these four cases.
    void SetUp() override
    {
        QDir().mkpath(oldDir.filePath(QStringLiteral("o")));
        QDir().mkpath(oldDir.filePath(QStringLiteral("n")));
        WriteFile(
            oldDir.filePath(QStringLiteral("o/t.csv")), "ID,Name,Price\r\n1,a,5\r\n2,b,6\r\n-3,c,7\r\n");
        WriteFile(
            oldDir.filePath(QStringLiteral("n/t.csv")), "ID,Name,Price\r\n2,x,0\r\n-3,y,0\r\n4,z,0.5\r\n");
        // The path names the file, but the connection is to its folder; the table is then opened
        // as t.csv.
        oldConn.SetConnectionString(
            TxAccess::GetConnectionString_csv(oldDir.filePath(QStringLiteral("o/t.csv")), true));
        newConn.SetConnectionString(
            TxAccess::GetConnectionString_csv(oldDir.filePath(QStringLiteral("n/t.csv")), true));
        // A fatal failure in SetUp keeps the test body from running on a closed connection.
        ASSERT_TRUE(oldConn.Open()) << oldConn.LastError().toStdString();
        ASSERT_TRUE(newConn.Open());
    }
    // Makes a new table object for each call, so the values show the table as it is after a copy
    // and not what an earlier cursor saw.
    QStringList Column(TADOConnection& AConn, const QString& AField)
    {
        QStringList values;
        auto t = TADOConnectionHelper::NewTable(AConn, QStringLiteral("t.csv"));
        for (t->First(); !t->Eof(); t->Next())
            values.append(t->FieldByName(AField).AsString());
        return values;
    }
    // One temporary folder holds both tables. It is declared before the connections, so it is
    // destroyed, and the folder removed, after them.
    QTemporaryDir oldDir;
    TADOConnection oldConn;
    TADOConnection newConn;
};

TEST_F(TableCopy, NewRecordsByKeyAndAll)
{
    TStringList errors;
    // Key 1 is the one key the new table lacks, so one row is copied, and it goes behind the rows
    // already there.
    EXPECT_EQ(TxAccess::CopyNewRecords(
                  oldConn, newConn, QStringLiteral("t.csv"), QStringLiteral("ID"), nullptr, &errors),
        1);
    EXPECT_EQ(Column(newConn, QStringLiteral("Name")),
        QStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("a")}));
    // No key is compared this time: three rows join the four, and the keys 1, 2 and -3 are then in
    // the table twice.
    EXPECT_EQ(TxAccess::CopyAllReccords(oldConn, newConn, QStringLiteral("t.csv"), nullptr, &errors), 3);
    EXPECT_EQ(Column(newConn, QStringLiteral("ID")).size(), 7);
    EXPECT_EQ(errors.Count(), 0);
    // A table that does not exist counts as nothing copied, also when no error list is passed.
    EXPECT_EQ(
        TxAccess::CopyNewRecords(oldConn, newConn, QStringLiteral("none"), QString(), nullptr, nullptr), 0);
}

TEST_F(TableCopy, CopyAllTablesEmptiesFirst)
{
    // The target's x, y and z are gone afterwards; without emptying it first there would be six
    // rows.
    EXPECT_TRUE(TxAccess::CopyAllTables(oldConn, newConn, nullptr, nullptr));
    EXPECT_EQ(Column(newConn, QStringLiteral("Name")),
        QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(TableCopy, ReplaceExistingSkipsKeysBelowOne)
{
    // The target comes first here and the source second, the other way round from the copying
    // calls above. The field name may be in brackets.
    EXPECT_TRUE(TxAccess::ReplaceExistRecords(
        newConn, oldConn, QStringLiteral("t.csv"), QStringLiteral("ID"), QStringLiteral("[Name]"), nullptr));
    // Key 2 takes b. Key -3 is in both tables but keeps y because it is below one, and key 4 keeps
    // z because the source has no such row.
    EXPECT_EQ(Column(newConn, QStringLiteral("Name")),
        QStringList({QStringLiteral("b"), QStringLiteral("y"), QStringLiteral("z")}));
    // Price was not in the list of fields, so the source's 6 must not appear.
    EXPECT_EQ(Column(newConn, QStringLiteral("Price")),
        QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.5")}));
}

TEST_F(TableCopy, FloatFieldOnlyWhereZero)
{
    // Same key 4 in the source, so 0.5 would be replaced if the test were wrong.
    WriteFile(oldDir.filePath(QStringLiteral("o/t.csv")), "ID,Name,Price\r\n2,b,6\r\n-3,c,7\r\n4,d,9\r\n");
    // The tables are kept in memory, so the rewritten file is seen only after opening the
    // connection again.
    ASSERT_TRUE(oldConn.Open());
    EXPECT_TRUE(TxAccess::ReplaceExistRecords_FloatField(
        newConn, oldConn, QStringLiteral("t.csv"), QStringLiteral("ID"), QStringLiteral("Price"), nullptr));
    // Key 2 had 0 and takes 6. Key -3 has 0 too but is below one, and key 4 keeps its 0.5 because
    // the field is not zero, although the source offers 9.
    EXPECT_EQ(Column(newConn, QStringLiteral("Price")),
        QStringList({QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0.5")}));
}

// A workbook made once by another program (tests/data/fixtures/addresses.xls):
// Chinese sheet name and texts, a phone number kept as text, numbers and a date.
TEST(ExcelFiles, XlsFixtureReadsItsCells)
{
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXls(TestFixturePath(QStringLiteral("/addresses.xls")), sheets, error))
        << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    const TxSheet& s = sheets.first();
    EXPECT_EQ(s.name, QStringLiteral("地址簿"));
    // Fatal, because the checks below go down to the third row.
    ASSERT_GE(s.rowCount, 3);
    EXPECT_EQ(s.Cell(0, 0).AsText(), QStringLiteral("姓名"));
    EXPECT_EQ(s.Cell(1, 0).AsText(), QStringLiteral("张三"));
    EXPECT_EQ(s.Cell(1, 1).AsText(), QStringLiteral("13800138000"));
    // The kind is checked apart from the value, since a date is also stored as a number and would
    // pass the value check alone.
    EXPECT_EQ(s.Cell(1, 2).kind, TxSheetCell::Number);
    EXPECT_DOUBLE_EQ(s.Cell(1, 2).number, 12.5);
    EXPECT_EQ(s.Cell(1, 3).kind, TxSheetCell::Date);
    // A date is a count of days with the time as a fraction: 13:45 is 825 of 1440 minutes, about
    // 0.5729. The tolerance of 1e-6 days is under a tenth of a second.
    EXPECT_NEAR(s.Cell(1, 3).number, 45356.0 + (13 * 60 + 45) / 1440.0, 1e-6);
    EXPECT_EQ(s.Cell(2, 1).AsText(), QStringLiteral("010-12345678"));
    EXPECT_DOUBLE_EQ(s.Cell(2, 2).number, 7);
}

// The .xls library runs in a child process: a crash or a hang there, or a
// damaged file, is a refused file with a Chinese reason, and the next file
// reads normally.
TEST(ExcelFiles, XlsReaderFaultsOnlyRefuseTheFile)
{
    const QString fixture = TestFixturePath(QStringLiteral("/addresses.xls"));
    QList<TxSheet> sheets;
    QString error;
    const struct {
        TxSheetFile::XlsChildFault fault;
        const char16_t* error;
    } faults[] = {
        {TxSheetFile::XlsChildFault::Crash, u"外部表不是预期的格式（xls文件已损坏，无法读取）。"},
        {TxSheetFile::XlsChildFault::Hang, u"读取xls文件超时，文件可能已损坏，已停止读取。"},
    };
    for (const auto& f : faults) {
        // The fault stays set until it is taken back, so it is removed straight after the read;
        // otherwise the reads further down would fail as well.
        TxSheetFile::SetXlsChildFaultForTests(f.fault, 1);
        EXPECT_FALSE(TxSheetFile::ReadXls(fixture, sheets, error));
        TxSheetFile::SetXlsChildFaultForTests(TxSheetFile::XlsChildFault::None);
        EXPECT_EQ(error, QString::fromUtf16(f.error));
        // A refusal leaves no sheets behind, not even a part of one.
        EXPECT_TRUE(sheets.isEmpty());
    }

    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.xls"));
    // Cut short, and with bytes changed all through the streams.
    QList<QByteArray> variants {bytes.left(1024), bytes.left(bytes.size() / 2)};
    for (int step : {7, 13, 29, 61}) {
        QByteArray changed = bytes;
        // The first 512 bytes, the header of the compound file, stay whole, so the reader gets
        // past recognising the format and meets the damage deeper in. Each step spreads the
        // changes differently, and XOR with a value other than zero changes each byte it touches.
        for (qsizetype i = 512; i < changed.size(); i += step)
            changed[i] = char(changed.at(i) ^ 0x5A);
        variants << changed;
    }
    for (const QByteArray& variant : std::as_const(variants)) {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(variant);
        out.close();
        // Some damage falls where it does no harm, so both outcomes are accepted. What counts is
        // that the test process lives through it and that a refusal comes with a reason.
        if (!TxSheetFile::ReadXls(damaged, sheets, error)) {
            EXPECT_TRUE(error.contains(QStringLiteral("xls"))) << error.toStdString();
        }
    }

    // The child's failures must leave nothing behind that stops a good file from being read.
    ASSERT_TRUE(TxSheetFile::ReadXls(fixture, sheets, error)) << error.toStdString();
    EXPECT_EQ(sheets.first().Cell(1, 0).AsText(), QStringLiteral("张三"));
}

// A program on a desktop display starts with gigabytes of address space
// reserved (measured: 2.7 GB under X). The reader's child inherits it: its
// memory bound counts from there, so the file still reads, and a child that
// asks for more than the bound is still refused.
TEST(ExcelFiles, AnXlsReadsInAProgramWithALargeAddressSpace)
{
    // The cast comes before the shift because 3 << 30 does not fit in an int. The result is
    // 3,221,225,472 bytes.
    const size_t reserve = size_t(3) << 30;
    // PROT_NONE with MAP_NORESERVE takes address space without using memory, which is enough,
    // since the child's bound is on address space.
    void* reserved = ::mmap(nullptr, reserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    const QString fixture = TestFixturePath(QStringLiteral("/addresses.xls"));
    QList<TxSheet> sheets;
    QString error;
    EXPECT_TRUE(TxSheetFile::ReadXls(fixture, sheets, error)) << error.toStdString();
    ASSERT_FALSE(sheets.isEmpty());
    EXPECT_EQ(sheets.first().Cell(1, 0).AsText(), QStringLiteral("张三"));
#ifndef PP_ADDRESS_SANITIZER // no memory bound there: the sanitizer's shadow lives in it
    // The other half of the rule: the bound moves up with the inherited space but is still there,
    // and going past it reads as a damaged file.
    TxSheetFile::SetXlsChildFaultForTests(TxSheetFile::XlsChildFault::Greedy);
    EXPECT_FALSE(TxSheetFile::ReadXls(fixture, sheets, error));
    TxSheetFile::SetXlsChildFaultForTests(TxSheetFile::XlsChildFault::None);
    EXPECT_EQ(error, QStringLiteral("外部表不是预期的格式（xls文件已损坏，无法读取）。"));
#endif
    ::munmap(reserved, reserve);
}

// A small package whose cells name column XFD and row 1,048,576: refused
// with a message as soon as the table would grow past the cell limit,
// instead of padding every row out to its last column.
TEST(ExcelFiles, WideSheetIsRefusedAsTooLarge)
{
    QTemporaryDir dir;
    QByteArray xml = "<worksheet><sheetData>";
    // XFD is column 16,384. Each row stores one cell, yet counts with its full width: 305 rows
    // make 4,997,120 cells, and row 306 passes the limit of 5,000,000. Padding the 4000 rows would
    // take over 65 million cells.
    for (int r = 1; r <= 4000; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r)
            + "\"><v>1</v></c></row>";
    xml += "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row></sheetData></worksheet>";
    const QString path = MakeOneSheetBook(dir.path(), xml);
    // The package has to be small, to show that the size of the file says nothing about the size
    // of the table.
    EXPECT_LT(QFileInfo(path).size(), 64 * 1024);

    QList<TxSheet> sheets;
    QString error;
    EXPECT_FALSE(TxSheetFile::ReadXlsx(path, sheets, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("表格太大"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Wide"))) << error.toStdString();

    // Through the connection the user sees the same reason.
    TADOConnection conn;
    QString connError;
    EXPECT_FALSE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, connError));
    // Looks for the text inside the message, because the connection puts the engine's name in
    // front of the reason.
    EXPECT_TRUE(connError.contains(QStringLiteral("表格太大"))) << connError.toStdString();
}

// A sheet of a million rows is refused from its own dimension before it is
// read, with its size; one without a dimension as soon as it passes the
// cell limit, saying where: what follows is not read (it is broken here,
// and reading on would refuse it for that instead).
TEST(ExcelFiles, ALongSheetIsRefusedWhereItPassesTheCap)
{
    // The limit counts rows times columns, not stored cells. In the first case the stated area of
    // 1,000,000 by 6 is already too large. In the second, F1 sets the width to 6, and the cell in
    // row 1,000,000 brings the area to 6,000,000, so the read ends there and does not reach the
    // later rows or the broken end.
    const struct {
        const char* how;
        QByteArray xml;
        QString error;
    } cases[] = {
        {"dimension",
            "<worksheet><dimension ref=\"A1:F1000000\"/><sheetData>"
            "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>",
            TxSheetFile::TooLargeMessage(QStringLiteral("Wide"), 1000000, 6)},
        {"streamed",
            "<worksheet><sheetData><row r=\"1\"><c r=\"F1\"><v>1</v></c></row>"
            "<row r=\"1000000\"><c r=\"A1000000\"><v>1</v></c></row>"
            "<row r=\"1040000\"><c r=\"B1040000\"><v>1</v></c></row><row r=\"1040001\"><c <<<",
            TxSheetFile::TooLargeSoFarMessage(QStringLiteral("Wide"), 1000000, 6)},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QList<TxSheet> sheets;
        QString error;
        EXPECT_FALSE(TxSheetFile::ReadXlsx(MakeOneSheetBook(dir.path(), c.xml), sheets, error)) << c.how;
        EXPECT_EQ(error, c.error) << c.how << ": " << error.toStdString();
        // The expected text comes from the same functions as the real one, so the figure of the
        // limit is checked by itself here, and the position in the next check.
        EXPECT_TRUE(error.contains(QStringLiteral("5000000个单元格"))) << c.how;
    }
    EXPECT_TRUE(cases[1].error.contains(QStringLiteral("读到第1000000行、第6列时已超过")))
        << cases[1].error.toStdString();
}

// A workbook whose shared texts outnumber the cells a read may hold is
// refused for that, not for the size they unpack to; one cap higher it reads.
TEST(ExcelFiles, TooManySharedTextsAreRefusedForTheirNumber)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path());
    // The book has 13 shared texts, one more than the first limit. The second limit, 36, is
    // exactly the sheet's 3 rows by 12 columns, so it also shows that a table at the limit still
    // reads.
    const struct {
        qint64 maxCells;
        bool read;
        QString error;
    } cases[] = {
        {12, false, QStringLiteral("表格太大：表格文件中不同的单元格文字超过12条，软件无法读取。")},
        {36, true, QString()},
    };
    for (const auto& c : cases) {
        TxSheetLimits limits;
        limits.MaxCells = c.maxCells;
        TxSheet sheet;
        QString error;
        EXPECT_EQ(TxSheetFile::ReadDefaultSheet(path, sheet, error, limits), c.read) << c.maxCells;
        EXPECT_EQ(error, c.error) << c.maxCells;
        // Cell A3 points to a shared text. After a refusal the sheet is empty, and asking for the
        // cell gives an empty text.
        EXPECT_EQ(sheet.Cell(2, 0).AsText(), c.read ? QStringLiteral("张三") : QString()) << c.maxCells;
    }
}

// Far-out cells within the limit are kept sparse; date-formatted numbers
// outside the years 1 to 9999 stay numbers.
TEST(ExcelFiles, SparseCellsAndDatesOutOfRange)
{
    QTemporaryDir dir;
    // The first row has cells at both ends and nothing between. In the second row the three cells
    // share the date style, but 1e20 and -1e46 are far beyond a day count for the years 1 to 9999.
    const QByteArray xml
        = "<worksheet><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"XFD1\"><v>7</v></c></row>"
          "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>1e20</v></c><c r=\"B2\" s=\"1\"><v>-1e46</v></c>"
          "<c r=\"C2\" s=\"1\"><v>45356</v></c></row></sheetData></worksheet>";
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXlsx(MakeOneSheetBook(dir.path(), xml), sheets, error))
        << error.toStdString();
    const TxSheet& s = sheets.first();
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.columnCount, 16384);
    // The width is 16,384, but the row stores just its two cells.
    EXPECT_EQ(s.CellCountOfRow(0), 2);
    EXPECT_EQ(s.CellCountOfRow(1), 3);
    EXPECT_EQ(s.Cell(0, 16383).AsText(), QStringLiteral("7"));
    // A place inside the table that was never set reads as an empty cell, not as an error.
    EXPECT_EQ(s.Cell(0, 5).kind, TxSheetCell::Empty);
    EXPECT_EQ(s.Cell(1, 0).kind, TxSheetCell::Number);
    EXPECT_EQ(s.Cell(1, 0).AsText(), QStringLiteral("1e+20"));
    EXPECT_EQ(s.Cell(1, 1).kind, TxSheetCell::Number);
    EXPECT_EQ(s.Cell(1, 2).kind, TxSheetCell::Date);
    // The day count 45356 has no fraction, so the text shows a date without a time.
    EXPECT_EQ(s.Cell(1, 2).AsText(), QStringLiteral("2024-03-05"));
    // A date cell made elsewhere with an impossible day count shows as a number.
    EXPECT_EQ(TxSheetCell::OfNumber(1e46, TxSheetCell::Date).AsText(), QStringLiteral("1e+46"));
    // NaN compares false with both ends of a range, so a check for "too small or too large" would
    // let it pass as a date. It has to be shown as a number as well.
    EXPECT_EQ(TxSheetCell::OfNumber(std::nan(""), TxSheetCell::Date).AsText(), QStringLiteral("nan"));

    // Cells stored out of order are found; the later of two at one place counts.
    TxSheet t;
    // Row 5 is set before row 0, and column 1 before column 0, while files mostly come in order.
    t.SetCell(5, 1, TxSheetCell::OfText(QStringLiteral("甲")));
    t.SetCell(0, 3, TxSheetCell::OfNumber(2));
    t.SetCell(5, 1, TxSheetCell::OfText(QStringLiteral("乙")));
    // A text of three million characters must come back whole, however the sheet divides its
    // storage.
    t.SetCell(5, 0, TxSheetCell::OfText(QString(3000000, QLatin1Char('y'))));
    EXPECT_EQ(t.Cell(5, 1).AsText(), QStringLiteral("乙"));
    EXPECT_EQ(t.Cell(0, 3).AsText(), QStringLiteral("2"));
    EXPECT_EQ(t.Cell(5, 0).AsText().size(), 3000000);
    // The place set twice counts once.
    EXPECT_EQ(t.CellCountOfRow(5), 2);
    // The sizes are the highest indexes plus one: row 5 gives 6 rows, column 3 gives 4 columns.
    EXPECT_EQ(t.rowCount, 6);
    EXPECT_EQ(t.columnCount, 4);
}

// A sheet worked through from the top lets go of the rows above: they read
// as empty, and every later row reads whole, also a text kept among the
// earlier rows' texts (a shared text) and a text another sheet shares.
TEST(ExcelFiles, RowsLetGoOfReadEmptyAndTheRestWhole)
{
    TxSheet t;
    // Stored once and used by reference in several cells. It is added before the texts of the
    // rows, so it lies among the storage that row 0 would give up.
    const TxSheet::TTextRef tea = t.AddText(QStringLiteral("茶行"));
    // Texts of 400,000 characters: the rows' texts fill several blocks.
    const auto text = [](int ARow) { return QString(400000, QChar(0x4E00 + ARow)); };
    // Each row repeats a character of its own, so a text read from the wrong place would show.
    for (int r = 0; r < 6; ++r) {
        t.SetCell(r, 0, TxSheetCell::OfText(text(r)));
        t.SetCell(r, 2, TxSheetCell::OfNumber(r));
    }
    // One use is in a row that is let go and one in a row that stays; the second must outlive the
    // first.
    t.SetTextCell(0, 1, tea);
    t.SetTextCell(5, 1, tea);
    TxSheet other;
    const TxSheet::TTextRef kept = other.AddText(QStringLiteral("别的表"));
    other.SetTextCell(0, 0, kept);
    TxSheet sharing;
    // A text reference belongs to the sheet that made it. Sharing the texts is what makes the
    // reference valid in this sheet too.
    sharing.ShareTextsWith(other);
    sharing.SetTextCell(0, 0, kept);

    // Lets go of rows 0 to 3; row 4 is the first that stays.
    t.ReleaseRowsBefore(4);
    // Lets go of the one row that used the text in this sheet, while the sharing sheet still needs
    // it.
    other.ReleaseRowsBefore(1);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(t.RowTexts(r, 3), QStringList({QString(), QString(), QString()})) << r;
    // Just row 5 has the shared text in the middle column, and the number in the last column is
    // the row's own index.
    for (int r = 4; r < 6; ++r)
        EXPECT_EQ(t.RowTexts(r, 3),
            QStringList({text(r), r == 5 ? QStringLiteral("茶行") : QString(), QString::number(r)}))
            << r;
    // The rows let go of still count, so the numbers of later rows do not move.
    EXPECT_EQ(t.rowCount, 6);
    EXPECT_EQ(other.Cell(0, 0).kind, TxSheetCell::Empty);
    EXPECT_EQ(sharing.Cell(0, 0).AsText(), QStringLiteral("别的表"));
    // Rows can still be added after a release, as a reader does that works its way down.
    t.SetCell(6, 0, TxSheetCell::OfText(QStringLiteral("新")));
    EXPECT_EQ(t.Cell(6, 0).AsText(), QStringLiteral("新"));
}

// A part that declares a document type is refused with a reason, wherever
// it sits: its entities could expand a few bytes into gigabytes, or into
// nothing so that the sheet would seem read with no rows.
TEST(ExcelFiles, APartWithADocumentTypeIsRefusedWithAReason)
{
    // Each entity repeats the one before: lol1 is 30 characters, lol2 is 240 and lol3 is 1920.
    // That is small enough to do no harm if it were expanded, but has the form that grows without
    // bound with more levels.
    const QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                              "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                              "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
                              "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
    const QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
    const QByteArray shared = "<sst><si><t>名称</t></si></sst>";
    // Pairs each part with the words the message uses for it. The workbook and its relationships
    // share one name, as both describe what the book contains.
    const struct {
        const char* part;
        const char* named;
    } cases[] = {{"xl/sharedStrings.xml", "单元格文字"}, {"xl/worksheets/sheet1.xml", "工作表“Wide”"},
        {"xl/workbook.xml", "工作簿目录"}, {"xl/styles.xml", "单元格格式"},
        {"xl/_rels/workbook.xml.rels", "工作簿目录"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        QTemporaryDir dir;
        const QString path = MakeOneSheetBook(dir.path(), sheet);
        // The part rewritten with the declaration in front.
        QMap<QString, QByteArray> parts;
        {
            // The block closes the archive before the same path is written again.
            QuaZip zip(path);
            ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
            for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
                QuaZipFile file(&zip);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                parts.insert(zip.getCurrentFileName(), file.readAll());
            }
        }
        // The book comes without shared texts, but both cells of the sheet point to text 0, so the
        // part is added here. The map then holds all five parts that the cases name.
        parts.insert(QStringLiteral("xl/sharedStrings.xml"), shared);
        QByteArray& hostile = parts[QString::fromLatin1(c.part)];
        // The text is replaced in the shared texts alone, as 名称 does not occur in the other parts;
        // those just get the declaration. Putting it in front is valid because the parts have no
        // XML declaration of their own, which may stand only at the very start.
        hostile = laughs + hostile.replace("名称", "&lol3;");
        QList<QPair<QString, QByteArray>> rewritten;
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            rewritten.append({it.key(), it.value()});
        ASSERT_TRUE(WriteZipPackage(path, rewritten));
        QList<TxSheet> sheets;
        QString error;
        EXPECT_FALSE(TxSheetFile::ReadXlsx(path, sheets, error));
        EXPECT_EQ(error,
            QStringLiteral("表格文件中的%1带有文档类型定义（DTD），这不是Excel等软件保存的正常表格，"
                           "可能是被人恶意改造过的文件，为安全起见不予读取。")
                .arg(QString::fromUtf8(c.named)));
        EXPECT_TRUE(sheets.isEmpty());

        // The import windows show the reason the connection gives.
        TADOConnection conn;
        // A separate string and a part of the text, since the connection adds to the reason.
        QString connError;
        EXPECT_FALSE(TADOConnectionHelper::TryOpenExcelFile(conn, path, true, connError));
        EXPECT_TRUE(connError.contains(QStringLiteral("文档类型定义"))) << connError.toStdString();
    }
}

// What a read may hold is bounded in memory as well as in cells: a csv
// cell keeps a text of its own where a workbook's cells share one, so the
// same table as a csv passes the bound the workbook stays within. Rows are
// bounded apart, and the refusal says why the room is what it is.
TEST(ExcelFiles, ATableIsBoundedByWhatItHoldsAndByItsRows)
{
    QTemporaryDir dir;
    const QString longText(30000, QChar(u'长'));
    QByteArray csv = "\xEF\xBB\xBF"
                     "备注\r\n";
    QByteArray shared = "<sst><si><t>备注</t></si><si><t>" + longText.toUtf8() + "</t></si></sst>";
    QByteArray sheetXml = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    // Rows 2 to 101 carry the same long text 100 times. At two bytes a character that is about
    // 6,000,000 bytes when each csv cell keeps its own, and about 60,000 when the workbook's cells
    // share one.
    for (int r = 2; r <= 101; ++r) {
        csv += longText.toUtf8() + "\r\n";
        sheetXml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
            + "\" t=\"s\"><v>1</v></c></row>";
    }
    sheetXml += "</sheetData></worksheet>";
    const QString csvPath = dir.filePath(QStringLiteral("长.csv"));
    WriteFile(csvPath, csv);
    const QString bookPath = dir.filePath(QStringLiteral("长.xlsx"));
    ASSERT_TRUE(WriteZipPackage(bookPath,
        QList<QPair<QString, QByteArray>> {
            {QStringLiteral("xl/workbook.xml"),
                "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
                "<Relationships><Relationship Id=\"rId1\" "
                "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/sharedStrings.xml"), shared},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
        }));

    // Each set of limits changes one bound and leaves the other at its default, so a case can fail
    // for one reason only.
    TxSheetLimits held;
    held.MaxHeldBytes = 4 * 1024 * 1024;
    TxSheetLimits rows;
    // With the heading the tables have 101 rows, one more than allowed.
    rows.MaxRows = 100;
    // Appended to the message as given, so the caller can tell the user where the number comes
    // from.
    rows.RowsReason = QStringLiteral("（只剩100行）");
    const struct {
        const char* what;
        QString path;
        TxSheetLimits limits;
        QString error;
    } cases[] = {
        {"csv, held", csvPath, held,
            QStringLiteral(
                "表格太大：工作表“长.csv”的文字太多，读到第37行时已超过软件能容纳的4MB，软件无法读取。")},
        {"workbook, held", bookPath, held, QString()},
        {"csv, rows", csvPath, rows,
            QStringLiteral("表格太大：工作表“长.csv”多于100行，软件无法读取。（只剩100行）")},
        {"workbook, rows", bookPath, rows,
            QStringLiteral("表格太大：工作表“Sheet1”多于100行，软件无法读取。（只剩100行）")},
    };
    for (const auto& c : cases) {
        TxSheet sheet;
        QString error;
        // An empty expected error stands for a read that succeeds.
        EXPECT_EQ(TxSheetFile::ReadDefaultSheet(c.path, sheet, error, c.limits), c.error.isEmpty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what << ": " << error.toStdString();
        EXPECT_EQ(sheet.rowCount, c.error.isEmpty() ? 101 : 0) << c.what;
        // Index 100 is the last row, so a read that stopped early would show here.
        EXPECT_EQ(sheet.Cell(100, 0).AsText(), c.error.isEmpty() ? longText : QString()) << c.what;
    }
}

// A csv file is read in pieces of a megabyte: a quote, a doubled quote, a
// line break or a two-byte character cut by a piece's end reads as the
// whole file read at once would, in GBK, UTF-8 and UTF-8 with its mark.
TEST(ExcelFiles, ACsvFileReadInPiecesReadsAsAWhole)
{
    // Two records: one with a doubled quote and a line break inside quotes, and one that ends in
    // an empty quoted cell. Each of these depends on what the next byte is.
    const QString tricky = QStringLiteral("\"甲\"\"乙\",\"丙\r\n丁\",戊\r\n己,\"\"\r\n");
    // Lists the cells that are not empty with their row and column. The sheet gives rows of equal
    // width while the parser's rows differ in length, so comparing them directly would fail on the
    // padding.
    const auto cellsOf = [](const QList<QList<QString>>& ARows) {
        QStringList out;
        for (int r = 0; r < ARows.size(); ++r)
            for (int c = 0; c < ARows[r].size(); ++c)
                if (!ARows[r][c].isEmpty())
                    out << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(ARows[r][c]);
        return out;
    };
    QTemporaryDir dir;
    for (const char* encoding : {"gbk", "utf8", "bom"}) {
        // Moves the end of the first megabyte through the text one byte at a time. Without a mark,
        // pad 0 puts it 28 bytes into the tricky text, pad 28 at its start, and pad 29 between the
        // \r and \n of the filler line. With the mark each cut lies three bytes earlier.
        for (int pad = 0; pad < 36; ++pad) {
            SCOPED_TRACE(std::string(encoding) + " pad " + std::to_string(pad));
            QString text = QString(1024 * 1024 - 30 + pad, QLatin1Char('x')) + QStringLiteral("\r\n");
            for (int i = 0; i < 6; ++i)
                text += tricky;
            QByteArray bytes
                = QLatin1String(encoding) == QLatin1String("gbk") ? prim::ToAnsi(text) : text.toUtf8();
            if (QLatin1String(encoding) == QLatin1String("bom"))
                bytes.prepend("\xEF\xBB\xBF");
            const QString path = dir.filePath(QStringLiteral("pieces.csv"));
            WriteFile(path, bytes);
            TxSheet sheet;
            QString error;
            ASSERT_TRUE(TxSheetFile::ReadCsv(path, sheet, error)) << error.toStdString();
            QList<QList<QString>> read;
            for (int r = 0; r < sheet.rowCount; ++r) {
                QList<QString> row;
                for (int c = 0; c < sheet.columnCount; ++c)
                    row << sheet.Cell(r, c).AsText();
                read << row;
            }
            // The same bytes decoded and parsed in one go are the measure for the read in pieces.
            const QList<QList<QString>> whole = TxSheetFile::ParseCsv(TxSheetFile::DecodeCsvBytes(bytes));
            // One filler line and six times two records. The line break inside the quotes must not
            // make a record of its own.
            ASSERT_EQ(whole.size(), 13);
            // The measure is checked too, or two equal mistakes would pass.
            EXPECT_EQ(whole[1][0], QStringLiteral("甲\"乙"));
            EXPECT_EQ(cellsOf(read), cellsOf(whole));
        }
    }
}

// A read reports its progress to the window layer and ends it, whatever
// the outcome.
TEST(ExcelFiles, AReadReportsItsProgressAndItsEnd)
{
    // Static, so the callback can reach it without capturing anything.
    static QList<int> seen;
    const TUiWidgetLookups previous = UiWidgetLookups();
    // A copy of the current callbacks with one replaced, so the others go on working during the
    // test.
    TUiWidgetLookups lookups = previous;
    lookups.WorkProgress = [](const QString& AText, int APercent) {
        EXPECT_EQ(AText, TxSheetFile::ReadingText());
        seen << APercent;
    };
    SetUiWidgetLookups(lookups);
    QTemporaryDir dir;
    QByteArray csv;
    // About 3.7 MB of text, enough for several pieces and so for several reports.
    for (int r = 0; r < 200000; ++r)
        csv += "名称" + QByteArray::number(r) + ",12.5\r\n";
    const QString csvPath = dir.filePath(QStringLiteral("long.csv"));
    WriteFile(csvPath, csv);
    QByteArray xml = "<worksheet><sheetData>";
    for (int r = 1; r <= 40000; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>"
            + QByteArray::number(r) + "</v></c></row>";
    xml += "</sheetData></worksheet>";
    const QString xlsxPath = MakeOneSheetBook(dir.path(), xml);

    for (const QString& path : {csvPath, xlsxPath}) {
        SCOPED_TRACE(path.toStdString());
        seen.clear();
        QString error;
        if (path == csvPath) {
            TxSheet sheet;
            ASSERT_TRUE(TxSheetFile::ReadCsv(path, sheet, error)) << error.toStdString();
            EXPECT_EQ(sheet.rowCount, 200000);
        } else {
            QList<TxSheet> sheets;
            ASSERT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
            EXPECT_EQ(sheets.first().rowCount, 40000);
        }
        // Fatal, because the checks below index from the end: the last entry is the end mark and
        // the one before it the last real percentage.
        ASSERT_GE(seen.size(), 4);
        EXPECT_EQ(seen.front(), 0);
        EXPECT_EQ(seen.back(), -1) << "the end is reported";
        EXPECT_GE(seen[seen.size() - 2], 50);
        // The end mark is left out, since -1 after the percentages would break the rising order.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));
    }
    // A refused file ends its progress too.
    seen.clear();
    QList<TxSheet> sheets;
    QString error;
    // A csv is no zip package, so the read is refused early. It may have reported nothing by then,
    // but if it did, the end has to follow.
    EXPECT_FALSE(TxSheetFile::ReadXlsx(csvPath, sheets, error));
    EXPECT_TRUE(seen.isEmpty() || seen.back() == -1);
    // A read inside longer work reports into its window and leaves the end to it.
    seen.clear();
    {
        // Stands for longer work with a progress window of its own, which ends when this object
        // goes out of scope.
        TUiWorkProgress outer(TxSheetFile::ReadingText());
        TxSheet sheet;
        ASSERT_TRUE(TxSheetFile::ReadCsv(csvPath, sheet, error));
        EXPECT_FALSE(seen.contains(-1));
        EXPECT_GE(seen.size(), 4);
    }
    // One end for both: the read inside reported none, and the outer work reported its own on
    // leaving the block.
    EXPECT_EQ(seen.count(-1), 1);
    EXPECT_EQ(seen.back(), -1);
    // Puts the earlier callbacks back, so that later tests do not report into this list.
    SetUiWidgetLookups(previous);
}
