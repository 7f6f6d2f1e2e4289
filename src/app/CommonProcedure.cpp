/*
 * Looks up the maker's database password and builds the names, paths and check codes of template
 * pictures. A picture's path is built from its file name, and that from the padded ID, so a change
 * in the padding changes which files are looked for.
 */
#include "app/CommonProcedure.h"

#include "data/FirebirdConnectionParams.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"

#include <QFile>
#include <QFileInfo>

QString TCommonProcedure::ReadFirebirdPassword()
{
    const QString path = TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig_Maker.ini");
    QString password;
    if (QFileInfo::exists(path)) {
        const TMemIniFile ini(path);
        password = ini.ReadString(QStringLiteral("Firebird"), QStringLiteral("Password"), QString());
    }
    return password.isEmpty() ? TFirebirdConnectionParams::DefaultAdminPassword() : password;
}

QString TCommonProcedure::MakeTemplateIDString(int ATemplateID)
{
    // Widening to qint64 first keeps qAbs defined for the smallest int. The sign is added after
    // padding, so -7 gives "-0007".
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(ATemplateID)), 4, 10, QLatin1Char('0'));
    return ATemplateID < 0 ? QLatin1Char('-') + digits : digits;
}

QString TCommonProcedure::MakeJpgFileName(int ATemplateID)
{
    return MakeTemplateIDString(ATemplateID) + QStringLiteral(".jpg");
}

QString TCommonProcedure::MakeJpgFilePath(int ATemplateID)
{
    return TApplicationHelper::GetExePath() + QStringLiteral("jpg/") + MakeJpgFileName(ATemplateID);
}

QString TCommonProcedure::GetJpgFileCrcCode(const QString& AJpgFilePath)
{
    QFile file(AJpgFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("0-0");
    qint64 length = 0;
    qint64 sum = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty())
            return QStringLiteral("0-0");
        // The cast to quint8 keeps bytes above 127 positive. A file of the single byte 1 gives 177
        // + 300000, so "1-300177"; an empty file gives "0-0".
        for (const char ch : chunk)
            sum = ((qint64(quint8(ch)) * 177 + sum) % 100000) + 300000;
        length += chunk.size();
    }
    return QStringLiteral("%1-%2").arg(length).arg(sum);
}
