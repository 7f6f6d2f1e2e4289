/*
 * Fills an entity object from one row of a table or select. The four public loaders differ in key
 * type and in whether the caller names the database, and all end in Load. Load turns the table
 * name into a statement, runs it with the key, moves to the first row and lets the entity read it.
 * Each step can end the load with false, and a bad name or an unreadable value also leaves its
 * reason in ADB.LastExceptionMessage.
 */
#include "data/EntityLoader.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/text/TextPrimitives.h"

namespace entityloader_detail {

// The key arrives as a QVariant, so an int from the ByID loaders and a text from the ByNo loaders
// share this one path.
bool Load(TAnyDB& ADB, TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL, const QString& AKeyFieldName,
    const QVariant& AKey)
{
    const QString sql = TEntityLoader::SelectText(ATableOrSQL);
    if (sql.isEmpty()) {
        ADB.LastExceptionMessage = QStringLiteral("表名无效：%1").arg(ATableOrSQL);
        ADB.TryExecuteExceptionCallBack(
            QStringLiteral(" TMyEntityInfo.LoadSingleRecord"), ADB.LastExceptionMessage);
        return false;
    }
    ADB.ClearSqlTextAndParams();
    const std::unique_ptr<TDataSet> ds = ADB.DoSelect_DataSet(sql, prim::Trim(AKeyFieldName), AKey);
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    ds->First();
    // A value that cannot become its member's type leaves that member as it
    // was: the row is not the stored one, so it is not handed on as loaded.
    QStringList errors;
    // With an error list passed in, conversion failures are collected rather than ending at the
    // first, so the message can list them together, one per line.
    AEntity.ReadFromDataSet(*ds, &errors);
    if (errors.isEmpty())
        return true;
    ADB.LastExceptionMessage = errors.join(u'\n');
    for (const QString& error : errors)
        TxReflection::ShowReadError(error);
    return false;
}

} // namespace entityloader_detail

QString TEntityLoader::SelectText(const QString& ATableOrSQL)
{
    const QString text = prim::Trim(ATableOrSQL);
    // Text that starts as a select is returned trimmed but otherwise unchanged, without the
    // identifier test.
    if (prim::SameTextAscii(text.left(6), QStringLiteral("Select")))
        return text;
    // The name goes into the statement text by plain substitution, so nothing but an identifier
    // may pass: "T_Order" becomes "Select * from T_Order", "T Order" becomes an empty text and
    // Load stops.
    if (!TAnyFieldParamList::IsSqlIdentifier(text))
        return QString();
    return QStringLiteral("Select * from %1").arg(text);
}

bool TEntityLoader::LoadSingleRecord_ByID(
    TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL, const QString& AKeyFieldName, int AKeyID)
{
    return LoadSingleRecord_ByID(AnyDB(), AEntity, ATableOrSQL, AKeyFieldName, AKeyID);
}

bool TEntityLoader::LoadSingleRecord_ByID(TAnyDB& ADB, TKestBaseEntityInfo& AEntity,
    const QString& ATableOrSQL, const QString& AKeyFieldName, int AKeyID)
{
    return entityloader_detail::Load(ADB, AEntity, ATableOrSQL, AKeyFieldName, AKeyID);
}

bool TEntityLoader::LoadSingleRecord_ByNo(TKestBaseEntityInfo& AEntity, const QString& ATableOrSQL,
    const QString& AKeyFieldName, const QString& AKeyNo)
{
    return LoadSingleRecord_ByNo(AnyDB(), AEntity, ATableOrSQL, AKeyFieldName, AKeyNo);
}

bool TEntityLoader::LoadSingleRecord_ByNo(TAnyDB& ADB, TKestBaseEntityInfo& AEntity,
    const QString& ATableOrSQL, const QString& AKeyFieldName, const QString& AKeyNo)
{
    return entityloader_detail::Load(ADB, AEntity, ATableOrSQL, AKeyFieldName, AKeyNo);
}
