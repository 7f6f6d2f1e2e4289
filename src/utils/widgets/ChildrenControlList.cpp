/*
 * Collects the widgets inside a parent into a list and sorts such a list by tab order or by
 * vertical position. Collection goes through TComponentHelper::GetChildObjects, so both collecting
 * methods see the filtered component tree rather than Qt's raw children. A tab order is derived by
 * numbering the focus chain of the control's window and counting the siblings that come earlier in
 * it. The sort builds those numbers first and then only compares them.
 */
#include "utils/widgets/ChildrenControlList.h"

#include "utils/widgets/ComponentHelper.h"

#include <QHash>

#include <utility>

namespace childrencontrollist_detail {

QList<QWidget*> DirectControls(const QWidget* AParent)
{
    QList<QWidget*> out;
    for (QObject* o : TComponentHelper::GetChildObjects(AParent)) {
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            out.append(static_cast<QWidget*>(o));
    }
    return out;
}

// Descends into every control, matching or not, so a match inside a panel of another class is
// still found. Windows are already dropped by DirectControls, so nothing below them is reached.
void CollectAll(const QWidget* AParent, const QMetaObject* AClass, QList<QWidget*>& out)
{
    for (QWidget* c : DirectControls(AParent)) {
        if (TComponentHelper::IsOfClass(c, AClass))
            out.append(c);
        CollectAll(c, AClass, out);
    }
}

// Each widget's place in its window's focus chain.
QHash<const QWidget*, int> FocusChainPositions(const QWidget* AWindow)
{
    QHash<const QWidget*, int> positions;
    if (!AWindow)
        return positions;
    const QWidget* cur = AWindow;
    int n = 0;
    // The window gets 0 and each next widget one more. The contains test ends the walk if the
    // chain closes on a widget other than the window, which would otherwise loop forever.
    do {
        positions.insert(cur, n++);
        cur = cur->nextInFocusChain();
    } while (cur && cur != AWindow && !positions.contains(cur));
    return positions;
}

// The result is a rank among siblings, not a chain position: siblings at chain positions 4, 7 and
// 9 get 0, 1 and 2. Controls of different parents can therefore share a number.
int TabOrderIn(const QWidget* AControl, const QHash<const QWidget*, int>& APositions)
{
    if (!TChildrenControlList::IsInTabOrder(AControl) || !AControl->parentWidget())
        return -1;
    const int mine = APositions.value(AControl, -1);
    int order = 0;
    for (QObject* o : AControl->parentWidget()->children()) {
        if (!o->isWidgetType() || o == AControl)
            continue;
        const QWidget* sibling = static_cast<QWidget*>(o);
        if (TChildrenControlList::IsInTabOrder(sibling) && APositions.value(sibling, -1) < mine)
            ++order;
    }
    return order;
}

} // namespace childrencontrollist_detail

void TChildrenControlList::GetAllChildControls(const QWidget* AParentControl, const QMetaObject* AChildClass)
{
    if (AParentControl)
        childrencontrollist_detail::CollectAll(AParentControl, AChildClass, *this);
}

void TChildrenControlList::GetChildControls(const QWidget* AParentControl, const QMetaObject* AChildClass)
{
    if (!AParentControl)
        return;
    for (QWidget* c : childrencontrollist_detail::DirectControls(AParentControl)) {
        if (TComponentHelper::IsOfClass(c, AChildClass))
            append(c);
    }
}

bool TChildrenControlList::IsExistControlByClass(const QMetaObject* AClass) const
{
    for (const QWidget* c : *this) {
        if (TComponentHelper::IsOfClass(c, AClass))
            return true;
    }
    return false;
}

bool TChildrenControlList::IsExistControlByClassName(const QString& AClassName) const
{
    for (const QWidget* c : *this) {
        if (TComponentHelper::ClassNameIs(c, AClassName))
            return true;
    }
    return false;
}

bool TChildrenControlList::IsInTabOrder(const QWidget* AControl)
{
    return AControl && !AControl->isWindow() && (AControl->focusPolicy() & Qt::TabFocus);
}

int TChildrenControlList::GetTabOrder(const QWidget* AControl)
{
    if (!IsInTabOrder(AControl))
        return -1;
    return childrencontrollist_detail::TabOrderIn(
        AControl, childrencontrollist_detail::FocusChainPositions(AControl->window()));
}

void TChildrenControlList::Sort_ByTabOrder()
{
    QHash<const QWidget*, int> tabOrders;
    // One chain per window, since the items may come from several windows and walking a chain for
    // each item would be slow.
    QHash<const QWidget*, QHash<const QWidget*, int>> chains;
    for (const QWidget* c : std::as_const(*this)) {
        if (!IsInTabOrder(c) || tabOrders.contains(c))
            continue;
        const QWidget* window = c->window();
        if (!chains.contains(window))
            chains.insert(window, childrencontrollist_detail::FocusChainPositions(window));
        tabOrders.insert(c, childrencontrollist_detail::TabOrderIn(c, chains.value(window)));
    }
    // The exchange sort callers know: equal tab orders stay where they are.
    for (qsizetype i = 0; i < size(); ++i) {
        if (!IsInTabOrder(at(i)))
            continue;
        // Slots of controls outside the tab order are passed over on both sides. Orders 2, 0, 1
        // become 0, 2, 1 after the first pass and 0, 1, 2 after the second.
        for (qsizetype j = i + 1; j < size(); ++j) {
            if (IsInTabOrder(at(j)) && tabOrders.value(at(j)) < tabOrders.value(at(i)))
                swapItemsAt(i, j);
        }
    }
}

// y() counts from each control's own parent, so the order is a visual one only among controls of
// the same parent.
void TChildrenControlList::Sort_ByPositionTop()
{
    for (qsizetype i = 0; i < size(); ++i) {
        for (qsizetype j = i + 1; j < size(); ++j) {
            if (at(j)->y() < at(i)->y())
                swapItemsAt(i, j);
        }
    }
}
