#include "utils/system/xMD5.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace xmd5_detail {

QString UpperHex(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex().toUpper());
}

} // namespace xmd5_detail

QString TxMD5::GetMD5Code_ByString(const QString& S)
{
    // Little-endian whatever the machine, then cut to one byte per character.
    QByteArray utf16le(S.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(S.utf16(), S.size(), utf16le.data());
    utf16le.truncate(S.size());
    return xmd5_detail::UpperHex(QCryptographicHash::hash(utf16le, QCryptographicHash::Md5));
}

QString TxMD5::GetMD5Code_ByFile(const QString& AFilePath)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile f(AFilePath);
    if (!AFilePath.isEmpty() && QFileInfo(AFilePath).isFile() && f.open(QIODevice::ReadOnly)) {
        // Streamed, so a file of 4 GB or more is digested whole.
        if (!hash.addData(&f))
            hash.reset();
    }
    return xmd5_detail::UpperHex(hash.result());
}
