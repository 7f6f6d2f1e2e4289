// The goods grid as the user sees it (columns, order, search, delete, price
// revision, moving rows into groups by menu and by dropping them on the
// group tree), the drop-down goods picker and the price picker.

#include "InventoryFixture.h"
#include "support/ModalDriver.h"

#include "app/AppSingletons.h"
#include "app/Sys.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/InventoryModelSetup.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsPickers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

namespace goodsgridtest_detail {

// The texts of the grid's shown titles, in screen order.
QStringList Titles(TDBGridEh* AGrid)
{
    // The loop goes by visual position and maps each one to its logical section, so moved columns
    // come out where the user sees them. Hidden sections are skipped.
    QStringList out;
    QHeaderView* h = AGrid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int s = h->logicalIndex(v);
        if (!AGrid->isColumnHidden(s))
            out << AGrid->model()->headerData(s, Qt::Horizontal).toString();
    }
    return out;
}

// Looks a column up by its field name, hidden or not, and returns its logical section. A field
// without a column gives -1, which Shown and ShownAt pass on to index() without a check, so a
// misspelt field name fails in the text comparison and not here.
int Section(TDBGridEh* AGrid, const QString& AFieldName)
{
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s); c && c->FieldName() == AFieldName)
            return s;
    return -1;
}

// One column as the rows show it.
QStringList Shown(TDBGridEh* AGrid, const QString& AFieldName)
{
    // The result has one entry per model row, top to bottom, so comparing it with a list checks
    // row count, order and text at once.
    QStringList out;
    const int s = Section(AGrid, AFieldName);
    for (int r = 0; r < AGrid->model()->rowCount(); ++r)
        out << AGrid->model()->index(r, s).data().toString();
    return out;
}

// ARow counts from 0, while the data set's RecNo counts from 1; callers that locate a record first
// pass RecNo() - 1.
QString ShownAt(TDBGridEh* AGrid, const QString& AFieldName, int ARow)
{
    return AGrid->model()->index(ARow, Section(AGrid, AFieldName)).data().toString();
}

// Sends the key straight to the widget and returns when it has been handled, so the tests need
// neither keyboard focus nor an event loop turn. Only the press is sent, no release.
void PressKey(QWidget* AWidget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

} // namespace goodsgridtest_detail

using namespace goodsgridtest_detail;

// Runs each test with its own goods and partner caches. The program reaches these lists through
// global slots, so the fixture puts pointers to its members there and puts the former pointers
// back afterwards. Rows are written with AddGoods and AddFriend first, then LoadCaches reads them;
// rows added later are in the database but not in the caches unless the tested code puts them
// there.
class GoodsGridDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        // std::exchange stores the new pointer and hands back the old one, which TearDown needs to
        // restore the slot.
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
    }
    // Undoes global state in the reverse order of SetUp, with the base fixture last. Hooks and
    // slots outlive a test, so anything left here would act on the next one.
    void TearDown() override
    {
        // What the program's set-up installed (one test runs it).
        TAppSingletons::ResetCreators();
        TAppSingletons::RegisterCacheLoader(TGlobalSingleton::GroupList, {});
        TBaseFrameDataGrid::SetColumnsHook({});
        // Tests assign lambdas that capture their local variables by reference; those locals are
        // gone by now, so the hooks must be emptied before another grid can call them.
        JxcGoodsGridHooks() = TJxcGoodsGridHooks();
        // The slots must let go of the member lists before the fixture is destroyed, or they would
        // point at dead objects.
        JxcGoodsListSlot() = previousGoods;
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    // Inserts and commits one goods row and returns its GoodsID. A failed insert is reported with
    // the database's message but does not stop the test, because EXPECT does not return.
    int AddGoods(int AGroupID, const QString& AName, const QString& ASpec1 = QString(), double ACost = 0,
        const QString& ARemark = QString())
    {
        TJxcGoods g;
        g.GroupID = AGroupID;
        g.GoodsName = AName;
        g.GoodsSpec1 = ASpec1;
        g.CostPrice = ACost;
        // The sales price is derived as twice the cost: a cost of 12 gives 24. Tests that need
        // another sales price set it by SQL.
        g.SalesPrice = ACost * 2;
        g.Remark = ARemark;
        EXPECT_TRUE(g.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        return g.GoodsID;
    }
    int AddFriend(int AKind, const QString& AName)
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        EXPECT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        return f.FriendID;
    }
    // Call this after the test rows are written. A failed ASSERT leaves only this helper; the test
    // itself goes on with whatever was loaded.
    void LoadCaches()
    {
        ASSERT_TRUE(groups.LoadRecords_All());
        ASSERT_TRUE(goods.LoadFromDB_All());
        ASSERT_TRUE(friends.LoadFromDB_All());
    }

    // The lists the global slots point at while a test runs.
    TJxcFriendList friends;
    TJxcGoodsList goods;
    // What the slots held before SetUp, null until then.
    TJxcFriendList* previousFriends = nullptr;
    TJxcGoodsList* previousGoods = nullptr;
};

// Checks both sort orders on either side of the 500-row limit, along with the calculated columns,
// the footer and the row that is current after loading.
TEST_F(GoodsGridDb, ColumnsAndTheGroupTreeOrderUpTo500RowsThenGroupKeyOrder)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(5, "电子", gkJxcGoods);
    AddGroup(7, "工具", gkJxcGoods);
    // Only groups 7 and 3 are named, so group 5 has to follow them. Group 99, used below, is never
    // created: its goods come last and show an empty group name.
    sys.States()->Group->GroupOrders = "7,3";
    AddGoods(3, "螺母", "M3", 0.5);
    AddGoods(7, "扳手", "", 12);
    AddGoods(5, "电阻", "1K", 0.1);
    AddGoods(3, "螺丝", "M3", 0.2);
    AddGoods(99, "杂项");
    // Gives 螺丝 the only stock and packaging in the list: 10 pieces at a cost of 0.2 make a stock
    // money of 2.00, which is also the whole footer.
    ASSERT_TRUE(
        Exec("update t_Jxc_Goods set StockQty=10, GoodsUnit='个', PackageIncluded=12, PackageUnit='箱' "
             "where GoodsName='螺丝'"));
    LoadCaches();

    TJxcFrameGoodsGrid frame;
    frame.resize(1200, 500);
    ASSERT_TRUE(frame.LoadRecords_All());
    TDBGridEh* grid = frame.Grid1;
    EXPECT_EQ(Titles(grid),
        QStringList({"货号", "条码", "商品名称", "规格", "型号", "品牌", "尺码", "颜色", "分组", "单位",
            "销售价", "成本价", "重量", "包装", "库存下限", "库存数量", "库存成本", "商品备注"}));
    // Group tree order 7, 3, 5, then the unknown group; names inside a group
    // in pinyin order (螺母 luomu before 螺丝 luosi).
    EXPECT_EQ(Shown(grid, "GoodsName"), QStringList({"扳手", "螺母", "螺丝", "电阻", "杂项"}));
    EXPECT_EQ(Shown(grid, "Calc_GroupName"), QStringList({"工具", "五金", "五金", "电子", ""}));
    EXPECT_EQ(ShownAt(grid, "Calc_PackageInfo", 2), "12个/箱");
    EXPECT_EQ(ShownAt(grid, "Calc_StockMoney", 2), "2.00");
    EXPECT_EQ(ShownAt(grid, "CostPrice", 2), "0.20");
    // Row 1 is 螺母, which has no packaging; the cell must be empty and not show a zero quantity.
    EXPECT_EQ(ShownAt(grid, "Calc_PackageInfo", 1), "");
    // After a load the first row shown is current, here 扳手 of group 7.
    EXPECT_EQ(frame.CurrentGoodsID(), goods.Find_ByGoodsNameSpec("扳手", "")->GoodsID);
    EXPECT_EQ(frame.CurrentGroupID(), 7);
    EXPECT_EQ(grid->FieldColumn("Calc_StockMoney")->Footer.DisplayText(), "2.00");

    // 501 rows: group key, then name and specs (Chinese before Latin in
    // the Chinese collation).
    db.ClearSqlTextAndParams();
    // The 5 goods from above and these 496 make 501 rows, one past the limit. They get the ids
    // 1000 to 1495 and the names Z000 to Z495; the zero padding makes text order equal number
    // order.
    for (int i = 0; i < 496; ++i)
        ASSERT_TRUE(db.DoExecNonQuery(
            QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName) values (%1, 7, 'Z%2')")
                .arg(1000 + i)
                .arg(i, 3, 10, QChar('0'))));
    db.CommitTrans();
    // The grid empties, then shows the list once, already in order.
    QStringList shownFirst;
    // Notes the first row's name at every model reset, or an empty string when there are no rows.
    // A load that showed rows first and sorted them afterwards would leave an extra entry.
    const QMetaObject::Connection reset = QObject::connect(grid->model(), &QAbstractItemModel::modelReset,
        grid,
        [&] { shownFirst << (grid->model()->rowCount() > 0 ? ShownAt(grid, "GoodsName", 0) : QString()); });
    ASSERT_TRUE(frame.LoadRecords_All());
    // The lambda writes to the local list, and the later loads must not add to it.
    QObject::disconnect(reset);
    EXPECT_EQ(shownFirst, QStringList({QString(), "螺母"}));
    ASSERT_EQ(grid->model()->rowCount(), 501);
    const QStringList names = Shown(grid, "GoodsName");
    // By group key: group 3 fills rows 0 and 1, group 5 row 2, group 7 rows 3 to 499, and group 99
    // row 500. Z000 stands at row 4, so Z495 is at 499.
    EXPECT_EQ(names.mid(0, 3), QStringList({"螺母", "螺丝", "电阻"}));
    EXPECT_EQ(names.mid(3, 3), QStringList({"扳手", "Z000", "Z001"}));
    EXPECT_EQ(names.at(499), "Z495");
    EXPECT_EQ(names.at(500), "杂项");

    // 500 rows: the tree order again.
    ASSERT_TRUE(Exec("delete from t_Jxc_Goods where GoodsID=1495"));
    ASSERT_TRUE(frame.LoadRecords_All());
    ASSERT_EQ(grid->model()->rowCount(), 500);
    // Group 7 leads again: 扳手 is row 0, Z000 row 1 and Z494 row 495, so group 3 starts at row 496.
    // Z495 was the deleted row.
    EXPECT_EQ(Shown(grid, "GoodsName").mid(0, 2), QStringList({"扳手", "Z000"}));
    EXPECT_EQ(Shown(grid, "GoodsName").at(495), "Z494");
    EXPECT_EQ(Shown(grid, "GoodsName").at(496), "螺母");
}

// The program hides, on every goods list, the goods fields the shop's trade
// does not use: only 规格 until the setting is saved, then the chosen ones.
TEST_F(GoodsGridDb, ListsShowOnlyTheGoodsFieldsOfTheShopsTrade)
{
    // Must run before the first frame is built, since the frame is expected to come up with the
    // reduced columns.
    TInventoryModelSetup::Register();
    AddGoods(0, "T恤", "纯棉");
    LoadCaches();
    {
        TJxcFrameGoodsGrid frame;
        ASSERT_TRUE(frame.LoadRecords_All());
        // Compared with the full set of titles, 货号, 条码, 型号, 品牌, 尺码 and 颜色 are gone; columns that
        // are not among the selectable fields stay.
        EXPECT_EQ(Titles(frame.Grid1),
            QStringList({"商品名称", "规格", "分组", "单位", "销售价", "成本价", "重量", "包装", "库存下限",
                "库存数量", "库存成本", "商品备注"}));
    }
    // A new frame is built after this change, so the test says nothing about a list that is
    // already open. BarCode is named last but 条码 is shown first: the setting picks the columns and
    // the grid keeps their order.
    sys.Setting()->JxcIndustry->SelectedGoodsFields = "GoodsSpec1,GoodsSpec4,GoodsSpec5,BarCode";
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All());
    EXPECT_EQ(Titles(frame.Grid1).mid(0, 5), QStringList({"条码", "商品名称", "规格", "尺码", "颜色"}));
    EXPECT_EQ(Shown(frame.Grid1, "GoodsSpec1"), QStringList({"纯棉"}));
}

// The stock-money footer adds the rows' amounts as they are shown, exactly:
// a thousand goods of 0.10 and one of 0.005 make 100.005, which shows as
// 100.01 (added in binary fractions it came to 100.004999999999 and showed
// 100.00). The stock quantity footer stays exact too.
TEST_F(GoodsGridDb, StockMoneyFooterSumsTheShownAmountsExactly)
{
    AddGroup(3, "五金", gkJxcGoods);
    db.ClearSqlTextAndParams();
    // Ids run from 1 to 1000, clear of the id 2000 used for the odd row. Each row is worth 1 *
    // 0.1.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName, "
                                                     "StockQty, CostPrice) values (%1, 3, 'G%2', 1, 0.1)")
                                          .arg(i + 1)
                                          .arg(i, 4, 10, QChar('0'))));
    // 0.5 * 0.01 gives the half cent that decides the rounding. The name H sorts after G0000 to
    // G0999, which puts this row last, at index 1000.
    ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName, "
                                                 "StockQty, CostPrice) values (2000, 3, 'H', 0.5, 0.01)")));
    db.CommitTrans();
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All());
    ASSERT_EQ(frame.Grid1->model()->rowCount(), 1001);
    EXPECT_EQ(ShownAt(frame.Grid1, "Calc_StockMoney", 1000), "0.01"); // 0.005 shown to the cent
    EXPECT_EQ(frame.Grid1->FieldColumn("Calc_StockMoney")->Footer.DisplayText(), "100.01");
    // 1000 rows of 1 and one of 0.5.
    EXPECT_EQ(frame.Grid1->FieldColumn("StockQty")->Footer.DisplayText(), "1000.5");

    // A search sums only the goods it found.
    ASSERT_TRUE(frame.LoadRecords_ByKey("H"));
    EXPECT_EQ(frame.Grid1->FieldColumn("Calc_StockMoney")->Footer.DisplayText(), "0.01");
}

// Covers what the search box matches, then the loads by group and by stock limit, and the copy
// command.
TEST_F(GoodsGridDb, SearchFindsRemarksAndAnEmptySearchShowsAll)
{
    AddGroup(3, "五金", gkJxcGoods);
    // The last argument makes group 3 the parent of group 4, which the group load below depends
    // on.
    AddGroup(4, "螺丝", gkJxcGoods, 3);
    AddGroup(6, "工具", gkJxcGoods);
    AddGoods(3, "螺母", "M3", 0.5);
    AddGoods(4, "螺丝", "M4", 0.2, "月结客户专用");
    AddGoods(6, "扳手", "", 12);
    LoadCaches();
    TJxcFrameGoodsGrid frame;

    // The key has blanks on both sides; they must be dropped, or the remark 月结客户专用 would not
    // match.
    frame.cboKey->setEditText("  月结 ");
    frame.btnSearchOK->click();
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"螺丝"}));
    EXPECT_EQ(ShownAt(frame.Grid1, "Calc_Remark", 0), "月结客户专用");
    // Lower case finds the spec M3, so the search ignores case.
    frame.cboKey->setEditText("m3");
    frame.btnSearchOK->click();
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"螺母"}));
    frame.cboKey->setEditText("m_"); // a typed "_" stands for any one character
    frame.btnSearchOK->click();
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"螺母", "螺丝"}));
    frame.cboKey->setEditText("");
    frame.btnSearchOK->click();
    EXPECT_EQ(frame.Grid1->model()->rowCount(), 3);

    // A group with its sub-groups.
    ASSERT_TRUE(frame.LoadRecords_ByGroupID(3));
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"螺母", "螺丝"}));
    // Stock 3 is under the limit of 5. The other two goods keep a limit of 0, so the load that
    // ignores zero limits leaves them out.
    ASSERT_TRUE(Exec("update t_Jxc_Goods set LowerLimit=5, StockQty=3 where GoodsName='扳手'"));
    ASSERT_TRUE(frame.LoadRecords_ForLowerLimit_IngoreZero());
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"扳手"}));
    ASSERT_TRUE(frame.LoadRecords_ForLowerLimit_All());
    EXPECT_EQ(frame.Grid1->model()->rowCount(), 3); // 0 <= 0 for the others

    // Copying the name with its price.
    ASSERT_TRUE(Exec("update t_Jxc_Goods set GoodsUnit='把', SalesPrice=24.5 where GoodsName='扳手'"));
    ASSERT_TRUE(frame.LoadRecords_ByKey("扳手"));
    // Works on the current row, which is why the list was narrowed to 扳手 first. The price is
    // copied as 24.5, without the padding to two decimals that the grid uses.
    frame.popCopyGoodsNameAndPrice->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "扳手   24.5元/把");
    EXPECT_EQ(ui.Hints.last(), "成功复制到剪贴版！");
}

// The list frames take names and group paths of the current row from the caches.
TEST_F(GoodsGridDb, CurrentRowTextsComeFromTheCaches)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(4, "螺丝", gkJxcGoods, 3);
    const int id = AddGoods(4, "螺丝", "M4", 0.2);
    LoadCaches();
    // The provider is a static of the frame class and TearDown does not reset it, so the test has
    // to remove it itself.
    TBaseFrameDataGrid::SetModelTextProvider(&TInventoryModelSetup::FrameText);
    // The destructor clears the provider on every way out, including the early return of a failed
    // ASSERT. It is declared before the frame, so the frame is destroyed first and never outlives
    // its provider.
    struct Uninstall {
        ~Uninstall() { TBaseFrameDataGrid::SetModelTextProvider(nullptr); }
    } uninstall;
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_ByKey("螺丝"));
    EXPECT_EQ(frame.CurrentGroupName(), "螺丝");
    // Group 4 lies under group 3, so the full name has to begin with the parent's name, while
    // CurrentGroupName gives the last part alone.
    EXPECT_EQ(frame.CurrentGroupFullName(), groups.GetFullGroupName_ByGroupID(4));
    EXPECT_TRUE(frame.CurrentGroupFullName().startsWith("五金"));
    EXPECT_EQ(frame.CurrentGoodsNameAndSpecs(), goods.GetGoodsNameAndSpecs_ByGoodsID(id));
    EXPECT_TRUE(frame.CurrentGoodsNameAndSpecs().contains("M4"));
    // A goods row belongs to no sale, so the text is empty.
    EXPECT_EQ(frame.CurrentSalesIDString(), QString());
}

// Goes through the outcomes of a delete in turn: refused because of existing records, declined by
// the user, carried out, and tried on an empty list.
TEST_F(GoodsGridDb, DeleteIsRefusedForGoodsWithBusinessAndAskedOtherwise)
{
    const int used = AddGoods(0, "螺丝", "M3");
    const int unused = AddGoods(0, "垫片", "");
    // Two sales lines and one stock change for the same goods, so the two counts in the refusal
    // text differ and cannot be swapped unnoticed.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID) values (1, 1, %1)")
                 .arg(used)));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID) values (2, 1, %1)")
                 .arg(used)));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, GoodsID) values (1, %1)").arg(used)));
    LoadCaches();
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All_OrderByGoodsID());

    frame.QueryGoods()->Locate("GoodsID", used);
    // The refusal comes as a single message without a question before it; no answer is queued
    // here.
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        "不能删除商品 螺丝\r\n\r\n\r\n因为该商品已经发生过业务，系统中存在多个与他相关的记录。\r\n\r\n"
        "销售记录：2条\r\n库存变动：1条\r\n");
    EXPECT_EQ(ui.Messages[0].Caption, "不能删除");
    EXPECT_EQ(frame.Grid1->model()->rowCount(), 2);

    frame.QueryGoods()->Locate("GoodsID", unused);
    // The answer 7 declines the question and 6, queued further down, accepts it. Answers have to
    // be queued before the call, because the question is asked inside it.
    ui.MessageAnswers.enqueue(7);
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除这个商品吗？\r\n商品名称：垫片");
    EXPECT_EQ(ui.Messages.last().Flags, 52 | MsgFlags::DefaultNo);
    // Counts in the database itself, to show that declining removed nothing there.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Goods"), 2);

    ui.MessageAnswers.enqueue(6);
    EXPECT_TRUE(frame.Sub_DeleteRecord());
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"螺丝"}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsID=%1").arg(unused)), 0);
    // The goods must leave the cache as well as the table and the grid, or pickers and name
    // lookups would still find it.
    EXPECT_EQ(goods.Find_ByGoodsID(unused), nullptr);
    // One log row in total after a refused, a declined and a completed delete.
    EXPECT_EQ(Scalar("select count(*) from t_Log"), 1);

    // An empty list only hints.
    ASSERT_TRUE(frame.LoadRecords_ByKey("没有这个"));
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    EXPECT_EQ(ui.Hints.last(), "一条记录也没有！");
}

// Loads group 3 alone, so 扳手 in group 6 serves as the control that must keep its price.
TEST_F(GoodsGridDb, BatchPriceRevisionChangesOnlyTheLoadedRows)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(6, "工具", gkJxcGoods);
    const int a = AddGoods(3, "螺母", "", 10);
    const int b = AddGoods(3, "螺丝", "", 0.3);
    const int c = AddGoods(6, "扳手", "", 20);
    LoadCaches();
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_ByGroupID(3));

    // Declined at the last question: nothing changes.
    ui.MessageAnswers.enqueue(6);
    // The call asks three things in order: a first confirmation, the rate, and a second
    // confirmation that repeats the rate. Messages and inputs have separate queues.
    ui.InputAnswers.enqueue("1.1");
    ui.MessageAnswers.enqueue(7);
    EXPECT_FALSE(frame.Sub_Batch_RevisePrice(pvCostPrice));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, "真的要批量修改 2 种商品的成本价？");
    EXPECT_EQ(ui.Messages[1].Text,
        "真的要批量修改 2 种商品的成本价？\r\n\r\n调价系数：1.100000\r\n\r\n注：新价格 = 原价格 * 调价系数");
    EXPECT_EQ(ui.Messages[1].Caption, "批量调价 - 成本价");
    // Prices are scaled up in SQL so that whole numbers can be compared: 10 * 100 is 1000, the
    // price before any revision.
    EXPECT_EQ(Scalar(QStringLiteral("select CostPrice*100 from t_Jxc_Goods where GoodsID=%1").arg(a)), 1000);

    // A rate above 2.00 is refused and asked again.
    ui.MessageAnswers.enqueue(6);
    // 2.5 is over the limit, so the second input, 1.1, is used for the same run without starting
    // again.
    ui.InputAnswers.enqueue("2.5");
    ui.InputAnswers.enqueue("1.1");
    ui.MessageAnswers.enqueue(6);
    EXPECT_TRUE(frame.Sub_Batch_RevisePrice(pvCostPrice));
    // Messages 0 and 1 belong to the declined run and 2 is the new first question, which makes 3
    // the refusal of the rate.
    EXPECT_TRUE(ui.Messages.at(3).Text.contains("2.00"));
    EXPECT_EQ(
        Scalar(QStringLiteral("select CostPrice*100000 from t_Jxc_Goods where GoodsID=%1").arg(a)), 1100000);
    // 0.3 * 1.1 is 0.33, times 100000 is 33000. The larger factor would reveal stray digits behind
    // the cents.
    EXPECT_EQ(
        Scalar(QStringLiteral("select CostPrice*100000 from t_Jxc_Goods where GoodsID=%1").arg(b)), 33000);
    EXPECT_EQ(
        Scalar(QStringLiteral("select CostPrice*100000 from t_Jxc_Goods where GoodsID=%1").arg(c)), 2000000);
    frame.QueryGoods()->Locate("GoodsID", b);
    EXPECT_EQ(ShownAt(frame.Grid1, "CostPrice", frame.QueryGoods()->RecNo() - 1), "0.33");
    // The cached goods follow the database: 10 * 1.1 is 11 for the loaded row, and 20 stays for
    // the one that was not loaded.
    EXPECT_EQ(goods.Find_ByGoodsID(a)->CostPrice, 11);
    EXPECT_EQ(goods.Find_ByGoodsID(c)->CostPrice, 20);
}

// Moves one goods twice, first by a drop on the tree and then by the row menu, and after each move
// checks the table and the grid.
TEST_F(GoodsGridDb, RowsDroppedOnAGroupNodeOrMovedByMenuLandInThatGroup)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(6, "工具", gkJxcGoods);
    AddGroup(8, "电料", gkJxcGoods);
    const int nut = AddGoods(3, "螺母");
    AddGoods(3, "螺丝");
    LoadCaches();

    QWidget host;
    host.resize(1000, 500);
    QMenu menu;
    QAction* all = menu.addAction("全部商品");
    QAction* group = new QAction("分组", &menu);
    // The tree and the grid are children of host, which deletes them; they must not be deleted
    // here.
    auto* tree = new TFrameGroupTreeMenu(&host);
    tree->setGeometry(0, 0, 200, 500);
    tree->Init(gkJxcGoods, &menu, all, group, nullptr);
    tree->BuildTree();
    auto* frame = new TJxcFrameGoodsGrid(&host);
    frame->setGeometry(200, 0, 800, 500);
    // Tells the tree which grid it may take rows from.
    tree->SetAllowDragDBGrid(frame->Grid1);
    // Shown before any coordinates are used, so that the tree has laid out its nodes.
    host.show();
    // The search leaves 螺母 as the only row and so as the current one, the row a drag would carry.
    ASSERT_TRUE(frame->LoadRecords_ByKey("螺母"));
    ASSERT_EQ(frame->CurrentGoodsID(), nut);

    // The grid's drag carries the list-frame type; dropped on "工具".
    QTreeWidgetItem* tools = tree->FindNode_ByGroupID(6);
    ASSERT_NE(tools, nullptr);
    QMimeData mime;
    mime.setData("application/x-pp-list-frame", QByteArray::number(nut));
    // visualItemRect gives viewport coordinates, and an item view gets its drag events on the
    // viewport, so the events below are sent there and not to the tree widget.
    const QPointF at = tree->tvMenu->visualItemRect(tools).center();
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->tvMenu->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Qt creates a drop event as not accepted, so isAccepted() shows that the tree really took it.
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->tvMenu->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsID=%1").arg(nut)), 6);
    // Table, cache and grid all have to name the new group, and the moved row has to stay current.
    EXPECT_EQ(goods.Find_ByGoodsID(nut)->GroupID, 6);
    EXPECT_EQ(frame->CurrentGoodsID(), nut);
    EXPECT_EQ(Shown(frame->Grid1, "Calc_GroupName"), QStringList({"工具"}));

    // Dropping it on its own group again changes nothing.
    QDropEvent again(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // A fresh event is used because the first one already carries its accepted state.
    QApplication::sendEvent(tree->tvMenu->viewport(), &again);
    EXPECT_FALSE(again.isAccepted());

    // The row menu's "移动到" lists the groups with the current one checked.
    emit frame->PopupMenuRight->aboutToShow();
    // The group list is read after aboutToShow was emitted, since it has to reflect the group the
    // row is in at that moment.
    QMenu* move = frame->popMoveTo->menu();
    ASSERT_NE(move, nullptr);
    QStringList items;
    QAction* target = nullptr;
    for (QAction* a : move->actions()) {
        // A star marks the checked entry, so one comparison covers both the texts and the check
        // mark.
        items << a->text() + (a->isChecked() ? "*" : "");
        if (a->text().trimmed() == "电料")
            target = a;
    }
    EXPECT_EQ(items, QStringList({"五金", "工具*", "电料"}));
    ASSERT_NE(target, nullptr);
    target->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsID=%1").arg(nut)), 8);
    EXPECT_EQ(Shown(frame->Grid1, "Calc_GroupName"), QStringList({"电料"}));
}

// The same key does different things by where it is pressed: Enter in the key box searches and
// picks nothing, Enter in the grid picks the current row.
TEST_F(GoodsGridDb, DropDownPickerSearchesOnEnterInTheKeyAndPicksOnEnterInTheGrid)
{
    const int nut = AddGoods(0, "螺母", "M3");
    const int screw = AddGoods(0, "螺丝", "M3");
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    // One sale of 螺丝 to this customer at 3.5 is the source of the remembered price checked near
    // the end.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (1, %1)").arg(customer)));
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID, Price) values (1, 1, %1, 3.5)")
                         .arg(screw)));
    LoadCaches();

    QWidget editor;
    editor.resize(400, 40);
    editor.show();
    TJxcDlgSelectGoodsDropDown picker(&editor);
    QList<TJxcSelectGoodsRecord> picked;
    // Copies the record, so the list stays usable after the callback has returned.
    picker.FCallBack_AddGoods = [&picked](const TJxcSelectGoodsRecord* ARecord) { picked << *ARecord; };
    picker.ShowBelowControl(&editor);
    EXPECT_TRUE(picker.isVisible());
    // The picker's top left corner sits on the editor's bottom left corner, in screen coordinates.
    EXPECT_EQ(picker.pos(), editor.mapToGlobal(QPoint(0, editor.height())));
    EXPECT_EQ(picker.frmGoods->Grid1->model()->rowCount(), 2);
    EXPECT_FALSE(Titles(picker.frmGoods->Grid1).contains("重量"));

    picker.edtKey->setText("螺丝");
    PressKey(picker.edtKey, Qt::Key_Return);
    EXPECT_EQ(Shown(picker.frmGoods->Grid1, "GoodsName"), QStringList({"螺丝"}));
    EXPECT_TRUE(picked.isEmpty());

    PressKey(picker.frmGoods->Grid1, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].Kind, gkGoods);
    EXPECT_EQ(picked[0].GoodsID, screw);
    // The picker reports the goods without a price; the 0 is for the receiver to fill.
    EXPECT_EQ(picked[0].Price, 0);
    EXPECT_TRUE(picker.isVisible()); // several goods in turn

    // Ending the search brings back both goods and leaves the picker open.
    picker.btnCancelSearch->click();
    EXPECT_EQ(picker.frmGoods->Grid1->model()->rowCount(), 2);
    // The test does not rely on which of the two comes first; it only wants the double click to
    // pick the row that was current.
    const int first = picker.frmGoods->CurrentGoodsID();
    EXPECT_TRUE(first == nut || first == screw);
    picker.frmGoods->RunDoubleClick();
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1].GoodsID, first);

    // The customer's last price shows in "记忆价" once the grid shows it.
    picker.frmGoods->SetFriendID(customer);
    picker.frmGoods->Grid1->FieldColumn("Calc_HistoryPrice")->SetVisible(true);
    picker.frmGoods->QueryGoods()->Locate("GoodsID", screw);
    EXPECT_EQ(
        ShownAt(picker.frmGoods->Grid1, "Calc_HistoryPrice", picker.frmGoods->QueryGoods()->RecNo() - 1),
        "3.50");
    // Lists just the goods sold to this customer, so 螺母 drops out.
    ASSERT_TRUE(picker.frmGoods->LoadRecords_ByFriendID_Customer(customer));
    EXPECT_EQ(Shown(picker.frmGoods->Grid1, "GoodsName"), QStringList({"螺丝"}));

    PressKey(picker.edtKey, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
}

// Checks the rows the price picker builds, which row it preselects, and what it returns when the
// user confirms.
TEST_F(GoodsGridDb, PricePickerListsOtherPartnersThenThisOneThenTheGoodsOwnPrice)
{
    const int screw = AddGoods(0, "螺丝", "M3", 0.25);
    const int mine = AddFriend(fkJxcSupplier, "宏达供应");
    const int other = AddFriend(fkJxcSupplier, "远方供应");
    const int gone = AddFriend(fkJxcSupplier, "已删供应");
    // Writes a purchase with one line of 100 pieces. The line takes the purchase's id as its own:
    // the first arg() fills both places marked %1. A failed ASSERT leaves the lambda only, not the
    // test.
    auto purchase = [this, screw](int AID, int AFriend, const char* ADate, double APrice) {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, CreationDateTime) "
                                        "values (%1, %2, '%3')")
                             .arg(AID)
                             .arg(AFriend)
                             .arg(ADate)));
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, GoodsID, Price, "
                                "Qty) values (%1, %1, %2, %3, 100)")
                     .arg(AID)
                     .arg(screw)
                     .arg(APrice)));
    };
    purchase(1, other, "2026-03-01 10:00:00", 0.3);
    purchase(2, other, "2026-04-01 10:00:00", 0.28);
    purchase(3, gone, "2026-05-01 10:00:00", 0.27);
    LoadCaches();
    // The partner's purchase stays in the database and just the cache forgets him. His price of
    // 0.27 must therefore be missing from the rows below.
    friends.Remove_ByFriendID(gone);

    // A supplier who never bought it: other lines, a separator, the cost price.
    {
        TJxcDlgSelectHistoryPrice dlg;
        ASSERT_TRUE(dlg.Init(screw, mine, 0.25));
        EXPECT_EQ(dlg.windowTitle(), "选择采购价格 - 螺丝 M3");
        EXPECT_EQ(dlg.lvPrice->headerItem()->text(1), "商品采购记录");
        EXPECT_EQ(dlg.lvPrice->headerItem()->text(4), "采购时间");
        QStringList rows;
        for (int i = 0; i < dlg.lvPrice->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = dlg.lvPrice->topLevelItem(i);
            rows << QStringList({r->text(1), r->text(2), r->text(3), r->text(4)}).join("|");
        }
        // Rows 0 and 1 are the other supplier's purchases. This supplier has none, so the
        // separators around his empty part meet at rows 2 and 3. Row 4 is the cost price and row 5
        // a closing separator.
        EXPECT_EQ(rows,
            QStringList({"螺丝 M3 - 远方供应|0.30|100|2026-03-01", "螺丝 M3 - 远方供应|0.28|100|2026-04-01",
                "|||", "|||", "螺丝 M3 - 采购成本价格|0.25||", "|||"}));
        // The cost-price row is preselected.
        EXPECT_EQ(dlg.lvPrice->currentItem(), dlg.lvPrice->topLevelItem(4));
    }

    // Choosing the cost-price row returns the cost price; a separator is no choice.
    double price = 0.28;
    // Registered before Show is called, because Show does not return until the dialog closes.
    modaldriver::WhenShown<TJxcDlgSelectHistoryPrice>([](TJxcDlgSelectHistoryPrice* d) {
        // The price passed in decides the preselected row: 0.28 matches row 1, as 0.25 matched the
        // cost price at row 4 above.
        EXPECT_EQ(d->lvPrice->currentItem(), d->lvPrice->topLevelItem(1));
        d->lvPrice->setCurrentItem(d->lvPrice->topLevelItem(3));
        d->btnOK->click();
        // OK on the separator must leave the dialog open, otherwise the second choice could not be
        // made.
        EXPECT_TRUE(d->isVisible());
        d->lvPrice->setCurrentItem(d->lvPrice->topLevelItem(4));
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgSelectHistoryPrice_UI::Show(nullptr, screw, price, mine));
    // Show writes the chosen price back into the variable it was given.
    EXPECT_EQ(price, 0.25);
    // An uncached partner shows nothing at all.
    EXPECT_FALSE(TJxcDlgSelectHistoryPrice_UI::Show(nullptr, screw, price, gone));
}

// The grid opens no dialog of its own for these commands but calls hooks, which the test replaces
// with direct database writes. What is checked is how the grid uses each result.
TEST_F(GoodsGridDb, AddAndModifyGoThroughTheGoodsDialogHookAndShowTheResult)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(6, "工具", gkJxcGoods);
    AddGoods(3, "螺母");
    const int wrench = AddGoods(6, "扳手");
    LoadCaches();
    TJxcFrameGoodsGrid frame;
    ASSERT_TRUE(frame.LoadRecords_ByGroupID(3));

    // Unset, the commands do nothing.
    EXPECT_EQ(frame.Sub_AddRecord_Auto(), 0);
    EXPECT_FALSE(frame.Sub_ModifyRecord());

    int askedGroup = -1;
    // Returns the new GoodsID, which the grid uses to find and select the row. The lambda writes
    // to the database alone, so the grid has to fetch the new goods itself.
    JxcGoodsGridHooks().ShowForAdd = [&](QWidget*, int AGroupID) {
        askedGroup = AGroupID;
        return AddGoods(AGroupID, "垫片");
    };
    const int added = frame.Sub_AddRecord_Auto();
    EXPECT_EQ(askedGroup, 3); // the group the list was loaded for
    ASSERT_GT(added, 0);
    EXPECT_EQ(frame.CurrentGoodsID(), added);
    // 垫片 sorts before 螺母 by pinyin, so the new row is put in its place and not at the end.
    EXPECT_EQ(Shown(frame.Grid1, "GoodsName"), QStringList({"垫片", "螺母"}));

    // Copied from the current goods: the copy is shown and current.
    int copiedFrom = 0;
    JxcGoodsGridHooks().ShowForCopy = [&](QWidget*, int AGoodsID) {
        copiedFrom = AGoodsID;
        return AddGoods(3, "垫片（大）");
    };
    const int copy = frame.Sub_AddRecord_Dup();
    EXPECT_EQ(copiedFrom, added);
    EXPECT_EQ(frame.CurrentGoodsID(), copy);
    EXPECT_EQ(frame.Grid1->model()->rowCount(), 3);

    // A stock correction that changed something reloads the list on the same goods.
    int corrected = 0;
    // Returns whether anything was changed; the grid reloads on true. It is called for the current
    // goods, here the copy.
    JxcGoodsGridHooks().CorrectStockQty = [&](QWidget*, int AGoodsID) {
        corrected = AGoodsID;
        return Exec(QStringLiteral("update t_Jxc_Goods set StockQty=7 where GoodsID=%1").arg(AGoodsID));
    };
    frame.popCorrectStockQty->trigger();
    EXPECT_EQ(corrected, copy);
    EXPECT_EQ(frame.CurrentGoodsID(), copy);
    EXPECT_EQ(ShownAt(frame.Grid1, "StockQty", frame.QueryGoods()->RecNo() - 1), "7");

    // Modified elsewhere: the list is read again and stays on the goods.
    ASSERT_TRUE(frame.LoadRecords_All());
    // The whole list was loaded first because 扳手 is in group 6 and would not be among the rows of
    // group 3.
    frame.QueryGoods()->Locate("GoodsID", wrench);
    JxcGoodsGridHooks().ShowForModify = [&](QWidget*, int AGoodsID) {
        return Exec(
            QStringLiteral("update t_Jxc_Goods set GoodsName='活动扳手' where GoodsID=%1").arg(AGoodsID));
    };
    EXPECT_TRUE(frame.Sub_ModifyRecord());
    EXPECT_EQ(frame.CurrentGoodsID(), wrench);
    // The name was changed by SQL behind the cache, so the new text proves that the row was read
    // again.
    EXPECT_EQ(ShownAt(frame.Grid1, "GoodsName", frame.QueryGoods()->RecNo() - 1), "活动扳手");
}

// The picker acts as a popup: losing activation to a foreign window hides it, losing it to its own
// dialog does not.
TEST_F(GoodsGridDb, DropDownPickerHidesWhenAnotherWindowIsActivated)
{
    AddGoods(0, "螺母");
    LoadCaches();
    QWidget editor;
    editor.resize(400, 40);
    editor.show();
    TJxcDlgSelectGoodsDropDown picker(&editor);
    picker.ShowBelowControl(&editor);
    // Activation is delivered through events, so they are processed before the check. If the
    // picker never became active, the rest of the test would prove nothing, hence the ASSERT.
    QApplication::setActiveWindow(&picker);
    QApplication::processEvents();
    ASSERT_TRUE(picker.isActiveWindow());

    // A dialog opened over it (the goods dialog, a message box) keeps it.
    {
        // The parent is what links this dialog to the picker; the window called other further down
        // has none.
        QDialog dialog(&picker);
        dialog.setModal(true);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QElapsedTimer wait;
        wait.start();
        // Waits the full 200 ms even though nothing should happen, so that a delayed hide would
        // still be caught.
        while (wait.elapsed() < 200)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(picker.isVisible());
    }
    // Makes the picker active again, so that the next change of window starts from it.
    QApplication::setActiveWindow(&picker);
    QApplication::processEvents();

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QElapsedTimer wait;
    wait.start();
    // Hiding may come some time after the activation change, so this waits up to 2 seconds but
    // stops as soon as the picker is gone.
    while (picker.isVisible() && wait.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(picker.isVisible());
}
