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
//   FirstStart_Floor: a finished database copied into place, then the floor.
// Goals as ratios (bench/README.md): Goods100k within 1.2x of ColdStart.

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
    void RemoveDatabase() { QFile::remove(dir.filePath(QStringLiteral("data.fdb"))); }
    // 100,000 goods more in the database of the folder.
    bool AddGoods()
    {
        try {
            fb::PrepareEnvironment();
            fb::ConnectParams p;
            p.Database = dir.filePath(QStringLiteral("data.fdb"));
            fb::Connection c;
            c.attach(p);
            fb::Transaction t(c);
            t.start();
            fb::Statement s(t,
                QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, GoodsName, GoodsSpec1, "
                               "GoodsUnit, SalesPrice, StockQty) values (?, ?, ?, ?, ?, '个', 2.5, 100)"));
            // Above the sample goods a new database starts with.
            for (int i = 1; i <= 100000; ++i) {
                s.setInt(0, 1000000 + i);
                s.setInt(1, 1 + i % 40);
                s.setString(2, QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0')));
                s.setString(3, QStringLiteral("螺丝%1号").arg(i % 500));
                s.setString(4, QStringLiteral("M%1").arg(i % 97));
                s.execute();
            }
            t.commit();
            return true;
        } catch (const fb::Error& e) {
            qWarning("%s", e.what());
            return false;
        }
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
BENCHMARK(BM_Startup_FirstStart_Floor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
BENCHMARK(BM_Startup_Goods100k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Startup_WindowFloor(benchmark::State& state)
{
    ProgramFolder folder;
    if (!folder.Prepare(BuiltProgram(QStringLiteral("pp_window_floor"))) || !folder.Run()) {
        state.SkipWithError("the floor program is not built");
        return;
    }
    RunStarts(state, folder);
}
BENCHMARK(BM_Startup_WindowFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace startupbench_detail
