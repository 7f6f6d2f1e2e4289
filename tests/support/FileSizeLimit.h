#pragma once
// A full disk as a test sees it: a resource limit on the size of every file
// the process writes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>

namespace filesizelimit {

// While it lives, a write that would make any file of this process longer
// than ABytes fails, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t ABytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_kept);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {ABytes, m_kept.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_kept);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_kept {};
    void (*m_signal)(int) = nullptr;
};

// A file's bytes, to see that one written before stays whole; "<missing>"
// when it cannot be read.
inline QByteArray FileBytes(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes an older file in place of the one a save will replace.
inline bool WriteOlderFile(const QString& APath, const QByteArray& ABytes)
{
    QFile f(APath);
    return f.open(QIODevice::WriteOnly) && f.write(ABytes) == ABytes.size();
}

} // namespace filesizelimit
