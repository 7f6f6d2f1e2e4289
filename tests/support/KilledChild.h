#pragma once
// The kill tests' child: this test program run again on one gtest filter,
// with environment variables naming what it does and where it stops. It
// says "CUT …" where it stops and waits; it is killed (SIGKILL) there.

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace killedchild {

// What the child printed before it reached its cut or its end ("DONE").
struct TKilledChild {
    QString Said;
    // The value of a line "KEY value" the child printed; "" when none.
    QString ValueOf(const QString& AKey) const
    {
        for (const QString& line : Said.split(QLatin1Char('\n')))
            if (line.startsWith(AKey + QLatin1Char(' ')))
                return line.mid(AKey.size() + 1).trimmed();
        return QString();
    }
};

inline TKilledChild RunChildUntilCut(const QString& AFilter, const QMap<QString, QString>& AEnvironment)
{
    QTemporaryDir locks;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = AEnvironment.cbegin(); it != AEnvironment.cend(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=") + AFilter, QStringLiteral("--gtest_brief=1")});
    QByteArray out;
    // No time limit: on a busy machine the child may need minutes to reach
    // its cut; a hung one is left to the test's own timeout.
    while (!out.contains("CUT ") && !out.contains("DONE") && child.waitForReadyRead(-1))
        out += child.readAllStandardOutput();
    child.kill();
    child.waitForFinished(-1);
    out += child.readAllStandardOutput();
    return {QString::fromUtf8(out)};
}

inline TKilledChild RunChildUntilCut(const QString& AFilter, const QString& AVariable, const QString& AValue)
{
    return RunChildUntilCut(AFilter, {{AVariable, AValue}});
}

// The child's side: says where it stopped and waits to be killed there.
[[noreturn]] inline void StopHere(const char* ACut)
{
    std::printf("CUT %s\n", ACut);
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    std::_Exit(1);
}

} // namespace killedchild
