#pragma once
// The Firebird client's own OO interface for the database floors: the
// master, a status that throws on errors, the provider and one attachment
// (created or attached by the caller), detached and released at the end.

#include "data/firebird/FbConnection.h"

#include <QString>

#include <firebird/Interface.h>

#include <stdexcept>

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
