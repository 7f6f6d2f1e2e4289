// The group dialog, the group combo, the group tree and the move-to-group
// menu as the user sees them.

#include "inventory/screens/DlgGroup.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "inventory/screens/FrameGroupTreeMenu.h"

#include "InventoryFixture.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using modaldriver::WhenShown;

namespace groupscreenstest_detail {

// A host screen's menu: "全部商品" holds the groups.
struct Host {
    QMenu menu;
    QAction* all = nullptr;
    QAction* group1 = nullptr;
    QAction* group2 = nullptr;
    QAction* other = nullptr;
    QStringList clicks;
    // With ASecondLevel false, group2 stays null, which is how a host without second-level groups
    // hands itself to Init.
    explicit Host(bool ASecondLevel = true)
    {
        other = menu.addAction("库存预警");
        all = menu.addAction("全部商品");
        // The group actions get the menu as parent, so they are freed with it, but they are not
        // added to it: the menu starts with two entries, 库存预警 and 全部商品.
        group1 = new QAction("分组", &menu);
        if (ASecondLevel)
            group2 = new QAction("二级分组", &menu);
        QObject::connect(other, &QAction::triggered, [this] { clicks << "库存预警"; });
        // Only other and group1 write to clicks. Triggering all or group2 leaves the list as it
        // is, so a test that expects a click has to go through one of those two.
        QObject::connect(group1, &QAction::triggered, [this] { clicks << "分组"; });
    }
};

// Lists the direct children only, in display order. Sub-groups need a second call on their
// parent's node.
QStringList Texts(const QTreeWidgetItem* ANode)
{
    QStringList texts;
    for (int i = 0; i < ANode->childCount(); ++i)
        texts << ANode->child(i)->text(0);
    return texts;
}

// Keeps the leading spaces of each entry, because they are what marks a second-level group in the
// combo.
QStringList ComboTexts(const QComboBox* ACombo)
{
    QStringList texts;
    for (int i = 0; i < ACombo->count(); ++i)
        texts << ACombo->itemText(i);
    return texts;
}

} // namespace groupscreenstest_detail

using groupscreenstest_detail::Host;
using groupscreenstest_detail::Texts;

TEST_F(InventoryDb, GroupDialogAddsRefusesDuplicatesAndRenames)
{
    AddGroup(1, "Tools", gkJxcGoods);
    AddGroup(2, "Parts", gkJxcGoods, 1);
    ASSERT_TRUE(groups.LoadRecords_All());

    QString caption, parentShown;
    // The lambda is handed over before Show_ForAdd, which does not return until the dialog has
    // closed. The locals it fills by reference are therefore checked only after that call.
    WhenShown<TDlgGroup>([&](TDlgGroup* d) {
        caption = d->windowTitle();
        parentShown = d->EditParentGroupName->isVisible() ? d->EditParentGroupName->text() : QString();
        // The stored name is "Parts", the input has spaces around it and a small p, and the
        // message shows <parts>. So the name is trimmed before the check and compared without
        // regard to case.
        d->EditGroupName->setText("  parts ");
        d->btnOK->click(); // a sibling differing in letter case only
        EXPECT_TRUE(d->isVisible());
        d->EditGroupName->setText("");
        d->btnOK->click();
        // Both refusals leave the dialog open, which lets the third attempt, "Nails", run in the
        // same dialog and close it.
        EXPECT_TRUE(d->isVisible());
        d->EditGroupName->setText("Nails");
        d->btnOK->click();
    });
    const int id = TDlgGroup_UI::Show_ForAdd(nullptr, gkJxcGoods, 1);
    EXPECT_EQ(caption, "增加商品分组（二级分组）");
    EXPECT_EQ(parentShown, "Tools");
    // Two refusals give two messages in the order of the attempts. The accepted name adds none.
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, "系统中已经存在分组名称<parts>，不能重复，请输入其它分组名称！");
    EXPECT_EQ(ui.Messages[0].Caption, "名称重复");
    EXPECT_EQ(ui.Messages[1].Text, "分组名称不能为空！");
    // Keys 1 and 2 are taken, so the key returned for the new group must be higher.
    ASSERT_GT(id, 2);
    ASSERT_NE(groups.Find_ByGroupID(id), nullptr);
    // The literal's four backslashes are two in the string, so the full name reads parent, two
    // backslashes, name.
    EXPECT_EQ(groups.Find_ByGroupID(id)->FullGroupName(), "Tools\\\\Nails");

    // "Parts" under another parent is no duplicate.
    WhenShown<TDlgGroup>([&](TDlgGroup* d) {
        caption = d->windowTitle();
        d->EditGroupName->setText("Parts");
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgGroup_UI::Show_ForModify(nullptr, 1));
    EXPECT_EQ(caption, "修改商品分组 (分组编号：1)");
    EXPECT_EQ(Scalar("select count(*) from t_Group where GroupID=1 and GroupName='Parts'"), 1);
}

// The customer groups are 甲 (1), 乙 (2) and 甲一 (3) under 甲. With the saved order "2,1" the list
// reads 乙, 甲, 甲一: key 3 is not in the saved order and still follows its parent. 货 is left out
// because it belongs to another kind.
TEST_F(InventoryDb, ComboListsSubGroupsUnderTheirParentInTheSavedOrder)
{
    AddGroup(1, "甲", gkJxcCustomer);
    AddGroup(2, "乙", gkJxcCustomer);
    AddGroup(3, "甲一", gkJxcCustomer, 1);
    AddGroup(4, "货", gkJxcGoods);
    // Set in memory only. The combo takes the order from the settings object in the slot, so
    // nothing has to be saved first.
    sys.States()->Group->GroupOrders = "2,1";
    QWidget host;
    QLabel label("分  组", &host);
    label.setGeometry(10, 40, 40, 16);
    QLineEdit edit(&host);
    edit.setGeometry(60, 36, 180, 24);
    TFrameGroupComboBox* combo = TFrameGroupComboBoxFactory::CreateAt(&label, &edit);
    // The combo takes over the edit's left edge (60) and width (180), while its top lies one pixel
    // below the edit's 36.
    EXPECT_EQ(combo->geometry().topLeft(), QPoint(60, 37));
    EXPECT_EQ(combo->ComboWidth(), 180);
    combo->SetGroupKind(gkJxcCustomer);
    EXPECT_EQ(groupscreenstest_detail::ComboTexts(combo->cbo), (QStringList {"乙", "甲", "  甲一"}));
    // Nothing has been selected yet, so the current group is the first entry, 乙 with key 2.
    EXPECT_EQ(combo->CurrentGroupID(), 2);
    combo->SetCurrentGroupID(3);
    EXPECT_EQ(combo->CurrentGroupID(), 3);
    // No entry has key 99, and an unknown key leaves the selection where it was instead of
    // clearing it.
    combo->SetCurrentGroupID(99);
    EXPECT_EQ(combo->CurrentGroupID(), 3);

    combo->SetGroupKind(gkArticleTodo);
    // A kind without groups empties the combo, and the current key then reads 0.
    EXPECT_EQ(combo->cbo->count(), 0);
    EXPECT_EQ(combo->CurrentGroupID(), 0);
}

// The rows go straight into the table and the test never calls LoadRecords_All, so the trees have
// to get the groups through Init and BuildTree. Two trees share the goods kind and one shows
// customers, which separates changes that must spread from those that must not.
TEST_F(InventoryDb, TreeShowsTheGroupsAndFollowsChangesInOtherTrees)
{
    AddGroup(1, "五金", gkJxcGoods);
    AddGroup(2, "螺丝", gkJxcGoods, 1);
    AddGroup(3, "工具", gkJxcGoods);
    AddGroup(4, "老客户", gkJxcCustomer);
    // The hosts are declared before the trees and so are destroyed after them, which keeps the
    // menus and actions given to Init alive for as long as the trees.
    Host host, host2(false), customers;
    TFrameGroupTreeMenu tree, flat, other;
    tree.Init(gkJxcGoods, &host.menu, host.all, host.group1, host.group2);
    flat.Init(gkJxcGoods, &host2.menu, host2.all, host2.group1, nullptr);
    other.Init(gkJxcCustomer, &customers.menu, customers.all, customers.group1, customers.group2);
    tree.BuildTree();
    flat.BuildTree();
    other.BuildTree();

    ASSERT_EQ(tree.tvMenu->topLevelItemCount(), 3); // 库存预警, a spacer, 全部商品
    EXPECT_EQ(tree.tvMenu->topLevelItem(1)->text(0), "");
    QTreeWidgetItem* all = tree.GroupAllNode();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(Texts(all), (QStringList {"五金", "工具"}));
    EXPECT_EQ(Texts(all->child(0)), (QStringList {"螺丝"}));
    EXPECT_EQ(Texts(flat.GroupAllNode()), (QStringList {"五金", "工具"}));
    EXPECT_EQ(flat.GroupAllNode()->child(0)->childCount(), 0); // first level only

    // A click on a group runs the host's group item with the group selected.
    const QPoint at = tree.tvMenu->visualItemRect(all->child(1)).center();
    // Press and release at the same point make the click. The point lies on the second child, 工具,
    // so the selected key becomes 3, and the single entry in clicks shows that the host's action
    // ran once.
    tree.tvMenuMouseDown(Qt::LeftButton, at);
    tree.tvMenuMouseUp(Qt::LeftButton, at);
    EXPECT_EQ(host.clicks, (QStringList {"分组"}));
    EXPECT_EQ(tree.SelectedGroupID(), 3);

    // Added in one tree's dialog: every tree of the kind gets the node.
    WhenShown<TDlgGroup>([](TDlgGroup* d) {
        d->EditGroupName->setText("电料");
        d->btnOK->click();
    });
    tree.AddGroup1();
    // The new group comes after the existing ones, and the tree that added it also selects it.
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"五金", "工具", "电料"}));
    EXPECT_EQ(tree.GetSelectedNodeText(), "电料");
    EXPECT_EQ(Texts(flat.GroupAllNode()), (QStringList {"五金", "工具", "电料"}));
    // The customer tree must not pick up a goods group.
    EXPECT_EQ(Texts(other.GroupAllNode()), (QStringList {"老客户"}));

    // Renamed: every tree shows the new name.
    tree.SetSelectedGroupID(3);
    WhenShown<TDlgGroup>([](TDlgGroup* d) {
        d->EditGroupName->setText("工具箱");
        d->btnOK->click();
    });
    // RenameGroup works on the selected group, key 3, which is the child at index 1 in both goods
    // trees.
    tree.RenameGroup();
    EXPECT_EQ(flat.GroupAllNode()->child(1)->text(0), "工具箱");

    // Deleted: gone from every tree.
    ui.MessageAnswers.enqueue(6);
    // The selection is still key 3, so 工具箱 is the group that goes. The queued answer has to be in
    // place before the call because the question is asked inside it.
    tree.DeleteGroup();
    EXPECT_EQ(Texts(flat.GroupAllNode()), (QStringList {"五金", "电料"}));
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"五金", "电料"}));
}

// Runs several moves on one tree, each starting from the result of the one before, so the expected
// lists depend on the order of the steps.
TEST_F(InventoryDb, TreeMenuMovesGroupsAndSavesTheOrder)
{
    AddGroup(1, "A", gkJxcGoods);
    AddGroup(2, "A1", gkJxcGoods, 1);
    AddGroup(3, "A2", gkJxcGoods, 1);
    AddGroup(4, "K", gkJxcGoods);
    AddGroup(5, "L", gkJxcGoods);
    AddGroup(9, "客户组", gkJxcCustomer);
    // Key 9 belongs to a customer group. It is saved beforehand to show that storing the order of
    // the goods tree keeps keys of other kinds.
    sys.States()->Group->GroupOrders = "9";
    ASSERT_TRUE(sys.SaveToDB_SettingsStates());
    Host host;
    TFrameGroupTreeMenu tree;
    tree.Init(gkJxcGoods, &host.menu, host.all, host.group1, host.group2);
    tree.BuildTree();

    tree.SetSelectedGroupID(1);
    tree.UpdateGroupMenu();
    // A is the first of A, K, L, so it can move down but not up. It is already first-level, so the
    // entry that would make it so is hidden.
    EXPECT_FALSE(tree.actMoveUp->isEnabled());
    EXPECT_TRUE(tree.actMoveDown->isEnabled());
    EXPECT_FALSE(tree.actMoveToFirst->isVisible());
    QStringList targets;
    // Only actions that carry data are counted as targets. For A these are K and L: neither A
    // itself nor a sub-group is offered.
    for (QAction* a : tree.mnuMove->actions())
        if (a->data().isValid())
            targets << a->text();
    EXPECT_EQ(targets, (QStringList {"K", "L"}));

    // A first-level group with two sub-groups moves under K, asked first.
    ui.MessageAnswers.enqueue(6);
    tree.MoveToGroup(4);
    EXPECT_EQ(ui.Messages.last().Text, "<A>分组下还有 2 个二级分组，真的要全部移动吗？");
    EXPECT_EQ(ui.Messages.last().Flags, 36 | MsgFlags::DefaultNo);
    tree.BuildTree();
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"K", "L"}));
    // Groups have two levels, so A cannot keep A1 and A2 below it once it sits under K. All three
    // become direct children of K, which is why three rows have parent 4.
    EXPECT_EQ(Texts(tree.FindNode_ByGroupID(4)), (QStringList {"A", "A1", "A2"}));
    EXPECT_EQ(Scalar("select count(*) from t_Group where ParentGroupID=4"), 3);

    // Down, then the saved order: keys not in this tree first, then the tree's.
    tree.SetSelectedGroupID(4);
    tree.MoveDown();
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"L", "K"}));
    TSys stored;
    // A second settings object loads the row afresh, so the check sees what MoveDown stored and
    // not what sys holds in memory. The slot is set back afterwards so that the remaining steps
    // use the fixture's sys again.
    TSys* previous = std::exchange(SysSlot(), &stored);
    stored.LoadFromDB();
    // Key 9 is not in this tree and comes first. Then follow L (5), K (4) and the sub-groups of K:
    // 1, 2, 3.
    EXPECT_EQ(stored.States()->Group->GroupOrders, "9,5,4,1,2,3");
    SysSlot() = previous;

    // A sub-group becomes first-level again.
    tree.SetSelectedGroupID(2);
    // The selection is now a sub-group, so the menu state is refreshed before the check, and the
    // entry hidden for A appears.
    tree.UpdateGroupMenu();
    EXPECT_TRUE(tree.actMoveToFirst->isVisible());
    tree.MoveToFirstLevel();
    // The freed sub-group goes to the end of the first level, and parent 0 in its row marks it as
    // first-level.
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"L", "K", "A1"}));
    EXPECT_EQ(Scalar("select ParentGroupID from t_Group where GroupID=2"), 0);
}

TEST_F(InventoryDb, DraggingGroupNodesFollowsTheLevels)
{
    AddGroup(1, "A", gkJxcGoods);
    AddGroup(2, "A1", gkJxcGoods, 1);
    AddGroup(4, "K", gkJxcGoods);
    AddGroup(5, "K1", gkJxcGoods, 4);
    Host host;
    TFrameGroupTreeMenu tree;
    tree.Init(gkJxcGoods, &host.menu, host.all, host.group1, host.group2);
    tree.BuildTree();
    // These pointers are used again after each drop, so the test relies on DropNode moving the
    // items and not rebuilding the tree.
    QTreeWidgetItem* a = tree.FindNode_ByGroupID(1);
    QTreeWidgetItem* a1 = tree.FindNode_ByGroupID(2);
    QTreeWidgetItem* k = tree.FindNode_ByGroupID(4);
    QTreeWidgetItem* k1 = tree.FindNode_ByGroupID(5);
    EXPECT_FALSE(tree.CanDropNode(a, k1)); // a first-level group onto a second-level one
    // Top-level item 0 is the host's own entry 库存预警, not a group, so nothing can be dropped on it.
    EXPECT_FALSE(tree.CanDropNode(a, host.other ? tree.tvMenu->topLevelItem(0) : nullptr));
    EXPECT_TRUE(tree.CanDropNode(a1, k));

    // A drop on a second-level node gives the dragged group that node's parent, so the parent of
    // key 2 changes from 1 to 4.
    tree.DropNode(a1, k1); // before K1, under K
    EXPECT_EQ(Texts(k), (QStringList {"A1", "K1"}));
    EXPECT_EQ(Scalar("select ParentGroupID from t_Group where GroupID=2"), 4);
    tree.DropNode(k, a); // dragged up: before A
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"K", "A"}));
    // A drop on the 全部商品 node makes a sub-group first-level and puts it last.
    tree.DropNode(k1, tree.GroupAllNode());
    EXPECT_EQ(Texts(tree.GroupAllNode()), (QStringList {"K", "A", "K1"}));
    EXPECT_EQ(Scalar("select ParentGroupID from t_Group where GroupID=5"), 0);
}

TEST_F(InventoryDb, MoveToGroupMenuListsTheKindsGroupsWithTheCurrentChecked)
{
    AddGroup(1, "甲", gkJxcGoods);
    AddGroup(2, "甲一", gkJxcGoods, 1);
    AddGroup(3, "乙", gkJxcGoods);
    AddGroup(4, "客户", gkJxcCustomer);
    QMenu rowMenu;
    QMenu* moveTo = rowMenu.addMenu("移动到");
    // An entry from an earlier build. It is missing from the expected texts, so BuildSubItems has
    // to clear the submenu before it fills it.
    moveTo->addAction("old");
    int moved = 0;
    // The third argument, 2, is the current group, which gets the check mark. The callback
    // receives the key of the chosen entry.
    TGroupMoveMenuHelper::BuildSubItems(
        gkJxcGoods, moveTo->menuAction(), 2, [&moved](int AID) { moved = AID; });
    QStringList texts;
    for (QAction* a : moveTo->actions())
        texts << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(texts, (QStringList {"甲", "   甲一*", "乙"}));
    // Index 2 is 乙, whose key is 3. moved starts at 0, so the 3 can only come from the callback.
    moveTo->actions().at(2)->trigger();
    EXPECT_EQ(moved, 3);
}

TEST_F(InventoryDb, AFailedMoveIsReportedAndTheTreeShowsTheTable)
{
    AddGroup(1, "A", gkJxcGoods);
    AddGroup(2, "A1", gkJxcGoods, 1);
    AddGroup(4, "K", gkJxcGoods);
    Host host;
    TFrameGroupTreeMenu tree;
    tree.Init(gkJxcGoods, &host.menu, host.all, host.group1, host.group2);
    tree.BuildTree();
    // Another workstation holds the row in an open transaction.
    TAnyDBConnection otherConnection;
    TAnyDB_Firedac_Firebird other;
    other.BindConnection(&otherConnection);
    other.SetConnectionParams_Local_UTF8(tempDb.path());
    ASSERT_TRUE(other.OpenConnection(false));
    other.BeginTrans();
    // Writes the name the row already has: the data stays the same, but the uncommitted update
    // keeps the row locked for the fixture's connection.
    ASSERT_TRUE(other.DoExecNonQuery("update t_Group set GroupName='A1' where GroupID=2"));
    // Limits how long the fixture's connection waits for the lock, so the move fails soon instead
    // of waiting for the other transaction.
    connection.SetLockTimeoutSeconds(1);

    tree.SetSelectedGroupID(2);
    tree.MoveToGroup(4);
    ASSERT_FALSE(ui.Messages.isEmpty());
    // Only the start of the text is compared, which leaves room for further details after it.
    EXPECT_TRUE(ui.Messages.last().Text.startsWith("移动分组【A1】失败，请重试！"));
    EXPECT_EQ(Texts(tree.FindNode_ByGroupID(1)), (QStringList {"A1"}));
    EXPECT_EQ(tree.FindNode_ByGroupID(4)->childCount(), 0);
    // The list in memory must agree with the table too: a failed write may not leave parent 4
    // behind in the group object.
    EXPECT_EQ(groups.Find_ByGroupID(2)->ParentGroupID, 1);
    other.RollbackTrans();
    other.CloseConnection();
}

TEST_F(InventoryDb, ComboCreatesAGroupOnTheSpotAndSelectsIt)
{
    AddGroup(1, "甲", gkJxcSupplier);
    AddGroup(2, "甲一", gkJxcSupplier, 1);
    TFrameGroupComboBox combo;
    combo.SetGroupKind(gkJxcSupplier);
    // A second-level group is selected on purpose. The new sub-group must go under its parent 甲
    // (1), not under 甲一 itself.
    combo.SetCurrentGroupID(2);
    QString caption;
    WhenShown<TDlgGroup>([&caption](TDlgGroup* d) {
        caption = d->windowTitle();
        d->EditGroupName->setText("甲二");
        d->btnOK->click();
    });
    combo.actNewGroup2->trigger(); // under the selected group's first-level group
    EXPECT_EQ(caption, "增加供应商分组（二级分组）");
    EXPECT_EQ(groupscreenstest_detail::ComboTexts(combo.cbo), (QStringList {"甲", "  甲一", "  甲二"}));
    EXPECT_EQ(combo.cbo->currentText(), "  甲二");
    EXPECT_EQ(groups.Find_ByGroupID(combo.CurrentGroupID())->ParentGroupID, 1);

    WhenShown<TDlgGroup>([](TDlgGroup* d) { d->btnCancel->click(); });
    combo.btnNewGroup->click(); // no Ctrl: a first-level group, cancelled
    // Cancelling adds no entry, so the three from before remain.
    EXPECT_EQ(combo.cbo->count(), 3);
}

// A name typed and confirmed with Enter is stored; Esc stores nothing.
TEST_F(InventoryDb, GroupDialogStoresTheTypedNameOnEnterAndNothingOnEsc)
{
    using namespace typedkeys;
    AddGroup(1, "五金", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    WhenShown<TDlgGroup>([](TDlgGroup* d) {
        // The space inside the name must survive, unlike the spaces around a name, which are
        // trimmed.
        Type(d->EditGroupName, "扳手 套装");
        Enter(d->EditGroupName);
    });
    const int id = TDlgGroup_UI::Show_ForAdd(nullptr, gkJxcGoods, 1);
    ASSERT_GT(id, 1);
    // The shared tail of the queries that read the new group's row.
    const QString row = QStringLiteral(" from t_Group where GroupID=%1").arg(id);
    EXPECT_EQ(Text("select GroupName" + row), "扳手 套装");
    EXPECT_EQ(Scalar("select ParentGroupID" + row), 1);

    WhenShown<TDlgGroup>([](TDlgGroup* d) {
        Retype(d->EditGroupName, "改了又放弃");
        Esc(d->EditGroupName);
    });
    // Esc makes the call return false, and the row read next still holds the old name.
    EXPECT_FALSE(TDlgGroup_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(Text("select GroupName" + row), "扳手 套装");

    WhenShown<TDlgGroup>([](TDlgGroup* d) {
        Retype(d->EditGroupName, "电料");
        Enter(d->EditGroupName);
    });
    EXPECT_TRUE(TDlgGroup_UI::Show_ForModify(nullptr, 1));
    EXPECT_EQ(Text("select GroupName from t_Group where GroupID=1"), "电料");
    // Covers all three dialogs: neither storing with Enter nor giving up with Esc shows a message.
    EXPECT_TRUE(ui.Messages.isEmpty());
}
