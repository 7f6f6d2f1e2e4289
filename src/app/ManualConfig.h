#pragma once
// "ManualConfig.ini" beside the program: switches a support person edits by
// hand. Read once at start, never written.

#include <QString>

class TManualConfig {
public:
    TManualConfig() = default;

    // The text-log copies of the business log.
    bool EnableJxcFileLog = true;

    // "<program folder>/ManualConfig.ini".
    static QString GetIniFileFullPath();
    // Only an existing file changes anything.
    void ReadFromIni();
    void ReadFromIni(const QString& AFileName);
};

TManualConfig* ManualConfig();
TManualConfig*& ManualConfigSlot();
