// Opens one sheet the way the user does, then ends, so the benchmark reads
// the process's peak memory: "floor" only reads the sheet (what every
// import holds at least), "goods" opens it in the goods import window,
// "address" in the address import dialog (sheet and preview shown),
// "second" in the same dialog after a first sheet was opened there,
// "import" opens it in the dialog and clicks OK on a new shop file: every
// row stored and joined to the book, the dialog closed. The window is shown
// and its visible rows painted. Exit status 0 when the sheet opened with
// ARows data rows (and, for the address import, as many preview rows; for
// the import, as many entries stored), else 1.
// The import's runs write to AFTER what they held once the dialog closed,
// what they held with it shown before the sheet was opened (KiB), and how
// the sheet ended: "imported", "repeated" or "refused" and its count.
// "import" makes its shop file at SHOP when given (kept, for "reimport");
// "book" reads the book of SHOP and nothing else; "reimport" reads it, then
// imports the sheet again (each row already in the book, or the sheet
// refused); "any" imports on a new shop file a sheet that may be refused.
// "floor-refused" is the read alone of a sheet the import refuses;
// "address-refused" opens in the address import dialog a sheet it refuses
// (the box's text on stderr), exit status 0 when it was refused.
//
//     pp_sheet_import_child floor|goods|address|second|floor-refused|address-refused FILE ROWS
//     pp_sheet_import_child import FILE ROWS AFTER [SHOP]
//     pp_sheet_import_child reimport FILE ROWS AFTER SHOP
//     pp_sheet_import_child any FILE ROWS AFTER
//     pp_sheet_import_child book SHOP ROWS AFTER

#include "BenchShopFile.h"
#include "address/ExpressAddress.h"
#include "address/ExpressAddressImport.h"
#include "address/screens/DlgImportExpressAddress.h"
#include "inventory/stock_reports/screens/FormImportExcel.h"
#include "utils/system/UiServices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// "真的要导入吗！" is answered yes, the result box closed; each box's text
// goes to stderr, so a refusal's reason is read beside the figures.
class TYesToAll final : public TDesktopUiServices {
public:
    int MessageBox(const QString& AText, const QString&, int) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(AText));
        return MsgFlags::ResultYes;
    }
    int MessageBoxFor(QWidget*, const QString& AText, const QString& ACaption, int AFlags) override
    {
        return MessageBox(AText, ACaption, AFlags);
    }
};

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool WriteAfter(const QString& AAfter, long ABefore, const QByteArray& AOutcome)
{
    QFile after(AAfter);
    return after.open(QIODevice::WriteOnly)
        && after.write(QByteArray::number(ResidentKiB()) + ' ' + QByteArray::number(ABefore) + ' ' + AOutcome)
        > 0;
}

enum class TRun { Import, Reimport, ImportOrRefuse };

int Import(const QString& APath, int ARows, const QString& AAfter, const QString& AShop, TRun ARun)
{
    std::optional<TBenchShopFile> file;
    if (ARun != TRun::Reimport) {
        file.emplace(false, AShop);
        if (!file->ok)
            return 1;
    }
    TBenchAnyDB db(file ? file->params.Database : AShop);
    if (!db.ok)
        return 1;
    TExpressAddressList book;
    ExpressAddressListSlot() = &book;
    if (ARun == TRun::Reimport && (!book.LoadFromDB_All() || book.Count() != ARows))
        return 1;
    TYesToAll ui;
    SetUiServices(&ui);
    QByteArray outcome;
    long before = -1;
    {
        TDlgImportExpressAddressFromExcel dlg;
        dlg.show();
        QCoreApplication::processEvents();
        before = ResidentKiB();
        if (dlg.OpenFile(APath)) {
            dlg.DBGridEh1->viewport()->repaint();
            dlg.DBGridEh2->viewport()->repaint();
            dlg.btnOK->click();
            if (dlg.isVisible())
                return 1;
            const TExpressAddressImportCounts counts = dlg.LastCounts();
            outcome = counts.Imported > 0 ? "imported " + QByteArray::number(counts.Imported)
                                          : "repeated " + QByteArray::number(counts.Repeated);
            const int expected = ARun == TRun::Reimport ? 0 : ARows;
            if (counts.Imported != expected || (ARun == TRun::Reimport && counts.Repeated != ARows))
                return 1;
        } else {
            outcome = "refused 0";
            if (ARun == TRun::Import)
                return 1;
        }
    }
    QCoreApplication::processEvents();
    if (!WriteAfter(AAfter, before, outcome))
        return 1;
    // A refused sheet adds nothing: an empty book stays empty.
    const bool added = !outcome.startsWith("refused") || ARun == TRun::Reimport;
    return book.Count() == (added ? ARows : 0) ? 0 : 1;
}

// The program holding the book of a shop file, nothing else.
int Book(const QString& AShop, int ARows, const QString& AAfter)
{
    TBenchAnyDB db(AShop);
    if (!db.ok)
        return 1;
    TExpressAddressList book;
    ExpressAddressListSlot() = &book;
    if (!book.LoadFromDB_All() || book.Count() != ARows)
        return 1;
    return WriteAfter(AAfter, -1, "book " + QByteArray::number(ARows)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    // A sheet that does not open would wait on its message box; a
    // full-height import takes minutes.
    alarm(std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "reimport") == 0 ? 3600 : 600);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int rows = std::atoi(argv[3]);
    if (std::strcmp(argv[1], "floor") == 0) {
        TxSheet sheet;
        QString error;
        return TExpressAddressImport::ReadSheet(path, sheet, error) && sheet.rowCount == rows + 1 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "goods") == 0) {
        TFormImportExcel form;
        form.show();
        if (!form.OpenExcelFile(path))
            return 1;
        form.grdExcel->viewport()->repaint();
        return form.grdExcel->model()->rowCount() == rows ? 0 : 1;
    }
    if (std::strcmp(argv[1], "address-refused") == 0) {
        TYesToAll ui;
        SetUiServices(&ui);
        TDlgImportExpressAddressFromExcel dlg;
        dlg.show();
        return dlg.OpenFile(path) ? 1 : 0;
    }
    if (std::strcmp(argv[1], "floor-refused") == 0) {
        TxSheet sheet;
        QString error;
        return TExpressAddressImport::ReadSheet(path, sheet, error) ? 1 : 0;
    }
    const QString after = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString shop = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    if (std::strcmp(argv[1], "import") == 0)
        return after.isEmpty() ? 2 : Import(path, rows, after, shop, TRun::Import);
    if (std::strcmp(argv[1], "reimport") == 0)
        return shop.isEmpty() ? 2 : Import(path, rows, after, shop, TRun::Reimport);
    if (std::strcmp(argv[1], "any") == 0)
        return after.isEmpty() ? 2 : Import(path, rows, after, QString(), TRun::ImportOrRefuse);
    if (std::strcmp(argv[1], "book") == 0)
        return after.isEmpty() ? 2 : Book(path, rows, after);
    const bool second = std::strcmp(argv[1], "second") == 0;
    if (std::strcmp(argv[1], "address") == 0 || second) {
        TDlgImportExpressAddressFromExcel dlg;
        dlg.show();
        if (second) {
            if (!dlg.OpenFile(path))
                return 1;
            dlg.DBGridEh1->viewport()->repaint();
            dlg.DBGridEh2->viewport()->repaint();
        }
        if (!dlg.OpenFile(path))
            return 1;
        dlg.DBGridEh1->viewport()->repaint();
        dlg.DBGridEh2->viewport()->repaint();
        return dlg.DBGridEh1->model()->rowCount() == rows + 1 && dlg.DBGridEh2->model()->rowCount() == rows
            ? 0
            : 1;
    }
    return 2;
}
