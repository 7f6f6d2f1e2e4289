// Loaded into a test's child process (LD_PRELOAD) to kill it between two
// writes of the database engine: inside a commit, where no hook of ours can
// reach. The child arms it; after that many writes the next one never
// happens: the process says "CUT WRITE" and is killed.

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<long> g_left {-1};

void BeforeWrite()
{
    if (g_left.load() < 0)
        return;
    if (g_left.fetch_sub(1) == 0) {
        static const char said[] = "CUT WRITE\n";
        [[maybe_unused]] const ssize_t n = ::write(1, said, sizeof said - 1);
        ::raise(SIGKILL);
    }
}

template <typename F> F Next(const char* AName)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, AName));
}

} // namespace

extern "C" {

// AWrites more writes go through; the one after them kills the process.
__attribute__((visibility("default"))) void pp_cut_writes_arm(long AWrites)
{
    g_left.store(AWrites);
}

__attribute__((visibility("default"))) ssize_t pwrite(int AFd, const void* ABuf, size_t ACount, off_t AOffset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    BeforeWrite();
    return next(AFd, ABuf, ACount, AOffset);
}

__attribute__((visibility("default"))) ssize_t pwrite64(
    int AFd, const void* ABuf, size_t ACount, off64_t AOffset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    BeforeWrite();
    return next(AFd, ABuf, ACount, AOffset);
}
}
