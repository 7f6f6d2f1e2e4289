/*
 * Checks workbooks by really opening them through an ADO connection that is local to each call.
 * The forms that can show a box look for the file first, so a missing file gets its own message
 * instead of a driver error; the others let the open itself fail.
 */
#include "data/xExcelDB.h"

#include "data/ADOConnection.h"
#include "data/ADOConnectionHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"

#include <QFileInfo>

namespace xexceldb_detail {

QString MissingFileText(const QString& APath)
{
    return QStringLiteral("不存在Excel文件！\r\n\r\n") + APath;
}

QString OpenErrorText(const QString& AError)
{
    return QStringLiteral("打开Excel文件时发生错误，请关闭所有Excel文档之后再试！\r\n\r\n%1").arg(AError);
}

} // namespace xexceldb_detail

QString TxExcelDB::OfficeComponentsUrl()
{
    return QStringLiteral("https://www.microsoft.com/zh-cn/download/details.aspx?id=54920");
}

QString TxExcelDB::AddSheetNameLastChar(const QString& ASheetName)
{
    // A closing quote counts as finished because a quoted name carries its "$" inside: "'My
    // Sheet$'" stays, while "Sheet1" becomes "Sheet1$". An empty name becomes "$".
    if (ASheetName.endsWith(QLatin1Char('\'')) || ASheetName.endsWith(QLatin1Char('$')))
        return ASheetName;
    return ASheetName + QLatin1Char('$');
}

bool TxExcelDB::ExistsSheet(const QString& AExcelFile, const QString& ASheetName, const QString& APwd)
{
    TADOConnection conn;
    TADOConnectionHelper::SetConnectionString_xls(conn, AExcelFile, APwd, false);
    // The sheet is looked up only once the open has succeeded, so false can mean either an
    // unreadable file or an absent sheet.
    return conn.Open() && TADOConnectionHelper::IsExistSheet(conn, ASheetName);
}

bool TxExcelDB::Test_ConnectExcelFile(const QString& AFilePath, HWND ACallerWnd)
{
    if (!QFileInfo(AFilePath).isFile()) {
        TxWin::MsgBox(ACallerWnd, xexceldb_detail::MissingFileText(AFilePath), QString(), MsgFlags::IconStop);
        return false;
    }
    QString error;
    {
        // The inner block destroys the connection before a box is shown; the error text is
        // declared outside it so that it survives.
        TADOConnection conn;
        if (TADOConnectionHelper::TryOpenExcelFile(conn, AFilePath, false, error))
            return true;
    }
    // A missing engine is recognised only by these two phrases in the error text; any other
    // wording gets the general message and no download page.
    if (error.contains(QStringLiteral("外部数据库驱动程序"), Qt::CaseInsensitive)
        || error.contains(QStringLiteral("未找到提供程序"), Qt::CaseInsensitive)) {
        TxWin::MsgBox(ACallerWnd,
            QStringLiteral("您的电脑尚未安装微软Office组件，请下载安装微软件Office组件！\r\n\r\n%1")
                .arg(error),
            QString(), MsgFlags::IconStop);
        TxWin::Shell_OpenUrl_WithDefaultBrowser(OfficeComponentsUrl());
    } else {
        TxWin::MsgBox(ACallerWnd, xexceldb_detail::OpenErrorText(error), QString(), MsgFlags::IconStop);
    }
    return false;
}

bool TxExcelDB::TryConnectExcelFile(const QString& AExcelFilePath, const QString& APwd, bool AIsShowErrorBox)
{
    if (!QFileInfo(AExcelFilePath).isFile()) {
        if (AIsShowErrorBox)
            TxWin::MsgBox(xexceldb_detail::MissingFileText(AExcelFilePath), QString(), MsgFlags::IconStop);
        return false;
    }
    TADOConnection conn;
    TADOConnectionHelper::SetConnectionString_xlsx_xls_csv(conn, AExcelFilePath, APwd, true);
    if (conn.Open())
        return true;
    if (AIsShowErrorBox)
        TxWin::MsgBox(xexceldb_detail::OpenErrorText(conn.LastError()), QString(), MsgFlags::IconStop);
    return false;
}

bool TxExcelDB::TryConnectExcelFile(const QString& AExcelFile, const QString& APwd, QString& AError)
{
    TADOConnection conn;
    TADOConnectionHelper::SetConnectionString_xls(conn, AExcelFile, APwd, false);
    if (conn.Open())
        return true;
    // Written only on failure: after a success AError keeps its earlier text, so callers must go
    // by the return value.
    AError = conn.LastError();
    return false;
}
