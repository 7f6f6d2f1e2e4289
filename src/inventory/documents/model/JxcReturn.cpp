/*
 * Loads, inserts and deletes the master rows of returns and answers small queries about them, such
 * as the recent customers and the row count. The row work goes to TJxcTable with the names kept
 * here, and one key source serves both the key proposed to a new document and the key taken by the
 * insert. The display number is made from key and creation date in one place, for a loaded return
 * and for a data set row alike. Detail lines are not touched, so whoever deletes a whole document
 * removes them separately.
 */
#include "inventory/documents/model/JxcReturn.h"

#include "address/AddressRecord.h"
#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"

namespace jxcreturn_detail {

const QString Table = QStringLiteral("t_Jxc_Return");
const QString Key = QStringLiteral("ReturnID");
// Names the line table as well, so a key still used by lines is not given out again.
const TJxcKeySource ReturnID {"t_Jxc_Return", "ReturnID", "t_Jxc_Return_Detail"};

// A missing column and a null both read as empty text, so a data set with fewer columns can be
// passed.
QString Text(const TDataSet& ADataSet, const QString& AName)
{
    const TField* f = ADataSet.FindField(AName);
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace jxcreturn_detail

namespace d_ret = jxcreturn_detail;

QString TJxcReturn::ReturnIDString() const
{
    return TJxcReturnUtils::MakeReturnIDString(ReturnID, CreationDateTime);
}

bool TJxcReturn::LoadFromDB_ByReturnID(int AReturnID)
{
    return TJxcTable::LoadRow(*this, d_ret::Table, d_ret::Key, AReturnID);
}

// The key member is passed along so the insert can store the key it takes in this object, where
// the caller reads it afterwards.
bool TJxcReturn::DB_Insert()
{
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_Return>(
               *this, &TEntity_Jxc_Return::ReturnID, d_ret::ReturnID)
        > 0;
}

bool TJxcReturn::DB_Delete()
{
    return ReturnID > 0 && TJxcTable::DeleteByKey(d_ret::Table, d_ret::Key, ReturnID);
}

void TJxcReturn::GetAddressRecord(TAddressRecord& ARecord) const
{
    ARecord.SetName(ContactName);
    ARecord.SetDetailedAddress(Address);
    ARecord.SetCompanyName(FriendName);
    ARecord.SetPhoneMobileNo(PhoneNumbers);
    // The post code comes from the customer list; when the customer is not cached, ARecord keeps
    // the one it had.
    if (FriendID > 0 && JxcFriendList())
        if (const TJxcFriend* f = JxcFriendList()->Find_ByFriendID(FriendID))
            ARecord.SetPostCode(f->PostCode);
}

int TJxcReturnDB::GetNextReturnID()
{
    return TJxcKeySources::GetNextID(d_ret::ReturnID);
}

QList<int> TJxcReturnDB::GetRecentReturnFriendIDs(int ARecentCount)
{
    QList<int> out;
    const TApp* app = App();
    const TDateTime now = app ? app->CurrentDateTime() : dtv::Now();
    TJxcListLoad load {QStringLiteral("select FriendID,ReturnID"), QStringLiteral("from t_Jxc_Return"),
        {QStringLiteral("where CreationDateTime>=:SS order by ReturnID desc")}, {}};
    // Counts from midnight: a call on 31 March at 15:00 starts at 1 March, 00:00.
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(dtv::DateOf(now) - 30)));
    TDataSet rows;
    // A failed query gives an empty list, the same as no returns.
    if (!load.Open(AnyDB(), rows))
        return out;
    // The limit counts customers, not rows. Rows of customers 7, 7, 0, 5, 3 with a limit of 2 give
    // 7, 5.
    for (rows.First(); !rows.Eof() && out.size() < ARecentCount; rows.Next()) {
        const int id = rows.FieldByName(QStringLiteral("FriendID")).AsInteger();
        if (id > 0 && !out.contains(id))
            out << id;
    }
    return out;
}

QString TJxcReturnDB::GetReturnIDString(int AReturnID)
{
    TJxcReturn r;
    if (!r.LoadFromDB_ByReturnID(AReturnID))
        return TJxcReturnUtils::MakeReturnIDString(AReturnID, 0);
    return r.ReturnIDString();
}

int TJxcReturnDB::GetReturnRecordCount()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Jxc_Return"));
}

QString TJxcReturnDataSet::MakeReturnIDString(const TDataSet& ADataSet)
{
    const TField* key = ADataSet.FindField(d_ret::Key);
    const TField* created = ADataSet.FindField(QStringLiteral("CreationDateTime"));
    // Without both columns or a current record there is no number to show, so the text stays
    // empty.
    if (!key || !created || !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    return TJxcReturnUtils::MakeReturnIDString(
        key->AsInteger(), created->IsNull() ? 0 : created->AsDateTime());
}

void TJxcReturnDataSet::Calc_ReturnIDString(TDataSet& ADataSet)
{
    if (TField* calc = ADataSet.FindField(QStringLiteral("Calc_ReturnIDString")))
        calc->SetAsString(MakeReturnIDString(ADataSet));
}

QString TJxcReturnDataSet::GetReturnCustomerInfo(const TDataSet& ADataSet)
{
    QStringList parts;
    // Empty parts are left out before joining, so no stray commas appear.
    for (const char* name : {"FriendName", "Address", "ContactName", "PhoneNumbers"}) {
        const QString t = d_ret::Text(ADataSet, QLatin1String(name));
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QLatin1Char(','));
}
