// Peak memory of the two sheet imports opening a sheet of 1,048,576 rows
// (an Excel sheet's most: the title row and 1,048,575 addresses, name,
// address, phone and post code), each in a child program of its own
// (bench/sheet_import_child) whose peak resident size is read from wait4:
//   floor:   the sheet read into rows and nothing else (what every import
//            holds at least);
//   goods:   the goods import window with the sheet shown;
//   address: the address import dialog with the sheet and its preview shown.
// Each iteration runs the three, the order turning; the counters are the
// medians in MiB and each import's ratio to the floor.
// Goal (README): the address import under 1 GiB.

#include "BenchSmoke.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace sheetimportmemorybench_detail {

QString ChildProgram()
{
    const QString here
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    const QFileInfo info(QDir(here).absoluteFilePath(QStringLiteral("pp_sheet_import_child")));
    return info.isFile() ? info.canonicalFilePath() : QString();
}

// A csv sheet as a shop exports its customers (UTF-8 with its mark).
bool WriteSheet(const QString& APath, int ARows)
{
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk("\xEF\xBB\xBF");
    chunk += QStringLiteral("姓名,地址,手机电话,邮编\r\n").toUtf8();
    static const char* const cities[] = {"浙江省杭州市西湖区文三路", "广东省深圳市南山区科技园南路",
        "江苏省苏州市工业园区星湖街", "四川省成都市武侯区人民南路"};
    for (int r = 0; r < ARows; ++r) {
        chunk += QStringLiteral("客户%1,%2%3号,138%4,%5\r\n")
                     .arg(r)
                     .arg(QString::fromUtf8(cities[r % 4]))
                     .arg(r % 997 + 1)
                     .arg(r, 8, 10, QLatin1Char('0'))
                     .arg(310000 + r % 1000)
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            if (f.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return f.write(chunk) == chunk.size();
}

// The child's peak resident size in KiB; -1 when it failed.
long RunChild(const QString& AProgram, const char* AKind, const QString& ASheet, int ARows)
{
    const QByteArray program = QFile::encodeName(AProgram);
    const QByteArray sheet = QFile::encodeName(ASheet);
    const QByteArray rows = QByteArray::number(ARows);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(AKind),
        const_cast<char*>(sheet.constData()), const_cast<char*>(rows.constData()), nullptr};
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(program.constData(), argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

double Median(std::vector<long> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    const size_t n = AValues.size();
    return n == 0 ? 0 : (n % 2 ? double(AValues[n / 2]) : (AValues[n / 2 - 1] + AValues[n / 2]) / 2.0);
}

} // namespace sheetimportmemorybench_detail

static void BM_SheetImport_PeakMemory(benchmark::State& state)
{
    using namespace sheetimportmemorybench_detail;
    const int rows = int(state.range(0));
    const QString program = ChildProgram();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("客户.csv"));
    if (program.isEmpty() || !WriteSheet(sheet, rows)) {
        state.SkipWithError("pp_sheet_import_child missing or the sheet not written");
        return;
    }
    const char* const kinds[] = {"floor", "goods", "address"};
    std::vector<long> peaks[3];
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int which = (k + turn) % 3;
            const long peak = RunChild(program, kinds[which], sheet, rows);
            if (peak < 0) {
                state.SkipWithError("a child did not open the sheet");
                return;
            }
            peaks[which].push_back(peak);
        }
        ++turn;
    }
    const double floor = Median(peaks[0]);
    state.counters["floor_MiB"] = floor / 1024;
    state.counters["goods_MiB"] = Median(peaks[1]) / 1024;
    state.counters["address_MiB"] = Median(peaks[2]) / 1024;
    state.counters["goods_x_floor"] = floor > 0 ? Median(peaks[1]) / floor : 0;
    state.counters["address_x_floor"] = floor > 0 ? Median(peaks[2]) / floor : 0;
}
BENCHMARK(BM_SheetImport_PeakMemory)
    ->Arg(benchsmoke::Rows(1048575, 100))
    ->Iterations(benchsmoke::Count(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
