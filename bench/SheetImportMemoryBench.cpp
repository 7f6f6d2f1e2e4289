// Peak memory of the sheet imports opening a sheet of 1,048,576 rows (an
// Excel sheet's most: the title row and 1,048,575 addresses), each in a
// child program of its own (bench/sheet_import_child) whose peak resident
// size is read from wait4:
//   floor:   the sheet read and nothing else (what every import holds at
//            least);
//   goods:   the goods import window with the sheet shown;
//   address: the address import dialog with the sheet and its preview shown;
//   second:  the same dialog after a first sheet, the sheet opened again in
//            it (the second sheet of one import window).
// The sheets: /0 a csv of four columns (name, address, phone, post code) as
// a shop exports its customers; /1 and /2 the program's own address
// templates "导入表格001" (six columns) and "导入表格002" (nine columns) as
// .xlsx workbooks the way Excel saves them (every text once in the shared
// texts, the cells referring to them).
// Each iteration runs the children, the order turning; the counters are the
// medians in MiB and each one's ratio to the floor.
// Goal (README): the address import under 1 GiB, also as the second sheet.
//
// BM_AddressImport_PeakMemory runs the import itself: template 001 opened
// in the dialog and OK clicked on a new shop file, every row stored and
// joined to the book, the dialog closed. Its counters are the child's peak
// ("import_MiB") and its resident size once the dialog closed
// ("after_MiB"), beside the floor child's peak (the sheet read alone).
// Goal: the peak under 1 GiB at 1,048,575 rows, and the sheet given back
// after. A full-height import takes minutes: 100,000 rows are run, the full
// height only with PP_BENCH_MILLION=1.
//
// BM_AddressImport_Reimport_PeakMemory imports template 001 once into a
// shop file (not measured), then, in children of their own, reads that
// book alone (the floor: "book_MiB" its peak, "book_kept_MiB" what it
// holds) and imports the same sheet again into it ("reimport_MiB",
// "after_MiB"; "before_MiB" with the dialog shown): every row is already
// in the book, or the sheet is refused for the book's room (the label says
// which). BM_AddressImport_WideCsv_PeakMemory opens a csv of 13 columns (an
// order export) on an empty book: imported, or refused as it is read and
// its memory given back ("after_MiB" against "before_MiB"), beside the
// sheet read alone ("floor_MiB"). Their large sizes (1,048,575 and
// 2,000,000 rows) only with PP_BENCH_MILLION=1.

#include "BenchSmoke.h"
#include "address/ExpressAddressImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace sheetimportmemorybench_detail {

QString ChildProgram()
{
    const QString here
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    const QFileInfo info(QDir(here).absoluteFilePath(QStringLiteral("pp_sheet_import_child")));
    return info.isFile() ? info.canonicalFilePath() : QString();
}

const char* const Streets[] = {"浙江省杭州市西湖区文三路", "广东省深圳市南山区科技园南路",
    "江苏省苏州市工业园区星湖街", "四川省成都市武侯区人民南路"};
const char* const Places[][3] = {{"浙江省", "杭州市", "西湖区"}, {"广东省", "深圳市", "南山区"},
    {"江苏省", "苏州市", "工业园区"}, {"四川省", "成都市", "武侯区"}};
const char* const Roads[] = {"文三路", "科技园南路", "星湖街", "人民南路"};

// A csv sheet as a shop exports its customers (UTF-8 with its mark).
bool WriteCsv(const QString& APath, int ARows)
{
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk("\xEF\xBB\xBF");
    chunk += QStringLiteral("姓名,地址,手机电话,邮编\r\n").toUtf8();
    for (int r = 0; r < ARows; ++r) {
        chunk += QStringLiteral("客户%1,%2%3号,138%4,%5\r\n")
                     .arg(r)
                     .arg(QString::fromUtf8(Streets[r % 4]))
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

QByteArray Escaped(const QString& AText)
{
    return AText.toHtmlEscaped().toUtf8();
}

// One address template's sheet as Excel saves it: the titles and ARows
// addresses, every text in the shared texts once (names, addresses and
// numbers differ from row to row; places, companies and post codes repeat).
bool WriteTemplateXlsx(const QString& APath, int ATemplate, int ARows)
{
    const QStringList titles = TExpressAddressImportTemplates::Titles(ATemplate);
    const int columns = int(titles.size());
    // The shared texts: the titles, then the repeated values, then the
    // values of each row (the sheet refers to them by number).
    QList<QString> repeated;
    for (const QString& t : titles)
        repeated << t;
    const int placeBase = int(repeated.size());
    for (const auto& p : Places)
        for (const char* part : p)
            repeated << QString::fromUtf8(part);
    const int companyBase = int(repeated.size());
    for (int i = 0; i < 500; ++i)
        repeated << QStringLiteral("杭州张记茶行%1分店").arg(i);
    const int postBase = int(repeated.size());
    for (int i = 0; i < 1000; ++i)
        repeated << QString::number(310000 + i);
    const int remarkAt = int(repeated.size());
    repeated << QStringLiteral("老客户");
    const int rowBase = int(repeated.size());
    constexpr int perRow = 3; // name, address, phone
    const auto name = [](int r) { return QStringLiteral("客户%1").arg(r); };
    const auto address = [ATemplate](int r) {
        return ATemplate == 2 ? QStringLiteral("%1%2号").arg(QString::fromUtf8(Roads[r % 4])).arg(r + 1)
                              : QStringLiteral("%1%2号").arg(QString::fromUtf8(Streets[r % 4])).arg(r + 1);
    };
    const auto phone = [](int r) { return QStringLiteral("138%1").arg(r, 8, 10, QLatin1Char('0')); };

    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const auto part = [&zip](const QString& AName, const std::function<bool(QuaZipFile&)>& AWrite) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(AName), nullptr, 0, Z_DEFLATED, 1))
            return false;
        const bool ok = AWrite(file);
        file.close();
        return ok && file.getZipError() == UNZ_OK;
    };
    const auto whole = [](const QByteArray& AText) {
        return [AText](QuaZipFile& AFile) { return AFile.write(AText) == AText.size(); };
    };
    bool ok = part(QStringLiteral("[Content_Types].xml"), whole("<?xml version=\"1.0\"?><Types/>"))
        && part(QStringLiteral("xl/workbook.xml"),
            whole("<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                  "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"))
        && part(QStringLiteral("xl/_rels/workbook.xml.rels"),
            whole("<Relationships><Relationship Id=\"rId1\" "
                  "Target=\"worksheets/sheet1.xml\"/></Relationships>"))
        && part(QStringLiteral("xl/styles.xml"),
            whole("<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"49\"/></cellXfs></styleSheet>"));
    ok = ok && part(QStringLiteral("xl/sharedStrings.xml"), [&](QuaZipFile& AFile) {
        QByteArray chunk = "<sst>";
        const auto put = [&](const QString& AText) {
            chunk += "<si><t>" + Escaped(AText) + "</t></si>";
            if (chunk.size() < (1 << 20))
                return true;
            const bool written = AFile.write(chunk) == chunk.size();
            chunk.clear();
            return written;
        };
        for (const QString& t : repeated)
            if (!put(t))
                return false;
        for (int r = 0; r < ARows; ++r)
            if (!put(name(r)) || !put(address(r)) || !put(phone(r)))
                return false;
        chunk += "</sst>";
        return AFile.write(chunk) == chunk.size();
    });
    ok = ok && part(QStringLiteral("xl/worksheets/sheet1.xml"), [&](QuaZipFile& AFile) {
        const QByteArray last = QByteArray(1, char('A' + columns - 1));
        QByteArray chunk
            = "<worksheet><dimension ref=\"A1:" + last + QByteArray::number(ARows + 1) + "\"/><sheetData>";
        const auto cell = [&chunk](int AColumn, int ARow, int AShared) {
            chunk += "<c r=\"" + QByteArray(1, char('A' + AColumn)) + QByteArray::number(ARow)
                + "\" s=\"1\" t=\"s\"><v>" + QByteArray::number(AShared) + "</v></c>";
        };
        chunk += "<row r=\"1\">";
        for (int c = 0; c < columns; ++c)
            cell(c, 1, c);
        chunk += "</row>";
        for (int r = 0; r < ARows; ++r) {
            const int at = r + 2;
            chunk += "<row r=\"" + QByteArray::number(at) + "\">";
            for (int c = 0; c < columns; ++c) {
                const QString& title = titles.at(c);
                const int own = rowBase + r * perRow;
                if (title == QStringLiteral("姓名"))
                    cell(c, at, own);
                else if (title == QStringLiteral("地址"))
                    cell(c, at, own + 1);
                else if (title == QStringLiteral("手机电话"))
                    cell(c, at, own + 2);
                else if (title == QStringLiteral("省"))
                    cell(c, at, placeBase + (r % 4) * 3);
                else if (title == QStringLiteral("市"))
                    cell(c, at, placeBase + (r % 4) * 3 + 1);
                else if (title == QStringLiteral("县"))
                    cell(c, at, placeBase + (r % 4) * 3 + 2);
                else if (title == QStringLiteral("单位名称") && r % 3 == 0)
                    cell(c, at, companyBase + r % 500);
                else if (title == QStringLiteral("邮编"))
                    cell(c, at, postBase + r % 1000);
                else if (title == QStringLiteral("备注") && r % 50 == 1)
                    cell(c, at, remarkAt);
            }
            chunk += "</row>";
            if (chunk.size() > (1 << 20)) {
                if (AFile.write(chunk) != chunk.size())
                    return false;
                chunk.clear();
            }
        }
        chunk += "</sheetData></worksheet>";
        return AFile.write(chunk) == chunk.size();
    });
    zip.close();
    return ok && zip.getZipError() == UNZ_OK;
}

// An order export of a shop: 13 columns, the address import's among them.
bool WriteWideCsv(const QString& APath, int ARows)
{
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk("\xEF\xBB\xBF");
    chunk += QStringLiteral("订单号,下单时间,姓名,手机电话,省,市,县,地址,邮编,商品名称,数量,金额,备注\r\n")
                 .toUtf8();
    for (int r = 0; r < ARows; ++r) {
        const int place = r % 4;
        chunk += QStringLiteral("DD2026%1,2026-12-%2 10:%3,客户%4,138%5,%6,%7,%8,%9%10号,%11,")
                     .arg(r, 10, 10, QLatin1Char('0'))
                     .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(r % 60, 2, 10, QLatin1Char('0'))
                     .arg(r)
                     .arg(r, 8, 10, QLatin1Char('0'))
                     .arg(QString::fromUtf8(Places[place][0]), QString::fromUtf8(Places[place][1]),
                         QString::fromUtf8(Places[place][2]), QString::fromUtf8(Roads[place]))
                     .arg(r % 997 + 1)
                     .arg(310000 + r % 1000)
                     .toUtf8();
        chunk += QStringLiteral("西湖龙井茶%1,%2,%3.%4,%5\r\n")
                     .arg(r % 50)
                     .arg(r % 9 + 1)
                     .arg(r % 500 + 20)
                     .arg(r % 100, 2, 10, QLatin1Char('0'))
                     .arg(r % 50 == 1 ? QStringLiteral("老客户") : QString())
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            if (f.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return f.write(chunk) == chunk.size();
}

// The child's peak resident size in KiB; -1 when it failed. AExtra are its
// further arguments.
long RunChild(const QString& AProgram, const char* AKind, const QString& ASheet, int ARows,
    const QStringList& AExtra = QStringList())
{
    const QByteArray program = QFile::encodeName(AProgram);
    const QByteArray sheet = QFile::encodeName(ASheet);
    const QByteArray rows = QByteArray::number(ARows);
    std::vector<QByteArray> extra;
    for (const QString& e : AExtra)
        extra.push_back(QFile::encodeName(e));
    std::vector<char*> argv {const_cast<char*>(program.constData()), const_cast<char*>(AKind),
        const_cast<char*>(sheet.constData()), const_cast<char*>(rows.constData())};
    for (QByteArray& e : extra)
        argv.push_back(e.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// What an import child wrote: its resident size once the dialog closed and
// with the dialog shown before the sheet (KiB), and how the sheet ended
// ("imported", "repeated", "refused").
struct TAfter {
    long After = -1;
    long Before = -1;
    QString Outcome;
};

TAfter ReadAfter(const QString& APath)
{
    QFile file(APath);
    TAfter after;
    if (!file.open(QIODevice::ReadOnly))
        return after;
    const QList<QByteArray> parts = file.readAll().split(' ');
    after.After = parts.value(0).toLong();
    after.Before = parts.value(1).toLong();
    after.Outcome = QString::fromLatin1(parts.value(2) + ' ' + parts.value(3));
    file.remove();
    return after;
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
    const int layout = int(state.range(1));
    const QString program = ChildProgram();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(
        layout == 0 ? QStringLiteral("客户.csv") : TExpressAddressImportTemplates::FileName(layout));
    if (program.isEmpty()
        || !(layout == 0 ? WriteCsv(sheet, rows) : WriteTemplateXlsx(sheet, layout, rows))) {
        state.SkipWithError("pp_sheet_import_child missing or the sheet not written");
        return;
    }
    // The goods import reads four columns of a shop's csv; the templates
    // are the address import's.
    const std::vector<const char*> kinds = layout == 0
        ? std::vector<const char*> {"floor", "goods", "address", "second"}
        : std::vector<const char*> {"floor", "address", "second"};
    std::vector<std::vector<long>> peaks(kinds.size());
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const size_t which = (k + turn) % kinds.size();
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
    for (size_t k = 1; k < kinds.size(); ++k) {
        const double peak = Median(peaks[k]);
        state.counters[std::string(kinds[k]) + "_MiB"] = peak / 1024;
        state.counters[std::string(kinds[k]) + "_x_floor"] = floor > 0 ? peak / floor : 0;
    }
    state.SetLabel(layout == 0 ? "csv, 4 columns" : layout == 1 ? "template 001" : "template 002");
}
BENCHMARK(BM_SheetImport_PeakMemory)
    ->Args({benchsmoke::Rows(1048575, 100), 0})
    ->Args({benchsmoke::Rows(1048575, 100), 1})
    ->Args({benchsmoke::Rows(1048575, 100), 2})
    ->Iterations(benchsmoke::Count(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_AddressImport_PeakMemory(benchmark::State& state)
{
    using namespace sheetimportmemorybench_detail;
    const int rows = int(state.range(0));
    const QString program = ChildProgram();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(TExpressAddressImportTemplates::FileName(1));
    const QString afterFile = dir.filePath(QStringLiteral("after"));
    if (program.isEmpty() || !WriteTemplateXlsx(sheet, 1, rows)) {
        state.SkipWithError("pp_sheet_import_child missing or the sheet not written");
        return;
    }
    std::vector<long> floors;
    std::vector<long> peaks;
    std::vector<long> afters;
    for (auto _ : state) {
        const long floor = RunChild(program, "floor", sheet, rows);
        const long peak = RunChild(program, "import", sheet, rows, {afterFile});
        const TAfter after = ReadAfter(afterFile);
        if (floor < 0 || peak < 0 || after.After < 0) {
            state.SkipWithError("a child did not read or import the sheet");
            return;
        }
        floors.push_back(floor);
        peaks.push_back(peak);
        afters.push_back(after.After);
    }
    state.counters["floor_MiB"] = Median(floors) / 1024;
    state.counters["import_MiB"] = Median(peaks) / 1024;
    state.counters["after_MiB"] = Median(afters) / 1024;
    state.SetLabel("template 001");
}
BENCHMARK(BM_AddressImport_PeakMemory)
    ->Apply([](benchmark::internal::Benchmark* ABench) {
        ABench->Arg(benchsmoke::Rows(100000, 100));
        if (qEnvironmentVariableIntValue("PP_BENCH_MILLION") == 1 && !benchsmoke::IsSmokeRun())
            ABench->Arg(1048575);
    })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_AddressImport_Reimport_PeakMemory(benchmark::State& state)
{
    using namespace sheetimportmemorybench_detail;
    const int rows = int(state.range(0));
    const QString program = ChildProgram();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(TExpressAddressImportTemplates::FileName(1));
    const QString shop = dir.filePath(QStringLiteral("shop.fdb"));
    const QString afterFile = dir.filePath(QStringLiteral("after"));
    if (program.isEmpty() || !WriteTemplateXlsx(sheet, 1, rows)) {
        state.SkipWithError("pp_sheet_import_child missing or the sheet not written");
        return;
    }
    // The book: the sheet imported once.
    if (RunChild(program, "import", sheet, rows, {afterFile, shop}) < 0) {
        state.SkipWithError("the first import failed");
        return;
    }
    std::vector<long> books, kept, peaks, befores, afters;
    QString outcome;
    for (auto _ : state) {
        const long book = RunChild(program, "book", shop, rows, {afterFile});
        const long held = ReadAfter(afterFile).After;
        const long peak = RunChild(program, "reimport", sheet, rows, {afterFile, shop});
        const TAfter after = ReadAfter(afterFile);
        if (book < 0 || held < 0 || peak < 0 || after.After < 0) {
            state.SkipWithError("a child did not read the book or import the sheet again");
            return;
        }
        books.push_back(book);
        kept.push_back(held);
        peaks.push_back(peak);
        befores.push_back(after.Before);
        afters.push_back(after.After);
        outcome = after.Outcome;
    }
    state.counters["book_MiB"] = Median(books) / 1024;
    state.counters["book_kept_MiB"] = Median(kept) / 1024;
    state.counters["reimport_MiB"] = Median(peaks) / 1024;
    state.counters["before_MiB"] = Median(befores) / 1024;
    state.counters["after_MiB"] = Median(afters) / 1024;
    state.SetLabel(("template 001 again: " + outcome).toStdString());
}
BENCHMARK(BM_AddressImport_Reimport_PeakMemory)
    ->Apply([](benchmark::internal::Benchmark* ABench) {
        ABench->Arg(benchsmoke::Rows(100000, 100));
        if (qEnvironmentVariableIntValue("PP_BENCH_MILLION") == 1 && !benchsmoke::IsSmokeRun())
            ABench->Arg(TExpressAddressImport::MaxBookEntries);
    })
    ->Iterations(benchsmoke::Count(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_AddressImport_WideCsv_PeakMemory(benchmark::State& state)
{
    using namespace sheetimportmemorybench_detail;
    const int rows = int(state.range(0));
    const QString program = ChildProgram();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("订单.csv"));
    const QString afterFile = dir.filePath(QStringLiteral("after"));
    if (program.isEmpty() || !WriteWideCsv(sheet, rows)) {
        state.SkipWithError("pp_sheet_import_child missing or the sheet not written");
        return;
    }
    // A sheet longer than the book can hold is refused; the floor then reads
    // it as far as the import does.
    const char* floorKind = rows > TExpressAddressImport::MaxBookEntries ? "floor-refused" : "floor";
    std::vector<long> floors, peaks, befores, afters;
    QString outcome;
    for (auto _ : state) {
        const long floor = RunChild(program, floorKind, sheet, rows);
        const long peak = RunChild(program, "any", sheet, rows, {afterFile});
        const TAfter after = ReadAfter(afterFile);
        if (floor < 0 || peak < 0 || after.After < 0) {
            state.SkipWithError("a child did not read, import or refuse the sheet");
            return;
        }
        floors.push_back(floor);
        peaks.push_back(peak);
        befores.push_back(after.Before);
        afters.push_back(after.After);
        outcome = after.Outcome;
    }
    state.counters["floor_MiB"] = Median(floors) / 1024;
    state.counters["import_MiB"] = Median(peaks) / 1024;
    state.counters["before_MiB"] = Median(befores) / 1024;
    state.counters["after_MiB"] = Median(afters) / 1024;
    state.SetLabel(("csv, 13 columns: " + outcome).toStdString());
}
BENCHMARK(BM_AddressImport_WideCsv_PeakMemory)
    ->Apply([](benchmark::internal::Benchmark* ABench) {
        ABench->Arg(benchsmoke::Rows(100000, 100));
        if (qEnvironmentVariableIntValue("PP_BENCH_MILLION") == 1 && !benchsmoke::IsSmokeRun())
            ABench->Arg(2000000);
    })
    ->Iterations(benchsmoke::Count(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
