#pragma once
// Is this process the update replacer? The replacer is the program file
// "_Main" (or "_Main.exe") inside the folder "_TempUpdate" of the program
// folder, started with the argument "MasterExeName=" and the program's file
// name.

#include <QString>
#include <QStringList>

class TxFlashUpdateForCommon {
public:
    TxFlashUpdateForCommon() = delete;
    // The running program file is the replacer.
    static bool Is_MainExe();
    // The path ends, ignoring case and either separator, with
    // "/_TempUpdate/_Main" or "/_TempUpdate/_Main.exe".
    static bool Is_MainExeName(const QString& AExeName);
};

class TxFlashUpdateForMain {
public:
    TxFlashUpdateForMain() = delete;
    // The text after "MasterExeName=" (any case) in the first argument of
    // this process; "" without one.
    static QString GetMasterFileName();
    // The same for an argument list without the program itself.
    static QString GetMasterFileName(const QStringList& AArguments);
};
