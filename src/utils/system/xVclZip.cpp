#include "utils/system/xVclZip.h"

#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace xvclzip_detail {

constexpr qint64 ChunkSize = 256 * 1024;

QString WithSlash(const QString& dir)
{
    QString d = TxPath::ToLocalPath(dir);
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// The password as the archive stores it; empty means none.
QByteArray PasswordBytes(const QString& password)
{
    return password.isEmpty() ? QByteArray() : prim::ToAnsi(password);
}

const char* PasswordPtr(const QByteArray& bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// The entry's path below the target folder, or false when it would leave it.
bool SafeRelativePath(const QString& entryName, QString& rel)
{
    rel = entryName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(rel).hasMatch())
        return false;
    const QStringList parts = rel.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    const bool isDir = rel.endsWith(QLatin1Char('/'));
    rel = QDir::cleanPath(rel);
    if (rel == QLatin1String("."))
        return false;
    if (isDir)
        rel += QLatin1Char('/');
    return true;
}

void SetNameCodec(QuaZip& zip)
{
    // Archives made on Chinese Windows carry GBK names without the UTF-8 mark.
    if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
        zip.setFileNameCodec(gbk);
}

// The traditional zip encryption: the key schedule over CRC-32 steps.
struct CryptKeys {
    quint32 k0 = 305419896u;
    quint32 k1 = 591751049u;
    quint32 k2 = 878082192u;

    static quint32 Crc(quint32 crc, quint8 b)
    {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        return crc;
    }
    void Update(quint8 c)
    {
        k0 = Crc(k0, c);
        k1 = (k1 + (k0 & 0xFFu)) * 134775813u + 1u;
        k2 = Crc(k2, quint8(k1 >> 24));
    }
    quint8 Next() const
    {
        const quint32 t = (k2 | 2u) & 0xFFFFu;
        return quint8((t * (t ^ 1u)) >> 8);
    }
};

// The decoding itself cannot tell a wrong password when an entry is empty,
// so the check byte of the encryption header is compared first.
bool PasswordFits(QuaZip& zip, const QByteArray& password)
{
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(zip.getUnzFile(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (!(info.flag & 1u))
        return true;
    if (password.isEmpty())
        return false;
    QuaZipFile raw(&zip);
    int method = 0;
    int level = 0;
    if (!raw.open(QIODevice::ReadOnly, &method, &level, true, nullptr))
        return false;
    const QByteArray header = raw.read(12);
    raw.close();
    if (header.size() != 12)
        return false;
    CryptKeys keys;
    for (const char c : password)
        keys.Update(quint8(c));
    quint8 last = 0;
    for (const char c : header) {
        last = quint8(c) ^ keys.Next();
        keys.Update(last);
    }
    // With a trailing data descriptor (or from writers that had no check sum
    // yet) the check byte comes from the time instead.
    const bool byCrc = last == quint8(info.crc >> 24);
    const bool byTime = ((info.flag & 8u) || info.crc == 0) && last == quint8((info.dosDate >> 8) & 0xFFu);
    return byCrc || byTime;
}

// Unpacks the current entry to `target`; a failed entry leaves nothing behind.
bool UnpackCurrent(QuaZip& zip, const QString& target, const QByteArray& password, QString& error)
{
    const QFileInfo fi(target);
    if (!QDir().mkpath(fi.absolutePath())) {
        error = QStringLiteral("无法创建文件夹：%1").arg(fi.absolutePath());
        return false;
    }
    QuaZipFile in(&zip);
    if (!PasswordFits(zip, password) || !in.open(QIODevice::ReadOnly, PasswordPtr(password))) {
        error = QStringLiteral("解压失败（密码错误或文件损坏）：%1").arg(fi.fileName());
        return false;
    }
    // A link in the target folder must not redirect what we write.
    if (fi.isSymLink())
        QFile::remove(target);
    const auto fill = [&](QFileDevice& out) {
        bool ok = true;
        while (ok && !in.atEnd()) {
            const QByteArray chunk = in.read(ChunkSize);
            if (chunk.isEmpty() && in.getZipError() != UNZ_OK)
                ok = false;
            else if (out.write(chunk) != chunk.size())
                ok = false;
            if (chunk.isEmpty())
                break;
        }
        in.close();
        // A wrong password or damaged data: the check sum does not match.
        return ok && in.getZipError() == UNZ_OK;
    };
    switch (TAtomicFile::Write(target, fill)) {
    case TAtomicFile::Result::Written:
        break;
    case TAtomicFile::Result::Cancelled:
        error = QStringLiteral("解压失败（密码错误或文件损坏）：%1").arg(fi.fileName());
        return false;
    default:
        error = QStringLiteral("无法写入文件：%1").arg(target);
        return false;
    }
    return true;
}

// An archive without entries is refused by the zip reader like a damaged
// one; its end record says it is empty.
bool IsEmptyArchive(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22)
        return false;
    const qint64 tail = qMin<qint64>(f.size(), 22 + 65535);
    f.seek(f.size() - tail);
    const QByteArray bytes = f.read(tail);
    for (qsizetype at = bytes.size() - 22; at >= 0; --at) {
        if (bytes.at(at) == 'P' && bytes.mid(at, 4) == QByteArray("PK\x05\x06", 4)) {
            const auto entries = quint16(quint8(bytes.at(at + 10)) | (quint8(bytes.at(at + 11)) << 8));
            return entries == 0;
        }
    }
    return false;
}

struct UnpackResult {
    bool opened = false;
    int entryCount = 0;
    int filesUnpacked = 0;
    QString firstEntryPath; // set when the first entry was unpacked
    QString error;
};

UnpackResult UnpackAll(const QString& zipPath, const QString& outDir, const QString& password)
{
    UnpackResult r;
    const QString local = TxPath::ToLocalPath(zipPath);
    QuaZip zip(local);
    SetNameCodec(zip);
    if (local.isEmpty() || outDir.isEmpty() || !zip.open(QuaZip::mdUnzip)) {
        r.opened = !local.isEmpty() && IsEmptyArchive(local);
        if (!r.opened)
            r.error = QStringLiteral("无法打开zip文件：%1").arg(zipPath);
        return r;
    }
    r.opened = true;
    r.entryCount = zip.getEntriesCount();
    // Every name is checked before anything is written.
    QStringList rels;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        QString rel;
        if (!SafeRelativePath(name, rel)) {
            r.error = QStringLiteral("zip内文件路径超出解压目录，已拒绝解压：%1").arg(name);
            return r;
        }
        rels.append(rel);
    }
    r.entryCount = int(rels.size());
    const QString dir = WithSlash(outDir);
    const QByteArray pwd = PasswordBytes(password);
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const QString& rel = rels.at(index);
        const QString target = dir + rel;
        bool ok = false;
        if (rel.endsWith(QLatin1Char('/'))) {
            ok = QDir().mkpath(target);
            if (!ok)
                r.error = QStringLiteral("无法创建文件夹：%1").arg(target);
        } else {
            ok = UnpackCurrent(zip, target, pwd, r.error);
            if (ok)
                ++r.filesUnpacked;
        }
        if (ok && index == 0)
            r.firstEntryPath = rel.endsWith(QLatin1Char('/')) ? target.chopped(1) : target;
    }
    return r;
}

bool AddFile(QuaZip& zip, const QString& entryName, const QString& filePath, const QByteArray& password,
    QString& error)
{
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取文件：%1").arg(filePath);
        return false;
    }
    // An empty file has nothing to hide, and the zip writer would mark it
    // with a check byte other programs take for a wrong password.
    const QByteArray pwd = in.size() > 0 ? password : QByteArray();
    quint32 crc = 0;
    if (!pwd.isEmpty()) {
        // The encryption header needs the check sum before the data.
        QuaCrc32 sum;
        while (!in.atEnd())
            sum.update(in.read(ChunkSize));
        crc = sum.value();
        in.seek(0);
    }
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, filePath), PasswordPtr(pwd), crc)) {
        error = QStringLiteral("无法写入zip文件：%1").arg(entryName);
        return false;
    }
    bool ok = in.error() == QFileDevice::NoError;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        ok = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    out.close();
    if (!ok || out.getZipError() != ZIP_OK) {
        error = QStringLiteral("无法写入zip文件：%1").arg(entryName);
        return false;
    }
    return true;
}

bool AddFolderEntry(QuaZip& zip, const QString& entryName, const QString& dirPath, QString& error)
{
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, dirPath))) {
        error = QStringLiteral("无法写入zip文件：%1").arg(entryName);
        return false;
    }
    out.close();
    return out.getZipError() == ZIP_OK;
}

bool AddFolder(QuaZip& zip, const QString& dirPath, const QByteArray& password, QString& error)
{
    const QDir base = QFileInfo(dirPath).dir();
    if (!AddFolderEntry(zip, QFileInfo(dirPath).fileName() + QLatin1Char('/'), dirPath, error))
        return false;
    QDirIterator it(dirPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();
    for (const QString& path : paths) {
        const QFileInfo fi(path);
        const QString rel = base.relativeFilePath(path);
        const bool ok = fi.isDir() ? AddFolderEntry(zip, rel + QLatin1Char('/'), path, error)
                                   : AddFile(zip, rel, path, password, error);
        if (!ok)
            return false;
    }
    return true;
}

bool Pack(const QStringList& paths, const QString& outZipPath, const QString& password, QString& error)
{
    if (paths.isEmpty()) {
        error = QStringLiteral("没有要压缩的文件");
        return false;
    }
    for (const QString& p : paths) {
        if (!QFileInfo::exists(p)) {
            error = QStringLiteral("文件不存在：%1").arg(p);
            return false;
        }
    }
    const QString local = TxPath::ToLocalPath(outZipPath);
    const QFileInfo target(local);
    if (local.isEmpty() || (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))) {
        error = QStringLiteral("无法写入zip文件：%1").arg(outZipPath);
        return false;
    }
    // Built in a temporary file that replaces the target only when complete.
    const auto fill = [&](QFileDevice& out) {
        QuaZip zip(&out);
        zip.setAutoClose(false);
        zip.setUtf8Enabled(true);
        // Sizes go in the local headers, so the password check byte is the
        // one every zip program expects (the CRC's, not the time's).
        zip.setDataDescriptorWritingEnabled(false);
        bool ok = zip.open(QuaZip::mdCreate);
        const QByteArray pwd = PasswordBytes(password);
        for (qsizetype i = 0; ok && i < paths.size(); ++i) {
            const QFileInfo fi(paths.at(i));
            ok = fi.isDir() ? AddFolder(zip, fi.absoluteFilePath(), pwd, error)
                            : AddFile(zip, fi.fileName(), fi.absoluteFilePath(), pwd, error);
        }
        zip.close();
        return ok && zip.getZipError() == ZIP_OK;
    };
    if (TAtomicFile::Write(target.absoluteFilePath(), fill) != TAtomicFile::Result::Written) {
        if (error.isEmpty())
            error = QStringLiteral("无法写入zip文件：%1").arg(outZipPath);
        return false;
    }
    return true;
}

} // namespace xvclzip_detail

bool TxVclZip::UnZipAllFilesToDir(
    const QString& AZipFilePath, const QString& AOutDir, const QString& APassword)
{
    QString error;
    return UnZipAllFilesToDir(AZipFilePath, AOutDir, APassword, error);
}

bool TxVclZip::UnZipAllFilesToDir(
    const QString& AZipFilePath, const QString& AOutDir, const QString& APassword, QString& AError)
{
    const xvclzip_detail::UnpackResult r = xvclzip_detail::UnpackAll(AZipFilePath, AOutDir, APassword);
    AError = r.error;
    return r.filesUnpacked > 0;
}

bool TxVclZip::HasUnsafeEntry(const QString& AZipFilePath, QString& AName)
{
    AName.clear();
    QuaZip zip(TxPath::ToLocalPath(AZipFilePath));
    xvclzip_detail::SetNameCodec(zip);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        QString rel;
        if (!xvclzip_detail::SafeRelativePath(name, rel)) {
            AName = name;
            return true;
        }
    }
    return false;
}

QString TxVclZip::UnZipFirstFile_ToDir(
    const QString& AZipFilePath, const QString& AOutDir, const QString& APassword, QString& AError)
{
    const xvclzip_detail::UnpackResult r = xvclzip_detail::UnpackAll(AZipFilePath, AOutDir, APassword);
    AError = r.error;
    if (r.opened && r.entryCount == 0 && AError.isEmpty())
        AError = QStringLiteral("zip内文件个数为%1").arg(r.entryCount);
    return r.firstEntryPath;
}

QString TxVclZip::UnZipFirstFile_ToDir(
    const QString& AZipFilePath, const QString& AOutDir, const QString& APassword)
{
    QString error;
    return UnZipFirstFile_ToDir(AZipFilePath, AOutDir, APassword, error);
}

bool TxVclZip::UnZipFirstFile_ToFile(
    const QString& AZipFilePath, const QString& AOutFilePath, const QString& APassword, QString& AError)
{
    const QString zipFolder = QFileInfo(TxPath::ToLocalPath(AZipFilePath)).absolutePath();
    const QString unpacked = UnZipFirstFile_ToDir(AZipFilePath, zipFolder, APassword, AError);
    if (unpacked.isEmpty())
        return false;
    const QString target = TxPath::ToLocalPath(AOutFilePath);
    if (!target.isEmpty() && unpacked == QFileInfo(target).absoluteFilePath())
        return true;
    if (target.isEmpty() || !QFile::rename(unpacked, target)) {
        AError = QStringLiteral("无法移动文件到%1").arg(AOutFilePath);
        return false;
    }
    return true;
}

bool TxVclZip::UnZipFirstFile_ToFile(
    const QString& AZipFilePath, const QString& AOutFilePath, const QString& APassword)
{
    QString error;
    return UnZipFirstFile_ToFile(AZipFilePath, AOutFilePath, APassword, error);
}

bool TxVclZip::ZipFiles(const TStrings& AFiles, const QString& AOutZipFilePath, const QString& APassword)
{
    QString error;
    return ZipFiles(AFiles, AOutZipFilePath, APassword, error);
}

bool TxVclZip::ZipFiles(
    const TStrings& AFiles, const QString& AOutZipFilePath, const QString& APassword, QString& AError)
{
    AError.clear();
    QStringList paths;
    for (int i = 0; i < AFiles.Count(); ++i)
        paths.append(TxPath::ToLocalPath(AFiles.Strings(i)));
    return xvclzip_detail::Pack(paths, AOutZipFilePath, APassword, AError);
}

bool TxVclZip::ZipSingleFile(
    const QString& ASrcFilePath, const QString& AOutZipFilePath, const QString& APassword)
{
    QString error;
    return xvclzip_detail::Pack(
        QStringList {TxPath::ToLocalPath(ASrcFilePath)}, AOutZipFilePath, APassword, error);
}
