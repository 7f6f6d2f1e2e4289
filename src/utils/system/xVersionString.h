#pragma once
// Version numbers between their dotted text and a floating-point value:
// "8.1.12" <-> 8.112.

#include <QString>

class TxVersionString {
public:
    TxVersionString() = delete;

    // The digits before the first "." are the whole part, all digits after it
    // the fraction; other characters are ignored. ADef when there is no digit.
    static double VersionStrToFloat(const QString& S, double ADef);
    // "%.2f" when the value has at most two decimals, else the general form:
    // 8 -> "8.00", 8.035 -> "8.035".
    static QString FloatToString_00(double AVer);
};
