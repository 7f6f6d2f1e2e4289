#pragma once
// Operations added to the string lists, called with the list first:
// TStringsHelper::AddString(list, s). TStringsHelper works on every list,
// TStringListHelper on the concrete one. "Ignoring case" folds ASCII letters
// only; lookups through IndexOf / IndexOfName / Values follow the list.

#include "utils/text/StringList.h"

#include <QString>

namespace TStringsHelper {

void AddString(TStrings& list, const QString& S);
// False for an empty S or a line already present (IndexOf); else added.
bool AddNoRepeat(TStrings& list, const QString& S);
// AddNoRepeat for every line of AStrings; always true.
bool AddStringsNoRepeat(TStrings& list, const TStrings& AStrings);
// Appends the lines of S, split as Text splits with CR LF (empty lines too).
void AddText(TStrings& list, const QString& S);
// The same with ALineBreak (CR LF when empty).
void AddTextLines(TStrings& list, const QString& S, const QString& ALineBreak);
void AddTextLinesNoRepeat(TStrings& list, const QString& S, const QString& ALineBreak);
// Clears and splits S at every ALineBreak, empty parts included; a break at
// the end gives an empty last line ("a,,b," gives a, "", b, "").
void SetTextStr_ByLineBreak(TStrings& list, const QString& S, const QString& ALineBreak);
void DeleteEmptyLines(TStrings& list);
// Empty lines at the end, up to the last non-empty one.
void DeleteLastEmptyLines(TStrings& list);
// Deletes lines equal to an earlier one ignoring case; the rest keep their objects.
void DeleteRepeatLines(TStrings& list);
// Line N, empty for an index outside the list.
QString GetLine_Safely(const TStrings& list, int N);
// Line N counted from the last (0 = the last line).
QString GetLine_FromLast(const TStrings& list, int N);
QString GetLastLine(const TStrings& list);
void SetLastLine(TStrings& list, const QString& S);
// Pads the last line with blanks to GBK width AWidth and appends S.
void AppendToLastLine_FillBySpace(TStrings& list, int AWidth, const QString& S);
TObject* GetObjectByIndex(const TStrings& list, int Index);
// The first non-empty line that occurs inside S ignoring case; -1 when none.
int IndexOf_ByFindString(const TStrings& list, const QString& S);
bool IsExist(const TStrings& list, const QString& S);
void Reverse(TStrings& list);
// Ascending by the locale-aware, case-sensitive comparison (stable).
void SortByAnsiCompareStr(TStrings& list);
// The lines joined by ASeparator; leading empty lines vanish, later ones
// give doubled separators.
QString ToString_WithSeparator(const TStrings& list, const QString& ASeparator);
QString ToString_WithBr(const TStrings& list);
// False when the file is missing or cannot be read; else loaded.
bool TryLoadFromFile(TStrings& list, const QString& AFileName);

} // namespace TStringsHelper

namespace TStringListHelper {

bool AddNoRepeat(TStringList& list, const QString& S);
void AddInteger(TStringList& list, int N);
// Every line: each "?" removed, then trimmed.
void TrimLines(TStringList& list);
// Clears and fills with the comma-separated items of S (untrimmed, empty
// ones kept); "，" counts as a comma when AReplaceFullWidthComma.
void SetCommaTextStr(TStringList& list, const QString& S, bool AReplaceFullWidthComma);
// Items separated by "/", "\" or ",", trimmed, "?" removed, empty ones dropped.
void SetTextStr_BySlashOrComma(TStringList& list, const QString& S);
// The same with "|", "/", "\" and ",".
void SetTextStr_ByBarSlashOrComma(TStringList& list, const QString& S);
// The same with "|" and ",".
void SetTextStr_ByBarOrComma(TStringList& list, const QString& S);
// Every text between AHeader and AFooter (ignoring case, markers dropped).
void SetTextStr_BetweenStrings(
    TStringList& list, const QString& S, const QString& AHeader, const QString& AFooter);
void SetTextStr_BetweenBrackets(TStringList& list, const QString& S);
// The lines after the first line containing A up to the second line above
// the next line containing B, each followed by CR LF (the line just above
// that end line is left out); empty when either marker is empty or missing.
QString GetTextBetweenLines(const TStringList& list, const QString& A, const QString& B);
// Brings every line starting with APrefix (ignoring case) to the top; the
// order of the other lines may change.
void MoveToTop_ByMatchLeft(TStringList& list, const QString& APrefix);
// Deletes lines of the form "name=" and lines without "=".
void DeleteEmptyValues(TStringList& list);
void DeleteRepeatLines(TStringList& list);
// Every line cut before its first AText (ignoring case), AText kept unless
// ADeletePartSelf; lines without it stay.
void DeleteAfter_EveryLine(TStringList& list, const QString& AText, bool ADeletePartSelf);
void DeleteLines_ByFindString(TStringList& list, const QString& AText);
// Deletes lines containing all three texts; an empty text never matches.
void DeleteLines_ByFindStrings3(TStringList& list, const QString& A, const QString& B, const QString& C);
// Deletes every line IndexOf finds equal to S.
void DeleteAllOf(TStringList& list, const QString& S);
// The first line starting with APrefix ignoring case; -1 (empty) when none
// or APrefix is empty.
int IndexOf_ByMatchLeft(const TStringList& list, const QString& APrefix);
QString GetLine_ByMatchLeft(const TStringList& list, const QString& APrefix);
// What follows APrefix on the first line that starts with it once trimmed.
QString GetAfterString_ByMatchLeft(const TStringList& list, const QString& APrefix);
QString GetTrimAfterString_ByMatchLeft(const TStringList& list, const QString& APrefix);

bool IsExistName(const TStringList& list, const QString& AName);
QString GetValue(const TStringList& list, const QString& AName);
// ADefault only when no line has the name; an empty value is returned as is.
QString GetValueDef(const TStringList& list, const QString& AName, const QString& ADefault);
// The trimmed value as an integer, 0 when it is not one.
int GetValueAsInteger(const TStringList& list, const QString& AName);
// ADefault when the name is absent or the (untrimmed) value is no integer.
int GetValueAsIntegerDef(const TStringList& list, const QString& AName, int ADefault);
double GetValueAsFloat(const TStringList& list, const QString& AName);
double GetValueAsFloatDef(const TStringList& list, const QString& AName, double ADefault);
// "1", "-1", "T", "True" are true, anything else false (trimmed, ignoring case).
bool GetValueAsBoolean(const TStringList& list, const QString& AName);
// ADefault when absent; true for "1", false for "0", else ADefault.
bool GetValueAsBooleanDef(const TStringList& list, const QString& AName, bool ADefault);
int GetLineAsInteger(const TStringList& list, int N);
double GetLineAsFloat(const TStringList& list, int N);
// "T", "True", "1" / "F", "False", "0" ignoring case; otherwise a number is
// true when not zero, and anything else false.
bool GetLineAsBoolean(const TStringList& list, int N);
void SetValueAsInteger(TStringList& list, const QString& AName, int AValue);
void SetValueAsBoolean(TStringList& list, const QString& AName, bool AValue);
// Values of "AName@AProp" := AValue (an empty value deletes the line).
void SetNamePropValue(TStringList& list, const QString& AName, const QString& AProp, const QString& AValue);
void SetNamePropValueAsInteger(TStringList& list, const QString& AName, const QString& AProp, int AValue);
void SetNamePropValueAsBoolean(TStringList& list, const QString& AName, const QString& AProp, bool AValue);
// Every line whose value equals AOldValue ignoring case gets ANewValue.
void ReplaceValues(TStringList& list, const QString& AOldValue, const QString& ANewValue);
void SetLine_Safely(TStringList& list, int N, const QString& S);
// LineBreak := CR LF "####" CR LF.
void SetLineBreak_4Sharps(TStringList& list);
// Text without one final CR LF.
QString GetTextStr_NoLastLineBreak(const TStringList& list);
QString ToString_WithBrBr(const TStringList& list);
// Trims the lines and drops empty ones (the list changes), then joins them
// while the text stays within 500 characters, ending with "..." when cut.
QString ToString_WithSeparator_Max500(TStringList& list, const QString& ASeparator);
// The program's own resource AResName of type AResType (":/<type>/<name>",
// the type in lower case; the name is matched ignoring case when needed).
bool LoadFromRes(TStringList& list, const QString& AResName, const QString& AResType);
// UTF-8 with its byte-order mark; false when the file cannot be written.
[[nodiscard]] bool SaveToFile_UTF8(TStringList& list, const QString& AFileName);

} // namespace TStringListHelper
