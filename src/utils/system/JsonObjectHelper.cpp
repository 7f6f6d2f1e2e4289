/*
 * Resolves a path in a parsed JSON object to one value and converts it to a C++ type; in the other
 * direction it appends typed pairs to an order-keeping object. Lookup walks the path and returns
 * Undefined for a missing or malformed step, the converters reject Undefined like any unsuitable
 * type, and the Get functions turn that rejection into the caller's default. Date-times take a
 * longer route through DateTimeOfValue, which tries the /Date(...)/ form before the general
 * conversion.
 */
#include "utils/system/JsonObjectHelper.h"

#include "utils/system/zRtti.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xDateTime.h"
#include "utils/text/xString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>
#include <limits>

namespace jsonobjecthelper_detail {

QJsonValue Missing()
{
    return QJsonValue(QJsonValue::Undefined);
}

// Takes ASCII digits only, so a sign or blank fails; leading zeros pass, "007" giving 7.
bool ReadIndex(const QString& digits, qsizetype& index)
{
    if (digits.isEmpty())
        return false;
    qsizetype v = 0;
    for (const QChar c : digits) {
        // The limit is tested before the multiplication: v is at most 100000000 here, so the
        // result is at most 1000000009 and fits even a 32-bit qsizetype.
        if (!prim::IsAsciiDigit(c) || v > 100000000)
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    index = v;
    return true;
}

QJsonValue Member(const QJsonValue& v, const QString& name)
{
    return v.isObject() ? v.toObject().value(name) : Missing();
}

// Each round consumes one name or bracket and replaces cur with what it finds. For
// "data.list[0].no" cur becomes the data object, the list array, element 0 and then the value of
// no; an Undefined cur ends the loop early.
QJsonValue Lookup(const QJsonObject& root, const QString& path)
{
    QJsonValue cur = root;
    const qsizetype n = path.size();
    qsizetype i = 0;
    while (i < n && !cur.isUndefined()) {
        if (path.at(i) == QLatin1Char('[')) {
            ++i;
            if (i < n && (path.at(i) == QLatin1Char('\'') || path.at(i) == QLatin1Char('"'))) {
                const QChar quote = path.at(i);
                // The name runs to the next quote of the same kind, with no escapes, so a name
                // holding a single quote has to be written in double quotes. The closing bracket
                // must follow directly.
                const qsizetype close = path.indexOf(quote, i + 1);
                if (close < 0 || close + 1 >= n || path.at(close + 1) != QLatin1Char(']'))
                    return Missing();
                cur = Member(cur, path.mid(i + 1, close - i - 1));
                i = close + 2;
            } else {
                const qsizetype close = path.indexOf(QLatin1Char(']'), i);
                qsizetype index = 0;
                if (close < 0 || !ReadIndex(path.mid(i, close - i), index) || !cur.isArray())
                    return Missing();
                const QJsonArray a = cur.toArray();
                cur = index < a.size() ? a.at(index) : Missing();
                i = close + 1;
            }
        } else {
            qsizetype j = i;
            while (j < n && path.at(j) != QLatin1Char('.') && path.at(j) != QLatin1Char('['))
                ++j;
            if (j == i)
                return Missing();
            cur = Member(cur, path.mid(i, j - i));
            i = j;
        }
        // A dot before a bracket is optional: "a['b']" and "a.['b']" reach the same member, while
        // text straight after a bracket, as in "a[0]b", is rejected.
        if (i < n && path.at(i) == QLatin1Char('.')) {
            ++i;
            if (i == n) // a path may not end with "."
                return Missing();
        } else if (i < n && path.at(i) != QLatin1Char('[')) {
            return Missing();
        }
    }
    return cur;
}

bool ToBoolean(const QJsonValue& v, bool& out)
{
    if (v.isBool()) {
        out = v.toBool();
        return true;
    }
    if (v.isString()) {
        const QString s = v.toString();
        if (prim::SameTextAscii(s, QStringLiteral("true"))
            || prim::SameTextAscii(s, QStringLiteral("false"))) {
            out = prim::SameTextAscii(s, QStringLiteral("true"));
            return true;
        }
    }
    return false;
}

bool ToInteger(const QJsonValue& v, int& out)
{
    qint64 wide = 0;
    if (v.isDouble()) {
        const QVariant var = v.toVariant();
        if (var.typeId() != QMetaType::LongLong)
            return false; // a fraction, or beyond 64 bits
        wide = var.toLongLong();
    } else if (v.isString()) {
        bool ok = false;
        wide = v.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            return false;
    } else {
        return false;
    }
    // Both routes end in 64 bits so the range can be tested before narrowing; 3000000000 fails
    // here instead of wrapping to a negative int.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = int(wide);
    return true;
}

// Integers are printed from their 64-bit form because a double loses digits above 2^53, such as
// the last one of 9007199254740993. Fractions take the shortest text that reads back as the same
// double.
QString NumberText(const QJsonValue& v)
{
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong)
        return QString::number(var.toLongLong());
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

bool ToText(const QJsonValue& v, QString& out)
{
    switch (v.type()) {
    case QJsonValue::String:
        out = v.toString();
        return true;
    case QJsonValue::Double:
        out = NumberText(v);
        return true;
    case QJsonValue::Bool:
        out = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    default:
        return false;
    }
}

bool ToDateTime(const QJsonValue& v, TDateTime& out)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        out = d;
        return true;
    }
    if (!v.isString())
        return false;
    const QString s = prim::Trim(v.toString());
    // NaN serves as the default because 0 and other finite numbers are valid day counts, so it
    // alone can signal that the text did not parse.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TDateTime plain = TxString::StrToDateTimeDef(s, nan);
    if (!std::isnan(plain)) {
        out = plain;
        return true;
    }
    const QDateTime iso = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!iso.isValid())
        return false;
    // A text ending in Z or an offset is converted to local time; without one Qt already takes it
    // as local, so it is used unchanged.
    out = dtv::FromQDateTime(iso.timeSpec() == Qt::LocalTime ? iso : iso.toLocalTime());
    return true;
}

// "<digits>" or "<digits>+hhmm" / "<digits>-hhmm", with an optional sign in
// front; anything else reads as 0.
qint64 MicrosoftDateMSecs(const QString& inner)
{
    qsizetype i = 0;
    if (i < inner.size() && (inner.at(i) == QLatin1Char('-') || inner.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype j = i;
    while (j < inner.size() && prim::IsAsciiDigit(inner.at(j)))
        ++j;
    if (j == i)
        return 0;
    if (j < inner.size()) {
        const QString zone = inner.mid(j);
        bool zoneOk = zone.size() == 5 && (zone.at(0) == QLatin1Char('+') || zone.at(0) == QLatin1Char('-'));
        for (qsizetype k = 1; zoneOk && k < zone.size(); ++k)
            zoneOk = prim::IsAsciiDigit(zone.at(k));
        if (!zoneOk)
            return 0;
    }
    // left(j) includes the sign, so "-1000+0200" gives -1000, the zone being checked for form but
    // not applied. A number too large for 64 bits gives 0.
    bool ok = false;
    const qint64 ms = inner.left(j).toLongLong(&ok, 10);
    return ok ? ms : 0;
}

} // namespace jsonobjecthelper_detail

// ---------------------------------------------------------------- factory

std::optional<QJsonObject> TJsonObjectFactory::CreateByJsonText(const QString& AJsonText)
{
    if (AJsonText.isEmpty() || AJsonText == QLatin1String("null"))
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(AJsonText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// ---------------------------------------------------------------- reads

QJsonValue TJSONObjectHelper::GetJsonValue(const QJsonObject& AJson, const QString& APath)
{
    return jsonobjecthelper_detail::Lookup(AJson, APath);
}

bool TJSONObjectHelper::TryGetBoolean(const QJsonObject& AJson, const QString& APath, bool& V)
{
    return jsonobjecthelper_detail::ToBoolean(GetJsonValue(AJson, APath), V);
}

bool TJSONObjectHelper::TryGetInteger(const QJsonObject& AJson, const QString& APath, int& V)
{
    return jsonobjecthelper_detail::ToInteger(GetJsonValue(AJson, APath), V);
}

bool TJSONObjectHelper::TryGetString(const QJsonObject& AJson, const QString& APath, QString& V)
{
    V.clear();
    return jsonobjecthelper_detail::ToText(GetJsonValue(AJson, APath), V);
}

bool TJSONObjectHelper::TryGetDateTime(const QJsonObject& AJson, const QString& APath, TDateTime& V)
{
    return jsonobjecthelper_detail::ToDateTime(GetJsonValue(AJson, APath), V);
}

bool TJSONObjectHelper::GetBoolean(const QJsonObject& AJson, const QString& APath, bool ADefault)
{
    bool v = false;
    return TryGetBoolean(AJson, APath, v) ? v : ADefault;
}

int TJSONObjectHelper::GetInteger(const QJsonObject& AJson, const QString& APath, int ADefault)
{
    int v = 0;
    return TryGetInteger(AJson, APath, v) ? v : ADefault;
}

// A present empty string is returned as it is; ADefault only replaces a missing or unconvertible
// value.
QString TJSONObjectHelper::GetString(const QJsonObject& AJson, const QString& APath, const QString& ADefault)
{
    QString v;
    return TryGetString(AJson, APath, v) ? v : ADefault;
}

TDateTime TJSONObjectHelper::GetDateTime(const QJsonObject& AJson, const QString& APath, TDateTime ADefault)
{
    return DateTimeOfValue(GetJsonValue(AJson, APath), ADefault);
}

TDateTime TJSONObjectHelper::DateTimeOfValue(const QJsonValue& AValue, TDateTime ADefault)
{
    using namespace jsonobjecthelper_detail;
    QString text;
    if (!ToText(AValue, text))
        text.clear();
    text = prim::Trim(text);
    const QString head = QStringLiteral("/Date(");
    const QString tail = QStringLiteral(")/");
    // The minimum of 8 characters keeps head and tail from overlapping, so the length passed to
    // mid is never negative; "/Date()/" passes with an empty inner part, which reads as 0.
    if (text.size() >= head.size() + tail.size() && prim::SameTextAscii(text.left(5), head.left(5))
        && prim::SameTextAscii(text.right(tail.size()), tail)) {
        const qint64 ms = MicrosoftDateMSecs(text.mid(head.size(), text.size() - head.size() - tail.size()));
        // 25569.0 is the day count of 1970-01-01: 129600000 ms, a day and a half, gives 25570.5 in
        // UTC before the shift. Unreadable digits count as 0 ms, so they give 1970-01-01 rather
        // than ADefault.
        return TxDateTime::AddLocalTimeZone(double(ms) / dtv::MSecsPerDay + 25569.0);
    }
    TDateTime v = 0;
    // Works on the original value, not on text, so that a JSON number is taken as a day count.
    if (ToDateTime(AValue, v))
        return v;
    return TxString::StrToDateTimeDef(text, ADefault);
}

// Uses the try-read because GetInteger with a default of 0 would make a missing value look like
// zero. The string "0" counts too.
bool TJSONObjectHelper::IsIntegerZero(const QJsonObject& AJson, const QString& APath)
{
    int v = 0;
    return TryGetInteger(AJson, APath, v) && v == 0;
}

// ---------------------------------------------------------------- additions

TJsonOrderedObject& TJSONObjectHelper::AddString(
    TJsonOrderedObject& AJson, const QString& AName, const QString& AValue)
{
    return AJson.Add(AName, QJsonValue(AValue));
}

TJsonOrderedObject& TJSONObjectHelper::AddInteger(TJsonOrderedObject& AJson, const QString& AName, int AValue)
{
    return AJson.Add(AName, QJsonValue(AValue));
}

TJsonOrderedObject& TJSONObjectHelper::AddBoolean(
    TJsonOrderedObject& AJson, const QString& AName, bool AValue)
{
    return AJson.Add(AName, QJsonValue(AValue));
}

TJsonOrderedObject& TJSONObjectHelper::AddFloat(
    TJsonOrderedObject& AJson, const QString& AName, double AValue)
{
    return AJson.Add(AName, QJsonValue(AValue));
}

TJsonOrderedObject& TJSONObjectHelper::AddDateTime(
    TJsonOrderedObject& AJson, const QString& AName, TDateTime AValue)
{
    // nn stands for minutes because mm is the month here; fractions of a second are not written.
    return AddString(AJson, AName, dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), AValue));
}

void TJSONObjectHelper::AddRttiField(
    TJsonOrderedObject& AJson, const QMetaProperty& AField, const QVariant& AValue)
{
    const QString name = QString::fromLatin1(AField.name());
    const QMetaType type = AField.metaType();
    // This type and the enumerations are tested before the switch because custom types get their
    // ids at run time and cannot be case labels.
    if (type == QMetaType::fromType<TVarDateTime>()) {
        AddDateTime(AJson, name, AValue.value<TVarDateTime>().Value);
        return;
    }
    if (type.flags().testFlag(QMetaType::IsEnumeration)) {
        AJson.Add(name, QJsonValue(AValue.toInt()));
        return;
    }
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        AddInteger(AJson, name, AValue.toInt());
        break;
    case QMetaType::UInt:
        // Widened to 64 bits so that values above 2147483647, such as 4294967295, stay positive.
        AJson.Add(name, QJsonValue(qint64(AValue.toUInt())));
        break;
    case QMetaType::Bool:
        AddBoolean(AJson, name, AValue.toBool());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        AddFloat(AJson, name, AValue.toDouble());
        break;
    case QMetaType::QString:
    // The declared type decides, so a QVariant property holding the number 5 is written as the
    // string "5".
    case QMetaType::QVariant:
        AddString(AJson, name, AValue.toString());
        break;
    default:
        break; // 64-bit integers, characters, objects, records, lists
    }
}
