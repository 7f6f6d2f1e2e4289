#include "ewb/model/CainiaoAuth.h"

#include "EwbTestSupport.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "bill/BillDbTest.h"
#include "data/firebird/FbStatement.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/screens/CainiaoAccountDialogs.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace cainiaoauthtest {

const QString kExchange = QStringLiteral("/api/permission/exchangeToken.do");

QByteArray TokensReply(const QStringList& AApis)
{
    QStringList items;
    for (const QString& api : AApis)
        items << QStringLiteral(R"({"accessCode":"c1","accessToken":"TOKEN-%1-SECRETVALUE","apiId":"%1",)"
                                R"("grantBy":"u","principal":"p","expireDate":"2027-12-14 10:30:00"})")
                     .arg(api);
    return QStringLiteral(R"({"success":true,"accessTokens":[%1]})")
        .arg(items.join(QLatin1Char(',')))
        .toUtf8();
}

class CainiaoAuthTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(server.start());
        gateway = std::make_unique<ewbtest::GatewayScope>(server.baseUrl());
        TCainiaoAuthSettings s;
        s.GrantRoot = server.baseUrl();
        s.ExchangeRoot = server.baseUrl();
        TCainiaoAuthSettings::SetCurrent(s);
        if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
            ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
            db.CommitTrans();
        }
        sys.Setting()->Cainiao->AccessToken = QStringLiteral("OLD-TOKEN");
    }
    void TearDown() override
    {
        TCainiaoAuthSettings::ResetCurrent();
        gateway.reset();
        BillDbTest::TearDown();
    }
    QString StoredSettingText()
    {
        QString stored;
        connection.OpenSql(QStringLiteral("select SettingText from t_Sys where ID=1"), TAnyDBBindValues(),
            [&stored](fb::Statement& st) {
                if (st.fetch())
                    stored = st.value(0).toString();
            });
        return stored;
    }

    ScriptedUi ui;
    FakeHttpServer server;
    std::unique_ptr<ewbtest::GatewayScope> gateway;
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
};

// The exchange: code, key and signature as the platform checks them, the
// tokens stored at once and shown masked.
TEST_F(CainiaoAuthTest, TheExchangeSignsTheCodeStoresEveryTokenAndShowsThemMasked)
{
    // The linked account then takes the platform's standard templates.
    TCainiaoResPartnerList partners;
    partners.LoadFromRes_Auto();
    ScopedSlot<TCainiaoResPartnerList> partnerSlot {CainiaoResPartnerListSlot(), &partners};
    TCainiaoTemplateList cainiao;
    ScopedSlot<TCainiaoTemplateList> cainiaoSlot {CainiaoTemplateListSlot(), &cainiao};
    const QString sfUrl = QStringLiteral("https://cloudprint.cainiao.com/template/standard/201/7");
    server.on("POST", QStringLiteral("/gateway/link.do"),
        FakeHttpResponse::json(200,
            QStringLiteral(
                R"({"success":true,"data":[{"cpCode":"SF","standardTemplateDOs":[)"
                R"({"standardWaybillType":"1","standardTemplateUrl":"%1","standardTemplateName":"顺丰标准面单"}]}]})")
                .arg(sfUrl)
                .toUtf8()));
    server.on("GET", kExchange,
        FakeHttpResponse::json(
            200, TokensReply({QStringLiteral("TMS_WAYBILL_GET"), QStringLiteral("TMS_WAYBILL_DISCARD")})));
    const QString code = QStringLiteral("a&b=c");
    ASSERT_TRUE(TGetAccessToken_UI::GetAccessTokens(nullptr, code)) << ui.LastMessage().toStdString();

    // The exchange, then the standard templates asked of the gateway.
    const FakeHttpRequest rq = server.requests().value(0);
    EXPECT_EQ(rq.queryValue(QStringLiteral("accessCode")), code) << rq.query.toStdString();
    EXPECT_EQ(rq.queryValue(QStringLiteral("isvAppKey")), QStringLiteral("123456"));
    const QString sign = QString::fromLatin1(QCryptographicHash::hash(
        (code + QStringLiteral(",123456,") + gateway->Secret).toUtf8(), QCryptographicHash::Md5)
                                                 .toHex());
    EXPECT_EQ(rq.queryValue(QStringLiteral("sign")), sign);
    EXPECT_EQ(sign, sign.toLower());

    const TSettingField_Cainiao& c = *sys.Setting()->Cainiao;
    EXPECT_EQ(c.AccessToken, QStringLiteral("TOKEN-TMS_WAYBILL_GET-SECRETVALUE"));
    EXPECT_EQ(c.GetExpireDateString(), QStringLiteral("2027-12-14 10:30"));
    EXPECT_EQ(c.ApiTokenList()->Count(), 2);
    EXPECT_TRUE(StoredSettingText().contains(QStringLiteral("TOKEN-TMS_WAYBILL_DISCARD-SECRETVALUE")));

    const QString shown = ui.LastMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("恭喜，关联成功！"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("有效期到 2027-12-14 10:30")));
    EXPECT_FALSE(shown.contains(QStringLiteral("SECRETVALUE"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("菜鸟标准模板已更新"))) << shown.toStdString();
    ASSERT_NE(cainiao.Find_ByTemplateID(88010101), nullptr);
    EXPECT_EQ(cainiao.Find_ByTemplateID(88010101)->StandardTemplateUrl, sfUrl);
    EXPECT_FALSE(cainiao.Find_ByTemplateID(88010101)->PlaceholderUrl);
    EXPECT_TRUE(StoredSettingText().contains(sfUrl));
    const QString log = gateway->Log();
    EXPECT_TRUE(log.contains(QStringLiteral("CainiaoGetAccessToken.Response"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("SECRETVALUE"))) << log.toStdString();
    // The exchange's own entry: a separator, its head, then the platform's answer.
    const QStringList lines = log.split(QStringLiteral("\r\n"));
    const qsizetype head = lines.indexOf(QRegularExpression(
        QStringLiteral(".* Unit_CainiaoHttp_GetAccessToken\\.pas TGetAccessToken_UI\\.ResponseText$")));
    ASSERT_GT(head, 0) << log.toStdString();
    EXPECT_TRUE(lines[head - 1].startsWith(QStringLiteral("-----"))) << log.toStdString();
    ASSERT_LT(head + 1, lines.size());
    EXPECT_TRUE(lines[head + 1].contains(QStringLiteral(R"("apiId":"TMS_WAYBILL_DISCARD")")))
        << log.toStdString();
}

// A build without the platform's application key says where to set it
// instead of opening a grant address the platform refuses.
TEST_F(CainiaoAuthTest, WithoutAnApplicationKeyLinkingSaysWhereToSetIt)
{
    TCainiaoSettings s = TCainiaoSettings::Current();
    s.AppKey.clear();
    TCainiaoSettings::SetCurrent(s);
    EXPECT_FALSE(TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(nullptr));
    EXPECT_FALSE(TDlgAssoVrelWin10_UI::Show(nullptr));
    ASSERT_EQ(ui.Messages.size(), 2);
    for (const ShownMessage& m : ui.Messages) {
        EXPECT_TRUE(m.Text.startsWith(QStringLiteral("未配置菜鸟应用密钥"))) << m.Text.toStdString();
        EXPECT_TRUE(m.Text.contains(QStringLiteral("ManualConfig.ini")));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Every refused reply leaves the stored token as it was and says why.
TEST_F(CainiaoAuthTest, ARefusedReplyStoresNothingAndSaysWhy)
{
    const struct {
        QByteArray reply;
        QString message;
    } cases[] = {
        {TokensReply({QStringLiteral("TMS_WAYBILL_DISCARD"), QStringLiteral("TMS_WAYBILL_SUBSCRIPTION_QUERY"),
             QStringLiteral("CLOUDPRINT_ISV_TEMPLATES")}),
            QStringLiteral("调用Cainiao.GetAccessToken出错，没有TMS_WAYBILL_GET的记录")},
        {R"({"success":false,"state":"9","errorMsg":"accessCode expired","desc":""})",
            QStringLiteral("accessCode expired")},
        {R"({"success":false,"accessTokens":[]})",
            QStringLiteral("调用Cainiao.GetAccessToken出错，返回的success=false")},
        {R"({"success":true,"accessTokens":[]})",
            QStringLiteral("调用Cainiao.GetAccessToken出错，返回的AccessToken个数为0")},
        {"<html>busy</html>", QStringLiteral("调用Cainiao.GetAccessToken出错，返回的内容不是json")},
        {"  ", QStringLiteral("调用Cainiao.GetAccessToken出错，返回的内容为空")},
    };
    for (const auto& c : cases) {
        server.on("GET", kExchange, FakeHttpResponse::json(200, c.reply));
        EXPECT_FALSE(TGetAccessToken_UI::GetAccessTokens(nullptr, QStringLiteral("CODE1")));
        EXPECT_EQ(ui.LastMessage(), c.message) << c.reply.toStdString();
        EXPECT_EQ(sys.Setting()->Cainiao->AccessToken, QStringLiteral("OLD-TOKEN"));
    }
    EXPECT_FALSE(StoredSettingText().contains(QStringLiteral("SECRETVALUE")));

    // A server that answers with an error status is said in the user's words, its status after them.
    server.on("GET", kExchange, FakeHttpResponse::json(404, "{}"));
    EXPECT_FALSE(TGetAccessToken_UI::GetAccessTokens(nullptr, QStringLiteral("CODE1")));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("获取菜鸟通行证失败")))
        << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("404"))) << ui.LastMessage().toStdString();
    EXPECT_EQ(sys.Setting()->Cainiao->AccessToken, QStringLiteral("OLD-TOKEN"));

    // An address that is neither https nor this computer is never asked.
    const int asked = server.requestCount();
    TCainiaoAuthSettings s;
    s.ExchangeRoot = QStringLiteral("http://203.0.113.9");
    TCainiaoAuthSettings::SetCurrent(s);
    EXPECT_FALSE(TGetAccessToken_UI::GetAccessTokens(nullptr, QStringLiteral("CODE1")));
    EXPECT_EQ(server.requestCount(), asked);
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("Http网络异常"));
}

// What the association dialogs read from the grant page and the user.
TEST_F(CainiaoAuthTest, CodesAreReadFromPastedTypedTextsAndTheCallbackAddress)
{
    EXPECT_EQ(TAssoVrelUtils::CodeOfPastedText(QStringLiteral("临时令牌：ABC")), QStringLiteral("ABC"));
    EXPECT_EQ(TAssoVrelUtils::CodeOfPastedText(QStringLiteral("：ABC")), QStringLiteral("ABC"));
    EXPECT_EQ(TAssoVrelUtils::CodeOfTypedText(QStringLiteral("临时令牌:XYZ ")), QStringLiteral("XYZ"));
    EXPECT_EQ(TAssoVrelUtils::CodeOfTypedText(QStringLiteral("临时令牌：XYZ")), QStringLiteral("XYZ"));
    const QString callback = TAssoVrelUtils::VrelCallbackUrl_NoAnchor();
    EXPECT_TRUE(callback.endsWith(QStringLiteral("/CainiaoAuth/AssoCallBack")));
    EXPECT_FALSE(callback.contains(QStringLiteral("//CainiaoAuth")));
    EXPECT_EQ(TAssoVrelUtils::AccessCodeOfUrl(callback + QStringLiteral("?x=1&accessCode=Q77")),
        QStringLiteral("Q77"));
    EXPECT_EQ(TAssoVrelUtils::AccessCodeOfUrl(callback + QStringLiteral("?accessCode=Q78&y=2")),
        QStringLiteral("Q78"));

    const QUrlQuery grant(QUrl(TAssoVrelUtils::MakeAssoEntranceUrl_WinXP()).query());
    EXPECT_EQ(grant.queryItemValue(QStringLiteral("ext")), QStringLiteral("WinXP"));
    EXPECT_EQ(grant.queryItemValue(QStringLiteral("redirectUrl"), QUrl::FullyDecoded),
        TAssoVrelUtils::VrelCallbackUrl_WithAnchor());
}

// The account lines of the set-up wizard.
TEST_F(CainiaoAuthTest, TheWizardTellsTheDaysLeftOrPastAndListsDifferingTokens)
{
    const TDateTime today = dtv::EncodeDate(2026, 12, 14);
    EXPECT_EQ(TCainiaoAccountTexts::DaysText(today + 10.5, today), QStringLiteral("还剩10天"));
    EXPECT_EQ(
        TCainiaoAccountTexts::DaysText(today - 3, today), QStringLiteral("通行证已经过期！过期3天！！"));

    TSettingField_Cainiao c;
    EXPECT_EQ(TCainiaoAccountTexts::TokenLines(c, today).value(1),
        QStringLiteral("菜鸟账号通行证为空，无法使用菜鸟电子面单。"));
    TMyUtils::ApplyApiTokens(c,
        {{QString(), QStringLiteral("SAME-TOKEN-0001"), QStringLiteral("TMS_WAYBILL_GET"), QString(),
            QString(), today + 10.5}});
    EXPECT_EQ(TCainiaoAccountTexts::TokenLines(c, today).last(),
        QStringLiteral("通行证有效期到：2026-12-24 12:00，还剩10天"));
    TMyUtils::ApplyApiTokens(c,
        {{QString(), QStringLiteral("TOKEN-A-0000001"), QStringLiteral("TMS_WAYBILL_GET"), QString(),
             QString(), today},
            {QString(), QStringLiteral("TOKEN-B-0000002"), QStringLiteral("TMS_WAYBILL_DISCARD"), QString(),
                QString(), today}});
    const QStringList lines = TCainiaoAccountTexts::TokenLines(c, today);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TMS_WAYBILL_GET"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("TOKE****0001  有效期到2026-12-14 00:00")))
        << lines[2].toStdString();
}

// The wizard's first page lists the steps, the print component's download
// and the help articles under their headings; a link opens its page.
TEST_F(CainiaoAuthTest, TheWizardsFirstPageOffersTheStepsTheDownloadAndTheHelp)
{
    TDlgRegisterCainiaoSteps_UI::PauseMs() = 0;
    TDlgRegisterCainiaoSteps dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.tsSteps);
    QStringList texts;
    QLabel* download = nullptr;
    for (QLabel* l : dlg.tsSteps->findChildren<QLabel*>()) {
        const QString text = QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        if (text.startsWith(QStringLiteral("开通步骤")) || text.startsWith(QStringLiteral("步骤"))
            || text.startsWith(QStringLiteral("下载")) || text.startsWith(QStringLiteral("帮助")))
            texts << text;
        if (text == QStringLiteral("下载安装菜鸟CAINIAO打印组件"))
            download = l;
    }
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("开通步骤："), QStringLiteral("步骤1、打开菜鸟官网，注册菜鸟账号"),
            QStringLiteral("步骤2、用菜鸟账号登录，订购快递公司"),
            QStringLiteral("步骤3、用菜鸟账号登录，关联菜鸟账号，获取菜鸟通行证"),
            QStringLiteral("步骤4、菜鸟通行证续期"), QStringLiteral("下载链接："),
            QStringLiteral("下载安装菜鸟CAINIAO打印组件"), QStringLiteral("帮助链接："),
            QStringLiteral("帮助1、如何开通菜鸟电子面单"),
            QStringLiteral("帮助2、菜鸟通行证有效期一年，过期了，怎么办")}));
    ASSERT_NE(download, nullptr);
    const QPointF at(4, download->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, download->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(download, &click);
    }
    ASSERT_FALSE(ui.ShellOpened.isEmpty());
    EXPECT_EQ(ui.ShellOpened.last(), TWebHelpID::MakeHelpUrl(154));
    dlg.close();
}

} // namespace cainiaoauthtest
