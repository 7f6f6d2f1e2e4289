#pragma once
// Destination marks ("大头笔") the waybill frame has already read from a
// courier's service, kept for ten minutes so that printing the same address
// again does not ask the web each time. Never stored.

#include <QString>

#include <memory>
#include <vector>

struct TCachedMark {
    int CompanyID = 0;
    QString SenderText;
    QString ReceiverText;
    QString Mark;
    QString WarningText;
    quint32 TickCountWhenCached = 0;
};

class TCachedMarkList {
public:
    // An entry older than this many milliseconds is dropped; one exactly this old stays.
    static constexpr quint32 MaxAgeMs = 600000;

    int Count() const { return int(FItems.size()); }
    TCachedMark* AddCachedMark(int ACompanyID, const QString& ASenderText, const QString& AWarningType,
        const QString& AMarkString, const QString& AReceiverText);
    // The first entry with the company and both texts (trimmed, case
    // ignored); null when none or when both texts are empty.
    TCachedMark* PickCachedMark(int ACompanyID, const QString& ASenderText, const QString& AReceiverText);
    QString GetCachedMarkString(int ACompanyID, const QString& ASenderText, const QString& AReceiverText);

private:
    void DeleteExpired();
    std::vector<std::unique_ptr<TCachedMark>> FItems;
};
