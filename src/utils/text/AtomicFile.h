#pragma once
// Whole-file writes that never leave a half-written file: the content goes
// to a temporary file beside the target, which replaces the target only once
// everything was written. A failed or cancelled write leaves the old file as
// it was and removes the temporary one.

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

namespace TAtomicFile {

enum class Result { Written, NotOpened, Cancelled, NotCommitted };

// `fill` writes the content into the open temporary file; false cancels.
// `directFallback`: where no temporary file can be made beside the target
// (a folder without create rights), the target is written in place.
// `error`, when given, gets the reason of a failure in a shop's words
// (ReasonText).
Result Write(const QString& path, const std::function<bool(QFileDevice&)>& fill, bool directFallback = false,
    QString* error = nullptr);
// The bytes as the whole file; true when they are in place.
bool WriteBytes(
    const QString& path, const QByteArray& bytes, bool directFallback = false, QString* error = nullptr);
// A copy of the file `source` as the whole file `path`, with its permissions
// and last-write time; until the copy is whole the old `path` stays. A copy
// onto its own source is refused.
bool CopyFile(const QString& source, const QString& path, QString* error = nullptr);
// Why a file was not written, in a shop's words, from the system's text of it
// (a full disk, no right to write there, no such folder); another reason is
// given as the system words it.
QString ReasonText(const QString& systemText);
// The same words for a system error number (errno); empty for a number
// without them.
QString ErrnoText(int code);
// What a shop is told of a file not saved: what it was, where, why, and that
// a file already there was left as it was.
QString NotSavedText(const QString& what, const QString& path, const QString& reason);

} // namespace TAtomicFile
