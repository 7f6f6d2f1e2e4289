// A list screen at the size of a large shop: 100,000 sales rows in a list
// frame. Opening (the rows arrive, the grid, footer sums and record-count
// action follow), scrolling through the grid with painting, a title-click
// sort and the row colours of a grouped list.
// Goal in an optimised build: opening well under a second; one scroll step
// with its paint under 16 ms so scrolling never stalls.

#include "BenchApp.h"
#include "BenchSmoke.h"
#include "PlainTableFloor.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "ui/BaseFrameDataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace listframebench_detail {

const int Rows = benchsmoke::Rows(100000);

using benchapp::EnsureApp;

// The sales rows; the floor's amounts as plain doubles.
QList<QList<QVariant>> SalesRows(bool APlain)
{
    QList<QList<QVariant>> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        const qint64 cents = qint64(i) * 37 % 1000000;
        rows.append({i + 1, QStringLiteral("S%1").arg(i + 1, 8, 10, QLatin1Char('0')),
            QStringLiteral("客户%1").arg(i / 3 % 5000), i % 50,
            APlain ? QVariant(double(cents) / 100) : QVariant::fromValue(TBcd(cents, 2))});
    }
    return rows;
}

class TFrameBenchSales : public TBaseFrameDataGrid {
public:
    TFrameBenchSales()
    {
        Data.AddField(QStringLiteral("SalesID"), ftInteger);
        Data.AddField(QStringLiteral("SalesIDString"), ftString, 20);
        Data.AddField(QStringLiteral("FriendName"), ftString, 30);
        Data.AddField(QStringLiteral("Qty"), ftInteger);
        Data.AddField(QStringLiteral("Amount"), ftBCD, 2);
        const QList<QList<QVariant>> rows = SalesRows(false);
        // Every open loads the rows, as a query's select would.
        Data.SetDataProvider([rows](TDataSet& ds, QString&) {
            ds.ReserveRecords(Rows);
            return ds.LoadRecords(rows);
        });
        (new TDataSetModel(&Data, this))->setObjectName(QStringLiteral("DataSource1"));
        F_KeyFieldName = QStringLiteral("SalesID");
        AfterConstruction();
        TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("Amount"));
        resize(1100, 700);
        show();
    }
    TDataSet Data;
};

} // namespace listframebench_detail

using namespace listframebench_detail;

static void BM_ListFrame_Open100k(benchmark::State& state)
{
    EnsureApp();
    TFrameBenchSales frame;
    for (auto _ : state) {
        frame.Data.Close();
        frame.Data.Open();
        frame.Data.Last();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.Grid1->model()->rowCount());
    }
}
BENCHMARK(BM_ListFrame_Open100k)->Unit(benchmark::kMillisecond);

static void BM_ListFrame_ScrollStepWithPaint(benchmark::State& state)
{
    EnsureApp();
    TFrameBenchSales frame;
    frame.Data.Open();
    frame.FRowAlternation->FSensitiveFieldName = QStringLiteral("FriendName");
    QScrollBar* bar = frame.Grid1->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 997) % qMax(1, bar->maximum()));
        benchmark::DoNotOptimize(frame.Grid1->viewport()->grab());
    }
}
BENCHMARK(BM_ListFrame_ScrollStepWithPaint)->Unit(benchmark::kMillisecond);

static void BM_ListFrame_TitleClickSort100k(benchmark::State& state)
{
    EnsureApp();
    TFrameBenchSales frame;
    frame.Data.Open();
    const int section = frame.Grid1->SectionOfColumn(frame.Grid1->FieldColumn(QStringLiteral("FriendName")));
    for (auto _ : state)
        emit frame.Grid1->horizontalHeader()->sectionClicked(section);
}
BENCHMARK(BM_ListFrame_TitleClickSort100k)->Unit(benchmark::kMillisecond);

// Floors: Qt's QTableView over a minimal model of the same rows
// (PlainTableFloor.h); the open also sums the amounts, as the footer does.
static void BM_ListFrame_Open100k_Floor(benchmark::State& state)
{
    EnsureApp();
    const QList<QList<QVariant>> rows = SalesRows(true);
    plaintablefloor::TTable table;
    for (auto _ : state) {
        table.Open(rows);
        double sum = 0;
        for (const QList<QVariant>& row : table.Model.Rows)
            sum += row.at(4).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListFrame_Open100k_Floor)->Unit(benchmark::kMillisecond);

static void BM_ListFrame_ScrollStepWithPaint_Floor(benchmark::State& state)
{
    EnsureApp();
    plaintablefloor::TTable table;
    table.Open(SalesRows(true));
    QScrollBar* bar = table.View.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 997) % qMax(1, bar->maximum()));
        benchmark::DoNotOptimize(table.View.viewport()->grab());
    }
}
BENCHMARK(BM_ListFrame_ScrollStepWithPaint_Floor)->Unit(benchmark::kMillisecond);

static void BM_ListFrame_TitleClickSort100k_Floor(benchmark::State& state)
{
    EnsureApp();
    plaintablefloor::TTable table;
    table.Open(SalesRows(true));
    for (auto _ : state)
        table.Model.SortByText(2);
}
BENCHMARK(BM_ListFrame_TitleClickSort100k_Floor)->Unit(benchmark::kMillisecond);
