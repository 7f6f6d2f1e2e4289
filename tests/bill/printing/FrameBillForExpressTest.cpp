/*
 * Drives the express waybill frame, its host window, the label windows and the window-free print
 * job through whole prints, against a database, captured PDF jobs and scripted dialogs. SetUp adds
 * printer P1 and template 77 of bill 1001 to the base fixture, and most tests start from these. A
 * typical test puts blocks on the sheet, fills parties or fields, arms modaldriver::WhenShown for
 * the coming dialog and then clicks; the outcome is read from the pdf jobs, the stored rows and
 * ui.Messages. Arming must come before the click, because a modal dialog holds control until it
 * closes. PrintJobTest reuses the fixture to run the same print on a bare sheet.
 */
#include "bill/printing/FrameBillForExpress.h"
#include "BillPrintingFixture.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FrameBillFactory.h"
#include "bill/printing/FrameBillForGeneralLabel.h"
#include "bill/printing/FrameBillForShippingLabel.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/BillPartyFields.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/HotData.h"

#include "address/ExpressAddress.h"
#include "address/Mark.h"
#include "address/screens/DlgPasteAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FormHotData.h"
#include "bill/screens/FrameBlockEditer.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"
#include "ui/CustomControls.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>

namespace framebillforexpresstest_detail {

class FrameBillForExpressTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        // Goes first, because the lines after it use what the base fixture provides.
        BillPrintingFixture::SetUp();
        printers.Names = {QStringLiteral("P1")};
        // The numbers after the id are the paper width and height in millimetres, so this form is
        // 230 wide and 127 high; 1001 is the bill the template belongs to.
        AddTemplate(77, 230, 127, 0, 0, 1001, QStringLiteral("测试快递"));
    }
    // Gives a party with a name and a 14-character address but no phone, well inside the 100
    // characters that a print accepts for a receiver's address.
    static TAddressRecord Receiver(const QString& AName)
    {
        TAddressRecord r;
        r.SetName(AName);
        r.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
        return r;
    }
    // Reads the column from the table and not from the in-memory template list, so it shows what
    // was stored. The count grows by one for each print run, not for each copy: a run of three
    // copies raises it from 0 to 1.
    int TotalPrintedCount(int ATemplateID)
    {
        return db
            .DoSelect_Scalar(
                QStringLiteral("select TotalPrintedCount from t_Bill_Template where TemplateID=%1")
                    .arg(ATemplateID))
            .toInt();
    }
};

// Counts the per-copy record step and the records window it asks for.
class TRecordingExpress : public TFrameBillForExpress {
public:
    using TFrameBillForExpress::TFrameBillForExpress;
    // Writes no row and hands back a running number as the record's ID, so the third copy saved
    // gets ID 3. ShowRecentTrackRecords then receives an ID that a test can predict.
    int SaveTrackRecord(const TExpressTrackBillValues&) override { return ++Saved; }
    void ShowRecentTrackRecords(int ATrackID) override { Shown << ATrackID; }
    int Saved = 0;
    QList<int> Shown;
};

// Gives the captions in menu order, with "-" for a visible separator, so that one list comparison
// checks the texts, the order and the grouping together.
QStringList VisibleCaptions(const QList<QAction*>& AItems)
{
    QStringList out;
    for (QAction* a : AItems)
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// The express tab's "粘贴识别地址" button.
QToolButton* PasteButton(TFormPrintExpress& AForm)
{
    // Finds the button by its caption and returns null when no button carries it.
    for (QToolButton* b : AForm.pnlToolbar->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("粘贴识别地址"))
            return b;
    return nullptr;
}

QStringList TreeTexts(QTreeWidget* ATree)
{
    QStringList out;
    // The iterator runs with its default flags, so it visits collapsed and hidden items at each
    // depth as well. A text missing from the result is therefore not in the tree at all, rather
    // than just out of sight.
    for (QTreeWidgetItemIterator it(ATree); *it; ++it)
        if (!(*it)->text(0).isEmpty())
            out << (*it)->text(0);
    return out;
}

// The item of a menu a button dropped, clicked where it shows.
void ClickMenuItem(QMenu* AMenu, const QString& AText)
{
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(AMenu->isVisible()) << AText.toStdString();
    for (QAction* a : AMenu->actions())
        if (a->text() == AText) {
            // actionGeometry is in the menu's own coordinates, which is what mouseClick expects. A
            // click takes the same path as a user's, closing the menu as well, where trigger()
            // would only run the action.
            QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(a).center());
            return;
        }
    ADD_FAILURE() << "no menu item " << AText.toStdString();
}

QString StoredDesign(int ATemplateID)
{
    // Trimmed, so callers must trim the sheet's BlocksConfig() too before comparing the two.
    return AnyDB()
        .DoSelect_Scalar(
            QStringLiteral("select BlocksConfig from t_Bill_Template where TemplateID=%1").arg(ATemplateID))
        .toString()
        .trimmed();
}

} // namespace framebillforexpresstest_detail

using namespace framebillforexpresstest_detail;

TEST_F(FrameBillForExpressTest, ReceiverPhoneTextIsSplitIntoMobileFixedLineAndJoinedFields)
{
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    struct Case {
        QString Text, Phone, Mobile;
    };
    // The eleven-digit number counts as a mobile, so the phone field stays empty; 0755-88889999,
    // with its area code, goes to the phone field and leaves the mobile empty. The joined field
    // holds the text unchanged in both cases.
    for (const Case& c : {Case {QStringLiteral("13812345678"), QString(), QStringLiteral("13812345678")},
             Case {QStringLiteral("0755-88889999"), QStringLiteral("0755-88889999"), QString()}}) {
        TAddressRecord r;
        r.SetName(QStringLiteral("李四"));
        r.SetPhoneMobileNo(c.Text);
        // Both cases use the same frame, so the second also shows that the mobile number left by
        // the first is cleared and not kept beside the new phone.
        frame.SetReceiverAddressRecord(r);
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人电话")), c.Phone) << c.Text.toStdString();
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人手机")), c.Mobile) << c.Text.toStdString();
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人手机电话")), c.Text);
        EXPECT_EQ(frame.ReceiverAddressRecord().PhoneMobileNo(), c.Text);
    }
    // Swapping puts the receiver in the sender's fields and back.
    frame.Sub_SwapSenderReceiverAddress();
    // The loop ends with 李四 as receiver and the sender was not filled, so after the swap the name
    // stands on the sender's side and the receiver's name is empty.
    EXPECT_EQ(frame.FieldValue(QStringLiteral("发件人姓名")), QStringLiteral("李四"));
    EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人姓名")), QString());
}

// The express tab as a user prints: three copies chosen in the printer
// dialog, each its own job with its own package number; copies typed where
// the dialog opens.
TEST_F(FrameBillForExpressTest, ExpressTabPrintsThreeCopiesWithTheirOwnPackageNumbers)
{
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    // Lets the work queued by show() run before the frame is read.
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), 77);
    // Both fields get a block on the sheet, so that their values are on the page whose text the
    // PDF check reads.
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("件号")));
    f->SetReceiverAddressRecord(Receiver(QStringLiteral("王小明")));
    f->SetFieldValue(QStringLiteral("件号"), QStringLiteral("1/3"));

    // This only registers the handler. The click on btnPrint opens the dialog and returns after
    // the handler has accepted it and the printing is done.
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
        d->EditPrintCopies->setValue(3);
        d->btnOK->click();
    });
    form.btnPrint->click();

    // The job title is the template name, " - " and the receiver's name, the same for the three
    // jobs.
    EXPECT_EQ(pdf.titles, QStringList(3, QStringLiteral("测试快递 - 王小明")));
    ASSERT_EQ(pdf.jobs.size(), 3);
    const QStringList numbers {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")};
    for (int job = 1; job <= 3; ++job) {
        const QString text = PdfText(pdf.FilePath(job));
        EXPECT_TRUE(text.contains(QStringLiteral("王小明"))) << job;
        // Demands the page's own number and the absence of the other two: job 2 must hold "2/3"
        // and neither "1/3" nor "3/3".
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(text.contains(numbers[n]), n == job - 1) << "job " << job << ": " << text.toStdString();
    }
    // The number steps after each printed copy, 1/3, 2/3, 3/3, and so ends one past the last at
    // 4/3; the total behind the slash is not adjusted.
    EXPECT_EQ(f->FieldValue(QStringLiteral("件号")), QStringLiteral("4/3"));
    // The template was saved once for the whole print; each copy has its record.
    EXPECT_EQ(TotalPrintedCount(77), 1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track where TemplateID=77 "
                                                "and ReceiverName='王小明'"))
                  .toInt(),
        3);

    // Cancelling the dialog prints nothing.
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->reject(); });
    // Rejecting the dialog makes the call return false, and the job count stays at the three from
    // before.
    EXPECT_FALSE(f->PrintDocument_Manual());
    EXPECT_EQ(pdf.jobs.size(), 3);

    // "2" and Enter typed where the dialog opens are the copies: two more
    // copies, and the template's stored offsets stay.
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
        // The typed keys go to whichever widget holds the caret, so the dialog has to be the
        // active window first.
        d->activateWindow();
        typedkeys::AtCaret(QStringLiteral("2\r"));
        // If Enter did not close the dialog, it is rejected here. The modal loop then ends and the
        // job count below fails, where the test would otherwise hang.
        if (d->isVisible())
            d->reject();
    });
    form.btnPrint->click();
    // Three jobs from the first print plus the two typed copies.
    EXPECT_EQ(pdf.jobs.size(), 5) << ui.LastMessage().toStdString();
    TBillTemplate t;
    ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(77));
    // Loaded afresh from the database: the typed 2 must not have ended up in a stored offset.
    EXPECT_EQ(t.Offset_Ver, 0);
    EXPECT_EQ(t.Offset_Hor, 0);
}

// A template that holds no paper width (an older program stored 0) never
// prints on whatever page the printer's last job left: the print is refused
// with the reason before anything is printed or stored.
TEST_F(FrameBillForExpressTest, ATemplateWithoutPaperIsRefusedBeforeAnythingIsPrintedOrStored)
{
    // The two templates differ in width, 230 against 0, and share height and bill, so the width
    // alone separates the print that works from the one refused.
    AddTemplate(78, 230, 127, 0, 0, 1001, QStringLiteral("宽面单"));
    AddTemplate(79, 0, 127, 0, 0, 1001, QStringLiteral("旧面单"));
    TFormPrintExpress form;
    TFrameBillForExpress* f = form.frmExpress;
    f->SetReceiverAddressRecord(Receiver(QStringLiteral("王小明")));
    // The wide page first: the printer keeps it.
    f->SetTemplateID(78);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    // An ASSERT, because the refusal below proves something only if this same path can print.
    ASSERT_EQ(pdf.jobs.size(), 1);

    f->SetTemplateID(79);
    ASSERT_EQ(f->TemplateID(), 79);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    // Still the single job of template 78.
    EXPECT_EQ(pdf.jobs.size(), 1);
    ASSERT_FALSE(ui.Messages.isEmpty());
    // The text is compared in full, line breaks included: the heading ends with "\n\n" while the
    // reason itself contains "\r\n\r\n". The width and height shown are the template's own, 0 and
    // 127.
    EXPECT_EQ(ui.Messages.last().Text,
        QStringLiteral(
            "打印失败，原因如下：\n\n模板“旧面单”的纸张大小不正确（宽0毫米，高127毫米），不能打印。"
            "\r\n\r\n请先在“纸张大小”中设置纸张的宽度和高度。"));
    // The run count is stored together with the template before the pages, so 0 here means that
    // this save did not happen either.
    EXPECT_EQ(TotalPrintedCount(79), 0);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track where TemplateID=79"))
                  .toInt(),
        0);
}

// A deleted template that had printed (its row stays, without a kind), left
// as the last one by a session that was killed: the tab opens the first
// template instead, ticked in the favourites, and prints through it.
TEST_F(FrameBillForExpressTest, ADeletedTemplateLeftAsTheLastOneIsNeverOpenedAgain)
{
    constexpr int Own = 55550001;
    AddTemplate(Own, 100, 60, 0, 0, 1001, QStringLiteral("我的快递"));
    TExpressTrack track;
    track.TemplateID = Own;
    track.ReceiverName = QStringLiteral("收件人");
    track.CopiesCount = 1;
    track.PrintedDateTime = dtv::Now();
    // This record is what makes the template one that has printed, the case in which deleting it
    // leaves its row behind.
    ASSERT_TRUE(track.DB_Insert()) << track.LastErrorText.toStdString();
    db.CommitTrans();
    ASSERT_TRUE(TBillTemplateDB::DeleteUserTemplate(Own));
    // The list still finds the ID after the delete, so finding a template by ID is not enough to
    // know that it can be opened.
    ASSERT_TRUE(templates.Find_ByTemplateID(Own));
    // Set before the form is built, since the form reads the last template when it comes up.
    names.Find_ByBillID(1001)->LastTemplateID = Own;

    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    EXPECT_EQ(f->TemplateID(), 77);
    // Fills the favourites menu without a click on its button, so the ticks can be read from the
    // actions.
    f->Sub_PopupMenu_BestTemplates(nullptr);
    QStringList ticked;
    for (QAction* a : f->PopupMenuBestTemplates->actions())
        if (a->isChecked())
            ticked << a->text();
    // Exactly one tick: the menu agrees with the template opened, and the deleted one is not
    // marked.
    EXPECT_EQ(ticked, QStringList {QStringLiteral("测试快递")});

    // The printer dialog appearing shows that the print accepted the template. It is then
    // rejected, so nothing is printed and no message is expected.
    bool shown = false;
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([&shown](TDlgSelectSlipPrinter* d) {
        shown = true;
        d->reject();
    });
    form.btnPrint->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

// A goods content added under "历史数据 → 货物内容" is offered in the goods
// block's drop-down at once, without restarting the program.
TEST_F(FrameBillForExpressTest, GoodsContentsKeptInTheHistoryAreOfferedAtOnce)
{
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    TBlock* goods = f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("货物内容"));
    ASSERT_NE(goods, nullptr);
    // Making the block active is what loads the drop-down of the block editor with the contents on
    // offer.
    f->SetActiveBlock(goods);
    // The word must be absent at first; otherwise finding it at the end would prove nothing.
    EXPECT_FALSE(f->frmBlockEditer->cbmMain->Items().contains(QStringLiteral("书籍")));

    QAction* history = form.findChild<QAction*>(QStringLiteral("popGoodsContents"));
    ASSERT_NE(history, nullptr);
    // Queued before the window opens: the text prompt behind btnAdd takes its answer from this
    // queue.
    ui.InputAnswers.enqueue(QStringLiteral("书籍"));
    modaldriver::WhenShown<TFormHotData>([](TFormHotData* d) {
        d->btnAdd->click();
        d->btnClose->click();
    });
    history->trigger();
    // The same block is made active a second time. The drop-down must be filled anew even though
    // the block itself has not changed.
    f->SetActiveBlock(goods);
    EXPECT_TRUE(f->frmBlockEditer->cbmMain->Items().contains(QStringLiteral("书籍")));
}

// A courier that refuses the destination: answering No prints nothing,
// writes no record and leaves the template as it was.
TEST_F(FrameBillForExpressTest, RefusedDestinationAnsweredNoPrintsNothing)
{
    ExecOrFail(db, QStringLiteral("update t_Bill_Template set CompanyID=10021 where TemplateID=77"));
    db.CommitTrans();
    // The company was changed with plain SQL, which the in-memory list does not notice, so the
    // list is loaded again after the commit.
    templates.LoadFromDB_All();
    TSys sys;
    // Declared after sys and therefore destroyed before it, so the slot does not outlive the
    // object it points to.
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    TMarkSettings settings;
    // Sends the courier lookup to the local fake server, so the answer is fixed by this test.
    settings.GuoTongRoot = server.baseUrl();
    settings.GuoTongPartnerID = QStringLiteral("1234567890");
    settings.GuoTongKey = QStringLiteral("ABCDEF0123456789");
    TMarkSettings::SetCurrent(settings);
    // "reachable":0 in this answer is the refusal that makes the print ask whether to go on.
    server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"),
        FakeHttpResponse::json(200,
            R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":0,"error_code":"4","dtb_msg":"粤"}]}}})"));

    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("大头笔(集包专用)")));
    ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    frame.SetReceiverAddressRecord(Receiver(QStringLiteral("王小明")));
    // The answer must be waiting before PrintDocument runs, because the question comes up in the
    // middle of that call.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(frame.PrintDocument(2));
    // The settings are shared by the whole process, so they are put back here, ahead of the ASSERT
    // below that could leave the test early.
    TMarkSettings::ResetCurrent();

    // One question for the whole run, although two copies were asked for.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.endsWith(QStringLiteral("要继续打印吗？")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(pdf.jobs.isEmpty());
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track")).toInt(), 0);
    EXPECT_EQ(TotalPrintedCount(77), 0);
}

TEST_F(FrameBillForExpressTest, EachCopyWritesItsRecordAndARefusedJobStopsWithTheReason)
{
    TOptions options;
    // The frame reads its options through this slot, so changing options.Express between prints
    // takes effect on the next print.
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    TRecordingExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    frame.SetReceiverAddressRecord(Receiver(QStringLiteral("赵六")));

    ASSERT_TRUE(frame.PrintDocument(2));
    EXPECT_EQ(frame.Saved, 2);
    // With the option at its default the records window is not asked for.
    EXPECT_TRUE(frame.Shown.isEmpty());
    options.Express.AutoPopupRecentExpressTrack = true;
    ASSERT_TRUE(frame.PrintDocument(1));
    // The earlier run used IDs 1 and 2, so this copy was saved as 3, and that ID is passed to the
    // records window.
    EXPECT_EQ(frame.Shown, QList<int>({3}));

    // Zero copies still save the template and print nothing.
    ASSERT_TRUE(frame.PrintDocument(0));
    EXPECT_EQ(pdf.jobs.size(), 3);
    // Three runs of 2, 1 and 0 copies give three pages and also three template saves. The two
    // numbers agree by chance of the figures: pages count copies, saves count runs.
    EXPECT_EQ(TotalPrintedCount(77), 3);

    // The printer refuses the second of three jobs: the first stays printed
    // and recorded, and the user reads why.
    ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("件号")));
    frame.SetFieldValue(QStringLiteral("件号"), QStringLiteral("1/3"));
    // Three jobs exist already, so job 4, the first copy of this run, still prints, and job 5, its
    // second copy, is the one refused.
    pdf.RefuseFromJob = 5;
    EXPECT_FALSE(frame.PrintDocument(3));
    EXPECT_EQ(pdf.jobs.size(), 4);
    EXPECT_EQ(frame.Saved, 4);
    // The number steps only after a copy that printed. It stands at 2/3, the copy that failed, so
    // printing can go on from there.
    EXPECT_EQ(frame.FieldValue(QStringLiteral("件号")), QStringLiteral("2/3"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("打印失败，原因如下：\n\n")));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("错误提示"));

    // Without a template nothing is printed or saved.
    TRecordingExpress empty;
    EXPECT_FALSE(empty.PrintDocument(1));
    // The frame has neither bill nor template, and the run ends before the record step.
    EXPECT_EQ(empty.Saved, 0);
}

TEST_F(FrameBillForExpressTest, FactoryGivesTheExpressLeafAndLabelsPrintUnderTheTemplateName)
{
    // The owner is the frame's parent, so the frame is deleted with it at the end of the test and
    // needs no delete here.
    QWidget owner;
    TFrameBillForBusiness* frame = TFrameBillFactory::CreateFrame_ByBillID(&owner, 1001);
    ASSERT_TRUE(qobject_cast<TFrameBillForExpress*>(frame));
    EXPECT_EQ(frame->parent(), &owner);
    // Bills 1006 and 5001 have label frames of their own, yet this factory does not make them. It
    // returns null for these IDs, so a caller has to check the result.
    for (int id : {1002, 1006, 5001, 9999})
        EXPECT_EQ(TFrameBillFactory::CreateFrame_ByBillID(&owner, id), nullptr) << id;

    frame->SetBillID(1001);
    frame->SetTemplateID(77);
    // With no receiver set, the title keeps its separator and ends in " - ".
    EXPECT_EQ(frame->GetPrinterTitle(), QStringLiteral("测试快递 - "));

    AddTemplate(6, 100, 60, 0, 0, 1006, QStringLiteral("标签"));
    TFrameBillForShippingLabel label;
    label.SetBillID(1006);
    label.SetTemplateID(6);
    label.SetReceiverAddressRecord(Receiver(QStringLiteral("钱七")));
    // The quick-print menu finds the silent print of the leaf by its name.
    label.BuildQuickPrintMenu(pkQuickPrintThenHold);
    label.QuickPrintClicked(label.PopupMenuQuickPrint->actions().at(0));
    // The label's title is the template name alone, although a receiver is set; only the express
    // frame adds the name.
    EXPECT_EQ(pdf.titles, QStringList({QStringLiteral("标签")}));
}

// 模板设计 › 批量修改字体, then another template from 常用快递模板: the
// template left keeps the new fonts, and nobody is asked.
TEST_F(FrameBillForExpressTest, ATemplateLeftFromTheFavouritesKeepsItsChangedDesignWithoutAQuestion)
{
    AddTemplate(78, 230, 127, 0, 0, 1001, QStringLiteral("另一快递"));
    // The favourites are a comma-separated list of template IDs. It is set before the form is
    // built, so that the menu offers template 78.
    names.Find_ByBillID(1001)->BestTemplateIDs = QStringLiteral("77,78");
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), 77);
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    // Stores the new block first. The font change is then the only unsaved difference, and
    // "before" is a design that really holds a block.
    ASSERT_TRUE(f->SaveBlocksConfig());
    const QString before = StoredDesign(77);
    ASSERT_TRUE(before.contains(QStringLiteral("收件人姓名")));

    modaldriver::WhenShown<TDlgChangeBlocksFont>([](TDlgChangeBlocksFont* d) {
        // Selecting the old size first makes the typed 26 replace it, where it would otherwise be
        // added to the digits already there.
        d->cboFontSize->lineEdit()->selectAll();
        QTest::keyClicks(d->cboFontSize->lineEdit(), QStringLiteral("26"));
        QTest::mouseClick(d->btnFontBold, Qt::LeftButton);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    // This click drops the design menu, which ClickMenuItem needs to be visible. The item then
    // opens the font dialog, served by the handler armed above.
    QTest::mouseClick(form.btnDesign, Qt::LeftButton);
    ClickMenuItem(f->PopupMenu_DesignTop, QStringLiteral("批量修改字体"));
    const QString changed = f->BillPanel1->Sheet().BlocksConfig().trimmed();
    // Makes sure there is unsaved work that leaving the template could lose; without it the
    // comparison below would pass for nothing.
    ASSERT_NE(changed, before);

    QTest::mouseClick(form.btnBestTemplates, Qt::LeftButton);
    ClickMenuItem(f->PopupMenuBestTemplates, QStringLiteral("另一快递"));
    EXPECT_EQ(f->TemplateID(), 78);
    // The stored text equals the sheet's design as it stood just before the switch, so the save
    // happened on leaving template 77 and for that template.
    EXPECT_EQ(StoredDesign(77), changed);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

// Closing the tab saves a changed design without a question; a save the
// database refuses is told and keeps the window, with the work, open.
TEST_F(FrameBillForExpressTest, ClosingTheTabSavesAChangedDesignAndARefusedSaveKeepsItOpen)
{
    ExecOrFail(db, QStringLiteral("create exception e_no_design 'no design'"));
    // Committed before the trigger is created, because the trigger refers to the exception by
    // name.
    db.CommitTrans();
    // The trigger refuses only updates whose new design mentions the receiver block, so other
    // updates of the table still go through.
    ExecOrFail(db,
        QStringLiteral("create trigger t_no_design for t_Bill_Template before update as begin "
                       "if (new.BlocksConfig containing '收件人姓名') then exception e_no_design; "
                       "end"));
    db.CommitTrans();
    // Closing may delete the form, so it lives on the heap and is watched through a QPointer,
    // which turns null when the object goes.
    QPointer<TFormPrintExpress> form = new TFormPrintExpress;
    form->resize(1100, 700);
    form->show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form->frmExpress;
    ASSERT_EQ(f->TemplateID(), 77);
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    // close() returns false when the window declines the close event, which is how the form
    // reports that it stayed open.
    EXPECT_FALSE(form->close());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("模板“测试快递”的设计没有保存！")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_FALSE(StoredDesign(77).contains(QStringLiteral("收件人姓名")));
    // The design still counts as changed after the failed save; this is what makes the second
    // close try the save again.
    EXPECT_TRUE(f->BillPanel1->Sheet().IsDesignChanged());

    // With the trigger gone and the drop committed, the same close can succeed without touching
    // the design again.
    ExecOrFail(db, QStringLiteral("drop trigger t_no_design"));
    db.CommitTrans();
    EXPECT_TRUE(form->close());
    // Still the one message from the refused save: the successful close adds none.
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(StoredDesign(77).contains(QStringLiteral("收件人姓名")));
    // deleteLater is carried out only when its event is delivered, so that is forced here. The
    // delete below then gets either null, which does nothing, or a form that is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete form.data();
}

// What a paste leaves over reaches the waybill's remark at 确定, never the
// address book: the entry's remark is the one the shop typed there, kept
// through every print. The next paste takes the leftover back off the
// waybill's remark, so the shop's own remark stays.
TEST_F(FrameBillForExpressTest, PastedLeftoverGoesToTheRemarkNotTheBook)
{
    TExpressAddressList book;
    // Puts this book in the slot for the length of the test, so that pasting and printing work
    // with it.
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("固定备注1")));
    // The shop's own words are on the waybill before the first paste, so the checks can tell them
    // from what a paste adds.
    f->Set_Remark1(QStringLiteral("易碎品"));
    QToolButton* paste = PasteButton(form);
    ASSERT_TRUE(paste);

    // Runs one paste as a user would and checks what the dialog shows as left over. Capturing by
    // reference is fine, because click() returns only after the dialog has closed.
    const auto pasteThroughTheDialog = [&](const QString& AText, const QString& ALeftOver) {
        QApplication::clipboard()->setText(AText);
        bool seen = false;
        modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
            seen = true;
            EXPECT_EQ(d->EditRemark->text(), ALeftOver);
            d->btnOK->click();
        });
        paste->click();
        // Without this check, a dialog that never opened would skip the comparison inside the
        // handler unnoticed.
        EXPECT_TRUE(seen);
    };
    pasteThroughTheDialog(
        QStringLiteral(
            "收件人：陈晨（放门卫室，不要打电话）\n手机：13700002222\n地址：湖北省武汉市武昌区中南路99号"),
        QStringLiteral("放门卫室，不要打电话"));
    EXPECT_EQ(f->FieldValue(QStringLiteral("收件人姓名")), QStringLiteral("陈晨"));
    // The leftover loses its brackets and is joined to the existing remark with a single space.
    EXPECT_EQ(f->FieldValue(QStringLiteral("固定备注1")), QStringLiteral("易碎品 放门卫室，不要打电话"));

    ASSERT_TRUE(f->PrintDocument(1));
    // Reads the table itself, not the in-memory book.
    const auto bookRemark = [&] {
        return db.DoSelect_Scalar(QStringLiteral("select Remark from t_Express_Address where Name='陈晨'"))
            .toString();
    };
    // Qt treats null and empty strings as equal, so a NULL column and an empty text both pass.
    EXPECT_EQ(bookRemark(), QString());
    // The shop's remark on the entry stays whole through the next paste and print.
    const QString typed = QStringLiteral("老客户") + QString(494, u'周');
    ASSERT_TRUE(db.DoExecNonQuery(
        QStringLiteral("update t_Express_Address set Remark='%1' where Name='陈晨'").arg(typed)));
    db.CommitTrans();
    // The remark was written with SQL behind the book's back; without the reload the next print
    // would work from an entry that lacks it.
    ASSERT_TRUE(book.Reload());
    pasteThroughTheDialog(
        QStringLiteral(
            "收件人：陈晨（放门卫室，不要打电话）\n手机：13700002222\n地址：湖北省武汉市武昌区中南路99号"),
        QStringLiteral("放门卫室，不要打电话"));
    ASSERT_TRUE(f->PrintDocument(1));
    EXPECT_EQ(bookRemark(), typed);

    pasteThroughTheDialog(
        QStringLiteral("收件人：李四 13800001111 浙江省杭州市西湖区文一路100号"), QString());
    EXPECT_EQ(f->FieldValue(QStringLiteral("收件人姓名")), QStringLiteral("李四"));
    // This paste leaves nothing over, and the earlier leftover is gone while the shop's own word
    // remains: the remark is taken back to what it was, not emptied.
    EXPECT_EQ(f->FieldValue(QStringLiteral("固定备注1")), QStringLiteral("易碎品"));
}

// The shop's four-line copy fills the receiver and leaves nothing over:
// the waybill draws the address once and its remark keeps only the shop's
// own words, whichever colons the copy was written with.
TEST_F(FrameBillForExpressTest, FourLineShopCopyPrintsTheAddressOnce)
{
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    // The names are narrow literals, so they go through fromUtf8. The remark gets a block as well;
    // an address that strayed into it would be drawn a second time and counted below.
    for (const char* field : {"收件人姓名", "收件人手机", "收件详细地址", "固定备注1"})
        ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(field))) << field;
    f->Set_Remark1(QStringLiteral("易碎品"));
    QToolButton* paste = PasteButton(form);
    ASSERT_TRUE(paste);

    // The two copies carry the same data with ASCII and with full-width colons. The engine shown
    // differs, and so does the address: the first joins 西湖区 and 文三路 directly, the second keeps a
    // space between them.
    const struct {
        QString Text, Engine, Address;
    } copies[] = {
        {QStringLiteral(
             "收货人: 李明\n手机号码: 13812345678\n所在地区: 浙江省 杭州市 西湖区\n详细地址: 文三路100号"),
            QStringLiteral("识别引擎：T5001"), QStringLiteral("浙江省 杭州市 西湖区文三路100号")},
        {QStringLiteral(
             "收货人：李明\n手机号码：13812345678\n所在地区：浙江省 杭州市 西湖区\n详细地址：文三路100号"),
            QStringLiteral("识别引擎：T8001"), QStringLiteral("浙江省 杭州市 西湖区 文三路100号")},
    };
    for (const auto& copy : copies) {
        // Adds the text of the copy to a failure message, since both rounds share the same checks.
        SCOPED_TRACE(copy.Text.toStdString());
        QApplication::clipboard()->setText(copy.Text);
        bool seen = false;
        modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
            seen = true;
            EXPECT_EQ(d->lblPickerName->text(), copy.Engine);
            EXPECT_EQ(d->EditReceiverDetailedAddress->text(), copy.Address);
            EXPECT_EQ(d->EditRemark->text(), QString());
            d->btnOK->click();
        });
        paste->click();
        ASSERT_TRUE(seen);
        // update() only queues a repaint; processEvents carries it out, so the panel is drawn with
        // the pasted values.
        f->BillPanel1->update();
        QApplication::processEvents();
        QString drawn;
        // The pieces are joined without a separator, so a text that was drawn in several parts one
        // after the other can still be found whole.
        for (const paintedtexts::TPaintedText& t : paintedtexts::TextsOf(f->BillPanel1))
            drawn += t.Text;
        // Exactly one: zero would mean the street was lost, two that it was also drawn as part of
        // another field.
        EXPECT_EQ(drawn.count(QStringLiteral("文三路100号")), 1) << drawn.toStdString();
        EXPECT_EQ(drawn.count(QStringLiteral("西湖区")), 1) << drawn.toStdString();
        EXPECT_TRUE(drawn.contains(QStringLiteral("李明"))) << drawn.toStdString();
        EXPECT_EQ(f->FieldValue(QStringLiteral("固定备注1")), QStringLiteral("易碎品"));
    }
}

TEST_F(FrameBillForExpressTest, ExpressTabShowsItsToolbarLeftTreeAndToolsMenu)
{
    TFormPrintExpress::RegisterModule();
    EXPECT_TRUE(TModuleFormRegistry::IsRegistered(TTabModuleID::tmExpress));
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    // Left to right as the user reads them.
    QList<QToolButton*> buttons;
    // Visibility is real only because the form has been shown; a child of a window that is not
    // shown reports false.
    for (QToolButton* b : form.pnlToolbar->findChildren<QToolButton*>())
        if (b->isVisible())
            buttons << b;
    // findChildren does not promise the order on screen, so the buttons are sorted by their x
    // position.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* A, QToolButton* B) { return A->x() < B->x(); });
    QStringList captions;
    for (QToolButton* b : buttons)
        captions << b->text();
    EXPECT_EQ(captions,
        QStringList(
            {QStringLiteral("常用快递模板"), QStringLiteral("选择发件人"), QStringLiteral("选择收件人"),
                QStringLiteral("粘贴识别地址"), QStringLiteral("填写面单"), QStringLiteral("打印快递单"),
                QStringLiteral("发货标签"), QStringLiteral("模板设计"), QStringLiteral("工具箱")}));
    EXPECT_EQ(form.frmExpress->BillID(), 1001);

    ASSERT_TRUE(form.frmLeftTree);
    const QStringList tree = TreeTexts(form.frmLeftTree->tvMenu);
    for (const QString& text : {QStringLiteral("快递单"), QStringLiteral("快递单打印记录"),
             QStringLiteral("历史数据"), QStringLiteral("货物内容"), QStringLiteral("大头笔"),
             QStringLiteral("大头笔测试"), QStringLiteral("添加大头笔"), QStringLiteral("模板设计"),
             QStringLiteral("添加字段"), QStringLiteral("纸张大小"), QStringLiteral("页面边距"),
             QStringLiteral("修改字体"), QStringLiteral("模板复位")})
        EXPECT_TRUE(tree.contains(text)) << text.toStdString() << " in " << tree.join(',').toStdString();
    // These entries must be missing from the tree altogether, since TreeTexts would list them even
    // if they were merely hidden.
    for (const QString& hidden :
        {QStringLiteral("快递单打印"), QStringLiteral("备注"), QStringLiteral("始发城市")})
        EXPECT_FALSE(tree.contains(hidden)) << hidden.toStdString();

    EXPECT_EQ(VisibleCaptions(form.PopupMenu_ToolsBox->actions()),
        QStringList({QStringLiteral("清空发件人"), QStringLiteral("清空收件人"), QStringLiteral("-"),
            QStringLiteral("复制发件人到剪贴板"), QStringLiteral("复制收件人到剪贴板"), QStringLiteral("-"),
            QStringLiteral("补填快递单号"), QStringLiteral("-"), QStringLiteral("控制面板\\打印机")}));
    form.frmExpress->SetReceiverAddressRecord(Receiver(QStringLiteral("孙八")));
    // Runs the tool's action directly; the receiver set one line earlier must be gone from the
    // frame.
    form.Item(QStringLiteral("popClearReceiver"))->trigger();
    EXPECT_EQ(form.frmExpress->FieldValue(QStringLiteral("收件人姓名")), QString());

    // Leaving the tab saves the design work; coming back shows what another
    // window stored meanwhile.
    ASSERT_EQ(form.frmExpress->TemplateID(), 77);
    form.frmExpress->Sub_AddText();
    // Counted after the new text block was added and before it is saved, so the number includes
    // the unsaved block.
    const int blocks = form.frmExpress->BillPanel1->Sheet().Blocks.Count();
    // Hiding is the step that stores the block: the second frame, which loads template 77 itself,
    // must find the same count.
    form.hide();
    {
        TFrameBillForExpress other;
        other.SetBillID(1001);
        other.SetTemplateID(77);
        ASSERT_EQ(other.BillPanel1->Sheet().Blocks.Count(), blocks);
        other.Sub_AddText();
        // The other frame now has one block more in the database than the hidden form has in
        // memory.
        EXPECT_TRUE(other.SaveBlocksConfig());
    }
    form.show();
    QApplication::processEvents();
    // The saved design was loaded again on show: blocks + 1 counts the block stored by the other
    // frame.
    EXPECT_EQ(form.frmExpress->BillPanel1->Sheet().Blocks.Count(), blocks + 1);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(FrameBillForExpressTest, ShippingLabelOpensFromTheExpressTabWithPartiesAndTakesTheInputDialog)
{
    AddTemplate(6, 100, 60, 0, 0, 1006, QStringLiteral("标签"));
    TFormPrintShippingLabel_UI::RegisterOpener();
    // Confirms the name under which the label's opener is registered, before the button is
    // clicked.
    EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(QStringLiteral("Show_SlipPrinter_1006_ShippingLabel")));
    TFormPrintExpress form;
    TFrameBillForExpress* f = form.frmExpress;
    f->SetTemplateID(77);
    TAddressRecord sender;
    sender.SetName(QStringLiteral("店主"));
    f->SetSenderAddressRecord(sender);
    f->SetReceiverAddressRecord(Receiver(QStringLiteral("周九")));
    // The label takes the goods as the waybill gives them: as much of the
    // content as its record keeps (500 characters); an empty count leaves
    // the label's own.
    const QString goods = QStringLiteral("茶叶") + QString(508, QChar(u'绿'));
    // The text has 2 + 508 = 510 characters, ten more than the label should take over.
    f->SetFieldValue(QStringLiteral("货物内容"), goods);
    f->SetFieldValue(QStringLiteral("件数"), QString());

    bool seen = false;
    modaldriver::WhenShown<TFormPrintShippingLabel>([&seen, &goods](TFormPrintShippingLabel* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("岚杉打印 - 发货标签"));
        EXPECT_EQ(d->frmBill->TemplateID(), 6);
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("发件人姓名")), QStringLiteral("店主"));
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("收件人姓名")), QStringLiteral("周九"));
        // left(500) keeps 茶叶 and 498 of the 508 repeated characters.
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("货物内容")), goods.left(500));
        EXPECT_FALSE(d->btnPasteReceiver->isVisible());
        EXPECT_TRUE(TreeTexts(d->frmLeftTree->tvMenu).contains(QStringLiteral("添加字段")));

        // "填写面单" opens the input dialog with the label's parties, and its answer lands on the label.
        bool input = false;
        // Armed inside the outer handler: the input dialog opens while the label window is still
        // in its own modal loop.
        modaldriver::WhenShown<TDlgInputAddress>([&input](TDlgInputAddress* i) {
            input = true;
            EXPECT_EQ(i->windowTitle(), QStringLiteral("填写面单"));
            EXPECT_EQ(i->frmSenderReceiver->frmSender->EditName->text(), QStringLiteral("店主"));
            EXPECT_EQ(i->frmSenderReceiver->frmReceiver->EditName->text(), QStringLiteral("周九"));
            // Only the receiver's name is changed, so the sender's unchanged name below shows that
            // accepting the dialog does not disturb the other party.
            i->frmSenderReceiver->frmReceiver->EditName->setText(QStringLiteral("吴十"));
            i->btnOK->click();
        });
        d->btnInputAddress->click();
        EXPECT_TRUE(input);
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("收件人姓名")), QStringLiteral("吴十"));
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("发件人姓名")), QStringLiteral("店主"));
        // The label window has to be closed here, or the click on btnPrintShippingMark would not
        // return.
        d->btnClose->click();
    });
    form.btnPrintShippingMark->click();
    EXPECT_TRUE(seen);
}

TEST_F(FrameBillForExpressTest, GeneralLabelWritesTheGivenValuesAndRefusesOtherKinds)
{
    AddTemplate(8, 100, 60, 0, 0, 5001, QStringLiteral("物料"));
    TFormPrintGeneralLabel other;
    // The call refuses this bill, yet the window title has already switched to that bill's name,
    // as the next check shows.
    EXPECT_FALSE(other.Init_ByBillID(1006, 0, {}));
    EXPECT_EQ(other.windowTitle(), QStringLiteral("岚杉打印 - 发货标签"));
    // An ID that belongs to no bill is refused through the same return value.
    EXPECT_FALSE(other.Init_ByBillID(424242, 0, {}));

    bool seen = false;
    modaldriver::WhenShown<TFormPrintGeneralLabel>([&seen](TFormPrintGeneralLabel* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("岚杉打印 - 商品物料标签"));
        EXPECT_EQ(d->frmBill->TemplateID(), 8);
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("件数")), QStringLiteral("3"));
        EXPECT_EQ(d->frmBill->FieldValue(QStringLiteral("件号")), QString());
        d->btnClose->click();
    });
    // The values come as name=value texts. The first sets 3 and the second sets an empty value;
    // the last two lack a name or an equals sign, and the window must open all the same.
    EXPECT_TRUE(TFormPrintGeneralLabel_UI::Show_5001_GoodsMaterialLabel(nullptr, 0,
        {QStringLiteral("件数=3"), QStringLiteral("件号="), QStringLiteral("=x"), QStringLiteral("无等号")}));
    EXPECT_TRUE(seen);
}

// --- the print job, without any window ---

namespace framebillforexpresstest_detail {

class PrintJobTest : public FrameBillForExpressTest {
protected:
    // The receiver's name and the package number on the courier form, as a
    // batch would set them up: a sheet alone.
    void SetUpSheet(const QString& AFirstNo)
    {
        // Both pointers refer to objects in the fixture's lists and are not owned here.
        tmpl = templates.Find_ByTemplateID(77);
        bill = names.Find_ByBillID(1001);
        ASSERT_TRUE(tmpl && bill);
        // The fields come from the bill and are created before the blocks and values below, which
        // address them by name.
        sheet.CreateFields_ForBill(*bill);
        sheet.SetPaperWidthMM(tmpl->PaperWidthMM);
        sheet.SetPaperHeightMM(tmpl->PaperHeightMM);
        ASSERT_TRUE(sheet.AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
        ASSERT_TRUE(sheet.AddBlock_ByFieldName(QStringLiteral("件号")));
        sheet.Fields.SetValues(QStringLiteral("收件人姓名"), QStringLiteral("王小明"));
        sheet.Fields.SetValues(QStringLiteral("件号"), AFirstNo);
    }
    std::unique_ptr<TBillPrintJob> NewJob()
    {
        // Dereferences tmpl and bill, so SetUpSheet has to run first. The job works on this very
        // sheet: after a run, the stepped package number can be read from its fields.
        auto job = std::make_unique<TBillPrintJob>(sheet, *tmpl, *bill);
        job->Receiver = Receiver(QStringLiteral("王小明"));
        job->JobTitle = QStringLiteral("测试快递 - 王小明");
        // The two callbacks split the work for a copy: PrintCopy sends the page, SaveRecord stores
        // its record and returns the ID. A test can replace one without touching the other.
        job->PrintCopy = &TBillPrinter::PrintJobCopy;
        job->SaveRecord
            = [](const TExpressTrackBillValues& AValues) { return TBillPrintJob::SaveRecordToDB(AValues); };
        return job;
    }
    int Count(const QString& ASql) { return db.DoSelect_Scalar(ASql).toInt(); }

    TBillSheet sheet;
    TBillTemplate* tmpl = nullptr;
    const TBill* bill = nullptr;
};

} // namespace framebillforexpresstest_detail

TEST_F(PrintJobTest, JobWithoutAWindowPrintsAndRecordsWhatTheFrameDoes)
{
    SetUpSheet(QStringLiteral("1/2"));
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    // The number of widgets is taken before the run and must be the same after it, so the job
    // leaves no widget behind.
    const qsizetype widgets = QApplication::allWidgets().size();
    auto job = NewJob();
    ASSERT_TRUE(job->Run(2)) << job->LastError.toStdString();
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);

    // Two pages, each with its package number; one record each.
    ASSERT_EQ(pdf.jobs.size(), 2);
    EXPECT_EQ(pdf.titles, QStringList(2, QStringLiteral("测试快递 - 王小明")));
    for (int copy = 1; copy <= 2; ++copy) {
        const QString text = PdfText(pdf.FilePath(copy));
        EXPECT_TRUE(text.contains(QStringLiteral("王小明"))) << copy;
        // Copy 1 must show 1/2 and copy 2 must show 2/2.
        EXPECT_TRUE(text.contains(QStringLiteral("%1/2").arg(copy))) << text.toStdString();
    }
    // The IDs are in copy order, so index 0 belongs to the page numbered 1/2.
    ASSERT_EQ(job->TrackIDs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        TExpressTrack t;
        ASSERT_TRUE(t.LoadFromDB(job->TrackIDs[i]));
        EXPECT_EQ(t.TemplateID, 77);
        EXPECT_EQ(t.ReceiverName, QStringLiteral("王小明"));
        // The record keeps the field values as name=value text, with the number this copy was
        // printed with and not the stepped one.
        EXPECT_TRUE(t.InnerValuesText.contains(QStringLiteral("件号=%1/2").arg(i + 1)));
    }
    // Stepped once after each copy: 1/2, 2/2, then 3/2.
    EXPECT_EQ(sheet.Fields.Values(QStringLiteral("件号")), QStringLiteral("3/2"));
    // Saved once before the pages: the template as printed, the receiver in the book.
    EXPECT_EQ(TotalPrintedCount(77), 1);
    EXPECT_GE(Count(QStringLiteral("select count(*) from t_Express_Address where Name='王小明'")), 1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();

    // The frame opens the template as the job saved it and prints the same page.
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    frame.SetReceiverAddressRecord(Receiver(QStringLiteral("王小明")));
    // Starts from the same number as the job's first copy, so the two pages can be compared as
    // equal. No blocks are added to this frame; they have to come from the design the job saved.
    frame.SetFieldValue(QStringLiteral("件号"), QStringLiteral("1/2"));
    ASSERT_TRUE(frame.PrintDocument(1));
    ASSERT_EQ(pdf.jobs.size(), 3);
    EXPECT_EQ(PdfText(pdf.FilePath(3)), PdfText(pdf.FilePath(1)));
    EXPECT_EQ(PdfPageSize(pdf.FilePath(3)), PdfPageSize(pdf.FilePath(1)));
    // Two records from the job and one from the frame, with the same receiver and address.
    EXPECT_EQ(Count(QStringLiteral(
                  "select count(*) from t_Express_Track where TemplateID=77 and "
                  "ReceiverName='王小明' and ReceiverDetailedAddress='广东省深圳市南山区科技园1号'")),
        3);
}

TEST_F(PrintJobTest, CopyWhoseRecordFailsIsRolledBackAndReportedTheOthersStay)
{
    // The store refuses the record of the second copy.
    ExecOrFail(db, QStringLiteral("create exception e_no_track 'no track'"));
    db.CommitTrans();
    ExecOrFail(db,
        QStringLiteral("create trigger t_no_track for t_Express_Track before insert as begin "
                       "if (new.InnerValuesText containing '件号=2/3') then exception e_no_track; "
                       "end"));
    db.CommitTrans();
    SetUpSheet(QStringLiteral("1/3"));
    auto job = NewJob();
    // Each copy also remembers a value: written with its record, or not at all.
    TBillHotDataList hot;
    int copy = 0;
    // The original step is copied out before it is replaced, so the wrapper can still call it.
    auto save = job->SaveRecord;
    // The value is written before the record, so when the record of copy 2 is refused the value is
    // already in the open transaction and only a rollback can take it out.
    job->SaveRecord = [&](const TExpressTrackBillValues& AValues) {
        EXPECT_TRUE(
            hot.Try_AddNewData_SaveToDB(1001, QStringLiteral("备注"), QStringLiteral("副本%1").arg(++copy)));
        return save(AValues);
    };
    // The run succeeds although one record failed: the three pages are on paper, and the lost
    // record is reported separately.
    EXPECT_TRUE(job->Run(3)) << job->LastError.toStdString();

    EXPECT_EQ(pdf.jobs.size(), 3);
    ASSERT_EQ(job->TrackIDs.size(), 3);
    EXPECT_GT(job->TrackIDs[0], 0);
    // The failed copy keeps its place with ID 0, so the index still tells which copy an ID belongs
    // to.
    EXPECT_EQ(job->TrackIDs[1], 0);
    EXPECT_GT(job->TrackIDs[2], 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from t_Express_Track where TemplateID=77")), 2);
    // Expects 1, 0 and 1 rows for 副本1 to 副本3: the rollback covers the second copy alone.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Count(QStringLiteral("select count(*) from t_Hot_Data where InnerValue='副本%1'").arg(i)),
            i == 2 ? 0 : 1)
            << i;
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("打印记录保存失败"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("快递单已经打印，但打印记录没有保存")));
}

// The party's fields on a sheet alone: written from a record, read back from
// the fields the form shows.
TEST_F(PrintJobTest, PartyFieldsAreWrittenAndReadOnASheetAlone)
{
    SetUpSheet(QStringLiteral("1/1"));
    // The receiver's address gets separate blocks for province, city, county and street, while the
    // sender's gets a single one. The two ways of reading an address back are thus both covered.
    for (const char16_t* f : {u"收件省份", u"收件市", u"收件县", u"收件街道门牌号", u"收件人手机",
             u"发件详细地址", u"发件人手机电话", u"始发站", u"目的站"})
        ASSERT_TRUE(sheet.AddBlock_ByFieldName(QString::fromUtf16(f)));
    TAddressRecord receiver = Receiver(QStringLiteral("李四"));
    receiver.SetPhoneMobileNo(QStringLiteral("13812345678,0755-88889999"));
    TAddressRecord sender;
    sender.SetName(QStringLiteral("张三"));
    sender.SetDetailedAddress(QStringLiteral("上海市浦东新区世纪大道100号"));
    sender.SetPhoneMobileNo(QStringLiteral("13900000000"));
    int lookups = 0;
    // The callback must run once for this record; the sender is written without one, so the
    // counter ends at 1.
    TBillPartyFields::SetRecord(sheet, TBillParty::Receiver, receiver, [&] { ++lookups; });
    TBillPartyFields::SetRecord(sheet, TBillParty::Sender, sender);
    EXPECT_EQ(lookups, 1);

    const auto value
        = [this](const char16_t* AName) { return sheet.Fields.Values(QString::fromUtf16(AName)); };
    // The comma-separated text is split into its two kinds of number. The phone value is stored
    // although the sheet has no block for it.
    EXPECT_EQ(value(u"收件人手机"), QStringLiteral("13812345678"));
    EXPECT_EQ(value(u"收件人电话"), QStringLiteral("0755-88889999"));
    EXPECT_EQ(value(u"发件人签名"), QStringLiteral("张三"));
    EXPECT_FALSE(value(u"收件街道门牌号").isEmpty());
    EXPECT_FALSE(value(u"始发站").isEmpty());
    EXPECT_FALSE(value(u"目的站").isEmpty());
    const TAddressRecord r = TBillPartyFields::Record(sheet, TBillParty::Receiver);
    EXPECT_EQ(r.Name(), QStringLiteral("李四"));
    // Only the mobile field is on the form.
    EXPECT_EQ(r.PhoneMobileNo(), QStringLiteral("13812345678"));
    // The receiver's address is put together again from its parts, which may bring in spaces, so
    // these are removed before comparing.
    EXPECT_EQ(QString(r.DetailedAddress()).remove(QLatin1Char(' ')), receiver.DetailedAddress());
    const TAddressRecord s = TBillPartyFields::Record(sheet, TBillParty::Sender);
    EXPECT_EQ(s.DetailedAddress(), sender.DetailedAddress());
    EXPECT_EQ(s.PhoneMobileNo(), QStringLiteral("13900000000"));
}

// "查看/重打" printing the record again: the list shows the new record as
// soon as the window closes, without "刷新".
TEST_F(FrameBillForExpressTest, ReprintedRecordShowsInTheListAtOnce)
{
    TExpressTrack track;
    track.TemplateID = 77;
    track.ReceiverName = QStringLiteral("王小明");
    track.CopiesCount = 1;
    track.PrintedDateTime = dtv::Now();
    // Inserting the record also gives track its TrackID, which the last check of this test
    // compares with.
    ASSERT_TRUE(track.DB_Insert()) << track.LastErrorText.toStdString();
    db.CommitTrans();

    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    QTreeWidget* list = form.frmList->lvMain;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The record to print again is taken from the list's selection, so a row has to be current.
    list->setCurrentItem(list->topLevelItem(0));

    modaldriver::WhenShown<TDlgPrintExpressForTrack>([](TDlgPrintExpressForTrack* d) {
        // Armed inside the outer handler and before the click, because btnPrint opens the printer
        // dialog on top of this one. The close button is reached only when that print has
        // finished.
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* p) { p->btnOK->click(); });
        d->btnPrint->click();
        d->btnClose->click();
    });
    form.btnRePrint->click();
    EXPECT_EQ(pdf.jobs.size(), 1);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Both rows of the template, the earlier one as it was.
    QStringList receivers;
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(TFrameExpressTrackListView::colTemplate),
            QStringLiteral("测试快递"))
            << row;
        receivers << list->topLevelItem(row)->text(TFrameExpressTrackListView::colReceiver).trimmed();
    }
    // Looks for the receiver in both rows together, so the check does not depend on which record
    // is listed first.
    EXPECT_TRUE(receivers.contains(QStringLiteral("王小明"))) << receivers.join(u'|').toStdString();
    EXPECT_EQ(list->topLevelItem(0)->text(TFrameExpressTrackListView::colRowNo), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(1)->text(TFrameExpressTrackListView::colRowNo), QStringLiteral("2"));
    ASSERT_TRUE(form.frmList->SelectedTrack());
    // The selection follows the record and not the row position: it still points to the original
    // after the new one was added.
    EXPECT_EQ(form.frmList->SelectedTrack()->TrackID, track.TrackID);
}

// A receiver's address longer than the book and the record keep is refused
// at 打印 with the field named: nothing printed, recorded or remembered cut.
// A print stamps its record, the receiver's entry in the address book and
// the template with the time of the program's clock as the shop reads it:
// 12:08 in Shanghai, though UTC says 04:08.
TEST_F(FrameBillForExpressTest, APrintStampsTheRecordTheBookAndTheTemplateInLocalTime)
{
    const TDateTime clock = dtv::EncodeDate(2026, 12, 18) + dtv::EncodeTime(12, 8, 0, 0);
    // The test needs a local time eight hours ahead of UTC; elsewhere it stops here, because local
    // time and UTC could not be told apart as intended.
    ASSERT_EQ(dtv::ToQDateTime(clock).toUTC().time(), QTime(4, 8)) << "run where UTC differs";
    dtv::SetNowOverride(clock);
    // Puts the real clock back on each way out, a failed ASSERT included, so that later tests do
    // not run at the fixed time.
    const auto clockBack = qScopeGuard([] { dtv::SetNowOverride(std::nullopt); });
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    for (const char* field : {"收件人姓名", "收件人手机", "收件详细地址"})
        ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(field))) << field;
    QApplication::clipboard()->setText(
        QStringLiteral("收件人：陈晨\n手机：13700002222\n地址：湖北省武汉市武昌区中南路99号"));
    modaldriver::WhenShown<TDlgPasteAddress>([](TDlgPasteAddress* d) { d->btnOK->click(); });
    PasteButton(form)->click();
    QApplication::clipboard()->clear();
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();

    // Four fraction digits, as Firebird writes a timestamp cast to text.
    const QString local = QStringLiteral("2026-12-18 12:08:00.0000");
    // The cast is done in the database, so the text is the stored value with no time zone
    // conversion on the way to the test.
    const auto stamp = [this](const QString& AColumn, const QString& ATableWhere) {
        return db
            .DoSelect_Scalar(
                QStringLiteral("select cast(%1 as varchar(30)) from %2").arg(AColumn, ATableWhere))
            .toString();
    };
    EXPECT_EQ(stamp(QStringLiteral("PrintedDateTime"), QStringLiteral("t_Express_Track")), local);
    EXPECT_EQ(
        stamp(QStringLiteral("LastPrintedDateTime"), QStringLiteral("t_Express_Address where Name='陈晨'")),
        local);
    EXPECT_EQ(
        stamp(QStringLiteral("LastPrintedDateTime"), QStringLiteral("t_Bill_Template where TemplateID=77")),
        local);
    db.CommitTrans();
}

TEST_F(FrameBillForExpressTest, AnAddressLongerThanItsColumnIsRefusedBeforePrinting)
{
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    for (const char* field : {"收件人姓名", "收件人手机", "收件详细地址"})
        ASSERT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(field))) << field;
    // The street has 3 + 19 × 6 + 3 = 120 characters, over the limit of 100 even without the
    // province, city and district before it.
    const QString street = QStringLiteral("中南路") + QString(u"东湖花园小区"_qs).repeated(19) + u"99号"_qs;
    QApplication::clipboard()->setText(
        QStringLiteral("收件人：陈晨\n手机：13700002222\n地址：湖北省武汉市武昌区") + street);
    modaldriver::WhenShown<TDlgPasteAddress>([](TDlgPasteAddress* d) { d->btnOK->click(); });
    PasteButton(form)->click();
    QApplication::clipboard()->clear();
    const QString address = f->ReceiverAddressRecord().DetailedAddress();
    // The paste must have kept the street to its last character; an address cut short earlier
    // would not reach the length check that is meant here.
    ASSERT_TRUE(address.endsWith(street)) << address.toStdString();
    ASSERT_GT(address.size(), 100);

    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    // The length in the message is filled from the address as the frame holds it, so the test does
    // not depend on how recognition spaced the parts.
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral(
            "打印失败，原因如下：\n\n收件人详细地址太长：最多可保存100个字符，现有%1个字符，请删减。")
            .arg(address.size()));
    EXPECT_TRUE(pdf.jobs.isEmpty());
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 0);
    // The receiver is not added to the address book either, so no shortened address can come back
    // from there.
    EXPECT_EQ(
        db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address where Name='陈晨'")), 0);
    EXPECT_EQ(TotalPrintedCount(77), 0);
}
