#include "support/FailingSave.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/firebird/FbFaultSwitch.h"
#include "utils/text/DateTimeValue.h"

#include <QApplication>
#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <optional>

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

QStringList RowList(TAnyDB& ADb, const QString& ASql)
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

// What the user was told since AFrom (boxes, then hints), joined.
QStringList ToldSince(const ScriptedUi& AUi, qsizetype AFrom, qsizetype AHintsFrom)
{
    QStringList told;
    for (qsizetype i = AFrom; i < AUi.Messages.size(); ++i)
        told << Box(AUi.Messages[i]);
    for (qsizetype i = AHintsFrom; i < AUi.Hints.size(); ++i)
        told << AUi.Hints[i];
    return told;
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

// Answers queued for a press that never asked stay out of the next one.
void ClearAnswers(ScriptedUi& AUi)
{
    AUi.MessageAnswers.clear();
    AUi.InputAnswers.clear();
    AUi.PathAnswers.clear();
}

// Where the user is: what was told before the press, what was shown.
struct TMark {
    qsizetype Messages = 0;
    qsizetype Hints = 0;
};

TMark MarkOf(const ScriptedUi& AUi)
{
    return {AUi.Messages.size(), AUi.Hints.size()};
}

QString SelectOf(const QString& ATableOrSelect)
{
    return ATableOrSelect.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)
        ? ATableOrSelect
        : QStringLiteral("select * from %1 order by 1").arg(ATableOrSelect);
}

// The rows of a table or a select, as committed: read through a
// connection of the test's own.
QStringList RowsOf(const QString& APath, const QString& ATableOrSelect)
{
    TReader reader(APath);
    if (!reader.Opened) {
        ADD_FAILURE() << "cannot read " << APath.toStdString();
        return {};
    }
    QStringList rows = RowList(reader.Db, SelectOf(ATableOrSelect));
    reader.Db.CloseConnection();
    return rows;
}

// A Screen's tables, as committed.
QString TableRows(const TSave& ASave, const TPlace& APlace)
{
    QString all;
    for (const QString& t : ASave.Tables)
        all += QStringLiteral("[%1]\n%2\n").arg(t, RowsOf(APlace.Path, t).join(u'\n'));
    return all;
}

// The lists and caches the program shows, and what the save shows of its own.
QString ShownBy(const TSave& ASave, const TPlace& APlace)
{
    return QStringLiteral("%1\n[the save's own]\n%2")
        .arg(APlace.Shown ? APlace.Shown() : QString(), ASave.Shown ? ASave.Shown() : QString());
}

// After a save the switch refused: told why, still open, nothing stored or
// shown that was not stored, no transaction left for a later commit to
// store.
void ExpectRefused(const TPlace& APlace, const TSave& ASave, const std::function<bool()>& AEditing,
    const TTables& ABefore, const QString& AShownBefore, const TMark& AFrom)
{
    const QStringList told = ToldSince(APlace.Ui, AFrom.Messages, AFrom.Hints);
    const bool toldWhy = std::any_of(told.cbegin(), told.cend(), [&](const QString& AText) {
        return AText.contains(ASave.Told) && AText.contains(fb::FaultSwitch::Message());
    });
    EXPECT_TRUE(toldWhy) << "the user was not told the save failed, and why (\"" << ASave.Told.toStdString()
                         << "\" and the engine's words); told: "
                         << (told.isEmpty() ? std::string("(nothing)")
                                            : told.join(QStringLiteral("\n---\n")).toStdString());
    if (AEditing) {
        EXPECT_TRUE(AEditing()) << "the window closed as if saved";
    }
    EXPECT_FALSE(APlace.Connection.InTransaction()) << "a transaction was left open";
    EXPECT_EQ(Difference(ABefore, ReadAll(APlace.Path)).toStdString(), "")
        << "a failed save left rows behind";
    EXPECT_EQ(ShownBy(ASave, APlace).toStdString(), AShownBefore.toStdString())
        << "the program shows what was not stored";
}

int StoredCount(const TSave& ASave, const TPlace& APlace, int ARound, const QString& AScreenStored)
{
    if (ASave.Screen)
        return TableRows(ASave, APlace) == AScreenStored ? 1 : 0;
    return ASave.StoredBy ? ASave.StoredBy(ARound) : Count(APlace.Path, Round(ASave.Stored, ARound));
}

void ExpectStoredOnce(const TPlace& APlace, const std::function<bool()>& AEditing, int ACount,
    qsizetype AFrom, const QString& AStoredNow = QString())
{
    EXPECT_EQ(FailureTold(APlace.Ui, AFrom).toStdString(), "");
    EXPECT_EQ(ACount, 1) << "shown: " << ShownSince(APlace.Ui, AFrom).toStdString() << "\n"
                         << AStoredNow.toStdString();
    if (AEditing) {
        EXPECT_FALSE(AEditing()) << "the window stayed open";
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
    const QStringList names = RowList(reader.Db,
        QStringLiteral("select trim(rdb$relation_name) from rdb$relations where "
                       "coalesce(rdb$system_flag, 0)=0 and rdb$view_blr is null order by 1"));
    for (const QString& name : names) {
        QStringList rows = RowList(reader.Db, QStringLiteral("select * from %1").arg(name));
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

QString Rows(TAnyDB& ADb, const QString& ATableOrSelect)
{
    ADb.CommitTrans();
    return RowList(ADb, SelectOf(ATableOrSelect)).join(u'\n');
}

QString EntityText(const TKestBaseEntityInfo& AEntity)
{
    const QMetaObject* meta = AEntity.GetEntityInfoClass();
    if (!meta)
        meta = AEntity.GadgetMetaObject();
    QStringList cells;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        cells << QStringLiteral("%1=%2").arg(
            QString::fromLatin1(p.name()), p.readOnGadget(&AEntity).toString());
    }
    return cells.join(u'|');
}

TSave OnScreen(const char* AName, const QStringList& ATables, const std::function<QString()>& AShown,
    const QString& ATold, const std::function<void()>& AArrange,
    const std::function<void(const TAtSave&)>& AScreen)
{
    TSave save {AName, {}, {}};
    save.Screen = AScreen;
    save.Tables = ATables;
    save.Arrange = AArrange;
    save.Told = ATold;
    save.Shown = AShown;
    return save;
}

void Drive(const TSave& ASave, const TPlace& APlace)
{
    SCOPED_TRACE(ASave.Name);
    fb::FaultSwitch::Disarm();
    const bool screen = bool(ASave.Screen);
    // A screen's stored times are the same in every run, so a round's rows
    // can be compared with the unrefused save's.
    if (screen)
        dtv::SetNowOverride(dtv::EncodeDate(2026, 3, 5) + 0.5);
    const std::shared_ptr<void> restoreNow(nullptr, [screen](void*) {
        if (screen)
            dtv::SetNowOverride(std::nullopt);
    });
    // A save that failed once is not driven on: what follows would only
    // repeat that failure.
    const int failedBefore = Failures();
    const auto failed = [failedBefore] { return Failures() > failedBefore; };

    // A screen's save, unrefused: what it stores and shows.
    QString screenStored;
    QString screenShown;
    if (screen) {
        SCOPED_TRACE("the save unrefused");
        ClearAnswers(APlace.Ui);
        ASave.Arrange();
        QString before;
        int writes = 0;
        ASave.Screen([&](const TPress& APress) {
            before = TableRows(ASave, APlace);
            fb::FaultSwitch::FailWrite(1 << 30);
            APress();
            writes = fb::FaultSwitch::WritesSeen();
            fb::FaultSwitch::Disarm();
        });
        screenStored = TableRows(ASave, APlace);
        screenShown = ShownBy(ASave, APlace);
        ASSERT_GT(writes, 0) << "the save wrote nothing";
        ASSERT_NE(screenStored, before) << "the save changed nothing";
    }
    const auto stored = [&](int ARound) { return StoredCount(ASave, APlace, ARound, screenStored); };

    // A refusal the save outlived, told nothing and stored: in round 1 only
    // its log row's (stored without it). In round 2 a refused commit that
    // fell after the save (a read that follows it, its log's): round 1 has
    // shown that no write after the first commit stores anything but the
    // log, so a save stored whole is the only one possible. Either way the
    // round ends, stored.
    const auto outlived
        = [&](const TTables& ABefore, const std::function<bool()>& AEditing, int ARound, qsizetype AFrom) {
              if (!FailureTold(APlace.Ui, AFrom).isEmpty() || stored(ARound) != 1)
                  return false;
              if (ARound == 1) {
                  EXPECT_TRUE(ASave.Logs) << "the save outlived a refused write and stored";
                  EXPECT_EQ(ABefore.value(QStringLiteral("T_LOG")),
                      ReadAll(APlace.Path).value(QStringLiteral("T_LOG")))
                      << "the save outlived a refused write that was not its log's";
              }
              ExpectStoredOnce(APlace, AEditing, stored(ARound), AFrom);
              return true;
          };
    // One round: each write (round 1) or commit (round 2) refused in turn,
    // N = 1, 2, ..., until the switch no longer reaches the save, which then
    // stores. A window the test keeps is opened once and saved again after
    // each refusal; a screen is arranged and opened afresh for each N, and
    // saved once more, unrefused, after its refusal.
    const auto round = [&](int ARound) {
        const char* what = ARound == 1 ? "write" : "commit";
        SCOPED_TRACE(QStringLiteral("round %1: each %2 refused in turn").arg(ARound).arg(what).toStdString());
        enum class TAfter { Stored, Refused, Failed };
        // The Nth refused: what the press left.
        const auto attempt = [&](int n, const TPress& APress, const std::function<bool()>& AEditing,
                                 const TTables& ABefore, const QString& AShownBefore) {
            SCOPED_TRACE(QStringLiteral("%1 %2 refused").arg(what).arg(n).toStdString());
            const TMark from = MarkOf(APlace.Ui);
            if (ARound == 1)
                fb::FaultSwitch::FailWrite(n);
            else
                fb::FaultSwitch::FailCommit(n);
            APress();
            QApplication::processEvents();
            const bool fired = fb::FaultSwitch::Fired();
            fb::FaultSwitch::Disarm();
            if (!fired) {
                // Past its last write or commit: saved again as after any
                // failure, it ran whole and stored.
                EXPECT_GT(n, 1) << "the save neither wrote nor committed";
                ExpectStoredOnce(APlace, AEditing, stored(ARound), from.Messages,
                    screen ? QStringLiteral("stored:\n%1\nthe unrefused save stored:\n%2")
                                 .arg(TableRows(ASave, APlace), screenStored)
                           : QString());
                return TAfter::Stored;
            }
            if (outlived(ABefore, AEditing, ARound, from.Messages))
                return TAfter::Stored;
            ExpectRefused(APlace, ASave, AEditing, ABefore, AShownBefore, from);
            return failed() ? TAfter::Failed : TAfter::Refused;
        };
        if (!screen) {
            const TTables before = ReadAll(APlace.Path);
            ASSERT_EQ(stored(ARound), 0);
            TWindow window = ASave.Open(ARound);
            ASSERT_TRUE(window.Save);
            const QString shownBefore = ShownBy(ASave, APlace);
            for (int n = 1;; ++n) {
                ASSERT_LE(n, MostWrites) << "the save never stopped failing";
                if (attempt(n, window.Save, window.Editing, before, shownBefore) != TAfter::Refused)
                    return;
            }
        }
        for (int n = 1;; ++n) {
            ASSERT_LE(n, MostWrites) << "the save never stopped failing";
            ClearAnswers(APlace.Ui);
            ASave.Arrange();
            const TTables before = ReadAll(APlace.Path);
            ASSERT_EQ(stored(ARound), 0);
            bool pressed = false;
            TAfter after = TAfter::Failed;
            ASave.Screen([&](const TPress& APress) {
                pressed = true;
                after = attempt(n, APress, {}, before, ShownBy(ASave, APlace));
                if (after != TAfter::Refused)
                    return;
                // The user saves again.
                const qsizetype from = APlace.Ui.Messages.size();
                APress();
                QApplication::processEvents();
                ExpectStoredOnce(APlace, {}, stored(ARound), from);
            });
            EXPECT_TRUE(pressed) << "the screen offered no save";
            if (failed())
                return;
            EXPECT_EQ(ShownBy(ASave, APlace).toStdString(), screenShown.toStdString())
                << "the program does not show what the save stored";
            if (after != TAfter::Refused)
                return;
        }
    };
    round(1);
    if (!failed())
        round(2);
}

} // namespace failingsave
