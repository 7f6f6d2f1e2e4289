#pragma once
// How many rows of one table this connection has read so far (by scan and
// by index), from the engine's monitoring tables: a test takes it before
// and after a step to see what the step read. The running transaction is
// committed first, so the count is fresh.

#include "data/AnyDB.h"

#include <QString>

inline int RowsRead(TAnyDB& ADb, const QString& ATable)
{
    ADb.CommitTrans();
    ADb.ClearSqlTextAndParams();
    const int rows = ADb.DoSelect_ScalarInt(
        QStringLiteral("select coalesce(sum(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) "
                       "from MON$ATTACHMENTS a join MON$TABLE_STATS t on t.MON$STAT_ID = a.MON$STAT_ID "
                       "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                       "where a.MON$ATTACHMENT_ID = current_connection and t.MON$TABLE_NAME = '%1'")
            .arg(ATable.toUpper()));
    ADb.CommitTrans();
    return rows;
}
