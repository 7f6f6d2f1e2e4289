#pragma once
// A transaction on one connection: read committed (the newest committed
// version of a row is read), waiting at most LockTimeoutSeconds for a row
// another transaction has changed, or failing at once with 0. A write that
// loses against a concurrent one fails with an Error whose isConflict() is
// true; roll back and retry. The object can be started again after it ends.
// Destroying an active transaction rolls it back: nothing commits implicitly.

#include <memory>

namespace fb {

namespace internal {
class TransactionCore;
}
class Connection;

struct TransactionOptions {
    int LockTimeoutSeconds = 10; // 0 = no wait; at most an hour, never forever
    bool ReadOnly = false;
};

class Transaction {
public:
    explicit Transaction(Connection& connection, const TransactionOptions& options = TransactionOptions());
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when already active or the connection is closed.
    void start();
    void commit();
    void rollback();
    // Commits and goes on in the same transaction context (cursors stay open).
    void commitRetaining();
    bool isActive() const;
    const TransactionOptions& options() const;

private:
    friend class Statement;
    friend class Blob;
    std::shared_ptr<internal::TransactionCore> d;
};

} // namespace fb
