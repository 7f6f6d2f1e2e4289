#pragma once
// Loading one record of a table into a row object by its key: the two
// loaders every row class (TMyEntityInfo and its TEntity_ descendants)
// offers, here as class-level operations that take the row object first.
//
// ATableOrSQL is a table name (a plain identifier), which becomes
// "Select * from <table>", or a whole select text (it begins with
// "Select", any case). A text without a where gets "where <key>=:<key>";
// a text with its own where must carry the placeholder ":<key>" itself.

#include "data/KestBaseEntityInfo.h"

#include <QString>

class TAnyDB;

class TEntityLoader {
public:
    TEntityLoader() = delete;

    // True when a row was found and read into AEntity; false when none was
    // found or the query failed (reported as every query is), and the entity
    // is then left as it was. A value of the row that cannot become its
    // member's type also gives false: the user is shown why, and the reason
    // is left in ADB.LastExceptionMessage. Without ADB the program-wide
    // AnyDB() is used.
    static bool LoadSingleRecord_ByID(
        TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL, const QString& AKeyFieldName, int AKeyID);
    static bool LoadSingleRecord_ByID(TAnyDB& ADB, TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL,
        const QString& AKeyFieldName, int AKeyID);
    // The same with a text key (a document number).
    static bool LoadSingleRecord_ByNo(TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL,
        const QString& AKeyFieldName, const QString& AKeyNo);
    static bool LoadSingleRecord_ByNo(TAnyDB& ADB, TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL,
        const QString& AKeyFieldName, const QString& AKeyNo);

    // The statement a table name or select text becomes; empty for a name
    // that is neither a select text nor a plain identifier.
    static QString SelectText(const QString& ATableOrSQL);
};
