#pragma once
// Wrappers in other shapes than return W(): each passes a refused write on,
// so its caller must read it too.
// clang-format off

class TWrap {
public:
    // if (!W(...)) return false; ... return true;
    static bool MoveAll(int AID); // fault
    [[nodiscard]] static bool MoveAll(int AID); // mended
    // The same with steps before the refusal, in braces.
    bool MoveEach(int AFirst, int ALast); // fault
    [[nodiscard]] bool MoveEach(int AFirst, int ALast); // mended
    // ok &= W();
    static bool MarkBoth(int AID); // fault
    [[nodiscard]] static bool MarkBoth(int AID); // mended
    // A lambda that returns W(), tested.
    bool Tidy(int AID); // fault
    [[nodiscard]] bool Tidy(int AID); // mended
    // A wrapper of the wrappers above.
    bool MoveAndMark(int AID); // fault
    [[nodiscard]] bool MoveAndMark(int AID); // mended
    // Refused when a check that writes nothing fails: no wrapper.
    static bool CheckAll(int AID);
    // A lambda that writes nothing, its result dropped.
    static int Peek(int AID);
    // A signal's handler that returns a write's result.
    void Wire(int AID);
};
