#pragma once
// Every write of a paid-number road refused once. An action (obtain and
// print, print again, children, give back) runs first unrefused, to count
// its statements and commits; then, from the same rows each time, once with
// each statement refused and once with each commit refused. Whenever the
// refusal happened the user must be told, and the record must be as the
// road promises: a number the courier issued is recorded once or named in
// what the user was told; a label handed to the printer leaves its record
// printed or possibly printed, never "obtained, not printed"; a number the
// courier took back is never left to print again.

#include "data/firebird/FbFaultSwitch.h"
#include "support/FailingSave.h"
#include "support/ScriptedUi.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace ewbrefused {

// What the courier and the printer did in one run, as the fakes saw it.
struct TDone {
    bool Issued = false; // the courier answered the number request
    bool HandedOut = false; // the label went to the printer
    bool GivenBack = false; // the courier accepted the give-back
};

struct TRoad {
    const char* Name;
    QString Number; // the number the road is about
    std::function<void()> Arrange; // the rows it starts from, written unrefused
    std::function<void()> Run; // what the user does
    std::function<TDone()> Done; // read after the run
    QStringList Children = {}; // the child numbers the courier issues with it
};

// Boxes and hints since AFrom (boxes) and AHintsFrom.
inline QString ToldSince(const ScriptedUi& AUi, qsizetype AFrom, qsizetype AHintsFrom)
{
    QStringList told;
    for (qsizetype i = AFrom; i < AUi.Messages.size(); ++i)
        told << AUi.Messages[i].Caption + u'|' + AUi.Messages[i].Text;
    for (qsizetype i = AHintsFrom; i < AUi.Hints.size(); ++i)
        told << AUi.Hints[i];
    return told.join(QStringLiteral("\n---\n"));
}

// The record as the road promises after a run that told ATold.
inline void ExpectAsPromised(
    const QString& APath, const TRoad& ARoad, const TDone& ADone, const QString& ATold)
{
    const QString of = QStringLiteral("select count(*) from t_Express_Track where EwbNo='%1' "
                                      "and coalesce(ChildEwbNo,'')=''")
                           .arg(ARoad.Number);
    const int records = failingsave::Count(APath, of);
    EXPECT_LE(records, 1);
    if (ADone.Issued) {
        EXPECT_TRUE(records == 1 || ATold.contains(ARoad.Number)) << ATold.toStdString();
        for (const QString& child : ARoad.Children) {
            const int kept = failingsave::Count(APath,
                QStringLiteral("select count(*) from t_Express_Track where ChildEwbNo='%1'").arg(child));
            EXPECT_TRUE(kept == 1 || ATold.contains(child)) << child.toStdString() << ": " << kept;
        }
    }
    if (ADone.HandedOut && records > 0) {
        EXPECT_EQ(failingsave::Count(APath,
                      of
                          + QStringLiteral(" and (CopiesCount=1 or (CopiesCount=0 and EwbContent containing "
                                           "'EwbHandedOut='))")),
            records)
            << "a label out, its record \"obtained, not printed\"";
    }
    if (ADone.GivenBack) {
        EXPECT_EQ(failingsave::Count(APath, of + QStringLiteral(" and CopiesCount<>-1")), 0)
            << "a number taken back, its record left to print";
    }
}

// What the road leaves that the promises are about: the numbers recorded,
// their states and hand-out notes, the requests still open.
inline QString Outcome(const QString& APath, const TRoad& ARoad, const TDone& ADone)
{
    QString text = QStringLiteral("issued %1 out %2 back %3 open %4;")
                       .arg(ADone.Issued)
                       .arg(ADone.HandedOut)
                       .arg(ADone.GivenBack)
                       .arg(failingsave::Count(
                           APath, QStringLiteral("select count(*) from t_Ewb_Asked where AskedState=0")));
    for (const char* state :
        {"CopiesCount=1", "CopiesCount=-1", "CopiesCount=0 and EwbContent containing 'EwbHandedOut='",
            "CopiesCount=0 and not EwbContent containing 'EwbHandedOut='"})
        text += QStringLiteral(" %1").arg(failingsave::Count(APath,
            QStringLiteral("select count(*) from t_Express_Track where EwbNo='%1' and %2")
                .arg(ARoad.Number, QLatin1String(state))));
    return text;
}

// Runs ARoad unrefused, then once for each of its statements and commits
// refused. APath: the database file, read through a connection of its own.
inline void Drive(const TRoad& ARoad, const QString& APath, ScriptedUi& AUi)
{
    SCOPED_TRACE(ARoad.Name);
    ARoad.Arrange();
    const qsizetype before = AUi.Messages.size();
    const qsizetype hintsBefore = AUi.Hints.size();
    fb::FaultSwitch::FailWrite(1 << 30);
    ARoad.Run();
    const int writes = fb::FaultSwitch::WritesSeen();
    const int commits = fb::FaultSwitch::CommitsSeen();
    fb::FaultSwitch::Disarm();
    const TDone unrefused = ARoad.Done();
    ExpectAsPromised(APath, ARoad, unrefused, ToldSince(AUi, before, hintsBefore));
    const QString outcome = Outcome(APath, ARoad, unrefused);
    ASSERT_GT(writes, 0) << ToldSince(AUi, before, hintsBefore).toStdString();

    const auto refused = [&](const QString& AWhat, const std::function<void()>& AArm) {
        SCOPED_TRACE(AWhat.toStdString());
        ARoad.Arrange();
        const qsizetype from = AUi.Messages.size();
        const qsizetype hintsFrom = AUi.Hints.size();
        AArm();
        ARoad.Run();
        const bool fired = fb::FaultSwitch::Fired();
        fb::FaultSwitch::Disarm();
        AUi.MessageAnswers.clear();
        if (!fired)
            return;
        const QString told = ToldSince(AUi, from, hintsFrom);
        const TDone done = ARoad.Done();
        // Told: a failure, or a label that did not print and will print
        // again on its number. Untold only where the refusal changed
        // nothing (a read retried).
        if (!told.contains(QStringLiteral("失败")) && !told.contains(QStringLiteral("没有保存"))
            && !told.contains(QStringLiteral("无法保存")) && !told.contains(QStringLiteral("没有打印"))
            && !told.contains(fb::FaultSwitch::Message())) {
            EXPECT_EQ(Outcome(APath, ARoad, done).toStdString(), outcome.toStdString())
                << "a refused write not told: " << told.toStdString();
        }
        ExpectAsPromised(APath, ARoad, done, told);
    };
    for (int n = 1; n <= writes && !::testing::Test::HasFailure(); ++n)
        refused(QStringLiteral("statement %1 of %2 refused").arg(n).arg(writes),
            [n] { fb::FaultSwitch::FailWrite(n); });
    for (int k = 1; k <= commits && !::testing::Test::HasFailure(); ++k)
        refused(QStringLiteral("commit %1 of %2 refused").arg(k).arg(commits),
            [k] { fb::FaultSwitch::FailCommit(k); });
}

} // namespace ewbrefused
