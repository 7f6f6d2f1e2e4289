#pragma once
// Employee passwords are never stored as typed: each one becomes a salted,
// deliberately slow hash (PBKDF2-HMAC-SHA256) kept in t_Employee.PasswordMD5.
//
// Stored form (48 characters, fits the column's 50):
//     "p2$" <salt: 16 random bytes, base64 without padding> "$" <key: 16 bytes, same>
// PBKDF2-HMAC-SHA256, 100000 iterations. "p2" forms are written so that a
// password everybody knows (the initial one, the empty one) has a public
// salt and thus one fixed text: whether a password is still such a one is
// then a text comparison, not a key derivation on every start. "p1" (the
// same derivation, written before) is still read. A stronger scheme later
// gets its own tag, and Verify keeps reading the older ones.

#include <QByteArray>
#include <QString>

class TPasswordHash {
public:
    TPasswordHash() = delete;

    static constexpr int Iterations = 100000;
    static constexpr int SaltBytes = 16;
    static constexpr int KeyBytes = 16;

    // A new stored form for the password, with a fresh random salt.
    static QString Make(const QString& APassword);
    // The same with a given salt (tests; SaltBytes long, else empty result).
    static QString MakeWithSalt(const QString& APassword, const QByteArray& ASalt);
    // True when AStored is a stored form of this scheme and the password
    // gives the same key (compared in constant time). False for anything
    // that is not a stored form, an empty text included.
    static bool Verify(const QString& APassword, const QString& AStored);
    // AStored has the shape of a stored form.
    static bool IsHashText(const QString& AStored);
    // AStored is a form written now ("p2"), so a public password has its
    // fixed text in it.
    static bool IsCurrentForm(const QString& AStored);

    // Equal length and bytes, in time that depends only on the lengths.
    static bool ConstantTimeEquals(const QByteArray& A, const QByteArray& B);
};
