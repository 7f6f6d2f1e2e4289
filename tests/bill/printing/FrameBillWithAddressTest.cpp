// The address layer of the waybill frame: destination marks against a
// loopback fake of a courier's mark service (cache age on an injected tick
// counter, refusals, the question before printing, adding the mark field),
// the package number, the electronic-waybill content writer and the pickers.

#include "bill/printing/FrameBillWithAddress.h"

#include "bill/BillDbTest.h"

#include "address/EwbRecords.h"
#include "address/FriendAddressPicker.h"
#include "address/Mark.h"
#include "address/screens/DlgCatchAddress.h"
#include "address/screens/DlgMarkSenderAddress.h"
#include "address/screens/DlgMarkTest.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Options.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/Block.h"
#include "bill/screens/BillPanel.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "utils/system/xWin.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace framebillwithaddresstest_detail {

// One text serves as block name on the sheet and as field name in FieldValue(), so adding the
// block and reading the mark must both use it exactly.
const QString MarkField = QStringLiteral("大头笔(集包专用)");
// Also the sample address that Try_AddMarkField() fills in on a frame without a receiver; a test
// compares the two, so they have to stay the same text.
const QString Address = QStringLiteral("广东省深圳市罗湖区深南中路9999号901室");
// dtb_msg is empty here, so the expected mark 深圳罗湖 can only come from fenbo_msg.
const QByteArray Reachable
    = R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"error_code":"0","dtb_msg":"","fenbo_msg":"深圳罗湖"}]}}})";
// A refusal: the mark becomes 拦截！ followed by dtb_msg, here 拦截！粤. The longer warning the tests
// expect is not in this reply; the client words it itself.
const QByteArray Blocked
    = R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":0,"error_code":"4","dtb_msg":"粤"}]}}})";

// Each test gets its own database, settings, courier server, message script and clock. Frame()
// builds a waybill on one of three templates; setting a receiver address on it may send a request
// to the server, and Mark() reads the result back. The settings slot, the mark settings and the
// tick source are process-wide, so TearDown() has to undo what SetUp() installed.
class FrameBillWithAddressTest : public billdbtest::BillDbTest {
protected:
    // Installs the globals first, then inserts one template per courier case and loads the
    // template list from the database.
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A fatal failure inside the base SetUp() only returns from that function, so this one has
        // to stop by itself before using the database.
        if (HasFatalFailure())
            return;
        // Puts the fixture's own settings object in the global slot and keeps the former pointer
        // for TearDown().
        previousSys = std::exchange(SysSlot(), &sys);
        // The saved origin of parcels, which couriers such as ZTO need for a mark. Tests about a
        // missing origin clear these parts again.
        TSettingField_SenderAddressForMark* origin = sys.Setting()->SenderAddressForMark;
        origin->SenderProvince = QStringLiteral("浙江省");
        origin->SenderCity = QStringLiteral("杭州市");
        origin->SenderDistrict = QStringLiteral("西湖区");

        // The server must be running before baseUrl() is read for the service roots below.
        ASSERT_TRUE(server.start());
        TMarkSettings s;
        s.ZtoRoot = server.baseUrl() + QStringLiteral("/");
        s.GuoTongRoot = server.baseUrl();
        s.GuoTongPartnerID = QStringLiteral("1234567890");
        s.GuoTongKey = QStringLiteral("ABCDEF0123456789");
        s.XinFengRoot = server.baseUrl();
        TMarkSettings::SetCurrent(s);
        // The default answer for the GuoTong lookup. A test that needs another one registers the
        // same path again, and the later answer replaces this one.
        server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"), FakeHttpResponse::json(200, Reachable));
        // Cache age is measured on this counter, so tests move time by changing tick and never
        // wait.
        TxWin::SetTickCountSource([this]() { return tick; });

        // 77: GuoTong (marks, no origin needed); 78: ZTO (needs the origin); 79: no courier.
        for (const auto& [id, company] : {std::pair {77, 10021}, std::pair {78, 10004}, std::pair {79, 0}}) {
            TBillTemplate t;
            t.TemplateID = id;
            // Must match the bill number that Frame() sets.
            t.BillID = 1001;
            t.CompanyID = company;
            t.TemplateName = QStringLiteral("快递%1").arg(id);
            t.PaperWidthMM = 230;
            t.PaperHeightMM = 127;
            ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        }
        // The inserts are committed before the list is read back, so the load sees finished rows.
        db.CommitTrans();
        templates.LoadFromDB_All();
    }
    // Releases the globals before the base class closes its part, in particular those that refer
    // to members of this fixture.
    void TearDown() override
    {
        // The installed lambda holds this, so it must not outlive the fixture.
        TxWin::SetTickCountSource({});
        TMarkSettings::ResetCurrent();
        // sys is a member and dies with the fixture; the slot must stop pointing to it before
        // that.
        SysSlot() = previousSys;
        BillDbTest::TearDown();
    }
    // A paper express frame on the template, with blocks for the fields.
    std::unique_ptr<TFrameBillWithAddress> Frame(int ATemplateID, const QStringList& ABlocks)
    {
        // Goes from bill to template to blocks: the blocks are added to the sheet of the template
        // chosen just before.
        auto f = std::make_unique<TFrameBillWithAddress>();
        f->SetBillID(1001);
        f->SetTemplateID(ATemplateID);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT can't be used in a function that
        // returns a value. A failure names the block and the test runs on.
        for (const QString& name : ABlocks)
            EXPECT_TRUE(f->BillPanel1->Sheet().AddBlock_ByFieldName(name)) << name.toStdString();
        return f;
    }
    // Reads the frame's field and not the block, so it also works on a template without a mark
    // block.
    QString Mark(const TFrameBillWithAddress& AFrame) const { return AFrame.FieldValue(MarkField); }

    // Records the message boxes and hints and gives the queued answers, so no box waits for a
    // user.
    ScriptedUi ui;
    TSys sys;
    TSys* previousSys = nullptr;
    FakeHttpServer server;
    // Milliseconds; stands still unless a test changes it.
    quint32 tick = 1000;
};

} // namespace framebillwithaddresstest_detail

using namespace framebillwithaddresstest_detail;

// Follows one cache entry from its creation to its last valid millisecond and one past it,
// counting requests to tell a cached mark from a fresh one.
TEST_F(FrameBillWithAddressTest, MarkIsReadOnceAndCachedForTenMinutes)
{
    // Without a mark block on the template no address starts a request.
    auto plain = Frame(77, {QStringLiteral("收件人姓名")});
    TAddressRecord r;
    r.SetName(QStringLiteral("王五"));
    r.SetDetailedAddress(Address);
    plain->SetReceiverAddressRecord(r);
    // Nobody would see the mark without its block, so setting an address must not cost a request.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(Mark(*plain).isEmpty());

    auto frame = Frame(77, {MarkField});
    frame->SetReceiverAddressRecord(r);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(Mark(*frame), QStringLiteral("深圳罗湖"));
    // These two fields hold the province and city cut from the detailed address and do not depend
    // on the courier's answer.
    EXPECT_EQ(frame->FieldValue(QStringLiteral("大头笔(省市)")), QStringLiteral("广东省深圳市"));
    EXPECT_EQ(frame->FieldValue(QStringLiteral("目的站")), QStringLiteral("广东省深圳市"));

    // The same address with blanks around it, exactly 600000 ms later: the cache answers.
    tick += 600000;
    // The entry was stored at tick 1000 and is read at 601000. An age of exactly 600000 still
    // counts as valid, and the address is compared without its outer blanks.
    frame->Set_ReceiverDetailedAddress(QStringLiteral("  ") + Address + QStringLiteral(" "));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(Mark(*frame), QStringLiteral("深圳罗湖"));
    // One millisecond more and the entry is gone: the service is asked again.
    tick += 1;
    // A different mark in the new answer shows that the value really comes from the second request
    // and not from the cache.
    server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"),
        FakeHttpResponse::json(200,
            R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"error_code":"0","dtb_msg":"","fenbo_msg":"罗湖新"}]}}})"));
    frame->Set_ReceiverDetailedAddress(Address);
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(Mark(*frame), QStringLiteral("罗湖新"));
    // The new entry takes the place of the expired one; the two do not pile up.
    EXPECT_EQ(frame->CachedMarkList().Count(), 1);
}

// Works on the list alone, without a frame or server, to pin down the key of an entry (company and
// two texts) and its expiry.
TEST_F(FrameBillWithAddressTest, CacheKeepsCompanyAndDropsOnlyExpiredEntries)
{
    TCachedMarkList list;
    // 0xFFFFFF00 is 256 below the wrap, so 1000 ms later the counter reads 744. Ages come out
    // right only if they are computed as an unsigned difference, not by comparing tick values.
    tick = 0xFFFFFF00u; // the counter wraps while the entries live
    // The blanks around the texts and the mark are deliberate: the lookups below pass trimmed
    // texts and expect a trimmed mark.
    list.AddCachedMark(10021, QStringLiteral(" 浙江省 杭州市 西湖区 "), QString(), QStringLiteral(" 甲 "),
        QStringLiteral("Room A "));
    tick += 1000;
    list.AddCachedMark(10004, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("超区"),
        QStringLiteral("乙"), QStringLiteral("room a"));
    // Both entries have the same two texts apart from blanks and case, so only the company number
    // tells them apart. ROOM A finding "Room A " shows that case is ignored.
    EXPECT_EQ(
        list.GetCachedMarkString(10021, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("ROOM A")),
        QStringLiteral("甲"));
    // Stops the test on a miss, since the next check dereferences the result.
    ASSERT_NE(list.PickCachedMark(10004, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("Room A")),
        nullptr);
    EXPECT_EQ(list.PickCachedMark(10004, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("Room A"))
                  ->WarningText,
        QStringLiteral("超区"));
    // Same texts, but a company that was never stored: a mark must not leak from one courier to
    // another.
    EXPECT_EQ(list.PickCachedMark(10028, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("Room A")),
        nullptr);
    // Blank texts find nothing, even for a company that has an entry.
    EXPECT_EQ(list.PickCachedMark(10021, QStringLiteral(" "), QString()), nullptr);
    tick += 600000; // the first is 601000 ms old, the second 600000
    // The counter now reads 600744; minus 0xFFFFFF00, modulo 2^32, that is 601000, over the limit
    // of 600000. A miss gives an empty string.
    EXPECT_EQ(
        list.GetCachedMarkString(10021, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("room a")),
        QString());
    // Expired entries are removed one by one: the entry aged exactly 600000 ms stays and still
    // answers below.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(
        list.GetCachedMarkString(10004, QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("room a")),
        QStringLiteral("乙"));
}

// Setting an address, updating the mark and asking before the print treat the same refusal
// differently; the test takes them in that order on one frame.
TEST_F(FrameBillWithAddressTest, RefusedDestinationWarnsAndTheCachedRefusalLeavesTheFieldEmpty)
{
    // Must be registered before the address is set, as setting it sends the request at once.
    server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"), FakeHttpResponse::json(200, Blocked));
    auto frame = Frame(77, {MarkField, QStringLiteral("收件详细地址")});
    frame->Set_ReceiverDetailedAddress(Address); // silently: the first answer is cached
    EXPECT_EQ(Mark(*frame), QStringLiteral("拦截！粤"));
    EXPECT_TRUE(ui.Messages.isEmpty());

    QString errorText, warningText;
    // The refusal is taken from the cache, which request count 1 below confirms. It reports
    // through the warning text, leaves the error text empty and clears the mark that the first
    // answer had put in the field.
    EXPECT_FALSE(frame->Try_UpdateMark(errorText, warningText));
    EXPECT_EQ(warningText, QStringLiteral("【拦截】盲区无网点未开通"));
    EXPECT_TRUE(errorText.isEmpty());
    EXPECT_TRUE(Mark(*frame).isEmpty());
    EXPECT_EQ(server.requestCount(), 1);

    // Before printing the user is asked; No stops the print, Yes goes on.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    // The answer is queued before the call because the box is answered while the call is still
    // running.
    EXPECT_FALSE(frame->Try_UpdateMark_BeforePrint());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("【国通快递】目的网点异常！\r\n\r\n收件人地址：%1\r\n\r\n"
                       "服务器返回：【拦截】盲区无网点未开通\r\n\r\n要继续打印吗？")
            .arg(Address));
    // No is the default button, so a stray Enter does not print a waybill for a refused
    // destination.
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo);
    EXPECT_TRUE(Mark(*frame).isEmpty());
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // Yes allows the print but does not turn the refusal into a success: the calls below still
    // return false.
    EXPECT_TRUE(frame->Try_UpdateMark_BeforePrint());
    // Buttons 0: a plain warning, false; other buttons: no box at all.
    EXPECT_FALSE(frame->Try_UpdateMark_MsgBox_OK());
    // Three boxes so far: the one answered No, the one answered Yes and this plain warning, which
    // does not ask about printing.
    EXPECT_EQ(ui.Messages.size(), 3);
    EXPECT_FALSE(ui.Messages[2].Text.contains(QStringLiteral("要继续打印吗？")));
    // The result is still false, so a caller passing other buttons has to tell the user itself.
    EXPECT_FALSE(frame->Try_UpdateMark_MsgBox(1));
    EXPECT_EQ(ui.Messages.size(), 3);
}

// Three cases in which no question comes up: no address, a lookup that fails without any text, and
// a courier without marks.
TEST_F(FrameBillWithAddressTest, FailedLookupAsksBeforePrintingAndAnAddressWithoutMarkPrintsFreely)
{
    // A server error with a body that is not JSON, so neither a mark nor a warning can be read
    // from it.
    server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"), FakeHttpResponse::json(500, "oops"));
    auto frame = Frame(77, {MarkField});
    // No receiver address: nothing to look up, the print goes on without a question.
    EXPECT_TRUE(frame->Try_UpdateMark_BeforePrint());
    EXPECT_TRUE(ui.Messages.isEmpty());
    // A failed request without error or warning text leaves the field empty and prints on.
    frame->Set_ReceiverDetailedAddress(Address);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(frame->Try_UpdateMark_BeforePrint());
    // A failed request is not cached, unlike a refusal: the update before printing asks the
    // service again, which makes two.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(Mark(*frame).isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());
    // A courier without marks never asks either.
    server.clearRequests();
    auto other = Frame(79, {MarkField});
    other->Set_ReceiverDetailedAddress(Address);
    EXPECT_TRUE(other->Try_UpdateMark_BeforePrint());
    EXPECT_EQ(server.requestCount(), 0);
}

// Takes the refusals one at a time (courier, origin city, field already there) with the successful
// case before the last.
TEST_F(FrameBillWithAddressTest, AddingTheMarkFieldChecksTheCourierAndTheOrigin)
{
    // A courier without marks.
    auto plain = Frame(79, {});
    // Template 79 has company 0, so the call is refused by the courier check and the sheet stays
    // untouched.
    EXPECT_FALSE(plain->Try_AddMarkField(plain.get()));
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral("目前只支持中通快递、国通快递、信丰快递的集包专用大头笔，其它快递不支持！"));
    EXPECT_FALSE(plain->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));

    // ZTO needs the origin city; the dialog is cancelled, so nothing is added.
    sys.Setting()->SenderAddressForMark->SenderCity.clear();
    // Only the city was cleared. Province and district are still set, so the city alone decides
    // whether the origin counts as missing.
    auto zto = Frame(78, {});
    // The handler has to be set up before the call, because a modal dialog blocks until it is
    // closed.
    modaldriver::WhenShown<QDialog>([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(zto->Try_AddMarkField(zto.get()));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("包裹始发城市为空，请先设置包裹始发城市！"));
    EXPECT_FALSE(zto->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));

    // GuoTong: the block is added (24 pt bold, 200 x 80) and the sample address is looked up.
    auto frame = Frame(77, {});
    // The refusals above already left messages, so success is checked as no further message and
    // not as an empty list.
    const int before = ui.Messages.size();
    // This frame has no receiver, so the call puts in the sample address, and setting that is what
    // brings in the mark checked below.
    ASSERT_TRUE(frame->Try_AddMarkField(frame.get()));
    TBlock* block = nullptr;
    const TBlockList& blocks = frame->BillPanel1->Sheet().Blocks;
    // The sheet can hold other kinds of block; only a data block is compared by its name.
    for (int i = 0; i < blocks.Count(); ++i)
        if (auto* d = dynamic_cast<TDataBlock*>(blocks[i]); d && d->BlockName == MarkField)
            block = blocks[i];
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Font.pointSize(), 24);
    EXPECT_TRUE(block->Font.bold());
    EXPECT_EQ(block->Width(), 200);
    EXPECT_EQ(block->Height(), 80);
    EXPECT_EQ(frame->_ReceiverDetailedAddress(), Address);
    EXPECT_EQ(Mark(*frame), QStringLiteral("深圳罗湖"));
    EXPECT_EQ(ui.Messages.size(), before);
    // A second time it refuses.
    EXPECT_FALSE(frame->Try_AddMarkField(frame.get()));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("本模板已经有“集包专用大头笔”，不需要重复添加！"));
}

// Needs no database or frame, as the function turns one text into the next.
TEST(GoodsPackageNo, NextTextAdvancesTheNumberBeforeTheSlashOrAfterTheDash)
{
    // With a slash the number before it grows and the total stays: 9/10 gives 10/10. With a dash
    // the number after it grows, and a full-width dash comes back as a plain one. 第09件 gives 第10件,
    // but 007 loses its zeros and gives 8. Text without a number to advance, such as 件/3, is
    // returned unchanged. Twenty nines exceed 64 bits and still carry correctly.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("1/3"), QStringLiteral("2/3")},
        {QStringLiteral("2/5"), QStringLiteral("3/5")},
        {QStringLiteral("9/10"), QStringLiteral("10/10")},
        {QStringLiteral("A12"), QStringLiteral("A13")},
        {QStringLiteral("3-1"), QStringLiteral("3-2")},
        {QStringLiteral("3－1"), QStringLiteral("3-2")},
        {QStringLiteral("第09件"), QStringLiteral("第10件")},
        {QStringLiteral("007"), QStringLiteral("8")},
        {QStringLiteral("件/3"), QStringLiteral("件/3")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("99999999999999999999"), QStringLiteral("100000000000000000000")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TGoodsPackageNo::GetNextText(in), out) << in.toStdString();
}

// The block on the sheet decides, not the value: without it the number is refused and keeps its
// text.
TEST_F(FrameBillWithAddressTest, PackageNumberAdvancesOnlyWithItsBlock)
{
    auto without = Frame(79, {});
    without->Set_GoodsPackageNo(QStringLiteral("1/3"));
    EXPECT_FALSE(without->Try_IncreaseGoodsPackageNo());
    EXPECT_EQ(without->_GoodsPackageNo(), QStringLiteral("1/3"));

    auto frame = Frame(79, {QStringLiteral("件号")});
    frame->Set_GoodsPackageNo(QStringLiteral("1/3"));
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // Reads the value before advancing it, as a print run of three copies would, giving 1/3,
        // 2/3 and 3/3.
        seen << frame->VisibleValue(QStringLiteral("件号"));
        EXPECT_TRUE(frame->Try_IncreaseGoodsPackageNo());
    }
    EXPECT_EQ(seen, (QStringList {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    // The total is no upper limit: the third increase goes on to 4/3, so the caller has to know
    // when to stop.
    EXPECT_EQ(frame->_GoodsPackageNo(), QStringLiteral("4/3"));
}

// One record is written three times with only the payment text changed, to show which fields
// depend on that text.
TEST_F(FrameBillWithAddressTest, ContentRecordFillsGoodsPaymentAndReceiverFields)
{
    // Only the phone fields have blocks. The other fields are still written and can be read
    // through FieldValue().
    auto frame = Frame(
        79, {QStringLiteral("收件人电话"), QStringLiteral("收件人手机"), QStringLiteral("收件人手机电话")});
    TEwbContentRecord c;
    c.SenderAddress.SetName(QStringLiteral("张三"));
    c.ReceiverAddress.SetName(QStringLiteral("李四"));
    c.ReceiverAddress.SetDetailedAddress(Address);
    c.ReceiverAddress.SetPhoneMobileNo(QStringLiteral("13912345678"));
    c.GoodsName = QStringLiteral("茶叶");
    c.GoodsQty = QStringLiteral("3");
    c.GoodsWeight = QStringLiteral("2.5");
    c.PaymentText = QStringLiteral("寄方付");
    c.PaymentValue = QStringLiteral("1");
    c.MonthlyAccountNo = QStringLiteral("M-001");
    c.Freight = QStringLiteral("12.00");
    c.Remark = QStringLiteral("轻放");
    frame->SetEwbContentRecord(c);

    // Holds the frame by reference, so the same helper reads the new values after each later
    // write.
    const auto v = [&frame](const char* AName) { return frame->FieldValue(QString::fromUtf8(AName)); };
    EXPECT_EQ(v("发件人姓名"), QStringLiteral("张三"));
    EXPECT_EQ(v("收件人姓名"), QStringLiteral("李四"));
    // A mobile number alone: the mobile fields, no fixed line.
    EXPECT_EQ(v("收件人手机"), QStringLiteral("13912345678"));
    EXPECT_EQ(v("收件人手机电话"), QStringLiteral("13912345678"));
    EXPECT_EQ(v("收件人电话"), QString());
    // The template shows all three phone fields; the number is read back once.
    EXPECT_EQ(frame->_ReceiverPhoneMobileNo(), QStringLiteral("13912345678"));
    EXPECT_EQ(frame->ReceiverAddressRecord().PhoneMobileNo(), QStringLiteral("13912345678"));
    EXPECT_EQ(v("货物内容"), QStringLiteral("茶叶"));
    EXPECT_EQ(v("件数"), QStringLiteral("3"));
    // Made from the quantity: 3 pieces start as package 1 of 3.
    EXPECT_EQ(v("件号"), QStringLiteral("1/3"));
    EXPECT_EQ(v("重量"), QStringLiteral("2.5"));
    // The field takes PaymentValue, here 1. PaymentText is not shown; it selects the freight and
    // account fields below.
    EXPECT_EQ(v("付款方式名称"), QStringLiteral("1"));
    EXPECT_EQ(v("运费"), QStringLiteral("12.00"));
    EXPECT_EQ(v("基本运费"), QStringLiteral("12.00"));
    // The sender pays here, so the freight goes to the two general fields and not to the one for
    // payment on delivery.
    EXPECT_EQ(v("到付运费"), QString());
    // The record does carry M-001, but the account appears only when the payment text says monthly
    // settlement.
    EXPECT_EQ(v("月结账号"), QString());
    // Name and quantity on the first line, the remark on the second, joined by CR LF.
    EXPECT_EQ(v("货物名称数量备注"), QStringLiteral("货物：茶叶 * 3\r\n轻放"));
    EXPECT_EQ(v("固定备注1"), QStringLiteral("轻放"));

    c.PaymentText = QStringLiteral("收方付\\到付");
    // The text holds one backslash, escaped in the source. A receiver-pays text fills the field
    // that was empty before.
    frame->SetEwbContentRecord(c);
    EXPECT_EQ(v("到付运费"), QStringLiteral("12.00"));
    c.PaymentText = QStringLiteral("寄方月结");
    frame->SetEwbContentRecord(c);
    EXPECT_EQ(v("月结账号"), QStringLiteral("M-001"));
    // The 12.00 from the previous write is gone: a field that does not apply is emptied, so
    // nothing from an earlier record gets printed.
    EXPECT_EQ(v("到付运费"), QString());

    // Goods text reads as the first 500 characters, what its record keeps.
    frame->Set_GoodsContent(QString(600, QLatin1Char('x')));
    EXPECT_EQ(frame->_GoodsContent(), QString(500, QLatin1Char('x')));
}

// Drives the menu items by name. A function placed in the picker's slot answers instead of a
// dialog, accepting for customers and cancelling for suppliers.
TEST_F(FrameBillWithAddressTest, MenuItemsPickCustomersAndSuppliersAndClearCopyAndSwap)
{
    auto frame = Frame(79, {});
    // Set so that the later check can show it being cleared when another receiver is picked.
    frame->Set_EBuyerID(QStringLiteral("buyer1"));
    QList<int> kinds;
    // The slot is global and the function refers to the local list kinds, so it must be emptied
    // before this test ends.
    TFriendAddressPicker::Slot()
        = [&kinds](QWidget*, int AKind, const TAddressRecord& AOld, TAddressRecord& ANew) {
              kinds << AKind;
              if (AKind == TFriendAddressPicker::KindSupplier)
                  return false; // the user cancels
              ANew.SetName(QStringLiteral("客户甲"));
              ANew.SetCompanyName(QStringLiteral("甲公司"));
              ANew.SetDetailedAddress(Address);
              // AOld is the receiver before the pick. It has no phone here, so the new record gets
              // 13800000000.
              ANew.SetPhoneMobileNo(
                  AOld.PhoneMobileNo().isEmpty() ? QStringLiteral("13800000000") : AOld.PhoneMobileNo());
              return true;
          };
    frame->Item(QStringLiteral("popSelectReceiver2"))->trigger();
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("客户甲"));
    EXPECT_EQ(
        frame->FieldValue(QStringLiteral("收件人公司姓名电话")), QStringLiteral("甲公司 客户甲 13800000000"));
    // The buyer belonged to the former receiver, so picking a customer drops it.
    EXPECT_EQ(frame->_EBuyerID(), QString());
    frame->Item(QStringLiteral("popSelectReceiver3"))->trigger();
    EXPECT_EQ(kinds, (QList<int> {TFriendAddressPicker::KindCustomer, TFriendAddressPicker::KindSupplier}));
    // The supplier pick was cancelled, and the receiver from the first pick stays.
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("客户甲"));
    TFriendAddressPicker::Slot() = nullptr;
    // With no picker in the slot the call reports false, just as for a cancelled pick.
    EXPECT_FALSE(frame->Sub_SelectReceiver_FromCustomer());

    frame->CopyReceiverToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), frame->ReceiverAddressRecord().ToString_ForCopy());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("客户甲")));
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("成功复制到剪贴板！"));
    // The hint is shown at the bill panel, not at the menu item.
    EXPECT_EQ(ui.HintControls.value(0), frame->BillPanel1);

    frame->Item(QStringLiteral("popSwapSenderAndReceiver"))->trigger();
    EXPECT_EQ(frame->_SenderName(), QStringLiteral("客户甲"));
    // The signature follows the sender's name, so a swap has to update both.
    EXPECT_EQ(frame->FieldValue(QStringLiteral("发件人签名")), QStringLiteral("客户甲"));
    // The sender was empty before the swap, and that emptiness moves to the receiver.
    EXPECT_EQ(frame->_ReceiverName(), QString());
    frame->Item(QStringLiteral("popClearSender"))->trigger();
    // Compared with a fresh record, so the check covers every part that the copy text includes.
    EXPECT_EQ(frame->SenderAddressRecord().ToString_ForCopy(), TAddressRecord().ToString_ForCopy());
    frame->Item(QStringLiteral("popInputDemoReceiver"))->trigger();
    frame->Set_EOrderID(QStringLiteral("order9"));
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("李四"));
    frame->Item(QStringLiteral("popClearReceiver"))->trigger();
    EXPECT_EQ(frame->_ReceiverName(), QString());
    // Clearing the receiver also drops the order number, which was set after the sample receiver
    // was filled in.
    EXPECT_EQ(frame->_EOrderID(), QString());
}

// Runs the dialog twice, once accepted and once cancelled, to check what is carried in, written
// back and left alone.
TEST_F(FrameBillWithAddressTest, InputDialogShowsTheBillAndWritesBackWhatWasTyped)
{
    auto frame = Frame(79, {});
    TAddressRecord s;
    s.SetName(QStringLiteral("张三"));
    frame->SetSenderAddressRecord(s);
    frame->Set_GoodsContent(QStringLiteral("书"));
    frame->Set_Remark1(QStringLiteral("备注甲"));
    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("填写面单"));
        EXPECT_EQ(d->frmSenderReceiver->frmSender->EditName->text(), QStringLiteral("张三"));
        d->frmSenderReceiver->frmReceiver->EditName->setText(QStringLiteral("赵六"));
        d->frmSenderReceiver->frmReceiver->EditDetailedAddress->setText(Address);
        d->btnOK->click();
    });
    ASSERT_TRUE(frame->Sub_InputAddress());
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("赵六"));
    // Only the detailed address was typed; the city field is derived from it when the dialog
    // writes back.
    EXPECT_EQ(frame->FieldValue(QStringLiteral("收件市")), QStringLiteral("深圳市"));
    EXPECT_EQ(frame->_SenderName(), QStringLiteral("张三"));
    // The goods and the remark were not touched in the dialog, and passing through it must not
    // lose them.
    EXPECT_EQ(frame->_GoodsContent(), QStringLiteral("书"));
    EXPECT_EQ(frame->_Remark1(), QStringLiteral("备注甲"));

    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
        d->frmSenderReceiver->frmReceiver->EditName->setText(QStringLiteral("不要"));
        d->reject();
    });
    // The name typed before the cancel is discarded, and 赵六 from the first run remains.
    EXPECT_FALSE(frame->Sub_InputAddress());
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("赵六"));
}

// 填写面单 opens in the receiver's name beside the sender's panel: what is
// typed with Tab between the fields stays the receiver's, and the sender's
// address is left as it was.
TEST_F(FrameBillWithAddressTest, TabInTheInputDialogKeepsToTheReceiversFields)
{
    auto frame = Frame(79, {});
    TAddressRecord s;
    s.SetName(QStringLiteral("张三"));
    s.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文一路1号"));
    frame->SetSenderAddressRecord(s);
    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress*) {
        // No field is named: the keys go wherever the caret is, so the opening focus and the Tab
        // order (name, address, company, phone) are both under test. The final return accepts the
        // dialog.
        typedkeys::AtCaret(QStringLiteral("赵六\t") + Address + QStringLiteral("\t深南公司\t13800000000\r"));
    });
    ASSERT_TRUE(frame->Sub_InputAddress());
    EXPECT_EQ(frame->_ReceiverName(), QStringLiteral("赵六"));
    EXPECT_EQ(frame->_ReceiverDetailedAddress(), Address);
    EXPECT_EQ(frame->_ReceiverCompanyName(), QStringLiteral("深南公司"));
    EXPECT_EQ(frame->_ReceiverPhoneMobileNo(), QStringLiteral("13800000000"));
    EXPECT_EQ(frame->_SenderName(), QStringLiteral("张三"));
    EXPECT_EQ(frame->_SenderDetailedAddress(), QStringLiteral("浙江省杭州市西湖区文一路1号"));
}

// The fake gives the same mark for any address, so the result shows that a lookup took place, not
// which address was sent.
TEST_F(FrameBillWithAddressTest, MarkTestMenuOpensWithTheReceiverAndAddsTheField)
{
    auto frame = Frame(77, {});
    frame->Set_ReceiverDetailedAddress(QStringLiteral("广东省广州市天河区体育西路3号"));
    modaldriver::WhenShown<TDlgMarkTest>([](TDlgMarkTest* d) {
        EXPECT_EQ(d->EditReceiver->text(), QStringLiteral("广东省广州市天河区体育西路3号"));
        // The origin comes from the saved setting, its three parts joined by blanks.
        EXPECT_EQ(d->EditSender->text(), QStringLiteral("浙江省 杭州市 西湖区"));
        d->btnAddMarkField->click();
        // Adding the field successfully also closes the test dialog, so no further click is
        // needed.
        EXPECT_FALSE(d->isVisible());
    });
    frame->Item(QStringLiteral("popMark_Test"))->trigger();
    EXPECT_TRUE(frame->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));
    EXPECT_EQ(Mark(*frame), QStringLiteral("深圳罗湖"));
}

// What is typed where the test dialog opens is the address to test, over
// the waybill's; the origin city stays as saved.
TEST_F(FrameBillWithAddressTest, MarkTestTakesTheAddressTypedAtItsOpening)
{
    auto frame = Frame(77, {});
    frame->Set_ReceiverDetailedAddress(QStringLiteral("广东省广州市天河区体育西路3号"));
    QStringList shown;
    modaldriver::WhenShown<TDlgMarkTest>([&shown](TDlgMarkTest* d) {
        // Typed keys reach the focused field of the active window, so the dialog is activated
        // first.
        d->activateWindow();
        typedkeys::AtCaret(QStringLiteral("浙江省宁波市鄞州区天童南路588号"));
        // The texts are copied while the dialog is open and compared afterwards. If the handler
        // never ran, the list would be empty and the comparison would fail.
        shown << d->EditReceiver->text() << d->EditSender->text();
        d->btnClose->click();
    });
    frame->Item(QStringLiteral("popMark_Test"))->trigger();
    EXPECT_EQ(shown,
        QStringList(
            {QStringLiteral("浙江省宁波市鄞州区天童南路588号"), QStringLiteral("浙江省 杭州市 西湖区")}));
}

// Without a saved origin city the test dialog refuses a lookup that needs
// one, though the waybill names a sender: printing would send the default
// origin, not that sender, so the test does not pretend otherwise.
TEST_F(FrameBillWithAddressTest, MarkTestRefusesWithoutTheOriginCityWhateverTheSender)
{
    TSettingField_SenderAddressForMark* origin = sys.Setting()->SenderAddressForMark;
    origin->SenderProvince.clear();
    origin->SenderCity.clear();
    origin->SenderDistrict.clear();
    // A usable answer is ready, so an empty mark and an unchanged request count mean that no
    // request was sent, not that one failed.
    server.on("GET", QStringLiteral("/zto/api_utf8/mark"),
        FakeHttpResponse::json(200, R"({"result":{"print_mark":"粤A-深圳"}})"));
    auto frame = Frame(78, {});
    frame->Set_SenderDetailedAddress(QStringLiteral("浙江省宁波市鄞州区天童南路588号"));
    frame->Set_ReceiverDetailedAddress(QStringLiteral("广东省广州市天河区体育西路3号"));
    const int before = server.requestCount();
    int originAsked = 0;
    modaldriver::WhenShown<TDlgMarkTest>([&](TDlgMarkTest* d) {
        // The waybill's sender address is not used as a fallback for the missing origin.
        EXPECT_EQ(d->EditSender->text(), QString());
        // A lookup that needs the origin, then adding the field: each asks for the origin.
        for (QPushButton* button : {d->btnZto, d->btnAddMarkField}) {
            // Makes sure that the message checked below belongs to this button and not to the one
            // before.
            ui.Messages.clear();
            // Set up inside the outer handler just before the click, because the origin dialog
            // opens on top of the test dialog while click() is running.
            modaldriver::WhenShown<TDlgMarkSenderAddress>([&](TDlgMarkSenderAddress* s) {
                ++originAsked;
                s->btnCancel->click();
            });
            button->click();
            EXPECT_EQ(ui.LastMessage(), QStringLiteral("包裹始发城市为空，请填写始发城市！"));
        }
        // Without this count a button that never opened the origin dialog would leave the checks
        // inside its handler unnoticed.
        EXPECT_EQ(originAsked, 2);
        EXPECT_EQ(d->EditMark->text(), QString());
        EXPECT_EQ(d->Memo1->toPlainText(), QString());
        d->btnClose->click();
    });
    frame->Item(QStringLiteral("popMark_Test"))->trigger();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_FALSE(frame->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));
}

// The mark menu's second item adds the mark field itself, or says why not.
TEST_F(FrameBillWithAddressTest, MarkMenuAddsTheMarkField)
{
    auto frame = Frame(77, {});
    // The item is looked up by name; the next check stops the test if there is none, before the
    // pointer is used.
    QAction* item = frame->Item(QStringLiteral("popMark_AddField"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("添加中通大头笔打印字段(集包专用)"));
    item->trigger();
    EXPECT_TRUE(frame->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));
    // No receiver was set on this frame, so the mark belongs to the sample address that adding the
    // field puts in.
    EXPECT_EQ(Mark(*frame), QStringLiteral("深圳罗湖"));
    item->trigger();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("本模板已经有“集包专用大头笔”，不需要重复添加！"));

    auto plain = Frame(79, {});
    plain->Item(QStringLiteral("popMark_AddField"))->trigger();
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral("目前只支持中通快递、国通快递、信丰快递的集包专用大头笔，其它快递不支持！"));
    EXPECT_FALSE(plain->BillPanel1->Sheet().IsExistBlock_ByFieldName(MarkField));
}

// The handler fills the dialog's record directly, so the test covers how the frame takes over the
// result, not how an address is caught.
TEST_F(FrameBillWithAddressTest, CaughtBuyerAddressBecomesTheReceiverWithItsOrder)
{
    auto frame = Frame(79, {});
    modaldriver::WhenShown<TDlgCatchAddress>([](TDlgCatchAddress* d) {
        d->FAddressRecordWithOrder.AddressRecord.SetName(QStringLiteral("买家丙"));
        d->FAddressRecordWithOrder.AddressRecord.SetDetailedAddress(Address);
        d->FAddressRecordWithOrder.EBuyerID = QStringLiteral("tb_buyer");
        d->FAddressRecordWithOrder.EOrderID = QStringLiteral("20240305001");
        d->FAddressRecordWithOrder.EGoodsContent = QStringLiteral("茶杯，茶盘");
        d->btnOK->click();
    });
    ASSERT_TRUE(frame->Sub_CatchBuyerAddress());
    const TAddressRecordWithOrder r = frame->ReceiverAddressRecordWithOrder();
    EXPECT_EQ(r.AddressRecord.Name(), QStringLiteral("买家丙"));
    // The district is cut from the detailed address, as after typing it by hand.
    EXPECT_EQ(frame->FieldValue(QStringLiteral("收件县")), QStringLiteral("罗湖区"));
    EXPECT_EQ(r.EBuyerID, QStringLiteral("tb_buyer"));
    EXPECT_EQ(r.EOrderID, QStringLiteral("20240305001"));
    EXPECT_EQ(r.EGoodsContent, QStringLiteral("茶杯，茶盘"));

    modaldriver::WhenShown<TDlgCatchAddress>([](TDlgCatchAddress* d) { d->btnClose->click(); });
    EXPECT_FALSE(frame->Sub_CatchBuyerAddress());
    // Closing the dialog without OK keeps the buyer from the first run.
    EXPECT_EQ(frame->_EBuyerID(), QStringLiteral("tb_buyer"));
}

// With no block for the whole address, the getter builds it from the part fields. Sender and
// receiver follow different spacing rules, so both are checked.
TEST_F(FrameBillWithAddressTest, DetailedAddressIsComposedFromTheShownParts)
{
    auto frame = Frame(79,
        {QStringLiteral("发件省份"), QStringLiteral("发件市县"), QStringLiteral("发件乡镇"),
            QStringLiteral("发件街道门牌号"), QStringLiteral("收件省份"), QStringLiteral("收件市县"),
            QStringLiteral("收件乡镇"), QStringLiteral("收件街道门牌号")});
    const auto set = [&frame](const char* AName, const QString& AValue) {
        frame->SetFieldValue(QString::fromUtf8(AName), AValue);
    };
    set("发件省份", QStringLiteral("广东省"));
    set("发件市县", QStringLiteral("深圳市南山区"));
    set("收件省份", QStringLiteral("浙江省"));
    set("收件市县", QStringLiteral("杭州市西湖区"));
    // A street that begins with the town gives the town once.
    set("发件乡镇", QStringLiteral("蛇口街道"));
    set("发件街道门牌号", QStringLiteral("蛇口街道工业八路1号"));
    set("收件乡镇", QStringLiteral("转塘街道"));
    set("收件街道门牌号", QStringLiteral("转塘街道象山1号"));
    // The street already starts with 蛇口街道, so the town field adds nothing and the name is not
    // printed twice.
    EXPECT_EQ(frame->_SenderDetailedAddress(), QStringLiteral("广东省 深圳市南山区 蛇口街道工业八路1号"));
    // On the receiver's side no blank stands between county and town; on the sender's side there
    // is one.
    EXPECT_EQ(frame->_ReceiverDetailedAddress(), QStringLiteral("浙江省 杭州市西湖区转塘街道象山1号"));
    // Otherwise town then street; the receiver's town and street are joined plainly.
    set("发件街道门牌号", QStringLiteral("工业八路1号"));
    set("收件街道门牌号", QStringLiteral("象山1号"));
    // Now the street lacks the town, so the sender's address puts the town before it, set off by a
    // blank.
    EXPECT_EQ(frame->_SenderDetailedAddress(), QStringLiteral("广东省 深圳市南山区 蛇口街道 工业八路1号"));
    // The same text as before, though the parts differ: a plain join of town and street gives what
    // the repeated town gave above.
    EXPECT_EQ(frame->_ReceiverDetailedAddress(), QStringLiteral("浙江省 杭州市西湖区转塘街道象山1号"));
}
