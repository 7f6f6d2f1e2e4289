// The gift-money ledger as the user sees it: the window's two pages, the
// footers, the dialogs' captions and what they propose.

#include "../inventory/model/InventoryFixture.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "tools/screens/FormRedPacket.h"
#include "utils/text/DateTimeValue.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

// Drives the gift-money window, its grids and its two dialogs against the fixture's database, then
// compares what the widgets show with what the tables hold. Rows come either straight from the
// store through AddFriend and AddInOut, or from a dialog worked by a script. Such a script is
// handed to modaldriver::WhenShown before the call that opens the dialog, because that call
// returns only once the script has closed it. The friend list slot and the TRedPacketMemory
// statics outlive a single test, so SetUp replaces or clears them and TearDown puts the slot back.
class RedPacketScreens : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        // The slot is returned by reference, so the exchange installs this test's own list and
        // hands back the pointer that was there, which TearDown needs.
        previousFriends = std::exchange(RedPacketFriendListSlot(), &friends);
        // These are statics that the gift dialog reads its proposals from. Left alone, an occasion
        // saved in one test would turn up as the proposal in the next.
        TRedPacketMemory::LastReason.clear();
        TRedPacketMemory::LastDate = 0;
        TRedPacketMemory::LastFriendGroupID = 0;
    }
    void TearDown() override
    {
        // The list is a member and dies with the fixture, so the slot must stop pointing at it
        // before then.
        RedPacketFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int AddFriend(const QString& AName)
    {
        TRedPacketFriend f;
        f.FriendName = AName;
        QString error;
        // The error text is dropped; a failed save shows only in the returned value, which the
        // tests go on to use as the person's key.
        return TRedPacketStore::SaveFriend(f, error);
    }
    void AddInOut(int AFriendID, bool AIsIn, const QString& AReason, int AMoney, TDateTime ADay)
    {
        TRedPacketInOut r;
        r.FriendID = AFriendID;
        r.IsIn = AIsIn;
        r.Reason = AReason;
        r.Money = AMoney;
        r.OccurrenceDateTime = ADay;
        QString error;
        // ASSERT_GT returns from the function it stands in, so this helper has to be void, and a
        // failure here ends the helper but not the test that called it.
        ASSERT_GT(TRedPacketStore::SaveInOut(r, error), 0) << error.toStdString();
    }
    // A TDateTime counts days, with the time of day as the fraction: 45000.75 becomes 45000,
    // midnight of the same day. Subtracting 800 therefore goes back 800 whole days.
    static TDateTime Today() { return std::trunc(dtv::Now()); }
    static QString Footer(TFrameRedPacketInOutGrid* AFrame, const char* AField)
    {
        TColumnEh* c = AFrame->Grid1->FieldColumn(QString::fromUtf8(AField));
        // A missing column yields a text no footer has, so the comparison fails with a readable
        // value instead of following a null pointer.
        return c ? c->Footer.DisplayText() : QStringLiteral("<no column>");
    }

    TRedPacketFriendList friends;
    TRedPacketFriendList* previousFriends = nullptr;
};

TEST_F(RedPacketScreens, WindowOpensOnThisYearAndAllPersonsWithSeparateFooters)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    AddFriend(QStringLiteral("李四"));
    AddInOut(zhang, true, QStringLiteral("婚礼"), 500, Today());
    // Person 0 stands for a gift tied to nobody. It counts in the year's records but in no
    // person's details.
    AddInOut(0, false, QStringLiteral("满月"), 200, Today());
    // 800 days is more than two years, so this row falls in an earlier year whatever day the test
    // runs.
    AddInOut(zhang, true, QStringLiteral("旧事"), 900, Today() - 800);

    TFormRedPacket form;
    form.FirstActivate();
    TDataSet* records = form.frmInOut1->Query();
    // Three rows are stored and the old one is left out. The footers below add each direction by
    // itself: 500 and 200, not 700 together, and not 1400 with the old 900.
    ASSERT_EQ(records->RecordCount(), 2);
    EXPECT_EQ(Footer(form.frmInOut1, "Calc_InMoney"), QStringLiteral("500.00"));
    EXPECT_EQ(Footer(form.frmInOut1, "Calc_OutMoney"), QStringLiteral("200.00"));
    records->First();
    EXPECT_EQ(records->FieldByName(QStringLiteral("Calc_FriendName")).AsString(), QStringLiteral("张三"));
    EXPECT_EQ(records->FieldByName(QStringLiteral("Calc_InReason")).AsString(), QStringLiteral("婚礼"));
    EXPECT_TRUE(records->FieldByName(QStringLiteral("Calc_OutReason")).AsString().isEmpty());

    EXPECT_EQ(form.frmFriend->Query()->RecordCount(), 2);
    // The details follow the current person: 李四 is last and has none.
    EXPECT_EQ(form.frmInOut3->Query()->RecordCount(), 0);
    form.frmFriend->Query()->First();
    form.AfterFriendScroll();
    // The details are not limited to this year: 张三 has the 500 of today and the 900 of 800 days
    // ago.
    EXPECT_EQ(form.frmInOut3->Query()->RecordCount(), 2);

    // A gift recorded on the records page is in the person's details when
    // the persons page opens again.
    form.PageControl1->setCurrentIndex(0);
    // The row goes straight into the store, so no grid hears of it. Only the change back to page 1
    // can raise the details from 2 to 3.
    AddInOut(zhang, false, QStringLiteral("寿宴"), 300, Today());
    form.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(form.frmInOut3->Query()->RecordCount(), 3);
}

TEST_F(RedPacketScreens, DialogCaptions)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    QImage addPicture;
    {
        TDlgRedPacketFriend dlg;
        dlg.Init_ForAdd(0);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("增加亲友"));
        addPicture = dlg.windowIcon().pixmap(32, 32).toImage();
        // Without this check a missing picture would also differ from the one for modifying, and
        // the comparison further down would prove nothing.
        EXPECT_FALSE(addPicture.isNull());
    }
    {
        TDlgRedPacketFriend dlg;
        ASSERT_TRUE(dlg.Init_ForModify(zhang));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("修改"));
        // Adding and modifying wear different window pictures.
        EXPECT_NE(dlg.windowIcon().pixmap(32, 32).toImage(), addPicture);
        EXPECT_EQ(dlg.EditFriendName->text(), QStringLiteral("张三"));
    }
    TDlgRedPacketInOut in;
    // The last argument chooses the direction, and with it the caption and the labels: true for a
    // gift received, false for one sent.
    in.Init_ForAdd(0, QString(), true);
    EXPECT_EQ(in.windowTitle(), QStringLiteral("收红包"));
    EXPECT_EQ(in.lblMoney->text(), QStringLiteral("接收红包金额"));
    TDlgRedPacketInOut out;
    out.Init_ForAdd(0, QString(), false);
    EXPECT_EQ(out.windowTitle(), QStringLiteral("发红包"));
    EXPECT_EQ(out.lblDate->text(), QStringLiteral("发送红包时间"));
}

TEST_F(RedPacketScreens, SecondAddProposesTheFirstSavesOccasionAndDayForTheCurrentPerson)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    // Loaded after the person is stored, so that the list can hold 张三, whose name the dialog is
    // expected to show.
    friends.LoadRecords_All();
    TFrameRedPacketInOutGrid frame;
    frame.LoadRecords_ByFriendID(zhang);
    // A day other than today, so that finding it in the second dialog shows it was remembered and
    // not merely today's date filled in.
    const QDate day = QDate::currentDate().addDays(-3);
    modaldriver::WhenShown<TDlgRedPacketInOut>([&](TDlgRedPacketInOut* d) {
        EXPECT_EQ(d->cboFriendName->currentText(), QStringLiteral("张三"));
        d->cboReason->setEditText(QStringLiteral("寿宴"));
        d->cboMoney->setEditText(QStringLiteral("600"));
        d->DBDateTimePicker1->setDate(day);
        d->btnOK->click();
    });
    ASSERT_GT(frame.Sub_AddRecord(true), 0);
    EXPECT_EQ(frame.Query()->RecordCount(), 1);
    EXPECT_EQ(Footer(&frame, "Calc_InMoney"), QStringLiteral("600.00"));

    TDlgRedPacketInOut again;
    // The first gift was received and this one is sent, so the remembered occasion and day are
    // shared by both directions.
    again.Init_ForAdd(zhang, QString(), false);
    EXPECT_EQ(again.cboReason->currentText(), QStringLiteral("寿宴"));
    EXPECT_EQ(again.DBDateTimePicker1->date(), day);

    // An amount that is no whole number keeps the dialog open.
    modaldriver::WhenShown<TDlgRedPacketInOut>([&](TDlgRedPacketInOut* d) {
        d->cboMoney->setEditText(QStringLiteral("12.5元"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        // The refused 确定 leaves the dialog open, so the script must close it itself or
        // Sub_AddRecord would not return. Closed this way, it returns 0 instead of a key.
        d->reject();
    });
    EXPECT_EQ(frame.Sub_AddRecord(true), 0);
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("红包金额“12.5元”不是数字，请重新输入。"));
}

TEST_F(RedPacketScreens, DeletingAPersonNamesTheirRecordsFirst)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    AddInOut(zhang, true, QStringLiteral("婚礼"), 500, Today());
    TFrameRedPacketFriendGrid frame;
    frame.LoadRecords_All();
    // Just one answer is queued, and the first deletion uses it up. The second deletion finds the
    // queue empty and goes through on the fixture's default answer.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text,
        QStringLiteral(
            "<张三>有1条红包记录，删除后这些记录将不再显示亲友姓名。\r\n\r\n真的要删除记录<张三>吗？"));
    EXPECT_EQ(frame.Query()->RecordCount(), 1);
    EXPECT_TRUE(frame.Sub_DeleteRecord());
    EXPECT_EQ(frame.Query()->RecordCount(), 0);

    // Changing the record later keeps its person's key unless another is picked.
    TDlgRedPacketInOut dlg;
    // AddInOut does not return the key, but only one gift is stored, so the highest InOutID is
    // that gift. Its person is already deleted by now.
    ASSERT_TRUE(dlg.Init_ForModify(Scalar(QStringLiteral("select max(InOutID) from t_RedPacket_InOut"))));
    EXPECT_EQ(dlg.cboFriendName->currentData().toInt(), zhang);
}

// A search that finds nothing empties a list; the search panel's 取消 and the
// tool bar's 刷新 each bring back the list shown before it (this year's
// records, not all of them).
TEST_F(RedPacketScreens, CancelAndRefreshShowTheListAgainAfterASearchWithoutHits)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    AddFriend(QStringLiteral("李四"));
    AddInOut(zhang, true, QStringLiteral("婚礼"), 500, Today());
    AddInOut(0, false, QStringLiteral("满月"), 200, Today());
    AddInOut(zhang, true, QStringLiteral("旧事"), 900, Today() - 800);

    TFormRedPacket form;
    form.FirstActivate();
    // Both lists are handled through their common base frame. The records list counts 2 of the 3
    // stored gifts, so a button that brought back all of them would fail with 3.
    const struct {
        TBaseFrameDataGrid* list;
        int rows;
    } lists[] = {{form.frmInOut1, 2}, {form.frmFriend, 2}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list->metaObject()->className());
        ASSERT_EQ(l.list->FDataSet->RecordCount(), l.rows);
        const auto searchNothing = [&l] {
            // isHidden tells whether the panel itself was hidden. isVisible would be false for
            // every child here, since the form is never shown.
            if (l.list->pnlSearch->isHidden())
                l.list->btnBaseSearch->click();
            l.list->cboKey->setEditText(QStringLiteral("查无此人"));
            l.list->btnSearchOK->click();
            // Proves the list was really emptied; otherwise the counts after 取消 and 刷新 would hold
            // even if those buttons did nothing.
            EXPECT_EQ(l.list->FDataSet->RecordCount(), 0);
        };
        searchNothing();
        l.list->btnSearchCancel->click();
        EXPECT_EQ(l.list->FDataSet->RecordCount(), l.rows);
        searchNothing();
        l.list->btnBaseRefresh->click();
        EXPECT_EQ(l.list->FDataSet->RecordCount(), l.rows);
    }
}

// The person dialog opens with the cursor in the name, whether a person is
// added or modified; typing goes straight into it.
TEST_F(RedPacketScreens, PersonDialogOpensWithTheCursorInTheName)
{
    AddFriend(QStringLiteral("张三"));
    TFormRedPacket form;
    form.FirstActivate();
    for (QToolButton* button : {form.frmFriend->btnAdd, form.frmFriend->btnModify}) {
        // Reset for each button, so that a dialog that never opened, or had no focus, cannot pass
        // on the name left by the previous turn.
        QString focused = QStringLiteral("(none)");
        modaldriver::WhenShown<TDlgRedPacketFriend>([&focused](TDlgRedPacketFriend* d) {
            if (QWidget* w = d->focusWidget())
                focused = w->objectName();
            d->reject();
        });
        button->click();
        EXPECT_EQ(focused, QStringLiteral("EditFriendName")) << button->text().toStdString();
    }
}

// 确定 with the name left empty (or only spaces) is refused in Chinese
// before anything is stored, and the dialog stays with what was typed.
TEST_F(RedPacketScreens, PersonWithoutANameIsRefusedAndTheDialogStays)
{
    using namespace typedkeys;
    TFormRedPacket form;
    form.FirstActivate();
    // Drops whatever opening the window may have reported, so that the count of 2 below stands for
    // the two refusals alone.
    ui.Messages.clear();
    QString addressKept;
    modaldriver::WhenShown<TDlgRedPacketFriend>([&](TDlgRedPacketFriend* d) {
        Type(d->EditFriendAddress, QStringLiteral("老家村口"));
        d->btnOK->click();
        Type(d->EditFriendName, QStringLiteral("  "));
        Enter(d->EditFriendName);
        // Read before Esc closes the dialog. The two attempts before it are a click with an empty
        // name and Enter with two spaces, each giving one message.
        addressKept = d->isVisible() ? d->EditFriendAddress->text() : QStringLiteral("(closed)");
        Esc(d->EditFriendName);
    });
    form.frmFriend->btnAdd->click();
    ASSERT_EQ(ui.Messages.size(), 2);
    for (const auto& m : std::as_const(ui.Messages))
        EXPECT_TRUE(m.Text.contains(QStringLiteral("亲友姓名不能为空"))) << m.Text.toStdString();
    EXPECT_EQ(addressKept, QStringLiteral("老家村口"));
    EXPECT_EQ(Scalar("select count(*) from t_RedPacket_Friend"), 0);
}

// 确定 on a gift with the amount left empty, or typed 0, is refused in
// Chinese before anything is stored; the dialog stays with the occasion.
TEST_F(RedPacketScreens, GiftWithoutAnAmountIsRefusedAndTheDialogStays)
{
    using namespace typedkeys;
    AddFriend(QStringLiteral("张三"));
    TFormRedPacket form;
    form.FirstActivate();
    ui.Messages.clear();
    QString reasonKept;
    modaldriver::WhenShown<TDlgRedPacketInOut>([&](TDlgRedPacketInOut* d) {
        Retype(d->cboReason->lineEdit(), QStringLiteral("婚礼"));
        d->btnOK->click();
        // The second attempt. An amount of 0 must bring the same message as the empty box, unlike
        // text such as 12.5元, which is refused as not being a number.
        Retype(d->cboMoney->lineEdit(), QStringLiteral("0"));
        Enter(d->cboMoney->lineEdit());
        reasonKept = d->isVisible() ? d->cboReason->currentText() : QStringLiteral("(closed)");
        Esc(d->cboMoney->lineEdit());
    });
    form.frmInOut1->btnAddIn->click();
    ASSERT_EQ(ui.Messages.size(), 2);
    for (const auto& m : std::as_const(ui.Messages))
        EXPECT_TRUE(m.Text.contains(QStringLiteral("红包金额不能为0"))) << m.Text.toStdString();
    EXPECT_EQ(reasonKept, QStringLiteral("婚礼"));
    EXPECT_EQ(Scalar("select count(*) from t_RedPacket_InOut"), 0);
}

// Both dialogs typed as a user types: the stored rows hold what was typed.
// Enter in the remark is a new line; Enter in a one-line field saves; Esc
// keeps the stored row.
TEST_F(RedPacketScreens, TypedPersonAndGiftAreStoredAsTyped)
{
    using namespace typedkeys;
    bool openAfterMemoEnter = false;
    modaldriver::WhenShown<TDlgRedPacketFriend>([&](TDlgRedPacketFriend* d) {
        Type(d->EditFriendName, QStringLiteral("李 四"));
        Type(d->EditFriendAddress, QStringLiteral("老家村口"));
        Type(d->EditFriendPhoneNumbers, QStringLiteral("13700001234"));
        Type(d->MemoRemark, QStringLiteral("表哥"));
        Enter(d->MemoRemark);
        Type(d->MemoRemark, QStringLiteral("住县城"));
        // Noted here because the next Enter, in a one-line field, saves and closes the dialog.
        openAfterMemoEnter = d->isVisible();
        Enter(d->EditFriendPhoneNumbers);
    });
    const int li = TDlgRedPacketFriend_UI::Show_ForAdd(nullptr, 0);
    EXPECT_TRUE(openAfterMemoEnter);
    ASSERT_GT(li, 0);
    // Begins with a space because each query below is made by putting a select and one column name
    // in front of it.
    const QString person = QStringLiteral(" from t_RedPacket_Friend where FriendID=%1").arg(li);
    EXPECT_EQ(Text("select FriendName" + person), QStringLiteral("李 四"));
    EXPECT_EQ(Text("select FriendAddress" + person), QStringLiteral("老家村口"));
    EXPECT_EQ(Text("select FriendPhoneNumbers" + person), QStringLiteral("13700001234"));
    EXPECT_EQ(Text("select Remark" + person), QStringLiteral("表哥\n住县城"));

    modaldriver::WhenShown<TDlgRedPacketFriend>([&](TDlgRedPacketFriend* d) {
        Retype(d->EditFriendName, QStringLiteral("不要的名字"));
        Esc(d->EditFriendName);
    });
    EXPECT_FALSE(TDlgRedPacketFriend_UI::Show_ForModify(nullptr, li));
    EXPECT_EQ(Text("select FriendName" + person), QStringLiteral("李 四"));

    // Saved before any group existed, the person has none; with a group
    // made since, changing the phone keeps the person out of it.
    AddGroup(70, QStringLiteral("同学"), gkRedPacketFriend);
    modaldriver::WhenShown<TDlgRedPacketFriend>([&](TDlgRedPacketFriend* d) {
        Retype(d->EditFriendPhoneNumbers, QStringLiteral("13700005678"));
        Enter(d->EditFriendPhoneNumbers);
    });
    EXPECT_TRUE(TDlgRedPacketFriend_UI::Show_ForModify(nullptr, li));
    EXPECT_EQ(Text("select FriendPhoneNumbers" + person), QStringLiteral("13700005678"));
    // 0 means no group. Had the dialog fallen back on the first group it lists, saving the new
    // phone number would have stored 70.
    EXPECT_EQ(Scalar("select GroupID" + person), 0);

    // A gift received: occasion and amount typed into their boxes, the day
    // by "昨天", the remark over two lines, then Enter in the amount.
    friends.LoadRecords_All();
    modaldriver::WhenShown<TDlgRedPacketInOut>([&](TDlgRedPacketInOut* d) {
        Retype(d->cboReason->lineEdit(), QStringLiteral("乔迁 之喜"));
        Retype(d->cboMoney->lineEdit(), QStringLiteral("800"));
        d->btnYesterday->click();
        Type(d->MemoRemark, QStringLiteral("现金"));
        Enter(d->MemoRemark);
        Type(d->MemoRemark, QStringLiteral("当面给的"));
        Enter(d->cboMoney->lineEdit());
    });
    // The person is passed in and not picked in the script, so the stored FriendID shows that the
    // dialog kept the key it was given.
    const int gift = TDlgRedPacketInOut_UI::Show_ForAdd(nullptr, li, QString(), true);
    ASSERT_GT(gift, 0);
    const QString row = QStringLiteral(" from t_RedPacket_InOut where InOutID=%1").arg(gift);
    EXPECT_EQ(Scalar("select FriendID" + row), li);
    EXPECT_EQ(Scalar("select IsIn" + row), 1);
    EXPECT_EQ(Text("select Reason" + row), QStringLiteral("乔迁 之喜"));
    EXPECT_EQ(Scalar("select Money" + row), 800);
    // The inner cast drops the time of day and the outer one gives ten characters such as
    // 2024-02-29, the same form as Qt::ISODate.
    EXPECT_EQ(Text("select cast(cast(OccurrenceDateTime as date) as varchar(10))" + row),
        QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    EXPECT_EQ(Text("select Remark" + row), QStringLiteral("现金\n当面给的"));

    modaldriver::WhenShown<TDlgRedPacketInOut>([&](TDlgRedPacketInOut* d) {
        Retype(d->cboMoney->lineEdit(), QStringLiteral("1"));
        Esc(d->cboMoney->lineEdit());
    });
    EXPECT_FALSE(TDlgRedPacketInOut_UI::Show_ForModify(nullptr, gift));
    EXPECT_EQ(Scalar("select Money" + row), 800);
    // The text after << is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.first().Text.toStdString();
}
