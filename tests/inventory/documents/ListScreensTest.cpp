// The list windows as the user sees them: the sales list's titles, state
// colours and rows per load, its delete asked and refused, the add preset
// with the filtered customer; the friend list and picker, and the talks.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "SalesFixture.h"
#include "support/ExportedTable.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"

#include "app/Employee.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/GridMenus.h"
#include "ui/ModuleTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace listscreenstest_detail {

using gridtexts::Titles;

// Finds the grid section whose column is bound to a field, ignoring case. Sections without a
// column are skipped, and -1 means the grid has no column for that field.
int Section(TDBGridEh* AGrid, const QString& AFieldName)
{
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s);
            c && c->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

// Reads one column from the top row down, as displayed text rather than stored value, so a
// comparison checks formatting, row count and row order together. A field without a column is not
// reported here: the lookups go on with section -1, and it is the caller's comparison that has to
// fail.
QStringList Shown(TDBGridEh* AGrid, const QString& AFieldName)
{
    QStringList out;
    const int s = Section(AGrid, AFieldName);
    for (int r = 0; r < AGrid->model()->rowCount(); ++r)
        out << AGrid->model()->index(r, s).data().toString();
    return out;
}

// Gives the invalid QColor when the field has no column. That never equals a real colour, so a
// missing column fails the expectation instead of dereferencing null.
QColor TextColor(TDBGridEh* AGrid, const QString& AFieldName)
{
    const TColumnEh* c = AGrid->FieldColumn(AFieldName);
    return c ? c->FontColor : QColor();
}

} // namespace listscreenstest_detail

using namespace listscreenstest_detail;

// Database fixture for the list windows. It adds just one duty to SalesDb: putting the sales
// list's hooks back after each test, because tests here install their own.
class ListScreensDb : public SalesDb {
protected:
    void TearDown() override
    {
        // The hooks are global and a test may have bound them to its own local variables by
        // reference. Those are gone by now, so the hooks are emptied before the base fixture tears
        // down and before the next test runs.
        JxcSalesGridHooks() = TJxcSalesGridHooks();
        SalesDb::TearDown();
    }
};

// Two orders of one customer differ in stock-out state, so the filter has one row to keep and one
// to drop. The second half replaces the add dialog with a hook to see which customer the list
// hands over.
TEST_F(ListScreensDb, SalesListShowsItsColumnsStatesAndFilteredRows)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a, "螺丝*2", nsNone);
    AddOrder(2, a, "垫片*1", nsAll);
    db.ClearSqlTextAndParams();
    // Both orders get the same name and amount, so neither can explain why one row is missing;
    // only the stock-out state differs.
    ASSERT_TRUE(
        db.DoExecNonQuery("update t_Jxc_Sales set FriendName='华强五金', GoodsMoney=12.5 where SalesID>0"));
    db.CommitTrans();
    TJxcFrameSalesGrid frame;
    // False asks for orders not yet stocked out, which leaves order 1 (nsNone) and drops order 2
    // (nsAll).
    ASSERT_TRUE(frame.LoadRecords_ByStockOutState(false));
    const QStringList titles = Titles(frame.Grid1);
    // Only the first five titles are pinned by position. Later columns may move as long as there
    // are at least twelve and the stock-out state is among them.
    ASSERT_GE(titles.size(), 12);
    EXPECT_EQ(titles.mid(0, 5), QStringList({"销售单号", "客户名称", "商品摘要", "总数量", "总金额"}));
    EXPECT_TRUE(titles.contains("出库状态"));
    // The number is built for display: order 1 becomes a date part followed by 1 padded to six
    // digits.
    EXPECT_EQ(Shown(frame.Grid1, "Calc_SalesIDString"), QStringList({"XS-20261201-000001"}));
    // The two leading spaces belong to the displayed text.
    EXPECT_EQ(Shown(frame.Grid1, "Calc_StockOutStateString"), QStringList({"  未出库"}));
    EXPECT_EQ(Shown(frame.Grid1, "GoodsMoney"), QStringList({"￥12.50"}));
    // The filtered state is red, the other states blue.
    EXPECT_EQ(TextColor(frame.Grid1, "Calc_StockOutStateString"), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(frame.Grid1, "Calc_CollectionStateString"), QColor(0, 0, 255));

    // Adding while the list shows one customer's orders presets that customer.
    int presetFriend = -1;
    // Stands in for the add dialog: it notes the customer it was given, really inserts order 3,
    // and returns its ID the way a saved dialog would. presetFriend starts at -1 so that a hook
    // never called differs from one called with customer 0.
    JxcSalesGridHooks().ShowForAdd = [&](QWidget*, int AFriendID) {
        presetFriend = AFriendID;
        AddOrder(3, AFriendID);
        return 3;
    };
    // This load replaces the stock-out filter, so orders 1 and 2 are both listed before the add
    // and three rows are expected after it.
    ASSERT_TRUE(frame.LoadRecords_ByFriendID(a));
    EXPECT_EQ(frame.Sub_AddRecord_Auto(), 3);
    EXPECT_EQ(presetFriend, a);
    // After the add the list has reloaded and stands on the new order, not on the row that was
    // current before.
    EXPECT_EQ(frame.CurrentSalesID(), 3);
    EXPECT_EQ(frame.Grid1->model()->rowCount(), 3);
}

// Order 1 has a collection record and order 2 has nothing attached, so one list shows both
// outcomes: a refusal without a question, and a question whose answer decides.
TEST_F(ListScreensDb, SalesListDeleteIsRefusedWithBusinessAndAskedOtherwise)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a);
    AddOrder(2, a);
    AddCollection(1, a, 5);
    TJxcFrameSalesGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All());
    // Deleting works on the current row, so the order has to be located first.
    frame.QuerySales()->Locate("SalesID", 1);
    // No answer is queued for this call. Exactly one message afterwards shows that the refusal is
    // a plain notice and no confirmation follows it.
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, "不能删除");
    // The refusal lists what hangs on the order with its count; just the end is compared, so the
    // wording before it may change.
    EXPECT_TRUE(ui.Messages[0].Text.endsWith("销售收款记录：1条\r\n")) << ui.Messages[0].Text.toStdString();

    frame.QuerySales()->Locate("SalesID", 2);
    // Answers are taken from a queue, so each must be queued before the call that asks. With No
    // the order stays, which is why the same row can be asked about again below.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除销售单 XS-20261201-000002 吗？");
    EXPECT_EQ(ui.Messages.last().Caption, "删除确认");
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_TRUE(frame.Sub_DeleteRecord());
    // The list has already dropped the deleted row without a reload by the test.
    EXPECT_EQ(Shown(frame.Grid1, "Calc_SalesIDString"), QStringList({"XS-20261201-000001"}));

    // A search without matches still counts as a successful load. Deleting from the empty list
    // then gives a short hint instead of a message box.
    ASSERT_TRUE(frame.LoadRecords_ByKey("没有这个"));
    EXPECT_FALSE(frame.Sub_DeleteRecord());
    EXPECT_EQ(ui.Hints.last(), "一条记录也没有！");
}

// Follows the path from module ID to window: register the screens, look up the module's
// definition, fetch its form factory, create the form and show it.
TEST_F(ListScreensDb, TheSalesTabOpensTheSalesList)
{
    TJxcSalesScreensSetup::Register();
    TTabModuleDefineList table;
    table.Init_Defines();
    const TTabModuleDefine* sales = table.Find_ByModuleID(TTabModuleID::tmJxcSales);
    ASSERT_NE(sales, nullptr);
    const TFormClass form = TModuleFormRegistry::Find(*sales);
    ASSERT_TRUE(form.Create);
    // Created without a parent, so the unique_ptr is the sole owner and destroys the form at the
    // end of the test.
    std::unique_ptr<QWidget> w(form.Create(nullptr));
    auto* f = qobject_cast<TJxcFormSales*>(w.get());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->findChild<TJxcFrameSalesGrid*>(), nullptr);
    // Shown as a tab, it opens on today's orders.
    AddOrder(1, 0);
    // 'NOW' is the database's current time, so order 2 is dated the day the test runs, while order
    // 1 keeps the date the fixture gave it. Both must be in the table before show(), which is when
    // the list is expected to be loaded.
    ASSERT_TRUE(Exec("insert into t_Jxc_Sales (SalesID, FriendID, CreationDateTime) values (2, 0, 'NOW')"));
    f->show();
    EXPECT_TRUE(f->frmMaster->QuerySales()->Active());
    // One row, and it is order 2: the list opened filtered by day rather than with everything.
    EXPECT_EQ(f->frmMaster->Grid1->model()->rowCount(), 1);
    EXPECT_EQ(f->frmMaster->CurrentSalesID(), 2);
    // The registry is static and outlives the test, so the entry is taken out again for the tests
    // that follow.
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcSales);
}

// Both lists get three rows, so the same clicks and expectations can run over each through their
// common base frame. A tick must belong to its record: moving the current row or reloading must
// not shift or lose it.
TEST_F(ListScreensDb, TicksInTheSalesAndCustomerListsStayOnTheirRows)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddFriend(fkJxcCustomer, "宏达商行");
    AddFriend(fkJxcCustomer, "顺丰小店");
    for (int id : {1, 2, 3})
        AddOrder(id, a, "螺丝*1");
    TJxcFrameSalesGrid sales;
    ASSERT_TRUE(sales.LoadRecords_ByFriendID(a));
    TJxcFrameFriendGrid customers;
    customers.SetFriendKind(fkJxcCustomer);
    ASSERT_TRUE(customers.LoadRecords_All());

    // Everything in the loop goes through the base frame, so a failure in one list and not the
    // other points at that list's own data set or columns. The trace tells which one was running.
    for (TBaseFrameDataGrid* list : std::initializer_list<TBaseFrameDataGrid*> {&sales, &customers}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // The tick column as the batch pickers show it.
        TField& mark = list->FDataSet->FieldByName(QStringLiteral("Calc_Checked"));
        // The part before the semicolon is the text for a ticked row and the empty part after it
        // the text for an unticked one, so unticked cells read as "".
        mark.SetDisplayFormat(QStringLiteral("√;"));
        mark.SetVisible(true);
        // The columns are built anew from the fields, so the field is made visible first, and the
        // column is looked up only after the rebuild.
        list->RebuildGridColumns();
        list->Grid1->FieldColumn(QStringLiteral("Calc_Checked"))->SetVisible(true);
        // Clicks need cells with a real position, so the frame is shown and pending events are
        // processed before the first one.
        list->show();
        QApplication::processEvents();
        TDBGridEh* grid = list->Grid1;
        ASSERT_EQ(grid->model()->rowCount(), 3);

        // Rows count from 0, so this ticks the middle one.
        gridinput::ClickCell(grid, 1, QStringLiteral("Calc_Checked"));
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"", "√", ""}));
        gridinput::ClickCell(grid, 2, QStringLiteral("Calc_Checked"));
        // Clicking another column only makes row 0 current. The ticks stay on rows 1 and 2, and
        // the Space below then has row 0 to act on.
        gridinput::ClickCell(grid, 0, QStringLiteral("FriendName"));
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"", "√", "√"}));
        // Space ticks the current row 0, and the second click on row 2 takes its tick away: from
        // "", √, √ to √, √, "".
        gridinput::PressKey(grid, Qt::Key_Space);
        gridinput::ClickCell(grid, 2, QStringLiteral("Calc_Checked"));
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "√", ""}));
        // The frame's own count must agree with what the cells show.
        EXPECT_EQ(list->Chk_GetCheckedRecordCount(), 2);
        // The reload fetches the rows again; ticks and count have to come through unchanged.
        list->RefreshAllRecords_Silent();
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "√", ""}));
        EXPECT_EQ(list->Chk_GetCheckedRecordCount(), 2);
    }
}

// The picker's and the list's 添加, 修改 and 删除 show their captions beside
// the customer's or supplier's pictures, not the pictures alone.
TEST_F(ListScreensDb, FriendButtonsShowTheirCaptionsBesideTheirPictures)
{
    // Collects the texts the button actually paints. button->text() would not do, since a button
    // showing its icon alone still returns its caption there.
    const auto shown = [](QToolButton* AButton) {
        QStringList texts;
        for (const paintedtexts::TPaintedText& t : paintedtexts::TextsOf(AButton))
            texts << t.Text;
        return texts.join(QString());
    };
    for (const int kind : {fkJxcSupplier, fkJxcCustomer}) {
        const QString word = kind == fkJxcSupplier ? QStringLiteral("供应商") : QStringLiteral("客户");
        SCOPED_TRACE(word.toStdString());
        TJxcDlgSelectFriend picker;
        // Customer 0 opens the picker without preselecting anybody.
        ASSERT_TRUE(picker.Init_ByFriendID(kind, 0));
        picker.show();
        TJxcFrameFriendGrid list;
        list.SetFriendKind(kind);
        list.show();
        // Layout has to be finished before painted texts and widths mean anything.
        QApplication::processEvents();
        const struct {
            QToolButton* button;
            QString caption;
        } buttons[]
            = {{picker.btnAdd, QStringLiteral("添加") + word}, {picker.btnModify, QStringLiteral("修改")},
                {picker.btnDelete, QStringLiteral("删除")}, {list.btnAdd, QStringLiteral("添加") + word}};
        // Three separate conditions: the picture exists, the caption is painted, and the button is
        // at least as wide as its size hint, so the caption has the room it asks for.
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.caption.toStdString());
            EXPECT_FALSE(b.button->icon().isNull());
            EXPECT_EQ(shown(b.button), b.caption);
            EXPECT_GE(b.button->width(), b.button->sizeHint().width());
        }
    }
}

// Walks the customer and supplier screens through their shared code: captions by kind, then
// sorting, searching, changing group and an empty result in the picker. The steps build on each
// other, since the picker stays open and keeps its current row.
TEST_F(ListScreensDb, FriendListAndPickerSpeakTheirKind)
{
    AddFriend(fkJxcCustomer, "华强五金");
    AddFriend(fkJxcCustomer, "宏达商行");
    AddFriend(fkJxcSupplier, "钢材厂");
    AddGroup(40, "老客户", gkJxcCustomer);
    // The group list is loaded after group 40 was inserted, because the grid later has to show
    // that group's name.
    ASSERT_TRUE(groups.LoadRecords_All());

    TJxcFrameFriendGrid suppliers;
    // The kind is set before loading. It decides the captions on buttons, menu and column titles
    // as well as which records are listed.
    suppliers.SetFriendKind(fkJxcSupplier);
    ASSERT_TRUE(suppliers.LoadRecords_All());
    EXPECT_EQ(suppliers.btnAdd->text(), "添加供应商");
    EXPECT_EQ(suppliers.btnAddOrder->text(), "采购单");
    EXPECT_EQ(suppliers.popModify->text(), "修改供应商");
    EXPECT_EQ(suppliers.popDelete->text(), "删除供应商");
    EXPECT_TRUE(Titles(suppliers.Grid1).contains("供应商名称"));
    // Three partners exist, but just the one supplier may appear.
    EXPECT_EQ(Shown(suppliers.Grid1, "FriendName"), QStringList({"钢材厂"}));

    // Fixed, different creation times make the order of joining certain: customer 1 first,
    // customer 2 a day later. Sorting by name gives the reverse, so the two sortings cannot be
    // mistaken for each other.
    for (const char* sql : {"update t_Jxc_Friend set CreationDateTime='2026-12-01 10:00:00' where FriendID=1",
             "update t_Jxc_Friend set CreationDateTime='2026-12-02 10:00:00' where FriendID=2"}) {
        db.ClearSqlTextAndParams();
        ASSERT_TRUE(db.DoExecNonQuery(sql)) << db.LastExceptionMessage.toStdString();
    }
    db.CommitTrans();

    TJxcDlgSelectFriend picker;
    ASSERT_TRUE(picker.Init_ByFriendID(fkJxcCustomer, 1));
    EXPECT_EQ(picker.windowTitle(), "选择/查找客户   [共2条记录]");
    EXPECT_EQ(picker.btnAdd->text(), "添加客户");
    // Sorted by name, the old customer current.
    EXPECT_EQ(Shown(picker.frmFriendGrid->Grid1, "FriendName"), QStringList({"宏达商行", "华强五金"}));
    // Customer 1 is in the second row by name, so this cannot pass by simply taking the first row.
    EXPECT_EQ(picker.SelectedFriendID(), 1);

    // The sort items are in sight under the first node and a click lists
    // the customers in the order they were added.
    const QList<QTreeWidgetItem*> added
        = picker.frmTree->tvMenu->findItems("最近加入", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(added.size(), 1);
    // An item inside a collapsed branch has an empty rectangle, so the check below proves the node
    // is already unfolded.
    const QRect at = picker.frmTree->tvMenu->visualItemRect(added[0]);
    ASSERT_FALSE(at.isEmpty());
    // The tree's mouse handlers are called directly with a point inside the item; press and
    // release are both given, as a real click has both.
    picker.frmTree->tvMenuMouseDown(Qt::LeftButton, at.center());
    picker.frmTree->tvMenuMouseUp(Qt::LeftButton, at.center());
    EXPECT_EQ(Shown(picker.frmFriendGrid->Grid1, "FriendName"), QStringList({"华强五金", "宏达商行"}));

    // The search narrows the list to one customer, and the current record moves with it from 1 to
    // 2. The group change below acts on that record.
    picker.cboKey->setEditText("宏达");
    picker.btnSearch->click();
    EXPECT_EQ(picker.windowTitle(), "选择/查找客户   [共1条记录]");
    EXPECT_EQ(picker.SelectedFriendID(), 2);

    // A move to the group the customer has changes nothing; another stores it.
    TJxcFrameFriendGrid& grid = *picker.frmFriendGrid;
    EXPECT_FALSE(grid.Sub_ChangeGroupID(0));
    EXPECT_TRUE(grid.Sub_ChangeGroupID(40));
    // The new group is checked in three places: the table, the cached friend list and the name in
    // the grid. Updating just one would leave the screens disagreeing.
    EXPECT_EQ(Scalar("select GroupID from t_Jxc_Friend where FriendID=2"), 40);
    EXPECT_EQ(friends.GetGroupID_ByFriendID(2), 40);
    EXPECT_EQ(Shown(grid.Grid1, "Calc_GroupName"), QStringList({"老客户"}));

    // Nothing found: OK keeps the picker open.
    picker.cboKey->setEditText("没有这个");
    picker.btnSearch->click();
    picker.btnOK->click();
    EXPECT_NE(picker.result(), QDialog::Accepted);
    // Cancelling the search brings both customers back after the empty result.
    picker.btnCancelSearch->click();
    EXPECT_EQ(picker.windowTitle(), "选择/查找客户   [共2条记录]");
}

// Typed as a user types: the topic where the dialog opens with the caret,
// content over two lines (Enter in the memo is a new line), the day and the
// hour in the pickers; Enter in the topic saves, to the second as the picker
// shows it; Esc keeps the stored talk.
TEST_F(ListScreensDb, TypedTalkIsStoredAsTypedEnterSavesAndEscKeepsIt)
{
    using namespace typedkeys;
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    // These variables are filled inside the dialog's callback and checked after it has closed,
    // since Show_ForAdd does not return before that.
    bool openAfterMemoEnter = false;
    QString typedDay, typedTime;
    // The callback is registered first because Show_ForAdd blocks in its modal loop; it then plays
    // the user's part within that loop.
    modaldriver::WhenShown<TJxcDlgFriendTalk>([&](TJxcDlgFriendTalk* d) {
        ASSERT_NE(d->focusWidget(), nullptr);
        // Typed into whichever widget has the focus, not into EditTopic by name. The stored topic
        // then proves that the caret really starts there.
        Keys(d->focusWidget(), "询价 扳手");
        Type(d->EditContent, "问了价格");
        Enter(d->EditContent);
        Type(d->EditContent, "下周再联系");
        openAfterMemoEnter = d->isVisible();
        // Focus arriving by Tab puts a date or time editor on its first section, so the digits
        // land in the year here and in the hour below.
        d->dtpDate->setFocus(Qt::TabFocusReason);
        Type(d->dtpDate, "2025");
        d->dtpTime->setFocus(Qt::TabFocusReason);
        Type(d->dtpTime, "09");
        // Only the year and the hour are typed; the other parts come from when the dialog opened.
        // The pickers' texts are kept so the stored value can be compared with what was visible.
        typedDay = d->dtpDate->text();
        typedTime = d->dtpTime->text();
        Enter(d->EditTopic);
    });
    const int id = TJxcDlgFriendTalk_UI::Show_ForAdd(nullptr, a);
    EXPECT_TRUE(openAfterMemoEnter);
    ASSERT_GT(id, 0);
    const QString row = QStringLiteral(" from t_Jxc_Friend_Talk where TalkID=%1").arg(id);
    EXPECT_EQ(Text("select Topic" + row), "询价 扳手");
    // The memo's line break is stored as carriage return plus line feed.
    EXPECT_EQ(Text("select Content" + row), "问了价格\r\n下周再联系");
    EXPECT_EQ(Scalar("select FriendID" + row), a);
    EXPECT_TRUE(typedDay.startsWith("2025-")) << typedDay.toStdString();
    EXPECT_TRUE(typedTime.startsWith("09:")) << typedTime.toStdString();
    // The database turns a date into yyyy-mm-dd text, the same form the picker shows, so both can
    // be compared as strings.
    EXPECT_EQ(Text("select cast(cast(CreationDateTime as date) as varchar(10))" + row), typedDay);
    EXPECT_EQ(Scalar("select extract(hour from CreationDateTime)" + row), 9);
    // The picker shows no fraction of a second, so a stored fraction would be a value the user
    // never saw. One matching row means the milliseconds are 0.
    EXPECT_EQ(Scalar("select count(*)" + row + " and extract(millisecond from CreationDateTime)=0"), 1);

    // The second round changes the topic and leaves with Esc: the call reports false and the row
    // still holds the first topic.
    modaldriver::WhenShown<TJxcDlgFriendTalk>([&](TJxcDlgFriendTalk* d) {
        Retype(d->EditTopic, "不要的主题");
        Esc(d->EditTopic);
    });
    EXPECT_FALSE(TJxcDlgFriendTalk_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(Text("select Topic" + row), "询价 扳手");
    // Neither saving nor leaving with changed text may have raised a message box.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.first().Text.toStdString();
}

// Follows one talk from the refused empty entry through adding, modifying, listing and deleting,
// and ends on the empty list.
TEST_F(ListScreensDb, TalkDialogRefusesEmptyTalksAndTheListShowsOneLine)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    TJxcDlgFriendTalk dlg;
    ASSERT_TRUE(dlg.Init_Add(a));
    EXPECT_EQ(dlg.windowTitle(), "添加客户交流记录");
    EXPECT_EQ(dlg.EditFriendName->text(), "华强五金，东门路1号");
    // The dialog is still untouched, so OK has no content to save: it warns, does not accept and
    // leaves the table empty.
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), "交流内容不能为空！");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Friend_Talk"), 0);
    dlg.EditContent->setPlainText("问了价格\n下周再联系");
    dlg.dtpDate->setDate(QDate(2026, 12, 3));
    dlg.dtpTime->setTime(QTime(9, 30));
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const int id = dlg.SavedTalkID();
    ASSERT_GT(id, 0);

    // Only the time changed: the day stays.
    TJxcDlgFriendTalk modify;
    ASSERT_TRUE(modify.Init_Modify(id));
    // The stored line break of two characters comes back into the memo as a single one.
    EXPECT_EQ(modify.EditContent->toPlainText(), "问了价格\n下周再联系");
    modify.dtpTime->setTime(QTime(15, 0));
    modify.btnOK->click();
    TJxcFriendTalk stored;
    ASSERT_TRUE(stored.LoadFromDB_ByTalkID(id));
    // Date values count in days, so 15:00 is 15 / 24 = 0.625 of a day. That fraction is exact in
    // binary, which is why a plain equality holds.
    EXPECT_EQ(stored.CreationDateTime, dtv::EncodeDate(2026, 12, 3) + 15.0 / 24);
    EXPECT_EQ(stored.Content, "问了价格\r\n下周再联系");
    // Talk 99 does not exist. The call has to return by itself, as no callback is registered to
    // close a dialog.
    EXPECT_FALSE(TJxcDlgFriendTalk_UI::Show_ForModify(nullptr, 99));

    TJxcFrameFriendTalkGrid grid;
    ASSERT_TRUE(grid.LoadRecords_ByFriendID(a));
    // In the list the line break becomes one space, so a talk of several lines fits in one row.
    EXPECT_EQ(Shown(grid.Grid1, "Calc_Content"), QStringList({"问了价格 下周再联系"}));
    EXPECT_EQ(grid.CurrentTalkID(), id);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_TRUE(grid.Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除选中的记录吗？");
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Friend_Talk"), 0);
    // The only talk is gone, so there is nothing to modify and the list answers with a hint.
    EXPECT_FALSE(grid.Sub_ModifyRecord());
    EXPECT_EQ(ui.Hints.last(), "一条记录也没有！");
}

// Takes one order through its whole life in a single dialog: the first save inserts it, later
// saves update it, and a save without changes writes nothing new. Copying and modifying are then
// tried from separate dialogs.
TEST_F(ListScreensDb, SalesDialogSavesOnceThenModifiesWithProfit)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    TJxcGoods g;
    g.GoodsName = "螺丝";
    g.SalesPrice = 10;
    g.CostPrice = 6;
    ASSERT_TRUE(g.DB_Insert()) << db.LastExceptionMessage.toStdString();
    db.CommitTrans();
    // Reloads the goods list after the insert; the result of Find_ByGoodsID is dereferenced below
    // and must not be null.
    ASSERT_TRUE(goods.LoadFromDB_All());

    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(a));
    EXPECT_EQ(dlg.EditFriendName->text(), "华强五金");
    EXPECT_EQ(dlg.EditAddress->text(), "东门路1号");
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(g.GoodsID), true, 10));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(10));
    // The quantity was set on the lines directly, so the totals are carried to the order's own
    // fields explicitly before they are read.
    dlg.frmDetail->UpdateSumValuesToMaster();
    // Ten pieces at 10 make 100 and at a cost of 6 make 60, so the profit is 100 - 60 - 5 = 35.
    dlg.EditOtherCostMoney->setText("5");
    EXPECT_EQ(dlg.EditGoodsMoney->text(), "100.00");
    EXPECT_EQ(dlg.EditGoodsCostMoney->text(), "60.00");
    EXPECT_EQ(dlg.EditProfit->text(), "35.00");

    // Remembered as a starting count, because the preparations may have written log entries of
    // their own.
    const int logs = Scalar("select count(*) from t_Log");
    // Saved twice on purpose: the second call must add no order, no detail line and no log entry.
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales_Detail"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logs + 1);
    EXPECT_EQ(Text("select Profit from t_Jxc_Sales"), "35");
    // The first save gave the order its ID, and the dialog has turned from adding to modifying:
    // the title now carries the order number.
    const int key = dlg.ModifyingSalesID();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("销售单  %1").arg(TJxcSalesDB::GetSalesIDString(key)));

    // "手动修改利润" 30 makes the other cost 10; the change is logged once.
    dlg.SetProfit_Manual(30);
    // Goods money and goods cost stay as they are and the other cost takes up the difference: 100
    // - 60 - 30 = 10.
    EXPECT_EQ(dlg.EditOtherCostMoney->text(), "10");
    EXPECT_EQ(dlg.EditProfit->text(), "30.00");
    ASSERT_TRUE(dlg.Sub_Save());
    EXPECT_EQ(Text("select OtherCostMoney from t_Jxc_Sales"), "10");
    EXPECT_EQ(Text("select Profit from t_Jxc_Sales"), "30");

    // The list opens the dialog to change and to copy the order.
    TJxcDlgSales_UI::InstallListHooks();
    // Order 99 does not exist, so there is nothing to copy and 0 is returned instead of a new ID.
    EXPECT_EQ(TJxcDlgSales_UI::Show_ForAdd_CopyFromSales(nullptr, 99), 0);
    TJxcDlgSales copy;
    // The copy takes over the customer and the one line, but its title is that of a new order, so
    // the original is not what gets changed.
    ASSERT_TRUE(copy.Init_ForAdd_CopyFromSales(key));
    EXPECT_EQ(copy.windowTitle(), "重复销售 - 复制销售单");
    EXPECT_EQ(copy.frmDetail->Lines().RecordCount(), 1);
    EXPECT_EQ(copy.EditFriendName->text(), "华强五金");
    TJxcDlgSales modify;
    EXPECT_FALSE(modify.Init_ForModify(99, 0));
}

// A clerk without the right to see costs still finds the page " 利润 " with
// the goods money on it, but no cost or profit anywhere in the order;
// saving keeps the order's other cost and profit. With the right, all shows.
TEST_F(ListScreensDb, TheProfitPageShowsTheGoodsMoneyAndCostsOnlyWithTheRight)
{
    AddCustomer(1, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0, 10, QString(), 0, 0, 6);
    AddSales(1, 1, QStringLiteral("华强五金"), 100);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("螺丝"), 10, 10);
    // The totals are written directly and fit together: 100 - 60 - 5 = 35. Each amount is
    // distinct, so a text found on the screen tells which value it is.
    ASSERT_TRUE(Exec("update t_Jxc_Sales set GoodsQty=10, GoodsCostMoney=60, OtherCostMoney=5, Profit=35 "
                     "where SalesID=1"))
        << db.LastExceptionMessage.toStdString();
    ASSERT_TRUE(Exec("update t_Jxc_Sales_Detail set CostPrice=6 where DetailID=11"));
    TEmployeeList employees;
    // The slot refers to the local employee list. Declared after the list, this object is
    // destroyed before it, so the slot does not outlive what it points to.
    ScopedSlot<TEmployeeList> employeeSlot {EmployeeListSlot(), &employees};
    app.FAppDeployment = TAppDeployment::adLanClient;

    // One employee to try: the rights text stored for him, whether he may see costs, and what the
    // profit page must show him.
    struct Case {
        const char* Name;
        const char* Rights;
        bool SeesCost;
        QStringList Page; // what the page shows, row by row
    };
    // The two rights texts differ in AllowShowCost alone, so every difference between the pages
    // comes from that one right.
    const Case cases[] = {
        {"店员", "[General]\r\nAllowShowCost=0\r\n", false, {"商品金额", "100.00"}},
        {"店长", "[General]\r\nAllowShowCost=1\r\n", true,
            {"商品金额", "100.00", "商品成本", "60.00", "手动修改利润", "其它成本", "5", "利润", "35.00",
                "按当前成本价重新计算成本"}},
    };
    // Both employees open and save the same order. The clerk goes first, so if his save lost the
    // hidden amounts, the manager's page would no longer match either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id
            = TEmployeeProcedure::DB_InsertEmployee(QString::fromUtf8(c.Name), QString::fromUtf8(c.Rights));
        db.CommitTrans();
        ASSERT_GT(id, 0);
        // The list is read again after the insert so that the current employee's ID can be found
        // in it with his rights.
        ASSERT_TRUE(employees.LoadRecords_All());
        app.CurrentEmployeeID = id;

        bool tabShown = false;
        int current = -1;
        QStringList page;
        QStringList leaks;
        QStringList lineTitles;
        modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* ADialog) {
            // The tab is searched by its caption, surrounding spaces included, so a missing page
            // gives -1 instead of clicking a neighbour.
            QTabBar* tabs = ADialog->PageControlSummary->tabBar();
            int profitTab = -1;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral(" 利润 "))
                    profitTab = i;
            tabShown = profitTab >= 0 && tabs->isTabVisible(profitTab);
            if (tabShown)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(profitTab).center());
            // Read after the click, so the expected index 1 means the click really switched pages.
            current = ADialog->PageControlSummary->currentIndex();
            // Covers the three kinds of widget the page shows texts with; for others it gives an
            // empty string, which would still appear as an entry in the page list.
            auto text = [](const QWidget* AWidget) {
                if (auto* l = qobject_cast<const QLabel*>(AWidget))
                    return l->text();
                if (auto* e = qobject_cast<const QLineEdit*>(AWidget))
                    return e->text();
                if (auto* b = qobject_cast<const QAbstractButton*>(AWidget))
                    return b->text();
                return QString();
            };
            if (tabShown) {
                // Walking the layout row by row and column by column gives the texts in reading
                // order, whatever order the widgets were created in. Hidden widgets are left out,
                // so cost rows hidden from the clerk do not count. An item spanning several cells
                // would be listed once per cell.
                auto* grid
                    = qobject_cast<QGridLayout*>(ADialog->PageControlSummary->currentWidget()->layout());
                for (int r = 0; grid && r < grid->rowCount(); ++r)
                    for (int col = 0; col < grid->columnCount(); ++col)
                        if (QLayoutItem* item = grid->itemAtPosition(r, col);
                            item && item->widget() && item->widget()->isVisible())
                            page << text(item->widget());
            }
            // Nowhere else in the order a cost or the profit either.
            for (const QWidget* w : ADialog->findChildren<QWidget*>())
                if (w->isVisible())
                    for (const QString& t : {text(w), w->toolTip()})
                        if (t.contains(QStringLiteral("60.00")) || t.contains(QStringLiteral("35.00")))
                            leaks << t;
            // The titles are collected for both employees, since the line grid must not name a
            // cost column even for the one who may see costs.
            lineTitles = Titles(ADialog->frmDetail->Grid1);
            // OK saves and closes the dialog, which lets Show_ForModify return.
            QTest::mouseClick(ADialog->btnOK, Qt::LeftButton);
        });
        EXPECT_TRUE(TJxcDlgSales_UI::Show_ForModify(nullptr, 1, 0));
        EXPECT_TRUE(tabShown);
        EXPECT_EQ(current, 1);
        EXPECT_EQ(page, c.Page) << page.join(u',').toStdString();
        // Works in both directions: the clerk must find no such amount, and the manager must find
        // some, which also proves that the search can find them at all.
        EXPECT_EQ(leaks.isEmpty(), !c.SeesCost) << leaks.join(u',').toStdString();
        EXPECT_FALSE(lineTitles.join(u',').contains(QStringLiteral("成本")))
            << lineTitles.join(u',').toStdString();
        // The save keeps what the clerk could not see.
        EXPECT_EQ(Text("select OtherCostMoney from t_Jxc_Sales"), "5");
        EXPECT_EQ(Text("select Profit from t_Jxc_Sales"), "35");
    }
}

// Two entries the user has begun but not finished: a customer name that continues in the picker,
// and a quantity whose cell editor is still open when saving.
TEST_F(ListScreensDb, SalesDialogTakesATypedCustomerAndAnOpenQuantityBeforeSaving)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    AddFriend(fkJxcCustomer, "宏达商行");
    TJxcGoods g;
    g.GoodsName = "螺丝";
    g.SalesPrice = 10;
    ASSERT_TRUE(g.DB_Insert()) << db.LastExceptionMessage.toStdString();
    db.CommitTrans();
    ASSERT_TRUE(goods.LoadFromDB_All());

    TJxcDlgSales dlg;
    // Starts without a customer, so the name and address checked later can only come from the
    // picker.
    ASSERT_TRUE(dlg.Init_ForAdd(0));
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(g.GoodsID), true, 10));

    // Typing a name into the customer box goes on in the customer picker.
    QString searched;
    // Notes the text the picker was opened with before adding to it. The second character is
    // inserted at the caret, so "华" grows into "华强" and the search leaves the wanted customer to
    // be accepted.
    modaldriver::WhenShown<TJxcDlgSelectFriend>([&searched](TJxcDlgSelectFriend* APicker) {
        QApplication::processEvents();
        searched = APicker->cboKey->currentText();
        APicker->cboKey->lineEdit()->insert(QStringLiteral("强"));
        gridinput::PressKey(APicker->cboKey->lineEdit(), Qt::Key_Return);
        APicker->btnOK->click();
    });
    dlg.EditFriendName->setFocus();
    // The event carries the character as text without a key code. sendEvent returns only after the
    // picker it opened has closed, so the results can be checked right away.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("华"));
    QApplication::sendEvent(dlg.EditFriendName, &typed);
    EXPECT_EQ(searched, QStringLiteral("华"));
    EXPECT_EQ(dlg.EditFriendName->text(), QStringLiteral("华强五金"));
    EXPECT_EQ(dlg.EditAddress->text(), QStringLiteral("东门路1号"));

    // A quantity still in its cell editor is saved, not the one before it.
    TDBGridEh* grid = dlg.frmDetail->Grid1;
    const QModelIndex qty = grid->model()->index(0, gridinput::SectionOf(grid, QStringLiteral("QtyStr")));
    grid->setCurrentIndex(qty);
    grid->edit(qty);
    QWidget* editor = grid->indexWidget(qty);
    ASSERT_NE(editor, nullptr);
    // The editor may be the line edit itself or a widget containing one; both are accepted.
    auto* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor)
                                                  : editor->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The text is only put into the editor, not committed. click() does not move the focus either,
    // so leaving the cell cannot commit it by accident: saving has to do that itself.
    line->setText(QStringLiteral("7"));
    dlg.btnSave->click();
    EXPECT_EQ(Scalar("select FriendID from t_Jxc_Sales"), a);
    EXPECT_EQ(Text("select FriendName from t_Jxc_Sales"), "华强五金");
    EXPECT_EQ(Text("select Qty from t_Jxc_Sales_Detail"), "7");
    // 7 pieces at 10 make 70, so the totals were recalculated after the open quantity was taken
    // over.
    EXPECT_EQ(Text("select GoodsMoney from t_Jxc_Sales"), "70");
}

TEST_F(ListScreensDb, CombinedSearchDialogKeepsOneBoxPerGroupAndReadsBack)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a);
    db.ClearSqlTextAndParams();
    // The salesman's name exists only in this order, so finding it in the box later shows that the
    // choices come from stored orders.
    ASSERT_TRUE(
        db.DoExecNonQuery("update t_Jxc_Sales set SalesMan='小王', TransactionMode='现金' where SalesID=1"));
    db.CommitTrans();
    TJxcDlgSalesComboSearchArgs dlg;
    EXPECT_EQ(dlg.windowTitle(), "销售单组合查询");
    // The first opening of a run presets "今天".
    dlg.SetArgs(LastSalesComboArgs());
    EXPECT_EQ(dlg.cboDate->currentText(), "今天");
    EXPECT_EQ(dlg.cboSalesMan->itemText(0), "[全部]");
    EXPECT_NE(dlg.cboSalesMan->findText("小王"), -1);

    // The two invoice boxes exclude each other, while the collection box ticked next belongs to
    // another group and leaves the invoice choice alone.
    dlg.chkInvoice0->click();
    dlg.chkInvoice4->click(); // unticks "未开票"
    EXPECT_FALSE(dlg.chkInvoice0->isChecked());
    dlg.chkCollection0->click();
    dlg.cboSalesMan->setCurrentIndex(dlg.cboSalesMan->findText("小王"));
    // The customer is picked by the ID stored with the item, not by the shown name.
    dlg.cboFriend->setCurrentIndex(dlg.cboFriend->findData(a));
    // The first entry of the date box stands for no date limit and reads back as rtAllDays.
    dlg.cboDate->setCurrentIndex(0);
    TSalesComboSelectArgs args = dlg.Args();
    EXPECT_EQ(args.DateRangeType, rtAllDays);
    EXPECT_TRUE(args.Invoice4Checked);
    EXPECT_FALSE(args.Invoice0Checked);
    EXPECT_TRUE(args.Collection0Checked);
    EXPECT_EQ(args.SalesMan, "小王");
    EXPECT_EQ(args.FriendID, a);
    EXPECT_EQ(args.TranscationMode, ""); // "[全部]"

    // "参数复位" keeps the date, the kind and the two further invoice boxes.
    dlg.btnReset->click();
    // The arguments are a copy taken earlier, so they have to be read again after the reset.
    args = dlg.Args();
    EXPECT_FALSE(args.Collection0Checked);
    EXPECT_EQ(args.SalesMan, "");
    EXPECT_EQ(args.FriendID, 0);
    EXPECT_TRUE(args.Invoice4Checked);
    EXPECT_EQ(args.DateRangeType, rtAllDays);

    TJxcDlgSelectSales picker;
    picker.Init(0);
    EXPECT_EQ(picker.windowTitle(), "选择销售单（只显示最近2000条记录）");
    // The only order in the table is current as soon as the picker has loaded.
    EXPECT_EQ(picker.frmSales->CurrentSalesID(), 1);
}

// "导出Excel文件" of the sales list, the customer list (the shop's address
// book) and the goods list, in every format a shop can choose: each title
// the grid shows comes out once, and under it each row's cell as the grid
// shows it.
TEST_F(ListScreensDb, EveryListExportsTheColumnsItsGridShows)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    app.FAppDeployment = TAppDeployment::adSingle; // a single workstation may export
    const int a = AddFriend(fkJxcCustomer, "华强五金", "深圳市福田区华强北路1号");
    // Comma and quotation marks in a name are what a comma-separated file has to quote; written
    // plainly they would split the cell.
    const int b = AddFriend(fkJxcCustomer, "宏达, \"老店\"", "广州市天河区体育西路2号");
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Friend set ContactName='王经理', "
                            "PhoneNumbers='0755-1234567 13912345678', PostCode='518000' where FriendID=%1")
                 .arg(a)));
    AddOrder(1, a, "螺丝*2", nsNone);
    AddOrder(2, b, "垫片*1", nsAll);
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set FriendName='华强五金', GoodsQty=2, GoodsMoney=12.5, "
                            "SalesMan='小王', RemarkForSelf='周五前送到' where SalesID=1")));
    // Sixteen significant digits are about as many as a double can hold, so a format writing fewer
    // would no longer match the grid.
    ASSERT_TRUE(Exec(
        QStringLiteral("update t_Jxc_Sales set FriendName='宏达', GoodsQty=1, GoodsMoney=3099999999978.725 "
                       "where SalesID=2")));
    // The long string of digits must come out digit for digit; treated as a number it could turn
    // into exponent form.
    AddGoods(1, "螺丝", 40, 0.35, "6901234567890", 12, 0.02, 0.2);
    AddGoods(2, "垫片", 5, 1.5);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsNo='M3', GoodsSpec1='M3×8', Remark='不锈钢' "
                                    "where GoodsID=1")));
    // Goods and friends were changed by direct SQL, so the cached lists are loaded again before
    // the frames read them.
    ASSERT_TRUE(goods.LoadFromDB_All());
    friends.LoadFromDB_All();

    TJxcFrameSalesGrid sales;
    ASSERT_TRUE(sales.LoadRecords_All());
    TJxcFrameFriendGrid customers;
    customers.SetFriendKind(fkJxcCustomer);
    ASSERT_TRUE(customers.LoadRecords_All());
    TJxcFrameGoodsGrid goodsList;
    ASSERT_TRUE(goodsList.LoadRecords_All());
    // The name serves both as the trace and as the exported file's name, so the three lists do not
    // overwrite each other's files.
    const struct {
        const char* Name;
        TBaseFrameDataGrid* Frame;
    } lists[] = {{"sales", &sales}, {"customers", &customers}, {"goods", &goodsList}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.Name);
        l.Frame->resize(1400, 500);
        // The first row holds the titles and the rest the records, so two records make three rows.
        const QList<QStringList> shown = exportedtable::Shown(l.Frame->Grid1);
        ASSERT_GE(shown.first().size(), 6);
        ASSERT_EQ(shown.size(), 3);
        // A customer never changed shows no 更新时间, not the day 0.
        if (l.Frame == &customers) {
            // The column is looked up by its title, so moving it does not break the check.
            const int at = shown.first().indexOf(QStringLiteral("更新时间"));
            ASSERT_GE(at, 0);
            EXPECT_EQ(shown[1][at], QString());
            EXPECT_EQ(shown.first().first(), QStringLiteral("编号")) << "the picture is no text";
        }
        // Every format the save dialog offers, each read back in its kind.
        for (const char* ext : {"xlsx", "csv", "txt", "htm", "rtf"}) {
            SCOPED_TRACE(ext);
            const QString path
                = out.filePath(QString::fromLatin1(l.Name) + QLatin1Char('.') + QLatin1String(ext));
            // Both answers are queued before the export is triggered: the path for the save
            // dialog, and No to the question that comes after writing.
            ui.PathAnswers.enqueue(path);
            ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // not opened afterwards
            // The tools menu is shared by the lists, so it has to be pointed at this frame before
            // its export action is triggered.
            DmBaseDataGrid_ToolsBox().ShowFor(l.Frame, nullptr);
            DmBaseDataGrid_ToolsBox().popExportToXls->trigger();
            const QList<QStringList> written = exportedtable::Read(path);
            // At least as many rows, not exactly as many: a format may put further lines around
            // the table, and the comparison below goes by the titles.
            ASSERT_GE(written.size(), shown.size()) << ui.LastMessage().toStdString();
            exportedtable::ExpectUnderTheirTitles(written, shown);
        }
    }
}
