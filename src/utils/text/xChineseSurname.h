#pragma once
// TxChineseSurname: whether a text is, or starts with, a Chinese surname.
// The test is a plain substring test against the lines of the surname table,
// so two neighbouring one-character surnames of a line also count, and a text
// holding a blank may match across the blank between two surnames.

#include <QString>

class TStringList;

class TxChineseSurname {
public:
    TxChineseSurname() = delete;

    // The surname table, built on the first call (thread-safe) and then
    // shared, unchanged, for the life of the process.
    static const TStringList& GetSurnameList();

    // True when the text occurs inside a line of the table; never for "".
    static bool IsSurname1(const QString& S1);
    static bool IsSurname2(const QString& S2);
    static bool IsSurname3(const QString& S3);

    // The first one, two or three characters form a surname.
    static bool IsStartWithSurname(const QString& S);
};
