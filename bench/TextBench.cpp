#include "utils/text/TextPrimitives.h"

#include <benchmark/benchmark.h>

static void BM_PosNoCase_LongText(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("收件人：张三 Line %1\r\n").arg(i);
    const QString needle = QStringLiteral("LINE 9999");
    for (auto _ : state)
        benchmark::DoNotOptimize(prim::PosNoCase(needle, text));
}
BENCHMARK(BM_PosNoCase_LongText);

BENCHMARK_MAIN();
