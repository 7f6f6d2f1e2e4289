/*
 * Appends statement texts to a daily file while a process-wide atomic switch is on. WriteLog tests
 * that switch before anything else, so a call with the log off formats nothing; otherwise it puts
 * host name and time in front, masks secrets in the trimmed entry and hands it to the file named
 * after today.
 */
#include "data/AnyDBLog.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextPrimitives.h"

#include <QSysInfo>

#include <atomic>

namespace anydblog_detail {

// A function-local static is initialised on first use, so the switch also works for code running
// during static start-up.
std::atomic<bool>& Switch()
{
    static std::atomic<bool> enabled {false};
    return enabled;
}

} // namespace anydblog_detail

bool TAnyDBLog::Enabled()
{
    return anydblog_detail::Switch().load();
}

void TAnyDBLog::SetEnabled(bool AEnabled)
{
    anydblog_detail::Switch().store(AEnabled);
}

QString TAnyDBLog::LogFileName()
{
    const QString folder = TApplicationHelper::GetExePath();
    // WriteLog passes an empty name on unchanged.
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("Log/AnyDB/")
        + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), dtv::Now()) + QStringLiteral(".log");
}

bool TAnyDBLog::WriteLog(const QString& AText, const QString& AActionName)
{
    if (!Enabled())
        return false;
    const QString head = QStringLiteral("【%1】【%2】")
                             .arg(prim::Trim(QSysInfo::machineHostName()),
                                 dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss:zzz"), dtv::Now()));
    const QString entry
        = AActionName.isEmpty() ? head + AText : head + AActionName + QStringLiteral("\r\n") + AText;
    return TBasicTextFileLogUtils::AppendLineToFile(
        LogFileName(), TBasicTextFileLogUtils::MaskSecrets(prim::Trim(entry)));
}
