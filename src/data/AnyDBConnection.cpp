/*
 * Runs SQL on one Firebird connection, turning ":Name" placeholders into positional ones and
 * filling them from a list of named values. A named call goes through Translate to RunText, which
 * connects if needed, joins or starts a transaction, gets a statement from Prepare, binds it and
 * hands it to the caller's work. Prepared statements belong to the transaction object, so the
 * cached ones must go before that object is replaced. A text that is no row statement empties the
 * statement and schema caches before it runs; translations stay, since they depend on the text
 * alone.
 */
#include "data/AnyDBConnection.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbNamedParams.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"

#include <algorithm>

namespace anydbconnection_detail {

// Statements whose prepared form may be kept: they change rows, not the schema.
bool IsRowStatement(const QString& ASql)
{
    // The first word alone decides: "  Insert into T" gives "Insert". A text that opens with a
    // comment or a bracket gives an empty word, so it counts as no row statement and costs the
    // caches.
    qsizetype i = 0;
    while (i < ASql.size() && ASql.at(i).isSpace())
        ++i;
    qsizetype j = i;
    while (j < ASql.size() && ASql.at(j).isLetter())
        ++j;
    // Compared in place: a batch asks this for every row.
    const QStringView word = QStringView(ASql).mid(i, j - i);
    for (const QLatin1String row : {QLatin1String("select"), QLatin1String("insert"), QLatin1String("update"),
             QLatin1String("delete"), QLatin1String("merge"), QLatin1String("with")}) {
        // Equal length comes first, so "selected" is not taken for "select" and row.at(k) stays in
        // range.
        if (word.size() != row.size())
            continue;
        qsizetype k = 0;
        while (k < word.size() && prim::LowerAscii(word.at(k)) == row.at(k))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

bool EndsWithNoCase(const QString& AText, const QString& ATail)
{
    return AText.size() >= ATail.size() && prim::SameTextAscii(AText.right(ATail.size()), ATail);
}

// A long batch of distinct texts in one transaction must not grow without end.
constexpr int MaxPrepared = 128;
// At the limit the whole map is emptied, so no order of use has to be kept.
constexpr int MaxTranslations = 256;

} // namespace anydbconnection_detail

// --- TAnyDBBindValues ---

void TAnyDBBindValues::AddList(const TAnyFieldParamList& AList, bool ABlobTextIsWideString)
{
    // Room for every value at once: a row's insert grows the list no more.
    m_values.reserve(m_values.size() + size_t(AList.Count()));
    for (int i = 0; i < AList.Count(); ++i) {
        const TAnyFieldParam* p = AList.Items(i);
        TAnyDBBindValue v;
        v.FieldName = p->FieldName();
        switch (p->ParamValueType()) {
        // This continue ends the turn of the for loop, not just the switch, so Set is not reached.
        case vtExpress:
            continue;
        case vtVariant:
            v.Kind = TAnyDBBindValue::bkVariant;
            v.Value = p->VariantValue();
            break;
        case vtMemo:
            if (ABlobTextIsWideString) {
                const QString memo = p->MemoValue();
                v.Kind = TAnyDBBindValue::bkBytes;
                // UTF-16 takes two bytes per code unit, so "ab" goes as 4 bytes, without a
                // terminator. The array copies them, so memo may end with this block. An empty
                // memo is still set here, as zero bytes.
                v.Bytes = QByteArray(reinterpret_cast<const char*>(memo.utf16()), memo.size() * 2);
            } else {
                // Without an entry BindTo sends NULL, unless an earlier parameter of the same name
                // has set a value, which then stays.
                if (p->MemoValue().isEmpty())
                    continue;
                v.Kind = TAnyDBBindValue::bkText;
                v.Text = p->MemoValue();
            }
            break;
        case vtStream:
            v.Kind = TAnyDBBindValue::bkBytes;
            v.Bytes = p->StreamValue();
            break;
        }
        Set(p->ParamName(), v);
    }
}

// Overwriting in place keeps each name unique, which lets BindTo accept a match at position i
// without looking for another entry of that name.
void TAnyDBBindValues::Set(const QString& AName, const TAnyDBBindValue& AValue)
{
    for (auto& entry : m_values) {
        if (prim::SameTextAscii(entry.first, AName)) {
            entry.second = AValue;
            return;
        }
    }
    m_values.emplace_back(AName, AValue);
}

// The result points into the vector, so it holds only until the next Set or AddList, which may
// move or overwrite the entry.
const TAnyDBBindValue* TAnyDBBindValues::Find(const QString& AName) const
{
    for (const auto& entry : m_values) {
        if (prim::SameTextAscii(entry.first, AName))
            return &entry.second;
    }
    return nullptr;
}

void TAnyDBBindValues::BindTo(fb::Statement& AStatement, const QStringList& ANames) const
{
    // Stopping at the shorter of the two keeps both the name index and the parameter index in
    // range.
    const int count = std::min<int>(int(ANames.size()), AStatement.paramCount());
    for (int i = 0; i < count; ++i) {
        // Values mostly come in the order of their placeholders (names are unique).
        const bool inPlace
            = size_t(i) < m_values.size() && prim::SameTextAscii(m_values[size_t(i)].first, ANames.at(i));
        // With values A, B and placeholders A, B, A, the first two match by position; index 2 lies
        // past the list, so Find supplies A again.
        const TAnyDBBindValue* v = inPlace ? &m_values[size_t(i)].second : Find(ANames.at(i));
        if (!v) {
            AStatement.setNull(i);
            continue;
        }
        switch (v->Kind) {
        case TAnyDBBindValue::bkText:
            AStatement.setString(i, v->Text);
            continue;
        case TAnyDBBindValue::bkBytes:
            AStatement.setBytes(i, v->Bytes);
            continue;
        case TAnyDBBindValue::bkVariant:
            break;
        }
        // Only bkVariant gets here; the other kinds have moved on to the next placeholder.
        BindVariant(AStatement, i, v->Value, v->FieldName);
    }
}

void TAnyDBBindValues::BindVariant(
    fb::Statement& AStatement, int AIndex, const QVariant& AValue, const QString& AFieldName)
{
    const int i = AIndex;
    const QVariant& value = AValue;
    // Two cases count as NULL: a variant never given a value, and one that has a type but no
    // value. A variant holding an empty text is neither and goes on as text.
    if (!value.isValid() || value.isNull()) {
        AStatement.setNull(i);
        return;
    }
    const int type = value.typeId();
    // Most values are texts: sent as setVariant would, without its copy.
    if (type == QMetaType::QString) {
        AStatement.setString(i, *static_cast<const QString*>(value.constData()));
        return;
    }
    // This type marks itself as a date-time, so the field name is not asked, as it is for a bare
    // double below.
    if (type == qMetaTypeId<TVarDateTime>()) {
        AStatement.setDateTime(i, value.value<TVarDateTime>().Value);
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        // The field's name decides, not the placeholder's: 45000.5 for "CreateDateTime" goes as a
        // date-time, the same number for "Price" as a plain double.
        if (anydbconnection_detail::EndsWithNoCase(AFieldName, QStringLiteral("DateTime")))
            AStatement.setDateTime(i, value.toDouble());
        else
            AStatement.setDouble(i, value.toDouble());
    } else if (type == QMetaType::Bool) {
        // Flags live in SMALLINT columns; only a BOOLEAN column takes a Boolean.
        if (AStatement.param(i).Type == int(fb::SqlType::Boolean))
            AStatement.setBool(i, value.toBool());
        else
            AStatement.setInt(i, value.toBool() ? 1 : 0);
    } else {
        AStatement.setVariant(i, value);
    }
}

// --- TAnyDBConnection ---

TAnyDBConnection::TAnyDBConnection()
    : m_alive(std::make_shared<const bool>(true))
{
}

// After Close the members go in reverse order of declaration: the cached statements before
// m_transaction, and that before the m_connection it refers to. Keep that order in the class.
TAnyDBConnection::~TAnyDBConnection()
{
    Close();
}

void TAnyDBConnection::SetConnectionParams(const TFirebirdConnectionParams& AParams)
{
    Close();
    m_params = AParams;
}

void TAnyDBConnection::SetLockTimeoutSeconds(int ASeconds)
{
    // Values outside the range are pulled in: 0 becomes 1, 5000 becomes 3600.
    m_lockTimeout = std::clamp(ASeconds, 1, 3600);
    // The wait is fixed when the transaction object is built, so an idle one is discarded and
    // Transaction() builds the next with the new wait. A running one is left alone;
    // StartTransaction compares the waits later.
    if (m_transaction && !m_transaction->isActive()) {
        DropPrepared(); // they run in the transaction object they were prepared in
        m_transaction.reset();
    }
}

void TAnyDBConnection::Open()
{
    if (m_connection.isConnected())
        return;
    // The parameters may now name another database, or the schema may have changed while detached,
    // so nothing remembered is carried over.
    SchemaMayChange();
    m_connection.attach(m_params.ToConnectParams());
}

void TAnyDBConnection::Close()
{
    DropPrepared();
    SchemaMayChange();
    // The caches have let go of their statements by now, so the rollback comes after them and
    // before the detach. The transaction object itself is kept for use after the next Open.
    if (m_transaction && m_transaction->isActive()) {
        try {
            m_transaction->rollback();
        } catch (const fb::Error&) {
            // The link is going away; the server drops the work with it.
        }
    }
    try {
        m_connection.detach();
    } catch (const fb::Error&) {
        // Detached all the same.
    }
}

bool TAnyDBConnection::Connected() const
{
    return m_connection.isConnected();
}

fb::Transaction& TAnyDBConnection::Transaction()
{
    // Built on first use or after a reset, but not started: callers check isActive() and start it
    // themselves.
    if (!m_transaction) {
        fb::TransactionOptions o;
        o.LockTimeoutSeconds = m_lockTimeout;
        m_transaction = std::make_unique<fb::Transaction>(m_connection, o);
    }
    return *m_transaction;
}

bool TAnyDBConnection::InTransaction() const
{
    return m_transaction && m_transaction->isActive();
}

void TAnyDBConnection::StartTransaction()
{
    if (!m_connection.isConnected()) {
        if (m_params.AliasName.isEmpty())
            throw fb::Error(QStringLiteral("数据库未连接"));
        Open();
    }
    // Catches a wait changed while a transaction ran: set from 5 to 30 then, the old object could
    // not be replaced until now.
    if (m_transaction && !m_transaction->isActive()
        && m_transaction->options().LockTimeoutSeconds != m_lockTimeout) {
        DropPrepared();
        m_transaction.reset();
    }
    Transaction().start();
}

void TAnyDBConnection::Commit()
{
    Transaction().commit();
}

void TAnyDBConnection::Rollback()
{
    Transaction().rollback();
}

void TAnyDBConnection::DropPrepared()
{
    // Only the cache's references go; a statement RunText is holding lives until that call ends.
    // The epoch rises even when the cache was empty, so a caller that noted 7 and now reads 8 must
    // prepare again.
    m_lastPrepared = {};
    m_prepared.clear();
    ++m_preparedEpoch;
}

std::unique_ptr<fb::Statement> TAnyDBConnection::PrepareInTransaction(const QString& ASql)
{
    if (!m_connection.isConnected() || !InTransaction())
        throw fb::Error(QStringLiteral("没有正在进行的事务"));
    // The text is not translated and the statement stays out of m_prepared, so DropPrepared cannot
    // release it; the changed epoch is what tells the caller.
    return std::make_unique<fb::Statement>(Transaction(), ASql);
}

void TAnyDBConnection::SchemaMayChange()
{
    DropPrepared();
    // Without this a table dropped on this connection would still be reported as existing.
    m_knownTables.clear();
    m_knownFields.clear();
}

// The reference points into m_translations and ends with the next insert or clear, so it must be
// copied before other SQL runs.
const std::pair<QString, QStringList>& TAnyDBConnection::Translate(const QString& ASql)
{
    auto it = m_translations.find(ASql);
    if (it == m_translations.end()) {
        if (m_translations.size() >= anydbconnection_detail::MaxTranslations)
            m_translations.clear();
        QStringList names;
        QString translated = fb::TranslateNamedParams(ASql, names);
        it = m_translations.insert(ASql, {std::move(translated), std::move(names)});
    }
    return it.value();
}

std::shared_ptr<fb::Statement> TAnyDBConnection::Prepare(const QString& ATranslated, bool AReuse)
{
    if (AReuse) {
        // The same text object as the last one asked for (a batch's rows):
        // its statement without hashing the text again.
        const QString& last = m_lastPrepared.first;
        // Comparing addresses is enough because m_lastPrepared.first shares the text's buffer:
        // while it is held, the address cannot pass to a different text, and a writer would detach
        // to a copy.
        if (m_lastPrepared.second && last.constData() == ATranslated.constData()
            && last.size() == ATranslated.size() && !m_lastPrepared.second->isOpen())
            return m_lastPrepared.second;
        const auto it = m_prepared.constFind(ATranslated);
        // One whose cursor a caller further up still reads is not taken over.
        if (it != m_prepared.constEnd() && !it.value()->isOpen()) {
            // Keeps the caller's own text object rather than the stored key, so that its next row
            // matches by address.
            m_lastPrepared = {ATranslated, it.value()};
            return it.value();
        }
    }
    auto statement = std::make_shared<fb::Statement>(Transaction(), ATranslated);
    if (!AReuse)
        return statement;
    // The epoch is left alone: this only limits the size, and statements that callers own stay
    // valid.
    if (m_prepared.size() >= anydbconnection_detail::MaxPrepared) {
        m_lastPrepared = {};
        m_prepared.clear();
    }
    // Replaces an entry of the same text whose cursor was still open; the RunText call reading it
    // keeps it alive through its held pointer.
    m_prepared.insert(ATranslated, statement);
    m_lastPrepared = {ATranslated, statement};
    return statement;
}

void TAnyDBConnection::Run(
    const QString& ASql, const TAnyDBBindValues& AValues, const std::function<void(fb::Statement&)>& AWork)
{
    // A copy (shared, cheap): work run below may translate other texts.
    // Not a structured binding: a lambda may not capture one before C++20's
    // rule, which Clang 14 lacks.
    const std::pair<QString, QStringList> translated = Translate(ASql);
    const QStringList& names = translated.second;
    RunText(
        translated.first, [&](fb::Statement& st) { AValues.BindTo(st, names); }, AWork);
}

void TAnyDBConnection::RunText(const QString& ATranslated, const std::function<void(fb::Statement&)>& ABind,
    const std::function<void(fb::Statement&)>& AWork)
{
    if (!m_connection.isConnected()) {
        // As the original connection did: a statement on a configured but
        // closed connection connects first.
        if (m_params.AliasName.isEmpty())
            throw fb::Error(QStringLiteral("数据库未连接"));
        Open();
    }
    const bool rowStatement = anydbconnection_detail::IsRowStatement(ATranslated);
    // Done before the statement runs, so that no cached statement still refers to a table it is
    // about to alter.
    if (!rowStatement)
        SchemaMayChange();
    fb::Transaction& t = Transaction();
    // Must be read before start(), after which isActive() no longer tells whose transaction it is.
    // A call nested in AWork finds it active and so leaves the commit to the outer call.
    const bool own = !t.isActive();
    if (own)
        t.start();
    // Held here, not only by the cache: work run below may empty the cache.
    // Outlives the try block: the handler still closes its cursor.
    std::shared_ptr<fb::Statement> held;
    fb::Statement* used = nullptr;
    try {
        held = Prepare(ATranslated, rowStatement);
        fb::Statement& st = *held;
        used = &st;
        // A reused statement may still carry the values of the row before.
        st.clearParams();
        ABind(st);
        AWork(st);
        if (st.isOpen())
            st.close();
        // From here a failure can only come from the commit, and the handler need not touch the
        // statement.
        used = nullptr;
        if (own)
            t.commit();
    } catch (const fb::Error&) {
        if (used && used->isOpen()) {
            try {
                used->close();
            } catch (const fb::Error&) {
            }
        }
        // Also covers a failed commit, which leaves the transaction running. In a caller's
        // transaction nothing is rolled back here; that decision stays with the caller.
        if (own && t.isActive()) {
            try {
                t.rollback();
            } catch (const fb::Error&) {
            }
        }
        // The inner handlers swallow their own errors, so this passes on the first one, the real
        // cause.
        throw;
    }
}

qint64 TAnyDBConnection::ExecPositional(const QString& ASql, const std::function<void(fb::Statement&)>& ABind)
{
    RunText(ASql, ABind, [](fb::Statement& st) { st.executeUncounted(); });
    return 1;
}

qint64 TAnyDBConnection::ExecSql(const QString& ASql, const TAnyDBBindValues& AValues)
{
    qint64 rows = 0;
    Run(ASql, AValues, [&rows](fb::Statement& st) {
        // The prepared statement is asked, not the text, since "with" or "select" alone does not
        // settle how it must be run.
        if (st.hasCursor()) {
            // A select run as a command: its rows are not wanted.
            st.open();
            st.close();
            rows = 0;
        } else {
            rows = st.execute();
        }
    });
    return rows;
}

void TAnyDBConnection::OpenSql(
    const QString& ASql, const TAnyDBBindValues& AValues, const std::function<void(fb::Statement&)>& ARead)
{
    Run(ASql, AValues, [&ARead](fb::Statement& st) {
        // RunText closes the cursor once ARead returns. An fb::Error thrown by ARead also ends
        // there, with a rollback if the transaction was the call's own.
        st.open();
        ARead(st);
    });
}

bool TAnyDBConnection::TableExists(const QString& ATableName)
{
    if (m_knownTables.contains(ATableName))
        return true;
    // Firebird stores unquoted names in upper case, so "orders" must be looked up as "ORDERS".
    const QString name = prim::UpperAscii(prim::Trim(ATableName));
    if (!TAnyFieldParamList::IsSqlIdentifier(name))
        return false;
    if (m_knownTables.contains(name))
        return true;
    TAnyDBBindValues values;
    TAnyDBBindValue v;
    v.Value = name;
    values.Set(QStringLiteral("T"), v);
    bool found = false;
    OpenSql(QStringLiteral("select 1 from rdb$relations where rdb$relation_name = :T"), values,
        [&found](fb::Statement& st) { found = st.fetch(); });
    // Only a hit is remembered: a missing table may be created later by another connection, so it
    // is asked for each time.
    if (found) {
        m_knownTables.insert(name);
        // The name as callers write it, so the next look-up is one hash probe.
        m_knownTables.insert(ATableName);
    }
    return found;
}

bool TAnyDBConnection::FieldExists(const QString& ATableName, const QString& AFieldName)
{
    const QString table = prim::UpperAscii(prim::Trim(ATableName));
    const QString field = prim::UpperAscii(prim::Trim(AFieldName));
    if (!TAnyFieldParamList::IsSqlIdentifier(table) || !TAnyFieldParamList::IsSqlIdentifier(field))
        return false;
    // " orders " and "id" share the key "ORDERS.ID" with any other spelling of the two.
    const QString key = table + u'.' + field;
    if (m_knownFields.contains(key))
        return true;
    TAnyDBBindValues values;
    TAnyDBBindValue v;
    v.Value = table;
    values.Set(QStringLiteral("T"), v);
    v.Value = field;
    values.Set(QStringLiteral("F"), v);
    bool found = false;
    OpenSql(QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = :T and "
                           "rdb$field_name = :F"),
        values, [&found](fb::Statement& st) { found = st.fetch(); });
    if (found) {
        m_knownFields.insert(key);
        // A field that was found proves its table too, which saves TableExists a query.
        m_knownTables.insert(table);
    }
    return found;
}
