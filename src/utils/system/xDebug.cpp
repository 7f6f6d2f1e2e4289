/*
 * Writes diagnostic text to two separate places: a registered memo object and a debug display. The
 * Memo_ methods format a line and end in AddMemoLine; the DisplayDebug methods and
 * TickCount_Display end in Send, which uses the installed sink or else the logging category. The
 * memo, the sink and one stored tick sit in a shared state behind a mutex, which is held only
 * while they are read or replaced. ShowMessage_StringList uses neither and shows message boxes
 * instead.
 */
#include "utils/system/xDebug.h"

#include "utils/system/IniFile.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/StringList.h"
#include "utils/text/xString.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <mutex>

namespace xdebug_detail {

// The level starts at info, so debug text sent without a sink appears only when a logging rule
// enables this category.
Q_LOGGING_CATEGORY(lcDebugDisplay, "pp.debugdisplay", QtInfoMsg)

struct DebugState {
    std::mutex m;
    // A QPointer becomes null when the memo is destroyed, so later lines are dropped instead of
    // reaching a dead object.
    QPointer<QObject> memo;
    std::function<void(const QString&)> sink;
    quint32 storedTick = 0; // 0: none yet
};

DebugState& State()
{
    // Created on first use, so it is ready even for calls made during static initialisation.
    static DebugState state;
    return state;
}

QString Send(const QString& text)
{
    // The sink is copied under the lock and called after it is released. A sink that itself calls
    // TxDebug would otherwise block on the mutex, which is not recursive.
    std::function<void(const QString&)> sink;
    {
        std::lock_guard<std::mutex> guard(State().m);
        sink = State().sink;
    }
    if (sink)
        sink(text);
    else
        qCDebug(lcDebugDisplay).noquote() << text;
    return text;
}

void AddMemoLine(const QString& line)
{
    QPointer<QObject> memo;
    {
        std::lock_guard<std::mutex> guard(State().m);
        memo = State().memo;
    }
    // The method is found by name, so the memo needs an invokable appendPlainText taking a
    // QString, as QPlainTextEdit has. A direct connection runs it in the calling thread before
    // returning, so memo output belongs on the memo's own thread.
    if (memo)
        QMetaObject::invokeMethod(memo, "appendPlainText", Qt::DirectConnection,
            Q_ARG(QString, QString(line).replace(QLatin1String("\r\n"), QLatin1String("\n"))));
}

QString Hex8(int n)
{
    // The cast to unsigned shows negative numbers by their bit pattern: -1 gives FFFFFFFF and 255
    // gives 000000FF.
    return QStringLiteral("%1").arg(quint32(n), 8, 16, QLatin1Char('0')).toUpper();
}

QString FloatText(double d)
{
    // The decimal point of the current default locale replaces the dot, so this text is meant for
    // reading rather than parsing.
    return TCustomIniFile::FloatToText(d).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString DateTimeText(TDateTime dt)
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), dt);
}

// The previous stored tick (0 for none) and the current one, which is stored.
quint32 SwapTick(quint32& now)
{
    // All tick methods share this one stored value, so each call restarts the measurement for the
    // others as well.
    now = TxWin::GetTickCount();
    std::lock_guard<std::mutex> guard(State().m);
    const quint32 previous = State().storedTick;
    State().storedTick = now;
    return previous;
}

} // namespace xdebug_detail

// --- the registered memo ---

void TxDebug::Memo_SetMemo(QObject* AMemo)
{
    std::lock_guard<std::mutex> guard(xdebug_detail::State().m);
    xdebug_detail::State().memo = AMemo;
}

void TxDebug::Memo_DisplayStr(const QString& S)
{
    // An empty text gives a blank line without a time stamp, which serves as a separator.
    if (S.isEmpty()) {
        xdebug_detail::AddMemoLine(QString());
        return;
    }
    // Both values go in with one arg call, so a "%1" inside S is kept as it stands.
    xdebug_detail::AddMemoLine(QStringLiteral("[%1]%2").arg(xdebug_detail::DateTimeText(dtv::Now()), S));
}

void TxDebug::Memo_DisplayStr(const QString& AHead, const QString& S)
{
    Memo_DisplayStr(AHead + QStringLiteral("：") + S);
}

void TxDebug::Memo_DisplayStrNoHead(const QString& S)
{
    xdebug_detail::AddMemoLine(S);
}

void TxDebug::Memo_DisplayHex(const QByteArray& S)
{
    Memo_DisplayStrNoHead(HexText(S));
}

void TxDebug::Memo_DisplayHex(const void* ABuf, int ALength)
{
    // A negative length must not reach QByteArray, which would take it as a request to read up to
    // a zero byte.
    if (!ABuf || ALength <= 0) {
        Memo_DisplayStrNoHead(QString());
        return;
    }
    Memo_DisplayHex(QByteArray(static_cast<const char*>(ABuf), ALength));
}

void TxDebug::Memo_DisplayBoolean(const QString& AValueName, bool Value)
{
    Memo_DisplayStr(AValueName + (Value ? QStringLiteral("：True") : QStringLiteral("：False")));
}

void TxDebug::Memo_DisplayInt(const QString& AValueName, int Value)
{
    Memo_DisplayStr(AValueName + QStringLiteral("：") + QString::number(Value));
}

void TxDebug::Memo_DisplayIntAsHex(const QString& AValueName, int Value)
{
    Memo_DisplayStr(AValueName + QStringLiteral("：") + xdebug_detail::Hex8(Value));
}

void TxDebug::Memo_DisplayByteAsHex(const QString& AValueName, quint8 Value)
{
    Memo_DisplayStr(AValueName + QStringLiteral("：")
        + QStringLiteral("%1").arg(uint(Value), 2, 16, QLatin1Char('0')).toUpper());
}

void TxDebug::Memo_DisplayByteAsBin(const QString& AValueName, quint8 Value)
{
    Memo_DisplayStr(AValueName + QStringLiteral("：") + TxString::ByteToBin_MCU(Value));
}

QString TxDebug::HexText(const QByteArray& ABytes)
{
    QString text;
    const qsizetype count = ABytes.size();
    // Counting from 1 lets the remainder tests fall after the 5th and 10th byte. For 12 bytes, two
    // extra spaces follow the 5th, a line break follows the 10th, and the last two stand on the
    // second line.
    for (qsizetype i = 1; i <= count; ++i) {
        text += QStringLiteral("%1 ").arg(uint(quint8(ABytes.at(i - 1))), 2, 16, QLatin1Char('0')).toUpper();
        // No break is added after the final byte; when the count is a multiple of 10, the text
        // ends with the group spaces instead.
        if (i % 10 == 0 && i != count)
            text += QLatin1String("\r\n");
        else if (i % 5 == 0)
            text += QLatin1String("  ");
    }
    return text;
}

// --- the debug display ---

QString TxDebug::DisplayDebugString(const QString& sInfo)
{
    return xdebug_detail::Send(sInfo);
}

QString TxDebug::DisplayDebugInt(int N)
{
    return xdebug_detail::Send(QString::number(N));
}

QString TxDebug::DisplayDebugInt(const QString& sHead, int N)
{
    // A head that already ends in a separator gets none added: "n:" with 5 gives "n:5", while "n"
    // gives "n=5". The hex, Boolean and float forms add no separator, so there the head must bring
    // its own.
    const bool glued = sHead.endsWith(QStringLiteral("：")) || sHead.endsWith(QLatin1Char(':'))
        || sHead.endsWith(QLatin1Char('=')) || sHead.endsWith(QLatin1Char(' '));
    return xdebug_detail::Send(
        glued ? sHead + QString::number(N) : sHead + QLatin1Char('=') + QString::number(N));
}

QString TxDebug::DisplayDebugIntAsHex(int N)
{
    return xdebug_detail::Send(xdebug_detail::Hex8(N));
}

QString TxDebug::DisplayDebugIntAsHex(const QString& sHead, int N)
{
    return xdebug_detail::Send(sHead + xdebug_detail::Hex8(N));
}

QString TxDebug::DisplayDebugBoolean(bool B)
{
    return xdebug_detail::Send(TxString::BooleanToStr_TrueFalse(B));
}

QString TxDebug::DisplayDebugBoolean(const QString& sHead, bool B)
{
    return xdebug_detail::Send(sHead + TxString::BooleanToStr_TrueFalse(B));
}

QString TxDebug::DisplayDebugFloat(double d)
{
    return xdebug_detail::Send(xdebug_detail::FloatText(d));
}

QString TxDebug::DisplayDebugFloat(const QString& sHead, double d)
{
    return xdebug_detail::Send(sHead + xdebug_detail::FloatText(d));
}

QString TxDebug::DisplayDebugPoint(const QPoint& pt)
{
    return xdebug_detail::Send(QStringLiteral("X=%1, Y=%2").arg(pt.x()).arg(pt.y()));
}

QString TxDebug::DisplayDebugRect(const QRect& r)
{
    // Right and Bottom are the exclusive edges: x 10 with width 20 shows Right=30, where
    // QRect::right() would give 29. The 64-bit sums avoid overflow for extreme rectangles.
    return xdebug_detail::Send(QStringLiteral("Left=%1, Top=%2, Right=%3, Bottom=%4")
                                   .arg(r.x())
                                   .arg(r.y())
                                   .arg(qint64(r.x()) + r.width())
                                   .arg(qint64(r.y()) + r.height()));
}

QString TxDebug::DisplayDebugDateTime(const QString& sHead, TDateTime ADateTime)
{
    return xdebug_detail::Send(sHead + QLatin1Char('=') + xdebug_detail::DateTimeText(ADateTime));
}

void TxDebug::DisplayDebugDateTimeRange(const QString& sHeader, TDateTime S_DateTime, TDateTime E_DateTime)
{
    xdebug_detail::Send(sHeader + QStringLiteral(" S_DateTime=") + xdebug_detail::DateTimeText(S_DateTime));
    xdebug_detail::Send(sHeader + QStringLiteral(" E_DateTime=") + xdebug_detail::DateTimeText(E_DateTime));
    // The empty text separates this range from whatever is displayed next.
    xdebug_detail::Send(QString());
}

QString TxDebug::DisplayDebugTickCount(const QString& sHead)
{
    quint32 now = 0;
    const quint32 previous = xdebug_detail::SwapTick(now);
    if (previous == 0)
        return xdebug_detail::Send(QStringLiteral("%1=%2").arg(sHead, QString::number(now)));
    // The unsigned difference stays correct when the counter wraps between calls: from 4294967290
    // to 10 it gives 16.
    return xdebug_detail::Send(
        QStringLiteral("%1=%2 USE=%3")
            .arg(sHead, QString::number(now), QString::number(quint32(now - previous))));
}

// Stores the current tick without any output, so the next tick display measures from here.
void TxDebug::TickCount_Begin()
{
    quint32 now = 0;
    xdebug_detail::SwapTick(now);
}

QString TxDebug::TickCount_Display(const QString& AHeader)
{
    quint32 now = 0;
    const quint32 previous = xdebug_detail::SwapTick(now);
    // Without a stored tick there is nothing to subtract, so this call only marks the starting
    // point.
    if (previous == 0)
        return xdebug_detail::Send(QStringLiteral("%1=%2，Used=准备").arg(AHeader, QString::number(now)));
    return xdebug_detail::Send(
        QStringLiteral("%1=%2，Used=%3")
            .arg(AHeader, QString::number(now), QString::number(quint32(now - previous))));
}

void TxDebug::DisplayDebugStringHex(const QString&) { }

// An empty function brings back the logging output. A Send already running in another thread may
// still call the previous sink once, since it works on its own copy.
void TxDebug::SetDisplaySink(std::function<void(const QString&)> ASink)
{
    std::lock_guard<std::mutex> guard(xdebug_detail::State().m);
    xdebug_detail::State().sink = std::move(ASink);
}

// --- other ---

void TxDebug::OutputToNotepad(const QString&) { }

void TxDebug::ShowMessage_StringList(const TStrings& ssList)
{
    const int count = ssList.Count();
    for (int i = 0; i < count; ++i)
        Ui().MessageBox(QStringLiteral("第%1/%2\r\n%3").arg(i + 1).arg(count).arg(ssList.Strings(i)),
            QString(), MsgFlags::OK);
}

void TxDebug::ShowLargeMessage(const QString&, const QString&) { }
