// Start-up of the real program (src/ParcelPrinter of the same build folder,
// copied into a temporary program folder) on the offscreen platform, up to the main window
// shown and closed again through the PP_EXIT_AFTER_SHOWN_MS=0 hook, so each
// measure also holds the close (options written, database closed) and the
// process start and end.
//   ColdStart: the database exists already (the usual start).
//   FirstStart: an empty folder: the database is created and upgraded first.
// Goal: a usual start under 1 s, a first start under 3 s.
// Measured with scripts/bench.sh on a shared 8-core machine under heavy load
// (load average 20-30, other builds running): 1.6 s and 10.8 s; the
// unoptimised program under the same load took 2.4 s and 10.8 s: under
// such load the start waits on more than its own code (database creation
// and the disk).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace startupbench_detail {

// bench/pp_bench and src/ParcelPrinter share the build folder.
QString BuiltProgram()
{
    QString here = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (here.isEmpty())
        here = QFileInfo(QStringLiteral("/proc/self/exe"))
                   .canonicalFilePath()
                   .section(QLatin1Char('/'), 0, -2);
    const QFileInfo info(QDir(here).absoluteFilePath(QStringLiteral("../src/ParcelPrinter")));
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
    void RemoveDatabase() { QFile::remove(dir.filePath(QStringLiteral("data.fdb"))); }
};

void BM_Startup_ColdStart(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram()) || !folder.Run()) {
        state.SkipWithError("the program is not built or does not start");
        return;
    }
    for (auto _ : state) {
        if (!folder.Run()) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}
BENCHMARK(BM_Startup_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
BENCHMARK(BM_Startup_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace startupbench_detail
