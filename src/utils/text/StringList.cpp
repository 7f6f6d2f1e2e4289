#include "utils/text/StringList.h"

#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <utility>
#include <vector>

namespace stringlist_detail {

const QString DefaultLineBreak = QStringLiteral("\r\n");

// Equality decides; the collation orders what differs and plain code units
// break its ties, so two lines compare 0 exactly when they are equal.
int CompareLocale(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    if (a.compare(b, cs) == 0)
        return 0;
    const int r = TxCompareASC::NameCollator(cs).compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    return a.compare(b, cs) < 0 ? -1 : 1;
}

// Paths may come with "\" separators.
QString LocalPath(const QString& fileName)
{
    return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QStringList SplitText(const QString& text, const QString& lineBreak)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const qsizetype n = text.size();
    if (lineBreak == DefaultLineBreak)
        return prim::SplitLines(text);
    if (lineBreak.isEmpty()) {
        lines.append(text);
        return lines;
    }
    qsizetype start = 0;
    while (start < n) {
        const qsizetype p = text.indexOf(lineBreak, start, Qt::CaseSensitive);
        if (p < 0) {
            lines.append(text.mid(start));
            break;
        }
        lines.append(text.mid(start, p - start));
        start = p + lineBreak.size();
    }
    return lines;
}

QString QuoteItem(const QString& s, QChar quote)
{
    QString r;
    r.reserve(s.size() + 2);
    r += quote;
    for (const QChar c : s) {
        r += c;
        if (c == quote)
            r += quote;
    }
    r += quote;
    return r;
}

bool IsBlankSeparator(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

const char Utf8Bom[] = "\xEF\xBB\xBF";
const char Utf16LEBom[] = "\xFF\xFE";
const char Utf16BEBom[] = "\xFE\xFF";

QByteArray BomOf(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8:
        return QByteArray(Utf8Bom, 3);
    case TTextEncoding::Utf16LE:
        return QByteArray(Utf16LEBom, 2);
    case TTextEncoding::Utf16BE:
        return QByteArray(Utf16BEBom, 2);
    case TTextEncoding::None:
    case TTextEncoding::Ansi:
        break;
    }
    return QByteArray();
}

QString Decode(const QByteArray& bytes, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::None) {
        for (const auto e : {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
            if (bytes.startsWith(BomOf(e))) {
                encoding = e;
                break;
            }
        }
        if (encoding == TTextEncoding::None)
            encoding = TTextEncoding::Ansi;
    }
    const QByteArray bom = BomOf(encoding);
    const QByteArray body = (!bom.isEmpty() && bytes.startsWith(bom)) ? bytes.mid(bom.size()) : bytes;
    switch (encoding) {
    case TTextEncoding::Utf8:
        return QString::fromUtf8(body);
    case TTextEncoding::Utf16LE: {
        QStringDecoder dec(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return dec.decode(body);
    }
    case TTextEncoding::Utf16BE: {
        QStringDecoder dec(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return dec.decode(body);
    }
    case TTextEncoding::None:
    case TTextEncoding::Ansi:
        break;
    }
    return prim::FromAnsi(body);
}

QByteArray Encode(const QString& text, TTextEncoding encoding, bool writeBom)
{
    if (encoding == TTextEncoding::None)
        encoding = TTextEncoding::Utf8;
    QByteArray out = writeBom ? BomOf(encoding) : QByteArray();
    switch (encoding) {
    case TTextEncoding::Utf8:
        out += text.toUtf8();
        break;
    case TTextEncoding::Utf16LE: {
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        out += QByteArray(enc.encode(text));
        break;
    }
    case TTextEncoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        out += QByteArray(enc.encode(text));
        break;
    }
    case TTextEncoding::None:
    case TTextEncoding::Ansi:
        out += prim::ToAnsi(text);
        break;
    }
    return out;
}

// Stable top-down merge sort of 0..n-1 by less on the original indexes.
// Only ever reads inside its buffers, whatever less answers.
void MergeSortIndexes(std::vector<int>& idx, std::vector<int>& tmp, size_t lo, size_t hi,
    const std::function<bool(int, int)>& less)
{
    if (hi - lo < 2)
        return;
    const size_t mid = lo + (hi - lo) / 2;
    MergeSortIndexes(idx, tmp, lo, mid, less);
    MergeSortIndexes(idx, tmp, mid, hi, less);
    if (!less(idx[mid], idx[mid - 1]))
        return; // already in order
    size_t i = lo;
    size_t j = mid;
    size_t k = lo;
    while (i < mid && j < hi)
        tmp[k++] = less(idx[j], idx[i]) ? idx[j++] : idx[i++];
    while (i < mid)
        tmp[k++] = idx[i++];
    while (j < hi)
        tmp[k++] = idx[j++];
    for (size_t m = lo; m < hi; ++m)
        idx[m] = tmp[m];
}

} // namespace stringlist_detail

// ---------------------------------------------------------------- TStrings

TStrings::~TStrings()
{
    if (m_ownsObjects) {
        for (const Item& item : std::as_const(m_items))
            delete item.object;
    }
}

QString TStrings::Strings(int index) const
{
    return ValidIndex(index) ? m_items.at(index).text : QString();
}

void TStrings::SetStrings(int index, const QString& s)
{
    if (ValidIndex(index))
        m_items[index].text = s;
}

TObject* TStrings::Objects(int index) const
{
    return ValidIndex(index) ? m_items.at(index).object : nullptr;
}

void TStrings::SetObjects(int index, TObject* obj)
{
    if (ValidIndex(index))
        m_items[index].object = obj;
}

int TStrings::AddObject(const QString& s, TObject* obj)
{
    m_items.append(Item {s, obj});
    return Count() - 1;
}

void TStrings::AddStrings(const TStrings& source)
{
    const QList<Item> items = source.m_items; // a snapshot: source may be this list
    for (const Item& item : items)
        AddObject(item.text, item.object);
}

void TStrings::AddStrings(const QStringList& lines)
{
    for (const QString& s : lines)
        AddObject(s, nullptr);
}

void TStrings::InsertObject(int index, const QString& s, TObject* obj)
{
    if (index >= 0 && index <= Count())
        m_items.insert(index, Item {s, obj});
}

void TStrings::Delete(int index)
{
    if (!ValidIndex(index))
        return;
    TObject* obj = m_items.at(index).object;
    m_items.removeAt(index);
    if (m_ownsObjects)
        delete obj;
}

TStrings::Item TStrings::TakeItem(int index)
{
    return m_items.takeAt(index);
}

void TStrings::Exchange(int index1, int index2)
{
    if (ValidIndex(index1) && ValidIndex(index2) && index1 != index2)
        m_items.swapItemsAt(index1, index2);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (ValidIndex(curIndex) && ValidIndex(newIndex) && curIndex != newIndex)
        m_items.move(curIndex, newIndex);
}

void TStrings::Clear()
{
    QList<Item> old;
    old.swap(m_items);
    if (m_ownsObjects) {
        for (const Item& item : std::as_const(old))
            delete item.object;
    }
}

int TStrings::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (EqualStrings(m_items.at(i).text, s))
            return i;
    }
    return -1;
}

int TStrings::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& line = m_items.at(i).text;
        const qsizetype p = line.indexOf(m_nameValueSeparator);
        if (p >= 0 && EqualStrings(line.left(p), name))
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items.at(i).object == obj)
            return i;
    }
    return -1;
}

QString TStrings::Names(int index) const
{
    const QString line = Strings(index);
    const qsizetype p = line.indexOf(m_nameValueSeparator);
    return p >= 0 ? line.left(p) : QString();
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString line = Strings(index);
    const qsizetype p = line.indexOf(m_nameValueSeparator);
    return p >= 0 ? line.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int index, const QString& value)
{
    if (!ValidIndex(index))
        return;
    if (value.isEmpty()) {
        Delete(index);
        return;
    }
    const QString& line = m_items.at(index).text;
    const qsizetype p = line.indexOf(m_nameValueSeparator);
    const QString name = p >= 0 ? line.left(p) : line;
    SetStrings(index, name + m_nameValueSeparator + value);
}

QString TStrings::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValues(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = name + m_nameValueSeparator + value;
    if (i >= 0)
        SetStrings(i, line);
    else
        Add(line);
}

QString TStrings::Text() const
{
    qsizetype total = 0;
    for (const Item& item : m_items)
        total += item.text.size() + m_lineBreak.size();
    QString r;
    r.reserve(total);
    for (const Item& item : m_items) {
        r += item.text;
        r += m_lineBreak;
    }
    return r;
}

void TStrings::SetText(const QString& text)
{
    const QStringList lines = stringlist_detail::SplitText(text, m_lineBreak);
    Clear();
    AddStrings(lines);
}

QString TStrings::DelimitedText() const
{
    return JoinDelimited(m_delimiter, m_quoteChar, m_strictDelimiter);
}

void TStrings::SetDelimitedText(const QString& text)
{
    SplitDelimited(text, m_delimiter, m_quoteChar, m_strictDelimiter);
}

QString TStrings::CommaText() const
{
    return JoinDelimited(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStrings::SetCommaText(const QString& text)
{
    SplitDelimited(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStrings::JoinDelimited(QChar delimiter, QChar quote, bool strict) const
{
    if (Count() == 1 && m_items.at(0).text.isEmpty())
        return QString(2, quote);
    QString r;
    for (int i = 0; i < Count(); ++i) {
        const QString& s = m_items.at(i).text;
        bool quoted = false;
        for (const QChar c : s) {
            if (c == quote || c == delimiter || c.unicode() == 0 || (!strict && c.unicode() <= 0x20)) {
                quoted = true;
                break;
            }
        }
        if (i > 0)
            r += delimiter;
        r += quoted ? stringlist_detail::QuoteItem(s, quote) : s;
    }
    return r;
}

void TStrings::SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    using stringlist_detail::IsBlankSeparator;
    Clear();
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (!strict && p < n && IsBlankSeparator(text.at(p)))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text.at(p) == quote) {
            ++p;
            while (p < n) {
                if (text.at(p) == quote) {
                    if (p + 1 < n && text.at(p + 1) == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p; // closing quote
                    break;
                }
                item += text.at(p++);
            }
        } else {
            // Only the delimiter and the blanks end an unquoted item: any
            // other character (a NUL too) belongs to it, so the scan always
            // moves on.
            const qsizetype start = p;
            while (p < n && text.at(p) != delimiter && (strict || !IsBlankSeparator(text.at(p))))
                ++p;
            item = text.mid(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < n && text.at(p) == delimiter) {
            ++p;
            if (p == n)
                Add(QString()); // a delimiter at the very end ends an empty item
            skipBlanks();
        }
    }
}

void TStrings::CopyTextSettings(const TStrings& source)
{
    m_lineBreak = source.m_lineBreak;
    m_nameValueSeparator = source.m_nameValueSeparator;
    m_delimiter = source.m_delimiter;
    m_quoteChar = source.m_quoteChar;
    m_strictDelimiter = source.m_strictDelimiter;
    m_writeBOM = source.m_writeBOM;
}

void TStrings::Assign(const TStrings& source)
{
    if (&source == this)
        return;
    Clear();
    CopyTextSettings(source);
    AddStrings(source);
}

bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (m_items.at(i).text != other.m_items.at(i).text)
            return false;
    }
    return true;
}

QStringList TStrings::ToStringList() const
{
    QStringList r;
    r.reserve(m_items.size());
    for (const Item& item : m_items)
        r.append(item.text);
    return r;
}

void TStrings::SortItems(const std::function<bool(int, int)>& less)
{
    const size_t n = m_items.size();
    if (n < 2)
        return;
    std::vector<int> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = static_cast<int>(i);
    std::vector<int> tmp(n);
    stringlist_detail::MergeSortIndexes(idx, tmp, 0, n, less);
    QList<Item> sorted;
    sorted.reserve(static_cast<qsizetype>(n));
    for (const int i : idx)
        sorted.append(m_items.at(i));
    m_items.swap(sorted);
}

void TStrings::SortLines(const std::function<int(const QString&, const QString&)>& compare)
{
    if (KeepsSortOrder())
        return;
    SortItems([this, &compare](int a, int b) { return compare(m_items.at(a).text, m_items.at(b).text) < 0; });
}

bool TStrings::LoadFromFile(const QString& fileName, TTextEncoding encoding)
{
    QFile file(stringlist_detail::LocalPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(file, encoding);
}

bool TStrings::LoadFromStream(QIODevice& device, TTextEncoding encoding)
{
    if (!device.isOpen() || !device.isReadable())
        return false;
    return LoadFromBytes(device.readAll(), encoding);
}

bool TStrings::LoadFromBytes(const QByteArray& bytes, TTextEncoding encoding)
{
    SetText(stringlist_detail::Decode(bytes, encoding));
    return true;
}

QByteArray TStrings::SaveToBytes(TTextEncoding encoding) const
{
    return stringlist_detail::Encode(Text(), encoding, m_writeBOM);
}

bool TStrings::SaveToFile(const QString& fileName, TTextEncoding encoding) const
{
    // Write beside and rename, so a failed save leaves the old file whole.
    return TAtomicFile::WriteBytes(stringlist_detail::LocalPath(fileName), SaveToBytes(encoding), true);
}

bool TStrings::SaveToStream(QIODevice& device, TTextEncoding encoding) const
{
    if (!device.isOpen() || !device.isWritable())
        return false;
    const QByteArray bytes = SaveToBytes(encoding);
    return device.write(bytes) == bytes.size();
}

int TStrings::LocaleCompare(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    return stringlist_detail::CompareLocale(a, b, cs);
}

int TStrings::CompareStrings(const QString& a, const QString& b) const
{
    return stringlist_detail::CompareLocale(a, b, Qt::CaseInsensitive);
}

bool TStrings::EqualStrings(const QString& a, const QString& b) const
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ------------------------------------------------------------- TStringList

int TStringList::CompareStrings(const QString& a, const QString& b) const
{
    return stringlist_detail::CompareLocale(a, b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool TStringList::EqualStrings(const QString& a, const QString& b) const
{
    return a.compare(b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    if (sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    if (m_sorted) {
        m_sorted = false;
        Sort();
        m_sorted = true;
    }
}

void TStringList::Sort()
{
    if (m_sorted)
        return;
    SortItems([this](int a, int b) { return CompareStrings(m_items.at(a).text, m_items.at(b).text) < 0; });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    if (m_sorted || !compare)
        return;
    SortItems([this, &compare](int a, int b) { return compare(*this, a, b) < 0; });
}

int TStringList::LowerBound(const QString& s) const
{
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(m_items.at(mid).text, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int TStringList::UpperBound(const QString& s) const
{
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(m_items.at(mid).text, s) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool TStringList::Find(const QString& s, int& index) const
{
    index = LowerBound(s);
    return index < Count() && CompareStrings(m_items.at(index).text, s) == 0;
}

int TStringList::AddObject(const QString& s, TObject* obj)
{
    if (!m_sorted)
        return TStrings::AddObject(s, obj);
    int index = 0;
    if (Find(s, index)) {
        if (m_duplicates == TDuplicates::dupIgnore)
            return index;
        if (m_duplicates == TDuplicates::dupError)
            return -1;
        index = UpperBound(s);
    }
    m_items.insert(index, Item {s, obj});
    return index;
}

void TStringList::InsertObject(int index, const QString& s, TObject* obj)
{
    if (m_sorted)
        AddObject(s, obj);
    else
        TStrings::InsertObject(index, s, obj);
}

void TStringList::SetStrings(int index, const QString& s)
{
    if (!m_sorted) {
        TStrings::SetStrings(index, s);
        return;
    }
    if (!ValidIndex(index))
        return;
    Item item = TakeItem(index);
    int place = 0;
    if (Find(s, place)) {
        if (m_duplicates != TDuplicates::dupAccept) {
            m_items.insert(index, item); // refused: the line stays as it was
            return;
        }
        place = UpperBound(s);
    }
    item.text = s;
    m_items.insert(place, item);
}

void TStringList::Exchange(int index1, int index2)
{
    if (!m_sorted)
        TStrings::Exchange(index1, index2);
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (!m_sorted)
        TStrings::Move(curIndex, newIndex);
}

int TStringList::IndexOf(const QString& s) const
{
    if (!m_sorted)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::Assign(const TStrings& source)
{
    if (&source == this)
        return;
    if (const auto* list = dynamic_cast<const TStringList*>(&source)) {
        Clear();
        m_sorted = false;
        m_caseSensitive = list->m_caseSensitive;
        m_duplicates = list->m_duplicates;
        TStrings::Assign(source);
        m_sorted = list->m_sorted;
        return;
    }
    TStrings::Assign(source);
}

// --------------------------------------------------- TStringsUnsortedScope

TStringsUnsortedScope::TStringsUnsortedScope(TStrings& list)
{
    auto* sl = dynamic_cast<TStringList*>(&list);
    if (sl && sl->Sorted()) {
        m_sortedList = sl;
        sl->SetSorted(false);
    }
}

TStringsUnsortedScope::~TStringsUnsortedScope()
{
    if (m_sortedList)
        m_sortedList->SetSorted(true);
}
