/*
 * Stores and loads quotations, and the goods lines of quotations and returns, and derives display
 * numbers and address data from them. Line lists of both kinds share one template: LineSql builds
 * the select text from a table triple, and Load runs it and turns each record into an owned line
 * object. Headers go through the TJxcTable helpers or straight through AnyDB(), whose statement
 * text and parameters are cleared before new ones are added. New quotation numbers take the line
 * table into account as well. Customer post codes come from the friend cache, not from the
 * quotation row.
 */
#include "inventory/model/JxcQuotation.h"

#include "address/AddressRecord.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/EntityLoader.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"

#include <cmath>

namespace jxcquotation_detail {

const QString Table = QStringLiteral("t_JXC_Quotation");
const QString Key = QStringLiteral("QuotationID");
const QString DetailTable = QStringLiteral("t_JXC_Quotation_Detail");
const QString ReturnDetailTable = QStringLiteral("t_Jxc_Return_Detail");
const QString DetailKey = QStringLiteral("DetailID");

// GetNextQuotationID uses the whole triple, while DB_Insert takes only the list of other tables
// from it. Both therefore look at the line table when they choose a number, so a change here
// affects the preview and the insert alike.
const TJxcKeySource QuotationID {"t_Jxc_Quotation", "QuotationID", "t_Jxc_Quotation_Detail"};

// A missing field and a null value both read as an empty text, so callers need not know which
// columns the query selected.
QString Text(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int Int(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Writes nothing when the id is not positive, the cache does not exist or the customer is not in
// it. The record then keeps the post code it had, so a reused record should be emptied by the
// caller.
void PostCodeOfCustomer(int AFriendID, TAddressRecord& ARecord)
{
    if (AFriendID <= 0 || !JxcFriendList())
        return;
    if (const TJxcFriend* f = JxcFriendList()->Find_ByFriendID(AFriendID))
        ARecord.SetPostCode(f->PostCode);
}

// The select texts of a line table: the kind's own key, master table and lines table.
struct LineSql {
    QString Lines;
    QString Master;
    QString DocKey;

    // The key column also names the parameter: QuotationLines gives "where
    // QuotationID=:QuotationID". Load must therefore be passed the same DocKey as its parameter
    // name.
    QString ByDoc() const
    {
        return QStringLiteral("select * from %1 where %2=:%2 order by RowNo").arg(Lines, DocKey);
    }
    // The last placeholder carries the direction together with RowNo. DESC reverses only the
    // document key, and the lines inside one document still run by ascending RowNo.
    QString ByCustomer(bool ADesc) const
    {
        return QStringLiteral(
            "select * from %1 where %2 in       (select %2 from %3 where FriendID=:FriendID)     "
            " Order by %2%4")
            .arg(Lines, DocKey, Master, ADesc ? QStringLiteral(" DESC,RowNo") : QStringLiteral(", RowNo"));
    }
    // The test GoodsID>0 keeps lines without a goods record out: asking for goods 0 finds nothing
    // instead of every line that has no goods.
    QString ByGoods() const
    {
        return QStringLiteral(
            "select * from %1 where (GoodsID>0 and GoodsID=:GoodsID)      Order by %2 DESC,RowNo")
            .arg(Lines, DocKey);
    }
};

// Copies Key while the program's static objects are built. Initialization runs in order of
// definition within a source file, so Key has to stay above this line.
const LineSql QuotationLines {
    QStringLiteral("t_JXC_Quotation_Detail"), QStringLiteral("t_JXC_Quotation"), Key};
const LineSql ReturnLines {
    QStringLiteral("t_Jxc_Return_Detail"), QStringLiteral("t_Jxc_Return"), QStringLiteral("ReturnID")};

} // namespace jxcquotation_detail

namespace d_quot = jxcquotation_detail;

// --- the quotation ---

QString TJxcQuotation::QuotationIDString() const
{
    return TJxcQuotationProcedure::MakeQuotationIDString(QuotationID, CreationDateTime);
}

bool TJxcQuotation::LoadFromDB_ByQuotationID(int AQuotationID)
{
    return TJxcTable::LoadRow(*this, d_quot::Table, d_quot::Key, AQuotationID);
}

// The key is chosen by the insert itself, so a QuotationID set beforehand does not decide the
// number. The member changes only on success; after a failure the object still holds its former
// id.
bool TJxcQuotation::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // PostCode and GoodsWeight belong to the screens' data sets.
    db.AddInParams_FromEntify(TRttiInstance(static_cast<TEntity_Jxc_Quotation&>(*this)),
        QStringLiteral("all,-PostCode,-GoodsWeight"));
    const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, d_quot::Table, d_quot::Key, QLatin1String(d_quot::QuotationID.OtherTables));
    if (key > 0)
        QuotationID = key;
    return key > 0;
}

// Issues a delete for the master row alone, and an unsaved quotation (id 0) is refused before any
// statement runs. The lines have to be handled separately.
bool TJxcQuotation::DB_Delete()
{
    return QuotationID > 0 && TJxcTable::DeleteByKey(d_quot::Table, d_quot::Key, QuotationID);
}

void TJxcQuotation::GetAddressRecord(TAddressRecord& ARecord) const
{
    ARecord.SetName(ContactName);
    ARecord.SetDetailedAddress(Address);
    ARecord.SetCompanyName(FriendName);
    ARecord.SetPhoneMobileNo(PhoneNumbers);
    d_quot::PostCodeOfCustomer(FriendID, ARecord);
}

// The same mapping as TJxcQuotation::GetAddressRecord, but from the current record of a data set.
// Absent or null fields overwrite the address parts with empty text; only the post code can keep
// its earlier value.
void TJxcQuotationProcedure::GetQuotationAddressRecord(const TDataSet& ADataSet, TAddressRecord& ARecord)
{
    ARecord.SetName(d_quot::Text(ADataSet, "ContactName"));
    ARecord.SetDetailedAddress(d_quot::Text(ADataSet, "Address"));
    ARecord.SetCompanyName(d_quot::Text(ADataSet, "FriendName"));
    ARecord.SetPhoneMobileNo(d_quot::Text(ADataSet, "PhoneNumbers"));
    d_quot::PostCodeOfCustomer(d_quot::Int(ADataSet, "FriendID"), ARecord);
}

// A comma is added once some text exists, so empty leading fields leave no comma while later empty
// ones keep their place. Name "A", no address, contact "B" and phone "1" give "A,,B,1".
QString TJxcQuotationProcedure::GetQuotationCustomerInfo(const TDataSet& ADataSet)
{
    QString text;
    for (const char* name : {"FriendName", "Address", "ContactName", "PhoneNumbers"}) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += d_quot::Text(ADataSet, name);
    }
    return text;
}

int TJxcQuotationDB::GetNextQuotationID()
{
    return TJxcKeySources::GetNextID(d_quot::QuotationID);
}

TDateTime TJxcQuotationDB::GetCreationDateTime(int AQuotationID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select CreationDateTime from t_JXC_Quotation"));
    db.AddWhereParam(d_quot::Key, AQuotationID);
    QVariant created;
    if (!db.DoSelect_ScalarVariant(created))
        return dtv::EncodeDate(2000, 1, 1) + dtv::EncodeTime(0, 0, 0, 8);
    // The value may arrive wrapped as TVarDateTime or as a plain number, and both become the same
    // day count. An invalid value gives 0, which differs from the fixed date returned above when
    // the select itself fails.
    if (created.metaType() == QMetaType::fromType<TVarDateTime>())
        return created.value<TVarDateTime>().Value;
    return created.isValid() ? created.toDouble() : 0;
}

QString TJxcQuotationDB::GetQuotationIDString(int AQuotationID)
{
    return TJxcQuotationProcedure::MakeQuotationIDString(AQuotationID, GetCreationDateTime(AQuotationID));
}

// Gives an empty text when either field is missing or there is no record, so a number is never
// built from half the data. A record still being inserted counts as present.
QString TJxcQuotationDataSet::MakeQuotationIDString(const TDataSet& ADataSet)
{
    const TField* key = ADataSet.FindField(d_quot::Key);
    const TField* created = ADataSet.FindField(QStringLiteral("CreationDateTime"));
    if (!key || !created || !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    return TJxcQuotationProcedure::MakeQuotationIDString(key->AsInteger(), created->AsDateTime());
}

void TJxcQuotationDataSet::Calc_QuotationIDString(TDataSet& ADataSet)
{
    if (TField* calc = ADataSet.FindField(QStringLiteral("Calc_QuotationIDString")))
        calc->SetAsString(MakeQuotationIDString(ADataSet));
}

// --- lines ---

bool TJxcQuotationDetail::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // CostPrice is excluded from the written columns, so a cost set on the object is not stored by
    // this insert. Return lines below go through InsertRow without such an exclusion.
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_Jxc_QuotationDetail&>(*this)), QStringLiteral("all,-CostPrice"));
    return db.DoInsert(d_quot::DetailTable);
}

bool TJxcQuotationDetail::Load_ByDetailID(int ADetailID)
{
    return TJxcTable::LoadRow(*this, d_quot::DetailTable, d_quot::DetailKey, ADetailID);
}

bool TJxcReturnDetail::DB_Insert()
{
    return TJxcTable::InsertRow(*this, d_quot::ReturnDetailTable);
}

bool TJxcReturnDetail::Load_ByDetailID(int ADetailID)
{
    return TJxcTable::LoadRow(*this, d_quot::ReturnDetailTable, d_quot::DetailKey, ADetailID);
}

int TJxcQuotationDetailDB::GetNextDetailID()
{
    TAnyDB& db = AnyDB();
    return db.IsConnected() ? db.GetNextKeyID(d_quot::DetailTable, d_quot::DetailKey) : 0;
}

int TJxcReturnDetailDB::GetNextDetailID()
{
    TAnyDB& db = AnyDB();
    return db.IsConnected() ? db.GetNextKeyID(d_quot::ReturnDetailTable, d_quot::DetailKey) : 0;
}

// Adds the products as scaled integers and goes to cents once, after the last line. Two lines of
// 0.005 × 1 therefore make 0.01, whatever each would have become if rounded alone.
template <class TLine> double TJxcDocLineList<TLine>::GoodsMoney() const
{
    qint64 sum = 0;
    for (const auto& line : FItems)
        sum = TJxcDecimal::AddScaled(sum, TJxcDecimal::MulScaled(line->Price, line->Qty));
    return double(TJxcDecimal::CentsOfScaled(sum)) / 100.0;
}

// Appends to the lines already held and starts wherever the data set stands, leaving it at its
// end. Load therefore clears the list and calls First beforehand; other callers must do the same
// if they want exactly the full set.
template <class TLine> bool TJxcDocLineList<TLine>::ReadAllRecords_FromDataSet(TDataSet& ADataSet)
{
    if (!TDataSetHelper::IsActiveAndNotEmpty(ADataSet))
        return false;
    for (; !ADataSet.Eof(); ADataSet.Next()) {
        auto line = std::make_unique<TLine>();
        line->ReadFromDataSet(ADataSet);
        FItems.push_back(std::move(line));
    }
    return true;
}

// The list is emptied before the connection is checked, so a failed load leaves no lines of an
// earlier document behind. The result of the reading step is ignored on purpose: an empty result
// is judged here through AFalseWhenEmpty.
template <class TLine>
bool TJxcDocLineList<TLine>::Load(
    const QString& ASql, const QString& AParam, int AValue, bool AFalseWhenEmpty)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(ASql, AParam, AValue);
    if (!ds || !ds->Active())
        return false;
    ds->First();
    ReadAllRecords_FromDataSet(*ds);
    return !AFalseWhenEmpty || Count() > 0;
}

// The template bodies are in this source file, so other files can link only against the line types
// instantiated here. A new line type needs its own entry, placed after the member definitions.
template class TJxcDocLineList<TJxcQuotationDetail>;
template class TJxcDocLineList<TJxcReturnDetail>;

// A quotation without lines still loads as true, so false means that the query could not be run.
// The customer and goods loaders below return false for an empty result too.
bool TJxcQuotationDetailList::LoadFromDB_ByQuotationID(int AQuotationID)
{
    return Load(d_quot::QuotationLines.ByDoc(), d_quot::Key, AQuotationID, false);
}

bool TJxcQuotationDetailList::LoadFromDB_ByCustomerID_OrderByQuotationIDASC(int AFriendID)
{
    return Load(d_quot::QuotationLines.ByCustomer(false), QStringLiteral("FriendID"), AFriendID, true);
}

bool TJxcQuotationDetailList::LoadFromDB_ByCustomerID_OrderByQuotationIDDESC(int AFriendID)
{
    return Load(d_quot::QuotationLines.ByCustomer(true), QStringLiteral("FriendID"), AFriendID, true);
}

bool TJxcQuotationDetailList::LoadFromDB_ByGoodsID_OrderByQuotationIDESC(int AGoodsID)
{
    return Load(d_quot::QuotationLines.ByGoods(), QStringLiteral("GoodsID"), AGoodsID, true);
}

bool TJxcReturnDetailList::LoadFromDB_ByReturnID(int AReturnID)
{
    return Load(d_quot::ReturnLines.ByDoc(), d_quot::ReturnLines.DocKey, AReturnID, false);
}

bool TJxcReturnDetailList::LoadFromDB_ByCustomerID_OrderByReturnIDASC(int AFriendID)
{
    return Load(d_quot::ReturnLines.ByCustomer(false), QStringLiteral("FriendID"), AFriendID, true);
}

bool TJxcReturnDetailList::LoadFromDB_ByCustomerID_OrderByReturnIDDESC(int AFriendID)
{
    return Load(d_quot::ReturnLines.ByCustomer(true), QStringLiteral("FriendID"), AFriendID, true);
}

bool TJxcReturnDetailList::LoadFromDB_ByGoodsID_OrderByReturnIDESC(int AGoodsID)
{
    return Load(d_quot::ReturnLines.ByGoods(), QStringLiteral("GoodsID"), AGoodsID, true);
}
