#include "utils/system/CjkFontFamily.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

QString CjkFontFamily(const QString& AStoredFamily)
{
    if (AStoredFamily != QStringLiteral("宋体") || !QGuiApplication::instance())
        return AStoredFamily;
    const QStringList installed = QFontDatabase::families();
    for (const char* candidate : {"Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Micro Hei"}) {
        const QString family = QString::fromLatin1(candidate);
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return AStoredFamily;
}
