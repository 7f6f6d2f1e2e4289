#include "utils/text/AtomicFile.h"

#include <QSaveFile>

namespace TAtomicFile {

Result Write(const QString& path, const std::function<bool(QFileDevice&)>& fill, bool directFallback)
{
    if (path.isEmpty())
        return Result::NotOpened;
    QSaveFile file(path);
    file.setDirectWriteFallback(directFallback);
    if (!file.open(QIODevice::WriteOnly))
        return Result::NotOpened;
    if (!fill(file)) {
        file.cancelWriting();
        return Result::Cancelled;
    }
    // A write error on the way makes the commit fail and discard the file.
    return file.commit() ? Result::Written : Result::NotCommitted;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, bool directFallback)
{
    return Write(
               path, [&bytes](QFileDevice& f) { return f.write(bytes) == bytes.size(); }, directFallback)
        == Result::Written;
}

} // namespace TAtomicFile
