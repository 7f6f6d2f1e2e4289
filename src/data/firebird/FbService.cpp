/*
 * Runs a database backup or restore inside the Firebird engine and passes its progress on line by
 * line. Backup() and Restore() follow the same path: attach to the service manager, fill a start
 * block with the action, the two paths and the options, then let Run() start it and query until
 * the engine has no more to say. One Status, kept in the Attachment, serves the whole sequence.
 * The calls block until the action has ended, and the attachment is closed on the way out, after
 * an error as well.
 */
#include "data/firebird/FbService.h"

#include "data/firebird/FbInternal.h"

#include <ibase.h>

#include <memory>

namespace fbservice_detail {

using fb::internal::Status;

using fb::internal::ProviderDeleter;
using fb::internal::XpbPtr;

// The builder goes into its owning pointer before the status is checked, so it is freed even when
// check() throws.
XpbPtr NewBuilder(Status& st, unsigned AKind)
{
    XpbPtr b(fb::internal::Util()->getXpbBuilder(st.fresh(), AKind, nullptr, 0));
    st.check();
    return b;
}

// The UTF-8 bytes live just until the end of the insertString() call. They are passed as a C
// string, so a value ends at its first zero character.
void PutString(Firebird::IXpbBuilder* b, Status& st, unsigned char tag, const QString& value)
{
    b->insertString(st.fresh(), tag, value.toUtf8().constData());
    st.check();
}

void PutTag(Firebird::IXpbBuilder* b, Status& st, unsigned char tag)
{
    b->insertTag(st.fresh(), tag);
    st.check();
}

// One service attachment, detached (or, failing that, released) at the end.
class Attachment {
public:
    // Attaching comes last: if a step throws, the destructor does not run, and the builder and the
    // provider are freed by their own pointers.
    explicit Attachment(const fb::ServiceParams& AParams)
    {
        XpbPtr spb = NewBuilder(m_st, Firebird::IXpbBuilder::SPB_ATTACH);
        // Every string of the service's blocks is UTF-8, paths included.
        PutTag(spb.get(), m_st, isc_spb_utf8_filename);
        // An empty name or password is left out of the block altogether instead of being sent as
        // an empty string.
        if (!AParams.UserName.isEmpty())
            PutString(spb.get(), m_st, isc_spb_user_name, AParams.UserName);
        if (!AParams.Password.isEmpty())
            PutString(spb.get(), m_st, isc_spb_password, AParams.Password);
        // Length and buffer describe memory of the builder, so spb has to stay alive and unchanged
        // until attachServiceManager() has returned.
        const unsigned len = spb->getBufferLength(m_st.fresh());
        m_st.check();
        const unsigned char* buf = spb->getBuffer(m_st.fresh());
        m_st.check();
        // A Server of "localhost/3050" gives "localhost/3050:service_mgr"; an empty one gives
        // plain "service_mgr", which the engine serves in this process.
        const QByteArray name = (AParams.Server.isEmpty() ? QString() : AParams.Server + u':').toUtf8()
            + QByteArrayLiteral("service_mgr");
        std::unique_ptr<Firebird::IProvider, ProviderDeleter> provider(
            fb::internal::Master()->getDispatcher());
        m_svc = provider->attachServiceManager(m_st.fresh(), name.constData(), len, buf);
        m_st.check();
    }
    // A successful detach() gives up the reference itself, so release() is left for the failed
    // case. The status is tested with failed(), since a destructor must not throw.
    ~Attachment()
    {
        if (!m_svc)
            return;
        m_svc->detach(m_st.fresh());
        if (m_st.failed())
            m_svc->release();
    }
    // A copy would detach the same service a second time.
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Starts the action the builder holds and reads its output to the end;
    // the engine's failure, reported with the output, is thrown.
    void Run(Firebird::IXpbBuilder* AStart, const fb::Service::LineHandler& AOnLine)
    {
        const unsigned len = AStart->getBufferLength(m_st.fresh());
        m_st.check();
        const unsigned char* buf = AStart->getBuffer(m_st.fresh());
        m_st.check();
        m_svc->start(m_st.fresh(), len, buf);
        m_st.check();
        // One item is asked for, the next output line, so the loop below makes about one query for
        // each line.
        const unsigned char items[] = {isc_info_svc_line};
        // The engine keeps an answer's length in 16 bits.
        QByteArray answer(32 * 1024, '\0');
        // The same buffer is overwritten by each query; ReadAnswer() has turned the line into a
        // QString by then. An exception from the line handler ends the loop and reaches the
        // caller.
        for (;;) {
            auto* out = reinterpret_cast<unsigned char*>(answer.data());
            m_svc->query(m_st.fresh(), 0, nullptr, sizeof(items), items, unsigned(answer.size()), out);
            m_st.check();
            if (!ReadAnswer(out, out + answer.size(), AOnLine))
                return;
        }
    }

    // Lets the builders made outside this class report through the attachment's status.
    Status& status() { return m_st; }

    // The engine reports each step, and the rows as they go.
    void PutVerbose(Firebird::IXpbBuilder* ASpb, const fb::ServiceParams& AParams)
    {
        // Zero and negative intervals both fall to the plain verbose tag.
        if (AParams.VerboseInterval > 0) {
            ASpb->insertInt(m_st.fresh(), isc_spb_verbint, AParams.VerboseInterval);
            m_st.check();
        } else {
            PutTag(ASpb, m_st, isc_spb_verbose);
        }
    }

private:
    // Hands on the lines of one answer; false once the action has ended
    // (an empty line while the engine has nothing more to come).
    static bool ReadAnswer(
        const unsigned char* p, const unsigned char* AEnd, const fb::Service::LineHandler& AOnLine)
    {
        // Stays false when the answer holds just a line of length 0 and the end mark, which is how
        // the finished action shows.
        bool more = false;
        while (p < AEnd) {
            switch (*p++) {
            case isc_info_svc_line: {
                if (AEnd - p < 2)
                    throw fb::Error(QStringLiteral("the service manager gave an unexpected answer"));
                // The length comes low byte first: the bytes 5 and 1 mean 5 + 256 = 261.
                const unsigned length = unsigned(p[0]) | (unsigned(p[1]) << 8);
                p += 2;
                // Compared as a remainder, so p is not moved beyond the buffer by a length that is
                // too large.
                if (unsigned(AEnd - p) < length)
                    throw fb::Error(QStringLiteral("the service manager gave an unexpected answer"));
                if (length > 0) {
                    more = true;
                    if (AOnLine)
                        AOnLine(QString::fromUtf8(reinterpret_cast<const char*>(p), int(length)));
                }
                p += length;
                break;
            }
            // Nothing yet: ask again.
            case isc_info_data_not_ready:
            case isc_info_svc_timeout:
                more = true;
                break;
            // The rest did not fit: it comes with the next answer.
            case isc_info_truncated:
                return true;
            case isc_info_end:
                return more;
            default:
                // p already stands behind the unknown tag, hence p[-1] for the message.
                throw fb::Error(
                    QStringLiteral("the service manager gave an unexpected answer (%1)").arg(p[-1]));
            }
        }
        return more;
    }

    Status m_st;
    // Null until the attach call has returned a service.
    Firebird::IService* m_svc = nullptr;
};

} // namespace fbservice_detail

namespace fb {

void Service::Backup(const ServiceParams& AParams, const QString& ADatabase, const QString& ABackupFile,
    const LineHandler& AOnLine)
{
    namespace d = fbservice_detail;
    d::Attachment svc(AParams);
    d::XpbPtr spb = d::NewBuilder(svc.status(), Firebird::IXpbBuilder::SPB_START);
    d::PutTag(spb.get(), svc.status(), isc_action_svc_backup);
    d::PutString(spb.get(), svc.status(), isc_spb_dbname, ADatabase);
    d::PutString(spb.get(), svc.status(), isc_spb_bkp_file, ABackupFile);
    if (AParams.NoGarbageCollect) {
        spb->insertInt(svc.status().fresh(), isc_spb_options, isc_spb_bkp_no_garbage_collect);
        svc.status().check();
    }
    svc.PutVerbose(spb.get(), AParams);
    svc.Run(spb.get(), AOnLine);
}

void Service::Restore(const ServiceParams& AParams, const QString& ABackupFile, const QString& ADatabase,
    const LineHandler& AOnLine)
{
    namespace d = fbservice_detail;
    d::Attachment svc(AParams);
    d::XpbPtr spb = d::NewBuilder(svc.status(), Firebird::IXpbBuilder::SPB_START);
    d::PutTag(spb.get(), svc.status(), isc_action_svc_restore);
    d::PutString(spb.get(), svc.status(), isc_spb_bkp_file, ABackupFile);
    d::PutString(spb.get(), svc.status(), isc_spb_dbname, ADatabase);
    // With the create option the engine refuses a target that exists instead of replacing it.
    spb->insertInt(svc.status().fresh(), isc_spb_options, isc_spb_res_create);
    svc.status().check();
    svc.PutVerbose(spb.get(), AParams);
    svc.Run(spb.get(), AOnLine);
}

} // namespace fb
