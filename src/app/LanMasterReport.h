#pragma once
// The LAN master tells the maker's service its current address under its
// master ID (the rendezvous the clients read, LanRendezvous.h):
//
//   POST <client root>/Jxc/ReportLanMasterIpAddress_700?rand=..&md5=..
//   body "data=" + {"UserID":..,"ComputerName":..,"IpAddress":..,
//                   "fdbFilePath":..,"IsCustomPassword":..,"BusinessPort":..}
//
// The JSON has no spaces and escapes every character below 32 or above 127
// as \uXXXX; "md5" is the upper-case MD5 of the UTF-8 bytes of the sign
// prefix followed by the JSON. The prefix is the maker's setting
// ("ManualConfig.ini" [Maker] ReportSignPrefix, 12 characters by default).
// The answer is a JSON object: Code 0 is success, otherwise Reason says why.

#include <QString>
#include <QtGlobal>

class TReportMasterIpAddressProcedure {
public:
    TReportMasterIpAddressProcedure() = delete;

    static QString ReportUrl();
    static QString SignPrefix();
    // The object in its member order, written as the service expects.
    static QString MakeReportJson(int AMasterID, const QString& AComputerName, const QString& AIpAddress,
        const QString& AfdbFilePath, bool AIsCustomPassword, int ABusinessPort);
    static QString EscapeJsonText(const QString& AText);
    static QString MakeSign(const QString& AJson);

    // The report of this master; false with the reason in AErrorText.
    static bool TryReportMasterIp(QString& AErrorText);
    // TryReportMasterIp counted in App()->LanMaster's success or failure count.
    static bool DoReport_Auto();
    static bool DoReport_Manual(QString& AErrorText);
};

// The report timer's rule: the first tick after 1 s, then every 5 s; a
// report goes out when the address changed or an hour has passed.
class TLanMasterReportTimerRule {
public:
    static constexpr int FirstIntervalMs = 1000;
    static constexpr int IntervalMs = 5000;
    static constexpr quint32 ForceAfterMs = 3600000;

    // As the main window starts the timer: nothing reported yet.
    void Reset()
    {
        LastReportIpAddress.clear();
        LastReportTickCount = 0;
    }
    // True when this tick must report AIp (then remembered with ANowTick);
    // AForced tells the caller to refresh the address first.
    bool ShouldReport(const QString& AIp, quint32 ANowTick, bool AForced);
    // More than an hour (unsigned tick difference) since the last report.
    bool IsReportDue(quint32 ANowTick) const
    {
        return quint32(ANowTick - LastReportTickCount) > ForceAfterMs;
    }

    QString LastReportIpAddress;
    quint32 LastReportTickCount = 0;
};
