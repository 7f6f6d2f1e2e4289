#pragma once
// The check code a template keeps of its blocks text, so that a changed
// design can be told from the one it came with.

#include <QString>

// "<length>-<sum>-<weighted sum>" of the text trimmed of characters up to
// U+0020, A-Z folded to a-z, by UTF-16 code unit.
QString TextCheckCode(const QString& AText);
