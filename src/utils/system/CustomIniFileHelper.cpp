/*
 * Moves settings between variables and ini keys, and whole sections between an ini file and string
 * lists. One flag picks the direction in the ReadOrWrite functions, so a single routine can list
 * its fields once for loading and saving. The short forms forward to the forms with a default, and
 * the text forms of the section functions go through a temporary list to the list forms. No state
 * is kept here; what a call changes is the ini object, the caller's variable or the caller's list.
 */
#include "utils/system/CustomIniFileHelper.h"

#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

namespace customhelper_detail {

// Both ByIndexName readers build their key here, so the format has one home. The index is neither
// padded nor checked: 2 gives "2@" and 12 gives "12@" before the name.
QString IndexName(int index, const QString& name)
{
    return QString::number(index) + QLatin1Char('@') + name;
}

} // namespace customhelper_detail

namespace TCustomIniFileHelper {

void ReadOrWriteBool(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, bool& AValue)
{
    // The variable serves as both target and default, so a missing key gives back what it already
    // held. The default is passed by value, a copy made before the target is assigned.
    ReadOrWriteBool(ini, flag, ASection, AName, AValue, AValue);
}

void ReadOrWriteBool(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    bool& AValue, bool ADefault)
{
    if (flag == rwRead)
        AValue = ini.ReadBool(ASection, AName, ADefault);
    else if (flag == rwWrite)
        ini.WriteBool(ASection, AName, AValue);
}

void ReadOrWriteBool_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, bool& AValue, bool ADefault)
{
    // On writing, a value equal to the default removes a key already in the file; merely skipping
    // the write would leave an older value there for the next read. Reading must use the same
    // default, or the omitted value comes back changed.
    if (flag == rwRead)
        AValue = ini.ReadBool(ASection, AName, ADefault);
    else if (flag == rwWrite && AValue == ADefault)
        ini.DeleteKey(ASection, AName);
    else if (flag == rwWrite)
        ini.WriteBool(ASection, AName, AValue);
}

void ReadOrWriteInteger(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, int& AValue)
{
    ReadOrWriteInteger(ini, flag, ASection, AName, AValue, AValue);
}

void ReadOrWriteInteger(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    int& AValue, int ADefault)
{
    if (flag == rwRead)
        AValue = ini.ReadInteger(ASection, AName, ADefault);
    else if (flag == rwWrite)
        ini.WriteInteger(ASection, AName, AValue);
}

void ReadOrWriteInteger_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, int& AValue, int ADefault)
{
    // Passing the default twice reduces the two-default test to a single comparison.
    ReadOrWriteInteger_DeleteDefaults(ini, flag, ASection, AName, AValue, ADefault, ADefault);
}

void ReadOrWriteInteger_DeleteDefaults(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, int& AValue, int ADefault, int ADefault2)
{
    // The second default matters only for writing. With defaults 100 and 0, writing either one
    // deletes the key, and the next read with the same defaults gives 100.
    if (flag == rwRead)
        AValue = ini.ReadInteger(ASection, AName, ADefault);
    else if (flag == rwWrite && (AValue == ADefault || AValue == ADefault2))
        ini.DeleteKey(ASection, AName);
    else if (flag == rwWrite)
        ini.WriteInteger(ASection, AName, AValue);
}

void ReadOrWriteFloat(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, double& AValue)
{
    ReadOrWriteFloat(ini, flag, ASection, AName, AValue, AValue);
}

void ReadOrWriteFloat(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    double& AValue, double ADefault)
{
    if (flag == rwRead)
        AValue = ini.ReadFloat(ASection, AName, ADefault);
    else if (flag == rwWrite)
        ini.WriteFloat(ASection, AName, AValue);
}

// There is no form without a default for dates; passing the variable itself as ADefault keeps its
// value when the key is missing.
void ReadOrWriteDateTime(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, TDateTime& AValue, TDateTime ADefault)
{
    if (flag == rwRead)
        AValue = ini.ReadDateTime(ASection, AName, ADefault);
    else if (flag == rwWrite)
        ini.WriteDateTime(ASection, AName, AValue);
}

void ReadOrWriteString(
    TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName, QString& AValue)
{
    // Here ADefault is a reference to AValue itself. That works because ReadString has returned
    // its result before AValue is assigned.
    ReadOrWriteString(ini, flag, ASection, AName, AValue, AValue);
}

void ReadOrWriteString(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection, const QString& AName,
    QString& AValue, const QString& ADefault)
{
    if (flag == rwRead)
        AValue = ini.ReadString(ASection, AName, ADefault);
    else if (flag == rwWrite)
        ini.WriteString(ASection, AName, AValue);
}

void ReadOrWriteString_DeleteDefault(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, QString& AValue, const QString& ADefault)
{
    // Equality is tested on the untrimmed value, so a default with an extra space is written as a
    // value of its own.
    if (flag == rwRead)
        AValue = ini.ReadString(ASection, AName, ADefault);
    else if (flag == rwWrite && AValue == ADefault)
        ini.DeleteKey(ASection, AName);
    else if (flag == rwWrite)
        ini.WriteString(ASection, AName, AValue);
}

void ReadOrWriteString_Trim(TCustomIniFile& ini, TReadOrWrite flag, const QString& ASection,
    const QString& AName, QString& AValue, const QString& ADefault)
{
    if (flag == rwRead) {
        // The trim covers the default as well, since it is applied to whatever ReadString returns.
        AValue = prim::Trim(ini.ReadString(ASection, AName, ADefault));
    } else if (flag == rwWrite) {
        // Saving also changes the caller's variable, which then holds the same text as was
        // written.
        AValue = prim::Trim(AValue);
        ini.WriteString(ASection, AName, AValue);
    }
}

void ReadBool_TrueFalse(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, bool& AValue)
{
    // A missing key gives an empty text, which matches neither word and so reaches ReadBool below,
    // where the variable's present value is the default.
    const QString s = prim::Trim(ini.ReadString(ASection, AName, QString()));
    if (prim::SameTextAscii(s, QStringLiteral("True")))
        AValue = true;
    else if (prim::SameTextAscii(s, QStringLiteral("False")))
        AValue = false;
    else
        AValue = ini.ReadBool(ASection, AName, AValue);
}

void ReadStringIfExists(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, QString& AValue)
{
    // A missing key leaves the variable unassigned, while ReadStringToVar assigns in either case
    // and relies on the default to keep the value.
    if (ini.ValueExists(ASection, AName))
        AValue = ini.ReadString(ASection, AName, AValue);
}

void ReadStringToVar(
    const TCustomIniFile& ini, const QString& ASection, const QString& AName, QString& AValue)
{
    AValue = ini.ReadString(ASection, AName, AValue);
}

int ReadInteger_ByIndexName(
    const TCustomIniFile& ini, const QString& ASection, int AIndex, const QString& AName, int ADefault)
{
    return ini.ReadInteger(ASection, customhelper_detail::IndexName(AIndex, AName), ADefault);
}

QString ReadString_ByIndexName(const TCustomIniFile& ini, const QString& ASection, int AIndex,
    const QString& AName, const QString& ADefault)
{
    return ini.ReadString(ASection, customhelper_detail::IndexName(AIndex, AName), ADefault);
}

bool ExistsSection(const TCustomIniFile& ini, const QString& ASection)
{
    // The full list of section names is read for each call, which counts when many sections are
    // tested in a loop.
    TStringList sections;
    ini.ReadSections(sections);
    return sections.IndexOf(ASection) >= 0;
}

void ReadSectionKeys(const TCustomIniFile& ini, const QString& ASection, TStrings& AList)
{
    ini.ReadSection(ASection, AList);
}

bool ReadSectionValuesToList(const TCustomIniFile& ini, const QString& ASection, TStrings& AList)
{
    ini.ReadSectionValues(ASection, AList);
    // The result is true whatever was read, so it does not tell whether the section exists;
    // ExistsSection does.
    return true;
}

bool GetSectionValuesList(const TCustomIniFile& ini, const QString& ASection, TStrings& AList)
{
    return ReadSectionValuesToList(ini, ASection, AList);
}

QString GetSectionValuesText(const TCustomIniFile& ini, const QString& ASection)
{
    // A fresh list, so the text holds nothing but this section's lines.
    TStringList list;
    ReadSectionValuesToList(ini, ASection, list);
    return list.Text();
}

QString ReadSectionValuesText(const TCustomIniFile& ini, const QString& ASection)
{
    return GetSectionValuesText(ini, ASection);
}

void DeleteAtKeys(TCustomIniFile& ini, const QString& ASection)
{
    // The key names are collected before any is deleted, so deleting does not disturb the loop.
    TStringList keys;
    ini.ReadSection(ASection, keys);
    for (int i = 0; i < keys.Count(); ++i) {
        if (keys.Strings(i).startsWith(QLatin1Char('@')))
            ini.DeleteKey(ASection, keys.Strings(i));
    }
}

void WriteSectionValues(TCustomIniFile& ini, const QString& ASection, const TStrings& ALines, int AMode)
{
    // Clearing comes before writing, so "@" keys present in ALines survive mode 1. In mode 0 an
    // empty ALines leaves the section erased; in mode 1 keys without "@" stay unless a line
    // overwrites them.
    if (AMode == 0)
        ini.EraseSection(ASection);
    else if (AMode == 1)
        DeleteAtKeys(ini, ASection);
    for (int i = 0; i < ALines.Count(); ++i) {
        const QString line = ALines.Strings(i);
        // The first "=" divides the line, so a value may hold more of them: "a = b=c" writes "b=c"
        // under "a".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = prim::Trim(line.left(eq));
        // A line such as "=5" has an empty name and is skipped. "a=" is written, with an empty
        // value.
        if (!name.isEmpty())
            ini.WriteString(ASection, name, prim::Trim(line.mid(eq + 1)));
    }
}

void WriteSectionValuesText(TCustomIniFile& ini, const QString& ASection, const QString& AText, int AMode)
{
    TStringList lines;
    // SetText splits the text into lines, which then follow the same rules as a list given
    // directly.
    lines.SetText(AText);
    WriteSectionValues(ini, ASection, lines, AMode);
}

} // namespace TCustomIniFileHelper
