#pragma once
// The small machinery the extracters and shop-page pickers share to take
// pasted address texts apart: a list of lines picked by position or by a
// leading head (a taken line is emptied, so the other positions stay), and
// the line break put in front of a head word.
//
// Heads compare ignoring the case of ASCII letters; trimming removes every
// character up to U+0020.

#include "utils/text/StringList.h"

#include <QString>

#include <initializer_list>

class TAddressStringList : public TStringList {
public:
    // N < 0 counts from the end: -1 is the last line.
    QString GetLine(int N) const;
    // GetLine, and the line (when inside the list) becomes empty.
    QString PickLine(int N);
    // 2 to 4 characters, nothing else tested.
    bool IsLikePersonName(int N) const;
    bool IsLikePhoneMobileNo(int N) const;
    bool IsLikePostCode(int N) const;
    // PickLine when the matching likeness holds, else "".
    QString PickLine_Name(int N);
    QString PickLine_PhoneMobileNo(int N);
    QString PickLine_PostCode(int N);
    // Some line, as stored, starts with AHead.
    bool ExistHead(const QString& AHead) const;
    // The rest of the first trimmed line that starts with AHead + "：",
    // AHead + ":" or AHead (tried in that order); that line is emptied.
    // The value itself is not trimmed.
    QString PickValueByHead(const QString& AHead);
    // The first non-empty PickValueByHead of the heads, in order.
    QString PickValueByHeads(std::initializer_list<QString> AHeads);

    // Every line trimmed and every "?" taken out.
    void TrimLinesAndDeleteQuestionMarks();
    void DeleteEmptyLines();
    // The lines joined by ASeparator (no separator after the last).
    QString JoinLines(const QString& ASeparator) const;
    // Replaces the lines by the pieces of S between the separators (the
    // text before the first and after the last included, even when empty).
    void SplitText(const QString& S, const QString& ASeparator);

private:
    int IndexOfPosition(int N) const { return N < 0 ? Count() + N : N; }
};

class TAddressTextProcedure {
public:
    TAddressTextProcedure() = delete;
    // Puts CR LF in front of every occurrence of ASub; false (S unchanged)
    // when ASub does not occur.
    static bool InsertBefore_CRLF(QString& S, const QString& ASub);
    // Whether the word of ALength at AAt of S labels a value: a colon or a
    // number follows it, or it stands alone between separators. Inside
    // running words ("到了打电话给我", "电话联系前台") it is part of the
    // value and stays there.
    static bool IsHeadWordAt(const QString& S, qsizetype AAt, qsizetype ALength);
    // InsertBefore_CRLF only where ASub stands as a head word.
    static bool InsertBeforeHeadWord_CRLF(QString& S, const QString& ASub);
    // Removes ASub where it stands as a head word.
    static void RemoveHeadWord(QString& S, const QString& ASub);
    // Whether ASub occurs in S, ASCII letters ignoring case.
    static bool ContainsText(const QString& S, const QString& ASub);
};

// English country names at the end of an address, from the carried list
// "Country" (read once).
class TxCountry {
public:
    TxCountry() = delete;
    // The first name of the list that S (trimmed) ends with: ACountry as it
    // stands in S, ARemainAddress what comes before it (not trimmed). False
    // leaves both outputs untouched.
    static bool GetCountry(const QString& S, QString& ACountry, QString& ARemainAddress);
    // The names as carried, trimmed, in list order.
    static const QStringList& CountryList();
};
