// Opens one sheet the way the user does, then ends, so the benchmark reads
// the process's peak memory: "floor" only reads the sheet (what every
// import holds at least), "goods" opens it in the goods import window,
// "address" in the address import dialog (sheet and preview shown),
// "second" in the same dialog after a first sheet was opened there,
// "import" opens it in the dialog and clicks OK on a new shop file: every
// row stored and joined to the book, the dialog closed, and the resident
// size after it written to AFTER (KiB). The window is shown and its
// visible rows painted. Exit status 0 when the sheet opened with ARows
// data rows (and, for the address import, as many preview rows; for the
// import, as many entries stored), else 1.
//
//     pp_sheet_import_child floor|goods|address|second FILE ROWS
//     pp_sheet_import_child import FILE ROWS AFTER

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

#include <cstring>
#include <unistd.h>

namespace {

// "真的要导入吗！" is answered yes, the result box closed.
class TYesToAll final : public TDesktopUiServices {
public:
    int MessageBox(const QString&, const QString&, int) override { return MsgFlags::ResultYes; }
    int MessageBoxFor(QWidget*, const QString&, const QString&, int) override { return MsgFlags::ResultYes; }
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

int Import(const QString& APath, int ARows, const QString& AAfter)
{
    TBenchShopFile file(false);
    if (!file.ok)
        return 1;
    TBenchAnyDB db(file.params.Database);
    if (!db.ok)
        return 1;
    TExpressAddressList book;
    ExpressAddressListSlot() = &book;
    TYesToAll ui;
    SetUiServices(&ui);
    {
        TDlgImportExpressAddressFromExcel dlg;
        dlg.show();
        if (!dlg.OpenFile(APath))
            return 1;
        dlg.DBGridEh1->viewport()->repaint();
        dlg.DBGridEh2->viewport()->repaint();
        dlg.btnOK->click();
        if (dlg.isVisible() || dlg.LastCounts().Imported != ARows)
            return 1;
    }
    QCoreApplication::processEvents();
    QFile after(AAfter);
    if (!after.open(QIODevice::WriteOnly) || after.write(QByteArray::number(ResidentKiB())) <= 0)
        return 1;
    return book.Count() == ARows ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    // A sheet that does not open would wait on its message box; a
    // full-height import takes minutes.
    alarm(std::strcmp(argv[1], "import") == 0 ? 3600 : 600);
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
    if (std::strcmp(argv[1], "import") == 0)
        return argc < 5 ? 2 : Import(path, rows, QString::fromLocal8Bit(argv[4]));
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
