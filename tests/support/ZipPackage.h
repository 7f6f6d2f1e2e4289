#pragma once
// A zip package (an xlsx workbook, say) written part by part for a test.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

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
