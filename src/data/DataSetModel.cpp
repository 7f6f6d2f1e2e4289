/*
 * Adapts a dataset, which has one cursor, to Qt's table interface of rows and columns. Reset
 * caches the visible fields and the row count, and the Qt overrides answer from that cache
 * together with the dataset's live state. Dataset notices enter through DataSetEvent and push the
 * cursor out through SyncSelection; a view's moves enter through SelectionMoved and push it in
 * through SetCurrentRow. The two directions share m_syncing, which keeps one from setting off the
 * other. During an insert there is one row more than there are records, so rows and record numbers
 * must be converted.
 */
#include "data/DataSetModel.h"

#include <QItemSelectionModel>

TDataSetModel::TDataSetModel(TDataSet* ADataSet, QObject* AParent)
    : QAbstractTableModel(AParent)
{
    SetDataSet(ADataSet);
}

TDataSetModel::~TDataSetModel()
{
    if (m_dataSet)
        m_dataSet->RemoveObserver(this);
}

void TDataSetModel::SetDataSet(TDataSet* ADataSet)
{
    // Setting the same dataset again must not register this observer twice or reset the views.
    if (m_dataSet == ADataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveObserver(this);
    m_dataSet = ADataSet;
    if (m_dataSet)
        m_dataSet->AddObserver(this);
    // Runs for a null dataset too and leaves an empty model.
    Reset();
}

void TDataSetModel::Reset()
{
    // The cached columns and row count may change only between beginResetModel and endResetModel,
    // because views hold indexes into the old layout until then.
    beginResetModel();
    m_columns.clear();
    m_rowCount = 0;
    if (m_dataSet && m_dataSet->Active()) {
        for (int i = 0; i < m_dataSet->FieldCount(); ++i)
            if (m_dataSet->Fields(i)->Visible())
                m_columns.push_back(m_dataSet->Fields(i));
        // Five records with an insert in progress give six rows.
        m_rowCount = m_dataSet->RecordCount() + (m_dataSet->InsertingIndex() >= 0 ? 1 : 0);
    }
    endResetModel();
    // Must follow endResetModel: a Qt selection model drops its current index on a model reset, so
    // the cursor's row has to be selected again, against the new row count.
    SyncSelection();
}

TField* TDataSetModel::FieldOfColumn(int AColumn) const
{
    return AColumn >= 0 && AColumn < int(m_columns.size()) ? m_columns[size_t(AColumn)] : nullptr;
}

int TDataSetModel::ColumnOfField(const TField* AField) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == AField)
            return int(i);
    return -1;
}

int TDataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    // The inserted record takes precedence over RecNo. Otherwise the one-based RecNo becomes a
    // zero-based row: record 1 is row 0.
    const int inserting = m_dataSet->InsertingIndex();
    if (inserting >= 0)
        return inserting;
    return m_dataSet->RecNo() - 1;
}

bool TDataSetModel::SetCurrentRow(int ARow)
{
    if (!m_dataSet || !m_dataSet->Active() || ARow < 0)
        return false;
    // This also settles the inserted row itself, since CurrentRow returns it. Below this point
    // ARow belongs to a stored record.
    if (ARow == CurrentRow())
        return true;
    // The inserted record's row shifts the rows after it by one.
    const int inserting = m_dataSet->InsertingIndex();
    // With an insert at row 2, row 4 is record index 3 and so RecNo 4, while row 1 keeps index 1
    // and is RecNo 2.
    int recIndex = ARow;
    if (inserting >= 0 && ARow > inserting)
        --recIndex;
    return m_dataSet->SetRecNo(recIndex + 1);
}

void TDataSetModel::BindSelection(QItemSelectionModel* ASelection)
{
    // Without this, the previously bound selection would go on moving the cursor.
    if (m_selectionConnection)
        disconnect(m_selectionConnection);
    m_selection = ASelection;
    if (m_selection) {
        m_selectionConnection = connect(m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { SelectionMoved(current); });
        SyncSelection();
    }
}

void TDataSetModel::SelectionMoved(const QModelIndex& ACurrent)
{
    if (m_syncing || !ACurrent.isValid())
        return;
    // A scroll notice that arrives while the cursor moves still reaches SyncSelection, which emits
    // currentRowChanged but leaves the selection alone while the flag is set.
    m_syncing = true;
    // The cursor may refuse (a record that cannot be posted): the view then
    // goes back to the dataset's current row.
    const bool moved = SetCurrentRow(ACurrent.row());
    m_syncing = false;
    if (!moved)
        SyncSelection();
}

void TDataSetModel::SyncSelection()
{
    const int row = CurrentRow();
    // Announced before the selection checks, so listeners hear of a new row even when no view is
    // bound. m_lastCurrent suppresses repeats for the same row.
    if (row != m_lastCurrent) {
        m_lastCurrent = row;
        emit currentRowChanged(row);
    }
    if (!m_selection || m_syncing || m_selection->model() != this)
        return;
    m_syncing = true;
    if (row >= 0 && row < m_rowCount) {
        // The user's column is kept across row moves and clamped to the last one: column 7 in a
        // model of four columns becomes 3.
        const int column
            = m_selection->currentIndex().isValid() ? m_selection->currentIndex().column() : m_homeColumn;
        m_selection->setCurrentIndex(index(row, std::min(column, std::max(0, columnCount() - 1))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        m_selection->clearCurrentIndex();
    }
    m_syncing = false;
}

void TDataSetModel::DataSetEvent(TDataSet& ADataSet, TDataSetEvent AEvent)
{
    Q_UNUSED(ADataSet);
    switch (AEvent) {
    case deLayoutChange:
        Reset();
        return;
    case deDataSetScroll:
        SyncSelection();
        return;
    case deRecordChange: {
        const int row = CurrentRow();
        if (row >= 0 && row < m_rowCount && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    case deDataSetChange:
    case deUpdateState: {
        // The same count as in Reset. If it is unchanged, repainting the cells is enough and views
        // keep their scroll position; a different count needs a full reset.
        const int rows
            = m_dataSet->Active() ? m_dataSet->RecordCount() + (m_dataSet->InsertingIndex() >= 0 ? 1 : 0) : 0;
        if (rows != m_rowCount) {
            Reset();
        } else if (m_rowCount > 0 && !m_columns.empty()) {
            emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
            SyncSelection();
        }
        return;
    }
    }
}

void TDataSetModel::DataSetDestroyed(TDataSet& ADataSet)
{
    if (&ADataSet != m_dataSet)
        return;
    // Cleared before Reset, so that neither Reset nor SyncSelection calls into the dying dataset,
    // and the destructor later skips RemoveObserver.
    m_dataSet = nullptr;
    Reset();
}

int TDataSetModel::rowCount(const QModelIndex& AParent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return AParent.isValid() ? 0 : m_rowCount;
}

int TDataSetModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetModel::data(const QModelIndex& AIndex, int ARole) const
{
    TField* field = FieldOfColumn(AIndex.column());
    if (!field || !m_dataSet || AIndex.row() < 0 || AIndex.row() >= m_rowCount)
        return QVariant();
    if (ARole == Qt::TextAlignmentRole)
        return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
    if (ARole != Qt::DisplayRole && ARole != Qt::EditRole)
        return QVariant();
    const int inserting = m_dataSet->InsertingIndex();
    // The row under edit or insert is read through the field, the others by record index. An
    // inserted record is not part of RecordCount, so it has no such index.
    const bool editing = m_dataSet->State() == dsEdit && AIndex.row() == m_dataSet->RecNo() - 1;
    if (AIndex.row() == inserting || editing)
        return ARole == Qt::EditRole ? field->AsString() : field->DisplayText();
    // The same shift as in SetCurrentRow, but zero-based: with an insert at row 2, row 3 shows
    // record index 2.
    const int recIndex = inserting >= 0 && AIndex.row() > inserting ? AIndex.row() - 1 : AIndex.row();
    if (ARole == Qt::EditRole) {
        // Editors get plain values; an exact decimal goes as its text.
        const QVariant v = m_dataSet->ValueAt(recIndex, field);
        return v.metaType() == QMetaType::fromType<TBcd>() ? QVariant(v.value<TBcd>().ToString()) : v;
    }
    return m_dataSet->DisplayTextAt(recIndex, field);
}

QVariant TDataSetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Vertical)
        return ARole == Qt::DisplayRole ? QVariant(ASection + 1) : QVariant();
    const TField* field = FieldOfColumn(ASection);
    if (!field)
        return QVariant();
    // The provider is asked first for every role on a column header, so it can also answer roles
    // that have no fallback below, such as a font.
    if (m_headerProvider) {
        QVariant v = m_headerProvider(field, ARole);
        if (v.isValid())
            return v;
    }
    if (ARole == Qt::DisplayRole)
        return field->DisplayLabel();
    if (ARole == Qt::TextAlignmentRole)
        return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
    return QVariant();
}

void TDataSetModel::SetHeaderProvider(THeaderProvider AProvider)
{
    m_headerProvider = std::move(AProvider);
    HeaderChanged();
}

void TDataSetModel::HeaderChanged()
{
    // With no columns the last section would be -1, which is not a valid range to announce.
    if (!m_columns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& AIndex) const
{
    const TField* field = FieldOfColumn(AIndex.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only plain data fields can be edited, and a read-only field or dataset overrides the model's
    // own switch.
    if (m_editable && field->FieldKind() == fkData && !field->ReadOnly() && m_dataSet
        && !m_dataSet->ReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataSetModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    TField* field = FieldOfColumn(AIndex.column());
    if (ARole != Qt::EditRole || !field || !(flags(AIndex) & Qt::ItemIsEditable))
        return false;
    // A view commits an editor when its current cell moves. While the cell
    // follows a move of the dataset, the editor's row is one the dataset
    // just left: writing it would drag the cursor back in the middle of
    // that move (a walk over the rows would then post one row's values
    // into another).
    if (m_syncing && AIndex.row() != CurrentRow())
        return false;
    // The cursor has to reach the row first, because Edit and the field act on the current record.
    // If either step refuses, nothing is written.
    if (!SetCurrentRow(AIndex.row()) || !m_dataSet->Edit())
        return false;
    return field->SetAsString(AValue.toString());
}
