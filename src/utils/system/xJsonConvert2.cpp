/*
 * Converts between JSON and the properties that Qt's meta-object system lists for an object or
 * gadget. Writing runs from BuildTop into Build, which calls itself for nested members and passes
 * along a list of the addresses now being written, so that cycles end. Reading runs from Fill
 * through SetValue to Converted, which turns a JSON value into text and then into the member's
 * type. Reading is flat: pointer and gadget members that Build can write have no general
 * conversion back.
 */
#include "utils/system/xJsonConvert2.h"

#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QList>
#include <QLocale>
#include <QVariant>

#include <limits>
#include <optional>

namespace xjsonconvert2_detail {

// The members in conversion order, without QObject's own.
QList<QMetaProperty> Members(const QMetaObject* type)
{
    // Filtering by declaring class drops objectName, yet keeps a property that a descendant
    // declares itself.
    TRttiMan man;
    man.OpenClass(type);
    QList<QMetaProperty> members;
    for (const QMetaProperty& p : man.Members()) {
        if (p.enclosingMetaObject() != &QObject::staticMetaObject)
            members.append(p);
    }
    return members;
}

// The object a pointer-valued member refers to; invalid for none.
TRttiInstance Referenced(const QMetaType& type, const QVariant& v)
{
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return TRttiInstance(static_cast<const QObject*>(v.value<QObject*>()));
    // For a gadget pointer the variant stores the pointer itself, so constData() is the address of
    // that pointer and must be dereferenced once.
    void* p = *static_cast<void* const*>(v.constData());
    return p && type.metaObject() ? TRttiInstance(p, type.metaObject()) : TRttiInstance();
}

// QObject pointers are compared as QObject*, the same form in which the root's address enters the
// list, so equal objects give equal addresses.
const void* Address(const QMetaType& type, const QVariant& v)
{
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return v.value<QObject*>();
    return *static_cast<const void* const*>(v.constData());
}

// "open" holds the chain from the root down to the current object, not everything written so far.
// An object reached through two sibling members is therefore written twice, while in A -> B -> A
// the inner A is left out.
TJsonOrderedObject Build(
    const TRttiInstance& inst, bool asRecord, bool includeChildren, QList<const void*>& open)
{
    TJsonOrderedObject json;
    if (!inst.IsValid())
        return json;
    for (const QMetaProperty& p : Members(inst.MetaObject())) {
        if (!p.isReadable())
            continue;
        const QMetaType type = p.metaType();
        const QVariant v = inst.Read(p);
        if (!v.isValid())
            continue;
        const QString name = QString::fromLatin1(p.name());
        if (type.flags() & (QMetaType::PointerToQObject | QMetaType::PointerToGadget)) {
            // A child that points back up the chain would never end.
            const void* address = Address(type, v);
            if (!includeChildren || !address || open.contains(address))
                continue;
            open.append(address);
            json.Add(name, Build(Referenced(type, v), false, includeChildren, open));
            // Must pair with the append above; a leftover address would hide the same object in
            // later siblings.
            open.removeLast();
        } else if (type.flags().testFlag(QMetaType::IsGadget)) {
            // A gadget held by value is written only when its owner is not itself a record, so
            // records nest one level. Objects reached by pointer start again with asRecord false.
            if (!asRecord && type.metaObject()) {
                // The instance points into v's own storage, so it may be used only while v lives;
                // Build returns an independent result before that ends.
                const TRttiInstance record(const_cast<void*>(v.constData()), type.metaObject());
                json.Add(name, Build(record, true, includeChildren, open));
            }
        } else {
            TJSONObjectHelper::AddRttiField(json, p, v);
        }
    }
    return json;
}

TJsonOrderedObject BuildTop(
    const TRttiInstance& inst, const void* address, bool asRecord, bool includeChildren)
{
    QList<const void*> open;
    // With the root in the list, a child that points straight back to it is skipped too.
    if (address)
        open.append(address);
    return Build(inst, asRecord, includeChildren, open);
}

QString ValueText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const QVariant var = v.toVariant();
        // Whole numbers held as integers keep all their digits here; 9007199254740993 would end in
        // 992 if it passed through a double.
        if (var.typeId() == QMetaType::LongLong)
            return QString::number(var.toLongLong());
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        // Null, arrays and objects become empty text, so a null clears a QString member instead of
        // leaving it alone.
        return QString();
    }
}

// The text as a whole number when it lies in [lo, hi], else 0.
qint64 WholeInRange(const QString& text, qint64 lo, qint64 hi)
{
    // An out-of-range number becomes 0 and is not cut to size: 300 for a quint8 gives 0, where a
    // plain cast would give 44.
    const qint64 v = prim::StrToInt64Def(text, 0);
    return v >= lo && v <= hi ? v : 0;
}

// The value a member of that type takes from the JSON value; none for a
// type that is not converted.
std::optional<QVariant> Converted(const QMetaType& type, const QJsonValue& value)
{
    const QString text = ValueText(value);
    // Tested before the switch because this type has no constant id to use as a case label. It
    // takes the JSON value itself, not the text.
    if (type == QMetaType::fromType<TVarDateTime>())
        return QVariant::fromValue(TVarDateTime(TJSONObjectHelper::DateTimeOfValue(value, 0)));
    // Enumerations are read by number, not by the name of the enumerator.
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return QVariant(prim::StrToIntDef(text, 0));
    switch (type.id()) {
    case QMetaType::Int:
        return QVariant(prim::StrToIntDef(text, 0));
    case QMetaType::UInt:
        return QVariant(WholeInRange(text, 0, std::numeric_limits<quint32>::max()));
    case QMetaType::Short:
        return QVariant(
            WholeInRange(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    case QMetaType::UShort:
        return QVariant(WholeInRange(text, 0, std::numeric_limits<quint16>::max()));
    case QMetaType::SChar:
        return QVariant(
            WholeInRange(text, std::numeric_limits<qint8>::min(), std::numeric_limits<qint8>::max()));
    case QMetaType::UChar:
        return QVariant(WholeInRange(text, 0, std::numeric_limits<quint8>::max()));
    case QMetaType::LongLong:
        return QVariant(prim::StrToInt64Def(text, 0));
    case QMetaType::ULongLong:
        // The text is parsed as a signed 64-bit number, so the range ends at 9223372036854775807.
        return QVariant(quint64(WholeInRange(text, 0, std::numeric_limits<qint64>::max())));
    case QMetaType::Bool:
        return QVariant(TxString::StrToBoolean(text, false));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(prim::StrToFloatDef(text, 0));
    case QMetaType::QString:
        return QVariant(text);
    default:
        // An empty optional differs from a converted 0: it makes SetValue leave the member
        // untouched.
        return std::nullopt;
    }
}

bool SetValue(const QMetaProperty& p, const TRttiInstance& inst, const QJsonValue& value)
{
    // Undefined stands for an absent value and changes nothing; a JSON null is not undefined and
    // goes on to be converted.
    if (value.isUndefined())
        return false;
    const std::optional<QVariant> v = Converted(p.metaType(), value);
    return v && inst.Write(p, *v);
}

// The text is parsed before the target is checked, so unreadable JSON gives false even without a
// target, and readable JSON without one gives true.
bool Fill(const QString& jsonText, const TRttiInstance& inst)
{
    const std::optional<QJsonObject> json = TJsonObjectFactory::CreateByJsonText(jsonText);
    if (!json)
        return false;
    if (!inst.IsValid())
        return true;
    // The loop follows the members, not the keys: unknown keys are ignored, and members without a
    // key keep their value.
    for (const QMetaProperty& p : Members(inst.MetaObject())) {
        const QString name = QString::fromLatin1(p.name());
        if (p.isWritable() && json->contains(name))
            SetValue(p, inst, json->value(name));
    }
    return true;
}

} // namespace xjsonconvert2_detail

TJsonOrderedObject TxJsonConvert2::ToJsonObject_ForObject(const QObject* ASource, bool AIncludChildren)
{
    return xjsonconvert2_detail::BuildTop(TRttiInstance(ASource), ASource, false, AIncludChildren);
}

TJsonOrderedObject TxJsonConvert2::ToJsonObject_ForObject(
    const void* ASource, const QMetaObject* ASourceType, bool AIncludChildren)
{
    // The cast only satisfies the constructor's parameter type; Build reads from the instance and
    // never writes to it.
    const TRttiInstance inst(const_cast<void*>(ASource), ASourceType);
    return xjsonconvert2_detail::BuildTop(inst, ASource, false, AIncludChildren);
}

TJsonOrderedObject TxJsonConvert2::ToJsonObject_ForRecord(
    const void* PSource, const QMetaObject* ARecordTypeInfo, bool AIncludChildren)
{
    const TRttiInstance inst(const_cast<void*>(PSource), ARecordTypeInfo);
    return xjsonconvert2_detail::BuildTop(inst, PSource, true, AIncludChildren);
}

QString TxJsonConvert2::ToJsonText(const QObject* AObject, bool AIncludChildren)
{
    return ToJsonObject_ForObject(AObject, AIncludChildren).ToJsonText(true);
}

bool TxJsonConvert2::DeJson(const QString& AJsonString, QObject* ADestObject)
{
    return xjsonconvert2_detail::Fill(AJsonString, TRttiInstance(ADestObject));
}

bool TxJsonConvert2::DeJson(const QString& AJsonString, void* ADest, const QMetaObject* ADestType)
{
    return xjsonconvert2_detail::Fill(AJsonString, TRttiInstance(ADest, ADestType));
}

bool TxJsonConvert2::SetFieldValueFromJson(
    const QMetaProperty& AField, QObject* AInstance, const QJsonValue& AValue)
{
    // Unlike Fill, this hands back whether the single member was really set.
    return xjsonconvert2_detail::SetValue(AField, TRttiInstance(AInstance), AValue);
}

bool TxJsonConvert2::SetFieldValueFromJson(
    const QMetaProperty& AField, void* AGadget, const QJsonValue& AValue)
{
    if (!AGadget)
        return false;
    // The gadget's class is the one that declares the member (or a descendant).
    return xjsonconvert2_detail::SetValue(
        AField, TRttiInstance(AGadget, AField.enclosingMetaObject()), AValue);
}
