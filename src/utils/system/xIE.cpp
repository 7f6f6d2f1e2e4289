/*
 * Keeps one process-wide table from window handles to browser views and answers questions about a
 * page by looking its view up there. A mutex guards the table, but it is released before a view is
 * called, so the view must outlive the use of the returned pointer. The table owns no views.
 */
#include "utils/system/xIE.h"

#include <QHash>

#include <mutex>

namespace xie_detail {

struct Browsers {
    std::mutex m;
    QHash<HWND, IWebBrowserView*> views;
};

Browsers& Registered()
{
    static Browsers browsers;
    return browsers;
}

} // namespace xie_detail

void TxIE::RegisterBrowser(HWND AWnd, IWebBrowserView* AView)
{
    if (AWnd == 0)
        return;
    auto& browsers = xie_detail::Registered();
    std::lock_guard<std::mutex> guard(browsers.m);
    // Registering a handle again replaces its earlier view.
    if (AView)
        browsers.views.insert(AWnd, AView);
    else
        browsers.views.remove(AWnd);
}

void TxIE::UnregisterBrowser(IWebBrowserView* AView)
{
    auto& browsers = xie_detail::Registered();
    std::lock_guard<std::mutex> guard(browsers.m);
    // Searches by value because one view may be registered under several handles.
    browsers.views.removeIf([AView](const auto& it) { return it.value() == AView; });
}

IWebBrowserView* TxIE::GetWebBrowser_ByWnd(HWND AWnd)
{
    auto& browsers = xie_detail::Registered();
    std::lock_guard<std::mutex> guard(browsers.m);
    return browsers.views.value(AWnd, nullptr);
}

IWebDocument* TxIE::GetHtmlDocument_ByWnd(HWND AWnd)
{
    IWebBrowserView* view = GetWebBrowser_ByWnd(AWnd);
    return view ? view->Document() : nullptr;
}

QString TxIE::GetPageUrl_ByWnd(HWND AWnd)
{
    IWebBrowserView* view = GetWebBrowser_ByWnd(AWnd);
    return view ? view->LocationURL() : QString();
}

QString TxIE::GetInnerText(IWebBrowserView* IWB)
{
    return IWB ? GetInnerText(IWB->Document()) : QString();
}

QString TxIE::GetInnerText(IWebDocument* IHtmlDoc)
{
    return IHtmlDoc ? IHtmlDoc->BodyInnerText() : QString();
}
