// The address import of a sheet into a shop's book of 20,000 entries
// (TExpressAddressImport::ImportAll, what "确定，开始导入" runs: each row
// checked against the book, new rows stored in batches, the progress told
// as the dialog is told it) beside its floor in the same iteration: the
// Firebird client's OO interface inserting the same rows, every column the
// program stores, with one prepared statement in one transaction, the
// message filled byte by byte. Each pass (the import's or the floor's)
// starts on a fresh copy of the shop with its book read and a sheet of its
// own (outside the time), whose rows the import lets go of as it stores
// them, as the dialog does;
// each iteration runs both, the order alternating; the time is the
// import's, the floor's is the counter "floor_ms", the ratio "x_floor", and
// "us_per_row" the import's time per row; "texts_ms", "lookup_ms",
// "engine_ms" and "other_ms" split the import's time as the import measures
// it in the same pass (TExpressAddressImportPhases), "phases_x_whole" is
// their sum over the pass's time; "cpu_x_floor" is the ratio of the two
// passes' processor time on their thread. Goal (README): at most 1.3x, the
// same cost per row at 100,000 and at 1,000,000 rows. The million-row run
// is long: it is registered only with
// PP_BENCH_MILLION=1 in the environment.

#include "BenchShopFile.h"
#include "BenchSmoke.h"
#include "FirebirdRawClient.h"
#include "address/ExpressAddress.h"
#include "address/ExpressAddressImport.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/system/FreedMemory.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

namespace addressimportbench_detail {

constexpr int BookEntries = 20000;

const QStringList Titles {QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("单位名称"),
    QStringLiteral("手机电话"), QStringLiteral("邮编"), QStringLiteral("备注")};

// The sheet's rows as template 001 lays them out: new addresses, none of
// them in the book.
TxSheet MakeSheet(int ARows)
{
    TxSheet sheet;
    for (int c = 0; c < Titles.size(); ++c)
        sheet.SetCell(0, c, TxSheetCell::OfText(Titles.at(c)));
    for (int r = 1; r <= ARows; ++r) {
        sheet.SetCell(r, 0, TxSheetCell::OfText(QStringLiteral("客户%1").arg(r)));
        sheet.SetCell(r, 1, TxSheetCell::OfText(QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(r)));
        if (r % 3 == 0)
            sheet.SetCell(r, 2, TxSheetCell::OfText(QStringLiteral("杭州张记茶行%1分店").arg(r % 500)));
        sheet.SetCell(r, 3, TxSheetCell::OfText(QStringLiteral("138%1").arg(r, 8, 10, QLatin1Char('0'))));
        sheet.SetCell(r, 4, TxSheetCell::OfText(QString::number(310000 + r % 1000)));
        if (r % 50 == 1)
            sheet.SetCell(r, 5, TxSheetCell::OfText(QStringLiteral("老客户")));
    }
    return sheet;
}

void AddBook(const fb::ConnectParams& AParams)
{
    fb::Connection c;
    c.attach(AParams);
    fb::Transaction t(c);
    t.start();
    fb::Statement book(t,
        QStringLiteral("insert into t_Express_Address (AddressID, Name, DetailedAddress, CompanyName, "
                       "PhoneMobileNo, PostCode, IsSender, PrintedCount) values (?, ?, ?, ?, ?, ?, ?, 1)"));
    for (int i = 1; i <= benchsmoke::Rows(BookEntries); ++i) {
        book.setInt(0, i);
        book.setString(1, QStringLiteral("李%1").arg(i % 700));
        book.setString(2, QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i));
        book.setString(3, QStringLiteral("公司%1").arg(i % 50));
        book.setString(4, QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        book.setString(5, QString::number(518000 + i % 100));
        book.setInt(6, i % 10 == 0 ? 1 : 0);
        book.execute();
    }
    t.commit();
}

// The preview's rows stored with keys counted up from one above the largest.
void RawInsert(TFirebirdRawClient& AC, const TExpressAddressPreview& ARows)
{
    TFirebirdRawClient::Insert in = AC.PrepareInsert(
        "insert into t_Express_Address (AddressID, Name, CompanyName, DetailedAddress, PhoneMobileNo, "
        "PostCode, IsSender, GroupName, Remark, LastPrintedDateTime, PrintedCount) values (?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?)");
    qint32 id = AC.NextKey("select coalesce(max(AddressID), 0) from t_Express_Address");
    // 1900-01-01 00:00, the time an imported entry gets: day 15021 of the
    // server's calendar, no time of day.
    const auto never = [](unsigned char* b) {
        const qint32 date = 15021;
        const quint32 time = 0;
        std::memcpy(b, &date, 4);
        std::memcpy(b + 4, &time, 4);
    };
    using C = TExpressAddressImportFieldsConfig;
    const QString none;
    for (int i = 0; i < ARows.size(); ++i) {
        const TExpressAddressPreviewRow r = ARows.at(i);
        in.Int32(0, id++);
        in.Text(1, r.Values[C::dName]);
        in.Text(2, r.Values[C::dCompany]);
        in.Text(3, r.Values[C::dAddress]);
        in.Text(4, r.Values[C::dPhone]);
        in.Text(5, r.Values[C::dPostCode]);
        std::memset(in.At(6), 0, 2);
        in.Text(7, none);
        in.Text(8, r.Values[C::dRemark]);
        never(in.At(9));
        in.Int32(10, 0);
        AC.Execute(in);
    }
    AC.CloseInsert(in);
}

double ThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace addressimportbench_detail

static void BM_AddressImport(benchmark::State& state)
{
    namespace d = addressimportbench_detail;
    const int rows = int(state.range(0));
    TBenchShopFile file(false);
    if (!file.ok) {
        state.SkipWithError("no database");
        return;
    }
    TExpressAddressImportFieldsConfig config;
    config.LoadFromRes();
    const QVector<int> dest = TExpressAddressImport::MatchTitles(config, d::Titles);
    double floorSeconds = 0;
    double ourSeconds = 0;
    // The same two passes in the processor time of the thread that runs
    // them (the embedded engine works on the caller's thread): a busy
    // machine moves it far less than the wall clock.
    double floorCpu = 0;
    double ourCpu = 0;
    TExpressAddressImportPhases phases;
    try {
        d::AddBook(file.params);
        // Every pass, the import's and the floor's, starts from the same
        // state: a copy of the shop with only its book, the book read into
        // the engine's cache and the list, and a heap that gave back what the
        // last pass freed. Rows deleted and stored again left garbage, free
        // space and a grown file behind that moved both sides' times.
        const QString passFile = file.dir.filePath(QStringLiteral("pass.fdb"));
        bool floorFirst = true;
        for (auto _ : state) {
            double ours = 0;
            for (int pass = 0; pass < 2; ++pass) {
                const bool isFloor = (pass == 0) == floorFirst;
                QFile::remove(passFile);
                if (!QFile::copy(file.params.Database, passFile))
                    throw std::runtime_error("the shop was not copied");
                {
                    // A sheet of its own: the import lets go of its rows as
                    // they are stored, as the dialog does.
                    TxSheet sheet = d::MakeSheet(rows);
                    TExpressAddressPreview preview;
                    preview.Build(dest, &sheet);
                    TBenchAnyDB any(passFile);
                    if (!any.ok)
                        throw std::runtime_error("not connected");
                    TExpressAddressList book;
                    TExpressAddressList* previousBook = std::exchange(ExpressAddressListSlot(), &book);
                    const auto putBack = qScopeGuard([&] { ExpressAddressListSlot() = previousBook; });
                    if (!book.LoadFromDB_All() || book.Count() != benchsmoke::Rows(d::BookEntries))
                        throw std::runtime_error("the book was not read");
                    QElapsedTimer timer;
                    if (isFloor) {
                        TFirebirdRawClient raw;
                        raw.Attach(passFile);
                        const double cpu = d::ThreadCpuSeconds();
                        timer.start();
                        d::RawInsert(raw, preview);
                        floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                        floorCpu += d::ThreadCpuSeconds() - cpu;
                    } else {
                        // The dialog's own telling of the progress.
                        QElapsedTimer shown;
                        int told = 0;
                        const double cpu = d::ThreadCpuSeconds();
                        timer.start();
                        const TExpressAddressImportCounts counts = TExpressAddressImport::ImportAll(
                            preview, false,
                            [&](int ARow, int ACount) {
                                if (shown.isValid() && shown.elapsed() < 200 && ARow < ACount)
                                    return;
                                shown.start();
                                ++told;
                            },
                            [&](int ARecNo) { sheet.ReleaseRowsBefore(ARecNo); }, &phases);
                        ours = double(timer.nsecsElapsed()) / 1e9;
                        ourCpu += d::ThreadCpuSeconds() - cpu;
                        if (counts.Imported != rows || told == 0)
                            throw std::runtime_error("the import did not store every row");
                    }
                }
                QFile::remove(passFile);
                GiveBackFreedMemory();
            }
            floorFirst = !floorFirst;
            ourSeconds += ours;
            state.SetIterationTime(ours);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor_ms"] = floorSeconds / iterations * 1000;
    state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
    state.counters["cpu_x_floor"] = floorCpu > 0 ? ourCpu / floorCpu : 0;
    state.counters["us_per_row"] = ourSeconds / iterations / std::max(1, rows) * 1e6;
    state.counters["floor_us_per_row"] = floorSeconds / iterations / std::max(1, rows) * 1e6;
    // The import's time by phase, each measured in the timed pass: the rows'
    // texts, the book's look-up with its entries, the engine's inserts and
    // commits through our layer, the progress told; and how much of the
    // pass's time they cover.
    const auto ms = [&](qint64 ANs) { return double(ANs) / 1e6 / iterations; };
    state.counters["texts_ms"] = ms(phases.Texts);
    state.counters["lookup_ms"] = ms(phases.Lookup);
    state.counters["engine_ms"] = ms(phases.Engine);
    state.counters["other_ms"] = ms(phases.Other);
    const double measured = double(phases.Texts + phases.Lookup + phases.Engine + phases.Other) / 1e9;
    state.counters["phases_x_whole"] = ourSeconds > 0 ? measured / ourSeconds : 0;
}
// Two iterations (each order once) per repetition; the figures are medians
// of five repetitions, their spread the lowest and highest beside them (three
// gave medians that moved by 0.2x between runs).
BENCHMARK(BM_AddressImport)
    ->Apply([](benchmark::internal::Benchmark* ABench) {
        ABench->Arg(benchsmoke::Rows(20000));
        ABench->Arg(benchsmoke::Rows(100000));
        if (qEnvironmentVariableIntValue("PP_BENCH_MILLION") == 1 && !benchsmoke::IsSmokeRun())
            ABench->Arg(1000000);
    })
    ->Iterations(benchsmoke::Count(2))
    ->Repetitions(benchsmoke::Count(5))
    ->ComputeStatistics("min",
        [](const std::vector<double>& AValues) { return *std::min_element(AValues.begin(), AValues.end()); })
    ->ComputeStatistics("max",
        [](const std::vector<double>& AValues) { return *std::max_element(AValues.begin(), AValues.end()); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
