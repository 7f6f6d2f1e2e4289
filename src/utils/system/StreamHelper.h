#pragma once
// Operations added to streams, called with the stream first:
// TStreamHelper::AppendAnsiString(stream, bytes). A stream is any seekable
// QIODevice (a memory stream is a QBuffer, a file stream a QFile). A QBuffer
// that is not open yet is opened for reading and writing on first use; any
// other device must be open. A device that refuses a read or write makes the
// operation do less (counts say how much was done); nothing throws.
//
// "Ansi" strings are plain bytes; wide strings are written as UTF-16 code
// units, low byte first.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QBuffer;
class QIODevice;

namespace TStreamHelper {

// Position 0, size 0 (a device that cannot shrink keeps its bytes).
void Clear(QIODevice& AStream);
void SeekToEnd(QIODevice& AStream);

// Seeks to the end and writes ACount bytes; the number written.
int AppendBuffer(QIODevice& AStream, const char* ABuffer, int ACount);
int AppendAnsiString(QIODevice& AStream, const QByteArray& S);
int AppendWideString(QIODevice& AStream, const QString& S);
// Clear, then the matching append.
int ReplaceWithAnsiString(QIODevice& AStream, const QByteArray& S);
int ReplaceWithWideString(QIODevice& AStream, const QString& S);
void ReplaceWithBytes(QIODevice& AStream, const QByteArray& ABytes);

// The whole stream from position 0.
QByteArray ReadAllBytes(QIODevice& AStream);
// Up to ACount bytes from APosition; empty for a negative position or ACount <= 0.
QByteArray ReadAnsiStringAt(QIODevice& AStream, qint64 APosition, int ACount);
QByteArray ReadHeadAnsiString(QIODevice& AStream, int ACount);

// The first bytes are "BM", FF D8 or 89 "PNG". The position is kept.
bool IsBmp(QIODevice& AStream);
bool IsJpeg(QIODevice& AStream);
bool IsPng(QIODevice& AStream);

// Two upper-case hexadecimal digits per byte of the whole stream.
QString ToHexText(QIODevice& AStream);
// Replaces the content by the bytes of an even-length hexadecimal text.
// Only "0"-"9" and upper-case "A"-"F" are digits: any other character,
// lower-case "a"-"f" included, counts as 0, so "001fa0" gives 00 10 00.
// A text of odd length leaves the stream as it is.
void LoadFromHexText(QIODevice& AStream, const QString& AText);

} // namespace TStreamHelper

namespace TMemoryStreamHelper {

// Creates the file's folder with all missing parents and writes the whole
// buffer to the file (replacing it); false when anything fails, and then an
// existing file is left untouched. "\" counts as a path separator.
[[nodiscard]] bool SaveToFile_ForceDir(QBuffer& AStream, const QString& AFilePath);

} // namespace TMemoryStreamHelper
