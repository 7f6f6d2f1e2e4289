#pragma once
// The one exception type of the database layer. It carries the server's
// formatted message, the SQL code and the status codes, so the database
// object above can turn it into its failure values and callers can tell a
// lock conflict or a duplicate key from other failures. A password is never
// part of the text.

#include <QList>
#include <QString>

#include <exception>

namespace fb {

// Status codes callers act on (retry on a conflict, a new key on a duplicate).
namespace gds {
constexpr int ArithmeticException = 335544321; // numeric overflow, conversion error
constexpr int Deadlock = 335544336; // "deadlock", also the head of update conflicts
constexpr int LockConflict = 335544345; // lock conflict on no wait transaction
constexpr int NoDuplicates = 335544349; // duplicate value in a unique index
constexpr int UpdateConflict = 335544451; // update conflicts with concurrent update
constexpr int Login = 335544472; // user name and password are not defined
constexpr int LockTimeout = 335544510; // lock time-out on wait transaction
constexpr int UniqueKeyViolation = 335544665; // PRIMARY or UNIQUE KEY constraint
} // namespace gds

class Error : public std::exception {
public:
    explicit Error(const QString& message, int sqlCode = 0, QList<int> gdsCodes = {});

    const char* what() const noexcept override { return m_what.constData(); }
    // The server's lines joined by "\n" (or the layer's own message).
    const QString& message() const { return m_message; }
    // Classic SQL code (-803 duplicate, -913 deadlock, ...); 0 for the layer's own errors.
    int sqlCode() const { return m_sqlCode; }
    // The first status code, 0 when none.
    int gdsCode() const { return m_gdsCodes.isEmpty() ? 0 : m_gdsCodes.first(); }
    // Every status code of the failure in order.
    const QList<int>& gdsCodes() const { return m_gdsCodes; }
    bool hasGds(int code) const { return m_gdsCodes.contains(code); }
    // A write lost against another transaction: worth a retry after a rollback.
    bool isConflict() const;

private:
    QString m_message;
    QByteArray m_what;
    int m_sqlCode = 0;
    QList<int> m_gdsCodes;
};

} // namespace fb
