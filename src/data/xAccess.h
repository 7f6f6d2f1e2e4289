#pragma once
// Connection strings for Excel, csv and Access files, and the table-level
// copies between two connections used when restoring data.
//
// Access database files cannot be opened, written or compacted on this
// system: the compaction operations keep their signatures and fail (97
// files excepted, which never needed it).

#include <QString>

class QWidget;
class TADOConnection;
class TStrings;

enum TAcessVersion { av97, av2000, av2003 };

class TxAdoConnectionStringBuilder final {
public:
    TxAdoConnectionStringBuilder() = delete;

    // Five lines, each ending in CR LF.
    static QString GetConnectionString_Jet_xls(const QString& AFilePath, bool AFirstRowIsFieldName);
    static QString GetConnectionString_Ace_xls(const QString& AFilePath, bool AFirstRowIsFieldName);
    static QString GetConnectionString_Ace_xlsx(const QString& AFilePath, bool AFirstRowIsFieldName);
};

class TxAccess final {
public:
    TxAccess() = delete;

    // --- connection strings ---
    // Empty for an empty path; a single leading "\" (not "\\") is dropped.
    static QString GetConnectionString_Access2000(const QString& AMdbFilePath, const QString& APwd);
    // The file's folder is the data source.
    static QString GetConnectionString_csv(const QString& AFilePath, bool AFirstRowIsFieldName);
    static QString GetConnectionString_xls(
        const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName);
    static QString GetConnectionString_xlsx(
        const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName);
    // By the ending (any case): .xlsx, .xls, .csv; anything else gives "".
    static QString GetConnectionString_xlsx_xls_csv(
        const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName);
    static QString GetConnectionString_MSDE(
        const QString& AServerHostIP, const QString& ADBName, const QString& AUserName, const QString& APwd);
    static QString GetConnectionString_SQLServer(
        const QString& AServerHostIP, const QString& ADBName, const QString& AUserName, const QString& APwd);

    // --- compaction (not available here) ---
    // av97: true, nothing done. Otherwise false.
    static bool CompactMdbDatabase_FromNet(const QString& srcDbname, const QString& DstDbname,
        const QString& oldPwd, const QString& newPwd, TAcessVersion AAccessVersion);
    // Always "" (no compacted copy is made).
    static QString CompactMdbToSameDir(const QString& AMdbFilePath, const QString& AOldPwd,
        const QString& ANewPwd, TAcessVersion AAccessVersion, const QString& AMakerTableName);
    // False; the database file and the sizes are left alone.
    static bool CompactMdbDatabase(const QString& AMdbFilePath, const QString& AOldPwd,
        const QString& ANewPwd, TAcessVersion AAccessVersion, const QString& AMakerTableName,
        qint64& AOldSize, qint64& ANewSize);
    // Shows why it cannot be done ("压缩失败"); false.
    static bool CompactMdbDatabaseAndMsgBox(const QString& AMdbFilePath, const QString& APwd,
        TAcessVersion AAccessVersion, const QString& AMarkerTableName);
    static bool CompactMdbDatabaseAndMsgBox(
        const QString& AMdbFilePath, const QString& APwd, const QString& AMarkerTableName);

    // --- copies between two open connections (changes stay in memory,
    // see ADOConnection.h) ---
    // Appends each record of the old connection's table whose key the new
    // one lacks (every record without a key name), all fields. The count
    // appended; progress in AControl, failures "恢复 <table> 时出现异常，..."
    // in AErrorList (both optional). 0 unless both tables open.
    static int CopyNewRecords(TADOConnection& AOldConn, TADOConnection& ANewConn, const QString& ATableName,
        const QString& AKeyFieldName, QWidget* AControl, TStrings* AErrorList);
    static int CopyAllReccords(TADOConnection& ASourceConnection, TADOConnection& ADestConnection,
        const QString& ATableName, QWidget* AControl, TStrings* AErrorList);
    // Every table of the new connection is emptied and refilled from the old one.
    static bool CopyAllTables(
        TADOConnection& AConnOld, TADOConnection& AConnNew, QWidget* AControl, TStrings* AErrorList);
    static bool DeleteAllRecords(TADOConnection& AConn, const QString& ATableName);
    // The records of ADestConn's table with a key above 0 that ASourceConn's
    // table holds take that record's values of AFieldNames ("[A][B]", empty
    // for all): the values go into ADestConn's table. False unless both open.
    static bool ReplaceExistRecords(TADOConnection& ADestConn, TADOConnection& ASourceConn,
        const QString& ATableName, const QString& AKeyFieldName, const QString& AFieldNames,
        TStrings* AErrorList);
    // The same for one float field, and only where ADestConn's value is exactly 0.
    static bool ReplaceExistRecords_FloatField(TADOConnection& ADestConn, TADOConnection& ASourceConn,
        const QString& ATableName, const QString& AKeyFieldName, const QString& AFieldName,
        TStrings* AErrorList);
};
