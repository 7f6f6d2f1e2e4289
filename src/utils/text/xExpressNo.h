#pragma once
// TxExpressNo: courier waybill numbers such as "YT4567890213" or
// "JD0045678901X", split into head, number and foot, stepped to the next
// form of a printed batch, grouped for reading and subtracted. Digits are
// the ASCII digits 0-9 only.

#include <QString>

class TxExpressNo {
public:
    TxExpressNo() = delete;

    // On the trimmed text: the number is the last 8 characters (or fewer)
    // between the leading and trailing non-digit runs; the head is what
    // stands before it. The number must be all digits and not 0, else all
    // three outputs are empty.
    static void BreakExpressNo2(const QString& AExpressNo, QString& AHead, QString& ANumber8, QString& AFoot);
    // Steps the number of BreakExpressNo2 keeping its width ("SF100"-1 =
    // "SF099", "JD0012"+1 = "JD0013"); the digits right before the last
    // eight borrow and carry with them ("SF1000000000"-1 = "SF0999999999").
    // "" when there is no such number or the step goes below zero.
    static QString IncExpressNo(const QString& AExpressNo, int AInterval);
    // What a fill says when IncExpressNo gives no number after ALast: the
    // ARowsLeft rows after it keep the numbers they had.
    static QString RunOutText(const QString& ALast, int ARowsLeft);
    // The first number minus the second by their last eight digits; 0 when
    // either has none. Heads and feet are not compared.
    static int DecTwoExpressNo(const QString& AExpressNo1, const QString& AExpressNo2);
    // Head, the number in groups of AGroupLength digits, and foot, joined by
    // single blanks ("YT 4567 8902 13"); a length of 0 or less leaves the
    // number whole.
    static QString FormatExpressNo(const QString& AExpressNo, int AGroupLength);
};
