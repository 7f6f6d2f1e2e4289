#pragma once
// What a user typed where a number belongs, read as it was typed: no
// character is dropped and a text that is no number is never taken as 0.
// Every number field and cell of the program reads through these, so a
// refusal that is said names the field and what was typed.
//
// A number is an optional sign, digits with an optional "." part and an
// optional exponent, blanks around; an empty text is 0. Thousands
// separators are no part of a number: "1,5" is refused rather than read as
// 15 or 1.5. Full-width digits are refused too, with what was typed: texts
// stored as typed are read again later as ASCII numbers, and must read the
// same. (A quantity text normalises them first, TQtyUtils.)

#include <QString>

class TTypedNumber {
public:
    TTypedNumber() = delete;

    // Full-width digits and signs as their ASCII forms, the rest kept (what
    // a Chinese input method gives, for a quantity text to read).
    static QString Normalise(const QString& AText);

    // A decimal number. Refused: "<field>“<typed>”不是数字，请重新输入。"
    static bool ReadDecimal(const QString& AText, const QString& AFieldName, double& AValue, QString& AError);
    // A whole number within [AMin, AMax], beyond it refused as
    // "<field>“<typed>”超出范围，只能在<min>到<max>之间，请重新输入。"; a decimal as
    // "<field>“<typed>”不是整数，请重新输入。", an empty text where 0 is
    // out of range as "请输入<field>。"
    static bool ReadInteger(const QString& AText, const QString& AFieldName, qint64 AMin, qint64 AMax,
        qint64& AValue, QString& AError);
    static bool ReadInteger(
        const QString& AText, const QString& AFieldName, int AMin, int AMax, int& AValue, QString& AError);

    // A number text that reads (ReadDecimal), checked as a column keeps
    // it, so what is shown and printed later is what was typed: an exponent
    // ("1e5"), more than AScale decimals (trailing zeros aside) or more than
    // APrecision - AScale whole digits is refused, naming the field and
    // ATyped as the user typed it. AScale < 0: any decimals; APrecision < 1:
    // any whole digits.
    static bool CheckDigits(const QString& ANumber, const QString& ATyped, const QString& AFieldName,
        int APrecision, int AScale, QString& AError);
    // "9999999999.99999" for NUMERIC(15,5): the bound of such a column.
    static QString MaxText(int APrecision, int AScale);

    static QString NotANumberText(const QString& AFieldName, const QString& ATyped);
    static QString NotWholeText(const QString& AFieldName, const QString& ATyped);
    static QString OutOfRangeText(const QString& AFieldName, const QString& ATyped, double AMin, double AMax);
};
