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

class TBillTemplateImport {
public:
    TBillTemplateImport() = delete;
    // Progress: rows done of the step's rows (step 1 companies, 2
    // templates); may be empty.
    using TProgress = void (*)(void* AContext, int AStep, int ADone, int ATotal);
    // True when every row was imported; AError says why not. An existing
    // template takes over the file's name, paper size and picture check
    // code where they differ; its blocks as the published design allows.
    static bool Import(const QString& ADatabaseFilePath, QString& AError, TProgress AProgress = nullptr,
        void* AContext = nullptr);
    // "正在导入公司，请稍候...%d%%" / "正在导入模板，请稍候...%d%%".
    static QString ProgressText(int AStep, int ADone, int ATotal);
    static QString DoneText() { return QStringLiteral("导入完毕！"); }
};
