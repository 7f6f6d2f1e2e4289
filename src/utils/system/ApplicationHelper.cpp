/*
 * Works out where the program sits and derives its folders from one name. The path, folder, drive
 * and temp functions start from GetExeName, which prefers the name set by SetExeName, then the
 * default set by SetDefaultExeName, then the running executable. Both names sit in one state
 * behind a mutex, and results are not cached, so a changed name shows in the next call.
 * StartDetached is independent of this: it marks open descriptors close-on-exec and then launches
 * a program.
 */
#include "utils/system/ApplicationHelper.h"

#include "utils/system/xPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStorageInfo>

#include <fcntl.h>

namespace applicationhelper_detail {

struct ExeOverride {
    QMutex lock;
    QString exeName;
    QString defaultExeName;
};

// A function-local static is built on first use, so callers running during static initialisation
// find it ready.
ExeOverride& Override()
{
    static ExeOverride state;
    return state;
}

} // namespace applicationhelper_detail

namespace TApplicationHelper {

QString GetExeName()
{
    auto& state = applicationhelper_detail::Override();
    {
        QMutexLocker locker(&state.lock);
        if (!state.exeName.isEmpty())
            return state.exeName;
        if (!state.defaultExeName.isEmpty())
            return state.defaultExeName;
    }
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void SetExeName(const QString& AExeName)
{
    auto& state = applicationhelper_detail::Override();
    QMutexLocker locker(&state.lock);
    // The folder functions and GetExeDrive look for "/", so "D:\App\x.exe" is stored as
    // "D:/App/x.exe".
    state.exeName = QString(AExeName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void SetDefaultExeName(const QString& AExeName)
{
    auto& state = applicationhelper_detail::Override();
    QMutexLocker locker(&state.lock);
    state.defaultExeName = QString(AExeName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString GetExePath()
{
    return TxPath::ExtractDir_WithSlant(GetExeName());
}

QString GetExeDir()
{
    return TxPath::ExtractDir_NoSlant(GetExeName());
}

QString GetExeDirWithSlash()
{
    return TxPath::AddLastChar(GetExeDir());
}

QString GetExeParentPath()
{
    const QString path = GetExePath();
    if (GetExeDir().endsWith(QLatin1Char('/'))) // a root has nothing above it
        return path;
    // The final slash goes first, or the same folder would come back: "/opt/app/" becomes
    // "/opt/app", then "/opt/".
    const QString parent = TxPath::ExtractDir_WithSlant(TxPath::DeleteLastSlant(path));
    return parent.isEmpty() ? path : parent;
}

QString GetExeDrive()
{
    const QString name = GetExeName();
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return name.left(2);
    if (name.startsWith(QLatin1String("//"))) {
        // In "//server/share/app/x" the slashes are found at 8 and 14, so the first 14 characters,
        // "//server/share", are returned.
        const qsizetype share = name.indexOf(QLatin1Char('/'), 2);
        const qsizetype end = share < 0 ? -1 : name.indexOf(QLatin1Char('/'), share + 1);
        return end < 0 ? name : name.left(end);
    }
    const QString existing = TxPath::LoopGetParentDir_MustExists(GetExeDir());
    if (existing.isEmpty())
        return QString();
    return QStorageInfo(TxPath::ToLocalPath(existing)).rootPath();
}

QString GetExeFileName()
{
    return TxPath::ExtractFileName(GetExeName());
}

QString GetTempPath()
{
    return GetExePath() + QStringLiteral("temp/");
}

} // namespace TApplicationHelper

bool TApplicationHelper::StartDetached(
    const QString& AProgram, const QStringList& AArguments, const QString& AWorkingDirectory)
{
    // QDir::System also lists links without a real file behind them, such as sockets and pipes.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool isNumber = false;
        const int fd = name.toInt(&isNumber);
        // Standard input, output and error (0 to 2) stay inherited.
        if (isNumber && fd > 2) {
            // The descriptor that listed this folder is closed by now; fcntl fails for it and it
            // is skipped.
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0)
                ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    }
    return QProcess::startDetached(AProgram, AArguments, AWorkingDirectory);
}
