#pragma once
// Before a record is deleted: which other tables still refer to its integer
// ID. The caller lists the referring tables with the column that holds the
// ID and a text with one "%d" for the count, asks once, and refuses the
// deletion when the answer is above 0, showing the text.
//
// A table that cannot be counted (it is missing, the column is wrong, the
// database is gone) refuses the deletion too: it adds 1 to the answer and a
// line saying so, since a failed check proves nothing about the references.

#include "utils/text/KestObject.h"

#include <QString>

#include <memory>
#include <vector>

class TAnyDB;

class TRelatedRecord : public TObject {
public:
    QString TableName;
    QString KeyFieldName; // the referring column
    QString DisplayText; // e.g. "销售记录：%d条"
    int RecordCount = 0; // from the last count; -1 when it failed
};

class TRelatedRecordMan {
public:
    TRelatedRecordMan() = default;
    TRelatedRecordMan(const TRelatedRecordMan&) = delete;
    TRelatedRecordMan& operator=(const TRelatedRecordMan&) = delete;

    int Count() const { return int(m_items.size()); }
    // nullptr outside the list.
    TRelatedRecord* Items(int AIndex) const;

    // Appends an entry; the list owns it.
    TRelatedRecord* AddNew(
        const QString& ATableName, const QString& AKeyFieldName, const QString& ADisplayText);
    // Counts, in every listed table, the rows whose key column holds
    // AKeyValue. ARecordsText gets one line (ended by CR LF) per table with
    // rows, in list order, and per table that could not be counted; empty
    // when the answer is 0. The number of referring rows, plus 1 for each
    // table that could not be counted.
    int GetRecords_ByIntID(TAnyDB& AAnyDB, int AKeyValue, QString& ARecordsText);

    // ADisplayText with its first "%d" replaced by ACount ("%%" gives "%").
    static QString FormatCount(const QString& ADisplayText, int ACount);

private:
    std::vector<std::unique_ptr<TRelatedRecord>> m_items;
};
