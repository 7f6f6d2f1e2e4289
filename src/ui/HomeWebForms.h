#pragma once
// The module windows that show a page of the maker's web service in the
// embedded browser (home tab, inventory home, batch-printing home, chat
// helper) and the top banner of the main window. Links on a home page call
// the program back ("#ActionName=", "#Action?", "#cmd_"); the rules are in
// THomeWebRules, the browser is whatever TWebBrowserHelper makes (without
// the embedded browser the windows show a line saying so).

#include "ui/BaseChildForm.h"

#include <QFrame>
#include <QHash>
#include <QString>

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QThread;
class QTimer;
class QToolButton;

// Counts rows for a web page's address without the window waiting: on a
// thread and a database attachment of its own, and only once the page's
// server answers (offline the page never loads, so nothing is counted and
// the engine's cache stays as it was). A window that is closed meanwhile
// stops the wait for the server and lets the attachment go first.
class THomePageCounter : public QObject {
    Q_OBJECT
public:
    // How long the server may take to answer.
    static constexpr int ServerWaitMs = 5000;

    explicit THomePageCounter(QObject* AParent = nullptr);
    ~THomePageCounter() override;

    // Runs each "select count(*) …" of ASqls on the database the program is
    // connected to, then ADone on this object's thread with the counts
    // (zeros when offline or a count failed). Not connected: ADone at once
    // with zeros. Nothing when a count is still running.
    void Start(
        const QString& ARootUrl, const QStringList& ASqls, std::function<void(const QList<int>&)> ADone);
    bool IsRunning() const { return FThread != nullptr; }

private:
    QThread* FThread = nullptr;
    std::shared_ptr<std::atomic<bool>> FCancelled;
};

// What the web home windows share: the browser wbMain in layoutClient, the
// toolbar, and the form's named actions ("Action_Button_Ewb").
class TBaseWebHomeForm : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TBaseWebHomeForm(QWidget* AOwner = nullptr);

    QFrame* pnlToolbar = nullptr;
    QFrame* layoutClient = nullptr;
    // The browser view (null without the embedded browser).
    QWidget* wbMain = nullptr;
    // Shown in place of the browser when there is none.
    QLabel* lblNoBrowser = nullptr;

    // The form's action "Action_" + AName (ASCII case ignored), or null.
    QAction* FindAction(const QString& AName) const;
    bool HasExecuteHandler(const QAction* AAction) const { return FHandlers.contains(AAction); }
    // Loads an address into wbMain.
    void LoadUrl(const QString& AUrl);

protected:
    // An action with its handler (a null handler: an action without one).
    QAction* AddAction(const QString& AObjectName, std::function<void()> AHandler);
    // Runs the named action of a parameter text (ANameKey "ActionName" or
    // "Name"); ABeforeExecute may take over (true: handled, result True).
    bool DoAction(const QString& AParams, const QString& ANameKey,
        const std::function<bool(QAction*)>& ABeforeExecute = {});
    // Loads the page once: on the first showing or activation.
    void FormShow() override;
    void FormActivate() override;
    virtual void NavigateToHome() { }

private:
    QHash<const QAction*, std::function<void()>> FHandlers;
};

// Module 1: the home tab.
class TFormQaHomeWeb : public TBaseWebHomeForm {
    Q_OBJECT
public:
    explicit TFormQaHomeWeb(QWidget* AOwner = nullptr);

    QString FHomeUrl;

    void NavigateToHome() override;
    bool DoAction_ByActionParamsString(const QString& AParams);
    // The browser's before-navigate rule; true cancels.
    bool wbMainBeforeNavigate2(const QString& AUrl);
};

// Module 8: the inventory home.
class TJxcFormHome : public TBaseWebHomeForm {
    Q_OBJECT
public:
    explicit TJxcFormHome(QWidget* AOwner = nullptr);

    QToolButton* btnIndustry = nullptr;
    QFrame* pnlHelp = nullptr;
    QToolButton* btnHelp = nullptr;
    QMenu* PopupMenuSalesRight = nullptr;
    QToolButton* btnHomeStat = nullptr; // "统计": the statistics windows
    QMenu* PopupMenuStat = nullptr;
    QString FEncryptKey;
    // Whether a Ctrl key is held (tests put their own answer here).
    std::function<bool()> IsCtrlDown;

    // Loads the page once its five counts are in (at once without a
    // database); nothing is counted without a browser.
    void NavigateToHome() override;
    bool DoAction_ByActionParamsString(const QString& AParams);
    bool wbMainBeforeNavigate2(const QString& AUrl);

signals:
    // The page was given to the browser after the counts.
    void HomeUrlLoaded();

private:
    THomePageCounter* FCounter = nullptr;
};

// Module 4: the batch-printing home.
class TFormExpressImportHome : public TBaseWebHomeForm {
    Q_OBJECT
public:
    explicit TFormExpressImportHome(QWidget* AOwner = nullptr);

    QToolButton* btnTrack = nullptr;
    QToolButton* btnInputExpressNo = nullptr;
    // Offline entries to the two import windows the page's links open.
    QToolButton* btnImportFixed = nullptr;
    QToolButton* btnImportFree = nullptr;
    QFrame* pnlHelp = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* SpeedButton1 = nullptr;

    // The batch-printing module deciphers a "#cmd_" form name (from the
    // link address and the text after the marker); until it is installed
    // the text is taken as the name itself.
    static std::function<QString(const QString& AUrl, const QString& ACipher)>& DecryptFormName();
    // The module prepares its globals (field catalogue) with this window and
    // frees them with it; it installs both, as it sits above this library.
    static std::function<void()>& InitGlobals();
    static std::function<void()>& FreeGlobals();
    ~TFormExpressImportHome() override;

    void NavigateToHome() override;
    bool wbMainBeforeNavigate2(const QString& AUrl);
    // The form class a "#cmd_" link would open ("" when none may open).
    static QString CmdFormClass(const QString& AUrl);
    // Shows an allowed batch-printing window by its class name, modally.
    static void OpenCmdForm(const QString& AFormClass);
};

// Module 7: the chat-helper page (loads when created).
class TFormTabSheetAds_ChatHelper : public TBaseWebHomeForm {
    Q_OBJECT
public:
    explicit TFormTabSheetAds_ChatHelper(QWidget* AOwner = nullptr);
    void NavigateToHome() override;
};

// The top banner: loads its page once, two seconds after it is made, and
// may ask the program to update itself.
class TFrameTopWeb : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTopWeb(QWidget* AParent = nullptr);

    QWidget* wbTop = nullptr;
    QFrame* pnlBottomLine = nullptr;
    QTimer* Timer1 = nullptr;
    bool FUpdateIsAsked = false;

    // The banner's address with the number of print records.
    static QString MakeTopUrl(int APrintRecordCount);
    // The update calls (tests put their own here).
    std::function<void()> UpdateAsk;
    std::function<void()> UpdateForce;

    // Counts the print records off this thread, then loads the page (at
    // once when not connected); nothing without a browser, and no count
    // when the page's server cannot be reached (THomePageCounter).
    void Timer1Timer();
    bool wbTopBeforeNavigate2(const QString& AUrl);
    void wbTopDocumentComplete(const QString& AUrl);
    bool wbTopNewWindow(const QString& AUrl);

signals:
    // The page was given to the browser after the count.
    void TopUrlLoaded();

private:
    THomePageCounter* FCounter = nullptr;
    bool FCountStarted = false;
};

class THomePages {
public:
    THomePages() = delete;
    // Registers the home windows for modules 1, 4, 5, 7 and 8.
    static void RegisterModuleForms();
};
