/*
 * Drives the waybill frame against a test database through its public widgets, menu actions and
 * record calls, then checks what the frame shows and what was stored. The fixture supplies two
 * label templates, held both in the in-memory list and in t_Bill_Template, and four Cainiao
 * templates in a list published through a global slot. Tests switch templates, read the frame back
 * as a content record, and let a second frame pick up what the first one saved. Dialogs are modal,
 * so the handler that answers one has to be registered before the action that opens it is
 * triggered.
 */
#include "ewb/screens/FrameEwb.h"

#include "../bill/BillDbTest.h"
#include "EwbTestSupport.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/StartupUtils.h"
#include "app/Sys.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbSetup.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace frameewbtest {

constexpr int kKy = 7100001;
constexpr int kSure = 7100002;

// Flattens a menu into comparable text: a separator becomes "-" and a checked item gets "✓" after
// its text. Reading stops before AStop, so the fixed entries from there on need not be listed;
// with nullptr no action matches and the whole menu is read.
QStringList MenuCaptions(QMenu* AMenu, QAction* AStop)
{
    QStringList captions;
    for (QAction* a : AMenu->actions()) {
        if (a == AStop)
            break;
        captions << (a->isSeparator() ? QStringLiteral("-")
                                      : a->text() + (a->isChecked() ? QStringLiteral("✓") : QString()));
    }
    return captions;
}

} // namespace frameewbtest

using namespace frameewbtest;

class FrameEwbTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here; otherwise the inserts below would run without a prepared database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
        for (const auto& [id, company, name] : {std::tuple {kKy, EwbCompany::Ky, "跨越标准"},
                 std::tuple {kSure, EwbCompany::Sure, "速尔标准"}}) {
            // Each template goes into the list and into the table, because the tests use both:
            // full names come from the list, while the offset test selects from the table.
            auto t = std::make_unique<TBillTemplate>();
            t->TemplateID = id;
            t->BillID = 1002;
            t->CompanyID = company;
            t->TemplateName = QString::fromUtf8(name);
            templates.Add(std::move(t));
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("TemplateID"), id);
            db.AddInParam(QStringLiteral("BillID"), 1002);
            db.AddInParam(QStringLiteral("CompanyID"), company);
            db.AddInParam(QStringLiteral("TemplateName"), QString::fromUtf8(name));
            ASSERT_TRUE(db.DoInsert(QStringLiteral("t_Bill_Template")))
                << db.LastExceptionMessage.toStdString();
        }
        db.CommitTrans();
        // The order matters, not just the IDs: 88010201 stands before 88010103, and the selection
        // dialog test expects 中通一联 before 中通二联 accordingly. Only 中通二联 of these two turns up in the
        // default favourites of the menu test.
        for (const auto& [id, cp, name] :
            {std::tuple {88010101, "YTO", "圆通一联"}, std::tuple {88010102, "YTO", "圆通二联"},
                std::tuple {88010201, "ZTO", "中通一联"}, std::tuple {88010103, "ZTO", "中通二联"}}) {
            auto t = std::make_unique<TCainiaoTemplate>();
            t->TemplateID = id;
            t->cpCode = QString::fromUtf8(cp);
            t->TemplateName = QString::fromUtf8(name);
            cainiao.Add(std::move(t));
        }
        // The factories are global, so they are emptied before registering; a test then starts
        // with the direct couriers' actions and nothing left by another one.
        TEwbActionFactories::Clear();
        TEwbDirectCouriers::RegisterActions();
    }
    void TearDown() override
    {
        TEwbActionFactories::Clear();
        BillDbTest::TearDown();
    }

    // Declared before the slot that takes its address: members are destroyed in reverse order, so
    // the list is still there when the slot goes.
    TCainiaoTemplateList cainiao;
    ScopedSlot<TCainiaoTemplateList> cainiaoSlot {CainiaoTemplateListSlot(), &cainiao};
};

// Each frame lives in its own scope and is gone before the next is made, so a later frame can show
// earlier input only if it was stored, not because a widget still holds it.
TEST_F(FrameEwbTest, EachTemplateKeepsItsChoicesAndTheNextSessionStartsWithoutReceiverOrMoney)
{
    {
        // The first session: nothing remembered, one parcel of weight 0 and the demo sender.
        TFrameEwb first;
        first.SetUp_ForHostForm();
        EXPECT_EQ(first.cboGoodsQty->currentText(), QStringLiteral("1"));
        EXPECT_EQ(first.cboGoodsWeight->currentText(), QStringLiteral("0"));
        EXPECT_FALSE(first.frmSender->EditName->text().isEmpty());
    }
    {
        TFrameEwb frame;
        frame.SetTemplateID(kKy);
        EXPECT_EQ(frame.lblTemplateName->text(), templates.GetFullTemplateName_ByTemplateID(kKy));
        // The Ky choices with their values; the freight edit is hidden and never read.
        ASSERT_EQ(frame.cboPayment->count(), 4);
        // Entry 1 has a text and a separate value: the record must give 收方付\到付 for showing and 20
        // for sending.
        frame.cboPayment->setCurrentIndex(1);
        frame.EditFreight->setText(QStringLiteral("9"));
        frame.frmSender->EditName->setText(QStringLiteral("张三"));
        frame.frmReceiver->EditName->setText(QStringLiteral("李四"));
        frame.cboGoodsName->setEditText(QStringLiteral("衣服"));
        // The record is a snapshot of the widgets at this moment; it does not follow later edits,
        // which is why it is read again after the switch back to Ky.
        TEwbContentRecord r = frame.ContentRecord();
        EXPECT_EQ(r.PaymentText, QStringLiteral("收方付\\到付"));
        EXPECT_EQ(r.PaymentValue, QStringLiteral("20"));
        EXPECT_TRUE(r.Freight.isEmpty());

        // Sure remembers no payment: its empty line, so the print asks for one.
        frame.SwitchTemplate(kSure);
        EXPECT_EQ(frame.TemplateID(), kSure);
        EXPECT_EQ(frame.cboPayment->currentIndex(), 1);
        EXPECT_TRUE(frame.cboPayment->currentText().isEmpty());
        // Found by text because positions differ between couriers: index 1 is this choice for Ky
        // but the empty line for Sure.
        frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("收方付\\到付")));
        // The goods name belongs to the frame, not to a template: typed under Sure, it must still
        // be there under Ky, whereas the payment changes with each switch.
        frame.cboGoodsName->setEditText(QStringLiteral("鞋子"));

        // Back to Ky: its own payment again, what was typed stays.
        frame.SwitchTemplate(kKy);
        r = frame.ContentRecord();
        EXPECT_EQ(r.PaymentText, QStringLiteral("收方付\\到付"));
        EXPECT_EQ(r.GoodsName, QStringLiteral("鞋子"));
        EXPECT_EQ(r.ReceiverAddress.Name(), QStringLiteral("李四"));
        frame.SwitchTemplate(kSure);
        EXPECT_EQ(frame.cboPayment->currentText(), QStringLiteral("收方付\\到付"));
        // A Ky choice Sure does not offer: Sure's first choice.
        frame.SwitchTemplate(kKy);
        // Written to Sure's stored values while Ky is the current template. Were Sure current,
        // leaving it would store its own selection over this text, and the fallback to the first
        // choice would not be reached.
        TEwbContentRecord foreign;
        foreign.PaymentText = QStringLiteral("第三方\\月结");
        EXPECT_TRUE(
            TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(foreign.ToLastValuesText(), kSure));
        frame.SwitchTemplate(kSure);
        EXPECT_EQ(frame.cboPayment->currentText(), QStringLiteral("寄方付\\现付"));
        // The session has to end on Ky, since the next frame is given no template and must come up
        // with the last one used.
        frame.SwitchTemplate(kKy);

        // Both amounts are typed just before saving, so that finding them empty in the next
        // session shows they were left out on purpose and not merely never entered.
        frame.EditCodMoney->setText(QStringLiteral("50"));
        frame.EditInsureanceAmount->setText(QStringLiteral("1000"));
        frame.SaveLastValue_Terminate();
    }
    TFrameEwb next;
    // No SetTemplateID here: template, sender, goods and payment must all come from what
    // SaveLastValue_Terminate left behind.
    next.SetUp_ForHostForm();
    EXPECT_EQ(next.TemplateID(), kKy);
    const TEwbContentRecord r = next.ContentRecord();
    EXPECT_EQ(r.SenderAddress.Name(), QStringLiteral("张三"));
    EXPECT_EQ(r.GoodsName, QStringLiteral("鞋子"));
    EXPECT_EQ(r.PaymentText, QStringLiteral("收方付\\到付"));
    EXPECT_TRUE(r.ReceiverAddress.Name().isEmpty());
    EXPECT_TRUE(r.CodMoney.isEmpty());
    EXPECT_TRUE(r.InsureanceAmount.isEmpty());
}

TEST_F(FrameEwbTest, OffsetsAreKeptForOwnTemplatesToo)
{
    QString error;
    EXPECT_TRUE(TEwbTemplateValues::SaveTemplateOffset(kKy, 1.5, -2, error)) << error.toStdString();
    double hor = 0, ver = 0;
    ASSERT_TRUE(TEwbTemplateValues::GetTemplateOffset_ByTempalteID(kKy, hor, ver));
    EXPECT_EQ(std::pair(hor, ver), std::pair(1.5, -2.0));
    // Reads the column itself, so the offset is shown to be in the template's row and not just in
    // some copy held in memory.
    db.ClearSqlTextAndParams();
    EXPECT_EQ(db.DoSelect_ScalarStr(
                    QStringLiteral("select Offset_Hor from t_Bill_Template where TemplateID=:TemplateID"),
                    QStringLiteral("TemplateID"), kKy)
                  .toDouble(),
        1.5);
    // Neither ID belongs to a template: 0 stands for none and SetUp adds no row 7199999. Saving
    // must report failure instead of quietly updating nothing.
    EXPECT_FALSE(TEwbTemplateValues::SaveTemplateOffset(0, 1, 1, error));
    EXPECT_FALSE(TEwbTemplateValues::SaveTemplateOffset(7199999, 1, 1, error));
}

TEST_F(FrameEwbTest, MenusOfferTheFavouritesAndCountTheParcels)
{
    TFrameEwb frame;
    frame.SetTemplateID(kKy);

    // No favourites: the default list; separators between couriers; the current one ticked.
    names.Find_EwbBill_1002()->BestTemplateIDs.clear();
    // The items are built from the current favourites and the current template, so this call has
    // to be repeated after either changes; the tick moves only with a rebuild.
    frame.BuildBestTemplateItems();
    EXPECT_EQ(MenuCaptions(frame.PopupMenuBestTemplates, frame.popBestTemplateMod),
        QStringList({QStringLiteral("圆通一联"), QStringLiteral("圆通二联"), QStringLiteral("-"),
            QStringLiteral("中通二联"), QStringLiteral("-"),
            templates.GetFullTemplateName_ByTemplateID(kKy) + QStringLiteral("✓")}));
    // The ticked item changes nothing; another one switches.
    frame.PopupMenuBestTemplates->actions()[4]->trigger();
    EXPECT_EQ(frame.TemplateID(), kKy);
    // Choosing an item does two things: it switches the frame and records the ID as the last one
    // used for bill 1002.
    frame.PopupMenuBestTemplates->actions()[0]->trigger();
    EXPECT_EQ(frame.TemplateID(), 88010101);
    EXPECT_EQ(names.Find_EwbBill_1002()->LastTemplateID, 88010101);
    frame.BuildBestTemplateItems();
    EXPECT_EQ(MenuCaptions(frame.PopupMenuBestTemplates, frame.popBestTemplateMod).first(),
        QStringLiteral("圆通一联✓"));

    frame.SwitchTemplate(kKy);
    // The quantity is free text and its number is taken out of it. With 3 parcels the captions
    // count 3 independent waybills, or 1 main one and 3 - 1 = 2 children.
    frame.cboGoodsQty->setEditText(QStringLiteral("3件"));
    frame.UpdateMorePrintCaptions();
    EXPECT_EQ(frame.popPrint1->text(), QStringLiteral("打印电子面单（1张）"));
    EXPECT_EQ(frame.popPrintMasterMaster->text(),
        QStringLiteral("打印电子面单（3张，3件货物对应3张独立电子面单）"));
    EXPECT_EQ(frame.popPrintMasterChild->text(), QStringLiteral("打印电子面单（3张，1张主单，2张子单）"));
    EXPECT_TRUE(frame.popPrintMasterChild->isVisible());
    frame.SwitchTemplate(88010101);
    // There is no digit in this text, so the count falls back to 1 rather than 0.
    frame.cboGoodsQty->setEditText(QStringLiteral("几件"));
    frame.UpdateMorePrintCaptions();
    EXPECT_EQ(frame.popPrintMasterMaster->text(),
        QStringLiteral("打印电子面单（1张，1件货物对应1张独立电子面单）"));
    EXPECT_FALSE(frame.popPrintMasterChild->isVisible());

    // The tools menu names the printers' panel as the paper waybills' menu does.
    EXPECT_EQ(MenuCaptions(frame.PopupMenuToolsBox, nullptr),
        QStringList({QStringLiteral("查看打印记录"), QStringLiteral("重打旧单 (使用旧的电子面单单号)"),
            QStringLiteral("补打子单 (仅支持跨越直连电子面单)"), QStringLiteral("-"),
            QStringLiteral("查看分析"), QStringLiteral("控制面板\\打印机")}));

    // "查看分析 → 电子面单内容" shows the addresses as a courier receives them.
    frame.frmReceiver->EditName->setText(QStringLiteral("李四"));
    // The address names no county. It is split into 安徽省, 合肥市 and 长江路1号, and the dialog puts [县]
    // where the county would stand.
    frame.frmReceiver->EditDetailedAddress->setText(QStringLiteral("安徽省合肥市长江路1号"));
    QString shown;
    modaldriver::WhenShown<TDlgEwbBrokenContent>([&shown](TDlgEwbBrokenContent* d) {
        // The text is copied out while the dialog is open; after the click it may no longer be
        // touched, so the checks on it run later against the copy.
        shown = d->windowTitle() + QLatin1Char('|') + d->Memo1->toPlainText();
        EXPECT_EQ(d->btnClose->text(), QStringLiteral("关闭返回"));
        d->btnClose->click();
    });
    frame.PopupMenuToolsBox->findChild<QAction*>(QStringLiteral("popBrokenContent"))->trigger();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("电子面单内容|发件人姓名："))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("收件人地址：安徽省 \\ 合肥市 \\  [县]  \\ 长江路1号")))
        << shown.toStdString();

    // The factory makes registered classes by name, any other name a TFrameEwbBill.
    std::unique_ptr<TFrameEwb> plain(TFrameEwbFactory::CreateFrame(nullptr, QStringLiteral("TFrameEwb")));
    // The meta object gives the run-time class, which the TFrameEwb pointer hides. Wrapping the
    // name in QByteArray compares the characters, not two pointers.
    EXPECT_EQ(plain->metaObject()->className(), QByteArray("TFrameEwb"));
    std::unique_ptr<TFrameEwb> other(TFrameEwbFactory::CreateFrame(nullptr, QStringLiteral("TFrameNone")));
    EXPECT_EQ(other->metaObject()->className(), QByteArray("TFrameEwbBill"));
}

// "模板管理 → 另存为..." copies a direct courier's label (its courier and
// blocks) under a new name and goes on with it; a Cainiao template is refused.
TEST_F(FrameEwbTest, AnOwnLabelIsSavedAsACopyAndACainiaoTemplateIsNot)
{
    ScriptedUi ui;
    TFrameEwb frame;
    frame.SetTemplateID(kKy);
    // The blocks are put into the table row alone; the list entry from SetUp was made without
    // them. The copy can therefore show them only if saving reads the stored row.
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set BlocksConfig='[Kind=Text][Name=主单号]"
                       "[LeftMM=4][TopMM=4][WidthMM=40][HeightMM=8]' where TemplateID=%1")
            .arg(kKy));
    db.CommitTrans();
    QAction* saveAs = frame.findChild<QAction*>(QStringLiteral("popSaveAsTemplate"));
    ASSERT_NE(saveAs, nullptr);
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        d->EditTemplateName->setText(QStringLiteral("跨越 我的标签"));
        d->EditPaperWidth->setText(QStringLiteral("100"));
        d->EditPaperHeight->setText(QStringLiteral("180"));
        d->btnOK->click();
    });
    saveAs->trigger();
    // Fatal on purpose, because the copy is loaded by this ID below. The frame must have moved on
    // from the template it copied.
    ASSERT_EQ(frame.TemplateID(), 55550001);
    TBillTemplate copy;
    ASSERT_TRUE(copy.Load_ByTemplateID_IncludeBlobFields(55550001));
    EXPECT_EQ(copy.TemplateName, QStringLiteral("跨越 我的标签"));
    EXPECT_EQ(copy.BillID, 1002);
    EXPECT_EQ(copy.CompanyID, EwbCompany::Ky);
    EXPECT_TRUE(copy.BlocksConfig.startsWith(QStringLiteral("[Kind=Text][Name=主单号]")));
    EXPECT_TRUE(names.Find_EwbBill_1002()->IsBestTemplateID(55550001));

    frame.SetTemplateID(88010101);
    // Called directly, with no dialog handler waiting: the refusal has to come before the name
    // dialog opens. It returns 0 as the new ID, and the single message also shows that the first
    // copy raised none.
    EXPECT_EQ(frame.Sub_SaveAsTemplate(), 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("菜鸟电子面单模板")))
        << ui.Messages[0].Text.toStdString();
}

// "更多模板..." with a linked Cainiao account first takes the platform's
// standard templates, which renames the template in use: when the shop
// then closes the template list without a choice, "当前模板：" shows the
// template's new name.
TEST_F(FrameEwbTest, TheCurrentTemplateShowsItsNewNameAfterTheStandardTemplatesUpdate)
{
    ScriptedUi ui;
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope gateway(server.baseUrl());
    server.on("POST", QStringLiteral("/gateway/link.do"),
        FakeHttpResponse::json(200,
            R"({"success":true,"data":[{"cpCode":"SF","standardTemplateDOs":[)"
            R"({"standardWaybillType":"1","standardTemplateUrl":"https://cloudprint.cainiao.com/t/201",)"
            R"("standardTemplateName":"顺丰 标准面单"}]}]})"));
    TCainiaoResPartnerList partners;
    partners.LoadFromRes_Auto();
    ScopedSlot<TCainiaoResPartnerList> partnerSlot {CainiaoResPartnerListSlot(), &partners};
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    ASSERT_TRUE(sys.LoadFromDB());
    sys.Setting()->Cainiao->AccessToken = QStringLiteral("MAINTOKEN-7f3a9c21");
    // The stored rows are removed before loading, so the name read below does not depend on rows
    // another step left in the table.
    ExecOrFail(db, QStringLiteral("delete from t_Cainiao_Template where TemplateID>0"));
    db.CommitTrans();
    ASSERT_TRUE(cainiao.Try_LoadCainiaoTemplates());

    TFrameEwb frame;
    frame.SetTemplateID(88010101);
    const QString before = frame.lblTemplateName->text();
    ASSERT_EQ(before, cainiao.GetTemplateName_ByTemplateID(88010101));
    // The service sends "顺丰 标准面单"; the name shown has lost the space and gained the group in front
    // and the paper size behind.
    const QString renamed = QStringLiteral("菜鸟电子面单\\顺丰标准面单 (100*180,二联单)");
    // Without this the last check could pass with no update at all, if the old name already
    // equalled the new one.
    ASSERT_NE(before, renamed);

    // Shows that the list really opened. The template ID stays the same either way, so it alone
    // could not tell a closed dialog from one never shown.
    bool listed = false;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&listed](TDlgSelectBillTemplate* d) {
        listed = true;
        d->reject();
    });
    frame.findChild<QAction*>(QStringLiteral("popMoreTemplates"))->trigger();
    EXPECT_TRUE(listed);
    EXPECT_EQ(server.lastRequest().formValue(QStringLiteral("msg_type")),
        QStringLiteral("CLOUDPRINT_STANDARD_TEMPLATES"));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(frame.TemplateID(), 88010101);
    EXPECT_EQ(frame.lblTemplateName->text(), renamed);
}

// "更多模板..." lists the Cainiao templates above the shop's labels, courier
// by courier, and the template chosen there is the one printed with next.
TEST_F(FrameEwbTest, MoreTemplatesOffersTheCainiaoTemplatesAboveTheLabels)
{
    ScriptedUi ui;
    // Both hooks are global functions of the bill classes, so their previous values are kept. The
    // second lambda holds this fixture and must not stay installed after the test ends.
    const auto previousRows
        = std::exchange(TDlgSelectBillTemplate::CloudTemplates(), &TEwbSetup::SelectCloudTemplates);
    const auto previousCloud = std::exchange(
        TBill::IsCloudTemplateID(), [this](int AID) { return cainiao.IsExistTemplateID(AID); });
    // Puts the hooks back from a destructor, so it also happens when the test is left early. It
    // refers to the two saved values, which are declared before it and so outlive it.
    struct Restore {
        std::function<void()> Back;
        ~Restore() { Back(); }
    } restore {[&] {
        TDlgSelectBillTemplate::CloudTemplates() = previousRows;
        TBill::IsCloudTemplateID() = previousCloud;
    }};
    cainiao.Items(0)->TotalPrintedCount = 5;
    TFrameEwb frame;
    frame.SetTemplateID(kKy);
    // Reads one column of the top-level rows with "-" for an empty cell. A separator row and a
    // template without a value in that column therefore look alike, so the row number has to tell
    // them apart.
    const auto rows = [](QTreeWidget* AList, int AColumn) {
        QStringList texts;
        for (int i = 0; i < AList->topLevelItemCount(); ++i) {
            const QString text = AList->topLevelItem(i)->text(AColumn);
            texts << (text.isEmpty() ? QStringLiteral("-") : text);
        }
        return texts;
    };
    QString title;
    QStringList listed, counts, dates, searched;
    bool cloudDeletable = true;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        title = d->windowTitle();
        // A Cainiao template is no template of the shop's own.
        d->SetSelectedTemplateID(88010101);
        cloudDeletable = d->btnDeleteOwn->isEnabled();
        listed = rows(d->lvMain, 0);
        counts = rows(d->lvMain, 1);
        dates = rows(d->lvMain, 2);
        // Searching narrows the same list and keeps a separator after the group. Row 0 is then
        // 中通一联, ID 88010201, which the frame must hold after OK.
        d->EditKey->setText(QStringLiteral("中通"));
        d->btnSearch->click();
        searched = rows(d->lvMain, 0);
        d->lvMain->setCurrentItem(d->lvMain->topLevelItem(0));
        d->btnOK->click();
    });
    frame.findChild<QAction*>(QStringLiteral("popMoreTemplates"))->trigger();
    // Four Cainiao templates and two labels make 6; the list has 9 rows because its 3 separators
    // are not counted.
    EXPECT_EQ(title, QStringLiteral("选择模板，共 6 个模板"));
    EXPECT_EQ(listed,
        (QStringList {QStringLiteral("圆通一联"), QStringLiteral("圆通二联"), QStringLiteral("-"),
            QStringLiteral("中通一联"), QStringLiteral("中通二联"), QStringLiteral("-"),
            QStringLiteral("速尔标准"), QStringLiteral("-"), QStringLiteral("跨越标准")}));
    EXPECT_FALSE(cloudDeletable);
    // Ownership is told from the ID: SetUp adds no row 55550001, yet it counts as the shop's own,
    // while 88010101 does not and keeps the delete button disabled.
    EXPECT_FALSE(TBillTemplateDB::IsUserTemplateID(88010101));
    EXPECT_TRUE(TBillTemplateDB::IsUserTemplateID(55550001));
    EXPECT_EQ(counts.value(0), QStringLiteral("5"));
    EXPECT_EQ(counts.value(1), QStringLiteral("-"));
    // A Cainiao template without a publication date shows the platform's first day.
    EXPECT_EQ(dates.value(0), QStringLiteral("2000-01-01"));
    // Row 6 is 速尔标准, the first label after two couriers' groups and their separators; a label gets
    // no substitute date.
    EXPECT_EQ(dates.value(6), QStringLiteral("-"));
    EXPECT_EQ(searched,
        (QStringList {QStringLiteral("中通一联"), QStringLiteral("中通二联"), QStringLiteral("-")}));
    EXPECT_EQ(frame.TemplateID(), 88010201);
    EXPECT_EQ(frame.lblTemplateName->text(), QStringLiteral("中通一联"));
}
