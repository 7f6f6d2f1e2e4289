// The windows a grown shop opens every day, in-process on the grown shop's
// rows (GrownShop.h), each beside the same rows read through the client's
// own OO interface (RawFetchFloor.h), the two alternating in one loop:
//   GoodsList_OpenClose: the goods list ("商品信息") opened, its goods read
//   and ordered, and closed again, with the goods cache in use; the counter
//   "rows_read" is what the window read of t_Jxc_Goods each time (the goods
//   twice: the list, and the cache again at the close). Its floor fetches
//   the rows twice.
//   GoodsCache_Reload: that close's reading of the cache on its own,
//   beside the same columns of the same rows.
//   AddressBook_Open/0: the address list's first opening (the book not read
//   since the start), shown and painted as the user sees it; /1 a later
//   opening.
// The time is the window's, "floor_ms" the floor's, "x_floor" the ratio.
// Goals (bench/README.md): the goods list ≤ 1.5x, the first opening of the
// address book ≤ 1.3x.

#include "BenchApp.h"
#include "BenchShopFile.h"
#include "BenchSmoke.h"
#include "GrownShop.h"
#include "RawFetchFloor.h"
#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/stock_reports/screens/JxcFormGoods.h"
#include "support/RowsRead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace dailywindowsbench_detail {

struct GrownShopFile {
    TBenchShopFile file {false};
    QString error;
    GrownShopFile()
    {
        if (!file.ok) {
            error = QStringLiteral("no database");
            return;
        }
        try {
            fb::Connection c;
            c.attach(file.params);
            fb::Transaction t(c);
            t.start();
            grownshop::AddGoods(t);
            grownshop::AddTheRest(t);
            t.commit();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
};

GrownShopFile& Shop()
{
    static GrownShopFile shop;
    return shop;
}

// The modal window the next event loop shows is closed as soon as it runs.
void CloseWhenShown()
{
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

// Closes the modal window the next event loop shows once its list has
// painted, as the user first sees it (the window exposed, the visible rows
// drawn); the close comes with the next turn of the loop.
class TCloseWhenPainted : public QObject {
public:
    TCloseWhenPainted() { qApp->installEventFilter(this); }
    ~TCloseWhenPainted() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (m_done || AEvent->type() != QEvent::Paint)
            return false;
        auto* port = qobject_cast<QWidget*>(AWatched);
        auto* view = port ? qobject_cast<QAbstractItemView*>(port->parentWidget()) : nullptr;
        if (!view || view->viewport() != port || !view->window()->isModal())
            return false;
        m_done = true;
        QWidget* window = view->window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        return false;
    }

private:
    bool m_done = false;
};

// AOurs and AFloor alternating, AOurs timed into the state.
void Interleave(benchmark::State& AState, const std::function<void()>& ABefore,
    const std::function<void()>& AOurs, const std::function<void()>& AFloor)
{
    double ourSeconds = 0;
    double floorSeconds = 0;
    bool floorFirst = true;
    for (auto _ : AState) {
        double ours = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (ABefore && (pass == 0) != floorFirst)
                ABefore();
            QElapsedTimer timer;
            timer.start();
            if ((pass == 0) == floorFirst) {
                AFloor();
                floorSeconds += double(timer.nsecsElapsed()) / 1e9;
            } else {
                AOurs();
                ours = double(timer.nsecsElapsed()) / 1e9;
            }
        }
        floorFirst = !floorFirst;
        ourSeconds += ours;
        AState.SetIterationTime(ours);
    }
    AState.counters["floor_ms"] = floorSeconds / double(AState.iterations()) * 1000;
    AState.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
}

} // namespace dailywindowsbench_detail

using namespace dailywindowsbench_detail;

static void BM_GoodsList_OpenClose_GrownShop(benchmark::State& state)
{
    benchapp::EnsureApp();
    GrownShopFile& shop = Shop();
    if (!shop.error.isEmpty()) {
        state.SkipWithError(shop.error.toStdString().c_str());
        return;
    }
    try {
        TBenchAnyDB any(shop.file.params.Database);
        if (!any.ok)
            throw std::runtime_error("not connected");
        TGroupList groups;
        TGroupNoticeList notices;
        TGroupList* previousGroups = std::exchange(GroupListSlot(), &groups);
        TGroupNoticeList* previousNotices = std::exchange(GroupNoticeListSlot(), &notices);
        // A shop that has used its goods cache today (a sales order, say).
        TJxcGoodsList cache(true);
        TJxcGoodsList* previousCache = std::exchange(JxcGoodsListSlot(), &cache);
        groups.LoadRecords_All();
        cache.LoadFromDB_All();
        TFirebirdRawClient raw;
        raw.Attach(shop.file.params.Database);
        const int goods = cache.Count();
        const int readBefore = RowsRead(any.db, QStringLiteral("t_Jxc_Goods"));
        Interleave(
            state, nullptr,
            [] {
                CloseWhenShown();
                TJxcFormGoods_UI::ShowForGoods(nullptr);
            },
            [&raw, goods] {
                for (int pass = 0; pass < 2; ++pass)
                    if (rawfetchfloor::Fetch(raw, "select * from t_Jxc_Goods") != goods)
                        throw std::runtime_error("wrong row count");
            });
        state.counters["goods"] = goods;
        state.counters["rows_read"] = double(RowsRead(any.db, QStringLiteral("t_Jxc_Goods")) - readBefore)
            / double(state.iterations());
        JxcGoodsListSlot() = previousCache;
        GroupNoticeListSlot() = previousNotices;
        GroupListSlot() = previousGroups;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_GoodsList_OpenClose_GrownShop)
    ->Iterations(benchsmoke::Count(5))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_GoodsCache_Reload_GrownShop(benchmark::State& state)
{
    benchapp::EnsureApp();
    GrownShopFile& shop = Shop();
    if (!shop.error.isEmpty()) {
        state.SkipWithError(shop.error.toStdString().c_str());
        return;
    }
    try {
        TBenchAnyDB any(shop.file.params.Database);
        if (!any.ok)
            throw std::runtime_error("not connected");
        TJxcGoodsList cache(true);
        TJxcGoodsList* previousCache = std::exchange(JxcGoodsListSlot(), &cache);
        cache.LoadFromDB_All();
        TFirebirdRawClient raw;
        raw.Attach(shop.file.params.Database);
        const int goods = cache.Count();
        Interleave(
            state, nullptr,
            [&cache] {
                if (!cache.Refresh_All())
                    throw std::runtime_error("reload failed");
            },
            [&raw, goods] {
                if (rawfetchfloor::Fetch(raw,
                        "select GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, "
                        "GoodsSpec3, GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, "
                        "AgencyPrices, PackageIncluded, PackageUnit, StockQty, Remark, LowerLimit, "
                        "PictureFileName, Weight from t_Jxc_Goods")
                    != goods)
                    throw std::runtime_error("wrong row count");
            });
        state.counters["goods"] = goods;
        JxcGoodsListSlot() = previousCache;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_GoodsCache_Reload_GrownShop)
    ->Iterations(benchsmoke::Count(5))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_AddressBook_Open_GrownShop(benchmark::State& state)
{
    benchapp::EnsureApp();
    GrownShopFile& shop = Shop();
    if (!shop.error.isEmpty()) {
        state.SkipWithError(shop.error.toStdString().c_str());
        return;
    }
    const bool firstOpening = state.range(0) == 0;
    try {
        TBenchAnyDB any(shop.file.params.Database);
        if (!any.ok)
            throw std::runtime_error("not connected");
        TExpressAddressList book;
        TExpressAddressList* previousBook = std::exchange(ExpressAddressListSlot(), &book);
        book.LoadFromDB_All();
        const int entries = book.Count();
        TFirebirdRawClient raw;
        raw.Attach(shop.file.params.Database);
        Interleave(
            state,
            [&book, firstOpening] {
                // As after the start: the book waits for its first use.
                if (firstOpening) {
                    book.Clear();
                    book.SetLoadOnFirstUse(true);
                }
            },
            [] {
                TCloseWhenPainted closer;
                TAddressRecord chosen;
                TDlgExpressAddressList_UI::Show(nullptr, false, TAddressRecord(), chosen);
            },
            [&raw, entries] {
                if (rawfetchfloor::Fetch(raw,
                        "select AddressID, Name, CompanyName, PhoneMobileNo, DetailedAddress, PostCode, "
                        "Remark, IsSender, GroupName, PrintedCount, LastPrintedDateTime from "
                        "t_Express_Address")
                    != entries)
                    throw std::runtime_error("wrong row count");
            });
        state.counters["entries"] = entries;
        ExpressAddressListSlot() = previousBook;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_AddressBook_Open_GrownShop)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(benchsmoke::Count(10))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
