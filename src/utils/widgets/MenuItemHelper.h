#pragma once
// Operations added to menu items (QAction) and actions, called with the item
// first: TMenuItemHelper::AddNew(item).
//
// An item's sub-items are the actions of its submenu (QAction::menu()); the
// operations that add sub-items give the item a submenu when it has none. A
// menu's own items are the sub-items of its root item, so every operation on
// sub-items also takes the QMenu itself. The "parent" of an item is the menu
// it sits in, the "top menu" the menu at the root of its submenu chain.
//
// The platform's item fields that QAction lacks are kept on the action:
// Tag (an integer or an object reference) and ImageIndex (-1 = none). An item
// whose caption is "-" (or a Qt separator) is a separator.

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;
class TObject;

namespace TMenuItemHelper {

qintptr GetTag(const QAction* AItem);
void SetTag(QAction* AItem, qintptr ATag);
// An object reference kept in Tag.
void SetTagObject(QAction* AItem, TObject* AObject);
TObject* GetTagObject(const QAction* AItem);
int GetImageIndex(const QAction* AItem);
void SetImageIndex(QAction* AItem, int AImageIndex);
bool IsSeparator(const QAction* AItem);

// The menu the item sits in; null when it is in none.
QMenu* GetParentMenu(const QAction* AItem);
// The menu at the root of the item's menu chain; null when it is in none.
QMenu* GetTopMenu(const QAction* AItem);
// The item's position in its parent menu; -1 when it is in none.
int GetMenuIndex(const QAction* AItem);
// The item's submenu, made when it has none (owned by the item's menu).
QMenu* EnsureSubMenu(QAction* AItem);
// The sub-items, in menu order (none when the item has no submenu).
QList<QAction*> GetItems(const QAction* AItem);

// A new item with an empty caption, owned by the top menu, as the last
// sub-item / at AIndex (clamped to 0 .. count).
QAction* AddNew(QAction* AItem);
QAction* AddNew(QMenu* AMenu);
QAction* InsertNew(QAction* AItem, int AIndex);
QAction* InsertNew(QMenu* AMenu, int AIndex);
// InsertNew at ABeforeItem's position; appended when ABeforeItem is no sub-item.
QAction* InsertNewBefore(QAction* AItem, QAction* ABeforeItem);
QAction* InsertNewBefore(QMenu* AMenu, QAction* ABeforeItem);
// The last sub-item; null when there are none.
QAction* GetLastItem(const QAction* AItem);
QAction* GetLastItem(const QMenu* AMenu);
void SetChildrenChecked(QAction* AItem, bool AChecked);
void SetChildrenChecked(QMenu* AMenu, bool AChecked);
// Unchecks every sub-item, then checks each whose caption equals ACaption
// exactly; the last one checked, null when none.
QAction* CheckChild_ByCaption(QAction* AItem, const QString& ACaption);
QAction* CheckChild_ByCaption(QMenu* AMenu, const QString& ACaption);
// Removes the sub-items after / before AItem (by menu position, walking from
// the last); they are detached, not freed: their owner keeps them.
void DeleteItemsAfter(QAction* AParentItem, QAction* AItem);
void DeleteItemsAfter(QMenu* AMenu, QAction* AItem);
void DeleteItemsBefore(QAction* AParentItem, QAction* AItem);
void DeleteItemsBefore(QMenu* AMenu, QAction* AItem);

} // namespace TMenuItemHelper

namespace TActionHelper {

// Runs the action's triggered() handlers (its OnExecute) whatever its enabled
// state, without touching its check mark, true; false when nothing is
// connected to triggered(). Handlers see the action as sender(); ASender is
// kept for callers that pass one. An action shown in a menu counts as
// handled: the menu listens to it.
bool ExecuteEvent(QAction* AAction, QObject* ASender);

} // namespace TActionHelper
