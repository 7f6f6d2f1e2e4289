#pragma once
// Operations on timers.

class QTimer;

namespace TTimerHelper {

// The countdown starts anew from the full interval; a stopped timer runs.
void Restart(QTimer& ATimer);

} // namespace TTimerHelper
