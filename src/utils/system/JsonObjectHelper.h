#pragma once
// Reading parsed JSON answers and building JSON to send.
//
// TJsonObjectFactory::CreateByJsonText parses an answer without ever failing
// loudly. The TJSONObjectHelper operations take the object first: typed
// reads at a path with the caller's default, try-reads, and the typed pair
// additions on an order-keeping object.
//
// Paths: member names separated by "."; an array element is its index in
// square brackets after the array's name ("data.list[0].no"); a member whose
// name holds a "." or "[" is written in brackets and quotes (['a.b']). An
// empty path is the object itself; anything missing gives Undefined.
//
// Value conversions of the reads:
//   Boolean  JSON true/false, or a string "true"/"false" in any case
//   Integer  a whole number in the 32-bit range, or a string holding one
//   String   a string; a number as its digits; true/false as those words
//   DateTime a number as the day count; a string in "yyyy-mm-dd hh:nn:ss"
//            (or date only) or ISO 8601 form
// JSON null, objects and arrays convert to none of them.

#include "utils/system/JsonOrderedObject.h"
#include "utils/text/DateTimeValue.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <optional>

class TJsonObjectFactory {
public:
    TJsonObjectFactory() = delete;

    // The object of the text; nullopt for an empty text, "null", text that
    // does not parse, and a top-level value that is not an object. Blanks
    // around the object are fine.
    static std::optional<QJsonObject> CreateByJsonText(const QString& AJsonText);
};

namespace TJSONObjectHelper {

QJsonValue GetJsonValue(const QJsonObject& AJson, const QString& APath);

// False (V untouched, except that TryGetString clears it first) when the path
// is missing or the value does not convert.
bool TryGetBoolean(const QJsonObject& AJson, const QString& APath, bool& V);
bool TryGetInteger(const QJsonObject& AJson, const QString& APath, int& V);
bool TryGetString(const QJsonObject& AJson, const QString& APath, QString& V);
bool TryGetDateTime(const QJsonObject& AJson, const QString& APath, TDateTime& V);

bool GetBoolean(const QJsonObject& AJson, const QString& APath, bool ADefault);
int GetInteger(const QJsonObject& AJson, const QString& APath, int ADefault);
QString GetString(const QJsonObject& AJson, const QString& APath, const QString& ADefault);
// "/Date(<ms>)/" in any case (milliseconds since 1970-01-01 UTC, an optional
// "+hhmm"/"-hhmm" zone after them ignored since the count is already UTC) is
// shifted to local time; other texts read as TryGetDateTime does, then as a
// date-time text; ADefault when nothing fits.
TDateTime GetDateTime(const QJsonObject& AJson, const QString& APath, TDateTime ADefault);
// The same rules applied to one value.
TDateTime DateTimeOfValue(const QJsonValue& AValue, TDateTime ADefault);
// True only for a present, non-null value that converts to the integer 0.
bool IsIntegerZero(const QJsonObject& AJson, const QString& APath);

// Pairs are appended (a pair of the same name is not replaced); each returns
// AJson for chaining.
TJsonOrderedObject& AddString(TJsonOrderedObject& AJson, const QString& AName, const QString& AValue);
TJsonOrderedObject& AddInteger(TJsonOrderedObject& AJson, const QString& AName, int AValue);
TJsonOrderedObject& AddBoolean(TJsonOrderedObject& AJson, const QString& AName, bool AValue);
// Written with up to 15 significant digits.
TJsonOrderedObject& AddFloat(TJsonOrderedObject& AJson, const QString& AName, double AValue);
// A string "yyyy-mm-dd hh:nn:ss".
TJsonOrderedObject& AddDateTime(TJsonOrderedObject& AJson, const QString& AName, TDateTime AValue);

// Adds a pair named after the property, chosen by its type:
//   32-bit and smaller integers -> a number    bool -> AddBoolean
//   other enumerations       -> their ordinal as a number
//   TVarDateTime (a date-time member, see zRtti.h) -> AddDateTime
//   double, float            -> AddFloat
//   QString, QVariant        -> AddString of the text
//   anything else (64-bit integers, characters, objects, records, lists) -> nothing
void AddRttiField(TJsonOrderedObject& AJson, const QMetaProperty& AField, const QVariant& AValue);

} // namespace TJSONObjectHelper
