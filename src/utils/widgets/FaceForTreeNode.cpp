/*
 * Creates tree nodes for faces and binds the two to each other. Each node starts as the last child
 * of its parent and is bound there; the "first" and "before" variants move the bound node
 * afterwards. A tree-menu face also triggers the action it holds.
 */
#include "utils/widgets/FaceForTreeNode.h"

#include "utils/widgets/TreeViewHelper.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

QTreeWidgetItem* TFaceForTreeNode::Bind(QTreeWidgetItem* ANode)
{
    FNode = ANode;
    TTreeNodeHelper::SetData(ANode, this);
    return ANode;
}

QTreeWidgetItem* TFaceForTreeNode::AddToChild(QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode)
{
    if (!ATreeView)
        return nullptr;
    return Bind(TCustomTreeViewHelper::AddChildNode(ATreeView, AParentNode));
}

QTreeWidgetItem* TFaceForTreeNode::AddToChildFirst(QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode)
{
    QTreeWidgetItem* node = AddToChild(ATreeView, AParentNode);
    // Index 0 means the node is the only child; otherwise child 0 is an older sibling, as the new
    // node was appended.
    if (node && TTreeNodeHelper::GetIndex(node) > 0) {
        QTreeWidgetItem* first = AParentNode ? AParentNode->child(0) : ATreeView->topLevelItem(0);
        TTreeNodeHelper::MoveBefore(node, first);
    }
    return node;
}

QTreeWidgetItem* TFaceForTreeNode::AddToChild_Before(
    QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode, QTreeWidgetItem* ABeforeNode)
{
    QTreeWidgetItem* node = AddToChild(ATreeView, AParentNode);
    if (node && ABeforeNode)
        TTreeNodeHelper::MoveBefore(node, ABeforeNode);
    return node;
}

bool TFaceForTreeMenuItem::DoMenuItemClick()
{
    if (!FMenuItem)
        return false;
    // True says that an action was set, not that it ran: an explicitly disabled QAction ignores
    // trigger().
    FMenuItem->trigger();
    return true;
}
