/*
 * Reads and changes single ini values or whole sections, addressed by file path. Each call opens
 * its own ini object and drops it at the end, so no state passes from one call to the next. Reads,
 * erasures and the section replacement first test that the file exists and return their fallback
 * without opening anything; the two plain writes skip that test. Single changes go through
 * TIniFile, while reads and the section replacement work on a TMemIniFile.
 */
#include "utils/system/xIniFile.h"

#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QFileInfo>

namespace xinifile_detail {

// A folder with the given name counts as missing, because isFile() is false for it.
bool FileExists(const QString& path)
{
    // On Unix-like systems Qt takes "\" as an ordinary character, so the test needs the converted
    // path.
    const QString local = TxPath::ToLocalPath(path);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

} // namespace xinifile_detail

QString TxIniFile::ReadString(
    const QString& AIniFilePath, const QString& ASection, const QString& AName, const QString& ADefault)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return ADefault;
    const TMemIniFile ini(AIniFilePath);
    return ini.ReadString(ASection, AName, ADefault);
}

int TxIniFile::ReadInteger(
    const QString& AIniFilePath, const QString& ASection, const QString& AName, int ADefault)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return ADefault;
    const TMemIniFile ini(AIniFilePath);
    return ini.ReadInteger(ASection, AName, ADefault);
}

bool TxIniFile::WriteString(
    const QString& AIniFilePath, const QString& ASection, const QString& AName, const QString& AValue)
{
    TIniFile ini(AIniFilePath);
    return ini.WriteString(ASection, AName, AValue);
}

bool TxIniFile::WriteInteger(
    const QString& AIniFilePath, const QString& ASection, const QString& AName, int AValue)
{
    TIniFile ini(AIniFilePath);
    return ini.WriteInteger(ASection, AName, AValue);
}

bool TxIniFile::EraseNameValue(const QString& AIniFilePath, const QString& ASectionName, const QString& AName)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return true;
    TIniFile ini(AIniFilePath);
    return ini.DeleteKey(ASectionName, AName);
}

bool TxIniFile::EraseSection(const QString& AIniFilePath, const QString& ASectionName)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return true;
    TIniFile ini(AIniFilePath);
    return ini.EraseSection(ASectionName);
}

QString TxIniFile::ReadOneSectionStringsText(const QString& AIniFilePath, const QString& ASectionName)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return QString();
    const TMemIniFile ini(AIniFilePath);
    return TCustomIniFileHelper::ReadSectionValuesText(ini, ASectionName);
}

bool TxIniFile::WriteOneSectionStringsText(
    const QString& AIniFilePath, const QString& ASectionName, const QString& AStringsText)
{
    if (!xinifile_detail::FileExists(AIniFilePath))
        return false;
    // Changed in memory and stored once, so the section is never seen half replaced.
    TMemIniFile ini(AIniFilePath);
    // Storing after a failed load could overwrite sections that were never read, so the call ends
    // before anything is changed.
    if (ini.LoadFailed())
        return false;
    TCustomIniFileHelper::WriteSectionValuesText(ini, ASectionName, AStringsText, 0);
    // The result is that of the store alone; the replacement in memory reports nothing.
    return ini.UpdateFile();
}

bool TxIniFile::TryForceDirectories_ByIniFilePath(const QString& AIniFilePath)
{
    return TxFile::TryCreateDirectories_ByFilePath(AIniFilePath);
}
