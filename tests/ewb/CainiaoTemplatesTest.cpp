/*
 * Checks how Cainiao templates get from text into the program: partner and resource lines are
 * parsed, merged into the table t_Cainiao_Template and the list in memory, and later overwritten
 * by what the platform answers. The fixture places its own partner list and template list into the
 * global slots, so code that looks there works on the objects the test inspects. Tests that need
 * rows call Try_LoadCainiaoTemplates first, since SetUp clears the table. The platform is played
 * by a local fake server, and messages to the user are collected in ui.
 */
#include "ewb/model/CainiaoTemplates.h"
#include "EwbTestSupport.h"
#include "app/Sys.h"
#include "bill/BillDbTest.h"
#include "bill/printing/BillDesignDialogs.h"
#include "data/firebird/FbFaultSwitch.h"
#include "ewb/screens/EwbSetup.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

class CainiaoTemplatesTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so without this check the
        // lines below would run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        partners.LoadFromRes_Auto();
        ExecOrFail(db, QStringLiteral("delete from t_Cainiao_Template where TemplateID>0"));
        db.CommitTrans();
    }

    // Counts every row, while SetUp deletes only those with an ID above 0; a row with ID 0 or
    // below would shift each expected count.
    int StoredCount()
    {
        return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Cainiao_Template"));
    }

    ScriptedUi ui;
    TCainiaoResPartnerList partners;
    // The slot comes after the list it points to because members are destroyed in reverse order:
    // the slot object goes first, while the list still exists. The same holds for list and
    // listSlot.
    ScopedSlot<TCainiaoResPartnerList> partnerSlot {CainiaoResPartnerListSlot(), &partners};
    TCainiaoTemplateList list;
    ScopedSlot<TCainiaoTemplateList> listSlot {CainiaoTemplateListSlot(), &list};
};

TEST_F(CainiaoTemplatesTest, PartnerCodesAreFoundIgnoringCase)
{
    ASSERT_EQ(partners.Count(), 38);
    ASSERT_TRUE(partners.Find_ByCpCode(QStringLiteral("yunda")));
    EXPECT_EQ(partners.Find_ByCpCode(QStringLiteral("yunda"))->cpName, QStringLiteral("韵达快递"));
    EXPECT_EQ(partners.Find_ByCpCode(QStringLiteral("yunda"))->CompanyID, 10006);
    // IndexOfcpCode trims its argument, Find_ByCpCode does not: the same padded code gives index 8
    // here and nothing on the next line.
    EXPECT_EQ(partners.IndexOfcpCode(QStringLiteral(" YUNDA ")), 8);
    EXPECT_FALSE(partners.Find_ByCpCode(QStringLiteral(" YUNDA ")));
    EXPECT_EQ(partners.GetCpName_ByCpCode(QStringLiteral("NOPE")), QString());

    TCainiaoResPartnerList small;
    // Of the five lines two count. The comment and the blank line are skipped, and so is SF, which
    // has no third field. STO stays although its third field is no number; its company ID becomes
    // 0. Runs of spaces separate like a single one.
    small.LoadFromText(
        QStringLiteral("// comment\r\nSF 顺丰快递\r\n\r\nSTO  申通快递   x\r\nYTO 圆通快递 10003"));
    ASSERT_EQ(small.Count(), 2);
    EXPECT_EQ(small.Items(0).cpCode, QStringLiteral("STO"));
    EXPECT_EQ(small.Items(0).CompanyID, 0);
}

TEST_F(CainiaoTemplatesTest, ResourceLinesBecomeTemplates)
{
    using T = TCainiaoResTemplateList;
    // One line shows each conversion: 9-10003-01 joins to 91000301, (Size) in the name gives way
    // to the paper size, 2019-02-30 is no real date and falls back to 2000-01-01, custom yields an
    // empty area name, and an address without a host gets the host put in front.
    auto t = T::BreakLineToTemplate(QStringLiteral(
        "9-10003-01  YTO  圆通标准  安能快运001(Size)  2019-02-30  100*180  custom  /template/standard/9/2"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->TemplateID, 91000301);
    EXPECT_EQ(t->TemplateName, QStringLiteral("安能快运001 (100*180)"));
    EXPECT_EQ(t->PublishedDateTime, dtv::EncodeDate(2000, 1, 1));
    EXPECT_EQ(t->CustomAreaTemplateName, QString());
    EXPECT_EQ(t->StandardTemplateUrl, QStringLiteral("https://cloudprint.cainiao.com/template/standard/9/2"));
    for (const char* area : {"None", "abc"})
        EXPECT_EQ(T::BreakLineToTemplate(
                      QStringLiteral("88010101 SF a b 2018-03-15 76*130 %1 /u").arg(QLatin1String(area)))
                      ->CustomAreaTemplateName,
            QString());
    // A real area name is kept as it is. Of the size 76*x only the width can be read, so the
    // height becomes 0 and the line is still accepted.
    auto kept
        = T::BreakLineToTemplate(QStringLiteral("88010101 SF a b 2018-03-15 76*x 002_二联单_100x40 /u"));
    EXPECT_EQ(kept->CustomAreaTemplateName, QStringLiteral("002_二联单_100x40"));
    EXPECT_EQ(kept->PaperWidth, 76);
    EXPECT_EQ(kept->PaperHeight, 0);

    // Seven fields instead of eight: the line is dropped without a message. The next two have all
    // eight but a bad ID or an unknown courier, and those are reported to the user, one message
    // each.
    EXPECT_FALSE(T::BreakLineToTemplate(QStringLiteral("88010101 SF a b 2018-03-15 100*180 /u")));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_FALSE(T::BreakLineToTemplate(QStringLiteral("0-0 SF a b 2018-03-15 100*180 x /u")));
    EXPECT_FALSE(T::BreakLineToTemplate(QStringLiteral("88019999 NOPE a b 2018-03-15 100*180 x /u")));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("读取Res模板时出错，错误的TemplateID0-0"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("ggCainiaoResPartnerList中找不到cpCode=NOPE"));
}

TEST_F(CainiaoTemplatesTest, StartupMergeStoresNewTemplatesOnceAndShowsTheResourceNames)
{
    ASSERT_TRUE(list.Try_LoadCainiaoTemplates());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    // 74 resource lines, one ID twice.
    EXPECT_EQ(StoredCount(), 73);
    // The repeated ID adds neither a second row nor a second entry, so table and list agree on 73.
    ASSERT_EQ(list.Count(), 73);
    const TCainiaoTemplate* first = list.Items(0);
    EXPECT_EQ(first->TemplateID, 88010101);
    EXPECT_EQ(first->TemplateName, QStringLiteral("菜鸟电子面单\\顺丰速运001 (100*180,二联单)"));
    EXPECT_EQ(first->cpName, QStringLiteral("顺丰快递"));
    EXPECT_EQ(first->CustomAreaTemplateName, QStringLiteral("002_二联单_100x40"));
    EXPECT_EQ(first->GetTemplateVersion(), 1);
    EXPECT_EQ(list.FirstTemplateID(), 88010101);
    // Courier blocks follow the partner list: YTO after STO, the last partner last.
    int sto = -1, yto = -1;
    // Keeps the last STO position and the first YTO position, so sto < yto means that the whole
    // STO block lies before the whole YTO block.
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->cpCode == QLatin1String("STO"))
            sto = i;
        if (list.Items(i)->cpCode == QLatin1String("YTO") && yto < 0)
            yto = i;
    }
    EXPECT_LT(sto, yto);
    EXPECT_EQ(list.Items(list.Count() - 1)->cpCode, QStringLiteral("CP449455"));
    // The first of two lines with one ID is the one linked.
    EXPECT_EQ(list.Find_ByTemplateID(91002801)->TemplateName,
        QStringLiteral("菜鸟电子面单\\信丰物流001 (100*180,二联单)"));

    // A stored name from an older resource stays in the table, the list shows the resource's.
    ExecOrFail(
        db, QStringLiteral("update t_Cainiao_Template set TemplateName='旧名称' where TemplateID=88010101"));
    db.CommitTrans();
    // A fresh list, so the name it shows comes from this merge and not from what the first list
    // still holds.
    TCainiaoTemplateList again;
    ASSERT_TRUE(again.Try_LoadCainiaoTemplates());
    EXPECT_EQ(StoredCount(), 73);
    EXPECT_EQ(again.Find_ByTemplateID(88010101)->TemplateName,
        QStringLiteral("菜鸟电子面单\\顺丰速运001 (100*180,二联单)"));
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select TemplateName from t_Cainiao_Template where TemplateID=88010101")),
        QStringLiteral("旧名称"));

    // Same template, another version.
    const QString url = list.Find_ByTemplateID(88010101)->StandardTemplateUrl;
    EXPECT_EQ(url, QStringLiteral("https://cloudprint.cainiao.com/template/standard/101/1"));
    // The major lookup disregards the last part of the address, the version: 101/642 finds the
    // template stored as 101/1. IsExistTemplateUrl compares the full address and therefore finds
    // nothing.
    EXPECT_EQ(list.Find_ByTemplateUrl_Major(
                  QStringLiteral("https://cloudprint.cainiao.com/template/standard/101/642")),
        list.Find_ByTemplateID(88010101));
    EXPECT_FALSE(
        list.IsExistTemplateUrl(QStringLiteral("https://cloudprint.cainiao.com/template/standard/101/642")));

    // Offsets are written at once.
    TCainiaoTemplate* t = list.Find_ByTemplateID(88010104);
    t->HorOffset = 1.5;
    t->VEROFFSET = -2;
    ASSERT_TRUE(t->DB_Update_Offset());
    // Reads the rows into another list: offsets found there must have gone through the table.
    TCainiaoTemplateList reread;
    reread.LoadRecords_All();
    double hor = 0, ver = 0;
    ASSERT_TRUE(reread.GetTemplateOffset_ByTempalteID(88010104, hor, ver));
    EXPECT_DOUBLE_EQ(hor, 1.5);
    EXPECT_DOUBLE_EQ(ver, -2);

    // A refused read keeps the templates as last read.
    const int count = reread.Count();
    // Makes the commit of the next read fail. Fired confirms that the planted fault was really
    // reached, and Disarm follows at once so that it cannot hit later work on the database.
    fb::FaultSwitch::FailCommit(1);
    EXPECT_FALSE(reread.LoadRecords_All());
    EXPECT_TRUE(fb::FaultSwitch::Fired());
    fb::FaultSwitch::Disarm();
    EXPECT_EQ(reread.Count(), count);
    EXPECT_TRUE(reread.GetTemplateOffset_ByTempalteID(88010104, hor, ver));
}

TEST_F(CainiaoTemplatesTest, FavouritesOfElectronicWaybillsListCainiaoTemplatesFirst)
{
    // The hooks come first: IsCloudTemplateID() and FirstCloudTemplateID() hand out functions that
    // are then called, hence the second pair of parentheses below.
    TEwbSetup::InstallHooks();
    ASSERT_TRUE(list.Try_LoadCainiaoTemplates());
    TBillTemplate own;
    own.TemplateID = 1518;
    own.BillID = 1002;
    own.TemplateName = QStringLiteral("自制电子面单");
    own.PaperWidthMM = 100;
    own.PaperHeightMM = 180;
    ASSERT_TRUE(own.DB_Insert());
    db.CommitTrans();
    templates.LoadFromDB_All();
    TBill* ewb = names.Find_ByBillID(1002);
    ASSERT_TRUE(ewb);
    ewb->BestTemplateIDs = QStringLiteral("88010101,1518");
    EXPECT_TRUE(TBill::IsCloudTemplateID()(88010101));
    EXPECT_FALSE(TBill::IsCloudTemplateID()(1518));
    EXPECT_EQ(TBill::FirstCloudTemplateID()(), 88010101);

    // Has to be set up before ShowForEwb, which runs the dialog modally. Two favourites give three
    // rows, as an empty separator row stands between the Cainiao template and the shop's own. The
    // row of 1518, the ID handed to ShowForEwb, is preselected, so DeleteSelected removes just
    // that one and 88010101 remains.
    modaldriver::WhenShown<TDlgDeleteBillTemplates>([](TDlgDeleteBillTemplates* d) {
        ASSERT_EQ(d->lvMain->topLevelItemCount(), 3);
        EXPECT_EQ(d->lvMain->topLevelItem(0)->text(0),
            QStringLiteral("菜鸟电子面单\\顺丰速运001 (100*180,二联单)"));
        EXPECT_EQ(d->lvMain->topLevelItem(0)->text(2), QStringLiteral("2018-03-15"));
        EXPECT_EQ(d->lvMain->topLevelItem(1)->text(0), QString()); // separator
        EXPECT_TRUE(d->lvMain->topLevelItem(2)->text(0).endsWith(QStringLiteral("自制电子面单")));
        EXPECT_EQ(d->lvMain->currentItem(), d->lvMain->topLevelItem(2));
        d->DeleteSelected();
        d->btnClose->click();
    });
    EXPECT_FALSE(TDlgDeleteBillTemplates_UI::ShowForEwb(nullptr, 1518));
    EXPECT_EQ(ewb->BestTemplateIDs, QStringLiteral("88010101"));
}

// The platform's standard-template list replaces the carried placeholders:
// names, sizes and addresses of the carried IDs by courier and label kind, a
// further template of the shop's own courier under an ID of its own, couriers
// the program does not know left out; kept for the next start.
TEST_F(CainiaoTemplatesTest, StandardTemplatesAreTakenFromThePlatformAndKeptForTheNextStart)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope gateway(server.baseUrl());
    if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
        db.CommitTrans();
    }
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    ASSERT_TRUE(sys.LoadFromDB());
    // SF and STO are the shop's couriers, YTO is not. This decides below whether a template beyond
    // the carried IDs gets an ID of its own.
    sys.Setting()->Cainiao->CpCodes = QStringLiteral("SF,STO");
    const QString root = QStringLiteral("https://cloudprint.cainiao.com/template/standard/");
    // Type 1 becomes the two-part label of 100*180 and type 6 the one-part label of 76*130, as the
    // expected names show. YTO lists type 6 first, so matching by position instead of by kind
    // would mix up its two templates. The space in 顺丰 标准面单 is gone in the stored name.
    server.on("POST", QStringLiteral("/gateway/link.do"),
        FakeHttpResponse::json(200,
            QStringLiteral(
                R"({"success":true,"data":[)"
                R"({"cpCode":"SF","standardTemplateDOs":[)"
                R"({"standardWaybillType":"1","standardTemplateUrl":"ROOT/201/7","standardTemplateName":"顺丰 标准面单"},)"
                R"({"standardWaybillType":"6","standardTemplateUrl":"ROOT/301/2","standardTemplateName":"顺丰一联单"}]},)"
                R"({"cpCode":"YTO","standardTemplateDOs":[)"
                R"({"standardWaybillType":"6","standardTemplateUrl":"ROOT/401/3","standardTemplateName":"圆通一联单"},)"
                R"({"standardWaybillType":"1","standardTemplateUrl":"ROOT/402/3","standardTemplateName":"圆通二联单"}]},)"
                R"({"cpCode":"NOSUCH","standardTemplateDOs":[)"
                R"({"standardWaybillType":"1","standardTemplateUrl":"ROOT/999/1","standardTemplateName":"未知"}]}]})")
                .replace(QStringLiteral("ROOT/"), root)
                .toUtf8()));

    ASSERT_TRUE(list.Try_LoadCainiaoTemplates());
    EXPECT_TRUE(list.Find_ByTemplateID(88010101)->PlaceholderUrl);
    QString why;
    ASSERT_TRUE(TCainiaoStandardTemplates::UpdateFromPlatform(why)) << why.toStdString();
    EXPECT_EQ(server.lastRequest().formValue(QStringLiteral("msg_type")),
        QStringLiteral("CLOUDPRINT_STANDARD_TEMPLATES"));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();

    const auto expectTemplate = [this](const TCainiaoTemplateList& AList, int AID, const QString& AName,
                                    int AWidth, int AHeight, const QString& AUrl) {
        SCOPED_TRACE(AID);
        const TCainiaoTemplate* t = AList.Find_ByTemplateID(AID);
        // Leaves only the lambda when the template is missing, so the test goes on with the next
        // ID.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TemplateName, AName);
        EXPECT_EQ(t->PaperWidth, AWidth);
        EXPECT_EQ(t->PaperHeight, AHeight);
        EXPECT_EQ(t->StandardTemplateUrl, AUrl);
        EXPECT_FALSE(t->PlaceholderUrl);
        EXPECT_EQ(
            db.DoSelect_ScalarStr(
                QStringLiteral("select TemplateName from t_Cainiao_Template where TemplateID=%1").arg(AID)),
            AName);
    };
    for (const TCainiaoTemplateList* l : {&list}) {
        expectTemplate(*l, 88010101, QStringLiteral("菜鸟电子面单\\顺丰标准面单 (100*180,二联单)"), 100, 180,
            root + QStringLiteral("201/7"));
        // The shop's courier: a second SF template under a new ID.
        expectTemplate(*l, 91000101, QStringLiteral("菜鸟电子面单\\顺丰一联单 (76*130,一联单)"), 76, 130,
            root + QStringLiteral("301/2"));
        // Not the shop's courier: only the carried IDs, each by its kind.
        expectTemplate(*l, 88010203, QStringLiteral("菜鸟电子面单\\圆通一联单 (76*130,一联单)"), 76, 130,
            root + QStringLiteral("401/3"));
        expectTemplate(*l, 88010104, QStringLiteral("菜鸟电子面单\\圆通二联单 (100*180,二联单)"), 100, 180,
            root + QStringLiteral("402/3"));
    }
    // The answer brought nothing for this ID, so it keeps its carried placeholder address.
    EXPECT_TRUE(list.Find_ByTemplateID(88010302)->PlaceholderUrl);
    // The 73 carried templates plus 91000101. Templates that took over carried IDs add no rows,
    // and NOSUCH left none.
    EXPECT_EQ(StoredCount(), 74);

    // The next start reads the lines back from the shop's settings.
    TSys next;
    ASSERT_TRUE(next.LoadFromDB());
    // Covers the earlier sys in the slot, so the list below sees what LoadFromDB read and not what
    // the first TSys still holds in memory.
    ScopedSlot<TSys> nextSlot {SysSlot(), &next};
    TCainiaoTemplateList again;
    ASSERT_TRUE(again.Try_LoadCainiaoTemplates());
    expectTemplate(again, 91000101, QStringLiteral("菜鸟电子面单\\顺丰一联单 (76*130,一联单)"), 76, 130,
        root + QStringLiteral("301/2"));
    EXPECT_EQ(again.Find_ByTemplateID(88010101)->StandardTemplateUrl, root + QStringLiteral("201/7"));
}
