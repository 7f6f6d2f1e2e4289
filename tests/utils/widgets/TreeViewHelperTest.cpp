/*
 * Checks the tree view helpers for moving, finding, selecting and deleting nodes, for the data
 * nodes carry, and for mouse and collapse events. Cases that need a filled tree build a numbered
 * one with MakeTree, act on it through the helpers, and compare one level of it with an expected
 * list through Texts. Since the texts record where a node started, the resulting order shows which
 * node went where. The event cases put a handler on the tree's TTreeViewEvents object and send
 * mouse events or collapse calls to the widget. The widgets need a running QApplication, which is
 * not created here.
 */
#include "utils/widgets/TreeViewHelper.h"

#include "utils/widgets/FaceForTreeNode.h"
#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace treeviewhelpertest_detail {

// Top-level nodes "1", "2", "3", ... under which children "<parent>.1", ...
std::unique_ptr<QTreeWidget> MakeTree(int roots, int childrenEach = 0)
{
    auto tv = std::make_unique<QTreeWidget>();
    tv->setColumnCount(1);
    tv->setHeaderHidden(true);
    // Texts count from 1 but item indexes from 0, so after MakeTree(2, 2)
    // topLevelItem(1)->child(0) reads "2.1".
    for (int r = 1; r <= roots; ++r) {
        QTreeWidgetItem* root = TCustomTreeViewHelper::AddChildNode(tv.get(), nullptr);
        root->setText(0, QString::number(r));
        for (int c = 1; c <= childrenEach; ++c)
            TTreeNodeHelper::AddChildNode(root, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    return tv;
}

// Lists the texts of a single level: the children of parent, or the top-level nodes when parent is
// null. Deeper nodes do not show up, so a test that moves a node between levels has to look at
// both.
QStringList Texts(const QTreeWidget* tv, const QTreeWidgetItem* parent = nullptr)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tv->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tv->topLevelItem(i))->text(0);
    return out;
}

// Reports its own destruction through the caller's flag, so that a test can see whether the helper
// really deleted it. The flag must outlive the object.
class Owned : public TObject {
public:
    explicit Owned(bool* freed)
        : m_freed(freed)
    {
    }
    ~Owned() override { *m_freed = true; }

private:
    bool* m_freed;
};

// Clicks at a point given in viewport coordinates. The events go to the viewport because that is
// the widget that receives the mouse in a scroll area. sendEvent delivers them synchronously, so
// handlers have run by the time this returns.
void Release(QTreeWidget* tv, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* vp = tv->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    // The sixth argument is the set of buttons still held; after the release it is empty, whereas
    // the press above includes the button itself.
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
}

TEST(TreeNodeHelper, MoveToSameLevelPutsANodeDraggedDownAfterAndDraggedUpBeforeTheTarget)
{
    // from and onto are indexes before the move; order is the whole top level after it.
    struct Case {
        int from;
        int onto;
        bool result;
        QStringList order;
    };
    // The direction decides the side: 0 onto 2 moves "1" down, so it lands after "3"; 2 onto 0
    // moves "3" up, so it lands before "1". The neighbour cases need this rule too, because
    // putting "1" before "2" would change nothing. A node dropped on itself is refused and the
    // order stays.
    const Case cases[] = {
        {0, 2, true, {"2", "3", "1"}},
        {2, 0, true, {"3", "1", "2"}},
        {0, 1, true, {"2", "1", "3"}},
        {1, 0, true, {"2", "1", "3"}},
        {1, 1, false, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new tree, because a move would shift the indexes that the next case
        // relies on.
        auto tv = MakeTree(3);
        EXPECT_EQ(
            TTreeNodeHelper::MoveTo_SameLevel(tv->topLevelItem(c.from), tv->topLevelItem(c.onto)), c.result)
            << c.from << " onto " << c.onto;
        EXPECT_EQ(Texts(tv.get()), c.order) << c.from << " onto " << c.onto;
    }
}

TEST(TreeNodeHelper, MoveToSameLevelRefusesOtherLevelsAndMovesAcrossParentsBeforeTheTarget)
{
    auto tv = MakeTree(2, 2);
    QTreeWidgetItem* first = tv->topLevelItem(0);
    QTreeWidgetItem* second = tv->topLevelItem(1);
    // "1.1" is one level deeper than "2", so the pair is refused. A null target is refused as
    // well, and "1.1" is still in place for the move that follows.
    EXPECT_FALSE(TTreeNodeHelper::MoveTo_SameLevel(first->child(0), second));
    EXPECT_FALSE(TTreeNodeHelper::MoveTo_SameLevel(first->child(0), nullptr));
    // With different parents there is no up or down, and the node goes before the target: "1.1"
    // onto "2.2" gives "2.1", "1.1", "2.2".
    EXPECT_TRUE(TTreeNodeHelper::MoveTo_SameLevel(first->child(0), second->child(1)));
    EXPECT_EQ(Texts(tv.get(), first), QStringList {"1.2"});
    EXPECT_EQ(Texts(tv.get(), second), (QStringList {"2.1", "1.1", "2.2"}));
}

TEST(TreeNodeHelper, StepwiseMovesStopAtTheEnds)
{
    auto tv = MakeTree(3);
    EXPECT_FALSE(TTreeNodeHelper::MoveDown(tv->topLevelItem(2)));
    EXPECT_FALSE(TTreeNodeHelper::MoveUp(tv->topLevelItem(0)));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"1", "2", "3"}));
    // "2" at index 1 changes places with "3" and is then at index 2, which is why the MoveUp below
    // takes index 2 to bring the same node back.
    EXPECT_TRUE(TTreeNodeHelper::MoveDown(tv->topLevelItem(1)));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"1", "3", "2"}));
    EXPECT_TRUE(TTreeNodeHelper::MoveUp(tv->topLevelItem(2)));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"1", "2", "3"}));
    EXPECT_TRUE(TTreeNodeHelper::MoveAfter(tv->topLevelItem(0), tv->topLevelItem(1)));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"2", "1", "3"}));
    // A null target makes both moves return false rather than sending the node to an end of the
    // list.
    EXPECT_FALSE(TTreeNodeHelper::MoveBefore(tv->topLevelItem(0), nullptr));
    EXPECT_FALSE(TTreeNodeHelper::MoveAfter(tv->topLevelItem(0), nullptr));
}

TEST(TreeNodeHelper, MovesKeepSelectionAndExpansionAndNeverEnterTheOwnSubtree)
{
    auto tv = MakeTree(3, 2);
    // The pointer is used through all the moves below, so a move has to relocate the same item,
    // not replace it with a copy.
    QTreeWidgetItem* moved = tv->topLevelItem(0);
    // Adds a third level, so that the refusal below can be tried with a target that is a
    // grandchild and not just a direct child.
    TTreeNodeHelper::AddChildNode(moved->child(0), QStringLiteral("1.1.1"));
    // QTreeWidget keeps expansion and selection in the view, not in the item, so an item taken out
    // and put back loses both. Two levels are expanded to show that the state is restored for the
    // subtree as well as for the moved node.
    moved->setExpanded(true);
    moved->child(0)->setExpanded(true);
    TTreeNodeHelper::SelectAndMakeVisible(moved);

    EXPECT_TRUE(TTreeNodeHelper::MoveAfter(moved, tv->topLevelItem(2)));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"2", "3", "1"}));
    EXPECT_TRUE(moved->isExpanded());
    EXPECT_TRUE(moved->child(0)->isExpanded());
    EXPECT_TRUE(moved->isSelected());
    EXPECT_EQ(TTreeViewHelper::GetSelected(tv.get()), moved);

    // A node placed inside its own subtree would cut that branch off from the tree. Both the
    // grandchild "1.1.1" and the direct child "1.2" are refused as targets, and the child count
    // shows nothing was detached.
    EXPECT_FALSE(TTreeNodeHelper::MoveBefore(moved, moved->child(0)->child(0)));
    EXPECT_FALSE(TTreeNodeHelper::MoveIntoNode(moved, moved->child(1)));
    EXPECT_EQ(moved->childCount(), 2);

    // The top level now reads "2", "3", "1", so index 0 is "2". It becomes the last child of "1".
    EXPECT_TRUE(TTreeNodeHelper::MoveIntoNode(tv->topLevelItem(0), moved));
    EXPECT_EQ(Texts(tv.get(), moved), (QStringList {"1.1", "1.2", "2"}));
    // A null parent stands for the top level. "2", now child 2 of "1", is appended there, after
    // "3" and "1".
    EXPECT_TRUE(TTreeNodeHelper::MoveTo_AddChild(moved->child(2), nullptr));
    EXPECT_EQ(Texts(tv.get()), (QStringList {"3", "1", "2"}));

    // Target and node must belong to the same tree view.
    auto other = MakeTree(1);
    EXPECT_FALSE(TTreeNodeHelper::MoveBefore(tv->topLevelItem(0), other->topLevelItem(0)));
}

TEST(TreeNodeHelper, SiblingsLevelsAndRoots)
{
    auto tv = MakeTree(2, 3);
    // This is "2.2", the middle one of three siblings, so it is neither first nor last.
    QTreeWidgetItem* mid = tv->topLevelItem(1)->child(1);
    EXPECT_FALSE(TTreeNodeHelper::IsFirst(mid));
    EXPECT_FALSE(TTreeNodeHelper::IsLast(mid));
    EXPECT_TRUE(TTreeNodeHelper::IsLast(tv->topLevelItem(1)->child(2)));
    EXPECT_TRUE(TTreeNodeHelper::IsFirst(tv->topLevelItem(0)));
    // Levels count from 0 at the top, so a direct child of a top-level node is level 1.
    EXPECT_TRUE(TTreeNodeHelper::IsLevel1(mid));
    EXPECT_FALSE(TTreeNodeHelper::IsLevel1(tv->topLevelItem(1)));
    EXPECT_EQ(TTreeNodeHelper::GetRootNode(mid), tv->topLevelItem(1));
    // The search for the root includes the node itself, so a top-level node is its own root.
    EXPECT_EQ(TTreeNodeHelper::GetRootNode(tv->topLevelItem(0)), tv->topLevelItem(0));
    EXPECT_EQ(TTreeNodeHelper::FindChild_ByText(tv->topLevelItem(1), QStringLiteral("2.3")),
        tv->topLevelItem(1)->child(2));
    EXPECT_EQ(TTreeNodeHelper::FindChild_ByText(tv->topLevelItem(1), QStringLiteral("2.4")), nullptr);

    // An item on the stack that belongs to no tree widget; adding a child to it yields null
    // instead of a detached node.
    QTreeWidgetItem free;
    EXPECT_EQ(TTreeNodeHelper::AddChildNode(&free, QStringLiteral("x")), nullptr) << "not in a tree view";
}

TEST(TreeViewHelper, InsertEmptyNodesPutsSpacersBetweenTopLevelNodes)
{
    auto tv = MakeTree(3);
    // With true the three nodes stay as they are; with false a node with empty text goes into each
    // gap. Three nodes have two gaps, so five nodes result, with no spacer before the first or
    // after the last.
    TTreeViewHelper::InsertEmptyNodes(tv.get(), true);
    EXPECT_EQ(Texts(tv.get()), (QStringList {"1", "2", "3"}));
    TTreeViewHelper::InsertEmptyNodes(tv.get(), false);
    EXPECT_EQ(Texts(tv.get()), (QStringList {"1", "", "2", "", "3"}));
    // A spacer has -1 for both image indexes, the normal and the selected one.
    EXPECT_EQ(TTreeNodeHelper::GetImageIndex(tv->topLevelItem(1)), -1);
    EXPECT_EQ(TTreeNodeHelper::GetSelectedIndex(tv->topLevelItem(1)), -1);
}

TEST(TreeViewHelper, NodesAreFoundByMenuItemTagAndText)
{
    auto tv = MakeTree(2, 2);
    QMenu menu;
    QAction* untagged = menu.addAction(QStringLiteral("a"));
    QAction* tagged = menu.addAction(QStringLiteral("b"));
    TMenuItemHelper::SetTag(tagged, 7);
    TTreeNodeHelper::SetDataAsMenuItem(tv->topLevelItem(0), untagged);
    TTreeNodeHelper::SetDataAsMenuItem(tv->topLevelItem(1)->child(1), tagged);

    // The action on node "1" never had a tag set, yet asking for tag 0 does not return that node.
    EXPECT_EQ(TTreeViewHelper::FindNodeByMenuItemTag(tv.get(), 0), nullptr) << "tag 0 finds nothing";
    EXPECT_EQ(TTreeViewHelper::FindNodeByMenuItemTag(tv.get(), 7), tv->topLevelItem(1)->child(1));
    EXPECT_EQ(TTreeViewHelper::FindNodeByMenuItem(tv.get(), tagged), tv->topLevelItem(1)->child(1));
    EXPECT_EQ(TTreeViewHelper::FindNodeByMenuItem(tv.get(), nullptr), nullptr);
    // This call changes the selection as well as returning the node, and the two lines after it
    // depend on that: they read the action and the parent of the selected "2.2".
    EXPECT_EQ(TTreeViewHelper::SelectNodeByMenuItemTag(tv.get(), 7), tv->topLevelItem(1)->child(1));
    EXPECT_EQ(TTreeViewHelper::GetSelectedMenuItem(tv.get()), tagged);
    EXPECT_EQ(TTreeViewHelper::GetSelectedParentNode(tv.get()), tv->topLevelItem(1));

    // Renames node "1" through its action. The lookup below then finds "Orders" by "ORDERS", so
    // the text comparison ignores case.
    EXPECT_TRUE(TTreeViewHelper::SetNodeTextByMenuItem(tv.get(), untagged, QStringLiteral("Orders")));
    EXPECT_FALSE(TTreeViewHelper::SetNodeTextByMenuItem(tv.get(), nullptr, QStringLiteral("x")));
    EXPECT_EQ(TTreeViewHelper::FindNodeByText(tv.get(), QStringLiteral("ORDERS")), tv->topLevelItem(0));
    EXPECT_EQ(
        TTreeViewHelper::FindNodeByText(tv.get(), QStringLiteral("2.2")), tv->topLevelItem(1)->child(1));
    // An empty text finds nothing. The root search below looks at the top level alone: "2.2"
    // exists, but as a child, so the result is null.
    EXPECT_EQ(TTreeViewHelper::FindNodeByText(tv.get(), QString()), nullptr);
    EXPECT_EQ(TTreeViewHelper::FindRootNodeByText(tv.get(), QStringLiteral("2.2")), nullptr);
    EXPECT_EQ(TTreeViewHelper::FindRootNodeByText(tv.get(), QStringLiteral("2")), tv->topLevelItem(1));
    EXPECT_EQ(TTreeViewHelper::GetLastRootNode(tv.get()), tv->topLevelItem(1));

    // Setting the image index sets the selected index too, so the icon does not change when the
    // node is selected.
    EXPECT_TRUE(TTreeViewHelper::SetImageIndexByMenuItem(tv.get(), tagged, 3));
    EXPECT_EQ(TTreeNodeHelper::GetSelectedIndex(tv->topLevelItem(1)->child(1)), 3);
    // The node still refers to the action when it is deleted. The getter has to notice this and
    // return null. A QAction also takes itself out of its menu on destruction, so the menu does
    // not delete it again.
    delete tagged;
    EXPECT_EQ(TTreeNodeHelper::GetDataAsMenuItem(tv->topLevelItem(1)->child(1)), nullptr)
        << "a freed menu item leaves no dangling Data";
}

TEST(TreeViewHelper, SelectionHelpers)
{
    // With no nodes there is nothing to select: the helpers return null or false and do not fail.
    auto empty = MakeTree(0);
    EXPECT_EQ(TTreeViewHelper::SelectFirstLeaf(empty.get()), nullptr);
    EXPECT_EQ(TCustomTreeViewHelper::SelectFirstNode(empty.get()), nullptr);
    EXPECT_EQ(TTreeViewHelper::GetSelectedMenuItem(empty.get()), nullptr);
    EXPECT_FALSE(TTreeViewHelper::ExecuteSelectedMenuItem(empty.get()));

    auto tv = MakeTree(2, 2);
    TTreeNodeHelper::AddChildNode(tv->topLevelItem(0)->child(0), QStringLiteral("1.1.1"));
    // Follows first children down until a node has none: "1", then "1.1", then "1.1.1".
    EXPECT_EQ(TTreeViewHelper::SelectFirstLeaf(tv.get())->text(0), QStringLiteral("1.1.1"));
    EXPECT_EQ(TTreeViewHelper::SelectFirstChildOfFirstNode(tv.get(), true)->text(0), QStringLiteral("1.1"));
    // Takes no node and works on the current selection, so it renames "1.1", which the call before
    // it selected.
    TTreeViewHelper::SetSelectedNodeText(tv.get(), QStringLiteral("renamed"));
    EXPECT_EQ(tv->topLevelItem(0)->child(0)->text(0), QStringLiteral("renamed"));
    EXPECT_EQ(TCustomTreeViewHelper::SelectFirstNode(tv.get()), tv->topLevelItem(0));
    // Selecting replaces the earlier selection. After three select calls one item is left, and as
    // it is top-level it has no parent to report.
    EXPECT_EQ(tv->selectedItems().size(), 1);
    EXPECT_EQ(TTreeViewHelper::GetSelectedParentNode(tv.get()), nullptr);
}

TEST(TreeViewHelper, DeleteChildrenExceptKeepsOneBranch)
{
    auto tv = MakeTree(3, 2);
    // The null parent again means the top level. The other top-level nodes lose their children but
    // stay themselves: "1" and "3" end up empty, "2" keeps both children.
    TTreeViewHelper::DeleteChildrenExcept(tv.get(), nullptr, tv->topLevelItem(1));
    EXPECT_EQ(tv->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tv->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tv->topLevelItem(2)->childCount(), 0);
    // A tree left with updates switched off would stop repainting, so they must be on after the
    // deletion.
    EXPECT_TRUE(tv->updatesEnabled());
}

TEST(TreeViewHelper, ImagesByLevel)
{
    auto tv = MakeTree(2, 2);
    // Level 1 is set before level 0 so that the checks can show that the second call leaves the
    // children at 4.
    TTreeViewHelper::SetImageIndex_Level1(tv.get(), 4);
    TTreeViewHelper::SetImageIndex_Level0(tv.get(), 1);
    EXPECT_EQ(TTreeNodeHelper::GetImageIndex(tv->topLevelItem(1)->child(0)), 4);
    EXPECT_EQ(TTreeNodeHelper::GetSelectedIndex(tv->topLevelItem(1)->child(0)), 4);
    EXPECT_EQ(TTreeNodeHelper::GetImageIndex(tv->topLevelItem(0)), 1);
}

TEST(TreeNodeHelper, DataIsAMenuItemOrAnOwnedObject)
{
    auto tv = MakeTree(4);
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("run"));
    int runs = 0;
    QObject::connect(item, &QAction::triggered, [&runs] { ++runs; });

    TTreeNodeHelper::SetDataAsMenuItem(tv->topLevelItem(0), item);
    // A face is a data object that refers to a menu item through FMenuItem, so node 1 reaches the
    // same action indirectly. The second face is left without an action to run.
    auto* face = new TFaceForTreeMenuItem();
    face->FMenuItem = item;
    TTreeNodeHelper::SetData(tv->topLevelItem(1), face);
    auto* faceless = new TFaceForTreeMenuItem();
    TTreeNodeHelper::SetData(tv->topLevelItem(2), faceless);

    EXPECT_TRUE(TTreeNodeHelper::ExecuteMenuItem(tv->topLevelItem(0)));
    EXPECT_TRUE(TTreeNodeHelper::ExecuteMenuItem(tv->topLevelItem(1)));
    // False means that no menu item was found: node 2 has a face without one, and node 3 has no
    // data at all.
    EXPECT_FALSE(TTreeNodeHelper::ExecuteMenuItem(tv->topLevelItem(2)));
    EXPECT_FALSE(TTreeNodeHelper::ExecuteMenuItem(tv->topLevelItem(3)));
    EXPECT_EQ(runs, 2);
    item->setEnabled(false);
    // The result is still true although the handler does not run. It tells that the node has a
    // menu item, not that the item did something.
    EXPECT_TRUE(TTreeNodeHelper::ExecuteMenuItem(tv->topLevelItem(0)));
    EXPECT_EQ(runs, 2) << "a disabled item does not run";

    TTreeNodeHelper::FreeData(tv->topLevelItem(0));
    EXPECT_EQ(TTreeNodeHelper::GetDataAsMenuItem(tv->topLevelItem(0)), item)
        << "menu items belong to their menu";
    bool freed = false;
    // Unlike the menu item above, an object set with SetData belongs to the node: FreeData deletes
    // it and clears the data, so HasData is false afterwards.
    TTreeNodeHelper::SetData(tv->topLevelItem(3), new Owned(&freed));
    TTreeNodeHelper::FreeData(tv->topLevelItem(3));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(TTreeNodeHelper::HasData(tv->topLevelItem(3)));
    // The two faces were created with new in this test, so they go through FreeData too, as the
    // Owned object did.
    TTreeNodeHelper::FreeData(tv->topLevelItem(1));
    TTreeNodeHelper::FreeData(tv->topLevelItem(2));
}

TEST(TreeViewHelper, MouseUpRunsTheItemOnlyOnTheNodesTextOrIcon)
{
    QTreeWidget tv;
    tv.setHeaderHidden(true);
    // The tree is made much wider than the short text, so that each row has a blank part on its
    // right to click on.
    tv.resize(400, 200);
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("打印"));
    int runs = 0;
    QObject::connect(item, &QAction::triggered, [&runs] { ++runs; });
    QTreeWidgetItem* node = TCustomTreeViewHelper::AddChildNode(&tv, nullptr);
    node->setText(0, QStringLiteral("打印"));
    TTreeNodeHelper::SetDataAsMenuItem(node, item);
    QTreeWidgetItem* plain = TCustomTreeViewHelper::AddChildNode(&tv, nullptr);
    plain->setText(0, QStringLiteral("no data"));
    TTreeViewEvents::Of(&tv)->OnMouseUp = TTreeViewHelper::DoMouseUp_RunMenuItem;
    tv.show();
    // The tree must be shown and laid out before the row rectangles below are asked for.
    QApplication::processEvents();

    // The rectangle covers the row's column, not just its text, so a point 5 pixels from its right
    // edge is in the row but beyond the text.
    const QRect row = tv.visualItemRect(node);
    Release(&tv, QPoint(row.right() - 5, row.center().y()));
    EXPECT_EQ(runs, 0) << "the blank part of the row";
    EXPECT_EQ(TCustomTreeViewHelper::GetNodeAt_OnItem(&tv, row.right() - 5, row.center().y()), nullptr);

    const QPoint onText(row.left() + 4, row.center().y());
    EXPECT_EQ(TCustomTreeViewHelper::GetNodeAt_OnItemOrIcon(&tv, onText.x(), onText.y()), node);
    Release(&tv, onText);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TTreeViewHelper::GetSelected(&tv), node);

    const QRect plainRow = tv.visualItemRect(plain);
    // A click on the text of a node without a menu item runs nothing, so the count stays at 1.
    Release(&tv, QPoint(plainRow.left() + 4, plainRow.center().y()));
    EXPECT_EQ(runs, 1);
    // Selecting by position accepts the blank part of the row, where GetNodeAt_OnItem found no
    // node. At y = 190 the point is below both rows and the call returns false.
    EXPECT_TRUE(TTreeViewHelper::SelectNodeAt(&tv, plainRow.right() - 2, plainRow.center().y()));
    EXPECT_EQ(TTreeViewHelper::GetSelected(&tv), plain);
    EXPECT_FALSE(TTreeViewHelper::SelectNodeAt(&tv, 5, 190));
}

TEST(TreeViewHelper, ARefusingCollapseHandlerKeepsNodesExpanded)
{
    auto tv = MakeTree(2, 2);
    tv->expandAll();
    // Collapsing works before the handler is set, which shows that the refusal further down comes
    // from the handler.
    tv->topLevelItem(1)->setExpanded(false);
    EXPECT_FALSE(tv->topLevelItem(1)->isExpanded()) << "no handler yet";
    tv->expandAll();
    TTreeViewEvents::Of(tv.get())->OnCollapsing = TTreeViewHelper::DoCollapsing_Refuse;
    // Of and Find return the same object, so a handler set through one is visible through the
    // other.
    EXPECT_EQ(TTreeViewEvents::Of(tv.get()), TTreeViewEvents::Find(tv.get()));
    // Collapses one node through the item and the other through the tree, as both ways have to ask
    // the handler.
    tv->topLevelItem(1)->setExpanded(false);
    tv->collapseItem(tv->topLevelItem(0));
    EXPECT_TRUE(tv->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tv->topLevelItem(1)->isExpanded());
}

TEST(TreeViewHelper, AMouseHandlerThatDeletesTheTreeEndsTheEvent)
{
    // A plain pointer is used because the handler deletes the tree; a unique_ptr would delete it a
    // second time. The QPointer becomes null when the tree dies.
    auto* tv = new QTreeWidget();
    QPointer<QTreeWidget> guard(tv);
    TTreeViewEvents::Of(tv)->OnMouseDown
        = [](QTreeWidget* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { delete sender; };
    tv->resize(100, 100);
    tv->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), tv->viewport()->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // After this call tv points to a deleted widget, so only guard may be read. The event code
    // must not touch the tree once its handler has returned.
    QApplication::sendEvent(tv->viewport(), &press);
    EXPECT_TRUE(guard.isNull());
}

} // namespace treeviewhelpertest_detail
