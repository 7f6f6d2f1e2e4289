#include "utils/system/TimerHelper.h"

#include <QTimer>

namespace TTimerHelper {

void Restart(QTimer& ATimer)
{
    ATimer.start(ATimer.interval());
}

} // namespace TTimerHelper
