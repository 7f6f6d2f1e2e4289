/*
 * Links a Cainiao account to the program and reports on the link. The address builders make the
 * grant page URL, and GetAccessTokens then takes the user's access code through DoGet, FromReply
 * and SaveApiTokensToSys, where a failure at any of the three ends the run with a message box.
 * Only after the tokens are stored does it refresh the standard templates. The builders share one
 * cached settings object for the platform roots, while the tokens live in the settings reached
 * through Sys(). TokenLines describes the stored tokens, and TCainiaoSubscriptionCheck::Run asks
 * the platform for the subscribed couriers and stores their codes.
 */
#include "ewb/model/CainiaoAuth.h"

#include "app/Procedure.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ewb/model/CainiaoApiMessages.h"
#include "ewb/model/CainiaoGateway.h"
#include "ewb/model/CainiaoTemplates.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/HttpExchange.h"
#include "utils/system/IniFile.h"
#include "utils/system/TextFileLog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <optional>

namespace cainiaoauth_detail {

// A function-local static is built on the first call, so it does not depend on the initialisation
// order of other files. The empty optional means "not loaded yet", the state ResetCurrent returns
// to.
std::optional<TCainiaoAuthSettings>& Override()
{
    static std::optional<TCainiaoAuthSettings> value;
    return value;
}

TCainiaoAuthSettings LoadFromManualConfig()
{
    TCainiaoAuthSettings s;
    TMemIniFile ini(TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini"));
    // The member's present value is handed in as the fallback, so a key missing from the file
    // keeps the built-in address.
    const auto read = [&ini](const char* AKey, QString& AValue) {
        AValue = ini.ReadString(QStringLiteral("Cainiao"), QLatin1String(AKey), AValue).trimmed();
    };
    read("GrantRoot", s.GrantRoot);
    read("ExchangeRoot", s.ExchangeRoot);
    read("RegisterUrl", s.RegisterUrl);
    read("SubscribeUrl", s.SubscribeUrl);
    return s;
}

// The paths added later begin with a slash, so "root//" plus "/api" must become "root/api". A text
// of nothing but slashes ends up empty, which also stops the loop.
QString NoTrailingSlash(QString AText)
{
    AText = AText.trimmed();
    while (AText.endsWith(QLatin1Char('/')))
        AText.chop(1);
    return AText;
}

// The query values are encoded, so a code cannot add members of its own.
QString WithQuery(const QString& ARoot, const QString& APath, const QList<QPair<QString, QString>>& AItems)
{
    QUrl url(NoTrailingSlash(ARoot) + APath);
    QUrlQuery query;
    // addQueryItem expects text that is already percent-encoded and would leave a plain "+" alone,
    // which many servers read as a space. Encoding first turns "a+b&c" into "a%2Bb%26c".
    for (const auto& [name, value] : AItems)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    // FullyEncoded keeps those escapes; the default formatting of QUrl may decode some of them for
    // display.
    return url.toString(QUrl::FullyEncoded);
}

QString AssoEntrance(const QString& AExt)
{
    // The callback address ends in "#cainiao". Encoded as a query value its "#" becomes "%23";
    // left bare, it would end the query and the anchor would never reach the platform.
    return WithQuery(TCainiaoAuthSettings::Current().GrantRoot,
        QStringLiteral("/permission/isv/grantpage.do"),
        {{QStringLiteral("isvAppKey"), TCainiaoConst::AppKey()}, {QStringLiteral("ext"), AExt},
            {QStringLiteral("redirectUrl"), TAssoVrelUtils::VrelCallbackUrl_WithAnchor()}});
}

// Removes the prefix once at most and compares case-sensitively.
QString RemovePrefix(const QString& AText, const QString& APrefix)
{
    return AText.startsWith(APrefix) ? AText.mid(APrefix.size()) : AText;
}

// The platform gives the expiry as text or as milliseconds (or seconds) since 1970.
TDateTime ExpireOf(const QJsonValue& AValue, bool& AOk)
{
    AOk = true;
    if (AValue.isDouble()) {
        const qint64 n = AValue.toInteger();
        // The size of the number tells the unit: 1700000000 is below the limit, counts as seconds
        // and becomes 1700000000000, while 1700000000000 is above it and is taken as milliseconds
        // unchanged.
        const qint64 ms = n > 100000000000LL ? n : n * 1000;
        return dtv::FromQDateTime(QDateTime::fromMSecsSinceEpoch(ms));
    }
    if (AValue.isString()) {
        const QString s = AValue.toString().trimmed();
        bool isNumber = false;
        const qint64 n = s.toLongLong(&isNumber);
        // Digits sent as text take the number branch through one recursive call, so "1700000000"
        // and 1700000000 give the same expiry. The cast to double is exact up to 2^53, far beyond
        // such millisecond values.
        if (isNumber)
            return ExpireOf(QJsonValue(double(n)), AOk);
        // fromString must match the whole text, so each form fits only its own format. These forms
        // are read as local time, and a date alone means the start of that day.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
            if (dt.isValid())
                return dtv::FromQDateTime(dt);
        }
        // An ISO text may carry a zone such as "Z"; toLocalTime brings it to the same local clock
        // as the formats above.
        const QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
        if (iso.isValid())
            return dtv::FromQDateTime(iso.toLocalTime());
    }
    // A missing or null expiry is accepted as 0, which DaysText would later show as expired.
    if (AValue.isUndefined() || AValue.isNull())
        return 0;
    // Reached by a text in none of the forms, the empty text included, and by other JSON types
    // such as true; FromReply then rejects the whole reply.
    AOk = false;
    return 0;
}

const QString kNotJson = QStringLiteral("调用Cainiao.GetAccessToken出错，返回的内容不是json");

// Ok keeps its default false and Tokens stays empty, so a failed reading hands on none of the
// tokens decoded before the failure.
TGetAccessTokenResult Failure(const QString& AText, const QString& ACaption = QString())
{
    TGetAccessTokenResult r;
    r.ErrorText = AText;
    r.ErrorCaption = ACaption;
    return r;
}

} // namespace cainiaoauth_detail

namespace cad = cainiaoauth_detail;

// ---------------------------------------------------------------- settings

const TCainiaoAuthSettings& TCainiaoAuthSettings::Current()
{
    // The file is read once, at the first call; later edits to it show only after ResetCurrent.
    // The returned reference points into the shared optional, so do not keep it across
    // ResetCurrent, which destroys the object.
    auto& value = cad::Override();
    if (!value)
        value = cad::LoadFromManualConfig();
    return *value;
}

// Replaces all four addresses together. While a set value stands ManualConfig.ini is not
// consulted, not even for members left at their defaults.
void TCainiaoAuthSettings::SetCurrent(const TCainiaoAuthSettings& ASettings)
{
    cad::Override() = ASettings;
}

void TCainiaoAuthSettings::ResetCurrent()
{
    cad::Override().reset();
}

// ---------------------------------------------------------------- addresses

QString TAssoVrelUtils::VrelCallbackUrl_NoAnchor()
{
    const TCopyright* c = Copyright();
    const QString root = c ? c->GetClientRootUrlWithSlash() : QString();
    return cad::NoTrailingSlash(root) + QStringLiteral("/CainiaoAuth/AssoCallBack");
}

QString TAssoVrelUtils::VrelCallbackUrl_WithAnchor()
{
    return VrelCallbackUrl_NoAnchor() + QStringLiteral("#cainiao");
}

QString TAssoVrelUtils::MissingAppKeyText()
{
    // A key made only of blanks counts as missing too.
    if (!TCainiaoConst::AppKey().trimmed().isEmpty())
        return QString();
    return QStringLiteral("未配置菜鸟应用密钥（AppKey），无法关联菜鸟账号。\n\n"
                          "请在软件文件夹的 ManualConfig.ini 的 [Cainiao] 节中填写 AppKey 和 AppSecret，"
                          "然后重新启动软件。");
}

QString TAssoVrelUtils::MakeAssoEntranceUrl_Win10()
{
    return cad::AssoEntrance(QStringLiteral("Win10"));
}

QString TAssoVrelUtils::MakeAssoEntranceUrl_WinXP()
{
    return cad::AssoEntrance(QStringLiteral("WinXP"));
}

QString TAssoVrelUtils::AccessCodeOfUrl(const QString& AUrl)
{
    const QString key = QStringLiteral("accessCode=");
    // In "x?accessCode=abc&ext=Win10" the key is found at 2 and is 11 long, so the rest starts at
    // 13 as "abc&ext=Win10" and is cut at its "&" to "abc". The search is case-sensitive and takes
    // the first match.
    const qsizetype at = AUrl.indexOf(key);
    if (at < 0)
        return QString();
    const QString rest = AUrl.mid(at + key.size());
    const qsizetype amp = rest.indexOf(QLatin1Char('&'));
    return amp < 0 ? rest : rest.left(amp);
}

QString TAssoVrelUtils::CodeOfPastedText(const QString& AText)
{
    // The second removal also covers a selection that began at the colon: "临时令牌：abc" and "：abc"
    // both give "abc". Only the full-width colon is known here, while CodeOfTypedText accepts
    // either colon after the label but no colon on its own.
    QString s = cad::RemovePrefix(AText.trimmed(), QStringLiteral("临时令牌："));
    return cad::RemovePrefix(s, QStringLiteral("：")).trimmed();
}

QString TAssoVrelUtils::CodeOfTypedText(const QString& AText)
{
    QString s = AText.trimmed();
    s = cad::RemovePrefix(s, QStringLiteral("临时令牌:"));
    s = cad::RemovePrefix(s, QStringLiteral("临时令牌："));
    // Trimmed again because a blank may stand between the colon and the code.
    return s.trimmed();
}

// ---------------------------------------------------------------- exchange

QString TGetAccessTokenHttp::MakeGetAccessTokenMD5(const QString& AAccessCode)
{
    // The order and the commas are part of the signature: code "c", key "k" and secret "s" hash
    // the text "c,k,s". The raw code is signed, not its percent-encoded form, and the secret
    // enters the address only through this digest, written as lower-case hex.
    const QString text = AAccessCode + QLatin1Char(',') + TCainiaoConst::AppKey() + QLatin1Char(',')
        + TCainiaoConst::AppSecret();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString TGetAccessTokenHttp::MakeGetAccessTokenUrl(const QString& AAccessCode)
{
    return cad::WithQuery(TCainiaoAuthSettings::Current().ExchangeRoot,
        QStringLiteral("/api/permission/exchangeToken.do"),
        {{QStringLiteral("accessCode"), AAccessCode}, {QStringLiteral("isvAppKey"), TCainiaoConst::AppKey()},
            {QStringLiteral("sign"), MakeGetAccessTokenMD5(AAccessCode)}});
}

bool TGetAccessTokenHttp::DoGet(const QString& AAccessCode, QString& AResponseText)
{
    AResponseText.clear();
    const QString url = MakeGetAccessTokenUrl(AAccessCode);
    // Returns the reason for a refusal, or an empty text to go on. It runs before the request is
    // built, so a refused address receives neither the code nor the signature.
    const QString unsafe = TCainiaoConst::CheckSafeUrl(url);
    if (!unsafe.isEmpty()) {
        AResponseText = unsafe;
        return false;
    }
    THttpExchangeRequest rq;
    rq.Url = QUrl(url);
    rq.IdleTimeoutMs = 10000;
    rq.FollowRedirects = true;
    rq.Headers = {
        {"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*"},
        {"Accept-Language", "zh-cn"}, {"Content-Type", "application/x-www-form-urlencoded"},
        {"User-Agent",
            "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/32.0.1667.0 Safari/537.36"}};
    rq.LogCaption = QStringLiteral("CainiaoGetAccessToken");
    const THttpExchangeResult r = THttpExchange::Run(rq);
    // Tested before the status, since a transfer that did not complete has only its transport
    // error to report.
    if (!r.Completed()) {
        AResponseText = r.TransportError;
        return false;
    }
    if (r.StatusCode >= 400) {
        AResponseText = r.StatusLine();
        return false;
    }
    // Anything but 200 is a failure, a 204 included, and hands back the status line for the box in
    // GetAccessTokens.
    if (r.StatusCode != 200) {
        AResponseText = r.StatusLine();
        return false;
    }
    AResponseText = QString::fromUtf8(r.Body);
    return true;
}

TGetAccessTokenResult TGetAccessTokenResult::FromReply(const QString& AReply)
{
    const QString reply = AReply.trimmed();
    if (reply.isEmpty())
        return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，返回的内容为空"));
    if (!reply.startsWith(QLatin1Char('{')) || !reply.endsWith(QLatin1Char('}')))
        return cad::Failure(cad::kNotJson);
    // A parse error leaves a null document whose object() is empty, so the lookups below find
    // undefined values and the isObject tests report the failure.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8());
    const QJsonObject o = doc.object();
    // The name is searched in the raw text in any case, but read only under its exact spelling and
    // as a string, so {"ERRORMSG":"x"} ends as "not json". A reply that mentions the name at all
    // never gets as far as the tokens.
    if (reply.contains(QLatin1String("errorMsg"), Qt::CaseInsensitive)) {
        if (!doc.isObject() || (!o.value(QLatin1String("errorMsg")).isString()))
            return cad::Failure(cad::kNotJson);
        return cad::Failure(
            o.value(QLatin1String("errorMsg")).toString(), QStringLiteral("关联失败，请重试"));
    }
    const QJsonValue tokens = o.value(QLatin1String("accessTokens"));
    // A missing or null token list passes here and later counts as zero tokens; that way
    // {"success":false} gets its own message instead of the one about the format.
    if (!doc.isObject() || !o.value(QLatin1String("success")).isBool()
        || !(tokens.isArray() || tokens.isUndefined() || tokens.isNull()))
        return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，无法转为Json"));
    TGetAccessTokenResult r;
    for (const QJsonValue& v : tokens.toArray()) {
        const QJsonObject t = v.toObject();
        bool ok = v.isObject();
        TCainiaoAccessToken token;
        token.accessCode = t.value(QLatin1String("accessCode")).toString();
        token.accessToken = t.value(QLatin1String("accessToken")).toString();
        token.apiId = t.value(QLatin1String("apiId")).toString();
        token.grantBy = t.value(QLatin1String("grantBy")).toString();
        token.principal = t.value(QLatin1String("principal")).toString();
        token.expireDate = cad::ExpireOf(t.value(QLatin1String("expireDate")), ok);
        if (!ok)
            return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，无法转为Json"));
        r.Tokens << token;
    }
    // Tested after the tokens are decoded, so an unreadable expiry is reported ahead of
    // success=false.
    if (!o.value(QLatin1String("success")).toBool())
        return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，返回的success=false"));
    if (r.Tokens.isEmpty())
        return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，返回的AccessToken个数为0"));
    // ApplyApiTokens takes the main AccessToken from the TMS_WAYBILL_GET entry; without one that
    // field would be empty and TokenLines would report no pass at all.
    bool hasMain = false;
    for (const TCainiaoAccessToken& t : r.Tokens)
        hasMain = hasMain || t.apiId == QLatin1String("TMS_WAYBILL_GET");
    if (!hasMain)
        return cad::Failure(QStringLiteral("调用Cainiao.GetAccessToken出错，没有TMS_WAYBILL_GET的记录"));
    r.Ok = true;
    return r;
}

QString TGetAccessTokenResult::SuccessText() const
{
    QStringList lines {
        QStringLiteral("恭喜，关联成功！"), QString(), QStringLiteral("关联标记如下："), QString()};
    for (const TCainiaoAccessToken& t : Tokens) {
        // The two-argument form of arg fills both places in one pass, so a "%2" inside the API
        // name is not taken for a place marker. In the date format mm is the month and nn the
        // minutes.
        lines << QStringLiteral("%1：%2").arg(t.apiId, TCainiaoAccountTexts::MaskToken(t.accessToken))
              << QStringLiteral("有效期到 %1")
                     .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), t.expireDate))
              << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

bool TGetAccessToken_UI::GetAccessTokens(QWidget* AOwner, const QString& AAccessCode)
{
    TGetAccessTokenHttp http;
    QString reply;
    if (!http.DoGet(AAccessCode, reply)) {
        // The server's own words (a status line, a transport error) after the user's.
        TProcedure::MsgBox(AOwner,
            QStringLiteral("获取菜鸟通行证失败，网络不给力，请重试。\r\n\r\n%1").arg(reply),
            QStringLiteral("Http网络异常"), 16);
        return false;
    }
    // Line by line: a text starting with dashes is taken whole as a separator.
    // The log's masking hides the token values of the reply.
    zBasicTextFileLog::WriteLog_Auto(QString(27, QLatin1Char('-')));
    zBasicTextFileLog::WriteLog_Auto(
        QStringLiteral("Unit_CainiaoHttp_GetAccessToken.pas TGetAccessToken_UI.ResponseText"));
    // Written before the reading, so a reply that FromReply rejects is on record as well.
    zBasicTextFileLog::WriteLog_Auto(reply);
    const TGetAccessTokenResult r = TGetAccessTokenResult::FromReply(reply);
    if (!r.Ok) {
        TProcedure::MsgBox(AOwner, r.ErrorText, r.ErrorCaption, 16);
        return false;
    }
    // Nothing is stored before the whole reply has passed its checks, so a bad reply leaves the
    // earlier link working.
    if (!TMyUtils::SaveApiTokensToSys(r.Tokens)) {
        TProcedure::MsgBox(AOwner,
            QStringLiteral("关联标记保存失败，请重试。\r\n\r\n") + AnyDB().LastExceptionMessage,
            QStringLiteral("关联失败，请重试"), 16);
        return false;
    }
    // With the account linked, the platform's standard templates replace the carried placeholders.
    QString why;
    // This has to follow the storing, because gateway requests take their token from the settings.
    // A failure here only changes the closing text; the account stays linked and the method still
    // returns true.
    const QString templates = TCainiaoStandardTemplates::UpdateFromPlatform(why)
        ? QStringLiteral("菜鸟标准模板已更新。")
        : QStringLiteral("菜鸟标准模板暂未更新：%1\n之后可在“更多模板…”中再次更新。").arg(why);
    TProcedure::MsgBox(AOwner, r.SuccessText() + QLatin1Char('\n') + templates, QString(), 64);
    return true;
}

// ---------------------------------------------------------------- storing

void TMyUtils::ApplyApiTokens(TSettingField_Cainiao& ACainiao, const QList<TCainiaoAccessToken>& ATokens)
{
    TApiTokenList* list = ACainiao.ApiTokenList();
    // The new tokens replace the old set rather than merge with it, so an API absent from this
    // grant loses its earlier token.
    list->Clear();
    for (const TCainiaoAccessToken& t : ATokens) {
        TApiToken* a = list->Add();
        a->ApiName = t.apiId;
        a->AccessToken = t.accessToken;
        a->ExpireDate = t.expireDate;
    }
    // Emptied first, so that without a TMS_WAYBILL_GET entry no token of the previously linked
    // account stays in use.
    ACainiao.AccessToken.clear();
    ACainiao.ExpireDate = 0;
    if (const TApiToken* main = list->Find_ByApiName(QStringLiteral("TMS_WAYBILL_GET"))) {
        ACainiao.AccessToken = main->AccessToken;
        ACainiao.ExpireDate = main->ExpireDate;
    }
}

// ApplyApiTokens runs inside the callback given to StorePart, not before the call; applied
// earlier, the new tokens would already be in use when the storing is refused.
bool TMyUtils::SaveApiTokensToSys(const QList<TCainiaoAccessToken>& ATokens)
{
    TSys* sys = Sys();
    TSettingField* setting = sys ? sys->Setting() : nullptr;
    if (!setting || !setting->Cainiao)
        return false;
    // Refused, the tokens in use stay the stored ones.
    return setting->StorePart(*setting->Cainiao, [&] { ApplyApiTokens(*setting->Cainiao, ATokens); });
}

// ---------------------------------------------------------------- texts

QString TCainiaoAccountTexts::MaskToken(const QString& AToken)
{
    // With 8 characters or fewer, the first and last four would show the whole token. "abcdefgh"
    // becomes eight stars, "abcdefghi" becomes "abcd****fghi"; the four stars do not tell the real
    // length.
    if (AToken.size() <= 8)
        return QString(AToken.size(), QLatin1Char('*'));
    return AToken.left(4) + QStringLiteral("****") + AToken.right(4);
}

QString TCainiaoAccountTexts::DaysText(TDateTime AExpire, TDateTime AToday)
{
    // The count uses dates, the choice of text below uses full times. An expiry at 18:00 seen at
    // 09:00 the same day gives "还剩0天", and seen at 20:00 it counts as expired by 0 days.
    const int days = int(std::abs(std::trunc(dtv::DateOf(AExpire) - dtv::DateOf(AToday))));
    return AExpire > AToday ? QStringLiteral("还剩%1天").arg(days)
                            : QStringLiteral("通行证已经过期！过期%1天！！").arg(days);
}

QStringList TCainiaoAccountTexts::TokenLines(const TSettingField_Cainiao& ACainiao, TDateTime AToday)
{
    QStringList lines;
    if (ACainiao.AccessToken.trimmed().isEmpty())
        return {QString(), QStringLiteral("菜鸟账号通行证为空，无法使用菜鸟电子面单。"), QString(),
            QStringLiteral("请按下方的操作步骤，注册菜鸟账号，开通菜鸟电子面单")};
    if (ACainiao.GetIsSameAccessToken()) {
        lines << QString() << QStringLiteral("菜鸟账号通行证：") + MaskToken(ACainiao.AccessToken)
              << QString()
              << QStringLiteral("通行证有效期到：") + ACainiao.GetExpireDateString() + QStringLiteral("，")
                + DaysText(ACainiao.ExpireDate, AToday);
        return lines;
    }
    lines << QString() << QStringLiteral("菜鸟账号通行证：");
    // The list is reached by pointer, so sorting reorders the tokens held by ACainiao itself
    // although the parameter is const.
    ACainiao.ApiTokenList()->Sort_ByApiName();
    for (int i = 0; i < ACainiao.ApiTokenList()->Count(); ++i) {
        const TApiToken* t = ACainiao.ApiTokenList()->Items(i);
        // The width -40 pads the name on the right to 40 characters so that the tokens line up;
        // longer names are not cut.
        lines << QStringLiteral("%1 %2  有效期到%3")
                     .arg(t->ApiName, -40)
                     .arg(MaskToken(t->AccessToken), t->GetExpireDateAsYYYYMMDDHHNN());
    }
    return lines;
}

// ---------------------------------------------------------------- subscriptions

bool TCainiaoSubscriptionCheck::Run(bool AShowPlaceholders)
{
    // Cleared so that the same object can run again without showing old lines, and so that
    // NeedRenew does not judge an earlier error.
    Lines.clear();
    ErrorText.clear();
    TCainiaoHttpClient_TmsWaybillSubscriptionQuery client;
    if (!client.Post_ForQuerySubscription(4000) || !client.Response()) {
        ErrorText = client.ErrorText().trimmed();
        Lines << QString() << QStringLiteral("检测菜鸟账号失败") << ErrorText;
        return false;
    }
    // Refers to the answer held by client, so it must not outlive this call.
    const T_Response_TmsWaybillSubscriptionQuery& r = *client.Response();
    if (TCainiaoSubscription* kept = CainiaoSubscription())
        kept->ReadFromResponse(r);
    const QString codes = r.GetCpCodes();
    QString notKept;
    if (!codes.isEmpty())
        if (TSys* sys = Sys(); sys && sys->Setting() && sys->Setting()->Cainiao) {
            // The old codes are kept to be put back if the save fails, so memory does not run
            // ahead of the database. An empty code list never gets here and leaves the stored
            // codes alone.
            const QString kept = sys->Setting()->Cainiao->CpCodes;
            sys->Setting()->Cainiao->CpCodes = codes;
            if (!sys->SaveToDB_SettingsStates()) {
                // The companies are read again at the next check.
                sys->Setting()->Cainiao->CpCodes = kept;
                notKept = AnyDB().LastExceptionMessage;
            }
        }
    const TCainiaoTemplateList* templates = CainiaoTemplateList();
    Lines << QString() << QStringLiteral("共有 %1 个关联的快递公司").arg(r.GetBranchCount());
    int branches = 0;
    for (const T_Response_WaybillApplySubscriptionCol& s : r.waybillApplySubscriptionCols)
        for (const T_Response_x_Branchaccountcol& b : s.branchAccountCols) {
            ++branches;
            // Without a template list the courier's code stands in for its name.
            const QString company = templates ? templates->GetCompanyName_ByCpCode(s.cpCode) : s.cpCode;
            Lines << QString()
                  << QStringLiteral("快递公司名称：%1(%2)")
                         .arg(
                             company, s.cpType == QLatin1String("1") ? b.branchName : QStringLiteral("直营"));
            for (const T_Response_xx_ShippAddressCol& a : b.shippAddressCols)
                Lines << QStringLiteral("我的发件地址：")
                        + (AShowPlaceholders ? a.DisplayText() : a.FullText());
            Lines << QStringLiteral("剩余面单数量：") + b.quantity;
        }
    // The reminder refers to the addresses above, so it is left out when no branch was listed.
    if (branches > 0) {
        Lines << QString();
        for (int i = 0; i < 3; ++i)
            Lines << QStringLiteral("***** 菜鸟要求：快递单上的发件地址必须和上述发件地址一致 *****");
    }
    // A failed save is only reported, as the last line: the platform did answer, so the check
    // itself still returns true.
    if (!notKept.isEmpty())
        Lines << QString() << QStringLiteral("关联的快递公司没有保存到数据库：%1").arg(notKept);
    return true;
}

bool TCainiaoSubscriptionCheck::NeedRenew() const
{
    // Matches the platform's exact wording within the error text. It is false before the first Run
    // and after a successful one, because ErrorText is then empty.
    return ErrorText.contains(QStringLiteral("鉴权失败:Invoke is denied by LCP"));
}
