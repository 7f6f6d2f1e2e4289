/*
 * Keeps an ordered list of key and row number pairs that can be loaded from a dataset, rearranged
 * and renumbered in memory. Exchange and Move change the places of items, the ExchangeRowNo
 * methods change only the numbers, and ResetRowNos_Asc makes the numbers follow the places again.
 * Nothing here writes to a dataset.
 */
#include "data/RecordList_WithKeyIDRowNo.h"

#include "data/DataSet.h"
#include "data/xList.h"

#include <utility>

TRecord_WithKeyIDRowNo* TRecordList_WithKeyIDRowNo::Items(int AIndex) const
{
    return TxList::IsInCount(AIndex, Count()) ? m_items[size_t(AIndex)].get() : nullptr;
}

void TRecordList_WithKeyIDRowNo::Exchange(int A, int B)
{
    if (TxList::IsInCount(A, Count()) && TxList::IsInCount(B, Count()))
        std::swap(m_items[size_t(A)], m_items[size_t(B)]);
}

void TRecordList_WithKeyIDRowNo::Move(int ACurIndex, int ANewIndex)
{
    if (TxList::IsOutOfCount(ACurIndex, Count()) || TxList::IsOutOfCount(ANewIndex, Count())
        || ACurIndex == ANewIndex)
        return;
    // ANewIndex is the final place, counted after the removal: in A B C D, Move(0, 2) leaves B C D
    // and then gives B C A D.
    auto item = std::move(m_items[size_t(ACurIndex)]);
    m_items.erase(m_items.begin() + ACurIndex);
    m_items.insert(m_items.begin() + ANewIndex, std::move(item));
}

TRecord_WithKeyIDRowNo* TRecordList_WithKeyIDRowNo::AddOne(int AKeyID, int ARowNo)
{
    auto item = std::make_unique<TRecord_WithKeyIDRowNo>();
    item->KeyID = AKeyID;
    item->RowNo = ARowNo;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TRecordList_WithKeyIDRowNo::ExchangeRowNo_ByIndex(int A, int B)
{
    if (TxList::IsOutOfCount(A, Count()) || TxList::IsOutOfCount(B, Count()))
        return;
    std::swap(m_items[size_t(A)]->RowNo, m_items[size_t(B)]->RowNo);
}

void TRecordList_WithKeyIDRowNo::ExchangeRowNo_ByRecNo(int ARecNo1, int ARecNo2)
{
    // Record numbers start at 1, so 1 and 3 swap indexes 0 and 2; a record number of 0 becomes -1
    // and is ignored.
    ExchangeRowNo_ByIndex(ARecNo1 - 1, ARecNo2 - 1);
}

void TRecordList_WithKeyIDRowNo::ReadFromDataSet_UsingClone(
    const TDataSet& ASourceDataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    // Clearing comes before the checks, so a read that cannot be done leaves an empty list.
    Clear();
    const std::unique_ptr<TDataSet> clone = ASourceDataSet.Clone();
    TField* key = clone->FindField(AKeyFieldName);
    TField* rowNo = clone->FindField(ARowNoFieldName);
    if (!clone->Active() || clone->RecordCount() == 0 || !key || !rowNo)
        return;
    for (clone->First(); !clone->Eof(); clone->Next())
        AddOne(key->AsInteger(), rowNo->AsInteger());
}

void TRecordList_WithKeyIDRowNo::ResetRowNos_Asc(int AStartRowNo)
{
    for (int i = 0; i < Count(); ++i)
        m_items[size_t(i)]->RowNo = AStartRowNo + i;
}
