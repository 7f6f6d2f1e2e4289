// The application object, the role markers, the LAN master's address and
// the small program-wide helpers.

#include "app/App.h"
#include "app/AppDeployment.h"
#include "app/CommonProcedure.h"
#include "app/FlashUpdateCommon.h"
#include "app/RightTimer.h"
#include "data/FirebirdConnectionParams.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xWin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace coreapptest {

// Each test gets its own temporary folder as the program's folder, so files written by one test
// can't reach the next. Time stands still until a test assigns tick.
class CoreAppTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    quint32 tick = 1000;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
        // The lambda reads tick anew at each call and captures this, so TearDown has to replace it
        // before the fixture is destroyed.
        TxWin::SetTickCountSource([this] { return tick; });
    }
    void TearDown() override
    {
        TxWin::SetTickCountSource({});
        TApplicationHelper::SetExeName(QString());
    }
    // An existing file is truncated, so a second call replaces the whole content. QFile closes and
    // flushes on leaving scope, so the data can be read at once. The ASSERT leaves only this
    // helper; the calling test carries on.
    void WriteFile(const QString& AName, const QByteArray& AData = QByteArray())
    {
        QFile f(dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << AName.toStdString();
        f.write(AData);
    }
    QString ExeDir() const { return dir.path() + QLatin1Char('/'); }
};

TEST_F(CoreAppTest, CreationState)
{
    // Only the constructor runs under the fixed time, noon of the chosen day (0.5 is half a day).
    // FSoftClock must still report that noon once the override is gone.
    dtv::SetNowOverride(dtv::EncodeDate(2026, 5, 1) + 0.5);
    TApp app;
    dtv::SetNowOverride(std::nullopt);
    EXPECT_EQ(app.FAppDeployment, TAppDeployment::adSingle);
    EXPECT_TRUE(app.IsSingleDeployment());
    EXPECT_EQ(app.CurrentEmployeeID, 1);
    EXPECT_EQ(app.CurrentEmployeeName, QStringLiteral("none"));
    EXPECT_EQ(app.StartedTickCount, 1000u);
    EXPECT_EQ(app.fdbFilePath, ExeDir() + QStringLiteral("data.fdb"));
    EXPECT_EQ(app.PCName, TxWin::GetComputerName());
    ASSERT_NE(app.Bill, nullptr);
    EXPECT_FALSE(app.Bill->IsImportedSuccessed);
    ASSERT_NE(app.FSoftClock, nullptr);
    EXPECT_EQ(app.FSoftClock->CurrentDateTime(), dtv::EncodeDate(2026, 5, 1) + 0.5);
    EXPECT_EQ(app.EditionName(), QStringLiteral("免费版"));
    EXPECT_EQ(app.ExeDir_GoodsPictures(), ExeDir() + QStringLiteral("GoodsPictures/"));
    EXPECT_EQ(app.ExeDir_ExcelTemplates(), ExeDir() + QStringLiteral("Excel模板/"));
    EXPECT_EQ(app.ExeDir_EwbPictures(), ExeDir() + QStringLiteral("EwbPictures/"));
}

TEST_F(CoreAppTest, MakerDatabaseFileWhenPresent)
{
    // An empty file is enough: its presence alone turns fdbFilePath from data.fdb to maker.fdb.
    WriteFile(QStringLiteral("maker.fdb"));
    EXPECT_TRUE(TApp::IsExistFile_Maker_fdb());
    TApp app;
    EXPECT_EQ(app.fdbFilePath, ExeDir() + QStringLiteral("maker.fdb"));
}

TEST_F(CoreAppTest, RunnedMinutes)
{
    // The start lies 65536 ticks below the 32-bit wrap, so adding 60000 still fits and gives one
    // minute. At 5 the counter has wrapped: unsigned subtraction would give 5 + 65536 = 65541 ms,
    // also one minute, but a reading below the start must count as 0.
    tick = 0xFFFF0000u;
    TApp app;
    const struct {
        quint32 now;
        int minutes;
    } cases[] = {
        {0xFFFF0000u, 0}, {0xFFFF0000u + 59999u, 0}, {0xFFFF0000u + 60000u, 1},
        {5u, 0}, // the counter wrapped below the start
    };
    for (const auto& c : cases) {
        tick = c.now;
        EXPECT_EQ(app.RunnedMinutes(), c.minutes) << c.now;
    }
    // Only whole minutes count: 239999 ms after the start is 1 ms short of four, so the result is
    // 3.
    app.StartedTickCount = 1000;
    tick = 1000 + 3 * 60000 + 59999;
    EXPECT_EQ(app.RunnedMinutes(), 3);
}

TEST_F(CoreAppTest, RoleFromMarkerFiles)
{
    struct Case {
        QStringList files;
        TAppDeployment role;
    };
    // When several markers lie together, maker.fdb beats LanMaster.dll, which beats LanClient.dll.
    // With none of them the role is adSingle, and data.fdb is not a marker.
    const Case cases[] = {
        {{}, TAppDeployment::adSingle},
        {{QStringLiteral("LanClient.dll")}, TAppDeployment::adLanClient},
        {{QStringLiteral("LanMaster.dll")}, TAppDeployment::adLanMaster},
        {{QStringLiteral("LanMaster.dll"), QStringLiteral("LanClient.dll")}, TAppDeployment::adLanMaster},
        {{QStringLiteral("maker.fdb"), QStringLiteral("LanMaster.dll")}, TAppDeployment::adMaker},
        {{QStringLiteral("data.fdb")}, TAppDeployment::adSingle},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new numbered folder for each case keeps earlier markers out of the result.
        const QString folder = dir.filePath(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& f : c.files) {
            QFile file(folder + QLatin1Char('/') + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(TAppDeploymentUtils::DecideByMarkers(folder), c.role) << c.files.join(u',').toStdString();
        EXPECT_EQ(TAppDeploymentUtils::DecideByMarkers(folder + QLatin1Char('/')), c.role);
    }
    // A folder named like a marker is no marker.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("maker.fdb")));
    EXPECT_EQ(TAppDeploymentUtils::DecideByMarkers(), TAppDeployment::adSingle);
}

TEST_F(CoreAppTest, RoleTestsAndNames)
{
    TApp app;
    const struct {
        TAppDeployment role;
        const char* name;
        bool master, client, masterOrClient;
    } cases[] = {
        {TAppDeployment::adSingle, "免费版", false, false, false},
        {TAppDeployment::adMaker, "制作版", false, false, false},
        {TAppDeployment::adLanMaster, "主机版", true, false, true},
        {TAppDeployment::adLanClient, "分机版", false, true, true},
    };
    for (const auto& c : cases) {
        // The name and the role tests follow the field's current value, without marker files.
        // adMaker is neither master nor client, just like adSingle.
        app.FAppDeployment = c.role;
        EXPECT_EQ(app.EditionName(), QString::fromUtf8(c.name));
        EXPECT_EQ(app.IsLanMasterDeployment(), c.master);
        EXPECT_EQ(app.IsLanClientDeployment(), c.client);
        EXPECT_EQ(app.IsLanMasterOrClient(), c.masterOrClient);
    }
}

TEST_F(CoreAppTest, LanMasterEmptyIpIsTrimmedInPlace)
{
    const struct {
        const char* ip;
        bool empty;
        const char* stored;
    } cases[] = {
        {"", true, ""},
        {"  127.0.0.1 ", true, "127.0.0.1"},
        {"0.0.0.0", true, "0.0.0.0"},
        {" 192.168.1.20\t", false, "192.168.1.20"},
    };
    for (const auto& c : cases) {
        TApp_LanMaster m;
        m.MasterIpAddress = QString::fromUtf8(c.ip);
        EXPECT_EQ(m.IsEmptyIp(), c.empty) << c.ip;
        EXPECT_EQ(m.MasterIpAddress, QString::fromUtf8(c.stored));
    }
}

TEST_F(CoreAppTest, LanClientBusinessPort)
{
    TApp_LanClient c;
    // 3060 is the fallback for a new object and for -1; a port such as 4000 is returned unchanged.
    EXPECT_EQ(c.GetMasterBusinessPort(), 3060);
    c.LanMaster_BusinessPort = -1;
    EXPECT_EQ(c.GetMasterBusinessPort(), 3060);
    c.LanMaster_BusinessPort = 4000;
    EXPECT_EQ(c.GetMasterBusinessPort(), 4000);
}

TEST_F(CoreAppTest, LanMasterManualConfig)
{
    // Without the file: the server's default administrator password.
    EXPECT_EQ(TLanMasterManualConfigUtil::TryReadMasterIp(), QString());
    EXPECT_EQ(TLanMasterManualConfigUtil::TryReadMasterFbPassword(),
        TFirebirdConnectionParams::DefaultAdminPassword());

    // The address is trimmed, and a password of blanks alone counts as missing, so the default
    // still applies.
    WriteFile(
        QStringLiteral("ManualConfig_LanMaster.ini"), "[Firebird]\r\nMasterIp= 10.0.0.8 \r\nPassword=  \r\n");
    EXPECT_EQ(TLanMasterManualConfigUtil::TryReadMasterIp(), QStringLiteral("10.0.0.8"));
    EXPECT_EQ(TLanMasterManualConfigUtil::TryReadMasterFbPassword(),
        TFirebirdConnectionParams::DefaultAdminPassword());
    TApp_LanMaster m;
    m.RefreshMasterIpAddress();
    EXPECT_EQ(m.MasterIpAddress, QStringLiteral("10.0.0.8"));

    // The new password must show up at once, so the answer from the earlier calls may not be
    // remembered.
    WriteFile(QStringLiteral("ManualConfig_LanMaster.ini"), "[Firebird]\r\nPassword=s3cret\r\n");
    EXPECT_EQ(TLanMasterManualConfigUtil::TryReadMasterFbPassword(), QStringLiteral("s3cret"));
}

TEST_F(CoreAppTest, MakerFirebirdPassword)
{
    EXPECT_EQ(TCommonProcedure::ReadFirebirdPassword(), TFirebirdConnectionParams::DefaultAdminPassword());
    // This reader has an ini file of its own, separate from the LAN master's, with the same
    // fallback when it is absent.
    WriteFile(QStringLiteral("ManualConfig_Maker.ini"), "[Firebird]\r\nPassword=abc\r\n");
    EXPECT_EQ(TCommonProcedure::ReadFirebirdPassword(), QStringLiteral("abc"));
}

TEST_F(CoreAppTest, JpgNamesAndCode)
{
    EXPECT_EQ(TCommonProcedure::MakeJpgFileName(7), QStringLiteral("0007.jpg"));
    EXPECT_EQ(TCommonProcedure::MakeJpgFileName(56789), QStringLiteral("56789.jpg"));
    EXPECT_EQ(TCommonProcedure::MakeJpgFilePath(7), ExeDir() + QStringLiteral("jpg/0007.jpg"));

    // The code is the file's length, a dash and a running value that starts at 0. Each byte turns
    // it into (byte * 177 + value) % 100000 + 300000, so one zero byte gives 300000 while an empty
    // file stays at 0.
    WriteFile(QStringLiteral("empty.jpg"));
    WriteFile(QStringLiteral("zero.jpg"), QByteArray(1, '\0'));
    WriteFile(QStringLiteral("two.jpg"), QByteArray("\x01\xff", 2));
    EXPECT_EQ(TCommonProcedure::GetJpgFileCrcCode(dir.filePath(QStringLiteral("empty.jpg"))),
        QStringLiteral("0-0"));
    EXPECT_EQ(TCommonProcedure::GetJpgFileCrcCode(dir.filePath(QStringLiteral("zero.jpg"))),
        QStringLiteral("1-300000"));
    // 1: (177 + 0) % 100000 + 300000 = 300177; 255: (45135 + 300177) % 100000 + 300000 = 345312.
    EXPECT_EQ(TCommonProcedure::GetJpgFileCrcCode(dir.filePath(QStringLiteral("two.jpg"))),
        QStringLiteral("2-345312"));
    // A missing file gives the same code as an empty one, so the result can't tell them apart.
    EXPECT_EQ(TCommonProcedure::GetJpgFileCrcCode(dir.filePath(QStringLiteral("missing.jpg"))),
        QStringLiteral("0-0"));
}

TEST(CoreFlashUpdateTest, ReplacerProgramFile)
{
    // Folder and file name must each match in full, ignoring case, so x_TempUpdate and
    // _Main.exe.bak fail. Backslashes separate folders just as slashes do. Only the text of the
    // path matters; none of these files has to exist.
    const struct {
        const char* exe;
        bool replacer;
    } cases[] = {
        {"/opt/pp/_TempUpdate/_Main", true},
        {"/opt/pp/_TempUpdate/_Main.exe", true},
        {"/opt/pp/_TEMPUPDATE/_MAIN.EXE", true},
        {"D:\\Soft\\_TempUpdate\\_Main.exe", true},
        {"/opt/pp/_TempUpdate/ParcelPrinter", false},
        {"/opt/pp/_Main", false},
        {"/opt/pp/x_TempUpdate/_Main", false},
        {"/opt/pp/_TempUpdate/_Main.exe.bak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFlashUpdateForCommon::Is_MainExeName(QString::fromUtf8(c.exe)), c.replacer) << c.exe;
}

TEST(CoreFlashUpdateTest, MasterFileNameFromFirstArgument)
{
    // Only the first argument counts, so the same text in second place gives an empty name. The
    // key is matched regardless of case, while the value keeps its spelling.
    const struct {
        QStringList args;
        const char* master;
    } cases[] = {
        {{}, ""},
        {{QStringLiteral("MasterExeName=ParcelPrinter")}, "ParcelPrinter"},
        {{QStringLiteral("masterexename=PP.exe"), QStringLiteral("x")}, "PP.exe"},
        {{QStringLiteral("MasterExeName=")}, ""},
        {{QStringLiteral("other"), QStringLiteral("MasterExeName=PP")}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFlashUpdateForMain::GetMasterFileName(c.args), QString::fromUtf8(c.master))
            << c.args.join(u' ').toStdString();
}

} // namespace coreapptest
