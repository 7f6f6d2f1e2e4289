// Google Benchmark's main with two additions. A benchmark that reports an
// error (no database, the program did not start) makes the exit status 1,
// so a script sees it. In the smoke run (BenchSmoke.h) the first minimum
// time is one iteration. No clock bounds a benchmark there: a busy machine
// is no fault. A hang is ended by CTest's timeout, and each line is written
// out as its benchmark ends, so the output then shows the last that ended.

#include "BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace benchmain_detail {

// Counts the runs that reported an error, and writes each line out at once.
template <class TBase> class TCountingReporter : public TBase {
public:
    using TBase::TBase;
    int Errors = 0;

    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& AReports) override
    {
        for (const benchmark::BenchmarkReporter::Run& run : AReports)
            if (run.error_occurred)
                ++Errors;
        TBase::ReportRuns(AReports);
        TBase::GetOutputStream().flush();
    }
};

template <class TReporter> int RunAll(std::unique_ptr<TReporter> AReporter)
{
    benchmark::RunSpecifiedBenchmarks(AReporter.get());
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
