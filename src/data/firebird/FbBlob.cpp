/*
 * Moves whole blobs between memory and the database, as raw bytes or as UTF-8 text. The public
 * calls take the attachment, the running transaction and the status object from the transaction's
 * core, convert ids between BlobId and the engine's ISC_QUAD, and leave the work to ReadBlob or
 * WriteBlob. Those two open or create the engine's blob, loop over segments and close it, giving
 * the handle back on a failure too.
 */
#include "data/firebird/FbInternal.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

namespace fbblob_detail {

// Segments are limited to 64 KB on the wire.
constexpr unsigned ReadChunk = 65535;
constexpr int WriteChunk = 32768;

// The high half is signed on the engine's side: 0xFFFFFFFF goes in as -1, and the cast to quint32
// in FromQuad brings the same bits back.
ISC_QUAD ToQuad(const fb::BlobId& id)
{
    ISC_QUAD q;
    q.gds_quad_high = ISC_LONG(id.High);
    q.gds_quad_low = ISC_ULONG(id.Low);
    return q;
}

fb::BlobId FromQuad(const ISC_QUAD& q)
{
    return fb::BlobId {quint32(q.gds_quad_high), quint32(q.gds_quad_low)};
}

// Cancel discards a half-written blob; one being read is just closed. A cancel or close that
// succeeds also gives up the interface, so release is left for the failed case. This overwrites
// st, which is why callers copy their error out first.
void Drop(Firebird::IBlob* blob, fb::internal::Status& st, bool written) noexcept
{
    if (written)
        blob->cancel(st.fresh());
    else
        blob->close(st.fresh());
    if (st.failed())
        blob->release();
}

} // namespace fbblob_detail

namespace fb::internal {

QByteArray ReadBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id, Status& st)
{
    Firebird::IBlob* blob = att->openBlob(st.fresh(), tra, &id, 0, nullptr);
    st.check();
    QByteArray out;
    QByteArray chunk(int(fbblob_detail::ReadChunk), Qt::Uninitialized);
    for (;;) {
        unsigned got = 0;
        // A segment longer than the buffer arrives in pieces under another result code. Once
        // errors are ruled out, anything but RESULT_NO_DATA therefore means: append got bytes and
        // go round again.
        const int r = blob->getSegment(st.fresh(), fbblob_detail::ReadChunk, chunk.data(), &got);
        if (st.failed()) {
            const Error e = st.toError();
            fbblob_detail::Drop(blob, st, false);
            throw e;
        }
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        out.append(chunk.constData(), qsizetype(got));
    }
    blob->close(st.fresh());
    if (st.failed()) {
        blob->release();
        st.check();
    }
    return out;
}

ISC_QUAD WriteBlob(
    Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& data, bool text, Status& st)
{
    // Text blobs say what they hold, so a text column takes them without a filter.
    static const unsigned char textBpb[] = {isc_bpb_version1, isc_bpb_source_type, 1, 1,
        isc_bpb_source_interp, 1, 4, isc_bpb_target_type, 1, 1, isc_bpb_target_interp, 1, 4};
    ISC_QUAD id {0, 0};
    Firebird::IBlob* blob = text ? att->createBlob(st.fresh(), tra, &id, sizeof textBpb, textBpb)
                                 : att->createBlob(st.fresh(), tra, &id, 0, nullptr);
    st.check();
    // 70000 bytes go out as 32768, 32768 and 4464. Empty data skips the loop and still leaves a
    // new, empty blob with its own id.
    for (qsizetype pos = 0; pos < data.size(); pos += fbblob_detail::WriteChunk) {
        const qsizetype n = std::min<qsizetype>(fbblob_detail::WriteChunk, data.size() - pos);
        blob->putSegment(st.fresh(), unsigned(n), data.constData() + pos);
        if (st.failed()) {
            const Error e = st.toError();
            fbblob_detail::Drop(blob, st, true);
            throw e;
        }
    }
    blob->close(st.fresh());
    if (st.failed()) {
        const Error e = st.toError();
        blob->release();
        throw e;
    }
    return id;
}

} // namespace fb::internal

namespace fb {

QByteArray Blob::Read(Transaction& transaction, const BlobId& id)
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    internal::TransactionCore& t = *transaction.d;
    return internal::ReadBlob(t.attachment(), t.active(), fbblob_detail::ToQuad(id), t.st);
}

QString Blob::ReadText(Transaction& transaction, const BlobId& id)
{
    return QString::fromUtf8(Read(transaction, id));
}

BlobId Blob::Write(Transaction& transaction, const QByteArray& data)
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    internal::TransactionCore& t = *transaction.d;
    return fbblob_detail::FromQuad(internal::WriteBlob(t.attachment(), t.active(), data, false, t.st));
}

BlobId Blob::WriteText(Transaction& transaction, const QString& text)
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    internal::TransactionCore& t = *transaction.d;
    return fbblob_detail::FromQuad(
        internal::WriteBlob(t.attachment(), t.active(), text.toUtf8(), true, t.st));
}

} // namespace fb
