#pragma once
// JSON handled as plain text, without parsing: a quick look whether a text
// is JSON, values picked by key, nested objects cut out, pairs appended,
// placeholders replaced. The scans know nothing of string quoting: brackets,
// commas and quotes inside string values are taken at face value, so these
// suit the flat answers of the courier services. For anything else parse
// with TJsonObjectFactory.
//
// A key is looked for in its key form: "name": (a double quote, the name, a
// double quote and a colon, no blank before the colon).

#include <QChar>
#include <QString>

class TxJsonString {
public:
    TxJsonString() = delete;

    // Trimmed, starts with "{" and ends with "}", or "[" and "]".
    static bool IsJsonString(const QString& S);
    // Trimmed empty, or "null" in any case.
    static bool IsEmptyStringOrNull(const QString& S);
    // The key form anywhere, ignoring case.
    static bool IsExistKey(const QString& AJsonString, const QString& key);

    // The value after the first key form (case-sensitive), blanks after the
    // colon skipped: a string without its quotes; an array or object from
    // its bracket to the matching one, trimmed; anything else up to the next
    // "," or "}", trimmed. "" when the key or the value's end is missing.
    static QString PickValue(const QString& AJsonString, const QString& AName);
    static QString PickValueAsString(const QString& AJsonString, const QString& AName);
    static int PickValueAsInteger(const QString& AJsonString, const QString& AName, int ADef);
    static double PickValueAsFloat(const QString& AJsonString, const QString& AName, double ADef);
    // TxString::StrToBoolean of the value.
    static bool PickValueAsBoolean(const QString& AJsonString, const QString& AName, bool ADef);
    // The object value of the key, braces included, trimmed. Meant for object
    // values: after another kind of value the scan runs on to the end of a
    // later object. "" when no closing brace is found.
    static QString GetChildJsonString(const QString& AJsonString, const QString& AName);
    // The text between "name":" and the next quote; "" when either is
    // missing (so a blank before the opening quote gives "").
    static QString GetStringValue_InString(const QString& AJsonString, const QString& AName);
    // The same on a zero-terminated text; "" for a null pointer.
    static QString GetStringValue_InPChar(const QChar* AJsonString, const QString& AName);

    // Appending: the main text is trimmed; when it is no JSON object (not
    // JSON, or an array) it comes back trimmed and unchanged. Otherwise the
    // pair goes before the closing brace, after a comma unless the object is empty.
    static QString AppendItem_Integer(const QString& AMainJson, const QString& AName, int AValue);
    // The value is written as a JSON string, escaped as JSON requires.
    static QString AppendItem_String(const QString& AMainJson, const QString& AName, const QString& AValue);
    // ASubJson goes in as it is.
    static QString AppendItem_SubJson(
        const QString& AMainJson, const QString& AName, const QString& ASubJson);
    // Replaces the first placeholder pair "holder":"" (the holder's name
    // ignoring case) by "ANewKey": and the new value. A value that is itself
    // a JSON value ([1], {"a":1}, 12, true, "x") goes in as it is; any other
    // text goes in as a JSON string, escaped. Unchanged when no placeholder.
    static QString ReplaceDataHolder(const QString& AJsonString, const QString& ADataHolderName,
        const QString& ANewKey, const QString& ANewValue);
    // :"true" -> :true and :"false" -> :false (case-sensitive), and back.
    static QString ReplaceTrueFalseToBoolean(const QString& S);
    static QString ReplaceTrueFalseToString(const QString& S);
    // Every CR, LF and blank removed, inside string values too; tabs stay.
    static QString CompressJsonString(const QString& AJsonString);
    static QString ToSingleLine(const QString& AJsonString);
    // Returns the text as it is.
    static QString ToBeautify(const QString& AJsonString);
};
