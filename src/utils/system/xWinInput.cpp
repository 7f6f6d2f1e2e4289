// TxWin: typing and clicking into the program's own controls, key and button
// state, the cursor, waits and the stopwatch.

#include "utils/system/xWin.h"

#include "utils/system/UiServices.h"
#include "utils/system/VirtualKeys.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>

namespace xwininput_detail {

// Keys pressed in the program's windows, as their virtual-key codes: the
// same view of the keyboard the classic per-thread key state gave.
class KeyTracker : public QObject {
public:
    using QObject::QObject;

    // Takes the lock because Tracker() hands the same object to threads other than the one on
    // which the events arrive.
    bool IsDown(int vk) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_down.contains(vk);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            // A held key sends repeated press and release events marked as auto-repeat; using them
            // would make the key look released in between.
            if (keyEvent->isAutoRepeat())
                break;
            const int vk = int(VirtualKeys::FromQtKey(keyEvent->key()));
            // Zero means the Qt key has no virtual-key code; storing it would merge all such keys
            // into one entry.
            if (vk == 0)
                break;
            std::lock_guard<std::mutex> guard(m_mutex);
            // An application-wide filter can see one key stroke several times as it passes from a
            // control to its parents. Insert and remove on a set give the same result however
            // often they run.
            if (event->type() == QEvent::KeyPress)
                m_down.insert(vk);
            else
                m_down.remove(vk);
            break;
        }
        case QEvent::ApplicationDeactivate: {
            // Releases now go to other programs; forget what is held.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_down.clear();
            break;
        }
        default:
            break;
        }
        // The base class returns false, so the event still reaches its control; the tracker only
        // watches.
        return QObject::eventFilter(watched, event);
    }

private:
    mutable std::mutex m_mutex;
    QSet<int> m_down;
};

// Replaceable sources for time, sleep and key state, guarded by m. An empty function means the
// built-in behaviour. The tracker belongs to the application object, and QPointer turns null when
// that object deletes it.
struct InputState {
    std::mutex m;
    std::function<quint32()> tick;
    std::function<void(quint32)> sleep;
    TxWin::TKeyStateSource keys;
    QPointer<KeyTracker> tracker;
};

InputState& State()
{
    static InputState state;
    return state;
}

std::atomic<quint32>& StopwatchStart()
{
    // Starts at zero, so a reading taken before TickCount_Begin shows the whole tick count.
    static std::atomic<quint32> start {0};
    return start;
}

quint32 SteadyTick()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Cut to 32 bits, the count wraps after about 49.7 days. Unsigned differences stay right
    // across one wrap: from 4294967290 to 10 gives 16.
    return quint32(quint64(ms.count()));
}

void Sleep(quint32 ms)
{
    // The function is copied under the lock and called after it is released. The mutex is not
    // recursive, so a replacement that calls back into TxWin would otherwise block itself.
    std::function<void(quint32)> sleep;
    {
        std::lock_guard<std::mutex> guard(State().m);
        sleep = State().sleep;
    }
    if (sleep)
        sleep(ms);
    else
        QThread::msleep(ms);
}

void ProcessEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Processes events and sleeps `step` ms until `total` ms have passed.
void WaitProcessing(quint32 total, quint32 step)
{
    // With total 25 and step 10 the loop sleeps three times and ends near 30, so a wait can
    // overrun by a step plus the time the event handlers take. Those handlers run inside the wait
    // and may change the caller's objects. A replaced tick source must advance, or the loop does
    // not end; a total of 0 processes nothing.
    const quint32 start = TxWin::GetTickCount();
    while (quint32(TxWin::GetTickCount() - start) < total) {
        ProcessEvents();
        Sleep(step);
    }
}

KeyTracker* Tracker()
{
    // The tracker is created only on the application's thread, because an event filter and the
    // objects it watches must share a thread. Other threads get the existing tracker or null.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return State().tracker.data();
    std::lock_guard<std::mutex> guard(State().m);
    if (!State().tracker) {
        auto* tracker = new KeyTracker(app);
        app->installEventFilter(tracker);
        State().tracker = tracker;
    }
    return State().tracker.data();
}

bool SystemKeyDown(int vk)
{
    // Tracker() runs before the GUI test, so even the first query starts the tracking. Without a
    // GUI application only tracked keys count.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const KeyTracker* tracker = Tracker();
    const bool tracked = tracker && tracker->IsDown(vk);
    if (!gui)
        return tracked;
    // Mouse buttons come from Qt, since the tracker records key events alone. For Shift, Ctrl and
    // Alt the modifier query also catches a key pressed before tracking began; it knows no sides,
    // so 160 and 161 both read as down while either Shift key is held.
    switch (vk) {
    case 1:
        return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    case 2:
        return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    case 4:
        return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
    case 16:
    case 160:
    case 161:
        return tracked || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    case 17:
    case 162:
    case 163:
        return tracked || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    case 18:
    case 164:
    case 165:
        return tracked || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    default:
        return tracked;
    }
}

bool KeyDown(int vk)
{
    TxWin::TKeyStateSource source;
    {
        std::lock_guard<std::mutex> guard(State().m);
        source = State().keys;
    }
    // A replaced source answers alone; the tracker and Qt are not asked as well.
    return source ? source(vk) : SystemKeyDown(vk);
}

// "Load" -> "Load：", "Load=" and "Load " stay.
QString CompletedCaption(const QString& caption)
{
    if (caption.endsWith(QLatin1Char(' ')) || caption.endsWith(QLatin1Char('=')))
        return caption;
    return caption + QStringLiteral("：");
}

QString StopwatchText(const QString& caption)
{
    // Unsigned subtraction survives a wrap of the tick count. With 250 ms elapsed, "Load" gives
    // "Load：250" and "Load=" gives "Load=250".
    const quint32 elapsed = TxWin::GetTickCount() - StopwatchStart().load();
    return CompletedCaption(caption) + QString::number(elapsed);
}

} // namespace xwininput_detail

// --- typing and clicking ---

bool TxWin::SendKey(quint32 vCtrl, quint32 AKey)
{
    // The key goes to the focused object of this program, not to the system. A vCtrl of 0 stands
    // for no modifier, as in SendKey_Enter. The result is true even without a GUI application, so
    // it does not prove that the key arrived.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        VirtualKeys::TypeKey(QGuiApplication::focusObject(), vCtrl, AKey);
    return true;
}

bool TxWin::SendKey_Alt_S()
{
    // Letter keys use the code of their ASCII capital: 83 is "S", 65 "A", 86 "V".
    return SendKey(18, 83);
}

bool TxWin::SendKey_Ctrl_A()
{
    return SendKey(17, 65);
}

bool TxWin::SendKey_Ctrl_V()
{
    return SendKey(17, 86);
}

bool TxWin::SendKey_Ctrl_Enter()
{
    return SendKey(17, 13);
}

bool TxWin::SendKey_Ctrl_Home()
{
    return SendKey(17, 36);
}

bool TxWin::SendKey_Ctrl_End()
{
    return SendKey(17, 35);
}

bool TxWin::SendKey_Enter()
{
    return SendKey(0, 13);
}

bool TxWin::SendKey_Home()
{
    return SendKey(0, 36);
}

bool TxWin::SendKey_End()
{
    return SendKey(0, 35);
}

bool TxWin::SendKey_Shift_Enter()
{
    return SendKey(16, 13);
}

// --- key and button state ---

bool TxWin::IsKeyDown(int Key)
{
    return xwininput_detail::KeyDown(Key);
}

bool TxWin::KeyIsDown(quint32 vk)
{
    // The range is tested before the cast to int, so larger values never reach a key source.
    // IsKeyDown passes its argument on untested.
    return vk <= 0xFF && xwininput_detail::KeyDown(int(vk));
}

bool TxWin::IsLButtonDown()
{
    return IsKeyDown(1);
}

bool TxWin::IsRButtonDown()
{
    return IsKeyDown(2);
}

bool TxWin::IsMButtonDown()
{
    return IsKeyDown(4);
}

bool TxWin::IsShiftDown()
{
    return IsKeyDown(16);
}

bool TxWin::IsAltDown()
{
    return IsKeyDown(18);
}

bool TxWin::IsControlDown()
{
    // The two side codes are asked as well, because a replaced source may report only those and
    // not 17.
    return IsKeyDown(17) || IsKeyDown(162) || IsKeyDown(163);
}

bool TxWin::Is4DirectiionKeyDown()
{
    return IsKeyDown(37) || IsKeyDown(38) || IsKeyDown(39) || IsKeyDown(40);
}

bool TxWin::IsKeyDown_ESC()
{
    return IsKeyDown(27);
}

bool TxWin::IsKeyDown_F12()
{
    return IsKeyDown(123);
}

void TxWin::InstallKeyStateTracker()
{
    // Call it on the application's thread before key state matters: keys pressed earlier are not
    // recorded. Further calls keep the existing tracker.
    xwininput_detail::Tracker();
}

void TxWin::SetKeyStateSource(TKeyStateSource ASource)
{
    std::lock_guard<std::mutex> guard(xwininput_detail::State().m);
    xwininput_detail::State().keys = std::move(ASource);
}

// --- cursor ---

QPoint TxWin::GetCursorPos()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPoint(0, 0);
    return QCursor::pos();
}

void TxWin::MoveCursorPos(int dX, int dY)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QCursor::setPos(QCursor::pos() + QPoint(dX, dY));
}

// --- waits and the stopwatch ---

quint32 TxWin::GetTickCount()
{
    std::function<quint32()> tick;
    {
        std::lock_guard<std::mutex> guard(xwininput_detail::State().m);
        tick = xwininput_detail::State().tick;
    }
    return tick ? tick() : xwininput_detail::SteadyTick();
}

void TxWin::SetTickCountSource(std::function<quint32()> ASource)
{
    std::lock_guard<std::mutex> guard(xwininput_detail::State().m);
    xwininput_detail::State().tick = std::move(ASource);
}

void TxWin::SetSleepFunction(std::function<void(quint32)> ASleep)
{
    std::lock_guard<std::mutex> guard(xwininput_detail::State().m);
    xwininput_detail::State().sleep = std::move(ASleep);
}

void TxWin::Delayms(quint32 ADelayTicks)
{
    xwininput_detail::WaitProcessing(ADelayTicks, 10);
}

void TxWin::Delayms_WithProcessMessages(quint32 ADelayTicks)
{
    xwininput_detail::WaitProcessing(ADelayTicks, 5);
}

void TxWin::Delayms_NoProcessMessages(quint32 ADelayTicks)
{
    // Events are not processed here, so windows stay frozen meanwhile; zero does not reach the
    // sleep function.
    if (ADelayTicks > 0)
        xwininput_detail::Sleep(ADelayTicks);
}

void TxWin::Delayms_WithProcessMessages(quint32 ATotalMillSeconds, quint32 AOldTickCount)
{
    // Total 100, begun at 1000, now 1030: 70 ms remain. At 1150 the subtraction wraps to
    // 4294967246, which exceeds the total, and the second test below rejects it.
    const quint32 remaining = ATotalMillSeconds - (GetTickCount() - AOldTickCount);
    if (remaining > 0 && remaining <= ATotalMillSeconds)
        xwininput_detail::WaitProcessing(remaining, 5);
}

void TxWin::Sleep_ByOldTickCount(int AMilliseconds, quint32 AOldTickCount)
{
    const quint32 now = GetTickCount();
    if (now <= AOldTickCount)
        return;
    // Signed 64-bit arithmetic lets an overrun go negative: 50 ms wanted and 80 elapsed gives -30,
    // and no sleep follows.
    const qint64 remaining = qint64(AMilliseconds) - qint64(now - AOldTickCount);
    if (remaining > 0)
        xwininput_detail::Sleep(quint32(remaining));
}

void TxWin::TickCount_Begin()
{
    xwininput_detail::StopwatchStart().store(GetTickCount());
}

void TxWin::TickCount_Delay(quint32 ADelayTicks)
{
    Delayms(ADelayTicks);
}

void TxWin::TickCount_ShowBox(const QString& ACaption, bool AReBegin)
{
    // The text is built before the box opens, and the restart comes after it returns, so the time
    // spent reading counts in neither measurement when AReBegin is set.
    Ui().MessageBox(xwininput_detail::StopwatchText(ACaption), QString(), MsgFlags::IconInformation);
    if (AReBegin)
        TickCount_Begin();
}

void TxWin::TickCount_MemoNewLine(QObject* AMemo, const QString& AHeader, bool AReBegin)
{
    const QString line = xwininput_detail::StopwatchText(AHeader);
    // Calling by name keeps the memo's type out of this code: any object with an invokable
    // appendPlainText(QString) will do. The direct connection runs it in the calling thread, which
    // must therefore be the memo's own.
    if (AMemo)
        QMetaObject::invokeMethod(AMemo, "appendPlainText", Qt::DirectConnection, Q_ARG(QString, line));
    if (AReBegin)
        TickCount_Begin();
}
