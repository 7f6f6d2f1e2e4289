#pragma once
// A remembered value typed into the hot-data window (t_Hot_Data): kept as
// it will be offered again, trimmed, and never stored shorter than typed.

#include <QList>
#include <QString>

namespace THotDataEntry {

// Width of t_Hot_Data.InnerValue.
constexpr int ValueLength = 500;

enum class TResult {
    Stored,
    Nothing, // empty, or blanks only: no row
    TooLong, // refused, the text is the user's to shorten
    Failed, // the database refused the write
};

// A new row of the bill kind and field, print count 0; AHotID gets its key.
// AChsName names the field in the messages.
[[nodiscard]] TResult Add(int ABillID, const QString& AInnerName, const QString& AChsName,
    const QString& ATyped, int& AHotID, QString& AError);
// The value of row AHotID.
[[nodiscard]] TResult Modify(int AHotID, const QString& AChsName, const QString& ATyped, QString& AError);
// The rows AHotIDs, all in one transaction: false (none deleted) when the
// database refused, with AError saying so.
[[nodiscard]] bool Delete(const QList<int>& AHotIDs, QString& AError);

} // namespace THotDataEntry
