#pragma once
// The few text rules every operation of the text utilities is defined by:
// 1-based positions in UTF-16 units, ASCII-only case folding, Trim of every
// character up to U+0020, and byte widths in the double-byte code page (GBK).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace prim {

// Copy(S, Index, Count): Index < 1 is taken as 1 without shortening Count;
// Index past the end or Count <= 0 gives ""; Count is cut to what remains.
QString Copy(const QString& s, qsizetype index, qsizetype count);

// 1-based position of the first exact occurrence; 0 when absent or either text is empty.
qsizetype Pos(const QString& sub, const QString& s);

// Pos after folding A-Z to a-z in both texts (nothing else is folded).
qsizetype PosNoCase(const QString& sub, const QString& s);

// 1-based position of the first exact occurrence at or after `from`; 0 when none.
qsizetype PosEx(const QString& sub, const QString& s, qsizetype from);

QChar LowerAscii(QChar c);
QChar UpperAscii(QChar c);
QString LowerAscii(const QString& s);
QString UpperAscii(const QString& s);
// Every letter upper-cased one character for one (the simple mapping, as the
// database's Upper does: full-width and accented letters too, "ß" stays), so
// positions in the result are positions in `s`.
QString UpperKeepLength(const QString& s);

// Same length and equal after ASCII folding (locale-independent).
bool SameTextAscii(const QString& a, const QString& b);
// The text begins / ends with the other after ASCII folding.
bool StartsWithNoCase(const QString& s, const QString& head);
bool EndsWithNoCase(const QString& s, const QString& tail);
// <0, 0, >0 after ASCII folding, by UTF-16 code unit.
int CompareTextAscii(const QString& a, const QString& b);

// Removes every character <= U+0020 at both ends (U+3000 stays).
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// GBK ("ANSI") bytes. Characters outside GBK become one '?' byte each.
QByteArray ToAnsi(const QString& s);
// Decodes GBK; an incomplete double-byte character at the end becomes a blank.
QString FromAnsi(const QByteArray& bytes);
// Byte length in GBK (a Chinese character counts 2).
qsizetype AnsiLength(const QString& s);

bool IsAsciiDigit(QChar c);
// 0..15 for a hexadecimal digit of either case, -1 otherwise.
int HexDigitValue(QChar c);

// Lines as a string list reads them: CR LF, CR and LF each end a line, and a
// break at the very end adds no empty line.
QStringList SplitLines(const QString& text);

// The platform's number reading. Integers: leading blanks, a sign, then
// decimal digits, or hexadecimal ones after "$", "x" or "0x"; decimal values
// must fit the signed range, hexadecimal ones are bit patterns of the full
// width ("$FFFFFFFF" is -1); nothing may follow. Floats: blanks, a sign,
// digits with an optional "." part and exponent, blanks; "." whatever the
// locale; infinities and NaN are no numbers.
bool TryStrToInt(const QString& s, int& out);
int StrToIntDef(const QString& s, int def);
bool TryStrToInt64(const QString& s, qint64& out);
qint64 StrToInt64Def(const QString& s, qint64 def);
bool TryStrToFloat(const QString& s, double& out);
double StrToFloatDef(const QString& s, double def);

// The path of a carried resource ":/<type lower-cased>/<name>", the name
// matched without regard to case; "" when there is none.
QString ResourcePath(const QString& name, const QString& type);

} // namespace prim
