#pragma once
// What a cancelled window stored. A window cancelled (Esc, or Tab to 取消
// and Enter) after keys were typed at its opening stores nothing but what
// its close is there to store (the page it showed last, the font dialog's
// font), and never what the keys typed there; opened again, Enter at once
// stores nothing the cancelled keys made either.

#include "WindowWalker.h"

#include <QString>
#include <QStringList>

struct TShopState;

namespace cancelchecks {

// What changed from ABefore to ANow that the cancel (or the Enter after
// it) of the window titled AWindow should not have stored, one line each
// after APath. At TCancelStep::Cancelled every change is asked; at
// TCancelStep::EnteredAtOnce only values the cancelled keys AKeys made.
QStringList Stored(const QString& APath, const QString& AWindow, const QStringList& AKeys, TCancelStep AStep,
    const TShopState& ANow, const TShopState& ABefore);

// Why a close of the window titled AWindow stores at AWhere ("" it does not).
QString WhyCloseStores(const QString& AWhere, const QString& AWindow);

// Whether AValue stored at AWhere holds the keys AKeys typed: a scan's
// first digits (a year 6923, a scan cut short), a digit standing on its own
// or at a text's end (in no key, state or count column).
bool HoldsKeys(const QString& AWhere, const QString& AValue, const QString& AKeys);

// Where AValue holds the scan AScan as a number of its own: each run of
// digits (not a number's fraction, as a stored time's 46374.71690172) that
// is the scan, holds it whole, or is its first four or more digits (a year
// 6901, a scan cut to a short box). Never four of its digits inside
// another number.
QStringList ScanRuns(const QString& AValue, const QString& AScan);

} // namespace cancelchecks
