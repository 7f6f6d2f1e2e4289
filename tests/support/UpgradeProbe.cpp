/*
 * Turns a database into text that can be compared line by line. Structure queries on the system
 * tables become tagged lines, sorted into one list, while fixed count and sum queries become lines
 * of query text and result. The queries run on the caller's open connection, except that the
 * overload taking a path opens and closes its own. The last two functions fold such a list into a
 * single printable line: the structure as a digest, the rows in full.
 */
#include "support/UpgradeProbe.h"

#include "data/AnyDBConnection.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbStatement.h"

#include <QCryptographicHash>
#include <QMap>
#include <QVariant>

#include <functional>

namespace upgradeprobe {

namespace {

// Reads the first column of the first row. When no row comes back the QVariant stays invalid, and
// the callers' toString() then gives an empty string.
QVariant Scalar(TAnyDBConnection& AConnection, const QString& ASql)
{
    QVariant value;
    AConnection.OpenSql(ASql, TAnyDBBindValues(), [&value](fb::Statement& st) {
        if (st.fetch() && st.columnCount() > 0)
            value = st.value(0);
    });
    return value;
}

// A type as the engine declares it, whatever the column's domain is called.
const char* TypeSignatureSql()
{
    // The query this is spliced into must alias rdb$fields as f. In SQL, joining text with a null
    // gives null, so each part after the type falls back to 0 or -1; otherwise one unset attribute
    // would blank the whole signature.
    return "f.rdb$field_type || ':' || coalesce(f.rdb$field_sub_type, 0) || ':' || "
           "coalesce(f.rdb$character_length, f.rdb$field_length) || ':' || coalesce(f.rdb$field_precision, "
           "0) || ':' || "
           "coalesce(f.rdb$field_scale, 0) || ':' || coalesce(f.rdb$character_set_id, -1) || ':' || "
           "coalesce(f.rdb$collation_id, -1) || ':' || coalesce(f.rdb$segment_length, 0)";
}

} // namespace

QStringList StructureOf(TAnyDBConnection& c)
{
    QStringList lines;
    // Appends one line per fetched row to the shared list, so ALine sees the rows in the order the
    // query returns them.
    auto collect = [&](const QString& ASql, const std::function<QString(fb::Statement&)>& ALine) {
        c.OpenSql(ASql, TAnyDBBindValues(), [&](fb::Statement& st) {
            while (st.fetch())
                lines << ALine(st);
        });
    };
    // The trim drops the blanks that pad fixed-width system names, which would otherwise end up
    // inside the lines.
    auto text = [](fb::Statement& st, int i) { return st.value(i).toString().trimmed(); };

    // Domains the engine made for a column declared with a plain type are left out here; their
    // type still shows in the COLUMN lines.
    collect(QStringLiteral("select f.rdb$field_name, %1, cast(f.rdb$validation_source as varchar(200)) "
                           "from rdb$fields f where coalesce(f.rdb$system_flag, 0) = 0 "
                           "and f.rdb$field_name not starting with 'RDB$'")
                .arg(QLatin1String(TypeSignatureSql())),
        [&](fb::Statement& st) {
            return QStringLiteral("DOMAIN %1 %2 %3").arg(text(st, 0), text(st, 1), text(st, 2));
        });
    // Numbers the columns by rank rather than by stored position: positions 0, 2 and 5 become #0,
    // #1 and #2, so a gap makes no difference.
    QMap<QString, int> positions; // table -> next ordinal
    // The order by is needed because the ordinals are counted as rows arrive. An engine-made
    // domain name becomes empty, leaving the type signature to describe the column.
    collect(
        QStringLiteral(
            "select rf.rdb$relation_name, rf.rdb$field_name, "
            "case when rf.rdb$field_source starting with 'RDB$' then '' else rf.rdb$field_source end, "
            "%1, coalesce(rf.rdb$null_flag, 0), coalesce(rf.rdb$collation_id, -1) "
            "from rdb$relation_fields rf join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where coalesce(r.rdb$system_flag, 0) = 0 "
            "order by rf.rdb$relation_name, rf.rdb$field_position")
            .arg(QLatin1String(TypeSignatureSql())),
        [&](fb::Statement& st) {
            const QString table = text(st, 0);
            // operator[] starts an unseen table at 0, and the post-increment hands out the current
            // number before moving on.
            const int ordinal = positions[table]++;
            return QStringLiteral("COLUMN %1 #%2 %3 domain=%4 type=%5 notnull=%6 collate=%7")
                .arg(table)
                .arg(ordinal)
                .arg(text(st, 1), text(st, 2), text(st, 3), text(st, 4), text(st, 5));
        });
    // NOT NULL constraints are skipped because the COLUMN lines already carry that flag as
    // notnull=.
    collect(
        QStringLiteral("select rc.rdb$constraint_name, rc.rdb$constraint_type, rc.rdb$relation_name, "
                       "(select list(trim(s.rdb$field_name)) from rdb$index_segments s "
                       "where s.rdb$index_name = rc.rdb$index_name) "
                       "from rdb$relation_constraints rc join rdb$relations r on r.rdb$relation_name = "
                       "rc.rdb$relation_name "
                       "where coalesce(r.rdb$system_flag, 0) = 0 and rc.rdb$constraint_type <> 'NOT NULL'"),
        [&](fb::Statement& st) {
            return QStringLiteral("CONSTRAINT %1 %2 %3 (%4)")
                .arg(text(st, 0), text(st, 1), text(st, 2), text(st, 3));
        });
    // Indexes with engine-made names are skipped; a key that has one is still described, columns
    // included, by its CONSTRAINT line.
    collect(QStringLiteral("select i.rdb$index_name, i.rdb$relation_name, coalesce(i.rdb$unique_flag, 0), "
                           "(select list(trim(s.rdb$field_name)) from rdb$index_segments s "
                           "where s.rdb$index_name = i.rdb$index_name), coalesce(i.rdb$index_type, 0) "
                           "from rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0 "
                           "and i.rdb$index_name not starting with 'RDB$'"),
        [&](fb::Statement& st) {
            return QStringLiteral("INDEX %1 %2 unique=%3 (%4) descending=%5")
                .arg(text(st, 0), text(st, 1), text(st, 2), text(st, 3), text(st, 4));
        });
    // Three of the four queries have no order by, so without this sort equal structures could give
    // different lists, and different digests in StructureLine.
    lines.sort();
    return lines;
}

// The parameters must be set before Open. The lines are plain strings, so they outlive the
// connection closed here.
QStringList StructureOf(const QString& APath)
{
    TAnyDBConnection c;
    TFirebirdConnectionParams params;
    params.FromLocal_UTF8(APath);
    c.SetConnectionParams(params);
    c.Open();
    QStringList lines = StructureOf(c);
    c.Close();
    return lines;
}

QStringList DataChangesOf(TAnyDBConnection& AConnection)
{
    // Each result is labelled with its own query, so a mismatch shows which check differs.
    QStringList rows;
    for (const char* sql : {
             "select sum(InTimes) from t_Jxc_Stock_In",
             "select sum(OutTimes) from t_Jxc_Stock_Out",
             "select count(*) from t_Jxc_Purchase where IsNoInvoiceRequired is null",
             "select count(*) from t_Jxc_Sales where IsNoInvoiceRequired is null",
             "select count(*) from t_Jxc_Stock_In where BusinessDateTime is null",
             "select count(*) from t_Jxc_Production where OtherCost is null",
             "select count(*) from t_Bill_Company where BillID is null",
         })
        rows << QString::fromLatin1(sql) + QStringLiteral(": ")
                + Scalar(AConnection, QString::fromLatin1(sql)).toString();
    return rows;
}

QStringList RowCountsOf(TAnyDBConnection& AConnection)
{
    // Exact counts reveal both a lost row and a doubled one: either moves the number away from the
    // expected value.
    QStringList counts;
    for (const char* sql : {
             "select count(*) from t_Sys",
             "select count(*) from t_Call",
             "select count(*) from t_Employee",
             "select count(*) from t_Group",
             "select count(*) from t_Jxc_Friend",
             "select count(*) from t_Jxc_Goods",
             "select count(*) from t_Simple_Article",
             "select count(*) from t_Bill_Company where BillID = 1001",
             "select count(*) from t_Bill_Template",
         })
        counts << QString::fromLatin1(sql) + QStringLiteral(": ")
                + Scalar(AConnection, QString::fromLatin1(sql)).toString();
    return counts + DataChangesOf(AConnection);
}

QString StructureLine(const QStringList& AStructure)
{
    // The digest depends on line order as well as content, so pass the list as StructureOf sorted
    // it. It shows that two structures differ, not where.
    return QStringLiteral("STRUCTURE ")
        + QString::fromLatin1(
            QCryptographicHash::hash(AStructure.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString RowsLine(const QStringList& ARows)
{
    // Kept readable instead of hashed, so differing values can be seen directly in the printed
    // line.
    return QStringLiteral("ROWS ") + ARows.join(QStringLiteral(" | "));
}

} // namespace upgradeprobe
