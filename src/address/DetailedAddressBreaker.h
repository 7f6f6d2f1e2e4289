#pragma once
// Cuts one address text into country, province, city, town and street with
// fixed keyword tables only (no place library), from the ends inward: an
// English country name at the end, a province name at the start, then the
// first "县" or "市", then a "区", "镇" or "乡". Templates that print the
// receiver's address in separate boxes use it.
//
// Searches and prefix / suffix tests ignore the case of ASCII letters; trim
// removes characters up to U+0020. Exception words are looked for in the cut
// part only (so "县城" after the first "县" never refuses that cut).

#include <QString>
#include <QStringList>

class TDetailedAddressBreaker {
public:
    explicit TDetailedAddressBreaker(const QString& S);

    // The five steps in order; always true. Meant to run once per object.
    bool DoBreak();

    void Get_1_Country();
    void Get_2_Province();
    void Get_3_City();
    void Get_4_Town();
    void Get_5_Street();

    // AHead is the text up to and including the first AWord, ARest what follows.
    // False (both empty) when AWord is missing or one of the exception words,
    // separated by ",", occurs in AHead.
    static bool CutAtWord(const QString& AText, const QString& AWord, QString& AHead,
        const QString& AExceptions, QString& ARest);
    static bool CutAtWord_ByList(const QString& AText, const QString& AWord, QString& AHead,
        const QStringList& AExceptions, QString& ARest);

    // The English country names tried at the end of a text (resource "Country").
    static const QStringList& CountryNames();

    QString Country;
    QString Province;
    QString City;
    QString Town;
    QString Street;

private:
    QString FAddress;
};
