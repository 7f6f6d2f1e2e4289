#pragma once
// Faces for large list views whose rows are drawn from a list rather than
// stored as items: row n of FListView shows face n. Each face carries a check
// flag and a pointer to the record it shows (not owned); the list owns its
// faces and toggles and counts the flags in bulk.

#include "utils/text/KestObject.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <memory>
#include <type_traits>
#include <vector>

class TOwnerFace : public TObject {
public:
    bool IsChecked = false;
    // The record shown; not owned. Descendants give it a typed accessor.
    void* FDataPointer = nullptr;
};

// The part of the list that does not depend on the face class.
class TOwnerFaceListBase {
public:
    // The list view whose rows show the faces; not owned.
    QTreeWidget* FListView = nullptr;

protected:
    // The guard of Check_IsNoChecked, given the number of checked faces.
    bool CheckIsNoChecked(int ACheckedCount) const;
};

template <class T> class TOwnerFaceList : public TOwnerFaceListBase {
    static_assert(std::is_base_of_v<TOwnerFace, T>, "the faces of the list are owner faces");

public:
    TOwnerFaceList() = default;
    TOwnerFaceList(const TOwnerFaceList&) = delete;
    TOwnerFaceList& operator=(const TOwnerFaceList&) = delete;

    int Count() const { return int(m_items.size()); }
    T* Items(int N) const { return m_items.at(size_t(N)).get(); }
    // Takes ownership.
    T* Add(T* AFace)
    {
        m_items.emplace_back(AFace);
        return AFace;
    }
    void Delete(int N)
    {
        if (N >= 0 && N < Count())
            m_items.erase(m_items.begin() + N);
    }
    void Clear() { m_items.clear(); }

    // A new unchecked face showing AData, appended.
    T* AddOne(void* AData)
    {
        T* face = Add(new T());
        face->IsChecked = false;
        face->FDataPointer = AData;
        return face;
    }
    // Null when N is outside the list.
    T* Get_ItemsSafely(int N) const { return N >= 0 && N < Count() ? Items(N) : nullptr; }
    T* GetFace_ByListItemIndex(int AIndex) const { return Get_ItemsSafely(AIndex); }
    T* GetFace_ByListItem(const QTreeWidgetItem* AListItem) const
    {
        return AListItem ? Get_ItemsSafely(RowOf(AListItem)) : nullptr;
    }
    // The face's flag; false when there is no face.
    bool IsChecked(const QTreeWidgetItem* AListItem) const
    {
        const T* face = GetFace_ByListItem(AListItem);
        return face && face->IsChecked;
    }
    bool IsChecked(int AListItemIndex) const
    {
        const T* face = Get_ItemsSafely(AListItemIndex);
        return face && face->IsChecked;
    }

    void Chk_CheckAll() { SetAll(true); }
    void Chk_Clear() { SetAll(false); }
    void Chk_Reverse()
    {
        for (auto& face : m_items)
            face->IsChecked = !face->IsChecked;
    }
    int GetCheckedCount() const
    {
        int count = 0;
        for (const auto& face : m_items)
            count += face->IsChecked ? 1 : 0;
        return count;
    }
    // Before acting on the checked rows, true = leave: no list view bound
    // ("请先绑定ListView！"), a list view without rows ("一条记录也没有！"), or no
    // face checked ("一个打勾记录也没有，请先打勾！"); each with the stop icon.
    bool Check_IsNoChecked() const { return CheckIsNoChecked(GetCheckedCount()); }

private:
    static int RowOf(const QTreeWidgetItem* AListItem)
    {
        const QTreeWidget* lv = AListItem->treeWidget();
        if (!lv || AListItem->parent())
            return -1;
        return lv->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(AListItem));
    }
    void SetAll(bool AChecked)
    {
        for (auto& face : m_items)
            face->IsChecked = AChecked;
    }

    std::vector<std::unique_ptr<T>> m_items;
};
