#pragma once
// Operations added to tree views (QTreeWidget) and their nodes
// (QTreeWidgetItem), called with the object first:
// TTreeViewHelper::FindNodeByMenuItem(tree, act).
//
// A node's Data is one of: nothing, the menu item (QAction) it stands for in
// a navigation tree (never owned by the node), or an object (TObject), which
// may be a TFaceForTreeMenuItem that names the menu item to run. Running a
// menu item is QAction::trigger(): a disabled item does nothing.
//
// Points (x, y) are in the tree's client (viewport) coordinates, as mouse
// events on the tree report them. Node images are indexes kept on the node
// (ImageIndex, SelectedIndex; -1 = none).
//
// Trees have no assignable event handlers in Qt; TTreeViewEvents gives a
// tree the three the menu trees use (mouse down, mouse up, collapsing).

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TObject;

// The mouse and collapse handlers of one tree, as the platform's tree view
// has them. A mouse handler runs on every press / release over the tree,
// after the tree itself has handled it (selection included). The collapse
// handler runs whenever a node collapses (one node at a time: collapseAll()
// is not seen); a collapse it refuses is undone at once.
class TTreeViewEvents : public QObject {
    Q_OBJECT
public:
    using TMouseEvent = std::function<void(
        QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TCollapsingEvent
        = std::function<void(QTreeWidget* Sender, QTreeWidgetItem* Node, bool& AllowCollapse)>;

    using TNodeEvent = std::function<void(QTreeWidget* Sender, QTreeWidgetItem* Node)>;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TCollapsingEvent OnCollapsing;
    // Space, Enter or Return on the current node: the keyboard's click.
    TNodeEvent OnKeyRun;

    // The tree's handlers, made on first use; they live as long as the tree.
    static TTreeViewEvents* Of(QTreeWidget* ATree);
    // Null when the tree has none yet.
    static TTreeViewEvents* Find(const QTreeWidget* ATree);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TTreeViewEvents(QTreeWidget* ATree);
    void NodeCollapsed(QTreeWidgetItem* ANode);

    QTreeWidget* m_tree;
    bool m_redelivering = false;
};

namespace TCustomTreeViewHelper {

// Adds a child of AParentNode (top level when null) with empty text and no images.
QTreeWidgetItem* AddChildNode(QTreeWidget* tv, QTreeWidgetItem* AParentNode);
// The node whose text or icon lies under the point; null for the blank part
// of a row, the indent, or no row.
QTreeWidgetItem* GetNodeAt_OnItem(const QTreeWidget* tv, int X, int Y);
QTreeWidgetItem* GetNodeAt_OnItemOrIcon(const QTreeWidget* tv, int X, int Y);
// Selects the first node and scrolls it into view; null for an empty tree.
QTreeWidgetItem* SelectFirstNode(QTreeWidget* tv);

} // namespace TCustomTreeViewHelper

namespace TTreeViewHelper {

// The selected node; null when none.
QTreeWidgetItem* GetSelected(const QTreeWidget* tv);
// With updates off, deletes the children of every child of AParentNode (of
// every top-level node when null) except AKeptNode's.
void DeleteChildrenExcept(QTreeWidget* tv, QTreeWidgetItem* AParentNode, QTreeWidgetItem* AKeptNode);
// The first node in tree order (depth first) whose Data is that menu item; null for a null item.
QTreeWidgetItem* FindNodeByMenuItem(const QTreeWidget* tv, const QAction* AMenuItem);
// Tag 0 gives null; else the first node whose menu item has that Tag.
QTreeWidgetItem* FindNodeByMenuItemTag(const QTreeWidget* tv, qintptr ATag);
// An empty text gives null; else the first node whose text equals it ignoring ASCII case.
QTreeWidgetItem* FindNodeByText(const QTreeWidget* tv, const QString& AText);
QTreeWidgetItem* FindRootNodeByText(const QTreeWidget* tv, const QString& AText);
QTreeWidgetItem* GetLastRootNode(const QTreeWidget* tv);
// The selected node's menu item / object; null when none.
QAction* GetSelectedMenuItem(const QTreeWidget* tv);
TObject* GetSelectedData(const QTreeWidget* tv);
// The selected node's parent; null when nothing is selected or it is top-level.
QTreeWidgetItem* GetSelectedParentNode(const QTreeWidget* tv);
// TTreeNodeHelper::ExecuteMenuItem of the selected node; false when none.
bool ExecuteSelectedMenuItem(QTreeWidget* tv);
// Unless ASkip: an empty node before every top-level node but the first
// (spacer rows between groups).
void InsertEmptyNodes(QTreeWidget* tv, bool ASkip);
// Scrolls the first node into view and returns it.
QTreeWidgetItem* MakeFirstNodeVisible(QTreeWidget* tv);
// Selects the first child of the first top-level node; null when either is missing.
QTreeWidgetItem* SelectFirstChildOfFirstNode(QTreeWidget* tv, bool AScroll);
// Follows first children from the first top-level node to a leaf and selects it.
QTreeWidgetItem* SelectFirstLeaf(QTreeWidget* tv);
// Selects the node on the row at the point (unless selected); false when no row is there.
bool SelectNodeAt(QTreeWidget* tv, int X, int Y);
// The node of the menu item, selected and scrolled into view; null when none.
QTreeWidgetItem* SelectNodeByMenuItem(QTreeWidget* tv, const QAction* AMenuItem);
QTreeWidgetItem* SelectNodeByMenuItemTag(QTreeWidget* tv, qintptr ATag);
void SetSelectedNodeText(QTreeWidget* tv, const QString& AText);
// False when no node stands for the item.
bool SetNodeTextByMenuItem(QTreeWidget* tv, const QAction* AMenuItem, const QString& AText);
bool SetImageIndexByMenuItem(QTreeWidget* tv, const QAction* AMenuItem, int AImageIndex);
// TTreeNodeHelper::SetImageIndexes on every node of the level (0 = top).
void SetImageIndex_ByLevel(QTreeWidget* tv, int ALevel, int AImageIndex);
void SetImageIndex_Level0(QTreeWidget* tv, int AImageIndex);
void SetImageIndex_Level1(QTreeWidget* tv, int AImageIndex);
void SetImageIndex_Level2(QTreeWidget* tv, int AImageIndex);
// Mouse-up handler of navigation trees: the node whose text or icon is under
// the point is selected and its menu item (directly or through a
// TFaceForTreeMenuItem) runs. Nothing for other points or nodes without Data.
void DoMouseUp_RunMenuItem(
    QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
// The same for a node reached with the keyboard (Space or Enter on it).
void DoKeyRun_RunMenuItem(QTreeWidget* Sender, QTreeWidgetItem* Node);
// Collapsing handler that refuses: the tree stays expanded.
void DoCollapsing_Refuse(QTreeWidget* Sender, QTreeWidgetItem* Node, bool& AllowCollapse);

} // namespace TTreeViewHelper

namespace TTreeNodeHelper {

// Data as a menu item; null when Data is none (or the item is gone).
QAction* GetDataAsMenuItem(const QTreeWidgetItem* ANode);
void SetDataAsMenuItem(QTreeWidgetItem* ANode, QAction* AMenuItem);
// Data as an object; null when Data is none or a menu item.
TObject* GetData(const QTreeWidgetItem* ANode);
void SetData(QTreeWidgetItem* ANode, TObject* AData);
bool HasData(const QTreeWidgetItem* ANode);
// A menu item in Data is run, true; a face whose menu item is set: that item
// is run, true; otherwise false.
bool ExecuteMenuItem(QTreeWidgetItem* ANode);
// Frees an object in Data and clears Data; a menu item stays (its menu owns it).
void FreeData(QTreeWidgetItem* ANode);
// For a node in a tree view: a new last child with the text; else null.
QTreeWidgetItem* AddChildNode(QTreeWidgetItem* ANode, const QString& AText);
// The first direct child whose text equals AText exactly.
QTreeWidgetItem* FindChild_ByText(const QTreeWidgetItem* ANode, const QString& AText);
// Position among the siblings (top-level nodes for a top-level node).
int GetIndex(const QTreeWidgetItem* ANode);
QTreeWidgetItem* GetPrevSibling(const QTreeWidgetItem* ANode);
QTreeWidgetItem* GetNextSibling(const QTreeWidgetItem* ANode);
int GetLevel(const QTreeWidgetItem* ANode);
bool IsFirst(const QTreeWidgetItem* ANode);
bool IsLast(const QTreeWidgetItem* ANode);
bool IsLevel1(const QTreeWidgetItem* ANode);
// The top-level ancestor (the node itself when top-level).
QTreeWidgetItem* GetRootNode(QTreeWidgetItem* ANode);
void SelectAndMakeVisible(QTreeWidgetItem* ANode);
int GetImageIndex(const QTreeWidgetItem* ANode);
int GetSelectedIndex(const QTreeWidgetItem* ANode);
int GetStateIndex(const QTreeWidgetItem* ANode);
void SetImageIndex(QTreeWidgetItem* ANode, int AImageIndex);
void SetSelectedIndex(QTreeWidgetItem* ANode, int AImageIndex);
void SetStateIndex(QTreeWidgetItem* ANode, int AImageIndex);
// ImageIndex and SelectedIndex, each written only when it differs.
void SetImageIndexes(QTreeWidgetItem* ANode, int AImageIndex);

// The moves keep a moved node's selection and its subtree's expanded state.
// A node never moves into its own subtree or into another tree: false.
// Stands just before ATarget; false for a null target.
bool MoveBefore(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget);
// Stands just after ATarget (the last sibling at its level when it is the last).
bool MoveAfter(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget);
// One place up / down among the siblings; false when already first / last.
bool MoveUp(QTreeWidgetItem* ANode);
bool MoveDown(QTreeWidgetItem* ANode);
// Becomes the last child of ATarget (the last top-level node for a null target).
bool MoveTo_AddChild(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget);
bool MoveIntoNode(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget);
// Drag-and-drop reordering among nodes of one level: dragged down, the node
// lands after the target; dragged up (or from another parent), before it.
// False for a null target, another level, or the node itself.
bool MoveTo_SameLevel(QTreeWidgetItem* ANode, QTreeWidgetItem* ATarget);

} // namespace TTreeNodeHelper
