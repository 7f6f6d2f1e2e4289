/*
 * Replaces one stored Chinese font name with an installed CJK family, and tells whether a name can
 * be accepted as a font. Both functions ask QFontDatabase for the installed families on each call
 * that gets that far.
 */
#include "utils/system/CjkFontFamily.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

QString CjkFontFamily(const QString& AStoredFamily)
{
    // The name must match exactly, without trimming. The font database needs a running GUI
    // application, so without one the name passes through.
    if (AStoredFamily != QStringLiteral("宋体") || !QGuiApplication::instance())
        return AStoredFamily;
    const QStringList installed = QFontDatabase::families();
    // The order is the preference: the first installed candidate wins.
    for (const char* candidate : {"Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Micro Hei"}) {
        const QString family = QString::fromLatin1(candidate);
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return AStoredFamily;
}

bool IsKnownFontName(const QString& AName)
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return false;
    static const QStringList windowsFaces {QStringLiteral("宋体"), QStringLiteral("新宋体"),
        QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"), QStringLiteral("微软雅黑"),
        QStringLiteral("等线"), QStringLiteral("隶书"), QStringLiteral("幼圆"), QStringLiteral("楷体_GB2312"),
        QStringLiteral("仿宋_GB2312"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
        QStringLiteral("SimHei"), QStringLiteral("KaiTi"), QStringLiteral("FangSong"),
        QStringLiteral("Microsoft YaHei"), QStringLiteral("DengXian"), QStringLiteral("LiSu"),
        QStringLiteral("YouYuan")};
    // The fixed list is tested first, so a face named there is accepted without asking the font
    // database.
    return windowsFaces.contains(name, Qt::CaseInsensitive)
        || QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}
