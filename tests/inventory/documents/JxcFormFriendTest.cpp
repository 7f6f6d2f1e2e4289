// The "客户", "供应商" and "退货单" tabs as the user sees them: the pages of
// each window, the pages following the current customer (and emptying
// without one), the captions of the kind, and the return window's customer
// popup and period items.

#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/stock_reports/screens/JxcFormFriend.h"
#include "inventory/stock_reports/screens/JxcFormReturn.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace jxcformfriendtest_detail {

// Fixture that opens module windows through the form registry, by tab ID, so a test also covers
// the registration and the choice of window class. The registry and the openers are reached by
// static calls and outlive a test, so whatever SetUp registers has to be taken out again in
// TearDown.
class ModuleTabsDb : public SalesDb {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last; the registrations live inside its
        // lifetime. OpenTab finds no form for a module unless Register() has run.
        SalesDb::SetUp();
        TJxcFriendReturnIncomeSetup::Register();
    }
    void TearDown() override
    {
        for (TTabModuleID id : {TTabModuleID::tmJxcReturn, TTabModuleID::tmJxcAccountChange,
                 TTabModuleID::tmJxcCustomer, TTabModuleID::tmJxcSupplier})
            TModuleFormRegistry::Unregister(id);
        // An empty function takes the opener's place, so a later test cannot reach one left over
        // from this fixture.
        TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"), {});
        SalesDb::TearDown();
    }
    // The tab's window as the tab strip makes it, shown.
    template <class T> std::unique_ptr<T> OpenTab(TTabModuleID AModule)
    {
        // The lookup goes from module ID to table entry to registered form, and the entry is
        // dereferenced unchecked, so AModule must be in the table. The result is null when no
        // creator is registered or when the window is not a T; callers assert on it before use.
        TTabModuleDefineList table;
        table.Init_Defines();
        const TFormClass form = TModuleFormRegistry::Find(*table.Find_ByModuleID(AModule));
        EXPECT_TRUE(form.Create);
        std::unique_ptr<T> f(form.Create ? qobject_cast<T*>(form.Create(nullptr)) : nullptr);
        EXPECT_NE(f, nullptr);
        if (f) {
            // The window has no parent and the unique_ptr owns it. Deleting itself on close as
            // well would free it twice.
            f->setAttribute(Qt::WA_DeleteOnClose, false);
            f->show();
        }
        return f;
    }
    void AddReturn(int AID, int AFriendID, TDateTime ACreated)
    {
        // FriendName is the fixed text 'x' for each return, so a real customer name seen later
        // must come from the customer's own record. A failing ASSERT here leaves only this helper;
        // the calling test runs on.
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Return (ReturnID, FriendID, FriendName, "
                                        "CreationDateTime) values (%1, %2, 'x', '%3')")
                             .arg(AID)
                             .arg(AFriendID)
                             .arg(dtv::ToQDateTime(ACreated).toString("yyyy-MM-dd hh:mm:ss"))))
            << db.LastExceptionMessage.toStdString();
    }
    static QStringList TabTexts(QTabWidget* ATabs)
    {
        QStringList out;
        for (int i = 0; i < ATabs->count(); ++i)
            out << ATabs->tabText(i);
        return out;
    }
    static int Rows(const TBaseFrameDataGrid* AList)
    {
        // -1 stands for a list without an open data set, which keeps "not loaded" apart from
        // "loaded and empty": a check for 0 rows fails on a page that was never filled.
        return AList->FDataSet && AList->FDataSet->Active() ? AList->FDataSet->RecordCount() : -1;
    }
};

} // namespace jxcformfriendtest_detail

using namespace jxcformfriendtest_detail;

TEST_F(ModuleTabsDb, CustomerPagesFollowTheCurrentCustomerAndEmptyWithoutOne)
{
    // Customer a gets two orders and one collection, customer b one order and no collection, so
    // each page count tells which of the two it belongs to. The supplier is there to be left out
    // of the customer list.
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    const int b = AddFriend(fkJxcCustomer, "东门电器");
    AddFriend(fkJxcSupplier, "南山钢材");
    AddOrder(5, a);
    AddOrder(6, a);
    AddOrder(7, b);
    AddCollection(5, a, 100);
    // A money row of no customer must not show on an empty page.
    ASSERT_TRUE(Exec("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, FriendID, InMoney, "
                     "CreationDateTime) values (9, 1, 0, 3, '2026-12-01 10:00:00')"));

    auto f = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcCustomer);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(qobject_cast<TJxcFormFriendForCustomer*>(f.get()), nullptr);
    EXPECT_EQ(TabTexts(f->PageControlDetails),
        QStringList({"客户资料", "交流记录", "报价记录", "销售单", "/未收款", "/未出库", "销售商品明细",
            "收款记录", "出库记录", "开票记录"}));
    // The return page is made only when returns exist at the time the window is built; none has
    // been added yet.
    EXPECT_EQ(f->frmReturn, nullptr);
    EXPECT_EQ(f->menuGroupAll->text(), "全部客户");
    EXPECT_EQ(f->menuRecent->text(), "全部客户");
    EXPECT_EQ(Rows(f->frmMaster), 2); // customers only

    // Locate moves the list to the customer, then the after-scroll step is called directly, so the
    // pages are filled before the checks without waiting for the window to run it.
    ASSERT_TRUE(f->frmMaster->QueryFriend()->Locate(QStringLiteral("FriendID"), a));
    f->ActionEvent_AfterMainScrollExecute();
    EXPECT_TRUE(f->frmMemo->Memo1->toPlainText().contains("华强五金"));
    EXPECT_EQ(Rows(f->frmSales), 2);
    EXPECT_EQ(Rows(f->frmSalesCollection), 1);
    ASSERT_TRUE(f->frmMaster->QueryFriend()->Locate(QStringLiteral("FriendID"), b));
    f->ActionEvent_AfterMainScrollExecute();
    EXPECT_EQ(Rows(f->frmSales), 1);
    // Zero rows and not 1: the page was read again for b and did not keep the collection of a.
    EXPECT_EQ(Rows(f->frmSalesCollection), 0);

    // An order added from the list's "销售单" button shows on the pages at once.
    auto savedAdd = JxcSalesGridHooks().ShowForAdd;
    // The hook stands in for the order dialog: it stores order 8 for the customer it is given and
    // returns that ID as the added order. It is shared by all sales lists, so the old one is put
    // back right after the click.
    JxcSalesGridHooks().ShowForAdd = [this](QWidget*, int AFriendID) {
        AddOrder(8, AFriendID);
        return 8;
    };
    f->frmMaster->btnAddOrder->click();
    JxcSalesGridHooks().ShowForAdd = savedAdd;
    // Customer b is still current, so order 8 joins order 7, giving 2. Neither has been stocked
    // out, hence the same count on that page.
    EXPECT_EQ(Rows(f->frmSales), 2);
    EXPECT_EQ(Rows(f->frmSales_UnStockOut), 2);

    // A group without members: no current customer, every page empty.
    f->frmMaster->LoadRecords_ByGroupID(999);
    // No friend belongs to group 999, so the list has no current row. Filtering the pages by
    // friend 0 instead would bring up money row 9, which carries FriendID 0.
    f->ActionEvent_AfterMainScrollExecute();
    EXPECT_TRUE(f->frmMemo->Memo1->toPlainText().isEmpty());
    for (const TBaseFrameDataGrid* list : std::initializer_list<const TBaseFrameDataGrid*> {f->frmTalk,
             f->frmQuotation, f->frmSales, f->frmSales_UnCollect, f->frmSales_UnStockOut, f->frmSalesDetail,
             f->frmSalesCollection, f->frmSalesStockOut, f->frmSalesInvoice})
        EXPECT_EQ(Rows(list), 0) << list->metaObject()->className();
    // Leaving the empty group through the menu item loads both customers again.
    f->menuGroupAll->trigger();
    EXPECT_EQ(Rows(f->frmMaster), 2);

    // Once a return exists, a new customer window has the return page.
    AddReturn(1, a, dtv::Now());
    // A second window is needed because the set of pages is fixed at construction here: the ten
    // from before keep their places and the return page is added at index 10.
    auto g = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcCustomer);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->PageControlDetails->count(), 11);
    EXPECT_EQ(g->PageControlDetails->tabText(10), "退货单");
    ASSERT_TRUE(g->frmMaster->QueryFriend()->Locate(QStringLiteral("FriendID"), a));
    g->ActionEvent_AfterMainScrollExecute();
    EXPECT_EQ(Rows(g->frmReturn), 1);
}

// A customer row dropped onto a group node of the tree moves into that group:
// the tree's drop reaches the customer list's own move, not the base one.
TEST_F(ModuleTabsDb, ACustomerDroppedOnAGroupNodeMovesIntoThatGroup)
{
    AddGroup(3, QStringLiteral("批发客户"), gkJxcCustomer);
    // The groups are loaded after the new one is added and before the window opens, since the test
    // needs its node in the tree.
    ASSERT_TRUE(groups.LoadRecords_All());
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    auto f = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcCustomer);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->frmMaster->QueryFriend()->Locate(QStringLiteral("FriendID"), a));
    QTreeWidget* tree = f->frmLeftGroup->tvMenu;
    const QList<QTreeWidgetItem*> nodes = tree->findItems(QStringLiteral("批发客户"), Qt::MatchRecursive);
    // Exactly one match is required, as the drop position is taken from nodes[0].
    ASSERT_EQ(nodes.size(), 1);
    // The node has to be scrolled into view before its rectangle is read. visualItemRect gives
    // viewport coordinates, which is why both events below go to the viewport and not to the tree
    // itself.
    tree->scrollToItem(nodes[0]);
    const QPoint at = tree->visualItemRect(nodes[0]).center();

    QMimeData rows;
    // The dragged row travels as its FriendID in decimal text under the list's own MIME type. The
    // events keep only a pointer to this object, so it must outlive both.
    rows.setData(QStringLiteral("application/x-pp-list-frame"), QByteArray::number(a));
    // Sending the events directly avoids a real drag, which would run its own loop and need a
    // mouse. The order is that of a real one: enter is accepted first, then the drop.
    QDragEnterEvent enter(at, Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Read from the table, so the move is known to be stored and not merely shown.
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Friend where FriendID=%1").arg(a)), 3);
}

// A search that finds nobody empties the list; the search panel's 取消 and
// the toolbar's 刷新 each bring the list back, without a click on the tree.
TEST_F(ModuleTabsDb, CancelAndRefreshShowTheListAgainAfterASearchWithoutHits)
{
    AddFriend(fkJxcCustomer, "华强五金");
    AddFriend(fkJxcCustomer, "东门电器");
    auto f = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcCustomer);
    ASSERT_NE(f, nullptr);
    TJxcFrameFriendGrid* list = f->frmMaster;
    ASSERT_EQ(Rows(list), 2);
    // The search button is clicked only while the panel is hidden, because the lambda runs twice
    // and the panel may still be open the second time. Its check of 0 rows makes sure each way
    // back starts from an emptied list.
    const auto searchNobody = [list] {
        if (list->pnlSearch->isHidden())
            list->btnBaseSearch->click();
        list->cboKey->setEditText(QStringLiteral("查无此人"));
        list->btnSearchOK->click();
        EXPECT_EQ(Rows(list), 0);
    };
    searchNobody();
    list->btnSearchCancel->click();
    EXPECT_EQ(Rows(list), 2);
    searchNobody();
    list->btnBaseRefresh->click();
    EXPECT_EQ(Rows(list), 2);
    // A refresh without a search before it re-reads the same list.
    list->btnBaseRefresh->click();
    EXPECT_EQ(Rows(list), 2);
}

// One friend of each kind is stored, so a master list of one row shows that the supplier window
// leaves customers out.
TEST_F(ModuleTabsDb, SupplierWindowShowsThePurchaseSidePages)
{
    AddFriend(fkJxcCustomer, "华强五金");
    AddFriend(fkJxcSupplier, "南山钢材");
    auto f = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcSupplier);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(TabTexts(f->PageControlDetails),
        QStringList({"供应商资料", "采购单", "商品明细", "付款记录", "入库记录", "采购发票"}));
    EXPECT_EQ(f->menuGroupAll->text(), "全部供应商");
    EXPECT_EQ(f->menuRecent->text(), "全部供应商");
    EXPECT_EQ(f->menuSortByCreationDateTime->text(), "最近加入");
    EXPECT_EQ(Rows(f->frmMaster), 1);
    // No Locate is needed: the only supplier is the current row once the list is loaded.
    f->ActionEvent_AfterMainScrollExecute();
    EXPECT_TRUE(f->frmMemo->Memo1->toPlainText().contains("南山钢材"));
    EXPECT_EQ(Rows(f->frmPurchase), 0);
    f->frmMaster->LoadRecords_ByGroupID(999);
    f->ActionEvent_AfterMainScrollExecute();
    EXPECT_TRUE(f->frmMemo->Memo1->toPlainText().isEmpty());
    // As in the customer window, each page must be open with 0 rows; Rows would give -1 for one
    // that was not loaded.
    for (const TBaseFrameDataGrid* list : std::initializer_list<const TBaseFrameDataGrid*> {f->frmPurchase,
             f->frmPurchaseDetail, f->frmPurchasePayment, f->frmPurchaseStockIn, f->frmPurchaseInvoice})
        EXPECT_EQ(Rows(list), 0) << list->metaObject()->className();
}

TEST_F(ModuleTabsDb, ReturnWindowOffersRecentCustomersAndKeepsItsListOnCancel)
{
    const TDateTime now = dtv::Now();
    QList<int> customers;
    for (int i = 1; i <= 11; ++i)
        customers << AddFriend(fkJxcCustomer, QStringLiteral("客户%1").arg(i));
    // One unit of TDateTime is a day, so return i is dated 11 - i days back: return 1 ten days
    // ago, return 11 now.
    for (int i = 1; i <= 11; ++i)
        AddReturn(i, customers[i - 1], now - 11 + i); // the last one today
    AddReturn(12, 999, now - 1); // a customer no longer kept
    AddReturn(13, customers[0], now - 60); // too old to count as recent

    auto f = OpenTab<TJxcFormReturn>(TTabModuleID::tmJxcReturn);
    ASSERT_NE(f, nullptr);
    // The window opens on today's returns, and of the thirteen rows only return 11 is dated today.
    EXPECT_EQ(f->frmTree->SelectedMenuItem(), f->menuCreationDateTime_Today);
    EXPECT_EQ(Rows(f->frmMaster), 1);

    // The ten newest return customers, the unknown one skipped, then the
    // current row's customer once.
    f->menuAllDays->trigger();
    // Return 1 is reachable only after the switch to all days. It makes customers[0] the current
    // row's customer, whom the popup must add although he is not among the recent ones.
    ASSERT_TRUE(f->frmMaster->Query()->Locate(QStringLiteral("ReturnID"), 1));
    f->BuildFriendPopup();
    // The unknown customer 999 uses up one of the ten places: returns 11 down to 3 give nine known
    // customers, he is the tenth and is dropped, and customers[1] no longer fits. customers[0] is
    // then appended for the current row.
    const QList<int> expected = {customers[10], customers[9], customers[8], customers[7], customers[6],
        customers[5], customers[4], customers[3], customers[2], customers[0]};
    EXPECT_EQ(f->PopupFriendIDs(), expected);
    // Building again must replace the entries; appending would double them.
    f->BuildFriendPopup();
    EXPECT_EQ(f->PopupFriendIDs(), expected);

    f->frmTree->SetSelectedMenuItem(f->menuSelectFriend);
    // The first entry is the newest customer, customers[10], who has the single return 11. The
    // node shows his name from the customer record, since the return itself holds 'x'.
    f->popFriendClick(f->PopupMenuFriend->actions().first());
    EXPECT_EQ(f->LastFriendID(), customers[10]);
    EXPECT_EQ(Rows(f->frmMaster), 1);
    EXPECT_EQ(f->frmTree->tvMenu->currentItem()->text(0), "(客户11)");
    // The check mark is worked out when the popup is built, so it appears only after building
    // again.
    f->BuildFriendPopup();
    EXPECT_TRUE(f->PopupMenuFriend->actions().first()->isChecked());
    EXPECT_FALSE(f->PopupMenuFriend->actions().at(1)->isChecked());

    // "其它时段" cancelled: the list stays as it was.
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([](TKestDlgSelectDateTimeRange* d) { d->reject(); });
    // The handler that rejects the dialog has to be set before this call, because the modal dialog
    // holds up trigger() until it is closed.
    f->menuCreationDateTime_OtherDays->trigger();
    EXPECT_EQ(Rows(f->frmMaster), 1);
    // The customer filter is still in force: falling back to another period could leave one row
    // too, but this also pins down whose it is.
    EXPECT_EQ(f->frmMaster->CurrentFriendID(), customers[10]);
}

// 查找 on the tool bar of every list whose window searches, the return list
// included (its search is connected after the list base is built): clicked,
// the key typed into the search box, Enter finds the rows it names.
TEST_F(ModuleTabsDb, EachListThatSearchesShowsItsSearchButtonAndFinds)
{
    // Both returns are dated now because the return window opens on today's list; only return 2
    // gets the remark that is searched for.
    const TDateTime now = dtv::Now();
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    const int supplier = AddFriend(fkJxcSupplier, "南山钢材");
    AddReturn(1, customer, now);
    AddReturn(2, customer, now);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Return set RemarkForSelf='外箱破损' where ReturnID=2")));
    AddSales(1, customer, QStringLiteral("华强五金"));
    AddSalesLine(11, 1, 1, 1, QStringLiteral("螺丝"), 2);
    AddSalesLine(12, 1, 2, 2, QStringLiteral("螺母"), 3);
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, GoodsMoney, "
                            "CreationDateTime) values (1, %1, '南山钢材', 0, current_timestamp)")
                 .arg(supplier)));
    for (const char* line : {"(21, 1, 1, 1, '钢板')", "(22, 1, 2, 2, '钢管')"})
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, "
                                        "GoodsID, GoodsName) values %1")
                             .arg(QString::fromUtf8(line))));
    db.CommitTrans();

    auto returns = OpenTab<TJxcFormReturn>(TTabModuleID::tmJxcReturn);
    auto customers = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcCustomer);
    auto suppliers = OpenTab<TJxcFormFriend>(TTabModuleID::tmJxcSupplier);
    ASSERT_TRUE(returns && customers && suppliers);
    // The detail pages list the lines of the current customer or supplier, so each window needs
    // its row located and its pages filled before a search on them can find anything.
    for (TJxcFormFriend* f : {customers.get(), suppliers.get()}) {
        ASSERT_TRUE(f->frmMaster->QueryFriend()->Locate(
            QStringLiteral("FriendID"), f == customers.get() ? customer : supplier));
        f->ActionEvent_AfterMainScrollExecute();
    }
    // The return list and the two detail lists hold two rows each, of which the key matches one,
    // such as 螺母 but not 螺丝. The count of 1 therefore shows that the search narrowed the list.
    const struct {
        const char* Window;
        TBaseFrameDataGrid* List;
        const char* Key;
        int Found;
    } lists[] = {
        {"退货单", returns->frmMaster, "破损", 1},
        {"客户 › 销售商品明细", customers->frmSalesDetail, "螺母", 1},
        {"供应商 › 商品明细", suppliers->frmPurchaseDetail, "钢管", 1},
        {"客户", customers->frmMaster, "华强", 1},
    };
    for (const auto& l : lists) {
        // QTabWidget keeps its pages in an inner stack, so the tab widget is the grandparent of a
        // page, not its parent. The walk goes on up to the window, which also opens outer tabs; a
        // list that is on no page passes through unchanged.
        TBaseFrameDataGrid* list = l.List;
        // A list on a page: its tab clicked first.
        for (QWidget* w = list; w->parentWidget() && w->parentWidget()->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(w);
        // Three windows are open at once, and the typed keys need the one under test to be active.
        list->window()->activateWindow();
        ASSERT_TRUE(list->btnBaseSearch->isVisibleTo(list->window())) << l.Window;
        QTest::mouseClick(list->btnBaseSearch, Qt::LeftButton);
        ASSERT_TRUE(list->pnlSearch->isVisibleTo(list->window())) << l.Window;
        typedkeys::Type(list->cboKey, QString::fromUtf8(l.Key));
        typedkeys::Enter(list->cboKey);
        // Lets events queued by Enter run before the rows are counted.
        QApplication::processEvents();
        EXPECT_EQ(Rows(list), l.Found) << l.Window;
    }
}
