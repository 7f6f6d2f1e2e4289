// The embedded browser under offscreen: a page from a loopback server loads,
// its visible text is read back, and its links pass through the program's
// navigation rule ("#" links included) before anything happens.

#include "address/AddressPicker.h"
#include "support/FakeHttpServer.h"
#include "support/TestFixtures.h"
#include "ui/LayoutUtils.h"
#include "ui/browser/WebBrowser.h"
#include "utils/system/xIE.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace webbrowsersmoketest_detail {

// Drives the embedded browser widget through its own interface and checks what the program gets
// back: addresses offered to the navigation callback, the address reported on completion, and the
// page text. Each test installs the browser library first, creates a widget, hangs lambdas on it,
// navigates, and then spins the event loop until a lambda has changed a local variable. The pages
// come from a local HTTP server, or from a port whose server has just gone when a failed load is
// wanted. Nothing is read from the page before completion is reported, because loading runs
// asynchronously on the same event loop.
const char* const HomePage = R"(<html><head><meta charset="utf-8"></head><body>
<p>收件人：张三</p><p>北京市朝阳区建国路88号</p>
<a id="ewb" href="#ActionName=Button_Ewb&amp;Ver=8.03">电子面单</a>
<a id="other" href="/elsewhere">别处</a>
</body></html>)";

// Spins the event loop until ADone holds or the time runs out.
bool WaitFor(const std::function<bool()>& ADone, int ATimeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    // Each pass runs a nested loop for about 20 ms so that browser callbacks can be delivered; the
    // condition is looked at only between passes, so a wait can overrun its limit by roughly one
    // pass.
    while (!ADone() && t.elapsed() < ATimeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more after the loop, so a condition that came true during the last pass still
    // counts as success.
    return ADone();
}

} // namespace webbrowsersmoketest_detail

using namespace webbrowsersmoketest_detail;

TEST(WebBrowserSmokeTest, LoadsAPageReadsItsTextAndOffersEveryLink)
{
    ASSERT_TRUE(TWebBrowserLib::Install());
    ASSERT_TRUE(TWebBrowserHelper::IsBrowserInstalled());

    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.on("GET", "/Qa/Home_702",
        FakeHttpResponse::text(200, QString::fromUtf8(HomePage), "text/html; charset=utf-8"));

    QWidget window;
    window.resize(600, 400);
    QWidget* w = TWebBrowserHelper::CreateBrowser(&window, QStringLiteral("wbMain"));
    ASSERT_NE(w, nullptr);
    w->resize(600, 400);
    window.show();
    IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(w);
    ASSERT_NE(browser, nullptr);

    QStringList offered;
    QString completed;
    const QString home = server.url(QStringLiteral("/Qa/Home_702?version=8.03"));
    // The return value decides the navigation: true lets it go on, false cancels it. The address
    // is recorded before the decision, so cancelled links show up in the list too.
    browser->OnBeforeNavigate = [&](const QString& AUrl) {
        offered << AUrl;
        return AUrl != home; // only the home page itself loads
    };
    browser->OnDocumentComplete = [&](const QString& AUrl) { completed = AUrl; };
    browser->Navigate(home);
    ASSERT_TRUE(WaitFor([&] { return !completed.isEmpty(); })) << "the page did not load";
    EXPECT_EQ(completed, home);
    EXPECT_EQ(browser->LocationURL(), home);

    // The text is there when the load is reported, lines joined by CR LF.
    const QString text = TWebBrowserLib::CachedInnerText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("收件人：张三\r\n"))) << text.toStdString();
    auto* view = dynamic_cast<IWebBrowserView*>(w);
    ASSERT_NE(view, nullptr);
    // Two routes to the text, the library's by widget and the helper's by view interface, have to
    // agree exactly, line ends included.
    EXPECT_EQ(TxIE::GetInnerText(view), text);

    // A "#ActionName=" link is offered and, cancelled, leaves the address
    // as it was; a plain link is offered and, cancelled, loads nothing.
    auto* engineView = qobject_cast<QWebEngineView*>(w);
    ASSERT_NE(engineView, nullptr);
    // The list already holds the home address from the first load; without clearing it the next
    // wait would end at once and value(0) would be the wrong entry.
    offered.clear();
    engineView->page()->runJavaScript(QStringLiteral("document.getElementById('ewb').click();"));
    ASSERT_TRUE(WaitFor([&] { return !offered.isEmpty(); }));
    // The page source writes &amp;amp; in the link, which HTML decodes, so the offered address
    // carries a plain &.
    EXPECT_EQ(offered.value(0), home + QStringLiteral("#ActionName=Button_Ewb&Ver=8.03"));
    // The result is dropped on purpose: this only gives the address up to 3 seconds to settle, and
    // the check after it decides.
    WaitFor([&] { return browser->LocationURL() == home; }, 3000);
    EXPECT_EQ(browser->LocationURL(), home);

    offered.clear();
    completed.clear();
    engineView->page()->runJavaScript(QStringLiteral("document.getElementById('other').click();"));
    ASSERT_TRUE(WaitFor([&] { return !offered.isEmpty(); }));
    EXPECT_EQ(offered.value(0), server.url(QStringLiteral("/elsewhere")));
    // Gives an unwanted load one second to show itself; running out of time is acceptable here, so
    // the result is not checked.
    WaitFor([&] { return !completed.isEmpty(); }, 1000);
    EXPECT_EQ(browser->LocationURL(), home);
    // The address alone would not reveal a request that was sent and then dropped, so the server's
    // own record is searched as well.
    for (const FakeHttpRequest& rq : server.requests())
        EXPECT_NE(rq.path, QStringLiteral("/elsewhere"));
}

TEST(WebBrowserSmokeTest, AShopPageInOurBrowserIsCaughtByItsPicker)
{
    ASSERT_TRUE(TWebBrowserLib::Install());
    QFile f(TestFixturePath(QStringLiteral("/pickers/001_taobao_detail.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.on("GET", "/trade/detail/trade_item_detail.htm",
        FakeHttpResponse::bytes(200, f.readAll(), "text/html; charset=utf-8"));
    // The shop's host is a setting: here the loopback server.
    TAddressPickerHosts& hosts = TAddressPickerHosts::Current();
    // The reference above reaches the shared setting, so a copy is kept to put back at the end of
    // the test.
    const TAddressPickerHosts saved = hosts;
    hosts.TaobaoOrder = server.baseUrl().mid(int(qstrlen("http://")));

    // Created without a parent widget, so the unique_ptr is its owner.
    std::unique_ptr<QWidget> w(TWebBrowserHelper::CreateBrowser(nullptr, QStringLiteral("wbMain")));
    ASSERT_NE(w, nullptr);
    w->resize(600, 400);
    w->show();
    IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(w.get());
    bool loaded = false;
    browser->OnDocumentComplete = [&](const QString&) { loaded = true; };
    browser->Navigate(server.url(QStringLiteral("/trade/detail/trade_item_detail.htm?bizOrderId=1")));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));

    TAddressPickerMan man;
    man.Init_ManualCatch();
    // The picker is chosen by the address the browser reports after loading, which is why the host
    // setting has to be replaced before this point.
    TAddressPicker* picker = man.FindPicker_ByUrl(browser->LocationURL());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->FPickerName, QStringLiteral("001_taobao"));
    TAddressRecordWithOrder r;
    picker->Catch_ByWebView(dynamic_cast<IWebBrowserView*>(w.get()), r);
    EXPECT_TRUE(r.IsValidAddress());
    EXPECT_EQ(r.AddressRecord.Name(), QStringLiteral("张三"));
    EXPECT_EQ(r.EOrderID, QStringLiteral("1234567890123"));
    EXPECT_EQ(r.EGoodsContent, QStringLiteral("蓝色保温杯 500ml"));
    EXPECT_TRUE(picker->FLastPageText.contains(QStringLiteral("买家信息\r\n")));
    hosts = saved;
}

TEST(WebBrowserSmokeTest, AnUnreachablePageShowsOurChinesePage)
{
    ASSERT_TRUE(TWebBrowserLib::Install());
    quint16 closedPort = 0;
    {
        // The probe server is started only to obtain a port number; it is destroyed at the end of
        // the block, so the later navigation finds nobody listening there.
        FakeHttpServer probe;
        ASSERT_TRUE(probe.start());
        closedPort = quint16(QUrl(probe.url(QStringLiteral("/"))).port());
    }
    QWidget window;
    QWidget* w = TWebBrowserHelper::CreateBrowser(&window, QStringLiteral("wbMain"));
    ASSERT_NE(w, nullptr);
    window.show();
    IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(w);
    QString completed;
    browser->OnDocumentComplete = [&](const QString& AUrl) { completed = AUrl; };
    browser->Navigate(QStringLiteral("http://127.0.0.1:%1/Qa/Home").arg(closedPort));
    // A failed load also has to report completion, otherwise this wait runs into its 20 second
    // limit.
    ASSERT_TRUE(WaitFor([&] { return !completed.isEmpty(); })) << "no document reported";
    const QString text = TWebBrowserLib::CachedInnerText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("无法连接网络"))) << text.toStdString();
}

// The 65-pixel banner above the tabs, offline: the notice is one line that
// fits the banner, with nothing to scroll.
TEST(WebBrowserSmokeTest, AnUnreachableBannerShowsOneLineWithoutAScrollBar)
{
    ASSERT_TRUE(TWebBrowserLib::Install());
    quint16 closedPort = 0;
    {
        FakeHttpServer probe;
        ASSERT_TRUE(probe.start());
        closedPort = quint16(QUrl(probe.url(QStringLiteral("/"))).port());
    }
    QWidget window;
    window.resize(900, 65);
    QWidget* w = TWebBrowserHelper::CreateBrowser(&window, QStringLiteral("wbTop"));
    ASSERT_NE(w, nullptr);
    w->setGeometry(0, 0, 900, 63);
    window.show();
    IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(w);
    QString completed;
    browser->OnDocumentComplete = [&](const QString& AUrl) { completed = AUrl; };
    browser->Navigate(QStringLiteral("http://127.0.0.1:%1/Qa/Top_700").arg(closedPort));
    ASSERT_TRUE(WaitFor([&] { return !completed.isEmpty(); })) << "no document reported";
    const QString text = TWebBrowserLib::CachedInnerText(w).trimmed();
    EXPECT_TRUE(text.startsWith(QStringLiteral("无法连接网络"))) << text.toStdString();
    // Trimming has removed line ends at the edges, so any line feed left would mean a second line
    // of text.
    EXPECT_EQ(text.count(u'\n'), 0) << text.toStdString();
    // Stays invalid until the script's answer arrives. An answer of false is still a valid
    // variant, so the wait ends either way and the value is judged separately.
    QVariant fits;
    // Compares the content's size with the visible area in both directions: content 80 pixels high
    // in a 63 pixel view gives false.
    qobject_cast<QWebEngineView*>(w)->page()->runJavaScript(
        QStringLiteral("document.documentElement.scrollHeight <= window.innerHeight"
                       " && document.documentElement.scrollWidth <= window.innerWidth"),
        [&fits](const QVariant& AResult) { fits = AResult; });
    ASSERT_TRUE(WaitFor([&] { return fits.isValid(); }));
    EXPECT_TRUE(fits.toBool());
}
