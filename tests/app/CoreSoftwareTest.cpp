// Product identity: version number, names derived from the program name,
// the maker's settings and the addresses of the maker's web service.

#include "app/MakerWebService.h"
#include "app/Software.h"
#include "utils/system/ApplicationHelper.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace coresoftwaretest {

class CoreSoftwareTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs with an unusable
        // folder.
        ASSERT_TRUE(dir.isValid());
        // No such executable is created; the path alone supplies the folder and the type name
        // ParcelPrinter that the tests expect.
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    }
    void TearDown() override
    {
        // A test may have left the address of its own local TCopyright here, and that object is
        // already gone by now.
        CopyrightSlot() = nullptr;
        TApplicationHelper::SetExeName(QString());
    }
    // Replaces any earlier file, and the text is flushed when f is destroyed on return. A failed
    // assertion leaves just this helper, not the calling test.
    void WriteManualConfig(const QByteArray& AText)
    {
        QFile f(dir.filePath(QStringLiteral("ManualConfig.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText);
    }
};

TEST_F(CoreSoftwareTest, VersionTextAndNumber)
{
    EXPECT_EQ(TCopyright::VersionAsString(), QStringLiteral("8.0.3"));
    // The parts after the first dot become decimal digits: 8.0.3 reads as 8.03, which sorts below
    // 8.1.
    EXPECT_DOUBLE_EQ(TCopyright::VersionAsFloat(), 8.03);
    EXPECT_DOUBLE_EQ(TVersionProcedure::GetVersionFloat(), 8.03);
    EXPECT_LT(TCopyright::VersionAsFloat(), 8.1);
}

TEST_F(CoreSoftwareTest, DefaultsWithoutManualConfig)
{
    TSoftware software;
    software.Init_ByCompiler();
    EXPECT_TRUE(software.Is_Qa_ParcelPrinter());
    EXPECT_FALSE(software.Is_Qb_Jxc());
    EXPECT_EQ(software.GetSoftwareTypeName(), QStringLiteral("ParcelPrinter"));
    EXPECT_EQ(software.SoftwareName, QStringLiteral("岚杉 快递单打印"));
    // The first three characters are the brand and its joiner.
    EXPECT_EQ(software.GetSoftwareName_NoLanshan(), QStringLiteral("快递单打印"));

    const TCopyright c;
    EXPECT_EQ(c.FSoftwareName, QStringLiteral("岚杉 快递单打印"));
    EXPECT_EQ(c.ApplicationTitle, c.FSoftwareName);
    EXPECT_TRUE(c.CompanyName.isEmpty());
    // The default roots are tested by shape, not by exact value: https, and a slash right after
    // the host.
    for (const QString& root : {c.CompanyWebsite, c.ClientRootUrl, c.FilesRootUrl})
        EXPECT_TRUE(root.startsWith(QStringLiteral("https://")) && root.contains(QStringLiteral(".example/")))
            << root.toStdString();
    EXPECT_EQ(c.MainFormTitle(), QString());
}

TEST_F(CoreSoftwareTest, MakerSettingsComeFromManualConfig)
{
    WriteManualConfig("[Main]\r\nEnableJxcFileLog=0\r\n[Maker]\r\nSoftwareName=岚杉·面单打印\r\n"
                      "CompanyTel=010-0000\r\nCompanyWebsite=https://help.test.example\r\n"
                      "ClientRootUrl=http://127.0.0.1:8080/svc/\r\n");
    TSoftware software;
    software.Init_ByCompiler();
    EXPECT_EQ(software.SoftwareName, QStringLiteral("岚杉·面单打印"));
    // Dropping three characters, 岚杉 and the dot, leaves 面单打印. The backup folder puts that in
    // brackets, and the link name joins it to 岚杉 without the dot.
    EXPECT_EQ(software.GetSoftwareName_NoLanshan(), QStringLiteral("面单打印"));
    EXPECT_EQ(software.GetConstString_BackupPath_NoDriver(),
        QStringLiteral("我的数据库备份\\岚杉(面单打印)数据库备份\\"));
    EXPECT_EQ(software.GetConstString_DesktopLinkFileName(), QStringLiteral("岚杉面单打印.lnk"));

    const TCopyright c;
    EXPECT_EQ(c.ApplicationTitle, QStringLiteral("岚杉·面单打印"));
    EXPECT_EQ(c.CompanyTel, QStringLiteral("010-0000"));
    EXPECT_EQ(c.GetCompanyWebsiteNoSlash(), QStringLiteral("https://help.test.example"));
    EXPECT_EQ(c.GetCompanyWebsiteWithSlash(), QStringLiteral("https://help.test.example/"));
    EXPECT_EQ(c.GetClientRootUrlWithSlash(), QStringLiteral("http://127.0.0.1:8080/svc/"));
    EXPECT_EQ(c.FilesRootUrl, TCopyright::DefaultFilesRootUrl()); // not configured
}

TEST_F(CoreSoftwareTest, NameWithoutBrandOfShortNamesIsEmpty)
{
    TSoftware software;
    // Lengths 0, 1 and 3: the last is the boundary, where removing the three leading characters
    // leaves nothing.
    for (const QString& name : {QString(), QStringLiteral("岚"), QStringLiteral("岚杉·")}) {
        software.SoftwareName = name;
        EXPECT_EQ(software.GetSoftwareName_NoLanshan(), QString()) << name.toStdString();
    }
}

TEST_F(CoreSoftwareTest, OptionsFileBesideTheProgram)
{
    EXPECT_EQ(
        TSoftware::GetOptionsIniFileFullPath(), dir.path() + QStringLiteral("/Options_ParcelPrinter.ini"));
}

TEST_F(CoreSoftwareTest, HelpAddressHasOneSlashBetweenRootAndRoute)
{
    struct Case {
        const char* root;
        const char* expected;
    };
    const Case cases[] = {
        {"https://help.test.example/", "https://help.test.example/Home/Help?ArticleID=57"},
        {"https://help.test.example", "https://help.test.example/Home/Help?ArticleID=57"},
        {"https://help.test.example//", "https://help.test.example/Home/Help?ArticleID=57"},
    };
    TCopyright c;
    // The slot holds a pointer, so the website changed inside the loop is what the next
    // MakeHelpUrl call sees.
    CopyrightSlot() = &c;
    for (const Case& k : cases) {
        c.CompanyWebsite = QString::fromUtf8(k.root);
        EXPECT_EQ(TWebHelpID::MakeHelpUrl(57), QString::fromUtf8(k.expected)) << k.root;
    }
}

TEST_F(CoreSoftwareTest, HelpAddressWithoutCopyrightUsesConfiguredSite)
{
    // The slot is null in this test, so the address has to come from the ini file.
    WriteManualConfig("[Maker]\r\nCompanyWebsite=https://site.test.example/\r\n");
    EXPECT_EQ(TWebHelpID::MakeHelpUrl(3), QStringLiteral("https://site.test.example/Home/Help?ArticleID=3"));
}

TEST(CoreMakerWebServiceTest, JoinUrl)
{
    struct Case {
        const char* root;
        const char* route;
        const char* expected;
    };
    // One slash joins the two parts whichever side brings it, even both. An empty root adds no
    // leading slash, and an empty route leaves the root as it is.
    const Case cases[] = {
        {"http://a.example/", "Qa/Route", "http://a.example/Qa/Route"},
        {"http://a.example", "/Qa/Route", "http://a.example/Qa/Route"},
        {"http://a.example/", "/Qa/Route", "http://a.example/Qa/Route"},
        {"", "Qa/Route", "Qa/Route"},
        {"http://a.example/", "", "http://a.example/"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TMakerWebService::JoinUrl(QString::fromUtf8(k.root), QString::fromUtf8(k.route)),
            QString::fromUtf8(k.expected))
            << k.root << " + " << k.route;
}

TEST(CoreMakerWebServiceTest, RoutesHangUnderTheirRoots)
{
    TCopyright c;
    c.ClientRootUrl = QStringLiteral("http://127.0.0.1:9/client/");
    c.FilesRootUrl = QStringLiteral("http://127.0.0.1:9/files");
    c.CompanyWebsite = QStringLiteral("http://127.0.0.1:9/site");
    CopyrightSlot() = &c;
    EXPECT_EQ(TMakerWebService::MakeUrlByName(QStringLiteral("Jxc/ReportLanMasterIpAddress_700")),
        QStringLiteral("http://127.0.0.1:9/client/Jxc/ReportLanMasterIpAddress_700"));
    // The lookup ignores letter case, and the address carries the registered spelling Qa/Top_700,
    // not the caller's.
    EXPECT_EQ(TMakerWebService::MakeUrlByName(QStringLiteral("qa/top_700")),
        QStringLiteral("http://127.0.0.1:9/client/Qa/Top_700"));
    EXPECT_EQ(
        TMakerWebService::MakeUrl(TMakerWebRoot::FilesRoot, TMakerWebService::Route_UpdateVersionFile(stQa)),
        QStringLiteral("http://127.0.0.1:9/files/update/qa/exe_610/Free_Update.txt"));
    // An unknown name gives an empty string, not a root with the name appended.
    EXPECT_EQ(TMakerWebService::MakeUrlByName(QStringLiteral("no/such/route")), QString());
    // Must happen before c goes out of scope. The checks below need no roots, because the route
    // functions return relative paths.
    CopyrightSlot() = nullptr;

    EXPECT_EQ(
        TMakerWebService::Route_UpdateZipFile(stJxc), QStringLiteral("update/qa/exe_Jxc/Jxc_Update.zip"));
    EXPECT_EQ(TMakerWebService::Route_UpdateVersionFile(stSlipPrinter),
        QStringLiteral("update/qa/exe_SlipPrinter/SlipPrinter_Update.txt"));
}

} // namespace coresoftwaretest
