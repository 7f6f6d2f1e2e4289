#pragma once
// The few text rules every operation of the text utilities is defined by:
// 1-based positions in UTF-16 units, ASCII-only case folding, Trim of every
// character up to U+0020, and byte widths in the double-byte code page (GBK).

#include <QByteArray>
#include <QString>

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

// Same length and equal after ASCII folding (locale-independent).
bool SameTextAscii(const QString& a, const QString& b);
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

} // namespace prim
