// The address book list with 100,000 entries: building the rows of one side
// (newest first, by name, with a search key) and the match of a printed
// address against the book. Goal: each rebuild well under 100 ms, so typing
// in the search box stays fluent.

#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace expressaddressbench_detail {

TExpressAddressList& Book()
{
    static TExpressAddressList book;
    if (book.Count() == 0) {
        for (int i = 0; i < 100000; ++i) {
            auto* e = new TExpressAddress;
            e->AddressID = i + 1;
            e->IsSender = i % 10 == 0;
            e->Name = QStringLiteral("客户%1").arg((i * 7919) % 100000);
            e->DetailedAddress = QStringLiteral("浙江省杭州市西湖区文一路%1号").arg(i);
            e->PhoneMobileNo = QStringLiteral("138%1").arg(10000000 + i);
            e->Remark = i % 50 == 1 ? QStringLiteral("老客户") : QString();
            e->LastPrintedDateTime = 40000.0 + (i * 31) % 5000;
            book.Add(e);
        }
    }
    ExpressAddressListSlot() = &book;
    return book;
}

void BM_ListRows(benchmark::State& AState)
{
    Book();
    TMyFaceList faces;
    faces.SetIsSender(false);
    const bool byName = AState.range(0) == 1;
    const QString key = AState.range(1) == 1 ? QStringLiteral("老客户") : QString();
    for (auto _ : AState) {
        faces.Build(key, byName);
        benchmark::DoNotOptimize(faces.Count());
    }
    AState.SetLabel(QStringLiteral("%1 rows").arg(faces.Count()).toStdString());
}
BENCHMARK(BM_ListRows)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void BM_FindByRecord(benchmark::State& AState)
{
    TExpressAddressList& book = Book();
    TAddressRecord r;
    r.SetName(QStringLiteral("不存在的人"));
    r.SetDetailedAddress(QStringLiteral("上海市"));
    for (auto _ : AState)
        benchmark::DoNotOptimize(book.FindByRecord(r, false));
}
BENCHMARK(BM_FindByRecord)->Unit(benchmark::kMillisecond);

} // namespace expressaddressbench_detail
