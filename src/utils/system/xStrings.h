#pragma once
// Quick questions on a multi-line text (lines end at CR LF, CR or LF).

#include <QString>

class TxStrings {
public:
    TxStrings() = delete;

    static QString GetLine0(const QString& AStringsText);
    // 0 for "" and for a lone CR LF; a final line break starts no new line.
    static int GetLinesCount(const QString& AStringsText);
    // The value of the first line "AName=value", the name compared ignoring ASCII case.
    static QString GetValueAsString(const QString& AText, const QString& AName);
};
