#include "EwbTestSupport.h"
#include "ewb/model/CainiaoTemplates.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace cainiaogatewaytest_detail {

const QString kPath = QStringLiteral("/gateway/link.do");

// The form's field names in the order they were sent.
QStringList FieldNames(const QByteArray& ABody)
{
    QStringList names;
    for (const QByteArray& pair : ABody.split('&'))
        names << QString::fromLatin1(pair.left(pair.indexOf('=')));
    return names;
}

} // namespace cainiaogatewaytest_detail

using cainiaogatewaytest_detail::kPath;

TEST(CainiaoGateway, SendsFourSignedFieldsInOrderWithThePerApiTokenAndLogsNoSecret)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.on("POST", kPath,
        FakeHttpResponse::json(200,
            R"({"success":true,"waybillCloudPrintResponseList":[{"waybillCode":"SF1001","printData":"{\"a\":1}","objectId":"o1"}]})"));
    ewbtest::GatewayScope scope(server.baseUrl());
    scope.Tokens[QStringLiteral("TMS_WAYBILL_GET")] = QStringLiteral("APITOKEN-55e1b0d4");

    TCainiaoHttpClient_TmsWaybillGet client;
    client.FRequestData.cpCode = QStringLiteral("SF");
    client.FRequestData.sender.name = QStringLiteral("张三");
    client.FRequestData.tradeOrderInfoDto.itemName = QStringLiteral("衣服");
    client.FRequestData.tradeOrderInfoDto.itemCount = 1;
    ASSERT_TRUE(client.Post_ForGetEwbNo(15)) << client.ErrorText().toStdString();
    ASSERT_EQ(client.Response()->waybillCloudPrintResponseList.size(), 1);
    EXPECT_EQ(client.Response()->success, QStringLiteral("true"));
    EXPECT_EQ(client.Response()->waybillCloudPrintResponseList[0].printData, QStringLiteral(R"({"a":1})"));

    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(cainiaogatewaytest_detail::FieldNames(rq.body),
        QStringList({QStringLiteral("msg_type"), QStringLiteral("data_digest"),
            QStringLiteral("logistic_provider_id"), QStringLiteral("logistics_interface")}));
    EXPECT_EQ(rq.formValue(QStringLiteral("msg_type")), QStringLiteral("TMS_WAYBILL_GET"));
    EXPECT_EQ(rq.formValue(QStringLiteral("logistic_provider_id")), QStringLiteral("APITOKEN-55e1b0d4"));
    // Every member, in declaration order, empty texts as "".
    const QString json = rq.formValue(QStringLiteral("logistics_interface"));
    EXPECT_EQ(json,
        QStringLiteral(
            R"({"cpCode":"SF","sender":{"address":{"province":"","city":"","district":"","town":"",)"
            R"("detail":""},"name":"张三","mobile":"","phone":""},"tradeOrderInfoDtos":[{)"
            R"("logisticsServices":"","objectId":"","orderInfo":{"orderChannelsType":"",)"
            R"("tradeOrderList":[""]},"packageInfo":{"items":[{"name":"衣服","count":1}],"volume":0,)"
            R"("weight":0},"recipient":{"address":{"province":"","city":"","district":"","town":"",)"
            R"("detail":""},"name":"","mobile":"","phone":""},"templateUrl":"","userId":1001}]})"));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((json + scope.Secret).toUtf8(), QCryptographicHash::Md5).toBase64());
    EXPECT_EQ(rq.formValue(QStringLiteral("data_digest")), digest);

    // Another API falls back to the main token.
    TCainiaoHttpClient_TmsWaybillSubscriptionQuery query;
    server.on("POST", kPath, FakeHttpResponse::json(200, R"({"success":"true"})"));
    ASSERT_TRUE(query.Post_ForQuerySubscription(4000));
    EXPECT_EQ(server.lastRequest().formValue(QStringLiteral("logistic_provider_id")),
        QStringLiteral("MAINTOKEN-7f3a9c21"));

    const QString log = scope.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("TCainiaoHttpClient_TmsWaybillGet.FRequestDataText")));
    EXPECT_TRUE(log.contains(QStringLiteral("SF1001")));
    EXPECT_FALSE(log.contains(QStringLiteral("APITOKEN-55e1b0d4")));
    EXPECT_FALSE(log.contains(QStringLiteral("MAINTOKEN-7f3a9c21")));
    EXPECT_FALSE(log.contains(digest));
    EXPECT_FALSE(log.contains(QString::fromLatin1(QUrl::toPercentEncoding(digest))));
}

TEST(CainiaoGateway, AnswersBecomeTheUsersLines)
{
    struct Case {
        const char* name;
        FakeHttpResponse answer;
        bool ok;
        QStringList lines; // the first lines of ErrorText, in order
    };
    const QString advice = QStringLiteral("菜鸟通行证过期，请点击【菜鸟通行证续期】");
    const QList<Case> cases = {
        {"denied pass",
            FakeHttpResponse::json(
                200, R"({"success":"false","errorMsg":"鉴权失败:Invoke is denied by LCP"})"),
            false, {QStringLiteral("鉴权失败:Invoke is denied by LCP"), QString(), advice}},
        {"Boolean false with blanks",
            FakeHttpResponse::json(200, R"({ "success" : false, "errorMsg" : "余额不足" })"), false,
            {QStringLiteral("余额不足")}},
        {"string true with blanks", FakeHttpResponse::json(200, R"({ "success" : " true " })"), true, {}},
        {"no success member", FakeHttpResponse::json(200, R"({"errorCode":""})"), true, {}},
        {"status 204", FakeHttpResponse::text(204, QString()), false, {QStringLiteral("Http异常代码204")}},
        {"empty answer", FakeHttpResponse::json(200, "  "), false,
            {QStringLiteral("菜鸟服务器返回的ResponseText为空")}},
        {"not JSON", FakeHttpResponse::text(200, QStringLiteral("<html>busy</html>")), false,
            {QStringLiteral("菜鸟服务器返回的ResponseText不是有效的Json格式"),
                QStringLiteral("<html>busy</html>")}},
    };
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope scope(server.baseUrl());
    for (const Case& c : cases) {
        server.on("POST", kPath, c.answer);
        TCainiaoHttpClient_TmsWaybillDiscard client;
        EXPECT_EQ(client.Post_ForDiscard(5000), c.ok) << c.name;
        EXPECT_EQ(client.ErrorList().mid(0, c.lines.size()), c.lines) << c.name;
    }

    // A server error names its status line; a member of the wrong type fails the reading.
    server.on("POST", kPath, FakeHttpResponse::text(500, QStringLiteral("oops")));
    TCainiaoHttpClient_TmsWaybillDiscard failed;
    EXPECT_FALSE(failed.Post_ForDiscard(5000));
    EXPECT_TRUE(failed.ErrorText().startsWith(QStringLiteral("数据发送到菜鸟服务器时发生异常，")));
    EXPECT_TRUE(failed.ErrorText().contains(QStringLiteral("500")));
    EXPECT_TRUE(failed.ErrorText().contains(QStringLiteral("网络不给力，请重试")));
    server.on("POST", kPath, FakeHttpResponse::json(200, R"({"success":"true","discardResult":7})"));
    TCainiaoHttpClient_TmsWaybillDiscard mismatch;
    EXPECT_FALSE(mismatch.Post_ForDiscard(5000));
    EXPECT_TRUE(mismatch.ErrorText().startsWith(
        QStringLiteral("DeJson失败，解析菜鸟服务器返回的ResponseText时失败，字段类型声明不匹配")));
    server.on("POST", kPath,
        FakeHttpResponse::json(200, R"({"success":"true","discardResult":"false","errorMsg":"已揽收"})"));
    TCainiaoHttpClient_TmsWaybillDiscard refused;
    EXPECT_FALSE(refused.Post_ForDiscard(5000));
    EXPECT_EQ(refused.ErrorList(), QStringList({QStringLiteral("已揽收")}));
}

TEST(CainiaoGateway, RefusesUnsafeRootsMissingTokensAndNeverShowsATokenWhole)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    {
        ewbtest::GatewayScope scope(QStringLiteral("http://gateway.example.com"));
        TCainiaoHttpClient_TmsWaybillGet client;
        EXPECT_FALSE(client.Post_ForGetEwbNo(15000));
        EXPECT_TRUE(client.ErrorText().contains(QStringLiteral("https")));
    }
    {
        ewbtest::GatewayScope scope(server.baseUrl());
        scope.Tokens.clear();
        TCainiaoHttpClient_TmsWaybillGet client;
        EXPECT_FALSE(client.Post_ForGetEwbNo(15000));
        EXPECT_EQ(client.ErrorList(),
            QStringList({QStringLiteral("菜鸟电子面单Accesstoken为空，请先开通菜鸟电子面单！")}));
    }
    EXPECT_EQ(server.requestCount(), 0);
    ewbtest::GatewayScope scope(server.baseUrl());
    server.on("POST", kPath,
        FakeHttpResponse::json(200, R"({"success":"false","errorMsg":"token MAINTOKEN-7f3a9c21 无效"})"));
    TCainiaoHttpClient_TmsWaybillGet client;
    EXPECT_FALSE(client.Post_ForGetEwbNo(15000));
    EXPECT_FALSE(client.ErrorText().contains(QStringLiteral("MAINTOKEN-7f3a9c21")));
    EXPECT_TRUE(client.ErrorText().contains(QStringLiteral("MAIN***")));
}

TEST(CainiaoGateway, SubscriptionAnswerReadsIntoItsRecords)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope scope(server.baseUrl());
    server.on("POST", kPath,
        FakeHttpResponse::json(200,
            R"({"success":"true","waybillApplySubscriptionCols":[)"
            R"({"cpCode":"YTO","cpType":"1","branchAccountCols":[{"branchCode":"B1","quantity":"12",)"
            R"("shippAddressCols":[{"province":"浙江省","city":"杭州市","district":"西湖区","detail":"文三路1号"},)"
            R"({"detail":"仓库2"}],"serviceInfoCols":[]}]},)"
            R"({"cpCode":"SF","branchAccountCols":[{},{}]},{"cpCode":"YTO","branchAccountCols":[]}]})"));
    TCainiaoSubscription subscription;
    ASSERT_TRUE(subscription.ReadFromWebUsingHttp());
    EXPECT_TRUE(subscription.IsCalled);
    QStringList addresses;
    EXPECT_TRUE(subscription.GetAddressStrings(QStringLiteral("yto"), addresses));
    EXPECT_EQ(
        addresses, QStringList({QStringLiteral("浙江省杭州市西湖区文三路1号"), QStringLiteral("仓库2")}));
    EXPECT_EQ(subscription.Companies[0].branchAccountCols[0].shippAddressCols[1].DisplayText(),
        QStringLiteral(" [省]  \\  [市]  \\  [县]  \\ 仓库2"));

    T_Response_TmsWaybillSubscriptionQuery answer;
    answer.waybillApplySubscriptionCols = subscription.Companies;
    EXPECT_EQ(answer.GetBranchCount(), 3);
    EXPECT_EQ(answer.GetCpCodes(), QStringLiteral("YTO,SF"));
    EXPECT_EQ(T_Response_TmsWaybillSubscriptionQuery().GetBranchCount(), 0);

    // A failed query is not repeated by itself.
    server.on("POST", kPath, FakeHttpResponse::text(503, QStringLiteral("busy")));
    TCainiaoSubscription offline;
    EXPECT_FALSE(offline.ReadFromWebUsingHttp());
    EXPECT_TRUE(offline.IsCalled);
    EXPECT_TRUE(offline.Companies.isEmpty());
}

TEST(CainiaoGateway, CustomAreasAreFetchedOnceAndAMissingOneIsShown)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope scope(server.baseUrl());
    server.on("POST", kPath,
        FakeHttpResponse::json(200,
            R"({"success":"true","isvTemplates":[{"templateName":"002_二联单_100x40","templateUrl":"https://t/a"}]})"));
    ScriptedUi ui;
    TCainiaoIsvCustomAreaTemplateList list;
    ScopedSlot<TCainiaoIsvCustomAreaTemplateList> slot {CainiaoIsvCustomAreaTemplateListSlot(), &list};
    using U = TCainiaoIsvCustomAreaTemplateUtils;
    EXPECT_TRUE(U::Check_IsValidCustomAreaTemplateUrl(QString()));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(U::Check_IsValidCustomAreaTemplateUrl(QStringLiteral("002_二联单_100X40")));
    EXPECT_TRUE(U::Check_IsValidCustomAreaTemplateUrl(QStringLiteral("002_二联单_100x40")));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().formValue(QStringLiteral("logistics_interface")),
        QStringLiteral(R"({"templateType":"6"})"));
    EXPECT_EQ(list.GetUrl_ByName(QStringLiteral("002_二联单_100x40")), QStringLiteral("https://t/a"));
    EXPECT_FALSE(U::Check_IsValidCustomAreaTemplateUrl(QStringLiteral("001_一联单_70x30")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("菜鸟电子面单自定义区模板URL为空，请重试！")));
    server.on("POST", kPath, FakeHttpResponse::text(502, QStringLiteral("down")));
    EXPECT_FALSE(U::Check_IsValidCustomAreaTemplateUrl(QStringLiteral("001_一联单_70x30")));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(
        ui.Messages[1].Text.startsWith(QStringLiteral("无法从菜鸟网站读取自定义区模板URL，请重试！")));
    EXPECT_EQ(list.Count(), 1); // a failed reading keeps what was there

    // Mapping IDs beyond 32 bits arrive whole.
    QString error;
    const auto areas = TCainiaoJsonReader::ReadRecord<T_Response_CloudPrintSellerCustomAreas>(
        QJsonDocument::fromJson(R"({"data":[{"cpCode":"SF","standardTemplateDOs":[{"customAreas":[)"
                                R"({"customAreaName":"n","customAreaMappingId":9007199254740001}]}]}]})")
            .object(),
        error);
    ASSERT_TRUE(areas) << error.toStdString();
    EXPECT_EQ(areas->data[0].standardTemplateDOs[0].customAreas[0].customAreaMappingId, 9007199254740001LL);
}
