#pragma once
// Addresses and link rules of the home pages and the top banner, as plain
// functions: what to load, which links run a program action, which open in
// the default browser, and when the banner asks for an update. The forms
// and the banner frame only apply these answers to their browser.

#include <QString>

class THomeWebRules {
public:
    THomeWebRules() = delete;

    // --- addresses ---
    // "<root>/Qa/Home_702?version=8.03" (two decimals for whole hundredths).
    static QString MakeQaHomeUrl(const QString& ARootUrl, double AVersion);
    // "<root>/Jxc/Home_700?version=8.03&N1=..&N2=..&N3=..&N4=..&N5=..&Key=.."
    // (version in the shortest general form; ACounts are the five row counts).
    static QString MakeJxcHomeUrl(
        const QString& ARootUrl, double AVersion, const int (&ACounts)[5], const QString& AKey);
    // The key of an inventory home load: the absolute value of the tick
    // count read as a signed 32-bit number, in decimal.
    static QString MakeJxcHomeKey(quint32 ATickCount);
    // "<root>/ExpressP2/Home_700?version=8.03" (shortest general form).
    static QString MakeExpressImportHomeUrl(const QString& ARootUrl, double AVersion);
    // "<root>/Qa/TabSheet_Ads_ChatHelper".
    static QString MakeChatHelperUrl(const QString& ARootUrl);
    // "<root>/Qa/Top_700?ver=..&st=..&InstallDate=YYYY-MM-DD&c1=..&c2=..&c3=..".
    static QString MakeTopUrl(const QString& ARootUrl, double AVersion, const QString& AEditionName,
        double AInstallDateTime, int ALaunchCount, int AUsedMinutes, int AExpressTrackCount);

    // --- home tab links ---
    enum class TQaHomeNavigate {
        Load, // the home address itself: loads inside the browser
        Action, // a "#ActionName=" link: cancelled, its parameters run an action
        External, // anything else: cancelled, opened in the default browser
    };
    // AParams receives the text after the first "#", trimmed, for Action.
    static TQaHomeNavigate DecideQaHomeNavigate(
        const QString& ATargetUrl, const QString& AHomeUrl, QString& AParams);
    // Trimmed, ASCII case ignored.
    static bool IsSameUrl(const QString& AUrl1, const QString& AUrl2);

    // The inventory home's parameter text: what follows the first "#Action?"
    // (any case), trimmed; "" when the marker is missing (the link loads).
    static QString JxcActionParams(const QString& ATargetUrl);

    // One action request read from a parameter text "Name=X&Ver=8.03".
    struct TActionRequest {
        QString ActionName; // trimmed value of the name key; "" when missing
        double SupportVersion = 0; // trimmed "Ver" as a decimal; 0 when missing or no number
        bool SupportVersionIsNumber = false;
    };
    // ANameKey: "ActionName" on the home tab, "Name" on the inventory home.
    // Keys are compared ignoring ASCII case; the first pair of a key counts.
    static TActionRequest ParseActionParams(const QString& AParams, const QString& ANameKey);
    // The message for an action the page names that the form does not have:
    // the program is too old when its version is lower than the required
    // one or either is no number; otherwise the action is unknown.
    static QString MissingActionMessage(const TActionRequest& ARequest, double AProgramVersion);
    static QString NoHandlerMessage(const QString& AActionName); // "未编写Action执行代码：%s"

    // --- batch-printing home ---
    // The form name after "#cmd_" (any case), trimmed; "" when there is no marker.
    static QString CmdFormName(const QString& ATargetUrl);
    // A "#cmd_" link may open only the batch-printing forms, never any
    // registered class: TFormExpressP1, TFormExpressP2, TFormExpressP202.
    static bool IsAllowedCmdForm(const QString& AFormClassName);

    // --- top banner ---
    // The link ends with "UpdateNow" (any case).
    static bool IsUpdateNowLink(const QString& ATargetUrl);
    enum class TBannerUpdate { None, Ask, Force };
    // "UpdateAction=ask" first, then "UpdateAction=force" (any case).
    static TBannerUpdate UpdateActionOf(const QString& ADocumentUrl);
};
