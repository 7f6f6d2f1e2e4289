#pragma once
// Every UTF-8 byte of a text written as "%XX", letters included, as one
// search engine wants its query words; and the way back.

#include <QIODevice>
#include <QString>

class TxEncode {
public:
    TxEncode() = delete;

    // "a中" -> "%61%E4%B8%AD"; "" -> "".
    static QString ChsToUTF8_Baidu(const QString& AChsStr);
    // The text is cut at every "%" (empty pieces dropped); each piece is a
    // hexadecimal number whose low 8 bits are one byte; the bytes are read as
    // UTF-8. A piece that is no hexadecimal number makes the text undecodable:
    // the result is empty and *AOk false.
    static QString UTF8ToChs_Baidu(const QString& AChsStr, bool* AOk = nullptr);
    // Kept for the callers that still name it: reads nothing and yields "".
    static QString Stream_to_Base64(QIODevice* ms, bool ADeleteCRLF);
};
