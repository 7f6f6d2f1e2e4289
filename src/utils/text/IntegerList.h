#pragma once
// TIntegerList: a growable list of 32-bit integers, mostly record IDs that
// travel as comma texts ("3,15,8"). Insertion order is kept; nothing sorts it
// unless Sort is called. Only AddNoRepeat, AddNoRepeatNoZero and
// BreakIDs_Comma avoid repeats; DeleteRepeatItems removes them afterwards.
//
// An index outside 0..Count()-1 (Count() too for Insert) is the caller's
// error: EIntegerListError, the list unchanged.

#include "utils/text/KestObject.h"

#include <QList>
#include <QString>

#include <stdexcept>

class EIntegerListError : public std::runtime_error {
public:
    explicit EIntegerListError(const QString& AMessage)
        : std::runtime_error(AMessage.toStdString())
        , Message(AMessage)
    {
    }
    QString Message;
};

class TIntegerList : public TObject {
public:
    TIntegerList() = default;
    TIntegerList(std::initializer_list<int> items);

    // --- the plain list ---
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    int Items(int AIndex) const;
    int operator[](int AIndex) const { return Items(AIndex); }
    void SetItem(int AIndex, int AValue);
    int First() const { return Items(0); }
    int Last() const { return Items(Count() - 1); }
    // Appends and gives the new item's index.
    int Add(int AValue);
    // AIndex may be Count() (appends).
    void Insert(int AIndex, int AValue);
    void Delete(int AIndex);
    // Deletes the first item equal to AValue; its former index, -1 when none.
    int Remove(int AValue);
    int IndexOf(int AValue) const;
    bool Contains(int AValue) const { return IndexOf(AValue) >= 0; }
    void Clear() { FItems.clear(); }
    // Ascending, in place.
    void Sort();
    const QList<int>& ToList() const { return FItems; }
    QList<int>::const_iterator begin() const { return FItems.cbegin(); }
    QList<int>::const_iterator end() const { return FItems.cend(); }
    bool operator==(const TIntegerList& AOther) const { return FItems == AOther.FItems; }

    // --- ID-list operations ---
    bool IsExistInteger(int N) const;
    int MyIndexOf(int N) const;
    // -1 when N is present already; else N is appended and its index given.
    int AddNoRepeat(int N);
    // -1 for 0; else AddNoRepeat(N).
    int AddNoRepeatNoZero(int N);
    // Appends the items of a comma text through AddNoRepeat (the list is not
    // cleared). Items are cut at every ",", not trimmed, empty ones kept; an
    // item that is no integer counts as 0.
    void BreakIDs_Comma(const QString& AIDs);
    // "3,5"; empty for an empty list.
    QString ToString_WithComma() const;
    void DeleteZeroItems();
    // Each value once; of equal items the last one stays, survivors keep order.
    void DeleteRepeatItems();

private:
    // Throws EIntegerListError unless 0 <= AIndex < ALimit.
    void CheckIndex(int AIndex, qsizetype ALimit) const;

    QList<int> FItems;
};
