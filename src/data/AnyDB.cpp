/*
 * Builds one SQL statement at a time, runs it through a few execution methods and turns the
 * outcome into row counts, scalars, lists or datasets. Text lines, data parameters and where
 * parameters gather in the object first, and a where clause is made from the where parameters when
 * the text has none. Names of tables and fields go into the text itself, so they are tested as
 * identifiers first; a refused name leaves its message in FBuildError and the call still goes on
 * to the execution. The basic executions here reach no database and report failure. Text and
 * parameters stay in the object until they are cleared, so what one use leaves behind joins the
 * next.
 */
#include "data/AnyDB.h"

#include "data/AnyDBLog.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/xReflection.h"
#include "utils/system/UiServices.h"
#include "utils/text/IntegerList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"
#include "utils/text/xString.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace anydb_detail {

// SQL texts may begin with blanks.
bool StartsWithNoCase(const QString& AText, const QString& AHead)
{
    return prim::StartsWithNoCase(prim::TrimLeft(AText), AHead);
}

// A Like field: "Field" or "Alias.Field".
bool IsLikeFieldName(const QString& AName)
{
    // "A.name" gives two parts and "name" one; "X.A.name" gives three and is refused before its
    // parts are looked at.
    const QStringList parts = AName.split(u'.');
    if (parts.size() > 2)
        return false;
    for (const QString& part : parts) {
        if (!TAnyFieldParamList::IsSqlIdentifier(part))
            return false;
    }
    return true;
}

// Cuts after the last dot, so "A.name" gives "name" and a name without a dot comes back whole.
// AddSQLText_Likes needs this form to look up the column's length.
QString BareFieldName(const QString& AName)
{
    const qsizetype dot = AName.lastIndexOf(u'.');
    return dot < 0 ? AName : AName.mid(dot + 1);
}

// Zeros are cut only behind a decimal point: "12.500" gives "12.5" and "3.00" gives "3", while
// "100" has no point and must keep its zeros.
QString BcdText(const TBcd& AValue)
{
    QString s = AValue.ToString();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

// Goes by the type alone, not by whether the variant holds a value. DateTimeOf relies on this test
// having passed.
bool IsDateTimeVariant(const QVariant& AValue)
{
    const int type = AValue.typeId();
    return type == qMetaTypeId<TVarDateTime>() || type == QMetaType::QDateTime || type == QMetaType::QDate
        || type == QMetaType::QTime;
}

// The result is a day number whose fraction is the time of day. A date alone counts from the start
// of its day, and a time alone is just the fraction: 06:00 gives 0.25. The default branch reads
// the value as TVarDateTime, so callers ask IsDateTimeVariant first.
double DateTimeOf(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QDateTime:
        return dtv::FromQDateTime(AValue.toDateTime());
    case QMetaType::QDate:
        return dtv::FromQDateTime(AValue.toDate().startOfDay());
    case QMetaType::QTime: {
        const QTime t = AValue.toTime();
        return t.msecsSinceStartOfDay() / double(dtv::MSecsPerDay);
    }
    default:
        return AValue.value<TVarDateTime>().Value;
    }
}

// TBcd and the date types are tested before the switch because a registered type gets its id at
// run time and cannot be a case label. Text is trimmed and parsed; a type not listed, such as a
// byte array, gives false.
bool ToDouble(const QVariant& AValue, double& AOut)
{
    const int type = AValue.typeId();
    if (type == qMetaTypeId<TBcd>()) {
        AOut = AValue.value<TBcd>().ToDouble();
        return true;
    }
    if (IsDateTimeVariant(AValue)) {
        AOut = DateTimeOf(AValue);
        return true;
    }
    switch (type) {
    case QMetaType::QString:
        return prim::TryStrToFloat(prim::Trim(AValue.toString()), AOut);
    case QMetaType::Bool:
        AOut = AValue.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        AOut = AValue.toDouble(&ok);
        return ok && std::isfinite(AOut);
    }
    default:
        return false;
    }
}

// Whole numbers travel as qint64 and are narrowed at the end, so a value outside the int range is
// refused and not wrapped. AOut is written only on success.
bool ToInt(const QVariant& AValue, int& AOut)
{
    const int type = AValue.typeId();
    qint64 whole = 0;
    if (type == QMetaType::QString) {
        const QString text = prim::Trim(AValue.toString());
        // Whole-number text is taken exactly; other text is tried as a float and rounded, so with
        // the usual rounding mode "2.5" gives 2 and "3.5" gives 4.
        if (!prim::TryStrToInt64(text, whole)) {
            double d = 0;
            if (!prim::TryStrToFloat(text, d) || !std::isfinite(d))
                return false;
            d = std::nearbyint(d);
            // The range is tested while the value is still a double, because casting a double that
            // does not fit into qint64 is undefined.
            if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
                return false;
            whole = qint64(d);
        }
    } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Char
        || type == QMetaType::SChar || type == QMetaType::UChar || type == QMetaType::Long) {
        whole = AValue.toLongLong();
    } else if (type == QMetaType::Bool) {
        whole = AValue.toBool() ? 1 : 0;
    } else {
        double d = 0;
        if (!ToDouble(AValue, d))
            return false;
        // Half to even, as the platform's variant conversion rounds.
        d = std::nearbyint(d);
        if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
            return false;
        whole = qint64(d);
    }
    // Catches what fitted into 64 bits but not into an int, such as the text "3000000000" or a
    // large UInt.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    AOut = int(whole);
    return true;
}

bool ToDateTime(const QVariant& AValue, double& AOut)
{
    if (AValue.typeId() == QMetaType::QString) {
        // NaN serves as the default because 0 is itself a valid day number; with 0, text that does
        // not parse would look like a real date.
        const double v = TxString::StrToDateTimeDef(
            prim::Trim(AValue.toString()), std::numeric_limits<double>::quiet_NaN());
        if (std::isnan(v))
            return false;
        AOut = v;
        return true;
    }
    if (AValue.typeId() == QMetaType::Bool)
        return false;
    return ToDouble(AValue, AOut);
}

// A date whose time part is zero is written without the time, so midnight reads as the plain date.
// The other date values get hours, minutes and seconds.
QString ToText(const QVariant& AValue)
{
    const int type = AValue.typeId();
    if (type == qMetaTypeId<TBcd>())
        return BcdText(AValue.value<TBcd>());
    if (IsDateTimeVariant(AValue)) {
        const double v = DateTimeOf(AValue);
        if (dtv::TimeOf(v) == 0)
            return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), v);
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), v);
    }
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 gives "0.3" and not
        // "0.30000000000000004".
        return QString::number(AValue.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(AValue.toByteArray());
    default:
        return AValue.toString();
    }
}

// NULL and "" count as the same here, but a text of blanks does not. ConvertScalar uses this to
// give the type's empty value without calling it an error.
bool IsEmptyValue(const QVariant& AValue)
{
    return !AValue.isValid() || AValue.isNull()
        || (AValue.typeId() == QMetaType::QString && AValue.toString().isEmpty());
}

// Tests for an open dataset with enough columns. One without rows passes too, and the loops of the
// callers then simply do not run. A null pointer gives false.
bool HasRowsAndColumn(TDataSet* ADataSet, int AColumns = 1)
{
    return ADataSet && ADataSet->Active() && ADataSet->FieldCount() >= AColumns;
}

} // namespace anydb_detail

// --- construction ---

TAnyDB::TAnyDB() = default;

TAnyDB::~TAnyDB() = default;

// --- the statement under construction ---

QString TAnyDB::SqlText() const
{
    return FSqlLines.Text();
}

// Replaces the text and leaves both parameter lists alone, which lets a caller add its key
// parameter first and set the text afterwards. An empty value leaves no lines at all.
void TAnyDB::SetSqlText(const QString& AValue)
{
    if (AValue.contains(u'\r') || AValue.contains(u'\n')) {
        FSqlLines.SetText(AValue);
        return;
    }
    // One line, as the statement makers give: no splitting needed.
    FSqlLines.Clear();
    if (!AValue.isEmpty())
        FSqlLines.Add(AValue);
}

// Appends a line in spite of its name. "#39" stands for a single quote, so "code=#39A1#39" is
// stored as "code='A1'".
void TAnyDB::SetSqlNewLine(const QString& AValue)
{
    QString line = AValue;
    line.replace(QStringLiteral("#39"), QStringLiteral("'"));
    FSqlLines.Add(line);
}

void TAnyDB::SetNewSqlLineWithBracket(const QString& AValue)
{
    // Nothing is added for an empty condition, since a bare "()" line would break the statement.
    if (AValue.isEmpty())
        return;
    SetSqlNewLine(u'(' + AValue + u')');
}

QVariant TAnyDB::InParamsValues(const QString&) const
{
    return QVariant(0);
}

void TAnyDB::SetInParamsValues(const QString& AName, const QVariant& AValue)
{
    AddInParam(AName, AValue);
}

void TAnyDB::AddSqlText(const QString& ASql)
{
    FSqlLines.Add(ASql);
}

void TAnyDB::AddSqlText(const QString& ASql, const QVariantList& AArgs)
{
    FSqlLines.Add(TxStr::AnsiFormat_ToWideString(ASql, AArgs));
}

// Drops FBuildError as well, so this has to run before the name checks of a new statement: called
// after them it would wipe out their refusal. FInsertMemo is kept for the next insert.
void TAnyDB::ClearSqlTextAndParams()
{
    FSqlLines.Clear();
    FDataParameters.Clear();
    FWhereParameters.Clear();
    FBuildError.clear();
}

// Beyond the statement, this forgets the results of the last execution; -1 in a row count means
// that no count is known.
void TAnyDB::ClearAll()
{
    ClearSqlTextAndParams();
    FMemberList.Clear();
    LastInsertRowCount = -1;
    LastUpdateRowCount = -1;
    LastDeleteRowCount = -1;
    LastExceptionMessage.clear();
}

TAnyFieldParam* TAnyDB::AddInParam(const QString& AFieldName, const QVariant& AValue)
{
    return FDataParameters.AddParam(AFieldName, QString(), AValue);
}

TAnyFieldParam* TAnyDB::AddInParam(
    const QString& AFieldName, const QString& AParamName, const QVariant& AValue)
{
    return FDataParameters.AddParam(AFieldName, AParamName, AValue);
}

QString TAnyDB::AddInParams_FromEntify(const TRttiInstance& AEntity, const QString& AMemberExpression)
{
    return FDataParameters.AddParams_FromEntify(AEntity, AMemberExpression);
}

QString TAnyDB::AddInParams_FromObject(const TRttiInstance& AObject, const QString& AMemberExpression)
{
    return FDataParameters.AddParams_FromObject(AObject, AMemberExpression);
}

// The field name doubles as the parameter name, so a text holding its own condition must name its
// parameter like the field.
TAnyFieldParam* TAnyDB::AddWhereParam(const QString& AFieldName, const QVariant& AValue)
{
    return AddWhereParam(AFieldName, AFieldName, AValue);
}

// These parameters serve two ends: a where clause is made from them when the text has none, and
// otherwise they stand for the parameters named in the text.
TAnyFieldParam* TAnyDB::AddWhereParam(
    const QString& AFieldName, const QString& AParamName, const QVariant& AValue)
{
    TAnyFieldParam* param = FWhereParameters.AddOne();
    param->SetFieldName(AFieldName);
    param->SetParamName(AParamName.isEmpty() ? AFieldName : AParamName);
    param->SetVariantValue(AValue);
    return param;
}

// Adds one bracketed group of conditions joined by "or", one per field, each with its own
// parameter. With "name|code" and the key "ab" the parameters Key0 and Key1 both hold "%AB%",
// unless a shorter column cuts the pattern. The values differ in length per column, which is why
// the fields do not share one parameter.
void TAnyDB::AddSQLText_Likes(const QString& APre, const QString& AFieldNames, const QString& AKey)
{
    const QString key = LikeKey(AKey);

    // Both "|" and "," separate names, "?" is dropped, and repeats are skipped whatever their
    // case: "name|code,?NAME" leaves name and code.
    QString list = AFieldNames;
    list.replace(u'|', u',');
    QStringList fields;
    for (QString name : list.split(u',')) {
        name.remove(u'?');
        name = prim::Trim(name);
        if (name.isEmpty() || fields.contains(name, Qt::CaseInsensitive))
            continue;
        fields.append(name);
    }
    // Without a usable field no condition is added, so the statement is then not narrowed by the
    // key.
    if (fields.isEmpty())
        return;
    // All the names are tested before the first line or parameter is added, so a refusal leaves
    // the text and the where parameters as they were.
    for (const QString& name : fields) {
        if (!anydb_detail::IsLikeFieldName(name)) {
            RefuseStatement(QStringLiteral("查询字段名不合法：%1").arg(name));
            return;
        }
    }
    QStringList conditions;
    for (int i = 0; i < fields.size(); ++i)
        conditions.append(LikeCondition(fields.at(i), QStringLiteral("Key%1").arg(i)));
    const QString group = u'(' + conditions.join(QStringLiteral(" or ")) + u')';
    // The blank before APre matters: with "where" the line begins " where (", which is the form
    // SqlHasWhere looks for. Otherwise the Key parameters added below would bring a second where
    // clause.
    SetSqlNewLine(APre.isEmpty() ? group : u' ' + APre + u' ' + group);
    for (int i = 0; i < fields.size(); ++i) {
        // The lengths are looked up by the bare column name, so the alias is cut off first.
        // LikePattern takes a length of zero or less as no known limit.
        const int length = FVarcharFieldList.GetFieldLength(anydb_detail::BareFieldName(fields.at(i)));
        AddWhereParam(QStringLiteral("Key%1").arg(i), LikePattern(key, length));
    }
}

// The cast gives the parameter a fixed type of LikePatternMaxLength characters, whatever the
// length of the column. The SQL text receives a single backslash as the escape character, which
// matches the doubling in LikePattern.
QString TAnyDB::LikeCondition(const QString& AFieldName, const QString& AParamName)
{
    return QStringLiteral("(Upper(%1) Like cast(:%2 as varchar(%3)) escape '\\')")
        .arg(AFieldName, AParamName)
        .arg(LikePatternMaxLength);
}

// Takes at most one "%" off each end, because LikePattern puts its own there, and trims again for
// blanks that stood inside them: "% ab %" gives "AB". A "%" in the middle stays.
QString TAnyDB::LikeKey(const QString& AKey)
{
    QString key = prim::Trim(AKey);
    if (key.startsWith(u'%'))
        key.remove(0, 1);
    if (key.endsWith(u'%'))
        key.chop(1);
    // Upper-cased as Upper(field) is, or a full-width or accented letter
    // typed in small would never meet its stored self.
    return prim::UpperKeepLength(prim::Trim(key));
}

// Cuts the key so that the pattern with both wildcards fits: with a limit of 5, "ABCD" becomes
// "%ABC%". An empty key gives "%%", which matches every value but NULL.
QString TAnyDB::LikePattern(const QString& AKey, int AMaxLength)
{
    if (AMaxLength <= 0 || AMaxLength > LikePatternMaxLength)
        AMaxLength = LikePatternMaxLength;
    // A doubled backslash is added whole or not at all. Half a pair at the cut would escape the
    // closing "%" and turn it into an ordinary character.
    QString body;
    for (const QChar c : AKey) {
        // Only the escape character itself is escaped: "%" and "_" typed
        // inside a key are the wildcards the shop uses them as.
        const QString part = c == u'\\' ? QStringLiteral("\\\\") : QString(c);
        // The pattern with its two wildcards must fit the column.
        if (body.size() + part.size() + 2 > AMaxLength)
            break;
        body += part;
    }
    return u'%' + body + u'%';
}

void TAnyDB::AddSQLText_And_Likes(const QString& AFieldNames, const QString& AKey)
{
    AddSQLText_Likes(QStringLiteral("and"), AFieldNames, AKey);
}

void TAnyDB::AddSQLText_Or_Likes(const QString& AFieldNames, const QString& AKey)
{
    AddSQLText_Likes(QStringLiteral("or"), AFieldNames, AKey);
}

void TAnyDB::AddSQLText_Where_Likes(const QString& AFieldNames, const QString& AKey)
{
    // The line made here counts as the statement's where, so further where parameters do not add a
    // clause of their own. Their conditions have to be in the text.
    AddSQLText_Likes(QStringLiteral("where"), AFieldNames, AKey);
}

// --- checks and failures ---

bool TAnyDB::SqlHasWhere(const QString& ASqlText)
{
    // The word needs a blank behind it and a blank or a line break before it. Positions start at
    // 1, so 0 means not found. It is a plain text search: a where in a subselect counts as well.
    return prim::PosNoCase(QStringLiteral(" where "), ASqlText) > 0
        || prim::PosNoCase(QStringLiteral("\r\nwhere "), ASqlText) > 0;
}

bool TAnyDB::CheckSQL_UpdateDeleteExistWhere(bool AShowErrorBox)
{
    // Only a statement whose first non-blank text is Update or Delete is examined.
    int first = 0;
    // Leading blank lines are passed over, so that the statement is judged by its first real line.
    // A text with nothing but blank lines has nothing to examine and passes.
    while (first < FSqlLines.Count() && prim::Trim(FSqlLines.Strings(first)).isEmpty())
        ++first;
    if (first >= FSqlLines.Count())
        return true;
    // Testing one line first spares selects and inserts the joining of the whole text, which is
    // needed only to search an update or delete for its where.
    const QString head = FSqlLines.Strings(first);
    if (!anydb_detail::StartsWithNoCase(head, QStringLiteral("Update"))
        && !anydb_detail::StartsWithNoCase(head, QStringLiteral("Delete")))
        return true;
    const QString text = SqlText();
    if (anydb_detail::StartsWithNoCase(text, QStringLiteral("Update"))) {
        if (SqlHasWhere(text) || !AShowErrorBox)
            return true;
        Ui().MessageBox(QStringLiteral("Update语句中Where条件不能为空"), QString(), MsgFlags::IconStop);
        return false;
    }
    if (anydb_detail::StartsWithNoCase(text, QStringLiteral("Delete")) && !SqlHasWhere(text)
        && AShowErrorBox) {
        Ui().MessageBox(QStringLiteral("Delete语句中Where条件不能为空"), QString(), MsgFlags::IconStop);
        return false;
    }
    return true;
}

void TAnyDB::TryExecuteExceptionCallBack(const QString& AActionName, const QString& AMessage)
{
    if (FExceptionEvent)
        FExceptionEvent(*this, AActionName, AMessage);
}

// Puts the results back to "nothing known" at the start of an execution, so that a count or
// message of the previous statement is not taken for this one's. The parameters and the text are
// not touched.
void TAnyDB::ResetExecution()
{
    LastInsertRowCount = -1;
    LastUpdateRowCount = -1;
    LastDeleteRowCount = -1;
    LastExceptionMessage.clear();
    FLastFailed = false;
}

// The hook gets the message as an argument, because LastExceptionMessage is not yet set while it
// runs.
void TAnyDB::ReportFailure(const QString& AActionName, const QString& AMessage)
{
    FLastFailed = true;
    TryExecuteExceptionCallBack(AActionName, AMessage);
    // Stored after the hook, so the message still stands if the hook runs another statement on
    // this object and thereby clears it.
    LastExceptionMessage = AMessage;
}

void TAnyDB::RefuseStatement(const QString& AMessage)
{
    // The first refusal is the one worth reading.
    if (FBuildError.isEmpty())
        FBuildError = AMessage;
}

bool TAnyDB::CheckTableName(const QString& ATableName, QString& AError)
{
    // AError is written only on failure. The name is tested as given, so blanks around it must be
    // trimmed by the caller.
    if (TAnyFieldParamList::IsSqlIdentifier(ATableName))
        return true;
    AError = QStringLiteral("表名不合法：%1").arg(ATableName);
    return false;
}

bool TAnyDB::CheckFieldName(const QString&, const QString& AFieldName, QString& AError)
{
    // Tests just the form of the name; the table is not used here, so whether it has such a field
    // is not known from this check.
    if (TAnyFieldParamList::IsSqlIdentifier(AFieldName))
        return true;
    AError = QStringLiteral("字段名不合法：%1").arg(AFieldName);
    return false;
}

// Trims a copy for the test only. Whoever then puts the name into the text has to trim it again,
// as the callers here do.
bool TAnyDB::CheckTable(const QString& ATableName)
{
    QString error;
    if (CheckTableName(prim::Trim(ATableName), error))
        return true;
    RefuseStatement(error);
    return false;
}

bool TAnyDB::CheckTableAndField(const QString& ATableName, const QString& AFieldName)
{
    // The table comes first and ends the check when refused, so one call records at most one
    // message.
    if (!CheckTable(ATableName))
        return false;
    QString error;
    if (CheckFieldName(prim::Trim(ATableName), prim::Trim(AFieldName), error))
        return true;
    RefuseStatement(error);
    return false;
}

// Turns the where parameters into a clause on a line of its own, shortly before the execution. If
// the text already has a where it is left alone, and the parameters are expected to be named in
// it.
bool TAnyDB::AddWhereClauseIfNeeded()
{
    if (FWhereParameters.IsEmpty() || SqlHasWhere(SqlText()))
        return true;
    const QString clause = FWhereParameters.MakeWhereClause();
    // An empty clause means that the list could not make one, and its reason becomes the
    // statement's refusal.
    if (clause.isEmpty()) {
        RefuseStatement(FWhereParameters.LastError());
        return false;
    }
    FSqlLines.Add(clause);
    return true;
}

// --- the abstract executions ---

int TAnyDB::Virtual_ExecuteNonQuery(bool)
{
    ResetExecution();
    // Has to follow ResetExecution, which sets the flag to false. ScalarOf reads it to tell a
    // failed execution from a value.
    FLastFailed = true;
    return -1;
}

QVariant TAnyDB::Virtual_ExecuteScalar(bool)
{
    ResetExecution();
    FLastFailed = true;
    return QVariant(-1);
}

std::unique_ptr<TDataSet> TAnyDB::Virtual_DoSelect_DataSet(bool)
{
    ResetExecution();
    FLastFailed = true;
    // SelectOf turns this null into a closed dataset, so its callers need no null test.
    return nullptr;
}

bool TAnyDB::GetIsConnected() const
{
    return false;
}

// Nothing can be opened here, but the dataset is still closed and the statement cleared. Old rows
// are then not taken for the answer, and the next statement starts empty.
bool TAnyDB::OpenDataSet(TDataSet* ADataSet)
{
    if (ADataSet)
        ADataSet->Close();
    ClearSqlTextAndParams();
    return false;
}

bool TAnyDB::OpenConnection(bool)
{
    return false;
}

bool TAnyDB::CloseConnection()
{
    return false;
}

void TAnyDB::BeginTrans() { }

void TAnyDB::CommitTrans() { }

void TAnyDB::RollbackTrans() { }

int TAnyDB::GetNextKeyID(const QString&, const QString&)
{
    return 0;
}

int TAnyDB::GetNextKeyID(const QString&, const QString&, const QString&, int)
{
    return 0;
}

QString TAnyDB::GetNextKeyNo(const QString&, const QString&, TDateTime, const QString&)
{
    return QString();
}

QString TAnyDB::GetNextNo(const QString&, const QString&, const QString&, TDateTime)
{
    return QString();
}

// --- statements ---

bool TAnyDB::DoExecNonQuery(const QString& ASql)
{
    // A text given here replaces the whole statement, parameters included; to run with parameters,
    // build the statement first and pass an empty text. The result is true only when at least one
    // row was affected.
    if (!ASql.isEmpty()) {
        ClearSqlTextAndParams();
        AddSqlText(ASql);
    }
    return Virtual_ExecuteNonQuery(true) > 0;
}

bool TAnyDB::DoInsert()
{
    const int rows = Virtual_ExecuteNonQuery(true);
    // Stored after the execution, because ResetExecution puts the count back to -1 at its start.
    LastInsertRowCount = rows;
    return rows > 0;
}

// Keeps the last insert text, so a loop that inserts rows of the same shape makes it once. The key
// is the table plus three entries per parameter (field name, parameter name, expression mark), six
// for two columns. The values are not compared, so new values alone do not make a new text.
QString TAnyDB::InsertText(const QString& ATableName)
{
    // The statement log wants every text made; only remember without it.
    const bool remember = !TAnyDBLog::Enabled();
    QStringList names;
    if (remember) {
        names.reserve(FDataParameters.Count() * 3);
        for (int i = 0; i < FDataParameters.Count(); ++i) {
            const TAnyFieldParam* p = FDataParameters.Items(i);
            names << p->FieldName() << p->ParamName()
                  << (p->ParamValueType() == vtExpress ? QStringLiteral("=") : QString());
        }
        // There is one remembered text only: inserts that alternate between two tables make theirs
        // anew each time.
        if (ATableName == FInsertMemo.Table && names == FInsertMemo.Names && !FInsertMemo.Sql.isEmpty())
            return FInsertMemo.Sql;
    }
    const QString sql = FDataParameters.MakeInsertSql(ATableName);
    // An empty text means that the making failed and is not remembered; the next call tries again
    // and gets a fresh LastError.
    if (remember && !sql.isEmpty())
        FInsertMemo = {ATableName, names, sql};
    return sql;
}

bool TAnyDB::DoInsert(const QString& ATableName)
{
    // An empty table name means that the insert text has already been set and is run as it stands.
    if (!ATableName.isEmpty() && CheckTable(ATableName)) {
        const QString sql = InsertText(prim::Trim(ATableName));
        if (sql.isEmpty() && !FDataParameters.LastError().isEmpty())
            RefuseStatement(FDataParameters.LastError());
        else
            SetSqlText(sql);
    }
    return DoInsert();
}

bool TAnyDB::DoInsertValues(
    const QString& ATableName, const QStringList& AColumns, const QVariantList& AValues)
{
    ClearSqlTextAndParams();
    // Columns and values are paired by position up to the end of the shorter list.
    for (qsizetype i = 0; i < AColumns.size() && i < AValues.size(); ++i)
        AddInParam(AColumns.at(i), AValues.at(i));
    return DoInsert(ATableName);
}

bool TAnyDB::DoInsertHoldSQL(const QString& ATableName)
{
    // This method does not clear the statement beforehand, so the refusal of an earlier call would
    // still be there. RefuseStatement keeps the first message, and the old one would hide a new
    // one.
    FBuildError.clear();
    if (CheckTable(ATableName)) {
        const QString sql = InsertText(prim::Trim(ATableName));
        if (sql.isEmpty() && !FDataParameters.LastError().isEmpty())
            RefuseStatement(FDataParameters.LastError());
        SetSqlText(sql);
    }
    const int rows = Virtual_ExecuteNonQuery(false);
    LastInsertRowCount = rows;
    return rows > 0;
}

// Zero affected rows is a success here, unlike in DoInsert: a condition that matches nothing is
// not an error. Only a negative count gives false.
bool TAnyDB::DoUpdate()
{
    AddWhereClauseIfNeeded();
    const int rows = Virtual_ExecuteNonQuery(true);
    LastUpdateRowCount = rows;
    return rows >= 0;
}

bool TAnyDB::DoUpdate(const QString& ATableName)
{
    // A text that already begins with "update" wins over the table name and is run as it is.
    // Otherwise the data parameters give the text, and DoUpdate() adds the where clause
    // afterwards.
    if (!ATableName.isEmpty() && !anydb_detail::StartsWithNoCase(SqlText(), QStringLiteral("update"))
        && CheckTable(ATableName)) {
        const QString sql = FDataParameters.MakeUpdateClause(prim::Trim(ATableName));
        if (sql.isEmpty() && !FDataParameters.LastError().isEmpty())
            RefuseStatement(FDataParameters.LastError());
        else
            SetSqlText(sql);
    }
    return DoUpdate();
}

bool TAnyDB::DoUpdate(const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    if (!ATableName.isEmpty() && !anydb_detail::StartsWithNoCase(SqlText(), QStringLiteral("update"))
        && CheckTableAndField(ATableName, AKeyParamName)) {
        const QString sql = FDataParameters.MakeUpdateClause(prim::Trim(ATableName));
        if (sql.isEmpty() && !FDataParameters.LastError().isEmpty())
            RefuseStatement(FDataParameters.LastError());
        else
            SetSqlText(sql);
    }
    // The key joins the where parameters, from which DoUpdate() makes the clause. If the text has
    // its own where, the key instead serves the parameter of that name in it.
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return DoUpdate();
}

int TAnyDB::DoUpdate_ReturnAffectedRows()
{
    // Tells the two outcomes apart: 0 means that no row matched, -1 that the update failed.
    return DoUpdate() ? LastUpdateRowCount : -1;
}

int TAnyDB::DoUpdate_ReturnAffectedRows(const QString& ATableName)
{
    return DoUpdate(ATableName) ? LastUpdateRowCount : -1;
}

int TAnyDB::DoUpdate_ReturnAffectedRows(
    const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    return DoUpdate(ATableName, AKeyParamName, AKeyParamValue) ? LastUpdateRowCount : -1;
}

// Accepts either a full delete statement or just a table name as the text built so far: "orders"
// becomes "delete from orders ", and the where parameters supply the condition.
bool TAnyDB::DoDelete()
{
    LastDeleteRowCount = -1;
    const QString text = SqlText();
    if (!anydb_detail::StartsWithNoCase(text, QStringLiteral("delete"))) {
        // The text built so far is the table name.
        const QString table = prim::Trim(text);
        if (CheckTable(table))
            SetSqlText(QStringLiteral("delete from %1 ").arg(table));
    }
    AddWhereClauseIfNeeded();
    const int rows = Virtual_ExecuteNonQuery(true);
    LastDeleteRowCount = rows;
    return rows >= 0;
}

bool TAnyDB::DoDelete(const QString& ATableName)
{
    if (!ATableName.isEmpty()) {
        // The first argument may be a whole delete statement; it is then taken over as the text
        // without the test for a table name.
        if (anydb_detail::StartsWithNoCase(ATableName, QStringLiteral("delete")))
            SetSqlText(ATableName);
        else if (CheckTable(ATableName))
            SetSqlText(QStringLiteral("delete from %1 ").arg(prim::Trim(ATableName)));
    }
    return DoDelete();
}

bool TAnyDB::DoDelete(const QString& ATableName, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    if (!ATableName.isEmpty()) {
        if (anydb_detail::StartsWithNoCase(ATableName, QStringLiteral("delete")))
            SetSqlText(ATableName);
        else if (CheckTableAndField(ATableName, AKeyParamName))
            SetSqlText(QStringLiteral("delete from %1 ").arg(prim::Trim(ATableName)));
    }
    // Added before DoDelete(), which makes the where clause from it; without this parameter the
    // built text would carry no condition.
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return DoDelete();
}

bool TAnyDB::DoDeleteAllRecords(const QString& ATableName)
{
    // The condition that is true for every row gives the statement a where. It thus passes the
    // check for a missing where, and where parameters still in the list do not narrow it.
    if (CheckTable(ATableName))
        SetSqlText(QStringLiteral("delete from %1 where 1=1").arg(prim::Trim(ATableName)));
    return DoDelete();
}

// --- queries ---

std::unique_ptr<TDataSet> TAnyDB::SelectOf(const QString& ASql)
{
    // An empty text keeps the statement built so far, which is how the calls without arguments run
    // it.
    if (!ASql.isEmpty())
        SetSqlText(ASql);
    AddWhereClauseIfNeeded();
    std::unique_ptr<TDataSet> result = Virtual_DoSelect_DataSet(true);
    // The result is therefore not null; a failed select gives a closed dataset, and callers have
    // to ask Active() before they read it.
    if (!result)
        result = std::make_unique<TDataSet>();
    return result;
}

bool TAnyDB::DoSelect_EachRow(const QString& ASql, const std::function<void(const TDataSet&)>& ARow)
{
    if (!ASql.isEmpty())
        SetSqlText(ASql);
    AddWhereClauseIfNeeded();
    return Virtual_SelectEachRow(ARow, true);
}

// Reads the whole answer through a dataset and hands that same dataset to each call, moved on by
// one row, so ARow should copy what it wants to keep. An answer without rows is still true; false
// means that nothing was opened.
bool TAnyDB::Virtual_SelectEachRow(const std::function<void(const TDataSet&)>& ARow, bool AClear)
{
    std::unique_ptr<TDataSet> ds = Virtual_DoSelect_DataSet(AClear);
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next())
        ARow(*ds);
    return true;
}

bool TAnyDB::DoSelect_EachRecord(const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord)
{
    return SelectEachRecord(ASql, ARecord, false);
}

bool TAnyDB::DoSelect_EachRecordBeside(
    const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord)
{
    return SelectEachRecord(ASql, ARecord, true);
}

bool TAnyDB::SelectEachRecord(
    const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord, bool ABeside)
{
    if (!ASql.isEmpty())
        SetSqlText(ASql);
    AddWhereClauseIfNeeded();
    return Virtual_SelectEachRecord(ARecord, true, ABeside);
}

// There is no way round through a dataset here as in Virtual_SelectEachRow: ARecord is not called
// and the result is a failure. The statement is cleared all the same when asked for, so that it
// does not leak into the next one.
bool TAnyDB::Virtual_SelectEachRecord(const std::function<void(const TAnyDBRecord&)>&, bool AClear, bool)
{
    ResetExecution();
    FLastFailed = true;
    if (AClear)
        ClearSqlTextAndParams();
    return false;
}

std::unique_ptr<TDataSet> TAnyDB::DoSelect_DataSet(const QString& ASql)
{
    return SelectOf(ASql);
}

std::unique_ptr<TDataSet> TAnyDB::DoSelect_DataSet(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    // May come before the text is set, because SetSqlText in SelectOf does not touch the
    // parameters.
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return SelectOf(ASql);
}

// Common path of the scalar calls. AKeyName and AKeyValue are given together or both null. On
// failure AOk is false and the value is 0.
QVariant TAnyDB::ScalarOf(const QString& ASql, const QString* AKeyName, const QVariant* AKeyValue, bool& AOk)
{
    if (!ASql.isEmpty())
        SetSqlText(ASql);
    if (AKeyName)
        AddWhereParam(*AKeyName, *AKeyValue);
    // Like AddWhereClauseIfNeeded, but the clause is joined to the last line and does not become
    // one of its own, so a one-line select stays one line.
    if (!FWhereParameters.IsEmpty() && !SqlHasWhere(SqlText())) {
        const QString clause = FWhereParameters.MakeWhereClause();
        if (clause.isEmpty())
            RefuseStatement(FWhereParameters.LastError());
        else if (FSqlLines.IsEmpty())
            FSqlLines.Add(clause);
        else
            FSqlLines.SetStrings(FSqlLines.Count() - 1, FSqlLines.Strings(FSqlLines.Count() - 1) + clause);
    }
    const QVariant value = Virtual_ExecuteScalar(true);
    // The flag belongs to the execution just done, so it is read before anything else can run on
    // this object.
    AOk = !FLastFailed;
    return AOk ? value : QVariant(0);
}

QVariant TAnyDB::DoSelect_Scalar(const QString& ASql)
{
    // The outcome is dropped here: a 0 can be a stored value or a failure. Callers who must know
    // take the overload with AOk.
    bool ok = false;
    return ScalarOf(ASql, nullptr, nullptr, ok);
}

QVariant TAnyDB::DoSelect_Scalar(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    bool ok = false;
    return ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, ok);
}

QVariant TAnyDB::DoSelect_Scalar(const QString& ASql, bool& AOk)
{
    return ScalarOf(ASql, nullptr, nullptr, AOk);
}

QVariant TAnyDB::DoSelect_Scalar(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk)
{
    return ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, AOk);
}

namespace anydb_detail {

// A scalar converted: the empty value for NULL or empty text; a value that
// does not convert calls the hook and gives the empty value with AOk false.
template <class T, class F>
T ConvertScalar(TAnyDB& ADB, const QVariant& AValue, bool& AOk, const char* AAction, F AConvert)
{
    // After a failed execution the value is not looked at and AOk stays false. For NULL or "" it
    // stays true, so a sum over no rows gives 0 without counting as an error.
    if (!AOk || IsEmptyValue(AValue))
        return T();
    T out {};
    if (AConvert(AValue, out))
        return out;
    // The statement itself ran, but "abc" read as an int has no meaning, so this is reported as a
    // failure too. AOk false is what separates it from a real 0.
    AOk = false;
    ADB.TryExecuteExceptionCallBack(
        QString::fromLatin1(AAction), QStringLiteral("“%1”不能转换为所需的类型").arg(ToText(AValue)));
    return T();
}

// Gives ToText the shape that ConvertScalar calls. It cannot fail, so DoSelect_ScalarStr has AOk
// false only when the execution failed.
bool ToTextAlways(const QVariant& AValue, QString& AOut)
{
    AOut = ToText(AValue);
    return true;
}

} // namespace anydb_detail

int TAnyDB::DoSelect_ScalarInt(const QString& ASql)
{
    bool ok = false;
    return DoSelect_ScalarInt(ASql, ok);
}

int TAnyDB::DoSelect_ScalarInt(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    bool ok = false;
    return DoSelect_ScalarInt(ASql, AKeyParamName, AKeyParamValue, ok);
}

int TAnyDB::DoSelect_ScalarInt(const QString& ASql, bool& AOk)
{
    // The value passes through ToInt, so a fraction is rounded and not refused: 12.5 gives 12 and
    // 13.5 gives 14.
    const QVariant v = ScalarOf(ASql, nullptr, nullptr, AOk);
    return anydb_detail::ConvertScalar<int>(*this, v, AOk, " TAnyDB.DoSelect_ScalarInt", anydb_detail::ToInt);
}

int TAnyDB::DoSelect_ScalarInt(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, AOk);
    return anydb_detail::ConvertScalar<int>(*this, v, AOk, " TAnyDB.DoSelect_ScalarInt", anydb_detail::ToInt);
}

double TAnyDB::DoSelect_ScalarFloat(const QString& ASql)
{
    bool ok = false;
    return DoSelect_ScalarFloat(ASql, ok);
}

double TAnyDB::DoSelect_ScalarFloat(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    bool ok = false;
    return DoSelect_ScalarFloat(ASql, AKeyParamName, AKeyParamValue, ok);
}

double TAnyDB::DoSelect_ScalarFloat(const QString& ASql, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, nullptr, nullptr, AOk);
    return anydb_detail::ConvertScalar<double>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarFloat", anydb_detail::ToDouble);
}

double TAnyDB::DoSelect_ScalarFloat(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, AOk);
    return anydb_detail::ConvertScalar<double>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarFloat", anydb_detail::ToDouble);
}

TDateTime TAnyDB::DoSelect_ScalarDateTime(const QString& ASql)
{
    bool ok = false;
    return DoSelect_ScalarDateTime(ASql, ok);
}

TDateTime TAnyDB::DoSelect_ScalarDateTime(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    bool ok = false;
    return DoSelect_ScalarDateTime(ASql, AKeyParamName, AKeyParamValue, ok);
}

TDateTime TAnyDB::DoSelect_ScalarDateTime(const QString& ASql, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, nullptr, nullptr, AOk);
    // Converted as a double, since a date is held as a day number; a NULL date therefore comes
    // back as 0 with AOk true.
    return anydb_detail::ConvertScalar<double>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarDateTime", anydb_detail::ToDateTime);
}

TDateTime TAnyDB::DoSelect_ScalarDateTime(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, AOk);
    return anydb_detail::ConvertScalar<double>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarDateTime", anydb_detail::ToDateTime);
}

QString TAnyDB::DoSelect_ScalarStr(const QString& ASql)
{
    bool ok = false;
    return DoSelect_ScalarStr(ASql, ok);
}

QString TAnyDB::DoSelect_ScalarStr(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    bool ok = false;
    return DoSelect_ScalarStr(ASql, AKeyParamName, AKeyParamValue, ok);
}

QString TAnyDB::DoSelect_ScalarStr(const QString& ASql, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, nullptr, nullptr, AOk);
    return anydb_detail::ConvertScalar<QString>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarStr", anydb_detail::ToTextAlways);
}

QString TAnyDB::DoSelect_ScalarStr(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue, bool& AOk)
{
    const QVariant v = ScalarOf(ASql, &AKeyParamName, &AKeyParamValue, AOk);
    return anydb_detail::ConvertScalar<QString>(
        *this, v, AOk, " TAnyDB.DoSelect_ScalarStr", anydb_detail::ToTextAlways);
}

bool TAnyDB::ScalarVariants(std::initializer_list<QVariant*> AVars)
{
    // The first row read as it arrives: a dataset for one row cost more
    // than the row (these run per goods and per order of a batch).
    bool found = false;
    bool wide = true;
    // The empty text runs the statement built so far, so text and parameters have to be set before
    // the call.
    const bool ok = DoSelect_EachRecord(QString(), [&](const TAnyDBRecord& ARecord) {
        // The reading is not stopped after the first row; later rows are passed over so that they
        // do not replace its values.
        if (found)
            return;
        found = true;
        // All or nothing: if the row has fewer columns than variables, none of them is written.
        // Two columns for three variables give false, while extra columns are ignored.
        wide = ARecord.ColumnCount() >= int(AVars.size());
        int i = 0;
        for (QVariant* v : AVars)
            if (wide)
                *v = ARecord.Value(i++);
    });
    // Without a row the variables keep what they held before, so callers have to look at the
    // result before using them.
    return ok && found && wide;
}

bool TAnyDB::DoSelect_ScalarVariant(QVariant& V1)
{
    return ScalarVariants({&V1});
}

bool TAnyDB::DoSelect_ScalarVariant(QVariant& V1, QVariant& V2)
{
    return ScalarVariants({&V1, &V2});
}

bool TAnyDB::DoSelect_ScalarVariant(QVariant& V1, QVariant& V2, QVariant& V3)
{
    return ScalarVariants({&V1, &V2, &V3});
}

bool TAnyDB::DoSelect_ScalarVariant(QVariant& V1, QVariant& V2, QVariant& V3, QVariant& V4)
{
    return ScalarVariants({&V1, &V2, &V3, &V4});
}

bool TAnyDB::DoSelect_ExistRecord(
    const QString& ATableName, const QString& AFieldName, const QVariant& AValue)
{
    // Starts from an empty statement, before the name check, because the clearing also drops a
    // recorded refusal.
    ClearSqlTextAndParams();
    // "first 1" limits the answer to one row, as only its existence matters. The condition is made
    // from the where parameter added below.
    if (CheckTableAndField(ATableName, AFieldName))
        AddSqlText(QStringLiteral("select first 1 * from %1 ").arg(prim::Trim(ATableName)));
    AddWhereParam(prim::Trim(AFieldName), AValue);
    std::unique_ptr<TDataSet> ds = DoSelect_DataSet();
    return ds->Active() && !ds->IsEmpty();
}

bool TAnyDB::IsExistRecord_ByFieldNameValue(
    const QString& ATableName, const QString& AFieldName, const QVariant& AValue)
{
    // The text is appended without clearing, so the statement must be empty on entry. A failed
    // count gives 0 and reads as "no such record".
    if (CheckTableAndField(ATableName, AFieldName))
        AddSqlText(QStringLiteral("select count(*) from %1").arg(prim::Trim(ATableName)));
    AddWhereParam(prim::Trim(AFieldName), AValue);
    return DoSelect_ScalarInt(QString()) > 0;
}

bool TAnyDB::IsExistFieldValue(const QString& ATableName, const QString& AFieldName, const QVariant& AValue)
{
    return IsExistRecord_ByFieldNameValue(ATableName, AFieldName, AValue);
}

int TAnyDB::GetRecordCount_ByForeignID(
    const QString& ATableName, const QString& AForeignFieldName, int AForeignID)
{
    QString sql;
    if (CheckTableAndField(ATableName, AForeignFieldName))
        sql = QStringLiteral("select count(*) from %1 where %2=:AForeignID")
                  .arg(prim::Trim(ATableName), prim::Trim(AForeignFieldName));
    // Must carry the name used in the text. Since that text has its own where, the parameter is
    // not made into another clause.
    AddWhereParam(QStringLiteral("AForeignID"), AForeignID);
    bool ok = false;
    const int count = DoSelect_ScalarInt(sql, ok);
    return ok ? count : 0;
}

int TAnyDB::GetRecordCount_ByTableName(const QString& ATableName, int ADefaultWhenError)
{
    QString sql;
    if (CheckTable(ATableName))
        sql = QStringLiteral("select count(*) from %1 ").arg(prim::Trim(ATableName));
    bool ok = false;
    const int count = DoSelect_ScalarInt(sql, ok);
    // The default lets a caller tell an empty table from a failed count, for example by passing
    // -1.
    return ok ? count : ADefaultWhenError;
}

int TAnyDB::GetRecordCount_ByTableName(
    const QString& ATableName, const QString& AFieldName, int N, int ADefWhenError)
{
    QString sql;
    if (CheckTableAndField(ATableName, AFieldName))
        sql = QStringLiteral("select count(*) from %1 where %2=:N")
                  .arg(prim::Trim(ATableName), prim::Trim(AFieldName));
    AddWhereParam(QStringLiteral("N"), N);
    bool ok = false;
    const int count = DoSelect_ScalarInt(sql, ok);
    return ok ? count : ADefWhenError;
}

int TAnyDB::DoSelect_Strings(const QString& ASql, TStrings& ss)
{
    // Emptied before the select, so after a failure the caller finds no old entries and a count of
    // 0.
    ss.Clear();
    std::unique_ptr<TDataSet> ds = DoSelect_DataSet(ASql);
    if (anydb_detail::HasRowsAndColumn(ds.get())) {
        TField* field = ds->Fields(0);
        for (ds->First(); !ds->Eof(); ds->Next())
            ss.Add(field->AsString());
    }
    return ss.Count();
}

int TAnyDB::DoSelect_Strings(
    const QString& ASql, TStrings& ss, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return DoSelect_Strings(ASql, ss);
}

std::unique_ptr<TStringList> TAnyDB::DoSelect_StringList(const QString& ASql)
{
    auto list = std::make_unique<TStringList>();
    DoSelect_Strings(ASql, *list);
    return list;
}

std::unique_ptr<TStringList> TAnyDB::DoSelect_ValueList(const QString& ASql)
{
    auto list = std::make_unique<TStringList>();
    std::unique_ptr<TDataSet> ds = DoSelect_DataSet(ASql);
    // Needs two columns, the first for the names and the second for the values. With one column,
    // or after a failure, the list stays empty but is still returned.
    if (anydb_detail::HasRowsAndColumn(ds.get(), 2)) {
        TField* name = ds->Fields(0);
        TField* value = ds->Fields(1);
        for (ds->First(); !ds->Eof(); ds->Next())
            list->SetValues(name->AsString(), value->AsString());
    }
    return list;
}

std::unique_ptr<TIntegerList> TAnyDB::DoSelect_IntegerList(const QString& ASql)
{
    auto list = std::make_unique<TIntegerList>();
    DoSelect_IntegerList(ASql, *list);
    return list;
}

std::unique_ptr<TIntegerList> TAnyDB::DoSelect_IntegerList(
    const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    auto list = std::make_unique<TIntegerList>();
    DoSelect_IntegerList(ASql, *list, AKeyParamName, AKeyParamValue);
    return list;
}

int TAnyDB::DoSelect_IntegerList(const QString& ASql, TIntegerList& AList)
{
    // Emptied first, so the returned count covers only the rows of this select, and is 0 after a
    // failure.
    AList.Clear();
    std::unique_ptr<TDataSet> ds = DoSelect_DataSet(ASql);
    if (anydb_detail::HasRowsAndColumn(ds.get())) {
        TField* field = ds->Fields(0);
        for (ds->First(); !ds->Eof(); ds->Next())
            AList.Add(field->AsInteger());
    }
    return AList.Count();
}

int TAnyDB::DoSelect_IntegerList(
    const QString& ASql, TIntegerList& AList, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return DoSelect_IntegerList(ASql, AList);
}

// Picks the most frequent values of a field: the rows come in descending count and the first
// AResultCount are kept. For the field unit in the table goods the text reads "Select
// unit,count(*) cnt from goods group by unit order by cnt desc", spread over four lines.
bool TAnyDB::DoSelect_Strings_FrequentlyUsed(
    TStrings& AStrings, const QString& AFieldName, const QString& ATableName, int AResultCount)
{
    AStrings.Clear();
    ClearSqlTextAndParams();
    if (CheckTableAndField(ATableName, AFieldName)) {
        const QString field = prim::Trim(AFieldName);
        const QString table = prim::Trim(ATableName);
        const QStringList lines {QStringLiteral("Select FieldName,count(*) cnt"),
            QStringLiteral("from TableName"), QStringLiteral("group by FieldName"),
            QStringLiteral("order by cnt desc")};
        for (QString line : lines) {
            line.replace(QStringLiteral("FieldName"), field);
            line.replace(QStringLiteral("TableName"), table);
            AddSqlText(line);
        }
    }
    std::unique_ptr<TDataSet> ds = DoSelect_DataSet();
    // The loop below reads a row before it tests anything, so an answer without rows has to be
    // kept out here.
    if (anydb_detail::HasRowsAndColumn(ds.get()) && !ds->IsEmpty()) {
        ds->First();
        TField* field = ds->Fields(0);
        do {
            // The limit is tested after adding and before moving on, so at least one value is
            // taken and no row beyond the limit is fetched.
            AStrings.Add(field->AsString());
        } while (AStrings.Count() < AResultCount && ds->Next() && !ds->Eof());
    }
    // The final order is by text; the frequency decides only which values are in the list, not
    // where they stand.
    TStringsHelper::SortByAnsiCompareStr(AStrings);
    return true;
}

// --- caller's datasets ---

bool TAnyDB::OpenDataSet(TDataSet* ADataSet, const QString& ASql)
{
    if (!ASql.isEmpty())
        SetSqlText(ASql);
    return OpenDataSet(ADataSet);
}

bool TAnyDB::OpenDataSet(
    TDataSet* ADataSet, const QString& ASql, const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    AddWhereParam(AKeyParamName, AKeyParamValue);
    return OpenDataSet(ADataSet, ASql);
}

bool TAnyDB::OpenDataSet_ByDataSource(TDataSetModel* ADataSource)
{
    // A null source is passed on as a null dataset, which OpenDataSet accepts.
    return OpenDataSet(ADataSource ? ADataSource->DataSet() : nullptr);
}

bool TAnyDB::OpenDataSet_ByDataSource(TDataSetModel* ADataSource, const QString& ASql)
{
    return OpenDataSet(ADataSource ? ADataSource->DataSet() : nullptr, ASql);
}

bool TAnyDB::OpenDataSet_ByDataSource(TDataSetModel* ADataSource, const QString& ASql,
    const QString& AKeyParamName, const QVariant& AKeyParamValue)
{
    return OpenDataSet(ADataSource ? ADataSource->DataSet() : nullptr, ASql, AKeyParamName, AKeyParamValue);
}

bool TAnyDB::OpenDataSet_ByID(TDataSet* ADataSet, const QString& ATableName, const QString& AKeyParamName,
    const QVariant& AKeyParamValue)
{
    if (CheckTableAndField(ATableName, AKeyParamName)) {
        const QString key = prim::Trim(AKeyParamName);
        // The key name is used for the field and for its parameter, giving "select * from goods
        // where id=:id" for goods and id. The parameter added below has to bear the same trimmed
        // name.
        AddSqlText(QStringLiteral("select * from %1 where %2=:%2").arg(prim::Trim(ATableName), key));
    }
    AddWhereParam(prim::Trim(AKeyParamName), AKeyParamValue);
    return OpenDataSet(ADataSet);
}

bool TAnyDB::OpenDataSet_NoRecord(TDataSet* ADataSet, const QString& ATableName)
{
    // The condition is false for every row, so the dataset opens with the table's columns and no
    // records.
    if (CheckTable(ATableName))
        AddSqlText(QStringLiteral("select * from %1 where 1=2").arg(prim::Trim(ATableName)));
    return OpenDataSet(ADataSet);
}

bool TAnyDB::DefineFields_ByTable(TDataSet* ADataSet, const QString& ATableName)
{
    // The columns are read into a dataset of their own first. The target is changed only after
    // that has worked, so on a failure it keeps its fields and rows.
    TDataSet columns;
    if (!IsConnected() || !OpenDataSet_NoRecord(&columns, ATableName))
        return false;
    ADataSet->Close();
    ADataSet->ClearFields();
    for (int i = 0; i < columns.FieldCount(); ++i) {
        // Name, type and size are copied because the source fields go away with the local dataset
        // at the end of the method.
        const TField* f = columns.Fields(i);
        ADataSet->AddField(f->FieldName(), f->DataType(), f->Size());
    }
    return true;
}

bool TAnyDB::OpenDataSet_NoRecord(TDataSet* ADataSet, const QString& ATableName1, const QString& ATableName2)
{
    if (CheckTable(ATableName1) && CheckTable(ATableName2)) {
        AddSqlText(QStringLiteral("select A.* , B.* "));
        AddSqlText(QStringLiteral("from %1 A, %2 B").arg(prim::Trim(ATableName1), prim::Trim(ATableName2)));
        // Keeps the join of the two tables from giving any rows; only the columns of both are
        // wanted.
        AddSqlText(QStringLiteral("where 1=2"));
    }
    return OpenDataSet(ADataSet);
}

bool TAnyDB::OpenDataSet_0Record(TDataSet* ADataSet, const QString& ATableName)
{
    return OpenDataSet_NoRecord(ADataSet, ATableName);
}

QString TAnyDB::ReadSingleRecord_EntityInfo(TDataSet* ADataSet, const TRttiInstance& AInfo)
{
    if (!ADataSet)
        return QString();
    return TxReflection::DataSetToEntity(*ADataSet, AInfo);
}

// --- connection and transaction ---

bool TAnyDB::ReopenConnection()
{
    // The result is ignored on purpose of the reopening: a connection that was not open, or did
    // not close properly, should still be opened again.
    CloseConnection();
    return OpenConnection(false);
}

void TAnyDB::EndTrans(bool AIsCommit)
{
    if (AIsCommit)
        CommitTrans();
    else
        RollbackTrans();
}
