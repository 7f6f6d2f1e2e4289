/*
 * Flattens an ini text from the resources into one list of column records and answers name lookups
 * by scanning that list from the front. LoadFromRES fills what the lookups read, so before it
 * succeeds they find nothing. Loading again without Clear appends the same entries a second time.
 */
#include "data/VarcharFieldList.h"

#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"

const TVarcharField* TVarcharFieldList::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

bool TVarcharFieldList::LoadFromRES()
{
    TStringList lines;
    // Returns before m_items is touched, so a failed load leaves earlier entries in place.
    if (!TStringListHelper::LoadFromRes(lines, QStringLiteral("VarCharFieldsLength"), QStringLiteral("RES")))
        return false;
    TMemIniFile ini;
    ini.SetStrings(lines);
    TStringList sections;
    ini.ReadSections(sections);
    TStringList keys;
    for (int s = 0; s < sections.Count(); ++s) {
        ini.ReadSection(sections.Strings(s), keys);
        for (int k = 0; k < keys.Count(); ++k) {
            auto field = std::make_unique<TVarcharField>();
            field->TableName = sections.Strings(s);
            field->FieldName = keys.Strings(k);
            // An entry with length 0 is still stored: IsExistField finds it, but GetFieldLength
            // passes over it.
            field->Length = ini.ReadInteger(field->TableName, field->FieldName, 0);
            m_items.push_back(std::move(field));
        }
    }
    return true;
}

const TVarcharField* TVarcharFieldList::Find_ByFieldName(const QString& AFieldName) const
{
    const QString name = prim::Trim(AFieldName);
    for (const auto& field : m_items) {
        if (prim::SameTextAscii(prim::Trim(field->FieldName), name))
            return field.get();
    }
    return nullptr;
}

bool TVarcharFieldList::IsExistField(const QString& AFieldName) const
{
    return Find_ByFieldName(AFieldName) != nullptr;
}

int TVarcharFieldList::GetFieldLength(const QString& AFieldName) const
{
    const QString name = prim::Trim(AFieldName);
    int shortest = 0;
    for (const auto& field : m_items) {
        // Here shortest == 0 means no length taken yet; without that test nothing could be below
        // 0. Lengths 0, 40, 25, 60 give 40, then 25, which stays.
        if (field->Length > 0 && prim::SameTextAscii(prim::Trim(field->FieldName), name)
            && (shortest == 0 || field->Length < shortest))
            shortest = field->Length;
    }
    return shortest;
}
