/*
 * Helpers for opening spreadsheet files through a TADOConnection and reading their sheets through
 * a TADOQuery. They keep no state of their own: each works on the connection or query passed in.
 * OpenExcelFile tries the engines through TryOpenExcelFile and shows the failure, while OpenSheet
 * builds its select with GetSelectSQL, which needs an open connection to learn the field names.
 * Sheet and file names pass through TableNameOf on the way to a table name.
 */
#include "data/ADOConnectionHelper.h"

#include "data/ADOConnection.h"
#include "data/DataSet.h"
#include "data/xAccess.h"
#include "data/xExcelDB.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/xStr.h"
#include "utils/text/xString.h"

#include <QFileInfo>

namespace adoconnectionhelper_detail {

bool EndsWithCsv(const QString& AName)
{
    return AName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

// A csv table carries its file name unchanged; anything else is taken for a sheet and gets the
// sheet ending. OpenSheet and GetSelectSQL both apply this to the same name, so a second pass must
// change nothing.
QString TableNameOf(const QString& ASheetOrFile)
{
    return EndsWithCsv(ASheetOrFile) ? ASheetOrFile : TxExcelDB::AddSheetNameLastChar(ASheetOrFile);
}

} // namespace adoconnectionhelper_detail

namespace TADOConnectionHelper {

// Only stores the string, which closes an open connection. The file is not looked at until Open,
// so the result is true even for a path that does not exist.
bool SetConnectionString_xlsx_xls_csv(
    TADOConnection& AConn, const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName)
{
    AConn.SetConnectionString(
        TxAccess::GetConnectionString_xlsx_xls_csv(AFilePath, APwd, AFirstRowIsFieldName));
    return true;
}

bool SetConnectionString_xls(
    TADOConnection& AConn, const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName)
{
    AConn.SetConnectionString(TxAccess::GetConnectionString_xls(AFilePath, APwd, AFirstRowIsFieldName));
    return true;
}

// AError is written only on failure and keeps its old text otherwise.
bool TryOpen(TADOConnection& AConn, QString& AError)
{
    if (AConn.Open())
        return true;
    AError = AConn.LastError();
    return false;
}

bool TryOpenExcelFile(
    TADOConnection& AConn, const QString& AFilePath, bool AFirstRowIsFieldName, QString& AError)
{
    // Tested before Close, so with a missing file the connection keeps whatever it had open.
    if (!QFileInfo(AFilePath).isFile()) {
        AError = QStringLiteral("不存在Excel文件！\r\n\r\n") + AFilePath;
        return false;
    }
    AConn.Close();
    QStringList lines;
    QString error;
    if (AFilePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        AConn.SetConnectionString(
            TxAdoConnectionStringBuilder::GetConnectionString_Ace_xlsx(AFilePath, AFirstRowIsFieldName));
        if (!TryOpen(AConn, error))
            lines.append(QStringLiteral("Ace引擎：") + error);
    } else {
        // Any other extension tries Jet first and then Ace. An xlsx workbook named a.xls is
        // refused by Jet, because the connection goes by content, and gets its chance with the
        // second engine.
        AConn.SetConnectionString(
            TxAdoConnectionStringBuilder::GetConnectionString_Jet_xls(AFilePath, AFirstRowIsFieldName));
        if (!TryOpen(AConn, error))
            lines.append(QStringLiteral("Jet引擎：") + error);
        if (!AConn.Connected()) {
            AConn.SetConnectionString(
                TxAdoConnectionStringBuilder::GetConnectionString_Ace_xls(AFilePath, AFirstRowIsFieldName));
            if (!TryOpen(AConn, error)) {
                // A blank line separates the two engines' reasons.
                lines.append(QString());
                lines.append(QStringLiteral("Ace引擎：") + error);
            }
        }
    }
    // When Jet failed and Ace succeeded, Jet's reason is still in the text, so callers must go by
    // the return value and not by an empty AError.
    AError.clear();
    for (const QString& line : lines)
        AError += line + QStringLiteral("\r\n");
    return AConn.Connected();
}

bool OpenExcelFile(
    TADOConnection& AConn, const QString& AFilePath, bool AFirstRowIsFieldName, HWND ACallerWnd)
{
    QString error;
    if (TryOpenExcelFile(AConn, AFilePath, AFirstRowIsFieldName, error))
        return true;
    // A zero window handle means no message: the caller learns of the failure from the result
    // alone.
    if (ACallerWnd != 0)
        TxWin::MsgBox(ACallerWnd, error, QString(), MsgFlags::IconStop);
    return false;
}

// Compares names only and reads no file, so a csv file that is listed but unreadable counts as
// existing. The "#" spelling that Table accepts is not recognised here.
bool IsExistTable(TADOConnection& AConn, const QString& ATableName)
{
    const QString wanted = ATableName.toLower();
    const QStringList names = AConn.GetTableNames();
    for (const QString& name : names)
        if (name.toLower() == wanted)
            return true;
    return false;
}

bool IsExistSheet(TADOConnection& AConn, const QString& ASheetName)
{
    return IsExistTable(AConn, TxExcelDB::AddSheetNameLastChar(ASheetName));
}

// The name comes back in lower case, which still works for Table because it ignores case. Empty
// when there are no tables.
QString GetFirstTableName(TADOConnection& AConn)
{
    const QStringList names = AConn.GetTableNames();
    return names.isEmpty() ? QString() : names.first().toLower();
}

// Sheet1$ is preferred wherever it stands in the workbook; otherwise the first table is used.
QString GetDefaultSheetName(TADOConnection& AConn)
{
    if (IsExistTable(AConn, QStringLiteral("Sheet1$")))
        return QStringLiteral("Sheet1$");
    return GetFirstTableName(AConn);
}

QString GetSelectSQL(TADOConnection& AConn, const QString& ASheetOrFile, int AColCount)
{
    const QString table = adoconnectionhelper_detail::TableNameOf(ASheetOrFile);
    QStringList fields;
    // The result can be ignored: on failure the list is empty, the select falls back to "*", and
    // opening it reports the reason.
    AConn.GetFieldNames(table, fields);
    // A negative count, or one not below the number of fields, selects everything. With fields A,
    // B, C a count of 2 gives Select "A","B" from [Sheet1$]; the quotes keep a comma inside a name
    // from splitting it.
    if (AColCount >= 0 && AColCount < fields.size()) {
        QString list;
        for (int i = 0; i < AColCount; ++i)
            list = TxString::CatStr(
                list, QLatin1Char('"') + fields.at(i) + QLatin1Char('"'), QStringLiteral(","));
        return QStringLiteral("Select %1 from [%2]").arg(list, table);
    }
    return QStringLiteral("Select * from [%1]").arg(table);
}

// Gives the caller a cursor of its own on the connection's rows. The result is never null: without
// such a table it is a new data set that has only the name.
std::unique_ptr<TDataSet> NewTable(TADOConnection& AConn, const QString& ATableName)
{
    if (TDataSet* table = AConn.Connected() ? AConn.Table(ATableName) : nullptr) {
        std::unique_ptr<TDataSet> cursor = table->Clone();
        cursor->SetName(ATableName);
        return cursor;
    }
    return std::make_unique<TDataSet>(ATableName);
}

[[nodiscard]] bool ExecSQL(TADOConnection& AConn, const QString& ASQL)
{
    return AConn.Connected() && AConn.ExecSQL(ASQL);
}

// The name goes into the statement as it is, so one with blanks must be passed in brackets, as [My
// Sheet$].
[[nodiscard]] bool DeleteAllRecords(TADOConnection& AConn, const QString& ATableName)
{
    return ExecSQL(AConn, QStringLiteral("Delete * from %1").arg(ATableName));
}

} // namespace TADOConnectionHelper

namespace TADOQueryHelper {

bool OpenSheet(TADOQuery& AQuery, const QString& ASheetOrFile, int AColCount)
{
    const QString table = adoconnectionhelper_detail::TableNameOf(ASheetOrFile);
    QString sql;
    // Without a connection the statement stays empty, and Open fails on the missing connection
    // before parsing it.
    if (AQuery.Connection())
        sql = TADOConnectionHelper::GetSelectSQL(*AQuery.Connection(), table, AColCount);
    AQuery.SetSQL(sql);
    AQuery.Close();
    return AQuery.Open();
}

bool IsExistField(const TDataSet& AQuery, const QString& AFieldName)
{
    // A query without records counts as having no fields, even when its columns are defined.
    if (!AQuery.Active() || AQuery.IsEmpty())
        return false;
    for (int i = 0; i < AQuery.FieldCount(); ++i)
        if (TxString::SameTextTrim(AQuery.Fields(i)->FieldName(), AFieldName))
            return true;
    return false;
}

bool IsExistFields(const TDataSet& AQuery, const QString& AFieldNames)
{
    if (AFieldNames.isEmpty())
        return true;
    // One "|" anywhere makes it the separator, so names may then hold commas: "a,b|c" asks for
    // "a,b" and "c". An empty list is true even for a closed query.
    const QChar separator = AFieldNames.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(',');
    const QStringList items = AFieldNames.split(separator);
    for (const QString& item : items)
        if (!IsExistField(AQuery, item))
            return false;
    return true;
}

void GotoSecondRecord(TDataSet& AQuery)
{
    // Going to the first record beforehand makes the result independent of where the cursor stood.
    AQuery.First();
    AQuery.Next();
}

QString GetRecordText(const TDataSet& AQuery)
{
    QString text;
    for (int i = 0; i < AQuery.FieldCount(); ++i)
        text = TxString::CatNoEmptyStr(text, AQuery.Fields(i)->AsString(), QStringLiteral("|"));
    // The cleaning runs once over the joined text of the current record, not field by field.
    return TxStr::DeleteChars_Space(text);
}

} // namespace TADOQueryHelper
