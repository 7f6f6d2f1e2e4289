#pragma once
// The deployment role from the marker files beside the program, and the
// LAN master's own address.
//
// Markers: "maker.fdb" gives the maker, else "LanMaster.dll" the LAN master,
// else "LanClient.dll" the LAN client, otherwise a single workstation.

#include "utils/text/BLL_Type.h"

#include <QString>

class TAppDeploymentUtils {
public:
    TAppDeploymentUtils() = delete;
    // The role the marker files in AFolder give ("/" or "\" ended or not).
    static TAppDeployment DecideByMarkers(const QString& AFolder);
    // The same for the program's folder.
    static TAppDeployment DecideByMarkers();
    // "免费版", "制作版", "主机版", "分机版"; "" for a value outside the roles.
    static QString EditionName(TAppDeployment ARole);
};

class TLanMasterUtils {
public:
    TLanMasterUtils() = delete;
    // The first address of the adapter named by the options (LanMaster,
    // NetworkAdapterName); else the host name's address; "" when neither.
    static QString GetIpAddress();
    // An adapter with that description exists now.
    static bool IsExistNetworkAdapter(const QString& AAdapterName);
};

// "ManualConfig_LanMaster.ini" beside the program, section [Firebird].
class TLanMasterManualConfigUtil {
public:
    TLanMasterManualConfigUtil() = delete;
    // Key MasterIp, trimmed; "" when the file or key is missing.
    static QString TryReadMasterIp();
    // Key Password, trimmed; the server's default administrator password
    // (TFirebirdConnectionParams::DefaultAdminPassword) when empty.
    static QString TryReadMasterFbPassword();
};
