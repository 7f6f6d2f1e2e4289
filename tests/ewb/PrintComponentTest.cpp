/*
 * Checks the client that talks to the CAINIAO print component over a WebSocket, with a fake
 * component in its place. The Answers object decides how the fake replies, ComponentScope points
 * the client at it, and ScriptedUi collects the messages the shop would see. Tests then compare
 * the raw request text, the returned result, the messages and the list in which replies wait for
 * their caller. The fake refers to Answers and does not own it, so the answers are declared first
 * and outlive it.
 */
#include "ewb/model/PrintComponent.h"
#include "EwbTestSupport.h"
#include "FakeComponent.h"
#include "app/Software.h"
#include "shell/DlgMsgBoxWithUrl.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

#include <gtest/gtest.h>

namespace printcomponenttest_detail {

using ewbtest::Answers;
using ewbtest::ComponentScope;
using ewbtest::FakeComponent;
using ewbtest::Reply;

// In this raw literal \n is a backslash and a letter, the JSON escape, not a line break. The data
// must arrive character for character, so parsing and rewriting it on the way would show up here.
const QString kPrintData
    = QStringLiteral(R"({"encryptedData":"x=1\n","signature":"S","templateURL":"https://t/1"})");

} // namespace printcomponenttest_detail

using namespace printcomponenttest_detail;

TEST(PrintComponent, PrintDataTravelsAsJsonOnceOrBeforeTheCustomArea)
{
    Answers answers;
    FakeComponent component(std::ref(answers));
    ComponentScope scope(component.Url());
    ScriptedUi ui;
    ASSERT_TRUE(TCainiaoClientManager::Check_CainiaoClientIsRunning(true));
    EXPECT_EQ(TCainiaoClientFunctions::GetClientVersion(true), QStringLiteral("1.4.2"));

    ASSERT_TRUE(
        TCainiaoClientFunctions::Print(true, QStringLiteral("HP 1020"), kPrintData, QString(), QString()));
    QString sent = component.Requests().last();
    // Without a custom area URL the print data is the sole entry of contents; the closing brackets
    // in the expected text make sure nothing follows it.
    EXPECT_TRUE(sent.contains(QStringLiteral(R"("contents":[)") + kPrintData + QStringLiteral("]}]")))
        << sent.toStdString();
    EXPECT_TRUE(sent.startsWith(QStringLiteral(R"({"cmd":"print","requestID":"VR-)")));
    EXPECT_TRUE(sent.contains(QStringLiteral(R"("preview":false,"printer":"HP 1020","previewType":"",)"
                                             R"("firstDocumentNumber":0,"totalDocumentCount":0,)")));

    // With a custom area a second entry follows the print data and carries the remark and the
    // area's template URL. The same request is marked as an image preview, and the address in the
    // reply is what is returned.
    const QString url = TCainiaoClientFunctions::GetJpgUrl(true, QStringLiteral("HP 1020"), kPrintData,
        QStringLiteral("https://t/area"), QStringLiteral("易碎"));
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1/p.jpg"));
    sent = component.Requests().last();
    EXPECT_TRUE(sent.contains(QStringLiteral(R"("contents":[)") + kPrintData
        + QStringLiteral(R"(,{"data":{"remark":"易碎"},"templateURL":"https://t/area"}])")))
        << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral(R"("preview":true,"printer":"HP 1020","previewType":"image")")));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Request IDs only grow; nothing answered stays in the list.
    const QString first = QJsonDocument::fromJson(component.Requests().first().toUtf8())
                              .object()
                              .value("requestID")
                              .toString();
    const QString last = QJsonDocument::fromJson(sent.toUtf8()).object().value("requestID").toString();
    // mid(3) drops "VR-" so the rest compares as a number; as text, 10 would sort before 9.
    EXPECT_LT(first.mid(3).toLongLong(), last.mid(3).toLongLong());
    EXPECT_EQ(PrinterManager32MessageList().Count(), 0);
}

TEST(PrintComponent, RefusalsAndFailedRepliesAreShown)
{
    Answers answers;
    answers.configStatus = QStringLiteral("failed");
    answers.printStatus = QStringLiteral("failed");
    FakeComponent component(std::ref(answers));
    ComponentScope scope(component.Url());
    ScriptedUi ui;
    ASSERT_TRUE(TPrinterManager32::LoadDll(true));

    // Print data that is not one JSON object never leaves.
    const int before = component.Requests().size();
    // Placed in contents as it stands, this text would end its object early and leave another one
    // open, breaking the request around it. It is refused before sending, hence the unchanged
    // request count.
    EXPECT_FALSE(TCainiaoClientFunctions::Print(
        true, QStringLiteral("P"), QStringLiteral(R"({"a":1},"x":{)"), QString(), QString()));
    EXPECT_EQ(component.Requests().size(), before);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("电子面单打印数据不是有效的Json格式，无法打印"));

    // A refusal by the component reaches the shop in the component's own words, under a caption
    // that names the operation; the request itself still went out with both logo flags.
    EXPECT_FALSE(TCainiaoClientFunctions::SetPrinterConfig_NeedLogo(true, QStringLiteral("P"), true, false));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[1].Caption, QStringLiteral("设置打印机出错"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("打印机不存在"));
    EXPECT_TRUE(component.Requests().last().contains(
        QStringLiteral(R"("printer":{"name":"P","needTopLogo":true,"needBottomLogo":false}})")));

    EXPECT_FALSE(TCainiaoClientFunctions::Print(true, QStringLiteral("P"), kPrintData, QString(), QString()));
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_TRUE(ui.Messages[2].Text.contains(QStringLiteral("模板错误")));
    // Without a window nothing is shown, the result still tells.
    EXPECT_EQ(TCainiaoClientFunctions::Sub_GetJpgUrl_WithLogo(
                  false, QStringLiteral("P"), kPrintData, QString(), QString()),
        QString());
    EXPECT_EQ(ui.Messages.size(), 3);
}

// The test really waits the full 8000 ms. The connection itself works and only the print reply is
// held back, so the wait for the answer is what runs out.
TEST(PrintComponent, AnUnansweredPrintTimesOutAfterEightSeconds)
{
    Answers answers;
    answers.answerPrint = false;
    FakeComponent component(std::ref(answers));
    ComponentScope scope(component.Url());
    ASSERT_TRUE(TPrinterManager32::LoadDll(false));
    // The client class is used directly to reach its error list, which holds two lines here: first
    // the cause, then the operation left unfinished.
    TCainiaoWebSocketClient_Print client;
    client.SetTask(QStringLiteral("P"), kPrintData, QString(), QString(), false);
    EXPECT_FALSE(client.Do_Print(false));
    EXPECT_EQ(client.FErrorList,
        QStringList({QStringLiteral("接收超时，可能CAINIAO打印组件未运行(等待时间为8000毫秒)"),
            QStringLiteral("没有完成的操作：打印电子面单")}));
}

// What the shop is told when the component answers but not as it should
// says what went wrong in its own words, no name from the program's inside.
TEST(PrintComponent, AnAnswerThatCannotBeUsedIsToldInTheShopsWords)
{
    Answers answers;
    // Two different faults: the preview reply lacks its picture, and the print reply cannot be
    // parsed. The first gives an empty URL, the second false, and each gives one message.
    answers.previewPicture = false;
    answers.readablePrint = false;
    FakeComponent component(std::ref(answers));
    ComponentScope scope(component.Url());
    ScriptedUi ui;
    ASSERT_TRUE(TPrinterManager32::LoadDll(true));

    EXPECT_EQ(TCainiaoClientFunctions::Sub_GetJpgUrl_WithLogo(
                  true, QStringLiteral("P"), kPrintData, QString(), QString()),
        QString());
    EXPECT_FALSE(TCainiaoClientFunctions::Print(true, QStringLiteral("P"), kPrintData, QString(), QString()));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("CAINIAO打印组件没有返回电子面单预览图片"));
    EXPECT_TRUE(
        ui.Messages[1].Text.startsWith(QStringLiteral("CAINIAO打印组件的回答无法识别（打印电子面单）：")))
        << ui.Messages[1].Text.toStdString();
    EXPECT_TRUE(ui.Messages[1].Text.contains(QStringLiteral("回答的内容如下：")));
    for (const auto& m : ui.Messages)
        for (const char* inside : {"Length(", "FResponse", "DeJson", "TCainiaoWebSocketClient"})
            EXPECT_FALSE(m.Text.contains(QLatin1String(inside))) << m.Text.toStdString();
}

TEST(PrintComponent, ReceivedMessagesWithoutAnOwnerAreDroppedAndAbsentComponentGetsAdvice)
{
    ewbtest::GatewayScope logScope(QStringLiteral("https://gateway.example.com"));
    TPrinterManager32MessageList& list = PrinterManager32MessageList();
    // The list is shared by the whole process, so replies from earlier tests must go before
    // entries are counted.
    list.Clear();
    // Of these four messages only the last is kept: the first has no request ID, the second is a
    // notification nobody waits for, and the third is not JSON.
    TPrinterManager32::HandleMessage(R"({"cmd":"print","status":"success"})");
    TPrinterManager32::HandleMessage(R"({"cmd":"notifyPrintResult","requestID":"VR-1"})");
    TPrinterManager32::HandleMessage("not json");
    TPrinterManager32::HandleMessage(R"({"cmd":"print","requestID":"VR-2"})");
    EXPECT_EQ(list.Count(), 1);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int remain = -1;
    QString body;
    // Command and request ID must both match; a miss leaves the entry in place, as the next call
    // still finds it. That call also shows that the command is compared without regard to case and
    // that a picked entry is removed.
    EXPECT_FALSE(list.PickMessageBody_ByCmdAndRequestID(
        QStringLiteral("getAgentInfo"), QStringLiteral("VR-2"), remain, body));
    EXPECT_TRUE(list.PickMessageBody_ByCmdAndRequestID(
        QStringLiteral("PRINT"), QStringLiteral("VR-2"), remain, body));
    EXPECT_EQ(remain, 0);
    const QString log = logScope.Log(1);
    EXPECT_TRUE(log.contains(QStringLiteral("notifyPrintResult，忽略")));
    EXPECT_TRUE(log.contains(QStringLiteral("Cmd或者RequestID为空，退出")));

    // Nothing listens: the install advice, once, with its help article.
    ComponentScope scope(QStringLiteral("ws://127.0.0.1:1"));
    ScriptedUi ui;
    QStringList shown;
    modaldriver::WhenShown<TDlgMsgBoxWithUrl>([&shown](TDlgMsgBoxWithUrl* d) {
        // Four strings are added for each dialog shown, so a size of 4 further down means it
        // appeared exactly once.
        shown << d->windowTitle() << d->IconName() << d->lblUrl->text()
              << d->Memo1->toPlainText() + d->lblBody->text();
        d->btnOK->click();
    });
    EXPECT_FALSE(TCainiaoClientManager::Check_CainiaoClientIsRunning(true));
    ASSERT_EQ(shown.size(), 4) << ui.LastMessage().toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("错误"));
    EXPECT_EQ(shown[1], QStringLiteral("ImageStop"));
    EXPECT_EQ(shown[2], TWebHelpID::MakeHelpUrl(155));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("菜鸟电子面单需要菜鸟CAINIAO打印组件支持")))
        << shown[3].toStdString();
    // The advice has its own dialog with a link and must not be followed by an ordinary message
    // box.
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_FALSE(TPrinterManager32::DllIsLoad());
    // A component address off this computer is refused.
    TCainiaoSettings remote;
    // The address lies in a range reserved for documentation. The refusal is told in a message,
    // and no component has to exist there.
    remote.PrintComponentUrl = QStringLiteral("ws://192.0.2.1:13528");
    TCainiaoSettings::SetCurrent(remote);
    EXPECT_FALSE(TPrinterManager32::LoadDll(true));
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("https")));
}
