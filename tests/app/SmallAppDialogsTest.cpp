#include "app/App.h"
#include "app/Procedure.h"
#include "app/RouteUrls.h"
#include "app/Software.h"
#include "shell/DlgAbout.h"
#include "shell/DlgMsgBoxWithUrl.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "ui/BaseBasicForm.h"
#include "ui/BaseFormSingle_WithTopToolBar.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xWin.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace smallappdialogstest_detail {

// Points the program folder at a temporary one holding a maker's settings file.
class MakerFolder {
public:
    explicit MakerFolder(const QByteArray& AManualConfig = QByteArray())
    {
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
        if (!AManualConfig.isEmpty()) {
            QFile f(dir.filePath(QStringLiteral("ManualConfig.ini")));
            if (f.open(QIODevice::WriteOnly))
                f.write(AManualConfig);
        }
    }
    ~MakerFolder() { TApplicationHelper::SetExeName(QString()); }
    QTemporaryDir dir;
};

// The opened-URL list starts empty, Ctrl is up, messages are scripted.
class UrlBoxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TCacheList::Instance().Clear();
        TxWin::SetKeyStateSource(
            [this](int AKey) { return ctrlDown && (AKey == 17 || AKey == 162 || AKey == 163); });
    }
    void TearDown() override
    {
        TxWin::SetKeyStateSource({});
        TCacheList::Instance().Clear();
    }

    bool ctrlDown = false;
    ScriptedUi ui;
};

struct UrlBoxLook {
    QString icon;
    QString okText;
    QString cancelText;
    bool cancelVisible = false;
    QString body;
    QString memo;
    QString url;
    QString title;
};

// Shows the box, reads what it shows and presses OK or Cancel.
int ShowUrlBox(
    const QString& AText, const QString& AUrl, int AFlag, bool APressOK, UrlBoxLook* ALook = nullptr)
{
    modaldriver::WhenShown<TDlgMsgBoxWithUrl>([=](TDlgMsgBoxWithUrl* d) {
        if (ALook) {
            ALook->icon = d->IconName();
            ALook->okText = d->btnOK->text();
            ALook->cancelText = d->btnCancel->text();
            ALook->cancelVisible = d->btnCancel->isVisible();
            ALook->body = d->lblBody->text();
            ALook->memo = d->Memo1->toPlainText();
            ALook->url = d->lblUrl->text();
            ALook->title = d->windowTitle();
        }
        (APressOK ? d->btnOK : d->btnCancel)->click();
    });
    return TDlgMsgBoxWithUrl_UI::Show(nullptr, AText, QStringLiteral("提示"), AUrl, AFlag);
}

} // namespace smallappdialogstest_detail

using namespace smallappdialogstest_detail;

using SmallAppDialogsUrlBox = UrlBoxFixture;

TEST_F(SmallAppDialogsUrlBox, EmptyUrlShowsNothing)
{
    EXPECT_EQ(TDlgMsgBoxWithUrl_UI::Show(nullptr, QStringLiteral("x"), QString(), QString(), 52), 0);
    EXPECT_TRUE(ui.ShellOpened.isEmpty());
    TDlgMsgBoxWithUrl dlg;
    EXPECT_FALSE(dlg.Init_(QStringLiteral("x"), QString(), QString(), 16));
}

TEST_F(SmallAppDialogsUrlBox, IconAndButtonsByFlag)
{
    struct Case {
        int flag;
        const char* icon;
        const char* ok;
        const char* cancel;
        bool cancelVisible;
        int okResult;
        int cancelResult;
    };
    const Case cases[] = {
        {52, "ImageWarning", "是(&Y)", "否(&N)", true, 6, 7},
        {308, "ImageWarning", "是(&Y)", "否(&N)", true, 6, 7},
        {36, "ImageQuestion", "是(&Y)", "否(&N)", true, 6, 7},
        {17, "ImageStop", "确定", "取消", true, 1, 2},
        {64, "ImageInformation", "确定", "取消", false, 1, 1},
        {0, "", "确定", "取消", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        for (bool pressOK : {true, false}) {
            TCacheList::Instance().Clear();
            UrlBoxLook look;
            // A hidden Cancel is reached by Esc in use; here its click stands for it.
            const int result = ShowUrlBox(
                QStringLiteral("x"), QStringLiteral("https://help.example/1"), c.flag, pressOK, &look);
            EXPECT_EQ(result, pressOK ? c.okResult : c.cancelResult);
            EXPECT_EQ(look.icon, QString::fromUtf8(c.icon));
            EXPECT_EQ(look.okText, QString::fromUtf8(c.ok));
            EXPECT_EQ(look.cancelText, QString::fromUtf8(c.cancel));
            EXPECT_EQ(look.cancelVisible, c.cancelVisible);
        }
    }
}

TEST_F(SmallAppDialogsUrlBox, TextsWithLineBreaks)
{
    UrlBoxLook look;
    ShowUrlBox(QStringLiteral("第一行#13#10第二行#13#10#13#10"), QStringLiteral("https://help.example/2"), 16,
        true, &look);
    EXPECT_EQ(look.body, QStringLiteral("第一行\n第二行\n\n"));
    EXPECT_EQ(look.memo, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(look.url, QStringLiteral("https://help.example/2"));
    EXPECT_EQ(look.title, QStringLiteral("提示"));
}

TEST_F(SmallAppDialogsUrlBox, HelpPageOpensOncePerRun)
{
    const QString url = QStringLiteral("https://help.example/Home/Help?ArticleID=57");
    ShowUrlBox(QStringLiteral("a"), url, 16, true);
    ShowUrlBox(QStringLiteral("b"), url.toUpper(), 52, false);
    EXPECT_EQ(ui.ShellOpened, QStringList {url});
    EXPECT_EQ(TCacheList::Instance().Count(), 1);

    ShowUrlBox(QStringLiteral("c"), QStringLiteral("https://help.example/other"), 16, true);
    EXPECT_EQ(ui.ShellOpened.size(), 2);
}

TEST_F(SmallAppDialogsUrlBox, CtrlWhileClosingKeepsThePageForLater)
{
    const QString url = QStringLiteral("https://help.example/3");
    ctrlDown = true;
    ShowUrlBox(QStringLiteral("a"), url, 16, true);
    EXPECT_TRUE(ui.ShellOpened.isEmpty());
    ctrlDown = false;
    ShowUrlBox(QStringLiteral("a"), url, 16, true);
    EXPECT_EQ(ui.ShellOpened, QStringList {url});
}

TEST_F(SmallAppDialogsUrlBox, ClickingTheLinkOpensItAndCountsAsOpened)
{
    const QString url = QStringLiteral("https://help.example/4");
    TDlgMsgBoxWithUrl dlg;
    ASSERT_TRUE(dlg.Init_(QStringLiteral("x"), QString(), url, 16));
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, dlg.lblUrl->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.lblUrl, &release);
    EXPECT_EQ(ui.ShellOpened, QStringList {url});
    EXPECT_EQ(TCacheList::Instance().Count(), 1);
    dlg.accept(); // already opened: not again
    EXPECT_EQ(ui.ShellOpened.size(), 1);
}

TEST_F(SmallAppDialogsUrlBox, ProceduresUseTheDialogForHelpIds)
{
    TDlgMsgBoxWithUrl_UI::InstallForProcedures();
    QString url;
    modaldriver::WhenShown<TDlgMsgBoxWithUrl>([&url](TDlgMsgBoxWithUrl* d) {
        url = d->FUrl;
        d->btnOK->click();
    });
    EXPECT_EQ(TProcedure::MsgBoxWithHelpID(nullptr, QStringLiteral("确定删除吗？"), QString(), 57, 52), 6);
    EXPECT_EQ(url, TWebHelpID::MakeHelpUrl(57));
    EXPECT_EQ(ui.ShellOpened, QStringList {url});
}

TEST(SmallAppDialogsSingleForm, PlacedCentredAtTwoFifthsAndClosedByItsButtonOrEsc)
{
    TScreenWorkArea::SetOverride(QRect(0, 0, 1920, 1040));
    {
        TBaseFormSingle_WithTopToolBar form;
        form.resize(400, 300);
        EXPECT_TRUE(form.IsFirstActive);
        EXPECT_EQ(form.btnClose->text(), QStringLiteral("关闭返回"));
        EXPECT_EQ(form.pnlToolbar->objectName(), QStringLiteral("pnlToolbar"));
        auto* tool = new QPushButton(QStringLiteral("刷新"));
        form.AddToolButton(tool);
        EXPECT_EQ(tool->parentWidget(), form.pnlToolbar);

        QPoint placedAt;
        modaldriver::WhenShown<TBaseFormSingle_WithTopToolBar>(
            [&placedAt](TBaseFormSingle_WithTopToolBar* f) {
                placedAt = f->pos();
                f->btnClose->click();
            });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        EXPECT_EQ(placedAt, QPoint(760, 296)); // (1920-400)/2, round(740*2/5)
    }
    {
        TBaseFormSingle form;
        modaldriver::WhenShown<TBaseFormSingle>([](TBaseFormSingle* f) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(f, &esc);
        });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
    }
    TScreenWorkArea::ClearOverride();
}

TEST(SmallAppDialogsAbout, ShowsIdentityAndOpensTheWebsite)
{
    MakerFolder folder("[Maker]\r\nCompanyQQ=10001\r\nCompanyTel=0571-1234\r\nCompanyAddress=杭州\r\n"
                       "CompanyWebsite=https://maker.example/\r\n");
    TSoftware software;
    software.SoftwareName = QStringLiteral("快递单打印");
    TCopyright copyright;
    TApp app;
    app.FAppDeployment = TAppDeployment::adLanMaster;
    TSoftware* oldSoftware = SoftwareSlot();
    TCopyright* oldCopyright = CopyrightSlot();
    TApp* oldApp = AppSlot();
    SoftwareSlot() = &software;
    CopyrightSlot() = &copyright;
    AppSlot() = &app;

    ScriptedUi ui;
    {
        TDlgAbout dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于软件"));
        EXPECT_EQ(dlg.lblSoftwareNameAndVersion->text(),
            QStringLiteral("快递单打印 %1 V8.0.3").arg(app.EditionName()));
        EXPECT_EQ(dlg.lblVersion->text(), QStringLiteral("软件版本：8.0.3"));
        EXPECT_EQ(dlg.lblQQ->text(), QStringLiteral("联系QQ号：10001"));
        EXPECT_EQ(dlg.lblTel->text(), QStringLiteral("联系电话：0571-1234"));
        EXPECT_EQ(dlg.lblAddress->text(), QStringLiteral("联系地址：杭州"));
        EXPECT_EQ(dlg.lblWebsite->text(), copyright.CompanyWebsite);
        const QPointF at(2, 2);
        QMouseEvent release(QEvent::MouseButtonRelease, at, dlg.lblWebsite->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.lblWebsite, &release);
        EXPECT_EQ(ui.ShellOpened, QStringList {copyright.CompanyWebsite});
    }
    SoftwareSlot() = oldSoftware;
    CopyrightSlot() = oldCopyright;
    AppSlot() = oldApp;

    // A maker without QQ and address: those lines are hidden, the rest close up.
    copyright.CompanyQQ.clear();
    copyright.CompanyAddress = QStringLiteral("  ");
    SoftwareSlot() = &software;
    CopyrightSlot() = &copyright;
    AppSlot() = &app;
    {
        TDlgAbout dlg;
        EXPECT_TRUE(dlg.lblQQ->isHidden());
        EXPECT_TRUE(dlg.lblAddress->isHidden());
        EXPECT_FALSE(dlg.lblTel->isHidden());
        EXPECT_EQ(dlg.lblTel->y(), 86);
        EXPECT_EQ(dlg.lblWebsite->y(), 86 + 26);
    }
    SoftwareSlot() = oldSoftware;
    CopyrightSlot() = oldCopyright;
    AppSlot() = oldApp;

    // Without the process-wide objects the box still opens.
    SoftwareSlot() = nullptr;
    CopyrightSlot() = nullptr;
    AppSlot() = nullptr;
    modaldriver::WhenShown<TDlgAbout>([](TDlgAbout* d) { d->btnOK->click(); });
    TDlgAbout_UI::Show();
    SoftwareSlot() = oldSoftware;
    CopyrightSlot() = oldCopyright;
    AppSlot() = oldApp;
}

TEST(SmallAppDialogsRoutes, RouteAddressHasOneSlashAndTheVersion)
{
    for (const char* root : {"https://client.example/", "https://client.example"}) {
        SCOPED_TRACE(root);
        TCopyright copyright;
        copyright.ClientRootUrl = QString::fromUtf8(root);
        TCopyright* old = CopyrightSlot();
        CopyrightSlot() = &copyright;
        EXPECT_EQ(TWebUrlUtils::MakeUrl_ByRouteName(QStringLiteral("JxcHelp")),
            QStringLiteral("https://client.example/Qa/Route?RouteName=JxcHelp&version=8.03"));
        ScriptedUi ui;
        EXPECT_TRUE(TWebUrlUtils::OpenBrowser_ByRouteName(QStringLiteral("ExpressP2Helper")));
        EXPECT_EQ(ui.ShellOpened,
            QStringList {
                QStringLiteral("https://client.example/Qa/Route?RouteName=ExpressP2Helper&version=8.03")});
        CopyrightSlot() = old;
    }
}

TEST(SmallAppDialogsRoutes, IntegerWithStringLookups)
{
    TIntegerWithStringList list;
    list.Add(3, QStringLiteral("华东"));
    list.Add(7, QStringLiteral("华南"));
    list.Add(3, QStringLiteral("重复"));
    ASSERT_NE(list.Find_ByKey(3), nullptr);
    EXPECT_EQ(list.Find_ByKey(3)->FValue, QStringLiteral("华东"));
    EXPECT_EQ(list.GetValue_ByKey(7), QStringLiteral("华南"));
    EXPECT_EQ(list.Find_ByKey(4), nullptr);
    EXPECT_EQ(list.GetValue_ByKey(4), QString());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(3), nullptr);
}
