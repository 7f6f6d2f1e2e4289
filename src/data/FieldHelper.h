#pragma once
// Field operations the screens use instead of the raw ones: values read
// through their text with a default, trimmed text, 0/1 flags, an object kept
// in the field's Tag, and the Excel column letter of the field.

#include <QString>

class TField;
class TObject;

namespace TFieldHelper {

// The field's text as an integer; ADefault when it is none (also for null).
int GetAsIntegerDef(const TField& AField, int ADefault);
// The field's text as a number ("." or the user's decimal separator);
// ADefault when it is none.
double GetAsFloatDef(const TField& AField, double ADefault);
QString GetAsTrimmedString(const TField& AField);
QString AsStringValue(const TField& AField);
// True exactly when AsInteger is 1.
bool GetAsBool(const TField& AField);
// 1 or 0; false when the field refuses it.
bool SetAsBool(TField& AField, bool AValue);
bool IsNotNull(const TField& AField);
TObject* GetTagObject(const TField& AField);
void SetTagObject(TField& AField, TObject* AObject);
// "A" for the first field, ... "Z", then "AA".
QString GetExcelColumnTitle(const TField& AField);

} // namespace TFieldHelper
