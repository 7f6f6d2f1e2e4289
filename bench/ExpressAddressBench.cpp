// The address book list with 100,000 entries: building the rows of one side
// (newest first, by name, with a search key) and the match of a printed
// address against the book. Goal: each rebuild well under 100 ms, so typing
// in the search box stays fluent.

#include "BenchSmoke.h"
#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace expressaddressbench_detail {

// The static book is filled on the first call only, since later calls find a non-zero count. The
// slot is set on each call, so code that reaches the book through ExpressAddressListSlot() sees
// this one.
TExpressAddressList& Book()
{
    static TExpressAddressList book;
    if (book.Count() == 0) {
        for (int i = 0; i < benchsmoke::Rows(100000); ++i) {
            auto* e = new TExpressAddress;
            e->AddressID = i + 1;
            // Senders are i = 0, 10, 20 and so on, which leaves 90,000 receivers out of 100,000
            // entries.
            e->IsSender = i % 10 == 0;
            // 7919 shares no factor with 100000, so the names stay distinct but come in scattered
            // order (i = 1 gives 7919, i = 2 gives 15838), and sorting by name has real work to
            // do.
            e->Name = QStringLiteral("客户%1").arg((i * 7919) % 100000);
            e->DetailedAddress = QStringLiteral("浙江省杭州市西湖区文一路%1号").arg(i);
            e->PhoneMobileNo = QStringLiteral("138%1").arg(10000000 + i);
            // i = 1, 51, 101 and so on are never multiples of 10, so the 2,000 marked entries of a
            // full book are all receivers.
            e->Remark = i % 50 == 1 ? QStringLiteral("老客户") : QString();
            // The times repeat after 5,000 entries (i = 1 and i = 5001 both give 40031), so in a
            // full book 20 entries share each time.
            e->LastPrintedDateTime = 40000.0 + (i * 31) % 5000;
            book.Add(e);
        }
    }
    ExpressAddressListSlot() = &book;
    return book;
}

void BM_ListRows(benchmark::State& AState)
{
    // Called for its effect: the slot must point at the filled book before Build runs, as faces is
    // never handed the book directly.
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
// The first argument picks the order (1 is by name), the second the search key (1 sets it).
BENCHMARK(BM_ListRows)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void BM_FindByRecord(benchmark::State& AState)
{
    TExpressAddressList& book = Book();
    TAddressRecord r;
    // No entry bears this name, so the search cannot end early on a match.
    r.SetName(QStringLiteral("不存在的人"));
    r.SetDetailedAddress(QStringLiteral("上海市"));
    for (auto _ : AState)
        benchmark::DoNotOptimize(book.FindByRecord(r, false));
}
BENCHMARK(BM_FindByRecord)->Unit(benchmark::kMillisecond);

// Floors: the same entries as plain structs, picked by a plain loop (the
// key by QString::contains) and ordered by a stable sort with the time or
// Qt's plain text compare; the match as a loop comparing the two texts.
struct PlainEntry {
    QString Name;
    QString Address;
    QString Phones;
    QString Remark;
    double Last = 0;
    bool Sender = false;
};

std::vector<PlainEntry> PlainBook()
{
    std::vector<PlainEntry> plain;
    const TExpressAddressList& book = Book();
    for (int i = 0; i < book.Count(); ++i) {
        const TExpressAddress* e = book.Items(i);
        plain.push_back(
            {e->Name, e->DetailedAddress, e->PhoneMobileNo, e->Remark, e->LastPrintedDateTime, e->IsSender});
    }
    return plain;
}

void BM_ListRows_Floor(benchmark::State& AState)
{
    const std::vector<PlainEntry> book = PlainBook();
    const bool byName = AState.range(0) == 1;
    const QString key = AState.range(1) == 1 ? QStringLiteral("老客户") : QString();
    // The pointers stay valid because book is const and outlives them; clear() keeps the capacity
    // for the next pass.
    std::vector<const PlainEntry*> rows;
    for (auto _ : AState) {
        rows.clear();
        for (const PlainEntry& e : book) {
            if (e.Sender)
                continue;
            // With the key set, only the remark can match in this book, so a receiver goes through
            // all four tests.
            if (!key.isEmpty() && !e.Name.contains(key, Qt::CaseInsensitive)
                && !e.Address.contains(key, Qt::CaseInsensitive) && !e.Phones.contains(key)
                && !e.Remark.contains(key, Qt::CaseInsensitive))
                continue;
            rows.push_back(&e);
        }
        if (byName)
            std::stable_sort(rows.begin(), rows.end(),
                [](const PlainEntry* A, const PlainEntry* B) { return A->Name.compare(B->Name) < 0; });
        else
            std::stable_sort(rows.begin(), rows.end(),
                [](const PlainEntry* A, const PlainEntry* B) { return A->Last > B->Last; });
        benchmark::DoNotOptimize(rows.data());
    }
    AState.SetLabel(QStringLiteral("%1 rows").arg(rows.size()).toStdString());
}
BENCHMARK(BM_ListRows_Floor)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void BM_FindByRecord_Floor(benchmark::State& AState)
{
    const std::vector<PlainEntry> book = PlainBook();
    const QString name = QStringLiteral("不存在的人");
    const QString address = QStringLiteral("上海市");
    for (auto _ : AState) {
        const PlainEntry* found = nullptr;
        for (const PlainEntry& e : book) {
            // The name differs for each entry, so the address comparison never runs and the loop
            // reaches the end.
            if (!e.Sender && e.Name.compare(name, Qt::CaseInsensitive) == 0
                && e.Address.compare(address, Qt::CaseInsensitive) == 0) {
                found = &e;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindByRecord_Floor)->Unit(benchmark::kMillisecond);

} // namespace expressaddressbench_detail
