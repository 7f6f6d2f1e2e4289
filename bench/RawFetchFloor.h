#pragma once
// The floor of reading rows: a select through the Firebird client's own OO
// interface with no project code, every column of every row taken out of
// the output message by its type (texts decoded from UTF-8, as any caller
// needs them), nothing kept.

#include "FirebirdRawClient.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rawfetchfloor {

// The number of rows ASql gave.
inline int Fetch(TFirebirdRawClient& AC, const char* ASql)
{
    using namespace Firebird;
    ITransaction* t = nullptr;
    IMessageMetadata* out = nullptr;
    IStatement* s = AC.PrepareSelect(ASql, t, out);
    const unsigned columns = out->getCount(&AC.st);
    std::vector<unsigned> off(columns);
    std::vector<unsigned> nul(columns);
    std::vector<unsigned> type(columns);
    std::vector<unsigned> length(columns);
    for (unsigned i = 0; i < columns; ++i) {
        off[i] = out->getOffset(&AC.st, i);
        nul[i] = out->getNullOffset(&AC.st, i);
        type[i] = out->getType(&AC.st, i) & ~1u;
        length[i] = out->getLength(&AC.st, i);
    }
    AC.Check();
    std::vector<unsigned char> buf(out->getMessageLength(&AC.st));
    IResultSet* rs = s->openCursor(&AC.st, t, nullptr, nullptr, out, 0);
    AC.Check();
    int rows = 0;
    while (rs->fetchNext(&AC.st, buf.data()) == IStatus::RESULT_OK) {
        const unsigned char* b = buf.data();
        for (unsigned i = 0; i < columns; ++i) {
            qint16 isNull = 0;
            std::memcpy(&isNull, b + nul[i], 2);
            if (isNull)
                continue;
            const unsigned char* v = b + off[i];
            switch (type[i]) {
            case SQL_VARYING: {
                quint16 len = 0;
                std::memcpy(&len, v, 2);
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(v + 2), len));
                break;
            }
            case SQL_TEXT:
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(v), length[i]));
                break;
            case SQL_SHORT: {
                qint16 x = 0;
                std::memcpy(&x, v, 2);
                benchmark::DoNotOptimize(x);
                break;
            }
            case SQL_LONG: {
                qint32 x = 0;
                std::memcpy(&x, v, 4);
                benchmark::DoNotOptimize(x);
                break;
            }
            default: { // 64-bit numbers, doubles, time stamps
                qint64 x = 0;
                std::memcpy(&x, v, std::min<unsigned>(8, length[i]));
                benchmark::DoNotOptimize(x);
                break;
            }
            }
        }
        ++rows;
    }
    AC.CloseSelect(rs, out, s, t);
    return rows;
}

} // namespace rawfetchfloor
