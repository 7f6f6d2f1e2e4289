#pragma once
// Blocks: the printable elements laid over a paper form (text, money,
// number, date-time, tick, barcode, picture, line, rectangle). A block keeps
// its place in millimetres with the screen pixels those gave when last set,
// stores itself as one config line, and draws itself for screen, JPEG and
// printer (DrawToCanvas). Blocks are plain objects: the bill panel widget
// paints them and routes the mouse to them.

#include "bill/model/BillField.h"
#include "bill/model/DrawParams.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class TBillSheet;
class TConfigLine;
class TBlock;

enum THorAlign { haAuto, haLeft, haCenter, haRight };

// The text style of a block: cells, prefix and suffix, alignment; the font
// itself lives in the block.
class TBlockCommonStyles {
public:
    explicit TBlockCommonStyles(TBlock* ABlock);

    QString FontName() const;
    void SetFontName(const QString& V);
    int FontSize() const;
    void SetFontSize(int V);
    bool FontIsBold() const;
    void SetFontIsBold(bool V);
    bool FontIsItalic() const;
    void SetFontIsItalic(bool V);
    THorAlign HorAlign() const { return FHorAlign; }
    void SetHorAlign(THorAlign V);
    int CellCount() const { return FCellCount; }
    void SetCellCount(int V);
    double CellSpaceMM() const { return FCellSpaceMM; }
    void SetCellSpaceMM(double V);
    int CellSpace_ScreenPx() const
    {
        return TMyUtil::RoundHalfEven(TMyUtil::ScreenPPI() * FCellSpaceMM / 25.4);
    }
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString& V);
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString& V);

private:
    int FCellCount = 0;
    QString FPrefix;
    THorAlign FHorAlign = haAuto;
    double FCellSpaceMM = 0;
    QString FSuffix;
    TBlock* FBlock;
};

class TBlock {
public:
    explicit TBlock(TBillSheet* AOwner);
    virtual ~TBlock();
    TBlock(const TBlock&) = delete;
    TBlock& operator=(const TBlock&) = delete;

    TBillSheet* Owner() const { return FOwner; }
    TBlockKindType BlockKindType = bkUnknown;

    // Live bounds in screen pixels, relative to the panel.
    QRect Bounds() const { return FBounds; }
    void SetBounds(const QRect& R);
    int Left() const { return FBounds.x(); }
    int Top() const { return FBounds.y(); }
    int Width() const { return FBounds.width(); }
    int Height() const { return FBounds.height(); }
    void SetLeft(int V) { SetBounds(QRect(V, Top(), Width(), Height())); }
    void SetTop(int V) { SetBounds(QRect(Left(), V, Width(), Height())); }
    void SetWidth(int V) { SetBounds(QRect(Left(), Top(), V, Height())); }
    void SetHeight(int V) { SetBounds(QRect(Left(), Top(), Width(), V)); }
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    bool Visible = true;

    double LeftMM() const;
    double TopMM() const;
    double WidthMM() const;
    double HeightMM() const;
    void SetLeftMM(double V);
    void SetTopMM(double V);
    void SetWidthMM(double V);
    void SetHeightMM(double V);
    int DPI96_Left() const;
    int DPI96_Top() const;
    int DPI96_Width() const;
    int DPI96_Height() const;
    void SetDPI96_Left(int V) { SetLeftMM(V / 96.0 * 2.54 * 10); }
    void SetDPI96_Top(int V) { SetTopMM(V / 96.0 * 2.54 * 10); }
    void SetDPI96_Width(int V) { SetWidthMM(V / 96.0 * 2.54 * 10); }
    void SetDPI96_Height(int V) { SetHeightMM(V / 96.0 * 2.54 * 10); }

    // The font as stored ("宋体" stays "宋体"); DrawFont maps the family to an
    // installed CJK family for drawing.
    QFont Font;
    QColor FontColor = Qt::blue;
    QFont DrawFont() const;
    TBlockCommonStyles& Styles() { return *FStyles; }
    const TBlockCommonStyles& Styles() const { return *FStyles; }

    QString BlockKindName() const;
    static QString KindName(TBlockKindType AKind);
    // "Label" means Text; otherwise the kind of that name, any case.
    static TBlockKindType KindByName(const QString& AName);
    // The block's line as stored: a block the boundary check brought onto
    // the paper keeps its design's place there.
    QString ConfigLineString() const;
    void SetProperties_ByConfigLine(const TConfigLine& AConfigLine);
    // Where the boundary check shows and prints a block its design has off
    // the paper. Only what the user changes is stored: until the block is
    // moved or sized again, its line keeps the design's place.
    void MoveOntoPaper(const QPoint& ATopLeft);
    // Shown away from its design's place by the boundary check; the place
    // it goes back to when the paper holds it again.
    bool IsMovedOntoPaper() const { return FMovedOntoPaper; }
    QRect DesignBounds() const { return FMovedOntoPaper ? QRect(FDesignPlace, FBounds.size()) : FBounds; }

    bool IsOverlaped() const { return FIsOverlaped; }
    void SetIsOverlaped(bool V);
    virtual bool IsLessArea() const { return false; }
    virtual void SetIsLessArea(bool) { }
    virtual bool IsDataBlock() const { return false; }
    virtual bool IsTextBlock() const { return false; }
    virtual bool IsGraphicBlock() const { return false; }

    void InitPositionAndSize_ForAdd();
    QRect GetDestRectForPrinterCanvas(int ALeftMarginPx, int ATopMarginPx, bool APaperEnterIsIsHorizontal,
        double XRate, double YRate) const;
    // Screen painting: the painter's origin is the block's top-left corner.
    void Paint(QPainter& APainter);
    virtual void DrawToCanvas(TDrawParams& DP) { }
    virtual void Init_ByDefinition(const QStringList&) { }
    void Repaint();

    // Designer mouse handling, points in block pixels (see TBillPanel).
    void MouseDown(Qt::MouseButton AButton, const QPoint& APos, bool AFollowsDblClick);
    void MouseMove(Qt::MouseButtons AButtons, const QPoint& APos, bool ANoSnap);
    void MouseUp();
    bool IsDragging() const { return FIsDragging; }
    virtual bool AcceptsPress(const QPoint& APos) const { return true; }

protected:
    // Items of the config line in their stored order: kind, name, millimetres,
    // 96-DPI pixels, styles, the kind's own items, the field's value.
    virtual QString ConfigName() const { return QString(); }
    virtual void WriteStyleItems(TConfigLine&) const { }
    virtual void WriteKindItems(TConfigLine&) const { }
    virtual QString ConfigData() const { return QString(); }
    virtual void ReadStyleItems(const TConfigLine&) { }
    virtual void ReadKindItems(const TConfigLine&) { }

    QPoint FPointWhenStartDrag;
    bool FJustDblClick = false;
    bool FIsOverlaped = false;
    double FLeftMM = 0, FTopMM = 0, FWidthMM = 0, FHeightMM = 0;
    int FLeftPx = 0, FTopPx = 0, FWidthPx = 0, FHeightPx = 0;
    std::unique_ptr<TBlockCommonStyles> FStyles;
    bool FIsDragging = false;

private:
    // Millimetres of a side: as set while its pixels are those they gave.
    static double MMOf(int APx, int ASetPx, double ASetMM);
    TBillSheet* FOwner;
    QRect FBounds {20, 20, 200, 20};
    bool FMovedOntoPaper = false;
    QPoint FDesignPlace;
};

class TDataBlock : public TBlock {
public:
    using TBlock::TBlock;
    bool IsDataBlock() const override { return true; }
    QString FLastOutputText;
    TBillField* FField = nullptr; // owned by the sheet's field list
    QString BlockName;
    virtual QString GetOutputText() const { return QString(); }

protected:
    // The "Name" item (a date-time block adds its part's suffix).
    QString ConfigName() const override;
    QString ConfigData() const override { return FField ? FField->DataStringAsBase64() : QString(); }
};

class TGraphicBlock : public TBlock {
public:
    using TBlock::TBlock;
    bool IsGraphicBlock() const override { return true; }
};

using TBlockRefList = std::vector<TBlock*>;

class TBlockList {
public:
    int Count() const { return int(FItems.size()); }
    TBlock* operator[](int i) const { return FItems[size_t(i)].get(); }
    TBlock* Add(std::unique_ptr<TBlock> ABlock);
    bool Remove(TBlock* ABlock); // frees it
    void Clear() { FItems.clear(); }
    int IndexOf(const TBlock* ABlock) const;

    TDataBlock* Find_ByName(const QString& ABlockName) const;
    int GetCount_ByFieldName(const QString& AFieldName) const;
    bool PickList_All(TBlockRefList& ABlockList) const;
    bool PickList_DataBlock(TBlockRefList& ABlockList) const;
    TBlockRefList CopyListRef() const;

private:
    std::vector<std::unique_ptr<TBlock>> FItems;
};
