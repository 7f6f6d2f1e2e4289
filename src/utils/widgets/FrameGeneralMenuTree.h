#pragma once
// The side-panel frame that shows a screen's command menu as a navigation
// tree: set FMenu (and optionally FMenu2, shown after it), call BuildTree,
// and a click on a node runs its menu item. A press and release less than
// 5 pixels apart on both axes is a click; a drag runs nothing. The frame
// also turns a date-period menu item into a start and (exclusive) end by the
// ending of the item's name ("mnuPrint_Today", "..._OtherDays", ...).

#include "utils/text/DateTimeValue.h"
#include "utils/widgets/Frame.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

class TFrameGeneralMenuTree : public TFrame {
    Q_OBJECT
public:
    explicit TFrameGeneralMenuTree(QWidget* AParent = nullptr);

    // Fills the frame (client-aligned), read-only, hot-tracking, no expand
    // buttons or root lines, indent 19, selection shown when unfocused.
    QTreeWidget* tvMenu;

    QPointer<QMenu> FMenu;
    QPointer<QMenu> FMenu2;
    bool FAutoClearSelectionAfterMenuClick = false;

    // Clears the tree and builds it from FMenu, then FMenu2, with an empty
    // node between the top-level groups; collapsing is refused.
    void BuildTree();
    // Clears the tree, lets pending events run, waits 100 ms, builds again.
    void RebuildTree();
    void AttachSubMenuItems(QTreeWidgetItem* AParentNode, QMenu* AMenu);
    void AttachSubMenuItems(QTreeWidgetItem* AParentNode, QAction* AMenuItem);
    // The item's node, if any, takes the item's current caption.
    void DisplayNodeTextByMenuItem(QAction* AMenuItem);
    // Runs the selected node's menu item.
    void DoAction_BySelecedNode();
    // The selected node's menu item; null when none.
    QAction* SelectedMenuItem() const;
    // Selects the item's node and scrolls it into view.
    void SetSelectedMenuItem(QAction* AMenuItem);
    void SelectFirstLeafNode();

    // The period named by the ending of the item's name (ignoring case):
    // "_Today", "_Yesterday", "_10Days", "_30Days", "_ThisMonth", "_PreMonth",
    // "_ThisYear", "_PreYear", "_AllDays"; "_OtherDays" proposes this year in
    // the date-range dialog and gives the chosen days (false, with this
    // year's bounds, when cancelled). Any other name: false, SS and EE untouched.
    bool Get_SS_EE(const QAction* AMenuItem, TDateTime& SS, TDateTime& EE);
    // The same for a click handler's sender; false when it is no menu item.
    bool Get_SS_EE(const QObject* AMenuItemSender, TDateTime& SS, TDateTime& EE);

    // The tree's mouse handlers (coordinates in the tree's client area).
    void tvMenuMouseDown(
        QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void tvMenuMouseUp(
        QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

private:
    // (-9999, -9999) while no press is pending.
    QPoint FPointWhenMouseDown;
};

class TFrameGeneralMenuTreeFactory {
public:
    TFrameGeneralMenuTreeFactory() = delete;

    // A new frame, client-aligned and shown on the parent (TFrameFactory);
    // the tree is not built yet. Null when the parent is on no form or frame.
    static TFrameGeneralMenuTree* CreateAt(QWidget* AParentControl);
    // The same with FMenu set.
    static TFrameGeneralMenuTree* CreateAt(QWidget* AParentControl, QMenu* AMenu);
};
