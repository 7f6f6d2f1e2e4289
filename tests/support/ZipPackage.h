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

// False when the package could not be written.
inline bool WriteZipPackage(const QString& APath, const QList<QPair<QString, QByteArray>>& AParts)
{
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& part : AParts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first))
            || file.write(part.second) != part.second.size())
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

// The same with each part written by its writer as it is packed (fastest
// compression): a part far larger than memory should hold costs no memory.
using TZipPartWriter = std::function<bool(QIODevice&)>;
inline bool WriteZipPackageStreamed(const QString& APath, const QList<QPair<QString, TZipPartWriter>>& AParts)
{
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& part : AParts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first), nullptr, 0, Z_DEFLATED, 1)
            || !part.second(file))
            return false;
        file.close();
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}
