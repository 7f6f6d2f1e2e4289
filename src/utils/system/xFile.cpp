/*
 * Carries out file, folder and drive operations on path texts that may be written the Windows way.
 * The public methods turn such a text into a local path with TxPath::ToLocalPath, treat an empty
 * result as a path that cannot be used, and leave the real work to the helpers in xfile_detail,
 * which mostly expect local paths. Lists keep the caller's own spelling of the folder, so their
 * entries can be passed back in. Failures are reported through the return value. The one shared
 * state is the replaceable source of free-space figures, guarded by a mutex.
 */
#include "utils/system/xFile.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcessEnvironment>
#include <QStorageInfo>

#include <limits>

namespace xfile_detail {

QString Slashed(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Windows wildcards: "*" any run, "?" one character, letters A-Z in either case.
bool MatchWildcard(QStringView name, QStringView mask)
{
    // Greedy matching with one point of return: starMask is the latest star and starName the first
    // character it has not swallowed. On a mismatch that star takes one character more and
    // matching resumes behind it. For the name "abcb" and the mask "*b", the "b" at index 1 is
    // tried first, fails because "cb" is left over, and the star grows until the last "b" fits.
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size()
            && (mask.at(m) == QLatin1Char('?')
                || prim::LowerAscii(mask.at(m)) == prim::LowerAscii(name.at(n)))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask.at(m) == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask may stand for nothing, so "a" matches "a**".
    while (m < mask.size() && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

// "a.*" also matches "a", so "*.*" matches every name, as it always has.
bool MatchesMask(const QString& name, const QString& mask)
{
    if (MatchWildcard(name, mask))
        return true;
    return mask.endsWith(QLatin1String(".*")) && MatchWildcard(name, QStringView(mask).chopped(2));
}

// A file-system root, or a drive written as a whole ("C:", "C:\\"), whatever it maps to.
bool IsRoot(const QString& text, const QString& local)
{
    // The text is judged before the local path, because a drive may be mapped to an ordinary
    // folder whose local path would not look like a root. "D:" and "D:\" count as roots here,
    // "D:\x" does not.
    const QString slashed = Slashed(text);
    if (slashed.size() <= 3 && slashed.size() >= 2 && slashed.at(1) == QLatin1Char(':')
        && (slashed.size() == 2 || slashed.at(2) == QLatin1Char('/')))
        return true;
    if (local.isEmpty())
        return false;
    const QFileInfo fi(local);
    // The canonical path resolves links, so a link that leads to "/" counts as the root too. It is
    // empty for a path that does not exist, which is why the cleaned absolute path is compared as
    // well.
    const QString canonical = fi.canonicalFilePath();
    return QDir::cleanPath(fi.absoluteFilePath()) == QLatin1String("/") || canonical == QLatin1String("/");
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Canonical paths see through links and "..", but exist only for existing files. If either
    // side is missing, only the cleaned texts can be compared, and links in them stay unresolved.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// True when `inner` is `outer` or lies below it.
bool IsInside(const QString& inner, const QString& outer)
{
    const QString o = QFileInfo(outer).canonicalFilePath();
    QString i = QFileInfo(inner).canonicalFilePath();
    if (i.isEmpty()) // not made yet: its nearest existing folder decides
        i = QFileInfo(TxPath::LoopGetParentDir_MustExists(inner)).canonicalFilePath();
    if (o.isEmpty() || i.isEmpty())
        return false;
    // The separator is added before the prefix test so that "/data/ab" is not taken to lie inside
    // "/data/a".
    return i == o || i.startsWith(TxPath::AddLastChar(o));
}

// Copies the bytes into a file written beside the target and renamed over it,
// keeping the source's permissions and last-write time.
bool CopyBytes(const QString& src, const QString& dest)
{
    return !SameFile(src, dest) && TAtomicFile::CopyFile(src, dest);
}

// Copies an entry with everything below it and merges into a folder that is already there: files
// of the same name are replaced, others stay. The caller must make sure that dest does not lie
// inside src. The destination folder is made before the source is listed, so it would otherwise
// appear among the entries and be copied into itself again and again.
bool CopyTree(const QString& src, const QString& dest)
{
    const QFileInfo fi(src);
    // Must come before the folder test, since isDir follows links. The link is made anew instead
    // of copying what it points to, and the old entry has to go first because QFile::link does not
    // replace an existing one.
    if (fi.isSymLink()) {
        QFile::remove(dest);
        return QFile::link(fi.symLinkTarget(), dest);
    }
    if (!fi.isDir())
        return QDir().mkpath(QFileInfo(dest).absolutePath()) && CopyBytes(src, dest);
    if (!QDir().mkpath(dest))
        return false;
    const QFileInfoList entries = QDir(src).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    bool ok = true;
    // The recursive call stands left of "&& ok", so one failed entry does not keep the remaining
    // ones from being copied; the failure still reaches the result.
    for (const QFileInfo& entry : entries)
        ok = CopyTree(entry.filePath(), dest + QLatin1Char('/') + entry.fileName()) && ok;
    return ok;
}

// The file, folder or link itself, all of it.
bool RemoveEntry(const QString& local)
{
    const QFileInfo fi(local);
    // isDir is also true for a link to a folder. Without the second test the contents of the
    // linked folder would be deleted instead of the link.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(local).removeRecursively();
    return QFile::remove(local);
}

bool Exists(const QString& local)
{
    const QFileInfo fi(local);
    // QFileInfo::exists follows links and is false for one whose target is gone. Asking for the
    // link itself makes such a name count as taken.
    return fi.exists() || fi.isSymLink();
}

// Both dir and subDir must be empty or end with a slash, since names are simply appended. With
// enumSubDir, visible real folders are entered and not listed themselves, so an empty one leaves
// no trace; hidden folders and links to folders are listed as plain entries and never entered,
// which also avoids link cycles. For dir "C:/a/" holding "b/x.txt", the entry is "b/x.txt", or
// "C:/a/b/x.txt" with fullPath.
void ListInto(const QString& dir, const QString& subDir, TStrings& list, bool enumSubDir, bool fullPath)
{
    const QString local = TxPath::ToLocalPath(dir + subDir);
    if (local.isEmpty() || !QFileInfo(local).isDir())
        return;
    const QFileInfoList entries = QDir(local).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (enumSubDir && entry.isDir() && !entry.isSymLink() && !entry.isHidden())
            ListInto(dir, subDir + name + QLatin1Char('/'), list, enumSubDir, fullPath);
        else
            list.Add(fullPath ? dir + subDir + name : subDir + name);
    }
}

qint64 DirBytes(const QString& local)
{
    qint64 total = 0;
    const QFileInfoList entries
        = QDir(local).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            // Folders whose name starts with a dot are left out of the sum, while files with such
            // names are counted.
            if (!entry.fileName().startsWith(QLatin1Char('.')))
                total += DirBytes(entry.filePath());
        } else if (entry.isFile()) {
            total += entry.size();
        }
        // The caller clamps the sum to an int, so reading further folders could not change its
        // answer. From this limit on the returned value is only a lower bound.
        if (total >= std::numeric_limits<int>::max())
            return total;
    }
    return total;
}

int ClampToInt(qint64 v)
{
    // Larger values stick at 2147483647 instead of wrapping to a negative number; a size of
    // 3221225472 bytes is reported as 2147483647.
    return static_cast<int>(qMin<qint64>(v, std::numeric_limits<int>::max()));
}

bool IsOptical(const QString& mount)
{
    const QStorageInfo si(mount);
    const QByteArray type = si.fileSystemType();
    const QByteArray device = si.device();
    return type == "iso9660" || type == "udf" || device.startsWith("/dev/sr")
        || device.startsWith("/dev/cdrom");
}

// Reads the Linux kernel's own flag for the device behind a mount point; whatever has no such
// device or entry counts as not removable. For "/dev/sdb1" the entry in /sys/class/block resolves
// to a folder ".../sdb/sdb1" that contains "partition", so the step up to ".../sdb" finds the file
// "removable".
bool IsRemovable(const QString& mount)
{
    const QString device = QString::fromLocal8Bit(QStorageInfo(mount).device());
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty())
        return false;
    if (QFileInfo::exists(sys + QLatin1String("/partition")))
        sys = QFileInfo(sys).absolutePath(); // a partition's flag is on its disk
    QFile flag(sys + QLatin1String("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

bool FillDriveLetters(TStrings& list, const QString& suffix, const QString& letters)
{
    list.Clear();
    for (const QChar c : letters)
        list.Add(c + suffix);
    return true;
}

// Keeps the mapped drives the predicate accepts; false when there are none at all.
bool FilterDrives(TStrings& list, const QString& suffix, bool (*keep)(const QString&))
{
    // The empty suffix makes each entry a bare letter, which the mount point lookup below needs;
    // the caller's suffix is added only to the drives that stay.
    if (!TxFile::GetDriverList(list, QString()))
        return false;
    // Runs backwards so that deleting an entry does not shift those still to be visited. The
    // result remains true even if the predicate rejects every drive, so a caller may get true with
    // an empty list.
    for (int i = list.Count() - 1; i >= 0; --i) {
        const QString letter = list.Strings(i);
        if (keep(TxPath::GetDriveMountPoint(letter.at(0))))
            list.SetStrings(i, letter + suffix);
        else
            list.Delete(i);
    }
    return true;
}

bool IsNotOptical(const QString& mount)
{
    return !IsOptical(mount);
}

// The lock guards source, which may be replaced by one thread while another asks for free space.
struct FreeSpace {
    QMutex lock;
    TxFile::TFreeSpaceSource source;
};

FreeSpace& FreeSpaceState()
{
    static FreeSpace state;
    return state;
}

// Yields the free bytes, or -1 when the path cannot be mapped or its volume is not ready. An
// installed source replaces the system query altogether, and its value is passed on as it is.
qint64 AvailableBytes(const QString& diskName)
{
    const QString local = TxPath::ToLocalPath(diskName);
    if (local.isEmpty())
        return -1;
    TxFile::TFreeSpaceSource source;
    {
        // The source is copied under the lock and called after its release, so a slow source does
        // not hold up others and one that calls SetFreeSpaceSource itself does not deadlock.
        QMutexLocker locker(&FreeSpaceState().lock);
        source = FreeSpaceState().source;
    }
    if (source)
        return source(local);
    const QStorageInfo si(local);
    if (!si.isValid() || !si.isReady())
        return -1;
    return si.bytesAvailable();
}

QString EnvironmentValue(const QString& name, bool& found)
{
    // An exact match wins over one that differs in case. The found flag is needed because a
    // variable may be set to an empty text, which must expand to nothing rather than be left as
    // written.
    found = qEnvironmentVariableIsSet(name.toLocal8Bit().constData());
    if (found)
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    // Names of the Windows environment ignore case.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList keys = env.keys();
    for (const QString& key : keys) {
        if (prim::SameTextAscii(key, name)) {
            found = true;
            return env.value(key);
        }
    }
    return QString();
}

QString CutAtNul(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

} // namespace xfile_detail

// --- name rules ---

QString TxFile::InsertBeforeExtName(const QString& S, const QString& APart)
{
    // The extension includes its dot, so "a\b.txt" with the part "_1" becomes "a/b_1.txt". An
    // empty extension chops nothing and the part goes to the end.
    const QString p = xfile_detail::Slashed(S);
    const QString ext = TxPath::ExtractFileExt(p);
    return p.chopped(ext.size()) + APart + ext;
}

bool TxFile::FileExtNameIs(const QString& FileName, const QString& ExtName)
{
    const QString ext = ExtName.startsWith(QLatin1Char('.')) ? ExtName : QLatin1Char('.') + ExtName;
    return prim::SameTextAscii(TxPath::ExtractFileExt(FileName), ext);
}

QString TxFile::GetFileCaption(const QString& sFilePath)
{
    const QString name = TxPath::ExtractFileName(sFilePath);
    // Cuts at the first dot, not the last: "a.tar.gz" gives "a". A name without a dot gives an
    // empty text, and so does one that begins with a dot.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString TxFile::RemoveRunArg(const QString& AFilePath)
{
    QString s = AFilePath;
    s.remove(QLatin1Char('"'));
    s.remove(QLatin1Char('\''));
    for (const QLatin1String ext : {QLatin1String(".exe"), QLatin1String(".dll")}) {
        const qsizetype at = prim::PosNoCase(ext, s);
        // The position counts from 1, hence the -1. In "C:\app\tool.exe /x" the ".exe" is found at
        // 12, so 11 + 4 = 15 characters are kept and the argument falls away. The quotes have to
        // be removed before this, or a leading one would remain in the path.
        if (at > 0)
            s = s.left(at - 1 + ext.size());
    }
    if (prim::SameTextAscii(s.left(6), QLatin1String("res://")))
        s.remove(0, 6);
    return xfile_detail::Slashed(xfile_detail::CutAtNul(s));
}

QString TxFile::ExpandEnvironmentStrings(const QString& APath)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = APath.size();
    while (i < n) {
        const qsizetype open = APath.indexOf(QLatin1Char('%'), i);
        const qsizetype close = open < 0 ? -1 : APath.indexOf(QLatin1Char('%'), open + 1);
        // Without a second "%" nothing more can be a reference, so the rest is copied as it is:
        // "100%" stays "100%".
        if (close < 0) {
            out += APath.mid(i);
            break;
        }
        out += APath.mid(i, open - i);
        const QString name = APath.mid(open + 1, close - open - 1);
        bool found = false;
        const QString value = name.isEmpty() ? QString() : xfile_detail::EnvironmentValue(name, found);
        if (found) {
            out += value;
            i = close + 1;
        } else {
            // Left as written; the closing "%" may open the next reference.
            out += QLatin1Char('%') + name;
            // Resumes on the closing "%" itself. In "%A%B%" with only B set, "%A" is kept and
            // "%B%" is then still recognised and replaced. The position always moves forward
            // because close is greater than open.
            i = close;
        }
    }
    return xfile_detail::CutAtNul(out);
}

QString TxFile::GetFileFullPath(const QString& AFileName)
{
    const QString expanded = xfile_detail::Slashed(ExpandEnvironmentStrings(AFileName));
    if (expanded.isEmpty())
        return QString();
    // A text with a drive or a leading slash is returned without looking whether the file exists.
    // Only other names are searched for, and there the first regular file wins: program folder,
    // current folder, then PATH in its order.
    if (expanded.contains(QLatin1Char(':')) || expanded.startsWith(QLatin1Char('/')))
        return expanded;
    QStringList dirs {TApplicationHelper::GetExeDir(), QDir::currentPath()};
    dirs += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        const QString candidate = TxPath::ToLocalPath(TxPath::CatDir(dir, expanded));
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return QString();
}

// --- existence, creation, renaming ---

bool TxFile::DirExists(const QString& DirPath)
{
    const QString local = TxPath::ToLocalPath(DirPath);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

bool TxFile::TryCreateDirectories(const QString& ADir)
{
    if (DirExists(ADir))
        return true;
    const QString local = TxPath::ToLocalPath(ADir);
    if (local.isEmpty())
        return false;
    QDir().mkpath(local);
    // The folder's presence decides, not the result of mkpath, so a folder that someone else makes
    // at the same moment also counts as success.
    return DirExists(ADir);
}

bool TxFile::TryCreateDirectories_ByFilePath(const QString& AFilePath)
{
    return TryCreateDirectories(TxPath::ExtractDir_NoSlant(AFilePath));
}

bool TxFile::CreateEmptyFile(const QString& AFilePath)
{
    QString message;
    return TryCreateEmptyFile(AFilePath, message);
}

bool TxFile::TryCreateEmptyFile(const QString& AFilePath)
{
    QString message;
    return TryCreateEmptyFile(AFilePath, message);
}

bool TxFile::TryCreateEmptyFile(const QString& AFilePath, QString& AExceptionMessage)
{
    AExceptionMessage.clear();
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty()) {
        AExceptionMessage = QStringLiteral("路径无效：%1").arg(AFilePath);
        return false;
    }
    if (xfile_detail::Exists(local)) {
        AExceptionMessage = QStringLiteral("文件已经存在，无法创建!");
        return false;
    }
    const QString dir = TxPath::ExtractDir_NoSlant(AFilePath);
    // A bare file name has no folder part and is created relative to the current folder. Folders
    // made here stay even if creating the file fails afterwards.
    if (!dir.isEmpty() && !TryCreateDirectories(dir)) {
        AExceptionMessage = QStringLiteral("无法创建文件夹：%1").arg(dir);
        return false;
    }
    QFile f(local);
    // NewOnly lets the open fail if the file has appeared since the check above, so existing
    // contents are not truncated.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        AExceptionMessage = f.errorString();
        return false;
    }
    return true;
}

bool TxFile::RenameFile(const QString& AOldFilePath, const QString& ANewFileNameOrPath)
{
    const QString newText = xfile_detail::Slashed(ANewFileNameOrPath);
    // A new name without any slash stays in the old folder: "C:/a/x.txt" with "y.txt" becomes
    // "C:/a/y.txt". With a slash it is taken as the whole target path, so the call can also move
    // the entry.
    const QString targetText
        = newText.contains(QLatin1Char('/')) ? newText : TxPath::ExtractDir_WithSlant(AOldFilePath) + newText;
    const QString oldLocal = TxPath::ToLocalPath(AOldFilePath);
    const QString target = TxPath::ToLocalPath(targetText);
    if (oldLocal.isEmpty() || target.isEmpty() || newText.isEmpty() || xfile_detail::Exists(target))
        return false;
    const QFileInfo fi(oldLocal);
    if (fi.isDir() && !fi.isSymLink())
        return QDir().rename(oldLocal, target);
    return QFile::rename(oldLocal, target);
}

bool TxFile::SetFileAttribute(const QString&, bool, bool, bool)
{
    return false;
}

// --- copying ---

bool TxFile::CopyFile(const QString& ASrcPath, const QString& ADestPath)
{
    const QString src = TxPath::ToLocalPath(ASrcPath);
    const QString dest = TxPath::ToLocalPath(ADestPath);
    // The destination must name a folder, which is created if needed; a bare file name as
    // destination is refused.
    const QString destDir = TxPath::ExtractDir_NoSlant(ADestPath);
    if (src.isEmpty() || dest.isEmpty() || destDir.isEmpty() || !TryCreateDirectories(destDir))
        return false;
    return xfile_detail::CopyBytes(src, dest);
}

bool TxFile::CopyFileToDir(const QString& ASourceFilePath, const QString& ADestDir)
{
    if (ASourceFilePath.isEmpty() || ADestDir.isEmpty())
        return false;
    const QString src = TxPath::ToLocalPath(ASourceFilePath);
    if (src.isEmpty() || !QFileInfo(src).isFile())
        return false;
    const QString target = TxPath::CatPath(ADestDir, TxPath::ExtractFileName(ASourceFilePath));
    const QString targetLocal = TxPath::ToLocalPath(target);
    if (targetLocal.isEmpty() || xfile_detail::SameFile(src, targetLocal))
        return false;
    return CopyFile(ASourceFilePath, target);
}

QString TxFile::CopyFileToDir_ReturnNewFilePath(const QString& ASourceFilePath, const QString& ADestDir)
{
    if (!CopyFileToDir(ASourceFilePath, ADestDir))
        return QString();
    return TxPath::CatPath(ADestDir, TxPath::ExtractFileName(ASourceFilePath));
}

bool TxFile::CopyFileToSystem(const QString&, const QString&)
{
    return false;
}

bool TxFile::CopyFileToWindows(const QString&, const QString&)
{
    return false;
}

// Works in two ways. If the last part of SrcDir holds a wildcard, each matching entry is copied
// into DestDir; otherwise SrcDir, a file or a folder, is copied as one. The last parameter has no
// effect.
bool TxFile::CopyDir2(const QString& SrcDir, const QString& DestDir, int)
{
    const QString src = TxPath::ToLocalPath(SrcDir);
    const QString dest = TxPath::ToLocalPath(TxPath::DeleteLastSlant(DestDir));
    if (src.isEmpty() || dest.isEmpty())
        return false;
    const QString mask = TxPath::ExtractFileName(src);
    if (mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('?'))) {
        const QString folder = TxPath::ExtractDir_NoSlant(src);
        const QFileInfoList entries
            = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                  .entryInfoList(
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        bool any = false;
        bool ok = true;
        for (const QFileInfo& entry : entries) {
            if (!xfile_detail::MatchesMask(entry.fileName(), mask))
                continue;
            any = true;
            // An entry that contains the destination would be copied into itself. It is skipped
            // and makes the result false, while the other matches are still copied.
            if (xfile_detail::IsInside(dest, entry.filePath())) {
                ok = false;
                continue;
            }
            ok = QDir().mkpath(dest)
                && xfile_detail::CopyTree(entry.filePath(), dest + QLatin1Char('/') + entry.fileName()) && ok;
        }
        return any && ok;
    }
    if (!xfile_detail::Exists(src))
        return false;
    // An existing destination folder receives the source under its own name, otherwise the
    // destination becomes the copy: "D:/a" to "D:/b" gives "D:/b/a" if "D:/b" exists, else "D:/b".
    const QString target
        = QFileInfo(dest).isDir() ? dest + QLatin1Char('/') + QFileInfo(src).fileName() : dest;
    if (xfile_detail::IsInside(target, src) || xfile_detail::SameFile(src, target))
        return false;
    return xfile_detail::CopyTree(src, target);
}

bool TxFile::CopyDirToDir(const QString& SrcDir, const QString& DestDir, const QString& Mask)
{
    const QString srcText = TxPath::AddLastChar(SrcDir);
    const QString destText = TxPath::AddLastChar(DestDir);
    const QString src = TxPath::ToLocalPath(srcText);
    const QString dest = TxPath::ToLocalPath(destText);
    if (src.isEmpty() || dest.isEmpty())
        return false;
    // mkdir makes only the last level, so the parent of the destination must exist already.
    if (!QFileInfo(dest).isDir() && !QDir().mkdir(dest))
        return false;
    const QFileInfoList entries = QDir(src).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Takes only visible files directly in the source folder. The first failure ends the run and
    // leaves the earlier copies in place; if no file matches, the result is true.
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden() || !entry.isFile() || !xfile_detail::MatchesMask(entry.fileName(), Mask))
            continue;
        if (!CopyFile(srcText + entry.fileName(), destText + entry.fileName()))
            return false;
    }
    return true;
}

// --- deleting ---

bool TxFile::DeleteFile(const QString& AFilePath)
{
    if (AFilePath.isEmpty())
        return false;
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty())
        return true; // an unmapped drive holds no file
    const QFileInfo fi(local);
    const bool isFile = fi.isSymLink() || (fi.exists() && !fi.isDir());
    if (isFile)
        QFile::remove(local);
    // Looks again after the removal: true means that no file is left under this name, not that one
    // was deleted. A name that never existed gives true, and so does a folder, which is left
    // untouched.
    const QFileInfo after(local);
    return !(after.isSymLink() || (after.exists() && !after.isDir()));
}

bool TxFile::TryDeleteFile(const QString& AFilePath)
{
    return DeleteFile(AFilePath);
}

bool TxFile::TryDeleteEmptyDir(const QString& ADir)
{
    if (!DirExists(ADir))
        return false;
    // rmdir refuses a folder that still has entries, so nothing inside can be lost.
    return QDir().rmdir(TxPath::ToLocalPath(ADir));
}

bool TxFile::DeleteDir(const QString& ADir)
{
    const QString local = TxPath::ToLocalPath(ADir);
    const QFileInfo fi(local);
    if (local.isEmpty() || xfile_detail::IsRoot(ADir, local) || !fi.isDir())
        return false;
    if (fi.isSymLink()) // the link goes, never what it points to
        return QFile::remove(local);
    return QDir(local).removeRecursively();
}

bool TxFile::DeleteDir2(const QString& DirPath, int Flag)
{
    constexpr int allowUndo = 0x40;
    // Of all the flags only the bit 0x40 is looked at. The default 596 contains it (512 + 64 + 16
    // + 4), so a call with -9999 moves the entry to the trash; a value without the bit deletes it
    // for good. Files and links are accepted as well as folders.
    const int flags = Flag == -9999 ? 596 : Flag;
    const QString local = TxPath::ToLocalPath(TxPath::DeleteLastSlant(DirPath));
    if (local.isEmpty() || xfile_detail::IsRoot(DirPath, local) || !xfile_detail::Exists(local))
        return false;
    if (flags & allowUndo)
        return QFile::moveToTrash(local);
    return xfile_detail::RemoveEntry(local);
}

bool TxFile::DeleteFilesInDir(const QString& Dir)
{
    // "" would list from the root: never empty a whole volume.
    if (Dir.isEmpty() || xfile_detail::IsRoot(Dir, TxPath::ToLocalPath(Dir)))
        return false;
    TStringList list;
    // Visible subfolders are emptied too, but the folders themselves stay. A hidden folder comes
    // back as a single entry, which DeleteFile leaves alone, so its contents survive. The result
    // does not tell whether single files could be deleted.
    GetFileListInDir(Dir, list, true, true);
    for (int i = 0; i < list.Count(); ++i)
        DeleteFile(list.Strings(i));
    return true;
}

bool TxFile::DeleteFilesAndDir(const QString& Dir)
{
    DeleteFilesInDir(Dir);
    return DeleteDir(Dir);
}

// --- lists ---

void TxFile::GetFileListInDir(
    const QString& ADir, const QString& ASubDir, TStrings& ssList, bool AEnumSubDir, bool AIsOutputFullPath)
{
    const QString dir = TxPath::AddLastChar(ADir);
    // Brings the subfolder into the form ListInto needs: "\logs" becomes "logs/". Entries are
    // appended to ssList, which is not cleared here, and relative ones begin with this subfolder.
    QString sub = xfile_detail::Slashed(ASubDir);
    if (sub.startsWith(QLatin1Char('/')))
        sub.remove(0, 1);
    if (!sub.isEmpty())
        sub = TxPath::AddLastChar(sub);
    xfile_detail::ListInto(dir, sub, ssList, AEnumSubDir, AIsOutputFullPath);
}

void TxFile::GetFileListInDir(const QString& ADir, TStrings& ssList, bool AEnumSubDir, bool AIsOutputFullPath)
{
    GetFileListInDir(ADir, QString(), ssList, AEnumSubDir, AIsOutputFullPath);
}

void TxFile::GetDirListInDir(const QString& ADir, TStrings& AStrings)
{
    AStrings.Clear();
    const QString local = TxPath::ToLocalPath(ADir);
    if (local.isEmpty() || !QFileInfo(local).isDir())
        return;
    const QFileInfoList entries = QDir(local).entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        AStrings.Add(prim::Trim(entry.fileName()));
}

// Appends the matching files, folders excluded, and returns the size of the whole list. Entries
// that were there before the call are therefore counted too; pass an empty list to get the number
// of matches.
int TxFile::GetMatchFilePaths(const QString& AModelFilePath, TStrings& ssList)
{
    const QString folderText = TxPath::ExtractDir_WithSlant(AModelFilePath);
    const QString mask = TxPath::ExtractFileName(AModelFilePath);
    const QString local = folderText.isEmpty() ? QStringLiteral(".") : TxPath::ToLocalPath(folderText);
    if (mask.isEmpty() || local.isEmpty() || !QFileInfo(local).isDir())
        return ssList.Count();
    const QFileInfoList entries = QDir(local).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() && xfile_detail::MatchesMask(entry.fileName(), mask))
            ssList.Add(folderText + entry.fileName());
    }
    return ssList.Count();
}

QString TxFile::GetMatchFilePath(const QString& AModelFilePath)
{
    TStringList list;
    // The list is sorted by name without regard to case, so this is the first match in that order.
    return GetMatchFilePaths(AModelFilePath, list) > 0 ? list.Strings(0) : QString();
}

// --- sizes and times ---

int TxFile::GetFileSize_UsingStream(const QString& sFilePath)
{
    const QString local = TxPath::ToLocalPath(sFilePath);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return 0;
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // An int result: sizes are clamped, and 0 can mean an empty, missing or unreadable file.
    // GetFileSize_BySearchRec gives the full 64-bit size and -1 for a missing file.
    return xfile_detail::ClampToInt(f.size());
}

qint64 TxFile::GetFileSize_BySearchRec(const QString& sFilePath)
{
    const QString local = TxPath::ToLocalPath(sFilePath);
    if (local.isEmpty())
        return -1;
    const QFileInfo fi(local);
    if (!fi.exists())
        return -1;
    return fi.isFile() ? fi.size() : 0;
}

int TxFile::GetDirSize(const QString& sDir)
{
    const QString local = TxPath::ToLocalPath(sDir);
    if (local.isEmpty() || !QFileInfo(local).isDir())
        return 0;
    return xfile_detail::ClampToInt(xfile_detail::DirBytes(local));
}

bool TxFile::GetFileCreationTime(const QString& FName, TDateTime& cTime)
{
    const QString local = TxPath::ToLocalPath(FName);
    const QFileInfo fi(local);
    if (local.isEmpty() || !fi.isFile())
        return false;
    QDateTime t = fi.birthTime();
    // Not every file system records a creation time; the last write time then takes its place. On
    // failure cTime keeps its old value.
    if (!t.isValid())
        t = fi.lastModified();
    if (!t.isValid())
        return false;
    cTime = dtv::FromQDateTime(t.toLocalTime());
    return true;
}

bool TxFile::GetFileLastWriteTime(const QString& AFileName, TDateTime& ALastWriteDateTime)
{
    const QString local = TxPath::ToLocalPath(AFileName);
    const QFileInfo fi(local);
    if (local.isEmpty() || !fi.isFile())
        return false;
    const QDateTime t = fi.lastModified();
    if (!t.isValid())
        return false;
    ALastWriteDateTime = dtv::FromQDateTime(t.toLocalTime());
    return true;
}

// --- drives and free space ---

bool TxFile::GetDriverList(TStrings& ssList, const QString& ASuffix)
{
    ssList.Clear();
    const QString letters = TxPath::GetMappedDrives();
    for (const QChar c : letters) {
        // A mapped letter is listed only while its mount point is an existing folder.
        if (QFileInfo(TxPath::GetDriveMountPoint(c)).isDir())
            ssList.Add(c + ASuffix);
    }
    return ssList.Count() > 0;
}

bool TxFile::GetDriverList_AZ(TStrings& ssList, const QString& ASuffix)
{
    return xfile_detail::FillDriveLetters(ssList, ASuffix, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

bool TxFile::GetDriverList_CZ(TStrings& ssList, const QString& ASuffix)
{
    return xfile_detail::FillDriveLetters(ssList, ASuffix, QStringLiteral("CDEFGHIJKLMNOPQRSTUVWXYZ"));
}

bool TxFile::GetDriverList_NoCDROM(TStrings& ssList, const QString& ASuffix)
{
    return xfile_detail::FilterDrives(ssList, ASuffix, &xfile_detail::IsNotOptical);
}

bool TxFile::GetDriverList_FlashDisk(TStrings& ssList, const QString& ASuffix)
{
    return xfile_detail::FilterDrives(ssList, ASuffix, &xfile_detail::IsRemovable);
}

double TxFile::GetDiskFreeSpaceKB(const QString& ADiskName)
{
    const qint64 bytes = xfile_detail::AvailableBytes(ADiskName);
    // An unknown amount becomes 0, which looks the same as a full disk; AvailableBytes keeps the
    // two apart with -1. The MB and GB methods build on this value: 1572864 bytes are 1536 KB or
    // 1.5 MB.
    return bytes < 0 ? 0.0 : static_cast<double>(bytes) / 1024.0;
}

double TxFile::GetDiskFreeSpaceMB(const QString& ADiskName)
{
    return GetDiskFreeSpaceKB(ADiskName) / 1024.0;
}

double TxFile::GetDiskFreeSpaceGB(const QString& ADiskName)
{
    return GetDiskFreeSpaceKB(ADiskName) / 1024.0 / 1024.0;
}

qint64 TxFile::AvailableBytes(const QString& ADiskName)
{
    return xfile_detail::AvailableBytes(ADiskName);
}

bool TxFile::DiskSpaceIsLess(const QString& ADiskName, quint32 ASize)
{
    const qint64 bytes = xfile_detail::AvailableBytes(ADiskName);
    // ASize is in bytes. If the free space cannot be determined the answer is false, so a failed
    // query is not reported as a shortage.
    return bytes >= 0 && bytes < static_cast<qint64>(ASize);
}

void TxFile::SetFreeSpaceSource(TFreeSpaceSource ASource)
{
    QMutexLocker locker(&xfile_detail::FreeSpaceState().lock);
    // An empty source brings back the system query. A query already running keeps the copy it
    // took, so the change takes effect from the next one.
    xfile_detail::FreeSpaceState().source = std::move(ASource);
}
