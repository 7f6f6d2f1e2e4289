/*
 * Drives the clients for Yunda, Anneng, Ky, Sure and Unitop against a local fake server that plays
 * the courier. A typical test fills an action's content record, lets FillRequest turn it into the
 * courier's request, posts it, and then checks both what went over the wire and what came back as
 * label values. Several fakes recompute the signature and refuse a wrong one, so a success also
 * proves the signing. The CourierScope is set up with the server's address before a client is
 * used, and FillRequest comes before the post, which sends what it prepared.
 */
#include "CourierTestSupport.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/screens/EwbSetup.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace courierclientstest_detail {

using couriertest::CourierScope;

TAddressRecord Party(
    const QString& AName, const QString& APhone, const QString& AAddress, const QString& ACompany = QString())
{
    TAddressRecord r;
    r.SetName(AName);
    r.SetPhoneMobileNo(APhone);
    r.SetDetailedAddress(AAddress);
    r.SetCompanyName(ACompany);
    return r;
}

// The tests count on the details here: the ampersand forces escaping, the receiver has a land line
// and no company, and quantity and weight carry units that the requests must turn into numbers.
TEwbContentRecord Content()
{
    TEwbContentRecord c;
    c.SenderAddress = Party(QStringLiteral("李四"), QStringLiteral("13900001111"),
        QStringLiteral("浙江省杭州市西湖区文一路100号"), QStringLiteral("A&B 商贸"));
    c.ReceiverAddress = Party(
        QStringLiteral("张三"), QStringLiteral("0571-88886666"), QStringLiteral("上海市浦东新区世纪大道1号"));
    c.GoodsName = QStringLiteral("衣服");
    c.GoodsQty = QStringLiteral("2件");
    c.GoodsWeight = QStringLiteral("0.3kg");
    c.Remark = QStringLiteral("轻放");
    return c;
}

// Builds a Yunda answer. The waybill number is filled for status 1 only; any other status leaves
// mail_no empty. All five values go into one arg call, so a percent sign in one value is not taken
// for a place marker by the next.
QString Xml(
    const QString& AStatus, const QString& AMsg, const QString& APdfInfo, const QString& ARoot = "responses")
{
    return QStringLiteral(
        "<%1><response><order_serial_no>VR-1</order_serial_no><mail_no>%2</mail_no>"
        "<pdf_info><![CDATA[%3]]></pdf_info><status>%4</status><msg>%5</msg></response></%1>")
        .arg(ARoot, AStatus == QLatin1String("1") ? QStringLiteral("3100012345678") : QString(), APdfInfo,
            AStatus, AMsg);
}

// Label data as it comes inside pdf_info. The nested object under shi1 is no plain text value, and
// reading the other fields must not stumble over it.
const QString kPdfInfo
    = QStringLiteral(R"({"mailno":"3100012345678","position":"杭州","position_no":"571",)"
                     R"("package_wd":"310000","package_wdjc":"杭州分拨","bigpen_code":"浙A-01",)"
                     R"("shi1":{"a":1}})");

// The Yunda fake: answers only orders whose validation it can recompute.
FakeHttpServer::Handler YundaFake(const CourierScope& AScope, const QString& AAnswer)
{
    // Read out here so that the handler's capture by value takes along two strings and the answer,
    // and nothing of the scope itself.
    const QString partner = AScope.Account.YundaCustomerNo;
    const QString password = AScope.Account.YundaCustomerPassword;
    return [=](const FakeHttpRequest& rq) {
        const QString xmldata = rq.formValue(QStringLiteral("xmldata"));
        // Signs the form value as received, that is the Base64 text with its line breaks, followed
        // by customer number and password. A client that signed the decoded XML, or the parts in
        // another order, would get the status 0 answer.
        const QString expected = CourierScope::Md5(xmldata + partner + password);
        if (rq.formValue(QStringLiteral("validation")) != expected
            || rq.formValue(QStringLiteral("partnerid")) != partner)
            return FakeHttpResponse::text(200, Xml(QStringLiteral("0"), QStringLiteral("validation错误"), {}),
                "text/xml; charset=utf-8");
        return FakeHttpResponse::text(200, AAnswer, "text/xml; charset=utf-8");
    };
}

// The form value still has its line breaks. By default fromBase64 skips characters outside its
// alphabet, so the lines need not be joined first.
QString DecodedXml(const FakeHttpRequest& rq)
{
    return QString::fromUtf8(QByteArray::fromBase64(rq.formValue(QStringLiteral("xmldata")).toLatin1()));
}

TEST(YundaClient, SignedOrderKeepsAmpersandCompanyAndReadsTheWrappedLabelData)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    // The label data object sits inside brackets with a further array behind it, and its fields
    // have to be found all the same.
    const QString wrapped = QStringLiteral("[[") + kPdfInfo + QStringLiteral(R"(,["a","b"]]]])");
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        YundaFake(scope, Xml(QStringLiteral("1"), QString(), wrapped)));

    TEwbMasterAction_Yunda action;
    action.FInputContentRecord = Content();
    // 150 characters, 50 more than the name element is expected to carry: the check below wants
    // exactly 100.
    action.FInputContentRecord.GoodsName = QString(150, QChar(u'布'));
    action.FillRequest();
    ASSERT_TRUE(action.FHttpClient.Post_ForGetEwbNo()) << action.FHttpClient.ErrorText().toStdString();

    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(rq.formValue(QStringLiteral("request")), QStringLiteral("data"));
    EXPECT_EQ(rq.formValue(QStringLiteral("version")), QStringLiteral("1.0"));
    // Base64 in MIME lines of 76, each line break encoded in the form.
    EXPECT_TRUE(rq.formValue(QStringLiteral("xmldata")).contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(rq.body.contains("\r\n"));
    const QString xml = DecodedXml(rq);
    // An array element's fields two levels below its tag, a record's one level below.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("  <orders>\r\n    <order>\r\n        <order_serial_no>VR-")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("        <items>\r\n          <item>\r\n"
                                            "              <name>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.endsWith(QStringLiteral("\r\n    </order>\r\n  </orders>"))) << xml.toStdString();
    // The ampersand would break plain XML, so such a text goes into a CDATA section. The
    // receiver's missing company still gets its empty element, as the next line shows.
    EXPECT_TRUE(xml.contains(QStringLiteral("<company><![CDATA[A&B 商贸]]></company>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<company></company>")));
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<name>") + QString(100, QChar(u'布')) + QStringLiteral("</name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<number>2</number>")));
    // A land-line only: no mobile, the number as phone.
    EXPECT_TRUE(xml.contains(QStringLiteral("<phone>0571-88886666</phone>\r\n          <mobile></mobile>")))
        << xml.toStdString();
    // Request and outcome carry the same order number, which ties the outcome kept here to the
    // order at the courier.
    EXPECT_EQ(action.FHttpClient.FRequest.order_serial_no, action.FOutput.VROrderNo);
    EXPECT_LE(action.FOutput.VROrderNo.size(), 32);

    const TYundaPdfInfo& p = action.FHttpClient.FPdfInfo;
    EXPECT_EQ(p.mailno, QStringLiteral("3100012345678"));
    TEwbLabelJob job;
    // The label takes its values from the answer: position and position_no join to 杭州 571,
    // bigpen_code gives the print marker and package_wdjc the allocation name.
    job.Values = action.LabelValues();
    EXPECT_EQ(job.ValueOf(TEwbLabelField::EwbDestSiteName), QStringLiteral("杭州 571"));
    EXPECT_EQ(job.ValueOf(TEwbLabelField::EwbPrintMarker), QStringLiteral("浙A-01"));
    EXPECT_EQ(job.ValueOf(TEwbLabelField::EwbAllocateName), QStringLiteral("杭州分拨"));
    EXPECT_FALSE(scope.Log().contains(scope.Account.YundaCustomerPassword));
}

TEST(YundaClient, FailedAnswersGiveTheirOwnLines)
{
    // ok is the expected result of the post, and lines is the error list expected after it, which
    // stays empty for the accepted answer.
    struct Case {
        const char* what;
        FakeHttpResponse answer;
        QStringList lines;
        bool ok;
    };
    const QString encrypted = QStringLiteral(
        "韵达返回的pdf_"
        "info是加密格式，请联系韵达总部，告知您用的是岚杉软件，让韵达业务员将您的账号配置为未加密的json格式");
    // Status 1 alone does not make a success: the label data must be readable JSON with its own
    // mailno. In the case without a label number the XML still names one in mail_no, and the order
    // is refused nonetheless. The name of the root element plays no part.
    const QList<Case> cases {
        {"status 0", FakeHttpResponse::text(200, Xml("0", QStringLiteral("余额不足"), {})),
            {QStringLiteral("余额不足")}, false},
        {"another root", FakeHttpResponse::text(200, Xml("1", {}, kPdfInfo, QStringLiteral("result"))), {},
            true},
        {"encrypted", FakeHttpResponse::text(200, Xml("1", {}, QStringLiteral("QUJDREVGRw=="))), {encrypted},
            false},
        {"no label number", FakeHttpResponse::text(200, Xml("1", {}, QStringLiteral(R"({"mailno":""})"))),
            {QStringLiteral("韵达返回的PdfInfo信息中的电子面单单号为空")}, false},
        {"label data of the wrong type",
            FakeHttpResponse::text(200, Xml("1", {}, QStringLiteral(R"({"mailno":5})"))),
            {QStringLiteral("Json解析pdf_info时失败")}, false},
        {"html", FakeHttpResponse::text(200, QStringLiteral("html error")),
            {QStringLiteral("韵达返回数据不是XML格式！")}, false},
        {"empty", FakeHttpResponse::text(200, QStringLiteral("  ")), {QStringLiteral("韵达返回数据为空！")},
            false},
        {"status 500", FakeHttpResponse::text(500, QStringLiteral("x")), {QStringLiteral("Http异常代码500")},
            false},
    };
    for (const Case& c : cases) {
        // A new server and scope for each case, so neither a handler nor a request carries over
        // from the case before.
        FakeHttpServer server;
        ASSERT_TRUE(server.start());
        CourierScope scope(server.baseUrl());
        server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath), c.answer);
        TYundaHttpClient_NewMaster client;
        EXPECT_EQ(client.Post_ForGetEwbNo(), c.ok) << c.what;
        // what is a char pointer; comparing it with a std::string compares the text and not the
        // addresses. For the encrypted answer just the first error line is fixed, further ones may
        // follow it.
        if (c.what == std::string("encrypted"))
            EXPECT_EQ(client.FErrorList.value(0), encrypted);
        else
            EXPECT_EQ(client.FErrorList, c.lines) << c.what;
    }

    // No account: nothing is sent.
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    // Taken away after the scope was set up, so the password is the one thing that differs from a
    // usable account. The client has to notice this before it connects, which the request count of
    // 0 proves.
    scope.Account.YundaCustomerPassword.clear();
    TYundaHttpClient_NewMaster client;
    EXPECT_FALSE(client.Post_ForGetEwbNo());
    EXPECT_EQ(client.FErrorList, QStringList {QStringLiteral("韵达电子面单密码为空！")});
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(CourierUtils, OrderNumbersAreUniqueAndNeverNegative)
{
    QSet<QString> seen;
    // The numbers are drawn in quick succession, where one built from the clock alone could
    // repeat. A doubled dash would mean that a negative number was written behind a dash.
    for (int i = 0; i < 2000; ++i) {
        const QString no = TCourierUtils::GenerateTradeOrderID32();
        EXPECT_LE(no.size(), 32);
        EXPECT_FALSE(no.contains(QStringLiteral("--"))) << no.toStdString();
        EXPECT_TRUE(no.startsWith(QStringLiteral("VR-")));
        seen.insert(no);
    }
    EXPECT_EQ(seen.size(), 2000);
}

TEST(CourierXml, CDataSplitsItsEndAndUnitopReadsAnyRoot)
{
    TCourierXmlNode top;
    // The sequence ]]> would end a CDATA section early. The writer therefore closes the section
    // after ]] and starts another with >, so a]]>b becomes the sections a]] and >b; the parser
    // joins them to the old text again.
    top.Add(QStringLiteral("remark"), QStringLiteral("a]]>b"));
    const QString xml = TCourierXml::ToXmlString(top, QStringLiteral("R"));
    EXPECT_EQ(xml, QStringLiteral("<R>\r\n  <remark><![CDATA[a]]]]><![CDATA[>b]]></remark>\r\n</R>"));
    const auto parsed = TCourierXml::Parse(xml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ChildText(QStringLiteral("remark")), QStringLiteral("a]]>b"));
}

TEST(AnnengClient, EnvelopeInOrderWithAVerifiedDigest)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    const QString secret = scope.Settings.AnnengAppSecret;
    // The digest is the Base64 form of the MD5 text over params, code and secret, with params
    // taken as the very string that arrived. The 32 hex characters give 44 in Base64, the length
    // the pattern below asks for.
    server.on("POST", QLatin1String(TAnnengHttpClient::NewPath), [secret](const FakeHttpRequest& rq) {
        const QJsonObject o = QJsonDocument::fromJson(rq.body).object();
        const QString params = o.value(QLatin1String("params")).toString();
        const QString digest = QString::fromLatin1(
            CourierScope::Md5(params + o.value(QLatin1String("code")).toString() + secret)
                .toLatin1()
                .toBase64());
        if (o.value(QLatin1String("digest")).toString() != digest)
            return FakeHttpResponse::json(200, R"({"result":false,"resultcode":"401","reason":"digest"})");
        // resultInfo is JSON inside a JSON string, with its quotes escaped, so the client has to
        // parse twice to reach the waybill number.
        return FakeHttpResponse::json(200,
            R"({"result":true,"resultcode":"0","reason":"","resultInfo":"{\"ewbNo\":\"AN300001\",)"
            R"(\"destSiteName\":\"浦东站\",\"destSiteId\":\"2101\",\"paintMarker\":\"沪-浦东\"}"})");
    });
    TEwbMasterAction_Anneng action;
    action.FInputContentRecord = Content();
    // A mobile and a land line in one field: dispatchPhoneSms must get the mobile alone,
    // dispatchPhone the whole text.
    action.FInputContentRecord.ReceiverAddress.SetPhoneMobileNo(QStringLiteral("13812345678 0571-88886666"));
    action.FillRequest();
    ASSERT_TRUE(action.FHttpClient.Post_ForGetEwbNo()) << action.FHttpClient.ErrorText().toStdString();

    const QString body = QString::fromUtf8(server.lastRequest().body);
    // Looks at the raw body, because a QJsonObject sorts its keys and would hide a wrong order of
    // members.
    static const QRegularExpression names(QStringLiteral(
        R"re(^\{"params":".*","timestamp":"(\d+)","digest":"[A-Za-z0-9+/=]{44}","code":"VR"\}$)re"));
    const auto m = names.match(body);
    ASSERT_TRUE(m.hasMatch()) << body.toStdString();
    // Milliseconds with the last three digits zero, that is whole seconds.
    EXPECT_TRUE(m.captured(1).endsWith(QStringLiteral("000")));
    // The order is a string member: its quotes escaped in the envelope.
    EXPECT_TRUE(body.contains(QStringLiteral(R"({"params":"{\"orderNo\":\"VR-)")));
    const QJsonObject params = QJsonDocument::fromJson(
        QJsonDocument::fromJson(body.toUtf8()).object().value(QLatin1String("params")).toString().toUtf8())
                                   .object();
    EXPECT_EQ(params.value(QLatin1String("dispatchPhoneSms")).toString(), QStringLiteral("13812345678"));
    EXPECT_EQ(
        params.value(QLatin1String("dispatchPhone")).toString(), QStringLiteral("13812345678 0571-88886666"));
    EXPECT_EQ(params.value(QLatin1String("customerCode")).toString(), QStringLiteral("AN-55"));
    EXPECT_EQ(params.value(QLatin1String("ewbNo")).toString(), QStringLiteral("/"));
    EXPECT_EQ(
        params.value(QLatin1String("orderItemList")).toArray().first().toObject().value("piece").toInt(), 2);
    EXPECT_EQ(action.FHttpClient.FResponse_ResultInfo.ewbNo, QStringLiteral("AN300001"));
    TEwbLabelJob job;
    job.Values = action.LabelValues();
    EXPECT_EQ(job.ValueOf(TEwbLabelField::EwbDestSiteName), QStringLiteral("浦东站"));
    EXPECT_EQ(job.ValueOf(TEwbLabelField::EwbPrintMarker), QStringLiteral("沪-浦东"));

    // Refusals and broken answers.
    const QList<std::pair<QByteArray, QString>> failures {
        {R"({"result":false,"resultcode":"E01","reason":"","resultInfo":""})", QStringLiteral("E01,,")},
        {"<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>",
            QStringLiteral("服务器返回的ResponseText不是有效的Json格式(<html><head><title>5..dy></html>)")},
        {R"({"result":true,"resultInfo":"{\"ewbNo\":7}"})",
            QStringLiteral(
                "DeJson失败，解析Response.ResultInfo时失败，字段类型声明不匹配：ewbNo应为字符串，实为数字")},
        {R"({"result":true,"resultInfo":"{}"})", QStringLiteral("返回的运单号码为空")},
    };
    // A refusal without a reason keeps its separators, so E01 and two empty parts give E01,,. A
    // text that is no JSON is quoted by its first 20 and last 10 characters with two dots between.
    // A number where ewbNo is declared a string and an ewbNo that is missing each get a line of
    // their own. Registering the path again puts each answer in the place of the one before.
    for (const auto& [answer, line] : failures) {
        server.on("POST", QLatin1String(TAnnengHttpClient::NewPath), FakeHttpResponse::json(200, answer));
        TAnnengHttpClient_NewMaster client;
        EXPECT_FALSE(client.Post_ForGetEwbNo());
        EXPECT_EQ(client.FErrorList, QStringList {line}) << answer.toStdString();
    }
}

TEST(KyClient, TwoWaybillsShareOneTokenAndEverySignatureIsChecked)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    // The lifetime of 3600 outlasts both rounds, so a second token request would mean that the
    // client did not keep the first token.
    server.on("POST", QLatin1String(TKyHttpClient::TokenPath),
        FakeHttpResponse::json(200,
            R"({"code":0,"msg":"ok","success":true,"data":{"token":"TOK-9f8e7d6c5b","expire_time":3600}})"));
    const QString secret = scope.Settings.KyAppSecret;
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath), [secret](const FakeHttpRequest& rq) {
        // The signature covers secret, timestamp and the body as it was received, and the token
        // has to match as well. Otherwise the answer says success false, and the post below would
        // fail.
        const QString ts = QString::fromLatin1(rq.header("timestamp"));
        if (QString::fromLatin1(rq.header("sign"))
                != CourierScope::Md5(secret + ts + QString::fromUtf8(rq.body), true)
            || rq.header("token") != "TOK-9f8e7d6c5b")
            return FakeHttpResponse::json(200, R"({"code":401,"success":false,"msg":"sign"})");
        // Both calls go to one path; the method header tells them apart.
        const QByteArray method = rq.header("method");
        if (method == "open.api.openCommon.createChildYdCode")
            return FakeHttpResponse::json(200,
                R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2","network":"深圳"},)"
                R"({"childYdNo":"KY1-3","network":"深圳"}]})");
        return FakeHttpResponse::json(200,
            R"({"code":10000,"success":true,"msg":"","data":[{"waybillNumber":"KY10001","network":"深圳宝安",)"
            R"("threeCode":"SZX","areaCode":"755"}]})");
    });

    // Each round makes a new action with its own client, so a token shared between the two must be
    // kept outside the client object.
    for (int i = 0; i < 2; ++i) {
        TEwbMasterAction_Ky action;
        action.FInputContentRecord = Content();
        // A quantity of 0 is sent as count 1. The payment value 10 goes out as the number payMode,
        // and the monthly account as paymentCustomer.
        action.FInputContentRecord.GoodsQty = QStringLiteral("0");
        action.FInputContentRecord.PaymentValue = QStringLiteral("10");
        action.FInputContentRecord.MonthlyAccountNo = QStringLiteral("0755888");
        action.FillRequest();
        ASSERT_TRUE(action.FHttpClient.Post_ForGetEwbNo()) << action.FHttpClient.ErrorText().toStdString();
        EXPECT_EQ(action.FHttpClient.FData.first().waybillNumber, QStringLiteral("KY10001"));
        const QJsonObject body = QJsonDocument::fromJson(server.lastRequest().body).object();
        const QJsonObject info = body.value("orderInfos").toArray().first().toObject();
        EXPECT_EQ(body.value("customerCode").toString(), QStringLiteral("0755123456"));
        EXPECT_EQ(info.value("count").toInt(), 1);
        EXPECT_EQ(info.value("payMode").toInt(), 10);
        EXPECT_EQ(info.value("paymentCustomer").toString(), QStringLiteral("0755888"));
        EXPECT_TRUE(
            QString::fromLatin1(server.lastRequest().header("timestamp")).endsWith(QStringLiteral("000")));
        EXPECT_EQ(server.lastRequest().header("format"), "json");
    }
    // Counts by path, because the router requests are in the same list.
    int tokenRequests = 0;
    for (const FakeHttpRequest& rq : server.requests())
        if (rq.path == QLatin1String(TKyHttpClient::TokenPath)) {
            ++tokenRequests;
            EXPECT_EQ(rq.header("X-from"), "openapi_app");
        }
    EXPECT_EQ(tokenRequests, 1);
    // Token, platform flag and secret all go into requests or their signatures, and none of them
    // may show up in the log.
    for (const QString& secret :
        {QStringLiteral("TOK-9f8e7d6c5b"), scope.Settings.KyPlatformFlag, scope.Settings.KyAppSecret})
        EXPECT_FALSE(scope.Log().contains(secret)) << secret.toStdString();

    TKyHttpClient_NewChild child;
    child.mailNo = QStringLiteral("KY10001");
    // The quantity is a string and goes out as one, in quotes; the exact body is compared below.
    child.parcelquantity = QStringLiteral("2");
    ASSERT_TRUE(child.Post_ForGetChildEwbNos()) << child.ErrorText().toStdString();
    ASSERT_EQ(child.FData.size(), 2);
    EXPECT_EQ(child.FData[1].childYdNo, QStringLiteral("KY1-3"));
    EXPECT_EQ(QString::fromUtf8(server.lastRequest().body),
        QStringLiteral(R"({"mailNo":"KY10001","parcelquantity":"2"})"));

    // A refused call shows the answer.
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath),
        FakeHttpResponse::json(200, R"({"code":20001,"success":false,"msg":"客户编码错误"})"));
    TKyHttpClient_NewMaster refused;
    EXPECT_FALSE(refused.Post_ForGetEwbNo());
    // The first line is a fixed heading, the second holds the answer itself, where the courier's
    // reason can be read.
    EXPECT_EQ(refused.FErrorList.value(0), QStringLiteral("跨越调用失败，返回内容："));
    EXPECT_TRUE(refused.FErrorList.value(1).contains(QStringLiteral("客户编码错误")));
}

TEST(KyClient, AreaCheckAsksOnlyOutsideTheGoodAreas)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    server.on("POST", QLatin1String(TKyHttpClient::TokenPath),
        FakeHttpResponse::json(
            200, R"({"code":0,"success":true,"data":{"token":"TOK-1234567890","expire_time":60}})"));
    ScriptedUi ui;
    // Service type 10 passes without a question. For 20, 40 and an unknown code the user is asked,
    // with a text of its own for each and the code added, and the answer No makes the check return
    // false.
    for (const auto& [type, reminder] : {std::pair {QStringLiteral("10"), QString()},
             std::pair {QStringLiteral("20"), QStringLiteral("跨越提醒：非优势地区！")},
             std::pair {QStringLiteral("40"),
                 QStringLiteral("跨越提醒：此地址不规范或者不完整，无法确定是否超区！")},
             std::pair {QStringLiteral("x"), QStringLiteral("跨越提醒：此目的地址异常！")}}) {
        server.on("POST", QLatin1String(TKyHttpClient::RouterPath),
            FakeHttpResponse::json(200,
                QStringLiteral(R"({"code":10000,"success":true,"data":[{"id":"1","serviceType":"%1"}]})")
                    .arg(type)
                    .toUtf8()));
        ui.Messages.clear();
        // Queued in advance, since CheckAreaStatus asks while it runs. Type 10 asks nothing and
        // would leave this answer lying for the next round, hence the clear below.
        ui.MessageAnswers.enqueue(7); // No
        TEwbMasterAction_Ky action;
        action.FInputContentRecord = Content();
        EXPECT_EQ(action.CheckAreaStatus(), reminder.isEmpty()) << type.toStdString();
        if (reminder.isEmpty()) {
            EXPECT_TRUE(ui.Messages.isEmpty());
            ui.MessageAnswers.clear();
            continue;
        }
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("目的地址异常"));
        EXPECT_TRUE(ui.Messages[0].Text.contains(reminder)) << ui.Messages[0].Text.toStdString();
        EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("提醒代码：") + type));
    }
    const QJsonObject area = QJsonDocument::fromJson(server.lastRequest().body)
                                 .object()
                                 .value("addressData")
                                 .toArray()
                                 .first()
                                 .toObject();
    EXPECT_EQ(area.value("id").toString(), QStringLiteral("1"));
}

TEST(SureClient, TokenCheckedRequestEndsWithTypeAndLogHidesCredentials)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    ScriptedUi ui;
    // Both lines must hold the same token of sufficient length: nine characters are refused, the
    // ten of tok4567890 pass. The pair abc and abd is short as well, yet the message names the
    // difference, so equality is tested before length.
    server.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=abcdefghi\r\nToken2=abcdefghi\r\n")));
    QString error;
    EXPECT_EQ(TSureTokenHttp::GetSureToken(error), QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("读取速尔AccessToken时失败，Token太短")))
        << error.toStdString();
    server.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=abc\r\nToken2=abd\r\n")));
    EXPECT_EQ(TSureTokenHttp::GetSureToken(error), QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("读取速尔AccessToken时失败，Token1和Token2不一致")));
    const QString token = QStringLiteral("tok4567890");
    server.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=%1\r\nToken2=%1\r\n").arg(token)));
    EXPECT_EQ(TSureConst::Token(), token);
    EXPECT_FALSE(server.lastRequest().query.isEmpty()); // against caching
    EXPECT_TRUE(ui.Messages.isEmpty());

    // The master row has an empty sonOfOddNum and carries the sorting data; the two other rows
    // repeat the master number and each add a child number.
    server.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path),
        FakeHttpResponse::json(200,
            R"({"success":true,"data":[{"waybillNum":"SU900","sonOfOddNum":"","disCenterName":"上海中心","destination":"浦东"},)"
            R"({"waybillNum":"SU900","sonOfOddNum":"SU901"},{"waybillNum":"SU900","sonOfOddNum":"SU902"}]})"));
    TEwbMasterAction_Sure action;
    action.FInputContentRecord = Content();
    // The 3 set here comes back in the request as casesNum.
    action.FPrintCopies = {3, mmMasteChild, 1};
    action.FHttpClient.token = TSureConst::Token();
    action.FillRequest();
    ASSERT_TRUE(action.FHttpClient.Post_ForGetEwbNo()) << action.FHttpClient.ErrorText().toStdString();
    const QString body = QString::fromUtf8(server.lastRequest().body);
    // The end is compared as text because the place of type counts, and a parsed object would not
    // show it.
    EXPECT_TRUE(body.endsWith(QStringLiteral(R"(,"remark":"轻放","type":"3"}})"))) << body.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(body.toUtf8()).object().value("params").toObject();
    // The category is not the goods name 衣服, the weight of 0.3kg goes out as 1.0, and the province
    // is cut from the front of the detailed address. The key has to be spelled just as the request
    // spells it.
    EXPECT_EQ(p.value("goodsCateogory").toString(), QStringLiteral("文件"));
    EXPECT_EQ(p.value("weight").toDouble(), 1.0);
    EXPECT_EQ(p.value("casesNum").toInt(), 3);
    EXPECT_EQ(p.value("receiverProv").toString(), QStringLiteral("上海市"));
    const QString log = scope.Log();
    for (const QString& secret : {scope.Settings.SureAppKey, scope.Settings.SureSecretKey, token})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    // Shows that the request was logged at all; without it the checks above would also pass on an
    // empty log.
    EXPECT_TRUE(log.contains(QStringLiteral("TSureHttpClient_NewMaster.Request")));

    // The outcome for the label: master, children, sorting data.
    QStringList errors;
    // Runs the same order once more through the base class, which fills FOutput from the answer:
    // the child numbers are joined with a comma, and the master row supplies number and allocation
    // name.
    ASSERT_TRUE(static_cast<TEwbDirectMasterAction&>(action).PostRequest(errors));
    EXPECT_EQ(action.FOutput.EwbNo, QStringLiteral("SU900"));
    EXPECT_EQ(action.FOutput.SureChildEwbNos, QStringLiteral("SU901,SU902"));
    EXPECT_EQ(action.FOutput.SureAllocateName, QStringLiteral("上海中心"));

    server.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path),
        FakeHttpResponse::json(200, R"({"success":false,"errorCode":"E9","notes":"网点不存在"})"));
    TSureHttpClient_NewMaster refused;
    EXPECT_FALSE(refused.Post_ForGetEwbNo());
    EXPECT_EQ(refused.FErrorList, QStringList {QStringLiteral("网点不存在(Code=E9)")});
}

// Each refusal also puts the cursor into the field it names on the
// waybill frame that asked.
TEST(SureClient, ContentCheckerRefusesCodAbove5000AndFreeCollect)
{
    ScriptedUi ui;
    TEwbSetup::InstallScreenHooks(); // the waybill screens' way of focusing a field
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    // Three fields the checkers can jump to and one they have no reason to touch. The object names
    // matter, as the expected focus is given by name.
    for (const char* name : {"EditCodMoney", "EditFreight", "EditMonthlyAccountNo", "EditOther"}) {
        auto* e = new QLineEdit(&frame);
        e->setObjectName(QLatin1String(name));
        layout->addWidget(e);
    }
    // Qt gives the keyboard focus within the active window, and focusWidget returns null without
    // one; so the frame is shown and activated before the first check.
    frame.show();
    QApplication::setActiveWindow(&frame);
    auto* other = frame.findChild<QLineEdit*>(QStringLiteral("EditOther"));
    auto focused
        = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    struct Case {
        QString cod, payment, freight;
        bool valid;
        QString caption, focus;
    };
    // The limit itself is allowed: 5000 passes and 5000.01 does not. With 到付 a freight of 0 is
    // refused and 12 is accepted.
    const QList<Case> cases {{QStringLiteral("5000"), QStringLiteral("寄付"), {}, true, {}, "EditOther"},
        {QStringLiteral("5000.01"), QStringLiteral("寄付"), {}, false, QStringLiteral("带收货款金额过大"),
            "EditCodMoney"},
        {{}, QStringLiteral("到付"), QStringLiteral("0"), false, QStringLiteral("到付运费必须大于0"),
            "EditFreight"},
        {{}, QStringLiteral("到付"), QStringLiteral("12"), true, {}, "EditOther"}};
    for (const Case& c : cases) {
        ui.Messages.clear();
        // Puts the cursor aside before each check, so EditOther still having it means that the
        // checker moved nothing.
        other->setFocus();
        TEwbContentChecker_Sure checker;
        checker.FCaller = &frame;
        checker.FContentRecord.CodMoney = c.cod;
        checker.FContentRecord.PaymentValue = c.payment;
        checker.FContentRecord.Freight = c.freight;
        EXPECT_EQ(checker.DoCheck_IsValid(), c.valid) << c.cod.toStdString();
        // value(0) gives a default record when no message came, and so an empty caption for the
        // valid cases.
        EXPECT_EQ(ui.Messages.value(0).Caption, c.caption);
        EXPECT_EQ(focused(), c.focus) << c.cod.toStdString();
    }
    // For this checker the payment value 10 requires a monthly account number, and the record is
    // left without one.
    TEwbContentChecker_003_Ky ky;
    ky.FCaller = &frame;
    ky.FContentRecord.PaymentValue = QStringLiteral("10");
    ui.Messages.clear();
    other->setFocus();
    EXPECT_FALSE(ky.DoCheck_IsValid());
    EXPECT_EQ(ui.Messages.value(0).Text, QStringLiteral("付款方式为寄方付时，请填写月结账号！"));
    EXPECT_EQ(focused(), QStringLiteral("EditMonthlyAccountNo"));
}

TEST(UnitopClient, OrderUnderRequestOrderWithTypeAfterMailNo)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    server.on("POST", QStringLiteral("//ApexOrder/Orders.aspx"),
        FakeHttpResponse::text(200,
            QStringLiteral(
                "<Response><mailNo>UT7001</mailNo><mcitycode>杭州</mcitycode><dcitycode>上海</dcitycode>"
                "<success>true</success></Response>"),
            "text/xml"));
    TEwbMasterAction_Unitop action;
    action.FInputContentRecord = Content();
    // Goods name and remark are chosen to test the writer: the ampersand needs CDATA, and the
    // remark contains the text ORDER_TYPE, which must come through untouched while the order type
    // itself appears as the element type.
    action.FInputContentRecord.GoodsName = QStringLiteral("A&B 配件");
    action.FInputContentRecord.Remark = QStringLiteral("含ORDER_TYPE字样");
    action.FillRequest();
    ASSERT_TRUE(action.FHttpClient.Post_ForGetEwbNo())
        << action.FHttpClient.ErrorText().toStdString() << server.lastRequest().path.toStdString();
    const FakeHttpRequest rq = server.lastRequest();
    // The order path keeps its doubled slash on the wire.
    EXPECT_EQ(rq.path, QStringLiteral("//ApexOrder/Orders.aspx"));
    EXPECT_EQ(rq.formValue(QStringLiteral("type")), QStringLiteral("online"));
    // Unlike the Yunda order, this XML travels as plain text in the form field, so it can be
    // compared without decoding.
    const QString xml = rq.formValue(QStringLiteral("Logistics_interface"));
    EXPECT_TRUE(
        xml.startsWith(QStringLiteral("<RequestOrder>\r\n  <logisticProviderID>UAPEX</logisticProviderID>")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<mailNo></mailNo>\r\n  <type>1</type>\r\n  <ecCompanyId>UT-CO</ecCompanyId>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<remark>含ORDER_TYPE字样</remark>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<itemName><![CDATA[A&B 配件]]></itemName>")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</RequestOrder>")));
    EXPECT_EQ(action.FHttpClient.FResponse.dcitycode, QStringLiteral("上海"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<customerId>UT-KEY</customerId>")));
    EXPECT_FALSE(scope.Log().contains(QStringLiteral("UT-KEY"))) << scope.Log().toStdString();

    // The root element is another one and False is written with a capital, and the answer is still
    // understood as a refusal. Remarks is empty, and the second error line is empty too.
    server.on("POST", QStringLiteral("//ApexOrder/Orders.aspx"),
        FakeHttpResponse::text(200, QStringLiteral("<x><success>False</success><Remarks></Remarks></x>")));
    TUnitopHttpClient_NewMaster refused;
    // Takes over the request filled above, as no action fills one for this client.
    refused.FRequest = action.FHttpClient.FRequest;
    EXPECT_FALSE(refused.Post_ForGetEwbNo());
    EXPECT_EQ(
        refused.FErrorList, QStringList({QStringLiteral("全一服务器返回失败，success=False"), QString()}));
}

} // namespace courierclientstest_detail

namespace courierclientstest_detail {

// A courier's answer stored with a record is read back as when it arrived:
// the number and the routing the label shows; an answer that did not give a
// number (a refusal, a broken text, nothing kept) gives none, so the record
// is never drawn on a guess. No request is sent for either.
TEST(DirectCouriers, StoredAnswersReadBackTheirNumberAndRoutingOrNothing)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    CourierScope scope(server.baseUrl());
    // Create makes a new action for each case, so nothing read from one answer can show up in the
    // next.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TEwbDirectMasterAction>()> Create;
        QString Answer;
        QString EwbNo; // "" when the answer must be refused
        TEwbLabelField Field;
        QString Shown;
    };
    // Turns the raw pointer to a courier's action into an owning pointer to the common base, so
    // that one function type fits all cases.
    const auto make = [](auto* AAction) { return std::unique_ptr<TEwbDirectMasterAction>(AAction); };
    const QList<Case> cases {
        {"Anneng", [&] { return make(new TEwbMasterAction_Anneng); },
            R"({"result":true,"resultInfo":"{\"ewbNo\":\"AN1\",\"destSiteName\":\"浦东站\",\"paintMarker\":\"沪-7\"}"})",
            QStringLiteral("AN1"), TEwbLabelField::EwbPrintMarker, QStringLiteral("沪-7")},
        {"Anneng refused", [&] { return make(new TEwbMasterAction_Anneng); },
            R"({"result":false,"resultcode":"E01","reason":"客户编码错误"})", QString(),
            TEwbLabelField::EwbNo, QString()},
        {"Ky", [&] { return make(new TEwbMasterAction_Ky); },
            R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY9","network":"深圳宝安","areaCode":"A755"}]})",
            QStringLiteral("KY9"), TEwbLabelField::EwbDestAreaCode, QStringLiteral("A755")},
        {"Ky failed call", [&] { return make(new TEwbMasterAction_Ky); },
            R"({"code":20001,"success":false,"data":[{"waybillNumber":"KY9"}]})", QString(),
            TEwbLabelField::EwbNo, QString()},
        {"Sure", [&] { return make(new TEwbMasterAction_Sure); },
            R"({"success":true,"data":[{"waybillNum":"SU7","disCenterName":"上海中心","destination":"浦东"}]})",
            QStringLiteral("SU7"), TEwbLabelField::EwbAllocateName, QStringLiteral("上海中心")},
        {"Sure broken", [&] { return make(new TEwbMasterAction_Sure); }, R"({"success":true,"data":[)",
            QString(), TEwbLabelField::EwbNo, QString()},
        {"Unitop", [&] { return make(new TEwbMasterAction_Unitop); },
            QStringLiteral("<r><mailNo>UT8</mailNo><dcitycode>上海</dcitycode><success>true</success></r>"),
            QStringLiteral("UT8"), TEwbLabelField::EwbDestSiteName, QStringLiteral("上海")},
        {"Unitop nothing kept", [&] { return make(new TEwbMasterAction_Unitop); }, QString(), QString(),
            TEwbLabelField::EwbNo, QString()},
    };
    // The failed Ky call carries a number in its data and is still refused, since the call itself
    // reports failure. The broken Sure answer stops inside its array and gives nothing either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto action = c.Create();
        const bool read = action->ReadStoredAnswer(c.Answer);
        EXPECT_EQ(read, !c.EwbNo.isEmpty());
        // A refused answer ends the round here; number and label values are compared only for
        // answers that could be read.
        if (!read)
            continue;
        EXPECT_EQ(action->FOutput.EwbNo, c.EwbNo);
        TEwbLabelJob job;
        job.Values = action->LabelValues();
        EXPECT_EQ(job.ValueOf(c.Field), c.Shown);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace courierclientstest_detail
