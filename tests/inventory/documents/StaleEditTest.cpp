// An order open for "修改" on this workstation while another one delivers,
// receives or collects it: the save reads the order under its lock and
// refuses to write over what the edit never saw.

#include "PurchaseFixture.h"

#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameOrderGrid.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"
#include "support/ModalDriver.h"

#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

// Opens an order for editing, has a second workstation change the same order under a row lock, and
// then clicks the dialog's button, checking both the message and the stored quantity.
// WhileOtherHolds takes two callbacks: the first locks and writes as the other workstation, the
// second drives the dialog. The dialog has to be loaded before that call, since the refusal rests
// on what it read earlier differing from what the save finds. The tests cover a sales order, a
// purchase order and printing, which goes through the same save; the last two also reopen the
// order and show that a fresh edit goes through.
TEST_F(PurchaseDb, ASalesOrderEditIsRefusedWhenAnotherWorkstationMovedItMeanwhile)
{
    // Refusal holds just the reason; the heading that the dialog puts before it is added where the
    // message is compared.
    struct Case {
        const char* Name;
        QStringList OtherSql; // %1: the order, %2: its line
        const char* Refusal;
    };
    // A delivery is written on the line and on the order, so both agree on 2 delivered. Collected
    // and invoiced money are changed on the order row alone.
    const Case cases[] = {
        {"delivered",
            {QStringLiteral("update t_Jxc_Sales_Detail set StockOutQty=2 where DetailID=%2"),
                QStringLiteral("update t_Jxc_Sales set StockOutQty=2, StockOutState=2 where SalesID=%1")},
            "操作失败，销售单的出库数量已经发生了变动，请重新操作。"},
        {"collected", {QStringLiteral("update t_Jxc_Sales set CollectedMoney=20 where SalesID=%1")},
            "操作失败，销售单的收款金额已经发生了变动，请重新操作。"},
        {"invoiced", {QStringLiteral("update t_Jxc_Sales set InvoicedMoney=5 where SalesID=%1")},
            "操作失败，销售单的开票金额已经发生了变动，请重新操作。"},
    };
    AddCustomer(3, QStringLiteral("张三商行"));
    AddGoods(1, QStringLiteral("螺丝"), 10, 10);
    int order = 0;
    for (const Case& c : cases) {
        // Each case gets its own order and line (1 with 11, 2 with 12, 3 with 13), so what one
        // case wrote cannot cause the refusal expected in the next.
        ++order;
        const int line = 10 + order;
        AddSales(order, 3, QStringLiteral("张三商行"), 20);
        AddSalesLine(line, order, 1, 1, QStringLiteral("螺丝"), 2, 10);
        // The seeded rows must be committed before the other workstation works on them: Firebird
        // does not show one transaction the uncommitted rows of another.
        db.CommitTrans();

        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForModify(order, 0));
        ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(1)); // the user lowers the quantity
        OtherWorkstation other;
        OpenOther(other);
        // Emptied right before the save, so that LastMessage can only come from this click.
        ui.Messages.clear();
        WhileOtherHolds(
            other,
            [&](TJxcTransContext& ctx) {
                // The lock is taken before any update. Once a step fails, the && chain skips the
                // remaining statements and the callback returns false.
                bool ok = TJxcStockMove::LockRow(ctx, QStringLiteral("t_Jxc_Sales"),
                    QStringLiteral("SalesID"), order, QStringLiteral("lock"));
                // Uses replace and not arg because a statement may hold %2 without %1: arg fills
                // the lowest marker present, so the order number would land in the place of the
                // line number.
                for (const QString& sql : c.OtherSql)
                    ok = ok
                        && OtherExec(ctx,
                            QString(sql)
                                .replace(QStringLiteral("%1"), QString::number(order))
                                .replace(QStringLiteral("%2"), QString::number(line)));
                return ok;
            },
            [&] { dlg.btnSave->click(); });
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("保存销售单失败！\r\n\r\n") + QString::fromUtf8(c.Refusal))
            << c.Name;
        // The line was seeded with 2 and edited to 1, so reading 2 shows that the refused save
        // left the line as it was.
        EXPECT_EQ(Float(QStringLiteral("select Qty from t_Jxc_Sales_Detail where DetailID=%1").arg(line)), 2)
            << c.Name;
    }
}

TEST_F(PurchaseDb, APurchaseOrderEditIsRefusedWhenAnotherWorkstationReceivedItMeanwhile)
{
    OrderOfTwoLines();
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForModify(1, 0));
    // The query is built from the line the dialog stands on, and its text is used again further
    // down to find that line after reopening.
    const QString lineQty = QStringLiteral("select Qty from t_Jxc_Purchase_Detail where DetailID=%1")
                                .arg(dlg.frmDetail->GetCurrentDetailID());
    // Read before the edit, so the check after the refusal compares with the real stored quantity
    // and not with an assumed one.
    const double stored = Float(lineQty);
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(3));
    OtherWorkstation other;
    OpenOther(other);
    ui.Messages.clear();
    WhileOtherHolds(
        other,
        [&](TJxcTransContext& ctx) {
            return TJxcStockMove::LockRow(ctx, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"),
                       1, QStringLiteral("lock"))
                && OtherExec(
                    ctx, QStringLiteral("update t_Jxc_Purchase_Detail set StockInQty=5 where DetailID=11"))
                && OtherExec(
                    ctx, QStringLiteral("update t_Jxc_Purchase set StockInQty=5 where PurchaseID=1"));
        },
        [&] { dlg.btnSave->click(); });
    // Only the end of the message is compared; the full text is printed if the check fails.
    EXPECT_TRUE(
        ui.LastMessage().endsWith(QStringLiteral("操作失败，采购单的入库数量已经发生了变动，请重新操作。")))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(Float(lineQty), stored);

    // Opened again, the edit starts from what was received and saves.
    ASSERT_TRUE(dlg.Init_ForModify(1, 0));
    // Reloading may leave the cursor on another line. The text after the last '=' of lineQty is
    // the DetailID, so a query ending in "DetailID=11" gives 11 and the edit goes to the line that
    // lineQty reads.
    ASSERT_TRUE(dlg.frmDetail->FDataSetDetail->Locate(
        QStringLiteral("DetailID"), lineQty.section(QLatin1Char('='), -1).toInt()));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(6));
    ui.Messages.clear();
    dlg.btnSave->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Float(lineQty), 6);
}

// 打印销售单 saves first: a refused save prints nothing, the user is told why,
// and once the order saves the same button prints it.
TEST_F(PurchaseDb, APrintAfterARefusedSavePrintsNothing)
{
    AddCustomer(3, QStringLiteral("张三商行"));
    AddGoods(1, QStringLiteral("螺丝"), 10, 10);
    AddSales(1, 3, QStringLiteral("张三商行"), 20);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("螺丝"), 2, 10);
    db.CommitTrans();
    // Register changes hooks that outlive this test, so the sales hooks are copied beforehand and
    // put back at the end.
    const TJxcSalesGridHooks hooks = JxcSalesGridHooks();
    TJxcOrderFrxSetup::Register(); // as the program wires 打印销售单
    QStringList printed;
    // Watches the windows shown while it is in scope, but records and closes just the print forms;
    // other windows pass through untouched.
    modaldriver::EveryShown forms([&printed](QWidget* AWindow) {
        if (auto* f = qobject_cast<TJxcFormOrderFrx*>(AWindow)) {
            printed << f->windowTitle();
            // The close is queued and not done at once, so the form finishes showing first. With f
            // as context object, the timer's call is dropped if the form is destroyed earlier.
            QTimer::singleShot(0, f, [f] { f->btnClose->click(); });
        }
    });

    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForModify(1, 0));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(1));
    OtherWorkstation other;
    OpenOther(other);
    ui.Messages.clear();
    WhileOtherHolds(
        other,
        [&](TJxcTransContext& ctx) {
            return TJxcStockMove::LockRow(ctx, QStringLiteral("t_Jxc_Sales"), QStringLiteral("SalesID"), 1,
                       QStringLiteral("lock"))
                && OtherExec(ctx, QStringLiteral("update t_Jxc_Sales set CollectedMoney=20 where SalesID=1"));
        },
        [&] { dlg.btnPrintOrder->click(); });
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral("保存销售单失败！\r\n\r\n操作失败，销售单的收款金额已经发生了变动，请重新操作。"));
    EXPECT_TRUE(printed.isEmpty()) << printed.join(QLatin1Char(' ')).toStdString();

    // Loading again takes in the 20 collected meanwhile, so the save no longer finds a difference
    // and the print can go ahead.
    ASSERT_TRUE(dlg.Init_ForModify(1, 0));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(1));
    dlg.btnPrintOrder->click();
    EXPECT_EQ(printed.size(), 1);
    // The print button also stored the edit: the line went from 2 to 1.
    EXPECT_EQ(Float(QStringLiteral("select Qty from t_Jxc_Sales_Detail where DetailID=11")), 1);
    JxcSalesGridHooks() = hooks;
    JxcQuotationReturnHooks() = {};
    JxcPurchaseGridHooks().PrintOrder = nullptr;
    TJxcOrderPrint::SetOpener(nullptr);
}
