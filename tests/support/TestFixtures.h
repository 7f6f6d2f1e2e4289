#pragma once

#include <QString>

// A committed sample file under tests/data/fixtures, by its path below it
// ("/addresses.xls"). The folder is read at run time from the build folder,
// never compiled in, so a clone in another folder hits the compiler cache.
QString TestFixturePath(const QString& ARelative);
