// Destination marks against loopback fakes of the three services: the ZTO
// data text and digest byte for byte, GuoTong's signature, reachability and
// refusal codes, XinFeng's status replies, and failures that give no mark.

#include "address/Mark.h"
#include "support/FakeHttpServer.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace marktest_detail {

// Town and street default to a null QString, so a sender can be given by three levels alone. A
// street without a town needs an explicit QString() in the fourth place, as Reader does for the
// receiver; otherwise the street text would land in Town.
TDetailedAddressRecord Place(const QString& AProvince, const QString& ACity, const QString& ADistrict,
    const QString& ATown = QString(), const QString& AStreet = QString())
{
    TDetailedAddressRecord r;
    r.Province = AProvince;
    r.City = ACity;
    r.District = ADistrict;
    r.Town = ATown;
    r.Street = AStreet;
    return r;
}

// gtest builds a new fixture for each test, so requests and canned answers do not carry over. The
// current TMarkSettings are set through static calls and outlive the fixture, which is why SetUp
// and TearDown come as a pair.
class MarkFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to run before baseUrl() is copied into the settings. When this fatal
        // check fails gtest skips the test body but still calls TearDown.
        ASSERT_TRUE(server.start());
        TMarkSettings s;
        s.ZtoRoot = server.baseUrl() + u"/"_qs;
        s.ZtoCompanyID = u"0123456789abcdef0123456789abcdef"_qs;
        s.ZtoKey = u"0123456789ABCDEF0123456789ABCDEF"_qs;
        s.GuoTongRoot = server.baseUrl();
        s.GuoTongPartnerID = u"1234567890"_qs;
        s.GuoTongKey = u"ABCDEF0123456789"_qs;
        s.XinFengRoot = server.baseUrl();
        s.XinFengToken = u"AB12cd34EF56"_qs;
        // Reader passes the factory nothing but a company ID, so the fake's roots, IDs and keys
        // reach the mark objects through this shared setting. The tests below repeat the same
        // literals when they work out digest and signature: change both together.
        TMarkSettings::SetCurrent(s);
    }
    void TearDown() override { TMarkSettings::ResetCurrent(); }

    // The caller owns the result. ACompanyID must be one the factory knows, here 10004, 10021 or
    // 10028: the object is used at once, and for an ID such as 10006 the factory returns an empty
    // pointer.
    std::unique_ptr<TMark> Reader(int ACompanyID)
    {
        auto mark = TMarkFactory::Create_ByCompanyID(ACompanyID);
        mark->FInput.FSenderDetailedAddress = Place(u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs);
        mark->FInput.FReceiverDetailedAddress
            = Place(u"广东省"_qs, u"深圳市"_qs, u"罗湖区"_qs, QString(), u"深南中路9999号901室"_qs);
        // The same receiver as one string. GuoTong sends this text while ZTO and XinFeng send the
        // parts above, so both forms must name the same place.
        mark->FInput.FReceiverFullAddress = u"广东省深圳市罗湖区深南中路9999号901室"_qs;
        return mark;
    }

    FakeHttpServer server;
};

} // namespace marktest_detail

using marktest_detail::MarkFake;

TEST_F(MarkFake, ZtoSendsTheDataTextWithItsDigestAndReadsThePrintMark)
{
    // The runs of blanks before each line end, the CRLF pairs and the uneven gaps after the colons
    // are part of the value. It is compared whole with the query and is also the input of the
    // digest, so tidying one blank fails three checks.
    const QString expectedData = u"{\r\n"
                                 u"  \"send_province\": \"浙江省\",       \r\n"
                                 u"  \"send_city\":\"杭州市\",            \r\n"
                                 u"  \"send_district\":\"西湖区\",        \r\n"
                                 u"  \"send_address\":\"\",         \r\n"
                                 u"  \"receive_province\":\"广东省\",     \r\n"
                                 u"  \"receive_city\":\"深圳市\",         \r\n"
                                 u"  \"receive_district\":\"罗湖区\",     \r\n"
                                 u"  \"receive_address\":\"深南中路9999号901室\"       \r\n"
                                 u"}\r\n"_qs;
    server.on("GET", u"/zto/api_utf8/mark"_qs,
        FakeHttpResponse::json(200, R"({"result":{"print_mark":"粤A-深圳"}})"));
    auto mark = Reader(10004);
    auto* zto = static_cast<TMark_001_zto*>(mark.get());
    EXPECT_EQ(zto->MakeDataText(), expectedData);
    ASSERT_TRUE(mark->ReadMarkFromWeb());
    EXPECT_EQ(mark->FOutput.Mark, u"粤A-深圳"_qs);
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpRequest req = server.requests().first();
    EXPECT_EQ(req.queryValue(u"data"_qs), expectedData);
    // The digest is MD5 over the UTF-8 bytes of data text plus key, then Base64 of the 16 raw
    // bytes. Five groups of three bytes give 20 characters and the last byte gives four more with
    // padding, hence 24; hex text would be 32 long.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(
        (expectedData + u"0123456789ABCDEF0123456789ABCDEF"_qs).toUtf8(), QCryptographicHash::Md5)
                                                   .toBase64());
    EXPECT_EQ(digest.size(), 24);
    EXPECT_EQ(req.queryValue(u"data_digest"_qs), digest);
    EXPECT_EQ(req.queryValue(u"msg_type"_qs), u"GETMARK"_qs);
    EXPECT_EQ(req.queryValue(u"company_id"_qs), u"0123456789abcdef0123456789abcdef"_qs);

    // A value with a quote stays valid JSON; a reply without the mark gives none.
    mark->FInput.FReceiverDetailedAddress.Street = u"A\"B"_qs;
    EXPECT_TRUE(zto->MakeDataText().contains(u"\"A\\\"B\""_qs));
    // Registering the same route again replaces the first answer. The same mark object reads a
    // second time with the earlier mark still in its output, so the empty Mark below shows that a
    // failed read clears the old value.
    server.on("GET", u"/zto/api_utf8/mark"_qs, FakeHttpResponse::json(200, R"({"result":{}})"));
    EXPECT_FALSE(mark->ReadMarkFromWeb());
    EXPECT_TRUE(mark->FOutput.Mark.isEmpty());
}

TEST_F(MarkFake, GuoTongSignsAndReadsReachability)
{
    // Rows one and two give a mark: with an empty dtb_msg it is fenbo_msg alone, with both filled
    // the two are joined by CRLF. Rows three and four are refusals, where the mark gets the prefix
    // 拦截！ and error_code picks the warning: 4 has its own text, 99 falls to the unknown-code text.
    // The last two, valid JSON without the expected node and text that is no JSON, leave mark and
    // warning empty.
    struct Case {
        QByteArray body;
        bool result;
        QString mark;
        QString warning;
    } cases[] = {
        {R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"error_code":"0","dtb_msg":"","fenbo_msg":"深圳罗湖"}]}}})",
            true, u"深圳罗湖"_qs, QString()},
        {R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"dtb_msg":"粤","fenbo_msg":"罗湖"}]}}})",
            true, u"粤\r\n罗湖"_qs, QString()},
        {R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":0,"error_code":"4","dtb_msg":"粤"}]}}})",
            false, u"拦截！粤"_qs, u"【拦截】盲区无网点未开通"_qs},
        {R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":2,"error_code":"99"}]}}})",
            false, u"拦截！"_qs, u"【拦截】未知代码99"_qs},
        {R"({"other":1})", false, QString(), QString()},
        {"not json", false, QString(), QString()},
    };
    for (const Case& c : cases) {
        server.on("GET", u"/Rest/GetReachable.aspx"_qs, FakeHttpResponse::json(200, c.body));
        auto mark = Reader(10021);
        EXPECT_EQ(mark->ReadMarkFromWeb(), c.result) << c.body.constData();
        EXPECT_EQ(mark->FOutput.Mark, c.mark) << c.body.constData();
        EXPECT_EQ(mark->FOutput.WarningType, c.warning) << c.body.constData();
        EXPECT_EQ(mark->FOutput.ResponseCode, 200);
    }
    const FakeHttpRequest req = server.requests().last();
    EXPECT_EQ(req.queryValue(u"address"_qs), u"广东省深圳市罗湖区深南中路9999号901室"_qs);
    EXPECT_EQ(req.queryValue(u"sellernick"_qs), u"岚杉打单"_qs);
    EXPECT_EQ(req.queryValue(u"mtype"_qs), u"qt"_qs);
    // The timestamp changes from run to run, so the test checks its length and then signs the
    // value that was received.
    const QString timestamp = req.queryValue(u"timestamp"_qs);
    EXPECT_EQ(timestamp.size(), 19);
    // The signed text is partner ID, seller nick, timestamp and key, in that order. SHA-1 gives 20
    // bytes, so the hex form has the 40 characters checked next.
    EXPECT_EQ(req.queryValue(u"auth"_qs),
        TMark_002_GuoTong::Sha1UpperHex(u"1234567890岚杉打单"_qs + timestamp + u"ABCDEF0123456789"_qs));
    EXPECT_EQ(req.queryValue(u"auth"_qs).size(), 40);
}

TEST_F(MarkFake, XinFengPostsTheReceiverAndReadsTheArea)
{
    // Status 1 gives areaname as the mark, 2 turns msg into a warning and 0 turns it into an
    // error. A body that is no JSON, or a status written as text with empty data, fails with all
    // three texts empty. A 500 reports the HTTP code and ignores the body.
    struct Case {
        int status;
        QByteArray body;
        bool result;
        QString mark, warning, error;
    } cases[] = {
        {200,
            R"({"status":1,"msg":"","data":{"type":"1","siteid":"9","sitename":"罗湖","areaid":"7","areaname":"深圳北"}})",
            true, u"深圳北"_qs, QString(), QString()},
        {200, R"({"status":2,"msg":"超区"})", false, QString(), u"超区"_qs, QString()},
        {200, R"({"status":0,"msg":"令牌错误"})", false, QString(), QString(), u"令牌错误"_qs},
        {200, "<html>not json</html>", false, QString(), QString(), QString()},
        {200, R"({"status":"1","data":{}})", false, QString(), QString(), QString()},
        {500, "oops", false, QString(), QString(), u"Http异常代码500"_qs},
    };
    for (const Case& c : cases) {
        server.on("POST", u"/Api/Area"_qs, FakeHttpResponse::json(c.status, c.body));
        auto mark = Reader(10028);
        EXPECT_EQ(mark->ReadMarkFromWeb(), c.result) << c.body.constData();
        EXPECT_EQ(mark->FOutput.Mark, c.mark) << c.body.constData();
        EXPECT_EQ(mark->FOutput.WarningType, c.warning) << c.body.constData();
        EXPECT_EQ(mark->FOutput.ErrorText, c.error) << c.body.constData();
    }
    const FakeHttpRequest req = server.requests().first();
    EXPECT_EQ(req.formValue(u"token"_qs), u"AB12cd34EF56"_qs);
    EXPECT_EQ(req.formValue(u"county"_qs), u"罗湖区"_qs);
    EXPECT_EQ(req.formValue(u"address"_qs), u"深南中路9999号901室"_qs);
    EXPECT_EQ(req.header("Accept-Language"), QByteArray("zh-cn"));

    // With the server stopped the post cannot connect. Only the start of the error is compared, so
    // the text after the comma may differ.
    server.stop();
    auto mark = Reader(10028);
    EXPECT_FALSE(mark->ReadMarkFromWeb());
    EXPECT_TRUE(mark->FOutput.ErrorText.startsWith(u"数据发送到服务器时发生异常，"_qs));
}

TEST(Mark, FactoryAndCompanies)
{
    EXPECT_FALSE(TMarkFactory::Create_ByCompanyID(10006));
    EXPECT_TRUE(TMarkUtils::IsSupportMark_ByCompanyID(10021));
    EXPECT_FALSE(TMarkUtils::IsSupportMark_ByCompanyID(1));
    EXPECT_TRUE(TMarkUtils::IsNeedSender_ByCompanyID(10004));
    EXPECT_FALSE(TMarkUtils::IsNeedSender_ByCompanyID(10028));
    EXPECT_EQ(TMarkUtils::GetCompanyName(10028), u"信丰快递"_qs);
    TMarkOutputRecord out;
    out.Mark = u"粤\r\n罗湖"_qs;
    EXPECT_EQ(out.GetMarkOneLine(), u"粤 罗湖"_qs);
    out.AddErrorText(u"a"_qs);
    out.AddErrorText(u"b"_qs);
    EXPECT_EQ(out.ErrorText, u"a\r\nb"_qs);
}

#include "address/screens/DlgMarkSenderAddress.h"
#include "app/StartupUtils.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TEST(MarkSenderAddress, OriginCityIsCheckedAndSavedToTheSettings)
{
    // Locals are destroyed in reverse order, so the file behind tempDb is declared first, and the
    // connection before the db that is bound to it.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    ASSERT_TRUE(tempDb.isValid());
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(tempDb.path());
    ASSERT_TRUE(db.OpenConnection(false));
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    ASSERT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
    TSys sys;
    ASSERT_TRUE(sys.LoadFromDB());
    TSys* previousSys = std::exchange(SysSlot(), &sys);
    ScriptedUi ui;
    // Registered before Show because Show does not return until the dialog closes; the handler
    // does the typing and clicking meanwhile.
    modaldriver::WhenShown<TDlgMarkSenderAddress>([&ui](TDlgMarkSenderAddress* d) {
        EXPECT_EQ(d->windowTitle(), u"包裹始发城市"_qs);
        EXPECT_EQ(d->cboProvince->count(), 34);
        d->cboProvince->setEditText(u"山东省"_qs);
        d->EditCity->setText(u" 青岛市 "_qs);
        // The district is still empty, so this OK brings the message and the dialog stays open.
        // The second OK, with all three levels filled, closes it.
        d->btnOK->click();
        EXPECT_EQ(ui.LastMessage(), u"省-市-县 不能为空！"_qs);
        d->EditDistrict->setText(u"市南区"_qs);
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgMarkSenderAddress_UI::Show());
    // A second TSys reads the database again, so the checks see what was stored and not what the
    // dialog left in memory. The blanks typed around the city are gone by then.
    TSys reloaded;
    ASSERT_TRUE(reloaded.LoadFromDB());
    EXPECT_EQ(reloaded.Setting()->SenderAddressForMark->SenderCity, u"青岛市"_qs);
    EXPECT_EQ(reloaded.Setting()->SenderAddressForMark->SenderProvince2(), u"山东省"_qs);
    // Both slots point to locals of this test, so they go back to the earlier objects before those
    // locals are destroyed.
    SysSlot() = previousSys;
    SetAnyDB(previousDb);
}

#include "address/screens/DlgMarkTest.h"

#include <QPlainTextEdit>

TEST_F(MarkFake, TestDialogReadsOneMarkAndShowsWhatWasSent)
{
    // This TSys is not loaded from a database, so its sender address starts empty and the first
    // ZTO click finds no origin.
    TSys sys;
    TSys* previousSys = std::exchange(SysSlot(), &sys);
    ScriptedUi ui;
    TDlgMarkTest dlg;
    EXPECT_EQ(dlg.windowTitle(), u"大头笔(集包专用) 测试"_qs);
    EXPECT_EQ(dlg.EditReceiver->text(), u"广东省深圳市罗湖区深南中路9999号901室"_qs);

    // ZTO needs the origin: without one the origin dialog opens instead.
    bool originAsked = false;
    modaldriver::WhenShown<TDlgMarkSenderAddress>([&originAsked](TDlgMarkSenderAddress* d) {
        originAsked = true;
        d->btnCancel->click();
    });
    dlg.btnZto->click();
    EXPECT_EQ(ui.LastMessage(), u"包裹始发城市为空，请填写始发城市！"_qs);
    EXPECT_TRUE(originAsked);
    EXPECT_EQ(server.requestCount(), 0);

    // GuoTong looks at the receiver only.
    server.on("GET", u"/Rest/GetReachable.aspx"_qs,
        FakeHttpResponse::json(200,
            R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"dtb_msg":"粤","fenbo_msg":"罗湖"}]}}})"));
    dlg.btnGuoTong->click();
    EXPECT_EQ(dlg.EditMark->text(), u"粤 罗湖"_qs);
    const QStringList lines = dlg.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], u"发件：,,,"_qs);
    EXPECT_EQ(lines[1], u"收件：广东省,深圳市,罗湖区,深南中路9999号901室"_qs);
    EXPECT_TRUE(lines[3].startsWith(u"国通快递大头笔查询结果：(耗时 "_qs)) << lines[3].toStdString();
    EXPECT_EQ(lines.last(), u"国通快递大头笔：粤 罗湖"_qs);

    // With an origin ZTO sends it.
    TSettingField_SenderAddressForMark* origin = sys.Setting()->SenderAddressForMark;
    origin->SenderProvince = u"山东省"_qs;
    origin->SenderCity = u"青岛市"_qs;
    origin->SenderDistrict = u"市南区"_qs;
    dlg.ShowSender();
    EXPECT_EQ(dlg.EditSender->text(), u"山东省 青岛市 市南区"_qs);
    server.on("GET", u"/zto/api_utf8/mark"_qs,
        FakeHttpResponse::json(200, R"({"result":{"print_mark":"粤A-深圳"}})"));
    dlg.EditReceiver->setText(u"浙江省杭州市西湖区文一路100号"_qs);
    dlg.btnZto->click();
    EXPECT_EQ(dlg.EditMark->text(), u"粤A-深圳"_qs);
    // Matching from the start also shows that the memo was cleared: lines of the earlier read
    // would otherwise stand first.
    EXPECT_TRUE(
        dlg.Memo1->toPlainText().startsWith(u"发件：山东省,青岛市,市南区,\n收件：浙江省,杭州市,西湖区,"_qs));
    EXPECT_TRUE(server.requests().last().queryValue(u"data"_qs).contains(u"\"send_city\":\"青岛市\""_qs));

    // Without a waybill frame the field is added by hand.
    dlg.btnAddMarkField->click();
    EXPECT_EQ(
        ui.LastMessage(), u"点击 模板设计\\添加字段\\收件人，找到【大头笔（集包专用）】，将它打勾即可"_qs);

    // With one the frame adds it and the dialog closes.
    QWidget frame;
    int added = 0;
    modaldriver::WhenShown<TDlgMarkTest>([](TDlgMarkTest* d) {
        EXPECT_EQ(d->EditReceiver->text(), u"北京市朝阳区1号"_qs);
        d->btnAddMarkField->click();
    });
    // The callback counts its calls and returns true, after which the dialog closes. Show returns
    // only then, so the count can be checked right away.
    TDlgMarkTest_UI::Show(&frame, u"北京市朝阳区1号"_qs, [&added](QWidget*) { return ++added > 0; });
    EXPECT_EQ(added, 1);
    SysSlot() = previousSys;
}
