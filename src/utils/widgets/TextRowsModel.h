#pragma once
// A read-only table over rows of texts kept by its owner (a sheet read from
// a file): a view makes no item per cell, so a long sheet is held once.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class TTextRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the rows of ARows from AFirstRow on (null: none) under the
    // column titles AHeaders, centred. ARows stays the owner's and must
    // outlive the model or be replaced first.
    void SetRows(const QList<QStringList>* ARows, int AFirstRow, const QStringList& AHeaders);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(
        int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    const QList<QStringList>* m_rows = nullptr;
    int m_firstRow = 0;
    QStringList m_headers;
};
