#pragma once
// Operations added to radio groups, called with the group first. A radio
// group is a QButtonGroup: its items are its buttons in the order they were
// added, the item index is the position of the checked one (-1 for none).

#include <QString>

class QButtonGroup;

namespace TRadioGroupHelper {

// The checked button's text; empty when none is checked.
QString GetItemText(const QButtonGroup& AGroup);
// Checks the button at 0 <= AIndex < count; anything else (-1 included)
// changes nothing.
void SetItemIndex_Safe(QButtonGroup& AGroup, int AIndex);

} // namespace TRadioGroupHelper
