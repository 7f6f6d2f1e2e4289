/*
 * Counts writes and commits while armed and throws fb::Error at the chosen one. Arm resets the
 * counters, the layer's BeforeWrite and BeforeCommit pass through Reached, and the state lives in
 * process-wide atomics. The after-commit hook is separate and works whether or not the switch is
 * armed.
 */
#include "data/firebird/FbFaultSwitch.h"

#include "data/firebird/FbError.h"

#include <atomic>

namespace fbfaultswitch_detail {

enum Armed : int { None = 0, Write = 1, Commit = 2 };

std::atomic<int> armed {None};
std::atomic<int> target {0};
std::atomic<int> writes {0};
std::atomic<int> commits {0};
std::atomic<bool> fired {false};

std::function<void()>& AfterCommitHook()
{
    static std::function<void()> hook;
    return hook;
}

// Switches off first and sets the kind last, so a call on another thread doesn't match the new
// kind against an old target.
void Arm(Armed AKind, int ATarget)
{
    armed.store(None);
    writes.store(0);
    commits.store(0);
    fired.store(false);
    target.store(ATarget);
    armed.store(AKind);
}

// True for the one call that reaches the target; the switch is off after it.
bool Reached(Armed AKind, std::atomic<int>& ACounter)
{
    // Any arming counts both kinds: after FailCommit(1), writes still add to WritesSeen. Once the
    // switch is off, counting stops.
    if (armed.load(std::memory_order_relaxed) == None)
        return false;
    const int n = ACounter.fetch_add(1) + 1;
    if (armed.load() != AKind || n != target.load())
        return false;
    int expected = AKind;
    // If another thread fires, disarms or re-arms in between, the exchange fails and this call
    // goes through.
    if (!armed.compare_exchange_strong(expected, None))
        return false;
    fired.store(true);
    return true;
}

} // namespace fbfaultswitch_detail

namespace fb {

namespace fsw = fbfaultswitch_detail;

void FaultSwitch::FailWrite(int AWrite)
{
    fsw::Arm(fsw::Write, AWrite);
}

void FaultSwitch::FailCommit(int ACommit)
{
    fsw::Arm(fsw::Commit, ACommit);
}

void FaultSwitch::Disarm()
{
    fsw::armed.store(fsw::None);
}

bool FaultSwitch::Fired()
{
    return fsw::fired.load();
}

int FaultSwitch::WritesSeen()
{
    return fsw::writes.load();
}

int FaultSwitch::CommitsSeen()
{
    return fsw::commits.load();
}

QString FaultSwitch::Message()
{
    return QStringLiteral("fault switch: the database refused this");
}

void FaultSwitch::BeforeWrite()
{
    if (fsw::Reached(fsw::Write, fsw::writes))
        throw Error(Message());
}

void FaultSwitch::BeforeCommit()
{
    if (fsw::Reached(fsw::Commit, fsw::commits))
        throw Error(Message());
}

void FaultSwitch::SetAfterCommit(std::function<void()> AHook)
{
    fsw::AfterCommitHook() = std::move(AHook);
}

void FaultSwitch::AfterCommit()
{
    if (fsw::AfterCommitHook())
        fsw::AfterCommitHook()();
}

} // namespace fb
