#pragma once
// The floor of the list screens: Qt's own QTableView over a minimal model
// of the same rows (plain QVariants: numbers, texts), shown at the same
// size. Opening copies the rows in and resets the model, as a select
// delivers them; nothing of ours is involved.

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace plaintablefloor {

class TRowsModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : int(Rows.size());
    }
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        return AParent.isValid() || Rows.isEmpty() ? 0 : int(Rows.first().size());
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        if (ARole != Qt::DisplayRole || !AIndex.isValid())
            return QVariant();
        return Rows.at(Order.empty() ? AIndex.row() : Order[size_t(AIndex.row())]).at(AIndex.column());
    }
    void Load(const QList<QList<QVariant>>& ARows)
    {
        beginResetModel();
        Rows.clear();
        Rows.reserve(ARows.size());
        for (const QList<QVariant>& row : ARows)
            Rows.append(row);
        Order.clear();
        endResetModel();
    }
    // A stable sort of the rows by one column, Qt's plain text compare.
    void SortByText(int AColumn)
    {
        std::vector<int> order(size_t(Rows.size()));
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        std::vector<QString> keys;
        keys.reserve(order.size());
        for (const QList<QVariant>& row : Rows)
            keys.push_back(row.at(AColumn).toString());
        std::stable_sort(order.begin(), order.end(),
            [&keys](int A, int B) { return keys[size_t(A)].compare(keys[size_t(B)]) < 0; });
        emit layoutAboutToBeChanged();
        Order.swap(order);
        emit layoutChanged();
    }
    QList<QList<QVariant>> Rows;
    std::vector<int> Order;
};

struct TTable {
    TRowsModel Model;
    QTableView View;
    TTable()
    {
        View.setModel(&Model);
        View.resize(1100, 700);
        View.show();
    }
    // Rows in, the last one current, painted.
    void Open(const QList<QList<QVariant>>& ARows)
    {
        Model.Load(ARows);
        View.setCurrentIndex(Model.index(Model.rowCount() - 1, 0));
        QApplication::processEvents();
    }
};

} // namespace plaintablefloor
