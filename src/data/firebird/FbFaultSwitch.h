#pragma once
// A switch that makes the database refuse, for tests of what a screen does
// when a save fails: armed, the Nth statement executed (insert, update,
// delete, a procedure, DDL: anything but a cursor) or the Kth commit after
// the arming fails once, as the engine's refusal would, and the switch goes
// off. Counts cover every connection and transaction of the process, so a
// save of several transactions is reached write by write. Off, it costs
// one atomic read a statement.

#include <QString>

#include <functional>

namespace fb {

class FaultSwitch {
public:
    FaultSwitch() = delete;
    // Fails the AWrite-th statement executed from now on (1 = the next one).
    static void FailWrite(int AWrite);
    // Fails the ACommit-th commit from now on; the transaction stays active
    // for the caller to roll back, as after a real failed commit.
    static void FailCommit(int ACommit = 1);
    static void Disarm();
    // True once the armed failure happened (the switch is off again).
    static bool Fired();
    // Statements and commits counted since the last arming.
    static int WritesSeen();
    static int CommitsSeen();
    // The message of a switched failure, so a test can find it in what the
    // user was told.
    static QString Message();

    // Called by the layer before a statement runs and before a commit;
    // throw fb::Error when it is the armed one.
    static void BeforeWrite();
    static void BeforeCommit();

    // Called after each commit that went through: a kill test stops the
    // process there, at each row its road writes. Empty: nothing.
    static void SetAfterCommit(std::function<void()> AHook);
    static void AfterCommit();
};

} // namespace fb
