/*
 * Shows popup menus at the cursor or below a control, and adds, inserts, detaches or enables their
 * items. The adding functions first pick the receiving menu, the parent item's submenu or pm
 * itself, then create the action and append or insert it there. The deleting functions ignore pm
 * and work on the menu found from the item. No state is kept between calls, and a null pm shows
 * nothing and adds nothing.
 */
#include "utils/widgets/PopupMenuHelper.h"

#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace popupmenuhelper_detail {

// The parent item's submenu (made when missing), or the menu itself.
QMenu* Container(QMenu* pm, QAction* parentItem)
{
    return parentItem ? TMenuItemHelper::EnsureSubMenu(parentItem) : pm;
}

QAction* NewSeparator(QMenu* pm)
{
    // The owner is the menu's parent when it has one, so deleting the menu alone leaves the
    // separator alive, while the plain items belong to the menu and go with it.
    auto* item = new QAction(pm->parent() ? pm->parent() : pm);
    // No text: a style that draws menu sections would show it as a stray "-".
    item->setSeparator(true);
    return item;
}

void InsertAt(QMenu* container, QAction* newItem, const QAction* position)
{
    // The index comes from position alone, without regard to the container. Index 2 inserts before
    // the third of five actions but appends to a container of two; a negative index appends too.
    const int index = TMenuItemHelper::GetMenuIndex(position);
    const QList<QAction*> items = container->actions();
    if (index >= 0 && index < items.size())
        container->insertAction(items.at(index), newItem);
    else
        container->addAction(newItem);
}

} // namespace popupmenuhelper_detail

namespace TPopupMenuHelper {

void PopupAtCursor(QMenu* pm)
{
    if (pm)
        pm->popup(QCursor::pos());
}

QPoint GetPopupPointUnderControl(const QWidget* AControl, int AScreenRight)
{
    if (!AControl)
        return {};
    const QPoint p = AControl->mapToGlobal(QPoint(0, AControl->height()));
    // The 64-bit operand keeps the sum from overflowing int. With x 1800 and width 100 the sum is
    // 1950: a right edge of 1950 keeps the bottom-left point, 1920 moves it to x 1900.
    if (qint64(AScreenRight) < qint64(AControl->width()) + p.x() + 50)
        return AControl->mapToGlobal(QPoint(AControl->width(), AControl->height()));
    return p;
}

void PopupUnderControl(QMenu* pm, QWidget* AControl)
{
    if (!pm || !AControl)
        return;
    const QScreen* screen = AControl->screen();
    const QRect area = screen ? screen->geometry() : QRect();
    // QRect::right() would be one less than x + width. The x counts on a second screen: 1920 +
    // 1920 gives 3840.
    pm->popup(GetPopupPointUnderControl(AControl, area.x() + area.width()));
}

void PopupUnderSender(QMenu* pm, QObject* ASender)
{
    if (auto* control = qobject_cast<QWidget*>(ASender))
        PopupUnderControl(pm, control);
}

QAction* AddItem(QMenu* pm, QAction* AParentItem, const QString& ACaption)
{
    if (!pm)
        return nullptr;
    QMenu* container = popupmenuhelper_detail::Container(pm, AParentItem);
    auto* item = new QAction(ACaption, pm);
    container->addAction(item);
    return item;
}

QAction* AddSeparator(QMenu* pm, QAction* AParentItem)
{
    if (!pm)
        return nullptr;
    QMenu* container = popupmenuhelper_detail::Container(pm, AParentItem);
    QAction* item = popupmenuhelper_detail::NewSeparator(pm);
    container->addAction(item);
    return item;
}

QAction* InsertItemBefore(QMenu* pm, QAction* AParentItem, QAction* AItem)
{
    if (!pm)
        return nullptr;
    QMenu* container = popupmenuhelper_detail::Container(pm, AParentItem);
    auto* item = new QAction(pm);
    popupmenuhelper_detail::InsertAt(container, item, AItem);
    return item;
}

QAction* InsertSeparatorBefore(QMenu* pm, QAction* AParentItem, QAction* AItem)
{
    if (!pm)
        return nullptr;
    QMenu* container = popupmenuhelper_detail::Container(pm, AParentItem);
    QAction* item = popupmenuhelper_detail::NewSeparator(pm);
    popupmenuhelper_detail::InsertAt(container, item, AItem);
    return item;
}

void DeleteItemsAfter(QMenu* pm, QAction* AItem)
{
    Q_UNUSED(pm);
    if (QMenu* parent = TMenuItemHelper::GetParentMenu(AItem))
        TMenuItemHelper::DeleteItemsAfter(parent, AItem);
}

void DeleteItemsBefore(QMenu* pm, QAction* AItem)
{
    Q_UNUSED(pm);
    if (QMenu* parent = TMenuItemHelper::GetParentMenu(AItem))
        TMenuItemHelper::DeleteItemsBefore(parent, AItem);
}

void SetAllItemsEnabled(QMenu* pm, bool AEnabled)
{
    if (!pm)
        return;
    const QList<QAction*> items = pm->actions();
    for (QAction* item : items)
        item->setEnabled(AEnabled);
}

} // namespace TPopupMenuHelper
