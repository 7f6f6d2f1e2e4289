/*
 * Keeps one server transaction behind a shared core, whose handle tra is set exactly while a
 * transaction is open. start() builds the parameter block from the options and sets the handle;
 * commit() and rollback() end the work and clear it, after which start() may run again. Server
 * calls report through the core's one status object, reset with fresh() before a call and examined
 * before the next. The core is also listed with its connection, so that a closing connection can
 * end the work itself.
 */
#include "data/firebird/FbTransaction.h"

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/firebird/FbInternal.h"

#include <algorithm>

namespace fbtransaction_detail {

// Waiting longer than this is waiting forever for a desk program.
constexpr int MaxLockTimeout = 3600;

} // namespace fbtransaction_detail

namespace fb::internal {

TransactionCore::TransactionCore(std::shared_ptr<ConnectionCore> c, const TransactionOptions& o)
    : conn(std::move(c))
    , options(o)
{
    // A negative timeout becomes 0, which start() turns into no waiting; 7200 becomes 3600.
    options.LockTimeoutSeconds
        = std::clamp(options.LockTimeoutSeconds, 0, fbtransaction_detail::MaxLockTimeout);
    // The list holds a bare pointer, so the destructor has to take it out again; conn keeps the
    // list alive until then.
    conn->transactions.push_back(this);
}

TransactionCore::~TransactionCore()
{
    abandon();
    ConnectionCore::Remove(conn->transactions, this);
}

void TransactionCore::connectionClosing() noexcept
{
    abandon();
}

// Rolls back without reporting a failure, as destructors and a closing connection need. The handle
// is cleared first, so a second call does nothing. A successful rollback gives up the interface
// itself; after a failed one it must be released here.
void TransactionCore::abandon() noexcept
{
    if (!tra)
        return;
    Firebird::ITransaction* t = tra;
    tra = nullptr;
    t->rollback(st.fresh());
    if (st.failed())
        t->release();
}

Firebird::IAttachment* TransactionCore::attachment() const
{
    if (!conn->att)
        ThrowNotConnected();
    return conn->att;
}

Firebird::ITransaction* TransactionCore::active() const
{
    // Called only for its throw: a closed connection is reported before an inactive transaction.
    attachment();
    if (!tra)
        throw Error(QStringLiteral("the transaction is not active"));
    return tra;
}

} // namespace fb::internal

namespace fb {

Transaction::Transaction(Connection& connection, const TransactionOptions& options)
    : d(std::make_shared<internal::TransactionCore>(connection.d, options))
{
}

Transaction::~Transaction()
{
    // Statements may still hold the core; the work ends here all the same.
    if (d)
        d->abandon();
}

Transaction::Transaction(Transaction&& other) noexcept = default;

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
        if (d)
            d->abandon();
        d = std::move(other.d);
    }
    return *this;
}

void Transaction::start()
{
    if (!d)
        throw Error(QStringLiteral("the transaction object was moved from"));
    Firebird::IAttachment* att = d->attachment();
    if (d->tra)
        throw Error(QStringLiteral("the transaction is already active"));
    internal::Status& st = d->st;
    fb::internal::XpbPtr tpb(
        internal::Util()->getXpbBuilder(st.fresh(), Firebird::IXpbBuilder::TPB, nullptr, 0));
    st.check();
    auto tag = [&](unsigned char t) {
        tpb->insertTag(st.fresh(), t);
        st.check();
    };
    tag(d->options.ReadOnly ? isc_tpb_read : isc_tpb_write);
    tag(isc_tpb_read_committed);
    tag(isc_tpb_rec_version);
    // With 10 the block asks to wait and limits the wait to 10 seconds; wait without the limit
    // would have no end.
    if (d->options.LockTimeoutSeconds > 0) {
        tag(isc_tpb_wait);
        tpb->insertInt(st.fresh(), isc_tpb_lock_timeout, d->options.LockTimeoutSeconds);
        st.check();
    } else {
        tag(isc_tpb_nowait);
    }
    const unsigned len = tpb->getBufferLength(st.fresh());
    st.check();
    const unsigned char* buf = tpb->getBuffer(st.fresh());
    st.check();
    Firebird::ITransaction* t = att->startTransaction(st.fresh(), len, buf);
    st.check();
    // Stored only after the check, so a failed start leaves the object inactive and startable.
    d->tra = t;
}

void Transaction::commit()
{
    Firebird::ITransaction* t = d ? d->active() : nullptr;
    if (!t)
        throw Error(QStringLiteral("the transaction is not active"));
    FaultSwitch::BeforeCommit();
    // On failure the transaction stays active: the caller rolls it back.
    t->commit(d->st.fresh());
    d->st.check();
    d->tra = nullptr;
    FaultSwitch::AfterCommit();
}

void Transaction::rollback()
{
    Firebird::ITransaction* t = d ? d->active() : nullptr;
    if (!t)
        throw Error(QStringLiteral("the transaction is not active"));
    t->rollback(d->st.fresh());
    if (d->st.failed()) {
        // A transaction that cannot be rolled back (lost link) is gone anyway.
        const Error e = d->st.toError();
        // Cleared before the throw, so the destructor does not try a second rollback.
        d->tra = nullptr;
        t->release();
        throw e;
    }
    d->tra = nullptr;
}

void Transaction::commitRetaining()
{
    Firebird::ITransaction* t = d ? d->active() : nullptr;
    if (!t)
        throw Error(QStringLiteral("the transaction is not active"));
    FaultSwitch::BeforeCommit();
    // The handle stays set whether this succeeds or fails, so the transaction still has to be
    // ended later.
    t->commitRetaining(d->st.fresh());
    d->st.check();
    FaultSwitch::AfterCommit();
}

bool Transaction::isActive() const
{
    return d && d->tra && d->conn->att;
}

const TransactionOptions& Transaction::options() const
{
    // A moved-from object has no core, and the returned reference needs something that outlives
    // the call.
    static const TransactionOptions none;
    return d ? d->options : none;
}

} // namespace fb
