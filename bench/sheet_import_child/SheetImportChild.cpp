// Opens one sheet the way the user does, then ends, so the benchmark reads
// the process's peak memory: "floor" only reads the sheet (what every
// import holds at least), "goods" opens it in the goods import window,
// "address" in the address import dialog (sheet and preview shown),
// "second" in the same dialog after a first sheet was opened there. The
// window is shown and its visible rows painted. Exit status 0 when the
// sheet opened with ARows data rows (and, for the address import, as many
// preview rows), else 1.
//
//     pp_sheet_import_child floor|goods|address|second FILE ROWS

#include "address/ExpressAddressImport.h"
#include "address/screens/DlgImportExpressAddress.h"
#include "inventory/stock_reports/screens/FormImportExcel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    // A sheet that does not open would wait on its message box.
    alarm(600);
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
