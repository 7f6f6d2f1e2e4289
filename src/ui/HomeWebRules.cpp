/*
 * Builds the addresses of the program's web pages and reads the links those pages send back. The
 * address builders start from a root address and append query values through TxUrl. For links, a
 * decision function first looks for a marker such as "#ActionName=" or "#Action?" and cuts out the
 * text behind it; ParseActionParams then turns that text into a name and a required version, from
 * which MissingActionMessage words its answer. Nothing is kept between calls: results depend on
 * the arguments alone, and opening windows or running actions is left to the caller.
 */
#include "ui/HomeWebRules.h"

#include "utils/system/xUrl.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextPrimitives.h"

#include <QStringList>

namespace homewebrules_detail {

// Text after the first occurrence of AMarker (ASCII case ignored); "" when missing.
QString AfterMarker(const QString& S, const QString& AMarker)
{
    // The position is 1-based, with 0 for not found, hence the p - 1. In "x#cmd_AB" the marker
    // "#cmd_" is at 2, so the text is cut from index 1 + 5 = 6, giving "AB".
    const qsizetype p = prim::PosNoCase(AMarker, S);
    return p > 0 ? S.mid(p - 1 + AMarker.size()) : QString();
}

bool EndsWithNoCase(const QString& S, const QString& ATail)
{
    return S.size() >= ATail.size() && prim::SameTextAscii(S.right(ATail.size()), ATail);
}

} // namespace homewebrules_detail

using namespace homewebrules_detail;

QString THomeWebRules::MakeQaHomeUrl(const QString& ARootUrl, double AVersion)
{
    return TxUrl::AddVersion(TxUrl::CatUrl(ARootUrl, QStringLiteral("Qa/Home_702")), AVersion);
}

QString THomeWebRules::MakeJxcHomeUrl(
    const QString& ARootUrl, double AVersion, const int (&ACounts)[5], const QString& AKey)
{
    QString url = TxUrl::CatUrl(ARootUrl, QStringLiteral("Jxc/Home_700"));
    url = TxUrl::AddValue(url, QStringLiteral("version"), AVersion);
    // The parameter names count from 1 while the array counts from 0: ACounts[0] goes out as N1
    // and ACounts[4] as N5, so the caller's order of counts is part of the page's contract.
    for (int i = 0; i < 5; ++i)
        url = TxUrl::AddValue(url, QStringLiteral("N%1").arg(i + 1), ACounts[i]);
    return TxUrl::AddValue(url, QStringLiteral("Key"), AKey, true);
}

QString THomeWebRules::MakeJxcHomeKey(quint32 ATickCount)
{
    // The tick count as a signed 32-bit number; its absolute value fits in 64 bits.
    const qint64 signedTick = qint32(ATickCount);
    // Widening comes before the negation because 2147483648 ticks read as -2147483648, whose
    // positive value does not fit a signed 32-bit number. A tick count of 4294967295 reads as -1
    // and gives "1".
    return QString::number(signedTick < 0 ? -signedTick : signedTick);
}

QString THomeWebRules::MakeExpressImportHomeUrl(const QString& ARootUrl, double AVersion)
{
    return TxUrl::AddValue(
        TxUrl::CatUrl(ARootUrl, QStringLiteral("ExpressP2/Home_700")), QStringLiteral("version"), AVersion);
}

QString THomeWebRules::MakeChatHelperUrl(const QString& ARootUrl)
{
    return TxUrl::CatUrl(ARootUrl, QStringLiteral("Qa/TabSheet_Ads_ChatHelper"));
}

QString THomeWebRules::MakeTopUrl(const QString& ARootUrl, double AVersion, const QString& AEditionName,
    double AInstallDateTime, int ALaunchCount, int AUsedMinutes, int AExpressTrackCount)
{
    QString url = TxUrl::CatUrl(ARootUrl, QStringLiteral("Qa/Top_700"));
    url = TxUrl::AddVer(url, AVersion);
    url = TxUrl::AddValue(url, QStringLiteral("st"), AEditionName, true);
    url = TxUrl::AddValue(url, QStringLiteral("InstallDate"),
        dtv::FormatDateTime(QStringLiteral("YYYY-MM-DD"), AInstallDateTime), true);
    url = TxUrl::AddValue(url, QStringLiteral("c1"), ALaunchCount);
    url = TxUrl::AddValue(url, QStringLiteral("c2"), AUsedMinutes);
    return TxUrl::AddValue(url, QStringLiteral("c3"), AExpressTrackCount);
}

bool THomeWebRules::IsSameUrl(const QString& AUrl1, const QString& AUrl2)
{
    // Only outer blanks and ASCII case are forgiven; a trailing slash or a different parameter
    // order makes two addresses differ.
    return prim::SameTextAscii(prim::Trim(AUrl1), prim::Trim(AUrl2));
}

THomeWebRules::TQaHomeNavigate THomeWebRules::DecideQaHomeNavigate(
    const QString& ATargetUrl, const QString& AHomeUrl, QString& AParams)
{
    AParams.clear();
    // Tested before the marker, so the home address itself still loads even if it contains
    // "#ActionName=".
    if (IsSameUrl(ATargetUrl, AHomeUrl))
        return TQaHomeNavigate::Load;
    if (prim::PosNoCase(QStringLiteral("#ActionName="), ATargetUrl) > 0) {
        // Cuts at "#" rather than at the whole marker, because the key must stay in the text:
        // "p#ActionName=A&Ver=7" yields "ActionName=A&Ver=7", which ParseActionParams can search
        // by key.
        AParams = prim::Trim(AfterMarker(ATargetUrl, QStringLiteral("#")));
        return TQaHomeNavigate::Action;
    }
    return TQaHomeNavigate::External;
}

QString THomeWebRules::JxcActionParams(const QString& ATargetUrl)
{
    // Gives "" both when the marker is missing and when nothing but blanks follows it.
    return prim::Trim(AfterMarker(ATargetUrl, QStringLiteral("#Action?")));
}

THomeWebRules::TActionRequest THomeWebRules::ParseActionParams(
    const QString& AParams, const QString& ANameKey)
{
    TActionRequest result;
    bool nameSeen = false;
    bool verSeen = false;
    const QStringList pairs = AParams.split(QLatin1Char('&'));
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Pieces without "=" are skipped, including the single empty piece that an empty parameter
        // text splits into. Splitting at the first "=" lets a value contain further ones.
        if (eq < 0)
            continue;
        const QString key = prim::Trim(pair.left(eq));
        const QString value = prim::Trim(pair.mid(eq + 1));
        // The first occurrence of a key wins, even with an empty or unreadable value:
        // "Ver=x&Ver=7" leaves the version at 0 and not a number.
        if (!nameSeen && prim::SameTextAscii(key, ANameKey)) {
            nameSeen = true;
            result.ActionName = value;
        } else if (!verSeen && prim::SameTextAscii(key, QStringLiteral("Ver"))) {
            verSeen = true;
            result.SupportVersionIsNumber = prim::TryStrToFloat(value, result.SupportVersion);
            if (!result.SupportVersionIsNumber)
                result.SupportVersion = 0;
        }
    }
    return result;
}

QString THomeWebRules::MissingActionMessage(const TActionRequest& ARequest, double AProgramVersion)
{
    // A missing "Ver" reads as 0, which never makes the program too old.
    const bool tooOld = !ARequest.SupportVersionIsNumber ? false : AProgramVersion < ARequest.SupportVersion;
    // An equal version is new enough: program 7.0 with "Ver=7.5" gets the upgrade message, with
    // "Ver=7" the not-found message.
    if (tooOld)
        return QStringLiteral("岚杉软件版本太低，请升级岚杉软件！");
    return QStringLiteral("找不到Action：%1").arg(ARequest.ActionName);
}

QString THomeWebRules::NoHandlerMessage(const QString& AActionName)
{
    return QStringLiteral("未编写Action执行代码：%1").arg(AActionName);
}

QString THomeWebRules::CmdFormName(const QString& ATargetUrl)
{
    if (prim::PosNoCase(QStringLiteral("#cmd_"), ATargetUrl) <= 0)
        return QString();
    return prim::Trim(AfterMarker(ATargetUrl, QStringLiteral("#cmd_")));
}

bool THomeWebRules::IsAllowedCmdForm(const QString& AFormClassName)
{
    // Whole names are compared, so "TFormExpressP20" is refused although it begins like an allowed
    // name. A further window can be opened by link only once its class is listed here.
    for (const char* name : {"TFormExpressP1", "TFormExpressP2", "TFormExpressP202"})
        if (prim::SameTextAscii(AFormClassName, QLatin1String(name)))
            return true;
    return false;
}

bool THomeWebRules::IsUpdateNowLink(const QString& ATargetUrl)
{
    // Only the end of the address counts; "UpdateNow" followed by a parameter is not taken as an
    // update link.
    return EndsWithNoCase(ATargetUrl, QStringLiteral("UpdateNow"));
}

THomeWebRules::TBannerUpdate THomeWebRules::UpdateActionOf(const QString& ADocumentUrl)
{
    // Asking is tested first, so an address carrying both values results in Ask, not Force.
    if (prim::PosNoCase(QStringLiteral("UpdateAction=ask"), ADocumentUrl) > 0)
        return TBannerUpdate::Ask;
    if (prim::PosNoCase(QStringLiteral("UpdateAction=force"), ADocumentUrl) > 0)
        return TBannerUpdate::Force;
    return TBannerUpdate::None;
}
