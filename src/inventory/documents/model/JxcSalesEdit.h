#pragma once
// What the sales order dialog does with its order, without the window: a
// new order, a copy of a quotation or an earlier order, the customer
// snapshot, the profit and the save (TJxcSalesSave: order, lines, states,
// the customer carried over and the log row in one transaction).

#include <QString>
#include <QStringList>

class TJxcSales;

class TJxcSalesEdit {
public:
    TJxcSalesEdit() = delete;
    // An empty order shown with the next free key, dated now, stamped with
    // the employee logged in, with the customer's snapshot when cached.
    static void NewOrder(TJxcSales& AOrder, int AFriendID);
    // The header of a quotation: customer snapshot, quantity, money, mode,
    // carrier and both remarks; false when it does not exist.
    static bool CopyFromQuotation(TJxcSales& AOrder, int AQuotationID);
    // The header of an earlier order; not its mode, salesman, kind, other
    // cost, waybill, package count, invoice wish nor any state. False when
    // it does not exist.
    static bool CopyFromSales(TJxcSales& AOrder, int ASalesID);
    // FriendID, FriendName, Address, ContactName and PhoneNumbers of the
    // cached customer; false (nothing changed) when it is not cached.
    static bool ApplyFriend(TJxcSales& AOrder, int AFriendID);

    // GoodsMoney − GoodsCostMoney − OtherCostMoney, exact to 5 places.
    static double Profit(const TJxcSales& AOrder);
    // The other cost that makes the profit AProfit.
    static double OtherCost_ForProfit(const TJxcSales& AOrder, double AProfit);

    // Saves the order with its lines. AModifyingSalesID: 0 for an order
    // never saved (its key is taken inside the insert), else its key; set
    // to the stored key on success. False with AError, nothing written.
    [[nodiscard]] static bool Save(TJxcSales& AOrder, int& AModifyingSalesID, QString& AError);
};

// What the sales dialog's drop-downs offer. The user's own list (the large
// texts "JxcSales_...") makes a fixed list: an empty item, then its lines.
// Otherwise the values used so far, added to the designed items.
struct TJxcChoiceList {
    QStringList Items;
    bool Fixed = false; // no free typing
};

class TJxcSalesChoices {
public:
    TJxcSalesChoices() = delete;
    // The 200 most used modes, sorted: more than 100 replace the designed
    // items, fewer are added without repeats.
    static TJxcChoiceList TransactionModes(const QStringList& ADesigned);
    // The 200 most used names in use order; of more than 100 the empty,
    // the long (9 or more characters), the one-character and the numeric
    // ones (waybill numbers typed in) are left out.
    static TJxcChoiceList LogisticsNames(const QStringList& ADesigned);
    static TJxcChoiceList SalesKinds(const QStringList& ADesigned);
    static TJxcChoiceList SalesMen(const QStringList& ADesigned);
    static TJxcChoiceList RemarksForPrint(const QStringList& ADesigned);
    // The combined search's lists: "[全部]", the user's own list and an
    // empty item when there is one, then the values used so far.
    static QStringList SearchTransactionModes();
    static QStringList SearchLogisticsNames();
    static QStringList SearchSalesKinds();
    static QStringList SearchSalesMen();
    // The pure rules, for values already read.
    static QStringList SearchItems(const QString& AOwnText, const QStringList& AUsed);
    static TJxcChoiceList FromOwnList(const QString& AOwnText);
    static QStringList Merge(const QStringList& ADesigned, const QStringList& AUsed, bool AReplaceOver100);
    static QStringList CleanLogisticsNames(const QStringList& AUsed);
};
