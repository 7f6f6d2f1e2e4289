/*
 * Checks how a menu is turned into a tree and how the menu tree frame acts on it. Building walks
 * the menu, makes nodes for its items and binds each of these nodes to its QAction, so a later
 * click or key press can find the action and trigger it. The first tests cover the builders:
 * nesting, captions, pictures, default handlers and spacer nodes. The fixture tests cover the
 * frame: two menus in one tree, selection, mouse and keyboard, and the periods derived from item
 * names. Events go straight to the widgets, and tests that depend on the date fix the clock.
 */
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/xMenuTree.h"

#include "utils/system/ImageList.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace menutreetest_detail {

QStringList TopTexts(const QTreeWidget* tv)
{
    QStringList out;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        out << tv->topLevelItem(i)->text(0);
    return out;
}

QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// A visible " A " with sub-items A1, A2 and a hidden A3; a separator; a hidden B.
struct SampleMenu {
    // The menu owns the actions, so the pointers below are valid only as long as this object
    // lives.
    QMenu menu;
    QAction* a;
    QAction* a1;
    QAction* b;
    SampleMenu()
    {
        // The blanks around the caption show which builders trim it and which take it as it is.
        a = menu.addAction(QStringLiteral(" A "));
        a1 = TMenuItemHelper::AddNew(a);
        a1->setText(QStringLiteral("A1"));
        TMenuItemHelper::AddNew(a)->setText(QStringLiteral("A2"));
        QAction* a3 = TMenuItemHelper::AddNew(a);
        a3->setText(QStringLiteral("A3"));
        a3->setVisible(false);
        menu.addSeparator();
        b = menu.addAction(QStringLiteral("B"));
        b->setVisible(false);
    }
};

// Sends a press and a release straight to the viewport, where a tree receives its mouse events.
// Both points are in viewport coordinates and may differ, which lets a test imitate a short drag.
// The release reports no button as still held, as Qt does once the last one is up.
void Click(QTreeWidget* tv, QPoint press, QPoint release, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* vp = tv->viewport();
    QMouseEvent down(QEvent::MouseButtonPress, press, vp->mapToGlobal(press), button, button, Qt::NoModifier);
    QApplication::sendEvent(vp, &down);
    QMouseEvent up(
        QEvent::MouseButtonRelease, release, vp->mapToGlobal(release), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &up);
}

// Goes through the application's top-level windows and takes the first visible period dialog, or
// returns null. Hidden ones are passed over, since a closed dialog may still exist.
TKestDlgSelectDateTimeRange* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dlg = qobject_cast<TKestDlgSelectDateTimeRange*>(w); dlg && dlg->isVisible())
            return dlg;
    }
    return nullptr;
}

// Answers the period dialog once its modal loop runs.
void AnswerDialog(bool accept)
{
    // The timer fires only when an event loop runs, which here is the dialog's own modal loop. So
    // this must be called before the code that opens the dialog, as that code blocks until an
    // answer comes.
    QTimer::singleShot(0, [accept] {
        TKestDlgSelectDateTimeRange* dlg = OpenDialog();
        if (!dlg) {
            ADD_FAILURE() << "the dialog is not shown";
            return;
        }
        if (accept)
            dlg->accept();
        else
            dlg->reject();
    });
}

TEST(MenuTree, VisibleItemsBecomeNestedNodesBoundToTheirItems)
{
    SampleMenu m;
    QTreeWidget tv;
    TTreeViewHelper::BuildTreeByMenu(&tv, &m.menu);
    // The first node is used below, so the test stops here if the tree is not as expected.
    ASSERT_EQ(TopTexts(&tv), QStringList {"A"}) << "caption trimmed; separator and hidden B left out";
    QTreeWidgetItem* a = tv.topLevelItem(0);
    EXPECT_EQ(ChildTexts(a), (QStringList {"A1", "A2"}));
    // The binding is to the QAction itself, so the tree leads back to the very item it was built
    // from.
    EXPECT_EQ(TTreeNodeHelper::GetDataAsMenuItem(a), m.a);
    EXPECT_EQ(TTreeNodeHelper::GetDataAsMenuItem(a->child(0)), m.a1);
    EXPECT_TRUE(a->isExpanded());
}

TEST(MenuTree, FromOneItemWithOrWithoutTheItemItself)
{
    SampleMenu m;
    QTreeWidget with;
    TxMenuTree::BuildTree(m.a, &with, true);
    EXPECT_EQ(TopTexts(&with), QStringList {"A"});
    EXPECT_EQ(ChildTexts(with.topLevelItem(0)), (QStringList {"A1", "A2"}));
    QTreeWidget without;
    // Without the item itself its sub-items move up to the top level.
    TxMenuTree::BuildTree(m.a, &without, false);
    EXPECT_EQ(TopTexts(&without), (QStringList {"A1", "A2"}));

    QTreeWidget belong;
    // A null parent makes a top-level node, which then serves as the place to attach to.
    QTreeWidgetItem* root = TCustomTreeViewHelper::AddChildNode(&belong, nullptr);
    TxMenuTree::BuildTree_BelongNode(m.a, &belong, root, false);
    // The sub-items hang directly below the given node, with no node for "A" between them, and
    // that node is left collapsed.
    EXPECT_EQ(ChildTexts(root), (QStringList {"A1", "A2"}));
    EXPECT_FALSE(root->isExpanded());
}

TEST(MenuTree, PackedImageIndexesGiveANormalAndASelectedPicture)
{
    struct Case {
        int itemIndex;
        int normal;
        int selected;
    };
    // A packed index carries two pictures in its last four digits: 880512 gives 05 for the normal
    // state and 12 for the selected one. A small index such as 7 serves both states, and negative
    // ones become -1, no picture.
    const Case cases[] = {{880512, 5, 12}, {880000, 0, 0}, {7, 7, 7}, {-1, -1, -1}, {-5, -1, -1}};
    for (const Case& c : cases) {
        QMenu menu;
        TMenuItemHelper::SetImageIndex(menu.addAction(QStringLiteral("x")), c.itemIndex);
        QTreeWidget tv;
        TTreeViewHelper::BuildTreeByMenu(&tv, &menu);
        EXPECT_EQ(TTreeNodeHelper::GetImageIndex(tv.topLevelItem(0)), c.normal) << c.itemIndex;
        EXPECT_EQ(TTreeNodeHelper::GetSelectedIndex(tv.topLevelItem(0)), c.selected) << c.itemIndex;
    }
}

TEST(MenuTree, AMenusPicturesAreAppendedOnceToAnotherTreeList)
{
    // The lists are declared before the menu and the trees that refer to them, so they are
    // destroyed after them.
    TImageList treeImages;
    TImageList menuImages;
    for (int i = 0; i < 3; ++i)
        treeImages.Add(QPixmap(4, 4));
    for (int i = 0; i < 2; ++i)
        menuImages.Add(QPixmap(4, 4));
    QMenu menu;
    TImageList::SetImages(&menu, &menuImages);
    TMenuItemHelper::SetImageIndex(menu.addAction(QStringLiteral("x")), 1);

    QTreeWidget tv;
    TImageList::SetImages(&tv, &treeImages);
    for (int build = 0; build < 2; ++build) {
        // Only the nodes go; the tree keeps its image list. The second build therefore meets a
        // list that already holds the menu's pictures.
        tv.clear();
        TxMenuTree::BuildTree(&menu, &tv);
        // The tree's own 3 pictures come first, so the menu's picture 1 becomes 3 + 1 = 4. The
        // count stays at 3 + 2 = 5; appending again on the second build would make it 7.
        EXPECT_EQ(TTreeNodeHelper::GetImageIndex(tv.topLevelItem(0)), 4) << "build " << build;
        EXPECT_EQ(treeImages.Count(), 5) << "build " << build;
    }
    EXPECT_FALSE(tv.topLevelItem(0)->icon(0).isNull());

    QTreeWidget bare;
    TxMenuTree::BuildTree(&menu, &bare);
    EXPECT_EQ(TImageList::GetImages(&bare), &menuImages) << "a tree without a list takes the menu's";
    // The menu's list is shared as it is, so the index needs no shift.
    EXPECT_EQ(TTreeNodeHelper::GetImageIndex(bare.topLevelItem(0)), 1);
}

TEST(MenuTree, OneLevelAddsTakeHiddenItemsButNoSeparators)
{
    SampleMenu m;
    QTreeWidget tv;
    QTreeWidgetItem* root = TxMenuTree::AddOneMenuItem(&tv, m.a);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral(" A ")) << "untrimmed";
    EXPECT_EQ(TTreeNodeHelper::GetImageIndex(root), -1);
    // Unlike a full build, this adds one level only and takes the hidden A3 too.
    TxMenuTree::AttachSubMenuItems(root, m.a);
    EXPECT_EQ(ChildTexts(root), (QStringList {"A1", "A2", "A3"}));
    // Attaching again adds to the children already there: 3 from before plus "A" and "B" make 5.
    TxMenuTree::AttachSubMenuItems(root, &m.menu);
    EXPECT_EQ(root->childCount(), 5) << "A and the hidden B; no separator";
    // The cast picks the overload that takes a parent node; a bare nullptr would not say which one
    // is meant.
    EXPECT_EQ(TxMenuTree::AddOneMenuItem(static_cast<QTreeWidgetItem*>(nullptr), m.a1), nullptr);
    // Index 1 is the separator, which gets no node.
    EXPECT_EQ(TxMenuTree::AddOneMenuItem(&tv, m.menu.actions().at(1)), nullptr);
}

TEST(MenuTree, DefaultHandlersAreInstalledOnlyWhereTheTreeHasNone)
{
    SampleMenu m;
    QTreeWidget tv;
    int own = 0;
    // Set before the build, because the build is what fills in the missing handlers.
    TTreeViewEvents::Of(&tv)->OnMouseUp
        = [&own](QTreeWidget*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++own; };
    TxMenuTree::BuildTree(&m.menu, &tv);
    TTreeViewEvents* events = TTreeViewEvents::Find(&tv);
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->OnCollapsing);
    // Called directly, without a mouse event, to see whose handler is installed. The count shows
    // that the tree's own one was kept.
    events->OnMouseUp(&tv, Qt::LeftButton, Qt::NoModifier, 0, 0);
    EXPECT_EQ(own, 1);
    // The default collapsing handler refuses, so the node stays open.
    tv.collapseItem(tv.topLevelItem(0));
    EXPECT_TRUE(tv.topLevelItem(0)->isExpanded());
}

TEST(MenuTree, SpacerChildrenSeparateExpandedGroups)
{
    QMenu menu;
    for (const char* caption : {"x", "y", "z"})
        menu.addAction(QString::fromLatin1(caption));
    QTreeWidget tv;
    TMenuTree builder(&tv, nullptr);
    builder.BuildTreeByMenu(&menu);
    builder.InsertEmptyNodes();
    // Each top node except the last gets one empty child, which shows as a gap before the next
    // group. After the last there is nothing to separate.
    EXPECT_EQ(tv.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tv.topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tv.topLevelItem(2)->childCount(), 0);
    // A spacer is bound to no menu item, so it can be told from a real node.
    EXPECT_FALSE(TTreeNodeHelper::HasData(tv.topLevelItem(0)->child(0)));
}

class FrameGeneralMenuTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 400);
        // The frame becomes a child of the form, which deletes it. If it cannot be made, the
        // ASSERT below fails SetUp and the test body is not run.
        frame = TFrameGeneralMenuTreeFactory::CreateAt(&form, &sample.menu);
        ASSERT_NE(frame, nullptr);
        second.addAction(QStringLiteral("C"));
    }
    // Some of the tests fix the clock. Lifting that here also covers a test that ended early.
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }

    QWidget form;
    SampleMenu sample;
    QMenu second;
    TFrameGeneralMenuTree* frame = nullptr;
};

TEST_F(FrameGeneralMenuTreeTest, TwoMenusWithASpacerBetweenTheirGroups)
{
    EXPECT_EQ(frame->FMenu, &sample.menu);
    EXPECT_EQ(frame->SelectedMenuItem(), nullptr);
    // Setting the second menu does not build anything by itself; the nodes come from the BuildTree
    // call that follows.
    frame->FMenu2 = &second;
    frame->BuildTree();
    // The empty text is the spacer, here a top-level node between the groups of the two menus.
    EXPECT_EQ(TopTexts(frame->tvMenu), (QStringList {"A", "", "C"}));
    frame->BuildTree();
    EXPECT_EQ(TopTexts(frame->tvMenu), (QStringList {"A", "", "C"})) << "a rebuild starts afresh";

    frame->SetSelectedMenuItem(sample.a1);
    EXPECT_EQ(frame->SelectedMenuItem(), sample.a1);
    sample.a1->setText(QStringLiteral("A1 (3)"));
    // Finds the node bound to the item and gives it the item's current caption, with no rebuild.
    frame->DisplayNodeTextByMenuItem(sample.a1);
    EXPECT_EQ(frame->tvMenu->topLevelItem(0)->child(0)->text(0), QStringLiteral("A1 (3)"));
    // "A" has children and is no leaf, so the selection lands on A1 below it.
    frame->SelectFirstLeafNode();
    EXPECT_EQ(frame->SelectedMenuItem(), sample.a1);
    int runs = 0;
    QObject::connect(sample.a1, &QAction::triggered, [&runs] { ++runs; });
    // Runs the item of the selected node, which reaches the handler through the action's triggered
    // signal.
    frame->DoAction_BySelecedNode();
    EXPECT_EQ(runs, 1);

    frame->FMenu2 = nullptr;
    frame->RebuildTree();
    // With only one menu left, the spacer goes as well.
    EXPECT_EQ(TopTexts(frame->tvMenu), QStringList {"A"});
}

TEST_F(FrameGeneralMenuTreeTest, AClickRunsTheItemButADragDoesNot)
{
    form.show();
    sample.a1->setText(QStringLiteral("打印快递单和发货单"));
    int runs = 0;
    QObject::connect(sample.a1, &QAction::triggered, [&runs] { ++runs; });
    frame->BuildTree();
    // The layout has to settle before the geometry and the row's rectangle are read.
    QApplication::processEvents();
    EXPECT_EQ(frame->tvMenu->geometry(), frame->rect()) << "the tree fills the frame";
    const QRect row = frame->tvMenu->visualItemRect(frame->tvMenu->topLevelItem(0)->child(0));
    const QPoint press(row.left() + 6, row.center().y());

    // The distance between press and release decides: 6 pixels count as a drag, 4 still count as a
    // click.
    Click(frame->tvMenu, press, press + QPoint(6, 0));
    EXPECT_EQ(runs, 0) << "released 6 px away";
    // The distance is one that runs the item with the left button, so only the button can be the
    // reason that nothing happens.
    Click(frame->tvMenu, press, press + QPoint(4, 0), Qt::RightButton);
    EXPECT_EQ(runs, 0) << "right button";
    Click(frame->tvMenu, press, press + QPoint(4, 0));
    EXPECT_EQ(runs, 1) << "released within 4 px";
    EXPECT_EQ(frame->SelectedMenuItem(), sample.a1);

    // With this flag the item still runs, but the selection is dropped afterwards, so no node
    // stays marked.
    frame->FAutoClearSelectionAfterMenuClick = true;
    Click(frame->tvMenu, press, press + QPoint(0, 3));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(frame->SelectedMenuItem(), nullptr);

    // A release without a press on the tree runs nothing.
    QMouseEvent up(QEvent::MouseButtonRelease, press, frame->tvMenu->viewport()->mapToGlobal(press),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The press of the click before must be used up by now. This release falls on the same spot,
    // so a press still remembered would run the item a third time.
    QApplication::sendEvent(frame->tvMenu->viewport(), &up);
    EXPECT_EQ(runs, 2);
}

// The keyboard's click: a node reached with the arrows runs on Space or Enter.
TEST_F(FrameGeneralMenuTreeTest, SpaceOrEnterOnANodeRunsItsItem)
{
    form.show();
    int runs = 0;
    QObject::connect(sample.a1, &QAction::triggered, [&runs] { ++runs; });
    frame->BuildTree();
    frame->tvMenu->setFocus();
    frame->tvMenu->setCurrentItem(frame->tvMenu->topLevelItem(0));
    QTest::keyClick(frame->tvMenu, Qt::Key_Down);
    // The keys below act on the current node, so the test stops if the arrow did not reach A1.
    ASSERT_EQ(frame->tvMenu->currentItem(), frame->tvMenu->topLevelItem(0)->child(0));
    QTest::keyClick(frame->tvMenu, Qt::Key_Space);
    EXPECT_EQ(runs, 1);
    QTest::keyClick(frame->tvMenu, Qt::Key_Return);
    // Return and the keypad's Enter are different keys in Qt, and both have to run the item: 1 + 2
    // = 3.
    QTest::keyClick(frame->tvMenu, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(runs, 3);
    QTest::keyClick(frame->tvMenu, Qt::Key_Up);
    QTest::keyClick(frame->tvMenu, Qt::Key_Space);
    EXPECT_EQ(runs, 3) << "a group node runs nothing";
}

TEST_F(FrameGeneralMenuTreeTest, PeriodsFollowTheEndingOfTheItemName)
{
    // Ten in the morning rather than midnight, so a period that starts with the day differs from
    // one that starts now.
    dtv::SetNowOverride(dtv::ComposeDateTime(dtv::EncodeDate(2024, 5, 10), dtv::EncodeTime(10, 0, 0, 0)));
    struct Case {
        const char* name;
        bool matched;
        TDateTimeRangeType kind;
    };
    // The name must end in an underscore and the period's word, in upper or lower case. "mnuToday"
    // lacks the underscore, and in "mnu_Today_x" the word is not at the end.
    const Case cases[] = {
        {"mnuPrint_Today", true, rtToday},
        {"mnuprint_today", true, rtToday},
        {"mnu_Yesterday", true, rtYesterday},
        {"mnu_10Days", true, rtRecent10Days},
        {"mnu_30days", true, rtRecent30Days},
        {"mnu_ThisMonth", true, rtThisMonth},
        {"mnu_PreMonth", true, rtPreMonth},
        {"mnu_ThisYear", true, rtThisYear},
        {"mnu_PreYear", true, rtPreYear},
        {"mnu_AllDays", true, rtAllDays},
        {"mnuToday", false, rtNull},
        {"mnu_Today_x", false, rtNull},
    };
    for (const Case& c : cases) {
        QAction item;
        item.setObjectName(QString::fromLatin1(c.name));
        // Two different values that no period here yields, so an unmatched name can be shown to
        // leave both variables untouched.
        TDateTime ss = -1;
        TDateTime ee = -2;
        EXPECT_EQ(frame->Get_SS_EE(&item, ss, ee), c.matched) << c.name;
        if (!c.matched) {
            EXPECT_EQ(ss, -1) << c.name;
            EXPECT_EQ(ee, -2) << c.name;
            continue;
        }
        // The clock is fixed, so this second calculation gives exactly the same period.
        const TDateTimeRange expected = TxDateTimeRangeType::GetDateTimeRange(c.kind);
        EXPECT_EQ(ss, expected.S_DateTime) << c.name;
        EXPECT_EQ(ee, expected.E_DateTime) << c.name;
    }
    // The loop compares only with the helper's own answer. This ties one period to a real date:
    // today starts at midnight.
    EXPECT_EQ(TxDateTimeRangeType::GetDateTimeRange(rtToday).S_DateTime, dtv::EncodeDate(2024, 5, 10));
    TDateTime ss = 0;
    TDateTime ee = 0;
    // The cast picks the overload that takes an event's sender. A frame is a QObject but no menu
    // item, so there is no name to judge.
    EXPECT_FALSE(frame->Get_SS_EE(static_cast<const QObject*>(frame), ss, ee))
        << "the sender is no menu item";
}

TEST_F(FrameGeneralMenuTreeTest, OtherDaysAsksForThePeriodStartingWithThisYear)
{
    dtv::SetNowOverride(dtv::EncodeDate(2024, 5, 10));
    QAction item;
    item.setObjectName(QStringLiteral("mnuList_OtherDays"));
    for (bool accept : {false, true}) {
        TDateTime ss = 0;
        TDateTime ee = 0;
        // Must come first: Get_SS_EE does not return until the dialog is answered.
        AnswerDialog(accept);
        EXPECT_EQ(frame->Get_SS_EE(static_cast<const QObject*>(&item), ss, ee), accept);
        // Both ends are filled in even when the dialog is cancelled, so only the return value
        // tells whether the user agreed. This year runs from its first day to the first day of the
        // next.
        EXPECT_EQ(ss, dtv::EncodeDate(2024, 1, 1)) << accept;
        EXPECT_EQ(ee, dtv::EncodeDate(2025, 1, 1)) << accept;
    }
}

TEST(FrameGeneralMenuTreeFactory, CreatesTheFrameOnAPanelOfAForm)
{
    QWidget form;
    auto* panel = new QWidget(&form);
    // Without a menu argument FMenu stays null, and the frame's parent is the panel, not the form
    // around it.
    TFrameGeneralMenuTree* frame = TFrameGeneralMenuTreeFactory::CreateAt(panel);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FMenu, nullptr);
    EXPECT_EQ(frame->parentWidget(), panel);
}

} // namespace menutreetest_detail
