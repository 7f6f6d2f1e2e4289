/*
 * Runs selects on a TAnyDBConnection and turns rows fetched through fb::Statement into datasets or
 * one-row records. OpenSelect loads a whole TDataSet and leaves a provider on it that repeats the
 * select on later opens. ReadEachRow streams rows through a window dataset. ReadEachRecord reads
 * columns without a dataset, either in place or through BesideReader, which packs rows on the
 * fetching thread and runs the caller's function on a second one. Database failures travel inside
 * as fb::Error and leave the public methods as false with an error text.
 */
#include "data/FbQuery.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace fbquery_detail {

// The way ReadRow takes a column's value out of the row. It is chosen once per column by ReaderOf,
// so the column's description need not be examined again for each row.
enum class Reader { Plain, FixedText, Varying, DateTime };

// Texts repeated down a column (units, specs, brands, names) are kept once:
// a row whose text is one already read shares that text instead of holding
// a copy of its own. A column of mostly different texts (numbers, keys)
// stops looking once it has seen a few thousand.
class TextInterner {
public:
    // With 4096 different texts stored, the next new one finds the map full, switches the look-up
    // off and empties the map. Texts already stored keep being found until then.
    static constexpr size_t Limit = 4096;
    // The look-up works on the raw UTF-8 bytes, so a repeated text costs no decoding; the returned
    // QString shares its data with the stored one.
    QString Take(QByteArrayView AUtf8)
    {
        if (!m_on)
            return QString::fromUtf8(AUtf8.data(), AUtf8.size());
        // The view points into the caller's bytes and is good for this call only, which is why a
        // stored key is copied into a std::string.
        const std::string_view key(AUtf8.data(), size_t(AUtf8.size()));
        const auto it = m_texts.find(key);
        if (it != m_texts.end())
            return it->second;
        QString text = QString::fromUtf8(AUtf8.data(), AUtf8.size());
        if (m_texts.size() >= Limit) {
            m_on = false;
            // Strings already handed out are unaffected, since QString data is reference counted.
            m_texts.clear();
        } else {
            m_texts.emplace(std::string(key), text);
        }
        return text;
    }

private:
    // is_transparent here and std::equal_to<> in the map let find take a string_view without
    // building a std::string. This works because the standard gives a string and a view of the
    // same characters the same hash.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view AKey) const { return std::hash<std::string_view> {}(AKey); }
    };
    bool m_on = true;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// The alias wins over the column's own name. An expression with neither gets its 1-based position:
// index 2 becomes "Column3".
QString ColumnName(const fb::Column& AColumn, int AIndex)
{
    if (!AColumn.Alias.isEmpty())
        return AColumn.Alias;
    if (!AColumn.Name.isEmpty())
        return AColumn.Name;
    return QStringLiteral("Column%1").arg(AIndex + 1);
}

// Character set 1 marks raw bytes, which must be neither decoded as UTF-8 nor stripped of trailing
// blanks, so such columns are read as plain values.
Reader ReaderOf(const fb::Column& AColumn)
{
    switch (fb::SqlType(AColumn.Type)) {
    case fb::SqlType::Text:
        return AColumn.CharSet == 1 ? Reader::Plain : Reader::FixedText;
    case fb::SqlType::Varying:
        return AColumn.CharSet == 1 ? Reader::Plain : Reader::Varying;
    case fb::SqlType::Timestamp:
    case fb::SqlType::Date:
    case fb::SqlType::Time:
        return Reader::DateTime;
    default:
        return Reader::Plain;
    }
}

// Length is in bytes, while a string field's size counts characters. A Length of 60 gives 15
// characters for character set 4, 20 for set 3 and 60 for the others.
int CharsOf(const fb::Column& AColumn)
{
    const int perChar = AColumn.CharSet == 4 ? 4 : AColumn.CharSet == 3 ? 3 : 1;
    return AColumn.Length / perChar;
}

// Picks the field type for a column and gives its size and precision. ASize is characters for
// text, bytes for binary columns and digits after the point for scaled numbers; both outputs stay
// 0 where they do not apply.
TFieldType FieldTypeOf(const fb::Column& AColumn, int& ASize, int& APrecision)
{
    ASize = 0;
    APrecision = 0;
    // Scaled integers have a negative Scale, so -2 becomes a size of 2. The precision passed in is
    // the number of digits that every value of that width can hold: 4 for 16 bits (up to 32767), 9
    // for 32 bits and 18 for 64 bits.
    auto bcd = [&](int precision) {
        ASize = -AColumn.Scale;
        APrecision = precision;
        return ftBCD;
    };
    switch (fb::SqlType(AColumn.Type)) {
    case fb::SqlType::Text:
        if (AColumn.CharSet == 1) {
            ASize = AColumn.Length;
            return ftBytes;
        }
        ASize = CharsOf(AColumn);
        return ftString;
    case fb::SqlType::Varying:
        if (AColumn.CharSet == 1) {
            ASize = AColumn.Length;
            return ftVarBytes;
        }
        ASize = CharsOf(AColumn);
        return ftString;
    case fb::SqlType::Short:
        return AColumn.Scale == 0 ? ftSmallint : bcd(4);
    case fb::SqlType::Long:
        return AColumn.Scale == 0 ? ftInteger : bcd(9);
    case fb::SqlType::Int64:
        return AColumn.Scale == 0 ? ftLargeint : bcd(18);
    case fb::SqlType::Float:
    case fb::SqlType::Double:
        return ftFloat;
    case fb::SqlType::Timestamp:
        return ftDateTime;
    case fb::SqlType::Date:
        return ftDate;
    case fb::SqlType::Time:
        return ftTime;
    case fb::SqlType::Blob:
        return AColumn.SubType == 1 ? ftMemo : ftBlob;
    case fb::SqlType::Boolean:
        return ftBoolean;
    default:
        return ftVariant;
    }
}

// More fields than data fields means that the dataset has fields no column supplies. DefineFields
// would remove them, so OpenSelect keeps the field list in that case.
bool HasCalcOrLookup(const TDataSet& ADataSet)
{
    return ADataSet.FieldCount() > ADataSet.DataFieldCount();
}

QStringList ColumnNames(const fb::Statement& AStatement)
{
    QStringList names;
    for (int i = 0; i < AStatement.columnCount(); ++i)
        names.append(ColumnName(AStatement.column(i), i));
    return names;
}

// The field names DefineFields gives: a repeated column name gets "_1", "_2" ...
QStringList FieldNamesOf(const QStringList& AColumnNames)
{
    QStringList names;
    for (const QString& column : AColumnNames) {
        // The search ignores case and goes on until the name is free: columns ID, id, ID become
        // ID, id_1, ID_2, because ID_1 counts as taken by id_1.
        QString name = column;
        for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
            name = QStringLiteral("%1_%2").arg(column).arg(n);
        names.append(name);
    }
    return names;
}

// Replaces the dataset's fields with one per column, in column order, so that field i belongs to
// column i. Precision is set only for the scaled numbers, where FieldTypeOf gives one above 0.
void DefineFields(const fb::Statement& AStatement, const QStringList& AColumnNames, TDataSet& ADataSet)
{
    ADataSet.ClearFields();
    const QStringList names = FieldNamesOf(AColumnNames);
    for (int i = 0; i < names.size(); ++i) {
        int size = 0;
        int precision = 0;
        const TFieldType type = FieldTypeOf(AStatement.column(i), size, precision);
        TField* field = ADataSet.AddField(names.at(i), type, size);
        if (field && precision > 0)
            field->SetPrecision(precision);
    }
}

// Compares count, order and names, using the same numbered names that DefineFields would give.
// Field types play no part in the answer.
bool SameColumns(const TDataSet& ADataSet, const QStringList& AColumnNames)
{
    const QStringList names = FieldNamesOf(AColumnNames);
    if (ADataSet.DataFieldCount() != names.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (!prim::SameTextAscii(ADataSet.DataField(i)->FieldName(), names.at(i)))
            return false;
    }
    return true;
}

// For each data field of the dataset: the column of its name, -1 for none.
std::vector<int> MapColumns(const TDataSet& ADataSet, const QStringList& AColumnNames)
{
    // Uses the numbered names too, so repeated columns find their own fields. Fields NAME, ID over
    // a select of ID, NAME give the map {1, 0}.
    const QStringList names = FieldNamesOf(AColumnNames);
    std::vector<int> map(size_t(ADataSet.DataFieldCount()), -1);
    for (int slot = 0; slot < ADataSet.DataFieldCount(); ++slot) {
        const QString name = ADataSet.DataField(slot)->FieldName();
        // Fields defined from these columns sit at their own places.
        if (slot < names.size() && prim::SameTextAscii(name, names.at(slot))) {
            map[size_t(slot)] = slot;
            continue;
        }
        for (int c = 0; c < names.size(); ++c) {
            if (prim::SameTextAscii(name, names.at(c))) {
                map[size_t(slot)] = c;
                break;
            }
        }
    }
    return map;
}

std::vector<Reader> ReadersOf(const fb::Statement& AStatement)
{
    std::vector<Reader> readers;
    for (int c = 0; c < AStatement.columnCount(); ++c)
        readers.push_back(ReaderOf(AStatement.column(c)));
    return readers;
}

// The fetched row's values into the data slots (all invalid on entry);
// AInterners: one per column. With ATexts, a text column's UTF-8 bytes go
// there instead, as they were fetched.
void ReadRow(const fb::Statement& AStatement, const std::vector<Reader>& AReaders,
    std::vector<TextInterner>& AInterners, const std::vector<int>& AMap, QVariant* AValues,
    QByteArrayView* ATexts = nullptr)
{
    const int slotCount = int(AMap.size());
    for (int slot = 0; slot < slotCount; ++slot) {
        const int c = AMap[size_t(slot)];
        // A field without a column keeps the invalid value its slot had on entry, and so reads as
        // null.
        if (c < 0)
            continue;
        switch (AReaders[size_t(c)]) {
        case Reader::DateTime:
            // For a null the slot is left invalid; no date value is made up for it.
            if (!AStatement.isNull(c))
                AValues[slot] = QVariant(AStatement.dateTimeValue(c));
            break;
        case Reader::FixedText: {
            QVariant v = AStatement.value(c);
            // CHAR values come padded with blanks to the declared length. Only a string is
            // trimmed; any other variant is stored as it came.
            if (v.typeId() == QMetaType::QString)
                v = QVariant(prim::TrimRight(v.toString()));
            AValues[slot] = std::move(v);
            break;
        }
        case Reader::Varying: {
            // The bytes are passed on undecoded and the interner is not used. The view does not
            // own them, so the receiver has to take them while the fetched row still exists.
            if (ATexts) {
                AStatement.varyingText(c, ATexts[slot]);
                break;
            }
            QByteArrayView utf8;
            if (AStatement.varyingText(c, utf8))
                AValues[slot] = QVariant(AInterners[size_t(c)].Take(utf8));
            break;
        }
        case Reader::Plain:
            AValues[slot] = AStatement.value(c);
            break;
        }
    }
}

// Reads every remaining row of the open cursor into the open dataset, each
// value read once straight into the row the dataset keeps, texts as the
// bytes fetched.
// Throws fb::Error on a failed fetch or a value the dataset refuses.
void LoadRows(fb::Statement& AStatement, TDataSet& ADataSet, const std::vector<int>& AMap)
{
    // The readers are worked out once before the loop, and the interners live as long as the load,
    // so texts are shared over all its rows.
    const std::vector<Reader> readers = ReadersOf(AStatement);
    std::vector<TextInterner> interners(readers.size());
    const bool loaded = ADataSet.LoadRecordsFrom([&](QVariant* AValues, QByteArrayView* ATexts) {
        if (!AStatement.fetch())
            return false;
        ReadRow(AStatement, readers, interners, AMap, AValues, ATexts);
        return true;
    });
    // The dataset reports a refusal by its return value. Throwing it makes it take the same way
    // out as a failed fetch.
    if (!loaded)
        throw fb::Error(ADataSet.LastError());
}

} // namespace fbquery_detail

TFbQuery::TFbQuery(TAnyDBConnection* AConnection)
    : m_connection(AConnection)
{
}

// From here on these values take the place of m_params in CurrentValues, even if the list given is
// empty.
void TFbQuery::SetBindValues(const TAnyDBBindValues& AValues)
{
    m_values = AValues;
    m_useValues = true;
}

TAnyDBBindValues TFbQuery::CurrentValues() const
{
    if (m_useValues)
        return m_values;
    TAnyDBBindValues values;
    values.AddList(m_params);
    return values;
}

bool TFbQuery::Open()
{
    if (!m_connection) {
        // Closing first keeps rows of an earlier open from staying visible after this failure.
        Close();
        m_error = QStringLiteral("查询没有数据库连接");
        return false;
    }
    return OpenSelect(*this, *m_connection, m_sql, CurrentValues(), m_error);
}

bool TFbQuery::ExecSQL()
{
    // Set before anything can fail, so -1 remains as the count whenever the statement did not run
    // to its end.
    m_rowsAffected = -1;
    m_error.clear();
    if (!m_connection) {
        m_error = QStringLiteral("查询没有数据库连接");
        return false;
    }
    try {
        m_rowsAffected = m_connection->ExecSql(m_sql, CurrentValues());
        return true;
    } catch (const fb::Error& e) {
        m_error = e.message();
        return false;
    }
}

// The first load happens inside the OpenSql callback, from the cursor just opened, through a
// temporary provider. After success a lasting provider takes its place and runs the select anew on
// each later open. On an fb::Error the dataset is closed and the reason is in AError.
bool TFbQuery::OpenSelect(TDataSet& ADataSet, TAnyDBConnection& AConnection, const QString& ASql,
    const TAnyDBBindValues& AValues, QString& AError)
{
    namespace d = fbquery_detail;
    AError.clear();
    ADataSet.Close();
    try {
        AConnection.OpenSql(ASql, AValues, [&ADataSet](fb::Statement& st) {
            const QStringList names = d::ColumnNames(st);
            // Existing fields are kept if the dataset has fields beyond its data fields, or if the
            // columns are the same as before. Otherwise they are rebuilt from the statement. Kept
            // fields may differ from the columns in order, which MapColumns settles by name.
            const bool keep = d::HasCalcOrLookup(ADataSet)
                || (ADataSet.DataFieldCount() > 0 && d::SameColumns(ADataSet, names));
            if (!keep)
                d::DefineFields(st, names, ADataSet);
            const std::vector<int> map = d::MapColumns(ADataSet, names);
            QString loadError;
            // A provider reports failure by returning false with a text, so an fb::Error is caught
            // here and converted; the check after Open turns it back into an exception.
            ADataSet.SetDataProvider([&](TDataSet& ds, QString& error) {
                try {
                    d::LoadRows(st, ds, map);
                    return true;
                } catch (const fb::Error& e) {
                    error = e.message();
                    return false;
                }
            });
            const bool opened = ADataSet.Open();
            // The temporary provider refers to the statement and to locals of this callback. It
            // has to be gone before the callback returns, or a later open would use dead
            // references.
            ADataSet.SetDataProvider(nullptr);
            if (!opened)
                throw fb::Error(
                    ADataSet.LastError().isEmpty() ? QStringLiteral("数据集打开失败") : ADataSet.LastError());
        });
    } catch (const fb::Error& e) {
        AError = e.message();
        ADataSet.Close();
        return false;
    }
    // Later opens run the select again while the connection exists.
    std::weak_ptr<const bool> alive = AConnection.Alive();
    // The raw pointer may be used only while the weak pointer taken from the connection has not
    // expired; the provider tests that before touching it.
    TAnyDBConnection* connection = &AConnection;
    // Everything is captured by value because the provider outlives this call. ASql and AValues
    // are copies, so a later open uses the text and values of this one, whatever the query has
    // been given since.
    ADataSet.SetDataProvider([alive, connection, ASql, AValues](TDataSet& ds, QString& error) {
        if (alive.expired()) {
            error = QStringLiteral("查询的数据库连接已不存在");
            return false;
        }
        try {
            // The column map is built afresh on each open, from the fields the dataset has at that
            // time.
            connection->OpenSql(ASql, AValues,
                [&ds](fb::Statement& st) { d::LoadRows(st, ds, d::MapColumns(ds, d::ColumnNames(st))); });
            return true;
        } catch (const fb::Error& e) {
            error = e.message();
            return false;
        }
    });
    return true;
}

// Passes rows through AWindow one after another instead of loading them all. The window's fields
// are rebuilt from the statement on each call, so fields it had before are lost, and it is closed
// again both after success and after an fb::Error.
bool TFbQuery::ReadEachRow(TDataSet& AWindow, TAnyDBConnection& AConnection, const QString& ASql,
    const TAnyDBBindValues& AValues, const std::function<void(const TDataSet&)>& ARow, QString& AError)
{
    namespace d = fbquery_detail;
    AError.clear();
    AWindow.Close();
    try {
        AConnection.OpenSql(ASql, AValues, [&](fb::Statement& st) {
            const QStringList names = d::ColumnNames(st);
            // The fields have to exist before Open, and the map is taken from them afterwards.
            d::DefineFields(st, names, AWindow);
            if (!AWindow.Open())
                throw fb::Error(AWindow.LastError());
            const std::vector<int> map = d::MapColumns(AWindow, names);
            const std::vector<d::Reader> readers = d::ReadersOf(st);
            std::vector<d::TextInterner> interners(readers.size());
            const bool read = AWindow.StreamRecordsFrom(
                [&](QVariant* AValues) {
                    // Returning false tells the dataset that the cursor has no more rows; it is
                    // not a failure.
                    if (!st.fetch())
                        return false;
                    // No text views are passed here, so VARCHAR values go through the interners
                    // and reach the window as decoded strings.
                    d::ReadRow(st, readers, interners, map, AValues);
                    return true;
                },
                [&] { ARow(AWindow); });
            if (!read)
                throw fb::Error(AWindow.LastError());
        });
    } catch (const fb::Error& e) {
        AError = e.message();
        AWindow.Close();
        return false;
    }
    AWindow.Close();
    return true;
}

// --- rows read by column, straight from the statement ---

namespace fbquery_detail {

// What a record lets a caller read from a column: the text kinds by Text, Integer by Int, DateTime
// by DateTime. Other has no typed access and is reached through Value.
enum class Kind : quint8 { Other, Varying, FixedText, TextBlob, Integer, DateTime };

Kind KindOf(const fb::Column& AColumn)
{
    const bool octets = AColumn.CharSet == 1;
    switch (fb::SqlType(AColumn.Type)) {
    case fb::SqlType::Varying:
        return octets ? Kind::Other : Kind::Varying;
    case fb::SqlType::Text:
        return octets ? Kind::Other : Kind::FixedText;
    case fb::SqlType::Blob:
        return AColumn.SubType == 1 ? Kind::TextBlob : Kind::Other;
    case fb::SqlType::Short:
    case fb::SqlType::Long:
    case fb::SqlType::Int64:
        // A scaled number is stored in an integer too, but its raw value is not the number: 12.50
        // with Scale -2 is stored as 1250. Such a column is kept from Int by being Other.
        return AColumn.Scale == 0 ? Kind::Integer : Kind::Other;
    case fb::SqlType::Timestamp:
    case fb::SqlType::Date:
    case fb::SqlType::Time:
        return Kind::DateTime;
    default:
        return Kind::Other;
    }
}

// The columns' kinds, with the checks both readers make.
struct Columns {
    std::vector<Kind> Kinds;
    std::vector<int> Types; // SqlType values

    explicit Columns(const fb::Statement& AStatement)
        : Kinds(size_t(AStatement.columnCount()), Kind::Other)
        , Types(Kinds.size(), 0)
    {
        for (int c = 0; c < AStatement.columnCount(); ++c) {
            const fb::Column column = AStatement.column(c);
            Kinds[size_t(c)] = KindOf(column);
            Types[size_t(c)] = column.Type;
        }
    }
    int Count() const { return int(Kinds.size()); }
    // Checks the column number before the vector is indexed. The fb::Error it throws ends the read
    // and comes out of ReadEachRecord as its error text.
    Kind At(int AColumn) const
    {
        if (AColumn < 0 || AColumn >= Count())
            throw fb::Error(
                QStringLiteral("column %1 out of range (the statement has %2)").arg(AColumn).arg(Count()));
        return Kinds[size_t(AColumn)];
    }
    void CheckInteger(int AColumn) const
    {
        if (At(AColumn) != Kind::Integer)
            throw fb::Error(QStringLiteral("column %1 is not an integer").arg(AColumn));
    }
    void CheckDateTime(int AColumn) const
    {
        if (At(AColumn) != Kind::DateTime)
            throw fb::Error(QStringLiteral("column %1 is not a date or time").arg(AColumn));
    }
    // Int64 columns count as integers as well, so the value is tested before narrowing: 2147483648
    // throws instead of turning negative.
    static int ToInt(int AColumn, qint64 AValue)
    {
        if (AValue < std::numeric_limits<int>::min() || AValue > std::numeric_limits<int>::max())
            throw fb::Error(QStringLiteral("column %1 holds %2, beyond an int").arg(AColumn).arg(AValue));
        return int(AValue);
    }
    // Returned rather than thrown, so that the throw stands in the caller's own default branch.
    static fb::Error NotText(int AColumn)
    {
        return fb::Error(QStringLiteral("column %1 is not a text").arg(AColumn));
    }
};

// A text equal to the one above it in its column (a group, a company
// imported together) shares it: one comparison, no look-up.
struct LastText {
    std::string Utf8;
    QString Text;
    QString Take(QByteArrayView AUtf8)
    {
        // Before the first call Utf8 is empty, so an empty first text would match it and come back
        // as a null string. The null test prevents that and keeps an empty text apart from NULL.
        if (!Text.isNull() && std::string_view(Utf8) == std::string_view(AUtf8.data(), size_t(AUtf8.size())))
            return Text;
        Utf8.assign(AUtf8.data(), size_t(AUtf8.size()));
        Text = QString::fromUtf8(AUtf8);
        return Text;
    }
};

// The statement's fetched row, each column read in the kind asked for. The
// kind is checked whatever the value, NULL included: a wrong read fails on
// the first row, not on the first row that has a value.
class StatementRecord final : public TAnyDBRecord {
public:
    // Holds a reference to the statement and reads whatever row is current, so one object serves
    // the whole cursor.
    explicit StatementRecord(const fb::Statement& AStatement)
        : m_statement(AStatement)
        , m_columns(AStatement)
        , m_lastTexts(m_columns.Kinds.size())
    {
    }

    int ColumnCount() const override { return m_columns.Count(); }
    bool IsNull(int AColumn) const override { return m_statement.isNull(AColumn); }
    QString Text(int AColumn) const override
    {
        switch (m_columns.At(AColumn)) {
        case Kind::Varying: {
            QByteArrayView utf8;
            // NULL gives a null QString and leaves the remembered text alone, so an equal text
            // after the gap is still shared.
            return m_statement.varyingText(AColumn, utf8) ? m_lastTexts[size_t(AColumn)].Take(utf8)
                                                          : QString();
        }
        case Kind::FixedText:
            return prim::TrimRight(m_statement.value(AColumn).toString());
        case Kind::TextBlob:
            return m_statement.value(AColumn).toString();
        default:
            throw Columns::NotText(AColumn);
        }
    }
    int Int(int AColumn) const override
    {
        m_columns.CheckInteger(AColumn);
        return Columns::ToInt(AColumn, m_statement.intValue(AColumn));
    }
    TDateTime DateTime(int AColumn) const override
    {
        m_columns.CheckDateTime(AColumn);
        return m_statement.dateTimeValue(AColumn);
    }
    QVariant Value(int AColumn) const override
    {
        // The kind is fetched before the null test, so a column number out of range throws even if
        // a null would otherwise end the call.
        const Kind kind = m_columns.At(AColumn);
        if (m_statement.isNull(AColumn))
            return QVariant();
        switch (kind) {
        case Kind::DateTime:
            return QVariant::fromValue(TVarDateTime(m_statement.dateTimeValue(AColumn)));
        case Kind::FixedText:
            return QVariant(prim::TrimRight(m_statement.value(AColumn).toString()));
        case Kind::Varying:
            return QVariant(Text(AColumn));
        default:
            return m_statement.value(AColumn);
        }
    }

private:
    const fb::Statement& m_statement;
    Columns m_columns;
    // Changed by the const method Text; it affects only how strings are shared, not what is
    // returned.
    mutable std::vector<LastText> m_lastTexts;
};

// Rows packed by the fetching thread for a reader on another: a VARCHAR as
// its UTF-8 bytes only as long as they are, a number or a date-time as its
// bytes in the row, anything else (CHAR, blobs, NUMERIC) as the value the
// statement gives, read while the row is there.
struct PackedValue {
    qint64 Number = 0; // a number's or date-time's bytes, a text's offset, or an index into Others
    quint32 Length = 0;
    bool Null = false;
};

// One batch of rows, stored row after row in Values: with 5 columns, row 2 starts at index 10.
// Texts and Others hold what does not fit in a PackedValue, which then refers to them by position.
// Positions stay right when these containers grow and move; pointers would not.
struct PackedRows {
    std::vector<PackedValue> Values; // columns × rows
    std::string Texts;
    std::vector<QVariant> Others;
    int Rows = 0;

    // Appends the statement's current row. APlaces must hold one entry per column, in column
    // order.
    void Pack(const fb::Statement& AStatement, const Columns& AColumns,
        const std::vector<fb::Statement::Place>& APlaces)
    {
        const unsigned char* row = AStatement.rowBytes();
        const size_t first = Values.size();
        // The new entries are value-initialised, so a number shorter than 8 bytes, or one skipped
        // because it is null, has zeros in the rest of Number.
        Values.resize(first + AColumns.Kinds.size());
        PackedValue* v = Values.data() + first;
        for (size_t c = 0; c < AColumns.Kinds.size(); ++c, ++v) {
            const unsigned char* at = row + APlaces[c].Offset;
            qint16 isNull = 0;
            // Copied with memcpy because a place inside the row bytes need not be aligned for the
            // type read from it.
            std::memcpy(&isNull, row + APlaces[c].NullOffset, sizeof isNull);
            v->Null = isNull != 0;
            switch (AColumns.Kinds[c]) {
            case Kind::Varying: {
                // A VARCHAR lies in the row as a two-byte length followed by its bytes. With 12
                // bytes already in Texts, a two-byte text is recorded as Number 12 and Length 2.
                // For a null the length stays 0, so whatever lies in the row is not copied.
                quint16 length = 0;
                if (!v->Null)
                    std::memcpy(&length, at, sizeof length);
                v->Number = qint64(Texts.size());
                v->Length = length;
                Texts.append(reinterpret_cast<const char*>(at + sizeof length), length);
                break;
            }
            case Kind::Integer:
            case Kind::DateTime:
                // These are the column's raw bytes, not a ready qint64. They must be read back
                // with IntAt or DateTimeAt and the same column type, as IntOf and TimeOf do.
                if (!v->Null)
                    std::memcpy(&v->Number, at, fb::Statement::SizeAt(AColumns.Types[c]));
                break;
            default: {
                // This value needs the statement on its current row, so it is read now and kept;
                // the other thread never has to touch the statement. A null gets an entry as well,
                // which keeps the index in Number valid.
                QVariant value = AStatement.value(int(c));
                if (AColumns.Kinds[c] == Kind::FixedText && value.isValid())
                    value = QVariant(prim::TrimRight(value.toString()));
                v->Number = qint64(Others.size());
                Others.push_back(std::move(value));
                break;
            }
            }
        }
        ++Rows;
    }
};

// Gives a packed row the same interface as StatementRecord, so the caller's function need not know
// which way the rows came. It looks at one row at a time, set by SetRow.
class PackedRecord final : public TAnyDBRecord {
public:
    explicit PackedRecord(const Columns& AColumns)
        : m_columns(AColumns)
        , m_lastTexts(AColumns.Kinds.size())
    {
    }
    // Keeps pointers into the batch, so ARows must stay alive and unchanged until the next SetRow
    // or the last read.
    void SetRow(const PackedRows& ARows, int ARow)
    {
        m_rows = &ARows;
        m_row = ARows.Values.data() + size_t(ARow) * m_columns.Kinds.size();
    }

    int ColumnCount() const override { return m_columns.Count(); }
    bool IsNull(int AColumn) const override
    {
        // Called for its range check alone; the kind it returns is not needed.
        m_columns.At(AColumn);
        return m_row[AColumn].Null;
    }
    QString Text(int AColumn) const override
    {
        const PackedValue& v = At(AColumn);
        switch (m_columns.Kinds[size_t(AColumn)]) {
        case Kind::Varying:
            // The remembered text has its own copy of the bytes, so sharing goes on from one batch
            // to the next, even after the earlier batch is refilled.
            return v.Null ? QString()
                          : m_lastTexts[size_t(AColumn)].Take(
                              QByteArrayView(m_rows->Texts.data() + v.Number, qsizetype(v.Length)));
        case Kind::FixedText:
        case Kind::TextBlob:
            return m_rows->Others[size_t(v.Number)].toString();
        default:
            throw Columns::NotText(AColumn);
        }
    }
    int Int(int AColumn) const override
    {
        // The kind is checked before the null test in IntOf, so a wrong column fails even if it
        // holds null; a null integer gives 0.
        m_columns.CheckInteger(AColumn);
        return Columns::ToInt(AColumn, IntOf(AColumn));
    }
    TDateTime DateTime(int AColumn) const override
    {
        m_columns.CheckDateTime(AColumn);
        return TimeOf(AColumn);
    }
    QVariant Value(int AColumn) const override
    {
        const PackedValue& v = At(AColumn);
        // Null is answered for all kinds here, so the branches below deal only with real values.
        if (v.Null)
            return QVariant();
        switch (m_columns.Kinds[size_t(AColumn)]) {
        case Kind::DateTime:
            return QVariant::fromValue(TVarDateTime(TimeOf(AColumn)));
        case Kind::Varying:
            return QVariant(Text(AColumn));
        case Kind::Integer: // as the statement gives it
            return fb::SqlType(m_columns.Types[size_t(AColumn)]) == fb::SqlType::Int64
                ? QVariant::fromValue(qlonglong(IntOf(AColumn)))
                : QVariant(int(IntOf(AColumn)));
        default:
            return m_rows->Others[size_t(v.Number)];
        }
    }

private:
    const PackedValue& At(int AColumn) const
    {
        m_columns.At(AColumn);
        return m_row[AColumn];
    }
    const unsigned char* BytesOf(int AColumn) const
    {
        // Looking at an object through unsigned char is allowed by the language, so the packed
        // bytes can be decoded where they are.
        return reinterpret_cast<const unsigned char*>(&m_row[AColumn].Number);
    }
    qint64 IntOf(int AColumn) const
    {
        return m_row[AColumn].Null ? 0
                                   : fb::Statement::IntAt(m_columns.Types[size_t(AColumn)], BytesOf(AColumn));
    }
    TDateTime TimeOf(int AColumn) const
    {
        return m_row[AColumn].Null
            ? 0
            : fb::Statement::DateTimeAt(m_columns.Types[size_t(AColumn)], BytesOf(AColumn));
    }

    const Columns& m_columns;
    const PackedRows* m_rows = nullptr;
    const PackedValue* m_row = nullptr;
    mutable std::vector<LastText> m_lastTexts;
};

// The fetching thread packs rows in batches; one reader thread hands them
// to the record function in the order fetched. The first exception the
// function throws stops the fetching and is thrown again on the fetching
// thread.
class BesideReader {
public:
    // The thread starts while the object is being built and may enter Run at once. ARecord is kept
    // by reference, so it must outlive the reader.
    BesideReader(const fb::Statement& AStatement, const std::function<void(const TAnyDBRecord&)>& ARecord)
        : m_columns(AStatement)
        , m_record(ARecord)
        , m_filling(NewBatch())
        , m_thread([this] { Run(); })
    {
    }
    // Matters when an exception leaves before Finish has joined. Batches still waiting are
    // dropped, a batch being read is completed, and then the thread is joined; destroying a
    // std::thread that is still joinable would end the program.
    ~BesideReader()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
            m_batches.clear();
        }
        m_ready.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // False once the reader has failed: fetch no further.
    bool Pack(const fb::Statement& AStatement)
    {
        // The places are the same for each row of a statement, so they are asked for once, at the
        // first row.
        if (m_places.empty())
            for (int c = 0; c < m_columns.Count(); ++c)
                m_places.push_back(AStatement.place(c));
        m_filling->Pack(AStatement, m_columns, m_places);
        if (m_filling->Rows < BatchRows)
            return true;
        // The replacement batch is obtained before the full one is handed over, so m_filling is
        // never left empty between rows. Of 1300 rows, two batches of 512 go out here and the last
        // 276 in Finish.
        return Hand(std::exchange(m_filling, NewBatch()), false);
    }
    // Hands the last rows and waits for the reader.
    void Finish()
    {
        // Handed over even if it has no rows, because this call also sets m_done, without which
        // the reader would wait forever. If the reader has failed, the batch is dropped and the
        // thread is ending already.
        Hand(std::move(m_filling), true);
        m_thread.join();
        // Read without the lock: after the join no other thread can write it.
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    static constexpr int BatchRows = 512;

    // A batch the reader has read is filled again: its room stays made.
    std::unique_ptr<PackedRows> NewBatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_read.empty()) {
                std::unique_ptr<PackedRows> rows = std::move(m_read.back());
                m_read.pop_back();
                // Clearing removes the contents but leaves the storage in place for the next 512
                // rows.
                rows->Values.clear();
                rows->Texts.clear();
                rows->Others.clear();
                rows->Rows = 0;
                return rows;
            }
        }
        auto rows = std::make_unique<PackedRows>();
        rows->Values.reserve(size_t(BatchRows) * m_columns.Kinds.size());
        // A first estimate of 64 text bytes per row, 32768 for the batch. Longer texts only make
        // the string grow.
        rows->Texts.reserve(size_t(BatchRows) * 64);
        return rows;
    }
    bool Hand(std::unique_ptr<PackedRows> ABatch, bool ALast)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            // The reader has stopped after an exception, so a batch queued now would never be
            // read. False travels back through Pack and ends the fetch loop.
            if (m_failure)
                return false;
            m_batches.push_back(std::move(ABatch));
            m_done = ALast;
            wake = m_waiting; // a reader still busy takes the batch without a signal
        }
        // Signalled after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        if (wake)
            m_ready.notify_one();
        return true;
    }
    void Run()
    {
        PackedRecord record(m_columns);
        for (;;) {
            std::unique_ptr<PackedRows> batch;
            {
                std::unique_lock lock(m_mutex);
                // m_waiting is written and read under m_mutex. Since wait tests its condition
                // before sleeping, a batch queued while the reader was busy is noticed without a
                // signal.
                m_waiting = true;
                m_ready.wait(lock, [this] { return m_done || !m_batches.empty(); });
                m_waiting = false;
                // An empty queue after the wait means that m_done is set. Batches still queued at
                // that time are read first, so the end mark loses no rows.
                if (m_batches.empty())
                    return;
                batch = std::move(m_batches.front());
                m_batches.pop_front();
            }
            try {
                for (int r = 0; r < batch->Rows; ++r) {
                    record.SetRow(*batch, r);
                    // The caller's function runs without the lock, so fetching and packing go on
                    // meanwhile.
                    m_record(record);
                }
                const std::lock_guard lock(m_mutex);
                // Goes back for NewBatch to refill. The record still points into it, but SetRow is
                // called before the next read.
                m_read.push_back(std::move(batch));
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                // An exception must not leave a thread's function, as that would end the program.
                // It is stored for Finish, and the waiting batches are dropped since nobody will
                // read them.
                m_failure = std::current_exception();
                m_batches.clear();
                return;
            }
        }
    }

    // Set at construction and constant from then on, so both threads read it without the lock.
    const Columns m_columns;
    std::vector<fb::Statement::Place> m_places; // known from the first row
    const std::function<void(const TAnyDBRecord&)>& m_record;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<PackedRows>> m_batches;
    std::vector<std::unique_ptr<PackedRows>> m_read;
    bool m_done = false;
    bool m_waiting = false;
    std::exception_ptr m_failure;
    // Belongs to the fetching thread alone until Hand moves it into the queue.
    std::unique_ptr<PackedRows> m_filling;
    std::thread m_thread; // last: started once the rest is made
};

} // namespace fbquery_detail

// With ABeside, ARecord runs on another thread, one call at a time and in row order, and the last
// call is over before this method returns. Without it, ARecord runs on the calling thread between
// fetches. Only fb::Error becomes false with AError; this method does not catch exceptions of
// other types.
bool TFbQuery::ReadEachRecord(TAnyDBConnection& AConnection, const QString& ASql,
    const TAnyDBBindValues& AValues, const std::function<void(const TAnyDBRecord&)>& ARecord, QString& AError,
    bool ABeside)
{
    AError.clear();
    try {
        AConnection.OpenSql(ASql, AValues, [&ARecord, ABeside](fb::Statement& st) {
            if (ABeside) {
                fbquery_detail::BesideReader reader(st, ARecord);
                try {
                    // Ends at the last row or when the reader has failed. Finish tells the two
                    // apart by throwing the stored exception again.
                    while (st.fetch() && reader.Pack(st)) { }
                } catch (...) {
                    // The rows fetched before a failure are handed on, as in place.
                    reader.Finish();
                    // Reached only if Finish returned normally. If the record function failed as
                    // well, Finish throws that exception in place of the fetch error.
                    throw;
                }
                reader.Finish();
                return;
            }
            const fbquery_detail::StatementRecord record(st);
            // The same record object shows each row in turn, so the function has to take what it
            // needs before it returns.
            while (st.fetch())
                ARecord(record);
        });
    } catch (const fb::Error& e) {
        AError = e.message();
        return false;
    }
    return true;
}
