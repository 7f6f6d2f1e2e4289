#include "utils/system/zRtti.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <cmath>
#include <limits>

namespace zrtti_detail {

// Lets plain QVariant conversions (toDouble, QMetaProperty::write with a
// double) treat a date-time as its day count and back.
bool RegisterDateTimeConverters()
{
    QMetaType::registerConverter<TVarDateTime, double>([](const TVarDateTime& d) { return d.Value; });
    QMetaType::registerConverter<double, TVarDateTime>([](double d) { return TVarDateTime(d); });
    return true;
}

const bool g_dateTimeConvertersRegistered = RegisterDateTimeConverters();

bool IsIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool IsDateTimeVariant(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<TVarDateTime>();
}

// Numbers of every kind as a double; texts are read with "." whatever the locale.
bool ToDouble(const QVariant& v, double& out)
{
    const int t = v.typeId();
    if (IsFloatType(t) || IsIntegerType(t)) {
        out = v.toDouble();
        return true;
    }
    if (t == QMetaType::Bool) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    if (IsDateTimeVariant(v)) {
        out = v.value<TVarDateTime>().Value;
        return true;
    }
    if (t == QMetaType::QString)
        return prim::TryStrToFloat(v.toString(), out);
    if (!v.canConvert<double>())
        return false;
    bool ok = false;
    out = v.toDouble(&ok);
    return ok;
}

bool RoundToInt32(double d, int& out)
{
    // Half to even, as the platform's variant conversion rounds.
    const double r = std::nearbyint(d);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(r);
    return true;
}

bool ToInt32(const QVariant& v, int& out)
{
    const int t = v.typeId();
    if (t == QMetaType::ULongLong || t == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<int>::max()))
            return false;
        out = int(u);
        return true;
    }
    if (IsIntegerType(t)) {
        const qlonglong n = v.toLongLong();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return false;
        out = int(n);
        return true;
    }
    if (t == QMetaType::QString) {
        const QString s = v.toString();
        if (prim::TryStrToInt(s, out))
            return true;
        double d = 0;
        return prim::TryStrToFloat(s, d) && RoundToInt32(d, out);
    }
    double d = 0;
    return ToDouble(v, d) && RoundToInt32(d, out);
}

bool ToBool(const QVariant& v, bool& out)
{
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = prim::Trim(v.toString());
        if (prim::SameTextAscii(s, u"True"_qs) || prim::SameTextAscii(s, u"False"_qs)) {
            out = prim::SameTextAscii(s, u"True"_qs);
            return true;
        }
    }
    double d = 0;
    if (!ToDouble(v, d) || std::isnan(d))
        return false;
    out = d != 0;
    return true;
}

bool ToDateTime(const QVariant& v, TDateTime& out)
{
    const int t = v.typeId();
    if (t == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return false;
        out = dtv::FromQDateTime(dt);
        return true;
    }
    if (t == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (!d.isValid())
            return false;
        out = dtv::FromQDate(d);
        return true;
    }
    if (t == QMetaType::QString) {
        const QString s = v.toString();
        const double notRead = std::numeric_limits<double>::quiet_NaN();
        out = TxString::StrToDateTimeDef(s, notRead);
        return !std::isnan(out);
    }
    if (t == QMetaType::Bool)
        return false;
    double d = 0;
    if (!ToDouble(v, d) || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

bool ToText(const QVariant& v, QString& out)
{
    const int t = v.typeId();
    if (t == QMetaType::QString) {
        out = v.toString();
        return true;
    }
    if (t == QMetaType::Bool) {
        out = v.toBool() ? u"True"_qs : u"False"_qs;
        return true;
    }
    if (IsFloatType(t)) {
        out = QString::number(v.toDouble(), 'g', 15);
        return true;
    }
    if (t == QMetaType::ULongLong || t == QMetaType::ULong) {
        out = QString::number(v.toULongLong());
        return true;
    }
    if (IsIntegerType(t)) {
        out = QString::number(v.toLongLong());
        return true;
    }
    if (IsDateTimeVariant(v)) {
        const TDateTime d = v.value<TVarDateTime>().Value;
        out = dtv::FormatDateTime(dtv::TimeOf(d) == 0 ? u"yyyy-mm-dd"_qs : u"yyyy-mm-dd hh:nn:ss"_qs, d);
        return true;
    }
    if (!v.canConvert<QString>())
        return false;
    out = v.toString();
    return true;
}

} // namespace zrtti_detail

// --- TRttiInstance ---

TRttiInstance::TRttiInstance(QObject* AObject)
    : m_object(AObject)
    , m_class(AObject ? AObject->metaObject() : nullptr)
{
}

TRttiInstance::TRttiInstance(const QObject* AObject)
    : m_object(const_cast<QObject*>(AObject))
    , m_class(AObject ? AObject->metaObject() : nullptr)
    , m_readOnly(true)
{
}

bool TRttiInstance::Owns(const QMetaProperty& AMember) const
{
    // A property of another class would be applied to memory of this object.
    return IsValid() && AMember.isValid() && m_class->inherits(AMember.enclosingMetaObject());
}

QVariant TRttiInstance::Read(const QMetaProperty& AMember) const
{
    if (!Owns(AMember))
        return QVariant();
    return m_object ? AMember.read(m_object) : AMember.readOnGadget(m_gadget);
}

bool TRttiInstance::Write(const QMetaProperty& AMember, const QVariant& AValue) const
{
    if (m_readOnly || !Owns(AMember) || !AMember.isWritable())
        return false;
    return m_object ? AMember.write(m_object, AValue) : AMember.writeOnGadget(m_gadget, AValue);
}

// --- TRttiMan ---

void TRttiMan::OpenClass(const QMetaObject* AClass)
{
    m_class = AClass;
    m_members.clear();
    QSet<QString> seen;
    for (const QMetaObject* level = AClass; level; level = level->superClass()) {
        for (int i = level->propertyOffset(); i < level->propertyCount(); ++i) {
            const QMetaProperty member = level->property(i);
            const QString key = prim::LowerAscii(QString::fromLatin1(member.name()));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            m_members.append(member);
        }
    }
}

QMetaProperty TRttiMan::FindMember(const QString& AMemberName) const
{
    for (const QMetaProperty& member : m_members) {
        if (prim::SameTextAscii(QString::fromLatin1(member.name()), AMemberName))
            return member;
    }
    return QMetaProperty();
}

bool TRttiMan::SetSingleMemberValueByName(
    const TRttiInstance& AObject, const QString& AMemberName, const QVariant& AMemberValue) const
{
    const QMetaProperty member = FindMember(AMemberName);
    return member.isValid() && TxRtti::SetMemberVariant(member, AObject, AMemberValue);
}

// --- TxRtti ---

QString TxRtti::MemberTypeName(const QMetaProperty& AMember)
{
    const QMetaType t = AMember.metaType();
    if (t == QMetaType::fromType<TVarDateTime>())
        return u"TDateTime"_qs;
    switch (t.id()) {
    case QMetaType::Int:
        return u"Integer"_qs;
    case QMetaType::LongLong:
        return u"Int64"_qs;
    case QMetaType::UInt:
        return u"Cardinal"_qs;
    case QMetaType::Double:
        return u"Double"_qs;
    case QMetaType::Float:
        return u"Single"_qs;
    case QMetaType::Bool:
        return u"Boolean"_qs;
    case QMetaType::QString:
        return u"String"_qs;
    default:
        return QString::fromLatin1(t.name());
    }
}

QVariant TxRtti::GetMemberValue(const QMetaProperty& AMember, const TRttiInstance& AInstance)
{
    return AInstance.Read(AMember);
}

QVariant TxRtti::GetMemberVariant(const QMetaProperty& AMember, const TRttiInstance& AInstance)
{
    return ValueToVariant_ByTypeName(AInstance.Read(AMember), MemberTypeName(AMember));
}

bool TxRtti::SetMemberValue(
    const QMetaProperty& AMember, const TRttiInstance& AInstance, const QVariant& AValue)
{
    return AInstance.Write(AMember, AValue);
}

bool TxRtti::SetMemberVariant(
    const QMetaProperty& AMember, const TRttiInstance& AInstance, const QVariant& AVariant)
{
    QVariant value;
    if (!TryVariantToTypeName(AVariant, MemberTypeName(AMember), value))
        return false;
    return AInstance.Write(AMember, value);
}

bool TxRtti::TryVariantToTypeName(const QVariant& AVar, const QString& ATypeName, QVariant& AOut)
{
    // Compared in place: this runs for every column of every row a cache reads.
    const auto is
        = [&ATypeName](QLatin1String AName) { return ATypeName.compare(AName, Qt::CaseInsensitive) == 0; };
    const bool isNull = IsNull(AVar);
    if (is(QLatin1String("tdatetime"))) {
        TDateTime d = 0;
        if (!isNull && !zrtti_detail::ToDateTime(AVar, d))
            return false;
        AOut = QVariant::fromValue(TVarDateTime(d));
    } else if (is(QLatin1String("boolean"))) {
        bool b = false;
        if (!isNull && !zrtti_detail::ToBool(AVar, b))
            return false;
        AOut = QVariant(b);
    } else if (is(QLatin1String("integer"))) {
        int n = 0;
        if (!isNull && !zrtti_detail::ToInt32(AVar, n))
            return false;
        AOut = QVariant(n);
    } else if (is(QLatin1String("double")) || is(QLatin1String("float"))) {
        double d = 0;
        if (!isNull && !zrtti_detail::ToDouble(AVar, d))
            return false;
        AOut = QVariant(d);
    } else if (is(QLatin1String("string"))) {
        QString s = u""_qs;
        if (!isNull && !zrtti_detail::ToText(AVar, s))
            return false;
        AOut = QVariant(s);
    } else {
        AOut = AVar;
    }
    return true;
}

QVariant TxRtti::ValueToVariant_ByTypeName(const QVariant& V, const QString& ATypeName)
{
    QVariant out;
    return TryVariantToTypeName(V, ATypeName, out) ? out : V;
}

QVariant TxRtti::VariantToMemberType(const QVariant& AVar, const QMetaProperty& AMember)
{
    return ValueToVariant_ByTypeName(AVar, MemberTypeName(AMember));
}

bool TxRtti::IsNull(const QVariant& V)
{
    return !V.isValid() || V.isNull();
}
