#pragma once
// A failed comparison of texts shows the texts themselves (UTF-8), not
// their bytes. Forced into every test unit (tests/CMakeLists.txt), so every
// unit prints a QString the same way.

#include <QByteArray>
#include <QString>

#include <ostream>

namespace textprinters_detail {

// Control characters escaped, so a line break or a NUL is seen.
inline void PrintUtf8(const QByteArray& AUtf8, std::ostream* AOut)
{
    static const char Hex[] = "0123456789ABCDEF";
    *AOut << '"';
    for (const char c : AUtf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *AOut << '\\' << c;
        else if (b < 0x20 || b == 0x7f)
            *AOut << "\\x" << Hex[b >> 4] << Hex[b & 0xf];
        else
            *AOut << c;
    }
    *AOut << '"';
}

} // namespace textprinters_detail

inline void PrintTo(const QString& AText, std::ostream* AOut)
{
    textprinters_detail::PrintUtf8(AText.toUtf8(), AOut);
}

inline void PrintTo(const QByteArray& ABytes, std::ostream* AOut)
{
    textprinters_detail::PrintUtf8(ABytes, AOut);
}
