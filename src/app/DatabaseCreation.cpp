#include "app/DatabaseCreation.h"

#include "app/DatabaseRewrite.h"
#include "app/ResSQL.h"
#include "data/AnyDBConnection.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "utils/system/TextFileLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace databasecreation_detail {

// The scripts a new database is made of, in order.
struct TCreationScript {
    const char* ResName;
    bool WithSpliter;
};

constexpr TCreationScript CreationScripts[] = {
    {"SQL_Base_Struct", true},
    {"SQL_001_Data", false},
    {"SQL_Base_Data", true},
    {"SQL_Starter_Jxc", true},
    {"SQL_Starter_Tools", true},
};

QString ErrorText(const QString& AReason)
{
    return QStringLiteral("TDatabaseCreation.CreateEmptyDatabase时出错\r\n%1").arg(AReason);
}

// Runs the scripts on the new file; the first failure in AError.
bool FillDatabase(const QString& AfdbFilePath, QString& AError)
{
    TFirebirdConnectionParams params;
    params.FromLocal_UTF8(AfdbFilePath);
    TAnyDBConnection connection;
    connection.SetConnectionParams(params);
    try {
        connection.Open();
    } catch (const fb::Error& e) {
        AError = ErrorText(e.message());
        return false;
    }
    for (const TCreationScript& script : CreationScripts) {
        const QString resName = QString::fromLatin1(script.ResName);
        const QString text = TResSQL_FireDAC::ReadScript(resName);
        if (text.isEmpty()) {
            AError = ErrorText(QStringLiteral("缺少数据库脚本 %1").arg(resName));
            connection.Close();
            return false;
        }
        TResSQL_FireDAC runner(&connection, text, script.WithSpliter ? QStringLiteral("---") : QString());
        runner.LogName = resName;
        runner.DoAlterStruct();
        if (runner.FailedCount() > 0) {
            AError = ErrorText(resName + QStringLiteral("\r\n") + runner.FirstError());
            connection.Close();
            return false;
        }
    }
    // Nothing of an older program's was ever in this file: it is never
    // written anew for that.
    QString error;
    if (!TDatabaseRewrite::MarkNewDatabase(connection, error)) {
        AError = ErrorText(error);
        connection.Close();
        return false;
    }
    connection.Close();
    return true;
}

} // namespace databasecreation_detail

bool TDatabaseCreation::CreateEmptyDatabase(const QString& AfdbFilePath, QString& AError)
{
    namespace d = databasecreation_detail;
    AError.clear();
    if (AfdbFilePath.trimmed().isEmpty()) {
        AError = d::ErrorText(QStringLiteral("数据库文件路径为空"));
        return false;
    }
    if (QFileInfo::exists(AfdbFilePath)) {
        AError = d::ErrorText(QStringLiteral("数据库文件已存在：%1").arg(AfdbFilePath));
        return false;
    }
    // The database is made under a name of its own beside the target and
    // takes the target's name only when it is complete, by a rename that
    // never replaces a file: a failure (or a crash) removes or leaves only
    // that file, never one another process put at the target meanwhile.
    const QString work = QStringLiteral("%1.new-%2-%3")
                             .arg(AfdbFilePath)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    fb::PrepareEnvironment();
    {
        fb::ConnectParams params;
        params.Database = work;
        fb::Connection connection;
        try {
            connection.create(params);
            connection.detach();
        } catch (const fb::Error& e) {
            AError = d::ErrorText(e.message());
            if (connection.isConnected()) {
                try {
                    connection.detach();
                } catch (const fb::Error&) {
                }
            }
            QFile::remove(work);
            return false;
        }
    }
    if (!d::FillDatabase(work, AError)) {
        // Half a database is worse than none: the next start tries again.
        QFile::remove(work);
        TBasicTextFileLogUtils::WriteToFile_Auto(AError, 0);
        return false;
    }
    if (const auto& hook = BeforeRenameHook())
        hook(AfdbFilePath);
    // QFile::rename refuses an existing target (and renames without
    // replacing where the system can).
    if (!QFile::rename(work, AfdbFilePath)) {
        AError = d::ErrorText(QFileInfo::exists(AfdbFilePath)
                ? QStringLiteral("数据库文件已存在：%1").arg(AfdbFilePath)
                : QStringLiteral("无法将新数据库命名为：%1").arg(AfdbFilePath));
        QFile::remove(work);
        TBasicTextFileLogUtils::WriteToFile_Auto(AError, 0);
        return false;
    }
    return true;
}

std::function<void(const QString&)>& TDatabaseCreation::BeforeRenameHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

bool TDatabaseCreation::CreateEmptyDatabase(const QString& AfdbFilePath)
{
    QString error;
    return CreateEmptyDatabase(AfdbFilePath, error);
}
