/*
 * Reads workbooks and csv files into in-memory tables and runs plain selects over them.
 * TADOConnection::Open takes engine, path and options from the connection string and fills
 * m_tables; workbook sheets pass through BuildTable at once, while the files of a folder wait
 * until Table calls Load. TADOQuery::Open checks the select against the connection's table,
 * defines its own fields and installs a data provider that copies the rows when the base class
 * opens. The query and its provider hold a bare pointer to the connection, so the connection must
 * outlive them.
 */
#include "data/ADOConnection.h"

#include "data/xSheetFile.h"
#include "utils/system/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace adoconnection_detail {

// Jet shows a sheet whose name holds anything but letters, digits and "_"
// in single quotes.
QString SheetTableName(const QString& ASheetName)
{
    // isLetterOrNumber follows Unicode, so a sheet with a Chinese name counts as plain too.
    const bool plain = std::all_of(ASheetName.begin(), ASheetName.end(),
        [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
    // all_of is true for an empty range, so the empty name needs its own test; it takes the quoted
    // form below.
    if (plain && !ASheetName.isEmpty())
        return ASheetName + QLatin1Char('$');
    QString quoted = ASheetName;
    // Quotes inside the name are doubled before the outer ones go on: Bob's becomes 'Bob''s$'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QStringLiteral("$'");
}

// The table of a sheet: field names from the first row (or F1, F2, ...)
// and one field type per column.
std::unique_ptr<TDataSet> BuildTable(
    const TxSheet& ASheet, const QString& ATableName, bool AFirstRowIsFieldName)
{
    // The sheet holds non-empty cells only, and the reader has kept its
    // extent within TxSheetFile::MaxCells.
    const int width = std::max(ASheet.columnCount, 1);
    const int height = ASheet.rowCount;
    auto cellAt = [&](int r, int c) -> TxSheetCell { return ASheet.Cell(r, c); };

    // With no rows at all there is no header to skip, so this stays 0 and the names fall back to
    // F1, F2 and so on.
    const int firstData = AFirstRowIsFieldName && height > 0 ? 1 : 0;
    QStringList names;
    for (int c = 0; c < width; ++c) {
        QString name = AFirstRowIsFieldName && height > 0 ? cellAt(0, c).AsText().trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        const QString base = name;
        // The number is added to the base name, not to the last attempt, and case is ignored:
        // headers Name, name, Name give Name, name1, Name2. Lookups by field name depend on the
        // names being distinct.
        for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
            name = base + QString::number(n);
        names.append(name);
    }

    auto table = std::make_unique<TDataSet>(ATableName);
    // The column types from one walk over the cells, then the values from another.
    struct TColumnKind {
        // False until the column's first data cell is met; a column that stays so becomes a text
        // field.
        bool Any = false;
        bool AllOfKind = true;
        TxSheetCell::Kind Kind = TxSheetCell::Empty;
        int MaxLength = 0;
    };
    std::vector<TColumnKind> kinds(static_cast<size_t>(width));
    // Empty cells are not visited, so gaps in a column of numbers do not turn it into text.
    ASheet.ForEachCell([&](int r, int c, const TxSheetCell& ACell) {
        if (r < firstData || c >= width)
            return;
        TColumnKind& k = kinds[size_t(c)];
        // Measured for every kind of cell, because a column of numbers may still turn out mixed
        // and then be stored as text.
        k.MaxLength = std::max(k.MaxLength, int(ACell.AsText().size()));
        if (!k.Any) {
            // The first data cell sets the kind the others are compared with. One that differs
            // clears AllOfKind for good: number, number, text gives a text field.
            k.Kind = ACell.kind;
            k.Any = true;
        } else if (ACell.kind != k.Kind) {
            k.AllOfKind = false;
        }
    });
    QList<TFieldType> types;
    for (int c = 0; c < width; ++c) {
        const TColumnKind& k = kinds[size_t(c)];
        TFieldType type = ftString;
        if (k.Any && k.AllOfKind) {
            if (k.Kind == TxSheetCell::Number)
                type = ftFloat;
            else if (k.Kind == TxSheetCell::Date)
                type = ftDateTime;
            else if (k.Kind == TxSheetCell::Bool)
                type = ftBoolean;
        }
        types.append(type);
        // Text fields hold at least 255 characters and grow with the data: a longest value of 300
        // gives size 300. Other types take size 0.
        table->AddField(names.at(c), type, type == ftString ? std::max(255, k.MaxLength) : 0);
    }
    table->Open();
    // Each row starts as width invalid QVariants, so cells the walk does not visit stay null. The
    // max keeps the row count from going negative.
    QList<QList<QVariant>> rows(std::max(0, height - firstData), QList<QVariant>(width));
    ASheet.ForEachCell([&](int r, int c, const TxSheetCell& ACell) {
        if (r < firstData || c >= width)
            return;
        // Sheet rows count from the top of the sheet and records from the first data row: with a
        // header, sheet row 1 is record 0. The column's type decides the form of the value, so a
        // number in a mixed column is stored as its text.
        QVariant& value = rows[r - firstData][c];
        if (types.at(c) == ftString)
            value = ACell.AsText();
        else if (types.at(c) == ftBoolean)
            value = ACell.number != 0;
        else
            value = ACell.number;
    });
    table->LoadRecords(rows);
    table->First();
    return table;
}

// Gives the path with forward slashes, which Qt takes on every platform: C:\data\a.xls becomes
// C:/data/a.xls.
QString NativePath(const QString& APath)
{
    QString path = APath.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Takes off one matching pair of brackets, double quotes or backticks. Single quotes stay, because
// they are part of a sheet's table name as SheetTableName builds it. The length test keeps a lone
// quote character from serving as both ends.
QString StripBrackets(const QString& AName)
{
    QString name = AName.trimmed();
    if (name.size() >= 2
        && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            || (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            || (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Splits "a","b",[c] at commas outside quotes and brackets.
QStringList SplitFieldList(const QString& AText)
{
    QStringList items;
    QString item;
    // Null while outside quotes and brackets; otherwise the character that ends the current quoted
    // part. Commas met before it belong to the name: "a,b",[c] gives two items.
    QChar closer;
    for (const QChar c : AText) {
        if (!closer.isNull()) {
            item += c;
            if (c == closer)
                closer = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            closer = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            item += c;
        } else if (c == QLatin1Char(',')) {
            items.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it. An empty text or a trailing comma therefore yields an
    // empty item, which ParseSelect refuses.
    items.append(item);
    return items;
}

} // namespace adoconnection_detail

// ---------------------------------------------------------------- TADOConnection

TADOConnection::~TADOConnection() = default;

void TADOConnection::SetConnectionString(const QString& AConnectionString)
{
    Close();
    m_connectionString = AConnectionString;
}

// Walks the items from left to right, so a ";" or "=" inside a quoted value is not taken for a
// separator: Data Source="C:/a;b.xls" gives C:/a;b.xls. The first item with the key wins. A
// missing key and an empty value both give an empty string.
QString TADOConnection::ConnectionStringValue(const QString& AConnectionString, const QString& AKey)
{
    // key=value items separated by ";", values possibly in double or single quotes.
    const QString s = AConnectionString;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        while (i < n && (s.at(i) == QLatin1Char(';') || s.at(i).isSpace()))
            ++i;
        const int eq = int(s.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s.at(i) == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (s.at(i) == QLatin1Char('"') || s.at(i) == QLatin1Char('\''))) {
            const QChar quote = s.at(i);
            const int end = int(s.indexOf(quote, i + 1));
            // A value whose closing quote is missing runs to the end of the string.
            value = end < 0 ? s.mid(i + 1) : s.mid(i + 1, end - i - 1);
            i = end < 0 ? n : end + 1;
            // Skips whatever stands between the closing quote and the next ";", so it cannot
            // become part of the next key.
            while (i < n && s.at(i) != QLatin1Char(';'))
                ++i;
        } else {
            const int end = int(s.indexOf(QLatin1Char(';'), i));
            value = (end < 0 ? s.mid(i) : s.mid(i, end - i)).trimmed();
            i = end < 0 ? n : end;
        }
        if (key.compare(AKey, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

// Resets the whole connection, so a failure halfway through a workbook leaves no tables behind.
// Returns false so that Open can end with it in one statement.
bool TADOConnection::Fail(const QString& AError)
{
    m_lastError = AError;
    m_tables.clear();
    m_connected = false;
    return false;
}

// Checks the provider, then the path, then the kind of source, and only then touches the disk.
// m_connected is set last, once the tables are in place.
bool TADOConnection::Open()
{
    using namespace adoconnection_detail;
    Close();
    m_lastError.clear();
    const QString provider = ConnectionStringValue(m_connectionString, QStringLiteral("Provider"));
    const QString lower = provider.toLower();
    const bool jet = lower.startsWith(QLatin1String("microsoft.jet.oledb.4.0"));
    const bool ace = lower.startsWith(QLatin1String("microsoft.ace.oledb.12.0"));
    if (!jet && !ace)
        return Fail(QStringLiteral("未找到提供程序“%1”，本程序只能读取Excel和csv文件。").arg(provider));
    const QString source
        = NativePath(ConnectionStringValue(m_connectionString, QStringLiteral("Data Source")));
    if (source.isEmpty())
        return Fail(QStringLiteral("未指定要打开的文件。"));
    const QString props = ConnectionStringValue(m_connectionString, QStringLiteral("Extended Properties"));
    // Only an explicit HDR=No turns the header row off. The choice is kept in a member because the
    // csv files of a folder are read after Open has returned.
    m_firstRowIsFieldName = !props.contains(
        QRegularExpression(QStringLiteral("HDR\\s*=\\s*No"), QRegularExpression::CaseInsensitiveOption));
    const bool excel = props.contains(QLatin1String("Excel"), Qt::CaseInsensitive);
    // Excel wins when the properties name both.
    const bool text = props.contains(QLatin1String("TEXT"), Qt::CaseInsensitive) && !excel;

    if (!excel && !text)
        return Fail(QStringLiteral("本程序不能打开Access数据库文件“%1”，请先将数据导出为Excel或csv文件。")
                        .arg(source));

    const QFileInfo info(source);
    if (text) {
        if (!info.isDir())
            return Fail(QStringLiteral("找不到文件夹“%1”。").arg(source));
        const QStringList files = QDir(source).entryList(
            {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // The files are only listed here. One that cannot be read is reported later by Table, and
        // a folder without matching files still connects, with no tables.
        for (const QString& file : files) {
            auto entry = std::make_unique<TableEntry>();
            entry->name = file;
            entry->csvPath = QDir(source).filePath(file);
            m_tables.push_back(std::move(entry));
        }
        m_connected = true;
        return true;
    }

    if (!info.isFile())
        return Fail(QStringLiteral("找不到文件“%1”。").arg(source));
    QString error;
    switch (TxSheetFile::DetectFormat(source)) {
    case TxSheetFile::fmtXlsx:
    case TxSheetFile::fmtXls: {
        const bool xlsx = TxSheetFile::DetectFormat(source) == TxSheetFile::fmtXlsx;
        // Jet is refused for xlsx content whatever the file's extension; TryOpenExcelFile relies
        // on this failure to go on to its second engine.
        if (xlsx && !ace)
            return Fail(QStringLiteral("外部表不是预期的格式（xlsx文件须用ACE引擎打开）。"));
        // One progress for the reading and the tables made of it.
        TUiWorkProgress progress(TxSheetFile::ReadingText());
        QList<TxSheet> sheets;
        const bool read = xlsx ? TxSheetFile::ReadXlsx(source, sheets, error)
                               : TxSheetFile::ReadXls(source, sheets, error);
        if (!read)
            return Fail(error);
        for (const TxSheet& sheet : sheets) {
            auto entry = std::make_unique<TableEntry>();
            entry->name = SheetTableName(sheet.name);
            // Sheets get their data right away and keep an empty csvPath, so Load has nothing to
            // do for them.
            entry->data = BuildTable(sheet, entry->name, m_firstRowIsFieldName);
            m_tables.push_back(std::move(entry));
        }
        break;
    }
    case TxSheetFile::fmtCsv: {
        auto entry = std::make_unique<TableEntry>();
        entry->name = info.fileName();
        entry->csvPath = source;
        // A single csv file is read now, so that a bad one makes Open fail. Load has already
        // stored its reason; passing it to Fail clears the rest of the state.
        if (!Load(*entry))
            return Fail(m_lastError);
        m_tables.push_back(std::move(entry));
        break;
    }
    default:
        return Fail(QStringLiteral("外部表不是预期的格式（“%1”不是Excel或csv文件）。").arg(source));
    }
    m_connected = true;
    return true;
}

// Destroys the tables, so pointers obtained from Table must not be used afterwards. The last error
// is left as it was.
void TADOConnection::Close()
{
    m_tables.clear();
    m_connected = false;
}

// Reads a csv table once and keeps it. After a failure data is still null, so the next call tries
// the file again.
bool TADOConnection::Load(TableEntry& AEntry)
{
    if (AEntry.data)
        return true;
    TUiWorkProgress progress(TxSheetFile::ReadingText());
    TxSheet sheet;
    QString error;
    if (!TxSheetFile::ReadCsv(AEntry.csvPath, sheet, error)) {
        m_lastError = error;
        return false;
    }
    AEntry.data = adoconnection_detail::BuildTable(sheet, AEntry.name, m_firstRowIsFieldName);
    return true;
}

// Expects the full table name: a sheet needs its "$" and, where SheetTableName added them, its
// single quotes. Brackets around it are optional.
TADOConnection::TableEntry* TADOConnection::FindEntry(const QString& ATableName)
{
    const QString name = adoconnection_detail::StripBrackets(ATableName);
    for (auto& entry : m_tables) {
        if (entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.get();
        // A csv table may also be named with "#" for the dot, as Jet shows it.
        if (!entry->csvPath.isEmpty()
            && QString(entry->name)
                    .replace(QLatin1Char('.'), QLatin1Char('#'))
                    .compare(name, Qt::CaseInsensitive)
                == 0)
            return entry.get();
    }
    return nullptr;
}

QStringList TADOConnection::GetTableNames() const
{
    QStringList names;
    for (const auto& entry : m_tables)
        names.append(entry->name);
    return names;
}

// The connection owns the returned table; it lives until Close, which SetConnectionString and Open
// also call. The first request for a csv file in a folder reads it here and may fail with the
// reader's reason.
TDataSet* TADOConnection::Table(const QString& ATableName)
{
    if (!m_connected) {
        m_lastError = QStringLiteral("连接尚未打开。");
        return nullptr;
    }
    TableEntry* entry = FindEntry(ATableName);
    if (!entry) {
        m_lastError = QStringLiteral("找不到表“%1”。").arg(ATableName);
        return nullptr;
    }
    return Load(*entry) ? entry->data.get() : nullptr;
}

bool TADOConnection::GetFieldNames(const QString& ATableName, QStringList& AFieldNames)
{
    // Cleared first, so after a failure the list is empty; GetSelectSQL builds on that.
    AFieldNames.clear();
    const TDataSet* table = Table(ATableName);
    if (!table)
        return false;
    AFieldNames = table->FieldNames();
    return true;
}

bool TADOConnection::ExecSQL(const QString& ASQL)
{
    // A name with blanks is matched only in brackets; a bare name ends at the first blank.
    static const QRegularExpression re(
        QStringLiteral("^\\s*delete\\s+(?:\\*\\s+)?from\\s+(\\[[^\\]]+\\]|\\S+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(ASQL);
    if (!m.hasMatch()) {
        m_lastError = QStringLiteral("不支持的SQL语句：%1").arg(ASQL);
        return false;
    }
    // A csv table not read yet is loaded first and then emptied. As its data stays set, Load does
    // not bring the rows back until the connection is opened again.
    TDataSet* table = Table(m.captured(1));
    if (!table)
        return false;
    if (!table->EmptyDataSet()) {
        // The reason lies in the table; it is copied because callers ask the connection.
        m_lastError = table->LastError();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TADOQuery

bool TADOQuery::ParseSelect(const QString& ASQL, QString& ATableName, QStringList& AFieldNames)
{
    using namespace adoconnection_detail;
    // The field part is matched lazily but the rest must reach the end of the text, so "from"
    // inside a quoted name does no harm: in Select "a from b" from [T$] the first try fails and
    // the table is T$.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+(\\[[^\\]]+\\]|`[^`]+`|\\S+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(ASQL);
    if (!m.hasMatch())
        return false;
    ATableName = StripBrackets(m.captured(2));
    AFieldNames.clear();
    const QString list = m.captured(1).trimmed();
    // The field list stays empty here, which TADOQuery::Open reads as all fields.
    if (list == QLatin1String("*"))
        return !ATableName.isEmpty();
    // One empty name refuses the whole statement, as in "a,,b". The outputs are meaningful only
    // when the result is true.
    for (const QString& item : SplitFieldList(list)) {
        const QString name = StripBrackets(item);
        if (name.isEmpty())
            return false;
        AFieldNames.append(name);
    }
    return !ATableName.isEmpty();
}

bool TADOQuery::Open()
{
    Close();
    // The fields of the previous select must go, since the new one may list others.
    ClearFields();
    QString tableName;
    QStringList fieldNames;
    QString error;
    QList<const TField*> sources;
    TDataSet* table = nullptr;
    // Each test needs the one before it to have passed. The table is set only by the last, so a
    // null table always comes with an error text.
    if (!m_connection || !m_connection->Connected())
        error = QStringLiteral("查询没有已打开的连接。");
    else if (!ParseSelect(m_sql, tableName, fieldNames))
        error = QStringLiteral("不支持的SQL语句：%1").arg(m_sql);
    else if (!(table = m_connection->Table(tableName)))
        error = m_connection->LastError();
    if (table) {
        // The full list is written back because the provider below captures it and reads the same
        // columns again on a reopen.
        if (fieldNames.isEmpty())
            fieldNames = table->FieldNames();
        for (const QString& name : fieldNames) {
            const TField* source = table->FindField(name);
            if (!source) {
                error = QStringLiteral("表“%1”中没有字段“%2”。").arg(tableName, name);
                break;
            }
            // A field listed twice gets a numbered name, as engines do.
            QString own = source->FieldName();
            // FindField looks in the query's own fields, not in the table's: Name listed twice
            // gives Name and Name1, both filled from the table's Name.
            for (int n = 1; FindField(own); ++n)
                own = source->FieldName() + QString::number(n);
            if (!AddField(own, source->DataType(), source->Size()))
                break;
            sources.append(source);
        }
    }
    if (!error.isEmpty()) {
        // A failed select also goes through the base class, with a provider that only reports the
        // reason. It replaces the provider of an earlier select, so reopening cannot bring the old
        // rows back.
        SetDataProvider([error](TDataSet&, QString& AError) {
            AError = error;
            return false;
        });
        return TDataSet::Open();
    }
    // A local copy lets the lambda capture the connection and not the query. A later SetConnection
    // takes effect only with the next TADOQuery::Open.
    TADOConnection* connection = m_connection;
    SetDataProvider([connection, tableName, fieldNames](TDataSet& ADataSet, QString& AError) {
        // The table is looked up by name on each run, because the connection may have been
        // reopened since and its old tables destroyed. The field pointers are fetched afresh for
        // the same reason.
        TDataSet* source = connection->Connected() ? connection->Table(tableName) : nullptr;
        if (!source) {
            AError = connection->LastError();
            return false;
        }
        QList<const TField*> fields;
        for (const QString& name : fieldNames) {
            const TField* f = source->FindField(name);
            if (!f) {
                AError = QStringLiteral("表“%1”中没有字段“%2”。").arg(tableName, name);
                return false;
            }
            fields.append(f);
        }
        QList<QList<QVariant>> rows;
        const int count = source->RecordCount();
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            QList<QVariant> row;
            row.reserve(fields.size());
            // Values follow the order of fieldNames, the order in which the query's own fields
            // were added.
            for (const TField* f : fields)
                row.append(source->ValueAt(i, f));
            rows.append(row);
        }
        if (!ADataSet.LoadRecords(rows)) {
            AError = ADataSet.LastError();
            return false;
        }
        return true;
    });
    // The qualified name matters: a bare Open would call this method again.
    return TDataSet::Open();
}
