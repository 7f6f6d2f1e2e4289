// The sales and purchase module windows as the user sees them: the left
// tree's filters, the choice popups with their marks, and the labels of
// the tree following the one filter the list shows.

#include "PurchaseFixture.h"

#include "app/Employee.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcFormSalesChoices.h"
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFormSalesParts.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/model/JxcIndustry.h"
#include "ui/DmBusinessModules.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace jxcformsalestest_detail {

// Keeps the popup's own order, so comparing the result checks the sorting as well as the content.
QStringList Captions(const TJxcChoicePopup& APopup)
{
    QStringList out;
    for (const TJxcChoiceEntry& e : APopup.Entries)
        out << e.Caption;
    return out;
}

// Covers the value entries only. The mark on "全部" is a separate flag, AllChecked, and is not seen
// here.
QStringList Checked(const TJxcChoicePopup& APopup)
{
    QStringList out;
    for (const TJxcChoiceEntry& e : APopup.Entries)
        if (e.Checked)
            out << e.Caption;
    return out;
}

// The popup as shown: entry captions, "*" before a checked one.
QStringList Shown(const TJxcChoiceMenu* AMenu)
{
    QStringList out;
    for (const QAction* a : AMenu->EntryItems())
        out << (a->isChecked() ? QStringLiteral("*") : QString()) + a->text();
    return out;
}

// Gives the first entry with that caption, or null when there is none. The tests trigger the
// result at once, so the caption must be one the popup shows.
QAction* Entry(const TJxcChoiceMenu* AMenu, const QString& ACaption)
{
    for (QAction* a : AMenu->EntryItems())
        if (a->text() == ACaption)
            return a;
    return nullptr;
}

// A missing node gives a visible marker text, so a failed comparison tells it apart from a node
// with an empty caption.
QString NodeText(const TFrameGeneralMenuTree* ATree, const QAction* AItem)
{
    const QTreeWidgetItem* node = TTreeViewHelper::FindNodeByMenuItem(ATree->tvMenu, AItem);
    return node ? node->text(0) : QStringLiteral("<no node>");
}

// A click on the item's node in the left tree.
void Click(TFrameGeneralMenuTree* ATree, QAction* AItem)
{
    // The action is run for whichever node is selected, so the selection has to be set first.
    ATree->SetSelectedMenuItem(AItem);
    ATree->DoAction_BySelecedNode();
}

} // namespace jxcformsalestest_detail

using namespace jxcformsalestest_detail;

// Builds on the purchase fixture because the tests here open both the sales and the purchase
// window.
class FormSalesDb : public PurchaseDb {
protected:
    void TearDown() override
    {
        // The hooks are shared by all lists in the process; fresh default objects keep those set
        // during one test out of the next.
        JxcSalesGridHooks() = TJxcSalesGridHooks();
        JxcPurchaseGridHooks() = TJxcPurchaseGridHooks();
        PurchaseDb::TearDown();
    }
    // An order of today (ACreated "NOW") or of another day.
    void AddSale(int AID, int AFriendID, const QString& AMode, const QString& ALogistics = QString(),
        const QString& ASalesMan = QString(), const QString& ACreated = QStringLiteral("NOW"))
    {
        // "NOW" is sent as quoted text, which the database turns into the current time on storing.
        // Omitted texts are stored as empty strings. The four texts go into one arg() call, so a
        // percent sign followed by a digit in one of them is not taken for a placeholder.
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, TransactionMode, "
                                        "LogisticsName, SalesMan, CreationDateTime) values "
                                        "(%1, %2, '%3', '%4', '%5', '%6')")
                             .arg(AID)
                             .arg(AFriendID)
                             .arg(AMode, ALogistics, ASalesMan, ACreated)))
            << db.LastExceptionMessage.toStdString();
    }
};

TEST_F(FormSalesDb, PopupsListTheShopsOwnLinesElseTheOrdersValuesAndMarkTheChoice)
{
    // Order 2 has a logistics name of blanks only, which must give no entry. 中通 is entered after
    // 顺丰 but expected before it, so the values do not simply follow the order of entry.
    AddSale(1, 0, "现金", "顺丰");
    AddSale(2, 0, "现金", "  ");
    AddSale(3, 0, "转账", "中通");
    const TLastSelect none;
    TJxcChoicePopup p = TJxcFormSalesChoices::TextPopup(
        TJxcFormSalesChoices::SalesValues(ckLogisticsName), none, ckLogisticsName);
    EXPECT_EQ(Captions(p), QStringList({"中通", "顺丰"}));
    EXPECT_FALSE(p.AllChecked);
    EXPECT_FALSE(p.CancelVisible);

    // The shop's own list wins, in its order, blank lines left out.
    ASSERT_TRUE(TLargeTextDB::SaveToDB(TLargeTextDB::Name_LogisticsName, "韵达\r\n\r\n   \r\n申通\r\n"));
    // The saved text has two usable lines, 韵达 and 申通. The names from the orders, 顺丰 and 中通,
    // disappear: the shop's list replaces them and is not merged with them.
    const QStringList own = TJxcFormSalesChoices::SalesValues(ckLogisticsName);
    EXPECT_EQ(
        Captions(TJxcFormSalesChoices::TextPopup(own, none, ckLogisticsName)), QStringList({"韵达", "申通"}));

    // The three states of a choice: nothing chosen marks nothing, "全部" sets only its own flag, and
    // a value marks its entry. Cancel is offered in the last two, where there is a choice to take
    // back.
    struct Case {
        QString Choice;
        QStringList Checked;
        bool All;
        bool Cancel;
    };
    for (const Case& c : {Case {TLastSelect::SELECT_NONE, {}, false, false},
             Case {TLastSelect::SELECT_ALL, {}, true, true}, Case {"申通", {"申通"}, false, true}}) {
        // A new object for each case, so that no earlier choice is carried over.
        TLastSelect last;
        last.LogisticsName = c.Choice;
        p = TJxcFormSalesChoices::TextPopup(own, last, ckLogisticsName);
        EXPECT_EQ(Checked(p), c.Checked) << c.Choice.toStdString();
        EXPECT_EQ(p.AllChecked, c.All) << c.Choice.toStdString();
        EXPECT_EQ(p.CancelVisible, c.Cancel) << c.Choice.toStdString();
    }
}

TEST_F(FormSalesDb, CustomerPopupListsTenRecentCustomersAndTheCurrentOneOnce)
{
    // Order i belongs to customer i, and order 13 to the unknown customer 99. He takes one of the
    // ten recent places and is then dropped, leaving customers 12 to 4; 客户3 no longer fits, and
    // 客户1 is added as the current one.
    for (int i = 1; i <= 12; ++i)
        AddSale(i, AddFriend(fkJxcCustomer, QStringLiteral("客户%1").arg(i)), "现金");
    AddSale(13, 99, "现金"); // a customer no longer kept
    const TLastSelect none;
    TJxcChoicePopup p = TJxcFormSalesChoices::SalesFriendPopup(1, none);
    EXPECT_EQ(Captions(p),
        QStringList(
            {"客户12", "客户11", "客户10", "客户9", "客户8", "客户7", "客户6", "客户5", "客户4", "客户1"}));
    // Customer 5 is already among the nine recent ones, so nothing is added. Being current does
    // not mark an entry either; only the FriendID of the last choice does.
    p = TJxcFormSalesChoices::SalesFriendPopup(5, none);
    EXPECT_EQ(p.Entries.size(), 9);
    EXPECT_EQ(Checked(p), QStringList());
    TLastSelect chosen;
    chosen.FriendID = 7;
    EXPECT_EQ(Checked(TJxcFormSalesChoices::SalesFriendPopup(0, chosen)), QStringList({"客户7"}));
}

TEST_F(FormSalesDb, SalesWindowOpensOnTodayAndEachChoiceReplacesTheLast)
{
    // Order 1 is the only one of another day, so the window opens with three of the four orders.
    AddSale(1, 0, "现金", QString(), "张三", "2026-01-05 10:00:00");
    AddSale(2, 0, "现金", QString(), "张三");
    AddSale(3, 0, "转账", QString(), "李四");
    AddSale(4, 0, "现金", QString(), "李四");
    TJxcFormSales form;
    form.show();
    TFrameGeneralMenuTree* tree = form.frmTree;
    EXPECT_EQ(tree->SelectedMenuItem(), form.menuSalesDateTime_Today);
    EXPECT_EQ(NodeText(tree, form.menuSalesDateTime_Today), "今天销售");
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 3);
    // Hidden items get no node.
    EXPECT_EQ(TTreeViewHelper::FindNodeByMenuItem(tree->tvMenu, form.menuSalesDateTime_ThisMonth), nullptr);

    Click(tree, form.menuSelectTransactionMode);
    EXPECT_EQ(Shown(form.PopupMenuTransaction), QStringList({"现金", "转账"}));
    EXPECT_FALSE(form.PopupMenuTransaction->All->isChecked());
    EXPECT_FALSE(form.PopupMenuTransaction->Cancel->isVisible());
    Entry(form.PopupMenuTransaction, "现金")->trigger();
    // Triggering an entry from code does not close the menu as a mouse click would, so it is
    // hidden by hand before the next node is clicked.
    form.PopupMenuTransaction->Menu->hide();
    EXPECT_EQ(NodeText(tree, form.menuSelectTransactionMode), "(现金)");
    // Again three rows, but other ones: orders 1, 2 and 4 are paid by 现金. Order 1 is from January,
    // so the choice has replaced the filter on today.
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 3);

    Click(tree, form.mniSelectBySalesMan);
    EXPECT_EQ(Shown(form.PopupMenuSalesman), QStringList({"张三", "李四"}));
    Entry(form.PopupMenuSalesman, "张三")->trigger();
    form.PopupMenuSalesman->Menu->hide();
    // The list has one filter at a time, so choosing a salesman gives the mode node its plain
    // caption back. The two rows are orders 1 and 2.
    EXPECT_EQ(NodeText(tree, form.menuSelectTransactionMode), "交易方式");
    EXPECT_EQ(NodeText(tree, form.mniSelectBySalesMan), "(张三)");
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 2);

    // "取消" only gives the node its caption back; the list stays.
    Click(tree, form.mniSelectBySalesMan);
    // The popup is filled on each click, and the star shows that the choice made before is
    // remembered.
    EXPECT_EQ(Shown(form.PopupMenuSalesman), QStringList({"*张三", "李四"}));
    EXPECT_TRUE(form.PopupMenuSalesman->Cancel->isVisible());
    form.PopupMenuSalesman->Cancel->trigger();
    form.PopupMenuSalesman->Menu->hide();
    EXPECT_EQ(NodeText(tree, form.mniSelectBySalesMan), "业务员");
    // Still the two orders of 张三: cancelling does not load the list again.
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 2);

    Click(tree, form.menuSelectTransactionMode);
    form.PopupMenuTransaction->All->trigger();
    form.PopupMenuTransaction->Menu->hide();
    EXPECT_EQ(NodeText(tree, form.menuSelectTransactionMode), "(全部)");
    // "全部" counts as a choice of its own: the node shows it in brackets, all four orders are
    // loaded whatever their day, and the next popup marks it and offers Cancel.
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 4);
    Click(tree, form.menuSelectTransactionMode);
    EXPECT_TRUE(form.PopupMenuTransaction->All->isChecked());
    EXPECT_TRUE(form.PopupMenuTransaction->Cancel->isVisible());
    form.PopupMenuTransaction->Menu->hide();

    // A state filter forgets the choice; the group node loads every order.
    Click(tree, form.menuAllDays);
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 4);
    Click(tree, form.menuStockOutState0);
    EXPECT_EQ(NodeText(tree, form.menuSelectTransactionMode), "交易方式");
    // The remembered choice itself must be cleared along with the caption, as the popup takes its
    // marks from it.
    EXPECT_EQ(form.LastSelect().TranscationMode, TLastSelect::SELECT_NONE);

    // "刷新分组" builds the tree again on the same place.
    form.btnRefreshGroup->click();
    // The selection is compared by menu item, which belongs to the form and stays the same while
    // the tree nodes are built anew.
    EXPECT_EQ(tree->SelectedMenuItem(), form.menuStockOutState0);
}

TEST_F(FormSalesDb, StatisticsAskForTheRightFirst)
{
    TEmployeeList employees;
    // The slot is shared by the whole process and now points to a local list, so the previous
    // pointer is kept and put back at the end.
    TEmployeeList* previousEmployees = std::exchange(EmployeeListSlot(), &employees);
    auto clerk = std::make_unique<TEmployee>();
    // The record must carry the current employee's ID for its rights to be the ones looked up.
    clerk->EmployeeID = app.CurrentEmployeeID;
    clerk->FPermisson.AllowShowStat = false;
    // The list takes over ownership in the next step and leaves clerk empty; this plain pointer
    // stays usable for granting the right later.
    TEmployee* employee = clerk.get();
    employees.Add(std::move(clerk));
    app.FAppDeployment = TAppDeployment::adLanClient;
    int opened = 0;
    // This opener only counts calls, so no statistics window is needed to see whether the right
    // was checked before opening.
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_Stat_PurchaseSummaryByFriend"), [&opened] { ++opened; });

    TJxcFormPurchase form;
    form.show();
    form.menuStat_PurchaseSummaryByFriend->trigger();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, "您没有操作本功能的权限！");
    // The same window is used again without being reopened, which shows that the right is read at
    // each click and not once at construction.
    employee->FPermisson.AllowShowStat = true;
    form.menuStat_PurchaseSummaryByFriend->trigger();
    EXPECT_EQ(opened, 1);
    // Still the one message from the refused attempt; the permitted one adds none.
    EXPECT_EQ(ui.Messages.size(), 1);

    // The opener refers to the local counter, so it must be gone before this function returns.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Stat_PurchaseSummaryByFriend"), nullptr);
    EmployeeListSlot() = previousEmployees;
}

// The purchase window's mode and logistics popups mark "全部" until a value
// is chosen, and again after "全部".
TEST_F(FormSalesDb, PurchasePopupsMarkAllWhileNoValueIsChosen)
{
    AddPurchase(1, AddFriend(fkJxcSupplier, QStringLiteral("钢材厂")), 10);
    // One order carries both values, so each of the two popups has exactly one entry.
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set CreationDateTime='NOW', TransactionMode='现金', "
                     "LogisticsName='顺丰' where PurchaseID = 1"));
    TJxcFormPurchase form;
    form.show();
    TFrameGeneralMenuTree* tree = form.frmTree;
    // The same steps run for both popups; the value in the trace names the one that failed.
    for (auto [item, menu, value] :
        {std::tuple {form.menuSelectTransactionMode, form.PopupMenuTransactionMode, "现金"},
            std::tuple {form.menuSelectLogisticsName, form.PopupMenuLogisticsName, "顺丰"}}) {
        SCOPED_TRACE(value);
        Click(tree, item);
        EXPECT_EQ(Shown(menu), QStringList({QString::fromUtf8(value)}));
        // Differs from the sales window, where "全部" stays unmarked until it is chosen.
        EXPECT_TRUE(menu->All->isChecked());
        Entry(menu, QString::fromUtf8(value))->trigger();
        menu->Menu->hide();
        // The popup has to be opened again to see the new mark. The value and "全部" exclude each
        // other: a star on one means no check on the other.
        Click(tree, item);
        EXPECT_EQ(Shown(menu), QStringList({QStringLiteral("*") + QString::fromUtf8(value)}));
        EXPECT_FALSE(menu->All->isChecked());
        menu->All->trigger();
        menu->Menu->hide();
        Click(tree, item);
        EXPECT_TRUE(menu->All->isChecked());
        menu->Menu->hide();
    }
}

TEST_F(FormSalesDb, PurchaseWindowFiltersBySupplierOrModeOneAtATime)
{
    const int a = AddFriend(fkJxcSupplier, QStringLiteral("钢材厂"));
    const int b = AddFriend(fkJxcSupplier, QStringLiteral("五金厂"));
    AddPurchase(1, a, 10);
    AddPurchase(2, a, 20);
    AddPurchase(3, b, 30);
    // Purchase 1 is left out of the update, so it is not among today's orders: the window opens
    // with purchases 2 and 3. Purchase 3 then gets a mode of its own.
    ASSERT_TRUE(
        Exec("update t_Jxc_Purchase set CreationDateTime='NOW', TransactionMode='现金' where PurchaseID>1"));
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set TransactionMode='转账' where PurchaseID=3"));
    TJxcFormPurchase form;
    form.show();
    TFrameGeneralMenuTree* tree = form.frmTree;
    EXPECT_EQ(tree->SelectedMenuItem(), form.menuCreationDateTime_Today);
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 2);

    Click(tree, form.menuSelectFriend);
    EXPECT_EQ(Shown(form.PopupMenuFriend).size(), 2);
    EXPECT_EQ(form.PopupMenuFriend->Other->text(), "其它供应商...");
    Entry(form.PopupMenuFriend, "钢材厂")->trigger();
    form.PopupMenuFriend->Menu->hide();
    EXPECT_EQ(NodeText(tree, form.menuSelectFriend), "(钢材厂)");
    // These are purchases 1 and 2 of 钢材厂. Purchase 1 was missing from today's list, so the
    // supplier filter stands alone and is not added to the day.
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 2);

    Click(tree, form.menuSelectTransactionMode);
    EXPECT_EQ(Shown(form.PopupMenuTransactionMode), QStringList({"现金", "转账"}));
    Entry(form.PopupMenuTransactionMode, "转账")->trigger();
    form.PopupMenuTransactionMode->Menu->hide();
    EXPECT_EQ(NodeText(tree, form.menuSelectTransactionMode), "(转账)");
    EXPECT_EQ(NodeText(tree, form.menuSelectFriend), "供应商");
    // Only purchase 3 is paid by 转账, and it belongs to 五金厂. Had the supplier filter stayed in
    // force beside the mode, the list would be empty.
    EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), 1);
    Click(tree, form.menuSelectFriend);
    // No star before 钢材厂: the earlier supplier choice is forgotten, not just hidden from the
    // node's caption.
    EXPECT_EQ(Shown(form.PopupMenuFriend), QStringList({"五金厂", "钢材厂"}));
    form.PopupMenuFriend->Menu->hide();
}
