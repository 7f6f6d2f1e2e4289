#include "utils/system/MemIniFileHelper.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"

namespace TMemIniFileHelper {

QString GetText(const TMemIniFile& ini)
{
    return ini.Text();
}

void SetText(TMemIniFile& ini, const QString& AText)
{
    ini.SetText(AText);
}

bool LoadFromRes(TMemIniFile& ini, const QString& AResName, const QString& AResType)
{
    TStringList lines;
    TStringListHelper::LoadFromRes(lines, AResName, AResType);
    ini.SetStrings(lines);
    return true;
}

} // namespace TMemIniFileHelper
