#pragma once
// The routes of the maker's web service and the roots they hang under. The
// roots are the maker's settings held by TCopyright (Software.h); every
// route is joined to its root with exactly one "/" between.

#include "utils/text/BLL_Type.h"

#include <QString>

class TCopyright;

// Which configured root a route belongs to.
enum class TMakerWebRoot { ClientRoot, CompanyWebsite, FilesRoot };

// One row of the route table.
struct TMakerWebRoute {
    const char* Name; // the route's key in the table
    TMakerWebRoot Root;
    const char16_t* Route; // as the service knows it; "%d" where a number goes
};

class TMakerWebService {
public:
    TMakerWebService() = delete;

    // Route texts.
    static QString Route_Qa_Home_702() { return QStringLiteral("Qa/Home_702"); }
    static QString Route_Jxc_Home_700() { return QStringLiteral("Jxc/Home_700"); }
    static QString Route_ExpressP2_Home_700() { return QStringLiteral("ExpressP2/Home_700"); }
    static QString Route_Qa_TabSheet_Ads_ChatHelper() { return QStringLiteral("Qa/TabSheet_Ads_ChatHelper"); }
    static QString Route_Qa_Top_700() { return QStringLiteral("Qa/Top_700"); }
    static QString Route_Qa_Route() { return QStringLiteral("Qa/Route"); }
    static QString Route_Home_Help() { return QStringLiteral("Home/Help?ArticleID=%d"); }
    static QString Route_Qa_PreviewJpg_700() { return QStringLiteral("Qa/PreviewJpg_700"); }
    static QString Route_Qa_DownloadJpg_700() { return QStringLiteral("Qa/DownloadJpg_700"); }
    static QString Route_Qa_DownloadTemplatesZip_700()
    {
        return QStringLiteral("Qa/DownloadTemplatesZip_700");
    }
    static QString Route_Jxc_ReportLanMasterIpAddress_700()
    {
        return QStringLiteral("Jxc/ReportLanMasterIpAddress_700");
    }
    static QString Route_Jxc_DownloadLanMasterIpAddress_700()
    {
        return QStringLiteral("Jxc/DownloadLanMasterIpAddress_700");
    }
    // The update version file and archive of an edition (stQa for any other kind).
    static QString Route_UpdateVersionFile(TSoftwareType AType);
    static QString Route_UpdateZipFile(TSoftwareType AType);

    // The whole table, for lookups by name.
    static const TMakerWebRoute* Routes(int& ACount);
    // nullptr when no route has that name (case-insensitive).
    static const TMakerWebRoute* FindRoute(const QString& AName);

    // ARoot + "/" + ARoute with every "/" at the seam reduced to one; an
    // empty root gives the route alone, an empty route the root alone.
    static QString JoinUrl(const QString& ARoot, const QString& ARoute);
    // The configured root (Copyright(), or the defaults when it is not set).
    static QString RootUrl(TMakerWebRoot ARoot);
    static QString RootUrl(const TCopyright& ACopyright, TMakerWebRoot ARoot);
    // The route joined to its root.
    static QString MakeUrl(TMakerWebRoot ARoot, const QString& ARoute);
    // A named route of the table joined to its root; "" for an unknown name.
    static QString MakeUrlByName(const QString& AName);
};
