/*
 * Holds the state shared across the running program: database path, start time, computer name,
 * current employee and the LAN settings. TApp creates and deletes its four helper objects, and
 * other code reaches the one instance through App(), which returns null until a pointer has been
 * stored through AppSlot().
 */
#include "app/App.h"

#include "app/AppDeployment.h"
#include "app/RightTimer.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xWin.h"
#include "utils/text/TextPrimitives.h"

#include <QFileInfo>

// --- TApp_LanMaster ---

bool TApp_LanMaster::IsEmptyIp()
{
    // Stores the trimmed text back, so the test also tidies the field.
    MasterIpAddress = prim::Trim(MasterIpAddress);
    return MasterIpAddress.isEmpty() || MasterIpAddress == u"127.0.0.1" || MasterIpAddress == u"0.0.0.0";
}

void TApp_LanMaster::RefreshMasterIpAddress()
{
    const QString manual = TLanMasterManualConfigUtil::TryReadMasterIp();
    // An address configured by hand wins over the detected one.
    MasterIpAddress = manual.isEmpty() ? TLanMasterUtils::GetIpAddress() : manual;
}

// --- TApp_LanClient ---

int TApp_LanClient::GetMasterBusinessPort() const
{
    // Zero or a negative number means no port is set.
    return LanMaster_BusinessPort > 0 ? LanMaster_BusinessPort : 3060;
}

// --- TApp ---

TApp::TApp()
{
    Bill = new TApp_Bill;
    LanMaster = new TApp_LanMaster;
    LanClient = new TApp_LanClient;
    FSoftClock = new TSoftClock;
    FSoftClock->SetCurrentDateTime(dtv::Now());
    const QString dir = TApplicationHelper::GetExePath();
    // Chosen once, here: a maker.fdb added later is not picked up. The folder must end in a slash,
    // as the name is simply appended.
    fdbFilePath = dir + (IsExistFile_Maker_fdb() ? QStringLiteral("maker.fdb") : QStringLiteral("data.fdb"));
    StartedTickCount = TxWin::GetTickCount();
    PCName = TxWin::GetComputerName();
    CurrentEmployeeID = 1;
    CurrentEmployeeName = QStringLiteral("none");
}

TApp::~TApp()
{
    delete Bill;
    Bill = nullptr;
    delete LanMaster;
    LanMaster = nullptr;
    delete LanClient;
    LanClient = nullptr;
    delete FSoftClock;
    FSoftClock = nullptr;
}

TDateTime TApp::CurrentDateTime() const
{
    return dtv::Now();
}

QString TApp::EditionName() const
{
    return TAppDeploymentUtils::EditionName(FAppDeployment);
}

int TApp::RunnedMinutes() const
{
    // Signed on purpose: a counter that wrapped below the start gives 0.
    const qint64 elapsed = qint64(TxWin::GetTickCount()) - qint64(StartedTickCount);
    if (elapsed <= 0)
        return 0;
    // Only full minutes count: 59999 ms gives 0 and 185000 ms gives 3.
    return int(elapsed / 1000 / 60);
}

QString TApp::ExeDir_EwbPictures() const
{
    return TApplicationHelper::GetExePath() + QStringLiteral("EwbPictures/");
}

QString TApp::ExeDir_ExcelTemplates() const
{
    return TApplicationHelper::GetExePath() + QStringLiteral("Excel模板/");
}

QString TApp::ExeDir_GoodsPictures() const
{
    return TApplicationHelper::GetExePath() + QStringLiteral("GoodsPictures/");
}

bool TApp::IsExistFile_Maker_fdb()
{
    return QFileInfo(TApplicationHelper::GetExePath() + QStringLiteral("maker.fdb")).isFile();
}

// --- the process-wide object ---

TApp*& AppSlot()
{
    // Returned by reference, so the caller can set or clear the pointer.
    static TApp* p = nullptr;
    return p;
}

TApp* App()
{
    return AppSlot();
}
