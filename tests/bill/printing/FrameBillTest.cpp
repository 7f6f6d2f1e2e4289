/*
 * Drives the bill printing frame and its dialogs through whole user actions and checks what ends
 * up in the database, on the sheet, in the options file and in the messages. Most frame tests take
 * one path: AddTemplate puts in a row, the frame gets its bill id and then its template id, and
 * the outcome is read back. SetBillID has to come first, because a frame whose bill id is 0
 * refuses a template. A modal dialog blocks the call that opens it, so its handler is registered
 * with modaldriver::WhenShown beforehand and works the dialog from inside that call. Answers to
 * questions and file prompts are queued in ui in the same way, ahead of the action that needs
 * them.
 */
#include "bill/printing/FrameBill.h"
#include "BillPrintingFixture.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/model/HotData.h"

#include "app/CommonProcedure.h"
#include "app/Options.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/Block.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/DrawParams.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgBlockStyles.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "utils/widgets/xPrinter.h"

#include "bill/screens/FrameBlockEditer.h"
#include "support/ServerClick.h"
#include "support/TypedKeys.h"
#include "ui/CustomControls.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace framebilltest_detail {

// A printable leaf as the print layer makes one: save, remember, set up, print.
class TFrameBillLeaf : public TFrameBill {
    Q_OBJECT
public:
    using TFrameBill::TFrameBill;
    // Q_INVOKABLE enters the method in the meta-object, so it can be called by its name; no test
    // here calls it directly, and the quick print test reaches a print through QuickPrintClicked.
    // The class needs Q_OBJECT for this, which is why the .moc file is included at the end of this
    // source file.
    Q_INVOKABLE void PrintDocument_Silent()
    {
        // A save that fails ends the print here, before a value is remembered or a page is sent.
        if (!Sub_SaveTemplate_BeforePrint())
            return;
        SaveHotData();
        // The hot data is already stored when the printer is set up, so a false result here skips
        // the page but does not take back the remembered values.
        if (Sub_SetPrinterParams())
            TBillPrinter::PrintSheet(BillPanel1->Sheet(), QStringLiteral("快递单"));
    }
};

// Adds nothing to the shared fixture; it gives the tests below a suite name of their own while the
// setup stays in one place.
class FrameBillTest : public billprintingfixture::BillPrintingFixture { };

// Typed as keys that carry their text (an input method's Chinese included).
void TypeText(QWidget* AWidget, const QString& AText)
{
    typedkeys::Keys(AWidget, AText);
}

// Hidden actions are left out and a separator becomes "-", so a menu of A, separator and a hidden
// B gives {A, -}. An index into this list therefore matches an index into AMenu->actions() only as
// long as no action before it is hidden.
QStringList Captions(QMenu* AMenu)
{
    QStringList out;
    for (QAction* a : AMenu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace framebilltest_detail

using namespace framebilltest_detail;

TEST_F(FrameBillTest, QuickPrintOfATemplateWithOffsetsPrintsOneWidenedPage)
{
    // The last two numbers are the horizontal and the vertical offset in millimetres: this
    // template is 100 x 180 mm, moved 5 to the right and 3 up.
    AddTemplate(77, 100, 180, 5, -3);
    // The names are given out of order, so the menu expected below also shows that the printers
    // are sorted: A comes before B.
    printers.Names = {QStringLiteral("B"), QStringLiteral("A")};
    TFrameBillLeaf frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    ASSERT_EQ(frame.TemplateID(), 77);

    frame.BuildQuickPrintMenu(pkQuickPrintThenHold);
    EXPECT_EQ(Captions(frame.PopupMenuQuickPrint),
        QStringList({QStringLiteral("快速打印 - A"), QStringLiteral("快速打印 - B"),
            QStringLiteral("快速打印 - PDF 文件（虚拟打印机）"), QStringLiteral("控制面板\\打印机")}));
    // Index 1 is printer B because the menu is sorted. The click has to record B as the bill's
    // last printer and send exactly one job to it.
    frame.QuickPrintClicked(frame.PopupMenuQuickPrint->actions().at(1));
    EXPECT_EQ(names.Find_ByBillID(1001)->LastPrinterName, QStringLiteral("B"));
    ASSERT_EQ(pdf.jobs, QStringList({QStringLiteral("B")}));
    // Only an offset that pushes the print to the right or down needs more paper: +5 mm widens the
    // page from 100 to 105 mm, while -3 mm leaves the height at 180. In points that is 105 / 25.4
    // * 72 = 297.6, so 298, and 180 / 25.4 * 72 = 510.2, so 510.
    EXPECT_EQ(frame.BillPanel1->Sheet().ExpandPaperWidthMM, 5);
    EXPECT_EQ(frame.BillPanel1->Sheet().ExpandPaperHeightMM, 0);
    // 105 x 180 mm in whole points (100 mm would be 283).
    EXPECT_EQ(PdfPageSize(dir.filePath(QStringLiteral("job1.pdf"))), QStringLiteral("298 x 510 pts"));

    // The last printer is the checked item when the menu is built again.
    frame.BuildQuickPrintMenu(pkQuickPrintAndClose);
    // The menu is rebuilt for another print kind: the caption's prefix changes with the kind,
    // while the order of the printers stays. The check mark moves to B because the click above
    // made it the last printer.
    EXPECT_EQ(frame.PopupMenuQuickPrint->actions().at(0)->text(), QStringLiteral("快速打印并关闭 - A"));
    EXPECT_TRUE(frame.PopupMenuQuickPrint->actions().at(1)->isChecked());
    EXPECT_FALSE(frame.PopupMenuQuickPrint->actions().at(0)->isChecked());
}

TEST_F(FrameBillTest, SavingBeforePrintCountsEveryPrintAndSwitchingToTheSameTemplateWritesNothing)
{
    AddTemplate(5, 100, 180, 0, 0);
    TFrameBill frame;
    // The refused call must have no side effect beyond its one message: the template id stays 0,
    // and the same id is accepted further down once the bill id is set.
    frame.SetTemplateID(5); // no bill kind yet
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("BillID=0，请先设置BillID，再设置TemplateID"));
    EXPECT_EQ(frame.TemplateID(), 0);

    frame.SetBillID(1001);
    frame.SetTemplateID(5);
    // The added text block exists only on the sheet at this point. Setting the template id that is
    // already current must neither write it to the row nor reload the sheet, which is why the
    // stored layout is read before and after that call.
    frame.Sub_AddText();
    const QString before
        = db.DoSelect_Scalar(QStringLiteral("select BlocksConfig from t_Bill_Template")).toString();
    frame.SetTemplateID(5);
    EXPECT_EQ(
        db.DoSelect_Scalar(QStringLiteral("select BlocksConfig from t_Bill_Template")).toString(), before);

    // Taken before the saves as a lower bound for the stored print time. A TDateTime counts days,
    // so 1.0 / 86400 below is one second, and a stored time up to a second earlier than start
    // still passes.
    const TDateTime start = dtv::Now();
    // The second call finds no further design change, yet it has to raise the counter as well: the
    // total counts prints, not changes, and ends at 2.
    ASSERT_TRUE(frame.Sub_SaveTemplate_BeforePrint());
    ASSERT_TRUE(frame.Sub_SaveTemplate_BeforePrint());
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select TotalPrintedCount from t_Bill_Template")).toInt(), 2);
    TBillTemplate t;
    ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(5));
    EXPECT_GE(t.LastPrintedDateTime, start - 1.0 / 86400);
    EXPECT_FALSE(t.BlocksConfig.trimmed().isEmpty()); // the added text block was stored
}

TEST_F(FrameBillTest, DropDownValuesAreRememberedOncePerTrimmedValue)
{
    AddTemplate(6, 100, 180, 0, 0);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(6);
    TBillFieldList& fields = frame.BillPanel1->Sheet().Fields;
    // The cast and the IsCombo check guard the premise of the test: it is about the values of a
    // drop-down field, and with another kind of field the counts below would say nothing.
    auto* goods = dynamic_cast<TBillField_String*>(fields.Find_ByFieldName(QStringLiteral("货物内容")));
    ASSERT_TRUE(goods);
    ASSERT_TRUE(goods->IsCombo);
    // Three saves follow. " 书本 " and "书本" are the same value once trimmed, so they share one row
    // whose PrintedCount reaches 2; the three blanks trim to nothing and neither add a row nor
    // raise the count.
    goods->SetAsString(QStringLiteral(" 书本 "));
    frame.SaveHotData();
    goods->SetAsString(QStringLiteral("书本"));
    frame.SaveHotData();
    goods->SetAsString(QStringLiteral("   "));
    frame.SaveHotData();
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Hot_Data")).toInt(), 1);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select PrintedCount from t_Hot_Data")).toInt(), 2);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select InnerValue from t_Hot_Data")).toString(),
        QStringLiteral("书本"));

    // A value longer than its column is cut, never refused.
    TBillHotDataList list;
    // The 600 characters are accepted and kept as the first 500, which the reload at the end of
    // the test confirms from the database.
    EXPECT_TRUE(list.Try_AddNewData_SaveToDB(1001, QStringLiteral("备注"), QString(600, QChar(u'长'))));
    // The list was not loaded before, so it holds just the value added here although the table
    // already has the row for "书本". Only after LoadFromDB_ByBillID does it count 2.
    EXPECT_EQ(list.Count(), 1);
    // An empty value stores nothing, and is no failure.
    EXPECT_TRUE(list.Try_AddNewData_SaveToDB(1001, QStringLiteral("备注"), QString()));
    EXPECT_EQ(list.Count(), 1);
    list.LoadFromDB_ByBillID(1001);
    ASSERT_EQ(list.Count(), 2);
    // After loading, index 0 is the earlier "书本" and index 1 the long value.
    EXPECT_EQ(list.Items(1)->InnerValue.size(), 500);
}

TEST(ReturnNoCacheTest, KeepsTheFirstReceiverOfANumber)
{
    TReturnNoCacheList cache;
    TAddressRecord first;
    first.SetName(QStringLiteral("张三"));
    TAddressRecord other;
    other.SetName(QStringLiteral("李四"));
    // The number is trimmed and compared without regard to case, so " R001 " and "r001" are one
    // key. The second AddOne therefore returns null and leaves the first receiver in place.
    EXPECT_TRUE(cache.AddOne(QStringLiteral(" R001 "), first));
    EXPECT_EQ(cache.AddOne(QStringLiteral("r001"), other), nullptr);
    // A number of blanks only is no number: it is refused instead of becoming a key that other
    // blank numbers would match.
    EXPECT_EQ(cache.AddOne(QStringLiteral("  "), other), nullptr);
    // The lookup reports a conflict, not a mere presence: it returns the entry when the receiver
    // passed in differs from the recorded one, and null when the number is used again for the same
    // receiver.
    EXPECT_TRUE(cache.Find_ByReturnNo_ByReceiverRecord(QStringLiteral("R001"), other));
    EXPECT_EQ(cache.Find_ByReturnNo_ByReceiverRecord(QStringLiteral("R001"), first), nullptr);
}

TEST_F(FrameBillTest, NewTemplateRefusesNarrowPaperAndNumbersUserTemplatesFrom55550001)
{
    // An existing template with a low id shows that the number of a user template does not follow
    // the highest id in the table plus one: with 120 stored, the first one is still 55550001.
    AddTemplate(120, 100, 180, 0, 0);
    // One handler makes three attempts in the same dialog. A refused OK leaves it open, so the
    // next text can be entered: a width of 19.9 fails, then a height of 19 fails, then 100 x 100
    // is accepted.
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        d->EditTemplateName->setText(QStringLiteral("我的模板"));
        d->EditPaperWidth->setText(QStringLiteral("19.9"));
        d->btnOK->click();
        d->EditPaperWidth->setText(QStringLiteral("100"));
        d->EditPaperHeight->setText(QStringLiteral("19"));
        d->btnOK->click();
        // After a refusal the focus is in the box that was refused, so the user can type the
        // correction at once.
        EXPECT_EQ(d->focusWidget(), d->EditPaperHeight);
        d->EditPaperHeight->setText(QStringLiteral("100"));
        d->btnOK->click();
    });
    // Show returns only after the handler above has closed the dialog; its result is the id of the
    // template that was made.
    EXPECT_EQ(TDlgNewTemplate_UI::Show(nullptr, 1001), 55550001);
    ASSERT_GE(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("纸张宽度不正确！"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("纸张高度不正确！"));
    EXPECT_EQ(TBillTemplateDB::NextUserTemplateID(), 55550002);
    EXPECT_TRUE(templates.Find_ByTemplateID(55550001));
}

// 新建自定义模板 opens with the caret in the template's name, the proposed
// name selected: what is typed first names the template, the paper stays.
TEST_F(FrameBillTest, NewTemplateTakesTheFirstTypingAsItsName)
{
    AddTemplate(120, 100, 180, 0, 0);
    QString proposedWidth;
    modaldriver::WhenShown<TDlgNewTemplate>([&proposedWidth](TDlgNewTemplate* d) {
        // Read while the dialog is still untouched, then compared with the stored width: if the
        // typing had landed in the paper box, the two would differ.
        proposedWidth = d->EditPaperWidth->text();
        // The keys go to whatever has the focus, and the test sets none itself. That makes it fail
        // when the dialog opens with the caret anywhere but in the name.
        typedkeys::AtCaret(QStringLiteral("我的模板"));
        d->btnOK->click();
    });
    const int id = TDlgNewTemplate_UI::Show(nullptr, 1001);
    const TBillTemplate* made = templates.Find_ByTemplateID(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->TemplateName, QStringLiteral("我的模板"));
    EXPECT_EQ(QString::number(made->PaperWidthMM), proposedWidth);
}

// A name typed past what the template's column holds stops at the limit:
// the template is made with the name the box shows.
TEST_F(FrameBillTest, NewTemplateNameStopsAtWhatTheTemplateKeeps)
{
    AddTemplate(120, 100, 180, 0, 0);
    // One character more than the 50 that are kept, so exactly one key press has to be without
    // effect.
    const QString typed = QString(51, QLatin1Char('m'));
    QString shown;
    modaldriver::WhenShown<TDlgNewTemplate>([&](TDlgNewTemplate* d) {
        typedkeys::Type(d->EditTemplateName, typed);
        shown = d->EditTemplateName->text();
        d->btnOK->click();
        // A refused OK would leave the modal dialog open and Show would not return. Rejecting it
        // turns that case into failed expectations instead of a test that hangs.
        if (d->isVisible())
            d->reject();
    });
    const int id = TDlgNewTemplate_UI::Show(nullptr, 1001);
    EXPECT_EQ(shown, typed.left(50));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const TBillTemplate* made = templates.Find_ByTemplateID(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->TemplateName, shown);
}

// Ticks the first AnyCount field nodes of the picker and confirms.
void PickFields(TDlgSelectBlocks* ADialog, int ACount)
{
    // The count runs on across the trees, so ACount is a total and not a number per tree. Picture
    // 1 marks a field node that is not ticked yet; Toggle turns it into 2. With fewer such nodes
    // than ACount, the dialog is confirmed with those that were found.
    int picked = 0;
    for (QTreeWidget* tree : ADialog->tvList)
        for (QTreeWidgetItemIterator it(tree); *it && picked < ACount; ++it)
            if (TDlgSelectBlocks::PictureOf(*it) == 1) {
                TDlgSelectBlocks::Toggle(*it);
                ++picked;
            }
    ADialog->btnOK->click();
}

TEST_F(FrameBillTest, DesignOnTheBlankSheetMakesATemplateFirstAndSurvivesAReload)
{
    // Declared outside the inner block so that the layout outlives the first frame and can be
    // compared with the one a second frame loads.
    QString layout;
    {
        TFrameBill frame;
        frame.SetBillID(1001);
        // With no template set, the frame shows the blank sheet. Adding fields to it needs a
        // template to store them in, so Sub_AddSysBlocks opens the new-template dialog first and
        // the field picker after it; both handlers are registered before the call.
        ASSERT_EQ(frame.TemplateID(), 0);
        modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
            // No name proposed; the paper starts at 100 x 100 mm.
            EXPECT_EQ(d->windowTitle(), QStringLiteral("新建自定义模板 - 快递单"));
            EXPECT_EQ(d->EditTemplateName->text(), QString());
            EXPECT_EQ(d->EditPaperWidth->text(), QStringLiteral("100"));
            EXPECT_EQ(d->EditPaperHeight->text(), QStringLiteral("100"));
            // Paper and name only: a template the shop makes is no courier's.
            EXPECT_TRUE(d->findChildren<QComboBox*>().isEmpty());
            // The blanks around the name are there on purpose: the stored name is expected without
            // them.
            d->EditTemplateName->setText(QStringLiteral(" 我的快递单 "));
            d->btnOK->click();
        });
        modaldriver::WhenShown<TDlgSelectBlocks>([](TDlgSelectBlocks* d) { PickFields(d, 3); });
        ASSERT_TRUE(frame.Sub_AddSysBlocks());
        ASSERT_EQ(frame.TemplateID(), 55550001);
        // The new template also becomes the bill's last one, which the second frame relies on
        // below when it asks for the last template instead of naming an id.
        EXPECT_EQ(names.Find_ByBillID(1001)->LastTemplateID, 55550001);
        TBillSheet& sheet = frame.BillPanel1->Sheet();
        ASSERT_EQ(sheet.Blocks.Count(), 3);
        // One below another, apart, on the paper.
        for (int i = 0; i < 3; ++i) {
            // The paper's rectangle starts at 0,0 and has the sheet's size in pixels; a block
            // reaching over an edge would not be contained in it.
            EXPECT_TRUE(QRect(QPoint(0, 0), sheet.Size()).contains(sheet.Blocks[i]->Bounds())) << i;
            if (i > 0) {
                EXPECT_EQ(sheet.Blocks[i]->Left(), sheet.Blocks[0]->Left());
                // QRect::bottom() is top + height - 1, the last row inside the block. A block at
                // top 10 with height 20 has bottom 29, so the next one must start at 30 or lower
                // and the two cannot overlap.
                EXPECT_GT(sheet.Blocks[i]->Top(), sheet.Blocks[i - 1]->Bounds().bottom());
            }
        }
        layout = sheet.BlocksConfig();
        EXPECT_TRUE(frame.Sub_SaveDesign_WhenLeave());
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    }

    // After a restart: the stored template with its blocks.
    templates.LoadFromDB_All();
    TBillTemplate* t = templates.Find_ByTemplateID(55550001);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->TemplateName, QStringLiteral("我的快递单"));
    EXPECT_EQ(t->CompanyID, 0);
    EXPECT_EQ(t->BillID, 1001);
    EXPECT_EQ(t->PaperWidthMM, 100);
    TFrameBill again;
    again.SetBillID(1001);
    // The id is not named here: it comes from the LastTemplateID that the first frame left in
    // names.
    again.SetTemplateID(names.GetLastTemplateIDOrFirst_ByBillID(1001));
    EXPECT_EQ(again.BillPanel1->Sheet().BlocksConfig(), layout);
    // Loading a stored layout must not count as a change, or merely opening a template and leaving
    // it would write the row again.
    EXPECT_FALSE(again.BillPanel1->Sheet().IsDesignChanged());
}

TEST_F(FrameBillTest, CancellingTheNewTemplateLeavesTheBlankSheetAlone)
{
    TFrameBill frame;
    frame.SetBillID(1006);
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) { d->reject(); });
    // Margins belong to a template, so on the blank sheet this opens the new-template dialog
    // first. Rejecting it ends the whole action: false is returned, the id stays 0 and no row is
    // written.
    EXPECT_FALSE(frame.Sub_ModifyMargins());
    EXPECT_EQ(frame.TemplateID(), 0);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Bill_Template")).toInt(), 0);
}

TEST_F(FrameBillTest, LeavingAChangedDesignSavesItWithoutAQuestion)
{
    AddTemplate(20, 100, 150, 0, 0, 1006);
    AddTemplate(21, 100, 150, 0, 0, 1006);
    TFrameBill frame;
    frame.SetBillID(1006);
    // The frame first goes back and forth with unchanged designs. The message list is checked only
    // after the changed design is left too, so it covers both kinds of switch.
    frame.SetTemplateID(20);
    frame.SetTemplateID(21);
    frame.SetTemplateID(20);
    ASSERT_TRUE(frame.Sub_AddText());
    // Taken before the switch, because afterwards the sheet holds the layout of template 21.
    const QString design = frame.BillPanel1->Sheet().BlocksConfig().trimmed();
    frame.SetTemplateID(21);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(frame.TemplateID(), 21);
    TBillTemplate stored;
    // The row is read straight from the database into a fresh object, so a layout kept only in
    // memory would not pass.
    ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(20));
    EXPECT_EQ(stored.BlocksConfig.trimmed(), design);
    EXPECT_EQ(frame.BillPanel1->Sheet().Blocks.Count(), 0);
    EXPECT_FALSE(frame.BillPanel1->Sheet().IsDesignChanged());

    // Every block deleted: the template keeps the empty layout.
    frame.SetTemplateID(20);
    ASSERT_EQ(frame.BillPanel1->Sheet().Blocks.Count(), 1);
    // An empty layout is a real change and has to overwrite the stored one. If an empty config
    // were taken to mean that there is nothing to save, the deleted block would be back at the
    // next opening.
    frame.BillPanel1->Sheet().RemoveBlock(frame.BillPanel1->Sheet().Blocks[0]);
    EXPECT_TRUE(frame.Sub_SaveDesign_WhenLeave());
    ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(20));
    EXPECT_TRUE(stored.BlocksConfig.trimmed().isEmpty());
    EXPECT_FALSE(frame.BillPanel1->Sheet().IsDesignChanged());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

TEST(BillDesignDialogsTest, MarginsShowTheShortestExactText)
{
    // Zeros that add nothing are dropped while the digits that count stay: 2 becomes "2" and not
    // "2.0", and 0.25 keeps both decimals.
    EXPECT_EQ(TDlgBillMargins::MarginText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(TDlgBillMargins::MarginText(2), QStringLiteral("2"));
    EXPECT_EQ(TDlgBillMargins::MarginText(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(TDlgBillMargins::MarginText(-3), QStringLiteral("-3"));
}

TEST_F(FrameBillTest, DesignMenusFollowTheBillKind)
{
    TFrameBill frame;
    frame.SetBillID(1001);
    const QString sep = QStringLiteral("-");
    // Bill 1001 shows nine entries where bill 1006 shows 16 in the same menu. The two separators
    // next to each other are expected as they stand; Captions does not merge them.
    EXPECT_EQ(Captions(frame.PopupMenu_DesignTop),
        QStringList({QStringLiteral("添加字段"), QStringLiteral("添加勾选"), sep, sep,
            QStringLiteral("纸张大小"), QStringLiteral("页面边距"), sep, QStringLiteral("批量修改字体"),
            QStringLiteral("模板复位")}));
    TFrameBill label;
    label.SetBillID(1006);
    EXPECT_EQ(Captions(label.PopupMenu_DesignTop).size(), 16);
    EXPECT_EQ(Captions(label.PopupMenu_DesignTop).at(4), QStringLiteral("添加日期时间"));
    // The left design menu hangs below a named item, so it is reached through that item's menu()
    // and checked for being there before its captions are read.
    QMenu* left = label.Item(QStringLiteral("popLeftDesign_Root"))->menu();
    ASSERT_TRUE(left);
    EXPECT_EQ(Captions(left).at(4), QStringLiteral("添加日期"));
    EXPECT_EQ(label.Item(QStringLiteral("popLeftDesign_ModifyMargins"))->text(), QStringLiteral("页面边距"));
}

TEST_F(FrameBillTest, LinesAreCentredAndAtMostThreeQuartersOfThePanel)
{
    // The width is chosen to come out at whole pixels: 200 pixels at 96 per inch are 200 * 25.4 /
    // 96 = 52.92 mm, which the sheet turns back into 200.
    AddTemplate(8, 200.0 * 25.4 / 96, 100, 0, 0, 1006);
    TFrameBill frame;
    frame.SetBillID(1006);
    frame.SetTemplateID(8);
    ASSERT_EQ(frame.BillPanel1->Sheet().Width(), 200);
    TBlock* hor = frame.Sub_AddLine_Hor();
    ASSERT_TRUE(hor);
    // Three quarters of 200 is 150, and centring leaves (200 - 150) / 2 = 25 on the left.
    EXPECT_EQ(hor->Width(), 150);
    EXPECT_EQ(hor->Height(), 2);
    EXPECT_EQ(hor->Left(), 25);
    // A new line becomes the active block, so an action that works on the active block applies to
    // it straight away.
    EXPECT_EQ(frame.ActiveBlock(), hor);
}

// "添加勾选" puts the tick in the middle of the paper; "添加矩形" gives a
// rectangle of 3-pixel border and rounded corners of 30; both are stored so.
TEST_F(FrameBillTest, AnAddedTickIsCentredAndAnAddedRectangleKeepsItsBorderAndCorners)
{
    AddTemplate(8, 200.0 * 25.4 / 96, 100, 0, 0, 1006);
    {
        TFrameBill frame;
        frame.SetBillID(1006);
        frame.SetTemplateID(8);
        const QSize paper = frame.BillPanel1->Sheet().Size();
        ASSERT_EQ(paper.width(), 200);
        frame.Item(QStringLiteral("popTopDesign_AddCheck"))->trigger();
        TBlock* tick = frame.ActiveBlock();
        ASSERT_TRUE(tick && tick->BlockKindType == bkCheck);
        // The tick is 20 x 20 pixels, so on a paper 200 wide its left edge is at (200 - 20) / 2 =
        // 90; the top follows from the paper's height in the same way.
        EXPECT_EQ(tick->Bounds(), QRect((200 - 20) / 2, (paper.height() - 20) / 2, 20, 20));
        frame.Item(QStringLiteral("popTopDesign_AddRectangle"))->trigger();
        ASSERT_TRUE(frame.ActiveBlock() && frame.ActiveBlock()->BlockKindType == bkRectangle);
        // The design is saved while the first frame still exists; the second frame then has only
        // what was stored to build its sheet from.
        EXPECT_TRUE(frame.Sub_SaveDesign_WhenLeave());
    }
    templates.LoadFromDB_All();
    TFrameBill again;
    again.SetBillID(1006);
    again.SetTemplateID(8);
    const TBillSheet& sheet = again.BillPanel1->Sheet();
    ASSERT_EQ(sheet.Blocks.Count(), 2);
    const TBlock* tick = nullptr;
    const TGraphicBlock_Rectangle* box = nullptr;
    // The blocks are told apart by kind and type, not by position, so the test does not depend on
    // the order in which a stored layout is read back.
    for (int i = 0; i < 2; ++i) {
        if (sheet.Blocks[i]->BlockKindType == bkCheck)
            tick = sheet.Blocks[i];
        box = box ? box : dynamic_cast<const TGraphicBlock_Rectangle*>(sheet.Blocks[i]);
    }
    ASSERT_TRUE(tick && box);
    EXPECT_EQ(tick->Bounds(), QRect((200 - 20) / 2, (sheet.Height() - 20) / 2, 20, 20));
    EXPECT_EQ(box->BorderWidth, 3);
    EXPECT_EQ(box->RoundAngle, 30);
}

// An own template no longer among the favourites is deleted where it is
// still shown, in "更多模板"; the frame then leaves it. The software's own
// templates offer no delete there.
TEST_F(FrameBillTest, AnOwnTemplateOutOfTheFavouritesIsDeletedFromMoreTemplates)
{
    AddTemplate(11, 100, 180, 0, 0);
    AddTemplate(55550001, 100, 180, 0, 0, 1001, QStringLiteral("我的五联单"));
    // Only template 11 is a favourite, so the own template is reachable just through the dialog
    // with more templates.
    names.Find_ByBillID(1001)->BestTemplateIDs = QStringLiteral("11");
    TFrameBillServices& services = FrameBillServices();
    // std::exchange installs the real dialog as the service and hands back the former one, which
    // is put back after the trigger. The services object is shared, so a replacement left behind
    // would also serve later users. An ASSERT failing in the handler leaves only the handler, so
    // the restore still runs.
    const auto previous
        = std::exchange(services.SelectBillTemplate, [](QWidget* AOwner, int ABillID, int AOld) {
              return TDlgSelectBillTemplate_UI::Show(ABillID, AOld, AOwner);
          });
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(55550001);

    // Both starting values are the opposite of what is expected, so the test also fails if the
    // dialog does not open and the handler does not run.
    bool starterOffersDelete = true;
    int rowsAfter = -1;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        d->SetSelectedTemplateID(11);
        starterOffersDelete = d->btnDeleteOwn->isEnabled();
        d->SetSelectedTemplateID(55550001);
        ASSERT_TRUE(d->btnDeleteOwn->isEnabled());
        // The delete asks first. No answer is queued here, and the scripted user interface lets
        // the question through; its text is checked after the dialog has closed.
        d->btnDeleteOwn->click();
        rowsAfter = d->lvMain->topLevelItemCount();
        // The dialog is left without choosing a template. The frame must still move away from the
        // one that no longer exists, and it ends on 11.
        d->reject();
    });
    frame.findChild<QAction*>(QStringLiteral("popMoreTemplates"))->trigger();
    services.SelectBillTemplate = previous;
    EXPECT_FALSE(starterOffersDelete);
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("真的要删除模板“我的五联单”吗？")))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(rowsAfter, 1);
    EXPECT_EQ(
        db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Bill_Template where TemplateID=55550001"))
            .toInt(),
        0);
    EXPECT_EQ(frame.TemplateID(), 11);
}

TEST_F(FrameBillTest, FavouritesMenuListsFavouritesAndTheCurrentTemplateByCompany)
{
    // Templates 11 and 12 belong to company 1, 13 and 14 to company 2. Two companies are needed to
    // see the separator between groups, and 14 is there to stay out of the menu.
    for (auto [id, company] : {std::pair {11, 1}, std::pair {12, 1}, std::pair {13, 2}, std::pair {14, 2}}) {
        AddTemplate(id, 100, 180, 0, 0);
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set CompanyID=%1 where TemplateID=%2")
                .arg(company)
                .arg(id));
    }
    // The company ids were written past the template list in memory, so they are committed and the
    // list is loaded again before a menu is built from it.
    db.CommitTrans();
    templates.LoadFromDB_All();
    names.Find_ByBillID(1001)->BestTemplateIDs = QStringLiteral("11,13");
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(12);
    frame.BuildBestTemplatesMenu();
    // Favourites are 11 and 13 and the current template is 12, so 12 is listed in its company's
    // group although it is no favourite, while 14 is left out.
    EXPECT_EQ(Captions(frame.PopupMenuBestTemplates),
        QStringList({QStringLiteral("模板11"), QStringLiteral("模板12"), QStringLiteral("-"),
            QStringLiteral("模板13"), QStringLiteral("-"), QStringLiteral("模板管理"),
            QStringLiteral("删除不用的模板"), QStringLiteral("-"),
            QStringLiteral("更多模板...（软件会自动更新模板）")}));
    // Separators carry no text a menu style could show.
    for (QAction* a : frame.PopupMenuBestTemplates->actions()) {
        if (a->isSeparator()) {
            EXPECT_EQ(a->text(), QString());
        }
    }
    QAction* current = frame.PopupMenuBestTemplates->actions().at(1);
    EXPECT_TRUE(current->isChecked());
    // Index 3 is template 13: the actions are 11, 12, the separator between the companies, then
    // 13.
    frame.BestTemplateClicked(frame.PopupMenuBestTemplates->actions().at(3));
    EXPECT_EQ(frame.TemplateID(), 13);
    EXPECT_EQ(names.Find_ByBillID(1001)->LastTemplateID, 13);

    // Removing both favourites leaves the current template alone in the menu.
    modaldriver::WhenShown<TDlgDeleteBillTemplates>([](TDlgDeleteBillTemplates* d) {
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 3); // 11, a separator, 13
        EXPECT_EQ(d->lvMain->currentItem()->text(0), QStringLiteral("模板13"));
        // The dialog starts on template 13, the id passed to Show_ByBillID, so the first delete
        // takes 13. Item 0, template 11, is then selected by hand and removed through
        // DeleteSelected directly.
        d->btnDeleteSelected->click();
        d->lvMain->setCurrentItem(d->lvMain->topLevelItem(0));
        d->DeleteSelected();
        d->btnClose->click();
    });
    EXPECT_FALSE(TDlgDeleteBillTemplates_UI::Show_ByBillID(1001, 13));
    EXPECT_EQ(names.Find_ByBillID(1001)->BestTemplateIDs, QString());
    frame.BuildBestTemplatesMenu();
    // With no favourite left, template 13 is still listed because it is the current one. Six
    // entries remain: the template, a separator, the two management entries, another separator and
    // the entry for more templates.
    EXPECT_EQ(Captions(frame.PopupMenuBestTemplates).first(), QStringLiteral("模板13"));
    EXPECT_EQ(Captions(frame.PopupMenuBestTemplates).size(), 6);
}

// 常用快递模板 › 删除不用的模板 (an Enter at its opening removes nothing) ›
// 删除全部模板, then 模板管理 › 新建自定义模板: an Enter at once makes no
// template (no name is proposed); the one named then is among the
// favourites the next start reads, each template once.
TEST_F(FrameBillTest, ANewTemplateAfterEveryFavouriteWentIsAFavouriteOnce)
{
    AddTemplate(11, 230, 127, 0, 0);
    AddTemplate(12, 230, 127, 0, 0);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(11);
    frame.BuildBestTemplatesMenu();
    // The menu items are children of the frame with object names, and the lookup reports the name
    // it did not find.
    const auto item = [&frame](const char* AName) {
        QAction* a = frame.findChild<QAction*>(QLatin1String(AName));
        EXPECT_TRUE(a) << AName;
        return a;
    };
    modaldriver::WhenShown<TDlgDeleteBillTemplates>([](TDlgDeleteBillTemplates* d) {
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 2);
        // An Enter at the opening removes nothing.
        typedkeys::AtCaret(QStringLiteral("\r"));
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 2);
        d->btnDeleteAll->click();
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 0);
        d->btnClose->click();
    });
    item("popDeleteTemplates")->trigger();
    // Only the favourites are emptied; the templates themselves stay, as the list expected at the
    // end shows.
    EXPECT_EQ(names.Find_ByBillID(1001)->BestTemplateIDs, QString());

    QString proposed;
    bool refusedAtOnce = false;
    modaldriver::WhenShown<TDlgNewTemplate>([&](TDlgNewTemplate* d) {
        // The three proposed texts are joined into one string, so a single comparison shows an
        // empty name and a paper of 100 x 100.
        proposed = QStringList(
            {d->EditTemplateName->text(), d->EditPaperWidth->text(), d->EditPaperHeight->text()})
                       .join(QLatin1Char('|'));
        typedkeys::AtCaret(QStringLiteral("\r"));
        // Still being visible after an Enter is the sign of the refusal; the same dialog then
        // takes the name, with "\r" as the Enter that confirms it.
        refusedAtOnce = d->isVisible();
        typedkeys::AtCaret(QStringLiteral("我的模板\r"));
    });
    item("popNewTemplate")->trigger();
    EXPECT_EQ(proposed, QStringLiteral("|100|100"));
    EXPECT_TRUE(refusedAtOnce);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("模板名称不能为空！"));
    ASSERT_EQ(frame.TemplateID(), 55550001);
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select TemplateName from t_Bill_Template where TemplateID=55550001")),
        QStringLiteral("我的模板"));
    // A fresh object stands for the next start: the bills come from the resources first and the
    // stored options are then laid over them, so the favourites read here are the ones that were
    // written and not those in memory.
    TBillNames next;
    next.LoadBillNamesFromRes();
    next.LoadOptionsFromIni_AllBills();
    // Adding a template while the favourites are empty brings 11 and 12 back beside the new one,
    // each id once, instead of leaving the new template alone in the list.
    EXPECT_EQ(next.Find_ByBillID(1001)->BestTemplateIDs, QStringLiteral("11,12,55550001"));
}

TEST_F(FrameBillTest, PaperSizeDialogStoresTheRealSizeAsPlainPaper)
{
    AddTemplate(9, 100, 180, 0, 0, 1006);
    // FactWidth is set to 210 beside a PaperWidthMM of 100, so the 210.0 in the dialog shows which
    // of the two it proposes.
    ExecOrFail(db, QStringLiteral("update t_Bill_Template set FactWidth=210 where TemplateID=9"));
    db.CommitTrans();
    templates.LoadFromDB_All();
    TFrameBill frame;
    frame.SetBillID(1006);
    frame.SetTemplateID(9);
    modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
        EXPECT_EQ(d->EditFactWidth->text(), QStringLiteral("210.0"));
        EXPECT_EQ(d->EditFactHeight->text(), QStringLiteral("180.0"));
        // The first OK is refused because of "abc" and leaves the dialog open; the second one,
        // with 150, closes it.
        d->EditFactHeight->setText(QStringLiteral("abc"));
        d->btnOK->click();
        d->EditFactHeight->setText(QStringLiteral("150"));
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.Sub_ModifyPaperSize());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("无效的数字，请重新输入"));
    TBillTemplate t;
    ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(9));
    // Confirming moves the real size into the paper size: PaperWidthMM goes from 100 to 210 and
    // FactWidth is cleared to 0, so from then on only one width is in force.
    EXPECT_EQ(t.PaperWidthMM, 210);
    EXPECT_EQ(t.PaperHeightMM, 150);
    EXPECT_EQ(t.FactWidth, 0);
    EXPECT_DOUBLE_EQ(frame.BillPanel1->Sheet().PaperWidthMM(), 210);

    // A waybill template without a picture is sized the same way; its outline follows.
    AddTemplate(10, 230, 127, 0, 0, 1001);
    // A second frame with another bill kind takes the same dialog, the one without a picture,
    // because its template has none.
    TFrameBill waybill;
    waybill.SetBillID(1001);
    waybill.SetTemplateID(10);
    modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
        d->EditFactWidth->setText(QStringLiteral("241"));
        d->EditFactHeight->setText(QStringLiteral("140"));
        d->btnOK->click();
    });
    EXPECT_TRUE(waybill.Sub_ModifyPaperSize());
    EXPECT_EQ(waybill.BillPanel1->Sheet().PaperSizeText(), QStringLiteral("241 × 140 mm"));
    EXPECT_TRUE(waybill.BillPanel1->Sheet().ShowsPaperOutline());
}

// A label template made at 新建自定义模板 keeps its paper when 纸张大小 is
// confirmed as shown; one changed there is stored as plain paper.
TEST_F(FrameBillTest, PaperSizeConfirmedAsShownKeepsANewTemplatesRow)
{
    AddTemplate(9, 100, 180, 0, 0, 1006);
    TFrameBill frame;
    frame.SetBillID(1006);
    frame.SetTemplateID(9);
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        typedkeys::AtCaret(QStringLiteral("我的标签"));
        d->btnOK->click();
    });
    frame.findChild<QAction*>(QStringLiteral("popNewTemplate"))->trigger();
    const int id = frame.TemplateID();
    ASSERT_NE(id, 9);
    // Reads the row anew at each call and gives it as "paper size, real size", so one string shows
    // whether a step changed any of the four numbers.
    const auto stored = [id] {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(id));
        return QStringLiteral("%1x%2 %3x%4")
            .arg(t.PaperWidthMM)
            .arg(t.PaperHeightMM)
            .arg(t.FactWidth)
            .arg(t.FactHeight);
    };
    // A template made in the dialog starts with its real size equal to its paper size, unlike the
    // plain paper that a changed size leaves behind.
    EXPECT_EQ(stored(), QStringLiteral("100x100 100x100"));
    modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
        EXPECT_EQ(d->EditFactHeight->text(), QStringLiteral("100.0"));
        d->btnOK->click();
    });
    frame.findChild<QAction*>(QStringLiteral("popLeftDesign_ModifyPaperSize"))->trigger();
    // OK without an edit must not count as a change: if it did, the row would turn into 100x100
    // 0x0.
    EXPECT_EQ(stored(), QStringLiteral("100x100 100x100"));
    EXPECT_EQ(frame.BillPanel1->Sheet().PaperSizeText(), QStringLiteral("100 × 100 mm"));

    modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
        typedkeys::Retype(d->EditFactHeight, QStringLiteral("120"));
        d->btnOK->click();
    });
    frame.findChild<QAction*>(QStringLiteral("popLeftDesign_ModifyPaperSize"))->trigger();
    // One changed side is enough to store the whole size as plain paper: the height becomes 120
    // and both real sizes are cleared to 0.
    EXPECT_EQ(stored(), QStringLiteral("100x120 0x0"));
}

// "纸张大小" takes what the new-template dialog takes, on a template the
// program brought and on one the shop made: a side from 20 to 2000 mm.
// Anything else is refused naming the side and what was typed, and the
// template, the panel and the database keep the paper they had.
TEST_F(FrameBillTest, PaperSizeRefusesWhatTheNewTemplateDialogRefuses)
{
    struct Case {
        const char* Width;
        const char* Height;
        const char* Told;
    };
    // The cases stand just outside the limits (19.9 and 2000.5), at zero and below it, at an empty
    // and a blank box, and at "3e3", which reads as the number 3000 and is therefore out of range.
    // Only "abc" is no number and gets a message of its own that names no side.
    const Case cases[] {
        {"-50", "120", "纸张宽度不正确！\r\n\r\n输入的是“-50”，请输入20到2000之间的毫米数。"},
        {"0", "120", "纸张宽度不正确！\r\n\r\n输入的是“0”，请输入20到2000之间的毫米数。"},
        {"", "120", "纸张宽度不正确！\r\n\r\n宽度没有填写，请输入20到2000之间的毫米数。"},
        {"19.9", "120", "纸张宽度不正确！\r\n\r\n输入的是“19.9”，请输入20到2000之间的毫米数。"},
        {"2000.5", "120", "纸张宽度不正确！\r\n\r\n输入的是“2000.5”，请输入20到2000之间的毫米数。"},
        {"3e3", "120", "纸张宽度不正确！\r\n\r\n输入的是“3e3”，请输入20到2000之间的毫米数。"},
        {"150", "abc", "无效的数字，请重新输入"},
        {"150", "-50", "纸张高度不正确！\r\n\r\n输入的是“-50”，请输入20到2000之间的毫米数。"},
        {"150", " ", "纸张高度不正确！\r\n\r\n高度没有填写，请输入20到2000之间的毫米数。"},
    };
    AddTemplate(9, 100, 180, 0, 0, 1006);
    AddTemplate(55550001, 100, 150, 0, 0, 1006, QStringLiteral("我的标签"));
    for (const int id : {9, 55550001}) {
        SCOPED_TRACE(id);
        TFrameBill frame;
        frame.SetBillID(1006);
        frame.SetTemplateID(id);
        // The size shown and the size stored are taken before the cases run, so each refusal is
        // compared with the state the template had at the start.
        const QString shown = frame.BillPanel1->Sheet().PaperSizeText();
        const QString stored = db.DoSelect_ScalarStr(QStringLiteral(
            "select PaperWidthMM || 'x' || PaperHeightMM from t_Bill_Template where TemplateID=%1")
                                                         .arg(id));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
            // Cleared for each case, because the check below expects exactly one message.
            ui.Messages.clear();
            modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([&c](TDlgBillPaperSize_NoJpg* d) {
                for (QLineEdit* e : {d->EditFactWidth, d->EditFactHeight}) {
                    const QString typed = QString::fromUtf8(e == d->EditFactWidth ? c.Width : c.Height);
                    typedkeys::Retype(e, typed);
                    // Nothing typed over the selection: the user deletes it.
                    if (typed.isEmpty())
                        typedkeys::Key(e, Qt::Key_Delete, QString());
                }
                d->btnOK->click();
                // The dialog must still be open after OK; the handler then closes it with reject,
                // which is why Sub_ModifyPaperSize returns false.
                EXPECT_TRUE(d->isVisible());
                // A text that is no number (only the height here) is refused where it was typed.
                const bool widthRefused = QString::fromUtf8(c.Told).contains(QStringLiteral("宽度"));
                // The box expected to have the focus is worked out from the message: one that
                // speaks of the width points to the width box, anything else to the height box.
                // That also covers "abc", which is typed only as a height.
                QLineEdit* refused = widthRefused ? d->EditFactWidth : d->EditFactHeight;
                EXPECT_EQ(d->focusWidget(), refused);
                d->reject();
            });
            EXPECT_FALSE(frame.Sub_ModifyPaperSize());
            ASSERT_EQ(ui.Messages.size(), 1);
            EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.Told));
            EXPECT_EQ(frame.BillPanel1->Sheet().PaperSizeText(), shown);
            EXPECT_EQ(db.DoSelect_ScalarStr(
                          QStringLiteral("select PaperWidthMM || 'x' || PaperHeightMM from t_Bill_Template "
                                         "where TemplateID=%1")
                              .arg(id)),
                stored);
        }
        // The limits themselves are paper.
        modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* d) {
            // This runs after the refusals because it does change the template: 20 and 2000 are
            // both accepted, so the range includes its ends.
            typedkeys::Retype(d->EditFactWidth, QStringLiteral("20"));
            typedkeys::Retype(d->EditFactHeight, QStringLiteral("2000"));
            d->btnOK->click();
        });
        EXPECT_TRUE(frame.Sub_ModifyPaperSize());
        EXPECT_EQ(frame.BillPanel1->Sheet().PaperSizeText(), QStringLiteral("20 × 2000 mm"));
    }

    // The new-template dialog refuses the same sides.
    ui.Messages.clear();
    // The name and the height are valid here, so the width of 2000.5 is the only reason left for
    // the refusal. The message is the short one, without the text that was typed.
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        typedkeys::Type(d->EditTemplateName, QStringLiteral("我的标签"));
        typedkeys::Retype(d->EditPaperWidth, QStringLiteral("2000.5"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    // A cancelled dialog returns 0, which is no template id.
    EXPECT_EQ(TDlgNewTemplate_UI::Show(nullptr, 1006), 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("纸张宽度不正确！"));
}

TEST_F(FrameBillTest, FieldPickerOffersEightDateTimePartsAndAddsTheChosenBlocks)
{
    AddTemplate(10, 230, 127, 0, 0);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(10);
    modaldriver::WhenShown<TDlgSelectBlocks>([](TDlgSelectBlocks* d) {
        QStringList texts;
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidget* tree : d->tvList)
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (TDlgSelectBlocks::PictureOf(*it) > 0
                    && (*it)->text(0).startsWith(QStringLiteral("发件时间"))) {
                    // Only the part before the first blank is kept: the name of the field part
                    // without its padding and its value.
                    texts << (*it)->text(0).section(QLatin1Char(' '), 0, 0);
                    nodes << *it;
                }
        EXPECT_EQ(texts,
            QStringList({QStringLiteral("发件时间"), QStringLiteral("发件时间(日期)"),
                QStringLiteral("发件时间(时间)"), QStringLiteral("发件时间(年)"),
                QStringLiteral("发件时间(月)"), QStringLiteral("发件时间(日)"),
                QStringLiteral("发件时间(时)"), QStringLiteral("发件时间(分)")}));
        ASSERT_EQ(nodes.size(), 8);
        EXPECT_EQ(nodes[0]->text(0).indexOf(QStringLiteral("- ")), 24); // padded with "-" to 25 characters
        // Each node shows its part of the field's date-time, the whole one too.
        const QStringList patterns {QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"),
            QStringLiteral("\\d{4}-\\d\\d-\\d\\d"), QStringLiteral("\\d\\d:\\d\\d"), QStringLiteral("\\d{4}"),
            QStringLiteral("\\d\\d"), QStringLiteral("\\d\\d"), QStringLiteral("\\d\\d"),
            QStringLiteral("\\d\\d")};
        for (int i = 0; i < 8; ++i) {
            // The text is cut at the first "- ", dash and blank together. A dash inside a date
            // such as 2001-02-03 has no blank after it, so the value stays whole.
            const QString value = nodes[i]->text(0).section(QStringLiteral("- "), 1).trimmed();
            EXPECT_TRUE(
                QRegularExpression(QLatin1Char('^') + patterns[i] + QLatin1Char('$')).match(value).hasMatch())
                << nodes[i]->text(0).toStdString();
        }
        // Node 1 is the date part. Toggle turns its picture from 1 into 2, and its name is then
        // expected in the layout of the sheet.
        TDlgSelectBlocks::Toggle(nodes[1]);
        EXPECT_EQ(TDlgSelectBlocks::PictureOf(nodes[1]), 2);
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.Sub_AddSysBlocks());
    EXPECT_TRUE(frame.BillPanel1->Sheet().BlocksConfig().contains(QStringLiteral("发件时间(日期)")));
}

TEST_F(FrameBillTest, BatchFontRestylesTextBlocksButNotTicksAndIsRemembered)
{
    AddTemplate(15, 230, 127, 0, 0, 1006);
    TFrameBill frame;
    frame.SetBillID(1006);
    frame.SetTemplateID(15);
    TBlock* text = frame.Sub_AddText();
    TBlock* tick = frame.Sub_AddCheck();
    ASSERT_TRUE(text && tick);
    // Kept before the dialog runs, because the tick must have the same font afterwards while the
    // text block changes.
    const QString tickFont = tick->Styles().FontName();
    modaldriver::WhenShown<TDlgChangeBlocksFont>([](TDlgChangeBlocksFont* d) {
        EXPECT_EQ(d->FontName(), QStringLiteral("宋体"));
        EXPECT_EQ(d->FontSize(), 14);
        d->cboFontName->setCurrentText(QStringLiteral("黑体"));
        d->SetFontSize(18);
        d->btnFontBold->setChecked(true);
        d->btnOK->click();
    });
    ASSERT_TRUE(frame.Sub_ModifyFontBatch());
    EXPECT_EQ(text->Styles().FontName(), QStringLiteral("黑体"));
    EXPECT_EQ(text->Styles().FontSize(), 18);
    EXPECT_TRUE(text->Styles().FontIsBold());
    EXPECT_EQ(tick->Styles().FontName(), tickFont);

    // The next dialog starts from the remembered font, and closing it
    // unconfirmed leaves the remembered font as it was.
    // Its "设置为默认字体" stores the font shown as the default, in the options
    // file's form of a font.
    modaldriver::WhenShown<TDlgChangeBlocksFont>([](TDlgChangeBlocksFont* d) {
        EXPECT_EQ(d->FontName(), QStringLiteral("黑体"));
        EXPECT_EQ(d->FontSize(), 18);
        EXPECT_EQ(d->FontStyle(), 1);
        EXPECT_EQ(d->btnSetDefaultFont->text(), QStringLiteral("设置为默认字体"));
        EXPECT_TRUE(d->btnSetDefaultFont->isVisible());
        // Italic is added to the bold already on, the default is stored, and then the dialog is
        // rejected. So the default font reads Bold|Italic while the batch font still reads Bold:
        // the two are stored separately, and only OK writes the batch font.
        d->btnFontItalic->setChecked(true);
        d->btnSetDefaultFont->click();
        d->reject();
    });
    EXPECT_FALSE(frame.Sub_ModifyFontBatch());
    QString stored;
    TOptions_BillControls::AccessIni_DefaultFont(rwRead, stored);
    EXPECT_EQ(stored, QStringLiteral("黑体,18,Bold|Italic"));
    TOptions_BillControls::AccessIni_BatchFont(rwRead, stored);
    EXPECT_EQ(stored, QStringLiteral("黑体,18,Bold"));
    // A font remembered by an earlier version (styles as a number) reads the same.
    stored = QStringLiteral("楷体,12,2");
    // AccessIni_BatchFont takes the variable for both directions: here it writes the text just put
    // into it, and with rwRead it fills the same variable.
    TOptions_BillControls::AccessIni_BatchFont(rwWrite, stored);
    modaldriver::WhenShown<TDlgChangeBlocksFont>([](TDlgChangeBlocksFont* d) {
        EXPECT_EQ(d->FontName(), QStringLiteral("楷体"));
        EXPECT_EQ(d->FontSize(), 12);
        EXPECT_EQ(d->FontStyle(), 2);
        d->reject();
    });
    EXPECT_FALSE(frame.Sub_ModifyFontBatch());

    // A default font the options file does not take is said so, never
    // announced as set; the stored default stays.
    TOptions_BillControls::AccessIni_DefaultFont(rwRead, stored);
    const QString before = stored;
    QFile options(TOptions_BillControls::OptionsIniFileName());
    ASSERT_TRUE(options.exists());
    const QFileDevice::Permissions writable = options.permissions();
    // Without write permission the options file cannot take the new default. The old permissions
    // are kept in writable and put back as soon as the dialog is closed, since later writes need
    // them.
    ASSERT_TRUE(options.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser));
    ui.Messages.clear();
    ui.Hints.clear();
    modaldriver::WhenShown<TDlgChangeBlocksFont>([](TDlgChangeBlocksFont* d) {
        d->btnFontBold->setChecked(true);
        d->btnSetDefaultFont->click();
        d->reject();
    });
    EXPECT_FALSE(frame.Sub_ModifyFontBatch());
    options.setPermissions(writable);
    // Exactly one message reports the failed store, and the hint that announces a default font
    // must be missing; the two together would contradict each other.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("字体设置没有保存")))
        << ui.LastMessage().toStdString();
    EXPECT_FALSE(ui.Hints.contains(QStringLiteral("已设置为默认字体")));
    TOptions_BillControls::AccessIni_DefaultFont(rwRead, stored);
    EXPECT_EQ(stored, before);
}

// The batch font's size typed the way a user does, then 确定: a size with
// letters changed every font but its size without a word; now it is named
// with what was typed, the dialog stays and no block changes. A key or a
// scan with Enter where the dialog opens is no font name either.
TEST_F(FrameBillTest, BatchFontSizeIsTakenAsTypedOrNamed)
{
    AddTemplate(15, 230, 127, 0, 0, 1006);
    struct Case {
        const char* Typed;
        const char* Message; // "" when taken
        int Size; // the text block's size afterwards
        bool AtOpening = false; // typed where the caret starts, then Enter
    };
    // An empty Message marks a size that is accepted. Size is the text block's size afterwards, so
    // it stays at the starting 11 in the refused cases. The two AtOpening cases type into the font
    // name, where the caret starts, and not into the size.
    const Case cases[] = {
        {"2", "没有名为“2”的字体，请从列表中选择字体。", 11, true},
        {"6901234567890", "没有名为“6901234567890”的字体，请从列表中选择字体。", 11, true},
        {"16", "", 16},
        // The list offers 72 and 10: a size typed is kept as typed.
        {"7", "", 7},
        {"1", "", 1},
        {"12abc", "字号“12abc”不是数字，请重新输入。", 11},
        {"10.5", "字号“10.5”不是整数，请重新输入。", 11},
        {"0", "字号“0”超出范围，只能在1到2147483647之间，请重新输入。", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        ui.Messages.clear();
        TFrameBill frame;
        frame.SetBillID(1006);
        frame.SetTemplateID(15);
        TBlock* text = frame.Sub_AddText();
        ASSERT_NE(text, nullptr);
        // The starting font differs from the 黑体 chosen below, and 11 differs from the sizes that
        // are accepted, so a block that was not restyled is told apart from one that was.
        text->Styles().SetFontName(QStringLiteral("宋体"));
        text->Styles().SetFontSize(11);
        bool stayedOpen = false;
        modaldriver::WhenShown<TDlgChangeBlocksFont>([&](TDlgChangeBlocksFont* d) {
            if (c.AtOpening) {
                d->activateWindow();
                typedkeys::AtCaret(QString::fromUtf8(c.Typed) + u'\r');
            } else {
                d->cboFontName->setCurrentText(QStringLiteral("黑体"));
                typedkeys::Retype(d->cboFontSize, QString::fromUtf8(c.Typed));
                d->btnOK->click();
            }
            // Read before the reject, which would close the dialog in either case and hide whether
            // OK had refused.
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->reject();
        });
        // *c.Message is the first character of the text, which is zero for an empty one. An
        // accepted size therefore expects true here, a closed dialog on the next line and the new
        // font at the end.
        EXPECT_EQ(frame.Sub_ModifyFontBatch(), !*c.Message);
        EXPECT_EQ(stayedOpen, *c.Message != 0);
        EXPECT_EQ(ui.LastMessage().toStdString(), c.Message);
        EXPECT_EQ(text->Styles().FontSize(), c.Size);
        EXPECT_EQ(text->Styles().FontName(), *c.Message ? QStringLiteral("宋体") : QStringLiteral("黑体"));
    }
}

// 修改字体 typed at its opening: "2" and Enter is refused, 设置为默认字体
// refuses it too, then the dialog is cancelled by Esc or by Tab to 取消 and
// Enter. The options file is as it was (a cancel remembers nothing, least of
// all a refused name), and no block changes. A name the file holds that is no font (an earlier version stored
// the refused "2") is refused at the next opening's Enter as a typed one is.
TEST_F(FrameBillTest, BatchFontCancelledStoresNothingAndANameThatIsNoFontIsRefused)
{
    AddTemplate(15, 230, 127, 0, 0, 1006);
    const QString optionsFile = TOptions_BillControls::OptionsIniFileName();
    ASSERT_FALSE(optionsFile.isEmpty());
    // A missing file reads as empty, like an empty one. In the cases without a stored font this
    // shows that the cancelled dialog left no content behind.
    const auto fileText = [&optionsFile] {
        QFile f(optionsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto cancel = [](TDlgChangeBlocksFont* d, bool AByTab) {
        if (!AByTab) {
            typedkeys::Esc(d->focusWidget() ? d->focusWidget() : d);
            return;
        }
        // Tabs on until the cancel button has the focus. The limit of 20 steps ends the loop if
        // the button cannot be reached, and the assertion after it then reports that.
        for (int n = 0; n < 20 && d->focusWidget() != d->btnCancel; ++n)
            typedkeys::Tab(d->focusWidget() ? d->focusWidget() : d);
        ASSERT_EQ(d->focusWidget(), d->btnCancel);
        typedkeys::Enter(d->btnCancel);
    };
    struct Case {
        const char* Stored; // the batch font the file holds before; nullptr: none
        const char* Typed; // at the opening, before Enter
        bool ByTab;
    };
    // In the last two cases nothing is typed: the Enter alone confirms the name "2" that the file
    // already holds, and it has to be refused like a typed one.
    const Case cases[] = {
        {nullptr, "2", false},
        {nullptr, "2", true},
        {"黑体,18,Bold", "2", false},
        {"黑体,18,Bold", "6901234567890", true},
        {"2,14,NoStyle", "", false},
        {"2,14,NoStyle", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.Stored ? c.Stored : "none") + " / " + c.Typed + (c.ByTab ? " / Tab" : " / Esc"));
        // Each case starts without an options file, so that neither a font stored by the case
        // before nor its default is left over.
        QFile::remove(optionsFile);
        if (c.Stored) {
            QString font = QString::fromUtf8(c.Stored);
            TOptions_BillControls::AccessIni_BatchFont(rwWrite, font);
        }
        // Taken after the case's own font is written and before the dialog opens, so the
        // comparison at the end covers only what the dialog does.
        const QByteArray before = fileText();
        ui.Messages.clear();
        TFrameBill frame;
        frame.SetBillID(1006);
        frame.SetTemplateID(15);
        TBlock* text = frame.Sub_AddText();
        ASSERT_NE(text, nullptr);
        text->Styles().SetFontName(QStringLiteral("宋体"));
        text->Styles().SetFontSize(11);
        text->Styles().SetFontIsBold(true);
        bool refusedAndOpen = false;
        modaldriver::WhenShown<TDlgChangeBlocksFont>([&](TDlgChangeBlocksFont* d) {
            d->activateWindow();
            typedkeys::AtCaret(QString::fromUtf8(c.Typed) + u'\r');
            refusedAndOpen = d->isVisible();
            if (!refusedAndOpen)
                return;
            // Nor is it stored as the default.
            d->btnSetDefaultFont->click();
            // One message comes from the Enter and one from the button that sets the default; both
            // refuse the same name.
            EXPECT_EQ(ui.Messages.size(), 2);
            cancel(d, c.ByTab);
        });
        EXPECT_FALSE(frame.Sub_ModifyFontBatch());
        EXPECT_TRUE(refusedAndOpen);
        // The name expected in the message is the typed one or, where nothing was typed, the "2"
        // from the file.
        const QString name = *c.Typed ? QString::fromUtf8(c.Typed) : QStringLiteral("2");
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("没有名为“%1”的字体，请从列表中选择字体。").arg(name));
        EXPECT_EQ(fileText().toStdString(), before.toStdString());
        EXPECT_EQ(text->Styles().FontName(), QStringLiteral("宋体"));
        EXPECT_EQ(text->Styles().FontSize(), 11);
        // The block was bold before. The dialog's own style must not have reached it, so the flag
        // is checked along with the name and the size.
        EXPECT_TRUE(text->Styles().FontIsBold());
    }
}

TEST_F(FrameBillTest, MouseWheelScrollsByItsDelta)
{
    // 500 mm are about 1890 pixels at 96 per inch, far more than a window 300 high, so the scroll
    // bar has room for both steps.
    AddTemplate(16, 230, 500, 0, 0, 1006);
    TFrameBill frame;
    frame.resize(600, 300);
    frame.SetBillID(1006);
    frame.SetTemplateID(16);
    frame.show();
    // The range of the scroll bar is set by the layout, which needs the frame to be shown and its
    // events handled first.
    QApplication::processEvents();
    QScrollBar* bar = frame.ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    // The fourth argument is the angle delta. A delta of -120 moves the bar down by 120, and the
    // +40 that follows moves it up to 80, so the step follows the delta and is not a fixed number
    // of lines.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.ScrollBox1->viewport(), &down);
    EXPECT_EQ(bar->value(), 120);
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 40), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.ScrollBox1->viewport(), &up);
    EXPECT_EQ(bar->value(), 80);
}

TEST_F(FrameBillTest, MarginsAndResetAreStoredWithTheTemplate)
{
    AddTemplate(17, 100, 180, 1.5, 0.25);
    // The template's initial layout is emptied, so a reset has a known result: no blocks at all.
    ExecOrFail(db, QStringLiteral("update t_Bill_Template set BlocksConfigDef='' where TemplateID=17"));
    db.CommitTrans();
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(17);
    modaldriver::WhenShown<TDlgBillMargins>([](TDlgBillMargins* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("页面边距(整体偏移) - 模板17"));
        // The top box shows the vertical offset and the left box the horizontal one. The values
        // 0.25 and 1.5 differ, so swapped boxes would be noticed.
        EXPECT_EQ(d->cboTopMargin->currentText(), QStringLiteral("0.25"));
        EXPECT_EQ(d->cboLeftMargin->currentText(), QStringLiteral("1.5"));
        EXPECT_EQ(d->Image1->text(), QStringLiteral("无背景底图"));
        typedkeys::Retype(d->cboTopMargin, QStringLiteral("-3"));
        typedkeys::Retype(d->cboLeftMargin, QStringLiteral("abc"));
        d->btnOK->click();
        // Refused, naming what was typed; an empty box is no offset.
        EXPECT_TRUE(d->isVisible());
        // An editable combo box passes the focus on to its inner line edit, so the focus may be on
        // the box itself or on a child of it.
        EXPECT_TRUE(d->focusWidget() == d->cboLeftMargin || d->cboLeftMargin->isAncestorOf(d->focusWidget()));
        d->cboLeftMargin->setEditText(QString());
        d->btnOK->click();
    });
    ASSERT_TRUE(frame.Sub_ModifyMargins());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("左边距不正确！\r\n\r\n输入的是“abc”，请输入-100到100之间的毫米数（负数表示左移）。"));
    TBillTemplate t;
    ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(17));
    // The -3 was valid at the first OK but is stored along with the rest at the second. The
    // emptied left box stores 0 and does not keep the earlier 1.5.
    EXPECT_EQ(t.Offset_Ver, -3);
    EXPECT_EQ(t.Offset_Hor, 0);

    frame.Sub_AddText();
    // The answer is queued before the call that asks. With No the added block stays on the sheet;
    // with Yes, queued further down, the empty initial layout replaces it.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(frame.Sub_ResetTemplate());
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("真的要将 [模板17] 恢复到初始状态吗？"));
    EXPECT_EQ(frame.BillPanel1->Sheet().Blocks.Count(), 1);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_TRUE(frame.Sub_ResetTemplate());
    EXPECT_EQ(frame.BillPanel1->Sheet().Blocks.Count(), 0);
}

// A shop's correction of a millimetre or two is stored as typed, though the
// lists offer -15 and -20 that begin so: from the design menu, 确定 or Enter.
TEST_F(FrameBillTest, MarginsAreStoredAsTyped)
{
    AddTemplate(17, 100, 180, 0, 0);
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "确定");
        TFrameBill frame;
        frame.SetBillID(1001);
        frame.SetTemplateID(17);
        QAction* margins = nullptr;
        // The action is looked up by its caption, as a user would find it, and the assertion below
        // stops the test if the menu has none.
        for (QAction* a : frame.PopupMenu_DesignTop->actions())
            if (a->text() == QStringLiteral("页面边距"))
                margins = a;
        ASSERT_TRUE(margins);
        bool closed = false;
        modaldriver::WhenShown<TDlgBillMargins>([&](TDlgBillMargins* d) {
            d->activateWindow();
            // Typed where the caret starts, over the proposed 0.
            ASSERT_TRUE(d->cboTopMargin->isAncestorOf(QApplication::focusWidget()));
            // The keys go to the focused widget, which the line above has shown to be inside the
            // top margin's box.
            typedkeys::Keys(QApplication::focusWidget(), QStringLiteral("-1"));
            typedkeys::Retype(d->cboLeftMargin, QStringLiteral("-2"));
            if (enter)
                typedkeys::Enter(d->cboLeftMargin);
            else
                d->btnOK->click();
            // Noted before the reject below, so a dialog that refused the values is not mistaken
            // for one that closed by itself.
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        margins->trigger();
        EXPECT_TRUE(closed) << ui.LastMessage().toStdString();
        TBillTemplate t;
        ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(17));
        EXPECT_EQ(t.Offset_Ver, -1);
        EXPECT_EQ(t.Offset_Hor, -2);
        // The row goes back to 0 and 0 before the next pass, so the Enter pass cannot succeed on
        // the values that the button pass stored.
        ExecOrFail(
            db, QStringLiteral("update t_Bill_Template set Offset_Ver=0, Offset_Hor=0 where TemplateID=17"));
        db.CommitTrans();
    }
}

TEST_F(FrameBillTest, BlockEditorDropDownOffersTheRememberedValuesSorted)
{
    AddTemplate(18, 230, 127, 0, 0);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(18);
    // The values go into the frame's own list, and before the block is made active, so they are
    // there when the editor's drop-down is filled. The third one belongs to another field and must
    // not be offered.
    ASSERT_TRUE(frame.HotDataList().Try_AddNewData_SaveToDB(
        1001, QStringLiteral("货物内容"), QStringLiteral("衣服")));
    ASSERT_TRUE(frame.HotDataList().Try_AddNewData_SaveToDB(
        1001, QStringLiteral("货物内容"), QStringLiteral("书本\r\n两箱")));
    ASSERT_TRUE(
        frame.HotDataList().Try_AddNewData_SaveToDB(1001, QStringLiteral("包装"), QStringLiteral("纸箱")));
    TDataBlock* block = frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("货物内容"));
    ASSERT_TRUE(block);
    frame.SetActiveBlock(block);
    // The line break in the second value is expected as a blank, since an item of the list takes
    // one line.
    QStringList expected {QString(), QStringLiteral("书本 两箱"), QStringLiteral("衣服")};
    // Sorting starts at the second entry, because the empty choice has to stay at the top whatever
    // the order of the others.
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(frame.frmBlockEditer->cbmMain->Items(), expected);
}

// The link of the editor bar opens the block's properties: a press on the
// bar does not end the block's editing first.
TEST_F(FrameBillTest, EditorBarLinkOpensThePropertiesOfTheBlock)
{
    AddTemplate(18, 230, 127, 0, 0);
    TFrameBill frame;
    frame.resize(1000, 700);
    frame.SetBillID(1001);
    frame.SetTemplateID(18);
    frame.show();
    // This is an amount field; the link tested here, lblMoneyFormat, is expected to be visible
    // while such a block is edited.
    TDataBlock* block = frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("保价金额"));
    ASSERT_TRUE(block);
    frame.SetActiveBlock(block);
    QApplication::processEvents();
    QLabel* link = frame.frmBlockEditer->lblMoneyFormat;
    ASSERT_TRUE(link->isVisible());
    QString opened;
    modaldriver::WhenShown<TDlgBlockStyles>([&opened](TDlgBlockStyles* d) {
        opened = d->windowTitle();
        d->reject();
    });
    // A point near the left end of the label and at half its height, so the press lands on the
    // link's text.
    const QPoint at(6, link->height() / 2);
    // Press and release are sent one after the other, because the fault to exclude lies between
    // them: a press that ended the editing would leave the release without a block. On the release
    // the held buttons are NoButton, as in a real click.
    QMouseEvent press(
        QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(link, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &release);
    EXPECT_EQ(opened, QStringLiteral("属性"));
    // The block must still be the active one after its properties were closed.
    EXPECT_EQ(frame.ActiveBlock(), block);
}

// 快递单's 货物内容 with "衣服" remembered: a click on the block, a click on ▼
// and a click on "衣服" put it into the block, as a user's clicks arrive.
TEST_F(FrameBillTest, ClicksOnTheBlockItsButtonAndAnItemChooseARememberedText)
{
    AddTemplate(18, 230, 127, 0, 0);
    TFrameBill frame;
    frame.resize(1000, 700);
    frame.SetBillID(1001);
    frame.SetTemplateID(18);
    ASSERT_TRUE(frame.HotDataList().Try_AddNewData_SaveToDB(
        1001, QStringLiteral("货物内容"), QStringLiteral("衣服")));
    TDataBlock* block = frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("货物内容"));
    ASSERT_TRUE(block);
    frame.show();
    // The clicks are aimed at places on the screen, so the window has to be there before the first
    // one is made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const auto click = serverclick::Click;

    click(frame.BillPanel1, block->Bounds().center());
    ASSERT_EQ(frame.ActiveBlock(), block);
    TComboMemo* memo = frame.frmBlockEditer->cbmMain;
    // The button is expected only now: the click on the block made it active, and the editor for
    // it then shows the button of a field with remembered values.
    ASSERT_TRUE(memo->FButton->isVisible());
    click(memo->FButton, memo->FButton->rect().center());
    QAbstractItemView* list = memo->FComboBox->view();
    ASSERT_TRUE(list->isVisible()) << "the list closed with the click that opened it";
    const int at = memo->Items().indexOf(QStringLiteral("衣服"));
    ASSERT_GE(at, 0);
    // The item is found by its text and clicked at the centre of its visual rectangle, so the test
    // does not depend on its position in the list.
    const QModelIndex item = list->model()->index(at, 0);
    click(list->viewport(), list->visualRect(item).center());
    // The choice may take a few rounds of the event loop to reach the field. The loop ends as soon
    // as the field has a text, or after 10 seconds, when the expectation below reports the
    // failure.
    QDeadlineTimer bound(10000);
    while (block->FField->AsString().isEmpty() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(block->FField->AsString(), QStringLiteral("衣服"));
    EXPECT_EQ(memo->Text(), QStringLiteral("衣服"));
    EXPECT_FALSE(list->isVisible());
}

// "新建自定义模板" and a text block typed in by the user, then "保存当前模板":
// the stored template holds what was typed.
TEST_F(FrameBillTest, TypedTemplateAndBlockTextAreStored)
{
    AddTemplate(18, 230, 127, 0, 0);
    TFrameBill frame;
    frame.resize(1000, 700);
    frame.SetBillID(1001);
    frame.SetTemplateID(18);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Ctrl+A selects what the box proposes, so the typed text replaces it and is not added to it.
    const auto typeInto = [](QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus();
        QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
        TypeText(AEdit, AText);
    };
    modaldriver::WhenShown<TDlgNewTemplate>([&typeInto](TDlgNewTemplate* d) {
        typeInto(d->EditTemplateName, QStringLiteral("我的圆通"));
        // A width with a fraction shows that the paper size is not cut to whole millimetres on its
        // way to the row.
        typeInto(d->EditPaperWidth, QStringLiteral("200.5"));
        typeInto(d->EditPaperHeight, QStringLiteral("110"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    auto* newTemplate = frame.findChild<QAction*>(QStringLiteral("popNewTemplate"));
    ASSERT_TRUE(newTemplate);
    newTemplate->trigger();
    const int id = frame.TemplateID();
    ASSERT_GE(id, 55550001);

    auto* addText = frame.findChild<QAction*>(QStringLiteral("popTopDesign_AddText"));
    ASSERT_TRUE(addText);
    addText->trigger();
    auto* block = dynamic_cast<TDataBlock*>(frame.ActiveBlock());
    ASSERT_TRUE(block && block->FField);
    QPlainTextEdit* memo = frame.frmBlockEditer->cbmMain->FMemo;
    memo->setFocus();
    TypeText(memo, QStringLiteral("易碎品 轻放"));
    // The field has the text as soon as it is typed, before the editor is left. The save below is
    // triggered with the memo still in use and would otherwise store an old text.
    EXPECT_EQ(block->FField->AsString(), QStringLiteral("易碎品 轻放"));
    auto* save = frame.findChild<QAction*>(QStringLiteral("popSaveTemplate"));
    ASSERT_TRUE(save);
    save->trigger();

    TBillTemplate stored;
    ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(id));
    EXPECT_EQ(stored.TemplateName, QStringLiteral("我的圆通"));
    EXPECT_DOUBLE_EQ(stored.PaperWidthMM, 200.5);
    EXPECT_DOUBLE_EQ(stored.PaperHeightMM, 110);
    // The stored layout is read into a sheet that has no frame. The fields are created before the
    // layout is set, so that the block read back can be tied to its field, which the assertion on
    // FField checks.
    TBillSheet sheet;
    sheet.CreateFields_ForBill(*names.Find_ByBillID(1001));
    sheet.SetBlocksConfig_WhenSwitch(stored.BlocksConfig);
    ASSERT_EQ(sheet.Blocks.Count(), 1);
    auto* read = dynamic_cast<TDataBlock*>(sheet.Blocks[0]);
    ASSERT_TRUE(read && read->FField);
    EXPECT_EQ(read->FField->AsString(), QStringLiteral("易碎品 轻放"));
}

// The paper picture on a full disk: another picture chosen keeps the one the
// template has, shown and on disk; a copy of the template is stored, and the
// user hears that its picture was not copied. (The picture is larger than
// the disk's room; the database file is not.)
TEST_F(FrameBillTest, APaperPictureOnAFullDiskKeepsTheOldOneAndIsTold)
{
    AddTemplate(10, 100, 80, 0, 0);
    const QString picture = TCommonProcedure::MakeJpgFilePath(10);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).absolutePath()));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "JPG"));
    {
        QFile grow(picture);
        // 24 << 20 bytes are 24 MiB. The bytes added behind the image do not stop it from loading
        // at its width of 8, but they make the file too large for either of the limits used below.
        ASSERT_TRUE(grow.resize(24 << 20));
    }
    // The database stays below 12 MiB, which leaves at least 4 MiB up to the 16 MiB limit used for
    // the copy.
    ASSERT_LT(QFileInfo(tempDb.path()).size(), 12 << 20);
    const QByteArray before = [&picture] {
        QFile f(picture);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // This local directory hides the dir that the first test uses; the new picture is kept apart
    // from the folder of paper pictures, whose content is listed below.
    QTemporaryDir dir;
    const QString blue = dir.filePath(QStringLiteral("蓝.jpg"));
    // The new picture is 16 pixels wide and the old one 8, so the width alone tells which of them
    // the sheet shows.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(blue, "JPG"));

    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(10);
    ASSERT_EQ(frame.BillPanel1->Sheet().PaperImage().width(), 8);
    // Answers the file prompt that the menu item opens; it has to be queued before the trigger.
    ui.PathAnswers.enqueue(blue);
    {
        // The limit lasts as long as this object, so the inner block confines it to the one action
        // and the checks afterwards run without it.
        filesizelimit::FileSizeLimit full(64);
        frame.Item(QStringLiteral("popSelectBgPicture"))->trigger();
    }
    ASSERT_EQ(ui.Messages.size(), 1);
    QString told = ui.Messages[0].Text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("背景图片没有保存："))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("原来的文件保持不变。"))) << told.toStdString();
    EXPECT_EQ(frame.BillPanel1->Sheet().PaperImage().width(), 8);
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The content is compared whole: a picture partly overwritten before the failure would
        // still have the right name.
        EXPECT_TRUE(f.readAll() == before);
    }
    // Hidden files are listed too, so a half-written or temporary file left beside the picture
    // makes the test fail.
    EXPECT_EQ(QDir(QFileInfo(picture).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QFileInfo(picture).fileName()}));

    ui.Messages.clear();
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        typedkeys::Retype(d->EditTemplateName, QStringLiteral("副本"));
        // Set only for the OK, after the name is typed. With 16 MiB the template's row can still
        // be written while the copy of the 24 MiB picture cannot, which is the split result the
        // test needs.
        filesizelimit::FileSizeLimit full(16 << 20);
        d->btnOK->click();
    });
    frame.Item(QStringLiteral("popSaveAsTemplate"))->trigger();
    // The failed picture does not undo the copy: the new template exists under its name and the
    // frame has switched to it.
    EXPECT_EQ(frame.TemplateID(), 55550001);
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select TemplateName from t_Bill_Template where TemplateID=55550001")),
        QStringLiteral("副本"));
    ASSERT_EQ(ui.Messages.size(), 1);
    told = ui.Messages[0].Text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("模板“副本”已保存，但背景图片没有复制：")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
    // The folder still holds the first template's picture alone, so no part of the failed copy was
    // left under the new id.
    EXPECT_EQ(QDir(QFileInfo(picture).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QFileInfo(picture).fileName()}));
}

#include "FrameBillTest.moc"
#include "support/ExecOrFail.h"
