#pragma once
// Key values with their row numbers, read from a dataset in its present
// order. Reordering detail rows works on this list and then writes the new
// numbers back.

#include "utils/text/KestObject.h"

#include <QString>

#include <memory>
#include <vector>

class TDataSet;

class TRecord_WithKeyIDRowNo : public TObject {
public:
    int KeyID = 0;
    int RowNo = 0;
};

// Owns its items. Indexes outside 0..Count()-1 are ignored (reads give nullptr).
class TRecordList_WithKeyIDRowNo {
public:
    TRecordList_WithKeyIDRowNo() = default;
    TRecordList_WithKeyIDRowNo(const TRecordList_WithKeyIDRowNo&) = delete;
    TRecordList_WithKeyIDRowNo& operator=(const TRecordList_WithKeyIDRowNo&) = delete;

    int Count() const { return int(m_items.size()); }
    TRecord_WithKeyIDRowNo* Items(int AIndex) const;
    void Clear() { m_items.clear(); }
    // Items trade places (with their row numbers).
    void Exchange(int A, int B);
    // The item at ACurIndex goes to ANewIndex; the others shift.
    void Move(int ACurIndex, int ANewIndex);

    TRecord_WithKeyIDRowNo* AddOne(int AKeyID, int ARowNo);
    // Swaps only the RowNo values; the items keep their places.
    void ExchangeRowNo_ByIndex(int A, int B);
    void ExchangeRowNo_ByRecNo(int ARecNo1, int ARecNo2);
    // Clears, then reads (key, row number) of every record through a clone,
    // so the source's cursor does not move. Nothing is read unless both
    // fields exist.
    void ReadFromDataSet_UsingClone(
        const TDataSet& ASourceDataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);
    // Item i gets AStartRowNo + i.
    void ResetRowNos_Asc(int AStartRowNo);

private:
    std::vector<std::unique_ptr<TRecord_WithKeyIDRowNo>> m_items;
};
