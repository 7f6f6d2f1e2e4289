#pragma once
// The whole program as main() wires it, started in this process on a small
// shop: a program folder of its own, the maker's service on a loopback
// port that answers nothing, printers that print into PDF files, and a
// database with customers, a supplier, goods, sales and purchase orders,
// print records, a talk record and
// address book entries, all stored through the model as the windows store
// them, and two receivers in the batch window's table (批量打印). Every
// remembered choice (package mode, printers, fonts, offsets, the export's
// folder) holds a value of the shop's own, none a window's default.

#include "support/FakeHttpServer.h"
#include "support/ScriptedUi.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include <memory>

class TMainForm;

struct TChangedValue {
    QString Where;
    QString Before;
    QString Value;
};

// The values a shop held, to tell a value copied from another row (a
// customer's name into an order, a template's design into its copy) from
// one typed.
struct THeldValues {
    QSet<QString> InColumns; // "where\tvalue", a design's block named ""
    QSet<QString> Names; // each name's whole value (a column "…NAME")
    QHash<QString, QSet<QString>> NameTables; // each name: the tables that held it
    // Whether AValue at AWhere ("TABLE.FIELD") copies a name another table
    // held: a column that names a record ("…NAME", "…REF" as "id/name").
    bool CopiesName(const QString& AWhere, const QString& AValue) const;
    // Whether the column of AWhere (any row, any block) held AValue.
    bool InColumn(const QString& AWhere, const QString& AValue) const;
};

// What the shop holds: every table's rows and every file of the program
// folder (options, settings, templates) but the database itself.
struct TShopState {
    QMap<QString, QStringList> Tables; // table: its rows, each its fields' "name=value", sorted
    QMap<QString, QByteArray> Files; // path in the folder: its bytes

    // Each table and file that differs from ABefore, with its first
    // differing row (the fields that differ) or line. AAllowed says why a
    // difference is meant ("" it is not); it is asked with the table's
    // "table.field" or the file's "path" and then its "path[section]key".
    // A row gone is asked as "TABLE-", a row come as "TABLE+"; a design
    // ("TABLE.BLOCKSCONFIG") is compared block by block by name, a block
    // added asked as "TABLE.BLOCKSCONFIG+", one removed as "…-".
    QStringList DifferencesFrom(
        const TShopState& ABefore, const std::function<QString(const QString& AWhere)>& AAllowed) const;
    // Each value stored now that was not before (an emptied one too), by
    // where it is ("TABLE.FIELD", with "[section]key" of a settings text or
    // "[block]item" of a design; "path[section]key" of a file), with what
    // was there before ("" for a row or key that is new).
    QList<TChangedValue> ChangedValues(const TShopState& ABefore) const;
    THeldValues Held() const;
};

class TWalkShop {
public:
    TWalkShop();
    ~TWalkShop();
    TWalkShop(const TWalkShop&) = delete;
    TWalkShop& operator=(const TWalkShop&) = delete;

    // Starts the program on a copy of the shop's database and shows its
    // main window once its first activation is over; null (with a test
    // failure) when the start was refused.
    TMainForm* Start();
    // Closes the main window as the user does and frees it.
    void Stop();
    TMainForm* Form() const { return m_form.get(); }
    QString FolderPath(const QString& AName) const;
    // What the running program's shop holds now.
    TShopState State() const;
    // How many rows the program's connection has inserted, updated and
    // deleted so far (the engine's own count): cheap enough to ask after
    // every command, to name the one that wrote.
    qint64 Writes() const;

    ScriptedUi Ui;

    // The names the shop's database holds.
    static const QString Customer;
    static const QString Supplier;
    static const QString Goods;

private:
    // A first start in an empty folder, which makes the database.
    explicit TWalkShop(bool AFirst);
    void Prepare();
    static QString SeededDatabase();
    static void Seed();

    QTemporaryDir m_dir;
    struct TVariable {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QList<TVariable> m_environment;
    FakeHttpServer m_maker;
    std::unique_ptr<TMainForm> m_form;
};
