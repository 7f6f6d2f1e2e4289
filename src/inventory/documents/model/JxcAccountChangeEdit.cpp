/*
 * Prepares and saves other-income and other-expense rows of the account-change table, and builds
 * the queries that list account changes of every kind. An entry starts in NewOther, passes
 * ZeroQuestion when the amount may be zero, and ends in SaveOther, which inserts or updates inside
 * one transaction. The list loads only assemble SQL text and parameters: each public builder names
 * its own condition, ByMode adds the kind, and Make supplies the shared select with its joins.
 */
#include "inventory/documents/model/JxcAccountChangeEdit.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcTable.h"

namespace jxcaccountchangeedit_detail {

const QString Table = QStringLiteral("t_Jxc_Account_Change");

// Falls back to a fixed text when the database left no message, so a failure is not reported with
// an empty reason.
QString Reason()
{
    const QString m = AnyDB().LastExceptionMessage;
    return m.isEmpty() ? QStringLiteral("数据库没有执行该操作") : m;
}

TDateTime Now()
{
    // Without an application object the clock comes from dtv::Now, so saving does not depend on
    // App() being there.
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

// The design lines of the lists: the row with the dates of its orders.
TJxcListLoad Make(const QString& AWhere, const QString& AOrder = QStringLiteral("order by ChangeID"))
{
    // The joins are left joins so that rows without a sales or purchase order, such as other
    // income, stay in the list with those dates null.
    TJxcListLoad load {QStringLiteral("select A.*,B.CreationDateTime SalesCreationDateTime,"
                                      "C.CreationDateTime PurchaseCreationDateTime"),
        QStringLiteral("from t_jxc_account_Change A\r\n"
                       "    left join  t_jxc_sales B on A.SalesID= B.SalesID\r\n"
                       "    left join  t_jxc_purchase C on A.PurchaseID= C.PurchaseID"),
        {}, {}};
    if (!AWhere.isEmpty())
        load.Where << AWhere;
    // The order clause has to be the last line, after the condition if there is one.
    load.Where << AOrder;
    return load;
}

// AWhere for the all-kinds list, with the kind added for the others.
TJxcListLoad ByMode(
    int AMode, const QString& AWhere, const QString& AOrder = QStringLiteral("order by A.ChangeID"))
{
    // AWhere must be empty or start with "where", because the kind is joined on with "and". "where
    // A.SalesID=:SalesID" becomes "where A.SalesID=:SalesID and
    // A.AccountChangeAction=:AccountChangeAction"; an "or" in AWhere would need its own brackets.
    if (AMode == TJxcAccountChangeListLoads::AllKinds)
        return Make(AWhere, AOrder);
    const QString kind = QStringLiteral("A.AccountChangeAction=:AccountChangeAction");
    TJxcListLoad load = Make(
        AWhere.isEmpty() ? QStringLiteral("where ") + kind : AWhere + QStringLiteral(" and ") + kind, AOrder);
    load.AddParam(QStringLiteral("AccountChangeAction"), AMode);
    return load;
}

QVariant DateParam(TDateTime AValue)
{
    // The variant carries a TVarDateTime rather than the bare TDateTime value.
    return QVariant::fromValue(TVarDateTime(AValue));
}

} // namespace jxcaccountchangeedit_detail

namespace d_ace = jxcaccountchangeedit_detail;

bool TJxcAccountChangeEdit::NewOther(TJxcAccountChange& ARow, int AKind, int AFriendID)
{
    // On a refusal ARow is left as it was; it is reset only after both checks have passed.
    if (AKind != acOtherIncome && AKind != acOtherExpense)
        return false;
    // The friend's kind is checked only when the friend is found: an ID of 0, a missing list or an
    // unknown ID passes.
    if (AFriendID > 0 && JxcFriendList()) {
        if (const TJxcFriend* f = JxcFriendList()->Find_ByFriendID(AFriendID)) {
            // Expenses go with suppliers and income with customers, so a customer chosen for an
            // expense is refused.
            const int wanted = AKind == acOtherExpense ? fkJxcSupplier : fkJxcCustomer;
            if (f->FriendKind != wanted)
                return false;
        }
    }
    ARow = TJxcAccountChange();
    ARow.AccountChangeAction = AKind;
    TJxcTable::Stamp(ARow);
    // Copied after Stamp, so both dates of a new row start out equal.
    ARow.BusinessDateTime = ARow.CreationDateTime;
    return true;
}

QString TJxcAccountChangeEdit::ZeroQuestion(int AKind, double AMoney, int AModifyingChangeID)
{
    // An empty result means there is nothing to ask. Zero is judged as the amount is shown, and a
    // modify is never questioned.
    if (AModifyingChangeID > 0 || !TJxcDecimal::IsZeroShown(AMoney))
        return QString();
    return AKind == acOtherExpense ? QStringLiteral("支出金额为0，确定保存吗？")
                                   : QStringLiteral("收入金额为0，确定保存吗？");
}

bool TJxcAccountChangeEdit::SaveOther(
    TJxcAccountChange& ARow, int AModifyingChangeID, int AFriendID, QString& AError)
{
    AError.clear();
    // Only a new row's own kind is tested here; for a modify the stored kind decides, inside the
    // transaction.
    if (AModifyingChangeID <= 0 && ARow.AccountChangeAction != acOtherIncome
        && ARow.AccountChangeAction != acOtherExpense) {
        AError = QStringLiteral("只能保存其它收入或其它支出");
        return false;
    }
    // An amount of 0 is stored as entered, as any other.
    TJxcAccountChange row = ARow;
    // A negative ID is stored as 0, meaning no friend, and the reference text is then cleared too.
    row.FriendID = qMax(0, AFriendID);
    row.FriendRef = row.FriendID > 0 && JxcFriendList()
        ? JxcFriendList()->GetFriendReference50_ByFriendID(row.FriendID)
        : QString();
    // Declared outside the lambdas because the amount is needed again for the exact column update
    // after the row is written.
    double entered = 0;
    // Only the kind's column holds the amount; the kind is the stored one on a modify.
    auto putMoney = [&row, &entered, &ARow]() {
        // Reads row's kind, so it must run after a modify has taken over the stored kind. For a
        // stored expense with OutMoney 12.5, InMoney becomes 0, OutMoney 12.5, and "OutMoney" is
        // returned, even if ARow names income.
        const bool income = row.AccountChangeAction == acOtherIncome;
        entered = TJxcDecimal::Round(income ? ARow.InMoney : ARow.OutMoney);
        row.InMoney = income ? entered : 0;
        row.OutMoney = income ? 0 : entered;
        return income ? QStringLiteral("InMoney") : QStringLiteral("OutMoney");
    };
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& F) {
            QString moneyColumn;
            if (AModifyingChangeID > 0) {
                TJxcAccountChange stored;
                // Collections and payments belong to their orders' dialogs.
                if (!stored.LoadFromDB_ByChangeID(AModifyingChangeID)
                    || (stored.AccountChangeAction != acOtherIncome
                        && stored.AccountChangeAction != acOtherExpense)) {
                    F = {QStringLiteral("TJxcAccountChange.LoadFromDB_ByChangeID"),
                        QStringLiteral("该记录已不存在")};
                    return false;
                }
                // Identity, kind, creation time and creator come from the stored row, so an edit
                // cannot change them. The other values are the caller's, so ARow must arrive
                // complete.
                row.ChangeID = stored.ChangeID;
                row.AccountChangeAction = stored.AccountChangeAction;
                row.CreationDateTime = stored.CreationDateTime;
                row.CreatorEmployeeID = stored.CreatorEmployeeID;
                row.CreatorEmployeeName = stored.CreatorEmployeeName;
                moneyColumn = putMoney();
                TAnyDB& db = AnyDB();
                // Clears what an earlier statement left on the shared database object before this
                // row's parameters are added.
                db.ClearSqlTextAndParams();
                db.AddInParams_FromEntify(
                    TRttiInstance(static_cast<const TEntity_Jxc_AccountChange&>(row)), QStringLiteral("all"));
                if (!db.DoUpdate(d_ace::Table, QStringLiteral("ChangeID"), row.ChangeID)
                    || db.LastExecutionFailed()) {
                    F = {QStringLiteral("TJxcAccountChange.DB_Update"), d_ace::Reason()};
                    return false;
                }
            } else {
                // Replaces the time set when the entry was opened.
                row.CreationDateTime = d_ace::Now();
                TJxcTable::Stamp(row);
                moneyColumn = putMoney();
                if (!row.DB_Insert()) {
                    F = {QStringLiteral("TJxcAccountChange.DB_Insert"), d_ace::Reason()};
                    return false;
                }
            }
            // The amount as an exact decimal, whatever the row's binary copy held.
            if (!TJxcTable::UpdateColumn(d_ace::Table, QStringLiteral("ChangeID"), row.ChangeID, moneyColumn,
                    TJxcDecimal::ToVariant(entered))) {
                F = {QStringLiteral("TJxcAccountChange.DB_Update"), d_ace::Reason()};
                return false;
            }
            return true;
        },
        &failure);
    if (!ok) {
        // Both texts go into one arg call, so a percent sign followed by a digit in the database
        // message is not taken for a placeholder.
        AError = QStringLiteral("%1时出错：%2").arg(failure.Step, failure.Reason);
        return false;
    }
    // The caller's row changes only on success; after a failure it still holds what was entered.
    ARow = row;
    return true;
}

TJxcListLoad TJxcAccountChangeListLoads::All(int AMode)
{
    // The order is the same for all kinds; with an empty condition ByMode starts the "where"
    // itself when a kind is given.
    return d_ace::ByMode(AMode, QString(), QStringLiteral("order by ChangeID"));
}

TJxcListLoad TJxcAccountChangeListLoads::ByAccountName(int AMode, const QString& AAccountName)
{
    TJxcListLoad load = d_ace::ByMode(AMode, QStringLiteral("where A.AccountName=:AccountName"));
    load.AddParam(QStringLiteral("AccountName"), AAccountName);
    return load;
}

TJxcListLoad TJxcAccountChangeListLoads::ByDateTime(int AMode, TDateTime SS, TDateTime EE)
{
    // SS is included and EE is not, so one whole day runs from its midnight to the next midnight,
    // and adjoining ranges share no row.
    TJxcListLoad load
        = d_ace::ByMode(AMode, QStringLiteral("where A.CreationDateTime>=:SS and A.CreationDateTime<:EE"));
    load.AddParam(QStringLiteral("SS"), d_ace::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_ace::DateParam(EE));
    return load;
}

TJxcListLoad TJxcAccountChangeListLoads::ByFriendID(int AMode, int AFriendID)
{
    TJxcListLoad load = d_ace::ByMode(AMode, QStringLiteral("where A.FriendID=:FriendID"));
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}

TJxcListLoad TJxcAccountChangeListLoads::ByReason(int AMode, const QString& AReason)
{
    TJxcListLoad load = d_ace::ByMode(AMode, QStringLiteral("where A.Reason=:Reason"));
    load.AddParam(QStringLiteral("Reason"), AReason);
    return load;
}

TJxcListLoad TJxcAccountChangeListLoads::BySalesID(int ASalesID)
{
    // The kind is fixed to sales collections, so another kind of change carrying the same SalesID
    // is not listed.
    TJxcListLoad load = d_ace::ByMode(acSalesCollection, QStringLiteral("where A.SalesID=:SalesID"));
    load.AddParam(QStringLiteral("SalesID"), ASalesID);
    return load;
}

TJxcListLoad TJxcAccountChangeListLoads::ByPurchaseID(int APurchaseID)
{
    // Fixed to purchase payments, as BySalesID is to collections.
    TJxcListLoad load = d_ace::ByMode(acPurchasePayment, QStringLiteral("where A.PurchaseID=:PurchaseID"));
    load.AddParam(QStringLiteral("PurchaseID"), APurchaseID);
    return load;
}
