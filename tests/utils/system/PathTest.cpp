/*
 * Pins down the path helpers, which take Windows and Unix spellings alike and answer with forward
 * slashes. The first tests are pure string work, driven mostly by tables of input and expected
 * output. The PathDrives tests go through the drive map, which ties a letter to a local folder and
 * is static state, so that fixture resets it after each test. The last test also needs real
 * folders and makes them in a temporary directory.
 */
#include "utils/system/xPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pathtest_detail {

class PathDrives : public ::testing::Test {
protected:
    // The map is shared by the whole test program; a drive left mapped here would change what
    // later tests get for the same letter.
    void TearDown() override { TxPath::ResetDriveMountPoints(); }
};

} // namespace pathtest_detail

using pathtest_detail::PathDrives;

TEST(Path, JoiningAndTrailingSeparators)
{
    // A join yields one separator whether the folder ends in one, the name starts with one, or
    // both. An empty folder still gets the separator, so "b.txt" becomes "/b.txt".
    struct Case {
        QString dir, name, expected;
    } cases[] = {
        {u"C:\\a\\"_qs, u"\\b.txt"_qs, u"C:/a/b.txt"_qs}, {u"C:\\a"_qs, u"b.txt"_qs, u"C:/a/b.txt"_qs},
        {QString(), u"b.txt"_qs, u"/b.txt"_qs},
        {u"/opt/pp"_qs, u"//b.txt"_qs, u"/opt/pp//b.txt"_qs}, // only one leading separator goes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxPath::CatDir(c.dir, c.name), c.expected) << c.dir.toStdString();
        EXPECT_EQ(TxPath::CatPath(c.dir, c.name), c.expected);
    }
    // The middle part brings a separator on both sides, and neither is doubled.
    EXPECT_EQ(TxPath::CatDir3(u"/a"_qs, u"\\b\\"_qs, u"c.txt"_qs), u"/a/b/c.txt"_qs);

    // Empty input also gains the separator and so turns into the root, which a caller has to rule
    // out beforehand if empty means "no folder".
    EXPECT_EQ(TxPath::AddLastChar(QString()), u"/"_qs);
    EXPECT_EQ(TxPath::AddLastChar(u"a\\"_qs), u"a/"_qs);
    EXPECT_EQ(TxPath::AddLastChar(u"a"_qs), u"a/"_qs);
    EXPECT_EQ(TxPath::DeleteLastSlant(u"a\\"_qs), u"a"_qs);
    // One separator is removed per call, not the whole run.
    EXPECT_EQ(TxPath::DeleteLastSlant(u"a//"_qs), u"a/"_qs);
    EXPECT_EQ(TxPath::DeleteLastSlant(u"a"_qs), u"a"_qs);
}

TEST(Path, FolderAndNameParts)
{
    // The two folder forms differ by the final "/" except where that would change the meaning: a
    // root keeps it in both, while "C:" and an empty folder get it in neither. The extension
    // starts at the last dot of the file name, so "/ver1.2/a" has none in spite of the dot in its
    // folder.
    struct Case {
        QString path, dirNoSlant, dirWithSlant, name, ext;
    } cases[] = {
        {u"C:\\x\\a.txt"_qs, u"C:/x"_qs, u"C:/x/"_qs, u"a.txt"_qs, u".txt"_qs},
        {u"C:\\a.txt"_qs, u"C:/"_qs, u"C:/"_qs, u"a.txt"_qs, u".txt"_qs}, // a drive root keeps its "/"
        {u"/a.txt"_qs, u"/"_qs, u"/"_qs, u"a.txt"_qs, u".txt"_qs},
        {u"C:a.txt"_qs, u"C:"_qs, u"C:"_qs, u"a.txt"_qs, u".txt"_qs},
        {u"a.txt"_qs, QString(), QString(), u"a.txt"_qs, u".txt"_qs},
        {u"/x/y/"_qs, u"/x/y"_qs, u"/x/y/"_qs, QString(), QString()},
        {u"/ver1.2/a"_qs, u"/ver1.2"_qs, u"/ver1.2/"_qs, u"a"_qs, QString()},
        {u"/x/a.b.c"_qs, u"/x"_qs, u"/x/"_qs, u"a.b.c"_qs, u".c"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TxPath::ExtractDir_NoSlant(c.path), c.dirNoSlant);
        EXPECT_EQ(TxPath::ExtractDir_WithSlant(c.path), c.dirWithSlant);
        EXPECT_EQ(TxPath::ExtractFileName(c.path), c.name);
        EXPECT_EQ(TxPath::ExtractFileExt(c.path), c.ext);
    }
    // A separator at the end is skipped, so the answer is "y" and not an empty name.
    EXPECT_EQ(TxPath::ExtractLastDir_FromDirPath(u"C:\\x\\y\\"_qs), u"y"_qs);
    EXPECT_EQ(TxPath::ExtractLastDir_FromDirPath(u"/x/y"_qs), u"y"_qs);
    EXPECT_EQ(TxPath::ExtractLastDir_FromFilePath(u"C:\\x\\y\\a.txt"_qs), u"y"_qs);
    // A file directly in the root has no folder name to give.
    EXPECT_EQ(TxPath::ExtractLastDir_FromFilePath(u"/a.txt"_qs), QString());
}

TEST(Path, ExtensionRules)
{
    // Without an extension nothing is inserted; the path comes back with only its separators
    // changed.
    EXPECT_EQ(TxPath::InsertBeforeExtName(u"C:\\x\\a"_qs, u"_1"_qs), u"C:/x/a"_qs);
    EXPECT_EQ(TxPath::InsertBeforeExtName(u"/ver1.2/a.txt"_qs, u"_1"_qs), u"/ver1.2/a_1.txt"_qs);
    EXPECT_EQ(TxPath::InsertBeforeExtName(u"/ver1.2/a"_qs, u"_1"_qs), u"/ver1.2/a"_qs);
    // The text goes before the last dot: "a.b.c" becomes "a.b_1.c".
    EXPECT_EQ(TxPath::InsertBeforeExtName(u"a.b.c"_qs, u"_1"_qs), u"a.b_1.c"_qs);

    // The name is trimmed and then compared by its ending, so " App.EXE " matches ".exe". A name
    // shorter than the extension is simply no match.
    struct Case {
        QString name, ext;
        bool expected;
    } cases[] = {
        {u" App.EXE "_qs, u".exe"_qs, true},
        {u"appexe"_qs, u".exe"_qs, false},
        {u"appexe"_qs, u"exe"_qs, true}, // the dot is only required when passed
        {u"a.ÉXE"_qs, u".éxe"_qs, false}, // only A-Z fold
        {u"x"_qs, u".exe"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxPath::ExtNameIs(c.name, c.ext), c.expected) << c.name.toStdString();
    EXPECT_TRUE(TxPath::ExtNameIsExe(u"C:\\P\\App.Exe"_qs));
    EXPECT_TRUE(TxPath::ExtNameIsLnk(u"短.LNK"_qs));
    EXPECT_FALSE(TxPath::ExtNameIsLnk(u"a.lnkx"_qs));
}

TEST(Path, FullAndRelativePaths)
{
    // "C:x" names a drive but not a folder from its root, so it does not count as full. Empty
    // input is not full either and therefore counts as relative.
    struct Case {
        QString path;
        bool full;
    } cases[] = {
        {u"\\\\server\\share"_qs, true},
        {u"C:\\x"_qs, true},
        {u"/opt/pp"_qs, true},
        {u"C:x"_qs, false},
        {u"x\\y"_qs, false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxPath::IsFullPath(c.path), c.full) << c.path.toStdString();
        EXPECT_EQ(TxPath::IsRelativePath(c.path), !c.full);
    }
}

TEST_F(PathDrives, DriveLettersMapToMountPoints)
{
    // Without any set-up, C is the one mapped drive and stands for "/".
    EXPECT_EQ(TxPath::GetMappedDrives(), u"C"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"C:\\x\\y.txt"_qs), u"/x/y.txt"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"c:/x"_qs), u"/x"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"C:"_qs), u"/"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"C:\\"_qs), u"/"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"C:x"_qs), u"/x"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"D:\\x"_qs), QString()); // no mapping: no place
    // Paths without a drive letter skip the map; only their separators change.
    EXPECT_EQ(TxPath::ToLocalPath(u"rel\\a.txt"_qs), u"rel/a.txt"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"/opt/pp"_qs), u"/opt/pp"_qs);

    // The letter's case does not matter: set as "d", read back as "D".
    TxPath::SetDriveMountPoint(QLatin1Char('d'), u"/mnt/data/"_qs);
    TxPath::SetDriveMountPoint(QLatin1Char('C'), u"\\srv\\c"_qs);
    TxPath::SetDriveMountPoint(QLatin1Char('1'), u"/nowhere"_qs); // not a drive letter
    EXPECT_EQ(TxPath::GetMappedDrives(), u"CD"_qs);
    EXPECT_EQ(TxPath::GetDriveMountPoint(QLatin1Char('D')), u"/mnt/data/"_qs);
    // Joining copes with a mount point that ends in "/", as here, and with one that does not, as
    // "/srv/c" below.
    EXPECT_EQ(TxPath::ToLocalPath(u"D:\\x\\y"_qs), u"/mnt/data/x/y"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"D:"_qs), u"/mnt/data/"_qs);
    EXPECT_EQ(TxPath::ToLocalPath(u"C:\\a"_qs), u"/srv/c/a"_qs);

    // An empty mount point removes the drive from the map.
    TxPath::SetDriveMountPoint(QLatin1Char('D'), QString());
    EXPECT_EQ(TxPath::GetMappedDrives(), u"C"_qs);
    TxPath::ResetDriveMountPoints();
    EXPECT_EQ(TxPath::GetDriveMountPoint(QLatin1Char('c')), u"/"_qs);
}

TEST_F(PathDrives, WalkingUpToAnExistingFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath(u"a"_qs));
    const QString a = tmp.path() + u"/a"_qs;

    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(a), a);
    // "b", "c" and "d.txt" do not exist, so the walk climbs three levels and stops at "a".
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(a + u"/b/c/d.txt"_qs), a);
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(a + u"\\b\\"_qs), a);
    // A relative path with no existing folder ends as an empty string and does not fall back to
    // the current directory.
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(u"no-such-folder/x"_qs), QString());
    // Q is not mapped yet, so there is no local place to look in; the same letter works once it is
    // mapped below.
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(u"Q:\\x\\y"_qs), QString());
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(QString()), QString());

    TxPath::SetDriveMountPoint(QLatin1Char('Q'), tmp.path());
    // Existence is checked in the mounted folder, but the answer keeps the drive form the caller
    // used.
    EXPECT_EQ(TxPath::LoopGetParentDir_MustExists(u"Q:\\a\\missing\\x.txt"_qs), u"Q:/a"_qs);
}
