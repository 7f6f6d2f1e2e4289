#pragma once
// Operations added to the ini files, called with the file first:
// TCustomIniFileHelper::ReadOrWriteInteger(ini, rwRead, "Main", "Width", w).
//
// The ReadOrWrite... family lets one routine both load and save a settings
// object: rwRead reads the key into the variable, rwWrite writes the variable
// to the key, any other flag does nothing. The forms without a default keep
// what the variable holds when the key is missing; the _DeleteDefault forms
// keep a value equal to its default out of the file.

#include "utils/system/IniFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/KestTypes.h"

#include <QString>

class TStrings;

namespace TCustomIniFileHelper {

void ReadOrWriteBool(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, bool& AValue);
void ReadOrWriteBool(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    bool& AValue, bool ADefault);
void ReadOrWriteBool_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, bool& AValue, bool ADefault);

void ReadOrWriteInteger(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, int& AValue);
void ReadOrWriteInteger(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    int& AValue, int ADefault);
void ReadOrWriteInteger_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, int& AValue, int ADefault);
// Reads with the first default; writing deletes the key when the value equals either.
void ReadOrWriteInteger_DeleteDefaults(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, int& AValue, int ADefault, int ADefault2);

void ReadOrWriteFloat(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, double& AValue);
void ReadOrWriteFloat(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    double& AValue, double ADefault);
void ReadOrWriteDateTime(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, TDateTime& AValue, TDateTime ADefault);

void ReadOrWriteString(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, QString& AValue);
void ReadOrWriteString(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    QString& AValue, const QString& ADefault);
// The default compares exactly (case counts).
void ReadOrWriteString_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, QString& AValue, const QString& ADefault);
// The variable is trimmed after reading, and before writing.
void ReadOrWriteString_Trim(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, QString& AValue, const QString& ADefault);

// "True" / "False" (trimmed, ASCII case ignored); anything else as ReadBool
// with the variable as default ("1" true, "0" false, "yes" leaves it).
void ReadBool_TrueFalse(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, bool& AValue);
// Only an existing key changes the variable.
void ReadStringIfExists(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, QString& AValue);
void ReadStringToVar(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, QString& AValue);
// Keys "<index>@<name>", e.g. "2@Width" for the third column.
int ReadInteger_ByIndexName(
    const TCustomIniFile& ini, const QString& ASection, int AIndex, const QString& AName, int ADefault);
QString ReadString_ByIndexName(const TCustomIniFile& ini, const QString& ASection, int AIndex,
    const QString& AName, const QString& ADefault);
// The section name among the file's sections, compared as a string list does.
bool ExistsSection(const TCustomIniFile& ini, const QString& ASection);
void ReadSectionKeys(const TCustomIniFile& ini, const QString& ASection, TStrings& AList);
bool ReadSectionValuesToList(const TCustomIniFile& ini, const QString& ASection, TStrings& AList);
bool GetSectionValuesList(const TCustomIniFile& ini, const QString& ASection, TStrings& AList);
// The section's name=value lines, each followed by CR LF.
QString GetSectionValuesText(const TCustomIniFile& ini, const QString& ASection);
QString ReadSectionValuesText(const TCustomIniFile& ini, const QString& ASection);

// Deletes the section's keys whose name begins with "@".
void DeleteAtKeys(TCustomIniFile& ini, const QString& ASection);
// Mode 0 erases the section first, mode 1 deletes its "@" keys first, other
// modes keep it. Then each "name=value" line is written with name and value
// trimmed; lines without a name are skipped, a later name overwrites.
void WriteSectionValues(TCustomIniFile& ini, const QString& ASection, const TStrings& ALines, int AMode);
void WriteSectionValuesText(TCustomIniFile& ini, const QString& ASection, const QString& AText, int AMode);

} // namespace TCustomIniFileHelper
