#pragma once
// The older MD5 with upper-case hex output. Its text form digests only the
// first Length(S) bytes of the text's UTF-16LE form ("abc" -> the bytes
// 61 00 62; one Chinese character -> its low byte), because it once took the
// character count for the byte count. Ini section names and other stored
// keys were made with it, so it must stay exactly so: use
// TxMessageDigest5 for anything new.

#include <QString>

class TxMD5 {
public:
    TxMD5() = delete;

    static QString GetMD5Code_ByString(const QString& S);
    // The whole file; a missing, empty or unreadable file gives the digest of
    // empty input, D41D8CD98F00B204E9800998ECF8427E.
    static QString GetMD5Code_ByFile(const QString& AFilePath);
};
