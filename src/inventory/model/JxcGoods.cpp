/*
 * Keeps the goods catalogue in memory, works out customer prices and quantity texts from it, and
 * writes goods changes to t_Jxc_Goods. JxcGoodsList() hands out the process-wide cache and reads
 * the table on the first call; a full load builds the new goods aside, then frees the old ones, so
 * goods pointers do not outlive a reload. FItems holds the order and FIndex the first position of
 * each key, so code that removes or reorders goods must call Reindex. The Store_ functions change
 * the table inside a transaction and leave the cache as it is, so their caller has to bring it up
 * to date. Typed quantities are normalised, split into packages, package size and loose pieces,
 * checked, and written back in one fixed form.
 */
#include "inventory/model/JxcGoods.h"

#include "app/AppSingletons.h"
#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBRecord.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/RelatedRecord.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/IDWithPositionBinnaryList.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xCompare.h"
#include "utils/text/xMath.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jxcgoods_detail {

const QString GoodsTable = QStringLiteral("t_Jxc_Goods");
const QString GoodsKey = QStringLiteral("GoodsID");

// A null and an empty QString compare equal here, so a goods without a spec is found with either.
bool SameCI(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A column the select left out reads as an empty text, so these helpers also serve data sets that
// hold just part of the goods columns.
QString GoodsFieldText(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f ? f->AsString() : QString();
}

// A missing column counts as 0, which callers cannot tell from a stored 0.
double GoodsFieldFloat(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f ? f->AsFloat() : 0;
}

// A stored value read as TField::AsFloat reads it (null: 0).
double StoredFloat(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TBcd>())
        return static_cast<const TBcd*>(AValue.constData())->ToDouble();
    bool ok = false;
    const double d = AValue.toDouble(&ok);
    return ok ? d : 0.0;
}

// The leading decimal number of a text and the rest after it.
double LeadingNumber(const QString& AText, QString& ARest)
{
    // Takes one sign at most, then digits and dots: "3箱" gives 3 with the rest "箱", while "箱"
    // gives 0 with the rest "箱".
    int i = 0;
    if (i < AText.size() && (AText[i] == QLatin1Char('-') || AText[i] == QLatin1Char('+')))
        ++i;
    // isDigit also accepts full-width digits and those of other scripts; the test below 128 keeps
    // the run to ASCII.
    while (i < AText.size()
        && ((AText[i].isDigit() && AText[i].unicode() < 128) || AText[i] == QLatin1Char('.')))
        ++i;
    double value = 0;
    // The scan lets several dots through, so the run may not be a number. It then counts as 0,
    // which both callers that parse quantities refuse.
    if (!prim::TryStrToFloat(AText.left(i), value))
        value = 0;
    ARest = AText.mid(i).trimmed();
    return value;
}

// Name and spec fields, numbers inside the texts as numbers.
int CompareNameSpecs(const TJxcGoods* A, const TJxcGoods* B, bool ASpec2)
{
    int c = TxCompareASC::CompareS_WithNumber1(A->GoodsName, B->GoodsName);
    if (c == 0)
        c = TxCompareASC::CompareS_WithNumber1(A->GoodsSpec1, B->GoodsSpec1);
    if (c == 0 && ASpec2)
        c = TxCompareASC::CompareS_WithNumber1(A->GoodsSpec2, B->GoodsSpec2);
    return c;
}

// Pairs each goods key with its place in the list as it stands now, then sorts the pairs by key so
// a place can be looked up by key. Keys 7, 3 in list order become 3 at place 1 and 7 at place 0.
// It is a snapshot: later sorts of the list do not change it.
std::unique_ptr<TIDWithPositionBinnaryList> OrderList(const TJxcGoodsList& AList)
{
    auto list = std::make_unique<TIDWithPositionBinnaryList>();
    for (int i = 0; i < AList.Count(); ++i)
        list->AddOne(AList.Items(i)->GoodsID, i);
    list->SortByID();
    return list;
}

} // namespace jxcgoods_detail

using namespace jxcgoods_detail;

// --- TJxcGoods ---

QString TJxcGoods::GoodsIDString() const
{
    return TJxcGoodsUtils::MakeGoodsIDString(GoodsID);
}

QString TJxcGoods::GoodsNameAndSpecs() const
{
    return TJxcGoodsUtils::MakeGoodsNameAndSpecs(
        GoodsName, GoodsSpec1, GoodsSpec2, GoodsSpec3, GoodsSpec4, GoodsSpec5);
}

QString TJxcGoods::GoodsNameAndSpec1() const
{
    if (GoodsName.isEmpty())
        return GoodsSpec1;
    return GoodsName + QLatin1Char(' ') + GoodsSpec1;
}

QString TJxcGoods::PackageInfoString() const
{
    if (PackageIncluded <= 0)
        return QString();
    // 12 with the units 个 and 箱 gives "12个/箱".
    return QStringLiteral("%1%2/%3").arg(PackageIncluded).arg(GoodsUnit, PackageUnit);
}

// Looks in the name, the first spec and the unit; goods number, bar code and the other specs are
// not searched. A blank key matches every goods, so an empty search box filters nothing out.
bool TJxcGoods::IsMatchKey(const QString& AKey) const
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return true;
    return GoodsName.contains(key, Qt::CaseInsensitive) || GoodsSpec1.contains(key, Qt::CaseInsensitive)
        || GoodsUnit.contains(key, Qt::CaseInsensitive);
}

// Starts from SalesPrice and changes it when AgencyPrices has an entry for the group. With
// SalesPrice 50, the entry "3=%0.9" gives group 3 a price of 45 and "3=42" gives 42. No group, no
// entry or an unknown type gives SalesPrice itself.
double TJxcGoods::GetAgencyPrice_ByGroupID(int AGroupID) const
{
    // The shortest entry with a value, such as "1=5", has 3 characters, so a shorter text (a lone
    // line break, say) is not worth parsing.
    if (AGroupID <= 0 || AgencyPrices.size() <= 2)
        return SalesPrice;
    TJxcGoodsAgencyPriceList list;
    list.SetAgencyPricesText(AgencyPrices);
    const TJxcGoodsAgencyPrice* p = list.Find_ByGroupID(AGroupID);
    if (!p)
        return SalesPrice;
    // Prices are stored with 5 decimals: 100 × 0.85 reads 85, not 84.99999….
    if (p->FType == dtDiscountRate)
        return TxMath::Round00000(SalesPrice * p->FValue);
    if (p->FType == dtRealPrice)
        return p->FValue;
    return SalesPrice;
}

// The argument goes in as the number of packages, not of pieces: 3 with 12 per 箱 reads "3箱 * 12
// =36".
QString TJxcGoods::MakeQtyStr(int ARealQty) const
{
    TGoodsQtyStr q;
    q.PackageUnit = PackageUnit;
    // QtyStr writes FactQty when the package size is 0 or less, and FactQty is not set here;
    // raising the size to 1 makes it show LargeQty.
    q.PackageIncluded = PackageIncluded > 0 ? PackageIncluded : 1;
    q.LargeQty = ARealQty;
    return q.QtyStr();
}

QString TJxcGoods::RealQtyToString(double ARealQty) const
{
    return TPackageQtyUtils::RealQtyToString(PackageUnit, PackageIncluded, ARealQty);
}

bool TJxcGoods::DB_Insert()
{
    static const TJxcKeySource own {"t_Jxc_Goods", "GoodsID", ""};
    // A key the object still carries, from a copied goods for example, is dropped first. The new
    // key comes back from the insert, and 0 or less means nothing was stored.
    GoodsID = 0;
    GoodsID = TJxcTable::InsertRow_NewKey<TEntity_Jxc_Goods>(*this, &TEntity_Jxc_Goods::GoodsID, own);
    return GoodsID > 0;
}

// Stores the row under the key the caller has set, instead of taking a new one. A key of 0 or less
// is refused before the table is touched.
bool TJxcGoods::DB_Insert_AssignedGoodsID()
{
    return GoodsID > 0 && TJxcTable::InsertRow(*this, GoodsTable) && !AnyDB().LastExecutionFailed();
}

bool TJxcGoods::DB_Delete()
{
    return TJxcGoodsUtils::DB_Delete(GoodsID);
}

bool TJxcGoods::DB_Reload()
{
    return LoadFromDB_ByGoodsID(GoodsID);
}

bool TJxcGoods::LoadFromDB_ByGoodsID(int AGoodsID)
{
    return TJxcTable::LoadRow(*this, GoodsTable, GoodsKey, AGoodsID);
}

// --- TJxcGoodsList ---

TJxcGoodsList::TJxcGoodsList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects)
{
}

TJxcGoodsList::~TJxcGoodsList()
{
    Clear();
}

// Walks from the back so that an earlier position overwrites a later one: with keys 5, 8, 5 the
// index ends with 5 at 0. That is the same rule Add keeps, where the first goods of a key wins.
void TJxcGoodsList::Reindex()
{
    FIndex.clear();
    FIndex.reserve(FItems.size());
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        FIndex.insert(FItems[i]->GoodsID, i);
}

void TJxcGoodsList::Reserve(int ACount)
{
    FItems.reserve(ACount);
    FIndex.reserve(ACount);
}

// An owning list takes over the object and deletes it in Clear. A second goods with the same key
// is still appended, but lookups by key go on finding the first.
void TJxcGoodsList::Add(TJxcGoods* AGoods)
{
    if (!AGoods)
        return;
    FItems.append(AGoods);
    if (!FIndex.contains(AGoods->GoodsID))
        FIndex.insert(AGoods->GoodsID, int(FItems.size()) - 1);
}

bool TJxcGoodsList::AddCopy(const TJxcGoods& AGoods)
{
    // A non-owning list does not delete its items, so a copy made for it would leak.
    if (!FOwnsObjects)
        return false;
    Add(new TJxcGoods(AGoods));
    return true;
}

// In an owning list this invalidates every goods pointer handed out before, pick lists included.
// Items and index go together, or lookups would use stale positions.
void TJxcGoodsList::Clear()
{
    if (FOwnsObjects)
        qDeleteAll(FItems);
    FItems.clear();
    FIndex.clear();
}

namespace jxcgoods_detail {

// Every column of the goods row, in the order ReadGoods takes them.
const QString GoodsColumns = QStringLiteral(
    "GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, GoodsSpec3, GoodsSpec4, "
    "GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, AgencyPrices, PackageIncluded, PackageUnit, StockQty, "
    "Remark, LowerLimit, PictureFileName, Weight");

// A fetched row of GoodsColumns, each value read once as it arrived.
void ReadGoods(TJxcGoods& AGoods, const TAnyDBRecord& ARow)
{
    // The numbers are positions in GoodsColumns. Inserting or moving a column there shifts
    // everything after it, so both must change together.
    AGoods.GoodsID = ARow.Int(0);
    AGoods.GroupID = ARow.Int(1);
    AGoods.GoodsNo = ARow.Text(2);
    AGoods.BarCode = ARow.Text(3);
    AGoods.GoodsName = ARow.Text(4);
    AGoods.GoodsSpec1 = ARow.Text(5);
    AGoods.GoodsSpec2 = ARow.Text(6);
    AGoods.GoodsSpec3 = ARow.Text(7);
    AGoods.GoodsSpec4 = ARow.Text(8);
    AGoods.GoodsSpec5 = ARow.Text(9);
    AGoods.GoodsUnit = ARow.Text(10);
    // Prices, stock and weight go through StoredFloat because they may arrive as TBcd; a null
    // becomes 0.
    AGoods.CostPrice = StoredFloat(ARow.Value(11));
    AGoods.SalesPrice = StoredFloat(ARow.Value(12));
    AGoods.AgencyPrices = ARow.Text(13);
    AGoods.PackageIncluded = ARow.Int(14);
    AGoods.PackageUnit = ARow.Text(15);
    AGoods.StockQty = StoredFloat(ARow.Value(16));
    AGoods.Remark = ARow.Text(17);
    AGoods.LowerLimit = ARow.Int(18);
    AGoods.PictureFileName = ARow.Text(19);
    AGoods.Weight = StoredFloat(ARow.Value(20));
}

// ASql selects GoodsColumns (its where parameters set in ADB).
bool LoadInto(TJxcGoodsList& AList, TAnyDB& ADB, const QString& ASql)
{
    // Returns before anything is touched, so without a connection the list keeps its goods.
    if (!ADB.IsConnected())
        return false;
    // The goods are made on a thread beside the fetch, straight from the
    // fetched rows (no dataset, no variant per text): 100,000 of them cost
    // little more than the fetch. The list changes only when the whole
    // select was read.
    std::vector<std::unique_ptr<TJxcGoods>> read;
    // The callback may run on another thread, so nothing else may use the vector until this call
    // returns.
    const bool ok = ADB.DoSelect_EachRecordBeside(ASql, [&read](const TAnyDBRecord& ARow) {
        read.push_back(std::make_unique<TJxcGoods>());
        ReadGoods(*read.back(), ARow);
    });
    // What was read so far is freed by the unique_ptrs, and the list still shows its former goods.
    if (!ok)
        return false;
    // From here on the former goods of an owning list are gone; callers must look their goods up
    // again by key.
    AList.Clear();
    AList.Reserve(int(read.size()));
    // release() hands each goods to the list, which must be an owning one, as nobody else would
    // delete them.
    for (std::unique_ptr<TJxcGoods>& g : read)
        AList.Add(g.release());
    return true;
}

} // namespace jxcgoods_detail

bool TJxcGoodsList::LoadFromDB_All()
{
    // Dropped before the read, so EnsureLoaded returns at once if the cache is asked for while
    // loading, and a load made directly is not repeated on first use.
    FLoadOnFirstUse = false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // The select names no order, so the goods come as the database delivers them; whoever shows
    // them calls one of the sorts.
    return LoadInto(*this, db, QStringLiteral("select %1 from t_Jxc_Goods").arg(GoodsColumns));
}

// Replaces the whole content with the goods of that exact name. Called on the cache it would leave
// just those goods in it.
bool TJxcGoodsList::LoadRecords_ByGoodsName(const QString& AGoodsName)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select %1 from t_Jxc_Goods").arg(GoodsColumns));
    db.AddWhereParam(QStringLiteral("GoodsName"), AGoodsName);
    // The statement and its parameter already stand in db, so LoadInto gets no text of its own to
    // add.
    return LoadInto(*this, db, QString());
}

// Reads the table once. The result of the load is not passed on: after a failed first read the
// cache stays empty, and this function does not try again, because LoadFromDB_All has cleared the
// flag.
void TJxcGoodsList::EnsureLoaded()
{
    if (!FLoadOnFirstUse)
        return;
    TAppSingletons::NoticeLoad(QStringLiteral("正在读取商品资料，请稍候……"));
    LoadFromDB_All();
    TAppSingletons::NoticeLoad(QString());
}

bool TJxcGoodsList::Refresh_All()
{
    // Nothing has been read yet, so nothing can be out of date; the first use will read the
    // current rows anyway.
    if (FLoadOnFirstUse)
        return true;
    // A large catalogue takes a moment: the screen says why it waits.
    TAppSingletons::NoticeLoad(QStringLiteral("正在读取商品资料，请稍候……"));
    const bool ok = LoadFromDB_All();
    TAppSingletons::NoticeLoad(QString());
    return ok;
}

TJxcGoods* TJxcGoodsList::Find_ByGoodsID(int AGoodsID) const
{
    if (AGoodsID <= 0)
        return nullptr;
    const auto it = FIndex.constFind(AGoodsID);
    // The position is checked against the list and the key against the goods found there. If a
    // goods had its key changed after it was indexed, the lookup gives null rather than the wrong
    // goods.
    if (it != FIndex.constEnd() && it.value() < Count() && FItems[it.value()]->GoodsID == AGoodsID)
        return FItems[it.value()];
    return nullptr;
}

// For a key stored after the cache was read, by another workstation for example. A miss rereads
// the whole table, which frees all goods of an owning list, so pointers taken earlier must not be
// used after this call.
TJxcGoods* TJxcGoodsList::Find_ByGoodsID_TryReload(int AGoodsID)
{
    if (TJxcGoods* g = Find_ByGoodsID(AGoodsID))
        return g;
    // A key of 0 or less cannot be found, so it must not cost a full reload.
    if (AGoodsID <= 0 || !LoadFromDB_All())
        return nullptr;
    return Find_ByGoodsID(AGoodsID);
}

// The key is trimmed, the stored code is not, and letter case counts. This is a scan through the
// whole list; with repeated codes the first goods in list order wins.
TJxcGoods* TJxcGoodsList::Find_ByBarCode(const QString& ABarCode) const
{
    const QString key = ABarCode.trimmed();
    // Many goods may have no bar code; without this test a blank key would find the first of them.
    if (key.isEmpty())
        return nullptr;
    for (TJxcGoods* g : FItems)
        if (g->BarCode == key)
            return g;
    return nullptr;
}

TJxcGoods* TJxcGoodsList::Find_ByGoodsNo(const QString& AGoodsNo) const
{
    const QString key = AGoodsNo.trimmed();
    if (key.isEmpty())
        return nullptr;
    for (TJxcGoods* g : FItems)
        if (g->GoodsNo == key)
            return g;
    return nullptr;
}

// Number and bar code are tested in one pass, so list order decides, not the kind of code: a goods
// whose bar code fits is returned before a later one whose number fits.
TJxcGoods* TJxcGoodsList::Find_ByGoodsNoBarCode(const QString& AKey) const
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return nullptr;
    for (TJxcGoods* g : FItems)
        if (g->GoodsNo == key || g->BarCode == key)
            return g;
    return nullptr;
}

// The spec must agree even when it is empty: asking with an empty spec finds the goods that has
// none, not any goods of that name.
TJxcGoods* TJxcGoodsList::Find_ByGoodsNameSpec(const QString& AGoodsName, const QString& AGoodsSpec) const
{
    if (AGoodsName.isEmpty())
        return nullptr;
    for (TJxcGoods* g : FItems)
        if (SameCI(g->GoodsName, AGoodsName) && SameCI(g->GoodsSpec1, AGoodsSpec))
            return g;
    return nullptr;
}

// The name and all five specs must agree, letter case ignored. Use this one where goods differ
// only in the second to fifth spec.
TJxcGoods* TJxcGoodsList::Find_ByGoodsNameSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
    const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
    const QString& AGoodsSpec5) const
{
    if (AGoodsName.isEmpty())
        return nullptr;
    for (TJxcGoods* g : FItems)
        if (SameCI(g->GoodsName, AGoodsName) && SameCI(g->GoodsSpec1, AGoodsSpec1)
            && SameCI(g->GoodsSpec2, AGoodsSpec2) && SameCI(g->GoodsSpec3, AGoodsSpec3)
            && SameCI(g->GoodsSpec4, AGoodsSpec4) && SameCI(g->GoodsSpec5, AGoodsSpec5))
            return g;
    return nullptr;
}

int TJxcGoodsList::GetGoodsID_ByGoodsNameSpec(const QString& AGoodsName, const QString& AGoodsSpec) const
{
    const TJxcGoods* g = Find_ByGoodsNameSpec(AGoodsName, AGoodsSpec);
    return g ? g->GoodsID : 0;
}

// 0 stands both for a goods that is not cached and for a price of 0; callers that must tell them
// apart use Find_ByGoodsID.
double TJxcGoodsList::GetCostPrice_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->CostPrice : 0;
}

double TJxcGoodsList::GetSalesPrice_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->SalesPrice : 0;
}

double TJxcGoodsList::GetGoodsBalance_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->StockQty : 0;
}

int TJxcGoodsList::GetGroupID_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->GroupID : 0;
}

QString TJxcGoodsList::GetGoodsName_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->GoodsName : QString();
}

QString TJxcGoodsList::GetGoodsUnit_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->GoodsUnit : QString();
}

QString TJxcGoodsList::GetGoodsNameAndSpecs_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g ? g->GoodsNameAndSpecs() : QString();
}

// The group comes from the cached goods and its name from the group cache; either one missing
// gives an empty name.
QString TJxcGoodsList::GetGroupName_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    if (!g || !GroupList())
        return QString();
    return GroupList()->GetGroupName_ByGroupID(g->GroupID);
}

int TJxcGoodsList::GetIndex_ByGoodsID(int AGoodsID) const
{
    const TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    // The goods is found through the index, but its place by a scan over the pointers, so avoid
    // calling this once per row of a long list. The const_cast just matches the list's element
    // type.
    return g ? int(FItems.indexOf(const_cast<TJxcGoods*>(g))) : -1;
}

// Collects the distinct units in use. They are compared exactly, so units that differ in letter
// case or blanks stay separate entries.
void TJxcGoodsList::GetGoodsUnitStrings(TStrings& AStrings) const
{
    QSet<QString> seen;
    QStringList values;
    for (const TJxcGoods* g : FItems)
        if (!g->GoodsUnit.isEmpty() && !seen.contains(g->GoodsUnit)) {
            seen.insert(g->GoodsUnit);
            values << g->GoodsUnit;
        }
    // The former strings of the caller are replaced, not added to.
    AStrings.Clear();
    for (const QString& v : values)
        AStrings.Add(v);
    TStringsHelper::SortByAnsiCompareStr(AStrings);
}

// The same collection as GetGoodsUnitStrings, taken from the package units.
void TJxcGoodsList::GetStrings_PackageUnit(TStrings& AStrings) const
{
    QSet<QString> seen;
    QStringList values;
    for (const TJxcGoods* g : FItems)
        if (!g->PackageUnit.isEmpty() && !seen.contains(g->PackageUnit)) {
            seen.insert(g->PackageUnit);
            values << g->PackageUnit;
        }
    AStrings.Clear();
    for (const QString& v : values)
        AStrings.Add(v);
    TStringsHelper::SortByAnsiCompareStr(AStrings);
}

// Rereads the row into the same object, so pointers to it stay valid, and its place in the list
// stays too, even if the new name would sort elsewhere. A goods that is not cached gives false
// without a query.
bool TJxcGoodsList::ReloadOne(int AGoodsID)
{
    TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    return g && g->DB_Reload();
}

bool TJxcGoodsList::ReadRows_ByGoodsIDs(
    const QList<int>& AGoodsIDs, const std::function<void(const TDataSet&)>& ARow)
{
    // The keys are plain integers, so they can be written into the statement without quoting or
    // parameters.
    QStringList keys;
    for (int id : AGoodsIDs)
        keys << QString::number(id);
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // The server takes a bounded list of values in one "in".
    constexpr int PerQuery = 500;
    bool ok = true;
    // 1,200 keys make three queries of 500, 500 and 200. An empty list runs none and gives true.
    for (qsizetype from = 0; from < keys.size(); from += PerQuery) {
        const QString sql = QStringLiteral("select * from t_Jxc_Goods where GoodsID in (%1)")
                                .arg(keys.mid(from, PerQuery).join(u','));
        // The select stands before "&& ok" on purpose: the other way round, the first failure
        // would skip all batches after it. The result is true when every batch was read.
        ok = db.DoSelect_EachRow(sql, ARow) && ok;
    }
    return ok;
}

bool TJxcGoodsList::ReloadSome(const QList<int>& AGoodsIDs)
{
    QList<int> cached;
    // Keys that are not cached are left out: this refreshes goods and adds none. With no key left
    // there is no query, and the result is true.
    for (int id : AGoodsIDs)
        if (Find_ByGoodsID(id))
            cached << id;
    if (cached.isEmpty())
        return true;
    // Rows may arrive in any order, so each finds its goods by the key it carries. A goods whose
    // row is gone gets no call and keeps its old values.
    return ReadRows_ByGoodsIDs(cached, [this](const TDataSet& ARow) {
        if (TJxcGoods* g = Find_ByGoodsID(ARow.FieldByName(QStringLiteral("GoodsID")).AsInteger()))
            g->ReadFromDataSet(ARow);
    });
}

// Removes the goods from this list alone; the table row is deleted by Store_Delete. In an owning
// list the object is freed, so g must not be used afterwards.
bool TJxcGoodsList::Delete_ByGoodsID(int AGoodsID)
{
    TJxcGoods* g = Find_ByGoodsID(AGoodsID);
    if (!g)
        return false;
    FItems.removeOne(g);
    if (FOwnsObjects)
        delete g;
    // All goods behind the removed one moved up by one place, so their positions in the index are
    // no longer right.
    Reindex();
    return true;
}

// The new list shares the goods with this one and does not own them. It can be sorted freely
// without disturbing the cache order, but must not be used after this list is reloaded or cleared.
std::unique_ptr<TJxcGoodsList> TJxcGoodsList::PickList_All() const
{
    auto list = std::make_unique<TJxcGoodsList>(false);
    for (TJxcGoods* g : FItems)
        list->Add(g);
    return list;
}

void TJxcGoodsList::SortInsideGroups(bool ASpec2)
{
    // Each group keeps the places it occupies: sort the members of each
    // group and write them back into that group's places.
    QHash<int, QList<int>> places;
    // Goods C, X, A in groups 1, 2, 1 give group 1 the places 0 and 2. Sorted and written back,
    // the list reads A, X, C: the group 2 goods has not moved.
    for (int i = 0; i < Count(); ++i)
        places[FItems[i]->GroupID].append(i);
    // QHash visits the groups in no fixed order, which does not matter because no two groups share
    // a place.
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        QList<TJxcGoods*> members;
        members.reserve(it.value().size());
        for (int i : it.value())
            members.append(FItems[i]);
        std::stable_sort(members.begin(), members.end(),
            [ASpec2](const TJxcGoods* a, const TJxcGoods* b) { return CompareNameSpecs(a, b, ASpec2) < 0; });
        for (int k = 0; k < members.size(); ++k)
            FItems[it.value()[k]] = members[k];
    }
    Reindex();
}

void TJxcGoodsList::Sort_ByGoodsNameSpec1()
{
    SortInsideGroups(false);
}

void TJxcGoodsList::Sort_ByGoodsNameSpec1Spec2()
{
    SortInsideGroups(true);
}

// Reorders this list itself, not a copy, and returns the place of each key in the new order.
std::unique_ptr<TIDWithPositionBinnaryList> TJxcGoodsList::Sort_GoodsNameSpec1_ReturnOrderBinnaryList()
{
    Sort_ByGoodsNameSpec1();
    return OrderList(*this);
}

std::unique_ptr<TIDWithPositionBinnaryList> TJxcGoodsList::Sort_GoodsNameSpec1Spec2_ReturnOrderBinnaryList()
{
    Sort_ByGoodsNameSpec1Spec2();
    return OrderList(*this);
}

void TJxcGoodsList::Sort_Smart()
{
    std::unique_ptr<TIDWithPositionBinnaryList> groups;
    // Without a group list all goods get the same group position, and the sort falls back to name
    // and spec alone.
    if (GroupList())
        groups = GroupList()->GetGroupOrderBinnaryList(gkJxcGoods);
    auto groupPos = [&groups](int AGroupID) {
        // Goods without a group, or in a group the order list does not know, get the largest
        // position. They come last and are mixed by name, whatever their group keys are.
        if (AGroupID <= 0 || !groups)
            return std::numeric_limits<int>::max();
        return groups->GetPositionByID(AGroupID, std::numeric_limits<int>::max());
    };
    std::stable_sort(FItems.begin(), FItems.end(), [&groupPos](const TJxcGoods* a, const TJxcGoods* b) {
        const int ga = groupPos(a->GroupID);
        const int gb = groupPos(b->GroupID);
        if (ga != gb)
            return ga < gb;
        return CompareNameSpecs(a, b, false) < 0;
    });
    Reindex();
}

// One line per goods: both keys right-aligned to 8 places, then name and first spec padded to 30
// characters. Longer texts are not cut, so they push the rest of the line to the right.
QString TJxcGoodsList::ToGoodsText() const
{
    QStringList lines;
    for (const TJxcGoods* g : FItems)
        lines << QString::asprintf("%8d %8d ", g->GoodsID, g->GroupID) + g->GoodsName.leftJustified(30)
                + QLatin1Char(' ') + g->GoodsSpec1.leftJustified(30);
    return lines.join(QStringLiteral("\r\n"));
}

// --- agency prices ---

void TJxcGoodsAgencyPriceList::SetAgencyPricesText(const QString& AText)
{
    // Expects one entry per line, the group key before "=" and the value after it: "5=12.5" is a
    // fixed price, "3=%0.85" a factor on the sales price. Lines without "=" or with a key that is
    // not a positive whole number are passed over.
    FItems.clear();
    for (const QString& raw : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const int eq = raw.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        int groupID = 0;
        if (!prim::TryStrToInt(raw.left(eq).trimmed(), groupID) || groupID <= 0)
            continue;
        QString value = raw.mid(eq + 1).trimmed();
        TJxcGoodsAgencyPrice p;
        p.FGroupID = groupID;
        if (value.startsWith(QLatin1Char('%'))) {
            p.FType = dtDiscountRate;
            value = value.mid(1).trimmed();
        } else {
            p.FType = dtRealPrice;
        }
        // An entry whose value cannot be read is kept with the value 0, not dropped.
        p.FValue = prim::StrToFloatDef(value, 0);
        FItems.append(p);
    }
}

// With a group listed twice the first entry counts. The pointer leads into this list's items and
// is good until the text is set again.
const TJxcGoodsAgencyPrice* TJxcGoodsAgencyPriceList::Find_ByGroupID(int AGroupID) const
{
    for (const TJxcGoodsAgencyPrice& p : FItems)
        if (p.FGroupID == AGroupID)
            return &p;
    return nullptr;
}

// --- quantity texts ---

QString TQtyUtils::FormatG(double AValue)
{
    // Also true for minus zero, which would otherwise show its sign.
    if (AValue == 0)
        return QStringLiteral("0");
    // 15 significant digits hide binary noise: 0.1 + 0.2 reads 0.3. From 1e15 upwards the text
    // switches to exponent form.
    return QString::number(AValue, 'g', 15);
}

QString TQtyUtils::NormaliseQtyText(const QString& AText)
{
    // The digits and signs as every number field reads them, and the two
    // signs of a package text.
    QString s = TTypedNumber::Normalise(AText);
    // With the two replacements "3箱×12＝36" becomes "3箱*12=36", the form the splitting code looks
    // for.
    s.replace(QChar(0xFF1D), QLatin1Char('='));
    s.replace(QChar(0x00D7), QLatin1Char('*'));
    return s;
}

bool TQtyUtils::IsNumberQty(const QString& AQtyStr)
{
    double v = 0;
    return prim::TryStrToFloat(AQtyStr.trimmed(), v);
}

// Without a package size the text is the plain FactQty. With one, the figure after "=" is worked
// out from LargeQty and PackageIncluded, and FactQty is not looked at.
QString TGoodsQtyStr::QtyStr() const
{
    if (PackageIncluded <= 0)
        return TQtyUtils::FormatG(FactQty);
    return QStringLiteral("%1%2 * %3 =%4")
        .arg(TQtyUtils::FormatG(LargeQty), PackageUnit, TQtyUtils::FormatG(PackageIncluded),
            TQtyUtils::FormatG(LargeQty * PackageIncluded));
}

void TGoodsQtyStr::SetQtyStr(const QString& AText)
{
    // Everything is reset first, so a text that cannot be read leaves an empty unit and zeros, not
    // the values of the text before.
    PackageUnit.clear();
    PackageIncluded = 0;
    LargeQty = 0;
    FactQty = 0;
    // Only "。", "＝" and full-width digits are read here.
    QString s;
    for (QChar c : AText) {
        const ushort u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            s += QChar(u - 0xFF10 + '0');
        else if (c == QChar(0x3002))
            s += QLatin1Char('.');
        else if (c == QChar(0xFF1D))
            s += QLatin1Char('=');
        else
            s += c;
    }
    double plain = 0;
    // A plain number sets FactQty alone; with PackageIncluded still 0, QtyStr writes it back as a
    // plain number.
    if (prim::TryStrToFloat(s.trimmed(), plain)) {
        FactQty = plain;
        return;
    }
    const int star = s.indexOf(QLatin1Char('*'));
    if (star < 0)
        return;
    // "3箱 * 12 =36" splits into "3箱" and "12"; the 36 is dropped, and FactQty becomes 3 × 12 = 36
    // from the parts.
    const QString part1 = s.left(star).trimmed();
    const QString after = s.mid(star + 1);
    const int eq = after.indexOf(QLatin1Char('='));
    QString part2 = (eq >= 0 ? after.left(eq) : after).trimmed();
    if (part2.isEmpty())
        part2 = after.trimmed();
    if (part1.isEmpty() || part2.isEmpty())
        return;
    QString unit;
    const double count = LeadingNumber(part1, unit);
    const double size = prim::StrToFloatDef(part2, 0);
    // A count or size of 0, or one that cannot be read, refuses the whole text; the fields are set
    // below this line, so no half-read state remains.
    if (count == 0 || size == 0)
        return;
    LargeQty = count;
    PackageUnit = unit;
    PackageIncluded = size;
    FactQty = count * size;
}

namespace jxcgoods_detail {

// The three parts of a package text after "=" is dropped: before the first
// "*", then what follows it up to a "+" (or a "-", which stays with the
// loose pieces). False without a "*".
bool SplitPackageText(const QString& AText, QString& APart1, QString& APart2, QString& APart3)
{
    // "3箱*12+5=41" gives "3箱", "12" and "5"; "3箱*12-5" gives "3箱", "12" and "-5". The result after
    // "=" is cut off first so that no sign in it is taken for loose pieces.
    QString s = AText;
    const int eq = s.indexOf(QLatin1Char('='));
    if (eq >= 0)
        s = s.left(eq);
    s = s.trimmed();
    const int star = s.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    APart1 = s.left(star).trimmed();
    const QString rest = s.mid(star + 1);
    APart3.clear();
    // "+" is looked for before "-", so "3箱 * 12 + -5", the form ToQtyStr writes for negative loose
    // pieces, reads back as -5.
    const int plus = rest.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        APart2 = rest.left(plus).trimmed();
        APart3 = rest.mid(plus + 1).trimmed();
    } else {
        const int minus = rest.indexOf(QLatin1Char('-'));
        if (minus >= 0) {
            APart2 = rest.left(minus).trimmed();
            APart3 = QLatin1Char('-') + rest.mid(minus + 1).trimmed();
        } else {
            APart2 = rest.trimmed();
        }
    }
    return true;
}

} // namespace jxcgoods_detail

// False means the text is a plain number or no package text, and the object is then left cleared.
// The members are set at the end, once all parts have passed.
bool TPackageQty::BreakQtyStr(const QString& AQtyStr)
{
    Clear();
    const QString s = TQtyUtils::NormaliseQtyText(AQtyStr);
    if (TQtyUtils::IsNumberQty(s))
        return false;
    QString part1, part2, part3;
    if (!jxcgoods_detail::SplitPackageText(s, part1, part2, part3))
        return false;
    if (part1.isEmpty() || part2.isEmpty())
        return false;
    QString name;
    const double whole = LeadingNumber(part1, name);
    // The package size has to be a whole number; anything else reads as 0 and is refused below.
    const int included = prim::StrToIntDef(part2, 0);
    // Loose pieces that cannot be read count as 0 here and do not refuse the text. ReadTypedQty
    // therefore tests that part itself.
    const double fragment = part3.isEmpty() ? 0 : prim::StrToFloatDef(part3, 0);
    if (whole == 0 || included == 0)
        return false;
    WholeQty = whole;
    PackageName = name;
    PackageIncluded = included;
    FragmentQty = fragment;
    return true;
}

double TPackageQty::RealQty() const
{
    return PackageIncluded * WholeQty + FragmentQty;
}

// Splits a total into full packages and loose pieces, using the package size already set: 41 at 12
// gives 3 and 5. Set PackageIncluded before calling this.
void TPackageQty::SetRealQty(double ARealQty)
{
    if (PackageIncluded > 1) {
        // Guard quotients a few ulps below a whole number (36 / 12 = 2.9999…).
        const double q = ARealQty / PackageIncluded;
        const double r = std::round(q);
        // trunc cuts towards zero, so -41 at 12 gives -3 packages and -5 pieces, both with the
        // same sign.
        WholeQty = TxMath::IsSameFloat(q, r, 9) ? r : std::trunc(q);
        // The subtraction can leave binary noise such as 0.30000000000000004; rounding to 5
        // decimals removes it, and ToQtyStr does not show a false remainder.
        FragmentQty = TxMath::Round00000(ARealQty - PackageIncluded * WholeQty);
    } else {
        // With a size of 1 or less there is nothing to split, so the whole quantity counts as
        // packages.
        WholeQty = ARealQty;
        FragmentQty = 0;
    }
}

QString TPackageQty::ToQtyStr() const
{
    // 3箱 of 12 and 5 loose read "3箱 * 12 + 5 = 41". A negative remainder keeps its sign after the
    // plus, as in "3箱 * 12 + -5 = 31", which BreakQtyStr can read again.
    if (FragmentQty != 0)
        return QStringLiteral("%1%2 * %3 + %4 = %5")
            .arg(TQtyUtils::FormatG(WholeQty), PackageName)
            .arg(PackageIncluded)
            .arg(TQtyUtils::FormatG(FragmentQty), TQtyUtils::FormatG(RealQty()));
    return QStringLiteral("%1%2 * %3 = %4")
        .arg(TQtyUtils::FormatG(WholeQty), PackageName)
        .arg(PackageIncluded)
        .arg(TQtyUtils::FormatG(PackageIncluded * WholeQty));
}

// Rewrites a package text with its total worked out afresh, whatever stood after "=". When it
// returns false both outputs are as the caller left them.
bool TPackageQtyUtils::CalcQty(const QString& AOldStr, QString& ANewString, double& ANewRealQty)
{
    TPackageQty q;
    if (!q.BreakQtyStr(AOldStr))
        return false;
    ANewString = q.ToQtyStr();
    ANewRealQty = q.RealQty();
    return true;
}

bool TPackageQtyUtils::ReadTypedQty(
    const QString& AText, TTypedQty& AResult, QString& AError, const QString& AFieldName)
{
    // Text, Qty and Kind are set when a text is accepted, so after a refusal AResult holds its
    // defaults and AError the reason.
    AResult = TTypedQty();
    AError.clear();
    const QString typed = AText.trimmed();
    // An empty field is a valid quantity of 0, not an error.
    if (typed.isEmpty()) {
        AResult.Text = QStringLiteral("0");
        return true;
    }
    const QString s = TQtyUtils::NormaliseQtyText(typed).trimmed();
    const QString refused
        = QStringLiteral("%1“%2”无法识别。\r\n\r\n"
                         "请输入数字，如 12；或者输入件数，如 3箱*12+5（3箱，每箱12个，另加5个）。")
              .arg(AFieldName, typed);
    double plain = 0;
    if (prim::TryStrToFloat(s, plain)) {
        // The text is kept as typed, so it must say what the line keeps.
        if (!TJxcDecimal::CheckTypedDigits(s, typed, AFieldName, 18, TJxcDecimal::Scale, AError))
            return false;
        if (!std::isfinite(plain) || !TJxcDecimal::IsStorable(plain)) {
            AError = QStringLiteral("%1“%2”超出范围。").arg(AFieldName, typed);
            return false;
        }
        // Full-width digits are kept as the number they are.
        AResult.Text = TQtyUtils::IsNumberQty(typed) ? typed : s;
        AResult.Qty = TJxcDecimal::Round(plain);
        return true;
    }
    // BreakQtyStr takes unreadable loose pieces as 0, so "3箱*12+x" would pass as 36. The text is
    // split a second time to get that part as typed and refuse it.
    TPackageQty q;
    QString part1, part2, part3;
    double loose = 0;
    if (!q.BreakQtyStr(s) || !jxcgoods_detail::SplitPackageText(s, part1, part2, part3)
        || (!part3.isEmpty() && !prim::TryStrToFloat(part3, loose))) {
        AError = refused;
        return false;
    }
    // The counts are shown again as numbers: each one as the line keeps it.
    qsizetype countEnd = 0;
    // Measures the number at the start of the first part, in the way LeadingNumber reads it, so
    // that "3" out of "3箱" goes to the digit check without its unit.
    while (countEnd < part1.size()
        && (prim::IsAsciiDigit(part1.at(countEnd)) || part1.at(countEnd) == u'.'
            || (countEnd == 0 && (part1.at(0) == u'-' || part1.at(0) == u'+'))))
        ++countEnd;
    for (const QString& count : {part1.left(countEnd), part3})
        if (!TJxcDecimal::CheckTypedDigits(count, typed, AFieldName, 18, TJxcDecimal::Scale, AError))
            return false;
    // A negative package size is answered like an unreadable text, a total too large for the
    // column with the range message.
    if (q.PackageIncluded < 0 || !std::isfinite(q.RealQty()) || !TJxcDecimal::IsStorable(q.RealQty())) {
        AError = q.PackageIncluded < 0 ? refused : QStringLiteral("%1“%2”超出范围。").arg(AFieldName, typed);
        return false;
    }
    // The limit applies to the rewritten text, which is the longer one: "3箱*12+5" has 7
    // characters, its stored form "3箱 * 12 + 5 = 41" has 16.
    const QString text = q.ToQtyStr();
    if (text.size() > MaxQtyTextLength) {
        AError = QStringLiteral("%1“%2”太长，写成“%3”共 %4 个字，最多 %5 个字。")
                     .arg(AFieldName, typed, text)
                     .arg(text.size())
                     .arg(MaxQtyTextLength);
        return false;
    }
    AResult.Text = text;
    AResult.Qty = TJxcDecimal::Round(q.RealQty());
    // Set for package texts alone; a plain number or an empty field keeps the default Kind.
    AResult.Kind = 1;
    return true;
}

QString TPackageQtyUtils::RealQtyToString(const QString& APackageName, int APackageIncluded, double ARealQty)
{
    // A package of one piece or less says nothing more than the number, so 5 stays "5". With 12
    // per 箱, 41 becomes "3箱 * 12 + 5 = 41".
    if (APackageIncluded <= 1)
        return TQtyUtils::FormatG(ARealQty);
    TPackageQty q;
    q.PackageName = APackageName;
    q.PackageIncluded = APackageIncluded;
    q.SetRealQty(ARealQty);
    return q.ToQtyStr();
}

// Writes the two counts as given, without carrying loose pieces over into packages: 2箱 of 12 and
// 15 loose read "2箱 * 12 + 15 = 39".
QString TPackageQtyUtils::WholeQtyToString(
    const QString& APackageName, int APackageIncluded, double AWholeQty, double AFragmentQty)
{
    TPackageQty q;
    q.PackageName = APackageName;
    q.PackageIncluded = APackageIncluded;
    q.WholeQty = AWholeQty;
    q.FragmentQty = AFragmentQty;
    return q.ToQtyStr();
}

// A suggestion for the package entry. A package text that can be read is taken over; otherwise it
// is one package of the goods' own unit and size. A plain number typed before, such as 24, is not
// converted.
TPackageQty TPackageQtyUtils::Proposal(
    const QString& AOldQtyStr, const QString& APackageUnit, int APackageIncluded)
{
    TPackageQty q;
    if (!TQtyUtils::IsNumberQty(AOldQtyStr) && q.BreakQtyStr(AOldQtyStr))
        return q;
    q.Clear();
    q.WholeQty = 1;
    q.PackageName = APackageUnit.isEmpty() ? QStringLiteral("件") : APackageUnit;
    // A negative size is shown as 0.
    q.PackageIncluded = std::max(APackageIncluded, 0);
    return q;
}

// --- this-time quantities ---

double TJxcThisQtyList::GetThisQty_ByDetailID(int ADetailID) const
{
    for (const TJxcThisQty& q : FItems)
        if (q.DetailID == ADetailID)
            return q.ThisQty;
    return 0;
}

double TJxcThisQtyList::GetTotal_ThisQty() const
{
    double total = 0;
    for (const TJxcThisQty& q : FItems)
        total += q.ThisQty;
    // Sums of decimal quantities: back to the column's 5 decimals.
    return TxMath::Round00000(total);
}

// True for an empty list as well, so no lines and nothing but zeros look the same to the caller.
bool TJxcThisQtyList::IsAllZero() const
{
    return std::all_of(FItems.cbegin(), FItems.cend(), [](const TJxcThisQty& q) { return q.ThisQty == 0; });
}

void TJxcThisQtyList::ReadAllRecords_FromDataSet(TDataSet& ADataSet, const QString& AThisQtyFieldName)
{
    FItems.clear();
    const TField* id = ADataSet.FindField(QStringLiteral("DetailID"));
    const TField* qty = ADataSet.FindField(AThisQtyFieldName);
    // The list was cleared above, so a data set without either column leaves it empty rather than
    // with old lines.
    if (!id || !qty)
        return;
    // Both fields read the current record, so the loop moves the data set's cursor and leaves it
    // at the end; callers that need their row must return to it.
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        AddOne(id->AsInteger(), qty->AsFloat());
}

// --- recent prices ---

bool TRecentGoodsPriceList::Load(const QString& AFromSql, const QString& AWhereSql, int AFriendID)
{
    // Cleared before the connection is tested: after a failure the list is empty and cannot offer
    // another friend's prices.
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select DetailID,GoodsID,Price"));
    db.AddSqlText(AFromSql);
    db.AddSqlText(AWhereSql);
    // The highest DetailID comes first, so the first row met for a goods carries its latest price
    // and later rows are skipped. Without this order the price kept would be a chance one.
    db.AddSqlText(QStringLiteral("Order By DetailID DESC"));
    // AWhereSql must contain :FriendID for this value to take effect.
    db.AddInParam(QStringLiteral("FriendID"), AFriendID);
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    if (!ds || !ds->Active())
        return false;
    const TField& goods = ds->FieldByName(QStringLiteral("GoodsID"));
    const TField& price = ds->FieldByName(QStringLiteral("Price"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int id = goods.AsInteger();
        if (FIndex.contains(id))
            continue; // the newest line came first
        // The index is set before the append, so the present size is the position the new item
        // will get.
        FIndex.insert(id, int(FItems.size()));
        FItems.append({id, price.AsFloat()});
    }
    return true;
}

bool TRecentGoodsPriceList::Load_ByCustomerID(int AFriendID)
{
    return Load(QStringLiteral("from t_JXC_Sales_Detail "),
        QStringLiteral("where SalesID in (select SalesID from t_JXC_Sales where FriendID=:FriendID) "),
        AFriendID);
}

bool TRecentGoodsPriceList::Load_BySupplierID(int ASupplierID)
{
    return Load(QStringLiteral("from t_Jxc_Purchase_Detail "),
        QStringLiteral(
            "where PurchaseID in (select PurchaseID from t_Jxc_Purchase where FriendID=:FriendID) "),
        ASupplierID);
}

// Null means there is no recent price, which differs from a recent price of 0. The pointer is good
// until the next load.
const TRecentGoodsPrice* TRecentGoodsPriceList::Find_ByGoodsID(int AGoodsID) const
{
    if (AGoodsID <= 0)
        return nullptr;
    const auto it = FIndex.constFind(AGoodsID);
    return it == FIndex.constEnd() ? nullptr : &FItems[it.value()];
}

namespace jxcgoods_detail {

bool RecentPrice(const QString& ADetail, const QString& AMaster, const QString& AKey, int AGoodsID,
    int AFriendID, double& APrice)
{
    // Set first, so each false return leaves 0 and no old value in the caller's variable.
    APrice = 0;
    if (AGoodsID <= 0 || AFriendID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select Price"));
    db.AddSqlText(QStringLiteral("from %1 ").arg(ADetail));
    // Table and column names cannot be parameters and are written into the text, so pass fixed
    // names here; the two keys go in as parameters. The subselect finds the friend's documents,
    // the outer select the goods' lines in them.
    db.AddSqlText(
        QStringLiteral("where GoodsID=:GoodsID and %1 in (select %1 from %2 where FriendID=:FriendID) ")
            .arg(AKey, AMaster));
    db.AddSqlText(QStringLiteral("Order By DetailID DESC"));
    db.AddInParam(QStringLiteral("GoodsID"), AGoodsID);
    db.AddInParam(QStringLiteral("FriendID"), AFriendID);
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    // The select returns all matching lines with the newest first, so the first row is the recent
    // price.
    ds->First();
    APrice = ds->FieldByName(QStringLiteral("Price")).AsFloat();
    return true;
}

} // namespace jxcgoods_detail

bool TRecentGoodsPriceUtils::DB_GetRecentSalesPrice(int AGoodsID, int AFriendID, double& ARecentPrice)
{
    return RecentPrice(QStringLiteral("t_JXC_Sales_Detail"), QStringLiteral("t_JXC_Sales"),
        QStringLiteral("SalesID"), AGoodsID, AFriendID, ARecentPrice);
}

bool TRecentGoodsPriceUtils::DB_GetRecentPurchasePrice(int AGoodsID, int AFriendID, double& ARecentPrice)
{
    return RecentPrice(QStringLiteral("t_JXC_Purchase_Detail"), QStringLiteral("t_JXC_Purchase"),
        QStringLiteral("PurchaseID"), AGoodsID, AFriendID, ARecentPrice);
}

// --- TJxcGoodsUtils (cache-side operations) ---

QString TJxcGoodsUtils::MakeGoodsNameAndSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
    const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
    const QString& AGoodsSpec5)
{
    return TJxcUtils::MakeGoodsNameAndSpecs(
        AGoodsName, AGoodsSpec1, AGoodsSpec2, AGoodsSpec3, AGoodsSpec4, AGoodsSpec5);
}

QString TJxcGoodsUtils::MakePackageInfo(
    int APackageIncluded, const QString& AGoodsUnit, const QString& APackageUnit)
{
    // Stricter than TJxcGoods::PackageInfoString: a blank package unit also gives an empty text,
    // so "12个/" does not appear.
    if (APackageIncluded <= 0 || APackageUnit.trimmed().isEmpty())
        return QString();
    return QStringLiteral("%1%2/%3").arg(APackageIncluded).arg(AGoodsUnit, APackageUnit);
}

// Compares the group keys as numbers, then the name and the five specs until one differs. It does
// not follow the arranged group order that Sort_Smart uses.
int TJxcGoodsUtils::CompareGoods(const TJxcGoods& A, const TJxcGoods& B)
{
    int c = TxCompareASC::CompareNumber(A.GroupID, B.GroupID);
    const QString a[6] = {A.GoodsName, A.GoodsSpec1, A.GoodsSpec2, A.GoodsSpec3, A.GoodsSpec4, A.GoodsSpec5};
    const QString b[6] = {B.GoodsName, B.GoodsSpec1, B.GoodsSpec2, B.GoodsSpec3, B.GoodsSpec4, B.GoodsSpec5};
    for (int i = 0; i < 6 && c == 0; ++i)
        c = TxCompareASC::CompareS_WithNumber1(a[i], b[i]);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TDetailList::ReadAllFromDataSet(TDataSet& ADataSet)
{
    Items.clear();
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        TDetail d;
        d.DetailID = ADataSet.FieldByName(QStringLiteral("DetailID")).AsInteger();
        d.GoodsID = ADataSet.FieldByName(QStringLiteral("GoodsID")).AsInteger();
        d.GoodsName = ADataSet.FieldByName(QStringLiteral("GoodsName")).AsString();
        // Columns GoodsSpec1 to GoodsSpec5 go to the array places 0 to 4.
        for (int i = 0; i < 5; ++i)
            d.GoodsSpec[i] = ADataSet.FieldByName(QStringLiteral("GoodsSpec%1").arg(i + 1)).AsString();
        Items << d;
    }
}

// Sorts by the group, name and specs of the cached goods, not by the names read into the lines.
// Without a cache no line comes before another, and the stable sort keeps the order as it was.
void TDetailList::SortByGoods()
{
    const TJxcGoodsList* cache = JxcGoodsList();
    auto find = [cache](int AGoodsID) { return cache ? cache->Find_ByGoodsID(AGoodsID) : nullptr; };
    std::stable_sort(Items.begin(), Items.end(), [&find](const TDetail& A, const TDetail& B) {
        const TJxcGoods* a = find(A.GoodsID);
        const TJxcGoods* b = find(B.GoodsID);
        // Two lines whose goods are both missing from the cache count as equal and keep their
        // order; answering true for both directions would break std::stable_sort's ordering rule.
        if (!a || !b)
            return a && !b; // a cached goods goes first
        return TJxcGoodsUtils::CompareGoods(*a, *b) < 0;
    });
}

void TDetailList::SaveToDataSet(TDataSet& ADataSet) const
{
    ADataSet.DisableControls();
    for (int i = 0; i < Items.size(); ++i) {
        // The list is in sorted order while the data set is not, so each line is looked up by its
        // DetailID; a line no longer there is passed over.
        if (!ADataSet.Locate(QStringLiteral("DetailID"), Items.at(i).DetailID))
            continue;
        ADataSet.Edit();
        // Numbers start at 0. A line that is not found leaves a gap in them.
        ADataSet.FieldByName(QStringLiteral("RowNo")).SetAsInteger(i);
        ADataSet.Post();
    }
    ADataSet.EnableControls();
}

// Read, sort and save must run in this order. RowNo is the only column written, and the cursor
// does not stay where it was.
void TJxcGoodsUtils::Sort_GoodsDetail(TDataSet& ADataSet)
{
    TDetailList list;
    list.ReadAllFromDataSet(ADataSet);
    list.SortByGoods();
    list.SaveToDataSet(ADataSet);
}

bool TJxcGoodsUtils::DB_Delete(int AGoodsID)
{
    return TJxcTable::DeleteByKey(GoodsTable, GoodsKey, AGoodsID) && !AnyDB().LastExecutionFailed();
}

bool TJxcGoodsUtils::DB_Update_NewGroupID(int AGoodsID, int ANewGroupID)
{
    return TJxcTable::UpdateColumn(GoodsTable, GoodsKey, AGoodsID, QStringLiteral("GroupID"), ANewGroupID);
}

bool TJxcGoodsUtils::Store_Delete(int AGoodsID, QString* AError)
{
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            // A delete that ran but removed no row, because someone else had deleted the goods
            // already, counts as a failure too.
            if (DB_Delete(AGoodsID) && db.LastDeleteRowCount > 0)
                return true;
            AFailure.Reason = db.LastExceptionMessage;
            return false;
        },
        &failure);
    if (AError)
        *AError = failure.Reason;
    return ok;
}

bool TJxcGoodsUtils::Store_NewGroupID(int AGoodsID, int ANewGroupID, QString* AError)
{
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            if (DB_Update_NewGroupID(AGoodsID, ANewGroupID))
                return true;
            // Copied inside the callback, while the message is still that of the failed statement.
            AFailure.Reason = db.LastExceptionMessage;
            return false;
        },
        &failure);
    if (AError)
        *AError = failure.Reason;
    return ok;
}

namespace jxcgoods_rate_detail {

// The rate as typed: at most 9 decimals are kept, so a product is exact.
constexpr int RateScale = 9;
// What the question shows of it.
constexpr int ShownRateScale = 6;

} // namespace jxcgoods_rate_detail

// The rate as the question shows it, to 6 decimals; empty when it cannot be held in that form.
QString TJxcGoodsUtils::PriceRateText(double ARate)
{
    TBcd shown;
    if (!TBcd::FromDouble(ARate, jxcgoods_rate_detail::ShownRateScale, shown))
        return QString();
    return shown.ToString();
}

// Tells a rate that would be shown to the user as zero although it may not be; RevisedPrice
// refuses such a rate.
bool TJxcGoodsUtils::PriceRateShownAsZero(double ARate)
{
    TBcd shown;
    return TBcd::FromDouble(ARate, jxcgoods_rate_detail::ShownRateScale, shown) && shown.Value == 0;
}

// Returns an empty text on success and the reason otherwise. Prices are whole numbers in steps of
// 0.00001: 12.50 is 1250000, and at a rate of 1.1 it becomes 1375000, that is 13.75. After a
// refusal ANewScaled still holds the old price.
QString TJxcGoodsUtils::RevisedPrice(
    const QString& AGoodsName, const QString& APriceName, qint64 AOldScaled, double ARate, qint64& ANewScaled)
{
    namespace d = jxcgoods_rate_detail;
    ANewScaled = AOldScaled;
    TBcd rate;
    if (!TBcd::FromDouble(ARate, d::RateScale, rate) || rate.Value < 0)
        return QStringLiteral("调价系数不正确");
    if (rate.Value == 0 || PriceRateShownAsZero(ARate))
        return QStringLiteral("调价系数不能为0");
    // A computed price is held to the bound a typed one is (the goods dialog's).
    qint64 bound = 1;
    // Ends as a number of PricePrecision nines, the largest scaled price with that many digits.
    for (int i = 0; i < TJxcDecimal::PricePrecision; ++i)
        bound *= 10;
    --bound;
    // Price and rate are both scaled, so the product outgrows 64 bits: 1,000,000.00 at 1.1 is
    // 10^11 × 1.1·10^9 = 1.1·10^20.
    const __int128 product = __int128(AOldScaled) * rate.Value;
    __int128 unit = 1;
    for (int i = 0; i < d::RateScale; ++i)
        unit *= 10;
    // Rounds halves away from zero, on the magnitude so that both signs behave alike: a scaled 3
    // at rate 0.5 gives 2, and -3 gives -2.
    const __int128 magnitude = (product < 0 ? -product : product) + unit / 2;
    const __int128 rounded = product < 0 ? -(magnitude / unit) : magnitude / unit;
    // The factor the price was worked out with: six places as the question
    // shows it, more where the rate has them (0.0000009 is not 0.000001).
    QString factor = rate.ToString();
    while (factor.endsWith(u'0') && factor.size() - factor.indexOf(u'.') - 1 > d::ShownRateScale)
        factor.chop(1);
    // The four texts go in with one arg call, so a goods name that happens to contain "%2" is not
    // filled in by mistake.
    const QString formula = QStringLiteral("商品“%1”的%2 %3 × 调价系数 %4")
                                .arg(AGoodsName, APriceName,
                                    TJxcDecimal::Text2To5(TJxcDecimal::FromScaled(AOldScaled)), factor);
    if (rounded > bound || rounded < -bound)
        return QStringLiteral("%1 = %2，超出范围（%3最大%4）。")
            .arg(formula, TJxcDecimal::Text2(double(rounded) / 100000.0), APriceName,
                TJxcDecimal::MaxText(TJxcDecimal::PricePrecision, TJxcDecimal::Scale));
    // A price wiped by the rate is refused as a rate of 0 is.
    if (rounded == 0 && AOldScaled != 0)
        return QStringLiteral("%1 = 0，新价格不能为0，请重新输入调价系数。").arg(formula);
    // The bound above is itself a qint64, so the cast loses nothing. An old price of 0 also gets
    // here and stays 0.
    ANewScaled = qint64(rounded);
    return QString();
}

bool TJxcGoodsUtils::Store_PriceRate(const QString& AFieldName, const QList<int>& AGoodsIDs, double ARate,
    QList<std::pair<int, double>>& ANewPrices, QString* AError)
{
    ANewPrices.clear();
    const bool sales = AFieldName.compare(QStringLiteral("SalesPrice"), Qt::CaseInsensitive) == 0;
    const bool cost = AFieldName.compare(QStringLiteral("CostPrice"), Qt::CaseInsensitive) == 0;
    // The field name ends up as a column name in the update, so nothing but the two price columns
    // is let through.
    if (!sales && !cost) {
        if (AError)
            *AError = QStringLiteral("没有这个价格：%1").arg(AFieldName);
        return false;
    }
    const QString priceName = sales ? QStringLiteral("销售价") : QStringLiteral("成本价");
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            // Cleared on entry to the callback as well, so running it again could not leave a
            // goods in the list twice.
            ANewPrices.clear();
            for (const int goodsID : AGoodsIDs) {
                // The stored price, read under the lock the update keeps: a
                // price another workstation just changed is revised, not
                // overwritten with the one the list showed.
                db.ClearSqlTextAndParams();
                db.AddSqlText(QStringLiteral("select GoodsName, %1 from t_Jxc_Goods where GoodsID=:GoodsID "
                                             "with lock")
                                  .arg(sales ? QStringLiteral("SalesPrice") : QStringLiteral("CostPrice")));
                db.AddWhereParam(GoodsKey, goodsID);
                QVariant name, oldPrice;
                // False covers a failed query as well as a missing row; LastExecutionFailed tells
                // which reason to report.
                if (!db.DoSelect_ScalarVariant(name, oldPrice)) {
                    AFailure.Reason = db.LastExecutionFailed()
                        ? db.LastExceptionMessage
                        : QStringLiteral("商品已不存在（编号%1）").arg(goodsID);
                    return false;
                }
                qint64 scaled = 0;
                // The stored decimal goes in as a scaled integer, so the rate is applied without
                // binary rounding.
                const QString refusal = RevisedPrice(
                    name.toString(), priceName, TJxcDecimal::ScaledOf(oldPrice), ARate, scaled);
                if (!refusal.isEmpty()) {
                    AFailure.Reason = refusal;
                    return false;
                }
                const double newPrice = TJxcDecimal::FromScaled(scaled);
                // The select's text and key parameter must be gone before the update collects its
                // own parameters.
                db.ClearSqlTextAndParams();
                db.AddInParam(AFieldName, TJxcDecimal::ToVariant(newPrice));
                if (!db.DoUpdate(GoodsTable, GoodsKey, goodsID) || db.LastExecutionFailed()) {
                    AFailure.Reason = db.LastExceptionMessage;
                    return false;
                }
                ANewPrices.append({goodsID, newPrice});
            }
            return true;
        },
        &failure);
    // The prices collected before the failure were not kept in the table, so they must not reach
    // the caller either.
    if (!ok)
        ANewPrices.clear();
    if (AError)
        *AError = failure.Reason;
    return ok;
}

// Asks and deletes nothing itself: true means the goods has no sales or purchase lines and the
// user agreed. A goods that is not cached gives false without a message.
bool TJxcGoodsUtils::MsgBox_DeleteGoods(QWidget* AHandle, int AGoodsID)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!g)
        return false;
    TRelatedRecordMan man;
    man.AddNew(QStringLiteral("t_Jxc_Sales_Detail"), GoodsKey, QStringLiteral("销售记录：%d条"));
    man.AddNew(QStringLiteral("t_Jxc_Purchase_Detail"), GoodsKey, QStringLiteral("采购记录：%d条"));
    QString lines;
    const QString nameSpec = (g->GoodsName + QLatin1Char(' ') + g->GoodsSpec1).trimmed();
    // With related records the goods is not offered for deletion at all; the message lists how
    // many there are of each kind.
    if (man.GetRecords_ByIntID(AnyDB(), AGoodsID, lines) == 0)
        return TProcedure::MsgBox(AHandle,
                   QStringLiteral("真的要删除这个商品吗？\r\n\r\n商品名称：%1\r\n").arg(nameSpec),
                   QStringLiteral("删除确认"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
            == 6;
    TProcedure::MsgBox(AHandle,
        QStringLiteral(
            "不能删除商品 <%1>\r\n\r\n因为该商品已经发生过业务，系统中存在多个与它相关的记录\r\n\r\n%2\r\n"
            "您可以专门新建一个分组，用于归类存放不再使用的商品")
            .arg(nameSpec, lines),
        QStringLiteral("不能删除"), 16);
    return false;
}

double TJxcGoodsUtils::GetAgencyPrice_ByGroupID(int AGoodsID, int AGroupID)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    return g ? g->GetAgencyPrice_ByGroupID(AGroupID) : 0;
}

// Goes from the friend to its group and from there to the group's price. An unknown friend or one
// without a group pays the sales price; an unknown goods gives 0.
double TJxcGoodsUtils::GetAgencyPrice_ByFriendID(int AGoodsID, int AFriendID)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!g)
        return 0;
    const int group = JxcFriendList() ? JxcFriendList()->GetGroupID_ByFriendID(AFriendID) : 0;
    if (group <= 0)
        return g->SalesPrice;
    return g->GetAgencyPrice_ByGroupID(group);
}

double TJxcGoodsUtils::DB_GetRecentPrice_ByCustomerID(int AGoodsID, int /*AFriendID*/)
{
    return JxcGoodsList() ? JxcGoodsList()->GetSalesPrice_ByGoodsID(AGoodsID) : 0;
}

double TJxcGoodsUtils::GetWeight(int AGoodsID)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    return g ? g->Weight : 0;
}

// Weight per piece times quantity, rounded to 5 decimals; a goods that is not cached weighs 0.
double TJxcGoodsUtils::GetWeight_ByQty(int AGoodsID, double AQty)
{
    return TxMath::Round00000(GetWeight(AGoodsID) * AQty);
}

QString TJxcGoodsUtils::RealQtyToString(int AGoodsID, double ARealQty)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    // Without the goods its package size is not known, so the plain number is shown.
    if (!g)
        return TQtyUtils::FormatG(ARealQty);
    return g->RealQtyToString(ARealQty);
}

// Joins the two quantity columns of an outgoing line: 2 packages of 12 in 箱 and 5 loose read "2箱 *
// 12 + 5 = 29". A part that is 0 is left out, and a missing column counts as 0.
QString TJxcGoodsUtils::MakeOutQtyStr(const TDataSet& ADataSet)
{
    const double big = GoodsFieldFloat(ADataSet, "OutQty_Big");
    const double small = GoodsFieldFloat(ADataSet, "OutQty_Small");
    const double size = GoodsFieldFloat(ADataSet, "PackageQty");
    const QString unit = GoodsFieldText(ADataSet, "PackageUnit");
    using TQ = TQtyUtils;
    if (big == 0)
        return TQ::FormatG(small);
    if (small == 0)
        return QStringLiteral("%1%2 * %3 = %4")
            .arg(TQ::FormatG(big), unit, TQ::FormatG(size), TQ::FormatG(big * size));
    return QStringLiteral("%1%2 * %3 + %4 = %5")
        .arg(TQ::FormatG(big), unit, TQ::FormatG(size), TQ::FormatG(small), TQ::FormatG(small + big * size));
}

void TJxcGoodsUtils::Calc_GoodsIDString(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_GoodsIDString"));
    const TField* id = ADataSet.FindField(GoodsKey);
    if (calc && id)
        calc->SetAsString(MakeGoodsIDString(id->AsInteger()));
}

// Writes the table alone; StockQty of the cached goods keeps its old value until that goods is
// reloaded.
bool TJxcGoodsDB::Update_StockQty(int AGoodsID, double ANewQty)
{
    return TJxcTable::UpdateColumn(GoodsTable, GoodsKey, AGoodsID, QStringLiteral("StockQty"), ANewQty);
}

// --- data-set fields ---

void TJxcGoodsDataSet::Calc_GoodsName(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_GoodsName"));
    const TField* id = ADataSet.FindField(GoodsKey);
    // The name comes from the cache, not from the row; a goods that is not cached gets an empty
    // text.
    if (calc && id && JxcGoodsList())
        calc->SetAsString(JxcGoodsList()->GetGoodsName_ByGoodsID(id->AsInteger()));
}

void TJxcGoodsDataSet::Calc_GoodsUnit(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_GoodsUnit"));
    const TField* id = ADataSet.FindField(GoodsKey);
    if (calc && id && JxcGoodsList())
        calc->SetAsString(JxcGoodsList()->GetGoodsUnit_ByGoodsID(id->AsInteger()));
}

// Works from the data set's own columns, so it needs no cached goods. A missing PackageIncluded
// column counts as 0 and gives an empty text.
void TJxcGoodsDataSet::Calc_PackageInfo(TDataSet& ADataSet)
{
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_PackageInfo"));
    if (!calc)
        return;
    const TField* included = ADataSet.FindField(QStringLiteral("PackageIncluded"));
    calc->SetAsString(TJxcGoodsUtils::MakePackageInfo(included ? included->AsInteger() : 0,
        GoodsFieldText(ADataSet, "GoodsUnit"), GoodsFieldText(ADataSet, "PackageUnit")));
}

void TJxcGoodsDataSet::Calc_StockMoney(TDataSet& ADataSet)
{
    // Exact: 300 at 5000000000.00015 is worth 1500000000000.045, not a double near it.
    TJxcDecimal::SetField(ADataSet.FindField(QStringLiteral("Calc_StockMoney")),
        TJxcDecimal::MulScaled(
            GoodsFieldFloat(ADataSet, "StockQty"), GoodsFieldFloat(ADataSet, "CostPrice")));
}

// Adds up the row amounts, each already brought to the column's decimals, so the total agrees with
// the amounts shown. The result is a null variant when a column is missing or the data set is
// closed.
QVariant TJxcGoodsDataSet::SumStockMoney(TDataSet& ADataSet)
{
    using jxcgoods_detail::StoredFloat;
    const TField* qty = ADataSet.FindField(QStringLiteral("StockQty"));
    const TField* cost = ADataSet.FindField(QStringLiteral("CostPrice"));
    if (!qty || !cost || !ADataSet.Active())
        return QVariant();
    qint64 acc = 0;
    double dacc = 0;
    bool exact = true;
    const auto add = [&](const QVariant& AQty, const QVariant& ACost) {
        // The row's amount as the column shows it, summed exactly; a double
        // only for a total past what the decimal holds.
        const qint64 scaled = TJxcDecimal::MulScaled(StoredFloat(AQty), StoredFloat(ACost));
        // The double total runs along from the first row, so it is complete if the exact one has
        // to be given up halfway.
        dacc += TJxcDecimal::FromScaled(scaled);
        // Once exact is false the integer sum is neither continued nor used, so its wrapped value
        // after an overflow does no harm.
        if (exact && (!TJxcDecimal::IsStorableScaled(scaled) || __builtin_add_overflow(acc, scaled, &acc)))
            exact = false;
    };
    // Slots are passed as quantity, then cost, and the callback gets its pointers in that order.
    // Fields without a slot take the slower way below.
    if (qty->DataSlot() >= 0 && cost->DataSlot() >= 0) {
        // Read where the rows keep them: no copy of two values per goods.
        ADataSet.ForEachRecord({qty->DataSlot(), cost->DataSlot()},
            [&](const QVariant* const* AData) { add(*AData[0], *AData[1]); });
    } else {
        const int n = ADataSet.RecordCount();
        for (int i = 0; i < n; ++i)
            add(ADataSet.ValueAt(i, qty), ADataSet.ValueAt(i, cost));
    }
    // The 5 is the scale of the sum: 4500000 stands for 45.00000.
    return exact ? QVariant::fromValue(TBcd(acc, 5)) : QVariant(dacc);
}

QString TJxcGoodsDataSet::GetGoodsName(const TDataSet& ADataSet)
{
    return GoodsFieldText(ADataSet, "GoodsName");
}

QString TJxcGoodsDataSet::GetGoodsNameAndSpecs(const TDataSet& ADataSet)
{
    // A new record being typed into an empty data set still has fields to read, so an empty set
    // counts as nothing only outside dsInsert.
    if (ADataSet.IsEmpty() && ADataSet.State() != dsInsert)
        return QString();
    return TJxcGoodsUtils::MakeGoodsNameAndSpecs(GoodsFieldText(ADataSet, "GoodsName"),
        GoodsFieldText(ADataSet, "GoodsSpec1"), GoodsFieldText(ADataSet, "GoodsSpec2"),
        GoodsFieldText(ADataSet, "GoodsSpec3"), GoodsFieldText(ADataSet, "GoodsSpec4"),
        GoodsFieldText(ADataSet, "GoodsSpec5"));
}

QString TJxcGoodsDataSet::MakeGoodsIDString(const TDataSet& ADataSet)
{
    const TField* id = ADataSet.FindField(GoodsKey);
    return TJxcGoodsUtils::MakeGoodsIDString(id ? id->AsInteger() : 0);
}

// --- business-log texts ---

QString TJxcGoodsLogText::GetGoodsLogText_FromEntity(const TJxcGoods& G)
{
    using TQ = TQtyUtils;
    // Empty fields are joined too, so every value keeps its position between the commas. Two log
    // texts of one goods can be compared part by part.
    return QStringList {G.GoodsIDString(), G.GoodsName, G.GoodsNo, G.GoodsSpec1, G.GoodsSpec2, G.GoodsSpec3,
        G.GoodsSpec4, G.GoodsSpec5, TQ::FormatG(G.SalesPrice), TQ::FormatG(G.CostPrice),
        TQ::FormatG(G.StockQty), G.PackageInfoString()}
        .join(QStringLiteral("，"));
}

QString TJxcGoodsLogText::GetGoodsLogText_FromDataSet(const TDataSet& ADataSet)
{
    if (ADataSet.IsEmpty() && ADataSet.State() != dsInsert)
        return QString();
    TJxcGoods g;
    g.ReadFromDataSet(ADataSet);
    return GetGoodsLogText_FromEntity(g);
}

// Reads the row from the table and not from the cache, so the log tells what is stored at that
// moment. A missing row gives an empty text.
QString TJxcGoodsLogText::GetGoodsLogText_FromDB(int AGoodsID)
{
    if (AGoodsID <= 0)
        return QString();
    TJxcGoods g;
    if (!g.LoadFromDB_ByGoodsID(AGoodsID))
        return QString();
    return GetGoodsLogText_FromEntity(g);
}

// Returns a reference so that the cache's creator can set and clear the pointer. Going through the
// slot does not start the first load, as JxcGoodsList() does.
TJxcGoodsList*& JxcGoodsListSlot()
{
    static TJxcGoodsList* p = nullptr;
    return p;
}

// The first call may wait for the whole table to be read; later calls cost one flag test. Callers
// must expect null, which is returned while no cache is set.
TJxcGoodsList* JxcGoodsList()
{
    TJxcGoodsList* list = JxcGoodsListSlot();
    if (list)
        list->EnsureLoaded();
    return list;
}
