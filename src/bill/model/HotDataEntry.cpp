#include "bill/model/HotDataEntry.h"

#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextPrimitives.h"

namespace hotdataentry_detail {

const QString kTable = QStringLiteral("t_Hot_Data");
const QString kKey = QStringLiteral("HotID");

THotDataEntry::TResult Check(const QString& AChsName, const QString& AValue, QString& AError)
{
    if (AValue.isEmpty())
        return THotDataEntry::TResult::Nothing;
    if (!TColumnFit::Check(AChsName, AValue, THotDataEntry::ValueLength, AError))
        return THotDataEntry::TResult::TooLong;
    return THotDataEntry::TResult::Stored;
}

THotDataEntry::TResult Failed(TAnyDB& ADB, QString& AError)
{
    AError = QStringLiteral("保存失败！\r\n\r\n") + ADB.LastExceptionMessage;
    return THotDataEntry::TResult::Failed;
}

} // namespace hotdataentry_detail

namespace hde = hotdataentry_detail;

namespace THotDataEntry {

[[nodiscard]] TResult Add(int ABillID, const QString& AInnerName, const QString& AChsName,
    const QString& ATyped, int& AHotID, QString& AError)
{
    AHotID = 0;
    AError.clear();
    // Blanks around a value would make it a second, different-looking entry.
    const QString value = prim::Trim(ATyped);
    const TResult checked = hde::Check(AChsName, value, AError);
    if (checked != TResult::Stored)
        return checked;
    TAnyDB& db = AnyDB();
    TEntity_BillHotData row;
    row.BillID = ABillID;
    row.InnerName = AInnerName;
    row.InnerValue = value;
    row.PrintedCount = 0;
    row.PrintedDateTime = dtv::EncodeDate(2000, 1, 1);
    const bool ok = TAnyDBTransaction::Run(db, [&] {
        db.ClearSqlTextAndParams();
        db.AddInParams_FromEntify(row, QStringLiteral("all"));
        AHotID = TAnyDBKeys::DoInsert_ReturnNewNextID(db, hde::kTable, hde::kKey, QString(), 1);
        return AHotID > 0;
    });
    if (!ok) {
        AHotID = 0;
        return hde::Failed(db, AError);
    }
    return TResult::Stored;
}

[[nodiscard]] TResult Modify(int AHotID, const QString& AChsName, const QString& ATyped, QString& AError)
{
    AError.clear();
    const QString value = prim::Trim(ATyped);
    const TResult checked = hde::Check(AChsName, value, AError);
    if (checked != TResult::Stored)
        return checked;
    TAnyDB& db = AnyDB();
    const bool ok = TAnyDBTransaction::Run(db, [&] {
        db.ClearSqlTextAndParams();
        db.AddInParam(QStringLiteral("InnerValue"), value);
        return db.DoUpdate(hde::kTable, hde::kKey, AHotID);
    });
    return ok ? TResult::Stored : hde::Failed(db, AError);
}

[[nodiscard]] bool Delete(const QList<int>& AHotIDs, QString& AError)
{
    AError.clear();
    TAnyDB& db = AnyDB();
    const bool ok = TAnyDBTransaction::Run(db, [&] {
        for (int id : AHotIDs)
            if (!db.DoDelete(hde::kTable, hde::kKey, id))
                return false;
        return true;
    });
    if (ok)
        return true;
    AError = QStringLiteral("删除失败！\r\n\r\n") + db.LastExceptionMessage;
    return false;
}

} // namespace THotDataEntry
