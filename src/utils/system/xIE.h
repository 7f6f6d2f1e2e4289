#pragma once
// TxIE: the page address and visible text of a browser window, given its
// window handle. Only the program's own browser views can be read: a view
// implements IWebBrowserView and registers its window handle; windows of
// other programs are never reached (null and "" results).

#include "utils/system/WindowHandle.h"

#include <QString>

// A loaded page as the program's browser view offers it.
class IWebDocument {
public:
    virtual ~IWebDocument() = default;
    virtual QString Url() const = 0;
    // The visible text of the page's body.
    virtual QString BodyInnerText() const = 0;
};

class IWebBrowserView {
public:
    virtual ~IWebBrowserView() = default;
    virtual QString LocationURL() const = 0;
    // The current document, owned by the view; null while there is none.
    virtual IWebDocument* Document() = 0;
    // A view whose page text is read asynchronously offers the text of its
    // last reading and starts a new one here (pages change after loading).
    virtual void RefreshDocumentText() { }
};

class TxIE {
public:
    TxIE() = delete;

    // A view registers its window while it exists and unregisters before it
    // goes (a null view unregisters the handle).
    static void RegisterBrowser(HWND AWnd, IWebBrowserView* AView);
    static void UnregisterBrowser(IWebBrowserView* AView);

    // Null when AWnd is no registered browser window.
    static IWebBrowserView* GetWebBrowser_ByWnd(HWND AWnd);
    static IWebDocument* GetHtmlDocument_ByWnd(HWND AWnd);
    // "" when AWnd is no registered browser window.
    static QString GetPageUrl_ByWnd(HWND AWnd);
    // "" for null or a view without a document.
    static QString GetInnerText(IWebBrowserView* IWB);
    static QString GetInnerText(IWebDocument* IHtmlDoc);
};
