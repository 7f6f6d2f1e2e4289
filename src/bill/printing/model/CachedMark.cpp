#include "bill/printing/model/CachedMark.h"

#include "utils/system/xWin.h"

TCachedMark* TCachedMarkList::AddCachedMark(int ACompanyID, const QString& ASenderText,
    const QString& AWarningType, const QString& AMarkString, const QString& AReceiverText)
{
    auto m = std::make_unique<TCachedMark>();
    m->CompanyID = ACompanyID;
    m->SenderText = ASenderText.trimmed();
    m->ReceiverText = AReceiverText.trimmed();
    m->Mark = AMarkString.trimmed();
    m->WarningText = AWarningType;
    m->TickCountWhenCached = TxWin::GetTickCount();
    FItems.push_back(std::move(m));
    return FItems.back().get();
}

void TCachedMarkList::DeleteExpired()
{
    const quint32 now = TxWin::GetTickCount();
    for (int i = Count() - 1; i >= 0; --i)
        // Unsigned difference: right across the tick counter's wrap.
        if (quint32(now - FItems[size_t(i)]->TickCountWhenCached) > MaxAgeMs)
            FItems.erase(FItems.begin() + i);
}

TCachedMark* TCachedMarkList::PickCachedMark(
    int ACompanyID, const QString& ASenderText, const QString& AReceiverText)
{
    DeleteExpired();
    const QString sender = ASenderText.trimmed();
    const QString receiver = AReceiverText.trimmed();
    if (sender.isEmpty() && receiver.isEmpty())
        return nullptr;
    for (const auto& m : FItems)
        if (m->CompanyID == ACompanyID && m->SenderText.compare(sender, Qt::CaseInsensitive) == 0
            && m->ReceiverText.compare(receiver, Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

QString TCachedMarkList::GetCachedMarkString(
    int ACompanyID, const QString& ASenderText, const QString& AReceiverText)
{
    const TCachedMark* m = PickCachedMark(ACompanyID, ASenderText, AReceiverText);
    return m ? m->Mark : QString();
}
