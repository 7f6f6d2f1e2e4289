#pragma once
// Clearing the inventory books: every document and movement record goes,
// customers, suppliers, goods (with their stock), groups and returns stay.
// All tables are cleared in one transaction, so a failure leaves the books
// as they were.

#include <QList>
#include <QString>

#include <functional>

struct TJxcClearTable {
    QString TableName;
    QString DisplayName; // for the progress lines
};

class TJxcClearAllData {
public:
    TJxcClearAllData() = delete;

    // The tables in the order they are cleared.
    static const QList<TJxcClearTable>& Tables();

    // Before each table (AIndex into Tables()), ADone false; after its
    // delete ran, ADone true. A run repeated after a conflict starts again
    // at index 0.
    using TProgress = std::function<void(int AIndex, bool ADone)>;

    // One transaction on the shared database. False when a delete or the
    // commit failed: nothing is deleted, and AError names the table and why.
    static bool Run(const TProgress& AProgress = {}, QString* AError = nullptr);
};
