#pragma once
// The related records of one subject (a customer or supplier, a goods, a
// sales or purchase order, a money account or a reason), or all records
// of one kind: one modal window with a tab page per list. The page last
// used is remembered per set of pages until the program ends.
//
// The pages are lists of many screens. Each list registers how to make
// itself and load one subject (TJxcBusinessRecordsPages); a page whose
// list is not registered is left out, so this window never calls upward.

#include "ui/BaseFormSizable.h"
#include "utils/text/DateTimeValue.h"

#include <QStringList>

#include <functional>

class QTabWidget;
class TJxcFriend;

// How a page's list is loaded.
enum class TJxcRecordsLoad {
    All,
    ByFriendID,
    ByFriendID_CollectionNone, // the customer's orders not collected
    ByFriendID_StockOutNone, // the customer's orders not out
    BySalesID,
    BySalesDetailID, // the stock-out lines of one sales line
    ByPurchaseID,
    ByGoodsID,
    ByAccountName,
    ByReason,
    ByProductionID, // an order's material lines
    ByProductionID_MaterialOut, // its material issues
    ByProductionID_ProductIn, // its product receipts
    // Within [Args.SS, Args.EE) of the order's creation.
    ByDateTime,
    ByFriendID_ByDateTime,
    BySalesMan_ByDateTime, // Args.Text
    ByGoodsID_ByDateTime,
    ByFriendID_ByGoodsID_ByDateTime, // Args.ID2: the goods
};

struct TJxcRecordsArgs {
    int ID = 0;
    QString Text;
    TDateTime SS = 0;
    TDateTime EE = 0;
    int ID2 = 0;
};

class TJxcBusinessRecordsPages {
public:
    TJxcBusinessRecordsPages() = delete;
    // The list made in AParent and loaded, or nullptr when it has no such load.
    using TFactory
        = std::function<QWidget*(QWidget* AParent, TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs)>;
    // An empty factory removes the list.
    static void Register(const QString& AFrameClassName, TFactory AFactory);
    static bool IsRegistered(const QString& AFrameClassName);
    // A list of class TFrame made in the page and loaded by ALoad; a page
    // whose load fails (or is not one of the list's) is left out.
    template <class TFrame>
    static void RegisterFrame(
        const QString& AName, std::function<bool(TFrame&, TJxcRecordsLoad, const TJxcRecordsArgs&)> ALoad)
    {
        Register(AName,
            [ALoad](QWidget* AParent, TJxcRecordsLoad AKind, const TJxcRecordsArgs& AArgs) -> QWidget* {
                auto* f = new TFrame(AParent);
                if (ALoad(*f, AKind, AArgs))
                    return f;
                delete f;
                return nullptr;
            });
    }
    // One page of a window: the registered list, its tab caption and load.
    struct TPage {
        QString FrameClass;
        QString Caption;
        TJxcRecordsLoad Load;
    };
    // The window with those pages, shown modally; false (nothing shown)
    // when AFriendID > 0 is not cached.
    static bool Show(QWidget* AOwner, const QString& ACaption, const QList<TPage>& APages,
        const TJxcRecordsArgs& AArgs, int AFriendID = 0);
    // The registered list made and loaded, or nullptr (not registered, or no such load).
    static QWidget* Create(const QString& AFrameClassName, QWidget* AParent, TJxcRecordsLoad ALoad,
        const TJxcRecordsArgs& AArgs);
    // The lists of the documents screens themselves.
    static void RegisterOwnLists();
};

class TJxcDlgBusinessRecords : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TJxcDlgBusinessRecords(QWidget* AOwner = nullptr);

    QTabWidget* PageControlDetails = nullptr;
    const TJxcFriend* FFriend = nullptr; // cached, not owned

    bool Init_ByFriendID(int AFriendID);
    // The window's icon: the customer's or the supplier's picture.
    void UpdateFormIcon_ByFriendKind(int AFriendKind);
    // A page of the registered list; false (no page) when it is not registered.
    bool CreateOneBusinessFrame(const QString& AFrameClassName, const QString& ACaption,
        TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs);
    // The class names of the pages' lists in page order, and the lists.
    QStringList FrameClassNames() const { return FFrameClassNames; }
    QList<QWidget*> Frames() const { return FFrames; }
    // The remembered page made current, shown modally, the page remembered.
    void ShowPages();

private:
    QStringList FFrameClassNames;
    QList<QWidget*> FFrames;
};

class TJxcDlgBusinessRecords_UI {
public:
    TJxcDlgBusinessRecords_UI() = delete;
    // By customer or supplier: false without showing when it is not cached.
    static bool Show_FriendID_AllFrames(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_SalesCollection(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_SalesInvoice(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_SalesStockOutDetail(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_PurchaseInvoice(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_PurchasePayment(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_PurchaseStockInDetail(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_OtherMoneyIn(QWidget* AOwner, int AFriendID);
    static bool Show_FriendID_OtherMoneyOut(QWidget* AOwner, int AFriendID);
    // By order or line: false without showing when it is not stored.
    static bool Show_SalesID_AllFrames(QWidget* AOwner, int ASalesID);
    static bool Show_SalesID_SalesCollection(QWidget* AOwner, int ASalesID);
    static bool Show_SalesID_SalesStockOut(QWidget* AOwner, int ASalesID);
    static bool Show_SalesID_SalesStockOutDetail(QWidget* AOwner, int ASalesID);
    static bool Show_SalesID_SalesInvoice(QWidget* AOwner, int ASalesID);
    static bool Show_SalesDetailID_SalesStockOutDetail(QWidget* AOwner, int ASalesDetailID);
    static bool Show_PurchaseID_AllFrames(QWidget* AOwner, int APurchaseID);
    static bool Show_PurchaseID_PurchasePayment(QWidget* AOwner, int APurchaseID);
    static bool Show_PurchaseID_StockIn(QWidget* AOwner, int APurchaseID);
    static bool Show_PurchaseID_StockInDetail(QWidget* AOwner, int APurchaseID);
    static bool Show_PurchaseID_PurchaseInvoice(QWidget* AOwner, int APurchaseID);
    static bool Show_ProductionID_AllFrames(QWidget* AOwner, int AProductionID);
    static bool Show_ProductionID_MaterialStockOut(QWidget* AOwner, int AProductionID);
    static bool Show_ProductionID_ProductStockIn(QWidget* AOwner, int AProductionID);
    // By goods: false without showing when it is not cached.
    static bool Show_GoodsID_AllFrames(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_SalesDetail(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_SalesStockOutDetail(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_PurchaseDetail(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_PurchaseStockInDetail(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_Production(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_StockChange(QWidget* AOwner, int AGoodsID);
    // From a document's line editor: looked at only (no double click, no menu).
    static bool Show_GoodsID_ForDetailEditor_All(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_ForDetailEditor_SalesDetail(QWidget* AOwner, int AGoodsID);
    static bool Show_GoodsID_ForDetailEditor_PurchaseDetail(QWidget* AOwner, int AGoodsID);
    // By account or reason.
    static bool Show_AccountName_SalesCollection(QWidget* AOwner, const QString& AAccountName);
    static bool Show_AccountName_PurchasePayment(QWidget* AOwner, const QString& AAccountName);
    static bool Show_AccountName_OtherMoneyIn(QWidget* AOwner, const QString& AAccountName);
    static bool Show_AccountName_OtherMoneyOut(QWidget* AOwner, const QString& AAccountName);
    static bool Show_Reason_OtherMoneyIn(QWidget* AOwner, const QString& AReason);
    static bool Show_Reason_OtherMoneyOut(QWidget* AOwner, const QString& AReason);
    // All records of one kind.
    static bool Show_AllRecords_Quotation(QWidget* AOwner);
    static bool Show_AllRecords_FriendTalk(QWidget* AOwner);
    static bool Show_AllRecords_SalesCollection(QWidget* AOwner);
    static bool Show_AllRecords_SalesInvoice(QWidget* AOwner);
    static bool Show_AllRecords_SalesStockOut(QWidget* AOwner);
    static bool Show_AllRecords_SalesStockOutDetail(QWidget* AOwner);
    static bool Show_AllRecords_PurchaseInvoice(QWidget* AOwner);
    static bool Show_AllRecords_PurchasePayment(QWidget* AOwner);
    static bool Show_AllRecords_PurchaseStockIn(QWidget* AOwner);
    static bool Show_AllRecords_PurchaseStockInDetail(QWidget* AOwner);
    static bool Show_AllRecords_OtherMoneyIn(QWidget* AOwner);
    static bool Show_AllRecords_OtherMoneyOut(QWidget* AOwner);
    // Records of orders created in [SS, EE) (JxcSalesStatementGrids.cpp).
    static bool Show_AllRecords_Sales_ByDateTime(
        QWidget* AOwner, TDateTime SS, TDateTime EE, const QString& ATitle = QString());
    static bool Show_AllRecords_Purchase_ByDateTime(
        QWidget* AOwner, TDateTime SS, TDateTime EE, const QString& ATitle = QString());
    static bool Show_GoodsID_SalesDetail_ByDateTime(
        QWidget* AOwner, int AGoodsID, TDateTime SS, TDateTime EE);
    static bool Show_GoodsID_PurchaseDetail_ByDateTime(
        QWidget* AOwner, int AGoodsID, TDateTime SS, TDateTime EE);
    static bool Show_SalesSummary_ByFriendID_ByDateTime(
        QWidget* AOwner, int AFriendID, TDateTime SS, TDateTime EE);
    static bool Show_SalesSummary_BySalesMan_ByDateTime(
        QWidget* AOwner, const QString& ASalesMan, TDateTime SS, TDateTime EE);
    static bool Show_PurchaseSummary_ByFriendID_ByDateTime(
        QWidget* AOwner, int AFriendID, TDateTime SS, TDateTime EE);
    static bool Show_SalesDetail_ByFriendID_ByGoodsID_ByDateTime(
        QWidget* AOwner, int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE);

    // The lists' related-records menu and the goods dialog's button open
    // this window; main() calls it through the documents screens' setup.
    static void Install();
};
