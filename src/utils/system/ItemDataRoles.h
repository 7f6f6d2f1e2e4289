#pragma once
// Where list items and tree nodes keep what the screens hang on them: the
// row's object, the menu item a navigation node stands for, and image
// indexes per column. Reach them through TListItemHelper / TTreeNodeHelper;
// the roles are public so item delegates and models can read them too.

#include <Qt>

namespace ItemDataRole {
// Column 0: the item's object (TObject*, stored as an address).
constexpr int Data = Qt::UserRole + 0x5100;
// Column 0 of tree nodes: the menu item (QPointer<QAction>) the node stands for.
constexpr int MenuItem = Qt::UserRole + 0x5101;
// Any column: the image index of that cell (absent = -1).
constexpr int ImageIndex = Qt::UserRole + 0x5102;
// Column 0: the state image index (absent = -1).
constexpr int StateIndex = Qt::UserRole + 0x5103;
// Column 0 of tree nodes: the image shown while the node is selected (absent = -1).
constexpr int SelectedIndex = Qt::UserRole + 0x5104;
} // namespace ItemDataRole
