#pragma once
// One attachment to a Firebird database: an embedded file ("/dir/shop.fdb")
// or a database behind a server ("127.0.0.1/3050:/dir/shop.fdb"). Text
// travels as UTF-8. Every failure throws fb::Error, a missing client
// library (libfbclient, loaded on first use) included.
//
// A connection and what hangs on it (transactions, statements) belong to one
// thread; separate connections may work on separate threads.

#include "utils/text/DateTimeValue.h"

#include <QString>

#include <functional>
#include <memory>

namespace fb {

namespace internal {
struct ConnectionCore;
}
class Transaction;
class Statement;

struct ConnectParams {
    QString Database; // path, or "host/port:path" through a server
    QString UserName = QStringLiteral("SYSDBA");
    QString Password; // the embedded engine ignores it
    QString Role;
    QString CharSet = QStringLiteral("UTF8");
    // Database triggers (connect, transaction) not fired: for files from
    // elsewhere. Embedded SYSDBA may ask for it.
    bool NoDbTriggers = false;
    // Turns the database's forced writes off at this attach (owner or
    // SYSDBA only; it stays off): for throw-away test copies.
    bool ForcedWritesOff = false;
    // Old record versions are left where they are, not cleaned up while
    // reading: for a file about to be copied and replaced.
    bool NoGarbageCollect = false;
};

struct CreateOptions {
    int PageSize = 8192;
    bool ForcedWrites = true; // off only for throw-away test databases
};

// Before the first embedded attach. The engine keeps its lock files in
// /tmp/firebird, which belongs to whoever made it first, so a process not
// running as root gets its own lock folder (default
// <AppLocalDataLocation>/fb-lock). A FIREBIRD_LOCK already set is kept.
// False when the folder cannot be made.
bool PrepareEnvironment(const QString& lockDir = QString());
// The same with the root test supplied by the caller.
bool PrepareEnvironmentFor(bool runningAsRoot, const QString& lockDir);

// Runs once in the process, right after the first attach or create has
// returned (whether it worked): the embedded engine installs its own
// SIGINT and SIGTERM handlers at that point, and the program takes the
// signals back. Set before the first attach; an empty function clears it.
void SetAfterFirstOpenHook(std::function<void()> AHook);

class Connection {
public:
    Connection();
    ~Connection(); // detaches, rolling back what is still open
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Detaches first when attached.
    void attach(const ConnectParams& params);
    // Creates the database (default character set UTF8, dialect 3) and stays attached.
    void create(const ConnectParams& params, const CreateOptions& options = CreateOptions());
    // Rolls back open transactions, frees statements, detaches. Not attached
    // afterwards even when the server reports a failure (which is thrown).
    void detach();
    bool isConnected() const;
    // A round trip to the server; false when the link is gone.
    bool ping();
    // CURRENT_TIMESTAMP of the server.
    TDateTime serverTime();

private:
    friend class Transaction;
    std::shared_ptr<internal::ConnectionCore> d;
};

} // namespace fb
