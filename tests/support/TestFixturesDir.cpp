#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The folder is named in "TestFixturesDir.txt" at the top of the build
// folder (written when CMake configures), found from the running
// executable upwards (tests/ and bench/ are one level below it).
QString TestFixturePath(const QString& ARelative)
{
    static const QString folder = [] {
        QDir dir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
        for (int up = 0; up < 4; ++up) {
            QFile file(dir.filePath(QStringLiteral("TestFixturesDir.txt")));
            if (file.open(QIODevice::ReadOnly))
                return QString::fromUtf8(file.readAll()).trimmed();
            if (!dir.cdUp())
                break;
        }
        return QString();
    }();
    return folder + ARelative;
}
