#pragma once
// Operations added to memos (QPlainTextEdit; a data-aware memo is one too)
// and rich edits (QTextEdit), called with the control first.

#include <QColor>
#include <QString>

class QPlainTextEdit;
class QTextEdit;

namespace TCustomMemoHelper {

// Appends the text as a new last line.
void AddLine(QPlainTextEdit& AMemo, const QString& AText);
// The memo's maximum length in characters (a line break counts one); 0 is
// no limit. Typing or pasting beyond it is cut back to the limit; a text
// set by the program is cut too. A cut in a shown memo is said over it:
// "最多可输入%d个字符或汉字".
int MaxLength(const QPlainTextEdit& AMemo);
void SetMaxLength(QPlainTextEdit& AMemo, int AMaxLength);

} // namespace TCustomMemoHelper

namespace TMemoHelper {

// Appends "[yyyy-mm-dd hh:nn:ss]text" with the current local time; an empty
// text appends an empty line.
void AddLine_WithTime(QPlainTextEdit& AMemo, const QString& AText);

} // namespace TMemoHelper

namespace TDBMemoHelper {

// For a memo without a maximum length bound to a field of AFieldSize
// characters (0 or less: no field, or one without a size): the maximum
// length becomes the field's size and, when the memo has no hint (tool tip)
// yet, the hint "最多可输入%d个字符或汉字". A memo with a maximum length is
// left alone.
void SetMaxLength_ByField(QPlainTextEdit& AMemo, int AFieldSize);

} // namespace TDBMemoHelper

namespace TRichEditHelper {

// Colours every occurrence of the trimmed text (ASCII case ignored, no
// overlaps) in AColor, leaves the caret after the last one with black as
// the typing colour, and returns how many were coloured; 0 for an empty text.
int HighlightText(QTextEdit& ARichEdit, const QString& AText, const QColor& AColor);

} // namespace TRichEditHelper
