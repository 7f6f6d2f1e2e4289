#pragma once
// Operations added to the one-line edits (QLineEdit; a data-aware edit is a
// QLineEdit too), called with the edit first, and the number texts that
// edits and combo boxes share. TCustomEditHelper also takes memos
// (QPlainTextEdit), as the platform's memo is an edit.
//
// Numbers are read with the program's number reading (TextPrimitives: "."
// as decimal separator, blanks around allowed) and a default of 0 on bad
// input; edit readers trim the text first. Numbers are written with the
// program's formatter (TxStr::AnsiFormat): "%.Nf" rounds half away from zero.

#include "utils/text/KestTypes.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The number texts of edits and combo boxes.
namespace TEditNumberText {

// The shortest text of a value: up to 15 significant digits, no trailing
// zeros, "1E20" / "1E-5" for very large and very small values.
QString Shortest(double AValue);
// "%.Nf" with ADecimals decimals.
QString Fixed(double AValue, int ADecimals);
// "%g".
QString General(double AValue);
// The fewest decimals (0, 1 or 2) a value needs once rounded to 5 decimals:
// 3.000001 -> 0, 2.5 -> 1, 2.25 and 2.256 -> 2.
int FewestDecimals(double AValue);
// The value with FewestDecimals decimals: "3", "2.5", "2.26".
QString IntOr1fOr2f(double AValue);
// True when the value has at most two decimals (its hundredfold, to 5
// decimals, is a whole number).
bool HasAtMostTwoDecimals(double AValue);

} // namespace TEditNumberText

namespace TCustomEditHelper {

// The trimmed text as a number; 0 when empty or not a number.
double GetFloat(const QLineEdit& AEdit);
double GetFloat(const QPlainTextEdit& AMemo);
bool IsEmptyText(const QLineEdit& AEdit);
bool IsEmptyText(const QPlainTextEdit& AMemo);
void SetInt(QLineEdit& AEdit, int AValue);
void SetInt(QPlainTextEdit& AMemo, int AValue);
// The shortest text of the value.
void SetFloat(QLineEdit& AEdit, double AValue);
void SetFloat(QPlainTextEdit& AMemo, double AValue);
// Selects all text, then focuses the edit when it can take the focus.
void SelectAllAndFocus(QLineEdit& AEdit);
void SelectAllAndFocus(QPlainTextEdit& AMemo);
// Limits the edit to AMaxLength characters, as its column holds them; 0
// lifts the limit. Typing at the limit changes nothing; a paste or an input
// method's text keeps what fits at the caret and the text on both sides,
// and says so over the edit: "最多可输入%d个字符或汉字". A text set by the
// program is cut to the limit without a word (check it before).
void SetMaxLength(QLineEdit& AEdit, int AMaxLength);

} // namespace TCustomEditHelper

namespace TEditHelper {

double GetFloat(const QLineEdit& AEdit);
QString GetTextTrim(const QLineEdit& AEdit);
// The empty text for 0.
void SetInt_ZeroAsEmpty(QLineEdit& AEdit, int AValue);
void SetFloat_1f(QLineEdit& AEdit, double AValue);
void SetFloat_2f(QLineEdit& AEdit, double AValue);
// "%.2f" when the value has at most two decimals, else "%.5f" (1.2 -> "1.20",
// 1.234 -> "1.23400").
void SetFloat_2fOr5f(QLineEdit& AEdit, double AValue);
// "%.2f" when the value has at most two decimals, else "%g" (1.234 -> "1.234").
void SetFloat_2fOrG(QLineEdit& AEdit, double AValue);
// The fewest decimals: 3, 2.5, 2.25, 2.26 (for 2.256).
void SetFloat_IntOr1fOr2f(QLineEdit& AEdit, double AValue);
// "%g", set only when it differs from the text (no change signal otherwise).
void SetFloat_IfChanged(QLineEdit& AEdit, double AValue);
void SetTextTrim(QLineEdit& AEdit, const QString& AText);
// rwSaveToMemory: AText := the edit's text; any other flag: the reverse.
void ReadOrWrite(QLineEdit& AEdit, TReadOrWriteForAccessControl AFlag, QString& AText);
// Clears the text, then focuses the edit when it can take the focus.
void ClearAndFocus(QLineEdit& AEdit);

} // namespace TEditHelper

namespace TDBEditHelper {

double GetFloat(const QLineEdit& AEdit);
// Read-only edits take their parent's background, editable ones the
// window background of the palette.
void SetReadOnly_WithColor(QLineEdit& AEdit, bool AReadOnly);

} // namespace TDBEditHelper
