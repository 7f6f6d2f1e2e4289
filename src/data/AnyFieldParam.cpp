/*
 * Builds the parameter lists behind insert, update and where texts, and refuses text that is not a
 * plain SQL name or arithmetic expression. Values enter a list one by one or from an object's
 * properties; the Make methods then turn the list, in its order, into SQL with a :name placeholder
 * per value. An expression's own text goes into the statement as it stands, so a small grammar
 * reader checks it both when added and when written. A refusal leaves an error text and an empty
 * result. Property choices are cached per thread, class and member expression.
 */
#include "data/AnyFieldParam.h"

#include "data/AnyDBLog.h"
#include "data/xReflection.h"
#include "utils/text/TextPrimitives.h"

#include <QHash>
#include <QMetaProperty>
#include <QPair>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace anyfieldparam_detail {

// ASCII letters and the underscore; letters of other scripts are refused, as are quotes, dots and
// blanks.
bool IsIdentifierStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsIdentifierPart(QChar c)
{
    return IsIdentifierStart(c) || prim::IsAsciiDigit(c);
}

// expression := term { ("+" | "-") term }
// term       := factor { ("*" | "/") factor }
// factor     := ("+" | "-") factor | identifier | number | "(" expression ")"
// Two operands never stand side by side, so no keyword (or, and, select ...)
// can join in; nesting is bounded.
class TExpressionReader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit TExpressionReader(const QString& AText)
        : m_text(AText)
    {
    }

    // The whole text must be used up. With "a or b" the expression ends after "a", the position
    // stays at "o", and the text is refused.
    bool ReadAll()
    {
        if (!Expression(0))
            return false;
        SkipBlanks();
        return m_pos == m_text.size();
    }

private:
    // Bounds the recursion, and with it the stack a long run of signs or brackets could use: 32
    // nested levels pass, the 33rd fails.
    static constexpr int MaxDepth = 32;

    void SkipBlanks()
    {
        // Spaces are the one blank allowed; a tab or line break ends the reading and so refuses
        // the text.
        while (m_pos < m_text.size() && m_text.at(m_pos) == u' ')
            ++m_pos;
    }
    // Moves past c only when it comes next. A miss skips blanks at most, so callers can try one
    // sign after another.
    bool Take(QChar c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // The chain is a loop at the same depth, so "a+b+c+..." may be long without counting as
    // nesting. Term works the same way one level down, which gives * and / their precedence.
    bool Expression(int depth)
    {
        if (!Term(depth))
            return false;
        while (Take(u'+') || Take(u'-')) {
            if (!Term(depth))
                return false;
        }
        return true;
    }
    bool Term(int depth)
    {
        if (!Factor(depth))
            return false;
        while (Take(u'*') || Take(u'/')) {
            if (!Factor(depth))
                return false;
        }
        return true;
    }
    bool Factor(int depth)
    {
        if (depth > MaxDepth)
            return false;
        // A sign or an opening bracket costs one level: "-(a)" reads "a" at depth 2.
        if (Take(u'+') || Take(u'-'))
            return Factor(depth + 1);
        if (Take(u'('))
            return Expression(depth + 1) && Take(u')');
        SkipBlanks();
        const qsizetype start = m_pos;
        // A name ends at the first character that cannot belong to it. In "f(x)" the "(" is then
        // left over, so function calls are refused.
        if (m_pos < m_text.size() && IsIdentifierStart(m_text.at(m_pos))) {
            while (m_pos < m_text.size() && IsIdentifierPart(m_text.at(m_pos)))
                ++m_pos;
            return true;
        }
        while (m_pos < m_text.size() && prim::IsAsciiDigit(m_text.at(m_pos)))
            ++m_pos;
        // No digit was read, so this is neither name nor number; ".5" and an empty operand end
        // here.
        if (m_pos == start)
            return false;
        // A point needs digits on both sides: "1.5" passes, "1." fails. In "1.5.2" the second
        // point is left over and ReadAll refuses it.
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'.') {
            const qsizetype point = ++m_pos;
            while (m_pos < m_text.size() && prim::IsAsciiDigit(m_text.at(m_pos)))
                ++m_pos;
            if (m_pos == point)
                return false;
        }
        // "1e5", "2abc": a number runs straight into letters.
        return m_pos == m_text.size() || !IsIdentifierPart(m_text.at(m_pos));
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace anyfieldparam_detail

// --- TAnyFieldParam ---

void TAnyFieldParam::SetVariantValue(const QVariant& AValue)
{
    // Kind and value change together here and in the two setters below, so the last setter called
    // decides the kind; values held for the other kinds are not cleared.
    m_type = vtVariant;
    m_variant = AValue;
}

void TAnyFieldParam::SetMemoValue(const QString& AValue)
{
    m_type = vtMemo;
    m_memo = AValue;
}

void TAnyFieldParam::SetStreamValue(const QByteArray& AValue)
{
    m_type = vtStream;
    m_stream = AValue;
}

// --- TAnyFieldParamList ---

TAnyFieldParam* TAnyFieldParamList::Items(int AIndex) const
{
    // An index out of range gives nullptr, not an error.
    return AIndex >= 0 && AIndex < Count() ? m_items[size_t(AIndex)].get() : nullptr;
}

void TAnyFieldParamList::Clear()
{
    m_items.clear();
}

TAnyFieldParam* TAnyFieldParamList::Append()
{
    // Each item has its own allocation, so a returned pointer stays good while the list grows,
    // until that item is deleted or the list cleared. The list keeps ownership.
    m_items.push_back(std::make_unique<TAnyFieldParam>());
    return m_items.back().get();
}

// Appends without looking for the name, so adding one name twice through the typed AddParam_
// methods leaves two items. AddParam is the one that replaces.
TAnyFieldParam* TAnyFieldParamList::AppendNamed(const QString& AFieldName, const QVariant& AValue)
{
    TAnyFieldParam* param = Append();
    param->m_fieldName = AFieldName;
    param->m_paramName = AFieldName;
    param->m_variant = AValue;
    return param;
}

TAnyFieldParam* TAnyFieldParamList::AddOne()
{
    return Append();
}

TAnyFieldParam* TAnyFieldParamList::AddParam(
    const QString& AFieldName, const QString& AParamName, const QVariant& AVariantValue)
{
    const QString paramName = AParamName.isEmpty() ? AFieldName : AParamName;
    // An item with the same parameter name, in any ASCII case, is reused and keeps its place in
    // the list. Its field name, value and kind are overwritten, so a memo becomes a plain variant.
    TAnyFieldParam* param = FindParam(paramName);
    if (!param)
        param = Append();
    param->m_fieldName = AFieldName;
    param->m_paramName = paramName;
    param->SetVariantValue(AVariantValue);
    return param;
}

TAnyFieldParam* TAnyFieldParamList::AddParam_Int32(const QString& AFieldName, qint32 AValue)
{
    return AppendNamed(AFieldName, QVariant(int(AValue)));
}

TAnyFieldParam* TAnyFieldParamList::AddParam_Int64(const QString& AFieldName, qint64 AValue)
{
    return AppendNamed(AFieldName, QVariant(qlonglong(AValue)));
}

TAnyFieldParam* TAnyFieldParamList::AddParam_DateTime(const QString& AFieldName, TDateTime AValue)
{
    // Wrapped in TVarDateTime so the variant carries a date-time type of its own, the one
    // KeepsItsType also looks for.
    return AppendNamed(AFieldName, QVariant::fromValue(TVarDateTime(AValue)));
}

TAnyFieldParam* TAnyFieldParamList::AddParam_Double(const QString& AFieldName, double AValue)
{
    return AppendNamed(AFieldName, QVariant(AValue));
}

TAnyFieldParam* TAnyFieldParamList::AddParam_DWORD(const QString& AFieldName, quint32 AValue)
{
    return AppendNamed(AFieldName, QVariant(uint(AValue)));
}

// Counts UTF-16 units, and a limit of 0 or less means none. With limit 3, "ab" plus an emoji (4
// units) would be cut inside the pair, so the cut moves to 2 and "ab" remains.
QString TAnyFieldParamList::LimitedString(const QString& AValue, int ALimitedLength)
{
    if (ALimitedLength <= 0 || AValue.size() <= ALimitedLength)
        return AValue;
    qsizetype cut = ALimitedLength;
    // Half a surrogate pair would be no character at all.
    if (AValue.at(cut - 1).isHighSurrogate() && AValue.at(cut).isLowSurrogate())
        --cut;
    return AValue.left(cut);
}

TAnyFieldParam* TAnyFieldParamList::AddParam_String(
    const QString& AFieldName, const QString& AValue, int ALimitedLength)
{
    return AppendNamed(AFieldName, QVariant(LimitedString(AValue, ALimitedLength)));
}

// The expression is kept in the parameter-name slot and later written in place of a placeholder:
// "Qty" with "Qty + 1" gives Qty=Qty + 1. On refusal nothing is appended and the result is
// nullptr, so check it before use.
TAnyFieldParam* TAnyFieldParamList::AddParam_Express(const QString& ALeft, const QString& ARight)
{
    if (!IsSqlIdentifier(ALeft)) {
        SetLastError(u"表达式参数的字段名不合法：%1"_qs.arg(ALeft));
        return nullptr;
    }
    if (!IsSqlExpression(ARight)) {
        SetLastError(u"表达式不合法：%1"_qs.arg(ARight));
        return nullptr;
    }
    SetLastError(QString());
    TAnyFieldParam* param = Append();
    param->m_fieldName = ALeft;
    param->m_paramName = ARight;
    param->m_type = vtExpress;
    return param;
}

bool TAnyFieldParamList::DeleteParam(const QString& AParamName)
{
    // Searches from the end, so of several items with one name the newest goes, one per call;
    // FindParam returns the oldest.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (prim::SameTextAscii((*it)->m_paramName, AParamName)) {
            // erase needs a forward iterator, and base() points one past the reverse iterator's
            // element; stepping on first makes it point at the match itself.
            m_items.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

TAnyFieldParam* TAnyFieldParamList::FindParam(const QString& AParamName) const
{
    for (const auto& param : m_items) {
        if (prim::SameTextAscii(param->m_paramName, AParamName))
            return param.get();
    }
    return nullptr;
}

// Checks the form alone, not whether such a name exists. A qualified name such as "a.b" fails on
// its dot.
bool TAnyFieldParamList::IsSqlIdentifier(const QString& AName)
{
    if (AName.isEmpty() || !anyfieldparam_detail::IsIdentifierStart(AName.at(0)))
        return false;
    for (QChar c : AName) {
        if (!anyfieldparam_detail::IsIdentifierPart(c))
            return false;
    }
    return true;
}

// The comment marks must be looked for first: the grammar would read "a--b" as a minus minus b,
// while SQL starts a comment there. "a - -b" passes.
bool TAnyFieldParamList::IsSqlExpression(const QString& AExpression)
{
    // A comment would swallow the rest of the statement, its conditions included.
    if (AExpression.contains(u"--") || AExpression.contains(u"/*") || AExpression.contains(u"*/"))
        return false;
    return anyfieldparam_detail::TExpressionReader(AExpression).ReadAll();
}

bool TAnyFieldParamList::CheckTableName(const QString& ATableName)
{
    if (IsSqlIdentifier(ATableName))
        return true;
    SetLastError(u"表名不合法：%1"_qs.arg(ATableName));
    return false;
}

// Gives the right-hand side for one item, ":Name" for a value or the bare expression text. On
// refusal the error is set and AText stays as it was.
bool TAnyFieldParamList::MakeValueText(const TAnyFieldParam& AParam, QString& AText)
{
    if (!IsSqlIdentifier(AParam.m_fieldName)) {
        SetLastError(u"字段名不合法：%1"_qs.arg(AParam.m_fieldName));
        return false;
    }
    if (AParam.m_type == vtExpress) {
        // Checked again here: the expression may have been changed since it was added.
        if (!IsSqlExpression(AParam.m_paramName)) {
            SetLastError(u"表达式不合法：%1"_qs.arg(AParam.m_paramName));
            return false;
        }
        AText = AParam.m_paramName;
        return true;
    }
    if (!IsSqlIdentifier(AParam.m_paramName)) {
        SetLastError(u"参数名不合法：%1"_qs.arg(AParam.m_paramName));
        return false;
    }
    AText = u':' + AParam.m_paramName;
    return true;
}

// Joins field=value pairs in list order; one refused item stops the whole text, so a partial list
// never reaches the caller. An empty list succeeds with an empty text.
bool TAnyFieldParamList::MakeAssignments(const QString& ASeparator, QString& AText)
{
    QStringList items;
    for (const auto& param : m_items) {
        QString value;
        if (!MakeValueText(*param, value))
            return false;
        items.append(param->m_fieldName + u'=' + value);
    }
    AText = items.join(ASeparator);
    return true;
}

namespace anyfieldparam_detail {

// The members a class and a member expression choose, found once: a batch
// of inserts of one entity then binds by this list, not by reflection per
// row. A class's properties never change while the program runs.
struct TClassPlan {
    struct TMember {
        QMetaProperty Property;
        // Read as it is: its type is one the member-type conversion keeps.
        bool Plain = false;
    };
    // Members and NameList run in step: index i in both is the same property. AddParams_FromClass
    // and EntityValues rely on it.
    std::vector<TMember> Members;
    QStringList NameList;
    QString Names; // joined by ","
};

// The date-time type is compared apart because its id is given at run time and cannot be a case
// label. Types not listed, such as enums or small integers, go through TxRtti::GetMemberVariant.
bool KeepsItsType(const QMetaProperty& AMember)
{
    const QMetaType t = AMember.metaType();
    if (t == QMetaType::fromType<TVarDateTime>())
        return true;
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

QVariant ValueOf(const TClassPlan::TMember& AMember, const TRttiInstance& AObject)
{
    return AMember.Plain ? AObject.Read(AMember.Property)
                         : TxRtti::GetMemberVariant(AMember.Property, AObject);
}

// The returned reference stays good until the thread ends: plans are never removed, and each sits
// behind a pointer, so growth of the hash does not move it. The expression text is part of the
// key, so two spellings of one choice make two plans.
const TClassPlan& PlanOf(const QMetaObject* AClass, const QString& AMemberExpression)
{
    // Per thread, so no lock: the plans are small and few.
    thread_local QHash<QPair<const QMetaObject*, QString>, std::shared_ptr<const TClassPlan>> plans;
    const QPair<const QMetaObject*, QString> key(AClass, AMemberExpression);
    auto it = plans.constFind(key);
    if (it == plans.constEnd()) {
        auto plan = std::make_shared<TClassPlan>();
        const TMemberExpression expression(AMemberExpression);
        TRttiMan rtti;
        rtti.OpenClass(AClass);
        for (const QMetaProperty& member : rtti.Members()) {
            const QString name = QString::fromLatin1(member.name());
            // Filtering happens once here, so the binding loops read every member of a plan
            // without further tests.
            if (!member.isReadable() || !expression.Chooses(name))
                continue;
            plan->Members.push_back({member, KeepsItsType(member)});
            plan->NameList.append(name);
        }
        plan->Names = plan->NameList.join(u',');
        it = plans.insert(key, std::move(plan));
    }
    return *it.value();
}

} // namespace anyfieldparam_detail

// --- TDataParameters ---

TAnyFieldParam* TDataParameters::AddParam_Memo(const QString& AFieldName, const QString& S)
{
    // The byte 0 only fills the variant slot; SetMemoValue then sets the real value and kind.
    // Streams do the same.
    TAnyFieldParam* param = AppendNamed(AFieldName, QVariant::fromValue(quint8(0)));
    param->SetMemoValue(S);
    return param;
}

TAnyFieldParam* TDataParameters::AddParam_Stream(const QString& AFieldName, const QByteArray& ABlob)
{
    TAnyFieldParam* param = AppendNamed(AFieldName, QVariant::fromValue(quint8(0)));
    param->SetStreamValue(ABlob);
    return param;
}

QString TDataParameters::AddParams_FromClass(
    const TRttiInstance& AObject, const QMetaObject* AClass, const QString& AMemberExpression)
{
    // The plan's properties belong to AClass, so the object must be of that class or derived from
    // it; otherwise nothing is added and the result is empty.
    if (!AClass || !AObject.IsValid() || !AObject.MetaObject()->inherits(AClass))
        return QString();
    namespace d = anyfieldparam_detail;
    const d::TClassPlan& plan = d::PlanOf(AClass, AMemberExpression);
    // Into an empty list the plan's names (all different) need no look-up.
    const bool fresh = Count() == 0;
    // The emptiness test is taken before the loop, since the list fills as it runs. In a list that
    // already holds ID, a class with ID and Name overwrites the first and appends the second.
    for (size_t i = 0; i < plan.Members.size(); ++i) {
        const QString& name = plan.NameList.at(qsizetype(i));
        const QVariant value = d::ValueOf(plan.Members[i], AObject);
        if (fresh)
            AppendNamed(name, value);
        else
            AddParam(name, name, value);
    }
    return plan.Names;
}

// Names and values match by position. AValues is emptied even when the entity is refused. The
// returned list belongs to this thread's plan cache, so copy it if it must outlive the thread.
const QStringList& TDataParameters::EntityValues(
    const TRttiInstance& AEntity, const QString& AMemberExpression, QVariantList& AValues)
{
    namespace d = anyfieldparam_detail;
    static const QStringList none;
    AValues.clear();
    if (!AEntity.IsValid())
        return none;
    const QMetaObject* entityClass = TxReflection::GetEntityInfoClass(AEntity);
    if (!entityClass || !AEntity.MetaObject()->inherits(entityClass))
        return none;
    const d::TClassPlan& plan = d::PlanOf(entityClass, AMemberExpression);
    AValues.reserve(qsizetype(plan.Members.size()));
    for (const d::TClassPlan::TMember& member : plan.Members)
        AValues.append(d::ValueOf(member, AEntity));
    return plan.NameList;
}

// Takes the class TxReflection names for the entity, which may be a base of its actual class;
// AddParams_FromObject takes the actual class.
QString TDataParameters::AddParams_FromEntify(const TRttiInstance& AEntity, const QString& AMemberExpression)
{
    return AddParams_FromClass(AEntity, TxReflection::GetEntityInfoClass(AEntity), AMemberExpression);
}

QString TDataParameters::AddParams_FromObject(const TRttiInstance& AObject, const QString& AMemberExpression)
{
    return AddParams_FromClass(AObject, AObject.MetaObject(), AMemberExpression);
}

// Items A and B for table T give "Insert Into T(A,B) Values(:A,:B)". The result is empty both for
// an empty list and for a refused name; the last error is set only for the refusal.
QString TDataParameters::MakeInsertSql(const QString& ATableName)
{
    QString sql;
    QStringList columns;
    QStringList values;
    bool accepted = CheckTableName(ATableName);
    for (int i = 0; accepted && i < Count(); ++i) {
        QString value;
        accepted = MakeValueText(*Items(i), value);
        columns.append(Items(i)->FieldName());
        values.append(value);
    }
    if (accepted) {
        SetLastError(QString());
        if (!columns.isEmpty())
            sql = u"Insert Into %1(%2) Values(%3)"_qs.arg(ATableName, columns.join(u','), values.join(u','));
    }
    // Logged on failure too, then with an empty text.
    TAnyDBLog::WriteLog(sql, u"TAnyParamList.GetInsertSqlText"_qs);
    return sql;
}

QString TDataParameters::MakeUpdateClause(const QString& ATableName)
{
    QString sql;
    QString items;
    // The table name is checked first, so its error is the one reported when both it and an item
    // are bad. The text carries no condition; that comes from MakeWhereClause.
    if (CheckTableName(ATableName) && MakeAssignments(u","_qs, items)) {
        SetLastError(QString());
        if (!items.isEmpty())
            sql = u"Update %1 Set %2 "_qs.arg(ATableName, items);
    }
    TAnyDBLog::WriteLog(sql, u"TAnyParamList.GetUpdateSqlText"_qs);
    return sql;
}

// --- TWhereParameters ---

QString TWhereParameters::MakeWhereClause()
{
    QString items;
    // A refused name returns the same empty text as a list without conditions. Callers must look
    // at the last error before running the statement, or it would apply to all rows.
    if (!MakeAssignments(u" and "_qs, items))
        return QString();
    SetLastError(QString());
    // The leading blank lets the clause follow a table name directly: " where A=:A and B=:B".
    return items.isEmpty() ? QString() : u" where "_qs + items;
}
