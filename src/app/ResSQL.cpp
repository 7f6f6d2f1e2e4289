#include "app/ResSQL.h"

#include "data/AnyDBConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xRes.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"

#include <QRegularExpression>

TResSQL_FireDAC::TResSQL_FireDAC(
    TAnyDBConnection* AConnection, const QString& ASQLTexts, const QString& ASpliter)
    : FConnection(AConnection)
    , FSQLTexts(ASQLTexts)
    , FSpliter(ASpliter)
{
}

QString TResSQL_FireDAC::ReadScript(const QString& AResName)
{
    // The scripts are UTF-8 with or without a byte-order mark (a text
    // resource without one would otherwise be taken for GBK).
    QString text = QString::fromUtf8(TxRes::ReadBytesFromRes(AResName, QStringLiteral("RES")));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList TResSQL_FireDAC::SplitSQLTexts(const QString& ASQLTexts, const QString& ASpliter)
{
    QString text = TxStr::DeleteEveryLinesComment(ASQLTexts, QStringLiteral("//"));
    if (!ASpliter.isEmpty())
        text.replace(ASpliter, QStringLiteral(";"));
    QStringList result;
    const QStringList pieces = text.split(u';');
    for (const QString& piece : pieces) {
        // Plain trimming: a "?" inside a statement may be part of its data.
        const QString statement = prim::Trim(piece);
        if (!statement.isEmpty())
            result << statement;
    }
    return result;
}

bool TResSQL_FireDAC::DoAlterStruct()
{
    FExecutedCount = 0;
    FFailedCount = 0;
    FFirstError.clear();
    if (!FConnection)
        return false;
    const QStringList statements = SplitSQLTexts(FSQLTexts, FSpliter);
    if (statements.isEmpty())
        return false;
    try {
        // Each statement must commit by itself; close what a caller left open.
        if (FConnection->InTransaction())
            FConnection->Commit();
    } catch (const fb::Error&) {
        try {
            FConnection->Rollback();
        } catch (const fb::Error&) {
        }
    }
    for (const QString& statement : statements) {
        ++FExecutedCount;
        try {
            FConnection->ExecSql(statement, TAnyDBBindValues());
        } catch (const fb::Error& e) {
            ++FFailedCount;
            const QString message = e.message();
            if (FFirstError.isEmpty())
                FFirstError = statement + QStringLiteral("\r\n") + message;
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("TResSQL_FireDAC.DoAlterStruct时出错 %1").arg(LogName),
                statement + QStringLiteral("\r\n") + message, 0);
        }
    }
    return true;
}

namespace ressql_detail {

// An identifier as the system tables hold it: quoted ones as written,
// plain ones in upper case.
QString StoredName(const QString& AName)
{
    if (AName.size() >= 2 && AName.startsWith(u'"') && AName.endsWith(u'"'))
        return AName.mid(1, AName.size() - 2);
    return prim::UpperAscii(AName);
}

// Whether the query on the system tables finds a row; its parameters are
// :A, :B, :C in order.
bool Found(TAnyDBConnection& AConnection, const QString& ASql, const QVariantList& AValues)
{
    TAnyDBBindValues values;
    for (int i = 0; i < AValues.size(); ++i) {
        TAnyDBBindValue v;
        v.Value = AValues[i];
        values.Set(QString(QChar(u'A' + i)), v);
    }
    bool found = false;
    AConnection.OpenSql(ASql, values, [&found](fb::Statement& st) { found = st.fetch(); });
    return found;
}

const QString Name = QStringLiteral("(\"[^\"]+\"|[A-Za-z_][\\w$]*)");

QRegularExpression Pattern(const QString& AText)
{
    return QRegularExpression(QStringLiteral("^") + QString(AText).replace(QStringLiteral("NAME"), Name),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace ressql_detail

bool TResSQL_FireDAC::IsDataStatement(const QString& AStatement)
{
    static const QRegularExpression data(
        QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return data.match(AStatement.trimmed()).hasMatch();
}

namespace ressql_detail {

struct TDonePatterns {
    QRegularExpression Domain = Pattern(QStringLiteral("CREATE\\s+DOMAIN\\s+NAME"));
    QRegularExpression Table = Pattern(QStringLiteral("CREATE\\s+TABLE\\s+NAME"));
    QRegularExpression Index = Pattern(QStringLiteral(
        "CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+NAME\\s+ON\\s+NAME"));
    QRegularExpression DropIndex = Pattern(QStringLiteral("DROP\\s+INDEX\\s+NAME\\s*;?\\s*$"));
    QRegularExpression AddColumn
        = Pattern(QStringLiteral("ALTER\\s+TABLE\\s+NAME\\s+ADD\\s+(?!CONSTRAINT\\b)NAME"));
    QRegularExpression AlterColumn = Pattern(
        QStringLiteral("ALTER\\s+TABLE\\s+NAME\\s+ALTER\\s+(?:COLUMN\\s+)?NAME\\s+(TYPE|TO|POSITION)\\s+"
                       "(\"[^\"]+\"|[\\w$]+)\\s*$"));
};

const TDonePatterns& DonePatterns()
{
    static const TDonePatterns patterns;
    return patterns;
}

} // namespace ressql_detail

bool TResSQL_FireDAC::CanTellDone(const QString& AStatement)
{
    const ressql_detail::TDonePatterns& p = ressql_detail::DonePatterns();
    const QString statement = AStatement.trimmed();
    if (p.Domain.match(statement).hasMatch() || p.Table.match(statement).hasMatch()
        || p.Index.match(statement).hasMatch() || p.DropIndex.match(statement).hasMatch()
        || p.AddColumn.match(statement).hasMatch())
        return true;
    const QRegularExpressionMatch m = p.AlterColumn.match(statement);
    if (!m.hasMatch())
        return false;
    const QString how = m.captured(3).toUpper();
    bool isNumber = false;
    m.captured(4).toInt(&isNumber);
    return how == QLatin1String("TO") || (how == QLatin1String("TYPE") && m.captured(4).startsWith(u'"'))
        || (how == QLatin1String("POSITION") && isNumber);
}

bool TResSQL_FireDAC::IsDone(TAnyDBConnection& AConnection, const QString& AStatement)
{
    namespace d = ressql_detail;
    const d::TDonePatterns& patterns = d::DonePatterns();
    const QRegularExpression& domain = patterns.Domain;
    const QRegularExpression& table = patterns.Table;
    const QRegularExpression& index = patterns.Index;
    const QRegularExpression& addColumn = patterns.AddColumn;
    const QRegularExpression& alterColumn = patterns.AlterColumn;
    const QString statement = AStatement.trimmed();
    const auto stored = [](const QRegularExpressionMatch& m, int i) { return d::StoredName(m.captured(i)); };
    const QString fieldSql = QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = :A "
                                            "and rdb$field_name = :B");
    QRegularExpressionMatch m;
    if ((m = domain.match(statement)).hasMatch())
        return d::Found(AConnection, QStringLiteral("select 1 from rdb$fields where rdb$field_name = :A"),
            {stored(m, 1)});
    if ((m = table.match(statement)).hasMatch())
        return d::Found(AConnection,
            QStringLiteral("select 1 from rdb$relations where rdb$relation_name = :A"), {stored(m, 1)});
    if ((m = index.match(statement)).hasMatch())
        return d::Found(AConnection,
            QStringLiteral("select 1 from rdb$indices where rdb$index_name = :A and rdb$relation_name = :B"),
            {stored(m, 1), stored(m, 2)});
    if ((m = patterns.DropIndex.match(statement)).hasMatch()) // done once the index is gone
        return !d::Found(AConnection, QStringLiteral("select 1 from rdb$indices where rdb$index_name = :A"),
            {stored(m, 1)});
    if ((m = addColumn.match(statement)).hasMatch())
        return d::Found(AConnection, fieldSql, {stored(m, 1), stored(m, 2)});
    if ((m = alterColumn.match(statement)).hasMatch()) {
        const QString tableName = stored(m, 1);
        const QString column = stored(m, 2);
        const QString how = m.captured(3).toUpper();
        if (how == QLatin1String("TO")) // renamed: the old name gone, the new one there
            return !d::Found(AConnection, fieldSql, {tableName, column})
                && d::Found(AConnection, fieldSql, {tableName, stored(m, 4)});
        if (how == QLatin1String("TYPE")) // only a domain can be recognised
            return m.captured(4).startsWith(u'"')
                && d::Found(AConnection, fieldSql + QStringLiteral(" and rdb$field_source = :C"),
                    {tableName, column, stored(m, 4)});
        bool isNumber = false;
        const int position = m.captured(4).toInt(&isNumber);
        return isNumber
            && d::Found(AConnection, fieldSql + QStringLiteral(" and rdb$field_position = :C"),
                {tableName, column, position - 1});
    }
    return false;
}
