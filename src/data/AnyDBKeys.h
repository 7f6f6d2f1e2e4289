#pragma once
// New integer keys on the database object: the largest key found + 1,
// taken over every table that holds the key, and the insert or post that
// stores a row with such a key.
//
// Several workstations may share one database server. A new key is
// therefore computed inside the transaction that writes the row (one of its
// own when the caller runs none), and when the write loses against another
// workstation's row with the same key (a unique-key violation) the key is
// computed again and the write retried, up to MaxAttempts times. A table
// whose key query fails is reported through LastExceptionMessage and gives
// 0; it is never skipped.
//
// The operations act on the database object given first; they read the
// keys through its key slot (TAnyDB::GetNextKeyID).

#include "data/AnyDB.h"

#include <QString>

class TDataSet;

class TAnyDBKeys {
public:
    TAnyDBKeys() = delete;

    // Each lost attempt means another workstation stored a row meanwhile, so
    // the bound only stops a pathological loop.
    static constexpr int MaxAttempts = 20;

    // The largest key over the tables ("|", ",", ";", "/", "\" or "-"
    // between names); 0 when none holds a row; -1 when a query fails or the
    // object has no connection (the reason in LastExceptionMessage).
    static int GetMaxKeyID(TAnyDB& ADB, const QString& ATableNames, const QString& AKeyFieldName);
    // The next key of ATableName, raised to the next key of each other
    // table (";", "," or blanks between entries; an entry "Table.Field"
    // names its own key field). 0 when a query fails.
    static int GetNextKeyID_WithOtherTables(TAnyDB& ADB, const QString& ATableName,
        const QString& AKeyFieldName, const QString& AOtherTableNames);
    // Inserts the data parameters built so far into ATableName with
    // AKeyFieldName := a new key (at least AMinNextID), replacing a data
    // parameter of that name; the key column comes last. The other tables
    // ("|", "," or blanks between entries; "Table.Field" allowed) raise the
    // key above theirs. The new key, or 0 when the row was not stored. The
    // statement under construction is cleared in both cases.
    [[nodiscard]] static int DoInsert_ReturnNewNextID(TAnyDB& ADB, const QString& ATableName,
        const QString& AKeyFieldName, const QString& AOtherTableNames, int AMinNextID = 1);
    // Gives the pending record of ADataSet (inserting or editing) a new key
    // (GetNextKeyID_WithOtherTables) in its field AKeyFieldName and posts
    // it. The key, or 0 when the dataset lacks the field, no key could be
    // made or the post failed (the failure hook is called with
    // " TAnyDB.DoPost_ReturnNextID").
    static int DoPost_ReturnNextID(TAnyDB& ADB, TDataSet& ADataSet, const QString& ATableName,
        const QString& AKeyFieldName, const QString& AOtherTableNames);
    // The day's next number for a table that keeps the date and the day's
    // counter in the columns ANoFieldName + "_Date" and ANoFieldName + "_ID".
    static QString GetNextNo(
        TAnyDB& ADB, const QString& ATableName, const QString& ANoFieldName, TDateTime ADateTime);
    // The next value of a database sequence; 0 on failure (the program
    // keeps no sequences).
    static int GetGenerateID(TAnyDB& ADB, const QString& AGenerateName);

    // A failure message that says a unique or primary key already holds the value.
    static bool IsDuplicateKeyMessage(const QString& AMessage);
};
