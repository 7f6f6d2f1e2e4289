/*
 * Loads the client library on first use and turns engine failures into fb::Error. Master and Util
 * go through one cached ClientLibrary, Status objects get their engine status from Master, and
 * MakeError reads such a status back as text, codes and SQL code. ConnectionCore keeps plain
 * pointers to its children and tells them when the connection is closing.
 */
#include "data/firebird/FbInternal.h"

#include <QLibrary>

#include <algorithm>

namespace fbinternal_detail {

// The client library is loaded when first needed, as database drivers do:
// the program starts without it and says plainly what is missing.
struct ClientLibrary {
    Firebird::IMaster* master = nullptr;
    ISC_LONG (*sqlCode)(const ISC_STATUS*) = nullptr;
    QString failure;
};

ClientLibrary Load()
{
    ClientLibrary c;
    QLibrary lib;
    // Tries the library name with version suffix 2 first, then without a version, as -1 means to
    // QLibrary.
    for (const auto& [name, version] : {std::pair {"fbclient", 2}, std::pair {"fbclient", -1}}) {
        lib.setFileNameAndVersion(QString::fromLatin1(name), version);
        if (lib.load())
            break;
    }
    if (!lib.isLoaded()) {
        c.failure = QStringLiteral("the Firebird client library (libfbclient) cannot be loaded: ")
            + lib.errorString();
        return c;
    }
    using MasterFn = Firebird::IMaster* (*)();
    const auto getMaster = reinterpret_cast<MasterFn>(lib.resolve("fb_get_master_interface"));
    c.sqlCode = reinterpret_cast<ISC_LONG (*)(const ISC_STATUS*)>(lib.resolve("isc_sqlcode"));
    if (!getMaster || !c.sqlCode) {
        c.failure = QStringLiteral("the Firebird client library is older than version 3: ") + lib.fileName();
        return c;
    }
    c.master = getMaster(); // the library stays loaded for the life of the process
    return c;
}

// The result is kept for the whole process, a failure included: a library installed later is not
// noticed until a restart.
const ClientLibrary& Client()
{
    static const ClientLibrary client = Load();
    return client;
}

} // namespace fbinternal_detail

namespace fb::internal {

Firebird::IMaster* Master()
{
    const fbinternal_detail::ClientLibrary& c = fbinternal_detail::Client();
    if (!c.master)
        throw Error(c.failure);
    return c.master;
}

Firebird::IUtil* Util()
{
    // When Master throws, the static stays uninitialised and the next call tries again, meeting
    // the same stored failure.
    static Firebird::IUtil* const util = Master()->getUtilInterface();
    return util;
}

Status::Status()
    : m_status(Master()->getStatus())
    , m_wrapper(m_status)
{
}

Status::~Status()
{
    m_status->dispose();
}

Error Status::toError() const
{
    return MakeError(m_status);
}

Error MakeError(Firebird::IStatus* status)
{
    QByteArray buf(1024, '\0');
    // A result that fills the buffer may be cut off, so it grows from 1024 to 4096, 16384 and
    // 65536 bytes; at the last size the text is taken as it comes.
    for (;;) {
        const unsigned n = Util()->formatStatus(buf.data(), unsigned(buf.size()), status);
        if (n < unsigned(buf.size()) - 1 || buf.size() >= 65536) {
            buf.truncate(int(std::min<unsigned>(n, unsigned(buf.size()))));
            break;
        }
        buf.resize(buf.size() * 4); // cut off: format again with room to spare
    }
    QString text = QString::fromUtf8(buf).trimmed();

    QList<int> codes;
    const ISC_STATUS* v = status->getErrors();
    // The vector is a run of tagged entries, so the step has to match the entry's size. A gds tag
    // followed by 335544336 adds that code and moves on by two; a counted string takes three
    // slots: tag, length and pointer.
    for (int i = 0; v && v[i] != isc_arg_end;) {
        switch (v[i]) {
        case isc_arg_gds:
            codes.append(int(v[i + 1]));
            i += 2;
            break;
        case isc_arg_cstring:
            i += 3;
            break;
        default: // string, number, interpreted, sql state, warning: one value each
            i += 2;
            break;
        }
    }
    const int sqlCode = v ? int(fbinternal_detail::Client().sqlCode(v)) : 0;
    if (text.isEmpty())
        text = QStringLiteral("database error %1").arg(codes.isEmpty() ? 0 : codes.first());
    return Error(text, sqlCode, codes);
}

void ConnectionCore::Remove(std::vector<Child*>& list, Child* c)
{
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Statements go before transactions because a cursor depends on the transaction it runs in.
void ConnectionCore::closeChildren() noexcept
{
    // Each child unregisters itself or stays idle; work on copies.
    const std::vector<Child*> stmts = statements;
    for (Child* c : stmts)
        c->connectionClosing();
    const std::vector<Child*> trans = transactions;
    for (Child* c : trans)
        c->connectionClosing();
}

void ThrowNotConnected()
{
    throw Error(QStringLiteral("not connected to a database"));
}

} // namespace fb::internal
