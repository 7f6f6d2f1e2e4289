#pragma once
// A zip package (an xlsx workbook, say) written part by part for a test.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <functional>
#include <zlib.h>

// Each part written by its writer as it is packed: a part far larger than
// memory should hold costs no memory. ALevel: the compression level (fastest 1).
using TZipPartWriter = std::function<bool(QIODevice&)>;
inline bool WriteZipPackageStreamed(
    const QString& APath, const QList<QPair<QString, TZipPartWriter>>& AParts, int ALevel = 1)
{
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& part : AParts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first), nullptr, 0, Z_DEFLATED, ALevel)
            || !part.second(file))
            return false;
        file.close();
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

// False when the package could not be written.
inline bool WriteZipPackage(const QString& APath, const QList<QPair<QString, QByteArray>>& AParts)
{
    QList<QPair<QString, TZipPartWriter>> writers;
    for (const auto& part : AParts)
        writers.append({part.first,
            [bytes = part.second](QIODevice& AFile) { return AFile.write(bytes) == bytes.size(); }});
    return WriteZipPackageStreamed(APath, writers, Z_DEFAULT_COMPRESSION);
}
