#pragma once
// A list of the controls inside a parent control. Controls are the child
// widgets drawn on the parent (windows of their own, such as dialogs and
// popup menus, are not); Qt's inner parts are skipped as in the component
// model (ComponentHelper.h). The list neither owns nor deletes its items,
// and must not be used after one of them is destroyed.
//
// A control takes part in the tab order when it can be reached with the Tab
// key (focus policy with tab focus); labels, panels and the like do not.

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class TChildrenControlList : public QList<QWidget*> {
public:
    // Appends (no clearing) every control inside AParentControl at every
    // depth that is of the class (all when null): depth first, a control
    // before its own controls and those before its next sibling.
    void GetAllChildControls(const QWidget* AParentControl, const QMetaObject* AChildClass);
    // The same for the direct children only, in the parent's order.
    void GetChildControls(const QWidget* AParentControl, const QMetaObject* AChildClass);
    // An item of the class or of one derived from it.
    bool IsExistControlByClass(const QMetaObject* AClass) const;
    // An item whose own class name equals AClassName ignoring ASCII case.
    bool IsExistControlByClassName(const QString& AClassName) const;
    // Controls in the tab order ascend over the positions they hold; the
    // others keep their positions. Not stable.
    void Sort_ByTabOrder();
    // All items ascending by Top (y). Not stable.
    void Sort_ByPositionTop();

    // Whether the control takes part in the tab order.
    static bool IsInTabOrder(const QWidget* AControl);
    // The control's place among the tab-order controls of its parent, by
    // the window's focus chain (0 first); -1 when it takes no part.
    static int GetTabOrder(const QWidget* AControl);
};
