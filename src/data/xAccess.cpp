/*
 * Formats OLE DB connection strings for Excel, csv, Access and SQL Server sources, and copies
 * table rows between two connections. The string builders open nothing. The record copies open the
 * named table on both connections, walk one of them record by record, look the key up in the other
 * where a key is given, and write through the field copying of xDataSet. CopyAllTables empties a
 * table before CopyAllReccords refills it, which is CopyNewRecords without a key. The compaction
 * calls touch no database file and give fixed answers.
 */
#include "data/xAccess.h"

#include "data/ADOConnection.h"
#include "data/ADOConnectionHelper.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/xDataSet.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/StringList.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace xaccess_detail {

// The caller passes the words because the strings do not agree on spelling: xlsx uses "YES", the
// others "Yes".
QString Hdr(bool AFirstRowIsFieldName, const QString& AYes, const QString& ANo)
{
    return AFirstRowIsFieldName ? AYes : ANo;
}

// AProvider must bring its own closing semicolon, since only a line break is put between it and
// the data source. HDR tells the driver whether the first row holds column names, and IMEX=1 asks
// it to read columns of mixed types as text.
QString ExcelLines(
    const QString& AProvider, const QString& AFilePath, const QString& AVersion, bool AFirstRowIsFieldName)
{
    const QString crlf = QStringLiteral("\r\n");
    return AProvider + crlf + QStringLiteral("Data Source=\"%1\";").arg(AFilePath) + crlf
        + QStringLiteral("Password=\"\";") + crlf + QStringLiteral("Persist Security Info=False;") + crlf
        + QStringLiteral("Extended Properties=\"%1;HDR=%2;IMEX=1\"")
              .arg(AVersion, Hdr(AFirstRowIsFieldName, QStringLiteral("Yes"), QStringLiteral("No")))
        + crlf;
}

// Handling the waiting events lets the caption repaint during a long copy. It also lets other
// event handlers run between two records, so the loops calling this must expect that. Without a
// control neither happens.
void ShowProgress(QWidget* AControl, const QString& AText)
{
    if (!AControl)
        return;
    UiShowCaption(AControl, AText);
    QCoreApplication::processEvents();
}

// Both values go in through one arg call, so a "%2" inside a table name is not mistaken for the
// second placeholder.
QString FailureText(const QString& ATableName, const QString& AError)
{
    return QStringLiteral("恢复 %1 时出现异常，%2").arg(ATableName, AError);
}

} // namespace xaccess_detail

// ---------------------------------------------------------------- TxAdoConnectionStringBuilder

QString TxAdoConnectionStringBuilder::GetConnectionString_Jet_xls(
    const QString& AFilePath, bool AFirstRowIsFieldName)
{
    return xaccess_detail::ExcelLines(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;"), AFilePath,
        QStringLiteral("Excel 8.0"), AFirstRowIsFieldName);
}

QString TxAdoConnectionStringBuilder::GetConnectionString_Ace_xls(
    const QString& AFilePath, bool AFirstRowIsFieldName)
{
    return xaccess_detail::ExcelLines(QStringLiteral("Provider=Microsoft.Ace.OleDb.12.0;"), AFilePath,
        QStringLiteral("Excel 8.0"), AFirstRowIsFieldName);
}

QString TxAdoConnectionStringBuilder::GetConnectionString_Ace_xlsx(
    const QString& AFilePath, bool AFirstRowIsFieldName)
{
    // Same provider as for .xls files; the "Excel 12.0" in the extended properties is what selects
    // the newer workbook format.
    return xaccess_detail::ExcelLines(QStringLiteral("Provider=Microsoft.Ace.OleDb.12.0;"), AFilePath,
        QStringLiteral("Excel 12.0"), AFirstRowIsFieldName);
}

// ---------------------------------------------------------------- TxAccess: connection strings

QString TxAccess::GetConnectionString_Access2000(const QString& AMdbFilePath, const QString& APwd)
{
    if (AMdbFilePath.isEmpty())
        return QString();
    QString path = AMdbFilePath;
    // "\data\a.mdb" becomes "data\a.mdb", while the network path "\\server\a.mdb" keeps both
    // backslashes because the second test excludes it.
    if (path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1String("\\\\")))
        path.remove(0, 1);
    return QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Jet OLEDB:Database Password=\"%2\";"
        "Persist Security Info=False")
        .arg(path, APwd);
}

// The text driver treats a folder as the database and the files in it as tables, so the file name
// is dropped here and has to be named in the query instead.
QString TxAccess::GetConnectionString_csv(const QString& AFilePath, bool AFirstRowIsFieldName)
{
    // Either separator may come last, so the later one counts. For "D:\data\a.csv" that is index
    // 7, and the folder becomes "D:\data".
    const int slash
        = int(std::max(AFilePath.lastIndexOf(QLatin1Char('/')), AFilePath.lastIndexOf(QLatin1Char('\\'))));
    QString folder;
    // A separator at index 0 is kept, so "/a.csv" gives "/" and not an empty folder. A bare file
    // name is resolved against the current directory.
    if (slash > 0)
        folder = AFilePath.left(slash);
    else if (slash == 0)
        folder = AFilePath.left(1);
    else
        folder = QFileInfo(AFilePath).absolutePath();
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Persist Security Info=False;"
                          "Extended Properties=\"TEXT;HDR=%2;FMT=Delimited\"")
        .arg(folder, xaccess_detail::Hdr(AFirstRowIsFieldName, QStringLiteral("Yes"), QStringLiteral("No")));
}

QString TxAccess::GetConnectionString_xls(
    const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Password=\"%2\";"
                          "Persist Security Info=False;Extended Properties=\"Excel 8.0;HDR=%3;IMEX=1\"")
        .arg(AFilePath, APwd,
            xaccess_detail::Hdr(AFirstRowIsFieldName, QStringLiteral("Yes"), QStringLiteral("No")));
}

// The extended properties stand in single quotes here, unlike in the .xls string, but carry the
// same IMEX and HDR settings.
QString TxAccess::GetConnectionString_xlsx(
    const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName)
{
    return QStringLiteral(
        "Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";Data Source=\"%1\";Password=\"%2\";"
        "Extended Properties='Excel 12.0;IMEX=1;HDR=%3';Persist Security Info=True;")
        .arg(AFilePath, APwd,
            xaccess_detail::Hdr(AFirstRowIsFieldName, QStringLiteral("YES"), QStringLiteral("No")));
}

// The order of the tests does not matter, since a name ending in ".xlsx" does not end in ".xls".
// Callers have to check for the empty result before connecting.
QString TxAccess::GetConnectionString_xlsx_xls_csv(
    const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName)
{
    if (AFilePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return GetConnectionString_xlsx(AFilePath, APwd, AFirstRowIsFieldName);
    if (AFilePath.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return GetConnectionString_xls(AFilePath, APwd, AFirstRowIsFieldName);
    // APwd is dropped on this branch, as the csv string has no place for a password.
    if (AFilePath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return GetConnectionString_csv(AFilePath, AFirstRowIsFieldName);
    return QString();
}

QString TxAccess::GetConnectionString_MSDE(
    const QString& AServerHostIP, const QString& ADBName, const QString& AUserName, const QString& APwd)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4;"
                          "Persist Security Info=True")
        .arg(AServerHostIP, ADBName, AUserName, APwd);
}

QString TxAccess::GetConnectionString_SQLServer(
    const QString& AServerHostIP, const QString& ADBName, const QString& AUserName, const QString& APwd)
{
    return GetConnectionString_MSDE(AServerHostIP, ADBName, AUserName, APwd);
}

// ---------------------------------------------------------------- TxAccess: compaction

bool TxAccess::CompactMdbDatabase_FromNet(
    const QString&, const QString&, const QString&, const QString&, TAcessVersion AAccessVersion)
{
    // 97 files were never compacted; the others need the Access engine,
    // which this system does not have.
    return AAccessVersion == av97;
}

QString TxAccess::CompactMdbToSameDir(
    const QString&, const QString&, const QString&, TAcessVersion, const QString&)
{
    return QString();
}

// The two size references are never written, so a caller must set them itself before reading them.
bool TxAccess::CompactMdbDatabase(
    const QString&, const QString&, const QString&, TAcessVersion, const QString&, qint64&, qint64&)
{
    return false;
}

bool TxAccess::CompactMdbDatabaseAndMsgBox(const QString&, const QString&, TAcessVersion, const QString&)
{
    TxWin::MsgBox(QStringLiteral("本程序在此系统上不能压缩Access数据库文件，数据库文件未作改动。"),
        QStringLiteral("压缩失败"), MsgFlags::IconStop);
    return false;
}

// The fixed av2000 has no effect on the outcome, because the overload called ignores its version
// argument.
bool TxAccess::CompactMdbDatabaseAndMsgBox(
    const QString& AMdbFilePath, const QString& APwd, const QString& AMarkerTableName)
{
    return CompactMdbDatabaseAndMsgBox(AMdbFilePath, APwd, av2000, AMarkerTableName);
}

// ---------------------------------------------------------------- TxAccess: copies

int TxAccess::CopyNewRecords(TADOConnection& AOldConn, TADOConnection& ANewConn, const QString& ATableName,
    const QString& AKeyFieldName, QWidget* AControl, TStrings* AErrorList)
{
    // The table objects must live as long as this function runs: the field pointers taken from
    // them below are used on every pass.
    const auto oldTable = TADOConnectionHelper::NewTable(AOldConn, ATableName);
    const auto newTable = TADOConnectionHelper::NewTable(ANewConn, ATableName);
    if (!oldTable->Active() || !newTable->Active())
        return 0;
    const TField* oldKey = nullptr;
    // With no key name oldKey stays null, which later makes every record count as not found. A
    // name missing from either table ends the call before anything is written, so 0 can mean a
    // closed table, an unknown key or simply nothing new.
    if (!AKeyFieldName.isEmpty()) {
        oldKey = oldTable->FindField(AKeyFieldName);
        if (!oldKey || !newTable->FindField(AKeyFieldName))
            return 0;
    }
    int count = 0;
    // Only the records there at the start: both tables may be the same rows.
    const int total = oldTable->RecordCount();
    oldTable->First();
    for (int done = 0; done < total && !oldTable->Eof(); ++done) {
        // Drops an edit still pending on the new table, so that Locate does not start from a
        // half-written record.
        TDataSetHelper::TryCancel(*newTable);
        // The search runs on the new table as it grows. If two old records share key 5 and the new
        // table lacks it, the first is appended and the second is then found and skipped.
        const bool found = oldKey && newTable->Locate(AKeyFieldName, oldKey->AsVariant());
        if (!found) {
            xaccess_detail::ShowProgress(AControl,
                QStringLiteral("正在恢复%1...  (%2/%3)")
                    .arg(newTable->Name(), QString::number(oldTable->RecNo()),
                        QString::number(oldTable->RecordCount())));
            QString error;
            // The field copy needs the fresh record that Append opens. When Append fails, the
            // comma expression fetches its error text and yields false, so both kinds of failure
            // reach the same report below.
            const bool ok = newTable->Append()
                ? TxDataSetRecord::ReplaceFieldsData(*oldTable, *newTable, QString(), error)
                : (error = newTable->LastError(), false);
            if (ok)
                ++count;
            else if (AErrorList)
                AErrorList->Add(xaccess_detail::FailureText(newTable->Name(), error));
        }
        // A field copy that failed leaves its record open; it is discarded here and the walk goes
        // on with the next one.
        TDataSetHelper::TryCancel(*newTable);
        if (!oldTable->Next())
            break;
    }
    return count;
}

int TxAccess::CopyAllReccords(TADOConnection& ASourceConnection, TADOConnection& ADestConnection,
    const QString& ATableName, QWidget* AControl, TStrings* AErrorList)
{
    return CopyNewRecords(ASourceConnection, ADestConnection, ATableName, QString(), AControl, AErrorList);
}

// The table list comes from the new connection, so a table that exists only in the old one is not
// brought over. Failed records are reported through AErrorList, not through the result.
bool TxAccess::CopyAllTables(
    TADOConnection& AConnOld, TADOConnection& AConnNew, QWidget* AControl, TStrings* AErrorList)
{
    const QStringList names = AConnNew.GetTableNames();
    for (const QString& name : names) {
        xaccess_detail::ShowProgress(AControl, QStringLiteral("正在恢复%1。。。").arg(name));
        // Must come before the copy: that one uses no key and appends every old record, so rows
        // left in place would end up beside their restored copies.
        TADOConnectionHelper::DeleteAllRecords(AConnNew, name);
        CopyAllReccords(AConnOld, AConnNew, name, AControl, AErrorList);
    }
    return true;
}

bool TxAccess::DeleteAllRecords(TADOConnection& AConn, const QString& ATableName)
{
    return TADOConnectionHelper::DeleteAllRecords(AConn, ATableName);
}

// Note the order of the connections: the destination comes first, the reverse of CopyNewRecords.
bool TxAccess::ReplaceExistRecords(TADOConnection& ADestConn, TADOConnection& ASourceConn,
    const QString& ATableName, const QString& AKeyFieldName, const QString& AFieldNames, TStrings* AErrorList)
{
    const auto destTable = TADOConnectionHelper::NewTable(ADestConn, ATableName);
    const auto sourceTable = TADOConnectionHelper::NewTable(ASourceConn, ATableName);
    if (!destTable->Active() || !sourceTable->Active())
        return false;
    // The result is not passed on. A key field missing from either table leaves the destination as
    // it was, and the answer is still true.
    TxDataSet::ReplaceExistRecords(
        *destTable, *sourceTable, destTable->Name(), AKeyFieldName, AFieldNames, AErrorList);
    return true;
}

bool TxAccess::ReplaceExistRecords_FloatField(TADOConnection& ADestConn, TADOConnection& ASourceConn,
    const QString& ATableName, const QString& AKeyFieldName, const QString& AFieldName, TStrings* AErrorList)
{
    const auto destTable = TADOConnectionHelper::NewTable(ADestConn, ATableName);
    const auto sourceTable = TADOConnectionHelper::NewTable(ASourceConn, ATableName);
    if (!destTable->Active() || !sourceTable->Active())
        return false;
    TField* destKey = destTable->FindField(AKeyFieldName);
    TField* destValue = destTable->FindField(AFieldName);
    const TField* sourceValue = sourceTable->FindField(AFieldName);
    // A missing field means there is nothing to fill in, so the answer is true, as for a run that
    // changed no record.
    if (!destKey || !destValue || !sourceValue || !sourceTable->FindField(AKeyFieldName))
        return true;
    const int total = destTable->RecordCount();
    destTable->First();
    for (int done = 0; done < total && !destTable->Eof(); ++done) {
        TDataSetHelper::TryCancel(*destTable);
        // Locate moves sourceTable to the matching record, and sourceValue then reads from that
        // one. With key 7 on both sides, a destination value of 0 and a source value of 12.5, the
        // destination gets 12.5; a destination value of 0.01 is kept. Records with a key of 0 or
        // below are not looked up at all.
        if (destKey->AsLargeInt() > 0 && sourceTable->Locate(AKeyFieldName, destKey->AsVariant())
            && destValue->AsFloat() == 0.0) {
            // The three steps run in this order and stop at the first that fails, so a value that
            // could not be set is never posted. LastError is read before the cancel below.
            if (!destTable->Edit() || !destValue->SetAsVariant(sourceValue->AsVariant())
                || !destTable->Post()) {
                if (AErrorList)
                    AErrorList->Add(xaccess_detail::FailureText(destTable->Name(), destTable->LastError()));
            }
        }
        TDataSetHelper::TryCancel(*destTable);
        if (!destTable->Next())
            break;
    }
    return true;
}
