// The goods window the inventory page's "商品" opens.

#include "DocumentsFixture.h"

#include "data/FbQuery.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormGoods.h"
#include "support/ModalDriver.h"
#include "ui/DmBusinessModules.h"

#include <QToolButton>

using modaldriver::WhenShown;

using GoodsFormTest = DocumentsDb;

TEST_F(GoodsFormTest, ShowGoodsListsTheGoodsAndReloadsTheCacheOnClose)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddGoods(2, QStringLiteral("螺母"), 3);
    TJxcStockScreensSetup::Register();
    int rows = -1;
    WhenShown<TJxcFormGoods>([&](TJxcFormGoods* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品信息"));
        EXPECT_TRUE(f->frmMaster->btnStockIn->isHidden());
        EXPECT_TRUE(f->frmMaster->btnStockOut->isHidden());
        EXPECT_TRUE(f->frmMaster->btnCorrectStockQty->isHidden());
        rows = f->frmMaster->QueryGoods()->RecordCount();
        // Stored by another workstation while the window is open.
        EXPECT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) "
                                        "values (3, '垫片', 0)")));
        f->reject();
    });
    TBusinessModules::Show_Goods();
    EXPECT_EQ(rows, 2);
    ASSERT_NE(goods.Find_ByGoodsID(3), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(3)->GoodsName, QStringLiteral("垫片"));
}
