/*
 * Gives QTreeWidget and its items the operations of a navigation tree: finding, selecting, moving
 * and running nodes. What a node carries (a menu item or an object, and image indexes) is stored
 * in item data roles on column 0, so the free functions keep no state; the event object attached
 * to a tree holds the handlers. Lookups walk the tree and read nodes through the node accessors,
 * with null standing for nothing found. Moves end in one routine that takes the node out, puts it
 * back and restores what Qt drops on the way. Mouse input reaches a handler only after the tree
 * has processed it.
 */
#include "utils/widgets/TreeViewHelper.h"

#include "utils/system/ImageList.h"
#include "utils/system/ItemDataRoles.h"
#include "utils/text/KestObject.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/FaceForTreeNode.h"
#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

namespace treeviewhelper_detail {

// An unset role reads as -1, the same as a stored -1, so callers need not tell the two apart.
int ReadIndex(const QTreeWidgetItem* node, int role)
{
    if (!node)
        return -1;
    const QVariant v = node->data(0, role);
    return v.isValid() ? v.toInt() : -1;
}

// The node shows the pictures of its tree's image list, if the tree has one.
void ShowImages(QTreeWidgetItem* node)
{
    // A node outside a tree has no image list to draw from: its indexes are stored, but no icon is
    // built.
    const TImageList* images = node->treeWidget() ? TImageList::GetImages(node->treeWidget()) : nullptr;
    if (images) {
        node->setIcon(0,
            images->IconOf(
                ReadIndex(node, ItemDataRole::ImageIndex), ReadIndex(node, ItemDataRole::SelectedIndex)));
    }
}

void WriteIndex(QTreeWidgetItem* node, int role, int value)
{
    // An unchanged value stops here, so writing the same index again neither signals a change nor
    // rebuilds the icon.
    if (!node || ReadIndex(node, role) == value)
        return;
    node->setData(0, role, value);
    // The icon is built from ImageIndex and SelectedIndex alone, so a new StateIndex needs no
    // rebuild.
    if (role != ItemDataRole::StateIndex)
        ShowImages(node);
}

QTreeWidgetItem* NewNode()
{
    auto* node = new QTreeWidgetItem();
    // Stored directly, because WriteIndex would skip -1: an unset role already reads as that.
    node->setData(0, ItemDataRole::ImageIndex, -1);
    node->setData(0, ItemDataRole::SelectedIndex, -1);
    return node;
}

// The children of a node, or the top-level nodes of the tree for none.
int ChildCount(const QTreeWidget* tree, const QTreeWidgetItem* parent)
{
    // The tree is used only when parent is null, so it may be null whenever a parent is given;
    // ChildAt works the same way.
    return parent ? parent->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem* ChildAt(const QTreeWidget* tree, const QTreeWidgetItem* parent, int index)
{
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

bool IsInSubtreeOf(const QTreeWidgetItem* node, const QTreeWidgetItem* root)
{
    // The climb starts at the node itself, so a node counts as part of its own subtree.
    for (const QTreeWidgetItem* p = node; p; p = p->parent()) {
        if (p == root)
            return true;
    }
    return false;
}

void CollectExpanded(QTreeWidgetItem* node, QHash<QTreeWidgetItem*, bool>& expanded)
{
    // The view keeps the expanded state, not the item, so this has to run while the subtree is
    // still in its tree.
    expanded.insert(node, node->isExpanded());
    for (int i = 0; i < node->childCount(); ++i)
        CollectExpanded(node->child(i), expanded);
}

// Takes the node out and puts it under ANewParent (top level for null) at
// AIndex counted without the node (-1 = last). Qt forgets a taken subtree's
// expanded state and the node's selection; both come back.
bool Relocate(QTreeWidgetItem* node, QTreeWidgetItem* newParent, int index)
{
    QTreeWidget* tree = node->treeWidget();
    if (!tree)
        return false;
    // Both flags are read before the node is taken out; afterwards the tree's current item can no
    // longer be this node.
    const bool selected = node->isSelected();
    const bool current = tree->currentItem() == node;
    QHash<QTreeWidgetItem*, bool> expanded;
    CollectExpanded(node, expanded);

    if (QTreeWidgetItem* oldParent = node->parent())
        oldParent->takeChild(oldParent->indexOfChild(node));
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));

    // Counted after the take, so the node itself is not included. Moving A to the end of A B C
    // with -1 finds a count of 2, and inserting at 2 gives B C A.
    const int count = ChildCount(tree, newParent);
    if (index < 0 || index > count)
        index = count;
    if (newParent)
        newParent->insertChild(index, node);
    else
        tree->insertTopLevelItem(index, node);

    // setExpanded acts through the view, so it has no effect until the nodes are back in the tree.
    for (auto it = expanded.cbegin(); it != expanded.cend(); ++it)
        it.key()->setExpanded(it.value());
    // NoUpdate makes the node current without touching the selection, which the next step restores
    // on its own.
    if (current)
        tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    if (selected)
        node->setSelected(true);
    return true;
}

// Both in one tree, and the target outside the node's own subtree.
bool CanMove(const QTreeWidgetItem* node, const QTreeWidgetItem* target)
{
    if (!node || !target || !node->treeWidget() || node->treeWidget() != target->treeWidget())
        return false;
    // IsInSubtreeOf also counts the node itself, so target == node is let through here and each
    // caller decides what it means: MoveBefore reports success, MoveTo_AddChild refuses.
    return !IsInSubtreeOf(target, node) || target == node;
}

void SelectNode(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // Clearing first and then making the node current with NoUpdate leaves setSelected as the one
    // step that selects, so no earlier selection stays beside the node.
    tree->clearSelection();
    tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    node->setSelected(true);
}

// The part of the node's row that its icon and text cover.
QRect ContentRect(const QTreeWidget* tree, QTreeWidgetItem* node)
{
    const QRect cell = tree->visualItemRect(node);
    // A node that is not laid out, for example under a collapsed parent, gets an empty rectangle,
    // which contains no point.
    if (!cell.isValid())
        return {};
    const QStyle* style = tree->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    int width = 0;
    // Icon and text each add their width plus a margin on both sides. A node with neither keeps
    // width 0 and cannot be hit, which is how the spacer rows of InsertEmptyNodes ignore clicks.
    if (!node->icon(0).isNull()) {
        // A tree without an icon size of its own draws at the style's small icon size, so the same
        // size is measured here.
        const QSize icon = tree->iconSize().isValid()
            ? tree->iconSize()
            : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree),
                style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree));
        width += icon.width() + 2 * margin;
    }
    const QString text = node->text(0);
    if (!text.isEmpty()) {
        const QFontMetrics fm(node->font(0));
        width += fm.horizontalAdvance(text) + 2 * margin;
    }
    // With a margin of 3, a 16 pixel icon and a 40 pixel text give 22 + 46 = 68: in a 200 pixel
    // cell only the left 68 pixels count, while a 50 pixel cell cuts the area to 50.
    return QRect(cell.left(), cell.top(), qMin(width, cell.width()), cell.height());
}

QTreeWidgetItem* NodeOnItemAt(const QTreeWidget* tree, int x, int y)
{
    if (!tree)
        return nullptr;
    QTreeWidgetItem* node = tree->itemAt(x, y);
    if (!node)
        return nullptr;
    // itemAt accepts blank parts of the row too, so this test is what narrows the hit to icon and
    // text.
    return ContentRect(tree, node).contains(x, y) ? node : nullptr;
}

// Any part of the row counts, also right of the last column.
QTreeWidgetItem* NodeOnRowAt(const QTreeWidget* tree, int x, int y)
{
    if (!tree)
        return nullptr;
    QTreeWidgetItem* node = tree->itemAt(x, y);
    // itemAt finds nothing right of the last column. The second try keeps y and takes a point just
    // inside column 0, so the row alone decides; below the last row the result is still null.
    if (!node)
        node = tree->itemAt(tree->header()->sectionViewportPosition(0) + 1, y);
    return node;
}

const QAction* MenuItemOf(const QTreeWidgetItem* node)
{
    return TTreeNodeHelper::GetDataAsMenuItem(node);
}

// A disabled item does nothing, like the platform's menu item click.
void RunMenuItem(QAction* item)
{
    if (item)
        item->trigger();
}

} // namespace treeviewhelper_detail

// --- TTreeViewEvents ---

TTreeViewEvents::TTreeViewEvents(QTreeWidget* ATree)
    : QObject(ATree)
    , m_tree(ATree)
{
    // The tree is the parent, so it owns this object and deletes it along with itself.
    setObjectName(QStringLiteral("TreeViewEvents"));
    // Two filters are needed: mouse events arrive at the viewport, key events at the tree itself.
    ATree->viewport()->installEventFilter(this);
    ATree->installEventFilter(this);
    connect(ATree, &QTreeWidget::itemCollapsed, this, &TTreeViewEvents::NodeCollapsed);
}

TTreeViewEvents* TTreeViewEvents::Of(QTreeWidget* ATree)
{
    if (!ATree)
        return nullptr;
    // An existing object is reused, since a second one would filter and redeliver the same mouse
    // events again.
    if (TTreeViewEvents* events = Find(ATree))
        return events;
    return new TTreeViewEvents(ATree);
}

TTreeViewEvents* TTreeViewEvents::Find(const QTreeWidget* ATree)
{
    // The constructor makes the object a direct child of its tree, so looking no deeper avoids
    // picking up the events of another tree nested inside this one.
    return ATree ? ATree->findChild<TTreeViewEvents*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Returns true for an event that is used up here and false for one the target should handle as
// usual. Keys are taken before the tree sees them; mouse buttons are first sent to the viewport
// again from here and then passed to the handler.
bool TTreeViewEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress && OnKeyRun) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool run
            = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, so that one is masked out;
        // Shift+Enter and the like go on to the tree. Ignoring auto-repeat makes a held key run
        // the node once.
        if (run && !key->isAutoRepeat() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && m_tree->currentItem()) {
            OnKeyRun(m_tree, m_tree->currentItem());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((!press && !release) || watched != m_tree->viewport())
        return QObject::eventFilter(watched, event);
    // The event sent below comes back through this filter. Returning false hands it to the
    // viewport; without the flag it would be sent again without end.
    if (m_redelivering)
        return false;
    // A copy, so the function being run stays alive even if it closes the screen and destroys this
    // object, or if the member is assigned anew meanwhile.
    const TMouseEvent handler = press ? OnMouseDown : OnMouseUp;
    if (!handler)
        return false;
    // The tree handles the event first (selection, focus), as the platform's
    // does before its handlers run; then the handler. Either may close the
    // screen that holds the tree, and the event then goes no further.
    QPointer<QObject> alive(watched);
    QPointer<TTreeViewEvents> self(this);
    m_redelivering = true;
    QCoreApplication::sendEvent(watched, event);
    // The flag is a member, so it may be written only while this object still exists.
    if (self)
        m_redelivering = false;
    // Accepted, together with the true returned below, so that Qt does not offer the event to the
    // parent widget.
    event->setAccepted(true);
    if (!alive || !self)
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    handler(m_tree, mouse->button(), mouse->modifiers(), p.x(), p.y());
    return true;
}

// Qt signals the collapse after it has happened, so the handler sees a node that is already
// closed. allow starts as true: a handler that leaves it alone lets the collapse stand.
void TTreeViewEvents::NodeCollapsed(QTreeWidgetItem* ANode)
{
    if (!OnCollapsing || !ANode)
        return;
    bool allow = true;
    OnCollapsing(m_tree, ANode, allow);
    // The node is used again after the handler returns, so a handler that refuses must not have
    // deleted it.
    if (!allow)
        ANode->setExpanded(true);
}

// --- TCustomTreeViewHelper ---

namespace TCustomTreeViewHelper {

// With a parent given, tv is only checked for null; the node then lands wherever that parent
// lives.
QTreeWidgetItem* AddChildNode(QTreeWidget* tv, QTreeWidgetItem* AParentNode)
{
    if (!tv)
        return nullptr;
    QTreeWidgetItem* node = treeviewhelper_detail::NewNode();
    if (AParentNode)
        AParentNode->addChild(node);
    else
        tv->addTopLevelItem(node);
    return node;
}

QTreeWidgetItem* GetNodeAt_OnItem(const QTreeWidget* tv, int X, int Y)
{
    return treeviewhelper_detail::NodeOnItemAt(tv, X, Y);
}

// The same test as GetNodeAt_OnItem, whose area already covers the icon.
QTreeWidgetItem* GetNodeAt_OnItemOrIcon(const QTreeWidget* tv, int X, int Y)
{
    return treeviewhelper_detail::NodeOnItemAt(tv, X, Y);
}

QTreeWidgetItem* SelectFirstNode(QTreeWidget* tv)
{
    if (!tv || tv->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* node = tv->topLevelItem(0);
    TTreeNodeHelper::SelectAndMakeVisible(node);
    return node;
}

} // namespace TCustomTreeViewHelper

// --- TTreeViewHelper ---

namespace TTreeViewHelper {

// With several nodes selected the current one wins. If the current one is not selected, the first
// of selectedItems() is returned.
QTreeWidgetItem* GetSelected(const QTreeWidget* tv)
{
    if (!tv)
        return nullptr;
    QTreeWidgetItem* current = tv->currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = tv->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void DeleteChildrenExcept(QTreeWidget* tv, QTreeWidgetItem* AParentNode, QTreeWidgetItem* AKeptNode)
{
    if (!tv)
        return;
    // The earlier setting is restored, not plain true, so a caller that had already turned updates
    // off keeps them off.
    const bool updates = tv->updatesEnabled();
    tv->setUpdatesEnabled(false);
    for (int i = 0, n = treeviewhelper_detail::ChildCount(tv, AParentNode); i < n; ++i) {
        QTreeWidgetItem* child = treeviewhelper_detail::ChildAt(tv, AParentNode, i);
        // Only grandchildren are removed, so the count n and the positions of the children hold
        // throughout the loop. takeChildren detaches the nodes before they are deleted.
        if (child != AKeptNode)
            qDeleteAll(child->takeChildren());
    }
    tv->setUpdatesEnabled(updates);
}

QTreeWidgetItem* FindNodeByMenuItem(const QTreeWidget* tv, const QAction* AMenuItem)
{
    if (!tv || !AMenuItem)
        return nullptr;
    // The iterator wants a non-const tree, hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tv)); *it; ++it) {
        // Only a menu item stored directly on the node is compared. A node whose
        // TFaceForTreeMenuItem names the item is not found here, nor by the tag search below.
        if (treeviewhelper_detail::MenuItemOf(*it) == AMenuItem)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* FindNodeByMenuItemTag(const QTreeWidget* tv, qintptr ATag)
{
    if (!tv || ATag == 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tv)); *it; ++it) {
        const QAction* item = treeviewhelper_detail::MenuItemOf(*it);
        if (item && TMenuItemHelper::GetTag(item) == ATag)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* FindNodeByText(const QTreeWidget* tv, const QString& AText)
{
    if (!tv || AText.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tv)); *it; ++it) {
        if (prim::SameTextAscii((*it)->text(0), AText))
            return *it;
    }
    return nullptr;
}

// Looks at top-level nodes only; the same text deeper in the tree is not found.
QTreeWidgetItem* FindRootNodeByText(const QTreeWidget* tv, const QString& AText)
{
    if (!tv || AText.isEmpty())
        return nullptr;
    for (int i = 0, n = tv->topLevelItemCount(); i < n; ++i) {
        if (prim::SameTextAscii(tv->topLevelItem(i)->text(0), AText))
            return tv->topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem* GetLastRootNode(const QTreeWidget* tv)
{
    const int n = tv ? tv->topLevelItemCount() : 0;
    return n > 0 ? tv->topLevelItem(n - 1) : nullptr;
}

QAction* GetSelectedMenuItem(const QTreeWidget* tv)
{
    return TTreeNodeHelper::GetDataAsMenuItem(GetSelected(tv));
}

TObject* GetSelectedData(const QTreeWidget* tv)
{
    return TTreeNodeHelper::GetData(GetSelected(tv));
}

QTreeWidgetItem* GetSelectedParentNode(const QTreeWidget* tv)
{
    const QTreeWidgetItem* node = GetSelected(tv);
    return node ? node->parent() : nullptr;
}

bool ExecuteSelectedMenuItem(QTreeWidget* tv)
{
    QTreeWidgetItem* node = GetSelected(tv);
    return node && TTreeNodeHelper::ExecuteMenuItem(node);
}

void InsertEmptyNodes(QTreeWidget* tv, bool ASkip)
{
    if (!tv || ASkip)
        return;
    // Runs from the end so that an insertion shifts only nodes already handled: A B C becomes A B
    // _ C at i = 2, then A _ B _ C at i = 1. A second call would treat the spacers as nodes and
    // add more.
    for (int i = tv->topLevelItemCount() - 1; i >= 1; --i)
        tv->insertTopLevelItem(i, treeviewhelper_detail::NewNode());
}

QTreeWidgetItem* MakeFirstNodeVisible(QTreeWidget* tv)
{
    if (!tv || tv->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* node = tv->topLevelItem(0);
    tv->scrollToItem(node);
    return node;
}

QTreeWidgetItem* SelectFirstChildOfFirstNode(QTreeWidget* tv, bool AScroll)
{
    if (!tv || tv->topLevelItemCount() == 0)
        return nullptr;
    // child(0) is null for a node without children, so no separate count check is needed.
    QTreeWidgetItem* node = tv->topLevelItem(0)->child(0);
    if (!node)
        return nullptr;
    treeviewhelper_detail::SelectNode(tv, node);
    if (AScroll)
        tv->scrollToItem(node);
    return node;
}

QTreeWidgetItem* SelectFirstLeaf(QTreeWidget* tv)
{
    if (!tv || tv->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* node = tv->topLevelItem(0);
    // A first top-level node without children is itself the leaf.
    while (node->childCount() > 0)
        node = node->child(0);
    treeviewhelper_detail::SelectNode(tv, node);
    return node;
}

bool SelectNodeAt(QTreeWidget* tv, int X, int Y)
{
    QTreeWidgetItem* node = treeviewhelper_detail::NodeOnRowAt(tv, X, Y);
    if (!node)
        return false;
    // A node already selected is left alone, so a click on one of several selected nodes keeps
    // them all selected.
    if (!node->isSelected())
        treeviewhelper_detail::SelectNode(tv, node);
    return true;
}

QTreeWidgetItem* SelectNodeByMenuItem(QTreeWidget* tv, const QAction* AMenuItem)
{
    QTreeWidgetItem* node = FindNodeByMenuItem(tv, AMenuItem);
    if (node)
        TTreeNodeHelper::SelectAndMakeVisible(node);
    return node;
}

QTreeWidgetItem* SelectNodeByMenuItemTag(QTreeWidget* tv, qintptr ATag)
{
    QTreeWidgetItem* node = FindNodeByMenuItemTag(tv, ATag);
    if (node)
        TTreeNodeHelper::SelectAndMakeVisible(node);
    return node;
}

void SetSelectedNodeText(QTreeWidget* tv, const QString& AText)
{
    if (QTreeWidgetItem* node = GetSelected(tv))
        node->setText(0, AText);
}

bool SetNodeTextByMenuItem(QTreeWidget* tv, const QAction* AMenuItem, const QString& AText)
{
    QTreeWidgetItem* node = FindNodeByMenuItem(tv, AMenuItem);
    if (!node)
        return false;
    node->setText(0, AText);
    return true;
}

bool SetImageIndexByMenuItem(QTreeWidget* tv, const QAction* AMenuItem, int AImageIndex)
{
    QTreeWidgetItem* node = FindNodeByMenuItem(tv, AMenuItem);
    if (!node)
        return false;
    TTreeNodeHelper::SetImageIndexes(node, AImageIndex);
    return true;
}

void SetImageIndex_ByLevel(QTreeWidget* tv, int ALevel, int AImageIndex)
{
    if (!tv)
        return;
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        if (TTreeNodeHelper::GetLevel(*it) == ALevel)
            TTreeNodeHelper::SetImageIndexes(*it, AImageIndex);
    }
}

void SetImageIndex_Level0(QTreeWidget* tv, int AImageIndex)
{
    SetImageIndex_ByLevel(tv, 0, AImageIndex);
}

void SetImageIndex_Level1(QTreeWidget* tv, int AImageIndex)
{
    SetImageIndex_ByLevel(tv, 1, AImageIndex);
}

void SetImageIndex_Level2(QTreeWidget* tv, int AImageIndex)
{
    SetImageIndex_ByLevel(tv, 2, AImageIndex);
}

// Hands the node under the point to the keyboard handler, so both inputs select and run alike; a
// point beside the content gives null, which that handler ignores.
void DoMouseUp_RunMenuItem(
    QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    DoKeyRun_RunMenuItem(Sender, TCustomTreeViewHelper::GetNodeAt_OnItemOrIcon(Sender, X, Y));
}

void DoKeyRun_RunMenuItem(QTreeWidget* Sender, QTreeWidgetItem* node)
{
    if (!node || !TTreeNodeHelper::HasData(node))
        return;
    // The selection is set before the item runs, so code triggered by it already finds this node
    // through GetSelected.
    if (!node->isSelected())
        treeviewhelper_detail::SelectNode(Sender, node);
    if (QAction* item = TTreeNodeHelper::GetDataAsMenuItem(node)) {
        // The action's directly connected slots run inside trigger() and may change the tree, so
        // neither node nor Sender is used after it.
        treeviewhelper_detail::RunMenuItem(item);
        return;
    }
    // An object of another type fails the cast: its node is still selected, but nothing runs.
    if (auto* face = dynamic_cast<TFaceForTreeMenuItem*>(TTreeNodeHelper::GetData(node)))
        treeviewhelper_detail::RunMenuItem(face->FMenuItem);
}

// The flag goes back to NodeCollapsed, which then expands the node again.
void DoCollapsing_Refuse(QTreeWidget* Sender, QTreeWidgetItem* Node, bool& AllowCollapse)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Node);
    AllowCollapse = false;
}

} // namespace TTreeViewHelper

// --- TTreeNodeHelper ---

namespace TTreeNodeHelper {

QAction* GetDataAsMenuItem(const QTreeWidgetItem* ANode)
{
    if (!ANode)
        return nullptr;
    // The QPointer turns null once the action is destroyed, so a node never hands out a dangling
    // menu item. An unset role gives a null pointer too.
    return ANode->data(0, ItemDataRole::MenuItem).value<QPointer<QAction>>().data();
}

void SetDataAsMenuItem(QTreeWidgetItem* ANode, QAction* AMenuItem)
{
    if (!ANode)
        return;
    // The two roles exclude each other: setting either one clears the other, and a null argument
    // leaves both empty. An object held until now is forgotten, not freed.
    ANode->setData(0, ItemDataRole::Data, QVariant());
    if (AMenuItem)
        ANode->setData(0, ItemDataRole::MenuItem, QVariant::fromValue(QPointer<QAction>(AMenuItem)));
    else
        ANode->setData(0, ItemDataRole::MenuItem, QVariant());
}

TObject* GetData(const QTreeWidgetItem* ANode)
{
    if (!ANode)
        return nullptr;
    // The address is stored as a plain number, and an unset role reads as 0, hence null. Unlike
    // with menu items, nothing notices when the object dies, so whoever deletes it elsewhere must
    // also clear it here.
    return reinterpret_cast<TObject*>(ANode->data(0, ItemDataRole::Data).value<quintptr>());
}

void SetData(QTreeWidgetItem* ANode, TObject* AData)
{
    if (!ANode)
        return;
    ANode->setData(0, ItemDataRole::MenuItem, QVariant());
    // Storing the address gives the node no ownership: deleting the node leaves the object alive,
    // and FreeData is the call that deletes it.
    if (AData)
        ANode->setData(0, ItemDataRole::Data, QVariant::fromValue(reinterpret_cast<quintptr>(AData)));
    else
        ANode->setData(0, ItemDataRole::Data, QVariant());
}

bool HasData(const QTreeWidgetItem* ANode)
{
    return GetDataAsMenuItem(ANode) || GetData(ANode);
}

bool ExecuteMenuItem(QTreeWidgetItem* ANode)
{
    if (QAction* item = GetDataAsMenuItem(ANode)) {
        treeviewhelper_detail::RunMenuItem(item);
        // True means an item was found and triggered, even if it is disabled and so did nothing.
        return true;
    }
    if (auto* face = dynamic_cast<TFaceForTreeMenuItem*>(GetData(ANode))) {
        if (face->FMenuItem) {
            treeviewhelper_detail::RunMenuItem(face->FMenuItem);
            return true;
        }
    }
    return false;
}

void FreeData(QTreeWidgetItem* ANode)
{
    TObject* data = GetData(ANode);
    if (!data)
        return;
    // Cleared first: a face's destructor may look at its node.
    ANode->setData(0, ItemDataRole::Data, QVariant());
    delete data;
}

QTreeWidgetItem* AddChildNode(QTreeWidgetItem* ANode, const QString& AText)
{
    if (!ANode || !ANode->treeWidget())
        return nullptr;
    QTreeWidgetItem* node = treeviewhelper_detail::NewNode();
    node->setText(0, AText);
    ANode->addChild(node);
    return node;
}

QTreeWidgetItem* FindChild_ByText(const QTreeWidgetItem* ANode, const QString& AText)
{
    if (!ANode)
        return nullptr;
    for (int i = 0, n = ANode->childCount(); i < n; ++i) {
        if (ANode->child(i)->text(0) == AText)
            return ANode->child(i);
    }
    return nullptr;
}

int GetIndex(const QTreeWidgetItem* ANode)
{
    // -1 stands for a null node and, further down, for one with neither parent nor tree; the
    // sibling functions build on that.
    if (!ANode)
        return -1;
    if (const QTreeWidgetItem* parent = ANode->parent())
        return parent->indexOfChild(const_cast<QTreeWidgetItem*>(ANode));
    const QTreeWidget* tree = ANode->treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(ANode)) : -1;
}

QTreeWidgetItem* GetPrevSibling(const QTreeWidgetItem* ANode)
{
    const int index = GetIndex(ANode);
    // This covers a null node, a detached one and the first sibling. Past it, the node has a
    // parent or a tree for ChildAt to use.
    if (index <= 0)
        return nullptr;
    return treeviewhelper_detail::ChildAt(ANode->treeWidget(), ANode->parent(), index - 1);
}

QTreeWidgetItem* GetNextSibling(const QTreeWidgetItem* ANode)
{
    const int index = GetIndex(ANode);
    if (index < 0)
        return nullptr;
    const QTreeWidget* tree = ANode->treeWidget();
    const QTreeWidgetItem* parent = ANode->parent();
    if (!parent && !tree)
        return nullptr;
    if (index + 1 >= treeviewhelper_detail::ChildCount(tree, parent))
        return nullptr;
    return treeviewhelper_detail::ChildAt(tree, parent, index + 1);
}

int GetLevel(const QTreeWidgetItem* ANode)
{
    // Starting at -1 gives null the level -1, a top-level node 0 and its child 1.
    int level = -1;
    for (const QTreeWidgetItem* p = ANode; p; p = p->parent())
        ++level;
    return level;
}

bool IsFirst(const QTreeWidgetItem* ANode)
{
    return GetIndex(ANode) == 0;
}

bool IsLast(const QTreeWidgetItem* ANode)
{
    return ANode && !GetNextSibling(ANode);
}

bool IsLevel1(const QTreeWidgetItem* ANode)
{
    return GetLevel(ANode) == 1;
}

QTreeWidgetItem* GetRootNode(QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* node = ANode;
    while (node && node->parent())
        node = node->parent();
    return node;
}

void SelectAndMakeVisible(QTreeWidgetItem* ANode)
{
    QTreeWidget* tree = ANode ? ANode->treeWidget() : nullptr;
    if (!tree)
        return;
    treeviewhelper_detail::SelectNode(tree, ANode);
    // scrollToItem also opens collapsed ancestors, so a node in a closed branch comes into view.
    tree->scrollToItem(ANode);
}

int GetImageIndex(const QTreeWidgetItem* ANode)
{
    return treeviewhelper_detail::ReadIndex(ANode, ItemDataRole::ImageIndex);
}

int GetSelectedIndex(const QTreeWidgetItem* ANode)
{
    return treeviewhelper_detail::ReadIndex(ANode, ItemDataRole::SelectedIndex);
}

int GetStateIndex(const QTreeWidgetItem* ANode)
{
    return treeviewhelper_detail::ReadIndex(ANode, ItemDataRole::StateIndex);
}

void SetImageIndex(QTreeWidgetItem* ANode, int AImageIndex)
{
    treeviewhelper_detail::WriteIndex(ANode, ItemDataRole::ImageIndex, AImageIndex);
}

void SetSelectedIndex(QTreeWidgetItem* ANode, int AImageIndex)
{
    treeviewhelper_detail::WriteIndex(ANode, ItemDataRole::SelectedIndex, AImageIndex);
}

void SetStateIndex(QTreeWidgetItem* ANode, int AImageIndex)
{
    treeviewhelper_detail::WriteIndex(ANode, ItemDataRole::StateIndex, AImageIndex);
}

void SetImageIndexes(QTreeWidgetItem* ANode, int AImageIndex)
{
    // Each write that changes a value rebuilds the icon: going from -1, -1 to 3 passes through 3,
    // -1 and ends at 3, 3.
    SetImageIndex(ANode, AImageIndex);
    SetSelectedIndex(ANode, AImageIndex);
}

bool MoveBefore(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget)
{
    if (!treeviewhelper_detail::CanMove(ANode, ATarget))
        return false;
    if (ATarget == ANode)
        return true;
    QTreeWidgetItem* parent = ATarget->parent();
    const int nodeIndex = GetIndex(ANode);
    // Among A B C D, moving A before D has indexes 0 and 3; with A out, D stands at 2, and
    // inserting there gives B C A D. Moving D before B keeps index 1 and gives A D B C.
    int index = GetIndex(ATarget);
    // Taking the node out first shifts a later target one place up.
    if (ANode->parent() == parent && nodeIndex < index)
        --index;
    return treeviewhelper_detail::Relocate(ANode, parent, index);
}

bool MoveAfter(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget)
{
    if (!treeviewhelper_detail::CanMove(ANode, ATarget))
        return false;
    // Being after the target means being before its next sibling. If that sibling is the node
    // itself, it already stands right and nothing moves; a target without a next sibling takes the
    // append below.
    if (QTreeWidgetItem* next = GetNextSibling(ATarget))
        return next == ANode || MoveBefore(ANode, next);
    return treeviewhelper_detail::Relocate(ANode, ATarget->parent(), -1);
}

bool MoveUp(QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* prev = GetPrevSibling(ANode);
    return prev && MoveBefore(ANode, prev);
}

bool MoveDown(QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* next = GetNextSibling(ANode);
    // For A in A B C the next sibling is B, so A goes before C: index 2 drops to 1 and the result
    // is B A C.
    return next && MoveAfter(ANode, next);
}

bool MoveTo_AddChild(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget)
{
    if (!ANode || !ANode->treeWidget())
        return false;
    // Handled ahead of CanMove, which refuses a null target.
    if (!ATarget)
        return treeviewhelper_detail::Relocate(ANode, nullptr, -1);
    // The node itself is tested separately because CanMove allows it, and a node cannot become its
    // own child.
    if (ATarget == ANode || !treeviewhelper_detail::CanMove(ANode, ATarget))
        return false;
    return treeviewhelper_detail::Relocate(ANode, ATarget, -1);
}

bool MoveIntoNode(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget)
{
    return MoveTo_AddChild(ANode, ATarget);
}

bool MoveTo_SameLevel(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget)
{
    if (!ANode || !ATarget || GetLevel(ANode) != GetLevel(ATarget))
        return false;
    // Indexes compare only under one parent. In A B C, dropping A on C gives B C A, and dropping C
    // on A gives C A B. Equal indexes mean the node was dropped on itself.
    if (ANode->parent() == ATarget->parent() && GetIndex(ATarget) >= GetIndex(ANode)) {
        if (ATarget == ANode)
            return false;
        return MoveAfter(ANode, ATarget);
    }
    return MoveBefore(ANode, ATarget);
}

} // namespace TTreeNodeHelper
