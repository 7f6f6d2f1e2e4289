#include "utils/text/AtomicFile.h"

#include <QSaveFile>

namespace TAtomicFile {

Result Write(
    const QString& path, const std::function<bool(QFileDevice&)>& fill, bool directFallback, QString* error)
{
    if (path.isEmpty())
        return Result::NotOpened;
    QSaveFile file(path);
    file.setDirectWriteFallback(directFallback);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return Result::NotOpened;
    }
    if (!fill(file)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return Result::Cancelled;
    }
    // Writes are buffered: a disk that takes only part of them (full, over
    // quota) is seen at the flush, which the commit would not report.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return Result::NotCommitted;
    }
    // A write error on the way makes the commit fail and discard the file.
    if (file.commit())
        return Result::Written;
    if (error)
        *error = file.errorString();
    return Result::NotCommitted;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, bool directFallback, QString* error)
{
    return Write(
               path, [&bytes](QFileDevice& f) { return f.write(bytes) == bytes.size(); }, directFallback,
               error)
        == Result::Written;
}

} // namespace TAtomicFile
