/*
 * Cuts and joins path texts and turns drive letters into folders of the local file system. The
 * text methods first bring their input to "/" form, and the extracting ones then cut at the last
 * "/" or ":", so a result can go straight into another of them. The drive methods share one letter
 * table behind a read-write lock. LoopGetParentDir_MustExists joins the two halves: it climbs by
 * the text rules and tests each folder through ToLocalPath, while the path keeps its own form.
 */
#include "utils/system/xPath.h"

#include "utils/text/TextPrimitives.h"

#include <QFileInfo>
#include <QMap>
#include <QReadWriteLock>

namespace xpath_detail {

QString Slashed(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Index of the last "/" or ":" (the end of the folder part), -1 when none.
qsizetype LastDelimiter(const QString& slashed)
{
    return qMax(slashed.lastIndexOf(QLatin1Char('/')), slashed.lastIndexOf(QLatin1Char(':')));
}

bool IsDriveLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool HasDrivePrefix(const QString& slashed)
{
    return slashed.size() >= 2 && IsDriveLetter(slashed.at(0)) && slashed.at(1) == QLatin1Char(':');
}

// Read from any thread (workers write files too); changed rarely.
struct DriveTable {
    QReadWriteLock lock;
    // Keys are upper-case letters, since each lookup and insert folds the case first; QMap keeps
    // them sorted, which gives GetMappedDrives its order.
    QMap<QChar, QString> mounts {{QLatin1Char('C'), QStringLiteral("/")}};
};

// Built on the first call, so the table is ready even for a caller that runs during static
// initialisation.
DriveTable& Drives()
{
    static DriveTable table;
    return table;
}

bool IsExistingDir(const QString& path)
{
    const QString local = TxPath::ToLocalPath(path);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

} // namespace xpath_detail

// --- text rules ---

QString TxPath::AddLastChar(const QString& APath)
{
    const QString p = xpath_detail::Slashed(APath);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

QString TxPath::DeleteLastSlant(const QString& APath)
{
    const QString p = xpath_detail::Slashed(APath);
    // "/" gives "" and "C:/" gives "C:", so a root loses its slash here, unlike in
    // ExtractDir_NoSlant.
    return p.endsWith(QLatin1Char('/')) ? p.chopped(1) : p;
}

QString TxPath::CatDir(const QString& ADir, const QString& AFileName)
{
    QString name = xpath_detail::Slashed(AFileName);
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    // An empty ADir still gets a slash: CatDir("", "b") is "/b", a path from the root.
    return AddLastChar(ADir) + name;
}

QString TxPath::CatPath(const QString& ADir, const QString& AFileName)
{
    return CatDir(ADir, AFileName);
}

QString TxPath::CatDir3(const QString& ADir, const QString& ASubDir, const QString& AFileName)
{
    return CatDir(CatDir(ADir, ASubDir), AFileName);
}

QString TxPath::ExtractDir_NoSlant(const QString& AFilePath)
{
    const QString p = xpath_detail::Slashed(AFilePath);
    // "C:/a/b.txt" has its last delimiter at index 4; the "a" before it lets i drop to 3, and
    // left(4) gives "C:/a". Without a delimiter i is -1 and the result is "".
    qsizetype i = xpath_detail::LastDelimiter(p);
    // The final "/" goes unless it is the root's own: "/x", "C:/x", "a//b".
    if (i > 0 && p.at(i) == QLatin1Char('/') && p.at(i - 1) != QLatin1Char('/')
        && p.at(i - 1) != QLatin1Char(':'))
        --i;
    return p.left(i + 1);
}

QString TxPath::ExtractDir_WithSlant(const QString& AFilePath)
{
    const QString p = xpath_detail::Slashed(AFilePath);
    return p.left(xpath_detail::LastDelimiter(p) + 1);
}

QString TxPath::ExtractFileName(const QString& AFilePath)
{
    const QString p = xpath_detail::Slashed(AFilePath);
    // Without a delimiter -1 + 1 is 0, so the whole text is the name.
    return p.mid(xpath_detail::LastDelimiter(p) + 1);
}

QString TxPath::ExtractFileExt(const QString& AFilePath)
{
    const QString name = ExtractFileName(AFilePath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives ".gz", "a." gives "." and ".profile" counts wholly as extension.
    return dot < 0 ? QString() : name.mid(dot);
}

QString TxPath::ExtractLastDir_FromDirPath(const QString& ADirPath)
{
    return ExtractFileName(DeleteLastSlant(ADirPath));
}

QString TxPath::ExtractLastDir_FromFilePath(const QString& AFilePath)
{
    return ExtractFileName(ExtractDir_NoSlant(AFilePath));
}

QString TxPath::InsertBeforeExtName(const QString& AFilePath, const QString& APart)
{
    const QString p = xpath_detail::Slashed(AFilePath);
    const QString ext = ExtractFileExt(p);
    if (ext.isEmpty())
        return p;
    return p.chopped(ext.size()) + APart + ext;
}

bool TxPath::ExtNameIs(const QString& AFileName, const QString& AExtName)
{
    const QString name = prim::Trim(AFileName);
    if (AExtName.size() > name.size())
        return false;
    // An empty AExtName matches every name, because the last 0 characters are "" too.
    return prim::SameTextAscii(name.right(AExtName.size()), AExtName);
}

bool TxPath::ExtNameIsExe(const QString& AFileName)
{
    return ExtNameIs(AFileName, QStringLiteral(".exe"));
}

bool TxPath::ExtNameIsLnk(const QString& AFileName)
{
    return ExtNameIs(AFileName, QStringLiteral(".lnk"));
}

bool TxPath::IsFullPath(const QString& AFilePath)
{
    const QString p = xpath_detail::Slashed(AFilePath);
    return p.startsWith(QLatin1Char('/')) || p.contains(QLatin1String(":/"))
        || p.contains(QLatin1String("//"));
}

bool TxPath::IsRelativePath(const QString& AFilePath)
{
    return !IsFullPath(AFilePath);
}

QString TxPath::LoopGetParentDir_MustExists(const QString& AFilePath)
{
    QString current = xpath_detail::Slashed(AFilePath);
    if (current.isEmpty())
        return QString();
    // Each round drops one level: "C:/no/f.txt", "C:/no", "C:/". A root is its own parent, so the
    // equality test is what ends the loop for an unmapped "D:/".
    while (!xpath_detail::IsExistingDir(current)) {
        const QString parent = ExtractDir_NoSlant(current);
        if (parent.isEmpty() || parent == current)
            return QString();
        current = parent;
    }
    return current;
}

// --- drive letters ---

void TxPath::SetDriveMountPoint(QChar ADrive, const QString& AMountPoint)
{
    if (!xpath_detail::IsDriveLetter(ADrive))
        return;
    auto& table = xpath_detail::Drives();
    QWriteLocker locker(&table.lock);
    const QChar key = prim::UpperAscii(ADrive);
    if (AMountPoint.isEmpty())
        table.mounts.remove(key);
    else
        table.mounts.insert(key, xpath_detail::Slashed(AMountPoint));
}

QString TxPath::GetDriveMountPoint(QChar ADrive)
{
    auto& table = xpath_detail::Drives();
    QReadLocker locker(&table.lock);
    return table.mounts.value(prim::UpperAscii(ADrive));
}

QString TxPath::GetMappedDrives()
{
    auto& table = xpath_detail::Drives();
    QReadLocker locker(&table.lock);
    QString letters;
    for (auto it = table.mounts.cbegin(); it != table.mounts.cend(); ++it)
        letters += it.key();
    return letters;
}

void TxPath::ResetDriveMountPoints()
{
    auto& table = xpath_detail::Drives();
    QWriteLocker locker(&table.lock);
    table.mounts = {{QLatin1Char('C'), QStringLiteral("/")}};
}

QString TxPath::ToLocalPath(const QString& APath)
{
    const QString p = xpath_detail::Slashed(APath);
    if (!xpath_detail::HasDrivePrefix(p))
        return p;
    QString mount = GetDriveMountPoint(p.at(0));
    // AddLastChar turns an empty mount into "/", so without this exit an unmapped "D:\a" would
    // come out as "/a", a different place.
    if (mount.isEmpty())
        return QString();
    QString rest = p.mid(2);
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return mount;
    // With C: mounted on "/mnt/c", "C:\a" leaves the rest "a" and becomes "/mnt/c/a"; "C:a" gives
    // the same.
    return AddLastChar(mount) + rest;
}
