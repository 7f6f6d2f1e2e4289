#pragma once
// Plumbing shared by the layer's classes, not for callers: the master
// interface, a re-usable status that turns a failed call into fb::Error, and
// the cores that let a detach end the statements and transactions of its
// connection before the attachment goes away.

#include "data/firebird/FbError.h"
#include "data/firebird/FbTransaction.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace fb::internal {

// Throws when the client library cannot be loaded.
Firebird::IMaster* Master();
Firebird::IUtil* Util();

// One IStatus per object, cleared before every call.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    // The wrapper to pass to the next call.
    Firebird::CheckStatusWrapper* fresh()
    {
        m_wrapper.init();
        return &m_wrapper;
    }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Throws the failure of the last call, if any.
    void check() const
    {
        if (failed())
            throw toError();
    }
    Error toError() const;

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Builds the error of a failed call from its status vector.
Error MakeError(Firebird::IStatus* status);

// Something living on an attachment that a detach must end first.
class Child {
public:
    virtual void connectionClosing() noexcept = 0;

protected:
    ~Child() = default;
};

struct ConnectionCore {
    Firebird::IAttachment* att = nullptr;
    std::vector<Child*> statements;
    std::vector<Child*> transactions;

    static void Remove(std::vector<Child*>& list, Child* c);
    // Ends statements first (cursors closed), then rolls back transactions.
    void closeChildren() noexcept;
};

class TransactionCore final : public Child {
public:
    TransactionCore(std::shared_ptr<ConnectionCore> conn, const TransactionOptions& options);
    ~TransactionCore();

    void connectionClosing() noexcept override;
    // The attachment and the running transaction; throws when either is gone.
    Firebird::IAttachment* attachment() const;
    Firebird::ITransaction* active() const;
    // Rolls back and lets go of the handle, reporting nothing.
    void abandon() noexcept;

    std::shared_ptr<ConnectionCore> conn;
    Firebird::ITransaction* tra = nullptr;
    TransactionOptions options;
    Status st;
};

[[noreturn]] void ThrowNotConnected();

// Whole blob contents, read in segments.
QByteArray ReadBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id, Status& st);
// A new blob holding the bytes, written in segments; text blobs are marked UTF-8 text.
ISC_QUAD WriteBlob(
    Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& data, bool text, Status& st);

// Owners of the engine's builders and providers, released as the engine asks.
struct XpbDeleter {
    void operator()(Firebird::IXpbBuilder* b) const { b->dispose(); }
};
using XpbPtr = std::unique_ptr<Firebird::IXpbBuilder, XpbDeleter>;

struct ProviderDeleter {
    void operator()(Firebird::IProvider* p) const { p->release(); }
};

} // namespace fb::internal
