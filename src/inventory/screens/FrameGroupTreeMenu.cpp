/*
 * Builds a tree from a QMenu and hangs the groups of one kind below the node of the GroupAll item,
 * first-level groups at depth 1 and second-level ones at depth 2. Init has to come before
 * BuildTree, since without the menu there is no node to hang them on. Group nodes carry a
 * TFaceGroup holding a key, and names are looked up in GroupList() on display. Moves by menu or
 * mouse store a changed parent, shift the node, then save the order; additions, renames and
 * deletions come back as notices. A helper at the end fills a menu with the same groups.
 */
#include "inventory/screens/FrameGroupTreeMenu.h"

#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/screens/DlgGroup.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/TreeViewHelper.h"
#include "utils/widgets/xMenuTree.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace framegrouptreemenu_detail {

// In pixels on either axis: a move of 8 is still a click, 9 starts a drag.
constexpr int DragDistance = 8;

// Rows dragged out of the list frame that owns AGrid.
bool IsFromGrid(const QDropEvent* AEvent, const TDBGridEh* AGrid)
{
    if (!AGrid || !AEvent->mimeData()
        || !AEvent->mimeData()->hasFormat(QStringLiteral("application/x-pp-list-frame")))
        return false;
    // The drag may name the grid itself or the frame around it as its source; both belong to the
    // same list.
    const QObject* source = AEvent->source();
    return !source || source == AGrid || source == AGrid->parentWidget();
}

// Counts the ancestors: 0 for a top-level node such as GroupAll, 1 for a first-level group, 2 for
// a second-level one. Null also gives 0, so callers check the node where that matters.
int TreeLevel(const QTreeWidgetItem* ANode)
{
    int level = 0;
    for (const QTreeWidgetItem* p = ANode ? ANode->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

} // namespace framegrouptreemenu_detail

using framegrouptreemenu_detail::TreeLevel;

// --- TFaceGroup ---

void TFaceGroup::Display()
{
    // Nothing can be drawn before the face has both its node and its frame; AddGroupNode sets the
    // frame before it adds the node.
    if (!FNode || !frm)
        return;
    // The group is looked up by key on each call, so the face holds no pointer that a reload of
    // the list could leave behind.
    const TGroup* group = GroupList() ? GroupList()->Find_ByGroupID(FGroupID) : nullptr;
    FNode->setText(0, group ? group->GroupName : QStringLiteral("unknow"));
    QAction* icon = frm->MenuItem_GroupMod1();
    // The second-level icon replaces the first-level one only if the menu supplies that item;
    // otherwise both levels look alike.
    if (group && group->IsSecondGroup() && frm->MenuItem_GroupMod2())
        icon = frm->MenuItem_GroupMod2();
    const int index = icon ? TMenuItemHelper::GetImageIndex(icon) : -1;
    TTreeNodeHelper::SetImageIndexes(FNode, index);
    FNode->setIcon(0, icon ? icon->icon() : QIcon());
}

// --- TFrameGroupTreeMenu ---

TFrameGroupTreeMenu::TFrameGroupTreeMenu(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("frmGroupTreeMenu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tvMenu = new QTreeWidget(this);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setHeaderHidden(true);
    tvMenu->setRootIsDecorated(false);
    tvMenu->setItemsExpandable(false);
    tvMenu->setIndentation(19);
    // No expand buttons: the groups stay open.
    tvMenu->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    tvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMenu->setMouseTracking(true);
    tvMenu->setContextMenuPolicy(Qt::NoContextMenu);
    // An item view receives its mouse and drop events on the viewport, so the filter goes there
    // and not on tvMenu.
    tvMenu->viewport()->installEventFilter(this);
    layout->addWidget(tvMenu);

    pmGroup = new QMenu(this);
    pmGroup->setObjectName(QStringLiteral("pmGroup"));
    // Creates a menu action and ties it to a member function of this frame, which keeps caption,
    // object name and command together in one call.
    auto add = [this](QMenu* AMenu, const char* AName, const QString& ACaption,
                   void (TFrameGroupTreeMenu::*ACommand)()) {
        QAction* a = AMenu->addAction(ACaption);
        a->setObjectName(QLatin1String(AName));
        connect(a, &QAction::triggered, this, [this, ACommand] { (this->*ACommand)(); });
        return a;
    };
    actAddGroup = add(pmGroup, "actAddGroup", QStringLiteral("增加分组"), &TFrameGroupTreeMenu::AddGroup1);
    actAddGroup2
        = add(pmGroup, "actAddGroup2", QStringLiteral("增加二级分组"), &TFrameGroupTreeMenu::AddGroup2);
    actRename = add(pmGroup, "actRename", QStringLiteral("重命名"), &TFrameGroupTreeMenu::RenameGroup);
    actDelete = add(pmGroup, "actDelete", QStringLiteral("删除分组"), &TFrameGroupTreeMenu::DeleteGroup);
    pmGroup->addSeparator();
    mnuMove = pmGroup->addMenu(QStringLiteral("移动分组"));
    mnuMove->setObjectName(QStringLiteral("mnuMove"));
    actMoveUp = add(mnuMove, "actMoveUp", QStringLiteral("上移"), &TFrameGroupTreeMenu::MoveUp);
    actMoveDown = add(mnuMove, "actMoveDown", QStringLiteral("下移"), &TFrameGroupTreeMenu::MoveDown);
    mnuMove->addSeparator();
    actMoveToFirst = add(
        mnuMove, "actMoveToFirst", QStringLiteral("移动为一级分组"), &TFrameGroupTreeMenu::MoveToFirstLevel);
    mnuMove->addSeparator();
    pmGroup->addSeparator();
    actRefresh = add(pmGroup, "actRefresh", QStringLiteral("刷新"), &TFrameGroupTreeMenu::BuildTree);
    // Enabled states and move targets depend on the selection, so they are worked out each time
    // the menu opens.
    connect(pmGroup, &QMenu::aboutToShow, this, [this] { UpdateGroupMenu(); });

    // From here on the frame receives the DoNotice calls; the destructor takes it off the list
    // again.
    if (GroupNoticeList())
        GroupNoticeList()->Add(this);
}

// Leaves the notice list first, so that no notice can reach a tree being torn down. The faces are
// freed while tvMenu still exists, as child widgets are destroyed only after this body.
TFrameGroupTreeMenu::~TFrameGroupTreeMenu()
{
    if (GroupNoticeList())
        GroupNoticeList()->TryRemoveItem(this);
    ClearTree();
}

// Hands back a menu owned by AOwner together with the three actions that Init expects. The two
// group items are hidden: they serve as patterns for the icon and command of group nodes, not as
// entries to pick.
void TFrameGroupTreeMenu::BuildGoodsMenu(
    QWidget* AOwner, QMenu*& AMenu, QAction*& AAll, QAction*& AMod1, QAction*& AMod2)
{
    AMenu = new QMenu(AOwner);
    AMenu->setObjectName(QStringLiteral("pmTree"));
    AAll = AMenu->addAction(QStringLiteral("全部商品"));
    AAll->setObjectName(QStringLiteral("menuGroupAll"));
    AMod1 = AMenu->addAction(QStringLiteral("分组"));
    AMod1->setObjectName(QStringLiteral("menuGroupMod1"));
    AMod1->setVisible(false);
    AMod2 = AMenu->addAction(QStringLiteral("二级分组"));
    AMod2->setObjectName(QStringLiteral("menuGroupMod2"));
    AMod2->setVisible(false);
}

// Only stores the pointers; the tree stays as it is until BuildTree runs. The menu and its actions
// remain the caller's and must outlive their use here.
void TFrameGroupTreeMenu::Init(
    TGroupKind AGroupKind, QMenu* AMenu, QAction* AGroupAll, QAction* AGroupMod1, QAction* AGroupMod2)
{
    FGroupKindT = AGroupKind;
    FMenu = AMenu;
    FMenuItem_GroupAll = AGroupAll;
    FMenuItem_GroupMod1 = AGroupMod1;
    FMenuItem_GroupMod2 = AGroupMod2;
}

// Null for a null node, and for a node whose data is not a TFaceGroup, such as a menu item or a
// blank spacer. The methods below use this to tell group nodes from the others.
TFaceGroup* TFrameGroupTreeMenu::FaceOf(const QTreeWidgetItem* ANode) const
{
    return ANode ? dynamic_cast<TFaceGroup*>(TTreeNodeHelper::GetData(ANode)) : nullptr;
}

// Frees the data attached to a node and its descendants, but not the items themselves; the caller
// removes those afterwards.
void TFrameGroupTreeMenu::FreeNode(QTreeWidgetItem* ANode)
{
    if (!ANode)
        return;
    for (int i = 0; i < ANode->childCount(); ++i)
        FreeNode(ANode->child(i));
    TTreeNodeHelper::FreeData(ANode);
}

// The drag state holds a node pointer, so it is reset before the items go. Faces have to be freed
// before clear(), which deletes the items only.
void TFrameGroupTreeMenu::ClearTree()
{
    FMouseDownInfoForDrag = {};
    FIsDragging = false;
    for (int i = 0; i < tvMenu->topLevelItemCount(); ++i)
        FreeNode(tvMenu->topLevelItem(i));
    tvMenu->clear();
}

// Both levels get GroupMod1 as their menu item; the level shows only in the icon picked by
// Display. When no node could be added the face is deleted here, as nothing else holds it.
QTreeWidgetItem* TFrameGroupTreeMenu::AddGroupNode(const TGroup* AGroup, QTreeWidgetItem* AParentNode)
{
    auto* face = new TFaceGroup;
    face->FGroupID = AGroup->GroupID;
    face->frm = this;
    face->FMenuItem = FMenuItem_GroupMod1;
    QTreeWidgetItem* node = face->AddToChild(tvMenu, AParentNode);
    if (!node) {
        delete face;
        return nullptr;
    }
    face->Display();
    return node;
}

// Looks only among the top-level nodes and compares the menu action, not the caption, so the text
// of the item may change freely.
QTreeWidgetItem* TFrameGroupTreeMenu::GroupAllNode() const
{
    if (!FMenuItem_GroupAll)
        return nullptr;
    for (int i = 0; i < tvMenu->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvMenu->topLevelItem(i);
        if (TTreeNodeHelper::GetDataAsMenuItem(node) == FMenuItem_GroupAll)
            return node;
    }
    return nullptr;
}

bool TFrameGroupTreeMenu::IsUnderGroupAll(QTreeWidgetItem* ANode) const
{
    return ANode && FMenuItem_GroupAll
        && TTreeNodeHelper::GetDataAsMenuItem(TTreeNodeHelper::GetRootNode(ANode)) == FMenuItem_GroupAll;
}

// Discards the nodes and the selection and reads the groups afresh from the table. The spacers are
// inserted from the end so that the remaining indexes stay valid: nodes A, B, C become A, blank,
// B, blank, C.
void TFrameGroupTreeMenu::BuildTree()
{
    ClearTree();
    if (FMenu) {
        TMenuTree builder(tvMenu, nullptr);
        builder.BuildTreeByMenu(FMenu);
    }
    // An empty, icon-less node before every top-level node but the first.
    for (int i = tvMenu->topLevelItemCount() - 1; i > 0; --i)
        tvMenu->insertTopLevelItem(i, new QTreeWidgetItem);

    TGroupList* list = GroupList();
    QTreeWidgetItem* all = GroupAllNode();
    if (list && all) {
        list->LoadRecords_All();
        std::unique_ptr<TGroupList> groups = list->PickList_ByGroupKind(FGroupKindT);
        groups->Sort_ByLastOrdersText();
        for (int i = 0; i < groups->Count(); ++i)
            if (groups->Items(i)->Level() == 1)
                AddGroupNode(groups->Items(i), all);
        // Second-level groups need a pass of their own, because the saved order may name a child
        // before its parent and the parent's node has to exist first.
        if (AllowChildGroup()) {
            for (int i = 0; i < groups->Count(); ++i) {
                const TGroup* g = groups->Items(i);
                if (g->Level() != 2)
                    continue;
                // A group whose parent has no first-level node is left out of the tree.
                if (QTreeWidgetItem* parent = FindNode_ByGroupID(g->ParentGroupID);
                    parent && TreeLevel(parent) == 1)
                    AddGroupNode(g, parent);
            }
        }
    }
    TryExpandGroupAll();
}

// Letting the event loop run and waiting 100 ms shows the emptied tree before it fills again, so
// the user sees that a refresh took place. Other handlers can run during processEvents() and will
// find no nodes.
void TFrameGroupTreeMenu::RebuildTree()
{
    ClearTree();
    QApplication::processEvents();
    QThread::msleep(100);
    BuildTree();
}

// Users cannot expand nodes in this tree, so whatever is added or moved has to be opened from
// code. The list works as a stack and reaches the nodes at any depth without recursion.
void TFrameGroupTreeMenu::TryExpandGroupAll()
{
    QTreeWidgetItem* all = GroupAllNode();
    if (!all)
        return;
    all->setExpanded(true);
    QList<QTreeWidgetItem*> pending {all};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* n = pending.takeLast();
        n->setExpanded(true);
        for (int i = 0; i < n->childCount(); ++i)
            pending << n->child(i);
    }
}

// Walks the whole tree and skips nodes without a face. Null when the group is not shown, for
// instance because it is of another kind.
QTreeWidgetItem* TFrameGroupTreeMenu::FindNode_ByGroupID(int AGroupID) const
{
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (const TFaceGroup* face = FaceOf(*it); face && face->FGroupID == AGroupID)
            return *it;
    return nullptr;
}

bool TFrameGroupTreeMenu::DeleteNode_ByGroupID(int AGroupID)
{
    QTreeWidgetItem* node = FindNode_ByGroupID(AGroupID);
    if (!node)
        return false;
    // The face data must go first; deleting the item then removes it from the tree along with its
    // child items.
    FreeNode(node);
    delete node;
    return true;
}

QTreeWidgetItem* TFrameGroupTreeMenu::GetSelectedGroupNode() const
{
    QTreeWidgetItem* node = tvMenu->currentItem();
    return FaceOf(node) ? node : nullptr;
}

TFaceGroup* TFrameGroupTreeMenu::GetSelectedGroupFace() const
{
    return FaceOf(tvMenu->currentItem());
}

// 0 when a menu item, a spacer or nothing is selected, which callers treat as no group.
int TFrameGroupTreeMenu::SelectedGroupID() const
{
    const TFaceGroup* face = GetSelectedGroupFace();
    return face ? face->FGroupID : 0;
}

void TFrameGroupTreeMenu::SetSelectedGroupID(int AGroupID)
{
    if (QTreeWidgetItem* node = FindNode_ByGroupID(AGroupID))
        TTreeNodeHelper::SelectAndMakeVisible(node);
}

// Can be null even while a group node is selected, namely when GroupList() no longer holds that
// key.
TGroup* TFrameGroupTreeMenu::GetSelectedGroup() const
{
    const int id = SelectedGroupID();
    return id && GroupList() ? GroupList()->Find_ByGroupID(id) : nullptr;
}

QString TFrameGroupTreeMenu::GetSelectedNodeText() const
{
    const QTreeWidgetItem* node = tvMenu->currentItem();
    return node ? node->text(0) : QString();
}

// The iterator visits a parent before its children, so the order is the one seen on screen: group
// 3 with child 7, followed by group 5, gives "3,7,5".
QString TFrameGroupTreeMenu::GetGroupOrdersText() const
{
    QStringList keys;
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (const TFaceGroup* face = FaceOf(*it); face && face->FGroupID > 0)
            keys << QString::number(face->FGroupID);
    return keys.join(QLatin1Char(','));
}

void TFrameGroupTreeMenu::RefreshAllGroupNodes()
{
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (TFaceGroup* face = FaceOf(*it))
            face->Display();
    tvMenu->viewport()->update();
}

void TFrameGroupTreeMenu::RefreshSelectedNode()
{
    if (TFaceGroup* face = GetSelectedGroupFace())
        face->Display();
}

void TFrameGroupTreeMenu::DoAction_BySelecedNode()
{
    if (QTreeWidgetItem* node = tvMenu->currentItem())
        TTreeNodeHelper::ExecuteMenuItem(node);
}

// Notices reach trees of other kinds too, so a group of a different kind is ignored, as is one
// that already has a node; a repeated notice therefore adds nothing.
void TFrameGroupTreeMenu::Sub_AddGroup(int AGroupID)
{
    const TGroup* group = GroupList() ? GroupList()->Find_ByGroupID(AGroupID) : nullptr;
    if (!group || group->GroupKindT() != FGroupKindT || FindNode_ByGroupID(AGroupID))
        return;
    QTreeWidgetItem* all = GroupAllNode();
    if (!all)
        return;
    if (group->IsSecondGroup()) {
        // A second-level group is shown only below its parent; with no node for the parent, or
        // where child groups are not allowed, it is skipped.
        QTreeWidgetItem* parent = FindNode_ByGroupID(group->ParentGroupID);
        if (!parent || !AllowChildGroup())
            return;
        AddGroupNode(group, parent);
    } else {
        AddGroupNode(group, all);
    }
    TryExpandGroupAll();
    tvMenu->viewport()->update();
}

// --- notices ---

void TFrameGroupTreeMenu::DoNotice_AddGroup(int AGroupID)
{
    Sub_AddGroup(AGroupID);
}

void TFrameGroupTreeMenu::DoNotice_DeleteGroup(int AGroupID)
{
    DeleteNode_ByGroupID(AGroupID);
}

void TFrameGroupTreeMenu::DoNotice_RefreshAllGroups()
{
    RefreshAllGroupNodes();
}

// --- the group menu ---

void TFrameGroupTreeMenu::UpdateGroupMenu()
{
    // The node and the group are fetched separately because a node may outlive its group in the
    // list. The commands are enabled by the node.
    QTreeWidgetItem* node = GetSelectedGroupNode();
    const TGroup* group = GetSelectedGroup();
    const bool isGroup = node != nullptr;
    actAddGroup2->setVisible(AllowChildGroup());
    actAddGroup2->setEnabled(isGroup);
    actRename->setEnabled(isGroup);
    actDelete->setEnabled(isGroup);
    mnuMove->setEnabled(isGroup);
    // IsFirst and IsLast are reached only with a real node, since isGroup is tested first.
    actMoveUp->setEnabled(isGroup && !TTreeNodeHelper::IsFirst(node));
    actMoveDown->setEnabled(isGroup && !TTreeNodeHelper::IsLast(node));
    actMoveToFirst->setVisible(isGroup && TreeLevel(node) == 2);

    // Deleting an action also removes it from mnuMove. This comes before the early return, so
    // targets of an earlier opening do not linger.
    qDeleteAll(FTargetItems);
    FTargetItems.clear();
    QTreeWidgetItem* all = GroupAllNode();
    if (!AllowChildGroup() || !all)
        return;
    // The first-level group the selection belongs to, which is the selection itself at the first
    // level. Skipping it keeps a group from being offered itself or its present parent: for group
    // 7 under 3, with first-level groups 3, 5 and 9, only 5 and 9 are listed.
    const int own = group ? group->FirstGroupID() : (node ? FaceOf(node)->FGroupID : 0);
    for (int i = 0; i < all->childCount(); ++i) {
        const TFaceGroup* face = FaceOf(all->child(i));
        if (!face || face->FGroupID == own)
            continue;
        QAction* a = mnuMove->addAction(all->child(i)->text(0));
        a->setData(face->FGroupID);
        // The key is captured rather than the face, because the tree can be rebuilt before the
        // action fires.
        const int key = face->FGroupID;
        connect(a, &QAction::triggered, this, [this, key] { MoveToGroup(key); });
        FTargetItems << a;
    }
}

// The node comes from the notice that Show_ForAdd sends before it returns, so it can be selected
// straight away.
void TFrameGroupTreeMenu::AddGroup1()
{
    const int id = TDlgGroup_UI::Show_ForAdd(this, FGroupKindT, 0);
    if (id > 0)
        SetSelectedGroupID(id);
}

void TFrameGroupTreeMenu::AddGroup2()
{
    const TGroup* group = GetSelectedGroup();
    if (!group)
        return;
    const int id = TDlgGroup_UI::Show_ForAdd(this, FGroupKindT, group->FirstGroupID());
    if (id > 0)
        SetSelectedGroupID(id);
}

void TFrameGroupTreeMenu::RenameGroup()
{
    // No redraw is needed here: a confirmed rename sends a notice that ends in
    // RefreshAllGroupNodes.
    if (const TGroup* group = GetSelectedGroup())
        TDlgGroup_UI::Show_ForModify(this, group->GroupID);
}

void TFrameGroupTreeMenu::DeleteGroup()
{
    const int id = SelectedGroupID();
    if (id <= 0)
        return;
    // Separates a delete that failed from one that was merely not carried out. Only the former
    // rebuilds the tree; the latter leaves it untouched.
    bool failed = false;
    if (TGroupProcedure::TryDeleteGroup(this, id, &failed)) {
        // The notice removes the node in this tree as well, through DoNotice_DeleteGroup; without
        // a notice list the node is removed directly.
        if (GroupNoticeList())
            GroupNoticeList()->Notify_DeleteGroup(id);
        else
            DeleteNode_ByGroupID(id);
        // Another node may be current after the removal, so its command is run to follow the new
        // selection.
        DoAction_BySelecedNode();
    } else if (failed) {
        BuildTree();
    }
}

// Finishes a move that has already been made in the tree and, where the parent changed, in the
// table. The face is redrawn because its icon depends on the level. If the order cannot be saved
// the tree is rebuilt, so ANode must not be used once this returns.
void TFrameGroupTreeMenu::AfterMove(QTreeWidgetItem* ANode)
{
    if (TFaceGroup* face = FaceOf(ANode))
        face->Display();
    TryExpandGroupAll();
    tvMenu->viewport()->update();
    SaveTreeOrder();
}

void TFrameGroupTreeMenu::MoveUp()
{
    QTreeWidgetItem* node = GetSelectedGroupNode();
    // At the end of its siblings MoveUp returns false and no order is saved.
    if (node && TTreeNodeHelper::MoveUp(node))
        AfterMove(node);
}

void TFrameGroupTreeMenu::MoveDown()
{
    QTreeWidgetItem* node = GetSelectedGroupNode();
    if (node && TTreeNodeHelper::MoveDown(node))
        AfterMove(node);
}

// Writes a new parent to the table; 0 makes the group first-level. True means the caller may go on
// to move the node, and that includes a parent that is already the right one. On false the tree
// has been rebuilt and the caller's node pointers are gone, so it must return at once.
bool TFrameGroupTreeMenu::StoreParent(int AGroupID, int AParentGroupID)
{
    TGroup* group = GroupList() ? GroupList()->Find_ByGroupID(AGroupID) : nullptr;
    if (!group)
        return true;
    if (group->ParentGroupID == AParentGroupID)
        return true;
    // DB_Update is called on the cached object, so the new parent is set first and put back if the
    // write fails.
    const int old = group->ParentGroupID;
    group->ParentGroupID = AParentGroupID;
    if (group->DB_Update())
        return true;
    group->ParentGroupID = old;
    // The tree must not show a move the table does not hold.
    TProcedure::MsgBox(this,
        QStringLiteral("移动分组【%1】失败，请重试！\n\n%2")
            .arg(group->GroupName, AnyDB().LastExceptionMessage),
        QStringLiteral("移动分组"), 16);
    BuildTree();
    return false;
}

void TFrameGroupTreeMenu::MoveToFirstLevel()
{
    QTreeWidgetItem* node = GetSelectedGroupNode();
    QTreeWidgetItem* all = GroupAllNode();
    if (!node || !all || TreeLevel(node) != 2)
        return;
    const int id = FaceOf(node)->FGroupID;
    // Stored before the node moves, since a failure rebuilds the tree and frees the node.
    if (!StoreParent(id, 0))
        return;
    TTreeNodeHelper::MoveTo_AddChild(node, all);
    AfterMove(node);
}

// Puts the selected group under a first-level group. As the tree has only two group levels, the
// children of a moved first-level group cannot stay below it; they become children of the target
// as well, after the user has agreed.
void TFrameGroupTreeMenu::MoveToGroup(int AGroupID)
{
    QTreeWidgetItem* node = GetSelectedGroupNode();
    QTreeWidgetItem* target = FindNode_ByGroupID(AGroupID);
    if (!node || !target || node == target)
        return;
    const TFaceGroup* face = FaceOf(node);
    QList<QTreeWidgetItem*> moving {node};
    if (TreeLevel(node) == 1 && node->childCount() > 0) {
        const TGroup* group = GetSelectedGroup();
        const QString name = group ? group->GroupName : node->text(0);
        if (TProcedure::MsgBox(this,
                QStringLiteral("<%1>分组下还有 %2 个二级分组，真的要全部移动吗？")
                    .arg(name)
                    .arg(node->childCount()),
                QStringLiteral("移动分组"), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != 6)
            return;
        // The children are collected before anything moves, because taking nodes away changes
        // childCount() and the indexes.
        for (int i = 0; i < node->childCount(); ++i)
            moving << node->child(i);
    }
    // Rows first: a failure rebuilds the tree from the table and stops.
    for (QTreeWidgetItem* n : moving)
        if (!StoreParent(FaceOf(n)->FGroupID, AGroupID))
            return;
    // Reached only when every row has been stored, so the nodes in the list are still valid.
    for (QTreeWidgetItem* n : moving)
        TTreeNodeHelper::MoveTo_AddChild(n, target);
    Q_UNUSED(face);
    // AfterMove redraws one node only, and several may have moved.
    RefreshAllGroupNodes();
    AfterMove(node);
}

// --- dragging group nodes ---

bool TFrameGroupTreeMenu::CanDropNode(QTreeWidgetItem* ADragged, QTreeWidgetItem* ATarget) const
{
    // Spacers carry no data and are refused here as targets.
    if (!FaceOf(ADragged) || !ATarget || !TTreeNodeHelper::HasData(ATarget))
        return false;
    // A target one level below the dragged node is refused, so a first-level group cannot land on
    // a second-level one, its own children included.
    if (TreeLevel(ATarget) == TreeLevel(ADragged) + 1)
        return false;
    return FaceOf(ATarget) || ATarget == GroupAllNode();
}

// The levels of both nodes decide the outcome. Within one parent only the order changes; otherwise
// the new parent is stored before the node is moved. AfterMove then saves the order in either
// case.
void TFrameGroupTreeMenu::DropNode(QTreeWidgetItem* ADragged, QTreeWidgetItem* ATarget)
{
    if (!CanDropNode(ADragged, ATarget) || ADragged == ATarget)
        return;
    const int draggedLevel = TreeLevel(ADragged);
    const int id = FaceOf(ADragged)->FGroupID;
    if (ATarget == GroupAllNode()) {
        // Dropping on GroupAll turns a second-level group into a first-level one. A first-level
        // group is already there, so nothing happens.
        if (draggedLevel != 2 || !StoreParent(id, 0))
            return;
        TTreeNodeHelper::MoveTo_AddChild(ADragged, ATarget);
    } else {
        const int targetLevel = TreeLevel(ATarget);
        const int targetID = FaceOf(ATarget)->FGroupID;
        if (draggedLevel == 1 && targetLevel == 1) {
            TTreeNodeHelper::MoveTo_SameLevel(ADragged, ATarget);
        } else if (draggedLevel == 2 && targetLevel == 1) {
            // Dropping on a first-level group makes the dragged one its child.
            if (!StoreParent(id, targetID))
                return;
            TTreeNodeHelper::MoveTo_AddChild(ADragged, ATarget);
        } else if (draggedLevel == 2 && targetLevel == 2) {
            if (ADragged->parent() == ATarget->parent()) {
                TTreeNodeHelper::MoveTo_SameLevel(ADragged, ATarget);
            } else {
                // The target is a child of another group, so the dragged one takes that group as
                // its parent and is placed before the target.
                if (!StoreParent(id, FaceOf(ATarget->parent()) ? FaceOf(ATarget->parent())->FGroupID : 0))
                    return;
                TTreeNodeHelper::MoveBefore(ADragged, ATarget);
            }
        } else {
            return;
        }
    }
    AfterMove(ADragged);
}

// --- dropping list rows ---

void TFrameGroupTreeMenu::SetAllowDragDBGrid(TDBGridEh* AGrid)
{
    FAllowDragDBGrid = AGrid;
    // Passing null switches the dropping of rows off again.
    tvMenu->viewport()->setAcceptDrops(AGrid != nullptr);
}

// Rows can be dropped on group nodes only, and only while the grid has an open data set with at
// least one row. The event filter asks this on each drag move to set the drop feedback.
bool TFrameGroupTreeMenu::CanDropGridRows(QTreeWidgetItem* ATarget) const
{
    if (!FAllowDragDBGrid || !FaceOf(ATarget))
        return false;
    const TDataSet* ds = FAllowDragDBGrid->DataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

bool TFrameGroupTreeMenu::DropGridRows(QTreeWidgetItem* ATarget)
{
    if (!CanDropGridRows(ATarget))
        return false;
    const int groupID = FaceOf(ATarget)->FGroupID;
    if (groupID < 1)
        return false;
    // The grid must sit directly in a TBaseFrameDataGrid, which changes the group of the rows
    // itself; under another parent the drop is refused.
    auto* frame = qobject_cast<TBaseFrameDataGrid*>(FAllowDragDBGrid->parentWidget());
    return frame && frame->DB_ChangeGroupID_AfterDrag(groupID);
}

// --- mouse ---

void TFrameGroupTreeMenu::tvMenuMouseDown(Qt::MouseButton AButton, const QPoint& APos)
{
    if (AButton != Qt::LeftButton)
        return;
    QTreeWidgetItem* node = tvMenu->itemAt(APos);
    // A drag can start only on a group node, so menu items and spacers merely react to clicks.
    const bool onText = node && FaceOf(node) && tvMenu->visualItemRect(node).contains(APos);
    FMouseDownInfoForDrag = onText ? TMouseDownInfo {node, APos} : TMouseDownInfo {};
    FIsDragging = false;
}

// Turns a press into a drag once the pointer has moved far enough. FIsDragging then stays set
// until the release, so the cursor is set only once.
void TFrameGroupTreeMenu::tvMenuMouseMove(Qt::MouseButtons AButtons, const QPoint& APos)
{
    if (!(AButtons & Qt::LeftButton) || !FMouseDownInfoForDrag.Node || FIsDragging)
        return;
    const QPoint d = APos - FMouseDownInfoForDrag.Pos;
    if (qAbs(d.x()) > framegrouptreemenu_detail::DragDistance
        || qAbs(d.y()) > framegrouptreemenu_detail::DragDistance) {
        FIsDragging = true;
        tvMenu->viewport()->setCursor(Qt::DragMoveCursor);
    }
}

void TFrameGroupTreeMenu::tvMenuMouseUp(Qt::MouseButton AButton, const QPoint& APos)
{
    QTreeWidgetItem* node = tvMenu->itemAt(APos);
    if (AButton == Qt::LeftButton && FIsDragging) {
        QTreeWidgetItem* dragged = FMouseDownInfoForDrag.Node;
        // The state is cleared before DropNode, which may show a message box or rebuild the tree;
        // dragged keeps the node pointer for the call.
        FIsDragging = false;
        FMouseDownInfoForDrag = {};
        tvMenu->viewport()->unsetCursor();
        // Releasing away from any node ends the drag without a move.
        if (dragged && node)
            DropNode(dragged, node);
        return;
    }
    FMouseDownInfoForDrag = {};
    if (!node)
        return;
    if (AButton == Qt::LeftButton) {
        tvMenu->setCurrentItem(node);
        TTreeNodeHelper::ExecuteMenuItem(node);
    } else if (AButton == Qt::RightButton) {
        tvMenu->setCurrentItem(node);
        // The group menu opens only within the GroupAll branch, after the node has become current,
        // because UpdateGroupMenu reads the selection.
        if (IsUnderGroupAll(node))
            pmGroup->popup(tvMenu->viewport()->mapToGlobal(APos));
    }
}

// Returning true withholds an event from the tree widget. Left presses pass through, while moves
// during a drag and all releases stop here, so that selection and commands are decided by the
// handlers above.
bool TFrameGroupTreeMenu::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == tvMenu->viewport()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            tvMenuMouseDown(e->button(), e->position().toPoint());
            if (e->button() == Qt::RightButton)
                return true; // selection follows the release
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            tvMenuMouseMove(e->buttons(), e->position().toPoint());
            if (FIsDragging)
                return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            tvMenuMouseUp(e->button(), e->position().toPoint());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The cast fits both event types, since QDragEnterEvent derives from QDragMoveEvent.
            auto* e = static_cast<QDragMoveEvent*>(AEvent);
            if (!framegrouptreemenu_detail::IsFromGrid(e, FAllowDragDBGrid))
                break;
            if (CanDropGridRows(tvMenu->itemAt(e->position().toPoint())))
                e->acceptProposedAction();
            else if (AEvent->type() == QEvent::DragEnter)
                e->acceptProposedAction(); // keeps move events coming over other nodes
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(AEvent);
            // Drags from elsewhere leave the switch and get the default handling below.
            if (!framegrouptreemenu_detail::IsFromGrid(e, FAllowDragDBGrid))
                break;
            if (DropGridRows(tvMenu->itemAt(e->position().toPoint())))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        default:
            break;
        }
    }
    return TFrame::eventFilter(AWatched, AEvent);
}

// Saves the order of the nodes as they now stand. The states are read again first, and this tree's
// keys are merged in rather than replacing the text, because the tree shows the groups of one kind
// only.
void TFrameGroupTreeMenu::SaveTreeOrder()
{
    TSys* sys = Sys();
    if (!sys || !sys->States() || !sys->States()->Group)
        return;
    sys->States()->ReadFromSys();
    sys->States()->Group->MergePartOrders(GetGroupOrdersText());
    if (sys->States()->SaveToDB())
        return;
    // The tree must not show an order the table does not hold.
    const QString reason = AnyDB().LastExceptionMessage;
    // Drops the merged order that was not saved. The reason was copied beforehand, so that this
    // read cannot replace the message.
    sys->States()->ReadFromSys();
    TProcedure::MsgBox(
        this, QStringLiteral("保存分组顺序失败，请重试！\n\n%1").arg(reason), QStringLiteral("移动分组"), 16);
    BuildTree();
}

// --- TGroupMoveMenuHelper ---

void TGroupMoveMenuHelper::BuildSubItems(TGroupKind AGroupKind, QAction* AParentMenuItem, int ACurrentGroupID,
    std::function<void(int AGroupID)> AOnClick)
{
    // The entries go into the submenu of the given item; an item without one is left as it is.
    QMenu* menu = AParentMenuItem ? AParentMenuItem->menu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    TGroupList* list = GroupList();
    if (!list)
        return;
    list->LoadRecords_All();
    std::unique_ptr<TGroupList> groups = list->PickList_ByGroupKind(AGroupKind);
    groups->Sort_ByLastOrdersText();
    // The action group is exclusive, so at most one entry is checked. If ACurrentGroupID is not
    // listed, none starts out checked.
    auto* radio = new QActionGroup(menu);
    auto add = [&](const TGroup* AGroup, const QString& ACaption) {
        QAction* a = menu->addAction(ACaption);
        a->setData(AGroup->GroupID);
        a->setCheckable(true);
        a->setChecked(AGroup->GroupID == ACurrentGroupID);
        radio->addAction(a);
        const int key = AGroup->GroupID;
        // The callback and the key are captured by value, because the picked list and the
        // arguments are gone by the time an entry is clicked.
        QObject::connect(a, &QAction::triggered, menu, [AOnClick, key] {
            if (AOnClick)
                AOnClick(key);
        });
    };
    for (int i = 0; i < groups->Count(); ++i) {
        const TGroup* first = groups->Items(i);
        if (!first->IsFirstGroup())
            continue;
        add(first, first->GroupName);
        // The inner scan places the children directly below their parent, wherever the saved order
        // has them.
        for (int j = 0; j < groups->Count(); ++j)
            if (groups->Items(j)->ParentGroupID == first->GroupID)
                add(groups->Items(j), QStringLiteral("   ") + groups->Items(j)->GroupName);
    }
}
