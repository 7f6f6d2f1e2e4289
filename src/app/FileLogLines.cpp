/*
 * Names the current day's log file and builds the prefix of its head lines. The prefix is put
 * together from the three getters below, two of which read the application object at each call and
 * have a fallback for when there is none.
 */
#include "app/FileLogLines.h"

#include "app/App.h"
#include "app/Software.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/text/DateTimeValue.h"

QString TFileLogLines::GetLogFileName(int ASuffixID)
{
    const QString folder = TApplicationHelper::GetExePath();
    // Without a program folder there is no file name at all, rather than a relative "Log/" path.
    if (folder.isEmpty())
        return QString();
    // Taken afresh at each call, so the first call after midnight names a new file.
    const QString date = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), dtv::Now());
    QString name;
    if (ASuffixID == 0)
        name = QStringLiteral("%1.log").arg(date);
    else
        name = QStringLiteral("%1_%2.log")
                   .arg(date,
                       ASuffixID == 1 ? QStringLiteral("CainiaoWebSocket") : QString::number(ASuffixID));
    return folder + QStringLiteral("Log/") + name;
}

QString TFileLogLines::GetHeadPrefix()
{
    return FormatHeadPrefix(GetComputerName(), GetProgramVersion(), GetEmployeeName());
}

void TFileLogLines::RegisterAsLogLinesClass()
{
    zBasicTextFileLog::RegisterLogLinesClass<TFileLogLines>();
}

QString TFileLogLines::GetComputerName()
{
    const TApp* app = App();
    return app ? app->PCName : TBasicTextFileLogLines::GetComputerName();
}

QString TFileLogLines::GetProgramVersion()
{
    return TCopyright::VersionAsString();
}

QString TFileLogLines::GetEmployeeName()
{
    const TApp* app = App();
    return app ? app->CurrentEmployeeName : QString();
}
