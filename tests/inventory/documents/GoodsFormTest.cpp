// The goods window the inventory page's "商品" opens.

#include "DocumentsFixture.h"
#include "GridTexts.h"
#include "GridUserInput.h"

#include "app/Employee.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcStock.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgRevisePriceBatch.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormGoods.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "support/ModalDriver.h"
#include "support/MouseDrag.h"
#include "support/RowsRead.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using modaldriver::WhenShown;

using GoodsFormTest = DocumentsDb;

// Runs the window twice. With a filled cache, closing must bring in this window's change, another
// workstation's change and its new goods. With a cache not yet used, closing must leave it unread.
TEST_F(GoodsFormTest, ClosingTheListReadsTheWholeGoodsCacheAgain)
{
    AddGroup(5, QStringLiteral("工具"), gkJxcGoods);
    // The group cache has to hold 工具 before the window opens, because the row menu below is
    // expected to offer it as a target.
    ASSERT_TRUE(groups.LoadRecords_All());
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("螺母"), 3);
    TJxcStockScreensSetup::Register();
    OtherWorkstation other;
    OpenOther(other);
    int rows = -1;
    int readBefore = 0;
    // The handler runs while Show_Goods is blocked in the modal window, so everything meant to
    // happen while the list is open belongs inside it.
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品信息"));
        // Opened as 商品信息 the window hides the stock buttons and the detail pages; the stock view
        // tested further down shows them.
        EXPECT_TRUE(f->frmMaster->btnStockIn->isHidden());
        EXPECT_TRUE(f->frmMaster->btnStockOut->isHidden());
        EXPECT_TRUE(f->frmMaster->btnCorrectStockQty->isHidden());
        EXPECT_TRUE(f->PageControlDetails->isHidden());
        rows = f->frmMaster->QueryGoods()->RecordCount();
        // Stored by another workstation after the list was read.
        other.Db.ClearSqlTextAndParams();
        EXPECT_TRUE(other.Db.DoExecNonQuery(
            QStringLiteral("update t_Jxc_Goods set GoodsName='螺母B' where GoodsID=2")));
        other.Db.ClearSqlTextAndParams();
        EXPECT_TRUE(
            other.Db.DoExecNonQuery(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) "
                                                   "values (3, '垫片', 0)")));
        // Until this commit the other connection's rename and new row are invisible here, and the
        // close could not pick them up.
        other.Db.CommitTrans();
        // The user moves 螺丝 to "工具" through the row menu.
        ASSERT_TRUE(f->frmMaster->QueryGoods()->Locate(QStringLiteral("GoodsID"), 1));
        // The target groups are looked up after this signal, which normally precedes the menu's
        // opening, so it is sent by hand.
        emit f->frmMaster->PopupMenuRight->aboutToShow();
        for (QAction* a : f->frmMaster->popMoveTo->menu()->actions())
            if (a->text().trimmed() == QStringLiteral("工具"))
                a->trigger();
        // Taken after the move and right before closing, so the difference below counts the reads
        // of the close and not those of the list or the move.
        readBefore = RowsRead(db, QStringLiteral("t_Jxc_Goods"));
        f->reject();
    });
    TBusinessModules::Show_Goods();
    EXPECT_EQ(rows, 2);
    // Three goods are stored by now, two from the start and the other workstation's one, so one
    // full read of the table counts 3.
    EXPECT_EQ(RowsRead(db, QStringLiteral("t_Jxc_Goods")) - readBefore, 3) << "the close read every goods";
    ASSERT_NE(goods.Find_ByGoodsID(1), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(1)->GroupID, 5) << "this window's change";
    ASSERT_NE(goods.Find_ByGoodsID(2), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(2)->GoodsName, QStringLiteral("螺母B")) << "another workstation's change";
    ASSERT_NE(goods.Find_ByGoodsID(3), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(3)->GoodsName, QStringLiteral("垫片"))
        << "another workstation's new goods";

    // A cache still waiting for its first use is not read by the close: that
    // use reads it, once.
    goods.Clear();
    // The cache is now empty and marked to load when first needed, the state the second half is
    // about.
    goods.SetLoadOnFirstUse(true);
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        rows = f->frmMaster->QueryGoods()->RecordCount();
        readBefore = RowsRead(db, QStringLiteral("t_Jxc_Goods"));
        f->reject();
    });
    TBusinessModules::Show_Goods();
    EXPECT_EQ(rows, 3);
    // Equal counts mean that the close read no row of the table.
    EXPECT_EQ(RowsRead(db, QStringLiteral("t_Jxc_Goods")), readBefore);
    // Count() on the cache object does not start the load, whereas going through JxcGoodsList()
    // does. The two checks depend on this order: the other way round the cache would already hold
    // 3.
    EXPECT_EQ(goods.Count(), 0);
    EXPECT_EQ(JxcGoodsList()->Count(), 3) << "the first use reads it once";
}

// Another workstation renames a goods and changes its price; here the user
// opens 商品信息 and closes it with Esc, then scans the goods into a new
// sales order: the line shows what the other workstation stored.
TEST_F(GoodsFormTest, AfterTheGoodsWindowANewOrderShowsAnotherWorkstationsChange)
{
    AddCustomer(11, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 10, 5, QStringLiteral("6901"));
    TJxcStockScreensSetup::Register();
    OtherWorkstation other;
    OpenOther(other);
    other.Db.ClearSqlTextAndParams();
    ASSERT_TRUE(other.Db.DoExecNonQuery(
        QStringLiteral("update t_Jxc_Goods set GoodsName='螺丝M3', SalesPrice=6.5 where GoodsID=1")));
    // Committed before the window opens, while this program's cache still holds the old name and
    // the price 5.
    other.Db.CommitTrans();
    bool shown = false;
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        shown = true;
        QWidget* focused = QApplication::focusWidget();
        // The key goes to the widget that has the focus, as a real key press would. With no focus,
        // or focus outside this window, it goes to the window itself.
        typedkeys::Esc(focused && f->isAncestorOf(focused) ? focused : f);
    });
    TBusinessModules::Show_Goods();
    // If the window had never opened, the handler would not have run and the order below would be
    // checked without the close this test depends on.
    ASSERT_TRUE(shown);

    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(11));
    dlg.resize(1100, 700);
    dlg.show();
    QApplication::processEvents();
    gridinput::Scan(dlg.frmDetail, QStringLiteral("6901"));
    EXPECT_EQ(gridtexts::Column(dlg.frmDetail->Grid1, QStringLiteral("GoodsName")),
        QStringList({QStringLiteral("螺丝M3")}));
    // The stored 6.5 is shown with two decimals.
    EXPECT_EQ(gridtexts::Column(dlg.frmDetail->Grid1, QStringLiteral("Price")),
        QStringList({QStringLiteral("6.50")}));
    dlg.close();
}

namespace goodsformtest_detail {

// Captions in page order with hidden pages left out, so a test can compare the pages offered as
// one list.
QStringList VisibleTabs(const QTabWidget* ATabs)
{
    QStringList tabs;
    for (int i = 0; i < ATabs->count(); ++i) {
        if (ATabs->isTabVisible(i))
            tabs << ATabs->tabText(i);
    }
    return tabs;
}

} // namespace goodsformtest_detail

// Two parts: the detail pages follow the goods chosen in the list, then the same window is opened
// for a clerk without the right to see purchases.
TEST_F(GoodsFormTest, TheStockViewShowsTheCurrentGoodsRecordsBelowTheList)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("垫片"), 4);
    // Two ledger rows for goods 2 and one for goods 1: the count of 2 expected below holds only if
    // the page is narrowed to the current goods.
    for (const int goodsID : {2, 2, 1}) {
        TJxcStockChange row;
        row.GoodsID = goodsID;
        row.StockChangeAction = saPurchaseIn;
        row.InQty = 2;
        ASSERT_TRUE(row.DB_Insert(db));
    }
    // The production list comes from its own library; a stand-in shows which goods it was made for.
    const QString production = QStringLiteral("TJxcFrameProductionGrid");
    const bool ownProduction = !TJxcBusinessRecordsPages::IsRegistered(production);
    if (ownProduction)
        TJxcBusinessRecordsPages::Register(
            production, [](QWidget* AParent, TJxcRecordsLoad, const TJxcRecordsArgs& A) -> QWidget* {
                // The label's text carries the goods number the page was made for, so 生产:2 proves
                // that it followed the current row.
                return new QLabel(QStringLiteral("生产:%1").arg(A.ID), AParent);
            });
    TJxcStockScreensSetup::Register();

    QStringList tabs;
    int ledgerRows = -1;
    QString memo;
    QString productionText;
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品库存"));
        EXPECT_FALSE(f->frmMaster->btnStockIn->isHidden());
        tabs = goodsformtest_detail::VisibleTabs(f->PageControlDetails);
        f->frmMaster->ReopenDataSet_LocateNew(2);
        // Called directly, so the detail pages have moved to goods 2 before they are read in the
        // next lines.
        f->AfterMainScroll();
        EXPECT_EQ(f->PageControlDetails->currentIndex(), 0) << "the description stays in front";
        ledgerRows = f->frmStockChange->QueryMain()->RecordCount();
        memo = f->frmGoodsMemo->Memo1->toPlainText();
        // The cast gives null when the page is a real production grid; the text then stays empty
        // and is not compared.
        if (auto* label = qobject_cast<QLabel*>(f->frmProduction))
            productionText = label->text();
        f->reject();
    });
    TBusinessModules::Show_Goods_Stock();
    EXPECT_EQ(tabs,
        (QStringList {QStringLiteral("商品信息"), QStringLiteral("采购记录"), QStringLiteral("销售记录"),
            QStringLiteral("生产记录"), QStringLiteral("库存变动")}));
    EXPECT_EQ(ledgerRows, 2);
    EXPECT_TRUE(memo.contains(QStringLiteral("垫片"))) << memo.toStdString();
    if (ownProduction) {
        EXPECT_EQ(productionText, QStringLiteral("生产:2"));
    }

    // A LAN clerk who may not see purchases gets no purchase page.
    TEmployeeList employees;
    // Puts a local employee list into the global slot and keeps the former one. The local list
    // dies with this test, so the slot must be given back before the end.
    TEmployeeList* previousEmployees = std::exchange(EmployeeListSlot(), &employees);
    auto clerk = std::make_unique<TEmployee>();
    clerk->EmployeeID = 7;
    clerk->FPermisson.AllowShowPurchase = false;
    employees.Add(std::move(clerk));
    app.FAppDeployment = TAppDeployment::adLanClient;
    int current = -1;
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        tabs = goodsformtest_detail::VisibleTabs(f->PageControlDetails);
        current = f->PageControlDetails->currentIndex();
        f->reject();
    });
    TJxcFormGoods_UI::ShowForStock(nullptr);
    EmployeeListSlot() = previousEmployees;
    if (ownProduction)
        TJxcBusinessRecordsPages::Register(production, {});
    EXPECT_FALSE(tabs.contains(QStringLiteral("采购记录")));
    // With the purchase page gone the description is still the first page and the one in front.
    EXPECT_EQ(tabs.first(), QStringLiteral("商品信息"));
    EXPECT_EQ(current, 0);
}

// The description pane shows a goods' prices as the list does, with every
// stored decimal: 12.345 is no 12.35 there.
TEST_F(GoodsFormTest, TheDescriptionShowsThePricesAsTheListDoes)
{
    // Sales price 12.345 and cost price 2.5: one with a third decimal that must not be lost, one
    // that has to be filled up to 2.50.
    AddGoods(1, QStringLiteral("螺丝"), 10, 12.345, QString(), 0, 0, 2.5);
    TJxcStockScreensSetup::Register();
    QStringList shownPrices;
    QString memo;
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        f->frmMaster->ReopenDataSet_LocateNew(1);
        f->AfterMainScroll();
        shownPrices = gridtexts::Column(f->frmMaster->Grid1, QStringLiteral("SalesPrice"))
            + gridtexts::Column(f->frmMaster->Grid1, QStringLiteral("CostPrice"));
        memo = f->frmGoodsMemo->Memo1->toPlainText();
        f->reject();
    });
    TBusinessModules::Show_Goods_Stock();
    EXPECT_EQ(shownPrices, (QStringList {QStringLiteral("12.345"), QStringLiteral("2.50")}));
    // Split into lines so that contains() compares whole lines; a price with further digits behind
    // it would not pass.
    const QStringList lines = memo.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("销售价：12.345"))) << memo.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("成本价：2.50"))) << memo.toStdString();
}

// 商品信息 as it opens: a goods row dragged with the mouse onto a group node
// of the tree moves into that group, as a customer does in 客户.
TEST_F(GoodsFormTest, AGoodsDraggedOntoAGroupNodeMovesIntoThatGroup)
{
    AddGroup(5, QStringLiteral("工具"), gkJxcGoods);
    AddGroup(6, QStringLiteral("五金"), gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("螺母"), 3);
    // Both goods start in group 5, so the move of one can be told from the other staying. The
    // cache is reloaded because the statement bypasses it.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GroupID=5 where GoodsID in (1, 2)")));
    ASSERT_TRUE(goods.LoadFromDB_All());
    TJxcStockScreensSetup::Register();
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        // ASSERT macros return from the handler at once. The guard closes the window on that path
        // too; otherwise the modal loop would keep the test waiting.
        const auto close = qScopeGuard([f] { f->reject(); });
        TDBGridEh* grid = f->frmMaster->Grid1;
        // The current row is put on 螺丝 while 螺母 is the row dragged, so a drag that took the
        // current row instead of the pressed one would show in the final groups.
        ASSERT_TRUE(f->frmMaster->QueryGoods()->Locate(QStringLiteral("GoodsID"), 1));
        // The row of 螺母, pressed and dragged down: the row pressed is the one dragged.
        const QStringList names = gridtexts::Column(grid, QStringLiteral("GoodsName"));
        const int row = int(names.indexOf(QStringLiteral("螺母")));
        ASSERT_GE(row, 0) << names.join(',').toStdString();
        // Finds the first column that is not hidden, since a hidden one has no area to press on.
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
            ++column;
        const QPoint from = grid->visualRect(grid->model()->index(row, column)).center();
        // The drag the list starts (the headless platform ends it at once;
        // its object lives on until the event loop runs).
        mousedrag::Drag(grid->viewport(), from, from + QPoint(0, 30));
        const QDrag* started = f->frmMaster->findChild<QDrag*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(started, nullptr) << "the list started no drag";
        ASSERT_NE(started->mimeData(), nullptr);

        // The drag arrives over "五金" and is dropped there.
        QTreeWidget* tree = f->frmLeftGroup->tvMenu;
        const QList<QTreeWidgetItem*> nodes = tree->findItems(QStringLiteral("五金"), Qt::MatchRecursive);
        ASSERT_EQ(nodes.size(), 1);
        // The node is brought into view first, so that its rectangle lies inside the viewport the
        // events are sent to.
        tree->scrollToItem(nodes[0]);
        const QPoint at = tree->visualItemRect(nodes[0]).center();
        // These data belong to the drag object, which goes away once the event loop runs, so no
        // events may be processed between here and the drop.
        const QMimeData* mime = started->mimeData();
        // Enter, move and drop are sent in the order Qt delivers them, and to the viewport, which
        // is where a scrolling view receives its drag events.
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent over(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &over);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    });
    TBusinessModules::Show_Goods();
    // The dragged goods went from 5 to 6 and the current one stayed in 5; below, the cache must
    // agree with the table.
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsID=2")), 6);
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsID=1")), 5);
    ASSERT_NE(goods.Find_ByGoodsID(2), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(2)->GroupID, 6);
}

// 工具箱 › 批量调价 with the rate typed into its window: a new price is held
// to the bound a typed price is. At the bound it is stored; past it the
// rate is refused before the question naming the goods, and no goods of the
// list changes.
TEST_F(GoodsFormTest, ABatchPriceRevisionIsHeldToThePriceBound)
{
    AddGoods(1, QStringLiteral("垫片"), 1);
    AddGoods(2, QStringLiteral("螺丝"), 1);
    TJxcStockScreensSetup::Register();
    // The remembered rate is static and outlives the window. It is set to a known value here and
    // put back at the end, since typing a rate may change it.
    const QString before = std::exchange(TJxcGoodsDialogMemory::LastRevisePriceRate, QStringLiteral("1.05"));
    struct Case {
        const char* Field;
        const char* Price; // of 螺丝; 垫片's is 10
        const char* Stored; // 螺丝's afterwards; empty: refused
        const char* OtherStored; // 垫片's afterwards
    };
    // With the rate 1.99, 5025125628.14070 gives 9999999999.999993, stored as 9999999999.99999,
    // the bound itself. A price 0.00001 higher gives 10000000000.0000129 and is refused. The
    // negative price gives −17910000000, past the bound on the other side. When one goods is
    // refused the other keeps its 10; otherwise it becomes 19.9.
    const Case cases[] = {
        {"SalesPrice", "5025125628.14070", "9999999999.99999", "19.90000"},
        {"SalesPrice", "5025125628.14071", "", "10.00000"},
        {"SalesPrice", "9000000000", "", "10.00000"},
        {"CostPrice", "5025125628.14070", "9999999999.99999", "19.90000"},
        {"CostPrice", "9000000000", "", "10.00000"},
        {"SalesPrice", "-9000000000", "", "10.00000"},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.Field);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(field, QString::fromLatin1(c.Price)).toStdString());
        // Both prices are set anew for every case, because an accepted case changes them. The
        // price goes into the statement as text, so its last decimal is not passed through a
        // double.
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set %1=10 where GoodsID=1").arg(field)));
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set %1=%2 where GoodsID=2")
                             .arg(field, QString::fromLatin1(c.Price))));
        ASSERT_TRUE(goods.LoadFromDB_All());
        ui.Messages.clear();
        bool stayedOpen = false;
        WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
            // 真的要批量修改…？ and the confirmation after the rate: yes.
            ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
            ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
            // Set up before the menu item is triggered, since that call does not return until the
            // rate window and what follows it are done.
            WhenShown<TJxcDlgRevisePriceBatch>([&](TJxcDlgRevisePriceBatch* d) {
                typedkeys::Retype(d->EditRate, QStringLiteral("1.99"));
                // An empty Stored marks a refusal. The handler for the reopened window must be in
                // place before Enter is pressed below.
                if (!*c.Stored)
                    // Refused before the question: the rate is asked again; 取消.
                    WhenShown<TJxcDlgRevisePriceBatch>(
                        [](TJxcDlgRevisePriceBatch* again) { typedkeys::Esc(again->EditRate); });
                typedkeys::Enter(d->EditRate);
            });
            (field == QLatin1String("SalesPrice") ? f->frmMaster->popRevisePrice_Sales
                                                  : f->frmMaster->popRevisePrice_Cost)
                ->trigger();
            stayedOpen = f->isVisible();
            f->reject();
        });
        TBusinessModules::Show_Goods();
        EXPECT_TRUE(stayedOpen);
        // Cast to text in the database, so that all five decimals are compared exactly. The first
        // arg() fills in the field, the second the goods number.
        const QString price
            = QStringLiteral("select cast(%1 as varchar(30)) from t_Jxc_Goods where GoodsID=%2");
        const QString stored = Text(price.arg(field).arg(2));
        EXPECT_EQ(Text(price.arg(field).arg(1)), QString::fromLatin1(c.OtherStored));
        ASSERT_FALSE(ui.Messages.isEmpty());
        if (*c.Stored) {
            EXPECT_EQ(stored, QString::fromLatin1(c.Stored));
            // Two messages: the opening question and the confirmation after the rate. A refused
            // case also has two, but there the second is the stop message.
            EXPECT_EQ(ui.Messages.size(), 2) << ui.LastMessage().toStdString();
        } else {
            // A refused price is unchanged. The column reads back with five decimals, so
            // 9000000000 is expected as 9000000000.00000.
            EXPECT_EQ(stored,
                QString::fromLatin1(c.Price).contains('.') ? QString::fromLatin1(c.Price)
                                                           : QString::fromLatin1(c.Price) + ".00000");
            ASSERT_EQ(ui.Messages.size(), 2);
            const QString said = ui.LastMessage();
            EXPECT_TRUE(said.contains(QStringLiteral("商品“螺丝”"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("超出范围"))) << said.toStdString();
            EXPECT_TRUE(said.contains(
                field == QLatin1String("SalesPrice") ? QStringLiteral("销售价") : QStringLiteral("成本价")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("9999999999.99999"))) << said.toStdString();
            EXPECT_EQ(ui.Messages.last().Flags, MsgFlags::IconStop);
        }
        // The cache, which a new order takes its price from, holds what is stored.
        ASSERT_NE(goods.Find_ByGoodsID(2), nullptr);
        // Text2To5 writes two to five decimals, so three trailing zeros are cut from the stored
        // text first: 9000000000.00000 becomes 9000000000.00, while 5025125628.14071 stays whole.
        EXPECT_EQ(
            TJxcDecimal::Text2To5(field == QLatin1String("SalesPrice") ? goods.Find_ByGoodsID(2)->SalesPrice
                                                                       : goods.Find_ByGoodsID(2)->CostPrice),
            stored.endsWith("000") ? stored.left(stored.size() - 3) : stored);
    }
    TJxcGoodsDialogMemory::LastRevisePriceRate = before;
}

// 工具箱 › 批量调价 with the rate typed key by key: a rate the question would
// show as 0 is refused in its window as 0 is; a rate that makes a price that
// was not 0 into 0 is refused naming the goods and asked again. Nothing
// changes then; a normal rate is stored.
TEST_F(GoodsFormTest, ABatchPriceRevisionRefusesARateThatWipesAPrice)
{
    AddGoods(1, QStringLiteral("垫片"), 1);
    AddGoods(2, QStringLiteral("螺丝"), 1);
    TJxcStockScreensSetup::Register();
    const QString before = std::exchange(TJxcGoodsDialogMemory::LastRevisePriceRate, QStringLiteral("1.05"));
    // InWindow and Said exclude each other: the rate is refused while its window is open, or after
    // it has closed, or, with both empty, it is accepted. %1 in Said stands for the name of the
    // price.
    struct Case {
        const char* Rate;
        const char* InWindow; // the rate window's refusal; empty: it closes
        const char* Said; // then said, naming the goods; empty: the question
        const char* Stored; // 垫片's (10) and 螺丝's (0.00001) afterwards
    };
    // At six places 0.0000004 reads 0.000000 and is refused in the window, while 0.0000009 reads
    // 0.000001 and gets past it. New prices round to five places: 0.00001 × 0.4 = 0.000004 becomes
    // 0 and is refused, 0.00001 × 0.5 = 0.000005 rounds up to 0.00001 and is stored.
    const Case cases[] = {
        {"0", "调价系数不能为0", "", "10.00000|0.00001"},
        {"0.0000001", "调价系数不能为0", "", "10.00000|0.00001"},
        {"0.0000004", "调价系数不能为0", "", "10.00000|0.00001"},
        {"0.4", "", "商品“螺丝”的%1 0.00001 × 调价系数 0.400000 = 0，新价格不能为0，请重新输入调价系数。",
            "10.00000|0.00001"},
        // The factor named is the one worked with, not its six places.
        {"0.0000009", "",
            "商品“螺丝”的%1 0.00001 × 调价系数 0.0000009 = 0，新价格不能为0，请重新输入调价系数。",
            "10.00000|0.00001"},
        {"0.5", "", "", "5.00000|0.00001"},
    };
    for (const char* field : {"CostPrice", "SalesPrice"}) {
        const QString priceName = QLatin1String(field) == QLatin1String("CostPrice")
            ? QStringLiteral("成本价")
            : QStringLiteral("销售价");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.Rate);
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set %1=10 where GoodsID=1").arg(field)));
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set %1=0.00001 where GoodsID=2").arg(field)));
            ASSERT_TRUE(goods.LoadFromDB_All());
            ui.Messages.clear();
            // An answer left over from the case before would be given to a question of this one,
            // so the queue is emptied along with the messages.
            ui.MessageAnswers.clear();
            bool stayedOpen = false;
            QString reopened;
            WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
                // 真的要批量修改…？ and the question after the rate: yes.
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                WhenShown<TJxcDlgRevisePriceBatch>([&](TJxcDlgRevisePriceBatch* d) {
                    typedkeys::Retype(d->EditRate, QString::fromLatin1(c.Rate));
                    // The second handler is set up just for the cases in which the window opens
                    // again; in the others no such window comes.
                    if (*c.Said)
                        // Refused after the window: it opens again; 取消.
                        WhenShown<TJxcDlgRevisePriceBatch>([&](TJxcDlgRevisePriceBatch* again) {
                            reopened = again->EditRate->text();
                            typedkeys::Esc(again->EditRate);
                        });
                    typedkeys::Enter(d->EditRate);
                    // Still visible after Enter means that the window itself refused the rate. It
                    // then has to be closed with Esc, or the modal call would not return.
                    stayedOpen = d->isVisible();
                    if (stayedOpen)
                        typedkeys::Esc(d->EditRate);
                });
                (QLatin1String(field) == QLatin1String("SalesPrice") ? f->frmMaster->popRevisePrice_Sales
                                                                     : f->frmMaster->popRevisePrice_Cost)
                    ->trigger();
                f->reject();
            });
            TBusinessModules::Show_Goods();
            // Joins the two goods into one row, so a single text shows both prices. A refusal must
            // leave both alone, including the 10 that the rate would not have wiped.
            EXPECT_EQ(
                Text(QStringLiteral("select cast(a.%1 as varchar(30)) || '|' || cast(b.%1 as varchar(30)) "
                                    "from t_Jxc_Goods a, t_Jxc_Goods b where a.GoodsID=1 and b.GoodsID=2")
                         .arg(field)),
                QString::fromLatin1(c.Stored));
            // The first message is the question before the rate window, so index 1 is what
            // followed the rate. The check is fatal because the lines below read that entry.
            ASSERT_GE(ui.Messages.size(), 2);
            EXPECT_EQ(stayedOpen, *c.InWindow != 0);
            if (*c.InWindow) {
                EXPECT_EQ(ui.Messages.size(), 2);
                EXPECT_EQ(ui.Messages[1].Text, QString::fromUtf8(c.InWindow));
            } else if (*c.Said) {
                EXPECT_EQ(ui.Messages.size(), 2);
                EXPECT_EQ(ui.Messages[1].Text, QString::fromUtf8(c.Said).arg(priceName));
                EXPECT_EQ(ui.Messages[1].Flags, MsgFlags::IconStop);
                // The reopened window must offer the rate as it was typed, not the remembered 1.05
                // or a rounded form.
                EXPECT_EQ(reopened, QString::fromLatin1(c.Rate));
            } else {
                ASSERT_EQ(ui.Messages.size(), 2);
                // The confirmation names the rate with six places, the form in which the refused
                // tiny rates would have read as 0.
                EXPECT_TRUE(ui.Messages[1].Text.contains(QStringLiteral("调价系数：0.500000")))
                    << ui.Messages[1].Text.toStdString();
            }
        }
    }
    TJxcGoodsDialogMemory::LastRevisePriceRate = before;
}
