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
#include <QStringList>

class TBillTemplateImport {
public:
    TBillTemplateImport() = delete;
    // Progress: rows done of the step's rows (step 1 companies, 2
    // templates); may be empty.
    using TProgress = void (*)(void* AContext, int AStep, int ADone, int ATotal);
    // True when the file was imported; AError says why not. An existing
    // template takes over the file's name, paper size and picture check
    // code where they differ; its blocks as the published design allows.
    // Rows that cannot be right are left out and named in ASkipped: a
    // company without a key above 0 or without a name; a template without
    // a key above 0, a name, a bill kind above 0, or a company (0, the
    // shop's or a sound one of the file), or with a paper side not above 0
    // or beyond the largest standard paper.
    static bool Import(const QString& ADatabaseFilePath, QString& AError, TProgress AProgress = nullptr,
        void* AContext = nullptr, QStringList* ASkipped = nullptr);
    // The longest side of the standard papers the print dialog offers, in mm.
    static double LargestPaperSideMM();
    // What the user is told about the rows left out, the first 15 named and
    // the rest counted; "" when none.
    static QString SkippedText(const QStringList& ASkipped);
    // "正在导入公司，请稍候...%d%%" / "正在导入模板，请稍候...%d%%".
    static QString ProgressText(int AStep, int ADone, int ATotal);
    static QString DoneText() { return QStringLiteral("导入完毕！"); }
};
