// The goods grid at the size of a large shop: 100,000 goods arrive, are
// ordered by group, name and specs (the order used above 500 rows), and a
// moved goods takes its new group. The group-tree ordering of up to 500
// rows is measured on 500. Goal in an optimised build: each step well
// under a second, so the list never stalls.

#include "BenchApp.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcFrameGoodsGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace goodsgridbench_detail {

using benchapp::EnsureApp;

// Every open loads the rows, as the grid's select would.
void Provide(TJxcFrameGoodsGrid& AFrame, int ARows)
{
    QList<QList<QVariant>> rows;
    rows.reserve(ARows);
    for (int i = 0; i < ARows; ++i) {
        // Data fields: the three index fields, then the table's columns.
        rows.append({QVariant(), QVariant(), QVariant(), i + 1, 1 + i % 40, QStringLiteral("H%1").arg(i),
            QString(), QStringLiteral("M%1").arg(i % 97), QStringLiteral("%1mm").arg(i % 13), QString(),
            QString(), QString(), QStringLiteral("个"), QVariant::fromValue(TBcd(150000, 5)),
            QVariant::fromValue(TBcd(80000, 5)), 12, QStringLiteral("箱"),
            QVariant::fromValue(TBcd(qint64(i % 50) * 100000, 5)), QString(),
            QStringLiteral("螺丝%1号").arg(i * 7919 % 100000), QString(), 0, QString(),
            QVariant::fromValue(TBcd(0, 5))});
    }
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
        Provide(frame, 100000);
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.Grid1->model()->rowCount());
    }
}
BENCHMARK(BM_GoodsGrid_Open100k)->Unit(benchmark::kMillisecond);

static void BM_GoodsGrid_SortByGroupAndName100k(benchmark::State& state)
{
    EnsureApp();
    TJxcFrameGoodsGrid frame;
    Provide(frame, 100000);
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
    Provide(frame, 500);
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
    Provide(frame, 100000);
    for (auto _ : state)
        frame.Grid1->RecalcFooters();
}
BENCHMARK(BM_GoodsGrid_FooterSums100k)->Unit(benchmark::kMillisecond);
