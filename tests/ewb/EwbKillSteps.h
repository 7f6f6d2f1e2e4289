#pragma once
// A kill at every durable step of a paid number. The child prints one label
// and stops after each write of the road, each log entry and each commit:
// there the database file and the day's log are copied as a kill at that
// moment leaves them (nothing more reaches the disk while it is stopped),
// with what the courier had issued by then, into a folder of their own. The
// parent starts again on each copy as the program starts after that kill,
// and checks that every number issued is recorded once, as the road
// promises, and none stranded. One child a platform walks every step.

#include "EwbTestSupport.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbFaultSwitch.h"
#include "ewb/model/EwbActions.h"
#include "ewb/model/EwbAsked.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ewbkillsteps {

// The log lines of the tests, with a stop after each entry reaches the file.
class StepLogLines final : public ewbtest::LogLines {
public:
    static std::function<void(const QString&)>& Hook()
    {
        static std::function<void(const QString&)> hook;
        return hook;
    }
    bool AppendTextToFile(const QString& AFileName, const QString& AText) override
    {
        const bool written = ewbtest::LogLines::AppendTextToFile(AFileName, AText);
        if (written && Hook())
            Hook()(AText.trimmed()
                       .section(QLatin1Char('\n'), 0, 0)
                       .remove(QRegularExpression(QStringLiteral("^\\[[^]]*\\] \\[[^]]*\\] ")))
                       .left(60));
        return written;
    }
};

// What the child had done when it stopped, kept beside the copies.
struct TStepState {
    bool Issued = false; // the courier answered the number request
    bool HandedOut = false; // the label went to the printer
};

// The child's side: from construction to destruction every log entry and
// commit leaves a numbered copy under AOut.
class TStepCopies {
public:
    TStepCopies(const QString& ADbPath, const QString& AOut, std::function<TStepState()> AState)
        : DbPath(ADbPath)
        , Out(AOut)
        , State(std::move(AState))
    {
        zBasicTextFileLog::RegisterLogLinesClass<StepLogLines>();
        StepLogLines::Hook() = [this](const QString& AWhat) { Copy(QStringLiteral("log: ") + AWhat); };
        fb::FaultSwitch::SetAfterCommit([this] { Copy(QStringLiteral("commit")); });
    }
    ~TStepCopies()
    {
        fb::FaultSwitch::SetAfterCommit({});
        StepLogLines::Hook() = nullptr;
        zBasicTextFileLog::RegisterLogLinesClass<ewbtest::LogLines>();
    }
    int Count() const { return N; }

private:
    void Copy(const QString& AWhat)
    {
        const QString dir = QStringLiteral("%1/%2").arg(Out).arg(++N, 3, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        QFile::copy(DbPath, dir + QStringLiteral("/db.fdb"));
        QFile::copy(
            ewbtest::LogLines::Folder() + QStringLiteral("/main.log"), dir + QStringLiteral("/main.log"));
        const TStepState s = State();
        QFile f(dir + QStringLiteral("/step.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(
                QStringLiteral("%1\n%2\n%3\n").arg(int(s.Issued)).arg(int(s.HandedOut)).arg(AWhat).toUtf8());
    }
    QString DbPath;
    QString Out;
    std::function<TStepState()> State;
    int N = 0;
};

// The parent's side: each copy the child ACopies left, started again on
// ADb (the test's connection, given back to AOwnDb at the end). ANumber:
// the master number the courier issues. The steps seen, in order.
inline QStringList RestartAtEachStep(TAnyDB_Firedac_Firebird& ADb, const QString& AOwnDb,
    const QString& ACopies, int ATemplateID, const QString& ANumber, const TAddressRecord& AReceiver,
    const std::function<void()>& AAfterOpen = {})
{
    QStringList seen;
    const QStringList steps = QDir(ACopies).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& step : steps) {
        const QString dir = ACopies + QLatin1Char('/') + step;
        QFile f(dir + QStringLiteral("/step.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dir.toStdString();
        const QStringList state = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const bool issued = state.value(0) == QLatin1String("1");
        const bool handed = state.value(1) == QLatin1String("1");
        seen << state.value(2);
        SCOPED_TRACE(QStringLiteral("after step %1 (%2)").arg(step, state.value(2)).toStdString());

        // The restart: the copy's database and its day's log.
        EXPECT_TRUE(ADb.CloseConnection());
        ADb.SetConnectionParams_Local_UTF8(dir + QStringLiteral("/db.fdb"));
        if (!ADb.OpenConnection(false)) {
            ADD_FAILURE() << ADb.LastExceptionMessage.toStdString();
            continue;
        }
        if (AAfterOpen)
            AAfterOpen();
        QTemporaryDir logs;
        TEwbAsked::LogFolder() = logs.path();
        QFile::copy(dir + QStringLiteral("/main.log"), TEwbAsked::LogFilePath(dtv::Now()));
        TEwbAsked::ResolveOpenRows();
        TEwbAsked::LogFolder().clear();

        const auto count = [&ADb](const QString& ASql) { return ADb.DoSelect_ScalarInt(ASql); };
        const int records = count(QStringLiteral("select count(*) from t_Express_Track where EwbNo='%1' "
                                                 "and coalesce(ChildEwbNo,'')=''")
                                      .arg(ANumber));
        const int open = count(
            QStringLiteral("select count(*) from t_Ewb_Asked where AskedState=%1").arg(EwbAskedState::Asked));
        if (!issued) {
            EXPECT_EQ(records, 0);
        } else {
            // Issued: recorded once, the request closed, and the number
            // either out (printed, possibly printed) or the one the next
            // print of this receiver takes: never bought again, never lost.
            EXPECT_EQ(records, 1);
            EXPECT_EQ(open, 0);
            TExpressTrack track;
            const int id = TEwbUtils::TrackID_ByEwbNo(ATemplateID, ANumber);
            if (id > 0 && track.LoadFromDB(id)) {
                const bool out = track.CopiesCount == EwbState::Printed || track.IsPossiblyPrinted();
                if (handed) {
                    EXPECT_TRUE(out) << track.CopiesCount;
                }
                if (!out) {
                    EXPECT_EQ(TEwbUtils::ObtainedForReceiver(ATemplateID, AReceiver, {}).EwbNo, ANumber);
                }
            }
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(ADb.CloseConnection());
    ADb.SetConnectionParams_Local_UTF8(AOwnDb);
    EXPECT_TRUE(ADb.OpenConnection(false));
    return seen;
}

} // namespace ewbkillsteps
