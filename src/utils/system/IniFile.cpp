/*
 * Parses ini text into sections of entries that each keep their original line, so an edit rewrites
 * only its own line and saving joins the rest back as read. Key reads and edits call BeforeAccess,
 * look the entry up in Doc, and a real change ends in AfterChange. Those two hooks decide when the
 * disk is involved: TMemIniFile leaves them alone and saves in UpdateFile, while TIniFile compares
 * a file stamp before access and saves after a change. LoadFromDisk records the encoding, line end
 * and stamp that SaveToDisk relies on, so both derived constructors load first.
 */
#include "utils/system/IniFile.h"

#include "utils/system/TextFileLog.h"
#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <sys/stat.h>

#include <cmath>

namespace inifile_detail {

// Counts the well-formed multi-byte UTF-8 sequences and the bytes that
// belong to none.
void CountUtf8(const QByteArray& bytes, qsizetype& multiByte, qsizetype& invalid)
{
    multiByte = 0;
    invalid = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // The bound is tested before the byte is read, so a sequence cut off by the end of the data
    // counts as invalid.
    auto cont = [&](qsizetype i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && b[i] >= lo && b[i] <= hi;
    };
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        int len = 0;
        // The second byte has a narrower range after four lead bytes: E0 and F0 would otherwise
        // admit overlong forms, ED surrogates, and F4 values above U+10FFFF.
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF && cont(i + 1))
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF && cont(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)
            && cont(i + 2))
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)
            && cont(i + 2) && cont(i + 3))
            len = 4;
        if (len == 0) {
            // Only one byte is skipped, so the next one is tried as a start of its own. The GBK
            // pair D6 D0 gives two invalid bytes: D0 is no continuation of D6, and nothing follows
            // D0.
            ++invalid;
            ++i;
            continue;
        }
        if (len > 1)
            ++multiByte;
        i += len;
    }
}

// Saving uses text and reading uses value, so a change must update both. Name and value stay empty
// unless isKey is set.
struct Entry {
    QString text; // the line as read or last written
    QString name; // trimmed key name (keys only)
    QString value; // trimmed value (keys only)
    bool isKey = false;
};

// The keys hash stores positions in entries. Code that inserts or removes entries must clear
// keysValid, or lookups land on the wrong line; appending a line that is no key leaves the
// positions intact.
struct Section {
    QString name;
    QString header;
    bool hasHeader = false; // false only for the lines before the first section
    QList<Entry> entries;
    QHash<QString, qsizetype> keys; // folded name -> first entry
    bool keysValid = false;
};

// For names passed in by callers. Stored names were trimmed when parsed or written, so they are
// only case-folded before comparing.
QString Fold(const QString& name)
{
    return prim::Trim(name).toCaseFolded();
}

bool IsBlank(const QString& line)
{
    return prim::Trim(line).isEmpty();
}

// "[name]" with anything after the closing bracket ignored.
bool ParseHeader(const QString& line, QString& name)
{
    // "[ Main ] x" gives the name "Main", while the caller keeps the whole line as header. A line
    // with "[" but no "]" is no header and goes to ParseEntry.
    const QString t = prim::Trim(line);
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    name = prim::Trim(t.mid(1, close - 1));
    return true;
}

Entry ParseEntry(const QString& line)
{
    Entry e;
    e.text = line;
    const QString t = prim::Trim(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return e;
    // The first "=" separates, so a value may contain more of them: "a = b=c" gives the name "a"
    // and the value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return e;
    e.name = prim::Trim(line.left(eq));
    if (e.name.isEmpty())
        return e;
    e.value = prim::Trim(line.mid(eq + 1));
    e.isKey = true;
    return e;
}

// Keeps the key's own spelling and the blanks around "=".
QString RewriteKeyLine(const QString& line, const QString& value)
{
    // Expects a line with "=" in it, which a key entry has. "Name = old" with the value "new"
    // becomes "Name = new"; blanks after the old value are dropped.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString after = line.mid(eq + 1);
    qsizetype lead = 0;
    while (lead < after.size() && (after.at(lead) == QLatin1Char(' ') || after.at(lead) == QLatin1Char('\t')))
        ++lead;
    // Nothing but blanks after "=" means there was no value to align with, so "Name=  " becomes
    // "Name=new".
    if (lead == after.size())
        lead = 0;
    return line.left(eq + 1) + after.left(lead) + value;
}

bool HasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

QString FlattenLineBreaks(const QString& s)
{
    if (!HasLineBreak(s))
        return s;
    // CR LF goes first, so that a pair turns into one blank and not two: "a\r\nb" becomes "a b".
    QString r = s;
    r.replace(QLatin1String("\r\n"), QLatin1String(" "));
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

// Identifies one state of the file. A file renamed over the old one normally shows a new inode,
// and ctime also moves when a writer keeps the size and restores the modification time.
struct Stamp {
    bool exists = false;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path)
{
    // An empty name, a missing file and a failing stat all give this default stamp, so they
    // compare equal and cause no reload among themselves.
    Stamp s;
    struct stat st { };
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = quint64(st.st_dev);
    s.ino = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

} // namespace inifile_detail

// The content and all that is known about the file on disk. Since it is held by pointer, const
// methods of TCustomIniFile can reload it and rebuild its lookup tables.
struct TCustomIniFile::Doc {
    QString fileName;
    QList<inifile_detail::Section> sections; // [0]: the lines before the first section
    QHash<QString, qsizetype> sectionIndex; // folded name -> first block
    bool sectionIndexValid = false;
    QString eol = QStringLiteral("\r\n");
    bool finalBreak = true;
    bool bom = false;
    bool loadFailed = false; // never overwrite a file that could not be read
    // What the file was read as when saving would change its bytes beyond
    // the edit (GBK, UTF-16, UTF-8 with undecodable bytes); the original is
    // kept as ".bak" before the first such save. Empty otherwise.
    QString convertedFrom;
    inifile_detail::Stamp stamp;
    QString lastError;

    Doc() { Reset(); }

    void Reset()
    {
        sections.clear();
        // Section 0 exists from here on and is never erased, so sections.last() is valid even for
        // an empty file.
        sections.append(inifile_detail::Section());
        sectionIndex.clear();
        sectionIndexValid = false;
    }

    // Replaces the lines but leaves eol, finalBreak, bom and convertedFrom as they are. Every line
    // before the first header lands in section 0.
    void SetLines(const QStringList& lines)
    {
        Reset();
        for (const QString& line : lines) {
            QString name;
            if (inifile_detail::ParseHeader(line, name)) {
                inifile_detail::Section s;
                s.name = name;
                s.header = line;
                s.hasHeader = true;
                sections.append(s);
            } else {
                sections.last().entries.append(inifile_detail::ParseEntry(line));
            }
        }
    }

    QStringList Lines() const
    {
        QStringList r;
        for (const inifile_detail::Section& s : sections) {
            if (s.hasHeader)
                r.append(s.header);
            for (const inifile_detail::Entry& e : s.entries)
                r.append(e.text);
        }
        return r;
    }

    void SetText(const QString& text)
    {
        // The first line break decides for the whole file. In "a\r\nb" cr is 1 and lf is 2, which
        // gives CR LF; a file with mixed line ends is therefore saved with one kind throughout.
        const qsizetype lf = text.indexOf(QLatin1Char('\n'));
        const qsizetype cr = text.indexOf(QLatin1Char('\r'));
        if (cr >= 0 && (lf < 0 || cr < lf))
            eol = lf == cr + 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
        else if (lf >= 0)
            eol = QStringLiteral("\n");
        else
            eol = QStringLiteral("\r\n");
        // Empty text counts as ending with a break, so the first lines written into a new file get
        // one too.
        finalBreak = text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
        SetLines(prim::SplitLines(text));
    }

    QString Text() const
    {
        const QStringList lines = Lines();
        QString r = lines.join(eol);
        if (finalBreak && !lines.isEmpty())
            r += eol;
        return r;
    }

    // Returns the position of the first block with that name, or -1. The search starts at 1, so an
    // empty name can match a "[]" header but not the lines before the first section.
    qsizetype FindSection(const QString& name)
    {
        if (!sectionIndexValid) {
            sectionIndex.clear();
            for (qsizetype i = 1; i < sections.size(); ++i) {
                const QString key = sections.at(i).name.toCaseFolded();
                if (!sectionIndex.contains(key))
                    sectionIndex.insert(key, i);
            }
            sectionIndexValid = true;
        }
        return sectionIndex.value(inifile_detail::Fold(name), -1);
    }

    // Returns the position of the first entry with that key, or -1; sectionIdx must be a valid
    // index. The table is built at the first lookup after a change, and of duplicate keys the
    // first one wins.
    qsizetype FindKey(qsizetype sectionIdx, const QString& ident)
    {
        inifile_detail::Section& s = sections[sectionIdx];
        if (!s.keysValid) {
            s.keys.clear();
            for (qsizetype i = 0; i < s.entries.size(); ++i) {
                const inifile_detail::Entry& e = s.entries.at(i);
                if (e.isKey) {
                    const QString key = e.name.toCaseFolded();
                    if (!s.keys.contains(key))
                        s.keys.insert(key, i);
                }
            }
            s.keysValid = true;
        }
        return s.keys.value(inifile_detail::Fold(ident), -1);
    }

    // The pointer leads into the section's entry list: use it before the next change or reload.
    const inifile_detail::Entry* Find(const QString& section, const QString& ident)
    {
        const qsizetype si = FindSection(section);
        if (si < 0)
            return nullptr;
        const qsizetype ki = FindKey(si, ident);
        return ki < 0 ? nullptr : &sections.at(si).entries.at(ki);
    }

    // False when nothing changed.
    bool Write(const QString& section, const QString& ident, const QString& value)
    {
        qsizetype si = FindSection(section);
        if (si < 0) {
            // A blank line is put before the new header unless the text already ends with one or
            // is still empty. A last section consisting of its header alone counts as not blank.
            inifile_detail::Section& last = sections.last();
            const bool lastIsBlank = last.entries.isEmpty()
                ? !last.hasHeader
                : inifile_detail::IsBlank(last.entries.last().text);
            if (!lastIsBlank)
                last.entries.append(inifile_detail::Entry());
            inifile_detail::Section s;
            s.name = prim::Trim(section);
            s.header = QLatin1Char('[') + s.name + QLatin1Char(']');
            s.hasHeader = true;
            sections.append(s);
            si = sections.size() - 1;
            // FindSection has just made the index valid and appending moves no other section, so
            // one insert keeps it right.
            sectionIndex.insert(s.name.toCaseFolded(), si);
        }
        const qsizetype ki = FindKey(si, ident);
        inifile_detail::Section& s = sections[si];
        if (ki >= 0) {
            inifile_detail::Entry& e = s.entries[ki];
            // The comparison is exact, including case. Reporting no change spares the caller a
            // save.
            if (e.value == value)
                return false;
            e.text = inifile_detail::RewriteKeyLine(e.text, value);
            e.value = value;
            return true;
        }
        // After the last key, or after the last non-blank line of a section
        // without keys, so blank lines keep separating it from the next one.
        qsizetype at = 0;
        // Runs backwards, and a key overrides a position taken from a comment. With the entries
        // key, comment, blank, "at" becomes 2 at the comment and then 1 at the key, so the new
        // line follows the key directly.
        for (qsizetype i = s.entries.size() - 1; i >= 0; --i) {
            if (s.entries.at(i).isKey) {
                at = i + 1;
                break;
            }
            if (at == 0 && !inifile_detail::IsBlank(s.entries.at(i).text))
                at = i + 1;
        }
        inifile_detail::Entry e;
        e.name = prim::Trim(ident);
        e.value = value;
        e.text = e.name + QLatin1Char('=') + value;
        e.isKey = true;
        s.entries.insert(at, e);
        // The insert may have moved later entries, so the stored positions no longer hold.
        s.keysValid = false;
        return true;
    }

    bool DeleteKey(const QString& section, const QString& ident)
    {
        const qsizetype si = FindSection(section);
        if (si < 0)
            return false;
        // All duplicates in the first block go, not just the one that lookups find; otherwise the
        // next duplicate would come to light as the key's value.
        const QString key = inifile_detail::Fold(ident);
        inifile_detail::Section& s = sections[si];
        const qsizetype before = s.entries.size();
        s.entries.removeIf(
            [&key](const inifile_detail::Entry& e) { return e.isKey && e.name.toCaseFolded() == key; });
        s.keysValid = false;
        return s.entries.size() != before;
    }

    bool EraseSection(const QString& section)
    {
        const QString key = inifile_detail::Fold(section);
        const qsizetype before = sections.size();
        const bool lastGoes = before > 1 && sections.last().name.toCaseFolded() == key;
        // Backwards, so a removal does not shift the indexes still to be visited, and down to 1
        // only, so section 0 stays.
        for (qsizetype i = sections.size() - 1; i >= 1; --i) {
            if (sections.at(i).name.toCaseFolded() == key)
                sections.removeAt(i);
        }
        // The blank line that separated the erased last section goes with it.
        if (lastGoes) {
            QList<inifile_detail::Entry>& tail = sections.last().entries;
            while (!tail.isEmpty() && inifile_detail::IsBlank(tail.last().text))
                tail.removeLast();
            sections.last().keysValid = false;
        }
        // Later sections have moved up, so the index must be rebuilt before the next lookup.
        sectionIndexValid = false;
        return sections.size() != before;
    }
};

// ------------------------------------------------------------ TCustomIniFile

TCustomIniFile::TCustomIniFile(const QString& fileName)
    : m_doc(std::make_unique<Doc>())
{
    m_doc->fileName = TxPath::ToLocalPath(fileName);
}

TCustomIniFile::~TCustomIniFile() = default;

QString TCustomIniFile::FileName() const
{
    return m_doc->fileName;
}

QString TCustomIniFile::LastError() const
{
    return m_doc->lastError;
}

void TCustomIniFile::SetLastError(const QString& text) const
{
    m_doc->lastError = text;
}

bool TCustomIniFile::SectionExists(const QString& Section) const
{
    BeforeAccess();
    return m_doc->FindSection(Section) >= 0;
}

bool TCustomIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    BeforeAccess();
    return m_doc->Find(Section, Ident) != nullptr;
}

QString TCustomIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    BeforeAccess();
    const inifile_detail::Entry* e = m_doc->Find(Section, Ident);
    // An existing key with an empty value returns that empty value; Default is for a missing key
    // only.
    return e ? e->value : Default;
}

int TCustomIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    // Passing an empty string as default makes a missing key and an empty value look the same to
    // the conversion, which answers both with Default.
    return prim::StrToIntDef(ReadString(Section, Ident, QString()), Default);
}

qint64 TCustomIniFile::ReadInt64(const QString& Section, const QString& Ident, qint64 Default) const
{
    return prim::StrToInt64Def(ReadString(Section, Ident, QString()), Default);
}

bool TCustomIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    return prim::StrToFloatDef(ReadString(Section, Ident, QString()), Default);
}

TDateTime TCustomIniFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return TxString::StrToDateTimeDef(ReadString(Section, Ident, QString()), Default);
}

// Names are checked before the content is touched: "]" or a line break in them, or a key starting
// like a header or comment, would read back as something else. True means the value is stored or
// was already there.
bool TCustomIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    const QString section = prim::Trim(Section);
    const QString ident = prim::Trim(Ident);
    if (section.contains(QLatin1Char(']')) || inifile_detail::HasLineBreak(section)) {
        SetLastError(QStringLiteral("ini小节名无效：%1").arg(Section));
        return false;
    }
    if (ident.isEmpty() || ident.contains(QLatin1Char('=')) || inifile_detail::HasLineBreak(ident)
        || ident.startsWith(QLatin1Char('[')) || ident.startsWith(QLatin1Char(';'))
        || ident.startsWith(QLatin1Char('#'))) {
        SetLastError(QStringLiteral("ini键名无效：%1").arg(Ident));
        return false;
    }
    // Must come before the edit: TIniFile may re-read the file here, which would discard a change
    // made earlier and which also decides loadFailed.
    BeforeAccess();
    if (m_doc->loadFailed)
        return false;
    // Stored the way it will be read back, trimmed and on one line, so that Write compares like
    // with like.
    const QString value = prim::Trim(inifile_detail::FlattenLineBreaks(Value));
    if (!m_doc->Write(section, ident, value)) {
        m_doc->lastError.clear();
        return true;
    }
    return AfterChange();
}

bool TCustomIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    return WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::WriteInt64(const QString& Section, const QString& Ident, qint64 Value)
{
    return WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    return WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TCustomIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    return WriteString(Section, Ident, FloatToText(Value));
}

bool TCustomIniFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    return WriteString(Section, Ident, DateTimeToText(Value));
}

void TCustomIniFile::ReadSections(TStrings& Strings) const
{
    BeforeAccess();
    Strings.Clear();
    // Repeated blocks are listed once, under the spelling of the first, which is also the block
    // that lookups use.
    QHash<QString, bool> seen;
    for (qsizetype i = 1; i < m_doc->sections.size(); ++i) {
        const QString& name = m_doc->sections.at(i).name;
        const QString key = name.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key, true);
            Strings.Add(name);
        }
    }
}

void TCustomIniFile::ReadSection(const QString& Section, TStrings& Strings) const
{
    BeforeAccess();
    Strings.Clear();
    const qsizetype si = m_doc->FindSection(Section);
    if (si < 0)
        return;
    // Drops later duplicates, so the names listed are exactly the entries that ReadString would
    // find.
    QHash<QString, bool> seen;
    for (const inifile_detail::Entry& e : m_doc->sections.at(si).entries) {
        const QString key = e.name.toCaseFolded();
        if (e.isKey && !seen.contains(key)) {
            seen.insert(key, true);
            Strings.Add(e.name);
        }
    }
}

void TCustomIniFile::ReadSectionValues(const QString& Section, TStrings& Strings) const
{
    BeforeAccess();
    Strings.Clear();
    const qsizetype si = m_doc->FindSection(Section);
    if (si < 0)
        return;
    // Of duplicate keys the first is kept, so each listed value agrees with ReadString.
    QHash<QString, bool> seen;
    for (const inifile_detail::Entry& e : m_doc->sections.at(si).entries) {
        const QString key = e.name.toCaseFolded();
        if (e.isKey && !seen.contains(key)) {
            seen.insert(key, true);
            Strings.Add(e.name + QLatin1Char('=') + e.value);
        }
    }
}

bool TCustomIniFile::EraseSection(const QString& Section)
{
    BeforeAccess();
    if (m_doc->loadFailed)
        return false;
    // Nothing removed means nothing to save, and the call still succeeds.
    if (!m_doc->EraseSection(Section))
        return true;
    return AfterChange();
}

bool TCustomIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    BeforeAccess();
    if (m_doc->loadFailed)
        return false;
    if (!m_doc->DeleteKey(Section, Ident))
        return true;
    return AfterChange();
}

QStringList TCustomIniFile::GetLines() const
{
    BeforeAccess();
    return m_doc->Lines();
}

void TCustomIniFile::SetLines(const QStringList& lines)
{
    m_doc->SetLines(lines);
    m_doc->loadFailed = false;
}

QString TCustomIniFile::FloatToText(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". QString::number ignores
    // the locale, so the decimal point is always ".".
    QString s = QString::number(Value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    // "1e+20" -> "1E20", "1.5e-05" -> "1.5E-5"
    QString exponent = s.mid(e + 1);
    QString sign;
    if (exponent.startsWith(QLatin1Char('-')))
        sign = QStringLiteral("-");
    if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+')))
        exponent.remove(0, 1);
    // Stops at one digit so the exponent can't become empty. For "1.5e-05" the sign is set aside
    // first, then "05" shrinks to "5".
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return s.left(e) + QLatin1Char('E') + sign + exponent;
}

QString TCustomIniFile::DateTimeToText(TDateTime Value)
{
    int h = 0, n = 0, s = 0, ms = 0;
    dtv::DecodeTime(Value, h, n, s, ms);
    // Milliseconds are part of the test, so a quarter of a second past midnight is still written
    // with its time.
    if (h == 0 && n == 0 && s == 0 && ms == 0)
        return dtv::FormatDateTime(QStringLiteral("yyyy/m/d"), Value);
    if (ms != 0)
        return dtv::FormatDateTime(QStringLiteral("yyyy/m/d h:nn:ss.zzz"), Value);
    return dtv::FormatDateTime(QStringLiteral("yyyy/m/d h:nn:ss"), Value);
}

// Starts from an empty document, so a failed read leaves no old content behind. A missing file or
// an empty name is no error: the result is an empty document with the defaults for a new file.
bool TCustomIniFile::LoadFromDisk() const
{
    Doc& d = *m_doc;
    d.Reset();
    d.eol = QStringLiteral("\r\n");
    d.finalBreak = true;
    d.bom = false;
    d.loadFailed = false;
    d.convertedFrom.clear();
    // Taken before reading: if another writer changes the file in between, the stamp is already
    // outdated and the next check reloads.
    d.stamp = inifile_detail::StampOf(d.fileName);
    if (d.fileName.isEmpty() || !d.stamp.exists)
        return true;
    QFile f(d.fileName);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // The error state is checked too, because readAll can return part of the data when reading
    // fails, and a later save would then cut the file short.
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        d.loadFailed = true;
        d.lastError = QStringLiteral("无法读取文件：%1").arg(d.fileName);
        return false;
    }
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d.bom = true;
        text = QString::fromUtf8(bytes.mid(3));
        // The byte-order mark has already settled the encoding; the count only tells whether
        // decoding lost bytes, which makes a backup necessary.
        qsizetype multiByte = 0, invalid = 0;
        inifile_detail::CountUtf8(bytes.mid(3), multiByte, invalid);
        if (invalid > 0)
            d.convertedFrom = QStringLiteral("UTF-8（含%1个无法识别的字节）").arg(invalid);
    } else if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec.decode(bytes.mid(2));
        d.convertedFrom = QStringLiteral("UTF-16");
    } else if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        text = dec.decode(bytes.mid(2));
        d.convertedFrom = QStringLiteral("UTF-16");
    } else {
        // Decided by the evidence: a file holding more well-formed UTF-8
        // sequences than stray bytes is UTF-8 with a few damaged bytes (they
        // become U+FFFD); re-reading it whole as GBK would garble every
        // Chinese text in it for good at the next save.
        qsizetype multiByte = 0, invalid = 0;
        inifile_detail::CountUtf8(bytes, multiByte, invalid);
        // Plain ASCII and an empty file end here. With stray bytes, UTF-8 needs a strict majority,
        // so a tie such as 1 to 1 is read as GBK.
        if (invalid == 0) {
            text = QString::fromUtf8(bytes);
        } else if (multiByte > invalid) {
            text = QString::fromUtf8(bytes);
            d.convertedFrom = QStringLiteral("UTF-8（含%1个无法识别的字节）").arg(invalid);
        } else {
            text = prim::FromAnsi(bytes);
            d.convertedFrom = QStringLiteral("GBK");
        }
    }
    // NUL bytes (a write cut short by a power loss leaves them) are no text
    // of ours: dropped, the original kept like any other conversion.
    if (const qsizetype nuls = text.count(QChar(u'\0')); nuls > 0) {
        // Counted after decoding, so the zero halves of UTF-16 characters are not taken for NULs.
        text.remove(QChar(u'\0'));
        const QString what = QStringLiteral("%1个空字节（NUL）").arg(nuls);
        d.convertedFrom = d.convertedFrom.isEmpty() ? QStringLiteral("UTF-8（含%1）").arg(what)
                                                    : QStringLiteral("%1，含%2").arg(d.convertedFrom, what);
    }
    d.SetText(text);
    return true;
}

bool TCustomIniFile::SaveToDisk() const
{
    Doc& d = *m_doc;
    // The reason set by the failed load is left in lastError.
    if (d.loadFailed)
        return false;
    if (d.fileName.isEmpty()) {
        d.lastError = QStringLiteral("没有指定ini文件名");
        return false;
    }
    const QFileInfo fi(d.fileName);
    // Checked explicitly because renaming a file over the target needs write permission on the
    // directory only, and would replace a read-only file.
    if (fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner)) {
        d.lastError = QStringLiteral("文件只读：%1").arg(d.fileName);
        return false;
    }
    QByteArray bytes = d.Text().toUtf8();
    if (d.bom)
        bytes.prepend("\xEF\xBB\xBF");
    // The first save that changes the file's encoding, or drops bytes that
    // could not be decoded, keeps the original beside it.
    if (!d.convertedFrom.isEmpty() && fi.exists()) {
        const QString backup = d.fileName + QStringLiteral(".bak");
        // The copy must succeed before anything is written, since the bytes that could not be
        // decoded exist only in the original.
        if (!TAtomicFile::CopyFile(d.fileName, backup)) {
            d.lastError = QStringLiteral("无法保留原文件的备份：%1").arg(backup);
            TBasicTextFileLogUtils::WriteToFile_Auto(d.lastError, 0);
            return false;
        }
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("ini文件“%1”原为%2编码，改存为UTF-8之前已将原文件备份为“%3”")
                .arg(d.fileName, d.convertedFrom, backup),
            0);
    }
    if (!TAtomicFile::WriteBytes(d.fileName, bytes)) {
        d.lastError = QStringLiteral("无法写入文件：%1").arg(d.fileName);
        return false;
    }
    // The file is UTF-8 now. Were this kept, the next save would overwrite the backup of the
    // original with the converted file.
    d.convertedFrom.clear();
    // Without the new stamp TIniFile would take its own save for a foreign change and reload at
    // the next access.
    d.stamp = inifile_detail::StampOf(d.fileName);
    d.lastError.clear();
    return true;
}

bool TCustomIniFile::LoadFailed() const
{
    return m_doc->loadFailed;
}

bool TCustomIniFile::DiskStampChanged() const
{
    // Also true when the file has appeared or vanished since the last load, because "exists" is
    // part of the stamp.
    return !(inifile_detail::StampOf(m_doc->fileName) == m_doc->stamp);
}

// --------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const QString& fileName)
    : TCustomIniFile(fileName)
{
    // The only read from disk: BeforeAccess is not overridden here, so later changes by other
    // writers go unnoticed and UpdateFile replaces them.
    LoadFromDisk();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::Clear()
{
    SetLines(QStringList());
}

void TMemIniFile::GetStrings(TStrings& list) const
{
    list.Clear();
    list.AddStrings(GetLines());
}

void TMemIniFile::SetStrings(const TStrings& list)
{
    SetLines(list.ToStringList());
}

QString TMemIniFile::Text() const
{
    QString r;
    for (const QString& line : GetLines())
        r += line + QLatin1String("\r\n");
    return r;
}

void TMemIniFile::SetText(const QString& text)
{
    // Only the lines are taken over. The line end used for saving remains the one found at load,
    // whatever the given text uses.
    SetLines(prim::SplitLines(text));
}

bool TMemIniFile::UpdateFile()
{
    return SaveToDisk();
}

// ------------------------------------------------------------------ TIniFile

TIniFile::TIniFile(const QString& fileName)
    : TCustomIniFile(fileName)
{
    LoadFromDisk();
}

TIniFile::~TIniFile() = default;

bool TIniFile::UpdateFile()
{
    // Saves nothing; it merely reloads if the file changed, so that the answer reflects its
    // present state.
    BeforeAccess();
    return !LoadFailed();
}

void TIniFile::BeforeAccess() const
{
    // Costs one stat per access. After a failed read the file is tried again only once its stamp
    // differs, and changed permissions are enough for that because they move ctime.
    if (DiskStampChanged())
        LoadFromDisk();
}

// Saves the change, or undoes it in memory by reading the file again, so later reads don't return
// a value that was never stored.
bool TIniFile::AfterChange()
{
    if (SaveToDisk())
        return true;
    // What could not be stored is not kept either: the file stays the truth.
    const QString reason = LastError();
    LoadFromDisk();
    SetLastError(reason);
    return false;
}
