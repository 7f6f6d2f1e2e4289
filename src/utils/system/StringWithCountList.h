#pragma once
// How often each text occurs, in order of first occurrence until sorted;
// texts that differ only in the case of ASCII letters count as one. The
// list owns its entries.

#include <QString>

#include <memory>
#include <vector>

struct TStringWithCount {
    QString FKey;
    int FCount = 0;
};

class TStringWithCountList {
public:
    // Keys match ignoring the case of ASCII letters; a new entry keeps the key as given.
    TStringWithCount* AddOne(const QString& AKey);
    TStringWithCount* Find_ByKey(const QString& AKey) const;
    // Ascending by the locale's case-sensitive order.
    void Sort_ByKey();

    int Count() const { return static_cast<int>(m_items.size()); }
    TStringWithCount* Items(int AIndex) const; // nullptr outside the list
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TStringWithCount>> m_items;
};
