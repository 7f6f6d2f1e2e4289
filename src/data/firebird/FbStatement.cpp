/*
 * Prepares one SQL statement, sends its parameters and reads its rows through Firebird's message
 * buffers. The set methods store values as Param entries; run() and openCursor() have
 * prepareInput() pick a message layout for them and write the input buffer, and results land in
 * one output buffer that the value methods decode in place. A statement either returns rows (open,
 * fetch, close) or is executed, as decided at prepare time. It registers with its connection, so
 * that closing the connection frees its handles first.
 */
#include "data/firebird/FbStatement.h"

#include "data/firebird/FbFaultSwitch.h"
#include "data/firebird/FbInternal.h"
#include "data/firebird/FbTransaction.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace fbstatement_detail {

using fb::Error;
using fb::internal::Status;

// Firebird counts days from 1858-11-17; the program from 1899-12-30.
constexpr int DateShift = 15018;
// The longest VARCHAR the engine accepts, in bytes; WireOf() refuses longer values unless the
// parameter is a blob.
constexpr unsigned MaxVarChar = 32765;
// The engine's fixed character set ids. They tell bytes from text, and give the bytes a character
// may take: 3 for UNICODE_FSS, 4 for UTF8.
constexpr unsigned CharSetOctets = 1;
constexpr unsigned CharSetUnicodeFss = 3;
constexpr unsigned CharSetUtf8 = 4;

// One parameter or column as the metadata describes it. offset and nullOffset are byte positions
// in the message buffer, for the value and for its NULL flag.
struct Field {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// How a value travels: compared with the server's description to decide
// whether the statement's own message layout can be used as it is.
struct Wire {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;

    bool operator==(const Wire&) const = default;
};

// Compares just what matters for the type: the character set for text, the subtype for blobs. So a
// scaled integer sent with subtype 0 still matches a NUMERIC column of subtype 1 if length and
// scale agree.
bool Same(const Wire& w, const Field& f)
{
    if (w.type != f.type || w.length != f.length || w.scale != f.scale)
        return false;
    if (w.type == SQL_TEXT || w.type == SQL_VARYING)
        return w.charSet == f.charSet;
    if (w.type == SQL_BLOB)
        return w.subType == f.subType;
    return true;
}

// A message layout read from metadata; owns one reference to it.
struct Layout {
    Firebird::IMessageMetadata* meta = nullptr;
    std::vector<Field> fields;
    unsigned length = 0;

    Layout() = default;
    // A copy would release the same metadata reference twice.
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout() { reset(); }

    void reset()
    {
        if (meta)
            meta->release();
        meta = nullptr;
        fields.clear();
        length = 0;
    }

    // Takes over the caller's reference. meta is set before the first call that can throw, so the
    // reference is released by reset() or the destructor even if reading the fields fails.
    void take(Firebird::IMessageMetadata* m, Status& st)
    {
        reset();
        meta = m;
        const unsigned n = m->getCount(st.fresh());
        st.check();
        fields.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Field& f = fields[i];
            // The lowest bit of a type code says that the field may be NULL. Without it 449
            // becomes 448, SQL_VARYING, and types can be compared directly.
            f.type = m->getType(st.fresh(), i) & ~1u;
            st.check();
            f.subType = m->getSubType(st.fresh(), i);
            f.length = m->getLength(st.fresh(), i);
            f.scale = m->getScale(st.fresh(), i);
            f.charSet = m->getCharSet(st.fresh(), i);
            f.offset = m->getOffset(st.fresh(), i);
            f.nullOffset = m->getNullOffset(st.fresh(), i);
            st.check();
        }
        length = m->getMessageLength(st.fresh());
        st.check();
    }
};

enum class Kind : quint8 {
    Null,
    Bool,
    Int32,
    Int64,
    Double,
    Bcd,
    Timestamp,
    Date,
    Time,
    Text,
    Bytes,
    BlobRef
};

// kind says which of the other members count. Setters leave the rest as they were, so an old text
// may still lie in bytes after setInt().
struct Param {
    Kind kind = Kind::Null;
    qint64 i = 0; // Bool, Int32, Int64, Bcd (scaled)
    double d = 0; // Double
    int scale = 0; // Bcd
    ISC_DATE date = 0; // Timestamp, Date
    ISC_TIME time = 0; // Timestamp, Time
    QByteArray bytes; // Text (UTF-8), Bytes
    ISC_QUAD blob {0, 0}; // BlobRef
};

// A text parameter of a multi-byte character set holds length / (bytes a
// character) characters. The engine cuts a longer text at that many bytes,
// inside a character when the text is Chinese, and then reports a
// "Malformed string" instead of the truncation: a text with more characters
// is refused here with the engine's own truncation words.
void RefuseMoreCharactersThan(const Param& p, const Field& server)
{
    if (p.kind != Kind::Text || (server.type != SQL_TEXT && server.type != SQL_VARYING))
        return;
    // Other character sets give 0 and are left to the engine's own check.
    const unsigned perChar = server.charSet == CharSetUtf8 ? 4 : server.charSet == CharSetUnicodeFss ? 3 : 0;
    if (perChar == 0)
        return;
    // The server gives lengths in bytes: a VARCHAR(10) in UTF8 has length 40, so 10 characters are
    // allowed.
    const unsigned most = server.length / perChar;
    // No more bytes than the characters allowed: nothing to count.
    if (unsigned(p.bytes.size()) <= most)
        return;
    unsigned chars = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. Two Chinese characters
    // of three bytes each thus count as 2, not 6.
    for (const char c : p.bytes)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++chars;
    if (chars > most)
        throw Error(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                   "-string right truncation\n-expected length %1, actual %2")
                        .arg(most)
                        .arg(chars),
            -303, {fb::gds::ArithmeticException});
}

// Decides the form in which a value is sent. The server's own description is returned where the
// value can be written straight into it; otherwise the wire describes the C++ value and the engine
// converts it.
Wire WireOf(const Param& p, const Field& server)
{
    const Wire serverWire {server.type, server.subType, server.length, server.scale, server.charSet};
    switch (p.kind) {
    case Kind::Null:
        // NULL needs no value bytes, so it fits whatever the server expects and does not force
        // another layout.
        return serverWire;
    case Kind::Bool:
        return Wire {SQL_BOOLEAN, 0, 1, 0, 0};
    case Kind::Int32:
        return Wire {SQL_LONG, 0, 4, 0, 0};
    case Kind::Int64:
        return Wire {SQL_INT64, 0, 8, 0, 0};
    case Kind::Bcd:
        // The engine's scale is a power of ten, so decimals are negative there: 12.34 travels as
        // 1234 with scale -2.
        return Wire {SQL_INT64, 0, 8, -p.scale, 0};
    case Kind::Double:
        return Wire {SQL_DOUBLE, 0, 8, 0, 0};
    case Kind::Timestamp:
        return Wire {SQL_TIMESTAMP, 0, 8, 0, 0};
    case Kind::Date:
        return Wire {SQL_TYPE_DATE, 0, 4, 0, 0};
    case Kind::Time:
        return Wire {SQL_TYPE_TIME, 0, 4, 0, 0};
    case Kind::BlobRef:
        if (server.type != SQL_BLOB)
            throw Error(QStringLiteral("a blob id given for a parameter that is not a blob"));
        return serverWire;
    case Kind::Text:
    case Kind::Bytes:
        break;
    }
    if (server.type == SQL_BLOB)
        return serverWire; // written as a blob at execution
    RefuseMoreCharactersThan(p, server);
    const unsigned size = unsigned(p.bytes.size());
    // A VARCHAR with enough room is used as it is. A CHAR does not qualify whatever its size,
    // because fill() writes a length in front of the text and just the VARYING format has one.
    if (server.type == SQL_VARYING && size <= server.length)
        return serverWire;
    if (size > MaxVarChar)
        throw Error(
            QStringLiteral("a value of %1 bytes is too long for a parameter that is not a blob").arg(size));
    // Rounded up so values of similar length share one layout.
    const unsigned len = std::min(MaxVarChar, std::max(64u, (size + 63u) / 64u * 64u));
    // 100 bytes give a len of 128 and an empty value gives 64. 32765 would round up to 32768 and
    // is held at 32765 by the limit.
    return Wire {SQL_VARYING, 0, len, 0, p.kind == Kind::Text ? CharSetUtf8 : CharSetOctets};
}

// Counts a surrogate pair once by skipping its low half: one letter and one character outside the
// basic plane are 3 units but 2 code points.
unsigned CodePoints(const QString& s)
{
    unsigned n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s.at(i).isLowSurrogate())
            ++n;
    return n;
}

// CHAR(n) in a multi-byte set arrives padded to its byte length; cut the
// padding back to n characters, as the column holds them.
QString FixedText(const char* at, unsigned length, unsigned charSet)
{
    QString s = QString::fromUtf8(at, qsizetype(length));
    const unsigned perChar = charSet == CharSetUtf8 ? 4 : charSet == CharSetUnicodeFss ? 3 : 1;
    // A CHAR(3) in UTF8 has length 12. Holding "ab" it arrives with ten spaces behind it, 12
    // characters in all, and is cut to 3: "ab" and one space.
    const unsigned chars = length / perChar;
    unsigned have = CodePoints(s);
    qsizetype end = s.size();
    // Only spaces are dropped, so real text stays even if the count does not come down to chars. A
    // space is one unit and one code point, which lets both counters go down together.
    while (have > chars && end > 0 && s.at(end - 1) == QLatin1Char(' ')) {
        --end;
        --have;
    }
    s.truncate(end);
    return s;
}

// Copies the bytes out instead of casting the pointer, as a place in the byte buffer need not be
// aligned for T.
template <typename T> T Load(const unsigned char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename T> void Store(unsigned char* at, T v) // not a write: a parameter's bytes
{
    std::memcpy(at, &v, sizeof v);
}

// The sign of the scale turns around: 12345 with scale -2 becomes a TBcd of 12345 with 2 decimals,
// 123.45. Whole numbers stay 64-bit integers.
QVariant Scaled(qint64 v, int scale)
{
    if (scale == 0)
        return QVariant::fromValue(qlonglong(v));
    return QVariant::fromValue(TBcd(v, -scale));
}

QDate ToDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    fb::internal::Util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

// The fraction counts ten-thousandths of a second and is cut, not rounded, to milliseconds: 5678
// gives 567.
QTime ToTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, frac = 0;
    fb::internal::Util()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

// Milliseconds of a time of day, Firebird counts ten-thousandths.
ISC_TIME EncodeTimeOfDay(int h, int m, int s, int ms)
{
    return fb::internal::Util()->encodeTime(unsigned(h), unsigned(m), unsigned(s), unsigned(ms) * 10u);
}

// Takes the pointer by reference and clears it, so a repeated call does nothing.
void ReleaseTransaction(Firebird::ITransaction*& t) noexcept
{
    if (t)
        t->release();
    t = nullptr;
}

} // namespace fbstatement_detail

namespace fb {

namespace fsd = fbstatement_detail;

// The connection's list holds the plain address of this object. It must therefore not move in
// memory, which is why Statement keeps it behind a unique_ptr and moves just the pointer.
struct Statement::Impl final : internal::Child {
    std::shared_ptr<internal::ConnectionCore> conn;
    std::shared_ptr<internal::TransactionCore> tx;
    QString sql;
    Firebird::IStatement* stmt = nullptr;
    Firebird::IResultSet* rs = nullptr;
    Firebird::ITransaction* rowTra = nullptr; // the transaction of the current row, for its blobs
    // Taken from the prepared statement's flags; run() refuses a statement that has it set,
    // openCursor() one that has not.
    bool cursor = false;
    // True while outBuf holds a row that may be read; field() refuses access otherwise.
    bool hasRow = false;
    // -1 means that no count is known: not executed yet, failed, or executed without counting.
    qint64 affected = -1;
    fsd::Layout in;
    fsd::Layout out;
    fsd::Layout coerced; // input layout for parameters sent in other kinds
    // The wires for which coerced was built. While they stay equal, the layout is used again.
    std::vector<fsd::Wire> coercedKey;
    std::vector<fsd::Param> params;
    std::vector<fsd::Wire> wires;
    std::vector<unsigned char> inBuf;
    std::vector<unsigned char> outBuf;
    QList<Column> paramInfo;
    QList<Column> columnInfo;
    internal::Status st;
    // The last date-time set and its encoding: a batch sets the same one
    // for every row.
    double lastDateTime = -1e300;
    // Belongs to lastDateTime, whose starting value lies outside the range setDateTime() accepts,
    // so the first date-time set does not match it and is encoded.
    ISC_DATE lastDate = 0;
    ISC_TIME lastTime = 0;

    // Handles go first, while conn still keeps the connection's core alive. conn is null if the
    // constructor threw before setting it.
    ~Impl()
    {
        release();
        if (conn)
            internal::ConnectionCore::Remove(conn->statements, this);
    }

    // Runs when the connection goes away before the statement. stmt is null afterwards, so later
    // use ends in the "not connected" error of handle().
    void connectionClosing() noexcept override { release(); }

    // A successful close() gives up the reference itself; only after a failed one is it released
    // here. May be called with no cursor open, and then still drops the row and its transaction
    // reference.
    void closeCursor() noexcept
    {
        if (rs) {
            rs->close(st.fresh());
            if (st.failed())
                rs->release();
            rs = nullptr;
        }
        fsd::ReleaseTransaction(rowTra);
        hasRow = false;
    }

    // The cursor is closed before the statement that produced it is freed. Pointers are cleared,
    // so the destructor can call this again after connectionClosing().
    void release() noexcept
    {
        closeCursor();
        if (stmt) {
            stmt->free(st.fresh());
            if (st.failed())
                stmt->release();
            stmt = nullptr;
        }
    }

    // The gate before engine calls: throws if the connection is closed or the handle has been
    // freed.
    Firebird::IStatement* handle() const
    {
        if (!conn->att || !stmt)
            internal::ThrowNotConnected();
        return stmt;
    }

    fsd::Param& at(int index)
    {
        if (index < 0 || index >= int(params.size()))
            throw Error(QStringLiteral("parameter %1 out of range (the statement has %2)")
                            .arg(index)
                            .arg(params.size()));
        return params[size_t(index)];
    }

    // hasRow is tested first, so that bytes left from an earlier row are not taken for a current
    // one.
    const fsd::Field& field(int col) const
    {
        if (!hasRow)
            throw Error(QStringLiteral("no current row"));
        if (col < 0 || col >= int(out.fields.size()))
            throw Error(QStringLiteral("column %1 out of range (the statement has %2)")
                            .arg(col)
                            .arg(out.fields.size()));
        return out.fields[size_t(col)];
    }

    bool nullAt(const fsd::Field& f) const { return fsd::Load<short>(outBuf.data() + f.nullOffset) != 0; }

    // m has to be the metadata that l was read from, since both are read by the same index. The
    // names come from m, the rest from l.
    static QList<Column> Describe(Firebird::IMessageMetadata* m, const fsd::Layout& l, internal::Status& st)
    {
        QList<Column> cols;
        for (unsigned i = 0; i < l.fields.size(); ++i) {
            Column c;
            c.Name = QString::fromUtf8(m->getField(st.fresh(), i));
            c.Relation = QString::fromUtf8(m->getRelation(st.fresh(), i));
            c.Alias = QString::fromUtf8(m->getAlias(st.fresh(), i));
            c.Nullable = m->isNullable(st.fresh(), i);
            st.check();
            const fsd::Field& f = l.fields[i];
            c.Type = int(f.type);
            c.SubType = f.subType;
            c.Length = int(f.length);
            c.Scale = f.scale;
            c.CharSet = int(f.charSet);
            cols.append(c);
        }
        return cols;
    }

    // Picks the layout for the bound kinds and fills the input message.
    Firebird::IMessageMetadata* prepareInput(Firebird::ITransaction* t)
    {
        // Without parameters the metadata is still handed back, while inBuf stays empty and the
        // callers pass a null buffer.
        if (in.fields.empty())
            return in.meta;
        bool same = true;
        for (size_t i = 0; i < params.size(); ++i) {
            // A number for a NUMERIC column goes as the decimal it reads as:
            // the engine would scale the binary value, and large amounts
            // lose their last digits (9999999999999.99 became ...98976).
            fsd::Param& p = params[i];
            const fsd::Field& f = in.fields[i];
            TBcd exact;
            if (p.kind == fsd::Kind::Double && f.scale < 0
                && (f.type == SQL_SHORT || f.type == SQL_LONG || f.type == SQL_INT64)
                && TBcd::FromDouble(p.d, -f.scale, exact)) {
                // The parameter itself is changed and stays a decimal when the statement runs
                // again without a new setDouble(). If FromDouble() declines, the double is sent
                // and the engine converts it.
                p.kind = fsd::Kind::Bcd;
                p.i = exact.Value;
                p.scale = exact.Scale;
            }
            // Can throw for a value that does not fit, before a blob is written or the statement
            // is sent.
            wires[i] = fsd::WireOf(params[i], in.fields[i]);
            if (!fsd::Same(wires[i], in.fields[i]))
                same = false;
        }
        const fsd::Layout* layout = &in;
        if (!same) {
            // In a batch the kinds and rounded text sizes mostly repeat from row to row, so the
            // metadata is built once and kept until a wire differs.
            if (!coerced.meta || coercedKey != wires) {
                // The builder starts from the server's own layout; fields that already match are
                // left as they are.
                Firebird::IMetadataBuilder* b = in.meta->getBuilder(st.fresh());
                st.check();
                try {
                    for (unsigned i = 0; i < wires.size(); ++i) {
                        if (fsd::Same(wires[i], in.fields[i]))
                            continue;
                        const fsd::Wire& w = wires[i];
                        b->setType(st.fresh(), i, w.type);
                        st.check();
                        b->setSubType(st.fresh(), i, w.subType);
                        st.check();
                        b->setLength(st.fresh(), i, w.length);
                        st.check();
                        b->setScale(st.fresh(), i, w.scale);
                        st.check();
                        b->setCharSet(st.fresh(), i, w.charSet);
                        st.check();
                    }
                    Firebird::IMessageMetadata* m = b->getMetadata(st.fresh());
                    st.check();
                    // The layout takes over m at once. The key is set afterwards, so it is not
                    // paired with a layout that failed to load.
                    coerced.take(m, st);
                    coercedKey = wires;
                } catch (...) {
                    // A half-read layout must not be used by the next execution; with meta null
                    // again it is rebuilt.
                    b->release();
                    coerced.reset();
                    throw;
                }
                b->release();
            }
            layout = &coerced;
        }
        // Sized for the layout chosen this time and zeroed, so no bytes of the previous row remain
        // behind a NULL or a shorter text.
        inBuf.assign(layout->length, 0);
        // A second pass is needed because changing the type or length of one parameter can move
        // the offsets of those after it.
        for (size_t i = 0; i < params.size(); ++i)
            fill(params[i], layout->fields[i], t);
        return layout->meta;
    }

    // Expects f from the layout that WireOf() led to for this p, as the number of bytes written
    // follows p.kind. The NULL flag is a short, -1 for NULL and 0 for a value.
    void fill(const fsd::Param& p, const fsd::Field& f, Firebird::ITransaction* t)
    {
        unsigned char* buf = inBuf.data();
        fsd::Store<short>(buf + f.nullOffset, p.kind == fsd::Kind::Null ? short(-1) : short(0));
        unsigned char* at = buf + f.offset;
        switch (p.kind) {
        case fsd::Kind::Null:
            break;
        case fsd::Kind::Bool:
            *at = p.i ? 1 : 0;
            break;
        case fsd::Kind::Int32:
            fsd::Store<qint32>(at, qint32(p.i));
            break;
        case fsd::Kind::Int64:
        case fsd::Kind::Bcd:
            fsd::Store<qint64>(at, p.i);
            break;
        case fsd::Kind::Double:
            fsd::Store<double>(at, p.d);
            break;
        case fsd::Kind::Timestamp:
            // A timestamp is two parts in a row, the date first; value() and DateTimeAt() read it
            // in the same order.
            fsd::Store<ISC_DATE>(at, p.date);
            fsd::Store<ISC_TIME>(at + sizeof(ISC_DATE), p.time);
            break;
        case fsd::Kind::Date:
            fsd::Store<ISC_DATE>(at, p.date);
            break;
        case fsd::Kind::Time:
            fsd::Store<ISC_TIME>(at, p.time);
            break;
        case fsd::Kind::BlobRef:
            fsd::Store<ISC_QUAD>(at, p.blob);
            break;
        case fsd::Kind::Text:
        case fsd::Kind::Bytes:
            if (f.type == SQL_BLOB) {
                // Handled as text only if a text goes into a blob of subtype 1, the engine's text
                // blobs; bytes are stored unchanged.
                const bool text = p.kind == fsd::Kind::Text && f.subType == 1;
                // The blob is written in the transaction that then executes the statement, and the
                // message carries just its id.
                const ISC_QUAD id = internal::WriteBlob(conn->att, t, p.bytes, text, st);
                fsd::Store<ISC_QUAD>(at, id);
            } else {
                // The byte length comes first, then the bytes: "abc" takes 5 bytes. It fits 16
                // bits because WireOf() has limited the size.
                fsd::Store<quint16>(at, quint16(p.bytes.size()));
                std::memcpy(at + sizeof(quint16), p.bytes.constData(), size_t(p.bytes.size()));
            }
            break;
        }
    }

    // A transaction of another connection is refused here, since its handle means nothing to this
    // attachment.
    Firebird::ITransaction* use(internal::TransactionCore& tc)
    {
        handle();
        if (tc.conn != conn)
            throw Error(QStringLiteral("the transaction belongs to another connection"));
        return tc.active();
    }

    // Executes a statement without a cursor and gives the number of rows affected, or -1 if they
    // were not counted. Output values, as from INSERT ... RETURNING, become the current row
    // without a fetch.
    qint64 run(internal::TransactionCore& tc, bool count = true)
    {
        Firebird::IStatement* s = handle();
        if (cursor)
            throw Error(QStringLiteral("the statement returns rows: open it instead"));
        // No cursor can be open here; this drops the row of an earlier execution, so nothing old
        // is readable if this one fails.
        closeCursor();
        Firebird::ITransaction* t = use(tc);
        // Placed ahead of prepareInput(), which may already write blobs into the database.
        FaultSwitch::BeforeWrite();
        Firebird::IMessageMetadata* im = prepareInput(t);
        const bool outputs = !out.fields.empty();
        affected = -1;
        s->execute(st.fresh(), t, im, inBuf.empty() ? nullptr : inBuf.data(), outputs ? out.meta : nullptr,
            outputs ? outBuf.data() : nullptr);
        st.check();
        if (count) {
            // The statement has already run at this point, so a failed count becomes -1 and not an
            // error.
            const ISC_UINT64 n = s->getAffectedRecords(st.fresh());
            affected = st.failed() ? -1 : qint64(n);
        }
        if (outputs) {
            // The returned row may hold blob ids, which value() can read only in the transaction
            // they came from.
            holdRow(t);
            hasRow = true;
        }
        return affected;
    }

    // Opens the cursor without reading a row: hasRow stays false until the first fetch(). Opening
    // again closes the earlier cursor and sends the parameters as they are now.
    void openCursor(internal::TransactionCore& tc)
    {
        Firebird::IStatement* s = handle();
        if (!cursor)
            throw Error(QStringLiteral("the statement returns no rows: execute it instead"));
        closeCursor();
        Firebird::ITransaction* t = use(tc);
        Firebird::IMessageMetadata* im = prepareInput(t);
        affected = -1;
        rs = s->openCursor(st.fresh(), t, im, inBuf.empty() ? nullptr : inBuf.data(), out.meta, 0);
        st.check();
        holdRow(t);
    }

    // Takes a reference of its own, so that rowTra can be released later without regard to the
    // transaction's owner.
    void holdRow(Firebird::ITransaction* t)
    {
        fsd::ReleaseTransaction(rowTra);
        t->addRef();
        rowTra = t;
    }
};

Statement::Statement(Transaction& transaction, const QString& sql)
    : d(std::make_unique<Impl>())
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    d->tx = transaction.d;
    d->conn = transaction.d->conn;
    // Registered before the prepare. If a later step throws, the destructor of Impl takes the
    // entry out again.
    d->conn->statements.push_back(d.get());
    d->sql = sql;
    Firebird::IAttachment* att = d->tx->attachment();
    Firebird::ITransaction* t = d->tx->active();
    internal::Status& st = d->st;
    const QByteArray text = sql.toUtf8();
    // The 3 is the SQL dialect. The metadata is asked for together with the prepare, which spares
    // a server further round trips in the calls below.
    d->stmt = att->prepare(st.fresh(), t, unsigned(text.size()), text.constData(), 3,
        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    d->cursor = (d->stmt->getFlags(st.fresh()) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
    st.check();
    Firebird::IMessageMetadata* im = d->stmt->getInputMetadata(st.fresh());
    st.check();
    // in now owns the reference; im is used once more below and stays valid because in holds it.
    d->in.take(im, st);
    Firebird::IMessageMetadata* om = d->stmt->getOutputMetadata(st.fresh());
    st.check();
    d->out.take(om, st);
    // Parameters start as Kind::Null, so one that is never set is sent as NULL.
    d->params.resize(d->in.fields.size());
    d->wires.resize(d->in.fields.size());
    // The only place that sizes outBuf. Later rows overwrite it in place, so offsets and the
    // pointer from rowBytes() hold for the statement's life.
    d->outBuf.assign(d->out.length, 0);
    d->paramInfo = Impl::Describe(im, d->in, st);
    d->columnInfo = Impl::Describe(om, d->out, st);
}

// Defined here, where Impl is a complete type, as its unique_ptr requires.
Statement::~Statement() = default;
// The moved-from statement has no Impl left and can only be assigned to or destroyed.
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

const QString& Statement::sql() const
{
    return d->sql;
}

// Asks for the short form of the plan. An empty string means that the engine gave none.
QString Statement::plan() const
{
    internal::Status& st = d->st;
    const char* text = d->handle()->getPlan(st.fresh(), false);
    st.check();
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

bool Statement::hasCursor() const
{
    return d->cursor;
}

int Statement::paramCount() const
{
    return int(d->paramInfo.size());
}

// An index out of range gives an empty Column, unlike the setters, which throw. The description
// was copied at prepare time and needs no connection.
Column Statement::param(int index) const
{
    return index >= 0 && index < d->paramInfo.size() ? d->paramInfo.at(index) : Column();
}

int Statement::columnCount() const
{
    return int(d->columnInfo.size());
}

Column Statement::column(int index) const
{
    return index >= 0 && index < d->columnInfo.size() ? d->columnInfo.at(index) : Column();
}

// Ignores case and gives the first match, so a later column with the same alias can be reached by
// index only.
int Statement::columnIndex(const QString& alias) const
{
    for (int i = 0; i < d->columnInfo.size(); ++i)
        if (d->columnInfo.at(i).Alias.compare(alias, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Statement::setNull(int index)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Null;
    p.bytes.clear();
}

void Statement::setBool(int index, bool value)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Bool;
    p.i = value ? 1 : 0;
}

void Statement::setInt(int index, int value)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Int32;
    p.i = value;
}

void Statement::setInt64(int index, qint64 value)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Int64;
    p.i = value;
}

// NaN and infinities are refused before the parameter is touched, so it keeps its former value.
void Statement::setDouble(int index, double value)
{
    if (!std::isfinite(value))
        throw Error(
            QStringLiteral("parameter %1: %2 is not a number the database can store").arg(index).arg(value));
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Double;
    p.d = value;
}

// 12.50 is Value 1250 with Scale 2. A 64-bit integer has room for 18 full decimal digits, hence
// the upper limit.
void Statement::setBcd(int index, const TBcd& value)
{
    if (value.Scale < 0 || value.Scale > 18)
        throw Error(
            QStringLiteral("parameter %1: decimal scale %2 out of range").arg(index).arg(value.Scale));
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Bcd;
    p.i = value.Value;
    p.scale = value.Scale;
}

void Statement::setDateTime(int index, TDateTime value)
{
    // Years 1..9999, the range both sides can hold.
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        throw Error(QStringLiteral("parameter %1: date-time %2 out of range").arg(index).arg(value));
    fsd::Param& p = d->at(index);
    if (value != d->lastDateTime) {
        int y = 0, mo = 0, dd = 0, h = 0, mi = 0, s = 0, ms = 0;
        dtv::DecodeDateTime(value, y, mo, dd, h, mi, s, ms);
        // Checked again on the decoded year, before the encoder sees it. A throw here leaves the
        // parameter and the remembered encoding unchanged.
        if (y < 1 || y > 9999)
            throw Error(QStringLiteral("parameter %1: date-time %2 out of range").arg(index).arg(value));
        d->lastDate = internal::Util()->encodeDate(unsigned(y), unsigned(mo), unsigned(dd));
        d->lastTime = fsd::EncodeTimeOfDay(h, mi, s, ms);
        // Set after both encodings are done, so the key does not stand for a date or time that was
        // not computed.
        d->lastDateTime = value;
    }
    p.kind = fsd::Kind::Timestamp;
    p.date = d->lastDate;
    p.time = d->lastTime;
}

void Statement::setDate(int index, const QDate& value)
{
    // An invalid QDate is taken as no date and sent as NULL; setTime() treats an invalid QTime
    // alike.
    if (!value.isValid()) {
        setNull(index);
        return;
    }
    if (value.year() < 1 || value.year() > 9999)
        throw Error(QStringLiteral("parameter %1: date out of range").arg(index));
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Date;
    p.date = internal::Util()->encodeDate(
        unsigned(value.year()), unsigned(value.month()), unsigned(value.day()));
}

void Statement::setTime(int index, const QTime& value)
{
    if (!value.isValid()) {
        setNull(index);
        return;
    }
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Time;
    p.time = fsd::EncodeTimeOfDay(value.hour(), value.minute(), value.second(), value.msec());
}

// An empty or null QString goes as an empty text, not as NULL; setNull() is the call for that.
void Statement::setString(int index, const QString& value)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Text;
    p.bytes = value.toUtf8();
}

// Unlike a text, bytes are not counted as characters, and they are sent as OCTETS when the
// server's own layout cannot take them.
void Statement::setBytes(int index, const QByteArray& value)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::Bytes;
    p.bytes = value;
}

// Passes on the id of an existing blob without copying its content. Whether the parameter is a
// blob at all is checked at execution, in WireOf().
void Statement::setBlob(int index, const BlobId& id)
{
    fsd::Param& p = d->at(index);
    p.kind = fsd::Kind::BlobRef;
    p.blob.gds_quad_high = ISC_LONG(id.High);
    p.blob.gds_quad_low = ISC_ULONG(id.Low);
}

void Statement::setVariant(int index, const QVariant& value)
{
    if (value.isNull()) {
        d->at(index);
        setNull(index);
        return;
    }
    const int type = value.typeId();
    // The id of TBcd is found at run time, not listed in QMetaType, so it is compared ahead of the
    // switch.
    if (type == qMetaTypeId<TBcd>()) {
        setBcd(index, value.value<TBcd>());
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        setBool(index, value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setInt(index, value.toInt());
        return;
    // An unsigned int goes as 64 bits because 3000000000 does not fit a signed 32-bit integer.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        setInt64(index, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // The largest value that fits is 9223372036854775807; a larger one would turn negative in
        // the cast.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            throw Error(
                QStringLiteral("parameter %1: %2 is too large for a database integer").arg(index).arg(v));
        setInt64(index, qint64(v));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        setDouble(index, value.toDouble());
        return;
    case QMetaType::QString:
    case QMetaType::QChar:
        setString(index, value.toString());
        return;
    case QMetaType::QByteArray:
        setBytes(index, value.toByteArray());
        return;
    case QMetaType::QDateTime:
        setDateTime(index, dtv::FromQDateTime(value.toDateTime()));
        return;
    case QMetaType::QDate:
        setDate(index, value.toDate());
        return;
    case QMetaType::QTime:
        setTime(index, value.toTime());
        return;
    default:
        break;
    }
    // A type without a case of its own is sent as text if QVariant can convert it, and refused
    // otherwise.
    if (!value.canConvert<QString>())
        throw Error(QStringLiteral("parameter %1: cannot send a value of type %2")
                        .arg(index)
                        .arg(QString::fromLatin1(value.typeName())));
    setString(index, value.toString());
}

// Sets each parameter back to NULL; their number is fixed by the statement.
void Statement::clearParams()
{
    for (fsd::Param& p : d->params) {
        p.kind = fsd::Kind::Null;
        p.bytes.clear();
    }
}

qint64 Statement::execute()
{
    return d->run(*d->tx);
}

// Leaves out the request for the row count; rowsAffected() gives -1 afterwards.
void Statement::executeUncounted()
{
    d->run(*d->tx, false);
}

// Runs once in the given transaction, which must belong to the same connection. The statement
// keeps its own transaction for the plain execute().
qint64 Statement::execute(Transaction& transaction)
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    return d->run(*transaction.d);
}

qint64 Statement::rowsAffected() const
{
    return d->affected;
}

void Statement::open()
{
    d->openCursor(*d->tx);
}

void Statement::open(Transaction& transaction)
{
    if (!transaction.d)
        throw Error(QStringLiteral("the transaction is not active"));
    d->openCursor(*transaction.d);
}

bool Statement::fetch()
{
    if (!d->rs)
        throw Error(QStringLiteral("no open cursor"));
    // Called for its check alone: it throws if the connection is gone.
    d->handle();
    internal::Status& st = d->st;
    // Overwrites the previous row in outBuf, so views from varyingText() and bytes from rowBytes()
    // change here.
    const int r = d->rs->fetchNext(st.fresh(), d->outBuf.data());
    // A failed fetch is an error, never a quiet end of the rows.
    st.check();
    // At the end of the rows hasRow turns false and the value methods refuse to read, while the
    // cursor stays open until close().
    d->hasRow = r == Firebird::IStatus::RESULT_OK;
    if (!d->hasRow && r != Firebird::IStatus::RESULT_NO_DATA)
        throw Error(QStringLiteral("fetch failed (%1)").arg(r));
    return d->hasRow;
}

void Statement::close()
{
    d->closeCursor();
}

bool Statement::isOpen() const
{
    return d->rs != nullptr;
}

bool Statement::isNull(int column) const
{
    return d->nullAt(d->field(column));
}

// Decodes one column of the current row into the QVariant type that suits it; NULL gives an
// invalid QVariant. Scaled integers become TBcd, so amounts do not pass through a double.
QVariant Statement::value(int column) const
{
    const fsd::Field& f = d->field(column);
    if (d->nullAt(f))
        return QVariant();
    const unsigned char* at = d->outBuf.data() + f.offset;
    switch (f.type) {
    case SQL_TEXT:
        // The OCTETS set marks binary data: it comes back as bytes at full length, with no
        // decoding and no cutting of padding.
        if (f.charSet == fsd::CharSetOctets)
            return QByteArray(reinterpret_cast<const char*>(at), qsizetype(f.length));
        return fsd::FixedText(reinterpret_cast<const char*>(at), f.length, f.charSet);
    case SQL_VARYING: {
        // The first two bytes hold the length in use; the bytes behind that length are not part of
        // the value.
        const quint16 len = fsd::Load<quint16>(at);
        const char* text = reinterpret_cast<const char*>(at + sizeof(quint16));
        if (f.charSet == fsd::CharSetOctets)
            return QByteArray(text, qsizetype(len));
        return QString::fromUtf8(text, qsizetype(len));
    }
    case SQL_SHORT:
        return f.scale == 0 ? QVariant(int(fsd::Load<qint16>(at)))
                            : fsd::Scaled(fsd::Load<qint16>(at), f.scale);
    case SQL_LONG:
        return f.scale == 0 ? QVariant(int(fsd::Load<qint32>(at)))
                            : fsd::Scaled(fsd::Load<qint32>(at), f.scale);
    case SQL_INT64:
        return fsd::Scaled(fsd::Load<qint64>(at), f.scale);
    case SQL_FLOAT:
        return double(fsd::Load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return fsd::Load<double>(at);
    case SQL_BOOLEAN:
        return *at != 0;
    case SQL_TYPE_DATE:
        return fsd::ToDate(fsd::Load<ISC_DATE>(at));
    case SQL_TYPE_TIME:
        return fsd::ToTime(fsd::Load<ISC_TIME>(at));
    case SQL_TIMESTAMP:
        return QDateTime(
            fsd::ToDate(fsd::Load<ISC_DATE>(at)), fsd::ToTime(fsd::Load<ISC_TIME>(at + sizeof(ISC_DATE))));
    case SQL_BLOB: {
        if (!d->rowTra || !d->conn->att)
            throw Error(QStringLiteral("the blob's transaction has ended"));
        // The row holds just the id. The content is fetched here, whole and anew on each call, in
        // the transaction the row came from.
        const QByteArray bytes = internal::ReadBlob(d->conn->att, d->rowTra, fsd::Load<ISC_QUAD>(at), d->st);
        if (f.subType == 1)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default:
        return QVariant(); // arrays and types this client does not know
    }
}

QVariant Statement::value(const QString& alias) const
{
    const int col = columnIndex(alias);
    if (col < 0)
        throw Error(QStringLiteral("no column named %1").arg(alias));
    return value(col);
}

// Gives the UTF-8 text of a VARCHAR without copying it. The view points into outBuf and holds
// until the next fetch or execution. For NULL, binary and other types it returns false and leaves
// AText alone.
bool Statement::varyingText(int column, QByteArrayView& AText) const
{
    const fsd::Field& f = d->field(column);
    if (f.type != SQL_VARYING || f.charSet == fsd::CharSetOctets || d->nullAt(f))
        return false;
    const unsigned char* at = d->outBuf.data() + f.offset;
    AText = QByteArrayView(reinterpret_cast<const char*>(at + sizeof(quint16)), fsd::Load<quint16>(at));
    return true;
}

qint64 Statement::intValue(int column) const
{
    const fsd::Field& f = d->field(column);
    // The kind is checked on NULL too: a wrong read shows on the first row.
    if (f.scale != 0 || (f.type != SQL_SHORT && f.type != SQL_LONG && f.type != SQL_INT64))
        throw Error(QStringLiteral("column %1 is not an integer").arg(column));
    // NULL reads as 0; isNull() tells it from a stored zero.
    if (d->nullAt(f))
        return 0;
    return IntAt(int(f.type), d->outBuf.data() + f.offset);
}

TDateTime Statement::dateTimeValue(int column) const
{
    const fsd::Field& f = d->field(column);
    // NULL reads as 0, which is also midnight of 1899-12-30, so isNull() is needed to tell them
    // apart.
    if (d->nullAt(f))
        return 0;
    if (f.type != SQL_TYPE_DATE && f.type != SQL_TYPE_TIME && f.type != SQL_TIMESTAMP)
        throw Error(QStringLiteral("column %1 is not a date or time").arg(column));
    return DateTimeAt(int(f.type), d->outBuf.data() + f.offset);
}

// The offsets stay the same for all rows, so a caller can ask once and then read from rowBytes()
// with SizeAt(), IntAt() and DateTimeAt(). field() asks for a current row, so the first call comes
// after a row has been read.
Statement::Place Statement::place(int column) const
{
    const fsd::Field& f = d->field(column);
    return Place {f.offset, f.nullOffset};
}

const unsigned char* Statement::rowBytes() const
{
    return d->outBuf.data();
}

// Takes the type code with or without its NULL bit. 0 means that the type is none of the plain
// integers, dates and times handled here.
unsigned Statement::SizeAt(int AType)
{
    switch (AType & ~1) {
    case SQL_SHORT:
        return sizeof(qint16);
    case SQL_LONG:
        return sizeof(qint32);
    case SQL_INT64:
        return sizeof(qint64);
    case SQL_TYPE_DATE:
        return sizeof(ISC_DATE);
    case SQL_TYPE_TIME:
        return sizeof(ISC_TIME);
    case SQL_TIMESTAMP:
        return sizeof(ISC_DATE) + sizeof(ISC_TIME);
    default:
        return 0;
    }
}

// Checks neither NULL nor scale, and reads 8 bytes for a type other than SHORT and LONG: the
// caller has to know that the column is an integer.
qint64 Statement::IntAt(int AType, const unsigned char* ABytes)
{
    switch (AType & ~1) {
    case SQL_SHORT:
        return fsd::Load<qint16>(ABytes);
    case SQL_LONG:
        return fsd::Load<qint32>(ABytes);
    default:
        return fsd::Load<qint64>(ABytes);
    }
}

TDateTime Statement::DateTimeAt(int AType, const unsigned char* ABytes)
{
    // Gives the time as a part of a day: noon is 432000000 ten-thousandths, 43200000 milliseconds,
    // 0.5.
    auto timeOfDay = [](ISC_TIME t) {
        // Whole milliseconds, as the program's date-times hold them.
        return double(t / 10) / dtv::MSecsPerDay;
    };
    switch (AType & ~1) {
    case SQL_TYPE_DATE:
        // Firebird's day 15018 is 0 in the program's count, 15019 is 1, and earlier days are
        // negative.
        return double(fsd::Load<ISC_DATE>(ABytes) - fsd::DateShift);
    case SQL_TYPE_TIME:
        return timeOfDay(fsd::Load<ISC_TIME>(ABytes));
    default:
        return dtv::ComposeDateTime(double(fsd::Load<ISC_DATE>(ABytes) - fsd::DateShift),
            timeOfDay(fsd::Load<ISC_TIME>(ABytes + sizeof(ISC_DATE))));
    }
}

BlobId Statement::blobId(int column) const
{
    const fsd::Field& f = d->field(column);
    if (f.type != SQL_BLOB)
        throw Error(QStringLiteral("column %1 is not a blob").arg(column));
    // NULL gives a default BlobId. Otherwise the two halves are passed on unchanged, in the form
    // that setBlob() takes.
    if (d->nullAt(f))
        return BlobId();
    const ISC_QUAD q = fsd::Load<ISC_QUAD>(d->outBuf.data() + f.offset);
    return BlobId {quint32(q.gds_quad_high), quint32(q.gds_quad_low)};
}

} // namespace fb
