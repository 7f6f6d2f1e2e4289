#pragma once
// TxMoneyString: money amounts (yuan, with jiao and fen as the first and
// second decimals) in the Chinese capital numerals of financial documents,
// and money texts read back as numbers.

#include <QString>

class TxMoneyString {
public:
    TxMoneyString() = delete;

    // 2345.67 gives "贰仟叁佰肆拾伍元陆角柒分", 0 gives "零元整", -5 gives
    // "负伍元整". The fen count is rounded half away from zero (0.125 gives
    // "壹角叁分"); an amount that rounds to 0 fen has no sign. Amounts of
    // 10,000,000,000,000 yuan or more, and NaN or infinities, give "".
    static QString MoneyToBigChs(double AMoney);
    // The fen count (rounded half to even) digit by digit in capitals, no
    // place words: 12.34 gives "壹贰叁肆". "" when the fen count does not fit
    // a 32-bit integer.
    static QString SimpleReplace_ToBigChs(double AMoney);
    // The number in a text such as " ￥12.50元 ": what stands before "元" and
    // after "￥", read with "." as the decimal separator; 0 when unreadable.
    static double ChineseMoneyToFloat(const QString& S);
};
