#pragma once
// TxDebug: developer trace lines outside the normal log. Lines go to a memo
// the running program registers (nothing happens without one) and to the
// debug display, which here is Qt's logging category "pp.debugdisplay"
// (debug level, off unless enabled, e.g. QT_LOGGING_RULES="pp.debugdisplay.debug=true").
// So trace calls can stay in released code. The operations that send a text
// also return it.

#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;
class TStrings;

class TxDebug {
public:
    TxDebug() = delete;

    // --- the registered memo (not owned; forgotten when it is destroyed) ---
    static void Memo_SetMemo(QObject* AMemo);
    // "[yyyy-mm-dd hh:nn:ss]" + S; an empty S adds an empty line.
    static void Memo_DisplayStr(const QString& S);
    // AHead + "：" + S, as above.
    static void Memo_DisplayStr(const QString& AHead, const QString& S);
    static void Memo_DisplayStrNoHead(const QString& S);
    // The bytes as HexText, without head.
    static void Memo_DisplayHex(const QByteArray& S);
    static void Memo_DisplayHex(const void* ABuf, int ALength);
    static void Memo_DisplayBoolean(const QString& AValueName, bool Value);
    static void Memo_DisplayInt(const QString& AValueName, int Value);
    static void Memo_DisplayIntAsHex(const QString& AValueName, int Value);
    static void Memo_DisplayByteAsHex(const QString& AValueName, quint8 Value);
    static void Memo_DisplayByteAsBin(const QString& AValueName, quint8 Value);
    // Two upper-case hex digits and a blank per byte; CR LF after every tenth
    // byte but the last, two more blanks after every other fifth.
    static QString HexText(const QByteArray& ABytes);

    // --- the debug display ---
    static QString DisplayDebugString(const QString& sInfo);
    static QString DisplayDebugInt(int N);
    // sHead + N when sHead ends with "：", ":", "=" or a blank; else sHead + "=" + N.
    static QString DisplayDebugInt(const QString& sHead, int N);
    static QString DisplayDebugIntAsHex(int N);
    static QString DisplayDebugIntAsHex(const QString& sHead, int N);
    static QString DisplayDebugBoolean(bool B);
    static QString DisplayDebugBoolean(const QString& sHead, bool B);
    // Up to 15 significant digits with the locale's decimal separator.
    static QString DisplayDebugFloat(double d);
    static QString DisplayDebugFloat(const QString& sHead, double d);
    static QString DisplayDebugPoint(const QPoint& pt);
    // Right and Bottom are the outer edges.
    static QString DisplayDebugRect(const QRect& r);
    static QString DisplayDebugDateTime(const QString& sHead, TDateTime ADateTime);
    // Three texts: the start, the end and an empty one.
    static void DisplayDebugDateTimeRange(const QString& sHeader, TDateTime S_DateTime, TDateTime E_DateTime);
    // Ticks since the stored tick when there is one; then stores the current tick.
    static QString DisplayDebugTickCount(const QString& sHead);
    static void TickCount_Begin();
    static QString TickCount_Display(const QString& AHeader);
    static void DisplayDebugStringHex(const QString& sInfo);
    // Where the display's texts go; tests install their own. Empty restores the logging category.
    static void SetDisplaySink(std::function<void(const QString&)> ASink);

    // --- other ---
    // There is no editor window to write into: nothing happens.
    static void OutputToNotepad(const QString& sInfo);
    // One message box per line: "第%d/%d\r\n%s".
    static void ShowMessage_StringList(const TStrings& ssList);
    static void ShowLargeMessage(const QString& ALargeMessage, const QString& ATitle);
};
