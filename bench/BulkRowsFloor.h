#pragma once
// The floor of the database benchmarks on the table "bulk" (INTEGER,
// VARCHAR(100) Chinese, INTEGER, NUMERIC(18,4)): the Firebird client's own
// OO interface with no project code, one prepared statement whose input
// message is filled byte by byte, and a cursor whose rows are read from the
// output message (the text decoded from UTF-8, as any caller needs it).

#include "FirebirdRawClient.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace bulkrowsfloor {

inline QString Name(int AIndex)
{
    return QStringLiteral("收件人张三北京市朝阳区建国路%1号").arg(AIndex);
}

// Where each of the 4 columns and its null flag sit in the message.
inline void Offsets(
    TFirebirdRawClient& AC, Firebird::IMessageMetadata* AMeta, unsigned* AOffsets, unsigned* ANulls)
{
    for (unsigned i = 0; i < 4; ++i) {
        AOffsets[i] = AMeta->getOffset(&AC.st, i);
        ANulls[i] = AMeta->getNullOffset(&AC.st, i);
    }
    AC.Check();
}

// Rows 0 .. ARows-1 in one transaction.
inline void Fill(TFirebirdRawClient& AC, int ARows)
{
    using namespace Firebird;
    ITransaction* t = AC.att->startTransaction(&AC.st, 0, nullptr);
    AC.Check();
    IStatement* s
        = AC.att->prepare(&AC.st, t, 0, "insert into bulk (id, name, qty, price) values (?, ?, ?, ?)", 3, 0);
    AC.Check();
    IMessageMetadata* in = s->getInputMetadata(&AC.st);
    AC.Check();
    std::vector<unsigned char> buf(in->getMessageLength(&AC.st));
    unsigned off[4];
    unsigned nul[4];
    Offsets(AC, in, off, nul);
    for (int i = 0; i < ARows; ++i) {
        unsigned char* b = buf.data();
        const qint32 id = i;
        std::memcpy(b + off[0], &id, 4);
        const QByteArray name = Name(i).toUtf8();
        const quint16 len = quint16(name.size());
        std::memcpy(b + off[1], &len, 2);
        std::memcpy(b + off[1] + 2, name.constData(), len);
        const qint32 qty = i % 97;
        std::memcpy(b + off[2], &qty, 4);
        const qint64 price = qint64(i) * 12345 + 6789;
        std::memcpy(b + off[3], &price, 8);
        for (unsigned n : nul)
            std::memset(b + n, 0, 2);
        s->execute(&AC.st, t, in, b, nullptr, nullptr);
        AC.Check();
    }
    AC.CloseInsert(in, s, t);
}

// Every row read; the count.
inline int Select(TFirebirdRawClient& AC)
{
    using namespace Firebird;
    ITransaction* t = nullptr;
    IMessageMetadata* out = nullptr;
    IStatement* s = AC.PrepareSelect("select id, name, qty, price from bulk", t, out);
    std::vector<unsigned char> buf(out->getMessageLength(&AC.st));
    unsigned off[4];
    unsigned nul[4];
    Offsets(AC, out, off, nul);
    IResultSet* rs = s->openCursor(&AC.st, t, nullptr, nullptr, out, 0);
    AC.Check();
    int rows = 0;
    while (rs->fetchNext(&AC.st, buf.data()) == IStatus::RESULT_OK) {
        const unsigned char* b = buf.data();
        qint32 id = 0;
        qint32 qty = 0;
        qint64 price = 0;
        quint16 len = 0;
        std::memcpy(&id, b + off[0], 4);
        std::memcpy(&len, b + off[1], 2);
        QString name = QString::fromUtf8(reinterpret_cast<const char*>(b + off[1] + 2), len);
        std::memcpy(&qty, b + off[2], 4);
        std::memcpy(&price, b + off[3], 8);
        for (unsigned n : nul)
            benchmark::DoNotOptimize(*reinterpret_cast<const qint16*>(b + n));
        benchmark::DoNotOptimize(id);
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(qty);
        benchmark::DoNotOptimize(price);
        ++rows;
    }
    AC.CloseSelect(rs, out, s, t);
    return rows;
}

} // namespace bulkrowsfloor
