#pragma once
// The block kinds: text blocks (tick, date-time, money, number, text) with
// the text drawers, the barcode block, and the graphic blocks (picture,
// line, rectangle).

#include "bill/model/BarcodeSymbol.h"
#include "bill/model/Block.h"
#include "bill/model/BlockTextFormat.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>

namespace textblocks_detail {
struct TDeviceLayout;
} // namespace textblocks_detail

class TTextBlock : public TDataBlock {
public:
    using TDataBlock::TDataBlock;
    bool IsTextBlock() const override { return true; }
    bool IsLessArea() const override { return FIsLessArea; }
    void SetIsLessArea(bool V) override { FIsLessArea = V; }
    void DrawToCanvas(TDrawParams& DP) override;
    // Prefix, output, suffix.
    QString TextToDraw() const;
    // Its text as last laid out for a device, kept by the text drawers for
    // the next drawing of the same text (a batch's sender on every page).
    std::shared_ptr<textblocks_detail::TDeviceLayout> LastDeviceLayout;
    // True when its last drawing on paper met the page's edge and had to
    // make the text smaller than can be read (under 6 pt) to keep it whole.
    bool IsUnreadableOnPaper() const { return FUnreadableOnPaper; }
    // True when its last drawing on paper printed text in its own font of
    // under 6 pt (a size typed in the font dialogs).
    bool IsSmallFontOnPaper() const { return FSmallFontOnPaper; }
    // Where its last drawing on paper put its text: a rectangle a line (a
    // character in cells), in the page's pixels.
    QList<QRectF> DrawnOnPaper;

protected:
    void WriteStyleItems(TConfigLine& C) const override;
    void ReadStyleItems(const TConfigLine& C) override;
    bool FIsLessArea = false;

private:
    // The text word-wrapped at screen resolution (what paper grows to),
    // kept for the next page that prints the same text.
    QRect ScreenMeasure(const QString& AText, int AWidth);
    struct TScreenMeasure {
        QString Text;
        QFont Font;
        int Width = -1;
        int PPI = 0;
        QRect Rect;
    };
    TScreenMeasure FScreenMeasure;
    bool FUnreadableOnPaper = false;
    bool FSmallFontOnPaper = false;
};

class TTextBlock_Check : public TTextBlock {
public:
    using TTextBlock::TTextBlock;
    QString GetOutputText() const override;
};

class TTextBlock_Text : public TTextBlock {
public:
    using TTextBlock::TTextBlock;
    QString GetOutputText() const override { return FField ? FField->AsString() : QString(); }
};

class TTextBlock_Number : public TTextBlock {
public:
    using TTextBlock::TTextBlock;
    QString GetOutputText() const override { return FField ? FField->AsString() : QString(); }
};

class TTextBlock_Money : public TTextBlock {
public:
    using TTextBlock::TTextBlock;
    QString GetOutputText() const override;
    QString CurrencySign() const { return FCurrencySign; }
    void SetCurrencySign(const QString& V);
    int FormatID() const { return FFormatID; }
    void SetFormatID(int V);

protected:
    void WriteKindItems(TConfigLine& C) const override;
    void ReadKindItems(const TConfigLine& C) override;

private:
    QString FCurrencySign;
    int FFormatID = 0;
};

class TTextBlock_DateTime : public TTextBlock {
public:
    using TTextBlock::TTextBlock;
    QString GetOutputText() const override;
    TDateTimePart Part() const { return FPart; }
    void SetPart(TDateTimePart V);
    int FormatID() const { return FFormatID; }
    void SetFormatID(int V);
    QString Part_AsEnglishName() const;
    void SetPart_AsEnglishName(const QString& V);
    QString GetFieldNameWithChsSuffix() const;

protected:
    QString ConfigName() const override;
    void WriteKindItems(TConfigLine& C) const override;
    void ReadKindItems(const TConfigLine& C) override;

private:
    TDateTimePart FPart = dtDateTime;
    int FFormatID = 0;
};

class TDateTimePartProcedure {
public:
    TDateTimePartProcedure() = delete;
    static QString GetChsSuffix_Sys(TDateTimePart APart);
    static QString EnglishName(TDateTimePart APart);
    static TDateTimePart GetPart_ByFieldNameSuffix(const QString& AName);
    static QString TryDeleteChsSuffix(const QString& S);
    static QString GetDateTimePartString(TDateTimePart APart, TDateTime ADateTime);
};

class TDataBlock_BarCode : public TDataBlock {
public:
    using TDataBlock::TDataBlock;
    QString GetOutputText() const override { return FField ? FField->AsString() : QString(); }
    bool TextVisible() const { return FTextVisible; }
    void SetTextVisible(bool V);
    void DrawToCanvas(TDrawParams& DP) override;
    void DrawToCanvas_3(TDrawParams& DP);
    // The code drawn: the value, or, on screen only, eleven zeros when it is empty.
    QString CodeToDraw() const;
    TBarcodeSymbol MakeSymbol() const;
    // A value the symbol cannot carry (a letter beyond ASCII): no bars at all.
    bool CannotPrint() const;

protected:
    void WriteStyleItems(TConfigLine& C) const override;
    void ReadStyleItems(const TConfigLine& C) override;

private:
    bool FTextVisible = true;
};

class TBarCodeUtils {
public:
    TBarCodeUtils() = delete;
    // The largest module of 1..5 pixels whose symbol still fits the width;
    // false (module and width 0) when not even 1 fits.
    static bool GetMaxModuleAndWidth(
        TBarcodeSymbol& ABarCode, QPainter& ACanvas, int& AMaxWidth, int& AMaxModule, const QRect& ARect);
};

class TGraphicBlock_Image : public TGraphicBlock {
public:
    using TGraphicBlock::TGraphicBlock;
    QByteArray FStream; // the picture file's bytes
    void DrawToCanvas(TDrawParams& DP) override;
    // The picture when the bytes are a bitmap, JPEG or PNG; null otherwise.
    QImage Picture() const;

protected:
    QString ConfigData() const override;
    void ReadKindItems(const TConfigLine& C) override;
};

class TGraphicBlock_Line : public TGraphicBlock {
public:
    using TGraphicBlock::TGraphicBlock;
    int LineWidth() const { return qMin(Width(), Height()); }
    int LineLength() const { return qMax(Width(), Height()); }
    void SetLineWidth(int V);
    void SetLineLength(int V);
    void DrawToCanvas(TDrawParams& DP) override;
};

class TGraphicBlock_Rectangle : public TGraphicBlock {
public:
    using TGraphicBlock::TGraphicBlock;
    int BorderWidth = 0;
    int RoundAngle = 0;
    bool IsAtBorder(int XX, int YY) const;
    bool IsAtBlankSpace(int XX, int YY) const { return !IsAtBorder(XX, YY); }
    bool AcceptsPress(const QPoint& APos) const override;
    void DrawToCanvas(TDrawParams& DP) override;

protected:
    void WriteKindItems(TConfigLine& C) const override;
    void ReadKindItems(const TConfigLine& C) override;
};

// Text drawing into a rectangle of the destination canvas.
class TTextDrawUtils {
public:
    TTextDrawUtils() = delete;
    // Cells when the block has at least as many cells as characters, else
    // normal; in AFont when given, else the block's.
    static void DrawText(TBlock* ABlock, QPainter& ACanvas, TDrawDestination ADrawDestination,
        const QString& AText, const QRect& ARect, const QFont* AFont = nullptr);
    // The lines a block's text is drawn in on the designer's screen, AWidth
    // screen pixels wide (paper breaks at the same characters).
    static QStringList ScreenLines(const TBlock& ABlock, const QString& AText, int AWidth);
};

class TBorderDrawUtils {
public:
    TBorderDrawUtils() = delete;
    static const QColor SkyBlue;
    static void DrawTiledCellLine(TBlock* ABlock, QPainter& ACanvas);
    static void DrawBorder_Blue(TBlock* ABlock, QPainter& ACanvas);
    static void DrawBorder_Red(TBlock* ABlock, QPainter& ACanvas);
    static void FillEmptyCross(TBlock* ABlock, QPainter& ACanvas);
};
