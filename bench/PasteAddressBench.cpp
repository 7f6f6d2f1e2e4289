// The paste dialog's road (the extracter chain with what it leaves over,
// then the address broken into province, city, district and street) on a
// mix of shop texts: order pages, chat messages and labelled forms, beside
// the same texts through the place model alone. Goal: at least 20,000
// texts a second on one core.
// Figures beside their floors: bench/README.md.

#include "AddressFloor.h"
#include "address/AddressExtracter.h"
#include "address/ChinaAddress.h"

#include "address/PasteTexts.h" // the test tables

#include <benchmark/benchmark.h>

#include <QStringList>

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
    for (int i = 0; text.size() < 100000; ++i)
        text += pieces[i * 3 % 7];
    return text;
}

} // namespace pasteaddressbench_detail

static void BM_PasteRoad_1200MixedTexts(benchmark::State& state)
{
    const QStringList texts = pasteaddressbench_detail::MixedTexts(1200);
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (const QString& text : texts) {
            TAddressRecord r;
            QString engine;
            if (TAddressExtracterProcedure::TryExtract(text, r, engine))
                ++accepted;
            TDetailedAddressRecord parts;
            parts.FromString(r.DetailedAddress());
            benchmark::DoNotOptimize(parts);
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_PasteRoad_1200MixedTexts)->Unit(benchmark::kMillisecond);

static void BM_PlaceModel_1200MixedTexts(benchmark::State& state)
{
    const QStringList texts = pasteaddressbench_detail::MixedTexts(1200);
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

// 100,000 characters of short pieces: every reader goes over it once.
static void BM_PasteRoad_100kCharacterPaste(benchmark::State& state)
{
    const QString text = pasteaddressbench_detail::LongPaste();
    for (auto _ : state) {
        TAddressRecord r;
        QString engine;
        benchmark::DoNotOptimize(TAddressExtracterProcedure::TryExtract(text, r, engine));
    }
}
BENCHMARK(BM_PasteRoad_100kCharacterPaste)->Unit(benchmark::kMillisecond);

// What the dialog reads of that paste at every key.
static void BM_PasteDialog_CappedPaste(benchmark::State& state)
{
    bool cut = false;
    const QString text = TAddressExtracterProcedure::TextToRead(pasteaddressbench_detail::LongPaste(), cut);
    for (auto _ : state) {
        TAddressRecord r;
        QString engine;
        benchmark::DoNotOptimize(TAddressExtracterProcedure::TryExtract(text, r, engine));
    }
}
BENCHMARK(BM_PasteDialog_CappedPaste)->Unit(benchmark::kMillisecond);

// Floors of the long paste: the same text read by one pass of Qt's
// regular expressions (AddressFloor.h), whole and as the dialog cuts it.
static void BM_PasteRoad_100kCharacterPaste_Floor(benchmark::State& state)
{
    const QString text = pasteaddressbench_detail::LongPaste();
    for (auto _ : state)
        benchmark::DoNotOptimize(addressfloor::Read(text));
}
BENCHMARK(BM_PasteRoad_100kCharacterPaste_Floor)->Unit(benchmark::kMillisecond);

static void BM_PasteDialog_CappedPaste_Floor(benchmark::State& state)
{
    bool cut = false;
    const QString text = TAddressExtracterProcedure::TextToRead(pasteaddressbench_detail::LongPaste(), cut);
    for (auto _ : state)
        benchmark::DoNotOptimize(addressfloor::Read(text));
}
BENCHMARK(BM_PasteDialog_CappedPaste_Floor)->Unit(benchmark::kMillisecond);
