#pragma once
// At each window the walker opens: a value typed into an editable combo box
// is kept as typed. Into every editable combo box the check types, key by
// key, the beginning of a listed value (one that is no item itself), then
// leaves the box with Tab; where a listed value has letters it also types
// that value in the other case. The box must show what was typed both
// times: a box that completes into the listed value, or switches to an item
// of other case, replaces what the user typed. Each box is given back its
// text afterwards, so the window's own commands run on what it showed.
// Into every date or time box the check types a value as the box writes it
// ("2025-03-04", "08:30:00"), separators included, over the box's own
// value, then leaves it with Tab: the box must hold what was typed. It is
// given back its value afterwards.

#include <QString>
#include <QStringList>

class QWidget;

namespace combotypingcheck {

// "the box: what it showed", one line each; empty when every box kept the
// typing. A window is checked once (opened again, it is a new window).
QStringList Faults(QWidget* AWindow);

} // namespace combotypingcheck
