#pragma once
// Connections made and freed by hand (data imports, copies between two
// database files) and the copy of one table's rows from one database into
// another.

#include "data/AnyDBConnection.h"

#include <QString>

#include <memory>

class QWidget;
class TStrings;

class TxFiredac {
public:
    TxFiredac() = delete;

    // A new connection, not opened. Every connection here has its one
    // transaction, so the two forms are the same.
    static std::unique_ptr<TAnyDBConnection> CreateConnectionNoTrans();
    static std::unique_ptr<TAnyDBConnection> CreateConnectionWithTrans();
    // The same, set to open the local database file with UTF8 text.
    static std::unique_ptr<TAnyDBConnection> CreateConnectionWithTrans_Localfdb(const QString& AfdbFilePath);
    // Rolls back what is still open, disconnects and frees; true.
    static bool FreeConnectionWithTrans(std::unique_ptr<TAnyDBConnection>& AConnection);

    // Appends to ADestDB's table every row of ASrcDB's table whose key the
    // destination lacks, each row stored as it is appended. Progress texts go
    // to AControl, one line per failed row to AErrorList (both optional).
    // The number of rows added; 0, with nothing touched, unless both
    // connections are open and both tables open.
    static int CopyNewRecords(TAnyDBConnection& ASrcDB, TAnyDBConnection& ADestDB, const QString& ATableName,
        const QString& AKeyFieldName, QWidget* AControl, TStrings* AErrorList);
    // The destination rows whose key the source holds take the source's
    // values of ADataFields ("[Name][Qty]", empty for all). The number of
    // rows done; 0 unless both connections and tables are open.
    static int ReplaceOldRecords(TAnyDBConnection& ASourceDB, TAnyDBConnection& ADestDB,
        const QString& ATableName, const QString& AKeyFieldName, const QString& ADataFields,
        TStrings* AErrorList);
};
