// A price typed into the line editor's price cell, as the sales, purchase
// and return dialogs store it, and the cell's button to the price history.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/screens/JxcGoodsPickers.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace typedpricetest_detail {

struct PriceCase {
    const char* Typed;
    double Qty;
    const char* Price; // the cell and the stored column
    const char* Money;
};

// Cut to two places these were 0.12, 1.23, 24691.35, 1.23 and 2; every one
// of the five places the column keeps arrives (a sixth is refused, as the
// typed numbers' table shows).
const PriceCase Cases[] = {
    {"0.125", 2, "0.125", "0.25"},
    {"1.235", 1, "1.235", "1.235"},
    {"24691.357", 5, "24691.357", "123456.785"},
    {"1.23456", 3, "1.23456", "3.70368"},
    {"2.00001", 1, "2.00001", "2.00001"},
};

// The price cell of a row opened for typing, as a click and typing give it.
QLineEdit* OpenPriceCell(TDBGridEh* AGrid, int ARow)
{
    const QModelIndex cell
        = AGrid->model()->index(ARow, gridinput::SectionOf(AGrid, QStringLiteral("Price")));
    AGrid->setCurrentIndex(cell);
    AGrid->edit(cell);
    return qobject_cast<QLineEdit*>(AGrid->indexWidget(cell));
}

QStringList Texts(const char* const PriceCase::*AMember)
{
    QStringList out;
    for (const PriceCase& c : Cases)
        out << QString::fromLatin1(c.*AMember);
    return out;
}

} // namespace typedpricetest_detail

using namespace typedpricetest_detail;

class TypedPriceDb : public PurchaseDb {
protected:
    // One line per case, each price typed into its cell, then saved with
    // the dialog's save button; the grid shows what was stored.
    template <class TDlg> void TypeSaveAndCheck(TDlg& ADlg, const QString& ADetailTable)
    {
        TJxcFrameDetailEditor* e = ADlg.frmDetail;
        TDBGridEh* grid = e->Grid1;
        ADlg.show();
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            ASSERT_TRUE(e->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 9));
            ASSERT_TRUE(e->Lines().SetCurrentQty(Cases[i].Qty));
            QLineEdit* cell = OpenPriceCell(grid, i);
            ASSERT_NE(cell, nullptr) << i;
            cell->selectAll();
            cell->insert(QString::fromLatin1(Cases[i].Typed));
            gridinput::PressKey(cell, Qt::Key_Return);
            QApplication::processEvents(); // the delegate commits on the next turn
        }
        ADlg.btnSave->click();
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1").arg(ADetailTable)), int(std::size(Cases)))
            << ui.LastMessage().toStdString();
        QStringList prices, moneys;
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("select Price, Money from %1 order by RowNo").arg(ADetailTable));
        const auto rows = db.DoSelect_DataSet();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            prices << TJxcDecimal::Text2To5(rows->FieldByName(QStringLiteral("Price")).AsFloat());
            moneys << TJxcDecimal::Text2To5(rows->FieldByName(QStringLiteral("Money")).AsFloat());
        }
        EXPECT_EQ(prices, Texts(&PriceCase::Price));
        EXPECT_EQ(moneys, Texts(&PriceCase::Money));
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("Price")), Texts(&PriceCase::Price));
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("Money")), Texts(&PriceCase::Money));
    }
};

TEST_F(TypedPriceDb, SalesLinesStoreThePriceAsTyped)
{
    const int c = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 100, 9);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(c));
    TypeSaveAndCheck(dlg, QStringLiteral("t_Jxc_Sales_Detail"));
}

TEST_F(TypedPriceDb, PurchaseLinesStoreThePriceAsTyped)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    AddGoods(1, QStringLiteral("螺丝"), 100, 9);
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(s));
    TypeSaveAndCheck(dlg, QStringLiteral("t_Jxc_Purchase_Detail"));
}

TEST_F(TypedPriceDb, ReturnLinesStoreThePriceAsTyped)
{
    const int c = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 100, 9);
    TJxcDlgReturn dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(c));
    TypeSaveAndCheck(dlg, QStringLiteral("t_Jxc_Return_Detail"));
}

// A price cell left with a sign or a point alone holds no number: the price
// stays and a message says so (it was kept without a word).
TEST_F(TypedPriceDb, APriceCellLeftWithoutANumberKeepsThePriceAndSaysSo)
{
    const int c = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 100, 9);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(c));
    dlg.show();
    TDBGridEh* grid = dlg.frmDetail->Grid1;
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 9));
    for (const char* typed : {"-", "."}) {
        SCOPED_TRACE(typed);
        ui.Messages.clear();
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("Price"), QString::fromLatin1(typed)));
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(
            ui.LastMessage(), QStringLiteral("价格“%1”不是数字，请重新输入。").arg(QLatin1String(typed)));
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("Price")), QStringList({"9.00"}));
    }
}

// The price cell carries a button that opens the goods' price history; the
// price chosen there becomes the line's price and money.
TEST_F(TypedPriceDb, ThePriceCellsButtonTakesAPriceFromTheHistory)
{
    const int c = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 100, 2.345);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(c));
    dlg.show();
    TJxcFrameDetailEditor* e = dlg.frmDetail;
    ASSERT_TRUE(e->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 9));
    ASSERT_TRUE(e->Lines().SetCurrentQty(3));

    QLineEdit* cell = OpenPriceCell(e->Grid1, 0);
    ASSERT_NE(cell, nullptr);
    auto* button = cell->findChild<QAction*>(QStringLiteral("EditButton"));
    ASSERT_NE(button, nullptr);
    QString title;
    modaldriver::WhenShown<TJxcDlgSelectHistoryPrice>([&title](TJxcDlgSelectHistoryPrice* d) {
        title = d->windowTitle();
        // The goods' own sales price is the row offered with it.
        for (int i = 0; i < d->lvPrice->topLevelItemCount(); ++i)
            if (d->lvPrice->topLevelItem(i)->text(2) == QStringLiteral("2.345"))
                d->lvPrice->setCurrentItem(d->lvPrice->topLevelItem(i));
        d->btnOK->click();
    });
    button->trigger();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(gridtexts::Column(e->Grid1, QStringLiteral("Price")), QStringList({"2.345"}));
    EXPECT_EQ(gridtexts::Column(e->Grid1, QStringLiteral("Money")), QStringList({"7.035"}));
}
