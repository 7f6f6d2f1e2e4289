#pragma once
// The inputs a fuzz target keeps (tests/fuzz/corpus/<name>), for the tests
// that replay them with the target's own checks.

#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

// File name to bytes; empty when the folder is missing.
inline QMap<QString, QByteArray> FuzzCorpusFiles(const QString& AName)
{
    const QDir corpus(QDir::cleanPath(TestFixturePath(QStringLiteral("/../../fuzz/corpus/") + AName)));
    QMap<QString, QByteArray> files;
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile file(corpus.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}
