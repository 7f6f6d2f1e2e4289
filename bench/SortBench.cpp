// Natural-order sorting of a large name list, as the goods, partner and
// address lists do it. Goal: 100,000 mixed Chinese and Latin names sorted in
// well under a second in an optimised build (scripts/bench.sh); measured
// that way on a shared, heavily loaded 8-core machine: 0.32-0.37 s.

#include "BenchSmoke.h"
#include "utils/text/xCompare.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace sortbench_detail {

QStringList MakeNames(int count)
{
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<int> small(1, 500);
    std::uniform_int_distribution<int> large(1, 999999);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (pick(rng)) {
        case 0:
            names.append(QStringLiteral("Box %1").arg(small(rng)));
            break;
        case 1:
            names.append(QStringLiteral("货架%1-%2").arg(small(rng)).arg(small(rng)));
            break;
        case 2:
            names.append(QStringLiteral("%1号纸箱").arg(small(rng)));
            break;
        case 3:
            names.append(QStringLiteral("仓库A%1区 第%2层").arg(small(rng)).arg(small(rng)));
            break;
        case 4:
            names.append(QStringLiteral("SF%1%2")
                             .arg(large(rng), 6, 10, QLatin1Char('0'))
                             .arg(large(rng), 6, 10, QLatin1Char('0')));
            break;
        default:
            names.append(QStringLiteral("客户%1 张三").arg(large(rng)));
            break;
        }
    }
    return names;
}

template <int (*Compare)(const QString&, const QString&)> void SortNames(benchmark::State& state)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QStringList names = MakeNames(int(state.range(0)));
    for (auto _ : state) {
        QStringList list = names;
        // Stable: the natural comparers are not a strict weak order for
        // every mix of texts, and a stable merge sort stays safe with that.
        std::stable_sort(
            list.begin(), list.end(), [](const QString& a, const QString& b) { return Compare(a, b) < 0; });
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    QLocale::setDefault(saved);
}

} // namespace sortbench_detail

BENCHMARK(sortbench_detail::SortNames<&TxCompareASC::CompareS_WithNumber1>)
    ->Name("BM_SortNatural_WithNumber1")
    ->Apply(benchsmoke::Sizes<100000>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sortbench_detail::SortNames<&TxCompareASC::CompareS_WithNumberQuickly>)
    ->Name("BM_SortNatural_WithNumberQuickly")
    ->Apply(benchsmoke::Sizes<100000>)
    ->Unit(benchmark::kMillisecond);

// The floor: the same stable sort with Qt's plain text comparison.
static void BM_SortPlainCompare_Floor(benchmark::State& state)
{
    const QStringList names = sortbench_detail::MakeNames(int(state.range(0)));
    for (auto _ : state) {
        QStringList list = names;
        std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a < b; });
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortPlainCompare_Floor)->Apply(benchsmoke::Sizes<100000>)->Unit(benchmark::kMillisecond);
