#include "utils/system/xLinkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace linkfiletest_detail {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace linkfiletest_detail

class LinkFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The desktop and menu folders live in the temporary folder.
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path(u".config"_qs).toLocal8Bit());
        qputenv("XDG_DATA_HOME", Path(u".local/share"_qs).toLocal8Bit());
    }
    void TearDown() override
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

TEST_F(LinkFileTest, ProgramShortcutLeadsBackToItsTarget)
{
    // Blanks, quotes, "$", "%" and "\" in the target survive the command-line quoting.
    const QString targets[]
        = {Path(u"bin/ParcelPrinter"_qs), Path(u"my apps/打印 \"x\" $HOME 100%/a`b`.exe"_qs)};
    for (const QString& target : targets) {
        const QString link = Path(u"links/app.desktop"_qs);
        ASSERT_TRUE(TxLinkFile::CreateLink(target, link)) << target.toStdString();
        EXPECT_TRUE(QFileInfo(link).permissions() & QFileDevice::ExeOwner);
        EXPECT_TRUE(linkfiletest_detail::ReadAll(link).startsWith("[Desktop Entry]\nType=Application\n"));
        EXPECT_EQ(TxLinkFile::GetLinkDestFileName(link), target);
        LINK_FILE_INFO info;
        ASSERT_TRUE(TxLinkFile::GetLinkFileInfo(link, info, false));
        EXPECT_EQ(info.FileName, target);
        EXPECT_EQ(info.WorkDirectory, QFileInfo(target).absolutePath());
        EXPECT_EQ(info.Arguments, QString());
    }
}

TEST_F(LinkFileTest, PropertiesReadBackAsWritten)
{
    const QString link = Path(u"app.desktop"_qs);
    ASSERT_TRUE(TxLinkFile::CreateLink(Path(u"old"_qs), link));
    LINK_FILE_INFO set;
    set.FileName = Path(u"new prog"_qs);
    set.Arguments = u"-config \"a b.ini\" 50%"_qs;
    set.WorkDirectory = Path(u"work"_qs);
    set.IconLocation = Path(u"icon.png"_qs);
    set.IconIndex = 2;
    set.Description = u"快递单打印\n第二行"_qs;
    set.RelativePath = u"..\\new prog"_qs;
    set.ShowState = 3;
    set.HotKey = 0x0641;
    ASSERT_TRUE(TxLinkFile::GetLinkFileInfo(link, set, true));

    LINK_FILE_INFO got;
    ASSERT_TRUE(TxLinkFile::GetLinkFileInfo(link, got, false));
    EXPECT_EQ(got.FileName, set.FileName);
    EXPECT_EQ(got.Arguments, set.Arguments);
    EXPECT_EQ(got.WorkDirectory, set.WorkDirectory);
    EXPECT_EQ(got.IconLocation, set.IconLocation);
    EXPECT_EQ(got.IconIndex, 2);
    EXPECT_EQ(got.Description, set.Description);
    EXPECT_EQ(got.ShowState, 3);
    EXPECT_EQ(got.HotKey, 0x0641);
    EXPECT_EQ(got.RelativePath, QString()); // written only

    // Not a program shortcut, or no file at all.
    const QString url = Path(u"site.url"_qs);
    ASSERT_TRUE(TxLinkFile::CreateLink(u"https://example.com/"_qs, url));
    EXPECT_FALSE(TxLinkFile::GetLinkFileInfo(url, got, false));
    EXPECT_FALSE(TxLinkFile::GetLinkFileInfo(url, set, true));
    EXPECT_FALSE(TxLinkFile::GetLinkFileInfo(Path(u"missing.desktop"_qs), got, false));
    EXPECT_EQ(TxLinkFile::GetLinkDestFileName(url), QString());
}

TEST_F(LinkFileTest, InternetShortcuts)
{
    const QString link = Path(u"shop.url"_qs);
    ASSERT_TRUE(TxLinkFile::CreateLink(u"https://example.com/a?b=1&c=%20"_qs, link));
    EXPECT_EQ(linkfiletest_detail::ReadAll(link),
        QByteArray("[InternetShortcut]\r\nURL=https://example.com/a?b=1&c=%20\r\n"));
    EXPECT_EQ(TxLinkFile::GetLinkDestUrl(link), u"https://example.com/a?b=1&c=%20"_qs);

    // One made on Windows (GBK, other keys around).
    const QString windows = Path(u"made.url"_qs);
    {
        QFile f(windows);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DEFAULT]\r\nBASEURL=http://x/\r\n[InternetShortcut]\r\nIconIndex=0\r\nurl=http://x/"
                "\xB5\xA5\r\n");
    }
    EXPECT_EQ(TxLinkFile::GetLinkDestUrl(windows), u"http://x/单"_qs);
    EXPECT_EQ(TxLinkFile::GetLinkDestUrl(Path(u"missing.url"_qs)), QString());
    EXPECT_EQ(TxLinkFile::GetLinkDestUrl(Path(u"links"_qs)), QString());
}

TEST_F(LinkFileTest, ShortcutsInTheUsersFolders)
{
    const QString target = Path(u"bin/app"_qs);
    ASSERT_TRUE(TxLinkFile::CreateLinkAtDesktop(target, u"快递打印.LNK"_qs));
    const QString desktop = Path(u"Desktop/快递打印.desktop"_qs);
    EXPECT_EQ(TxLinkFile::GetLinkDestFileName(desktop), target);
    EXPECT_EQ(QDir(Path(u"Desktop"_qs)).entryList(QDir::Files), QStringList {u"快递打印.desktop"_qs});

    ASSERT_TRUE(TxLinkFile::CreateLinkAtProgram(target, u"App"_qs, u"Parcel Printer"_qs));
    EXPECT_EQ(
        TxLinkFile::GetLinkDestFileName(Path(u".local/share/applications/Parcel Printer/App.desktop"_qs)),
        target);
    ASSERT_TRUE(TxLinkFile::CreateLinkAtStartmenu(target, u"Start.lnk"_qs, QString()));
    EXPECT_TRUE(QFile::exists(Path(u".local/share/applications/Start.desktop"_qs)));

    ASSERT_TRUE(TxLinkFile::CreateLinkAtDesktop(u"https://example.com"_qs, u"Shop.lnk"_qs));
    EXPECT_EQ(TxLinkFile::GetLinkDestUrl(Path(u"Desktop/Shop.url"_qs)), u"https://example.com"_qs);
}

TEST_F(LinkFileTest, FollowingShortcutsStopsAfterSixSteps)
{
    // link1 -> link2 -> ... -> link7 -> target
    const QString target = Path(u"target.exe"_qs);
    for (int i = 1; i <= 7; ++i) {
        const QString next = i == 7 ? target : Path(u"link%1.lnk"_qs.arg(i + 1));
        ASSERT_TRUE(TxLinkFile::CreateLink(next, Path(u"link%1.lnk"_qs.arg(i))));
    }
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(Path(u"link1.lnk"_qs)), Path(u"link7.lnk"_qs));
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(Path(u"link2.lnk"_qs)), target);
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(Path(u"link7.lnk"_qs)), target);
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(target), target);
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(QString()), QString());
    // A shortcut without target (here: no file) stops where it is.
    EXPECT_EQ(TxLinkFile::TryGetLinkDestFileName(Path(u"gone.lnk"_qs)), Path(u"gone.lnk"_qs));
}

TEST_F(LinkFileTest, ShortcutNames)
{
    const struct {
        const char16_t* name;
        bool isLink;
    } cases[] = {
        {u"a.lnk", true},
        {u" A.LNK ", true},
        {u"a.desktop", true},
        {u"a.Desktop", true},
        {u"a.lnk.txt", false},
        {u"lnk", false},
        {u"a.url", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxLinkFile::ExtNameIsLnk(QString::fromUtf16(c.name)), c.isLink)
            << QString::fromUtf16(c.name).toStdString();
}
