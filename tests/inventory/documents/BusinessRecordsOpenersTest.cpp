// The related-records window as each opener shows it over one small shop:
// two customers, a supplier, two goods, their stock-outs, receipts and
// invoices and a production order. Every opener captions its subject and
// lists only that subject's rows; the record lists' menus reach them.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormProduction.h"
#include "support/ModalDriver.h"
#include "ui/GridMenus.h"

#include <QAction>
#include <QBrush>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace businessrecordsopenerstest_detail {

// What one window showed: its caption, and per page the tab text and the
// number of rows of its list (-1 for a page without a list).
struct Shown {
    // Pages and Rows run in parallel: entry i of both describes tab i.
    QString Caption;
    QStringList Pages;
    QList<int> Rows;
};

// Runs an opener and reports what its window showed. The handler is registered first, because the
// window is read and rejected while AOpen is still running; by the time AOpen returns, the record
// is filled. If no window of this type appears, the caption and lists stay empty. AResult receives
// the opener's own answer.
Shown Open(const std::function<bool()>& AOpen, bool* AResult = nullptr)
{
    Shown shown;
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&shown](TJxcDlgBusinessRecords* D) {
        shown.Caption = D->windowTitle();
        for (int i = 0; i < D->PageControlDetails->count(); ++i) {
            shown.Pages << D->PageControlDetails->tabText(i);
            // value(i) gives a null frame when there are fewer frames than tabs, where at(i) would
            // assert. The -1 keeps a page without a grid apart from a grid with 0 rows.
            auto* grid = gridinput::GridIn(D->Frames().value(i));
            shown.Rows << (grid ? grid->model()->rowCount() : -1);
        }
        D->reject();
    });
    const bool ok = AOpen();
    if (AResult)
        *AResult = ok;
    return shown;
}

} // namespace businessrecordsopenerstest_detail

namespace bro_d = businessrecordsopenerstest_detail;

// Adds the records of the small shop to the purchase database and installs the real openers behind
// the menus, so that a triggered menu item reaches the real window. The hooks are program-wide, so
// they are saved before and put back after each test.
class RecordsOpenersDb : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        // These copies must be taken before the Install and Register calls below; taken later,
        // they could already hold the hooks of this fixture, and TearDown would leave them in
        // place for other tests.
        salesHooks = JxcSalesGridHooks();
        accountHooks = JxcAccountChangeHooks();
        goodsHooks = JxcGoodsGridHooks();
        TJxcDlgBusinessRecords_UI::Install();
        TJxcSalesStateScreensSetup::Register();
        TJxcStockScreensSetup::Register();
        TJxcProductionScreensSetup::Register();

        // The ids come from AddFriend, so the statements below take them through arg, while the
        // ids of goods, orders and lines are fixed numbers that the tests quote.
        customerA = AddFriend(fkJxcCustomer, "华强五金");
        customerB = AddFriend(fkJxcCustomer, "南方电器");
        supplier = AddFriend(fkJxcSupplier, "五金批发");
        AddGoods(1, "螺丝", 100);
        AddGoods(2, "螺母", 100);
        // A line id is its order's number followed by the row: 132 is row 2 of order 13. Order 13
        // sells 2 of goods 2 at 10 and 1 of goods 1 at 0, so its lines add up to quantity 3 and
        // money 20.
        AddSales(12, customerA, "华强五金", 30);
        AddSalesLine(121, 12, 1, 1, "螺丝", 3, 10, 3);
        AddSales(13, customerB, "南方电器", 20);
        AddSalesLine(131, 13, 1, 2, "螺母", 2, 10, 2);
        AddSalesLine(132, 13, 2, 1, "螺丝", 1, 0, 1);
        // The row counts in the tests come from these records. Goods 1 has the stock changes 1, 3,
        // 4 and 5 (two sales, a receipt, a use as material), so its change list shows 4 rows;
        // goods 2 has changes 2 and 6. Sales stock-outs own changes 1 to 3, so they count as 2 by
        // stock-out but 3 by line. Adding a record here means checking the expected counts of each
        // test.
        for (const QString& sql :
            {
                // One stock-out per order; order 13 moved both its lines.
                QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, OutTimes, "
                               "CreationDateTime) values (1, 12, %1, 1, '2026-12-02 09:00:00')")
                    .arg(customerA),
                QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, OutTimes, "
                               "CreationDateTime) values (2, 13, %1, 1, '2026-12-02 10:00:00')")
                    .arg(customerB),
                QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, OutID, SalesID, SalesDetailID, "
                               "GoodsID, GoodsName, StockChangeAction, OutQty, CreationDateTime) "
                               "values (1, 1, 12, 121, 1, '螺丝', 2, 3, '2026-12-02 09:00:00')"),
                QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, OutID, SalesID, SalesDetailID, "
                               "GoodsID, GoodsName, StockChangeAction, OutQty, CreationDateTime) "
                               "values (2, 2, 13, 131, 2, '螺母', 2, 2, '2026-12-02 10:00:00')"),
                QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, OutID, SalesID, SalesDetailID, "
                               "GoodsID, GoodsName, StockChangeAction, OutQty, CreationDateTime) "
                               "values (3, 2, 13, 132, 1, '螺丝', 2, 1, '2026-12-02 10:00:00')"),
                QStringLiteral("insert into t_Jxc_Sales_Invoice (InvoiceID, SalesID, FriendID, InvoiceMoney, "
                               "CreationDateTime) values (1, 12, %1, 30, '2026-12-03 09:00:00')")
                    .arg(customerA),
                QStringLiteral("insert into t_Jxc_Sales_Invoice (InvoiceID, SalesID, FriendID, InvoiceMoney, "
                               "CreationDateTime) values (2, 13, %1, 20, '2026-12-03 09:00:00')")
                    .arg(customerB),
                // One purchase received and invoiced.
                QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, GoodsID, "
                               "GoodsName, QtyKind, QtyStr, Qty, StockInQty, Price, Money) "
                               "values (201, 20, 1, 1, '螺丝', 0, '5', 5, 5, 2, 10)"),
                QStringLiteral("insert into t_Jxc_Stock_In (InID, PurchaseID, FriendID, InTimes, "
                               "CreationDateTime) values (1, 20, %1, 1, '2024-03-16 09:00:00')")
                    .arg(supplier),
                QStringLiteral(
                    "insert into t_Jxc_Stock_Change (ChangeID, InID, PurchaseID, PurchaseDetailID, "
                    "GoodsID, GoodsName, StockChangeAction, InQty, CreationDateTime) "
                    "values (4, 1, 20, 201, 1, '螺丝', 1, 5, '2024-03-16 09:00:00')"),
                QStringLiteral(
                    "insert into t_Jxc_Purchase_Invoice (InvoiceID, PurchaseID, FriendID, "
                    "InvoiceMoney, CreationDateTime) values (1, 20, %1, 10, '2024-03-17 09:00:00')")
                    .arg(supplier),
                // Nuts made of screws: the material went out, the product came in.
                QStringLiteral(
                    "insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, ProductionQty, "
                    "ProductionState, CreationDateTime) values (30, 2, '螺母', 10, 2, "
                    "'2026-12-04 09:00:00')"),
                QStringLiteral("insert into t_Jxc_Production_Detail (DetailID, RowNo, ProductionID, GoodsID, "
                               "GoodsName, RequiredQty, MaterialQty, StockOutQty) "
                               "values (301, 1, 30, 1, '螺丝', 4, 4, 4)"),
                QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, ProductionID, ProductionDetailID, "
                               "GoodsID, GoodsName, StockChangeAction, OutQty, CreationDateTime) "
                               "values (5, 30, 301, 1, '螺丝', 4, 4, '2026-12-04 09:00:00')"),
                QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, ProductionID, GoodsID, GoodsName, "
                               "StockChangeAction, InQty, CreationDateTime) "
                               "values (6, 30, 2, '螺母', 5, 10, '2026-12-05 09:00:00')"),
            })
            ASSERT_TRUE(Exec(sql)) << sql.toStdString() << db.LastExceptionMessage.toStdString();
        AddPurchase(20, supplier, 10, 5);
    }
    // Undoes SetUp before the base class takes its part down. The three hook records return to
    // their saved copies; the other openers were not saved, so they are simply emptied.
    void TearDown() override
    {
        JxcSalesGridHooks() = salesHooks;
        JxcAccountChangeHooks() = accountHooks;
        JxcGoodsGridHooks() = goodsHooks;
        TDmBaseDataGrid_RightMenu::SetOpener({});
        TJxcDlgGoods::BusinessRecordsOpener() = {};
        TFrameEditGrid_ForJxcGoods::BusinessRecordsHook() = {};
        PurchaseDb::TearDown();
    }

    // Ids given by AddFriend in SetUp; 0 until then.
    int customerA = 0;
    int customerB = 0;
    int supplier = 0;
    TJxcSalesGridHooks salesHooks;
    TJxcAccountChangeHooks accountHooks;
    TJxcGoodsGridHooks goodsHooks;
};

// A table of openers, each with the caption, tabs and row counts its window must show. Checks go
// on after a failed case, and the name in the message tells which one it was.
TEST_F(RecordsOpenersDb, EachOpenerCaptionsItsSubjectAndListsItsRows)
{
    using UI = TJxcDlgBusinessRecords_UI;
    // Rows has one entry per page, in tab order, with -1 for a page without a list, as Open
    // records it.
    struct Case {
        const char* Name;
        std::function<bool()> Open;
        QString Caption;
        QStringList Pages;
        QList<int> Rows;
    };
    // Three cases use this text, one alone and two behind a page title. The number joins a prefix,
    // the creation date 2026-12-04 and the id 30 filled up to six digits.
    const QString production = QStringLiteral("生产单：SC-20261204-000030，产品名称：螺母，生产数量：10");
    const QList<Case> cases = {
        {"all invoices", [] { return UI::Show_AllRecords_SalesInvoice(nullptr); }, "开票记录（全部）",
            {"开票记录"}, {2}},
        {"all stock-outs", [] { return UI::Show_AllRecords_SalesStockOut(nullptr); }, "销售出库记录（全部）",
            {"销售出库记录"}, {2}},
        {"all stock-out lines", [] { return UI::Show_AllRecords_SalesStockOutDetail(nullptr); },
            "销售出库记录（全部）", {"销售出库记录"}, {3}},
        {"all purchase invoices", [] { return UI::Show_AllRecords_PurchaseInvoice(nullptr); },
            "采购发票记录（全部）", {"采购发票记录"}, {1}},
        {"all receipts", [] { return UI::Show_AllRecords_PurchaseStockIn(nullptr); }, "采购入库记录（全部）",
            {"采购入库记录"}, {1}},
        {"all receipt lines", [] { return UI::Show_AllRecords_PurchaseStockInDetail(nullptr); },
            "采购入库记录（全部）", {"采购入库记录"}, {1}},
        {"customer's invoices", [this] { return UI::Show_FriendID_SalesInvoice(nullptr, customerA); },
            "开票记录 - 客户：华强五金", {"开票记录"}, {1}},
        {"customer's stock-out lines",
            [this] { return UI::Show_FriendID_SalesStockOutDetail(nullptr, customerB); },
            "出库记录 - 客户：南方电器", {"出库记录"}, {2}},
        {"supplier's invoices", [this] { return UI::Show_FriendID_PurchaseInvoice(nullptr, supplier); },
            "采购发票记录 - 供应商：五金批发", {"采购发票记录"}, {1}},
        {"supplier's receipt lines",
            [this] { return UI::Show_FriendID_PurchaseStockInDetail(nullptr, supplier); },
            "入库记录 - 供应商：五金批发", {"入库记录"}, {1}},
        {"order's stock-out lines", [] { return UI::Show_SalesID_SalesStockOutDetail(nullptr, 13); },
            "出库记录 - 销售单：XS-20261201-000013，商品数量：0，销售金额：￥20.00", {"出库记录"}, {2}},
        {"line's stock-out lines", [] { return UI::Show_SalesDetailID_SalesStockOutDetail(nullptr, 132); },
            "出库记录 - 销售单：XS-20261201-000013，商品名称：螺丝", {"出库记录"}, {1}},
        {"purchase's receipt lines", [] { return UI::Show_PurchaseID_StockInDetail(nullptr, 20); },
            "入库明细 - 采购单：CG-20240315-000020，商品数量：5，采购金额：￥10.00", {"入库明细"}, {1}},
        {"production's records", [] { return UI::Show_ProductionID_AllFrames(nullptr, 30); }, production,
            {"所需物料明细", "物料出库记录", "成品入库记录"}, {1, 1, 1}},
        {"production's material", [] { return UI::Show_ProductionID_MaterialStockOut(nullptr, 30); },
            "物料出库记录 - " + production, {"物料出库记录"}, {1}},
        {"production's product", [] { return UI::Show_ProductionID_ProductStockIn(nullptr, 30); },
            "成品入库记录 - " + production, {"成品入库记录"}, {1}},
        {"goods' stock-out lines", [] { return UI::Show_GoodsID_SalesStockOutDetail(nullptr, 1); },
            "出库记录 - 商品名称：螺丝", {"出库记录"}, {2}},
        {"goods' receipt lines", [] { return UI::Show_GoodsID_PurchaseStockInDetail(nullptr, 1); },
            "入库记录 - 商品名称：螺丝", {"入库记录"}, {1}},
        {"goods' production", [] { return UI::Show_GoodsID_Production(nullptr, 2); },
            "生产记录 - 商品名称：螺母", {"生产记录"}, {1}},
        {"goods' stock changes", [] { return UI::Show_GoodsID_StockChange(nullptr, 1); },
            "库存变动 - 商品名称：螺丝", {"库存变动"}, {4}},
        {"line editor: all", [] { return UI::Show_GoodsID_ForDetailEditor_All(nullptr, 1); },
            "商品相关记录 - 商品名称：螺丝", {"商品信息", "销售记录", "采购记录", "生产记录", "库存变动"},
            {-1, 2, 1, 0, 4}},
        {"line editor: sales", [] { return UI::Show_GoodsID_ForDetailEditor_SalesDetail(nullptr, 2); },
            "销售记录 - 商品名称：螺母", {"销售记录"}, {1}},
        {"line editor: purchases", [] { return UI::Show_GoodsID_ForDetailEditor_PurchaseDetail(nullptr, 1); },
            "采购记录 - 商品名称：螺丝", {"采购记录"}, {1}},
    };
    for (const Case& c : cases) {
        // Starts as false, so the check below holds only when the opener itself reports success.
        bool ok = false;
        const bro_d::Shown shown = bro_d::Open(c.Open, &ok);
        EXPECT_TRUE(ok) << c.Name;
        EXPECT_EQ(shown.Caption, c.Caption) << c.Name;
        EXPECT_EQ(shown.Pages, c.Pages) << c.Name;
        EXPECT_EQ(shown.Rows, c.Rows) << c.Name;
    }

    // A subject that is not there opens nothing.
    for (const auto& open : std::initializer_list<std::function<bool()>> {
             [] { return UI::Show_SalesDetailID_SalesStockOutDetail(nullptr, 999); },
             [] { return UI::Show_ProductionID_AllFrames(nullptr, 999); },
             [] { return UI::Show_PurchaseID_StockInDetail(nullptr, 999); },
             [] { return UI::Show_GoodsID_StockChange(nullptr, 999); },
             [] { return UI::Show_FriendID_SalesInvoice(nullptr, 999); }})
        EXPECT_FALSE(open());
}

// Opens the window with all pages for a supplier and checks that its tabs are those of purchasing,
// with no sales page among them.
TEST_F(RecordsOpenersDb, TheSupplierPagesListThePurchaseSide)
{
    const bro_d::Shown shown = bro_d::Open(
        [this] { return TJxcDlgBusinessRecords_UI::Show_FriendID_AllFrames(nullptr, supplier); });
    EXPECT_EQ(shown.Caption, "供应商：五金批发");
    EXPECT_EQ(
        shown.Pages, QStringList({"供应商资料", "采购单", "采购商品", "付款记录", "入库记录", "采购发票"}));
    EXPECT_EQ(shown.Rows, QList<int>({-1, 1, 1, 0, 1, 1}));
}

// The menu items take their captions from the current row, and triggering them opens the records
// of that row's customer or goods.
TEST_F(RecordsOpenersDb, TheStockOutLinesMenuOpensTheRowsCustomerAndGoods)
{
    TJxcFrameSalesStockOutDetailGrid list;
    ASSERT_TRUE(list.LoadRecords_All());
    // The footer adds up the three stock-out lines: 3 + 2 + 1 = 6.
    EXPECT_EQ(gridtexts::Footer(list.Grid1, QStringLiteral("OutQty")), "6");
    list.Query()->First(); // the line of order 12
    // The captions are written when the menu is about to show. Emitting the signal brings them up
    // to date for the current row without putting a menu on screen.
    emit list.PopupMenuRight->aboutToShow();
    EXPECT_EQ(list.popFriendRecords->text(), "查看出库记录 <客户名称：华强五金>");
    EXPECT_EQ(list.popGoodsRecords->text(), "查看出库记录 <商品名称：螺丝>");
    EXPECT_EQ(list.popSalesRecords->text(), "查看出库记录 <销售单号：XS-20261201-000012>");
    EXPECT_TRUE(list.popFriendRecords->isEnabled());

    // The lambda's result plays no part here: trigger() gives no answer back, so the window's
    // caption is what proves that the item worked.
    EXPECT_EQ(bro_d::Open([&list] {
        list.popFriendRecords->trigger();
        return true;
    }).Caption,
        "出库记录 - 客户：华强五金");
    // Goods 1 went out with changes 1 and 3, to two different customers. Two rows therefore show
    // that the window filters by goods and not by the current row's customer as well.
    EXPECT_EQ(bro_d::Open([&list] {
        list.popGoodsRecords->trigger();
        return true;
    }).Rows,
        QList<int>({2}));
    EXPECT_EQ(bro_d::Open([&list] {
        list.popAllRecords->trigger();
        return true;
    }).Caption,
        "销售出库记录（全部）");

    // An empty list offers the items disabled, naming nobody.
    TJxcFrameSalesStockOutDetailGrid empty;
    // No goods has the id 999. The load still succeeds and leaves an empty list, which is a
    // different outcome from a failed load.
    ASSERT_TRUE(empty.LoadRecords_ByGoodsID(999));
    emit empty.PopupMenuRight->aboutToShow();
    EXPECT_EQ(empty.popFriendRecords->text(), "查看出库记录 <客户名称：无>");
    EXPECT_FALSE(empty.popFriendRecords->isEnabled());
}

// Follows one purchase through its receipt lines and its receipts, checking the texts found for a
// row and the windows its menus open.
TEST_F(RecordsOpenersDb, TheReceiptLinesListShowsAReceivedPurchaseAndOpensItsNeighbours)
{
    TJxcFramePurchaseStockInDetailGrid list;
    ASSERT_TRUE(list.LoadRecords_ByPurchaseID(20));
    ASSERT_EQ(list.Grid1->model()->rowCount(), 1);
    // Reads the text of the list's current row, which after loading a single line is that line.
    auto text = [&list](const char* AField) { return list.CurrentTextOf(QLatin1String(AField)); };
    EXPECT_EQ(text("GoodsName"), "螺丝");
    // Stock change 4 stores only the purchase's number and no supplier, so the name has to be
    // found by way of order 20.
    EXPECT_EQ(text("Calc_FriendName"), "五金批发");
    // The date in the number is 2024-03-15 while the receipt was made on 2024-03-16, so the number
    // is built from the purchase order and not from the receipt.
    EXPECT_EQ(text("Calc_PurchaseIDString"), "CG-20240315-000020");
    EXPECT_EQ(gridtexts::Footer(list.Grid1, QStringLiteral("InQty")), "5");
    emit list.PopupMenuRight->aboutToShow();
    // The spaces inside the word for supplier belong to the caption; the comparison is exact, so
    // they must stay.
    EXPECT_EQ(list.popFriendRecords->text(), "查看入库记录 <供 应 商：五金批发>");
    EXPECT_EQ(list.popPurchaseRecords->text(), "查看入库记录 <采购单号：CG-20240315-000020>");
    EXPECT_EQ(bro_d::Open([&list] {
        list.popGoodsRecords->trigger();
        return true;
    }).Caption,
        "入库记录 - 商品名称：螺丝");
    // Loading again replaces the rows already in the list. Customer A has bought but never
    // supplied anything, so none remain.
    ASSERT_TRUE(list.LoadRecords_ByFriendID(customerA));
    EXPECT_EQ(list.Grid1->model()->rowCount(), 0);

    // The receipts list leads to the lines of the row's order.
    TJxcFramePurchaseStockInGrid receipts;
    // Lists receipts rather than their lines: this menu's item passes on the order number of the
    // receipt's row, and the window it opens shows the single line of order 20.
    ASSERT_TRUE(receipts.LoadRecords_ByFriendID(supplier));
    emit receipts.PopupMenuRight->aboutToShow();
    EXPECT_EQ(receipts.popLines->text(), "查看入库明细 <采购单号：CG-20240315-000020>");
    const bro_d::Shown lines = bro_d::Open([&receipts] {
        receipts.popLines->trigger();
        return true;
    });
    EXPECT_EQ(lines.Pages, QStringList({"入库明细"}));
    EXPECT_EQ(lines.Rows, QList<int>({1}));
}

// The sales-line list's right menu carries the related records of the row's
// goods and order; they open the window on that goods and that order.
TEST_F(RecordsOpenersDb, TheSalesLineMenuOpensTheRowsGoodsAndOrderRecords)
{
    TJxcFrameSalesDetailGrid list;
    ASSERT_TRUE(list.LoadRecords_ByFriendID(customerB)); // the last line current: 螺丝 of order 13
    EXPECT_EQ(gridtexts::Footer(list.Grid1, QStringLiteral("QtyStr")), "3");
    EXPECT_EQ(gridtexts::Footer(list.Grid1, QStringLiteral("Money")), "20.00");
    emit list.PopupMenuRight->aboutToShow();
    // Keyed by caption, so the items can be picked by the text a user reads. Hidden items are left
    // out: a caption that is present but not visible counts as missing.
    QMap<QString, QAction*> items;
    for (QAction* a : list.PopupMenuRight->actions())
        if (a->isVisible() && !a->isSeparator())
            items.insert(a->text(), a);
    for (const char* caption :
        {"查看销售记录 <螺丝>", "查看采购记录 <螺丝>", "查看关联数据 <销售单号：XS-20261201-000013>",
            "查看关联数据 <商品名称：螺丝>", "查看关联数据 <客户名称：南方电器>"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(caption)))
            << caption << " among " << items.keys().join(" | ").toStdString();

    // A caption not in the map gives a null item. Nothing is triggered then, and the empty result
    // fails the comparisons instead of ending the program on a null pointer.
    auto open = [&items](const char* ACaption) {
        QAction* item = items.value(QString::fromUtf8(ACaption));
        return bro_d::Open([item] {
            if (item)
                item->trigger();
            return true;
        });
    };
    const bro_d::Shown goods = open("查看销售记录 <螺丝>");
    EXPECT_EQ(goods.Caption, "销售明细 - 商品名称：螺丝");
    EXPECT_EQ(goods.Rows, QList<int>({2}));
    const bro_d::Shown order = open("查看关联数据 <销售单号：XS-20261201-000013>");
    EXPECT_EQ(order.Pages, QStringList({"收款记录", "出库记录", "开票记录"}));
    // No collection was entered for order 13. It has one stock-out with two lines, so the 1 shows
    // that this page lists stock-outs and not their lines.
    EXPECT_EQ(order.Rows, QList<int>({0, 1, 1}));
}

// The window of one order or goods shows its number or name in blue on
// every list, title too; a purchase order's payment and receipt pages carry
// no commands.
TEST_F(RecordsOpenersDb, ASubjectsWindowMarksItAndKeepsCommandsOffItsRecords)
{
    using UI = TJxcDlgBusinessRecords_UI;
    const QColor blue(0, 0, 255);
    // Field names the column that identifies the window's subject; each page is asked for that
    // column.
    struct Case {
        std::function<bool()> Open;
        const char* Field;
        QList<bool> Marked; // per page
    };
    // The first page of the goods window holds the goods' details and no grid, so it can't have a
    // marked column and counts as false.
    const QList<Case> cases = {
        {[] { return UI::Show_SalesID_AllFrames(nullptr, 13); }, "Calc_SalesIDString", {true, true, true}},
        {[] { return UI::Show_GoodsID_AllFrames(nullptr, 1); }, "GoodsName", {false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        QList<bool> marked;
        const QString field = QLatin1String(c.Field);
        // Open records only captions and counts, so this test registers its own handler: column
        // colours must be read while the window still exists.
        modaldriver::WhenShown<TJxcDlgBusinessRecords>([&marked, &field, blue](TJxcDlgBusinessRecords* D) {
            for (QWidget* frame : D->Frames()) {
                TDBGridEh* grid = gridinput::GridIn(frame);
                // Missing parts pass through as null: a page without a grid has no column, its
                // section is -1, and the test below stops at the null column and yields false.
                const TColumnEh* col = grid ? grid->FieldColumn(field) : nullptr;
                const int section = col ? grid->SectionOfColumn(col) : -1;
                // The cells take their colour from the column and the title takes its own from the
                // header data, so both must be blue for the page to count as marked.
                marked << (col && col->FontColor == blue
                    && grid->model()
                            ->headerData(section, Qt::Horizontal, Qt::ForegroundRole)
                            .value<QBrush>()
                            .color()
                        == blue);
            }
            D->reject();
        });
        ASSERT_TRUE(c.Open()) << c.Field;
        EXPECT_EQ(marked, c.Marked) << c.Field;
    }

    // One entry per page: the texts of the buttons that its tool bar offers.
    QList<QStringList> tools;
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&tools](TJxcDlgBusinessRecords* D) {
        for (QWidget* frame : D->Frames()) {
            QStringList shown;
            // The cast is used without a check, so this handler suits only a window whose pages
            // are all data grid frames, as those of a purchase order are.
            auto* list = qobject_cast<TBaseFrameDataGrid*>(frame);
            // Only buttons placed directly on the tool bar are looked at. isHidden() tells whether
            // the button itself was hidden; isVisible() would also be false for buttons on tabs
            // that are not in front, and their lists would come out empty.
            for (QToolButton* b :
                list->pnlBasicToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                if (!b->isHidden() && !b->text().isEmpty())
                    shown << b->text();
            tools << shown;
        }
        D->reject();
    });
    ASSERT_TRUE(UI::Show_PurchaseID_AllFrames(nullptr, 20));
    // Stops the test if the number of pages differs, since at() below requires the index to exist.
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools.at(0), QStringList({"刷新", "工具箱"}));
    EXPECT_EQ(tools.at(1), QStringList({"刷新", "工具箱"}));
    // The third page keeps its invoice command beside the general ones, so this looks for that one
    // text and leaves the rest of the bar open.
    EXPECT_TRUE(tools.at(2).contains("采购发票")) << tools.at(2).join(",").toStdString();
}

// A customer's talk list: its menu's "查看全部交流记录" opens every talk of
// every customer in the related-records window.
TEST_F(RecordsOpenersDb, TheTalkListsMenuOpensAllTalks)
{
    // One talk for each customer: the list of customer A must show 1 row and the window of all
    // talks 2, so a filter carried over from the list would be noticed.
    for (int id : {1, 2})
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Friend_Talk (TalkID, FriendID, Content, CreationDateTime) "
                                "values (%1, %2, '回访', '2026-12-05 09:00:00')")
                     .arg(id)
                     .arg(id == 1 ? customerA : customerB)));
    db.CommitTrans();
    TJxcFrameFriendTalkGrid talks;
    ASSERT_TRUE(talks.LoadRecords_ByFriendID(customerA));
    // Only customer A's talk, although two are stored; this is the count the window below has to
    // exceed.
    EXPECT_EQ(talks.Grid1->model()->rowCount(), 1);
    EXPECT_EQ(talks.popAllTalks->text(), QStringLiteral("查看全部交流记录"));
    const bro_d::Shown shown = bro_d::Open([&talks] {
        talks.popAllTalks->trigger();
        return true;
    });
    EXPECT_EQ(shown.Caption, QStringLiteral("交流记录（全部）"));
    EXPECT_EQ(shown.Pages, QStringList({QStringLiteral("交流记录")}));
    EXPECT_EQ(shown.Rows, QList<int>({2}));
}

// The collections list: a right click names the row's customer, order and
// account in the items, and each opens its records; "查看销售单" opens the
// order. An empty list names nobody and offers nothing for a row.
TEST_F(RecordsOpenersDb, TheCollectionListsRightClickNamesTheRowAndOpensItsRecords)
{
    // One collection that carries customer A, order 12 and an account name, so each of the three
    // filters in the menu has to find this same single row.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, SalesID, "
                            "FriendID, InMoney, OutMoney, AccountName, CreationDateTime) "
                            "values (1, 1, 12, %1, 10, 0, '微信', '2026-12-05 09:00:00')")
                 .arg(customerA)));
    db.CommitTrans();
    TJxcFrameAccountChangeGrid1_SalesCollection list;
    // The list is given a size and shown before loading, because a right click on row 0 needs a
    // row that is laid out on screen.
    list.resize(900, 400);
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    gridinput::TShownMenu menu = gridinput::RightClickRow(list.Grid1, 0, list.PopupMenuRight);
    // Compares the whole menu in order, so an extra, missing or moved item fails as well as a
    // wrong text.
    EXPECT_EQ(menu.Captions,
        QStringList({"修改收款记录", "查看销售单", "查看收款记录 <客户名称：华强五金>",
            "查看收款记录 <销售单号：XS-20261201-000012>", "查看收款记录 <账户名称：微信>",
            "查看全部收款记录", "刷新"}));
    // An empty Caption means that the full text is not compared; for that case only the order
    // number must appear in the window's title.
    struct Case {
        const char* Item;
        QString Caption;
        QStringList Pages;
    };
    const Case cases[] = {
        {"查看收款记录 <客户名称：华强五金>", "收款记录 - 客户：华强五金", {"收款记录"}},
        {"查看收款记录 <销售单号：XS-20261201-000012>", {}, {"收款记录"}},
        {"查看收款记录 <账户名称：微信>", "收款记录 - 账户：微信", {"收款记录"}},
    };
    for (const Case& c : cases) {
        // value() gives null for an unknown caption, so the assertion has to come before the item
        // is used.
        QAction* item = menu.Items.value(QString::fromUtf8(c.Item));
        ASSERT_NE(item, nullptr) << c.Item;
        EXPECT_TRUE(item->isEnabled()) << c.Item;
        const bro_d::Shown shown = bro_d::Open([item] {
            item->trigger();
            return true;
        });
        if (!c.Caption.isEmpty())
            EXPECT_EQ(shown.Caption, c.Caption) << c.Item;
        else
            EXPECT_TRUE(shown.Caption.contains("XS-20261201-000012")) << shown.Caption.toStdString();
        EXPECT_EQ(shown.Pages, c.Pages) << c.Item;
        // SetUp enters no account change, so the collection added above is the one row whichever
        // way the records are filtered.
        EXPECT_EQ(shown.Rows, QList<int>({1})) << c.Item;
    }
    QString order;
    // A different window type from the one Open handles. Its handler must be registered before the
    // item is triggered, and it rejects the window so that order 12 stays as it was.
    modaldriver::WhenShown<TJxcDlgSales>([&order](TJxcDlgSales* d) {
        order = d->windowTitle();
        d->reject();
    });
    menu.Items.value("查看销售单")->trigger();
    EXPECT_TRUE(order.contains("XS-20261201-000012")) << order.toStdString();

    TJxcFrameAccountChangeGrid1_SalesCollection empty;
    empty.resize(900, 400);
    empty.show();
    // Customer B has no collection, so the list loads without a row while its menu still exists.
    ASSERT_TRUE(empty.LoadRecords_ByFriendID(customerB));
    emit empty.PopupMenuRight->aboutToShow();
    // Items are found by object name here, because their captions change with the row and name
    // nobody when there is none.
    for (QAction* a : empty.PopupMenuRight->actions()) {
        const QString name = a->objectName();
        // These names stand for the items that act on one row: the two that change something and
        // the family that filters by a value of the row. Items that need no row are left
        // unchecked.
        if (name == "popModifyRecord" || name == "popModifySales" || name.startsWith("popShowRecordsBy")) {
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
        }
        if (name == "popShowRecordsByFriendID") {
            EXPECT_EQ(a->text(), "查看收款记录 <客户名称：无>");
        }
    }
}

// The stock-out list leads to the row's order ("查看/修改销售单 <…>"); the
// invoice list changes an invoice from its "修改" button and its menu.
TEST_F(RecordsOpenersDb, TheStockOutListOpensTheOrderAndTheInvoiceListModifies)
{
    // Row 0 is expected to be the stock-out of order 12; the menu caption checked below carries
    // that order's number.
    TJxcFrameSalesStockOutGrid outs;
    outs.resize(900, 400);
    outs.show();
    ASSERT_TRUE(outs.LoadRecords_All());
    const gridinput::TShownMenu menu = gridinput::RightClickRow(outs.Grid1, 0, outs.PopupMenuRight);
    // Only the first two items matter to this test; mid(0, 2) leaves the rest of the menu free to
    // change.
    EXPECT_EQ(menu.Captions.mid(0, 2),
        QStringList({"查看/修改", "查看/修改销售单 <销售单号：XS-20261201-000012>"}));
    QString order;
    modaldriver::WhenShown<TJxcDlgSales>([&order](TJxcDlgSales* d) {
        order = d->windowTitle();
        d->reject();
    });
    // Makes sure the item exists, as value() on the next line would give a null pointer for a
    // missing caption.
    ASSERT_TRUE(menu.Items.contains("查看/修改销售单 <销售单号：XS-20261201-000012>"));
    menu.Items.value("查看/修改销售单 <销售单号：XS-20261201-000012>")->trigger();
    EXPECT_TRUE(order.contains("XS-20261201-000012")) << order.toStdString();

    TJxcFrameSalesInvoiceGrid invoices;
    invoices.resize(900, 400);
    invoices.show();
    ASSERT_TRUE(invoices.LoadRecords_All());
    EXPECT_TRUE(invoices.btnModify->isVisible());
    EXPECT_EQ(invoices.btnModify->text(), "修改");
    const gridinput::TShownMenu right = gridinput::RightClickRow(invoices.Grid1, 0, invoices.PopupMenuRight);
    ASSERT_FALSE(right.Captions.isEmpty());
    EXPECT_EQ(right.Captions.first(), "修改");
    // Runs the same check twice, once through the button and once through the menu item. Both must
    // open the same kind of window on an invoice; the second run enters the same remark again, so
    // the final check holds after either.
    for (auto click :
        std::initializer_list<std::function<void()>> {[&invoices] { invoices.btnModify->click(); },
            [&right] { right.Items.value("修改")->trigger(); }}) {
        QString title;
        // This window is accepted with btnOK and not rejected like the others, because the test is
        // about a change that reaches the list.
        modaldriver::WhenShown<TJxcDlgSalesMoney_Single>([&title](TJxcDlgSalesMoney_Single* d) {
            title = d->windowTitle();
            d->MemoRemark->setPlainText("已寄出");
            d->btnOK->click();
        });
        click();
        // Only the fixed start of the title is compared; the rest of the invoice number is left
        // open.
        EXPECT_TRUE(title.startsWith("查看销售开票记录 <KP-")) << title.toStdString();
    }
    // Reads the remark from the list without loading it again, so the list itself must have taken
    // up the change after the window closed.
    EXPECT_EQ(gridtexts::Column(invoices.Grid1, "Remark").value(0), "已寄出");
}

// No list's right menu shows a caption as designed: no leading "/" and no
// value name ("<客户名称：FriendName>") where the row's value belongs, with
// rows and without.
TEST_F(RecordsOpenersDb, NoListsMenuShowsADesignCaption)
{
    // Gives the money lists something to show. Without it the collections list would be empty in
    // both rounds, and its captions would never be tested against a real row.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, SalesID, "
                            "FriendID, InMoney, OutMoney, AccountName, CreationDateTime) "
                            "values (1, 1, 12, %1, 10, 0, '微信', '2026-12-05 09:00:00')")
                 .arg(customerA)));
    db.CommitTrans();
    // Holds a function that makes the list rather than the list itself, so that the frames are
    // created one at a time, when their turn in the loop comes.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TBaseFrameDataGrid>()> Make;
    };
    // Takes ownership of the new frame at once and loads it through its concrete type, then hands
    // it on as the common base, which is all the loop needs. A failed load is reported with
    // EXPECT_TRUE because ASSERT_TRUE returns without a value and can't be used in a function that
    // returns one.
    auto make = [](auto* AList, auto ALoad) {
        std::unique_ptr<TBaseFrameDataGrid> list(AList);
        EXPECT_TRUE(ALoad(*AList)) << list->objectName().toStdString();
        return list;
    };
    const QList<Case> cases = {
        {"sales", [&] { return make(new TJxcFrameSalesGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
        {"purchases",
            [&] { return make(new TJxcFramePurchaseGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
        {"sales lines",
            [&] { return make(new TJxcFrameSalesDetailGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
        {"purchase lines",
            [&] {
                return make(new TJxcFramePurchaseDetailGrid,
                    [this](auto& L) { return L.LoadRecords_ByFriendID(supplier); });
            }},
        {"stock-outs",
            [&] {
                return make(new TJxcFrameSalesStockOutGrid, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"stock-out lines",
            [&] {
                return make(
                    new TJxcFrameSalesStockOutDetailGrid, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"sales invoices",
            [&] { return make(new TJxcFrameSalesInvoiceGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
        {"receipts",
            [&] {
                return make(new TJxcFramePurchaseStockInGrid, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"receipt lines",
            [&] {
                return make(
                    new TJxcFramePurchaseStockInDetailGrid, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"purchase invoices",
            [&] {
                return make(new TJxcFramePurchaseInvoiceGrid, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"money",
            [&] {
                return make(new TJxcFrameAccountChangeGrid0, [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"collections",
            [&] {
                return make(new TJxcFrameAccountChangeGrid1_SalesCollection,
                    [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"payments",
            [&] {
                return make(new TJxcFrameAccountChangeGrid2_PurchasePayment,
                    [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"other income",
            [&] {
                return make(new TJxcFrameAccountChangeGrid3_OtherMoneyIn,
                    [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"other expense",
            [&] {
                return make(new TJxcFrameAccountChangeGrid4_OtherMoneyOut,
                    [](auto& L) { return L.LoadRecords_All(); });
            }},
        {"customers",
            [&] { return make(new TJxcFrameFriendGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
        {"talks",
            [&] { return make(new TJxcFrameFriendTalkGrid, [](auto& L) { return L.LoadRecords_All(); }); }},
    };
    // Parts of the value names that stand in the captions as designed. The finished captions put
    // the row's value there, so finding one of these means it was not replaced. "Friend" is cut
    // short so that it matches any name containing it.
    const QStringList names = {"Friend", "SalesIDString", "PurchaseIDString", "GoodsName", "AccountName",
        "ProductionIDString", "popHolder"};
    for (const Case& c : cases) {
        // The frame belongs to this round of the loop and is destroyed at its end, before the next
        // list is made.
        std::unique_ptr<TBaseFrameDataGrid> list = c.Make();
        list->resize(900, 400);
        list->show();
        // The frames are held as their common base here, so the menu is looked up by its object
        // name; a list without a menu of that name stops the test.
        auto* menu = list->findChild<QMenu*>(QStringLiteral("PopupMenuRight"));
        ASSERT_NE(menu, nullptr) << c.Name;
        // The round with rows must come first, because the other closes the dataset and nothing
        // opens it again.
        for (bool rows : {true, false}) {
            if (!rows && list->FDataSet)
                list->FDataSet->Close();
            // Emitted in each round, as captions left from the round with rows would hide what the
            // menu says without them.
            emit menu->aboutToShow();
            // A queue of menus still to look at: submenus are added at the end as they are met, so
            // nesting of any depth is covered without recursion.
            QList<QMenu*> menus {menu};
            while (!menus.isEmpty()) {
                QMenu* m = menus.takeFirst();
                for (QAction* a : m->actions()) {
                    // A hidden item is passed over together with its submenu, since nobody can
                    // reach either.
                    if (!a->isVisible() || a->isSeparator())
                        continue;
                    // Submenus are read as the main menu's signal leaves them; they get no
                    // aboutToShow of their own, so their captions must be ready by then.
                    if (a->menu())
                        menus << a->menu();
                    // A leading "/" belongs to a caption as designed and must be gone once the
                    // menu has been prepared for showing.
                    EXPECT_FALSE(a->text().startsWith(u'/')) << c.Name << ": " << a->text().toStdString();
                    for (const QString& n : names)
                        EXPECT_FALSE(a->text().contains(n)) << c.Name << ": " << a->text().toStdString();
                }
            }
        }
    }
}
