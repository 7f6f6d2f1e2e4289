#pragma once
// One-dimensional barcode symbols as rows of modules, drawn with a module
// width and a height in modules, with the encoded text centred below.
// GS1-128 (EAN-128) is our own Code 128 with FNC1 after the start character,
// because zint's GS1 input rules refuse plain waybill numbers (they ask for
// bracketed application identifiers); Code 39 and plain Code 128 come from zint.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

enum TBarcodeKind { bcCode39, bcCode128, bcEan128 };

class TBarcodeSymbol {
public:
    TBarcodeSymbol(TBarcodeKind AKind, const QString& ACode);

    TBarcodeKind Kind() const { return FKind; }
    QString Code() const { return FCode; }
    // False when the code cannot be encoded (FModules then empty).
    bool IsValid() const { return !FModules.isEmpty(); }
    // Dark and light modules from the first bar to the last, no quiet zones.
    const QVector<bool>& Modules() const { return FModules; }
    int ModuleCount() const { return FModules.size(); }

    // Drawing settings: module width in device pixels (or any unit the
    // painter draws in), bar height in modules, the text below the bars.
    double Module = 1;
    int HeightModules = 30;
    bool ShowText = true;
    QFont TextFont;
    QColor Color = Qt::black;

    // Width of the drawn symbol: the bars, or the text when it is wider.
    double DrawnWidth(QPainter& APainter) const;
    // Draws at (AX, AY): bars from the top, the text centred below them.
    void Draw(QPainter& APainter, double AX, double AY) const;

    // The Code 128 values of a code with FNC1 after the start (start,
    // FNC1, data, check character, stop); empty when a character cannot be
    // encoded (only ASCII 32..126 can).
    static QVector<int> Ean128Values(const QString& ACode);
    static QVector<bool> Code128ModulesOf(const QVector<int>& AValues);

private:
    TBarcodeKind FKind;
    QString FCode;
    QVector<bool> FModules;
};

class TBarCodeFactory {
public:
    TBarCodeFactory() = delete;
    // GS1-128 with the automatic check digit off (the code is taken as is).
    static TBarcodeSymbol CreateBarcode_EAN128(const QString& ACode)
    {
        return TBarcodeSymbol(bcEan128, ACode);
    }
};
