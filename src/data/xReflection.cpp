#include "data/xReflection.h"

#include "data/DataSet.h"
#include "utils/system/UiServices.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaProperty>
#include <QThread>
#include <QtDebug>

#include <memory>
#include <vector>

namespace xreflection_detail {

QString BareClassName(const QMetaObject* AClass)
{
    const QString name = QString::fromLatin1(AClass->className());
    const qsizetype scope = name.lastIndexOf(u"::");
    return scope < 0 ? name : name.mid(scope + 2);
}

QString MemberName(const QMetaProperty& AMember)
{
    return QString::fromLatin1(AMember.name());
}

// The member types a cache reads most, told apart once per column.
enum class TMemberKind { String, DateTime, Integer, Double, Other };

TMemberKind KindOf(const QString& ATypeName)
{
    if (ATypeName == u"String")
        return TMemberKind::String;
    if (ATypeName == u"TDateTime")
        return TMemberKind::DateTime;
    if (ATypeName == u"Integer")
        return TMemberKind::Integer;
    if (ATypeName == u"Double")
        return TMemberKind::Double;
    return TMemberKind::Other;
}

// The value of the field in the form the member (of type name ATypeName) takes. False, with the
// reason in AError, when the stored value cannot become the member's type.
bool FieldValueForMember(
    const TField& AField, TMemberKind AKind, const QString& ATypeName, QVariant& AOut, QString& AError)
{
    // The stored value is looked up once: a cache load comes here for every
    // column of every row.
    QVariant raw = AField.AsVariant();
    if (!raw.isValid()) {
        // A null as the conversion by type name makes it: "", 0, date 0.
        switch (AKind) {
        case TMemberKind::String:
            AOut = QVariant(u""_qs);
            return true;
        case TMemberKind::DateTime:
            AOut = QVariant::fromValue(TVarDateTime(0));
            return true;
        case TMemberKind::Integer:
            AOut = QVariant(0);
            return true;
        case TMemberKind::Double:
            AOut = QVariant(0.0);
            return true;
        case TMemberKind::Other:
            break;
        }
        return TxRtti::TryVariantToTypeName(QVariant(), ATypeName, AOut);
    }
    if (AKind == TMemberKind::String) {
        AOut = raw.typeId() == QMetaType::QString ? raw : QVariant(AField.AsString());
        return true;
    }
    if (AKind == TMemberKind::DateTime && TField::IsDateTimeType(AField.DataType())) {
        AOut = QVariant::fromValue(TVarDateTime(AField.AsDateTime()));
        return true;
    }
    if (raw.metaType() == QMetaType::fromType<TBcd>()) {
        const TBcd bcd = raw.value<TBcd>();
        raw = bcd.Scale == 0 ? QVariant(qlonglong(bcd.Value)) : QVariant(bcd.ToDouble());
    }
    // A value already of the member's type goes as it is (what the
    // conversion by type name would give).
    if ((AKind == TMemberKind::Integer && raw.typeId() == QMetaType::Int)
        || (AKind == TMemberKind::Double && raw.typeId() == QMetaType::Double)) {
        AOut = std::move(raw);
        return true;
    }
    if (TxRtti::TryVariantToTypeName(raw, ATypeName, AOut))
        return true;
    AError = u"字段 %1 的值“%2”不能转换为 %3 类型"_qs.arg(AField.FieldName(), AField.AsString(), ATypeName);
    return false;
}

// The text the user sees for a column that could not be read: what went
// wrong, the record, and the key and failing column with their texts.
QString ReadErrorText(const TDataSet& ADataSet, const TField& AField, const QString& AMessage)
{
    QStringList lines {u"读取DataSet记录时异常"_qs, AMessage, QString(),
        u"记录编号：%1/%2"_qs.arg(ADataSet.RecNo()).arg(ADataSet.RecordCount())};
    const TField* keyField = ADataSet.Fields(0);
    if (keyField && keyField != &AField) {
        lines << u"关键字段：%1=%2"_qs.arg(keyField->FieldName(), keyField->DisplayText())
              << u"问题字段：%1=%2"_qs.arg(AField.FieldName(), AField.DisplayText());
    }
    return lines.join(u'\n');
}

} // namespace xreflection_detail

// --- TMemberExpression ---

TMemberExpression::TMemberExpression(const QString& AExpression)
{
    QString s = prim::Trim(AExpression);
    for (QChar& c : s) {
        if (c == u' ' || c == u'，' || c == u'　')
            c = u',';
        else if (c == u'－')
            c = u'-';
    }
    if (s.isEmpty())
        return;
    // "all" only as a word of its own: "AllowDiscount,Qty" is a list of names.
    const bool all
        = prim::SameTextAscii(s.left(3), u"all"_qs) && (s.size() == 3 || s.at(3) == u',' || s.at(3) == u'-');
    m_mode = all ? Mode::Exclude : Mode::Include;
    const QStringList items = (all ? s.mid(3) : s).split(u',', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (!all)
            m_names.insert(prim::LowerAscii(item));
        else if (item.size() > 1 && item.at(0) == u'-')
            m_names.insert(prim::LowerAscii(item.mid(1)));
    }
}

bool TMemberExpression::IsNeverChosen(const QString& AMemberName)
{
    static const QString never[] = {u"FTableName"_qs, u"FKeyIDName"_qs, u"FKeyIDValue"_qs, u"TableName"_qs,
        u"KeyIDName"_qs, u"KeyIDValue"_qs};
    const QString name = prim::Trim(AMemberName);
    for (const QString& n : never) {
        if (prim::SameTextAscii(name, n))
            return true;
    }
    return false;
}

bool TMemberExpression::Chooses(const QString& AMemberName) const
{
    if (IsNeverChosen(AMemberName))
        return false;
    switch (m_mode) {
    case Mode::Every:
        return true;
    case Mode::Exclude:
        return !m_names.contains(prim::LowerAscii(AMemberName));
    case Mode::Include:
        return m_names.contains(prim::LowerAscii(AMemberName));
    }
    return false;
}

// --- TxReflection ---

bool TxReflection::IsEntityClassName(const QString& AClassName)
{
    for (const QString& prefix : {u"TEntity_"_qs, u"TEntityInfo_"_qs, u"T_Entity_"_qs, u"T_EntityInfo_"_qs}) {
        if (TxString::MatchLeft(AClassName, prefix))
            return true;
    }
    return false;
}

const QMetaObject* TxReflection::GetEntityInfoClass(const QMetaObject* AClass)
{
    for (const QMetaObject* c = AClass; c; c = c->superClass()) {
        if (IsEntityClassName(xreflection_detail::BareClassName(c)))
            return c;
    }
    return nullptr;
}

const QMetaObject* TxReflection::GetEntityInfoClass(const TRttiInstance& AObject)
{
    return GetEntityInfoClass(AObject.MetaObject());
}

QString TxReflection::DataSetToT2(
    const TDataSet& ADataSet, const TRttiInstance& ADest, const QMetaObject* AClass, QStringList* AErrors)
{
    // A class that is not the object's own would address foreign memory.
    if (!AClass || !ADest.IsValid() || !ADest.MetaObject()->inherits(AClass))
        return QString();
    // Without a current record there is nothing to read; the object stays.
    if (!ADataSet.Active() || ADataSet.RecNo() == 0)
        return QString();
    // Names are resolved once per class and column list, not once per row
    // or per query: a cache load reads every row of a table through here,
    // and a document is read by the same query again and again.
    struct TColumn {
        QMetaProperty Member;
        int Field;
        QString TypeName;
        xreflection_detail::TMemberKind Kind;
    };
    struct TPlan {
        std::vector<TColumn> Columns;
        QString AllNames;
    };
    thread_local QHash<QPair<const QMetaObject*, QString>, std::shared_ptr<const TPlan>> plans;
    // The last plan is kept with its layout: the rows of one dataset take
    // it without building or hashing the column list again.
    thread_local quint64 lastLayout = 0;
    thread_local const QMetaObject* lastClass = nullptr;
    thread_local std::shared_ptr<const TPlan> lastPlan;
    std::shared_ptr<const TPlan> plan;
    // And by layout, for rows of two datasets read in turn.
    thread_local QHash<QPair<const QMetaObject*, quint64>, std::shared_ptr<const TPlan>> byLayout;
    const QPair<const QMetaObject*, quint64> layoutKey(AClass, ADataSet.LayoutId());
    if (lastPlan && ADataSet.LayoutId() == lastLayout && AClass == lastClass)
        plan = lastPlan;
    else
        plan = byLayout.value(layoutKey);
    QString columns;
    if (!plan) {
        for (int i = 0; i < ADataSet.FieldCount(); ++i) {
            const TField* f = ADataSet.Fields(i);
            columns += f->FieldName();
            columns += u'\x1f';
            columns += QString::number(int(f->DataType()));
            columns += u'\x1e';
        }
        plan = plans.value({AClass, columns});
    }
    if (!plan) {
        TRttiMan rtti;
        rtti.OpenClass(AClass);
        auto made = std::make_shared<TPlan>();
        QStringList names;
        for (const QMetaProperty& member : rtti.Members()) {
            if (!member.isWritable())
                continue;
            const QString name = xreflection_detail::MemberName(member);
            if (const TField* field = ADataSet.FindField(name)) {
                const QString typeName = TxRtti::MemberTypeName(member);
                made->Columns.push_back(
                    {member, field->Index(), typeName, xreflection_detail::KindOf(typeName)});
                names.append(name);
            }
        }
        made->AllNames = names.join(u',');
        if (plans.size() >= 256)
            plans.clear();
        plans.insert({AClass, columns}, made);
        plan = std::move(made);
    }
    if (byLayout.size() >= 256)
        byLayout.clear();
    byLayout.insert(layoutKey, plan);
    lastLayout = ADataSet.LayoutId();
    lastClass = AClass;
    lastPlan = plan;
    QStringList filled;
    bool allFilled = true;
    for (const TColumn& column : plan->Columns) {
        const TField& field = *ADataSet.Fields(column.Field);
        QVariant value;
        QString error;
        if (xreflection_detail::FieldValueForMember(field, column.Kind, column.TypeName, value, error)
            && ADest.Write(column.Member, value)) {
            if (!allFilled)
                filled.append(xreflection_detail::MemberName(column.Member));
            continue;
        }
        if (allFilled) {
            // The names before this one were filled.
            allFilled = false;
            for (const TColumn& before : plan->Columns) {
                if (&before == &column)
                    break;
                filled.append(xreflection_detail::MemberName(before.Member));
            }
        }
        const QString name = xreflection_detail::MemberName(column.Member);
        if (error.isEmpty())
            error = u"字段 %1 的值“%2”不能写入 %3"_qs.arg(field.FieldName(), field.AsString(), name);
        const QString text = xreflection_detail::ReadErrorText(ADataSet, field, error);
        if (AErrors) {
            AErrors->append(text);
        } else {
            qWarning().noquote() << text;
            ShowReadError(text);
        }
    }
    return allFilled ? plan->AllNames : filled.join(u',');
}

void TxReflection::ShowReadError(const QString& AErrorText)
{
    // Rows read off the window thread (a server's or worker's) have no one to
    // show a box to; their callers report the failure.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    // The first line is the box's title.
    const qsizetype end = AErrorText.indexOf(u'\n');
    Ui().MessageBox(end < 0 ? AErrorText : AErrorText.mid(end + 1), AErrorText.left(end), MsgFlags::IconStop);
}

QString TxReflection::DataSetToEntity(
    const TDataSet& ADataSet, const TRttiInstance& AEntity, QStringList* AErrors)
{
    return DataSetToT2(ADataSet, AEntity, GetEntityInfoClass(AEntity), AErrors);
}

QString TxReflection::DataSetToObject(
    const TDataSet& ADataSet, const TRttiInstance& AObject, QStringList* AErrors)
{
    return DataSetToT2(ADataSet, AObject, AObject.MetaObject(), AErrors);
}

QString TxReflection::EntityToEntity(const TRttiInstance& ASrc, const TRttiInstance& ADest)
{
    return CopyMembers(
        ASrc, GetEntityInfoClass(ASrc), ADest, GetEntityInfoClass(ADest), false, TMemberExpression());
}

QString TxReflection::EntityToObject(const TRttiInstance& AEntity, const TRttiInstance& AObject)
{
    return CopyMembers(
        AEntity, GetEntityInfoClass(AEntity), AObject, AObject.MetaObject(), false, TMemberExpression());
}

QString TxReflection::ObjectToEntity(const TRttiInstance& AObject, const TRttiInstance& AEntity)
{
    return CopyMembers(
        AObject, AObject.MetaObject(), AEntity, GetEntityInfoClass(AEntity), false, TMemberExpression());
}

QString TxReflection::ObjectToObject(const TRttiInstance& ASrc, const TRttiInstance& ADest)
{
    return CopyMembers(ASrc, ASrc.MetaObject(), ADest, ADest.MetaObject(), false, TMemberExpression());
}

QString TxReflection::CopyMembers(const TRttiInstance& ASrc, const QMetaObject* ASrcClass,
    const TRttiInstance& ADest, const QMetaObject* ADestClass, bool AWalkDest,
    const TMemberExpression& AExpression)
{
    if (!ASrcClass || !ADestClass || !ASrc.IsValid() || !ADest.IsValid()
        || !ASrc.MetaObject()->inherits(ASrcClass) || !ADest.MetaObject()->inherits(ADestClass))
        return QString();
    TRttiMan src;
    src.OpenClass(ASrcClass);
    TRttiMan dest;
    dest.OpenClass(ADestClass);
    const TRttiMan& walked = AWalkDest ? dest : src;
    const TRttiMan& other = AWalkDest ? src : dest;
    QStringList copied;
    for (const QMetaProperty& member : walked.Members()) {
        const QString name = xreflection_detail::MemberName(member);
        if (!AExpression.Chooses(name))
            continue;
        const QMetaProperty counterpart = other.FindMember(name);
        if (!counterpart.isValid())
            continue;
        const QMetaProperty& from = AWalkDest ? counterpart : member;
        const QMetaProperty& to = AWalkDest ? member : counterpart;
        if (from.isReadable() && TxRtti::SetMemberVariant(to, ADest, ASrc.Read(from)))
            copied.append(name);
    }
    return copied.join(u',');
}
