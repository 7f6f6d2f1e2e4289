// The production screens as the user meets them: the "组装生产" tab, the
// order dialog, begin and delete from the list, the material list with
// its export, and the pages of the related-records window.

#include "DocumentsFixture.h"
#include "GridTexts.h"
#include "GridUserInput.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcProductionEdit.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormProduction.h"
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"
#include "inventory/stock_reports/screens/JxcProductionPartList.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/FrameEditGrid.h"
#include "ui/ModuleTable.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

using modaldriver::WhenShown;

namespace productionscreenstest {

// Returns the headings a user can read, in column order; hidden columns are left out. A column
// without a caption of its own falls back to the display label of its field, and one with neither
// adds an empty string.
QStringList Titles(TDBGridEh* AGrid)
{
    QStringList out;
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (const TColumnEh* c = AGrid->Column(i); c->Visible())
            out << (c->Title.Caption.isEmpty() && c->Field() ? c->Field()->DisplayLabel() : c->Title.Caption);
    return out;
}

} // namespace productionscreenstest

// Fixture for the production screens: it writes orders and material lines straight into the
// tables, so a test can start from a known state without going through the dialog, and it opens
// the production tab through the module registry.
class ProductionScreensTest : public DocumentsDb {
protected:
    // Stores an order in state 0, the state the 准备 filter lists, with no material sums. ACreated
    // goes into the SQL as it stands, so it is either a literal with its own quotes or an
    // expression such as current_timestamp. AName is put between quotes unescaped and must not
    // contain an apostrophe.
    void AddOrder(int AID, int AGoodsID, const QString& AName, int AQty, const QString& ACreated)
    {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, "
                                        "ProductionQty, ProductionState, BeginProductionEmployeeID, "
                                        "FinishProductionEmployeeID, CreationDateTime, RequiredMaterialText) "
                                        "values (%1, %2, '%3', %4, 0, 0, 0, %5, '')")
                             .arg(AID)
                             .arg(AGoodsID)
                             .arg(AName)
                             .arg(AQty)
                             .arg(ACreated)))
            << db.LastExceptionMessage.toStdString();
    }
    // Stores a line with nothing issued yet (StockOutQty 0). MaterialQty is worked out here as
    // ARequired times AQty, so 3 per product for 2 products gives 6; AQty should match the order's
    // quantity where a test relies on both. The cost price is 1.5 whatever the goods itself costs.
    void AddLine(int ADetailID, int AOrderID, int ARowNo, int AGoodsID, const QString& AName,
        double ARequired, int AQty)
    {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Production_Detail (DetailID, RowNo, ProductionID, "
                                        "GoodsID, GoodsName, GoodsUnit, RequiredQty, ProductionQty, "
                                        "MaterialQty, StockOutQty, CostPrice) values (%1, %2, %3, %4, '%5', "
                                        "'个', %6, %7, %8, 0, 1.5)")
                             .arg(ADetailID)
                             .arg(ARowNo)
                             .arg(AOrderID)
                             .arg(AGoodsID)
                             .arg(AName)
                             .arg(ARequired)
                             .arg(AQty)
                             .arg(ARequired * AQty)))
            << db.LastExceptionMessage.toStdString();
    }
    // The stock and prices the expected numbers rest on: 10 of goods 1 at a cost of 2, none of
    // goods 2 at a cost of 0.5, and 5 of goods 3, which is the product the orders make.
    void Shop()
    {
        AddGoods(1, QStringLiteral("木板"), 10, 0, {}, 0, 0, 2);
        AddGoods(2, QStringLiteral("螺丝"), 0, 0, {}, 0, 0, 0.5);
        AddGoods(3, QStringLiteral("书架"), 5);
    }
    // The production tab as the program makes it, shown.
    static std::unique_ptr<QWidget> OpenTab()
    {
        // The form class has to be registered before the lookup in the next statement can find it.
        TJxcProductionScreensSetup::Register();
        const TFormClass formClass
            = TModuleFormRegistry::Find(TTabModuleDefine {TTabModuleID::tmJxcProduction, {}, {}});
        // Without a creator this stays null, and qobject_cast of null is null too, so the callers'
        // ASSERT_NE on the form catches a tab that was not made.
        std::unique_ptr<QWidget> made(formClass.Create ? formClass.Create(nullptr) : nullptr);
        if (made) {
            // The unique_ptr owns the form. With delete-on-close left on, the close() at the end
            // of a test would destroy the form, and the pointer would then destroy it a second
            // time.
            made->setAttribute(Qt::WA_DeleteOnClose, false);
            made->show();
            QApplication::processEvents();
        }
        return made;
    }
};

// Follows one order from the list through begin to the state filters. Order 2 needs 3*2=6 of goods
// 1, where 10 are in stock, and 0.5*2=1 of goods 2, where there is none, so one line has enough
// and the other lacks 1.
TEST_F(ProductionScreensTest, TabListsRecentOrdersWithTheirMaterialAndBeginsFromTheList)
{
    Shop();
    // Dated 2020 so that the ten-day view leaves it out; the state filter at the end must still
    // find it.
    AddOrder(1, 3, QStringLiteral("旧书架"), 1, QStringLiteral("'2020-01-01 08:00:00'"));
    AddOrder(2, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    AddLine(1, 2, 1, 1, QStringLiteral("木板"), 3, 2);
    AddLine(2, 2, 2, 2, QStringLiteral("螺丝"), 0.5, 2);

    std::unique_ptr<QWidget> made = OpenTab();
    auto* form = qobject_cast<TJxcFormProduction*>(made.get());
    ASSERT_NE(form, nullptr);

    // The tree is read as shown. Top-level items without text are skipped, so only the named
    // groups are compared.
    QTreeWidget* tree = form->frmTree->tvMenu;
    QStringList nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->text(0).isEmpty())
            nodes << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(nodes, (QStringList {QStringLiteral("全部生产单"), QStringLiteral("生产状态")}));
    EXPECT_EQ(form->frmTree->SelectedMenuItem(), form->menuAll_10Days);
    // The last ten days: only today's order.
    TFbQuery& orders = *form->frmMain->QueryMain();
    // This is a reference to the list's own query, so the later checks on it see the rows of
    // whichever filter was triggered last.
    ASSERT_EQ(orders.RecordCount(), 1);
    EXPECT_EQ(form->frmMain->CurrentID(), 2);
    const QStringList titles = productionscreenstest::Titles(form->frmMain->Grid1);
    for (const char* t : {"生产单编号", "产品名称", "生产数量", "物料成本", "生产状态", "开始生产时间"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(form->PageControlDetails->tabText(0), QStringLiteral("所需物料清单"));
    EXPECT_FALSE(form->PageControlDetails->isTabVisible(1));
    // Called directly so that the material list is filled for the current order before its lines
    // are read.
    form->AfterMainScroll();
    TFbQuery& lines = *form->frmDetail->QueryMain();
    ASSERT_EQ(lines.RecordCount(), 2);
    lines.First();
    EXPECT_EQ(lines.FieldByName(QStringLiteral("GoodsName")).AsString(), QStringLiteral("木板"));
    EXPECT_EQ(
        lines.FieldByName(QStringLiteral("Calc_CurrentGoodsState")).AsString(), QStringLiteral("库存足够"));
    lines.Next();
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Calc_CurrentGoodsState")).AsString(),
        QStringLiteral("库存不足，缺少 1 个"));

    // Begin, confirmed: the materials leave stock and the row shows it.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // The answer to the confirmation was queued beforehand, because the question comes up while
    // this call is running.
    ASSERT_TRUE(form->frmMain->Sub_BeginProduction());
    EXPECT_TRUE(ui.Messages.last().Text.startsWith(QStringLiteral("真的开始生产，物料出库吗？")));
    // 10-6=4 for the boards and 0-1=-1 for the screws: a shortage does not stop the begin, it
    // takes the stock below zero.
    EXPECT_EQ(Stock(1), 4);
    EXPECT_EQ(Stock(2), -1);
    EXPECT_EQ(form->frmMain->CurrentTextOf(QStringLiteral("Calc_ProductionStateString")),
        QStringLiteral("  正在生产..."));
    // Again: refused; deleting a producing order: refused.
    EXPECT_FALSE(form->frmMain->Sub_BeginProduction());
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("所有物料均已经出库")));
    EXPECT_FALSE(form->frmMain->Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text,
        QStringLiteral("%1 已经开始生产，所需配件已经出库，不允许删除！")
            .arg(TJxcProductionDB::GetProductionIDString(2)));
    // The states of the tree: producing orders.
    form->menuState_Producing->trigger();
    // Order 2 is the only one begun, so the producing filter gives one row.
    EXPECT_EQ(orders.RecordCount(), 1);
    form->menuState_Preparing->trigger();
    // Order 2 has left the preparing state, which leaves order 1. That it shows at all means this
    // filter is not held to the last ten days.
    EXPECT_EQ(form->frmMain->CurrentID(), 1);
    form->close();
}

// Fills in a new order through the dialog, checks the sums while it is open and the stored row
// afterwards, then reopens the same order as finished to see that it can no longer be changed.
TEST_F(ProductionScreensTest, DialogStoresProductQuantityAndMaterialAsEntered)
{
    Shop();
    int id = -1;
    // This handler is only registered here and runs when Show_ForAdd further down opens the
    // dialog. The same goes for the nested handler: it must be in place before the click that
    // opens the picker, because that click does not return until the picker closes.
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("添加生产单"));
        EXPECT_FALSE(d->edtState->isVisible());
        // OK without a product is refused and keeps the dialog.
        d->btnOK->click();
        // The refusal leaves the dialog open, and the rest of the handler goes on in that same
        // dialog.
        EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("产品名称不能为空，请选择要生产的产品！"));
        WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(3);
            p->btnOK->click();
        });
        d->btnSelectProduct->click();
        EXPECT_EQ(d->edtGoodsName->text(), QStringLiteral("书架"));
        ASSERT_TRUE(d->frmDetail->AddGoods(1));
        ASSERT_TRUE(d->frmDetail->AddGoods(2));
        // Goods 2 was added last and is the current line, so the edit raises its need from the
        // default of 1 to 3. Goods 1 keeps 1, as the stored text 木板*1，螺丝*3 confirms.
        TDataSet& lines = *d->frmDetail->FDataSetDetail;
        lines.Edit();
        lines.FieldByName(QStringLiteral("RequiredQty")).SetAsFloat(3);
        lines.Post();
        d->edtProductionQty->setText(QStringLiteral("5"));
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the
        // dialog work out its sums as it does for typing.
        emit d->edtProductionQty->textEdited(QStringLiteral("5"));
        // One product takes 1+3=4 pieces, so five take 20. The material of one costs
        // 1*2+3*0.5=3.50, which makes 17.50 for five.
        EXPECT_EQ(d->edtTotalMaterialQty->text(), QStringLiteral("20"));
        EXPECT_EQ(d->edtRequiredMaterialQty->text(), QStringLiteral("4"));
        EXPECT_EQ(d->edtTotalMaterialMoney->text(), QStringLiteral("17.50"));
        d->edtOtherCost->setText(QStringLiteral("2.5"));
        emit d->edtOtherCost->textEdited(QStringLiteral("2.5"));
        // 17.50 for material plus 2.50 of other cost is 20.00, spread over 5 products.
        EXPECT_EQ(d->edtAvgCost->text(), QStringLiteral("4.00"));
        d->btnOK->click();
    });
    // Runs the handler above from start to end and returns the new order's number, which is 1 in
    // an empty table.
    id = TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    ASSERT_EQ(id, 1);
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.GoodsName, QStringLiteral("书架"));
    EXPECT_EQ(order.ProductionQty, 5);
    EXPECT_EQ(order.TotalMaterialQty, 20);
    EXPECT_EQ(order.OtherCost, 2.5);
    EXPECT_EQ(order.RequiredMaterialText, QStringLiteral("木板*1，螺丝*3"));
    // The line stores the need of the whole order: 3 for each of 5 products.
    EXPECT_EQ(Float(QStringLiteral("select MaterialQty from t_Jxc_Production_Detail where GoodsID=2")), 15);

    // A finished order opens for viewing only.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production set ProductionState=2 where ProductionID=1")));
    // The state was set to 2 directly in the table, so the dialog meets a finished order without
    // going through begin and finish.
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral("[本单已经生产完成，不能修改物料清单]")));
        EXPECT_TRUE(d->edtProductionQty->isReadOnly());
        d->frmDetail->btnDelete->click();
        EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("本单已经完成生产，不能再修改！"));
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgProduction_UI::Show_ForModify(nullptr, 1, 0));
    // Both lines are still there after the refused delete and the cancel.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production_Detail")), 2);
}

// "2" typed where 添加生产单 opens is how many to make: with the product
// chosen next, the order stores 2 of it in the product's own unit.
TEST_F(ProductionScreensTest, WhatIsTypedAtTheOpeningIsTheQuantityToMake)
{
    // The quantity is typed before a product is chosen, so this also covers that choosing the
    // product does not overwrite it.
    Shop();
    WhenShown<TJxcDlgProduction>([](TJxcDlgProduction* d) {
        d->activateWindow();
        // The keys go to wherever the caret stands when the dialog opens, not to a named box, so
        // the stored quantity shows that 生产数量 had the focus.
        typedkeys::AtCaret(QStringLiteral("2"));
        WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(3);
            p->btnOK->click();
        });
        d->btnSelectProduct->click();
        d->btnOK->click();
        // If 确定 was refused the dialog is still open. Cancelling lets Show_ForAdd return, and the
        // test fails with the last message instead of waiting for ever.
        if (d->isVisible())
            d->btnCancel->click();
    });
    ASSERT_EQ(TJxcDlgProduction_UI::Show_ForAdd(nullptr), 1) << ui.LastMessage().toStdString();
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.GoodsName, QStringLiteral("书架"));
    EXPECT_EQ(order.ProductionQty, 2);
    EXPECT_EQ(order.GoodsUnit, QStringLiteral("个"));
}

// A barcode scanned where 添加生产单 opens lands in 生产数量: it is kept
// whole, and once the product is chosen, 确定 refuses it naming the count an
// order can hold; nothing is stored until a count within it is typed.
TEST_F(ProductionScreensTest, AScanAtTheOpeningIsKeptWholeAndRefusedAsAQuantity)
{
    // The results are gathered in variables inside the handler and compared after the dialog has
    // closed, in the order they were seen.
    Shop();
    QString kept;
    QStringList refusals;
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        d->activateWindow();
        // Lets the activation take effect first, so the scanned keys reach the box that has the
        // focus at opening.
        QApplication::processEvents();
        // A scanner sends its digits followed by Enter. The Enter must not close the dialog, or
        // the later steps would find no open window.
        typedkeys::AtCaret(QStringLiteral("6901234567890\r"));
        kept = d->edtProductionQty->text();
        WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(3);
            p->btnOK->click();
        });
        d->btnSelectProduct->click();
        d->btnOK->click();
        refusals << ui.LastMessage();
        // Asked while the dialog is still open, so it shows that the refused quantity left no row
        // behind.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production")), 0);
        // One above 2147483647, the largest 32-bit signed integer, so the limit is tried right at
        // its edge; the limit itself is accepted next.
        typedkeys::Retype(d->edtProductionQty, QStringLiteral("2147483648"));
        d->btnOK->click();
        refusals << ui.LastMessage();
        typedkeys::Retype(d->edtProductionQty, QStringLiteral("2147483647"));
        d->btnOK->click();
        if (d->isVisible())
            d->btnCancel->click();
    });
    ASSERT_EQ(TJxcDlgProduction_UI::Show_ForAdd(nullptr), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(kept, QStringLiteral("6901234567890"));
    // Both refusals name the text as typed. The thirteen digits come back complete, neither cut
    // off nor wrapped round to another number.
    EXPECT_EQ(refusals.join(u'\n').toStdString(),
        "生产数量“6901234567890”超出范围，只能在1到2147483647之间，请重新输入。\n"
        "生产数量“2147483648”超出范围，只能在1到2147483647之间，请重新输入。");
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.ProductionQty, 2147483647);
}

// Amounts of thirteen whole digits and three places, where a double no
// longer holds the cents: the list's total and average cost and the
// material line's amount show what a shopkeeper gets on paper.
TEST_F(ProductionScreensTest, CostsOfLargeAmountsShowTheExactCents)
{
    // The amounts are written straight into the tables and then read from the cells, so the test
    // covers how the list works out and rounds its sums, not how the dialog stores them.
    Shop();
    AddOrder(1, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 300, 1);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production set TotalMaterialMoney=3099999999978.04, "
                                    "OtherCost=0.01 where ProductionID=1")));
    // AddLine writes a fixed cost of 1.5, so the price with five decimals is put in afterwards.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production_Detail set CostPrice=5000000000.00015 where "
                                    "DetailID=1")));
    std::unique_ptr<QWidget> made = OpenTab();
    auto* form = qobject_cast<TJxcFormProduction*>(made.get());
    ASSERT_NE(form, nullptr);
    // 3099999999978.05 in all; half of it is 1549999999989.025.
    EXPECT_EQ(gridtexts::Column(form->frmMain->Grid1, QStringLiteral("Calc_TotalCost")),
        QStringList({"3099999999978.05"}));
    // The exact half ends in .025 and is rounded up to .03. Arithmetic that falls slightly short
    // of the half would show .02.
    EXPECT_EQ(gridtexts::Column(form->frmMain->Grid1, QStringLiteral("Calc_AvgCost")),
        QStringList({"1549999999989.03"}));
    // Fills the material list for the order before its cells are read.
    form->AfterMainScroll();
    // 300 at 5000000000.00015 is 1500000000000.045.
    for (const char* field : {"Calc_RequiredMoney", "Calc_MaterialMoney"}) {
        // The line was stored for one product, so its need per product and its whole need are both
        // 300 and the two columns must agree. 1500000000000.045 rounds up to .05, and with a
        // single line the footer equals the cell.
        EXPECT_EQ(gridtexts::Column(form->frmDetail->Grid1, QLatin1String(field)),
            QStringList({"1500000000000.05"}))
            << field;
        EXPECT_EQ(gridtexts::Footer(form->frmDetail->Grid1, QLatin1String(field)),
            QStringLiteral("1500000000000.05"))
            << field;
    }
    form->close();
}

// 生产数量 or 其它成本 typed so that it does not read: the sums worked out
// from it show nothing, those that do not need it stay; typed again so
// that it reads, the sums come back. The grid's 物料总数量 and 物料总成本
// of each line and their totals follow the same rule.
TEST_F(ProductionScreensTest, SumsOfAnEntryThatDoesNotReadShowNothing)
{
    // Each reading is appended to these two lists: seen holds the boxes below the grid, grid holds
    // its cells and footers. They are compared once the dialog has closed.
    Shop();
    QList<QStringList> seen;
    QList<QStringList> grid;
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        // Arms the picker for its next opening only, so it has to be called again before each
        // click that opens one.
        const auto pick = [](int AGoodsID) {
            WhenShown<TJxcDlgSelectGoodsSingle>([AGoodsID](TJxcDlgSelectGoodsSingle* p) {
                p->frmGrid->ReopenDataSet_LocateNew(AGoodsID);
                p->btnOK->click();
            });
        };
        pick(3);
        d->btnSelectProduct->click();
        for (int material : {1, 2}) {
            pick(material);
            d->frmDetail->btnSelectGoods->click();
        }
        const auto read = [&] {
            QStringList shown;
            // The order of this list is the order of the expected values below; a box added here
            // shifts all that follow it.
            for (QLineEdit* e :
                {d->edtTotalMaterialQty, d->edtTotalMaterialMoney, d->edtTotalCost, d->edtAvgOtherCost,
                    d->edtAvgCost, d->edtRequiredMaterialQty, d->edtRequiredMaterialMoney})
                shown << e->text();
            seen << shown;
            // Each line's value, then the total, per column.
            QStringList cells;
            for (const QString& field : {QStringLiteral("MaterialQty"), QStringLiteral("Calc_MaterialMoney")})
                cells << gridtexts::Column(d->frmDetail->Grid1, field)
                      << gridtexts::Footer(d->frmDetail->Grid1, field);
            grid << cells;
        };
        // Both materials keep the default need of 1, so one product takes 2 pieces costing
        // 2+0.5=2.50.
        typedkeys::Retype(d->edtProductionQty, QStringLiteral("5"));
        typedkeys::Retype(d->edtOtherCost, QStringLiteral("2.5"));
        read();
        // The x makes the quantity unreadable. Other cost still reads, but its share per product
        // needs the quantity, so it goes blank as well.
        typedkeys::Retype(d->edtProductionQty, QStringLiteral("5x"));
        read();
        typedkeys::Retype(d->edtProductionQty, QStringLiteral("4"));
        // The quantity reads again, which brings back the material sums. The comma makes other
        // cost unreadable and blanks the total and the two averages built on it.
        typedkeys::Retype(d->edtOtherCost, QStringLiteral("1,5"));
        read();
        d->btnCancel->click();
    });
    TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    // 物料总数量, 物料成本, 合计成本, 其它平均成本, 产品平均成本, 物料平均数量, 物料平均成本
    ASSERT_EQ(seen.size(), 3);
    // For 5 products: 5*2=10 pieces, 5*2.50=12.50 for material, 15.00 with the 2.50 of other cost,
    // 2.50/5=0.50 and 15.00/5=3.00. The last two values are for one product and do not depend on
    // the quantity.
    EXPECT_EQ(seen[0], QStringList({"10", "12.50", "15.00", "0.50", "3.00", "2", "2.50"}));
    EXPECT_EQ(seen[1], QStringList({"", "", "", "", "", "2", "2.50"}));
    // For 4 products: 8 pieces and 4*2.50=10.00 for material. The three blanks are the sums that
    // include other cost.
    EXPECT_EQ(seen[2], QStringList({"8", "10.00", "", "", "", "2", "2.50"}));
    ASSERT_EQ(grid.size(), 3);
    // Two cells and the footer of the quantity column, then the same for the money column:
    // 5*2=10.00 and 5*0.5=2.50 make 12.50.
    EXPECT_EQ(grid[0], QStringList({"5", "5", "10", "10.00", "2.50", "12.50"}));
    EXPECT_EQ(grid[1], QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(grid[2], QStringList({"4", "4", "8", "8.00", "2.00", "10.00"}));
    // Cancelling after all those edits has stored nothing.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production")), 0);
}

namespace productionscreenstest {

// The material lines as stored: "name*required=material" in row order.
QStringList StoredMaterial(TAnyDB& ADb, int AProductionID)
{
    ADb.ClearSqlTextAndParams();
    ADb.AddSqlText(QStringLiteral("select GoodsName, RequiredQty, MaterialQty from t_Jxc_Production_Detail "
                                  "where ProductionID=%1 order by RowNo")
                       .arg(AProductionID));
    // arg() writes a whole number held as a double without decimals, so 4.0 gives 4 and a line
    // reads 螺丝B*4=8.
    QStringList out;
    const auto rows = ADb.DoSelect_DataSet();
    for (rows->First(); rows && !rows->Eof(); rows->Next())
        out << QStringLiteral("%1*%2=%3")
                   .arg(rows->FieldByName(QStringLiteral("GoodsName")).AsString())
                   .arg(rows->FieldByName(QStringLiteral("RequiredQty")).AsFloat())
                   .arg(rows->FieldByName(QStringLiteral("MaterialQty")).AsFloat());
    // Ends the transaction this read ran in before the test opens the next dialog.
    ADb.CommitTrans();
    return out;
}

} // namespace productionscreenstest

// Materials taken with "+ 选择" and "+ 新建", their quantities typed into
// the grid's cells, are stored as typed, also the same goods twice; a
// quantity changed later keeps every line.
TEST_F(ProductionScreensTest, MaterialQuantitiesTypedIntoTheGridAreStoredAsTyped)
{
    // Each case makes its order entirely through the dialog, and the stored lines are then read
    // back from the table rather than from the screen.
    Shop();
    const auto pick = [](int AGoodsID) {
        WhenShown<TJxcDlgSelectGoodsSingle>([AGoodsID](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(AGoodsID);
            p->btnOK->click();
        });
    };
    // One order to enter. An empty string in Typed leaves that line's default need of 1. Stored is
    // in the form StoredMaterial returns, and Text is the summary kept in the order itself.
    struct Case {
        const char* Name;
        bool NewGoods; // the second material made with "+ 新建"
        const char* Typed[2];
        QStringList Stored;
        const char* Text;
    };
    // Both cases make 2 products, so each stored amount is twice the need: 4 becomes 8 and 3
    // becomes 6. In the second case both lines are the same goods and must not be merged or
    // overwrite each other.
    const Case cases[] = {
        {"two materials", true, {"", "4"}, {"木板*1=2", "螺丝B*4=8"}, "木板*1，螺丝B*4"},
        {"the same goods twice", false, {"1", "3"}, {"木板*1=2", "木板*3=6"}, "木板*1，木板*3"},
    };
    // Declared outside the loop because the part after it reopens the order of the last case.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
            pick(1);
            d->frmDetail->btnSelectGoods->click();
            if (c.NewGoods) {
                // Saving the new goods in its dialog also adds it as the second material line,
                // which the row count below confirms.
                WhenShown<TJxcDlgGoods>([](TJxcDlgGoods* g) {
                    g->EditGoodsName->setText(QStringLiteral("螺丝B"));
                    g->EditCostPrice->setText(QStringLiteral("2"));
                    g->btnOK->click();
                });
                d->frmDetail->btnNewGoods->click();
            } else {
                pick(1);
                d->frmDetail->btnSelectGoods->click();
            }
            TDBGridEh* grid = d->frmDetail->Grid1;
            // The rows are addressed by number in the loop, so typing goes ahead only if both
            // lines are there.
            ASSERT_EQ(grid->model()->rowCount(), 2);
            for (int row = 0; row < 2; ++row) {
                if (*c.Typed[row]) {
                    ASSERT_TRUE(gridinput::TypeIntoCell(
                        grid, row, QStringLiteral("RequiredQty"), QString::fromLatin1(c.Typed[row])));
                }
            }
            pick(3);
            d->btnSelectProduct->click();
            d->edtProductionQty->setFocus();
            // With the present text selected, the typed 2 replaces it instead of being added to
            // it.
            d->edtProductionQty->selectAll();
            gridinput::TypeText(d->edtProductionQty, QStringLiteral("2"));
            d->btnOK->click();
        });
        id = TJxcDlgProduction_UI::Show_ForAdd(nullptr);
        ASSERT_GT(id, 0) << ui.LastMessage().toStdString();
        // The lines are joined into one string, so a failure prints the whole list side by side.
        EXPECT_EQ(productionscreenstest::StoredMaterial(db, id).join(u'|').toStdString(),
            c.Stored.join(u'|').toStdString());
        TJxcProduction order;
        ASSERT_TRUE(order.Load_ByProductionID(id));
        EXPECT_EQ(order.RequiredMaterialText, QString::fromUtf8(c.Text));
        // The count is 2 in the second case as well, so it counts lines and not different goods.
        EXPECT_EQ(order.RequiredMaterialKindCount, 2);
    }

    // The last order again: its second line's quantity typed anew.
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        // Row 1 is the second line, the one stored with a need of 3. The first line is left alone
        // to show that saving a change does not lose or alter it.
        ASSERT_TRUE(gridinput::TypeIntoCell(d->frmDetail->Grid1, 1, QStringLiteral("RequiredQty"), "5"));
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgProduction_UI::Show_ForModify(nullptr, id, 0));
    // The order is still for 2 products, so the new need of 5 gives 10 while the first line stays
    // at 2.
    EXPECT_EQ(productionscreenstest::StoredMaterial(db, id).join(u'|').toStdString(), "木板*1=2|木板*5=10");
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(id));
    EXPECT_EQ(order.RequiredMaterialKindCount, 2);
    EXPECT_EQ(order.RequiredMaterialText, QStringLiteral("木板*1，木板*5"));
}

// A goods made with "+ 新建" is at once in the list "+ 选择" shows (the
// picker is kept between uses); letters typed into 其它成本 and a quantity
// that is no whole number are refused with a message naming what was typed,
// which stays for mending.
TEST_F(ProductionScreensTest, NewGoodsIsInThePickerAndNumbersAreRefusedAsTyped)
{
    // The same dialog stays open through two refusals and is accepted at the third 确定, so what is
    // stored at the end shows the mended entries.
    Shop();
    // Selects all with Ctrl+A and types over it, so the box gets real key events the way a user
    // sends them.
    const auto typeOver = [](QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus();
        gridinput::PressKey(AEdit, Qt::Key_A, Qt::ControlModifier);
        gridinput::TypeText(AEdit, AText);
    };
    QStringList listed;
    int id = 0;
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        // This first use of the picker matters: it opens the list before the new goods exists, so
        // the later look at it would reveal a list that was not refreshed.
        WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(1);
            p->btnOK->click();
        });
        d->frmDetail->btnSelectGoods->click();
        WhenShown<TJxcDlgGoods>([](TJxcDlgGoods* g) {
            g->EditGoodsName->setText(QStringLiteral("螺丝B"));
            g->btnOK->click();
        });
        d->frmDetail->btnNewGoods->click();
        // This time the picker is only read and then cancelled, so it adds no third line.
        WhenShown<TJxcDlgSelectGoodsSingle>([&listed](TJxcDlgSelectGoodsSingle* p) {
            listed = gridtexts::Column(p->frmGrid->Grid1, QStringLiteral("GoodsName"));
            p->btnCancel->click();
        });
        d->frmDetail->btnSelectGoods->click();

        WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(3);
            p->btnOK->click();
        });
        d->btnSelectProduct->click();
        // 1.5 is a number but not a whole one, so the message differs from the one for text that
        // is no number at all.
        typeOver(d->edtProductionQty, QStringLiteral("1.5"));
        d->btnOK->click();
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("生产数量“1.5”不是整数，请重新输入。"));
        typeOver(d->edtProductionQty, QStringLiteral("2"));
        // Brings the first summary page to the front, because an edit on a hidden page cannot take
        // the keyboard focus.
        d->PageControlSummary->setCurrentIndex(0);
        typeOver(d->edtOtherCost, QStringLiteral("abc"));
        d->btnOK->click();
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("其它成本“abc”不是数字，请重新输入。"));
        // The refused text is still in the box and the dialog still open, so the user can correct
        // it in place.
        EXPECT_EQ(d->edtOtherCost->text(), QStringLiteral("abc"));
        EXPECT_TRUE(d->isVisible());
        typeOver(d->edtOtherCost, QStringLiteral("3.5"));
        d->btnOK->click();
    });
    id = TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    // Checked after the dialog has closed; a failure prints the names the picker did list.
    EXPECT_TRUE(listed.contains(QStringLiteral("螺丝B"))) << listed.join(u'|').toStdString();
    ASSERT_GT(id, 0) << ui.LastMessage().toStdString();
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(id));
    EXPECT_EQ(order.ProductionQty, 2);
    EXPECT_EQ(order.OtherCost, 3.5);
}

// Goes from the material list of one order, through its export and the picker of preparing orders,
// to the related-records window. Order 1 needs 4*2=8 of goods 1, with 10 in stock, and 1*2=2 of
// goods 2, with none, so only the second is short.
TEST_F(ProductionScreensTest, PartListShowsNeedAndShortageAndExports)
{
    Shop();
    AddOrder(1, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 4, 2);
    AddLine(2, 1, 2, 2, QStringLiteral("螺丝"), 1, 2);
    TJxcFormPartList form;
    // Init takes a list of order numbers; with a single one, the window title carries that order's
    // number.
    form.Init({1});
    EXPECT_EQ(
        form.windowTitle(), QStringLiteral("物料清单 <%1>").arg(TJxcProductionDB::GetProductionIDString(1)));
    const QStringList titles = productionscreenstest::Titles(form.Grid1);
    for (const char* t : {"物料名称", "当前库存", "所需数量", "结存数量", "缺货数量"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(t))) << t;
    TDataSet& t = *form.MemTable();
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("NeedQty")).AsFloat(), 8);
    EXPECT_EQ(t.FieldByName(QStringLiteral("LessQty")).AsFloat(), 0);
    t.Next();
    // None of goods 2 is in stock, so the whole need of 2 is missing.
    EXPECT_EQ(t.FieldByName(QStringLiteral("LessQty")).AsFloat(), 2);
    // The shortage row moved up comes first.
    t.Last();
    // Sub_Move acts on the current row, which is why the last row is made current first; true
    // moves it up.
    form.Sub_Move(true);
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("GoodsName")).AsString(), QStringLiteral("螺丝"));

    // The folder and the exported file in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.xlsx"));
    // Answers the question for a file name that the export asks; it has to be queued before the
    // call.
    ui.PathAnswers.enqueue(path);
    form.Sub_Export();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    ASSERT_FALSE(ui.Dialogs.isEmpty());
    // The name offered to the user is checked apart from the answer, since the file itself goes to
    // the queued path.
    EXPECT_TRUE(ui.Dialogs.last().FileName.startsWith(QStringLiteral("所需配件清单_")));

    // The combined list offers the preparing orders to tick.
    AddOrder(2, 3, QStringLiteral("书架"), 3, QStringLiteral("current_timestamp"));
    // Order 2 is moved to the producing state, so the picker below must offer orders 1 and 3 but
    // not this one.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production set ProductionState=1 where ProductionID=2")));
    AddOrder(3, 3, QStringLiteral("书架"), 4, QStringLiteral("current_timestamp"));
    // The 9 stands for an order chosen earlier. The result 9, 1, 3 shows that the picker appends
    // to the list it is given and does not replace it.
    QList<int> picked {9};
    WhenShown<TJxcDlgSelectProductions>([&](TJxcDlgSelectProductions* d) {
        EXPECT_EQ(d->frmGrid->QueryMain()->RecordCount(), 2);
        // Nothing is ticked yet, so this 确定 only gives a hint and the dialog stays open for the
        // next steps.
        d->btnOK->click();
        EXPECT_EQ(ui.Hints.last(), QStringLiteral("请先打勾记录！"));
        d->btnCheckAll->click();
        // Orders 1 and 3 make 2 and 4 products, 6 together.
        EXPECT_EQ(d->edtQty->text(), QStringLiteral("6"));
        EXPECT_EQ(d->lblCount->text(), QStringLiteral("(共2个生产任务)"));
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgSelectProductions_UI::Show_ByState_Preparing(nullptr, &picked));
    EXPECT_EQ(picked, (QList<int> {9, 1, 3}));
    // No handler is armed for this call, so with no list to fill it has to return false without
    // waiting for a user.
    EXPECT_FALSE(TJxcDlgSelectProductions_UI::Show_ByState_Preparing(nullptr, nullptr));

    // The related records of an order and of a goods.
    TJxcBusinessRecordsPages::Register(QStringLiteral("TJxcFrameProductionGrid"), {});
    // The pages are created by class name, so their classes must be registered before the window
    // is asked for them.
    TJxcProductionScreensSetup::Register();
    TJxcDlgBusinessRecords dlg;
    ASSERT_TRUE(dlg.CreateOneBusinessFrame(QStringLiteral("TJxcFrameProductionGrid"),
        QStringLiteral("生产记录"), TJxcRecordsLoad::ByGoodsID, {3, {}}));
    ASSERT_TRUE(dlg.CreateOneBusinessFrame(QStringLiteral("TJxcFrameProductionDetailGrid"),
        QStringLiteral("所需物料清单"), TJxcRecordsLoad::ByProductionID, {1, {}}));
    auto* orders = dlg.PageControlDetails->findChild<TJxcFrameProductionGrid*>();
    ASSERT_NE(orders, nullptr);
    // All three orders make goods 3, and this page lists them whatever their state, including the
    // producing one.
    EXPECT_EQ(orders->QueryMain()->RecordCount(), 3);
    auto* material = dlg.PageControlDetails->findChild<TJxcFrameProductionDetailGrid*>();
    ASSERT_NE(material, nullptr);
    // Looked up by order instead of by goods: the two material lines of order 1. The other orders
    // have none.
    EXPECT_EQ(material->QueryMain()->RecordCount(), 2);
}

// The combined material list takes the orders ticked in the picker, by a
// click on the mark or by the space key on the current row alike.
TEST_F(ProductionScreensTest, TheCombinedListTakesTheOrdersTickedByClickOrSpace)
{
    // The orders make 2, 3 and 4 products, so a sum of 6 can come only from the first and third
    // together.
    Shop();
    for (int id : {1, 2, 3})
        AddOrder(id, 3, QStringLiteral("书架"), id + 1, QStringLiteral("current_timestamp"));
    QList<int> picked;
    WhenShown<TJxcDlgSelectProductions>([&](TJxcDlgSelectProductions* d) {
        TDBGridEh* grid = d->frmGrid->Grid1;
        ASSERT_EQ(grid->model()->rowCount(), 3);
        gridinput::ClickCell(grid, 0, QStringLiteral("Calc_Checked"));
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", ""}));
        EXPECT_EQ(d->lblCount->text(), QStringLiteral("(共1个生产任务)"));
        // Clicking the name column makes the third row current without ticking it; the space key
        // then sets the mark.
        gridinput::ClickCell(grid, 2, QStringLiteral("GoodsName"));
        gridinput::PressKey(grid, Qt::Key_Space);
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", "√"}));
        // The sums follow the space key too: 2 + 4 made in two orders.
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->lblCount->text() == QStringLiteral("(共2个生产任务)"); }))
            << d->lblCount->text().toStdString();
        // Read after the wait above, because the sums need not be up to date the moment the key
        // has been handled.
        EXPECT_EQ(d->edtQty->text(), QStringLiteral("6"));
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgSelectProductions_UI::Show_ByState_Preparing(nullptr, &picked));
    // The picked numbers come in row order, and the second order, never ticked, is missing.
    EXPECT_EQ(picked, (QList<int> {1, 3}));
}

// A producing order can still be given more material. Saving must issue what was added, and must
// not issue again what was taken out at the begin.
TEST_F(ProductionScreensTest, SavingAProducingOrderIssuesTheMaterialAddedToIt)
{
    Shop();
    AddOrder(1, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 3, 2);
    // Begins the order without the screen and takes out 3*2=6 boards, which leaves 4 of 10.
    ASSERT_TRUE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(1));
    ASSERT_EQ(Stock(1), 4);
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        // The quantity is fixed once production has begun; the help button beside it is there in
        // this state.
        EXPECT_TRUE(d->edtProductionQty->isReadOnly());
        EXPECT_FALSE(d->btnQtyHelp->isHidden());
        // The issued line stays.
        d->frmDetail->btnDelete->click();
        EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("物料<木板>已经出库，不能删除物料！")));
        // Goods 2 comes in with the default need of 1, so 2 products need 2 of it.
        ASSERT_TRUE(d->frmDetail->AddGoods(2));
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgProduction_UI::Show_ForModify(nullptr, 1, 0));
    // Still 4: the boards issued at the begin were not taken a second time.
    EXPECT_EQ(Stock(1), 4);
    // The new line was issued by the save itself, from a stock of 0 down to -2.
    EXPECT_EQ(Stock(2), -2);
    // One ledger row from the begin and one from the save.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 2);
    EXPECT_TRUE(TJxcProductionDetailDB::AllMaterialIsStockOuted(1));
}

TEST_F(ProductionScreensTest, GoodsPickerOpensWithTheGoodsNameInSightWhereAsked)
{
    // The list's first field (the group) stands far right on screen; the
    // picker, narrower than the list, must still open at its left edge.
    Shop();
    // This part shows the picker directly and without a modal loop, so its grid can be measured
    // while it is on screen.
    TJxcDlgSelectGoodsSingle picker(nullptr);
    picker.show();
    // Lets the layout and any scrolling at opening finish before positions are read.
    QCoreApplication::processEvents();
    TDBGridEh* grid = gridinput::GridIn(picker.frmGrid);
    ASSERT_TRUE(grid);
    // The list must be wider than its window; otherwise the scroll bar could stand nowhere but at
    // 0 and the next check would prove nothing.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    // Columns may be shown in another order than they are defined, so the field's column is first
    // turned into the section the view works with.
    const int name = grid->SectionOfColumn(grid->FieldColumn(QStringLiteral("GoodsName")));
    ASSERT_GE(name, 0);
    // The position is relative to the visible area, so a value from 0 up to its width means the
    // left edge of the name column is in sight.
    const int x = grid->columnViewportPosition(name);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, grid->viewport()->width());
    picker.hide();

    // The material editor's "+ 选择" keeps it at the top right of the screen.
    QPoint at;
    WhenShown<TJxcDlgSelectGoodsSingle>([&](TJxcDlgSelectGoodsSingle* p) {
        // The position is taken while the window is still open, then the picker is cancelled,
        // which gives 0 as the chosen goods.
        at = p->pos();
        p->btnCancel->click();
    });
    TJxcDlgSelectGoodsSingle kept(nullptr);
    EXPECT_EQ(kept.ShowModal_GetSelectedGoodsID(true), 0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside the area, hence the +1. On an area from 0 to 1919
    // the true edge is 1920, and the window ends 5 pixels before it and starts 5 below the top.
    EXPECT_EQ(at, QPoint(area.right() + 1 - kept.width() - 5, area.top() + 5));
}

// The order's remark as the user fills it: a long text pasted between two
// typed words keeps both and as much of the paste as the column holds, a
// key at the limit changes nothing, and the row holds what was shown.
TEST_F(ProductionScreensTest, RemarkKeepsTheTextAroundAPaste)
{
    // The remark goes through the dialog's real paste and key handling, and the text on screen is
    // then compared with the stored one.
    Shop();
    AddOrder(1, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 3, 2);
    // Ten characters repeated 30 times make 300, more than the 200 the remark can hold.
    const QString pasted = QString(u"一二三四五六七八九十"_qs).repeated(30);
    QString shown;
    WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        QWidget* page = d->MemoRemark->parentWidget();
        // The remark may lie on a tab that is not in front. A tab page's parent is the stack
        // inside the QTabWidget, so the tab widget is two levels above the page.
        qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget())->setCurrentWidget(page);
        typedkeys::Type(d->MemoRemark, u"前面后面"_qs);
        QTextCursor caret = d->MemoRemark->textCursor();
        // Puts the caret between the two typed words, after the first two of four characters.
        caret.setPosition(2);
        d->MemoRemark->setTextCursor(caret);
        QApplication::clipboard()->setText(pasted);
        typedkeys::Key(d->MemoRemark, Qt::Key_V, QString(), Qt::ControlModifier);
        // The text is full by now, so this key must neither go in nor push out a character at the
        // end.
        typedkeys::Keys(d->MemoRemark, u"多"_qs);
        shown = d->MemoRemark->toPlainText();
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgProduction_UI::Show_ForModify(nullptr, 1, 0));
    // The clipboard is shared by the whole program, so it is emptied to keep the text out of later
    // tests.
    QApplication::clipboard()->clear();
    // The four typed characters leave room for 200-4=196 of the paste.
    EXPECT_EQ(shown, u"前面"_qs + pasted.left(196) + u"后面"_qs);
    EXPECT_EQ(ui.Hints.value(0), u"最多可输入200个字符或汉字"_qs);
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.Remark, shown);
}

// 开始生产 and 完成生产 from the list's menu, confirmed: the ledger rows of
// the materials taken out and of the product put in, opened from the same
// menu (物料出库记录, 成品入库记录), show each goods' unit.
TEST_F(ProductionScreensTest, LedgerRowsOfBeginAndFinishShowTheGoodsUnits)
{
    // Three different units are used, 张 and 个 for the materials and 台 for the product, so a ledger
    // row that showed the wrong one would be noticed.
    Shop();
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsUnit='台' where GoodsID=3")));
    // AddOrder does not write GoodsUnit, so this order is inserted by hand with its unit.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, GoodsUnit, "
                            "ProductionQty, ProductionState, BeginProductionEmployeeID, "
                            "FinishProductionEmployeeID, CreationDateTime, RequiredMaterialText) "
                            "values (2, 3, '书架', '台', 2, 0, 0, 0, current_timestamp, '')")));
    AddLine(1, 2, 1, 1, QStringLiteral("木板"), 3, 2);
    AddLine(2, 2, 2, 2, QStringLiteral("螺丝"), 0.5, 2);
    // 张 is given to the order's line but not to goods 1 itself, so seeing it in the ledger shows
    // that the unit was taken from the line.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production_Detail set GoodsUnit='张' where DetailID=1")));

    // Both calls come before the menu is used, as the ledger items open the related-records window
    // with the stock pages in it.
    TJxcDlgBusinessRecords_UI::Install();
    TJxcStockScreensSetup::Register();
    std::unique_ptr<QWidget> made = OpenTab();
    auto* form = qobject_cast<TJxcFormProduction*>(made.get());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->frmMain->CurrentID(), 2);

    // The units and kinds the ledger window of a menu item shows.
    const auto ledger = [](QAction* AItem) {
        // The handler fills units by reference. That works because trigger() returns only after
        // the window has closed, while units still exists. A window without pages leaves the list
        // empty, and the comparison then fails.
        QStringList units;
        WhenShown<TJxcDlgBusinessRecords>([&units](TJxcDlgBusinessRecords* D) {
            if (TDBGridEh* grid = D->Frames().isEmpty() ? nullptr : gridinput::GridIn(D->Frames().first()))
                units = gridtexts::Column(grid, QStringLiteral("GoodsUnit"));
            D->close();
        });
        AItem->trigger();
        return units;
    };
    // Answers the confirmation that popBegin asks for; the finish further down needs an answer of
    // its own.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    form->frmMain->popBegin->trigger();
    EXPECT_EQ(Stock(1), 4);
    EXPECT_EQ(
        ledger(form->frmMain->popMaterialOut), (QStringList {QStringLiteral("张"), QStringLiteral("个")}));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    form->frmMain->popFinish->trigger();
    // The 2 finished products are added to the 5 in stock.
    EXPECT_EQ(Stock(3), 7);
    EXPECT_EQ(ledger(form->frmMain->popProductIn), QStringList {QStringLiteral("台")});
    // Looks at the table as well as the screen: no ledger row of the begin or the finish may lack
    // its unit.
    EXPECT_EQ(Scalar(QStringLiteral(
                  "select count(*) from t_Jxc_Stock_Change where GoodsUnit is null or GoodsUnit=''")),
        0);
    form->close();
}

// "查看商品信息" on an order: the goods saved in its dialog is what the order
// then shows; when the database refuses the order's copy, the user is told.
TEST_F(ProductionScreensTest, AnOrderFollowsItsGoodsChangedInTheGoodsDialogOrSaysItDidNot)
{
    // The rename is done twice: once untouched, to count the database writes it takes, and once
    // with the last of those writes made to fail.
    Shop();
    AddOrder(2, 3, QStringLiteral("书架"), 2, QStringLiteral("current_timestamp"));
    TJxcStockScreensSetup::Register();
    std::unique_ptr<QWidget> made = OpenTab();
    auto* form = qobject_cast<TJxcFormProduction*>(made.get());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->frmMain->CurrentID(), 2);

    // Renames goods 3 from the order's own menu. The handler is armed before the trigger, because
    // the trigger does not return until the goods dialog has closed.
    const auto rename = [&](const QString& AName) {
        WhenShown<TJxcDlgGoods>([AName](TJxcDlgGoods* D) {
            typedkeys::Retype(D->EditGoodsName, AName);
            D->btnOK->click();
        });
        form->frmMain->popGoodsInfo->trigger();
    };
    const auto text = [&](const QString& ASql) {
        db.ClearSqlTextAndParams();
        return db.DoSelect_Scalar(ASql).toString();
    };
    // A lambda and not a value, so the stored name is read afresh at each check.
    const auto orderName
        = [&] { return text(QStringLiteral("select GoodsName from t_Jxc_Production where ProductionID=2")); };
    // The number is far more writes than a rename makes, so nothing fails here and the switch only
    // counts.
    fb::FaultSwitch::FailWrite(1 << 30);
    rename(QStringLiteral("大书架"));
    // The count is read while the switch is still armed and serves below as the position of the
    // last write.
    const int writes = fb::FaultSwitch::WritesSeen();
    fb::FaultSwitch::Disarm();
    // With no failure the order takes over the new name, and the user gets no message.
    EXPECT_EQ(orderName(), QStringLiteral("大书架"));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();

    // The order's copy is the last write of the two saves.
    fb::FaultSwitch::FailWrite(writes);
    // The same steps as the counted run, so the write that fails is the one that copies the name
    // into the order.
    rename(QStringLiteral("小书架"));
    // Makes sure the failure really happened; without it the checks below would be judging an
    // ordinary save.
    EXPECT_TRUE(fb::FaultSwitch::Fired());
    // Disarmed before the next statements, so the switch plays no part in the checks.
    fb::FaultSwitch::Disarm();
    EXPECT_EQ(
        text(QStringLiteral("select GoodsName from t_Jxc_Goods where GoodsID=3")), QStringLiteral("小书架"));
    // The goods keeps its new name while the order still has the one from the first rename: the
    // failed copy did not undo the goods' own save.
    EXPECT_EQ(orderName(), QStringLiteral("大书架"));
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("生产单中的商品资料没有更新")))
        << ui.LastMessage().toStdString();
    // The message must also carry the database's own error text, not just the general sentence.
    EXPECT_TRUE(ui.LastMessage().contains(fb::FaultSwitch::Message())) << ui.LastMessage().toStdString();
    form->close();
}
