// Every number field and cell of the inventory windows reads what the user
// typed the way the sales line does: a quantity is a number or a package
// text ("3包*500+20"), a price or an amount a decimal number. What cannot
// be read is said with what was typed, and nothing is stored. One row per
// field or cell: the window as a user reaches it, the text typed key by key,
// the save button, then what the database holds and what the user was told.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/stock_reports/model/JxcStockCorrect.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "support/WindowPlace.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

using modaldriver::WhenShown;

namespace typednumberstest_detail {

// Where the text is typed: a window and one of its fields or cells.
enum class TPlace {
    ProductionMaterialQtyCell, // 生产单 › 物料清单 › 数量, typed and saved at once
    ProductionMaterialQtyCellTab, // 生产单 › 物料清单 › 数量, Tab, then saved
    ProductionMaterialPriceCell, // 生产单 › 物料清单 › 单价, typed and saved at once
    ProductionQty, // 生产单 › 生产数量
    ProductionOtherCost, // 生产单 › 其它成本
    SalesPriceCell, // 销售单 › 价格, Enter, then saved
    SalesPriceCellSaved, // 销售单 › 价格, typed and saved at once
    SalesOtherCost, // 销售单 › 其它成本
    SalesQtyCell, // 销售单 › 数量, Enter, then saved
    PurchasePriceCell, // 采购单 › 价格
    QuotationPriceCell, // 报价单 › 价格
    ReturnPriceCell, // 退货单 › 价格
    PackageWhole, // 销售单 › 数量 › 其它数量... › 件数箱数
    PackageIncluded, // 销售单 › 数量 › 其它数量... › 内含数量
    PackageLoose, // 销售单 › 数量 › 其它数量... › 散装数量
    StockInQtyCell, // 采购单 › 单笔入库 › 本次入库
    StockOutQtyCell, // 销售单 › 单笔出库 › 本次出库, Tab
    Collection, // 销售单 › 单笔收款 › 收款金额
    SalesInvoice, // 销售单 › 单笔开票 › 发票金额
    Payment, // 采购单 › 单笔付款 › 付款金额
    PurchaseInvoice, // 采购单 › 单笔收票 › 发票金额
    StockCorrectInc, // 商品 › 库存修正 › 增加库存
    StockCorrectNew, // 商品 › 库存修正 › 实际库存数量
    OtherIncome, // 收入支出 › 其它收入 › 收入金额
    OtherExpense, // 收入支出 › 其它支出 › 支出金额
    QuickPurchaseQty, // 商品 › 单品采购入库 › 数量
    QuickPurchasePrice, // 商品 › 单品采购入库 › 单价
    GoodsSalesPrice, // 商品信息 › 销售价
    GoodsCostPrice, // 商品信息 › 成本价
    GoodsWeight, // 商品信息 › 重量
    GoodsRevisePrice, // 商品信息 › 销售价的调价 › 调价系数
    GoodsLowerLimit, // 商品信息 › 库存下限
    GoodsPackageIncluded, // 商品信息 › 包装 › 包装数量
};

struct TCase {
    const char* Name; // the test's name
    TPlace Place;
    const char* Typed;
    const char* Stored; // what the database holds afterwards ("" for no row)
    const char* Message; // a line of what the user is told; "" for nothing
};

// The goods 螺丝 comes in packs (包) of 500 and costs 2 a piece; 书架 is
// produced from it. Order XS-1 of 张三商行 and purchase CG-1 of 宏达供应
// each hold 10 螺丝 at 2, nothing paid, collected or received.
const TCase Cases[] = {
    {"MaterialQtyPackageText", TPlace::ProductionMaterialQtyCell, "3包*500+20", "1520", ""},
    {"MaterialQtyLetters", TPlace::ProductionMaterialQtyCell, "12abc", "", "数量“12abc”无法识别。"},
    {"MaterialQtyComma", TPlace::ProductionMaterialQtyCell, "1,5", "", "数量“1,5”无法识别。"},
    {"MaterialQtyDecimal", TPlace::ProductionMaterialQtyCell, "0.25", "0.25", ""},
    {"MaterialQtyPackageTextTab", TPlace::ProductionMaterialQtyCellTab, "3包*500+20", "1520", ""},
    // Refused at Tab, the cell's editor keeps the text, which the save refuses.
    {"MaterialQtyLettersTab", TPlace::ProductionMaterialQtyCellTab, "3包*500+2O", "",
        "数量“3包*500+2O”无法识别。"},
    {"MaterialPriceComma", TPlace::ProductionMaterialPriceCell, "1,5", "", "单价“1,5”不是数字，请重新输入。"},
    {"MaterialPrice", TPlace::ProductionMaterialPriceCell, "1.5", "1.5", ""},
    {"ProductionQtyLetters", TPlace::ProductionQty, "12abc", "", "生产数量“12abc”不是数字，请重新输入。"},
    {"ProductionQty", TPlace::ProductionQty, "12", "12", ""},
    {"ProductionOtherCostComma", TPlace::ProductionOtherCost, "1,5", "",
        "其它成本“1,5”不是数字，请重新输入。"},
    {"ProductionOtherCost", TPlace::ProductionOtherCost, "1.5", "1.5", ""},
    // Refused at Enter, the cell's editor keeps the text, which the save refuses.
    {"SalesPriceComma", TPlace::SalesPriceCell, "1,5", "", "价格“1,5”不是数字，请重新输入。"},
    {"SalesPriceLetters", TPlace::SalesPriceCell, "12abc", "", "价格“12abc”不是数字，请重新输入。"},
    {"SalesPrice", TPlace::SalesPriceCell, "1.5", "1.5", ""},
    // Refused by the save itself: no order is stored.
    {"SalesPriceCommaSaved", TPlace::SalesPriceCellSaved, "1,5", "", "价格“1,5”不是数字，请重新输入。"},
    {"SalesPriceSaved", TPlace::SalesPriceCellSaved, "1.25", "1.25", ""},
    {"SalesOtherCostComma", TPlace::SalesOtherCost, "1,5", "", "其它成本“1,5”不是数字，请重新输入。"},
    {"PurchasePriceLetters", TPlace::PurchasePriceCell, "12abc", "", "价格“12abc”不是数字，请重新输入。"},
    {"PurchasePrice", TPlace::PurchasePriceCell, "0.125", "0.125", ""},
    {"QuotationPriceComma", TPlace::QuotationPriceCell, "1,5", "", "价格“1,5”不是数字，请重新输入。"},
    {"QuotationPrice", TPlace::QuotationPriceCell, "1.5", "1.5", ""},
    {"ReturnPriceLetters", TPlace::ReturnPriceCell, "12abc", "", "价格“12abc”不是数字，请重新输入。"},
    // The package dialog's refusal keeps the line's quantity, which the save stores.
    {"PackageWholeLetters", TPlace::PackageWhole, "3个", "1", "件数箱数“3个”不是数字，请重新输入。"},
    {"PackageWhole", TPlace::PackageWhole, "3", "3包 * 500 = 1500", ""},
    {"PackageIncludedDecimal", TPlace::PackageIncluded, "2.5", "1", "内含数量“2.5”不是整数，请重新输入。"},
    {"PackageLooseComma", TPlace::PackageLoose, "1,5", "1", "散装数量“1,5”不是数字，请重新输入。"},
    {"PackageLoose", TPlace::PackageLoose, "20", "1包 * 500 + 20 = 520", ""},
    // Refused at Enter, the cell's editor keeps the text, which the save refuses:
    // nothing is stocked in or out.
    {"StockInQtyLetters", TPlace::StockInQtyCell, "12abc", "0", "本次入库“12abc”无法识别。"},
    {"StockInQtyPackageText", TPlace::StockInQtyCell, "1包*5+2", "7", ""},
    {"StockOutQtyComma", TPlace::StockOutQtyCell, "1,5", "0", "本次出库“1,5”无法识别。"},
    {"StockOutQty", TPlace::StockOutQtyCell, "4", "4", ""},
    {"CollectionLetters", TPlace::Collection, "12abc", "0", "收款金额“12abc”不是数字，请重新输入。"},
    {"Collection", TPlace::Collection, "12.5", "12.5", ""},
    // An amount for the ledger is taken to the cent as on paper: the lists
    // show, add and compare the cents.
    {"CollectionToTheCent", TPlace::Collection, "2.675", "2.68", ""},
    {"SalesInvoiceToTheCent", TPlace::SalesInvoice, "2.675", "2.68", ""},
    {"PaymentToTheCent", TPlace::Payment, "2.675", "2.68", ""},
    {"PurchaseInvoiceToTheCent", TPlace::PurchaseInvoice, "-0.125", "-0.13", ""},
    {"OtherIncomeToTheCent", TPlace::OtherIncome, "2.675", "2.68", ""},
    {"OtherExpenseToTheCent", TPlace::OtherExpense, "1.005", "1.01", ""},
    {"SalesInvoiceLetters", TPlace::SalesInvoice, "12abc", "0", "发票金额“12abc”不是数字，请重新输入。"},
    {"PaymentLetters", TPlace::Payment, "12abc", "0", "付款金额“12abc”不是数字，请重新输入。"},
    {"PaymentComma", TPlace::Payment, "1,5", "0", "付款金额“1,5”不是数字，请重新输入。"},
    {"Payment", TPlace::Payment, "15", "15", ""},
    {"PurchaseInvoiceLetters", TPlace::PurchaseInvoice, "12abc", "0",
        "发票金额“12abc”不是数字，请重新输入。"},
    {"StockCorrectIncLetters", TPlace::StockCorrectInc, "12abc", "100", "增加库存“12abc”无法识别。"},
    {"StockCorrectInc", TPlace::StockCorrectInc, "-3", "97", ""},
    {"StockCorrectIncPackageText", TPlace::StockCorrectInc, "1包*500", "600", ""},
    {"StockCorrectNewComma", TPlace::StockCorrectNew, "1,5", "100", "实际库存数量“1,5”无法识别。"},
    {"OtherIncomeLetters", TPlace::OtherIncome, "12abc", "", "收入金额“12abc”不是数字，请重新输入。"},
    {"OtherIncome", TPlace::OtherIncome, "8.8", "8.8", ""},
    {"OtherExpenseComma", TPlace::OtherExpense, "1,5", "", "支出金额“1,5”不是数字，请重新输入。"},
    {"OtherExpense", TPlace::OtherExpense, "15", "15", ""},
    {"QuickPurchaseQtyPackageText", TPlace::QuickPurchaseQty, "2包*500+1", "1001|2包 * 500 + 1 = 1001", ""},
    {"QuickPurchaseQtyLetters", TPlace::QuickPurchaseQty, "12abc", "", "数量“12abc”无法识别。"},
    {"QuickPurchasePriceComma", TPlace::QuickPurchasePrice, "1,5", "", "单价“1,5”不是数字，请重新输入。"},
    {"GoodsSalesPriceComma", TPlace::GoodsSalesPrice, "1,5", "3", "销售价“1,5”不是数字，请重新输入。"},
    {"GoodsSalesPrice", TPlace::GoodsSalesPrice, "4.25", "4.25", ""},
    {"GoodsCostPriceLetters", TPlace::GoodsCostPrice, "2元", "2", "成本价“2元”不是数字，请重新输入。"},
    {"GoodsWeightComma", TPlace::GoodsWeight, "0,5", "0", "重量“0,5”不是数字，请重新输入。"},
    {"GoodsWeight", TPlace::GoodsWeight, "0.5", "0.5", ""},
    {"GoodsRevisePriceComma", TPlace::GoodsRevisePrice, "1,05", "3", "调价系数“1,05”不是数字，请重新输入。"},
    {"GoodsRevisePrice", TPlace::GoodsRevisePrice, "1.5", "4.5", ""},
    {"GoodsLowerLimitLetters", TPlace::GoodsLowerLimit, "12abc", "0",
        "库存下限“12abc”不是数字，请重新输入。"},
    {"GoodsLowerLimitDecimal", TPlace::GoodsLowerLimit, "1.5", "0", "库存下限“1.5”不是整数，请重新输入。"},
    {"GoodsPackageIncludedLetters", TPlace::GoodsPackageIncluded, "12abc", "500",
        "包装数量“12abc”不是数字，请重新输入。"},
    {"GoodsPackageIncluded", TPlace::GoodsPackageIncluded, "24", "24", ""},
    // What is shown and printed is what is stored: no more decimals than the
    // column keeps, no exponent, each field within its column's bounds. A
    // quantity line is stored as "text|quantity".
    {"SalesQtySixDecimals", TPlace::SalesQtyCell, "1.000006", "",
        "数量“1.000006”最多只能有5位小数，请重新输入。"},
    {"SalesQtyBelowTheLastPlace", TPlace::SalesQtyCell, "0.000001", "",
        "数量“0.000001”最多只能有5位小数，请重新输入。"},
    {"SalesQtyExponent", TPlace::SalesQtyCell, "1e5", "",
        "数量“1e5”不能写成指数形式，请直接输入数字，如 100000。"},
    {"SalesQtyPackageLooseSixDecimals", TPlace::SalesQtyCell, "1包*500+0.000001", "",
        "数量“1包*500+0.000001”最多只能有5位小数，请重新输入。"},
    {"SalesQtyFiveDecimals", TPlace::SalesQtyCell, "1.00001", "1.00001|1.00001", ""},
    {"SalesQtyTrailingZeros", TPlace::SalesQtyCell, "2.5000000", "2.5000000|2.5", ""},
    {"SalesPriceSixDecimals", TPlace::SalesPriceCell, "2.000005", "",
        "价格“2.000005”最多只能有5位小数，请重新输入。"},
    {"SalesPriceExponent", TPlace::SalesPriceCell, "1e3", "",
        "价格“1e3”不能写成指数形式，请直接输入数字，如 100000。"},
    {"StockOutQtySixDecimals", TPlace::StockOutQtyCell, "0.000001", "0",
        "本次出库“0.000001”最多只能有5位小数，请重新输入。"},
    {"QuickPurchaseQtyExponent", TPlace::QuickPurchaseQty, "1E2", "",
        "数量“1E2”不能写成指数形式，请直接输入数字，如 100000。"},
    {"GoodsSalesPriceElevenDigits", TPlace::GoodsSalesPrice, "12345678901", "3",
        "销售价“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"GoodsSalesPriceThirteenDigits", TPlace::GoodsSalesPrice, "-1234567890123", "3",
        "销售价“-1234567890123”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"GoodsSalesPriceLargest", TPlace::GoodsSalesPrice, "9999999999.99999", "9999999999.99999", ""},
    // One bound for a price wherever it is typed: the sales price's.
    {"GoodsCostPriceElevenDigits", TPlace::GoodsCostPrice, "12345678901", "2",
        "成本价“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"GoodsCostPriceFourteenDigits", TPlace::GoodsCostPrice, "12345678901234", "2",
        "成本价“12345678901234”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"SalesPriceThirteenDigits", TPlace::SalesPriceCell, "9999999999999", "",
        "价格“9999999999999”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"SalesPriceLargest", TPlace::SalesPriceCellSaved, "9999999999.99999", "9999999999.99999", ""},
    {"PurchasePriceElevenDigits", TPlace::PurchasePriceCell, "12345678901", "",
        "价格“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"QuotationPriceElevenDigits", TPlace::QuotationPriceCell, "12345678901", "",
        "价格“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"ReturnPriceElevenDigits", TPlace::ReturnPriceCell, "12345678901", "",
        "价格“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"QuickPurchasePriceElevenDigits", TPlace::QuickPurchasePrice, "12345678901", "",
        "单价“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    {"MaterialPriceElevenDigits", TPlace::ProductionMaterialPriceCell, "12345678901", "",
        "单价“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
    // An amount the column cannot keep is refused with its bound, never shown.
    {"SalesQtyAmountBeyondItsColumn", TPlace::SalesQtyCell, "5000000000000", "",
        "金额（价格2.00 × 数量5000000000000）超出范围，最大只能是9999999999999.99999，请修改价格或数量。"},
    {"ProductionOtherCostThreeDecimals", TPlace::ProductionOtherCost, "1.005", "",
        "其它成本“1.005”最多只能有2位小数，请重新输入。"},
};

// A stored decimal as the columns keep it, without trailing zeros.
QString Number(double AValue)
{
    return TJxcDecimal::TextQty(AValue);
}

} // namespace typednumberstest_detail

namespace d_tnum = typednumberstest_detail;
using d_tnum::TPlace;

class TypedNumbersTest : public PurchaseDb, public ::testing::WithParamInterface<d_tnum::TCase> {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        AddGoods(1, QStringLiteral("螺丝"), 100, 3, {}, 500, 0, 2);
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set PackageUnit='包' where GoodsID=1")));
        AddGoods(2, QStringLiteral("书架"), 0);
        ASSERT_TRUE(goods.LoadFromDB_All());
        customer = AddFriend(fkJxcCustomer, QStringLiteral("张三商行"));
        supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
        AddSales(1, customer, QStringLiteral("张三商行"), 20);
        AddSalesLine(11, 1, 1, 1, QStringLiteral("螺丝"), 10, 2);
        AddPurchase(1, supplier, 20, 10);
        AddPurchaseLine(21, 1, 1, 1, 10, 0);
        db.CommitTrans();
    }

    // The text typed over what the field shows, as the keyboard gives it.
    static void Retype(QWidget* AField, const QString& AText) { typedkeys::Retype(AField, AText); }

    // After a save button: what the user was told, the dialog closed when it
    // is still open (nothing more to store).
    void Finish(QDialog* ADialog)
    {
        QApplication::processEvents(); // a cell's refusal is told once its editor has closed
        told = ui.Messages.isEmpty() ? QString() : ui.Messages.last().Text;
        if (ADialog->isVisible())
            ADialog->reject(); // nothing more to store: leave it
    }

    // The material 螺丝 picked with "+ 选择", the product 书架 with
    // "选择产品", then AType on the dialog, then "确定".
    void InProduction(const std::function<void(TJxcDlgProduction*)>& AType)
    {
        WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
            WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
                p->frmGrid->ReopenDataSet_LocateNew(1);
                p->btnOK->click();
            });
            d->frmDetail->btnSelectGoods->click();
            WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
                p->frmGrid->ReopenDataSet_LocateNew(2);
                p->btnOK->click();
            });
            d->btnSelectProduct->click();
            AType(d);
            d->btnOK->click();
            Finish(d);
        });
        TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    }
    QString ProductionColumn(const char* AColumn, const char* ATable = "t_Jxc_Production_Detail")
    {
        if (Count(QString::fromLatin1(ATable)) == 0)
            return QString();
        return d_tnum::Number(
            Float(QStringLiteral("select %1 from %2").arg(QLatin1String(AColumn), QLatin1String(ATable))));
    }

    // The cell opened with a double-click and typed over, left open.
    static void TypeIntoOpenCell(TDBGridEh* AGrid, const QString& AField, const QString& ATyped)
    {
        QWidget* editor = gridinput::DoubleClickCell(AGrid, 0, AField);
        ASSERT_NE(editor, nullptr);
        gridinput::PressKey(editor, Qt::Key_A, Qt::ControlModifier);
        gridinput::TypeText(editor, ATyped);
    }

    // A sales or purchase order with one line of 螺丝, ACell typed into its
    // cell (and Enter when AEnter), then "保存".
    template <class TDlg>
    QString InOrder(TDlg& ADlg, int AFriendID, const QString& ACell, const QString& ATyped,
        const char* ATable, bool AEnter = true)
    {
        EXPECT_TRUE(ADlg.Init_ForAdd(AFriendID));
        ADlg.show();
        EXPECT_TRUE(ADlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        if (AEnter)
            EXPECT_TRUE(gridinput::TypeIntoCell(ADlg.frmDetail->Grid1, 0, ACell, ATyped));
        else
            TypeIntoOpenCell(ADlg.frmDetail->Grid1, ACell, ATyped);
        ADlg.btnSave->click();
        Finish(&ADlg);
        const QString table = QString::fromLatin1(ATable);
        const QString where = QStringLiteral("where DetailID not in (11, 21)");
        if (Scalar(QStringLiteral("select count(*) from %1 %2").arg(table, where)) == 0)
            return QString();
        return d_tnum::Number(Float(QStringLiteral("select Price from %1 %2").arg(table, where)));
    }

    // The stored amount of one sales or purchase order's track.
    QString OrderMoney(const char* ATable, const char* AColumn)
    {
        return d_tnum::Number(
            Float(QStringLiteral("select %1 from %2").arg(QLatin1String(AColumn), QLatin1String(ATable))));
    }

    // The text typed into one field of a money dialog, then "确定".
    template <class TDlg> void TypeAndSave(TDlg& ADlg, QLineEdit* AField, const QString& ATyped)
    {
        ADlg.show();
        Retype(AField, ATyped);
        ADlg.btnOK->click();
        Finish(&ADlg);
    }

    // The goods dialog of 螺丝 from the goods list's "修改", AType, "确定".
    void InGoods(const std::function<void(TJxcDlgGoods*)>& AType)
    {
        WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
            AType(d);
            d->btnOK->click();
            Finish(d);
        });
        TJxcDlgGoods_UI::Show_ForModify(nullptr, 1);
    }
    QString GoodsColumn(const char* AColumn)
    {
        return d_tnum::Number(
            Float(QStringLiteral("select %1 from t_Jxc_Goods where GoodsID=1").arg(QLatin1String(AColumn))));
    }

    // A sales order with one line of 螺丝; its quantity cell's button, then
    // "其它数量...", the text typed into one field of the package dialog,
    // "确定", then "保存". The stored line's quantity text.
    QString InPackageDialog(TPlace APlace, const QString& ATyped)
    {
        TJxcDlgSales dlg;
        EXPECT_TRUE(dlg.Init_ForAdd(customer));
        dlg.show();
        TJxcFrameDetailEditor* e = dlg.frmDetail;
        EXPECT_TRUE(e->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        QWidget* cell = gridinput::DoubleClickCell(e->Grid1, 0, QStringLiteral("QtyStr"));
        auto* button = cell ? cell->findChild<QAction*>(QStringLiteral("EditButton")) : nullptr;
        EXPECT_NE(button, nullptr);
        if (!button)
            return QString();
        button->trigger();
        QAction* other = nullptr;
        for (QAction* a : e->PopupMenu_Qty->actions())
            if (a->text() == QStringLiteral("其它数量..."))
                other = a;
        EXPECT_NE(other, nullptr);
        if (!other)
            return QString();
        WhenShown<TJxcDlgInputPackageQty>([&](TJxcDlgInputPackageQty* p) {
            Retype(APlace == TPlace::PackageWhole       ? p->EditWholeQty
                    : APlace == TPlace::PackageIncluded ? p->EditPackageIncluded
                                                        : p->EditFragmentQty,
                ATyped);
            p->btnOK->click();
            Finish(p);
            innerTold = told;
        });
        other->trigger();
        e->PopupMenu_Qty->close();
        ui.Messages.clear();
        dlg.btnSave->click();
        Finish(&dlg);
        told = innerTold;
        return Text(QStringLiteral("select QtyStr from t_Jxc_Sales_Detail where DetailID<>11"));
    }

    // What is stored once the row's text was typed where it belongs.
    QString TypeWhereItBelongs(const d_tnum::TCase& ACase)
    {
        const QString typed = QString::fromUtf8(ACase.Typed);
        switch (ACase.Place) {
        case TPlace::ProductionMaterialQtyCell:
            InProduction([&](TJxcDlgProduction* d) {
                TypeIntoOpenCell(d->frmDetail->Grid1, QStringLiteral("RequiredQty"), typed);
            });
            return ProductionColumn("RequiredQty");
        case TPlace::ProductionMaterialQtyCellTab:
            InProduction([&](TJxcDlgProduction* d) {
                EXPECT_TRUE(gridinput::TypeIntoCell(
                    d->frmDetail->Grid1, 0, QStringLiteral("RequiredQty"), typed, Qt::Key_Tab));
            });
            return ProductionColumn("RequiredQty");
        case TPlace::ProductionMaterialPriceCell:
            InProduction([&](TJxcDlgProduction* d) {
                TypeIntoOpenCell(d->frmDetail->Grid1, QStringLiteral("CostPrice"), typed);
            });
            return ProductionColumn("CostPrice");
        case TPlace::ProductionQty:
            InProduction([&](TJxcDlgProduction* d) { Retype(d->edtProductionQty, typed); });
            return ProductionColumn("ProductionQty", "t_Jxc_Production");
        case TPlace::ProductionOtherCost:
            InProduction([&](TJxcDlgProduction* d) { Retype(d->edtOtherCost, typed); });
            return ProductionColumn("OtherCost", "t_Jxc_Production");
        case TPlace::SalesPriceCell:
        case TPlace::SalesPriceCellSaved: {
            TJxcDlgSales dlg;
            return InOrder(dlg, customer, QStringLiteral("Price"), typed, "t_Jxc_Sales_Detail",
                ACase.Place == TPlace::SalesPriceCell);
        }
        case TPlace::SalesOtherCost: {
            TJxcDlgSales dlg;
            EXPECT_TRUE(dlg.Init_ForAdd(customer));
            dlg.show();
            EXPECT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
            Retype(dlg.EditOtherCostMoney, typed);
            dlg.btnSave->click();
            Finish(&dlg);
            return Count(QStringLiteral("t_Jxc_Sales")) == 1
                ? QString()
                : d_tnum::Number(
                    Float(QStringLiteral("select OtherCostMoney from t_Jxc_Sales where SalesID<>1")));
        }
        case TPlace::SalesQtyCell: {
            TJxcDlgSales dlg;
            EXPECT_TRUE(dlg.Init_ForAdd(customer));
            dlg.show();
            EXPECT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
            gridinput::TypeIntoCell(dlg.frmDetail->Grid1, 0, QStringLiteral("QtyStr"), typed);
            dlg.btnSave->click();
            Finish(&dlg);
            const QString where = QStringLiteral(" from t_Jxc_Sales_Detail where DetailID<>11");
            if (Scalar(QStringLiteral("select count(*)") + where) == 0)
                return QString();
            return Text(QStringLiteral("select QtyStr") + where) + QLatin1Char('|')
                + d_tnum::Number(Float(QStringLiteral("select Qty") + where));
        }
        case TPlace::PurchasePriceCell: {
            TJxcDlgPurchase dlg;
            return InOrder(dlg, supplier, QStringLiteral("Price"), typed, "t_Jxc_Purchase_Detail");
        }
        case TPlace::QuotationPriceCell: {
            TJxcDlgQuotation dlg;
            return InOrder(dlg, customer, QStringLiteral("Price"), typed, "t_Jxc_Quotation_Detail");
        }
        case TPlace::ReturnPriceCell: {
            TJxcDlgReturn dlg;
            return InOrder(dlg, customer, QStringLiteral("Price"), typed, "t_Jxc_Return_Detail");
        }
        case TPlace::PackageWhole:
        case TPlace::PackageIncluded:
        case TPlace::PackageLoose:
            return InPackageDialog(ACase.Place, typed);
        case TPlace::StockInQtyCell: {
            TJxcDlgPurchaseStockIn_Single dlg;
            EXPECT_TRUE(dlg.Init_ForAdd(1));
            dlg.show();
            EXPECT_TRUE(gridinput::TypeIntoCell(dlg.frmDetail->frmEditGrid->Grid1, 0,
                QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), typed));
            dlg.btnOK->click();
            Finish(&dlg);
            return OrderMoney("t_Jxc_Purchase_Detail", "StockInQty");
        }
        case TPlace::StockOutQtyCell: {
            TJxcDlgSalesStockOut dlg;
            EXPECT_TRUE(dlg.Init_ForAdd(1));
            dlg.show();
            EXPECT_TRUE(gridinput::TypeIntoCell(dlg.frmDetail->frmEditGrid->Grid1, 0,
                QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), typed, Qt::Key_Tab));
            dlg.btnOK->click();
            Finish(&dlg);
            return OrderMoney("t_Jxc_Sales_Detail", "StockOutQty");
        }
        case TPlace::Collection:
        case TPlace::SalesInvoice: {
            const bool collect = ACase.Place == TPlace::Collection;
            TJxcDlgSalesMoney_Single dlg(
                nullptr, collect ? TJxcSalesMoneyTrack::Collection : TJxcSalesMoneyTrack::Invoice);
            EXPECT_TRUE(dlg.Init_ForAdd(1));
            TypeAndSave(dlg, dlg.EditThisMoney, typed);
            return OrderMoney("t_Jxc_Sales", collect ? "CollectedMoney" : "InvoicedMoney");
        }
        case TPlace::Payment:
        case TPlace::PurchaseInvoice: {
            const bool pay = ACase.Place == TPlace::Payment;
            TJxcDlgPurchaseMoney_Single dlg(
                pay ? TJxcDlgPurchaseMoney_Single::kPayment : TJxcDlgPurchaseMoney_Single::kInvoice);
            EXPECT_TRUE(dlg.Init_ForAdd(1));
            TypeAndSave(dlg, dlg.EditThisMoney, typed);
            return OrderMoney("t_Jxc_Purchase", pay ? "PaidMoney" : "InvoicedMoney");
        }
        case TPlace::StockCorrectInc:
        case TPlace::StockCorrectNew:
            WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
                Retype(ACase.Place == TPlace::StockCorrectInc ? d->EditIncQty : d->EditNewQty, typed);
                d->btnOK->click();
                Finish(d);
            });
            TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1);
            return GoodsColumn("StockQty");
        case TPlace::OtherIncome:
        case TPlace::OtherExpense: {
            const bool in = ACase.Place == TPlace::OtherIncome;
            WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* d) {
                d->cboReason->setEditText(QStringLiteral("房租"));
                Retype(d->EditMoney, typed);
                d->btnOK->click();
                Finish(d);
            });
            if (in)
                TJxcDlgAccountChange_UI::Show_AddIn(nullptr);
            else
                TJxcDlgAccountChange_UI::Show_AddOut(nullptr);
            return Count(QStringLiteral("t_Jxc_Account_Change")) == 0
                ? QString()
                : d_tnum::Number(
                    Float(QStringLiteral("select %1 from t_Jxc_Account_Change")
                              .arg(in ? QStringLiteral("InMoney") : QStringLiteral("OutMoney"))));
        }
        case TPlace::QuickPurchaseQty:
        case TPlace::QuickPurchasePrice:
            WhenShown<TJxcDlgPurchaseOne>([&](TJxcDlgPurchaseOne* d) {
                if (ACase.Place == TPlace::QuickPurchaseQty) {
                    Retype(d->EditQty, typed);
                } else {
                    Retype(d->EditQty, QStringLiteral("2"));
                    Retype(d->EditPrice, typed);
                }
                d->btnOK->click();
                Finish(d);
            });
            TJxcDlgPurchaseOne_UI::Show_ByGoodsID(nullptr, 1);
            if (Scalar(QStringLiteral("select count(*) from t_Jxc_Purchase_Detail where DetailID<>21")) == 0)
                return QString();
            return d_tnum::Number(
                       Float(QStringLiteral("select Qty from t_Jxc_Purchase_Detail where DetailID<>21")))
                + QLatin1Char('|')
                + Text(QStringLiteral("select QtyStr from t_Jxc_Purchase_Detail where DetailID<>21"));
        case TPlace::GoodsSalesPrice:
            InGoods([&](TJxcDlgGoods* d) { Retype(d->EditSalesPrice, typed); });
            return GoodsColumn("SalesPrice");
        case TPlace::GoodsCostPrice:
            InGoods([&](TJxcDlgGoods* d) { Retype(d->EditCostPrice, typed); });
            return GoodsColumn("CostPrice");
        case TPlace::GoodsWeight:
            InGoods([&](TJxcDlgGoods* d) { Retype(d->EditWeight, typed); });
            return GoodsColumn("Weight");
        case TPlace::GoodsRevisePrice:
            InGoods([&](TJxcDlgGoods* d) {
                WhenShown<TJxcDlgRevisePriceSingle>([&](TJxcDlgRevisePriceSingle* r) {
                    Retype(r->EditRate, typed);
                    r->btnOK->click();
                    Finish(r);
                    innerTold = told;
                });
                d->btnReviseSalesPrice->click();
            });
            if (!innerTold.isEmpty())
                told = innerTold;
            return GoodsColumn("SalesPrice");
        case TPlace::GoodsLowerLimit:
            InGoods([&](TJxcDlgGoods* d) { Retype(d->EditLowerLimit, typed); });
            return GoodsColumn("LowerLimit");
        case TPlace::GoodsPackageIncluded:
            InGoods([&](TJxcDlgGoods* d) {
                WhenShown<TJxcDlgInputPackageInfo>([&](TJxcDlgInputPackageInfo* p) {
                    Retype(p->EditPackageIncluded, typed);
                    p->btnOK->click();
                    Finish(p);
                    innerTold = told;
                });
                d->btnPackageInfo->click();
            });
            told = innerTold;
            return GoodsColumn("PackageIncluded");
        }
        return QString();
    }

    int customer = 0;
    int supplier = 0;
    QString told;
    QString innerTold; // what a dialog opened from another one told
};

TEST_P(TypedNumbersTest, ReadsAsTypedOrSaysWhatItCouldNotRead)
{
    const d_tnum::TCase& c = GetParam();
    const QString stored = TypeWhereItBelongs(c);
    EXPECT_EQ(stored.toStdString(), c.Stored) << ui.LastMessage().toStdString();
    if (*c.Message)
        EXPECT_TRUE(QString(told).remove(u'\r').split(u'\n').contains(QString::fromUtf8(c.Message)))
            << told.toStdString();
    else
        EXPECT_EQ(told.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryField, TypedNumbersTest, ::testing::ValuesIn(d_tnum::Cases),
    [](const ::testing::TestParamInfo<d_tnum::TCase>& AInfo) { return std::string(AInfo.param.Name); });

// A cell that refused its typing stays the current one: what the user types
// after the message mends it, and the next column keeps what it holds.
using TypedAfterARefusalTest = TypedNumbersTest;
TEST_F(TypedAfterARefusalTest, TheNextTypingMendsTheRefusedCellNotTheNextColumn)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
        ui.Messages.clear();
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(customer));
        dlg.show();
        ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        TDBGridEh* grid = dlg.frmDetail->Grid1;
        gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("1.000006"), key);
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("最多只能有5位小数")));
        gridinput::TypeText(grid, QStringLiteral("3"));
        const QModelIndex at = grid->currentIndex();
        QWidget* editor = at.isValid() ? grid->indexWidget(at) : nullptr;
        ASSERT_NE(editor, nullptr);
        gridinput::PressKey(editor, Qt::Key_Return);
        dlg.btnSave->click();
        Finish(&dlg);
        EXPECT_EQ(Text(QStringLiteral("select first 1 QtyStr || '|' || GoodsUnit from t_Jxc_Sales_Detail "
                                      "order by DetailID desc")),
            QStringLiteral("3|") + Text(QStringLiteral("select GoodsUnit from t_Jxc_Goods where GoodsID=1")));
    }
}

// A price with more whole digits than the column keeps, typed into its cell
// of an order's line and left with Enter or Tab: the refusal is shown over
// the cell's editor (which has the edit button), still open with the typed
// text, while the line shows the price it had. Two Backspaces mend the text
// and Enter stores it. Every order kind shares the grid. (A quantity is
// text the line reads and refuses itself, holding it in the cell.)
TEST_F(TypedAfterARefusalTest, ARefusedPriceStaysInItsOpenEditorForMending)
{
    const QString typed = QStringLiteral("99999999999");
    const auto inOrder = [&](auto& ADlg, int AFriendID, const char* ATable, int AKey) {
        SCOPED_TRACE(std::string(ATable) + (AKey == Qt::Key_Tab ? " Tab" : " Enter"));
        ASSERT_TRUE(ADlg.Init_ForAdd(AFriendID));
        ADlg.show();
        ASSERT_TRUE(ADlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        TDBGridEh* grid = ADlg.frmDetail->Grid1;
        const QString field = QStringLiteral("Price");
        const QStringList shown = gridtexts::Column(grid, field);
        const QModelIndex cell = grid->model()->index(0, gridinput::SectionOf(grid, field));
        auto* editor = qobject_cast<QLineEdit*>(gridinput::DoubleClickCell(grid, 0, field));
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->actions().isEmpty()); // the edit button
        // What the cell's editor held as the box came up, if it was open.
        ui.Messages.clear();
        QString underTheBox = QStringLiteral("(closed)");
        ui.OnShown = [&](const QString&) {
            auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            underTheBox = open ? open->text() : QStringLiteral("(closed)");
        };
        gridinput::PressKey(editor, Qt::Key_A, Qt::ControlModifier);
        gridinput::TypeText(editor, typed);
        gridinput::PressKey(editor, AKey);
        QApplication::processEvents();
        ui.OnShown = nullptr;
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("价格“99999999999”超出范围")))
            << ui.Messages.last().Text.toStdString();
        EXPECT_EQ(underTheBox.toStdString(), typed.toStdString());
        EXPECT_EQ(gridtexts::Column(grid, field).join(u'|').toStdString(), shown.join(u'|').toStdString());
        ASSERT_EQ(grid->indexWidget(cell), editor);
        EXPECT_EQ(grid->currentIndex(), cell);
        EXPECT_EQ(editor->text().toStdString(), typed.toStdString());
        gridinput::PressKey(editor, Qt::Key_Backspace);
        gridinput::PressKey(editor, Qt::Key_Backspace);
        gridinput::PressKey(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(ui.Messages.size(), 1) << ui.LastMessage().toStdString();
        EXPECT_EQ(grid->indexWidget(cell), nullptr);
        ADlg.btnSave->click();
        Finish(&ADlg);
        EXPECT_EQ(d_tnum::Number(Float(QStringLiteral("select first 1 Price from %1 order by DetailID desc")
                                           .arg(QString::fromLatin1(ATable)))),
            QStringLiteral("999999999"));
    };
    for (const int key : {Qt::Key_Return, Qt::Key_Tab}) {
        TJxcDlgSales sales;
        inOrder(sales, customer, "t_Jxc_Sales_Detail", key);
    }
    {
        TJxcDlgPurchase purchase;
        inOrder(purchase, supplier, "t_Jxc_Purchase_Detail", Qt::Key_Return);
    }
    {
        TJxcDlgQuotation quotation;
        inOrder(quotation, customer, "t_Jxc_Quotation_Detail", Qt::Key_Return);
    }
    {
        TJxcDlgReturn orderReturn;
        inOrder(orderReturn, customer, "t_Jxc_Return_Detail", Qt::Key_Return);
    }
}

// The same with the program's own message box on a desktop with a window
// manager, which gives the box the keyboard and the dialog back its own
// later: the box comes up over the open editor, and once it is closed with
// Enter the keys mend the price in that editor.
TEST_F(TypedAfterARefusalTest, ThePriceEditorStaysOpenBehindTheProgramsBoxUnderAWindowManager)
{
    // Headless, the box's window takes the activation and nothing gives it
    // back, as a window system does.
    if (!windowplace::UnderWindowManager())
        GTEST_SKIP() << "a window manager is needed";
    constexpr int kBoundMs = 60000; // only ends a broken test
    IUiServices* scripted = SetUiServices(nullptr); // the program's own boxes
    struct TRestore {
        IUiServices* Ui;
        ~TRestore() { SetUiServices(Ui); }
    } restore {scripted};
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(customer));
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, kBoundMs));
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
    TDBGridEh* grid = dlg.frmDetail->Grid1;
    const QString field = QStringLiteral("Price");
    const QStringList shown = gridtexts::Column(grid, field);
    const QModelIndex cell = grid->model()->index(0, gridinput::SectionOf(grid, field));
    auto* editor = qobject_cast<QLineEdit*>(gridinput::DoubleClickCell(grid, 0, field));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return QApplication::focusWidget() == editor; }, kBoundMs));
    // The keys go where the keyboard's go: to the widget with the focus.
    const auto press = [](int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        if (QWidget* at = QApplication::focusWidget())
            typedkeys::Key(at, AKey, QString(), AModifiers);
    };
    press(Qt::Key_A, Qt::ControlModifier);
    QString told;
    QString underTheBox = QStringLiteral("(closed)");
    modaldriver::WhenShown<QMessageBox>([&](QMessageBox* ABox) {
        told = ABox->text();
        auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        underTheBox = open ? open->text() : QStringLiteral("(closed)");
        // The user reads it once the box has the keyboard.
        EXPECT_TRUE(QTest::qWaitFor(
            [ABox] { return QGuiApplication::focusWindow() == ABox->windowHandle(); }, kBoundMs));
        typedkeys::AtCaret(QStringLiteral("\r"));
    });
    typedkeys::AtCaret(QStringLiteral("99999999999\r"));
    ASSERT_TRUE(
        QTest::qWaitFor([&dlg] { return QGuiApplication::focusWindow() == dlg.windowHandle(); }, kBoundMs));
    EXPECT_TRUE(told.contains(QStringLiteral("价格“99999999999”超出范围"))) << told.toStdString();
    EXPECT_EQ(underTheBox.toStdString(), "99999999999");
    ASSERT_EQ(grid->indexWidget(cell), editor);
    EXPECT_TRUE(QTest::qWaitFor([editor] { return QApplication::focusWidget() == editor; }, kBoundMs));
    EXPECT_EQ(editor->text().toStdString(), "99999999999");
    EXPECT_EQ(gridtexts::Column(grid, field), shown);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    typedkeys::AtCaret(QStringLiteral("\r"));
    EXPECT_EQ(grid->indexWidget(cell), nullptr);
    EXPECT_EQ(gridtexts::Column(grid, field), QStringList {QStringLiteral("999999999.00")});
    SetUiServices(scripted);
    dlg.btnSave->click();
    Finish(&dlg);
    EXPECT_EQ(d_tnum::Number(Float(
                  QStringLiteral("select first 1 Price from t_Jxc_Sales_Detail order by DetailID desc"))),
        QStringLiteral("999999999"));
}

// 取消 pressed while a line holds a refused number closes the window and
// stores nothing. The refusal is not shown again: on screen its box takes
// the press, the click never lands and the window cannot be left.
TEST_F(TypedAfterARefusalTest, CancelLeavesAWindowWhoseLineHoldsARefusedNumber)
{
    const int before = Scalar(QStringLiteral("select count(*) from t_Jxc_Sales"));
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(customer));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
    gridinput::TypeIntoCell(dlg.frmDetail->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("1.000006"));
    ui.Messages.clear();
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), before);
}

// 价格 then 数量 typed into a sales and a purchase order's line: 金额 shows
// the product itself to the last place the column keeps, and the save
// stores that; a quantity whose amount would pass what the column keeps is
// refused where it is typed, with the bound.
using OrderAmountTest = TypedNumbersTest;
TEST_F(OrderAmountTest, TheAmountShownIsThePriceTimesTheQuantity)
{
    const auto inOrder = [this](auto& ADlg, int AFriendID, const char* ATable) {
        SCOPED_TRACE(ATable);
        ui.Messages.clear();
        ASSERT_TRUE(ADlg.Init_ForAdd(AFriendID));
        ADlg.show();
        ASSERT_TRUE(ADlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        TDBGridEh* grid = ADlg.frmDetail->Grid1;
        ASSERT_TRUE(
            gridinput::TypeIntoCell(grid, 0, QStringLiteral("Price"), QStringLiteral("9999999999.99999")));
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("3")));
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("Money")),
            QStringList {QStringLiteral("29999999999.99997")});
        gridinput::TypeIntoCell(grid, 0, QStringLiteral("QtyStr"), QStringLiteral("1001"));
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_TRUE(ui.Messages.last().Text.contains(
            QStringLiteral("金额（价格9999999999.99999 × 数量1001）超出范围，最大只能是9999999999999.99999，"
                           "请修改价格或数量。")))
            << ui.Messages.last().Text.toStdString();
        gridinput::TypeText(grid, QStringLiteral("5"));
        const QModelIndex at = grid->currentIndex();
        QWidget* editor = at.isValid() ? grid->indexWidget(at) : nullptr;
        ASSERT_NE(editor, nullptr);
        gridinput::PressKey(editor, Qt::Key_Return);
        EXPECT_EQ(gridtexts::Column(grid, QStringLiteral("Money")),
            QStringList {QStringLiteral("49999999999.99995")});
        ADlg.btnSave->click();
        Finish(&ADlg);
        EXPECT_EQ(
            Text(QStringLiteral("select first 1 cast(Money as varchar(30)) from %1 order by DetailID desc")
                     .arg(QString::fromLatin1(ATable))),
            QStringLiteral("49999999999.99995"));
    };
    {
        TJxcDlgSales sales;
        inOrder(sales, customer, "t_Jxc_Sales_Detail");
    }
    {
        TJxcDlgPurchase purchase;
        inOrder(purchase, supplier, "t_Jxc_Purchase_Detail");
    }
}

// 未付款 and 未收款 in the order lists are the open amount the states and
// the proposals go by, in the cents shown: an order whose amount has a
// third decimal, settled by what the dialog proposed, shows nothing open
// (not -0.01), and the footer adds what the rows show.
using OpenColumnTest = TypedNumbersTest;
TEST_F(OpenColumnTest, AnOrderSettledAtItsProposalShowsNothingOpen)
{
    // 单品采购入库: 3 at 1.005 shows 金额 3.02 and pays it.
    WhenShown<TJxcDlgPurchaseOne>([&](TJxcDlgPurchaseOne* d) {
        Retype(d->EditQty, QStringLiteral("3"));
        Retype(d->EditPrice, QStringLiteral("1.005"));
        EXPECT_EQ(d->EditMoney->text(), QStringLiteral("3.02"));
        d->btnOK->click();
        Finish(d);
    });
    const int purchase = TJxcDlgPurchaseOne_UI::Show_ByGoodsID(nullptr, 1);
    ASSERT_GT(purchase, 0);
    TJxcFramePurchaseGrid purchases;
    ASSERT_TRUE(purchases.LoadRecords_All());
    ASSERT_TRUE(purchases.Grid1->DataSet()->Locate(QStringLiteral("PurchaseID"), purchase));
    const int row = purchases.Grid1->DataSet()->RecNo() - 1;
    EXPECT_EQ(gridtexts::Column(purchases.Grid1, QStringLiteral("Calc_PaymentMoney3")).value(row),
        QStringLiteral("0.00"));

    // A sale of 3 at 2.675 (8.025): 单笔收款 proposes 8.03, 确定 takes it.
    AddSales(2, customer, QStringLiteral("张三商行"), 8.025);
    AddSalesLine(12, 2, 1, 1, QStringLiteral("螺丝"), 3, 2.675);
    TJxcDlgSalesMoney_Single dlg(nullptr, TJxcSalesMoneyTrack::Collection);
    ASSERT_TRUE(dlg.Init_ForAdd(2));
    EXPECT_EQ(dlg.EditThisMoney->text(), QStringLiteral("8.03"));
    dlg.show();
    dlg.btnOK->click();
    Finish(&dlg);
    TJxcFrameSalesGrid sales;
    ASSERT_TRUE(sales.LoadRecords_All());
    EXPECT_EQ(gridtexts::Column(sales.Grid1, QStringLiteral("Calc_CollectionMoney3")),
        QStringList({"20.00", "0.00"}));
    EXPECT_EQ(gridtexts::Footer(sales.Grid1, QStringLiteral("Calc_CollectionMoney3")).remove(u'￥'),
        QStringLiteral("20.00"));
}
