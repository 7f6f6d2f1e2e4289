#pragma once
// The embedded browser: a Qt WebEngine view behind the small browser
// interfaces the rest of the program uses (IWebBrowserControl of the forms
// framework, IWebBrowserView of TxIE). Only this library includes WebEngine
// headers; everything else makes its views through
// TWebBrowserHelper::CreateBrowser once Install has run.
//
// The view runs every navigation of the page through OnBeforeNavigate (a
// link that only changes the address's "#" part too), new-window requests
// through OnNewWindow and, when that does not take them (a link opened with
// Ctrl or Shift), through OnBeforeNavigate as a click; it reads the page's
// visible text (the body's inner text, lines joined by CR LF) after each
// load, before OnDocumentComplete.
//
// As root, Chromium refuses to start without its sandbox switched off:
// QTWEBENGINE_DISABLE_SANDBOX=1 (tests and CI set it).

#include <QString>

class QWidget;

class TWebBrowserLib {
public:
    TWebBrowserLib() = delete;

    // Installs the view's creator for TWebBrowserHelper::CreateBrowser.
    // As root the browser is installed only when its sandbox was switched
    // off on purpose (QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox in
    // QTWEBENGINE_CHROMIUM_FLAGS): Chromium would end the program otherwise.
    // False when it was not installed.
    static bool Install();
    // The view's text from its last reading ("" before the first).
    static QString CachedInnerText(QWidget* ABrowser);
};
