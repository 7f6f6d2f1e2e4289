#pragma once
// The program's ini files: sections of name=value lines, kept line by line so
// that saving writes back every line nobody changed exactly as it was read
// (comments, blank lines, unknown sections and keys, the order of it all).
//
// - Section and key names are matched trimmed and ignoring case; values are
//   read trimmed. Lines starting with ";" or "#" are comments. Keys before the
//   first section, and lines of a repeated section after its first block, are
//   kept but not addressable.
// - Files are read as UTF-8 (with or without byte-order mark), also when a
//   few stray bytes in them are not (those become U+FFFD): a file with more
//   well-formed UTF-8 sequences than stray bytes is UTF-8. Any other file
//   was made on Windows and is read as GBK. The first save that changes a
//   file's encoding or drops undecodable bytes first copies the original to
//   "<name>.bak" (and logs it); without that copy nothing is saved. Saving writes
//   UTF-8 (keeping a byte-order mark the file had) with the file's own line
//   ends (CR LF for a new file), through a temporary file renamed over the
//   target, so a crash never leaves half a file. A read-only file is not
//   replaced.
// - Nothing throws: a write that cannot be stored returns false and leaves
//   its reason in LastError().
//
// TMemIniFile keeps every change in memory until UpdateFile; TIniFile stores
// each change at once and sees changes other writers made to the file.

#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QStringList>

#include <memory>

class TStrings;

class TCustomIniFile {
public:
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    QString FileName() const;

    // A "[Section]" line exists (even with no key under it).
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;

    // The value of an existing key, even an empty one; Default when missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // Default when missing, empty or no integer ("$1F" and "0x1F" are hexadecimal).
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    qint64 ReadInt64(const QString& Section, const QString& Ident, qint64 Default) const;
    // ReadInteger with 0 or 1 as default: 0 is false, any other number true.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    // Dates like "2024/3/5 9:05:07" or "2024-03-05 09:05"; Default otherwise.
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const;

    // Line breaks in a value become blanks (they would break the file apart).
    // Refused: empty names, section names with "]", key names with "=" or
    // starting with "[", ";" or "#", and names with line breaks.
    bool WriteString(const QString& Section, const QString& Ident, const QString& Value);
    bool WriteInteger(const QString& Section, const QString& Ident, int Value);
    bool WriteInt64(const QString& Section, const QString& Ident, qint64 Value);
    bool WriteBool(const QString& Section, const QString& Ident, bool Value); // "1" / "0"
    // Up to 15 significant digits, "." as decimal point, "1E20" for large values.
    bool WriteFloat(const QString& Section, const QString& Ident, double Value);
    // "yyyy/m/d h:nn:ss" (the date alone at midnight, ".zzz" when there are milliseconds).
    bool WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);

    // Each list is cleared first. Sections: every name once, in file order.
    void ReadSections(TStrings& Strings) const;
    // Key names of the section, each once, in file order.
    void ReadSection(const QString& Section, TStrings& Strings) const;
    // "name=value" for each key of the section.
    void ReadSectionValues(const QString& Section, TStrings& Strings) const;

    // Removes every block of the section. True also when there was none.
    bool EraseSection(const QString& Section);
    // True also when there was no such key.
    bool DeleteKey(const QString& Section, const QString& Ident);

    // Stores the content in the file.
    virtual bool UpdateFile() = 0;

    // The reason the last failed write or load gave; cleared by a successful write.
    QString LastError() const;
    // The file exists but could not be read: it is never overwritten then.
    bool LoadFailed() const;

    // The whole content as lines.
    QStringList GetLines() const;

    // Formats WriteFloat and WriteDateTime use.
    static QString FloatToText(double Value);
    static QString DateTimeToText(TDateTime Value);

protected:
    explicit TCustomIniFile(const QString& fileName);

    // Replaces the content in memory only.
    void SetLines(const QStringList& lines);

    // Called before every read and change (TIniFile re-reads a changed file).
    virtual void BeforeAccess() const { }
    // Called after every change that altered the content (TIniFile saves).
    virtual bool AfterChange() { return true; }

    bool LoadFromDisk() const;
    [[nodiscard]] bool SaveToDisk() const;
    bool DiskStampChanged() const;
    void SetLastError(const QString& text) const;

private:
    struct Doc;
    std::unique_ptr<Doc> m_doc;
};

class TMemIniFile : public TCustomIniFile {
public:
    // Reads the file when it exists; an empty name gives a file in memory only.
    explicit TMemIniFile(const QString& fileName = QString());
    ~TMemIniFile() override;

    void Clear();
    // Lines, as TStrings holds them.
    void GetStrings(TStrings& list) const;
    void SetStrings(const TStrings& list);
    // Every line followed by CR LF.
    QString Text() const;
    void SetText(const QString& text);
    // Saves to FileName; false without a name or when the file cannot be written.
    [[nodiscard]] bool UpdateFile() override;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile() override;
    // Every change is on disk already: true unless the file could not be read.
    bool UpdateFile() override;

protected:
    void BeforeAccess() const override;
    bool AfterChange() override;
};
