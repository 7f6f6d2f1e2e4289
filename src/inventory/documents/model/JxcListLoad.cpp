/*
 * Turns a described list query into SQL text and runs it, builds the text search conditions shared
 * by the lists, and deletes orders. A load keeps its lines and parameters apart until Open passes
 * both to the database object. Deleting an order first looks for related records and refuses if
 * there are some; otherwise lines, order and log row go through one transaction.
 */
#include "inventory/documents/model/JxcListLoad.h"

#include "app/BusinessLog.h"
#include "app/ManualConfig.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/RelatedRecord.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/TextPrimitives.h"

QVariant TJxcListLoad::Param(const QString& AName) const
{
    // The first match wins if a name was added twice; an unknown name gives an invalid QVariant.
    for (const auto& p : Params)
        if (p.first.compare(AName, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

QString TJxcListLoad::Text() const
{
    QStringList lines {Select, From};
    lines += Where;
    // Unused parts, such as From when the select line names the table, would otherwise leave blank
    // lines in the SQL.
    lines.removeAll(QString());
    return lines.join(QStringLiteral("\r\n"));
}

bool TJxcListLoad::Open(TAnyDB& ADB, TDataSet& ADataSet) const
{
    ADataSet.Close();
    ADB.ClearSqlTextAndParams();
    // Splitting the joined text also separates a part that holds line breaks of its own.
    for (const QString& line : Text().split(QStringLiteral("\r\n")))
        ADB.AddSqlText(line);
    for (const auto& p : Params)
        ADB.AddWhereParam(p.first, p.second);
    return ADB.OpenDataSet(&ADataSet) && ADataSet.Active();
}

QString TJxcLikeSql::Pattern(const QString& AKey, int AMaxLength)
{
    return TAnyDB::LikePattern(TAnyDB::LikeKey(AKey), AMaxLength);
}

void TJxcLikeSql::AddGroup(
    TJxcListLoad& ALoad, const QString& APre, const QString& AFieldNames, const QString& AKey, TAnyDB* ADB)
{
    QStringList fields;
    for (const QString& f : AFieldNames.split(u',')) {
        const QString name = f.trimmed();
        // Repeated names are dropped whatever their case: "A, b,,B" leaves A and b, searched with
        // Key0 and Key1.
        if (!name.isEmpty() && !fields.contains(name, Qt::CaseInsensitive))
            fields.append(name);
    }
    // Returning before APre is written leaves no dangling "and" or "or" in the conditions.
    if (fields.isEmpty())
        return;
    QStringList conditions;
    for (int i = 0; i < fields.size(); ++i)
        conditions.append(TAnyDB::LikeCondition(fields.at(i), QStringLiteral("Key%1").arg(i)));
    const QString group = u'(' + conditions.join(QStringLiteral(" or ")) + u')';
    ALoad.Where.append(APre.isEmpty() ? group : APre + u' ' + group);
    for (int i = 0; i < fields.size(); ++i) {
        // Each field has its own parameter although the key is the same, because the pattern is
        // cut to that column's length. Without ADB the length is 0 and nothing is cut.
        const int length = ADB ? ADB->VarcharFieldList().GetFieldLength(fields.at(i)) : 0;
        ALoad.AddParam(QStringLiteral("Key%1").arg(i), Pattern(AKey, length));
    }
}

// --- deleting an order ---

QString TJxcOrderDelete::RelatedRecordsText(const TJxcOrderDeleteSpec& ASpec, int AKey)
{
    // The resulting text is both message and test: Delete takes an empty text to mean that no
    // related records exist.
    TRelatedRecordMan man;
    for (const auto& r : ASpec.Related)
        man.AddNew(r.first, ASpec.KeyField, r.second);
    QString lines;
    man.GetRecords_ByIntID(AnyDB(), AKey, lines);
    return lines;
}

QString TJxcOrderDelete::RefusalText(
    const TJxcOrderDeleteSpec& ASpec, const QString& AIDString, const QString& ARelated)
{
    // One arg call with three values replaces in a single pass, so a "%1" inside the ID or the
    // related lines stays as it is.
    return QStringLiteral(
        "不能删除%1 %2 \r\n\r\n因为该%1已经发生过业务，系统中存在多个与他相关的记录。\r\n\r\n%3")
        .arg(ASpec.ModuleChsName, AIDString, ARelated);
}

bool TJxcOrderDelete::Delete(const TJxcOrderDeleteSpec& ASpec, int AKey, bool AFound,
    const QString& AIDString, const QString& ALogText, bool (*ADeleteLines)(int), QString& AError)
{
    AError.clear();
    if (AKey < 1 || !AFound) {
        AError = QStringLiteral("该%1已不存在。").arg(ASpec.ModuleChsName);
        return false;
    }
    // This first check gives the user the full list of related records; the one inside the
    // transaction gives only a short reason.
    const QString related = RelatedRecordsText(ASpec, AKey);
    if (!related.isEmpty()) {
        AError = RefusalText(ASpec, AIDString, related);
        return false;
    }
    TBusinessLogRecord_Deleting log;
    log.ModuleChsName = ASpec.ModuleChsName;
    log.OldObjectIDString = AIDString;
    log.OldText = ALogText;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // Guarded again inside the transaction: another workstation may
            // have moved stock or money meanwhile.
            if (!RelatedRecordsText(ASpec, AKey).isEmpty())
                return C.Fail(QStringLiteral("TRelatedRecordMan.GetRecords_ByIntID"),
                    QStringLiteral("该%1已经发生过业务").arg(ASpec.ModuleChsName));
            if (!ADeleteLines(AKey) || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("DB_DeleteRecords_By%1").arg(ASpec.KeyField));
            if (!TJxcTable::DeleteByKey(ASpec.OrderTable, ASpec.KeyField, AKey) || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("%1.DB_Delete").arg(ASpec.OrderTable));
            // The log row shares the transaction, so if it cannot be written the order is kept.
            if (!log.SaveToDB(QStringLiteral("Jxc")))
                return C.Fail(QStringLiteral("TBusinessLogRecord_Deleting.SaveToDB"));
            return true;
        },
        &AError);
    if (!ok)
        return false;
    const TManualConfig* config = ManualConfig();
    // A file cannot be rolled back, so it is written only once the deletion is final.
    if (config && config->EnableJxcFileLog)
        (void)log.SaveToFile(); // a log never stops a save
    return true;
}
