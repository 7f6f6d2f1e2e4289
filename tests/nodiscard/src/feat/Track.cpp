// clang-format off
#include "feat/Track.h"

#include <QString>

bool TTrack::SetTrackState(int ATrackID, int AState)
{
    return DoUpdate_State(ATrackID, AState);
}

bool TTrack::MarkSent(int ATrackID)
{
    return SetTrackState(ATrackID, 2);
}

bool TTrack::MarkReturned(int ATrackID)
{
    const bool stored = TTrack::SetTrackState(ATrackID, 3);
    Log(ATrackID);
    return stored;
}

QString TTrack::SentText(int ATrackID)
{
    if (!SetTrackState(ATrackID, 2))
        return QString();
    return QStringLiteral("sent");
}

int TTrack::CountSent(int ATrackID)
{
    return Count([&] { return SetTrackState(ATrackID, 2); });
}

[[nodiscard]] bool Ship(TTrack& ATrack)
{
    (void)TTrack::MarkSent(1); // fault
    (void)TTrack::MarkSent(1); // marked again when the courier answers // mended
    (void)ATrack.MarkLost(1); // fault
    (void)ATrack.MarkLost(1); // the loss is told by the courier's list // mended
    return TTrack::Note(1);
}
