/*
 * Keeps the rows of a table in memory and offers cursors, typed fields, editing, filters, sorting
 * and lookups over them. Loads convert values to their fields' stored forms and pack each row
 * where they can; a packed row is unpacked on its first whole read. The rows sit in a store that a
 * dataset shares with its clones, while cursor, filter and edit buffer belong to each dataset.
 * Field setters write to the buffer alone and Post carries it into the store. Version counters in
 * the store make Sync rebuild a stale view, so Sync has to run before a position is used.
 */
#include "data/DataSet.h"

#include "data/DisplayFormat.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"
#include "utils/text/xString.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include <unicode/ucol.h>

namespace dataset_detail {

using TDisplayFormat::BcdText;
using TDisplayFormat::FloatToText;

int BcdTypeId();

// A loaded row is kept packed (fixed-size values by type, texts as UTF-8)
// until a value of it is first read whole: a large list then costs one
// allocation per row to load and to free, and only the rows a user looks
// at are ever unpacked. Packed tags, one byte each, then the payload.
enum PackedTag : char { pkNull, pkText, pkBytes, pkInt, pkInt64, pkDouble, pkBcd, pkBool };

// The packed values of the row being loaded. A fetched text's bytes stay in
// the fetch buffer until the row is made: each byte is copied once.
class PackBuffer {
public:
    void Clear()
    {
        // Only the used length goes back to 0 and the blocks stay allocated, so the buffer stops
        // growing once it has held the largest row.
        m_used = 0;
        m_late.clear();
        m_lateBytes = 0;
    }
    // Returns room for ASize bytes after the used part. The pointer holds only until the next
    // Grow, which may move the whole block, so callers fill it at once.
    char* Grow(size_t ASize)
    {
        // Doubling keeps the number of reallocations small, and the second term serves a value
        // larger than the doubled block: a full block of 1,000 bytes asked for 10,000 more becomes
        // max(2,000, 11,256) = 11,256 bytes.
        if (m_used + ASize > m_data.size())
            m_data.resize(std::max(m_data.size() * 2, m_used + ASize + 256));
        char* at = m_data.data() + m_used;
        m_used += ASize;
        return at;
    }
    // ASize bytes at ABytes, copied when the row is made: they must live
    // until then.
    void AddLate(const char* ABytes, size_t ASize)
    {
        if (ASize == 0)
            return;
        // The offset used so far marks where the bytes belong. No room is set aside for them in
        // m_data, which is why Size adds m_lateBytes on top of m_used.
        m_late.push_back({m_used, ABytes, ASize});
        m_lateBytes += ASize;
    }
    size_t Size() const { return m_used + m_lateBytes; }
    // The packed values, Size() bytes, to ATo.
    void CopyTo(char* ATo) const
    {
        // Weaves the late bytes in at their offsets. An int (5 bytes), a late text "ab" (5 bytes
        // of tag and length) and a bool (2 bytes) give m_used = 12 with "ab" due at 10: bytes 0 to
        // 9 are copied, then "ab", then bytes 10 and 11, 14 in all.
        size_t from = 0;
        for (const Late& late : m_late) {
            std::memcpy(ATo, m_data.data() + from, late.At - from);
            ATo += late.At - from;
            std::memcpy(ATo, late.Bytes, late.Size);
            ATo += late.Size;
            from = late.At;
        }
        if (m_used > from)
            std::memcpy(ATo, m_data.data() + from, m_used - from);
    }

private:
    struct Late {
        size_t At; // where in m_data the bytes go
        const char* Bytes;
        size_t Size;
    };
    std::vector<char> m_data;
    size_t m_used = 0;
    std::vector<Late> m_late;
    size_t m_lateBytes = 0;
};

// One record in either of two forms: packed bytes behind Packed, or a list of values. Values
// switches a row to the second form for good, while ValueAt and ForPackedSlots read the packed
// form and leave it so. Data slots come first in the list, followed by internal calculated slots
// in records that were posted with them.
struct Row {
    // The values (unpacked on first use).
    QList<QVariant>& Values() const
    {
        if (Packed)
            Unpack();
        return FValues;
    }
    // One value without unpacking the row.
    QVariant ValueAt(int ASlot) const;
    // A packed row: AData holds ACount values as PackValue wrote them.
    static std::unique_ptr<Row> NewPacked(const PackBuffer& AData, int ACount);
    // The packed form of AValue after AData; false for a type the packed
    // form does not keep (the row then stays as values).
    static bool PackValue(PackBuffer& AData, const QVariant& AValue);
    static void PackText(PackBuffer& AData, QByteArrayView AUtf8);
    // PackText for bytes that live until the row is made.
    static void PackTextLate(PackBuffer& AData, QByteArrayView AUtf8);
    // The value at AAt, and where the next one starts.
    static QVariant ReadPacked(const char*& AAt);
    static const char* SkipPacked(const char* AAt);
    // AFound(j, at) for each ASlots[j], at where its packed value starts:
    // one walk over the packed values for all of them.
    template <typename F> void ForPackedSlots(const std::vector<int>& ASlots, F AFound) const
    {
        // The walk ends at the largest slot asked for. ASlots may be unsorted or repeat a slot:
        // for {4, 1} the callback gets j = 1 first, then j = 0, and slots from 5 on are not
        // touched.
        const int last = ASlots.empty() ? -1 : *std::max_element(ASlots.begin(), ASlots.end());
        const char* at = PackedValues();
        const int count = PackedCount();
        for (int slot = 0; slot <= last && slot < count; ++slot) {
            for (size_t j = 0; j < ASlots.size(); ++j)
                if (ASlots[j] == slot)
                    AFound(j, at);
            at = SkipPacked(at);
        }
    }

    // The packed tail lives in the same allocation as the row.
    static void operator delete(void* APointer) { ::operator delete(APointer); }

    // The number of packed values, then the values.
    int PackedCount() const
    {
        // The count and the values follow the Row object without padding or alignment, so they are
        // read through memcpy and not through typed pointers.
        int count;
        std::memcpy(&count, Packed, sizeof count);
        return count;
    }
    const char* PackedValues() const { return Packed + sizeof(int); }

    // Given from Store::NextId when the row enters a store. The cursor, bookmarks and a pending
    // insert position name a row by this id, because its index changes with inserts, deletes,
    // sorting and filters.
    quint64 Id = 0;
    // Null once unpacked (or never packed).
    mutable const char* Packed = nullptr;

private:
    void Unpack() const;
    mutable QList<QVariant> FValues;
};

// Writes one tag byte and the raw bytes of the value, so an int takes 5 bytes. T has to be
// trivially copyable, and the reader has to Take the same T for the same tag.
template <typename T> void Append(PackBuffer& AData, PackedTag ATag, const T& AValue)
{
    char* at = AData.Grow(1 + sizeof(T));
    *at = ATag;
    std::memcpy(at + 1, &AValue, sizeof(T));
}

// Stores the length in 32 bits and then the bytes; an empty value is its tag and length alone.
// Grow is called a second time for the bytes because it may move what the first call returned.
void AppendBytes(PackBuffer& AData, PackedTag ATag, const char* ABytes, size_t ASize)
{
    Append(AData, ATag, quint32(ASize));
    if (ASize > 0)
        std::memcpy(AData.Grow(ASize), ABytes, ASize);
}

// Moves AAt past what it read, which is how the readers get from one packed value to the next.
template <typename T> T Take(const char*& AAt)
{
    T value;
    std::memcpy(&value, AAt, sizeof(T));
    AAt += sizeof(T);
    return value;
}

void Row::PackText(PackBuffer& AData, QByteArrayView AUtf8)
{
    AppendBytes(AData, pkText, AUtf8.data(), size_t(AUtf8.size()));
}

// Tag and length are written now and only the bytes wait, so the finished row looks just like one
// made by PackText and the readers need no second case.
void Row::PackTextLate(PackBuffer& AData, QByteArrayView AUtf8)
{
    Append(AData, pkText, quint32(AUtf8.size()));
    AData.AddLate(AUtf8.data(), size_t(AUtf8.size()));
}

// Goes by the type the value has, not by the type of its field. Nothing is written when it returns
// false, and the loader then stops packing that row.
bool Row::PackValue(PackBuffer& AData, const QVariant& AValue)
{
    if (!AValue.isValid()) {
        *AData.Grow(1) = pkNull;
        return true;
    }
    // Reads the payload in place; the type id tested by the switch is what makes each cast below
    // valid.
    const void* v = AValue.constData();
    switch (AValue.metaType().id()) {
    case QMetaType::QString:
        PackText(AData, static_cast<const QString*>(v)->toUtf8());
        return true;
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v);
        AppendBytes(AData, pkBytes, bytes.constData(), size_t(bytes.size()));
        return true;
    }
    case QMetaType::Int:
        Append(AData, pkInt, *static_cast<const int*>(v));
        return true;
    case QMetaType::LongLong:
        Append(AData, pkInt64, *static_cast<const qlonglong*>(v));
        return true;
    case QMetaType::Double:
        Append(AData, pkDouble, *static_cast<const double*>(v));
        return true;
    case QMetaType::Bool:
        Append(AData, pkBool, char(*static_cast<const bool*>(v) ? 1 : 0));
        return true;
    default:
        if (AValue.metaType().id() == BcdTypeId()) {
            Append(AData, pkBcd, *static_cast<const TBcd*>(v));
            return true;
        }
        return false;
    }
}

// Leaves AAt at the tag of the next value, so repeated calls walk a row. Texts and bytes are
// copied out, and the returned variant does not depend on the row staying alive.
QVariant Row::ReadPacked(const char*& AAt)
{
    switch (PackedTag(*AAt++)) {
    case pkText: {
        const auto n = Take<quint32>(AAt);
        const char* text = AAt;
        AAt += n;
        return QVariant(QString::fromUtf8(text, qsizetype(n)));
    }
    case pkBytes: {
        const auto n = Take<quint32>(AAt);
        const char* bytes = AAt;
        AAt += n;
        return QVariant(QByteArray(bytes, qsizetype(n)));
    }
    case pkInt:
        return QVariant(Take<int>(AAt));
    case pkInt64:
        return QVariant(Take<qlonglong>(AAt));
    case pkDouble:
        return QVariant(Take<double>(AAt));
    case pkBcd:
        return QVariant::fromValue(Take<TBcd>(AAt));
    case pkBool:
        return QVariant(Take<char>(AAt) != 0);
    case pkNull:
        break;
    }
    return QVariant();
}

const char* Row::SkipPacked(const char* AAt)
{
    switch (PackedTag(*AAt++)) {
    case pkText:
    case pkBytes:
        return AAt + sizeof(quint32) + Take<quint32>(AAt);
    // The tag is already stepped over here, so a fixed-size value adds its payload size alone,
    // which has to match the type PackValue appends under that tag.
    case pkInt:
        return AAt + sizeof(int);
    case pkInt64:
        return AAt + sizeof(qlonglong);
    case pkDouble:
        return AAt + sizeof(double);
    case pkBcd:
        return AAt + sizeof(TBcd);
    case pkBool:
        return AAt + 1;
    case pkNull:
        break;
    }
    return AAt;
}

// Puts the Row, the count and the packed values in one allocation. That block is larger than
// sizeof(Row), so Row needs its own operator delete that frees by address; a delete told the size
// of a Row would be told too little.
std::unique_ptr<Row> Row::NewPacked(const PackBuffer& AData, int ACount)
{
    void* memory = ::operator new(sizeof(Row) + sizeof(int) + AData.Size());
    auto* row = new (memory) Row;
    char* tail = reinterpret_cast<char*>(row + 1);
    std::memcpy(tail, &ACount, sizeof ACount);
    AData.CopyTo(tail + sizeof ACount);
    row->Packed = tail;
    return std::unique_ptr<Row>(row);
}

// The list is complete before it replaces FValues, and Packed is cleared last, so an exception
// midway leaves the row packed and readable. The packed bytes stay allocated behind the row until
// the row itself is freed.
void Row::Unpack() const
{
    QList<QVariant> values(PackedCount());
    const char* at = PackedValues();
    for (QVariant& v : values)
        v = ReadPacked(at);
    FValues = std::move(values);
    Packed = nullptr;
}

// Packed values have no index, so the walk starts at slot 0 and costs more for later slots. A slot
// past the end reads as null in both forms.
QVariant Row::ValueAt(int ASlot) const
{
    if (!Packed)
        return ASlot < FValues.size() ? FValues.at(ASlot) : QVariant();
    if (ASlot >= PackedCount())
        return QVariant();
    const char* at = PackedValues();
    for (int i = 0; i < ASlot; ++i)
        at = SkipPacked(at);
    return ReadPacked(at);
}

// The rows every clone of a dataset shares, with version counters that tell
// the cursors when their view of it is stale.
struct Store {
    // Cursors keep raw Row pointers in their filtered views. Moving a unique_ptr within the vector
    // leaves those pointers good; erasing a row does not, so every erase has to go with a new
    // StructVersion.
    std::vector<std::unique_ptr<Row>> Rows;
    // Counting starts at 1 because id 0 stands for no row in the cursors and in ViewIndexOfId. Ids
    // only go up, so a deleted row's id is not given again within this store.
    quint64 NextId = 1;
    // Both versions start at 1, which leaves 0 free for a cursor to mark its own view as stale.
    quint64 StructVersion = 1; // rows added or removed
    quint64 DataVersion = 1; // values changed
    // These are plain pointers: a dataset is added when it joins the store, and Detach has to take
    // it out before the dataset is gone.
    std::vector<TDataSet*> Cursors;
};

// The stored form of a field's values: Text is a QString, Int an int, Int64 a qlonglong, Float a
// double, DateTime a day number in a double, Bcd a TBcd at the field's scale, Bool a bool and
// Bytes a QByteArray. Any keeps what it is given.
enum class Kind { Text, Int, Int64, Float, Bcd, DateTime, Bool, Bytes, Any };

// The groups do not overlap, so the order of the tests has no effect on the result; a type in none
// of them becomes Any.
Kind KindOf(TFieldType t)
{
    if (TField::IsStringType(t))
        return Kind::Text;
    if (TField::IsIntegerType(t))
        return Kind::Int;
    if (TField::IsLargeIntType(t))
        return Kind::Int64;
    if (TField::IsFloatType(t))
        return Kind::Float;
    if (TField::IsBcdType(t))
        return Kind::Bcd;
    if (TField::IsDateTimeType(t))
        return Kind::DateTime;
    if (t == ftBoolean)
        return Kind::Bool;
    if (TField::IsBlobType(t))
        return Kind::Bytes;
    return Kind::Any;
}

int BcdTypeId()
{
    // The id of a custom type is known only at run time and cannot be a case label, so the
    // switches over type ids test for TBcd after their cases.
    static const int id = QMetaType::fromType<TBcd>().id();
    return id;
}

bool IsNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Makes the key under which NewField files a name and FindField seeks it, so "AMOUNT" and "Amount"
// both meet at "amount". One non-ASCII character sends the whole name through Unicode folding.
QString FoldName(const QString& name)
{
    // Column names are nearly always ASCII, where folding is lowering:
    // no Unicode tables for every field of every row read.
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return name.toCaseFolded();
    QString folded = name;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

// Gives the inclusive bounds ConvertToStored checks. The upper bound of ftLongWord does not fit an
// int, which is why that type is stored in 64 bits; ftInteger and ftAutoInc take the default.
void IntRange(TFieldType t, qint64& lo, qint64& hi)
{
    switch (t) {
    case ftSmallint:
        lo = -32768;
        hi = 32767;
        break;
    case ftWord:
        lo = 0;
        hi = 65535;
        break;
    case ftShortint:
        lo = -128;
        hi = 127;
        break;
    case ftByte:
        lo = 0;
        hi = 255;
        break;
    case ftLongWord:
        lo = 0;
        hi = 4294967295LL;
        break;
    case ftLargeint:
        lo = std::numeric_limits<qint64>::min();
        hi = std::numeric_limits<qint64>::max();
        break;
    default:
        lo = std::numeric_limits<int>::min();
        hi = std::numeric_limits<int>::max();
        break;
    }
}

// Half to even, as the platform's Round; false when it does not fit.
bool RoundToInt64(double v, qint64& out)
{
    if (!std::isfinite(v))
        return false;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested before the
    // cast because casting a double that does not fit a qint64 is undefined.
    const double r = std::nearbyint(v);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return false;
    out = qint64(r);
    return true;
}

QString DateTimeText(double v, TFieldType t)
{
    if (t == ftDate)
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), v);
    if (t == ftTime)
        return dtv::FormatDateTime(QStringLiteral("hh:nn:ss"), v);
    // A date-time at midnight shows as its date, like the platform's text.
    if (dtv::TimeOf(v) == 0)
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), v);
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), v);
}

bool TextToBool(const QString& text, bool& out)
{
    // An unknown word leaves out as it was and returns false, so a caller has to test the result
    // before it uses the value.
    const QString s = prim::LowerAscii(prim::Trim(text));
    if (s == u"true" || s == u"t" || s == u"yes" || s == u"y" || s == u"1") {
        out = true;
        return true;
    }
    if (s == u"false" || s == u"f" || s == u"no" || s == u"n" || s == u"0") {
        out = false;
        return true;
    }
    return false;
}

// What a stored or given value is, for conversions.
enum class Src { Null, Text, Int, Float, Bcd, Bool, Bytes, DateTime, Other };

// Sorts a variant by the type it holds, before any conversion. The conversions and comparisons
// here branch on this result, so a new value type has to be placed here first.
Src SourceOf(const QVariant& v)
{
    if (IsNullValue(v))
        return Src::Null;
    const int id = v.metaType().id();
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Src::Text;
    case QMetaType::Bool:
        return Src::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Src::Int;
    case QMetaType::ULongLong:
        // An unsigned value above 9223372036854775807 would turn negative in a qint64. Counted as
        // a float, it is refused by RoundToInt64 when an integer is wanted.
        return v.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? Src::Float : Src::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return Src::Float;
    case QMetaType::QByteArray:
        return Src::Bytes;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return Src::DateTime;
    default:
        break;
    }
    if (id == BcdTypeId())
        return Src::Bcd;
    return Src::Other;
}

// Turns Qt's date and time types into the day number that date-time fields store. A time alone
// becomes its fraction of a day, with no date part.
double DateTimeOfVariant(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return dtv::FromQDate(v.toDate());
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.msecsSinceStartOfDay() / dtv::MSecsPerDay;
    }
    default:
        return dtv::FromQDateTime(v.toDateTime());
    }
}

// Numeric reading of a stored value; false when it is no number.
bool ToDouble(const QVariant& v, double& out)
{
    // Truth values count as 1 and 0 and dates as day numbers; bytes and unknown types are no
    // numbers. A caller may use out only after a true result or when it set a start value itself.
    switch (SourceOf(v)) {
    case Src::Int:
        out = double(v.toLongLong());
        return true;
    case Src::Float:
        out = v.toDouble();
        return true;
    case Src::Bcd:
        out = v.value<TBcd>().ToDouble();
        return true;
    case Src::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case Src::DateTime:
        out = DateTimeOfVariant(v);
        return true;
    case Src::Text:
        return prim::TryStrToFloat(v.toString(), out);
    default:
        return false;
    }
}

bool ToInt64(const QVariant& v, qint64& out)
{
    switch (SourceOf(v)) {
    case Src::Int:
        out = v.toLongLong();
        return true;
    case Src::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case Src::Text: {
        const QString s = v.toString();
        // The exact integer reading comes first so that long digit strings do not pass through a
        // double and lose their last digits. Only a text that is no integer is read as a float and
        // rounded.
        if (prim::TryStrToInt64(s, out))
            return true;
        double d = 0;
        return prim::TryStrToFloat(s, d) && RoundToInt64(d, out);
    }
    case Src::Bcd: {
        // A decimal rounds half away from zero, unlike the float path: TBcd(25, 1), which is 2.5,
        // gives 3 here, while the double 2.5 gives 2.
        TBcd r;
        if (!v.value<TBcd>().Round(0, r))
            return false;
        out = r.Value;
        return true;
    }
    default: {
        double d = 0;
        return ToDouble(v, d) && RoundToInt64(d, out);
    }
    }
}

// The variant comparison of copies: numbers compare by value whatever their
// type, a text against a number by its numeric value, null only with null.
bool SameValue(const QVariant& a, const QVariant& b)
{
    // The order of the tests matters: nulls first, then pairs of numbers, then a number against a
    // text, and two values of the same kind last. Locate and Lookup rely on this to match keys.
    const Src sa = SourceOf(a);
    const Src sb = SourceOf(b);
    if (sa == Src::Null || sb == Src::Null)
        return sa == sb;
    auto numeric = [](Src s) { return s == Src::Int || s == Src::Float || s == Src::Bcd || s == Src::Bool; };
    if (numeric(sa) && numeric(sb)) {
        // Both sides are brought to the larger scale, so 2.50 held as (250, 2) equals 2.5 held as
        // (25, 1): both become 250. If rescaling overflows, the comparison falls through to
        // doubles.
        if (sa == Src::Bcd && sb == Src::Bcd) {
            const TBcd x = a.value<TBcd>();
            const TBcd y = b.value<TBcd>();
            const int scale = std::max(x.Scale, y.Scale);
            TBcd xs, ys;
            if (x.Rescale(scale, xs) && y.Rescale(scale, ys))
                return xs.Value == ys.Value;
        }
        // Integer pairs are compared in 64 bits, since large ids that differ in their last digit
        // could become the same double.
        if ((sa == Src::Int || sa == Src::Bool) && (sb == Src::Int || sb == Src::Bool)) {
            qint64 x = 0, y = 0;
            ToInt64(a, x);
            ToInt64(b, y);
            return x == y;
        }
        double x = 0, y = 0;
        ToDouble(a, x);
        ToDouble(b, y);
        return x == y;
    }
    if ((numeric(sa) && sb == Src::Text) || (sa == Src::Text && numeric(sb))) {
        double x = 0, y = 0;
        // A text that cannot be read as a number differs from every number and does not count as
        // zero.
        if (ToDouble(a, x) && ToDouble(b, y))
            return x == y;
        return false;
    }
    if (sa == Src::Text && sb == Src::Text)
        return a.toString() == b.toString();
    if (sa == Src::Bytes && sb == Src::Bytes)
        return a.toByteArray() == b.toByteArray();
    return a == b;
}

// Trims each name and drops empty parts, so "A; B;" gives A and B. Whether the fields exist is for
// the caller to check.
QStringList SplitKeyFields(const QString& keys)
{
    QStringList r;
    for (const QString& part : keys.split(QLatin1Char(';'))) {
        const QString t = prim::Trim(part);
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// The width a new field starts with, in characters. 11 is enough for -2147483648, 6 for -32768 and
// 19 for a date with its time; a string field takes its declared size, or 20 when it has none.
int DefaultDisplayWidth(TFieldType t, int size)
{
    switch (t) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
        return size > 0 ? size : 20;
    case ftSmallint:
        return 6;
    case ftInteger:
    case ftAutoInc:
        return 11;
    case ftWord:
        return 5;
    case ftShortint:
        return 4;
    case ftByte:
        return 3;
    case ftLargeint:
        return 15;
    case ftBoolean:
        return 5;
    case ftDate:
        return 10;
    case ftTime:
        return 8;
    case ftDateTime:
    case ftTimeStamp:
        return 19;
    case ftGuid:
        return 38;
    default:
        return 10;
    }
}

} // namespace dataset_detail

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* ADataSet, const QString& AName, TFieldType AType, int ASize, TFieldKind AKind)
    : m_dataSet(ADataSet)
    , m_fieldName(AName)
    , m_dataType(AType)
    , m_kind(AKind)
    , m_size(ASize)
{
    // The size of a BCD field is its number of decimals. TBcd refuses scales outside 0 to 18, so
    // without the clamp every conversion into such a field would fail.
    if (IsBcdType(AType) && (m_size < 0 || m_size > 18))
        m_size = std::clamp(m_size, 0, 18);
    // Computed after the clamp and from the member, so that the width goes with the size the field
    // really has.
    m_displayWidth = dataset_detail::DefaultDisplayWidth(AType, m_size);
    if (IsNumericType(AType))
        m_alignment = Qt::AlignRight;
}

// Memo and GUID types count as strings too: their values are stored as QString, and Locate's
// options for case and partial keys apply to them.
bool TField::IsStringType(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftGuid:
        return true;
    default:
        return false;
    }
}

bool TField::IsIntegerType(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
        return true;
    default:
        return false;
    }
}

// These two are stored as qlonglong. ftLongWord still has its own narrower range, which IntRange
// supplies.
bool TField::IsLargeIntType(TFieldType t)
{
    return t == ftLargeint || t == ftLongWord;
}

bool TField::IsFloatType(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftExtended || t == ftSingle;
}

bool TField::IsBcdType(TFieldType t)
{
    return t == ftBCD || t == ftFMTBcd;
}

bool TField::IsDateTimeType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

bool TField::IsBlobType(TFieldType t)
{
    return t == ftBlob || t == ftGraphic || t == ftBytes || t == ftVarBytes;
}

bool TField::IsNumericType(TFieldType t)
{
    return IsIntegerType(t) || IsLargeIntType(t) || IsFloatType(t) || IsBcdType(t);
}

bool TField::SameValue(const QVariant& A, const QVariant& B)
{
    return dataset_detail::SameValue(A, B);
}

void TField::Changed()
{
    // A field with a negative index, like the one FieldByName returns for an unknown name, is not
    // part of the layout and raises no event.
    if (m_dataSet && m_index >= 0)
        m_dataSet->Notify(deLayoutChange);
}

void TField::SetDisplayLabel(const QString& ALabel)
{
    m_displayLabel = ALabel;
    Changed();
}

void TField::SetDisplayWidth(int AWidth)
{
    // An unchanged width returns early, so observers are not made to lay out again for nothing.
    if (m_displayWidth == AWidth)
        return;
    m_displayWidth = AWidth;
    Changed();
}

void TField::SetVisible(bool AVisible)
{
    if (m_visible == AVisible)
        return;
    m_visible = AVisible;
    Changed();
}

void TField::SetAlignment(Qt::Alignment AAlignment)
{
    m_alignment = AAlignment;
    Changed();
}

void TField::SetDisplayFormat(const QString& AFormat)
{
    m_displayFormat = AFormat;
    Changed();
}

// Turns any given value into the field's stored form, or returns false with a message in AError
// and AStored unassigned. Every setter, the loaders and the key searches come through here, so
// what this accepts decides what a row can hold. It reads the field's type, size and name and
// changes nothing in the dataset.
bool TField::ConvertToStored(const QVariant& AValue, QVariant& AStored, QString& AError) const
{
    using namespace dataset_detail;
    const Src src = SourceOf(AValue);
    if (src == Src::Null) {
        AStored = QVariant();
        return true;
    }
    const Kind kind = KindOf(m_dataType);
    auto bad = [&](const QString& what) {
        AError = QStringLiteral("“%1”不是字段“%2”的有效%3").arg(AValue.toString(), m_fieldName, what);
        return false;
    };
    // A text that is empty after trimming makes a non-text field null.
    const bool emptyText = src == Src::Text && prim::Trim(AValue.toString()).isEmpty();
    // For text, bytes and untyped fields a blank text is a value of its own and passes on to the
    // switch below.
    if (emptyText && kind != Kind::Text && kind != Kind::Bytes && kind != Kind::Any) {
        AStored = QVariant();
        return true;
    }
    switch (kind) {
    case Kind::Any:
        AStored = AValue;
        return true;
    case Kind::Text:
        switch (src) {
        case Src::Float:
            AStored = FloatToText(AValue.toDouble());
            break;
        case Src::Bcd:
            AStored = BcdText(AValue.value<TBcd>());
            break;
        case Src::Bool:
            AStored = AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case Src::Bytes:
            AStored = QString::fromUtf8(AValue.toByteArray());
            break;
        case Src::DateTime:
            // A date that goes into a text field is written as a full date-time, since the field's
            // own type says nothing about which half is wanted.
            AStored = DateTimeText(DateTimeOfVariant(AValue), ftDateTime);
            break;
        case Src::Int:
            AStored = QString::number(AValue.toLongLong());
            break;
        default:
            AStored = AValue.toString();
            break;
        }
        return true;
    case Kind::Int:
    case Kind::Int64: {
        qint64 v = 0;
        if (src == Src::Bytes || src == Src::Other)
            return bad(QStringLiteral("整数"));
        // A text has to read as an integer by itself. ToInt64 is not used for it because its
        // fallback would round a typed fraction where this refuses it.
        if (src == Src::Text) {
            if (!prim::TryStrToInt64(AValue.toString(), v))
                return bad(QStringLiteral("整数"));
        } else if (!ToInt64(AValue, v)) {
            return bad(QStringLiteral("整数"));
        }
        qint64 lo = 0, hi = 0;
        IntRange(m_dataType, lo, hi);
        // Refuses what the declared type cannot hold even if the storage could: 40000 fits an int
        // but not an ftSmallint field, whose range ends at 32767.
        if (v < lo || v > hi) {
            AError = QStringLiteral("%1 超出字段“%2”的取值范围").arg(AValue.toString(), m_fieldName);
            return false;
        }
        AStored = kind == Kind::Int ? QVariant(int(v)) : QVariant(qlonglong(v));
        return true;
    }
    case Kind::Float: {
        double v = 0;
        if (!ToDouble(AValue, v))
            return bad(QStringLiteral("数值"));
        AStored = v;
        return true;
    }
    case Kind::Bcd: {
        TBcd v;
        bool ok = false;
        switch (src) {
        case Src::Text:
            // Digits beyond the field's scale are rounded half away from zero, not refused:
            // "1.005" at two decimals is read as 100 with a next digit of 5, so it is stored as
            // 101, which is 1.01.
            ok = TBcd::FromStringRounded(prim::Trim(AValue.toString()), m_size, v);
            break;
        case Src::Bcd:
            ok = AValue.value<TBcd>().Round(m_size, v);
            break;
        case Src::Int:
        case Src::Bool: {
            qint64 i = 0;
            // An integer is a decimal of scale 0 moved to the field's scale: 7 at two decimals
            // becomes 700. An overflow in that step makes the value invalid.
            ok = ToInt64(AValue, i) && TBcd(i, 0).Rescale(m_size, v);
            break;
        }
        case Src::Float:
            ok = TBcd::FromDouble(AValue.toDouble(), m_size, v);
            break;
        default:
            break;
        }
        if (!ok)
            return bad(QStringLiteral("数值"));
        AStored = QVariant::fromValue(v);
        return true;
    }
    case Kind::DateTime: {
        double v = 0;
        if (src == Src::Text) {
            // NaN serves as the sign of failure because 0 and every other finite number is a
            // possible day number.
            v = TxString::StrToDateTimeDef(AValue.toString(), std::numeric_limits<double>::quiet_NaN());
            if (std::isnan(v))
                return bad(QStringLiteral("日期时间"));
        } else if (src == Src::Bool || src == Src::Bytes || src == Src::Other || !ToDouble(AValue, v)
            || !std::isfinite(v)) {
            return bad(QStringLiteral("日期时间"));
        }
        // A date field keeps the day and a time field the fraction, so two values of the same day
        // compare equal in a date field whatever time came with them.
        if (m_dataType == ftDate)
            v = dtv::DateOf(v);
        else if (m_dataType == ftTime)
            v = dtv::TimeOf(v);
        AStored = v;
        return true;
    }
    case Kind::Bool: {
        bool b = false;
        if (src == Src::Text) {
            if (!TextToBool(AValue.toString(), b))
                return bad(QStringLiteral("逻辑值"));
        } else {
            double d = 0;
            if (!ToDouble(AValue, d))
                return bad(QStringLiteral("逻辑值"));
            // Any number other than 0 is true; texts take the word list of TextToBool instead.
            b = d != 0;
        }
        AStored = b;
        return true;
    }
    case Kind::Bytes:
        // Anything that is not bytes already goes in as the UTF-8 of its text, the same encoding
        // AsString uses to read bytes back.
        AStored = src == Src::Bytes ? AValue.toByteArray() : AValue.toString().toUtf8();
        return true;
    }
    return bad(QString());
}

bool TField::Store(const QVariant& AStored)
{
    // Takes a value already in stored form. SetValue decides whether the dataset's state lets it
    // be written.
    return m_dataSet->SetValue(this, AStored);
}

bool TField::IsNull() const
{
    return dataset_detail::IsNullValue(m_dataSet->ActiveValue(this));
}

QVariant TField::AsVariant() const
{
    // Every kind of null comes out as one invalid variant, so callers need only isValid to test
    // for it.
    const QVariant v = m_dataSet->ActiveValue(this);
    return dataset_detail::IsNullValue(v) ? QVariant() : v;
}

QString TField::AsString() const
{
    using namespace dataset_detail;
    // A stored text is handed out as it is kept (the common case of every
    // reader of rows), without a copy of its value first.
    if (m_kind == fkData && m_dataSet->Active()) {
        const QVariant* data = m_dataSet->ActiveData();
        if (data && data[m_slot].metaType().id() == QMetaType::QString)
            return *static_cast<const QString*>(data[m_slot].constData());
    }
    const QVariant v = m_dataSet->ActiveValue(this);
    switch (SourceOf(v)) {
    case Src::Null:
        return QString();
    case Src::Text:
        return v.toString();
    case Src::Int:
        return QString::number(v.toLongLong());
    case Src::Float:
        // Date-times are stored as doubles and so look like floats here; only the field's type
        // tells a day number from an amount.
        return IsDateTimeType(m_dataType) ? DateTimeText(v.toDouble(), m_dataType)
                                          : FloatToText(v.toDouble());
    case Src::Bcd:
        return BcdText(v.value<TBcd>());
    case Src::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Src::Bytes:
        return QString::fromUtf8(v.toByteArray());
    case Src::DateTime:
        return DateTimeText(DateTimeOfVariant(v), ftDateTime);
    case Src::Other:
        return v.toString();
    }
    return QString();
}

int TField::AsInteger() const
{
    qint64 v = 0;
    if (!dataset_detail::ToInt64(m_dataSet->ActiveValue(this), v))
        return 0;
    // A value outside the int range reads as 0 and is not cut to its low bits: 5000000000 gives 0.
    // AsLargeInt returns it whole.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}

qint64 TField::AsLargeInt() const
{
    qint64 v = 0;
    return dataset_detail::ToInt64(m_dataSet->ActiveValue(this), v) ? v : 0;
}

double TField::AsFloat() const
{
    double v = 0;
    return dataset_detail::ToDouble(m_dataSet->ActiveValue(this), v) ? v : 0.0;
}

TBcd TField::AsBcd() const
{
    using namespace dataset_detail;
    const QVariant v = m_dataSet->ActiveValue(this);
    TBcd r;
    switch (SourceOf(v)) {
    case Src::Bcd:
        return v.value<TBcd>();
    case Src::Int:
    case Src::Bool: {
        qint64 i = 0;
        ToInt64(v, i);
        return TBcd(i, 0);
    }
    case Src::Text: {
        // At the scale the text is written with.
        const QString t = prim::Trim(v.toString());
        // The number of characters after the point becomes the scale, at most 18: in "12.345" the
        // point is at 2 of 6 characters, so the scale is 3 and the result is (12345, 3).
        const qsizetype p = t.indexOf(QLatin1Char('.'));
        const int scale = p < 0 ? 0 : int(std::min<qsizetype>(18, t.size() - p - 1));
        return TBcd::FromStringRounded(prim::Trim(t), scale, r) ? r : TBcd();
    }
    default: {
        double d = 0;
        // Floats and day numbers carry no scale of their own and are given four decimals: 0.12345
        // becomes 0.1235. A value that cannot be converted gives zero.
        if (ToDouble(v, d) && TBcd::FromDouble(d, 4, r))
            return r;
        return TBcd();
    }
    }
}

bool TField::AsBoolean() const
{
    using namespace dataset_detail;
    const QVariant v = m_dataSet->ActiveValue(this);
    // A text counts as true only when it is one of the true words; an unknown word reads as false.
    if (SourceOf(v) == Src::Text) {
        bool b = false;
        return TextToBool(v.toString(), b) && b;
    }
    double d = 0;
    return ToDouble(v, d) && d != 0;
}

TDateTime TField::AsDateTime() const
{
    using namespace dataset_detail;
    const QVariant v = m_dataSet->ActiveValue(this);
    // A text that is no date reads as day number 0, the same result a null gives below.
    if (SourceOf(v) == Src::Text)
        return TxString::StrToDateTimeDef(v.toString(), 0);
    double d = 0;
    return ToDouble(v, d) ? d : 0.0;
}

QByteArray TField::AsBytes() const
{
    const QVariant v = m_dataSet->ActiveValue(this);
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // A field of any other type gives the UTF-8 bytes of its text form.
    return AsString().toUtf8();
}

QString TField::DisplayText() const
{
    using namespace dataset_detail;
    if (m_displayFormat.isEmpty())
        return AsString();
    const QVariant v = m_dataSet->ActiveValue(this);
    const Src src = SourceOf(v);
    if (src == Src::Null)
        return QString();
    // The format is applied by the field's type and not by the stored type, because a date-time is
    // held as a plain double.
    if (IsDateTimeType(m_dataType))
        return dtv::FormatDateTime(m_displayFormat, AsDateTime());
    // Booleans: "text when true;text when false".
    if (m_dataType == ftBoolean && m_displayFormat.contains(QLatin1Char(';'))) {
        // For a format "Yes;No" a true value takes section 0, "Yes", and a false one section 1,
        // "No". Nulls have already returned an empty text.
        const int part = v.toBool() ? 0 : 1;
        return m_displayFormat.section(QLatin1Char(';'), part, part);
    }
    if (src == Src::Int || src == Src::Float || src == Src::Bcd)
        return TDisplayFormat::FormatNumber(m_displayFormat, v);
    return AsString();
}

bool TField::SetAsVariant(const QVariant& AValue)
{
    QVariant stored;
    QString error;
    // A value that cannot be converted is reported and the edit buffer stays as it was, so the
    // previous value survives a failed assignment.
    if (!ConvertToStored(AValue, stored, error)) {
        m_dataSet->Fail(error);
        return false;
    }
    return Store(stored);
}

bool TField::SetAsString(const QString& AValue)
{
    return SetAsVariant(AValue);
}

bool TField::SetAsInteger(int AValue)
{
    return SetAsVariant(AValue);
}

bool TField::SetAsLargeInt(qint64 AValue)
{
    return SetAsVariant(qlonglong(AValue));
}

bool TField::SetAsFloat(double AValue)
{
    return SetAsVariant(AValue);
}

bool TField::SetAsBcd(const TBcd& AValue)
{
    return SetAsVariant(QVariant::fromValue(AValue));
}

bool TField::SetAsBoolean(bool AValue)
{
    return SetAsVariant(AValue);
}

bool TField::SetAsDateTime(TDateTime AValue)
{
    // An untyped field keeps the number of days itself; only string fields get the date as text.
    if (IsDateTimeType(m_dataType) || dataset_detail::KindOf(m_dataType) == dataset_detail::Kind::Any)
        return SetAsVariant(AValue);
    // Into a text field a date-time goes as its text, not as a number of days.
    if (IsStringType(m_dataType))
        return SetAsVariant(dataset_detail::DateTimeText(AValue, ftDateTime));
    return SetAsVariant(AValue);
}

bool TField::SetAsBytes(const QByteArray& AValue)
{
    return SetAsVariant(AValue);
}

bool TField::Clear()
{
    // Null is the same in every stored form, so no conversion is needed. A required field may be
    // cleared here, as the requirement is checked in Post.
    return Store(QVariant());
}

// ---------------------------------------------------------------- TDataSet

quint64 TDataSet::NextLayoutId()
{
    // One counter serves all datasets, so two layouts do not get the same id even in different
    // datasets. Relaxed order is enough because only the uniqueness of the number matters.
    static std::atomic<quint64> next {1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TDataSet::TDataSet() = default;

TDataSet::TDataSet(const QString& AName)
    : m_name(AName)
{
}

TDataSet::~TDataSet()
{
    // Works on a copy, since an observer may take itself off the list while it is being told.
    const auto observers = m_observers;
    for (TDataSetObserver* o : observers)
        o->DataSetDestroyed(*this);
    // Takes this dataset out of the store's cursor list; a clone that changes the shared rows
    // would otherwise notify a dataset that is gone.
    Detach();
}

// All the ways to add a field end here. It returns null after reporting the reason when the
// dataset is open or the name is empty or taken, so callers have to test the result.
TField* TDataSet::NewField(const QString& AName, TFieldType AType, int ASize, TFieldKind AKind)
{
    // Slots are positions in the rows, and rows already in the store were built for the present
    // fields, so the layout is fixed while the dataset is open.
    if (Active()) {
        Fail(QStringLiteral("数据集打开时不能添加字段“%1”").arg(AName));
        return nullptr;
    }
    const QString key = dataset_detail::FoldName(prim::Trim(AName));
    if (key.isEmpty() || m_fieldIndex.contains(key)) {
        Fail(QStringLiteral("字段名“%1”为空或重复").arg(AName));
        return nullptr;
    }
    auto f = std::unique_ptr<TField>(new TField(this, prim::Trim(AName), AType, ASize, AKind));
    f->m_index = int(m_fields.size());
    // The index counts all fields, the slot only those of the same storage. Data A, calculated C
    // and data B get indexes 0, 1, 2 and slots 0, 0, 1. Calculated and lookup fields share one
    // numbering because they share the calculation buffer.
    f->m_slot = AKind == fkData   ? m_dataFieldCount++
        : AKind == fkInternalCalc ? m_internalFieldCount++
                                  : m_calcFieldCount++;
    m_fieldIndex.insert(key, f->m_index);
    m_fields.push_back(std::move(f));
    // A new id for every change of the field list lets a holder of an older id see that its field
    // positions are out of date.
    m_layoutId = NextLayoutId();
    return m_fields.back().get();
}

TField* TDataSet::AddField(const QString& AFieldName, TFieldType ADataType, int ASize)
{
    return NewField(AFieldName, ADataType, ASize, fkData);
}

TField* TDataSet::AddCalcField(const QString& AFieldName, TFieldType ADataType, int ASize)
{
    return NewField(AFieldName, ADataType, ASize, fkCalculated);
}

TField* TDataSet::AddInternalCalcField(const QString& AFieldName, TFieldType ADataType, int ASize)
{
    return NewField(AFieldName, ADataType, ASize, fkInternalCalc);
}

TField* TDataSet::AddLookupField(const QString& AFieldName, TFieldType ADataType, int ASize,
    TDataSet* ALookupDataSet, const QString& AKeyFields, const QString& ALookupKeyFields,
    const QString& AResultField)
{
    TField* f = NewField(AFieldName, ADataType, ASize, fkLookup);
    // The key and result names are only kept here. EnsureCalc looks them up for each calculation,
    // and a name that is missing then makes the field null.
    if (f) {
        f->m_lookupDataSet = ALookupDataSet;
        f->m_keyFields = AKeyFields;
        f->m_lookupKeyFields = ALookupKeyFields;
        f->m_lookupResultField = AResultField;
    }
    return f;
}

bool TDataSet::ClearFields()
{
    if (Active()) {
        Fail(QStringLiteral("数据集打开时不能删除字段"));
        return false;
    }
    // Frees the fields, so every TField pointer taken from this dataset before is dead afterwards.
    // The slot counters restart with them, as the next field has to get slot 0.
    m_fields.clear();
    m_fieldIndex.clear();
    m_layoutId = NextLayoutId();
    m_dataFieldCount = 0;
    m_calcFieldCount = 0;
    m_internalFieldCount = 0;
    Notify(deLayoutChange);
    return true;
}

TField* TDataSet::Fields(int AIndex) const
{
    return AIndex >= 0 && AIndex < FieldCount() ? m_fields[size_t(AIndex)].get() : nullptr;
}

TField* TDataSet::FindField(const QString& AFieldName) const
{
    const auto it = m_fieldIndex.constFind(dataset_detail::FoldName(AFieldName));
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

TField& TDataSet::FieldByName(const QString& AFieldName) const
{
    if (TField* f = FindField(AFieldName))
        return *f;
    // An unknown name is reported, and one shared dummy field is returned so that the result is
    // always a reference. The next unknown name renames that same object, so a reference from an
    // earlier miss should not be kept.
    Fail(QStringLiteral("数据集“%1”没有字段“%2”").arg(m_name, AFieldName));
    auto* self = const_cast<TDataSet*>(this);
    if (!m_missingField) {
        m_missingField.reset(new TField(self, AFieldName, ftUnknown, 0, fkData));
        // The negative index keeps the dummy field from raising layout events, and with the
        // negative slot ActiveValue gives null and SetValue refuses the write.
        m_missingField->m_index = -1;
        m_missingField->m_slot = -1;
    }
    m_missingField->m_fieldName = AFieldName;
    return *m_missingField;
}

QStringList TDataSet::FieldNames() const
{
    QStringList r;
    for (const auto& f : m_fields)
        r << f->FieldName();
    return r;
}

TField* TDataSet::DataField(int ASlot) const
{
    // Calculated fields number their slots from 0 as well, so the kind has to be tested along with
    // the slot.
    for (const auto& f : m_fields)
        if (f->m_kind == fkData && f->m_slot == ASlot)
            return f.get();
    return nullptr;
}

bool TDataSet::CheckActive() const
{
    if (Active())
        return true;
    Fail(QStringLiteral("数据集“%1”没有打开").arg(m_name));
    return false;
}

// ---- opening

bool TDataSet::Open()
{
    if (Active())
        return true;
    // Each opening starts a new store with this dataset as its first cursor. Clones made from an
    // earlier opening keep the old store and its rows.
    m_store = std::make_shared<Store>();
    m_store->Cursors.push_back(this);
    // The state becomes browse before the provider runs, because the load methods it calls refuse
    // an inactive dataset.
    m_state = dsBrowse;
    m_modified = false;
    m_buffer.clear();
    m_view.clear();
    m_viewStructVersion = m_store->StructVersion;
    m_viewDataVersion = m_store->DataVersion;
    m_cur = -1;
    m_curId = 0;
    m_bof = m_eof = true;
    InvalidateCalc();
    if (m_provider) {
        QString error;
        if (!m_provider(*this, error)) {
            // Drops the rows the provider had loaded before it failed, so a failed opening leaves
            // the dataset closed and not half filled.
            Detach();
            m_state = dsInactive;
            Fail(error.isEmpty() ? QStringLiteral("数据集“%1”打开失败").arg(m_name) : error);
            return false;
        }
    }
    // Sorted without notifying, since the layout event below already tells observers to read
    // everything again.
    if (!m_indexFieldNames.isEmpty())
        SortStore(m_indexFieldNames, false);
    Sync();
    if (m_cur < 0 && ViewCount() > 0) {
        SetCurrent(0);
        m_bof = true;
        m_eof = false;
    }
    Notify(deLayoutChange);
    if (AfterOpen)
        AfterOpen(*this);
    return true;
}

void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    // A pending edit is thrown away, not posted; BeforeClose, which has run by now, was the last
    // chance to save it.
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    Detach();
    m_state = dsInactive;
    m_cur = -1;
    m_curId = 0;
    m_bof = m_eof = true;
    InvalidateCalc();
    Notify(deLayoutChange);
    if (AfterClose)
        AfterClose(*this);
}

bool TDataSet::SetActive(bool AActive)
{
    if (AActive)
        return Open();
    Close();
    return true;
}

void TDataSet::Detach()
{
    // The rows are freed when the last cursor lets go of the store. The view has to be emptied
    // with it, as it holds raw pointers into those rows.
    if (!m_store)
        return;
    auto& cursors = m_store->Cursors;
    cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    m_store.reset();
    m_view.clear();
}

void TDataSet::Refresh()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // No store version is 0, so this makes Sync rebuild the view. The provider is not asked again:
    // a refresh filters and shows the rows in memory anew but reads no new data.
    m_viewStructVersion = 0;
    Sync();
    InvalidateCalc();
    Notify(deDataSetChange);
}

// ---- bulk loading

void TDataSet::ReserveRecords(int ACount)
{
    if (m_store && ACount > 0)
        m_store->Rows.reserve(m_store->Rows.size() + size_t(ACount));
}

// Works out once per load, for each data slot, its field and the value type that can be stored
// without a look at the value. -1 means that the type alone does not settle it: BCD values need
// their scale checked, date fields their cut and small integers their range.
std::vector<int> TDataSet::LoadPlan(std::vector<TField*>& AFields) const
{
    // Values already in their stored form are taken as they are.
    std::vector<int> wanted(size_t(m_dataFieldCount), -1);
    AFields.assign(size_t(m_dataFieldCount), nullptr);
    for (const auto& f : m_fields) {
        if (f->m_kind != fkData)
            continue;
        AFields[size_t(f->m_slot)] = f.get();
        // Integers narrower than their storage still get their range checked.
        switch (dataset_detail::KindOf(f->m_dataType)) {
        case dataset_detail::Kind::Text:
            wanted[size_t(f->m_slot)] = QMetaType::QString;
            break;
        case dataset_detail::Kind::Int:
            if (f->m_dataType == ftInteger || f->m_dataType == ftAutoInc)
                wanted[size_t(f->m_slot)] = QMetaType::Int;
            break;
        case dataset_detail::Kind::Int64:
            if (f->m_dataType == ftLargeint)
                wanted[size_t(f->m_slot)] = QMetaType::LongLong;
            break;
        case dataset_detail::Kind::Float:
            wanted[size_t(f->m_slot)] = QMetaType::Double;
            break;
        case dataset_detail::Kind::Bool:
            wanted[size_t(f->m_slot)] = QMetaType::Bool;
            break;
        case dataset_detail::Kind::Bytes:
            wanted[size_t(f->m_slot)] = QMetaType::QByteArray;
            break;
        default:
            break;
        }
    }
    return wanted;
}

// Brings one loaded value to its stored form, leaving it untouched when it already has it. False
// means that the value was refused and reported; AValue then keeps what was loaded.
bool TDataSet::ToStoredInPlace(QVariant& AValue, int AWanted, TField* AField)
{
    if (dataset_detail::IsNullValue(AValue)) {
        // A typed null is replaced by the invalid variant, so that stored nulls all look the same.
        if (AValue.isValid())
            AValue = QVariant();
        return true;
    }
    const int id = AValue.metaType().id();
    // Date and time fields want no one type: they still cut their value to
    // the date or time.
    if (AWanted >= 0 && id == AWanted)
        return true;
    // A decimal is taken as it is only at the field's own scale: (25, 1) for a field of two
    // decimals goes through the conversion and is stored as (250, 2).
    if (dataset_detail::KindOf(AField->m_dataType) == dataset_detail::Kind::Bcd
        && id == dataset_detail::BcdTypeId()
        && static_cast<const TBcd*>(AValue.constData())->Scale == AField->m_size)
        return true;
    // A date-time read as its day number is kept as it is (only date and
    // time fields cut theirs).
    if ((AField->m_dataType == ftDateTime || AField->m_dataType == ftTimeStamp) && id == QMetaType::Double
        && std::isfinite(*static_cast<const double*>(AValue.constData())))
        return true;
    QString error;
    QVariant stored;
    if (!AField->ConvertToStored(AValue, stored, error)) {
        Fail(error);
        return false;
    }
    AValue = std::move(stored);
    return true;
}

// Ends a load that added AAdded rows, also one that stopped early. It bumps the store's version,
// places the cursor and tells the other cursors and the observers once for the whole load, not
// once per row.
void TDataSet::FinishLoad(int AAdded)
{
    if (AAdded <= 0)
        return;
    ++m_store->StructVersion;
    // The loaders have already put each accepted row into this dataset's view, so the view is
    // marked current and not built again. Clones see the new version and rebuild theirs.
    m_viewStructVersion = m_store->StructVersion;
    if (m_cur < 0 && ViewCount() > 0) {
        SetCurrent(0);
        m_bof = true;
        m_eof = false;
    } else if (m_eof && m_cur >= 0 && m_cur + 1 < ViewCount()) {
        // Rows now follow the cursor, so it no longer stands at the end and a loop that runs until
        // Eof goes on into them.
        m_eof = false;
    }
    InvalidateCalc();
    StoreChanged(true);
    Notify(deDataSetChange);
}

// Appends whole rows of values, each with exactly one value per data field. The load stops at the
// first row that has the wrong length or a value that is refused; the rows before it stay and are
// announced, and the result is false.
bool TDataSet::LoadRecords(const QList<QList<QVariant>>& ARows)
{
    if (!CheckActive())
        return false;
    Sync();
    const bool useView = m_filtered && m_filter;
    std::vector<TField*> dataFields;
    const std::vector<int> wanted = LoadPlan(dataFields);
    m_store->Rows.reserve(m_store->Rows.size() + size_t(ARows.size()));
    bool ok = true;
    int added = 0;
    for (const QList<QVariant>& values : ARows) {
        if (values.size() != m_dataFieldCount) {
            Fail(QStringLiteral("记录有 %1 个值，数据集“%2”有 %3 个数据字段")
                     .arg(values.size())
                     .arg(m_name)
                     .arg(m_dataFieldCount));
            ok = false;
            break;
        }
        auto row = std::make_unique<Row>();
        // The list shares its storage with the input until a converted value is written into it.
        row->Values() = values;
        // Read from the shared input and write only converted values, so a
        // row of values already in stored form is never copied.
        for (int i = 0; i < m_dataFieldCount && ok; ++i) {
            const QVariant& v = values.at(i);
            if (dataset_detail::IsNullValue(v)) {
                if (v.isValid())
                    row->Values()[i] = QVariant();
                continue;
            }
            const int w = wanted[size_t(i)];
            const int id = v.metaType().id();
            // Date and time fields still cut their value to the date or time.
            const TFieldType t = dataFields[size_t(i)]->m_dataType;
            if (w >= 0 && id == w)
                continue;
            if (dataset_detail::KindOf(t) == dataset_detail::Kind::Bcd && id == dataset_detail::BcdTypeId()
                && v.value<TBcd>().Scale == dataFields[size_t(i)]->m_size)
                continue;
            QString error;
            QVariant stored;
            if (!dataFields[size_t(i)]->ConvertToStored(v, stored, error)) {
                Fail(error);
                ok = false;
                break;
            }
            row->Values()[i] = stored;
        }
        if (!ok)
            break;
        // The id is given only after all values passed, so a refused row uses none up.
        row->Id = m_store->NextId++;
        Row* raw = row.get();
        m_store->Rows.push_back(std::move(row));
        ++added;
        // The predicate runs while the load is still going on, so it sees the store filled only up
        // to this row.
        if (useView && Accepts(raw))
            m_view.push_back(raw);
    }
    FinishLoad(added);
    return ok;
}

bool TDataSet::LoadRecordsFrom(const std::function<bool(QVariant* AValues)>& ANext)
{
    // Serves callers that give values only: the text views stay empty, and the loop below then
    // takes every value from the variants.
    return LoadRecordsFrom([&ANext](QVariant* AValues, QByteArrayView*) { return ANext(AValues); });
}

bool TDataSet::LoadRecordsFrom(const std::function<bool(QVariant* AValues, QByteArrayView* ATexts)>& ANext)
{
    // ANext fills one row per call, a slot either as a variant or as a UTF-8 view, and returns
    // false when there are no more rows. Slots it leaves alone are null. The bytes behind a view
    // have to stay in place until the next call, since the row is built from them after ANext
    // returns.
    if (!CheckActive())
        return false;
    Sync();
    const bool useView = m_filtered && m_filter;
    std::vector<TField*> dataFields;
    const std::vector<int> wanted = LoadPlan(dataFields);
    const int n = m_dataFieldCount;
    std::vector<QVariant> values(static_cast<size_t>(n));
    std::vector<QByteArrayView> texts(static_cast<size_t>(n));
    dataset_detail::PackBuffer packed;
    bool ok = true;
    int added = 0;
    try {
        for (;;) {
            for (int i = 0; i < n; ++i) {
                // Values are reset before each call so that a slot ANext skips does not repeat the
                // value of the row before.
                if (values[size_t(i)].isValid())
                    values[size_t(i)] = QVariant();
                texts[size_t(i)] = QByteArrayView();
            }
            if (!ANext(values.data(), texts.data()))
                break;
            packed.Clear();
            bool packable = true;
            for (int i = 0; i < n && ok; ++i) {
                const auto slot = size_t(i);
                if (texts[slot].data()) {
                    // A text for a text field is kept as the bytes it came in,
                    // read from the fetch buffer when the row is made.
                    if (wanted[slot] == QMetaType::QString) {
                        if (packable)
                            Row::PackTextLate(packed, texts[slot]);
                        continue;
                    }
                    // A text for a field of another type becomes a variant and is converted like
                    // any value; its view is emptied so that the slot has one source only.
                    values[slot] = QVariant(QString::fromUtf8(texts[slot]));
                    texts[slot] = QByteArrayView();
                }
                const QVariant& v = values[slot];
                // Nulls and values already in the stored type need no look.
                if (v.isValid() && (v.metaType().id() != wanted[slot] || v.isNull()))
                    ok = ToStoredInPlace(values[slot], wanted[slot], dataFields[slot]);
                // Once one value cannot be packed the flag stays false for the row, but the
                // remaining values are still converted, because the row is then built from the
                // variants.
                if (ok && packable)
                    packable = Row::PackValue(packed, values[slot]);
            }
            if (!ok)
                break;
            std::unique_ptr<Row> row;
            if (packable) {
                row = Row::NewPacked(packed, n);
            } else {
                // The row is built from values and views alike. Text slots that were already
                // packed when packing was given up still have their views, so nothing of them is
                // lost.
                row = std::make_unique<Row>();
                QList<QVariant>& list = row->Values();
                list = QList<QVariant>(n);
                for (int i = 0; i < n; ++i) {
                    const auto slot = size_t(i);
                    list[i] = texts[slot].data() ? QVariant(QString::fromUtf8(texts[slot]))
                                                 : std::move(values[slot]);
                }
            }
            row->Id = m_store->NextId++;
            Row* raw = row.get();
            m_store->Rows.push_back(std::move(row));
            ++added;
            if (useView && Accepts(raw))
                m_view.push_back(raw);
        }
    } catch (...) {
        // The rows added before the exception are in the store already, so versions, cursor and
        // observers have to be brought in line with them before it goes on to the caller.
        FinishLoad(added);
        throw;
    }
    FinishLoad(added);
    return ok;
}

bool TDataSet::StreamRecordsFrom(
    const std::function<bool(QVariant* AValues)>& ANext, const std::function<void()>& AEach)
{
    // Passes any number of rows through a single record in memory and calls AEach for each. A
    // filter would need the view decided anew for every row, so a filtered dataset is refused, and
    // all present rows are dropped first.
    if (m_filtered && m_filter) {
        Fail(QStringLiteral("过滤中的数据集不能逐行读取"));
        return false;
    }
    if (!EmptyDataSet())
        return false;
    std::vector<TField*> dataFields;
    const std::vector<int> wanted = LoadPlan(dataFields);
    auto fresh = std::make_unique<Row>();
    fresh->Values().resize(m_dataFieldCount);
    Row* row = fresh.get();
    bool shown = false;
    for (;;) {
        // Fetched anew each round: if AEach left the list shared with a copy, data() separates
        // them here, so writing the next row does not change what the caller kept.
        QVariant* values = row->Values().data();
        std::fill(values, values + m_dataFieldCount, QVariant());
        if (!ANext(values))
            break;
        for (int i = 0; i < m_dataFieldCount; ++i) {
            if (!ToStoredInPlace(values[i], wanted[size_t(i)], dataFields[size_t(i)])) {
                // The message is taken before the dataset is emptied and reported again
                // afterwards, so that the conversion error is the one the caller finds.
                const QString error = m_lastError;
                EmptyDataSet();
                Fail(error);
                return false;
            }
        }
        if (!shown) {
            // The one record, kept; later rows overwrite its values.
            row->Id = m_store->NextId++;
            m_store->Rows.push_back(std::move(fresh));
            // Only the first row changes the number of records and needs the full announcement.
            // For later rows the cursor stays and only the calculated values have to be dropped.
            FinishLoad(1);
            shown = true;
        } else {
            InvalidateCalc();
        }
        AEach();
    }
    return true;
}

bool TDataSet::AppendRecordValues(const QList<QVariant>& AValues)
{
    // Goes the way of a load, so it needs no insert state, runs none of the insert and post events
    // and leaves the cursor on its record.
    return LoadRecords(QList<QList<QVariant>> {AValues});
}

bool TDataSet::EmptyDataSet()
{
    if (!CheckActive())
        return false;
    // Ends an edit without asking the cancel events and removes the rows from the shared store, so
    // every clone becomes empty too. The fields stay and the dataset remains open.
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    m_store->Rows.clear();
    ++m_store->StructVersion;
    m_viewStructVersion = m_store->StructVersion;
    m_view.clear();
    m_cur = -1;
    m_curId = 0;
    m_bof = m_eof = true;
    InvalidateCalc();
    StoreChanged(true);
    Notify(deDataSetChange);
    return true;
}

// ---- the view

bool TDataSet::Accepts(Row* ARow) const
{
    // Runs the filter predicate as if ARow were the current record: the override makes field reads
    // go to that row, and the temporary state makes SetValue refuse writes. Calculated values are
    // dropped before and after, since they belong to one record. The caller has to make sure that
    // m_filter is set.
    Row* saved = m_overrideRow;
    const TDataSetState savedState = m_tempState;
    m_overrideRow = ARow;
    m_tempState = dsFilter;
    InvalidateCalc();
    const bool keep = m_filter(const_cast<TDataSet&>(*this));
    m_overrideRow = saved;
    m_tempState = savedState;
    InvalidateCalc();
    return keep;
}

// Only a filtered dataset needs a list of its own. Without a filter m_view stays empty, and
// positions are those of the store.
void TDataSet::RebuildView() const
{
    m_view.clear();
    if (!m_store)
        return;
    // In step before the filter runs, so reads inside it do not rebuild again.
    m_viewStructVersion = m_store->StructVersion;
    m_viewDataVersion = m_store->DataVersion;
    if (m_filtered && m_filter) {
        for (const auto& r : m_store->Rows)
            if (Accepts(r.get()))
                m_view.push_back(r.get());
    }
}

// Brings this cursor in step with the store, which a clone may have changed since the last look.
// It costs two comparisons when nothing changed, so methods call it freely before they use m_cur
// or a view index.
void TDataSet::Sync() const
{
    if (!m_store)
        return;
    const bool useView = m_filtered && m_filter;
    // Changed values can only alter which rows a filter accepts, so without a filter the data
    // version is not looked at.
    if (m_viewStructVersion == m_store->StructVersion
        && (!useView || m_viewDataVersion == m_store->DataVersion))
        return;
    RebuildView();
    const int n = ViewCount();
    // The cursor stays on its record by id, wherever that record is now. If the record is gone,
    // the cursor keeps its position, or takes the last row: position 5 with 5 rows left becomes 4.
    int idx = ViewIndexOfId(m_curId);
    if (idx < 0)
        idx = std::min(m_cur, n - 1);
    // Reached when no rows are left or when there was no current record; both ends are then set
    // together.
    if (idx < 0) {
        m_cur = -1;
        m_curId = 0;
        m_bof = m_eof = true;
        return;
    }
    SetCurrent(idx);
}

int TDataSet::ViewCount() const
{
    if (!m_store)
        return 0;
    return m_filtered && m_filter ? int(m_view.size()) : int(m_store->Rows.size());
}

// Positions count from 0 in the filtered view or in the whole store. An index outside gives null,
// so callers can pass -1 for no record.
TDataSet::Row* TDataSet::RowAt(int AIndex) const
{
    if (AIndex < 0 || AIndex >= ViewCount())
        return nullptr;
    return m_filtered && m_filter ? m_view[size_t(AIndex)] : m_store->Rows[size_t(AIndex)].get();
}

int TDataSet::ViewIndexOfId(quint64 AId) const
{
    if (AId == 0)
        return -1;
    const int n = ViewCount();
    // The current record is tried first, because most searches are for the cursor's own id; only a
    // row that moved costs a scan of the whole view.
    if (m_cur >= 0 && m_cur < n && RowAt(m_cur)->Id == AId)
        return m_cur;
    for (int i = 0; i < n; ++i)
        if (RowAt(i)->Id == AId)
            return i;
    return -1;
}

// In a filtered view the position says nothing about the place in the store, so inserting and
// deleting find the row by its address.
int TDataSet::StoreIndexOf(const Row* ARow) const
{
    const auto& rows = m_store->Rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == ARow)
            return int(i);
    return -1;
}

// Sets index and id together, as Sync needs the id to find the record again. It raises no events
// and leaves the Bof and Eof flags to the caller.
void TDataSet::SetCurrent(int AIndex) const
{
    m_cur = AIndex;
    const Row* r = RowAt(AIndex);
    m_curId = r ? r->Id : 0;
    InvalidateCalc();
}

// ---- values of the active record

const QVariant* TDataSet::ActiveData() const
{
    // The order decides what a read sees: first the row that a filter or lookup has put in front,
    // then the edit buffer, then the stored record. The pointer is good only until those values
    // change.
    if (m_overrideRow)
        return m_overrideRow->Values().constData();
    if (m_state == dsEdit || m_state == dsInsert)
        return m_buffer.constData();
    Sync();
    const Row* r = RowAt(m_cur);
    return r ? r->Values().constData() : nullptr;
}

// The single place through which fields read their value: data slots from the active record,
// internal calculated slots from behind them, and calculated or lookup fields from the buffer
// EnsureCalc fills.
QVariant TDataSet::ActiveValue(const TField* AField) const
{
    if (!Active() || AField->m_slot < 0)
        return QVariant();
    if (AField->m_kind == fkData) {
        const QVariant* data = ActiveData();
        return data ? data[AField->m_slot] : QVariant();
    }
    if (AField->m_kind == fkInternalCalc) {
        // Loaded rows end at the data slots: the value is null until posted.
        const QList<QVariant>* values = nullptr;
        if (m_overrideRow) {
            values = &m_overrideRow->Values();
        } else if (m_state == dsEdit || m_state == dsInsert) {
            values = &m_buffer;
        } else {
            Sync();
            const Row* r = RowAt(m_cur);
            values = r ? &r->Values() : nullptr;
        }
        // With 3 data fields, internal slot 0 lies at position 3. A loaded row has only positions
        // 0 to 2, so the size test turns the missing slot into null.
        const int at = m_dataFieldCount + AField->m_slot;
        return values && at < values->size() ? values->at(at) : QVariant();
    }
    EnsureCalc();
    return AField->m_slot < m_calcBuffer.size() ? m_calcBuffer.at(AField->m_slot) : QVariant();
}

// Fills the buffer of calculated and lookup values for the active record when one of them is first
// read. Moving the cursor, editing or putting another row in front invalidates it, so many reads
// of one record cost one calculation.
void TDataSet::EnsureCalc() const
{
    if (m_calcValid || m_inCalc)
        return;
    m_calcBuffer = QList<QVariant>(m_calcFieldCount);
    m_calcValid = true;
    if (!m_overrideRow && m_state != dsEdit && m_state != dsInsert) {
        Sync();
        if (m_cur < 0)
            return; // no record: calculated fields stay null
    }
    // Lookup values come before OnCalcFields, so a handler can use them. Key fields have to be
    // data fields, which keeps a lookup from depending on the very buffer being filled, and a
    // dataset does not look up in itself.
    for (const auto& f : m_fields) {
        if (f->m_kind != fkLookup || !f->m_lookupDataSet || f->m_lookupDataSet == this)
            continue;
        const QStringList keys = dataset_detail::SplitKeyFields(f->m_keyFields);
        QVariantList values;
        bool ok = !keys.isEmpty();
        for (const QString& k : keys) {
            const TField* kf = FindField(k);
            if (!kf || kf->m_kind != fkData) {
                ok = false;
                break;
            }
            values << ActiveValue(kf);
        }
        if (!ok)
            continue;
        // Lookup expects a bare value for one key field and a list for several, so a single key is
        // not wrapped.
        const QVariant key = values.size() == 1 ? values.first() : QVariant(values);
        m_calcBuffer[f->m_slot]
            = f->m_lookupDataSet->Lookup(f->m_lookupKeyFields, key, f->m_lookupResultField);
    }
    if (OnCalcFields && m_calcFieldCount > 0) {
        const TDataSetState savedState = m_tempState;
        // While this flag is set SetValue accepts calculated fields, and a handler that reads one
        // gets the value computed so far and does not start the calculation again.
        m_inCalc = true;
        m_tempState = dsCalcFields;
        OnCalcFields(const_cast<TDataSet&>(*this));
        m_tempState = savedState;
        m_inCalc = false;
    }
}

// Writes one value in stored form to the edit buffer, or to the calculation buffer while
// OnCalcFields runs. The stored row is not touched before Post, so clones do not see the change.
bool TDataSet::SetValue(TField* AField, const QVariant& AStored)
{
    if (AField->m_slot < 0) {
        Fail(QStringLiteral("数据集“%1”没有字段“%2”").arg(m_name, AField->m_fieldName));
        return false;
    }
    if (!CheckActive())
        return false;
    if (AField->m_kind != fkData && AField->m_kind != fkInternalCalc) {
        // Lookup fields are not included here: their values come from the other dataset alone.
        if (m_inCalc && AField->Calculated()) {
            m_calcBuffer[AField->m_slot] = AStored;
            return true;
        }
        Fail(QStringLiteral("字段“%1”是计算字段，不能赋值").arg(AField->m_fieldName));
        return false;
    }
    // A filter predicate or calculation handler runs under a temporary state, which keeps it from
    // changing the record even while the dataset is in edit state.
    if (m_tempState != dsInactive || (m_state != dsEdit && m_state != dsInsert)) {
        Fail(QStringLiteral("数据集“%1”不在编辑或插入状态").arg(m_name));
        return false;
    }
    if (AField->m_readOnly) {
        Fail(QStringLiteral("字段“%1”是只读的").arg(AField->m_fieldName));
        return false;
    }
    const int at = AField->m_kind == fkInternalCalc ? m_dataFieldCount + AField->m_slot : AField->m_slot;
    // The buffer of a new or loaded record covers the data fields only. With 3 data and 2 internal
    // fields, writing internal slot 0 asks for position 3 of a buffer of 3, so it grows to 5.
    if (m_buffer.size() <= at)
        m_buffer.resize(m_dataFieldCount + m_internalFieldCount);
    m_buffer[at] = AStored;
    m_modified = true;
    InvalidateCalc();
    Notify(deRecordChange);
    return true;
}

// ---- state and cursor

TDataSetState TDataSet::State() const
{
    // The temporary state goes first, so that a handler can see that it is called for filtering or
    // calculating.
    return m_tempState != dsInactive ? m_tempState : m_state;
}

int TDataSet::RecordCount() const
{
    Sync();
    return ViewCount();
}

// Counts from 1, with 0 for a closed dataset or no record. During an insert it gives the place the
// new record would take.
int TDataSet::RecNo() const
{
    if (!Active())
        return 0;
    if (m_state == dsInsert)
        return InsertingIndex() + 1;
    Sync();
    return m_cur + 1;
}

// The index the new record would have in the view, or -1 outside an insert. If the record it was
// to stand before is gone, the place is the end, as in Post.
int TDataSet::InsertingIndex() const
{
    if (m_state != dsInsert)
        return -1;
    Sync();
    if (m_insertAppend)
        return ViewCount();
    const int idx = ViewIndexOfId(m_insertBeforeId);
    return idx < 0 ? ViewCount() : idx;
}

// All moves of the cursor by the user end here. BeforeScroll can refuse, in which case nothing has
// changed yet. AIndex has to be a valid position, which the callers make sure of after their Sync.
bool TDataSet::MoveTo(int AIndex, bool ABof, bool AEof)
{
    if (BeforeScroll) {
        QString error;
        if (!BeforeScroll(*this, error)) {
            Fail(error);
            return false;
        }
    }
    SetCurrent(AIndex);
    m_bof = ABof;
    m_eof = AEof;
    Notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

// Called before anything that leaves the record. A changed record is posted and an untouched one
// cancelled; when either is refused, the result is false and the caller has to stay where it is.
bool TDataSet::CheckBrowseMode()
{
    if (!CheckActive())
        return false;
    if (m_state == dsEdit || m_state == dsInsert)
        return m_modified ? Post() : Cancel();
    return true;
}

bool TDataSet::First()
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    if (ViewCount() == 0) {
        // An empty view is no failure: both flags are set, so loops over the records end at once,
        // and no scroll event is raised.
        m_cur = -1;
        m_curId = 0;
        m_bof = m_eof = true;
        return true;
    }
    return MoveTo(0, true, false);
}

bool TDataSet::Last()
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    const int n = ViewCount();
    if (n == 0) {
        m_cur = -1;
        m_curId = 0;
        m_bof = m_eof = true;
        return true;
    }
    return MoveTo(n - 1, false, true);
}

bool TDataSet::Next()
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    // Reaching the last record does not set Eof; only a further step does. With 3 records the
    // third call of Next after First sets it, so a loop until Eof handles every record once.
    if (m_cur + 1 < ViewCount())
        return MoveTo(m_cur + 1, false, false);
    m_eof = true;
    return true;
}

bool TDataSet::Prior()
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    if (m_cur > 0)
        return MoveTo(m_cur - 1, false, false);
    // Bof likewise becomes true only when a step back from the first record is tried, and the
    // cursor stays where it is.
    m_bof = true;
    return true;
}

// Moves by up to ADistance records and returns how far it really went, with a sign. 0 can also
// mean that a pending edit or BeforeScroll held the cursor.
int TDataSet::MoveBy(int ADistance)
{
    if (!CheckBrowseMode())
        return 0;
    Sync();
    const int n = ViewCount();
    if (n == 0 || ADistance == 0)
        return 0;
    // The sum is made in 64 bits so that a very large distance cannot overflow. From index 2 of 5
    // rows a distance of 10 gives 12, which is held at 4, sets Eof and returns 2.
    qint64 target = qint64(m_cur) + ADistance;
    bool bof = false;
    bool eof = false;
    if (target < 0) {
        target = 0;
        bof = true;
    } else if (target >= n) {
        target = n - 1;
        eof = true;
    }
    const int moved = int(target) - m_cur;
    // At an end already: only the flags change, and no scroll events are raised because the record
    // is the same.
    if (moved == 0) {
        m_bof = bof;
        m_eof = eof;
        return 0;
    }
    return MoveTo(int(target), bof, eof) ? moved : 0;
}

bool TDataSet::SetRecNo(int ARecNo)
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    if (ARecNo < 1 || ARecNo > ViewCount()) {
        Fail(QStringLiteral("记录号 %1 超出范围").arg(ARecNo));
        return false;
    }
    // Asking for the current record is a success without scroll events and leaves Bof and Eof
    // alone.
    if (ARecNo - 1 == m_cur)
        return true;
    return MoveTo(ARecNo - 1, false, false);
}

// Turns the key names into fields and the key value into one value per field. On success both
// lists have the same length, which MatchRow relies on when it indexes them together.
bool TDataSet::ParseKeys(const QString& AKeyFields, const QVariant& AKeyValues, QList<TField*>& AFields,
    QVariantList& AValues) const
{
    const QStringList names = dataset_detail::SplitKeyFields(AKeyFields);
    if (names.isEmpty()) {
        Fail(QStringLiteral("没有指定查找字段"));
        return false;
    }
    for (const QString& n : names) {
        TField* f = FindField(n);
        if (!f) {
            Fail(QStringLiteral("数据集“%1”没有字段“%2”").arg(m_name, n));
            return false;
        }
        AFields << f;
    }
    if (names.size() == 1) {
        // A single key may come bare or as a list of one; a list of any other length is itself
        // taken as the value.
        if (AKeyValues.metaType().id() == QMetaType::QVariantList && AKeyValues.toList().size() == 1)
            AValues = AKeyValues.toList();
        else
            AValues = QVariantList {AKeyValues};
        return true;
    }
    AValues = AKeyValues.toList();
    if (AValues.size() != AFields.size()) {
        Fail(QStringLiteral("查找值的个数与字段个数不同"));
        return false;
    }
    return true;
}

// True when the row agrees with every key. A null key matches a null value only, even with the
// partial option, under which an empty text would match every text.
bool TDataSet::MatchRow(
    Row* ARow, const QList<TField*>& AFields, const QVariantList& AValues, TLocateOptions AOptions) const
{
    for (int i = 0; i < AFields.size(); ++i) {
        const TField* f = AFields.at(i);
        QVariant v;
        if (f->m_kind == fkData) {
            // Read from the packed form where there is one, so a search over many rows does not
            // unpack them.
            v = ARow->ValueAt(f->m_slot);
        } else {
            // Other kinds of field need a record context, so the row is put in front for the read.
            // The second invalidation keeps its calculated values from being taken for those of
            // the current record.
            Row* saved = m_overrideRow;
            m_overrideRow = ARow;
            InvalidateCalc();
            v = ActiveValue(f);
            m_overrideRow = saved;
            InvalidateCalc();
        }
        const QVariant& key = AValues.at(i);
        const bool keyNull = dataset_detail::IsNullValue(key);
        if (dataset_detail::IsNullValue(v) || keyNull) {
            if (dataset_detail::IsNullValue(v) != keyNull)
                return false;
            continue;
        }
        if (TField::IsStringType(f->m_dataType) && (AOptions & (loCaseInsensitive | loPartialKey))) {
            const Qt::CaseSensitivity cs
                = AOptions & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // The options work on the text as it is; a partial key has to match the beginning, so
            // "ab" finds "abc" but not "cab".
            const QString text = v.toString();
            const QString k = key.toString();
            if (AOptions & loPartialKey ? !text.startsWith(k, cs) : text.compare(k, cs) != 0)
                return false;
            continue;
        }
        if (!dataset_detail::SameValue(v, key))
            return false;
    }
    return true;
}

// Goes to the first matching record in view order, reading the rows one after another. A pending
// edit is posted or cancelled first, even when nothing is found. No match returns false without an
// error and leaves the cursor.
bool TDataSet::Locate(const QString& AKeyFields, const QVariant& AKeyValues, TLocateOptions AOptions)
{
    if (!CheckBrowseMode())
        return false;
    QList<TField*> fields;
    QVariantList values;
    if (!ParseKeys(AKeyFields, AKeyValues, fields, values))
        return false;
    // Keys in the fields' stored forms, so 5 finds "5" in a text field only
    // when it is written so, and 2.50 finds a BCD 2.5.
    for (int i = 0; i < fields.size(); ++i) {
        if (TField::IsStringType(fields.at(i)->m_dataType) && (AOptions & (loCaseInsensitive | loPartialKey)))
            continue;
        QVariant stored;
        QString error;
        // A key the field could not hold cannot be in any row, so this counts as not found and is
        // not reported.
        if (!fields.at(i)->ConvertToStored(values.at(i), stored, error))
            return false;
        values[i] = stored;
    }
    Sync();
    const int n = ViewCount();
    for (int i = 0; i < n; ++i) {
        if (MatchRow(RowAt(i), fields, values, AOptions))
            return MoveTo(i, false, false);
    }
    return false;
}

// Reads fields of the first matching record without moving the cursor, ending an edit or raising
// scroll events, which lets EnsureCalc of another dataset call it during a read. Closed dataset,
// unknown name, unusable key and no match all give null.
QVariant TDataSet::Lookup(const QString& AKeyFields, const QVariant& AKeyValues, const QString& AResultFields)
{
    if (!Active())
        return QVariant();
    QList<TField*> fields;
    QVariantList values;
    if (!ParseKeys(AKeyFields, AKeyValues, fields, values))
        return QVariant();
    for (int i = 0; i < fields.size(); ++i) {
        QVariant stored;
        QString error;
        if (!fields.at(i)->ConvertToStored(values.at(i), stored, error))
            return QVariant();
        values[i] = stored;
    }
    QList<TField*> results;
    for (const QString& n : dataset_detail::SplitKeyFields(AResultFields)) {
        TField* f = FindField(n);
        if (!f)
            return QVariant();
        results << f;
    }
    if (results.isEmpty())
        return QVariant();
    Sync();
    const int n = ViewCount();
    for (int i = 0; i < n; ++i) {
        Row* row = RowAt(i);
        if (!MatchRow(row, fields, values, 0))
            continue;
        // The calculated values of the current record are put aside with the override, so that
        // reading the found row does not cost or change them.
        Row* saved = m_overrideRow;
        const QList<QVariant> savedCalc = m_calcBuffer;
        const bool savedValid = m_calcValid;
        m_overrideRow = row;
        InvalidateCalc();
        QVariantList out;
        for (const TField* f : results)
            out << ActiveValue(f);
        m_overrideRow = saved;
        m_calcBuffer = savedCalc;
        m_calcValid = savedValid;
        // One result field gives its bare value, several give a list in the order they were named,
        // the same convention as for the keys.
        return out.size() == 1 ? out.first() : QVariant(out);
    }
    return QVariant();
}

// ---- editing

bool TDataSet::Edit()
{
    if (!CheckActive())
        return false;
    if (m_state == dsEdit || m_state == dsInsert)
        return true;
    if (m_readOnly) {
        Fail(QStringLiteral("数据集“%1”是只读的").arg(m_name));
        return false;
    }
    Sync();
    // With no record to change, editing means entering a new one, so the state afterwards can be
    // dsInsert.
    if (m_cur < 0)
        return Insert();
    if (BeforeEdit) {
        QString error;
        if (!BeforeEdit(*this, error)) {
            Fail(error);
            return false;
        }
    }
    // The list is shared until the first write separates the two, so the stored row keeps its old
    // values for Cancel and for the clones.
    m_buffer = RowAt(m_cur)->Values();
    m_state = dsEdit;
    m_modified = false;
    InvalidateCalc();
    Notify(deUpdateState);
    if (AfterEdit)
        AfterEdit(*this);
    return true;
}

bool TDataSet::Insert()
{
    return StartInsert(false);
}

bool TDataSet::Append()
{
    return StartInsert(true);
}

bool TDataSet::StartInsert(bool AAppend)
{
    if (!CheckActive())
        return false;
    if (m_readOnly) {
        Fail(QStringLiteral("数据集“%1”是只读的").arg(m_name));
        return false;
    }
    // An edit or insert in progress is settled before a new one starts; if its record cannot be
    // saved, no insert begins.
    if (!CheckBrowseMode())
        return false;
    if (BeforeInsert) {
        QString error;
        if (!BeforeInsert(*this, error)) {
            Fail(error);
            return false;
        }
    }
    Sync();
    m_insertAppend = AAppend || m_cur < 0;
    // The neighbour is remembered by id and not by index, since a clone may add or remove rows
    // before this record is posted.
    m_insertBeforeId = m_insertAppend ? 0 : RowAt(m_cur)->Id;
    m_buffer = QList<QVariant>(m_dataFieldCount);
    m_state = dsInsert;
    m_modified = false;
    InvalidateCalc();
    // Called when the state is already dsInsert, so the handler can set start values through the
    // fields.
    if (OnNewRecord)
        OnNewRecord(*this);
    Notify(deUpdateState);
    if (AfterInsert)
        AfterInsert(*this);
    return true;
}

// Checks the buffer, writes it to the store and returns to browse state. When BeforePost or a
// required field refuses, the state and buffer stay, so the user can correct the record. In browse
// state there is nothing to do, and it succeeds.
bool TDataSet::Post()
{
    if (!CheckActive())
        return false;
    if (m_state != dsEdit && m_state != dsInsert)
        return true;
    if (BeforePost) {
        QString error;
        if (!BeforePost(*this, error)) {
            Fail(error.isEmpty() ? QStringLiteral("记录没有保存") : error);
            return false;
        }
    }
    for (const auto& f : m_fields) {
        // Checked after BeforePost, so that a handler can still fill in a missing value. Only data
        // fields are looked at.
        if (f->m_kind == fkData && f->m_required && dataset_detail::IsNullValue(m_buffer.at(f->m_slot))) {
            Fail(QStringLiteral("字段“%1”必须有值").arg(f->DisplayLabel()));
            return false;
        }
    }
    Sync();
    const bool useView = m_filtered && m_filter;
    const bool inserting = m_state == dsInsert;
    if (inserting) {
        auto row = std::make_unique<Row>();
        row->Id = m_store->NextId++;
        row->Values() = m_buffer;
        Row* raw = row.get();
        // Two positions are needed under a filter. If the view shows store rows 1, 4 and 6 and the
        // insert stands before the second of them, viewPos is 1 and storePos is 4. Without a
        // neighbour both are the end.
        int viewPos = ViewCount();
        int storePos = int(m_store->Rows.size());
        if (!m_insertAppend) {
            const int before = ViewIndexOfId(m_insertBeforeId);
            if (before >= 0) {
                viewPos = before;
                storePos = useView ? StoreIndexOf(RowAt(before)) : before;
            }
        }
        m_store->Rows.insert(m_store->Rows.begin() + storePos, std::move(row));
        ++m_store->StructVersion;
        // The view is adjusted by hand below, so it is marked current here; the clones see the new
        // version and rebuild theirs.
        m_viewStructVersion = m_store->StructVersion;
        // The buffer is given up before the cursor moves, so that reads from here on come from the
        // stored row.
        m_state = dsBrowse;
        m_buffer.clear();
        m_modified = false;
        if (!useView) {
            SetCurrent(storePos);
        } else if (Accepts(raw)) {
            m_view.insert(m_view.begin() + viewPos, raw);
            SetCurrent(viewPos);
        }
        // A new record the filter hides leaves the cursor where it was.
        m_bof = m_eof = m_cur < 0;
    } else {
        Row* row = RowAt(m_cur);
        if (!row || row->Id != m_curId) {
            Fail(QStringLiteral("正在编辑的记录已被删除"));
            return false;
        }
        row->Values() = m_buffer;
        // The set of rows is the same, so only the data version moves, and clones without a filter
        // need no new view.
        ++m_store->DataVersion;
        m_viewDataVersion = m_store->DataVersion;
        m_state = dsBrowse;
        m_buffer.clear();
        m_modified = false;
        // The new values may no longer pass the filter. The row then leaves the view, and the
        // cursor stands on the one that moved up, or on the last.
        if (useView && !Accepts(row)) {
            m_view.erase(m_view.begin() + m_cur);
            const int n = ViewCount();
            if (n == 0) {
                m_cur = -1;
                m_curId = 0;
                m_bof = m_eof = true;
            } else {
                SetCurrent(std::min(m_cur, n - 1));
            }
        }
    }
    InvalidateCalc();
    // Clones are told first and this dataset's own observers after them; AfterPost runs when both
    // have seen the record.
    StoreChanged(inserting);
    Notify(deDataSetChange);
    if (AfterPost)
        AfterPost(*this);
    return true;
}

// Gives up the buffer; the store was not touched by the edit, so nothing has to be undone there
// and the cursor is still on its record. BeforeCancel can keep the edit open.
bool TDataSet::Cancel()
{
    if (!Active() || (m_state != dsEdit && m_state != dsInsert))
        return true;
    if (BeforeCancel) {
        QString error;
        if (!BeforeCancel(*this, error)) {
            Fail(error);
            return false;
        }
    }
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    InvalidateCalc();
    Notify(deUpdateState);
    if (AfterCancel)
        AfterCancel(*this);
    return true;
}

bool TDataSet::Delete()
{
    if (!CheckActive())
        return false;
    // A new record is not in the store yet, so deleting it means giving up the insert. The delete
    // events do not run.
    if (m_state == dsInsert)
        return Cancel();
    if (m_readOnly) {
        Fail(QStringLiteral("数据集“%1”是只读的").arg(m_name));
        return false;
    }
    Sync();
    if (m_cur < 0) {
        Fail(QStringLiteral("数据集“%1”没有记录可删除").arg(m_name));
        return false;
    }
    if (BeforeDelete) {
        QString error;
        if (!BeforeDelete(*this, error)) {
            Fail(error);
            return false;
        }
    }
    const bool useView = m_filtered && m_filter;
    Row* row = RowAt(m_cur);
    // Found before the view entry is removed, while the row's address is still at hand.
    const int storePos = useView ? StoreIndexOf(row) : m_cur;
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    if (useView)
        m_view.erase(m_view.begin() + m_cur);
    m_store->Rows.erase(m_store->Rows.begin() + storePos);
    ++m_store->StructVersion;
    m_viewStructVersion = m_store->StructVersion;
    const int n = ViewCount();
    if (n == 0) {
        m_cur = -1;
        m_curId = 0;
        m_bof = m_eof = true;
    } else if (m_cur >= n) {
        // The last record went: stand on the new last one, at the end.
        SetCurrent(n - 1);
        m_bof = false;
        m_eof = true;
    } else {
        // The next row has moved up to this index. Setting the same index again takes over its id,
        // without which the cursor would still name the deleted row.
        SetCurrent(m_cur);
        m_bof = false;
        m_eof = false;
    }
    InvalidateCalc();
    StoreChanged(true);
    Notify(deDataSetChange);
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark() const
{
    // Keeps the row's id and not its position, so a bookmark survives sorting, filtering and other
    // deletes. Each Open starts a new store whose ids begin at 1, so a bookmark belongs to the
    // opening it was taken in.
    if (!Active())
        return TBookmark();
    Sync();
    const Row* r = RowAt(m_cur);
    return r ? TBookmark(r->Id) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& ABookmark) const
{
    if (!Active())
        return false;
    Sync();
    // A record hidden by the filter counts as not valid, since the search covers the view only.
    return ViewIndexOfId(ABookmark.m_rowId) >= 0;
}

bool TDataSet::GotoBookmark(const TBookmark& ABookmark)
{
    if (!CheckBrowseMode())
        return false;
    Sync();
    const int idx = ViewIndexOfId(ABookmark.m_rowId);
    if (idx < 0) {
        Fail(QStringLiteral("书签指向的记录已不存在"));
        return false;
    }
    return MoveTo(idx, false, false);
}

// ---- controls and observers

void TDataSet::DisableControls()
{
    // Calls nest: events are held back until EnableControls has been called as often. The data
    // itself changes at once.
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // A call without a matching disable is ignored, so the count cannot go below 0 and hold back
    // later events.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    const bool change = m_pendingChange;
    const bool scroll = m_pendingScroll;
    // The flags are cleared before the events go out, because an observer may itself disable and
    // enable the controls.
    m_pendingChange = m_pendingScroll = false;
    // All held changes become one layout event, the widest one, which also covers any scrolling; a
    // scroll event goes out only if nothing else happened.
    if (change)
        Notify(deLayoutChange);
    else if (scroll)
        Notify(deDataSetScroll);
}

void TDataSet::AddObserver(TDataSetObserver* AObserver)
{
    // An observer is kept once however often it is added, so one removal is enough and it is not
    // told twice.
    if (AObserver && std::find(m_observers.begin(), m_observers.end(), AObserver) == m_observers.end())
        m_observers.push_back(AObserver);
}

void TDataSet::RemoveObserver(TDataSetObserver* AObserver)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), AObserver), m_observers.end());
}

// While controls are disabled only the fact of a scroll or of any other change is kept, not the
// events or their number.
void TDataSet::Notify(TDataSetEvent AEvent)
{
    if (m_observers.empty())
        return;
    if (m_disableCount > 0) {
        if (AEvent == deDataSetScroll)
            m_pendingScroll = true;
        else
            m_pendingChange = true;
        return;
    }
    // A copy is walked because observers may add or remove observers while they handle the event,
    // which would upset a loop over the member.
    const auto observers = m_observers;
    for (TDataSetObserver* o : observers)
        o->DataSetEvent(*this, AEvent);
}

// Tells the other cursors of the store that rows or values changed. The caller has raised the
// store's version before and notifies its own observers afterwards.
void TDataSet::StoreChanged(bool AStructural)
{
    if (!m_store)
        return;
    if (!AStructural)
        m_viewDataVersion = m_store->DataVersion;
    const auto cursors = m_store->Cursors;
    for (TDataSet* c : cursors)
        if (c != this)
            c->OtherCursorChanged();
}

// No view is rebuilt here. The versions differ already, so Sync does that when this cursor is next
// read.
void TDataSet::OtherCursorChanged()
{
    InvalidateCalc();
    Notify(deDataSetChange);
}

// ---- order

namespace dataset_detail {

// Orders two values in the stored form of kind k, nulls first, and gives a negative number, 0 or a
// positive one. SortStore uses it for the keys that are neither integers nor texts.
int CompareStoredValues(const QVariant& a, const QVariant& b, Kind k)
{
    const bool na = IsNullValue(a);
    const bool nb = IsNullValue(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (k) {
    case Kind::Text:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case Kind::Int:
    case Kind::Int64:
        return cmp(a.toLongLong(), b.toLongLong());
    case Kind::Float:
    case Kind::DateTime:
        return cmp(a.toDouble(), b.toDouble());
    case Kind::Bcd: {
        const TBcd x = a.value<TBcd>();
        const TBcd y = b.value<TBcd>();
        TBcd xs;
        TBcd ys;
        const int scale = std::max(x.Scale, y.Scale);
        // Decimals are compared exactly at the larger scale; doubles serve only when one of them
        // would overflow there.
        if (x.Rescale(scale, xs) && y.Rescale(scale, ys))
            return cmp(xs.Value, ys.Value);
        return cmp(x.ToDouble(), y.ToDouble());
    }
    case Kind::Bool:
        return cmp(int(a.toBool()), int(b.toBool()));
    case Kind::Bytes:
        return cmp(a.toByteArray(), b.toByteArray());
    default:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    }
}

// The name collation of TxCompareASC::NameCollator (Chinese, case ignored)
// as QCollator sets it up on ICU, opened once per thread, or null when ICU
// has no such collation.
UCollator* NameUCollator()
{
    struct Holder {
        UCollator* C = nullptr;
        Holder()
        {
            UErrorCode status = U_ZERO_ERROR;
            C = ucol_open("zh_CN", &status);
            // Secondary strength tells accents apart but not upper and lower case. After a failed
            // step the rest are skipped, and the collator is closed so that the holder keeps
            // either a fully set up one or null.
            for (const auto& [attribute, value] : {std::pair {UCOL_NORMALIZATION_MODE, UCOL_ON},
                     std::pair {UCOL_STRENGTH, UCOL_SECONDARY}, std::pair {UCOL_NUMERIC_COLLATION, UCOL_OFF},
                     std::pair {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE}})
                if (U_SUCCESS(status))
                    ucol_setAttribute(C, attribute, value, &status);
            if (U_FAILURE(status) && C) {
                ucol_close(C);
                C = nullptr;
            }
        }
        ~Holder()
        {
            if (C)
                ucol_close(C);
        }
    };
    // Each thread has its own collator, opened at its first use and closed when the thread ends,
    // so no locking is needed.
    thread_local const Holder holder;
    return holder.C;
}

// The sort keys of texts in the name collation, all in one block: a
// catalogue's 100,000 names are ordered without an allocation per name, and
// most comparisons decide on the keys' first sixteen bytes.
class NameSortKeys {
public:
    // The index of AText's key.
    qint64 Add(const QString& AText)
    {
        // Without a collator the text itself is kept and Ranks makes the keys. The answer is the
        // same for all calls in one thread, so a set holds either keys or texts, not both.
        UCollator* collator = NameUCollator();
        if (!collator) {
            FTexts.push_back(AText);
            return qint64(FTexts.size() - 1);
        }
        const size_t at = FBytes.size();
        const auto length = int32_t(AText.size());
        // A first guess at the key's length. ucol_getSortKey returns the length it needs even when
        // the room is too small, so a second call with exactly that much always fits.
        size_t room = size_t(length) * 4 + 16;
        FBytes.resize(at + room);
        const auto* text = reinterpret_cast<const UChar*>(AText.constData());
        auto size = size_t(ucol_getSortKey(collator, text, length, FBytes.data() + at, int32_t(room)));
        if (size > room) {
            room = size;
            FBytes.resize(at + room);
            size = size_t(ucol_getSortKey(collator, text, length, FBytes.data() + at, int32_t(room)));
        }
        FBytes.resize(at + size);
        quint64 prefix[2] = {0, 0};
        // Packs the first 16 bytes, highest first, so that comparing the two numbers gives the
        // order of the bytes. A key 2A 05 00 becomes 0x2A05000000000000 and 0: missing bytes count
        // as zeros.
        for (size_t b = 0; b < 16; ++b)
            prefix[b / 8] = prefix[b / 8] << 8 | (b < size ? FBytes[at + b] : 0);
        // The key is kept as an offset, because FBytes moves when it grows and a pointer would not
        // survive the next Add.
        FKeys.push_back({at, size, prefix[0], prefix[1]});
        return qint64(FKeys.size() - 1);
    }

    // Each key's rank from 1; keys the collation holds equal share one.
    std::vector<qint64> Ranks() const
    {
        // The result is indexed by the number Add returned, not by order. For "b", "A", "a", "c"
        // it is {3, 1, 1, 4}: the equal pair shares rank 1 and the next rank counts both.
        const size_t count = FKeys.empty() ? FTexts.size() : FKeys.size();
        std::vector<size_t> byKey(count);
        for (size_t j = 0; j < count; ++j)
            byKey[j] = j;
        std::vector<qint64> rank(count);
        if (FKeys.empty()) {
            const QCollator& collator = TxCompareASC::NameCollator(Qt::CaseInsensitive);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(count);
            for (const QString& t : FTexts)
                keys.push_back(collator.sortKey(t));
            std::sort(byKey.begin(), byKey.end(),
                [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
            for (size_t j = 0; j < count; ++j)
                rank[byKey[j]] = j > 0 && keys[byKey[j - 1]].compare(keys[byKey[j]]) == 0 ? rank[byKey[j - 1]]
                                                                                          : qint64(j + 1);
            return rank;
        }
        std::sort(byKey.begin(), byKey.end(), [this](size_t a, size_t b) { return Compare(a, b) < 0; });
        for (size_t j = 0; j < count; ++j)
            rank[byKey[j]]
                = j > 0 && Compare(byKey[j - 1], byKey[j]) == 0 ? rank[byKey[j - 1]] : qint64(j + 1);
        return rank;
    }

private:
    // A key's first sixteen bytes as two numbers, in the order of the bytes.
    struct Key {
        size_t At;
        size_t Size;
        quint64 Prefix;
        quint64 Prefix2;
    };
    int Compare(size_t a, size_t b) const
    {
        const Key& x = FKeys[a];
        const Key& y = FKeys[b];
        if (x.Prefix != y.Prefix)
            return x.Prefix < y.Prefix ? -1 : 1;
        if (x.Prefix2 != y.Prefix2)
            return x.Prefix2 < y.Prefix2 ? -1 : 1;
        // Needed when the first 16 bytes agree. The shorter key goes first when it is the
        // beginning of the longer one.
        const int c = std::memcmp(FBytes.data() + x.At, FBytes.data() + y.At, std::min(x.Size, y.Size));
        return c != 0 ? c : (x.Size < y.Size ? -1 : (x.Size > y.Size ? 1 : 0));
    }

    std::vector<unsigned char> FBytes;
    std::vector<Key> FKeys;
    std::vector<QString> FTexts; // without ICU's collation: QCollator's keys
};

} // namespace dataset_detail

// On an open dataset the rows are sorted at once, and names that cannot be used leave the former
// order and setting in place. On a closed one they are only kept, and Open applies them.
bool TDataSet::SetIndexFieldNames(const QString& ANames)
{
    if (Active()) {
        CheckBrowseMode();
        if (!SortStore(ANames, true))
            return false;
    }
    m_indexFieldNames = ANames.trimmed();
    return true;
}

// Takes names separated by ";", each with an optional ":" part, and reorders the rows of the
// shared store, so the order changes for every clone. With ANotify false the caller has to tell
// the observers itself.
bool TDataSet::SortStore(const QString& ANames, bool ANotify)
{
    struct Key {
        int Slot;
        dataset_detail::Kind K;
        bool Desc;
    };
    std::vector<Key> keys;
    for (const QString& part : ANames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool desc = false;
        const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QString opt = name.mid(colon + 1).trimmed().toUpper();
            // Any D in the part after the colon, in either case, means descending: "Name:D;Price"
            // sorts by name downwards and equal names by price upwards.
            desc = opt.contains(QLatin1Char('D'));
            name = name.left(colon).trimmed();
        }
        if (name.isEmpty())
            continue;
        const TField* f = FindField(name);
        // All names are checked before a row is moved, so a wrong one leaves the order as it was.
        // Only data fields can be keys, since the sort reads them from the rows.
        if (!f || f->m_kind != fkData) {
            Fail(QStringLiteral("排序字段“%1”不存在").arg(name));
            return false;
        }
        keys.push_back({f->m_slot, dataset_detail::KindOf(f->m_dataType), desc});
    }
    if (!m_store)
        return true;
    auto& rows = m_store->Rows;
    if (keys.empty()) {
        // No keys means the order in which the rows got their ids, which is the order of loading,
        // with later inserts at the end.
        const auto byId = [](const auto& a, const auto& b) { return a->Id < b->Id; };
        if (!std::is_sorted(rows.begin(), rows.end(), byId))
            std::stable_sort(rows.begin(), rows.end(), byId);
    } else {
        // Key by key: the rows are ordered by the first key, and a later
        // key is read only for the rows still tied on the keys before it
        // (a catalogue of distinct names never reads its specifications).
        // Each key is read once per row that needs it (nulls marked,
        // integers as integers), not once per comparison; a packed row is
        // read where it lies, without unpacking. A text becomes its rank
        // among the distinct texts read for the key in the name collation
        // ignoring case, so each distinct text gets one sort key and the
        // rows compare numbers; an empty text ranks 0 and sorts first.
        using dataset_detail::Kind;
        using dataset_detail::PackedTag;
        // The values of one key, indexed by the row's place in the store before sorting and not by
        // its place in the order. Rows that are not tied when the key is read keep unused entries.
        struct KeyColumn {
            std::vector<char> Null;
            std::vector<qint64> Ints;
            std::vector<QVariant> Others; // keys neither integer nor text
        };
        const size_t n = rows.size();
        const size_t keyCount = keys.size();
        std::vector<KeyColumn> columns(keyCount);
        // The rows of the order still tied on the keys read so far, as
        // ranges [first, last) of at least two rows.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        // Starts as one range over all rows and is split after each key. Once it is empty every
        // row has its place, and the remaining keys are not read.
        std::vector<std::pair<size_t, size_t>> ties;
        if (n > 1)
            ties.push_back({0, n});
        const auto compareKey = [&](size_t k, size_t a, size_t b) {
            const KeyColumn& col = columns[k];
            const bool na = col.Null[a];
            const bool nb = col.Null[b];
            int c;
            if (na || nb)
                c = na == nb ? 0 : (na ? -1 : 1);
            else if (!col.Ints.empty())
                c = col.Ints[a] < col.Ints[b] ? -1 : (col.Ints[b] < col.Ints[a] ? 1 : 0);
            else
                c = dataset_detail::CompareStoredValues(col.Others[a], col.Others[b], keys[k].K);
            // Turning the whole result round also turns the nulls: they stand first in ascending
            // and last in descending order.
            return keys[k].Desc ? -c : c;
        };
        // Orders every tied range by key AKey at once by counting when its
        // values are integers without nulls in a span not much wider than
        // the tied rows (group keys, ranks of texts): stable, in linear
        // passes; false when it does not apply.
        std::vector<size_t> counts;
        // The range test comes first and the rows are moved only after it has passed, so a false
        // result leaves order untouched for the comparison sort.
        const auto countingSort = [&](size_t AKey) {
            const KeyColumn& col = columns[AKey];
            if (col.Ints.empty())
                return false;
            qint64 lo = std::numeric_limits<qint64>::max();
            qint64 hi = std::numeric_limits<qint64>::min();
            size_t total = 0;
            for (const auto& [first, last] : ties) {
                total += last - first;
                for (size_t at = first; at < last; ++at) {
                    const size_t i = order[at];
                    if (col.Null[i])
                        return false;
                    lo = std::min(lo, col.Ints[i]);
                    hi = std::max(hi, col.Ints[i]);
                }
            }
            // Small sets are not worth the table, and the span limits its size: 1,000 tied rows
            // with values from 5 to 300 span 295, well below 4,000. The unsigned difference cannot
            // overflow even between the extreme qint64 values.
            if (total < 64 || quint64(hi) - quint64(lo) > 4 * quint64(total))
                return false;
            const bool desc = keys[AKey].Desc;
            // Descending order counts down from the largest value, which keeps equal rows in their
            // present order; reversing an ascending result would not.
            const auto bucket = [&](size_t i) { return size_t(desc ? hi - col.Ints[i] : col.Ints[i] - lo); };
            counts.assign(size_t(hi - lo) + 1, 0);
            for (const auto& [first, last] : ties)
                for (size_t at = first; at < last; ++at)
                    ++counts[bucket(order[at])];
            // Turns the counts into starting positions: {2, 3, 1} becomes {0, 2, 5}. Each placed
            // row then moves its bucket's position on by one.
            size_t start = 0;
            for (size_t& c : counts)
                start += std::exchange(c, start);
            // All tied rows by value, each with its range; then back into
            // their ranges in that order.
            std::vector<std::pair<size_t, size_t>> placed(total);
            // Sorts the rows of all ranges together but notes each one's range. Dealing them back
            // in value order leaves every range sorted within its own bounds, at the price of a
            // single pass.
            for (size_t r = 0; r < ties.size(); ++r)
                for (size_t at = ties[r].first; at < ties[r].second; ++at)
                    placed[counts[bucket(order[at])]++] = {order[at], r};
            std::vector<size_t> next(ties.size());
            for (size_t r = 0; r < ties.size(); ++r)
                next[r] = ties[r].first;
            for (const auto& [i, r] : placed)
                order[next[r]++] = i;
            return true;
        };
        std::vector<char> tiedRow;
        // Where each key lies in each packed row: one walk over a row's
        // values for all keys.
        std::vector<std::vector<const char*>> packedAt(keyCount);
        if (n > 1) {
            std::vector<int> keySlots(keyCount);
            for (size_t k = 0; k < keyCount; ++k) {
                keySlots[k] = keys[k].Slot;
                packedAt[k].assign(n, nullptr);
            }
            // The pointers lead into the rows' own allocations. They stay good for the whole sort
            // because no row is freed before it ends.
            for (size_t i = 0; i < n; ++i)
                if (rows[i]->Packed)
                    rows[i]->ForPackedSlots(
                        keySlots, [&](size_t k, const char* AAt) { packedAt[k][i] = AAt; });
        }
        for (size_t k = 0; k < keyCount && !ties.empty(); ++k) {
            KeyColumn& col = columns[k];
            const Kind kind = keys[k].K;
            // Exactly one of the two columns is filled besides the null marks, and compareKey
            // tells by the empty Ints that it has to look into Others.
            col.Null.resize(n);
            if (kind == Kind::Text || kind == Kind::Int || kind == Kind::Int64)
                col.Ints.resize(n);
            else
                col.Others.resize(n);
            // Texts a load shared between rows are found by where they are
            // kept, without reading them again. A text kept twice gets two
            // keys, which rank the same.
            QHash<QString, qint64> distinct;
            QHash<std::pair<const QChar*, qsizetype>, qint64> shared;
            size_t tied = 0;
            for (const auto& [first, last] : ties)
                tied += last - first;
            // A small table of texts met lately, with one place per hash value and an index of -1
            // for an unused place. It grows with the tied rows from 16 to 4,096 places; other
            // kinds of key need no table.
            std::vector<std::pair<std::string_view, qint64>> recent(
                kind == Kind::Text ? std::clamp<size_t>(tied, 16, 4096) : 1, {std::string_view(), -1});
            dataset_detail::NameSortKeys texts;
            const auto newText = [&texts](const QString& AValue) { return texts.Add(AValue); };
            // A key from a value (an unpacked row).
            const auto keyOf = [&](size_t i, const QVariant& v) {
                // The null mark is set before anything else; a null has no entry in the value
                // column, and compareKey does not read one for it.
                const bool null = dataset_detail::IsNullValue(v);
                col.Null[i] = null;
                if (null)
                    return;
                if (kind == Kind::Int || kind == Kind::Int64) {
                    col.Ints[i] = v.toLongLong();
                    return;
                }
                if (kind != Kind::Text) {
                    col.Others[i] = v;
                    return;
                }
                const QString value = v.metaType().id() == QMetaType::QString
                    ? *static_cast<const QString*>(v.constData())
                    : v.toString();
                if (value.isEmpty()) {
                    // An empty text gets no sort key; -1 marks it until the ranks are known.
                    col.Ints[i] = -1;
                    return;
                }
                // Sought by address and length first, which needs no look at the characters, and
                // by content only after that. The number kept here is an index into the sort keys,
                // not yet a rank.
                const auto known = shared.constFind({value.constData(), value.size()});
                if (known != shared.constEnd()) {
                    col.Ints[i] = known.value();
                    return;
                }
                auto it = distinct.constFind(value);
                if (it == distinct.constEnd())
                    it = distinct.insert(value, newText(value));
                shared.insert({value.constData(), value.size()}, it.value());
                col.Ints[i] = it.value();
            };
            // A key from a packed value at AAt.
            const auto packedKeyOf = [&](size_t i, const char* AAt) {
                const auto tag = PackedTag(*AAt);
                if (tag == dataset_detail::pkText && kind == Kind::Text) {
                    col.Null[i] = false;
                    const char* p = AAt + 1;
                    const auto size = dataset_detail::Take<quint32>(p);
                    if (size == 0) {
                        col.Ints[i] = -1;
                        return;
                    }
                    // A text met lately is found again by its bytes (a
                    // column of few texts); a text of its own, as a
                    // catalogue's names are, costs no more than its key.
                    const std::string_view bytes(p, size);
                    auto& seen = recent[std::hash<std::string_view> {}(bytes) % recent.size()];
                    // Two texts that fall on the same place push each other out. The text pushed
                    // out then gets another sort key when it returns, which has the same rank, so
                    // only time is lost.
                    if (seen.second < 0 || seen.first != bytes)
                        seen = {bytes, newText(QString::fromUtf8(p, qsizetype(size)))};
                    col.Ints[i] = seen.second;
                    return;
                }
                if ((tag == dataset_detail::pkInt || tag == dataset_detail::pkInt64)
                    && (kind == Kind::Int || kind == Kind::Int64)) {
                    col.Null[i] = false;
                    const char* p = AAt + 1;
                    // Either width is widened to 64 bits, so one column serves both integer kinds.
                    col.Ints[i] = tag == dataset_detail::pkInt ? dataset_detail::Take<int>(p)
                                                               : dataset_detail::Take<qlonglong>(p);
                    return;
                }
                const char* p = AAt;
                // Nulls and the remaining types become a variant and go the way of an unpacked
                // row. ReadPacked moves its argument, hence the copy of the pointer.
                keyOf(i, Row::ReadPacked(p));
            };
            // The tied rows read in the order they lie in memory, not in
            // the order so far: a row not in the cache costs more than the
            // rest of reading its key.
            tiedRow.assign(n, 0);
            for (const auto& [first, last] : ties)
                for (size_t at = first; at < last; ++at)
                    tiedRow[order[at]] = 1;
            for (size_t i = 0; i < n; ++i) {
                if (!tiedRow[i])
                    continue;
                if (const char* value = packedAt[k][i])
                    packedKeyOf(i, value);
                else if (!rows[i]->Packed)
                    keyOf(i, rows[i]->Values().at(keys[k].Slot));
            }
            if (kind == Kind::Text) {
                // Ranks can only be made when every text of the key has been seen. Until then the
                // column holds key numbers, whose order is that of reading and means nothing.
                const std::vector<qint64> rank = texts.Ranks();
                for (const auto& [first, last] : ties) {
                    for (size_t at = first; at < last; ++at) {
                        const size_t i = order[at];
                        // Only now are key numbers replaced by ranks. Ranks begin at 1, so the 0
                        // of an empty text puts it before every other text and after the nulls.
                        if (!col.Null[i])
                            col.Ints[i] = col.Ints[i] < 0 ? 0 : rank[size_t(col.Ints[i])];
                    }
                }
            }
            // Each tied range ordered by this key (stable: equal rows keep
            // their order), and split where it differs.
            std::vector<std::pair<size_t, size_t>> stillTied;
            const bool counted = countingSort(k);
            for (const auto& [first, last] : ties) {
                if (!counted)
                    std::stable_sort(order.begin() + qsizetype(first), order.begin() + qsizetype(last),
                        [&](size_t a, size_t b) { return compareKey(k, a, b) < 0; });
                size_t start = first;
                // Runs one step past the range so that its last group is closed too. For keys 1,
                // 1, 2, 3, 3 in [0, 5) it keeps [0, 2) and [3, 5); the row at 2 stands alone and
                // is settled.
                for (size_t at = first + 1; at <= last; ++at) {
                    if (at < last && compareKey(k, order[at - 1], order[at]) == 0)
                        continue;
                    if (at - start > 1)
                        stillTied.push_back({start, at});
                    start = at;
                }
            }
            ties = std::move(stillTied);
        }
        // Only the owning pointers change places. The Row objects stay where they are, and the
        // clones' views still point to living rows until they are rebuilt.
        std::vector<std::unique_ptr<Row>> sorted;
        sorted.reserve(n);
        for (size_t i : order)
            sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
    ++m_store->StructVersion;
    // Makes this cursor rebuild its view in the new order. Sync then finds the current record by
    // its id, so the cursor stays on it and does not keep its old number.
    m_viewStructVersion = 0;
    Sync();
    InvalidateCalc();
    if (ANotify) {
        StoreChanged(true);
        Notify(deDataSetChange);
    }
    return true;
}

// ---- filter

void TDataSet::SetFiltered(bool AFiltered)
{
    // A pending edit is settled while the old setting still holds, so that its record is judged by
    // the filter under which it was being edited.
    if (Active())
        CheckBrowseMode();
    m_filtered = AFiltered;
    // Switching the filter changes no version in the store, so the view has to be marked stale by
    // hand. Clones have their own setting and are not affected.
    m_viewStructVersion = 0;
    if (!Active())
        return;
    Sync();
    First();
    Notify(deDataSetChange);
}

void TDataSet::SetFilterPredicate(TDataSetFilterPredicate APredicate)
{
    m_filter = std::move(APredicate);
    // A new predicate makes the present view wrong, so the filter is switched on once more to
    // rebuild it. While filtering is off the predicate is only kept.
    if (m_filtered)
        SetFiltered(true);
}

// ---- clones

std::unique_ptr<TDataSet> TDataSet::Clone() const
{
    // Makes a second cursor over the same rows with its own fields, filter setting and position.
    // Of the handlers only OnCalcFields goes along; provider, index names, observers and the other
    // events stay behind, so a clone of a closed dataset has no rows to open with.
    auto c = std::make_unique<TDataSet>(m_name);
    for (const auto& f : m_fields) {
        // The fields are added in the same order and kinds, which gives them the same slots. The
        // shared rows could not be read by the clone's fields otherwise.
        TField* n = c->NewField(f->m_fieldName, f->m_dataType, f->m_size, f->m_kind);
        n->m_precision = f->m_precision;
        n->m_displayLabel = f->m_displayLabel;
        n->m_displayWidth = f->m_displayWidth;
        n->m_visible = f->m_visible;
        n->m_alignment = f->m_alignment;
        n->m_displayFormat = f->m_displayFormat;
        n->m_readOnly = f->m_readOnly;
        n->m_required = f->m_required;
        n->m_tag = f->m_tag;
        // A lookup field of the clone reads from the same lookup dataset; that one is not cloned.
        n->m_lookupDataSet = f->m_lookupDataSet;
        n->m_keyFields = f->m_keyFields;
        n->m_lookupKeyFields = f->m_lookupKeyFields;
        n->m_lookupResultField = f->m_lookupResultField;
    }
    c->m_readOnly = m_readOnly;
    c->m_filtered = m_filtered;
    c->m_filter = m_filter;
    c->OnCalcFields = OnCalcFields;
    if (Active()) {
        c->m_store = m_store;
        // From now on the clone is told of changes in the store, and its destructor takes it off
        // the list again.
        m_store->Cursors.push_back(c.get());
        c->m_state = dsBrowse;
        c->m_viewStructVersion = 0;
        c->Sync();
        if (c->ViewCount() > 0) {
            // The clone starts at its first record, not at the record of the original.
            c->SetCurrent(0);
            c->m_bof = true;
            c->m_eof = false;
        }
    }
    return c;
}

// ---- reading other records

class TDataSet::RowOverride {
public:
    // Puts ARow in front of the current record for as long as this object lives, so that fields
    // read from it. The calculated values are saved along with it, since those of the current
    // record are still right afterwards.
    RowOverride(const TDataSet& ADataSet, Row* ARow)
        : m_dataSet(ADataSet)
        , m_saved(ADataSet.m_overrideRow)
        , m_savedCalc(ADataSet.m_calcBuffer)
        , m_savedValid(ADataSet.m_calcValid)
    {
        m_dataSet.m_overrideRow = ARow;
        m_dataSet.InvalidateCalc();
    }
    // Puts everything back, also when a read throws. The saved state may itself be an override, so
    // these objects can be nested if they end in reverse order.
    ~RowOverride()
    {
        m_dataSet.m_overrideRow = m_saved;
        m_dataSet.m_calcBuffer = m_savedCalc;
        m_dataSet.m_calcValid = m_savedValid;
    }
    RowOverride(const RowOverride&) = delete;
    RowOverride& operator=(const RowOverride&) = delete;

private:
    const TDataSet& m_dataSet;
    Row* m_saved;
    QList<QVariant> m_savedCalc;
    bool m_savedValid;
};

QVariant TDataSet::ValueAt(int AIndex, const TField* AField)
{
    if (!Active() || !AField || AField->m_dataSet != this)
        return QVariant();
    Sync();
    Row* row = RowAt(AIndex);
    if (!row)
        return QVariant();
    // The current record is read like any active one, so unsaved changes show. During an insert
    // the active values are those of the new record, and the row at m_cur has to be read from the
    // store.
    if (AIndex == m_cur && m_state != dsInsert)
        return AField->AsVariant();
    // A single data value needs no override and does not unpack the row, which keeps a long list
    // cheap to paint.
    if (AField->m_kind == fkData)
        return row->ValueAt(AField->m_slot);
    const RowOverride shown(*this, row);
    return AField->AsVariant();
}

void TDataSet::ForEachRecord(
    const std::vector<int>& ASlots, const std::function<void(const QVariant* const* AValues)>& AEach)
{
    // Calls AEach for every record of the view, with one pointer per entry of ASlots in the same
    // order. The slots have to be data slots. The pointers are good only during the call, since
    // the next packed record writes over the same values.
    if (!Active())
        return;
    Sync();
    std::vector<const QVariant*> at(ASlots.size());
    // Sized once and not resized later, because the pointers in at lead into it.
    std::vector<QVariant> read(ASlots.size());
    const int n = ViewCount();
    for (int i = 0; i < n; ++i) {
        const Row* row = RowAt(i);
        // A record being edited is given with its unsaved values, as ValueAt does; a new record
        // not yet posted is left out.
        const bool edited = i == m_cur && m_state == dsEdit && !m_overrideRow;
        if (edited || !row->Packed) {
            const QVariant* data = edited ? m_buffer.constData() : row->Values().constData();
            for (size_t j = 0; j < ASlots.size(); ++j)
                at[j] = data + ASlots[j];
        } else {
            // Only the wanted values are made from the packed bytes, so a pass over a large list
            // leaves its rows packed.
            row->ForPackedSlots(ASlots, [&](size_t j, const char* AAt) {
                read[j] = Row::ReadPacked(AAt);
                at[j] = &read[j];
            });
        }
        AEach(at.data());
    }
}

// The text a grid shows for any record, without moving the cursor or raising scroll events. Closed
// dataset, index outside the view or a field of another dataset gives an empty text.
QString TDataSet::DisplayTextAt(int AIndex, const TField* AField)
{
    if (!Active() || !AField || AField->m_dataSet != this)
        return QString();
    Sync();
    Row* row = RowAt(AIndex);
    if (!row)
        return QString();
    if (AIndex == m_cur && m_state != dsInsert)
        return AField->DisplayText();
    // Formatting goes through the field, which knows only the active record, so the row is put in
    // front of it even for a data field.
    const RowOverride shown(*this, row);
    return AField->DisplayText();
}
