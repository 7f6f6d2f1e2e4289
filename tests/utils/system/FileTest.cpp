/*
 * Runs TxFile's path helpers and file operations, the latter against real files in a temporary
 * folder. Fixture tests build absolute paths with P, prepare files with Write, call TxFile and
 * check the disk with Read or Qt's own classes, so a wrong return value and a wrong effect both
 * show up. Many paths use backslashes or drive letters, which also checks the translation into
 * local paths. Drive mounts, the free space source and the program name outlast a single call, so
 * the fixture resets them after each test.
 */
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"
#include "utils/text/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace filetest_detail {

// Parent folders are made first, so a deep path can be written in one call, and an existing file
// is emptied by WriteOnly. Failure to open and a short write both give false, which callers catch
// with ASSERT_TRUE. The file closes when f goes out of scope, so the bytes are there for the next
// step.
bool Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text, so a missing file does not compare equal to an
// empty one.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Copying into a QStringList lets one EXPECT_EQ compare a whole list, order included, and print
// both sides when they differ.
QStringList Lines(const TStrings& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Strings(i);
    return out;
}

// A temporary folder; drive mappings and environment changes are undone afterwards.
class FileFixture : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so nothing is written below an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // This also runs when an ASSERT has left the test body early, which clean-up at the end of a
    // test would not.
    void TearDown() override
    {
        TxPath::ResetDriveMountPoints();
        // The FreeSpace test installs a lambda that refers to one of its local lists. The empty
        // function drops it, so later tests cannot reach a list that no longer exists.
        TxFile::SetFreeSpaceSource({});
        TApplicationHelper::SetExeName(QString());
    }
    // Backslashes in rel are kept. Only TxFile calls translate them, so paths for Write, Read and
    // Qt classes need forward slashes.
    QString P(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    // Deletes the folder and its contents when the fixture is destroyed, after TearDown.
    // Googletest makes a new fixture for each test, so files do not pass from one to the next.
    QTemporaryDir tmp;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
    {
        // The old value must be read before qputenv replaces it.
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    // A variable that was not set before is removed again; putting back an empty value would leave
    // it defined.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as the string literals
    // passed here do.
    const char* m_name;
    // Needed beside m_old because qgetenv returns an empty array both for an unset variable and
    // for an empty one.
    bool m_had;
    QByteArray m_old;
};

} // namespace filetest_detail

using filetest_detail::FileFixture;
using filetest_detail::Lines;
using filetest_detail::Read;
using filetest_detail::ScopedEnv;
using filetest_detail::Write;

TEST(FileNames, InsertingBeforeTheExtensionKeepsTheFolder)
{
    // Only the last dot after the last separator starts the extension: report.2023.xls becomes
    // report.2023_1.xls, and the dot in ver1.2 is ignored. Backslashes turn into slashes, but the
    // drive letter stays.
    struct Case {
        QString path, expected;
    } cases[] = {
        {u"C:\\x\\a"_qs, u"C:/x/a_1"_qs}, // no extension: appended
        {u"/ver1.2/a.txt"_qs, u"/ver1.2/a_1.txt"_qs},
        {u"C:\\ver1.2\\a.txt"_qs, u"C:/ver1.2/a_1.txt"_qs},
        {u"/x/report.2023.xls"_qs, u"/x/report.2023_1.xls"_qs},
        {QString(), u"_1"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFile::InsertBeforeExtName(c.path, u"_1"_qs), c.expected) << c.path.toStdString();
}

TEST(FileNames, ExtensionCaptionAndRunArguments)
{
    // Letter case is ignored and the dot before the wanted extension is optional.
    EXPECT_TRUE(TxFile::FileExtNameIs(u"a.TXT"_qs, u"txt"_qs));
    EXPECT_TRUE(TxFile::FileExtNameIs(u"/x.y/a.txt"_qs, u".txt"_qs));
    EXPECT_FALSE(TxFile::FileExtNameIs(u"a.txtx"_qs, u"txt"_qs));
    EXPECT_FALSE(TxFile::FileExtNameIs(u"/x.txt/a"_qs, u"txt"_qs)); // the folder's dot does not count
    // A name without an extension does not match an empty one.
    EXPECT_FALSE(TxFile::FileExtNameIs(u"a"_qs, QString()));

    // The caption ends at the first dot of the name, so a.b.c gives a, unlike the last dot used by
    // InsertBeforeExtName. A name with no dot gives an empty caption and not the whole name.
    EXPECT_EQ(TxFile::GetFileCaption(u"C:\\x\\report"_qs), QString());
    EXPECT_EQ(TxFile::GetFileCaption(u"C:\\x\\a.b.c"_qs), u"a"_qs);
    EXPECT_EQ(TxFile::GetFileCaption(u"/x.d/a.txt"_qs), u"a"_qs);

    struct Case {
        QString in, expected;
    } cases[] = {
        {u"\"C:\\P\\App.EXE\" /x"_qs, u"C:/P/App.EXE"_qs},
        {u"res://C:\\W\\a.dll/p.htm"_qs, u"C:/W/a.dll"_qs},
        {u"'C:\\P\\App.exe'"_qs, u"C:/P/App.exe"_qs},
        {u"/opt/pp/app --x"_qs, u"/opt/pp/app --x"_qs}, // nothing to cut at
        {u"C:\\a.txt"_qs + QChar(0) + u"junk"_qs, u"C:/a.txt"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFile::RemoveRunArg(c.in), c.expected) << c.in.toStdString();
}

TEST(FileNames, EnvironmentReferencesExpand)
{
    ScopedEnv root("PP_FILETEST_ROOT", "/opt/pp");
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"%PP_FILETEST_ROOT%\\x"_qs), u"/opt/pp\\x"_qs);
    // The variable was set in upper case, so the lookup has to ignore case even where the
    // environment itself does not.
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"%pp_filetest_root%"_qs), u"/opt/pp"_qs);
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"%PP_NO_SUCH_VAR%/x"_qs), u"%PP_NO_SUCH_VAR%/x"_qs);
    // The percent sign that closes an unknown name may open the next one: %PP_NO_SUCH_VAR is kept
    // as text, then %PP_FILETEST_ROOT% is read from the shared sign and expanded.
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"%PP_NO_SUCH_VAR%PP_FILETEST_ROOT%"_qs),
        u"%PP_NO_SUCH_VAR/opt/pp"_qs);
    // A single percent sign and an empty pair are plain text and come back unchanged.
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"100%"_qs), u"100%"_qs);
    EXPECT_EQ(TxFile::ExpandEnvironmentStrings(u"a%%b"_qs), u"a%%b"_qs);
}

TEST_F(FileFixture, FullPathFromTheSearchFolders)
{
    ASSERT_TRUE(Write(P(u"bin/tool.cfg"_qs), "x"));
    ASSERT_TRUE(Write(P(u"prog/own.cfg"_qs), "x"));
    // The folder named empty is not created, so the search must pass over a useless first entry
    // and go on to bin.
    ScopedEnv path("PATH", P(u"empty"_qs).toLocal8Bit() + ":" + P(u"bin"_qs).toLocal8Bit());
    // No file prog/app exists; the name only tells the search which folder belongs to the program,
    // and own.cfg is found there.
    TApplicationHelper::SetExeName(P(u"prog/app"_qs));

    EXPECT_EQ(TxFile::GetFileFullPath(u"tool.cfg"_qs), P(u"bin/tool.cfg"_qs));
    EXPECT_EQ(TxFile::GetFileFullPath(u"own.cfg"_qs), P(u"prog/own.cfg"_qs));
    EXPECT_EQ(TxFile::GetFileFullPath(u"missing.cfg"_qs), QString());
    // A path that already names a folder is not searched for or tested for existence; only its
    // slashes change.
    EXPECT_EQ(TxFile::GetFileFullPath(u"C:\\any\\where.cfg"_qs), u"C:/any/where.cfg"_qs);
    EXPECT_EQ(TxFile::GetFileFullPath(QString()), QString());
}

TEST_F(FileFixture, FoldersAndEmptyFiles)
{
    EXPECT_TRUE(TxFile::DirExists(tmp.path()));
    EXPECT_TRUE(TxFile::DirExists(tmp.path() + u"\\"_qs));
    // C: is usable without any mount set by the test, whereas Q: below has none and makes folder
    // creation fail.
    EXPECT_TRUE(TxFile::DirExists(u"C:\\"_qs));
    EXPECT_FALSE(TxFile::DirExists(P(u"nope"_qs)));
    EXPECT_FALSE(TxFile::DirExists(QString()));

    EXPECT_TRUE(TxFile::TryCreateDirectories(P(u"a\\b\\c"_qs)));
    EXPECT_TRUE(QFileInfo(P(u"a/b/c"_qs)).isDir());
    // The last part is taken as a file name, so only d/e is made.
    EXPECT_TRUE(TxFile::TryCreateDirectories_ByFilePath(P(u"d/e/f.txt"_qs)));
    EXPECT_TRUE(QFileInfo(P(u"d/e"_qs)).isDir());
    EXPECT_FALSE(QFileInfo::exists(P(u"d/e/f.txt"_qs)));
    EXPECT_FALSE(TxFile::TryCreateDirectories(u"Q:\\x"_qs)); // unmapped drive

    // Starts with text to show that a success clears the message and does not merely leave it
    // alone.
    QString message = u"old"_qs;
    EXPECT_TRUE(TxFile::TryCreateEmptyFile(P(u"new/dir/x.txt"_qs), message));
    EXPECT_EQ(message, QString());
    EXPECT_EQ(QFileInfo(P(u"new/dir/x.txt"_qs)).size(), 0);
    ASSERT_TRUE(Write(P(u"full.txt"_qs), "keep"));
    EXPECT_FALSE(TxFile::TryCreateEmptyFile(P(u"full.txt"_qs), message));
    EXPECT_EQ(message, u"文件已经存在，无法创建!"_qs);
    EXPECT_EQ(Read(P(u"full.txt"_qs)), "keep");
    EXPECT_FALSE(TxFile::CreateEmptyFile(P(u"full.txt"_qs)));
    EXPECT_TRUE(TxFile::CreateEmptyFile(P(u"y.txt"_qs)));
    // The file just made is empty, yet it exists, so a second attempt is refused as well.
    EXPECT_FALSE(TxFile::TryCreateEmptyFile(P(u"y.txt"_qs)));
    // The file exists, so this false is not about a missing path: attributes are not set here.
    EXPECT_FALSE(TxFile::SetFileAttribute(P(u"y.txt"_qs), true, true, false));
}

TEST_F(FileFixture, RenamingNeverReplaces)
{
    ASSERT_TRUE(Write(P(u"a.txt"_qs), "a"));
    ASSERT_TRUE(Write(P(u"b.txt"_qs), "b"));

    // The target name is taken, so the call fails and both files keep their contents.
    EXPECT_FALSE(TxFile::RenameFile(P(u"a.txt"_qs), u"b.txt"_qs));
    EXPECT_EQ(Read(P(u"a.txt"_qs)), "a");
    EXPECT_EQ(Read(P(u"b.txt"_qs)), "b");

    EXPECT_TRUE(TxFile::RenameFile(P(u"a.txt"_qs), u"c.txt"_qs)); // stays in its folder
    EXPECT_EQ(Read(P(u"c.txt"_qs)), "a");
    EXPECT_FALSE(QFileInfo::exists(P(u"a.txt"_qs)));

    ASSERT_TRUE(QDir().mkpath(P(u"sub"_qs)));
    // A new name with a folder part moves the file there, while a bare name keeps it where it is.
    EXPECT_TRUE(TxFile::RenameFile(P(u"c.txt"_qs), P(u"sub\\d.txt"_qs)));
    EXPECT_EQ(Read(P(u"sub/d.txt"_qs)), "a");

    EXPECT_TRUE(TxFile::RenameFile(P(u"sub"_qs), u"sub2"_qs)); // folders too
    EXPECT_EQ(Read(P(u"sub2/d.txt"_qs)), "a");
    EXPECT_FALSE(TxFile::RenameFile(P(u"missing"_qs), u"x"_qs));
    EXPECT_FALSE(TxFile::RenameFile(P(u"b.txt"_qs), QString()));
}

TEST_F(FileFixture, CopyingFiles)
{
    ASSERT_TRUE(Write(P(u"src/a.txt"_qs), "hello"));
    // A fixed past time, so a copy stamped with the current time would be noticed.
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
    {
        // Setting the time needs an open file, and ReadWrite keeps the contents that WriteOnly
        // would empty. The block closes the file before it is copied.
        QFile f(P(u"src/a.txt"_qs));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    EXPECT_TRUE(TxFile::CopyFile(P(u"src/a.txt"_qs), P(u"x\\y\\b.txt"_qs))); // folders made
    EXPECT_EQ(Read(P(u"x/y/b.txt"_qs)), "hello");
    EXPECT_EQ(QFileInfo(P(u"x/y/b.txt"_qs)).lastModified(), stamp);

    // The old text is longer than "hello", so overwriting without cutting the file would leave a
    // tail behind.
    ASSERT_TRUE(Write(P(u"x/y/c.txt"_qs), "older and longer"));
    EXPECT_TRUE(TxFile::CopyFile(P(u"src/a.txt"_qs), P(u"x/y/c.txt"_qs))); // replaced
    EXPECT_EQ(Read(P(u"x/y/c.txt"_qs)), "hello");

    // A copy that cannot be made leaves the old destination whole.
    EXPECT_FALSE(TxFile::CopyFile(P(u"src"_qs), P(u"x/y/c.txt"_qs)));
    EXPECT_FALSE(TxFile::CopyFile(P(u"src/missing.txt"_qs), P(u"x/y/c.txt"_qs)));
    EXPECT_EQ(Read(P(u"x/y/c.txt"_qs)), "hello");
    EXPECT_FALSE(TxFile::CopyFile(P(u"src/a.txt"_qs), u"b.txt"_qs)); // no folder part
    // Copying a file onto itself has to fail before the destination is opened for writing, or the
    // only copy would be emptied. The read below checks that it is whole.
    EXPECT_FALSE(TxFile::CopyFile(P(u"src/a.txt"_qs), P(u"src/a.txt"_qs)));
    EXPECT_EQ(Read(P(u"src/a.txt"_qs)), "hello");

    EXPECT_FALSE(TxFile::CopyFileToDir(P(u"src/a.txt"_qs), P(u"src"_qs))); // onto itself
    EXPECT_FALSE(TxFile::CopyFileToDir(P(u"src/a.txt"_qs), P(u"src/"_qs)));
    EXPECT_FALSE(TxFile::CopyFileToDir(P(u"src/missing.txt"_qs), P(u"dest"_qs)));
    EXPECT_FALSE(TxFile::CopyFileToDir(P(u"src/a.txt"_qs), QString()));
    // The failed copy of missing.txt must not leave its destination folder behind; the next call
    // succeeds and does create it.
    EXPECT_FALSE(QFileInfo::exists(P(u"dest"_qs)));
    EXPECT_EQ(
        TxFile::CopyFileToDir_ReturnNewFilePath(P(u"src/a.txt"_qs), P(u"dest"_qs)), P(u"dest/a.txt"_qs));
    EXPECT_EQ(Read(P(u"dest/a.txt"_qs)), "hello");
    EXPECT_EQ(TxFile::CopyFileToDir_ReturnNewFilePath(P(u"src/none.txt"_qs), P(u"dest"_qs)), QString());

    EXPECT_FALSE(TxFile::CopyFileToSystem(P(u"src/a.txt"_qs), u"a.txt"_qs));
    EXPECT_FALSE(TxFile::CopyFileToWindows(P(u"src/a.txt"_qs), u"a.txt"_qs));
}

TEST_F(FileFixture, CopyingFolders)
{
    // The tree holds one file of each sort that the copy functions treat differently: with an
    // extension, without one, hidden, and in a subfolder.
    ASSERT_TRUE(Write(P(u"src/a.txt"_qs), "a"));
    ASSERT_TRUE(Write(P(u"src/noext"_qs), "n"));
    ASSERT_TRUE(Write(P(u"src/.hidden.txt"_qs), "h"));
    ASSERT_TRUE(Write(P(u"src/sub/b.txt"_qs), "b"));

    // Into an existing folder: below it under the source's name.
    ASSERT_TRUE(QDir().mkpath(P(u"into"_qs)));
    EXPECT_TRUE(TxFile::CopyDir2(P(u"src"_qs), P(u"into"_qs), -9999));
    EXPECT_EQ(Read(P(u"into/src/sub/b.txt"_qs)), "b");
    // CopyDir2 takes hidden files along with the folder, while CopyDirToDir further down skips
    // them.
    EXPECT_EQ(Read(P(u"into/src/.hidden.txt"_qs)), "h");
    // To a new name: the copy is that folder.
    EXPECT_TRUE(TxFile::CopyDir2(P(u"src"_qs), P(u"copy\\"_qs), 0));
    EXPECT_EQ(Read(P(u"copy/sub/b.txt"_qs)), "b");
    // Wildcards copy the matches.
    EXPECT_TRUE(TxFile::CopyDir2(P(u"src/*.TXT"_qs), P(u"matches"_qs), -9999));
    // The mask *.TXT finds a.txt, so masks ignore letter case even on a file system that does not.
    EXPECT_EQ(Read(P(u"matches/a.txt"_qs)), "a");
    EXPECT_FALSE(QFileInfo::exists(P(u"matches/noext"_qs)));
    // For CopyDir2 a mask without matches is a failure; CopyDirToDir accepts the same case.
    EXPECT_FALSE(TxFile::CopyDir2(P(u"src/*.zip"_qs), P(u"none"_qs), -9999));
    // Never into itself, never from nothing.
    EXPECT_FALSE(TxFile::CopyDir2(P(u"src"_qs), P(u"src/sub"_qs), -9999));
    // A folder copied into itself could go on finding what it has just written, so the refusal
    // must come before anything is created.
    EXPECT_FALSE(QFileInfo::exists(P(u"src/sub/src"_qs)));
    // Neither deeper nor new exists yet, so the check must also recognise a destination inside the
    // source when it is not on the disk.
    EXPECT_FALSE(TxFile::CopyDir2(P(u"src"_qs), P(u"src/sub/deeper/new"_qs), -9999));
    EXPECT_FALSE(TxFile::CopyDir2(P(u"missing"_qs), P(u"x"_qs), -9999));

    // Only files directly in src are copied, so sub and its contents stay out.
    EXPECT_TRUE(TxFile::CopyDirToDir(P(u"src"_qs), P(u"flat"_qs), u"*.*"_qs));
    EXPECT_EQ(Read(P(u"flat/a.txt"_qs)), "a");
    EXPECT_EQ(Read(P(u"flat/noext"_qs)), "n"); // "*.*" matches names without a dot
    EXPECT_FALSE(QFileInfo::exists(P(u"flat/.hidden.txt"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"flat/sub"_qs)));
    EXPECT_TRUE(TxFile::CopyDirToDir(P(u"src"_qs), P(u"txt"_qs), u"*.txt"_qs));
    EXPECT_FALSE(QFileInfo::exists(P(u"txt/noext"_qs)));
    EXPECT_TRUE(TxFile::CopyDirToDir(P(u"src"_qs), P(u"nothing"_qs), u"*.zip"_qs)); // no match is fine
    EXPECT_FALSE(TxFile::CopyDirToDir(P(u"src"_qs), P(u"two/levels"_qs), u"*.*"_qs)); // only one level made
}

TEST_F(FileFixture, DeletingFiles)
{
    EXPECT_FALSE(TxFile::DeleteFile(QString()));
    // A file that is already gone counts as deleted; the empty path above is refused.
    EXPECT_TRUE(TxFile::DeleteFile(P(u"missing.txt"_qs)));
    ASSERT_TRUE(Write(P(u"a.txt"_qs), "a"));
    EXPECT_TRUE(TxFile::TryDeleteFile(P(u"a.txt"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"a.txt"_qs)));

    ASSERT_TRUE(Write(P(u"target.txt"_qs), "t"));
    ASSERT_TRUE(QFile::link(P(u"target.txt"_qs), P(u"link.txt"_qs)));
    EXPECT_TRUE(TxFile::DeleteFile(P(u"link.txt"_qs)));
    // isSymLink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(QFileInfo(P(u"link.txt"_qs)).isSymLink());
    EXPECT_EQ(Read(P(u"target.txt"_qs)), "t");

    ASSERT_TRUE(QDir().mkpath(P(u"empty"_qs)));
    ASSERT_TRUE(Write(P(u"full/x.txt"_qs), "x"));
    EXPECT_TRUE(TxFile::TryDeleteEmptyDir(P(u"empty"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"empty"_qs)));
    EXPECT_FALSE(TxFile::TryDeleteEmptyDir(P(u"full"_qs)));
    // Unlike DeleteFile, the folder functions report a missing path as a failure.
    EXPECT_FALSE(TxFile::TryDeleteEmptyDir(P(u"missing"_qs)));
}

TEST_F(FileFixture, DeletingFolders)
{
    ASSERT_TRUE(Write(P(u"d/a.txt"_qs), "a"));
    ASSERT_TRUE(Write(P(u"d/sub/b.txt"_qs), "b"));
    ASSERT_TRUE(Write(P(u"kept/k.txt"_qs), "k"));
    // The link sits one level down and leads out of the tree, so a recursive delete that followed
    // it would remove kept/k.txt.
    ASSERT_TRUE(QFile::link(P(u"kept"_qs), P(u"d/sub/link"_qs)));

    // Files go at every depth, while the folders themselves remain.
    EXPECT_TRUE(TxFile::DeleteFilesInDir(P(u"d"_qs)));
    EXPECT_TRUE(QFileInfo(P(u"d/sub"_qs)).isDir());
    EXPECT_FALSE(QFileInfo::exists(P(u"d/a.txt"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"d/sub/b.txt"_qs)));
    EXPECT_EQ(Read(P(u"kept/k.txt"_qs)), "k"); // a link's target is never entered

    ASSERT_TRUE(Write(P(u"d/sub/c.txt"_qs), "c"));
    EXPECT_TRUE(TxFile::DeleteDir(P(u"d"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"d"_qs)));
    EXPECT_EQ(Read(P(u"kept/k.txt"_qs)), "k");

    ASSERT_TRUE(QFile::link(P(u"kept"_qs), P(u"dirlink"_qs)));
    EXPECT_TRUE(TxFile::DeleteDir(P(u"dirlink"_qs)));
    EXPECT_FALSE(QFileInfo(P(u"dirlink"_qs)).isSymLink());
    EXPECT_EQ(Read(P(u"kept/k.txt"_qs)), "k");

    EXPECT_FALSE(TxFile::DeleteDir(QString()));
    EXPECT_FALSE(TxFile::DeleteDir(P(u"missing"_qs)));
    EXPECT_FALSE(TxFile::DeleteDir(P(u"kept/k.txt"_qs))); // a file is no folder
    // Roots are refused outright, whatever their spelling.
    ASSERT_TRUE(Write(P(u"croot/c.txt"_qs), "c"));
    // C: is pointed at a folder the test can afford to lose. Since croot could be deleted like any
    // other folder, the refusals below must come from recognising a drive root.
    TxPath::SetDriveMountPoint(QLatin1Char('C'), P(u"croot"_qs));
    EXPECT_FALSE(TxFile::DeleteDir(u"C:\\"_qs));
    EXPECT_FALSE(TxFile::DeleteDir(u"c:"_qs));
    EXPECT_FALSE(TxFile::DeleteDir2(u"C:"_qs, 0));
    EXPECT_EQ(Read(P(u"croot/c.txt"_qs)), "c");
    // From here the refused paths are no longer redirected to a test folder. Take care when
    // changing the root check, since these calls then name real roots of the machine.
    TxPath::ResetDriveMountPoints();
    EXPECT_FALSE(TxFile::DeleteDir(u"/"_qs));
    EXPECT_FALSE(TxFile::DeleteDir(u"C:\\"_qs));
    // This resolves to /, so the path has to be normalised before it is compared with a root.
    EXPECT_FALSE(TxFile::DeleteDir(u"/tmp/.."_qs));
    EXPECT_FALSE(TxFile::DeleteDir2(u"/"_qs, 0));

    ASSERT_TRUE(Write(P(u"e/x.txt"_qs), "x"));
    EXPECT_TRUE(TxFile::DeleteFilesAndDir(P(u"e"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"e"_qs)));
}

TEST_F(FileFixture, DeletingWithUndoGoesToTheTrash)
{
    // Both variables point into the temporary folder, so the trash of the user running the tests
    // is left alone and its location is known to the checks below.
    ScopedEnv home("HOME", P(u"home"_qs).toLocal8Bit());
    ScopedEnv data("XDG_DATA_HOME", P(u"home/.local/share"_qs).toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(P(u"home/.local/share"_qs)));
    ASSERT_TRUE(Write(P(u"undo/a.txt"_qs), "a"));
    ASSERT_TRUE(Write(P(u"gone/b.txt"_qs), "b"));

    EXPECT_TRUE(TxFile::DeleteDir2(P(u"undo"_qs), -9999));
    EXPECT_FALSE(QFileInfo::exists(P(u"undo"_qs)));
    // The trashed folder keeps its name and inner tree below Trash/files.
    EXPECT_EQ(Read(P(u"home/.local/share/Trash/files/undo/a.txt"_qs)), "a");

    EXPECT_TRUE(TxFile::DeleteDir2(P(u"gone\\"_qs), 0x10)); // no undo: deleted
    EXPECT_FALSE(QFileInfo::exists(P(u"gone"_qs)));
    EXPECT_FALSE(QFileInfo::exists(P(u"home/.local/share/Trash/files/gone"_qs)));
    EXPECT_FALSE(TxFile::DeleteDir2(P(u"gone"_qs), 0));
}

TEST_F(FileFixture, ListingFolders)
{
    ASSERT_TRUE(Write(P(u"r/b.txt"_qs), "b"));
    ASSERT_TRUE(Write(P(u"r/A.txt"_qs), "a"));
    ASSERT_TRUE(Write(P(u"r/noext"_qs), "n"));
    ASSERT_TRUE(Write(P(u"r/sub/c.txt"_qs), "c"));
    ASSERT_TRUE(Write(P(u"r/.hid/d.txt"_qs), "d"));
    const QString r = P(u"r"_qs);

    TStringList list;
    list.Add(u"kept"_qs);
    // The first flag asks for recursion, the second for full paths. When recursing, sub is
    // replaced by its files, while .hid is listed by name and not entered, so d.txt does not
    // appear. Entries already in the list are kept.
    TxFile::GetFileListInDir(r, list, true, true);
    EXPECT_EQ(Lines(list),
        QStringList({u"kept"_qs, r + u"/.hid"_qs, r + u"/A.txt"_qs, r + u"/b.txt"_qs, r + u"/noext"_qs,
            r + u"/sub/c.txt"_qs}));

    list.Clear();
    TxFile::GetFileListInDir(r + u"\\"_qs, list, false, false);
    EXPECT_EQ(Lines(list), QStringList({u".hid"_qs, u"A.txt"_qs, u"b.txt"_qs, u"noext"_qs, u"sub"_qs}));

    list.Clear();
    // The search starts in sub, but names stay relative to r, giving sub/c.txt and not c.txt. The
    // leading backslash is accepted.
    TxFile::GetFileListInDir(r, u"\\sub"_qs, list, true, false);
    EXPECT_EQ(Lines(list), QStringList({u"sub/c.txt"_qs}));
    list.Clear();
    TxFile::GetFileListInDir(P(u"missing"_qs), list, true, true);
    EXPECT_EQ(list.Count(), 0);

    // GetDirListInDir replaces the old contents, whereas GetFileListInDir and GetMatchFilePaths
    // add to them.
    list.Add(u"old"_qs);
    TxFile::GetDirListInDir(r, list);
    EXPECT_EQ(Lines(list), QStringList({u".hid"_qs, u"sub"_qs}));

    list.Clear();
    list.Add(u"earlier"_qs);
    // The result is the length of the list and not the number of matches: "earlier" plus two files
    // makes 3.
    EXPECT_EQ(TxFile::GetMatchFilePaths(r + u"\\*.TXT"_qs, list), 3);
    EXPECT_EQ(Lines(list), QStringList({u"earlier"_qs, r + u"/A.txt"_qs, r + u"/b.txt"_qs}));
    list.Clear();
    EXPECT_EQ(TxFile::GetMatchFilePaths(r + u"/*.*"_qs, list), 3); // folders never match
    // Several files match, and the first in listing order is returned.
    EXPECT_EQ(TxFile::GetMatchFilePath(r + u"/?.txt"_qs), r + u"/A.txt"_qs);
    // Without wildcards the name is still matched regardless of case, and the result has the
    // spelling found on the disk.
    EXPECT_EQ(TxFile::GetMatchFilePath(r + u"/a.TXT"_qs), r + u"/A.txt"_qs);
    EXPECT_EQ(TxFile::GetMatchFilePath(r + u"/*.zip"_qs), QString());
    EXPECT_EQ(TxFile::GetMatchFilePath(P(u"missing/*.*"_qs)), QString());
}

TEST_F(FileFixture, SizesAndTimes)
{
    // The sizes make a wrong sum telling: 1000 + 5 + 20 is the expected 1025, while 1325 would
    // mean that .skip had been entered.
    ASSERT_TRUE(Write(P(u"s/a.bin"_qs), QByteArray(1000, 'x')));
    ASSERT_TRUE(Write(P(u"s/.dotfile"_qs), QByteArray(5, 'x')));
    ASSERT_TRUE(Write(P(u"s/sub/b.bin"_qs), QByteArray(20, 'x')));
    ASSERT_TRUE(Write(P(u"s/.skip/c.bin"_qs), QByteArray(300, 'x')));

    EXPECT_EQ(TxFile::GetFileSize_UsingStream(P(u"s/a.bin"_qs)), 1000);
    // The stream variant gives 0 for a missing file, just as for an empty one; the SearchRec
    // variant tells them apart with -1.
    EXPECT_EQ(TxFile::GetFileSize_UsingStream(P(u"s/missing"_qs)), 0);
    EXPECT_EQ(TxFile::GetFileSize_UsingStream(P(u"s"_qs)), 0);
    EXPECT_EQ(TxFile::GetFileSize_BySearchRec(P(u"s/a.bin"_qs)), 1000);
    EXPECT_EQ(TxFile::GetFileSize_BySearchRec(P(u"s/missing"_qs)), -1);
    EXPECT_EQ(TxFile::GetFileSize_BySearchRec(QString()), -1);
    EXPECT_EQ(TxFile::GetFileSize_BySearchRec(P(u"s/sub"_qs)), 0);
    EXPECT_EQ(TxFile::GetDirSize(P(u"s"_qs)), 1025); // not entering ".skip"
    EXPECT_EQ(TxFile::GetDirSize(P(u"missing"_qs)), 0);

    const QDateTime stamp(QDate(2022, 6, 7), QTime(8, 9, 10));
    {
        QFile f(P(u"s/a.bin"_qs));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    TDateTime written = -1;
    EXPECT_TRUE(TxFile::GetFileLastWriteTime(P(u"s/a.bin"_qs), written));
    EXPECT_DOUBLE_EQ(written, dtv::FromQDateTime(stamp));

    // The creation time cannot be chosen here, so it is checked against a window of one minute on
    // either side of the write.
    const TDateTime before = dtv::FromQDateTime(QDateTime::currentDateTime().addSecs(-60));
    ASSERT_TRUE(Write(P(u"s/new.bin"_qs), "n"));
    const TDateTime after = dtv::FromQDateTime(QDateTime::currentDateTime().addSecs(60));
    TDateTime created = -1;
    EXPECT_TRUE(TxFile::GetFileCreationTime(P(u"s/new.bin"_qs), created));
    EXPECT_GT(created, before); // local time, like every other date-time
    EXPECT_LT(created, after);

    // On failure the output argument must keep the value it had; 7 serves only to show that.
    TDateTime untouched = 7;
    EXPECT_FALSE(TxFile::GetFileCreationTime(P(u"s/missing"_qs), untouched));
    EXPECT_FALSE(TxFile::GetFileLastWriteTime(P(u"s/missing"_qs), untouched));
    EXPECT_EQ(untouched, 7);
}

TEST_F(FileFixture, DriveLists)
{
    TStringList list;
    // The fixed lists name every letter of their range, mounted or not, and append the given
    // suffix to each. The next call replaces the 26 entries with the 24 from C to Z.
    EXPECT_TRUE(TxFile::GetDriverList_AZ(list, u":\\"_qs));
    ASSERT_EQ(list.Count(), 26);
    EXPECT_EQ(list.Strings(0), u"A:\\"_qs);
    EXPECT_TRUE(TxFile::GetDriverList_CZ(list, QString()));
    ASSERT_EQ(list.Count(), 24);
    EXPECT_EQ(list.Strings(0), u"C"_qs);
    EXPECT_EQ(list.Strings(23), u"Z"_qs);

    TxPath::SetDriveMountPoint(QLatin1Char('E'), tmp.path());
    // F: is mapped to a folder that does not exist, so it must be left out below, while E: is
    // listed.
    TxPath::SetDriveMountPoint(QLatin1Char('F'), P(u"missing"_qs));
    list.Add(u"stale"_qs);
    EXPECT_TRUE(TxFile::GetDriverList(list, u":"_qs));
    EXPECT_EQ(Lines(list), QStringList({u"C:"_qs, u"E:"_qs}));
    EXPECT_TRUE(TxFile::GetDriverList_NoCDROM(list, u":/"_qs));
    EXPECT_EQ(Lines(list), QStringList({u"C:/"_qs, u"E:/"_qs}));
    EXPECT_TRUE(TxFile::GetDriverList_FlashDisk(list, u":"_qs));
    EXPECT_FALSE(Lines(list).contains(u"E:"_qs)); // a temporary folder is no removable disk

    // An empty mount point takes the letter away. With C: and E: gone and F: leading nowhere, no
    // drive remains, and an empty list is reported as false.
    TxPath::SetDriveMountPoint(QLatin1Char('C'), QString());
    TxPath::SetDriveMountPoint(QLatin1Char('E'), QString());
    EXPECT_FALSE(TxFile::GetDriverList(list, u":"_qs));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(TxFile::GetDriverList_NoCDROM(list, u":"_qs));
}

TEST_F(FileFixture, FreeSpace)
{
    // The real volume first: something is free where the test writes.
    EXPECT_GT(TxFile::GetDiskFreeSpaceKB(tmp.path()), 0.0);
    EXPECT_FALSE(TxFile::DiskSpaceIsLess(tmp.path(), 0));

    QStringList asked;
    // Replaces the disk query, noting each local path and answering 3 GiB below /known and -1, for
    // unknown, elsewhere. The cast comes before the shift because 3 << 30 does not fit a 32-bit
    // int.
    TxFile::SetFreeSpaceSource([&asked](const QString& local) -> qint64 {
        asked << local;
        return local.startsWith(QLatin1String("/known")) ? qint64(3) << 30 : -1;
    });
    TxPath::SetDriveMountPoint(QLatin1Char('K'), u"/known"_qs);
    // 3 GiB is 3221225472 bytes, which makes 3145728 KB, 3072 MB or 3 GB in steps of 1024.
    EXPECT_DOUBLE_EQ(TxFile::GetDiskFreeSpaceKB(u"K:\\"_qs), 3.0 * 1024 * 1024);
    EXPECT_DOUBLE_EQ(TxFile::GetDiskFreeSpaceMB(u"K:"_qs), 3072.0);
    EXPECT_DOUBLE_EQ(TxFile::GetDiskFreeSpaceGB(u"/known/x"_qs), 3.0);
    // The source receives the mapped path without the final separator of K:\.
    EXPECT_EQ(asked.first(), u"/known"_qs);
    EXPECT_FALSE(TxFile::DiskSpaceIsLess(u"K:"_qs, 0));
    EXPECT_FALSE(TxFile::DiskSpaceIsLess(u"K:"_qs, 1000));
    // This bound lies above the largest 32-bit signed int, so passing it through an int would make
    // it negative and hide the shortage.
    EXPECT_TRUE(TxFile::DiskSpaceIsLess(u"K:"_qs, 4000000000u));

    // Unknown free space is no shortage.
    EXPECT_DOUBLE_EQ(TxFile::GetDiskFreeSpaceKB(u"/unknown"_qs), 0.0);
    // The size functions turn -1 into 0, but this test must not read that 0 as a full disk.
    EXPECT_FALSE(TxFile::DiskSpaceIsLess(u"/unknown"_qs, 4000000000u));
    // Emptied so that the check below speaks only of the call for Z:.
    asked.clear();
    EXPECT_DOUBLE_EQ(TxFile::GetDiskFreeSpaceKB(u"Z:"_qs), 0.0); // unmapped: never asked
    EXPECT_TRUE(asked.isEmpty());
}
