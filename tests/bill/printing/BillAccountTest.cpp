#include "bill/printing/model/BillAccount.h"
#include "BillPrintingFixture.h"
#include "bill/printing/BillAccountDialogs.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/FormBillTrack.h"
#include "bill/printing/FrameBillFactory.h"
#include "bill/printing/FrameBillForBank.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/printing/model/BillTrack.h"

#include "bill/model/BillField.h"
#include "bill/model/BillSheet.h"
#include "bill/model/Block.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/FrameBlockEditer.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "support/ExecOrFail.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/ScopedSlot.h"
#include "support/ServerClick.h"
#include "support/TypedKeys.h"
#include "support/WindowPlace.h"
#include "ui/CustomControls.h"
#include "ui/OptionsUtils.h"
#include "utils/text/DateTimeValue.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace billaccounttest_detail {

TAccountRecord Rec(
    const QString& AName, const QString& ANumber, const QString& ABank, const QString& APhone = QString())
{
    TAccountRecord r;
    r.AccountName = AName;
    r.AccountNumber = ANumber;
    r.BankName = ABank;
    r.PhoneNumber = APhone;
    return r;
}

class BillAccountTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Account where AccountID>0"));
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Track where TrackID>0"));
        db.CommitTrans();
        accounts = std::make_unique<TBillAccountList>();
        slot = std::make_unique<ScopedSlot<TBillAccountList>>(BillAccountListSlot(), accounts.get());
    }
    void TearDown() override
    {
        slot.reset();
        accounts.reset();
        dtv::SetNowOverride(std::nullopt);
        BillPrintingFixture::TearDown();
    }
    // A remembered account as a print at day ADay left it.
    int Remember(const TAccountRecord& ARecord, TAccountPartyType AParty, TDateTime ADay)
    {
        dtv::SetNowOverride(ADay);
        EXPECT_TRUE(accounts->SaveRecord(ARecord, AParty));
        db.CommitTrans();
        return accounts->Items(accounts->Count() - 1)->AccountID;
    }
    // A remembered account stored as it is, without matching.
    int Insert(const TAccountRecord& ARecord, TAccountPartyType AParty, TDateTime ALastPrinted)
    {
        auto* a = new TBillAccount;
        a->SetAccountRecord(ARecord);
        a->SetPartyT(AParty);
        a->LastPrintedDateTime = ALastPrinted;
        EXPECT_TRUE(a->DB_Insert());
        db.CommitTrans();
        accounts->Add(a);
        return a->AccountID;
    }
    int Rows() { return db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Bill_Account")).toInt(); }
    // The stored row as the list reads it again.
    TBillAccount Stored(int AAccountID)
    {
        TBillAccountList fresh;
        fresh.LoadFromDB();
        const TBillAccount* a = fresh.Find_ByAccountID(AAccountID);
        return a ? *a : TBillAccount();
    }

    std::unique_ptr<TBillAccountList> accounts;
    std::unique_ptr<ScopedSlot<TBillAccountList>> slot;
};

} // namespace billaccounttest_detail

using namespace billaccounttest_detail;
using P = TAccountPartyType;

// A later print completes the remembered account instead of adding one; a
// remembered value is never overwritten.
TEST_F(BillAccountTest, PrintCompletesTheRememberedAccountAndCountsIt)
{
    const int id = Remember(Rec(QStringLiteral("张三"), QStringLiteral("6222"), QString()), P::ptMe, 45000);
    ASSERT_GT(id, 0);
    dtv::SetNowOverride(45001);
    ASSERT_TRUE(accounts->SaveRecord(
        Rec(QStringLiteral(" 张三 "), QStringLiteral("6222"), QStringLiteral("工商银行")), P::ptMe));
    db.CommitTrans();
    EXPECT_EQ(Rows(), 1);
    const TBillAccount a = Stored(id);
    EXPECT_EQ(a.BankName, QStringLiteral("工商银行"));
    EXPECT_EQ(a.AccountName, QStringLiteral("张三"));
    EXPECT_EQ(a.PrintedCount, 1);
    EXPECT_DOUBLE_EQ(a.LastPrintedDateTime, 45001);

    // A phone-only record never matches: a new account with count 0.
    ASSERT_TRUE(
        accounts->SaveRecord(Rec(QString(), QString(), QString(), QStringLiteral("0571-1")), P::ptMe));
    db.CommitTrans();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Stored(accounts->Items(1)->AccountID).PrintedCount, 0);
    // An empty record is not saved.
    EXPECT_FALSE(accounts->SaveRecord(TAccountRecord(), P::ptMe));
}

TEST_F(BillAccountTest, ExactMatchWinsThenTheMostRecentlyPrintedCompatibleOne)
{
    const TAccountRecord full = Rec(QStringLiteral("李四"), QStringLiteral("888"), QStringLiteral("农行"));
    const int exact = Insert(full, P::ptFriend, 45000);
    const int older
        = Insert(Rec(QStringLiteral("李四"), QStringLiteral("888"), QString(), QStringLiteral("1")),
            P::ptFriend, 45001);
    const int recent
        = Insert(Rec(QStringLiteral("李四"), QStringLiteral("888"), QString(), QStringLiteral("2")),
            P::ptFriend, 45002);
    ASSERT_EQ(Rows(), 3);
    // Name and number equal, bank empty on the remembered ones: the exact row
    // receives the print although the others were printed later.
    EXPECT_EQ(accounts->Find_ByAccountRecord_Fuzzy(full, P::ptFriend)->AccountID, exact);
    // Without an exact row the most recent compatible one is merged.
    const TAccountRecord noPhone = Rec(QStringLiteral("李四"), QStringLiteral("888"), QStringLiteral("建行"));
    EXPECT_EQ(accounts->Find_ByAccountRecord_Fuzzy(noPhone, P::ptFriend)->AccountID, recent);
    ASSERT_TRUE(accounts->SaveRecord(noPhone, P::ptFriend));
    db.CommitTrans();
    EXPECT_EQ(Stored(recent).BankName, QStringLiteral("建行"));
    EXPECT_EQ(Stored(recent).PhoneNumber, QStringLiteral("2"));
    EXPECT_EQ(Stored(older).BankName, QString());
    EXPECT_EQ(Rows(), 3);
}

// Matching stays within the account's party: our own account is never
// counted for the other side.
TEST_F(BillAccountTest, AccountsOfTheOtherPartyAreNotMatched)
{
    const TAccountRecord r = Rec(QStringLiteral("王五"), QStringLiteral("777"), QStringLiteral("中行"));
    const int mine = Remember(r, P::ptMe, 45000);
    ASSERT_TRUE(accounts->SaveRecord(r, P::ptFriend));
    db.CommitTrans();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Stored(mine).PrintedCount, 0);
    EXPECT_EQ(accounts->Items(1)->PartyT(), P::ptFriend);
    EXPECT_EQ(accounts->PickList_ByAccountNumber(QStringLiteral(" 777 "), P::ptMe)->Count(), 1);
}

TEST_F(BillAccountTest, PartyNamesAndKeySearch)
{
    EXPECT_EQ(TBillAccountUtils::PartyNameToT(QStringLiteral("  friend ")), P::ptFriend);
    EXPECT_EQ(TBillAccountUtils::PartyNameToT(QStringLiteral("ME")), P::ptMe);
    EXPECT_EQ(TBillAccountUtils::PartyNameToT(QStringLiteral("Partner")), P::ptZero);
    EXPECT_EQ(TBillAccountUtils::PartyNameToT(QString()), P::ptZero);
    TBillAccount a;
    a.Remark = QStringLiteral("老客户，月结");
    EXPECT_TRUE(a.IsMatchByKey(QStringLiteral(" 月结 ")));
    EXPECT_TRUE(a.IsMatchByKey(QString()));
    EXPECT_FALSE(a.IsMatchByKey(QStringLiteral("现结")));
}

// The record list's computed columns from the stored values.
TEST_F(BillAccountTest, BillRecordPartyAndSummaryColumns)
{
    const QString sep = TBillFieldList::ValuesSeparator;
    const QString v2001 = QStringLiteral("出票人名称=杭州ABC") + sep + QStringLiteral("出票人账号=") + sep
        + QStringLiteral("付款行名称=杭州银行") + sep + QStringLiteral("用途=货款") + sep;
    EXPECT_EQ(TBillTrackCalc::Party(2001, 1, v2001), QStringLiteral("杭州ABC，杭州银行"));
    EXPECT_EQ(TBillTrackCalc::Party(2001, 2, v2001), QString());
    EXPECT_EQ(TBillTrackCalc::Text(2001, v2001), QStringLiteral("用途：货款"));
    const QString v2002 = QStringLiteral("票据种类=转账支票") + sep + QStringLiteral("票据张数= ") + sep
        + QStringLiteral("票据号码=0012") + sep;
    EXPECT_EQ(TBillTrackCalc::Text(2002, v2002), QStringLiteral("票据种类：转账支票，票据号码：0012"));
    EXPECT_EQ(TBillTrackCalc::Text(0, v2002), QString());

    TBillTrack t;
    t.InnerValues = v2001;
    EXPECT_EQ(t.GetInnerValue(QStringLiteral("用途")), QStringLiteral("货款"));
    EXPECT_DOUBLE_EQ(t.GetInnerValueAsDateTime(QStringLiteral("出票日期")), 36526);
}

// Printing a cheque: the accounts of the buttons are learnt and every copy
// leaves a bill record with the values shown and the amount.
TEST_F(BillAccountTest, PrintingABankBillWritesItsRecordsAndAccounts)
{
    printers.Names = {QStringLiteral("P1")};
    AddTemplate(301, 240, 100, 0, 0, 2001, QStringLiteral("工行支票"));
    std::unique_ptr<TFrameBillForBusiness> frame(TFrameBillFactory::CreateFrame_ByBillID(nullptr, 2001));
    ASSERT_TRUE(dynamic_cast<TFrameBillForBank*>(frame.get()));
    auto* bank = static_cast<TFrameBillForBank*>(frame.get());
    bank->SetBillID(2001);
    bank->SetTemplateID(301);
    TBillSheet& sheet = bank->BillPanel1->Sheet();
    for (const char* f : {"出票人名称", "出票人账号", "付款行名称", "收款人", "支票金额", "用途"})
        ASSERT_TRUE(sheet.AddBlock_ByFieldName(QString::fromUtf8(f))) << f;
    bank->Set_AccountRecord(
        1, Rec(QStringLiteral("杭州ABC"), QStringLiteral("6222"), QStringLiteral("杭州银行")));
    bank->Set_AccountRecord(2, Rec(QStringLiteral("深圳XYZ"), QString(), QString()));
    bank->SetFieldValue(QStringLiteral("支票金额"), QStringLiteral("1234.50"));
    bank->SetFieldValue(QStringLiteral("用途"), QStringLiteral("货款"));
    sheet.RepaintAllBlocks_Force();

    ASSERT_TRUE(bank->PrintDocument(2));
    ASSERT_EQ(pdf.jobs.size(), 2);
    EXPECT_TRUE(PdfText(pdf.FilePath(1)).contains(QStringLiteral("杭州ABC")));
    EXPECT_EQ(pdf.titles.value(0), QStringLiteral("工行支票"));
    TBillAccountList stored;
    stored.LoadFromDB();
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Items(0)->AccountRecord().BankName, QStringLiteral("杭州银行"));
    EXPECT_EQ(stored.Items(0)->PartyT(), P::ptMe);
    EXPECT_EQ(stored.Items(1)->AccountName, QStringLiteral("深圳XYZ"));
    EXPECT_EQ(stored.Items(1)->PartyT(), P::ptFriend);

    const auto ds = db.DoSelect_DataSet(QStringLiteral("select * from t_Bill_Track order by TrackID"));
    int rows = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TBillTrack t;
        t.ReadFromDataSet(*ds);
        ++rows;
        EXPECT_EQ(t.BillID, 2001);
        EXPECT_EQ(t.TemplateID, 301);
        EXPECT_EQ(t.CopiesCount, 1);
        EXPECT_DOUBLE_EQ(t.Amount, 1234.5);
        EXPECT_EQ(t.GetInnerValue(QStringLiteral("用途")), QStringLiteral("货款"));
        EXPECT_EQ(TBillTrackCalc::Party(2001, 1, t.InnerValues), QStringLiteral("杭州ABC，6222，杭州银行"));
    }
    EXPECT_EQ(rows, 2);

    // A second print counts the same accounts instead of adding rows.
    ASSERT_TRUE(bank->PrintDocument(1));
    stored.LoadFromDB();
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Items(0)->PrintedCount, 1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

// 填写账号 shows the two parties side by side: a name, Tab, a number, Tab,
// a bank typed into the first party go into that party's own boxes, are
// printed in its blocks and remembered as one account of that party.
TEST_F(BillAccountTest, TabInTheAccountsDialogKeepsToOneParty)
{
    printers.Names = {QStringLiteral("P1")};
    AddTemplate(301, 240, 100, 0, 0, 2001, QStringLiteral("工行支票"));
    std::unique_ptr<TFrameBillForBusiness> frame(TFrameBillFactory::CreateFrame_ByBillID(nullptr, 2001));
    auto* bank = dynamic_cast<TFrameBillForBank*>(frame.get());
    ASSERT_TRUE(bank);
    bank->SetBillID(2001);
    bank->SetTemplateID(301);
    TBillSheet& sheet = bank->BillPanel1->Sheet();
    for (const char* f : {"出票人名称", "出票人账号", "付款行名称", "收款人"})
        ASSERT_TRUE(sheet.AddBlock_ByFieldName(QString::fromUtf8(f))) << f;

    modaldriver::WhenShown<TDlgInputBillAccount>(
        [](TDlgInputBillAccount*) { typedkeys::AtCaret(QStringLiteral("杭州ABC\t6222\t杭州银行\r")); });
    ASSERT_TRUE(bank->Show_DlgInputBillAccount());
    const TAccountRecord me = bank->Get_AccountRecord(1);
    EXPECT_EQ(me.AccountName, QStringLiteral("杭州ABC"));
    EXPECT_EQ(me.AccountNumber, QStringLiteral("6222"));
    EXPECT_EQ(me.BankName, QStringLiteral("杭州银行"));
    EXPECT_TRUE(bank->Get_AccountRecord(2).IsAllEmpty());

    ASSERT_TRUE(bank->PrintDocument(1));
    ASSERT_EQ(pdf.jobs.size(), 1);
    const QString page = PdfText(pdf.FilePath(1));
    EXPECT_TRUE(page.contains(QStringLiteral("杭州ABC"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("杭州银行"))) << page.toStdString();
    TBillAccountList stored;
    stored.LoadFromDB();
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.Items(0)->PartyT(), P::ptMe);
    EXPECT_EQ(stored.Items(0)->AccountNumber, QStringLiteral("6222"));
    EXPECT_EQ(stored.Items(0)->BankName, QStringLiteral("杭州银行"));
}

TEST_F(BillAccountTest, FactoryMakesTheBankAndEnterpriseLeaves)
{
    for (int id : {2001, 2002, 2003, 2004, 2021, 2022}) {
        std::unique_ptr<TFrameBillForBusiness> f(TFrameBillFactory::CreateFrame_ByBillID(nullptr, id));
        EXPECT_TRUE(dynamic_cast<TFrameBillForBank*>(f.get())) << id;
    }
    for (int id : {3001, 3003}) {
        std::unique_ptr<TFrameBillForBusiness> f(TFrameBillFactory::CreateFrame_ByBillID(nullptr, id));
        EXPECT_TRUE(dynamic_cast<TFrameBillForEnterprise*>(f.get())) << id;
    }
    EXPECT_EQ(TFrameBillFactory::CreateFrame_ByBillID(nullptr, 1006), nullptr);
}

// The chooser lists only the button's party and opens on the old account;
// OK needs a selection; the editor refuses an account without name, number
// and bank.
TEST_F(BillAccountTest, ChooserListsThePartyAndEditorRefusesAnEmptyAccount)
{
    Insert(Rec(QStringLiteral("我方公司"), QStringLiteral("111"), QStringLiteral("工行")), P::ptMe, 45000);
    const int friendID = Insert(
        Rec(QStringLiteral("客户甲"), QStringLiteral("222"), QStringLiteral("农行"), QStringLiteral("0571")),
        P::ptFriend, 45001);
    Insert(Rec(QStringLiteral("客户乙"), QStringLiteral("333"), QString()), P::ptFriend, 45002);
    accounts->IsLoaded = true;

    TDlgSelectBillAccount dlg;
    // Bill kind 2002: button 1 is the other party ("Friend").
    ASSERT_TRUE(
        dlg.Init_(2002, 1, Rec(QStringLiteral("客户甲"), QStringLiteral("222"), QStringLiteral("农行"))));
    ASSERT_EQ(dlg.lvMain->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(dlg.lvMain->topLevelItem(i)->text(1), QStringLiteral("我方公司"));
    ASSERT_TRUE(dlg.SelectedAccount());
    EXPECT_EQ(dlg.SelectedAccount()->AccountID, friendID);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择/查找出票人   [共2条记录]"));
    dlg.lvMain->clearSelection();
    dlg.btnOK->click();
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("请先选中一条记录！"));
    EXPECT_EQ(dlg.result(), 0);
    // Down in the key box puts the first row under the cursor.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dlg.cboKey, &down);
    EXPECT_TRUE(dlg.SelectedAccount());
    // A button without a nickname cannot open the chooser.
    TDlgSelectBillAccount none;
    EXPECT_FALSE(none.Init_(2002, 3, TAccountRecord()));

    TDlgBillAccount editor;
    ASSERT_TRUE(editor.Init_ForAdd(P::ptFriend));
    editor.Edits[5]->setText(QStringLiteral("13800000000"));
    editor.btnOK->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("账户内容不能为空！"));
    EXPECT_EQ(Rows(), 3);
}

// The records screen of a kind: its caption, the party columns named by the
// buttons (hidden without a nickname) and the computed texts of a print.
TEST_F(BillAccountTest, BillRecordScreenListsTheKindsPrintsWithParties)
{
    OwnProgramFolder folder; // no column layout stored by an earlier run
    const QString sep = TBillFieldList::ValuesSeparator;
    TBillTrack t;
    t.BillID = 2004;
    t.TemplateID = 1;
    t.Amount = 88.5;
    t.CopiesCount = 1;
    t.PrintedDateTime = dtv::Now();
    t.InnerValues = QStringLiteral("收款人全称=杭州ABC") + sep + QStringLiteral("款项来源=货款") + sep;
    ASSERT_TRUE(t.DB_Insert());
    db.CommitTrans();

    TFormBillTrack form;
    ASSERT_TRUE(form.Init_ByBillID(2004));
    EXPECT_FALSE(form.Init_ByBillID(0));
    ASSERT_TRUE(form.Init_ByBillID(2004));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - 打印记录")))
        << form.windowTitle().toStdString();
    ASSERT_TRUE(form.frmGrid->LoadRecords_ByBillID(2004));
    TDataSet* ds = form.frmGrid->QueryTrack();
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Calc_Party1")).AsString(), QStringLiteral("杭州ABC"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Calc_Text")).AsString(), QStringLiteral("款项来源：货款"));
    // 2004 has one account button: the second party's column is hidden.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Calc_Party1")).Visible());
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("Calc_Party2")).Visible());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Calc_Party1")).DisplayLabel(), QStringLiteral("收款人"));
    // The columns as the user reads them, left to right.
    QStringList heads;
    QHeaderView* header = form.frmGrid->Grid1->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int section = header->logicalIndex(v);
        if (!form.frmGrid->Grid1->isColumnHidden(section))
            heads << form.frmGrid->Grid1->model()->headerData(section, Qt::Horizontal).toString();
    }
    EXPECT_EQ(heads,
        (QStringList {QStringLiteral("票据名称"), QStringLiteral("收款人"), QStringLiteral("摘要事项"),
            QStringLiteral("金额"), QStringLiteral("打印时间"), QStringLiteral("我的备注")}));

    // The remark is changed in one call; the reprint of a record whose
    // template is gone shows nothing.
    ASSERT_TRUE(TBillTrackDB::Update_MyRemark(t.TrackID, QStringLiteral("已寄出")));
    TBillTrack again;
    ASSERT_TRUE(again.DB_LoadByID(t.TrackID));
    EXPECT_EQ(again.MyRemark, QStringLiteral("已寄出"));
    TDlgPrintBillTrack reprint;
    EXPECT_FALSE(reprint.Init_ByTrackID(t.TrackID));
}

// Opened and closed four times where it opened, the records screen comes
// back to the pixel and keeps nothing, also under a window manager.
TEST_F(BillAccountTest, BillRecordScreenKeepsItsWindowPlaceOverFourOpenings)
{
    OwnProgramFolder folder;
    QPoint first;
    QString key;
    for (int opening = 1; opening <= 4; ++opening) {
        TFormBillTrack form;
        ASSERT_TRUE(form.Init_ByBillID(2004));
        form.show();
        ASSERT_TRUE(windowplace::WaitPlaced(&form));
        if (opening == 1)
            first = form.pos();
        EXPECT_EQ(form.pos(), first) << "opening " << opening;
        key = TDialogWectStringUtils::GetDialogKeyName(&form);
        form.close();
    }
    EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(key), QString());
}

// The records screen, put somewhere and closed maximised, opens maximised
// again and again, and back to normal it is where it was put: its kept place
// does not drift with each maximised close; also under a window manager.
TEST_F(BillAccountTest, BillRecordScreenClosedMaximisedComesBackMaximisedAtItsWindowPlace)
{
    OwnProgramFolder folder;
    // Headless, a screen as large as a shop's; under a window manager the
    // real one, as the manager sees it.
    if (!windowplace::UnderWindowManager())
        TScreenWorkArea::SetOverride(QRect(0, 0, 1920, 1040));
    const QPoint put(10, 30);
    QRect normal;
    QString key;
    // Shown as the program shows it; AWhileOpen runs once it is on the
    // screen. Tells whether it came up maximised.
    const auto openAndClose = [&key](const std::function<void(QWidget*)>& AWhileOpen) {
        TFormBillTrack form;
        EXPECT_TRUE(form.Init_ByBillID(2004));
        form.show();
        EXPECT_TRUE(windowplace::WaitPlaced(&form));
        const bool maximised = form.isMaximized() && windowplace::WaitMaximised(&form);
        key = TDialogWectStringUtils::GetDialogKeyName(&form);
        AWhileOpen(&form);
        form.close();
        return maximised;
    };
    EXPECT_FALSE(openAndClose([&normal, put](QWidget* AForm) {
        EXPECT_TRUE(windowplace::MoveAndWait(AForm, put));
        normal = AForm->frameGeometry();
        EXPECT_TRUE(windowplace::MaximiseAndWait(AForm));
    }));
    const QString kept = TOptionsUtils_DialogWect::ReadWectString(key);
    EXPECT_EQ(kept, QStringLiteral("Left=%1,Top=%2").arg(put.x()).arg(put.y()));
    for (int opening = 2; opening <= 4; ++opening) {
        EXPECT_TRUE(openAndClose([](QWidget*) {})) << "opening " << opening;
        EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(key), kept) << "opening " << opening;
    }
    EXPECT_TRUE(
        openAndClose([&normal](QWidget* AForm) { EXPECT_TRUE(windowplace::RestoreAndWait(AForm, normal)); }));
    EXPECT_EQ(TOptionsUtils_DialogWindowState::ReadWindowStateString(key), QString());
    EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(key), kept);
    TScreenWorkArea::ClearOverride();
}

// The records screen comes back maximised or where and as large as the
// user left it; its normal rectangle is what is kept.
TEST_F(BillAccountTest, BillRecordScreenComesBackWhereItWasLeft)
{
    OwnProgramFolder folder;
    TScreenWorkArea::SetOverride(QRect(0, 0, 1920, 1040));
    QRect left;
    {
        TFormBillTrack form;
        ASSERT_TRUE(form.Init_ByBillID(2004));
        form.show();
        left = QRect(form.pos() + QPoint(30, -20), form.size() - QSize(100, 50));
        form.move(left.topLeft());
        form.resize(left.size());
        form.close();
    }
    {
        TFormBillTrack form;
        ASSERT_TRUE(form.Init_ByBillID(2004));
        form.show();
        EXPECT_EQ(QRect(form.pos(), form.size()), left);
        form.close();
    }
    TScreenWorkArea::ClearOverride();
}

// The remarks of a bill record, of an express record and of a bank account,
// each as its dialog is used: a long text pasted between what is there keeps
// both sides and as much of the paste as fits, with a word; a key typed at
// the limit changes nothing; 确定 stores what the memo shows.
TEST_F(BillAccountTest, EveryLimitedRemarkKeepsTheTextAroundAPaste)
{
    TBillTrack bill;
    bill.BillID = 2004;
    bill.CopiesCount = 1;
    bill.PrintedDateTime = dtv::Now();
    bill.MyRemark = QStringLiteral("前面后面");
    ASSERT_TRUE(bill.DB_Insert());
    TExpressTrack express;
    express.ReceiverName = QStringLiteral("收件人");
    express.CopiesCount = 1;
    express.PrintedDateTime = dtv::Now();
    express.MyRemark = QStringLiteral("前面后面");
    ASSERT_TRUE(express.DB_Insert()) << express.LastErrorText.toStdString();
    TAccountRecord r = Rec(QStringLiteral("客户甲"), QStringLiteral("222"), QStringLiteral("农行"));
    const int accountID = Insert(r, P::ptFriend, 45000);
    ASSERT_TRUE(accounts->ModifyAccount(accountID, r, QStringLiteral("前面后面")));
    db.CommitTrans();
    accounts->IsLoaded = true;

    auto storedBill = [&] {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select MyRemark from t_Bill_Track where TrackID=%1").arg(bill.TrackID));
    };
    auto storedExpress = [&] {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select MyRemark from t_Express_Track where TrackID=%1").arg(express.TrackID));
    };
    auto storedAccount = [&] { return Stored(accountID).Remark; };
    TDlgInputBillTrackMyRemark billDlg;
    ASSERT_TRUE(billDlg.Init_ByTrackID(bill.TrackID));
    TDlgInputExpressRemark expressDlg;
    expressDlg.Init(&express);
    TDlgBillAccount accountDlg;
    ASSERT_TRUE(accountDlg.Init_ForModify(accountID));
    const struct {
        const char* name;
        TBaseDlgOKCancel* dialog;
        QPlainTextEdit* memo;
        int limit;
        std::function<QString()> stored;
    } cases[] = {
        {"bill record", &billDlg, billDlg.Memo1, 200, storedBill},
        {"express record", &expressDlg, expressDlg.memRemark, 200, storedExpress},
        {"bank account", &accountDlg, accountDlg.memRemark, 500, storedAccount},
    };
    const QString pasted = QString(u"一二三四五六七八九十"_qs).repeated(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        QTextCursor caret = c.memo->textCursor();
        caret.setPosition(2);
        c.memo->setTextCursor(caret);
        QApplication::clipboard()->setText(pasted);
        ui.Hints.clear();
        typedkeys::Key(c.memo, Qt::Key_V, QString(), Qt::ControlModifier);
        const QString shown = u"前面"_qs + pasted.left(c.limit - 4) + u"后面"_qs;
        EXPECT_EQ(c.memo->toPlainText(), shown);
        EXPECT_EQ(ui.Hints, QStringList {u"最多可输入%1个字符或汉字"_qs.arg(c.limit)});
        typedkeys::Keys(c.memo, u"多"_qs);
        EXPECT_EQ(c.memo->toPlainText(), shown) << "a key typed at the limit";
        c.dialog->btnOK->click();
        EXPECT_EQ(c.dialog->result(), int(QDialog::Accepted));
        EXPECT_EQ(c.stored(), shown);
    }
    QApplication::clipboard()->clear();
}

// A text pasted into the editor of a block keeps to the column its value is
// stored in, as the editor says; the bill then prints and stores it whole:
// 汇款单's 收款人省份 (the account book), its 收款人银行行号 (the remembered
// values), 快递单's 订单编号 and 收件人姓名 (the waybill record).
TEST_F(BillAccountTest, ABlocksEditorTakesNoMoreThanItsColumnAndThePrintStoresIt)
{
    printers.Names = {QStringLiteral("P1")};
    ExecOrFail(db, QStringLiteral("delete from t_Hot_Data where HotID>0"));
    ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
    db.CommitTrans();
    const auto stored = [this](const char* ASql) { return db.DoSelect_ScalarStr(QString::fromUtf8(ASql)); };
    const struct {
        int BillID;
        const char* Field;
        int Limit;
        const char* Stored;
    } cases[] = {
        {2022, "收款人省份", 30, "select Province from t_Bill_Account where PartyID=2"},
        {2022, "收款人银行行号", 500, "select InnerValue from t_Hot_Data where InnerName='收款人银行行号'"},
        {1001, "订单编号", 30, "select EOrderID from t_Express_Track"},
        {1001, "收件人姓名", 50, "select ReceiverName from t_Express_Track"},
    };
    const QString pasted = QString(u"一二三四五六七八九十"_qs).repeated(60);
    int templateID = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        AddTemplate(++templateID, 230, 127, 0, 0, c.BillID);
        std::unique_ptr<TFrameBillForBusiness> frame(
            TFrameBillFactory::CreateFrame_ByBillID(nullptr, c.BillID));
        ASSERT_TRUE(frame);
        frame->resize(1000, 700);
        frame->SetBillID(c.BillID);
        frame->SetTemplateID(templateID);
        TDataBlock* block = frame->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(c.Field));
        ASSERT_TRUE(block);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        serverclick::Click(frame->BillPanel1, block->Bounds().center());
        ASSERT_EQ(frame->ActiveBlock(), block);
        QPlainTextEdit* memo = frame->frmBlockEditer->cbmMain->FMemo;
        memo->setFocus();
        QApplication::clipboard()->setText(pasted);
        ui.Hints.clear();
        typedkeys::Key(memo, Qt::Key_V, QString(), Qt::ControlModifier);
        const QString kept = pasted.left(c.Limit);
        EXPECT_EQ(memo->toPlainText(), kept);
        EXPECT_EQ(block->FField->AsString(), kept);
        EXPECT_EQ(ui.Hints, QStringList {u"最多可输入%1个字符或汉字"_qs.arg(c.Limit)});

        ui.Messages.clear();
        EXPECT_TRUE(frame->PrintDocument(1));
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(stored(c.Stored), kept);
    }
    QApplication::clipboard()->clear();
}

// A value longer than its column kept from before (a template's remembered
// 付款人省份) is named before anything is printed or stored.
TEST_F(BillAccountTest, ALongerValueKeptFromBeforeIsNamedAndNothingPrints)
{
    printers.Names = {QStringLiteral("P1")};
    AddTemplate(420, 230, 127, 0, 0, 2022);
    const QString province = QString(u"浙江"_qs).repeated(20);
    {
        TFrameBillForBank before;
        before.SetBillID(2022);
        before.SetTemplateID(420);
        ASSERT_TRUE(before.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("付款人省份")));
        ASSERT_TRUE(before.SaveBlocksConfig());
        before.SetFieldValue(QStringLiteral("付款人省份"), province);
        before.SaveLastFieldValues();
    }
    templates.LoadFromDB_All();
    TFrameBillForBank frame;
    frame.SetBillID(2022);
    frame.SetTemplateID(420);
    ASSERT_EQ(frame.FieldValue(QStringLiteral("付款人省份")), province);
    EXPECT_FALSE(frame.PrintDocument(1));
    EXPECT_EQ(ui.LastMessage(),
        u"打印失败，原因如下：\n\n付款人省份太长：最多可保存30个字符，现有40个字符，请删减。"_qs);
    EXPECT_TRUE(pdf.jobs.isEmpty());
    EXPECT_EQ(Rows(), 0);
}

// The account editor's boxes hold what their columns hold: a paste into the
// middle of 账户名称 keeps both sides, and 确定 stores what is shown.
TEST_F(BillAccountTest, AccountEditorKeepsEachBoxToItsColumn)
{
    accounts->IsLoaded = true;
    TDlgBillAccount editor;
    ASSERT_TRUE(editor.Init_ForAdd(P::ptFriend));
    editor.show();
    QLineEdit* name = editor.Edits[0];
    typedkeys::Type(name, u"杭州公司"_qs);
    name->setCursorPosition(2);
    QApplication::clipboard()->setText(QString(u"甲乙丙丁戊"_qs).repeated(50));
    typedkeys::Key(name, Qt::Key_V, QString(), Qt::ControlModifier);
    const QString shown = u"杭州"_qs + QString(u"甲乙丙丁戊"_qs).repeated(50).left(196) + u"公司"_qs;
    EXPECT_EQ(name->text(), shown);
    EXPECT_EQ(ui.Hints, QStringList {u"最多可输入200个字符或汉字"_qs});
    typedkeys::Type(editor.Edits[3], QString(u"浙江"_qs).repeated(20));
    EXPECT_EQ(editor.Edits[3]->text(), QString(u"浙江"_qs).repeated(15));
    editor.btnOK->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    ASSERT_GT(editor.NewAccountID, 0);
    const TBillAccount stored = Stored(editor.NewAccountID);
    EXPECT_EQ(stored.AccountName, shown);
    EXPECT_EQ(stored.Province, QString(u"浙江"_qs).repeated(15));
    QApplication::clipboard()->clear();
}

// The keyboard alone: 添加账户 opens with the caret in 账户名称 and Tab
// goes down the boxes, so each value lands in its own column, and a Space
// typed first is a blank, not 确定. In 选择出票人 Enter in 模糊查找 only
// finds: the chooser stays with the rows found, and 确定 is not pressed.
TEST_F(BillAccountTest, TypedWithoutTheMouseLandsInItsBoxAndEnterInTheKeyOnlyFinds)
{
    accounts->IsLoaded = true;
    Insert(Rec(QStringLiteral("客户乙"), QStringLiteral("333"), QStringLiteral("农行")), P::ptFriend, 45002);
    modaldriver::WhenShown<TDlgBillAccount>(
        [](TDlgBillAccount*) { typedkeys::AtCaret(QStringLiteral(" AcctOne\t6222000011112222\tBankA\r")); });
    const int added = TDlgBillAccount_UI::Show_Add(nullptr, P::ptFriend);
    ASSERT_GT(added, 0) << ui.LastMessage().toStdString();
    const TBillAccount stored = Stored(added);
    EXPECT_EQ(stored.AccountName, QStringLiteral("AcctOne"));
    EXPECT_EQ(stored.AccountNumber, QStringLiteral("6222000011112222"));
    EXPECT_EQ(stored.BankName, QStringLiteral("BankA"));

    bool open = false;
    QStringList found;
    modaldriver::WhenShown<TDlgSelectBillAccount>([&](TDlgSelectBillAccount* d) {
        typedkeys::AtCaret(QStringLiteral("Acc\r"));
        open = d->isVisible();
        for (int i = 0; i < d->lvMain->topLevelItemCount(); ++i)
            found << d->lvMain->topLevelItem(i)->text(1);
        d->reject();
    });
    TAccountRecord chosen;
    // Bill kind 2002: button 1 is the other party.
    EXPECT_FALSE(TDlgSelectBillAccount_UI::Show(nullptr, 2002, chosen, TAccountRecord(), 1));
    EXPECT_TRUE(open);
    EXPECT_EQ(found, QStringList {QStringLiteral("AcctOne")});
    // Nothing was asked of 确定 (it would have said to choose a row first).
    EXPECT_TRUE(ui.Hints.isEmpty()) << ui.Hints.join(u' ').toStdString();
}
