#pragma once
// The detail grid of the document dialogs: lines edited in place and
// posted at once, lines moved by a row-number column, sums updated 50 ms
// after the last change, remembered column widths, export. Also the wiring
// of such a dialog by its component names, the removal of inherited data
// components, and a date-time picker bound to a field.
//
// Datasets are not components here: a dialog's "queries" are the datasets
// of its data sources (TDataSetModel), named by TDataSet::Name().

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "utils/widgets/Frame.h"

#include "data/widgets/DataSetTranslator.h"
#include <QDateTimeEdit>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QAction;
class QTimer;
class TDBGridEh;

struct TMoveRecordParams {
    bool AllowMove = true;
    QString KeyFieldName;
    QString RowNoFieldName;
};

class TFrameEditGrid : public TFrame, private TDataSetObserver {
    Q_OBJECT
public:
    explicit TFrameEditGrid(QWidget* AParent = nullptr);
    ~TFrameEditGrid() override;

    TDBGridEh* Grid1 = nullptr;
    QTimer* TimerDelayUpdateSummary = nullptr;
    QMenu* PopupMenu_Base_More = nullptr;
    QAction* mniBase_ImportOldQuotationDetails = nullptr;
    QAction* mniBase_ImportOldSalesDetails = nullptr;
    QAction* mniBase_ImportOldPurchaseDetails = nullptr;
    QAction* MenuItem51 = nullptr;
    QAction* mniCurrentRecord_MoveToFirst = nullptr;
    QAction* mniCurrentRecord_MoveUp = nullptr;
    QAction* mniCurrentRecord_MoveDown = nullptr;
    QAction* mniCurrentRecord_MoveToLast = nullptr;
    QAction* N2 = nullptr;
    QAction* mniBase_ResetGridWidth = nullptr;
    QAction* N1 = nullptr;
    QAction* mniBase_ExportXls = nullptr;

    QString FOriginalWidthsText;
    QString FLastWidthsText;
    TDataSet* FDataSetDetail = nullptr;
    QPointer<TDataSetModel> FDataSource;
    QPointer<TDataSetTranslator> FTranslator;
    std::function<void()> FProcedure_UpdateSumValuesToMaster;
    QString FExportModuleName;
    TMoveRecordParams FMoveRecordParams;

    // The detail dataset of the owner: the only one, else the first named
    // "...Detail"; null when none fits.
    static TDataSet* FindDetailDataSet(const QObject* AOwner);
    static TDataSetModel* FindDataSource(const QObject* AOwner, const TDataSet* ADataSet);
    static TDataSetTranslator* FindTranslator(const QObject* AOwner, const TDataSet* ADataSet);

    void Init_Auto();
    void Init_ByDataSet(TDataSet* ADataSetDetail);
    void Init_ByDataSet3(
        TDataSet* ADataSetDetail, TDataSetModel* ADataSource, TDataSetTranslator* ATranslator);
    void Init_MoveRecordParams(bool AAllowMove, const QString& AKeyFieldName, const QString& ARowNoFieldName);
    bool IsBound() const;
    QString GridKey() const;

    bool Check_IsNoRecords();
    void MoveCurrentRecordUp();
    void MoveCurrentRecordDown();
    void MoveCurrentRecordToFirst();
    void MoveCurrentRecordToLast();
    void ResetGridWidths();
    void SetColumn_BackgroudColor(const QString& AFieldName, const QColor& AColor);
    void SetColumn_TextColor(const QString& AFieldName, const QColor& AColor);
    void SetColumn_TextEditing(const QString& AFieldName);
    // Lines only shown (a stored document under review) store nothing typed
    // into them: no cell opens an editor, whichever columns were made
    // editable before, and a click selects the whole row.
    void SetReadOnly(bool AReadOnly);
    void Sub_CalcAllRecords_Loop();
    void Sub_PopupMenu_EditGrid_More(QObject* Sender);
    void mniBase_ExportXlsClick();
    // Restarts the 50 ms wait before the sums are recomputed.
    void RestartSummaryTimer();
    // Posts the line being edited, with the text of a cell editor still
    // open; an error box on failure (the line stays in edit, what was typed
    // in it kept for mending; Esc in a cell takes it back). One user action
    // that tries the line several times (leaving the grid for a button that
    // saves) gets one box.
    bool PostLine();
    // A cell editor still open gives its text to the line, which is posted:
    // a save must not depend on the focus leaving the cell first.
    bool CommitOpenEditor();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    enum class Move { Up, Down, First, Last };
    void MoveCurrent(Move AMove);
    // An open cell editor gives its text to the line and closes.
    void CloseOpenEditor();
    bool m_closingEditor = false;
    bool m_refusalShown = false;
    // The stored widths are read at the first show; the changed ones are
    // saved at destruction.
    void ReadStoredWidths();
    void SaveWidths(); // unchecked: a window's place
    // The dialog's lines may go before the frame: the widths are saved then.
    void DataSetEvent(TDataSet&, TDataSetEvent) override { }
    void DataSetDestroyed(TDataSet& ADataSet) override;
    QString m_gridKey;
    bool m_saved = false;
    bool m_readOnly = false;
    bool m_widthsRead = false;
};

class TJxcMasterDetailEditorUtils {
public:
    TJxcMasterDetailEditorUtils() = delete;
    static void Init_Dialog(QWidget* ADialog);
    static void SetMasterToolbar(QWidget* APanel);
    static void SetDetailTopToolbar(QWidget* APanel);
    static void SetDetailBottomToolbar(QWidget* APanel);
};

class TDataControlsUtils {
public:
    TDataControlsUtils() = delete;
    // Frees the data sources and translators of AParentComponent that do not
    // show AHoldDataSet (datasets are not components here); the number freed.
    static int RemoveOtherDataControls(QObject* AParentComponent, TDataSet* AHoldDataSet);
};

// A date-time picker showing and writing one field of a data source.
class TDBDateTimePicker : public QDateTimeEdit, private TDataSetObserver {
    Q_OBJECT
public:
    explicit TDBDateTimePicker(QWidget* AParent = nullptr);
    ~TDBDateTimePicker() override;

    bool FAllowChange = true;
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& AField);
    TDataSetModel* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSetModel* ASource);
    // Shows the field's value (date 0, 30 December 1899, without a field).
    void DataChange();

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void DataSetEvent(TDataSet& ADataSet, TDataSetEvent AEvent) override;
    void DataSetDestroyed(TDataSet& ADataSet) override;
    TField* Field() const;
    void UserChanged(const QDateTime& AValue);

    QString m_dataField;
    QPointer<TDataSetModel> m_dataSource;
    TDataSet* m_dataSet = nullptr;
    bool m_showing = false;
};
