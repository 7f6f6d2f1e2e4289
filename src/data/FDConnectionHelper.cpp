/*
 * Asks a TAnyDBConnection for key maxima and schema facts by building short selects, running them
 * through OpenSql with a callback that reads the rows, and turning fb::Error into a return value.
 * The key functions go from SplitNames through MaxOver to MaxOfTable, with NextOf adding one at
 * the end; the name lookups go through ReadNames and compare in ContainsNoCase. Names that become
 * part of a key statement pass CheckNames first, while values are bound as parameters. No state is
 * kept between calls.
 */
#include "data/FDConnectionHelper.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <limits>

namespace fdconnectionhelper_detail {

// Table names of a list: every separator becomes "|", names are trimmed,
// "?" removed, empty names dropped.
QStringList SplitNames(const QString& ANames, const QString& ASeparators)
{
    // With KeySeparators, "T1, ?T2;;T3" first becomes "T1| ?T2||T3" and then gives T1, T2 and T3.
    QString text = ANames;
    for (QChar& c : text) {
        if (ASeparators.contains(c))
            c = u'|';
    }
    QStringList names;
    for (QString name : text.split(u'|')) {
        // "?" goes before the trim, so blanks that stood behind it are trimmed too, and a name
        // made of "?" alone ends up empty and is dropped.
        name.remove(u'?');
        name = prim::Trim(name);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The two sets differ on purpose of use: with KeySeparators "A-B" is two tables, with
// WhereSeparators it stays one name. "|" is in neither because SplitNames splits at it anyway.
const QString KeySeparators = QStringLiteral(",;\\/-");
const QString WhereSeparators = QStringLiteral(",;/\\，；");

void SetValue(TAnyDBBindValues& AValues, const QString& AName, const QVariant& AValue)
{
    TAnyDBBindValue v;
    v.Value = AValue;
    AValues.Set(AName, v);
}

// Stops at the first name that is no identifier and names it in AError, which is otherwise left
// untouched.
bool CheckNames(const QStringList& ANames, QString& AError)
{
    for (const QString& name : ANames) {
        if (!TAnyFieldParamList::IsSqlIdentifier(name)) {
            AError = QStringLiteral("表名或字段名无效：%1").arg(name);
            return false;
        }
    }
    return true;
}

// The largest value of the key in one table (0 for no row or only nulls);
// false with the table and the reason in AError.
bool MaxOfTable(TAnyDBConnection& AConnection, const QString& ATable, const QString& AKeyField,
    const QString& AWhereName, const int* AWhereValue, qint64& AMax, QString& AError)
{
    // Table and column names cannot be bound as parameters, so they are checked here before they
    // are put into the text. The where name is checked only when there is a where value, since it
    // is unused otherwise.
    QStringList names {ATable, AKeyField};
    if (AWhereValue)
        names << AWhereName;
    if (!CheckNames(names, AError))
        return false;
    QString sql = QStringLiteral("Select Max(%1) from %2").arg(AKeyField, ATable);
    TAnyDBBindValues values;
    if (AWhereValue) {
        // The compared value is bound, unlike the names, so it never becomes part of the statement
        // text.
        sql += QStringLiteral(" where %1=:AWhereValue").arg(AWhereName);
        SetValue(values, QStringLiteral("AWhereValue"), *AWhereValue);
    }
    AMax = 0;
    try {
        bool ok = true;
        AConnection.OpenSql(sql, values, [&](fb::Statement& st) {
            // Max over no rows, or over nulls only, still returns one row holding NULL. AMax then
            // keeps the 0 set above and ok stays true.
            if (!st.fetch() || st.isNull(0))
                return;
            const QVariant v = st.value(0);
            // A maximum may arrive as a TBcd. It counts as an integer only with Scale 0; with
            // another scale, Value alone would not be the number, so ok turns false and the table
            // is reported.
            if (v.typeId() == qMetaTypeId<TBcd>()) {
                const TBcd bcd = v.value<TBcd>();
                ok = bcd.Scale == 0;
                AMax = bcd.Value;
            } else {
                AMax = v.toLongLong(&ok);
            }
        });
        // The verdict is reached inside the callback but acted on here, after OpenSql has
        // returned.
        if (!ok) {
            AError = QStringLiteral("%1.%2 不是整数字段").arg(ATable, AKeyField);
            return false;
        }
    } catch (const fb::Error& e) {
        AError = QStringLiteral("%1: %2").arg(ATable, e.message());
        return false;
    }
    return true;
}

// Takes the largest of the per-table maxima. The where value goes to the first table alone: if
// that table's matching rows reach 40 and the second table reaches 55, the result is 55. The first
// table that fails ends the loop with -1. A list without names runs no query and gives 0.
int MaxOver(TAnyDBConnection& AConnection, const QStringList& ATables, const QString& AKeyField,
    const QString& AWhereName, const int* AWhereValue, QString& AError)
{
    AError.clear();
    // Starting at 0 keeps negative maxima out of the result, so a returned -1 can mean nothing but
    // failure.
    qint64 result = 0;
    for (int i = 0; i < ATables.size(); ++i) {
        qint64 max = 0;
        if (!MaxOfTable(AConnection, ATables.at(i), AKeyField, AWhereName, i == 0 ? AWhereValue : nullptr,
                max, AError))
            return -1;
        if (max >= result)
            result = max;
    }
    // The maxima are compared as 64-bit values and narrowed only after this test; 2147483648 gives
    // -1 and a message instead of a wrapped key.
    if (result > std::numeric_limits<int>::max()) {
        AError = QStringLiteral("%1 的值超出整数范围").arg(AKeyField);
        return -1;
    }
    return int(result);
}

// A maximum of 41 gives 42, and 0 for empty tables gives 1. A negative AMax is the failure mark of
// MaxOver, whose message in AError is left as it is. At 2147483647 adding one would overflow the
// int, so that case gives 0 with its own message.
int NextOf(int AMax, const QString& AKeyField, QString& AError)
{
    if (AMax < 0)
        return 0;
    if (AMax == std::numeric_limits<int>::max()) {
        AError = QStringLiteral("%1 已达到最大值，不能再生成新的编号").arg(AKeyField);
        return 0;
    }
    return AMax + 1;
}

// One column of text from a query on the system tables.
bool ReadNames(
    TAnyDBConnection& AConnection, const QString& ASql, const TAnyDBBindValues& AValues, QStringList& ANames)
{
    ANames.clear();
    try {
        AConnection.OpenSql(ASql, AValues, [&ANames](fb::Statement& st) {
            // The system tables hold names in blank-padded columns, so each name is trimmed here.
            // ContainsNoCase relies on that, as it trims only the name it looks for.
            while (st.fetch())
                ANames << st.value(0).toString().trimmed();
        });
    } catch (const fb::Error&) {
        // Names read before the failure are dropped, so a caller never takes part of a list for
        // the whole.
        ANames.clear();
        return false;
    }
    return true;
}

void FillList(TStrings& AList, const QStringList& ANames)
{
    AList.Clear();
    AList.AddStrings(ANames);
}

bool ContainsNoCase(const QStringList& ANames, const QString& AName)
{
    const QString name = prim::Trim(AName);
    for (const QString& n : ANames) {
        if (prim::SameTextAscii(n, name))
            return true;
    }
    return false;
}

// The result of ReadNames is not passed on: a failed query looks like a database without tables,
// and the existence checks built on this then answer false.
QStringList TableNames(TAnyDBConnection& AConnection)
{
    QStringList names;
    ReadNames(AConnection,
        QStringLiteral("select rdb$relation_name from rdb$relations "
                       "where coalesce(rdb$system_flag, 0) = 0 order by rdb$relation_name"),
        TAnyDBBindValues(), names);
    return names;
}

QStringList FieldNames(TAnyDBConnection& AConnection, const QString& ATableName)
{
    TAnyDBBindValues values;
    // The statement compares with upper(trim(...)), so the bound name has to be trimmed and in
    // upper case as well, or nothing would match.
    SetValue(values, QStringLiteral("T"), prim::UpperAscii(prim::Trim(ATableName)));
    QStringList names;
    ReadNames(AConnection,
        QStringLiteral("select rdb$field_name from rdb$relation_fields "
                       "where upper(trim(rdb$relation_name)) = :T order by rdb$field_position"),
        values, names);
    return names;
}

} // namespace fdconnectionhelper_detail

namespace TFDConnectionHelper {

namespace fdch = fdconnectionhelper_detail;

int GetMaxKeyID(
    TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName, QString& AError)
{
    return fdch::MaxOver(AConnection, fdch::SplitNames(ATableNames, fdch::KeySeparators),
        prim::Trim(AKeyFieldName), QString(), nullptr, AError);
}

int GetMaxKeyID(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName)
{
    QString error;
    return GetMaxKeyID(AConnection, ATableNames, AKeyFieldName, error);
}

int GetMaxKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName,
    int AWhereValue, const QString& AWhereName, QString& AError)
{
    return fdch::MaxOver(AConnection, fdch::SplitNames(ATableNames, fdch::WhereSeparators),
        prim::Trim(AKeyFieldName), prim::Trim(AWhereName), &AWhereValue, AError);
}

int GetMaxKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName,
    int AWhereValue, const QString& AWhereName)
{
    QString error;
    return GetMaxKeyID_Where(AConnection, ATableNames, AKeyFieldName, AWhereValue, AWhereName, error);
}

// The inner call has finished before NextOf runs, so AError already holds its message if the
// maximum could not be read, and NextOf keeps it.
int GetNextKeyID(
    TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName, QString& AError)
{
    return fdch::NextOf(GetMaxKeyID(AConnection, ATableNames, AKeyFieldName, AError), AKeyFieldName, AError);
}

int GetNextKeyID(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName)
{
    QString error;
    return GetNextKeyID(AConnection, ATableNames, AKeyFieldName, error);
}

int GetNextKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames,
    const QString& AKeyFieldName, int AWhereValue, const QString& AWhereName, QString& AError)
{
    return fdch::NextOf(
        GetMaxKeyID_Where(AConnection, ATableNames, AKeyFieldName, AWhereValue, AWhereName, AError),
        AKeyFieldName, AError);
}

int GetNextKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames,
    const QString& AKeyFieldName, int AWhereValue, const QString& AWhereName)
{
    QString error;
    return GetNextKeyID_Where(AConnection, ATableNames, AKeyFieldName, AWhereValue, AWhereName, error);
}

bool GetTableNames_All(TAnyDBConnection& AConnection, TStrings& AList)
{
    const QStringList names = fdch::TableNames(AConnection);
    fdch::FillList(AList, names);
    return !names.isEmpty();
}

bool GetFieldNames_ByTableName(TAnyDBConnection& AConnection, const QString& ATableName, TStrings& AList)
{
    const QStringList names = fdch::FieldNames(AConnection, ATableName);
    fdch::FillList(AList, names);
    return !names.isEmpty();
}

bool IsExistTable(TAnyDBConnection& AConnection, const QString& ATableName)
{
    return fdch::ContainsNoCase(fdch::TableNames(AConnection), ATableName);
}

bool IsExistTables(TAnyDBConnection& AConnection, const QString& ATableNames)
{
    const QStringList wanted = fdch::SplitNames(ATableNames, QStringLiteral(",|"));
    if (wanted.isEmpty())
        return true;
    // The table names are read once and every wanted name is looked up in that list, so the number
    // of names does not change the number of queries.
    const QStringList names = fdch::TableNames(AConnection);
    for (const QString& name : wanted) {
        if (!fdch::ContainsNoCase(names, name))
            return false;
    }
    return true;
}

bool IsExistField(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AFieldName)
{
    if (!IsExistTable(AConnection, ATableName))
        return false;
    return fdch::ContainsNoCase(fdch::FieldNames(AConnection, ATableName), AFieldName);
}

bool IsExistIndex(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AIndexName)
{
    // Only the indexes of this table are read, so an index of the same name on another table does
    // not count.
    TAnyDBBindValues values;
    fdch::SetValue(values, QStringLiteral("T"), prim::UpperAscii(prim::Trim(ATableName)));
    QStringList names;
    fdch::ReadNames(AConnection,
        QStringLiteral("select rdb$index_name from rdb$indices where upper(trim(rdb$relation_name)) = :T"),
        values, names);
    return fdch::ContainsNoCase(names, AIndexName);
}

int GetFieldSize(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AFieldName)
{
    TAnyDBBindValues values;
    fdch::SetValue(values, QStringLiteral("T"), prim::UpperAscii(prim::Trim(ATableName)));
    fdch::SetValue(values, QStringLiteral("F"), prim::UpperAscii(prim::Trim(AFieldName)));
    // Stays -1 when the join finds no row, which is how a missing table or column is told from a
    // column of size 0.
    int size = -1;
    try {
        AConnection.OpenSql(
            QStringLiteral(
                "select f.rdb$field_type, coalesce(f.rdb$character_length, 0), "
                "coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$field_sub_type, 0) "
                "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                "where upper(trim(rf.rdb$relation_name)) = :T and upper(trim(rf.rdb$field_name)) = :F"),
            values, [&size](fb::Statement& st) {
                if (!st.fetch())
                    return;
                const int type = st.value(0).toInt();
                const int chars = st.value(1).toInt();
                const int scale = st.value(2).toInt();
                const int subType = st.value(3).toInt();
                // Text columns report character_length, which counts characters, not bytes. For
                // the numeric types the engine stores the scale as a negative number, so a column
                // with scale -2 gives 2; one with a subtype and scale 0 gives 0, the same as a
                // plain integer.
                if (type == 14 || type == 37) // CHAR, VARCHAR
                    size = chars;
                else if ((type == 7 || type == 8 || type == 16) && (scale < 0 || subType > 0))
                    size = -scale; // NUMERIC / DECIMAL
                else
                    size = 0;
            });
    } catch (const fb::Error&) {
        return -1;
    }
    return size;
}

// AError is cleared on success, so a message from an earlier call does not linger. Only fb::Error
// is turned into false here.
[[nodiscard]] bool TryExecSQL(TAnyDBConnection& AConnection, const QString& ASql, QString* AError)
{
    try {
        AConnection.ExecSql(ASql, TAnyDBBindValues());
        if (AError)
            AError->clear();
        return true;
    } catch (const fb::Error& e) {
        if (AError)
            *AError = e.message();
        return false;
    }
}

// The query stores the bare connection pointer and does not own it, so the connection has to
// outlive the query's use.
std::unique_ptr<TFbQuery> CreateFdQuery(TAnyDBConnection& AConnection, const QString& ASql)
{
    auto query = std::make_unique<TFbQuery>(&AConnection);
    query->SetSQL(ASql);
    return query;
}

std::unique_ptr<TFbTable> CreateFdTable(TAnyDBConnection& AConnection, const QString& ATableName)
{
    return std::make_unique<TFbTable>(&AConnection, ATableName);
}

// The work is left to the connection's destructor. The caller's pointer is null afterwards, so
// calling this again on it does nothing.
void FreeWithTransaction(std::unique_ptr<TAnyDBConnection>& AConnection)
{
    AConnection.reset();
}

} // namespace TFDConnectionHelper
