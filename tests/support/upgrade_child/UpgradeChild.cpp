// The upgrade kill test's child, a small program of its own so that each
// of the test's hundreds of children starts quickly. It upgrades the
// database named in the environment:
//
//   PP_UPGRADE_CHILD_CUT=n            says "CUT n <step>" at the n-th cut point
//                                     and waits to be killed (or for its
//                                     input to close);
//   PP_UPGRADE_CHILD_TABLE_COMMIT=t   with libpp_cut_writes.so preloaded: is
//   PP_UPGRADE_CHILD_WRITES=w         killed after w of the engine's writes in
//                                     the commit of the t-th CREATE TABLE
//                                     with a key;
//   neither                           the restart after a kill: to the end,
//                                     then says how it went and prints what
//                                     the test compares.

#include "app/DatabaseUpdate.h"
#include "support/ScopedAnyDB.h"
#include "support/UpgradeProbe.h"
#include "utils/system/TextFileLog.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace {

// The upgrade's log (each statement refused, with the engine's message) on
// the error output, which the test shows with a failed cut.
class TErrorOutputLogLines : public TBasicTextFileLogLines {
public:
    bool AppendTextToFile(const QString&, const QString& AText) override
    {
        std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
        std::fflush(stderr);
        return true;
    }
};

int Restart(const QString& ADatabase)
{
    {
        ScopedAnyDB open(ADatabase);
        if (!open.opened()) {
            std::puts("NOT OPENED");
            return 1;
        }
        TDatabaseUpdate::AlterDatabaseStructure_All();
        const int failed = TDatabaseUpdate::FailedStatementCount();
        open.db().ReOpenDatabase();
        const bool current = TDatabaseUpdate::IsCurrent();
        bool saved = true;
        try {
            open.connection().ExecSql(
                QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendName, GoodsMoney, SalesKind, "
                               "StockOutDateTime, IsNoInvoiceRequired, GoodsWeight) "
                               "values (900001, '张三', 12.50, '批发', current_timestamp, 0, 1.5)"),
                TAnyDBBindValues());
        } catch (...) {
            saved = false;
        }
        std::printf("RESTART failed=%d current=%d saved=%d\n", failed, int(current), int(saved));
        std::printf("RETRIED %d\n", TDatabaseUpdate::RetriedStatementCount());
        // What the test compares, read here on this connection so the cuts
        // side by side each read their own copy.
        std::printf("%s\n%s\n",
            qPrintable(upgradeprobe::StructureLine(upgradeprobe::StructureOf(open.connection()))),
            qPrintable(upgradeprobe::RowsLine(upgradeprobe::RowCountsOf(open.connection()))));
    }
    std::puts("DONE");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zBasicTextFileLog::RegisterLogLinesClass<TErrorOutputLogLines>();
    const QString database = qEnvironmentVariable("PP_UPGRADE_CHILD_DB");
    if (database.isEmpty()) {
        std::fputs("started by DatabaseUpdateCuts.AKillAtAnyCutPointIsCompletedByOneRestart\n", stderr);
        return 2;
    }
    const int cut = qEnvironmentVariableIntValue("PP_UPGRADE_CHILD_CUT");
    const int tableCommit = qEnvironmentVariableIntValue("PP_UPGRADE_CHILD_TABLE_COMMIT");
    if (cut <= 0 && tableCommit <= 0)
        return Restart(database);
    int reached = 0;
    if (tableCommit > 0) {
        // The preloaded library kills the child inside the engine's commit.
        using Arm = void (*)(long);
        const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "pp_cut_writes_arm"));
        if (!arm) {
            std::puts("libpp_cut_writes.so not preloaded");
            return 1;
        }
        const long writes = qEnvironmentVariableIntValue("PP_UPGRADE_CHILD_WRITES");
        TDatabaseUpdate::TableCommitHook() = [&reached, tableCommit, writes, arm](const QString&) {
            if (++reached == tableCommit)
                arm(writes);
        };
    } else
        TDatabaseUpdate::CutPointHook() = [&](const QString& AStep) {
            if (++reached < cut)
                return;
            std::printf("CUT %d %s\n", reached, qPrintable(AStep));
            std::fflush(stdout);
            while (std::getchar() != EOF) { }
            std::_Exit(1);
        };
    ScopedAnyDB open(database);
    if (!open.opened()) {
        std::puts("NOT OPENED");
        return 1;
    }
    TDatabaseUpdate::AlterDatabaseStructure_All();
    std::puts("DONE");
    std::fflush(stdout);
    return 0;
}
