/*
 * Checks the statement log against a temporary folder and a frozen clock, so that the file name,
 * the head line and the written text can be compared exactly. The executable name and the time are
 * process-wide overrides: the fixture sets them before each test and takes them back afterwards.
 * Logging is switched on inside the tests that need it, since the first test expects it to be off.
 */
#include "data/AnyDBLog.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/DateTimeValue.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace anydblogtest_detail {

class AnyDBLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.path() + u"/ParcelPrinter"_qs);
        // The frozen time gives the file name 2024-01-05.log, and its 45 milliseconds appear as
        // 045 in the head.
        dtv::SetNowOverride(dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(13, 7, 9, 45));
    }

    void TearDown() override
    {
        // The switch is static, so a test that left it on would change the next one.
        TAnyDBLog::SetEnabled(false);
        TApplicationHelper::SetExeName(QString());
        dtv::SetNowOverride(std::nullopt);
    }

    // A file that cannot be opened reads as empty text.
    QString Read() const
    {
        QFile f(dir.filePath(u"Log/AnyDB/2024-01-05.log"_qs));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

TEST_F(AnyDBLog, OffByDefaultAndThenTouchesNothing)
{
    EXPECT_FALSE(TAnyDBLog::Enabled());
    EXPECT_FALSE(TAnyDBLog::WriteLog(u"Update t Set A=:A "_qs, u"TAnyParamList.GetUpdateSqlText"_qs));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Log"_qs)));
}

TEST_F(AnyDBLog, EntriesAreAppendedToTheDaysFile)
{
    TAnyDBLog::SetEnabled(true);
    EXPECT_EQ(TAnyDBLog::LogFileName(), dir.path() + u"/Log/AnyDB/2024-01-05.log"_qs);
    const QString head
        = u"【"_qs + QSysInfo::machineHostName().trimmed() + u"】【2024-01-05 13:07:09:045】"_qs;

    // An update clause: the action on the head line, the clause trimmed below it.
    EXPECT_TRUE(TAnyDBLog::WriteLog(
        u"Update t_Jxc_Sales Set FriendName=:FriendName "_qs, u"TAnyParamList.GetUpdateSqlText"_qs));
    // An empty statement is written too; without an action the text follows the head.
    EXPECT_TRUE(TAnyDBLog::WriteLog(QString(), u"TAnyParamList.GetInsertSqlText"_qs));
    // Leading blanks stay, while the line break at the end is not doubled.
    EXPECT_TRUE(TAnyDBLog::WriteLog(u"  select 1\r\n"_qs, QString()));
    // Values never show: an expression with a literal password is masked.
    EXPECT_TRUE(TAnyDBLog::WriteLog(u"Update t_User Set Pwd='abc'"_qs, QString()));

    EXPECT_EQ(Read(),
        head + u"TAnyParamList.GetUpdateSqlText\r\nUpdate t_Jxc_Sales Set FriendName=:FriendName\r\n"_qs
            + head + u"TAnyParamList.GetInsertSqlText\r\n"_qs + head + u"  select 1\r\n"_qs + head
            + u"Update t_User Set Pwd='***'\r\n"_qs);
}

TEST_F(AnyDBLog, UnwritableFolderGivesFalse)
{
    QFile blocker(dir.filePath(u"plainfile"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With a plain file where the folder should be, no log folder can be created below it.
    TApplicationHelper::SetExeName(dir.filePath(u"plainfile"_qs) + u"/ParcelPrinter"_qs);
    TAnyDBLog::SetEnabled(true);
    EXPECT_FALSE(TAnyDBLog::WriteLog(u"select 1"_qs, QString()));
}

} // namespace anydblogtest_detail
