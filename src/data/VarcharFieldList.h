#pragma once
// Declared lengths of the text columns, from the carried ini text
// "VarCharFieldsLength" (a section per table, a key per column, the length as
// value). The database object asks it how long a Like pattern may be.
// Lookups ignore the table: a column name found in several tables answers
// with its shortest length.

#include "utils/text/KestObject.h"

#include <QString>

#include <memory>
#include <vector>

class TVarcharField : public TObject {
public:
    QString TableName;
    QString FieldName;
    int Length = 0; // declared characters; 0 when the value is no number
};

class TVarcharFieldList {
public:
    int Count() const { return int(m_items.size()); }
    // nullptr outside the list.
    const TVarcharField* Items(int index) const;
    void Clear() { m_items.clear(); }

    // Appends one entry per key of every section, in resource order (the
    // list is not emptied first); false when the resource is missing.
    bool LoadFromRES();
    // The first entry whose field name equals AFieldName, compared trimmed
    // and ignoring case; nullptr when none. Valid until the list changes.
    const TVarcharField* Find_ByFieldName(const QString& AFieldName) const;
    bool IsExistField(const QString& AFieldName) const;
    // The smallest length above 0 among the entries of that field name; 0 when none.
    int GetFieldLength(const QString& AFieldName) const;

private:
    std::vector<std::unique_ptr<TVarcharField>> m_items;
};
