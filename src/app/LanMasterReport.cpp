/*
 * Builds, signs and posts the report of the master's address, then judges the answer.
 * TryReportMasterIp does the whole round: it collects the values from App and Options, has
 * MakeReportJson write them, appends MakeSign's hash to the URL and sends the JSON as a form
 * field. DoReport_Auto goes through DoReport_Manual, so both end in the same counters. The timer
 * rule at the end sends nothing itself; it tells its caller whether to report and remembers what
 * it answered.
 */
#include "app/LanMasterReport.h"

#include "app/App.h"
#include "app/DatabaseConnect.h"
#include "app/MakerWebService.h"
#include "app/Options.h"
#include "app/Software.h"
#include "utils/system/IniFile.h"
#include "utils/system/xIdHttp.h"
#include "utils/system/xUrl.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace lanmasterreport_detail {
constexpr const char16_t* kDefaultSignPrefix = u"LsParcelLan7";
} // namespace lanmasterreport_detail

QString TReportMasterIpAddressProcedure::ReportUrl()
{
    return TMakerWebService::MakeUrl(
        TMakerWebRoot::ClientRoot, TMakerWebService::Route_Jxc_ReportLanMasterIpAddress_700());
}

QString TReportMasterIpAddressProcedure::SignPrefix()
{
    const QString path = TCopyright::ManualConfigFilePath();
    // The file is read at each call, so a changed prefix counts from the next report. A missing
    // file, a missing key or a blank value falls through to the default.
    if (QFileInfo(path).isFile()) {
        TMemIniFile ini(path);
        const QString prefix
            = ini.ReadString(QStringLiteral("Maker"), QStringLiteral("ReportSignPrefix"), QString());
        if (!prefix.trimmed().isEmpty())
            return prefix.trimmed();
    }
    return QString::fromUtf16(lanmasterreport_detail::kDefaultSignPrefix);
}

QString TReportMasterIpAddressProcedure::EscapeJsonText(const QString& AText)
{
    QString out;
    out.reserve(AText.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : AText) {
        const ushort u = c.unicode();
        if (u == '"')
            out += QStringLiteral("\\\"");
        else if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u < 32 || u > 127)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString TReportMasterIpAddressProcedure::MakeReportJson(int AMasterID, const QString& AComputerName,
    const QString& AIpAddress, const QString& AfdbFilePath, bool AIsCustomPassword, int ABusinessPort)
{
    return QStringLiteral("{\"UserID\":%1,\"ComputerName\":%2,\"IpAddress\":%3,\"fdbFilePath\":%4,"
                          "\"IsCustomPassword\":%5,\"BusinessPort\":%6}")
        .arg(AMasterID)
        .arg(EscapeJsonText(AComputerName), EscapeJsonText(AIpAddress), EscapeJsonText(AfdbFilePath),
            AIsCustomPassword ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(ABusinessPort);
}

QString TReportMasterIpAddressProcedure::MakeSign(const QString& AJson)
{
    // Hashes the JSON as it is before percent-encoding. The text hashed and the text sent must
    // stay the same to the last character, so the caller builds it once and uses it for both.
    return QString::fromLatin1(
        QCryptographicHash::hash((SignPrefix() + AJson).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

bool TReportMasterIpAddressProcedure::TryReportMasterIp(QString& AErrorText)
{
    AErrorText.clear();
    const TApp* app = App();
    const TOptions* options = Options();
    // Missing options and an unset ID both end as 0 and are refused below; past that check options
    // is therefore not null.
    const int masterID = options ? options->LanMaster.MasterID : 0;
    if (!app || masterID <= 0) {
        AErrorText = QStringLiteral("主机编号未设置，无法报告IP地址！");
        return false;
    }
    const QString json = MakeReportJson(masterID, app->PCName, app->LanMaster->MasterIpAddress,
        app->fdbFilePath, TLanMasterPassword::IsCustomPassword(), options->LanMaster.BusinessPort);
    QString url = TxUrl::AddRand(ReportUrl());
    url += QStringLiteral("&md5=") + MakeSign(json);
    // Percent-encoding keeps an & or = inside a path or computer name from splitting the form
    // field.
    const QString body = QStringLiteral("data=") + QString::fromLatin1(QUrl::toPercentEncoding(json));
    QString response;
    if (!TxIdHttp::PostString_Response(url, body, response, true)) {
        AErrorText = QStringLiteral("Http提交时出现错误！\r\n") + response;
        return false;
    }
    if (response.trimmed().isEmpty()) {
        AErrorText = QStringLiteral("Http返回的内容为空！");
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8());
    if (!doc.isObject()) {
        AErrorText = QStringLiteral("无法解析Http返回的json内容！");
        return false;
    }
    const QJsonObject obj = doc.object();
    // toInt(-1) makes a Code that is not a number, such as the string "0", a failure just like a
    // missing one.
    if (!obj.contains(QStringLiteral("Code")) || obj.value(QStringLiteral("Code")).toInt(-1) != 0) {
        AErrorText = obj.value(QStringLiteral("Reason")).toString();
        if (AErrorText.isEmpty())
            AErrorText = QStringLiteral("报告失败，网站未说明原因。");
        return false;
    }
    return true;
}

bool TReportMasterIpAddressProcedure::DoReport_Manual(QString& AErrorText)
{
    const bool ok = TryReportMasterIp(AErrorText);
    // One call adds one to one of the two counters; without an application object the result is
    // returned uncounted.
    if (TApp* app = App()) {
        if (ok)
            app->LanMaster->ReportSuccessCount += 1;
        else
            app->LanMaster->ReportFailedCount += 1;
    }
    return ok;
}

bool TReportMasterIpAddressProcedure::DoReport_Auto()
{
    QString error;
    return DoReport_Manual(error);
}

bool TLanMasterReportTimerRule::ShouldReport(const QString& AIp, quint32 ANowTick, bool AForced)
{
    // Address and tick are remembered when the answer is given, before the outcome of the report
    // is known. After a failed report the same address gives false again until AForced is set.
    if (AIp != LastReportIpAddress || AForced) {
        LastReportTickCount = ANowTick;
        LastReportIpAddress = AIp;
        return true;
    }
    return false;
}
