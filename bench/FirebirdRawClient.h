#pragma once
// The Firebird client's own OO interface for the database floors: the
// master, a status that throws on errors, the provider and one attachment
// (created or attached by the caller), detached and released at the end.

#include "data/firebird/FbConnection.h"

#include <QByteArray>
#include <QString>

#include <firebird/Interface.h>

#include <cstring>
#include <stdexcept>
#include <vector>

struct TFirebirdRawClient {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IStatus* status = master->getStatus();
    Firebird::CheckStatusWrapper st {status};
    Firebird::IProvider* provider = master->getDispatcher();
    Firebird::IAttachment* att = nullptr;

    TFirebirdRawClient() { fb::PrepareEnvironment(); }
    ~TFirebirdRawClient()
    {
        if (att) {
            att->detach(&st);
            att->release();
        }
        provider->release();
        status->dispose();
    }
    TFirebirdRawClient(const TFirebirdRawClient&) = delete;
    TFirebirdRawClient& operator=(const TFirebirdRawClient&) = delete;

    // A UTF8 parameter block for a database file named in UTF-8; the caller disposes of it.
    Firebird::IXpbBuilder* NewDpb()
    {
        Firebird::IXpbBuilder* dpb
            = master->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        return dpb;
    }
    // Attaches to an existing database file.
    void Attach(const QString& APath)
    {
        Firebird::IXpbBuilder* dpb = NewDpb();
        att = provider->attachDatabase(
            &st, APath.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        Check();
    }
    // ASql prepared in a new transaction AT, its output metadata in AOut.
    Firebird::IStatement* PrepareSelect(
        const char* ASql, Firebird::ITransaction*& AT, Firebird::IMessageMetadata*& AOut)
    {
        AT = att->startTransaction(&st, 0, nullptr);
        Check();
        Firebird::IStatement* s
            = att->prepare(&st, AT, 0, ASql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Check();
        AOut = s->getOutputMetadata(&st);
        Check();
        return s;
    }
    // After the last fetch: the cursor closed, the metadata and statement
    // let go, the transaction committed.
    void CloseSelect(Firebird::IResultSet* ARs, Firebird::IMessageMetadata* AOut, Firebird::IStatement* AS,
        Firebird::ITransaction* AT)
    {
        Check();
        ARs->close(&st);
        AOut->release();
        AS->free(&st);
        AT->commit(&st);
        Check();
    }
    // After the last row: the input metadata and statement let go, the
    // transaction committed.
    void CloseInsert(Firebird::IMessageMetadata* AIn, Firebird::IStatement* AS, Firebird::ITransaction* AT)
    {
        AIn->release();
        AS->free(&st);
        Check();
        AT->commit(&st);
        Check();
    }
    // An insert prepared in a new transaction: its input message, and where
    // each parameter and its null flag sit in it.
    struct Insert {
        Firebird::ITransaction* t = nullptr;
        Firebird::IStatement* s = nullptr;
        Firebird::IMessageMetadata* in = nullptr;
        std::vector<unsigned char> buf;
        std::vector<unsigned> off;
        std::vector<unsigned> nul;

        void Text(unsigned AParam, const QString& AValue)
        {
            const QByteArray u = AValue.toUtf8();
            const quint16 len = quint16(u.size());
            std::memcpy(buf.data() + off[AParam], &len, 2);
            std::memcpy(buf.data() + off[AParam] + 2, u.constData(), len);
        }
        void Int32(unsigned AParam, qint32 AValue) { std::memcpy(buf.data() + off[AParam], &AValue, 4); }
        void Int64(unsigned AParam, qint64 AValue) { std::memcpy(buf.data() + off[AParam], &AValue, 8); }
        unsigned char* At(unsigned AParam) { return buf.data() + off[AParam]; }
    };
    Insert PrepareInsert(const char* ASql)
    {
        Insert i;
        i.t = att->startTransaction(&st, 0, nullptr);
        Check();
        i.s = att->prepare(&st, i.t, 0, ASql, 3, 0);
        Check();
        i.in = i.s->getInputMetadata(&st);
        Check();
        i.buf.resize(i.in->getMessageLength(&st));
        for (unsigned p = 0, n = i.in->getCount(&st); p < n; ++p) {
            i.off.push_back(i.in->getOffset(&st, p));
            i.nul.push_back(i.in->getNullOffset(&st, p));
        }
        Check();
        return i;
    }
    // The message as it is sent as one row, no parameter NULL.
    void Execute(Insert& AInsert)
    {
        for (unsigned n : AInsert.nul)
            std::memset(AInsert.buf.data() + n, 0, 2);
        AInsert.s->execute(&st, AInsert.t, AInsert.in, AInsert.buf.data(), nullptr, nullptr);
        Check();
    }
    void CloseInsert(Insert& AInsert) { CloseInsert(AInsert.in, AInsert.s, AInsert.t); }
    // One above the integer AMaxSql selects (a key counted up from the
    // largest), 1 without a row.
    qint32 NextKey(const char* AMaxSql)
    {
        Firebird::IMessageMetadata* out = nullptr;
        Firebird::ITransaction* t = nullptr;
        Firebird::IStatement* s = PrepareSelect(AMaxSql, t, out);
        std::vector<unsigned char> row(out->getMessageLength(&st));
        Firebird::IResultSet* rs = s->openCursor(&st, t, nullptr, nullptr, out, 0);
        Check();
        qint32 key = 1;
        if (rs->fetchNext(&st, row.data()) == Firebird::IStatus::RESULT_OK) {
            std::memcpy(&key, row.data() + out->getOffset(&st, 0), 4);
            ++key;
        }
        CloseSelect(rs, out, s, t);
        return key;
    }
    void Check()
    {
        if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
            char text[512];
            master->getUtilInterface()->formatStatus(text, sizeof text, &st);
            st.init();
            throw std::runtime_error(text);
        }
    }
};
