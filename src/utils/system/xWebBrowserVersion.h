#pragma once
// TxWebBrowserVersion: the browser emulation value named after the program's
// file, kept in the registry store per user and machine-wide under
// "SOFTWARE\Microsoft\Internet Explorer\MAIN\FeatureControl\FEATURE_BROWSER_EMULATION"
// (7000 IE 7, 8000 IE 8, 10000 IE 10, 11000 IE 11, 11001 IE 11 edge mode).
// The program's browser view reads it to choose its mode.

#include <QString>

class TxWebBrowserVersion {
public:
    TxWebBrowserVersion() = delete;

    static QString EmulationKey();

    // Writes AVersion under the name, per user and machine-wide; always false.
    static bool SetWebBrowserVersion(const QString& AExeFileName, int AVersion);
    static bool SetWebBrowserVersion_7(const QString& AExeFileName);
    static bool SetWebBrowserVersion_8(const QString& AExeFileName);
    static bool SetWebBrowserVersion_10(const QString& AExeFileName);
    // A name with a folder ("\" or "/") first shows "参数错误，只传入exe文件名，不要传入路径！",
    // then writes the value all the same.
    static bool SetWebBrowserVersion_11(const QString& AExeFileName);
    static bool SetWebBrowserVersion_11_001(const QString& AExeFileName);
    // Deletes the machine-wide value only; true when the machine-wide key exists.
    static bool ClearWebBrowserVersion(const QString& AExeFileName);
    // The value in force for the name: per user first, then machine-wide; 0 when none.
    static int GetWebBrowserVersion(const QString& AExeFileName);
};
