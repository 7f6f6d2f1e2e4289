/*
 * Reads and edits JSON by searching the raw text; the one use of Qt's parser is to judge a
 * replacement value. Every lookup and every inserted pair spells its key through KeyForm, so both
 * sides agree on what a key looks like. The typed pickers convert whatever text PickValue cuts
 * out, and the append methods only render a value and leave the splicing to Append. No state is
 * kept between calls, and each edit returns a new text.
 */
#include "utils/system/xJsonString.h"

#include "utils/system/JsonOrderedObject.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace xjsonstring_detail {

// The leading quote keeps a search for id from hitting "uid":, and the colon keeps it from hitting
// a string value "id". The name is not escaped, so it must be given as it is spelled in the text.
QString KeyForm(const QString& name)
{
    return QLatin1Char('"') + name + QStringLiteral("\":");
}

// Index of the bracket closing the one at `open`, nested ones counted; -1 when none.
qsizetype MatchingBracket(const QString& s, qsizetype open, QChar opening, QChar closing)
{
    // s.at(open) must be the opening bracket, which lifts the depth to 1 on the first pass. In
    // {"a":{"b":1}} from index 0 the depth runs 1, 2, 1, 0, and the last brace is the match.
    int depth = 0;
    for (qsizetype j = open; j < s.size(); ++j) {
        if (s.at(j) == opening) {
            ++depth;
        } else if (s.at(j) == closing) {
            if (--depth == 0)
                return j;
        }
    }
    return -1;
}

// The pair must be a complete "name":value. A name already present is not looked for: the new pair
// goes in behind it, and PickValue goes on returning the earlier one.
QString Append(const QString& mainJson, const QString& pair)
{
    const QString t = prim::Trim(mainJson);
    // Only an object can take a pair; an array would come out as no JSON.
    if (!TxJsonString::IsJsonString(t) || t.at(0) != QLatin1Char('{'))
        return t;
    // Blanks alone between the braces count as empty, so "{ }" takes its first pair without a
    // comma.
    const bool empty = prim::Trim(t.mid(1, t.size() - 2)).isEmpty();
    return t.chopped(1) + (empty ? QString() : QStringLiteral(",")) + pair + QLatin1Char('}');
}

// True when the text is exactly one JSON value of any kind.
bool IsOneJsonValue(const QString& s)
{
    // QJsonDocument holds only an array or object at the top, so the added brackets let a bare 12
    // or "x" be parsed. The size test then turns away an empty text (no element) and 1,2 (two
    // elements).
    QJsonParseError error {};
    const QJsonDocument doc
        = QJsonDocument::fromJson((QLatin1Char('[') + s + QLatin1Char(']')).toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

} // namespace xjsonstring_detail

bool TxJsonString::IsJsonString(const QString& S)
{
    const QString t = prim::Trim(S);
    // front() and back() need a text that is not empty. What stands between the brackets is not
    // looked at, so {abc} passes.
    if (t.size() < 2)
        return false;
    return (t.front() == QLatin1Char('{') && t.back() == QLatin1Char('}'))
        || (t.front() == QLatin1Char('[') && t.back() == QLatin1Char(']'));
}

bool TxJsonString::IsEmptyStringOrNull(const QString& S)
{
    const QString t = prim::Trim(S);
    return t.isEmpty() || prim::SameTextAscii(t, QStringLiteral("null"));
}

bool TxJsonString::IsExistKey(const QString& AJsonString, const QString& key)
{
    // PosNoCase counts from 1 and gives 0 for no match. PickValue compares case, so a key found
    // here may still give "" there.
    return prim::PosNoCase(xjsonstring_detail::KeyForm(key), AJsonString) > 0;
}

QString TxJsonString::PickValue(const QString& AJsonString, const QString& AName)
{
    const QString& s = AJsonString;
    const QString key = xjsonstring_detail::KeyForm(AName);
    const qsizetype at = s.indexOf(key);
    if (at < 0)
        return QString();
    qsizetype i = at + key.size();
    // A value needs something after its first character (a closing quote, a bracket or the
    // enclosing brace), so one that would start on the last index counts as missing.
    const qsizetype last = s.size() - 1;
    while (i < last && s.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= last)
        return QString();
    const QChar first = s.at(i);
    if (first == QLatin1Char('"')) {
        // An empty string value closes at i + 1 and gives "", the same result as a missing key.
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        return close < 0 ? QString() : s.mid(i + 1, close - i - 1);
    }
    if (first == QLatin1Char('[') || first == QLatin1Char('{')) {
        const QChar closing = first == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('}');
        // Only brackets of the value's own kind are counted, so the braces in [{"a":1}] do not
        // affect the depth.
        const qsizetype close = xjsonstring_detail::MatchingBracket(s, i, first, closing);
        return close < 0 ? QString() : prim::Trim(s.mid(i, close - i + 1));
    }
    // In {"n":12} the scan runs from index 5 to the brace at 7 and cuts out 12. Without a "," or
    // "}" the result is "" and not a number that may be cut short.
    qsizetype end = i;
    while (end < s.size() && s.at(end) != QLatin1Char(',') && s.at(end) != QLatin1Char('}'))
        ++end;
    return end < s.size() ? prim::Trim(s.mid(i, end - i)) : QString();
}

QString TxJsonString::PickValueAsString(const QString& AJsonString, const QString& AName)
{
    return PickValue(AJsonString, AName);
}

int TxJsonString::PickValueAsInteger(const QString& AJsonString, const QString& AName, int ADef)
{
    // PickValue drops the quotes, so "12" and 12 reach the conversion as the same text.
    return prim::StrToIntDef(PickValue(AJsonString, AName), ADef);
}

double TxJsonString::PickValueAsFloat(const QString& AJsonString, const QString& AName, double ADef)
{
    return prim::StrToFloatDef(PickValue(AJsonString, AName), ADef);
}

bool TxJsonString::PickValueAsBoolean(const QString& AJsonString, const QString& AName, bool ADef)
{
    return TxString::StrToBoolean(PickValue(AJsonString, AName), ADef);
}

QString TxJsonString::GetChildJsonString(const QString& AJsonString, const QString& AName)
{
    const QString key = xjsonstring_detail::KeyForm(AName);
    const qsizetype at = AJsonString.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    int depth = 0;
    for (qsizetype j = start; j < AJsonString.size(); ++j) {
        const QChar c = AJsonString.at(j);
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            // Depth 1 before the decrement means this brace closes the child. For key a in
            // {"a":{"b":{}}} the depth runs 1, 2, 1, and the middle one of the three closing
            // braces ends the cut.
            if (depth == 1)
                return prim::Trim(AJsonString.mid(start, j - start + 1));
            --depth;
        }
    }
    return QString();
}

QString TxJsonString::GetStringValue_InString(const QString& AJsonString, const QString& AName)
{
    // With the opening quote in the search text, a key holding a number is passed over and a later
    // string under the same key can match; PickValue stops at the first key.
    const QString key = xjsonstring_detail::KeyForm(AName) + QLatin1Char('"');
    const qsizetype at = AJsonString.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    const qsizetype close = AJsonString.indexOf(QLatin1Char('"'), start);
    return close < 0 ? QString() : AJsonString.mid(start, close - start);
}

QString TxJsonString::GetStringValue_InPChar(const QChar* AJsonString, const QString& AName)
{
    if (!AJsonString)
        return QString();
    qsizetype n = 0;
    while (!AJsonString[n].isNull())
        ++n;
    return GetStringValue_InString(QString(AJsonString, n), AName);
}

QString TxJsonString::AppendItem_Integer(const QString& AMainJson, const QString& AName, int AValue)
{
    return xjsonstring_detail::Append(
        AMainJson, xjsonstring_detail::KeyForm(AName) + QString::number(AValue));
}

QString TxJsonString::AppendItem_String(const QString& AMainJson, const QString& AName, const QString& AValue)
{
    return xjsonstring_detail::Append(
        AMainJson, xjsonstring_detail::KeyForm(AName) + TJsonOrderedObject::QuoteString(AValue));
}

QString TxJsonString::AppendItem_SubJson(
    const QString& AMainJson, const QString& AName, const QString& ASubJson)
{
    // ASubJson must be one complete JSON value; an empty text would leave the key without a value.
    return xjsonstring_detail::Append(AMainJson, xjsonstring_detail::KeyForm(AName) + ASubJson);
}

QString TxJsonString::ReplaceDataHolder(const QString& AJsonString, const QString& ADataHolderName,
    const QString& ANewKey, const QString& ANewValue)
{
    // The empty value is part of the search, so a key that already has a value is no placeholder.
    const QString holder = xjsonstring_detail::KeyForm(ADataHolderName) + QStringLiteral("\"\"");
    const qsizetype pos = prim::PosNoCase(holder, AJsonString);
    if (pos == 0)
        return AJsonString;
    // 12 stays a number and abc becomes "abc"; an empty value is no JSON value and becomes "".
    const QString value = xjsonstring_detail::IsOneJsonValue(ANewValue)
        ? ANewValue
        : TJsonOrderedObject::QuoteString(ANewValue);
    // pos counts from 1. For holder X in {"X":""} it is 2: one character is kept on the left, the
    // six of the holder are skipped, and the closing brace follows.
    return AJsonString.left(pos - 1) + xjsonstring_detail::KeyForm(ANewKey) + value
        + AJsonString.mid(pos - 1 + holder.size());
}

QString TxJsonString::ReplaceTrueFalseToBoolean(const QString& S)
{
    QString r = S;
    r.replace(QStringLiteral(":\"true\""), QStringLiteral(":true"));
    r.replace(QStringLiteral(":\"false\""), QStringLiteral(":false"));
    return r;
}

QString TxJsonString::ReplaceTrueFalseToString(const QString& S)
{
    QString r = S;
    // Values already quoted have a quote after the colon and do not match, so a second run changes
    // nothing.
    r.replace(QStringLiteral(":true"), QStringLiteral(":\"true\""));
    r.replace(QStringLiteral(":false"), QStringLiteral(":\"false\""));
    return r;
}

QString TxJsonString::CompressJsonString(const QString& AJsonString)
{
    QString r;
    r.reserve(AJsonString.size());
    for (const QChar c : AJsonString) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char(' '))
            r += c;
    }
    return r;
}

QString TxJsonString::ToSingleLine(const QString& AJsonString)
{
    return CompressJsonString(AJsonString);
}

QString TxJsonString::ToBeautify(const QString& AJsonString)
{
    return AJsonString;
}
