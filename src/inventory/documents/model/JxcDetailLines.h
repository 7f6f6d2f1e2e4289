#pragma once
// The goods lines of a document dialog (sales, purchase, quotation, return)
// while the user edits them: the lines live in a dataset in memory, new
// lines get temporary keys and row numbers that sort after the loaded ones,
// every post recomputes the quantity and the money, and nothing reaches the
// database until the dialog saves the document in one transaction (the
// lines are then handed over as entities, in the order shown).
//
// Quantities and money are exact decimals at the columns' 5 places.

#include "utils/text/BLL_Type.h"

#include <QList>
#include <QString>
#include <QStringList>

class TBookmark;
class TDataSet;
class TJxcGoods;
class TJxcSalesDetailList;
class TJxcPurchaseDetailList;
class TJxcQuotationDetailList;
class TJxcReturnDetailList;
struct TJxcTypedQtyEntry;

enum class TJxcFrameDetailEditor_WorkScene {
    wsSales = 0,
    wsPurchase = 1,
    wsQuotation = 2,
    wsSalesReturn = 3
};

// What differs between the four kinds of lines.
struct TJxcDetailSceneInfo {
    QString TableName; // "t_Jxc_Sales_Detail"
    QString MasterKeyName; // "SalesID"
    QString ExportPattern; // "销售单_%1_%2"
    bool HasCostPrice = false;
    QString DoneQtyName; // "StockOutQty", "StockInQty" or empty
    static TJxcDetailSceneInfo Of(TJxcFrameDetailEditor_WorkScene AScene);
    // One more than the largest key in use (the ledger's keys included).
    static int GetNextDetailID(TJxcFrameDetailEditor_WorkScene AScene);
};

// The default price of a new line.
class TJxcDetailPriceUtils {
public:
    TJxcDetailPriceUtils() = delete;
    // The goods' sales price; for a customer the agency price of the
    // customer's group (when agency prices are on), else the price of the
    // customer's newest line of this goods (when history prices are on).
    static double GetRecentSalesPrice(const TJxcGoods& AGoods, int AFriendID);
    // The goods' cost price, or the supplier's newest purchase price.
    static double GetRecentPurchasePrice(const TJxcGoods& AGoods, int AFriendID);
};

struct TJxcDetailSums {
    double Qty = 0;
    double Money = 0;
    double Weight = 0;
    double CostMoney = 0;
};

class TJxcDetailLines {
public:
    TJxcDetailLines(TJxcFrameDetailEditor_WorkScene AScene, TDataSet& ADataSet);

    TJxcFrameDetailEditor_WorkScene Scene() const { return FWorkScene; }
    const TJxcDetailSceneInfo& Info() const { return FInfo; }
    TDataSet& DataSet() const { return FDataSet; }

    // The fields of the scene (the table's columns plus "IsNew"), the row
    // order by RowNo and the recalculation before every post. The dataset
    // must be closed.
    void DefineFields();
    // The display rules of the grid (caption, width, alignment, format).
    QStringList DisplayRules() const;

    // The lines of one document by RowNo, or none; false when the query failed.
    bool LoadRecords_ByMasterID(int AMasterID);
    bool LoadRecords_NoRecord();

    // Temporary keys: the next free DetailID, row numbers from 100001.
    void InitCounters(int ANextDetailID);
    int FCachedNextDetailID = 0;
    int FCachedNextRowNo = 100000;
    // The document's customer or supplier (the master's FriendID).
    int FriendID = 0;

    // A new line of one goods, quantity 1, at APrice or the scene's default
    // price; false (with the reason) when it cannot be posted.
    bool AddRecord_ByGoods(const TJxcGoods& AGoods, bool AUsePrice, double APrice, QString* AError = nullptr);
    // From a picker: a goods at the default price, a history line at its price.
    bool AddRecord_BySelectGoodsRecord(const TJxcSelectGoodsRecord& ARecord, QString* AError = nullptr);
    // The current line, when it holds AGoodsID: one more, as a plain number.
    bool AddOneQty_ByGoodsID(int AGoodsID);
    bool AddOneQty_Current();

    // A scanned goods number or barcode.
    enum TScanResult { srEmpty, srNotFound, srAdded, srRaised, srFailed };
    TScanResult ScanBarCode(const QString& AText);
    static QString ScanHint(TScanResult AResult, const QString& AText);

    // The goods snapshot of a line (GoodsNo ... GoodsUnit), the same in
    // every order's and production order's lines.
    static void AddGoodsSnapshotFields(TDataSet& ADataSet);
    static void SetGoodsSnapshot(TDataSet& ADataSet, const TJxcGoods& AGoods);

    // The quantity text and quantity of the line being posted, and its
    // money; false (the reason in AError) for a text that is no quantity.
    static bool CalcCurrentDetailRecord_BeforePost(TDataSet& ADataSet, QString& AError);

    // The current line's quantity / price / remark / goods, posted.
    bool SetCurrentQtyStr(const QString& AQtyStr, int AQtyKind);
    bool SetCurrentQty(double AQty);
    bool SetCurrentPrice(double APrice);
    // After the goods was changed: its snapshot again, and its new sales
    // price when it changed (sales, quotation, return).
    bool RefreshCurrentGoods(const TJxcGoods& AGoods, bool ASalesPriceChanged);

    // Quantity, money, weight and cost over all lines, exact.
    TJxcDetailSums GetSums() const;
    // "重量：%sKG".
    static QString WeightText(double AWeight);
    QString GetDetailGoodsText_500() const;

    // Whether the current line may go: a sales (purchase) line with stock
    // movements stays; AMessage and ACaption say why.
    bool CanDeleteCurrent(QString& AMessage, QString& ACaption) const;
    bool DeleteCurrent();

    // Copies of another document's lines (goods no longer in the cache are
    // skipped); purchase lines in a sales document take the customer's
    // price, sales lines in a purchase document the supplier's.
    bool ImportDetails(TJxcFrameDetailEditor_WorkScene ASourceScene, int ASourceID);
    // Every line's cost price from the goods.
    void RecalcGoodsCostPrice();

    // The lines as entities in the order shown, RowNo 1..n, under AMasterID;
    // new lines keep their temporary DetailID (the save gives them keys).
    void ReadLines(TJxcSalesDetailList& ALines, int AMasterID) const;
    void ReadLines(TJxcPurchaseDetailList& ALines, int AMasterID) const;
    void ReadLines(TJxcQuotationDetailList& ALines, int AMasterID) const;
    void ReadLines(TJxcReturnDetailList& ALines, int AMasterID) const;
    // The quantities a save would store anew (new lines, changed ones), in
    // the order shown, for the question about a scanner's slip.
    QList<TJxcTypedQtyEntry> ChangedQtyEntries() const;
    // The same for any lines of ATable: AQtyField compared with its stored
    // value by DetailID, the text from ATextField (empty: the number's).
    static QList<TJxcTypedQtyEntry> ChangedQtyEntries(const TDataSet& ADataSet, const QString& ATable,
        const QString& AQtyField, const QString& ATextField, const QString& AFieldName);
    int RecordCount() const;
    int GetCurrentDetailID() const;
    int GetCurrentGoodsID() const;
    // The bookmarks of a line dataset in the order the user sees them: by
    // RowNo, ties as stored (moves the dataset's cursor).
    static QList<TBookmark> ShownOrder(TDataSet& ADataSet);

private:
    bool AppendCopy(const TJxcGoods& AGoods, double APrice, QString* AError);
    double DefaultPrice(const TJxcGoods& AGoods) const;

    TJxcFrameDetailEditor_WorkScene FWorkScene;
    TJxcDetailSceneInfo FInfo;
    TDataSet& FDataSet;
};
