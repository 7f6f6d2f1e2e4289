#pragma once
// The application object: what the whole process knows about itself (its
// deployment role, database file, computer name, current employee, start
// time and the LAN data of a master or client).

#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QtGlobal>

class QWidget;
class TSoftClock;

// The deployment role is the shared TAppDeployment of BLL_Type.h (adSingle,
// adMaker, adLanMaster, adLanClient); write it qualified, TAppDeployment::adSingle.

// Bill-side run state.
class TApp_Bill {
public:
    // The template archive was downloaded and imported in this run.
    bool IsImportedSuccessed = false;
};

class TApp_LanMaster {
public:
    int ReportSuccessCount = 0;
    int ReportFailedCount = 0;
    QString MasterIpAddress;

    // Trims MasterIpAddress in place; true when it is empty, "127.0.0.1" or "0.0.0.0".
    bool IsEmptyIp();
    void RefreshMasterIpAddress();
};

// What a LAN client learnt of its master (filled by the connection steps).
class TApp_LanClient {
public:
    QString LanMaster_ComputerName;
    QString LanMaster_IpAddress;
    QString LanMaster_fdbFilePath;
    bool LanMaster_IsCustomPassword = false;
    int LanMaster_BusinessPort = 0;
    int LanMaster_ReportSeconds = 0;
    QString LanMaster_FirebirdUserID;
    QString LanMaster_FirebirdPassword;

    // LanMaster_BusinessPort when above 0, else 3060.
    int GetMasterBusinessPort() const;
};

class TApp {
public:
    TApp();
    ~TApp();
    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

    TApp_Bill* Bill = nullptr;
    TApp_LanClient* LanClient = nullptr;
    TApp_LanMaster* LanMaster = nullptr;
    TSoftClock* FSoftClock = nullptr;
    TAppDeployment FAppDeployment = TAppDeployment::adSingle;
    QString fdbFilePath;
    QString PCName;
    QWidget* LastModuleForm = nullptr;
    quint32 StartedTickCount = 0;
    int CurrentEmployeeID = 1;
    QString CurrentEmployeeName;

    bool IsSingleDeployment() const { return FAppDeployment == TAppDeployment::adSingle; }
    bool IsLanMasterDeployment() const { return FAppDeployment == TAppDeployment::adLanMaster; }
    bool IsLanClientDeployment() const { return FAppDeployment == TAppDeployment::adLanClient; }
    bool IsLanMasterOrClient() const { return IsLanMasterDeployment() || IsLanClientDeployment(); }
    bool IsMakerDeployment() const { return FAppDeployment == TAppDeployment::adMaker; }
    // The system's current local date-time (not the soft clock).
    TDateTime CurrentDateTime() const;
    // "免费版", "制作版", "主机版", "分机版" by role.
    QString EditionName() const;
    int RunnedMinutes() const;
    QString ExeDir_EwbPictures() const;
    QString ExeDir_ExcelTemplates() const;
    QString ExeDir_GoodsPictures() const;

    static bool IsExistFile_Maker_fdb();
};

// The process-wide application object (null outside the program's run);
// AppSlot() is the global itself, for the object registry and for tests.
TApp* App();
TApp*& AppSlot();
