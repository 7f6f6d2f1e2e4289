#pragma once
// Rules for the pieces of a pasted block of contact text: which piece looks
// like an address, a company, a person, a post code or a phone number
// (TxAddress), and the dialable form of phone numbers (TxPhoneCode).
//
// The company, person, post-code and phone tests trim blanks and control
// characters at both ends first; the address tests take the text as given.
// Containing, starting and ending tests fold ASCII letters only ("XXXX"
// masks match "xxxx"). "Reads as an integer" is prim::TryStrToInt.

#include "utils/text/xChineseSurname.h"

#include <QString>

class TStrings;

class TxAddress {
public:
    TxAddress() = delete;

    // Starts with a province name and, when ANeedIncludeRoad, holds a road word.
    static bool IsLikeAddress_ByProvince(const QString& S, bool ANeedIncludeRoad);
    // More than 3 address words occur (a word listed twice counts twice).
    static bool IsLikeAddress_BySpecialChar(const QString& S);
    // 4 to 20 characters ending with a company word ("公司", "店", ...).
    static bool IsLikeCompanyName_ByEnd(const QString& S);
    // 6 to 30 characters holding "科技".
    static bool IsLikeCompanyName_ByMiddle(const QString& S);
    // "小" plus one character; 2 to 4 characters starting with a surname;
    // or 7 to 10 characters starting with a surname and ending "[dddd]".
    static bool IsLikePersonName(const QString& S);
    // "000000", or 6 characters reading as an integer from 1 to 999999.
    static bool IsLikePostCode(const QString& S);
    // Starting 13 to 19: 11 digits, 11 characters ending "xxxx", or 11
    // digits with a 3- or 4-digit extension after "-"; a leading 86 is ignored.
    static bool IsLikeMobileNo(const QString& S);
    // A 7- or 8-digit local number, or 10 to 12 digits starting with the
    // trunk 0 once blanks, dashes and slashes are taken out.
    static bool IsLikePhoneNo(const QString& S);
    static bool IsLikeMobilePhoneNo(const QString& S);
    // Several numbers in one text: there is no rule for them, always false.
    static bool IsLikeMobilePhoneNos(const QString& S);
    // Both trimmed; AMain alone when ASub is empty or already in it.
    static QString CatPhoneMobileNo(const QString& AMain, const QString& ASub, const QString& AChar);
    // No rule for lists of numbers: always "".
    static QString CatPhoneMobileNos(const QString& AMain, const QString& ASub);
    // At least 7 characters, the last 6 being "[", four digits and "]".
    static bool IsEndWithBracket4Digits(const QString& S);
};

// A code is a number in dialable form; a picked code is one taken from a
// list, possibly with a trunk 0 in front of a mobile number.
class TxPhoneCode {
public:
    TxPhoneCode() = delete;

    // Without "－", "-" and "/", with every "+" as "00".
    static QString PhoneNumberToCode(const QString& APhoneNumber);
    // The area code split off by "-" ("01088889999" gives "010-88889999");
    // international codes unchanged, a trunk 0 before a mobile dropped.
    static QString PhoneCodeToNumber(const QString& APhoneCode);
    // Drops the first character of a text starting "01" but not "010".
    static QString DeleteFirst0_MobileNo(const QString& APhoneCode);
    static QString PickedCodeToCode(const QString& APickedCode);
    static QString PickedCodeToNumber(const QString& APickedCode);
    // Clears the list and fills it with the pieces between ",", "，", ";",
    // "；" and "、" (empty pieces too). Always true.
    static bool NumbersToNumberList(const QString& ANumbers, TStrings& APhoneNumberList);
    // Every trimmed, non-empty piece as its code in brackets: "[...][...]".
    static QString NumbersToCodes(const QString& ANumbers);
    // Clears the list and fills it with the texts between "[" and "]". Always true.
    static bool CodesToCodeList(const QString& ACodes, TStrings& APhoneCodeList);
};
