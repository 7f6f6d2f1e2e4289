#pragma once
// Turns a text and a key into upper-case hexadecimal and back, so a stored
// name is not readable at a glance (no protection against a determined reader).
// The output is one random leading value and then one value per UTF-8 byte
// of the text, two hex digits each: an ASCII text of n characters gives
// 2 + 2n digits, and two calls on the same text give different outputs.

#include <QString>

class TxEnglishEncrypt {
public:
    TxEnglishEncrypt() = delete;

    // An empty Key means the built-in key.
    static QString Encrypt_001_Custom(const QString& Src, const QString& Key);
    // "" for an input that is not pairs of hex digits led by the random value;
    // texts of any characters come back unchanged under the same key.
    static QString Decrypt_001_Custom(const QString& Src, const QString& Key);
};
