#pragma once
// Scrambles and unscrambles constant texts the program carries, so they are
// not readable at a glance (no protection against a determined reader).
// Each character is changed by a rule that depends only on it and its
// position; the scrambled text has as many characters as the plain one.
// A constant stored as a character-code text ("#...") is turned into
// characters with TxCharCodeString::CharCodeToString before Decode.

#include <QString>

class TxConstString_2018_11_09 {
public:
    TxConstString_2018_11_09() = delete;

    // Never gives a U+0000 for a non-zero character, so the result survives
    // a trip through a character-code text.
    static QString Encode(const QString& S);
    static QString Decode(const QString& S);
};
