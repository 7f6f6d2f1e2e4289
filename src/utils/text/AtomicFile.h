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
// `error`, when given, gets the system's reason of a failure.
Result Write(const QString& path, const std::function<bool(QFileDevice&)>& fill, bool directFallback = false,
    QString* error = nullptr);
// The bytes as the whole file; true when they are in place.
bool WriteBytes(
    const QString& path, const QByteArray& bytes, bool directFallback = false, QString* error = nullptr);

} // namespace TAtomicFile
