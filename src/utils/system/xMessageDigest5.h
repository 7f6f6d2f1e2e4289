#pragma once
// MD5 of a text's UTF-8 bytes (no byte-order mark) in the forms the web
// clients put into their requests, and of a file. The upper-case hex form is
// the signature digest of the courier clients and the local-network
// rendezvous; the Base64 form is the one of the gateway requests.

#include <QByteArray>
#include <QString>

class TxMessageDigest5 {
public:
    TxMessageDigest5() = delete;

    static QByteArray HashString_UTF8_ToBytes(const QString& S); // 16 bytes
    static QString HashString_UTF8_ToHex(const QString& S); // upper case
    static QString GetMD5StringUpper(const QString& S);
    static QString GetMD5StringLower(const QString& S);
    // 24 characters ending in "==": "abc" -> "kAFQmDzST7DWlj99KOF/cg==".
    static QString HashString_UTF8_ToBase64(const QString& S);
    // Upper-case hex of the file's bytes; "" when the path is empty, the file
    // is missing, or it cannot be opened or read.
    static QString GetFileMD5_Upper(const QString& AFilePath);
};
