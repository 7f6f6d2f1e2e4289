/*
 * Checks how resources carried by the program are looked up, decoded and written out, using one
 * text resource for the successful cases and unknown names for the failures. The bytes from
 * ReadBytesFromRes serve as the reference that saved files are compared with. Tests that write do
 * so in temporary folders, and environment variables are redirected where the target folder
 * depends on them. The dialog test queues its answers in a ScriptedUi before each call and then
 * inspects the messages and opened files it recorded.
 */
#include "utils/system/xRes.h"
#include "utils/text/StringList.h"

#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace restest_detail {

const QString Name = QStringLiteral("VarCharFieldsLength");
const QString Type = QStringLiteral("RES");

// A file that cannot be opened reads as empty, so comparing it with the non-empty resource bytes
// still fails.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points the desktop (and the other per-user folders) into a temporary folder.
class HomeScope {
public:
    // Saves the current values before changing them. Both XDG folders are set besides HOME,
    // because values inherited from the session would otherwise take precedence over it.
    explicit HomeScope(const QString& home)
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // qgetenv returns an empty array for an unset variable as well as for an empty one, so
            // the difference is recorded separately. The name pointers stay valid because they
            // refer to string literals.
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + u"/.config"_qs).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + u"/.local/share"_qs).toLocal8Bit());
    }
    // Puts back each variable, and removes those that were not set before instead of leaving them
    // empty.
    ~HomeScope()
    {
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace restest_detail

TEST(Res, ReadsTheCarriedTexts)
{
    const QByteArray bytes = TxRes::ReadBytesFromRes(restest_detail::Name, restest_detail::Type);
    // The raw bytes still carry the UTF-8 byte order mark; the decoded text below starts directly
    // with the section header.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF[t_Bill_Account]"));
    // Both the name and the type are found regardless of case.
    EXPECT_TRUE(TxRes::ExistsRes(u"varcharfieldslength"_qs, u"res"_qs));

    const QString text = TxRes::ReadStringsFromRes(u"varcharfieldslength"_qs, restest_detail::Type);
    EXPECT_TRUE(text.startsWith(u"[t_Bill_Account]\r\nAccountName=200\r\n"_qs));
    EXPECT_TRUE(text.endsWith(u"\r\n"_qs));
    // The section name matches ignoring case, and the result is the section's body without its
    // header line.
    EXPECT_EQ(TxRes::ReadStringsFromRes_InIniSection(
                  restest_detail::Name, restest_detail::Type, u"T_BILL_COMPANY"_qs),
        u"CompanyName=30\r\n"_qs);

    TStringList lines;
    lines.Add(u"stale"_qs);
    EXPECT_TRUE(TxRes::SaveToStrings(restest_detail::Name, restest_detail::Type, lines));
    // The resource's first line is at index 0, so the old entry was replaced and not added to.
    EXPECT_EQ(lines.Strings(0), u"[t_Bill_Account]"_qs);

    // A text is no picture.
    QImage image;
    QIcon icon;
    EXPECT_FALSE(TxRes::SaveToBmp(restest_detail::Name, restest_detail::Type, image));
    EXPECT_FALSE(TxRes::SaveToIcon(restest_detail::Name, restest_detail::Type, icon));
}

TEST(Res, MissingResourcesGiveTheFailureResult)
{
    const QString missing = u"NoSuchResource"_qs;
    EXPECT_FALSE(TxRes::ExistsRes(missing, restest_detail::Type));
    EXPECT_FALSE(TxRes::ExistsRes(restest_detail::Name, u"OTHER"_qs));
    EXPECT_EQ(TxRes::ReadStringsFromRes(missing, restest_detail::Type), QString());
    EXPECT_EQ(TxRes::ReadStringsFromRes_InIniSection(missing, restest_detail::Type, u"S"_qs), QString());
    EXPECT_TRUE(TxRes::ReadBytesFromRes(missing, restest_detail::Type).isEmpty());
    TStringList lines;
    lines.Add(u"kept"_qs);
    EXPECT_FALSE(TxRes::SaveToStrings(missing, restest_detail::Type, lines));
    // A failed load leaves the list as it was, whereas a successful one replaces its content.
    EXPECT_EQ(lines.Count(), 1);
    QImage image;
    EXPECT_FALSE(TxRes::SaveToBmp(missing, image));

    QTemporaryDir dir;
    EXPECT_FALSE(TxRes::SaveToFile(missing, restest_detail::Type, dir.filePath(u"x"_qs)));
    // A failed save must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x"_qs)));
}

TEST(Res, SavesAndReleasesToFiles)
{
    QTemporaryDir dir;
    const QByteArray bytes = TxRes::ReadBytesFromRes(restest_detail::Name, restest_detail::Type);

    QString nested = dir.filePath(u"a/b/out.ini"_qs);
    // The path is passed with backslashes and through folders that do not exist yet; the file must
    // still turn up at a/b/out.ini.
    nested.replace(u'/', u'\\');
    ASSERT_TRUE(TxRes::SaveToFile(restest_detail::Name, restest_detail::Type, nested));
    EXPECT_EQ(restest_detail::ReadAll(dir.filePath(u"a/b/out.ini"_qs)), bytes);

    const QString target = dir.filePath(u"released.ini"_qs);
    {
        // The inner block closes the file, so its content is on disk before the release replaces
        // it.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content that is longer than nothing");
    }
    ASSERT_TRUE(TxRes::ReleaseToFile(target, restest_detail::Name, restest_detail::Type));
    EXPECT_EQ(restest_detail::ReadAll(target), bytes);

    // A read-only file is neither deleted nor replaced.
    const QString readOnly = dir.filePath(u"readonly.ini"_qs);
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // With owner read permission only, both ways of writing must fail and leave "keep" in place.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_FALSE(TxRes::ReleaseToFile(readOnly, restest_detail::Name, restest_detail::Type));
    EXPECT_FALSE(TxRes::SaveToFile(restest_detail::Name, restest_detail::Type, readOnly));
    EXPECT_EQ(restest_detail::ReadAll(readOnly), QByteArray("keep"));
    // Write permission is restored before the temporary folder is removed, since some platforms do
    // not delete read-only files.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Releasing into the Windows or system folder is refused even for a resource that exists.
    EXPECT_FALSE(TxRes::ReleaseToWindowsDir(u"x.ini"_qs, restest_detail::Name, restest_detail::Type));
    EXPECT_FALSE(TxRes::ReleaseToSystemDir(u"x.ini"_qs, restest_detail::Name, restest_detail::Type));
}

TEST(Res, SavesToTheDesktopAndTheTemporaryFolder)
{
    QTemporaryDir home;
    // Declared after the folder and so destroyed before it: the variables are restored while the
    // folder still exists.
    restest_detail::HomeScope scope(home.path());
    // HomeScope does not cover TMPDIR, so it is saved here and put back by hand at the end.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", home.path().toLocal8Bit());

    const QString path
        = TxRes::SaveToFile_Desktop(restest_detail::Name, restest_detail::Type, u"长度.ini"_qs);
    EXPECT_EQ(path, home.path() + u"/Desktop/长度.ini"_qs);
    EXPECT_EQ(
        restest_detail::ReadAll(path), TxRes::ReadBytesFromRes(restest_detail::Name, restest_detail::Type));
    // An empty path is how the desktop save reports failure.
    EXPECT_EQ(TxRes::SaveToFile_Desktop(u"NoSuchResource"_qs, restest_detail::Type, u"x.ini"_qs), QString());

    // The sub folder does not exist yet and has to be created on the way.
    EXPECT_TRUE(TxRes::ReleaseToTempDir(u"sub/t.ini"_qs, restest_detail::Name, restest_detail::Type));
    EXPECT_TRUE(QFile::exists(home.path() + u"/sub/t.ini"_qs));
    qputenv("TMPDIR", tmpBefore);
}

TEST(Res, SaveWithDialogAsksToOpen)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(u"saved.ini"_qs);

    {
        ScriptedUi ui;
        // Answers have to be queued before the call: first the path for the save dialog, then the
        // reply to the question whether to open the file.
        ui.PathAnswers.enqueue(chosen);
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        EXPECT_EQ(
            TxRes::Sub_SaveResToDesktop(nullptr, restest_detail::Name, restest_detail::Type, u"saved.ini"_qs),
            chosen);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Text, u"成功保存到"_qs + chosen + u"\r\n\r\n立即打开吗？"_qs);
        EXPECT_EQ(ui.Messages[0].Caption, u"保存成功"_qs);
        EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::YesNo | MsgFlags::IconInformation);
        EXPECT_EQ(ui.ShellOpened, QStringList {chosen});
        EXPECT_TRUE(QFile::exists(chosen));
    }
    {
        ScriptedUi ui; // no program for it on the desktop: told where the file is
        ui.PathAnswers.enqueue(chosen);
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        // Opening now fails, so a second message follows the question and names the file in the
        // platform's own path notation.
        ui.ShellAnswer = false;
        TxRes::Sub_SaveResToDesktop(nullptr, restest_detail::Name, restest_detail::Type, u"saved.ini"_qs);
        ASSERT_EQ(ui.Messages.size(), 2);
        EXPECT_TRUE(ui.Messages[1].Text.contains(QDir::toNativeSeparators(chosen)))
            << ui.Messages[1].Text.toStdString();
    }
    {
        ScriptedUi ui;
        ui.PathAnswers.enqueue(chosen);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        // Answering No only skips the opening; the file has been saved, so its path is still
        // returned.
        EXPECT_EQ(
            TxRes::Sub_SaveResToDesktop(nullptr, restest_detail::Name, restest_detail::Type, u"saved.ini"_qs),
            chosen);
        EXPECT_TRUE(ui.ShellOpened.isEmpty());
    }
    {
        // No path is queued, which the dialog reports as cancelled.
        ScriptedUi ui; // the dialog is cancelled
        EXPECT_EQ(
            TxRes::Sub_SaveResToDesktop(nullptr, restest_detail::Name, restest_detail::Type, u"saved.ini"_qs),
            QString());
        EXPECT_TRUE(ui.Messages.isEmpty());
    }
    {
        ScriptedUi ui; // saving fails: no message
        ui.PathAnswers.enqueue(dir.filePath(u"x.ini"_qs));
        // The empty result is the same as after a cancelled dialog, so a caller cannot tell the
        // two apart.
        EXPECT_EQ(
            TxRes::Sub_SaveResToDesktop(nullptr, u"NoSuchResource"_qs, restest_detail::Type, u"x.ini"_qs),
            QString());
        EXPECT_TRUE(ui.Messages.isEmpty());
    }
}
