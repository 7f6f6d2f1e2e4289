// The quotation, return and money windows as the user sees them: saving a
// dialog twice keeps one document, the lists' delete asks and takes the
// lines too, turning a quotation into a sales order and cancelling stores
// nothing, other expense is listed under its kind, and the related-records
// window captions its subject and comes back on the page used last.

#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcQuotationEdit.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFormReturnAccountChange.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFriendImageUtils.h"
#include "inventory/stock_reports/screens/JxcFormFriend.h"
#include "inventory/stock_reports/screens/JxcFormReturn.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"
#include "ui/GridMenus.h"
#include "ui/ModuleTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quotationreturnscreenstest_detail {

// Finds the column by its field name, ignoring case, then reads that section in the row order of
// the model, so a comparison checks the order of the rows as well as their texts. The texts are
// the default display role, which means money comes back formatted, "60.00" and not 60.
QStringList ColumnTexts(TDBGridEh* AGrid, const QString& AFieldName)
{
    QStringList out;
    // Stays -1 when no column is bound to the field. The row loop still runs then, so the result
    // has one entry per row even for a misspelt field name.
    int section = -1;
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s);
            c && c->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            section = s;
    for (int r = 0; r < AGrid->model()->rowCount(); ++r)
        out << AGrid->model()->index(r, section).data().toString();
    return out;
}

// Reads the captions in page order, so a test can check which pages exist and how they are
// arranged in one comparison. A tab that is merely hidden would be listed too, because count()
// includes it.
QStringList TabTexts(QTabWidget* ATabs)
{
    QStringList out;
    for (int i = 0; i < ATabs->count(); ++i)
        out << ATabs->tabText(i);
    return out;
}

// Adds two goods to the sales fixture. The tests below count on their figures: a line of goods 1
// is priced 20, and goods 2 has a stock of 10 that a return must leave alone.
class ScreensDb : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        AddGoods(1, QStringLiteral("螺丝"), 10, 20);
        AddGoods(2, QStringLiteral("螺母"), 10, 30);
    }
};

} // namespace quotationreturnscreenstest_detail

using namespace quotationreturnscreenstest_detail;

// Takes one quotation through its whole life: entered, saved twice, listed, offered as a sales
// order, refused deletion and then deleted. The steps build on each other, since the list part
// reads the document the dialog part stored.
TEST_F(ScreensDb, QuotationDialogSavesOnceThenModifiesAndTheListDeletesIt)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    TJxcDlgQuotation dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(a));
    EXPECT_EQ(dlg.windowTitle(), "添加报价单");
    EXPECT_EQ(dlg.EditFriendName->text(), "华强五金");
    EXPECT_EQ(dlg.btnSave->text(), "保存报价单");
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), false, 0));
    // Acts on the line just added, which is the current one. With goods 1 at 20 the quantity 3
    // gives the 60.00 expected in the amount field.
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(3));
    // The lines were changed through the line set and not by typing in the grid, so the totals are
    // carried to the dialog's fields by hand before they are read.
    dlg.frmDetail->UpdateSumValuesToMaster();
    EXPECT_EQ(dlg.EditGoodsMoney->text(), "60.00");
    dlg.cboRemarkForPrint->setEditText("含税");
    // Clicking the tab "内部备注" puts the caret in its memo.
    dlg.show();
    // The tab bar is read after show(), when the tabs have been laid out and tabRect(1) gives a
    // real place to click.
    QTabBar* tabs = dlg.PageControlSummary->tabBar();
    const QPoint tab = tabs->tabRect(1).center();
    // A click is a press followed by a release. The left button is reported as held during the
    // press and no longer held at the release, as Qt does for a real mouse.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, tab, tabs->mapToGlobal(tab), Qt::LeftButton,
            t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &e);
    }
    ASSERT_EQ(dlg.PageControlSummary->currentIndex(), 1);
    // Asks the dialog for its own focus widget instead of asking the application. That answer does
    // not need the window to be the active one, which a test run cannot count on.
    EXPECT_EQ(dlg.focusWidget(), dlg.MemoRemarkForSelf);
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    // The second save must find the key the first one left in the dialog and update that row. If
    // the dialog forgot it, the two counts below would be 2.
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail"), 1);
    // The number is built from the stored document, so the title and the list can be compared with
    // it whatever day the test runs on.
    const QString number = TJxcQuotationDB::GetQuotationIDString(dlg.ModifyingID());
    EXPECT_TRUE(number.startsWith("BJ-")) << number.toStdString();
    EXPECT_EQ(dlg.windowTitle(), "修改报价单  " + number);
    EXPECT_EQ(Text("select RemarkForPrint from t_Jxc_Quotation"), "含税");
    TJxcDlgQuotation missing;
    // No quotation 99 exists, so opening it for modification reports failure through the return
    // value.
    EXPECT_FALSE(missing.Init_ForModify(99));

    TJxcFrameQuotationGrid list;
    ASSERT_TRUE(list.LoadRecords_ByFriendID(a));
    EXPECT_EQ(ColumnTexts(list.Grid1, "Calc_QuotationIDString"), QStringList({number}));
    EXPECT_EQ(ColumnTexts(list.Grid1, "GoodsMoney"), QStringList({"60.00"}));

    // "转为销售单", then Cancel: nothing stored, the quotation as it was.
    modaldriver::WhenShown<TJxcDlgSales>([](TJxcDlgSales* D) {
        // The handler is set up before the call that opens the sales dialog and has to close it
        // itself, because Sub_CopyToSales gets its result only once that dialog is gone.
        EXPECT_EQ(D->EditFriendName->text(), "华强五金");
        D->reject();
    });
    // The return value 0 stands for no order made. The two counts after it show that cancelling
    // left both tables as they were.
    EXPECT_EQ(list.Sub_CopyToSales(), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 1);

    // Answers are queued before the call that asks. The first delete takes No and must leave the
    // row, which the second delete, answered Yes, then removes.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(list.Sub_DeleteRecord());
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除报价单 " + number + " 吗？");
    EXPECT_EQ(ui.Messages.last().Caption, "删除确认");
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_TRUE(list.Sub_DeleteRecord());
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 0);
    // The lines have a table of their own, so their count is checked apart from the master's.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail"), 0);
    // The list is now empty. Modifying without a current row returns false and gives a passing
    // hint, not a message that has to be answered.
    EXPECT_FALSE(list.Sub_ModifyRecord());
    EXPECT_EQ(ui.Hints.last(), "一条记录也没有！");
}

// Covers two things that share one stored return: the date picked in the dialog ends up in the
// document number, and the return's module window, created through the registry, lists it.
TEST_F(ScreensDb, ReturnDialogKeepsThePickedDateAndTheTabListsReturns)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    TJxcDlgReturn dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(a));
    EXPECT_EQ(dlg.windowTitle(), "添加退货单");
    ASSERT_NE(dlg.cboBusinessEmpName, nullptr);
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(2), false, 0));
    dlg.frmDetail->UpdateSumValuesToMaster();
    dlg.DBDateTimePicker1->setDate(QDate(2026, 11, 3));
    dlg.cboBusinessEmpName->setEditText("小王");
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    // The number joins the picked date and the key padded to six digits: 2026-11-03 and key 1 give
    // TH-20261103-000001.
    EXPECT_EQ(dlg.EditIDString->text(), "TH-20261103-000001");
    EXPECT_EQ(Text("select BusinessEmpName from t_Jxc_Return"), "小王");
    // Goods 2 started with 10 in stock. Saving a return with a line of it leaves the figure
    // unchanged.
    EXPECT_EQ(Stock(2), 10);

    // The registrations have to come before the lookup below, which finds a window class by its
    // module.
    TJxcReturnMoneyScreensSetup::Register();
    TJxcFriendReturnIncomeSetup::Register();
    TTabModuleDefineList table;
    table.Init_Defines();
    const TFormClass form = TModuleFormRegistry::Find(*table.Find_ByModuleID(TTabModuleID::tmJxcReturn));
    ASSERT_TRUE(form.Create);
    // The window is created without a parent, so the unique_ptr is its owner and destroys it when
    // the test ends.
    std::unique_ptr<QWidget> w(form.Create(nullptr));
    auto* f = qobject_cast<TJxcFormReturn*>(w.get());
    ASSERT_NE(f, nullptr);
    f->show();
    // The tab opens on today's returns; the one dated earlier is under "全部".
    f->menuCreationDateTime_AllDays->trigger();
    // After the switch to all days the single return of this test must be in the list, under the
    // same number the dialog showed.
    EXPECT_EQ(ColumnTexts(f->frmMaster->Grid1, "Calc_ReturnIDString"), QStringList({"TH-20261103-000001"}));
    EXPECT_EQ(f->frmMaster->btnAdd->text(), "添加退货");
    // The registry and the openers are shared by the whole test program. They are emptied here so
    // that a later test does not find windows it did not register itself.
    for (TTabModuleID id : {TTabModuleID::tmJxcReturn, TTabModuleID::tmJxcAccountChange,
             TTabModuleID::tmJxcCustomer, TTabModuleID::tmJxcSupplier})
        TModuleFormRegistry::Unregister(id);
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"), {});
    // The setup also installed the related-records openers.
    TDmBaseDataGrid_RightMenu::SetOpener({});
    // These functions return references to shared hooks, so assigning an empty value takes the
    // installed function out.
    TJxcDlgGoods::BusinessRecordsOpener() = {};
    TFrameEditGrid_ForJxcGoods::BusinessRecordsHook() = {};
    TJxcFrameFriendTalkGrid::ShowAllTalksHook() = {};
}

// 保存 on a new quotation or return with neither a customer nor goods
// stores it as it is, as any document; the dialog stays open on it.
TEST_F(ScreensDb, ABlankQuotationAndReturnAreStoredBySave)
{
    TJxcDlgQuotation quotation;
    // Friend key 0 means no customer is chosen.
    ASSERT_TRUE(quotation.Init_ForAdd(0));
    TJxcDlgReturn goodsBack;
    ASSERT_TRUE(goodsBack.Init_ForAdd(0));
    // Both dialogs go through the same steps. The table name also serves to build the name of the
    // line table by adding "_Detail".
    const struct {
        QDialog* Dialog;
        QAbstractButton* Save;
        const char* Table;
        const char* Key;
    } cases[] = {
        {&quotation, quotation.btnSave, "t_Jxc_Quotation", "QuotationID"},
        {&goodsBack, goodsBack.btnSave, "t_Jxc_Return", "ReturnID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        // Messages and hints pile up in the shared ui object. Without clearing, the second round
        // would see the first one's hint and the exact comparison below would fail.
        ui.Messages.clear();
        ui.Hints.clear();
        c.Dialog->show();
        QTest::mouseClick(c.Save, Qt::LeftButton);
        EXPECT_TRUE(c.Dialog->isVisible());
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.Hints, QStringList {"保存成功！"});
        const QString table = QLatin1String(c.Table);
        // The text is put together inside the database, so the amount appears with the five
        // decimals of its column. The coalesce calls make a null friend key or name read like 0 or
        // empty; a plain null would turn the whole text into null.
        EXPECT_EQ(
            Text(QStringLiteral("select coalesce(FriendID, 0) || '|' || coalesce(FriendName, '') || '|' "
                                "|| GoodsMoney from %1")
                     .arg(table)),
            "0||0.00000");
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1_Detail").arg(table)), 0);
        c.Dialog->hide();
    }
}

// The first half enters an expense in the dialog, the second adds a customer's collection beside
// it to show that the expense list leaves the collection out while the general list has both.
TEST_F(ScreensDb, OtherExpenseIsEnteredAndListedUnderItsKind)
{
    TJxcDlgAccountChange dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(acOtherExpense, 0));
    EXPECT_EQ(dlg.windowTitle(), "增加其它支出");
    EXPECT_EQ(dlg.lblFriend->text(), "供应商名称");
    EXPECT_EQ(dlg.lblReason->text(), "支出事项");
    EXPECT_EQ(dlg.btnSelectFriend->text(), "选择供应商");
    EXPECT_EQ(dlg.cboFriend->currentText(), "无");
    dlg.cboReason->setEditText("房租");
    dlg.EditMoney->setText("35.5");
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.LastMessage().toStdString();
    // Kind 4 is other expense, and its amount belongs in OutMoney. The friend key is 0 because the
    // dialog was left at "无".
    EXPECT_EQ(Scalar("select AccountChangeAction from t_Jxc_Account_Change"), 4);
    EXPECT_EQ(Text("select OutMoney from t_Jxc_Account_Change"), "35.5");
    EXPECT_EQ(Scalar("select FriendID from t_Jxc_Account_Change"), 0);

    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(5, customer);
    AddCollection(5, customer, 100);
    TJxcFrameAccountChangeGrid4_OtherMoneyOut expense;
    ASSERT_TRUE(expense.LoadRecords_All());
    EXPECT_EQ(ColumnTexts(expense.Grid1, "Calc_AccountChangeAction"), QStringList({"其它支出"}));
    EXPECT_TRUE(ColumnTexts(expense.Grid1, "Calc_ChangeIDString").first().startsWith("SZ-"));
    EXPECT_EQ(ColumnTexts(expense.Grid1, "Calc_FriendNameAndReason"), QStringList({"房租"}));
    // The frame is not shown in this test, so isVisible() would be false for both buttons.
    // isVisibleTo() tells whether a button would appear once the frame does.
    EXPECT_TRUE(expense.btnAddOtherOut->isVisibleTo(&expense));
    EXPECT_FALSE(expense.btnAddOtherIn->isVisibleTo(&expense));
    EXPECT_FALSE(expense.Sub_DeleteRecord());
    TJxcFrameAccountChangeGrid0 all;
    ASSERT_TRUE(all.LoadRecords_All());
    EXPECT_EQ(ColumnTexts(all.Grid1, "Calc_AccountChangeAction"), QStringList({"其它支出", "销售收款"}));
    // The expense belongs to no order and has an empty cell. The collection shows the number of
    // order 5, built from the order's date and key.
    EXPECT_EQ(ColumnTexts(all.Grid1, "Calc_SalesIDString"), QStringList({"", "XS-20261201-000005"}));
    // A collection is not changed by the other-income dialog.
    EXPECT_FALSE(TJxcDlgAccountChange_UI::Show_Modify(nullptr, 2));
}

// 确定 on an income or expense with the amount left as it opens (0) asks
// first: 否 stores nothing and the dialog stays; 是 stores it as entered,
// with the reason typed.
TEST_F(ScreensDb, OtherIncomeOrExpenseLeftAt0IsAskedAboutThenStoredAsEntered)
{
    // Income and expense go through one loop, with a new dialog for each, because the question
    // about a zero amount has to behave the same for both.
    for (const int kind : {acOtherIncome, acOtherExpense}) {
        SCOPED_TRACE(kind);
        // Emptied per kind, since exactly two questions are counted further down.
        ui.Messages.clear();
        TJxcDlgAccountChange dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(kind, 0));
        dlg.show();
        EXPECT_EQ(dlg.EditMoney->text(), QStringLiteral("0"));
        typedkeys::Type(dlg.cboReason->lineEdit(), QStringLiteral("房租"));
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        dlg.btnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        // Counting by kind keeps the income stored in the first round out of the check made in the
        // second.
        EXPECT_EQ(
            Scalar(QStringLiteral("select count(*) from t_Jxc_Account_Change where AccountChangeAction=%1")
                       .arg(kind)),
            0);
        // The same dialog is confirmed again after the refusal, which also shows that the typed
        // reason survived the first attempt.
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        dlg.btnOK->click();
        EXPECT_FALSE(dlg.isVisible());
        // One question per click: the refused one and the accepted one. An assertion that stops
        // the test is used because the loop after it reads these messages.
        ASSERT_EQ(ui.Messages.size(), 2);
        for (const auto& m : std::as_const(ui.Messages))
            EXPECT_TRUE(m.Text.endsWith(QStringLiteral("金额为0，确定保存吗？"))) << m.Text.toStdString();
        // The row must carry the typed reason and 0 in both money columns, so the confirmed zero
        // is stored without being replaced.
        EXPECT_EQ(
            Scalar(QStringLiteral("select count(*) from t_Jxc_Account_Change where AccountChangeAction=%1 "
                                  "and Reason='房租' and InMoney=0 and OutMoney=0")
                       .arg(kind)),
            1);
    }
}

// Opens the window three times: for order 12, for order 13 and for the customer. The first two
// have the same set of pages, which is why the page left open on order 12 comes back on order 13.
TEST_F(ScreensDb, RelatedRecordsCaptionTheOrderAndComeBackOnTheLastPage)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddSales(12, a, "华强五金", 150);
    // Sets the quantity that the window's caption is expected to show as 5.
    ASSERT_TRUE(Exec("update t_Jxc_Sales set GoodsQty=5 where SalesID=12"));
    AddSales(13, a, "华强五金", 10);
    AddCollection(12, a, 100);
    TJxcBusinessRecordsPages::RegisterOwnLists();
    // The stock-out and invoice lists belong to other screens; stand-ins here.
    for (const char* name : {"TJxcFrameSalesStockOutGrid", "TJxcFrameSalesInvoiceGrid"})
        TJxcBusinessRecordsPages::Register(QString::fromLatin1(name),
            [](QWidget* AParent, TJxcRecordsLoad, const TJxcRecordsArgs&) { return new QWidget(AParent); });
    // The sales line list may have been registered by an earlier test's setup.
    TJxcBusinessRecordsPages::Register(QStringLiteral("TJxcFrameSalesDetailGrid"), {});

    // The handler runs while the window is open. Leaving it on page 2 before closing is what the
    // next opening is tested against.
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([](TJxcDlgBusinessRecords* D) {
        EXPECT_EQ(D->windowTitle(), "销售单：XS-20261201-000012，商品数量：5，销售金额：￥150.00");
        EXPECT_EQ(TabTexts(D->PageControlDetails), QStringList({"收款记录", "出库记录", "开票记录"}));
        EXPECT_EQ(D->PageControlDetails->currentIndex(), 0);
        auto* money = D->findChild<TJxcFrameAccountChangeGrid1_SalesCollection*>();
        // A missing page gives -1 here and fails the comparison, instead of reading through a null
        // pointer while the window is still open.
        EXPECT_EQ(money ? money->Grid1->model()->rowCount() : -1, 1);
        D->PageControlDetails->setCurrentIndex(2);
        D->reject();
    });
    EXPECT_TRUE(TJxcDlgBusinessRecords_UI::Show_SalesID_AllFrames(nullptr, 12));
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([](TJxcDlgBusinessRecords* D) {
        EXPECT_EQ(D->PageControlDetails->currentIndex(), 2);
        D->reject();
    });
    EXPECT_TRUE(TJxcDlgBusinessRecords_UI::Show_SalesID_AllFrames(nullptr, 13));
    // Order 99 does not exist, so the call returns false and no handler is prepared for a window.
    EXPECT_FALSE(TJxcDlgBusinessRecords_UI::Show_SalesID_AllFrames(nullptr, 99));

    // A customer's pages: the lists not registered are left out.
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([](TJxcDlgBusinessRecords* D) {
        EXPECT_EQ(D->windowTitle(), "客户：华强五金");
        // The window wears the customer's picture, not the supplier's.
        const auto icon = [](int AKind) {
            return QIcon(TJxcFriendImageUtils::FriendPicture(AKind)).pixmap(16).toImage();
        };
        // Icons have no comparison of their own, so both are drawn at 16 pixels and compared as
        // images. The second check makes sure the two pictures really differ.
        EXPECT_EQ(D->windowIcon().pixmap(16).toImage(), icon(fkJxcCustomer));
        EXPECT_NE(D->windowIcon().pixmap(16).toImage(), icon(fkJxcSupplier));
        EXPECT_EQ(TabTexts(D->PageControlDetails),
            QStringList({"客户资料", "交流记录", "报价单", "销售单", "/未收款", "/未出库", "收款记录",
                "出库记录", "开票记录"}));
        D->reject();
    });
    EXPECT_TRUE(TJxcDlgBusinessRecords_UI::Show_FriendID_AllFrames(nullptr, a));
    // Registering an empty function takes the two placeholder pages out of the shared list again.
    for (const char* name : {"TJxcFrameSalesStockOutGrid", "TJxcFrameSalesInvoiceGrid"})
        TJxcBusinessRecordsPages::Register(QString::fromLatin1(name), {});
}

// Follows the path a user takes: the right-click menu of the sales list, the item naming the
// customer of the current row, and the window that item opens.
TEST_F(ScreensDb, TheSalesListsRelatedRecordsMenuOpensTheCustomersRecords)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddSales(12, a, "华强五金", 150);
    // Connects the menu's opener to the related-records window. It has to be in place before the
    // menu item is triggered.
    TJxcDlgBusinessRecords_UI::Install();
    TJxcFrameSalesGrid list;
    ASSERT_TRUE(list.LoadRecords_All());
    auto* menu = list.findChild<QMenu*>(QStringLiteral("PopupMenuRight"));
    ASSERT_NE(menu, nullptr);
    // The menu fills in its items for the current row when it is about to show. Sending the signal
    // by hand gets them without a popup on the screen.
    emit menu->aboutToShow();
    QAction* friendItem = nullptr;
    for (QAction* item : menu->actions())
        if (item->text().contains(QStringLiteral("客户名称：华强五金")))
            friendItem = item;
    ASSERT_NE(friendItem, nullptr);
    // Filled by the handler while trigger() runs. If no window opened it would stay empty and the
    // comparison below would fail.
    QString title;
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&title](TJxcDlgBusinessRecords* D) {
        title = D->windowTitle();
        D->reject();
    });
    friendItem->trigger();
    EXPECT_EQ(title, "客户：华强五金");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    // Undoes what Install() put into the shared openers, so that later tests start without them.
    TDmBaseDataGrid_RightMenu::SetOpener({});
    TJxcDlgGoods::BusinessRecordsOpener() = {};
    TFrameEditGrid_ForJxcGoods::BusinessRecordsHook() = {};
    TJxcFrameFriendTalkGrid::ShowAllTalksHook() = {};
}
