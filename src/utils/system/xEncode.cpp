#include "utils/system/xEncode.h"

#include "utils/text/TextPrimitives.h"

#include <QByteArray>

QString TxEncode::ChsToUTF8_Baidu(const QString& AChsStr)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = AChsStr.toUtf8();
    QString r;
    r.reserve(bytes.size() * 3);
    for (const char b : bytes) {
        const auto u = static_cast<quint8>(b);
        r += QLatin1Char('%');
        r += QLatin1Char(kHex[u >> 4]);
        r += QLatin1Char(kHex[u & 0x0F]);
    }
    return r;
}

QString TxEncode::UTF8ToChs_Baidu(const QString& AChsStr, bool* AOk)
{
    QByteArray bytes;
    const QStringList pieces = AChsStr.split(QLatin1Char('%'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        // The low 8 bits of a hexadecimal number are its last two digits, so
        // a long piece needs no wide arithmetic.
        int low = 0;
        for (const QChar c : piece) {
            const int d = prim::HexDigitValue(c);
            if (d < 0) {
                if (AOk)
                    *AOk = false;
                return QString();
            }
            low = (low * 16 + d) & 0xFF;
        }
        bytes += char(low);
    }
    if (AOk)
        *AOk = true;
    return QString::fromUtf8(bytes);
}

QString TxEncode::Stream_to_Base64(QIODevice* ms, bool ADeleteCRLF)
{
    // Never did anything; the Base64 the program sends comes from
    // TxMessageDigest5::HashString_UTF8_ToBase64 and QByteArray::toBase64.
    Q_UNUSED(ms);
    Q_UNUSED(ADeleteCRLF);
    return QString();
}
