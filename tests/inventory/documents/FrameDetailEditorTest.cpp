// The goods-line editor inside a document dialog: the master row it finds
// and writes its sums into, the picker's double-clicks, the scanner edit.

#include "DocumentsFixture.h"
#include "GridTexts.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace framedetaileditortest_detail {

// A bare host for the editor. Nothing hands the editor its master data set: the test expects
// DataSetMaster() to return Master, so the object names and the fields set up here are what it has
// to go by. Sums start at 0, so a value found later was written by the editor.
class TDlgSalesForTest : public QDialog {
public:
    TDlgSalesForTest()
    {
        Master.SetName(QStringLiteral("QuerySales"));
        for (const char* f : {"GoodsQty", "GoodsMoney", "GoodsWeight", "GoodsCostMoney"})
            Master.AddField(QString::fromLatin1(f), ftFloat);
        Master.AddField(QStringLiteral("FriendID"), ftInteger);
        Master.AddField(QStringLiteral("FriendName"), ftString, 50);
        Master.AddField(QStringLiteral("Calc_SalesIDString"), ftString, 30);
        Master.Open();
        // Values go in the order of the AddField calls: four sums, FriendID, then the customer
        // name and order number, which come back in the export name checked below. A field added
        // above needs a value at the same place here.
        Master.AppendRecordValues(
            {0, 0, 0, 0, 0, QStringLiteral("张三商行"), QStringLiteral("XS-20261201-000005")});
        auto* source = new TDataSetModel(&Master, this);
        source->setObjectName(QStringLiteral("DataSourceSales"));
        auto* layout = new QVBoxLayout(this);
        Editor = new TJxcFrameDetailEditorForSales(this);
        layout->addWidget(Editor);
    }
    TDataSet Master;
    TJxcFrameDetailEditorForSales* Editor = nullptr;
};

} // namespace framedetaileditortest_detail

using namespace framedetaileditortest_detail;

// Picks and scans go into one line of goods 1, whose quantity grows 1, 2, 3. The later sums rest
// on that 3, so a step added or dropped before them changes the expected numbers.
TEST_F(DocumentsDb, EditorAddsPickedGoodsCountsRepeatsAndWritesTheSumsToTheMaster)
{
    // Price 2.5, weight 1.5 and cost 1 per piece; three pieces later give 7.5, 4.5 and 3. The
    // barcode 6901 is what the scan below looks up.
    AddGoods(1, QStringLiteral("螺丝"), 10, 2.5, QStringLiteral("6901"), 0, 1.5, 1);
    AddGoods(2, QStringLiteral("螺母"), 10, 3);
    TDlgSalesForTest dlg;
    TJxcFrameDetailEditorForSales* e = dlg.Editor;
    EXPECT_EQ(e->DataSetMaster(), &dlg.Master);
    // The frame and its inner grid frame must hold the same detail data set, or lines added
    // through one would not appear in the other.
    EXPECT_EQ(e->frmEditGrid->FDataSetDetail, e->FDataSetDetail);

    TJxcSelectGoodsRecord r;
    r.GoodsID = 1;
    e->ActionCallBack_AddGoods(&r);
    e->ActionCallBack_AddGoods(&r); // the same goods again: one more
    EXPECT_EQ(e->FDataSetDetail->RecordCount(), 1);
    EXPECT_EQ(e->FDataSetDetail->FieldByName(QStringLiteral("Qty")).AsFloat(), 2);
    EXPECT_EQ(e->FLastDoubleClickGoodsID, 1);
    r.GoodsID = 99; // not in the catalogue
    e->ActionCallBack_AddGoods(&r);
    // An unknown goods leaves the last picked number at 1 instead of recording 99.
    EXPECT_EQ(e->FLastDoubleClickGoodsID, 1);

    // A scan that hits raises the same line from 2 to 3 and empties the box for the next code. One
    // that misses keeps its text, so the user can still see what was scanned.
    e->edtBarCode->setText(QStringLiteral("6901"));
    e->Sub_ScanBarCode();
    EXPECT_EQ(e->FDataSetDetail->FieldByName(QStringLiteral("Qty")).AsFloat(), 3);
    EXPECT_TRUE(e->edtBarCode->text().isEmpty());
    // Being the first hint, this also shows that the picks above, the repeated one and the unknown
    // one included, gave none.
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("重复的商品，数量已经加1"));
    e->edtBarCode->setText(QStringLiteral("X1"));
    e->Sub_ScanBarCode();
    EXPECT_EQ(ui.Hints.value(1), QStringLiteral("找不到对应的商品 X1"));
    EXPECT_EQ(e->edtBarCode->text(), QStringLiteral("X1"));

    e->UpdateSumValuesToMaster();
    EXPECT_EQ(dlg.Master.FieldByName(QStringLiteral("GoodsQty")).AsFloat(), 3);
    EXPECT_EQ(dlg.Master.FieldByName(QStringLiteral("GoodsMoney")).AsFloat(), 7.5);
    EXPECT_EQ(dlg.Master.FieldByName(QStringLiteral("GoodsWeight")).AsFloat(), 4.5);
    EXPECT_EQ(dlg.Master.FieldByName(QStringLiteral("GoodsCostMoney")).AsFloat(), 3);
    EXPECT_EQ(e->lblWeight->text(), QStringLiteral("重量：4.5KG"));

    // Shown sums round half up to the cent: 3 × 2.675 = 8.025 shows 8.03.
    ASSERT_TRUE(e->Lines().SetCurrentPrice(2.675));
    e->UpdateSumValuesToMaster();
    TColumnEh* money = TDBGridEhHelper::FindColumnByFieldName(e->Grid1, QStringLiteral("Money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->Footer.DisplayText(), QStringLiteral("8.03"));
    // Rounding is for display: the footer reads 8.03 while the master row keeps the full 8.025.
    EXPECT_EQ(dlg.Master.FieldByName(QStringLiteral("GoodsMoney")).AsFloat(), 8.025);

    // The right-click items name the current goods and open its records.
    QList<std::pair<int, int>> opened;
    // The hook is shared by every grid and this lambda holds a reference to the local list, so it
    // has to be taken out again before the test ends.
    TFrameEditGrid_ForJxcGoods::BusinessRecordsHook()
        = [&opened](QWidget*, int AGoodsID, TFrameEditGrid_ForJxcGoods::TRecordsKind AKind) {
              opened.append({AGoodsID, int(AKind)});
          };
    // QMenu emits this signal just before it opens. Emitting it by hand lets the items take the
    // current goods' name without showing a menu.
    emit e->PopupMenu_EditGrid_Right->aboutToShow();
    const QList<QAction*> items = e->PopupMenu_EditGrid_Right->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("查看销售记录 螺丝"));
    EXPECT_TRUE(items.at(2)->isEnabled() && items.at(2)->isVisible());
    items.at(1)->trigger();
    TFrameEditGrid_ForJxcGoods::BusinessRecordsHook() = nullptr;
    EXPECT_EQ(opened, (QList<std::pair<int, int>> {{1, int(TFrameEditGrid_ForJxcGoods::rkPurchaseDetail)}}));

    // The grid's Excel export is named after the order.
    auto* exportName = e->findChild<QAction*>(QStringLiteral("ActionCallBack_EditGrid_SetExportModuleName"));
    ASSERT_NE(exportName, nullptr);
    exportName->trigger();
    // The prefix, then Calc_SalesIDString, then FriendName, joined by underscores; the last two
    // are read from the master row.
    EXPECT_EQ(e->frmEditGrid->FExportModuleName, QStringLiteral("销售单_XS-20261201-000005_张三商行"));

    // The grid shows the captions of the lines.
    TDBGridEh* g = e->Grid1;
    QStringList titles;
    for (TColumnEh* c : g->ShownColumns())
        titles << c->Field()->DisplayLabel();
    EXPECT_TRUE(titles.contains(QStringLiteral("商品名称")));
    EXPECT_TRUE(titles.contains(QStringLiteral("数量")));
    EXPECT_TRUE(titles.contains(QStringLiteral("金额")));
    // Looks for the bare field name, which is how a key column shown without a caption of its own
    // would be listed.
    EXPECT_FALSE(titles.contains(QStringLiteral("DetailID")));
}

// The unit cell drops down the units the goods use; picking one renames the
// line's quantity and leaves quantity, price and money as they were.
TEST_F(DocumentsDb, TheUnitCellOffersTheGoodsUnitsAndKeepsTheSums)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2.5);
    AddGoods(2, QStringLiteral("螺母"), 10, 3);
    // The statement goes straight to the table, past the goods cache, so the cache is loaded again
    // to learn the new unit.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsUnit='盒' where GoodsID=2")));
    ASSERT_TRUE(goods.LoadFromDB_All());
    TDlgSalesForTest dlg;
    dlg.show();
    TJxcFrameDetailEditorForSales* e = dlg.Editor;
    TJxcSelectGoodsRecord r;
    r.GoodsID = 1;
    e->ActionCallBack_AddGoods(&r);
    e->ActionCallBack_AddGoods(&r); // two screws at 2.5

    TDBGridEh* g = e->Grid1;
    TColumnEh* unit = TDBGridEhHelper::FindColumnByFieldName(g, QStringLiteral("GoodsUnit"));
    ASSERT_NE(unit, nullptr);
    const QModelIndex cell = g->model()->index(0, g->SectionOfColumn(unit));
    g->setCurrentIndex(cell);
    g->edit(cell);
    // Qt item views make a cell's editor a child of the viewport, so the open drop-down is found
    // there. A cell that cannot be edited would leave nothing to find.
    auto* list = g->viewport()->findChild<QComboBox*>(QStringLiteral("PickList"));
    ASSERT_NE(list, nullptr);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    // 盒 belongs to goods 2 alone, yet it is offered on a line of goods 1: the list is gathered
    // over the goods, not taken from the line's own.
    EXPECT_EQ(offered, QStringList({"个", "盒"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("个"));
    EXPECT_EQ(list->maxVisibleItems(), 30);

    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the signal is sent by hand.
    list->setCurrentIndex(1);
    emit list->activated(1);
    TDataSet* lines = e->FDataSetDetail;
    // Posting ends the edit of the line, so the checks below read the finished row: still 2 pieces
    // at 2.5, making 5.
    ASSERT_TRUE(lines->Post());
    EXPECT_EQ(cell.data().toString(), QStringLiteral("盒"));
    EXPECT_EQ(lines->FieldByName(QStringLiteral("QtyStr")).AsString(), QStringLiteral("2"));
    EXPECT_EQ(lines->FieldByName(QStringLiteral("Price")).AsFloat(), 2.5);
    EXPECT_EQ(lines->FieldByName(QStringLiteral("Money")).AsFloat(), 5);
}

// "更多" → "导入旧销售单" in a sales order: the sales order picker of the
// program's wiring opens, and the chosen earlier order's lines are added.
TEST_F(DocumentsDb, ImportOldSalesOffersThePickerAndAddsTheChosenOrdersLines)
{
    // Installs the picker and the sales grid hooks. Both are static and are reset at the end, so
    // later tests do not inherit them.
    TJxcSalesScreensSetup::Register();
    AddGoods(1, QStringLiteral("螺丝"), 10, 2.5);
    AddGoods(2, QStringLiteral("螺母"), 10, 3);
    AddCustomer(3, QStringLiteral("张三商行"));
    AddCustomer(4, QStringLiteral("李四五金"));
    // The order totals agree with their lines: 2 × 2.5 + 1 × 3 = 8 here, and 1 × 3 = 3 for order
    // 2.
    AddSales(1, 3, QStringLiteral("张三商行"), 8);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("螺丝"), 2, 2.5);
    AddSalesLine(12, 1, 2, 2, QStringLiteral("螺母"), 1, 3);
    AddSales(2, 4, QStringLiteral("李四五金"), 3);
    AddSalesLine(21, 2, 1, 2, QStringLiteral("螺母"), 1, 3);
    db.CommitTrans();

    TJxcDlgSales dlg;
    // The new order is for customer 4 while the order picked below is customer 3's. Two rows in
    // the picker show that it is not narrowed to the dialog's customer.
    ASSERT_TRUE(dlg.Init_ForAdd(4));
    dlg.show();
    TFrameEditGrid* grid = dlg.frmDetail->frmEditGrid;
    dlg.frmDetail->btnMore->click();
    EXPECT_TRUE(grid->mniBase_ImportOldSalesDetails->isVisible());
    EXPECT_EQ(grid->mniBase_ImportOldSalesDetails->text(), QStringLiteral("导入旧销售单"));
    grid->PopupMenu_Base_More->hide();

    int shownRows = 0;
    // Has to be set up before the trigger, which opens the modal picker and returns after that has
    // closed.
    modaldriver::WhenShown<TJxcDlgSelectSales>([&shownRows](TJxcDlgSelectSales* d) {
        shownRows = d->frmSales->Grid1->model()->rowCount();
        ASSERT_TRUE(d->frmSales->QuerySales()->Locate(QStringLiteral("SalesID"), 1));
        d->btnOK->click();
    });
    grid->mniBase_ImportOldSalesDetails->trigger();
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(gridtexts::Column(dlg.frmDetail->Grid1, QStringLiteral("GoodsName")),
        QStringList({QStringLiteral("螺丝"), QStringLiteral("螺母")}));
    TJxcFrameDetailEditor::SalesOrderPicker() = {};
    JxcSalesGridHooks() = TJxcSalesGridHooks();
}

// A price wider than its cell is never shown cut without a sign: the sales
// dialog's line shows 1234567.12345 whole in a wide column, and ending in
// "…" in one the user narrowed.
TEST_F(DocumentsDb, ALargePriceShowsWholeOrMarkedCut)
{
    AddGoods(1, QStringLiteral("螺丝"), 20);
    AddSales(6, 0, QStringLiteral("x"));
    AddSalesLine(61, 6, 1, 1, QStringLiteral("螺丝"), 5, 2, 0);
    // Written by SQL with a matching sum: 5 × 1234567.12345 = 6172835.61725.
    ASSERT_TRUE(Exec(QStringLiteral(
        "update t_Jxc_Sales_Detail set Price=1234567.12345, Money=6172835.61725 where DetailID=61")));
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForModify(6, 0));
    dlg.show();
    QApplication::processEvents();
    TDBGridEh* grid = dlg.frmDetail->frmEditGrid->Grid1;
    const int section = grid->SectionOfColumn(grid->FieldColumn(QStringLiteral("Price")));
    ASSERT_GE(section, 0);
    // Reads the painted text afresh on each call and asks for the cell's rectangle again, since
    // resizing the column changes it.
    auto shown = [grid, section] {
        const std::vector<paintedtexts::TPaintedText> texts = paintedtexts::TextsOf(grid->viewport());
        return paintedtexts::TextIn(texts, grid->visualRect(grid->model()->index(0, section)));
    };
    const QString price = QStringLiteral("1234567.12345");
    // Accepts the full price, or a beginning of it followed by the ellipsis: "12345…" passes,
    // "12345" without the sign does not. chopped(1) takes the sign off before the comparison.
    auto wholeOrMarked = [&price](const QString& AShown) {
        return AShown == price || (AShown.endsWith(QChar(0x2026)) && price.startsWith(AShown.chopped(1)));
    };
    // The starting width may come from an earlier dialog, so either form is accepted here. The
    // loop then demands the whole price at 200 pixels and a marked cut at 60.
    EXPECT_TRUE(wholeOrMarked(shown())) << shown().toStdString();
    const int before = grid->horizontalHeader()->sectionSize(section);
    for (int width : {200, 60}) {
        grid->horizontalHeader()->resizeSection(section, width);
        QApplication::processEvents();
        const QString text = shown();
        EXPECT_TRUE(wholeOrMarked(text)) << width << " " << text.toStdString();
        EXPECT_EQ(text == price, width == 200) << text.toStdString();
    }
    // The widths are remembered for the next dialog: leave them as found.
    grid->horizontalHeader()->resizeSection(section, before);
}

// The order dialog's 状态 page: per track the state, then the total, done
// and open amounts; money to the cent, quantities as counted.
TEST_F(DocumentsDb, TheStatePageShowsEachTracksTotalDoneAndOpen)
{
    AddSales(6, 0, QStringLiteral("x"));
    // Open money is 2.675 − 1 = 1.675, so both figures end in half a cent and must show as 2.68
    // and 1.68. A double holds 2.675 slightly below the half, so rounding its raw value would give
    // 2.67.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=2.675, CollectedMoney=1, CollectionState=1, "
                            "GoodsQty=5, StockOutQty=2, StockOutState=1 where SalesID=6")));
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForModify(6, 0));
    // Just the end of the label is compared; the state's own wording in front of it is left open.
    EXPECT_TRUE(dlg.lblCollectionState->text().endsWith(QStringLiteral("应收/已收/未收：2.68 / 1.00 / 1.68")))
        << dlg.lblCollectionState->text().toStdString();
    EXPECT_TRUE(dlg.lblStockOutState->text().endsWith(QStringLiteral("应出/已出/未出：5 / 2 / 3")))
        << dlg.lblStockOutState->text().toStdString();
    // Nothing has been invoiced, so the done amount is 0.00 and the open amount is the whole 2.68.
    EXPECT_TRUE(dlg.lblInvoiceState->text().endsWith(QStringLiteral("应开/已开/未开：2.68 / 0.00 / 2.68")))
        << dlg.lblInvoiceState->text().toStdString();
}
