#pragma once
// A face stands for one node of a tree view: bound to it both ways (FNode is
// the node, the node's Data is the face); Display, overridden by each
// screen's face class, sets the node's text and images. A tree-menu face also
// names the menu item that a click on its node runs.
//
// The tree owns its nodes, the screen its faces; delete the node or clear its
// Data before freeing the face.

#include "utils/text/KestObject.h"

#include <QAction>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

class TFaceForTreeNode : public TObject {
public:
    QTreeWidgetItem* FNode = nullptr;

    // A new empty node as the last / first child of AParentNode (top level for
    // null), bound to the face.
    QTreeWidgetItem* AddToChild(QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode);
    QTreeWidgetItem* AddToChildFirst(QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode);
    // AddToChild, then the node moves to stand just before ABeforeNode (also
    // under another parent); it stays last for a null ABeforeNode.
    QTreeWidgetItem* AddToChild_Before(
        QTreeWidget* ATreeView, QTreeWidgetItem* AParentNode, QTreeWidgetItem* ABeforeNode);
    // Sets the node's text and images; nothing here.
    virtual void Display() { }

private:
    QTreeWidgetItem* Bind(QTreeWidgetItem* ANode);
};

class TFaceForTreeMenuItem : public TFaceForTreeNode {
public:
    // Not owned; becomes null when the item is freed.
    QPointer<QAction> FMenuItem;

    // Runs the menu item, true; false when none is set.
    bool DoMenuItemClick();
};
