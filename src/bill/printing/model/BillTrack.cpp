#include "bill/printing/model/BillTrack.h"

#include "app/App.h"
#include "bill/model/BillField.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/EntityLoader.h"
#include "utils/system/zRtti.h"

#include <QStringList>
#include <QVariant>

namespace billtrack_detail {

const QString kTable = QStringLiteral("t_Bill_Track");
const QString kKey = QStringLiteral("TrackID");
constexpr TDateTime Day2000 = 36526;

QStringList SummaryItems(int ABillID)
{
    switch (ABillID) {
    case 2001:
    case 2021:
        return {QStringLiteral("用途")};
    case 2002:
        return {QStringLiteral("票据种类"), QStringLiteral("票据张数"), QStringLiteral("票据号码")};
    case 2003:
        return {QStringLiteral("款项内容"), QStringLiteral("票据名称")};
    case 2004:
        return {QStringLiteral("款项来源")};
    case 3001:
        return {QStringLiteral("收款方式"), QStringLiteral("收款原因")};
    case 3003:
        return {QStringLiteral("付款原因"), QStringLiteral("付款摘要")};
    default:
        return {};
    }
}

const TBill* FindBill(int ABillID)
{
    return ABillID > 0 && BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
}

} // namespace billtrack_detail

namespace btd = billtrack_detail;

bool TBillTrack::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_BillTrack&>(*this)), QStringLiteral("all,-TrackID"));
    TrackID = qMax(0, TAnyDBKeys::DoInsert_ReturnNewNextID(db, btd::kTable, btd::kKey, QString(), 1));
    return TrackID > 0;
}

bool TBillTrack::DB_Delete()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(btd::kTable, btd::kKey, TrackID);
}

bool TBillTrack::DB_LoadByID(int ATrackID)
{
    return TEntityLoader::LoadSingleRecord_ByID(AnyDB(), *this, btd::kTable, btd::kKey, ATrackID);
}

QString TBillTrack::GetInnerValue(const QString& AFieldName) const
{
    return TBillFieldList::ValueOfItem(InnerValues, AFieldName);
}

TDateTime TBillTrack::GetInnerValueAsDateTime(const QString& AFieldName) const
{
    bool ok = false;
    const double v = GetInnerValue(AFieldName).trimmed().toDouble(&ok);
    return ok ? v : btd::Day2000;
}

double TBillTrack::AmountOf(const TBillSheet& ASheet, int ABillID)
{
    const QString field = TBillUtils::GetAmountFieldName(ABillID);
    if (field.isEmpty())
        return 0;
    // The stored column holds two places; the typed text is read exactly.
    TBcd amount;
    if (!TBcd::FromStringRounded(ASheet.GetVisibleFieldValueAsString(field).trimmed(), 2, amount))
        return 0;
    return amount.ToDouble();
}

TBillTrack TBillTrack::FromSheet(const TBillSheet& ASheet, int ABillID, int ATemplateID)
{
    TBillTrack t;
    t.BillID = ABillID;
    t.TemplateID = ATemplateID;
    t.InnerValues = ASheet.BlocksValues_VisibleOnly();
    t.Amount = AmountOf(ASheet, ABillID);
    t.CopiesCount = 1;
    const TApp* app = App();
    t.PrintedDateTime = app ? app->CurrentDateTime() : dtv::Now();
    return t;
}

bool TBillTrackDB::Update_MyRemark(int ATrackID, const QString& AMyRemark)
{
    return TAnyDBTransaction::Run(AnyDB(), [&] {
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        db.AddInParam(QStringLiteral("MyRemark"), AMyRemark);
        return db.DoUpdate(btd::kTable, btd::kKey, ATrackID);
    });
}

QString TBillTrackCalc::Party(int ABillID, int AButtonID, const QString& AInnerValues)
{
    const TBill* bill = btd::FindBill(ABillID);
    if (!bill || AButtonID < 1 || AButtonID > 3)
        return QString();
    const TBillAccountButtonConfig& c = bill->BillAccountButtonConfigs[size_t(AButtonID - 1)];
    QStringList parts;
    for (const QString& name : {c.AccountName, c.AccountNumber, c.BankName}) {
        const QString v
            = name.isEmpty() ? QString() : TBillFieldList::ValueOfItem(AInnerValues, name).trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    return parts.join(QStringLiteral("，"));
}

QString TBillTrackCalc::Text(int ABillID, const QString& AInnerValues)
{
    if (!btd::FindBill(ABillID))
        return QString();
    QStringList parts;
    for (const QString& item : btd::SummaryItems(ABillID)) {
        const QString v = TBillFieldList::ValueOfItem(AInnerValues, item).trimmed();
        if (!v.isEmpty())
            parts << QStringLiteral("%1：%2").arg(item, v).trimmed();
    }
    return parts.join(QStringLiteral("，"));
}
