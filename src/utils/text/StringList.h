#pragma once
// The string list every part of the program keeps lists, settings and pasted
// texts in: an ordered sequence of lines, each with an optional object, read
// as name=value pairs, joined into one text by LineBreak, and loaded from
// files with byte-order-mark detection (GBK when there is none).
//
// TStrings is the general list that operations take; TStringList adds sorting,
// duplicate handling, case sensitivity and ownership of the line objects.
//
// Indexes are 0-based. A bad index never throws: reading gives an empty text
// or nullptr, writing, deleting and exchanging do nothing.
//
// Comparing lines follows the locale: equality folds case (Unicode case
// folding, or exact when a TStringList is case-sensitive); ordering uses the
// collation of the default QLocale.

#include "utils/text/KestObject.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The encoding a text file is read or written in. None lets loading detect a
// byte-order mark (GBK without one) and makes saving write UTF-8.
enum class TTextEncoding { None, Ansi, Utf8, Utf16LE, Utf16BE };

class TStrings {
public:
    virtual ~TStrings();
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // --- lines and objects ---
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    QString Strings(int index) const;
    QString operator[](int index) const { return Strings(index); }
    virtual void SetStrings(int index, const QString& s);
    TObject* Objects(int index) const;
    // Does not free the object it replaces, even when the list owns objects.
    void SetObjects(int index, TObject* obj);

    // The index of the new line (a sorted list: see Duplicates).
    int Add(const QString& s) { return AddObject(s, nullptr); }
    virtual int AddObject(const QString& s, TObject* obj);
    void Append(const QString& s) { AddObject(s, nullptr); }
    void AddStrings(const TStrings& source); // lines and objects
    void AddStrings(const QStringList& lines);
    void Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }
    // index may be Count (appends); a sorted list puts the line in its place.
    virtual void InsertObject(int index, const QString& s, TObject* obj);
    void Delete(int index);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    void Clear();

    virtual int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    int IndexOfObject(const TObject* obj) const;

    // --- name=value lines ---
    QChar NameValueSeparator() const { return m_nameValueSeparator; }
    void SetNameValueSeparator(QChar c) { m_nameValueSeparator = c; }
    // Text before the first separator; empty when the line has none.
    QString Names(int index) const;
    // Text after the first separator; empty when the line has none.
    QString ValueFromIndex(int index) const;
    // An empty value deletes the line. A line without separator keeps its
    // whole text as the name.
    void SetValueFromIndex(int index, const QString& value);
    QString Values(const QString& name) const;
    // Replaces the named line by name=value, appends it when absent; an empty
    // value deletes the line.
    void SetValues(const QString& name, const QString& value);

    // --- the list as one text ---
    QString LineBreak() const { return m_lineBreak; }
    void SetLineBreak(const QString& lineBreak) { m_lineBreak = lineBreak; }
    // Every line followed by LineBreak.
    QString Text() const;
    // Clears and splits: with the default CR LF every CR LF, lone CR and lone
    // LF ends a line; any other LineBreak cuts at its exact occurrences. A
    // break at the very end adds no empty line; an empty text gives no line.
    void SetText(const QString& text);

    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c) { m_delimiter = c; }
    QChar QuoteChar() const { return m_quoteChar; }
    void SetQuoteChar(QChar c) { m_quoteChar = c; }
    bool StrictDelimiter() const { return m_strictDelimiter; }
    void SetStrictDelimiter(bool strict) { m_strictDelimiter = strict; }
    // Lines joined by Delimiter, quoted with QuoteChar where needed. Unless
    // StrictDelimiter, blanks also separate unquoted items when reading.
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // DelimitedText with ',' and '"', blanks separating.
    QString CommaText() const;
    void SetCommaText(const QString& text);

    // --- whole-list operations ---
    // Lines, objects (the pointers, not copies) and the text settings.
    // Two lists that both own the same objects would free them twice.
    virtual void Assign(const TStrings& source);
    // Same count and the same lines, compared exactly.
    bool Equals(const TStrings& other) const;
    QStringList ToStringList() const;
    // Stable sort of the lines (objects move with them) by compare (<0, 0,
    // >0); a sorted TStringList keeps its own order and ignores it.
    void SortLines(const std::function<int(const QString&, const QString&)>& compare);

    // Loading detects a UTF-8 or UTF-16 byte-order mark and otherwise reads
    // GBK; a named encoding is used as is (its own mark is skipped). On
    // failure the list is left unchanged and the result is false. File names
    // may use "\" as separator.
    bool LoadFromFile(const QString& fileName, TTextEncoding encoding = TTextEncoding::None);
    bool LoadFromStream(QIODevice& device, TTextEncoding encoding = TTextEncoding::None);
    bool LoadFromBytes(const QByteArray& bytes, TTextEncoding encoding = TTextEncoding::None);
    // Saving writes UTF-8 unless an encoding is named, with the encoding's
    // byte-order mark first while WriteBOM (so the file reads back as written).
    [[nodiscard]] bool SaveToFile(
        const QString& fileName, TTextEncoding encoding = TTextEncoding::None) const;
    [[nodiscard]] bool SaveToStream(QIODevice& device, TTextEncoding encoding = TTextEncoding::None) const;
    [[nodiscard]] QByteArray SaveToBytes(TTextEncoding encoding = TTextEncoding::None) const;
    bool WriteBOM() const { return m_writeBOM; }
    void SetWriteBOM(bool writeBOM) { m_writeBOM = writeBOM; }

    // How lines compare: case-insensitive and locale-aware here.
    // EqualStrings(a, b) holds exactly when CompareStrings(a, b) == 0.
    virtual int CompareStrings(const QString& a, const QString& b) const;
    virtual bool EqualStrings(const QString& a, const QString& b) const;
    // The locale-aware comparison behind them (TxCompareASC::NameCollator,
    // Chinese in pinyin order): -1, 0 or 1, and 0 only for texts equal
    // under cs (collation ties are broken by code units).
    static int LocaleCompare(const QString& a, const QString& b, Qt::CaseSensitivity cs);

protected:
    TStrings() = default;

    struct Item {
        QString text;
        TObject* object = nullptr;
    };

    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    virtual bool KeepsSortOrder() const { return false; }
    // Stable merge sort; less(i, j) compares the lines at their indexes
    // before the sort, so it may read the list. A comparer that is not a
    // strict order gives some order, never a crash.
    void SortItems(const std::function<bool(int, int)>& less);
    void CopyTextSettings(const TStrings& source);
    // Takes the line out without freeing its object.
    Item TakeItem(int index);

    QList<Item> m_items;
    bool m_ownsObjects = false;

private:
    QString JoinDelimited(QChar delimiter, QChar quote, bool strict) const;
    void SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict);

    QString m_lineBreak = QStringLiteral("\r\n");
    QChar m_nameValueSeparator = QLatin1Char('=');
    QChar m_delimiter = QLatin1Char(',');
    QChar m_quoteChar = QLatin1Char('"');
    bool m_strictDelimiter = false;
    bool m_writeBOM = true;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// <0, 0 or >0 for the lines at index1 and index2 of the list being sorted.
using TStringListSortCompare = std::function<int(const TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
public:
    explicit TStringList(bool ownsObjects = false) { m_ownsObjects = ownsObjects; }
    ~TStringList() override = default;

    // An owning list frees the objects of lines it deletes or clears, and
    // all of them when it is destroyed.
    bool OwnsObjects() const { return m_ownsObjects; }
    void SetOwnsObjects(bool owns) { m_ownsObjects = owns; }

    // A sorted list keeps its lines in CompareStrings order: Add, Insert and
    // SetStrings put a line in its place; Exchange and Move do nothing.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // Only for a sorted list: dupIgnore returns the existing index without
    // adding, dupError refuses with -1, dupAccept adds after the equal lines.
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);

    // Stable sorts; both do nothing on a list that is already Sorted.
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);
    // Binary search of a sorted list: true when found; index is the first
    // equal line or the place the line would go.
    bool Find(const QString& s, int& index) const;

    int AddObject(const QString& s, TObject* obj) override;
    void InsertObject(int index, const QString& s, TObject* obj) override;
    void SetStrings(int index, const QString& s) override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString& s) const override;
    // From another TStringList also its Sorted, Duplicates and CaseSensitive.
    void Assign(const TStrings& source) override;

    int CompareStrings(const QString& a, const QString& b) const override;
    bool EqualStrings(const QString& a, const QString& b) const override;

private:
    // The lower bound of s among the sorted lines.
    int LowerBound(const QString& s) const;
    int UpperBound(const QString& s) const;
    bool KeepsSortOrder() const override { return m_sorted; }

    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = TDuplicates::dupIgnore;
};

// Lets an operation rewrite the lines of a list one by one: a sorted
// TStringList stops keeping its order for the scope's lifetime and sorts
// itself again (stably) at its end. Any other list is left alone.
class TStringsUnsortedScope {
public:
    explicit TStringsUnsortedScope(TStrings& list);
    ~TStringsUnsortedScope();
    TStringsUnsortedScope(const TStringsUnsortedScope&) = delete;
    TStringsUnsortedScope& operator=(const TStringsUnsortedScope&) = delete;

private:
    TStringList* m_sortedList = nullptr;
};
