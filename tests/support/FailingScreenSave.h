#pragma once
// One save of a screen, made the way a user makes it, against a database
// that refuses: for n = 1, 2, ... the n-th statement of the save fails, and
// then its commit. Each time the user must be told why, in the program's
// words and the engine's; the tables the save writes must hold what they
// held and the program must show what it showed; and saving again must
// store exactly what a save that never failed stores. The case's save runs
// once first without a failure, for what it stores and how many statements
// and commits it runs; a save that writes nothing proves nothing and fails
// the case. A refused commit of a read after the save's own commit (a list
// read again) finds the save stored: that, and no more, is checked then.

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "data/firebird/FbFaultSwitch.h"
#include "support/ScriptedUi.h"
#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace failingscreen {

// The press of the save button (or menu item, or key) of the open screen.
using TPress = std::function<void()>;
// What the driver does at the moment the user saves.
using TAtSave = std::function<void(const TPress& APress)>;

struct TCase {
    const char* Name = "";
    // The tables the save may write ("t_Sys", or a select of their rows).
    QStringList Tables;
    // What the program holds and shows of what the save changes.
    std::function<QString()> Shown;
    // Words of what the user is told when the save fails ("保存失败").
    QString Told;
    // The rows and caches the save starts from.
    std::function<void()> Arrange;
    // Opens the screen and types, calls AAtSave with the press of the save,
    // and returns once the screen is closed again.
    std::function<void(const TAtSave& AAtSave)> Drive;
};

// The rows of a table ("t_Hot_Data") or a select, one line each, in the
// order of their first column.
inline QString Rows(TAnyDB& ADb, const QString& ATableOrSelect)
{
    const QString sql = ATableOrSelect.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)
        ? ATableOrSelect
        : QStringLiteral("select * from %1 order by 1").arg(ATableOrSelect);
    ADb.ClearSqlTextAndParams();
    const auto ds = ADb.DoSelect_DataSet(sql);
    if (!ds->Active())
        return QStringLiteral("(not read: %1)").arg(ADb.LastExceptionMessage);
    QStringList lines;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList cells;
        for (int i = 0; i < ds->DataFieldCount(); ++i)
            cells << ds->Fields(i)->AsString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

class TDriver {
public:
    TDriver(TAnyDB& ADb, ScriptedUi& AUi)
        : FDb(ADb)
        , FUi(AUi)
    {
        // Stored times are the same in every run, so a retry's rows can be
        // compared with the clean save's.
        dtv::SetNowOverride(dtv::EncodeDate(2026, 3, 5) + 0.5);
    }
    ~TDriver()
    {
        fb::FaultSwitch::Disarm();
        dtv::SetNowOverride(std::nullopt);
    }
    TDriver(const TDriver&) = delete;
    TDriver& operator=(const TDriver&) = delete;

    void Run(const TCase& ACase)
    {
        SCOPED_TRACE(ACase.Name);
        // The clean save: what it stores, how many statements and commits it runs.
        int writes = 0;
        int commits = 0;
        QString before;
        ACase.Arrange();
        ACase.Drive([&](const TPress& APress) {
            before = AllRows(ACase);
            fb::FaultSwitch::FailWrite(1 << 30);
            APress();
            writes = fb::FaultSwitch::WritesSeen();
            commits = fb::FaultSwitch::CommitsSeen();
            fb::FaultSwitch::Disarm();
        });
        const QString stored = AllRows(ACase);
        const QString shownStored = ACase.Shown();
        ASSERT_GT(writes, 0) << "the save wrote nothing";
        ASSERT_NE(stored, before) << "the save changed nothing";

        for (int n = 1; n <= writes; ++n)
            Attempt(ACase, n, 0, stored, shownStored);
        // Commits after the save's own (a list read again) find it stored.
        for (int k = 1; k <= commits; ++k)
            if (Attempt(ACase, 0, k, stored, shownStored))
                break;
    }

private:
    QString AllRows(const TCase& ACase)
    {
        // What another workstation would read now.
        FDb.CommitTrans();
        QString all;
        for (const QString& t : ACase.Tables)
            all += QStringLiteral("[%1]\n%2\n").arg(t, Rows(FDb, t));
        return all;
    }

    // Fails statement AWrite, or else commit ACommit, of the save. True when
    // that commit came after the save's own, which had stored it.
    bool Attempt(
        const TCase& ACase, int AWrite, int ACommit, const QString& AStored, const QString& AShownStored)
    {
        SCOPED_TRACE((AWrite > 0 ? QStringLiteral("statement %1 refused").arg(AWrite)
                                 : QStringLiteral("commit %1 refused").arg(ACommit))
                         .toStdString());
        // Answers queued for a press that never asked stay out of this one.
        FUi.MessageAnswers.clear();
        FUi.InputAnswers.clear();
        FUi.PathAnswers.clear();
        ACase.Arrange();
        bool pressed = false;
        bool storedBefore = false;
        ACase.Drive([&](const TPress& APress) {
            pressed = true;
            const QString before = AllRows(ACase);
            const QString shownBefore = ACase.Shown();
            const qsizetype messages = FUi.Messages.size();
            const qsizetype hints = FUi.Hints.size();
            if (AWrite > 0)
                fb::FaultSwitch::FailWrite(AWrite);
            else
                fb::FaultSwitch::FailCommit(ACommit);
            APress();
            const bool fired = fb::FaultSwitch::Fired();
            fb::FaultSwitch::Disarm();
            if (!fired) {
                ADD_FAILURE() << "the save ran fewer statements or commits than the clean one";
                return;
            }
            if (ACommit > 0 && AllRows(ACase) == AStored) {
                storedBefore = true;
                return;
            }
            QStringList told;
            for (qsizetype i = messages; i < FUi.Messages.size(); ++i)
                told << FUi.Messages[i].Text;
            for (qsizetype i = hints; i < FUi.Hints.size(); ++i)
                told << FUi.Hints[i];
            const bool toldWhy = std::any_of(told.cbegin(), told.cend(), [&](const QString& AText) {
                return AText.contains(ACase.Told) && AText.contains(fb::FaultSwitch::Message());
            });
            EXPECT_TRUE(toldWhy) << "told: " << told.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(AllRows(ACase).toStdString(), before.toStdString()) << "a failed save left rows behind";
            EXPECT_EQ(ACase.Shown().toStdString(), shownBefore.toStdString())
                << "the program shows what was not stored";
            // The user saves again.
            APress();
        });
        EXPECT_TRUE(pressed) << "the screen offered no save";
        EXPECT_EQ(AllRows(ACase).toStdString(), AStored.toStdString())
            << "the retry did not store exactly once";
        if (!storedBefore) {
            EXPECT_EQ(ACase.Shown().toStdString(), AShownStored.toStdString());
        }
        return storedBefore;
    }

    TAnyDB& FDb;
    ScriptedUi& FUi;
};

} // namespace failingscreen
