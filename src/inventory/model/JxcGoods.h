#pragma once
// The goods catalogue (t_Jxc_Goods): the goods row with its texts, the
// process-wide goods cache JxcGoodsList() (loaded after the login and kept
// current after changes), agency prices per customer group, quantity texts
// ("3箱 * 12 + 5 = 41": whole packages plus loose pieces), the quantities
// of one stock movement, and the last prices per customer or supplier.
//
// The cache keeps the database order and an index by key beside it; its
// sorts are stable sorts, so 100,000 goods stay quick to find and order.
// Stock is written as an absolute balance, never as an increment.

#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QWidget;
class TDataSet;
class TStrings;
class TIDWithPositionBinnaryList;

class TJxcGoods : public TEntity_Jxc_Goods {
    Q_GADGET
    PP_GADGET_META
public:
    QString GoodsIDString() const;
    // Name and the spec fields the shop shows, one blank between.
    QString GoodsNameAndSpecs() const;
    QString GoodsNameAndSpecs_Limited50() const { return GoodsNameAndSpecs().left(50); }
    // Name, one blank, spec field 1 (the spec field alone for an empty name).
    QString GoodsNameAndSpec1() const;
    // "12个/箱"; empty without a package.
    QString PackageInfoString() const;
    double Balance() const { return StockQty; }
    void SetBalance(double AValue) { StockQty = AValue; }

    // An empty key matches; else the trimmed key (letter case ignored) in
    // name, spec field 1 or unit.
    bool IsMatchKey(const QString& AKey) const;
    // SalesPrice for group ≤ 0, short texts or no entry; else the entry.
    double GetAgencyPrice_ByGroupID(int AGroupID) const;
    // Packages (1 per package without one) as a TGoodsQtyStr text.
    QString MakeQtyStr(int ARealQty) const;
    QString RealQtyToString(double ARealQty) const;

    // New key = 1 + the largest GoodsID of t_Jxc_Goods alone (goods imports).
    [[nodiscard]] bool DB_Insert();
    // With the key the caller set (the dialog: TJxcGoodsDB::GetNextGoodsID).
    [[nodiscard]] bool DB_Insert_AssignedGoodsID();
    [[nodiscard]] bool DB_Delete();
    bool DB_Reload();
    bool LoadFromDB_ByGoodsID(int AGoodsID);
};

class TJxcGoodsList {
public:
    explicit TJxcGoodsList(bool AOwnsObjects = true);
    ~TJxcGoodsList();
    TJxcGoodsList(const TJxcGoodsList&) = delete;
    TJxcGoodsList& operator=(const TJxcGoodsList&) = delete;

    int Count() const { return int(FItems.size()); }
    TJxcGoods* Items(int AIndex) const { return AIndex >= 0 && AIndex < Count() ? FItems[AIndex] : nullptr; }
    void Add(TJxcGoods* AGoods);
    // A copy of goods this program has just stored, appended as a load
    // would read it; false (nothing added) for a list that owns no goods.
    bool AddCopy(const TJxcGoods& AGoods);
    void Reserve(int ACount);
    void Clear();

    // Empties and loads every row in database order; false (unchanged)
    // when not connected or the query failed.
    bool LoadFromDB_All();
    // The program's cache is read on first use, not at the start: set by
    // its creator; the first EnsureLoaded (the global accessor) reads it.
    void SetLoadOnFirstUse(bool AOnFirstUse) { FLoadOnFirstUse = AOnFirstUse; }
    void EnsureLoaded();
    // Every goods read again as stored now (changes of other workstations
    // too), with the load notice; a list still waiting for its first use is
    // left to that read.
    bool Refresh_All();
    bool LoadRecords_ByGoodsName(const QString& AGoodsName);

    TJxcGoods* Find_ByGoodsID(int AGoodsID) const;
    TJxcGoods* Find_ByGoodsID_TryReload(int AGoodsID);
    TJxcGoods* Find_ByBarCode(const QString& ABarCode) const;
    TJxcGoods* Find_ByGoodsNo(const QString& AGoodsNo) const;
    TJxcGoods* Find_ByGoodsNoBarCode(const QString& AKey) const;
    TJxcGoods* Find_ByGoodsNameSpec(const QString& AGoodsName, const QString& AGoodsSpec) const;
    TJxcGoods* Find_ByGoodsNameSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
        const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
        const QString& AGoodsSpec5) const;
    bool IsExistGoods_ByBarCode(const QString& ABarCode) const { return Find_ByBarCode(ABarCode); }
    bool IsExistGoods_ByGoodsNo(const QString& AGoodsNo) const { return Find_ByGoodsNo(AGoodsNo); }
    int GetGoodsID_ByGoodsNameSpec(const QString& AGoodsName, const QString& AGoodsSpec) const;
    double GetCostPrice_ByGoodsID(int AGoodsID) const;
    double GetSalesPrice_ByGoodsID(int AGoodsID) const;
    double GetGoodsBalance_ByGoodsID(int AGoodsID) const;
    int GetGroupID_ByGoodsID(int AGoodsID) const;
    QString GetGoodsName_ByGoodsID(int AGoodsID) const;
    QString GetGoodsUnit_ByGoodsID(int AGoodsID) const;
    QString GetGoodsNameAndSpecs_ByGoodsID(int AGoodsID) const;
    QString GetGroupName_ByGoodsID(int AGoodsID) const;
    int GetIndex_ByGoodsID(int AGoodsID) const;
    // Distinct non-empty values, sorted.
    void GetGoodsUnitStrings(TStrings& AStrings) const;
    void GetStrings_PackageUnit(TStrings& AStrings) const;

    bool ReloadOne(int AGoodsID);
    // The cached goods of these keys again, read by one query; keys not
    // cached are left out. False when the read failed.
    bool ReloadSome(const QList<int>& AGoodsIDs);
    bool Delete_ByGoodsID(int AGoodsID);
    std::unique_ptr<TJxcGoodsList> PickList_All() const;

    // Goods reordered only among goods of the same group (each group keeps
    // the places it holds): name, then spec field 1 (and 2), numbers
    // inside the texts compared as numbers.
    void Sort_ByGoodsNameSpec1();
    void Sort_ByGoodsNameSpec1Spec2();
    // The sort above, then (key, position) pairs sorted by key.
    std::unique_ptr<TIDWithPositionBinnaryList> Sort_GoodsNameSpec1_ReturnOrderBinnaryList();
    std::unique_ptr<TIDWithPositionBinnaryList> Sort_GoodsNameSpec1Spec2_ReturnOrderBinnaryList();
    // By the saved order of goods groups (unlisted groups and group 0
    // last), then name, then spec field 1.
    void Sort_Smart();
    QString ToGoodsText() const;

private:
    bool FLoadOnFirstUse = false;
    void Reindex();
    // Each stored row among these keys, 500 keys a query.
    static bool ReadRows_ByGoodsIDs(
        const QList<int>& AGoodsIDs, const std::function<void(const TDataSet&)>& ARow);
    void SortInsideGroups(bool ASpec2);
    bool FOwnsObjects;
    QList<TJxcGoods*> FItems;
    QHash<int, int> FIndex;
};

struct TJxcGoodsAgencyPrice {
    int FGroupID = 0;
    TAgencyPriceDiscountType FType = dtDefault;
    double FValue = 0;
};

class TJxcGoodsAgencyPriceList {
public:
    // Lines "<group>=%<rate>" or "<group>=<price>"; lines whose name is not
    // a key above 0 are skipped; values that are not numbers give 0.
    void SetAgencyPricesText(const QString& AText);
    const TJxcGoodsAgencyPrice* Find_ByGroupID(int AGroupID) const;
    int Count() const { return int(FItems.size()); }
    const TJxcGoodsAgencyPrice& Items(int AIndex) const { return FItems[AIndex]; }

private:
    QList<TJxcGoodsAgencyPrice> FItems;
};

// A quantity typed as "2箱 * 24 = 48".
class TGoodsQtyStr {
public:
    QString PackageUnit;
    double PackageIncluded = 0;
    double LargeQty = 0;
    double FactQty = 0;
    QString QtyStr() const;
    void SetQtyStr(const QString& AText);
};

// Whole packages plus loose pieces: "3箱 * 12 + 5 = 41".
struct TPackageQty {
    double WholeQty = 0;
    QString PackageName;
    int PackageIncluded = 0;
    double FragmentQty = 0;

    bool BreakQtyStr(const QString& AQtyStr);
    void Clear() { *this = TPackageQty(); }
    QString ToQtyStr() const;
    double RealQty() const;
    void SetRealQty(double ARealQty);
};

class TQtyUtils {
public:
    TQtyUtils() = delete;
    static bool IsNumberQty(const QString& AQtyStr);
    // "%g": the shortest text of the number, up to 15 significant digits.
    static QString FormatG(double AValue);
    // Full-width digits and "。", "＝", "＋", "－", "×" as their ASCII forms.
    static QString NormaliseQtyText(const QString& AText);
};

// A quantity as a line holds it: the text shown, the pieces and how to read
// the text (0 a plain number, 1 a package text).
struct TTypedQty {
    QString Text;
    double Qty = 0;
    int Kind = 0;
};

class TPackageQtyUtils {
public:
    TPackageQtyUtils() = delete;
    static bool CalcQty(const QString& AOldStr, QString& ANewString, double& ANewRealQty);
    // What a user typed into a quantity cell: empty is 0; a plain number is
    // kept as typed; a package text is read as the package dialog writes it
    // (a count with its unit, "*", the pieces per package, then "+" or "-"
    // loose pieces; what follows "=" is worked out again) and shown in that
    // dialog's form. Anything else is refused with a message for the user
    // (AError) naming the field and what was typed, and nothing in AResult
    // is to be used.
    static bool ReadTypedQty(const QString& AText, TTypedQty& AResult, QString& AError,
        const QString& AFieldName = QStringLiteral("数量"));
    // The longest quantity text a line stores.
    static constexpr int MaxQtyTextLength = 50;
    static QString RealQtyToString(const QString& APackageName, int APackageIncluded, double ARealQty);
    static QString WholeQtyToString(
        const QString& APackageName, int APackageIncluded, double AWholeQty, double AFragmentQty);
    // What the package dialog and the quantity menu start from for a goods:
    // one whole package, its unit ("件" when it has none), its content (0
    // when it has none: a content is never invented) and no loose pieces;
    // for an old text that is a package text, that text's own parts.
    static TPackageQty Proposal(const QString& AOldQtyStr, const QString& APackageUnit, int APackageIncluded);
};

struct TJxcThisQty {
    int DetailID = 0;
    double ThisQty = 0;
};

class TJxcThisQtyList {
public:
    void AddOne(int ADetailID, double AThisQty) { FItems.append({ADetailID, AThisQty}); }
    double GetThisQty_ByDetailID(int ADetailID) const;
    double GetTotal_ThisQty() const;
    bool IsAllZero() const;
    void ReadAllRecords_FromDataSet(TDataSet& ADataSet, const QString& AThisQtyFieldName);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    QList<TJxcThisQty> FItems;
};

struct TRecentGoodsPrice {
    int GoodsID = 0;
    double Price = 0;
};

class TRecentGoodsPriceList {
public:
    // The newest price per goods of that customer's sales lines.
    bool Load_ByCustomerID(int AFriendID);
    bool Load_BySupplierID(int ASupplierID);
    const TRecentGoodsPrice* Find_ByGoodsID(int AGoodsID) const;
    int Count() const { return int(FItems.size()); }
    void Clear()
    {
        FItems.clear();
        FIndex.clear();
    }

private:
    bool Load(const QString& AFromSql, const QString& AWhereSql, int AFriendID);
    QList<TRecentGoodsPrice> FItems;
    QHash<int, int> FIndex;
};

class TRecentGoodsPriceUtils {
public:
    TRecentGoodsPriceUtils() = delete;
    static bool DB_GetRecentSalesPrice(int AGoodsID, int AFriendID, double& ARecentPrice);
    static bool DB_GetRecentPurchasePrice(int AGoodsID, int AFriendID, double& ARecentPrice);
};

class TJxcGoodsDataSet {
public:
    TJxcGoodsDataSet() = delete;
    static void Calc_GoodsName(TDataSet& ADataSet);
    static void Calc_GoodsUnit(TDataSet& ADataSet);
    static void Calc_PackageInfo(TDataSet& ADataSet);
    static void Calc_StockMoney(TDataSet& ADataSet);
    // The stock money of all rows the dataset shows (each as its row shows
    // it), summed exactly: a TBcd with 5 decimals, a double only when the
    // exact sum would overflow. Reads only StockQty and CostPrice.
    static QVariant SumStockMoney(TDataSet& ADataSet);
    static QString GetGoodsName(const TDataSet& ADataSet);
    static QString GetGoodsNameAndSpecs(const TDataSet& ADataSet);
    static QString MakeGoodsIDString(const TDataSet& ADataSet);
};

class TJxcGoodsLogText {
public:
    TJxcGoodsLogText() = delete;
    static QString GetGoodsLogText_FromEntity(const TJxcGoods& AGoods);
    static QString GetGoodsLogText_FromDataSet(const TDataSet& ADataSet);
    static QString GetGoodsLogText_FromDB(int AGoodsID);
};

// The process-wide cache (null outside the program's run).
TJxcGoodsList* JxcGoodsList();
TJxcGoodsList*& JxcGoodsListSlot();
