// Goods from a sheet: which rows become goods, which count as repeats or
// errors, what the report says, and the window that opens and imports it.

#include "DocumentsFixture.h"
#include "address/ExpressAddressImport.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcImportGoods.h"
#include "inventory/stock_reports/screens/FormImportExcel.h"
#include "shell/DmMainMenu.h"
#include "support/CutWritesPreload.h"
#include "support/ModalDriver.h"
#include "support/TestFixtures.h"
#include "support/ZipPackage.h"
#include "ui/ShellRegistry.h"

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace importgoodstest_detail {

// Runs the goods import from sheet rows to database rows and checks what is stored, what is told
// and what stays behind. Sheets are lists of string rows with the titles first, so a row number in
// a message counts the titles as row 1. ImportGoodsDb seeds a known goods and two groups; its
// tests either call TJxcImportGoods::Run directly or act on the import window from a modaldriver
// callback set beforehand. The kill tests work as a pair: one starts this same program as a child
// process on a copy of the database, the other is what that child runs.
const QStringList kTitles {QStringLiteral("货号"), QStringLiteral("条码"), QStringLiteral("商品名称"),
    QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("品牌"), QStringLiteral("尺码"),
    QStringLiteral("颜色"), QStringLiteral("分组"), QStringLiteral("单位"), QStringLiteral("销售价"),
    QStringLiteral("成本价"), QStringLiteral("库存数量"), QStringLiteral("包装数量"),
    QStringLiteral("包装单位"), QStringLiteral("备注")};

// A sheet row by title; titles not given stay empty.
QStringList Row(const QMap<QString, QString>& AValues)
{
    QStringList row;
    // The loop goes over the titles, not over the given values, so a row has one cell per title
    // and a key that is no title is dropped silently. With just 分组 given, the result is sixteen
    // cells with the ninth filled.
    for (const QString& t : kTitles)
        row << AValues.value(t);
    return row;
}

// The seeded goods is what the repeat tests run into: number A001, bar code 690001, name 毛巾 with
// spec 大号. Changing any of these changes the expected repeats.
class ImportGoodsDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // A fatal failure in the base SetUp merely returns from that function, so it has to be
        // asked for here before seeding goes on.
        if (HasFatalFailure())
            return;
        AddGroup(5, QStringLiteral("日用"), gkJxcGoods);
        AddGroup(6, QStringLiteral("饮料"), gkJxcCustomer); // a customer group of the same name
        // The group list is held in memory, so it is read after the groups are inserted; otherwise
        // 日用 would not be known as group 5.
        ASSERT_TRUE(groups.LoadRecords_All());
        AddGoods(1, QStringLiteral("毛巾"), 3, 9.9, QStringLiteral("690001"));
        // Number and spec are set by SQL before the goods list is loaded, so that the list can
        // match on them too.
        ASSERT_TRUE(
            Exec(QStringLiteral("update t_Jxc_Goods set GoodsNo='A001', GoodsSpec1='大号' where GoodsID=1")));
        ASSERT_TRUE(goods.LoadFromDB_All());
    }
    // Counts the table, not the list in memory, and includes the seeded goods: four stored rows
    // give 5.
    int GoodsCount() { return Scalar(QStringLiteral("select count(*) from t_Jxc_Goods")); }
};

// The sheet the kill test imports: two new groups, three goods.
QList<QStringList> KillSheet()
{
    using M = QMap<QString, QString>;
    // Two goods share 饮料 and one is alone in 零食, so a group kept without its goods or a lost row
    // shows in the counts. The common K prefix sets these goods apart from the seeded A001.
    return {kTitles, Row(M {{"货号", "K001"}, {"商品名称", "矿泉水"}, {"分组", "饮料"}}),
        Row(M {{"货号", "K002"}, {"商品名称", "薯片"}, {"分组", "零食"}}),
        Row(M {{"货号", "K003"}, {"商品名称", "可乐"}, {"分组", "饮料"}})};
}

// Counts on a database file nobody else has open.
struct TKillOutcome {
    int Groups = 0; // the sheet's new groups
    int EmptyGroups = 0; // of them, those without goods
    int Goods = 0; // the sheet's goods
};

TKillOutcome ReadOutcome(const QString& APath)
{
    fb::ConnectParams params;
    params.Database = APath;
    // A connection of its own reads what really reached the database; the child must have ended
    // before this is called.
    fb::Connection connection;
    connection.attach(params);
    fb::Transaction tr(connection);
    tr.start();
    const auto count = [&](const QString& ASql) {
        fb::Statement s(tr, ASql);
        s.open();
        // -1 matches none of the accepted outcomes, so a count that brought no row cannot pass for
        // zero.
        return s.fetch() ? s.value(0).toInt() : -1;
    };
    TKillOutcome out;
    // The kind has to be in the condition: the seeded customer group 饮料 is in every copy and would
    // make the count 1 before anything is imported.
    out.Groups = count(
        QStringLiteral("select count(*) from t_Group where GroupKind = 0 and GroupName in ('饮料', '零食')"));
    // A group is empty when no goods row points at it. If both groups were kept but K002 was lost,
    // this would give 1 for 零食.
    out.EmptyGroups = count(
        QStringLiteral("select count(*) from t_Group g where g.GroupKind = 0 and g.GroupName in ('饮料', "
                       "'零食') and not exists (select 1 from t_Jxc_Goods x where x.GroupID = g.GroupID)"));
    out.Goods = count(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsNo starting with 'K'"));
    // The transaction ends before the detach, since Firebird refuses to detach while one is open.
    tr.commit();
    connection.detach();
    return out;
}

// Imports the kill sheet into APath in a child that dies before its
// (AWrites+1)-th write of the database file.
std::unique_ptr<QProcess> StartKillChild(const QString& APath, int AWrites, const QString& ALocks)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This variable is what turns the child test from skipped to run; in a normal run it is not
    // set.
    env.insert(QStringLiteral("PP_IMPORT_CHILD_DB"), APath);
    env.insert(QStringLiteral("PP_IMPORT_CHILD_WRITES"), QString::number(AWrites));
    // Loads the library that counts and cuts writes into the child alone; the parent's own writes
    // are not touched.
    env.insert(QStringLiteral("LD_PRELOAD"), CutWritesPreload());
    // Locks a killed child held stay in its own folder.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), ALocks);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(env);
    // With both streams merged, one readAll gives the parent the notice of a cut as well as the
    // DONE line, whichever stream they were written to.
    child->setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same executable, filtered down to the child test. start does not wait, so the
    // caller can run several side by side and must wait for them itself.
    child->start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ImportGoodsKillChild.*"), QStringLiteral("--gtest_brief=1")});
    return child;
}

} // namespace importgoodstest_detail

using importgoodstest_detail::ImportGoodsDb;
using importgoodstest_detail::kTitles;
using importgoodstest_detail::Row;

TEST(ImportGoodsColumns, AMissingColumnIsNamedAndNothingIsRead)
{
    QStringList titles = kTitles;
    titles.removeAll(QStringLiteral("包装单位"));
    titles.removeAll(QStringLiteral("备注"));
    // A title the import does not know is no reason to complain; it must not turn up in the
    // missing list.
    titles << QStringLiteral("其它");
    EXPECT_EQ(TJxcImportGoods::MissingColumns(titles),
        (QStringList {QStringLiteral("包装单位"), QStringLiteral("备注")}));
    // Line breaks are still the text #13#10 at this stage. The window tests below expect real \r\n
    // in the box.
    EXPECT_EQ(TJxcImportGoods::MissingColumnsMessage(TJxcImportGoods::MissingColumns(titles)),
        QStringLiteral("表格不完整，缺少以下列：#13#10包装单位，备注#13#10#13#10请认真比对导入模板"));
    // A title that comes twice, once with spaces round it, does not count as missing.
    EXPECT_TRUE(TJxcImportGoods::MissingColumns(QStringList(kTitles) << QStringLiteral(" 备注 ")).isEmpty());
    // Bar, comma, full-width comma and semicolon all separate; names are trimmed and the empty
    // parts after the last bar are dropped.
    EXPECT_EQ(TJxcImportGoods::SplitColumnNames(QStringLiteral("货号 | 条码,商品名称，规格;型号 ||")),
        (QStringList {QStringLiteral("货号"), QStringLiteral("条码"), QStringLiteral("商品名称"),
            QStringLiteral("规格"), QStringLiteral("型号")}));

    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    };
    // An empty cell is a valid zero, so optional columns may stay blank. 1.5e-05 is 0.000015 and
    // comes back as 0.00002, rounded at the fifth decimal. Text with a unit or a thousands comma
    // is refused whole instead of being read up to the first odd character.
    for (const Case& c : {Case {"", true, 0}, Case {" 2.35 ", true, 2.35}, Case {"-1", true, -1},
             Case {"1.5e-05", true, 0.00002}, Case {"12元", false, 0}, Case {"abc", false, 0},
             Case {"1,200", false, 0}}) {
        // No case expects -9, so a call that leaves the result unset is caught; a refused text
        // must set it to 0.
        double v = -9;
        EXPECT_EQ(TJxcImportGoods::ReadNumber(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    }
}

TEST_F(ImportGoodsDb, NewGoodsAreStoredRepeatsAreToldEachAndErrorsListedInTheReport)
{
    using M = QMap<QString, QString>;
    // The numbers in the comments below are sheet rows, which is the index in this list plus one.
    // The expected messages rely on them, so a row put in the middle shifts all that follow.
    const QList<QStringList> sheet {kTitles,
        // 2: new, in a new goods group (the customer group of that name is not it)
        Row(M {{"货号", " B001 "}, {"商品名称", "矿泉水"}, {"规格", "550ml"}, {"分组", "饮料"},
            {"单位", "瓶"}, {"销售价", "2.35"}, {"成本价", "1.1"}, {"库存数量", "24"}, {"包装数量", "12"},
            {"包装单位", "箱"}, {"备注", "夏季"}}),
        // 3: the same new group again, and a known goods group
        Row(M {{"商品名称", "可乐"}, {"分组", "饮料"}}), Row(M {{"商品名称", "牙刷"}, {"分组", "日用"}}),
        // 5: known goods number, 6: known bar code, 7: known name and spec (case aside)
        Row(M {{"货号", "A001"}, {"商品名称", "浴巾"}}), Row(M {{"条码", "690001"}, {"商品名称", "浴巾"}}),
        Row(M {{"商品名称", "毛巾"}, {"规格", "大号"}}),
        // 8: the number of row 2 again within the sheet
        Row(M {{"货号", "B001"}, {"商品名称", "苏打水"}}),
        // 9: no name, 10: a price that is no number; 11 is empty
        Row(M {{"货号", "C001"}}), Row(M {{"商品名称", "橙汁"}, {"销售价", "12元"}}), QStringList(),
        // 12: stored
        Row(M {{"商品名称", "毛巾"}, {"规格", "小号"}})};

    TJxcImportGoodsResult result;
    QList<int> progress;
    QStringList repeats;
    QString error;
    // The last callback is called for repeats while the rows are still being checked. Row 2 has
    // been accepted by the time row 8 repeats it, yet the table still holds just the seeded goods.
    ASSERT_TRUE(TJxcImportGoods::Run(
        sheet, result, [&](int ARow, int) { progress << ARow; }, &error,
        [&](int ARowNo, const QString& AText, const QString& ACaption) {
            repeats << QStringLiteral("%1|%2|%3").arg(ARowNo).arg(AText, ACaption);
            EXPECT_EQ(GoodsCount(), 1) << "told before anything is written";
        }))
        << error.toStdString();
    // Rows 2 to 12 make eleven calls: the empty row 11 is counted as progress, the titles are not.
    EXPECT_EQ(progress.size(), 11);
    // Row 8 matches row 2 although that number was written with spaces round it, so numbers are
    // compared trimmed. Row 12 is missing here because 毛巾 with another spec is a different goods.
    // A repeat by name has no caption.
    EXPECT_EQ(repeats,
        QStringList(
            {QStringLiteral("5|货号重复：A001|货号重复"), QStringLiteral("6|条码重复：690001|条码重复"),
                QStringLiteral("7|商品名称重复：毛巾，大号|"), QStringLiteral("8|货号重复：B001|货号重复")}));
    // Rows 2, 3, 4 and 12 are stored, 5 to 8 are repeats, 9 and 10 are errors. The empty row 11 is
    // in none of the three counts, and repeats are counted but not listed.
    EXPECT_EQ(TJxcImportGoods::ReportText(result),
        QStringLiteral("导入结束！成功4条，重复4条，错误2条#13#10"
                       "#13#10第9行：商品名称为空"
                       "#13#10第10行：数字无法识别：销售价“12元”"));
    EXPECT_EQ(GoodsCount(), 5);

    // Values as written, the balance without a ledger row, the new group made once.
    const TJxcGoods* water = goods.Find_ByGoodsNo(QStringLiteral("B001"));
    ASSERT_NE(water, nullptr) << "the cache is reloaded";
    EXPECT_EQ(water->GoodsName, QStringLiteral("矿泉水"));
    // Prices are compared as whole numbers scaled by 100000, so 2.35 is 235000 and no floating
    // point difference can get in the way.
    EXPECT_EQ(TJxcDecimal::ToScaled(water->SalesPrice), 235000);
    EXPECT_EQ(TJxcDecimal::ToScaled(water->CostPrice), 110000);
    EXPECT_EQ(water->StockQty, 24);
    EXPECT_EQ(water->PackageIncluded, 12);
    EXPECT_EQ(water->PackageUnit, QStringLiteral("箱"));
    EXPECT_EQ(water->Remark, QStringLiteral("夏季"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 0);
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Group where GroupName='饮料' and GroupKind=0")), 1);
    const int drinks
        = Scalar(QStringLiteral("select GroupID from t_Group where GroupName='饮料' and GroupKind=0"));
    // 矿泉水 and 可乐 both named the new group, so both must carry the one key made for it.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GroupID=%1").arg(drinks)), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsName='牙刷'")), 5);

    // The same sheet again: nothing new.
    ASSERT_TRUE(TJxcImportGoods::Run(sheet, result));
    // The four goods stored before are now repeats as well, 4 + 4 = 8. The same result object is
    // passed again, so this also shows that Run starts its counts afresh.
    EXPECT_EQ(TJxcImportGoods::FinishedText(result), QStringLiteral("导入结束！成功0条，重复8条，错误2条"));
    EXPECT_EQ(GoodsCount(), 5);
}

TEST_F(ImportGoodsDb, ARowTheDatabaseRefusesIsAnErrorAndTheOthersAreKept)
{
    using M = QMap<QString, QString>;
    // The refused row's new group is not kept without it; the kept row's is.
    const QList<QStringList> sheet {kTitles, Row(M {{"商品名称", "牙膏"}, {"分组", "洗漱"}}),
        Row(M {{"商品名称", "牙刷"}, {"单位", QString(300, QLatin1Char('x'))}, {"分组", "文具"}}),
        Row(M {{"商品名称", "香皂"}})};
    TJxcImportGoodsResult result;
    QString error;
    // Run returns true although a row was refused: a bad row is a line in the result, not a
    // failure of the import. The 300 character unit is what the database refuses.
    ASSERT_TRUE(TJxcImportGoods::Run(sheet, result, {}, &error)) << error.toStdString();
    EXPECT_EQ(TJxcImportGoods::FinishedText(result), QStringLiteral("导入结束！成功2条，重复0条，错误1条"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Group where GroupName='文具'")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Group where GroupName='洗漱'")), 1);
    // Asks the list in memory as well as the table; 0 means not found. A group rolled back with
    // its row must not linger there.
    EXPECT_EQ(groups.GetGroupID_ByGroupName(QStringLiteral("文具"), gkJxcGoods), 0);
    ASSERT_EQ(result.Lines.size(), 1);
    // Compared by its beginning, as the rest is the database's own error text. The refused goods
    // is the second below the titles, hence row 3.
    EXPECT_TRUE(result.Lines[0].startsWith(QStringLiteral("第3行：保存失败：")))
        << result.Lines[0].toStdString();
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsName in ('牙膏', '香皂')")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsName='牙刷'")), 0);
    EXPECT_TRUE(ui.Messages.isEmpty()) << "one report, no box per row";
}

// The key is read once and counted up, above every table that still holds a
// goods key (here the line of a goods deleted since); a refused row takes
// none.
TEST_F(ImportGoodsDb, ImportedGoodsCountUpFromAboveEveryKeyStillHeld)
{
    // Goods 57 is not in the goods table, whose highest key is 1. Counting from that table alone
    // would give 2 and tie the new goods to this old sales line.
    ASSERT_TRUE(Exec(
        QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID) values (1, 1, 57)")));
    using M = QMap<QString, QString>;
    const QList<QStringList> sheet {kTitles, Row(M {{"商品名称", "牙膏"}}),
        Row(M {{"商品名称", "牙刷"}, {"单位", QString(300, QLatin1Char('x'))}}),
        Row(M {{"商品名称", "香皂"}}), Row(M {{"商品名称", "梳子"}})};
    TJxcImportGoodsResult result;
    QString error;
    ASSERT_TRUE(TJxcImportGoods::Run(sheet, result, {}, &error)) << error.toStdString();
    EXPECT_EQ(TJxcImportGoods::FinishedText(result), QStringLiteral("导入结束！成功3条，重复0条，错误1条"));
    // 57 is the highest key held, so the first goods gets 58. The refused 牙刷 leaves no gap: the
    // next two get 59 and 60.
    EXPECT_EQ(Scalar(QStringLiteral("select GoodsID from t_Jxc_Goods where GoodsName='牙膏'")), 58);
    EXPECT_EQ(Scalar(QStringLiteral("select GoodsID from t_Jxc_Goods where GoodsName='香皂'")), 59);
    EXPECT_EQ(Scalar(QStringLiteral("select GoodsID from t_Jxc_Goods where GoodsName='梳子'")), 60);
    const TJxcGoods* comb = goods.Find_ByGoodsID(60);
    ASSERT_NE(comb, nullptr);
    EXPECT_EQ(comb->GoodsName, QStringLiteral("梳子"));
}

TEST_F(ImportGoodsDb, TheWindowReadsTheTemplateImportsItAndCloses)
{
    TJxcImportGoodsSetup::Register();
    EXPECT_TRUE(TShellRegistry::IsItemFunctionRegistered(QStringLiteral("menuImportGoods")));
    // The hook is called further down, so the test stops here if registering did not set it.
    ASSERT_TRUE(JxcGoodsGridHooks().ImportGoods);

    QTemporaryDir dir;
    const QString path = dir.filePath(TJxcImportGoods::TemplateFileName());
    QString caption;
    int shownRows = -1;
    QString headerOfName;
    // Has to be set before the window is opened: the call that opens it is modal and returns when
    // the window closes, so the steps run from this callback meanwhile.
    modaldriver::WhenShown<TFormImportExcel>([&](TFormImportExcel* f) {
        caption = f->windowTitle();
        f->ImportNow(); // nothing open yet
        // Answers the box that follows the download with No, which is why nothing may have been
        // opened through the shell below.
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        EXPECT_TRUE(f->DownloadTemplateTo(path));
        ASSERT_TRUE(f->OpenExcelFile(path));
        // The titles become the header, so the template shows one row, its sample goods. Column 2,
        // counted from 0, is the third title.
        shownRows = f->grdExcel->model()->rowCount();
        headerOfName = f->grdExcel->model()->headerData(2, Qt::Horizontal).toString();
        // No reject is needed here, as a successful import closes the window itself.
        f->btnImport->click();
    });
    EXPECT_TRUE(JxcGoodsGridHooks().ImportGoods(nullptr));
    EXPECT_EQ(caption, QStringLiteral("导入商品资料"));
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(headerOfName, QStringLiteral("商品名称"));
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("请先打开要导入的Excel表格！"));
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("模板下载成功！")));
    EXPECT_TRUE(ui.ShellOpened.isEmpty());
    EXPECT_EQ(ui.Messages[2].Text, QStringLiteral("导入结束！成功1条，重复0条，错误0条"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsName='矿泉水' and "
                                    "GoodsNo='A0001' and BarCode='6901234567892' and PackageIncluded=24")),
        1);

    // A sheet without the template's columns is refused by name; the window stays open.
    ui.Messages.clear();
    const QString partial = dir.filePath(QStringLiteral("partial.csv"));
    {
        QFile f(partial);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two of the sixteen titles are given, so the message must start with the first ones left
        // out, 条码 and 规格.
        f.write(QStringLiteral("货号,商品名称\r\nX1,杯子\r\n").toUtf8());
    }
    // An .xls workbook goes the same way.
    const QString xls = TestFixturePath(QStringLiteral("/addresses.xls"));
    modaldriver::WhenShown<TFormImportExcel>([&](TFormImportExcel* f) {
        ASSERT_TRUE(f->OpenExcelFile(partial));
        f->ImportNow();
        ASSERT_TRUE(f->OpenExcelFile(xls));
        // The workbook opens and shows its rows although its columns do not fit; the columns are
        // checked at import, not at opening.
        EXPECT_GT(f->grdExcel->model()->rowCount(), 0);
        f->ImportNow();
        // A refused import leaves the window open, and without this the modal call below would not
        // return.
        f->reject();
    });
    EXPECT_FALSE(TFormImportExcel_UI::Show_ForJxcGoods(nullptr));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("表格不完整，缺少以下列：\r\n条码，规格")));
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("表格不完整，缺少以下列：\r\n货号，条码")))
        << ui.Messages[1].Text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsName='杯子'")), 0);
}

// The user opens a sheet with repeated rows and imports it: each repeated
// row is a box of its own, in sheet order as the import meets it, then the
// final count with the rows in error.
TEST_F(ImportGoodsDb, TheWindowTellsEachRepeatedRowInABoxOfItsOwn)
{
    using M = QMap<QString, QString>;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.csv"));
    {
        // Cells are joined by plain commas without quoting, so the values below must not contain
        // one.
        QStringList lines {kTitles.join(u',')};
        for (const M& m :
            {M {{"货号", "A001"}, {"商品名称", "浴巾"}}, M {{"条码", "690001"}, {"商品名称", "浴巾"}},
                M {{"商品名称", "毛巾"}, {"规格", "大号"}}, M {{"货号", "N1"}, {"商品名称", "牙膏"}},
                M {{"货号", "N1"}, {"商品名称", "牙刷"}}, M {{"商品名称", "橙汁"}, {"销售价", "12元"}}})
            lines << Row(m).join(u',');
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    modaldriver::WhenShown<TFormImportExcel>([&](TFormImportExcel* f) {
        ASSERT_TRUE(f->OpenExcelFile(path));
        f->btnImport->click();
    });
    EXPECT_TRUE(TFormImportExcel_UI::Show_ForJxcGoods(nullptr));
    struct Box {
        QString Text;
        QString Caption;
        int Icon;
    };
    // Lines follow the sheet: rows 2 to 4 hit the seeded goods by number, bar code, and name with
    // spec; row 6 repeats N1 of row 5; row 7 is the error.
    const QList<Box> expected {
        {QStringLiteral("货号重复：A001"), QStringLiteral("货号重复"), MsgFlags::IconWarning},
        {QStringLiteral("条码重复：690001"), QStringLiteral("条码重复"), MsgFlags::IconWarning},
        {QStringLiteral("商品名称重复：毛巾，大号"), QString(), MsgFlags::IconWarning},
        {QStringLiteral("货号重复：N1"), QStringLiteral("货号重复"), MsgFlags::IconWarning},
        {QStringLiteral("导入结束！成功1条，重复4条，错误1条\r\n\r\n第7行：数字无法识别：销售价“12元”"),
            QString(), MsgFlags::IconInformation}};
    // Stops on a wrong number of boxes, since the loop below indexes both lists.
    ASSERT_EQ(ui.Messages.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ui.Messages[i].Text, expected[i].Text) << i;
        EXPECT_EQ(ui.Messages[i].Caption, expected[i].Caption) << i;
        EXPECT_EQ(ui.Messages[i].Flags, expected[i].Icon) << i;
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsNo='N1'")), 1);
    EXPECT_EQ(GoodsCount(), 2);
}

// A workbook whose texts declare a document type (entities that expand to
// gigabytes) is refused with the reason when the user opens it; nothing is
// shown to import.
TEST_F(ImportGoodsDb, AHostileWorkbookIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    {
        // The smallest set of parts that leads to a cell: workbook, relations, sheet, and the
        // shared text both cells point to. Expanded, the text would be 10 x 10 x 8 = 800
        // characters, so the refusal has to come from the document type itself and not from a size
        // limit.
        const QList<QPair<QString, QByteArray>> parts = {
            {QStringLiteral("xl/workbook.xml"),
                "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
                "<Relationships><Relationship Id=\"rId1\" "
                "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/sharedStrings.xml"),
                "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">"
                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                "<sst><si><t>&c;</t></si></sst>"},
            {QStringLiteral("xl/worksheets/sheet1.xml"),
                "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>"},
        };
        ASSERT_TRUE(WriteZipPackage(path, parts));
    }
    int shownRows = -1;
    modaldriver::WhenShown<TFormImportExcel>([&](TFormImportExcel* f) {
        // The path is queued before the click because the button asks for one, and the queued
        // answer takes the place of the file dialog.
        ui.PathAnswers.enqueue(path);
        f->btnOpenExcel->click();
        shownRows = f->grdExcel->model()->rowCount();
        // Importing after the refusal must answer as if no table had been opened, so nothing half
        // read was kept.
        f->btnImport->click();
        f->reject();
    });
    EXPECT_FALSE(TFormImportExcel_UI::Show_ForJxcGoods(nullptr));
    EXPECT_EQ(shownRows, 0);
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("表格文件中的单元格文字带有文档类型定义（DTD），这不是Excel等软件保存的正常表格，"
                       "可能是被人恶意改造过的文件，为安全起见不予读取。"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("请先打开要导入的Excel表格！"));
    EXPECT_EQ(GoodsCount(), 1);
}

// A goods tree open meanwhile shows a group the import made at once.
TEST_F(ImportGoodsDb, AGroupTheImportMakesShowsInAnOpenGoodsTree)
{
    QWidget host;
    QMenu* menu = nullptr;
    QAction *all = nullptr, *group1 = nullptr, *group2 = nullptr;
    TFrameGroupTreeMenu::BuildGoodsMenu(&host, menu, all, group1, group2);
    TFrameGroupTreeMenu tree;
    tree.Init(gkJxcGoods, menu, all, group1, group2);
    tree.BuildTree();
    // Reads the tree items afresh at each call, so the same lambda serves before and after the
    // import.
    auto names = [&tree] {
        QStringList out;
        for (int i = 0; i < tree.GroupAllNode()->childCount(); ++i)
            out << tree.GroupAllNode()->child(i)->text(0);
        return out;
    };
    // The seeded customer group 饮料 must not be here; otherwise the check after the import would
    // prove nothing.
    EXPECT_EQ(names(), QStringList({QStringLiteral("日用")}));
    using M = QMap<QString, QString>;
    TJxcImportGoodsResult result;
    ASSERT_TRUE(TJxcImportGoods::Run({kTitles, Row(M {{"商品名称", "矿泉水"}, {"分组", "饮料"}})}, result));
    // BuildTree is not called again in between, so the new group can be here only if the tree was
    // told of the change.
    EXPECT_EQ(names(), QStringList({QStringLiteral("日用"), QStringLiteral("饮料")}));
}

// Another workstation makes the goods group while this one reads the sheet:
// the import files its goods there instead of making the group twice.
TEST_F(ImportGoodsDb, AGroupAnotherWorkstationMadeMeanwhileIsUsed)
{
    using M = QMap<QString, QString>;
    fb::ConnectParams params;
    params.Database = tempDb.path();
    fb::Connection other;
    other.attach(params);
    bool made = false;
    TJxcImportGoodsResult result;
    QString error;
    ASSERT_TRUE(TJxcImportGoods::Run(
        {kTitles, Row(M {{"商品名称", "矿泉水"}, {"分组", "饮料"}}), Row(M {{"商品名称", "可乐"}})}, result,
        [&](int, int) {
            // The progress callback comes once per row, but the group may be inserted once; a
            // second insert would make it twice or clash on key 40.
            if (made)
                return;
            made = true;
            fb::Transaction tr(other);
            tr.start();
            fb::Statement(tr,
                QStringLiteral("insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) "
                               "values (40, '饮料', 0, 0)"))
                .execute();
            // Committed while the rows are still being read, after the group list was loaded
            // without it. The import therefore has to look in the database again before making the
            // group.
            tr.commit();
        },
        &error))
        << error.toStdString();
    other.detach();
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Group where GroupName='饮料' and GroupKind=0")), 1);
    // Key 40 is the one the other connection used, so it shows whose group the goods went into.
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsName='矿泉水'")), 40);
    EXPECT_EQ(groups.GetGroupID_ByGroupName(QStringLiteral("饮料"), gkJxcGoods), 40) << "the list knows it";
}

// Started by the kill test: imports the kill sheet into the database named
// in the environment, killed by the preloaded library at the write asked for.
TEST(ImportGoodsKillChild, ImportsUntilKilled)
{
    const QString path = qEnvironmentVariable("PP_IMPORT_CHILD_DB");
    // Also keeps a plain run of all tests from importing into anything: without the path there is
    // nothing to do.
    if (path.isEmpty())
        GTEST_SKIP() << "started by ImportGoodsDb.AKilledImportLeavesNoGroupWithoutItsGoods";
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(path);
    ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    SetAnyDB(&db);
    TApp app;
    // The global slots point at objects on this stack frame, so they are set up here in the order
    // the import needs them and hold good until the test ends.
    AppSlot() = &app;
    TGroupList groups;
    GroupListSlot() = &groups;
    ASSERT_TRUE(groups.LoadRecords_All());
    TJxcGoodsList goods;
    JxcGoodsListSlot() = &goods;
    using Arm = void (*)(long);
    // Looked up by name at run time, as the library is preloaded and not linked; the result is
    // null when it is absent.
    const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "pp_cut_writes_arm"));
    ASSERT_TRUE(arm) << "libpp_cut_writes.so not preloaded";
    // Armed last, so writes made while connecting and loading the groups do not use up the
    // allowance and the cuts fall within the import.
    arm(qEnvironmentVariableIntValue("PP_IMPORT_CHILD_WRITES"));
    TJxcImportGoodsResult result;
    QString error;
    const bool ok = TJxcImportGoods::Run(importgoodstest_detail::KillSheet(), result, {}, &error);
    // Ends the counting, so that writes made while closing down are not cut.
    arm(-1);
    // The parent looks for DONE 1: it tells an import that came through from a child that ended in
    // some other way. The flush gets it out before anything is torn down.
    std::printf("DONE %d %s\n", int(ok), qPrintable(error));
    std::fflush(stdout);
}

// A kill at any write of the import (the engine's own writes, inside the
// commit too) leaves either nothing of the sheet or all of it: never a new
// group without its goods. Each cut runs in a child on its own copy.
TEST_F(ImportGoodsDb, AKilledImportLeavesNoGroupWithoutItsGoods)
{
    using namespace importgoodstest_detail;
    // The file is copied below, so the fixture's connection has to be closed first for the copies
    // to be whole.
    db.CloseConnection();
    QTemporaryDir dir;
    // Between one and four children at a time, whatever the machine reports.
    const int width = std::max(1, std::min(4, QThread::idealThreadCount()));
    bool finished = false;
    int kills = 0;
    // Goes through the cut points in batches; with a width of 4 these are 0 to 3, then 4 to 7. It
    // ends after the batch in which a child outlives its allowance, as later cuts would fall
    // beyond the import. The limit of 2000 keeps it from running on if that does not happen.
    for (int first = 0; !finished && first < 2000; first += width) {
        // Declared before the children, so the lock folders are removed after the process objects
        // are gone.
        std::vector<std::unique_ptr<QTemporaryDir>> locks;
        std::vector<std::unique_ptr<QProcess>> children;
        QStringList paths;
        for (int i = 0; i < width; ++i) {
            paths << dir.filePath(QStringLiteral("cut%1.fdb").arg(first + i));
            ASSERT_TRUE(QFile::copy(tempDb.path(), paths.back()));
            locks.push_back(std::make_unique<QTemporaryDir>());
            children.push_back(StartKillChild(paths.back(), first + i, locks.back()->path()));
        }
        for (int i = 0; i < width; ++i) {
            QProcess& child = *children[size_t(i)];
            ASSERT_TRUE(child.waitForFinished(300000)) << "cut " << first + i;
            const QString out = QString::fromUtf8(child.readAll());
            // The preloaded library's notice in the output is what counts as a kill; an exit for
            // any other reason falls through to the DONE check.
            const bool killed = out.contains(QStringLiteral("CUT WRITE"));
            const TKillOutcome o = ReadOutcome(paths[i]);
            const std::string where
                = QStringLiteral("cut at write %1: %2").arg(first + i).arg(out).toStdString();
            EXPECT_EQ(o.EmptyGroups, 0) << where;
            // Nothing or everything: 2 groups with 3 goods is the full sheet. One group with its
            // two goods has no empty group, yet it fails here as a partial import.
            EXPECT_TRUE((o.Groups == 0 && o.Goods == 0) || (o.Groups == 2 && o.Goods == 3)) << where;
            if (killed) {
                ++kills;
                continue;
            }
            ASSERT_TRUE(out.contains(QStringLiteral("DONE 1"))) << where;
            EXPECT_EQ(o.Groups, 2) << where;
            // The rest of the batch is still checked after this, so several children may come
            // through.
            finished = true;
        }
        for (const QString& p : paths)
            QFile::remove(p);
        // Stops after the first batch with a failure instead of repeating it for the cuts that
        // follow.
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(finished);
    // Without at least one kill the checks above would have passed on complete imports alone.
    EXPECT_GT(kills, 0);
    RecordProperty("kills", kills);
}
