#include "utils/text/IntegerList.h"
#include "utils/text/TextPrimitives.h"

#include "utils/text/xStr.h"

#include <QSet>

#include <algorithm>

TIntegerList::TIntegerList(std::initializer_list<int> items)
    : FItems(items)
{
}

void TIntegerList::CheckIndex(int AIndex, qsizetype ALimit) const
{
    if (AIndex < 0 || AIndex >= ALimit)
        throw EIntegerListError(
            QStringLiteral("整数列表的索引%1越界（列表共%2项）").arg(AIndex).arg(FItems.size()));
}

int TIntegerList::Items(int AIndex) const
{
    CheckIndex(AIndex, FItems.size());
    return FItems.at(AIndex);
}

void TIntegerList::SetItem(int AIndex, int AValue)
{
    CheckIndex(AIndex, FItems.size());
    FItems[AIndex] = AValue;
}

int TIntegerList::Add(int AValue)
{
    FItems.append(AValue);
    return Count() - 1;
}

void TIntegerList::Insert(int AIndex, int AValue)
{
    CheckIndex(AIndex, FItems.size() + 1);
    FItems.insert(AIndex, AValue);
}

void TIntegerList::Delete(int AIndex)
{
    CheckIndex(AIndex, FItems.size());
    FItems.removeAt(AIndex);
}

int TIntegerList::Remove(int AValue)
{
    const int i = IndexOf(AValue);
    if (i >= 0)
        FItems.removeAt(i);
    return i;
}

int TIntegerList::IndexOf(int AValue) const
{
    return int(FItems.indexOf(AValue));
}

void TIntegerList::Sort()
{
    std::sort(FItems.begin(), FItems.end());
}

bool TIntegerList::IsExistInteger(int N) const
{
    return IndexOf(N) >= 0;
}

int TIntegerList::MyIndexOf(int N) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems.at(i) == N)
            return i;
    }
    return -1;
}

int TIntegerList::AddNoRepeat(int N)
{
    if (IsExistInteger(N))
        return -1;
    return Add(N);
}

int TIntegerList::AddNoRepeatNoZero(int N)
{
    if (N == 0)
        return -1;
    return AddNoRepeat(N);
}

void TIntegerList::BreakIDs_Comma(const QString& AIDs)
{
    if (AIDs.isEmpty())
        return;
    const QStringList items = AIDs.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString& item : items)
        AddNoRepeat(prim::StrToIntDef(item, 0));
}

QString TIntegerList::ToString_WithComma() const
{
    QString r;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        r += QString::number(FItems.at(i));
    }
    return r;
}

void TIntegerList::DeleteZeroItems()
{
    FItems.removeAll(0);
}

void TIntegerList::DeleteRepeatItems()
{
    // Walk from the end so the last of equal items is the one that stays.
    QSet<int> seen;
    QList<int> kept;
    kept.reserve(FItems.size());
    for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
        const int v = FItems.at(i);
        if (!seen.contains(v)) {
            seen.insert(v);
            kept.append(v);
        }
    }
    std::reverse(kept.begin(), kept.end());
    FItems = kept;
}
