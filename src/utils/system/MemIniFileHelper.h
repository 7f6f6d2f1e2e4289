#pragma once
// Operations added to the in-memory ini file: its whole content as one text,
// and loading it from a text resource of the program.

#include "utils/system/IniFile.h"

#include <QString>

namespace TMemIniFileHelper {

// Every line followed by CR LF.
QString GetText(const TMemIniFile& ini);
// Replaces the whole content by the text's lines.
void SetText(TMemIniFile& ini, const QString& AText);
// Replaces the content by the lines of the resource (":/res/<name>" for type
// "RES"); a missing resource leaves the file empty. Always true.
bool LoadFromRes(TMemIniFile& ini, const QString& AResName, const QString& AResType);

} // namespace TMemIniFileHelper
