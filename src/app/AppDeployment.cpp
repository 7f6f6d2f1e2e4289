#include "app/AppDeployment.h"

#include "app/DatabaseConnect.h"
#include "app/Options.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/NetworkCardList.h"
#include "utils/system/xWinSock32.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFileInfo>

namespace appdeployment_detail {

bool MarkerExists(const QString& AFolder, const QString& AFileName)
{
    QString folder = AFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(QDir(folder), AFileName).isFile();
}

QString ReadLanMasterFirebirdKey(const QString& AKey)
{
    const QString path = TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig_LanMaster.ini");
    if (!QFileInfo::exists(path))
        return QString();
    const TMemIniFile ini(path);
    return prim::Trim(ini.ReadString(QStringLiteral("Firebird"), AKey, QString()));
}

} // namespace appdeployment_detail

// --- TAppDeploymentUtils ---

TAppDeployment TAppDeploymentUtils::DecideByMarkers(const QString& AFolder)
{
    using appdeployment_detail::MarkerExists;
    if (MarkerExists(AFolder, QStringLiteral("maker.fdb")))
        return TAppDeployment::adMaker;
    if (MarkerExists(AFolder, QStringLiteral("LanMaster.dll")))
        return TAppDeployment::adLanMaster;
    if (MarkerExists(AFolder, QStringLiteral("LanClient.dll")))
        return TAppDeployment::adLanClient;
    return TAppDeployment::adSingle;
}

TAppDeployment TAppDeploymentUtils::DecideByMarkers()
{
    return DecideByMarkers(TApplicationHelper::GetExePath());
}

QString TAppDeploymentUtils::EditionName(TAppDeployment ARole)
{
    switch (ARole) {
    case TAppDeployment::adSingle:
        return QStringLiteral("免费版");
    case TAppDeployment::adMaker:
        return QStringLiteral("制作版");
    case TAppDeployment::adLanMaster:
        return QStringLiteral("主机版");
    case TAppDeployment::adLanClient:
        return QStringLiteral("分机版");
    }
    return QString();
}

// --- TLanMasterUtils ---

QString TLanMasterUtils::GetIpAddress()
{
    QString ip;
    if (const TOptions* options = Options()) {
        const QString adapter = options->LanMaster.NetworkAdapterName;
        if (!adapter.isEmpty()) {
            TNetworkCardList cards;
            cards.InitList();
            ip = cards.GetIpAddress_1_ByDescription(adapter);
        }
    }
    if (ip.isEmpty())
        ip = TxWinSock32::GetLocalIP();
    return ip;
}

bool TLanMasterUtils::IsExistNetworkAdapter(const QString& AAdapterName)
{
    TNetworkCardList cards;
    cards.InitList();
    return cards.IsExistCard_ByDescription(AAdapterName);
}

// --- TLanMasterManualConfigUtil ---

QString TLanMasterManualConfigUtil::TryReadMasterIp()
{
    return appdeployment_detail::ReadLanMasterFirebirdKey(QStringLiteral("MasterIp"));
}

QString TLanMasterManualConfigUtil::TryReadMasterFbPassword()
{
    // One reading for the master's own connection and for what it hands to
    // its workstations (/FirebirdParams).
    return TLanMasterPassword::TryReadMasterFbPassword();
}
