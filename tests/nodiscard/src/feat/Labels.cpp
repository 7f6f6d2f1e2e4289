// clang-format off
#include "feat/Track.h"

bool ResetTracks(int AState) // fault
[[nodiscard]] bool ResetTracks(int AState) // mended
{
    return ExecSQL(AState);
}

namespace {

bool Note(int ATrackID)
{
    return ATrackID > 0;
}

} // namespace

bool TTrack::Note(int ATrackID)
{
    return ::Note(ATrackID);
}
