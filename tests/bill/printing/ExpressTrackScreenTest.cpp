/*
 * Drives the express print record screen and the bank and enterprise bill forms against a fixture
 * database, and checks both what the widgets show and what the tables hold afterwards. The record
 * tests insert rows, load a list frame or open the form, act on it, then read the tree and
 * t_Express_Track again. Message boxes and hints end up in ScriptedUi, which takes queued answers
 * and keeps the texts, while dialogs are worked by handlers given to modaldriver before the call
 * that opens them. The template and company lists have to be filled before a screen is used,
 * because the names it shows come from them.
 */
#include "bill/printing/BillRecordScreens.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FormPrintAccountBills.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrackRecords.h"

#include "bill/BillDbTest.h"

#include "bill/model/TemplateDownload.h"
#include "data/SimpleMaker.h"
#include "data/xSheetFile.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "ui/DmBusinessModules.h"
#include "utils/text/DateTimeValue.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace expresstrackscreentest_detail {

// SetUp stores templates 77 and 78. It stores none for 81000001, so records of that key are
// recognised without a template row from this fixture.
constexpr int Paper = 77;
constexpr int Other = 78;
constexpr int Cainiao = 81000001;

// Starts each test with no track records, two paper templates of one courier, and the caches
// loaded from them. RowCount and the expected row numbers rely on that empty start.
class ExpressTrackScreenTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        // An ASSERT in the base SetUp returns from the base function alone, so the failure has to
        // be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        db.DoExecNonQuery(QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        for (int id : {Paper, Other}) {
            TBillTemplate t;
            t.TemplateID = id;
            t.BillID = 1001;
            t.CompanyID = 5;
            t.TemplateName = QStringLiteral("模板 %1").arg(id);
            t.PaperWidthMM = 230;
            t.PaperHeightMM = 127;
            ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        }
        db.CommitTrans();
        // The list is read from the database, so this comes after the inserts and their commit.
        templates.LoadFromDB_All();
        auto company = std::make_unique<TBillCompany>();
        // The same 5 as the templates' CompanyID. Through it a record of template 77 or 78 gets
        // the courier name the memo and the export are checked for.
        company->CompanyID = 5;
        company->CompanyName = QStringLiteral("圆通速递");
        companies.Add(std::move(company));
    }
    // Stores one printed record and returns its key. It commits at once, so a frame can be loaded
    // straight afterwards.
    int Insert(
        int ATemplateID, const QString& AExpressNo, const QString& AReceiver = QStringLiteral("收件人"))
    {
        TExpressTrack t;
        t.TemplateID = ATemplateID;
        t.ExpressNo = AExpressNo;
        t.ReceiverName = AReceiver;
        t.CopiesCount = 1;
        t.PrintedDateTime = dtv::Now();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void
        // and this one returns the key.
        EXPECT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
        db.CommitTrans();
        return t.TrackID;
    }
    int RowCount() { return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")); }
    static QStringList Column(QTreeWidget* AList, int AColumn)
    {
        QStringList r;
        for (int i = 0; i < AList->topLevelItemCount(); ++i)
            r << AList->topLevelItem(i)->text(AColumn);
        return r;
    }

    // The slot points at companies and is declared after it, so on destruction the slot goes first
    // and is not left pointing at a dead list.
    ScriptedUi ui;
    TBillCompanyList companies;
    ScopedSlot<TBillCompanyList> companiesSlot {BillCompanyListSlot(), &companies};
};

} // namespace expresstrackscreentest_detail

using namespace expresstrackscreentest_detail;
using TLV = TFrameExpressTrackListView;

// The search key is trimmed and found in any searched column, whatever its case.
TEST_F(ExpressTrackScreenTest, KeyIsFoundInAnySearchedColumnIgnoringCase)
{
    // Each of these columns gets the key in a row of its own, so a column dropped from the search
    // lowers the count by exactly one.
    const char* columns[] = {"SenderName", "ReceiverDetailedAddress", "ReceiverPhoneMobileNo", "EBuyerID",
        "GoodsContent", "ExpressNo"};
    for (const char* c : columns) {
        // The number is left empty so that the row can match through the column updated below and
        // nothing else.
        const int id = Insert(Paper, QString());
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("update t_Express_Track set %1='xABCx' where TrackID=%2")
                                          .arg(QString::fromUtf8(c))
                                          .arg(id)));
    }
    Insert(Paper, QStringLiteral("YT1"), QStringLiteral("无关"));
    db.CommitTrans();
    TFrameExpressTrackListView frame;
    // The blanks and the lower case differ from the stored xABCx on purpose: the row is found only
    // if the key is trimmed, compared without case and looked for inside the text.
    frame.LoadAndDisplay_ByKey(QStringLiteral(" abc "));
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), int(std::size(columns)));
    // The row numbers are counted by the list from 1 and are not the TrackIDs.
    EXPECT_EQ(Column(frame.lvMain, TLV::colRowNo).join(','), QStringLiteral("1,2,3,4,5,6"));
}

// Row 3 selected; rows 4 and 6 of its template without numbers, row 5 of
// another template, row 7 of the template with a number: the fill dialog
// gets rows 3, 4 and 6 numbered 3, 4, 5 and stops at row 7.
TEST_F(ExpressTrackScreenTest, FillingFollowingNumbersTakesTheTemplatesRowsUpToANumberedOne)
{
    Insert(Paper, QStringLiteral("A1"));
    Insert(Paper, QStringLiteral("A2"));
    const int row3 = Insert(Paper, QString());
    const int row4 = Insert(Paper, QString());
    const int row5 = Insert(Other, QString());
    const int row6 = Insert(Paper, QString());
    const int row7 = Insert(Paper, QStringLiteral("YT900"));
    const int row8 = Insert(Paper, QString());
    TFrameExpressTrackListView frame;
    // Dates are counted in days, so 0 to now + 1 takes in records from the start of the calendar
    // up to this time tomorrow.
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ASSERT_EQ(frame.lvMain->topLevelItemCount(), 8);
    // Index 2 is the third row, the first of template 77 without a number.
    frame.lvMain->setCurrentItem(frame.lvMain->topLevelItem(2));

    // Both handlers are set before Sub_InputExpressNo, since the dialogs open and close inside
    // that call. The first dialog passes on to the second through btnFillOther.
    modaldriver::WhenShown<TDlgInputExpressNo>([](TDlgInputExpressNo* d) {
        d->cboExpressNo->setCurrentText(QStringLiteral("YT5005"));
        d->btnFillOther->click();
    });
    QList<int> rowNos;
    modaldriver::WhenShown<TDlgFillExpressNo>([&rowNos](TDlgFillExpressNo* d) {
        for (int i = 0; i < d->RowCount(); ++i)
            rowNos << d->OldRowNo(i);
        d->cboExpressNo->setCurrentText(QStringLiteral("YT5005"));
        // An interval of -1 counts down from the typed number: YT5005, YT5004, YT5003.
        d->cboInterval->setCurrentText(QStringLiteral("-1"));
        d->btnGenerateClick();
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.Sub_InputExpressNo());
    // The third entry is list row 6 but carries 5: the numbers count on from the selected row and
    // skip the row of the other template.
    EXPECT_EQ(rowNos, QList<int>({3, 4, 5}));
    auto number = [this](int AID) {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select ExpressNo from t_Express_Track where TrackID=:ID"), QStringLiteral("ID"),
            AID);
    };
    EXPECT_EQ(number(row3), QStringLiteral("YT5005"));
    EXPECT_EQ(number(row4), QStringLiteral("YT5004"));
    EXPECT_EQ(number(row6), QStringLiteral("YT5003"));
    EXPECT_EQ(number(row5), QString());
    EXPECT_EQ(number(row7), QStringLiteral("YT900"));
    // Row 8 has the right template and no number, yet stays empty because the run ended at row 7.
    EXPECT_EQ(number(row8), QString());
    // mid(2, 5) takes list rows 3 to 7, so this shows that the open list was refreshed along with
    // the table.
    EXPECT_EQ(Column(frame.lvMain, TLV::colExpressNo).mid(2, 5),
        QStringList({QStringLiteral("YT5005"), QStringLiteral("YT5004"), QString(), QStringLiteral("YT5003"),
            QStringLiteral("YT900")}));
}

TEST_F(ExpressTrackScreenTest, CainiaoRecordRefusesANumberChange)
{
    const int id = Insert(Cainiao, QString());
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ASSERT_EQ(frame.lvMain->topLevelItemCount(), 1);
    EXPECT_FALSE(frame.Sub_InputExpressNo());
    // The refusal comes as a hint, not as a message box, so the first entry in ui.Messages below
    // belongs to the cancel action.
    ASSERT_EQ(ui.Hints.size(), 1);
    EXPECT_EQ(ui.Hints[0], QStringLiteral("这是菜鸟电子面单打印记录，不能修改快递单号！"));

    // Its cancel entry: without the waybill side it says so; with a side that
    // has no action for the template the user is told.
    db.DoExecNonQuery(QStringLiteral("update t_Express_Track set EwbNo='CN123' where TrackID=%1").arg(id));
    db.CommitTrans();
    // The frame works on the records it loaded, so it has to load again to see the waybill number
    // just written.
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    frame.ActionEwb_CancelEwb();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, TBusinessModules::NotInstalledText());
    // With both hooks set the frame asks HasCancelAction first. A false answer must end in the
    // message without CancelEwb being called.
    TExpressTrackHooks::HasCancelAction = [](int) { return false; };
    QStringList cancelled;
    TExpressTrackHooks::CancelEwb
        = [&cancelled](QWidget*, QWidget*, int, const QString&, const QString& AEwbNo) {
              cancelled << AEwbNo;
              return true;
          };
    frame.ActionEwb_CancelEwb();
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("此电子面单不支持回收！"));
    TExpressTrackHooks::HasCancelAction = [](int) { return true; };
    frame.ActionEwb_CancelEwb();
    // Exactly one entry after two calls with the hook in place: the refused call did not reach it
    // and the allowed one passed on the record's waybill number.
    EXPECT_EQ(cancelled, QStringList({QStringLiteral("CN123")}));
    // The hooks are static and outlive the test, and CancelEwb holds a reference to the local
    // list, so both are cleared before it goes away.
    TExpressTrackHooks::HasCancelAction = nullptr;
    TExpressTrackHooks::CancelEwb = nullptr;
}

TEST_F(ExpressTrackScreenTest, DeletingAllAsksThenReportsTheCount)
{
    for (int i = 0; i < 3; ++i)
        Insert(Paper, QString());
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ui.MessageAnswers.enqueue(7); // No
    frame.ActionBatch_DeleteRecords(true);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), 3);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("真的要删除全部打印记录吗？\r\n\r\n共 3 条记录"));
    // No answer is queued this time, and the delete goes ahead with the default ScriptedUi gives.
    frame.ActionBatch_DeleteRecords(true);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), 0);
    // The frame's own record list must be emptied together with the tree, since actions work on
    // both.
    EXPECT_EQ(frame.ExpressTrackList().Count(), 0);
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("成功删除 3 条打印记录！"));
}

// The xlsx holds the header in its order and one line per record, read
// back with the program's own reader.
TEST_F(ExpressTrackScreenTest, ExportWritesTheCaptionsInOrderAndTheRecords)
{
    Insert(Paper, QStringLiteral("YT1"), QStringLiteral("张三"));
    Insert(Other, QStringLiteral("YT2"), QStringLiteral("李四"));
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    // Ticked rows with none ticked: the hint, no dialog.
    EXPECT_FALSE(frame.ExportRecords(-1));
    // Limits the export to template 78, so of the two records only YT2 is written.
    frame.FLastExportTemplateID = Other;
    const QString path = dir.filePath(QStringLiteral("records.xlsx"));
    ASSERT_TRUE(frame.WriteExportFile(path, nullptr));
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
    ASSERT_FALSE(sheets.isEmpty());
    const TxSheet& s = sheets[0];
    // One header line and one record: the YT1 row of template 77 is left out.
    ASSERT_EQ(s.rowCount, 2);
    QStringList header;
    for (int c = 0; c < s.columnCount; ++c)
        header << s.Cell(0, c).AsText();
    EXPECT_EQ(header, TExpressTrackRecords::ExportCaptions());
    EXPECT_EQ(header.first(), QStringLiteral("发件人姓名"));
    EXPECT_EQ(header.last(), QStringLiteral("我的备注"));
    // Columns count from 0: 5 is the receiver's name, 14 the courier and 16 the express number.
    EXPECT_EQ(s.Cell(1, 5).AsText(), QStringLiteral("李四"));
    EXPECT_EQ(s.Cell(1, 14).AsText(), QStringLiteral("圆通速递"));
    EXPECT_EQ(s.Cell(1, 16).AsText(), QStringLiteral("YT2"));
}

TEST_F(ExpressTrackScreenTest, MemoShowsTheRecordAndSelectionFillsIt)
{
    Insert(Paper, QStringLiteral("YT7"), QStringLiteral("王五"));
    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 1);
    // Triggers the selection action directly, so the memo is filled without depending on when the
    // list reports a selection.
    form.ActionEvent_AfterSelect->trigger();
    const QString text = form.frmMemo->Memo1->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("快递公司：圆通速递"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("快递单号：YT7")));
    EXPECT_TRUE(text.contains(QStringLiteral("收件人姓名：王五")));
    EXPECT_TRUE(text.contains(QStringLiteral("打印模板：模板 77")));
    // The list drops the blank inside the template name while the memo above keeps it.
    EXPECT_EQ(form.frmList->lvMain->topLevelItem(0)->text(TLV::colTemplate), QStringLiteral("模板77"));
}

// The reserved openers reach the screens once the start-up registered them.
TEST_F(ExpressTrackScreenTest, OpenersAreRegisteredAndABankKindWithoutTemplateDoesNotOpen)
{
    TBillRecordScreens::Register();
    for (const char* name : {"Show_SlipPrinter_ExpressTrack", "Show_SlipPrinter_2001_ZhiPiao",
             "Show_SlipPrinter_2002_JinZhangDan", "Show_SlipPrinter_2003_TuoShou",
             "Show_SlipPrinter_2004_XJJKD", "Show_SlipPrinter_2021_JieSuanYeWu",
             "Show_SlipPrinter_2022_HuiKuanDan", "Show_SlipPrinter_3001_Receipt",
             "Show_SlipPrinter_3003_Payment"})
        EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(QString::fromUtf8(name))) << name;

    int downloads = 0;
    // The downloader is global. The previous one is kept and put back, because this one refers to
    // a local counter.
    const auto previous = TBillTemplateDownload::SetDownloader(
        [&downloads](QWidget*, const QString&, const QString&, const QString&, qint64, QByteArray*) {
            ++downloads;
            return false;
        });
    // 6 is the Yes button, as 7 is No. After Yes the download is tried, fails, and the form has to
    // stay closed.
    ui.MessageAnswers.enqueue(6);
    EXPECT_FALSE(TFormPrintBank_UI::Show_ByBillID(nullptr, 2001));
    TBillTemplateDownload::SetDownloader(previous);
    // At least one, because the number of attempts per opening is not part of what is checked.
    EXPECT_GE(downloads, 1);
    EXPECT_FALSE(modaldriver::FindShown<TFormPrintBank>());
}

TEST_F(ExpressTrackScreenTest, FormsShowTheButtonsTheirKindUses)
{
    for (int id : {2002, 3001}) {
        TBillTemplate t;
        // The template key equals the bill kind, so the TemplateID check below shows which kind
        // the form picked.
        t.TemplateID = id;
        t.BillID = id;
        t.TemplateName = QStringLiteral("票据%1").arg(id);
        t.PaperWidthMM = 200;
        t.PaperHeightMM = 100;
        ASSERT_TRUE(t.DB_Insert());
    }
    db.CommitTrans();
    templates.LoadFromDB_All();

    // The leading 银行 is dropped and 打印 added behind: 银行进账单 becomes 进账单打印 after the program's name.
    EXPECT_EQ(TFormPrintAccountBillBase::MakeCaption(QStringLiteral("银行进账单")),
        QStringLiteral("岚杉打印 - 进账单打印"));
    TFormPrintBank bank;
    ASSERT_TRUE(bank.Init_ByBillID(2002));
    EXPECT_EQ(bank.frmBank->TemplateID(), 2002);
    EXPECT_EQ(bank.btnAccount1->text(), QStringLiteral("选择出票人"));
    EXPECT_EQ(bank.btnAccount2->text(), QStringLiteral("选择收款人"));
    EXPECT_FALSE(bank.btnAccount1->isHidden());

    TFormPrintEnterpriseBill receipt;
    ASSERT_TRUE(receipt.Init_ByBillID(3001));
    // isHidden is used because the form is not shown: isVisible would be false for each button,
    // hidden on purpose or not.
    for (QToolButton* b : {receipt.btnSelectSender, receipt.btnSelectReceiver, receipt.btnInputAddress,
             receipt.btnPasteReceiver, receipt.btnAccount1, receipt.btnInputAccount})
        EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
    EXPECT_FALSE(receipt.btnPrint->isHidden());
    // No template exists for kind 4242, so Init_ByBillID reports false, even on a form already set
    // up for another kind.
    EXPECT_FALSE(bank.Init_ByBillID(4242));
}
