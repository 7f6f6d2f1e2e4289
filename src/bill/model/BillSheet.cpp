#include "bill/model/BillSheet.h"

#include "app/Options.h"
#include "bill/model/BillNames.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"
#include "utils/system/xRes.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace billsheet_detail {

enum { kStart, kSwitch, kReset };

TBlockKindType KindOfFieldType(TBillFieldType t)
{
    switch (t) {
    case ftBillString:
        return bkText;
    case ftBillBoolean:
        return bkCheck;
    case ftBillMoney:
        return bkMoney;
    case ftBillNumber:
        return bkNumber;
    case ftBillDateTime:
        return bkDateTime;
    case ftBarCode:
        return bkBarCode;
    default:
        return bkUnknown;
    }
}

double FloatOf(const TBillField* f)
{
    double v = 0;
    return prim::TryStrToFloat(f->FDataString, v) ? v : 0.0;
}

} // namespace billsheet_detail

using namespace billsheet_detail;

TBillSheet::TBillSheet() = default;

TBillSheet::~TBillSheet()
{
    OnRepaint = nullptr;
    FActiveBlock = nullptr;
    FZOrder.clear();
    Blocks.Clear();
    Fields.Clear();
}

void TBillSheet::SetPaperWidthMM(double V)
{
    FPaperWidthMM = V;
    SetSize(QSize(TMyUtil::mmToPx(V), FSize.height()));
}

void TBillSheet::SetPaperHeightMM(double V)
{
    FPaperHeightMM = V;
    SetSize(QSize(FSize.width(), TMyUtil::mmToPx(V)));
}

void TBillSheet::SetSize(const QSize& S)
{
    if (S == FSize)
        return;
    FSize = S;
    if (OnRepaint)
        OnRepaint(nullptr);
}

bool TBillSheet::IsLargePaper() const
{
    return (FPaperWidthMM >= 100 && FPaperHeightMM >= 75) || (FPaperWidthMM >= 75 && FPaperHeightMM >= 100);
}

bool TBillSheet::LoadJpgFromFile(const QString& AFilePath)
{
    QImage img;
    if (!QFileInfo(AFilePath).isFile() || !img.load(AFilePath)) {
        FImageBG = QImage();
        if (OnRepaint)
            OnRepaint(nullptr);
        return false;
    }
    FImageBG = img;
    if (OnRepaint)
        OnRepaint(nullptr);
    return true;
}

void TBillSheet::ClearImage()
{
    FImageBG = QImage();
    if (OnRepaint)
        OnRepaint(nullptr);
}

QString TBillSheet::PaperSizeText() const
{
    const auto mm = [](double v) {
        const double r = std::round(v * 10) / 10;
        return r == std::floor(r) ? QString::number(qint64(r)) : QString::number(r, 'f', 1);
    };
    return QStringLiteral("%1 × %2 mm").arg(mm(FPaperWidthMM), mm(FPaperHeightMM));
}

bool TBillSheet::ShowsPaperOutline() const
{
    return FImageBG.isNull() && FPaperWidthMM > 0 && FPaperHeightMM > 0;
}

void TBillSheet::PaintPaperOutline(QPainter& APainter) const
{
    if (!ShowsPaperOutline())
        return;
    const QColor grey(0xA8, 0xA8, 0xA8);
    APainter.save();
    APainter.setPen(QPen(grey, 1, Qt::SolidLine));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(QRect(QPoint(0, 0), FSize).adjusted(0, 0, -1, -1));
    QFont font = APainter.font();
    font.setPixelSize(12);
    APainter.setFont(font);
    APainter.drawText(
        QRect(QPoint(0, 0), FSize).adjusted(4, 4, -6, -4), Qt::AlignRight | Qt::AlignBottom, PaperSizeText());
    APainter.restore();
}

void TBillSheet::SetActiveBlock(TBlock* ABlock)
{
    TBlock* old = FActiveBlock;
    FActiveBlock = ABlock;
    if (old)
        old->Repaint();
    if (ABlock)
        ABlock->Repaint();
    if (!ABlock)
        IsHoldLastActive = false;
    if (old != ABlock && OnActiveBlockChanged)
        OnActiveBlockChanged();
}

bool TBillSheet::IsLockBlocks() const
{
    return TOptions_BillControls::GlobalIsLocked();
}

void TBillSheet::SetIsLockBlocks(bool V)
{
    TOptions_BillControls::SetGlobalIsLocked(V);
    if (OnLockChanged)
        OnLockChanged();
}

QString TBillSheet::BlocksConfig() const
{
    QString r;
    for (int i = 0; i < Blocks.Count(); ++i) {
        const auto read = m_readLines.find(Blocks[i]);
        r += (read != m_readLines.end() && read->second.Design == DesignLine(Blocks[i])
                     ? read->second.Line
                     : Blocks[i]->ConfigLineString())
            + QStringLiteral("\r\n");
    }
    return r;
}

void TBillSheet::SetBlocksConfig_WhenStart(const QString& AText)
{
    RebuildBlocks(AText, kStart);
}

void TBillSheet::SetBlocksConfig_WhenSwitch(const QString& AText)
{
    RebuildBlocks(AText, kSwitch);
}

void TBillSheet::SetBlocksConfig_WhenReset(const QString& AText)
{
    RebuildBlocks(AText, kReset);
}

TBillField* TBillSheet::CreateCustomField(TDataBlock* ABlock, const QString& AName)
{
    auto f = TBillFieldFactory::CreateField_ByBlockKindType(ABlock->BlockKindType);
    if (!f)
        return nullptr;
    f->FieldLevel = fdUserCustom;
    f->FieldName = AName;
    ABlock->FField = Fields.Add(std::move(f));
    return ABlock->FField;
}

void TBillSheet::RebuildBlocks(const QString& AText, int AMode)
{
    SetActiveBlock(nullptr);
    FZOrder.clear();
    m_readLines.clear();
    Blocks.Clear();
    const QStringList lines = AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const TConfigLine c(line);
        TBlock* b = TBlockFactory::CreateBlock_ByConfigLine(*this, c);
        if (!b)
            continue;
        b->SetProperties_ByConfigLine(c);
        m_readLines[b].Line = line;
        auto* d = dynamic_cast<TDataBlock*>(b);
        if (!d)
            continue;
        QString name = c.ReadString(QStringLiteral("Name"), QString()).trimmed();
        if (d->BlockKindType == bkDateTime)
            name = TDateTimePartProcedure::TryDeleteChsSuffix(name);
        if (name.isEmpty()) {
            CreateCustomField(d, QString());
        } else if (TBillField* f = Fields.Find_ByFieldName(name)) {
            d->FField = f;
        } else {
            CreateCustomField(d, name);
        }
        if (AMode != kStart && d->FField && d->FField->IsCustomField()) {
            QString v = c.ReadString(QStringLiteral("Text"), QString());
            if (v.isEmpty())
                v = c.ReadString(QStringLiteral("Data"), QString());
            d->FField->FDataString = v;
        }
    }
    BringBlocksToFront_Z();
    // Blocks beyond a smaller paper are shown and printed on it; the design
    // keeps their places until the user moves them.
    CheckIsOutOfBoundary();
    for (auto& [block, read] : m_readLines)
        read.Design = DesignLine(block);
    m_added.clear();
    MarkDesignSaved();
    if (OnRepaint)
        OnRepaint(nullptr);
}

QString TBillSheet::DesignText() const
{
    // The values of the bill's own fields are data, not design; a user
    // field's value is the block's fixed text and so part of the design.
    QString r;
    for (int i = 0; i < Blocks.Count(); ++i)
        r += DesignLine(Blocks[i]) + QStringLiteral("\r\n");
    return r;
}

QString TBillSheet::DesignLine(const TBlock* ABlock) const
{
    const auto* d = dynamic_cast<const TDataBlock*>(ABlock);
    if (!d || !d->FField || d->FField->IsCustomField())
        return ABlock->ConfigLineString();
    TConfigLine c(ABlock->ConfigLineString());
    c.WriteString(QStringLiteral("Data"), QString());
    return c.LineString();
}

bool TBillSheet::IsDesignChanged() const
{
    return DesignText() != m_savedDesign;
}

void TBillSheet::MarkDesignSaved()
{
    m_savedDesign = DesignText();
}

QPoint TBillSheet::FindPlaceForAdd(
    const QSize& APaper, const QSize& ASize, const QRect* AAfter, const std::vector<QRect>& ATaken)
{
    constexpr int kGap = 4;
    constexpr int kEdge = 5;
    const int w = ASize.width();
    const int h = ASize.height();
    // The boundary check wants one free pixel at the right and the bottom.
    const auto fitsX = [&](int X) { return X >= 0 && X + w + 1 <= APaper.width(); };
    const auto fitsY = [&](int Y) { return Y >= 0 && Y + h + 1 <= APaper.height(); };
    const auto scan = [&](int X0, int Y0, QPoint& AOut) {
        for (int x = X0, y = Y0; fitsX(x); y = kEdge) {
            int columnRight = x + w;
            for (; fitsY(y);) {
                const QRect r(x, y, w, h);
                const auto hit = std::find_if(
                    ATaken.begin(), ATaken.end(), [&](const QRect& T) { return T.intersects(r); });
                if (hit == ATaken.end()) {
                    AOut = r.topLeft();
                    return true;
                }
                y = hit->y() + hit->height() + kGap;
                columnRight = std::max(columnRight, hit->x() + hit->width());
            }
            x = columnRight + kGap;
        }
        return false;
    };
    QPoint at;
    if (AAfter) {
        const int x = std::max(0, std::min(AAfter->x(), APaper.width() - w - 1));
        if (scan(x, AAfter->y() + AAfter->height() + kGap, at))
            return at;
    }
    if (scan(kEdge, kEdge, at))
        return at;
    return QPoint(std::max(0, std::min(kEdge, APaper.width() - w - 1)),
        std::max(0, std::min(kEdge, APaper.height() - h - 1)));
}

void TBillSheet::PlaceAddedBlock(TBlock* ABlock)
{
    if (!ABlock)
        return;
    std::erase(m_added, ABlock);
    const auto inSheet = [this](const TBlock* B) {
        for (int i = 0; i < Blocks.Count(); ++i)
            if (Blocks[i] == B)
                return true;
        return false;
    };
    const TBlock* after = nullptr;
    for (auto it = m_added.rbegin(); it != m_added.rend() && !after; ++it)
        if (inSheet(*it))
            after = *it;
    std::vector<QRect> taken;
    for (int i = 0; i < Blocks.Count(); ++i) {
        const TBlock* b = Blocks[i];
        if (b != ABlock && b->Visible && !b->IsGraphicBlock())
            taken.push_back(b->Bounds());
    }
    const QRect afterRect = after ? after->Bounds() : QRect();
    const QPoint at = FindPlaceForAdd(Size(), ABlock->Bounds().size(), after ? &afterRect : nullptr, taken);
    ABlock->SetBounds(QRect(at, ABlock->Bounds().size()));
    m_added.push_back(ABlock);
}

QString TBillSheet::BlocksValues_VisibleOnly() const
{
    TBillFieldRefList shown;
    for (int i = 0; i < Fields.Count(); ++i)
        if (IsVisibleField(Fields[i]))
            shown.push_back(Fields[i]);
    return TBillFieldList::ValuesTextOf(shown);
}

void TBillSheet::CreateFields_ForBill(const TBill& ABill)
{
    BillID = ABill.BillID;
    SetBlocksConfig_WhenSwitch(QString());
    Fields.Clear();
    if (ABill.IsEnabledModule_Address())
        CreateFields_ByResName(QStringLiteral("Bill_Basic_Address"));
    if (ABill.IsEnabledModule_Goods())
        CreateFields_ByResName(QStringLiteral("Bill_Basic_Goods"));
    CreateFields_ByResName(QStringLiteral("Bill_Fields_%1").arg(ABill.BillID));
}

bool TBillSheet::CreateFields_ByResName(const QString& AResName)
{
    const QString text = TxRes::ReadStringsFromRes(AResName, QStringLiteral("RES"));
    if (text.trimmed().isEmpty())
        return false;
    Fields.CreateFields_ByIniText(text);
    return true;
}

TDataBlock* TBillSheet::AddBlock_ByFieldName(const QString& AFieldName)
{
    TDataBlock* d = NewBlock_ByFieldName(AFieldName);
    PlaceAddedBlock(d);
    return d;
}

TDataBlock* TBillSheet::NewBlock_ByFieldName(const QString& AFieldName)
{
    TBillField* f = Fields.Find_ByFieldName(AFieldName.trimmed());
    if (!f)
        return nullptr;
    TDataBlock* d = TBlockFactory::CreateDataBlock_ByFieldType(*this, f->FieldType);
    if (!d)
        return nullptr;
    d->BlockName = AFieldName.trimmed();
    d->Visible = true;
    d->SetBounds(QRect(5, 5, 100, 20));
    if (d->BlockKindType == bkCheck) {
        d->SetBounds(QRect(5, 5, 20, 20));
        d->Font.setPointSize(14);
        d->Font.setBold(true);
        d->Font.setItalic(false);
        d->Font.setUnderline(false);
        d->Font.setStrikeOut(false);
    } else if (d->BlockKindType == bkBarCode) {
        d->SetBounds(QRect(5, 5, 250, 60));
        d->Font.setPointSize(12);
        d->Font.setBold(true);
    }
    d->FField = f;
    BringToFront(d);
    return d;
}

TDataBlock* TBillSheet::AddBlock_ByFieldName_WithDateTimePart(const QString& AFieldName, TDateTimePart APart)
{
    TDataBlock* d = NewBlock_ByFieldName(AFieldName);
    if (auto* dt = dynamic_cast<TTextBlock_DateTime*>(d)) {
        dt->SetPart(APart);
        int w = 100;
        switch (APart) {
        case dtDateTime:
            w = 150;
            break;
        case dtYear:
            w = 40;
            break;
        case dtMonth:
        case dtDay:
        case dtHour:
        case dtMinute:
            w = 20;
            break;
        default:
            w = 100;
            break;
        }
        dt->SetWidth(w);
    }
    PlaceAddedBlock(d);
    return d;
}

TBlock* TBillSheet::AddBlockAndCreateTempField(TBlockKindType AKind)
{
    TBlock* b = TBlockFactory::CreateBlock_ByKindType(*this, AKind);
    if (!b)
        return nullptr;
    b->InitPositionAndSize_ForAdd();
    if (auto* d = dynamic_cast<TDataBlock*>(b)) {
        TBillField* f = CreateCustomField(d, QString());
        if (f && f->FieldType == ftBillBoolean)
            f->SetAsBoolean(true);
        else if (f && f->FieldType == ftBillMoney)
            f->FDataString = QStringLiteral("100");
        // A tick stays where it was centred; other blocks go beside the
        // ones added before.
        if (d->BlockKindType != bkCheck)
            PlaceAddedBlock(d);
    }
    BringToFront(b);
    return b;
}

bool TBillSheet::IsVisibleField(const TBillField* AField) const
{
    return GetReferenceCount_ByField(AField) > 0;
}

bool TBillSheet::IsVisibleFieldName(const QString& AFieldName) const
{
    const TBillField* f = Fields.Find_ByFieldName(AFieldName.trimmed());
    return f && IsVisibleField(f);
}

bool TBillSheet::IsExistBlock_ByBlockName(const QString& ABlockName) const
{
    for (int i = 0; i < Blocks.Count(); ++i)
        if (auto* d = dynamic_cast<TDataBlock*>(Blocks[i]))
            if (d->BlockName.trimmed().compare(ABlockName.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

int TBillSheet::GetReferenceCount_ByField(const TBillField* AField) const
{
    if (!AField)
        return 0;
    int n = 0;
    for (int i = 0; i < Blocks.Count(); ++i)
        if (auto* d = dynamic_cast<TDataBlock*>(Blocks[i]))
            if (d->FField == AField)
                ++n;
    return n;
}

QString TBillSheet::GetVisibleFieldValueAsString(const QString& AFieldName) const
{
    const TBillField* f = Fields.Find_ByFieldName(AFieldName.trimmed());
    return f && IsVisibleField(f) ? f->FDataString : QString();
}

double TBillSheet::GetVisibleFieldValueAsDouble(const QString& AFieldName) const
{
    double v = 0;
    return prim::TryStrToFloat(GetVisibleFieldValueAsString(AFieldName), v) ? v : 0.0;
}

QStringList TBillSheet::UnprintableBarcodes() const
{
    QStringList names;
    for (int i = 0; i < Blocks.Count(); ++i)
        if (const auto* b = dynamic_cast<const TDataBlock_BarCode*>(Blocks[i]);
            b && b->Visible && b->CannotPrint())
            names << (b->FField->FieldName.isEmpty() ? QStringLiteral("条码") : b->FField->FieldName);
    names.removeDuplicates();
    return names;
}

TBlock* TBillSheet::FindSmallBlock_UnderBigRectangle(int XX, int YY, const TBlock* ABigRectangleBlock) const
{
    for (int i = 0; i < Blocks.Count(); ++i) {
        TBlock* b = Blocks[i];
        if (b == ABigRectangleBlock)
            continue;
        if (b->Left() < XX && XX < b->Left() + b->Width() && b->Top() < YY && YY < b->Top() + b->Height())
            return b;
    }
    return nullptr;
}

TBlock* TBillSheet::BlockAt(const QPoint& P) const
{
    for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it)
        if ((*it)->Visible && (*it)->Bounds().contains(P))
            return *it;
    return nullptr;
}

int TBillSheet::DeleteFields_NonReference()
{
    int n = 0;
    for (int i = Fields.Count() - 1; i >= 0; --i) {
        TBillField* f = Fields[i];
        if (!f->IsResField() && f->FieldName.isEmpty() && !IsVisibleField(f)) {
            Fields.Remove(f);
            ++n;
        }
    }
    return n;
}

void TBillSheet::ClearOtherCheckBlocks(TDataBlock* ACheckedBlock)
{
    auto* b = ACheckedBlock ? dynamic_cast<TBillField_Boolean*>(ACheckedBlock->FField) : nullptr;
    if (!b || b->MutexName.isEmpty() || !b->AsBoolean())
        return;
    for (int i = 0; i < Fields.Count(); ++i)
        if (auto* o = dynamic_cast<TBillField_Boolean*>(Fields[i]))
            if (o != b && o->MutexName == b->MutexName)
                o->SetAsBoolean(false);
    RepaintAllBlocks_WhenInnerChanged();
}

bool TBillSheet::CheckIsOverlaped()
{
    std::vector<bool> mark(size_t(Blocks.Count()), false);
    bool any = false;
    for (int i = 0; i < Blocks.Count(); ++i) {
        TBlock* a = Blocks[i];
        if (!a->Visible || a->IsGraphicBlock())
            continue;
        for (int j = i + 1; j < Blocks.Count(); ++j) {
            TBlock* b = Blocks[j];
            if (!b->Visible || b->IsGraphicBlock())
                continue;
            if (a->Bounds().intersects(b->Bounds())) {
                mark[size_t(i)] = mark[size_t(j)] = true;
                any = true;
            }
        }
    }
    for (int i = 0; i < Blocks.Count(); ++i)
        Blocks[i]->SetIsOverlaped(mark[size_t(i)]);
    return any;
}

bool TBillSheet::FindPlaceForGroup(const QSize& APaper, const std::vector<QRect>& AGroup,
    const QPoint& AWanted, const std::vector<QRect>& ATaken, QPoint& AOut)
{
    if (AGroup.empty())
        return false;
    QRect all;
    for (const QRect& r : AGroup)
        all |= r;
    // The boundary check wants one free pixel at the right and the bottom;
    // one larger than the paper starts at its edge.
    const int lastX = std::max(0, APaper.width() - all.width() - 1);
    const int lastY = std::max(0, APaper.height() - all.height() - 1);
    // The nearest free place lies at the wanted place, at a paper's edge or
    // against a taken rectangle, on each axis.
    std::vector<int> xs {std::clamp(AWanted.x(), 0, lastX), 0, lastX};
    std::vector<int> ys {std::clamp(AWanted.y(), 0, lastY), 0, lastY};
    for (const QRect& t : ATaken)
        for (const QRect& g : AGroup) {
            const int dx = g.x() - all.x();
            const int dy = g.y() - all.y();
            xs.push_back(t.x() + t.width() - dx);
            xs.push_back(t.x() - g.width() - dx);
            ys.push_back(t.y() + t.height() - dy);
            ys.push_back(t.y() - g.height() - dy);
        }
    const auto keep = [](std::vector<int>& V, int ALast) {
        std::erase_if(V, [ALast](int A) { return A < 0 || A > ALast; });
        std::sort(V.begin(), V.end());
        V.erase(std::unique(V.begin(), V.end()), V.end());
    };
    keep(xs, lastX);
    keep(ys, lastY);
    std::vector<std::pair<qint64, QPoint>> places;
    places.reserve(xs.size() * ys.size());
    for (int x : xs)
        for (int y : ys) {
            const qint64 dx = x - AWanted.x();
            const qint64 dy = y - AWanted.y();
            places.emplace_back(dx * dx + dy * dy, QPoint(x, y));
        }
    std::stable_sort(
        places.begin(), places.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [distance, at] : places) {
        const QPoint by = at - all.topLeft();
        const bool free = std::none_of(AGroup.begin(), AGroup.end(), [&](const QRect& G) {
            const QRect r = G.translated(by);
            return std::any_of(ATaken.begin(), ATaken.end(), [&](const QRect& T) { return T.intersects(r); });
        });
        if (free) {
            AOut = at;
            return true;
        }
    }
    return false;
}

bool TBillSheet::CheckIsOutOfBoundary()
{
    // Each block shown away from its design's place is placed anew from
    // there: back at it when the paper holds it again.
    for (int i = 0; i < Blocks.Count(); ++i)
        if (Blocks[i]->IsMovedOntoPaper())
            Blocks[i]->MoveOntoPaper(Blocks[i]->DesignBounds().topLeft());
    const auto onPaper = [this](const QRect& R) {
        return R.left() >= 0 && R.top() >= 0 && R.left() + R.width() + 1 <= Width()
            && R.top() + R.height() + 1 <= Height();
    };
    // The nearest place inside the paper; one larger than the paper starts
    // at its edge, so the page's edge cuts none of its start.
    const auto inside = [this](const QRect& R) {
        return QPoint(qMax(0, qMin(R.left(), Width() - R.width() - 1)),
            qMax(0, qMin(R.top(), Height() - R.height() - 1)));
    };
    std::vector<TBlock*> off;
    std::vector<QRect> taken;
    for (int i = 0; i < Blocks.Count(); ++i) {
        TBlock* b = Blocks[i];
        if (!onPaper(b->Bounds()))
            off.push_back(b);
        else if (b->Visible && !b->IsGraphicBlock())
            taken.push_back(b->Bounds());
    }
    // Lines, rectangles, pictures and hidden blocks cover no text: they
    // only come inside.
    std::vector<TBlock*> movers;
    for (TBlock* b : off) {
        if (b->Visible && !b->IsGraphicBlock())
            movers.push_back(b);
        else
            b->MoveOntoPaper(inside(b->Bounds()));
    }
    // Together, as the design has them to each other, where no block of the
    // paper is covered; else each in its order at the free place nearest to
    // its own, and where the paper has no room left the page says so.
    std::vector<QRect> group;
    QRect all;
    for (const TBlock* b : movers) {
        group.push_back(b->Bounds());
        all |= b->Bounds();
    }
    QPoint at;
    if (!movers.empty() && onPaper(QRect(QPoint(0, 0), all.size()))
        && FindPlaceForGroup(Size(), group, inside(all), taken, at)) {
        const QPoint by = at - all.topLeft();
        for (TBlock* b : movers)
            b->MoveOntoPaper(b->Bounds().topLeft() + by);
    } else {
        for (TBlock* b : movers) {
            const QPoint wanted = inside(b->Bounds());
            if (!FindPlaceForGroup(Size(), {b->Bounds()}, wanted, taken, at))
                at = wanted;
            b->MoveOntoPaper(at);
            taken.push_back(b->Bounds());
        }
    }
    CheckIsOverlaped();
    return !off.empty();
}

void TBillSheet::BringToFront(TBlock* ABlock)
{
    std::erase(FZOrder, ABlock);
    FZOrder.push_back(ABlock);
    ABlock->Repaint();
}

void TBillSheet::BlockAdded(TBlock* ABlock)
{
    FZOrder.push_back(ABlock);
}

void TBillSheet::RemoveBlock(TBlock* ABlock)
{
    if (FActiveBlock == ABlock)
        SetActiveBlock(nullptr);
    std::erase(FZOrder, ABlock);
    std::erase(m_added, ABlock);
    m_readLines.erase(ABlock);
    Blocks.Remove(ABlock);
    if (OnRepaint)
        OnRepaint(nullptr);
}

void TBillSheet::BringBlocksToFront_Z()
{
    // Barcodes stay lowest; then rectangles, lines, pictures, other graphics,
    // texts; in each group the block earlier in the list ends on top.
    std::vector<TBlock*> order;
    for (int i = 0; i < Blocks.Count(); ++i)
        if (!Blocks[i]->IsGraphicBlock() && !Blocks[i]->IsTextBlock())
            order.push_back(Blocks[i]);
    auto group = [&](auto pred) {
        for (int i = Blocks.Count() - 1; i >= 0; --i)
            if (pred(Blocks[i]))
                order.push_back(Blocks[i]);
    };
    group([](TBlock* b) { return b->BlockKindType == bkRectangle; });
    group([](TBlock* b) { return b->BlockKindType == bkLine; });
    group([](TBlock* b) { return b->BlockKindType == bkImage; });
    group([](TBlock* b) {
        return b->IsGraphicBlock() && b->BlockKindType != bkRectangle && b->BlockKindType != bkLine
            && b->BlockKindType != bkImage;
    });
    group([](TBlock* b) { return b->IsTextBlock(); });
    FZOrder = order;
}

void TBillSheet::CalcGoodsMoney()
{
    TBillFieldRefList shownMoney, shownQty;
    for (int i = 0; i < Blocks.Count(); ++i) {
        auto* d = dynamic_cast<TDataBlock*>(Blocks[i]);
        if (!d || !dynamic_cast<TBillField_GoodsMoney*>(d->FField))
            continue;
        TBillField* money = d->FField;
        const int dash = money->FieldName.indexOf(QLatin1Char('-'));
        int row = 0;
        if (dash < 0 || !prim::TryStrToInt(money->FieldName.mid(dash + 1), row) || row <= 0)
            continue;
        money->FDataString.clear();
        TBillField* qty = Fields.FindGoodsQty_ByRowNo(row);
        TBillField* price = Fields.FindGoodsPrice_ByRowNo(row);
        if (qty && price && IsVisibleField(qty) && IsVisibleField(price)
            && (!qty->FDataString.isEmpty() || !price->FDataString.isEmpty()))
            money->SetAsFloat(FloatOf(qty) * FloatOf(price));
    }
    if (TBillField* sum = Fields.FindSumGoodsMoney(); sum && IsVisibleField(sum)) {
        double total = 0;
        for (TBillField* f : Fields.PickList_ByFieldType_ReturnList(ftGoodsMoney))
            if (IsVisibleField(f))
                total += FloatOf(f);
        sum->SetAsFloat(total);
    }
    if (TBillField* sum = Fields.FindSumGoodsQty(); sum && IsVisibleField(sum)) {
        double total = 0;
        for (TBillField* f : Fields.PickList_ByFieldType_ReturnList(ftGoodsQty))
            if (IsVisibleField(f))
                total += FloatOf(f);
        sum->SetAsFloat(total);
    }
}

void TBillSheet::RepaintAllBlocks_Force()
{
    CalcGoodsMoney();
    BringBlocksToFront_Z();
    if (OnRepaint)
        OnRepaint(nullptr);
}

void TBillSheet::RepaintAllBlocks_WhenInnerChanged()
{
    CalcGoodsMoney();
    for (int i = 0; i < Blocks.Count(); ++i) {
        auto* d = dynamic_cast<TDataBlock*>(Blocks[i]);
        if (!d)
            continue;
        const auto* t = dynamic_cast<TTextBlock*>(d);
        const QString now = t ? t->TextToDraw() : d->GetOutputText();
        if (now != d->FLastOutputText)
            d->Repaint();
    }
}

void TBillSheet::PaintAll(QPainter& APainter)
{
    if (!FImageBG.isNull())
        APainter.drawImage(QRect(QPoint(0, 0), FSize), FImageBG);
    PaintPaperOutline(APainter);
    for (TBlock* b : FZOrder) {
        if (!b->Visible)
            continue;
        APainter.save();
        APainter.translate(b->Left(), b->Top());
        APainter.setClipRect(b->ClientRect());
        b->Paint(APainter);
        APainter.restore();
    }
}

void TBillSheet::DrawAll(TDrawParams& DP)
{
    // Graphic blocks first, so that data is never covered by a frame or a logo.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < Blocks.Count(); ++i) {
            TBlock* b = Blocks[i];
            if (!b->Visible || b->IsGraphicBlock() != (pass == 0))
                continue;
            DP.Block = b;
            DP.Canvas->save();
            b->DrawToCanvas(DP);
            DP.Canvas->restore();
        }
}

void TBillSheet::DrawAllBlocksToBitmap(QImage& ABitmap)
{
    CalcGoodsMoney();
    QPainter p(&ABitmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    TDrawParams dp;
    dp.DrawDestination = ddJpg;
    dp.Canvas = &p;
    dp.HDPI = dp.VDPI = 96;
    DrawAll(dp);
}

void TBillSheet::DrawAllBlocksToPrinter(QPagedPaintDevice& APrinter, QPainter& APainter)
{
    DrawAllBlocksToPage(
        APainter, APrinter.logicalDpiX(), APrinter.logicalDpiY(), TPrinterHelper::IsPortrait(APrinter));
}

void TBillSheet::DrawAllBlocksToPage(QPainter& APainter, int AHDPI, int AVDPI, bool APortrait)
{
    CalcGoodsMoney();
    TDrawParams dp;
    dp.DrawDestination = ddPrinter;
    dp.Canvas = &APainter;
    dp.PaperEnterIsIsHorizontal = APortrait;
    dp.HDPI = AHDPI;
    dp.VDPI = AVDPI;
    dp.XRate = double(dp.HDPI) / TMyUtil::ScreenPPI();
    dp.YRate = double(dp.VDPI) / TMyUtil::ScreenPPI();
    dp.FMarginLeftMM = MarginLeftMM;
    dp.FMarginTopMM = MarginTopMM;
    dp.FExpandPaperHeightMM = ExpandPaperHeightMM;
    DrawAll(dp);
}

QImage TBillSheet::MakePreviewImage()
{
    QImage img;
    if (!FImageBG.isNull()) {
        img = FImageBG.convertToFormat(QImage::Format_RGB32);
    } else {
        img = QImage(FSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter outline(&img);
        PaintPaperOutline(outline);
    }
    const int dpm = qRound(TMyUtil::ScreenPPI() / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    DrawAllBlocksToBitmap(img);
    return img;
}

bool TBillSheet::SavePreviewJpgToStream(QIODevice& AStream)
{
    QImageWriter w(&AStream, "jpg");
    w.setQuality(90);
    return w.write(MakePreviewImage());
}

bool TBillSheet::SavePreviewJpgToFile(const QString& AFilePath)
{
    QDir().mkpath(QFileInfo(AFilePath).absolutePath());
    // The old picture stays until the new one is there whole.
    return TAtomicFile::Write(AFilePath, [this](QFileDevice& AFile) { return SavePreviewJpgToStream(AFile); })
        == TAtomicFile::Result::Written;
}

double TBillSheet::PrinterWidthMM(const QPagedPaintDevice& APrinter) const
{
    const int dpi = APrinter.logicalDpiX();
    return dpi == 0 ? 0 : double(APrinter.pageLayout().paintRectPixels(dpi).width()) / dpi * 25.4;
}

double TBillSheet::PrinterHeightMM(const QPagedPaintDevice& APrinter) const
{
    const int dpi = APrinter.logicalDpiY();
    return dpi == 0 ? 0 : double(APrinter.pageLayout().paintRectPixels(dpi).height()) / dpi * 25.4;
}

std::unique_ptr<TBlock> TBlockFactory::NewBlock(TBillSheet& APanel, TBlockKindType AKindType)
{
    std::unique_ptr<TBlock> b;
    switch (AKindType) {
    case bkCheck:
        b = std::make_unique<TTextBlock_Check>(&APanel);
        break;
    case bkDateTime:
        b = std::make_unique<TTextBlock_DateTime>(&APanel);
        break;
    case bkMoney:
        b = std::make_unique<TTextBlock_Money>(&APanel);
        break;
    case bkNumber:
        b = std::make_unique<TTextBlock_Number>(&APanel);
        break;
    case bkText:
        b = std::make_unique<TTextBlock_Text>(&APanel);
        break;
    case bkBarCode:
        b = std::make_unique<TDataBlock_BarCode>(&APanel);
        break;
    case bkLine:
        b = std::make_unique<TGraphicBlock_Line>(&APanel);
        break;
    case bkRectangle:
        b = std::make_unique<TGraphicBlock_Rectangle>(&APanel);
        break;
    case bkImage:
        b = std::make_unique<TGraphicBlock_Image>(&APanel);
        break;
    case bkUnknown:
        return nullptr;
    }
    b->BlockKindType = AKindType;
    return b;
}

TBlock* TBlockFactory::CreateBlock_ByKindType(TBillSheet& APanel, TBlockKindType AKindType)
{
    auto b = NewBlock(APanel, AKindType);
    if (!b)
        return nullptr;
    TBlock* r = APanel.Blocks.Add(std::move(b));
    APanel.BlockAdded(r);
    return r;
}

TBlock* TBlockFactory::CreateBlock_ByKindName(TBillSheet& APanel, const QString& AKindName)
{
    return CreateBlock_ByKindType(APanel, TBlock::KindByName(AKindName));
}

TBlock* TBlockFactory::CreateBlock_ByConfigLine(TBillSheet& APanel, const TConfigLine& AConfigLine)
{
    const TBlockKindType k = TBlock::KindByName(AConfigLine.ReadString(QStringLiteral("Kind"), QString()));
    if (k != bkUnknown)
        return CreateBlock_ByKindType(APanel, k);
    int customID = 0;
    if (prim::TryStrToInt(AConfigLine.ReadString(QStringLiteral("CustomID"), QString()).trimmed(), customID)
        && customID > 0)
        return CreateBlock_ByKindType(APanel, bkText);
    const QString name = AConfigLine.ReadString(QStringLiteral("Name"), QString()).trimmed();
    if (name.isEmpty())
        return nullptr;
    const TBillField* f = APanel.Fields.Find_ByFieldName(TDateTimePartProcedure::TryDeleteChsSuffix(name));
    if (!f)
        return nullptr;
    return CreateBlock_ByKindType(APanel, KindOfFieldType(f->FieldType));
}

TDataBlock* TBlockFactory::CreateDataBlock_ByFieldType(TBillSheet& APanel, TBillFieldType AFieldType)
{
    return dynamic_cast<TDataBlock*>(CreateBlock_ByKindType(APanel, KindOfFieldType(AFieldType)));
}
