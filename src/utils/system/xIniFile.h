#pragma once
// One ini value or one whole section per call, by file path: the file is read
// for each call and, for writes, stored again at once (never half written).
// Paths may use "\" as separator.

#include <QString>

class TxIniFile {
public:
    TxIniFile() = delete;

    // ADefault when the file or the key is missing; a missing file is not created.
    static QString ReadString(
        const QString& AIniFilePath, const QString& ASection, const QString& AName, const QString& ADefault);
    // ADefault when the file or key is missing or the value is no integer.
    static int ReadInteger(
        const QString& AIniFilePath, const QString& ASection, const QString& AName, int ADefault);
    // The write operations create a missing file when its folder exists, and
    // return false when the file cannot be read or written.
    static bool WriteString(
        const QString& AIniFilePath, const QString& ASection, const QString& AName, const QString& AValue);
    static bool WriteInteger(
        const QString& AIniFilePath, const QString& ASection, const QString& AName, int AValue);
    // True also when there was nothing to delete; a missing file stays missing.
    static bool EraseNameValue(
        const QString& AIniFilePath, const QString& ASectionName, const QString& AName);
    static bool EraseSection(const QString& AIniFilePath, const QString& ASectionName);
    // The section's name=value lines, each followed by CR LF; "" when the file is missing.
    static QString ReadOneSectionStringsText(const QString& AIniFilePath, const QString& ASectionName);
    // Only for an existing file: the section is replaced by the text's
    // name=value lines (name and value trimmed, lines without a name skipped).
    static bool WriteOneSectionStringsText(
        const QString& AIniFilePath, const QString& ASectionName, const QString& AStringsText);
    // Creates the folders of the path; true when they exist afterwards.
    static bool TryForceDirectories_ByIniFilePath(const QString& AIniFilePath);
};
