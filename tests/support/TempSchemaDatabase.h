#pragma once
// A throw-away embedded database with the full shop structure.

#include "support/TempFbDatabase.h"

class TempSchemaDatabase : public TempFbDatabase {
public:
    TempSchemaDatabase()
        : TempFbDatabase(Kind::Schema)
    {
    }
};
