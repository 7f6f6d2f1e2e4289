#pragma once
// The bill as a model: the bill kind's fields, the template's blocks in
// stored order with their stacking order, the paper picture and size, the
// designer's active block, goods money, overlap and boundary checks, and the
// drawing of all blocks into the JPEG preview or onto a printer. The bill
// panel widget (TBillPanel) shows one sheet; tests and batch printing use a
// sheet without any widget.

#include "bill/model/BillField.h"
#include "bill/model/Block.h"
#include "bill/model/BlockTextFormat.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <map>
#include <vector>

#include <functional>

class QIODevice;
class QPagedPaintDevice;
class TBill;

class TBillSheet {
public:
    TBillSheet();
    ~TBillSheet();
    TBillSheet(const TBillSheet&) = delete;
    TBillSheet& operator=(const TBillSheet&) = delete;

    int BillID = 0;
    int TemplateID = 0;
    TBillFieldList Fields;
    TBlockList Blocks;
    double MarginLeftMM = 0;
    double MarginTopMM = 0;
    double ExpandPaperWidthMM = 0;
    double ExpandPaperHeightMM = 0;

    // Paper size; setting it sizes the sheet to the screen pixels it gives.
    double PaperWidthMM() const { return FPaperWidthMM; }
    double PaperHeightMM() const { return FPaperHeightMM; }
    void SetPaperWidthMM(double V);
    void SetPaperHeightMM(double V);
    QSize Size() const { return FSize; }
    void SetSize(const QSize& S);
    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    bool IsLargePaper() const;
    bool IsSmallPaper() const { return !IsLargePaper(); }

    const QImage& PaperImage() const { return FImageBG; }
    // "230 × 127 mm": the designed size, whole millimetres without decimals.
    QString PaperSizeText() const;
    // Screen and preview only, never on paper: without a paper picture the
    // paper's edge and size are drawn so that blocks can be placed on it.
    bool ShowsPaperOutline() const;
    void PaintPaperOutline(QPainter& APainter) const;
    bool LoadJpgFromFile(const QString& AFilePath);
    void ClearImage();

    // Events the widget (or a caller) sets.
    std::function<void(TBlock*)> OnRepaint; // a block, or null for all
    std::function<void(TBlock*, bool&)> OnAllowUnlock; // a locked block is dragged
    std::function<void()> OnActiveBlockChanged;
    std::function<void()> OnLockChanged;
    std::function<void(TBlock*)> OnBlockDblClick;
    // The characters a column keeps of a field's value when the bill is
    // printed (0: none keeps it in a column); its block's editor takes no more.
    std::function<int(const TBillField&)> StoredLengthOf;

    TBlock* ActiveBlock() const { return FActiveBlock; }
    void SetActiveBlock(TBlock* ABlock);
    bool IsHoldLastActive = false;
    // One lock flag for the whole program (kept in the options).
    bool IsLockBlocks() const;
    void SetIsLockBlocks(bool V);

    // Template text and values.
    QString BlocksConfig() const;
    void SetBlocksConfig_WhenStart(const QString& AText);
    void SetBlocksConfig_WhenSwitch(const QString& AText);
    void SetBlocksConfig_WhenReset(const QString& AText);
    QString BlocksValues() const { return Fields.ValuesText(); }
    void SetBlocksValues(const QString& AText) { Fields.SetValuesText(AText); }
    QString BlocksValues_VisibleOnly() const;
    bool CreateFields_ByResName(const QString& AResName);
    // The fields of a bill kind (addresses, goods, its own), no blocks.
    void CreateFields_ForBill(const TBill& ABill);

    // Designer additions.
    TDataBlock* AddBlock_ByFieldName(const QString& AFieldName);
    TDataBlock* AddBlock_ByFieldName_WithDateTimePart(const QString& AFieldName, TDateTimePart APart);
    TBlock* AddBlockAndCreateTempField(TBlockKindType AKind);
    // Binds a data block to a new custom field of its type (named or not).
    TBillField* CreateCustomField(TDataBlock* ABlock, const QString& AName);
    // Moves a newly added block to the next free place below the block added
    // before it (a new column when the paper's bottom is reached).
    void PlaceAddedBlock(TBlock* ABlock);
    // Where a block of ASize goes on paper APaper: below AAfter when given
    // (same column), else from the top left; rows go down, then columns go
    // right; never over a rectangle in ATaken and always inside the paper.
    // With no free place, the top left corner.
    static QPoint FindPlaceForAdd(
        const QSize& APaper, const QSize& ASize, const QRect* AAfter, const std::vector<QRect>& ATaken);

    // Whether the user changed the design since it was last loaded or saved:
    // the blocks' lines in one form (their values of the bill's own fields
    // left out) against those of then. The one test before a design is
    // stored on a close, a leave or a print: a window that only showed a
    // template never writes it, so its check code stays the published one.
    bool IsDesignChanged() const;
    void MarkDesignSaved();

    // Queries.
    bool IsVisibleField(const TBillField* AField) const;
    bool IsVisibleFieldName(const QString& AFieldName) const;
    bool IsExistBlock_ByFieldName(const QString& AFieldName) const { return IsVisibleFieldName(AFieldName); }
    bool IsExistBlock_ByBlockName(const QString& ABlockName) const;
    int GetReferenceCount_ByField(const TBillField* AField) const;
    QString GetVisibleFieldValueAsString(const QString& AFieldName) const;
    double GetVisibleFieldValueAsDouble(const QString& AFieldName) const;
    // The names of the shown barcodes whose value no bars can carry: the
    // page prints without them, so the print names them first.
    QStringList UnprintableBarcodes() const;
    template <class T> T* GetActiveBlockAsClass() const { return dynamic_cast<T*>(FActiveBlock); }
    TBlock* FindSmallBlock_UnderBigRectangle(int XX, int YY, const TBlock* ABigRectangleBlock) const;
    // The topmost visible block under a point, or none.
    TBlock* BlockAt(const QPoint& P) const;

    // Maintenance.
    int DeleteFields_NonReference();
    void ClearOtherCheckBlocks(TDataBlock* ACheckedBlock);
    bool CheckIsOverlaped();
    // Shows every block that lies partly off the paper on it (from its top
    // or left edge when the block is larger than the paper), then checks
    // overlaps; true when one moved. Those blocks keep their places to each
    // other where the paper has room for them all, else each goes to the
    // free place nearest to its own; none covers another while the paper
    // has room. A block shown so goes back to its design's place when the
    // paper holds it again. Run when a design is loaded and when the paper
    // changes; the blocks' lines keep the design's places
    // (TBlock::MoveOntoPaper), so nothing is stored for it.
    bool CheckIsOutOfBoundary();
    // Where rectangles keeping their places to each other go on a paper of
    // APaper: the top left of their union nearest to AWanted at which none
    // covers a rectangle of ATaken, all inside the paper (a union larger
    // than the paper at its edge); false when none.
    static bool FindPlaceForGroup(const QSize& APaper, const std::vector<QRect>& AGroup,
        const QPoint& AWanted, const std::vector<QRect>& ATaken, QPoint& AOut);
    void BringBlocksToFront_Z();
    void BringToFront(TBlock* ABlock);
    const std::vector<TBlock*>& ZOrder() const { return FZOrder; } // bottom first
    void CalcGoodsMoney();
    void RepaintAllBlocks_Force();
    void RepaintAllBlocks_WhenInnerChanged();
    void RemoveBlock(TBlock* ABlock);
    void BlockAdded(TBlock* ABlock);

    // Drawing.
    void PaintAll(QPainter& APainter); // screen, picture then blocks in stacking order
    void DrawAllBlocksToBitmap(QImage& ABitmap);
    // Onto the current page of a printer the painter is active on.
    void DrawAllBlocksToPrinter(QPagedPaintDevice& APrinter, QPainter& APainter);
    // The same onto any page device of that resolution and orientation (the
    // print preview draws the printer's page into a picture this way).
    void DrawAllBlocksToPage(QPainter& APainter, int AHDPI, int AVDPI, bool APortrait);
    QImage MakePreviewImage();
    [[nodiscard]] bool SavePreviewJpgToStream(QIODevice& AStream);
    [[nodiscard]] bool SavePreviewJpgToFile(const QString& AFilePath);
    double PrinterWidthMM(const QPagedPaintDevice& APrinter) const;
    double PrinterHeightMM(const QPagedPaintDevice& APrinter) const;

private:
    void RebuildBlocks(const QString& AText, int AMode);
    QString DesignText() const;
    QString DesignLine(const TBlock* ABlock) const;
    TDataBlock* NewBlock_ByFieldName(const QString& AFieldName);
    void DrawAll(TDrawParams& DP);

    double FPaperWidthMM = 0;
    double FPaperHeightMM = 0;
    QSize FSize {400, 300};
    QImage FImageBG;
    TBlock* FActiveBlock = nullptr;
    std::vector<TBlock*> FZOrder;
    std::vector<TBlock*> m_added; // blocks added in the designer, oldest first
    QString m_savedDesign;
    // Each block as it was read: its line and its design then. A block the
    // user left as it was is stored by that line, not written anew.
    struct TReadLine {
        QString Line;
        QString Design;
    };
    std::map<const TBlock*, TReadLine> m_readLines;
};

class TBlockFactory {
public:
    TBlockFactory() = delete;
    static TBlock* CreateBlock_ByKindType(TBillSheet& APanel, TBlockKindType AKindType);
    static TBlock* CreateBlock_ByKindName(TBillSheet& APanel, const QString& AKindName);
    static TBlock* CreateBlock_ByConfigLine(TBillSheet& APanel, const TConfigLine& AConfigLine);
    static TDataBlock* CreateDataBlock_ByFieldType(TBillSheet& APanel, TBillFieldType AFieldType);
    // A block of the kind's class, not yet in any list.
    static std::unique_ptr<TBlock> NewBlock(TBillSheet& APanel, TBlockKindType AKindType);
};
