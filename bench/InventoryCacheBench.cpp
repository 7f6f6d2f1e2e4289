// The goods and customer caches with 100,000 entries: lookups by key, the
// searches the pickers run and the orderings the goods grid uses. Goal: a
// lookup in microseconds, a search or a sort of the whole cache well under
// a second in an optimised build (PP_BUILD_TYPE=Release).

#include "BenchSmoke.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "utils/system/IDWithPositionBinnaryList.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <algorithm>
#include <random>
#include <vector>

namespace inventorycachebench_detail {

// Keys run from 1 to this value. The literal keys further down (friend 99999 and the phone number
// 13900099999) exist only while it is at least 99999.
const int Count = benchsmoke::Rows(100000);

// Appends goods with IDs 1 to Count and does not clear the list first, so a second call on the
// same list would repeat every ID.
void FillGoods(TJxcGoodsList& AList)
{
    // The fixed seed gives every call the same rows, so a benchmark and its floor work on equal
    // data. The order of the draws matters too: one draw more or less shifts all later rows.
    std::mt19937 rng(20261214);
    // 41 groups and 500 sizes leave many ties on purpose-relevant keys: 100,000 / (41 * 500) is
    // about 5 goods for each group and name, so a sort must often go on to the specs.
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
        // Odd IDs get kind 1 and even IDs kind 0. Friend 99999 is therefore of kind 1, the kind
        // its phone lookup passes.
        f->FriendKind = i % 2;
        f->FriendName = QStringLiteral("客户%1商行").arg(i);
        f->Address = QStringLiteral("广东省深圳市福田区%1号").arg(i);
        // Zero-padded to 8 digits, so each number has 11 characters and is unique: 99999 gives
        // 13900099999.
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
        // The remainder plus 1 keeps the key within 1 to Count, so each lookup asks for a key that
        // exists. The effective step is 7920: 1, 7921, 15841 and so on. With 100,000 entries the
        // sequence repeats after 1,250 different keys.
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
    // The list is not refilled between iterations, so whatever order one pass leaves is the input
    // of the next.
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
        // Both lookups share one iteration, so the reported time is their sum; the floor pairs
        // them in the same way.
        benchmark::DoNotOptimize(list.Find_ByPhoneNumber(QStringLiteral("13900099999"), 1));
        benchmark::DoNotOptimize(list.Find_ByFriendID(99999));
    }
}
BENCHMARK(BM_FriendFindByPhoneAndID)->Unit(benchmark::kMillisecond);

// Floors: the same values as plain structs, found through a QHash or a
// plain loop (QString::contains, ==), ordered by a stable sort with Qt's
// plain text compare.
namespace inventorycachebench_detail {

// Filled by position in PlainGoodsOf, so the order of the fields must match the initialiser there.
struct PlainGoods {
    int ID = 0;
    int Group = 0;
    QString Name;
    QString Spec1;
    QString Spec2;
};

// Keeps the order of the list, which the floor's stable sort then uses to settle ties.
std::vector<PlainGoods> PlainGoodsOf(const TJxcGoodsList& AList)
{
    std::vector<PlainGoods> plain;
    for (int i = 0; i < AList.Count(); ++i) {
        const TJxcGoods* g = AList.Items(i);
        plain.push_back({g->GoodsID, g->GroupID, g->GoodsName, g->GoodsSpec1, g->GoodsSpec2});
    }
    return plain;
}

// Also filled by position, in PlainFriendsOf; two fields of the same type swapped here would still
// compile.
struct PlainFriend {
    int ID = 0;
    int Kind = 0;
    QString Name;
    QString Address;
    QString Phones;
};

std::vector<PlainFriend> PlainFriendsOf(const TJxcFriendList& AList)
{
    std::vector<PlainFriend> plain;
    for (int i = 0; i < AList.Count(); ++i) {
        const TJxcFriend* f = AList.Items(i);
        plain.push_back({f->FriendID, f->FriendKind, f->FriendName, f->Address, f->PhoneNumbers});
    }
    return plain;
}

} // namespace inventorycachebench_detail

static void BM_GoodsFindByID_Floor(benchmark::State& state)
{
    TJxcGoodsList list;
    inventorycachebench_detail::FillGoods(list);
    const std::vector<inventorycachebench_detail::PlainGoods> goods
        = inventorycachebench_detail::PlainGoodsOf(list);
    // Holds pointers into the vector, which must therefore neither grow nor be destroyed while the
    // index is in use.
    QHash<int, const inventorycachebench_detail::PlainGoods*> index;
    for (const auto& g : goods)
        index.insert(g.ID, &g);
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.value(id));
        // The same key sequence as in BM_GoodsFindByID; change both together or the two times no
        // longer compare.
        id = (id + 7919) % inventorycachebench_detail::Count + 1;
    }
}
BENCHMARK(BM_GoodsFindByID_Floor);

// The floor of both goods sorts: group, name, spec 1, spec 2.
static void BM_GoodsSort_Floor(benchmark::State& state)
{
    TJxcGoodsList list;
    inventorycachebench_detail::FillGoods(list);
    const std::vector<inventorycachebench_detail::PlainGoods> goods
        = inventorycachebench_detail::PlainGoodsOf(list);
    std::vector<const inventorycachebench_detail::PlainGoods*> order;
    for (auto _ : state) {
        // Rebuilt from the unsorted goods in each pass, so no pass sorts an already sorted vector.
        // Clearing keeps the capacity, so later passes need no new allocation.
        order.clear();
        for (const auto& g : goods)
            order.push_back(&g);
        std::stable_sort(order.begin(), order.end(), [](const auto* A, const auto* B) {
            if (A->Group != B->Group)
                return A->Group < B->Group;
            // A result of zero falls through to the next key. The compare goes by character code,
            // not by number, so size 10 comes before size 2.
            if (const int c = A->Name.compare(B->Name))
                return c < 0;
            if (const int c = A->Spec1.compare(B->Spec1))
                return c < 0;
            return A->Spec2.compare(B->Spec2) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_GoodsSort_Floor)->Unit(benchmark::kMillisecond);

static void BM_FriendSearchByKey_Floor(benchmark::State& state)
{
    TJxcFriendList list;
    inventorycachebench_detail::FillFriends(list);
    const std::vector<inventorycachebench_detail::PlainFriend> friends
        = inventorycachebench_detail::PlainFriendsOf(list);
    // With 100,000 friends this finds five of kind 0: 99990, 99992, 99994, 99996 and 99998. Others
    // that contain the key, such as 9999 or 19999, are odd and so of kind 1.
    const QString key = QStringLiteral("9999");
    std::vector<const inventorycachebench_detail::PlainFriend*> picked;
    for (auto _ : state) {
        picked.clear();
        for (const auto& f : friends)
            if (f.Kind == 0
                && (f.Name.contains(key, Qt::CaseInsensitive) || f.Address.contains(key, Qt::CaseInsensitive)
                    || f.Phones.contains(key)))
                picked.push_back(&f);
        benchmark::DoNotOptimize(picked.size());
    }
}
BENCHMARK(BM_FriendSearchByKey_Floor)->Unit(benchmark::kMillisecond);

static void BM_FriendFindByPhoneAndID_Floor(benchmark::State& state)
{
    TJxcFriendList list;
    inventorycachebench_detail::FillFriends(list);
    const std::vector<inventorycachebench_detail::PlainFriend> friends
        = inventorycachebench_detail::PlainFriendsOf(list);
    QHash<int, const inventorycachebench_detail::PlainFriend*> index;
    for (const auto& f : friends)
        index.insert(f.ID, &f);
    // Only friend 99999 has this number, so the loop below passes 99,998 entries before it stops:
    // close to the worst case for a scan.
    const QString phone = QStringLiteral("13900099999");
    for (auto _ : state) {
        const inventorycachebench_detail::PlainFriend* found = nullptr;
        for (const auto& f : friends)
            if (f.Kind == 1 && f.Phones.contains(phone)) {
                found = &f;
                break;
            }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(index.value(99999));
    }
}
BENCHMARK(BM_FriendFindByPhoneAndID_Floor)->Unit(benchmark::kMillisecond);
