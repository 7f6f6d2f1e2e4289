/*
 * Records collections and invoices against a sales order, edits stored ones, and runs the same
 * steps over many orders. A single save and a batch meet in InsertRecord: the order row is locked
 * and read, the record is inserted, the order's done money is raised, then its state is
 * recomputed. The edits of a money record and of a stock-out write the row first and recompute the
 * state after it, in one transaction. Helpers report a failure by filling a TFailure and returning
 * false or 0; the public methods turn it into text for the user. Statements go through AnyDB(),
 * whose SQL text and parameters are shared and have to be cleared before a new statement is built.
 */
#include "inventory/documents/model/JxcSalesStateRecords.h"

#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "inventory/documents/model/JxcBatchMessage.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcSalesStates.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"

namespace jxcsalesstaterecords_detail {

bool IsCollection(TJxcSalesMoneyTrack ATrack)
{
    return ATrack == TJxcSalesMoneyTrack::Collection;
}

// Reads the running total kept on the order, not a sum over its records; each save therefore has
// to keep that total in step with the rows it writes.
double Done(TJxcSalesMoneyTrack ATrack, const TJxcSales& ASales)
{
    return IsCollection(ATrack) ? ASales.CollectedMoney : ASales.InvoicedMoney;
}

// In the cents shown, by the rule the state is judged by.
double Open(TJxcSalesMoneyTrack ATrack, const TJxcSales& ASales)
{
    return TNumberStateUtils::GetOpenMoney(Done(ATrack, ASales), ASales.GoodsMoney);
}

// The friend list's present name wins over the one passed in, which serves when the list is absent
// or does not know the ID. Either text is cut to 50 characters.
QString FriendRef(int AFriendID, const QString& AName)
{
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friends ? friends->Find_ByFriendID(AFriendID) : nullptr)
        return TJxcFriendUtils::MakeFriendReferenceString(f->FriendID, f->FriendName).left(50);
    return TJxcFriendUtils::MakeFriendReferenceString(AFriendID, AName).left(50);
}

// Always returns false, so a caller can fill the failure and leave in one statement. With no
// reason given it takes the database's last message as it stands at that moment, so call it before
// running another statement.
bool Fail(TAnyDBTransaction::TFailure& AFailure, const QString& AStep, const QString& AReason = QString())
{
    AFailure.Step = AStep;
    AFailure.Reason = AReason.isEmpty() ? AnyDB().LastExceptionMessage : AReason;
    return false;
}

QString FailureText(const TAnyDBTransaction::TFailure& AFailure)
{
    // Without a reason the text ends after the step, which avoids an empty second line.
    return AFailure.Reason.isEmpty() ? QStringLiteral("%1时出错").arg(AFailure.Step)
                                     : QStringLiteral("%1时出错\n%2").arg(AFailure.Step, AFailure.Reason);
}

// The order row locked for this transaction and read again: another
// workstation's collection of the same order waits for ours.
bool LockAndLoad(int ASalesID, TJxcSales& ASales, TAnyDBTransaction::TFailure& AFailure)
{
    TAnyDB& db = AnyDB();
    // The lock comes before the load: an order read first could have its done money changed by
    // another workstation before the lock is held, and the new total would then be built on an old
    // figure.
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select SalesID from t_Jxc_Sales where SalesID=:SalesID with lock"));
    db.AddWhereParam(QStringLiteral("SalesID"), ASalesID);
    QVariant found;
    // Two cases end here. After a failed statement the reason is left empty, so Fail takes the
    // database message; when the statement ran but found no row, the user is told that the order
    // no longer exists.
    if (!db.DoSelect_ScalarVariant(found) || !ASales.LoadFromDB_BySalesID(ASalesID))
        return Fail(AFailure, QStringLiteral("TJxcSales.LoadFromDB_BySalesID"),
            db.LastExecutionFailed() ? QString() : QStringLiteral("该销售单已不存在"));
    return true;
}

// The order's state of the track recomputed (its date may have moved).
bool WriteState(TJxcSalesMoneyTrack ATrack, int ASalesID, TAnyDBTransaction::TFailure& AFailure)
{
    if (IsCollection(ATrack)) {
        if (!TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(ASalesID))
            return Fail(AFailure, QStringLiteral("TJxcSalesThreeStates.Sub_CheckAndUpdate_CollectionState"));
        return true;
    }
    if (!TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_InvoiceState(ASalesID))
        return Fail(AFailure, QStringLiteral("TJxcSalesThreeStates.Sub_CheckAndUpdate_InvoiceState"));
    return true;
}

// The order's done money set to ANewDone and its state recomputed.
bool WriteDoneAndState(
    TJxcSalesMoneyTrack ATrack, int ASalesID, double ANewDone, TAnyDBTransaction::TFailure& AFailure)
{
    // The total is written before the state: WriteState hands on just the order's ID, so ANewDone
    // can reach the check only through the stored row.
    if (IsCollection(ATrack)) {
        if (!TJxcSalesDB::Update_CollectionMoney(ASalesID, ANewDone))
            return Fail(AFailure, QStringLiteral("TJxcSalesDB.Update_CollectionMoney"));
    } else if (!TJxcSalesDB::Update_InvoiceMoney(ASalesID, ANewDone)) {
        return Fail(AFailure, QStringLiteral("TJxcSalesDB.Update_InvoiceMoney"));
    }
    return WriteState(ATrack, ASalesID, AFailure);
}

// One new record of a locked order, inside the caller's transaction.
[[nodiscard]] int InsertRecord(TJxcSalesMoneyTrack ATrack, const TJxcSales& ASales,
    const TJxcSalesMoneyInput& AInput, TAnyDBTransaction::TFailure& AFailure)
{
    // Rounded once, so that the inserted row and the order's total rise by the same amount.
    const double money = TJxcDecimal::Round(AInput.Money);
    int id = 0;
    if (IsCollection(ATrack)) {
        TJxcAccountChange row;
        row.SetAccountChangeAction(acSalesCollection);
        row.SalesID = ASales.SalesID;
        row.FriendID = ASales.FriendID;
        row.FriendRef = FriendRef(ASales.FriendID, ASales.FriendName);
        row.InMoney = money;
        row.OutMoney = 0;
        row.AccountName = AInput.AccountName.trimmed();
        row.Remark = AInput.Remark;
        // Stamp has to run before the business date is set, because a missing date falls back on
        // row.CreationDateTime.
        TJxcTable::Stamp(row);
        row.BusinessDateTime = AInput.BusinessDateTime > 0 ? AInput.BusinessDateTime : row.CreationDateTime;
        // The comma expression fills AFailure through Fail, drops its false and returns 0, the ID
        // that stands for nothing stored.
        if (!row.DB_Insert())
            return Fail(AFailure, QStringLiteral("TJxcAccountChange.DB_Insert")), 0;
        id = row.ChangeID;
    } else {
        // The invoice row takes no account name; AInput.AccountName is ignored on this track.
        TJxcSalesInvoice row;
        row.SalesID = ASales.SalesID;
        row.FriendID = ASales.FriendID;
        row.FriendRef = FriendRef(ASales.FriendID, ASales.FriendName);
        row.InvoiceMoney = money;
        row.Remark = AInput.Remark;
        TJxcTable::Stamp(row);
        row.BusinessDateTime = AInput.BusinessDateTime > 0 ? AInput.BusinessDateTime : row.CreationDateTime;
        if (!row.DB_Insert())
            return Fail(AFailure, QStringLiteral("TJxcSalesInvoice.DB_Insert")), 0;
        id = row.InvoiceID;
    }
    // Builds on the done money in ASales, so ASales must have been read under the lock in this
    // same transaction. With 30 done and a new record of 50, the order is set to 80. On failure
    // the row is already inserted, and the caller must fail its transaction to take it back.
    if (!WriteDoneAndState(ATrack, ASales.SalesID, TJxcDecimal::Add(Done(ATrack, ASales), money), AFailure))
        return 0;
    return id;
}

const QString& Table(TJxcSalesMoneyTrack ATrack)
{
    // Static strings, because the function returns a reference that has to outlive the call.
    static const QString change = QStringLiteral("t_Jxc_Account_Change");
    static const QString invoice = QStringLiteral("t_Jxc_Sales_Invoice");
    return IsCollection(ATrack) ? change : invoice;
}

const QString& KeyField(TJxcSalesMoneyTrack ATrack)
{
    static const QString change = QStringLiteral("ChangeID");
    static const QString invoice = QStringLiteral("InvoiceID");
    return IsCollection(ATrack) ? change : invoice;
}

// Given to TJxcBatchMessage::Text as the function that turns an order's ID into the number shown
// to the user.
QString OrderText(int ASalesID)
{
    return TJxcCachingSalesID::MakeSalesIDString(ASalesID);
}

} // namespace jxcsalesstaterecords_detail

namespace d_rec = jxcsalesstaterecords_detail;

// --- single records ---

QString TJxcSalesMoneyRecords::ZeroText(TJxcSalesMoneyTrack ATrack)
{
    return d_rec::IsCollection(ATrack) ? QStringLiteral("收款金额不能为0元")
                                       : QStringLiteral("开票金额不能为0元");
}

QString TJxcSalesMoneyRecords::OverText(TJxcSalesMoneyTrack ATrack)
{
    return d_rec::IsCollection(ATrack) ? QStringLiteral("超出该销售单未收款金额，请重新输入收款金额。")
                                       : QStringLiteral("超出该销售单未开票金额，请重新输入开票金额。");
}

// Reads without a lock, since the figures just fill the dialog; SaveNew reads the order again
// under its lock. An order of 100 with 30 collected proposes 70. AProposal is left untouched when
// the result is false.
bool TJxcSalesMoneyRecords::Propose(
    TJxcSalesMoneyTrack ATrack, int ASalesID, TJxcSalesMoneyProposal& AProposal)
{
    TJxcSales sales;
    if (ASalesID <= 0 || !sales.LoadFromDB_BySalesID(ASalesID))
        return false;
    AProposal.Money = d_rec::Open(ATrack, sales);
    AProposal.AccountName = d_rec::IsCollection(ATrack)
        ? TJxcAccountChangeDB::GetLastAccountName_ByFriendID(sales.FriendID)
        : QString();
    return true;
}

// An order that cannot be read also gives an empty text, the same answer as an amount that is not
// above. SaveNew does not hold the amount against the open money, so asking this question first is
// up to the caller.
QString TJxcSalesMoneyRecords::AboveOpenQuestion(TJxcSalesMoneyTrack ATrack, int ASalesID, double AMoney)
{
    TJxcSales sales;
    if (ASalesID <= 0 || !sales.LoadFromDB_BySalesID(ASalesID))
        return QString();
    return TNumberStateUtils::AboveOpenQuestion(d_rec::IsCollection(ATrack)
            ? TNumberStateUtils::TMoneyTrack::SalesCollection
            : TNumberStateUtils::TMoneyTrack::SalesInvoice,
        AMoney, d_rec::Done(ATrack, sales), sales.GoodsMoney);
}

// ARefused becomes true only for the zero amount, which is turned down before a transaction is
// opened. A missing order or a failed statement leaves it false and comes back through AError.
int TJxcSalesMoneyRecords::SaveNew(TJxcSalesMoneyTrack ATrack, int ASalesID,
    const TJxcSalesMoneyInput& AInput, QString* AError, bool* ARefused)
{
    if (AError)
        AError->clear();
    if (ARefused)
        *ARefused = false;
    if (TJxcDecimal::IsZeroShown(AInput.Money)) {
        if (AError)
            *AError = ZeroText(ATrack);
        if (ARefused)
            *ARefused = true;
        return 0;
    }
    // Filled inside the transaction body but returned only when Run reports success: a row may
    // have received an ID and still not be stored if the transaction fails afterwards.
    int id = 0;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AFailure) {
            TJxcSales sales;
            if (!d_rec::LockAndLoad(ASalesID, sales, AFailure))
                return false;
            id = d_rec::InsertRecord(ATrack, sales, AInput, AFailure);
            // InsertRecord answers 0 on failure, so the ID also decides whether the transaction
            // body succeeded.
            return id > 0;
        },
        &failure);
    if (!ok) {
        if (AError)
            *AError = d_rec::FailureText(failure);
        return 0;
    }
    return id;
}

bool TJxcSalesMoneyRecords::LoadStored(TJxcSalesMoneyTrack ATrack, int ARecordID, TStored& AStored)
{
    if (ARecordID <= 0)
        return false;
    if (d_rec::IsCollection(ATrack)) {
        TJxcAccountChange row;
        // The account table's key alone does not prove a sales collection, so a row with another
        // action is treated as not found.
        if (!row.LoadFromDB_ByChangeID(ARecordID) || row.AccountChangeAction != acSalesCollection)
            return false;
        AStored.SalesID = row.SalesID;
        AStored.Input.Money = row.InMoney;
        AStored.Input.AccountName = row.AccountName;
        AStored.Input.BusinessDateTime = row.BusinessDateTime;
        AStored.Input.Remark = row.Remark;
        AStored.CreationDateTime = row.CreationDateTime;
        AStored.IDString = row.ChangeIDString();
    } else {
        TJxcSalesInvoice row;
        // AccountName is not set for an invoice and keeps whatever AStored held before.
        if (!TJxcTable::LoadRow(row, d_rec::Table(ATrack), d_rec::KeyField(ATrack), ARecordID))
            return false;
        AStored.SalesID = row.SalesID;
        AStored.Input.Money = row.InvoiceMoney;
        AStored.Input.BusinessDateTime = row.BusinessDateTime;
        AStored.Input.Remark = row.Remark;
        AStored.CreationDateTime = row.CreationDateTime;
        AStored.IDString = row.InvoiceIDString();
    }
    // A record stored without a business date shows its creation time.
    if (AStored.Input.BusinessDateTime <= 0)
        AStored.Input.BusinessDateTime = AStored.CreationDateTime;
    // A record without an order is rejected only here, after the fields have been filled; use
    // AStored only when the result is true.
    return AStored.SalesID > 0;
}

bool TJxcSalesMoneyRecords::SaveReviewed(TJxcSalesMoneyTrack ATrack, int ARecordID,
    const TJxcSalesMoneyInput& AInput, QString* AError, bool* ARefused)
{
    if (AError)
        AError->clear();
    if (ARefused)
        *ARefused = false;
    // The stored record gives the order to lock, the amount to compare with and the creation time
    // used when no business date is entered.
    TStored stored;
    if (!LoadStored(ATrack, ARecordID, stored)) {
        if (AError)
            *AError = QStringLiteral("该记录已不存在");
        return false;
    }
    // The review shows the amount in cents: the same cents are the stored
    // amount unchanged (123456.785 stays, 3.97499 is not cut to 3.97).
    const bool sameMoney = TJxcDecimal::CentsOfScaled(TJxcDecimal::ToScaled(AInput.Money))
        == TJxcDecimal::CentsOfScaled(TJxcDecimal::ToScaled(stored.Input.Money));
    // For unchanged cents the stored figure is taken with all its digits, so the raise below comes
    // out as zero, and neither the limit nor the order's total is affected.
    const double money = sameMoney ? stored.Input.Money : TJxcDecimal::Round(AInput.Money);
    bool refused = false;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AFailure) {
            TJxcSales sales;
            if (!d_rec::LockAndLoad(stored.SalesID, sales, AFailure))
                return false;
            // Only a raise is held against the open amount, so a record of
            // an over-collected order keeps its date and remark editable.
            const double raise = TJxcDecimal::Sub(money, stored.Input.Money);
            // With 150 of goods and 140 done, 10 is open: raising a record from 100 to 120 asks
            // for 20 and is refused, while 105 asks for 5 and passes. Lowering it to 80 gives a
            // raise of -20, skips the test and brings the done money down to 120.
            if (raise > 0 && raise > d_rec::Open(ATrack, sales)) {
                refused = true;
                // Returning false ends the transaction body before anything is written; the flag
                // outside the lambda later tells this refusal from a database failure.
                return d_rec::Fail(AFailure, QString(), OverText(ATrack));
            }
            TAnyDB& db = AnyDB();
            // LockAndLoad used the same shared statement; its text and parameter must not reach
            // the update.
            db.ClearSqlTextAndParams();
            // An unchanged amount is left out of the update, so the column keeps digits beyond the
            // cents.
            if (!sameMoney)
                db.AddInParam(
                    d_rec::IsCollection(ATrack) ? QStringLiteral("InMoney") : QStringLiteral("InvoiceMoney"),
                    TJxcDecimal::ToVariant(money));
            db.AddInParam(QStringLiteral("BusinessDateTime"),
                QVariant::fromValue(TVarDateTime(
                    AInput.BusinessDateTime > 0 ? AInput.BusinessDateTime : stored.CreationDateTime)));
            db.AddInParam(QStringLiteral("Remark"), AInput.Remark);
            if (d_rec::IsCollection(ATrack))
                db.AddInParam(QStringLiteral("AccountName"), AInput.AccountName.trimmed());
            if (!db.DoUpdate(d_rec::Table(ATrack), d_rec::KeyField(ATrack), ARecordID))
                return d_rec::Fail(AFailure,
                    d_rec::IsCollection(ATrack) ? QStringLiteral("TJxcAccountChange.DB_Update")
                                                : QStringLiteral("TJxcSalesInvoice.DB_Update"));
            // The order's total stays as it is here, but the state is still recomputed because the
            // business date may be new.
            if (sameMoney)
                return d_rec::WriteState(ATrack, sales.SalesID, AFailure);
            return d_rec::WriteDoneAndState(
                ATrack, sales.SalesID, TJxcDecimal::Add(d_rec::Done(ATrack, sales), raise), AFailure);
        },
        &failure);
    if (ok)
        return true;
    if (ARefused)
        *ARefused = refused;
    // A refusal shows its own text, since FailureText would word it as a step that went wrong, and
    // with an empty step name.
    if (AError)
        *AError = refused ? OverText(ATrack) : d_rec::FailureText(failure);
    return false;
}

// --- stock-out review ---

bool TJxcSalesStockOutReview::Load(int AOutID, TStored& AStored)
{
    TJxcStockOut out;
    // A stock-out that belongs to no sales order is not accepted, because Save needs the order to
    // recompute its state.
    if (AOutID <= 0 || !out.LoadFromDB_ByOutID(AOutID) || out.SalesID <= 0)
        return false;
    AStored.OutID = out.OutID;
    AStored.SalesID = out.SalesID;
    AStored.CreationDateTime = out.CreationDateTime;
    // A stored date of 3 or less counts as not entered.
    AStored.BusinessDateTime = out.BusinessDateTime > 3 ? out.BusinessDateTime : out.CreationDateTime;
    AStored.RemarkForSelf = out.RemarkForSelf;
    AStored.OutGoodsQty = out.OutGoodsQty;
    AStored.IDString = TJxcStockOutDB::GetStockOutIDString_ByOutID(AOutID);
    // If the ledger cannot be read the result is false although the fields above are already set,
    // so AStored must not be used then.
    TJxcStockChangeList ledger;
    if (!ledger.LoadRecords_ByStockOutID(AOutID))
        return false;
    // Cleared first, as the caller may pass a structure used before. Several ledger rows of one
    // sales line are added up: 2 and 3 moved for the same SalesDetailID give 5, and value() starts
    // a new line at 0.
    AStored.MovedQty.clear();
    for (int i = 0; i < ledger.Count(); ++i) {
        const TJxcStockChange& c = *ledger.Items(i);
        AStored.MovedQty[c.SalesDetailID]
            = TJxcDecimal::Add(AStored.MovedQty.value(c.SalesDetailID), c.OutQty);
    }
    return true;
}

// An order whose state cannot be recomputed fails the whole save, so the new date and remark are
// not kept without it.
bool TJxcSalesStockOutReview::Save(
    int AOutID, TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString* AError)
{
    TStored stored;
    if (!Load(AOutID, stored)) {
        if (AError)
            *AError = QStringLiteral("该出库记录已不存在");
        return false;
    }
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AFailure) {
            TAnyDB& db = AnyDB();
            db.ClearSqlTextAndParams();
            // Without an entered date the creation time is written, the same fallback that Load
            // uses for display.
            db.AddInParam(QStringLiteral("BusinessDateTime"),
                QVariant::fromValue(
                    TVarDateTime(ABusinessDateTime > 0 ? ABusinessDateTime : stored.CreationDateTime)));
            db.AddInParam(QStringLiteral("RemarkForSelf"), ARemarkForSelf.left(500));
            if (!db.DoUpdate(QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("OutID"), AOutID))
                return d_rec::Fail(AFailure, QStringLiteral("DataSetMaster.ApplyUpdates"));
            if (!TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_StockOutState(stored.SalesID))
                return d_rec::Fail(AFailure, QStringLiteral("TJxcSalesDB.Update_StockOutState"));
            return true;
        },
        &failure);
    if (!ok && AError)
        *AError = d_rec::FailureText(failure);
    return ok;
}

bool TJxcSalesStockOutReview::LoadLine(int AChangeID, TStoredLine& ALine)
{
    TJxcStockChange row;
    TJxcSales sales;
    TJxcSalesDetail line;
    // The order of the tests matters: the ledger row is read first because it supplies the SalesID
    // and SalesDetailID by which the order and its line are then loaded. Nothing is written to
    // ALine until they have all passed.
    if (AChangeID <= 0
        || !TJxcTable::LoadRow(
            row, QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("ChangeID"), AChangeID)
        || row.StockChangeAction != 2 || row.SalesID <= 0 || row.SalesDetailID <= 0
        || !sales.LoadFromDB_BySalesID(row.SalesID) || !line.Load_ByDetailID(row.SalesDetailID))
        return false;
    ALine.ChangeID = AChangeID;
    ALine.SalesIDString = sales.SalesIDString();
    const TJxcFriendList* friends = JxcFriendList();
    // The friend list's present name is preferred; the name kept on the order is shown when the
    // list has none.
    const QString name = friends ? friends->GetFriendName_ByFriendID(sales.FriendID) : QString();
    ALine.FriendName = name.isEmpty() ? sales.FriendName : name;
    QStringList specs;
    // Blank specs are dropped so that no double spaces appear. A goods name A with the specs L,
    // blank and Red reads "A（L Red）"; with no specs the brackets are left out too.
    for (const QString& s : {row.GoodsSpec1, row.GoodsSpec2, row.GoodsSpec3, row.GoodsSpec4, row.GoodsSpec5})
        if (!s.trimmed().isEmpty())
            specs << s.trimmed();
    ALine.GoodsText = specs.isEmpty()
        ? row.GoodsName
        : QStringLiteral("%1（%2）").arg(row.GoodsName, specs.join(QLatin1Char(' ')));
    ALine.SalesQty = line.Qty;
    ALine.OutQty = row.OutQty;
    ALine.CreationDateTime = row.CreationDateTime;
    ALine.Remark = row.Remark;
    return true;
}

// No order state is recomputed, as a remark does not change quantities or dates. ARemark is passed
// on at full length; LineRemarkSize tells callers how much the column holds.
bool TJxcSalesStockOutReview::SaveLineRemark(int AChangeID, const QString& ARemark, QString* AError)
{
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::StoreField(AnyDB(), QStringLiteral("t_Jxc_Stock_Change"),
        QStringLiteral("ChangeID"), AChangeID, QStringLiteral("Remark"), ARemark, &failure);
    if (!ok && AError)
        *AError = d_rec::FailureText(failure);
    return ok;
}

// --- batches ---

int TJxcOrderStateBatchHelper::GetDelayms(int ACheckedCount)
{
    // Whole-number division: 11 orders wait 363 ms each, 40 wait 100 ms, and above 4000 the pause
    // is 0. Beyond 10 orders the pauses thus add up to at most 4 seconds. A count of 0 takes the
    // first branch and never reaches the division.
    return ACheckedCount <= 10 ? 300 : 4000 / ACheckedCount;
}

double TJxcOrderStateBatchHelper::OpenMoney(double ATotal, double ADone)
{
    // The arguments change places: here the total comes first, while GetOpenMoney takes the done
    // money first.
    return TNumberStateUtils::GetOpenMoney(ADone, ATotal);
}

double TJxcOrderStateBatchHelper::SumOpenMoney(const QList<QPair<double, double>>& ATotalDone)
{
    // An over-collected order lowers the sum: (100, 30) and (50, 60) give 70 and -10, together 60.
    // MoneyOrder records such a negative amount as well, so the two agree.
    double sum = 0;
    for (const auto& [total, done] : ATotalDone)
        sum = TJxcDecimal::Add(sum, OpenMoney(total, done));
    return sum;
}

QString TJxcOrderStateBatchHelper::MenuCaption(const QString& AName, int ACount, int APadWidth)
{
    // A name of width 8 padded to 12 gets 4 blanks. A name wider than APadWidth gets none and is
    // not cut.
    const int pad = qMax(0, APadWidth - int(prim::AnsiLength(AName)));
    return QStringLiteral("%1%2 (%3笔)").arg(AName, QString(pad, u' ')).arg(ACount);
}

QString TJxcSalesBatchRun::CaptionText(TJxcSalesBatchKind AKind)
{
    switch (AKind) {
    case TJxcSalesBatchKind::Collection:
        return QStringLiteral("批量收款");
    case TJxcSalesBatchKind::Invoice:
        return QStringLiteral("批量开票");
    case TJxcSalesBatchKind::StockOut:
        break;
    }
    return QStringLiteral("批量出库");
}

QString TJxcSalesBatchRun::ConfirmText(TJxcSalesBatchKind AKind, int ACount)
{
    // For 3 orders of a collection batch this reads "真的要对3个销售单批量收款吗？".
    return QStringLiteral("真的要对%1个销售单%2吗？").arg(ACount).arg(CaptionText(AKind));
}

QString TJxcSalesBatchOutcome::MessageText(TJxcSalesBatchKind AKind) const
{
    // AllUndone is set for invoices alone, because their failed run leaves nothing stored; in the
    // other kinds the orders before the failure stay done. Total is shown as money or, for
    // stock-outs, as a quantity.
    TJxcBatchMessage m;
    m.Ok = Ok;
    switch (AKind) {
    case TJxcSalesBatchKind::Collection:
        m.Headline = QStringLiteral("批处理结束，一共收款%1元！").arg(TJxcDecimal::Text2(Total));
        break;
    case TJxcSalesBatchKind::Invoice:
        m.Headline = QStringLiteral("批处理结束，一共开票%1元！").arg(TJxcDecimal::Text2(Total));
        m.AllUndone = QStringLiteral("本次开票全部撤销，没有保存任何开票记录。");
        break;
    case TJxcSalesBatchKind::StockOut:
        m.Headline = QStringLiteral("批处理结束，一共出库%1！").arg(TJxcDecimal::TextQty(Total));
        break;
    }
    m.Done = Done;
    m.Failed = FailedSalesID;
    m.Skipped = {{QStringLiteral("已跳过（销售单已不存在）"), Skipped},
        {QStringLiteral("已跳过（其它电脑已经处理完毕）"), Finished}};
    m.NotRun = NotRun;
    m.Error = Error;
    return m.Text(&d_rec::OrderText);
}

namespace jxcsalesstaterecords_detail {

// One order of a batch collection or invoice run: the whole open amount,
// read under the order's lock. Skipped: the order no longer exists.
// Finished: nothing was open any more (another workstation finished it).
bool MoneyOrder(TJxcSalesMoneyTrack ATrack, const TJxcSalesBatchArgs& AArgs, int ASalesID, double& AMoney,
    bool& ASkipped, bool& AFinished, TAnyDBTransaction::TFailure& AFailure)
{
    ASkipped = false;
    AFinished = false;
    AMoney = 0;
    TJxcSales sales;
    if (!LockAndLoad(ASalesID, sales, AFailure)) {
        // A vanished order is passed over only when invoicing, where a failure would undo the
        // whole run; for a collection the result stays false and the batch stops there. A database
        // error is never taken for a vanished order.
        ASkipped = ATrack == TJxcSalesMoneyTrack::Invoice && !AnyDB().LastExecutionFailed();
        return ASkipped;
    }
    TJxcSalesMoneyInput input;
    // The amount comes from the order as just locked, not from the list the user saw, so a part
    // paid meanwhile is not recorded twice.
    input.Money = TJxcOrderStateBatchHelper::OpenMoney(sales.GoodsMoney, Done(ATrack, sales));
    if (input.Money == 0) {
        AFinished = true;
        return true;
    }
    // The business date stays 0, so InsertRecord uses the record's creation time.
    input.AccountName = AArgs.AccountName;
    input.Remark = AArgs.Remark;
    if (InsertRecord(ATrack, sales, input, AFailure) <= 0)
        return false;
    AMoney = input.Money;
    return true;
}

} // namespace jxcsalesstaterecords_detail

TJxcSalesBatchOutcome TJxcSalesBatchRun::Run(const TJxcSalesBatchArgs& AArgs)
{
    TJxcSalesBatchOutcome out;
    const QList<int>& ids = AArgs.SalesIDs;
    auto before = [&](int i) {
        if (AArgs.BeforeOrder)
            AArgs.BeforeOrder(i, ids[i]);
    };
    // With the orders 11, 12, 13 and a failure at index 1, 12 is the failed one and 13 was not
    // run. After a failure on the last order, NotRun is empty.
    auto failAt = [&](int i, const QString& AError) {
        out.FailedSalesID = ids[i];
        out.NotRun = ids.mid(i + 1);
        out.Error = AError;
    };

    if (AArgs.Kind == TJxcSalesBatchKind::Invoice) {
        // All or nothing: one transaction over every order.
        QList<int> done, skipped, finished;
        double total = 0;
        int failedAt = -1;
        TAnyDBTransaction::TFailure failure;
        out.Ok = TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure& AFailure) {
                // The body starts from empty lists and a zero total, so calling it again would not
                // count an order twice.
                done.clear();
                skipped.clear();
                finished.clear();
                total = 0;
                for (int i = 0; i < ids.size(); ++i) {
                    // Called inside the open transaction: the orders handled so far are still
                    // locked while the callback displays and pauses.
                    before(i);
                    double money = 0;
                    bool skip = false, none = false;
                    if (!d_rec::MoneyOrder(
                            TJxcSalesMoneyTrack::Invoice, AArgs, ids[i], money, skip, none, AFailure)) {
                        failedAt = i;
                        return false;
                    }
                    (skip ? skipped : none ? finished : done) << ids[i];
                    // Skipped and finished orders come back with a money of 0 and add nothing.
                    total = TJxcDecimal::Add(total, money);
                }
                return true;
            },
            &failure);
        // The lists reach the outcome only after the transaction has succeeded; otherwise Done and
        // Total stay empty, matching what is stored.
        if (out.Ok) {
            out.Done = done;
            out.Skipped = skipped;
            out.Finished = finished;
            out.Total = total;
        } else if (failedAt >= 0) {
            // An index below 0 means that no order failed but the transaction itself did, so only
            // the error is reported and no order is named.
            failAt(failedAt, d_rec::FailureText(failure));
        } else {
            out.Error = d_rec::FailureText(failure);
        }
        return out;
    }

    // Collection and stock-out: each order its own transaction.
    for (int i = 0; i < ids.size(); ++i) {
        before(i);
        if (AArgs.Kind == TJxcSalesBatchKind::StockOut) {
            // A new object for each order, so no quantity or flag is carried over from the one
            // before.
            TJxcSalesStockOutTrans_ForBatch trans;
            trans.FSalesID = ids[i];
            if (!trans.SaveData()) {
                failAt(i, trans.FError);
                return out;
            }
            // Tested only after SaveData has succeeded: nothing left to deliver is not a failure,
            // and the batch goes on with the next order.
            if (trans.FNothingOpen) {
                out.Finished << ids[i];
                continue;
            }
            out.Done << ids[i];
            out.Total = TJxcDecimal::Add(out.Total, trans.GetStockOutQty());
            continue;
        }
        double money = 0;
        // For a collection skip stays false, since MoneyOrder sets it on the invoice track alone;
        // that is why only none is looked at below.
        bool skip = false, none = false;
        TAnyDBTransaction::TFailure failure;
        const bool ok = TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure& AFailure) {
                return d_rec::MoneyOrder(
                    TJxcSalesMoneyTrack::Collection, AArgs, ids[i], money, skip, none, AFailure);
            },
            &failure);
        // Leaves with Ok still false, but Done and Total keep the orders committed before this
        // one.
        if (!ok) {
            failAt(i, d_rec::FailureText(failure));
            return out;
        }
        (none ? out.Finished : out.Done) << ids[i];
        out.Total = TJxcDecimal::Add(out.Total, money);
    }
    // Reached only when no order failed; an empty list of orders also ends here, with a total of
    // 0.
    out.Ok = true;
    return out;
}
