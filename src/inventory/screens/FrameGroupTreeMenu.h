#pragma once
// The left-hand navigation of the grouped screens (goods, stock, customers,
// suppliers, gift money, articles and the pickers): the host's menu as a
// tree, with the groups of one kind under the host's "all" entry. The user
// adds, renames, deletes, reorders and moves groups from its popup menu or
// by dragging group nodes; a click on a group runs the host's group item,
// whose handler loads the records of SelectedGroupID.
//
// Set up by the host after creating the frame: Init(kind, menu, all item,
// group item, second-level item or null), then BuildTree. The frame follows
// group changes made elsewhere through the group notices.

#include "data/widgets/DBGridEh.h"
#include "inventory/model/Group.h"
#include "utils/widgets/FaceForTreeNode.h"
#include "utils/widgets/Frame.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameGroupTreeMenu;

// The face of a group node: its menu item is the host's group item.
class TFaceGroup : public TFaceForTreeMenuItem {
public:
    int FGroupID = 0;
    TFrameGroupTreeMenu* frm = nullptr;
    // The group's name ("unknow" when it left GroupList()) and the icon of
    // its level.
    void Display() override;
};

class TFrameGroupTreeMenu : public TFrame, public IGroupNotice {
    Q_OBJECT
public:
    explicit TFrameGroupTreeMenu(QWidget* AParent = nullptr);
    ~TFrameGroupTreeMenu() override;

    QTreeWidget* tvMenu = nullptr;
    QMenu* pmGroup = nullptr;
    QAction* actAddGroup = nullptr; // "增加分组"
    QAction* actAddGroup2 = nullptr; // "增加二级分组"
    QAction* actRename = nullptr; // "重命名"
    QAction* actDelete = nullptr; // "删除分组"
    QMenu* mnuMove = nullptr; // "移动分组"
    QAction* actMoveUp = nullptr; // "上移"
    QAction* actMoveDown = nullptr; // "下移"
    QAction* actMoveToFirst = nullptr; // "移动为一级分组"
    QAction* actRefresh = nullptr; // "刷新"

    TGroupKind GroupKindT() const { return FGroupKindT; }
    void SetGroupKindT(TGroupKind AKind) { FGroupKindT = AKind; }
    void Init(
        TGroupKind AGroupKind, QMenu* AMenu, QAction* AGroupAll, QAction* AGroupMod1, QAction* AGroupMod2);
    // The tree's menu of a goods list: "全部商品" and the hidden templates
    // of group and child-group nodes, owned by AOwner.
    static void BuildGoodsMenu(
        QWidget* AOwner, QMenu*& AMenu, QAction*& AAll, QAction*& AMod1, QAction*& AMod2);
    bool AllowChildGroup() const { return !FMenuItem_GroupMod2.isNull(); }
    QAction* MenuItem_GroupAll() const { return FMenuItem_GroupAll; }
    QAction* MenuItem_GroupMod1() const { return FMenuItem_GroupMod1; }
    QAction* MenuItem_GroupMod2() const { return FMenuItem_GroupMod2; }

    void BuildTree();
    // Empties the tree, lets pending events run, waits 100 ms, builds.
    void RebuildTree();
    QTreeWidgetItem* FindNode_ByGroupID(int AGroupID) const;
    bool DeleteNode_ByGroupID(int AGroupID);
    // The key of the selected group node, 0 when the selection is no group.
    int SelectedGroupID() const;
    // Selects and scrolls to the group's node.
    void SetSelectedGroupID(int AGroupID);
    TGroup* GetSelectedGroup() const;
    QTreeWidgetItem* GetSelectedGroupNode() const;
    TFaceGroup* GetSelectedGroupFace() const;
    QString GetSelectedNodeText() const;
    // The keys of all group nodes, top to bottom, joined by ",".
    QString GetGroupOrdersText() const;
    void RefreshAllGroupNodes();
    void RefreshSelectedNode();
    void TryExpandGroupAll();
    // Runs the selected node's menu item (a group node's: the group item).
    void DoAction_BySelecedNode();
    // A node for the group when it is of this tree's kind.
    void Sub_AddGroup(int AGroupID);

    // The "all" node (a root whose node carries the all item); null when absent.
    QTreeWidgetItem* GroupAllNode() const;
    // True when the node is the "all" node or stands under it.
    bool IsUnderGroupAll(QTreeWidgetItem* ANode) const;

    // IGroupNotice
    void DoNotice_AddGroup(int AGroupID) override;
    void DoNotice_DeleteGroup(int AGroupID) override;
    void DoNotice_RefreshAllGroups() override;

    // The popup's items as the selection allows (run before it shows).
    void UpdateGroupMenu();
    // The commands of the group menu.
    void AddGroup1();
    void AddGroup2();
    void RenameGroup();
    void DeleteGroup();
    void MoveUp();
    void MoveDown();
    void MoveToFirstLevel();
    // The selected group under the first-level group AGroupID.
    void MoveToGroup(int AGroupID);

    // Dragging a group node onto ATarget: whether it is accepted while
    // hovering, and the drop.
    bool CanDropNode(QTreeWidgetItem* ADragged, QTreeWidgetItem* ATarget) const;
    void DropNode(QTreeWidgetItem* ADragged, QTreeWidgetItem* ATarget);

    // The list grid whose rows may be dropped onto group nodes (null: none).
    void SetAllowDragDBGrid(TDBGridEh* AGrid);
    TDBGridEh* AllowDragDBGrid() const { return FAllowDragDBGrid; }
    // Rows of that grid over ATarget: accepted on a group node while the
    // grid's dataset holds records.
    bool CanDropGridRows(QTreeWidgetItem* ATarget) const;
    // The drop: the grid's list frame moves its current record into the
    // target group (key 1 or more). True when the record moved.
    [[nodiscard]] bool DropGridRows(QTreeWidgetItem* ATarget);

    // Mouse handlers (coordinates in the tree's viewport).
    void tvMenuMouseDown(Qt::MouseButton AButton, const QPoint& APos);
    void tvMenuMouseMove(Qt::MouseButtons AButtons, const QPoint& APos);
    void tvMenuMouseUp(Qt::MouseButton AButton, const QPoint& APos);
    bool IsDragging() const { return FIsDragging; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TFaceGroup* FaceOf(const QTreeWidgetItem* ANode) const;
    QTreeWidgetItem* AddGroupNode(const TGroup* AGroup, QTreeWidgetItem* AParentNode);
    void FreeNode(QTreeWidgetItem* ANode);
    void ClearTree();
    // Stores the new parent of a moved group; a failure is reported and the
    // tree rebuilt from the table (false).
    [[nodiscard]] bool StoreParent(int AGroupID, int AParentGroupID);
    void SaveTreeOrder(); // unchecked: told inside
    void AfterMove(QTreeWidgetItem* ANode);

    TGroupKind FGroupKindT = gkJxcGoods;
    QPointer<QMenu> FMenu;
    QPointer<QAction> FMenuItem_GroupAll;
    QPointer<QAction> FMenuItem_GroupMod1;
    QPointer<QAction> FMenuItem_GroupMod2;
    QPointer<TDBGridEh> FAllowDragDBGrid;
    struct TMouseDownInfo {
        QTreeWidgetItem* Node = nullptr;
        QPoint Pos;
    } FMouseDownInfoForDrag;
    bool FIsDragging = false;
    QList<QAction*> FTargetItems;
};

// The "移动到" sub-menu of the friend and goods grids.
class TGroupMoveMenuHelper {
public:
    TGroupMoveMenuHelper() = delete;
    // Rebuilds the sub-items of AParentMenuItem (which must carry a menu):
    // each first-level group of the kind, then its second-level groups
    // indented by three blanks, in the saved order; data = the key, checked
    // for ACurrentGroupID, radio style. AOnClick runs with the key.
    static void BuildSubItems(TGroupKind AGroupKind, QAction* AParentMenuItem, int ACurrentGroupID,
        std::function<void(int AGroupID)> AOnClick);
};
