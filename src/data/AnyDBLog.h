#pragma once
// The switchable log of statement texts: each insert statement and update
// clause the parameter lists make can be appended to a daily file under
// "Log/AnyDB/" in the program folder. Off at start; nothing in the program
// switches it on, it is a diagnostic aid for developers.
//
// Entries are UTF-8 with CR LF line ends, secrets masked like the text log.

#include <QString>

class TAnyDBLog {
public:
    TAnyDBLog() = delete;

    static bool Enabled();
    static void SetEnabled(bool AEnabled);

    // "【computer】【yyyy-mm-dd hh:nn:ss:zzz】action" and the text on a second
    // line; without an action one line ending in the text. The entry is
    // trimmed. True when appended; false when the log is off or the file
    // cannot be written (never throws).
    static bool WriteLog(const QString& AText, const QString& AActionName);

    // Program folder, "Log/AnyDB/", today "yyyy-mm-dd", ".log"; empty when
    // the program folder is unknown.
    static QString LogFileName();
};
