#pragma once
// The program's own text-log lines: its daily file names under "Log/" and
// the head-line prefix with computer, version, time, elapsed seconds and
// the current employee. Registered once at start so that every text-log
// writer of the program creates these.

#include "utils/system/TextFileLog.h"

class TFileLogLines : public TBasicTextFileLogLines {
public:
    // Program folder + "Log/" + "yyyy-mm-dd" + ".log" for suffix 0,
    // "_CainiaoWebSocket.log" for 1, "_<suffix>.log" otherwise.
    QString GetLogFileName(int ASuffixID) override;
    // "[computer  Vversion  yyyy-mm-dd hh:nn:ss:zzz  elapsed] [employee]".
    QString GetHeadPrefix() override;

    // Makes this the class every writer creates.
    static void RegisterAsLogLinesClass();

protected:
    // The application object's computer name (the host name without one).
    QString GetComputerName() override;
    // "8.0.3".
    QString GetProgramVersion() override;
    // The current employee's name; "" without an application object.
    QString GetEmployeeName() override;
};
