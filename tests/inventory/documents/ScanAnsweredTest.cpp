// A scanner's digits landing where a window stores a typed quantity or an
// amount at Enter. The program's own boxes are used: a question that guards
// a store answers 否 to Enter, so the scan's Enter and a second stray one
// store nothing; 是 clicked stores it. The package dialog's first Enter
// changes nothing, and an amount shown as 0.00 is refused as 0 is.

#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using modaldriver::WhenShown;

namespace scanansweredtest_detail {

const QString Barcode = QStringLiteral("6901234567890");

enum class TScanPlace {
    QuickPurchase, // 商品 › 单品采购入库 › 数量, Enter
    SalesLine, // 添加销售 › 数量 cell, Enter, 保存
    PurchaseLine, // 添加采购 › 数量 cell, Enter, 保存
    StockIn, // 采购单 › 单笔入库 › 本次入库, Enter, 确定
    StockOut, // 销售单 › 单笔出库 › 本次出库, Enter, 确定
    Production, // 生产单 › 生产数量, 确定
    StockCorrect, // 商品 › 库存修正 › 增加库存, 确定
};

enum class TAnswer {
    None, // no question is asked
    Enter, // the question's Enter: 否
    Yes, // 是 clicked
};

struct TCase {
    const char* Name;
    TScanPlace Place;
    const char* Typed;
    TAnswer Answer;
    bool Stored; // the window stored what was typed
};

// 螺丝: 100 in stock, bought 10 at most on one line. 垫片: nothing held,
// on an old purchase and an old sales order of 99999999 each.
const TCase Cases[] = {
    {"QuickPurchaseEan8", TScanPlace::QuickPurchase, "69012346", TAnswer::Enter, false},
    {"QuickPurchaseEan8Yes", TScanPlace::QuickPurchase, "69012346", TAnswer::Yes, true},
    {"QuickPurchaseFarBeyond", TScanPlace::QuickPurchase, "20000", TAnswer::Enter, false},
    {"QuickPurchaseOrdinary", TScanPlace::QuickPurchase, "500", TAnswer::None, true},
    {"SalesLineEan8", TScanPlace::SalesLine, "69012346", TAnswer::Enter, false},
    {"SalesLineOrdinary", TScanPlace::SalesLine, "3", TAnswer::None, true},
    {"PurchaseLineEan8", TScanPlace::PurchaseLine, "69012346", TAnswer::Enter, false},
    {"PurchaseLinePackageText", TScanPlace::PurchaseLine, "69012346包*1", TAnswer::Enter, false},
    {"StockInEan8", TScanPlace::StockIn, "69012346", TAnswer::Enter, false},
    {"StockOutEan8", TScanPlace::StockOut, "69012346", TAnswer::Enter, false},
    {"ProductionEan8", TScanPlace::Production, "69012346", TAnswer::Enter, false},
    {"StockCorrectEan8", TScanPlace::StockCorrect, "69012346", TAnswer::Enter, false},
    {"StockCorrectOrdinary", TScanPlace::StockCorrect, "5", TAnswer::None, true},
};

// Answers the next box as the case says; its text.
void AnswerNextBox(TAnswer AAnswer, QString& AText)
{
    if (AAnswer == TAnswer::None)
        return;
    WhenShown<QMessageBox>([AAnswer, &AText](QMessageBox* ABox) {
        AText = ABox->text();
        if (AAnswer == TAnswer::Yes)
            ABox->button(QMessageBox::Yes)->click();
        else
            typedkeys::AtCaret(QStringLiteral("\r"));
    });
}

} // namespace scanansweredtest_detail

namespace d_scan = scanansweredtest_detail;
using d_scan::TAnswer;
using d_scan::TScanPlace;

class ScanAnsweredDb : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        AddGoods(1, QStringLiteral("螺丝"), 100, 15, d_scan::Barcode);
        AddGoods(2, QStringLiteral("垫片"), 0, 2);
        AddGoods(3, QStringLiteral("书架"), 0);
        customer = AddFriend(fkJxcCustomer, QStringLiteral("张三商行"));
        supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
        AddPurchase(1, supplier, 10, 10);
        AddPurchaseLine(11, 1, 1, 1, 10, 0);
        AddPurchase(2, supplier, 99999999, 99999999);
        AddPurchaseLine(21, 2, 1, 2, 99999999, 0);
        AddSales(1, customer, QStringLiteral("张三商行"), 99999999);
        AddSalesLine(31, 1, 1, 2, QStringLiteral("垫片"), 99999999, 1);
        AddSales(2, customer, QStringLiteral("张三商行"), 20);
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set CollectedMoney=20 where SalesID=2")));
        db.CommitTrans();
        // The program's own boxes: their Enter is what is tested.
        scripted = SetUiServices(nullptr);
    }
    void TearDown() override
    {
        SetUiServices(scripted);
        PurchaseDb::TearDown();
    }

    // What the windows store: orders, lines, money, stock moves, stock.
    QString Stored()
    {
        QStringList s;
        for (const char* t : {"t_Jxc_Purchase", "t_Jxc_Purchase_Detail", "t_Jxc_Sales", "t_Jxc_Sales_Detail",
                 "t_Jxc_Account_Change", "t_Jxc_Stock_Change", "t_Jxc_Production"})
            s << QString::number(Count(QString::fromLatin1(t)));
        s << QString::number(Float(QStringLiteral("select sum(StockQty) from t_Jxc_Goods")), 'f', 5)
          << QString::number(
                 Float(QStringLiteral("select sum(StockInQty) from t_Jxc_Purchase_Detail")), 'f', 5)
          << QString::number(
                 Float(QStringLiteral("select sum(StockOutQty) from t_Jxc_Sales_Detail")), 'f', 5);
        return s.join(QLatin1Char('|'));
    }

    // An order's line of 螺丝 added by its barcode, the quantity typed into
    // its cell and Enter, then 保存.
    template <class TDlg> void InOrderLine(int AFriendID, const QString& ATyped)
    {
        TDlg dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(AFriendID));
        dlg.show();
        gridinput::Scan(dlg.frmDetail, d_scan::Barcode);
        ASSERT_EQ(dlg.frmDetail->Lines().RecordCount(), 1);
        EXPECT_TRUE(gridinput::TypeIntoCell(dlg.frmDetail->Grid1, 0, QStringLiteral("QtyStr"), ATyped));
        dlg.btnSave->click();
    }

    // This time's quantity typed into the first line and Enter, then 确定.
    template <class TDlg> void InStockMove(TDlg& ADlg, int AOrderID, const QString& ATyped)
    {
        ASSERT_TRUE(ADlg.Init_ForAdd(AOrderID));
        ADlg.show();
        EXPECT_TRUE(gridinput::TypeIntoCell(ADlg.frmDetail->frmEditGrid->Grid1, 0,
            QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), ATyped));
        ADlg.btnOK->click();
    }

    void TypeWhereItBelongs(TScanPlace APlace, const QString& ATyped)
    {
        switch (APlace) {
        case TScanPlace::QuickPurchase:
            WhenShown<TJxcDlgPurchaseOne>([&](TJxcDlgPurchaseOne* d) {
                typedkeys::Retype(d->EditQty, ATyped);
                typedkeys::Enter(d->EditQty);
                if (d->isVisible())
                    d->reject();
            });
            TJxcDlgPurchaseOne_UI::Show_ByGoodsID(nullptr, 1);
            return;
        case TScanPlace::SalesLine:
            InOrderLine<TJxcDlgSales>(customer, ATyped);
            return;
        case TScanPlace::PurchaseLine:
            InOrderLine<TJxcDlgPurchase>(supplier, ATyped);
            return;
        case TScanPlace::StockIn: {
            TJxcDlgPurchaseStockIn_Single dlg;
            InStockMove(dlg, 2, ATyped);
            return;
        }
        case TScanPlace::StockOut: {
            TJxcDlgSalesStockOut dlg;
            InStockMove(dlg, 1, ATyped);
            return;
        }
        case TScanPlace::Production:
            WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
                WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
                    p->frmGrid->ReopenDataSet_LocateNew(1);
                    p->btnOK->click();
                });
                d->frmDetail->btnSelectGoods->click();
                WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
                    p->frmGrid->ReopenDataSet_LocateNew(3);
                    p->btnOK->click();
                });
                d->btnSelectProduct->click();
                typedkeys::Retype(d->edtProductionQty, ATyped);
                d->btnOK->click();
                if (d->isVisible())
                    d->reject();
            });
            TJxcDlgProduction_UI::Show_ForAdd(nullptr);
            return;
        case TScanPlace::StockCorrect:
            WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
                typedkeys::Retype(d->EditIncQty, ATyped);
                d->btnOK->click();
                if (d->isVisible())
                    d->reject();
            });
            TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1);
            return;
        }
    }

    int customer = 0;
    int supplier = 0;
    IUiServices* scripted = nullptr;
};

class ScanAnsweredTest : public ScanAnsweredDb, public ::testing::WithParamInterface<d_scan::TCase> { };

TEST_P(ScanAnsweredTest, AScanIsAskedAboutAndEnterStoresNothing)
{
    const d_scan::TCase& c = GetParam();
    const QString before = Stored();
    QString asked;
    d_scan::AnswerNextBox(c.Answer, asked);
    TypeWhereItBelongs(c.Place, QString::fromUtf8(c.Typed));
    if (c.Answer == TAnswer::None) {
        EXPECT_TRUE(asked.isEmpty());
    } else {
        EXPECT_TRUE(asked.contains(QStringLiteral("可能是扫描枪误扫的条码"))) << asked.toStdString();
        // The line names what was typed (a package text as the line shows it).
        EXPECT_TRUE(asked.contains(QStringLiteral("“%1").arg(QString::fromUtf8(c.Typed).left(8))))
            << asked.toStdString();
    }
    EXPECT_EQ(Stored() != before, c.Stored) << before.toStdString() << " -> " << Stored().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ScanAnsweredTest, ::testing::ValuesIn(d_scan::Cases),
    [](const ::testing::TestParamInfo<d_scan::TCase>& AInfo) { return std::string(AInfo.param.Name); });

// 是 to the quick purchase's question buys, pays and stocks what was typed.
TEST_F(ScanAnsweredDb, YesToTheQuickPurchasesQuestionStoresTheQuantity)
{
    QString asked;
    d_scan::AnswerNextBox(TAnswer::Yes, asked);
    TypeWhereItBelongs(TScanPlace::QuickPurchase, QStringLiteral("69012346"));
    EXPECT_EQ(Float(QStringLiteral("select Qty from t_Jxc_Purchase_Detail where DetailID not in (11, 21)")),
        69012346.0);
    EXPECT_EQ(Float(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=1")), 69012446.0);
}

// A question that guards a store answers 否 to Enter; an amount that shows
// as 0.00 is refused as 0 is. Each window opened as the user does, what is
// typed, Enter (or 确定), then Enter at the box.
TEST_F(ScanAnsweredDb, EnterAtTheQuestionOrAShownZeroStoresNoMoney)
{
    struct TMoneyCase {
        const char* Name;
        const char* Typed; // before the Enter
        const char* Told;
    };
    const TMoneyCase incomes[] = {
        {"EnterAtOnce", "", "收入金额为0，确定保存吗？"},
        {"AScanInto事项", "6901234567890", "收入金额为0，确定保存吗？"},
        {"AShownZero", "0.004", "收入金额为0，确定保存吗？"},
    };
    for (const TMoneyCase& c : incomes) {
        QString told;
        d_scan::AnswerNextBox(TAnswer::Enter, told);
        WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* d) {
            QWidget* at = d->cboReason->lineEdit();
            if (QString::fromUtf8(c.Typed).contains(QLatin1Char('.')))
                at = d->EditMoney;
            typedkeys::Type(at, QString::fromUtf8(c.Typed));
            typedkeys::Enter(at);
            if (d->isVisible())
                d->reject();
        });
        TJxcDlgAccountChange_UI::Show_AddIn(nullptr);
        EXPECT_EQ(told, QString::fromUtf8(c.Told)) << c.Name;
        EXPECT_EQ(Count(QStringLiteral("t_Jxc_Account_Change")), 0) << c.Name;
    }

    // 0.004 collected on an order with nothing open, 0.004 paid; 确定 (these
    // windows keep Enter from their default button).
    const auto typeZero = [](QLineEdit* AMoney, TBaseDlgOKCancel* ADialog) {
        typedkeys::Retype(AMoney, QStringLiteral("0.004"));
        ADialog->btnOK->click();
        if (ADialog->isVisible())
            ADialog->reject();
    };
    QString told;
    d_scan::AnswerNextBox(TAnswer::Enter, told);
    WhenShown<TJxcDlgSalesMoney_Single>([&](TJxcDlgSalesMoney_Single* d) { typeZero(d->EditThisMoney, d); });
    TJxcDlgSalesCollect_Single_UI::Show_ForAdd(nullptr, 2);
    EXPECT_EQ(told, QStringLiteral("收款金额不能为0元"));
    d_scan::AnswerNextBox(TAnswer::Enter, told);
    WhenShown<TJxcDlgPurchaseMoney_Single>(
        [&](TJxcDlgPurchaseMoney_Single* d) { typeZero(d->EditThisMoney, d); });
    TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(nullptr, 1);
    EXPECT_EQ(told, QStringLiteral("付款金额不能为0元"));
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Account_Change")), 0);
}

// 添加销售 › a goods without a package content › the 数量 cell's button:
// no whole package of a content the goods never had is offered, and
// 其它数量...'s Enter at once leaves the line of 1 at 15.00 as it was.
TEST_F(ScanAnsweredDb, ThePackageDialogsFirstEnterChangesNothing)
{
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(customer));
    dlg.show();
    TJxcFrameDetailEditor* e = dlg.frmDetail;
    gridinput::Scan(e, d_scan::Barcode);
    QWidget* cell = gridinput::DoubleClickCell(e->Grid1, 0, QStringLiteral("QtyStr"));
    auto* button = cell ? cell->findChild<QAction*>(QStringLiteral("EditButton")) : nullptr;
    ASSERT_NE(button, nullptr);
    button->trigger();
    QStringList offered;
    QAction* other = nullptr;
    for (QAction* a : e->PopupMenu_Qty->actions()) {
        offered << a->text();
        if (a->text() == QStringLiteral("其它数量..."))
            other = a;
    }
    EXPECT_FALSE(offered.join(QLatin1Char(' ')).contains(QLatin1Char('*')))
        << offered.join(' ').toStdString();
    ASSERT_NE(other, nullptr);
    QString content, result;
    WhenShown<TJxcDlgInputPackageQty>([&](TJxcDlgInputPackageQty* p) {
        content = p->EditPackageIncluded->text();
        result = p->EditResult->text();
        typedkeys::Enter(p->EditWholeQty);
        if (p->isVisible())
            p->reject();
    });
    other->trigger();
    e->PopupMenu_Qty->close();
    EXPECT_EQ(content, QString());
    EXPECT_EQ(result, QStringLiteral("1"));
    dlg.btnSave->click();
    EXPECT_EQ(Text(QStringLiteral("select QtyStr from t_Jxc_Sales_Detail where DetailID<>31")),
        QStringLiteral("1"));
    EXPECT_EQ(Float(QStringLiteral("select Money from t_Jxc_Sales_Detail where DetailID<>31")), 15.0);
}
