#pragma once
// Excel files as databases: sheet names, and test-opening a workbook with
// the user told what went wrong.

#include "utils/system/WindowHandle.h"

#include <QString>

class TxExcelDB final {
public:
    TxExcelDB() = delete;

    // The address opened when the spreadsheet engines are missing.
    static QString OfficeComponentsUrl();

    // The name unchanged when it ends with "'" or "$", else followed by "$".
    static QString AddSheetNameLastChar(const QString& ASheetName);
    // Opened without a header row; false on any failure.
    static bool ExistsSheet(const QString& AExcelFile, const QString& ASheetName, const QString& APwd);
    // Opens the file as the import screens do; a failure is explained in an
    // error box for ACallerWnd.
    static bool Test_ConnectExcelFile(const QString& AFilePath, HWND ACallerWnd);
    static bool TryConnectExcelFile(const QString& AExcelFilePath, const QString& APwd, bool AIsShowErrorBox);
    static bool TryConnectExcelFile(const QString& AExcelFile, const QString& APwd, QString& AError);
};
