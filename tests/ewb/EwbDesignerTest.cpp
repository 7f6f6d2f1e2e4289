// The electronic-waybill designer ("设计模板") stores only what the user moved
// there: a smaller paper keeps the blocks where the design has them, and a
// designer closed by "关闭返回" without a move leaves the stored design and
// its check code as they were, on a starter label and on the shop's own.

#include "bill/BillDbTest.h"
#include "bill/model/BillSheet.h"
#include "bill/model/Block.h"
#include "bill/model/DrawParams.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/FrameBillForEwb.h"
#include "bill/screens/BillPanel.h"
#include "ewb/screens/EwbSetup.h"
#include "ewb/screens/FormEwbBillDesigner.h"
#include "ewb/screens/FrameEwb.h"
#include "support/ModalDriver.h"
#include "support/MouseDrag.h"
#include "support/ScriptedUi.h"
#include "support/TreeNodeClick.h"
#include "support/TypedKeys.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

#include <gtest/gtest.h>

namespace ewbdesignertest_detail {

constexpr int kYunda = 990101;
constexpr int kOwn = 55550001;

class EwbDesignerTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(CopyStarterTemplates(QStringLiteral("SQL_Starter_Ewb")));
        // The shop's own label, made from the starter one.
        ExecOrFail(db,
            QStringLiteral(
                "insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName, "
                "PaperWidthMM, PaperHeightMM, Offset_Hor, Offset_Ver, Orientation, FactHeight, "
                "FactWidth, TotalPrintedCount, ExpressNoInterval, BlocksCrcCode, BlocksCrcCodeDef, "
                "BlocksConfig, BlocksConfigDef) select %1, BillID, CompanyID, '我的韵达', "
                "PaperWidthMM, PaperHeightMM, 0, 0, 0, 0, 0, 0, 1, BlocksCrcCode, BlocksCrcCodeDef, "
                "BlocksConfig, BlocksConfigDef from t_Bill_Template where TemplateID = %2")
                .arg(kOwn)
                .arg(kYunda));
        db.CommitTrans();
        templates.LoadFromDB_All();
        TEwbSetup::InstallScreenHooks();
        // The blocks unlocked, as a shop that designs has them.
        TOptions_BillControls::SetGlobalIsLocked(false);
    }
    TBillTemplate Stored(int ATemplateID)
    {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(ATemplateID));
        return t;
    }
    // "设计模板" on the waybill tab with the template chosen; AAct runs in the designer.
    static void Design(int ATemplateID, std::function<void(TFormEwbBillDesigner*)> AAct)
    {
        TFrameEwb frame;
        frame.SetTemplateID(ATemplateID);
        bool shown = false;
        modaldriver::WhenShown<TFormEwbBillDesigner>([&](TFormEwbBillDesigner* d) {
            shown = true;
            AAct(d);
            d->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
        });
        frame.btnDesign2->click();
        EXPECT_TRUE(shown);
    }

    ScriptedUi ui;
};

// A click on the node of the left design tree captioned ACaption.
void ClickTreeNode(TFormEwbBillDesigner* ADesigner, const QString& ACaption)
{
    treenodeclick::Click(ADesigner->frmLeftTree->tvMenu, ACaption);
}

TBlock* BlockNamed(TFormEwbBillDesigner* ADesigner, const QString& AName)
{
    TBillSheet& sheet = ADesigner->frmBill->BillPanel1->Sheet();
    for (int i = 0; i < sheet.Blocks.Count(); ++i)
        if (auto* b = dynamic_cast<TDataBlock*>(sheet.Blocks[i]); b && b->BlockName == AName)
            return b;
    return nullptr;
}

QString LineOf(const QString& ADesign, const QString& AName)
{
    for (const QString& line : ADesign.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("[Name=%1]").arg(AName)))
            return line.trimmed();
    return QString();
}

} // namespace ewbdesignertest_detail

using namespace ewbdesignertest_detail;

TEST_F(EwbDesignerTest, ADesignerClosedWithoutAMoveLeavesTheDesign)
{
    for (int id : {kYunda, kOwn}) {
        SCOPED_TRACE(id);
        Design(id, [](TFormEwbBillDesigner*) {});
        const TBillTemplate t = Stored(id);
        EXPECT_FALSE(t.BlocksConfigDef.isEmpty());
        EXPECT_EQ(t.BlocksConfig.toStdString(), t.BlocksConfigDef.toStdString());
        EXPECT_EQ(t.BlocksCrcCode.toStdString(), t.BlocksCrcCodeDef.toStdString());
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages[0].Text.toStdString();
}

TEST_F(EwbDesignerTest, ASmallerPaperShowsItsBlocksOnItStoresNoneAndAUserMoveIsStored)
{
    // 纸张大小 80 × 100, then 关闭返回.
    Design(kYunda, [](TFormEwbBillDesigner* d) {
        modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* dlg) {
            QTest::keyClick(dlg->EditFactWidth, Qt::Key_A, Qt::ControlModifier);
            typedkeys::Keys(dlg->EditFactWidth, QStringLiteral("80"));
            QTest::keyClick(dlg->EditFactHeight, Qt::Key_A, Qt::ControlModifier);
            typedkeys::Keys(dlg->EditFactHeight, QStringLiteral("100"));
            dlg->btnOK->click();
        });
        ClickTreeNode(d, QStringLiteral("纸张大小"));
    });
    TBillTemplate t = Stored(kYunda);
    EXPECT_EQ(t.PaperWidthMM, 80);
    EXPECT_EQ(t.PaperHeightMM, 100);
    EXPECT_EQ(t.BlocksConfig.toStdString(), t.BlocksConfigDef.toStdString());
    EXPECT_EQ(t.BlocksCrcCode.toStdString(), t.BlocksCrcCodeDef.toStdString());

    // Opened again on the smaller paper: the mark the design has beyond it
    // is shown on it; the design is not written.
    bool markOnPaper = false;
    Design(kYunda, [&markOnPaper](TFormEwbBillDesigner* d) {
        if (TBlock* b = BlockNamed(d, QStringLiteral("电子面单子单标记")))
            markOnPaper = QRect(QPoint(0, 0), d->frmBill->BillPanel1->Sheet().Size()).contains(b->Bounds());
    });
    EXPECT_TRUE(markOnPaper);
    t = Stored(kYunda);
    EXPECT_EQ(t.BlocksConfig.toStdString(), t.BlocksConfigDef.toStdString());
    EXPECT_EQ(t.BlocksCrcCode.toStdString(), t.BlocksCrcCodeDef.toStdString());

    // The user drags the big-letter mark 20 pixels down: only that line changes.
    Design(kYunda, [](TFormEwbBillDesigner* d) {
        TBlock* b = BlockNamed(d, QStringLiteral("电子面单大头笔"));
        ASSERT_TRUE(b);
        TBillPanel* panel = d->frmBill->BillPanel1;
        const QPoint from = b->Bounds().center();
        const QPoint to = from + QPoint(0, 20);
        mousedrag::Drag(panel, from, to);
    });
    t = Stored(kYunda);
    EXPECT_NE(LineOf(t.BlocksConfig, QStringLiteral("电子面单大头笔")).toStdString(),
        LineOf(t.BlocksConfigDef, QStringLiteral("电子面单大头笔")).toStdString());
    EXPECT_TRUE(LineOf(t.BlocksConfig, QStringLiteral("电子面单子单标记"))
                    .contains(QStringLiteral("[LeftMM=78][TopMM=2]")));
    EXPECT_NE(t.BlocksCrcCode.toStdString(), t.BlocksCrcCodeDef.toStdString());
}
