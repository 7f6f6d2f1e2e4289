#pragma once
// Every window the program can open, from its code: each class built on
// QDialog or QMainWindow (the dialog and form bases are), and each plain
// QDialog made in place. Each has a row: the part of the walk that opens
// it, or why the walk does not reach it (the window and its command named).

#include <QString>
#include <QStringList>

namespace windowclasses {

struct TWindowRow {
    const char* Class; // a plain dialog: "QDialog@" and its file's name
    const char* Part; // the walk's part that opens it (its test's name); null: not reached
    const char16_t* Why; // not reached: the window, its command, and why
};

// The window classes the sources below ASourceRoot/src declare, sorted;
// each base (another class is built on it) marked with a trailing "*".
QStringList InCode(const QString& ASourceRoot);

// The rows, one for each class.
const QList<TWindowRow>& Rows();

// The classes the part opens (a part run after others: it or one before).
QStringList OpenedBy(const QString& APart);

} // namespace windowclasses
