/*
 * Shows the program's start pages: web pages in an embedded browser whose links run program
 * actions. A form's before-navigate handler lets an address load, hands it to the default browser,
 * or turns it into a named QAction or a form to open. That work runs from a zero timer, once the
 * browser's own call has returned. The base form loads its page on first activation. For the
 * inventory page and the top banner, THomePageCounter first counts records on a worker thread,
 * then calls back on the window's thread, where the address is built and loaded.
 */
#include "ui/HomeWebForms.h"

#include "app/App.h"
#include "app/FlashUpdate.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/RouteUrls.h"
#include "app/Software.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "ui/DmBusinessModules.h"
#include "ui/HomeButtons.h"
#include "ui/HomeWebRules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/system/xWin.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace homewebforms_detail {

QString RootUrl()
{
    const TCopyright* copyright = Copyright();
    return copyright ? copyright->ClientRootUrl : TCopyright::DefaultClientRootUrl();
}

double ProgramVersion()
{
    return TVersionProcedure::GetVersionFloat();
}

QFrame* NewPanel(QWidget* AParent, const QString& AName, TAlign AAlign)
{
    auto* p = new QFrame(AParent);
    p->setObjectName(AName);
    TControlHelper::SetAlign(p, AAlign);
    return p;
}

// An empty AClick leaves the button unconnected, as for one that only opens a menu. The button is
// its own connection context, so the connection ends with it.
QToolButton* NewButton(
    QWidget* AParent, const QString& AName, const QString& ACaption, const std::function<void()>& AClick)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    TControlHelper::SetAlign(b, alLeft);
    if (AClick)
        QObject::connect(b, &QToolButton::clicked, b, AClick);
    return b;
}

// For toolbar buttons whose windows come with a later module.
void ShowNotInstalled(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

// Whether the server of ARootUrl takes a connection within AWaitMs; gives
// up early once ACancelled is set.
bool ServerAnswers(const QUrl& ARootUrl, int AWaitMs, const std::atomic<bool>& ACancelled)
{
    const bool https = ARootUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QTcpSocket probe;
    // A port written in the address wins; without one, https means 443 and any other scheme 80.
    probe.connectToHost(ARootUrl.host(), quint16(ARootUrl.port(https ? 443 : 80)));
    constexpr int SliceMs = 50;
    for (int waited = 0; waited < AWaitMs && !ACancelled; waited += SliceMs) {
        if (probe.waitForConnected(SliceMs))
            return true;
        if (probe.state() == QAbstractSocket::UnconnectedState)
            return false; // refused, no route, no such host
    }
    return false;
}

} // namespace homewebforms_detail

using namespace homewebforms_detail;

// ---------------------------------------------------------------------------

THomePageCounter::THomePageCounter(QObject* AParent)
    : QObject(AParent)
    , FCancelled(std::make_shared<std::atomic<bool>>(false))
{
}

// Setting the flag stops the worker at its next check, and wait() blocks until it has ended, since
// destroying a running QThread aborts the program. A statement already running is not broken off,
// so this can take as long as that statement. ADone is not called for a count ended this way: the
// finished signal is addressed to an object that is gone.
THomePageCounter::~THomePageCounter()
{
    // The counts' own attachment is let go before the database may close.
    if (FThread) {
        *FCancelled = true;
        FThread->wait();
    }
}

// Runs the statements and gives ADone one number for each, in the same order. While a count is
// under way, a second call returns at once and its ADone is dropped. Without an open database
// ADone gets zeros before Start returns; otherwise it is called later from the event loop, also
// with zeros when the server does not answer, so the caller can still build its address.
void THomePageCounter::Start(
    const QString& ARootUrl, const QStringList& ASqls, std::function<void(const QList<int>&)> ADone)
{
    if (FThread)
        return;
    TAnyDB_Firedac_Firebird& db = AnyDB();
    TAnyDBConnection* connection = db.IsConnected() ? db.Connection() : nullptr;
    if (!connection) {
        ADone(QList<int>(ASqls.size(), 0));
        return;
    }
    // What the worker needs is copied or shared from here on: it must not touch this object or the
    // program's own connection, which the calling thread goes on using.
    const TFirebirdConnectionParams params = connection->ConnectionParams();
    const QUrl root(ARootUrl);
    // Written by the worker and read only after it has finished, so the list needs no lock.
    auto counts = std::make_shared<QList<int>>(ASqls.size(), 0);
    const std::shared_ptr<std::atomic<bool>> cancelled = FCancelled;
    FThread = QThread::create([params, root, ASqls, counts, cancelled] {
        // Asked first, so an unreachable server costs no database work. The flag is read once more
        // because it may have been set during the probe.
        if (!ServerAnswers(root, ServerWaitMs, *cancelled) || *cancelled)
            return;
        try {
            // A connection of the worker's own, which goes out of scope before the thread reports
            // that it has finished.
            TAnyDBConnection own;
            own.SetConnectionParams(params);
            for (int i = 0; i < ASqls.size() && !*cancelled; ++i)
                own.OpenSql(ASqls[i], {}, [&](fb::Statement& ASt) {
                    if (ASt.fetch())
                        (*counts)[i] = ASt.value(0).toInt();
                });
        } catch (const fb::Error&) {
            // One failed statement voids them all: numbers already read go back to 0 instead of
            // being passed on in part.
            counts->fill(0);
        }
    });
    FThread->setParent(this);
    // With this as context the call arrives on the counter's own thread, not the worker's. FThread
    // is cleared before ADone runs, so ADone may call Start again; the old thread object is left
    // to deleteLater.
    connect(FThread, &QThread::finished, this, [this, counts, ADone = std::move(ADone)] {
        FThread->deleteLater();
        FThread = nullptr;
        ADone(*counts);
    });
    FThread->start(QThread::LowPriority);
}

// ---------------------------------------------------------------------------

TBaseWebHomeForm::TBaseWebHomeForm(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    // Builds what the web home forms share: a toolbar on top and the page below it. When no
    // browser can be made, wbMain stays null and a label fills its place, so derived forms must
    // allow for a null wbMain.
    pnlToolbar = NewPanel(this, QStringLiteral("pnlToolbar"), alTop);
    layoutClient = NewPanel(this, QStringLiteral("layoutClient"), alClient);
    wbMain = TWebBrowserHelper::CreateBrowser(layoutClient, QStringLiteral("wbMain"));
    if (!wbMain) {
        lblNoBrowser = new QLabel(TWebBrowserHelper::BrowserUnavailableText(), layoutClient);
        lblNoBrowser->setWordWrap(true);
        lblNoBrowser->setObjectName(QStringLiteral("lblNoBrowser"));
        lblNoBrowser->setAlignment(Qt::AlignCenter);
        TControlHelper::SetAlign(lblNoBrowser, alClient);
    }
}

// FindAction searches only direct children of the form whose names begin with "Action_", so a new
// action must keep both the parent and the prefix to be reachable from a page.
QAction* TBaseWebHomeForm::AddAction(const QString& AObjectName, std::function<void()> AHandler)
{
    auto* a = new QAction(this);
    a->setObjectName(AObjectName);
    if (AHandler) {
        FHandlers.insert(a, AHandler);
        connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
    }
    return a;
}

// Callers leave out the prefix: "Button_Sales" finds Action_Button_Sales. Items of the popup menus
// are children of their menu, not of the form, and are not searched.
QAction* TBaseWebHomeForm::FindAction(const QString& AName) const
{
    const QString wanted = QStringLiteral("Action_") + AName;
    const QList<QAction*> actions = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction* a : actions)
        if (prim::SameTextAscii(a->objectName(), wanted))
            return a;
    return nullptr;
}

void TBaseWebHomeForm::LoadUrl(const QString& AUrl)
{
    TWebBrowserHelper::NavigateUrl(wbMain, AUrl);
}

// Reads the action's name from AParams under ANameKey and runs that action. Parameters without a
// name give false and no message. ABeforeExecute sees only an action that has a handler, and may
// take the call over by returning true; the action is then not triggered. An unknown action, or
// one without a handler, brings a message box and false.
bool TBaseWebHomeForm::DoAction(
    const QString& AParams, const QString& ANameKey, const std::function<bool(QAction*)>& ABeforeExecute)
{
    const THomeWebRules::TActionRequest request = THomeWebRules::ParseActionParams(AParams, ANameKey);
    if (request.ActionName.isEmpty())
        return false;
    QAction* action = FindAction(request.ActionName);
    QString message;
    if (action && HasExecuteHandler(action)) {
        if (ABeforeExecute && ABeforeExecute(action))
            return true;
        action->trigger();
        return true;
    }
    if (action)
        message = THomeWebRules::NoHandlerMessage(request.ActionName);
    else
        message = THomeWebRules::MissingActionMessage(request, ProgramVersion());
    TProcedure::MsgBox(this, message, QStringLiteral("错误"), 16);
    return false;
}

void TBaseWebHomeForm::FormShow()
{
    TBaseChildForm::FormShow();
    // Embedded module windows are never activated as windows of their own:
    // their first showing counts as the first activation.
    FormActivate();
}

// Runs on each activation and, through FormShow, on each showing, but loads the page only once. A
// form that loads its page by itself clears IsFirstActive to keep this from loading it again.
void TBaseWebHomeForm::FormActivate()
{
    TBaseChildForm::FormActivate();
    if (!IsFirstActive)
        return;
    NavigateToHome();
    IsFirstActive = false;
}

// ---------------------------------------------------------------------------

TFormQaHomeWeb::TFormQaHomeWeb(QWidget* AOwner)
    : TBaseWebHomeForm(AOwner)
{
    setObjectName(QStringLiteral("FormQaHomeWeb"));
    // Links on the page ask for these by name without the prefix, so the names are an agreement
    // with the page and cannot be changed here alone.
    AddAction(QStringLiteral("Action_Button_ExpressPrint"), &TBusinessModules::Show_SlipPrinter_Express);
    AddAction(QStringLiteral("Action_Button_Ewb"), &TBusinessModules::Show_SlipPrinter_Ewb);
    AddAction(QStringLiteral("Action_Button_Catcher"), &TBusinessModules::Show_Tab_Catcher);
    AddAction(QStringLiteral("Action_Button_P2"), &TBusinessModules::Show_Tab_P2);
    AddAction(QStringLiteral("Action_Button_GeneralBill"), &TBusinessModules::Show_Tab_GeneralBill);
    AddAction(QStringLiteral("Action_Button_ChatHelper"), &TBusinessModules::Show_Tab_ChatHelper);
    AddAction(QStringLiteral("Action_Button_Jxc"), &TBusinessModules::Show_Tab_Jxc);
    AddAction(QStringLiteral("Action_Button_ExpressTrack"), &TBusinessModules::Show_SlipPrinter_ExpressTrack);
    TLayoutUtils::SetFormStyle_WebHome(this);
    if (auto* b = TWebBrowserHelper::AsBrowser(wbMain))
        b->OnBeforeNavigate = [this](const QString& AUrl) { return wbMainBeforeNavigate2(AUrl); };
}

void TFormQaHomeWeb::NavigateToHome()
{
    // Stored before loading, because wbMainBeforeNavigate2 judges each address against it, this
    // first one included.
    FHomeUrl = THomeWebRules::MakeQaHomeUrl(RootUrl(), ProgramVersion());
    LoadUrl(FHomeUrl);
}

bool TFormQaHomeWeb::DoAction_ByActionParamsString(const QString& AParams)
{
    return DoAction(AParams, QStringLiteral("ActionName"));
}

// True tells the browser that the address has been dealt with and is not to be loaded; false lets
// it load.
bool TFormQaHomeWeb::wbMainBeforeNavigate2(const QString& AUrl)
{
    QString params;
    switch (THomeWebRules::DecideQaHomeNavigate(AUrl, FHomeUrl, params)) {
    case THomeWebRules::TQaHomeNavigate::Load:
        return false;
    case THomeWebRules::TQaHomeNavigate::Action:
        // After the browser's own call has returned: an action may open a
        // window or a message box.
        QTimer::singleShot(0, this, [this, params] { DoAction_ByActionParamsString(params); });
        return true;
    case THomeWebRules::TQaHomeNavigate::External:
        TxWin::Shell_OpenUrl_WithDefaultBrowser(AUrl);
        return true;
    }
    // Reached only by a value outside the enumeration; the address is then not loaded.
    return true;
}

// ---------------------------------------------------------------------------

TJxcFormHome::TJxcFormHome(QWidget* AOwner)
    : TBaseWebHomeForm(AOwner)
{
    setObjectName(QStringLiteral("JxcFormHome"));
    // The inventory model registers the settings dialog.
    btnIndustry = NewButton(pnlToolbar, QStringLiteral("btnIndustry"), QStringLiteral("进销存设置"),
        [] { TBusinessModules::Show_JxcIndustrySetting(); });
    pnlHelp = NewPanel(pnlToolbar, QStringLiteral("pnlHelp"), alRight);
    btnHelp = NewButton(pnlHelp, QStringLiteral("btnHelp"), QStringLiteral("进销存使用方法"),
        [] { TWebUrlUtils::OpenBrowser_ByRouteName(QStringLiteral("JxcHelp")); });
    // Asks for the state of the keys at this moment. The state kept from the last event may be
    // stale, as the click went to the web page and the action runs later from a timer.
    IsCtrlDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };

    // The actions must exist before the toolbar's module buttons are made further down, which look
    // them up through FindAction.
    AddAction(QStringLiteral("Action_Button_Customer"), &TBusinessModules::Show_Friend_Customer);
    AddAction(QStringLiteral("Action_Button_Supplier"), &TBusinessModules::Show_Friend_Supplier);
    AddAction(QStringLiteral("Action_Button_Sales"), &TBusinessModules::Show_Sales);
    AddAction(QStringLiteral("Action_Button_Purchase"), &TBusinessModules::Show_Purchase);
    AddAction(QStringLiteral("Action_Basic_Return"), &TBusinessModules::Show_Return);
    AddAction(QStringLiteral("Action_Button_Goods"), &TBusinessModules::Show_Goods);
    AddAction(QStringLiteral("Action_Button_Stock"), &TBusinessModules::Show_Goods_Stock);
    AddAction(QStringLiteral("Action_Button_StockIn"), &TBusinessModules::Show_Purchase_BatchStockIn);
    AddAction(QStringLiteral("Action_Button_StockOut"), &TBusinessModules::Show_Sales_BatchStockOut);
    AddAction(QStringLiteral("Action_Button_Income"), &TBusinessModules::Show_Income_All);
    AddAction(QStringLiteral("Action_Button_Production"), &TBusinessModules::Show_Production);
    struct TStat {
        const char* Suffix;
        void (*Opener)();
        const char* Caption; // the window's own
    };
    const TStat stats[] = {
        {"SalesSummaryByYear", &TBusinessModules::Show_Stat_SalesSummaryByYear, "销售统计(按年汇总)"},
        {"SalesSummaryByMonth", &TBusinessModules::Show_Stat_SalesSummaryByMonth, "销售统计(按月汇总)"},
        {"SalesSummaryByDay", &TBusinessModules::Show_Stat_SalesSummaryByDay, "销售统计(按日汇总)"},
        {"SalesSummaryByFriend", &TBusinessModules::Show_Stat_SalesSummaryByFriend, "销售统计(按客户汇总)"},
        {"SalesSummaryBySalesMan", &TBusinessModules::Show_Stat_SalesSummaryBySalesMan,
            "销售统计(按业务员汇总)"},
        {"GoodsSalesSummaryByGoods", &TBusinessModules::Show_Stat_GoodsSalesSummaryByGoods, "商品销售统计"},
        {"PurchaseSummaryByYear", &TBusinessModules::Show_Stat_PurchaseSummaryByYear, "采购统计(按年汇总)"},
        {"PurchaseSummaryByMonth", &TBusinessModules::Show_Stat_PurchaseSummaryByMonth, "采购统计(按月汇总)"},
        {"PurchaseSummaryByDay", &TBusinessModules::Show_Stat_PurchaseSummaryByDay, "采购统计(按日汇总)"},
        {"PurchaseSummaryByFriend", &TBusinessModules::Show_Stat_PurchaseSummaryByFriend,
            "采购统计(按供应商汇总)"},
        {"GoodsPurchaseSummaryByGoods", &TBusinessModules::Show_Stat_GoodsPurchaseSummaryByGoods,
            "商品采购统计"},
        {"GoodsLowerLimitAlarm", &TBusinessModules::Show_Stat_GoodsLowerLimitAlarm, "商品库存不足报警"},
    };
    // Offline the page's statistics links are missing too: a menu of them
    // after the module buttons.
    PopupMenuStat = new QMenu(this);
    PopupMenuStat->setObjectName(QStringLiteral("PopupMenuStat"));
    // Each entry makes one action, triggered both by a page link such as "Stat_SalesSummaryByYear"
    // and by its menu item. The separators split the menu into six sales entries, five purchase
    // entries and the stock alarm.
    for (const TStat& stat : stats) {
        QAction* action = AddAction(QStringLiteral("Action_Stat_") + QLatin1String(stat.Suffix), stat.Opener);
        const QLatin1String suffix(stat.Suffix);
        if (suffix == QLatin1String("PurchaseSummaryByYear")
            || suffix == QLatin1String("GoodsLowerLimitAlarm"))
            PopupMenuStat->addSeparator();
        PopupMenuStat->addAction(QString::fromUtf8(stat.Caption), action, &QAction::trigger);
    }
    // Made before the module buttons, so it stands behind them. It has no click handler, as
    // InstantPopup opens the menu on the press itself.
    btnHomeStat = NewButton(pnlToolbar, QStringLiteral("btnHomeStat"), QStringLiteral("统计"), nullptr);
    btnHomeStat->setMenu(PopupMenuStat);
    btnHomeStat->setPopupMode(QToolButton::InstantPopup);

    // The home page is a web page; without the network (or the embedded
    // browser) these buttons still reach the modules.
    const std::pair<const char*, const char*> entries[] = {
        {"Button_Sales", "销售单"},
        {"Button_Purchase", "采购单"},
        {"Basic_Return", "退货单"},
        {"Button_Customer", "客户"},
        {"Button_Supplier", "供应商"},
        {"Button_Goods", "商品"},
        {"Button_Stock", "库存"},
        {"Button_Production", "组装生产"},
        {"Button_Income", "收入支出"},
    };
    // A left-aligned button goes in front of those added before it.
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) {
        const auto& [name, caption] = *it;
        // Each name in entries needs an action added above, since the click uses this pointer as
        // it is.
        QAction* action = FindAction(QLatin1String(name));
        NewButton(pnlToolbar, QStringLiteral("btnHome") + QLatin1String(name), QString::fromUtf8(caption),
            [action] { action->trigger(); });
    }

    FCounter = new THomePageCounter(this);
    // Opened by DoAction_ByActionParamsString in place of the sales window when Ctrl is held.
    PopupMenuSalesRight = new QMenu(this);
    PopupMenuSalesRight->setObjectName(QStringLiteral("PopupMenuSalesRight"));
    PopupMenuSalesRight->addAction(QStringLiteral("销售单"), this, [] { TBusinessModules::Show_Sales(); });
    PopupMenuSalesRight->addAction(QStringLiteral("退货单"), this, [] { TBusinessModules::Show_Return(); });

    TLayoutUtils::SetFormStyle_WebHome(this);
    if (auto* b = TWebBrowserHelper::AsBrowser(wbMain))
        b->OnBeforeNavigate = [this](const QString& AUrl) { return wbMainBeforeNavigate2(AUrl); };
}

void TJxcFormHome::NavigateToHome()
{
    // Set before the count starts: the callback puts the key into the address, and without a
    // database connection the callback runs inside Start.
    FEncryptKey = THomeWebRules::MakeJxcHomeKey(quint32(QDateTime::currentMSecsSinceEpoch()));
    // Without a browser the page is never requested, so nothing is counted.
    if (!wbMain)
        return;
    // The counts visit every row of five tables (a grown shop's goods and
    // customers among them) and fill the engine's page cache: off the
    // window's thread, and only when the page can load at all.
    QStringList sqls;
    // The order matters: the numbers reach MakeJxcHomeUrl by position, t_Jxc_Friend as the first
    // and t_Jxc_Account_Change as the fifth.
    for (const char* table :
        {"t_Jxc_Friend", "t_Jxc_Goods", "t_Jxc_Sales", "t_Jxc_Purchase", "t_Jxc_Account_Change"})
        sqls << QStringLiteral("select count(*) from ") + QLatin1String(table);
    // value() gives 0 for a number that is not there. HomeUrlLoaded says that the address was
    // handed to the browser, not that the page has arrived.
    FCounter->Start(RootUrl(), sqls, [this](const QList<int>& ACounts) {
        const int counts[5]
            = {ACounts.value(0), ACounts.value(1), ACounts.value(2), ACounts.value(3), ACounts.value(4)};
        LoadUrl(THomeWebRules::MakeJxcHomeUrl(RootUrl(), ProgramVersion(), counts, FEncryptKey));
        emit HomeUrlLoaded();
    });
}

// The action's name stands under "Name" here, where TFormQaHomeWeb uses "ActionName". With Ctrl
// held, the sales action opens a menu of sales and returns at the cursor, and returning true keeps
// the sales window from opening as well.
bool TJxcFormHome::DoAction_ByActionParamsString(const QString& AParams)
{
    return DoAction(AParams, QStringLiteral("Name"), [this](QAction* AAction) {
        if (!prim::SameTextAscii(AAction->objectName(), QStringLiteral("Action_Button_Sales")) || !IsCtrlDown
            || !IsCtrlDown())
            return false;
        PopupMenuSalesRight->popup(QCursor::pos());
        return true;
    });
}

// An address without action parameters loads as usual. Otherwise the timer's call gets its own
// copy of them, and is dropped if the form is deleted first.
bool TJxcFormHome::wbMainBeforeNavigate2(const QString& AUrl)
{
    const QString params = THomeWebRules::JxcActionParams(AUrl);
    if (params.isEmpty())
        return false;
    QTimer::singleShot(0, this, [this, params] { DoAction_ByActionParamsString(params); });
    return true;
}

// ---------------------------------------------------------------------------

TFormExpressImportHome::TFormExpressImportHome(QWidget* AOwner)
    : TBaseWebHomeForm(AOwner)
{
    setObjectName(QStringLiteral("FormExpressImportHome"));
    btnTrack = NewButton(pnlToolbar, QStringLiteral("btnTrack"), QStringLiteral("查看打印记录"),
        [] { TBusinessModules::Show_SlipPrinter_ExpressTrack(); });
    btnInputExpressNo = NewButton(pnlToolbar, QStringLiteral("btnInputExpressNo"), QStringLiteral("补填单号"),
        [] { TBusinessModules::Show_SlipPrinter_RecentExpressTrack(); });
    // The page is the usual way in; offline (or without the browser) it shows
    // no links, so the two import windows are also here.
    btnImportFixed = NewButton(pnlToolbar, QStringLiteral("btnImportFixed"),
        QStringLiteral("Excel固定格式导入"), [] { OpenCmdForm(QStringLiteral("TFormExpressP1")); });
    btnImportFree = NewButton(pnlToolbar, QStringLiteral("btnImportFree"),
        QStringLiteral("Excel自由格式导入"), [] { OpenCmdForm(QStringLiteral("TFormExpressP2")); });
    pnlHelp = NewPanel(pnlToolbar, QStringLiteral("pnlHelp"), alRight);
    btnHelp = NewButton(pnlHelp, QStringLiteral("btnHelp"), QStringLiteral("批量打印使用方法"),
        [] { TWebUrlUtils::OpenBrowser_ByRouteName(QStringLiteral("ExpressP2Helper")); });
    SpeedButton1 = NewButton(pnlHelp, QStringLiteral("SpeedButton1"), QStringLiteral("刷新"), [this] {
        if (auto* b = TWebBrowserHelper::AsBrowser(wbMain))
            b->Refresh();
    });
    SpeedButton1->setVisible(false);
    TLayoutUtils::SetFormStyle_WebHome(this);
    if (auto* b = TWebBrowserHelper::AsBrowser(wbMain))
        b->OnBeforeNavigate = [this](const QString& AUrl) { return wbMainBeforeNavigate2(AUrl); };
    // Paired with the destructor: this hook runs for each form made and the other for each form
    // deleted, so both must bear repeated calls. An empty hook is passed over.
    if (InitGlobals())
        InitGlobals()();
}

TFormExpressImportHome::~TFormExpressImportHome()
{
    if (FreeGlobals())
        FreeGlobals()();
}

// Returns a reference to one shared function, made on the first call, so it can be set at any
// point of start-up. A hook set after a form was made has missed that form's constructor.
std::function<void()>& TFormExpressImportHome::InitGlobals()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& TFormExpressImportHome::FreeGlobals()
{
    static std::function<void()> hook;
    return hook;
}

std::function<QString(const QString&, const QString&)>& TFormExpressImportHome::DecryptFormName()
{
    static std::function<QString(const QString&, const QString&)> decrypt;
    return decrypt;
}

void TFormExpressImportHome::NavigateToHome()
{
    LoadUrl(THomeWebRules::MakeExpressImportHomeUrl(RootUrl(), ProgramVersion()));
}

// Gives the class of the form a link asks for, or an empty string when it is not on the allowed
// list. Without a decrypt function the name in the link is taken as it stands; either way the list
// is checked last, on the final name.
QString TFormExpressImportHome::CmdFormClass(const QString& AUrl)
{
    const QString cipher = THomeWebRules::CmdFormName(AUrl);
    const QString name = DecryptFormName() ? DecryptFormName()(AUrl, cipher) : cipher;
    return THomeWebRules::IsAllowedCmdForm(name) ? name : QString();
}

bool TFormExpressImportHome::wbMainBeforeNavigate2(const QString& AUrl)
{
    // A position of 0 or less means that the mark is absent, and the address loads.
    if (prim::PosNoCase(QStringLiteral("#cmd_"), AUrl) <= 0)
        return false;
    // From here on the address is never loaded, even when its class is refused; in that case
    // nothing opens.
    const QString formClass = CmdFormClass(AUrl);
    if (!formClass.isEmpty())
        QTimer::singleShot(0, this, [formClass] { OpenCmdForm(formClass); });
    return true;
}

void TFormExpressImportHome::OpenCmdForm(const QString& AFormClass)
{
    // Checked here too, because the toolbar buttons call this without passing through
    // CmdFormClass.
    if (!THomeWebRules::IsAllowedCmdForm(AFormClass))
        return;
    std::unique_ptr<QWidget> form = TxClass::CreateAsForm_ByClassName(AFormClass);
    if (!form) {
        ShowNotInstalled(QApplication::activeWindow());
        return;
    }
    // exec() returns when the dialog closes, and form then deletes it. A widget that is not a
    // dialog is deleted without being shown.
    if (auto* dialog = qobject_cast<QDialog*>(form.get()))
        dialog->exec();
}

// ---------------------------------------------------------------------------

TFormTabSheetAds_ChatHelper::TFormTabSheetAds_ChatHelper(QWidget* AOwner)
    : TBaseWebHomeForm(AOwner)
{
    setObjectName(QStringLiteral("FormTabSheetAds_ChatHelper"));
    TLayoutUtils::SetFormStyle_WebHome(this);
    // Set before the page is loaded below. Windows the page asks for go to TProcedure::OpenUrl,
    // and true tells the browser not to open one itself.
    if (auto* b = TWebBrowserHelper::AsBrowser(wbMain))
        b->OnNewWindow = [](const QString& AUrl) {
            TProcedure::OpenUrl(AUrl);
            return true;
        };
    // This page loads when made, not on first activation.
    NavigateToHome();
    // Left true, it would make the first FormActivate load the page a second time.
    IsFirstActive = false;
}

void TFormTabSheetAds_ChatHelper::NavigateToHome()
{
    LoadUrl(THomeWebRules::MakeChatHelperUrl(RootUrl()));
}

// ---------------------------------------------------------------------------

TFrameTopWeb::TFrameTopWeb(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("frmTopWeb"));
    pnlBottomLine = new QFrame(this);
    pnlBottomLine->setObjectName(QStringLiteral("pnlBottomLine"));
    pnlBottomLine->setFrameShape(QFrame::HLine);
    pnlBottomLine->setFrameShadow(QFrame::Sunken);
    pnlBottomLine->setFixedHeight(2);
    TControlHelper::SetAlign(pnlBottomLine, alBottom);
    wbTop = TWebBrowserHelper::CreateBrowser(this, QStringLiteral("wbTop"));
    if (wbTop) {
        TControlHelper::SetAlign(wbTop, alClient);
        wbTop->setAcceptDrops(false);
    }
    if (auto* b = TWebBrowserHelper::AsBrowser(wbTop)) {
        b->SetSilent(true);
        b->OnBeforeNavigate = [this](const QString& AUrl) { return wbTopBeforeNavigate2(AUrl); };
        b->OnDocumentComplete = [this](const QString& AUrl) { wbTopDocumentComplete(AUrl); };
        b->OnNewWindow = [this](const QString& AUrl) { return wbTopNewWindow(AUrl); };
    }
    // Kept as function members, so the update handlers below reach the update only through them;
    // either may be replaced or emptied.
    UpdateAsk = [] { TUpdate_UI::Update_ByWebBrowser_Ask(); };
    UpdateForce = [] { TUpdate_UI::Update_ByWebBrowser_Force(); };
    FCounter = new THomePageCounter(this);
    // The banner is not requested while the frame is being built, but two seconds later, by
    // Timer1Timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TFrameTopWeb::Timer1Timer);
    Timer1->start();
}

// Either object may be missing; its share of the address is then an empty name or zeros.
QString TFrameTopWeb::MakeTopUrl(int APrintRecordCount)
{
    const TSoftware* software = Software();
    const TOptions* options = Options();
    return THomeWebRules::MakeTopUrl(RootUrl(), ProgramVersion(),
        software ? software->GetSoftwareTypeName() : QString(), options ? options->Main.InstallDateTime : 0,
        options ? options->Main.LaunchCount : 0, options ? options->Main.UsedMinutes : 0, APrintRecordCount);
}

void TFrameTopWeb::Timer1Timer()
{
    // Once per run: the hour interval is set but the timer stays off.
    Timer1->setInterval(60 * 60 * 1000);
    Timer1->stop();
    // Without a browser the page is never requested, so nothing is counted.
    if (!wbTop || FCountStarted)
        return;
    // Set before Start, so that a further call of this method neither counts nor loads again.
    FCountStarted = true;
    // 200,000 print records take the engine a tenth of a second and fill
    // its page cache: counted by the counter's rules.
    FCounter->Start(RootUrl(), {QStringLiteral("select count(*) from t_Express_Track")},
        [this](const QList<int>& ACounts) {
            // Also reached when the count could not be made, with 0, so the banner is still
            // requested.
            TWebBrowserHelper::NavigateUrl(wbTop, MakeTopUrl(ACounts.value(0)));
            emit TopUrlLoaded();
        });
}

// Takes over only the update link; other addresses load in the banner. While
// TApp::IsExistFile_Maker_fdb() holds, the update link loads like any other. UpdateAsk is tested
// when the timer fires, not when the link is clicked.
bool TFrameTopWeb::wbTopBeforeNavigate2(const QString& AUrl)
{
    if (TApp::IsExistFile_Maker_fdb())
        return false;
    if (!THomeWebRules::IsUpdateNowLink(AUrl))
        return false;
    QTimer::singleShot(0, this, [this] {
        if (UpdateAsk)
            UpdateAsk();
    });
    return true;
}

// The address of the finished page itself tells whether to ask about an update, force one or do
// nothing. At most one update is started this way for each frame; a click on the update link is
// not bound by that flag.
void TFrameTopWeb::wbTopDocumentComplete(const QString& AUrl)
{
    if (TApp::IsExistFile_Maker_fdb() || FUpdateIsAsked)
        return;
    switch (THomeWebRules::UpdateActionOf(AUrl)) {
    case THomeWebRules::TBannerUpdate::Ask:
        // Set before the call, which may show a window and let another page complete meanwhile;
        // that page would otherwise start a second update. The None case leaves the flag alone, so
        // a later page can still ask.
        FUpdateIsAsked = true;
        if (UpdateAsk)
            UpdateAsk();
        break;
    case THomeWebRules::TBannerUpdate::Force:
        FUpdateIsAsked = true;
        if (UpdateForce)
            UpdateForce();
        break;
    case THomeWebRules::TBannerUpdate::None:
        break;
    }
}

bool TFrameTopWeb::wbTopNewWindow(const QString& AUrl)
{
    // Pages that want a window of their own open outside the program, which keeps the banner in
    // its place.
    TxWin::Shell_OpenUrl_WithDefaultBrowser(AUrl);
    return true;
}

// ---------------------------------------------------------------------------

void THomePages::RegisterModuleForms()
{
    // Ties each tab module to the form class made for it. TFormGeneralBillHome is the one without
    // a web page; TFrameTopWeb is a plain frame, not a module form, and is not registered.
    TModuleFormRegistry::Register<TFormQaHomeWeb>(TTabModuleID::tmHome);
    TModuleFormRegistry::Register<TFormExpressImportHome>(TTabModuleID::tmExpressImport);
    TModuleFormRegistry::Register<TFormGeneralBillHome>(TTabModuleID::tmGeneralBill);
    TModuleFormRegistry::Register<TFormTabSheetAds_ChatHelper>(TTabModuleID::tmAds_ChatHelper);
    TModuleFormRegistry::Register<TJxcFormHome>(TTabModuleID::tmJxcHome);
}
