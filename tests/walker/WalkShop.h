#pragma once
// The whole program as main() wires it, started in this process on a small
// shop: a program folder of its own, the maker's service on a loopback
// port that answers nothing, printers that print into PDF files, and a
// database with customers, a supplier, goods, sales and purchase orders,
// print records, a talk record and address book entries, all stored through
// the model as the windows store them.

#include "support/FakeHttpServer.h"
#include "support/ScriptedUi.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TMainForm;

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
