/*
 * Checks how the program's folders are derived from the path of its executable, and how file
 * dialog filter texts are put together. A path set with SetExeName wins, then the default set for
 * the process, then the file that is really running. Both settings belong to the whole process, so
 * the fixture clears the default before each test and rebuilds it afterwards.
 */
#include "utils/system/ApplicationHelper.h"
#include "utils/system/OpenDialogHelper.h"

#include <QCoreApplication>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace applicationhelpertest_detail {

// The test process's own program folder is put aside: these tests are about
// the executable itself.
class ProgramPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the default is about to be cleared and is later put together
        // again from this folder.
        m_default = qEnvironmentVariable("PP_TEST_PROGRAM_FOLDER");
        TApplicationHelper::SetDefaultExeName(QString());
    }
    void TearDown() override
    {
        TApplicationHelper::SetExeName(QString());
        // Without the variable the default simply stays empty. Otherwise it is the folder plus the
        // executable's own file name, which section() takes from behind the last slash.
        if (!m_default.isEmpty())
            TApplicationHelper::SetDefaultExeName(
                m_default + u"/"_qs + QCoreApplication::applicationFilePath().section(u'/', -1));
    }

private:
    QString m_default;
};

} // namespace applicationhelpertest_detail

using applicationhelpertest_detail::ProgramPaths;

TEST_F(ProgramPaths, TheRunningExecutableByDefault)
{
    EXPECT_EQ(TApplicationHelper::GetExeName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(TApplicationHelper::GetExeDir(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(TApplicationHelper::GetExePath(), QCoreApplication::applicationDirPath() + u"/"_qs);
    EXPECT_EQ(
        TApplicationHelper::GetExeDrive(), QStorageInfo(QCoreApplication::applicationDirPath()).rootPath());

    // The file need not exist: the folder is worked out from the text of the path.
    TApplicationHelper::SetExeName(u"/elsewhere/app"_qs);
    EXPECT_EQ(TApplicationHelper::GetExeDir(), u"/elsewhere"_qs);
    TApplicationHelper::SetExeName(QString());
    EXPECT_EQ(TApplicationHelper::GetExeName(), QCoreApplication::applicationFilePath());

    // A default set for the process is where "" returns to.
    TApplicationHelper::SetDefaultExeName(u"/own/folder/app"_qs);
    TApplicationHelper::SetExeName(u"/elsewhere/app"_qs);
    TApplicationHelper::SetExeName(QString());
    EXPECT_EQ(TApplicationHelper::GetExeDir(), u"/own/folder"_qs);
    TApplicationHelper::SetDefaultExeName(QString());
    EXPECT_EQ(TApplicationHelper::GetExeName(), QCoreApplication::applicationFilePath());
}

TEST_F(ProgramPaths, FoldersDerivedFromTheProgramFile)
{
    // Backslashes become slashes. A program in a root folder has no parent above it, so dir and
    // parent both stay C:/ there. For a network path the server and share together stand in for
    // the drive.
    struct Case {
        QString exe, path, dir, parent, drive, name;
    } cases[] = {
        {u"D:\\Soft\\App\\app.exe"_qs, u"D:/Soft/App/"_qs, u"D:/Soft/App"_qs, u"D:/Soft/"_qs, u"D:"_qs,
            u"app.exe"_qs},
        {u"C:\\app.exe"_qs, u"C:/"_qs, u"C:/"_qs, u"C:/"_qs, u"C:"_qs, u"app.exe"_qs},
        {u"\\\\server\\share\\pp\\app.exe"_qs, u"//server/share/pp/"_qs, u"//server/share/pp"_qs,
            u"//server/share/"_qs, u"//server/share"_qs, u"app.exe"_qs},
        {u"/app"_qs, u"/"_qs, u"/"_qs, u"/"_qs, QStorageInfo(u"/"_qs).rootPath(), u"app"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe.toStdString());
        TApplicationHelper::SetExeName(c.exe);
        EXPECT_EQ(TApplicationHelper::GetExePath(), c.path);
        EXPECT_EQ(TApplicationHelper::GetExeDir(), c.dir);
        EXPECT_EQ(TApplicationHelper::GetExeDirWithSlash(), c.path);
        EXPECT_EQ(TApplicationHelper::GetExeParentPath(), c.parent);
        EXPECT_EQ(TApplicationHelper::GetTempPath(), c.path + u"temp/"_qs);
        EXPECT_EQ(TApplicationHelper::GetExeDrive(), c.drive);
        EXPECT_EQ(TApplicationHelper::GetExeFileName(), c.name);
    }

    // A program folder that does not exist yet still lies on some volume.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Neither "not" nor "yet" exists, so the volume has to be found through the folder above them.
    TApplicationHelper::SetExeName(tmp.path() + u"/not/yet/app"_qs);
    EXPECT_EQ(TApplicationHelper::GetExeDrive(), QStorageInfo(tmp.path()).rootPath());
}

TEST(OpenDialogFilters, PairsOfDescriptionAndMask)
{
    QString filter;
    // Each call appends a description and a mask separated by a bar, with another bar only between
    // pairs, never at the end.
    TOpenDialogHelper::AddFilter_Excel(filter);
    TOpenDialogHelper::AddFilter_AllFiles(filter);
    EXPECT_EQ(filter, u"Excel文件(*.xls)|*.xls|全部文件(*.*)|*.*"_qs);

    TOpenDialogHelper::ClearFilter(filter);
    EXPECT_EQ(filter, QString());
    TOpenDialogHelper::AddFilter_Pictures(filter); // already has "(": unchanged
    EXPECT_EQ(filter, u"图片文件(*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"_qs);

    filter.clear();
    // With no brackets in the description the mask is added in brackets, so an empty description
    // becomes just (*.txt).
    TOpenDialogHelper::AddFilter(filter, QString(), u"*.txt"_qs);
    TOpenDialogHelper::AddFilter_Csv(filter);
    EXPECT_EQ(filter, u"(*.txt)|*.txt|csv文件(*.csv)|*.csv"_qs);
}
