#include "utils/text/TextPrimitives.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace prim {

QString Copy(const QString& s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

qsizetype Pos(const QString& sub, const QString& s)
{
    if (sub.isEmpty() || s.isEmpty())
        return 0;
    return s.indexOf(sub, 0, Qt::CaseSensitive) + 1;
}

qsizetype PosNoCase(const QString& sub, const QString& s)
{
    if (sub.isEmpty() || s.isEmpty())
        return 0;
    return LowerAscii(s).indexOf(LowerAscii(sub), 0, Qt::CaseSensitive) + 1;
}

qsizetype PosEx(const QString& sub, const QString& s, qsizetype from)
{
    if (sub.isEmpty() || s.isEmpty() || from < 1 || from > s.size())
        return 0;
    return s.indexOf(sub, from - 1, Qt::CaseSensitive) + 1;
}

QChar LowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

QChar UpperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

QString LowerAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = LowerAscii(c);
    return r;
}

QString UpperAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = UpperAscii(c);
    return r;
}

bool SameTextAscii(const QString& a, const QString& b)
{
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

int CompareTextAscii(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = LowerAscii(a.at(i)).unicode();
        const int cb = LowerAscii(b.at(i)).unicode();
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

QString TrimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).unicode() <= 0x20)
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 0x20)
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return TrimRight(TrimLeft(s));
}

QByteArray ToAnsi(const QString& s)
{
    QStringEncoder enc("GBK");
    return enc.encode(s);
}

QString FromAnsi(const QByteArray& bytes)
{
    // GBK lead bytes are 0x81..0xFE; a lone lead byte at the end is half a character.
    qsizetype n = bytes.size();
    bool halfAtEnd = false;
    qsizetype i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= n) {
                halfAtEnd = true;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    QStringDecoder dec("GBK");
    QString r = dec.decode(halfAtEnd ? bytes.left(n - 1) : bytes);
    if (halfAtEnd)
        r += QLatin1Char(' ');
    return r;
}

qsizetype AnsiLength(const QString& s)
{
    return ToAnsi(s).size();
}

} // namespace prim
