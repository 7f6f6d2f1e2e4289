/*
 * Takes the batch printing model through the way an address list goes, without any window or
 * printer: sheet rows are read, their columns are bound to fields by title, a preview table is
 * built, express numbers are filled in, the table is stored and loaded, and the print loop runs
 * over it. Table gives the tests a ready dataset, and RunBatch replaces the loop's callbacks with
 * recorders. The last two tests load damaged table files, the final one in a child process with
 * limited memory. The folder in TExpressP2Files is shared by the whole process, so the test that
 * sets it clears it again.
 */
#include "bill/printing/model/ExpressBatch.h"

#include "data/DataSet.h"
#include "fuzz/BatchTableCheck.h"
#include "support/TestFixtures.h"
#include "utils/system/IniFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace expressbatchtest_detail {

// Lets a test write a sheet as nested braces; the first row holds the titles.
QList<QStringList> Sheet(std::initializer_list<QStringList> ARows)
{
    return QList<QStringList>(ARows);
}

// The batch table, open and ready for rows.
struct Table {
    TDataSet D;
    // The first number handed to Prepare. The fifth row added then has the ID 5, which the
    // fill-down test expects.
    int NextID = 1;
    Table()
    {
        TExpressP2Table::DefineFields(D);
        TExpressP2Table::Prepare(D, NextID);
        D.Open();
    }
    // Sets no ID: the table's own set-up in the constructor provides it.
    void Add(const QString& AName, bool APrinted = false)
    {
        D.Append();
        D.FieldByName(QStringLiteral("ReceiverName")).SetAsString(AName);
        D.FieldByName(QStringLiteral("IsPrinted")).SetAsBoolean(APrinted);
        D.Post();
    }
    // ARow counts from 0. A null reads as an empty string, so a test can compare unfilled cells
    // with "".
    QString Value(int ARow, const char* AField)
    {
        return D.ValueAt(ARow, D.FindField(QLatin1String(AField))).toString();
    }
};

// Runs a batch over rows marked in APrinted ('x' printed), printing
// fails at the print numbered AFailAt (0: never), pausing stops after
// AStopAfterPauses pauses. Returns the printed rows as "3,4,5" and the
// pauses as "1-2;3-4".
struct BatchResult {
    QString Rows, Pauses;
    int Printed = 0;
};
// APrinted is a copy because MarkPrinted writes into it: the loop sees its own marks through
// IsPrinted, and the caller's string stays as it was.
BatchResult RunBatch(
    QString APrinted, int AStart, int APauseEvery, bool ASkip, int AFailAt = 0, int AStopAt = 0)
{
    BatchResult r;
    QStringList rows, pauses;
    // With -1 as the start, marking a row before any row was shown fails the check in MarkPrinted.
    int prints = 0, shown = -1;
    TExpressBatchSteps s;
    s.RowCount = [&] { return int(APrinted.size()); };
    s.IsPrinted = [&](int ARow) { return APrinted[ARow] == QLatin1Char('x'); };
    s.ShowRow = [&](int ARow) { shown = ARow; };
    // The failing call is counted too. Counting starts at 1, so an AFailAt of 0 never matches.
    s.Print = [&] { return ++prints != AFailAt; };
    s.MarkPrinted = [&](int ARow) {
        // The row marked must be the one shown last, or the waybill on paper would belong to
        // another row.
        EXPECT_EQ(ARow, shown);
        APrinted[ARow] = QLatin1Char('x');
        rows << QString::number(ARow + 1);
    };
    // Returning false ends the batch. The size is taken after the new pause was added, so AStopAt
    // 2 stops at the second one and 0 at none.
    s.Pause = [&](int A, int B) {
        pauses << QStringLiteral("%1-%2").arg(A).arg(B);
        return pauses.size() != AStopAt;
    };
    r.Printed = TExpressBatchPrint::Run(AStart, APauseEvery, ASkip, s);
    r.Rows = rows.join(QLatin1Char(','));
    r.Pauses = pauses.join(QLatin1Char(';'));
    return r;
}

} // namespace expressbatchtest_detail

using namespace expressbatchtest_detail;

TEST(ExpressBatchTest, FixedFormatSheetNeedsItsFiveTitles)
{
    QList<TExpressP1_Address> rows;
    QString error;
    // The order differs from the one in the error text, one title has spaces around it, and a
    // sixth column is added: titles are found by their trimmed text, not by their place.
    const QStringList titles {QStringLiteral("邮编"), QStringLiteral("姓名"), QStringLiteral(" 地址 "),
        QStringLiteral("单位名称"), QStringLiteral("手机电话"), QStringLiteral("备注")};
    ASSERT_TRUE(TExpressP1Import::FromSheetRows(
        Sheet({titles, {"100000", "张三", "北京市朝阳区一号", "", "13800000000", "x"},
            {"", "", "", "", "", "只有备注"}, {"", "李四", "", "", "", ""}}),
        rows, error));
    ASSERT_EQ(rows.size(), 2); // the row of only a remark is no address
    EXPECT_EQ(rows[0].Address, QStringLiteral("北京市朝阳区一号"));
    EXPECT_EQ(rows[0].PostCode, QStringLiteral("100000"));
    EXPECT_EQ(rows[1].Name, QStringLiteral("李四"));

    // The title 单位名称 is missing. That refuses the whole sheet, and the message lists the five
    // titles needed.
    EXPECT_FALSE(
        TExpressP1Import::FromSheetRows(Sheet({{QStringLiteral("姓名"), QStringLiteral("地址"),
                                                   QStringLiteral("手机电话"), QStringLiteral("邮编")},
                                            {"a", "b", "c", "d"}}),
            rows, error));
    EXPECT_EQ(error,
        QStringLiteral(
            "单元格格式不匹配，Excel第一行必须如下：\r\n\r\n姓名 | 地址 | 单位名称 | 手机电话 | 邮编 "));
    // Complete titles with no row below them are an error of their own, with another message.
    EXPECT_FALSE(TExpressP1Import::FromSheetRows(Sheet({titles}), rows, error));
    EXPECT_EQ(error, QStringLiteral("表格里面没有数据！"));
}

TEST(ExpressBatchTest, FixedFormatCsvFileIsReadInUtf8AndGbk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("姓名,地址,单位名称,手机电话,邮编\r\n王五,上海市浦东新区二号,,13900000000,200000\r\n")
            .toUtf8());
    f.close();
    QList<TExpressP1_Address> rows;
    QString error;
    ASSERT_TRUE(TExpressP1Import::ReadFile(path, rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 1);
    // The sheet has a single phone column; its number has to arrive as the mobile number of the
    // address record.
    EXPECT_EQ(rows[0].GetAddressRecord().PhoneMobileNo(), QStringLiteral("13900000000"));

    // The same sheet saved by a spreadsheet program in GBK.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Given as hex because the string literals here are UTF-8. ReadFile is not told the encoding,
    // so it has to find it out from the bytes.
    f.write(QByteArray::fromHex(
        "d0d5c3fb2cb5d8d6b72cb5a5cebbc3fbb3c62ccad6bbfab5e7bbb02cd3cab1e00d0ad6a3c1f92cb9e3b6abcaa1c9"
        "eedbdacad0b8a3ccefc7f8c9eec4cfb4f3b5c036bac52c2c31333930303030303030362c3531383030300d0a"));
    f.close();
    ASSERT_TRUE(TExpressP1Import::ReadFile(path, rows, error)) << error.toStdString();
    // The list still held 王五 from the first read, so a size of 1 also shows that reading replaces
    // the rows and does not append.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Name, QStringLiteral("郑六"));
    EXPECT_EQ(rows[0].Address, QStringLiteral("广东省深圳市福田区深南大道6号"));
}

TEST(ExpressBatchTest, BatchPrintsFromTheChosenRowWithPausesAndStops)
{
    struct Case {
        const char* printed;
        // start is a row index from 0, so 2 begins at the third row. An every of 0 means no
        // pauses.
        int start, every;
        bool skip;
        int failAt, stopAt;
        const char* rows;
        const char* pauses;
    };
    // Pauses are numbered by waybills printed, not by rows. In "x....." with a pause after every
    // 2, row 1 is skipped, rows 2 and 3 print and give "1-2", rows 4 and 5 give "3-4", and the
    // refusal there leaves row 6 unprinted.
    const Case cases[] = {
        {".....", 2, 0, true, 0, 0, "3,4,5", ""}, // from row 3 of 5
        {".x.x.", 0, 0, true, 0, 0, "1,3,5", ""}, // printed rows skipped, not counted
        {".x.x.", 0, 0, false, 0, 0, "1,2,3,4,5", ""}, // printed again without asking
        {".....", 0, 2, true, 0, 0, "1,2,3,4,5", "1-2;3-4"},
        {"x.....", 0, 2, true, 0, 2, "2,3,4,5", "1-2;3-4"}, // stopped at the second pause
        {"....", 0, 2, true, 0, 0, "1,2,3,4", "1-2"}, // no pause after the last row
        {"...x", 0, 3, true, 0, 0, "1,2,3", ""}, // nor when the rows left are all skipped
        {"...x", 0, 3, false, 0, 0, "1,2,3,4", "1-3"}, {".....", 0, 9999, true, 0, 0, "1,2,3,4,5", ""},
        {".....", 1, 0, true, 3, 0, "2,3", ""}, // the third print fails: its row stays unprinted
    };
    for (const Case& c : cases) {
        const BatchResult r
            = RunBatch(QString::fromLatin1(c.printed), c.start, c.every, c.skip, c.failAt, c.stopAt);
        EXPECT_EQ(r.Rows, QLatin1String(c.rows)) << c.printed << " from " << c.start;
        EXPECT_EQ(r.Pauses, QLatin1String(c.pauses)) << c.printed << " every " << c.every;
        // The number of rows is the number of commas plus one. An empty list has no comma either,
        // so it needs its own case.
        EXPECT_EQ(r.Printed, r.Rows.isEmpty() ? 0 : r.Rows.count(QLatin1Char(',')) + 1);
    }
    // Only two callbacks are set, since counting must not show, print or mark anything. In ".x.x"
    // the rows with index 0 and 2 are left to print; from index 3 there is none, or one if printed
    // rows are not skipped.
    TExpressBatchSteps rows;
    const QString marks = QStringLiteral(".x.x");
    rows.RowCount = [&marks] { return int(marks.size()); };
    rows.IsPrinted = [&marks](int ARow) { return marks[ARow] == QLatin1Char('x'); };
    EXPECT_EQ(TExpressBatchPrint::CountToPrint(0, true, rows), 2);
    EXPECT_EQ(TExpressBatchPrint::CountToPrint(3, true, rows), 0);
    EXPECT_EQ(TExpressBatchPrint::CountToPrint(3, false, rows), 1);
    EXPECT_EQ(TExpressBatchPrint::PauseText(6, 10),
        QStringLiteral("已经打印了第 6 - 10 个快递单，请确认打印无误之后再继续！"));
}

TEST(ExpressBatchTest, SheetColumnsAreRecognisedByTheirTitles)
{
    const TExpressP2Fields& fields = ExpressP2Fields();
    TExpressP2Sheet sheet;
    sheet.SetRows(Sheet({{QStringLiteral("姓名"), QStringLiteral("手机"), QStringLiteral("地址")}}));
    sheet.BindAuto();
    ASSERT_TRUE(sheet.Binding(0));
    EXPECT_EQ(sheet.Binding(0)->FieldName, QStringLiteral("ReceiverName"));
    // 手机 alone is not recognised, so this column stays unbound and its caption is just the letter.
    // The longer 手机电话 below does find the mobile number field.
    EXPECT_FALSE(sheet.Binding(1));
    EXPECT_EQ(sheet.Binding(2)->FieldName, QStringLiteral("ReceiverDetailedAddress"));
    EXPECT_EQ(sheet.ColumnCaption(2), QStringLiteral("C(收件人地址)"));
    EXPECT_EQ(sheet.ColumnCaption(1), QStringLiteral("B"));

    // Pairs of a title and the field it must find. Spaces inside a title do not matter, and an
    // empty title finds nothing.
    const std::pair<const char*, const char*> titles[] = {
        {"寄件人地址", "ReceiverDetailedAddress"}, // the receiver's "地址" comes first in pass 2
        {"收件人手机号码", "ReceiverPhoneMobileNo"},
        {"手机电话", "ReceiverPhoneMobileNo"},
        {"发 件人 姓名", "SenderName"},
        {"sku", "GoodsContent"},
        {"", ""},
    };
    for (const auto& [title, name] : titles) {
        const TExpressP2Field* f = fields.Find_ByTitleWords(QString::fromUtf8(title));
        // A null result is turned into an empty name, which is how the last pair expects no match.
        EXPECT_EQ(f ? f->FieldName : QString(), QLatin1String(name)) << title;
    }
    // The name is written in lower case on purpose: the lookup ignores case. Binding the field
    // then replaces the one found automatically for column C.
    const TExpressP2Field* taobao = fields.Find_ByFieldName(QStringLiteral("taobaoaddresstext"));
    ASSERT_TRUE(taobao);
    sheet.Bind(2, taobao);
    EXPECT_EQ(sheet.ColumnCaption(2), QStringLiteral("C(收件人淘宝地址串)"));
    // Columns count from 0, so 25 is Z and 26 is the first with two letters.
    EXPECT_EQ(TExpressP2Sheet::ColumnLetters(26), QStringLiteral("AA"));
}

TEST(ExpressBatchTest, PreviewJoinsColumnsAndBreaksShopAddresses)
{
    TExpressP2Sheet sheet;
    // 省 and 详细地址 both feed the receiver's address, joined by a space in column order. The shop
    // text has seven items between commas: the first two are name and mobile number, items 4 to 6
    // become the address and the last is the postcode.
    sheet.SetRows(Sheet({
        {QStringLiteral("姓名"), QStringLiteral("省"), QStringLiteral("详细地址"),
            QStringLiteral("淘宝发货地址")},
        {"张三", "浙江省", "杭州市西湖区一号", ""},
        {"", "", "", ""},
        {"", "", "", "李四,13800000000,,浙江省,杭州市,滨江区二号,310000"},
        {"", "", "", "王五,13800000000,浙江省"},
    }));
    sheet.BindAuto();
    Table preview;
    sheet.BuildPreview(preview.D);
    ASSERT_EQ(preview.D.RecordCount(), 2); // the empty row and the broken three-item text give nothing
    EXPECT_EQ(preview.Value(0, "ReceiverDetailedAddress"), QStringLiteral("浙江省 杭州市西湖区一号"));
    EXPECT_EQ(preview.Value(1, "ReceiverName"), QStringLiteral("李四"));
    EXPECT_EQ(preview.Value(1, "ReceiverPhoneMobileNo"), QStringLiteral("13800000000"));
    EXPECT_EQ(preview.Value(1, "ReceiverDetailedAddress"), QStringLiteral("浙江省，杭州市，滨江区二号"));
    EXPECT_EQ(preview.Value(1, "ReceiverPostCode"), QStringLiteral("310000"));

    TAddressRecord r;
    EXPECT_FALSE(TExpressP2TaoBaoAddressProcedure::BreakTextToAddress(
        QStringLiteral("李四,13800000000,\n浙江省,杭州市"), r));
    // A refused text must not leave a half-filled record, although its first item was a usable
    // name.
    EXPECT_TRUE(r.Name().isEmpty());
}

TEST(ExpressBatchTest, ManualBindingsComeBackForTheSameLayoutOnly)
{
    QTemporaryDir dir;
    // Folder() returns a reference to the setting itself, so this assignment redirects the files
    // for the whole process until the test clears it.
    TExpressP2Files::Folder() = dir.path() + QLatin1Char('/');
    TExpressP2Sheet sheet;
    sheet.SetRows(Sheet({{QStringLiteral("姓名"), QStringLiteral("手机"), QStringLiteral("地址")}}));
    // Nothing is stored yet, so this falls back on recognition by title, which leaves column 1
    // unbound.
    sheet.BindFromFileOrAuto();
    EXPECT_FALSE(sheet.Binding(1));
    // Both changes go against what recognition gives: one binds a column it misses, the other
    // frees a column it finds. Otherwise the second sheet could not show that the file was used.
    sheet.Bind(1, ExpressP2Fields().Find_ByFieldName(QStringLiteral("ReceiverPhoneMobileNo")));
    sheet.Bind(0, nullptr);
    sheet.SaveBindingsToFile();

    TExpressP2Sheet again;
    again.SetRows(sheet.Rows());
    again.BindFromFileOrAuto();
    EXPECT_FALSE(again.Binding(0)); // the user's unbinding wins over recognition
    ASSERT_TRUE(again.Binding(1));
    EXPECT_EQ(again.Binding(1)->FieldName, QStringLiteral("ReceiverPhoneMobileNo"));
    // Keys in the file count columns from 1, so F2 is the column with index 1. The section name
    // ends in the titles, which ties the bindings to this layout.
    TMemIniFile ini(TExpressP2Files::IniPath());
    EXPECT_EQ(ini.ReadString(sheet.ColumnsSection(), QStringLiteral("F2"), QString()),
        QStringLiteral("ReceiverPhoneMobileNo"));
    EXPECT_TRUE(sheet.ColumnsSection().endsWith(QStringLiteral("|姓名|手机|地址")));

    // One other title makes another section, so nothing stored applies. Column 0 being bound again
    // shows that the user's unbinding was not carried over.
    TExpressP2Sheet changed;
    changed.SetRows(Sheet({{QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("地址")}}));
    changed.BindFromFileOrAuto();
    ASSERT_TRUE(changed.Binding(0));
    EXPECT_EQ(changed.Binding(0)->FieldName, QStringLiteral("ReceiverName"));
    TExpressP2Files::Folder().clear();
}

TEST(ExpressBatchTest, NumbersFillDownFromTheCurrentRow)
{
    Table t;
    for (int i = 1; i <= 5; ++i)
        t.Add(QStringLiteral("R%1").arg(i));
    // Record numbers count from 1: rows 1 and 2 lie above the start and stay empty.
    t.D.SetRecNo(3);
    // The spaces around the number are dropped. With a step of -1 the three rows get ...100,
    // ...099 and ...098, still ten digits each, and the current row is the same afterwards.
    TExpressP2Table::FillExpressNo(t.D, QStringLiteral(" 7700000100 "), -1);
    EXPECT_EQ(t.D.RecNo(), 3);
    const char* expected[] = {"", "", "7700000100", "7700000099", "7700000098"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(t.Value(r, "ExpressNo"), QLatin1String(expected[r])) << r;
    EXPECT_EQ(t.Value(4, "ID"), QStringLiteral("5"));
}

TEST(ExpressBatchTest, TableFileRoundTripsAndABadFileIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/ExpressP2_2.dat"));
    {
        Table t;
        t.Add(QStringLiteral("张三"), true);
        t.Add(QStringLiteral("李四"));
        // No row belongs to this group, so the table looks empty while it is saved.
        TExpressP2Table::SetGroupFilter(t.D, QStringLiteral("none")); // a filter does not lose rows
        ASSERT_TRUE(TExpressP2Table::SaveToFile(t.D, path));
    }
    Table back;
    QString warning;
    TExpressP2Table::LoadFromFile(back.D, path, warning);
    EXPECT_TRUE(warning.isEmpty());
    ASSERT_EQ(back.D.RecordCount(), 2);
    EXPECT_EQ(back.Value(1, "ReceiverName"), QStringLiteral("李四"));
    // The question counts the printed rows, here one of two, to warn the user before an import
    // replaces them.
    EXPECT_TRUE(TExpressP2Table::ImportReplaceQuestion(back.D).contains(QStringLiteral("其中有1条已经打印")))
        << TExpressP2Table::ImportReplaceQuestion(back.D).toStdString();
    // One more than the highest stored ID, so new rows do not repeat one.
    EXPECT_EQ(TExpressP2Table::NextIdOf(back.D), 3);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a table");
    // Closing writes out the buffered bytes, which must be on disk before the load.
    f.close();
    Table fresh;
    TExpressP2Table::LoadFromFile(fresh.D, path, warning);
    // After a refused file the user still gets an open, empty table, and the unreadable file is
    // kept under the name with .bak.
    EXPECT_TRUE(fresh.D.Active());
    EXPECT_EQ(fresh.D.RecordCount(), 0);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("批量打印的地址表文件无法读取")));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bak")));

    ASSERT_TRUE(TExpressP2Table::SaveToFile(fresh.D, path)); // empty: no file
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ExpressBatchTest, ShownEmptySenderColumnsRefusePrinting)
{
    Table t;
    t.Add(QStringLiteral("张三"));
    const QString senders = QStringLiteral("[SenderName],[SenderDetailedAddress],[SenderPhoneMobileNo]");
    // With the three sender columns hidden, empty values in them are no reason to refuse.
    TExpressP2Table::ShowFields_ByNames(t.D, senders, false);
    EXPECT_TRUE(TExpressP2Table::SenderCheckMessage(t.D).isEmpty()); // the frame's sender is printed
    TExpressP2Table::ShowFields_ByNames(t.D, QStringLiteral("[SenderDetailedAddress]"), true);
    EXPECT_TRUE(TExpressP2Table::SenderCheckMessage(t.D).startsWith(
        QStringLiteral("发件人地址为空，不能打印！\r\n\r\n")));
    // Name and phone number are empty as well but still hidden, so filling in the address alone
    // lifts the refusal.
    t.D.Edit();
    t.D.FieldByName(QStringLiteral("SenderDetailedAddress")).SetAsString(QStringLiteral("某地"));
    t.D.Post();
    EXPECT_TRUE(TExpressP2Table::SenderCheckMessage(t.D).isEmpty());
}

// Hostile or damaged table files: a 16-byte header claiming two thousand
// million rows of no fields is refused at once (it used to read for
// minutes into gigabytes), and so is a row ID past what the ID field holds
// (the next ID wrapped to a negative number).
TEST(ExpressBatchTest, ATableFileWithImpossibleCountsOrIdsIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/ExpressP2_2.dat"));
    // QFile does not create folders, so this has to exist before the files are written.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    const auto write = [&path](const QByteArray& ABytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };
    QByteArray header;
    {
        // Four numbers of 4 bytes make the 16: the third is the field count, the last the row
        // count 2147483647. Rows without fields take up no bytes, so a reader would never run out
        // of data; the count itself has to be checked.
        QDataStream out(&header, QIODevice::WriteOnly);
        out << quint32(0x50504453) << quint32(1) << qint32(0) << qint32(0x7fffffff);
    }
    ASSERT_EQ(header.size(), 16);
    write(header);
    Table t;
    QString warning;
    TExpressP2Table::LoadFromFile(t.D, path, warning);
    EXPECT_EQ(t.D.RecordCount(), 0);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("批量打印的地址表文件无法读取"))) << warning.toStdString();
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bak")));

    // One past the largest 32-bit integer 2147483647, a negative number and a fraction. SaveToFile
    // writes the rest of the file properly, so the ID alone is the reason for refusal.
    for (const double id : {2147483648.0, -3.0, 0.5}) {
        SCOPED_TRACE(id);
        {
            Table big;
            big.Add(QStringLiteral("张三"));
            big.D.First();
            big.D.Edit();
            big.D.FieldByName(QStringLiteral("ID")).SetAsFloat(id);
            big.D.Post();
            ASSERT_TRUE(TExpressP2Table::SaveToFile(big.D, path));
        }
        Table back;
        TExpressP2Table::LoadFromFile(back.D, path, warning);
        EXPECT_EQ(back.D.RecordCount(), 0);
        EXPECT_TRUE(warning.contains(QStringLiteral("超出范围的编号"))) << warning.toStdString();
        // An empty table starts again at 1, so nothing of the refused ID is left.
        EXPECT_EQ(TExpressP2Table::NextIdOf(back.D), 1);
    }
}

namespace expressbatchtest_detail {

// Replays every file of ACorpus through the fuzz target's checks with at
// most ABound more bytes of address space (none under the address
// sanitizer, whose shadow memory needs it); exits 0 when none failed.
[[noreturn]] void ReplayBoundedAndExit(const QDir& ACorpus, rlim_t ABound)
{
#ifndef PP_ADDRESS_SANITIZER
    long pages = 0;
    // The first number in statm is the size of the process's address space in pages.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // RLIMIT_AS limits the total and not the growth, so the present size is added: 50000 pages of
    // 4096 bytes are 204800000 bytes, and ABound comes on top.
    const rlimit bound {rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + ABound, RLIM_INFINITY};
    // Exit code 2 tells a limit that could not be set from 1, a file that failed. Without the
    // limit the replay would prove nothing about memory.
    if (pages <= 0 || setrlimit(RLIMIT_AS, &bound) != 0)
        std::_Exit(2);
#endif
    QTemporaryDir dir;
    int faults = 0;
    for (const QString& name : ACorpus.entryList(QDir::Files)) {
        QFile file(ACorpus.filePath(name));
        // The check returns an empty text when all is well. A file that cannot be opened counts as
        // a fault, so that it is not passed over silently.
        const QString fault = file.open(QIODevice::ReadOnly)
            ? CheckBatchTableBytes(file.readAll(), dir.path())
            : QStringLiteral("unreadable");
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(fault));
            ++faults;
        }
    }
    // The number of faults is not used as the exit code, because only its low 8 bits reach the
    // parent and 256 faults would look like 0.
    std::_Exit(faults ? 1 : 0);
}

} // namespace expressbatchtest_detail

// Every input kept by the table file's fuzz target (tests/fuzz/corpus/batch,
// among them the 16-byte file claiming 2^31-1 rows of no fields) loads or is
// refused cleanly, in a child whose address space may grow by 256 MB only:
// a reader that allocates by a file's counts before checking them fails
// there.
TEST(ExpressBatchTest, TheFuzzCorpusLoadsOrIsRefusedInBoundedMemory)
{
    const QDir corpus(QDir::cleanPath(TestFixturePath(QStringLiteral("/../../fuzz/corpus/batch"))));
    // A wrong path would give an empty list, and a replay of no files exits with 0. Asking for one
    // known file rules that out.
    ASSERT_TRUE(corpus.exists(QStringLiteral("huge_count.dat"))) << corpus.path().toStdString();
    // In this style the child runs the test program afresh instead of only forking, so it does not
    // carry the memory that earlier tests used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 256 shifted by 20 bits is 268435456 bytes. A child ended by a signal, as after an uncaught
    // failed allocation, does not count as exiting with 0.
    EXPECT_EXIT(expressbatchtest_detail::ReplayBoundedAndExit(corpus, rlim_t(256) << 20),
        ::testing::ExitedWithCode(0), "");
}
