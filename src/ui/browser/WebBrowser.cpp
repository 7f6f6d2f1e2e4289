#include "ui/browser/WebBrowser.h"

#include "ui/LayoutUtils.h"
#include "utils/system/xIE.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

namespace webbrowser_detail {

class TWebBrowser;

class TWebPage : public QWebEnginePage {
public:
    TWebPage(QWebEngineProfile* AProfile, TWebBrowser* AOwner);

    bool Silent = true;

protected:
    bool acceptNavigationRequest(const QUrl& AUrl, NavigationType AType, bool AIsMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel ALevel, const QString& AMessage, int ALine,
        const QString& ASource) override
    {
        if (!Silent)
            QWebEnginePage::javaScriptConsoleMessage(ALevel, AMessage, ALine, ASource);
    }

private:
    TWebBrowser* FOwner;
};

class TWebBrowser : public QWebEngineView,
                    public IWebBrowserControl,
                    public IWebBrowserView,
                    public IWebDocument {
public:
    explicit TWebBrowser(QWidget* AParent);
    ~TWebBrowser() override = default;

    // IWebBrowserControl
    void Navigate(const QString& AUrl) override
    {
        FLastUrl = QUrl::fromUserInput(AUrl);
        load(FLastUrl);
    }
    bool IsBusy() const override { return FBusy; }
    void Stop() override { stop(); }
    bool HasDocument() const override { return FHasDocument; }
    void WriteDocument(const QString& AHtml) override { setHtml(AHtml, url()); }
    void SetSilent(bool ASilent) override { FPage->Silent = ASilent; }
    QString LocationURL() const override { return url().toString(); }
    void Refresh() override { reload(); }

    // IWebBrowserView
    IWebDocument* Document() override { return FHasDocument ? this : nullptr; }
    void RefreshDocumentText() override { ReadText({}); }
    // IWebDocument
    QString Url() const override { return url().toString(); }
    QString BodyInnerText() const override { return FText; }

    // A same-document change of the address (a "#" link) passes no
    // navigation request: it is offered here, and a cancelled one is undone.
    void UrlChanged(const QUrl& AUrl);
    bool Offer(const QUrl& AUrl)
    {
        if (OnBeforeNavigate && OnBeforeNavigate(AUrl.toString())) {
            FRefusedUrl = AUrl;
            return false;
        }
        FLastUrl = AUrl;
        return true;
    }

    bool ShowingOffline() const { return FShowingOffline; }

private:
    void ReadText(std::function<void()> ADone);

    TWebPage* FPage = nullptr;
    QUrl FLastUrl;
    QString FText;
    bool FBusy = false;
    bool FHasDocument = false;
    bool FShowingOffline = false;
    QUrl FRefusedUrl; // the last navigation OnBeforeNavigate took over
    static constexpr int NetAborted = -3; // the engine's code of a cancelled navigation
};

QString OfflinePageHtml()
{
    // A low view (the 65-pixel banner above the tabs) gets the notice as
    // one line that fits, with no scroll bar.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                          "body{font-family:sans-serif;color:#444;margin:48px}"
                          ".line{display:none}"
                          "@media (max-height:120px){"
                          "html,body{overflow:hidden}"
                          "body{margin:0 12px;font-size:13px;line-height:20px}"
                          ".full{display:none}"
                          ".line{display:block;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;"
                          "padding-top:4px}}"
                          "</style></head><body>"
                          "<div class=\"full\">"
                          "<h3>无法连接网络，网页暂时无法显示</h3>"
                          "<p>请检查网络连接，稍后再打开本页。</p>"
                          "<p>打印快递单、地址簿和进销存等功能不需要网络，可以照常使用。</p>"
                          "</div>"
                          "<div class=\"line\">无法连接网络，网页暂时无法显示。"
                          "打印快递单、地址簿和进销存等功能不需要网络，可以照常使用。</div>"
                          "</body></html>");
}

// Logins on shop pages stay between runs: one persistent profile.
QWebEngineProfile* Profile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(QStringLiteral("ParcelPrinter"), QCoreApplication::instance());
    return profile;
}

TWebPage::TWebPage(QWebEngineProfile* AProfile, TWebBrowser* AOwner)
    : QWebEnginePage(AProfile, AOwner)
    , FOwner(AOwner)
{
}

bool TWebPage::acceptNavigationRequest(const QUrl& AUrl, NavigationType AType, bool AIsMainFrame)
{
    if (!AIsMainFrame || FOwner->ShowingOffline())
        return true;
    return FOwner->Offer(AUrl);
}

TWebBrowser::TWebBrowser(QWidget* AParent)
    : QWebEngineView(AParent)
{
    FPage = new TWebPage(Profile(), this);
    setPage(FPage);
    setAcceptDrops(false);
    connect(FPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& AInfo) {
        if (AInfo.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            FBusy = true;
            return;
        }
        FBusy = false;
        const bool ok = AInfo.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        // A navigation the page's window took over (a link it refused, or
        // one another navigation replaced) is no failed load: the page
        // stays as it was.
        if (!ok
            && (AInfo.errorCode() == NetAborted || (!FRefusedUrl.isEmpty() && AInfo.url() == FRefusedUrl)))
            return;
        if (!ok && !FShowingOffline) {
            // Our own page instead of the engine's English error page; its
            // load reports the document as usual.
            FShowingOffline = true;
            FPage->setHtml(OfflinePageHtml(), url());
            return;
        }
        FShowingOffline = false;
        FHasDocument = true;
        QPointer<TWebBrowser> guard(this);
        ReadText([guard] {
            if (guard && guard->OnDocumentComplete)
                guard->OnDocumentComplete(guard->url().toString());
        });
    });
    connect(FPage, &QWebEnginePage::urlChanged, this, [this](const QUrl& AUrl) { UrlChanged(AUrl); });
    connect(FPage, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& ARequest) {
        const QUrl target = ARequest.requestedUrl();
        if (OnNewWindow && OnNewWindow(target.toString()))
            return;
        // A link opened with Ctrl or Shift held is still that link: the
        // window decides on it as on a plain click (a "#" link's action runs).
        if (OnBeforeNavigate && OnBeforeNavigate(target.toString()))
            return;
        Navigate(target.toString());
    });
}

void TWebBrowser::UrlChanged(const QUrl& AUrl)
{
    // Only fragment-only changes bypass the navigation request.
    if (AUrl == FLastUrl || AUrl.adjusted(QUrl::RemoveFragment) != FLastUrl.adjusted(QUrl::RemoveFragment))
        return;
    if (!Offer(AUrl)) {
        // Put the address back without a new history entry.
        QString old = FLastUrl.toString(QUrl::FullyEncoded);
        old.replace(QLatin1Char('\''), QStringLiteral("%27"));
        FPage->runJavaScript(QStringLiteral("history.replaceState(null, '', '%1');").arg(old));
    }
}

void TWebBrowser::ReadText(std::function<void()> ADone)
{
    QPointer<TWebBrowser> guard(this);
    FPage->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
        [guard, ADone](const QVariant& AResult) {
            if (!guard)
                return;
            QString text = AResult.toString();
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            guard->FText = text;
            if (ADone)
                ADone();
        });
}

} // namespace webbrowser_detail

bool TWebBrowserLib::Install()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")
        && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox"))) {
        TWebBrowserHelper::SetBrowserUnavailableReason(
            QStringLiteral("本程序正以管理员（root）身份运行，内置浏览器因此不能启动，无法显示网页。\r\n"
                           "请以普通用户身份运行本程序；一定要以 root 运行时，先设置环境变量 "
                           "QTWEBENGINE_DISABLE_SANDBOX=1 再启动。"));
        return false;
    }
    TWebBrowserHelper::SetBrowserCreator(
        [](QWidget* AParent) -> QWidget* { return new webbrowser_detail::TWebBrowser(AParent); });
    return true;
}

QString TWebBrowserLib::CachedInnerText(QWidget* ABrowser)
{
    auto* view = dynamic_cast<IWebBrowserView*>(ABrowser);
    IWebDocument* doc = view ? view->Document() : nullptr;
    return doc ? doc->BodyInnerText() : QString();
}
