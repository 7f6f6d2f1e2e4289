#include "support/FailingSave.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/firebird/FbFaultSwitch.h"

#include <QApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace failingsave {

namespace {

// A connection of the test's own to the database file.
struct TReader {
    TAnyDBConnection Connection;
    TAnyDB_Firedac_Firebird Db;
    explicit TReader(const QString& APath)
    {
        Db.BindConnection(&Connection);
        Db.SetConnectionParams_Local_UTF8(APath);
        Opened = Db.OpenConnection(false);
    }
    bool Opened = false;
};

QStringList Rows(TAnyDB& ADb, const QString& ASql)
{
    QStringList rows;
    ADb.ClearSqlTextAndParams();
    const std::unique_ptr<TDataSet> set = ADb.DoSelect_DataSet(ASql);
    if (!set || !set->Active()) {
        ADD_FAILURE() << ASql.toStdString() << "\n" << ADb.LastExceptionMessage.toStdString();
        return rows;
    }
    for (set->First(); !set->Eof(); set->Next()) {
        QStringList cells;
        for (int i = 0; i < set->FieldCount(); ++i)
            cells << set->Fields(i)->AsString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// A box as the user sees it: its caption over its text.
QString Box(const ShownMessage& AMessage)
{
    return AMessage.Caption.isEmpty() ? AMessage.Text
                                      : QStringLiteral("[%1] %2").arg(AMessage.Caption, AMessage.Text);
}

// The boxes shown since AFrom that say a save failed ("失败" in their
// caption or text), joined ("" for none).
QString FailureTold(const ScriptedUi& AUi, qsizetype AFrom)
{
    QStringList told;
    for (qsizetype i = AFrom; i < AUi.Messages.size(); ++i)
        if (Box(AUi.Messages[i]).contains(QStringLiteral("失败")))
            told << Box(AUi.Messages[i]);
    return told.join(QStringLiteral("\n---\n"));
}

QString ShownSince(const ScriptedUi& AUi, qsizetype AFrom)
{
    QStringList shown;
    for (qsizetype i = AFrom; i < AUi.Messages.size(); ++i)
        shown << Box(AUi.Messages[i]);
    return shown.isEmpty() ? QStringLiteral("(nothing)") : shown.join(QStringLiteral("\n---\n"));
}

// The failed parts of the running test so far.
int Failures()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

QString Round(const QString& ASql, int ARound)
{
    return QString(ASql).replace(QStringLiteral("%1"), QString::number(ARound));
}

int StoredCount(const TSave& ASave, const TPlace& APlace, int ARound)
{
    return ASave.StoredBy ? ASave.StoredBy(ARound) : Count(APlace.Path, Round(ASave.Stored, ARound));
}

// After a save the switch refused: told, still open, nothing stored, no
// transaction left for a later commit to store.
void ExpectRefused(const TPlace& APlace, const TWindow& AWindow, const TTables& ABefore, qsizetype AFrom)
{
    EXPECT_FALSE(FailureTold(APlace.Ui, AFrom).isEmpty())
        << "the user was not told the save failed; shown: " << ShownSince(APlace.Ui, AFrom).toStdString();
    if (AWindow.Editing) {
        EXPECT_TRUE(AWindow.Editing()) << "the window closed as if saved";
    }
    EXPECT_FALSE(APlace.Connection.InTransaction()) << "a transaction was left open";
    EXPECT_EQ(Difference(ABefore, ReadAll(APlace.Path)).toStdString(), "");
}

void ExpectStoredOnce(
    const TPlace& APlace, const TSave& ASave, const TWindow& AWindow, int ARound, qsizetype AFrom)
{
    EXPECT_EQ(FailureTold(APlace.Ui, AFrom).toStdString(), "");
    EXPECT_EQ(StoredCount(ASave, APlace, ARound), 1)
        << "shown: " << ShownSince(APlace.Ui, AFrom).toStdString();
    if (AWindow.Editing) {
        EXPECT_FALSE(AWindow.Editing()) << "the window stayed open";
    }
    EXPECT_FALSE(APlace.Connection.InTransaction()) << "a transaction was left open";
}

} // namespace

TTables ReadAll(const QString& APath)
{
    TTables tables;
    TReader reader(APath);
    if (!reader.Opened) {
        ADD_FAILURE() << "cannot read " << APath.toStdString();
        return tables;
    }
    const QStringList names = Rows(reader.Db,
        QStringLiteral("select trim(rdb$relation_name) from rdb$relations where "
                       "coalesce(rdb$system_flag, 0)=0 and rdb$view_blr is null order by 1"));
    for (const QString& name : names) {
        QStringList rows = Rows(reader.Db, QStringLiteral("select * from %1").arg(name));
        rows.sort();
        tables.insert(name, rows);
    }
    reader.Db.CloseConnection();
    return tables;
}

QString Difference(const TTables& ABefore, const TTables& AAfter)
{
    QStringList lines;
    QSet<QString> names(ABefore.keyBegin(), ABefore.keyEnd());
    for (auto it = AAfter.keyBegin(); it != AAfter.keyEnd(); ++it)
        names.insert(*it);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    for (const QString& name : sorted) {
        const QStringList before = ABefore.value(name);
        const QStringList after = AAfter.value(name);
        for (const QString& row : before)
            if (before.count(row) > after.count(row))
                lines << QStringLiteral("%1 - %2").arg(name, row);
        for (const QString& row : after)
            if (after.count(row) > before.count(row))
                lines << QStringLiteral("%1 + %2").arg(name, row);
    }
    lines.removeDuplicates();
    return lines.join(u'\n');
}

int Count(const QString& APath, const QString& ASql)
{
    TReader reader(APath);
    if (!reader.Opened)
        return -1;
    reader.Db.ClearSqlTextAndParams();
    bool ok = false;
    const int n = reader.Db.DoSelect_ScalarInt(ASql, ok);
    EXPECT_TRUE(ok) << ASql.toStdString() << "\n" << reader.Db.LastExceptionMessage.toStdString();
    reader.Db.CloseConnection();
    return n;
}

void Drive(const TSave& ASave, const TPlace& APlace)
{
    SCOPED_TRACE(ASave.Name);
    fb::FaultSwitch::Disarm();
    // A save that failed once is not driven on: what follows would only
    // repeat that failure.
    const int failedBefore = Failures();
    const auto failed = [failedBefore] { return Failures() > failedBefore; };
    // A refusal the save outlived, told nothing and stored: in round 1 only
    // its log row's (stored without it). In round 2 a refused commit that
    // fell after the save (a read that follows it, its log's): round 1 has
    // shown that no write after the first commit stores anything but the
    // log, so a save stored whole is the only one possible. Either way the
    // round ends, stored.
    const auto outlived = [&](const TTables& ABefore, const TWindow& AWindow, int ARound, qsizetype AFrom) {
        if (!FailureTold(APlace.Ui, AFrom).isEmpty() || StoredCount(ASave, APlace, ARound) != 1)
            return false;
        if (ARound == 1) {
            EXPECT_TRUE(ASave.Logs) << "the save outlived a refused write and stored";
            EXPECT_EQ(
                ABefore.value(QStringLiteral("T_LOG")), ReadAll(APlace.Path).value(QStringLiteral("T_LOG")))
                << "the save outlived a refused write that was not its log's";
        }
        ExpectStoredOnce(APlace, ASave, AWindow, ARound, AFrom);
        return true;
    };
    // One round: a window opened afresh, saved with the Nth write (round 1)
    // or commit (round 2) refused, N = 1, 2, ... until the switch no longer
    // reaches the save, which then stores.
    const auto round = [&](int ARound) {
        const char* what = ARound == 1 ? "write" : "commit";
        SCOPED_TRACE(QStringLiteral("round %1: each %2 refused in turn").arg(ARound).arg(what).toStdString());
        const TTables before = ReadAll(APlace.Path);
        ASSERT_EQ(StoredCount(ASave, APlace, ARound), 0);
        TWindow window = ASave.Open(ARound);
        ASSERT_TRUE(window.Save);
        for (int n = 1;; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 %2 refused").arg(what).arg(n).toStdString());
            ASSERT_LE(n, MostWrites) << "the save never stopped failing";
            const qsizetype from = APlace.Ui.Messages.size();
            if (ARound == 1)
                fb::FaultSwitch::FailWrite(n);
            else
                fb::FaultSwitch::FailCommit(n);
            window.Save();
            QApplication::processEvents();
            const bool fired = fb::FaultSwitch::Fired();
            fb::FaultSwitch::Disarm();
            if (!fired) {
                // Past its last write or commit: saved again as after any
                // failure, it ran whole and stored.
                ASSERT_GT(n, 1) << "the save neither wrote nor committed";
                ExpectStoredOnce(APlace, ASave, window, ARound, from);
                return;
            }
            if (outlived(before, window, ARound, from))
                return;
            ExpectRefused(APlace, window, before, from);
            if (failed())
                return;
        }
    };
    round(1);
    if (!failed())
        round(2);
}

} // namespace failingsave
