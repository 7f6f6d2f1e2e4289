/*
 * Collects name and value pairs and writes them out as JSON text without reordering them. A pair
 * holds a plain value, a nested ordered object or an array of ordered objects; writing recurses
 * through WriteTo for the ordered kinds and through WriteValue for plain ones, all appending to
 * one output string. An object made by FromObjectText carries its source text instead of pairs,
 * and both WriteTo and ToJsonObject look for that text first.
 */
#include "utils/system/JsonOrderedObject.h"

#include "utils/text/xStr.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace jsonorderedobject_detail {

void WriteString(QString& out, const QString& S, bool asciiOnly)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += QLatin1Char('"');
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        if (c == u'"' || c == u'\\') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (c < 32 || (asciiOnly && c > 127)) {
            out += QLatin1String("\\u");
            out += QLatin1Char(kHex[(c >> 12) & 0xF]);
            out += QLatin1Char(kHex[(c >> 8) & 0xF]);
            out += QLatin1Char(kHex[(c >> 4) & 0xF]);
            out += QLatin1Char(kHex[c & 0xF]);
        } else {
            out += ch;
        }
    }
    out += QLatin1Char('"');
}

void WriteNumber(QString& out, const QJsonValue& v)
{
    // Whole numbers that fit 64 bits are kept as integers by QJsonValue.
    const QVariant var = v.toVariant();
    // Integers skip the 15-digit format below, which would round a value such as 9007199254740993.
    if (var.typeId() == QMetaType::LongLong) {
        out += QString::number(var.toLongLong());
        return;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        out += QLatin1String("null");
        return;
    }
    // The platform's general format: 15 significant digits, "E" exponents.
    out += TxStr::AnsiFormat_ToWideString("%g", {d});
}

// Declared ahead because arrays and objects write their elements through WriteValue, which in turn
// calls them for nested ones.
void WriteValue(QString& out, const QJsonValue& v, bool asciiOnly);

void WriteArray(QString& out, const QJsonArray& a, bool asciiOnly)
{
    out += QLatin1Char('[');
    bool first = true;
    for (const QJsonValue& item : a) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        WriteValue(out, item, asciiOnly);
    }
    out += QLatin1Char(']');
}

void WriteObject(QString& out, const QJsonObject& o, bool asciiOnly)
{
    out += QLatin1Char('{');
    bool first = true;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        WriteString(out, it.key(), asciiOnly);
        out += QLatin1Char(':');
        WriteValue(out, it.value(), asciiOnly);
    }
    out += QLatin1Char('}');
}

void WriteValue(QString& out, const QJsonValue& v, bool asciiOnly)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    case QJsonValue::Double:
        WriteNumber(out, v);
        break;
    case QJsonValue::String:
        WriteString(out, v.toString(), asciiOnly);
        break;
    case QJsonValue::Array:
        WriteArray(out, v.toArray(), asciiOnly);
        break;
    case QJsonValue::Object:
        WriteObject(out, v.toObject(), asciiOnly);
        break;
    default: // Null, and Undefined which JSON cannot hold
        out += QLatin1String("null");
        break;
    }
}

} // namespace jsonorderedobject_detail

TJsonOrderedObject& TJsonOrderedObject::Add(const QString& AName, const QJsonValue& AValue)
{
    FPairs.push_back(Pair {AName, AValue, std::nullopt, std::nullopt});
    return *this;
}

// AObject is copied into the pair, so later changes to the caller's object do not show up here.
TJsonOrderedObject& TJsonOrderedObject::Add(const QString& AName, const TJsonOrderedObject& AObject)
{
    FPairs.push_back(Pair {AName, QJsonValue(), AObject, std::nullopt});
    return *this;
}

// An empty vector still sets Items, so the pair is written as [] and not as null.
TJsonOrderedObject& TJsonOrderedObject::Add(
    const QString& AName, const std::vector<TJsonOrderedObject>& AItems)
{
    FPairs.push_back(Pair {AName, QJsonValue(), std::nullopt, AItems});
    return *this;
}

std::optional<TJsonOrderedObject> TJsonOrderedObject::FromObjectText(const QString& AText)
{
    const QString text = AText.trimmed();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    TJsonOrderedObject o;
    // An accepted text is at least "{}", so a non-empty m_verbatim marks this kind of object. Its
    // pair list stays empty here: Count() is 0 and members are read through ToJsonObject().
    o.m_verbatim = text;
    return o;
}

QString TJsonOrderedObject::Name(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FPairs[size_t(AIndex)].Name : QString();
}

QJsonValue TJsonOrderedObject::Value(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QJsonValue(QJsonValue::Undefined);
    const Pair& p = FPairs[size_t(AIndex)];
    // Items is tested before Child, in the same order as in WriteTo; the plain Value counts when
    // both are empty.
    if (p.Items) {
        QJsonArray a;
        for (const TJsonOrderedObject& item : *p.Items)
            a.append(item.ToJsonObject());
        return a;
    }
    return p.Child ? QJsonValue(p.Child->ToJsonObject()) : p.Value;
}

QJsonValue TJsonOrderedObject::Value(const QString& AName) const
{
    // A name not found gives index -1, which the index overload answers with Undefined.
    return Value(IndexOf(AName));
}

const TJsonOrderedObject* TJsonOrderedObject::ChildObject(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count() || !FPairs[size_t(AIndex)].Child)
        return nullptr;
    // The pointer leads into FPairs, so do not keep it across an Add, which may move the pairs, or
    // beyond the life of this object.
    return &*FPairs[size_t(AIndex)].Child;
}

int TJsonOrderedObject::IndexOf(const QString& AName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FPairs[size_t(i)].Name == AName)
            return i;
    }
    return -1;
}

QJsonObject TJsonOrderedObject::ToJsonObject() const
{
    if (!m_verbatim.isEmpty())
        return QJsonDocument::fromJson(m_verbatim.toUtf8()).object();
    QJsonObject o;
    for (int i = 0; i < Count(); ++i) {
        // insert would overwrite, so the check keeps the first of repeated names: pairs a=1, b=2,
        // a=3 give a=1 and b=2, while ToJsonText writes all three.
        if (!o.contains(FPairs[size_t(i)].Name))
            o.insert(FPairs[size_t(i)].Name, Value(i));
    }
    return o;
}

QString TJsonOrderedObject::ToJsonText(bool AAsciiOnly) const
{
    QString out;
    WriteTo(out, AAsciiOnly);
    return out;
}

QString TJsonOrderedObject::QuoteString(const QString& S, bool AAsciiOnly)
{
    QString out;
    jsonorderedobject_detail::WriteString(out, S, AAsciiOnly);
    return out;
}

void TJsonOrderedObject::WriteTo(QString& out, bool AAsciiOnly) const
{
    // The stored text goes out unchanged, without passing through WriteString, so AAsciiOnly has
    // no effect on it.
    if (!m_verbatim.isEmpty()) {
        out += m_verbatim;
        return;
    }
    out += QLatin1Char('{');
    for (size_t i = 0; i < FPairs.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        const Pair& p = FPairs[i];
        jsonorderedobject_detail::WriteString(out, p.Name, AAsciiOnly);
        out += QLatin1Char(':');
        // Ordered children are written by their own WriteTo, since going through ToJsonObject
        // would lose their order.
        if (p.Items) {
            out += QLatin1Char('[');
            for (size_t k = 0; k < p.Items->size(); ++k) {
                if (k > 0)
                    out += QLatin1Char(',');
                (*p.Items)[k].WriteTo(out, AAsciiOnly);
            }
            out += QLatin1Char(']');
        } else if (p.Child)
            p.Child->WriteTo(out, AAsciiOnly);
        else
            jsonorderedobject_detail::WriteValue(out, p.Value, AAsciiOnly);
    }
    out += QLatin1Char('}');
}
