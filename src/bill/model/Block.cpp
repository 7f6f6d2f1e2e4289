/*
 * Holds the base behaviour of the printable blocks: geometry, text style, config line, dragging
 * and the list that owns them. Position changes go through SetBounds, which asks the sheet to
 * repaint the old and the new place. Beside the pixels a block keeps the millimetres last set and
 * the pixels they gave, so reading and storing an untouched block loses nothing to rounding.
 * ConfigLineString and SetProperties_ByConfigLine are the two ends of storage; derived kinds add
 * their own items through the virtual Write and Read methods. Mouse presses activate a block on
 * its sheet, and moves drag it unless the sheet is locked.
 */
#include "bill/model/Block.h"

#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"
#include "utils/system/CjkFontFamily.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace block_detail {

constexpr int kSnap = 5;
constexpr int kBorderMargin = 2;
constexpr int kUnlockDistance = 30;

// The index is the enum value, in both directions: KindName indexes with it and KindByName casts
// the index back. An entry added or moved here must match TBlockKindType.
const char* const kKindNames[]
    = {"", "Check", "DateTime", "Money", "Number", "Text", "Barcode", "Line", "Rectangle", "Image"};

// Stored Windows font names to installed families, looked up once per name:
// a name that is installed stays; the sans Chinese faces take a sans CJK
// family; every other missing name draws as "宋体" does, never with the
// toolkit's fallback (which picks Japanese glyph forms).
QString InstalledFamily(const QString& AStored)
{
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(AStored); it != cache.constEnd())
        return *it;
    // Without an application object the font database can't be asked. The name goes back unmapped
    // and uncached, so a later call can still resolve it.
    if (!QGuiApplication::instance())
        return AStored;
    const QStringList installed = QFontDatabase::families();
    auto has = [&](const QString& f) { return installed.contains(f, Qt::CaseInsensitive); };
    QString r;
    // "宋体" takes the other branch even when installed, so CjkFontFamily decides for it and for
    // missing names alike.
    if (AStored != QStringLiteral("宋体") && has(AStored)) {
        r = AStored;
    } else {
        static const QStringList sans {QStringLiteral("黑体"), QStringLiteral("SimHei"),
            QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("等线"),
            QStringLiteral("DengXian")};
        if (sans.contains(AStored, Qt::CaseInsensitive))
            for (const char* f : {"Noto Sans CJK SC", "WenQuanYi Micro Hei"})
                if (r.isEmpty() && has(QString::fromLatin1(f)))
                    r = QString::fromLatin1(f);
        if (r.isEmpty())
            r = CjkFontFamily(QStringLiteral("宋体"));
        if (r == QStringLiteral("宋体") && !has(r))
            r = AStored; // no CJK family installed at all
    }
    cache.insert(AStored, r);
    return r;
}

// Converts screen pixels to 96-DPI pixels: on a 120 PPI screen, 150 px gives 120.
int Dpi96(int px)
{
    return TMyUtil::RoundHalfEven(double(px) / TMyUtil::ScreenPPI() * 96);
}

} // namespace block_detail

using namespace block_detail;

// Runs from the TBlock constructor body, when the block's font and colour already exist, and sets
// their defaults.
TBlockCommonStyles::TBlockCommonStyles(TBlock* ABlock)
    : FBlock(ABlock)
{
    FBlock->Font.setFamily(QStringLiteral("宋体"));
    FBlock->Font.setPointSize(11);
    FBlock->Font.setBold(true);
    FBlock->FontColor = Qt::blue;
}

QString TBlockCommonStyles::FontName() const
{
    return FBlock->Font.family();
}

// Goes straight into the block's font and requests no repaint, unlike the setters from SetHorAlign
// on.
void TBlockCommonStyles::SetFontName(const QString& V)
{
    FBlock->Font.setFamily(V);
}

int TBlockCommonStyles::FontSize() const
{
    return FBlock->Font.pointSize();
}

void TBlockCommonStyles::SetFontSize(int V)
{
    // QFont needs a point size above 0; 0 or less leaves the old size.
    if (V > 0)
        FBlock->Font.setPointSize(V);
}

bool TBlockCommonStyles::FontIsBold() const
{
    return FBlock->Font.bold();
}

void TBlockCommonStyles::SetFontIsBold(bool V)
{
    FBlock->Font.setBold(V);
}

bool TBlockCommonStyles::FontIsItalic() const
{
    return FBlock->Font.italic();
}

void TBlockCommonStyles::SetFontIsItalic(bool V)
{
    FBlock->Font.setItalic(V);
}

void TBlockCommonStyles::SetHorAlign(THorAlign V)
{
    if (V != FHorAlign) {
        FHorAlign = V;
        FBlock->Repaint();
    }
}

void TBlockCommonStyles::SetCellCount(int V)
{
    if (V != FCellCount) {
        FCellCount = V;
        FBlock->Repaint();
    }
}

void TBlockCommonStyles::SetCellSpaceMM(double V)
{
    if (V != FCellSpaceMM) {
        FCellSpaceMM = V;
        FBlock->Repaint();
    }
}

void TBlockCommonStyles::SetPrefix(const QString& V)
{
    if (V != FPrefix) {
        FPrefix = V;
        FBlock->Repaint();
    }
}

void TBlockCommonStyles::SetSuffix(const QString& V)
{
    if (V != FSuffix) {
        FSuffix = V;
        FBlock->Repaint();
    }
}

TBlock::TBlock(TBillSheet* AOwner)
    : FOwner(AOwner)
{
    FStyles = std::make_unique<TBlockCommonStyles>(this);
}

TBlock::~TBlock() = default;

void TBlock::SetBounds(const QRect& R)
{
    // Setting equal bounds changes nothing, not even the moved-onto-paper mark; a real change
    // clears that mark, so the new place becomes the one stored.
    if (R == FBounds)
        return;
    FMovedOntoPaper = false;
    // Where the block was must be painted again too, or a move leaves a trail.
    Repaint();
    FBounds = R;
    Repaint();
}

void TBlock::MoveOntoPaper(const QPoint& ATopLeft)
{
    // Read before SetBounds, which clears the mark. A second move keeps the first design place:
    // designed at x 900, shown at 700 and then at 650, the block still stores 900. Moving it back
    // to 900 drops the mark.
    const QPoint design = FMovedOntoPaper ? FDesignPlace : FBounds.topLeft();
    SetBounds(QRect(ATopLeft, FBounds.size()));
    FDesignPlace = design;
    FMovedOntoPaper = FBounds.topLeft() != design;
}

QFont TBlock::DrawFont() const
{
    QFont f = Font;
    f.setFamily(block_detail::InstalledFamily(Font.family()));
    return f;
}

void TBlock::Repaint()
{
    if (FOwner && FOwner->OnRepaint)
        FOwner->OnRepaint(this);
}

// A block not moved since its millimetres were set keeps them exactly.
double TBlock::MMOf(int APx, int ASetPx, double ASetMM)
{
    // Example at 96 PPI: 10 mm shows as 38 px, which converted back would be about 10.05 mm. While
    // the side is still 38 px, the stored 10 is returned.
    return APx == ASetPx ? ASetMM : TMyUtil::PxTomm(APx);
}

double TBlock::LeftMM() const
{
    return MMOf(Left(), FLeftPx, FLeftMM);
}

double TBlock::TopMM() const
{
    return MMOf(Top(), FTopPx, FTopMM);
}

double TBlock::WidthMM() const
{
    return MMOf(Width(), FWidthPx, FWidthMM);
}

double TBlock::HeightMM() const
{
    return Height() == FHeightPx ? FHeightMM : TMyUtil::PxTomm(Height());
}

void TBlock::SetLeftMM(double V)
{
    // The pixels and millimetres must be stored as a pair, since MMOf trusts the millimetres only
    // while the live pixels equal these.
    FLeftPx = TMyUtil::mmToPx(V);
    FLeftMM = V;
    SetLeft(FLeftPx);
}

void TBlock::SetTopMM(double V)
{
    FTopPx = TMyUtil::mmToPx(V);
    FTopMM = V;
    SetTop(FTopPx);
}

void TBlock::SetWidthMM(double V)
{
    // A block is at least 1 px wide on screen, yet the millimetres stay as given: 0 mm shows as 1
    // px and WidthMM still returns 0.
    FWidthPx = qMax(1, TMyUtil::mmToPx(V));
    FWidthMM = V;
    SetWidth(FWidthPx);
}

void TBlock::SetHeightMM(double V)
{
    FHeightPx = qMax(1, TMyUtil::mmToPx(V));
    FHeightMM = V;
    SetHeight(FHeightPx);
}

int TBlock::DPI96_Left() const
{
    return Dpi96(Left());
}

int TBlock::DPI96_Top() const
{
    return Dpi96(Top());
}

int TBlock::DPI96_Width() const
{
    return Dpi96(Width());
}

int TBlock::DPI96_Height() const
{
    return Dpi96(Height());
}

QString TBlock::KindName(TBlockKindType AKind)
{
    return QString::fromLatin1(kKindNames[int(AKind)]);
}

TBlockKindType TBlock::KindByName(const QString& AName)
{
    // Surrounding spaces are ignored; an empty or unmatched name gives bkUnknown. The search
    // starts at 1 because entry 0 is the empty name of the unknown kind.
    const QString n = AName.trimmed();
    if (n.isEmpty())
        return bkUnknown;
    if (n.compare(QLatin1String("Label"), Qt::CaseInsensitive) == 0)
        return bkText;
    for (int k = 1; k <= int(bkImage); ++k)
        if (n.compare(QLatin1String(kKindNames[k]), Qt::CaseInsensitive) == 0)
            return TBlockKindType(k);
    return bkUnknown;
}

QString TBlock::BlockKindName() const
{
    return KindName(BlockKindType);
}

void TBlock::SetIsOverlaped(bool V)
{
    if (V != FIsOverlaped) {
        FIsOverlaped = V;
        Repaint();
    }
}

QString TBlock::ConfigLineString() const
{
    TConfigLine c;
    c.WriteString(QStringLiteral("Kind"), BlockKindName());
    c.WriteString(QStringLiteral("Name"), ConfigName());
    // Only the place can differ from the live bounds, as MoveOntoPaper keeps the size. Passing the
    // design's pixels through MMOf gives back its exact millimetres if they were set that way.
    const QPoint at = FMovedOntoPaper ? FDesignPlace : FBounds.topLeft();
    c.WriteFloat(QStringLiteral("LeftMM"), MMOf(at.x(), FLeftPx, FLeftMM));
    c.WriteFloat(QStringLiteral("TopMM"), MMOf(at.y(), FTopPx, FTopMM));
    c.WriteFloat(QStringLiteral("WidthMM"), WidthMM());
    c.WriteFloat(QStringLiteral("HeightMM"), HeightMM());
    c.WriteInteger(QStringLiteral("Left"), Dpi96(at.x()));
    c.WriteInteger(QStringLiteral("Top"), Dpi96(at.y()));
    c.WriteInteger(QStringLiteral("Width"), DPI96_Width());
    c.WriteInteger(QStringLiteral("Height"), DPI96_Height());
    WriteStyleItems(c);
    WriteKindItems(c);
    c.WriteString(QStringLiteral("Data"), ConfigData());
    return c.LineString();
}

// The block must already be of the right kind, because the virtual readers at the end depend on
// its class. This method itself reads neither "Kind" nor "Data", and sets BlockName without
// attaching a field.
void TBlock::SetProperties_ByConfigLine(const TConfigLine& C)
{
    if (auto* d = dynamic_cast<TDataBlock*>(this))
        d->BlockName = C.ReadString(QStringLiteral("Name"), QString());
    // "LeftMM" alone decides for all four sides. Lines without it give 96-DPI pixels, converted to
    // millimetres: 96 px becomes 25.4 mm.
    if (C.Exists(QStringLiteral("LeftMM"))) {
        SetLeftMM(C.ReadFloat(QStringLiteral("LeftMM"), 0));
        SetTopMM(C.ReadFloat(QStringLiteral("TopMM"), 0));
        SetWidthMM(C.ReadFloat(QStringLiteral("WidthMM"), 50));
        SetHeightMM(C.ReadFloat(QStringLiteral("HeightMM"), 10));
    } else {
        SetDPI96_Left(C.ReadInteger(QStringLiteral("Left"), 0));
        SetDPI96_Top(C.ReadInteger(QStringLiteral("Top"), 0));
        SetDPI96_Width(C.ReadInteger(QStringLiteral("Width"), 100));
        SetDPI96_Height(C.ReadInteger(QStringLiteral("Height"), 20));
    }
    ReadStyleItems(C);
    ReadKindItems(C);
}

// Needs BlockKindType set beforehand. Ticks, rectangles and images get a starting size and are
// centred on the sheet; other kinds return early and keep their bounds.
void TBlock::InitPositionAndSize_ForAdd()
{
    switch (BlockKindType) {
    case bkCheck:
        SetBounds(QRect(Left(), Top(), 20, 20));
        Font.setPointSize(14);
        Font.setBold(true);
        Font.setItalic(false);
        Font.setUnderline(false);
        Font.setStrikeOut(false);
        break;
    case bkRectangle:
        SetBounds(QRect(Left(), Top(), 150, 100));
        if (auto* r = dynamic_cast<TGraphicBlock_Rectangle*>(this)) {
            r->BorderWidth = 3;
            r->RoundAngle = 30;
        }
        break;
    case bkImage:
        SetBounds(QRect(Left(), Top(), 150, 150));
        break;
    default:
        return;
    }
    // Centring uses the size just set: an image 150 wide on a sheet 801 wide gives 325.5, rounded
    // to the even 326.
    if (FOwner)
        SetBounds(QRect(TMyUtil::RoundHalfEven(0.5 * (FOwner->Width() - Width())),
            TMyUtil::RoundHalfEven(0.5 * (FOwner->Height() - Height())), Width(), Height()));
}

QRect TBlock::GetDestRectForPrinterCanvas(
    int ALeftMarginPx, int ATopMarginPx, bool APaperEnterIsIsHorizontal, double XRate, double YRate) const
{
    // Margins are added before scaling, so they are in the same pixels as the bounds and scale
    // with them: left 100, margin 10, rate 2 gives 220, or 200 when the flag is false.
    QRect r = Bounds();
    if (APaperEnterIsIsHorizontal)
        r.translate(ALeftMarginPx, ATopMarginPx);
    return TMyUtil::ScaleRect(r, XRate, YRate);
}

void TBlock::Paint(QPainter& APainter)
{
    TDrawParams dp;
    dp.DrawDestination = ddControl;
    dp.Block = this;
    dp.Canvas = &APainter;
    dp.PaperEnterIsIsHorizontal = true;
    dp.HDPI = 96;
    dp.VDPI = 96;
    DrawToCanvas(dp);
}

void TBlock::MouseDown(Qt::MouseButton AButton, const QPoint& APos, bool AFollowsDblClick)
{
    if (FOwner) {
        if (FOwner->ActiveBlock() != this) {
            // The hold is lifted for the switch and set again afterwards. While it is set,
            // MouseMove no longer activates data blocks the pointer merely passes over.
            FOwner->IsHoldLastActive = false;
            FOwner->SetActiveBlock(this);
        }
        FOwner->IsHoldLastActive = true;
    }
    // A press that belongs to a double click must not start a drag.
    if (AFollowsDblClick || FJustDblClick) {
        FJustDblClick = false;
        return;
    }
    if (AButton == Qt::LeftButton) {
        FIsDragging = true;
        FPointWhenStartDrag = APos;
    }
}

void TBlock::MouseMove(Qt::MouseButtons AButtons, const QPoint& APos, bool ANoSnap)
{
    if (!FOwner)
        return;
    if (!FIsDragging || !(AButtons & Qt::LeftButton)) {
        if (IsDataBlock() && !FOwner->IsHoldLastActive)
            FOwner->SetActiveBlock(this);
        return;
    }
    // Points are relative to the block, which moves along with the drag, so the start point is
    // never updated and each difference counts from the current place.
    const int dx = APos.x() - FPointWhenStartDrag.x();
    const int dy = APos.y() - FPointWhenStartDrag.y();
    // On a locked sheet a drag moves nothing; past 30 px on either axis it asks for the unlock,
    // and with no handler the lock stays. Even when allowed, this event ends here and the next one
    // moves the block.
    if (FOwner->IsLockBlocks()) {
        if (std::abs(dx) > kUnlockDistance || std::abs(dy) > kUnlockDistance) {
            bool allow = false;
            if (FOwner->OnAllowUnlock)
                FOwner->OnAllowUnlock(this, allow);
            if (allow)
                FOwner->SetIsLockBlocks(false);
        }
        return;
    }
    int left = Left() + dx;
    int top = Top() + dy;
    // Only an axis that moved snaps, down to a multiple of 5 for positive values: 107 becomes 105,
    // while an untouched 103 stays.
    if (!ANoSnap) {
        if (left != Left())
            left = left / kSnap * kSnap;
        if (top != Top())
            top = top / kSnap * kSnap;
    }
    // The block stays at least the border margin inside the panel.
    if ((left < Left() && left < kBorderMargin)
        || (left > Left() && left + Width() + kBorderMargin > FOwner->Width()))
        left = Left();
    // Each axis is checked alone, and only a step towards an edge is refused, so a block already
    // too far out can be dragged back. A refused step keeps the old coordinate instead of stopping
    // at the margin.
    if ((top < Top() && top < kBorderMargin)
        || (top > Top() && top + Height() + kBorderMargin > FOwner->Height()))
        top = Top();
    // The overlap check needs the new bounds, and is skipped when snapping or the margin left the
    // block in place.
    if (left != Left() || top != Top()) {
        SetBounds(QRect(left, top, Width(), Height()));
        FOwner->CheckIsOverlaped();
    }
}

void TBlock::MouseUp()
{
    FIsDragging = false;
}

QString TDataBlock::ConfigName() const
{
    // An attached field's name wins over BlockName.
    return FField ? FField->FieldName : BlockName;
}

// Takes ownership. The returned pointer stays valid as the list grows, since the vector moves only
// the owning pointers, until Remove or Clear frees the block.
TBlock* TBlockList::Add(std::unique_ptr<TBlock> ABlock)
{
    FItems.push_back(std::move(ABlock));
    return FItems.back().get();
}

bool TBlockList::Remove(TBlock* ABlock)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->get() == ABlock) {
            // Erasing destroys the block, so pointers to it in a TBlockRefList dangle from here
            // on.
            FItems.erase(it);
            return true;
        }
    return false;
}

int TBlockList::IndexOf(const TBlock* ABlock) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == ABlock)
            return int(i);
    return -1;
}

// Compares BlockName, not the attached field's name, and returns the first match in list order.
TDataBlock* TBlockList::Find_ByName(const QString& ABlockName) const
{
    for (const auto& b : FItems)
        if (auto* d = dynamic_cast<TDataBlock*>(b.get()))
            if (d->BlockName.compare(ABlockName, Qt::CaseInsensitive) == 0)
                return d;
    return nullptr;
}

// Counts by attached field, so blocks without one are left out and several blocks on one field
// each count.
int TBlockList::GetCount_ByFieldName(const QString& AFieldName) const
{
    int n = 0;
    for (const auto& b : FItems)
        if (auto* d = dynamic_cast<TDataBlock*>(b.get()))
            if (d->FField && d->FField->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
                ++n;
    return n;
}

bool TBlockList::PickList_All(TBlockRefList& ABlockList) const
{
    // Appends without clearing what the caller's list already holds.
    for (const auto& b : FItems)
        ABlockList.push_back(b.get());
    return true;
}

bool TBlockList::PickList_DataBlock(TBlockRefList& ABlockList) const
{
    for (const auto& b : FItems)
        if (b->IsDataBlock())
            ABlockList.push_back(b.get());
    return true;
}

// A snapshot of non-owning pointers: the block list may change while the copy is walked, but a
// removed block must not be used through it.
TBlockRefList TBlockList::CopyListRef() const
{
    TBlockRefList r;
    PickList_All(r);
    return r;
}
