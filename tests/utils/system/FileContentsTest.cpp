/*
 * Exercises the TxFile functions that append, save, load and back up whole files, plus the few
 * that talk to the user or the desktop. Each test works in its own temporary folder and compares
 * the raw bytes on disk, so line breaks and byte-order marks are part of what is checked. Program
 * name, clock, drive mapping and icon lookup are shared settings outside the fixture, so they are
 * put back after use. Dialogs are answered by a ScriptedUi that also records what was shown.
 */
#include "support/ScriptedUi.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace filecontentstest_detail {

bool ContentsPut(const QString& path, const QByteArray& bytes)
{
    // Creates the folders on the way, so tests can name nested paths directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ContentsGet(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TDateTime ContentsAt(int y, int mo, int d, int h, int mi, int s)
{
    // Stays 0 if the parts do not form a valid date.
    TDateTime dt = 0;
    dtv::TryEncodeDateTime(y, mo, d, h, mi, s, 0, dt);
    return dt;
}

class FileContents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // These settings outlive the fixture object. Without the reset, a fixed clock or program name
    // would carry over into later tests.
    void TearDown() override
    {
        TApplicationHelper::SetExeName(QString());
        dtv::SetNowOverride(std::nullopt);
        TxPath::ResetDriveMountPoints();
    }
    QString P(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    QTemporaryDir tmp;
};

} // namespace filecontentstest_detail

using filecontentstest_detail::ContentsAt;
using filecontentstest_detail::ContentsGet;
using filecontentstest_detail::ContentsPut;
using filecontentstest_detail::FileContents;

TEST_F(FileContents, AppendingLines)
{
    // Neither folder exists yet; the first append creates both.
    const QString log = P(u"deep/er/a.log"_qs);
    EXPECT_TRUE(TxFile::AppendStringToFile(log, u"   "_qs)); // blank: an empty line
    // Only a text that is blank as a whole is reduced; spaces around other text are kept.
    EXPECT_TRUE(TxFile::AppendStringToFile(log, u"  padded  "_qs));
    EXPECT_TRUE(TxFile::AppendStringToFile(log, u"中文"_qs));
    EXPECT_EQ(ContentsGet(log), QByteArray("\r\n  padded  \r\n") + u"中文"_qs.toUtf8() + "\r\n");

    // A bare name is refused instead of being written to the current folder.
    EXPECT_FALSE(TxFile::AppendStringToFile(u"no-folder.log"_qs, u"x"_qs));
    EXPECT_FALSE(TxFile::AppendStringToFile(u"Q:\\a.log"_qs, u"x"_qs)); // unmapped drive

    // This one appends as well, but it does not create folders: the missing one below makes it
    // fail.
    EXPECT_TRUE(TxFile::WriteStrToFile(log, u"more"_qs));
    EXPECT_TRUE(ContentsGet(log).endsWith("\r\nmore\r\n"));
    EXPECT_TRUE(ContentsGet(log).startsWith("\r\n  padded  "));
    EXPECT_FALSE(TxFile::WriteStrToFile(P(u"missing/x.log"_qs), u"x"_qs));
    EXPECT_FALSE(TxFile::WriteStrToFile(P(u"deep"_qs), u"x"_qs)); // a folder
}

TEST_F(FileContents, TodaysLogBesideTheProgram)
{
    // The log goes into a "Log" folder beside the program, so the name set here decides where it
    // is written.
    TApplicationHelper::SetExeName(P(u"prog/app"_qs));
    // With the clock fixed, the file name is known in advance, and the one-digit month and day
    // show the padding to 01 and 05.
    dtv::SetNowOverride(ContentsAt(2024, 1, 5, 23, 59, 0));
    EXPECT_TRUE(TxFile::AppendStringToFile_TodayLog(u"one"_qs));
    EXPECT_TRUE(TxFile::AppendStringToFile_TodayLog(u"two"_qs));
    EXPECT_EQ(ContentsGet(P(u"prog/Log/2024-01-05.log"_qs)), "one\r\ntwo\r\n");
}

TEST_F(FileContents, SavingWholeTexts)
{
    const QString file = P(u"s.txt"_qs);
    // Longer than the texts saved next, so leftovers of the old content would show.
    ASSERT_TRUE(ContentsPut(file, "an older and longer content"));
    // Each of the three kinds of line break becomes "\r\n", and the last line gets one although
    // the text has none there.
    EXPECT_TRUE(TxFile::SaveStringToFile(u"a\nb\r\nc\r中"_qs, file));
    EXPECT_EQ(ContentsGet(file), QByteArray("a\r\nb\r\nc\r\n") + u"中"_qs.toUtf8() + "\r\n");
    // A text that already ends in a break gets no second one, and an empty text gives an empty
    // file, not an empty line.
    EXPECT_TRUE(TxFile::SaveStringToFile(u"x\r\n"_qs, file));
    EXPECT_EQ(ContentsGet(file), "x\r\n");
    EXPECT_TRUE(TxFile::SaveStringToFile(QString(), file));
    EXPECT_EQ(ContentsGet(file), "");

    EXPECT_TRUE(TxFile::SaveStringToFile_UTF8(u"价\n"_qs, P(u"u.txt"_qs)));
    // The UTF-8 variant starts the file with the byte-order mark EF BB BF, which SaveStringToFile
    // does not write.
    EXPECT_EQ(ContentsGet(P(u"u.txt"_qs)), QByteArray("\xEF\xBB\xBF") + u"价"_qs.toUtf8() + "\r\n");

    EXPECT_FALSE(TxFile::SaveStringToFile(u"x"_qs, P(u"missing/s.txt"_qs)));
    EXPECT_FALSE(TxFile::SaveStringToFile_UTF8(u"x"_qs, P(u"missing/s.txt"_qs)));
    EXPECT_FALSE(TxFile::SaveStringToFile(u"x"_qs, tmp.path())); // a folder stays one

    // Unlike the two text functions, this one creates the missing folder.
    EXPECT_TRUE(TxFile::SaveBytesToFile(QByteArray("\0\1", 2), P(u"new/b.bin"_qs)));
    EXPECT_EQ(ContentsGet(P(u"new/b.bin"_qs)), QByteArray("\0\1", 2));
    // Nothing is left beside the files that were replaced.
    EXPECT_EQ(
        QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({u"s.txt"_qs, u"u.txt"_qs}));
}

TEST_F(FileContents, ReadingBytesAndUtf16Pieces)
{
    // Filled beforehand to show that a failed load leaves the caller's bytes alone, while a
    // successful one replaces them.
    QByteArray bytes("prefix");
    EXPECT_FALSE(TxFile::LoadFromFile_AsBytes(P(u"missing"_qs), bytes));
    EXPECT_FALSE(TxFile::LoadFromFile_AsBytes(tmp.path(), bytes));
    EXPECT_EQ(bytes, "prefix");
    const QByteArray content("\x00\x01\xFF rest", 8);
    ASSERT_TRUE(ContentsPut(P(u"b.bin"_qs), content));
    EXPECT_TRUE(TxFile::LoadFromFile_AsBytes(P(u"b.bin"_qs), bytes));
    EXPECT_EQ(bytes, content);
    ASSERT_TRUE(ContentsPut(P(u"empty.bin"_qs), QByteArray()));
    // An empty file counts as success, so the result tells it apart from a missing one.
    EXPECT_TRUE(TxFile::LoadFromFile_AsBytes(P(u"empty.bin"_qs), bytes));
    EXPECT_TRUE(bytes.isEmpty());

    // "AB中", NUL, "X" in UTF-16LE.
    ASSERT_TRUE(ContentsPut(P(u"w.bin"_qs), QByteArray("A\0B\0\x2D\x4E\0\0X\0", 10)));
    struct Case {
        // Both numbers count bytes, not characters. From 2 with size 4 covers bytes 2 to 5, which
        // are two characters; a size beyond the end is cut to what the file has.
        int from, size;
        QString expected;
    } cases[] = {
        {0, 100, u"AB中"_qs}, // ends at the NUL
        {2, 4, u"B中"_qs},
        {0, 3, u"A"_qs}, // an odd last byte is no character
        {8, 2, u"X"_qs},
        {10, 2, QString()}, // at the end
        {99, 2, QString()},
        {-1, 4, QString()},
        {0, 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFile::ReadStringFromFile(P(u"w.bin"_qs), c.from, c.size), c.expected)
            << c.from << "," << c.size;
    EXPECT_EQ(TxFile::ReadStringFromFile(P(u"missing"_qs), 0, 4), QString());
}

TEST_F(FileContents, DatedBackups)
{
    ASSERT_TRUE(ContentsPut(P(u"src.pdf"_qs), "pdf"));
    const TDateTime now = ContentsAt(2023, 12, 27, 9, 5, 3);
    // The copy lands in a folder named after the day. Its name is the time, a space, the given
    // title and the extension of the source; hour, minute and second are padded to two digits.
    EXPECT_TRUE(TxFile::BackupAsDateTime_Inside_20110327(P(u"src.pdf"_qs), P(u"bk"_qs), u"订单"_qs, now));
    EXPECT_EQ(ContentsGet(P(u"bk/2023年12月27日/09时05分03秒 订单.pdf"_qs)), "pdf");
    EXPECT_FALSE(TxFile::BackupAsDateTime_Inside_20110327(P(u"none.pdf"_qs), P(u"bk"_qs), u"x"_qs, now));
    EXPECT_FALSE(TxFile::BackupAsDateTime_Inside_20110327(P(u"src.pdf"_qs), QString(), u"x"_qs, now));

    // The second root is blocked by a file: only the last root's result counts.
    ASSERT_TRUE(ContentsPut(P(u"blocked"_qs), "file"));
    // The first root gets its copy although the call reports failure, so false does not mean that
    // nothing was written.
    EXPECT_FALSE(TxFile::BackupAsDateTime_Inside_20110327(
        P(u"src.pdf"_qs), QStringList({P(u"one"_qs), P(u"blocked"_qs)}), u"c"_qs, now));
    EXPECT_EQ(ContentsGet(P(u"one/2023年12月27日/09时05分03秒 c.pdf"_qs)), "pdf");
    // With the order reversed the failure comes first. It neither stops the loop nor shows in the
    // result.
    EXPECT_TRUE(TxFile::BackupAsDateTime_Inside_20110327(
        P(u"src.pdf"_qs), QStringList({P(u"blocked"_qs), P(u"two"_qs)}), u"c"_qs, now));
    EXPECT_FALSE(TxFile::BackupAsDateTime_Inside_20110327(P(u"src.pdf"_qs), QStringList(), u"c"_qs, now));
}

TEST_F(FileContents, ManualBackupTellsTheUser)
{
    ScriptedUi ui;
    ASSERT_TRUE(ContentsPut(P(u"data.fdb"_qs), "db"));

    // A missing source is reported in one message without a question, so no answer has to be
    // queued.
    EXPECT_FALSE(TxFile::CopyFile_AsManualBackup(P(u"missing.fdb"_qs), P(u"bk/x.fdb"_qs)));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, u"备份失败！"_qs);
    EXPECT_EQ(ui.Messages[0].Flags, 16);

    // Queued before the call, because the question is asked and answered inside it.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // The backslash in the target is turned into a slash: the message, the selected path and the
    // copy all use bk/x.fdb.
    EXPECT_TRUE(TxFile::CopyFile_AsManualBackup(P(u"data.fdb"_qs), P(u"bk\\x.fdb"_qs)));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(
        ui.Messages[1].Text, u"成功备份到 "_qs + P(u"bk/x.fdb"_qs) + u"\r\n\r\n立即查看备份位置吗？\r\n"_qs);
    EXPECT_EQ(ui.Messages[1].Caption, QString());
    EXPECT_EQ(ui.Messages[1].Flags, 36);
    EXPECT_EQ(ui.ShellSelected, QStringList({P(u"bk/x.fdb"_qs)})) << "the copy is shown in its folder";
    EXPECT_EQ(ContentsGet(P(u"bk/x.fdb"_qs)), "db");

    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    // Answering no only skips showing the folder. The copy is made all the same, and the list
    // stays at the one entry from before.
    EXPECT_TRUE(TxFile::CopyFile_AsManualBackup(P(u"data.fdb"_qs), P(u"bk/y.fdb"_qs)));
    EXPECT_EQ(ui.ShellSelected.size(), 1);
}

TEST_F(FileContents, ShellInformation)
{
    ASSERT_TRUE(ContentsPut(P(u"a.txt"_qs), "a"));
    // The file exists, yet the result is false: no property window is shown here.
    EXPECT_FALSE(TxFile::ShowFileProperty(P(u"a.txt"_qs)));

    // The desktop's icon comes from the widgets layer; here a stand-in answers.
    const TUiWidgetLookups previous = UiWidgetLookups();
    TUiWidgetLookups lookups = previous;
    lookups.FileIcon = [](const QString&) {
        // Larger than both requested sizes, so an icon passed on without scaling would fail the
        // size checks.
        QPixmap big(64, 64);
        big.fill(Qt::blue);
        return QIcon(big);
    };
    SetUiWidgetLookups(lookups);
    QIcon icon;
    EXPECT_TRUE(TxFile::GetFileIconByFileName_16(P(u"a.txt"_qs), icon));
    ASSERT_FALSE(icon.isNull());
    // value(0) gives an invalid size for an empty list, which fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(16, 16));
    EXPECT_TRUE(TxFile::GetFileIconByFileName_32(P(u"a.txt"_qs), icon));
    EXPECT_EQ(icon.availableSizes().value(0), QSize(32, 32));

    QIcon untouched;
    // The replaced lookup would return an icon for any name, so it is the missing file that makes
    // this fail and leaves the caller's icon null.
    EXPECT_FALSE(TxFile::GetFileIconByFileName(P(u"missing.txt"_qs), 0, untouched));
    EXPECT_TRUE(untouched.isNull());
    SetUiWidgetLookups(previous);
    EXPECT_FALSE(TxFile::GetFileIconByFileName_16(P(u"a.txt"_qs), untouched))
        << "no icon without the widgets layer";
}
