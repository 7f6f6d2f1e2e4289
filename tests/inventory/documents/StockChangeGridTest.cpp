// The stock ledger list: which rows it loads and what each kind shows in
// the in / out / correction columns and their footer sums.

#include "DocumentsFixture.h"
#include "GridTexts.h"

#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcStock.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormStock.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "ui/BaseFrameDataGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"

#include <QTabWidget>

// Writes stock ledger rows directly through the model and reads them back through the ledger grid,
// so no purchase, sale or production has to be run to get them. The tests follow a row from its
// stored action and quantities to the calculated columns, the footer sums and the visible column
// titles. They then place the same grid inside the stock form and the related records dialog,
// where the current goods decides which rows it loads. Footer sums are recalculated at the moment
// they are read, so they match the latest load.
class StockChangeGridTest : public DocumentsDb {
protected:
    // GoodsName is the same for every row, whatever the goods; the tests tell rows apart by
    // GoodsID. A failed insert is recorded as a fatal failure but returns from this helper only,
    // so the calling test goes on.
    void AddRow(int AGoodsID, int AAction, double AIn, double AOut, double ATake, int AProductionID = 0)
    {
        TJxcStockChange row;
        row.GoodsID = AGoodsID;
        row.GoodsName = QStringLiteral("螺丝");
        row.StockChangeAction = AAction;
        row.InQty = AIn;
        row.OutQty = AOut;
        row.TakeQty = ATake;
        row.ProductionID = AProductionID;
        ASSERT_TRUE(row.DB_Insert(db));
    }
    // Recalculates first, as the sums may still belong to an earlier load. A field without a
    // column gives a marker text, so the comparison fails readably instead of following a null
    // pointer.
    static QString Footer(TJxcFrameStockChangeGrid& AFrame, const char* AField)
    {
        AFrame.Grid1->RecalcFooters();
        const TColumnEh* c = AFrame.Grid1->FieldColumn(QString::fromLatin1(AField));
        return c ? c->Footer.DisplayText() : QStringLiteral("<no column>");
    }
};

TEST_F(StockChangeGridTest, EachKindShowsItsTextAndColumnAndTheFooterSums)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("垫片"), 0);
    AddRow(1, saPurchaseIn, 5, 0, 0);
    AddRow(1, saSalesOut, 0, 2, 0);
    AddRow(1, saCorrectStockQty, 0, 0, -3);
    // This row and the next share production 7 but are of different kinds, which lets the
    // production loads below be told apart.
    AddRow(1, saProductionMaterialOut, 0, 1.5, 0, 7);
    AddRow(1, saProductionProductIn, 4, 0, 0, 7);
    // Belongs to the other goods. If the load by goods let it through, the in sum would be 18 and
    // not 9.
    AddRow(2, saPurchaseIn, 9, 0, 0);

    TJxcFrameStockChangeGrid frame;
    ASSERT_TRUE(frame.LoadRecords_ByGoodsID(1));
    // The reference stays good for the whole test: the later loads refill this same query.
    TFbQuery& q = *frame.QueryMain();
    ASSERT_EQ(q.RecordCount(), 5);
    // After loading, the cursor stands on the last row added, which is why the loop below has to
    // call First.
    EXPECT_EQ(frame.CurrentIntegerOf(QStringLiteral("StockChangeAction")), int(saProductionProductIn));
    struct Expect {
        const char* Text;
        double In, Out, Take;
    };
    // Listed in the order the rows were added. Each kind fills one of the three columns and leaves
    // the others at 0; the correction keeps its sign.
    const Expect rows[] = {
        {"采购入库", 5, 0, 0},
        {"销售出库", 0, 2, 0},
        {"库存修正", 0, 0, -3},
        {"开始生产\\物料出库", 0, 1.5, 0},
        {"生产完成\\成品入库", 4, 0, 0},
    };
    q.First();
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.Text);
        EXPECT_EQ(
            q.FieldByName(QStringLiteral("Calc_StockChangeAction")).AsString(), QString::fromUtf8(e.Text));
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Calc_PurchaseIn")).AsFloat(), e.In);
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Calc_SalesOut")).AsFloat(), e.Out);
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Calc_Take")).AsFloat(), e.Take);
        q.Next();
    }
    // In is 5 + 4 = 9, out is 2 + 1.5 = 3.5, and the correction column holds the single -3.
    EXPECT_EQ(Footer(frame, "Calc_PurchaseIn"), QStringLiteral("9"));
    EXPECT_EQ(Footer(frame, "Calc_SalesOut"), QStringLiteral("3.5"));
    EXPECT_EQ(Footer(frame, "Calc_Take"), QStringLiteral("-3"));

    // One production order's issues, then its finished product.
    ASSERT_TRUE(frame.LoadRecords_MaterialStockOut_ByProductionID(7));
    // Production 7 has two rows, but this load takes only the material issue of 1.5; the finished
    // product of 4 comes with the next one.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(Footer(frame, "Calc_SalesOut"), QStringLiteral("1.5"));
    ASSERT_TRUE(frame.LoadRecords_ProductStockIn_ByProductionID(7));
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(Footer(frame, "Calc_PurchaseIn"), QStringLiteral("4"));

    // A goods without ledger rows: an empty list, zero sums; "查看" does nothing.
    AddGoods(3, QStringLiteral("弹簧"), 0);
    ASSERT_TRUE(frame.LoadRecords_ByGoodsID(3));
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(Footer(frame, "Calc_PurchaseIn"), QStringLiteral("0"));
    // No expectation follows: the step passes if the call returns although there is no current
    // row.
    frame.Sub_OpenRecord();
}

// The ledger hides, like every list, the goods fields the shop's trade does
// not use (规格 only, by default).
TEST_F(StockChangeGridTest, LedgerShowsOnlyTheGoodsFieldsOfTheShopsTrade)
{
    // The hook is shared by all grids, so the destructor clears it even when an ASSERT leaves the
    // test early. Declared before the frame, it is in place when the frame loads and is removed
    // after the frame is gone.
    struct Hook {
        Hook() { TBaseFrameDataGrid::SetColumnsHook(&TJxcIndustryProcedure::SetIndustryFieldsVisible); }
        ~Hook() { TBaseFrameDataGrid::SetColumnsHook({}); }
    } hook;
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddRow(1, saPurchaseIn, 5, 0, 0);
    TJxcFrameStockChangeGrid frame;
    ASSERT_TRUE(frame.LoadRecords_ByGoodsID(1));
    const QStringList titles = gridtexts::Titles(frame.Grid1);
    // Compares the first three titles with their order; the loop after it checks that the other
    // goods fields are absent at any position.
    EXPECT_EQ(titles.mid(0, 3), QStringList({"商品名称", "规格", "单位"})) << titles.join(u',').toStdString();
    for (const char* hidden : {"型号", "品牌", "尺码", "颜色", "货号", "条码"})
        EXPECT_FALSE(titles.contains(QString::fromUtf8(hidden))) << hidden;
}

TEST_F(StockChangeGridTest, StockTabFollowsTheCurrentGoodsAndIsTheStockOpener)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("垫片"), 0);
    AddRow(1, saPurchaseIn, 5, 0, 0);
    AddRow(2, saSalesOut, 0, 2, 0);
    AddRow(2, saCorrectStockQty, 0, 0, 4);

    TJxcFormStock form;
    // The form lives on the stack, so close() must not delete it.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    QStringList tabs;
    for (int i = 0; i < form.PageControlDetails->count(); ++i)
        tabs << form.PageControlDetails->tabText(i);
    EXPECT_EQ(tabs,
        (QStringList {QStringLiteral("采购记录"), QStringLiteral("销售记录"), QStringLiteral("库存变动")}));
    // Goods 2 comes first and has two rows, goods 1 has one. A page that failed to follow the
    // change would show the wrong count on the second pass.
    for (const int goodsID : {2, 1}) {
        SCOPED_TRACE(goodsID);
        form.frmMain->ReopenDataSet_LocateNew(goodsID);
        ASSERT_EQ(form.frmMain->CurrentGoodsID(), goodsID);
        // Called directly, so the detail page is brought to the current goods before its rows are
        // counted.
        form.AfterMainScroll();
        TFbQuery& q = *form.frmStockChange->QueryMain();
        ASSERT_EQ(q.RecordCount(), goodsID == 2 ? 2 : 1);
        EXPECT_EQ(form.frmStockChange->CurrentIntegerOf(QStringLiteral("GoodsID")), goodsID);
    }
    form.close();

    TJxcStockScreensSetup::Register();
    EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(QStringLiteral("Show_Goods_Stock")));
    const TFormClass formClass
        = TModuleFormRegistry::Find(TTabModuleDefine {TTabModuleID::tmJxcGoods, {}, {}});
    // Without a Create function the pointer stays null and the cast check below fails instead of
    // the test crashing. The widget has no parent, so unique_ptr owns it.
    std::unique_ptr<QWidget> made(formClass.Create ? formClass.Create(nullptr) : nullptr);
    EXPECT_NE(qobject_cast<TJxcFormStock*>(made.get()), nullptr);

    // The goods' related records get the stock moves as a page.
    TJxcDlgBusinessRecords dlg;
    // The ledger page cannot be loaded by friend. The call returns false and adds no tab, as the
    // count of 1 after the next call confirms.
    EXPECT_FALSE(dlg.CreateOneBusinessFrame(QStringLiteral("TJxcFrameStockChangeGrid"),
        QStringLiteral("库存变动"), TJxcRecordsLoad::ByFriendID, {2, {}}));
    ASSERT_TRUE(dlg.CreateOneBusinessFrame(QStringLiteral("TJxcFrameStockChangeGrid"),
        QStringLiteral("库存变动"), TJxcRecordsLoad::ByGoodsID, {2, {}}));
    ASSERT_EQ(dlg.PageControlDetails->count(), 1);
    EXPECT_EQ(dlg.PageControlDetails->tabText(0), QStringLiteral("库存变动"));
    auto* page = dlg.PageControlDetails->findChild<TJxcFrameStockChangeGrid*>();
    ASSERT_NE(page, nullptr);
    // Goods 2 has two ledger rows, so the page was loaded for the id passed in.
    EXPECT_EQ(page->QueryMain()->RecordCount(), 2);
}
