/*
 * Uses one SQL script, carried as a Qt resource, both as a catalogue of table and column names and
 * as the recipe for a new database. SplitStatements cuts the text for both uses: ParseTables picks
 * the CREATE TABLE statements out of it, and ApplyTo executes them all in script order. The name
 * lookups go through Tables, which keeps the parsed result. CreateDatabase creates, applies and
 * detaches in that order, and reports an fb::Error from these steps as text in AError.
 */
#include "data/DbSchema.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/text/TextPrimitives.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace dbschema_detail {

// Splits at the commas that are not inside parentheses: NUMERIC(15,2)
// stays one item.
QStringList SplitTopLevel(const QString& AText)
{
    QStringList items;
    // In "A INTEGER, B NUMERIC(15,2)" the first comma is at depth 0 and splits; the second is at
    // depth 1 and stays in the text.
    int depth = 0;
    QString current;
    for (const QChar c : AText) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no comma after it, so it is added here unless it is blank.
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

// An identifier as the engine stores it: quoted names as written, others
// upper-cased.
QString StoredName(const QString& AName)
{
    // A lone quote mark both starts and ends with a quote; the length test keeps it from being
    // taken for a quoted name.
    if (AName.size() >= 2 && AName.startsWith(u'"') && AName.endsWith(u'"'))
        return AName.mid(1, AName.size() - 2);
    return prim::UpperAscii(AName);
}

// A path for the embedded engine, not "host:path" or "host/port:path".
bool IsLocalPath(const QString& ADatabase)
{
    return !ADatabase.contains(u':');
}

// The start of a statement for a message: its first line.
QString StatementHead(const QString& AStatement)
{
    const qsizetype eol = AStatement.indexOf(u'\n');
    return eol < 0 ? AStatement : AStatement.left(eol).trimmed() + QStringLiteral(" ...");
}

} // namespace dbschema_detail

QString TDbSchema::ScriptText()
{
    QFile file(QStringLiteral(":/res/SQL_Schema"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // A mark left in place would become part of the first statement and keep the "^CREATE" pattern
    // from matching it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList TDbSchema::SplitStatements(const QString& AScript)
{
    QStringList statements;
    QString current;
    const qsizetype n = AScript.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AScript.at(i);
        // At the last character this is a null QChar, so the two-character tests below fail
        // without reading past the end.
        const QChar next = i + 1 < n ? AScript.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            // A line comment: dropped up to the line end.
            while (i < n && AScript.at(i) != u'\n')
                ++i;
            // The loop stops on the line end and the for step passes it, so this newline stands in
            // for it and keeps the words on both sides apart.
            current += u'\n';
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = AScript.indexOf(QStringLiteral("*/"), i + 2);
            // Leaves i on the closing "/", which the for step passes. A comment that is not closed
            // swallows the rest of the script.
            i = end < 0 ? n : end + 1;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted text up to its closing quote (a doubled quote stays inside).
            qsizetype j = i + 1;
            while (j < n) {
                if (AScript.at(j) == c) {
                    if (j + 1 < n && AScript.at(j + 1) == c) {
                        // In 'it''s' the two middle quotes are stepped over as a pair, so the
                        // search ends at the last one.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Copies both quotes as well: an opening quote at 4 and a closing one at 8 give five
            // characters. Without a closing quote j reaches n, and qMin limits the copy to the
            // text that is left.
            current += AScript.mid(i, qMin(j, n - 1) - i + 1);
            i = j;
            continue;
        }
        if (c == u';') {
            // Blank pieces, as between two semicolons in a row, are not statements.
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QList<TDbSchemaTable> TDbSchema::ParseTables(const QString& AScript)
{
    // The match ends just behind the opening parenthesis, so its end is where the column list
    // begins. Anchoring at the start works because statements arrive trimmed and without comments.
    static const QRegularExpression head(
        QStringLiteral(R"(^CREATE\s+TABLE\s+("[^"]+"|\w+)\s*\()"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(
        QStringLiteral(R"(\s+NOT\s+NULL\b)"), QRegularExpression::CaseInsensitiveOption);
    QList<TDbSchemaTable> tables;
    for (const QString& statement : SplitStatements(AScript)) {
        const QRegularExpressionMatch m = head.match(statement);
        if (!m.hasMatch() || !statement.endsWith(u')'))
            continue;
        TDbSchemaTable table;
        table.Name = m.captured(1);
        const qsizetype bodyStart = m.capturedEnd(0);
        // Leaves out the closing parenthesis: for 60 characters with the body starting at 20, it
        // takes 39, up to index 58.
        const QString body = statement.mid(bodyStart, statement.size() - 1 - bodyStart);
        for (const QString& item : dbschema_detail::SplitTopLevel(body)) {
            // The first white space separates the name from the type. An item without any has no
            // type and is skipped.
            const qsizetype gap = item.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
            if (gap < 0)
                continue;
            const QString first = item.left(gap);
            if (prim::SameTextAscii(first, QStringLiteral("CONSTRAINT"))
                || prim::SameTextAscii(first, QStringLiteral("PRIMARY")))
                continue;
            TDbSchemaColumn column;
            column.Name = dbschema_detail::StoredName(first);
            QString type = item.mid(gap).trimmed();
            // Tested before remove, which changes the string in place: "INTEGER NOT NULL" sets the
            // flag and leaves "INTEGER" as the type.
            column.NotNull = type.contains(notNull);
            column.Type = type.remove(notNull).trimmed();
            table.Columns << column;
        }
        tables << table;
    }
    return tables;
}

const QList<TDbSchemaTable>& TDbSchema::Tables()
{
    // Filled on the first call and kept until the program ends, so the pointers FindTable returns
    // stay valid; callers do not own them.
    static const QList<TDbSchemaTable> tables = ParseTables(ScriptText());
    return tables;
}

const TDbSchemaTable* TDbSchema::FindTable(const QString& ATableName)
{
    const QString name = prim::Trim(ATableName);
    for (const TDbSchemaTable& table : Tables()) {
        if (prim::SameTextAscii(table.Name, name))
            return &table;
    }
    return nullptr;
}

bool TDbSchema::IsSchemaTable(const QString& ATableName)
{
    return FindTable(ATableName) != nullptr;
}

bool TDbSchema::IsSchemaField(const QString& ATableName, const QString& AFieldName)
{
    const TDbSchemaTable* table = FindTable(ATableName);
    if (!table)
        return false;
    const QString field = prim::Trim(AFieldName);
    for (const TDbSchemaColumn& column : table->Columns) {
        if (prim::SameTextAscii(column.Name, field))
            return true;
    }
    return false;
}

bool TDbSchema::ApplyTo(fb::Connection& AConnection, QString& AError)
{
    AError.clear();
    const QStringList statements = SplitStatements(ScriptText());
    // Without this check a missing resource would run no statements and count as success.
    if (statements.isEmpty()) {
        AError = QStringLiteral("TDbSchema.ApplyTo时出错\r\n缺少数据库结构脚本 SQL_Schema");
        return false;
    }
    // Declared outside the try block so that the handler can still name the statement that failed.
    QString current;
    try {
        fb::Transaction transaction(AConnection);
        for (const QString& statement : statements) {
            current = statement;
            // Statements committed before a failure stay in the database. ApplyTo does not undo
            // them; CreateDatabase deals with that for local files.
            transaction.start();
            fb::Statement(transaction, statement).execute();
            transaction.commit();
        }
        return true;
    } catch (const fb::Error& e) {
        AError = QStringLiteral("TDbSchema.ApplyTo时出错\r\n%1\r\n%2")
                     .arg(dbschema_detail::StatementHead(current), e.message());
        return false;
    }
}

bool TDbSchema::CreateDatabase(
    const fb::ConnectParams& AParams, QString& AError, const fb::CreateOptions& AOptions)
{
    AError.clear();
    const bool local = dbschema_detail::IsLocalPath(AParams.Database);
    // This check also protects the removal at the end: a local file deleted there cannot be one
    // that was found here.
    if (local && QFileInfo::exists(AParams.Database)) {
        AError
            = QStringLiteral("TDbSchema.CreateDatabase时出错\r\n数据库文件已存在：%1").arg(AParams.Database);
        return false;
    }
    fb::PrepareEnvironment();
    fb::Connection connection;
    try {
        connection.create(AParams, AOptions);
    } catch (const fb::Error& e) {
        AError = QStringLiteral("TDbSchema.CreateDatabase时出错\r\n%1").arg(e.message());
        return false;
    }
    const bool applied = ApplyTo(connection, AError);
    bool detached = true;
    // Detaches whether or not the structure was applied, and before the file is removed, since the
    // connection still uses it.
    try {
        connection.detach();
    } catch (const fb::Error& e) {
        detached = false;
        // After a failed ApplyTo its message is kept, because it names the first cause.
        if (applied)
            AError = QStringLiteral("TDbSchema.CreateDatabase时出错\r\n%1").arg(e.message());
    }
    if (!applied && local)
        QFile::remove(AParams.Database); // half a structure is worse than none
    return applied && detached;
}
