#pragma once
// A stock correction: the user's counted balance of one goods becomes its
// balance, with a ledger row of kind saCorrectStockQty. The balance the
// user saw must still be the one stored, or nothing is written.

#include "inventory/model/JxcStock.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TAnyDB;

struct TJxcStockCorrectRequest {
    int GoodsID = 0;
    double OldQty = 0; // the balance the dialog showed
    double NewQty = 0; // the counted balance
    TDateTime CreationDateTime = 0; // 0: now
    QString Remark;
};

// One stored ledger row as the stock dialogs show it.
struct TJxcStockChangeView {
    TJxcStockChange Row;
    // Correction rows: the stored name and specs, with the goods list's
    // name after it when that differs; other rows: the cached goods' name
    // and specs (empty when the goods is gone).
    QString GoodsText;
    QString DocText; // purchase or sales number
    QString FriendName; // supplier or customer
};

class TJxcStockCorrect {
public:
    TJxcStockCorrect() = delete;
    static constexpr int RemarkSize = 50;

    // An edit's text as a quantity (a number or a package text, as the
    // sales line reads it, to the balance's places); false with the
    // refusal naming the field and what was typed.
    static bool ReadQty(const QString& AText, const QString& AFieldName, double& AQty, QString& AError);
    // The counted balance typed: a quantity the goods' balance column keeps
    // (t_Jxc_Goods.StockQty, NUMERIC(15,5)); beyond it refused naming the
    // field and its bounds.
    static bool ReadNewQty(const QString& AText, const QString& AFieldName, double& AQty, QString& AError);
    // The increase typed: a quantity whose balance from AOld that column
    // keeps; otherwise refused naming the field and the increases it takes.
    static bool ReadIncQty(
        const QString& AText, const QString& AFieldName, double AOld, double& AQty, QString& AError);
    // Within what the goods' balance column keeps.
    static bool FitsStockQty(double AQty);
    // The linked entries: increase from the counted balance and back.
    static double IncFromNew(double AOld, double ANew);
    static double NewFromInc(double AOld, double AInc);

    // One transaction: the balance read under the goods lock must equal
    // OldQty; then the ledger row (Qty0, TakeQty, Qty1) and the new balance.
    // AError: the message for the user. AChangeID: the new ledger key.
    [[nodiscard]] static bool Save(TAnyDB& ADB, const TJxcStockCorrectRequest& ARequest,
        QString* AError = nullptr, int* AChangeID = nullptr);
    // False for a key below 1 or no such row.
    static bool LoadView(int AChangeID, TJxcStockChangeView& AView);
    // Only the remark of an existing ledger row (at most RemarkSize).
    [[nodiscard]] static bool SaveRemark(
        TAnyDB& ADB, int AChangeID, const QString& ARemark, QString* AError = nullptr);
};
