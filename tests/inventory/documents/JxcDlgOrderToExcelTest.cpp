// The export reached from the document dialogs' "更多功能..." menus: what
// the dialog shows right now goes into the file, nothing is saved.

#include "SalesFixture.h"

#include "data/xSheetFile.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/screens/JxcDlgOrderToExcel.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Registers the export so that the document dialogs offer it, and carries the helpers that run it
// and read the workbook back. The hooks are shared by the process and the templates are files on
// disk, so both are cleared after each test.
class OrderToExcelScreens : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        TJxcOrderToExcelSetup::Register();
    }
    void TearDown() override
    {
        // Default constructed hooks take the export out of the dialogs again, so later tests in
        // the same process do not find it.
        JxcSalesGridHooks() = TJxcSalesGridHooks();
        JxcPurchaseGridHooks() = TJxcPurchaseGridHooks();
        JxcQuotationReturnHooks() = TJxcQuotationReturnHooks();
        // An export makes this folder with its templates; removing it lets each test start without
        // one.
        QDir(TJxcOrderToExcelRun::TemplateFolder()).removeRecursively();
        SalesDb::TearDown();
    }
    OwnProgramFolder programFolder;

    // Runs the dialog's export item, confirms the export dialog, declines
    // opening the file, and reads the file back.
    // ATyped: the name typed in the save dialog; the workbook is 导出.xlsx.
    TxSheet ExportFrom(
        QWidget* ADialog, const QString& ACaption, const QString& ATyped = QStringLiteral("导出.xlsx"))
    {
        const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
        // Answers are queued before the item is triggered, since the save dialog and the closing
        // question both come up inside trigger().
        ui.PathAnswers.enqueue(dir.filePath(ATyped));
        ui.MessageAnswers.enqueue(7);
        QString title;
        // Registered first as well: the callback confirms the export dialog, and without it nobody
        // would click its button.
        modaldriver::WhenShown<TJxcDlgOrderToExcel>([&title](TJxcDlgOrderToExcel* d) {
            title = d->windowTitle();
            EXPECT_EQ(d->btnOK->text(), QStringLiteral("确定，继续导出"));
            d->btnOK->click();
        });
        // Found by object name, so every document dialog has to give its export action this same
        // name; only the captions differ.
        QAction* item = ADialog->findChild<QAction*>(QStringLiteral("popExportOrder"));
        EXPECT_TRUE(item);
        // A missing item is reported by the check above and then skipped, so the test fails by its
        // expectations and not by a null pointer.
        if (item) {
            EXPECT_EQ(item->text(), ACaption);
            item->trigger();
        }
        EXPECT_EQ(title, ACaption);
        // Looks at the last message. Without any message it compares an empty text, which fails
        // without touching an empty list.
        EXPECT_EQ(
            ui.Messages.isEmpty() ? QString() : ui.Messages.last().Caption, QStringLiteral("导出成功！"));
        QList<TxSheet> sheets;
        QString error;
        EXPECT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
        // If the file could not be read, value(0) gives an empty sheet, and the caller's cell
        // checks fail instead of crashing.
        return sheets.value(0);
    }
    // Rows and columns count from 1 as a spreadsheet shows them, while the sheet counts from 0:
    // At(sheet, 10, 3) reads Cell(9, 2), the third column of the tenth row.
    static QString At(const TxSheet& ASheet, int ARow, int ACol)
    {
        return ASheet.Cell(ARow - 1, ACol - 1).AsText();
    }

    // A new folder per test, so a workbook left by one test cannot be read by another.
    QTemporaryDir dir;
};

TEST_F(OrderToExcelScreens, SalesDialogExportsTheOrderAsItStandsWithoutSaving)
{
    const int a = AddFriend(fkJxcCustomer, QStringLiteral("华强/五金"), QStringLiteral("东门路1号"));
    AddGoods(1, QStringLiteral("螺丝"), 0, 10);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(a));
    // The last argument is the price. With the quantity of 6 set next, the line comes to 6 × 10 =
    // 60, the amount expected in figures and in words below.
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 10));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(6));
    dlg.cboRemarkForPrint->setEditText(QStringLiteral("月底结清"));
    dlg.cboTransactionMode->setEditText(QStringLiteral("现金"));

    // A name typed with the older Excel ending is saved as the workbook it is.
    const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出销售单"), QStringLiteral("导出.XLS"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("导出.XLS"))));
    EXPECT_EQ(At(sheet, 5, 2), QStringLiteral("客户名称：华强/五金"));
    EXPECT_EQ(At(sheet, 6, 2), QStringLiteral("客户地址：东门路1号"));
    // The shop shows goods spec 1 only: 序号, 商品名称, 规格, 数量, 单位, 价格,
    // 金额, 备注; the head's right column moved left with the goods columns.
    EXPECT_EQ(At(sheet, 7, 9), QStringLiteral("交易方式：现金"));
    EXPECT_EQ(At(sheet, 10, 3), QStringLiteral("螺丝"));
    EXPECT_EQ(At(sheet, 10, 5), QStringLiteral("6"));
    EXPECT_EQ(At(sheet, 15, 2), QStringLiteral("合计金额大写：陆拾元整"));
    EXPECT_EQ(At(sheet, 15, 8), QStringLiteral("60"));
    EXPECT_EQ(At(sheet, 16, 2), QStringLiteral("备注：月底结清"));
    // The proposed name holds no folder separator of the customer's name.
    ASSERT_FALSE(ui.Dialogs.isEmpty());
    EXPECT_TRUE(ui.Dialogs.last().FileName.startsWith(QStringLiteral("销售单_XS-")));
    // The slash in 华强/五金 would split a file name, so the proposal has an underscore there, while
    // the cell in the sheet keeps the name as it is.
    EXPECT_TRUE(ui.Dialogs.last().FileName.contains(QStringLiteral("_华强_五金_")));
    // The order was never stored: the export took its lines and texts from the open dialog.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), 0);
}

TEST_F(OrderToExcelScreens, PurchaseDialogHasTheMoreMenuWithItsExport)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("老王批发"), QStringLiteral("西门路2号"));
    AddGoods(1, QStringLiteral("螺母"), 0, 10);
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(s));
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2.5));
    // 4 × 2.5 = 10, which the sheet has to spell as 壹拾元整. The price in the goods record is 10, so
    // a total of 40 would mean that it was used in place of the line's own.
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(4));
    ASSERT_TRUE(dlg.btnMore);
    EXPECT_EQ(dlg.btnMore->text(), QStringLiteral("更多功能..."));

    const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出采购单"));
    EXPECT_EQ(At(sheet, 2, 2), QStringLiteral("采购单"));
    EXPECT_EQ(At(sheet, 5, 2), QStringLiteral("供应商名称：老王批发"));
    EXPECT_EQ(At(sheet, 6, 2), QStringLiteral("供应商地址：西门路2号"));
    EXPECT_EQ(At(sheet, 10, 3), QStringLiteral("螺母"));
    EXPECT_EQ(At(sheet, 15, 2), QStringLiteral("合计金额大写：壹拾元整"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Purchase")), 0);
}

TEST_F(OrderToExcelScreens, QuotationAndReturnDialogsExportTheirDocument)
{
    const int a = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0, 10);
    {
        // Each dialog has a block of its own and is gone before the next one opens. Both exports
        // write to the same path, so the differing titles in the sheet also show that the second
        // file replaced the first.
        TJxcDlgQuotation dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(a));
        ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 10));
        const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出报价单"));
        EXPECT_EQ(At(sheet, 2, 2), QStringLiteral("报价单"));
        EXPECT_EQ(At(sheet, 10, 3), QStringLiteral("螺丝"));
    }
    {
        TJxcDlgReturn dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(a));
        ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 10));
        const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出退货单"));
        EXPECT_EQ(At(sheet, 2, 2), QStringLiteral("退货单"));
        EXPECT_EQ(At(sheet, 5, 2), QStringLiteral("客户名称：华强五金"));
    }
}

// A stored order opened with 修改 exports as stored: its lines in their
// row order, its customer and its total.
TEST_F(OrderToExcelScreens, AStoredOrderOpenedForChangeExportsAsStored)
{
    AddCustomer(1, QStringLiteral("好客来"));
    AddSales(5, 1, QStringLiteral("好客来"), 37.5);
    // The second row is inserted first, so an export in order of insertion would swap the names.
    // The amounts are 1 × 12.5 and 2 × 12.5, together the 37.5 of the order's head.
    AddSalesLine(51, 5, 2, 0, QStringLiteral("第二行"), 1, 12.5);
    AddSalesLine(50, 5, 1, 0, QStringLiteral("第一行"), 2, 12.5);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForModify(5, 0));
    const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出销售单"));
    EXPECT_EQ(At(sheet, 5, 2), QStringLiteral("客户名称：好客来"));
    EXPECT_EQ(At(sheet, 10, 3), QStringLiteral("第一行"));
    EXPECT_EQ(At(sheet, 11, 3), QStringLiteral("第二行"));
    EXPECT_EQ(At(sheet, 15, 2), QStringLiteral("合计金额大写：叁拾柒元伍角整"));
}

TEST_F(OrderToExcelScreens, NewOrderWithoutCustomerOrLinesStillExports)
{
    TJxcDlgSales dlg;
    // Customer 0 stands for none chosen. The label is still written with nothing behind it, the
    // first goods row is blank and the total is spelled as zero.
    ASSERT_TRUE(dlg.Init_ForAdd(0));
    const TxSheet sheet = ExportFrom(&dlg, QStringLiteral("导出销售单"));
    EXPECT_EQ(At(sheet, 5, 2), QStringLiteral("客户名称："));
    EXPECT_EQ(At(sheet, 10, 3), QString());
    EXPECT_EQ(At(sheet, 15, 2), QStringLiteral("合计金额大写：零元整"));
}

// "打开Excel模板目录" opens the folder with its templates made; a folder that
// cannot be made (a file of its name stands there) is said, not silently
// nothing.
TEST_F(OrderToExcelScreens, TheTemplateFolderButtonOpensTheFolderOrSaysWhyNot)
{
    const QString folder = TJxcOrderToExcelRun::TemplateFolder();
    {
        TJxcDlgOrderToExcel dlg;
        dlg.btnOpenTemplateDir->click();
        ASSERT_EQ(ui.ShellOpened.size(), 1);
        // Compared as QDir and not as text, so a separator at the end of one path makes no
        // difference.
        EXPECT_EQ(QDir(ui.ShellOpened[0]), QDir(folder));
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    }
    // The first half of the test made the folder. It must be gone, or the file of the same name
    // could not be created.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // cleanPath takes off a trailing separator, with which the path could not name a file.
    QFile blocker(QDir::cleanPath(folder));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui.ShellOpened.clear();
    {
        TJxcDlgOrderToExcel dlg;
        // The dialog has a second button for the same folder; this half goes through that one, so
        // both are covered.
        dlg.btnOpenTemplateDir2->click();
    }
    // Removed before the checks, because a failing ASSERT would return and leave the file standing
    // in the folder's place for later tests.
    QFile::remove(QDir::cleanPath(folder));
    EXPECT_TRUE(ui.ShellOpened.isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1);
    // The message has to name the folder with the platform's own separators, as the user would
    // look for it.
    EXPECT_TRUE(ui.Messages[0].Text.contains(QDir::toNativeSeparators(QDir::cleanPath(folder))))
        << ui.Messages[0].Text.toStdString();
}

} // namespace
