// The goods dialog and its detail windows, the inventory settings dialog
// and the large-text editor, driven offscreen as a user would.

#include "InventoryFixture.h"

#include "data/firebird/FbFaultSwitch.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/screens/DlgGroup.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcDlgIndustrySetting.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/screens/JxcFrameGoodsAgencyPrices.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "support/FakeHttpServer.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/TypedKeys.h"
#include "ui/SmallDialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace goodsdialogstest_detail {

class GoodsDialogsDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
        TJxcGoodsDialogMemory::LastGroupID = 0;
        TJxcGoodsDialogMemory::LastGoodsUnit = "个";
        TJxcGoodsDialogMemory::LastRevisePriceRate = "1.05";
        TJxcDlgIndustrySetting::BlinkMilliseconds = 0;
    }
    void TearDown() override
    {
        QDir(app.ExeDir_GoodsPictures()).removeRecursively();
        JxcGoodsListSlot() = previousGoods;
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int AddGoods(const QString& AName, double ASalesPrice, const QString& AAgencyPrices = QString())
    {
        TJxcGoods g;
        g.GoodsName = AName;
        g.GoodsUnit = "把";
        g.SalesPrice = ASalesPrice;
        g.AgencyPrices = AAgencyPrices;
        EXPECT_TRUE(g.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        EXPECT_TRUE(goods.LoadFromDB_All());
        return g.GoodsID;
    }
    QString SavePng(const QString& AName, const QColor& AColor, int ASize)
    {
        QImage image(ASize, ASize, QImage::Format_RGB32);
        image.fill(AColor);
        const QString path = source.filePath(AName);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const ShownMessage& m : ui.Messages)
            texts << m.Text;
        return texts;
    }

    // Pictures go to the program folder, which the binary's other shards share.
    OwnProgramFolder programFolder;
    QTemporaryDir source;
    TJxcFriendList friends;
    TJxcGoodsList goods;
    TJxcFriendList* previousFriends = nullptr;
    TJxcGoodsList* previousGoods = nullptr;
};

QStringList TickedCaptions(const TJxcDlgIndustrySetting* d)
{
    QStringList ticked;
    for (const QCheckBox* c : d->chkFields)
        if (c->isChecked())
            ticked << c->text();
    return ticked;
}

void SelectIndustry(TJxcDlgIndustrySetting* d, const QString& AName)
{
    const auto items = d->lvIndustry->findItems(AName, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    d->lvIndustry->setCurrentItem(items[0]);
}

} // namespace goodsdialogstest_detail

using namespace goodsdialogstest_detail;

TEST_F(GoodsDialogsDb, IndustrySettingsStoreTheTickedFieldsInTheirFixedOrder)
{
    // Never saved: the first preset, only 规格; no preset 1008 and no "0".
    QString caption, current, restartNote;
    QStringList ticked, afterPreset, presets;
    modaldriver::WhenShown<TJxcDlgIndustrySetting>([&](TJxcDlgIndustrySetting* d) {
        caption = d->windowTitle();
        current = d->lvIndustry->currentItem()->text();
        ticked = TickedCaptions(d);
        restartNote = d->findChild<QLabel*>("lblRestartNote")->text();
        for (int i = 0; i < d->lvIndustry->count(); ++i)
            presets << d->lvIndustry->item(i)->text();
        SelectIndustry(d, "服装鞋帽行业");
        afterPreset = TickedCaptions(d);
        d->chkFields[6]->setChecked(true); // 条码
        d->chkUseAgencyPrice->setChecked(true);
        d->chkUseSalesHistoryPrice->setChecked(false);
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgIndustrySetting_UI::Show(nullptr));
    EXPECT_EQ(caption, "进销存设置");
    EXPECT_EQ(restartNote, "更改之后，需要重新打开软件才能生效！");
    EXPECT_EQ(current, "通用行业");
    EXPECT_EQ(ticked, QStringList({"规格"}));
    EXPECT_EQ(presets.size(), 11);
    EXPECT_FALSE(presets.contains(""));
    EXPECT_EQ(afterPreset, QStringList({"规格", "尺码", "颜色"}));

    // What another start of the program reads.
    TSys reread;
    reread.LoadFromDB();
    const TSettingField_JxcIndustry* s = reread.Setting()->JxcIndustry;
    EXPECT_EQ(s->IndustryID, 1007);
    EXPECT_EQ(s->SelectedGoodsFields, "GoodsSpec1,GoodsSpec4,GoodsSpec5,BarCode");
    EXPECT_TRUE(s->UseAgencyPrice);
    EXPECT_FALSE(s->UseSalesHistoryPrice);
    EXPECT_TRUE(s->UsePurchaseHistoryPrice);

    // Reopened: the saved preset with the saved fields; another preset shows
    // its own fields, and back to the saved one shows the saved ones again.
    QStringList reopened, other, back;
    modaldriver::WhenShown<TJxcDlgIndustrySetting>([&](TJxcDlgIndustrySetting* d) {
        current = d->lvIndustry->currentItem()->text();
        reopened = TickedCaptions(d);
        SelectIndustry(d, "化妆品行业");
        other = TickedCaptions(d);
        SelectIndustry(d, "服装鞋帽行业");
        back = TickedCaptions(d);
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgIndustrySetting_UI::Show(nullptr));
    EXPECT_EQ(current, "服装鞋帽行业");
    EXPECT_EQ(reopened, QStringList({"规格", "尺码", "颜色", "条码"}));
    EXPECT_EQ(other, QStringList({"规格", "品牌"}));
    EXPECT_EQ(back, reopened);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(GoodsDialogsDb, LargeTextEditorsOfTheSettingsDialogSaveTheirLists)
{
    QString editorCaption, shownText;
    modaldriver::WhenShown<TJxcDlgIndustrySetting>([&](TJxcDlgIndustrySetting* d) {
        d->PageControl->setCurrentIndex(4);
        EXPECT_EQ(d->PageControl->tabText(4), "特殊设置");
        // A list that never existed: an empty memo; OK inserts its row.
        modaldriver::WhenShown<TDlgLargeTextConfig>([&](TDlgLargeTextConfig* e) {
            editorCaption = e->windowTitle();
            shownText = e->Memo1->toPlainText();
            e->Memo1->setPlainText("现金\n转账\n月结\n\n");
            e->btnOK->click();
        });
        d->btnTransactionMode->click();
        // Cancel changes nothing.
        modaldriver::WhenShown<TDlgLargeTextConfig>([&](TDlgLargeTextConfig* e) {
            e->Memo1->setPlainText("张三");
            e->btnCancel->click();
        });
        d->btnSalesMan->click();
        d->btnCancel->click();
    });
    TJxcDlgIndustrySetting_UI::Show(nullptr);
    EXPECT_EQ(editorCaption, "销售单 - 交易方式");
    EXPECT_EQ(shownText, "");
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_TransactionMode(), "现金\n转账\n月结");
    EXPECT_EQ(TLargeTextDB::GetLargeText_ByName("JxcSales_TransactionMode"), "现金\n转账\n月结\n\n");
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_SalesMan(), "");
    EXPECT_EQ(Scalar("select count(*) from t_Large_Text"), 1);

    // Reopened, the stored text is shown and an edit updates the same row.
    modaldriver::WhenShown<TDlgLargeTextConfig>([&](TDlgLargeTextConfig* e) {
        shownText = e->Memo1->toPlainText();
        e->Memo1->setPlainText("现金");
        e->btnOK->click();
    });
    EXPECT_TRUE(TDlgLargeTextConfig_UI::Show_For_JxcSales_TransactionMode(nullptr));
    EXPECT_EQ(shownText, "现金\n转账\n月结\n\n");
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_TransactionMode(), "现金");
    EXPECT_EQ(Scalar("select count(*) from t_Large_Text"), 1);
}

TEST_F(GoodsDialogsDb, AddingGoodsKeepsGroupAndUnitAndAFailedSaveKeepsTheDialogOpen)
{
    AddGroup(10, "五金", gkJxcGoods);
    AddGroup(11, "电料", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());

    QString caption, unitShown, tab3, remarkNote, numberShown;
    int groupShown = -1;
    bool stayedOpen = false;
    ui.MessageAnswers.enqueue(1);
    ui.MessageAnswers.enqueue(1);
    ui.MessageAnswers.enqueue(1);
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        caption = d->windowTitle();
        unitShown = d->cboGoodsUnit->currentText();
        groupShown = d->frmGroup->CurrentGroupID();
        tab3 = d->PageControl->tabText(3);
        remarkNote = d->lblRemarkNote->text();
        numberShown = d->EditGoodsIDString->text();
        // Fields the shop does not use (only 规格 by default) are greyed.
        EXPECT_TRUE(d->findChild<QLabel*>("lblGoodsSpec1")->isEnabled());
        EXPECT_FALSE(d->findChild<QLabel*>("lblGoodsSpec2")->isEnabled());
        EXPECT_FALSE(d->findChild<QLabel*>("lblBarCode")->isEnabled());
        EXPECT_TRUE(d->EditBarCode->isEnabled());
        d->btnStockQty->click(); // not saved yet
        d->btnOK->click(); // no name
        d->EditGoodsName->setText("扳手");
        d->cboGoodsUnit->setEditText("箱");
        d->EditSalesPrice->setText("19.9");
        d->EditWeight->setText("0.25");
        // The database refuses the row.
        fb::FaultSwitch::FailWrite(1);
        d->btnOK->click();
        fb::FaultSwitch::Disarm();
        stayedOpen = d->isVisible();
        d->btnOK->click();
    });
    const int first = TJxcDlgGoods_UI::Show_ForAdd(nullptr, 10);
    EXPECT_EQ(caption, "新建/添加商品");
    EXPECT_EQ(unitShown, "个");
    EXPECT_EQ(groupShown, 10);
    EXPECT_EQ(tab3, " 备注 ");
    EXPECT_EQ(remarkNote, "注：最多可输入500个字符");
    EXPECT_EQ(numberShown, "SP-0001");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[0].Text, "商品未保存，库存为0，没有相关的商品数据！");
    EXPECT_EQ(ui.Messages[1].Text, "商品名称不能为空，请输入！");
    EXPECT_EQ(ui.Messages[1].Flags, 16);
    EXPECT_TRUE(ui.Messages[2].Text.startsWith("保存商品失败，请重试！"))
        << ui.Messages[2].Text.toStdString();
    ASSERT_GT(first, 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Goods"), 1);
    ASSERT_EQ(goods.Count(), 1);
    const TJxcGoods* cached = goods.Find_ByGoodsID(first);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GoodsName, "扳手");
    EXPECT_EQ(cached->GoodsUnit, "箱");
    EXPECT_EQ(cached->GroupID, 10);
    EXPECT_DOUBLE_EQ(cached->SalesPrice, 19.9);
    EXPECT_DOUBLE_EQ(cached->Weight, 0.25);
    EXPECT_EQ(cached->AgencyPrices, "");

    // The second add (no group asked for) proposes the first one's group and unit.
    ui.Messages.clear();
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        unitShown = d->cboGoodsUnit->currentText();
        groupShown = d->frmGroup->CurrentGroupID();
        d->EditGoodsName->setText("螺丝刀");
        d->btnOK->click();
    });
    const int second = TJxcDlgGoods_UI::Show_ForAdd(nullptr, 0);
    EXPECT_EQ(unitShown, "箱");
    EXPECT_EQ(groupShown, 10);
    EXPECT_GT(second, first);
    EXPECT_EQ(goods.Count(), 2);
    EXPECT_TRUE(ui.Messages.isEmpty());

    // A copy takes name, group, unit and prices but no number or bar code.
    ASSERT_TRUE(Exec(
        QStringLiteral("update t_Jxc_Goods set BarCode='690123', GroupID=11 where GoodsID=%1").arg(first)));
    goods.ReloadOne(first);
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        caption = d->windowTitle();
        groupShown = d->frmGroup->CurrentGroupID();
        EXPECT_EQ(d->EditGoodsName->text(), "扳手");
        EXPECT_EQ(d->EditBarCode->text(), "");
        EXPECT_EQ(d->EditSalesPrice->text(), "19.9");
        d->btnCancel->click();
    });
    EXPECT_EQ(TJxcDlgGoods_UI::Show_ForCopy(nullptr, first), 0);
    EXPECT_EQ(caption, "复制，保存为新商品");
    EXPECT_EQ(groupShown, 11);
    EXPECT_EQ(goods.Count(), 2);
}

// The goods dialog shows the balance, prices and weight as their columns
// keep them: the decimal in digits, never an exponent.
TEST_F(GoodsDialogsDb, NumbersShowAsTheStoredDecimals)
{
    const int id = AddGoods("扳手", 0);
    ASSERT_TRUE(
        db.DoExecNonQuery(QStringLiteral("update t_Jxc_Goods set StockQty=0.00001, SalesPrice=1000000, "
                                         "CostPrice=0.00005, Weight=1234567890123.5 where GoodsID=%1")
                              .arg(id)));
    db.CommitTrans();
    QStringList shown;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        shown = QStringList {d->EditStockQty->text(), d->EditSalesPrice->text(), d->EditCostPrice->text(),
            d->EditWeight->text()};
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(shown, QStringList({"0.00001", "1000000", "0.00005", "1234567890123.5"}));
}

TEST_F(GoodsDialogsDb, ModifyingGoodsEditsAgencyPricesPackageAndPriceByRate)
{
    AddGroup(20, "批发", gkJxcCustomer);
    AddGroup(21, "零售", gkJxcCustomer);
    AddGroup(22, "批发二级", gkJxcCustomer, 20);
    AddGroup(30, "五金", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    const int id = AddGoods("扳手", 100, "20=%0.85\r\n21=90.00\r\n");

    QString caption, packageShown;
    QStringList rowsShown, rowsAfter, revise;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        caption = d->windowTitle();
        QTreeWidget* lv = d->frmAgencyPrices->lvAgencyPrices;
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            rowsShown << lv->topLevelItem(i)->text(0) + "|" + lv->topLevelItem(i)->text(1);

        // 批发 at the rate 1.00, 零售 at the sales price 100.
        lv->setCurrentItem(lv->topLevelItem(0));
        modaldriver::WhenShown<TDlgInputDiscountRate>([&](TDlgInputDiscountRate* r) {
            EXPECT_EQ(r->windowTitle(), "代理折扣率");
            EXPECT_EQ(r->lblMoney->text(), "请输入代理折扣率");
            // The whole caption shows, left of the box.
            EXPECT_GE(r->lblMoney->x(), 0);
            EXPECT_GE(
                r->lblMoney->width(), r->lblMoney->fontMetrics().horizontalAdvance(r->lblMoney->text()));
            EXPECT_GT(r->cboDiscountRate->x(), r->lblMoney->geometry().right());
            EXPECT_LE(r->cboDiscountRate->geometry().right(), r->width());
            r->cboDiscountRate->setEditText("1.00");
            r->btnOK->click();
        });
        d->frmAgencyPrices->mniDiscountRate->trigger();
        lv->setCurrentItem(lv->topLevelItem(1));
        modaldriver::WhenShown<TDlgInputMoney>([&](TDlgInputMoney* m) {
            EXPECT_EQ(m->windowTitle(), "代理价格");
            EXPECT_EQ(m->EditMoney->text(), "90.00");
            EXPECT_GE(
                m->lblMoney->width(), m->lblMoney->fontMetrics().horizontalAdvance(m->lblMoney->text()));
            EXPECT_GT(m->EditMoney->x(), m->lblMoney->geometry().right());
            m->EditMoney->setText("100");
            m->btnOK->click();
        });
        d->frmAgencyPrices->mniRealPrice->trigger();
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            rowsAfter << lv->topLevelItem(i)->text(1);
        EXPECT_EQ(d->frmAgencyPrices->AgencyPricesText(), "");

        // The sales price revised by a rate: 2.00 is refused, 0.98 taken.
        ui.MessageAnswers.enqueue(1);
        modaldriver::WhenShown<TJxcDlgRevisePriceSingle>([&](TJxcDlgRevisePriceSingle* r) {
            revise << r->windowTitle() << r->EditOldPrice->text() << r->EditRate->text()
                   << r->EditNewPrice->text();
            r->EditRate->setText("2.00");
            r->btnOK->click();
            revise << QString::number(r->isVisible());
            r->EditRate->setText("0.98");
            revise << r->EditNewPrice->text();
            r->btnOK->click();
        });
        d->btnReviseSalesPrice->click();
        EXPECT_EQ(d->EditSalesPrice->text(), "98");

        // Package info: 12 per box.
        modaldriver::WhenShown<TJxcDlgInputPackageInfo>([&](TJxcDlgInputPackageInfo* p) {
            EXPECT_EQ(p->windowTitle(), "修改包装数量");
            p->EditPackageIncluded->setText("12");
            p->cboPackageUnit->setEditText("箱");
            EXPECT_EQ(p->EditPackageInfo->text(), "12把/箱");
            p->btnOK->click();
        });
        d->btnPackageInfo->click();
        packageShown = d->EditPackageInfo->text();

        // A sale on another workstation while the dialog is open.
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set StockQty=5 where GoodsID=%1").arg(id)));
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(caption, "修改 - 扳手");
    EXPECT_EQ(rowsShown, QStringList({"批发|代理价格：原价 * 0.85", "零售|代理价格：90.00元"}));
    EXPECT_EQ(rowsAfter, QStringList({"代理价格：原价 * 1.00", "代理价格：100.00元"}));
    EXPECT_EQ(revise, QStringList({"价格调整 - 请输入调价系数", "100.00", "1.05", "105.00", "1", "98.00"}));
    EXPECT_EQ(MessageTexts(), QStringList({"调价系数不能大于2.00"}));
    EXPECT_EQ(TJxcGoodsDialogMemory::LastRevisePriceRate, "0.98");
    EXPECT_EQ(packageShown, "12把/箱");

    // The price row of 100.00 now differs from the sales price 98.
    const TJxcGoods* cached = goods.Find_ByGoodsID(id);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->AgencyPrices, "21=100.00\r\n");
    EXPECT_DOUBLE_EQ(cached->SalesPrice, 98);
    EXPECT_EQ(cached->PackageIncluded, 12);
    EXPECT_EQ(cached->PackageUnit, "箱");
    EXPECT_DOUBLE_EQ(cached->StockQty, 5);

    // The new price shows as it is written: 35.50 * 1.05 = 37.275.
    QString newPrice;
    modaldriver::WhenShown<TJxcDlgRevisePriceSingle>([&](TJxcDlgRevisePriceSingle* r) {
        r->EditRate->setText("1.05");
        newPrice = r->EditNewPrice->text();
        r->btnCancel->click();
    });
    double rate = 0;
    EXPECT_FALSE(TJxcDlgRevisePriceSingle_UI::Show(nullptr, rate, 35.5));
    EXPECT_EQ(newPrice, "37.275");

    // A goods no longer stored opens nothing.
    ui.Messages.clear();
    EXPECT_FALSE(TJxcDlgGoods_UI::Show_ForModify(nullptr, 999));
    EXPECT_EQ(MessageTexts(), QStringList({"该商品不存在，可能已被删除！"}));
}

TEST_F(GoodsDialogsDb, GoodsPicturesChangeOnlyWhenTheDialogIsConfirmed)
{
    const int id = AddGoods("扳手", 10);
    const QString red = SavePng("红.png", Qt::red, 8);
    const QString blue = SavePng("蓝.png", Qt::blue, 16);
    const QString stored
        = TJxcGoodsPictureAccess::PicturePath(TJxcGoodsPictureAccess::MakePictureFileName(id, ".png"));

    // Selected and confirmed: the file is copied under the goods' key.
    ui.PathAnswers.enqueue(red);
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d->PageControl->setCurrentWidget(d->tsPicture);
        EXPECT_EQ(d->PictureState(), psLoaded);
        EXPECT_TRUE(d->btnSelectPicture->isVisible());
        EXPECT_FALSE(d->lblLanClientPicture->isVisible());
        d->btnSelectPicture->click();
        EXPECT_EQ(d->PictureState(), psSelected);
        EXPECT_FALSE(d->imgPicture->pixmap().isNull());
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(goods.Find_ByGoodsID(id)->PictureFileName, QString("%1.png").arg(id, 5, 10, QChar('0')));
    ASSERT_TRUE(QFile::exists(stored));
    EXPECT_EQ(QImage(stored).width(), 8);

    // Selected, then cancelled: the stored file stays.
    ui.PathAnswers.enqueue(blue);
    QSize shown;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d->PageControl->setCurrentWidget(d->tsPicture);
        shown = d->Picture().size();
        d->btnSelectPicture->click();
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(shown, QSize(8, 8));
    EXPECT_EQ(QImage(stored).width(), 8);

    // Another picture chosen and confirmed on a disk that fills up before the
    // copy is whole: the goods is saved, the user is told why the picture was
    // not, and the record keeps naming the old picture, which is still there.
    // (The picture is larger than the disk's room; the database file is not.)
    const QString large = source.filePath("大.jpg");
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(large, "JPG"));
        QFile grow(large);
        ASSERT_TRUE(grow.open(QIODevice::Append));
        ASSERT_TRUE(grow.resize(24 << 20));
    }
    ASSERT_LT(QFileInfo(tempDb.path()).size(), 12 << 20);
    ui.PathAnswers.enqueue(large);
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d->PageControl->setCurrentWidget(d->tsPicture);
        d->btnSelectPicture->click();
        filesizelimit::FileSizeLimit full(16 << 20);
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    ASSERT_EQ(ui.Messages.size(), 1);
    const QString told = ui.Messages[0].Text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("商品已保存，但图片没有复制："))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("商品原来的图片保持不变。"))) << told.toStdString();
    EXPECT_EQ(goods.Find_ByGoodsID(id)->PictureFileName, QString("%1.png").arg(id, 5, 10, QChar('0')));
    EXPECT_EQ(Text(QStringLiteral("select PictureFileName from t_Jxc_Goods where GoodsID=%1").arg(id)),
        QString("%1.png").arg(id, 5, 10, QChar('0')));
    EXPECT_EQ(QImage(stored).width(), 8);
    EXPECT_EQ(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QFileInfo(stored).fileName()}));
    ui.Messages.clear();

    // Deleted and confirmed: file and name are gone.
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d->PageControl->setCurrentWidget(d->tsPicture);
        d->btnDeletePicture->click();
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_EQ(goods.Find_ByGoodsID(id)->PictureFileName, "");
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(GoodsDialogsDb, LanClientViewsTheMastersPictureAndMayNotChangeIt)
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ASSERT_GT(png.size(), 100);
    FakeHttpServer master;
    ASSERT_TRUE(master.start());
    master.on("GET", "/Jxc/GoodsPicture", FakeHttpResponse::bytes(200, png, "image/jpeg"));
    app.FAppDeployment = TAppDeployment::adLanClient;
    app.LanClient->LanMaster_IpAddress = "127.0.0.1";
    app.LanClient->LanMaster_BusinessPort = master.port();
    const int id = AddGoods("扳手", 10);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set PictureFileName='%1.png' where GoodsID=%2")
                         .arg(id, 5, 10, QChar('0'))
                         .arg(id)));

    QSize shown;
    bool selectVisible = true;
    bool noteVisible = false;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d->PageControl->setCurrentWidget(d->tsPicture);
        shown = d->Picture().size();
        selectVisible = d->btnSelectPicture->isVisible();
        noteVisible = d->lblLanClientPicture->isVisible();
        // This employee may not see costs (no rights granted on a client).
        EXPECT_TRUE(d->EditCostPrice->isHidden());
        EXPECT_TRUE(d->btnReviseCostPrice->isHidden());
        EXPECT_FALSE(d->EditSalesPrice->isHidden());
        d->SelectPicture();
        d->DeletePicture();
        d->btnCancel->click();
    });
    TJxcDlgGoods_UI::Show_ForModify(nullptr, id);
    app.FAppDeployment = TAppDeployment::adSingle;
    EXPECT_EQ(shown, QSize(120, 80));
    EXPECT_FALSE(selectVisible);
    EXPECT_TRUE(noteVisible);
    ASSERT_EQ(master.requestCount(), 1);
    EXPECT_EQ(master.lastRequest().queryValue("FileName"), QString("%1.png").arg(id, 5, 10, QChar('0')));
    EXPECT_EQ(MessageTexts(), QStringList({"分机版不能执行本操作！", "分机版不能执行本操作！"}));

    // A name that is not plain is sent as one encoded value.
    EXPECT_EQ(TJxcGoodsPictureAccess::MasterPictureUrl("a&b=1.png"),
        QString("http://127.0.0.1:%1/Jxc/GoodsPicture?FileName=a%26b%3D1.png").arg(master.port()));
    QImage none;
    EXPECT_FALSE(TJxcGoodsPictureAccess::TryLoadPictureFromMaster(none, ""));
}

TEST_F(GoodsDialogsDb, QuantityDialogsStartFromTheGoodsPackage)
{
    const int plain = AddGoods("扳手", 10);
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, PackageIncluded, "
                            "PackageUnit) values (%1, '螺丝', '个', 24, '盒')")
                 .arg(plain + 1)));
    ASSERT_TRUE(goods.LoadFromDB_All());

    // The fields start from what the goods holds, never an invented
    // content; the result shows the line's own quantity until one changes.
    struct Case {
        QString OldQtyStr;
        int GoodsID;
        QString Start; // the result shown first
        QString Fields; // whole, unit, content, loose
    };
    const Case cases[] = {
        {"5", plain, "5", "1|件||0"}, // no package: no content
        {"5", plain + 1, "5", "1|盒|24|0"},
        {"2箱 * 12 + 3 = 27", plain, "2箱 * 12 + 3 = 27", "2|箱|12|3"},
        {"不是数量", plain + 1, "不是数量", "1|盒|24|0"},
    };
    for (const Case& c : cases) {
        QString start, fields;
        modaldriver::WhenShown<TJxcDlgInputPackageQty>([&](TJxcDlgInputPackageQty* d) {
            start = d->EditResult->text();
            fields = QStringList {d->EditWholeQty->text(), d->cboPackageName->currentText(),
                d->EditPackageIncluded->text(), d->EditFragmentQty->text()}
                         .join(QLatin1Char('|'));
            d->btnCancel->click();
        });
        QString result;
        EXPECT_FALSE(TJxcDlgInputPackageQty_UI::Show(nullptr, c.OldQtyStr, result, c.GoodsID));
        EXPECT_EQ(start, c.Start) << c.OldQtyStr.toStdString();
        EXPECT_EQ(fields, c.Fields) << c.OldQtyStr.toStdString();
    }

    QString caption;
    modaldriver::WhenShown<TJxcDlgInputPackageQty>([&](TJxcDlgInputPackageQty* d) {
        caption = d->windowTitle();
        d->EditWholeQty->setText("3");
        d->cboPackageName->setEditText("箱");
        d->EditPackageIncluded->setText("10");
        d->EditFragmentQty->setText("5");
        d->btnOK->click();
    });
    QString result;
    ASSERT_TRUE(TJxcDlgInputPackageQty_UI::Show(nullptr, "", result, plain));
    EXPECT_EQ(caption, "请输入件数");
    EXPECT_EQ(result, "3箱 * 10 + 5 = 35");
    // A goods that is not cached opens nothing.
    EXPECT_FALSE(TJxcDlgInputPackageQty_UI::Show(nullptr, "", result, 999));

    QString shown;
    modaldriver::WhenShown<TJxcDlgInputNumberQty>([&](TJxcDlgInputNumberQty* d) {
        shown = d->EditQty->text();
        d->EditQty->setText("2.5");
        d->btnOK->click();
    });
    double qty = 0.6;
    ASSERT_TRUE(TJxcDlgInputNumberQty_UI::Show(nullptr, qty));
    EXPECT_EQ(shown, "0.6");
    EXPECT_EQ(qty, 2.5);
    modaldriver::WhenShown<TJxcDlgInputNumberQty>([&](TJxcDlgInputNumberQty* d) {
        d->EditQty->setText("两个");
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgInputNumberQty_UI::Show(nullptr, qty));
    EXPECT_EQ(qty, 0);
}

// Typed as a user types: the stored row holds what was typed; Enter in the
// remark starts a new line, Enter in a one-line field saves, Esc keeps the
// stored row as it was.
TEST_F(GoodsDialogsDb, TypedGoodsIsStoredAsTypedEnterSavesAndEscKeepsTheRow)
{
    using namespace typedkeys;
    bool openAfterMemoEnter = false, openAfterPackage = false;
    QString packageShown;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        Type(d->EditGoodsName, "活动扳手 12寸");
        Type(d->EditGoodsSpec1, "铬钒钢");
        Retype(d->cboGoodsUnit->lineEdit(), "把");
        Retype(d->EditSalesPrice, "19.90");
        Retype(d->EditCostPrice, "12.675");
        d->PageControl->setCurrentIndex(3);
        Type(d->MemoRemark, "第一行");
        Enter(d->MemoRemark);
        Type(d->MemoRemark, "第二行");
        openAfterMemoEnter = d->isVisible();
        d->PageControl->setCurrentIndex(0);
        // The package dialog: Enter in its field closes it, not the goods.
        modaldriver::WhenShown<TJxcDlgInputPackageInfo>([](TJxcDlgInputPackageInfo* p) {
            Retype(p->cboPackageUnit->lineEdit(), "箱");
            Retype(p->EditPackageIncluded, "12");
            Enter(p->EditPackageIncluded);
        });
        d->btnPackageInfo->click();
        packageShown = d->EditPackageInfo->text();
        openAfterPackage = d->isVisible();
        Enter(d->EditSalesPrice);
    });
    const int id = TJxcDlgGoods_UI::Show_ForAdd(nullptr, 0);
    EXPECT_EQ(packageShown, "12把/箱");
    EXPECT_TRUE(openAfterPackage);
    EXPECT_TRUE(openAfterMemoEnter);
    ASSERT_GT(id, 0);
    const QString row = QStringLiteral(" from t_Jxc_Goods where GoodsID=%1").arg(id);
    EXPECT_EQ(Text("select GoodsName" + row), "活动扳手 12寸");
    EXPECT_EQ(Text("select GoodsSpec1" + row), "铬钒钢");
    EXPECT_EQ(Text("select GoodsUnit" + row), "把");
    EXPECT_EQ(Text("select cast(SalesPrice as varchar(30))" + row), "19.90000");
    EXPECT_EQ(Text("select cast(CostPrice as varchar(30))" + row), "12.67500");
    EXPECT_EQ(Text("select Remark" + row), "第一行\n第二行");
    EXPECT_EQ(Text("select PackageUnit" + row), "箱");
    EXPECT_EQ(Scalar("select PackageIncluded" + row), 12);
    // The goods list shows the two remark lines as one.
    {
        TJxcFrameGoodsGrid frame;
        ASSERT_TRUE(frame.LoadRecords_All());
        TDBGridEh* grid = frame.Grid1;
        QString remarkShown = "<no column>";
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (const TColumnEh* column = grid->ColumnOfSection(c);
                column && column->FieldName() == "Calc_Remark")
                remarkShown = grid->model()->index(0, c).data().toString();
        EXPECT_EQ(remarkShown, "第一行 第二行");
    }

    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        Retype(d->EditGoodsName, "不要的名字");
        Retype(d->EditSalesPrice, "1");
        Esc(d->EditGoodsName);
    });
    EXPECT_FALSE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(Text("select GoodsName" + row), "活动扳手 12寸");
    EXPECT_EQ(Text("select cast(SalesPrice as varchar(30))" + row), "19.90000");

    // The price revised by a typed rate, each dialog closed with Enter.
    QString revised;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        modaldriver::WhenShown<TJxcDlgRevisePriceSingle>([](TJxcDlgRevisePriceSingle* r) {
            Retype(r->EditRate, "1.10");
            Enter(r->EditRate);
        });
        d->btnReviseSalesPrice->click();
        revised = d->EditSalesPrice->text();
        Enter(d->EditGoodsName);
    });
    EXPECT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(revised, "21.89");
    EXPECT_EQ(Text("select cast(SalesPrice as varchar(30))" + row), "21.89000");

    // A cost of 12.675 raised by 1.05: the dialog shows the prices as the
    // field holds them, and the new price shown is the one stored.
    QStringList shown;
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        modaldriver::WhenShown<TJxcDlgRevisePriceSingle>([&](TJxcDlgRevisePriceSingle* r) {
            Retype(r->EditRate, "1.05");
            shown << r->EditOldPrice->text() << r->EditNewPrice->text();
            Enter(r->EditRate);
        });
        d->btnReviseCostPrice->click();
        shown << d->EditCostPrice->text();
        Enter(d->EditGoodsName);
    });
    EXPECT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(shown, QStringList({"12.675", "13.30875", "13.30875"}));
    EXPECT_EQ(Text("select cast(CostPrice as varchar(30))" + row), "13.30875");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.first().Text.toStdString();
}

// A list typed into the large-text editor, one entry a line, is stored.
TEST_F(GoodsDialogsDb, TypedLargeTextListIsStoredAsTyped)
{
    using namespace typedkeys;
    modaldriver::WhenShown<TDlgLargeTextConfig>([](TDlgLargeTextConfig* e) {
        Type(e->Memo1, "张 三");
        Enter(e->Memo1);
        Type(e->Memo1, "李四");
        e->btnOK->click();
    });
    EXPECT_TRUE(TDlgLargeTextConfig_UI::Show_For_JxcSales_TransactionMode(nullptr));
    EXPECT_EQ(
        Text("select LargeText from t_Large_Text where LargeName='JxcSales_TransactionMode'"), "张 三\n李四");
}

// Typed from the dialog's opening without the mouse: what is typed first
// lands in the first field, Tab goes on through the fields in reading order
// (past 客户's 邮政编码 to the contact and the phone, not to 粘贴 and 复制),
// Enter saves; the stored row holds each value in its own column.
TEST_F(GoodsDialogsDb, TypedFromTheOpeningEachValueIsStoredInItsField)
{
    struct Case {
        const char* Name;
        std::function<int()> Open;
        QString Typed;
        QString Stored; // columns joined by |, {id} the added row
        QString Expected;
    };
    const Case cases[] = {
        {"添加客户", [] { return TJxcDlgFriend_UI::Show_ForAdd(nullptr, fkJxcCustomer, 0); },
            QStringLiteral("华强五金\t深圳市罗湖区东门路1号\t518000\t王经理\t13800001111\r"),
            QStringLiteral("select FriendName || '|' || Address || '|' || PostCode || '|' || ContactName "
                           "|| '|' || PhoneNumbers from t_Jxc_Friend where FriendID={id}"),
            QStringLiteral("华强五金|深圳市罗湖区东门路1号|518000|王经理|13800001111")},
        {"添加商品", [] { return TJxcDlgGoods_UI::Show_ForAdd(nullptr, 0); },
            QStringLiteral("活动扳手\t\t铬钒钢\r"),
            QStringLiteral("select GoodsName || '|' || GoodsSpec1 from t_Jxc_Goods where GoodsID={id}"),
            QStringLiteral("活动扳手|铬钒钢")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ui.Messages.clear();
        modaldriver::WhenShown<TBaseDlgOKCancel>([&c](TBaseDlgOKCancel* d) {
            typedkeys::AtCaret(c.Typed);
            if (d->isVisible())
                d->reject();
        });
        const int id = c.Open();
        ASSERT_GT(id, 0) << ui.LastMessage().toStdString();
        const QString stored = Text(QString(c.Stored).replace(QStringLiteral("{id}"), QString::number(id)));
        EXPECT_EQ(stored, c.Expected) << stored.toStdString();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    }
}

// Every caption of the customer, supplier and goods dialogs and their small
// dialogs shows whole on every page, and so does a date or number shown in a
// read-only field: the supplier's longer kind word ("供应商唯一编号") once
// ran past its label.
TEST_F(GoodsDialogsDb, EveryCaptionAndShownValueOfTheEditDialogsIsWhole)
{
    const int wrench = AddGoods("扳手", 10);
    const auto cutTexts = [](QWidget* ADialog) {
        QStringList cut;
        ADialog->show();
        const auto scan = [&] {
            QApplication::processEvents();
            for (const QLabel* l : ADialog->findChildren<QLabel*>())
                if (l->isVisible() && !l->wordWrap() && l->width() < l->sizeHint().width())
                    cut << l->text();
            for (const QLineEdit* e : ADialog->findChildren<QLineEdit*>())
                if (e->isVisible() && e->isReadOnly()
                    && e->fontMetrics().horizontalAdvance(e->text()) + 8 > e->width())
                    cut << e->text();
        };
        scan();
        for (QTabWidget* tabs : ADialog->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                scan();
            }
        cut.removeDuplicates();
        return cut;
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
    } dialogs[] = {
        {"customer",
            [] {
                auto d = std::make_unique<TJxcDlgFriend>();
                d->Init_ForAdd(fkJxcCustomer, 0, QString());
                return d;
            }},
        {"supplier",
            [] {
                auto d = std::make_unique<TJxcDlgFriend>();
                d->Init_ForAdd(fkJxcSupplier, 0, QString());
                return d;
            }},
        {"goods",
            [wrench] {
                auto d = std::make_unique<TJxcDlgGoods>();
                d->Init_Modify(wrench);
                return d;
            }},
        {"industry",
            [] {
                auto d = std::make_unique<TJxcDlgIndustrySetting>();
                d->Init_();
                return d;
            }},
        {"package info",
            [] {
                auto d = std::make_unique<TJxcDlgInputPackageInfo>();
                d->Init_("个", "箱", 12);
                return d;
            }},
        {"price revision",
            [] {
                auto d = std::make_unique<TJxcDlgRevisePriceSingle>();
                d->Init_(12.5);
                return d;
            }},
        {"package quantity",
            [wrench] {
                auto d = std::make_unique<TJxcDlgInputPackageQty>();
                d->Init_("3", wrench);
                return d;
            }},
        {"group",
            [] {
                auto d = std::make_unique<TDlgGroup>();
                d->Init_ForAdd(gkJxcGoods, 0);
                return d;
            }},
        {"supplier address",
            [] {
                auto d = std::make_unique<TJxcDlgSelectFriendAddress>();
                d->Init_ByFriendID(fkJxcSupplier, 0);
                return d;
            }},
    };
    for (const auto& d : dialogs) {
        std::unique_ptr<QWidget> dialog = d.open();
        EXPECT_EQ(cutTexts(dialog.get()), QStringList()) << d.name;
    }
}

// A customer or goods without a group (0) or whose group was deleted
// since shows under "全部" only. Changing another of its fields keeps it
// there: the group combo, which lists only existing groups, must not put
// it into the first group the user never chose.
TEST_F(GoodsDialogsDb, ModifyingARecordWithoutAListedGroupKeepsItsGroup)
{
    using namespace typedkeys;
    AddGroup(30, "五金", gkJxcGoods);
    AddGroup(20, "批发", gkJxcCustomer);
    const int wrench = AddGoods("扳手", 10);
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, "
                                    "PhoneNumbers) values (7, %1, 0, '老王', '13800001111')")
                         .arg(int(fkJxcCustomer))));
    ASSERT_TRUE(friends.LoadFromDB_All());
    for (const int storedGroup : {0, 42}) {
        SCOPED_TRACE(storedGroup);
        ASSERT_TRUE(
            Exec(QStringLiteral("update t_Jxc_Friend set GroupID=%1 where FriendID=7").arg(storedGroup)));
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GroupID=%1 where GoodsID=%2")
                             .arg(storedGroup)
                             .arg(wrench)));
        modaldriver::WhenShown<TJxcDlgFriend>([](TJxcDlgFriend* d) {
            Retype(d->EditPhoneNumbers, "13900002222");
            Enter(d->EditPhoneNumbers);
        });
        EXPECT_TRUE(TJxcDlgFriend_UI::Show_ForModify(nullptr, 7));
        EXPECT_EQ(Text("select PhoneNumbers from t_Jxc_Friend where FriendID=7"), "13900002222");
        EXPECT_EQ(Scalar("select GroupID from t_Jxc_Friend where FriendID=7"), storedGroup);
        modaldriver::WhenShown<TJxcDlgGoods>([](TJxcDlgGoods* d) {
            Retype(d->EditGoodsSpec1, "8寸");
            Enter(d->EditGoodsSpec1);
        });
        EXPECT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, wrench));
        const QString row = QStringLiteral(" from t_Jxc_Goods where GoodsID=%1").arg(wrench);
        EXPECT_EQ(Text("select GoodsSpec1" + row), "8寸");
        EXPECT_EQ(Scalar("select GroupID" + row), storedGroup);
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
}
