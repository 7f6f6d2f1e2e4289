#pragma once
// TDataSetModel: shows a TDataSet in a Qt item view. Columns are the
// visible fields (header: DisplayLabel and the field's alignment, unless a
// header provider such as the grid's column titles answers), rows the
// records seen through the filter, plus the record being inserted at its
// place. Cells show DisplayText. The model follows the dataset's changes and
// cursor; BindSelection keeps a view's current row and the cursor together
// both ways.

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <vector>

class QItemSelectionModel;

class TDataSetModel : public QAbstractTableModel, private TDataSetObserver {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet* ADataSet = nullptr, QObject* AParent = nullptr);
    ~TDataSetModel() override;

    TDataSet* DataSet() const { return m_dataSet; }
    // Not owned; the model forgets a dataset that is destroyed.
    void SetDataSet(TDataSet* ADataSet);

    // Editing through the view writes AsString into the record and posts
    // when the cursor leaves it (off by default).
    bool Editable() const { return m_editable; }
    void SetEditable(bool AEditable) { m_editable = AEditable; }

    TField* FieldOfColumn(int AColumn) const;
    int ColumnOfField(const TField* AField) const;
    // The row of the dataset's current (or inserted) record; -1 when none.
    int CurrentRow() const;
    // Moves the dataset's cursor to the record of a row.
    bool SetCurrentRow(int ARow);

    // The column header of a field for a role, as a grid's column title has
    // it; an invalid answer falls back to the field (DisplayLabel, alignment).
    using THeaderProvider = std::function<QVariant(const TField* AField, int ARole)>;
    void SetHeaderProvider(THeaderProvider AProvider);
    // The provider's answers changed: the header repaints.
    void HeaderChanged();

    // The selection's current row follows the cursor and the cursor follows
    // the current row the user picks. Unbinds when given nullptr.
    void BindSelection(QItemSelectionModel* ASelection);
    // The column a row gets current in when none was picked: the view's
    // first shown column, so that it opens scrolled to the left.
    int HomeColumn() const { return m_homeColumn; }
    void SetHomeColumn(int AColumn) { m_homeColumn = AColumn; }

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(
        int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;

signals:
    void currentRowChanged(int ARow);

private:
    void DataSetEvent(TDataSet& ADataSet, TDataSetEvent AEvent) override;
    void DataSetDestroyed(TDataSet& ADataSet) override;
    void Reset();
    void SyncSelection();
    void SelectionMoved(const QModelIndex& ACurrent);

    TDataSet* m_dataSet = nullptr;
    std::vector<TField*> m_columns;
    int m_rowCount = 0;
    int m_lastCurrent = -1;
    int m_homeColumn = 0;
    bool m_editable = false;
    bool m_syncing = false;
    THeaderProvider m_headerProvider;
    QPointer<QItemSelectionModel> m_selection;
    QMetaObject::Connection m_selectionConnection;
};
