#pragma once
// A prepared statement with "?" placeholders. Parameters are bound by kind
// and sent in the kind they were given; the server converts to the column
// type (exactly for NUMERIC), so a money amount never passes through a
// double. A parameter never bound goes as NULL. Values come back as QVariant:
// integers as int/qlonglong, NUMERIC/DECIMAL as TBcd, TIMESTAMP/DATE/TIME as
// QDateTime/QDate/QTime (local), text as QString, BOOLEAN as bool, text blobs
// as QString, other blobs and OCTETS text as QByteArray, NULL as an invalid
// QVariant. Indexes are 0-based. Every failure throws fb::Error, a failed
// fetch included.

#include "data/Bcd.h"
#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

namespace fb {

class Transaction;

// Type codes of the message metadata (the SQL_* values of the client API).
enum class SqlType {
    Text = 452, // CHAR(n)
    Varying = 448,
    Short = 500,
    Long = 496,
    Int64 = 580,
    Float = 482,
    Double = 480,
    Timestamp = 510,
    Date = 570,
    Time = 560,
    Blob = 520,
    Array = 540,
    Boolean = 32764,
    Null = 32766,
};

struct Column {
    QString Name; // field name ("" for an expression)
    QString Alias; // the name the select list gives it
    QString Relation; // table or view, "" for an expression
    int Type = 0; // an SqlType value
    int SubType = 0; // blobs: 1 = text
    int Length = 0; // bytes in the message (UTF-8 text: 4 per character)
    int Scale = 0; // NUMERIC(15,2) is -2
    int CharSet = 0; // 4 = UTF8, 1 = OCTETS
    bool Nullable = true;
};

// An identifier of a stored blob, readable with Blob::Read in a transaction.
struct BlobId {
    quint32 High = 0;
    quint32 Low = 0;
};

class Statement {
public:
    // Prepares in the transaction, which also becomes the one execute and open use.
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const;
    // The server's plan, as SET PLAN shows it ("PLAN (T INDEX (...))").
    QString plan() const;
    // The statement opens a cursor (SELECT); execute() is for the rest.
    bool hasCursor() const;

    int paramCount() const;
    Column param(int index) const;
    int columnCount() const;
    Column column(int index) const;
    // By alias, ASCII case-insensitive; -1 when none.
    int columnIndex(const QString& alias) const;

    // Values stay bound until replaced, across executions.
    void setNull(int index);
    void setBool(int index, bool value);
    void setInt(int index, int value);
    void setInt64(int index, qint64 value);
    void setDouble(int index, double value);
    void setBcd(int index, const TBcd& value);
    void setDateTime(int index, TDateTime value); // to the millisecond
    void setDate(int index, const QDate& value);
    void setTime(int index, const QTime& value);
    void setString(int index, const QString& value); // a text blob when the parameter is a blob
    void setBytes(int index, const QByteArray& value); // a binary blob, or OCTETS text
    void setBlob(int index, const BlobId& id); // one written with Blob::Write
    // By the variant's type: null/invalid, bool, integer kinds, double, QString,
    // QByteArray, QDateTime, QDate, QTime, TBcd; anything else as its text.
    void setVariant(int index, const QVariant& value);
    void clearParams(); // all back to NULL

    // Runs a statement without a cursor in its transaction (or the one given);
    // returns the rows inserted, updated or deleted. Output values (RETURNING,
    // a procedure's outputs) are then readable with value().
    qint64 execute();
    // As execute(), without asking the server how many rows changed (a
    // round of its own); rowsAffected() is -1 after it.
    void executeUncounted();
    qint64 execute(Transaction& transaction);
    qint64 rowsAffected() const;

    // Opens the cursor (closing one still open); rows come with fetch().
    void open();
    void open(Transaction& transaction);
    bool fetch(); // false after the last row
    void close();
    bool isOpen() const;

    // The current row's values.
    bool isNull(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& alias) const;
    // TIMESTAMP, DATE or TIME as days since 1899-12-30; 0 for NULL.
    TDateTime dateTimeValue(int column) const;
    // SMALLINT, INTEGER or BIGINT without a scale; 0 for NULL.
    qint64 intValue(int column) const;
    // A VARCHAR text column's UTF-8 bytes as fetched, valid until the next
    // fetch; false (AText untouched) for NULL and for any other column.
    bool varyingText(int column, QByteArrayView& AText) const;
    // A blob column's id without reading it (read later with Blob::Read).
    BlobId blobId(int column) const;

    // For a reader that copies many rows to read them later: where a column
    // lies in the current row's bytes (rowBytes(), valid until the next
    // fetch), and how to read a number or a date-time from its copied bytes
    // (ABytes of a column of SqlType AType, SizeAt(AType) of them).
    struct Place {
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };
    Place place(int column) const;
    const unsigned char* rowBytes() const;
    static unsigned SizeAt(int AType); // 0 for a type read otherwise
    static qint64 IntAt(int AType, const unsigned char* ABytes);
    static TDateTime DateTimeAt(int AType, const unsigned char* ABytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whole blobs, read and written in segments.
class Blob {
public:
    Blob() = delete;
    static QByteArray Read(Transaction& transaction, const BlobId& id);
    static QString ReadText(Transaction& transaction, const BlobId& id);
    static BlobId Write(Transaction& transaction, const QByteArray& data);
    static BlobId WriteText(Transaction& transaction, const QString& text);
};

} // namespace fb
