#include "BenchSmoke.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"

#include <benchmark/benchmark.h>

static void BM_PosNoCase_LongText(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < benchsmoke::Rows(10000); ++i)
        text += QStringLiteral("收件人：张三 Line %1\r\n").arg(i);
    const QString needle = QStringLiteral("LINE 9999");
    for (auto _ : state)
        benchmark::DoNotOptimize(prim::PosNoCase(needle, text));
}
BENCHMARK(BM_PosNoCase_LongText);

namespace textbench_detail {

QString LongText(int lines, const QString& lineBreak)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("收件人：张三%1，北京市朝阳区建国路%1号").arg(i) + lineBreak;
    return text;
}

} // namespace textbench_detail

// Pasted address blocks and ini texts go through these splits and joins.
static void BM_StringList_SplitAndJoin100k(benchmark::State& state)
{
    const QString text = textbench_detail::LongText(benchsmoke::Rows(100000), QStringLiteral("\r\n"));
    for (auto _ : state) {
        TStringList list;
        list.SetText(text);
        benchmark::DoNotOptimize(list.Text());
    }
}
BENCHMARK(BM_StringList_SplitAndJoin100k)->Unit(benchmark::kMillisecond);

static void BM_SetTextStr_ByLineBreak100k(benchmark::State& state)
{
    const QString text = textbench_detail::LongText(benchsmoke::Rows(100000), QStringLiteral("###"));
    for (auto _ : state) {
        TStringList list;
        TStringsHelper::SetTextStr_ByLineBreak(list, text, QStringLiteral("###"));
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_SetTextStr_ByLineBreak100k)->Unit(benchmark::kMillisecond);

// The floors: the same work by QString alone.
static void BM_PosNoCase_LongText_Floor(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < benchsmoke::Rows(10000); ++i)
        text += QStringLiteral("收件人：张三 Line %1\r\n").arg(i);
    const QString needle = QStringLiteral("LINE 9999");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(needle, 0, Qt::CaseInsensitive));
}
BENCHMARK(BM_PosNoCase_LongText_Floor);

static void BM_StringList_SplitAndJoin100k_Floor(benchmark::State& state)
{
    const QString text = textbench_detail::LongText(benchsmoke::Rows(100000), QStringLiteral("\r\n"));
    for (auto _ : state) {
        QStringList list = text.split(QStringLiteral("\r\n"));
        list.removeLast();
        benchmark::DoNotOptimize((list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).size());
    }
}
BENCHMARK(BM_StringList_SplitAndJoin100k_Floor)->Unit(benchmark::kMillisecond);

static void BM_SetTextStr_ByLineBreak100k_Floor(benchmark::State& state)
{
    const QString text = textbench_detail::LongText(benchsmoke::Rows(100000), QStringLiteral("###"));
    for (auto _ : state)
        benchmark::DoNotOptimize(text.split(QStringLiteral("###"), Qt::SkipEmptyParts).size());
}
BENCHMARK(BM_SetTextStr_ByLineBreak100k_Floor)->Unit(benchmark::kMillisecond);
