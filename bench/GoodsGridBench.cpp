// The goods grid at the size of a large shop: 100,000 goods arrive, are
// ordered by group, name and specs (the order used above 500 rows), and a
// moved goods takes its new group. The group-tree ordering of up to 500
// rows is measured on 500. Goal in an optimised build: each step well
// under a second, so the list never stalls.

#include "BenchApp.h"
#include "BenchSmoke.h"
#include "PlainTableFloor.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"
#include "data/FbQuery.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "utils/text/xCompare.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace goodsgridbench_detail {

using benchapp::EnsureApp;

// The grid's rows: the three index fields, then the table's columns; the
// floor's (APlain) decimals as doubles.
QList<QList<QVariant>> GoodsRows(int ARows, bool APlain)
{
    const auto decimal = [APlain](qint64 AValue) {
        return APlain ? QVariant(double(AValue) / 100000) : QVariant::fromValue(TBcd(AValue, 5));
    };
    QList<QList<QVariant>> rows;
    rows.reserve(ARows);
    for (int i = 0; i < ARows; ++i) {
        rows.append({QVariant(), QVariant(), QVariant(), i + 1, 1 + i % 40, QStringLiteral("H%1").arg(i),
            QString(), QStringLiteral("M%1").arg(i % 97), QStringLiteral("%1mm").arg(i % 13), QString(),
            QString(), QString(), QStringLiteral("个"), decimal(150000), decimal(80000), 12,
            QStringLiteral("箱"), decimal(qint64(i % 50) * 100000), QString(),
            QStringLiteral("螺丝%1号").arg(i * 7919 % 100000), QString(), 0, QString(), decimal(0)});
    }
    return rows;
}

// Every open loads the rows, as the grid's select would.
void Provide(TJxcFrameGoodsGrid& AFrame, int ARows)
{
    const QList<QList<QVariant>> rows = GoodsRows(ARows, false);
    TDataSet& data = *AFrame.QueryGoods();
    data.SetDataProvider([rows, ARows](TDataSet& ds, QString&) {
        ds.ReserveRecords(ARows);
        return ds.LoadRecords(rows);
    });
    data.Close();
    data.TDataSet::Open();
}

} // namespace goodsgridbench_detail

using namespace goodsgridbench_detail;

static void BM_GoodsGrid_Open100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    frame.resize(1100, 700);
    frame.show();
    for (auto _ : state) {
        Provide(frame, benchsmoke::Rows(100000, 501));
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.Grid1->model()->rowCount());
    }
}
BENCHMARK(BM_GoodsGrid_Open100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_SortByGroupAndName100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    Provide(frame, benchsmoke::Rows(100000, 501));
    for (auto _ : state) {
        frame.QueryGoods()->SetIndexFieldNames(QString());
        frame.SortRecords_ASC();
        benchmark::DoNotOptimize(frame.CurrentGoodsID());
    }
}
BENCHMARK(BM_GoodsGrid_SortByGroupAndName100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_GroupTreeOrder500(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    Provide(frame, benchsmoke::Rows(500));
    for (auto _ : state) {
        frame.SortRecords_Smart(false);
        benchmark::DoNotOptimize(frame.CurrentGoodsID());
    }
}
BENCHMARK(BM_GoodsGrid_GroupTreeOrder500)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_FooterSums100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    Provide(frame, benchsmoke::Rows(100000, 501));
    for (auto _ : state)
        frame.Grid1->RecalcFooters();
}
BENCHMARK(BM_GoodsGrid_FooterSums100k)->Unit(benchmark::kMillisecond);

namespace goodsgridbench_detail {

// The grid's order by a plain stable sort: group, then name and specs by
// Qt's plain compare, the keys taken out of the rows once.
std::vector<int> PlainOrder(const QList<QList<QVariant>>& ARows)
{
    struct Key {
        int Group;
        QString Name;
        QString Spec1;
        QString Spec2;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(ARows.size()));
    for (const QList<QVariant>& row : ARows)
        keys.push_back(
            {row.at(4).toInt(), row.at(19).toString(), row.at(7).toString(), row.at(8).toString()});
    std::vector<int> order(keys.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](int A, int B) {
        const Key& a = keys[size_t(A)];
        const Key& b = keys[size_t(B)];
        if (a.Group != b.Group)
            return a.Group < b.Group;
        if (const int c = a.Name.compare(b.Name))
            return c < 0;
        if (const int c = a.Spec1.compare(b.Spec1))
            return c < 0;
        return a.Spec2.compare(b.Spec2) < 0;
    });
    return order;
}

} // namespace goodsgridbench_detail

// Floors: the same rows in Qt's QTableView over a minimal model
// (PlainTableFloor.h); the footer's stock and stock money summed by a plain
// loop over the rows' values.
static void BM_GoodsGrid_Open100k_Floor(benchmark::State& state)
{
    EnsureApp();
    const QList<QList<QVariant>> rows = GoodsRows(benchsmoke::Rows(100000, 501), true);
    plaintablefloor::TTable table;
    for (auto _ : state) {
        table.Open(rows);
        emit table.Model.layoutAboutToBeChanged();
        table.Model.Order = PlainOrder(rows);
        emit table.Model.layoutChanged();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GoodsGrid_Open100k_Floor)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_FooterSums100k_Floor(benchmark::State& state)
{
    const QList<QList<QVariant>> rows = GoodsRows(benchsmoke::Rows(100000, 501), true);
    for (auto _ : state) {
        double stock = 0;
        double money = 0;
        for (const QList<QVariant>& row : rows) {
            const double qty = row.at(17).toDouble();
            stock += qty;
            money += qty * row.at(14).toDouble();
        }
        benchmark::DoNotOptimize(stock);
        benchmark::DoNotOptimize(money);
    }
}
BENCHMARK(BM_GoodsGrid_FooterSums100k_Floor)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_GroupTreeOrder500_Floor(benchmark::State& state)
{
    const QList<QList<QVariant>> rows = GoodsRows(benchsmoke::Rows(500), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainOrder(rows));
}
BENCHMARK(BM_GoodsGrid_GroupTreeOrder500_Floor)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// What a user waits for with 100,000 goods in the shop's database: opening
// the list (fetch, order, footer sums, first paint), a search, a group click.
// Each step has its floor beside it: the same select read through the
// client API alone, or a plain stable sort of the same keys.
// Figures beside their floors: bench/README.md.

namespace goodsgridbench_detail {

const int ShopGoods = benchsmoke::Rows(100000, 501);
constexpr int ShopGroups = 40;
// The group a click loads: 1/40 of the goods.
constexpr int ClickedGroup = 7;
const char* const SearchKey = "螺丝12";

// A shop database (forced writes off: the fill is not what is measured)
// with 40 goods groups and 100,000 goods, made once for all benchmarks.
struct GoodsShop {
    QTemporaryDir dir;
    fb::ConnectParams params;
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TGroupList groups;
    QString error;

    GoodsShop()
    {
        fb::PrepareEnvironment();
        params.Database = dir.filePath(QStringLiteral("goods.fdb"));
        fb::CreateOptions options;
        options.ForcedWrites = false;
        if (!TDbSchema::CreateDatabase(params, error, options))
            return;
        Fill();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(params.Database);
        if (!db.OpenConnection(false))
            error = db.LastExceptionMessage;
    }

    void Fill()
    {
        static const char* const words[]
            = {"螺丝", "螺母", "垫片", "不锈钢螺丝", "膨胀螺栓", "电线", "开关", "插座", "水管接头", "合页"};
        std::mt19937 rng(20261214);
        std::uniform_int_distribution<int> word(0, 9);
        std::uniform_int_distribution<int> size(1, 500);
        std::uniform_int_distribution<int> qty(0, 100000);
        std::uniform_int_distribution<int> cost(1, 999999);
        fb::Connection c;
        c.attach(params);
        fb::Transaction t(c);
        t.start();
        fb::Statement g(t,
            QStringLiteral(
                "insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) values (?, ?, ?, 0)"));
        for (int i = 1; i <= ShopGroups; ++i) {
            g.setInt(0, i);
            g.setString(1, QStringLiteral("分组%1").arg(i));
            g.setInt(2, int(gkJxcGoods));
            g.execute();
        }
        fb::Statement s(t,
            QStringLiteral(
                "insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, "
                "GoodsSpec2, GoodsUnit, CostPrice, SalesPrice, PackageIncluded, PackageUnit, StockQty, "
                "Remark, LowerLimit, Weight) values (?, ?, ?, ?, ?, ?, ?, '个', ?, ?, 12, '箱', ?, ?, "
                "10, 0)"));
        for (int i = 1; i <= ShopGoods; ++i) {
            s.setInt(0, i);
            s.setInt(1, 1 + (i * 7) % ShopGroups);
            s.setString(2, QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0')));
            s.setString(3, QStringLiteral("69%1").arg(i * 7919LL % 100000000000LL, 11, 10, QLatin1Char('0')));
            s.setString(4, QStringLiteral("%1%2号").arg(QString::fromUtf8(words[word(rng)])).arg(size(rng)));
            s.setString(5, QStringLiteral("M%1").arg(size(rng)));
            s.setString(6, QStringLiteral("%1mm").arg(size(rng)));
            const qint64 c5 = qint64(cost(rng)) * 10; // 0.0001 .. 99.9999 with 5 decimals
            s.setBcd(7, TBcd(c5, 5));
            s.setBcd(8, TBcd(c5 * 2, 5));
            s.setBcd(9, TBcd(qint64(qty(rng)) * 1000, 5));
            if (i % 10 == 0)
                s.setString(10, QStringLiteral("老客户常买，第%1号货架").arg(i % 300));
            else
                s.setNull(10);
            s.execute();
        }
        t.commit();
    }
};

GoodsShop& Shop()
{
    static GoodsShop shop;
    return shop;
}

// The shop's database and group list as the program's globals while alive.
struct ShopInUse {
    TAnyDB_Firedac_Firebird* previousDb;
    TGroupList* previousGroups;
    bool ok;
    explicit ShopInUse(benchmark::State& AState)
    {
        GoodsShop& s = Shop();
        ok = s.error.isEmpty();
        previousDb = SetAnyDB(&s.db);
        previousGroups = std::exchange(GroupListSlot(), &s.groups);
        if (ok && s.groups.Count() == 0)
            ok = s.groups.LoadRecords_All();
        if (!ok)
            AState.SkipWithError(s.error.isEmpty() ? "groups not loaded" : s.error.toStdString().c_str());
    }
    ~ShopInUse()
    {
        GroupListSlot() = previousGroups;
        SetAnyDB(previousDb);
    }
};

// The client API's floor: every value of every row read once.
int FetchFloor(const QString& ASql)
{
    fb::Connection c;
    c.attach(Shop().params);
    fb::Transaction t(c);
    t.start();
    fb::Statement s(t, ASql);
    s.open();
    int rows = 0;
    const int columns = s.columnCount();
    while (s.fetch()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(s.value(i));
        ++rows;
    }
    t.commit();
    return rows;
}

} // namespace goodsgridbench_detail

// Opening the list: fetch all goods, order them by group, name and specs,
// sum the footers and paint the first screen.
static void BM_GoodsList_Open100k(benchmark::State& state)
{
    EnsureApp();
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    TJxcFrameGoodsGrid frame;
    frame.resize(1100, 700);
    frame.show();
    for (auto _ : state) {
        if (!frame.LoadRecords_All()) {
            state.SkipWithError("load failed");
            break;
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.Grid1->model()->rowCount());
    }
    state.counters["rows"] = frame.QueryGoods()->RecordCount();
}
BENCHMARK(BM_GoodsList_Open100k)->Unit(benchmark::kMillisecond);

// The fetch part of the open alone: the rows read into the grid's query
// (its model resets and sums the footers once).
static void BM_GoodsList_FetchIntoQuery100k(benchmark::State& state)
{
    EnsureApp();
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    TJxcFrameGoodsGrid frame;
    for (auto _ : state) {
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("select * from t_JXC_Goods"));
        if (!db.OpenDataSet(frame.QueryGoods())) {
            state.SkipWithError("load failed");
            break;
        }
    }
}
BENCHMARK(BM_GoodsList_FetchIntoQuery100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsList_Open100k_FetchFloor(benchmark::State& state)
{
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(FetchFloor(QStringLiteral("select * from t_JXC_Goods")));
}
BENCHMARK(BM_GoodsList_Open100k_FetchFloor)->Unit(benchmark::kMillisecond);

// The search bar's OK: the likes over nine fields, then the order.
static void BM_GoodsList_Search100k(benchmark::State& state)
{
    EnsureApp();
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    TJxcFrameGoodsGrid frame;
    frame.resize(1100, 700);
    frame.show();
    for (auto _ : state) {
        frame.LoadRecords_ByKey(QString::fromUtf8(SearchKey));
        QApplication::processEvents();
    }
    state.counters["rows"] = frame.QueryGoods()->RecordCount();
}
BENCHMARK(BM_GoodsList_Search100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsList_Search100k_FetchFloor(benchmark::State& state)
{
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    QString likes;
    for (const char* f : {"GoodsNo", "BarCode", "GoodsName", "GoodsSpec1", "GoodsSpec2", "GoodsSpec3",
             "GoodsSpec4", "GoodsSpec5", "Remark"})
        likes += QStringLiteral(" or %1 like '%%2%'").arg(QLatin1String(f), QString::fromUtf8(SearchKey));
    const QString sql = QStringLiteral("select * from t_JXC_Goods where GoodsID=0") + likes
        + QStringLiteral(" order by GoodsID");
    for (auto _ : state)
        benchmark::DoNotOptimize(FetchFloor(sql));
}
BENCHMARK(BM_GoodsList_Search100k_FetchFloor)->Unit(benchmark::kMillisecond);

// A click on a group in the tree: that group's goods (and its sub-groups').
static void BM_GoodsList_GroupClick100k(benchmark::State& state)
{
    EnsureApp();
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    TJxcFrameGoodsGrid frame;
    frame.resize(1100, 700);
    frame.show();
    for (auto _ : state) {
        frame.LoadRecords_ByGroupID(ClickedGroup);
        QApplication::processEvents();
    }
    state.counters["rows"] = frame.QueryGoods()->RecordCount();
}
BENCHMARK(BM_GoodsList_GroupClick100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsList_GroupClick100k_FetchFloor(benchmark::State& state)
{
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    const QString sql = QStringLiteral("select * from t_JXC_Goods where ")
        + TGroupProcedure::SQL_Group(ClickedGroup) + QStringLiteral(" order by GoodsID");
    for (auto _ : state)
        benchmark::DoNotOptimize(FetchFloor(sql));
}
BENCHMARK(BM_GoodsList_GroupClick100k_FetchFloor)->Unit(benchmark::kMillisecond);

// The sort's floor: the same keys (group, then the texts' sort keys of the
// name collation, made beforehand) put in order by a plain stable sort of
// row numbers.
static void BM_GoodsGrid_SortByGroupAndName100k_Floor(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    Provide(frame, benchsmoke::Rows(100000, 501));
    TDataSet& q = *frame.QueryGoods();
    const int n = q.RecordCount();
    const size_t rows = size_t(n);
    std::vector<int> group(rows, 0);
    const QCollator& collator = TxCompareASC::NameCollator(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> name;
    std::vector<QCollatorSortKey> spec1;
    std::vector<QCollatorSortKey> spec2;
    const TField* fg = q.FindField(QStringLiteral("GroupID"));
    const TField* fn = q.FindField(QStringLiteral("GoodsName"));
    const TField* f1 = q.FindField(QStringLiteral("GoodsSpec1"));
    const TField* f2 = q.FindField(QStringLiteral("GoodsSpec2"));
    for (int i = 0; i < n; ++i) {
        group[size_t(i)] = q.ValueAt(i, fg).toInt();
        name.push_back(collator.sortKey(q.ValueAt(i, fn).toString()));
        spec1.push_back(collator.sortKey(q.ValueAt(i, f1).toString()));
        spec2.push_back(collator.sortKey(q.ValueAt(i, f2).toString()));
    }
    std::vector<int> order(rows);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            order[size_t(n - 1 - i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (group[size_t(a)] != group[size_t(b)])
                return group[size_t(a)] < group[size_t(b)];
            if (int c = name[size_t(a)].compare(name[size_t(b)]))
                return c < 0;
            if (int c = spec1[size_t(a)].compare(spec1[size_t(b)]))
                return c < 0;
            return spec2[size_t(a)].compare(spec2[size_t(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_GoodsGrid_SortByGroupAndName100k_Floor)->Unit(benchmark::kMillisecond);

// The goods cache read on first use, and its floor. Each round fills a
// fresh list; the previous one goes while the clock stands, as the floor
// has nothing to throw away.
static void BM_GoodsCache_Load100k(benchmark::State& state)
{
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    std::unique_ptr<TJxcGoodsList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = std::make_unique<TJxcGoodsList>();
        state.ResumeTiming();
        if (!list->LoadFromDB_All()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(list->Count());
    }
    state.counters["goods"] = list ? list->Count() : 0;
}
BENCHMARK(BM_GoodsCache_Load100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsCache_Load100k_FetchFloor(benchmark::State& state)
{
    ShopInUse shop(state);
    if (!shop.ok)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(FetchFloor(QStringLiteral("select * from t_Jxc_Goods")));
}
BENCHMARK(BM_GoodsCache_Load100k_FetchFloor)->Unit(benchmark::kMillisecond);

// The friend select dialog over 100,000 customers (and as many
// suppliers): the list of the kind, the search for the old address (not
// found: every row compared), the first paint. Floor: picking the
// customers' pointers out of the cache.
namespace goodsgridbench_detail {

void FillFriends(TJxcFriendList& AList)
{
    for (int i = 1; i <= 2 * ShopGoods; ++i) {
        auto* f = new TJxcFriend;
        f->FriendID = i;
        f->FriendKind = i % 2 ? fkJxcCustomer : fkJxcSupplier;
        f->FriendName = QStringLiteral("客户%1商行").arg(i);
        f->ContactName = QStringLiteral("张%1").arg(i % 1000);
        f->Address = QStringLiteral("广东省深圳市福田区华强北路%1号").arg(i);
        f->PhoneNumbers = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        AList.Add(f);
    }
}

} // namespace goodsgridbench_detail

static void BM_FriendSelectDialog_Open100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFriendList friends;
    FillFriends(friends);
    TJxcFriendList* previous = std::exchange(JxcFriendListSlot(), &friends);
    TAddressRecord old;
    old.SetName(QStringLiteral("李四"));
    old.SetDetailedAddress(QStringLiteral("北京市朝阳区建国路1号"));
    for (auto _ : state) {
        TJxcDlgSelectFriendAddress dlg;
        dlg.Init_ByAddressRecord(fkJxcCustomer, old);
        dlg.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.RowCount());
    }
    JxcFriendListSlot() = previous;
}
BENCHMARK(BM_FriendSelectDialog_Open100k)->Unit(benchmark::kMillisecond);

static void BM_FriendSelectDialog_Search100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFriendList friends;
    FillFriends(friends);
    TJxcFriendList* previous = std::exchange(JxcFriendListSlot(), &friends);
    TJxcDlgSelectFriendAddress dlg;
    dlg.Init_ByFriendID(fkJxcCustomer, 0);
    dlg.show();
    for (auto _ : state) {
        dlg.edtKey->setText(QStringLiteral("9999"));
        dlg.btnSearchClick();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.RowCount());
    }
    JxcFriendListSlot() = previous;
}
BENCHMARK(BM_FriendSelectDialog_Search100k)->Unit(benchmark::kMillisecond);

static void BM_FriendSelectDialog_Open100k_Floor(benchmark::State& state)
{
    TJxcFriendList friends;
    FillFriends(friends);
    std::vector<const TJxcFriend*> picked;
    for (auto _ : state) {
        picked.clear();
        for (int i = 0; i < friends.Count(); ++i)
            if (friends.Items(i)->FriendKind == fkJxcCustomer)
                picked.push_back(friends.Items(i));
        benchmark::DoNotOptimize(picked.data());
    }
}
BENCHMARK(BM_FriendSelectDialog_Open100k_Floor)->Unit(benchmark::kMillisecond);

// The search's floor: the customers' texts compared by QString::contains.
static void BM_FriendSelectDialog_Search100k_Floor(benchmark::State& state)
{
    TJxcFriendList friends;
    FillFriends(friends);
    std::vector<std::array<QString, 3>> texts;
    std::vector<int> kinds;
    for (int i = 0; i < friends.Count(); ++i) {
        const TJxcFriend* f = friends.Items(i);
        texts.push_back({f->FriendName, f->Address, f->PhoneNumbers});
        kinds.push_back(f->FriendKind);
    }
    const QString key = QStringLiteral("9999");
    std::vector<int> picked;
    for (auto _ : state) {
        picked.clear();
        for (int i = 0; i < int(texts.size()); ++i)
            if (kinds[size_t(i)] == fkJxcCustomer
                && (texts[size_t(i)][0].contains(key, Qt::CaseInsensitive)
                    || texts[size_t(i)][1].contains(key, Qt::CaseInsensitive)
                    || texts[size_t(i)][2].contains(key)))
                picked.push_back(i);
        benchmark::DoNotOptimize(picked.data());
    }
}
BENCHMARK(BM_FriendSelectDialog_Search100k_Floor)->Unit(benchmark::kMillisecond);
