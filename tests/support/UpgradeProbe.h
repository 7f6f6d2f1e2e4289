#pragma once
// What the upgrade tests compare of a database: its structure as the
// system tables hold it and the rows the upgrade steps write. Read by the
// tests and by the upgrade kill test's child (pp_upgrade_child), which
// prints the lines below for the test to compare.

#include <QString>
#include <QStringList>

class TAnyDBConnection;

namespace upgradeprobe {

// Domains, tables, columns (in stored order, with type, length, domain and
// null flag), key constraints and indexes, sorted. Engine-made names
// (RDB$...) are replaced by what they stand for, so two databases built
// differently compare equal when their structure is.
QStringList StructureOf(TAnyDBConnection& AConnection);
QStringList StructureOf(const QString& APath);
// The rows the data changes of steps 740, 752 and 791 leave, as the shop
// sees them: times counted from 1, no order without its invoice flag, no
// production cost or courier row left empty.
QStringList DataChangesOf(TAnyDBConnection& AConnection);
// The starter and settings rows a cut step could lose or double, then
// DataChangesOf.
QStringList RowCountsOf(TAnyDBConnection& AConnection);
// The lines the kill test's child prints: "STRUCTURE <digest>", "ROWS ...".
QString StructureLine(const QStringList& AStructure);
QString RowsLine(const QStringList& ARows);

} // namespace upgradeprobe
