// Electronic waybills are requested in batches (hundreds to thousands of
// receivers from an order import); every receiver's address goes through the
// place library once. Goal: at least 20,000 addresses a second on one core,
// so a batch of 1,000 breaks in well under a tenth of a second.
#include "AddressFloor.h"
#include "BenchSmoke.h"
#include "address/ChinaAddress.h"
#include "address/DetailedAddressBreaker.h"
#include "address/EwbRecords.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace chinaaddressbench_detail {

// Mixed real-world forms: full, without province, district only, blank
// separated, towns, and texts the library does not know.
QStringList Addresses()
{
    const QStringList base = {
        QStringLiteral("浙江省杭州市西湖区文一路100号"),
        QStringLiteral("北京市朝阳区建国路88号SOHO现代城"),
        QStringLiteral("石家庄市桥西区自强路12号"),
        QStringLiteral("海淀区中关村大街27号"),
        QStringLiteral("河北 石家庄 长安区 广安街5号"),
        QStringLiteral("广东省东莞市长安镇振安中路188号"),
        QStringLiteral("新疆维吾尔自治区乌鲁木齐市天山区解放南路"),
        QStringLiteral("云南省西双版纳傣族自治州景洪市宣慰大道"),
        QStringLiteral("浙江省杭州市临平区塘栖镇水北街100号"),
        QStringLiteral("上海浦东张江高科技园区碧波路690号"),
        QStringLiteral("青海省海西蒙古族藏族自治州格尔木市昆仑路"),
        QStringLiteral("Room 5, 1 Main Street"),
    };
    QStringList texts;
    for (int i = 0; i < benchsmoke::Rows(1000, int(base.size())); ++i)
        texts << base.at(i % base.size()) + QString::number(i);
    return texts;
}

} // namespace chinaaddressbench_detail

// One record per address, as the waybill code calls it (the library itself
// is read once per process).
static void BM_DetailedAddressRecord_FromString(benchmark::State& state)
{
    const QStringList texts = chinaaddressbench_detail::Addresses();
    TDetailedAddressRecord r;
    for (auto _ : state) {
        for (const QString& t : texts) {
            r.FromString(t);
            benchmark::DoNotOptimize(r.Street);
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_DetailedAddressRecord_FromString)->Unit(benchmark::kMillisecond);

// The whole electronic-waybill address: parts and numbers.
static void BM_EwbAddressRecord_FromAddressRecord(benchmark::State& state)
{
    const QStringList texts = chinaaddressbench_detail::Addresses();
    QList<TAddressRecord> records;
    for (const QString& t : texts) {
        TAddressRecord r;
        r.SetName(QStringLiteral("张三"));
        r.SetDetailedAddress(t);
        r.SetPhoneMobileNo(QStringLiteral("13912345678，0571-88889999"));
        records << r;
    }
    TEwbAddressRecord e;
    for (auto _ : state) {
        for (const TAddressRecord& r : records) {
            e.FromAddressRecord(r);
            benchmark::DoNotOptimize(e.MobileNumber);
        }
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_EwbAddressRecord_FromAddressRecord)->Unit(benchmark::kMillisecond);

// The keyword breaker used when a template prints the address in boxes.
static void BM_DetailedAddressBreaker_DoBreak(benchmark::State& state)
{
    const QStringList texts = chinaaddressbench_detail::Addresses();
    for (auto _ : state) {
        for (const QString& t : texts) {
            TDetailedAddressBreaker b(t);
            b.DoBreak();
            benchmark::DoNotOptimize(b.Street);
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_DetailedAddressBreaker_DoBreak)->Unit(benchmark::kMillisecond);

// The floor of the three: each address cut after its province, city and
// district words by QString::indexOf (AddressFloor.h); the waybill record
// also reads its phone text.
static void BM_ChinaAddress_PlaceCutFloor(benchmark::State& state)
{
    const QStringList texts = chinaaddressbench_detail::Addresses();
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(addressfloor::CutPlaces(t));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ChinaAddress_PlaceCutFloor)->Unit(benchmark::kMillisecond);

static void BM_EwbAddressRecord_Floor(benchmark::State& state)
{
    const QStringList texts = chinaaddressbench_detail::Addresses();
    const QString phones = QStringLiteral("13912345678，0571-88889999");
    for (auto _ : state) {
        for (const QString& t : texts) {
            benchmark::DoNotOptimize(addressfloor::CutPlaces(t));
            benchmark::DoNotOptimize(addressfloor::Read(phones));
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_EwbAddressRecord_Floor)->Unit(benchmark::kMillisecond);

// A shop's own City.txt beside the program: N places (cities) under N/5
// provinces, read at the first address recognition. Goal: its time grows
// with N, as its floor's does, not with N squared (100,000 places froze the
// window for minutes when each was looked up in the list being built).
namespace chinaaddressbench_detail {

QByteArray CityFile(int APlaces)
{
    QByteArray text;
    for (int i = 0; i < APlaces; ++i) {
        if (i % 5 == 0)
            text += "[省" + QByteArray::number(i / 5) + "]\r\n";
        text += "市" + QByteArray::number(i) + "=区甲,区乙\r\n";
    }
    return text;
}

QString WriteCityFile(const QTemporaryDir& ADir, int APlaces)
{
    const QString path = ADir.filePath(QStringLiteral("City.txt"));
    QFile f(path);
    const QByteArray text = CityFile(APlaces);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() ? path : QString();
}

// The floor: the same lines split by hand, each place found or added
// through a QHash.
int ReadCityFileFloor(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QHash<QString, QHash<QString, QStringList>> places;
    QHash<QString, QStringList>* province = nullptr;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            province = &places[line.mid(1, line.size() - 2).trimmed().toLower()];
        } else if (province && line.contains(u'=')) {
            const qsizetype eq = line.indexOf(u'=');
            (*province)[line.left(eq).trimmed().toLower()] += line.mid(eq + 1).split(u',');
        }
    }
    return int(places.size());
}

} // namespace chinaaddressbench_detail

// Each run reads a City.txt of state.range(0) places with ARead.
static void RunOnCityFile(benchmark::State& state, const std::function<void(const QString&)>& ARead)
{
    QTemporaryDir dir;
    const QString path = chinaaddressbench_detail::WriteCityFile(dir, int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("City.txt not written");
        return;
    }
    for (auto _ : state)
        ARead(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_ChinaAddress_LoadCityFile(benchmark::State& state)
{
    RunOnCityFile(state, [](const QString& APath) {
        TChinaAddressMan man;
        benchmark::DoNotOptimize(man.LoadFromCityFile(APath));
    });
}
BENCHMARK(BM_ChinaAddress_LoadCityFile)
    ->Apply(benchsmoke::Sizes<10000, 100000>)
    ->Unit(benchmark::kMillisecond);

static void BM_ChinaAddress_LoadCityFileFloor(benchmark::State& state)
{
    RunOnCityFile(state, [](const QString& APath) {
        benchmark::DoNotOptimize(chinaaddressbench_detail::ReadCityFileFloor(APath));
    });
}
BENCHMARK(BM_ChinaAddress_LoadCityFileFloor)
    ->Apply(benchsmoke::Sizes<10000, 100000>)
    ->Unit(benchmark::kMillisecond);
