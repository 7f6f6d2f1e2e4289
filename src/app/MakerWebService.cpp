/*
 * Turns a route name, or a root and a route, into a full URL. A name is looked up in one constant
 * table, whose row gives the route text and the kind of root; RootUrl maps that kind to a
 * TCopyright setting, and JoinUrl puts the two together. The update methods stop after the lookup
 * and return the route without a root, so a caller needs MakeUrl with FilesRoot to get a URL.
 */
#include "app/MakerWebService.h"

#include "app/Software.h"

#include <iterator>

namespace makerwebservice_detail {

// Name is the lookup key and Route the text put into the URL; the two differ in the help and
// update rows. The other routes and the help route also stand as literals in the header's Route_
// methods, so a change here has to be made there too.
constexpr TMakerWebRoute kRoutes[] = {
    {"Qa/Home_702", TMakerWebRoot::ClientRoot, u"Qa/Home_702"},
    {"Jxc/Home_700", TMakerWebRoot::ClientRoot, u"Jxc/Home_700"},
    {"ExpressP2/Home_700", TMakerWebRoot::ClientRoot, u"ExpressP2/Home_700"},
    {"Qa/TabSheet_Ads_ChatHelper", TMakerWebRoot::ClientRoot, u"Qa/TabSheet_Ads_ChatHelper"},
    {"Qa/Top_700", TMakerWebRoot::ClientRoot, u"Qa/Top_700"},
    {"Qa/Route", TMakerWebRoot::ClientRoot, u"Qa/Route"},
    {"Home/Help", TMakerWebRoot::CompanyWebsite, u"Home/Help?ArticleID=%d"},
    {"Qa/PreviewJpg_700", TMakerWebRoot::ClientRoot, u"Qa/PreviewJpg_700"},
    {"Qa/DownloadJpg_700", TMakerWebRoot::ClientRoot, u"Qa/DownloadJpg_700"},
    {"Qa/DownloadTemplatesZip_700", TMakerWebRoot::ClientRoot, u"Qa/DownloadTemplatesZip_700"},
    {"Jxc/ReportLanMasterIpAddress_700", TMakerWebRoot::ClientRoot, u"Jxc/ReportLanMasterIpAddress_700"},
    {"Jxc/DownloadLanMasterIpAddress_700", TMakerWebRoot::ClientRoot, u"Jxc/DownloadLanMasterIpAddress_700"},
    {"Update/Qa.txt", TMakerWebRoot::FilesRoot, u"update/qa/exe_610/Free_Update.txt"},
    {"Update/Qa.zip", TMakerWebRoot::FilesRoot, u"update/qa/exe_610/Free_Update.zip"},
    {"Update/SlipPrinter.txt", TMakerWebRoot::FilesRoot, u"update/qa/exe_SlipPrinter/SlipPrinter_Update.txt"},
    {"Update/SlipPrinter.zip", TMakerWebRoot::FilesRoot, u"update/qa/exe_SlipPrinter/SlipPrinter_Update.zip"},
    {"Update/Jxc.txt", TMakerWebRoot::FilesRoot, u"update/qa/exe_Jxc/Jxc_Update.txt"},
    {"Update/Jxc.zip", TMakerWebRoot::FilesRoot, u"update/qa/exe_Jxc/Jxc_Update.zip"},
};

// stJxc with "zip" gives "Update/Jxc.zip"; a type other than stSlipPrinter and stJxc falls back to
// "Qa". Each name built here must have a row in kRoutes, because the callers dereference the found
// row directly.
QString UpdateRouteName(TSoftwareType AType, const char* AExt)
{
    const char* edition = AType == stSlipPrinter ? "SlipPrinter" : AType == stJxc ? "Jxc" : "Qa";
    return QStringLiteral("Update/%1.%2").arg(QLatin1String(edition), QLatin1String(AExt));
}

} // namespace makerwebservice_detail

const TMakerWebRoute* TMakerWebService::Routes(int& ACount)
{
    ACount = int(std::size(makerwebservice_detail::kRoutes));
    return makerwebservice_detail::kRoutes;
}

// The result points into the static table, so it stays valid for the whole run and must not be
// freed.
const TMakerWebRoute* TMakerWebService::FindRoute(const QString& AName)
{
    for (const TMakerWebRoute& r : makerwebservice_detail::kRoutes) {
        if (AName.compare(QLatin1String(r.Name), Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

QString TMakerWebService::Route_UpdateVersionFile(TSoftwareType AType)
{
    const TMakerWebRoute* r = FindRoute(makerwebservice_detail::UpdateRouteName(AType, "txt"));
    return QString::fromUtf16(r->Route);
}

QString TMakerWebService::Route_UpdateZipFile(TSoftwareType AType)
{
    const TMakerWebRoute* r = FindRoute(makerwebservice_detail::UpdateRouteName(AType, "zip"));
    return QString::fromUtf16(r->Route);
}

QString TMakerWebService::JoinUrl(const QString& ARoot, const QString& ARoute)
{
    // Only the slashes at the seam are cut: "base//" and "/Qa/Route" give end 4 and start 1,
    // joined as "base/Qa/Route".
    qsizetype end = ARoot.size();
    while (end > 0 && ARoot.at(end - 1) == QLatin1Char('/'))
        --end;
    qsizetype start = 0;
    while (start < ARoute.size() && ARoute.at(start) == QLatin1Char('/'))
        ++start;
    // A root made only of slashes counts as empty too.
    if (end == 0)
        return ARoute.mid(start);
    if (start == ARoute.size())
        return ARoot;
    return ARoot.left(end) + QLatin1Char('/') + ARoute.mid(start);
}

QString TMakerWebService::RootUrl(const TCopyright& ACopyright, TMakerWebRoot ARoot)
{
    switch (ARoot) {
    case TMakerWebRoot::CompanyWebsite:
        return ACopyright.CompanyWebsite;
    case TMakerWebRoot::FilesRoot:
        return ACopyright.FilesRootUrl;
    case TMakerWebRoot::ClientRoot:
    default:
        return ACopyright.ClientRootUrl;
    }
}

QString TMakerWebService::RootUrl(TMakerWebRoot ARoot)
{
    if (const TCopyright* c = Copyright())
        return RootUrl(*c, ARoot);
    // Outside the program's run (tools, tests): the maker's settings as configured.
    const TCopyright fresh;
    return RootUrl(fresh, ARoot);
}

QString TMakerWebService::MakeUrl(TMakerWebRoot ARoot, const QString& ARoute)
{
    return JoinUrl(RootUrl(ARoot), ARoute);
}

QString TMakerWebService::MakeUrlByName(const QString& AName)
{
    const TMakerWebRoute* r = FindRoute(AName);
    // "Home/Help" comes back with "%d" still in it; the caller has to fill in the number.
    return r ? MakeUrl(r->Root, QString::fromUtf16(r->Route)) : QString();
}
