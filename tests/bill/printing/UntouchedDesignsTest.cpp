// A bill window that only shows its template never writes it: opened and
// closed by Esc, each starter template keeps its published design and check
// code, so an import of templates still takes it for the published one. A
// block the user drags is stored when the window closes. Blocks beyond a
// smaller paper are shown and printed on it, and still not stored.

#include "BillPrintingFixture.h"
#include "address/screens/FrameAddressRecord.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/FormPrintAccountBills.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FrameBill.h"
#include "bill/printing/FrameBillForExpress.h"

#include "bill/model/BillSheet.h"
#include "bill/model/Block.h"
#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FrameBlockEditer.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"
#include "support/MouseDrag.h"
#include "support/TreeNodeClick.h"
#include "support/TypedKeys.h"
#include "ui/BaseFormSizable.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

#include <gtest/gtest.h>

namespace untoucheddesignstest_detail {

class UntouchedDesignsTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(CopyStarterTemplates(QStringLiteral("SQL_Starter_Bill")));
        // The blocks unlocked, as a shop that designs has them.
        TOptions_BillControls::SetGlobalIsLocked(false);
    }
    TBillTemplate Stored(int ATemplateID)
    {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(ATemplateID));
        return t;
    }
};

// The window's frame, found as the user sees it: the one bill panel.
TFrameBill* FrameOf(QWidget* AWindow)
{
    const auto frames = AWindow->findChildren<TFrameBill*>();
    return frames.size() == 1 ? frames.front() : nullptr;
}

void PressEscape(QWidget* AWindow)
{
    QTest::keyClick(AWindow->focusWidget() ? AWindow->focusWidget() : AWindow, Qt::Key_Escape);
}

// Drags the block named AName by ADx pixels with the left button.
void DragBlock(TBillPanel* APanel, const QString& AName, int ADx)
{
    TBlock* block = nullptr;
    for (int i = 0; i < APanel->Sheet().Blocks.Count(); ++i)
        if (APanel->Sheet().Blocks[i]->ConfigLineString().contains(QStringLiteral("[Name=%1]").arg(AName)))
            block = APanel->Sheet().Blocks[i];
    ASSERT_NE(block, nullptr) << AName.toStdString();
    const QPoint from = block->Bounds().center();
    const QPoint to = from + QPoint(ADx, 0);
    mousedrag::Drag(APanel, from, to);
}

// The line of the block named AName in a stored design.
QString LineOf(const QString& ADesign, const QString& AName)
{
    for (const QString& line : ADesign.split(QStringLiteral("\n")))
        if (line.contains(QStringLiteral("[Name=%1]").arg(AName)))
            return line.trimmed();
    return QString();
}

} // namespace untoucheddesignstest_detail

using namespace untoucheddesignstest_detail;

TEST_F(UntouchedDesignsTest, ABillWindowClosedByEscapeKeepsThePublishedDesign)
{
    TAddressRecord sender, receiver;
    sender.SetName(QStringLiteral("李四"));
    receiver.SetName(QStringLiteral("王五"));
    TGoodsRecord_Simple goods {QStringLiteral("衣服"), QStringLiteral("2")};
    struct Case {
        const char* Window;
        int TemplateID;
        std::function<void()> Open;
    };
    const Case cases[] = {
        {"票据打印 › 发货标签", 990002, [] { TFormPrintShippingLabel_UI::Show(nullptr); }},
        {"快递单 › 发货标签", 990002,
            [&] { TFormPrintShippingLabel_UI::Show3(nullptr, sender, goods, receiver); }},
        {"银行支票", 990003, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2001); }},
        {"银行进账单", 990004, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2002); }},
        {"托收凭证", 990005, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2003); }},
        {"现金缴款单", 990006, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2004); }},
        {"结算业务委托书", 990007, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2021); }},
        {"汇款单", 990008, [] { TFormPrintBank_UI::Show_ByBillID(nullptr, 2022); }},
        {"收款收据", 990009, [] { TFormPrintEnterpriseBill_UI::Show_ByBillID(nullptr, 3001); }},
        {"付款单", 990010, [] { TFormPrintEnterpriseBill_UI::Show_ByBillID(nullptr, 3003); }},
        {"商品物料标签", 990011, [] { TFormPrintGeneralLabel_UI::Show_ByBillID(nullptr, 5001, 0, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        int shownTemplate = 0;
        modaldriver::WhenShown<TBaseFormSizable>([&](TBaseFormSizable* w) {
            if (TFrameBill* f = FrameOf(w))
                shownTemplate = f->TemplateID();
            PressEscape(w);
        });
        c.Open();
        EXPECT_FALSE(modaldriver::FindShown<TBaseFormSizable>());
        EXPECT_EQ(shownTemplate, c.TemplateID);
        // The starter rows hold the published design as the shop's own.
        const TBillTemplate after = Stored(c.TemplateID);
        EXPECT_FALSE(after.BlocksConfigDef.isEmpty());
        EXPECT_EQ(after.BlocksConfig.toStdString(), after.BlocksConfigDef.toStdString());
        EXPECT_EQ(after.BlocksCrcCode.toStdString(), after.BlocksCrcCodeDef.toStdString());
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages[0].Text.toStdString();
}

// 商品物料标签 on its starter label of 60 × 40 mm: a click on 品名, the
// block at the label's top, shows its editor bar whole in the window, with
// its name and its buttons.
TEST_F(UntouchedDesignsTest, TheEditorBarOfABlockOnASmallLabelShowsWhole)
{
    bool clicked = false;
    modaldriver::WhenShown<TFormPrintGeneralLabel>([&](TFormPrintGeneralLabel* w) {
        TFrameBill* f = FrameOf(w);
        ASSERT_NE(f, nullptr);
        TBillPanel* panel = f->BillPanel1;
        TBlock* top = nullptr;
        for (int i = 0; i < panel->Sheet().Blocks.Count(); ++i)
            if (TBlock* b = panel->Sheet().Blocks[i]; b->IsDataBlock() && (!top || b->Top() < top->Top()))
                top = b;
        ASSERT_NE(top, nullptr);
        const QPoint at = top->Bounds().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, panel->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &e);
        }
        QApplication::processEvents();
        TFrameBlockEditer* bar = f->frmBlockEditer;
        clicked = true;
        EXPECT_TRUE(bar->isVisible());
        QWidget* view = f->ScrollBox1->viewport();
        const QRect shown(bar->mapTo(view, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(view->rect().contains(shown)) << shown.y() << " " << view->height();
        EXPECT_FALSE(bar->geometry().intersects(
            QRect(panel->mapTo(bar->parentWidget(), top->Bounds().topLeft()), top->Bounds().size())));
        PressEscape(w);
    });
    TFormPrintGeneralLabel_UI::Show_ByBillID(nullptr, 5001, 0, {});
    EXPECT_TRUE(clicked);
}

TEST_F(UntouchedDesignsTest, ABlockTheUserDragsIsStoredWhenTheWindowCloses)
{
    const TBillTemplate before = Stored(990004);
    const QString moved = QStringLiteral("出票人全称");
    ASSERT_FALSE(LineOf(before.BlocksConfig, moved).isEmpty());
    modaldriver::WhenShown<TFormPrintBank>([&](TFormPrintBank* w) {
        TFrameBill* f = FrameOf(w);
        ASSERT_NE(f, nullptr);
        DragBlock(f->BillPanel1, moved, 40);
        PressEscape(w);
    });
    TFormPrintBank_UI::Show_ByBillID(nullptr, 2002);
    const TBillTemplate after = Stored(990004);
    EXPECT_NE(LineOf(after.BlocksConfig, moved), LineOf(before.BlocksConfig, moved));
    EXPECT_NE(after.BlocksCrcCode, after.BlocksCrcCodeDef);
}

// Fields added on a paper smaller than the design leave the design's blocks
// beyond it where they are; saved, only the added field is new.
TEST_F(UntouchedDesignsTest, AddingAFieldMovesNoBlockOfTheDesign)
{
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set PaperWidthMM = 150, PaperHeightMM = 100 "
                       "where TemplateID = 990001"));
    db.CommitTrans();
    templates.LoadFromDB_All();
    const TBillTemplate before = Stored(990001);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(990001);
    modaldriver::WhenShown<TDlgSelectBlocks>([](TDlgSelectBlocks* d) {
        for (QTreeWidget* tree : d->tvList)
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == QStringLiteral("固定备注1"))
                    TDlgSelectBlocks::Toggle(*it);
        d->btnOK->click();
    });
    frame.findChild<QAction*>(QStringLiteral("popTopDesign_AddField"))->trigger();
    ASSERT_TRUE(frame.Sub_SaveDesign_WhenLeave());
    const TBillTemplate after = Stored(990001);
    EXPECT_FALSE(LineOf(after.BlocksConfig, QStringLiteral("固定备注1")).isEmpty());
    for (const char* name : {"收件人姓名", "收件人手机电话", "收件详细地址", "大头笔(省市)"}) {
        SCOPED_TRACE(name);
        // Kind, name and the place in millimetres, as published.
        const QString place = LineOf(before.BlocksConfig, QString::fromUtf8(name))
                                  .section(QStringLiteral("[FontName="), 0, 0);
        const QString line = LineOf(after.BlocksConfig, QString::fromUtf8(name));
        EXPECT_TRUE(line.startsWith(place)) << line.toStdString();
    }
}

// 通用快递单 set to 纸张大小 150 × 100 and filled with the demo addresses:
// every block the design has beyond that paper is brought onto it where it
// covers no other block, the receiver's blocks in their order, and printed
// whole without a message and with no text over another; neither the print
// nor closing the window stores the design. 纸张大小 back to 230 × 127
// puts every block back at its stored place, and the page prints it there.
TEST_F(UntouchedDesignsTest, BlocksBeyondASmallerPaperArePrintedOnItAndTheDesignStays)
{
    printers.Names = {QStringLiteral("P1")};
    names.Find_ByBillID(1001)->LastTemplateID = 990001;
    const TBillTemplate published = Stored(990001);
    // The blocks the published design has beyond 150 × 100 mm.
    QStringList beyond;
    static const QRegularExpression place(QStringLiteral(
        R"re(\[Name=([^\]]*)\]\[LeftMM=([\d.]+)\]\[TopMM=([\d.]+)\]\[WidthMM=([\d.]+)\]\[HeightMM=([\d.]+)\])re"));
    for (auto it = place.globalMatch(published.BlocksConfig); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).toDouble() + m.captured(4).toDouble() > 150
            || m.captured(3).toDouble() + m.captured(5).toDouble() > 100)
            beyond << m.captured(1);
    }
    ASSERT_TRUE(beyond.contains(QStringLiteral("收件人手机电话"))) << beyond.join(',').toStdString();
    // On the screen: each such block inside the paper, its text there; no
    // edge red, as it is where blocks lie over each other.
    const auto shownBeyond = [&beyond](TFrameBillForExpress* f) {
        TBillSheet& sheet = f->BillPanel1->Sheet();
        const QImage screen = f->BillPanel1->grab().toImage();
        QMap<QString, QString> texts;
        for (int i = 0; i < sheet.Blocks.Count(); ++i) {
            auto* b = dynamic_cast<TTextBlock*>(sheet.Blocks[i]);
            if (!b || !beyond.contains(b->BlockName))
                continue;
            SCOPED_TRACE(b->BlockName.toStdString());
            EXPECT_TRUE(QRect(QPoint(0, 0), sheet.Size()).contains(b->Bounds()));
            texts[b->BlockName] = b->TextToDraw();
            EXPECT_FALSE(texts[b->BlockName].trimmed().isEmpty());
            // Its edge shows red where the blocks over it leave it seen.
            const QRect edge = b->Bounds().adjusted(0, 0, -1, -1);
            int red = 0, all = 0;
            const auto look = [&](int X, int Y) {
                ++all;
                red += QColor(screen.pixel(X, Y)) == QColor(Qt::red) ? 1 : 0;
            };
            for (int x = edge.left(); x <= edge.right(); ++x) {
                look(x, edge.top());
                look(x, edge.bottom());
            }
            for (int y = edge.top() + 1; y < edge.bottom(); ++y) {
                look(edge.left(), y);
                look(edge.right(), y);
            }
            EXPECT_EQ(red, 0) << red << " of " << all;
        }
        EXPECT_EQ(texts.size(), beyond.size());
        // The receiver's blocks keep their order: each pair as the design
        // has them, the first above (or left of) the second.
        const struct {
            const char* First;
            const char* Second;
            bool Above;
        } order[] = {{"大头笔(省市)", "收件人姓名", true}, {"收件人姓名", "收件人单位名称", true},
            {"收件人单位名称", "收件详细地址", true}, {"收件人姓名", "收件人手机电话", false}};
        const auto centre = [&sheet](const char* AName) {
            const QString name = QStringLiteral("[Name=%1]").arg(QString::fromUtf8(AName));
            for (int i = 0; i < sheet.Blocks.Count(); ++i)
                if (sheet.Blocks[i]->ConfigLineString().contains(name))
                    return sheet.Blocks[i]->Bounds().center();
            ADD_FAILURE() << AName;
            return QPoint();
        };
        for (const auto& o : order) {
            const QPoint first = centre(o.First);
            const QPoint second = centre(o.Second);
            EXPECT_LT(o.Above ? first.y() : first.x(), o.Above ? second.y() : second.x())
                << o.First << " / " << o.Second;
        }
        return texts;
    };
    // 打印快递单: the page holds each of those texts whole, nothing cut by
    // the paper's edge, and nothing is said.
    const auto printAndRead = [this](TFormPrintExpress& AForm, const QMap<QString, QString>& ATexts) {
        const qsizetype job = pdf.jobs.size() + 1;
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
        AForm.btnPrint->click();
        ASSERT_EQ(pdf.jobs.size(), job) << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        // Drawn over each other, each block's words are read in the order drawn.
        const QString words = Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(job), QStringLiteral("-")});
        const auto pages = longestshop::PageWords(words);
        ASSERT_EQ(pages.size(), 1);
        for (auto it = ATexts.cbegin(); it != ATexts.cend(); ++it)
            EXPECT_TRUE(longestshop::ReadsWhole(pages[0], it.value()))
                << it.key().toStdString() << ": " << it.value().toStdString();
        static const QRegularExpression size(
            QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
        const QRegularExpressionMatch page = size.match(words);
        ASSERT_TRUE(page.hasMatch());
        const QRectF paper(0, 0, page.captured(1).toDouble(), page.captured(2).toDouble());
        for (const longestshop::TPageWord& w : pages[0])
            EXPECT_TRUE(paper.contains(w.Box)) << w.Text.toStdString();
        const QStringList over = longestshop::DrawnOver(pages[0]);
        EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
    };
    // 填写面单 with 自动填写示范地址 for both parties.
    const auto fillWithTheDemo = [](TFormPrintExpress& AForm) {
        modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
            d->frmSenderReceiver->frmSender->btnInputDemo->click();
            d->frmSenderReceiver->frmReceiver->btnInputDemo->click();
            d->btnOK->click();
        });
        AForm.btnInputAddress->click();
        QApplication::processEvents();
    };
    const auto expectPublished = [&] {
        const TBillTemplate after = Stored(990001);
        EXPECT_EQ(after.PaperWidthMM, 150);
        EXPECT_EQ(after.PaperHeightMM, 100);
        EXPECT_EQ(after.BlocksConfig.toStdString(), published.BlocksConfig.toStdString());
        EXPECT_EQ(after.BlocksCrcCode.toStdString(), published.BlocksCrcCodeDef.toStdString());
    };

    QMap<QString, QString> printed;
    {
        TFormPrintExpress form;
        form.resize(1100, 700);
        form.show();
        QApplication::processEvents();
        TFrameBillForExpress* f = form.frmExpress;
        ASSERT_EQ(f->TemplateID(), 990001);
        modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
            typedkeys::Retype(d->EditFactWidth, QStringLiteral("150"));
            typedkeys::Retype(d->EditFactHeight, QStringLiteral("100"));
            d->btnOK->click();
        });
        ASSERT_TRUE(form.frmLeftTree);
        treenodeclick::Click(form.frmLeftTree->tvMenu, QStringLiteral("纸张大小"));
        ASSERT_EQ(f->BillPanel1->Sheet().PaperSizeText(), QStringLiteral("150 × 100 mm"));
        fillWithTheDemo(form);
        printed = shownBeyond(f);
        printAndRead(form, printed);
        form.close();
    }
    expectPublished();

    // Opened again, the design loaded on the smaller paper: the same.
    {
        TFormPrintExpress form;
        form.resize(1100, 700);
        form.show();
        QApplication::processEvents();
        fillWithTheDemo(form);
        const QMap<QString, QString> shown = shownBeyond(form.frmExpress);
        EXPECT_EQ(shown.keys(), printed.keys());
        printAndRead(form, shown);
        form.close();
    }
    expectPublished();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();

    // 纸张大小 back to 230 × 127: every block at its stored place, on the
    // screen and on the page, nothing over anything and nothing said.
    {
        TFormPrintExpress form;
        form.resize(1100, 700);
        form.show();
        QApplication::processEvents();
        TFrameBillForExpress* f = form.frmExpress;
        modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
            typedkeys::Retype(d->EditFactWidth, QStringLiteral("230"));
            typedkeys::Retype(d->EditFactHeight, QStringLiteral("127"));
            d->btnOK->click();
        });
        treenodeclick::Click(form.frmLeftTree->tvMenu, QStringLiteral("纸张大小"));
        ASSERT_EQ(f->BillPanel1->Sheet().PaperSizeText(), QStringLiteral("230 × 127 mm"));
        fillWithTheDemo(form);
        const qsizetype job = pdf.jobs.size() + 1;
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
        form.btnPrint->click();
        ASSERT_EQ(pdf.jobs.size(), job) << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        const QString words = Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(job), QStringLiteral("-")});
        const auto pages = longestshop::PageWords(words);
        ASSERT_EQ(pages.size(), 1);
        const QStringList over = longestshop::DrawnOver(pages[0]);
        EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
        TBillSheet& sheet = f->BillPanel1->Sheet();
        constexpr double ptPerMM = 72 / 25.4;
        for (auto it = place.globalMatch(published.BlocksConfig); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            SCOPED_TRACE(m.captured(1).toStdString());
            TTextBlock* b = nullptr;
            for (int i = 0; i < sheet.Blocks.Count(); ++i)
                if (sheet.Blocks[i]->ConfigLineString().contains(
                        QStringLiteral("[Name=%1]").arg(m.captured(1))))
                    b = dynamic_cast<TTextBlock*>(sheet.Blocks[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_DOUBLE_EQ(b->LeftMM(), m.captured(2).toDouble());
            EXPECT_DOUBLE_EQ(b->TopMM(), m.captured(3).toDouble());
            const QString text = b->TextToDraw();
            if (text.trimmed().isEmpty())
                continue;
            const QRectF box(
                QPointF(m.captured(2).toDouble() - 0.5, m.captured(3).toDouble() - 0.5) * ptPerMM,
                QPointF(m.captured(2).toDouble() + m.captured(4).toDouble() + 0.5,
                    m.captured(3).toDouble() + m.captured(5).toDouble() + 0.5)
                    * ptPerMM);
            QList<longestshop::TPageWord> inside;
            for (const longestshop::TPageWord& w : pages[0])
                if (box.contains(w.Box))
                    inside << w;
            EXPECT_TRUE(longestshop::ReadsWhole(inside, text)) << text.toStdString();
        }
        form.close();
    }
}
