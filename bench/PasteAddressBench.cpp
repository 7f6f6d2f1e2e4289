// The paste dialog's road (the extracter chain with what it leaves over,
// then the address broken into province, city, district and street) on a
// mix of shop texts: order pages, chat messages and labelled forms, beside
// their floors in the same loop. Goals: at least 20,000 texts a second on
// one core; the long paste at most 10x its floor.
// Figures beside their floors: bench/README.md.

#include "AddressFloor.h"
#include "BenchSmoke.h"
#include "address/AddressExtracter.h"
#include "address/ChinaAddress.h"

#include "address/PasteTexts.h" // the test tables

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>

#include <ctime>
#include <functional>

namespace pasteaddressbench_detail {

// Every kind of text of the test tables, each pasted many times with
// another receiver's name, mobile and house number.
QStringList MixedTexts(int count)
{
    std::vector<pastetexts::TPasteCase> kinds;
    for (const auto* table :
        {&pastetexts::AddressOnly(), &pastetexts::GluedNames(), &pastetexts::BlanksInAddress(),
            &pastetexts::CommaLists(), &pastetexts::LabelledForms(), &pastetexts::PlaceNames()})
        kinds.insert(kinds.end(), table->begin(), table->end());
    // Names of every length, grouped and prefixed numbers, misspelt and old places.
    for (const auto* table :
        {&pastetexts::KeptNames(), &pastetexts::KeptNumbers(), &pastetexts::KeptPlaces()}) {
        for (const pastetexts::TKeepCase& c : *table)
            kinds.push_back({c.Kind, c.Text, c.Name, c.Phone.section(u',', 0, 0), c.Province, c.City,
                c.District, c.Street});
    }
    const QString names[] = {u"张伟"_qs, u"王秀英"_qs, u"李娜"_qs, u"刘洋"_qs, u"陈静"_qs, u"欧阳明"_qs,
        u"赵敏"_qs, u"孙丽"_qs, u"周杰"_qs, u"吴磊"_qs, u"郑爽"_qs, u"黄晓明"_qs};
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const pastetexts::TPasteCase& kind = kinds[size_t(i) % kinds.size()];
        QString text = kind.Text;
        if (kind.Name.size() >= 2 && kind.Name.at(0).unicode() > 0x2E80)
            text.replace(kind.Name, names[i % 12]);
        if (kind.Number.size() == 11 && kind.Number.startsWith(u'1'))
            text.replace(kind.Number,
                QStringLiteral("13%1").arg(100000000 + i * 7919 % 899999999, 9, 10, QLatin1Char('0')));
        text.replace(u"8号"_qs, QString::number(1 + i % 300) + u"号"_qs);
        texts << text;
    }
    return texts;
}

QString LongPaste()
{
    const QString pieces[] = {u"好的，"_qs, u"姓名：张三 "_qs, u"王芳13800138000 "_qs,
        u"地址：广东省深圳市南山区科技园南路8号\r\n"_qs, u"谢谢 "_qs, u"0755-26001234转8，"_qs,
        u"邮编518000，"_qs};
    QString text;
    for (int i = 0; text.size() < benchsmoke::Rows(100000, 6000); ++i)
        text += pieces[i * 3 % 7];
    return text;
}

double ThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs AOurs and AFloor one after the other, the order alternating from
// iteration to iteration; the time is AOurs', the floor's the counter
// "floor_ms", their ratio "x_floor"; the same on the thread's CPU time
// ("cpu_x_floor"), which a loaded machine disturbs less.
void RunBesideFloor(benchmark::State& state, const std::function<void()>& AOurs,
    const std::function<void()>& AFloor, double AItems = 0)
{
    double ourSeconds = 0;
    double floorSeconds = 0;
    double ourCpu = 0;
    double floorCpu = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        double ours = 0;
        for (int pass = 0; pass < 2; ++pass) {
            QElapsedTimer timer;
            const double cpu = ThreadCpuSeconds();
            timer.start();
            if ((pass == 0) == floorFirst) {
                AFloor();
                floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                floorCpu += ThreadCpuSeconds() - cpu;
            } else {
                AOurs();
                ours = double(timer.nsecsElapsed()) / 1e9;
                ourCpu += ThreadCpuSeconds() - cpu;
            }
        }
        floorFirst = !floorFirst;
        ourSeconds += ours;
        state.SetIterationTime(ours);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor_ms"] = floorSeconds / iterations * 1000;
    state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
    state.counters["cpu_ms"] = ourCpu / iterations * 1000;
    state.counters["cpu_x_floor"] = floorCpu > 0 ? ourCpu / floorCpu : 0;
    if (AItems > 0 && ourCpu > 0)
        state.counters["texts_per_cpu_s"] = AItems * iterations / ourCpu;
}

} // namespace pasteaddressbench_detail

// The road on 1,200 mixed texts beside the floor of each text: one pass of
// Qt's regular expressions for its numbers and pieces, and the text cut
// after its province, city and district words (AddressFloor.h).
static void BM_PasteRoad_1200MixedTexts(benchmark::State& state)
{
    const QStringList texts = pasteaddressbench_detail::MixedTexts(benchsmoke::Rows(1200, 12));
    int accepted = 0;
    pasteaddressbench_detail::RunBesideFloor(
        state,
        [&] {
            accepted = 0;
            for (const QString& text : texts) {
                TAddressRecord r;
                QString engine;
                QString remark;
                if (TAddressExtracterProcedure::TryExtract(text, r, engine, remark))
                    ++accepted;
                TDetailedAddressRecord parts;
                parts.FromString(r.DetailedAddress());
                benchmark::DoNotOptimize(parts);
            }
        },
        [&] {
            for (const QString& text : texts) {
                benchmark::DoNotOptimize(addressfloor::Read(text));
                benchmark::DoNotOptimize(addressfloor::CutPlaces(text));
            }
        },
        double(texts.size()));
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_PasteRoad_1200MixedTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_PlaceModel_1200MixedTexts(benchmark::State& state)
{
    const QStringList texts = pasteaddressbench_detail::MixedTexts(benchsmoke::Rows(1200, 12));
    for (auto _ : state) {
        for (const QString& text : texts) {
            TDetailedAddressRecord parts;
            parts.FromString(text);
            benchmark::DoNotOptimize(parts);
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_PlaceModel_1200MixedTexts)->Unit(benchmark::kMillisecond);

namespace pasteaddressbench_detail {

// One text through the road with what it leaves over, beside one pass of
// Qt's regular expressions over the same text.
void RoadBesideRegularExpressions(benchmark::State& state, const QString& AText)
{
    RunBesideFloor(
        state,
        [&] {
            TAddressRecord r;
            QString engine;
            QString remark;
            benchmark::DoNotOptimize(TAddressExtracterProcedure::TryExtract(AText, r, engine, remark));
        },
        [&] { benchmark::DoNotOptimize(addressfloor::Read(AText)); });
}

} // namespace pasteaddressbench_detail

// 100,000 characters of short pieces.
static void BM_PasteRoad_100kCharacterPaste(benchmark::State& state)
{
    pasteaddressbench_detail::RoadBesideRegularExpressions(state, pasteaddressbench_detail::LongPaste());
}
BENCHMARK(BM_PasteRoad_100kCharacterPaste)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the dialog reads of that paste at every key.
static void BM_PasteDialog_CappedPaste(benchmark::State& state)
{
    bool cut = false;
    pasteaddressbench_detail::RoadBesideRegularExpressions(
        state, TAddressExtracterProcedure::TextToRead(pasteaddressbench_detail::LongPaste(), cut));
}
BENCHMARK(BM_PasteDialog_CappedPaste)->UseManualTime()->Unit(benchmark::kMillisecond);
