#pragma once
// Opening modules, dialogs and statistics windows by a fixed name: the
// openers of TBusinessModules, and the data module TDmBusinessModules that
// holds them as named actions for menus and for the links of the home pages
// ("#ActionName=Sales").
//
// Openers of windows that belong to other subsystems call the function those
// subsystems register under the opener's name (RegisterOpener); until one is
// registered the opener says that the function is not installed.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;

class TBusinessModules {
public:
    TBusinessModules() = delete;

    // Shown by an opener whose function is not registered.
    static QString NotInstalledText(); // "本功能尚未安装。"

    // The function an opener calls, under the opener's name
    // ("Show_Stat_SalesSummaryByYear"); an empty function removes it.
    static void RegisterOpener(const QString& AOperationName, std::function<void()> AOpener);
    static bool IsOpenerRegistered(const QString& AOperationName);
    // The names of the openers that call a registered function.
    static QStringList OpenerNames();
    // The names the openers below call.
    static QStringList CalledOpenerNames();

    // Module tabs.
    static void Show_SlipPrinter_Express();
    static void Show_SlipPrinter_Ewb();
    static void Show_Tab_P2();
    static void Show_Tab_GeneralBill();
    static void Show_Tab_ChatHelper();
    static void Show_Tab_Jxc();
    static void Show_Friend_Customer();
    static void Show_Friend_Supplier(); // purchase permission first
    static void Show_Sales();
    static void Show_Purchase(); // purchase permission first
    static void Show_Return();
    static void Show_Production();

    // Windows of the waybill side.
    static void Show_SlipPrinter_ExpressTrack();
    // Today's print records, to fill in waybill numbers ("补填单号").
    static void Show_SlipPrinter_RecentExpressTrack();
    static void Show_SlipPrinter_1006_ShippingLabel();
    static void Show_SlipPrinter_2001_ZhiPiao();
    static void Show_SlipPrinter_2002_JinZhangDan();
    static void Show_SlipPrinter_2003_TuoShou();
    static void Show_SlipPrinter_2004_XJJKD();
    static void Show_SlipPrinter_2021_JieSuanYeWu();
    static void Show_SlipPrinter_2022_HuiKuanDan();
    static void Show_SlipPrinter_3001_Receipt();
    static void Show_SlipPrinter_3003_Payment();
    static void Show_SlipPrinter_5001_GoodsMaterialLabel();

    // Windows and dialogs of the inventory side.
    static void Show_Goods();
    static void Show_Goods_Stock();
    static void Show_JxcIndustrySetting(); // "进销存设置"
    static void Show_Income_All(); // income permission first
    static void Show_Sales_BatchCollect();
    static void Show_Sales_BatchStockOut();
    static void Show_Sales_BatchInvoice();
    static void Show_Purchase_BatchPay();
    static void Show_Purchase_BatchStockIn();
    static void Show_Purchase_BatchInvoice();

    // Statistics (statistics permission first).
    static void Show_Stat_SalesSummaryByYear();
    static void Show_Stat_SalesSummaryByMonth();
    static void Show_Stat_SalesSummaryByDay();
    static void Show_Stat_PurchaseSummaryByYear();
    static void Show_Stat_PurchaseSummaryByMonth();
    static void Show_Stat_PurchaseSummaryByDay();
    static void Show_Stat_PurchaseSummaryByFriend();
    static void Show_Stat_GoodsSalesSummaryByGoods();
    static void Show_Stat_GoodsPurchaseSummaryByGoods();
    static void Show_Stat_GoodsLowerLimitAlarm();
    static void Show_Stat_SalesSummaryByFriend();
    static void Show_Stat_SalesSummaryBySalesMan();

    // Entry points without behaviour.
    static void Show_Tab_Catcher() { }
    static void Show_Sales_UnCollect() { }
    static void Show_Sales_UnStockOut() { }
    static void Show_Sales_UnInvoice() { }
    static void Show_Sales_CollectionRecords() { }
    static void Show_Sales_StockOutRecords() { }
    static void Show_Sales_InvoiceRecords() { }
    static void Show_Purchase_UnPay() { }
    static void Show_Purchase_UnStockIn() { }
    static void Show_Purchase_UnInvoice() { }
    static void Show_Purchase_PaymentRecords() { }
    static void Show_Purchase_StockInRecords() { }
    static void Show_Purchase_InvoiceRecords() { }
};

// The openers as named actions, in seven action lists. An action's object
// name is its identity; some actions have no execute handler.
class TDmBusinessModules : public QObject {
    Q_OBJECT
public:
    explicit TDmBusinessModules(QObject* AOwner = nullptr);
    ~TDmBusinessModules() override;

    QObject* ActionList_SlipPrinter = nullptr;
    QObject* ActionList_Friend = nullptr;
    QObject* ActionList_Stat = nullptr;
    QObject* ActionList_SalesPurchaseGoods = nullptr;
    QObject* ActionList_Income = nullptr;
    QObject* ActionList_Production = nullptr;
    QObject* ActionList_JxcOther = nullptr;

    // The action with that object name, ignoring case; null when none.
    QAction* FindAction(const QString& AComponentName) const;
    // The action a caller's name stands for: the name itself, then with the
    // prefixes "Action_", "Action_SlipPrinter_", "Action_Friend_",
    // "Action_Sales_", "Action_Purchase_", "Action_Goods_", "Action_Income_",
    // "Action_Production_", "Action_JxcOther_", "Action_Stat_", first found.
    QAction* FindAction_ByActionName(const QString& AActionName) const;
    bool HasExecuteHandler(const QAction* AAction) const;
    // Every action, in creation order.
    QList<QAction*> Actions() const { return FActions; }

    // Runs the named action when it exists and has a handler; false (and
    // nothing shown) otherwise.
    bool TryExecuteAction(const QString& AActionName);
    // The same, but a failure shows why (error box "错误"): no handler, a
    // program older than ASupportVersion (the version the caller was told
    // knows the action), or no such action.
    bool TryExecuteAction_WithSupportVersion(const QString& AActionName, double ASupportVersion);

private:
    QAction* Add(QObject* AList, const QString& AName, std::function<void()> AHandler);

    QList<QAction*> FActions;
    QHash<QString, QAction*> FByLowerName;
    QHash<const QAction*, std::function<void()>> FHandlers;
};

// The process-wide data module, created on first use and owned by the
// application object; the slot is the global itself (tests set their own).
TDmBusinessModules* DmBusinessModules();
TDmBusinessModules*& DmBusinessModulesSlot();
