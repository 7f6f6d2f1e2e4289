#pragma once
// The sheet import dialog of the address book: choose a sheet file, see the
// sheet and the preview of recognised columns side by side, import.

#include "address/ExpressAddressImport.h"
#include "ui/BaseDlgOKCancel.h"

#include <QAbstractTableModel>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The sheet grid's rows, read from the sheet where it keeps its cells when
// the grid shows them, under the column letters, centred.
class TExpressAddressSheetModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // ASheet stays the caller's and must outlive the model or be replaced
    // first (null: none); AColumns columns are shown.
    void SetSheet(const TxSheet* ASheet, int AColumns);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(
        int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    const TxSheet* m_sheet = nullptr;
    int m_columns = 0;
};

// The preview grid's rows, each made from the sheet when the grid shows it
// (no item per cell: a sheet of a million rows is held once).
class TExpressAddressPreviewModel : public QAbstractTableModel {
public:
    TExpressAddressPreviewModel(const TExpressAddressPreview& APreview, QObject* AParent);
    // Around every change of the preview.
    void BeginChange() { beginResetModel(); }
    void EndChange() { endResetModel(); }

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(
        int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    const TExpressAddressPreview& m_preview;
};

class TDlgImportExpressAddressFromExcel : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgImportExpressAddressFromExcel(QWidget* AOwner = nullptr);

    QPushButton* btnOpenExcelFile = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblXls001 = nullptr;
    QLabel* lblXls002 = nullptr;
    QTableView* DBGridEh1 = nullptr;
    QTableView* DBGridEh2 = nullptr;
    QLabel* pnlImporting = nullptr;
    QTimer* TimerAfterScroll1 = nullptr;
    QTimer* TimerAfterScroll2 = nullptr;
    // The sheet read, shown without a copy (column letters as titles).
    TExpressAddressSheetModel* FSheetModel = nullptr;
    // The preview, made from the sheet row by row as the grid asks.
    TExpressAddressPreviewModel* cdsMain = nullptr;

    void Init_IsSender(bool AIsSender);
    // Opens a sheet file: fills the sheet grid and the preview; false (with
    // its message shown) when it cannot be read or holds no rows.
    bool OpenFile(const QString& AFilePath);
    const TExpressAddressPreview& Preview() const { return FPreview; }
    // The import of OK; true when it ran to its end.
    bool DoImport();
    TExpressAddressImportCounts LastCounts() const { return FCounts; }
    // A template link: the sample sheet saved where the user chooses
    // (desktop first), then offered to open. The path saved, or empty.
    [[nodiscard]] QString SaveTemplate(int ANo);

protected:
    bool CheckAndSave() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool FIsSender = false;
    TExpressAddressImportFieldsConfig FConfig;
    TxSheet FSheet;
    TExpressAddressPreview FPreview;
    TExpressAddressImportCounts FCounts;
};

class TDlgImportExpressAddressFromExcel_UI {
public:
    // True when an import ran to its end.
    static bool Show(QWidget* AOwner, bool AIsSender);
};
