/*
 * Reduces a text or a file to an MD5 digest. The text forms share one path: the UTF-8 bytes are
 * hashed to 16 raw bytes, and the other text methods only encode those as hex or Base64.
 */
#include "utils/system/xMessageDigest5.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

QByteArray TxMessageDigest5::HashString_UTF8_ToBytes(const QString& S)
{
    return QCryptographicHash::hash(S.toUtf8(), QCryptographicHash::Md5);
}

QString TxMessageDigest5::HashString_UTF8_ToHex(const QString& S)
{
    return GetMD5StringUpper(S);
}

QString TxMessageDigest5::GetMD5StringUpper(const QString& S)
{
    return QString::fromLatin1(HashString_UTF8_ToBytes(S).toHex().toUpper());
}

QString TxMessageDigest5::GetMD5StringLower(const QString& S)
{
    return QString::fromLatin1(HashString_UTF8_ToBytes(S).toHex());
}

QString TxMessageDigest5::HashString_UTF8_ToBase64(const QString& S)
{
    return QString::fromLatin1(HashString_UTF8_ToBytes(S).toBase64());
}

QString TxMessageDigest5::GetFileMD5_Upper(const QString& AFilePath)
{
    if (AFilePath.isEmpty() || !QFileInfo(AFilePath).isFile())
        return QString();
    QFile f(AFilePath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the device to its end, and false means it could not, so no digest of a partial
    // file gets out.
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex().toUpper());
}
