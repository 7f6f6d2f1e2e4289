#include "bill/model/BillEngineStartup.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/ConfigLine.h"
#include "bill/screens/BillPanel.h"

#include "address/Mark.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbFaultSwitch.h"
#include "support/ExecOrFail.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/IniFile.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace billkindstest_detail {

// Points the per-bill options at a temporary options file for one test.
struct OptionsFileFixture : ::testing::Test {
    OptionsFileFixture()
        : previousFile(TOptions_BillControls::OptionsIniFileName())
    {
        TOptions_BillControls::SetOptionsIniFileName(
            dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
    }
    ~OptionsFileFixture() override { TOptions_BillControls::SetOptionsIniFileName(previousFile); }
    QString File() const { return TOptions_BillControls::OptionsIniFileName(); }

    QTemporaryDir dir;
    QString previousFile;
    ScriptedUi ui;
};

// The template cache as the global BillTemplateList for one test.
struct CacheScope {
    CacheScope()
        : previous(std::exchange(BillTemplateListSlot(), &list))
    {
    }
    ~CacheScope() { BillTemplateListSlot() = previous; }
    void Add(int AID, int ABillID, int ACompanyID = 0, const QString& AName = QString())
    {
        auto t = std::make_unique<TBillTemplate>();
        t->TemplateID = AID;
        t->BillID = ABillID;
        t->CompanyID = ACompanyID;
        t->TemplateName = AName;
        list.Add(std::move(t));
    }
    TBillTemplateList list;
    TBillTemplateList* previous;
};

QString Ids(const TBillTemplateList& AList)
{
    QStringList ids;
    for (int i = 0; i < AList.Count(); ++i)
        ids << QString::number(AList.Items(i)->TemplateID);
    return ids.join(QLatin1Char(','));
}

} // namespace billkindstest_detail

using namespace billkindstest_detail;

TEST_F(OptionsFileFixture, BillNamesResourceGivesTwelveKindsInOrderWithTheirButtons)
{
    TBillNames names;
    names.LoadBillNamesFromRes();
    EXPECT_TRUE(ui.Messages.isEmpty());
    QStringList got;
    for (int i = 0; i < names.Count(); ++i)
        got << QStringLiteral("%1 %2").arg(names.Items(i)->BillID).arg(names.Items(i)->BillName);
    EXPECT_EQ(got.join(QLatin1Char('|')),
        QStringLiteral(
            "1001 快递单|1002 电子面单|1006 发货标签|2001 银行支票|2002 银行进账单|2003 托收凭证|"
            "2004 现金缴款单|2021 结算业务委托书|2022 汇款单|3001 收款收据|3003 付款单|5001 商品物料标签"));

    const TBill* label = names.Find_ByBillID(1006);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->IsNeedJpg);
    EXPECT_TRUE(names.Find_ByBillID(2001)->AllowSelectOrientation);
    EXPECT_FALSE(names.Find_ByBillID(2003)->AllowSelectOrientation);

    const TBill* cheque = names.Find_ByBillID(2001);
    EXPECT_EQ(cheque->ActiveAccountButtonCount(), 2);
    const auto& b1 = cheque->BillAccountButtonConfigs[0];
    EXPECT_EQ(b1.NickName, QStringLiteral("出票人"));
    EXPECT_EQ(b1.BankName, QStringLiteral("付款行名称"));
    EXPECT_EQ(b1.Province, QStringLiteral("出票人省份"));
    EXPECT_EQ(b1.BmpResName(), QStringLiteral("BillAccount_Me_BMP"));
    const auto& b2 = cheque->BillAccountButtonConfigs[1];
    EXPECT_EQ(b2.AccountName, QStringLiteral("收款人"));
    EXPECT_EQ(b2.AccountNumber, QStringLiteral("收款人账号")); // default from the nickname
    EXPECT_EQ(b2.IconResName(), QStringLiteral("BillAccount_Friend_ICON"));
    EXPECT_EQ(b2.ButtonID, 2);
    EXPECT_EQ(b2.BillID, 2001);
    EXPECT_FALSE(cheque->BillAccountButtonConfigs[2].IsActive());
    EXPECT_EQ(names.Find_ByBillID(2004)->ActiveAccountButtonCount(), 1);
    EXPECT_EQ(names.Find_ByBillID(1001)->ActiveAccountButtonCount(), 0);

    EXPECT_EQ(names.GetBillName_ByID(9999), QString());
    EXPECT_EQ(names.GetLastTemplateID_ByBillID(9999), 0);
    EXPECT_EQ(names.Find_EwbBill_1002()->BillName, QStringLiteral("电子面单"));
}

TEST_F(OptionsFileFixture, FaultySectionsAreReportedAndSkipped)
{
    TBillNames names;
    names.LoadBillNamesFromText(QStringLiteral(
        "; comment\r\n[abc]\r\nBillName=甲\r\n[0]\r\nBillName=乙\r\n[-5]\r\nBillName=丙\r\n[7]\r\nBillName=  "
        "\r\n"
        "[8]\r\nBillName=好\r\nEnabledModules=Account\r\nBillAccount_Button1_NickName=付款人\r\n"
        "BillAccount_Button1_AccountName=付款人全称\r\n"
        "BillAccount_Button2_NickName=收款人\r\nBillAccount_Button2_PartyName=Me\r\n"
        "BillAccount_Button2_City=\r\n"));
    QStringList texts;
    for (const auto& m : ui.Messages) {
        texts << m.Text;
        EXPECT_EQ(m.Flags, 16);
    }
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("BillID不是数字，请检查BillNames.ini"),
            QStringLiteral("BillID不是数字，请检查BillNames.ini"),
            QStringLiteral("BillID不是数字，请检查BillNames.ini"),
            QStringLiteral("BillName为空，请检查BillNames.ini")}));
    ASSERT_EQ(names.Count(), 1);
    const TBill* b = names.Items(0);
    EXPECT_TRUE(b->IsNeedJpg); // default
    // A nickname without a party leaves the button inactive and empty.
    EXPECT_FALSE(b->BillAccountButtonConfigs[0].IsActive());
    EXPECT_EQ(b->BillAccountButtonConfigs[0].AccountName, QString());
    // A present but empty key empties its default.
    EXPECT_EQ(b->BillAccountButtonConfigs[1].City, QString());
    EXPECT_EQ(b->BillAccountButtonConfigs[1].Nationality, QStringLiteral("收款人国籍"));
}

TEST_F(OptionsFileFixture, ModulesAndFavouriteTemplatesMatchAsText)
{
    TBillNames names;
    names.LoadBillNamesFromRes();
    TBill* express = names.Find_ByBillID(1001);
    EXPECT_TRUE(express->IsEnabledModule(QStringLiteral("goods")));
    EXPECT_TRUE(express->IsEnabledModule(QStringLiteral("Add")));
    EXPECT_FALSE(express->IsEnabledModule_Account());
    express->BestTemplateIDs = QStringLiteral("5,17,9");
    EXPECT_TRUE(express->IsBestTemplateID(5));
    EXPECT_TRUE(express->IsBestTemplateID(9));
    EXPECT_FALSE(express->IsBestTemplateID(7));
    EXPECT_FALSE(express->IsBestTemplateID(1));
    EXPECT_EQ(TBillUtils::GetAmountFieldName(2001), QStringLiteral("支票金额"));
    EXPECT_EQ(TBillUtils::GetAmountFieldName(2022), QStringLiteral("金额"));
    EXPECT_EQ(TBillUtils::GetAmountFieldName(3003), QStringLiteral("付款金额"));
    EXPECT_EQ(TBillUtils::GetAmountFieldName(1001), QString());
    EXPECT_EQ(TBillNameUtils::RemoveDeadTemplates(QStringLiteral("5,7,9")), QStringLiteral("5,7,9"));
}

TEST_F(OptionsFileFixture, PerBillOptionsRoundTripThroughTheOptionsFile)
{
    {
        TIniFile ini(File());
        ini.WriteString(QStringLiteral("BillControls"), QStringLiteral("LastSlipPrinterName"),
            QStringLiteral("旧打印机"));
        ini.WriteString(QStringLiteral("Bill_2001"), QStringLiteral("LastPrinterName"), QStringLiteral("HP"));
        ini.WriteInteger(QStringLiteral("Bill_2001"), QStringLiteral("LastTemplateID"), 12);
    }
    TBillNames names;
    names.LoadBillNamesFromRes();
    names.LoadOptionsFromIni_AllBills();
    EXPECT_EQ(names.GetLastPrinterName(1001), QStringLiteral("旧打印机"));
    EXPECT_EQ(names.GetLastPrinterName(2001), QStringLiteral("HP"));
    EXPECT_EQ(names.GetLastTemplateID_ByBillID(2001), 12);
    EXPECT_TRUE(names.Find_ByBillID(1002)->Batch_IngorePrinted);
    EXPECT_FALSE(names.Find_ByBillID(1002)->Batch_AsOneTask);

    TBill* ewb = names.Find_ByBillID(1002);
    ewb->BestTemplateIDs = QStringLiteral("3,4");
    ewb->LastTemplateKey = QStringLiteral("圆通");
    ewb->Batch_PrintCountOnce = 50;
    ewb->Batch_IngorePrinted = false;
    ewb->SaveToIni();
    names.SaveOptionsToIni_AllBills();

    TIniFile check(File());
    EXPECT_EQ(check.ReadString(QStringLiteral("Bill_1002"), QStringLiteral("BestTemplateIDs"), QString()),
        QStringLiteral("3,4"));
    EXPECT_EQ(check.ReadString(QStringLiteral("Bill_1002"), QStringLiteral("Batch_IngorePrinted"), QString()),
        QStringLiteral("0"));
    EXPECT_EQ(check.ReadString(QStringLiteral("Bill_5001"), QStringLiteral("Batch_IngorePrinted"), QString()),
        QStringLiteral("1"));

    TBillNames again;
    again.LoadBillNamesFromRes();
    again.LoadOptionsFromIni_AllBills();
    const TBill* e2 = again.Find_ByBillID(1002);
    EXPECT_EQ(e2->LastTemplateKey, QStringLiteral("圆通"));
    EXPECT_EQ(e2->Batch_PrintCountOnce, 50);
    EXPECT_FALSE(e2->Batch_IngorePrinted);
    EXPECT_EQ(again.GetLastPrinterName(1001), QStringLiteral("旧打印机"));
}

TEST_F(OptionsFileFixture, KindsOpenWithTheirLastCachedOrFirstTemplate)
{
    CacheScope cache;
    cache.Add(5, 1001);
    cache.Add(6, 2001);
    cache.Add(7, 1001);
    cache.Add(9, 1001);
    cache.Add(11, 1001);
    TBillNames names;
    names.LoadBillNamesFromRes();
    TBill* express = names.Find_ByBillID(1001);
    EXPECT_EQ(express->GetDefaultBestTemplateIDs_WhenFirstStartup(), QStringLiteral("5,7,9"));
    EXPECT_EQ(names.Find_ByBillID(2001)->GetDefaultBestTemplateIDs_WhenFirstStartup(), QStringLiteral("6"));
    EXPECT_EQ(names.Find_ByBillID(3001)->GetDefaultBestTemplateIDs_WhenFirstStartup(), QString());
    express->LastTemplateID = 9;
    EXPECT_EQ(names.GetLastTemplateIDOrFirst_ByBillID(1001), 9);
    express->LastTemplateID = 40; // deleted
    EXPECT_EQ(names.GetLastTemplateIDOrFirst_ByBillID(1001), 5);
    // Deleted after printing: still cached, but without a kind, and forgotten.
    cache.Add(55550001, 0);
    express->LastTemplateID = 55550001;
    EXPECT_EQ(names.GetLastTemplateIDOrFirst_ByBillID(1001), 5);
    EXPECT_EQ(express->LastTemplateID, 0);
    express->LastTemplateID = 6; // another kind's
    EXPECT_EQ(names.GetLastTemplateIDOrFirst_ByBillID(1001), 5);
    EXPECT_EQ(names.GetLastTemplateIDOrFirst_ByBillID(3001), 0);

    TBill* ewb = names.Find_ByBillID(1002);
    TBill::IsCloudTemplateID() = [](int AID) { return AID == 900; };
    TBill::FirstCloudTemplateID() = [] { return 901; };
    ewb->LastTemplateID = 900; // a cloud template, not cached
    EXPECT_EQ(ewb->LastTemplateID_OrFirst(), 900);
    ewb->LastTemplateID = 40;
    EXPECT_EQ(ewb->LastTemplateID_OrFirst(), 901);
    ewb->LastTemplateID = 55550001;
    EXPECT_EQ(ewb->LastTemplateID_OrFirst(), 901);
    TBill::IsCloudTemplateID() = nullptr;
    TBill::FirstCloudTemplateID() = nullptr;
    EXPECT_EQ(ewb->LastTemplateID_OrFirst(), 0);
}

TEST_F(OptionsFileFixture, LockFromTheMenuIsSavedAndSharedByTheNextPanel)
{
    TOptions_BillControls::SetGlobalIsLocked(false);
    TBillPanel first;
    first.SetPaperWidthMM(230);
    first.SetPaperHeightMM(127);
    QAction* lock = first.LockMenu()->actions().at(0);
    ASSERT_EQ(lock->text(), QStringLiteral("锁定"));
    lock->trigger();
    EXPECT_EQ(first.LockButton()->text(), QStringLiteral("已锁定"));
    ASSERT_EQ(ui.Hints.size(), 1);
    EXPECT_EQ(ui.Hints.at(0), QStringLiteral("模板已经锁定，不能再移动打印字段！"));
    EXPECT_EQ(ui.HintSizes.at(0), QSize(300, 70));
    SaveIsLockedToIni();
    TIniFile ini(File());
    EXPECT_EQ(ini.ReadString(QStringLiteral("BillControls"), QStringLiteral("IsLocked"), QString()),
        QStringLiteral("1"));

    TBillPanel second;
    second.SetPaperWidthMM(230);
    second.SetPaperHeightMM(127);
    EXPECT_TRUE(second.IsLockBlocks());
    EXPECT_EQ(second.LockButton()->text(), QStringLiteral("已锁定"));
    second.LockMenu()->actions().at(1)->trigger();
    EXPECT_EQ(ui.Hints.last(), QStringLiteral("已经解除锁定，您可以自由调整模板！"));
    EXPECT_FALSE(first.IsLockBlocks());

    QString font = QStringLiteral("x");
    TBillControlsProcedure::AccessIni_BatchFont(rwRead, font);
    EXPECT_EQ(font, QString());
    font = QStringLiteral("宋体,10,Bold|Italic");
    TBillControlsProcedure::AccessIni_BatchFont(rwWrite, font);
    QString back;
    TBillControlsProcedure::AccessIni_BatchFont(rwRead, back);
    EXPECT_EQ(back, font);
    TOptions_BillControls::SetGlobalIsLocked(false);
}

TEST(BillTemplateRules, DestinationMarksGoByTheCachedTemplatesCompany)
{
    CacheScope cache;
    cache.Add(1, 1001, 10004);
    cache.Add(2, 1001, 10021);
    cache.Add(3, 1001, 10028);
    cache.Add(4, 1001, 0);
    cache.Add(5, 1001, 10006);
    TBillEngineStartup::RegisterSingletons();
    EXPECT_TRUE(dynamic_cast<TMark_001_zto*>(TMarkFactory::Create_ByTemplateID(1).get()));
    EXPECT_TRUE(dynamic_cast<TMark_002_GuoTong*>(TMarkFactory::Create_ByTemplateID(2).get()));
    EXPECT_TRUE(dynamic_cast<TMark_003_XinFeng*>(TMarkFactory::Create_ByTemplateID(3).get()));
    // No company, a courier without a mark service, a template not cached.
    for (int id : {4, 5, 99}) {
        EXPECT_FALSE(TMarkFactory::Create_ByTemplateID(id)) << id;
        EXPECT_FALSE(TMarkUtils::IsSupportMark_ByTemplateID(id)) << id;
    }
    EXPECT_TRUE(TMarkUtils::IsSupportMark_ByTemplateID(3));
    EXPECT_TRUE(TMarkUtils::IsNeedSender_ByTemplateID(1));
    EXPECT_FALSE(TMarkUtils::IsNeedSender_ByTemplateID(2));
    EXPECT_FALSE(TMarkUtils::IsNeedSender_ByTemplateID(4));
    TMarkFactory::SetTemplateCompanyLookup(nullptr);
}

TEST(BillTemplateRules, BlocksCheckCode)
{
    EXPECT_EQ(
        TBillTemplateProcedure::MakeBlocksDefCrcCode(QStringLiteral("  AbC  ")), QStringLiteral("3-294-590"));
    EXPECT_EQ(
        TBillTemplateProcedure::MakeBlocksDefCrcCode(QStringLiteral("abc")), QStringLiteral("3-294-590"));
    EXPECT_EQ(TBillTemplateProcedure::MakeBlocksDefCrcCode(QString()), QStringLiteral("0-0-0"));
    EXPECT_EQ(
        TBillTemplateProcedure::MakeBlocksDefCrcCode(QStringLiteral("\r\n\t ")), QStringLiteral("0-0-0"));
    // 70,000 × "中" (U+4E2D): the weighted sum passes 2^31 and wraps.
    const QString longText(70000, QChar(0x4E2D));
    qint64 s = 0;
    qint32 w = 0;
    for (int i = 1; i <= 70000; ++i) {
        s += 0x4E2D;
        w = qint32(quint32(w) + quint32(0x4E2D) * quint32(i));
    }
    const QString expected = QStringLiteral("70000-%1-%2")
                                 .arg(std::llabs(qint64(qint32(quint32(s)))) % 10000000)
                                 .arg(std::llabs(qint64(w)) % 10000000);
    EXPECT_EQ(TBillTemplateProcedure::MakeBlocksDefCrcCode(longText), expected);
}

TEST(BillTemplateRules, NearWaybillNumbersStepByTheIntervalBothWays)
{
    TBillTemplate t;
    EXPECT_EQ(t.GetNearExpressNosText(), QString());
    t.LastExpressNo = QStringLiteral("YT100");
    t.ExpressNoInterval = -3;
    // The number keeps its width ("YT88" would be another number).
    EXPECT_EQ(t.GetNearExpressNosText(),
        QStringLiteral("YT103\r\nYT106\r\nYT109\r\nYT112\r\n\r\nYT088\r\nYT091\r\nYT094\r\nYT097\r\n"));
    t.ExpressNoInterval = 0;
    EXPECT_TRUE(t.GetNearExpressNosText().startsWith(QStringLiteral("YT101\r\nYT102\r\n")));
}

TEST(BillTemplateRules, PaperOrientationFactHeightAndCompanyShortName)
{
    TBillTemplate t;
    t.PaperHeightMM = 100;
    for (double ok : {0.0, 80.5, 119.9})
        EXPECT_TRUE(t.CheckIsValidFactHeight(ok)) << ok;
    for (double bad : {80.0, 120.0, 130.0})
        EXPECT_FALSE(t.CheckIsValidFactHeight(bad)) << bad;
    t.Orientation = 2;
    EXPECT_TRUE(t.PaperEnterIsHorizontal());
    EXPECT_EQ(t.PrintOrientation(), QPageLayout::Portrait);
    t.SetPaperEnterIsHorizontal(false);
    EXPECT_EQ(t.Orientation, 1);
    EXPECT_EQ(t.PrintOrientation(), QPageLayout::Landscape);
    t.PaperWidthMM = 230;
    t.FactWidth = 228.5;
    EXPECT_TRUE(t.IsCustomizePaperSize());
    EXPECT_DOUBLE_EQ(t.RealPaperWidth(), 228.5);
    EXPECT_DOUBLE_EQ(t.RealPaperHeight(), 100);

    CacheScope cache;
    cache.Add(1, 1001, 10006);
    cache.Add(2, 1001, 10007);
    cache.Add(3, 1001, 10008);
    cache.Add(0, 1001, 10006, QStringLiteral("零号"));
    TBillCompanyList companies;
    const std::pair<int, const char16_t*> rows[]
        = {{10006, u"申通快递"}, {10007, u"顺丰速运"}, {10008, u"邮政EMS"}};
    for (const auto& [id, name] : rows) {
        auto c = std::make_unique<TBillCompany>();
        c->CompanyID = id;
        c->CompanyName = QString::fromUtf16(name);
        companies.Add(std::move(c));
    }
    EXPECT_EQ(companies.GetCompanyShortName_ByTemplateID(1), QStringLiteral("申通"));
    EXPECT_EQ(companies.GetCompanyShortName_ByTemplateID(2), QStringLiteral("顺丰"));
    EXPECT_EQ(companies.GetCompanyShortName_ByTemplateID(3), QStringLiteral("邮政EMS"));
    EXPECT_EQ(companies.GetCompanyShortName_ByTemplateID(4), QString());
    EXPECT_EQ(cache.list.Find_ByTemplateID(0), nullptr);
    EXPECT_EQ(cache.list.Find_ByTemplateName(QStringLiteral("零号"))->TemplateID, 0);
    EXPECT_EQ(cache.list.Find_ByTemplateName(QString()), nullptr);
}

TEST(BillTemplateRules, SortsByTemplateCompanyAndEwbCompanyOrder)
{
    CacheScope cache;
    cache.Add(4, 1002, 20);
    cache.Add(1, 1001, 30);
    cache.Add(3, 1002, 10);
    cache.Add(2, 1002, 30);
    cache.Add(5, 1002, 40);
    cache.list.Sort_ByTemplateID();
    EXPECT_EQ(Ids(cache.list), QStringLiteral("1,2,3,4,5"));
    cache.list.Sort_ByCompanyID();
    EXPECT_EQ(Ids(cache.list), QStringLiteral("1,3,4,2,5"));
    cache.list.Sort_ByEwbCompanyID(QStringLiteral("30,20"));
    EXPECT_EQ(Ids(cache.list), QStringLiteral("1,2,4,3,5"));
    EXPECT_EQ(cache.list.CountOfBill(1002), 4);

    TProcedure::Sub_UpdateLastExpressNo(4, QStringLiteral("SF001"));
    TProcedure::Sub_UpdateLastExpressNo(4, QString()); // an empty number changes nothing
    TProcedure::Sub_SaveExpressNoInterval(4, 2);
    EXPECT_EQ(cache.list.Find_ByTemplateID(4)->LastExpressNo, QStringLiteral("SF001"));
    EXPECT_EQ(cache.list.Find_ByTemplateID(4)->ExpressNoInterval, 2);
}

// --- database ---

class BillTemplateDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
    }
    void TearDown() override { SetAnyDB(previousDb); }

    TBillTemplate NewTemplate(int ABillID, const QString& AName)
    {
        TBillTemplate t;
        t.BillID = ABillID;
        t.CompanyID = 10006;
        t.TemplateName = AName;
        t.PaperWidthMM = 230;
        t.PaperHeightMM = 127;
        return t;
    }

    ScriptedUi ui;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

TEST_F(BillTemplateDbTest, TemplatesAreCachedWithoutTheirBlocksAndUpdatedColumnByColumn)
{
    ASSERT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_Bill_Template")));
    TBillTemplate a = NewTemplate(1001, QStringLiteral("申通快递单"));
    ASSERT_TRUE(a.DB_Insert()) << db.LastExceptionMessage.toStdString();
    TBillTemplate b = NewTemplate(2001, QStringLiteral("支票"));
    ASSERT_TRUE(b.DB_Insert());
    EXPECT_EQ(b.TemplateID, a.TemplateID + 1);

    a.BlocksConfig = QStringLiteral("[Kind=Text][Name=收件人]");
    ASSERT_TRUE(a.DB_Update_BlockConfigs());
    EXPECT_EQ(a.BlocksCrcCode, TBillTemplateProcedure::MakeBlocksDefCrcCode(a.BlocksConfig));
    a.Offset_Hor = 2.5;
    a.TotalPrintedCount = 4;
    ASSERT_TRUE(a.DB_Update_Offset());

    TBillTemplateList list;
    ASSERT_TRUE(list.LoadFromDB_All());
    ASSERT_EQ(list.Count(), 2);
    TBillTemplate* cached = list.Find_ByTemplateID(a.TemplateID);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->TemplateName, QStringLiteral("申通快递单"));
    EXPECT_DOUBLE_EQ(cached->Offset_Hor, 2.5);
    EXPECT_EQ(cached->TotalPrintedCount, 0); // only the offsets were written
    EXPECT_EQ(cached->BlocksConfig, QString()); // memo columns stay out of the cache
    EXPECT_EQ(cached->BlocksCrcCode, a.BlocksCrcCode);
    ASSERT_TRUE(cached->DB_Reload_IncludeBlobFields());
    EXPECT_EQ(cached->BlocksConfig, a.BlocksConfig);

    double hor = -1, ver = -1;
    EXPECT_TRUE(list.GetTemplateOffset_ByTempalteID(a.TemplateID, hor, ver));
    EXPECT_DOUBLE_EQ(hor, 2.5);
    EXPECT_FALSE(list.GetTemplateOffset_ByTempalteID(999, hor, ver));

    ASSERT_TRUE(TBillTemplateDB::Update_AllTemplates_TopMargin(1001, 1.5));
    ASSERT_TRUE(list.LoadFromDB_ByBillID(2001));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_DOUBLE_EQ(list.Items(0)->Offset_Ver, 0);
    ASSERT_TRUE(list.LoadFromDB_ByBillID(1001));
    EXPECT_DOUBLE_EQ(list.Items(0)->Offset_Ver, 1.5);

    TBillTemplate missing;
    missing.TemplateName = QStringLiteral("不变");
    EXPECT_FALSE(missing.Load_ByTemplateID_IncludeBlobFields(999));
    EXPECT_EQ(missing.TemplateName, QStringLiteral("不变"));

    // A refused read keeps the templates as last read; a closed database
    // leaves none.
    ASSERT_TRUE(list.LoadFromDB_All());
    fb::FaultSwitch::FailCommit(1);
    EXPECT_FALSE(list.LoadFromDB_All());
    EXPECT_TRUE(fb::FaultSwitch::Fired());
    fb::FaultSwitch::Disarm();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_DOUBLE_EQ(list.Find_ByTemplateID(a.TemplateID)->PaperWidthMM, 230);
    EXPECT_DOUBLE_EQ(list.Find_ByTemplateID(a.TemplateID)->PaperHeightMM, 127);

    db.CloseConnection();
    EXPECT_FALSE(list.LoadFromDB_All());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(BillTemplateDbTest, CompaniesLoadInIdOrder)
{
    ASSERT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_Bill_Company")));
    ExecOrFail(
        db, QStringLiteral("insert into t_Bill_Company (CompanyID, CompanyName) values (10021, '中通快递')"));
    ExecOrFail(
        db, QStringLiteral("insert into t_Bill_Company (CompanyID, CompanyName) values (10004, '圆通速递')"));
    TBillCompanyList companies;
    ASSERT_TRUE(companies.LoadFromDB_All());
    ASSERT_EQ(companies.Count(), 2);
    EXPECT_EQ(companies.Items(0)->CompanyID, 10004);
    EXPECT_EQ(companies.FindCompany_ByCompanyID(10021)->CompanyName, QStringLiteral("中通快递"));
    ASSERT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_Bill_Company")));
    EXPECT_FALSE(companies.LoadFromDB_All()); // an empty table
    EXPECT_TRUE(ui.Messages.isEmpty());
}
