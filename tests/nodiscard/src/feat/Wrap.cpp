// clang-format off
#include "feat/Wrap.h"

#include "feat/Track.h"

bool TWrap::MoveAll(int AID)
{
    if (!TTrack::SetTrackState(AID, 1))
        return false;
    Log(AID);
    return true;
}

bool TWrap::MoveEach(int AFirst, int ALast)
{
    for (int i = AFirst; i <= ALast; ++i) {
        if (IsKept(i) && !TTrack::SetTrackState(i, 2)) {
            Log(i);
            return false;
        }
    }
    return true;
}

bool TWrap::MarkBoth(int AID)
{
    bool ok = true;
    ok &= TTrack::SetTrackState(AID, 2);
    ok &= TTrack::SetTrackState(AID + 1, 2);
    return ok;
}

bool TWrap::Tidy(int AID)
{
    const auto mark = [AID] { return TTrack::SetTrackState(AID, 4); };
    mark(); // fault
    if (!mark()) // mended
        return false; // mended
    (void)mark(); // fault
    (void)mark(); // marked again by the next tidy // mended
    return true;
}

bool TWrap::MoveAndMark(int AID)
{
    if (!MoveAll(AID))
        return false;
    return MarkBoth(AID);
}

bool TWrap::CheckAll(int AID)
{
    if (!IsKept(AID))
        return false;
    return true;
}

int TWrap::Peek(int AID)
{
    const auto look = [AID] { return IsKept(AID); };
    look();
    return AID;
}

void TWrap::Wire(int AID)
{
    connect(this, &TWrap::Done, this, [AID] { return TTrack::SetTrackState(AID, 6); }); // fault
    connect(this, &TWrap::Done, this, [AID] { (void)TTrack::SetTrackState(AID, 6); }); // told by the list // mended
    // A handler that writes nothing may return what it likes.
    connect(this, &TWrap::Done, this, [AID] { return IsKept(AID); });
}
