#pragma once
// Statements are written with named parameters (":Name"); the server takes
// "?" placeholders. The translation replaces each name in order and lists
// the names, repeats included, so the caller binds by position.

#include <QString>
#include <QStringList>

namespace fb {

// Replaces ":Name" (letters, digits, "_" and "$", not starting with a digit)
// by "?" and appends each name to `names`. Text in quotes ('...', q'{...}' and "..."),
// comments (-- and /* */) and "::" are left alone. Statements that define
// stored code (CREATE, ALTER, RECREATE, DECLARE, DROP) take no parameters
// and come back unchanged; in EXECUTE BLOCK only the head before AS is
// translated, since ":x" inside the body is a local variable.
QString TranslateNamedParams(const QString& sql, QStringList& names);

} // namespace fb
