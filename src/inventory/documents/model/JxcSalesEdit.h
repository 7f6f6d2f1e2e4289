#pragma once
// What the sales order dialog does with its order, without the window: a
// new order, a copy of a quotation or an earlier order, the customer
// snapshot, the profit and the save (TJxcSalesSave: order, lines, states,
// the customer carried over and the log row in one transaction).

#include <QString>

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
    static bool Save(TJxcSales& AOrder, int& AModifyingSalesID, QString& AError);
};
