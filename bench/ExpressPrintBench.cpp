// The batch print of paper express waybills: 1,000 copies through the real
// road (TFrameBillForExpress::PrintDocument → PrintPaperCopies), each copy
// its own PDF job followed by its print record in t_Express_Track (embedded
// database) and the package number stepped. Goal: at least 200 waybills per
// second. Beside it the floor: the same text drawn by QPainter into one
// QPdfWriter file per copy, without our layers and without records.
// Measured (Release, shared 8-core machine at load 4-8, other builds running):
// with records 122-245/s, the same prints without records 172-265/s, the
// floor 176-270/s. Our layers add nothing measurable to Qt's PDF writer;
// half of a job is Qt embedding the font subset into each file, a record is
// 0.4-3.5 ms (key query, insert and commit per copy, so a printed copy is
// never left without its record). Raising glibc's allocation thresholds so
// print buffers stay between jobs showed no gain here (bench/README.md), so
// the program keeps glibc's defaults.

#include "BenchApp.h"
#include "BenchSmoke.h"
#include "address/ExpressAddress.h"
#include "address/ExpressAddressImport.h"
#include "app/Options.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/BlockKinds.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/screens/BillPanel.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>

namespace expressprintbench_detail {

using benchapp::EnsureApp;

class OnePrinter final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("P1")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// Every job becomes its own PDF file, as a PDF printer would write it.
class PdfJobs final : public IBillPrintTarget {
public:
    QString Dir;
    int Jobs = 0;
    bool BeginJob(QPrinter& APrinter, const QString&, const QString&) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(QStringLiteral("%1/job%2.pdf").arg(Dir).arg(++Jobs));
        APrinter.setPageLayout(layout);
        return true;
    }
};

// Counts the records the print road writes; without records, to see their
// share of the time.
class CountingFrame final : public TFrameBillForExpress {
public:
    using TFrameBillForExpress::TFrameBillForExpress;
    bool WriteRecords = true;
    int Records = 0;
    int SaveTrackRecord(const TExpressTrackBillValues& AValues) override
    {
        if (!WriteRecords)
            return 0;
        const int id = TFrameBillForExpress::SaveTrackRecord(AValues);
        Records += id > 0 ? 1 : 0;
        return id;
    }
};

// The fields of an ordinary courier form, as the user places them.
const char16_t* const kFields[] = {u"收件人姓名", u"收件人手机电话", u"收件详细地址", u"收件省份",
    u"收件城市", u"收件区县", u"发件人姓名", u"发件人手机电话", u"发件详细地址", u"货物内容", u"件号",
    u"重量", u"固定备注1", u"买家ID", u"订单编号"};

struct Batch {
    QTemporaryDir Dir;
    ScriptedUi Ui;
    TempFbDatabase TempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection Connection;
    TAnyDB_Firedac_Firebird Db;
    TBillNames Names;
    TBillTemplateList Templates;
    // The book of this batch's database, not one another bench left.
    TExpressAddressList Book;
    TExpressAddressList* PreviousBook = nullptr;
    OnePrinter Printers;
    PdfJobs Pdf;
    TAnyDB_Firedac_Firebird* PreviousDb = nullptr;
    QString PreviousOptions;
    TBillNames* PreviousNames = nullptr;
    TBillTemplateList* PreviousTemplates = nullptr;
    IPrinterProvider* PreviousPrinters = nullptr;
    IBillPrintTarget* PreviousTarget = nullptr;
    bool Ok = false;

    Batch()
    {
        Db.BindConnection(&Connection);
        Db.SetConnectionParams_Local_UTF8(TempDb.path());
        if (!TempDb.isValid() || !Db.OpenConnection(false))
            return;
        PreviousDb = SetAnyDB(&Db);
        PreviousOptions = TOptions_BillControls::OptionsIniFileName();
        TOptions_BillControls::SetOptionsIniFileName(
            Dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        Names.LoadBillNamesFromRes();
        PreviousNames = std::exchange(BillNamesSlot(), &Names);
        PreviousTemplates = std::exchange(BillTemplateListSlot(), &Templates);
        PreviousBook = std::exchange(ExpressAddressListSlot(), &Book);
        PreviousPrinters = TxPrinter::SetPrinterProvider(&Printers);
        Pdf.Dir = Dir.path();
        PreviousTarget = TBillPrinter::SetPrintTarget(&Pdf);
        TBillTemplate t;
        t.TemplateID = 77;
        t.BillID = 1001;
        t.TemplateName = QStringLiteral("测试快递");
        t.PaperWidthMM = 230;
        t.PaperHeightMM = 127;
        const bool inserted = t.DB_Insert();
        Db.CommitTrans();
        Templates.LoadFromDB_All();
        Ok = inserted;
    }
    ~Batch()
    {
        if (!Ok)
            return;
        TBillPrinter::SetPrintTarget(PreviousTarget);
        TxPrinter::SetPrinterProvider(PreviousPrinters);
        ExpressAddressListSlot() = PreviousBook;
        BillTemplateListSlot() = PreviousTemplates;
        BillNamesSlot() = PreviousNames;
        TOptions_BillControls::SetOptionsIniFileName(PreviousOptions);
        SetAnyDB(PreviousDb);
    }
};

void FillFrame(TFrameBillForExpress& AFrame)
{
    AFrame.SetBillID(1001);
    AFrame.SetTemplateID(77);
    int placed = 0;
    for (const char16_t* field : kFields)
        if (TDataBlock* b = AFrame.BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf16(field))) {
            b->SetLeftMM(10 + (placed % 2) * 110);
            b->SetTopMM(8 + (placed / 2) * 14);
            b->SetWidthMM(100);
            b->SetHeightMM(10);
            ++placed;
        }
    TAddressRecord s;
    s.SetName(QStringLiteral("张三"));
    s.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文三路100号"));
    s.SetPhoneMobileNo(QStringLiteral("13900001111"));
    AFrame.SetSenderAddressRecord(s);
    TAddressRecord r;
    r.SetName(QStringLiteral("王小明"));
    r.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
    r.SetPhoneMobileNo(QStringLiteral("13812345678"));
    AFrame.SetReceiverAddressRecord(r);
    AFrame.SetFieldValue(QStringLiteral("货物内容"), QStringLiteral("女装连衣裙 2件"));
    AFrame.SetFieldValue(QStringLiteral("重量"), QStringLiteral("1.5"));
    AFrame.SetFieldValue(QStringLiteral("固定备注1"), QStringLiteral("易碎品 小心轻放"));
}

void BM_ExpressBatch1000ToPdfWithRecords(benchmark::State& AState)
{
    EnsureApp();
    Batch batch;
    if (!batch.Ok) {
        AState.SkipWithError("no database");
        return;
    }
    const int copies = benchsmoke::Rows(1000);
    CountingFrame frame;
    frame.WriteRecords = AState.range(0) != 0;
    FillFrame(frame);
    for (auto _ : AState) {
        frame.SetFieldValue(QStringLiteral("件号"), QStringLiteral("1/%1").arg(copies));
        if (!frame.PrintDocument(copies))
            AState.SkipWithError(
                ("print failed: " + batch.Ui.LastMessage().simplified().toStdString()).c_str());
    }
    AState.SetItemsProcessed(AState.iterations() * copies);
    AState.counters["records"] = frame.Records;
    AState.counters["pdfs"] = batch.Pdf.Jobs;
}
// Arg 1: the goal (records written); arg 0: the same prints without records.
BENCHMARK(BM_ExpressBatch1000ToPdfWithRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the frame's blocks drawn with their fonts and texts straight
// onto a QPdfWriter of the same page, one file per copy.
void BM_ExpressBatch1000PdfFloor(benchmark::State& AState)
{
    EnsureApp();
    Batch batch;
    if (!batch.Ok) {
        AState.SkipWithError("no database");
        return;
    }
    TFrameBillForExpress frame;
    FillFrame(frame);
    struct Item {
        QRectF MM;
        QFont Font;
        QString Text;
    };
    std::vector<Item> items;
    const TBlockList& blocks = frame.BillPanel1->Sheet().Blocks;
    for (int i = 0; i < blocks.Count(); ++i)
        if (auto* b = dynamic_cast<TDataBlock*>(blocks[i]))
            items.push_back({QRectF(b->LeftMM(), b->TopMM(), b->WidthMM(), b->HeightMM()), b->DrawFont(),
                b->GetOutputText()});
    int files = 0;
    for (auto _ : AState) {
        for (int copy = 0; copy < benchsmoke::Rows(1000); ++copy) {
            QPdfWriter writer(batch.Dir.filePath(QStringLiteral("floor%1.pdf").arg(++files)));
            writer.setResolution(1200);
            writer.setPageSize(
                QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF());
            QPainter p(&writer);
            const double pxPerMM = 1200 / 25.4;
            for (const Item& it : items) {
                p.setFont(it.Font);
                const QRectF r(it.MM.topLeft() * pxPerMM, it.MM.size() * pxPerMM);
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, it.Text);
            }
        }
    }
    AState.SetItemsProcessed(AState.iterations() * benchsmoke::Rows(1000));
}
BENCHMARK(BM_ExpressBatch1000PdfFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace expressprintbench_detail

// ---------------------------------------------------------------- batch from a sheet

namespace expressprintbench_import_detail {

const int kSheetRows = benchsmoke::Rows(10000);

// A free-format sheet as a shop exports it: titles, then one order a row.
QString WriteSheet(const QString& ADir)
{
    const QString path = ADir + QStringLiteral("/orders.csv");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = QStringLiteral("姓名,手机电话,收件地址,商品,备注\r\n").toUtf8();
    for (int i = 0; i < kSheetRows; ++i)
        text
            += QStringLiteral("客户%1,138%2,广东省深圳市南山区科技园%1号,女装连衣裙 %3件,易碎品 小心轻放\r\n")
                   .arg(i + 1)
                   .arg(i, 8, 10, QLatin1Char('0'))
                   .arg(i % 5 + 1)
                   .toUtf8();
    f.write(text);
    return path;
}

// The receiver blocks at fixed places; the goods and remark blocks come from
// the batch window itself (the optional fields checked in the tree).
void PlaceBlocks(TFrameBillForExpress& AFrame)
{
    TBillSheet& sheet = AFrame.BillPanel1->Sheet();
    for (const char16_t* field : {u"收件人姓名", u"收件人手机电话", u"收件详细地址"})
        if (!sheet.IsExistBlock_ByFieldName(QString::fromUtf16(field)))
            sheet.AddBlock_ByFieldName(QString::fromUtf16(field));
    int placed = 0;
    for (int i = 0; i < sheet.Blocks.Count(); ++i)
        if (auto* b = dynamic_cast<TDataBlock*>(sheet.Blocks[i])) {
            b->SetLeftMM(10 + (placed % 2) * 110);
            b->SetTopMM(8 + (placed / 2) * 14);
            b->SetWidthMM(100);
            b->SetHeightMM(10);
            ++placed;
        }
}

struct SheetBatch {
    expressprintbench_detail::Batch Env;
    QString SheetPath;
    TBaseFrameExpressP2Grid Grid;
    TBaseFrameExpressP2TreeView Tree;
    SheetBatch()
    {
        if (!Env.Ok)
            return;
        Env.Names.Find_ByBillID(1001)->LastTemplateID = 77;
        TExpressP2Files::Folder() = Env.Dir.path() + QLatin1Char('/');
        SheetPath = WriteSheet(Env.Dir.path());
        Tree.BuildFieldsTree();
        Tree.SetCheckedFieldsName(QStringLiteral("[GoodsContent],[Remark1]"));
    }
    ~SheetBatch() { TExpressP2Files::Folder().clear(); }
    // The import dialog's road: read, bind by titles, preview, copy into the table.
    bool Import()
    {
        QList<QStringList> rows;
        QString error;
        if (!TExpressAddressImport::ReadSheetFile(SheetPath, rows, error))
            return false;
        TExpressP2Sheet sheet;
        sheet.SetRows(rows);
        sheet.BindAuto();
        TBaseFrameExpressP2Grid preview;
        sheet.BuildPreview(*preview.FDataSet);
        Grid.Sub_CreateEmptyDataSet();
        TExpressP2Table::CopyRecordsFrom(*Grid.FDataSet, *preview.FDataSet);
        Grid.HideExtendColumns_ByNames(Tree.GetUnCheckedFieldsName());
        Grid.ShowExtendColumns_ByNames(Tree.CheckedFieldsName());
        Grid.FDataSet->First();
        return Grid.FDataSet->RecordCount() == kSheetRows;
    }
};

} // namespace expressprintbench_import_detail

namespace expressprintbench_detail {

using namespace expressprintbench_import_detail;

// 10,000 rows of a sheet imported (read, bound, previewed, copied into the
// batch table) and printed by the batch window: each row its own PDF job
// with its print record, the row marked printed.
void BM_ExpressSheetImport10kPrintToPdf(benchmark::State& AState)
{
    EnsureApp();
    SheetBatch batch;
    if (!batch.Env.Ok || batch.SheetPath.isEmpty()) {
        AState.SkipWithError("no database");
        return;
    }
    int printed = 0;
    double importSeconds = 0;
    for (auto _ : AState) {
        QElapsedTimer t;
        t.start();
        if (!batch.Import())
            AState.SkipWithError("import failed");
        importSeconds = t.elapsed() / 1000.0;
        TFormPrintExpressForP2 window;
        window.Init(&batch.Grid, &batch.Tree);
        PlaceBlocks(*window.frmExpress);
        printed = window.PrintRows(0, 0, true);
    }
    AState.SetItemsProcessed(AState.iterations() * kSheetRows);
    AState.counters["printed"] = printed;
    AState.counters["import_s"] = importSeconds;
    AState.counters["pdfs"] = batch.Env.Pdf.Jobs;
}
BENCHMARK(BM_ExpressSheetImport10kPrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the same texts at the same places in the same fonts drawn by
// QPainter into one QPdfWriter file per row; no import, no records.
void BM_ExpressSheet10kPdfFloor(benchmark::State& AState)
{
    EnsureApp();
    SheetBatch batch;
    if (!batch.Env.Ok || !batch.Import()) {
        AState.SkipWithError("no database");
        return;
    }
    struct Item {
        QRectF MM;
        QFont Font;
    };
    std::vector<Item> items;
    std::vector<QStringList> texts;
    {
        TFormPrintExpressForP2 window;
        window.Init(&batch.Grid, &batch.Tree);
        PlaceBlocks(*window.frmExpress);
        const TBlockList& blocks = window.frmExpress->BillPanel1->Sheet().Blocks;
        std::vector<TDataBlock*> shown;
        for (int i = 0; i < blocks.Count(); ++i)
            if (auto* b = dynamic_cast<TDataBlock*>(blocks[i])) {
                shown.push_back(b);
                items.push_back(
                    {QRectF(b->LeftMM(), b->TopMM(), b->WidthMM(), b->HeightMM()), b->DrawFont()});
            }
        TDataSet& d = *batch.Grid.FDataSet;
        for (int r = 1; r <= d.RecordCount(); ++r) {
            d.SetRecNo(r);
            window.RefreshExpress();
            QStringList row;
            for (TDataBlock* b : shown)
                row << b->GetOutputText();
            texts.push_back(row);
        }
    }
    int files = 0;
    for (auto _ : AState) {
        for (const QStringList& row : texts) {
            QPdfWriter writer(batch.Env.Dir.filePath(QStringLiteral("floor%1.pdf").arg(++files)));
            writer.setResolution(1200);
            writer.setPageSize(
                QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF());
            QPainter p(&writer);
            const double pxPerMM = 1200 / 25.4;
            for (size_t i = 0; i < items.size(); ++i) {
                p.setFont(items[i].Font);
                const QRectF r(items[i].MM.topLeft() * pxPerMM, items[i].MM.size() * pxPerMM);
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row[int(i)]);
            }
        }
    }
    AState.SetItemsProcessed(AState.iterations() * kSheetRows);
}
BENCHMARK(BM_ExpressSheet10kPdfFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace expressprintbench_detail
