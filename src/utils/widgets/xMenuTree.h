#pragma once
// Navigation trees built from menus: one node per visible menu item, nested
// like the menu, each node bound to its item (the node's Data), so a click on
// the node runs the item. Separators make no node; hidden items and their
// sub-items are left out.
//
// Node pictures come from the item's ImageIndex (TMenuItemHelper) plus the
// builder's base index; an index i with i / 10000 == 88 packs two pictures:
// (i - 880000) / 100 normally and (i - 880000) % 100 while selected (880512
// shows 5, and 12 when selected). A negative item index shows none.

#include <QString>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// Builds one tree from one menu; lives for one build.
class TMenuTree {
public:
    TMenuTree(QTreeWidget* ATreeView, QTreeWidgetItem* ARootNode);

    // Image lists first, then every visible top-level item under the root
    // node: a tree without a list takes the menu's; a tree with another list
    // gets the menu's pictures appended (once per tree and list) and the
    // base index moves past its own pictures.
    void BuildTreeByMenu(QMenu* AMenu);
    // From one item of a menu: the tree takes that menu's list (none
    // included); AIncludeRoot makes the item itself the top node, otherwise
    // its visible sub-items go to the top.
    void BuildTreeByMenuItem(QAction* AMenuItem, bool AIncludeRoot);
    // The item (unless a separator) as a child of AParentNode (top level for
    // null) with its trimmed caption, then its visible sub-items below it.
    QTreeWidgetItem* AddMenuItem(QTreeWidgetItem* AParentNode, QAction* AMenuItem);
    // Gives every top-level node that has a next sibling an empty last child
    // (a blank line between expanded groups).
    void InsertEmptyNodes();

    QMenu* FMenu = nullptr;
    QTreeWidget* FTreeView;
    QTreeWidgetItem* FRootNode;
    int FBaseImageIndex = 0;

private:
    void SetNodeImages(QTreeWidgetItem* ANode, int AItemImageIndex) const;
};

class TxMenuTree {
public:
    TxMenuTree() = delete;

    // Adds the menu's tree to the nodes the tree has, expands everything and
    // installs the default handlers: collapsing refused, a mouse-up runs the
    // item under the mouse. A handler the tree has already stays.
    static void BuildTree(QMenu* AMenu, QTreeWidget* ATreeView);
    // The same from one menu item.
    static void BuildTree(QAction* AParentMenuItem, QTreeWidget* ATreeView, bool AIncludeRoot);
    // The item's visible sub-items under ARootNode; expands all only when
    // asked; installs the default handlers.
    static void BuildTree_BelongNode(
        QAction* AParentMenuItem, QTreeWidget* ATreeView, QTreeWidgetItem* ARootNode, bool AFullExpand);
    // One node for the item (one level, hidden items too) under AParentNode,
    // caption untrimmed, picture only for an index of 0 or more; null for a
    // separator or a null parent node.
    static QTreeWidgetItem* AddOneMenuItem(QTreeWidgetItem* AParentNode, QAction* AMenuItem);
    // The same at the top level; the picture index is set even when -1.
    static QTreeWidgetItem* AddOneMenuItem(QTreeWidget* ATreeView, QAction* AMenuItem);
    // AddOneMenuItem for every item of the menu / sub-item of the item.
    static void AttachSubMenuItems(QTreeWidgetItem* AParentNode, QMenu* AMenu);
    static void AttachSubMenuItems(QTreeWidgetItem* AParentNode, QAction* AMenuItem);
    // The two default handlers, each only where the tree has none.
    static void InstallDefaultHandlers(QTreeWidget* ATreeView);
};

namespace TTreeViewHelper {

// Fills the tree from the menu (TMenuTree, root at the top level) and
// expands every node.
void BuildTreeByMenu(QTreeWidget* tv, QMenu* AMenu);

} // namespace TTreeViewHelper
