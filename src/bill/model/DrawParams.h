#pragma once
// One drawing path for screen, JPEG preview and printer: every block draws
// through DrawToCanvas with these parameters, which say where it draws and
// how the panel's screen pixels become destination pixels.

#include <QRect>

class QImage;
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;
class QString;
class TBlock;

enum TDrawDestination { ddControl, ddJpg, ddPrinter };

struct TDrawParams {
    TDrawDestination DrawDestination = ddControl;
    TBlock* Block = nullptr;
    QPainter* Canvas = nullptr;
    bool PaperEnterIsIsHorizontal = true;
    int HDPI = 0;
    int VDPI = 0;
    double XRate = 1.0;
    double YRate = 1.0;
    double FMarginLeftMM = 0;
    double FMarginTopMM = 0;
    double FExpandPaperHeightMM = 0;

    // Everything but the destination back to its start value.
    void Clear();
    // The margins and the extra paper height in screen pixels.
    int MarginLeftPx() const;
    int MarginTopPx() const;
    int ExpandPaperHeightPx() const;
};

// Unit conversions of the engine; PPI is the screen's logical pixels per
// inch. Every rounding is half to even.
class TMyUtil {
public:
    TMyUtil() = delete;
    static int ScreenPPI();
    // Tests pin the screen resolution; 0 returns to the real screen.
    static void SetScreenPPIOverride(int APPI);
    static int mmToPx(double Amm);
    static double PxTomm(int APx);
    static int RoundHalfEven(double v);
    // A rectangle with each coordinate multiplied by its rate and rounded.
    static QRect ScaleRect(const QRect& R, double AXRate, double AYRate);
    // A device at the screen's resolution, for measuring as the screen would.
    static QImage& ScreenDevice();
};

// Operations added to the printer object. The page's direction and
// resolution hold for any paged device (a PDF writer as well); the members
// that take the printer itself are defined with the screens, which link the
// print system (bill/screens/PrinterWidgets.cpp).
class TPrinterHelper {
public:
    TPrinterHelper() = delete;
    static bool IsPortrait(const QPagedPaintDevice& APrinter);
    static int GetLogPixelsX(const QPaintDevice& APrinter);
    static int GetLogPixelsY(const QPaintDevice& APrinter);
    static QString GetPrinterName(const QPrinter& APrinter);
    // Case-insensitive; an unknown name selects the default printer.
    // The name as the printer list spells it (found ignoring case); empty
    // for a name not in the list, which selects the default printer.
    static QString ListedPrinterName(const QString& AName);
    static void SetPrinterName(QPrinter& APrinter, const QString& AName);
    static void SetIsPortrait(QPagedPaintDevice& APrinter, bool AValue);
    // The user paper size in whole tenths of a millimetre (truncated).
    static void SetPaperWidthMM(QPrinter& APrinter, double AValue);
    static void SetPaperHeightMM(QPrinter& APrinter, double AValue);
    static int TenthsOfMM(double AValue);
};
