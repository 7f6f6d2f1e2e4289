// Google Benchmark's main with two additions. A benchmark that reports an
// error (no database, the program did not start) makes the exit status 1,
// so a script sees it. In the smoke run (BenchSmoke.h) the first minimum
// time is one iteration, and each benchmark with its fixture must end
// within PP_BENCH_SMOKE_SECONDS (300 unless set) of the one before it, or
// the run stops with status 1.

#include "BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace benchmain_detail {

char g_lastEnded[512] = "(none)";
unsigned g_boundSeconds = 300;

extern "C" void OnSmokeTimeout(int)
{
    static const char head[] = "pp_bench: a benchmark ran over its time bound; the last one that ended: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, head, sizeof head - 1);
    n = write(STDERR_FILENO, g_lastEnded, std::strlen(g_lastEnded));
    n = write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

// Counts the runs that reported an error and, in the smoke run, restarts the
// time bound after each.
template <class TBase> class TCountingReporter : public TBase {
public:
    using TBase::TBase;
    int Errors = 0;

    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& AReports) override
    {
        for (const benchmark::BenchmarkReporter::Run& run : AReports) {
            if (run.error_occurred)
                ++Errors;
            std::snprintf(g_lastEnded, sizeof g_lastEnded, "%s", run.benchmark_name().c_str());
        }
        TBase::ReportRuns(AReports);
        if (benchsmoke::IsSmokeRun())
            alarm(g_boundSeconds);
    }
};

template <class TReporter> int RunAll(std::unique_ptr<TReporter> AReporter)
{
    if (benchsmoke::IsSmokeRun()) {
        if (const char* bound = std::getenv("PP_BENCH_SMOKE_SECONDS"))
            g_boundSeconds = unsigned(std::max(1, std::atoi(bound)));
        std::signal(SIGALRM, OnSmokeTimeout);
        alarm(g_boundSeconds);
    }
    benchmark::RunSpecifiedBenchmarks(AReporter.get());
    alarm(0);
    benchmark::Shutdown();
    if (AReporter->Errors > 0) {
        std::fprintf(stderr, "pp_bench: %d benchmark runs reported an error\n", AReporter->Errors);
        return 1;
    }
    return 0;
}

} // namespace benchmain_detail

int main(int argc, char** argv)
{
    using namespace benchmain_detail;
    std::vector<char*> args(argv, argv + argc);
    static char smokeMinTime[] = "--benchmark_min_time=0.000000001";
    if (benchsmoke::IsSmokeRun())
        args.insert(args.begin() + 1, smokeMinTime); // flags given after it still win
    bool json = false;
    for (char* a : args)
        json = json || std::strcmp(a, "--benchmark_format=json") == 0;
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    if (json)
        return RunAll(std::make_unique<TCountingReporter<benchmark::JSONReporter>>());
    const auto colour = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                              : benchmark::ConsoleReporter::OO_Tabular;
    return RunAll(std::make_unique<TCountingReporter<benchmark::ConsoleReporter>>(colour));
}
