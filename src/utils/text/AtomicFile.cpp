#include "utils/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace atomicfile_detail {

struct KnownError {
    int Code;
    const char16_t* Words;
};

// The reasons a shop can act on, in its words.
const KnownError knownErrors[] {
    {ENOSPC, u"磁盘空间不足，文件没有写完。"},
    {EDQUOT, u"磁盘空间不足（超过了允许使用的空间），文件没有写完。"},
    {EFBIG, u"磁盘空间不足（文件超过了允许的大小），文件没有写完。"},
    {EACCES, u"没有写入这个位置的权限。"},
    {EPERM, u"没有写入这个位置的权限。"},
    {EROFS, u"这个磁盘是只读的，不能写入。"},
    {ENOENT, u"保存的文件夹不存在。"},
    {ENOTDIR, u"保存的文件夹不存在（路径中有同名的文件）。"},
    {EISDIR, u"已经有一个同名的文件夹。"},
    {EIO, u"磁盘读写出错。"},
};

// AErrno: the system's error number right after the failing call; Qt's text
// of a failed write is at times only "Unknown error".
TAtomicFile::Result Failed(TAtomicFile::Result AResult, const QFileDevice& AFile, int AErrno, QString* AError)
{
    if (AError) {
        *AError = TAtomicFile::ErrnoText(AErrno);
        if (AError->isEmpty())
            *AError = TAtomicFile::ReasonText(AFile.errorString());
    }
    return AResult;
}

} // namespace atomicfile_detail

namespace TAtomicFile {

using atomicfile_detail::Failed;

Result Write(
    const QString& path, const std::function<bool(QFileDevice&)>& fill, bool directFallback, QString* error)
{
    if (path.isEmpty())
        return Result::NotOpened;
    QSaveFile file(path);
    file.setDirectWriteFallback(directFallback);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failed(Result::NotOpened, file, errno, error);
    errno = 0;
    if (!fill(file)) {
        const Result r = Failed(Result::Cancelled, file, errno, error);
        file.cancelWriting();
        return r;
    }
    // Writes are buffered: a disk that takes only part of them (full, over
    // quota) is seen at the flush, which the commit would not report.
    errno = 0;
    if (!file.flush()) {
        const Result r = Failed(Result::NotCommitted, file, errno, error);
        file.cancelWriting();
        return r;
    }
    // A write error on the way makes the commit fail and discard the file.
    errno = 0;
    if (file.commit())
        return Result::Written;
    return Failed(Result::NotCommitted, file, errno, error);
}

bool WriteBytes(const QString& path, const QByteArray& bytes, bool directFallback, QString* error)
{
    return Write(
               path, [&bytes](QFileDevice& f) { return f.write(bytes) == bytes.size(); }, directFallback,
               error)
        == Result::Written;
}

bool CopyFile(const QString& source, const QString& path, QString* error)
{
    const QFileInfo srcInfo(source);
    QFile in(source);
    if (!srcInfo.isFile() || !in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("原文件无法读取：%1").arg(QDir::toNativeSeparators(source));
        return false;
    }
    const QFileInfo destInfo(path);
    if (destInfo.exists() && destInfo.canonicalFilePath() == srcInfo.canonicalFilePath()) {
        if (error)
            *error = QStringLiteral("原文件和目标文件是同一个文件。");
        return false;
    }
    const auto fill = [&](QFileDevice& out) {
        constexpr qint64 chunkSize = 1 << 20;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(chunkSize);
            if (chunk.isEmpty() || out.write(chunk) != chunk.size())
                return false;
        }
        if (!out.flush())
            return false;
        out.setPermissions(in.permissions());
        out.setFileTime(srcInfo.lastModified(), QFileDevice::FileModificationTime);
        return true;
    };
    return Write(path, fill, false, error) == Result::Written;
}

QString ErrnoText(int code)
{
    for (const atomicfile_detail::KnownError& k : atomicfile_detail::knownErrors)
        if (k.Code == code)
            return QString::fromUtf16(k.Words);
    return QString();
}

QString ReasonText(const QString& systemText)
{
    // The system's text is qt_error_string of the failing call's errno.
    for (const atomicfile_detail::KnownError& k : atomicfile_detail::knownErrors)
        if (systemText == qt_error_string(k.Code))
            return QString::fromUtf16(k.Words);
    if (systemText.trimmed().isEmpty())
        return QStringLiteral("文件没有写入（原因不明）。");
    return QStringLiteral("文件没有写入（系统提示：%1）。").arg(systemText);
}

QString NotSavedText(const QString& what, const QString& path, const QString& reason)
{
    QString text
        = QStringLiteral("%1没有保存：\r\n%2\r\n\r\n%3").arg(what, QDir::toNativeSeparators(path), reason);
    if (QFileInfo::exists(path))
        text += QStringLiteral("\r\n原来的文件保持不变。");
    return text;
}

} // namespace TAtomicFile
