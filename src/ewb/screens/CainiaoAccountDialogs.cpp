/*
 * Lets the user link a Cainiao account with the program, renew its pass and check the result. An
 * association opens a grant page and ends in TGetAccessToken_UI::GetAccessTokens with a temporary
 * code: the manual dialog takes the code from what the user pastes, the browser dialog reads it
 * from the callback address. The static Show functions first check the application key, then run
 * the dialog modally and report success only for mrOk. The wizard ties both ways together: after a
 * successful association or renewal it starts TimerDetect, whose timeout runs DetectAccount and
 * writes the account's state into MemoAccount.
 */
#include "ewb/screens/CainiaoAccountDialogs.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "bill/printing/BillPrintFormParts.h"
#include "ewb/model/CainiaoAuth.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace cainiaoaccountdialogs_detail {

void OpenUrl(const QString& AUrl)
{
    TProcedure::OpenUrl(AUrl);
}

// A label that runs AClick when its link is clicked.
QLabel* LinkLabel(QWidget* AParent, const QString& ACaption, std::function<void()> AClick)
{
    // The caption is placed inside HTML, so it is escaped: an & or < in it must show as itself and
    // not be read as markup. The href is only a dummy that makes the text clickable; the label
    // does not open it but emits linkActivated, which runs AClick.
    auto* l = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color:#0645AD\">%1</a>").arg(ACaption.toHtmlEscaped()),
        AParent);
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(ACaption);
    // The label is also the context object, so the connection and its copy of AClick go away
    // together with the label.
    QObject::connect(l, &QLabel::linkActivated, l, [AClick](const QString&) { AClick(); });
    return l;
}

// A grey explanatory text; word wrap lets the long ones break inside the tab instead of widening
// the window.
QLabel* Note(QWidget* AParent, const QString& AText)
{
    auto* l = new QLabel(AText, AParent);
    l->setStyleSheet(QStringLiteral("color:#808080"));
    l->setWordWrap(true);
    return l;
}

QLabel* Heading(QWidget* AParent, const QString& AText)
{
    auto* l = new QLabel(AText, AParent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The one help article the program knows about the Cainiao waybills.
constexpr int kCainiaoHelp = 154;

// A grant address without the application key only shows the platform's error page.
bool CheckAppKey(QWidget* AOwner)
{
    // An empty text means the key is there. The callers ask before they build a dialog, so without
    // a key no grant page is opened at all.
    const QString why = TAssoVrelUtils::MissingAppKeyText();
    if (why.isEmpty())
        return true;
    TProcedure::MsgBox(AOwner, why, QStringLiteral("关联菜鸟账号"), 16);
    return false;
}

} // namespace cainiaoaccountdialogs_detail

namespace cad2 = cainiaoaccountdialogs_detail;

// ---------------------------------------------------------------- manual association

TDlgAssoVrelWinXP::TDlgAssoVrelWinXP(QWidget* AOwner, bool ARenew)
    : TBaseDlgOKCancel(AOwner)
{
    // ARenew changes only the title and the caption of the address. Both uses open the same
    // entrance address and go through the same CheckAndSave, so a change to the code handling
    // affects first association and renewal alike.
    setObjectName(QStringLiteral("DlgAssoVrelWinXP"));
    setWindowTitle(ARenew ? QStringLiteral("菜鸟通行证续期") : QStringLiteral("关联菜鸟账号"));
    resize(640, 330);
    auto* client = new QFrame(this);
    TControlHelper::SetAlign(client, alClient);
    auto* g = new QGridLayout(client);
    lblEntrance = new QLabel(ARenew ? QStringLiteral("打开续期入口：") : QStringLiteral("打开关联入口："));
    g->addWidget(lblEntrance, 0, 0);
    EditUrl = new QLineEdit(TAssoVrelUtils::MakeAssoEntranceUrl_WinXP());
    EditUrl->setObjectName(QStringLiteral("EditUrl"));
    EditUrl->setReadOnly(true);
    // The address is long: show where it begins, not its tail.
    EditUrl->setCursorPosition(0);
    g->addWidget(EditUrl, 0, 1);
    btnOpen = new QPushButton(QStringLiteral("打开"));
    btnCopy = new QPushButton(QStringLiteral("复制"));
    g->addWidget(btnOpen, 0, 2);
    g->addWidget(btnCopy, 0, 3);
    int row = 1;
    // The four instructions take grid rows 1 to 4, which leaves row at 5 for the code edit, its
    // paste button and the countdown. Adding a line here moves that row down by itself.
    for (const char* line : {"1、请打开上面的链接，用菜鸟账号或者手机号登录。",
             "2、登录成功后，会显示一个临时令牌", "3、将临时令牌手动复制到下面的编辑框中，然后点【确定】",
             "4、临时令牌在【确定】之后立即失效，无需保存，也不能重复使用"})
        g->addWidget(new QLabel(QString::fromUtf8(line)), row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("输入临时令牌：")), row, 0);
    EditCode = new QLineEdit;
    EditCode->setObjectName(QStringLiteral("EditCode"));
    g->addWidget(EditCode, row, 1);
    btnPaste = new QPushButton(QStringLiteral("粘贴"));
    g->addWidget(btnPaste, row, 2);
    lblCountDown = new QLabel;
    lblCountDown->setObjectName(QStringLiteral("lblCountDown"));
    g->addWidget(lblCountDown, row, 3);

    TimerCountDown = new QTimer(this);
    TimerCountDown->setInterval(1000);
    connect(TimerCountDown, &QTimer::timeout, this, [this] { Tick(); });
    // Opening by hand ends the countdown; otherwise Tick would open the same page a second time.
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        TimerCountDown->stop();
        lblCountDown->clear();
        cad2::OpenUrl(EditUrl->text());
    });
    connect(btnCopy, &QPushButton::clicked, this, [this] {
        EditUrl->selectAll();
        QApplication::clipboard()->setText(EditUrl->text());
        TProcedure::MsgBox(this, QStringLiteral("成功复制到剪贴版！"), QString(), 64);
    });
    connect(btnPaste, &QPushButton::clicked, this, [this] { Paste(QApplication::clipboard()->text()); });
    // The countdown begins with the dialog's construction: the label shows (3) at once and the
    // first Tick comes one second later.
    lblCountDown->setText(QStringLiteral("(%1)").arg(FSeconds));
    TimerCountDown->start();
}

// Counts down once a second and opens the grant page at the end. FSeconds starts at 3, so the
// label runs (3), (2), (1), (0) and the page opens about 3.2 seconds after the start, the last 200
// ms coming from the single shot.
void TDlgAssoVrelWinXP::Tick()
{
    --FSeconds;
    lblCountDown->setText(QStringLiteral("(%1)").arg(FSeconds));
    if (FSeconds > 0)
        return;
    TimerCountDown->stop();
    // The short delay lets the (0) be painted before the browser takes the focus. With this as
    // context the shot is dropped if the dialog is destroyed in the meantime.
    QTimer::singleShot(200, this, [this] { cad2::OpenUrl(EditUrl->text()); });
}

void TDlgAssoVrelWinXP::Paste(const QString& AText)
{
    // A clipboard without text gives an empty string; what is already in the edit then stays.
    if (AText.isEmpty())
        return;
    // The pasted text is reduced to its code here, while CheckAndSave reads the edit again through
    // CodeOfTypedText, so a code typed by hand takes the same way out. The selection lets a second
    // paste or typing replace the first.
    EditCode->setText(TAssoVrelUtils::CodeOfPastedText(AText));
    EditCode->selectAll();
    EditCode->setFocus();
}

// Turns the typed code into access tokens when the user confirms. Without a code the dialog stays
// open and the grant page is opened again, since that is where the user gets one.
bool TDlgAssoVrelWinXP::CheckAndSave()
{
    const QString code = TAssoVrelUtils::CodeOfTypedText(EditCode->text());
    if (code.isEmpty()) {
        TProcedure::MsgBox(
            this, QStringLiteral("临时令牌不能为空，请先打开关联链接，然后复制临时令牌！"), QString(), 16);
        EditCode->setFocus();
        cad2::OpenUrl(EditUrl->text());
        return false;
    }
    if (TGetAccessToken_UI::GetAccessTokens(this, code))
        return true;
    // The temporary code is good for one use, as the dialog's own text says, so after a failed
    // exchange there is nothing to retry with: the dialog closes as cancelled. Returning false
    // keeps the confirmation from being completed on top of the rejection.
    reject();
    return false;
}

bool TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(QWidget* AOwner)
{
    if (!cad2::CheckAppKey(AOwner))
        return false;
    // The dialog lives on the stack, so its timer and edits are gone when this returns; only the
    // mrOk result is passed on.
    TDlgAssoVrelWinXP dlg(AOwner, false);
    return dlg.exec() == TFormHelper::mrOk;
}

bool TDlgAssoVrelWinXP_UI::Show_ForRenew(QWidget* AOwner)
{
    if (!cad2::CheckAppKey(AOwner))
        return false;
    TDlgAssoVrelWinXP dlg(AOwner, true);
    return dlg.exec() == TFormHelper::mrOk;
}

// ---------------------------------------------------------------- browser association

TDlgAssoVrelWin10::TDlgAssoVrelWin10(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("DlgAssoVrelWin10"));
    setWindowTitle(QStringLiteral("内置浏览器，自动关联"));
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlToolbar"));
    TControlHelper::SetAlign(bar, alTop);
    TBillPrintFormParts::AddBarButton(
        bar, QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { reject(); });
    auto* hint = new QLabel(QStringLiteral("请使用菜鸟账号登录，不要使用淘宝账号登录！"), bar);
    hint->setStyleSheet(QStringLiteral("color:#C00000"));
    hint->move(120, 12);
    hint->adjustSize();
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setReadOnly(true);
    // The log takes each address the browser goes to; beyond 200 lines the oldest ones are
    // dropped.
    MemoLog->setMaximumBlockCount(200);
    MemoLog->resize(MemoLog->width(), 60);
    TControlHelper::SetAlign(MemoLog, alBottom);
    // The browser may be null. The constructor still finishes then, and TDlgAssoVrelWin10_UI::Show
    // tests WebBrowser1 before running the dialog.
    WebBrowser1 = TWebBrowserHelper::CreateBrowser(this, QStringLiteral("WebBrowser1"));
    if (WebBrowser1) {
        TControlHelper::SetAlign(WebBrowser1, alClient);
        if (IWebBrowserControl* b = TWebBrowserHelper::AsBrowser(WebBrowser1)) {
            // Only records the address; false lets the navigation go on. The callback address must
            // load too, because DocumentComplete picks the code out of it afterwards.
            b->OnBeforeNavigate = [this](const QString& AUrl) {
                MemoLog->appendPlainText(AUrl);
                return false;
            };
            b->OnDocumentComplete = [this](const QString& AUrl) { DocumentComplete(AUrl); };
        }
    }
    resize(1100, 760);
}

// Leaves the grant page while the dialog and MemoLog still exist, since both browser callbacks use
// them.
TDlgAssoVrelWin10::~TDlgAssoVrelWin10()
{
    if (WebBrowser1)
        TWebBrowserHelper::NavigateBlank(WebBrowser1);
}

void TDlgAssoVrelWin10::FormActivate()
{
    // Activation comes again whenever the window regains the focus, for instance after a message
    // box. The flag is copied before the base call and cleared after it, so the entrance page is
    // loaded once and a login in progress is not thrown away.
    const bool first = IsFirstActive;
    TBaseFormSizable::FormActivate();
    IsFirstActive = false;
    if (first && WebBrowser1)
        TWebBrowserHelper::NavigateUrl(WebBrowser1, TAssoVrelUtils::MakeAssoEntranceUrl_Win10());
}

// Runs for each page that finishes loading. The login pages on the way do not begin with the
// callback address and are ignored; the callback page decides the dialog, either way closing it.
// No code in the address means the association failed.
void TDlgAssoVrelWin10::DocumentComplete(const QString& AUrl)
{
    if (!AUrl.startsWith(TAssoVrelUtils::VrelCallbackUrl_NoAnchor(), Qt::CaseInsensitive))
        return;
    // Handles waiting events first, such as the repaint of the page just loaded, before the token
    // exchange begins.
    QCoreApplication::processEvents();
    const QString code = TAssoVrelUtils::AccessCodeOfUrl(AUrl);
    if (code.isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("关联失败！"), QString(), 16);
        reject();
        return;
    }
    if (TGetAccessToken_UI::GetAccessTokens(this, code))
        accept();
    else
        reject();
}

bool TDlgAssoVrelWin10_UI::Show(QWidget* AOwner)
{
    if (!cad2::CheckAppKey(AOwner))
        return false;
    TDlgAssoVrelWin10 dlg(AOwner);
    // The dialog built here is not executed in this case; it served to find out whether a browser
    // can be created. The result is then that of the manual dialog.
    if (!dlg.WebBrowser1) {
        // Without the embedded browser the manual way does the same.
        TProcedure::MsgBox(AOwner, TWebBrowserHelper::BrowserUnavailableText(), QStringLiteral("提示"), 64);
        return TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(AOwner);
    }
    dlg.setWindowState(Qt::WindowMaximized);
    return dlg.exec() == TFormHelper::mrOk;
}

// ---------------------------------------------------------------- wizard

int& TDlgRegisterCainiaoSteps_UI::PauseMs()
{
    // Returns a reference to one shared value, so a caller can assign to it. Wait tests only
    // whether it is above zero: at 0 a Wait(300) lasts 0 ms, at 50 it still lasts 300 ms.
    static int ms = 300;
    return ms;
}

TDlgRegisterCainiaoSteps::TDlgRegisterCainiaoSteps(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    // Builds the whole wizard: the toolbar, the account text in the middle and three tabs of
    // steps, renewal and links below. Nothing is checked yet; the first check starts in
    // FormActivate, when the window is up.
    setObjectName(QStringLiteral("DlgRegisterCainiaoSteps"));
    setWindowTitle(QStringLiteral("注册菜鸟账号，开通菜鸟电子面单（支持10多种主流快递）"));
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlToolbar"));
    TControlHelper::SetAlign(bar, alTop);
    TBillPrintFormParts::AddBarButton(
        bar, QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { reject(); });
    TBillPrintFormParts::AddBarButton(bar, QStringLiteral("btnDetect"), QStringLiteral("检测菜鸟账号"),
        [this](QToolButton*) { DetectAccount(); });
    TBillPrintFormParts::AddBarButton(
        bar, QStringLiteral("btnRenew"), QStringLiteral("菜鸟通行证续期"), [this](QToolButton*) { Renew(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TControlHelper::SetAlign(PageControl1, alBottom);
    PageControl1->resize(PageControl1->width(), 420);
    MemoAccount = new QPlainTextEdit(this);
    MemoAccount->setObjectName(QStringLiteral("MemoAccount"));
    MemoAccount->setReadOnly(true);
    TControlHelper::SetAlign(MemoAccount, alClient);

    tsSteps = new QWidget;
    tsRenew = new QWidget;
    tsLinks = new QWidget;
    PageControl1->addTab(tsSteps, QStringLiteral("开通菜鸟电子面单步骤"));
    PageControl1->addTab(tsRenew, QStringLiteral("菜鸟通行证续期"));
    PageControl1->addTab(tsLinks, QStringLiteral("相关操作链接"));

    const TCainiaoAuthSettings& s = TCainiaoAuthSettings::Current();
    // Common ending of every association link: a success starts a new check, a cancelled or failed
    // one leaves the account text as it is. TimerDetect is created further down, which is fine
    // because the lambda reads the member only when a link is clicked.
    const auto afterAsso = [this](bool AOk) {
        if (AOk)
            TimerDetect->start();
    };
    auto* steps = new QVBoxLayout(tsSteps);
    steps->addWidget(
        new QLabel(QStringLiteral("要使用菜鸟电子面单，请点击以下操作步骤，开通菜鸟电子面单。")));
    steps->addWidget(cad2::Note(tsSteps,
        QStringLiteral("菜鸟目前支持多种快递：顺丰 申通 中通 圆通 韵达 天天 百世 国通 邮政快递 EMS 宅急送 "
                       "德邦 全峰 速尔 快捷 安能 跨越")));
    // The addresses are copied into strings of their own, and the links capture those copies, so a
    // click does not depend on the settings object.
    const QString reg = s.RegisterUrl;
    const QString sub = s.SubscribeUrl;
    const QString help = TWebHelpID::MakeHelpUrl(cad2::kCainiaoHelp);
    const auto openHelp = [help] { cad2::OpenUrl(help); };
    steps->addWidget(cad2::Heading(tsSteps, QStringLiteral("开通步骤：")));
    steps->addWidget(cad2::LinkLabel(
        tsSteps, QStringLiteral("步骤1、打开菜鸟官网，注册菜鸟账号"), [reg] { cad2::OpenUrl(reg); }));
    steps->addWidget(cad2::Note(tsSteps, QStringLiteral("（用手机号即可注册，不要用淘宝账号注册）")));
    steps->addWidget(cad2::LinkLabel(
        tsSteps, QStringLiteral("步骤2、用菜鸟账号登录，订购快递公司"), [sub] { cad2::OpenUrl(sub); }));
    steps->addWidget(
        cad2::Note(tsSteps, QStringLiteral("（创建订购关系，输入寄件地址，选择合作的快递公司）")));
    // Step 3 takes the manual way, the same as the second link in the row below; only the first
    // link in that row uses the embedded browser.
    steps->addWidget(
        cad2::LinkLabel(tsSteps, QStringLiteral("步骤3、用菜鸟账号登录，关联菜鸟账号，获取菜鸟通行证"),
            [this, afterAsso] { afterAsso(TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(this)); }));
    steps->addWidget(cad2::Note(tsSteps, QStringLiteral("（关联之后岚杉软件才能打印菜鸟电子面单）")));
    auto* assoRow = new QHBoxLayout;
    assoRow->addWidget(cad2::LinkLabel(tsSteps, QStringLiteral("自动关联 （在软件的内置浏览器中登录）"),
        [this, afterAsso] { afterAsso(TDlgAssoVrelWin10_UI::Show(this)); }));
    assoRow->addWidget(
        cad2::LinkLabel(tsSteps, QStringLiteral("手动关联 （在电脑的浏览器中登录，再粘贴临时令牌）"),
            [this, afterAsso] { afterAsso(TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(this)); }));
    assoRow->addStretch();
    steps->addLayout(assoRow);
    steps->addWidget(cad2::LinkLabel(tsSteps, QStringLiteral("步骤4、菜鸟通行证续期"), [this] { Renew(); }));
    steps->addWidget(cad2::Note(tsSteps,
        QStringLiteral(
            "（菜鸟通行证有效期一年，开通一年之后，岚杉软件会提示通行证到期，到期后请重新关联菜鸟账号）")));
    steps->addWidget(cad2::Heading(tsSteps, QStringLiteral("下载链接：")));
    steps->addWidget(cad2::LinkLabel(tsSteps, QStringLiteral("下载安装菜鸟CAINIAO打印组件"), openHelp));
    steps->addWidget(cad2::Heading(tsSteps, QStringLiteral("帮助链接：")));
    steps->addWidget(cad2::LinkLabel(tsSteps, QStringLiteral("帮助1、如何开通菜鸟电子面单"), openHelp));
    steps->addWidget(
        cad2::LinkLabel(tsSteps, QStringLiteral("帮助2、菜鸟通行证有效期一年，过期了，怎么办"), openHelp));
    steps->addStretch();
    // The two associations also by right click on the steps.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu_Asso"));
    connect(popup->addAction(QStringLiteral("关联菜鸟账号 （软件的内置浏览器）")), &QAction::triggered, this,
        [this, afterAsso] { afterAsso(TDlgAssoVrelWin10_UI::Show(this)); });
    connect(popup->addAction(QStringLiteral("关联菜鸟账号 （推荐方式，使用电脑的浏览器）")),
        &QAction::triggered, this,
        [this, afterAsso] { afterAsso(TDlgAssoVrelWinXP_UI::Show_ForFirstAsso(this)); });
    // Without the custom policy the widget would not emit customContextMenuRequested. The signal's
    // position is relative to tsSteps, while popup expects screen coordinates, hence the mapping.
    tsSteps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tsSteps, &QWidget::customContextMenuRequested, this,
        [this, popup](const QPoint& APos) { popup->popup(tsSteps->mapToGlobal(APos)); });

    auto* renew = new QVBoxLayout(tsRenew);
    auto* btnRenew2 = new QPushButton(QStringLiteral("菜鸟通行证续期"));
    btnRenew2->setObjectName(QStringLiteral("btnRenew2"));
    connect(btnRenew2, &QPushButton::clicked, this, [this] { Renew(); });
    renew->addWidget(btnRenew2, 0, Qt::AlignLeft);
    for (const char* line :
        {"菜鸟通行证有效期为一年。一年之后自动失效，需要续期才能继续使用，请点击【菜鸟通行证续期】。",
            "1、根据岚杉提示，打开菜鸟网站，登录菜鸟账号（可以用菜鸟账号登录，也可以用手机短信方式登录）",
            "2、登录成功之后，会出现一个【临时令牌】，把【临时令牌】复制到岚杉软件"}) {
        auto* l = new QLabel(QString::fromUtf8(line));
        l->setWordWrap(true);
        renew->addWidget(l);
    }
    renew->addWidget(cad2::LinkLabel(tsRenew, QStringLiteral("菜鸟通行证续期"), [this] { Renew(); }));
    renew->addStretch();

    auto* links = new QVBoxLayout(tsLinks);
    for (const auto& [caption, url] : {std::pair {QStringLiteral("下载安装菜鸟CAINIAO打印组件"), help},
             std::pair {QStringLiteral("帮助1、如何开通菜鸟电子面单"), help},
             std::pair {QStringLiteral("帮助2、菜鸟通行证有效期一年，过期了，怎么办"), help},
             std::pair {QStringLiteral("菜鸟官网：") + reg, reg}}) {
        // A plain copy, as a structured binding cannot be captured by a lambda before C++20; the
        // link also needs its address after the loop's list is gone.
        const QString target = url;
        links->addWidget(cad2::LinkLabel(tsLinks, caption, [target] { cad2::OpenUrl(target); }));
    }
    links->addStretch();

    // The check is started through this timer instead of being called directly, so it runs after
    // the closing dialog or the activation has finished. Being single shot, several starts within
    // 100 ms end in one check.
    TimerDetect = new QTimer(this);
    TimerDetect->setSingleShot(true);
    TimerDetect->setInterval(100);
    connect(TimerDetect, &QTimer::timeout, this, [this] { DetectAccount(); });

    // The fallback area is used when there is no screen to ask. The window is centred across and
    // has a quarter of the spare height above it: with 1920 x 1040 available at 0,0 it becomes 900
    // x 720 at 510,80. On a smaller screen it shrinks to the area.
    QRect area(0, 0, 1280, 800);
    if (const QScreen* sc = QGuiApplication::primaryScreen())
        area = sc->availableGeometry();
    resize(qMin(900, area.width()), qMin(720, area.height()));
    move(area.left() + (area.width() - width()) / 2, area.top() + qMax(0, (area.height() - height()) / 4));
}

void TDlgRegisterCainiaoSteps::FormActivate()
{
    // Only the first activation starts a check; returning from one of the wizard's own dialogs
    // would otherwise repeat it each time.
    const bool first = IsFirstActive;
    TBaseFormSizable::FormActivate();
    IsFirstActive = false;
    if (first)
        TimerDetect->start();
}

void TDlgRegisterCainiaoSteps::AddLine(const QString& ALine)
{
    MemoAccount->appendPlainText(ALine);
}

// Pauses with a local event loop, so the lines already added get painted. User input is held back
// until the loop ends, which keeps a click on the detect button from starting a second check in
// the middle of the first. Even at 0 ms the loop runs once.
void TDlgRegisterCainiaoSteps::Wait(int AMs)
{
    const int ms = TDlgRegisterCainiaoSteps_UI::PauseMs() > 0 ? AMs : 0;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TDlgRegisterCainiaoSteps::Renew()
{
    // A finished renewal is followed by a new check, which shows the new expiry; a cancelled one
    // changes nothing in the text.
    if (TDlgAssoVrelWinXP_UI::Show_ForRenew(this))
        TimerDetect->start();
}

// Writes the account's state line by line and acts on it. There are four ends: no settings, no
// token, a pass still valid (its subscriptions are checked) and an expired pass (the renewal opens
// by itself).
void TDlgRegisterCainiaoSteps::DetectAccount()
{
    PageControl1->setCurrentWidget(tsSteps);
    if (!MemoAccount->toPlainText().isEmpty()) {
        MemoAccount->clear();
        Wait(300);
    }
    AddLine(QStringLiteral("正在检测菜鸟账号..."));
    Wait(300);
    const TSys* sys = Sys();
    // Either the system object or its setting may be absent; both cases give null and are reported
    // below as an empty pass.
    const TSettingField_Cainiao* cainiao = sys && sys->Setting() ? sys->Setting()->Cainiao : nullptr;
    const TApp* app = App();
    const TDateTime now = app ? app->CurrentDateTime() : dtv::Now();
    if (!cainiao) {
        AddLine(QStringLiteral("菜鸟账号通行证为空，无法使用菜鸟电子面单。"));
        return;
    }
    // The token's lines are shown before any decision, so the user sees them also where the check
    // stops for want of a token.
    for (const QString& line : TCainiaoAccountTexts::TokenLines(*cainiao, now))
        AddLine(line);
    if (cainiao->AccessToken.trimmed().isEmpty())
        return;
    Wait(300);
    // A pass that expires exactly now already counts as expired. Ctrl held down is handed to the
    // check as its argument; queryKeyboardModifiers asks for the keys' present state, because this
    // usually runs from a timer and not from a key or mouse event.
    if (cainiao->ExpireDate > now) {
        TCainiaoSubscriptionCheck check;
        const bool ok = check.Run(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
        // The lines are written before the error box, so the details can be read behind it.
        for (const QString& line : check.Lines)
            AddLine(line);
        if (!ok) {
            TProcedure::MsgBox(this, check.ErrorText, QString(), 16);
            // Only an error that a new pass can cure leads to the renewal. Renew starts the timer
            // on success, so the next check is a fresh run and not a call nested in this one.
            if (check.NeedRenew())
                Renew();
        }
        return;
    }
    // From here on the pass is expired: the renewal tab comes to the front, the explanation is
    // added and, after a pause to read it, the renewal dialog opens without a click.
    PageControl1->setCurrentWidget(tsRenew);
    for (const QString& line : {QString(),
             QStringLiteral("菜鸟通行证的有效期为一年，一年之后需要续期才能继续使用。请根据岚杉软件提示，登录"
                            "菜鸟账号续期。"),
             QString(), QStringLiteral("您的菜鸟通行证已经过期，请点击【菜鸟通行证续期】")})
        AddLine(line);
    Wait(300);
    Renew();
}

bool TDlgRegisterCainiaoSteps_UI::Show(QWidget* AOwner)
{
    TDlgRegisterCainiaoSteps dlg(AOwner);
    dlg.exec();
    // True however the wizard was closed; it does not tell whether an account is associated.
    return true;
}
