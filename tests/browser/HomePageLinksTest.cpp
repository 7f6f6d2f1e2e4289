// The home tab on the real browser and a web root on this machine: a link
// its window takes over (one that runs an action, one the default browser
// opens) leaves the home page as it was, never the offline notice.

#include "app/Options.h"
#include "app/Software.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedUi.h"
#include "ui/HomeWebForms.h"
#include "ui/browser/WebBrowser.h"

#include <QCoreApplication>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace homepagelinkstest_detail {

const char* const LinksPage = R"(<html><head><meta charset="utf-8"></head><body>
<p>欢迎使用快递单打印</p>
<a id="action" href="/Qa/Other#ActionName=Button_New&amp;Ver=1">新功能</a>
<a id="plain" href="/news/a">新闻</a>
</body></html>)";

// Runs the event loop until the condition holds; a page that never gets
// there is ended by the test's time-out.
template <class F> void RunUntil(F ACondition)
{
    while (!ACondition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// The page's visible text as the engine gives it.
QString PageText(QWebEnginePage* APage)
{
    QString text;
    bool read = false;
    APage->toPlainText([&](const QString& AText) {
        text = AText;
        read = true;
    });
    RunUntil([&] { return read; });
    return text;
}

// The home page served from this machine as the maker's web root, with
// the program's options; the window's messages and shell calls scripted.
class HomePageLinks : public ::testing::Test {
protected:
    // The home tab's window on the page, shown once its text is there; the
    // engine's view, or none after a failed check.
    QWebEngineView* Open(const QString& APage)
    {
        Serve(APage);
        if (HasFatalFailure())
            return nullptr;
        form = std::make_unique<TFormQaHomeWeb>();
        form->resize(800, 500);
        auto* view = qobject_cast<QWebEngineView*>(form->wbMain);
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        form->show();
        RunUntil(
            [&] { return TWebBrowserLib::CachedInnerText(form->wbMain).contains(QStringLiteral("欢迎")); });
        return view;
    }
    void Serve(const QString& APage)
    {
        ASSERT_TRUE(TWebBrowserLib::Install());
        ASSERT_TRUE(server.start());
        server.on("GET", "/Qa/Home_702", FakeHttpResponse::text(200, APage, "text/html; charset=utf-8"));
        copyright.ClientRootUrl = server.url(QStringLiteral("/"));
        m_previousCopyright = std::exchange(CopyrightSlot(), &copyright);
        m_previousOptions = std::exchange(OptionsSlot(), &options);
        m_swapped = true;
    }
    void TearDown() override
    {
        form.reset();
        if (!m_swapped)
            return;
        OptionsSlot() = m_previousOptions;
        CopyrightSlot() = m_previousCopyright;
    }

    FakeHttpServer server;
    std::unique_ptr<TFormQaHomeWeb> form;
    TCopyright copyright;
    TOptions options;
    ScriptedUi ui;

private:
    TCopyright* m_previousCopyright = nullptr;
    TOptions* m_previousOptions = nullptr;
    bool m_swapped = false;
};

} // namespace homepagelinkstest_detail

using namespace homepagelinkstest_detail;

TEST_F(HomePageLinks, ALinkTheWindowTakesOverLeavesThePageAsItWas)
{
    QWebEngineView* view = Open(QString::fromUtf8(LinksPage));
    if (!view)
        return;
    {
        QWebEnginePage* page = view->page();
        int ended = 0; // loads the engine reported over, whatever their outcome
        QObject::connect(
            page, &QWebEnginePage::loadingChanged, form.get(), [&](const QWebEngineLoadingInfo& AInfo) {
                if (AInfo.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    ++ended;
            });

        struct TCase {
            const char* Link;
            std::function<bool()> TakenOver; // what the window did with it
        };
        const TCase cases[] = {
            {"action",
                [&] {
                    return !ui.Messages.isEmpty()
                        && ui.Messages.last().Text == QStringLiteral("找不到Action：Button_New");
                }},
            {"plain", [&] { return ui.ShellOpened == QStringList {server.url(QStringLiteral("/news/a"))}; }},
        };
        for (const TCase& c : cases) {
            const int before = ended;
            page->runJavaScript(QStringLiteral("document.getElementById('%1').click();").arg(c.Link));
            // The window took the link, and the engine ended the navigation
            // it did not make; anything that ending started is over too.
            RunUntil([&] { return c.TakenOver() && ended > before && !page->isLoading(); });
            const QString text = PageText(page);
            EXPECT_TRUE(text.contains(QStringLiteral("欢迎使用快递单打印")))
                << c.Link << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("无法连接网络"))) << c.Link;
        }
        for (const FakeHttpRequest& rq : server.requests())
            for (const char* taken : {"/Qa/Other", "/news/a"})
                EXPECT_NE(rq.path, QLatin1String(taken));
    }
}

// A "#" link of the home page clicked with Ctrl held (the engine's "open in
// a new tab") runs its action as a plain click does, and the link still
// works afterwards.
TEST_F(HomePageLinks, ALinkClickedWithCtrlRunsItsActionAndStaysAlive)
{
    QWebEngineView* view
        = Open(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><p>欢迎使用快递单打印</p>"
                              "<a id=\"action\" href=\"#ActionName=Button_New&amp;Ver=1\" "
                              "style=\"display:block;font-size:40px\">新功能</a></body></html>"));
    if (!view)
        return;
    {
        QPoint at;
        bool placed = false;
        view->page()->runJavaScript(
            QStringLiteral("(function(){var r=document.getElementById('action').getBoundingClientRect();"
                           "return [Math.round(r.left+10), Math.round(r.top+r.height/2)];})()"),
            [&](const QVariant& AResult) {
                const QVariantList xy = AResult.toList();
                at = QPoint(xy.value(0).toInt(), xy.value(1).toInt());
                placed = true;
            });
        RunUntil([&] { return placed; });
        RunUntil([&] { return view->focusProxy() != nullptr; });
        const QString said = QStringLiteral("找不到Action：Button_New");
        for (Qt::KeyboardModifiers held :
            {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers()}) {
            const qsizetype before = ui.Messages.size();
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, held, at);
            RunUntil([&] { return ui.Messages.size() > before; });
            EXPECT_EQ(ui.Messages.last().Text, said) << int(held);
        }
    }
}
