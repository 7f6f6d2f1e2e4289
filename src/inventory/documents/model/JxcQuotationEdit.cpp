/*
 * Prepares, saves, deletes and lists quotations and returns, two documents of one shape: a master
 * row with detail lines. The shared work sits in templates driven by a DocKind record with the
 * table names, the key member and the key sources; the public methods mostly just pick the record
 * of their kind. A save checks the totals first, then writes master and lines in one transaction,
 * and hands the key back through AModifyingID once that has succeeded. A step that fails inside a
 * transaction leaves its name and reason, which become one message for the user. The list loads
 * run no select themselves but return the clauses and parameters for the caller to open.
 */
#include "inventory/documents/model/JxcQuotationEdit.h"

#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcDetailLines.h"
#include "inventory/documents/model/JxcReturn.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcTable.h"

#include "utils/text/StringList.h"

#include <QSet>

namespace jxcquotationedit_detail {

// What differs between a quotation and a return.
template <class TDoc, class TEntity, class TLines> struct DocKind {
    QString ClassName; // names the failed step
    QString Table;
    QString DetailTable;
    QString KeyField;
    // A pointer to member, so that the templates can read and write the key of either document as
    // ADoc.*K.Key.
    int TEntity::*Key;
    int (*NextKey)();
    // Save asks once and counts on from the answer for further new lines; a value below 1 is taken
    // as a failed read.
    int (*NextDetailID)();
};

const DocKind<TJxcQuotation, TEntity_Jxc_Quotation, TJxcQuotationDetailList>& Quotation()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DocKind<TJxcQuotation, TEntity_Jxc_Quotation, TJxcQuotationDetailList> kind {
        QStringLiteral("TJxcQuotation"), QStringLiteral("t_Jxc_Quotation"),
        QStringLiteral("t_Jxc_Quotation_Detail"), QStringLiteral("QuotationID"),
        &TEntity_Jxc_Quotation::QuotationID, &TJxcQuotationDB::GetNextQuotationID,
        &TJxcQuotationDetailDB::GetNextDetailID};
    return kind;
}

const DocKind<TJxcReturn, TEntity_Jxc_Return, TJxcReturnDetailList>& Return()
{
    static const DocKind<TJxcReturn, TEntity_Jxc_Return, TJxcReturnDetailList> kind {
        QStringLiteral("TJxcReturn"), QStringLiteral("t_Jxc_Return"), QStringLiteral("t_Jxc_Return_Detail"),
        QStringLiteral("ReturnID"), &TEntity_Jxc_Return::ReturnID, &TJxcReturnDB::GetNextReturnID,
        &TJxcReturnDetailDB::GetNextDetailID};
    return kind;
}

// Reads the message of the last failure, so it has to be called right after the failing step. A
// step that failed without a message gets the fixed text, so the user never sees an empty reason.
QString Reason()
{
    const QString m = AnyDB().LastExceptionMessage;
    return m.isEmpty() ? QStringLiteral("数据库没有执行该操作") : m;
}

// Always returns false, so a step inside a transaction can record what went wrong and end the work
// in one return statement.
bool Fail(TAnyDBTransaction::TFailure& F, const QString& AStep)
{
    F = {AStep, Reason()};
    return false;
}

QString ErrorText(const TAnyDBTransaction::TFailure& F)
{
    // Both texts go in with one arg call: a "%2" that happens to stand in the step or the reason
    // is not replaced again.
    return QStringLiteral("%1时出错：%2").arg(F.Step, F.Reason);
}

// Looks in the cached customer list and not in the database. An id below 1 or a list that is not
// there counts as not found, and the document is written only after the customer is found.
template <class TDoc> bool ApplyFriend(TDoc& ADoc, int AFriendID)
{
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    if (!f)
        return false;
    ADoc.FriendID = f->FriendID;
    ADoc.FriendName = f->FriendName;
    ADoc.Address = f->Address;
    ADoc.ContactName = f->ContactName;
    ADoc.PhoneNumbers = f->PhoneNumbers;
    return true;
}

template <class TDoc, class TEntity, class TLines>
void NewDocument(const DocKind<TDoc, TEntity, TLines>& K, TDoc& ADoc, int AFriendID)
{
    // Assigning an empty document first makes sure no value of the one shown before stays behind.
    ADoc = TDoc();
    ADoc.*K.Key = K.NextKey();
    // Set before the lookup, so a customer missing from the cache still keeps its id while the
    // name and address stay empty. A negative id becomes 0.
    ADoc.FriendID = qMax(0, AFriendID);
    TJxcTable::Stamp(ADoc);
    ApplyFriend(ADoc, AFriendID);
}

// An empty set can mean a document without lines or a failed read; AOk tells them apart. Save has
// to stop on a failed read, as every line would otherwise count as new and lose its key.
QSet<int> StoredDetailIDs(const QString& ATable, const QString& AKeyField, int AKey, bool& AOk)
{
    QSet<int> out;
    // Both places of %1 take the field name: ReturnID gives "where ReturnID=:ReturnID", and the
    // parameter of that name is added below.
    TJxcListLoad load {QStringLiteral("select DetailID"), QStringLiteral("from ") + ATable,
        {QStringLiteral("where %1=:%1").arg(AKeyField)}, {}};
    load.AddParam(AKeyField, AKey);
    TDataSet rows;
    AOk = load.Open(AnyDB(), rows);
    for (rows.First(); AOk && !rows.Eof(); rows.Next())
        out.insert(rows.FieldByName(QStringLiteral("DetailID")).AsInteger());
    return out;
}

// Besides an error, a row count of 0 is a failure too. That catches a document deleted in the
// meantime, whose lines would otherwise be stored without a master row.
[[nodiscard]] bool UpdateRow(
    const TKestBaseEntityInfo& ARow, const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    // Parameters left over from an earlier statement must not mix with the fields of this row.
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(ARow), QStringLiteral("all"));
    return db.DoUpdate(ATable, AKeyField, AKey) && !db.LastExecutionFailed() && db.LastUpdateRowCount != 0;
}

template <class TDoc, class TEntity, class TLines>
[[nodiscard]] bool Save(const DocKind<TDoc, TEntity, TLines>& K, TDoc& ADoc, const TJxcDetailLines& ALines,
    int& AModifyingID, QString& AError)
{
    AError.clear();
    // The insert puts a new key into ADoc; after a rollback that key would name no row, so the old
    // one is kept to be put back.
    const int oldKey = ADoc.*K.Key;
    const TJxcDetailSums sums = ALines.GetSums();
    // The totals are held to their columns as a typed amount is.
    const std::pair<double, const char*> totals[]
        = {{sums.Money, "商品金额合计"}, {sums.Qty, "商品数量合计"}, {sums.Weight, "商品重量合计"}};
    // Runs before ADoc is touched, so a total that does not fit leaves the document as it was.
    for (const auto& [v, name] : totals)
        if (!TJxcDecimal::IsStorable(v)) {
            AError = TJxcDecimal::OutOfRangeText(QString::fromUtf8(name));
            return false;
        }
    // The master row is written from these members, so they have to be set before the transaction
    // starts.
    ADoc.GoodsQty = sums.Qty;
    ADoc.GoodsMoney = sums.Money;
    ADoc.GoodsWeight = sums.Weight;
    ADoc.GoodsText = ALines.GetDetailGoodsText_500();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& F) {
            // A local copy, because AModifyingID must not change before the transaction has
            // succeeded.
            int key = AModifyingID;
            // Stays empty for a new document, so each of its lines gets a new key, even one that
            // carries a DetailID from elsewhere.
            QSet<int> stored;
            if (key > 0) {
                bool read = false;
                stored = StoredDetailIDs(K.DetailTable, K.KeyField, key, read);
                if (!read)
                    return Fail(F, K.ClassName + QStringLiteral("DetailList.LoadFromDB"));
                // The key in AModifyingID decides which row is updated, whatever key ADoc came
                // with.
                ADoc.*K.Key = key;
                if (!UpdateRow(static_cast<const TEntity&>(ADoc), K.Table, K.KeyField, key))
                    return Fail(F, K.ClassName + QStringLiteral(".DB_Update"));
            } else {
                // The shown key may have been taken meanwhile: the insert takes the next free one.
                if (!ADoc.DB_Insert())
                    return Fail(F, K.ClassName + QStringLiteral(".DB_Insert"));
                key = ADoc.*K.Key;
            }
            // New lines get keys above every line key in use, taken before
            // the old lines go so that kept keys are not handed out again.
            int nextDetailID = K.NextDetailID();
            if (nextDetailID < 1)
                return Fail(F, K.ClassName + QStringLiteral("DetailDB.GetNextDetailID"));
            if (!TJxcTable::DeleteByKey(K.DetailTable, K.KeyField, key))
                return Fail(F, K.ClassName + QStringLiteral("Detail.DB_Delete"));
            // The lines are read only now because they need the master key, which for a new
            // document is known only after its insert.
            TLines lines;
            ALines.ReadLines(lines, key);
            for (int i = 0; i < lines.Count(); ++i) {
                auto* line = lines.Items(i);
                // Only keys this document already had are kept. A line with 0 or with the key of
                // another document's line takes a new key, so its insert cannot clash with that
                // line.
                if (!stored.contains(line->DetailID))
                    line->DetailID = nextDetailID++;
                if (!line->DB_Insert())
                    return Fail(F, K.ClassName + QStringLiteral("Detail.DB_Insert"));
            }
            return true;
        },
        &failure);
    if (!ok) {
        AError = ErrorText(failure);
        ADoc.*K.Key = oldKey;
        return false;
    }
    AModifyingID = ADoc.*K.Key;
    return true;
}

// Lines go first, then the master row, and a failure in either step undoes both. A key below 1
// returns false with AError empty, since no step was tried.
template <class TDoc, class TEntity, class TLines>
[[nodiscard]] bool Delete(const DocKind<TDoc, TEntity, TLines>& K, int AKey, QString& AError)
{
    AError.clear();
    TAnyDBTransaction::TFailure failure;
    const bool ok = AKey > 0
        && TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure& F) {
                if (!TJxcTable::DeleteByKey(K.DetailTable, K.KeyField, AKey))
                    return Fail(F, K.ClassName + QStringLiteral("Detail.DB_Delete"));
                if (!TJxcTable::DeleteByKey(K.Table, K.KeyField, AKey))
                    return Fail(F, K.ClassName + QStringLiteral(".DB_Delete"));
                return true;
            },
            &failure);
    if (!ok && AKey > 0)
        AError = ErrorText(failure);
    return ok;
}

QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// The sort is the last entry of Where, so no condition may be appended to the result. Parameters
// named in AWhere are left for the caller to add; an empty AWhere lists the whole table.
TJxcListLoad Load(const QString& ATable, const QString& AWhere, const QString& AKeyField)
{
    TJxcListLoad load {QStringLiteral("select *"), QStringLiteral("from ") + ATable, {}, {}};
    if (!AWhere.isEmpty())
        load.Where << AWhere;
    load.Where << QStringLiteral("order by ") + AKeyField;
    return load;
}

} // namespace jxcquotationedit_detail

namespace d_qe = jxcquotationedit_detail;

void TJxcQuotationEdit::NewDocument(TJxcQuotation& AQuotation, int AFriendID)
{
    d_qe::NewDocument(d_qe::Quotation(), AQuotation, AFriendID);
}

bool TJxcQuotationEdit::ApplyFriend(TJxcQuotation& AQuotation, int AFriendID)
{
    return d_qe::ApplyFriend(AQuotation, AFriendID);
}

bool TJxcQuotationEdit::Save(
    TJxcQuotation& AQuotation, const TJxcDetailLines& ALines, int& AModifyingID, QString& AError)
{
    return d_qe::Save(d_qe::Quotation(), AQuotation, ALines, AModifyingID, AError);
}

bool TJxcQuotationEdit::Delete(int AQuotationID, QString& AError)
{
    return d_qe::Delete(d_qe::Quotation(), AQuotationID, AError);
}

TJxcListLoad TJxcQuotationEdit::Load_All()
{
    return d_qe::Load(QStringLiteral("t_JXC_Quotation"), QString(), QStringLiteral("QuotationID"));
}

// The open end lets ranges adjoin without listing a document twice: 1 March to 2 March takes all
// of 1 March, and midnight of 2 March belongs to the next range. A row without a date matches no
// range, as a comparison with null is never true.
TJxcListLoad TJxcQuotationEdit::Load_ByDateRange(TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = d_qe::Load(QStringLiteral("t_JXC_Quotation"),
        QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE"),
        QStringLiteral("QuotationID"));
    load.AddParam(QStringLiteral("SS"), d_qe::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_qe::DateParam(EE));
    return load;
}

TJxcListLoad TJxcQuotationEdit::Load_ByFriendID(int AFriendID)
{
    TJxcListLoad load = d_qe::Load(QStringLiteral("t_JXC_Quotation"),
        QStringLiteral("where FriendID=:FriendID"), QStringLiteral("QuotationID"));
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}

void TJxcReturnEdit::NewDocument(TJxcReturn& AReturn, int AFriendID)
{
    d_qe::NewDocument(d_qe::Return(), AReturn, AFriendID);
}

bool TJxcReturnEdit::ApplyFriend(TJxcReturn& AReturn, int AFriendID)
{
    return d_qe::ApplyFriend(AReturn, AFriendID);
}

bool TJxcReturnEdit::Save(
    TJxcReturn& AReturn, const TJxcDetailLines& ALines, int& AModifyingID, QString& AError)
{
    return d_qe::Save(d_qe::Return(), AReturn, ALines, AModifyingID, AError);
}

bool TJxcReturnEdit::Delete(int AReturnID, QString& AError)
{
    return d_qe::Delete(d_qe::Return(), AReturnID, AError);
}

TJxcListLoad TJxcReturnEdit::Load_All()
{
    return d_qe::Load(QStringLiteral("t_Jxc_Return"), QString(), QStringLiteral("ReturnID"));
}

TJxcListLoad TJxcReturnEdit::Load_ByDateRange(TDateTime SS, TDateTime EE)
{
    // The null test has to be spelled out, because the two comparisons alone would drop undated
    // returns.
    TJxcListLoad load = d_qe::Load(QStringLiteral("t_Jxc_Return"),
        QStringLiteral(
            "where (CreationDateTime>=:SS and CreationDateTime<:EE) or (CreationDateTime is null)"),
        QStringLiteral("ReturnID"));
    load.AddParam(QStringLiteral("SS"), d_qe::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_qe::DateParam(EE));
    return load;
}

TJxcListLoad TJxcReturnEdit::Load_ByFriendID(int AFriendID)
{
    TJxcListLoad load = d_qe::Load(QStringLiteral("t_Jxc_Return"), QStringLiteral("where FriendID=:FriendID"),
        QStringLiteral("ReturnID"));
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}

TJxcListLoad TJxcReturnEdit::Load_ByKey(const QString& AKey)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return Load_All();
    // Put together by hand, since Load would place the sort before the "or" group that is still to
    // come; the sort is added last.
    TJxcListLoad load {QStringLiteral("select *"), QStringLiteral("from t_Jxc_Return"),
        {QStringLiteral("where ReturnID=:ReturnID")}, {}};
    load.AddParam(QStringLiteral("ReturnID"), TJxcReturnUtils::PickReturnID_ByReturnIDString(key));
    TJxcLikeSql::AddGroup(load, QStringLiteral("or"),
        QStringLiteral("FriendName,Address,ContactName,PhoneNumbers,GoodsText,TransactionMode,LogisticsName,"
                       "BusinessEmpName,RemarkForPrint,RemarkForSelf"),
        key, &AnyDB());
    load.Where << QStringLiteral("order by ReturnID");
    return load;
}

// Designed entries come first in their own order, and values are compared exactly, with case.
// Designed A, B with used B, C gives A, B, C.
QStringList TJxcDocChoices::Used(const QString& ATable, const QString& AColumn, const QStringList& ADesigned)
{
    TStringList used;
    TJxcTable::GetDistinctValues(ATable, AColumn, used);
    QStringList out = ADesigned;
    for (const QString& v : used.ToStringList())
        if (!out.contains(v))
            out << v;
    return out;
}

// Shares the salesman setting with the sales orders. The returns are queried only when that
// setting is blank.
TJxcChoiceList TJxcDocChoices::ReturnSalesMen()
{
    TJxcChoiceList own = TJxcSalesChoices::FromOwnList(TLargeTextDB::GetLargeText_JxcSales_SalesMan());
    if (!own.Fixed)
        own.Items = Used(QStringLiteral("t_Jxc_Return"), QStringLiteral("BusinessEmpName"), {});
    return own;
}
