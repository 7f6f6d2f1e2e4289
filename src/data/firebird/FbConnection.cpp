/*
 * Opens, creates and closes attachments, and readies the process for the embedded engine. Attach
 * and create both detach what was there, then go through Open, which packs the parameters into a
 * DPB, calls the provider and fires the process-wide first-open hook. The attachment sits in a
 * shared core that transactions also hold, so a detach can end them before the handle goes.
 * PrepareEnvironment and the hook have to be set up before the first open to have an effect.
 */
#include "data/firebird/FbConnection.h"

#include "data/firebird/FbInternal.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>

#include <unistd.h>

namespace fbconnection_detail {

using fb::internal::Status;

using fb::internal::ProviderDeleter;
using fb::internal::XpbPtr;

void PutString(Firebird::IXpbBuilder* dpb, Status& st, unsigned char tag, const QString& value)
{
    dpb->insertString(st.fresh(), tag, value.toUtf8().constData());
    st.check();
}

// Empty user, password and role are left out of the block, while an empty character set falls back
// to UTF8. A null create means a plain attach; otherwise page size, dialect and default character
// set are added.
XpbPtr MakeDpb(Status& st, const fb::ConnectParams& p, const fb::CreateOptions* create)
{
    XpbPtr dpb(fb::internal::Util()->getXpbBuilder(st.fresh(), Firebird::IXpbBuilder::DPB, nullptr, 0));
    st.check();
    // Every string of the block is UTF-8, the path included.
    dpb->insertTag(st.fresh(), isc_dpb_utf8_filename);
    st.check();
    if (!p.UserName.isEmpty())
        PutString(dpb.get(), st, isc_dpb_user_name, p.UserName);
    if (!p.Password.isEmpty())
        PutString(dpb.get(), st, isc_dpb_password, p.Password);
    if (!p.Role.isEmpty())
        PutString(dpb.get(), st, isc_dpb_sql_role_name, p.Role);
    PutString(dpb.get(), st, isc_dpb_lc_ctype, p.CharSet.isEmpty() ? QStringLiteral("UTF8") : p.CharSet);
    if (p.NoDbTriggers) {
        dpb->insertInt(st.fresh(), isc_dpb_no_db_triggers, 1);
        st.check();
    }
    if (p.NoGarbageCollect) {
        dpb->insertInt(st.fresh(), isc_dpb_no_garbage_collect, 1);
        st.check();
    }
    // On a create, CreateOptions::ForcedWrites decides instead and this flag is ignored.
    if (p.ForcedWritesOff && !create) {
        dpb->insertInt(st.fresh(), isc_dpb_force_write, 0);
        st.check();
    }
    if (create) {
        dpb->insertInt(st.fresh(), isc_dpb_page_size, create->PageSize);
        st.check();
        dpb->insertInt(st.fresh(), isc_dpb_sql_dialect, 3);
        st.check();
        PutString(dpb.get(), st, isc_dpb_set_db_charset, QStringLiteral("UTF8"));
        if (!create->ForcedWrites) {
            dpb->insertInt(st.fresh(), isc_dpb_force_write, 0);
            st.check();
        }
    }
    return dpb;
}

struct FirstOpenHook {
    std::mutex lock;
    std::function<void()> hook;
    bool done = false;
};

FirstOpenHook& TheFirstOpenHook()
{
    static FirstOpenHook h;
    return h;
}

// The first open marks the hook as done even when none is set, so one set later never runs. The
// hook is moved out and called after the lock is released, because a hook calling
// SetAfterFirstOpenHook would otherwise block on its own mutex.
void RunAfterFirstOpenHook()
{
    FirstOpenHook& h = TheFirstOpenHook();
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> guard(h.lock);
        if (h.done)
            return;
        h.done = true;
        hook = std::move(h.hook);
    }
    if (hook)
        hook();
}

Firebird::IAttachment* Open(const fb::ConnectParams& p, const fb::CreateOptions* create)
{
    if (p.Database.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("no database given"));
    Status st;
    XpbPtr dpb = MakeDpb(st, p, create);
    const unsigned len = dpb->getBufferLength(st.fresh());
    st.check();
    // The buffer belongs to the builder, so dpb has to outlive the provider call below.
    const unsigned char* buf = dpb->getBuffer(st.fresh());
    st.check();
    std::unique_ptr<Firebird::IProvider, ProviderDeleter> provider(fb::internal::Master()->getDispatcher());
    const QByteArray path = p.Database.toUtf8();
    Firebird::IAttachment* att = create ? provider->createDatabase(st.fresh(), path.constData(), len, buf)
                                        : provider->attachDatabase(st.fresh(), path.constData(), len, buf);
    // Comes before the check, so that a failed open also runs the hook before the exception
    // leaves.
    RunAfterFirstOpenHook();
    st.check();
    return att;
}

} // namespace fbconnection_detail

namespace fb {

void SetAfterFirstOpenHook(std::function<void()> AHook)
{
    fbconnection_detail::FirstOpenHook& h = fbconnection_detail::TheFirstOpenHook();
    const std::lock_guard<std::mutex> guard(h.lock);
    h.hook = std::move(AHook);
}

// Root, or a FIREBIRD_LOCK with a value, leaves the environment as it is; a variable set but empty
// counts as not set. The path is made absolute so that a later change of working directory doesn't
// move the lock folder.
bool PrepareEnvironmentFor(bool runningAsRoot, const QString& lockDir)
{
    if (runningAsRoot || !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return true;
    QString dir = lockDir;
    if (dir.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (base.isEmpty())
            return false;
        dir = base + QStringLiteral("/fb-lock");
    }
    if (!QDir().mkpath(dir))
        return false;
    qputenv("FIREBIRD_LOCK", QDir(dir).absolutePath().toLocal8Bit());
    return true;
}

bool PrepareEnvironment(const QString& lockDir)
{
    return PrepareEnvironmentFor(::geteuid() == 0, lockDir);
}

Connection::Connection()
    : d(std::make_shared<internal::ConnectionCore>())
{
}

Connection::~Connection()
{
    try {
        detach();
    } catch (const Error&) {
        // Going away regardless; the handle is released.
    }
}

// The core moves as a whole, so transactions holding it stay tied to the same attachment. The
// source gets a fresh core because the other methods use d without a null check.
Connection::Connection(Connection&& other) noexcept
    : d(std::move(other.d))
{
    other.d = std::make_shared<internal::ConnectionCore>();
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        try {
            detach();
        } catch (const Error&) {
        }
        d = std::move(other.d);
        other.d = std::make_shared<internal::ConnectionCore>();
    }
    return *this;
}

void Connection::attach(const ConnectParams& params)
{
    try {
        detach();
    } catch (const Error&) {
        // The old link is gone either way; the new one is what counts.
    }
    // The detach has already cleared att, so when Open throws the object is left not attached.
    d->att = fbconnection_detail::Open(params, nullptr);
}

void Connection::create(const ConnectParams& params, const CreateOptions& options)
{
    try {
        detach();
    } catch (const Error&) {
    }
    d->att = fbconnection_detail::Open(params, &options);
}

// Children are ended while att is still set, since they live on it. Then att is cleared before the
// engine call, so isConnected is false even if that call fails. A successful detach gives up the
// interface itself; after a failed one it is released here, with the error copied first.
void Connection::detach()
{
    if (!d->att)
        return;
    d->closeChildren();
    Firebird::IAttachment* att = d->att;
    d->att = nullptr;
    internal::Status st;
    att->detach(st.fresh());
    if (st.failed()) {
        const Error e = st.toError();
        att->release();
        throw e;
    }
}

bool Connection::isConnected() const
{
    return d->att != nullptr;
}

bool Connection::ping()
{
    if (!d->att)
        return false;
    internal::Status st;
    d->att->ping(st.fresh());
    // A failed ping leaves att set, so isConnected can still be true when this returns false.
    return !st.failed();
}

// Uses a read-only transaction of its own, so transactions the caller has open are not touched.
// rdb$database holds one row, which makes the select return a single value.
TDateTime Connection::serverTime()
{
    TransactionOptions o;
    o.ReadOnly = true;
    Transaction t(*this, o);
    t.start();
    Statement s(t, QStringLiteral("select current_timestamp from rdb$database"));
    s.open();
    if (!s.fetch())
        throw Error(QStringLiteral("the server returned no time"));
    const TDateTime now = s.dateTimeValue(0);
    t.commit();
    return now;
}

} // namespace fb
