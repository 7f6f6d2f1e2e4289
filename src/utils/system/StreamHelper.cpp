#include "utils/system/StreamHelper.h"

#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace streamhelper_detail {

// A memory stream is usable as soon as it exists, as the platform's is.
bool Ready(QIODevice& s)
{
    if (s.isOpen())
        return true;
    if (auto* buffer = qobject_cast<QBuffer*>(&s))
        return buffer->open(QIODevice::ReadWrite);
    return false;
}

// Compares the first bytes without moving the stream.
bool StartsWith(QIODevice& s, const QByteArray& signature)
{
    if (!Ready(s) || !s.isReadable() || s.size() < signature.size())
        return false;
    const qint64 keep = s.pos();
    s.seek(0);
    const QByteArray head = s.read(signature.size());
    s.seek(keep);
    return head == signature;
}

// Only 0-9 and A-F are digits here; everything else reads as 0.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

} // namespace streamhelper_detail

namespace TStreamHelper {

void Clear(QIODevice& AStream)
{
    if (!streamhelper_detail::Ready(AStream))
        return;
    if (AStream.isWritable()) {
        if (auto* buffer = qobject_cast<QBuffer*>(&AStream)) {
            AStream.seek(0);
            buffer->buffer().clear();
        } else if (auto* file = qobject_cast<QFileDevice*>(&AStream)) {
            file->resize(0);
        }
    }
    AStream.seek(0);
}

void SeekToEnd(QIODevice& AStream)
{
    if (streamhelper_detail::Ready(AStream))
        AStream.seek(AStream.size());
}

int AppendBuffer(QIODevice& AStream, const char* ABuffer, int ACount)
{
    if (!ABuffer || ACount <= 0 || !streamhelper_detail::Ready(AStream))
        return 0;
    SeekToEnd(AStream);
    const qint64 written = AStream.write(ABuffer, ACount);
    return written > 0 ? int(written) : 0;
}

int AppendAnsiString(QIODevice& AStream, const QByteArray& S)
{
    return AppendBuffer(AStream, S.constData(), int(S.size()));
}

int AppendWideString(QIODevice& AStream, const QString& S)
{
    QByteArray bytes;
    bytes.reserve(S.size() * 2);
    for (QChar c : S) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return AppendAnsiString(AStream, bytes);
}

int ReplaceWithAnsiString(QIODevice& AStream, const QByteArray& S)
{
    Clear(AStream);
    return AppendAnsiString(AStream, S);
}

int ReplaceWithWideString(QIODevice& AStream, const QString& S)
{
    Clear(AStream);
    return AppendWideString(AStream, S);
}

void ReplaceWithBytes(QIODevice& AStream, const QByteArray& ABytes)
{
    Clear(AStream);
    if (!ABytes.isEmpty() && streamhelper_detail::Ready(AStream))
        AStream.write(ABytes);
}

QByteArray ReadAllBytes(QIODevice& AStream)
{
    if (!streamhelper_detail::Ready(AStream) || !AStream.seek(0))
        return QByteArray();
    return AStream.read(AStream.size());
}

QByteArray ReadAnsiStringAt(QIODevice& AStream, qint64 APosition, int ACount)
{
    if (APosition < 0 || ACount <= 0 || !streamhelper_detail::Ready(AStream) || !AStream.seek(APosition))
        return QByteArray();
    return AStream.read(ACount);
}

QByteArray ReadHeadAnsiString(QIODevice& AStream, int ACount)
{
    return ReadAnsiStringAt(AStream, 0, ACount);
}

bool IsBmp(QIODevice& AStream)
{
    return streamhelper_detail::StartsWith(AStream, QByteArrayLiteral("BM"));
}

bool IsJpeg(QIODevice& AStream)
{
    return streamhelper_detail::StartsWith(AStream, QByteArrayLiteral("\xFF\xD8"));
}

bool IsPng(QIODevice& AStream)
{
    return streamhelper_detail::StartsWith(AStream, QByteArrayLiteral("\x89PNG"));
}

QString ToHexText(QIODevice& AStream)
{
    return QString::fromLatin1(ReadAllBytes(AStream).toHex().toUpper());
}

void LoadFromHexText(QIODevice& AStream, const QString& AText)
{
    if (AText.size() % 2 != 0)
        return;
    QByteArray bytes(AText.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = streamhelper_detail::HexValue(AText.at(2 * i));
        const int low = streamhelper_detail::HexValue(AText.at(2 * i + 1));
        bytes[i] = char(high * 16 + low);
    }
    ReplaceWithBytes(AStream, bytes);
}

} // namespace TStreamHelper

namespace TMemoryStreamHelper {

[[nodiscard]] bool SaveToFile_ForceDir(QBuffer& AStream, const QString& AFilePath)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty())
        return false;
    const QFileInfo fi(local);
    if (fi.isDir() || !QDir().mkpath(fi.absolutePath()))
        return false;
    return TAtomicFile::WriteBytes(fi.absoluteFilePath(), AStream.buffer());
}

} // namespace TMemoryStreamHelper
