#pragma once
// Operations added to popup menus (QMenu), called with the menu first:
// TPopupMenuHelper::PopupUnderSender(menu, sender). A menu's top-level items
// are its own actions; "parent item or null" names the item whose submenu
// gets the new item, null meaning the menu itself.
//
// Popping up does not wait for the user: the menu shows and the caller goes
// on; the chosen item runs its handler from the event loop.

#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace TPopupMenuHelper {

// Shows the menu at the mouse cursor.
void PopupAtCursor(QMenu* pm);
// Where PopupUnderControl shows the menu: the control's bottom-left corner in
// screen coordinates, or its bottom-right corner when the screen's right edge
// lies left of that x + the control's width + 50.
QPoint GetPopupPointUnderControl(const QWidget* AControl, int AScreenRight);
// Shows the menu under the control (the right edge of the control's screen decides).
void PopupUnderControl(QMenu* pm, QWidget* AControl);
// PopupUnderControl when the sender is a widget; nothing otherwise (a menu item, say).
void PopupUnderSender(QMenu* pm, QObject* ASender);

// A new item with the caption, owned by the menu, last under the parent item.
QAction* AddItem(QMenu* pm, QAction* AParentItem, const QString& ACaption);
// A new separator (caption "-"), owned by the menu's owner, last under the parent item.
QAction* AddSeparator(QMenu* pm, QAction* AParentItem);
// A new item with an empty caption / a separator under the parent item, at
// AItem's position (appended when AItem is in no menu).
QAction* InsertItemBefore(QMenu* pm, QAction* AParentItem, QAction* AItem);
QAction* InsertSeparatorBefore(QMenu* pm, QAction* AParentItem, QAction* AItem);
// Detaches the items after / before AItem in the menu it sits in
// (TMenuItemHelper::DeleteItemsAfter / Before); nothing for an item in no menu.
void DeleteItemsAfter(QMenu* pm, QAction* AItem);
void DeleteItemsBefore(QMenu* pm, QAction* AItem);
// Enables or disables every top-level item.
void SetAllItemsEnabled(QMenu* pm, bool AEnabled);

} // namespace TPopupMenuHelper
