/*
 * Chains the bytes of a text: each is XORed with a key byte and added to the output value before
 * it, starting from a leading value that is sent first. Decryption needs no separate start value,
 * because it takes the difference of neighbouring values and then undoes the XOR with the same key
 * bytes.
 */
#include "utils/system/xEnglishEncrypt.h"

#include "utils/text/TextPrimitives.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <atomic>

namespace xenglishencrypt_detail {

QByteArray KeyBytes(const QString& key)
{
    // Must not yield an empty array: both directions take an index modulo its size.
    return (key.isEmpty() ? QStringLiteral("parcel") : key).toUtf8();
}

// Never the same leading value twice in a row, so two calls always differ.
quint8 NextLeadingValue()
{
    static std::atomic<int> last {-1};
    int previous = last.load();
    int next = 0;
    do {
        next = static_cast<int>(QRandomGenerator::global()->bounded(256u));
        // An offset of 1 to 255 modulo 256 cannot land on previous again. If another thread
        // changed last meanwhile, the failed exchange reloads previous and the draw is repeated.
        if (next == previous)
            next = (next + 1 + static_cast<int>(QRandomGenerator::global()->bounded(255u))) % 256;
    } while (!last.compare_exchange_weak(previous, next));
    return static_cast<quint8>(next);
}

} // namespace xenglishencrypt_detail

// Every value is the byte combined with the next key byte, plus the value
// before it; the key restarts after its last byte.
QString TxEnglishEncrypt::Encrypt_001_Custom(const QString& Src, const QString& Key)
{
    const QByteArray key = xenglishencrypt_detail::KeyBytes(Key);
    const QByteArray plain = Src.toUtf8();
    QByteArray out;
    out.reserve(plain.size() + 1);
    quint8 previous = xenglishencrypt_detail::NextLeadingValue();
    out += static_cast<char>(previous);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto k = static_cast<quint8>(key.at(i % key.size()));
        // The sum wraps within one byte. In hex, text byte 61 with key byte 41 gives 20, and 20 +
        // F0 becomes 10; decrypting computes 10 - F0 = 20 again.
        previous = static_cast<quint8>((static_cast<quint8>(plain.at(i)) ^ k) + previous);
        out += static_cast<char>(previous);
    }
    return QString::fromLatin1(out.toHex().toUpper());
}

QString TxEnglishEncrypt::Decrypt_001_Custom(const QString& Src, const QString& Key)
{
    if (Src.size() < 2 || Src.size() % 2 != 0)
        return QString();
    QByteArray values;
    values.reserve(Src.size() / 2);
    for (qsizetype i = 0; i < Src.size(); i += 2) {
        const int hi = prim::HexDigitValue(Src.at(i));
        const int lo = prim::HexDigitValue(Src.at(i + 1));
        if (hi < 0 || lo < 0)
            return QString();
        values += static_cast<char>(hi * 16 + lo);
    }
    const QByteArray key = xenglishencrypt_detail::KeyBytes(Key);
    QByteArray plain;
    plain.reserve(values.size() - 1);
    for (qsizetype i = 1; i < values.size(); ++i) {
        const auto k = static_cast<quint8>(key.at((i - 1) % key.size()));
        const auto value = static_cast<quint8>(values.at(i));
        const auto previous = static_cast<quint8>(values.at(i - 1));
        plain += static_cast<char>(static_cast<quint8>(value - previous) ^ k);
    }
    return QString::fromUtf8(plain);
}
