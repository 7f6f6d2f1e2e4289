#pragma once
// Texts written as decimal character codes, "#65#66" for "AB", and back.

#include <QString>

class TxCharCodeString {
public:
    TxCharCodeString() = delete;

    static QString StringToCharCode(const QString& S);
    // Empty pieces and codes whose low 16 bits are 0 are dropped; a piece
    // that is not a number counts as 0.
    static QString CharCodeToString(const QString& ACode);
    // "CS_1 : array [0..1 ] of Word = ( 65, 66 );" for "AB".
    static QString StringToWordArrayDelcare(const QString& S);
};
