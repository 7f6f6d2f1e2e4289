#pragma once
// The rules of the small calculators: the sum calculator's lines, the
// quantity-times-price sheet, the money-in-capitals converter and the
// column lists of the calculator's string grid. Numbers are exact decimals
// at Scale places, so 0.1 + 0.2 is 0.3 and sums never drift; 128 bits hold
// a scanned 13-digit barcode and the sum of many of them.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <bitset>

class TCalcNumber {
public:
    TCalcNumber() = delete;
    static constexpr int Scale = 6;
    // Whole digits a typed number may have; sums and products of such
    // numbers still fit.
    static constexpr int MaxWholeDigits = 24;
    using TValue = __int128;

    // A trimmed decimal text ("-1.5", "+2", "3.", ".5") as a value at Scale
    // places, rounded half away from zero; false for anything else.
    static bool Parse(const QString& AText, TValue& AScaled);
    // The value without trailing zeros ("3.5", "400", "-0.25").
    static QString Shortest(TValue AScaled);
    // The value rounded half away from zero to APlaces (0..Scale) places.
    static QString AtPlaces(TValue AScaled, int APlaces);
    // The calculator's display: the integer when there are no decimals,
    // two places for one or two decimals, else five.
    static QString Display(TValue AScaled);
    // AScaled / ACount at Scale places, halves away from zero.
    static TValue Divide(TValue AScaled, qint64 ACount);
    // The product of two values at Scale places, halves away from zero;
    // false on overflow.
    static bool Multiply(TValue A, TValue B, TValue& AResult);
};

// "输入错误！\r\n\r\n请不要输入英语字母、中文汉字！"
QString CalcInputErrorText();

struct TCalc001Result {
    bool Ok = false;
    int Count = 0;
    QString Label; // "共%d个数据，平均值", empty on an error
    QString Sum; // "错误" on an error
    QString Avg;
};

class TCalc001 {
public:
    TCalc001() = delete;
    // The memo's starting lines when no saved file exists.
    static QStringList StartLines()
    {
        return {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("100")};
    }
    // Each line trimmed, empty lines skipped, the rest summed; a line that
    // is no number (or a sum too large) is an error.
    static TCalc001Result Compute(const QStringList& ALines);
    // The saved lines ("calc001.txt" in AFolder): false when the file is
    // missing or unreadable (ALines untouched).
    static QString FileName() { return QStringLiteral("calc001.txt"); }
    static bool LoadLines(const QString& AFolder, QStringList& ALines);
    // Replaces the file whole; false when it could not be written.
    [[nodiscard]] static bool SaveLines(const QString& AFolder, const QStringList& ALines);
};

struct TCalc002Result {
    bool Ok = true;
    // Per row: the amount text, or empty when the cell is emptied.
    QStringList Amounts;
    // The first row (0-based) that held no number, -1 when none; the rows
    // after it keep their old amounts (Amounts has only the rows before
    // it and that row).
    int BadRow = -1;
    QString TotalQty; // the shortest text, "0" on an error
    QString TotalMoney; // "￥%.2f", "￥0.00" on an error
};

class TCalc002 {
public:
    TCalc002() = delete;
    // Rows of (quantity, price) texts. Both empty: no amount; otherwise an
    // empty one counts 0 and amount = quantity × price.
    static TCalc002Result Compute(const QList<QPair<QString, QString>>& ARows);
};

class TCalcBigMoney {
public:
    TCalcBigMoney() = delete;
    // The amount, rounded to the fen half away from zero, in Chinese
    // capital numerals, or "错误的数字！".
    static QString Convert(const QString& AText);
};

// A column list of the calculator's grid: "1,3" or "1,,3".
class TKestColumnList {
public:
    TKestColumnList() = delete;
    using TColumns = std::bitset<256>;
    // "属性值设置错误, 请用数字和,分隔的方式设置属性"
    static QString ErrorText();
    // Empty text: no columns. Otherwise digits and "," only, starting with
    // a digit; empty items are skipped and numbers above 255 ignored.
    // False (AColumns untouched) for anything else.
    static bool Parse(const QString& AText, TColumns& AColumns);
    // A cell as the grid reads a number: empty or no number counts 0.
    static TCalcNumber::TValue CellValue(const QString& AText);
};
