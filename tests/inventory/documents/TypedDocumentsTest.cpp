// Every document dialog as the user fills it: keys typed into the header's
// edits, goods scanned in, quantities, prices and remarks typed into the
// line grid's cells (double-click, type, Enter or Tab, Esc to take a typing
// back), saved with the dialog's button; then the rows the database holds.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcStatForms.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace typeddocumentstest_detail {

using gridinput::Scan;
using gridinput::TypeOver;

} // namespace typeddocumentstest_detail

namespace d_typed = typeddocumentstest_detail;

// Holds the steps the tests share: filling a dialog by keys and reading the stored rows back as
// text. The fill helpers are templates that need only members of the same name (frmDetail,
// btnSave, the remark boxes), so they fit each of the four order dialogs.
class TypedDocumentsDb : public PurchaseDb {
protected:
    // "name qty price money remark" of each stored line in row order.
    QStringList StoredLines(const QString& ATable)
    {
        // SQL text and parameters live on the shared connection, so what an earlier call left
        // there is cleared before this query.
        db.ClearSqlTextAndParams();
        const auto rows = db.DoSelect_DataSet(
            QStringLiteral("select GoodsName, Qty, Price, Money, Remark from %1 order by RowNo").arg(ATable));
        QStringList out;
        // Numbers go through a float and so lose their trailing zeros: a stored 10.00000 reads as
        // "10". An empty remark leaves the blank before it, which is why some expected lines end
        // in a space.
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rows->FieldByName(QStringLiteral("GoodsName")).AsString())
                       .arg(rows->FieldByName(QStringLiteral("Qty")).AsFloat())
                       .arg(rows->FieldByName(QStringLiteral("Price")).AsFloat())
                       .arg(rows->FieldByName(QStringLiteral("Money")).AsFloat())
                       .arg(rows->FieldByName(QStringLiteral("Remark")).AsString());
        // Ends the transaction of the read once the rows have been turned into text, so that it is
        // not still open when the next dialog saves.
        db.CommitTrans();
        return out;
    }
    // Gives the first field of the first row as text. A failed query and a query without rows both
    // give an empty string, so a comparison with a non-empty text fails in these cases instead of
    // crashing.
    QString StoredText(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        const auto rows = db.DoSelect_DataSet(ASql);
        const QString s = rows && !rows->Eof() ? rows->Fields(0)->AsString() : QString();
        db.CommitTrans();
        return s;
    }

    // Two goods scanned in; the first line's quantity typed (Enter), the
    // second's price (Tab) and quantity (Enter), a quantity typed and taken
    // back with Esc, then typed anew after F2, a remark; the printed and the internal remark typed in
    // the header; saved with the dialog's save button.
    template <class TDlg>
    void FillAndSave(TDlg& ADlg, const QString& AMasterTable, const QString& ADetailTable)
    {
        // The window is made large and its pending events are run before anything is typed, so the
        // cells have their final places when the mouse clicks into them.
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        TJxcFrameDetailEditor* e = ADlg.frmDetail;
        TDBGridEh* grid = e->Grid1;
        d_typed::Scan(e, QStringLiteral("A001"));
        d_typed::Scan(e, QStringLiteral("B002"));
        // Both scans must have made a line, since the typing below addresses rows by number. If
        // one was refused, the last message is printed with the failure.
        ASSERT_EQ(grid->model()->rowCount(), 2) << ui.LastMessage().toStdString();
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("5")));
        ASSERT_TRUE(
            gridinput::TypeIntoCell(grid, 1, QStringLiteral("Price"), QStringLiteral("2.5"), Qt::Key_Tab));
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 1, QStringLiteral("QtyStr"), QStringLiteral("4")));
        // The first row already holds 5. Esc has to drop the 9, and the 3 typed afterwards is what
        // counts.
        ASSERT_TRUE(
            gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("9"), Qt::Key_Escape));
        // The cell taken back is still the current one: F2 opens it again.
        ASSERT_TRUE(gridinput::TypeIntoCurrentCell(grid, QStringLiteral("3")));
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("Remark"), QStringLiteral("急件")));
        d_typed::TypeOver(ADlg.cboRemarkForPrint->lineEdit(), QStringLiteral("易碎"));
        d_typed::TypeOver(ADlg.MemoRemarkForSelf, QStringLiteral("周五送"));
        ADlg.btnSave->click();
        // First line: 3 at the scanned price 10 makes 30. Second line: 4 at the typed 2.5 makes
        // 10. A 5 or 9 here would mean that a replaced or cancelled typing got through.
        EXPECT_EQ(StoredLines(ADetailTable), QStringList({"螺丝 3 10 30 急件", "垫片 4 2.5 10 "}))
            << ui.LastMessage().toStdString();
        EXPECT_EQ(StoredText(QStringLiteral("select RemarkForPrint from %1").arg(AMasterTable)),
            QStringLiteral("易碎"));
        EXPECT_EQ(StoredText(QStringLiteral("select RemarkForSelf from %1").arg(AMasterTable)),
            QStringLiteral("周五送"));
        ADlg.close();
    }
    // A package text and letters typed into the quantity cells: the first is
    // read as the package dialog writes it, the letters are refused with a
    // message, stay in their cell and keep the order from being saved until
    // a number is typed over them.
    template <class TDlg> void TypeQuantities(TDlg& ADlg, const QString& ADetailTable)
    {
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        TJxcFrameDetailEditor* e = ADlg.frmDetail;
        TDBGridEh* grid = e->Grid1;
        d_typed::Scan(e, QStringLiteral("A001"));
        d_typed::Scan(e, QStringLiteral("B002"));
        ASSERT_EQ(grid->model()->rowCount(), 2) << ui.LastMessage().toStdString();
        // The counts below are exact, so messages from opening and scanning are dropped first.
        ui.Messages.clear();
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("3包*500+20")));
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 1, QStringLiteral("QtyStr"), QStringLiteral("abc")));
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("数量“abc”无法识别")))
            << ui.LastMessage().toStdString();
        // The package text is rewritten with its result, 3*500+20=1520, while the text that could
        // not be read stays as typed, so the user can correct it.
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("QtyStr")),
            QStringList({QStringLiteral("3包 * 500 + 20 = 1520"), QStringLiteral("abc")}));
        ADlg.btnSave->click();
        // The second message comes from the save, which meets the unreadable quantity again and
        // refuses.
        EXPECT_EQ(ui.Messages.size(), 2);
        // The whole order is held back: not even its valid first line has been stored.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1").arg(ADetailTable)), 0);
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("QtyStr")).value(1), QStringLiteral("abc"));

        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 1, QStringLiteral("QtyStr"), QStringLiteral("2")));
        ADlg.btnSave->click();
        // Still two: the save after the correction raised no further message.
        EXPECT_EQ(ui.Messages.size(), 2) << ui.LastMessage().toStdString();
        // 1520 at price 10 makes 15200, and 2 at price 1 makes 2. Money is reckoned from the
        // number read out of the text.
        EXPECT_EQ(StoredLines(ADetailTable), QStringList({"螺丝 1520 10 15200 ", "垫片 2 1 2 "}));
        // The text is stored beside the number, so the packages can be shown again later.
        EXPECT_EQ(StoredText(QStringLiteral("select QtyStr from %1 where RowNo=1").arg(ADetailTable)),
            QStringLiteral("3包 * 500 + 20 = 1520"));
        EXPECT_EQ(StoredText(QStringLiteral("select QtyKind from %1 where RowNo=1").arg(ADetailTable)),
            QStringLiteral("1"));
        ADlg.close();
    }
    // The scans of A001 and B002 find these goods. A line begins at price 10 or 1 in each of the
    // four dialogs, and the expected money in the tests is worked out from that.
    void Shop()
    {
        AddGoods(1, QStringLiteral("螺丝"), 100, 10, QStringLiteral("A001"), 0, 0, 10);
        AddGoods(2, QStringLiteral("垫片"), 100, 1, QStringLiteral("B002"), 0, 0, 1);
    }
};

// Runs the same typing through the four order dialogs. They differ in the party they are opened
// for and in the tables that are read back.
TEST_F(TypedDocumentsDb, GoodsLineDialogsStoreWhatWasTyped)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    // Each Run creates its own dialog on its stack, so the dialog is gone before the next case
    // begins.
    struct Case {
        const char* Name;
        std::function<void()> Run;
    };
    const Case cases[] = {
        {"sales",
            [&] {
                TJxcDlgSales dlg;
                ASSERT_TRUE(dlg.Init_ForAdd(customer));
                FillAndSave(dlg, QStringLiteral("t_Jxc_Sales"), QStringLiteral("t_Jxc_Sales_Detail"));
            }},
        {"purchase",
            [&] {
                TJxcDlgPurchase dlg;
                ASSERT_TRUE(dlg.Init_ForAdd(supplier));
                FillAndSave(dlg, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("t_Jxc_Purchase_Detail"));
            }},
        {"quotation",
            [&] {
                TJxcDlgQuotation dlg;
                ASSERT_TRUE(dlg.Init_ForAdd(customer));
                FillAndSave(dlg, QStringLiteral("t_Jxc_Quotation"), QStringLiteral("t_Jxc_Quotation_Detail"));
            }},
        {"return",
            [&] {
                TJxcDlgReturn dlg;
                ASSERT_TRUE(dlg.Init_ForAdd(customer));
                FillAndSave(dlg, QStringLiteral("t_Jxc_Return"), QStringLiteral("t_Jxc_Return_Detail"));
            }},
    };
    // A failed ASSERT inside a case returns from that case only. The remaining dialogs are still
    // tried, and the trace names the one that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Run();
    }
}

// Each dialog lives in a block of its own, so it and its trace end before the next one opens.
// TypeQuantities expects an empty detail table, which holds because each dialog writes to a table
// of its own.
TEST_F(TypedDocumentsDb, QuantityCellsReadPackageTextsAndRefuseLetters)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    {
        SCOPED_TRACE("sales");
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        TypeQuantities(dlg, QStringLiteral("t_Jxc_Sales_Detail"));
    }
    {
        SCOPED_TRACE("purchase");
        TJxcDlgPurchase dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(supplier));
        TypeQuantities(dlg, QStringLiteral("t_Jxc_Purchase_Detail"));
    }
    {
        SCOPED_TRACE("quotation");
        TJxcDlgQuotation dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        TypeQuantities(dlg, QStringLiteral("t_Jxc_Quotation_Detail"));
    }
    {
        SCOPED_TRACE("return");
        TJxcDlgReturn dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        TypeQuantities(dlg, QStringLiteral("t_Jxc_Return_Detail"));
    }
}

// Order totals where a running binary sum and the decimal one part: a large
// line and three small ones typed into each order window. What is stored is
// the decimal sum to its last place, and the statistics sum those.
TEST_F(TypedDocumentsDb, OrderTotalsAreTheExactSumsOfTheirLines)
{
    // The goods carry price 0, so all the money in these orders comes from the prices typed below.
    AddGoods(11, QStringLiteral("机床"), 100, 0, QStringLiteral("M1"));
    AddGoods(12, QStringLiteral("垫圈"), 100, 0, QStringLiteral("M2"));
    AddGoods(13, QStringLiteral("螺帽"), 100, 0, QStringLiteral("M3"));
    AddGoods(14, QStringLiteral("垫片"), 100, 0, QStringLiteral("M4"));
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    // Four prices in row order and the quantity of the first line; the other three lines keep the
    // quantity 1 their scan gave them. Stored is the expected total with its five places.
    struct Lines {
        const char* Prices[4];
        const char* FirstQty;
        const char* Stored;
    };
    // First set: 1000 × 999999999.99 = 999999999990, plus 0.075 + 0.1 + 0.01 = 0.185. In the last
    // set 100 × 9999999999.99 = 999999999999, plus 0.18. The small lines lie at the far end of the
    // digits a double can hold beside such a sum.
    const Lines sets[] = {
        {{"999999999.99", "0.075", "0.1", "0.01"}, "1000", "999999999990.18500"},
        {{"999999999.99", "0.07", "0.1", "0.01"}, "1000", "999999999990.18000"},
        {{"999999999.99", "0.07", "0.1", "0.01"}, "100", "99999999999.18000"},
        {{"9999999999.99", "0.07", "0.1", "0.01"}, "100", "999999999999.18000"},
    };
    // Open creates the dialog and passes its common parts to a callback. That way the dialog keeps
    // its own type and lives exactly as long as the callback runs, while the typing is written
    // once.
    struct Window {
        const char* Name;
        const char* Table;
        const char* Key;
        std::function<void(const std::function<void(QDialog&, TJxcFrameDetailEditor*, QAbstractButton*)>&)>
            Open;
    };
    const Window windows[] = {
        {"sales", "t_Jxc_Sales", "SalesID",
            [&](const auto& AFill) {
                TJxcDlgSales d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                AFill(d, d.frmDetail, d.btnSave);
            }},
        {"purchase", "t_Jxc_Purchase", "PurchaseID",
            [&](const auto& AFill) {
                TJxcDlgPurchase d;
                ASSERT_TRUE(d.Init_ForAdd(supplier));
                AFill(d, d.frmDetail, d.btnSave);
            }},
        {"quotation", "t_Jxc_Quotation", "QuotationID",
            [&](const auto& AFill) {
                TJxcDlgQuotation d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                AFill(d, d.frmDetail, d.btnSave);
            }},
        {"return", "t_Jxc_Return", "ReturnID",
            [&](const auto& AFill) {
                TJxcDlgReturn d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                AFill(d, d.frmDetail, d.btnSave);
            }},
    };
    // Four windows times four sets makes sixteen orders. They stay in the database, and the
    // statistics at the end add up the four of a window.
    for (const Window& w : windows) {
        for (const Lines& l : sets) {
            SCOPED_TRACE(QStringLiteral("%1 %2×%3").arg(w.Name, l.Prices[0], l.FirstQty).toStdString());
            w.Open([&](QDialog& ADlg, TJxcFrameDetailEditor* AEditor, QAbstractButton* ASave) {
                ADlg.resize(1100, 700);
                ADlg.show();
                QApplication::processEvents();
                TDBGridEh* grid = AEditor->Grid1;
                // Scanned in this order, so the row number is also the index into Prices.
                for (const char* code : {"M1", "M2", "M3", "M4"})
                    d_typed::Scan(AEditor, QString::fromLatin1(code));
                ASSERT_EQ(grid->model()->rowCount(), 4) << ui.LastMessage().toStdString();
                for (int row = 0; row < 4; ++row)
                    ASSERT_TRUE(gridinput::TypeIntoCell(
                        grid, row, QStringLiteral("Price"), QString::fromLatin1(l.Prices[row]), Qt::Key_Tab));
                ASSERT_TRUE(gridinput::TypeIntoCell(
                    grid, 0, QStringLiteral("QtyStr"), QString::fromLatin1(l.FirstQty)));
                // Messages from scanning and typing are dropped, so anything found after the click
                // was said by the save.
                ui.Messages.clear();
                // click() on a disabled button does nothing and reports nothing, so a missing
                // order would be hard to explain without this check.
                ASSERT_TRUE(ASave->isEnabled());
                ASave->click();
                EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
                ADlg.close();
            });
            // The highest key is the order just saved. The cast hands the total over as text, so
            // all its decimals are compared and no conversion to a double can round them.
            EXPECT_EQ(StoredText(QStringLiteral("select first 1 cast(GoodsMoney as varchar(30)) from %1 "
                                                "order by %2 desc")
                                     .arg(QString::fromLatin1(w.Table), QString::fromLatin1(w.Key))),
                QString::fromLatin1(l.Stored));
        }
    }
    // The first sales order, 999999999990.185, is collected: the amount
    // proposed is its open money to the cent, and once taken the order is
    // collected in full.
    const int first = Scalar(QStringLiteral("select min(SalesID) from t_Jxc_Sales"));
    {
        TJxcDlgSalesMoney_Single d(nullptr, TJxcSalesMoneyTrack::Collection);
        ASSERT_TRUE(d.Init_ForAdd(first));
        d.show();
        // The order total ends in .185; to the cent that is rounded up to .19.
        EXPECT_EQ(d.EditThisMoney->text(), QStringLiteral("999999999990.19"));
        ui.Messages.clear();
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_GT(d.NewRecordID(), 0) << ui.LastMessage().toStdString();
    }
    // What is stored is the amount taken, 999999999990.19, half a cent more than the order's
    // total.
    EXPECT_EQ(StoredText(QStringLiteral("select cast(CollectedMoney as varchar(30)) from t_Jxc_Sales where "
                                        "SalesID=%1")
                             .arg(first)),
        QStringLiteral("999999999990.19000"));
    // Being half a cent above the total does not matter to the state: the order counts as fully
    // collected.
    EXPECT_EQ(Scalar(QStringLiteral("select CollectionState from t_Jxc_Sales where SalesID=%1").arg(first)),
        int(nsAll));
    // The statistics sum them to 3099999999978.725.
    TJxcStatForm_SalesSummaryByMonth sales;
    sales.show();
    sales.btnRefreshRecords->click();
    // 999999999990.185 + 999999999990.18 + 99999999999.18 + 999999999999.18 = 3099999999978.725.
    // One row is expected, as the orders were all saved during this run.
    EXPECT_EQ(gridtexts::Column(sales.Grid1, QStringLiteral("Sum_GoodsMoney")),
        QStringList({QStringLiteral("3099999999978.725")}));
    TJxcStatForm_PurchaseSummaryByMonth purchases;
    purchases.show();
    purchases.btnRefreshRecords->click();
    EXPECT_EQ(gridtexts::Column(purchases.Grid1, QStringLiteral("Sum_GoodsMoney")),
        QStringList({QStringLiteral("3099999999978.725")}));
}

// Every number a window computes and stores from what was typed, at the
// bound of its column and one step past it: at the bound it is stored; past
// it the save is refused with a message naming what is too large, and
// nothing of it is stored.
TEST_F(TypedDocumentsDb, ComputedValuesAreHeldToTheBoundsOfTheirColumns)
{
    // Stock and price start at 0, so each value tested below comes from what is typed or set by
    // the test itself.
    AddGoods(11, QStringLiteral("机床"), 0, 0, QStringLiteral("M1"));
    AddGoods(12, QStringLiteral("车床"), 0, 0, QStringLiteral("M2"));
    AddGoods(13, QStringLiteral("钢材"), 0, 0, QStringLiteral("M3"));
    // The cost is written straight to the table, so the goods list held in memory has to be loaded
    // again for the dialogs to work with it.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set CostPrice=9999999999.99999 where GoodsID=13")));
    ASSERT_TRUE(goods.LoadFromDB_All());
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    // Sales order 5 and purchase 6 exist for the two stock movements. The queries on the order
    // tables leave them out by their key.
    AddSales(5, customer, QStringLiteral("华强五金"), 5);
    AddSalesLine(51, 5, 1, 11, QStringLiteral("机床"), 5, 1);
    AddPurchase(6, supplier, 5, 5);
    AddPurchaseLine(61, 6, 1, 11, 5, 0);
    db.CommitTrans();
    const QString thisQty = QString::fromLatin1(TJxcStockInOutLines::ThisQtyField);

    // Two goods at the largest price typed, 500 of each: 9999999999999.99 in
    // all; 501 of the second passes the largest amount.
    const auto order
        = [&](QDialog& ADlg, TJxcFrameDetailEditor* AEditor, QAbstractButton* ASave, bool APast) {
              ADlg.resize(1100, 700);
              ADlg.show();
              QApplication::processEvents();
              TDBGridEh* grid = AEditor->Grid1;
              d_typed::Scan(AEditor, QStringLiteral("M1"));
              d_typed::Scan(AEditor, QStringLiteral("M2"));
              ASSERT_EQ(grid->model()->rowCount(), 2) << ui.LastMessage().toStdString();
              // 500 × 9999999999.99999 = 4999999999999.995 for each line, so two lines make
              // 9999999999999.99. One more piece on the second line adds nearly ten thousand
              // million and passes the bound, while the price itself stays allowed.
              for (int row = 0; row < 2; ++row) {
                  ASSERT_TRUE(gridinput::TypeIntoCell(
                      grid, row, QStringLiteral("Price"), QStringLiteral("9999999999.99999"), Qt::Key_Tab));
                  ASSERT_TRUE(gridinput::TypeIntoCell(grid, row, QStringLiteral("QtyStr"),
                      row == 1 && APast ? QStringLiteral("501") : QStringLiteral("500")));
              }
              ASave->click();
              ADlg.close();
          };
    // The one line's quantity moved typed, OK clicked.
    const auto move = [&](QDialog& ADlg, TDBGridEh* AGrid, QAbstractButton* AOK, const QString& AQty) {
        ADlg.resize(1000, 600);
        ADlg.show();
        QApplication::processEvents();
        // Both orders have a single line, so row 0 is the one whose goods stand at the edge of the
        // stock range.
        ASSERT_EQ(AGrid->model()->rowCount(), 1);
        ASSERT_TRUE(gridinput::TypeIntoCell(AGrid, 0, thisQty, AQty));
        AOK->click();
        // After a refusal the dialog is still open, so it is closed here in both runs.
        ADlg.close();
    };
    // A production of 车床 from 钢材 at the largest cost: 1000 needed make
    // 9999999999999.99 of material, the most its total holds; 1001 pass it.
    const auto production = [&](bool APast) {
        // Arms the goods picker for one choice. It has to be called right before the click that
        // opens the picker, once for the product and once for the material.
        const auto pick = [](int AGoodsID) {
            modaldriver::WhenShown<TJxcDlgSelectGoodsSingle>([AGoodsID](TJxcDlgSelectGoodsSingle* p) {
                p->frmGrid->ReopenDataSet_LocateNew(AGoodsID);
                p->btnOK->click();
            });
        };
        modaldriver::WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
            // A failed ASSERT leaves the callback early, and a refused save leaves the dialog
            // open. In both cases the modal call below would not come back, so the guard rejects a
            // dialog that is still visible.
            const auto close = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            pick(12);
            d->btnSelectProduct->click();
            pick(13);
            d->frmDetail->btnSelectGoods->click();
            TDBGridEh* grid = d->frmDetail->Grid1;
            ASSERT_EQ(grid->model()->rowCount(), 1);
            // 1000 × 9999999999.99999 = 9999999999999.99, exactly the bound; with 1001 the total
            // passes it.
            ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("RequiredQty"),
                APast ? QStringLiteral("1001") : QStringLiteral("1000")));
            d_typed::TypeOver(d->edtProductionQty, QStringLiteral("1"));
            d->btnOK->click();
        });
        // Returns only when the dialog has closed, so the callback has to be registered before
        // this call.
        TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    };
    // Run is called twice, first at the bound and then past it. Before can differ from AtBound,
    // because the stock cases set the stock anew at the start of each run.
    struct Case {
        const char* Name;
        std::function<void(bool APast)> Run;
        const char* Stored; // what is read back
        const char* AtBound; // after the run at the bound
        const char* Before; // before the run past it, and after
        const char* Said; // in the refusal
    };
    // The order and production queries return the number of rows with the largest total, so both a
    // second row and a changed amount would show after the refused save.
    const Case cases[] = {
        {"sales order",
            [&](bool APast) {
                TJxcDlgSales d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                order(d, d.frmDetail, d.btnSave, APast);
            },
            "select count(*) || '|' || max(cast(GoodsMoney as varchar(30))) from t_Jxc_Sales where "
            "SalesID<>5",
            "1|9999999999999.99000", "1|9999999999999.99000", "商品金额合计超出范围"},
        {"purchase order",
            [&](bool APast) {
                TJxcDlgPurchase d;
                ASSERT_TRUE(d.Init_ForAdd(supplier));
                order(d, d.frmDetail, d.btnSave, APast);
            },
            "select count(*) || '|' || max(cast(GoodsMoney as varchar(30))) from t_Jxc_Purchase "
            "where PurchaseID<>6",
            "1|9999999999999.99000", "1|9999999999999.99000", "商品金额合计超出范围"},
        {"quotation",
            [&](bool APast) {
                TJxcDlgQuotation d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                order(d, d.frmDetail, d.btnSave, APast);
            },
            "select count(*) || '|' || max(cast(GoodsMoney as varchar(30))) from t_Jxc_Quotation",
            "1|9999999999999.99000", "1|9999999999999.99000", "商品金额合计超出范围"},
        {"return",
            [&](bool APast) {
                TJxcDlgReturn d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                order(d, d.frmDetail, d.btnSave, APast);
            },
            "select count(*) || '|' || max(cast(GoodsMoney as varchar(30))) from t_Jxc_Return",
            "1|9999999999999.99000", "1|9999999999999.99000", "商品金额合计超出范围"},
        {"stock-in onto the largest stock",
            [&](bool APast) {
                // With the stock set to 9999999998.99999, adding 1 gives 9999999999.99999, which
                // still fits, and adding 1.00001 gives 10000000000. The second run sets the stock
                // again, so the refused save has to leave that value and the one stock-in of the
                // first run.
                ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set StockQty=9999999998.99999 where "
                                                "GoodsID=11")));
                TJxcDlgPurchaseStockIn_Single d;
                ASSERT_TRUE(d.Init_ForAdd(6));
                move(d, d.frmDetail->frmEditGrid->Grid1, d.btnOK,
                    APast ? QStringLiteral("1.00001") : QStringLiteral("1"));
            },
            "select cast(StockQty as varchar(30)) || '|' || (select count(*) from t_Jxc_Stock_In) from "
            "t_Jxc_Goods where GoodsID=11",
            "9999999999.99999|1", "9999999998.99999|1", "商品“机床”的库存数量将是10000000000，超出范围"},
        {"stock-out below the least stock",
            [&](bool APast) {
                // The mirror image below zero: -9999999998.99999 less 1 still fits, less 1.00001
                // does not. 4 of the 5 ordered are still open in the second run, so the quantity
                // is allowed by the order and the stock alone is the reason to refuse.
                ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set StockQty=-9999999998.99999 where "
                                                "GoodsID=11")));
                TJxcDlgSalesStockOut d;
                ASSERT_TRUE(d.Init_ForAdd(5));
                move(d, d.frmDetail->frmEditGrid->Grid1, d.btnOK,
                    APast ? QStringLiteral("1.00001") : QStringLiteral("1"));
            },
            "select cast(StockQty as varchar(30)) || '|' || (select count(*) from t_Jxc_Stock_Out) from "
            "t_Jxc_Goods where GoodsID=11",
            "-9999999999.99999|1", "-9999999998.99999|1", "商品“机床”的库存数量将是-10000000000，超出范围"},
        {"production", production,
            "select count(*) || '|' || max(cast(TotalMaterialMoney as varchar(30))) from t_Jxc_Production",
            "1|9999999999999.99", "1|9999999999999.99", "生产单的物料需求金额合计超出范围"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString stored = QString::fromUtf8(c.Stored);
        ui.Messages.clear();
        // The run at the bound comes first, because the row it stores is what the refused run must
        // leave unchanged.
        c.Run(false);
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(StoredText(stored), QString::fromUtf8(c.AtBound));
        c.Run(true);
        // The message text is matched in part, for the words that name the value. If no message
        // came at all, the failure says so.
        EXPECT_TRUE(ui.LastMessage().contains(QString::fromUtf8(c.Said)))
            << (ui.Messages.isEmpty() ? std::string("told nothing") : ui.LastMessage().toStdString());
        EXPECT_EQ(StoredText(stored), QString::fromUtf8(c.Before));
    }
}

// Lines typed first, the customer picked after: the window still shows the
// lines' money (报价金额, 退货金额), and what is stored is what was shown.
TEST_F(TypedDocumentsDb, PickingTheCustomerAfterTheLinesKeepsTheirMoneyShown)
{
    // The scanned prices are 10 and 1; the expected 113.90 below is built on them.
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    // The callback takes the base class that quotation and return share, since the typing uses
    // members of that class only.
    struct Case {
        const char* Name;
        const char* Table;
        std::function<void(const std::function<void(TJxcDlgCustomerDocument&)>&)> Open;
    };
    const Case cases[] = {
        {"quotation", "t_Jxc_Quotation",
            [](const auto& AFill) {
                TJxcDlgQuotation dlg;
                // 0 opens the document without a customer, so one can be picked after the lines
                // have been typed.
                ASSERT_TRUE(dlg.Init_ForAdd(0));
                AFill(dlg);
            }},
        {"return", "t_Jxc_Return",
            [](const auto& AFill) {
                TJxcDlgReturn dlg;
                ASSERT_TRUE(dlg.Init_ForAdd(0));
                AFill(dlg);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Open([&](TJxcDlgCustomerDocument& ADlg) {
            ADlg.resize(1100, 700);
            ADlg.show();
            QApplication::processEvents();
            TDBGridEh* grid = ADlg.frmDetail->Grid1;
            d_typed::Scan(ADlg.frmDetail, QStringLiteral("A001"));
            d_typed::Scan(ADlg.frmDetail, QStringLiteral("B002"));
            ASSERT_EQ(grid->model()->rowCount(), 2) << ui.LastMessage().toStdString();
            // 11 × 10 = 110, plus 1 × 3.9 on the second line, makes 113.9.
            ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("11")));
            ASSERT_TRUE(gridinput::TypeIntoCell(
                grid, 1, QStringLiteral("Price"), QStringLiteral("3.9"), Qt::Key_Tab));
            // Registered before the select button is clicked, because that click comes back only
            // when the picker has closed. Enter runs the search for the typed part of the name,
            // and OK takes the customer found.
            modaldriver::WhenShown<TJxcDlgSelectFriend>([](TJxcDlgSelectFriend* APicker) {
                QApplication::processEvents();
                typedkeys::Type(APicker->cboKey->lineEdit(), QStringLiteral("华强"));
                typedkeys::Enter(APicker->cboKey->lineEdit());
                APicker->btnOK->click();
            });
            ADlg.btnSelectFriend->click();
            EXPECT_EQ(ADlg.EditFriendName->text(), QStringLiteral("华强五金"));
            // Picking a customer must not reset the total. The edit shows two places, while the
            // stored column below has five.
            EXPECT_EQ(ADlg.EditGoodsMoney->text(), QStringLiteral("113.90"));
            ADlg.btnSave->click();
            EXPECT_EQ(StoredText(QStringLiteral("select cast(GoodsMoney as varchar(30)) from %1")
                                     .arg(QString::fromLatin1(c.Table))),
                QStringLiteral("113.90000"))
                << ui.LastMessage().toStdString();
            // Saving leaves the shown amount as it was.
            EXPECT_EQ(ADlg.EditGoodsMoney->text(), QStringLiteral("113.90"));
            // The document is stored for the customer picked late, not for the 0 it was opened
            // with.
            EXPECT_EQ(Scalar(QStringLiteral("select FriendID from %1").arg(QString::fromLatin1(c.Table))),
                customer);
            ADlg.close();
        });
    }
}

// Letters in the sales order's 其它成本 are refused with a message naming
// the field, stay in the edit (also when a customer is picked meanwhile),
// and nothing is stored until a number is typed.
TEST_F(TypedDocumentsDb, SalesOtherCostRefusesLettersAndStoresTheNumberTyped)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    // A second customer to change to, so the order's party can be told apart from the one it was
    // opened with.
    const int other = AddFriend(fkJxcCustomer, QStringLiteral("宏达商行"));
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(customer));
    dlg.resize(1100, 700);
    dlg.show();
    QApplication::processEvents();
    d_typed::Scan(dlg.frmDetail, QStringLiteral("A001"));
    // Brings the summary page that holds the cost to the front, so that its edit is visible when
    // the keys are typed into it.
    dlg.PageControlSummary->setCurrentIndex(1);
    d_typed::TypeOver(dlg.EditOtherCostMoney, QStringLiteral("abc"));
    ui.Messages.clear();
    dlg.btnSave->click();
    // One refusal gives one message. The count is exact because the messages were cleared just
    // before the click.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("其它成本“abc”不是数字")))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), 0);
    EXPECT_EQ(dlg.EditOtherCostMoney->text(), QStringLiteral("abc"));

    // Picking another customer shows its snapshot; the cost typed stays,
    // and is still refused rather than stored as 0.
    modaldriver::WhenShown<TJxcDlgSelectFriend>([](TJxcDlgSelectFriend* APicker) {
        QApplication::processEvents();
        typedkeys::Type(APicker->cboKey->lineEdit(), QStringLiteral("宏达"));
        // Enter starts the search and leaves the picker open; OK then takes the customer found and
        // closes it.
        typedkeys::Enter(APicker->cboKey->lineEdit());
        APicker->btnOK->click();
    });
    dlg.btnSelectFriend->click();
    EXPECT_EQ(dlg.EditFriendName->text(), QStringLiteral("宏达商行"));
    EXPECT_EQ(dlg.EditOtherCostMoney->text(), QStringLiteral("abc"));
    ui.Messages.clear();
    dlg.btnSave->click();
    // The same text is refused again with one message. Taking over the new customer has not turned
    // it into a number.
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), 0);

    d_typed::TypeOver(dlg.EditOtherCostMoney, QStringLiteral("2.5"));
    dlg.btnSave->click();
    // The one message is the earlier refusal; the save that succeeded added none.
    EXPECT_EQ(ui.Messages.size(), 1) << ui.LastMessage().toStdString();
    // Compared as a number, since the text read back may carry the trailing zeros of its column.
    EXPECT_EQ(StoredText(QStringLiteral("select OtherCostMoney from t_Jxc_Sales")).toDouble(), 2.5);
    // The customer picked last is the one stored, although the order had been refused twice in
    // between.
    EXPECT_EQ(Scalar(QStringLiteral("select FriendID from t_Jxc_Sales")), other);
    dlg.close();
}

// This time's quantities typed into the stock-out and stock-in grids (one
// typing taken back with Esc) and the internal remark, saved with OK: the
// lines and the stock record hold them.
TEST_F(TypedDocumentsDb, StockInAndOutDialogsStoreTheQuantitiesTyped)
{
    // Both goods start at 20. The sale and the purchase have the same quantities, 5 and 4, so one
    // typing helper serves both dialogs.
    AddGoods(1, QStringLiteral("A"), 20);
    AddGoods(2, QStringLiteral("B"), 20);
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddSales(5, customer, QStringLiteral("华强五金"), 0);
    AddSalesLine(51, 5, 1, 1, QStringLiteral("A"), 5, 1);
    AddSalesLine(52, 5, 2, 2, QStringLiteral("B"), 4, 1);
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    AddPurchase(6, supplier, 9, 9);
    AddPurchaseLine(61, 6, 1, 1, 5, 0);
    AddPurchaseLine(62, 6, 2, 2, 4, 0);
    db.CommitTrans();
    const QString thisQty = QString::fromLatin1(TJxcStockInOutLines::ThisQtyField);

    // The two lines' quantities typed (Enter, then Tab), a third typing
    // taken back, the remark typed; then OK.
    const auto fill = [&](QDialog& ADlg, TDBGridEh* AGrid, QPlainTextEdit* AMemo, QPushButton* AOK) {
        ADlg.resize(1000, 600);
        ADlg.show();
        QApplication::processEvents();
        ASSERT_EQ(AGrid->model()->rowCount(), 2);
        // The dialogs open with quantities already proposed. The 2 and 3 typed over them stay
        // below the ordered 5 and 4, so no check objects.
        ASSERT_TRUE(gridinput::TypeIntoCell(AGrid, 0, thisQty, QStringLiteral("2")));
        ASSERT_TRUE(gridinput::TypeIntoCell(AGrid, 1, thisQty, QStringLiteral("3"), Qt::Key_Tab));
        // The 4 is within the order as well, so nothing but Esc can keep it from being stored.
        ASSERT_TRUE(gridinput::TypeIntoCell(AGrid, 0, thisQty, QStringLiteral("4"), Qt::Key_Escape));
        d_typed::TypeOver(AMemo, QStringLiteral("快递"));
        AOK->click();
    };
    {
        SCOPED_TRACE("stock-out");
        TJxcDlgSalesStockOut dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(5));
        fill(dlg, dlg.frmDetail->frmEditGrid->Grid1, dlg.MemoRemarkForSelf, dlg.btnOK);
        ASSERT_GT(dlg.OutID(), 0) << ui.LastMessage().toStdString();
        // What is stored is the typed 2 of 5. A 4 would mean that the cancelled typing got
        // through.
        EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=51")), 2);
        EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=52")), 3);
        EXPECT_EQ(
            StoredText(QStringLiteral("select RemarkForSelf from t_Jxc_Stock_Out")), QStringLiteral("快递"));
        // 20-2=18 and 20-3=17.
        EXPECT_EQ(Stock(1), 18);
        EXPECT_EQ(Stock(2), 17);
    }
    {
        SCOPED_TRACE("stock-in");
        TJxcDlgPurchaseStockIn_Single dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(6));
        fill(dlg, dlg.frmDetail->frmEditGrid->Grid1, dlg.MemoRemarkForSelf, dlg.btnOK);
        ASSERT_GT(dlg.InID(), 0) << ui.LastMessage().toStdString();
        EXPECT_EQ(Float(QStringLiteral("select StockInQty from t_Jxc_Purchase_Detail where DetailID=61")), 2);
        EXPECT_EQ(Float(QStringLiteral("select StockInQty from t_Jxc_Purchase_Detail where DetailID=62")), 3);
        EXPECT_EQ(
            StoredText(QStringLiteral("select RemarkForSelf from t_Jxc_Stock_In")), QStringLiteral("快递"));
        // The stock-in brings the same 2 and 3 back, so both goods return to 20. This block
        // depends on the stock-out block before it.
        EXPECT_EQ(Stock(1), 20);
        EXPECT_EQ(Stock(2), 20);
    }
}

// The money dialogs: the amount, the account and the remark typed, saved
// with OK; the stored row holds them.
TEST_F(TypedDocumentsDb, MoneyDialogsStoreTheAmountAccountAndRemarkTyped)
{
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    // Order and purchase have 300 open, so 120.5 is a part payment for each track and is not
    // limited by the order.
    AddSales(5, customer, QStringLiteral("华强五金"), 300);
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    AddPurchase(6, supplier, 300, 3);
    db.CommitTrans();
    // Fill runs one dialog from opening to OK. Sql then reads its row back joined into a single
    // text, so one comparison covers amount, account, remark and reason.
    struct Case {
        const char* Name;
        std::function<void()> Fill; // types and clicks OK
        const char* Sql; // the stored row as one text
        const char* Stored;
    };
    // Shown, the amount, the account (where there is one) and the remark
    // typed, OK clicked.
    const auto typeAndOK = [](QDialog& ADlg, QLineEdit* AMoney, QComboBox* AAccount, QWidget* ARemark) {
        // The dialog is shown before the account box is asked for its visibility, because a widget
        // counts as visible only once its window is shown.
        ADlg.show();
        d_typed::TypeOver(AMoney, QStringLiteral("120.5"));
        if (AAccount && AAccount->isVisible()) {
            // lineEdit() of a combo box is null unless the box is editable, so this is checked
            // before the keys are sent to it.
            ASSERT_TRUE(AAccount->isEditable());
            d_typed::TypeOver(AAccount->lineEdit(), QStringLiteral("农行卡"));
        }
        d_typed::TypeOver(ARemark, QStringLiteral("月结"));
        // The dialogs come in as plain QDialog, so the OK button is looked up by its object name.
        ADlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    };
    // The track decides between collection and invoice in one dialog class. The purchase helper
    // below does the same with its kind.
    const auto sales = [&](TJxcSalesMoneyTrack ATrack) {
        TJxcDlgSalesMoney_Single d(nullptr, ATrack);
        ASSERT_TRUE(d.Init_ForAdd(5));
        typeAndOK(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark);
        ASSERT_GT(d.NewRecordID(), 0) << ui.LastMessage().toStdString();
    };
    const auto purchase = [&](TJxcDlgPurchaseMoney_Single::TKind AKind) {
        TJxcDlgPurchaseMoney_Single d(AKind);
        ASSERT_TRUE(d.Init_ForAdd(6));
        typeAndOK(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark);
        ASSERT_GT(d.NewID(), 0) << ui.LastMessage().toStdString();
    };
    // Other income and expense belong to no order, so a reason is typed instead. Success is read
    // from the dialog's result.
    const auto other = [&](int AAction, const QString& AReason) {
        TJxcDlgAccountChange d;
        ASSERT_TRUE(d.Init_ForAdd(AAction, 0));
        d_typed::TypeOver(d.cboReason->lineEdit(), AReason);
        typeAndOK(d, d.EditMoney, d.cboAccountName, d.DBMemo1);
        ASSERT_EQ(d.result(), QDialog::Accepted) << ui.LastMessage().toStdString();
    };
    // Collection, payment, other income and other expense share one table. Each query therefore
    // picks its row by order or by action, and the rows of earlier cases do not mix in. The
    // doubled bar in the invoice texts stands where the others have the account.
    const Case cases[] = {
        {"collection", [&] { sales(TJxcSalesMoneyTrack::Collection); },
            "select InMoney || '|' || AccountName || '|' || Remark from t_Jxc_Account_Change "
            "where SalesID=5",
            "120.50000|农行卡|月结"},
        {"sales invoice", [&] { sales(TJxcSalesMoneyTrack::Invoice); },
            "select InvoiceMoney || '||' || Remark from t_Jxc_Sales_Invoice where SalesID=5",
            "120.50000||月结"},
        {"payment", [&] { purchase(TJxcDlgPurchaseMoney_Single::kPayment); },
            "select OutMoney || '|' || AccountName || '|' || Remark from t_Jxc_Account_Change "
            "where PurchaseID=6",
            "120.50000|农行卡|月结"},
        {"purchase invoice", [&] { purchase(TJxcDlgPurchaseMoney_Single::kInvoice); },
            "select InvoiceMoney || '||' || Remark from t_Jxc_Purchase_Invoice where PurchaseID=6",
            "120.50000||月结"},
        {"other income", [&] { other(acOtherIncome, QStringLiteral("废品")); },
            "select InMoney || '|' || AccountName || '|' || Remark || '|' || Reason from "
            "t_Jxc_Account_Change where AccountChangeAction=3",
            "120.50000|农行卡|月结|废品"},
        {"other expense", [&] { other(acOtherExpense, QStringLiteral("房租")); },
            "select OutMoney || '|' || AccountName || '|' || Remark || '|' || Reason from "
            "t_Jxc_Account_Change where AccountChangeAction=4",
            "120.50000|农行卡|月结|房租"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Fill();
        EXPECT_EQ(StoredText(QString::fromUtf8(c.Sql)), QString::fromUtf8(c.Stored));
    }
}

// The batch dialogs: one of two orders ticked with a click on its tick
// cell, the account and the remark typed where the track has them, OK
// confirmed; only the ticked order moves, with what was typed.
TEST_F(TypedDocumentsDb, BatchDialogsRunTheTickedOrderWithWhatWasTyped)
{
    AddGoods(1, QStringLiteral("A"), 20);
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    // Two equal orders, so the stored key tells which one was run. The quantity in the order row
    // is set to the 3 of its line.
    for (int id : {5, 6}) {
        AddSales(id, customer, QStringLiteral("华强五金"), 30);
        AddSalesLine(id * 10, id, 1, 1, QStringLiteral("A"), 3, 10);
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3 where SalesID=%1").arg(id)));
    }
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    for (int id : {7, 8}) {
        AddPurchase(id, supplier, 40, 4);
        AddPurchaseLine(id * 10, id, 1, 1, 4, 0);
    }
    db.CommitTrans();
    // Clicks the tick of the second row and checks that the first stays unticked. In both lists
    // the second row is the order with the higher number, 6 or 8.
    const auto tickSecond = [](TDBGridEh* AGrid) {
        ASSERT_EQ(AGrid->model()->rowCount(), 2);
        gridinput::ClickCell(AGrid, 1, QStringLiteral("Calc_Checked"));
        EXPECT_EQ(gridinput::Ticks(AGrid), QStringList({"", "√"}));
    };
    // Used for collection and payment only, as the stock movements have no account to type.
    const auto typeAccount = [](QComboBox* AAccount, QWidget* AMemo) {
        ASSERT_TRUE(AAccount->isEditable());
        d_typed::TypeOver(AAccount->lineEdit(), QStringLiteral("农行卡"));
        d_typed::TypeOver(AMemo, QStringLiteral("月结"));
    };
    struct Case {
        const char* Name;
        std::function<void()> Run; // ticks, types, confirms OK
        const char* Sql; // the moved order, as one text
        const char* Stored;
    };
    // list() joins the rows of the table into one text. If the unticked order had been run too,
    // its number would appear beside the expected one.
    const Case cases[] = {
        {"sales collection",
            [&] {
                TJxcDlgSalesState_Batch d(nullptr, TJxcSalesBatchKind::Collection);
                d.FPauseOverride = 0;
                ASSERT_TRUE(d.Init());
                d.resize(1000, 600);
                d.show();
                tickSecond(d.frmGrid->Grid1);
                typeAccount(d.cboAccountName, d.Memo1);
                // OK asks for confirmation, and the answer has to be waiting before the click.
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                d.btnOK->click();
            },
            "select list(SalesID || ':' || InMoney || ':' || AccountName || ':' || Remark) "
            "from t_Jxc_Account_Change",
            "6:30.00000:农行卡:月结"},
        {"sales stock-out",
            [&] {
                TJxcDlgSalesState_Batch d(nullptr, TJxcSalesBatchKind::StockOut);
                d.FPauseOverride = 0;
                ASSERT_TRUE(d.Init());
                d.resize(1000, 600);
                d.show();
                tickSecond(d.frmGrid->Grid1);
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                d.btnOK->click();
            },
            "select list(SalesID || ':' || OutGoodsQty) from t_Jxc_Stock_Out", "6:3.00000"},
        {"purchase payment",
            [&] {
                // Sales collection, an earlier case, has written to the same account table. Its
                // row has no purchase, so the condition PurchaseID>0 leaves it out.
                TJxcDlgPurchaseBatch d(TJxcDlgPurchaseBatch::kPayment);
                ASSERT_TRUE(d.Init());
                d.resize(1000, 600);
                d.show();
                tickSecond(d.frmPurchase->Grid1);
                typeAccount(d.cboAccountName, d.Memo1);
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                d.btnOK->click();
            },
            "select list(PurchaseID || ':' || OutMoney || ':' || AccountName || ':' || Remark) "
            "from t_Jxc_Account_Change where PurchaseID>0",
            "8:40.00000:农行卡:月结"},
        {"purchase stock-in",
            [&] {
                TJxcDlgPurchaseBatch d(TJxcDlgPurchaseBatch::kStockIn);
                ASSERT_TRUE(d.Init());
                d.resize(1000, 600);
                d.show();
                tickSecond(d.frmPurchase->Grid1);
                ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
                d.btnOK->click();
            },
            "select list(PurchaseID || ':' || InGoodsQty) from t_Jxc_Stock_In", "8:4.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // An answer that a case did not use up must not confirm a question of the next one.
        ui.MessageAnswers.clear();
        c.Run();
        EXPECT_EQ(StoredText(QString::fromUtf8(c.Sql)), QString::fromUtf8(c.Stored))
            << ui.LastMessage().toStdString();
    }
}

// Enter in a header field or from the barcode scanner neither saves nor
// closes the dialog.
TEST_F(TypedDocumentsDb, EnterInAHeaderFieldNeitherSavesNorCloses)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(customer));
    dlg.show();
    QApplication::processEvents();
    // The scanner ends its code with Enter.
    d_typed::TypeOver(dlg.frmDetail->edtBarCode, QStringLiteral("A001"));
    // The Enter must be used up by the scanner box: it adds the goods, and a default button of the
    // dialog must not react to it.
    gridinput::PressKey(dlg.frmDetail->edtBarCode, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    // Exactly one line shows that the scan was taken, so the dialog did not stay open merely
    // because the key was lost.
    EXPECT_EQ(dlg.frmDetail->Grid1->model()->rowCount(), 1);
    d_typed::TypeOver(dlg.EditLogisticsWayBillNo, QStringLiteral("SF123"));
    gridinput::PressKey(dlg.EditLogisticsWayBillNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    // Neither of the two Enters has stored the order.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), 0);
}

// Long texts typed and pasted into an order: a line's remark cell takes as
// many characters as its column and says so; the internal remark keeps the
// text on both sides of a long paste. What is saved is what was shown.
TEST_F(TypedDocumentsDb, LongTextsInAnOrderAreKeptToTheirColumns)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    // Ten characters repeated six times, ten more than the 50 the remark cell accepts.
    const QString lineRemark = QString(u"请在周五下午送到仓库"_qs).repeated(6); // 60
    const QString pasted = QString(u"一二三四五六七八九十"_qs).repeated(60); // 600
    // A generic lambda, since the two dialogs are used through members of the same name.
    const auto fill = [&](auto& ADlg, const QString& AMaster, const QString& ADetail) {
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        TJxcFrameDetailEditor* e = ADlg.frmDetail;
        d_typed::Scan(e, QStringLiteral("A001"));
        ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("2")));
        // Scanning and the quantity may have left hints, and the limit has to be the first one
        // seen after the remark.
        ui.Hints.clear();
        ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("Remark"), lineRemark));
        // value(0) gives an empty text when there is no hint, so a missing hint fails the
        // comparison and does not stop the program.
        EXPECT_EQ(ui.Hints.value(0), u"最多可输入50个字符或汉字"_qs);
        QWidget* page = ADlg.MemoRemarkForSelf->parentWidget();
        // A tab page's parent is the stack inside the tab widget, and the tab widget is the parent
        // of that stack, hence the two steps up. The page is brought to the front so that the memo
        // can take the keys.
        qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget())->setCurrentWidget(page);
        d_typed::TypeOver(ADlg.MemoRemarkForSelf, QStringLiteral("前面后面"));
        QTextCursor caret = ADlg.MemoRemarkForSelf->textCursor();
        // Puts the caret between 前面 and 后面, so a cut at the end of the whole text would show as a
        // lost 后面.
        caret.setPosition(2);
        ADlg.MemoRemarkForSelf->setTextCursor(caret);
        QApplication::clipboard()->setText(pasted);
        gridinput::PressKey(ADlg.MemoRemarkForSelf, Qt::Key_V, Qt::ControlModifier);
        const QString shown = ADlg.MemoRemarkForSelf->toPlainText();
        // The memo holds 500 characters and 4 are there already, so 496 of the 600 pasted ones
        // fit. The paste is shortened, not the text around it.
        EXPECT_EQ(shown, u"前面"_qs + pasted.left(496) + u"后面"_qs);
        ADlg.btnSave->click();
        // The cell had already cut the remark to 50 characters, so the column receives the part
        // that was announced and shown.
        EXPECT_EQ(StoredText(QStringLiteral("select Remark from %1").arg(ADetail)), lineRemark.left(50))
            << ui.LastMessage().toStdString();
        EXPECT_EQ(StoredText(QStringLiteral("select RemarkForSelf from %1").arg(AMaster)), shown);
        ADlg.close();
        // The clipboard belongs to the whole application and would carry the long text into
        // whatever pastes next.
        QApplication::clipboard()->clear();
    };
    {
        SCOPED_TRACE("sales");
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        fill(dlg, QStringLiteral("t_Jxc_Sales"), QStringLiteral("t_Jxc_Sales_Detail"));
    }
    {
        SCOPED_TRACE("purchase");
        TJxcDlgPurchase dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(supplier));
        fill(dlg, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("t_Jxc_Purchase_Detail"));
    }
}

// 交易方式 and 物流公司 take as many characters as their columns hold,
// however a long text comes: typed, Ctrl+V, or 粘贴 of the box's right-click
// menu. The user is told each time, and what is saved is what was shown.
TEST_F(TypedDocumentsDb, ADropDownSaysWhenATextIsLongerThanItsColumn)
{
    Shop();
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    const QString said = QStringLiteral("最多可输入20个字符或汉字");
    const auto fill = [&](auto& ADlg, const QString& ATable) {
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        d_typed::Scan(ADlg.frmDetail, QStringLiteral("A001"));
        // Returns the hints collected so far and empties the list in the same step, so each check
        // sees the hints of its own action.
        const auto told = [this] { return std::exchange(ui.Hints, {}); };
        // Drops the hints left by the scan.
        told();
        // Typed key by key: the keys go to the box, which has the focus;
        // each key past the limit says so, as in an edit.
        typedkeys::Retype(ADlg.cboLogisticsName, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        // 26 letters typed against a limit of 20: the first 20 are quiet, and the six after them
        // each raise the hint.
        EXPECT_EQ(told(), QStringList(6, said));
        EXPECT_EQ(ADlg.cboLogisticsName->currentText(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        // Ctrl+V over the whole text.
        QApplication::clipboard()->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        // Typing an empty text over the box clears it, so the paste meets the whole limit of 20.
        typedkeys::Retype(ADlg.cboTransactionMode, QString());
        typedkeys::Key(ADlg.cboTransactionMode, Qt::Key_V, QString(), Qt::ControlModifier);
        // One paste gives one hint, although it drops six characters.
        EXPECT_EQ(told(), QStringList {said});
        EXPECT_EQ(ADlg.cboTransactionMode->currentText(), QStringLiteral("abcdefghijklmnopqrst"));
        // 粘贴 of the menu the right button opens over the box's text.
        QApplication::clipboard()->setText(QStringLiteral("0123456789").repeated(3));
        typedkeys::Retype(ADlg.cboTransactionMode, QString());
        QLineEdit* text = ADlg.cboTransactionMode->lineEdit();
        // A context menu event sent to the line edit itself stands for the right mouse button. It
        // needs both positions, in the widget and on the screen.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), text->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(text, &click);
        // The menu is created by the line edit, so it is reached as the application's active
        // popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        // The entry is known by its text in the language in use. The part after the tab is the
        // shortcut and is cut off before comparing.
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0)
                == QCoreApplication::translate("QLineEdit", "&Paste"))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        EXPECT_EQ(told(), QStringList {said});
        // 30 digits are pasted and 20 stay, which is two full runs of 0 to 9.
        EXPECT_EQ(ADlg.cboTransactionMode->currentText(), QStringLiteral("01234567890123456789"));
        ADlg.btnSave->click();
        // The last paste is what was shown when the order was saved; the letters pasted before it
        // are gone.
        EXPECT_EQ(StoredText(QStringLiteral("select TransactionMode from %1").arg(ATable)),
            QStringLiteral("01234567890123456789"))
            << ui.LastMessage().toStdString();
        EXPECT_EQ(StoredText(QStringLiteral("select LogisticsName from %1").arg(ATable)),
            QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        ADlg.close();
        QApplication::clipboard()->clear();
    };
    {
        SCOPED_TRACE("purchase");
        TJxcDlgPurchase dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(supplier));
        fill(dlg, QStringLiteral("t_Jxc_Purchase"));
    }
    {
        SCOPED_TRACE("sales");
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        fill(dlg, QStringLiteral("t_Jxc_Sales"));
    }
    {
        SCOPED_TRACE("quotation");
        TJxcDlgQuotation dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        fill(dlg, QStringLiteral("t_Jxc_Quotation"));
    }
}

// A sales order from its opening, by the keyboard: a scan at the opening
// adds its goods, 交易方式 takes what is typed there and Tab goes on; from
// the customer box Tab never stops in 详细地址, 联系电话 or 联系人, and keys
// typed after a click into one of them change nothing shown or stored.
TEST_F(TypedDocumentsDb, TheOrderTakesTypingFromItsOpeningAndNotInTheCustomersBoxes)
{
    Shop();
    // Built by hand and not through AddFriend, because the test needs an address, a phone number
    // and a contact for the three boxes to show.
    TJxcFriend customer;
    customer.FriendKind = fkJxcCustomer;
    customer.FriendName = QStringLiteral("华强五金");
    customer.Address = QStringLiteral("深圳市罗湖区东门路1号");
    customer.PhoneNumbers = QStringLiteral("13800001111");
    customer.ContactName = QStringLiteral("王经理");
    ASSERT_TRUE(customer.DB_Insert()) << db.LastExceptionMessage.toStdString();
    db.CommitTrans();
    // The customer was inserted past the list held in memory, so that list is loaded again before
    // a dialog looks for him.
    ASSERT_TRUE(friends.LoadFromDB_All());

    QStringList tabStops;
    QStringList shown;
    modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* d) {
        // The goods scanned in at the opening.
        typedkeys::AtCaret(QStringLiteral("A001\r"));
        // Types into the line edit of the box; the Tab after it leaves the box the way a user
        // does.
        typedkeys::Retype(d->cboTransactionMode->lineEdit(), QStringLiteral("现金"));
        typedkeys::AtCaret(QStringLiteral("\t"));
        // Starts the walk from the customer box, which is the field before the three in question.
        QTest::mouseClick(d->EditFriendName, Qt::LeftButton);
        // 40 Tabs are meant to be enough to pass through the window's fields. The name of each
        // stop is noted, and the checks after the dialog look for the three boxes among them.
        for (int i = 0; i < 40; ++i) {
            typedkeys::AtCaret(QStringLiteral("\t"));
            if (QWidget* at = d->focusWidget())
                tabStops << at->objectName();
        }
        QLineEdit* const boxes[] = {d->EditAddress, d->EditPhoneNumbers, d->EditContactName};
        for (QLineEdit* box : boxes) {
            QTest::mouseClick(box, Qt::LeftButton);
            // The keys go to whatever has the caret after the click. The text of the box is read
            // afterwards and must still be the customer's own.
            typedkeys::AtCaret(QStringLiteral("乱打X "));
            shown << box->text();
        }
        d->btnSave->click();
        d->reject();
    });
    TJxcDlgSales_UI::Show_ForAdd(nullptr, customer.FriendID);
    for (const char* box : {"EditAddress", "EditPhoneNumbers", "EditContactName"})
        EXPECT_FALSE(tabStops.contains(QLatin1String(box)))
            << box << ": " << tabStops.join(u' ').toStdString();
    EXPECT_EQ(shown, (QStringList {customer.Address, customer.PhoneNumbers, customer.ContactName}))
        << shown.join(u'|').toStdString();
    // Reads the stored boxes as well, since keys that did not show could still have reached the
    // order.
    const QString stored = StoredText(QStringLiteral("select TransactionMode || '|' || Address || '|' || "
                                                     "PhoneNumbers || '|' || ContactName from t_Jxc_Sales"));
    EXPECT_EQ(stored, QStringLiteral("现金|深圳市罗湖区东门路1号|13800001111|王经理"))
        << stored.toStdString() << " " << ui.LastMessage().toStdString();
    // One line with quantity 1 at price 10: the scan at the opening was taken as goods, and the
    // stray keys have added no second line.
    EXPECT_EQ(StoredLines(QStringLiteral("t_Jxc_Sales_Detail")), QStringList({"螺丝 1 10 10 "}));
}

// What a shop types at a window's opening (a digit and Enter, a barcode
// scan, Space) does what the window is for: a scan adds its goods to an
// order, Space ticks an order of a batch, an amount is the amount; it never
// becomes a transaction mode, a customer, a date, a quantity, an account or
// a search.
TEST_F(TypedDocumentsDb, WhatIsTypedAtTheOpeningDoesWhatTheWindowIsFor)
{
    // The scanned goods are the first ones, while all seeded orders hold the second. An order that
    // takes the scan therefore gains a line of its own and does not raise an existing quantity.
    AddGoods(1, QStringLiteral("螺丝"), 100, 10, QStringLiteral("6901234567890"));
    AddGoods(2, QStringLiteral("垫片"), 100, 1, QStringLiteral("B002"));
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    for (int id : {5, 6, 9}) {
        AddSales(id, customer, QStringLiteral("华强五金"), 3);
        AddSalesLine(id * 10, id, 1, 2, QStringLiteral("垫片"), 3, 1);
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3 where SalesID=%1").arg(id)));
    }
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    for (int id : {7, 8}) {
        AddPurchase(id, supplier, 40, 4);
        AddPurchaseLine(id * 10, id, 1, 2, 4, 0);
    }
    db.CommitTrans();
    const QString scan = QStringLiteral("6901234567890\r");
    // A scan that landed in a date field would change the year, so the queries on stock movements
    // read the year back. It is worked out at run time, as new movements are dated today.
    const QString year = QString::number(QDate::currentDate().year());
    // Lines of the order (the newest when AID is 0) | orders whose AField holds the scan.
    const auto order = [](const char* AMaster, const char* AKey, const char* AField, int AID = 0) {
        // Builds a query whose answer is "lines|hits". Lines counts the detail rows of one order,
        // hits counts the orders whose given field took up the start of the scan. rdb$database is
        // Firebird's one-row table, so two subselects come back as a single row.
        const QString master = QLatin1String(AMaster);
        const QString key = QLatin1String(AKey);
        const QString id
            = AID ? QString::number(AID) : QStringLiteral("(select max(%1) from %2)").arg(key, master);
        return QStringLiteral("select (select count(*) from %1_Detail where %2=%3) || '|' || "
                              "(select count(*) from %1 where %4 containing '6901') from rdb$database")
            .arg(master, key, id, QLatin1String(AField));
    };
    // Open blocks until the window is closed, so the keys and the click on Button are carried out
    // by a callback registered before it.
    struct Case {
        const char* Window;
        std::function<void()> Open; // as the program opens it
        QString Keys; // typed at the caret
        const char* Button; // clicked after, while the window is open
        QString Sql;
        QString Stored;
    };
    // The order of the cases matters. The two review windows open the movements that the single
    // stock-out and stock-in stored just before them. A new order ends with 1 line, while the copy
    // of order 5 and the changed order 6 have their own line plus the scanned one, so 2.
    const Case cases[] = {
        // Space ticks the order the list's cursor is on: the last one.
        {"批量出库", [] { TJxcDlgSalesStockOut_Batch_UI::Show(nullptr); }, QStringLiteral(" "), "btnOK",
            QStringLiteral("select list(SalesID) from t_Jxc_Stock_Out"), QStringLiteral("9")},
        {"批量收票", [] { TJxcDlgPurchaseInvoice_Batch_UI::Show(nullptr); }, QStringLiteral(" "), "btnOK",
            QStringLiteral("select list(PurchaseID) from t_Jxc_Purchase_Invoice"), QStringLiteral("8")},
        {"单笔出库", [] { TJxcDlgSalesStockOut_UI::Show_ForAdd(nullptr, 5); }, scan, "btnOK",
            QStringLiteral("select extract(year from BusinessDateTime) || '|' || OutGoodsQty from "
                           "t_Jxc_Stock_Out where SalesID=5"),
            year + QStringLiteral("|3.00000")},
        {"单笔入库", [] { TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd(nullptr, 8); }, scan, "btnOK",
            QStringLiteral("select extract(year from BusinessDateTime) || '|' || InGoodsQty from "
                           "t_Jxc_Stock_In where PurchaseID=8"),
            year + QStringLiteral("|4.00000")},
        // A stored movement opens on its lines: the scan dates nothing.
        {"查看出库记录 › 查看/修改",
            [this] {
                // The number is looked up when the case runs. While the table is being built the
                // stock-out does not exist yet.
                TJxcDlgSalesStockOut_UI::Show_ForModify(nullptr,
                    Scalar(QStringLiteral("select max(OutID) from t_Jxc_Stock_Out where SalesID=5")));
            },
            scan, "btnOK",
            QStringLiteral(
                "select extract(year from o.BusinessDateTime) || '|' || coalesce(o.RemarkForSelf, '') "
                "|| '|' || extract(year from s.StockOutDateTime) from t_Jxc_Stock_Out o join "
                "t_Jxc_Sales s on s.SalesID=o.SalesID where o.SalesID=5"),
            year + QStringLiteral("||") + year},
        {"查看入库记录 › 查看/修改",
            [this] {
                // Looked up at run time as well, since the stock-in is stored by an earlier case.
                TJxcDlgPurchaseStockIn_Single_UI::Show_ForReview(nullptr,
                    Scalar(QStringLiteral("select max(InID) from t_Jxc_Stock_In where PurchaseID=8")));
            },
            scan, "btnOK",
            QStringLiteral("select extract(year from BusinessDateTime) || '|' || coalesce(RemarkForSelf, '') "
                           "from t_Jxc_Stock_In where PurchaseID=8"),
            year + QStringLiteral("|")},
        {"单笔付款", [] { TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(nullptr, 8); }, QStringLiteral("25\r"),
            "btnOK",
            QStringLiteral(
                "select OutMoney || '|' || AccountName from t_Jxc_Account_Change where PurchaseID=8"),
            QStringLiteral("25.00000|")},
        {"添加销售", [customer] { TJxcDlgSales_UI::Show_ForAdd(nullptr, customer); }, scan, "btnSave",
            order("t_Jxc_Sales", "SalesID", "TransactionMode"), QStringLiteral("1|0")},
        // On a workstation the line editor hides what the main computer keeps.
        {"添加销售 (分机)",
            [this, customer] {
                // The deployment is a setting of the whole program, so it is switched for this one
                // window and set back to single as soon as the window has closed.
                app.FAppDeployment = TAppDeployment::adLanClient;
                TJxcDlgSales_UI::Show_ForAdd(nullptr, customer);
                app.FAppDeployment = TAppDeployment::adSingle;
            },
            scan, "btnSave", order("t_Jxc_Sales", "SalesID", "TransactionMode"), QStringLiteral("1|0")},
        {"重复销售", [] { TJxcDlgSales_UI::Show_ForAdd_CopyFromSales(nullptr, 5); }, scan, "btnSave",
            order("t_Jxc_Sales", "SalesID", "TransactionMode"), QStringLiteral("2|0")},
        {"销售单 › 修改", [] { TJxcDlgSales_UI::Show_ForModify(nullptr, 6, 0); }, scan, "btnSave",
            order("t_Jxc_Sales", "SalesID", "TransactionMode", 6), QStringLiteral("2|0")},
        {"添加采购", [supplier] { TJxcDlgPurchase_UI::Show_ForAdd(nullptr, supplier); }, scan, "btnSave",
            order("t_Jxc_Purchase", "PurchaseID", "TransactionMode"), QStringLiteral("1|0")},
        {"添加报价", [customer] { TJxcDlgQuotation_UI::Show_ForAdd(nullptr, customer); }, scan, "btnSave",
            order("t_Jxc_Quotation", "QuotationID", "FriendName"), QStringLiteral("1|0")},
        {"添加退货", [customer] { TJxcDlgReturn_UI::Show_ForAdd(nullptr, customer); }, scan, "btnSave",
            order("t_Jxc_Return", "ReturnID", "FriendName"), QStringLiteral("1|0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        // Many of the windows ask nothing, so an answer left over from the case before is removed
        // first.
        ui.MessageAnswers.clear();
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // a batch's "真的要…吗？"
        modaldriver::WhenShown<QDialog>([&c](QDialog* d) {
            // The window is activated and its events are run, so the caret stands where the window
            // itself puts it. No field is clicked.
            d->activateWindow();
            QApplication::processEvents();
            typedkeys::AtCaret(c.Keys);
            // The Enter at the end of the keys may already have saved and closed the window, and
            // in that case there is nothing left to click.
            if (d->isVisible())
                d->findChild<QAbstractButton*>(QLatin1String(c.Button))->click();
            // A window that refused to save is rejected, otherwise Open would not return.
            if (d->isVisible())
                d->reject();
        });
        c.Open();
        EXPECT_EQ(StoredText(c.Sql), c.Stored) << ui.LastMessage().toStdString();
    }
}

// A new order, purchase, quotation or return opened without a party: Enter,
// or a scan and its Enter, at the opening goes to the goods line and never
// saves; only a save button stores such a blank document.
TEST_F(TypedDocumentsDb, EnterOrAScanAtTheOpeningOfABlankDocumentSavesNothing)
{
    // One of the three typings scans this code, another one scans a code that no goods has.
    AddGoods(1, QStringLiteral("螺丝"), 100, 10, QStringLiteral("6901234567890"));
    db.CommitTrans();
    // Master and line table are both counted, so a save of only one half would be noticed as well.
    struct Case {
        const char* Window;
        std::function<void()> Open;
        const char* Master;
        const char* Lines;
    };
    const Case cases[] = {
        {"添加销售", [] { TJxcDlgSales_UI::Show_ForAdd(nullptr, 0); }, "t_Jxc_Sales", "t_Jxc_Sales_Detail"},
        {"添加采购", [] { TJxcDlgPurchase_UI::Show_ForAdd(nullptr, 0); }, "t_Jxc_Purchase",
            "t_Jxc_Purchase_Detail"},
        {"添加报价", [] { TJxcDlgQuotation_UI::Show_ForAdd(nullptr, 0); }, "t_Jxc_Quotation",
            "t_Jxc_Quotation_Detail"},
        {"添加退货", [] { TJxcDlgReturn_UI::Show_ForAdd(nullptr, 0); }, "t_Jxc_Return",
            "t_Jxc_Return_Detail"},
    };
    // Enter alone; a scan not in the goods; a scan of a goods and Enter again.
    const QString typings[]
        = {QStringLiteral("\r"), QStringLiteral("6909999999999\r"), QStringLiteral("6901234567890\r\r")};
    // Four windows with three typings each. Nothing may be stored by any of them, so the tables
    // need no clearing in between and each count is compared with 0.
    for (const Case& c : cases)
        for (const QString& keys : typings) {
            SCOPED_TRACE(std::string(c.Window) + " " + keys.toStdString());
            // Starts as false, so a window that never came up fails the check below in the same
            // way as one that closed itself.
            bool open = false;
            QString shownLines;
            modaldriver::WhenShown<QDialog>([&](QDialog* d) {
                d->activateWindow();
                QApplication::processEvents();
                typedkeys::AtCaret(keys);
                // Noted before the window is rejected here, so it tells whether the keys alone
                // have closed it.
                open = d->isVisible();
                if (open)
                    d->reject();
            });
            c.Open();
            EXPECT_TRUE(open) << ui.LastMessage().toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.Master))), 0);
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.Lines))), 0);
        }
}

// The caret goes to the goods line at the first activation only: a shop
// that looks something up in another window comes back to the box it was
// typing in, and its next keys go on there.
TEST_F(TypedDocumentsDb, ComingBackFromAnotherWindowLeavesTheCaretWhereItWas)
{
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    db.CommitTrans();
    // A plain window is enough to take the activation away from the dialog and give it back.
    QWidget other;
    other.setWindowTitle(QStringLiteral("另一个窗口"));
    // The first half of the text is typed after a click into the box, the second half after coming
    // back, without another click. Both halves can be stored together only if the caret did not
    // move in between.
    const auto typeAwayAndBack = [&other](QDialog* d, QComboBox* ABox) {
        d->activateWindow();
        QApplication::processEvents();
        QTest::mouseClick(ABox->lineEdit(), Qt::LeftButton);
        typedkeys::AtCaret(QStringLiteral("月底"));
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        d->activateWindow();
        QApplication::processEvents();
        // These keys go to whatever has the caret. Had the window put it on the goods line again,
        // the stored field would end after 月底.
        typedkeys::AtCaret(QStringLiteral("结清"));
        d->findChild<QAbstractButton*>(QStringLiteral("btnSave"))->click();
        other.hide();
        // If the save was refused the dialog is still open, and the modal call needs it closed.
        if (d->isVisible())
            d->reject();
    };
    modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* d) { typeAwayAndBack(d, d->cboTransactionMode); });
    TJxcDlgSales_UI::Show_ForAdd(nullptr, customer);
    // Both halves in one field, in the order typed: the second neither replaced the first nor went
    // elsewhere.
    EXPECT_EQ(
        StoredText(QStringLiteral("select TransactionMode from t_Jxc_Sales")), QStringLiteral("月底结清"))
        << ui.LastMessage().toStdString();

    modaldriver::WhenShown<TJxcDlgQuotation>(
        [&](TJxcDlgQuotation* d) { typeAwayAndBack(d, d->cboRemarkForPrint); });
    // The same walk with another document and another box, as the quotation has to keep the caret
    // too.
    TJxcDlgQuotation_UI::Show_ForAdd(nullptr, customer);
    EXPECT_EQ(
        StoredText(QStringLiteral("select RemarkForPrint from t_Jxc_Quotation")), QStringLiteral("月底结清"))
        << ui.LastMessage().toStdString();
}

// A batch asked for from an order list's state button (出库 › 批量出库,
// 入库 › 批量入库) starts on the order selected in the list: Space ticks
// that order, and OK runs it alone.
TEST_F(TypedDocumentsDb, ABatchFromAListStartsOnTheOrderSelectedThere)
{
    AddGoods(1, QStringLiteral("A"), 20);
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    // Three orders each, so there is a middle one. A batch that ignored the selection and started
    // at either end of its list would run a different order.
    for (int id : {5, 6, 9}) {
        AddSales(id, customer, QStringLiteral("华强五金"), 3);
        AddSalesLine(id * 10, id, 1, 1, QStringLiteral("A"), 3, 1);
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3 where SalesID=%1").arg(id)));
    }
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    for (int id : {7, 8, 10}) {
        AddPurchase(id, supplier, 40, 4);
        AddPurchaseLine(id * 10, id, 1, 1, 4, 0);
    }
    db.CommitTrans();
    // Register replaces hooks that are shared by the whole program. The copies taken here are put
    // back at the end of the test.
    const TJxcSalesGridHooks salesHooks = JxcSalesGridHooks();
    const TJxcPurchaseGridHooks purchaseHooks = JxcPurchaseGridHooks();
    TJxcSalesStateScreensSetup::Register();
    TJxcPurchaseScreensSetup::Register();
    // List creates the frame and hands it over; the loop takes ownership in a unique_ptr, so each
    // list is destroyed before the next case. Button and Menu are object names.
    struct Case {
        const char* Path;
        std::function<TJxcFrameOrderGrid*()> List;
        const char* Button;
        const char* Menu;
        const char* Sql;
        const char* Stored; // the middle order of three
    };
    const Case cases[] = {
        {"销售单 › 出库 › 批量出库", [] { return new TJxcFrameSalesGrid; }, "btnStockOut",
            "PopupMenuStockOut", "select list(SalesID) from t_Jxc_Stock_Out", "6"},
        {"采购单 › 入库 › 批量入库", [] { return new TJxcFramePurchaseGrid; }, "btnStockIn",
            "PopupMenuStockIn", "select list(PurchaseID) from t_Jxc_Stock_In", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::unique_ptr<TJxcFrameOrderGrid> list(c.List());
        list->resize(1000, 500);
        list->show();
        ASSERT_TRUE(list->LoadRecords_All());
        QApplication::processEvents();
        // With three rows, row 1 is the middle order whether the list runs up or down.
        ASSERT_EQ(list->Grid1->model()->rowCount(), 3);
        gridinput::ClickCell(list->Grid1, 1, QStringLiteral("FriendName"));
        auto* button = list->findChild<QToolButton*>(QString::fromLatin1(c.Button));
        auto* menu = list->findChild<QMenu*>(QString::fromLatin1(c.Menu));
        // A wrong object name gives a null pointer, so both are checked before they are used.
        ASSERT_TRUE(button && menu);
        button->click();
        QApplication::processEvents();
        // The button's click has opened the menu; it is hidden before its entry is triggered, so
        // that it does not lie over the dialog.
        menu->hide();
        ui.MessageAnswers.clear();
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // "真的要…吗？"
        modaldriver::WhenShown<QDialog>([](QDialog* d) {
            d->activateWindow();
            QApplication::processEvents();
            // Space goes to the row the batch window opened on. Nothing was clicked in it, so the
            // ticked order is the one it took over from the list.
            typedkeys::AtCaret(QStringLiteral(" "));
            if (d->isVisible())
                d->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
            if (d->isVisible())
                d->reject();
        });
        // The entry at index 1 opens the batch. The call returns after the callback has closed the
        // dialog.
        menu->actions().at(1)->trigger();
        EXPECT_EQ(StoredText(QString::fromUtf8(c.Sql)), QString::fromLatin1(c.Stored))
            << ui.LastMessage().toStdString();
    }
    // Puts back the hooks that were in place before this test registered its own.
    JxcSalesGridHooks() = salesHooks;
    JxcPurchaseGridHooks() = purchaseHooks;
}

// A customer's name typed into an order's 销售客户 opens the customer
// picker at its first letter; the letters typed while the picker is built
// go on in its search box, and so do the ones typed once it shows: none is
// lost, none replaces the others.
TEST_F(TypedDocumentsDb, ANameTypedOnWhileTheCustomerPickerOpensReachesItsSearch)
{
    AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    db.CommitTrans();
    QString searched;
    // Collected outside the callbacks, because both dialogs are gone when the search text is
    // compared.
    modaldriver::WhenShown<TJxcDlgSales>([&searched](TJxcDlgSales* d) {
        d->activateWindow();
        QApplication::processEvents();
        QLineEdit* name = d->EditFriendName;
        name->setFocus();
        // The letters after the first, waiting to be read while the picker is built.
        for (const QChar ch : QStringLiteral("强五金")) {
            const int key = typedkeys::KeyOf(ch);
            // A posted event only waits in the queue and is delivered when events are next
            // processed, here while the picker opens. That imitates keys typed faster than the
            // window appears. The queue owns the event and deletes it after delivery.
            QCoreApplication::postEvent(
                name, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(
                name, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
        }
        // Registered inside the first callback and before the first letter is typed, because that
        // letter already opens the picker.
        modaldriver::WhenShown<TJxcDlgSelectFriend>([&searched](TJxcDlgSelectFriend* p) {
            p->activateWindow();
            QApplication::processEvents();
            // And the next letter goes on after them, replacing nothing.
            typedkeys::Keys(p->cboKey->lineEdit(), QStringLiteral("店"));
            // Read before the picker is rejected, while its search box still exists.
            searched = p->cboKey->currentText();
            p->reject();
        });
        // This first letter is sent at once, ahead of the posted ones, and opens the picker. The
        // call comes back when the picker has been closed.
        typedkeys::Keys(name, QStringLiteral("华"));
        d->reject();
    });
    TJxcDlgSales_UI::Show_ForAdd(nullptr, 0);
    // 华 opened the picker, 强五金 was waiting in the queue and 店 was typed into the open window. Each
    // part is present once and in the order typed.
    EXPECT_EQ(searched.toStdString(), "华强五金店");
}

// A scan begun right after the click that opens an order, while the window
// is still being built (longer on a workstation, whose database is across
// the network), waits for the list below, which the new window then
// blocks: it goes to the scanner box once the window has its caret and adds
// its goods, and nothing of it reaches the list.
TEST_F(TypedDocumentsDb, AScanBegunWhileAnOrderOpensReachesItsScannerBox)
{
    // The code is matched as a whole, so a single digit lost on the way to the scanner box would
    // leave the order without its line.
    AddGoods(1, QStringLiteral("螺丝"), 100, 10, QStringLiteral("6901234567890"));
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    db.CommitTrans();
    const struct {
        const char* Window;
        std::function<void()> Open;
        const char* Lines;
    } cases[] = {
        {"添加销售", [customer] { TJxcDlgSales_UI::Show_ForAdd(nullptr, customer); },
            "select count(*) from t_Jxc_Sales_Detail"},
        {"添加退货", [customer] { TJxcDlgReturn_UI::Show_ForAdd(nullptr, customer); },
            "select count(*) from t_Jxc_Return_Detail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        // A plain edit plays the part of the list below. Keys that reach it stay visible as text,
        // which a real list would not show so clearly.
        QLineEdit below;
        below.setWindowTitle(QStringLiteral("销售单"));
        below.show();
        below.activateWindow();
        QApplication::processEvents();
        below.setFocus();
        // The scanner's keys, waiting to be read while the window is built.
        for (const QChar ch : QStringLiteral("6901234567890\r")) {
            // Qt's key codes for digits equal their character codes; the carriage return needs its
            // own code to count as Enter.
            const int key = ch == u'\r' ? int(Qt::Key_Return) : int(ch.unicode());
            // Press and release are queued for the edit below before the order is opened, so they
            // are still waiting when the new window blocks it.
            QCoreApplication::postEvent(
                &below, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(
                &below, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
        }
        modaldriver::WhenShown<QDialog>([](QDialog* d) {
            d->activateWindow();
            QApplication::processEvents();
            // The callback types nothing itself. A line in the saved document can only come from
            // the keys that were waiting.
            d->findChild<QAbstractButton*>(QStringLiteral("btnSave"))->click();
            if (d->isVisible())
                d->reject();
        });
        c.Open();
        // One line means that the whole code and its closing Enter arrived, in the right order.
        EXPECT_EQ(Scalar(QString::fromLatin1(c.Lines)), 1) << ui.LastMessage().toStdString();
        // The edit below is empty, so no key of the scan went to the window that was blocked.
        EXPECT_EQ(below.text().toStdString(), "");
    }
}
