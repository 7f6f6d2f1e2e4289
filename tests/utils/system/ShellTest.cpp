#include "support/ScriptedUi.h"
#include "utils/system/xWin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TxWinShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Root = m_dir.path();
        ASSERT_TRUE(QDir(Root).mkpath(u"sub"_qs));
        QFile file(Root + u"/sub/a.txt"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ScriptedUi ui;
    QString Root; // holds sub/ and sub/a.txt

private:
    QTemporaryDir m_dir;
};

TEST_F(TxWinShell, VerbsOpenOrPrintAndUnknownVerbsFail)
{
    EXPECT_TRUE(TxWin::Shell_OpenFile(u"C:\\docs\\a.txt"_qs, 1));
    EXPECT_TRUE(TxWin::Shell_RunFile(u"https://example.cn/a?b=1"_qs, 1));
    EXPECT_TRUE(TxWin::Shell_Verb(Root + u"/sub"_qs, u"explore"_qs, 1));
    EXPECT_TRUE(TxWin::Shell_PrintFile(u"C:\\docs\\a.pdf"_qs, 0));
    EXPECT_FALSE(TxWin::Shell_Verb(u"C:\\docs\\a.txt"_qs, u"runas"_qs, 1));
    EXPECT_EQ(
        ui.ShellOpened, (QStringList {u"/docs/a.txt"_qs, u"https://example.cn/a?b=1"_qs, Root + u"/sub"_qs}));
    EXPECT_EQ(ui.ShellPrinted, QStringList {u"/docs/a.pdf"_qs});

    ui.ShellAnswer = false;
    EXPECT_FALSE(TxWin::Shell_OpenFile(u"/docs/b.txt"_qs, 1));
    EXPECT_FALSE(TxWin::Shell_OpenUrl_WithDefaultBrowser(u"https://example.cn"_qs));
    EXPECT_TRUE(ui.Messages.isEmpty());
    // A saved file the desktop has no program for: the user learns where it is.
    EXPECT_FALSE(TxWin::Shell_OpenFile(Root + u"/sub/a.txt"_qs, 1));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(QDir::toNativeSeparators(Root + u"/sub/a.txt"_qs)))
        << ui.Messages[0].Text.toStdString();
}

TEST_F(TxWinShell, AddressesMailAndWebSearch)
{
    EXPECT_TRUE(TxWin::Shell_OpenHomePage(u"https://example.cn/"_qs));
    EXPECT_TRUE(TxWin::Shell_OpenUrl_WithIE(u"http://example.cn/ie"_qs));
    EXPECT_TRUE(TxWin::Shell_OpenMail(u"kf@example.cn"_qs));
    EXPECT_TRUE(TxWin::Shell_OpenUrl_Baidu(u"a中"_qs));
    EXPECT_EQ(ui.ShellOpened,
        (QStringList {u"https://example.cn/"_qs, u"http://example.cn/ie"_qs, u"mailto:kf@example.cn"_qs,
            u"https://www.baidu.com/s?wd=%61%E4%B8%AD"_qs}));
}

TEST_F(TxWinShell, FoldersOpenOnlyWhenTheyExist)
{
    ui.ShellAnswer = false;
    EXPECT_TRUE(TxWin::Shell_OpenFolder(Root + u"/sub"_qs, 1)) << "true whatever the desktop answers";
    EXPECT_FALSE(TxWin::Shell_OpenFolder(Root + u"/missing"_qs, 1));
    EXPECT_EQ(ui.ShellOpened, QStringList {Root + u"/sub"_qs})
        << "a missing folder never reaches the desktop";
    ASSERT_EQ(ui.Messages.size(), 1) << "the refused desktop is explained once";
    EXPECT_TRUE(ui.Messages[0].Text.contains(QDir::toNativeSeparators(Root + u"/sub"_qs)));
    ui.Messages.clear();

    ui.ShellOpened.clear();
    EXPECT_TRUE(TxWin::Shell_OpenFolder_OrParent(Root + u"/sub/x/y"_qs));
    EXPECT_TRUE(TxWin::Shell_OpenFolder_OrParent(Root + u"/sub"_qs));
    EXPECT_EQ(ui.ShellOpened, (QStringList {Root + u"/sub"_qs, Root + u"/sub"_qs}));
}

TEST_F(TxWinShell, SelectingAnItemOrOpeningWhereItWouldBe)
{
    const QString file = Root + u"/sub/a.txt"_qs;
    EXPECT_TRUE(TxWin::Shell_SelectFile_OrOpenParentDir(file));
    EXPECT_TRUE(TxWin::Shell_SelectDir_OrOpenParentDir(Root + u"/sub"_qs));
    EXPECT_EQ(ui.ShellSelected, (QStringList {file, Root + u"/sub"_qs}));
    EXPECT_TRUE(ui.ShellOpened.isEmpty());

    ui.ShellSelected.clear();
    EXPECT_TRUE(TxWin::Shell_SelectFile_OrOpenParentDir(Root + u"/sub/missing.txt"_qs));
    EXPECT_TRUE(TxWin::Shell_SelectDir_OrOpenParentDir(Root + u"/sub/missing"_qs));
    EXPECT_FALSE(TxWin::Shell_SelectFile_OrOpenParentDir(Root + u"/missing/a.txt"_qs))
        << "only the folder part itself is tried";
    EXPECT_FALSE(TxWin::Shell_SelectDir_OrOpenParentDir(Root + u"/missing/dir"_qs));
    EXPECT_EQ(ui.ShellOpened, (QStringList {Root + u"/sub/"_qs, Root + u"/sub/"_qs}));
    EXPECT_TRUE(ui.ShellSelected.isEmpty());
}

TEST_F(TxWinShell, LocatingAFileWalksUpToAnExistingFolder)
{
    EXPECT_TRUE(TxWin::Shell_LocateFileForDirectory(Root + u"/sub/a.txt"_qs));
    EXPECT_EQ(ui.ShellSelected, QStringList {Root + u"/sub/a.txt"_qs});

    EXPECT_TRUE(TxWin::Shell_LocateFileForDirectory(Root + u"/sub/x/y/z.txt"_qs));
    EXPECT_TRUE(TxWin::Shell_LocateFileForDirectory(Root + u"\\sub\\x.txt"_qs));
    EXPECT_FALSE(TxWin::Shell_LocateFileForDirectory(u"z.txt"_qs)) << "no folder part";
    EXPECT_EQ(ui.ShellOpened, (QStringList {Root + u"/sub"_qs, Root + u"/sub"_qs}));
}

TEST_F(TxWinShell, SettingsPages)
{
    TxWin::OpenControlPanel_Printers();
    TxWin::OpenControlPanel_SecurityAndMaintenance();
    EXPECT_EQ(ui.SettingsOpened, (QStringList {u"printers"_qs, u"security"_qs}));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // No printer tool on the machine: the user is told how to add a printer.
    ui.ShellAnswer = false;
    TxWin::OpenControlPanel_Printers();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, u"打印机设置"_qs);
    EXPECT_TRUE(ui.Messages[0].Text.contains(u"添加打印机"_qs)) << ui.Messages[0].Text.toStdString();
}
