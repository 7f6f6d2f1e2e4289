#include "app/BusinessLog.h"

#include "app/App.h"
#include "app/ManualConfig.h"
#include "app/Software.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/EntityLoader.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/xString.h"

namespace businesslog_detail {

// Fills the columns every entry shares: where, which version, who and when.
void FillStamp(TLog& ALog, const QString& AActionType)
{
    const TApp* app = App();
    ALog.PcName = app ? app->PCName : QString();
    ALog.Ver = TCopyright::VersionAsString();
    ALog.ActionType = AActionType;
    ALog.CreationDateTime = dtv::Now();
    ALog.CreationEmployeeID = app ? app->CurrentEmployeeID : 0;
    ALog.CreationEmployeeName = app ? app->CurrentEmployeeName : QString();
}

bool WriteEntry(const QString& AHead, const QStringList& ABody)
{
    auto lines = zBasicTextFileLog::NewLogLines();
    if (!lines)
        return false;
    lines->SetNewHeadLine(AHead);
    for (const QString& line : ABody)
        lines->SetNewBodyLine(line);
    return lines->WriteToFile(0);
}

bool FileLogEnabled()
{
    const TManualConfig* config = ManualConfig();
    return config && config->EnableJxcFileLog;
}

} // namespace businesslog_detail

// ---------------------------------------------------------------------------
// TLog

int TLog::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(*this, QStringLiteral("all"));
    const int id = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, QStringLiteral("t_Log"), QStringLiteral("LogID"), QString(), 1);
    if (id > 0)
        LogID = id;
    return id;
}

bool TLog::LoadFromDB_ByLogID(int ALogID)
{
    return TEntityLoader::LoadSingleRecord_ByID(
        *this, QStringLiteral("t_Log"), QStringLiteral("LogID"), ALogID);
}

QStringList TLog::DetailLines() const
{
    QStringList lines {
        QStringLiteral("软件版本：%1").arg(Ver),
        QStringLiteral("操作时间：%1")
            .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), CreationDateTime)),
        QStringLiteral("操作员编号：%1").arg(CreationEmployeeID),
        QStringLiteral("操作员姓名：%1").arg(CreationEmployeeName),
        QString(),
        QString(),
        QStringLiteral("操作事项：%1 %2 %3").arg(ActionName, ObjectIDString, ObjectName),
        QString(),
    };
    if (!OldText.isEmpty() && !NewText.isEmpty())
        lines << QString() << QStringLiteral("旧的数据：%1").arg(OldText) << QString()
              << QStringLiteral("新的数据：%1").arg(NewText);
    else if (!NewText.isEmpty())
        lines << QString() << NewText;
    else if (!OldText.isEmpty())
        lines << QString() << OldText;
    lines << QString();
    return lines;
}

void TLogDataSet::Calc_ActionText(TDataSet& ADataSet)
{
    TField* target = ADataSet.FindField(QStringLiteral("Calc_ActionText"));
    TField* action = ADataSet.FindField(QStringLiteral("ActionName"));
    TField* id = ADataSet.FindField(QStringLiteral("ObjectIDString"));
    TField* name = ADataSet.FindField(QStringLiteral("ObjectName"));
    if (!target || !action || !id || !name)
        return;
    const QString blank = QStringLiteral(" ");
    QString text = TxString::CatNoEmptyStr(action->AsString(), id->AsString(), blank);
    text = TxString::CatNoEmptyStr(text, name->AsString(), blank);
    target->SetAsString(text);
}

// ---------------------------------------------------------------------------
// TBusinessLogRecord_Saving

void TBusinessLogRecord_Saving::Clear()
{
    *this = TBusinessLogRecord_Saving();
}

bool TBusinessLogRecord_Saving::SaveToDB(const QString& AActionType) const
{
    TLog log;
    businesslog_detail::FillStamp(log, AActionType);
    log.ActionName = (IsNew() ? QStringLiteral("新建") : QStringLiteral("修改")) + ModuleChsName;
    log.ObjectIDString = GetShownIDString();
    log.ObjectName = GetShownName();
    log.OldText = OldText;
    log.NewText = NewText;
    return log.DB_Insert() > 0;
}

bool TBusinessLogRecord_Saving::SaveToFile() const
{
    if (ModifyingID != 0)
        return businesslog_detail::WriteEntry(
            QStringLiteral("修改%1 %2 %3").arg(ModuleChsName, OldObjectIDString, OldObjectName),
            {QStringLiteral("旧的%1记录：%2").arg(ModuleChsName, OldText),
                QStringLiteral("新的%1记录：%2").arg(ModuleChsName, NewText)});
    return businesslog_detail::WriteEntry(
        QStringLiteral("新建%1 %2 %3").arg(ModuleChsName, NewObjectIDString, NewObjectName),
        {QStringLiteral("新建的%1：%2").arg(ModuleChsName, NewText)});
}

bool TBusinessLogRecord_Saving::SaveWhenChanged(const QString& AActionType) const
{
    if (!IsChanged())
        return true;
    const bool stored = SaveToDB(AActionType);
    if (businesslog_detail::FileLogEnabled())
        (void)SaveToFile(); // a log never stops a save
    return stored;
}

// ---------------------------------------------------------------------------
// TBusinessLogRecord_Deleting

bool TBusinessLogRecord_Deleting::SaveToDB(const QString& AActionType) const
{
    TLog log;
    businesslog_detail::FillStamp(log, AActionType);
    log.ActionName = QStringLiteral("删除") + ModuleChsName;
    log.ObjectIDString = OldObjectIDString;
    log.ObjectName = OldObjectName;
    log.OldText = OldText;
    return log.DB_Insert() > 0;
}

bool TBusinessLogRecord_Deleting::SaveToFile() const
{
    return businesslog_detail::WriteEntry(
        QStringLiteral("删除%1 %2 %3").arg(ModuleChsName, OldObjectIDString, OldObjectName),
        {QStringLiteral("删除的%1：%2").arg(ModuleChsName, OldText)});
}

bool TBusinessLogRecord_Deleting::Save(const QString& AActionType) const
{
    const bool stored = SaveToDB(AActionType);
    if (businesslog_detail::FileLogEnabled())
        (void)SaveToFile(); // a log never stops a save
    return stored;
}
