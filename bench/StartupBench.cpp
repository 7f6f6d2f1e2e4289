// Start-up of the real program (src/ParcelPrinter of the same build folder,
// copied into a temporary program folder) on the offscreen platform, up to the main window
// shown and closed again through the PP_EXIT_AFTER_SHOWN_MS=0 hook, so each
// measure also holds the close (options written, database closed) and the
// process start and end.
//   ColdStart: the database exists already (the usual start).
//   FirstStart: an empty folder: the database is created and upgraded first.
//   Goods100k: the usual start with 100,000 goods in the database.
//   WindowFloor: the floor, a Qt program showing one window with a label
//   (bench/window_floor), started and ended the same way.
//   GrownShop: a shop that has worked for years (100,000 goods, 20,000
//   customers, 20,000 address-book entries, 200,000 print records) beside
//   the same program on an empty file, the two starts alternating in each
//   iteration; the time is the grown shop's from the process start to its
//   window shown, "x_empty" the ratio of the times and "x_peak" of the peak
//   memory of the two whole processes.
//   GrownShop_Open5s: the same with each window left open 5 s (the banner
//   loads 2 s after the start), for the peak memory.
//   GrownShop_InventoryHome_Open5s: the same, both starting on the
//   inventory home, the module they showed last.
//   FirstStart_Floor: a finished database copied into place, then the floor.
// Goals as ratios (bench/README.md): Goods100k within 1.2x of ColdStart.

#include "BenchSmoke.h"
#include "GrownShop.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace startupbench_detail {

// bench/pp_bench and src/ParcelPrinter share the build folder.
QString BuiltProgram(const QString& APath = QStringLiteral("../src/ParcelPrinter"))
{
    QString here = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (here.isEmpty())
        here = QFileInfo(QStringLiteral("/proc/self/exe"))
                   .canonicalFilePath()
                   .section(QLatin1Char('/'), 0, -2);
    const QFileInfo info(QDir(here).absoluteFilePath(APath));
    return info.isFile() ? info.canonicalFilePath() : QString();
}

struct ProgramFolder {
    QTemporaryDir dir;
    QString program;
    QProcessEnvironment env;

    bool Prepare(const QString& ABuilt)
    {
        if (!dir.isValid() || ABuilt.isEmpty())
            return false;
        program = dir.filePath(QStringLiteral("ParcelPrinter"));
        if (!QFile::copy(ABuilt, program))
            return false;
        const QDir d(dir.path());
        for (const char* sub : {"home", "config", "data", "fb-lock", "runtime"})
            d.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(d.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PP_EXIT_AFTER_SHOWN_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("HOME"), d.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), d.filePath(QStringLiteral("fb-lock")));
        return true;
    }
    // One start to the shown window and back; false when it did not end with 0.
    bool Run()
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, {});
        return p.waitForStarted(30000) && p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }
    // Run, without Qt's process class: the child's peak memory (KiB) too,
    // and with AShownSeconds the time from the fork to the first window
    // shown (PP_SHOWN_MARK_FILE on a pipe the parent waits on), so what the
    // close does (its forced backup copies the whole database) is left out.
    bool RunMeasured(long& APeakKiB, double* AShownSeconds = nullptr)
    {
        const QByteArray path = program.toLocal8Bit();
        const QByteArray cwd = dir.path().toLocal8Bit();
        const QByteArray fifo = dir.filePath(QStringLiteral("shown.fifo")).toLocal8Bit();
        int shownFd = -1;
        QProcessEnvironment runEnv = env;
        if (AShownSeconds) {
            ::unlink(fifo.constData());
            if (mkfifo(fifo.constData(), 0600) != 0)
                return false;
            shownFd = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
            if (shownFd < 0)
                return false;
            runEnv.insert(QStringLiteral("PP_SHOWN_MARK_FILE"), QString::fromLocal8Bit(fifo));
        }
        QElapsedTimer timer;
        timer.start();
        std::vector<QByteArray> envText;
        for (const QString& e : runEnv.toStringList())
            envText.push_back(e.toLocal8Bit());
        std::vector<char*> envp;
        for (QByteArray& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.constData()), nullptr};
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            if (chdir(cwd.constData()) == 0)
                execve(path.constData(), argv, envp.data());
            _exit(127);
        }
        bool shown = !AShownSeconds;
        if (AShownSeconds) {
            // The mark is the process id, written once the window is shown.
            pollfd pfd {shownFd, POLLIN, 0};
            while (!shown && poll(&pfd, 1, 120000) > 0) {
                char buf[32];
                if (read(shownFd, buf, sizeof buf) > 0) {
                    *AShownSeconds = double(timer.nsecsElapsed()) / 1e9;
                    shown = true;
                } else if (pfd.revents & POLLHUP) {
                    break;
                }
            }
            close(shownFd);
        }
        int status = 0;
        rusage usage {};
        if (wait4(pid, &status, 0, &usage) != pid || !shown)
            return false;
        APeakKiB = usage.ru_maxrss;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void RemoveDatabase() { QFile::remove(dir.filePath(QStringLiteral("data.fdb"))); }
    // The module the program last showed, which it starts on again the same
    // day (the options file a start has written); false when not written.
    bool SetLastModule(int AModuleID)
    {
        QFile ini(dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        if (!ini.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = ini.readAll();
        ini.close();
        const qsizetype at = text.indexOf("\nLastModuleID=");
        if (at < 0)
            return false;
        const qsizetype end = text.indexOf('\n', at + 1);
        text.replace(
            at + 1, (end < 0 ? text.size() : end) - at - 1, "LastModuleID=" + QByteArray::number(AModuleID));
        return ini.open(QIODevice::WriteOnly | QIODevice::Truncate) && ini.write(text) == text.size();
    }
    // AWrite's rows in the folder's database, in one transaction.
    bool Write(const std::function<void(fb::Transaction&)>& AWrite)
    {
        try {
            fb::PrepareEnvironment();
            fb::ConnectParams p;
            p.Database = dir.filePath(QStringLiteral("data.fdb"));
            fb::Connection c;
            c.attach(p);
            fb::Transaction t(c);
            t.start();
            AWrite(t);
            t.commit();
            return true;
        } catch (const fb::Error& e) {
            qWarning("%s", e.what());
            return false;
        }
    }
    // 100,000 goods more in the database of the folder.
    bool AddGoods()
    {
        return Write([](fb::Transaction& t) { grownshop::AddGoods(t); });
    }
    // The rows of a shop that has grown, above the sample rows of a new file.
    bool AddGrownShop()
    {
        return AddGoods() && Write([](fb::Transaction& t) { grownshop::AddTheRest(t); });
    }
};

void RunStarts(benchmark::State& state, ProgramFolder& folder)
{
    for (auto _ : state) {
        if (!folder.Run()) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}

void BM_Startup_ColdStart(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram()) || !folder.Run()) {
        state.SkipWithError("the program is not built or does not start");
        return;
    }
    RunStarts(state, folder);
}
BENCHMARK(BM_Startup_ColdStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(5))
    ->UseRealTime();

void BM_Startup_FirstStart(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram())) {
        state.SkipWithError("the program is not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        folder.RemoveDatabase();
        state.ResumeTiming();
        if (!folder.Run()) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}
BENCHMARK(BM_Startup_FirstStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(3))
    ->UseRealTime();

// The first start's floor: a finished empty database copied into place
// (what a program shipping one would do) and the one-label window.
void BM_Startup_FirstStart_Floor(benchmark::State& state)
{
    ProgramFolder made;
    ProgramFolder folder;
    if (!made.Prepare(BuiltProgram()) || !made.Run()
        || !folder.Prepare(BuiltProgram(QStringLiteral("pp_window_floor")))) {
        state.SkipWithError("the programs are not built or do not start");
        return;
    }
    const QString ready = made.dir.filePath(QStringLiteral("data.fdb"));
    for (auto _ : state) {
        state.PauseTiming();
        folder.RemoveDatabase();
        state.ResumeTiming();
        if (!QFile::copy(ready, folder.dir.filePath(QStringLiteral("data.fdb"))) || !folder.Run()) {
            state.SkipWithError("the floor did not run");
            return;
        }
    }
}
BENCHMARK(BM_Startup_FirstStart_Floor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(3))
    ->UseRealTime();

void BM_Startup_Goods100k(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram()) || !folder.Run()) {
        state.SkipWithError("the program is not built or does not start");
        return;
    }
    if (!folder.AddGoods()) {
        state.SkipWithError("goods not added");
        return;
    }
    if (!folder.Run()) {
        state.SkipWithError("the program is not built or does not start");
        return;
    }
    RunStarts(state, folder);
}
BENCHMARK(BM_Startup_Goods100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(5))
    ->UseRealTime();

// The grown shop beside the empty file; AOpenMs: how long each keeps its
// window open (0: closed when shown); AStartModule: the module both last
// showed (0: the one the program chose).
void RunGrownShop(benchmark::State& state, int AOpenMs, int AStartModule = 0)
{
    ProgramFolder empty;
    ProgramFolder grown;
    if (!empty.Prepare(BuiltProgram()) || !empty.Run() || !grown.Prepare(BuiltProgram()) || !grown.Run()) {
        state.SkipWithError("the program is not built or does not start");
        return;
    }
    for (ProgramFolder* f : {&empty, &grown})
        f->env.insert(QStringLiteral("PP_EXIT_AFTER_SHOWN_MS"), QString::number(AOpenMs));
    if (!grown.AddGrownShop() || !grown.Run()) {
        state.SkipWithError("the grown shop's rows were not added");
        return;
    }
    if (AStartModule > 0 && !(empty.SetLastModule(AStartModule) && grown.SetLastModule(AStartModule))) {
        state.SkipWithError("the start module was not set");
        return;
    }
    double grownSeconds = 0;
    double emptySeconds = 0;
    long grownPeak = 0;
    long emptyPeak = 0;
    bool grownFirst = false;
    for (auto _ : state) {
        double seconds = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool isGrown = (pass == 0) == grownFirst;
            long peak = 0;
            double elapsed = 0;
            if (!(isGrown ? grown : empty).RunMeasured(peak, &elapsed)) {
                state.SkipWithError("the program did not show its window or end cleanly");
                return;
            }
            if (isGrown) {
                seconds = elapsed;
                grownSeconds += elapsed;
                grownPeak = std::max(grownPeak, peak);
            } else {
                emptySeconds += elapsed;
                emptyPeak = std::max(emptyPeak, peak);
            }
        }
        grownFirst = !grownFirst;
        state.SetIterationTime(seconds);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["empty_ms"] = emptySeconds / n * 1000;
    state.counters["x_empty"] = emptySeconds > 0 ? grownSeconds / emptySeconds : 0;
    state.counters["peak_MiB"] = double(grownPeak) / 1024;
    state.counters["empty_peak_MiB"] = double(emptyPeak) / 1024;
    state.counters["x_peak"] = emptyPeak > 0 ? double(grownPeak) / double(emptyPeak) : 0;
}

void BM_Startup_GrownShop(benchmark::State& state)
{
    RunGrownShop(state, 0);
}
BENCHMARK(BM_Startup_GrownShop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(7))
    ->UseManualTime();

// The same with each window left open 5 s: what the first seconds of a day
// add (the banner's count 2 s after the start among them), in peak memory.
void BM_Startup_GrownShop_Open5s(benchmark::State& state)
{
    RunGrownShop(state, benchsmoke::Rows(5000));
}
BENCHMARK(BM_Startup_GrownShop_Open5s)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(5))
    ->UseManualTime();

// The same for a shop that worked in the inventory last (the same day): the
// program starts on the inventory home (module 8), whose page carries the
// numbers of customers, goods and documents.
void BM_Startup_GrownShop_InventoryHome_Open5s(benchmark::State& state)
{
    RunGrownShop(state, benchsmoke::Rows(5000), 8);
}
BENCHMARK(BM_Startup_GrownShop_InventoryHome_Open5s)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(5))
    ->UseManualTime();

void BM_Startup_WindowFloor(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram(QStringLiteral("pp_window_floor"))) || !folder.Run()) {
        state.SkipWithError("the floor program is not built");
        return;
    }
    RunStarts(state, folder);
}
BENCHMARK(BM_Startup_WindowFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(5))
    ->UseRealTime();

} // namespace startupbench_detail
