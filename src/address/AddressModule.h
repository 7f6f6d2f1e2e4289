#pragma once
// Wiring of the address subsystem into the program: the address book's
// place in the object registry, its load among the start-up caches, and the
// old data file import of the main menu.

#include <QByteArray>
#include <QString>

class QWidget;

class TAddressModule {
public:
    TAddressModule() = delete;
    // Registers the singleton creator and the start-up cache loader. The
    // executable calls it before the singletons are created.
    static void Register();
    // The main menu's "导入3.20版本数据": the old data file is an Access
    // database, which this system cannot read; says so. Always false.
    static bool ImportOldDataFile(QWidget* AOwner);
};

// File signatures.
class TxFileHeader {
public:
    TxFileHeader() = delete;
    static bool ReadHead(const QString& AFilePath, int ASize, QByteArray& ABytes);
    static bool IsMatchBytes(const QString& AFilePath, const QByteArray& ABytes);
    // Begins with 01 00 39 30, the start of a Firebird database file.
    static bool IsFdbFile(const QString& AFilePath);
};
