/*
 * Condenses a text into a length and two sums in one pass over its UTF-16 code units, so equal
 * codes suggest equal texts without proving it.
 */
#include "utils/text/TextCheckCode.h"

#include <cstdlib>

QString TextCheckCode(const QString& AText)
{
    int from = 0;
    int to = int(AText.size());
    while (from < to && AText.at(from).unicode() <= 32)
        ++from;
    while (to > from && AText.at(to - 1).unicode() <= 32)
        --to;
    quint32 sum = 0;
    quint32 weighted = 0;
    for (int i = from; i < to; ++i) {
        char16_t c = AText.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        sum += c;
        // The 1-based weight makes order count: "Ab" gives 2-195-293, "ba" gives 2-195-292.
        weighted += quint32(c) * quint32(i - from + 1);
    }
    // The sums are signed 32-bit values that wrapped: abs of that.
    const qint64 s = std::llabs(qint64(qint32(sum)));
    const qint64 w = std::llabs(qint64(qint32(weighted)));
    return QStringLiteral("%1-%2-%3").arg(to - from).arg(s % 10000000).arg(w % 10000000);
}
