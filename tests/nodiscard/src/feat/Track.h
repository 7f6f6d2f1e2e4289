#pragma once
// Writes found where the check used to look past them: a file's first
// definition, right after its includes, and a function that hands on
// another write's result.
// clang-format off

#include <QString>

class TTrack {
public:
    static bool SetTrackState(int ATrackID, int AState); // fault
    [[nodiscard]] static bool SetTrackState(int ATrackID, int AState); // mended
    // Wrappers: the caller must still learn that the write was refused.
    static bool MarkSent(int ATrackID); // fault
    [[nodiscard]] static bool MarkSent(int ATrackID); // mended
    bool MarkReturned(int ATrackID); // fault
    [[nodiscard]] bool MarkReturned(int ATrackID); // mended
    bool MarkLost(int ATrackID) // fault
    [[nodiscard]] bool MarkLost(int ATrackID) // mended
    {
        return MarkReturned(ATrackID) && MarkSent(ATrackID);
    }
    // Calls a write and reads its result itself: no wrapper.
    QString SentText(int ATrackID);
    // A lambda's return is the lambda's.
    int CountSent(int ATrackID);
    // Hands on the result of a helper that writes nothing.
    static bool Note(int ATrackID);
};

bool ResetTracks(int AState); // fault
[[nodiscard]] bool ResetTracks(int AState); // mended
