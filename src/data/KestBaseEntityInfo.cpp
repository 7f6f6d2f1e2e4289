/*
 * Fills, clears and copies the column members of a row object by reflection, so row classes need
 * no code of their own for it. Each operation first asks for the entity class and does nothing
 * when there is none, answering an empty string or false. The object is then wrapped in a
 * TRttiInstance, through which the members are reached.
 */
#include "data/KestBaseEntityInfo.h"

#include <QMetaProperty>

const QMetaObject* TKestBaseEntityInfo::GetEntityInfoClass() const
{
    return TxReflection::GetEntityInfoClass(GadgetMetaObject());
}

QString TKestBaseEntityInfo::ReadFromDataSet(const TDataSet& ADataSet, QStringList* AErrors)
{
    const QMetaObject* entityClass = GetEntityInfoClass();
    if (!entityClass)
        return QString();
    return TxReflection::DataSetToT2(ADataSet, TRttiInstance(*this), entityClass, AErrors);
}

bool TKestBaseEntityInfo::ClearEntityInfo()
{
    const QMetaObject* entityClass = GetEntityInfoClass();
    if (!entityClass)
        return false;
    // The wrapper refers to this object, so a write through it changes the object although the
    // wrapper itself is const.
    const TRttiInstance self(*this);
    TRttiMan rtti;
    rtti.OpenClass(entityClass);
    // A QVariant built from a type alone holds that type's default value, for example 0 for an int
    // member.
    for (const QMetaProperty& member : rtti.Members())
        self.Write(member, QVariant(member.metaType()));
    return true;
}

QString TKestBaseEntityInfo::CopyFromOtherInfo(
    const TKestBaseEntityInfo& AOtherInfo, const QString& AMemberExpression)
{
    const QMetaObject* ownClass = GetEntityInfoClass();
    const QMetaObject* otherClass = AOtherInfo.GetEntityInfoClass();
    if (!ownClass || !otherClass)
        return QString();
    // Source comes first and destination second; CopyToOtherInfo passes the same pairs the other
    // way round.
    return TxReflection::CopyMembers(TRttiInstance(AOtherInfo), otherClass, TRttiInstance(*this), ownClass,
        true, TMemberExpression(AMemberExpression));
}

QString TKestBaseEntityInfo::CopyToOtherInfo(
    TKestBaseEntityInfo& AOtherInfo, const QString& AMemberExpression) const
{
    const QMetaObject* ownClass = GetEntityInfoClass();
    const QMetaObject* otherClass = AOtherInfo.GetEntityInfoClass();
    if (!ownClass || !otherClass)
        return QString();
    return TxReflection::CopyMembers(TRttiInstance(*this), ownClass, TRttiInstance(AOtherInfo), otherClass,
        true, TMemberExpression(AMemberExpression));
}
