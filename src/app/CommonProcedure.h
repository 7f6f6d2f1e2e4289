#pragma once
// Small program-wide helpers: the maker's database password and the paper
// pictures of bill templates ("jpg/" beside the program).

#include <QString>

class TCommonProcedure {
public:
    TCommonProcedure() = delete;
    // Key Password of section [Firebird] in "ManualConfig_Maker.ini" beside
    // the program, as written; the server's default administrator password
    // when empty or missing.
    static QString ReadFirebirdPassword();
    // The template ID with at least four digits: 7 -> "0007", 56789 -> "56789".
    static QString MakeTemplateIDString(int ATemplateID);
    static QString MakeJpgFileName(int ATemplateID); // "0007.jpg"
    static QString MakeJpgFilePath(int ATemplateID); // program folder + "jpg/0007.jpg"
    // "<length>-<sum>" where for every byte b in order sum = ((b * 177 + sum)
    // mod 100000) + 300000, starting at 0; "0-0" when the file cannot be read.
    static QString GetJpgFileCrcCode(const QString& AJpgFilePath);
};
