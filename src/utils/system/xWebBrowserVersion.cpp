#include "utils/system/xWebBrowserVersion.h"

#include "utils/system/Registry.h"
#include "utils/system/UiServices.h"
#include "utils/system/xReg.h"

namespace xwebbrowserversion_detail {

void CheckNameOnly(const QString& exeFileName)
{
    if (exeFileName.contains(QLatin1Char('\\')) || exeFileName.contains(QLatin1Char('/')))
        Ui().MessageBox(QStringLiteral("参数错误，只传入exe文件名，不要传入路径！"),
            QStringLiteral("SetWebBrowserVersion"), MsgFlags::IconStop);
}

} // namespace xwebbrowserversion_detail

QString TxWebBrowserVersion::EmulationKey()
{
    return QStringLiteral(
        "SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION");
}

bool TxWebBrowserVersion::SetWebBrowserVersion(const QString& AExeFileName, int AVersion)
{
    // A hive that cannot be written is skipped, as it always was.
    TxReg::WriteInteger(HKEY_CURRENT_USER, EmulationKey(), AExeFileName, AVersion);
    TxReg::WriteInteger(HKEY_LOCAL_MACHINE, EmulationKey(), AExeFileName, AVersion);
    return false;
}

bool TxWebBrowserVersion::SetWebBrowserVersion_7(const QString& AExeFileName)
{
    return SetWebBrowserVersion(AExeFileName, 7000);
}

bool TxWebBrowserVersion::SetWebBrowserVersion_8(const QString& AExeFileName)
{
    return SetWebBrowserVersion(AExeFileName, 8000);
}

bool TxWebBrowserVersion::SetWebBrowserVersion_10(const QString& AExeFileName)
{
    return SetWebBrowserVersion(AExeFileName, 10000);
}

bool TxWebBrowserVersion::SetWebBrowserVersion_11(const QString& AExeFileName)
{
    xwebbrowserversion_detail::CheckNameOnly(AExeFileName);
    return SetWebBrowserVersion(AExeFileName, 11000);
}

bool TxWebBrowserVersion::SetWebBrowserVersion_11_001(const QString& AExeFileName)
{
    xwebbrowserversion_detail::CheckNameOnly(AExeFileName);
    return SetWebBrowserVersion(AExeFileName, 11001);
}

bool TxWebBrowserVersion::ClearWebBrowserVersion(const QString& AExeFileName)
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(EmulationKey()))
        return false;
    reg.DeleteValue(AExeFileName);
    return true;
}

int TxWebBrowserVersion::GetWebBrowserVersion(const QString& AExeFileName)
{
    int value = 0;
    TRegistry user(HKEY_CURRENT_USER);
    if (user.OpenKeyReadOnly(EmulationKey()) && user.TryReadInteger(AExeFileName, value))
        return value;
    TRegistry machine(HKEY_LOCAL_MACHINE);
    if (machine.OpenKeyReadOnly(EmulationKey()) && machine.TryReadInteger(AExeFileName, value))
        return value;
    return 0;
}
