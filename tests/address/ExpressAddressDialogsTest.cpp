// The address book's screens as the user sees them: the list (side, search,
// order, preselection, deleting), the entry dialog, the copy layouts, the
// paste dialog, the address panels and the dialog "填写面单".

#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/DlgPasteAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/AppSingletons.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"
#include "support/RowsRead.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/PasteGuard.h"
#include "utils/widgets/xHintPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace expressaddressdialogstest_detail {

// Writes one entry to the table first and then hands it to ABook, so memory and database agree
// from the start. DB_Insert takes no connection, which is why SetUp puts its own database in place
// before the first call here. The returned pointer is the one Add gives back, and
// ModifyKeepsAnUntouchedRemarkAsStored reads the new AddressID from it.
TExpressAddress* Entry(TExpressAddressList& ABook, bool AIsSender, const QString& AName,
    const QString& AAddress, double APrinted, const QString& ARemark = QString(),
    const QString& APostCode = QString())
{
    auto* e = new TExpressAddress;
    e->IsSender = AIsSender;
    e->Name = AName;
    e->DetailedAddress = AAddress;
    e->LastPrintedDateTime = APrinted;
    e->Remark = ARemark;
    e->PostCode = APostCode;
    // The same phone for all entries: a lookup has to tell them apart by name or address.
    e->PhoneMobileNo = u"13800000000"_qs;
    // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and so
    // do not compile in a function that returns something.
    EXPECT_TRUE(e->DB_Insert());
    return ABook.Add(e);
}

// Reads the display text through the model. An invalid index also reads as an empty string, so a
// test that expects an empty cell should check the number of rows as well.
QString Cell(TDlgExpressAddressList& ADlg, int ARow, int AColumn)
{
    return ADlg.FFaceList->index(ARow, AColumn).data().toString();
}

} // namespace expressaddressdialogstest_detail

// Gives each test a fresh temporary database and book holding three receivers and one sender, and
// puts both where the dialogs look for them. The tests count from these four rows: after one
// addition RowCount() is 5, after deleting one entry it is 3.
class ExpressAddressDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace expressaddressdialogstest_detail;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        // The dialogs are built without a database or a book argument, so both are swapped
        // globally. The former values are kept for TearDown.
        previousDb = SetAnyDB(&db);
        previousBook = std::exchange(ExpressAddressListSlot(), &book);
        // The receivers are added in an order that is neither of the two sort orders: by time it
        // is 45020, 45010, 2 (李四, 王五, 手工), by pinyin 李四, 手工, 王五. A list that merely kept the order
        // of adding would fail both checks.
        Entry(book, false, u"王五"_qs, u"北京市朝阳区1号"_qs, 45010.0);
        Entry(book, false, u"李四"_qs, u"上海市浦东新区2号"_qs, 45020.0, u"老客户 VIP"_qs);
        Entry(book, false, u"手工"_qs, u"广州市天河区3号"_qs, 2.0);
        Entry(book, true, u"发货人"_qs, u"杭州市西湖区4号"_qs, 45030.0, QString(), u"310012"_qs);
        // Ends the set-up's transaction, so a rollback during the test cannot take the four rows
        // away.
        db.CommitTrans();
    }
    void TearDown() override
    {
        // The global slots hold plain pointers to members of this fixture. They have to be put
        // back here, before the members are destroyed, or the next user would follow a dangling
        // pointer.
        ExpressAddressListSlot() = previousBook;
        SetAnyDB(previousDb);
    }
    // Counts both sides in the table itself, independently of the book in memory, so a test can
    // see whether a change really reached the database.
    int RowCount() { return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address")); }

    // Members are destroyed in reverse order, so this order matters: db goes before the connection
    // it is bound to, and the temporary database goes last.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TExpressAddressList book;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    TExpressAddressList* previousBook = nullptr;
    // Records hints and messages in place of showing them, and answers questions from the queue
    // MessageAnswers.
    ScriptedUi ui;
};

// Drives the list without opening it: the side is set, the rows are filled, and then the key and
// the sort button are changed as a user would, with the model read after each change.
TEST_F(ExpressAddressDialogs, ListShowsOneSideNewestFirstAndSearchesRemarks)
{
    using namespace expressaddressdialogstest_detail;
    TDlgExpressAddressList dlg;
    // The side comes before RefreshRows, since it decides which entries are filled in and which
    // words the title and the headers use.
    dlg.Init_IsSender(false);
    dlg.RefreshRows();
    EXPECT_EQ(dlg.windowTitle(), u"选择/查找收件人   [共3条记录]"_qs);
    EXPECT_EQ(dlg.FFaceList->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"收件人姓名"_qs);
    // Newest print first; the hand-added entry (1900-01-01) last with an empty time.
    EXPECT_EQ(Cell(dlg, 0, TMyFaceList::colName), u"李四"_qs);
    EXPECT_EQ(Cell(dlg, 2, TMyFaceList::colName), u"手工"_qs);
    EXPECT_EQ(Cell(dlg, 2, TMyFaceList::colPrinted), QString());
    EXPECT_FALSE(Cell(dlg, 0, TMyFaceList::colPrinted).isEmpty());

    // A key found only in the remark shows that entry; a sender never shows.
    dlg.cboKey->setEditText(u"vip"_qs);
    ASSERT_EQ(dlg.FFaceList->rowCount(), 1);
    EXPECT_EQ(Cell(dlg, 0, TMyFaceList::colName), u"李四"_qs);
    // 杭州 stands only in the sender's address. Zero rows show that the side still limits the list
    // while a key is set.
    dlg.cboKey->setEditText(u"杭州"_qs);
    EXPECT_EQ(dlg.FFaceList->rowCount(), 0);
    EXPECT_EQ(dlg.windowTitle(), u"选择/查找收件人   [共0条记录]"_qs);

    dlg.cboKey->setEditText(QString());
    dlg.rbSortByName->setChecked(true);
    ASSERT_EQ(dlg.FFaceList->rowCount(), 3);
    // Pinyin order (li, shou, wang), not the characters' codes.
    EXPECT_EQ(Cell(dlg, 0, TMyFaceList::colName), u"李四"_qs);
    EXPECT_EQ(Cell(dlg, 1, TMyFaceList::colName), u"手工"_qs);
    EXPECT_EQ(Cell(dlg, 2, TMyFaceList::colName), u"王五"_qs);
    // The book's own sort covers both sides, so the sender comes first here: fa, li, shou, wang.
    book.Sort_ByName();
    QStringList bookNames;
    for (int i = 0; i < book.Count(); ++i)
        bookNames << book.Items(i)->Name;
    EXPECT_EQ(bookNames, (QStringList {u"发货人"_qs, u"李四"_qs, u"手工"_qs, u"王五"_qs}));

    TDlgExpressAddressList senders;
    senders.Init_IsSender(true);
    senders.RefreshRows();
    EXPECT_EQ(senders.windowTitle(), u"选择/查找发件人   [共1条记录]"_qs);
    EXPECT_EQ(senders.FFaceList->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"发件人姓名"_qs);
    // isHidden tells whether the button itself was hidden. isVisible would be false for every
    // child here, as this dialog is not shown.
    EXPECT_TRUE(senders.btnImportExport->isHidden());
}

// The caller's address differs from the stored one by a blank after 杭州市 and by the post code,
// 999999 against 310012. The entry must be selected all the same, and what comes back must be the
// stored record and not the caller's copy.
TEST_F(ExpressAddressDialogs, ShowPreselectsTheCallersAddressIgnoringThePostCodeAndReturnsTheChoice)
{
    TAddressRecord old;
    old.SetName(u"发货人"_qs);
    old.SetDetailedAddress(u"杭州市 西湖区4号"_qs);
    old.SetPhoneMobileNo(u"13800000000"_qs);
    old.SetPostCode(u"999999"_qs);
    // The handler is set up before Show, because Show does not return until the dialog is closed.
    // The handler therefore has to close it, here with OK.
    modaldriver::WhenShown<TDlgExpressAddressList>([](TDlgExpressAddressList* d) {
        EXPECT_EQ(d->SelectedAddressRecord().Name(), u"发货人"_qs);
        d->btnOK->click();
    });
    TAddressRecord chosen;
    ASSERT_TRUE(TDlgExpressAddressList_UI::Show(nullptr, true, old, chosen));
    EXPECT_EQ(chosen.PostCode(), u"310012"_qs);
}

// Compares the database's read counter before and after each opening, so a second pass over the
// table would show even though the user would see the same list.
TEST_F(ExpressAddressDialogs, EachOpeningReadsTheBookOnce)
{
    QStringList notices;
    TAppSingletons::SetLoadNotice([&notices](const QString& AText) { notices << AText; });
    // The notice callback refers to the local list, so it must be removed before that list goes.
    // The guard is declared later and therefore runs earlier, also when an assertion leaves the
    // test.
    const auto resetNotice = qScopeGuard([] { TAppSingletons::SetLoadNotice({}); });
    // Empties the book in memory while the rows stay in the table, which brings back the state of
    // a program that has not yet read its addresses.
    book.Clear();
    book.SetLoadOnFirstUse(true);
    // The first opening (the book not read since the start), then a second one.
    for (const int opening : {1, 2}) {
        const int before = RowsRead(db, QStringLiteral("t_Express_Address"));
        // Starts at -1, so a dialog that did not appear cannot be taken for an empty list.
        int shown = -1;
        modaldriver::WhenShown<TDlgExpressAddressList>([&shown](TDlgExpressAddressList* d) {
            shown = d->FFaceList->rowCount();
            d->reject();
        });
        TAddressRecord chosen;
        EXPECT_FALSE(TDlgExpressAddressList_UI::Show(nullptr, false, TAddressRecord(), chosen));
        EXPECT_EQ(shown, 3) << opening;
        // One pass reads 4 rows, 3 receivers and 1 sender, though the list shows 3. Reading the
        // table twice would give 8.
        EXPECT_EQ(RowsRead(db, QStringLiteral("t_Express_Address")) - before, 4) << opening;
    }
    // One text and one empty string for two openings: the empty one takes the notice away, and the
    // second opening gives no notice although it reads the rows again.
    EXPECT_EQ(notices, (QStringList {u"正在读取地址簿，请稍候……"_qs, QString()}));
}

// Covers what the list does without a selection, then both ways of deleting. After each deletion
// the table is counted, so rows hidden by the key or by the side are seen to survive.
TEST_F(ExpressAddressDialogs, OkWithoutSelectionHintsAndDeleteAllDeletesOnlyShownRows)
{
    TDlgExpressAddressList dlg;
    dlg.Init_IsSender(false);
    dlg.RefreshRows();
    dlg.lvMain->clearSelection();
    EXPECT_FALSE(dlg.SelectedAddress());
    dlg.btnOK->click();
    EXPECT_EQ(ui.Hints.value(0), u"请选择一个收件人！"_qs);

    dlg.cboKey->setEditText(u"上海"_qs);
    ASSERT_EQ(dlg.FFaceList->rowCount(), 1);
    // The answer has to be queued first, because the question is asked inside the call that
    // follows.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // With the key 上海 just 李四 is shown, so "all" means one row: 4 - 1 leaves 3 in the table and 3
    // in the book.
    dlg.DeleteAll();
    EXPECT_EQ(ui.Messages.value(0).Text, u"真的要删除全部记录吗？"_qs);
    EXPECT_EQ(ui.Hints.last(), u"成功删除了 1 条记录！"_qs);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(book.Count(), 3);

    // Ticked rows: the count asked about, then deleted.
    dlg.cboKey->setEditText(QString());
    // The key is empty again, so this ticks the two receivers that are left. The sender is not in
    // this list and cannot be ticked; it is the one row remaining after 3 - 2.
    dlg.FFaceList->SetAllChecked(1);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    dlg.DeleteChecked();
    EXPECT_EQ(ui.Messages.last().Text, u"真的要删除打勾的 2 条记录吗？"_qs);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(dlg.windowTitle(), u"选择/查找收件人   [共0条记录]"_qs);
}

// Adds a sender through the dialog, then opens the same entry by its ID and changes it. The
// results are checked in the book and in the table, since a save has to reach both.
TEST_F(ExpressAddressDialogs, EntryDialogAddsAndModifies)
{
    modaldriver::WhenShown<TDlgExpressAddressInfo>([](TDlgExpressAddressInfo* d) {
        EXPECT_EQ(d->windowTitle(), u"增加发件人"_qs);
        EXPECT_EQ(d->lblName->text(), u"发件人姓名"_qs);
        d->EditName->setText(u"  新人  "_qs);
        // The refusal leaves the dialog open, so the same handler can fill in the address and
        // press OK a second time.
        d->btnOK->click(); // no address: refused
        d->EditDetailedAddress->setText(u"南京市鼓楼区5号"_qs);
        // Exactly at the limit: 500 characters are accepted and 0 remain.
        d->Memo1->setPlainText(QString(500, QChar(u'备')));
        EXPECT_EQ(d->lblCharCount->text(), u"已输入 500 个字符，还可输入 0 个字符  （最长500个字符）"_qs);
        d->btnOK->click();
    });
    const int id = TDlgExpressAddressInfo_UI::Show_ForAdd(nullptr, true);
    EXPECT_EQ(ui.Hints.value(0), u"请输入地址信息！"_qs);
    ASSERT_GT(id, 0);
    TExpressAddress* e = book.Find_ByAddressID(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, u"新人"_qs);
    EXPECT_TRUE(e->IsSender);
    EXPECT_EQ(RowCount(), 5);

    modaldriver::WhenShown<TDlgExpressAddressInfo>([](TDlgExpressAddressInfo* d) {
        EXPECT_EQ(d->windowTitle(), u"修改发件人"_qs);
        EXPECT_EQ(d->EditName->text(), u"新人"_qs);
        d->EditPostCode->setText(u"210000"_qs);
        // One character over the limit. The memo takes the text and the label complains, so the
        // remark is made short again before OK.
        d->Memo1->setPlainText(QString(501, QChar(u'备')));
        EXPECT_EQ(d->lblCharCount->text(), u"备注太长！！最长 500 个字符，您已输入 501 个字符"_qs);
        d->Memo1->setPlainText(u"改过"_qs);
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgExpressAddressInfo_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select PostCode from t_Express_Address where AddressID = %1").arg(id)),
        u"210000"_qs);
    // An unknown ID gives false without a dialog. No handler is waiting here, so a dialog that did
    // open would have nobody to close it.
    EXPECT_FALSE(TDlgExpressAddressInfo_UI::Show_ForModify(nullptr, 99999));
}

// A receiver pasted into the entry dialog keeps the rest of the text in the
// entry's remark, saved with it.
TEST_F(ExpressAddressDialogs, EntryDialogKeepsWhatAPasteLeftOver)
{
    // The note in brackets after the name is neither name, phone nor address. It is the part the
    // recogniser has to hand on as a remark.
    QApplication::clipboard()->setText(
        u"收件人：陈晨（放门卫室，不要打电话）\n手机：13700002222\n地址：湖北省武汉市武昌区中南路99号"_qs);
    modaldriver::WhenShown<TDlgExpressAddressInfo>([](TDlgExpressAddressInfo* d) {
        d->Memo1->setPlainText(u"老客户"_qs);
        // Set up inside the outer handler and before the click, because the click opens the paste
        // dialog and waits for it.
        modaldriver::WhenShown<TDlgPasteAddress>([](TDlgPasteAddress* p) { p->btnOK->click(); });
        d->btnPasteSender->click();
        EXPECT_EQ(d->EditName->text(), u"陈晨"_qs);
        // The leftover text comes without its brackets and is joined to the existing remark with
        // one blank; it does not replace it.
        EXPECT_EQ(d->Memo1->toPlainText(), u"老客户 放门卫室，不要打电话"_qs);
        d->btnOK->click();
    });
    const int id = TDlgExpressAddressInfo_UI::Show_ForAdd(nullptr, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select Remark from t_Express_Address where AddressID = %1").arg(id)),
        u"老客户 放门卫室，不要打电话"_qs);
}

// The record has an address and a phone but no name, company or post code, so the test shows how
// each layout treats empty fields.
TEST(AddressCopyDialog, LayoutsOfOneAddress)
{
    TAddressRecord r;
    r.SetDetailedAddress(u"杭州市1号"_qs);
    r.SetPhoneMobileNo(u"13800000000"_qs);
    // No name: begins with the address; an empty company gives two separators in a row.
    EXPECT_EQ(TDlgCopyAddressRecord::OneLineText(r), u"杭州市1号，，13800000000，"_qs);
    TDlgCopyAddressRecord dlg;
    dlg.Init_(r);
    // Both memos keep a line for every field, also for an empty one. Without the labels the name,
    // the company and the post code are therefore blank lines, and the position still tells which
    // field is which.
    EXPECT_EQ(dlg.Memo1->toPlainText(), u"姓名：\n地址：杭州市1号\n单位：\n电话：13800000000\n邮编："_qs);
    EXPECT_EQ(dlg.Memo2->toPlainText(), u"\n杭州市1号\n\n13800000000\n"_qs);
    EXPECT_TRUE(dlg.pnlOKCancel->isHidden());
}

// An X11 clipboard nobody owns answers with data of no format, and Qt's text
// box crashes inserting it: the program's guard drops such a paste.
TEST(AddressPasteDialog, CtrlVWithAnEmptyClipboardLeavesTheProgramRunning)
{
    // The guard has to be in place before the first key is sent, since the empty paste would
    // otherwise reach the text box.
    TPasteGuard::Install();
    ScriptedUi ui;
    TDlgPasteAddress d;
    d.show();
    d.MemoText->setPlainText(u"张三"_qs);
    // With the caret at the end, the later paste appends and gives 张三李四.
    d.MemoText->moveCursor(QTextCursor::End);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the text can be checked right after the call.
    const auto press = [&d](Qt::Key AKey, Qt::KeyboardModifiers AModifiers) {
        QKeyEvent e(QEvent::KeyPress, AKey, AModifiers);
        QApplication::sendEvent(d.MemoText, &e);
    };
    // The clipboard takes ownership of the object. It carries no format, which stands in for a
    // clipboard without an owner.
    QApplication::clipboard()->setMimeData(new QMimeData);
    press(Qt::Key_V, Qt::ControlModifier);
    // Shift+Insert is the other common paste shortcut and must be caught as well.
    press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(d.MemoText->toPlainText(), u"张三"_qs);
    // Something in the clipboard pastes as usual.
    QApplication::clipboard()->setText(u"李四"_qs);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.MemoText->toPlainText(), u"张三李四"_qs);
    // The clipboard outlives the test, so it is emptied to keep this text from reaching a later
    // one.
    QApplication::clipboard()->clear();
}

// Follows the paste dialog through its states: recognised on opening, not recognised, refused on
// OK, accepted, and then an empty clipboard and a text that is far too long.
TEST(AddressPasteDialog, RecognisesWhileEditingAndRefusesWithoutPhone)
{
    ScriptedUi ui;
    // Filled before the dialog opens, because the dialog reads the clipboard by itself: the
    // handler finds the boxes filled without pressing the paste button.
    QApplication::clipboard()->setText(
        u"姓名：张三 电话：13812345678 地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs);
    modaldriver::WhenShown<TDlgPasteAddress>([&ui](TDlgPasteAddress* d) {
        EXPECT_EQ(d->windowTitle(), u"粘贴，识别收件人地址"_qs);
        EXPECT_TRUE(d->lblPickerName->isVisibleTo(d));
        EXPECT_EQ(d->lblPickerName->text(), u"识别引擎：T1001"_qs);
        EXPECT_EQ(d->EditReceiverPostCode->text(), u"310012"_qs);
        // Text that nothing recognises keeps the last fields.
        d->MemoText->setPlainText(u"？？"_qs);
        EXPECT_FALSE(d->lblPickerName->isVisibleTo(d));
        EXPECT_EQ(d->EditReceiverName->text(), u"张三"_qs);
        // The phone alone is removed, so the refusal can have no other cause. OK then takes what
        // the boxes hold, which is why the result has the recognised name with the phone entered
        // by hand.
        d->EditReceiverPhoneMobileNo->clear();
        d->btnOK->click();
        EXPECT_EQ(ui.LastMessage(), u"电话为空！！"_qs);
        d->EditReceiverPhoneMobileNo->setText(u"13800000000"_qs);
        d->btnOK->click();
    });
    TAddressRecord r;
    ASSERT_TRUE(TDlgPasteAddress_UI::Show(nullptr, false, r));
    EXPECT_EQ(r.Name(), u"张三"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000000"_qs);

    QApplication::clipboard()->clear();
    TDlgPasteAddress empty;
    empty.btnPasteClick();
    EXPECT_TRUE(empty.EditReceiverName->text().isEmpty());
    // isVisibleTo asks whether the label would show if its dialog did, so it also works for this
    // dialog, which is not opened.
    EXPECT_FALSE(empty.lblPickerName->isVisibleTo(&empty));
    // Full-width blanks read as blanks.
    empty.MemoText->setPlainText(
        u"姓名：李四　电话：13912345678　地址：上海市浦东新区世纪大道1号　邮编：200120"_qs);
    EXPECT_EQ(empty.EditReceiverName->text(), u"李四"_qs);
    EXPECT_FALSE(empty.Init_FriendKind(2));

    // A whole page pasted: its head is read, and the notice says so.
    const QString notice = empty.lblNotice->text();
    // The three fields stand at the very beginning, well within the 5000 characters that are read;
    // the loop then fills the text up to at least 100000.
    QString page = u"收货人：林晓\n手机：13809871234\n地址：福建省福州市鼓楼区五四路158号\n"_qs;
    while (page.size() < 100000)
        page += u"好评返现，"_qs;
    empty.MemoText->setPlainText(page);
    EXPECT_EQ(empty.lblNotice->text(), u"提示：文字太长，只识别前5000个字"_qs);
    EXPECT_EQ(empty.EditReceiverName->text(), u"林晓"_qs);
    EXPECT_EQ(empty.EditReceiverPhoneMobileNo->text(), u"13809871234"_qs);
    empty.btnClearClick();
    EXPECT_EQ(empty.lblNotice->text(), notice);
}

// The user pastes with the dialog's button: the name and the number stand
// in their boxes, the address box keeps the room whole.
TEST(AddressPasteDialog, PastedNameAndNumberStandApartFromTheRoom)
{
    // One pasted text and what each box must hold afterwards.
    struct Case {
        QString text, name, phone, address;
    };
    const QString road = u"广东省深圳市南山区科技园路1号"_qs;
    // The third case is the hard one: 50113800138000 has 14 digits, of which the last 11 are the
    // phone, so 501 must stay with the address. The others put the phone right after 室, or the
    // name between the room and the phone.
    const Case cases[] = {
        {road + u" 张三 13800138000"_qs, u"张三"_qs, u"13800138000"_qs, road},
        {road + u"3栋501室13800138000 张三"_qs, u"张三"_qs, u"13800138000"_qs, road + u"3栋501室"_qs},
        {u"张三 "_qs + road + u"3栋50113800138000"_qs, u"张三"_qs, u"13800138000"_qs, road + u"3栋501"_qs},
        {road + u"3栋501室张三13800138000"_qs, u"张三"_qs, u"13800138000"_qs, road + u"3栋501室"_qs},
    };
    // One dialog serves all the cases, so every paste also has to replace what the one before left
    // in the boxes.
    TDlgPasteAddress d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QApplication::clipboard()->setText(c.text);
        d.btnPaste->click();
        // Text that is not recognised leaves the old boxes as they were, and name and phone are
        // the same in all cases. The visible label shows that this paste was really recognised.
        EXPECT_TRUE(d.lblPickerName->isVisibleTo(&d));
        // Compared as UTF-8 strings, so a failure prints readable text.
        EXPECT_EQ(d.EditReceiverName->text().toStdString(), c.name.toStdString());
        EXPECT_EQ(d.EditReceiverPhoneMobileNo->text().toStdString(), c.phone.toStdString());
        EXPECT_EQ(d.EditReceiverDetailedAddress->text().toStdString(), c.address.toStdString());
        EXPECT_EQ(d.EditRemark->text().toStdString(), "");
    }
    QApplication::clipboard()->clear();
}

// Works on the double panel first, alone and without a dialog, then on the input dialog that
// contains it. The records are read back from the boxes, so what the boxes show is what a caller
// gets.
TEST(AddressPanels, SwapCopyAndTheInputDialog)
{
    ScriptedUi ui;
    TFrameAddressRecord2 frame;
    EXPECT_EQ(frame.frmSender->lblName->text(), u"发件人姓名"_qs);
    EXPECT_EQ(frame.frmReceiver->lblDetailedAddress->text(), u"收件地址"_qs);
    TAddressRecord a, b;
    a.SetName(u"甲"_qs);
    a.SetDetailedAddress(u"地址甲"_qs);
    b.SetName(u"乙"_qs);
    b.SetPostCode(u"100000"_qs);
    // The two records fill different fields, one an address and the other a post code, so a swap
    // that forgot either field would show after swapping back.
    frame.SetSenderAddress(a);
    frame.SetReceiverAddress(b);
    frame.btnSwapAddress->click();
    EXPECT_EQ(frame.frmSender->EditName->text(), u"乙"_qs);
    frame.btnSwapAddress->click();
    EXPECT_TRUE(frame.SenderAddress().IsSameWith(a));
    EXPECT_TRUE(frame.ReceiverAddress().IsSameWith(b));

    // The blanks stay in the box; they are trimmed when the record is read.
    frame.frmReceiver->EditName->setText(u"  丙  "_qs);
    EXPECT_EQ(frame.ReceiverAddress().Name(), u"丙"_qs);

    // With name, address and phone all empty there is nothing to copy, and the message names the
    // side it was asked for.
    frame.frmSender->Sub_ClearAddress();
    frame.frmSender->btnCopyAddress->click();
    EXPECT_EQ(ui.LastMessage(), u"发件人姓名、地址、电话为空，不能复制！"_qs);
    EXPECT_EQ(ui.Messages.last().Caption, u"复制失败"_qs);

    frame.frmReceiver->btnInputDemo->click();
    TAddressRecord demo;
    demo.FromDemo_Receiver();
    EXPECT_TRUE(frame.ReceiverAddress().IsSameWith(demo));

    // The blanks stand on both sides, behind and in front. The handler does not touch these boxes,
    // so the trimming happens on the way through the dialog.
    T_ExpressAddressAndGoodsInfo info;
    info.SenderAddress = a;
    info.GoodsContent = u" 衣服 "_qs;
    info.GoodsPackageCount = u"2 "_qs;
    info.Remark1 = u" 易碎"_qs;
    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
        EXPECT_EQ(d->windowTitle(), u"填写面单"_qs);
        d->frmSenderReceiver->frmReceiver->EditName->setText(u"收货人"_qs);
        d->btnOK->click();
    });
    // info is both input and result: the sender goes in and comes back unchanged, the receiver is
    // added by the handler.
    ASSERT_TRUE(TDlgInputAddress_UI::Show(nullptr, info));
    EXPECT_EQ(info.ReceiverAddress.Name(), u"收货人"_qs);
    EXPECT_EQ(info.SenderAddress.Name(), u"甲"_qs);
    EXPECT_EQ(info.GoodsContent, u"衣服"_qs);
    EXPECT_EQ(info.GoodsPackageCount, u"2"_qs);
    EXPECT_EQ(info.Remark1, u"易碎"_qs);
}

// "增 加" from the receivers' list with no detailed address: the dialog stays
// open and says why in a hint over the one-line edit that the user can read
// (the whole text inside the panel, the panel inside the page).
TEST_F(ExpressAddressDialogs, TheHintOverTheEmptyAddressCanBeRead)
{
    // The program's own hint panels, not the recorded ones.
    IUiServices* scripted = SetUiServices(nullptr);
    // Puts the recording services back however the test ends, before the fixture's ui is
    // destroyed.
    const auto restore = qScopeGuard([scripted] { SetUiServices(scripted); });
    // The panel and the dialogs are gone once Show returns, so the handlers copy what they see
    // into these locals and the checks follow afterwards.
    QString hintText;
    QStringList drawn;
    QRect panelRect, pageRect;
    bool stayedOpen = false;
    bool textInside = true;
    // The handlers are nested like the dialogs: the click on btnAdd waits until the inner handler
    // has closed the entry dialog, and then the list is closed too.
    modaldriver::WhenShown<TDlgExpressAddressList>([&](TDlgExpressAddressList* list) {
        modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
            d->EditName->setFocus();
            typedkeys::Type(d->EditName, u"赵六"_qs);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            stayedOpen = d->isVisible();
            THintPanel* panel = TxHintPanel::FindHintPanel(d->EditDetailedAddress);
            if (panel && panel->isVisible()) {
                hintText = panel->Text();
                panelRect = panel->geometry();
                // The panel's geometry is given in its parent's coordinates and the parent's rect
                // starts at 0,0, so the two can be compared directly.
                pageRect = panel->parentWidget()->rect();
                // A painted text is placed by its baseline: its top is y minus the ascent and its
                // bottom y plus the descent. Both have to lie between 0 and the panel's height.
                const QFontMetrics metrics(panel->Font());
                for (const paintedtexts::TPaintedText& t : paintedtexts::TextsOf(panel)) {
                    drawn << t.Text;
                    textInside = textInside && t.At.x() >= 0 && t.At.y() - metrics.ascent() >= 0
                        && t.At.y() + metrics.descent() <= panel->height();
                }
            }
            d->reject();
        });
        list->btnAdd->click();
        list->reject();
    });
    TAddressRecord chosen;
    EXPECT_FALSE(TDlgExpressAddressList_UI::Show(nullptr, false, TAddressRecord(), chosen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(hintText, u"请输入地址信息！"_qs);
    // The text may be painted in several pieces, so they are joined before comparing. A shortened
    // or missing piece would show here.
    EXPECT_EQ(drawn.join(QString()), u"请输入地址信息！"_qs);
    EXPECT_TRUE(textInside) << "text drawn outside a hint of " << panelRect.width() << "x"
                            << panelRect.height();
    EXPECT_TRUE(pageRect.contains(panelRect));
    EXPECT_EQ(RowCount(), 4);
}

// "增 加" and "修改" from the list, typed as a user types, for both sides:
// the stored row holds the typed texts trimmed; Enter in the remark is a new
// line, Enter in a one-line field saves; Esc keeps the stored row.
TEST_F(ExpressAddressDialogs, TypedEntryIsStoredAsTypedEnterSavesAndEscKeepsIt)
{
    using namespace typedkeys;
    for (const bool sender : {false, true}) {
        SCOPED_TRACE(sender ? "发件人" : "收件人");
        int added = 0;
        bool openAfterMemoEnter = false;
        modaldriver::WhenShown<TDlgExpressAddressList>([&](TDlgExpressAddressList* list) {
            modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
                Type(d->EditName, u"赵六 "_qs);
                Type(d->EditCompanyName, u"六六商行"_qs);
                Type(d->EditDetailedAddress, u"  成都市武侯区5号"_qs);
                Type(d->EditPhoneMobileNo, u"13900001111，028-1234567"_qs);
                Type(d->EditPostCode, u"610000"_qs);
                // The remark is on the second page, which has to be in front before keys can go to
                // it; the post code box then needs the first page again.
                d->PageControl1->setCurrentIndex(1);
                Type(d->Memo1, u"老客户"_qs);
                Enter(d->Memo1);
                Type(d->Memo1, u"下午送"_qs);
                // Read before the Enter in the post code box, which saves and closes the dialog.
                openAfterMemoEnter = d->isVisible();
                d->PageControl1->setCurrentIndex(0);
                // Enter in a one-line box acts as OK, so the new ID is available in the next line.
                Enter(d->EditPostCode);
                added = d->NewAddressID();
            });
            list->btnAdd->click();
            list->reject();
        });
        TAddressRecord chosen;
        TDlgExpressAddressList_UI::Show(nullptr, sender, TAddressRecord(), chosen);
        EXPECT_TRUE(openAfterMemoEnter);
        ASSERT_GT(added, 0);
        const QString row = QStringLiteral(" from t_Express_Address where AddressID=%1").arg(added);
        // Reads one column of the added row straight from the table. The dialogs work through the
        // same db object, so SQL text and parameters still in it are cleared first.
        const auto text = [&](const QString& AColumn) {
            db.ClearSqlTextAndParams();
            return db.DoSelect_Scalar("select " + AColumn + row).toString();
        };
        EXPECT_EQ(text(u"Name"_qs), u"赵六"_qs);
        EXPECT_EQ(text(u"CompanyName"_qs), u"六六商行"_qs);
        EXPECT_EQ(text(u"DetailedAddress"_qs), u"成都市武侯区5号"_qs);
        EXPECT_EQ(text(u"PhoneMobileNo"_qs), u"13900001111，028-1234567"_qs);
        EXPECT_EQ(text(u"PostCode"_qs), u"610000"_qs);
        EXPECT_EQ(text(u"Remark"_qs), u"老客户\n下午送"_qs) << text(u"Remark"_qs).toStdString();
        db.ClearSqlTextAndParams();
        EXPECT_EQ(db.DoSelect_ScalarInt("select IsSender" + row), sender ? 1 : 0);

        // Changed and given up with Esc, then changed and saved with Enter.
        modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
            // Esc must make the call return false and leave the row alone, although the box
            // already held the new address.
            Retype(d->EditDetailedAddress, u"不要的地址"_qs);
            Esc(d->EditDetailedAddress);
        });
        EXPECT_FALSE(TDlgExpressAddressInfo_UI::Show_ForModify(nullptr, added));
        EXPECT_EQ(text(u"DetailedAddress"_qs), u"成都市武侯区5号"_qs);
        modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
            Retype(d->EditDetailedAddress, u"成都市青羊区6号"_qs);
            Enter(d->EditDetailedAddress);
        });
        EXPECT_TRUE(TDlgExpressAddressInfo_UI::Show_ForModify(nullptr, added));
        EXPECT_EQ(text(u"DetailedAddress"_qs), u"成都市青羊区6号"_qs);
        EXPECT_EQ(text(u"Name"_qs), u"赵六"_qs);
    }
}

// A remark written elsewhere with CR LF and no-break spaces (an old data
// file, a pasted order page) stays as stored when 修改 changes only the phone;
// a remark the user edits is stored as the memo shows it.
TEST_F(ExpressAddressDialogs, ModifyKeepsAnUntouchedRemarkAsStored)
{
    using namespace typedkeys;
    // A plain text box turns CR LF into a single line feed and a no-break space into a blank.
    // Saving the memo's text every time would therefore change this remark even if nobody touched
    // it.
    const QString remark = u"老客户\r\n下午送\u00A0VIP"_qs;
    const int id = expressaddressdialogstest_detail::Entry(
        book, false, u"多行备注"_qs, u"南京市鼓楼区7号"_qs, 45040.0, remark)
                       ->AddressID;
    db.CommitTrans();
    const QString row = QStringLiteral(" from t_Express_Address where AddressID=%1").arg(id);
    const auto text = [&](const QString& AColumn) {
        db.ClearSqlTextAndParams();
        return db.DoSelect_Scalar("select " + AColumn + row).toString();
    };
    // One complete change through the list: the key 多行 leaves just this entry, Down selects it,
    // AEdit changes the dialog, and Enter in the phone box saves. AEdit has to leave the first
    // page in front, because the phone box is on it.
    const auto modify = [&](const std::function<void(TDlgExpressAddressInfo*)>& AEdit) {
        modaldriver::WhenShown<TDlgExpressAddressList>([&](TDlgExpressAddressList* list) {
            Type(list->cboKey, u"多行"_qs);
            Key(list->cboKey, Qt::Key_Down);
            modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
                AEdit(d);
                Enter(d->EditPhoneMobileNo);
            });
            list->btnModify->click();
            list->reject();
        });
        TAddressRecord chosen;
        TDlgExpressAddressList_UI::Show(nullptr, false, TAddressRecord(), chosen);
    };

    modify([](TDlgExpressAddressInfo* d) { Retype(d->EditPhoneMobileNo, u"13911112222"_qs); });
    EXPECT_EQ(text(u"PhoneMobileNo"_qs), u"13911112222"_qs);
    EXPECT_EQ(text(u"Remark"_qs), remark) << text(u"Remark"_qs).toStdString();

    // A single typed character makes the remark an edited one. Now the memo's form is stored: a
    // line feed for CR LF, a blank for the no-break space, and the "!" at the end.
    modify([](TDlgExpressAddressInfo* d) {
        d->PageControl1->setCurrentIndex(1);
        d->Memo1->setFocus();
        d->Memo1->moveCursor(QTextCursor::End);
        Type(d->Memo1, u"!"_qs);
        d->PageControl1->setCurrentIndex(0);
    });
    EXPECT_EQ(text(u"Remark"_qs), u"老客户\n下午送 VIP!"_qs) << text(u"Remark"_qs).toStdString();
}

// A long address pasted into the entry dialog is kept to what the book's
// column holds, with a word, and a remark longer than its column is refused
// at 确定 with the field named; once shortened, the row holds what the
// dialog showed, character for character.
TEST_F(ExpressAddressDialogs, EntryDialogStoresWhatItShowsOrSaysWhy)
{
    using namespace typedkeys;
    // The twelve repeats alone make 120 characters, so the limit of 100 cuts inside them.
    const QString address = u"广东省广州市天河区体育西路"_qs
        + QString(u"一二三四五六七八九十"_qs).repeated(12) + u"号"_qs; // 129 characters
    // 130 times 4 characters, which is 20 more than the column takes.
    const QString remark = QString(u"备注内容"_qs).repeated(130); // 520
    int added = 0;
    QStringList messagesAtFirstOk;
    QString addressShown;
    modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
        Type(d->EditName, u"陈晨"_qs);
        QApplication::clipboard()->setText(address);
        d->EditDetailedAddress->setFocus();
        // Pasted with the keys and not set by code, so the text goes through the box's own
        // handling of a paste and its limit.
        Key(d->EditDetailedAddress, Qt::Key_V, QString(), Qt::ControlModifier);
        addressShown = d->EditDetailedAddress->text();
        Keys(d->EditDetailedAddress, u"7"_qs);
        EXPECT_EQ(d->EditDetailedAddress->text(), addressShown) << "typing at the limit";
        d->PageControl1->setCurrentIndex(1);
        QApplication::clipboard()->setText(remark);
        d->Memo1->setFocus();
        Key(d->Memo1, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(d->lblCharCount->text(), u"备注太长！！最长 500 个字符，您已输入 520 个字符"_qs);
        d->btnOK->click();
        // Collected before the second OK, so the list holds what the first one caused and nothing
        // later.
        for (const auto& m : ui.Messages)
            messagesAtFirstOk << m.Text;
        EXPECT_TRUE(d->isVisible());
        d->Memo1->moveCursor(QTextCursor::End);
        // 520 - 20 = 500, exactly the limit, so the next OK is accepted and the stored remark is
        // the first 500 characters.
        for (int i = 0; i < 20; ++i)
            Key(d->Memo1, Qt::Key_Backspace);
        d->btnOK->click();
        added = d->NewAddressID();
    });
    EXPECT_TRUE(TDlgExpressAddressInfo_UI::Show_ForAdd(nullptr, false) > 0);
    QApplication::clipboard()->clear();
    EXPECT_EQ(addressShown, address.left(100));
    EXPECT_EQ(ui.Hints.value(0), u"最多可输入100个字符或汉字"_qs);
    EXPECT_EQ(messagesAtFirstOk, QStringList {u"备注太长：最多可保存500个字符，现有520个字符，请删减。"_qs});
    ASSERT_GT(added, 0);
    const QString row = QStringLiteral(" from t_Express_Address where AddressID=%1").arg(added);
    EXPECT_EQ(db.DoSelect_ScalarStr("select DetailedAddress" + row), address.left(100));
    EXPECT_EQ(db.DoSelect_ScalarStr("select Remark" + row), remark.left(500));
    EXPECT_EQ(RowCount(), 5);
}

// The keyboard alone, from 选择收件人: 增加 opens the entry dialog with the
// caret in 姓名, a Space typed first is a blank, and Tab goes down the boxes
// (姓名, 详细地址, 单位名称 …) before the buttons; back in the list, Space on a row ticks it as a click
// on its tick does, and 删除打勾的收件人 deletes that one.
TEST_F(ExpressAddressDialogs, TheKeyboardAloneAddsTicksAndDeletes)
{
    int added = 0;
    QStringList deleted;
    modaldriver::WhenShown<TDlgExpressAddressList>([&](TDlgExpressAddressList* list) {
        modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
            // No box is named: every character goes to whatever has the focus. A Tab moves on, the
            // final return saves. A wrong tab order would put the texts into the wrong columns
            // below.
            typedkeys::AtCaret(u" 赵六\t成都市武侯区5号\t六六商行\t13900001111\t610000\r"_qs);
            added = d->NewAddressID();
        });
        list->btnAdd->click();
        // Down the list with the arrow keys to 王五, and tick the row.
        list->lvMain->setFocus();
        // Ctrl+Home gives a known starting point, whichever row was selected after adding.
        typedkeys::Key(list->lvMain, Qt::Key_Home, QString(), Qt::ControlModifier);
        // Gives the name in the selected row, or an empty string when no row is selected.
        const auto current = [list] {
            const int at = list->SelectedIndex();
            return at < 0 ? QString() : list->FFaceList->Items(at).FAddress->Name;
        };
        // Limited by the number of rows, so a missing 王五 ends the loop; the later check of the
        // ticked name then fails.
        for (int i = 0; i < list->FFaceList->Count() && current() != u"王五"_qs; ++i)
            typedkeys::Key(list->lvMain, Qt::Key_Down);
        const QString ticked = current();
        typedkeys::Key(list->lvMain, Qt::Key_Space, u" "_qs);
        // Queued before the menu entry is clicked, since the deletion asks its question during
        // that click.
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        list->btnBatch->click();
        QMenu* menu = list->PopupMenu_Batch;
        // The entry is found by its text and clicked at its place in the open menu, as a user
        // would do it.
        for (QAction* a : menu->actions())
            if (a->text() == u"删除打勾的收件人"_qs)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        deleted << ticked;
        list->reject();
    });
    TAddressRecord chosen;
    TDlgExpressAddressList_UI::Show(nullptr, false, TAddressRecord(), chosen);
    ASSERT_GT(added, 0) << ui.LastMessage().toStdString();
    QStringList stored;
    db.ClearSqlTextAndParams();
    // The columns are read with the company before the address, while the Tab order has the
    // address first; the expected list follows the select.
    db.DoSelect_EachRow(QStringLiteral("select Name, CompanyName, DetailedAddress, PhoneMobileNo, PostCode "
                                       "from t_Express_Address where AddressID=%1")
                            .arg(added),
        [&](const TDataSet& ARow) {
            for (int i = 0; i < 5; ++i)
                stored << ARow.Fields(i)->AsString();
        });
    EXPECT_EQ(stored,
        (QStringList {u"赵六"_qs, u"六六商行"_qs, u"成都市武侯区5号"_qs, u"13900001111"_qs, u"610000"_qs}))
        << stored.join(u'|').toStdString();
    // Fatal, because the next query takes the first name from this list.
    ASSERT_EQ(deleted, QStringList {u"王五"_qs});
    EXPECT_EQ(ui.Messages.value(0).Text, u"真的要删除打勾的 1 条记录吗？"_qs);
    db.ClearSqlTextAndParams();
    EXPECT_EQ(
        db.DoSelect_ScalarInt(
            QStringLiteral("select count(*) from t_Express_Address where Name='%1'").arg(deleted.first())),
        0);
    // One added and one deleted: 4 + 1 - 1.
    EXPECT_EQ(RowCount(), 4);
}

// A Space typed first in 增加收件人 is a blank in 姓名, never a press of
// 确定: the dialog stays open without a word and nothing is stored.
TEST_F(ExpressAddressDialogs, ASpaceTypedFirstPressesNoButton)
{
    const int before = RowCount();
    bool open = false;
    // A value the dialog would not produce, so a handler that did not run cannot pass the check of
    // the name.
    QString name = u"<not read>"_qs;
    modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
        typedkeys::AtCaret(u" "_qs);
        open = d->isVisible();
        name = d->EditName->text();
        d->reject();
    });
    // Giving up returns 0, where a saved entry returns its ID.
    EXPECT_EQ(TDlgExpressAddressInfo_UI::Show_ForAdd(nullptr, false), 0);
    EXPECT_TRUE(open);
    // Both are accepted, the blank kept or dropped; what matters is that no button was pressed. OK
    // with an empty address would have left a hint, so the empty lists below prove it.
    EXPECT_TRUE(name == u" "_qs || name.isEmpty()) << name.toStdString();
    EXPECT_TRUE(ui.Hints.isEmpty()) << ui.Hints.join(u' ').toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(RowCount(), before);
}

// 填写面单 opens with the caret in the receiver's name: the sender is mostly
// the shop's own, and what the user types first is whom the parcel goes to.
TEST_F(ExpressAddressDialogs, TheWaybillInputTakesTheFirstTypingAsTheReceiver)
{
    T_ExpressAddressAndGoodsInfo info;
    info.SenderAddress.FromDemo_Sender();
    // Kept for the comparison at the end: had the typing gone into the sender's box, this name
    // would have changed.
    const QString sender = info.SenderAddress.Name();
    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
        // Typed without naming a box, so the focus the dialog sets on opening decides where it
        // lands.
        typedkeys::AtCaret(u"王五"_qs);
        d->btnOK->click();
    });
    ASSERT_TRUE(TDlgInputAddress_UI::Show(nullptr, info));
    EXPECT_EQ(info.ReceiverAddress.Name(), u"王五"_qs);
    EXPECT_EQ(info.SenderAddress.Name(), sender);
}
