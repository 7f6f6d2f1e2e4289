// Check codes over whole files and the configuration block at a file's end.
#include "utils/system/xFile.h"

#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/xString.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

namespace xfilecheck_detail {

// Codes stored by earlier runs are compared against new ones: never change these.
constexpr qint64 TextModulus = 1000003; // GetFileCRCCode, _201208, _LanshanPrint_01
constexpr qint64 TextMultiplier = 131; // _201208, _LanshanPrint_01
constexpr qint64 SlipModulus = 65521;
constexpr qint64 SlipMultiplier = 257;

// code = (code + w * unit) mod M over every unit. The weight is brought into
// [0, M) first, so the sum never overflows and the code is never negative.
template <typename Units> qint64 RunningCode(const Units& units, qint64 weight, qint64 modulus)
{
    // A C++ remainder keeps the sign of the dividend, so one % is not enough for a negative
    // weight: with modulus 1000003, -1 % modulus is -1, adding the modulus gives 1000002, and the
    // last % brings weights that were already positive back into range.
    const qint64 w = ((weight % modulus) + modulus) % modulus;
    qint64 code = 0;
    // Units 65 and 66 with weight 131 and modulus 1000003 give 8515, then 8515 + 8646 = 17161.
    // Without units the code stays 0.
    for (const auto unit : units)
        code = (code + w * static_cast<qint64>(unit)) % modulus;
    return code;
}

QList<char16_t> TextUnits(const QString& text)
{
    QList<char16_t> units;
    units.reserve(text.size());
    for (const QChar c : text)
        units.append(c.unicode());
    return units;
}

// The cast matters where char is signed: byte 0xE4 would otherwise count as -28 instead of 228 and
// give a different code.
QList<quint8> ByteUnits(const QByteArray& bytes)
{
    QList<quint8> units;
    units.reserve(bytes.size());
    for (const char b : bytes)
        units.append(static_cast<quint8>(b));
    return units;
}

// A failed load leaves the local array empty, so a missing or unreadable file gets the same code
// as an empty one, "0-0".
QByteArray FileBytes(const QString& path)
{
    QByteArray bytes;
    TxFile::LoadFromFile_AsBytes(path, bytes);
    return bytes;
}

QString LengthAndCode(qsizetype length, qint64 code)
{
    return QStringLiteral("%1-%2").arg(length).arg(code);
}

// Low byte first whatever the machine's byte order: U+4E2D becomes 2D 4E. Neither a length nor a
// terminator is added, so whoever reads the block back must know its character count.
QByteArray TextBlock(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace xfilecheck_detail

// --- check codes ---

int TxFile::GetFileCRCCode(const QString& AFilePath, int ACRC)
{
    const QString text = TxString::LoadStringFromFile(TxPath::ToLocalPath(AFilePath));
    return static_cast<int>(xfilecheck_detail::RunningCode(
        xfilecheck_detail::TextUnits(text), ACRC, xfilecheck_detail::TextModulus));
}

QString TxFile::GetFileCrcCode_201208(const QString& AFilePath)
{
    const QString text = TxString::LoadStringFromFile(TxPath::ToLocalPath(AFilePath));
    const qint64 code = xfilecheck_detail::RunningCode(xfilecheck_detail::TextUnits(text),
        xfilecheck_detail::TextMultiplier, xfilecheck_detail::TextModulus);
    // The length counts UTF-16 units of the loaded text, not bytes of the file as in the two codes
    // below.
    return xfilecheck_detail::LengthAndCode(text.size(), code);
}

QString TxFile::GetFileCrcCode_SlipPrint_01(const QString& AFilePath)
{
    const QByteArray bytes = xfilecheck_detail::FileBytes(AFilePath);
    const qint64 code = xfilecheck_detail::RunningCode(xfilecheck_detail::ByteUnits(bytes),
        xfilecheck_detail::SlipMultiplier, xfilecheck_detail::SlipModulus);
    return xfilecheck_detail::LengthAndCode(bytes.size(), code);
}

QString TxFile::GetFileCrcCode_LanshanPrint_01(const QString& AFilePath)
{
    const QByteArray bytes = xfilecheck_detail::FileBytes(AFilePath);
    const qint64 code = xfilecheck_detail::RunningCode(xfilecheck_detail::ByteUnits(bytes),
        xfilecheck_detail::TextMultiplier, xfilecheck_detail::TextModulus);
    return xfilecheck_detail::LengthAndCode(bytes.size(), code);
}

// --- configuration block ---

bool TxFile::Config_AppendToStreamEnd(QBuffer* Stream, const void* ABuf, int ALen)
{
    if (!Stream || ALen < 0 || (ALen > 0 && !ABuf))
        return false;
    // ReadWrite keeps the bytes a closed buffer already holds; the buffer is left open for the
    // caller.
    if (!Stream->isOpen() && !Stream->open(QIODevice::ReadWrite))
        return false;
    // The caller's position may be anywhere, so it is moved to the end first; otherwise the block
    // could overwrite earlier bytes.
    if (!Stream->isWritable() || !Stream->seek(Stream->size()))
        return false;
    return Stream->write(static_cast<const char*>(ABuf), ALen) == ALen;
}

bool TxFile::Config_AppendToFileEnd(const QString& AFilePath, const void* ABuf, int ALen)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || ALen < 0 || (ALen > 0 && !ABuf) || !QFileInfo(local).isFile())
        return false;
    QFile in(local);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = in.readAll();
    // readAll() returns whatever it got before an error; without this check a partly read file
    // would be written back over the complete one.
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();
    content.append(static_cast<const char*>(ABuf), ALen);
    // The whole file is rewritten: beside it first, then renamed over it.
    return TAtomicFile::WriteBytes(local, content);
}

bool TxFile::Config_ReadFromFileEnd(const QString& AFilePath, void* ABuf, int ALen)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || ALen < 0 || (ALen > 0 && !ABuf) || !QFileInfo(local).isFile())
        return false;
    QFile f(local);
    // The size is tested before the seek so that the offset cannot be negative: 100 bytes and ALen
    // 16 start at 84.
    if (!f.open(QIODevice::ReadOnly) || f.size() < ALen || !f.seek(f.size() - ALen))
        return false;
    const QByteArray block = f.read(ALen);
    if (block.size() != ALen)
        return false;
    // ALen 0 is accepted with a null ABuf, and memcpy must not get a null pointer even for zero
    // bytes.
    if (ALen > 0)
        std::memcpy(ABuf, block.constData(), static_cast<size_t>(ALen));
    return true;
}

bool TxFile::Config_AppendToStreamEnd(QBuffer* Stream, const QString& sBuf)
{
    const QByteArray block = xfilecheck_detail::TextBlock(sBuf);
    return Config_AppendToStreamEnd(Stream, block.constData(), static_cast<int>(block.size()));
}

QString TxFile::Config_ReadFromFileEnd(const QString& AFilePath, int ALen)
{
    // ALen counts characters; above 1073741823 doubling it would overflow int.
    if (ALen <= 0 || ALen > std::numeric_limits<int>::max() / 2)
        return QString();
    QByteArray block(ALen * 2, '\0');
    if (!Config_ReadFromFileEnd(AFilePath, block.data(), ALen * 2))
        return QString();
    QString text(ALen, QChar(0));
    // Reverses TextBlock: 2D 4E gives 0x2D | 0x4E00 = 0x4E2D. NUL characters are kept, so the text
    // has exactly ALen characters.
    for (int i = 0; i < ALen; ++i)
        text[i] = QChar(static_cast<char16_t>(
            static_cast<quint8>(block.at(2 * i)) | (static_cast<quint8>(block.at(2 * i + 1)) << 8)));
    return text;
}
