/*
 * Scrambles a text by shifting and then rotating the bits of each 16-bit unit, with amounts taken
 * from its position; Decode undoes both steps in reverse. Changing Offset or Rotation makes texts
 * that are already encoded unreadable.
 */
#include "utils/system/xConstString_2018_11_09.h"

namespace xconststring_2018_11_09_detail {

// Non-zero codes move within 1..65535 and are then rotated, so 0 stays 0
// and nothing else becomes 0.
quint32 Offset(qsizetype position)
{
    return quint32((position * 40503 + 0x1109) % 65535);
}

int Rotation(qsizetype position)
{
    return int(position % 13) + 1;
}

char16_t Rotl(char16_t v, int r)
{
    return char16_t(((v << r) | (v >> (16 - r))) & 0xFFFF);
}

} // namespace xconststring_2018_11_09_detail

QString TxConstString_2018_11_09::Encode(const QString& S)
{
    using namespace xconststring_2018_11_09_detail;
    QString r = S;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const quint32 c = r.at(i).unicode();
        if (c == 0)
            continue;
        // For "A" at position 0 the offset is 4361: 64 + 4361 + 1 = 4426, rotated left by 1 gives
        // 8852.
        const auto shifted = char16_t((c - 1 + Offset(i)) % 65535 + 1);
        r[i] = QChar(Rotl(shifted, Rotation(i)));
    }
    return r;
}

QString TxConstString_2018_11_09::Decode(const QString& S)
{
    using namespace xconststring_2018_11_09_detail;
    QString r = S;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r.at(i).unicode();
        if (c == 0)
            continue;
        const quint32 shifted = Rotl(c, 16 - Rotation(i));
        // Adding 65535 first keeps the unsigned subtraction from wrapping below zero.
        r[i] = QChar(char16_t((shifted - 1 + 65535 - Offset(i)) % 65535 + 1));
    }
    return r;
}
