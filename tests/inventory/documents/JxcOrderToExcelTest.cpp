// Order export to Excel: a document goes into a copy of the carried
// template; the result is read back with the program's own sheet reader, the
// way a shopkeeper opening the file would see it.

#include "DocumentsFixture.h"

#include "app/App.h"
#include "app/Sys.h"
#include "data/DataSet.h"
#include "data/xSheetFile.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/model/JxcOrderToExcelSheet.h"
#include "support/OwnProgramFolder.h"
#include "support/ScopedSlot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <gtest/gtest.h>

namespace {

// The parts of an .xlsx package by name.
QMap<QString, QByteArray> ReadPackage(const QString& APath)
{
    // The map comes back empty when the package cannot be opened, and an entry that cannot be read
    // is left out. The caller notices through the contents: value() then gives an empty array, and
    // the checks on the sheet text fail.
    QMap<QString, QByteArray> parts;
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // A QuaZipFile built on the archive reads whichever entry the archive stands on, so the
        // loop's position picks the part. The object ends with each turn, which closes the entry
        // before the next one is looked up.
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), f.readAll());
    }
    return parts;
}

bool WritePackage(const QString& APath, const QMap<QString, QByteArray>& AParts)
{
    // The parts are written in the order of the map, that is sorted by name and not in the order
    // they had in the package they were read from.
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (auto it = AParts.cbegin(); it != AParts.cend(); ++it) {
        QuaZipFile f(&zip);
        // A short write counts as a failure too, hence the comparison with the size. An empty part
        // passes, as 0 bytes written equal its size of 0.
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key())) || f.write(*it) != it->size())
            return false;
        // One archive can have only one entry open for writing, so this one is finished before the
        // next turn opens another.
        f.close();
    }
    // Closing writes the archive's directory of entries. The error code is asked for after that,
    // so that a failure in this last step is reported as well.
    zip.close();
    return zip.getZipError() == 0;
}

// One goods line as a test states it. The quantity is text because it may name packages, as "1箱2个"
// does; MakeDetail puts it into QtyStr and leaves the numeric Qty field unset.
struct Line {
    const char* name;
    const char* qty;
    double price;
    double money;
};

// Holds one document as two in-memory datasets and the state left by the last export. A test calls
// MakeMaster and MakeDetail first, then Export, and only after that reads through Text, Number,
// Row or the editor. The helpers return void because the ASSERT macros need that; a failed one
// leaves the helper it stands in.
class OrderToExcel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sys.CompanyName = QStringLiteral("好运商行");
        sys.CompanyAddr = QStringLiteral("杭州市西湖区文三路1号");
        sys.CompanyTel = QStringLiteral("0571-88886666");
        ShowAllGoodsFields();
    }
    // A test may change or delete the template in this folder, as the formula test does. Removing
    // the folder keeps such a template from reaching the next test.
    void TearDown() override { QDir(TJxcOrderToExcelRun::TemplateFolder()).removeRecursively(); }

    void ShowAllGoodsFields()
    {
        // These seven fields are the optional goods columns. With all of them the heading row has
        // 14 columns, B to O; with none of them 7 are left.
        sys.Setting()->JxcIndustry->SelectedGoodsFields
            = QStringLiteral("GoodsNo,Barcode,GoodsSpec1,GoodsSpec2,GoodsSpec3,GoodsSpec4,GoodsSpec5");
    }

    // A document row as the dialogs hold it; AParty is FriendName.
    void MakeMaster(const QString& AKey, const QString& AParty, double AQty, const QString& AMoney)
    {
        for (const char* f : {"FriendName", "ContactName", "Address", "PhoneNumbers", "TransactionMode",
                 "LogisticsName", "RemarkForPrint"})
            master.AddField(QString::fromLatin1(f), ftString, 100);
        // The key field's name is the caller's, so the same builder serves sales, purchase,
        // quotation and return documents.
        master.AddField(AKey, ftInteger);
        master.AddField(QStringLiteral("CreationDateTime"), ftDateTime);
        master.AddField(QStringLiteral("GoodsQty"), ftFloat);
        // Five decimal places let the total hold an amount such as 1234.565 exactly, which the
        // rounding test depends on.
        master.AddField(QStringLiteral("GoodsMoney"), ftBCD, 5);
        ASSERT_TRUE(master.Open());
        master.Append();
        master.FieldByName(QStringLiteral("FriendName")).SetAsString(AParty);
        master.FieldByName(QStringLiteral("ContactName")).SetAsString(QStringLiteral("张三"));
        master.FieldByName(QStringLiteral("Address")).SetAsString(QStringLiteral("上海市浦东新区1号"));
        master.FieldByName(QStringLiteral("PhoneNumbers")).SetAsString(QStringLiteral("13800138000"));
        master.FieldByName(QStringLiteral("TransactionMode")).SetAsString(QStringLiteral("代收货款"));
        master.FieldByName(QStringLiteral("LogisticsName")).SetAsString(QStringLiteral("顺丰"));
        // The number and the date below together make the document number: 42 is padded to six
        // digits, giving XS-20261203-000042 for a sale.
        master.FieldByName(AKey).SetAsInteger(42);
        master.FieldByName(QStringLiteral("CreationDateTime"))
            .SetAsDateTime(dtv::FromQDate(QDate(2026, 12, 3)));
        master.FieldByName(QStringLiteral("GoodsQty")).SetAsFloat(AQty);
        TBcd money;
        ASSERT_TRUE(TBcd::FromString(AMoney, 5, money));
        master.FieldByName(QStringLiteral("GoodsMoney")).SetAsBcd(money);
        ASSERT_TRUE(master.Post());
    }
    void MakeDetail(const QList<Line>& ALines)
    {
        for (const char* f : {"GoodsNo", "BarCode", "GoodsName", "GoodsSpec1", "GoodsSpec2", "GoodsSpec3",
                 "GoodsSpec4", "GoodsSpec5", "GoodsUnit", "QtyStr", "Remark"})
            detail.AddField(QString::fromLatin1(f), ftString, 100);
        for (const char* f : {"Qty", "Price", "Money"})
            detail.AddField(QString::fromLatin1(f), ftFloat);
        ASSERT_TRUE(detail.Open());
        int n = 0;
        for (const Line& l : ALines) {
            ++n;
            detail.Append();
            detail.FieldByName(QStringLiteral("GoodsNo")).SetAsString(QStringLiteral("H%1").arg(n));
            detail.FieldByName(QStringLiteral("BarCode")).SetAsString(QStringLiteral("69%1").arg(n));
            detail.FieldByName(QStringLiteral("GoodsName")).SetAsString(QString::fromUtf8(l.name));
            detail.FieldByName(QStringLiteral("GoodsSpec1")).SetAsString(QStringLiteral("规%1").arg(n));
            // The colour is the same on each line, and GoodsSpec2 to GoodsSpec4 stay unset, so
            // their columns are exported without a text.
            detail.FieldByName(QStringLiteral("GoodsSpec5")).SetAsString(QStringLiteral("红"));
            detail.FieldByName(QStringLiteral("GoodsUnit")).SetAsString(QStringLiteral("个"));
            detail.FieldByName(QStringLiteral("QtyStr")).SetAsString(QString::fromUtf8(l.qty));
            detail.FieldByName(QStringLiteral("Price")).SetAsFloat(l.price);
            detail.FieldByName(QStringLiteral("Money")).SetAsFloat(l.money);
            detail.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("备%1").arg(n));
            ASSERT_TRUE(detail.Post());
        }
        // Appending leaves the cursor on the last line; this puts the dataset back on its first
        // line before it is handed to an export.
        detail.First();
    }

    // Exports and reads the file back; cells are then 1-based (row, column).
    void Export(TJxcOrderToExcel_WorkScene AScene, const QString& AFileName = QStringLiteral("out.xlsx"))
    {
        // Kept in the fixture because tests open the file again or read its raw parts after the
        // export. A test that exports more than once passes its own file names.
        out = dir.filePath(AFileName);
        QString error;
        QString caption;
        ASSERT_EQ(TJxcOrderToExcelRun::Export(AScene, &master, &detail, out, error, caption),
            TJxcOrderToExcelRun::erOK)
            << error.toStdString();
        // The file is read twice, for different things: the sheet reader supplies the cell values,
        // the editor the styles and merged ranges. Both replace what an earlier export in the same
        // test left.
        QList<TxSheet> sheets;
        ASSERT_TRUE(TxSheetFile::ReadXlsx(out, sheets, error)) << error.toStdString();
        ASSERT_FALSE(sheets.isEmpty());
        sheet = sheets.first();
        ASSERT_TRUE(editor.Open(out, error)) << error.toStdString();
    }
    // The sheet counts from 0 and the tests count from 1 as the office program does: Text(5, 15)
    // is cell O5 and reads Cell(4, 14).
    QString Text(int ARow, int ACol) const { return sheet.Cell(ARow - 1, ACol - 1).AsText(); }
    double Number(int ARow, int ACol) const
    {
        // The kind is checked as well as the value, since a number stored as text would look the
        // same through AsText. It is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        const TxSheetCell c = sheet.Cell(ARow - 1, ACol - 1);
        EXPECT_EQ(c.kind, TxSheetCell::Number) << ARow << "," << ACol << " " << c.AsText().toStdString();
        return c.number;
    }
    // Both ends are included, so Row(9, 2, 15) gives the 14 texts of B9 to O9.
    QStringList Row(int ARow, int AFirst, int ALast) const
    {
        QStringList r;
        for (int c = AFirst; c <= ALast; ++c)
            r << Text(ARow, c);
        return r;
    }

    QTemporaryDir dir;
    OwnProgramFolder programFolder;
    TApp app;
    // Members are destroyed in reverse order, so each slot object goes before the application or
    // system object it points to. Keep every slot declared after its object.
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TDataSet master;
    TDataSet detail;
    QString out;
    TxSheet sheet;
    TJxcXlsxSheetEditor editor;
};

// The money adds up to 25 + 4.5 + 140 + 9 + 11 + 300 = 489.5, the total the tests give the
// document. The quantity total of 21.5 is not the sum of these lines: it is taken from the
// document row, not worked out from the goods.
const QList<Line> SixLines {{"苹果", "2", 12.5, 25}, {"香蕉", "1.5", 3, 4.5}, {"梨", "1箱2个", 10, 140},
    {"桃", "4", 2.25, 9}, {"橙", "10", 1.1, 11}, {"柚", "3", 100, 300}};

TEST_F(OrderToExcel, SixSalesLinesFillRowsTenToFifteenWithTotalsBelow)
{
    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("好客来超市"), 21.5, QStringLiteral("489.50"));
    MakeDetail(SixLines);
    Export(TJxcOrderToExcel_WorkScene::wsSales);

    // Head: every placeholder replaced, the labels around them kept.
    EXPECT_EQ(Text(2, 2), QStringLiteral("好运商行销售单"));
    EXPECT_EQ(Text(3, 2), QStringLiteral("公司地址：杭州市西湖区文三路1号"));
    EXPECT_EQ(Text(4, 2), QStringLiteral("公司电话：0571-88886666"));
    EXPECT_EQ(Text(5, 2), QStringLiteral("客户名称：好客来超市"));
    // Column 15 is O, where the right half of the head begins; the left half stands in column B.
    EXPECT_EQ(Text(5, 15), QStringLiteral("销售时间：2026-12-03"));
    EXPECT_EQ(Text(6, 2), QStringLiteral("客户地址：上海市浦东新区1号"));
    EXPECT_EQ(Text(6, 15), QStringLiteral("销售单号：XS-20261203-000042"));
    EXPECT_EQ(Text(7, 2), QStringLiteral("客户电话：13800138000"));
    EXPECT_EQ(Text(7, 15), QStringLiteral("交易方式：代收货款"));
    EXPECT_EQ(Text(8, 2), QStringLiteral("联 系 人：张三"));
    EXPECT_EQ(Text(8, 15), QStringLiteral("物流公司：顺丰"));
    EXPECT_EQ(Row(9, 2, 15),
        QStringList({"序号", "货号", "条码", "商品名称", "规格", "型号", "品牌", "尺码", "颜色", "数量",
            "单位", "价格", "金额", "备注"}));

    // Goods rows 10 to 15, in the order of the lines.
    for (int i = 0; i < 6; ++i) {
        // The template has one goods row, row 10, so line i lands in row 10 + i and the sixth in
        // row 15.
        const int r = 10 + i;
        EXPECT_EQ(Number(r, 2), i + 1);
        EXPECT_EQ(Text(r, 3), QStringLiteral("H%1").arg(i + 1));
        EXPECT_EQ(Text(r, 5), QString::fromUtf8(SixLines[i].name));
        EXPECT_EQ(Text(r, 10), QStringLiteral("红"));
        EXPECT_EQ(Text(r, 11), QString::fromUtf8(SixLines[i].qty));
        EXPECT_DOUBLE_EQ(Number(r, 13), SixLines[i].price);
        EXPECT_DOUBLE_EQ(Number(r, 14), SixLines[i].money);
        EXPECT_EQ(Text(r, 15), QStringLiteral("备%1").arg(i + 1));
    }
    // A package quantity stays text; plain quantities are numbers.
    EXPECT_EQ(sheet.Cell(11, 10).kind, TxSheetCell::Text);
    // This is cell K11 of the second line, counted from 1. The check above asks the sheet directly
    // and counts from 0, so its (11, 10) is K12, the third line with "1箱2个".
    EXPECT_DOUBLE_EQ(Number(11, 11), 1.5);

    // Totals right after the goods, the print remark and free lines below.
    EXPECT_EQ(Text(16, 2), QStringLiteral("合计金额大写：肆佰捌拾玖元伍角整"));
    // Six goods rows from row 10 put the totals in row 16. Column K is the quantity and column N
    // the money, the same columns as in the goods rows.
    EXPECT_DOUBLE_EQ(Number(16, 11), 21.5);
    EXPECT_DOUBLE_EQ(Number(16, 14), 489.5);
    EXPECT_EQ(Text(17, 2), QStringLiteral("备注：")); // no print remark: the label alone
    EXPECT_EQ(Text(18, 2), QStringLiteral("备注1："));
    EXPECT_EQ(Text(20, 2), QStringLiteral("备注3："));
    EXPECT_TRUE(Text(21, 2).isEmpty());

    // Merged ranges and the print area moved down with the rows; the goods
    // rows look like the template's goods row.
    const QStringList merges = editor.MergedRanges();
    // Five rows were added to the template's single goods row, so the totals label moved from
    // B11:J11 to B16:J16. B5:M5 lies above the goods and stays. The old B11:J11 must be gone, or
    // it would merge the cells of the second goods line.
    EXPECT_TRUE(merges.contains(QStringLiteral("B16:J16"))) << merges.join(' ').toStdString();
    EXPECT_TRUE(merges.contains(QStringLiteral("B20:O20")));
    EXPECT_TRUE(merges.contains(QStringLiteral("B5:M5")));
    EXPECT_FALSE(merges.contains(QStringLiteral("B11:J11")));
    for (int r = 10; r <= 15; ++r) {
        EXPECT_EQ(editor.StyleInfo(editor.Style(r, 13)).NumberFormat, QStringLiteral("0.00"));
        EXPECT_EQ(editor.StyleInfo(editor.Style(r, 5)).Horizontal, QStringLiteral("left"));
        EXPECT_EQ(editor.StyleInfo(editor.Style(r, 2)).Horizontal, QStringLiteral("center"));
    }

    // The file can be opened and changed again: one cell set right-aligned
    // keeps its text and its neighbours keep their look.
    TJxcOrderToExcel again;
    ASSERT_TRUE(again.OpenFile(out)) << again.LastExceptMessage.toStdString();
    // The name column is left-aligned by the template. Changing row 10 alone shows whether the two
    // rows share one style record that is altered in place: row 11 must still be left-aligned
    // after the file is saved and read again.
    EXPECT_EQ(again.Get_Cells_HorizontalAlignment(10, 5), TJxcOrderToExcel::xlLeft);
    again.Set_Cells_HorizontalAlignment(10, 5, TJxcOrderToExcel::xlRight);
    ASSERT_TRUE(again.SaveFile()) << again.LastExceptMessage.toStdString();
    TJxcOrderToExcel reread;
    ASSERT_TRUE(reread.OpenFile(out));
    EXPECT_EQ(reread.Get_CellsText(10, 5), QStringLiteral("苹果"));
    EXPECT_EQ(reread.Get_Cells_HorizontalAlignment(10, 5), TJxcOrderToExcel::xlRight);
    EXPECT_EQ(reread.Get_Cells_HorizontalAlignment(11, 5), TJxcOrderToExcel::xlLeft);
    EXPECT_EQ(reread.Get_CellsValue(10, 14), QVariant(25.0));
    // Row 0 does not exist, as rows count from 1. The call then answers with centred.
    EXPECT_EQ(reread.Get_Cells_HorizontalAlignment(0, 5), TJxcOrderToExcel::xlCenter);
}

TEST_F(OrderToExcel, FewLinesLeaveFormattedEmptyRowsUpToFive)
{
    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("甲"), 3, QStringLiteral("0.30"));
    MakeDetail({{"A", "2", 0.1, 0.2}, {"B", "1", 0.1, 0.1}});
    Export(TJxcOrderToExcel_WorkScene::wsSales);

    EXPECT_EQ(Text(10, 5), QStringLiteral("A"));
    EXPECT_EQ(Text(11, 5), QStringLiteral("B"));
    // Two lines use rows 10 and 11. The goods area is filled up to five rows, so 12 to 14 are
    // empty but keep the money format, and the totals come in row 10 + 5 = 15.
    for (int r = 12; r <= 14; ++r) {
        EXPECT_EQ(Row(r, 2, 15).join(QString()), QString()) << r;
        EXPECT_EQ(editor.StyleInfo(editor.Style(r, 14)).NumberFormat, QStringLiteral("0.00")) << r;
    }
    EXPECT_EQ(Text(15, 2), QStringLiteral("合计金额大写：叁角整"));
    EXPECT_DOUBLE_EQ(Number(15, 14), 0.3);
    EXPECT_EQ(Text(16, 2), QStringLiteral("备注："));
}

// At every half cent the capitals say the total beside them, rounded as
// on paper: 0.125 is 0.13 and 壹角叁分.
TEST_F(OrderToExcel, TheCapitalTotalSaysTheTotalBesideItAtEveryHalfCent)
{
    // Binary doubles cannot hold these amounts exactly: 1.005 is stored slightly below itself and
    // would round to 1.00, and 2.675 to 2.67. The expected 1.01 and 2.68 therefore need decimal
    // arithmetic, both in the figure and in the capitals.
    const struct {
        const char* Money;
        double Figure;
        const char* Capitals;
    } cases[] = {
        {"0.125", 0.13, "壹角叁分"},
        {"0.045", 0.05, "伍分"},
        {"1.005", 1.01, "壹元零壹分"},
        {"2.675", 2.68, "贰元陆角捌分"},
        {"1234.565", 1234.57, "壹仟贰佰叁拾肆元伍角柒分"},
    };
    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("甲"), 1, QStringLiteral("0"));
    MakeDetail({{"A", "1", 1, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Money);
        TBcd money;
        ASSERT_TRUE(TBcd::FromString(QLatin1String(c.Money), 5, money));
        // The same document row is changed in each turn, so only the total differs between the
        // exports. The single goods line keeps its money of 1, which shows that the total printed
        // is the document's own.
        master.Edit();
        master.FieldByName(QStringLiteral("GoodsMoney")).SetAsBcd(money);
        ASSERT_TRUE(master.Post());
        Export(TJxcOrderToExcel_WorkScene::wsSales, QStringLiteral("%1.xlsx").arg(QLatin1String(c.Money)));
        EXPECT_EQ(Text(15, 2), QStringLiteral("合计金额大写：") + QString::fromUtf8(c.Capitals));
        EXPECT_DOUBLE_EQ(Number(15, 14), c.Figure);
    }
}

TEST_F(OrderToExcel, GoodsColumnsTheShopDoesNotUseAreRemoved)
{
    // With an empty selection the seven optional columns are dropped, and the others close up to
    // the left.
    sys.Setting()->JxcIndustry->SelectedGoodsFields = QString();
    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("甲"), 2, QStringLiteral("25"));
    MakeDetail({{"苹果", "2", 12.5, 25}});
    Export(TJxcOrderToExcel_WorkScene::wsSales);

    EXPECT_EQ(Row(9, 2, 8), QStringList({"序号", "商品名称", "数量", "单位", "价格", "金额", "备注"}));
    EXPECT_EQ(Text(10, 3), QStringLiteral("苹果"));
    // Money was in column 14 and has moved to 7, as the seven removed columns all lay to its left.
    EXPECT_DOUBLE_EQ(Number(10, 7), 25);
    EXPECT_TRUE(Text(9, 9).isEmpty());
    // The totals follow their columns: quantity under "数量", money under "金额".
    EXPECT_DOUBLE_EQ(Number(15, 4), 2);
    EXPECT_DOUBLE_EQ(Number(15, 7), 25);
    // The totals label was merged over B to J. Seven of those nine columns were removed, leaving
    // the serial number and the name, so the merge shrinks to B and C.
    EXPECT_TRUE(editor.MergedRanges().contains(QStringLiteral("B15:C15")));
}

TEST_F(OrderToExcel, EachKindFillsItsOwnWords)
{
    // What differs between the kinds: the key field, the title, the word for the other party, the
    // prefix of the document number and the label before the transaction mode.
    struct Case {
        TJxcOrderToExcel_WorkScene scene;
        const char* key;
        const char* title;
        const char* party;
        const char* number;
        const char* mode;
    };
    const Case cases[] = {
        {TJxcOrderToExcel_WorkScene::wsPurchase, "PurchaseID", "好运商行采购单", "供应商名称：老王批发",
            "采购单号：CG-20261203-000042", "交易方式：代收货款"},
        {TJxcOrderToExcel_WorkScene::wsQuotation, "QuotationID", "好运商行报价单", "客户名称：老王批发",
            "报价单号：BJ-20261203-000042", "交易方式：代收货款"},
        {TJxcOrderToExcel_WorkScene::wsReturn, "ReturnID", "好运商行退货单", "客户名称：老王批发",
            "退货单号：TH-20261203-000042", "退货方式：代收货款"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The datasets are taken down to no fields at all, because MakeMaster and MakeDetail add
        // the fields anew and the key field has another name in each turn.
        master.Close();
        master.ClearFields();
        detail.Close();
        detail.ClearFields();
        MakeMaster(QString::fromLatin1(c.key), QStringLiteral("老王批发"), 2, QStringLiteral("25"));
        MakeDetail({{"苹果", "2", 12.5, 25}});
        Export(c.scene, QString::fromLatin1(c.key) + QStringLiteral(".xlsx"));
        EXPECT_EQ(Text(2, 2), QString::fromUtf8(c.title));
        EXPECT_EQ(Text(5, 2), QString::fromUtf8(c.party));
        EXPECT_EQ(Text(6, 15), QString::fromUtf8(c.number));
        EXPECT_EQ(Text(7, 15), QString::fromUtf8(c.mode));
        EXPECT_EQ(Text(10, 5), QStringLiteral("苹果"));
        EXPECT_EQ(Text(15, 2), QStringLiteral("合计金额大写：贰拾伍元整"));
    }
}

TEST_F(OrderToExcel, FileNameTemplateAndFailures)
{
    // Each character that a file name cannot hold becomes an underscore: "a/b:c*?" turns into
    // "a_b_c__", and the separator before the time stamp adds the third underscore seen at its
    // end.
    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("a/b:c*?"), 2, QStringLiteral("25"));
    MakeDetail({{"苹果", "2", 12.5, 25}});

    // A customer name never changes the folder the file goes to.
    EXPECT_EQ(TJxcOrderToExcelRun::ProposedFileName(TJxcOrderToExcel_WorkScene::wsSales, master,
                  QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7))),
        QStringLiteral("销售单_XS-20261203-000042_a_b_c___20261214-090507.xlsx"));
    // Dots are replaced as well, so a name made of ".." cannot step up to the parent folder.
    EXPECT_EQ(
        TJxcOrderToExcelRun::SafeFileNamePart(QStringLiteral("..\\x|y\"<>")), QStringLiteral("___x_y___"));

    // The template is written into the template folder once, and again after
    // the shop deleted it.
    const QString templ = TJxcOrderToExcelRun::TemplateFolder() + QStringLiteral("销售单导出模板.xlsx");
    Export(TJxcOrderToExcel_WorkScene::wsSales);
    ASSERT_TRUE(QFile::exists(templ));
    ASSERT_TRUE(QFile::remove(templ));
    Export(TJxcOrderToExcel_WorkScene::wsSales, QStringLiteral("again.xlsx"));
    EXPECT_TRUE(QFile::exists(templ));

    // A target that cannot be written: said, and nothing exported.
    const QString blocked = dir.filePath(QStringLiteral("blocked.xlsx"));
    // A folder with the target's name stands in the way, so no file can be created there. This
    // makes the copy fail without depending on file rights or on another program holding the file.
    ASSERT_TRUE(QDir().mkpath(blocked));
    QString error;
    QString caption;
    EXPECT_EQ(TJxcOrderToExcelRun::Export(
                  TJxcOrderToExcel_WorkScene::wsSales, &master, &detail, blocked, error, caption),
        TJxcOrderToExcelRun::erCopyFailed);
    // Only the beginning of the message is compared, which leaves room for a detail after it.
    EXPECT_TRUE(error.startsWith(QStringLiteral("创建文件失败，该文件可能已经打开，请先关闭。")))
        << error.toStdString();
    EXPECT_EQ(caption, QStringLiteral("导出失败"));

    // A file that is no workbook.
    QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a zip");
    bad.close();
    TJxcOrderToExcel_ForSales exporter;
    EXPECT_FALSE(exporter.OpenFile(bad.fileName()));
    EXPECT_FALSE(exporter.LastExceptMessage.isEmpty());
    EXPECT_FALSE(exporter.IsValidExcel());
    // After a failed opening there is no sheet to write to, and the call must say so by returning
    // false although both datasets are filled.
    EXPECT_FALSE(exporter.WriteToSheet(&master, &detail));
}

TEST_F(OrderToExcel, FormulasTheShopAddedFollowTheGoodsRows)
{
    // The shop's own template: the money total as a sum over the head row
    // and the goods row, and below it a cell joining that total with a text
    // that only looks like a reference.
    const QString templ = TJxcOrderToExcelRun::TemplateFolder() + QStringLiteral("销售单导出模板.xlsx");
    QString path;
    // This puts the template on disk before any export, so that the test can edit it as a shop
    // would.
    ASSERT_TRUE(TJxcOrderToExcelRun::Check_TemplateFile(TJxcOrderToExcel_WorkScene::wsSales, path));
    QMap<QString, QByteArray> parts = ReadPackage(templ);
    QString sheetXml = QString::fromUtf8(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // The number in the cell is an index into the shared texts and may change with the template,
    // so the pattern accepts any. The replacement drops t="s", because with it the value would be
    // read as a text index and not as a number.
    sheetXml.replace(QRegularExpression(QStringLiteral("<c r=\"N11\" s=\"9\" t=\"s\"><v>\\d+</v></c>")),
        QStringLiteral("<c r=\"N11\" s=\"9\"><f>SUM(N9:N10)</f><v>0</v></c>"));
    // A formula that yields text is marked t="str", and its & must be written as &amp; inside the
    // XML.
    sheetXml.replace(QStringLiteral("<c r=\"O12\" s=\"2\"/>"),
        QStringLiteral("<c r=\"O12\" s=\"2\" t=\"str\"><f>N11&amp;\"N11\"</f><v></v></c>"));
    // replace() changes nothing and reports nothing when its pattern does not match, so both
    // formulas are looked for before the test goes on.
    ASSERT_TRUE(sheetXml.contains(QStringLiteral("SUM(N9:N10)")));
    ASSERT_TRUE(sheetXml.contains(QStringLiteral("N11&amp;")));
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = sheetXml.toUtf8();
    ASSERT_TRUE(QFile::remove(templ));
    ASSERT_TRUE(WritePackage(templ, parts));

    MakeMaster(QStringLiteral("SalesID"), QStringLiteral("甲"), 21.5, QStringLiteral("489.50"));
    MakeDetail(SixLines);
    Export(TJxcOrderToExcel_WorkScene::wsSales);

    // The local name hides the fixture's path of the same name, which is why the path is reached
    // through this.
    const QString out
        = QString::fromUtf8(ReadPackage(this->out).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Five rows were inserted, so N11 became N16. The range ended on the goods row and grows with
    // it, from N9:N10 to N9:N15, taking in all six lines.
    EXPECT_TRUE(out.contains(QStringLiteral("<c r=\"N16\" s=\"9\"><f>SUM(N9:N15)</f>"))) << out.toStdString();
    // Only the reference moves to N16. The quoted "N11" is text and stays; its quotation marks are
    // written back as entities.
    EXPECT_TRUE(out.contains(QStringLiteral("<f>N16&amp;&quot;N11&quot;</f>"))) << out.toStdString();
    // The office program works the formulas out anew on opening.
    EXPECT_TRUE(
        ReadPackage(this->out).value(QStringLiteral("xl/workbook.xml")).contains("fullCalcOnLoad=\"1\""));
}

TEST(OrderToExcelSheet, ReferencesMoveWithRowsAndColumns)
{
    using Op = TJxcXlsxSheetEditor::TOp;
    struct Case {
        const char* formula;
        Op op;
        int index;
        const char* expected;
        // The number of rows or columns inserted or deleted. Only the first case sets it, to 6.
        int count = 1;
    };
    // The rules, by example: inserting at row 10 moves row 10 itself, absolute references
    // included, and a range ending there grows. Deleting shortens a range that spans the row,
    // while a lone reference to the deleted row becomes #REF!. Quoted text, references to another
    // sheet and function names such as LOG10 are left as they are.
    const Case cases[] = {
        {"SUM(N9:N10)+N10", Op::InsertRow, 10, "SUM(N9:N16)+N16", 6},
        {"SUM(N10:N10)", Op::InsertRow, 10, "SUM(N11:N11)"},
        {"SUM(N9:N10)*2", Op::InsertRow, 10, "SUM(N9:N11)*2"},
        {"$N$12+N9", Op::InsertRow, 10, "$N$13+N9"},
        {"N12&\"N12\"", Op::DeleteRow, 10, "N11&\"N12\""},
        {"N10", Op::DeleteRow, 10, "#REF!"},
        {"SUM(N9:N11)", Op::DeleteRow, 10, "SUM(N9:N10)"},
        {"SUM(C5:O5)+D1", Op::DeleteCol, 3, "SUM(C5:N5)+C1"},
        {"'销售单'!B20+其它!B20+LOG10(2)", Op::InsertRow, 10, "'销售单'!B21+其它!B20+LOG10(2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TJxcXlsxSheetEditor::ShiftFormula(
                      QString::fromUtf8(c.formula), c.op, c.index, QStringLiteral("销售单"), false, c.count),
            QString::fromUtf8(c.expected))
            << c.formula;
}

} // namespace
