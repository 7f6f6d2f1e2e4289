#pragma once
// Reading spreadsheet and comma-separated files into plain cell tables:
// .xlsx (the zip package and its sheet XML), .xls (FreeXL) and .csv (GBK,
// or UTF-8 when it starts with the byte-order mark). Nothing is written.
//
// Dates come back as day counts since 1899-12-30, the way the program keeps
// date-times. A table that cannot be read gives false and a Chinese reason.

#include <QList>
#include <QString>

struct TxSheetCell {
    enum Kind { Empty, Text, Number, Date, Bool };
    Kind kind = Empty;
    QString text;      // Text
    double number = 0; // Number, Date (days since 1899-12-30), Bool (0 or 1)

    static TxSheetCell OfText(const QString& AText);
    static TxSheetCell OfNumber(double AValue, Kind AKind = Number);
    bool IsEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
    // What a text column shows for this cell.
    QString AsText() const;
};

struct TxSheet {
    QString name; // the sheet's own name (a csv file: its file name)
    QList<QList<TxSheetCell>> rows; // row by row from the first; short rows are padded by readers of it
};

class TxSheetFile final {
public:
    TxSheetFile() = delete;

    enum Format { fmtUnknown, fmtXlsx, fmtXls, fmtCsv };
    // By the file's first bytes (zip package, compound document), then by a
    // ".csv"/".txt" ending for plain text.
    static Format DetectFormat(const QString& AFilePath);

    // Every sheet in workbook order.
    static bool ReadXlsx(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError);
    static bool ReadXls(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError);
    // One table named after the file. Fields are separated by ",", a field
    // in double quotes may hold commas, line breaks and doubled quotes.
    static bool ReadCsv(const QString& AFilePath, TxSheet& ASheet, QString& AError);
    // The text of a csv file: UTF-8 after a byte-order mark (also UTF-16
    // with its mark), else UTF-8 when the bytes are valid UTF-8, else GBK.
    static QString DecodeCsvBytes(const QByteArray& ABytes);
    static QList<QList<QString>> ParseCsv(const QString& AText);
};
