#pragma once
// The numbers of the inventory windows read as the sales line reads them:
// a quantity is a number or a package text ("3箱*12+5",
// TPackageQtyUtils::ReadTypedQty), a price or an amount a decimal the
// columns can store (TJxcDecimal::ReadTyped). A field or cell that cannot
// be read says so with what was typed, and nothing is stored.

#include <QList>
#include <QString>

class QWidget;
struct TJxcTypedQtyEntry;
class TDBGridEh;
struct TTypedQty;

class TJxcTypedNumbers {
public:
    TJxcTypedNumbers() = delete;

    // The grid's number cell of that field reads a quantity and stores its
    // pieces.
    static void SetQtyCell(TDBGridEh* AGrid, const QString& AFieldName);
    // The grid's number cell of that field reads a price within the one bound
    // of a typed price (TJxcDecimal::PricePrecision).
    static void SetPriceCell(TDBGridEh* AGrid, const QString& AFieldName);

    // The field's text as a price or an amount for a NUMERIC(APrecision,
    // AScale) column; refused, the user is told and the field brought
    // forward (TTypedEdit::Refuse).
    static bool ReadMoney(
        QWidget* AField, const QString& AFieldName, double& AValue, int APrecision = 18, int AScale = 5);
    // The field's text as an amount of money for the ledger, to the cent
    // (TJxcDecimal::ReadTypedCents); the field then shows the amount taken.
    static bool ReadCents(QWidget* AField, const QString& AFieldName, double& AValue);
    // The field's text as a price, within the one bound of a typed price.
    static bool ReadPrice(QWidget* AField, const QString& AFieldName, double& AValue);
    // The field's text as a quantity; refused, as ReadMoney.
    static bool ReadQty(QWidget* AField, const QString& AFieldName, TTypedQty& AValue);
    // Typed quantities that may be a scanner's slip (TJxcScanLikeQty) asked
    // about, Enter answering 否; 否 brings AField forward. True: store them.
    static bool ConfirmQty(QWidget* AField, const QList<TJxcTypedQtyEntry>& AEntries);
};
