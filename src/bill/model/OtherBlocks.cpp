#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"

#include <QFontMetrics>
#include <QPainter>

namespace otherblocks_detail {

QRect TargetRect(const TBlock* b, const TDrawParams& DP)
{
    switch (DP.DrawDestination) {
    case ddControl:
        return b->ClientRect();
    case ddJpg:
        return b->Bounds();
    case ddPrinter:
        return b->GetDestRectForPrinterCanvas(
            DP.MarginLeftPx(), DP.MarginTopPx(), DP.PaperEnterIsIsHorizontal, DP.XRate, DP.YRate);
    }
    return b->Bounds();
}

// Height of the human-readable line in screen pixels (kept inside the block).
int TextLineHeight(const TBarcodeSymbol& s)
{
    if (!s.ShowText)
        return 0;
    return QFontMetrics(s.TextFont, &TMyUtil::ScreenDevice()).height();
}

} // namespace otherblocks_detail

using namespace otherblocks_detail;

void TDataBlock_BarCode::SetTextVisible(bool V)
{
    if (V != FTextVisible) {
        FTextVisible = V;
        Repaint();
    }
}

void TDataBlock_BarCode::WriteStyleItems(TConfigLine& C) const
{
    C.WriteString(QStringLiteral("FontName"), Styles().FontName());
    C.WriteInteger(QStringLiteral("FontSize"), Styles().FontSize());
    C.WriteBool(QStringLiteral("FontBold"), Styles().FontIsBold());
    C.WriteBool(QStringLiteral("TextVisible"), FTextVisible);
}

void TDataBlock_BarCode::ReadStyleItems(const TConfigLine& C)
{
    Styles().SetFontName(C.ReadString(QStringLiteral("FontName"), QStringLiteral("宋体")));
    Styles().SetFontSize(C.ReadInteger(QStringLiteral("FontSize"), 9));
    Styles().SetFontIsBold(C.ReadBool(QStringLiteral("FontBold"), false));
    SetTextVisible(C.ReadBool(QStringLiteral("TextVisible"), true));
}

QString TDataBlock_BarCode::CodeToDraw() const
{
    const QString v = FField ? FField->AsString() : QString();
    return v.isEmpty() ? QStringLiteral("00000000000") : v;
}

TBarcodeSymbol TDataBlock_BarCode::MakeSymbol() const
{
    TBarcodeSymbol s = TBarCodeFactory::CreateBarcode_EAN128(CodeToDraw());
    s.ShowText = FTextVisible;
    QFont f = DrawFont();
    f.setItalic(false);
    s.TextFont = f;
    return s;
}

bool TDataBlock_BarCode::CannotPrint() const
{
    return FField && !FField->AsString().isEmpty() && !MakeSymbol().IsValid();
}

bool TBarCodeUtils::GetMaxModuleAndWidth(
    TBarcodeSymbol& ABarCode, QPainter& ACanvas, int& AMaxWidth, int& AMaxModule, const QRect& ARect)
{
    AMaxWidth = 0;
    AMaxModule = 0;
    for (int m = 1; m <= 5; ++m) {
        ABarCode.Module = m;
        ABarCode.HeightModules = ARect.height() / m;
        const int w = int(std::ceil(ABarCode.DrawnWidth(ACanvas)));
        if (w > ARect.width())
            break;
        AMaxModule = m;
        AMaxWidth = w;
    }
    return AMaxModule > 0;
}

void TDataBlock_BarCode::DrawToCanvas(TDrawParams& DP)
{
    TDataBlock::DrawToCanvas(DP);
    DrawToCanvas_3(DP);
}

void TDataBlock_BarCode::DrawToCanvas_3(TDrawParams& DP)
{
    if (!FField)
        return;
    FLastOutputText = FField->AsString();
    // The zeros only show the designer where the bars go: a label printed
    // with them, or the picture kept of it, would carry a number no one gave.
    if (DP.DrawDestination != ddControl && FLastOutputText.isEmpty())
        return;
    TBarcodeSymbol sym = MakeSymbol();
    if (!sym.IsValid()) {
        // Only printable ASCII can be encoded: the designer sees a red frame.
        if (DP.DrawDestination == ddControl)
            TBorderDrawUtils::DrawBorder_Red(this, *DP.Canvas);
        return;
    }
    // Fit the module on the screen, in the block's own rectangle.
    int fittedWidth = 0, module = 0;
    {
        QPainter measure(&TMyUtil::ScreenDevice());
        TBarCodeUtils::GetMaxModuleAndWidth(sym, measure, fittedWidth, module, ClientRect());
    }
    const int offset = module > 0 ? (Width() - fittedWidth) / 2 : 0;
    const int m = qMax(1, module);
    // The bars leave room for the text line, so the text stays on the block.
    const int textH = TextLineHeight(sym);
    QPainter& c = *DP.Canvas;
    c.save();
    if (DP.DrawDestination == ddPrinter) {
        // A negative offset never carries bars past the page's left or top
        // edge: a cut barcode does not scan.
        const double leftMM = qMax(0.0, (Left() + offset) * 25.4 / TMyUtil::ScreenPPI() + DP.FMarginLeftMM);
        const double topMM = qMax(0.0, Top() * 25.4 / TMyUtil::ScreenPPI() + DP.FMarginTopMM);
        const double moduleMM = m * 25.4 / TMyUtil::ScreenPPI();
        sym.Module = moduleMM * DP.HDPI / 25.4;
        sym.HeightModules = qMax(1, (Height() - textH) / m);
        sym.Draw(c, leftMM * DP.HDPI / 25.4, topMM * DP.VDPI / 25.4);
    } else {
        const QRect t = TargetRect(this, DP);
        if (module == 0)
            sym.Color = Qt::red;
        sym.Module = m;
        sym.HeightModules = qMax(1, (t.height() - textH) / m);
        sym.Draw(c, t.left() + offset, t.top());
    }
    c.restore();
}

QImage TGraphicBlock_Image::Picture() const
{
    const QByteArray& b = FStream;
    const char* fmt = nullptr;
    if (b.startsWith("BM"))
        fmt = "BMP";
    else if (b.startsWith("\xFF\xD8"))
        fmt = "JPG";
    else if (b.size() >= 4 && uchar(b[0]) == 0x89 && b.mid(1, 3) == "PNG")
        fmt = "PNG";
    if (!fmt)
        return QImage();
    return QImage::fromData(b, fmt);
}

QString TGraphicBlock_Image::ConfigData() const
{
    return QString::fromLatin1(FStream.toHex().toUpper());
}

void TGraphicBlock_Image::ReadKindItems(const TConfigLine& C)
{
    const QString hex = C.ReadString(QStringLiteral("Data"), QString());
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return;
    auto nibble = [](QChar c) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return 0; // anything else counts as 0, as stored files expect
    };
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (int i = 0; i < hex.size(); i += 2)
        bytes.append(char(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    FStream = bytes;
}

void TGraphicBlock_Image::DrawToCanvas(TDrawParams& DP)
{
    const QRect t = TargetRect(this, DP);
    const QImage pic = Picture();
    QPainter& c = *DP.Canvas;
    if (pic.isNull()) {
        if (DP.DrawDestination != ddControl)
            return;
        c.save();
        c.setPen(IsOverlaped() ? Qt::red : Qt::black);
        c.setBrush(Qt::NoBrush);
        const QRect r = t.adjusted(0, 0, -1, -1);
        c.drawLine(r.topLeft(), r.bottomRight());
        c.drawLine(r.bottomLeft(), r.topRight());
        c.drawRect(r);
        c.restore();
        return;
    }
    if (t.width() < 1 || t.height() < 1)
        return;
    // Scaled to fit with its proportions, anchored at the top-left corner.
    const double sx = double(t.width()) / pic.width(), sy = double(t.height()) / pic.height();
    const double s = qMin(sx, sy);
    const QRect d(
        t.left(), t.top(), TMyUtil::RoundHalfEven(pic.width() * s), TMyUtil::RoundHalfEven(pic.height() * s));
    c.save();
    c.setRenderHint(QPainter::SmoothPixmapTransform);
    c.drawImage(d, pic);
    c.restore();
}

void TGraphicBlock_Line::SetLineWidth(int V)
{
    if (V == LineWidth())
        return;
    if (Width() < Height())
        SetWidth(V);
    else
        SetHeight(V);
}

void TGraphicBlock_Line::SetLineLength(int V)
{
    if (V == LineLength())
        return;
    if (Width() < Height())
        SetHeight(V);
    else
        SetWidth(V);
}

void TGraphicBlock_Line::DrawToCanvas(TDrawParams& DP)
{
    DP.Canvas->fillRect(TargetRect(this, DP), Qt::black);
}

bool TGraphicBlock_Rectangle::IsAtBorder(int XX, int YY) const
{
    const int a = qMax(10, 3 * BorderWidth);
    return XX < a || YY < a || XX > Width() - a || YY > Height() - a;
}

bool TGraphicBlock_Rectangle::AcceptsPress(const QPoint& APos) const
{
    return (Owner() && Owner()->ActiveBlock() == this) || IsAtBorder(APos.x(), APos.y());
}

void TGraphicBlock_Rectangle::DrawToCanvas(TDrawParams& DP)
{
    const QRect t = TargetRect(this, DP);
    const int b = BorderWidth < 1 ? 3 : BorderWidth;
    const int r = RoundAngle < 0 ? 20 : RoundAngle;
    QPainter& c = *DP.Canvas;
    c.save();
    QPen pen(Qt::black);
    pen.setWidth(TMyUtil::RoundHalfEven(b * DP.XRate));
    pen.setJoinStyle(Qt::MiterJoin);
    c.setPen(pen);
    c.setBrush(Qt::NoBrush);
    const double ew = TMyUtil::RoundHalfEven(r * DP.XRate), eh = TMyUtil::RoundHalfEven(r * DP.YRate);
    // The pen stays inside the rectangle, as the form's boxes are measured.
    const double half = pen.widthF() / 2;
    const QRectF inner = QRectF(t).adjusted(half, half, -half, -half);
    c.drawRoundedRect(inner, ew / 2, eh / 2, Qt::AbsoluteSize);
    c.restore();
}

void TGraphicBlock_Rectangle::WriteKindItems(TConfigLine& C) const
{
    C.WriteInteger(QStringLiteral("BorderWidth"), BorderWidth);
    C.WriteInteger(QStringLiteral("RoundAngle"), RoundAngle);
}

void TGraphicBlock_Rectangle::ReadKindItems(const TConfigLine& C)
{
    BorderWidth = C.ReadInteger(QStringLiteral("BorderWidth"), 0);
    RoundAngle = C.ReadInteger(QStringLiteral("RoundAngle"), 0);
}
