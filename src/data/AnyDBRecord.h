#pragma once
// One fetched row of a select, read by column index (0-based) in the kind
// the caller wants, straight from where the rows arrive: no dataset, no
// variant per value. For a reader filling its own objects from a large
// table. Valid only inside the callback it is handed to.
//
// NULL reads as "", 0 or date 0; IsNull tells it apart. Asking a column
// that is not there, or a column for a kind it is not (Int of a text,
// DateTime of a number), fails the whole select.

#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QVariant>

class TAnyDBRecord {
public:
    virtual ~TAnyDBRecord() = default;

    virtual int ColumnCount() const = 0;
    virtual bool IsNull(int AColumn) const = 0;
    // CHAR (without its trailing blanks), VARCHAR or a text blob. A text
    // repeated down a column may come back as one shared string.
    virtual QString Text(int AColumn) const = 0;
    // SMALLINT, INTEGER, or a BIGINT within int's range.
    virtual int Int(int AColumn) const = 0;
    // TIMESTAMP, DATE or TIME as days since 1899-12-30.
    virtual TDateTime DateTime(int AColumn) const = 0;
    // Any column as a dataset's field gives it (AsVariant): NULL invalid,
    // date-times as TVarDateTime, CHAR without its trailing blanks.
    virtual QVariant Value(int AColumn) const = 0;
};
