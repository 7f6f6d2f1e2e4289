/*
 * Loads the hand-edited switches from an INI file and hands out the one shared settings object.
 * ManualConfig() gives null until an object is stored through ManualConfigSlot().
 */
#include "app/ManualConfig.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"

#include <QFileInfo>

QString TManualConfig::GetIniFileFullPath()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini");
}

void TManualConfig::ReadFromIni()
{
    ReadFromIni(GetIniFileFullPath());
}

void TManualConfig::ReadFromIni(const QString& AFileName)
{
    // A missing file, or a folder of that name, leaves the switch at its present value.
    if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile())
        return;
    TMemIniFile ini(AFileName);
    TCustomIniFileHelper::ReadBool_TrueFalse(
        ini, QStringLiteral("Main"), QStringLiteral("EnableJxcFileLog"), EnableJxcFileLog);
}

TManualConfig*& ManualConfigSlot()
{
    static TManualConfig* instance = nullptr;
    return instance;
}

TManualConfig* ManualConfig()
{
    return ManualConfigSlot();
}
