/*
 * Makes an opened table editable: Open looks up the primary key in Firebird's system tables, then
 * selects the whole table through the base query. Hooks set in the constructor turn a post into an
 * insert or update and a delete into a delete statement, run on the same connection. Updates and
 * deletes find their row by the key names Open collected, so Open must come first. Values travel
 * as bound parameters, while table and column names are part of the SQL text.
 */
#include "data/FbTable.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"

namespace fbtable_detail {

// A column name from the table's own metadata, quoted so it is used exactly.
QString QuotedColumn(const QString& AName)
{
    // An embedded quote is doubled, so a column named A"B becomes "A""B".
    QString name = AName;
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

QVariant BindValueOf(const TField& AField)
{
    // Null is tested first, so an empty date field is bound as null and not as a date value.
    if (AField.IsNull())
        return QVariant();
    if (TField::IsDateTimeType(AField.DataType()))
        return QVariant::fromValue(TVarDateTime(AField.AsDateTime()));
    return AField.AsVariant();
}

void SetValue(TAnyDBBindValues& AValues, const QString& AName, const QVariant& AValue)
{
    TAnyDBBindValue v;
    v.Value = AValue;
    AValues.Set(AName, v);
}

} // namespace fbtable_detail

TFbTable::TFbTable(TAnyDBConnection* AConnection, const QString& ATableName)
    : TFbQuery(AConnection)
    , m_tableName(ATableName)
{
    // The key is taken before the user can change it, so an edit that alters a key column still
    // addresses the stored row by its old key.
    BeforeEdit = [this](TDataSet&, QString&) {
        m_editKey = CurrentKeyValues();
        return true;
    };
    BeforePost = [this](TDataSet&, QString& AError) { return WriteRecord(AError); };
    BeforeDelete = [this](TDataSet&, QString& AError) { return DeleteRecord(AError); };
}

bool TFbTable::Open()
{
    // State from an earlier Open goes first. m_openTable stays empty until the key lookup has
    // succeeded, and WriteRecord and DeleteRecord refuse to run while it is empty.
    m_tableError.clear();
    m_openTable.clear();
    m_keyFields.clear();
    m_editKey.clear();
    const QString table = prim::Trim(m_tableName);
    // The name is put into the SQL text unquoted and cannot be bound as a parameter, so anything
    // but a plain identifier is refused here.
    if (!TAnyFieldParamList::IsSqlIdentifier(table)) {
        Close();
        m_tableError = QStringLiteral("表名无效：%1").arg(m_tableName);
        return false;
    }
    if (!Connection()) {
        Close();
        m_tableError = QStringLiteral("查询没有数据库连接");
        return false;
    }
    try {
        TAnyDBBindValues values;
        // Firebird stores unquoted names in upper case, so "orders" is looked up as "ORDERS".
        fbtable_detail::SetValue(values, QStringLiteral("T"), prim::UpperAscii(table));
        Connection()->OpenSql(
            QStringLiteral("select trim(s.rdb$field_name) from rdb$relation_constraints c "
                           "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                           "where c.rdb$constraint_type = 'PRIMARY KEY' and c.rdb$relation_name = :T "
                           "order by s.rdb$field_position"),
            values, [this](fb::Statement& st) {
                // Rows arrive in key position order, which fixes the order of m_keyFields. A table
                // without a primary key leaves the list empty and still opens.
                while (st.fetch())
                    m_keyFields << st.value(0).toString();
            });
    } catch (const fb::Error& e) {
        Close();
        m_tableError = e.message();
        return false;
    }
    m_openTable = table;
    SetSQL(QStringLiteral("select * from %1").arg(table));
    return TFbQuery::Open();
}

QString TFbTable::ErrorText() const
{
    // An error from the table's own checks wins; otherwise the query's error is given.
    return m_tableError.isEmpty() ? TFbQuery::ErrorText() : m_tableError;
}

// Gives one value per key field, in the order of m_keyFields; a key column without a field yields
// an empty variant, so the positions still match.
QVariantList TFbTable::CurrentKeyValues() const
{
    QVariantList values;
    for (const QString& name : m_keyFields) {
        const TField* field = FindField(name);
        values << (field ? fbtable_detail::BindValueOf(*field) : QVariant());
    }
    return values;
}

bool TFbTable::KeyCondition(
    const QVariantList& AKeyValues, QString& AWhere, TAnyDBBindValues& AValues, QString& AError) const
{
    // Without this check a table with no key would get an empty condition, and the statement would
    // reach every row.
    if (m_keyFields.isEmpty() || AKeyValues.size() != m_keyFields.size()) {
        AError = QStringLiteral("表%1没有主键，不能修改或删除记录").arg(m_tableName);
        return false;
    }
    QStringList parts;
    for (int i = 0; i < m_keyFields.size(); ++i) {
        // Key parameters are K0, K1 and so on, apart from the P0, P1 of WriteRecord, because an
        // update binds both sets in one list.
        const QString param = QStringLiteral("K%1").arg(i);
        parts << QStringLiteral("%1=:%2").arg(fbtable_detail::QuotedColumn(m_keyFields.at(i)), param);
        fbtable_detail::SetValue(AValues, param, AKeyValues.at(i));
    }
    AWhere = QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
    return true;
}

bool TFbTable::WriteRecord(QString& AError)
{
    if (!Connection() || m_openTable.isEmpty()) {
        AError = QStringLiteral("查询没有数据库连接");
        return false;
    }
    const bool inserting = State() == dsInsert;
    TAnyDBBindValues values;
    QStringList columns;
    QStringList params;
    for (int i = 0; i < DataFieldCount(); ++i) {
        const TField* field = DataField(i);
        const QString param = QStringLiteral("P%1").arg(i);
        columns << fbtable_detail::QuotedColumn(field->FieldName());
        params << param;
        fbtable_detail::SetValue(values, param, fbtable_detail::BindValueOf(*field));
    }
    QString sql;
    if (inserting) {
        // With fields ID and NAME in table orders this gives: insert into orders ("ID","NAME")
        // values (:P0,:P1).
        sql = QStringLiteral("insert into %1 (%2) values (:%3)")
                  .arg(m_openTable, columns.join(u','), params.join(QStringLiteral(",:")));
    } else {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets << QStringLiteral("%1=:%2").arg(columns.at(i), params.at(i));
        QString where;
        const QVariantList key = m_editKey.isEmpty() ? CurrentKeyValues() : m_editKey;
        if (!KeyCondition(key, where, values, AError))
            return false;
        sql = QStringLiteral("update %1 set %2%3").arg(m_openTable, sets.join(u','), where);
    }
    try {
        Connection()->ExecSql(sql, values);
    } catch (const fb::Error& e) {
        AError = e.message();
        return false;
    }
    // Dropped only after success: when the statement fails, the old key remains for another
    // attempt at the same edit.
    m_editKey.clear();
    return true;
}

bool TFbTable::DeleteRecord(QString& AError)
{
    if (State() == dsInsert)
        return true; // only a pending insert goes; nothing is stored yet
    if (!Connection() || m_openTable.isEmpty()) {
        AError = QStringLiteral("查询没有数据库连接");
        return false;
    }
    QString where;
    TAnyDBBindValues values;
    if (!KeyCondition(CurrentKeyValues(), where, values, AError))
        return false;
    try {
        Connection()->ExecSql(QStringLiteral("delete from %1%2").arg(m_openTable, where), values);
    } catch (const fb::Error& e) {
        AError = e.message();
        return false;
    }
    return true;
}
