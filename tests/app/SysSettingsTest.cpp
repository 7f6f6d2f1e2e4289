// Per-database settings and states: the ini texts of t_Sys row 1, their
// parts and keys, and saving from several workstations onto one database.

#include "app/StartupUtils.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbStatement.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/IniFile.h"
#include "utils/text/DateTimeValue.h"

#include <gtest/gtest.h>

namespace syssettingstest_detail {

// The database object of one workstation on a shared database file.
class Workstation {
public:
    explicit Workstation(const QString& APath)
    {
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(APath);
        opened = db.OpenConnection(false);
    }
    ~Workstation() { db.CloseConnection(); }

    // Runs AWork with this workstation's database object as AnyDB().
    template <class F> auto Use(F AWork)
    {
        TAnyDB_Firedac_Firebird* previous = SetAnyDB(&db);
        struct Restore {
            TAnyDB_Firedac_Firebird* p;
            ~Restore() { SetAnyDB(p); }
        } restore {previous};
        return AWork();
    }

    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    bool opened = false;
};

QString ColumnText(TAnyDBConnection& AConnection, const QString& AColumn)
{
    QString text;
    AConnection.OpenSql(QStringLiteral("select %1 from t_Sys where ID=1").arg(AColumn), TAnyDBBindValues(),
        [&text](fb::Statement& st) {
            if (st.fetch())
                text = st.value(0).toString();
        });
    return text;
}

QString IniValue(const QString& AText, const QString& ASection, const QString& AKey)
{
    TMemIniFile ini;
    ini.SetText(AText);
    return ini.ValueExists(ASection, AKey) ? ini.ReadString(ASection, AKey, QString())
                                           : QStringLiteral("<none>");
}

} // namespace syssettingstest_detail

class SysDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString();
        ASSERT_TRUE(m_a.opened && m_b.opened);
        m_a.Use([] { return TStartupUtils::TryAppendRecord_Sys_1(); });
    }

    ScriptedUi m_ui;
    TempFbDatabase m_db {TempFbDatabase::Kind::Schema};
    syssettingstest_detail::Workstation m_a {m_db.path()};
    syssettingstest_detail::Workstation m_b {m_db.path()};
};

TEST(SysSettingsTest, EmptyTextGivesTheDefaultsAndWritesThemAll)
{
    TSettingField setting;
    setting.SetBlobText(QString());
    EXPECT_TRUE(setting.Ewb->KyCheckAreaStatus);
    EXPECT_TRUE(setting.JxcIndustry->UseSalesHistoryPrice);
    EXPECT_TRUE(setting.JxcIndustry->UsePurchaseHistoryPrice);
    EXPECT_EQ(setting.JxcIndustry->SelectedGoodsFields, QStringLiteral("GoodsSpec1"));
    EXPECT_FALSE(setting.JxcIndustry->UseAgencyPrice);
    EXPECT_FALSE(setting.Backup->TimerBackupUsed);
    EXPECT_EQ(setting.JxcIndustry->IndustryID, 0);
    EXPECT_TRUE(setting.Cainiao->AccessToken.isEmpty());

    const QString text = setting.BlobText();
    EXPECT_EQ(
        syssettingstest_detail::IniValue(text, QStringLiteral("Ewb"), QStringLiteral("KyCheckAreaStatus")),
        QStringLiteral("1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  text, QStringLiteral("JxcIndustry"), QStringLiteral("UseSalesHistoryPrice")),
        QStringLiteral("1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  text, QStringLiteral("JxcIndustry"), QStringLiteral("SelectedGoodsFields")),
        QStringLiteral("GoodsSpec1"));
    EXPECT_EQ(
        syssettingstest_detail::IniValue(text, QStringLiteral("Backup"), QStringLiteral("TimerBackupUsed")),
        QStringLiteral("0"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Backup]\r\nTimerBackupUsed=0\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n[Cainiao]\r\n")));
}

TEST(SysSettingsTest, ValuesReadBackAndTrimmedKeysAreTrimmed)
{
    TSettingField setting;
    setting.SetBlobText(
        QStringLiteral("[Ewb]\r\nKyClientID=  K-9  \r\nKyCheckAreaStatus=0\r\n"
                       "[SenderAddressForMark]\r\nSenderProvince= 广东省 \r\n"
                       "[JxcIndustry]\r\nIndustryID=3\r\nSelectedGoodsFields=GoodsNo,GoodsSpec2\r\n"));
    EXPECT_EQ(setting.Ewb->KyClientID, QStringLiteral("K-9"));
    EXPECT_FALSE(setting.Ewb->KyCheckAreaStatus);
    EXPECT_EQ(setting.SenderAddressForMark->SenderProvince, QStringLiteral("广东省"));
    EXPECT_EQ(setting.JxcIndustry->IndustryID, 3);
    EXPECT_TRUE(setting.JxcIndustry->IsShowGoodsNo());
    EXPECT_TRUE(setting.JxcIndustry->IsShowGoodsSpec2());
    EXPECT_FALSE(setting.JxcIndustry->IsShowGoodsSpec1());
    EXPECT_FALSE(setting.JxcIndustry->IsShowGoodsBarCode());
    // The test is a substring test: a longer name counts.
    setting.JxcIndustry->SelectedGoodsFields = QStringLiteral("goodsspec10");
    EXPECT_TRUE(setting.JxcIndustry->IsShowGoodsSpec1());
}

TEST(SysSettingsTest, SenderAddressFallsBackToTheSamplesAsAWhole)
{
    TSettingField_SenderAddressForMark address;
    address.SenderProvince = QStringLiteral("广东省");
    address.SenderCity = QStringLiteral("深圳市");
    address.SenderDistrict = QStringLiteral("  ");
    EXPECT_TRUE(address.IsEmptySenderAddress());
    EXPECT_EQ(address.SenderProvinceCityDistrict2(), QStringLiteral("浙江省 杭州市 西湖区"));
    address.SenderDistrict = QStringLiteral("南山区");
    EXPECT_TRUE(address.IsValidSenderAddress());
    EXPECT_EQ(address.SenderProvinceCityDistrict2(), QStringLiteral("广东省 深圳市 南山区"));
}

TEST(SysSettingsTest, MergePartOrdersMovesThePartToTheEnd)
{
    struct Case {
        const char* Orders;
        const char* Part;
        const char* Expected;
    } cases[] = {
        {"3,1,2", "2,3", "1,2,3"},
        {"", "2,3", "2,3"},
        {"1,1,2,1", "", "1,2"},
        {"5,a,B", "b,4", "5,a,b,4"},
    };
    for (const Case& c : cases) {
        TStatesField_Group group;
        group.GroupOrders = QString::fromUtf8(c.Orders);
        group.MergePartOrders(QString::fromUtf8(c.Part));
        EXPECT_EQ(group.GroupOrders, QString::fromUtf8(c.Expected)) << c.Orders << " + " << c.Part;
    }
}

TEST(SysSettingsTest, CainiaoTokensAreFoundIgnoringCaseSortedAndRewritten)
{
    TSettingField setting;
    setting.SetBlobText(QStringLiteral("[Cainiao]\r\nAccessToken=main\r\n"
                                       "Api.cloudprint_cmd_render.AccessToken=render\r\n"
                                       "Api.MY_OWN.AccessToken=own\r\n"
                                       "Api.TMS_WAYBILL_GET.ExpireDate=45000.5\r\n"
                                       "Api..AccessToken=ignored\r\n"
                                       "CpCodes=ZTO,YTO\r\n"));
    TSettingField_Cainiao* cainiao = setting.Cainiao;
    TApiTokenList* tokens = cainiao->ApiTokenList();
    ASSERT_EQ(tokens->Count(), 3);
    ASSERT_NE(tokens->Find_ByApiName(QStringLiteral(" CLOUDPRINT_CMD_RENDER ")), nullptr);
    EXPECT_EQ(
        cainiao->GetAccessToken_ByApiName(QStringLiteral("CLOUDPRINT_CMD_RENDER")), QStringLiteral("render"));
    EXPECT_EQ(
        cainiao->GetAccessToken_ByApiName(QStringLiteral("TMS_WAYBILL_DISCARD")), QStringLiteral("main"));
    EXPECT_EQ(tokens->Find_ByApiName(QStringLiteral("tms_waybill_get"))->ExpireDate, 45000.5);
    EXPECT_EQ(cainiao->CpCodes, QStringLiteral("ZTO,YTO"));

    tokens->Sort_ByApiName();
    EXPECT_EQ(tokens->Items(0)->ApiName, QStringLiteral("MY_OWN"));
    EXPECT_EQ(tokens->Items(1)->ApiName, QStringLiteral("TMS_WAYBILL_GET"));
    EXPECT_EQ(tokens->Items(2)->ApiName, QStringLiteral("cloudprint_cmd_render"));

    EXPECT_FALSE(cainiao->GetIsSameAccessToken());
    // A removed token leaves no key behind.
    tokens->Clear();
    tokens->Add()->ApiName = QStringLiteral("TMS_WAYBILL_GET");
    tokens->Items(0)->AccessToken = QStringLiteral("MAIN");
    EXPECT_TRUE(cainiao->GetIsSameAccessToken());
    const QString text = setting.BlobText();
    EXPECT_FALSE(text.contains(QStringLiteral("render"))) << text.toStdString();
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  text, QStringLiteral("Cainiao"), QStringLiteral("Api.TMS_WAYBILL_GET.AccessToken")),
        QStringLiteral("MAIN"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  text, QStringLiteral("Cainiao"), QStringLiteral("Api.TMS_WAYBILL_GET.ExpireDate")),
        QStringLiteral("0"));
}

TEST(SysSettingsTest, MergeAppliesOnlyThisWorkstationsChanges)
{
    const QString loaded = QStringLiteral("[A]\r\nX=1\r\nY=1\r\nGone=1\r\n");
    const QString baseline = QStringLiteral("[A]\r\nX=1\r\nY=1\r\nGone=1\r\nNew=d\r\n");
    const QString current = QStringLiteral("[A]\r\nX=2\r\nY=1\r\nNew=d\r\n");
    const QString stored = QStringLiteral("[A]\r\nX=1\r\nY=5\r\nGone=1\r\n[Other]\r\nK=v\r\n");
    const QString merged = TIniField::MergeChanges(stored, loaded, baseline, current);
    EXPECT_EQ(syssettingstest_detail::IniValue(merged, QStringLiteral("A"), QStringLiteral("X")),
        QStringLiteral("2"));
    EXPECT_EQ(syssettingstest_detail::IniValue(merged, QStringLiteral("A"), QStringLiteral("Y")),
        QStringLiteral("5"));
    EXPECT_EQ(syssettingstest_detail::IniValue(merged, QStringLiteral("A"), QStringLiteral("Gone")),
        QStringLiteral("<none>"));
    EXPECT_EQ(syssettingstest_detail::IniValue(merged, QStringLiteral("A"), QStringLiteral("New")),
        QStringLiteral("d"));
    EXPECT_EQ(syssettingstest_detail::IniValue(merged, QStringLiteral("Other"), QStringLiteral("K")),
        QStringLiteral("v"));
    // A default never stored is not written over a removal made elsewhere.
    const QString removedElsewhere = QStringLiteral("[A]\r\nX=1\r\n");
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  TIniField::MergeChanges(removedElsewhere, baseline, baseline, baseline),
                  QStringLiteral("A"), QStringLiteral("New")),
        QStringLiteral("<none>"));
}

TEST_F(SysDatabaseTest, SavingAnEmptySettingTextWritesTheDefaults)
{
    TSys sys;
    ASSERT_TRUE(m_a.Use([&] { return sys.LoadFromDB(); }));
    EXPECT_EQ(sys.ID, 1);
    EXPECT_TRUE(m_a.Use([&] { return sys.SaveToDB_SettingsStates(); }));
    const QString setting = syssettingstest_detail::ColumnText(m_a.connection, QStringLiteral("SettingText"));
    EXPECT_EQ(
        syssettingstest_detail::IniValue(setting, QStringLiteral("Ewb"), QStringLiteral("KyCheckAreaStatus")),
        QStringLiteral("1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  setting, QStringLiteral("JxcIndustry"), QStringLiteral("UseSalesHistoryPrice")),
        QStringLiteral("1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  setting, QStringLiteral("JxcIndustry"), QStringLiteral("SelectedGoodsFields")),
        QStringLiteral("GoodsSpec1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  syssettingstest_detail::ColumnText(m_a.connection, QStringLiteral("StatesText")),
                  QStringLiteral("Group"), QStringLiteral("GroupOrders")),
        QString());
}

TEST_F(SysDatabaseTest, TwoWorkstationsKeepEachOthersChangesAndUnknownKeys)
{
    m_a.connection.ExecSql(QStringLiteral("update t_Sys set SettingText = :S where ID = 1"), [] {
        TAnyDBBindValues values;
        TAnyDBBindValue v;
        v.Value = QStringLiteral("[Ewb]\r\nKyClientID=old\r\nFutureKey=kept\r\n\r\n[Future]\r\nA=1\r\n");
        values.Set(QStringLiteral("S"), v);
        return values;
    }());
    TSys a;
    TSys b;
    ASSERT_TRUE(m_a.Use([&] { return a.LoadFromDB(); }));
    ASSERT_TRUE(m_b.Use([&] { return b.LoadFromDB(); }));
    EXPECT_EQ(b.Setting()->Ewb->KyClientID, QStringLiteral("old"));

    a.Setting()->Ewb->KyClientID = QStringLiteral("A-1");
    a.Setting()->Ewb->KyCheckAreaStatus = false;
    EXPECT_TRUE(m_a.Use([&] { return a.Setting()->SaveToDB(); }));
    b.Setting()->JxcIndustry->IndustryID = 3;
    b.States()->Group->MergePartOrders(QStringLiteral("2,1"));
    EXPECT_TRUE(m_b.Use([&] { return b.SaveToDB_SettingsStates(); }));
    // A closes last, writing both texts again without its own further changes.
    EXPECT_TRUE(m_a.Use([&] { return a.SaveToDB_SettingsStates(); }));

    const QString setting = syssettingstest_detail::ColumnText(m_a.connection, QStringLiteral("SettingText"));
    EXPECT_EQ(syssettingstest_detail::IniValue(setting, QStringLiteral("Ewb"), QStringLiteral("KyClientID")),
        QStringLiteral("A-1"));
    EXPECT_EQ(
        syssettingstest_detail::IniValue(setting, QStringLiteral("Ewb"), QStringLiteral("KyCheckAreaStatus")),
        QStringLiteral("0"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  setting, QStringLiteral("JxcIndustry"), QStringLiteral("IndustryID")),
        QStringLiteral("3"));
    EXPECT_EQ(syssettingstest_detail::IniValue(setting, QStringLiteral("Ewb"), QStringLiteral("FutureKey")),
        QStringLiteral("kept"));
    EXPECT_EQ(syssettingstest_detail::IniValue(setting, QStringLiteral("Future"), QStringLiteral("A")),
        QStringLiteral("1"));
    EXPECT_EQ(syssettingstest_detail::IniValue(
                  syssettingstest_detail::ColumnText(m_a.connection, QStringLiteral("StatesText")),
                  QStringLiteral("Group"), QStringLiteral("GroupOrders")),
        QStringLiteral("2,1"));
    // After its save a workstation holds what the row holds.
    EXPECT_EQ(a.Setting()->JxcIndustry->IndustryID, 3);
    EXPECT_EQ(a.States()->Group->GroupOrders, QStringLiteral("2,1"));
    a.States()->ReadFromSys();
    EXPECT_EQ(a.States()->Group->GroupOrders, QStringLiteral("2,1"));
}

TEST_F(SysDatabaseTest, LoadWithoutRowAndForbiddenKeywords)
{
    m_a.Use([] {
        EXPECT_TRUE(TSysDB::DB_GetForbiddenKeywords().isEmpty());
        EXPECT_TRUE(TSysDB::DB_UpdateForbiddenKeywords(QStringLiteral("违禁词\r\n最好")));
        EXPECT_EQ(TSysDB::DB_GetForbiddenKeywords(), QStringLiteral("违禁词\r\n最好"));
        return 0;
    });
    m_a.connection.ExecSql(QStringLiteral("delete from t_Sys"), TAnyDBBindValues());
    TSys sys;
    EXPECT_FALSE(m_a.Use([&] { return sys.LoadFromDB(); }));
}
