#pragma once
// Operations added to fonts (QFont), called with the font first, and the
// one-line text form a font is kept in by settings files: name, size in
// points and styles separated by ",", the styles "Bold", "Italic",
// "Underline", "Strikeout" joined by "|" in that order, or "NoStyle".
// Example: 宋体,9,Bold|Underline.

#include <QString>

class QFont;

namespace TFontHelper {

QString ToText(const QFont& AFont);
// A text of fewer than three parts changes nothing. Otherwise the name, the
// size (12 when it is no number above 0) and exactly the styles named
// anywhere in the third part, ignoring case.
void FromText(QFont& AFont, const QString& AText);
void SetBold(QFont& AFont, bool AOn);

} // namespace TFontHelper
