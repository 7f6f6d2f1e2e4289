#include "bill/model/DrawParams.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QScreen>

#include <cmath>

namespace drawparams_detail {
int g_ppiOverride = 0;
} // namespace drawparams_detail

void TDrawParams::Clear()
{
    Block = nullptr;
    Canvas = nullptr;
    PaperEnterIsIsHorizontal = true;
    HDPI = 0;
    VDPI = 0;
    XRate = 1.0;
    YRate = 1.0;
    FMarginLeftMM = 0;
    FMarginTopMM = 0;
    FExpandPaperHeightMM = 0;
}

int TDrawParams::MarginLeftPx() const
{
    return TMyUtil::mmToPx(FMarginLeftMM);
}

int TDrawParams::MarginTopPx() const
{
    return TMyUtil::mmToPx(FMarginTopMM);
}

int TDrawParams::ExpandPaperHeightPx() const
{
    return TMyUtil::mmToPx(FExpandPaperHeightMM);
}

int TMyUtil::ScreenPPI()
{
    if (drawparams_detail::g_ppiOverride > 0)
        return drawparams_detail::g_ppiOverride;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* s = QGuiApplication::primaryScreen())
            return qMax(1, qRound(s->logicalDotsPerInch()));
    return 96;
}

QImage& TMyUtil::ScreenDevice()
{
    static QImage img;
    const int dpm = qRound(ScreenPPI() / 0.0254);
    if (img.isNull() || img.dotsPerMeterX() != dpm) {
        img = QImage(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
    }
    return img;
}

void TMyUtil::SetScreenPPIOverride(int APPI)
{
    drawparams_detail::g_ppiOverride = APPI;
}

int TMyUtil::RoundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

// Both keep the stored templates' order of operations (inches through
// 2.54 cm, then 10 mm): in doubles another order rounds some pixel values
// a micrometre apart (66 px at 96 PPI is 17.463 mm, not 17.462).
int TMyUtil::mmToPx(double Amm)
{
    return RoundHalfEven(ScreenPPI() * (Amm / 10 / 2.54));
}

double TMyUtil::PxTomm(int APx)
{
    return std::nearbyint(double(APx) / ScreenPPI() * 2.54 * 10 * 1000) / 1000;
}

QRect TMyUtil::ScaleRect(const QRect& R, double AXRate, double AYRate)
{
    const int l = RoundHalfEven(R.left() * AXRate);
    const int t = RoundHalfEven(R.top() * AYRate);
    const int r = RoundHalfEven((R.x() + R.width()) * AXRate);
    const int b = RoundHalfEven((R.y() + R.height()) * AYRate);
    return QRect(l, t, r - l, b - t);
}

bool TPrinterHelper::IsPortrait(const QPagedPaintDevice& APrinter)
{
    return APrinter.pageLayout().orientation() == QPageLayout::Portrait;
}

int TPrinterHelper::GetLogPixelsX(const QPaintDevice& APrinter)
{
    return APrinter.logicalDpiX();
}

int TPrinterHelper::GetLogPixelsY(const QPaintDevice& APrinter)
{
    return APrinter.logicalDpiY();
}

void TPrinterHelper::SetIsPortrait(QPagedPaintDevice& APrinter, bool AValue)
{
    APrinter.setPageOrientation(AValue ? QPageLayout::Portrait : QPageLayout::Landscape);
}

int TPrinterHelper::TenthsOfMM(double AValue)
{
    return int(std::trunc(AValue * 10 + 1e-9 * std::abs(AValue)));
}
