#pragma once
// Import of the bill companies and templates of another database file (the
// downloaded "templates_down.fdb") into the program's tables.
//
// The file comes from outside: it is opened in its own attachment with its
// database triggers off, read in a read-only transaction, and only row
// values cross over, bound as parameters. Everything is written in one
// transaction on the program's database, so a failure leaves the tables as
// they were.

#include <QString>

class QWidget;

class TDlgImportingBillTemplates {
public:
    TDlgImportingBillTemplates() = delete;
    // Progress: rows done of all rows; may be empty.
    using TProgress = void (*)(void* AContext, int ADone, int ATotal);
    // True when every row was imported; AError says why not.
    static bool Import(const QString& ADatabaseFilePath, QString& AError, TProgress AProgress = nullptr,
        void* AContext = nullptr);
};

class TDlgImportingBillTemplates_UI {
public:
    TDlgImportingBillTemplates_UI() = delete;
    // Imports with a modal progress window over AOwner; true on success.
    static bool Show_(QWidget* AOwner, const QString& ADatabaseFilePath);
};
