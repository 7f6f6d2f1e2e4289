#pragma once

#include <QString>

// A committed sample file under tests/data/fixtures, by its path below it
// ("/addresses.xls"). The folder is not on the compile line, so moving the
// checkout keeps every other unit's compiler cache entries.
QString TestFixturePath(const QString& ARelative);
