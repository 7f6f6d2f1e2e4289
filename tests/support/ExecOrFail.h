#pragma once
// A test's own statement on the database object: a statement the engine
// refuses fails the test where it ran (a delete of no rows does not).

#include "data/AnyDB.h"

#include <QString>

#include <gtest/gtest.h>

inline void ExecOrFail(TAnyDB& ADB, const QString& ASql)
{
    (void)ADB.DoExecNonQuery(ASql);
    EXPECT_FALSE(ADB.LastExecutionFailed()) << ASql.toStdString() << "\n"
                                            << ADB.LastExceptionMessage.toStdString();
}
