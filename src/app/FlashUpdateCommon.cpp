/*
 * Decides by string tests alone whether the running program file is the update replacer and which
 * file name its first argument carries.
 */
#include "app/FlashUpdateCommon.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/text/TextPrimitives.h"

#include <QCoreApplication>

bool TxFlashUpdateForCommon::Is_MainExe()
{
    return Is_MainExeName(TApplicationHelper::GetExeName());
}

bool TxFlashUpdateForCommon::Is_MainExeName(const QString& AExeName)
{
    QString name = AExeName;
    // Backslashes become slashes first, so C:\App\_TempUpdate\_Main.exe matches; a bare _Main.exe
    // does not, as the folder belongs to the tested ending.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.endsWith(u"/_TempUpdate/_Main", Qt::CaseInsensitive)
        || name.endsWith(u"/_TempUpdate/_Main.exe", Qt::CaseInsensitive);
}

QString TxFlashUpdateForMain::GetMasterFileName()
{
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    return GetMasterFileName(args.mid(1));
}

QString TxFlashUpdateForMain::GetMasterFileName(const QStringList& AArguments)
{
    if (AArguments.isEmpty())
        return QString();
    const QString& first = AArguments.first();
    const QString key = QStringLiteral("MasterExeName=");
    // The key may stand anywhere in the argument: /MasterExeName=a.exe gives a.exe too.
    const qsizetype at = first.indexOf(key, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : first.mid(at + key.size());
}
