#include "app/PasswordHash.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace passwordhash_detail {

const QLatin1String SchemeTag("p2");
const QLatin1String OlderSchemeTag("p1");
constexpr auto B64Options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray DeriveKey(const QString& APassword, const QByteArray& ASalt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, APassword.toUtf8(), ASalt,
        TPasswordHash::Iterations, TPasswordHash::KeyBytes);
}

// Splits a stored form into salt and key; false when it is not one.
bool Split(const QString& AStored, QByteArray& ASalt, QByteArray& AKey)
{
    const QStringList parts = AStored.split(QLatin1Char('$'));
    if (parts.size() != 3 || (parts.at(0) != SchemeTag && parts.at(0) != OlderSchemeTag))
        return false;
    const auto salt
        = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key
        = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.size() != TPasswordHash::SaltBytes
        || key.decoded.size() != TPasswordHash::KeyBytes)
        return false;
    ASalt = salt.decoded;
    AKey = key.decoded;
    return true;
}

} // namespace passwordhash_detail

QString TPasswordHash::Make(const QString& APassword)
{
    // The system generator draws from the operating system's secure source.
    std::array<quint32, SaltBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return MakeWithSalt(APassword, QByteArray(reinterpret_cast<const char*>(words.data()), SaltBytes));
}

QString TPasswordHash::MakeWithSalt(const QString& APassword, const QByteArray& ASalt)
{
    using namespace passwordhash_detail;
    if (ASalt.size() != SaltBytes)
        return QString();
    const QByteArray key = DeriveKey(APassword, ASalt);
    return SchemeTag + QLatin1Char('$') + QString::fromLatin1(ASalt.toBase64(B64Options)) + QLatin1Char('$')
        + QString::fromLatin1(key.toBase64(B64Options));
}

bool TPasswordHash::Verify(const QString& APassword, const QString& AStored)
{
    QByteArray salt, key;
    if (!passwordhash_detail::Split(AStored, salt, key))
        return false;
    return ConstantTimeEquals(passwordhash_detail::DeriveKey(APassword, salt), key);
}

bool TPasswordHash::IsHashText(const QString& AStored)
{
    QByteArray salt, key;
    return passwordhash_detail::Split(AStored, salt, key);
}

bool TPasswordHash::IsCurrentForm(const QString& AStored)
{
    return AStored.startsWith(passwordhash_detail::SchemeTag + QLatin1Char('$')) && IsHashText(AStored);
}

bool TPasswordHash::ConstantTimeEquals(const QByteArray& A, const QByteArray& B)
{
    if (A.size() != B.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < A.size(); ++i)
        diff |= static_cast<unsigned char>(A.at(i) ^ B.at(i));
    return diff == 0;
}
