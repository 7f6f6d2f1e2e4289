/*
 * Turns menu actions into tree nodes that keep a link to their action. A TMenuTree builder settles
 * the tree's image list first, because the base index it finds goes into the pictures of each node
 * it then creates while walking the visible actions depth first. The static BuildTree functions
 * wrap such a builder, then expand the tree and install its handlers. AddOneMenuItem and
 * AttachSubMenuItems go without a builder and add single nodes with the item's plain image index.
 * What was appended to a tree's image list is remembered on the tree itself, so it outlasts the
 * short-lived builders.
 */
#include "utils/widgets/xMenuTree.h"

#include "utils/system/ImageList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include <limits>

namespace xmenutree_detail {

const char* const kAppendedImagesProperty = "MenuTreeAppendedImages";

// Where the pictures of a menu's list start inside a tree's list, for lists
// appended before: a rebuild reuses them instead of appending them again.
struct AppendedImages {
    // Guarded pointers turn null when a list is destroyed, so a new list at the same address can't
    // match an old record.
    QPointer<TImageList> Target;
    QPointer<TImageList> Source;
    int Base = 0;
    // Size of the source when it was appended; a source that has grown or shrunk since no longer
    // matches and is appended again as a whole.
    int Count = 0;
};

// A tree without the property yields an empty list, so the first build needs no special case.
QList<AppendedImages> ReadAppended(const QTreeWidget* tree)
{
    return tree->property(kAppendedImagesProperty).value<QList<AppendedImages>>();
}

int AppendOnce(QTreeWidget* tree, TImageList* target, TImageList* source)
{
    QList<AppendedImages> done = ReadAppended(tree);
    for (const AppendedImages& a : std::as_const(done)) {
        // The last condition rejects a record whose range no longer fits because the target list
        // was shortened meanwhile.
        if (a.Target == target && a.Source == source && a.Count == source->Count()
            && a.Base + a.Count <= target->Count())
            return a.Base;
    }
    // Has to be read before AddImages: with 12 pictures in the tree's list the menu's start at 12,
    // so its picture 3 becomes 15.
    const int base = target->Count();
    target->AddImages(source);
    done.append({target, source, base, source->Count()});
    // ReadAppended returned a copy, so the longer list has to be stored back or the next build
    // would append the pictures again.
    tree->setProperty(kAppendedImagesProperty, QVariant::fromValue(done));
    return base;
}

QList<QAction*> VisibleItems(const QList<QAction*>& items)
{
    QList<QAction*> visible;
    for (QAction* item : items) {
        if (item->isVisible())
            visible.append(item);
    }
    return visible;
}

// The caption comes from the caller because TMenuTree trims it and AddOneMenuItem doesn't.
QTreeWidgetItem* NewNodeFor(QTreeWidget* tree, QTreeWidgetItem* parent, QAction* item, const QString& text)
{
    QTreeWidgetItem* node = TCustomTreeViewHelper::AddChildNode(tree, parent);
    node->setText(0, text);
    TTreeNodeHelper::SetDataAsMenuItem(node, item);
    return node;
}

} // namespace xmenutree_detail

Q_DECLARE_METATYPE(xmenutree_detail::AppendedImages)

// --- TMenuTree ---

TMenuTree::TMenuTree(QTreeWidget* ATreeView, QTreeWidgetItem* ARootNode)
    : FTreeView(ATreeView)
    , FRootNode(ARootNode)
{
}

void TMenuTree::BuildTreeByMenu(QMenu* AMenu)
{
    if (!FTreeView || !AMenu)
        return;
    FMenu = AMenu;
    TImageList* treeImages = TImageList::GetImages(FTreeView);
    TImageList* menuImages = TImageList::GetImages(AMenu);
    // When both share one list, or the menu has none, neither branch runs and the base index stays
    // as it is.
    if (!treeImages && menuImages)
        TImageList::SetImages(FTreeView, menuImages);
    else if (treeImages && menuImages && treeImages != menuImages)
        FBaseImageIndex = xmenutree_detail::AppendOnce(FTreeView, treeImages, menuImages);

    // Nodes come after the image lists, as SetNodeImages reads FBaseImageIndex once per node and
    // nothing corrects it later.
    const QList<QAction*> items = xmenutree_detail::VisibleItems(AMenu->actions());
    for (QAction* item : items)
        AddMenuItem(FRootNode, item);
}

void TMenuTree::BuildTreeByMenuItem(QAction* AMenuItem, bool AIncludeRoot)
{
    if (!FTreeView || !AMenuItem)
        return;
    FMenu = TMenuItemHelper::GetTopMenu(AMenuItem);
    // The list is replaced here, not appended to, so item indexes apply unshifted and nodes
    // already in the tree look up their pictures in the new list.
    TImageList::SetImages(FTreeView, FMenu ? TImageList::GetImages(FMenu) : nullptr);
    // The root item's own visibility isn't checked: a hidden item asked for by name still gets its
    // node.
    if (AIncludeRoot) {
        AddMenuItem(FRootNode, AMenuItem);
        return;
    }
    const QList<QAction*> items = xmenutree_detail::VisibleItems(TMenuItemHelper::GetItems(AMenuItem));
    for (QAction* item : items)
        AddMenuItem(FRootNode, item);
}

// Recursion ends at items without visible sub-items. The result is null for a separator, so
// callers must not count on a node.
QTreeWidgetItem* TMenuTree::AddMenuItem(QTreeWidgetItem* AParentNode, QAction* AMenuItem)
{
    if (!FTreeView || !AMenuItem)
        return nullptr;
    QTreeWidgetItem* node = nullptr;
    if (!TMenuItemHelper::IsSeparator(AMenuItem)) {
        node = xmenutree_detail::NewNodeFor(FTreeView, AParentNode, AMenuItem, prim::Trim(AMenuItem->text()));
        SetNodeImages(node, TMenuItemHelper::GetImageIndex(AMenuItem));
    }
    // Sub-items of a separator (a menu never has them) land at the top level.
    const QList<QAction*> items = xmenutree_detail::VisibleItems(TMenuItemHelper::GetItems(AMenuItem));
    for (QAction* item : items)
        AddMenuItem(node, item);
    return node;
}

void TMenuTree::SetNodeImages(QTreeWidgetItem* ANode, int AItemImageIndex) const
{
    int normal = -1;
    int selected = -1;
    // Added in 64 bits, since a large item index plus the base could overflow an int; a sum beyond
    // int shows no picture.
    const qint64 index = qint64(FBaseImageIndex) + AItemImageIndex;
    // Tests the item's index, not the sum: with a base of 12, an index of -1 would otherwise show
    // picture 11 of the tree's own.
    if (AItemImageIndex >= 0 && index <= std::numeric_limits<int>::max()) {
        // Holds for 880000 to 889999, so both halves lie in 0 to 99; 881203 gives 12 normally and
        // 3 while selected.
        if (index / 10000 == 88) {
            normal = int((index - 880000) / 100);
            selected = int((index - 880000) % 100);
        } else {
            normal = selected = int(index);
        }
    }
    TTreeNodeHelper::SetImageIndex(ANode, normal);
    TTreeNodeHelper::SetSelectedIndex(ANode, selected);
}

void TMenuTree::InsertEmptyNodes()
{
    if (!FTreeView)
        return;
    // The count can be read once because the blanks are added as children, not at the top level.
    // Of three groups the first two get one; each further call adds another.
    for (int i = 0, n = FTreeView->topLevelItemCount(); i + 1 < n; ++i)
        TCustomTreeViewHelper::AddChildNode(FTreeView, FTreeView->topLevelItem(i));
}

// --- TxMenuTree ---

void TxMenuTree::BuildTree(QMenu* AMenu, QTreeWidget* ATreeView)
{
    if (!ATreeView)
        return;
    TMenuTree builder(ATreeView, nullptr);
    builder.BuildTreeByMenu(AMenu);
    // Comes after the build, since expandAll reaches only nodes that exist by then.
    ATreeView->expandAll();
    InstallDefaultHandlers(ATreeView);
}

void TxMenuTree::BuildTree(QAction* AParentMenuItem, QTreeWidget* ATreeView, bool AIncludeRoot)
{
    if (!ATreeView)
        return;
    TMenuTree builder(ATreeView, nullptr);
    builder.BuildTreeByMenuItem(AParentMenuItem, AIncludeRoot);
    ATreeView->expandAll();
    InstallDefaultHandlers(ATreeView);
}

void TxMenuTree::BuildTree_BelongNode(
    QAction* AParentMenuItem, QTreeWidget* ATreeView, QTreeWidgetItem* ARootNode, bool AFullExpand)
{
    if (!ATreeView)
        return;
    // Only AddMenuItem is used, so the image lists stay untouched and the base is 0: the tree must
    // already have the list the item indexes refer to.
    TMenuTree builder(ATreeView, ARootNode);
    const QList<QAction*> items = xmenutree_detail::VisibleItems(TMenuItemHelper::GetItems(AParentMenuItem));
    for (QAction* item : items)
        builder.AddMenuItem(ARootNode, item);
    if (AFullExpand)
        ATreeView->expandAll();
    InstallDefaultHandlers(ATreeView);
}

QTreeWidgetItem* TxMenuTree::AddOneMenuItem(QTreeWidgetItem* AParentNode, QAction* AMenuItem)
{
    // The tree is taken from the parent node, which therefore has to be inserted in one already.
    if (!AParentNode || !AParentNode->treeWidget() || !AMenuItem || TMenuItemHelper::IsSeparator(AMenuItem))
        return nullptr;
    QTreeWidgetItem* node
        = xmenutree_detail::NewNodeFor(AParentNode->treeWidget(), AParentNode, AMenuItem, AMenuItem->text());
    const int image = TMenuItemHelper::GetImageIndex(AMenuItem);
    if (image >= 0)
        TTreeNodeHelper::SetImageIndexes(node, image);
    return node;
}

QTreeWidgetItem* TxMenuTree::AddOneMenuItem(QTreeWidget* ATreeView, QAction* AMenuItem)
{
    if (!ATreeView || !AMenuItem || TMenuItemHelper::IsSeparator(AMenuItem))
        return nullptr;
    QTreeWidgetItem* node = xmenutree_detail::NewNodeFor(ATreeView, nullptr, AMenuItem, AMenuItem->text());
    TTreeNodeHelper::SetImageIndexes(node, TMenuItemHelper::GetImageIndex(AMenuItem));
    return node;
}

void TxMenuTree::AttachSubMenuItems(QTreeWidgetItem* AParentNode, QMenu* AMenu)
{
    if (!AMenu)
        return;
    // Takes the actions unfiltered, hidden ones included; separators drop out in AddOneMenuItem,
    // and so does everything when the parent node is null.
    const QList<QAction*> items = AMenu->actions();
    for (QAction* item : items)
        AddOneMenuItem(AParentNode, item);
}

void TxMenuTree::AttachSubMenuItems(QTreeWidgetItem* AParentNode, QAction* AMenuItem)
{
    const QList<QAction*> items = TMenuItemHelper::GetItems(AMenuItem);
    for (QAction* item : items)
        AddOneMenuItem(AParentNode, item);
}

void TxMenuTree::InstallDefaultHandlers(QTreeWidget* ATreeView)
{
    TTreeViewEvents* events = TTreeViewEvents::Of(ATreeView);
    if (!events)
        return;
    // Each handler is tested on its own, so a caller can set one before building and still get the
    // other defaults, and rebuilding never overwrites a choice.
    if (!events->OnCollapsing)
        events->OnCollapsing = TTreeViewHelper::DoCollapsing_Refuse;
    if (!events->OnMouseUp)
        events->OnMouseUp = TTreeViewHelper::DoMouseUp_RunMenuItem;
    if (!events->OnKeyRun)
        events->OnKeyRun = TTreeViewHelper::DoKeyRun_RunMenuItem;
}

namespace TTreeViewHelper {

// Unlike TxMenuTree::BuildTree this installs no handlers; the caller decides how the nodes react.
void BuildTreeByMenu(QTreeWidget* tv, QMenu* AMenu)
{
    if (!tv)
        return;
    TMenuTree builder(tv, nullptr);
    builder.BuildTreeByMenu(AMenu);
    tv->expandAll();
}

} // namespace TTreeViewHelper
