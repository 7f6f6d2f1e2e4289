#include "app/Options.h"
#include "app/App.h"
#include "app/ManualConfig.h"
#include "ui/PageControlActivePageIndex.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/DateTimeValue.h"

#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace optionstest_detail {

// The program folder is a temporary one; the clock is fixed.
class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
        dtv::SetNowOverride(kNow);
    }
    void TearDown() override
    {
        dtv::SetNowOverride(std::nullopt);
        TApplicationHelper::SetExeName(QString());
    }

    static QByteArray ReadBytes(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QString IniPath() const { return m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")); }
    QString Value(const QString& section, const QString& key) const
    {
        TMemIniFile ini(IniPath());
        return ini.ReadString(section, key, QStringLiteral("<missing>"));
    }

    static constexpr TDateTime kNow = 46000.5;
    QTemporaryDir m_dir;
};

} // namespace optionstest_detail

using optionstest_detail::OptionsFixture;

TEST_F(OptionsFixture, FreshWorkstationStartsWithDefaultsAndSavesTheVersion)
{
    EXPECT_EQ(TOptions::GetIniFileFullPath(), IniPath());
    TOptions options;
    options.LoadFromIni();
    EXPECT_TRUE(options.Ewb.CopyEwbNoAfterPrint);
    EXPECT_FALSE(options.Express.AutoPopupRecentExpressTrack);
    EXPECT_DOUBLE_EQ(options.Main.InstallDateTime, kNow);
    EXPECT_EQ(options.Main.TerminatedDateTime, 0);
    EXPECT_EQ(options.Main.LaunchCount, 0);
    EXPECT_EQ(options.Main.LastModuleID, 0);
    EXPECT_EQ(options.LanMaster.BusinessPort, 0);
    EXPECT_EQ(options.Ewb.MutiplePackagePrintMode, 0);

    ASSERT_TRUE(options.SaveToIni());
    EXPECT_EQ(Value("Main", "LastVersion"), "8.0.3");
    EXPECT_EQ(Value("Main", "CopyEwbNoAfterPrint"), "<missing>");
    EXPECT_EQ(Value("Ewb", "CopyEwbNoAfterPrint"), "1");
    EXPECT_EQ(Value("Main", "InstallDateTime").toDouble(), kNow);
    // Keys that are dropped while they hold their defaults.
    EXPECT_EQ(Value("LanMaster", "NetworkAdapterName"), "<missing>");
    EXPECT_EQ(Value("Ewb", "MutiplePackagePrintMode"), "<missing>");
}

TEST_F(OptionsFixture, SavingKeepsWhatNoSectionObjectHandles)
{
    const QByteArray foreign = "; hand-written note\r\n[Bill_3]\r\nFont = 宋体,9 ;x\r\n\r\n";
    WriteBytes(IniPath(),
        foreign + "[Main]\r\nLaunchCount=4\r\nSomethingOld=abc\r\n[Dialog.Wect]\r\nDlgX=Left=5\r\n");
    TOptions options;
    options.LoadFromIni();
    EXPECT_EQ(options.Main.LaunchCount, 4);
    options.Main.LaunchCount = 5;
    // A single-key write while the program runs is not undone by the save at exit.
    TIniFile(IniPath()).WriteString("Dialog.Wect", "DlgY", "Top=3");
    ASSERT_TRUE(options.SaveToIni());

    const QByteArray saved = ReadBytes(IniPath());
    EXPECT_TRUE(saved.startsWith(foreign)) << saved.constData();
    EXPECT_EQ(Value("Main", "SomethingOld"), "abc");
    EXPECT_EQ(Value("Main", "LaunchCount"), "5");
    EXPECT_EQ(Value("Dialog.Wect", "DlgX"), "Left=5");
    EXPECT_EQ(Value("Dialog.Wect", "DlgY"), "Top=3");
}

TEST_F(OptionsFixture, FieldsSurviveASaveAndLoad)
{
    TOptions written;
    written.Express.AutoPopupRecentExpressTrack = true;
    written.Main.InstallDateTime = 45000.25;
    written.Main.TerminatedDateTime = 45999.75;
    written.Main.LaunchCount = 12;
    written.Main.UsedMinutes = 340;
    written.Main.LastModuleID = 7;
    written.Main.LastLoginEmployeeID = 3;
    written.JxcGeneral.LastFrxPrinterName1 = "HP LaserJet";
    written.JxcGeneral.LastFrxPrinterName2 = "得力 DL-888";
    written.LanMaster.NetworkAdapterName = "eth0";
    written.LanMaster.BusinessPort = 4000;
    written.LanMaster.MasterID = 1234567;
    written.LanMaster.WorkstationID = 9;
    written.Ewb.SetMutiplePackagePrintModeT(mmMasteChild);
    written.Ewb.CopyEwbNoAfterPrint = false;
    written.Ewb.NeedLogoTemplates().Add(8);
    written.EwbPrinters.AddPrinterName(101, "Zebra");
    ASSERT_TRUE(written.SaveToIni());

    TOptions read;
    read.LoadFromIni();
    EXPECT_TRUE(read.Express.AutoPopupRecentExpressTrack);
    EXPECT_DOUBLE_EQ(read.Main.InstallDateTime, 45000.25);
    EXPECT_DOUBLE_EQ(read.Main.TerminatedDateTime, 45999.75);
    EXPECT_EQ(read.Main.LaunchCount, 12);
    EXPECT_EQ(read.Main.UsedMinutes, 340);
    EXPECT_EQ(read.Main.LastModuleID, 7);
    EXPECT_EQ(read.Main.LastLoginEmployeeID, 3);
    EXPECT_EQ(read.Main.LastVersion, "8.0.3");
    EXPECT_EQ(read.JxcGeneral.LastFrxPrinterName1, "HP LaserJet");
    EXPECT_EQ(read.JxcGeneral.LastFrxPrinterName2, "得力 DL-888");
    EXPECT_EQ(read.LanMaster.NetworkAdapterName, "eth0");
    EXPECT_EQ(read.LanMaster.BusinessPort, 4000);
    EXPECT_EQ(read.LanMaster.MasterID, 1234567);
    EXPECT_EQ(read.LanMaster.WorkstationID, 9);
    EXPECT_EQ(read.Ewb.MutiplePackagePrintModeT(), mmMasteChild);
    EXPECT_FALSE(read.Ewb.CopyEwbNoAfterPrint);
    EXPECT_TRUE(read.Ewb.NeedLogoTemplates().IsNeedLogo(8));
    EXPECT_EQ(read.EwbPrinters.GetPrinterName_ByTemplateID(101), "Zebra");
}

TEST_F(OptionsFixture, BusinessPortIsStoredOnlyWhenItIsNotADefault)
{
    struct Case {
        int port;
        QString stored;
        int real;
    };
    const Case cases[] = {
        {0, "<missing>", 3060},
        {3060, "<missing>", 3060},
        {4000, "4000", 4000},
        {-5, "-5", 3060},
    };
    for (const Case& c : cases) {
        WriteBytes(IniPath(), "[LanMaster]\r\nBusinessPort=" + QByteArray::number(c.port) + "\r\n");
        TOptions options;
        options.LoadFromIni();
        EXPECT_EQ(options.LanMaster.GetRealBusinessPort(), c.real) << c.port;
        ASSERT_TRUE(options.SaveToIni());
        EXPECT_EQ(Value("LanMaster", "BusinessPort"), c.stored) << c.port;
        EXPECT_EQ(options.LanMaster.GetRealBusinessPort(), c.real) << c.port;
    }
}

TEST(OptionsLanMaster, BackupSuffixOnlyOnAMasterWithItsOwnPort)
{
    struct Case {
        TAppDeployment role;
        int port;
        int masterID;
        QString suffix;
    };
    const Case cases[] = {
        {TAppDeployment::adLanMaster, 4000, 77, "_77"},
        {TAppDeployment::adLanMaster, 4000, 0, "_4000"},
        {TAppDeployment::adLanMaster, 3060, 77, ""},
        {TAppDeployment::adLanMaster, 0, 77, ""},
        {TAppDeployment::adSingle, 4000, 77, ""},
        {TAppDeployment::adLanClient, 4000, 77, ""},
    };
    TApp app;
    TApp* saved = AppSlot();
    AppSlot() = &app;
    for (const Case& c : cases) {
        app.FAppDeployment = c.role;
        TOptions_LanMaster lan;
        lan.BusinessPort = c.port;
        lan.MasterID = c.masterID;
        EXPECT_EQ(lan.GetBackupDescSuffix(), c.suffix) << int(c.role) << " " << c.port << " " << c.masterID;
    }
    AppSlot() = nullptr;
    TOptions_LanMaster lan;
    lan.BusinessPort = 4000;
    EXPECT_EQ(lan.GetBackupDescSuffix(), "");
    AppSlot() = saved;
}

TEST_F(OptionsFixture, LogoTemplatesReadPositiveIdsOnceAndWriteThemSorted)
{
    WriteBytes(IniPath(), "[Ewb]\r\nNeedLogoTemplates=12,5,,x,5,-3\r\n");
    TOptions options;
    options.LoadFromIni();
    const TNeedLogoTemplates& logos = options.Ewb.NeedLogoTemplates();
    EXPECT_EQ(logos.Count(), 2);
    EXPECT_TRUE(logos.IsNeedLogo(12));
    EXPECT_TRUE(logos.IsNeedLogo(5));
    EXPECT_FALSE(logos.IsNeedLogo(0));
    ASSERT_TRUE(options.SaveToIni());
    EXPECT_EQ(Value("Ewb", "NeedLogoTemplates"), "5,12");
}

TEST(OptionsNeedLogoTemplates, AddAndDeleteKeepOneEntryPerTemplate)
{
    TNeedLogoTemplates logos;
    logos.Add(7);
    logos.Add(3);
    logos.Add(7);
    EXPECT_EQ(logos.GetText(), "3,7");
    logos.Delete(3);
    logos.Delete(99);
    EXPECT_EQ(logos.GetText(), "7");
    logos.SetText("");
    EXPECT_EQ(logos.Count(), 0);
    EXPECT_EQ(logos.GetText(), "");
}

TEST_F(OptionsFixture, PrinterLinesWithoutAPrinterDisappearOnWrite)
{
    WriteBytes(IniPath(), "[EwbPrinters]\r\n101=Zebra\r\n102=\r\n 103 = Deli \r\n[After]\r\nK=V\r\n");
    TOptions options;
    options.LoadFromIni();
    EXPECT_EQ(options.EwbPrinters.GetPrinterName_ByTemplateID(101), "Zebra");
    EXPECT_EQ(options.EwbPrinters.GetPrinterName_ByTemplateID(102), "");
    EXPECT_EQ(options.EwbPrinters.GetPrinterName_ByTemplateID(103), "Deli");
    EXPECT_EQ(options.EwbPrinters.GetPrinterName_ByTemplateID(104), "");
    options.EwbPrinters.AddPrinterName(101, "Godex");
    options.EwbPrinters.AddPrinterName(104, "TSC");
    ASSERT_TRUE(options.SaveToIni());

    TMemIniFile ini(IniPath());
    TStringList lines;
    ini.ReadSectionValues("EwbPrinters", lines);
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Values("101"), "Godex");
    EXPECT_EQ(lines.Values("103"), "Deli");
    EXPECT_EQ(lines.Values("104"), "TSC");
    EXPECT_EQ(lines.IndexOfName("102"), -1);
    EXPECT_EQ(Value("After", "K"), "V");
}

TEST(OptionsJxcGeneral, PrinterPerOrderTemplate)
{
    TOptions_JxcGeneral jxc;
    jxc.LastFrxPrinterName1 = "one";
    jxc.LastFrxPrinterName2 = "two";
    const struct {
        int id;
        const char* name;
    } reads[] = {{-1, "one"}, {0, "one"}, {1, "one"}, {2, "two"}, {3, "one"}};
    for (const auto& r : reads)
        EXPECT_EQ(jxc.Get_LastFrxPrinterNames(r.id), r.name) << r.id;

    jxc.Set_LastFrxPrinterNames(1, "A");
    jxc.Set_LastFrxPrinterNames(2, "B");
    jxc.Set_LastFrxPrinterNames(3, "C");
    EXPECT_EQ(jxc.LastFrxPrinterName1, "A");
    EXPECT_EQ(jxc.LastFrxPrinterName2, "B");
}

TEST(OptionsEwb, MultiplePackageModeFollowsTheStoredOrdinal)
{
    TOptions_Ewb ewb;
    const struct {
        int stored;
        TMutiplePackageMode mode;
    } cases[] = {{0, mmMasterMaster}, {1, mmMasteChild}, {2, mmMasterMaster}, {-1, mmMasterMaster}};
    for (const auto& c : cases) {
        ewb.MutiplePackagePrintMode = c.stored;
        EXPECT_EQ(ewb.MutiplePackagePrintModeT(), c.mode) << c.stored;
    }
    ewb.SetMutiplePackagePrintModeT(mmMasteChild);
    EXPECT_EQ(ewb.MutiplePackagePrintMode, 1);
}

TEST_F(OptionsFixture, SectionsAreCreatedAndAccessedInTheirFixedOrder)
{
    TOptions options;
    ASSERT_EQ(options.SectionCount(), 7);
    const TBaseIniSection* expected[] = {&options.BillControls, &options.Express, &options.Main,
        &options.JxcGeneral, &options.LanMaster, &options.Ewb, &options.EwbPrinters};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(options.Sections(i), expected[i]) << i;
    EXPECT_EQ(options.Sections(7), nullptr);

    ASSERT_TRUE(options.SaveToIni());
    TMemIniFile ini(IniPath());
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Text().split("\r\n", Qt::SkipEmptyParts),
        QStringList({"Express", "Main", "JxcGeneral", "Ewb"}));
}

TEST_F(OptionsFixture, TemplateLockLivesInTheBillControlsSection)
{
    TOptions_BillControls::SetOptionsIniFileName(QString());
    TOptions_BillControls::SetGlobalIsLocked(false);
    // Without a file name nothing is read or written.
    TOptions_BillControls::SaveIsLockedToIni();
    EXPECT_FALSE(QFile::exists(IniPath()));
    QString font = "stale";
    TOptions_BillControls::AccessIni_BatchFont(rwRead, font);
    EXPECT_EQ(font, "");

    TOptions_BillControls::SetOptionsIniFileName(IniPath());
    TOptions options;
    options.BillControls.SetIsLocked(true);
    EXPECT_TRUE(TOptions_BillControls::GlobalIsLocked());
    TOptions_BillControls::SaveIsLockedToIni();
    EXPECT_EQ(Value("BillControls", "IsLocked"), "1");
    // Saving all sections leaves the lock key alone.
    options.BillControls.SetIsLocked(false);
    ASSERT_TRUE(options.SaveToIni());
    EXPECT_EQ(Value("BillControls", "IsLocked"), "1");
    TOptions_BillControls::LoadIsLockedFromIni();
    EXPECT_TRUE(options.BillControls.IsLocked());

    font = "stale";
    TOptions_BillControls::AccessIni_BatchFont(rwRead, font);
    EXPECT_EQ(font, "");
    font = "宋体,9,Bold|Italic";
    TOptions_BillControls::AccessIni_BatchFont(rwWrite, font);
    QString defaultFont = "黑体,12,NoStyle";
    TOptions_BillControls::AccessIni_DefaultFont(rwWrite, defaultFont);
    EXPECT_EQ(Value("BillControls", "BatchFont"), "宋体,9,Bold|Italic");
    EXPECT_EQ(Value("BillControls", "DefaultFont"), "黑体,12,NoStyle");
    QString readBack;
    TOptions_BillControls::AccessIni_DefaultFont(rwRead, readBack);
    EXPECT_EQ(readBack, "黑体,12,NoStyle");

    TOptions_BillControls::SetGlobalIsLocked(false);
    TOptions_BillControls::SetOptionsIniFileName(QString());
}

TEST_F(OptionsFixture, ActivePageIndexKeyedByFormAndControl)
{
    QDialog form;
    auto* pages = new QTabWidget(&form);
    pages->setObjectName("PageControlDetails");
    EXPECT_EQ(TOptionsUtils_PageControlActivePageIndex::GetKeyName(pages),
        "QDialog.PageControlDetails.ActivePageIndex");

    EXPECT_EQ(TOptionsUtils_PageControlActivePageIndex::ReadActivePageIndex(pages), 0);
    TOptionsUtils_PageControlActivePageIndex::SaveActivePageIndex(pages, 2);
    EXPECT_EQ(Value("PageControls.ActivePageIndex", "QDialog.PageControlDetails.ActivePageIndex"), "2");
    EXPECT_EQ(TOptionsUtils_PageControlActivePageIndex::ReadActivePageIndex(pages), 2);
    TOptionsUtils_PageControlActivePageIndex::SaveActivePageIndex(pages, 0);
    EXPECT_EQ(
        Value("PageControls.ActivePageIndex", "QDialog.PageControlDetails.ActivePageIndex"), "<missing>");
    EXPECT_EQ(TOptionsUtils_PageControlActivePageIndex::ReadActivePageIndex(pages), 0);
}

TEST_F(OptionsFixture, ManualConfigSwitchesTheLogCopies)
{
    struct Case {
        const char* file; // nullptr: no file at all
        bool expected;
    };
    const Case cases[] = {
        {nullptr, true},
        {"[Main]\r\nEnableJxcFileLog=FALSE \r\n", false},
        {"[Main]\r\nEnableJxcFileLog=  false\r\n", false},
        {"[Main]\r\nEnableJxcFileLog=True\r\n", true},
        {"[Main]\r\nEnableJxcFileLog=0\r\n", false},
        {"[Main]\r\nEnableJxcFileLog=nonsense\r\n", true},
        {"[Main]\r\nOther=1\r\n", true},
    };
    const QString path = m_dir.filePath("ManualConfig.ini");
    EXPECT_EQ(TManualConfig::GetIniFileFullPath(), path);
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.file)
            WriteBytes(path, c.file);
        TManualConfig config;
        config.ReadFromIni();
        EXPECT_EQ(config.EnableJxcFileLog, c.expected) << (c.file ? c.file : "(no file)");
    }
}
