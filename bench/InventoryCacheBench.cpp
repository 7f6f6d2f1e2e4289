// The goods and customer caches with 100,000 entries: lookups by key, the
// searches the pickers run and the orderings the goods grid uses. Goal: a
// lookup in microseconds, a search or a sort of the whole cache well under
// a second in an optimised build (PP_BUILD_TYPE=Release).

#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "utils/system/IDWithPositionBinnaryList.h"

#include <benchmark/benchmark.h>

#include <random>

namespace inventorycachebench_detail {

constexpr int Count = 100000;

void FillGoods(TJxcGoodsList& AList)
{
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> group(0, 40);
    std::uniform_int_distribution<int> size(1, 500);
    for (int i = 1; i <= Count; ++i) {
        auto* g = new TJxcGoods;
        g->GoodsID = i;
        g->GroupID = group(rng);
        g->GoodsName = QStringLiteral("螺丝%1号").arg(size(rng));
        g->GoodsSpec1 = QStringLiteral("M%1").arg(size(rng));
        g->GoodsSpec2 = QStringLiteral("%1mm").arg(size(rng));
        AList.Add(g);
    }
}

void FillFriends(TJxcFriendList& AList)
{
    for (int i = 1; i <= Count; ++i) {
        auto* f = new TJxcFriend;
        f->FriendID = i;
        f->FriendKind = i % 2;
        f->FriendName = QStringLiteral("客户%1商行").arg(i);
        f->Address = QStringLiteral("广东省深圳市福田区%1号").arg(i);
        f->PhoneNumbers = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        AList.Add(f);
    }
}

} // namespace inventorycachebench_detail

static void BM_GoodsFindByID(benchmark::State& state)
{
    TJxcGoodsList list;
    inventorycachebench_detail::FillGoods(list);
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Find_ByGoodsID(id));
        id = (id + 7919) % inventorycachebench_detail::Count + 1;
    }
}
BENCHMARK(BM_GoodsFindByID);

static void BM_GoodsSortNameSpecsWithOrderList(benchmark::State& state)
{
    TJxcGoodsList list;
    inventorycachebench_detail::FillGoods(list);
    for (auto _ : state) {
        auto order = list.Sort_GoodsNameSpec1Spec2_ReturnOrderBinnaryList();
        benchmark::DoNotOptimize(order->Count());
    }
}
BENCHMARK(BM_GoodsSortNameSpecsWithOrderList)->Unit(benchmark::kMillisecond);

static void BM_GoodsSortSmart(benchmark::State& state)
{
    TJxcGoodsList list;
    inventorycachebench_detail::FillGoods(list);
    for (auto _ : state)
        list.Sort_Smart();
}
BENCHMARK(BM_GoodsSortSmart)->Unit(benchmark::kMillisecond);

static void BM_FriendSearchByKey(benchmark::State& state)
{
    TJxcFriendList list;
    inventorycachebench_detail::FillFriends(list);
    TJxcFriendList picked(false);
    for (auto _ : state) {
        list.PickList_Var_ByKey(picked, 0, QStringLiteral("9999"));
        benchmark::DoNotOptimize(picked.Count());
    }
}
BENCHMARK(BM_FriendSearchByKey)->Unit(benchmark::kMillisecond);

static void BM_FriendFindByPhoneAndID(benchmark::State& state)
{
    TJxcFriendList list;
    inventorycachebench_detail::FillFriends(list);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Find_ByPhoneNumber(QStringLiteral("13900099999"), 1));
        benchmark::DoNotOptimize(list.Find_ByFriendID(99999));
    }
}
BENCHMARK(BM_FriendFindByPhoneAndID)->Unit(benchmark::kMillisecond);
