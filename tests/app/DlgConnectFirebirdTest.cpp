// The LAN client's windows: the ID dialog, and the connection window running
// the rendezvous against loopback fakes and a private Firebird server.

#include "shell/DlgConnectFirebird.h"
#include "ConnectFixture.h"
#include "app/App.h"
#include "app/DatabaseConnect.h"
#include "app/Options.h"
#include "app/Software.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbConnection.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/widgets/FormHelper.h"

#include "support/FakeHttpServer.h"
#include "support/FbTestServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dlgconnectfirebirdtest_detail {

TEST(ConnectDlgLanClientIDs, BothNumbersAreNeeded)
{
    ScriptedUi ui;
    // The action is registered before Show is called because Show blocks until the dialog closes;
    // the clicks inside it are what let Show return.
    modaldriver::WhenShown<TDlgLanClientIDs>([](TDlgLanClientIDs* d) {
        EXPECT_EQ(d->edtMasterID->text(), QStringLiteral("12"));
        // A zero ID is shown as an empty field, not as "0": {12, 0} gives "12" and nothing.
        EXPECT_EQ(d->edtWorkstationID->text(), QString());
        d->btnOK->click(); // no workstation ID: stays open
        EXPECT_TRUE(d->isVisible());
        d->edtMasterID->setText(QStringLiteral("0"));
        d->edtWorkstationID->setText(QStringLiteral("3"));
        d->btnOK->click(); // master ID 0: stays open
        EXPECT_TRUE(d->isVisible());
        d->edtMasterID->setText(QStringLiteral("1234"));
        d->btnOK->click();
    });
    TLanClientIDs ids {12, 0};
    EXPECT_TRUE(TDlgLanClientIDs_UI::Show(nullptr, ids));
    EXPECT_EQ(ids.MasterID, 1234);
    EXPECT_EQ(ids.WorkstationID, 3);
    // One message for each refused OK, in order: first the workstation is missing while master 12
    // is valid, then master 0 is refused while workstation 3 is valid.
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("请输入正确的分机编号！"));
    EXPECT_EQ(ui.Messages.at(1).Text, QStringLiteral("请输入正确的主机编号！"));

    // Cancel must leave the caller's struct as it was, since Show takes it by reference.
    modaldriver::WhenShown<TDlgLanClientIDs>([](TDlgLanClientIDs* d) { d->btnCancel->click(); });
    TLanClientIDs kept {5, 6};
    EXPECT_FALSE(TDlgLanClientIDs_UI::Show(nullptr, kept));
    EXPECT_EQ(kept.MasterID, 5);
    EXPECT_EQ(kept.WorkstationID, 6);
}

// Letters typed into a number were dropped while typing ("12abc" became
// 12); they stay, and OK names them with what was typed.
TEST(ConnectDlgLanClientIDs, LettersAreKeptAndNamed)
{
    ScriptedUi ui;
    modaldriver::WhenShown<TDlgLanClientIDs>([](TDlgLanClientIDs* d) {
        typedkeys::Retype(d->edtMasterID, QStringLiteral("12abc"));
        typedkeys::Retype(d->edtWorkstationID, QStringLiteral("3"));
        EXPECT_EQ(d->edtMasterID->text(), QStringLiteral("12abc"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        typedkeys::Retype(d->edtMasterID, QStringLiteral("12"));
        d->btnOK->click();
    });
    // The starting values differ from the typed ones, so the checks after Show prove that OK wrote
    // both numbers back.
    TLanClientIDs ids {5, 6};
    EXPECT_TRUE(TDlgLanClientIDs_UI::Show(nullptr, ids));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("主机编号“12abc”不是数字，请重新输入。"));
    EXPECT_EQ(ids.MasterID, 12);
    EXPECT_EQ(ids.WorkstationID, 3);
}

// Plays both servers of a connection: m_maker tells where the master is, then m_master hands out
// the Firebird parameters. Set-up fixes the second answer; each test chooses the first through
// AnswerRendezvous.
class ConnectDlgConnectFirebird : public ConnectServerFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the lines after it use its options, fake master and
        // server.
        ConnectServerFixture::SetUp();
        // The code the master's status window shows, entered before.
        m_options.LanMaster.PairingCode = QStringLiteral("24681357");
        m_master.on("GET", QStringLiteral("/FirebirdParams"),
            FakeHttpResponse::text(200,
                QStringLiteral("fdbFilePath=%1/shop.fdb\r\nfbUserID=\r\nfbPassword=%2")
                    .arg(server->dataDir(), server->password())));
    }

    // Sets the maker's answer. A later call for the same path takes over from an earlier one, so a
    // test can go from success to failure.
    void AnswerRendezvous(bool AIsOK)
    {
        // BusinessPort is the fake master's own port and the address is loopback, so the client's
        // next request reaches m_master. The path "x" is only a filler; the usable one comes from
        // /FirebirdParams.
        const QByteArray json = AIsOK
            ? QStringLiteral(
                R"({"IsOK":true,"ComputerName":"SHOP-PC","IpAddress":"127.0.0.1",)"
                R"("fdbFilePath":"x","IsCustomPassword":true,"BusinessPort":%1,"ReportedSeconds":30})")
                  .arg(m_master.port())
                  .toUtf8()
            : QByteArray(R"({"IsOK":false,"Reason":"no such master"})");
        m_maker.on(
            "POST", QStringLiteral("/Jxc/DownloadLanMasterIpAddress_700"), FakeHttpResponse::json(200, json));
    }
};

TEST_F(ConnectDlgConnectFirebird, ShowsTheProgressAndClosesWithTheOutcome)
{
    AnswerRendezvous(true);
    // Built directly instead of through Show, so that the memo can still be read after the window
    // has closed.
    TDlgConnectFirebird dlg({1234, 7});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("正在连接主机，请稍候..."));
    EXPECT_TRUE(dlg.Memo1->isReadOnly());
    EXPECT_FALSE(dlg.Timer1->isActive());
    // Nothing clicks in this window: exec returns only because the window closes itself once the
    // connection has succeeded.
    EXPECT_EQ(dlg.exec(), TFormHelper::mrOk);
    EXPECT_TRUE(m_db.IsConnected());
    const QStringList lines = dlg.Memo1->toPlainText().split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("当前软件版本：V%1").arg(TCopyright::VersionAsString()));
    EXPECT_TRUE(lines.contains(QStringLiteral("主机计算机名称：SHOP-PC")));
    EXPECT_TRUE(lines.contains(QStringLiteral("主机IP地址：127.0.0.1")));
    // split gives at least one element even for empty text, so last() is valid here.
    EXPECT_EQ(lines.last(), QStringLiteral("成功打开数据库"));
    EXPECT_TRUE(m_ui.Messages.isEmpty()) << m_ui.LastMessage().toStdString();

    // Closed first, so that the IsConnected check below speaks of the failed attempt and not of
    // the connection left from above.
    m_db.CloseConnection();
    AnswerRendezvous(false);
    EXPECT_FALSE(TDlgConnectFirebird_UI::Show(nullptr, {1234, 7}));
    EXPECT_FALSE(m_db.IsConnected());
    // The Reason of the maker's JSON is appended to the fixed text after a blank line.
    EXPECT_EQ(m_ui.LastMessage(), QStringLiteral("读取主机IP地址失败！\r\n\r\nno such master"));
}

// The start of a new LAN client: IDs asked, stored, then the master's
// database opened through the window.
TEST_F(ConnectDlgConnectFirebird, NewLanClientStartsThroughTheWindows)
{
    AnswerRendezvous(true);
    m_app.FAppDeployment = TAppDeployment::adLanClient;
    modaldriver::WhenShown<TDlgLanClientIDs>([](TDlgLanClientIDs* d) {
        d->edtMasterID->setText(QStringLiteral("1234"));
        d->edtWorkstationID->setText(QStringLiteral("7"));
        d->btnOK->click();
    });
    // A failed connection would ask again: cancel that instead of waiting.
    TConnectByRoleHooks hooks = TDlgConnectFirebird_UI::MakeConnectHooks(nullptr);
    int asked = 0;
    // The init-capture copies the original hook before the assignment replaces it; calling
    // hooks.AskLanClientIDs from inside would call this lambda again. The first call makes asked 1
    // and opens the dialog; a second makes it 2 and returns false without a window, which counts
    // as cancelling.
    hooks.AskLanClientIDs
        = [&asked, ask = hooks.AskLanClientIDs](TLanClientIDs& AIDs) { return ++asked == 1 && ask(AIDs); };
    EXPECT_TRUE(TConnectByRole::TryConnect(hooks));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m_db.IsConnected());
    EXPECT_EQ(m_options.LanMaster.MasterID, 1234);
    EXPECT_EQ(m_options.LanMaster.WorkstationID, 7);
    // The master ID typed in the dialog must reach the maker as a form field of the rendezvous
    // request.
    EXPECT_EQ(m_maker.lastRequest().formValue(QStringLiteral("MasterUserID")), QStringLiteral("1234"));
    EXPECT_EQ(m_app.LanClient->LanMaster_IpAddress, QStringLiteral("127.0.0.1"));
}

} // namespace dlgconnectfirebirdtest_detail
