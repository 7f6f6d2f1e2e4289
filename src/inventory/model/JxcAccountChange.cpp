#include "inventory/model/JxcAccountChange.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/xString.h"

namespace jxcaccountchange_detail {

const TJxcKeySource ChangeIDSource {"t_Jxc_Account_Change", "ChangeID", ""};
const QString Table = QStringLiteral("t_Jxc_Account_Change");

TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() && !AValue.isNull() ? AValue.toDouble() : 0;
}

// The latest business date of an order's rows of one kind, else their
// latest creation date.
TDateTime MaxDate(int AAction, const QString& AKeyField, int AKey)
{
    if (AKey <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral(
        "select max(BusinessDateTime) Max1,max(CreationDateTime) Max2 from t_Jxc_Account_Change"));
    db.AddSqlText(QStringLiteral("where AccountChangeAction=:AccountChangeAction and %1=:%1").arg(AKeyField));
    db.AddWhereParam(QStringLiteral("AccountChangeAction"), AAction);
    db.AddWhereParam(AKeyField, AKey);
    QVariant business, creation;
    db.DoSelect_ScalarVariant(business, creation);
    const TDateTime b = DateOf(business);
    return b > 0 ? b : DateOf(creation);
}

double SumMoney(const QString& AColumn, int AAction, const QString& AKeyField, int AKey, bool& AOk)
{
    AOk = true;
    if (AKey <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select sum(%1) from t_Jxc_Account_Change").arg(AColumn));
    db.AddSqlText(QStringLiteral("where AccountChangeAction=:AccountChangeAction and %1=:%1").arg(AKeyField));
    db.AddWhereParam(QStringLiteral("AccountChangeAction"), AAction);
    db.AddWhereParam(AKeyField, AKey);
    const QVariant v = db.DoSelect_Scalar(QString(), AOk);
    return AOk ? TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(v)) : 0;
}

[[nodiscard]] bool UpdateFriend(const QString& AKeyField, int AKey, int AFriendID, const QString& AFriendRef)
{
    if (AKey <= 0)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("FriendID"), AFriendID);
    db.AddInParam(QStringLiteral("FriendRef"), AFriendRef.left(50));
    return db.DoUpdate(Table, AKeyField, AKey) && !db.LastExecutionFailed();
}

} // namespace jxcaccountchange_detail

// --- TJxcAccountChange ---

QString TJxcAccountChange::ChangeIDString() const
{
    return TJxcAccountChangeProcedure::MakeChangeIDString(ChangeID, CreationDateTime);
}

bool TJxcAccountChange::DB_Insert()
{
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_AccountChange>(
               *this, &TEntity_Jxc_AccountChange::ChangeID, jxcaccountchange_detail::ChangeIDSource)
        > 0;
}

bool TJxcAccountChange::LoadFromDB_ByChangeID(int AChangeID)
{
    return TJxcTable::LoadRow(*this, jxcaccountchange_detail::Table, QStringLiteral("ChangeID"), AChangeID);
}

// --- TJxcAccountChangeProcedure (the rest of it) ---

QString TJxcAccountChangeProcedure::MakeChangeIDString(const TDataSet& ADataSet)
{
    return MakeChangeIDString(TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("ChangeID"), 0),
        TDataSetHelper::GetFieldAsDateTimeDef(ADataSet, QStringLiteral("CreationDateTime"), 0));
}

bool TJxcAccountChangeProcedure::DB_InsertRecord_ForPurchasePayment(
    int APurchaseID, int AFriendID, const QString& ARemark, double AOutMoney, const QString& AAccountName)
{
    TJxcAccountChange row;
    row.SetAccountChangeAction(acPurchasePayment);
    row.PurchaseID = APurchaseID;
    row.FriendID = AFriendID;
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friends ? friends->Find_ByFriendID(AFriendID) : nullptr)
        row.FriendRef = TJxcFriendUtils::MakeFriendReferenceString(f->FriendID, f->FriendName);
    row.AccountName = AAccountName;
    row.InMoney = 0;
    row.OutMoney = TJxcDecimal::Round(AOutMoney);
    row.Remark = ARemark;
    TJxcTable::Stamp(row);
    row.BusinessDateTime = 0; // automatic and batch payments have no business date
    return row.DB_Insert();
}

bool TJxcAccountChangeProcedure::DB_UpdateFriendID_BySalesID(
    int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID)
{
    return jxcaccountchange_detail::UpdateFriend(
        QStringLiteral("SalesID"), AWhereSalesID, ANewFriendID, ANewFriendRef);
}

bool TJxcAccountChangeProcedure::DB_UpdateFriendID_ByPurchaseID(
    int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID)
{
    return jxcaccountchange_detail::UpdateFriend(
        QStringLiteral("PurchaseID"), AWherePurchaseID, ANewFriendID, ANewFriendRef);
}

// --- TJxcAccountChangeDB ---

int TJxcAccountChangeDB::GetNextChangeID()
{
    return TJxcKeySources::GetNextID(jxcaccountchange_detail::ChangeIDSource);
}

QString TJxcAccountChangeDB::GetLastAccountName_ByFriendID(int AFriendID)
{
    if (AFriendID <= 0)
        return QString();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select first 1 ChangeID,AccountName from t_Jxc_Account_Change "
                                 "where FriendID=:FriendID order by ChangeID desc"));
    db.AddWhereParam(QStringLiteral("FriendID"), AFriendID);
    QVariant id, name;
    if (!db.DoSelect_ScalarVariant(id, name))
        return QString();
    return name.isNull() ? QString() : name.toString();
}

TDateTime TJxcAccountChangeDB::GetMaxBusinessDateTime_ByPurchaseID(int APurchaseID)
{
    return jxcaccountchange_detail::MaxDate(acPurchasePayment, QStringLiteral("PurchaseID"), APurchaseID);
}

TDateTime TJxcAccountChangeDB::GetMaxBusinessDateTime_BySalesID(int ASalesID)
{
    return jxcaccountchange_detail::MaxDate(acSalesCollection, QStringLiteral("SalesID"), ASalesID);
}

double TJxcAccountChangeDB::GetCollectedMoney_BySalesID(int ASalesID, bool& AOk)
{
    return jxcaccountchange_detail::SumMoney(
        QStringLiteral("InMoney"), acSalesCollection, QStringLiteral("SalesID"), ASalesID, AOk);
}

double TJxcAccountChangeDB::GetPaidMoney_ByPurchaseID(int APurchaseID, bool& AOk)
{
    return jxcaccountchange_detail::SumMoney(
        QStringLiteral("OutMoney"), acPurchasePayment, QStringLiteral("PurchaseID"), APurchaseID, AOk);
}

int TJxcAccountChangeDB::GetRecordCount_BySalesID(int ASalesID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByForeignID(jxcaccountchange_detail::Table, QStringLiteral("SalesID"), ASalesID);
}

int TJxcAccountChangeDB::GetRecordCount_ByPurchaseID(int APurchaseID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByForeignID(
        jxcaccountchange_detail::Table, QStringLiteral("PurchaseID"), APurchaseID);
}

// --- TJxcAccountChangeDataSet ---

QString TJxcAccountChangeDataSet::GetActionText(int AAction)
{
    switch (AAction) {
    case acSalesCollection:
        return QStringLiteral("销售收款");
    case acPurchasePayment:
        return QStringLiteral("采购付款");
    case acOtherIncome:
        return QStringLiteral("其它收入");
    case acOtherExpense:
        return QStringLiteral("其它支出");
    default:
        return QStringLiteral("<%1>").arg(AAction);
    }
}

void TJxcAccountChangeDataSet::Calc_AccountChangeAction(TDataSet& ADataSet)
{
    if (TField* target = ADataSet.FindField(QStringLiteral("Calc_AccountChangeAction")))
        target->SetAsString(GetActionText(
            TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("AccountChangeAction"), 0)));
}

void TJxcAccountChangeDataSet::Calc_ChangeIDString(TDataSet& ADataSet)
{
    if (TField* target = ADataSet.FindField(QStringLiteral("Calc_ChangeIDString")))
        target->SetAsString(TJxcAccountChangeProcedure::MakeChangeIDString(ADataSet));
}

void TJxcAccountChangeDataSet::Calc_FriendNameAndReason(TDataSet& ADataSet)
{
    TField* target = ADataSet.FindField(QStringLiteral("Calc_FriendAndReason"));
    if (!target)
        target = ADataSet.FindField(QStringLiteral("Calc_FriendNameAndReason"));
    if (!target)
        return;
    QString name;
    const int friendID = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("FriendID"), 0);
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friendID > 0 && friends ? friends->Find_ByFriendID(friendID) : nullptr)
        name = f->FriendName;
    const QString reason = TDataSetHelper::GetFieldAsStringDef(ADataSet, QStringLiteral("Reason"), QString());
    target->SetAsString(TxString::CatNoEmptyStr(name, reason, QStringLiteral("，")));
}

void TJxcAccountChangeDataSet::Calc_Money(TDataSet& ADataSet)
{
    TField* target = ADataSet.FindField(QStringLiteral("Calc_Money"));
    if (!target)
        return;
    const int action
        = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("AccountChangeAction"), 0);
    // The stored amount exactly, not the double nearest it.
    if (action == acSalesCollection || action == acOtherIncome)
        TJxcDecimal::SetField(
            target, TJxcDecimal::ScaledOfField(ADataSet.FindField(QStringLiteral("InMoney"))));
    else if (action == acPurchasePayment || action == acOtherExpense)
        TJxcDecimal::SetField(
            target, TJxcDecimal::ScaledOfField(ADataSet.FindField(QStringLiteral("OutMoney"))));
}
