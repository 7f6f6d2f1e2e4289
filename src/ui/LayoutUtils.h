#pragma once
// One look for every screen: forms are built from panels with agreed names
// and one call styles them all. Panels are QFrames, speed buttons
// QToolButtons, bit buttons QPushButtons with an icon, glyphs the buttons'
// icons (a glyph's size is its largest pixmap), page controls QTabWidgets.
// Every operation does nothing for a missing control.
//
// Names looked for on a form: layoutRoot, layoutLeft, layoutClient,
// layoutRight, pnlToolbar, pnlBack, pnlSpace, pnlHelp, pnlClient, pnlDetails,
// PageControlDetails, wbMain.
//
// A speed button's tag is its dynamic property "tag" (int). A positive tag
// names in its decimal digits the toolbar styles it shows in: 1 master,
// 2 detail (12 both); 0 or less: always.

#include "utils/text/BLL_Type.h"

#include <QColor>
#include <QString>

#include <functional>

class QFrame;
class QImage;
class QObject;
class QTabWidget;
class QWidget;

class TLayoutUtils {
public:
    TLayoutUtils() = delete;

    // Hot tracking and current-tab bar colour of detail page controls
    // (red 240, green 155, blue 20).
    static QColor DetailTabColor() { return QColor(240, 155, 20); }
    static constexpr int MasterToolBarHeight = 35;
    static constexpr int DetailToolBarHeight = 27;

    // No bevels, 35 high; speed buttons styled for the master toolbar.
    static void SetToolBarAsMaster(QFrame* APanel);
    static void SetToolBarAsBack(QFrame* APanel);
    // No bevels, 27 high; speed buttons styled for a detail toolbar.
    static void SetToolBarAsDetail(QFrame* APanel);
    // Speed buttons: glyph width + 6 (with a glyph) + caption width + 10
    // (with a caption); bit buttons 6 more. Measured in the form's font.
    static void SetButtonsWidth(QWidget* APanel);

    static void SetFormStyle_Left_Client(QWidget* AForm);
    static void SetFormStyle_WebHome(QWidget* AForm);
    static void SetFormStyle_Jxc(QWidget* AForm);
    // Current tab not bold, hover and current-tab bar in DetailTabColor, tabs
    // 22 high, captions centred.
    static void SetPageControlDetailsStyles(QTabWidget* APageControlDetails);
    // pnlDetails, else PageControlDetails, gets round((parent height - 80) *
    // ARate) (ties to even), at least AMinHeight.
    static void UpdateDetailHeight(QWidget* AForm, int AMinHeight, double ARate);

    // The form's child widget of that name (ASCII case ignored), or null.
    static QWidget* FindControl(const QWidget* AForm, const QString& AName);
};

// Operations added to the page control (QTabWidget). "Page" = the tab's
// widget, its tab visibility QTabWidget::isTabVisible.
namespace TRzPageControlHelper {

// Pages whose caption is at most AMaxLength characters get one blank before
// and after it.
void PadShortCaptions(QTabWidget* APageControl, int AMaxLength);
// A new page with that caption (made current when asked); null for a null control.
QWidget* AddTabSheet(QTabWidget* APageControl, const QString& ACaption, bool AActivate);
// Deletes every page, the last first.
void FreeAllPages(QTabWidget* APageControl);
int GetVisibleTabCount(const QTabWidget* APageControl);
// Only the current page's tab stays visible.
void ShowActiveTabOnly(QTabWidget* APageControl);
void ActivateFirstVisiblePage(QTabWidget* APageControl);
// On the current page, in focus order, focuses the first control that is
// visible with all its parents, enabled, accepts focus and is a writable
// line edit, a combo box or a memo (plain or rich text edit).
// True when one got the focus (it must also lie in a window that is shown).
bool FocusFirstEditOnActivePage(QTabWidget* APageControl);

} // namespace TRzPageControlHelper

// What the embedded browser view offers these operations; the view (a later
// widget) implements it beside being a QWidget.
class IWebBrowserControl {
public:
    virtual ~IWebBrowserControl() = default;
    virtual void Navigate(const QString& AUrl) = 0;
    virtual bool IsBusy() const = 0;
    virtual void Stop() = 0;
    virtual bool HasDocument() const = 0;
    // Clears the document, writes the HTML into it and closes it.
    virtual void WriteDocument(const QString& AHtml) = 0;
    // Silent: script errors are not shown.
    virtual void SetSilent(bool ASilent) = 0;
    // The address of the page shown; "" when none.
    virtual QString LocationURL() const { return QString(); }
    virtual void Refresh() { }

    // Events, set by the window that owns the view. Before a navigation of
    // the page (link, script, address): true cancels it.
    std::function<bool(const QString& AUrl)> OnBeforeNavigate;
    // The page asks for a new window: true cancels it; otherwise the
    // address loads in this view.
    std::function<bool(const QString& AUrl)> OnNewWindow;
    // A page finished loading (its address).
    std::function<void(const QString& AUrl)> OnDocumentComplete;
};

namespace TWebBrowserHelper {

// The browser library installs how its view is made; without it (a build
// without the embedded browser) CreateBrowser gives null.
void SetBrowserCreator(std::function<QWidget*(QWidget* AParent)> ACreator);
bool IsBrowserInstalled();
// Why no view can be made, as the home pages say it; a library that
// refuses to start says its own reason.
void SetBrowserUnavailableReason(const QString& AReason);
QString BrowserUnavailableText();
// A new browser view named AName on AParent (not aligned), or null.
QWidget* CreateBrowser(QWidget* AParent, const QString& AName);
// The browser interface of a widget, or null.
IWebBrowserControl* AsBrowser(QWidget* AWebBrowser);
void NavigateUrl(QWidget* AWebBrowser, const QString& AUrl);
void NavigateBlank(QWidget* AWebBrowser);
void StopIfBusy(QWidget* AWebBrowser);
// Only when the browser holds a document; errors are ignored.
void WriteHtml(QWidget* AWebBrowser, const QString& AHtml);

} // namespace TWebBrowserHelper

class TxActionAndButtons {
public:
    TxActionAndButtons() = delete;

    // An action (QAction) is triggered, a button (QAbstractButton) clicked:
    // true. Anything else: false, nothing happens.
    static bool Execute(QObject* AActionOrButton);
};

class TResProcedure {
public:
    TResProcedure() = delete;

    // ":/res/JxcFriendCustomer_Bmp" for a customer, ":/res/JxcFriendSupplier_Bmp"
    // for a supplier, loaded into AImage; false (AImage untouched) on any
    // failure or another kind.
    static bool GetFriendImage(int AFriendKind, QImage& AImage);
};
