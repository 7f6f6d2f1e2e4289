/*
 * Treats QAction and QMenu pairs as a tree of menu items. The overloads that take an item look up
 * its submenu and hand over to the QMenu ones or to the detail helpers, so both forms follow one
 * path. Adding calls create a missing submenu; reading, checking and removing calls only use one
 * that exists. New actions are owned by the topmost menu of the chain, not by the menu that shows
 * them, and so outlive their removal from it. Running an action's handlers stands apart from the
 * tree.
 */
#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QVariant>

namespace menuitemhelper_detail {

// Tag and ImageIndex are dynamic properties on the action, so getter and setter must share these
// exact names.
const char* const kTagProperty = "Tag";
const char* const kImageIndexProperty = "ImageIndex";
// isSignalConnected is protected; a member pointer taken through a derived
// class reaches it on any object.
struct SignalProbe : QObject {
    static bool IsConnected(const QObject* AObject, const QMetaMethod& ASignal)
    {
        // The member is declared in QObject, so the pointer taken here has a QObject member type
        // and can be applied to AObject without a cast.
        constexpr auto probe = &SignalProbe::isSignalConnected;
        return (AObject->*probe)(ASignal);
    }
};

// The item's submenu, made when asked and missing: a child of the menu the
// item sits in (or freed with the item when it sits in none).
QMenu* SubMenu(QAction* item, bool create)
{
    if (!item)
        return nullptr;
    QMenu* sub = item->menu();
    if (sub || !create)
        return sub;
    // The parent decides who frees the submenu. QAction::setMenu takes no ownership, so without a
    // parent menu the submenu has to be tied to the item's destruction.
    QMenu* parent = TMenuItemHelper::GetParentMenu(item);
    sub = new QMenu(item->text(), parent);
    if (!parent)
        QObject::connect(item, &QObject::destroyed, sub, &QObject::deleteLater);
    item->setMenu(sub);
    return sub;
}

// Climbs to the root menu: first through the menu that holds this menu's action, then through a
// parent widget that is itself a menu. If C hangs in B and B in A, the result for C is A. The step
// limit ends the walk should the menus form a loop. A null container gives null.
QObject* OwnerFor(QMenu* container)
{
    QMenu* top = container;
    for (int guard = 0; guard < 64 && top; ++guard) {
        QMenu* up = TMenuItemHelper::GetParentMenu(top->menuAction());
        if (!up)
            up = qobject_cast<QMenu*>(top->parentWidget());
        if (!up || up == top)
            break;
        top = up;
    }
    return top;
}

// An index outside the list means append. With 3 items, 1 inserts before the second, while 3 or -1
// adds at the end.
QAction* InsertNewAt(QMenu* container, int index)
{
    if (!container)
        return nullptr;
    auto* item = new QAction(OwnerFor(container));
    const QList<QAction*> items = container->actions();
    if (index >= 0 && index < items.size())
        container->insertAction(items.at(index), item);
    else
        container->addAction(item);
    return item;
}

// An item that is not in this container still gets a position, the one it has in its own parent
// menu, or -1 when it sits in none. The result may therefore exceed the container's item count.
int PositionIn(const QMenu* container, const QAction* item)
{
    const int index = container->actions().indexOf(const_cast<QAction*>(item));
    return index >= 0 ? index : TMenuItemHelper::GetMenuIndex(item);
}

// Only a checkable action can show a check mark, so checking makes it checkable first. Unchecking
// leaves the item checkable.
void SetCheckedMark(QAction* item, bool checked)
{
    if (checked)
        item->setCheckable(true);
    item->setChecked(checked);
}

// With 4 items and the pivot at 1, positions 3 and 2 are removed. A pivot of -1 removes the whole
// content.
void RemoveAfter(QMenu* container, const QAction* item)
{
    if (!container || !item)
        return;
    const int pivot = PositionIn(container, item);
    // A copy of the list, so the positions stay valid while actions leave the container.
    const QList<QAction*> items = container->actions();
    for (int i = items.size() - 1; i > pivot; --i)
        container->removeAction(items.at(i));
}

// With the pivot at 2, positions 1 and 0 are removed; a pivot of -1 removes nothing.
void RemoveBefore(QMenu* container, const QAction* item)
{
    if (!container || !item)
        return;
    const int pivot = PositionIn(container, item);
    const QList<QAction*> items = container->actions();
    // The pivot may come from another menu and lie past the end: with pivot 5 and 3 items the walk
    // starts at 2 instead of reading outside the list.
    for (int i = qMin(pivot, int(items.size())) - 1; i >= 0; --i)
        container->removeAction(items.at(i));
}

// Clears in a first pass and checks in a second, so marks from an earlier call do not linger. The
// comparison uses the raw text, including any mnemonic ampersand: "&Open" does not match "Open".
QAction* CheckByCaption(QMenu* container, const QString& caption)
{
    if (!container)
        return nullptr;
    QAction* last = nullptr;
    const QList<QAction*> items = container->actions();
    for (QAction* item : items)
        item->setChecked(false);
    for (QAction* item : items) {
        if (item->text() == caption) {
            SetCheckedMark(item, true);
            last = item;
        }
    }
    return last;
}

} // namespace menuitemhelper_detail

namespace TMenuItemHelper {

qintptr GetTag(const QAction* AItem)
{
    // A property that was never set converts to 0, the same answer as for a null item.
    return AItem ? AItem->property(menuitemhelper_detail::kTagProperty).value<qintptr>() : 0;
}

void SetTag(QAction* AItem, qintptr ATag)
{
    if (AItem)
        AItem->setProperty(menuitemhelper_detail::kTagProperty, QVariant::fromValue(ATag));
}

// The pointer occupies the same slot as the integer tag, so setting one replaces the other. The
// item does not own the object.
void SetTagObject(QAction* AItem, TObject* AObject)
{
    SetTag(AItem, reinterpret_cast<qintptr>(AObject));
}

TObject* GetTagObject(const QAction* AItem)
{
    return reinterpret_cast<TObject*>(GetTag(AItem));
}

int GetImageIndex(const QAction* AItem)
{
    if (!AItem)
        return -1;
    const QVariant v = AItem->property(menuitemhelper_detail::kImageIndexProperty);
    // An unset property must be told apart from a stored 0, because toInt() would give 0 for both.
    return v.isValid() ? v.toInt() : -1;
}

void SetImageIndex(QAction* AItem, int AImageIndex)
{
    if (AItem)
        AItem->setProperty(menuitemhelper_detail::kImageIndexProperty, AImageIndex);
}

bool IsSeparator(const QAction* AItem)
{
    return AItem && (AItem->isSeparator() || AItem->text() == QLatin1String("-"));
}

// An action can be shown by several widgets; the first QMenu among them wins. Tool bars and menu
// bars are no QMenu, so an item sitting only there has no parent menu.
QMenu* GetParentMenu(const QAction* AItem)
{
    if (!AItem)
        return nullptr;
    const QList<QObject*> holders = AItem->associatedObjects();
    for (QObject* holder : holders) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    return nullptr;
}

QMenu* GetTopMenu(const QAction* AItem)
{
    QMenu* parent = GetParentMenu(AItem);
    return parent ? qobject_cast<QMenu*>(menuitemhelper_detail::OwnerFor(parent)) : nullptr;
}

int GetMenuIndex(const QAction* AItem)
{
    const QMenu* parent = GetParentMenu(AItem);
    return parent ? int(parent->actions().indexOf(const_cast<QAction*>(AItem))) : -1;
}

QMenu* EnsureSubMenu(QAction* AItem)
{
    return menuitemhelper_detail::SubMenu(AItem, true);
}

QList<QAction*> GetItems(const QAction* AItem)
{
    const QMenu* sub = AItem ? AItem->menu() : nullptr;
    return sub ? sub->actions() : QList<QAction*>();
}

QAction* AddNew(QAction* AItem)
{
    // For a null item SubMenu gives null, which passes through the menu overload and comes back as
    // null.
    return AddNew(menuitemhelper_detail::SubMenu(AItem, true));
}

QAction* AddNew(QMenu* AMenu)
{
    return menuitemhelper_detail::InsertNewAt(AMenu, -1);
}

QAction* InsertNew(QAction* AItem, int AIndex)
{
    return InsertNew(menuitemhelper_detail::SubMenu(AItem, true), AIndex);
}

QAction* InsertNew(QMenu* AMenu, int AIndex)
{
    // Negative values are raised to 0 because InsertNewAt reads them as append; values past the
    // end are left for it to append.
    return menuitemhelper_detail::InsertNewAt(AMenu, qMax(0, AIndex));
}

QAction* InsertNewBefore(QAction* AItem, QAction* ABeforeItem)
{
    return InsertNewBefore(menuitemhelper_detail::SubMenu(AItem, true), ABeforeItem);
}

QAction* InsertNewBefore(QMenu* AMenu, QAction* ABeforeItem)
{
    if (!AMenu)
        return nullptr;
    // indexOf gives -1 for an item that is not in this menu, which InsertNewAt turns into an
    // append.
    return menuitemhelper_detail::InsertNewAt(AMenu, int(AMenu->actions().indexOf(ABeforeItem)));
}

QAction* GetLastItem(const QAction* AItem)
{
    return GetLastItem(AItem ? AItem->menu() : nullptr);
}

QAction* GetLastItem(const QMenu* AMenu)
{
    if (!AMenu || AMenu->actions().isEmpty())
        return nullptr;
    return AMenu->actions().constLast();
}

void SetChildrenChecked(QAction* AItem, bool AChecked)
{
    SetChildrenChecked(AItem ? AItem->menu() : nullptr, AChecked);
}

void SetChildrenChecked(QMenu* AMenu, bool AChecked)
{
    if (!AMenu)
        return;
    const QList<QAction*> items = AMenu->actions();
    for (QAction* item : items)
        menuitemhelper_detail::SetCheckedMark(item, AChecked);
}

QAction* CheckChild_ByCaption(QAction* AItem, const QString& ACaption)
{
    return menuitemhelper_detail::CheckByCaption(AItem ? AItem->menu() : nullptr, ACaption);
}

QAction* CheckChild_ByCaption(QMenu* AMenu, const QString& ACaption)
{
    return menuitemhelper_detail::CheckByCaption(AMenu, ACaption);
}

void DeleteItemsAfter(QAction* AParentItem, QAction* AItem)
{
    menuitemhelper_detail::RemoveAfter(AParentItem ? AParentItem->menu() : nullptr, AItem);
}

void DeleteItemsAfter(QMenu* AMenu, QAction* AItem)
{
    menuitemhelper_detail::RemoveAfter(AMenu, AItem);
}

void DeleteItemsBefore(QAction* AParentItem, QAction* AItem)
{
    menuitemhelper_detail::RemoveBefore(AParentItem ? AParentItem->menu() : nullptr, AItem);
}

void DeleteItemsBefore(QMenu* AMenu, QAction* AItem)
{
    menuitemhelper_detail::RemoveBefore(AMenu, AItem);
}

} // namespace TMenuItemHelper

namespace TActionHelper {

// Emits the signal itself because QAction::trigger() would skip a disabled action and toggle a
// checkable one.
bool ExecuteEvent(QAction* AAction, QObject* ASender)
{
    Q_UNUSED(ASender);
    if (!AAction
        || !menuitemhelper_detail::SignalProbe::IsConnected(
            AAction, QMetaMethod::fromSignal(&QAction::triggered)))
        return false;
    // Emitted directly: neither the enabled state nor the check mark is touched.
    emit AAction->triggered(AAction->isChecked());
    return true;
}

} // namespace TActionHelper
